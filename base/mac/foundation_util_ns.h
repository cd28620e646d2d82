#ifndef BASE_MAC_FOUNDATION_UTIL_NS_H_
#define BASE_MAC_FOUNDATION_UTIL_NS_H_

// Foundation helpers for the Objective-C++ code built against the system's
// Foundation.

#import <Foundation/Foundation.h>

#include "base/files/file_path.h"
#include "base/logging.h"
#include "platform/core_foundation/core_foundation.h"

namespace base {
namespace mac {

// The bundle the program runs from, and the one holding its resources:
// both the main bundle.
NSBundle* OuterBundle();
NSBundle* FrameworkBundle();

// The resource |name| of FrameworkBundle(), or an empty path when it has
// none.
FilePath PathForFrameworkBundleResource(CFStringRef name);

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

// Retain and release for code that holds an Objective-C object as a void*.
void NSObjectRetain(void* obj);
void NSObjectRelease(void* obj);

// Hands the reference the caller owns on |cf_object|, an object that is
// also an Objective-C one, to the current autorelease pool; nil for null.
id CFTypeRefToNSObjectAutorelease(CFTypeRef cf_object);

}  // namespace mac
}  // namespace base

#endif  // BASE_MAC_FOUNDATION_UTIL_NS_H_
