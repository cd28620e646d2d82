#ifndef UI_BASE_COCOA_HOVER_IMAGE_MENU_BUTTON_CELL_H_
#define UI_BASE_COCOA_HOVER_IMAGE_MENU_BUTTON_CELL_H_

#import <AppKit/AppKit.h>

// The cell of a HoverImageMenuButton: draws only an image (the alternate
// one while pressed, the hover one while hovered), never a border, title
// or arrow; it shows its own menu item, not the selected one.
@interface HoverImageMenuButtonCell : NSPopUpButtonCell {
 @private
  NSImage* hoverImage_;  // Strong.
  BOOL hovered_;
}

// Makes a menu item of |image| the cell's own.
- (void)setDefaultImage:(NSImage*)defaultImage;

- (NSImage*)hoverImage;
- (void)setHoverImage:(NSImage*)hoverImage;

- (BOOL)isHovered;
// Redisplays the button when it changes.
- (void)setHovered:(BOOL)hovered;

// The image a redisplay draws.
- (NSImage*)imageToDraw;

@end

#endif  // UI_BASE_COCOA_HOVER_IMAGE_MENU_BUTTON_CELL_H_
