#import "ui/base/cocoa/tool_tip_base_view.h"

#include <string>

#import "ui/base/cocoa/test/cocoa_ui_test.h"

// Stands in for AppKit's tool-tip machinery: logs the events it gets.
@interface ToolTipOwner : NSObject {
 @public
  std::string* log_;
}
@end

@implementation ToolTipOwner
- (void)mouseEntered:(NSEvent*)theEvent {
  log_->append("entered ");
}
- (void)mouseExited:(NSEvent*)theEvent {
  log_->append("exited ");
}
@end

// A view whose tool-tip rectangles register |toolTipOwner_| the way
// AppKit's tool-tip machinery registers itself.
@interface FakeToolTipMachineryView : ToolTipBaseView {
 @public
  ToolTipOwner* toolTipOwner_;
  NSRect lastToolTipRect_;
}
@end

@implementation FakeToolTipMachineryView
- (NSToolTipTag)addToolTipRect:(NSRect)rect owner:(id)owner userData:(void*)data {
  lastToolTipRect_ = rect;
  [self addTrackingRect:rect owner:toolTipOwner_ userData:NULL assumeInside:NO];
  return 5;
}
- (void)removeAllToolTips {
  [self removeTrackingRect:0xBADFACE];
}
@end

namespace ui {
namespace {

const NSTrackingRectTag kTag = 0xBADFACE;

class ToolTipBaseViewTest : public CocoaUITest {
 protected:
  void SetUp() override {
    CocoaUITest::SetUp();
    if (IsSkipped())
      return;
    view_ = [[[FakeToolTipMachineryView alloc] initWithFrame:NSMakeRect(0, 0, 50, 50)]
        autorelease];
    [[window() contentView] addSubview:view_];
    owner_ = [[[ToolTipOwner alloc] init] autorelease];
    owner_->log_ = &log_;
    view_->toolTipOwner_ = owner_;
  }

  FakeToolTipMachineryView* view_ = nil;
  ToolTipOwner* owner_ = nil;
  std::string log_;
};

TEST_F(ToolTipBaseViewTest, ShowsTheToolTipAtOnceThroughTheRegisteredOwner) {
  const struct {
    NSString* toolTip;
    const char* events;
  } kSteps[] = {
      {@"", ""},
      {nil, ""},
      {@"A", "entered "},
      {@"A", ""},
      {@"B", "exited entered "},
      {@"", "exited "},
      {nil, ""},
  };
  for (const auto& step : kSteps) {
    log_.clear();
    [view_ setToolTipAtMousePoint:step.toolTip];
    EXPECT_EQ(step.events, log_) << [step.toolTip UTF8String];
  }
  EXPECT_TRUE(NSEqualRects(NSMakeRect(-100000, -100000, 200000, 200000), view_->lastToolTipRect_));
}

TEST_F(ToolTipBaseViewTest, ForgetsTheOwnerWhenItsRectangleGoes) {
  [view_ setToolTipAtMousePoint:@"tip"];
  // Tag 0 is nothing; the reported tag forgets the owner.
  [view_ removeTrackingRect:0];
  [view_ removeTrackingRect:kTag];
  log_.clear();
  [view_ setToolTipAtMousePoint:nil];
  EXPECT_EQ("", log_);
  // A new owner may register now.
  EXPECT_EQ(kTag, [view_ addTrackingRect:NSZeroRect owner:owner_ userData:NULL assumeInside:NO]);
}

TEST_F(ToolTipBaseViewTest, WorksWithThisAppKitsToolTips) {
  ToolTipBaseView* view =
      [[[ToolTipBaseView alloc] initWithFrame:NSMakeRect(0, 0, 50, 50)] autorelease];
  [[window() contentView] addSubview:view];
  [view setToolTipAtMousePoint:@"A"];
  [view setToolTipAtMousePoint:@"B"];
  EXPECT_TRUE([@"B" isEqualToString:[view view:view
                                      stringForToolTip:0
                                                 point:NSZeroPoint
                                              userData:NULL]]);
  [view setToolTipAtMousePoint:nil];
}

}  // namespace
}  // namespace ui
