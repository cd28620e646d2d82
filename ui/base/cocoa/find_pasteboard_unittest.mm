#import "ui/base/cocoa/find_pasteboard.h"

#import "ui/base/cocoa/test/cocoa_ui_test.h"

// Counts the change notifications of one find pasteboard.
@interface FindChangeCounter : NSObject {
 @public
  int count_;
}
@end

@implementation FindChangeCounter
- (void)findTextChanged:(NSNotification*)notification {
  ++count_;
}
@end

namespace ui {
namespace {

using FindPasteboardTest = CocoaUITest;

TEST_F(FindPasteboardTest, PostsEachChangeOnceAndWritesThePasteboard) {
  FindPasteboard* pasteboard = [FindPasteboard sharedInstance];
  EXPECT_EQ(pasteboard, [FindPasteboard sharedInstance]);
  FindChangeCounter* counter = [[[FindChangeCounter alloc] init] autorelease];
  [[NSNotificationCenter defaultCenter] addObserver:counter
                                           selector:@selector(findTextChanged:)
                                               name:kFindPasteboardChangedNotification
                                             object:pasteboard];

  NSString* text = [NSString stringWithFormat:@"find %d", getpid()];
  [pasteboard setFindText:text];
  EXPECT_EQ(1, counter->count_);
  EXPECT_TRUE([text isEqualToString:[pasteboard findText]]);
  [pasteboard setFindText:[[text mutableCopy] autorelease]];
  EXPECT_EQ(1, counter->count_);
  EXPECT_TRUE([text isEqualToString:[[pasteboard findPboard] stringForType:NSStringPboardType]]);

  // Another application's search shows on activation.
  [[pasteboard findPboard] declareTypes:[NSArray arrayWithObject:NSStringPboardType] owner:nil];
  [[pasteboard findPboard] setString:@"elsewhere" forType:NSStringPboardType];
  [[NSNotificationCenter defaultCenter] postNotificationName:NSApplicationDidBecomeActiveNotification
                                                      object:NSApp];
  EXPECT_TRUE([@"elsewhere" isEqualToString:[pasteboard findText]]);
  EXPECT_EQ(2, counter->count_);

  // A string type without a string changes nothing.
  [[pasteboard findPboard] declareTypes:[NSArray arrayWithObject:NSStringPboardType] owner:nil];
  [[NSNotificationCenter defaultCenter] postNotificationName:NSApplicationDidBecomeActiveNotification
                                                      object:NSApp];
  EXPECT_TRUE([@"elsewhere" isEqualToString:[pasteboard findText]]);
  EXPECT_EQ(2, counter->count_);
  [[NSNotificationCenter defaultCenter] removeObserver:counter];
}

}  // namespace
}  // namespace ui
