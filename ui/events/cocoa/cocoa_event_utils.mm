#import "ui/events/cocoa/cocoa_event_utils.h"

namespace ui {

namespace {

bool IsLeftMouseEvent(NSEventType type) {
  return type == NSLeftMouseDown || type == NSLeftMouseUp || type == NSLeftMouseDragged;
}

bool IsRightMouseEvent(NSEventType type) {
  return type == NSRightMouseDown || type == NSRightMouseUp || type == NSRightMouseDragged;
}

bool IsOtherMouseEvent(NSEventType type) {
  return type == NSOtherMouseDown || type == NSOtherMouseUp || type == NSOtherMouseDragged;
}

}  // namespace

int EventFlagsFromNSEventWithModifiers(NSEvent* event, NSUInteger modifiers) {
  int flags = EF_NONE;
  if (modifiers & NSAlphaShiftKeyMask)
    flags |= EF_CAPS_LOCK_ON;
  if (modifiers & NSShiftKeyMask)
    flags |= EF_SHIFT_DOWN;
  if (modifiers & NSControlKeyMask)
    flags |= EF_CONTROL_DOWN;
  if (modifiers & NSAlternateKeyMask)
    flags |= EF_ALT_DOWN;
  if (modifiers & NSCommandKeyMask)
    flags |= EF_COMMAND_DOWN;

  const NSEventType type = [event type];
  if (IsLeftMouseEvent(type)) {
    if (modifiers & NSControlKeyMask)
      flags = (flags & ~EF_CONTROL_DOWN) | EF_RIGHT_MOUSE_BUTTON;
    else
      flags |= EF_LEFT_MOUSE_BUTTON;
  } else if (IsRightMouseEvent(type)) {
    flags |= EF_RIGHT_MOUSE_BUTTON;
  } else if (IsOtherMouseEvent(type) && [event buttonNumber] == 2) {
    flags |= EF_MIDDLE_MOUSE_BUTTON;
  }
  return flags;
}

int EventFlagsFromNative(NSEvent* event) {
  return EventFlagsFromNSEventWithModifiers(event, [event modifierFlags]);
}

}  // namespace ui
