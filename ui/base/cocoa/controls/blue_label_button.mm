#import "ui/base/cocoa/controls/blue_label_button.h"

#import "base/mac/foundation_util_ns.h"
#import "skia/ext/skia_utils_ns.h"
#import "ui/base/cocoa/scoped_cg_context_smooth_fonts.h"
#include "ui/base/resource/resource_bundle_font_name.h"
#import "ui/gfx/native_font_name_ns.h"
#include "ui/gfx/scoped_ns_graphics_context_save_gstate_mac.h"

namespace {

// Room around the title.
const CGFloat kHorizontalPadding = 30;
const CGFloat kVerticalPadding = 15;

const int kTitleFontSizeDelta = -1;
// gfx::Font::NORMAL and gfx::Font::Weight::NORMAL.
const int kTitleFontStyle = 0;
const int kTitleFontWeight = 400;

const CGFloat kCornerRadius = 2;

const SkColor kTitleShadowColor = 0xFF538CEA;
const SkColor kBezelShadowColor = 0xFFE9E9E9;

const SkColor kPressedCenterColor = 0xFF4279D8;
const SkColor kPressedInnerRingColor = 0xFF3F73CD;
const SkColor kPressedOuterRingColor = 0xFF2352A2;
const SkColor kHoverCenterColor = 0xFF558FF3;
const SkColor kDefaultCenterColor = 0xFF5A97FF;
const SkColor kFocusedInnerRingColor = 0xFFADCCFF;
const SkColor kInnerRingColor = 0xFF649EFF;
const SkColor kOuterRingColor = 0xFF2B67CE;

void FillRoundedRect(NSRect rect, SkColor color) {
  [skia::SkColorToSRGBNSColor(color) set];
  [[NSBezierPath bezierPathWithRoundedRect:rect xRadius:kCornerRadius yRadius:kCornerRadius]
      fill];
}

}  // namespace

@implementation BlueLabelButton

+ (Class)cellClass {
  return [BlueLabelButtonCell class];
}

- (id)initWithFrame:(NSRect)frameRect {
  if ((self = [super initWithFrame:frameRect]))
    [self setBezelStyle:NSSmallSquareBezelStyle];
  return self;
}

@end

@implementation BlueLabelButtonCell

+ (NSAttributedString*)generateAttributedString:(NSString*)title {
  NSMutableParagraphStyle* paragraphStyle =
      [[[NSParagraphStyle defaultParagraphStyle] mutableCopy] autorelease];
  [paragraphStyle setAlignment:NSCenterTextAlignment];

  NSFont* font = gfx::NSFontFromNativeFontName(
      ui::GetResourceBundleFontName(kTitleFontSizeDelta, kTitleFontStyle, kTitleFontWeight));
  // A family this AppKit lacks: its own font of that size.
  if (!font)
    font = [NSFont systemFontOfSize:[NSFont systemFontSize] + kTitleFontSizeDelta];

  NSShadow* shadow = [[[NSShadow alloc] init] autorelease];
  [shadow setShadowOffset:NSMakeSize(0, -1)];
  [shadow setShadowBlurRadius:0];
  [shadow setShadowColor:skia::SkColorToSRGBNSColor(kTitleShadowColor)];

  NSDictionary* attributes =
      [NSDictionary dictionaryWithObjectsAndKeys:paragraphStyle, NSParagraphStyleAttributeName,
                                                 font, NSFontAttributeName,
                                                 [NSColor whiteColor],
                                                 NSForegroundColorAttributeName, shadow,
                                                 NSShadowAttributeName, nil];
  return [[[NSAttributedString alloc] initWithString:title attributes:attributes] autorelease];
}

- (NSSize)cellSize {
  NSSize size = [[BlueLabelButtonCell generateAttributedString:[self title]] size];
  size.width += kHorizontalPadding;
  size.height += kVerticalPadding;
  return size;
}

- (NSRect)drawTitle:(NSAttributedString*)title withFrame:(NSRect)frame inView:(NSView*)controlView {
  NSAttributedString* attributedTitle = [BlueLabelButtonCell generateAttributedString:[self title]];
  NSRect titleRect = frame;
  titleRect.origin.y -= 1;
  ui::ScopedCGContextSmoothFonts smoothFonts;
  [attributedTitle drawInRect:titleRect];
  return titleRect;
}

- (void)drawBezelWithFrame:(NSRect)frame inView:(NSView*)controlView {
  HoverButton* button = base::mac::ObjCCastStrict<HoverButton>(controlView);
  const int hoverState = [button hoverState];

  SkColor centerColor = kDefaultCenterColor;
  SkColor innerColor = [self showsFirstResponder] ? kFocusedInnerRingColor : kInnerRingColor;
  SkColor outerColor = kOuterRingColor;
  if (hoverState == kHoverStateMouseDown && [self isHighlighted]) {
    centerColor = kPressedCenterColor;
    innerColor = kPressedInnerRingColor;
    outerColor = kPressedOuterRingColor;
  } else if (hoverState == kHoverStateMouseOver) {
    centerColor = kHoverCenterColor;
  }

  NSRect bezelRect = frame;
  bezelRect.size.height -= 1;
  {
    gfx::ScopedNSGraphicsContextSaveGState saveGState;
    NSShadow* shadow = [[[NSShadow alloc] init] autorelease];
    [shadow setShadowOffset:NSMakeSize(0, -1)];
    [shadow setShadowBlurRadius:1.0];
    [shadow setShadowColor:skia::SkColorToSRGBNSColor(kBezelShadowColor)];
    [shadow set];
    FillRoundedRect(bezelRect, outerColor);
  }
  FillRoundedRect(NSInsetRect(bezelRect, 1, 1), innerColor);
  FillRoundedRect(NSInsetRect(bezelRect, 2, 2), centerColor);
}

@end
