#ifndef UI_BASE_COCOA_BASE_VIEW_H_
#define UI_BASE_COCOA_BASE_VIEW_H_

#import <AppKit/AppKit.h>

#include "ui/base/cocoa/tracking_area.h"
#include "ui/gfx/geometry/rect.h"

// What -keyEvent: did with a key event.
enum EventHandled {
  kEventNotHandled = 0,
  kEventHandled = 1,
};

// A view that funnels its mouse, key, force-touch and tablet events into
// four hooks for subclasses, and holds back a mouse exit that happens
// during a drag until the drag ends (dropping it when the mouse came back).
@interface BaseView : NSView {
 @private
  VxTrackingArea* trackingArea_;  // Strong.
  BOOL dragging_;
  NSEvent* pendingExitEvent_;  // Strong.
  NSInteger pressureEventStage_;
}

// Hooks; nothing by default. -keyEvent: answers kEventHandled when it
// consumed the event, which otherwise goes on to NSView.
- (void)mouseEvent:(NSEvent*)theEvent;
- (EventHandled)keyEvent:(NSEvent*)theEvent;
- (void)forceTouchEvent:(NSEvent*)theEvent;
- (void)tabletEvent:(NSEvent*)theEvent;

// Adds the view's tracking area of its visible rectangle (once) or
// removes it.
- (void)enableTracking;
- (void)disableTracking;

// Between the view's bottom-left coordinates and top-left ones.
- (gfx::Rect)flipNSRectToRect:(NSRect)rect;
- (NSRect)flipRectToNSRect:(gfx::Rect)rect;

@end

#endif  // UI_BASE_COCOA_BASE_VIEW_H_
