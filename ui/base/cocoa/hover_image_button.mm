#import "ui/base/cocoa/hover_image_button.h"

@implementation HoverImageButton

- (void)dealloc {
  [defaultImage_ release];
  [hoverImage_ release];
  [pressedImage_ release];
  [super dealloc];
}

- (void)setDefaultImage:(NSImage*)image {
  [image retain];
  [defaultImage_ release];
  defaultImage_ = image;
}

- (void)setHoverImage:(NSImage*)image {
  [image retain];
  [hoverImage_ release];
  hoverImage_ = image;
}

- (void)setPressedImage:(NSImage*)image {
  [image retain];
  [pressedImage_ release];
  pressedImage_ = image;
}

- (BOOL)disableActivationOnClick {
  return disableActivationOnClick_;
}

- (void)setDisableActivationOnClick:(BOOL)disableActivationOnClick {
  disableActivationOnClick_ = disableActivationOnClick;
}

- (void)drawRect:(NSRect)dirtyRect {
  NSImage* image = defaultImage_;
  if (hoverState_ == kHoverStateMouseOver && hoverImage_)
    image = hoverImage_;
  else if (hoverState_ == kHoverStateMouseDown && pressedImage_)
    image = pressedImage_;
  [super setImage:image];
  [super drawRect:dirtyRect];
}

- (BOOL)shouldDelayWindowOrderingForEvent:(NSEvent*)theEvent {
  return disableActivationOnClick_;
}

- (void)mouseDown:(NSEvent*)theEvent {
  if (disableActivationOnClick_)
    [NSApp preventWindowOrdering];
  [super mouseDown:theEvent];
}

@end
