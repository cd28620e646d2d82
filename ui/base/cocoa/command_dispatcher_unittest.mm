#import "ui/base/cocoa/command_dispatcher.h"

#include <string>

#import "ui/base/cocoa/test/cocoa_ui_test.h"

// A window that routes through a CommandDispatcher and logs what reaches
// its default handling.
@interface DispatchingTestWindow : CocoaTestHelperWindow <CommandDispatchingWindow> {
 @public
  CommandDispatcher* dispatcher_;
  id commandHandler_;
  std::string* log_;
  BOOL defaultKeyEquivalentResult_;
  BOOL defaultValidateResult_;
  NSEvent* lastSentEvent_;
}
@end

@implementation DispatchingTestWindow
- (id)init {
  if ((self = [super init]))
    dispatcher_ = [[CommandDispatcher alloc] initWithOwner:self];
  return self;
}
- (void)dealloc {
  [dispatcher_ release];
  [lastSentEvent_ release];
  [super dealloc];
}
- (void)sendEvent:(NSEvent*)event {
  [lastSentEvent_ release];
  lastSentEvent_ = [event retain];
  if ([dispatcher_ preSendEvent:event])
    return;
  log_->append("send ");
}
- (BOOL)performKeyEquivalent:(NSEvent*)event {
  return [dispatcher_ performKeyEquivalent:event];
}
- (BOOL)validateUserInterfaceItem:(id<NSValidatedUserInterfaceItem>)item {
  return [dispatcher_ validateUserInterfaceItem:item forHandler:commandHandler_];
}
- (void)setCommandHandler:(id)commandHandler {
  commandHandler_ = commandHandler;
}
- (BOOL)redispatchKeyEvent:(NSEvent*)event {
  return [dispatcher_ redispatchKeyEvent:event];
}
- (BOOL)defaultPerformKeyEquivalent:(NSEvent*)event {
  log_->append("default ");
  return defaultKeyEquivalentResult_;
}
- (BOOL)defaultValidateUserInterfaceItem:(id<NSValidatedUserInterfaceItem>)item {
  log_->append("defaultValidate ");
  return defaultValidateResult_;
}
- (void)commandDispatch:(id)sender {
  [dispatcher_ dispatch:sender forHandler:commandHandler_];
}
- (void)commandDispatchUsingKeyModifiers:(id)sender {
  [dispatcher_ dispatchUsingKeyModifiers:sender forHandler:commandHandler_];
}
@end

// Logs each step and answers as told.
@interface DispatchLogger : NSResponder <CommandDispatcherDelegate, CommandDispatcherTarget> {
 @public
  std::string* log_;
  const char* name_;
  BOOL extensionResult_;
  BOOL preResult_;
  BOOL postResult_;
  BOOL targetResult_;
  BOOL validateResult_;
}
@end

@implementation DispatchLogger
- (BOOL)acceptsFirstResponder {
  return YES;
}
- (void)note:(const char*)step {
  log_->append(name_).append(step).append(" ");
}
- (BOOL)eventHandledByExtensionCommand:(NSEvent*)event isRedispatch:(BOOL)isRedispatch {
  [self note:isRedispatch ? "extension(redispatch)" : "extension"];
  return extensionResult_;
}
- (BOOL)prePerformKeyEquivalent:(NSEvent*)event window:(NSWindow*)window {
  [self note:"pre"];
  return preResult_;
}
- (BOOL)postPerformKeyEquivalent:(NSEvent*)event window:(NSWindow*)window {
  [self note:"post"];
  return postResult_;
}
- (BOOL)performKeyEquivalent:(NSEvent*)event {
  [self note:"target"];
  return targetResult_;
}
- (BOOL)validateUserInterfaceItem:(id<NSValidatedUserInterfaceItem>)item window:(NSWindow*)window {
  [self note:"validate"];
  return validateResult_;
}
- (void)commandDispatch:(id)sender window:(NSWindow*)window {
  [self note:"command"];
}
- (void)commandDispatchUsingKeyModifiers:(id)sender window:(NSWindow*)window {
  [self note:"commandWithModifiers"];
}
@end

// The application delegate, which validates the commands of windows
// without a handler.
@interface AppValidator : NSObject <NSUserInterfaceValidations> {
 @public
  std::string* log_;
  BOOL result_;
}
@end

@implementation AppValidator
- (BOOL)validateUserInterfaceItem:(id<NSValidatedUserInterfaceItem>)item {
  log_->append("app ");
  return result_;
}
@end

// A view that takes the focus and takes key equivalents first.
@interface TargetView : NSView <CommandDispatcherTarget> {
 @public
  std::string* log_;
}
@end

@implementation TargetView
- (BOOL)acceptsFirstResponder {
  return YES;
}
- (BOOL)performKeyEquivalent:(NSEvent*)event {
  log_->append("target ");
  return NO;
}
@end

// Routes key events the way the application routes the key window's (the
// test windows are never key): key equivalents first, then the window.
@interface KeyEventRoutingApplication : NSApplication
@end

@implementation KeyEventRoutingApplication
- (void)sendEvent:(NSEvent*)event {
  if ([event type] == NSKeyDown && [[event window] performKeyEquivalent:event])
    return;
  [[event window] sendEvent:event];
}
@end

namespace ui {
namespace {

// Stands in for the application object during a test.
class ScopedKeyEventRoutingApplication {
 public:
  ScopedKeyEventRoutingApplication()
      : real_(NSApp), routing_([KeyEventRoutingApplication alloc]) {
    NSApp = routing_;
  }
  ~ScopedKeyEventRoutingApplication() { NSApp = real_; }

 private:
  id real_;
  id routing_;  // Never initialised: it only routes.
};

NSEvent* KeyEvent(NSEventType type, NSWindow* window) {
  return [NSEvent keyEventWithType:type
                          location:NSMakePoint(3, 4)
                     modifierFlags:NSCommandKeyMask
                         timestamp:5
                      windowNumber:[window windowNumber]
                           context:nil
                        characters:@"c"
       charactersIgnoringModifiers:@"c"
                         isARepeat:YES
                           keyCode:8];
}

class CommandDispatcherTest : public CocoaUITest {
 protected:
  void SetUp() override {
    CocoaUITest::SetUp();
    if (IsSkipped())
      return;
    window_ = [[DispatchingTestWindow alloc] init];
    window_->log_ = &log_;
    delegate_ = [[DispatchLogger alloc] init];
    delegate_->log_ = &log_;
    delegate_->name_ = "";
    [window_->dispatcher_ setDelegate:delegate_];
  }

  void TearDown() override {
    [window_ release];
    [delegate_ release];
    CocoaUITest::TearDown();
  }

  std::string log_;
  DispatchingTestWindow* window_ = nil;
  DispatchLogger* delegate_ = nil;
};

TEST_F(CommandDispatcherTest, KeyEquivalentsGoThroughTheDelegateAndTheWindowInOrder) {
  const struct {
    BOOL extension, pre, window, post;
    BOOL handled;
    const char* log;
  } kCases[] = {
      {YES, NO, NO, NO, YES, "extension "},
      {NO, YES, NO, NO, YES, "extension pre "},
      {NO, NO, YES, NO, YES, "extension pre default "},
      {NO, NO, NO, YES, YES, "extension pre default post "},
      {NO, NO, NO, NO, NO, "extension pre default post "},
  };
  for (const auto& c : kCases) {
    log_.clear();
    delegate_->extensionResult_ = c.extension;
    delegate_->preResult_ = c.pre;
    window_->defaultKeyEquivalentResult_ = c.window;
    delegate_->postResult_ = c.post;
    EXPECT_EQ(c.handled, [window_ performKeyEquivalent:KeyEvent(NSKeyDown, window_)]);
    EXPECT_EQ(c.log, log_);
  }
}

TEST_F(CommandDispatcherTest, AFocusedTargetOfTheKeyWindowDecidesAlone) {
  TargetView* view = [[[TargetView alloc] initWithFrame:NSMakeRect(0, 0, 10, 10)] autorelease];
  view->log_ = &log_;
  [[window_ contentView] addSubview:view];
  [window_ makePretendKeyWindowAndSetFirstResponder:view];
  window_->defaultKeyEquivalentResult_ = YES;
  EXPECT_FALSE([window_ performKeyEquivalent:KeyEvent(NSKeyDown, window_)]);
  EXPECT_EQ("extension target ", log_);

  // Not in the key window, the target is not asked.
  [window_ setPretendIsKeyWindow:NO];
  log_.clear();
  EXPECT_TRUE([window_ performKeyEquivalent:KeyEvent(NSKeyDown, window_)]);
  EXPECT_EQ("extension pre default ", log_);
}

TEST_F(CommandDispatcherTest, CommandsAndKeyEquivalentsBubbleToAKeyParent) {
  DispatchingTestWindow* parent = [[[DispatchingTestWindow alloc] init] autorelease];
  parent->log_ = &log_;
  DispatchLogger* parentHandler = [[[DispatchLogger alloc] init] autorelease];
  parentHandler->log_ = &log_;
  parentHandler->name_ = "parent:";
  [parent setCommandHandler:parentHandler];
  [parent addChildWindow:window_ ordered:NSWindowAbove];
  ASSERT_EQ(parent, [window_ parentWindow]);

  // Without key appearance the parent takes nothing.
  EXPECT_EQ(nil, [window_->dispatcher_ bubbleParent]);
  [window_ commandDispatch:nil];
  EXPECT_EQ("", log_);

  [parent setPretendIsKeyWindow:YES];
  EXPECT_EQ(parent, [window_->dispatcher_ bubbleParent]);
  [window_ commandDispatch:nil];
  [window_ commandDispatchUsingKeyModifiers:nil];
  EXPECT_EQ("parent:command parent:commandWithModifiers ", log_);

  log_.clear();
  EXPECT_FALSE([window_ performKeyEquivalent:KeyEvent(NSKeyDown, window_)]);
  // The parent has no dispatcher delegate.
  EXPECT_EQ("extension pre default post default ", log_);

  // A handler of its own takes the window's commands.
  log_.clear();
  [window_ setCommandHandler:delegate_];
  [window_ commandDispatch:nil];
  EXPECT_EQ("command ", log_);
  [parent removeChildWindow:window_];
}

TEST_F(CommandDispatcherTest, CommandItemsAreValidatedByTheHandler) {
  NSMenuItem* item = [[[NSMenuItem alloc] initWithTitle:@"x"
                                                 action:@selector(commandDispatch:)
                                          keyEquivalent:@""] autorelease];
  [window_ setCommandHandler:delegate_];
  delegate_->validateResult_ = YES;
  EXPECT_TRUE([window_ validateUserInterfaceItem:item]);
  delegate_->validateResult_ = NO;
  EXPECT_FALSE([window_ validateUserInterfaceItem:item]);
  EXPECT_EQ("validate validate ", log_);

  // Without a handler the application's delegate answers; its NO lets
  // the window's own validation decide.
  log_.clear();
  AppValidator* validator = [[[AppValidator alloc] init] autorelease];
  validator->log_ = &log_;
  id appDelegate = [NSApp delegate];
  [NSApp setDelegate:validator];
  [window_ setCommandHandler:nil];
  validator->result_ = YES;
  EXPECT_TRUE([window_ validateUserInterfaceItem:item]);
  validator->result_ = NO;
  EXPECT_FALSE([window_ validateUserInterfaceItem:item]);
  [NSApp setDelegate:appDelegate];
  EXPECT_EQ("app app defaultValidate ", log_);

  // Other actions go to the window's own validation.
  log_.clear();
  [item setAction:@selector(performClose:)];
  window_->defaultValidateResult_ = YES;
  EXPECT_TRUE([window_ validateUserInterfaceItem:item]);
  EXPECT_EQ("defaultValidate ", log_);
}

TEST_F(CommandDispatcherTest, RedispatchAnswersWhetherTheEventWasHandled) {
  ScopedKeyEventRoutingApplication application;
  // During a redispatch only the extension check may take a key
  // equivalent; the window's own handling already had its turn.
  delegate_->preResult_ = YES;
  window_->defaultKeyEquivalentResult_ = YES;
  EXPECT_FALSE([window_ redispatchKeyEvent:KeyEvent(NSKeyDown, window_)]);
  // The event came back to the window, which dropped it.
  EXPECT_EQ("extension(redispatch) ", log_);

  log_.clear();
  delegate_->extensionResult_ = YES;
  EXPECT_TRUE([window_ redispatchKeyEvent:KeyEvent(NSKeyDown, window_)]);
  EXPECT_EQ("extension(redispatch) ", log_);

  // Outside a redispatch events go through.
  EXPECT_FALSE([window_->dispatcher_ preSendEvent:KeyEvent(NSKeyDown, window_)]);
  log_.clear();
  [window_ sendEvent:KeyEvent(NSKeyUp, window_)];
  EXPECT_EQ("send ", log_);
}

TEST_F(CommandDispatcherTest, EventsOfOtherWindowsAreMadeOverForTheOwner) {
  ScopedKeyEventRoutingApplication application;
  CocoaTestHelperWindow* other = [[[CocoaTestHelperWindow alloc] init] autorelease];
  for (NSEventType type : {NSKeyDown, NSFlagsChanged}) {
    [window_ redispatchKeyEvent:KeyEvent(type, other)];
    NSEvent* sent = window_->lastSentEvent_;
    ASSERT_TRUE(sent);
    EXPECT_EQ(type, [sent type]);
    EXPECT_EQ([window_ windowNumber], [sent windowNumber]);
    EXPECT_EQ(NSCommandKeyMask, [sent modifierFlags] & NSCommandKeyMask);
    EXPECT_EQ(5, [sent timestamp]);
    EXPECT_EQ(8, [sent keyCode]);
    // A flags-changed event has no characters to read.
    if (type == NSKeyDown) {
      EXPECT_TRUE([@"c" isEqualToString:[sent characters]]);
      EXPECT_TRUE([@"c" isEqualToString:[sent charactersIgnoringModifiers]]);
      EXPECT_TRUE([sent isARepeat]);
    }
  }
}

}  // namespace
}  // namespace ui
