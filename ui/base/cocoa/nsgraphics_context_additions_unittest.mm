#import "ui/base/cocoa/nsgraphics_context_additions.h"

#include "gtest/gtest.h"
#include "ui/base/cocoa/scoped_cg_context_smooth_fonts.h"
#import "ui/base/cocoa/test/cocoa_ui_test.h"

// A view that draws into a layer of its own.
@interface VxLayerTestView : NSView {
 @public
  BOOL flipped_;
}
@end

@implementation VxLayerTestView
- (id)layer {
  return self;
}
- (BOOL)isFlipped {
  return flipped_;
}
@end

namespace {

class GraphicsContextAdditionsTest : public ui::CocoaUITest {
 protected:
  void SetUp() override {
    CocoaUITest::SetUp();
    if (IsSkipped())
      return;
    window_ = window();
    [window_ setFrame:NSMakeRect(0, 0, 200, 200) display:NO];
    view_ = [[[NSView alloc] initWithFrame:NSMakeRect(10, 10, 100, 100)] autorelease];
    [[window_ contentView] addSubview:view_];
    [view_ lockFocus];
  }
  void TearDown() override {
    if (view_)
      [view_ unlockFocus];
    CocoaUITest::TearDown();
  }

  NSWindow* window_ = nil;  // Weak: the fixture's window.
  NSView* view_ = nil;
};

TEST_F(GraphicsContextAdditionsTest, PatternPhaseIsTakenFromTheNearestLayer) {
  NSGraphicsContext* context = [NSGraphicsContext currentContext];
  [context vx_setPatternPhase:NSMakePoint(3, 4) forView:view_];
  EXPECT_TRUE(NSEqualPoints(NSMakePoint(3, 4), [context patternPhase]));

  for (BOOL flipped : {NO, YES}) {
    SCOPED_TRACE(flipped);
    VxLayerTestView* layered =
        [[[VxLayerTestView alloc] initWithFrame:NSMakeRect(20, 30, 40, 50)] autorelease];
    layered->flipped_ = flipped;
    [view_ addSubview:layered];
    NSView* inner = [[[NSView alloc] initWithFrame:NSMakeRect(1, 2, 3, 4)] autorelease];
    [layered addSubview:inner];
    // The layer's bottom-left corner in the window, flipped or not.
    const NSPoint origin = NSMakePoint(10 + 20, 10 + 30);
    [context vx_setPatternPhase:NSMakePoint(100, 100) forView:inner];
    EXPECT_TRUE(NSEqualPoints(NSMakePoint(100 - origin.x, 100 - origin.y), [context patternPhase]))
        << NSStringFromPoint([context patternPhase]).UTF8String;
    [layered removeFromSuperview];
  }
}

TEST_F(GraphicsContextAdditionsTest, PatternPhaseOfTheFrameViewIsMovedToTheContent) {
  NSView* content = [window_ contentView];
  NSView* frame_view = [content superview];
  ASSERT_TRUE(frame_view);
  [content setFrame:NSMakeRect(5, 6, 180, 170)];
  NSView* in_frame = [[[NSView alloc] initWithFrame:NSMakeRect(0, 0, 5, 5)] autorelease];
  [frame_view addSubview:in_frame];
  NSGraphicsContext* context = [NSGraphicsContext currentContext];
  [context vx_setPatternPhase:NSMakePoint(1, 2) forView:in_frame];
  const NSRect frame = [frame_view frame];
  EXPECT_TRUE(NSEqualPoints(NSMakePoint(1 + NSMinX(frame) - 5, 2 + NSMaxY(frame) - (6 + 170)),
                            [context patternPhase]))
      << NSStringFromPoint([context patternPhase]).UTF8String;

  NSView* elsewhere = [[[NSView alloc] initWithFrame:NSZeroRect] autorelease];
  EXPECT_DEATH([context vx_setPatternPhase:NSZeroPoint forView:elsewhere],
               "Check failed: \\[view isDescendantOf:frameView\\]. ");
}

TEST_F(GraphicsContextAdditionsTest, SmoothFontsForTheScope) {
  NSGraphicsContext* context = [NSGraphicsContext currentContext];
  [context setShouldAntialias:NO];
  {
    ui::ScopedCGContextSmoothFonts smooth;
    EXPECT_TRUE([context shouldAntialias]);
  }
  EXPECT_FALSE([context shouldAntialias]);
}

}  // namespace
