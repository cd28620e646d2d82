#include "base/message_loop/message_pump_mac.h"

#include <float.h>

#include "base/compiler_specific.h"
#include "base/logging.h"
#include "base/mac/call_with_eh_frame.h"
#include "base/time/time.h"

namespace base {

namespace {

// Fire date and interval of a timer that never fires.
const CFTimeInterval kCFTimeIntervalMax = DBL_MAX;

// Every source, observer and the timer live in the common modes and in this
// private one, and in no other.
CFStringRef ExclusiveRunLoopMode() {
  return CFSTR("kMessageLoopExclusiveRunLoopMode");
}

const CFStringRef* AllModes(size_t* count) {
  static const CFStringRef modes[] = {kCFRunLoopCommonModes, ExclusiveRunLoopMode()};
  *count = arraysize(modes);
  return modes;
}

template <typename Item, typename AddFn>
void AddToAllModes(CFRunLoopRef loop, Item item, AddFn add) {
  size_t count;
  const CFStringRef* modes = AllModes(&count);
  for (size_t i = 0; i < count; ++i)
    add(loop, item, modes[i]);
}

MessagePumpMac::ApplicationPumpFactory g_application_pump_factory = nullptr;

}  // namespace

std::unique_ptr<mac::ScopedNSAutoreleasePool> MessagePumpCFRunLoopBase::CreateAutoreleasePool() {
  return std::make_unique<mac::ScopedNSAutoreleasePool>();
}

MessagePumpCFRunLoopBase::MessagePumpCFRunLoopBase()
    : current_delegate_(nullptr),
      slack_(TIMER_SLACK_NONE),
      native_depth_(0),
      pump_depth_(0),
      deepest_depth_(0),
      work_waiting_(false),
      idle_work_waiting_(false) {
  native_loop_ = CFRunLoopGetCurrent();
  CFRetain(native_loop_);

  // One timer serves all delayed work; it is rearmed for each new earliest
  // time.
  CFRunLoopTimerContext timer_context = {};
  timer_context.info = this;
  delay_timer_ = CFRunLoopTimerCreate(nullptr, kCFTimeIntervalMax, kCFTimeIntervalMax, 0, 0,
                                      RunDelayedWorkTimer, &timer_context);
  AddToAllModes(native_loop_, delay_timer_, CFRunLoopAddTimer);

  CFRunLoopSourceContext source_context = {};
  source_context.info = this;
  source_context.perform = RunWorkSource;
  work_signal_ = CFRunLoopSourceCreate(nullptr, 1, &source_context);
  AddToAllModes(native_loop_, work_signal_, CFRunLoopAddSource);

  source_context.perform = RunIdleWorkSource;
  idle_signal_ = CFRunLoopSourceCreate(nullptr, 2, &source_context);
  AddToAllModes(native_loop_, idle_signal_, CFRunLoopAddSource);

  source_context.perform = RunNestingDeferredWorkSource;
  deferred_signal_ = CFRunLoopSourceCreate(nullptr, 0, &source_context);
  AddToAllModes(native_loop_, deferred_signal_, CFRunLoopAddSource);

  CFRunLoopObserverContext observer_context = {};
  observer_context.info = this;
  before_wait_watch_ = CFRunLoopObserverCreate(nullptr, kCFRunLoopBeforeWaiting, true, 0,
                                               PreWaitObserver, &observer_context);
  AddToAllModes(native_loop_, before_wait_watch_, CFRunLoopAddObserver);

  before_sources_watch_ = CFRunLoopObserverCreate(nullptr, kCFRunLoopBeforeSources, true, 0,
                                                  PreSourceObserver, &observer_context);
  AddToAllModes(native_loop_, before_sources_watch_, CFRunLoopAddObserver);

  entry_exit_watch_ = CFRunLoopObserverCreate(nullptr, kCFRunLoopEntry | kCFRunLoopExit, true,
                                              0, EnterExitObserver, &observer_context);
  AddToAllModes(native_loop_, entry_exit_watch_, CFRunLoopAddObserver);
}

MessagePumpCFRunLoopBase::~MessagePumpCFRunLoopBase() {
  AddToAllModes(native_loop_, entry_exit_watch_, CFRunLoopRemoveObserver);
  CFRelease(entry_exit_watch_);
  AddToAllModes(native_loop_, before_sources_watch_, CFRunLoopRemoveObserver);
  CFRelease(before_sources_watch_);
  AddToAllModes(native_loop_, before_wait_watch_, CFRunLoopRemoveObserver);
  CFRelease(before_wait_watch_);
  AddToAllModes(native_loop_, deferred_signal_, CFRunLoopRemoveSource);
  CFRelease(deferred_signal_);
  AddToAllModes(native_loop_, idle_signal_, CFRunLoopRemoveSource);
  CFRelease(idle_signal_);
  AddToAllModes(native_loop_, work_signal_, CFRunLoopRemoveSource);
  CFRelease(work_signal_);
  AddToAllModes(native_loop_, delay_timer_, CFRunLoopRemoveTimer);
  CFRelease(delay_timer_);
  CFRelease(native_loop_);
}

void MessagePumpCFRunLoopBase::Run(Delegate* delegate) {
  // The level the native loop will have once DoRun enters it.
  int last_pump_depth = pump_depth_;
  pump_depth_ = native_depth_ + 1;
  Delegate* last_delegate = current_delegate_;
  SetDelegate(delegate);

  DoRun(delegate);

  SetDelegate(last_delegate);
  pump_depth_ = last_pump_depth;
}

void MessagePumpCFRunLoopBase::SetDelegate(Delegate* delegate) {
  current_delegate_ = delegate;
  if (!delegate)
    return;
  if (work_waiting_) {
    CFRunLoopSourceSignal(work_signal_);
    work_waiting_ = false;
  }
  if (idle_work_waiting_) {
    CFRunLoopSourceSignal(idle_signal_);
    idle_work_waiting_ = false;
  }
}

void MessagePumpCFRunLoopBase::ScheduleWork() {
  CFRunLoopSourceSignal(work_signal_);
  CFRunLoopWakeUp(native_loop_);
}

void MessagePumpCFRunLoopBase::ScheduleDelayedWork(const TimeTicks& delayed_work_time) {
  TimeDelta delay = delayed_work_time - TimeTicks::Now();
  CFAbsoluteTime fire_date = CFAbsoluteTimeGetCurrent() + delay.InSecondsF();
  SetTimerValid(delay_timer_, true);
  CFRunLoopTimerSetNextFireDate(delay_timer_, fire_date);
  CFRunLoopTimerSetTolerance(delay_timer_,
                             slack_ == TIMER_SLACK_MAXIMUM ? delay.InSecondsF() / 2 : 0);
}

void MessagePumpCFRunLoopBase::SetTimerSlack(TimerSlack timer_slack) {
  slack_ = timer_slack;
}

void MessagePumpCFRunLoopBase::EnterExitRunLoop(CFRunLoopActivity) {}

// static
void MessagePumpCFRunLoopBase::SetTimerValid(CFRunLoopTimerRef, bool) {}

// static
void MessagePumpCFRunLoopBase::RunDelayedWorkTimer(CFRunLoopTimerRef timer, void* info) {
  auto* self = static_cast<MessagePumpCFRunLoopBase*>(info);
  mac::CallWithEHFrame([=] {
    SetTimerValid(timer, false);
    // Timers fire outside the sources' order; running delayed work from the
    // work source interleaves it one for one with immediate work.
    CFRunLoopSourceSignal(self->work_signal_);
  });
}

// Inline: the pre-source observer checks at every pass.
ALWAYS_INLINE void MessagePumpCFRunLoopBase::MaybeScheduleNestingDeferredWork() {
  // A nested native loop has run since the last check, and may have left
  // work behind that it could not run.
  if (UNLIKELY(deepest_depth_ > native_depth_)) {
    deepest_depth_ = native_depth_;
    CFRunLoopSourceSignal(deferred_signal_);
  }
}

// Inline into the work source's callout, which runs it for every task.
ALWAYS_INLINE bool MessagePumpCFRunLoopBase::RunWork() {
  if (UNLIKELY(!current_delegate_)) {
    // No delegate: remember the work for the next Run.
    work_waiting_ = true;
    return false;
  }

  bool did_work;
  TimeTicks next_time;
  {
    ScopedPool pool(this);
    did_work = current_delegate_->DoWork();
    // Whether a delayed task ran shows only in next_time.
    current_delegate_->DoDelayedWork(&next_time);
  }
  if (LIKELY(did_work)) {
    CFRunLoopSourceSignal(work_signal_);
    return true;
  }
  return AfterNoWork(next_time);
}

// Out of line: a busy loop finds work every time.
NOINLINE bool MessagePumpCFRunLoopBase::AfterNoWork(const TimeTicks& next_time) {
  if (next_time.is_null())
    return false;
  if (next_time > TimeTicks::Now()) {
    ScheduleDelayedWork(next_time);
    return false;
  }
  // Already due: run it on the next firing of the work source.
  CFRunLoopSourceSignal(work_signal_);
  return true;
}

// static
void MessagePumpCFRunLoopBase::RunWorkSource(void* info) {
  auto* self = static_cast<MessagePumpCFRunLoopBase*>(info);
  mac::CallWithEHFrame([=] { self->RunWork(); });
}

// static
void MessagePumpCFRunLoopBase::RunIdleWorkSource(void* info) {
  auto* self = static_cast<MessagePumpCFRunLoopBase*>(info);
  mac::CallWithEHFrame([=] { self->RunIdleWork(); });
}

bool MessagePumpCFRunLoopBase::RunIdleWork() {
  if (!current_delegate_) {
    idle_work_waiting_ = true;
    return false;
  }
  bool did_work;
  {
    ScopedPool pool(this);
    did_work = current_delegate_->DoIdleWork();
  }
  // More idle work may be waiting: do not let the loop sleep.
  if (did_work)
    CFRunLoopSourceSignal(idle_signal_);
  return did_work;
}

// static
void MessagePumpCFRunLoopBase::RunNestingDeferredWorkSource(void* info) {
  auto* self = static_cast<MessagePumpCFRunLoopBase*>(info);
  mac::CallWithEHFrame([=] { self->RunNestingDeferredWork(); });
}

bool MessagePumpCFRunLoopBase::RunNestingDeferredWork() {
  if (!current_delegate_)
    return false;
  if (RunWork()) {
    CFRunLoopSourceSignal(idle_signal_);
    return true;
  }
  return RunIdleWork();
}

// static
void MessagePumpCFRunLoopBase::PreWaitObserver(CFRunLoopObserverRef,
                                               CFRunLoopActivity,
                                               void* info) {
  auto* self = static_cast<MessagePumpCFRunLoopBase*>(info);
  mac::CallWithEHFrame([=] {
    // Idle work runs before the run loop sleeps.
    self->RunIdleWork();
    self->MaybeScheduleNestingDeferredWork();
  });
}

// static
void MessagePumpCFRunLoopBase::PreSourceObserver(CFRunLoopObserverRef,
                                                 CFRunLoopActivity,
                                                 void* info) {
  auto* self = static_cast<MessagePumpCFRunLoopBase*>(info);
  mac::CallWithEHFrame([=] { self->MaybeScheduleNestingDeferredWork(); });
}

// static
void MessagePumpCFRunLoopBase::EnterExitObserver(CFRunLoopObserverRef,
                                                 CFRunLoopActivity activity,
                                                 void* info) {
  auto* self = static_cast<MessagePumpCFRunLoopBase*>(info);
  mac::CallWithEHFrame([=] {
    switch (activity) {
      case kCFRunLoopEntry:
        ++self->native_depth_;
        if (self->native_depth_ > self->deepest_depth_)
          self->deepest_depth_ = self->native_depth_;
        break;
      case kCFRunLoopExit:
        // Checked while native_depth_ still names the exiting loop: a loop
        // that exits without sleeping never reaches the pre-wait observer.
        self->MaybeScheduleNestingDeferredWork();
        --self->native_depth_;
        break;
      default:
        NOTREACHED();
    }
    self->EnterExitRunLoop(activity);
  });
}

MessagePumpCFRunLoop::MessagePumpCFRunLoop() : stop_pending_(false) {}

MessagePumpCFRunLoop::~MessagePumpCFRunLoop() {}

void MessagePumpCFRunLoop::DoRun(Delegate*) {
  int result;
  do {
    ScopedPool pool(this);
    result = CFRunLoopRunInMode(kCFRunLoopDefaultMode, kCFTimeIntervalMax, false);
  } while (result != kCFRunLoopRunStopped && result != kCFRunLoopRunFinished);
}

void MessagePumpCFRunLoop::Quit() {
  if (nesting_level() == run_nesting_level()) {
    CFRunLoopStop(run_loop());
  } else {
    // A foreign loop runs inside ours: stopping now would end it instead.
    stop_pending_ = true;
  }
}

void MessagePumpCFRunLoop::EnterExitRunLoop(CFRunLoopActivity activity) {
  if (activity == kCFRunLoopExit && nesting_level() == run_nesting_level() && stop_pending_) {
    // The foreign inner loops have ended; stop the loop just inside Run.
    CFRunLoopStop(run_loop());
    stop_pending_ = false;
  }
}

MessagePumpNSRunLoop::MessagePumpNSRunLoop() : keep_going_(true) {
  CFRunLoopSourceContext source_context = {};
  source_context.perform = [](void*) {};
  wake_signal_ = CFRunLoopSourceCreate(nullptr, 0, &source_context);
  AddToAllModes(run_loop(), wake_signal_, CFRunLoopAddSource);
}

MessagePumpNSRunLoop::~MessagePumpNSRunLoop() {
  AddToAllModes(run_loop(), wake_signal_, CFRunLoopRemoveSource);
  CFRelease(wake_signal_);
}

void MessagePumpNSRunLoop::DoRun(Delegate*) {
  // Each pass handles at most one source, as a Foundation run loop's
  // runMode:beforeDate: does.
  while (keep_going_)
    CFRunLoopRunInMode(kCFRunLoopDefaultMode, kCFTimeIntervalMax, true);
  keep_going_ = true;
}

void MessagePumpNSRunLoop::Quit() {
  keep_going_ = false;
  CFRunLoopSourceSignal(wake_signal_);
  CFRunLoopWakeUp(run_loop());
}

// static
std::unique_ptr<MessagePump> MessagePumpMac::Create() {
  if (g_application_pump_factory) {
    std::unique_ptr<MessagePump> pump = g_application_pump_factory();
    if (pump)
      return pump;
  }
  return std::unique_ptr<MessagePump>(new MessagePumpNSRunLoop());
}

// static
void MessagePumpMac::SetApplicationPumpFactory(ApplicationPumpFactory factory) {
  g_application_pump_factory = factory;
}

}  // namespace base
