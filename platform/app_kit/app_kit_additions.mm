#import "platform/app_kit/app_kit_additions.h"

namespace {

// View -> NSMutableArray of its areas. Keys are not retained: a view's
// entry goes when its last area is removed.
NSMapTable* TrackingAreasByView() {
  static NSMapTable* table = NSCreateMapTable(NSNonOwnedPointerMapKeyCallBacks,
                                              NSObjectMapValueCallBacks, 0);
  return table;
}

}  // namespace

@implementation NSView (TrackingAreas)

- (void)addTrackingArea:(NSTrackingArea*)trackingArea {
  if (!trackingArea)
    return;
  NSMutableArray* areas = static_cast<NSMutableArray*>(NSMapGet(TrackingAreasByView(), self));
  if (!areas) {
    areas = [NSMutableArray array];
    NSMapInsert(TrackingAreasByView(), self, areas);
  }
  [areas addObject:trackingArea];
}

- (void)removeTrackingArea:(NSTrackingArea*)trackingArea {
  NSMutableArray* areas = static_cast<NSMutableArray*>(NSMapGet(TrackingAreasByView(), self));
  if (!areas)
    return;
  [areas removeObjectIdenticalTo:trackingArea];
  if ([areas count] == 0)
    NSMapRemove(TrackingAreasByView(), self);
}

- (NSArray*)trackingAreas {
  NSArray* areas = static_cast<NSArray*>(NSMapGet(TrackingAreasByView(), self));
  return areas ? [NSArray arrayWithArray:areas] : [NSArray array];
}

- (void)updateTrackingAreas {
}

@end

@implementation NSEvent (PressureStage)

- (NSInteger)stage {
  return 0;
}

@end

@implementation NSResponder (CursorUpdateAndPressure)

- (void)cursorUpdate:(NSEvent*)event {
}

- (void)pressureChangeWithEvent:(NSEvent*)event {
}

@end

@implementation NSWindow (KeyAppearance)

- (BOOL)hasKeyAppearance {
  return [self isKeyWindow];
}

@end

@implementation NSMenu (CancelTracking)

- (void)cancelTracking {
  [self close];
}

@end

namespace {

// Retained, so that no other item can take a hidden one's address.
NSMutableSet* HiddenMenuItems() {
  static NSMutableSet* items = [[NSMutableSet alloc] init];
  return items;
}

}  // namespace

@implementation NSMenuItem (Hidden)

- (void)setHidden:(BOOL)hidden {
  if (hidden)
    [HiddenMenuItems() addObject:self];
  else
    [HiddenMenuItems() removeObject:self];
}

- (BOOL)isHidden {
  return [HiddenMenuItems() containsObject:self];
}

@end

@implementation NSObject (AccessibilityOverride)

- (BOOL)accessibilitySetOverrideValue:(id)value forAttribute:(NSString*)attribute {
  return NO;
}

@end

@implementation NSTextView (LinkToolTips)

- (void)setDisplaysLinkToolTips:(BOOL)displays {
}

@end
