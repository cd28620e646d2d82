#ifndef BASE_MAC_FOUNDATION_UTIL_H_
#define BASE_MAC_FOUNDATION_UTIL_H_

namespace base {
namespace mac {

// The identifier that names this program's hidden temporary files.
const char* BaseBundleID();

// Whether the process runs from an application bundle; never here, where
// executables sit directly in their build directory.
bool AmIBundled();

}  // namespace mac
}  // namespace base

#endif  // BASE_MAC_FOUNDATION_UTIL_H_
