#import "ui/base/cocoa/nsgraphics_context_additions.h"

#include "base/logging.h"

namespace {

// Whether |view| draws into a layer of its own. GNUstep's views have no
// layers; a view class may still give one.
BOOL HasLayer(NSView* view) {
  return [view respondsToSelector:@selector(layer)] &&
         [view performSelector:@selector(layer)] != nil;
}

}  // namespace

@implementation NSGraphicsContext (VxAdditions)

- (void)vx_setPatternPhase:(NSPoint)phase forView:(NSView*)view {
  NSView* contentView = [[view window] contentView];
  if (![view isDescendantOf:contentView]) {
    // The phase is relative to the frame view, which holds the content view.
    NSView* frameView = [contentView superview];
    CHECK([view isDescendantOf:frameView]);
    const NSRect frame = [frameView frame];
    const NSRect content = [contentView frame];
    phase.x += NSMinX(frame) - NSMinX(content);
    phase.y += NSMaxY(frame) - NSMaxY(content);
  }

  // A layer draws from its own origin.
  for (NSView* ancestor = view; ancestor; ancestor = [ancestor superview]) {
    if (!HasLayer(ancestor))
      continue;
    NSPoint origin = NSZeroPoint;
    if ([ancestor isFlipped])
      origin.y = NSMaxY([ancestor bounds]);
    origin = [ancestor convertPoint:origin toView:nil];
    phase.x -= origin.x;
    phase.y -= origin.y;
    break;
  }

  [self setPatternPhase:phase];
}

@end
