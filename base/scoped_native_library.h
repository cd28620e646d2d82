#ifndef BASE_SCOPED_NATIVE_LIBRARY_H_
#define BASE_SCOPED_NATIVE_LIBRARY_H_

#include "base/native_library.h"

namespace base {

class FilePath;

// Holds one native library and unloads it when destroyed.
class ScopedNativeLibrary {
 public:
  ScopedNativeLibrary();
  explicit ScopedNativeLibrary(NativeLibrary library);
  explicit ScopedNativeLibrary(const FilePath& library_path);
  ScopedNativeLibrary(const ScopedNativeLibrary&) = delete;
  ScopedNativeLibrary& operator=(const ScopedNativeLibrary&) = delete;
  ~ScopedNativeLibrary();

  bool is_valid() const { return !!library_; }
  NativeLibrary get() const { return library_; }

  // Null when nothing is held.
  void* GetFunctionPointer(const char* function_name) const;

  // Unloads the held library, if any, and holds |library|.
  void Reset(NativeLibrary library);

 private:
  NativeLibrary library_;
};

}  // namespace base

#endif  // BASE_SCOPED_NATIVE_LIBRARY_H_
