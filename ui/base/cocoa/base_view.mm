#import "ui/base/cocoa/base_view.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/mac/mac_util.h"
#import "platform/app_kit/app_kit_additions.h"
#include "platform/core_graphics/cg_geometry.h"

namespace {

// The force-touch stage of a deep press.
const NSInteger kForceClickStage = 2;

}  // namespace

@implementation BaseView

- (id)initWithFrame:(NSRect)frame {
  if ((self = [super initWithFrame:frame]))
    [self enableTracking];
  return self;
}

- (id)initWithCoder:(NSCoder*)decoder {
  if ((self = [super initWithCoder:decoder]))
    [self enableTracking];
  return self;
}

- (void)dealloc {
  [self disableTracking];
  [pendingExitEvent_ release];
  [super dealloc];
}

- (void)enableTracking {
  if (trackingArea_)
    return;
  NSTrackingAreaOptions options = NSTrackingMouseEnteredAndExited | NSTrackingMouseMoved |
                                  NSTrackingActiveAlways | NSTrackingInVisibleRect;
  trackingArea_ = [[VxTrackingArea alloc] initWithRect:NSZeroRect
                                               options:options
                                                 owner:self
                                              userInfo:nil];
  [self addTrackingArea:trackingArea_];
}

- (void)disableTracking {
  if (trackingArea_) {
    [self removeTrackingArea:trackingArea_];
    [trackingArea_ release];
    trackingArea_ = nil;
  }
}

- (void)updateTrackingAreas {
  [super updateTrackingAreas];
  // macOS 10.9 drops areas of the visible rectangle on updates: build ours
  // anew there.
  if (base::mac::internal::MacOSXMinorVersion() == 9) {
    [self disableTracking];
    [self enableTracking];
  }
}

- (void)mouseEvent:(NSEvent*)theEvent {
}

- (EventHandled)keyEvent:(NSEvent*)theEvent {
  return kEventNotHandled;
}

- (void)forceTouchEvent:(NSEvent*)theEvent {
}

- (void)tabletEvent:(NSEvent*)theEvent {
}

- (void)mouseDown:(NSEvent*)theEvent {
  dragging_ = YES;
  [self mouseEvent:theEvent];
}

- (void)rightMouseDown:(NSEvent*)theEvent {
  [self mouseEvent:theEvent];
}

- (void)otherMouseDown:(NSEvent*)theEvent {
  [self mouseEvent:theEvent];
}

- (void)mouseUp:(NSEvent*)theEvent {
  [self mouseEvent:theEvent];
  dragging_ = NO;
  if (!pendingExitEvent_)
    return;
  // The mouse left during the drag and did not come back: report the exit
  // now, at the time and place of the release.
  NSEvent* exitEvent = [NSEvent enterExitEventWithType:NSMouseExited
                                              location:[theEvent locationInWindow]
                                         modifierFlags:[theEvent modifierFlags]
                                             timestamp:[theEvent timestamp]
                                          windowNumber:[theEvent windowNumber]
                                               context:[theEvent context]
                                           eventNumber:[pendingExitEvent_ eventNumber]
                                        trackingNumber:[pendingExitEvent_ trackingNumber]
                                              userData:[pendingExitEvent_ userData]];
  [self mouseEvent:exitEvent];
  [pendingExitEvent_ release];
  pendingExitEvent_ = nil;
}

- (void)rightMouseUp:(NSEvent*)theEvent {
  [self mouseEvent:theEvent];
}

- (void)otherMouseUp:(NSEvent*)theEvent {
  [self mouseEvent:theEvent];
}

- (void)mouseMoved:(NSEvent*)theEvent {
  [self mouseEvent:theEvent];
}

- (void)mouseDragged:(NSEvent*)theEvent {
  [self mouseEvent:theEvent];
}

- (void)rightMouseDragged:(NSEvent*)theEvent {
  [self mouseEvent:theEvent];
}

- (void)otherMouseDragged:(NSEvent*)theEvent {
  [self mouseEvent:theEvent];
}

- (void)mouseExited:(NSEvent*)theEvent {
  if (dragging_) {
    [pendingExitEvent_ release];
    pendingExitEvent_ = [theEvent retain];
    return;
  }
  [self mouseEvent:theEvent];
}

- (void)mouseEntered:(NSEvent*)theEvent {
  if (pendingExitEvent_) {
    // Back in before the drag ended: the withheld exit and this entry
    // cancel out.
    [pendingExitEvent_ release];
    pendingExitEvent_ = nil;
    return;
  }
  [self mouseEvent:theEvent];
}

- (void)keyDown:(NSEvent*)theEvent {
  if ([self keyEvent:theEvent] != kEventHandled)
    [super keyDown:theEvent];
}

- (void)keyUp:(NSEvent*)theEvent {
  if ([self keyEvent:theEvent] != kEventHandled)
    [super keyUp:theEvent];
}

- (void)flagsChanged:(NSEvent*)theEvent {
  if ([self keyEvent:theEvent] != kEventHandled)
    [super flagsChanged:theEvent];
}

- (void)pressureChangeWithEvent:(NSEvent*)theEvent {
  NSInteger newStage = [theEvent stage];
  if (newStage == pressureEventStage_)
    return;
  if (newStage == kForceClickStage)
    [self forceTouchEvent:theEvent];
  pressureEventStage_ = newStage;
}

- (void)tabletProximity:(NSEvent*)theEvent {
  [self tabletEvent:theEvent];
}

- (gfx::Rect)flipNSRectToRect:(NSRect)rect {
  gfx::Rect newRect(CGRectMake(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height));
  const double flippedY = std::trunc(NSHeight([self bounds]) - newRect.bottom());
  newRect.set_y(static_cast<int>(std::max<double>(std::numeric_limits<int>::min(),
                                                  std::min<double>(std::numeric_limits<int>::max(), flippedY))));
  return newRect;
}

- (NSRect)flipRectToNSRect:(gfx::Rect)rect {
  NSRect newRect = NSMakeRect(rect.x(), rect.y(), rect.width(), rect.height());
  newRect.origin.y = NSHeight([self bounds]) - NSMaxY(newRect);
  return newRect;
}

@end
