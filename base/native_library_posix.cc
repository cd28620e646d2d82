#include "base/native_library.h"

#include <dlfcn.h>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/logging.h"
#include "base/strings/string_util.h"

namespace base {

namespace {

// Whether the image holding |function_pointer| carries object-runtime class
// metadata. ELF images here never do.
NativeLibraryObjCStatus GetObjCStatusForImage(const void* function_pointer) {
  Dl_info info;
  if (!dladdr(function_pointer, &info))
    return OBJC_UNKNOWN;
  return OBJC_NOT_PRESENT;
}

}  // namespace

std::string NativeLibraryLoadError::ToString() const {
  return message;
}

NativeLibrary LoadNativeLibrary(const FilePath& library_path, NativeLibraryLoadError* error) {
  return LoadNativeLibraryWithOptions(library_path, NativeLibraryOptions(), error);
}

NativeLibrary LoadNativeLibraryWithOptions(const FilePath& library_path,
                                           const NativeLibraryOptions& /* options */,
                                           NativeLibraryLoadError* error) {
  // A directory would be a loadable bundle, which this system does not
  // have: it fails without a message.
  if (library_path.Extension() != ".so" && DirectoryExists(library_path))
    return nullptr;

  void* dylib = dlopen(library_path.value().c_str(), RTLD_LAZY);
  if (!dylib) {
    if (error) {
      const char* message = dlerror();
      error->message = message ? message : "";
    }
    return nullptr;
  }
  NativeLibrary native_lib = new NativeLibraryStruct();
  native_lib->type = DYNAMIC_LIBRARY;
  native_lib->bundle_resource_ref = 0;
  native_lib->dylib = dylib;
  native_lib->objc_status = OBJC_UNKNOWN;
  return native_lib;
}

void UnloadNativeLibrary(NativeLibrary library) {
  if (!library)
    return;
  if (library->objc_status == OBJC_NOT_PRESENT) {
    int ret = dlclose(library->dylib);
    if (ret < 0) {
      const char* message = dlerror();
      DLOG(ERROR) << "dlclose failed: " << (message ? message : "");
    }
  } else {
    VLOG(2) << "Not unloading NativeLibrary because it may contain an ObjC "
               "segment. library->objc_status = "
            << library->objc_status;
  }
  delete library;
}

void* GetFunctionPointerFromNativeLibrary(NativeLibrary library, StringPiece name) {
  void* function_pointer = dlsym(library->dylib, name.data());

  // The first successful lookup decides whether the code may be unloaded.
  if (function_pointer && library->objc_status == OBJC_UNKNOWN)
    library->objc_status = GetObjCStatusForImage(function_pointer);

  return function_pointer;
}

std::string GetNativeLibraryName(StringPiece name) {
  DCHECK(IsStringASCII(name));
  return "lib" + name.as_string() + ".so";
}

}  // namespace base
