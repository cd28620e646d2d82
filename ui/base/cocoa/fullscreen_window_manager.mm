#import "ui/base/cocoa/fullscreen_window_manager.h"

#include "base/mac/mac_util_ns.h"

namespace ui {

const int kFullScreenModeNormal = 10;

namespace {

// The Dock sits on the first screen, after the menu bar's, whose visible
// frame is smaller than its frame; failing that, on the menu bar's screen.
NSScreen* GetDockScreen(NSArray* screens) {
  const NSUInteger count = [screens count];
  for (NSUInteger i = 1; i < count; ++i) {
    NSScreen* screen = [screens objectAtIndex:i];
    if (!NSEqualRects([screen frame], [screen visibleFrame]))
      return screen;
  }
  return count ? [screens objectAtIndex:0] : nil;
}

}  // namespace

int FullScreenModeForScreen(NSScreen* screen, NSArray* screens) {
  if ([screens count] && [screen isEqual:[screens objectAtIndex:0]])
    return base::mac::kFullScreenModeHideDockAndMenuBar;
  if ([screen isEqual:GetDockScreen(screens)])
    return base::mac::kFullScreenModeHideDock;
  return kFullScreenModeNormal;
}

}  // namespace ui

@interface FullscreenWindowManager ()
- (void)onScreenChanged:(NSNotification*)notification;
- (void)update;
@end

@implementation FullscreenWindowManager

- (id)initWithWindow:(NSWindow*)window desiredScreen:(NSScreen*)desiredScreen {
  if ((self = [super init])) {
    window_ = [window retain];
    desiredScreen_ = [desiredScreen retain];
    fullscreenMode_ = ui::kFullScreenModeNormal;
    [[NSNotificationCenter defaultCenter]
        addObserver:self
           selector:@selector(onScreenChanged:)
               name:NSApplicationDidChangeScreenParametersNotification
             object:NSApp];
  }
  return self;
}

- (void)dealloc {
  [[NSNotificationCenter defaultCenter] removeObserver:self];
  [self exitFullscreenMode];
  [desiredScreen_ release];
  [window_ release];
  [super dealloc];
}

- (void)enterFullscreenMode {
  if (fullscreenActive_)
    return;
  fullscreenActive_ = YES;
  [self update];
}

- (void)exitFullscreenMode {
  if (!fullscreenActive_)
    return;
  fullscreenActive_ = NO;
  [self update];
}

- (void)onScreenChanged:(NSNotification*)notification {
  [self update];
}

- (void)update {
  NSArray* screens = [NSScreen screens];
  if (![screens containsObject:desiredScreen_]) {
    // The screen was unplugged: stay where the window is now.
    [desiredScreen_ release];
    desiredScreen_ = [[window_ screen] retain];
  }

  int newMode = ui::kFullScreenModeNormal;
  if (fullscreenActive_)
    newMode = ui::FullScreenModeForScreen(desiredScreen_, screens);

  if (newMode != fullscreenMode_) {
    if (fullscreenMode_ != ui::kFullScreenModeNormal)
      base::mac::ReleaseFullScreen(static_cast<base::mac::FullScreenMode>(fullscreenMode_));
    if (newMode != ui::kFullScreenModeNormal)
      base::mac::RequestFullScreen(static_cast<base::mac::FullScreenMode>(newMode));
    fullscreenMode_ = newMode;
  }

  if (fullscreenActive_)
    [window_ setFrame:[desiredScreen_ frame] display:YES];
}

@end
