/*
 * Reads /proc/self/fd to tell what descriptors the process holds, so that a snapshot taken before
 * some work can be compared with the state after it. OpenedSince takes the second snapshot itself.
 */
#include "tether/edk/test/open_descriptors.h"

#include <dirent.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include "base/logging.h"

namespace tether {
namespace edk {
namespace test {

// Counts every directory entry, with ".", ".." and the listing's own descriptor among them, so
// compare two counts instead of reading one alone.
int CountOpenDescriptors() {
  int count = 0;
  DIR* dir = opendir("/proc/self/fd");
  CHECK(dir);
  while (readdir(dir))
    ++count;
  closedir(dir);
  return count;
}

std::map<int, std::string> OpenDescriptors() {
  std::map<int, std::string> open;
  DIR* dir = opendir("/proc/self/fd");
  CHECK(dir);
  const int listing = dirfd(dir);
  while (dirent* entry = readdir(dir)) {
    // atoi would turn "." and ".." into 0 and pass them off as descriptor 0.
    if (entry->d_name[0] == '.')
      continue;
    const int fd = atoi(entry->d_name);
    if (fd == listing)
      continue;
    char target[PATH_MAX];
    const std::string path = std::string("/proc/self/fd/") + entry->d_name;
    // readlink adds no terminating null, so the returned size has to bound the string.
    const ssize_t size = readlink(path.c_str(), target, sizeof(target));
    // Closed by another thread since the listing was read: not open.
    if (size < 0)
      continue;
    open[fd] = std::string(target, static_cast<size_t>(size));
  }
  closedir(dir);
  return open;
}

std::vector<std::string> OpenedSince(const std::map<int, std::string>& before,
                                     bool deleted_same) {
  std::vector<std::string> opened;
  for (const auto& open : OpenDescriptors()) {
    auto was = before.find(open.first);
    // With |deleted_same|, "/tmp/a" before matches "/tmp/a (deleted)" now.
    if (was != before.end() &&
        (was->second == open.second ||
         (deleted_same && open.second == was->second + " (deleted)"))) {
      continue;
    }
    opened.push_back("descriptor " + std::to_string(open.first) + " is " + open.second +
                     ", was " + (was == before.end() ? std::string("closed") : was->second));
  }
  return opened;
}

}  // namespace test
}  // namespace edk
}  // namespace tether
