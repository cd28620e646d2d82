#import "ui/events/cocoa/cocoa_event_utils.h"

#include "gtest/gtest.h"

namespace ui {
namespace {

NSEvent* MouseEvent(NSEventType type, NSUInteger modifiers, NSInteger button) {
  return [NSEvent mouseEventWithType:type
                            location:NSZeroPoint
                       modifierFlags:modifiers
                           timestamp:0
                        windowNumber:0
                             context:nil
                         eventNumber:0
                          clickCount:1
                            pressure:1.0
                        buttonNumber:button
                              deltaX:0
                              deltaY:0
                              deltaZ:0];
}

TEST(CocoaEventUtilsTest, MouseButtonsAndModifiers) {
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  const struct {
    NSEventType type;
    NSUInteger modifiers;
    NSInteger button;
    int flags;
  } kCases[] = {
      {NSLeftMouseDown, 0, 0, EF_LEFT_MOUSE_BUTTON},
      {NSLeftMouseDragged, NSShiftKeyMask, 0, EF_LEFT_MOUSE_BUTTON | EF_SHIFT_DOWN},
      // Control-click is the one-button right click.
      {NSLeftMouseUp, NSControlKeyMask, 0, EF_RIGHT_MOUSE_BUTTON},
      {NSRightMouseDown, NSControlKeyMask, 1, EF_RIGHT_MOUSE_BUTTON | EF_CONTROL_DOWN},
      {NSRightMouseDragged, NSAlternateKeyMask, 1, EF_RIGHT_MOUSE_BUTTON | EF_ALT_DOWN},
      {NSOtherMouseDown, 0, 2, EF_MIDDLE_MOUSE_BUTTON},
      {NSOtherMouseUp, NSCommandKeyMask, 3, EF_COMMAND_DOWN},
      {NSOtherMouseDragged, NSAlphaShiftKeyMask, 2, EF_MIDDLE_MOUSE_BUTTON | EF_CAPS_LOCK_ON},
  };
  for (const auto& c : kCases) {
    NSEvent* event = MouseEvent(c.type, c.modifiers, c.button);
    SCOPED_TRACE(static_cast<int>(c.type));
    EXPECT_EQ(c.flags, EventFlagsFromNative(event));
  }
  // The modifiers given win over the event's own.
  EXPECT_EQ(EF_LEFT_MOUSE_BUTTON,
            EventFlagsFromNSEventWithModifiers(MouseEvent(NSLeftMouseDown, NSControlKeyMask, 0), 0));
  [pool drain];
}

TEST(CocoaEventUtilsTest, KeyEventsCarryModifiersOnly) {
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  NSEvent* key = [NSEvent keyEventWithType:NSKeyDown
                                  location:NSZeroPoint
                             modifierFlags:NSShiftKeyMask | NSCommandKeyMask
                                 timestamp:0
                              windowNumber:0
                                   context:nil
                                characters:@"a"
               charactersIgnoringModifiers:@"a"
                                 isARepeat:NO
                                   keyCode:0];
  EXPECT_EQ(0x12, EventFlagsFromNative(key));
  EXPECT_EQ(EF_CONTROL_DOWN | EF_ALT_DOWN,
            EventFlagsFromNSEventWithModifiers(key, NSControlKeyMask | NSAlternateKeyMask));
  [pool drain];
}

}  // namespace
}  // namespace ui
