#include "base/mac/mac_util_ns.h"

#import <AppKit/AppKit.h>

#include <limits>

#include "base/logging.h"

namespace base {
namespace mac {

namespace {

int g_full_screen_requests[kNumFullScreenModes] = {0};

void SetUIMode() {
  // Plain bits: some AppKits type the options as an enum.
  NSUInteger desired = NSApplicationPresentationDefault;
  if (g_full_screen_requests[kFullScreenModeHideDockAutoHideMenuBar] > 0) {
    desired = NSApplicationPresentationHideDock | NSApplicationPresentationAutoHideMenuBar;
  } else if (g_full_screen_requests[kFullScreenModeHideDock] > 0) {
    desired = NSApplicationPresentationHideDock;
  } else if (g_full_screen_requests[kFullScreenModeHideDockAndMenuBar] > 0) {
    desired = NSApplicationPresentationHideDock | NSApplicationPresentationHideMenuBar;
  }

  const NSUInteger current = [NSApp presentationOptions];
  // A window in the system's full-screen mode keeps its behaviour.
  if (desired == NSApplicationPresentationDefault &&
      (current & NSApplicationPresentationFullScreen)) {
    desired = NSApplicationPresentationFullScreen | NSApplicationPresentationAutoHideMenuBar |
              NSApplicationPresentationAutoHideDock;
  }
  if (current != desired)
    [NSApp setPresentationOptions:static_cast<NSApplicationPresentationOptions>(desired)];
}

bool IsValidMode(FullScreenMode mode) {
  DCHECK_GE(mode, 0);
  DCHECK_LT(mode, kNumFullScreenModes);
  if (mode < 0 || mode >= kNumFullScreenModes)
    return false;
  DCHECK_GE(g_full_screen_requests[mode], 0);
  return g_full_screen_requests[mode] >= 0;
}

}  // namespace

void RequestFullScreen(FullScreenMode mode) {
  if (!IsValidMode(mode))
    return;
  int& count = g_full_screen_requests[mode];
  count = count == std::numeric_limits<int>::max() ? 1 : count + 1;
  SetUIMode();
}

void ReleaseFullScreen(FullScreenMode mode) {
  if (!IsValidMode(mode))
    return;
  int& count = g_full_screen_requests[mode];
  if (count > 0)
    --count;
  SetUIMode();
}

}  // namespace mac
}  // namespace base
