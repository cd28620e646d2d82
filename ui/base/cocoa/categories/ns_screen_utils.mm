#import "ui/base/cocoa/categories/ns_screen_utils.h"

@implementation NSScreen (ScreenUtils)

+ (NSScreen*)screenForPoint:(NSPoint)point {
  NSArray* screens = [NSScreen screens];
  for (NSUInteger i = 0; i < [screens count]; ++i) {
    NSScreen* screen = [screens objectAtIndex:i];
    if (NSPointInRect(point, [screen frame]))
      return screen;
  }
  return nil;
}

@end
