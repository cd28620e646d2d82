#import "ui/base/cocoa/flipped_view.h"

@implementation FlippedView

- (BOOL)isFlipped {
  return YES;
}

@end
