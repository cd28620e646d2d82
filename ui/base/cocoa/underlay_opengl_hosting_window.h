#ifndef UI_BASE_COCOA_UNDERLAY_OPENGL_HOSTING_WINDOW_H_
#define UI_BASE_COCOA_UNDERLAY_OPENGL_HOSTING_WINDOW_H_

#import <AppKit/AppKit.h>

// A window for GPU-drawn content beneath its views. Its content rectangle
// must not be empty.
@interface UnderlayOpenGLHostingWindow : NSWindow
@end

#endif  // UI_BASE_COCOA_UNDERLAY_OPENGL_HOSTING_WINDOW_H_
