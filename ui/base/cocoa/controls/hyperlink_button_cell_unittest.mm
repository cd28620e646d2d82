#import "ui/base/cocoa/controls/hyperlink_button_cell.h"

#import "ui/base/cocoa/controls/hyperlink_text_view.h"
#import "ui/base/cocoa/test/cocoa_ui_test.h"

// A superview that notes what it was asked to draw.
@interface DrawRecordingView : NSView {
 @public
  int draws_;
}
@end

@implementation DrawRecordingView
- (void)drawRect:(NSRect)dirtyRect {
  ++draws_;
}
@end

namespace ui {
namespace {

class HyperlinkButtonCellTest : public CocoaUITest {
 protected:
  void SetUp() override {
    CocoaUITest::SetUp();
    if (IsSkipped())
      return;
    button_ = [HyperlinkButtonCell buttonWithString:@"Learn more"];
    [[window() contentView] addSubview:button_];
    cell_ = [button_ cell];
  }

  bool Underlined() {
    return [[[cell_ linkAttributes] objectForKey:NSUnderlineStyleAttributeName] intValue] != 0;
  }

  NSButton* button_ = nil;
  HyperlinkButtonCell* cell_ = nil;
};

TEST_F(HyperlinkButtonCellTest, IsABorderlessLink) {
  ASSERT_TRUE([cell_ isKindOfClass:[HyperlinkButtonCell class]]);
  EXPECT_EQ(NSRegularSquareBezelStyle, [button_ bezelStyle]);
  EXPECT_EQ(NSLeftTextAlignment, [cell_ alignment]);
  EXPECT_FALSE([cell_ isBordered]);
  EXPECT_EQ(kHyperlinkUnderlineNever, [cell_ underlineBehavior]);
  NSDictionary* attributes = [cell_ linkAttributes];
  EXPECT_TRUE([[HyperlinkButtonCell defaultTextColor]
      isEqual:[attributes objectForKey:NSForegroundColorAttributeName]]);
  EXPECT_EQ([NSCursor pointingHandCursor], [attributes objectForKey:NSCursorAttributeName]);
  EXPECT_EQ([cell_ font], [attributes objectForKey:NSFontAttributeName]);

  NSButtonCell* plain = [[[NSButtonCell alloc] initTextCell:@"Learn more"] autorelease];
  [plain setBordered:NO];
  [plain setFont:[cell_ font]];
  EXPECT_EQ([plain cellSize].width + 2, [cell_ cellSize].width);

  [button_ lockFocus];
  const NSRect frame = NSMakeRect(1, 2, 80, 20);
  EXPECT_TRUE(NSEqualRects(frame, [cell_ drawTitle:[cell_ attributedTitle]
                                          withFrame:frame
                                             inView:button_]));
  [button_ unlockFocus];
}

TEST_F(HyperlinkButtonCellTest, UnderlinesByItsBehavior) {
  const struct {
    int behavior;
    BOOL enabled;
    bool outside, inside;
  } kCases[] = {
      {kHyperlinkUnderlineAlways, YES, true, true},
      {kHyperlinkUnderlineNever, YES, false, false},
      {kHyperlinkUnderlineOnHover, YES, false, true},
      {kHyperlinkUnderlineOnHover, NO, false, false},
  };
  for (const auto& c : kCases) {
    [cell_ setUnderlineBehavior:c.behavior];
    [cell_ setEnabled:c.enabled];
    EXPECT_EQ(c.outside, Underlined()) << c.behavior << " " << c.enabled;
    [cell_ mouseEntered:nil];
    EXPECT_EQ(c.inside, Underlined()) << c.behavior << " " << c.enabled;
    [cell_ mouseExited:nil];
    EXPECT_EQ(c.outside, Underlined()) << c.behavior << " " << c.enabled;
  }
}

TEST_F(HyperlinkButtonCellTest, ShowsTheHandOnlyWhileEnabled) {
  [[NSCursor arrowCursor] set];
  [cell_ mouseEntered:nil];
  EXPECT_EQ([NSCursor pointingHandCursor], [NSCursor currentCursor]);
  [cell_ mouseExited:nil];
  EXPECT_EQ([NSCursor arrowCursor], [NSCursor currentCursor]);

  [cell_ setEnabled:NO];
  EXPECT_TRUE([[NSColor disabledControlTextColor] isEqual:[cell_ textColor]]);
  [cell_ mouseEntered:nil];
  EXPECT_EQ([NSCursor arrowCursor], [NSCursor currentCursor]);
  [cell_ mouseExited:nil];
}

TEST_F(HyperlinkButtonCellTest, ControlSizeRestoresTheDefaults) {
  [cell_ setTextColor:[NSColor redColor]];
  [cell_ setUnderlineBehavior:kHyperlinkUnderlineOnHover];
  HyperlinkButtonCell* copy = [[cell_ copy] autorelease];
  EXPECT_TRUE([[NSColor redColor] isEqual:[copy textColor]]);

  [cell_ setControlSize:NSSmallControlSize];
  EXPECT_EQ(kHyperlinkUnderlineNever, [cell_ underlineBehavior]);
  EXPECT_TRUE([[HyperlinkButtonCell defaultTextColor] isEqual:[cell_ textColor]]);
  EXPECT_EQ([NSFont systemFontSizeForControlSize:NSSmallControlSize], [[cell_ font] pointSize]);
  // The copy keeps a colour of its own.
  EXPECT_TRUE([[NSColor redColor] isEqual:[copy textColor]]);
}

class HyperlinkTextViewTest : public CocoaUITest {
 protected:
  void SetUp() override {
    CocoaUITest::SetUp();
    if (IsSkipped())
      return;
    superview_ = [[[DrawRecordingView alloc] initWithFrame:NSMakeRect(0, 0, 300, 100)] autorelease];
    [[window() contentView] addSubview:superview_];
    view_ = [[[HyperlinkTextView alloc] initWithFrame:NSMakeRect(10, 10, 200, 50)] autorelease];
    [superview_ addSubview:view_];
    [view_ setMessage:@"Read the terms or skip"
             withFont:[NSFont systemFontOfSize:12]
         messageColor:[NSColor blackColor]];
  }

  DrawRecordingView* superview_ = nil;
  HyperlinkTextView* view_ = nil;
};

TEST_F(HyperlinkTextViewTest, ShowsAMessageThatCannotBeSelected) {
  EXPECT_FALSE([view_ isEditable]);
  EXPECT_FALSE([view_ drawsBackground]);
  EXPECT_FALSE([view_ shouldDrawInsertionPoint]);
  EXPECT_TRUE([@"Read the terms or skip" isEqualToString:[[view_ textStorage] string]]);
  NSDictionary* attributes = [[view_ textStorage] attributesAtIndex:0 effectiveRange:NULL];
  EXPECT_EQ([NSCursor arrowCursor], [attributes objectForKey:NSCursorAttributeName]);
  EXPECT_EQ(-1.0, [[attributes objectForKey:NSBaselineOffsetAttributeName] floatValue]);

  NSRange range = [view_ selectionRangeForProposedRange:NSMakeRange(3, 7)
                                            granularity:NSSelectByWord];
  EXPECT_EQ(3u, range.location);
  EXPECT_EQ(0u, range.length);

  EXPECT_TRUE([view_ acceptsFirstResponder]);
  [view_ setRefusesFirstResponder:YES];
  EXPECT_FALSE([view_ acceptsFirstResponder]);
}

TEST_F(HyperlinkTextViewTest, LinksWithoutAURLOfferNoMenuOrDrag) {
  [view_ addLinkRange:NSMakeRange(9, 5) withURL:@"https://example.com/terms" linkColor:[NSColor blueColor]];
  NSDictionary* attributes = [[view_ textStorage] attributesAtIndex:9 effectiveRange:NULL];
  EXPECT_TRUE([@"https://example.com/terms" isEqual:[attributes objectForKey:NSLinkAttributeName]]);
  EXPECT_EQ(NSUnderlineStyleSingle, [[attributes objectForKey:NSUnderlineStyleAttributeName] intValue]);
  EXPECT_EQ([NSCursor pointingHandCursor], [attributes objectForKey:NSCursorAttributeName]);

  [view_ addLinkRange:NSMakeRange(18, 4) withURL:nil linkColor:[NSColor blueColor]];
  attributes = [[view_ textStorage] attributesAtIndex:18 effectiveRange:NULL];
  EXPECT_TRUE([@"" isEqual:[attributes objectForKey:NSLinkAttributeName]]);
  EXPECT_EQ(nil, [view_ menuForEvent:nil]);
  EXPECT_FALSE([view_ dragSelectionWithEvent:nil offset:NSZeroSize slideBack:NO]);
}

TEST_F(HyperlinkTextViewTest, CanDrawItsSuperviewAsBackground) {
  [view_ lockFocus];
  [view_ drawViewBackgroundInRect:[view_ bounds]];
  EXPECT_EQ(0, superview_->draws_);
  [view_ setDrawsBackgroundUsingSuperview:YES];
  [view_ drawViewBackgroundInRect:[view_ bounds]];
  [view_ unlockFocus];
  EXPECT_EQ(1, superview_->draws_);
}

using HyperlinkTextViewDeathTest = HyperlinkTextViewTest;

TEST_F(HyperlinkTextViewDeathTest, RefusesAnEmptyURL) {
  EXPECT_DEATH([view_ addLinkRange:NSMakeRange(0, 4) withURL:@"" linkColor:[NSColor blueColor]],
               "Check failed: \\[url length\\] > 0u");
}

}  // namespace
}  // namespace ui
