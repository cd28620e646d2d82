#include "base/mac/foundation_util_ns.h"

#import <Foundation/Foundation.h>

namespace base {
namespace mac {

FilePath NSStringToFilePath(NSString* path) {
  if (!path || [path length] == 0)
    return FilePath();
  return FilePath([path fileSystemRepresentation]);
}

}  // namespace mac
}  // namespace base
