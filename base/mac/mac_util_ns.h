#ifndef BASE_MAC_MAC_UTIL_NS_H_
#define BASE_MAC_MAC_UTIL_NS_H_

// Application-wide presentation requests, for the Objective-C++ code built
// against the system's AppKit. Main thread only.

namespace base {
namespace mac {

enum FullScreenMode {
  kFullScreenModeHideDockAndMenuBar = 0,
  kFullScreenModeHideDock = 1,
  kFullScreenModeHideDockAutoHideMenuBar = 2,
  kNumFullScreenModes = 3,
};

// Counted requests: the presentation follows the strongest outstanding
// mode (2, then 1, then 0) and returns to the default when none is left.
void RequestFullScreen(FullScreenMode mode);
void ReleaseFullScreen(FullScreenMode mode);

}  // namespace mac
}  // namespace base

#endif  // BASE_MAC_MAC_UTIL_NS_H_
