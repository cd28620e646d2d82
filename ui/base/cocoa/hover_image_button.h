#ifndef UI_BASE_COCOA_HOVER_IMAGE_BUTTON_H_
#define UI_BASE_COCOA_HOVER_IMAGE_BUTTON_H_

#import <AppKit/AppKit.h>

#import "ui/base/cocoa/hover_button.h"

// A hover button that shows one image per hover state, falling back to the
// default image for a state without one.
@interface HoverImageButton : HoverButton {
 @private
  NSImage* defaultImage_;  // Strong.
  NSImage* hoverImage_;    // Strong.
  NSImage* pressedImage_;  // Strong.
  BOOL disableActivationOnClick_;
}

// Take effect at the next redisplay.
- (void)setDefaultImage:(NSImage*)image;
- (void)setHoverImage:(NSImage*)image;
- (void)setPressedImage:(NSImage*)image;

// When YES, a click neither activates the application nor brings the
// window forward.
- (BOOL)disableActivationOnClick;
- (void)setDisableActivationOnClick:(BOOL)disableActivationOnClick;

@end

#endif  // UI_BASE_COCOA_HOVER_IMAGE_BUTTON_H_
