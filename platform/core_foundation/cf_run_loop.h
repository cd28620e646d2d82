// The CoreFoundation run loop, as a Linux stand-in: one run loop per thread
// with version-0 sources (order, signal, perform), observers of the loop's
// activities, timers with a tolerance, a wake-up through an eventfd, running
// in a mode with the framework's result codes, and stop. Runs nest: a
// callout may run the same thread's loop again.

#ifndef PLATFORM_CORE_FOUNDATION_CF_RUN_LOOP_H_
#define PLATFORM_CORE_FOUNDATION_CF_RUN_LOOP_H_

#include "platform/core_foundation/core_foundation.h"

typedef struct __CFRunLoop* CFRunLoopRef;
typedef struct __CFRunLoopSource* CFRunLoopSourceRef;
typedef struct __CFRunLoopObserver* CFRunLoopObserverRef;
typedef struct __CFRunLoopTimer* CFRunLoopTimerRef;

// Results of CFRunLoopRunInMode.
enum : int32_t {
  kCFRunLoopRunFinished = 1,
  kCFRunLoopRunStopped = 2,
  kCFRunLoopRunTimedOut = 3,
  kCFRunLoopRunHandledSource = 4,
};

typedef CFOptionFlags CFRunLoopActivity;
enum : CFOptionFlags {
  kCFRunLoopEntry = 1UL << 0,
  kCFRunLoopBeforeTimers = 1UL << 1,
  kCFRunLoopBeforeSources = 1UL << 2,
  kCFRunLoopBeforeWaiting = 1UL << 5,
  kCFRunLoopAfterWaiting = 1UL << 6,
  kCFRunLoopExit = 1UL << 7,
  kCFRunLoopAllActivities = 0x0FFFFFFFU,
};

// The default mode, and the pseudo-mode that stands for every common mode
// (here: the default mode). Items added to the common modes fire in each.
extern const CFStringRef kCFRunLoopDefaultMode;
extern const CFStringRef kCFRunLoopCommonModes;

// Only `info` and `perform` are used; the other fields keep the framework's
// shape so callers fill the context as they would there.
struct CFRunLoopSourceContext {
  CFIndex version;
  void* info;
  const void* (*retain)(const void* info);
  void (*release)(const void* info);
  CFStringRef (*copyDescription)(const void* info);
  Boolean (*equal)(const void* info1, const void* info2);
  CFOptionFlags (*hash)(const void* info);
  void (*schedule)(void* info, CFRunLoopRef rl, CFStringRef mode);
  void (*cancel)(void* info, CFRunLoopRef rl, CFStringRef mode);
  void (*perform)(void* info);
};

struct CFRunLoopObserverContext {
  CFIndex version;
  void* info;
  const void* (*retain)(const void* info);
  void (*release)(const void* info);
  CFStringRef (*copyDescription)(const void* info);
};
typedef void (*CFRunLoopObserverCallBack)(CFRunLoopObserverRef observer,
                                          CFRunLoopActivity activity,
                                          void* info);

struct CFRunLoopTimerContext {
  CFIndex version;
  void* info;
  const void* (*retain)(const void* info);
  void (*release)(const void* info);
  CFStringRef (*copyDescription)(const void* info);
};
typedef void (*CFRunLoopTimerCallBack)(CFRunLoopTimerRef timer, void* info);

// The calling thread's run loop, made on first use; it lives until the
// thread ends (not retained for the caller).
CFRunLoopRef CFRunLoopGetCurrent();

// Runs the loop in `mode` until it is stopped, `seconds` have passed, the
// mode has no sources or timers, or (when asked) one source has been handled.
int32_t CFRunLoopRunInMode(CFStringRef mode,
                           CFTimeInterval seconds,
                           Boolean return_after_source_handled);
// Ends the innermost run of `rl` (from any thread).
void CFRunLoopStop(CFRunLoopRef rl);
// Makes a waiting `rl` look at its sources and timers again (any thread).
void CFRunLoopWakeUp(CFRunLoopRef rl);
// True while `rl` sleeps waiting for work.
Boolean CFRunLoopIsWaiting(CFRunLoopRef rl);

CFRunLoopSourceRef CFRunLoopSourceCreate(CFAllocatorRef allocator,
                                         CFIndex order,
                                         CFRunLoopSourceContext* context);
// Marks the source ready; it is performed on the next pass (any thread).
void CFRunLoopSourceSignal(CFRunLoopSourceRef source);
void CFRunLoopSourceInvalidate(CFRunLoopSourceRef source);
Boolean CFRunLoopSourceIsValid(CFRunLoopSourceRef source);
CFIndex CFRunLoopSourceGetOrder(CFRunLoopSourceRef source);
void CFRunLoopAddSource(CFRunLoopRef rl,
                        CFRunLoopSourceRef source,
                        CFStringRef mode);
void CFRunLoopRemoveSource(CFRunLoopRef rl,
                           CFRunLoopSourceRef source,
                           CFStringRef mode);

CFRunLoopObserverRef CFRunLoopObserverCreate(CFAllocatorRef allocator,
                                             CFOptionFlags activities,
                                             Boolean repeats,
                                             CFIndex order,
                                             CFRunLoopObserverCallBack callout,
                                             CFRunLoopObserverContext* context);
void CFRunLoopObserverInvalidate(CFRunLoopObserverRef observer);
void CFRunLoopAddObserver(CFRunLoopRef rl,
                          CFRunLoopObserverRef observer,
                          CFStringRef mode);
void CFRunLoopRemoveObserver(CFRunLoopRef rl,
                             CFRunLoopObserverRef observer,
                             CFStringRef mode);

// A timer fires at its fire date (no earlier, at most `tolerance` later) and
// then every `interval` seconds; an interval of 0 makes it fire once.
CFRunLoopTimerRef CFRunLoopTimerCreate(CFAllocatorRef allocator,
                                       CFAbsoluteTime fire_date,
                                       CFTimeInterval interval,
                                       CFOptionFlags flags,
                                       CFIndex order,
                                       CFRunLoopTimerCallBack callout,
                                       CFRunLoopTimerContext* context);
void CFRunLoopTimerSetNextFireDate(CFRunLoopTimerRef timer,
                                   CFAbsoluteTime fire_date);
CFAbsoluteTime CFRunLoopTimerGetNextFireDate(CFRunLoopTimerRef timer);
void CFRunLoopTimerSetTolerance(CFRunLoopTimerRef timer,
                                CFTimeInterval tolerance);
CFTimeInterval CFRunLoopTimerGetTolerance(CFRunLoopTimerRef timer);
void CFRunLoopTimerInvalidate(CFRunLoopTimerRef timer);
Boolean CFRunLoopTimerIsValid(CFRunLoopTimerRef timer);
void CFRunLoopAddTimer(CFRunLoopRef rl,
                       CFRunLoopTimerRef timer,
                       CFStringRef mode);
void CFRunLoopRemoveTimer(CFRunLoopRef rl,
                          CFRunLoopTimerRef timer,
                          CFStringRef mode);

// Hosting by another event loop. On the framework, AppKit's event wait is
// a run of this loop; here AppKit's run loop waits on its own descriptors
// and must run this one from inside its wait. The host watches the
// descriptor, which becomes readable when the loop is woken, and calls
// CFRunLoopRunHostedPass when it is readable or at the time the last pass
// answered. Between passes the loop counts as waiting.
int CFRunLoopGetWakeUpDescriptor(CFRunLoopRef rl);
// One pass of the calling thread's loop in `mode`, as a run that is handed
// the host's wait: entry, signalled sources, due timers, the before-waiting
// activity when no source is left signalled, exit. Returns the time by
// which the host must run the next pass: now while a source is signalled,
// else the earliest timer deadline (HUGE_VAL when there is none).
CFAbsoluteTime CFRunLoopRunHostedPass(CFStringRef mode);
// Makes the descriptor readable now, even during a pass, so that the
// host's current or next wait ends at once (any thread).
void CFRunLoopWakeUpHost(CFRunLoopRef rl);

#endif  // PLATFORM_CORE_FOUNDATION_CF_RUN_LOOP_H_
