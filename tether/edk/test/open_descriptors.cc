#include "tether/edk/test/open_descriptors.h"

#include <dirent.h>

#include "base/logging.h"

namespace tether {
namespace edk {
namespace test {

int CountOpenDescriptors() {
  int count = 0;
  DIR* dir = opendir("/proc/self/fd");
  CHECK(dir);
  while (readdir(dir))
    ++count;
  closedir(dir);
  return count;
}

}  // namespace test
}  // namespace edk
}  // namespace tether
