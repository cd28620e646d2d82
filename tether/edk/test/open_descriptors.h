#ifndef TETHER_EDK_TEST_OPEN_DESCRIPTORS_H_
#define TETHER_EDK_TEST_OPEN_DESCRIPTORS_H_

#include <map>
#include <string>
#include <vector>

namespace tether {
namespace edk {
namespace test {

// How many descriptors this process has open, as /proc lists them.
int CountOpenDescriptors();

// Each descriptor this process has open and what it names ("pipe:[inode]",
// a path...), so that a number closed and opened again as something else
// shows.
std::map<int, std::string> OpenDescriptors();

// What is open now and was not open before as the same thing, one line
// each. A descriptor gone since is not listed: another thread of the
// process may close its own meanwhile. With |deleted_same|, a path open
// before that now reads "(deleted)" counts as the same.
std::vector<std::string> OpenedSince(const std::map<int, std::string>& before,
                                     bool deleted_same = false);

}  // namespace test
}  // namespace edk
}  // namespace tether

#endif  // TETHER_EDK_TEST_OPEN_DESCRIPTORS_H_
