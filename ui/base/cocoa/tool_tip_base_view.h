#ifndef UI_BASE_COCOA_TOOL_TIP_BASE_VIEW_H_
#define UI_BASE_COCOA_TOOL_TIP_BASE_VIEW_H_

#import <AppKit/AppKit.h>

#import "ui/base/cocoa/base_view.h"

// A base view that can show a tool tip at once, under the mouse, rather
// than after AppKit's hover delay. It takes over the tracking rectangle
// AppKit's tool-tip machinery registers, so that it can send that owner the
// entered and exited events itself.
@interface ToolTipBaseView : BaseView {
 @private
  id trackingRectOwner_;  // Not retained.
  void* trackingRectUserData_;
  NSTrackingRectTag lastToolTipTag_;
  NSString* toolTip_;  // Strong copy.
}

// Shows |string| as the view's tool tip now; nil or empty hides it.
- (void)setToolTipAtMousePoint:(NSString*)string;

// The tool-tip owner's answer: the current tool tip.
- (NSString*)view:(NSView*)view
    stringForToolTip:(NSToolTipTag)tag
               point:(NSPoint)point
            userData:(void*)data;

@end

#endif  // UI_BASE_COCOA_TOOL_TIP_BASE_VIEW_H_
