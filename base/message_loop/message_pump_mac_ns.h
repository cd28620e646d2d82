#ifndef BASE_MESSAGE_LOOP_MESSAGE_PUMP_MAC_NS_H_
#define BASE_MESSAGE_LOOP_MESSAGE_PUMP_MAC_NS_H_

// The pumps of UI loops on the main thread: they run AppKit's application
// event loop, and the thread's CoreFoundation run loop from inside its
// wait. MessagePumpMac::Create chooses them once this code is linked in.

#include "base/message_loop/message_pump_mac.h"

@class VxRunLoopHost;

namespace base {

class MessagePumpNSApplication : public MessagePumpCFRunLoopBase {
 public:
  MessagePumpNSApplication();
  ~MessagePumpNSApplication() override;

  // Runs the application (when it is not running yet) or an event loop of
  // its own until Quit.
  void DoRun(Delegate* delegate) override;
  // Stops the application, or this pump's event loop, and wakes its wait.
  void Quit() override;

 private:
  VxRunLoopHost* host_;
  bool keep_going_;
  // Whether the innermost DoRun runs its own event loop, not [NSApp run].
  bool own_event_loop_;

  DISALLOW_COPY_AND_ASSIGN(MessagePumpNSApplication);
};

// For an application that adopts VxAppProtocol: event dispatch has a pool
// of its own, so work run inside sendEvent: gets none.
class MessagePumpVxApplication : public MessagePumpNSApplication {
 public:
  MessagePumpVxApplication();
  ~MessagePumpVxApplication() override;

 protected:
  std::unique_ptr<mac::ScopedNSAutoreleasePool> CreateAutoreleasePool() override;

 private:
  DISALLOW_COPY_AND_ASSIGN(MessagePumpVxApplication);
};

}  // namespace base

#endif  // BASE_MESSAGE_LOOP_MESSAGE_PUMP_MAC_NS_H_
