#import "base/test/mock_vx_app.h"

#include "base/logging.h"

namespace {

// Restores the flag however sendEvent: leaves.
class AutoReset {
 public:
  AutoReset(BOOL* flag, BOOL value) : flag_(flag), saved_(*flag) { *flag_ = value; }
  ~AutoReset() { *flag_ = saved_; }

 private:
  BOOL* flag_;
  BOOL saved_;
};

}  // namespace

@implementation MockVxApp

+ (NSApplication*)sharedApplication {
  NSApplication* app = [super sharedApplication];
  CHECK([app conformsToProtocol:@protocol(VxAppControlProtocol)])
      << "Existing NSApp (class " << [[app className] UTF8String]
      << ") does not conform to required protocol.";
  CHECK(base::MessagePumpMac::UsingVxApp()) << "MessagePumpMac::Create() was called before "
                                            << "+[MockVxApp sharedApplication]";
  return app;
}

- (void)sendEvent:(NSEvent*)event {
  AutoReset handling(&handlingSendEvent_, YES);
  [super sendEvent:event];
}

- (BOOL)isHandlingSendEvent {
  return handlingSendEvent_;
}

- (void)setHandlingSendEvent:(BOOL)handlingSendEvent {
  handlingSendEvent_ = handlingSendEvent;
}

@end
