#ifndef BASE_MAC_MAC_UTIL_H_
#define BASE_MAC_MAC_UTIL_H_

namespace base {
namespace mac {
namespace internal {

// The minor version of the running macOS (10.x): the Darwin kernel's major
// version less 4, computed once. A kernel that cannot be identified as
// Darwin 6 or later ends the process.
int MacOSXMinorVersion();

// The same, computed afresh on every call.
int MacOSXMinorVersionUncached();

}  // namespace internal
}  // namespace mac
}  // namespace base

#endif  // BASE_MAC_MAC_UTIL_H_
