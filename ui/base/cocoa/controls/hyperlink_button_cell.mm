#import "ui/base/cocoa/controls/hyperlink_button_cell.h"

#import "platform/app_kit/app_kit_additions.h"

@implementation HyperlinkButtonCell

+ (NSColor*)defaultTextColor {
  return [NSColor colorWithCalibratedRed:0.2 green:0.403921568627451 blue:0.8392156862745098 alpha:1.0];
}

+ (NSButton*)buttonWithString:(NSString*)string {
  NSButton* button = [[[NSButton alloc] initWithFrame:NSZeroRect] autorelease];
  HyperlinkButtonCell* cell = [[[HyperlinkButtonCell alloc] initTextCell:string] autorelease];
  [cell setAlignment:NSLeftTextAlignment];
  [button setCell:cell];
  [button setBezelStyle:NSRegularSquareBezelStyle];
  return button;
}

- (id)init {
  if ((self = [super init]))
    [self customizeButtonCell];
  return self;
}

- (id)initWithCoder:(NSCoder*)decoder {
  if ((self = [super initWithCoder:decoder]))
    [self customizeButtonCell];
  return self;
}

- (id)initTextCell:(NSString*)title {
  if ((self = [super initTextCell:title]))
    [self customizeButtonCell];
  return self;
}

- (void)dealloc {
  [textColor_ release];
  [super dealloc];
}

- (void)customizeButtonCell {
  [self setBordered:NO];
  [self setTextColor:[HyperlinkButtonCell defaultTextColor]];
  underlineBehavior_ = kHyperlinkUnderlineNever;
  CGFloat fontSize = [NSFont systemFontSizeForControlSize:[self controlSize]];
  [self setFont:[NSFont controlContentFontOfSize:fontSize]];
  // No highlight while pressed: a link does not change as it is clicked.
  [self setHighlightsBy:NSNoCellMask];
  // Makes AppKit send the cell -mouseEntered: and -mouseExited:.
  [self setShowsBorderOnlyWhileMouseInside:YES];
}

- (void)setControlSize:(NSControlSize)size {
  [super setControlSize:size];
  [self customizeButtonCell];  // The font follows the size.
}

- (id)copyWithZone:(NSZone*)zone {
  HyperlinkButtonCell* copy = [super copyWithZone:zone];
  // The superclass copied the pointer, not the colour.
  copy->textColor_ = [textColor_ copy];
  return copy;
}

- (NSColor*)textColor {
  return [self isEnabled] ? textColor_ : [NSColor disabledControlTextColor];
}

- (void)setTextColor:(NSColor*)textColor {
  [textColor retain];
  [textColor_ release];
  textColor_ = textColor;
}

- (int)underlineBehavior {
  return underlineBehavior_;
}

- (void)setUnderlineBehavior:(int)underlineBehavior {
  underlineBehavior_ = underlineBehavior;
}

- (NSDictionary*)linkAttributes {
  const BOOL underlined =
      underlineBehavior_ == kHyperlinkUnderlineAlways ||
      (underlineBehavior_ == kHyperlinkUnderlineOnHover && mouseIsInside_ && [self isEnabled]);
  NSMutableParagraphStyle* paragraphStyle =
      [[[NSParagraphStyle defaultParagraphStyle] mutableCopy] autorelease];
  [paragraphStyle setAlignment:[self alignment]];
  [paragraphStyle setLineBreakMode:[self lineBreakMode]];
  return [NSDictionary
      dictionaryWithObjectsAndKeys:[self textColor], NSForegroundColorAttributeName,
                                   [NSNumber numberWithInt:underlined ? NSUnderlineStyleSingle
                                                                      : NSUnderlineStyleNone],
                                   NSUnderlineStyleAttributeName, [self font],
                                   NSFontAttributeName, [NSCursor pointingHandCursor],
                                   NSCursorAttributeName, paragraphStyle,
                                   NSParagraphStyleAttributeName, nil];
}

- (NSRect)drawTitle:(NSAttributedString*)title withFrame:(NSRect)frame inView:(NSView*)controlView {
  const NSStringDrawingOptions options = static_cast<NSStringDrawingOptions>(
      NSStringDrawingUsesLineFragmentOrigin | NSStringDrawingTruncatesLastVisibleLine);
  [[title string] drawWithRect:frame options:options attributes:[self linkAttributes]];
  return frame;
}

- (void)mouseEntered:(NSEvent*)event {
  mouseIsInside_ = YES;
  if ([self isEnabled])
    [[NSCursor pointingHandCursor] push];
  else
    [[NSCursor currentCursor] push];
  if (underlineBehavior_ == kHyperlinkUnderlineOnHover)
    [[self controlView] setNeedsDisplay:YES];
}

- (void)mouseExited:(NSEvent*)event {
  mouseIsInside_ = NO;
  [NSCursor pop];
  if (underlineBehavior_ == kHyperlinkUnderlineOnHover)
    [[self controlView] setNeedsDisplay:YES];
}

- (NSSize)cellSize {
  NSSize size = [super cellSize];
  size.width += 2;  // Room for the underline's ends.
  return size;
}

@end
