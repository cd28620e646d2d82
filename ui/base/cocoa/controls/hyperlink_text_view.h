#ifndef UI_BASE_COCOA_CONTROLS_HYPERLINK_TEXT_VIEW_H_
#define UI_BASE_COCOA_CONTROLS_HYPERLINK_TEXT_VIEW_H_

#import <AppKit/AppKit.h>

// A read-only text view for a message with clickable links in it: nothing
// can be selected, and no insertion point or I-beam cursor shows.
@interface HyperlinkTextView : NSTextView {
 @private
  BOOL refusesFirstResponder_;
  BOOL drawsBackgroundUsingSuperview_;
  BOOL isValidLink_;
}

// Replaces the text by |message| in |font| and |messageColor|.
- (void)setMessage:(NSString*)message
          withFont:(NSFont*)font
      messageColor:(NSColor*)messageColor;

// Makes |range| of the message a link to |url| (nil for a link without
// one, which offers no menu and no drag).
- (void)addLinkRange:(NSRange)range withURL:(NSString*)url linkColor:(NSColor*)linkColor;

// Whether the view draws its superview's content as its background.
- (BOOL)drawsBackgroundUsingSuperview;
- (void)setDrawsBackgroundUsingSuperview:(BOOL)drawsBackgroundUsingSuperview;

- (void)setRefusesFirstResponder:(BOOL)refusesFirstResponder;

@end

#endif  // UI_BASE_COCOA_CONTROLS_HYPERLINK_TEXT_VIEW_H_
