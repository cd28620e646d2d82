#ifndef BASE_MESSAGE_LOOP_MESSAGE_PUMP_MAC_H_
#define BASE_MESSAGE_LOOP_MESSAGE_PUMP_MAC_H_

#include <memory>

#include "base/mac/scoped_nsautorelease_pool.h"
#include "base/macros.h"
#include "base/message_loop/message_pump.h"
#include "base/message_loop/timer_slack.h"
#include "platform/core_foundation/cf_run_loop.h"

// Pumps that run a message loop on the thread's CoreFoundation run loop, so
// tasks interleave with the run loop's other sources and timers. Immediate
// and delayed work run from one source, idle work from another, and work
// held back while a nested native loop ran from a third; observers keep
// track of native nesting.
//
// The pumps that run AppKit's application event loop (UI loops on the main
// thread) live with the Objective-C++ code (message_pump_mac_ns.h), which
// registers them here; everything in this file stays free of AppKit.

#if defined(__OBJC__)
#import <Foundation/Foundation.h>

// Adopted by an application class whose sendEvent: records that it runs.
@protocol VxAppProtocol
- (BOOL)isHandlingSendEvent;
@end

// An application whose sendEvent: state can be set from outside.
@protocol VxAppControlProtocol <VxAppProtocol>
- (void)setHandlingSendEvent:(BOOL)handlingSendEvent;
@end
#endif  // __OBJC__

namespace base {

class TimeTicks;

class MessagePumpCFRunLoopBase : public MessagePump {
 public:
  // Made on the thread whose run loop it pumps; attaches itself at once, so
  // work can be signalled before Run.
  MessagePumpCFRunLoopBase();
  ~MessagePumpCFRunLoopBase() override;

  // Installs the delegate for the duration and runs the native loop.
  void Run(Delegate* delegate) override;
  void ScheduleWork() override;
  void ScheduleDelayedWork(const TimeTicks& delayed_work_time) override;
  void SetTimerSlack(TimerSlack timer_slack) override;

  CFRunLoopTimerRef delay_timer_for_testing() const { return delay_timer_; }

 protected:
  // How many native run loops are entered on this thread now.
  int nesting_level() const { return native_depth_; }
  // The native nesting level at which the innermost Run of this pump runs.
  int run_nesting_level() const { return pump_depth_; }

  CFRunLoopRef run_loop() const { return native_loop_; }

  // Runs the native loop until Quit.
  virtual void DoRun(Delegate* delegate) = 0;

  // A new autorelease pool for one piece of work, or null for none.
  virtual std::unique_ptr<mac::ScopedNSAutoreleasePool> CreateAutoreleasePool();

  // Called after the observers note a native loop's entry or exit.
  virtual void EnterExitRunLoop(CFRunLoopActivity activity);

  // Drains what CreateAutoreleasePool gave at the end of a scope. Inline:
  // one wraps every task. Without an object runtime a pool holds nothing,
  // and none is made.
  class ScopedPool {
   public:
    explicit ScopedPool(MessagePumpCFRunLoopBase* pump) {
      if (mac::ScopedNSAutoreleasePool::HasPoolFunctions())
        pool_ = pump->CreateAutoreleasePool();
    }
    ~ScopedPool() = default;

   private:
    std::unique_ptr<mac::ScopedNSAutoreleasePool> pool_;

    DISALLOW_COPY_AND_ASSIGN(ScopedPool);
  };

 private:
  // Installing a delegate re-signals work that arrived without one.
  void SetDelegate(Delegate* delegate);

  // The timer is left in the run loop and only rearmed. The framework lets
  // a repeating timer be muted through a private valid bit; this run loop
  // has none, so the timer's never-ending interval keeps it from repeating.
  static void SetTimerValid(CFRunLoopTimerRef timer, bool valid);

  static void RunDelayedWorkTimer(CFRunLoopTimerRef timer, void* info);
  static void RunWorkSource(void* info);
  bool RunWork();
  // What RunWork does when the delegate found no immediate work: wait for
  // the next delayed task, or run an overdue one at the next firing.
  bool AfterNoWork(const TimeTicks& next_time);
  static void RunIdleWorkSource(void* info);
  bool RunIdleWork();
  static void RunNestingDeferredWorkSource(void* info);
  bool RunNestingDeferredWork();
  void MaybeScheduleNestingDeferredWork();

  static void PreWaitObserver(CFRunLoopObserverRef observer,
                              CFRunLoopActivity activity,
                              void* info);
  static void PreSourceObserver(CFRunLoopObserverRef observer,
                                CFRunLoopActivity activity,
                                void* info);
  static void EnterExitObserver(CFRunLoopObserverRef observer,
                                CFRunLoopActivity activity,
                                void* info);

  CFRunLoopRef native_loop_;
  CFRunLoopTimerRef delay_timer_;
  CFRunLoopSourceRef work_signal_;
  CFRunLoopSourceRef idle_signal_;
  CFRunLoopSourceRef deferred_signal_;
  CFRunLoopObserverRef before_wait_watch_;
  CFRunLoopObserverRef before_sources_watch_;
  CFRunLoopObserverRef entry_exit_watch_;

  Delegate* current_delegate_;
  TimerSlack slack_;
  int native_depth_;
  int pump_depth_;
  int deepest_depth_;
  bool work_waiting_;
  bool idle_work_waiting_;

  DISALLOW_COPY_AND_ASSIGN(MessagePumpCFRunLoopBase);
};

// The pump of default loops: runs the run loop in its default mode.
class MessagePumpCFRunLoop : public MessagePumpCFRunLoopBase {
 public:
  MessagePumpCFRunLoop();
  ~MessagePumpCFRunLoop() override;

  void DoRun(Delegate* delegate) override;
  // Stops the native loop now if it is this pump's; otherwise once the
  // foreign loops running inside it have ended.
  void Quit() override;

 private:
  void EnterExitRunLoop(CFRunLoopActivity activity) override;

  bool stop_pending_;

  DISALLOW_COPY_AND_ASSIGN(MessagePumpCFRunLoop);
};

// The pump of UI loops: runs the run loop one source at a time, as the
// Foundation run loop does, until Quit.
class MessagePumpNSRunLoop : public MessagePumpCFRunLoopBase {
 public:
  MessagePumpNSRunLoop();
  ~MessagePumpNSRunLoop() override;

  void DoRun(Delegate* delegate) override;
  void Quit() override;

 private:
  // Performs nothing; signalled to wake the run loop for Quit.
  CFRunLoopSourceRef wake_signal_;
  bool keep_going_;

  DISALLOW_COPY_AND_ASSIGN(MessagePumpNSRunLoop);
};

class MessagePumpMac {
 public:
  // The pump for UI loops: the application pump the Objective-C++ code
  // chooses (on the main thread), else a MessagePumpNSRunLoop.
  static std::unique_ptr<MessagePump> Create();

  // Installed by the Objective-C++ code; answers null where it has no pump
  // for the calling thread.
  typedef std::unique_ptr<MessagePump> (*ApplicationPumpFactory)();
  static void SetApplicationPumpFactory(ApplicationPumpFactory factory);

  // Main thread only, once the application object exists: whether it is
  // of the project's application class (VxAppProtocol), and the pump was
  // not made before it was.
  static bool UsingVxApp();
  // Whether the application (which must adopt VxAppProtocol) is inside
  // sendEvent:.
  static bool IsHandlingSendEvent();

 private:
  DISALLOW_IMPLICIT_CONSTRUCTORS(MessagePumpMac);
};

}  // namespace base

#endif  // BASE_MESSAGE_LOOP_MESSAGE_PUMP_MAC_H_
