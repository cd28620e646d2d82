#import "ui/base/cocoa/focus_tracker.h"

@implementation FocusTracker

- (id)initWithWindow:(NSWindow*)window {
  if ((self = [super init])) {
    id responder = [window firstResponder];
    if ([responder isKindOfClass:[NSTextView class]]) {
      // The field editor stands in for the text field it edits.
      id delegate = [responder delegate];
      responder = [delegate isKindOfClass:[NSTextField class]] ? delegate : nil;
    }
    if ([responder isKindOfClass:[NSView class]])
      focusedView_ = [responder retain];
  }
  return self;
}

- (void)dealloc {
  [focusedView_ release];
  [super dealloc];
}

- (BOOL)restoreFocusInWindow:(NSWindow*)window {
  if (!focusedView_ || [focusedView_ window] != window)
    return NO;
  return [window makeFirstResponder:focusedView_];
}

@end
