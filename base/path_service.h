#ifndef BASE_PATH_SERVICE_H_
#define BASE_PATH_SERVICE_H_

#include "base/base_paths.h"

namespace base {

class FilePath;

// Well-known paths by key (base_paths.h). Answers come from a chain of
// providers and are cached for the life of the process, except DIR_CURRENT.
// Failures are not cached.
class PathService {
 public:
  // False, leaving |path| untouched, when no provider knows |key|.
  static bool Get(int key, FilePath* path);
};

// The providers, in chain order. Each fills |result| and returns true for
// the keys it knows, and leaves it alone otherwise.
bool PathProviderPosix(int key, FilePath* result);
bool PathProvider(int key, FilePath* result);

}  // namespace base

#endif  // BASE_PATH_SERVICE_H_
