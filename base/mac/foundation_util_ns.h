#ifndef BASE_MAC_FOUNDATION_UTIL_NS_H_
#define BASE_MAC_FOUNDATION_UTIL_NS_H_

// Foundation helpers for the Objective-C++ code built against the system's
// Foundation.

#include "base/files/file_path.h"

@class NSString;

namespace base {
namespace mac {

// The file-system form of |path|; empty for nil or an empty string.
FilePath NSStringToFilePath(NSString* path);

}  // namespace mac
}  // namespace base

#endif  // BASE_MAC_FOUNDATION_UTIL_NS_H_
