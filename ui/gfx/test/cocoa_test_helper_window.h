#ifndef UI_GFX_TEST_COCOA_TEST_HELPER_WINDOW_H_
#define UI_GFX_TEST_COCOA_TEST_HELPER_WINDOW_H_

#import <AppKit/AppKit.h>

// A borderless window for tests of views: it can claim to be the key
// window without being shown, and can leave its frame unconstrained by the
// screen.
@interface CocoaTestHelperWindow : NSWindow {
 @private
  BOOL pretendIsKeyWindow_;
  BOOL useDefaultConstraints_;
}

// A window with |contentRect|; -init uses 800x600 at the origin.
- (id)initWithContentRect:(NSRect)contentRect;

// Makes |responder| the first responder and pretends to be the key window.
- (void)makePretendKeyWindowAndSetFirstResponder:(NSResponder*)responder;

// Stops pretending and clears the first responder.
- (void)clearPretendKeyWindowAndFirstResponder;

- (void)setPretendIsKeyWindow:(BOOL)isKeyWindow;
- (void)setUseDefaultConstraints:(BOOL)useDefaultConstraints;

@end

#endif  // UI_GFX_TEST_COCOA_TEST_HELPER_WINDOW_H_
