#include "base/message_loop/message_pump_mac_ns.h"

#import <AppKit/AppKit.h>
#include <math.h>
#include <stdlib.h>

#include "base/logging.h"

// Runs the thread's CoreFoundation run loop from inside the waits of
// AppKit's run loop: a pass whenever the loop is woken (its descriptor
// becomes readable) and when its earliest timer is due.
@interface VxRunLoopHost : NSObject <RunLoopEvents> {
 @private
  CFRunLoopRef loop_;
  NSTimer* timer_;
  // The loop time timer_ fires at.
  CFAbsoluteTime timerDate_;
}
- (id)initWithRunLoop:(CFRunLoopRef)loop;
// Makes the next wait of AppKit's run loop end at once with a pass.
- (void)wakeUp;
// Leaves AppKit's run loop.
- (void)detach;
// One pass of the loop, then arms the wait for the next.
- (void)runPass;
// Makes timer_ fire at |date|, or cancels it for HUGE_VAL.
- (void)armTimerFor:(CFAbsoluteTime)date;
@end

namespace {

NSString* const* HostModes(size_t* count) {
  static NSString* const modes[] = {NSDefaultRunLoopMode, NSEventTrackingRunLoopMode,
                                    NSModalPanelRunLoopMode};
  *count = sizeof(modes) / sizeof(modes[0]);
  return modes;
}

void* WatchedDescriptor(CFRunLoopRef loop) {
  return reinterpret_cast<void*>(static_cast<intptr_t>(CFRunLoopGetWakeUpDescriptor(loop)));
}

}  // namespace

@implementation VxRunLoopHost

- (id)initWithRunLoop:(CFRunLoopRef)loop {
  if ((self = [super init])) {
    loop_ = loop;
    size_t count;
    NSString* const* modes = HostModes(&count);
    NSRunLoop* runLoop = [NSRunLoop currentRunLoop];
    for (size_t i = 0; i < count; ++i)
      [runLoop addEvent:WatchedDescriptor(loop_) type:ET_RDESC watcher:self forMode:modes[i]];
  }
  return self;
}

- (void)detach {
  [self armTimerFor:HUGE_VAL];
  size_t count;
  NSString* const* modes = HostModes(&count);
  NSRunLoop* runLoop = [NSRunLoop currentRunLoop];
  for (size_t i = 0; i < count; ++i)
    [runLoop removeEvent:WatchedDescriptor(loop_) type:ET_RDESC forMode:modes[i] all:YES];
}

- (void)wakeUp {
  CFRunLoopWakeUpHost(loop_);
}

- (void)armTimerFor:(CFAbsoluteTime)date {
  // Most passes leave the earliest deadline where it was.
  if (timer_ && date == timerDate_)
    return;
  [timer_ invalidate];
  [timer_ release];
  timer_ = nil;
  if (date == HUGE_VAL)
    return;
  timerDate_ = date;
  timer_ = [[NSTimer timerWithTimeInterval:date - CFAbsoluteTimeGetCurrent()
                                    target:self
                                  selector:@selector(timerFired:)
                                  userInfo:nil
                                   repeats:NO] retain];
  size_t count;
  NSString* const* modes = HostModes(&count);
  for (size_t i = 0; i < count; ++i)
    [[NSRunLoop currentRunLoop] addTimer:timer_ forMode:modes[i]];
}

- (void)runPass {
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  const CFAbsoluteTime next = CFRunLoopRunHostedPass(kCFRunLoopDefaultMode);
  if (next <= CFAbsoluteTimeGetCurrent()) {
    // Work is left: come back after AppKit's own input had its turn.
    [self armTimerFor:HUGE_VAL];
    CFRunLoopWakeUp(loop_);
  } else {
    [self armTimerFor:next];
  }
  [pool drain];
}

- (void)timerFired:(NSTimer*)timer {
  (void)timer;
  // Spent: the pass arms a new one if it must.
  [timer_ release];
  timer_ = nil;
  [self runPass];
}

- (void)receivedEvent:(void*)data
                 type:(RunLoopEventType)type
                extra:(void*)extra
              forMode:(NSString*)mode {
  (void)data, (void)type, (void)extra, (void)mode;
  [self runPass];
}

@end

namespace base {

namespace {

// Set when Create made a pump for an application object that is not of
// the project's application class.
bool g_not_using_vx_app = false;

bool AppConformsToVxAppProtocol() {
  return [NSApp conformsToProtocol:@protocol(VxAppProtocol)];
}

std::unique_ptr<MessagePump> CreateApplicationPump() {
  if (![NSThread isMainThread])
    return nullptr;
  if (AppConformsToVxAppProtocol())
    return std::unique_ptr<MessagePump>(new MessagePumpVxApplication());
  // The application object needs a connection to a display; without one
  // UI loops run on the run loop alone.
  if (!NSApp && !getenv("DISPLAY"))
    return nullptr;
  [NSApplication sharedApplication];
  g_not_using_vx_app = true;
  return std::unique_ptr<MessagePump>(new MessagePumpNSApplication());
}

// The base code reaches the application pumps only through this.
struct Registration {
  Registration() {
    MessagePumpMac::SetApplicationPumpFactory(CreateApplicationPump);
  }
} g_registration;

}  // namespace

MessagePumpNSApplication::MessagePumpNSApplication()
    : host_([[VxRunLoopHost alloc] initWithRunLoop:run_loop()]),
      keep_going_(true),
      own_event_loop_(false) {}

MessagePumpNSApplication::~MessagePumpNSApplication() {
  [host_ detach];
  [host_ release];
}

void MessagePumpNSApplication::DoRun(Delegate*) {
  const bool last_own_event_loop = own_event_loop_;
  CHECK(NSApp);
  // Work signalled before Run has not woken AppKit's wait.
  [host_ wakeUp];
  if (![NSApp isRunning]) {
    own_event_loop_ = false;
    // The application manages its own pools.
    [NSApp run];
  } else {
    own_event_loop_ = true;
    while (keep_going_) {
      ScopedPool pool(this);
      NSEvent* event = [NSApp nextEventMatchingMask:NSAnyEventMask
                                          untilDate:[NSDate distantFuture]
                                             inMode:NSDefaultRunLoopMode
                                            dequeue:YES];
      if (event)
        [NSApp sendEvent:event];
    }
    keep_going_ = true;
  }
  own_event_loop_ = last_own_event_loop;
}

void MessagePumpNSApplication::Quit() {
  if (!own_event_loop_)
    [[NSApplication sharedApplication] stop:nil];
  else
    keep_going_ = false;

  // Wake the event wait, which only an event ends.
  [NSApp postEvent:[NSEvent otherEventWithType:NSApplicationDefined
                                      location:NSZeroPoint
                                 modifierFlags:0
                                     timestamp:0
                                  windowNumber:0
                                       context:nil
                                       subtype:0
                                         data1:0
                                         data2:0]
           atStart:NO];
  // AppKit looks at its event queue only when its run loop's wait ends,
  // and a timer firing does not end it: input does.
  CFRunLoopWakeUpHost(run_loop());
}

MessagePumpVxApplication::MessagePumpVxApplication() {}

MessagePumpVxApplication::~MessagePumpVxApplication() {}

std::unique_ptr<mac::ScopedNSAutoreleasePool> MessagePumpVxApplication::CreateAutoreleasePool() {
  if (MessagePumpMac::IsHandlingSendEvent())
    return nullptr;
  return MessagePumpNSApplication::CreateAutoreleasePool();
}

// static
bool MessagePumpMac::UsingVxApp() {
  CHECK([NSThread isMainThread]);
  CHECK(NSApp);
  if (g_not_using_vx_app)
    return false;
  return AppConformsToVxAppProtocol();
}

// static
bool MessagePumpMac::IsHandlingSendEvent() {
  CHECK([NSApp conformsToProtocol:@protocol(VxAppProtocol)]);
  return [static_cast<NSObject<VxAppProtocol>*>(NSApp) isHandlingSendEvent];
}

}  // namespace base
