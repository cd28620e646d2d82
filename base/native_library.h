#ifndef BASE_NATIVE_LIBRARY_H_
#define BASE_NATIVE_LIBRARY_H_

#include <string>

#include "base/strings/string_piece.h"
#include "platform/core_foundation/cf_bundle.h"

namespace base {

class FilePath;

// Whether a library may hold class metadata of an object runtime; such
// code is never unloaded. Unknown until the first successful lookup.
enum NativeLibraryObjCStatus {
  OBJC_UNKNOWN,
  OBJC_PRESENT,
  OBJC_NOT_PRESENT,
};

enum NativeLibraryType {
  BUNDLE,
  DYNAMIC_LIBRARY,
};

struct NativeLibraryStruct {
  NativeLibraryType type;
  CFBundleRefNum bundle_resource_ref;
  NativeLibraryObjCStatus objc_status;
  union {
    CFBundleRef bundle;
    void* dylib;
  };
};
typedef NativeLibraryStruct* NativeLibrary;

struct NativeLibraryLoadError {
  std::string ToString() const;

  // The loader's message.
  std::string message;
};

struct NativeLibraryOptions {
  NativeLibraryOptions() = default;

  // Prefer the library's own symbols; ignored here.
  bool prefer_own_symbols = false;
};

// Null on failure; only a failing dlopen fills |error| (which may be null).
NativeLibrary LoadNativeLibrary(const FilePath& library_path, NativeLibraryLoadError* error);
NativeLibrary LoadNativeLibraryWithOptions(const FilePath& library_path,
                                           const NativeLibraryOptions& options,
                                           NativeLibraryLoadError* error);

// Frees the record; the code itself is unloaded only when it is known to
// hold no object-runtime metadata.
void UnloadNativeLibrary(NativeLibrary library);

// |name| must be followed by a zero byte.
void* GetFunctionPointerFromNativeLibrary(NativeLibrary library, StringPiece name);

// "lib" + name + ".so".
std::string GetNativeLibraryName(StringPiece name);

}  // namespace base

#endif  // BASE_NATIVE_LIBRARY_H_
