#import "ui/base/cocoa/constrained_window/constrained_window_animation.h"

#include "base/logging.h"
#include "platform/core_graphics/cg_window_server.h"
#include "ui/gfx/animation/tween.h"

namespace {

constexpr NSTimeInterval kAnimationDuration = 0.18;

struct KeyFrame {
  float value;
  float scale;
};

constexpr KeyFrame kPulseKeyFrames[] = {
    {0.0f, 1.0f},
    {0.4f, 1.02f},
    {0.6f, 1.02f},
    {1.0f, 1.0f},
};

// The top-left corner of |window| on the screen, with y downwards from the
// top of the first screen.
NSPoint GlobalTopLeft(NSWindow* window) {
  NSArray* screens = [NSScreen screens];
  if ([screens count] == 0)
    return NSZeroPoint;
  const NSRect frame = [window frame];
  const CGFloat screen_height = [[screens objectAtIndex:0] frame].size.height;
  return NSMakePoint(frame.origin.x, screen_height - (frame.origin.y + frame.size.height));
}

void SetWindowAlpha(NSWindow* window, float alpha) {
  CGSSetWindowAlpha(_CGSDefaultConnection(), static_cast<CGSWindow>([window windowNumber]),
                    alpha);
}

void ClearWindowWarp(NSWindow* window) {
  CGSSetWindowWarp(_CGSDefaultConnection(), static_cast<CGSWindow>([window windowNumber]), 0,
                   0, nullptr);
}

// |value| 0 is hidden, 1 fully shown: the window fades in while its top
// edge widens by 4% of its width on each side and it drops 20 points.
void SetWindowShowHideState(NSWindow* window, float value) {
  SetWindowAlpha(window, value);

  const NSSize size = [window frame].size;
  const NSPoint origin = GlobalTopLeft(window);
  const float x = static_cast<float>(origin.x);
  const float y = static_cast<float>(origin.y);
  const float width = static_cast<float>(size.width);
  const float height = static_cast<float>(size.height);
  const float dx = static_cast<float>(size.width * 0.04 * (1 - value));
  const float dy = static_cast<float>(20 * (1 - value));
  const CGPointWarp mesh[2][2] = {
      {{{0, 0}, {x + dx, y - dy}}, {{width, 0}, {x + width - dx, y - dy}}},
      {{{0, height}, {x, y - dy + height}}, {{width, height}, {x + width, y - dy + height}}},
  };
  CGSSetWindowWarp(_CGSDefaultConnection(), static_cast<CGSWindow>([window windowNumber]), 2,
                   2, &mesh[0][0]);
}

float PulseScaleForValue(float value) {
  if (value < 0)
    return 1.0f;
  const size_t count = sizeof(kPulseKeyFrames) / sizeof(kPulseKeyFrames[0]);
  for (size_t i = 0; i + 1 < count; ++i) {
    const KeyFrame& from = kPulseKeyFrames[i];
    const KeyFrame& to = kPulseKeyFrames[i + 1];
    if (value >= from.value && value < to.value) {
      const double t = (static_cast<double>(value) - from.value) /
                       (static_cast<double>(to.value) - from.value);
      return gfx::Tween::FloatValueBetween(t, from.scale, to.scale);
    }
  }
  return kPulseKeyFrames[count - 1].scale;
}

// Scales |window| about its centre; 1.02 makes it 2% larger.
void SetWindowScale(NSWindow* window, float scale) {
  // The transform maps screen points to window points, so the window grows
  // as the factor shrinks.
  const CGFloat factor = 2 - scale;
  const NSSize size = [window frame].size;
  const NSPoint origin = GlobalTopLeft(window);
  const CGFloat tx = size.width * (1 - factor) * 0.5;
  const CGFloat ty = (1 - factor) * size.height * 0.5;
  const CGAffineTransform transform = CGAffineTransformTranslate(
      CGAffineTransformMakeScale(factor, factor), tx - origin.x, ty - origin.y);
  CGSSetWindowTransform(_CGSDefaultConnection(), static_cast<CGSWindow>([window windowNumber]),
                        transform);
}

}  // namespace

@implementation ConstrainedWindowAnimationBase

- (id)initWithWindow:(NSWindow*)window {
  if ((self = [super initWithDuration:kAnimationDuration animationCurve:NSAnimationEaseInOut])) {
    window_ = [window retain];
    [self setAnimationBlockingMode:NSAnimationBlocking];
    [self setWindowStateForStart];
  }
  return self;
}

- (void)dealloc {
  // GNUstep's NSAnimation stops itself as it goes away, which comes back to
  // -stopAnimation: the window must still be there then, and the delegate,
  // which is not retained, may not be.
  [self setDelegate:nil];
  NSWindow* window = window_;
  [super dealloc];
  [window release];
}

- (void)stopAnimation {
  [super stopAnimation];
  [self setWindowStateForEnd];
  id delegate = [self delegate];
  if ([delegate respondsToSelector:@selector(animationDidEnd:)])
    [delegate animationDidEnd:self];
}

- (void)setCurrentProgress:(NSAnimationProgress)progress {
  [super setCurrentProgress:progress];
  if (progress >= 1.0) {
    [self setWindowStateForEnd];
    // Nudging the frame makes the window server redraw the window from its
    // own contents once the effects are gone.
    const NSRect frame = [window_ frame];
    [window_ setFrame:NSInsetRect(frame, 1, 1) display:NO animate:NO];
    [window_ setFrame:frame display:NO animate:NO];
  } else {
    [self setWindowStateForValue:[self currentValue]];
  }
}

- (void)setWindowStateForStart {
}

- (void)setWindowStateForValue:(float)value {
  NOTREACHED();
}

- (void)setWindowStateForEnd {
}

@end

@implementation ConstrainedWindowAnimationShow

- (void)setWindowStateForStart {
  SetWindowAlpha(window_, 0.0);
}

- (void)setWindowStateForValue:(float)value {
  SetWindowShowHideState(window_, value);
}

- (void)setWindowStateForEnd {
  SetWindowAlpha(window_, 1.0);
  ClearWindowWarp(window_);
}

@end

@implementation ConstrainedWindowAnimationHide

- (void)setWindowStateForValue:(float)value {
  SetWindowShowHideState(window_, 1.0 - value);
}

- (void)setWindowStateForEnd {
  SetWindowAlpha(window_, 0.0);
  ClearWindowWarp(window_);
}

@end

@implementation ConstrainedWindowAnimationPulse

- (void)setWindowStateForValue:(float)value {
  SetWindowScale(window_, PulseScaleForValue(value));
}

- (void)setWindowStateForEnd {
  SetWindowScale(window_, 1.0);
}

@end
