#import "ui/base/cocoa/constrained_window/constrained_window_animation.h"

#include "gtest/gtest.h"
#include "platform/core_graphics/cg_window_server.h"
#import "ui/base/cocoa/test/cocoa_ui_test.h"

@interface ConstrainedWindowAnimationTestDelegate : NSObject {
 @public
  int ends_;
}
@end

@implementation ConstrainedWindowAnimationTestDelegate
- (void)animationDidEnd:(NSAnimation*)animation {
  ++ends_;
}
@end

namespace {

class ConstrainedWindowAnimationTest : public ui::CocoaUITest {
 protected:
  void SetUp() override {
    CocoaUITest::SetUp();
    if (IsSkipped())
      return;
    window_ = window();
    [window_ setFrame:NSMakeRect(100, 200, 300, 150) display:NO];
    const NSRect frame = [window_ frame];
    const CGFloat screen_height = [[[NSScreen screens] objectAtIndex:0] frame].size.height;
    top_left_ = NSMakePoint(frame.origin.x, screen_height - NSMaxY(frame));
    size_ = frame.size;
  }

  platform::WindowServerState State() const {
    return platform::GetWindowServerState(static_cast<CGSWindow>([window_ windowNumber]));
  }

  // Checks the mesh of the show state for |shown| (0 hidden, 1 shown).
  void ExpectShowMesh(float shown) const {
    const platform::WindowServerState state = State();
    EXPECT_FLOAT_EQ(shown, state.alpha);
    ASSERT_EQ(2, state.warp_width);
    ASSERT_EQ(2, state.warp_height);
    const float w = size_.width, h = size_.height;
    const float x = top_left_.x, y = top_left_.y;
    const float dx = w * 0.04f * (1 - shown), dy = 20 * (1 - shown);
    const CGPointWarp expected[4] = {
        {{0, 0}, {x + dx, y - dy}},
        {{w, 0}, {x + w - dx, y - dy}},
        {{0, h}, {x, y - dy + h}},
        {{w, h}, {x + w, y - dy + h}},
    };
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(i);
      EXPECT_FLOAT_EQ(expected[i].local.x, state.warp[i].local.x);
      EXPECT_FLOAT_EQ(expected[i].local.y, state.warp[i].local.y);
      EXPECT_NEAR(expected[i].global.x, state.warp[i].global.x, 1e-3);
      EXPECT_NEAR(expected[i].global.y, state.warp[i].global.y, 1e-3);
    }
  }

  NSWindow* window_ = nil;  // Weak: the fixture's window.
  NSPoint top_left_;
  NSSize size_;
};

TEST_F(ConstrainedWindowAnimationTest, ShowNarrowsLiftsAndFadesThenClears) {
  ConstrainedWindowAnimationShow* show =
      [[[ConstrainedWindowAnimationShow alloc] initWithWindow:window_] autorelease];
  EXPECT_FLOAT_EQ(0.18, [show duration]);
  EXPECT_EQ(NSAnimationBlocking, [show animationBlockingMode]);
  EXPECT_FLOAT_EQ(0, State().alpha);

  for (float shown : {0.0f, 0.5f, 1.0f}) {
    SCOPED_TRACE(shown);
    [show setWindowStateForValue:shown];
    ExpectShowMesh(shown);
  }

  // The end of the animation is its end state, not the value state.
  [show setCurrentProgress:1.0];
  EXPECT_FLOAT_EQ(1, State().alpha);
  EXPECT_EQ(0, State().warp_width);
  EXPECT_TRUE(State().warp.empty());
  EXPECT_TRUE(NSEqualRects(NSMakeRect(100, 200, 300, 150), [window_ frame]));
}

TEST_F(ConstrainedWindowAnimationTest, HideIsShowReversed) {
  ConstrainedWindowAnimationHide* hide =
      [[[ConstrainedWindowAnimationHide alloc] initWithWindow:window_] autorelease];
  [hide setWindowStateForValue:0.25];
  ExpectShowMesh(0.75);
  [hide setCurrentProgress:1.0];
  EXPECT_FLOAT_EQ(0, State().alpha);
  EXPECT_TRUE(State().warp.empty());
}

TEST_F(ConstrainedWindowAnimationTest, PulseScalesByKeyFrames) {
  ConstrainedWindowAnimationPulse* pulse =
      [[[ConstrainedWindowAnimationPulse alloc] initWithWindow:window_] autorelease];
  const struct {
    float value;
    float scale;
  } kCases[] = {
      {-0.1f, 1.0f}, {0.0f, 1.0f},  {0.2f, 1.01f}, {0.5f, 1.02f},
      {0.8f, 1.01f}, {1.0f, 1.0f},  {1.5f, 1.0f},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.value);
    [pulse setWindowStateForValue:c.value];
    const platform::WindowServerState state = State();
    ASSERT_TRUE(state.has_transform);
    // The window grows as the transform from the screen into it shrinks,
    // about the window's centre.
    const double k = 2 - c.scale;
    EXPECT_NEAR(k, state.transform.a, 1e-5);
    EXPECT_NEAR(k, state.transform.d, 1e-5);
    EXPECT_EQ(0, state.transform.b);
    EXPECT_EQ(0, state.transform.c);
    EXPECT_NEAR(k * (size_.width * (1 - k) / 2 - top_left_.x), state.transform.tx, 1e-3);
    EXPECT_NEAR(k * (size_.height * (1 - k) / 2 - top_left_.y), state.transform.ty, 1e-3);
  }
}

TEST_F(ConstrainedWindowAnimationTest, StartingRunsToTheEndAndStoppingTellsTheDelegate) {
  ConstrainedWindowAnimationTestDelegate* delegate =
      [[[ConstrainedWindowAnimationTestDelegate alloc] init] autorelease];
  ConstrainedWindowAnimationShow* show =
      [[[ConstrainedWindowAnimationShow alloc] initWithWindow:window_] autorelease];
  [show startAnimation];
  // Blocking: the end state is in place on return.
  EXPECT_FLOAT_EQ(1, State().alpha);
  EXPECT_TRUE(State().warp.empty());

  ConstrainedWindowAnimationHide* hide =
      [[[ConstrainedWindowAnimationHide alloc] initWithWindow:window_] autorelease];
  [hide setDelegate:delegate];
  [hide setWindowStateForValue:0.5];
  const int ends_before = delegate->ends_;
  [hide stopAnimation];
  EXPECT_EQ(ends_before + 1, delegate->ends_);
  EXPECT_FLOAT_EQ(0, State().alpha);
  EXPECT_TRUE(State().warp.empty());
}

TEST_F(ConstrainedWindowAnimationTest, BaseHasNoValueState) {
  ConstrainedWindowAnimationBase* base =
      [[[ConstrainedWindowAnimationBase alloc] initWithWindow:window_] autorelease];
  EXPECT_DEATH([base setWindowStateForValue:0.5], "Check failed: false. ");
}

}  // namespace
