/*
 * Ties a library's load and unload to an object's lifetime, treating a null handle as holding
 * nothing.
 */
#include "base/scoped_native_library.h"

namespace base {

ScopedNativeLibrary::ScopedNativeLibrary() : library_(nullptr) {}

// Takes over the handle, so the caller must not unload it as well.
ScopedNativeLibrary::ScopedNativeLibrary(NativeLibrary library) : library_(library) {}

ScopedNativeLibrary::ScopedNativeLibrary(const FilePath& library_path)
    : library_(LoadNativeLibrary(library_path, nullptr)) {}

ScopedNativeLibrary::~ScopedNativeLibrary() {
  if (library_)
    UnloadNativeLibrary(library_);
}

void* ScopedNativeLibrary::GetFunctionPointer(const char* function_name) const {
  if (!library_)
    return nullptr;
  return GetFunctionPointerFromNativeLibrary(library_, function_name);
}

// Function pointers obtained earlier must not be called after this, as their code may be unmapped.
void ScopedNativeLibrary::Reset(NativeLibrary library) {
  if (library_)
    UnloadNativeLibrary(library_);
  library_ = library;
}

}  // namespace base
