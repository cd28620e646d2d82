#import "ui/base/cocoa/controls/hyperlink_text_view.h"

#include "base/logging.h"
#import "platform/app_kit/app_kit_additions.h"
#import "ui/base/cocoa/nsview_additions.h"

@interface HyperlinkTextView ()
- (void)configureTextView;
- (void)fixupCursor;
@end

@implementation HyperlinkTextView

- (id)initWithFrame:(NSRect)frameRect {
  if ((self = [super initWithFrame:frameRect]))
    [self configureTextView];
  return self;
}

- (id)initWithCoder:(NSCoder*)decoder {
  if ((self = [super initWithCoder:decoder]))
    [self configureTextView];
  return self;
}

- (void)configureTextView {
  [self setEditable:NO];
  [self setDrawsBackground:NO];
  [self setHorizontallyResizable:NO];
  [self setVerticallyResizable:NO];
  // Links show exactly the attributes given them.
  [self setLinkTextAttributes:nil];
  [self setDisplaysLinkToolTips:NO];
  refusesFirstResponder_ = NO;
  drawsBackgroundUsingSuperview_ = NO;
  isValidLink_ = NO;
}

- (BOOL)acceptsFirstResponder {
  return !refusesFirstResponder_;
}

- (void)setRefusesFirstResponder:(BOOL)refusesFirstResponder {
  refusesFirstResponder_ = refusesFirstResponder;
}

- (BOOL)drawsBackgroundUsingSuperview {
  return drawsBackgroundUsingSuperview_;
}

- (void)setDrawsBackgroundUsingSuperview:(BOOL)drawsBackgroundUsingSuperview {
  drawsBackgroundUsingSuperview_ = drawsBackgroundUsingSuperview;
}

- (void)drawViewBackgroundInRect:(NSRect)rect {
  if (drawsBackgroundUsingSuperview_)
    [self vx_drawUsingAncestor:[self superview] inRect:rect];
  else
    [super drawViewBackgroundInRect:rect];
}

- (BOOL)shouldDrawInsertionPoint {
  return NO;
}

- (NSRange)selectionRangeForProposedRange:(NSRange)proposedSelRange
                              granularity:(NSSelectionGranularity)granularity {
  // Nothing can be selected.
  return NSMakeRange(proposedSelRange.location, 0);
}

- (void)fixupCursor {
  if ([[NSCursor currentCursor] isEqual:[NSCursor IBeamCursor]])
    [[NSCursor arrowCursor] set];
}

- (void)mouseMoved:(NSEvent*)event {
  [super mouseMoved:event];
  [self fixupCursor];
}

- (void)mouseEntered:(NSEvent*)event {
  [super mouseEntered:event];
  [self fixupCursor];
}

- (void)cursorUpdate:(NSEvent*)event {
  [super cursorUpdate:event];
  [self fixupCursor];
}

- (NSMenu*)menuForEvent:(NSEvent*)event {
  return isValidLink_ ? [super menuForEvent:event] : nil;
}

- (BOOL)dragSelectionWithEvent:(NSEvent*)event offset:(NSSize)mouseOffset slideBack:(BOOL)slideBack {
  if (!isValidLink_)
    return NO;
  return [super dragSelectionWithEvent:event offset:mouseOffset slideBack:slideBack];
}

- (void)setMessage:(NSString*)message
          withFont:(NSFont*)font
      messageColor:(NSColor*)messageColor {
  NSDictionary* attributes = [NSDictionary
      dictionaryWithObjectsAndKeys:messageColor, NSForegroundColorAttributeName,
                                   [NSCursor arrowCursor], NSCursorAttributeName, font,
                                   NSFontAttributeName, [NSNumber numberWithFloat:-1.0],
                                   NSBaselineOffsetAttributeName, nil];
  NSAttributedString* attributedMessage =
      [[[NSAttributedString alloc] initWithString:message attributes:attributes] autorelease];
  [[self textStorage] setAttributedString:attributedMessage];
}

- (void)addLinkRange:(NSRange)range withURL:(NSString*)url linkColor:(NSColor*)linkColor {
  if (url) {
    CHECK([url length] > 0u);
    CHECK([NSURL URLWithString:url]);
    isValidLink_ = YES;
  } else {
    url = @"";
    isValidLink_ = NO;
  }
  NSDictionary* attributes = [NSDictionary
      dictionaryWithObjectsAndKeys:linkColor, NSForegroundColorAttributeName,
                                   [NSNumber numberWithInt:NSUnderlineStyleSingle],
                                   NSUnderlineStyleAttributeName, [NSCursor pointingHandCursor],
                                   NSCursorAttributeName, url, NSLinkAttributeName, nil];
  [[self textStorage] addAttributes:attributes range:range];
}

@end
