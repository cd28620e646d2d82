#ifndef UI_BASE_COCOA_FIND_PASTEBOARD_H_
#define UI_BASE_COCOA_FIND_PASTEBOARD_H_

#import <AppKit/AppKit.h>

// Posted, with the FindPasteboard as object, when the find text changes.
extern NSString* const kFindPasteboardChangedNotification;

// The application's copy of the system find pasteboard: the text of the
// last search, shared with other applications. It reloads the pasteboard
// whenever the application becomes active. Main thread only.
@interface FindPasteboard : NSObject {
 @private
  NSString* findText_;  // Strong copy.
}

// The one instance, made on first use and kept for the process.
+ (FindPasteboard*)sharedInstance;

// The system find pasteboard.
- (NSPasteboard*)findPboard;

// Takes the pasteboard's text, when it holds any.
- (void)loadTextFromPasteboard:(NSNotification*)notification;

- (NSString*)findText;
// Stores |newText| (not nil) and writes it to the pasteboard; posts the
// change when it differs from the current text.
- (void)setFindText:(NSString*)newText;

@end

#endif  // UI_BASE_COCOA_FIND_PASTEBOARD_H_
