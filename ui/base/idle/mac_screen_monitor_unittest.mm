#import "ui/base/idle/mac_screen_monitor.h"

#include "gtest/gtest.h"

namespace {

// Posts |name| to every process and runs the main run loop until |monitor|
// shows |expected| through |getter|; false when that does not happen within
// a generous limit (the notifications travel through the system's
// notification daemon).
bool PostAndWait(MacScreenMonitor* monitor, NSString* name, SEL getter, BOOL expected) {
  [[NSDistributedNotificationCenter defaultCenter] postNotificationName:name object:nil];
  NSDate* limit = [NSDate dateWithTimeIntervalSinceNow:60];
  while ((BOOL)(intptr_t)[monitor performSelector:getter] != expected) {
    if ([limit timeIntervalSinceNow] < 0)
      return false;
    [[NSRunLoop currentRunLoop] runMode:NSDefaultRunLoopMode
                             beforeDate:[NSDate dateWithTimeIntervalSinceNow:0.1]];
  }
  return true;
}

TEST(MacScreenMonitorTest, FollowsScreensaverAndLockNotifications) {
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  MacScreenMonitor* monitor = [[MacScreenMonitor alloc] init];
  EXPECT_FALSE([monitor isScreensaverRunning]);
  EXPECT_FALSE([monitor isScreenLocked]);

  EXPECT_TRUE(PostAndWait(monitor, @"com.apple.screenIsLocked", @selector(isScreenLocked), YES));
  EXPECT_FALSE([monitor isScreensaverRunning]);
  EXPECT_TRUE(PostAndWait(monitor, @"com.apple.screensaver.didstart",
                          @selector(isScreensaverRunning), YES));
  EXPECT_TRUE(
      PostAndWait(monitor, @"com.apple.screenIsUnlocked", @selector(isScreenLocked), NO));
  EXPECT_TRUE(PostAndWait(monitor, @"com.apple.screensaver.didstop",
                          @selector(isScreensaverRunning), NO));
  EXPECT_FALSE([monitor isScreenLocked]);
  [monitor release];
  [pool drain];
}

}  // namespace
