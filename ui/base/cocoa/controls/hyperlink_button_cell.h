#ifndef UI_BASE_COCOA_CONTROLS_HYPERLINK_BUTTON_CELL_H_
#define UI_BASE_COCOA_CONTROLS_HYPERLINK_BUTTON_CELL_H_

#import <AppKit/AppKit.h>

// When the title of a hyperlink button is underlined.
enum HyperlinkUnderlineBehavior {
  kHyperlinkUnderlineAlways = 0,
  kHyperlinkUnderlineNever = 1,
  // While the mouse is inside an enabled button.
  kHyperlinkUnderlineOnHover = 2,
};

// A borderless button cell that draws its title as a link and shows the
// pointing hand while the mouse is over it.
@interface HyperlinkButtonCell : NSButtonCell {
 @private
  NSColor* textColor_;  // Strong.
  int underlineBehavior_;
  BOOL mouseIsInside_;
}

// The usual link blue.
+ (NSColor*)defaultTextColor;

// An autoreleased button with a hyperlink cell titled |string|.
+ (NSButton*)buttonWithString:(NSString*)string;

// Back to the default look: no border, the link colour, no underline and
// the control font of the cell's size.
- (void)customizeButtonCell;

// The link colour while enabled, the disabled text colour otherwise.
- (NSColor*)textColor;
- (void)setTextColor:(NSColor*)textColor;

- (int)underlineBehavior;
- (void)setUnderlineBehavior:(int)underlineBehavior;

// The attributes the title is drawn with now.
- (NSDictionary*)linkAttributes;

@end

#endif  // UI_BASE_COCOA_CONTROLS_HYPERLINK_BUTTON_CELL_H_
