#import "ui/base/cocoa/find_pasteboard.h"

#include "base/logging.h"

NSString* const kFindPasteboardChangedNotification = @"kFindPasteboardChangedNotification_Vantrel";

@implementation FindPasteboard

+ (FindPasteboard*)sharedInstance {
  static FindPasteboard* instance = nil;
  if (!instance)
    instance = [[FindPasteboard alloc] init];
  return instance;
}

- (id)init {
  if ((self = [super init])) {
    findText_ = [[NSString alloc] init];
    // Another application may have searched meanwhile.
    [[NSNotificationCenter defaultCenter] addObserver:self
                                             selector:@selector(loadTextFromPasteboard:)
                                                 name:NSApplicationDidBecomeActiveNotification
                                               object:nil];
    [self loadTextFromPasteboard:nil];
  }
  return self;
}

- (void)dealloc {
  [[NSNotificationCenter defaultCenter] removeObserver:self];
  [findText_ release];
  [super dealloc];
}

- (NSPasteboard*)findPboard {
  return [NSPasteboard pasteboardWithName:NSFindPboard];
}

- (void)loadTextFromPasteboard:(NSNotification*)notification {
  NSPasteboard* findPboard = [self findPboard];
  if (![[findPboard types] containsObject:NSStringPboardType])
    return;
  // Another application may declare the type and give no string.
  NSString* text = [findPboard stringForType:NSStringPboardType];
  if (text)
    [self setFindText:text];
}

- (NSString*)findText {
  return findText_;
}

- (void)setFindText:(NSString*)newText {
  CHECK(newText);
  CHECK([NSThread isMainThread]);
  if ([findText_ isEqualToString:newText])
    return;

  [findText_ release];
  findText_ = [newText copy];
  NSPasteboard* findPboard = [self findPboard];
  [findPboard declareTypes:[NSArray arrayWithObject:NSStringPboardType] owner:nil];
  [findPboard setString:findText_ forType:NSStringPboardType];
  [[NSNotificationCenter defaultCenter] postNotificationName:kFindPasteboardChangedNotification
                                                      object:self];
}

@end
