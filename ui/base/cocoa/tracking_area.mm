#import "ui/base/cocoa/tracking_area.h"

#include "base/logging.h"

// Stands in as the tracking area's owner. Signatures and respondsToSelector:
// answers come from the owner's class, so they stay right after the owner
// is gone.
@interface VxTrackingAreaOwnerProxy : NSObject {
 @private
  BOOL alive_;
  id owner_;  // Not retained.
  Class ownerClass_;
}
- (id)initWithOwner:(id)owner;
- (BOOL)alive;
- (void)setAlive:(BOOL)alive;
@end

@implementation VxTrackingAreaOwnerProxy

- (id)initWithOwner:(id)owner {
  if ((self = [super init])) {
    alive_ = YES;
    owner_ = owner;
    ownerClass_ = [owner class];
  }
  return self;
}

- (BOOL)alive {
  return alive_;
}

- (void)setAlive:(BOOL)alive {
  alive_ = alive;
}

- (void)forwardInvocation:(NSInvocation*)invocation {
  if (alive_)
    [invocation invokeWithTarget:owner_];
}

- (NSMethodSignature*)methodSignatureForSelector:(SEL)selector {
  return [ownerClass_ instanceMethodSignatureForSelector:selector];
}

- (BOOL)respondsToSelector:(SEL)selector {
  return [ownerClass_ instancesRespondToSelector:selector];
}

@end

@implementation VxTrackingArea

- (id)initWithRect:(NSRect)rect
           options:(NSTrackingAreaOptions)options
             owner:(id)owner
          userInfo:(NSDictionary*)userInfo {
  base::scoped_nsobject<VxTrackingAreaOwnerProxy> proxy(
      [[VxTrackingAreaOwnerProxy alloc] initWithOwner:owner]);
  if ((self = [super initWithRect:rect options:options owner:proxy.get() userInfo:userInfo]))
    ownerProxy_ = proxy.release();
  return self;
}

- (void)dealloc {
  [self clearOwner];
  [[NSNotificationCenter defaultCenter] removeObserver:self];
  [ownerProxy_ release];
  [super dealloc];
}

- (void)clearOwner {
  [ownerProxy_ setAlive:NO];
}

- (void)clearOwnerWhenWindowWillClose:(NSWindow*)window {
  CHECK(window);
  [[NSNotificationCenter defaultCenter] addObserver:self
                                           selector:@selector(windowWillClose:)
                                               name:NSWindowWillCloseNotification
                                             object:window];
}

- (void)windowWillClose:(NSNotification*)notification {
  [self clearOwner];
}

- (BOOL)mouseInsideTrackingAreaForView:(NSView*)view {
  CHECK(view);
  NSPoint point = [[view window] mouseLocationOutsideOfEventStream];
  point = [view convertPoint:point fromView:nil];
  return NSMouseInRect(point, [self rect], [view isFlipped]);
}

@end

namespace ui {

ScopedVxTrackingArea::ScopedVxTrackingArea(VxTrackingArea* tracking_area)
    : tracking_area_(tracking_area) {}

ScopedVxTrackingArea::~ScopedVxTrackingArea() {
  [tracking_area_.get() clearOwner];
}

void ScopedVxTrackingArea::reset(VxTrackingArea* tracking_area) {
  tracking_area_.reset(tracking_area);
}

}  // namespace ui
