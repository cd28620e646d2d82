#ifndef UI_EVENTS_COCOA_COCOA_EVENT_UTILS_H_
#define UI_EVENTS_COCOA_COCOA_EVENT_UTILS_H_

#import <AppKit/AppKit.h>

#include "ui/events/event_constants.h"

namespace ui {

// The EventFlags of |event| with |modifiers| as its modifier keys. A
// Control-left-click counts as a right click, without Control.
int EventFlagsFromNSEventWithModifiers(NSEvent* event, NSUInteger modifiers);

// The EventFlags of |event| with its own modifier keys.
int EventFlagsFromNative(NSEvent* event);

}  // namespace ui

#endif  // UI_EVENTS_COCOA_COCOA_EVENT_UTILS_H_
