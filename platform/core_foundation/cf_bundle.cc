/*
 * Turns a directory URL into a bundle object that knows its executable's path, then resolves
 * function names in that executable through dlopen and dlsym. Creation checks that the file exists
 * but does not load it, so a bad library shows up at lookup and not at creation. The bundle owns
 * the library handle and closes it when destroyed.
 */
#include "platform/core_foundation/cf_bundle.h"

#include <dlfcn.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <atomic>
#include <string>

#include "platform/core_foundation/core_foundation_internal.h"

struct __CFBundle : __CFObject {
  explicit __CFBundle(std::string path) : executable_path(std::move(path)) {}
  // Pointers obtained from the bundle must not be called after this, since dlclose may unmap their
  // code.
  ~__CFBundle() override {
    if (handle)
      dlclose(handle);
  }
  CFTypeID type_id() const override { return CFBundleGetTypeID(); }

  const std::string executable_path;
  void* handle = nullptr;
};

namespace {

__CFBundle* ToBundle(CFBundleRef bundle) {
  if (!bundle || CFGetTypeID(bundle) != CFBundleGetTypeID())
    abort();  // The framework crashes on a foreign object as well.
  return bundle;
}

bool IsDirectory(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsRegularFile(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

CFTypeID CFBundleGetTypeID() {
  static const CFTypeID id = __CFRuntimeRegisterTypeID();
  return id;
}

CFBundleRef CFBundleCreate(CFAllocatorRef, CFURLRef bundle_url) {
  if (!bundle_url)
    return nullptr;
  char path[4096];
  if (!CFURLGetFileSystemRepresentation(bundle_url, true, reinterpret_cast<uint8_t*>(path),
                                        sizeof(path)) ||
      !IsDirectory(path)) {
    return nullptr;
  }
  std::string name(path);
  // With no slash rfind gives npos, and adding 1 wraps to 0, which keeps the whole path. A
  // trailing slash would leave an empty name, rejected below.
  name = name.substr(name.rfind('/') + 1);
  const size_t dot = name.rfind('.');
  // Cuts the last extension only: "A.b.bundle" becomes "A.b". A dot in front is part of the name,
  // so ".x" stays whole.
  if (dot != std::string::npos && dot > 0)
    name.resize(dot);
  if (name.empty() || name == "." || name == "..")
    return nullptr;
  std::string executable = std::string(path) + "/Contents/MacOS/" + name;
  if (!IsRegularFile(executable))
    return nullptr;
  return new __CFBundle(std::move(executable));
}

CFBundleRefNum CFBundleOpenBundleResourceMap(CFBundleRef bundle) {
  ToBundle(bundle);
  // One counter serves all bundles, and closing does not give a number back for reuse.
  static std::atomic<CFBundleRefNum> next_ref_num{1};
  return next_ref_num++;
}

void CFBundleCloseBundleResourceMap(CFBundleRef bundle, CFBundleRefNum) {
  ToBundle(bundle);
}

void* CFBundleGetFunctionPointerForName(CFBundleRef bundle, CFStringRef function_name) {
  __CFBundle* b = ToBundle(bundle);
  if (!function_name || CFGetTypeID(function_name) != CFStringGetTypeID())
    return nullptr;
  std::string name;
  if (!__CFUTF16ToUTF8(function_name->units.data(), function_name->units.size(), &name))
    return nullptr;
  // A failed load leaves the handle null, so the next lookup tries again.
  if (!b->handle)
    b->handle = dlopen(b->executable_path.c_str(), RTLD_LAZY);
  return b->handle ? dlsym(b->handle, name.c_str()) : nullptr;
}
