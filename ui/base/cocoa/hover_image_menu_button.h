#ifndef UI_BASE_COCOA_HOVER_IMAGE_MENU_BUTTON_H_
#define UI_BASE_COCOA_HOVER_IMAGE_MENU_BUTTON_H_

#import <AppKit/AppKit.h>

@class HoverImageMenuButtonCell;
@class VxTrackingArea;

// A pop-up button drawn as an image, which changes while the mouse is
// inside the button in the key window.
@interface HoverImageMenuButton : NSPopUpButton {
 @private
  VxTrackingArea* trackingArea_;  // Strong.
}

// The cell, which must be a HoverImageMenuButtonCell.
- (HoverImageMenuButtonCell*)hoverImageMenuButtonCell;

@end

#endif  // UI_BASE_COCOA_HOVER_IMAGE_MENU_BUTTON_H_
