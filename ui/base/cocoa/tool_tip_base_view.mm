#import "ui/base/cocoa/tool_tip_base_view.h"

#include "base/logging.h"

namespace {

// The tag this view reports for every tracking rectangle AppKit asks it to
// add: it adds none of them.
const NSTrackingRectTag kTrackingRectTag = 0xBADFACE;

}  // namespace

// AppKit's private registration calls, which its tool-tip machinery uses
// on some releases instead of the public ones.
@interface ToolTipBaseView (AppKitTrackingRects)
- (NSTrackingRectTag)_addTrackingRect:(NSRect)rect
                                owner:(id)owner
                             userData:(void*)data
                         assumeInside:(BOOL)assumeInside
                       useTrackingNum:(int)tag;
- (void)_addTrackingRects:(NSRect*)rects
                    owner:(id)owner
             userDataList:(void**)userDataList
         assumeInsideList:(BOOL*)assumeInsideList
             trackingNums:(NSTrackingRectTag*)trackingNums
                    count:(int)count;
- (void)_removeTrackingRects:(NSTrackingRectTag*)tags count:(int)count;
- (void)_sendToolTipMouseExited;
- (void)_sendToolTipMouseEntered;
- (NSEvent*)toolTipEventOfType:(NSEventType)type;
@end

@implementation ToolTipBaseView

- (void)dealloc {
  [toolTip_ release];
  [super dealloc];
}

- (NSTrackingRectTag)addTrackingRect:(NSRect)rect
                               owner:(id)owner
                            userData:(void*)data
                        assumeInside:(BOOL)assumeInside {
  // This AppKit's tool-tip machinery drops its rectangles without telling
  // the view when the tool tips are removed, and registers again.
  CHECK(trackingRectOwner_ == nil || trackingRectOwner_ == owner);
  trackingRectOwner_ = owner;
  trackingRectUserData_ = data;
  return kTrackingRectTag;
}

- (NSTrackingRectTag)_addTrackingRect:(NSRect)rect
                                owner:(id)owner
                             userData:(void*)data
                         assumeInside:(BOOL)assumeInside
                       useTrackingNum:(int)tag {
  CHECK(tag == 0 || tag == kTrackingRectTag);
  CHECK(trackingRectOwner_ == nil);
  trackingRectOwner_ = owner;
  trackingRectUserData_ = data;
  return kTrackingRectTag;
}

- (void)_addTrackingRects:(NSRect*)rects
                    owner:(id)owner
             userDataList:(void**)userDataList
         assumeInsideList:(BOOL*)assumeInsideList
             trackingNums:(NSTrackingRectTag*)trackingNums
                    count:(int)count {
  CHECK(count == 1);
  CHECK(trackingNums[0] == 0 || trackingNums[0] == kTrackingRectTag);
  CHECK(trackingRectOwner_ == nil);
  trackingRectOwner_ = owner;
  trackingRectUserData_ = userDataList[0];
  trackingNums[0] = kTrackingRectTag;
}

- (void)removeTrackingRect:(NSTrackingRectTag)tag {
  if (tag == 0)
    return;
  if (tag == kTrackingRectTag) {
    trackingRectOwner_ = nil;
    return;
  }
  if (tag == lastToolTipTag_) {
    [super removeTrackingRect:tag];
    lastToolTipTag_ = 0;
    return;
  }
  // No other rectangle was handed out.
  NOTREACHED();
}

- (void)_removeTrackingRects:(NSTrackingRectTag*)tags count:(int)count {
  for (int i = 0; i < count; ++i) {
    NSTrackingRectTag tag = tags[i];
    if (tag == 0)
      continue;
    CHECK(tag == kTrackingRectTag);
    trackingRectOwner_ = nil;
  }
}

// An entered or exited event of the tool-tip rectangle, for its owner.
- (NSEvent*)toolTipEventOfType:(NSEventType)type {
  return [NSEvent enterExitEventWithType:type
                                location:NSZeroPoint
                           modifierFlags:0
                               timestamp:[[NSApp currentEvent] timestamp]
                            windowNumber:[[self window] windowNumber]
                                 context:NULL
                             eventNumber:0
                          trackingNumber:kTrackingRectTag
                                userData:trackingRectUserData_];
}

- (void)_sendToolTipMouseExited {
  [trackingRectOwner_ mouseExited:[self toolTipEventOfType:NSMouseExited]];
}

- (void)_sendToolTipMouseEntered {
  [trackingRectOwner_ mouseEntered:[self toolTipEventOfType:NSMouseEntered]];
}

- (void)setToolTipAtMousePoint:(NSString*)string {
  NSString* toolTip = [string length] == 0 ? nil : string;
  if (!toolTip) {
    if (toolTip_) {
      [self _sendToolTipMouseExited];
      [toolTip_ release];
      toolTip_ = nil;
    }
    return;
  }
  if ([toolTip isEqualToString:toolTip_])
    return;
  if (toolTip_)
    [self _sendToolTipMouseExited];
  [toolTip_ release];
  toolTip_ = [toolTip copy];
  // A rectangle far larger than the view, so the tip shows wherever the
  // mouse is.
  [self removeAllToolTips];
  NSRect rect = NSMakeRect(-100000, -100000, 200000, 200000);
  lastToolTipTag_ = [self addToolTipRect:rect owner:self userData:NULL];
  [self _sendToolTipMouseEntered];
}

- (NSString*)view:(NSView*)view
    stringForToolTip:(NSToolTipTag)tag
               point:(NSPoint)point
            userData:(void*)data {
  return [[toolTip_ copy] autorelease];
}

@end
