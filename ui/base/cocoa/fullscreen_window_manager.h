#ifndef UI_BASE_COCOA_FULLSCREEN_WINDOW_MANAGER_H_
#define UI_BASE_COCOA_FULLSCREEN_WINDOW_MANAGER_H_

#import <AppKit/AppKit.h>

namespace ui {

// The presentation a full-screen window on |screen| needs, out of
// |screens| (the first holds the menu bar): the base::mac::FullScreenMode
// to request, or kFullScreenModeNormal for none.
extern const int kFullScreenModeNormal;
int FullScreenModeForScreen(NSScreen* screen, NSArray* screens);

}  // namespace ui

// Keeps a window over a chosen screen while full screen is on, hiding the
// menu bar and the Dock where that screen shows them. Follows screen
// changes: a desired screen that goes away is replaced by the window's
// current one.
@interface FullscreenWindowManager : NSObject {
 @private
  NSWindow* window_;         // Strong.
  NSScreen* desiredScreen_;  // Strong.
  int fullscreenMode_;
  BOOL fullscreenActive_;
}

- (id)initWithWindow:(NSWindow*)window desiredScreen:(NSScreen*)desiredScreen;

- (void)enterFullscreenMode;
- (void)exitFullscreenMode;

@end

#endif  // UI_BASE_COCOA_FULLSCREEN_WINDOW_MANAGER_H_
