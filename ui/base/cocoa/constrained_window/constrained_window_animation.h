#ifndef UI_BASE_COCOA_CONSTRAINED_WINDOW_CONSTRAINED_WINDOW_ANIMATION_H_
#define UI_BASE_COCOA_CONSTRAINED_WINDOW_CONSTRAINED_WINDOW_ANIMATION_H_

#import <AppKit/AppKit.h>

// Short blocking animations of a window constrained to another: starting
// one returns after it has run to its end. Each sets the window's alpha,
// warp mesh or transform through the window server. Main thread only.
@interface ConstrainedWindowAnimationBase : NSAnimation {
 @protected
  NSWindow* window_;  // Strong.
}

- (id)initWithWindow:(NSWindow*)window;

// Subclasses set the window's state: before the animation starts, for an
// eased value between 0 and 1, and at its end (also when it is stopped
// early). -setWindowStateForValue: must be overridden.
- (void)setWindowStateForStart;
- (void)setWindowStateForValue:(float)value;
- (void)setWindowStateForEnd;

@end

// Fades the window in while its top edge widens and it drops into place.
@interface ConstrainedWindowAnimationShow : ConstrainedWindowAnimationBase
@end

// The reverse of the show animation.
@interface ConstrainedWindowAnimationHide : ConstrainedWindowAnimationBase
@end

// Scales the window up by 2% and back.
@interface ConstrainedWindowAnimationPulse : ConstrainedWindowAnimationBase
@end

#endif  // UI_BASE_COCOA_CONSTRAINED_WINDOW_CONSTRAINED_WINDOW_ANIMATION_H_
