#ifndef UI_BASE_COCOA_CATEGORIES_NS_SCREEN_UTILS_H_
#define UI_BASE_COCOA_CATEGORIES_NS_SCREEN_UTILS_H_

#import <AppKit/AppKit.h>

@interface NSScreen (ScreenUtils)

// The first screen whose frame holds |point| (global screen coordinates),
// or nil.
+ (NSScreen*)screenForPoint:(NSPoint)point;

@end

#endif  // UI_BASE_COCOA_CATEGORIES_NS_SCREEN_UTILS_H_
