#import "ui/base/cocoa/hover_image_menu_button_cell.h"

@implementation HoverImageMenuButtonCell

- (id)initTextCell:(NSString*)stringValue pullsDown:(BOOL)pullDown {
  if ((self = [super initTextCell:stringValue pullsDown:pullDown])) {
    [self setUsesItemFromMenu:NO];
    // This AppKit's pop-up button needs the cell's own item from the start.
    [self setMenuItem:[[[NSMenuItem alloc] init] autorelease]];
  }
  return self;
}

- (void)dealloc {
  [hoverImage_ release];
  [super dealloc];
}

- (void)setDefaultImage:(NSImage*)defaultImage {
  NSMenuItem* menuItem = [[[NSMenuItem alloc] init] autorelease];
  [menuItem setImage:defaultImage];
  [self setMenuItem:menuItem];
}

- (NSImage*)image {
  // The cell shows its own item; this AppKit's cell does not take the
  // item's image as its own.
  return [[self menuItem] image];
}

- (NSImage*)hoverImage {
  return hoverImage_;
}

- (void)setHoverImage:(NSImage*)hoverImage {
  if ([hoverImage isEqual:hoverImage_])
    return;
  [hoverImage retain];
  [hoverImage_ release];
  hoverImage_ = hoverImage;
  if (hovered_)
    [[self controlView] setNeedsDisplay:YES];
}

- (BOOL)isHovered {
  return hovered_;
}

- (void)setHovered:(BOOL)hovered {
  if (hovered_ == hovered)
    return;
  hovered_ = hovered;
  [[self controlView] setNeedsDisplay:YES];
}

- (NSImage*)imageToDraw {
  if ([self isHighlighted] && [self alternateImage])
    return [self alternateImage];
  if ([self isHovered] && [self hoverImage])
    return [self hoverImage];
  return [self image];
}

- (void)drawWithFrame:(NSRect)cellFrame inView:(NSView*)controlView {
  [[self imageToDraw] drawInRect:cellFrame
                        fromRect:NSZeroRect
                       operation:NSCompositeSourceOver
                        fraction:1.0
                  respectFlipped:YES
                           hints:nil];
}

@end
