#ifndef UI_BASE_COCOA_HOVER_BUTTON_H_
#define UI_BASE_COCOA_HOVER_BUTTON_H_

#import <AppKit/AppKit.h>

@class VxTrackingArea;

// Where the mouse is relative to a hover button.
enum HoverState {
  kHoverStateNone = 0,
  kHoverStateMouseOver = 1,
  kHoverStateMouseDown = 2,
};

// A button that knows whether the mouse is over it or pressing it, from a
// tracking area of its visible rectangle. Subclasses draw by the state.
@interface HoverButton : NSButton {
 @protected
  int hoverState_;
 @private
  VxTrackingArea* trackingArea_;  // Strong; present while tracking.
}

- (int)hoverState;
// Stores |state|, asking for a redisplay when it changed.
- (void)setHoverState:(int)state;

// Starts (again, with a new area) or stops following the mouse. Stopping
// returns the state to kHoverStateNone.
- (void)setTrackingEnabled:(BOOL)enabled;

// Sets the state from where the mouse is now.
- (void)checkImageState;

// The title assistive software reads for the button.
- (void)setAccessibilityTitle:(NSString*)accessibilityTitle;

@end

#endif  // UI_BASE_COCOA_HOVER_BUTTON_H_
