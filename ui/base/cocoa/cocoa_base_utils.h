#ifndef UI_BASE_COCOA_COCOA_BASE_UTILS_H_
#define UI_BASE_COCOA_COCOA_BASE_UTILS_H_

#import <AppKit/AppKit.h>

namespace ui {

// |point| of |window|'s coordinates in screen coordinates, and back. (0, 0)
// for a nil window.
NSPoint ConvertPointFromWindowToScreen(NSWindow* window, NSPoint point);
NSPoint ConvertPointFromScreenToWindow(NSWindow* window, NSPoint point);

}  // namespace ui

#endif  // UI_BASE_COCOA_COCOA_BASE_UTILS_H_
