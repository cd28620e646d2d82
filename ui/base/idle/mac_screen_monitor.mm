#import "ui/base/idle/mac_screen_monitor.h"

@interface MacScreenMonitor ()
- (void)onScreenSaverStarted:(NSNotification*)notification;
- (void)onScreenSaverStopped:(NSNotification*)notification;
- (void)onScreenLocked:(NSNotification*)notification;
- (void)onScreenUnlocked:(NSNotification*)notification;
@end

@implementation MacScreenMonitor

@synthesize screensaverRunning = screensaverRunning_;
@synthesize screenLocked = screenLocked_;

- (id)init {
  if ((self = [super init])) {
    NSDistributedNotificationCenter* center = [NSDistributedNotificationCenter defaultCenter];
    [center addObserver:self
               selector:@selector(onScreenSaverStarted:)
                   name:@"com.apple.screensaver.didstart"
                 object:nil];
    [center addObserver:self
               selector:@selector(onScreenSaverStopped:)
                   name:@"com.apple.screensaver.didstop"
                 object:nil];
    [center addObserver:self
               selector:@selector(onScreenLocked:)
                   name:@"com.apple.screenIsLocked"
                 object:nil];
    [center addObserver:self
               selector:@selector(onScreenUnlocked:)
                   name:@"com.apple.screenIsUnlocked"
                 object:nil];
  }
  return self;
}

- (void)dealloc {
  [[NSDistributedNotificationCenter defaultCenter] removeObserver:self];
  [super dealloc];
}

- (void)onScreenSaverStarted:(NSNotification*)notification {
  screensaverRunning_ = YES;
}

- (void)onScreenSaverStopped:(NSNotification*)notification {
  screensaverRunning_ = NO;
}

- (void)onScreenLocked:(NSNotification*)notification {
  screenLocked_ = YES;
}

- (void)onScreenUnlocked:(NSNotification*)notification {
  screenLocked_ = NO;
}

@end
