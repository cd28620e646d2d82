#ifndef UI_BASE_COCOA_FOCUS_TRACKER_H_
#define UI_BASE_COCOA_FOCUS_TRACKER_H_

#import <AppKit/AppKit.h>

// Remembers which view of a window has the keyboard focus, to give it back
// later.
@interface FocusTracker : NSObject {
 @private
  NSView* focusedView_;  // Strong.
}

// Takes |window|'s first responder; for a text field being edited, the
// text field rather than its field editor.
- (id)initWithWindow:(NSWindow*)window;

// Focuses the remembered view again when it is still in |window|; the
// answer of -makeFirstResponder:, or NO.
- (BOOL)restoreFocusInWindow:(NSWindow*)window;

@end

#endif  // UI_BASE_COCOA_FOCUS_TRACKER_H_
