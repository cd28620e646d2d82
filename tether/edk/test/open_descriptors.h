#ifndef TETHER_EDK_TEST_OPEN_DESCRIPTORS_H_
#define TETHER_EDK_TEST_OPEN_DESCRIPTORS_H_

#include <map>
#include <string>

namespace tether {
namespace edk {
namespace test {

// How many descriptors this process has open, as /proc lists them.
int CountOpenDescriptors();

// Each descriptor this process has open and what it names ("pipe:[inode]",
// a path...), so that a number closed and opened again as something else
// shows.
std::map<int, std::string> OpenDescriptors();

}  // namespace test
}  // namespace edk
}  // namespace tether

#endif  // TETHER_EDK_TEST_OPEN_DESCRIPTORS_H_
