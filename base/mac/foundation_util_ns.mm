#include "base/mac/foundation_util_ns.h"

#import <Foundation/Foundation.h>

#include "base/strings/sys_string_conversions.h"
#include "base/strings/sys_string_conversions_ns.h"

namespace base {
namespace mac {

NSBundle* OuterBundle() {
  return [NSBundle mainBundle];
}

NSBundle* FrameworkBundle() {
  return [NSBundle mainBundle];
}

FilePath PathForFrameworkBundleResource(CFStringRef name) {
  NSString* path = [FrameworkBundle() pathForResource:SysUTF8ToNSString(SysCFStringRefToUTF8(name))
                                               ofType:nil];
  return NSStringToFilePath(path);
}

FilePath NSStringToFilePath(NSString* path) {
  if (!path || [path length] == 0)
    return FilePath();
  return FilePath([path fileSystemRepresentation]);
}

void NSObjectRetain(void* obj) {
  [static_cast<id>(obj) retain];
}

void NSObjectRelease(void* obj) {
  [static_cast<id>(obj) release];
}

id CFTypeRefToNSObjectAutorelease(CFTypeRef cf_object) {
  // Without a garbage collector there is nothing to make collectable.
  return [static_cast<id>(const_cast<void*>(cf_object)) autorelease];
}

}  // namespace mac
}  // namespace base
