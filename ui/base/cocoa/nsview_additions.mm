#import "ui/base/cocoa/nsview_additions.h"

#include "base/logging.h"
#include "ui/gfx/scoped_ns_graphics_context_save_gstate_mac.h"

namespace {

// Set only while an ancestor draws on behalf of a child.
NSView* g_ancestorBeingDrawnFrom = nil;
NSView* g_childBeingDrawnTo = nil;

}  // namespace

// AppKit's backing conversion, which GNUstep's views lack (their backing
// scale is 1); views that know their scale answer it.
@interface NSView (VxBackingConversion)
- (NSSize)convertSizeFromBacking:(NSSize)size;
@end

@implementation NSView (VantrelAdditions)

- (CGFloat)vx_lineWidth {
  if (![self respondsToSelector:@selector(convertSizeFromBacking:)])
    return 1.0;
  return [self convertSizeFromBacking:NSMakeSize(1, 1)].width;
}

- (BOOL)vx_isMouseInView {
  NSPoint mouse = [[self window] mouseLocationOutsideOfEventStream];
  mouse = [[self superview] convertPoint:mouse fromView:nil];
  return [self hitTest:mouse] == self;
}

- (BOOL)vx_isBelowView:(NSView*)otherView {
  NSArray* subviews = [[self superview] subviews];
  const NSUInteger selfIndex = [subviews indexOfObject:self];
  CHECK_NE(NSNotFound, selfIndex);
  const NSUInteger otherIndex = [subviews indexOfObject:otherView];
  CHECK_NE(NSNotFound, otherIndex);
  return selfIndex < otherIndex;
}

- (BOOL)vx_isAboveView:(NSView*)otherView {
  return ![self vx_isBelowView:otherView];
}

- (void)vx_ensureSubview:(NSView*)subview
            isPositioned:(NSWindowOrderingMode)place
              relativeTo:(NSView*)otherView {
  CHECK(place == NSWindowAbove || place == NSWindowBelow);
  if ([subview superview] == self && [subview vx_isAboveView:otherView] == (place == NSWindowAbove))
    return;
  [subview removeFromSuperview];
  [self addSubview:subview positioned:place relativeTo:otherView];
}

- (NSColor*)vx_keyboardFocusIndicatorColor {
  NSColor* color = [NSColor keyboardFocusIndicatorColor];
  // GNUstep's catalogue colours keep their alpha; their RGB form takes one.
  NSColor* rgb = [color colorUsingColorSpaceName:NSCalibratedRGBColorSpace];
  return [(rgb ? rgb : color) colorWithAlphaComponent:0.5 / [self vx_lineWidth]];
}

- (void)vx_recursivelyInvokeBlock:(const VxViewBlock&)block {
  block(self);
  NSArray* subviews = [self subviews];
  const NSUInteger count = [subviews count];
  for (NSUInteger i = 0; i < count; ++i) {
    CHECK_EQ(count, [subviews count]) << "subviews changed during the walk";
    [[subviews objectAtIndex:i] vx_recursivelyInvokeBlock:block];
  }
}

- (void)vx_recursivelySetNeedsDisplay:(BOOL)flag {
  [self setNeedsDisplay:YES];
  NSArray* subviews = [self subviews];
  for (NSUInteger i = 0; i < [subviews count]; ++i)
    [[subviews objectAtIndex:i] vx_recursivelySetNeedsDisplay:flag];
}

- (void)vx_drawUsingAncestor:(NSView*)ancestorView inRect:(NSRect)dirtyRect {
  [self vx_drawUsingAncestor:ancestorView inRect:dirtyRect clippedToAncestorBounds:YES];
}

- (void)vx_drawUsingAncestor:(NSView*)ancestorView
                      inRect:(NSRect)dirtyRect
     clippedToAncestorBounds:(BOOL)clipToAncestorBounds {
  gfx::ScopedNSGraphicsContextSaveGState saveGState;

  const NSRect frame = [self convertRect:[self bounds] toView:ancestorView];
  NSAffineTransform* transform = [NSAffineTransform transform];
  if ([self isFlipped] == [ancestorView isFlipped]) {
    [transform translateXBy:-NSMinX(frame) yBy:-NSMinY(frame)];
  } else {
    [transform translateXBy:-NSMinX(frame) yBy:NSMaxY(frame)];
    [transform scaleXBy:1 yBy:-1];
  }
  [transform concat];

  CHECK(!g_ancestorBeingDrawnFrom && !g_childBeingDrawnTo);
  g_ancestorBeingDrawnFrom = ancestorView;
  g_childBeingDrawnTo = self;
  NSRect ancestorRect = [self convertRect:dirtyRect toView:ancestorView];
  if (clipToAncestorBounds)
    ancestorRect = NSIntersectionRect([ancestorView bounds], ancestorRect);
  [ancestorView drawRect:ancestorRect];
  g_childBeingDrawnTo = nil;
  g_ancestorBeingDrawnFrom = nil;
}

- (NSView*)vx_viewBeingDrawnTo {
  if (!g_ancestorBeingDrawnFrom)
    return self;
  CHECK(g_ancestorBeingDrawnFrom == self);
  return g_childBeingDrawnTo;
}

@end
