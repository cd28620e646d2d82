#ifndef UI_BASE_IDLE_MAC_SCREEN_MONITOR_H_
#define UI_BASE_IDLE_MAC_SCREEN_MONITOR_H_

#import <Foundation/Foundation.h>

// Tracks whether the screensaver runs and whether the screen is locked, from
// the system's distributed notifications received after -init. Main thread
// only: the notifications arrive on the main run loop.
@interface MacScreenMonitor : NSObject {
 @private
  BOOL screensaverRunning_;
  BOOL screenLocked_;
}

@property(readonly, getter=isScreensaverRunning) BOOL screensaverRunning;
@property(readonly, getter=isScreenLocked) BOOL screenLocked;

@end

#endif  // UI_BASE_IDLE_MAC_SCREEN_MONITOR_H_
