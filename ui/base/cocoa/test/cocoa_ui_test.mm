#import "ui/base/cocoa/test/cocoa_ui_test.h"

@implementation MouseLocationTestWindow

- (NSPoint)mouseLocationOutsideOfEventStream {
  return mouseLocation_;
}

@end
