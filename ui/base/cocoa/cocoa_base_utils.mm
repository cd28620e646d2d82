#import "ui/base/cocoa/cocoa_base_utils.h"

namespace ui {

NSPoint ConvertPointFromWindowToScreen(NSWindow* window, NSPoint point) {
  if (!window)
    return NSZeroPoint;
  NSRect pointRect = NSMakeRect(point.x, point.y, 0, 0);
  return [window convertRectToScreen:pointRect].origin;
}

NSPoint ConvertPointFromScreenToWindow(NSWindow* window, NSPoint point) {
  if (!window)
    return NSZeroPoint;
  NSRect pointRect = NSMakeRect(point.x, point.y, 0, 0);
  return [window convertRectFromScreen:pointRect].origin;
}

}  // namespace ui
