#import "ui/base/cocoa/hover_image_menu_button.h"

#import "base/mac/foundation_util_ns.h"
#import "platform/app_kit/app_kit_additions.h"
#import "ui/base/cocoa/hover_image_menu_button_cell.h"
#import "ui/base/cocoa/tracking_area.h"

@implementation HoverImageMenuButton

+ (Class)cellClass {
  return [HoverImageMenuButtonCell class];
}

- (id)initWithFrame:(NSRect)frameRect pullsDown:(BOOL)flag {
  if ((self = [super initWithFrame:frameRect pullsDown:flag])) {
    NSTrackingAreaOptions options = NSTrackingMouseEnteredAndExited |
                                    NSTrackingActiveInKeyWindow | NSTrackingInVisibleRect;
    trackingArea_ = [[VxTrackingArea alloc] initWithRect:NSZeroRect
                                                 options:options
                                                   owner:self
                                                userInfo:nil];
    [self addTrackingArea:trackingArea_];
  }
  return self;
}

- (void)dealloc {
  [self removeTrackingArea:trackingArea_];
  [trackingArea_ clearOwner];
  [trackingArea_ release];
  [super dealloc];
}

- (HoverImageMenuButtonCell*)hoverImageMenuButtonCell {
  return base::mac::ObjCCastStrict<HoverImageMenuButtonCell>([self cell]);
}

- (void)mouseEntered:(NSEvent*)theEvent {
  [[self hoverImageMenuButtonCell] setHovered:YES];
}

- (void)mouseExited:(NSEvent*)theEvent {
  [[self hoverImageMenuButtonCell] setHovered:NO];
}

@end
