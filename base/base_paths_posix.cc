#include <dlfcn.h>
#include <stdlib.h>

#include <memory>
#include <string>

#include "base/base_paths.h"
#include "base/environment.h"
#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/logging.h"
#include "base/mac/foundation_util.h"
#include "base/path_service.h"
#include "base/threading/thread_restrictions.h"

namespace base {

const char kSourceRootEnvVar[] = "ORBELLE_SOURCE_ROOT";

namespace {

bool GetExecutablePath(FilePath* path) {
  DCHECK(path);
  // Resolving the link reads the file system.
  ThreadRestrictions::ScopedAllowIO allow_io;
  *path = MakeAbsoluteFilePath(FilePath("/proc/self/exe"));
  return !path->empty();
}

bool GetModulePathForAddress(FilePath* path, const void* address) {
  Dl_info info;
  if (dladdr(address, &info) == 0 || !info.dli_fname)
    return false;
  FilePath module(info.dli_fname);
  // The main executable may be named relative to the start-up directory;
  // the answer is cached, so make it independent of later chdir calls.
  if (!module.value().empty() && module.value()[0] != '/') {
    ThreadRestrictions::ScopedAllowIO allow_io;
    FilePath absolute = MakeAbsoluteFilePath(module);
    if (!absolute.empty())
      module = absolute;
  }
  *path = module;
  return true;
}

}  // namespace

bool PathProviderPosix(int key, FilePath* result) {
  switch (key) {
    case FILE_EXE:
      return GetExecutablePath(result);
    case FILE_MODULE:
      return GetModulePathForAddress(result, reinterpret_cast<const void*>(&PathProviderPosix));
    case DIR_SOURCE_ROOT: {
      std::unique_ptr<Environment> env(Environment::Create());
      std::string override_root;
      if (env->GetVar(kSourceRootEnvVar, &override_root) && !override_root.empty()) {
        *result = FilePath(override_root);
        return true;
      }
      FilePath path;
      if (!PathService::Get(FILE_EXE, &path))
        return false;
      // Executables live in out/<Config>/ below the root.
      *result = path.DirName().DirName().DirName();
      return true;
    }
    case DIR_USER_DESKTOP:
      return mac::GetUserDirectory(NSDesktopDirectory, result);
    case DIR_APP_DATA:
      return mac::GetUserDirectory(NSApplicationSupportDirectory, result);
    case DIR_CACHE:
      return mac::GetUserDirectory(NSCachesDirectory, result);
    default:
      return false;
  }
}

}  // namespace base
