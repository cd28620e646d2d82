#import "ui/base/cocoa/underlay_opengl_hosting_window.h"

#include "base/logging.h"

@implementation UnderlayOpenGLHostingWindow

- (id)initWithContentRect:(NSRect)contentRect
                styleMask:(NSUInteger)windowStyle
                  backing:(NSBackingStoreType)bufferingType
                    defer:(BOOL)deferCreation {
  // An empty window cannot host a drawing surface.
  CHECK(!NSIsEmptyRect(contentRect));
  return [super initWithContentRect:contentRect
                          styleMask:windowStyle
                            backing:bufferingType
                              defer:deferCreation];
}

@end
