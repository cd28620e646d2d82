#import "ui/base/cocoa/base_view.h"

#include <vector>

#include <unistd.h>

#import "ui/base/cocoa/test/cocoa_ui_test.h"
#import "platform/app_kit/app_kit_additions.h"
#include "platform/darwin/darwin_uname.h"
#import "ui/base/cocoa/flipped_view.h"
#import "ui/base/cocoa/tracking_area.h"

// Records what reaches the hooks.
@interface RecordingBaseView : BaseView {
 @public
  NSMutableArray* mouseEvents_;
  int forceTouchCount_;
  int tabletCount_;
  EventHandled keyResult_;
}
@end

@implementation RecordingBaseView
- (id)initWithFrame:(NSRect)frame {
  if ((self = [super initWithFrame:frame]))
    mouseEvents_ = [[NSMutableArray alloc] init];
  return self;
}
- (void)dealloc {
  [mouseEvents_ release];
  [super dealloc];
}
- (void)mouseEvent:(NSEvent*)theEvent {
  [mouseEvents_ addObject:theEvent];
}
- (EventHandled)keyEvent:(NSEvent*)theEvent {
  return keyResult_;
}
- (void)forceTouchEvent:(NSEvent*)theEvent {
  ++forceTouchCount_;
}
- (void)tabletEvent:(NSEvent*)theEvent {
  ++tabletCount_;
}
@end

// Counts the key events that go past the view to its next responder.
@interface KeyCountingResponder : NSResponder {
 @public
  int keyCount_;
}
@end

@implementation KeyCountingResponder
- (void)keyDown:(NSEvent*)theEvent {
  ++keyCount_;
}
- (void)keyUp:(NSEvent*)theEvent {
  ++keyCount_;
}
- (void)flagsChanged:(NSEvent*)theEvent {
  ++keyCount_;
}
@end

// An event at a chosen force-touch stage.
@interface StageEvent : NSEvent {
 @public
  NSInteger stage_;
}
@end

@implementation StageEvent
- (NSInteger)stage {
  return stage_;
}
@end

// A tracking-area owner that counts what reaches it.
@interface TrackingOwner : NSObject {
 @public
  int enteredCount_;
}
- (void)mouseEntered:(NSEvent*)theEvent;
@end

@implementation TrackingOwner
- (void)mouseEntered:(NSEvent*)theEvent {
  ++enteredCount_;
}
@end

namespace ui {
namespace {

NSEvent* MouseEvent(NSEventType type, NSPoint location, NSTimeInterval time) {
  return [NSEvent mouseEventWithType:type
                            location:location
                       modifierFlags:0
                           timestamp:time
                        windowNumber:0
                             context:nil
                         eventNumber:0
                          clickCount:1
                            pressure:1.0];
}

NSEvent* EnterExitEvent(NSEventType type, NSInteger trackingNumber) {
  return [NSEvent enterExitEventWithType:type
                                location:NSMakePoint(1, 1)
                           modifierFlags:0
                               timestamp:0
                            windowNumber:0
                                 context:nil
                             eventNumber:7
                          trackingNumber:trackingNumber
                                userData:NULL];
}

NSEvent* KeyEvent(NSEventType type) {
  return [NSEvent keyEventWithType:type
                          location:NSZeroPoint
                     modifierFlags:0
                         timestamp:0
                      windowNumber:0
                           context:nil
                        characters:@"a"
       charactersIgnoringModifiers:@"a"
                         isARepeat:NO
                          keyCode:0];
}

class BaseViewTest : public CocoaUITest {
 protected:
  void SetUp() override {
    CocoaUITest::SetUp();
    if (IsSkipped())
      return;
    view_ = [[[RecordingBaseView alloc] initWithFrame:NSMakeRect(0, 0, 50, 100)] autorelease];
    [[window() contentView] addSubview:view_];
  }

  // The types of the events that reached -mouseEvent:.
  std::vector<NSEventType> Delivered() const {
    std::vector<NSEventType> types;
    for (NSUInteger i = 0; i < [view_->mouseEvents_ count]; ++i)
      types.push_back([static_cast<NSEvent*>([view_->mouseEvents_ objectAtIndex:i]) type]);
    return types;
  }

  RecordingBaseView* view_ = nil;
};

TEST_F(BaseViewTest, ExitDuringADragWaitsForTheMouseUp) {
  [view_ mouseDown:MouseEvent(NSLeftMouseDown, NSMakePoint(5, 5), 1)];
  [view_ mouseExited:EnterExitEvent(NSMouseExited, 11)];
  [view_ mouseExited:EnterExitEvent(NSMouseExited, 12)];  // Replaces the first.
  EXPECT_EQ((std::vector<NSEventType>{NSLeftMouseDown}), Delivered());
  [view_ mouseUp:MouseEvent(NSLeftMouseUp, NSMakePoint(70, 80), 2)];
  ASSERT_EQ((std::vector<NSEventType>{NSLeftMouseDown, NSLeftMouseUp, NSMouseExited}), Delivered());

  // The exit happens where and when the mouse went up.
  NSEvent* exitEvent = [view_->mouseEvents_ lastObject];
  EXPECT_TRUE(NSEqualPoints(NSMakePoint(70, 80), [exitEvent locationInWindow]));
  EXPECT_EQ(2, [exitEvent timestamp]);
  EXPECT_EQ(12, [exitEvent trackingNumber]);
  EXPECT_EQ(7, [exitEvent eventNumber]);

  // Outside a drag exits go straight through.
  [view_ mouseExited:EnterExitEvent(NSMouseExited, 13)];
  EXPECT_EQ(4u, Delivered().size());
}

TEST_F(BaseViewTest, ReturnDuringADragCancelsTheExit) {
  [view_ mouseDown:MouseEvent(NSLeftMouseDown, NSMakePoint(5, 5), 1)];
  [view_ mouseExited:EnterExitEvent(NSMouseExited, 11)];
  [view_ mouseEntered:EnterExitEvent(NSMouseEntered, 11)];
  [view_ mouseUp:MouseEvent(NSLeftMouseUp, NSMakePoint(5, 5), 2)];
  EXPECT_EQ((std::vector<NSEventType>{NSLeftMouseDown, NSLeftMouseUp}), Delivered());

  [view_ mouseEntered:EnterExitEvent(NSMouseEntered, 11)];
  [view_ rightMouseDown:MouseEvent(NSRightMouseDown, NSZeroPoint, 3)];
  [view_ mouseMoved:MouseEvent(NSMouseMoved, NSZeroPoint, 4)];
  EXPECT_EQ((std::vector<NSEventType>{NSLeftMouseDown, NSLeftMouseUp, NSMouseEntered,
                                      NSRightMouseDown, NSMouseMoved}),
            Delivered());
}

TEST_F(BaseViewTest, UnhandledKeyEventsGoOnToTheNextResponder) {
  KeyCountingResponder* next = [[[KeyCountingResponder alloc] init] autorelease];
  [view_ setNextResponder:next];
  const struct {
    EventHandled result;
    int passedOn;
  } kCases[] = {
      {kEventNotHandled, 3},
      {kEventHandled, 0},
      {static_cast<EventHandled>(2), 3},
  };
  for (const auto& c : kCases) {
    view_->keyResult_ = c.result;
    next->keyCount_ = 0;
    [view_ keyDown:KeyEvent(NSKeyDown)];
    [view_ keyUp:KeyEvent(NSKeyUp)];
    [view_ flagsChanged:KeyEvent(NSFlagsChanged)];
    EXPECT_EQ(c.passedOn, next->keyCount_) << "result " << c.result;
  }
}

TEST_F(BaseViewTest, ForceTouchIsReportedOnEachEntryIntoTheDeepStage) {
  for (NSInteger stage : {0, 1, 2, 2, 1, 2}) {
    StageEvent* event = [[[StageEvent alloc] init] autorelease];
    event->stage_ = stage;
    [view_ pressureChangeWithEvent:event];
  }
  EXPECT_EQ(2, view_->forceTouchCount_);

  [view_ tabletProximity:MouseEvent(NSLeftMouseDown, NSZeroPoint, 0)];
  EXPECT_EQ(1, view_->tabletCount_);
}

TEST_F(BaseViewTest, FlipsRectanglesBetweenTheViewsOrigins) {
  gfx::Rect rect = [view_ flipNSRectToRect:NSMakeRect(10.7, 20.2, 30.9, 40.5)];
  EXPECT_EQ(gfx::Rect(10, 40, 30, 40), rect);
  EXPECT_TRUE(NSEqualRects(NSMakeRect(10, 20, 30, 40), [view_ flipRectToNSRect:rect]));
  // A negative height counts as 0.
  EXPECT_EQ(gfx::Rect(1, 98, 3, 0), [view_ flipNSRectToRect:NSMakeRect(1, 2, 3, -4)]);
}

TEST_F(BaseViewTest, HoldsOneTrackingAreaOfItsVisibleRectangle) {
  ASSERT_EQ(1u, [[view_ trackingAreas] count]);
  NSTrackingArea* area = [[view_ trackingAreas] objectAtIndex:0];
  EXPECT_TRUE([area isKindOfClass:[VxTrackingArea class]]);
  EXPECT_EQ(static_cast<NSTrackingAreaOptions>(NSTrackingMouseEnteredAndExited |
                                               NSTrackingMouseMoved | NSTrackingActiveAlways |
                                               NSTrackingInVisibleRect),
            [area options]);
  [view_ enableTracking];
  EXPECT_EQ(1u, [[view_ trackingAreas] count]);
  [view_ disableTracking];
  EXPECT_EQ(0u, [[view_ trackingAreas] count]);
  [view_ enableTracking];
  EXPECT_EQ(1u, [[view_ trackingAreas] count]);
}

TEST_F(BaseViewTest, UpdatesRebuildTheTrackingAreaOnlyOnMacOS10_9) {
  const struct {
    const char* darwin_release;
    bool rebuilt;
  } kCases[] = {
      {"12.6.0", false},  // 10.8
      {"13.4.0", true},   // 10.9
      {"14.0.0", false},  // 10.10
  };
  // The version is read once per process: each case runs in a fresh one,
  // which exits with 1 when the area was replaced.
  for (const auto& c : kCases) {
    EXPECT_EXIT(
        {
          platform::SetDarwinUnameForTesting("Darwin", c.darwin_release);
          NSTrackingArea* before = [[[view_ trackingAreas] objectAtIndex:0] retain];
          [view_ updateTrackingAreas];
          const bool replaced = [[view_ trackingAreas] count] == 1 &&
                                [[view_ trackingAreas] objectAtIndex:0] != before;
          _exit(replaced ? 1 : 0);
        },
        testing::ExitedWithCode(c.rebuilt ? 1 : 0), "")
        << c.darwin_release;
  }
}

TEST_F(BaseViewTest, ClearedTrackingAreasStopForwarding) {
  TrackingOwner* owner = [[[TrackingOwner alloc] init] autorelease];
  {
    ScopedVxTrackingArea area([[VxTrackingArea alloc] initWithRect:NSZeroRect
                                                           options:NSTrackingMouseEnteredAndExited
                                                             owner:owner
                                                          userInfo:nil]);
    // AppKit holds areas longer than their owners.
    base::scoped_nsobject<VxTrackingArea> appKitReference(area.get(), base::scoped_policy::RETAIN);
    id proxy = [area.get() owner];
    EXPECT_NE(owner, proxy);
    [proxy mouseEntered:nil];
    EXPECT_EQ(1, owner->enteredCount_);

    [area.get() clearOwnerWhenWindowWillClose:window()];
    [[NSNotificationCenter defaultCenter] postNotificationName:NSWindowWillCloseNotification
                                                        object:window()];
    [proxy mouseEntered:nil];
    EXPECT_EQ(1, owner->enteredCount_);
    EXPECT_TRUE([proxy respondsToSelector:@selector(mouseEntered:)]);
    EXPECT_FALSE([proxy respondsToSelector:@selector(mouseExited:)]);
  }

  // The scoped owner cuts the owner off when it goes.
  base::scoped_nsobject<VxTrackingArea> appKitReference;
  {
    ScopedVxTrackingArea area([[VxTrackingArea alloc] initWithRect:NSZeroRect
                                                           options:NSTrackingMouseEnteredAndExited
                                                             owner:owner
                                                          userInfo:nil]);
    appKitReference.reset(area.get(), base::scoped_policy::RETAIN);
  }
  [[appKitReference.get() owner] mouseEntered:nil];
  EXPECT_EQ(1, owner->enteredCount_);
}

TEST_F(BaseViewTest, TrackingAreasKnowWhetherTheMouseIsInside) {
  base::scoped_nsobject<VxTrackingArea> area(
      [[VxTrackingArea alloc] initWithRect:NSMakeRect(10, 10, 20, 20)
                                   options:NSTrackingMouseEnteredAndExited
                                     owner:view_
                                  userInfo:nil]);
  // |view_| sits at the window's origin.
  const struct {
    NSPoint mouse;
    BOOL inside;
  } kCases[] = {
      {NSMakePoint(15, 15), YES},
      // An unflipped rectangle holds its top edge, not its bottom one.
      {NSMakePoint(10, 30), YES},
      {NSMakePoint(10, 10), NO},
      {NSMakePoint(30, 30), NO},
      {NSMakePoint(5, 15), NO},
  };
  for (const auto& c : kCases) {
    SetMouseLocation(c.mouse);
    EXPECT_EQ(c.inside, [area.get() mouseInsideTrackingAreaForView:view_])
        << c.mouse.x << "," << c.mouse.y;
  }
}

TEST_F(BaseViewTest, FlippedViewIsFlipped) {
  EXPECT_FALSE([view_ isFlipped]);
  EXPECT_TRUE([[[[FlippedView alloc] initWithFrame:NSZeroRect] autorelease] isFlipped]);
}

}  // namespace
}  // namespace ui
