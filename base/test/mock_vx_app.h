#ifndef BASE_TEST_MOCK_VX_APP_H_
#define BASE_TEST_MOCK_VX_APP_H_

#import <AppKit/AppKit.h>

#include "base/message_loop/message_pump_mac.h"

// The project's application class for tests of code that needs one: it
// records whether sendEvent: runs, and lets tests set that state.
@interface MockVxApp : NSApplication <VxAppControlProtocol> {
 @private
  BOOL handlingSendEvent_;
}
// The shared application, made a MockVxApp when none exists yet; an
// existing application of another class, or a UI message pump made before
// it, is fatal.
+ (NSApplication*)sharedApplication;
@end

#endif  // BASE_TEST_MOCK_VX_APP_H_
