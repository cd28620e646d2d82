#ifndef UI_BASE_COCOA_NSGRAPHICS_CONTEXT_ADDITIONS_H_
#define UI_BASE_COCOA_NSGRAPHICS_CONTEXT_ADDITIONS_H_

#import <AppKit/AppKit.h>

@interface NSGraphicsContext (VxAdditions)

// Sets the pattern phase |phase|, given relative to the window's frame for
// a view drawn in |view|, so that patterns line up across the content and
// the frame views and inside layer-backed views.
- (void)vx_setPatternPhase:(NSPoint)phase forView:(NSView*)view;

@end

#endif  // UI_BASE_COCOA_NSGRAPHICS_CONTEXT_ADDITIONS_H_
