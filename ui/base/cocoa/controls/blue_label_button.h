#ifndef UI_BASE_COCOA_CONTROLS_BLUE_LABEL_BUTTON_H_
#define UI_BASE_COCOA_CONTROLS_BLUE_LABEL_BUTTON_H_

#import <AppKit/AppKit.h>

#import "ui/base/cocoa/hover_button.h"

// A small blue button with a white, shadowed, centred title.
@interface BlueLabelButton : HoverButton
@end

// Draws a BlueLabelButton, by the button's hover state.
@interface BlueLabelButtonCell : NSButtonCell

// |title| in the button's font, colour, shadow and alignment.
// Autoreleased.
+ (NSAttributedString*)generateAttributedString:(NSString*)title;

@end

#endif  // UI_BASE_COCOA_CONTROLS_BLUE_LABEL_BUTTON_H_
