#ifndef UI_BASE_COCOA_NSVIEW_ADDITIONS_H_
#define UI_BASE_COCOA_NSVIEW_ADDITIONS_H_

#import <AppKit/AppKit.h>

#include <functional>

// Called with each view of a subtree; Objective-C blocks have no GCC
// counterpart.
typedef std::function<void(NSView*)> VxViewBlock;

@interface NSView (VantrelAdditions)

// The width of one device pixel in view units.
- (CGFloat)vx_lineWidth;

// Whether the mouse is over this view and not over one of its subviews.
- (BOOL)vx_isMouseInView;

// Order among siblings: a view drawn earlier is below. Both views must be
// subviews of the receiver's superview.
- (BOOL)vx_isBelowView:(NSView*)otherView;
- (BOOL)vx_isAboveView:(NSView*)otherView;

// Makes |subview| a subview of the receiver above or below |otherView|,
// moving it only when it is not so placed already.
- (void)vx_ensureSubview:(NSView*)subview
            isPositioned:(NSWindowOrderingMode)place
              relativeTo:(NSView*)otherView;

// The focus-ring colour, with an alpha that looks the same at every
// backing scale.
- (NSColor*)vx_keyboardFocusIndicatorColor;

// Calls |block| with the receiver, then with each view below it, parents
// before children. The subtree must not change meanwhile.
- (void)vx_recursivelyInvokeBlock:(const VxViewBlock&)block;

// Marks the receiver and every view below it as needing display.
- (void)vx_recursivelySetNeedsDisplay:(BOOL)flag;

// Lets |ancestorView| draw the part of itself behind |dirtyRect| (in the
// receiver's coordinates) into the receiver, clipped to the ancestor's
// bounds unless asked not to. Not nested.
- (void)vx_drawUsingAncestor:(NSView*)ancestorView inRect:(NSRect)dirtyRect;
- (void)vx_drawUsingAncestor:(NSView*)ancestorView
                      inRect:(NSRect)dirtyRect
     clippedToAncestorBounds:(BOOL)clipToAncestorBounds;

// The view a -drawRect: is drawing into: the receiver, or, while it draws on
// behalf of a descendant through -vx_drawUsingAncestor:inRect:, that
// descendant.
- (NSView*)vx_viewBeingDrawnTo;

@end

#endif  // UI_BASE_COCOA_NSVIEW_ADDITIONS_H_
