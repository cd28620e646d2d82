#import "ui/gfx/test/cocoa_test_helper_window.h"

#include "gtest/gtest.h"

@implementation CocoaTestHelperWindow

- (id)initWithContentRect:(NSRect)contentRect {
  self = [super initWithContentRect:contentRect
                          styleMask:NSBorderlessWindowMask
                            backing:NSBackingStoreBuffered
                              defer:NO];
  if (self)
    useDefaultConstraints_ = YES;
  return self;
}

- (id)init {
  return [self initWithContentRect:NSMakeRect(0, 0, 800, 600)];
}

- (void)dealloc {
  [super dealloc];
}

- (void)makePretendKeyWindowAndSetFirstResponder:(NSResponder*)responder {
  EXPECT_TRUE([self makeFirstResponder:responder]);
  [self setPretendIsKeyWindow:YES];
}

- (void)clearPretendKeyWindowAndFirstResponder {
  [self setPretendIsKeyWindow:NO];
  // Nil hands the focus back to the window itself; GNUstep's AppKit refuses
  // the application object, which does not accept first-responder status.
  EXPECT_TRUE([self makeFirstResponder:nil]);
}

- (void)setPretendIsKeyWindow:(BOOL)isKeyWindow {
  pretendIsKeyWindow_ = isKeyWindow;
}

- (void)setUseDefaultConstraints:(BOOL)useDefaultConstraints {
  useDefaultConstraints_ = useDefaultConstraints;
}

- (BOOL)isKeyWindow {
  return pretendIsKeyWindow_;
}

- (NSRect)constrainFrameRect:(NSRect)frameRect toScreen:(NSScreen*)screen {
  if (useDefaultConstraints_)
    return [super constrainFrameRect:frameRect toScreen:screen];
  return frameRect;
}

@end
