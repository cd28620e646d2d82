// Members of the macOS AppKit that GNUstep's lacks, in the smallest form the
// program's Cocoa classes need. Objective-C++ only.

#ifndef PLATFORM_APP_KIT_APP_KIT_ADDITIONS_H_
#define PLATFORM_APP_KIT_APP_KIT_ADDITIONS_H_

#import <AppKit/AppKit.h>

// A view's list of tracking areas. The areas are kept (retained) per view
// until removed, and a view must remove its areas before it goes. The
// window server here delivers no events for them: their owners get only
// the events sent to them directly.
@interface NSView (TrackingAreas)
- (void)addTrackingArea:(NSTrackingArea*)trackingArea;
- (void)removeTrackingArea:(NSTrackingArea*)trackingArea;
// Autoreleased; empty when the view has none.
- (NSArray*)trackingAreas;
// Subclasses rebuild their areas here; AppKit sends it when the geometry
// changes. Nothing by default.
- (void)updateTrackingAreas;
@end

// Force-touch pressure: this platform has no pressure-sensitive trackpad,
// so every event is at stage 0.
@interface NSEvent (PressureStage)
- (NSInteger)stage;
@end

@interface NSResponder (CursorUpdateAndPressure)
// Sent when the cursor enters a cursor-update tracking area. Nothing by
// default.
- (void)cursorUpdate:(NSEvent*)event;
// Sent when a force-touch pressure changes. Nothing by default.
- (void)pressureChangeWithEvent:(NSEvent*)event;
@end

@interface NSWindow (KeyAppearance)
// Whether the window draws as the key window: here, whether it is the key
// window.
- (BOOL)hasKeyAppearance;
@end

@interface NSMenu (CancelTracking)
// Ends the menu's tracking: closes it when open.
- (void)cancelTracking;
@end

@interface NSMenuItem (Hidden)
// Whether the item is hidden. This AppKit draws hidden items all the same;
// the flag is kept for the code that reads it. A hidden item is kept alive
// until it is shown again.
- (void)setHidden:(BOOL)hidden;
- (BOOL)isHidden;
@end

@interface NSObject (AccessibilityOverride)
// Replaces what assistive software reads for |attribute| of the object.
// There is no accessibility server here to read it: the value is dropped
// and the answer is NO.
- (BOOL)accessibilitySetOverrideValue:(id)value forAttribute:(NSString*)attribute;
@end

// String drawing that ends a text cut at the rectangle with an ellipsis.
// This AppKit does not truncate, and ignores the bit.
enum : unsigned {
  NSStringDrawingTruncatesLastVisibleLine = 1 << 5,
};

@interface NSTextView (LinkToolTips)
// Link URLs are never shown as tool tips here.
- (void)setDisplaysLinkToolTips:(BOOL)displays;
@end

#endif  // PLATFORM_APP_KIT_APP_KIT_ADDITIONS_H_
