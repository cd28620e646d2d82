#import "ui/base/cocoa/command_dispatcher.h"

#include "base/logging.h"
#import "platform/app_kit/app_kit_additions.h"
#import "ui/base/cocoa/cocoa_base_utils.h"

// What the command handler answers.
@interface NSObject (CommandHandler)
- (BOOL)validateUserInterfaceItem:(id<NSValidatedUserInterfaceItem>)item window:(NSWindow*)window;
- (void)commandDispatch:(id)sender window:(NSWindow*)window;
- (void)commandDispatchUsingKeyModifiers:(id)sender window:(NSWindow*)window;
@end

@implementation CommandDispatcher

- (id)initWithOwner:(NSWindow<CommandDispatchingWindow>*)owner {
  if ((self = [super init]))
    owner_ = owner;
  return self;
}

- (id<CommandDispatcherDelegate>)delegate {
  return delegate_;
}

- (void)setDelegate:(id<CommandDispatcherDelegate>)delegate {
  delegate_ = delegate;
}

- (BOOL)performKeyEquivalent:(NSEvent*)event {
  if ([delegate_ eventHandledByExtensionCommand:event isRedispatch:redispatchingEvent_])
    return YES;

  // The event came back from a redispatch unhandled: the application goes
  // on with it (menus, then the window).
  if (redispatchingEvent_)
    return NO;

  if ([owner_ isKeyWindow]) {
    id responder = [owner_ firstResponder];
    if ([responder conformsToProtocol:@protocol(CommandDispatcherTarget)])
      return [responder performKeyEquivalent:event];
  }

  if ([delegate_ prePerformKeyEquivalent:event window:owner_])
    return YES;
  if ([owner_ defaultPerformKeyEquivalent:event])
    return YES;
  if ([delegate_ postPerformKeyEquivalent:event window:owner_])
    return YES;

  return [[self bubbleParent] performKeyEquivalent:event];
}

- (BOOL)validateUserInterfaceItem:(id<NSValidatedUserInterfaceItem>)item
                       forHandler:(id)handler {
  SEL action = [item action];
  if (sel_isEqual(action, @selector(commandDispatch:)) ||
      sel_isEqual(action, @selector(commandDispatchUsingKeyModifiers:))) {
    if (handler)
      return [handler validateUserInterfaceItem:item window:owner_];

    // Commands of a window without a handler are the application's.
    id appController = [NSApp delegate];
    CHECK([appController conformsToProtocol:@protocol(NSUserInterfaceValidations)]);
    if ([appController validateUserInterfaceItem:item])
      return YES;
  }

  if ([owner_ defaultValidateUserInterfaceItem:item])
    return YES;

  id parent = [self bubbleParent];
  return [parent validateUserInterfaceItem:item];
}

- (BOOL)redispatchKeyEvent:(NSEvent*)event {
  CHECK(event);
  NSEventType eventType = [event type];
  if (eventType != NSKeyDown && eventType != NSKeyUp && eventType != NSFlagsChanged) {
    NOTREACHED();
    return YES;  // Pretend it was handled: nothing else may take it.
  }

  // An event of another window is made over for the owner.
  if ([event window] != owner_) {
    NSPoint locationInScreen =
        ui::ConvertPointFromWindowToScreen([event window], [event locationInWindow]);
    NSPoint location = ui::ConvertPointFromScreenToWindow(owner_, locationInScreen);
    const BOOL isKey = eventType != NSFlagsChanged;
    event = [NSEvent keyEventWithType:eventType
                             location:location
                        modifierFlags:[event modifierFlags]
                            timestamp:[event timestamp]
                         windowNumber:[owner_ windowNumber]
                              context:nil
                           characters:isKey ? [event characters] : nil
          charactersIgnoringModifiers:isKey ? [event charactersIgnoringModifiers] : nil
                            isARepeat:isKey ? [event isARepeat] : NO
                              keyCode:[event keyCode]];
  }

  eventHandled_ = YES;
  redispatchingEvent_ = YES;
  [NSApp sendEvent:event];
  redispatchingEvent_ = NO;
  // -preSendEvent: cleared it if the event came back.
  return eventHandled_;
}

- (BOOL)preSendEvent:(NSEvent*)event {
  if (redispatchingEvent_) {
    // The event went round the application unhandled and came back.
    eventHandled_ = NO;
    return YES;
  }
  return NO;
}

- (void)dispatch:(id)sender forHandler:(id)handler {
  if (handler)
    [handler commandDispatch:sender window:owner_];
  else
    [[self bubbleParent] commandDispatch:sender];
}

- (void)dispatchUsingKeyModifiers:(id)sender forHandler:(id)handler {
  if (handler)
    [handler commandDispatchUsingKeyModifiers:sender window:owner_];
  else
    [[self bubbleParent] commandDispatchUsingKeyModifiers:sender];
}

- (NSWindow<CommandDispatchingWindow>*)bubbleParent {
  NSWindow* parent = [owner_ parentWindow];
  if (parent && [parent hasKeyAppearance] &&
      [parent conformsToProtocol:@protocol(CommandDispatchingWindow)])
    return static_cast<NSWindow<CommandDispatchingWindow>*>(parent);
  return nil;
}

@end
