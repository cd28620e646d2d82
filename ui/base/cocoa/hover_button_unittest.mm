#import "ui/base/cocoa/hover_button.h"

#include <cmath>
#include <string>
#include <vector>

#import "platform/app_kit/app_kit_additions.h"
#import "ui/base/cocoa/controls/blue_label_button.h"
#import "ui/base/cocoa/hover_image_button.h"
#import "ui/base/cocoa/hover_image_menu_button.h"
#import "ui/base/cocoa/hover_image_menu_button_cell.h"
#import "ui/base/cocoa/test/cocoa_ui_test.h"
#include "ui/base/cocoa/test/scoped_fonts_for_testing.h"

// Logs what the button asks of its display.
@interface DisplayLoggingHoverButton : HoverImageButton {
 @public
  std::vector<bool>* needsDisplay_;
}
@end

@implementation DisplayLoggingHoverButton
- (void)setNeedsDisplay:(BOOL)needsDisplay {
  if (needsDisplay_)
    needsDisplay_->push_back(needsDisplay);
  [super setNeedsDisplay:needsDisplay];
}
@end

// A pop-up button cell's view that logs redisplays.
@interface DisplayLoggingView : NSView {
 @public
  int displayRequests_;
}
@end

@implementation DisplayLoggingView
- (void)setNeedsDisplay:(BOOL)needsDisplay {
  ++displayRequests_;
}
@end

namespace ui {
namespace {

NSImage* ImageOfSize(CGFloat size) {
  return [[[NSImage alloc] initWithSize:NSMakeSize(size, size)] autorelease];
}

class HoverButtonTest : public CocoaUITest {
 protected:
  void SetUp() override {
    CocoaUITest::SetUp();
    if (IsSkipped())
      return;
    button_ = [[[DisplayLoggingHoverButton alloc] initWithFrame:NSMakeRect(0, 0, 20, 20)]
        autorelease];
    [[window() contentView] addSubview:button_];
    button_->needsDisplay_ = &needsDisplay_;
  }

  // Enabling tracking leaves a deferred checkImageState that keeps its
  // button alive past the test: drop those so that no later test's run loop
  // reaches a button (or this fixture's log) of this one.
  void TearDown() override {
    if (button_) {
      button_->needsDisplay_ = nullptr;
      [NSObject cancelPreviousPerformRequestsWithTarget:button_];
    }
    for (HoverButton* button : buttons_)
      [NSObject cancelPreviousPerformRequestsWithTarget:button];
    CocoaUITest::TearDown();
  }

  // |button|, made by the test, left quiet at the end of it.
  template <typename T>
  T* Track(T* button) {
    buttons_.push_back(button);
    return button;
  }

  DisplayLoggingHoverButton* button_ = nil;
  std::vector<bool> needsDisplay_;
  std::vector<HoverButton*> buttons_;
};

TEST_F(HoverButtonTest, FollowsTheMouseWhileTracking) {
  EXPECT_EQ(1u, [[button_ trackingAreas] count]);
  [button_ mouseEntered:nil];
  EXPECT_EQ(kHoverStateMouseOver, [button_ hoverState]);
  [button_ mouseExited:nil];
  EXPECT_EQ(kHoverStateNone, [button_ hoverState]);

  // Redisplays only for a change.
  needsDisplay_.clear();
  [button_ setHoverState:kHoverStateMouseDown];
  [button_ setHoverState:kHoverStateMouseDown];
  EXPECT_EQ((std::vector<bool>{true, false}), needsDisplay_);

  // The state follows the mouse when asked.
  SetMouseLocation(NSMakePoint(5, 5));
  [button_ checkImageState];
  EXPECT_EQ(kHoverStateMouseOver, [button_ hoverState]);
  SetMouseLocation(NSMakePoint(25, 5));
  [button_ mouseMoved:nil];
  EXPECT_EQ(kHoverStateNone, [button_ hoverState]);
  SetMouseLocation(NSMakePoint(5, 5));
  [button_ updateTrackingAreas];
  EXPECT_EQ(kHoverStateMouseOver, [button_ hoverState]);

  // Stopping returns to no hover, and later events change nothing.
  [button_ setTrackingEnabled:NO];
  EXPECT_EQ(kHoverStateNone, [button_ hoverState]);
  EXPECT_EQ(0u, [[button_ trackingAreas] count]);
  [button_ mouseEntered:nil];
  EXPECT_EQ(kHoverStateNone, [button_ hoverState]);
  [button_ checkImageState];
  EXPECT_EQ(kHoverStateNone, [button_ hoverState]);
}

TEST_F(HoverButtonTest, DrawsTheImageOfItsState) {
  NSImage* defaultImage = ImageOfSize(10);
  NSImage* hoverImage = ImageOfSize(11);
  NSImage* pressedImage = ImageOfSize(12);
  [button_ setDefaultImage:defaultImage];

  const struct {
    bool withHover, withPressed;
    int state;
    NSImage* drawn;
  } kCases[] = {
      {false, false, kHoverStateMouseOver, defaultImage},
      {false, false, kHoverStateMouseDown, defaultImage},
      {true, true, kHoverStateNone, defaultImage},
      {true, true, kHoverStateMouseOver, hoverImage},
      {true, true, kHoverStateMouseDown, pressedImage},
  };
  for (const auto& c : kCases) {
    [button_ setHoverImage:c.withHover ? hoverImage : nil];
    [button_ setPressedImage:c.withPressed ? pressedImage : nil];
    [button_ setHoverState:c.state];
    [button_ lockFocus];
    [button_ drawRect:[button_ bounds]];
    [button_ unlockFocus];
    EXPECT_EQ(c.drawn, [button_ image]) << c.state;
  }

  EXPECT_FALSE([button_ shouldDelayWindowOrderingForEvent:nil]);
  [button_ setDisableActivationOnClick:YES];
  EXPECT_TRUE([button_ shouldDelayWindowOrderingForEvent:nil]);
}

TEST_F(HoverButtonTest, BlueLabelButtonsDrawTheirTitleInWhite) {
  ScopedFontsForTesting fonts;
  BlueLabelButton* button =
      Track([[[BlueLabelButton alloc] initWithFrame:NSMakeRect(0, 0, 80, 30)] autorelease]);
  [[window() contentView] addSubview:button];
  EXPECT_TRUE([[button cell] isKindOfClass:[BlueLabelButtonCell class]]);
  EXPECT_EQ(NSSmallSquareBezelStyle, [button bezelStyle]);
  [button setTitle:@"Sign in"];

  NSAttributedString* title = [BlueLabelButtonCell generateAttributedString:@"Sign in"];
  NSDictionary* attributes = [title attributesAtIndex:0 effectiveRange:NULL];
  NSColor* color = [[attributes objectForKey:NSForegroundColorAttributeName]
      colorUsingColorSpaceName:NSCalibratedRGBColorSpace];
  EXPECT_EQ(1.0, [color redComponent] * [color greenComponent] * [color blueComponent]);
  EXPECT_EQ(NSCenterTextAlignment,
            [[attributes objectForKey:NSParagraphStyleAttributeName] alignment]);
  EXPECT_TRUE([attributes objectForKey:NSFontAttributeName]);
  NSShadow* shadow = [attributes objectForKey:NSShadowAttributeName];
  EXPECT_TRUE(NSEqualSizes(NSMakeSize(0, -1), [shadow shadowOffset]));

  NSSize size = [[button cell] cellSize];
  EXPECT_EQ([title size].width + 30, size.width);
  EXPECT_EQ([title size].height + 15, size.height);

  // Draws in every state, and with no control view at all.
  [button lockFocus];
  for (int state : {kHoverStateNone, kHoverStateMouseOver, kHoverStateMouseDown}) {
    [button setHoverState:state];
    [button drawRect:[button bounds]];
  }
  [[button cell] drawBezelWithFrame:[button bounds] inView:nil];
  NSRect titleRect = [[button cell] drawTitle:title withFrame:NSMakeRect(0, 5, 80, 20) inView:button];
  [button unlockFocus];
  EXPECT_TRUE(NSEqualRects(NSMakeRect(0, 4, 80, 20), titleRect));
}

// The colour at |x| of the middle row of |cell|'s 40x20 bezel drawn for
// |view| (may be nil), as 0xRRGGBB: x 1 is the inner ring, 20 the centre.
unsigned BezelColorAt(NSButtonCell* cell, NSView* view, int x) {
  NSImage* image = [[[NSImage alloc] initWithSize:NSMakeSize(40, 20)] autorelease];
  [image lockFocus];
  [cell drawBezelWithFrame:NSMakeRect(0, 0, 40, 20) inView:view];
  NSBitmapImageRep* bitmap =
      [[[NSBitmapImageRep alloc] initWithFocusedViewRect:NSMakeRect(0, 0, 40, 20)] autorelease];
  [image unlockFocus];
  NSColor* color =
      [[bitmap colorAtX:x y:10] colorUsingColorSpaceName:NSDeviceRGBColorSpace];
  return (static_cast<unsigned>(std::lround([color redComponent] * 255)) << 16) |
         (static_cast<unsigned>(std::lround([color greenComponent] * 255)) << 8) |
         static_cast<unsigned>(std::lround([color blueComponent] * 255));
}

TEST_F(HoverButtonTest, BlueLabelBezelsShowTheHoverState) {
  BlueLabelButton* button =
      Track([[[BlueLabelButton alloc] initWithFrame:NSMakeRect(0, 0, 40, 20)] autorelease]);
  NSButtonCell* cell = [button cell];
  const struct {
    int state;
    BOOL highlighted;
    unsigned center, inner;
  } kCases[] = {
      {kHoverStateNone, NO, 0x5A97FF, 0x649EFF},
      {kHoverStateMouseOver, NO, 0x558FF3, 0x649EFF},
      {kHoverStateMouseDown, YES, 0x4279D8, 0x3F73CD},
      // Pressed, but dragged off the button.
      {kHoverStateMouseDown, NO, 0x5A97FF, 0x649EFF},
  };
  for (const auto& c : kCases) {
    [button setHoverState:c.state];
    [cell setHighlighted:c.highlighted];
    EXPECT_EQ(c.center, BezelColorAt(cell, button, 20)) << c.state << " " << c.highlighted;
    EXPECT_EQ(c.inner, BezelColorAt(cell, button, 1)) << c.state << " " << c.highlighted;
  }
  // No button: nothing hovers.
  [cell setHighlighted:YES];
  EXPECT_EQ(0x5A97FFu, BezelColorAt(cell, nil, 20));
}

TEST_F(HoverButtonTest, MenuButtonsShowTheirHoverImage) {
  HoverImageMenuButton* button =
      [[[HoverImageMenuButton alloc] initWithFrame:NSMakeRect(0, 0, 20, 20) pullsDown:YES]
          autorelease];
  HoverImageMenuButtonCell* cell = [button hoverImageMenuButtonCell];
  ASSERT_TRUE(cell);
  ASSERT_EQ(1u, [[button trackingAreas] count]);
  EXPECT_EQ(static_cast<NSTrackingAreaOptions>(NSTrackingMouseEnteredAndExited |
                                               NSTrackingActiveInKeyWindow |
                                               NSTrackingInVisibleRect),
            [[[button trackingAreas] objectAtIndex:0] options]);

  NSImage* defaultImage = ImageOfSize(10);
  NSImage* hoverImage = ImageOfSize(11);
  [cell setDefaultImage:defaultImage];
  EXPECT_EQ(defaultImage, [cell imageToDraw]);
  [button mouseEntered:nil];
  EXPECT_TRUE([cell isHovered]);
  // Hovered without a hover image: the default one.
  EXPECT_EQ(defaultImage, [cell imageToDraw]);
  [cell setHoverImage:hoverImage];
  EXPECT_EQ(hoverImage, [cell imageToDraw]);
  // Pressed without an alternate image: still the hover one.
  [cell setHighlighted:YES];
  EXPECT_EQ(hoverImage, [cell imageToDraw]);
  [button mouseExited:nil];
  EXPECT_EQ(defaultImage, [cell imageToDraw]);
}

TEST_F(HoverButtonTest, MenuButtonCellsRedisplayOnlyForVisibleChanges) {
  HoverImageMenuButtonCell* cell =
      [[[HoverImageMenuButtonCell alloc] initTextCell:@"" pullsDown:YES] autorelease];
  DisplayLoggingView* view = [[[DisplayLoggingView alloc] initWithFrame:NSZeroRect] autorelease];
  [cell setControlView:view];
  NSImage* hoverImage = ImageOfSize(11);

  [cell setHoverImage:hoverImage];  // Not hovered.
  EXPECT_EQ(0, view->displayRequests_);
  [cell setHovered:YES];
  [cell setHovered:YES];
  EXPECT_EQ(1, view->displayRequests_);
  [cell setHoverImage:hoverImage];  // Equal.
  EXPECT_EQ(1, view->displayRequests_);
  [cell setHoverImage:ImageOfSize(12)];
  EXPECT_EQ(2, view->displayRequests_);
}

}  // namespace
}  // namespace ui
