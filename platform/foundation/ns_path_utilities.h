// Foundation's search-path lookup over the XDG base directories. Only the
// user domain has directories here; the others report none.

#ifndef PLATFORM_FOUNDATION_NS_PATH_UTILITIES_H_
#define PLATFORM_FOUNDATION_NS_PATH_UTILITIES_H_

#include "platform/core_foundation/cf_array.h"
#include "platform/core_foundation/core_foundation.h"

enum NSSearchPathDirectory : unsigned long {
  NSDesktopDirectory,
  NSCachesDirectory,
  NSApplicationSupportDirectory,
};

enum NSSearchPathDomainMask : unsigned long {
  NSUserDomainMask = 1,
  NSLocalDomainMask = 2,
  NSNetworkDomainMask = 4,
  NSSystemDomainMask = 8,
};

// The absolute paths (strings) of |directory| in the domains of
// |domain_mask|: the XDG variable when it holds an absolute path, else the
// usual place below $HOME. Paths are always expanded, whatever
// |expand_tilde|. The caller releases the array.
CFArrayRef NSSearchPathForDirectoriesInDomains(NSSearchPathDirectory directory,
                                               NSSearchPathDomainMask domain_mask,
                                               Boolean expand_tilde);

#endif  // PLATFORM_FOUNDATION_NS_PATH_UTILITIES_H_
