#import "ui/base/cocoa/hover_button.h"

#include "base/mac/scoped_nsobject.h"
#import "platform/app_kit/app_kit_additions.h"
#import "ui/base/cocoa/tracking_area.h"

@implementation HoverButton

- (id)initWithFrame:(NSRect)frameRect {
  if ((self = [super initWithFrame:frameRect])) {
    [self setTrackingEnabled:YES];
    hoverState_ = kHoverStateNone;
    [self updateTrackingAreas];
  }
  return self;
}

- (void)awakeFromNib {
  [self setTrackingEnabled:YES];
  [self setHoverState:kHoverStateNone];
  [self updateTrackingAreas];
}

- (void)dealloc {
  [self setTrackingEnabled:NO];
  // Areas of earlier enablings go with the view.
  NSArray* areas = [self trackingAreas];
  for (NSUInteger i = 0; i < [areas count]; ++i)
    [self removeTrackingArea:[areas objectAtIndex:i]];
  [super dealloc];
}

- (int)hoverState {
  return hoverState_;
}

- (void)setHoverState:(int)state {
  const BOOL changed = state != hoverState_;
  hoverState_ = state;
  [self setNeedsDisplay:changed];
}

- (void)setTrackingEnabled:(BOOL)enabled {
  if (enabled) {
    NSTrackingAreaOptions options = NSTrackingMouseEnteredAndExited | NSTrackingMouseMoved |
                                    NSTrackingActiveAlways | NSTrackingInVisibleRect;
    [trackingArea_ release];
    trackingArea_ = [[VxTrackingArea alloc] initWithRect:NSZeroRect
                                                 options:options
                                                   owner:self
                                                userInfo:nil];
    [self addTrackingArea:trackingArea_];
    // The mouse may already be over the button: look once the view is in
    // place.
    [self performSelector:@selector(checkImageState) withObject:nil afterDelay:0];
  } else if (trackingArea_) {
    [self setHoverState:kHoverStateNone];
    [self removeTrackingArea:trackingArea_];
    [trackingArea_ release];
    trackingArea_ = nil;
  }
}

- (void)mouseEntered:(NSEvent*)theEvent {
  if (trackingArea_)
    [self setHoverState:kHoverStateMouseOver];
}

- (void)mouseExited:(NSEvent*)theEvent {
  if (trackingArea_)
    [self setHoverState:kHoverStateNone];
}

- (void)mouseMoved:(NSEvent*)theEvent {
  [self checkImageState];
}

- (void)mouseDown:(NSEvent*)theEvent {
  [self setHoverState:kHoverStateMouseDown];
  // The action sent during the click may release the button.
  base::scoped_nsobject<HoverButton> keepAlive(self, base::scoped_policy::RETAIN);
  // Tracks the click until the mouse goes up.
  [super mouseDown:theEvent];
  [self checkImageState];
}

- (void)updateTrackingAreas {
  [super updateTrackingAreas];
  [self checkImageState];
}

- (void)checkImageState {
  if (!trackingArea_)
    return;
  NSPoint mouseLocation = [[self window] mouseLocationOutsideOfEventStream];
  mouseLocation = [self convertPoint:mouseLocation fromView:nil];
  [self setHoverState:NSPointInRect(mouseLocation, [self bounds]) ? kHoverStateMouseOver
                                                                  : kHoverStateNone];
}

- (void)setAccessibilityTitle:(NSString*)accessibilityTitle {
  [[self cell] accessibilitySetOverrideValue:accessibilityTitle
                                forAttribute:NSAccessibilityTitleAttribute];
}

@end
