#include "base/path_service.h"

#include <unordered_map>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/logging.h"
#include "base/synchronization/lock.h"

namespace base {

namespace {

typedef bool (*ProviderFunc)(int, FilePath*);

struct Provider {
  ProviderFunc func;
  struct Provider* next;
  bool is_static;
};

Provider base_provider = {PathProvider, nullptr, true};
Provider base_provider_posix = {PathProviderPosix, &base_provider, true};

struct PathData {
  Lock lock;
  // Answers already computed.
  std::unordered_map<int, FilePath> cache;
  Provider* providers = &base_provider_posix;
};

// Made on first use and never destroyed: any thread may ask at any time.
PathData* GetPathData() {
  static PathData* path_data = new PathData;
  return path_data;
}

bool LockedGetFromCache(int key, const PathData* path_data, FilePath* result) {
  auto it = path_data->cache.find(key);
  if (it != path_data->cache.end()) {
    *result = it->second;
    return true;
  }
  return false;
}

}  // namespace

// static
bool PathService::Get(int key, FilePath* result) {
  PathData* path_data = GetPathData();
  DCHECK(path_data);
  DCHECK(result);
  DCHECK_GE(key, DIR_CURRENT);

  // The current directory changes: never cached.
  if (key == DIR_CURRENT)
    return GetCurrentDirectory(result);

  Provider* provider = nullptr;
  {
    AutoLock scoped_lock(path_data->lock);
    if (LockedGetFromCache(key, path_data, result))
      return true;
    provider = path_data->providers;
  }

  // The providers run unlocked: one may ask for another key.
  FilePath path;
  while (provider) {
    if (provider->func(key, &path))
      break;
    DCHECK(path.empty()) << "provider should not have modified path";
    provider = provider->next;
  }

  if (path.empty())
    return false;

  if (path.ReferencesParent()) {
    // Answers never hold "..".
    path = MakeAbsoluteFilePath(path);
    if (path.empty())
      return false;
  }
  *result = path;

  AutoLock scoped_lock(path_data->lock);
  path_data->cache[key] = path;
  return true;
}

}  // namespace base
