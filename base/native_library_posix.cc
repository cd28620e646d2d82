/*
 * Loads shared objects through dlopen and bundle directories through CFBundle, and serves both
 * behind one heap-allocated record. The record's type selects the live union member, so each later
 * call branches on it. Its objc_status starts unknown, is settled by a symbol lookup and is read
 * at unload, so a caller that never looks anything up leaves the code mapped.
 */
#include "base/native_library.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include "base/files/file_path.h"
#include "base/elf_sections.h"
#include "base/files/file_util.h"
#include "base/files/scoped_file.h"
#include "base/posix/eintr_wrapper.h"
#include "base/logging.h"
#include "base/strings/string_util.h"

namespace base {

namespace {

// Whether the image holding |function_pointer| carries object-runtime class
// metadata, which must never be unloaded. The section table is not mapped,
// so it is read from the image's file.
NativeLibraryObjCStatus GetObjCStatusForImage(const void* function_pointer) {
  Dl_info info;
  // dladdr returns zero when the address belongs to no loaded object. Unknown is the cautious
  // answer here: it blocks unloading, and the next successful lookup tries again.
  if (!dladdr(function_pointer, &info) || !info.dli_fname)
    return OBJC_UNKNOWN;
  ScopedFD fd(HANDLE_EINTR(open(info.dli_fname, O_RDONLY | O_CLOEXEC)));
  if (!fd.is_valid())
    return OBJC_UNKNOWN;
  const int raw_fd = fd.get();
  // The reader reports success only for a full read; a short pread counts as a failure.
  const bool has_image_info = ElfImageHasSection(
      [raw_fd](uint64_t offset, size_t size, void* out) {
        return HANDLE_EINTR(pread(raw_fd, out, size, static_cast<off_t>(offset))) ==
               static_cast<ssize_t>(size);
      },
      "__objc_imageinfo");
  return has_image_info ? OBJC_PRESENT : OBJC_NOT_PRESENT;
}

NativeLibrary LoadBundle(const FilePath& bundle_path) {
  // The length is passed explicitly, and the final true marks the path as a directory.
  CFURLRef url = CFURLCreateFromFileSystemRepresentation(
      nullptr, reinterpret_cast<const uint8_t*>(bundle_path.value().data()),
      static_cast<CFIndex>(bundle_path.value().size()), true);
  if (!url)
    return nullptr;
  CFBundleRef bundle = CFBundleCreate(nullptr, url);
  // The Create call made this reference ours. Releasing it before the null check covers both
  // outcomes.
  CFRelease(url);
  if (!bundle)
    return nullptr;
  NativeLibrary native_lib = new NativeLibraryStruct();
  native_lib->type = BUNDLE;
  native_lib->bundle = bundle;
  native_lib->bundle_resource_ref = CFBundleOpenBundleResourceMap(bundle);
  native_lib->objc_status = OBJC_UNKNOWN;
  return native_lib;
}

}  // namespace

std::string NativeLibraryLoadError::ToString() const {
  return message;
}

NativeLibrary LoadNativeLibrary(const FilePath& library_path, NativeLibraryLoadError* error) {
  return LoadNativeLibraryWithOptions(library_path, NativeLibraryOptions(), error);
}

// The extension is tested before the file system, so a directory named foo.so still goes to dlopen
// and fails there with a message. The bundle branch never touches the error argument.
NativeLibrary LoadNativeLibraryWithOptions(const FilePath& library_path,
                                           const NativeLibraryOptions& /* options */,
                                           NativeLibraryLoadError* error) {
  // A directory is a loadable bundle; a directory that is not one fails
  // without a message.
  if (library_path.Extension() != ".so" && DirectoryExists(library_path))
    return LoadBundle(library_path);

  void* dylib = dlopen(library_path.value().c_str(), RTLD_LAZY);
  if (!dylib) {
    if (error) {
      // dlerror clears the pending message as it returns it, so it is called once and its result
      // kept. It may return null, which a std::string cannot be assigned from.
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
  // Only a settled OBJC_NOT_PRESENT releases code; unknown is handled like present.
  if (library->objc_status == OBJC_NOT_PRESENT && library->type == BUNDLE) {
    // Closing the resource map needs the bundle, so it comes before the release.
    CFBundleCloseBundleResourceMap(library->bundle, library->bundle_resource_ref);
    CFRelease(library->bundle);
  } else if (library->objc_status == OBJC_NOT_PRESENT) {
    int ret = dlclose(library->dylib);
    if (ret < 0) {
      const char* message = dlerror();
      DLOG(ERROR) << "dlclose failed: " << (message ? message : "");
    }
  } else {
    // The dlopen or bundle reference is deliberately left held, which keeps the code mapped after
    // the record is gone.
    VLOG(2) << "Not unloading NativeLibrary because it may contain an ObjC "
               "segment. library->objc_status = "
            << library->objc_status;
  }
  delete library;
}

void* GetFunctionPointerFromNativeLibrary(NativeLibrary library, StringPiece name) {
  void* function_pointer = nullptr;
  if (library->type == BUNDLE) {
    CFStringRef symbol_name =
        CFStringCreateWithCString(nullptr, name.data(), kCFStringEncodingUTF8);
    // Creation can fail, for instance on bytes that are not valid UTF-8; the lookup then returns
    // null like a missing symbol.
    if (symbol_name) {
      function_pointer = CFBundleGetFunctionPointerForName(library->bundle, symbol_name);
      CFRelease(symbol_name);
    }
  } else {
    function_pointer = dlsym(library->dylib, name.data());
  }

  // The first successful lookup decides whether the code may be unloaded.
  if (function_pointer && library->objc_status == OBJC_UNKNOWN)
    library->objc_status = GetObjCStatusForImage(function_pointer);

  return function_pointer;
}

// "foo" becomes "libfoo.so". The ASCII rule is a DCHECK, so it holds only in builds that enable
// those.
std::string GetNativeLibraryName(StringPiece name) {
  DCHECK(IsStringASCII(name));
  return "lib" + name.as_string() + ".so";
}

}  // namespace base
