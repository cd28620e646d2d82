#ifndef TETHER_EDK_TEST_OPEN_DESCRIPTORS_H_
#define TETHER_EDK_TEST_OPEN_DESCRIPTORS_H_

namespace tether {
namespace edk {
namespace test {

// How many descriptors this process has open, as /proc lists them.
int CountOpenDescriptors();

}  // namespace test
}  // namespace edk
}  // namespace tether

#endif  // TETHER_EDK_TEST_OPEN_DESCRIPTORS_H_
