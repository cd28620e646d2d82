#ifndef UI_BASE_COCOA_COMMAND_DISPATCHER_H_
#define UI_BASE_COCOA_COMMAND_DISPATCHER_H_

#import <AppKit/AppKit.h>

@protocol CommandDispatcherDelegate;
@protocol CommandDispatchingWindow;

// A first responder that adopts this gets the key window's key
// equivalents right after the delegate's extension-command check.
@protocol CommandDispatcherTarget
- (BOOL)performKeyEquivalent:(NSEvent*)event;
@end

// The engine of a window that routes key equivalents, menu validation and
// commands through a delegate, a command handler and its parent windows.
// The window (its owner) adopts CommandDispatchingWindow, forwards those
// calls here and calls -preSendEvent: first thing in -sendEvent:.
@interface CommandDispatcher : NSObject {
 @private
  BOOL redispatchingEvent_;
  BOOL eventHandled_;
  NSWindow<CommandDispatchingWindow>* owner_;  // Weak, owns this.
  id<CommandDispatcherDelegate> delegate_;     // Weak.
}

- (id)initWithOwner:(NSWindow<CommandDispatchingWindow>*)owner;

- (id<CommandDispatcherDelegate>)delegate;
- (void)setDelegate:(id<CommandDispatcherDelegate>)delegate;

// The owner's -performKeyEquivalent:.
- (BOOL)performKeyEquivalent:(NSEvent*)event;

// The owner's -validateUserInterfaceItem:. |handler| answers commands
// (-validateUserInterfaceItem:window:), or nil.
- (BOOL)validateUserInterfaceItem:(id<NSValidatedUserInterfaceItem>)item
                       forHandler:(id)handler;

// Sends a key-down, key-up or flags-changed |event| through the
// application's event path again, on behalf of the owner. YES when it was
// handled.
- (BOOL)redispatchKeyEvent:(NSEvent*)event;

// Called by the owner's -sendEvent: before anything else. YES when the
// event came back unhandled from a redispatch: the owner then drops it.
- (BOOL)preSendEvent:(NSEvent*)event;

// The owner's -commandDispatch: and -commandDispatchUsingKeyModifiers:,
// sent to |handler| (-commandDispatch:window:, ...) or, without one, to the
// bubble parent.
- (void)dispatch:(id)sender forHandler:(id)handler;
- (void)dispatchUsingKeyModifiers:(id)sender forHandler:(id)handler;

// The parent window that commands bubble up to: the owner's parent when it
// has key appearance and dispatches commands itself, else nil.
- (NSWindow<CommandDispatchingWindow>*)bubbleParent;

@end

// Adopted by a window that owns a CommandDispatcher.
@protocol CommandDispatchingWindow
// |commandHandler| answers -validateUserInterfaceItem:window:,
// -commandDispatch:window: and -commandDispatchUsingKeyModifiers:window:.
- (void)setCommandHandler:(id)commandHandler;
- (BOOL)redispatchKeyEvent:(NSEvent*)event;
// NSWindow's own handling, without the dispatcher.
- (BOOL)defaultPerformKeyEquivalent:(NSEvent*)event;
- (BOOL)defaultValidateUserInterfaceItem:(id<NSValidatedUserInterfaceItem>)item;
- (void)commandDispatch:(id)sender;
- (void)commandDispatchUsingKeyModifiers:(id)sender;
@end

@protocol CommandDispatcherDelegate
// YES when an extension's keyboard command took |event|.
- (BOOL)eventHandledByExtensionCommand:(NSEvent*)event isRedispatch:(BOOL)isRedispatch;
// Before and after the window's own key-equivalent handling; YES takes the
// event.
- (BOOL)prePerformKeyEquivalent:(NSEvent*)event window:(NSWindow*)window;
- (BOOL)postPerformKeyEquivalent:(NSEvent*)event window:(NSWindow*)window;
@end

#endif  // UI_BASE_COCOA_COMMAND_DISPATCHER_H_
