#import "ui/base/cocoa/nsview_additions.h"

#include <vector>

#include "gtest/gtest.h"
#import "ui/base/cocoa/test/cocoa_ui_test.h"

// A view on a backing twice as dense as its units.
@interface VxRetinaTestView : NSView
@end

@implementation VxRetinaTestView
- (NSSize)convertSizeFromBacking:(NSSize)size {
  return NSMakeSize(size.width / 2, size.height / 2);
}
@end

// A window whose mouse stays where the test puts it.
@interface VxMouseTestWindow : NSWindow {
 @public
  NSPoint mouse_;
}
@end

@implementation VxMouseTestWindow
- (NSPoint)mouseLocationOutsideOfEventStream {
  return mouse_;
}
@end

// An ancestor that records what it is asked to draw.
@interface VxAncestorTestView : NSView {
 @public
  BOOL flipped_;
  std::vector<NSRect>* rects_;
  NSView* drawnTo_;
  NSAffineTransform* ctm_;
}
@end

@implementation VxAncestorTestView
- (BOOL)isFlipped {
  return flipped_;
}
- (void)drawRect:(NSRect)rect {
  rects_->push_back(rect);
  drawnTo_ = [self vx_viewBeingDrawnTo];
  [ctm_ release];
  ctm_ = [[[NSGraphicsContext currentContext] GSCurrentCTM] copy];
}
- (void)dealloc {
  [ctm_ release];
  [super dealloc];
}
@end

@interface VxFlippedTestView : NSView
@end

@implementation VxFlippedTestView
- (BOOL)isFlipped {
  return YES;
}
@end

namespace {

class NSViewAdditionsTest : public ui::CocoaUITest {
 protected:
  void SetUp() override {
    CocoaUITest::SetUp();
    if (IsSkipped())
      return;
    content_ = [window() contentView];
  }

  NSView* AddView(NSView* parent, NSRect frame, Class view_class = [NSView class]) {
    NSView* view = [[[view_class alloc] initWithFrame:frame] autorelease];
    [parent addSubview:view];
    return view;
  }

  NSView* content_ = nil;
};

TEST_F(NSViewAdditionsTest, LineWidthFollowsTheBackingScale) {
  NSView* plain = AddView(content_, NSMakeRect(0, 0, 10, 10));
  EXPECT_EQ(1.0, [plain vx_lineWidth]);
  EXPECT_FLOAT_EQ(0.5, [[plain vx_keyboardFocusIndicatorColor] alphaComponent]);
  NSView* retina = AddView(content_, NSMakeRect(0, 0, 10, 10), [VxRetinaTestView class]);
  EXPECT_EQ(0.5, [retina vx_lineWidth]);
  EXPECT_FLOAT_EQ(1.0, [[retina vx_keyboardFocusIndicatorColor] alphaComponent]);
}

TEST_F(NSViewAdditionsTest, MouseInViewButNotInASubview) {
  VxMouseTestWindow* window =
      [[[VxMouseTestWindow alloc] initWithContentRect:NSMakeRect(0, 0, 200, 200)
                                            styleMask:NSBorderlessWindowMask
                                              backing:NSBackingStoreBuffered
                                                defer:NO] autorelease];
  [window setReleasedWhenClosed:NO];
  NSView* view = AddView([window contentView], NSMakeRect(50, 50, 100, 100));
  AddView(view, NSMakeRect(0, 0, 20, 20));
  const struct {
    NSPoint mouse;  // In the window.
    BOOL in_view;
  } kCases[] = {
      {{100, 100}, YES},
      {{55, 55}, NO},  // Over the subview.
      {{10, 10}, NO},  // Outside.
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.mouse.x);
    window->mouse_ = c.mouse;
    EXPECT_EQ(c.in_view, [view vx_isMouseInView]);
  }
}

TEST_F(NSViewAdditionsTest, OrdersAndPlacesSubviews) {
  NSView* a = AddView(content_, NSZeroRect);
  NSView* b = AddView(content_, NSZeroRect);
  EXPECT_TRUE([a vx_isBelowView:b]);
  EXPECT_FALSE([a vx_isAboveView:b]);
  EXPECT_TRUE([b vx_isAboveView:a]);

  // Already above: nothing moves.
  NSArray* before = [[[content_ subviews] copy] autorelease];
  [content_ vx_ensureSubview:b isPositioned:NSWindowAbove relativeTo:a];
  EXPECT_TRUE([before isEqualToArray:[content_ subviews]]);

  [content_ vx_ensureSubview:b isPositioned:NSWindowBelow relativeTo:a];
  EXPECT_TRUE([b vx_isBelowView:a]);

  NSView* other_parent = AddView(content_, NSZeroRect);
  NSView* c = AddView(other_parent, NSZeroRect);
  [content_ vx_ensureSubview:c isPositioned:NSWindowAbove relativeTo:b];
  EXPECT_EQ(content_, [c superview]);
  EXPECT_TRUE([c vx_isAboveView:b]);
  EXPECT_TRUE([c vx_isBelowView:a]);

  NSView* stranger = AddView(other_parent, NSZeroRect);
  EXPECT_DEATH([a vx_isBelowView:stranger], "Check failed: NSNotFound != otherIndex");
  EXPECT_DEATH([content_ vx_ensureSubview:a isPositioned:NSWindowOut relativeTo:b],
               "Check failed: place == NSWindowAbove \\|\\| place == NSWindowBelow. ");
}

TEST_F(NSViewAdditionsTest, RecursesParentsFirst) {
  // Views without area have nothing to display.
  const NSRect frame = NSMakeRect(0, 0, 10, 10);
  NSView* root = AddView(content_, frame);
  NSView* first = AddView(root, frame);
  NSView* grandchild = AddView(first, frame);
  NSView* second = AddView(root, frame);
  std::vector<NSView*> visited;
  [root vx_recursivelyInvokeBlock:[&visited](NSView* view) { visited.push_back(view); }];
  EXPECT_EQ((std::vector<NSView*>{root, first, grandchild, second}), visited);

  for (NSView* view : visited)
    [view setNeedsDisplay:NO];
  [root vx_recursivelySetNeedsDisplay:YES];
  for (NSView* view : visited)
    EXPECT_TRUE([view needsDisplay]);
}

TEST_F(NSViewAdditionsTest, AncestorDrawsIntoAChild) {
  std::vector<NSRect> rects;
  VxAncestorTestView* ancestor =
      (VxAncestorTestView*)AddView(content_, NSMakeRect(0, 0, 100, 100), [VxAncestorTestView class]);
  ancestor->rects_ = &rects;
  const struct {
    BOOL child_flipped;
    NSRect child_frame;
    BOOL clip;
    NSRect drawn;  // In the ancestor.
  } kCases[] = {
      {NO, {{10, 20}, {30, 40}}, YES, {{10, 20}, {30, 40}}},
      {YES, {{10, 20}, {30, 40}}, YES, {{10, 20}, {30, 40}}},
      // Partly outside the ancestor.
      {NO, {{80, 90}, {30, 40}}, YES, {{80, 90}, {20, 10}}},
      {NO, {{80, 90}, {30, 40}}, NO, {{80, 90}, {30, 40}}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.child_frame.origin.x + c.child_flipped);
    NSView* child = AddView(ancestor, c.child_frame,
                            c.child_flipped ? [VxFlippedTestView class] : [NSView class]);
    rects.clear();
    EXPECT_EQ(ancestor, [ancestor vx_viewBeingDrawnTo]);
    [child lockFocus];
    NSAffineTransform* child_ctm =
        [[[[NSGraphicsContext currentContext] GSCurrentCTM] copy] autorelease];
    [child vx_drawUsingAncestor:ancestor inRect:[child bounds] clippedToAncestorBounds:c.clip];
    [child unlockFocus];
    ASSERT_EQ(1u, rects.size());
    EXPECT_TRUE(NSEqualRects(c.drawn, rects[0])) << NSStringFromRect(rects[0]).UTF8String;
    EXPECT_EQ(child, ancestor->drawnTo_);
    EXPECT_EQ(ancestor, [ancestor vx_viewBeingDrawnTo]);

    // The ancestor's points land where they lie under the child: its
    // corner at the child's origin goes to the child's top-left or
    // bottom-left corner.
    const NSPoint corner = c.child_flipped ? NSMakePoint(NSMinX(c.child_frame), NSMaxY(c.child_frame))
                                           : c.child_frame.origin;
    const NSPoint drawn = [ancestor->ctm_ transformPoint:corner];
    const NSPoint expected = [child_ctm transformPoint:NSZeroPoint];
    EXPECT_NEAR(expected.x, drawn.x, 1e-6);
    EXPECT_NEAR(expected.y, drawn.y, 1e-6);
    [child removeFromSuperview];
  }
}

}  // namespace
