#ifndef BASE_MAC_FOUNDATION_UTIL_NS_H_
#define BASE_MAC_FOUNDATION_UTIL_NS_H_

// Foundation helpers for the Objective-C++ code built against the system's
// Foundation.

#import <Foundation/Foundation.h>

#include "base/files/file_path.h"
#include "base/logging.h"

namespace base {
namespace mac {

// The file-system form of |path|; empty for nil or an empty string.
FilePath NSStringToFilePath(NSString* path);

// |objc_val| as a |T| when it is one (of the class or a subclass), else nil.
template <typename T>
T* ObjCCast(id objc_val) {
  if ([objc_val isKindOfClass:[T class]])
    return reinterpret_cast<T*>(objc_val);
  return nil;
}

// The same, but an object of another class is fatal.
template <typename T>
T* ObjCCastStrict(id objc_val) {
  T* rv = ObjCCast<T>(objc_val);
  CHECK(objc_val == nil || rv);
  return rv;
}

}  // namespace mac
}  // namespace base

#endif  // BASE_MAC_FOUNDATION_UTIL_NS_H_
