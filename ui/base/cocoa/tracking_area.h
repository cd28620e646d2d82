#ifndef UI_BASE_COCOA_TRACKING_AREA_H_
#define UI_BASE_COCOA_TRACKING_AREA_H_

#import <AppKit/AppKit.h>

#include "base/mac/scoped_nsobject.h"

// GCC's Objective-C runtime runs no C++ constructor or destructor of an
// instance variable, so the classes here keep plain retained pointers and
// release them in -dealloc.

@class VxTrackingAreaOwnerProxy;

// A tracking area whose owner can be cut off: AppKit may keep an area (and
// send it events) after its owner is gone, so AppKit's owner is a proxy
// that forwards to the real owner only until -clearOwner.
@interface VxTrackingArea : NSTrackingArea {
 @private
  VxTrackingAreaOwnerProxy* ownerProxy_;  // Strong.
}

// As NSTrackingArea's, with the proxy in place of |owner|.
- (id)initWithRect:(NSRect)rect
           options:(NSTrackingAreaOptions)options
             owner:(id)owner
          userInfo:(NSDictionary*)userInfo;

// No tracking message reaches the owner from now on.
- (void)clearOwner;

// Calls -clearOwner when |window| is about to close.
- (void)clearOwnerWhenWindowWillClose:(NSWindow*)window;

// Whether the mouse is now inside the area's rectangle in |view|.
- (BOOL)mouseInsideTrackingAreaForView:(NSView*)view;

@end

namespace ui {

// Holds one VxTrackingArea and cuts its owner off when it goes.
class ScopedVxTrackingArea {
 public:
  // Takes over |tracking_area|'s reference.
  explicit ScopedVxTrackingArea(VxTrackingArea* tracking_area = nil);
  ScopedVxTrackingArea(const ScopedVxTrackingArea&) = delete;
  ScopedVxTrackingArea& operator=(const ScopedVxTrackingArea&) = delete;
  ~ScopedVxTrackingArea();

  // Releases the held area (its owner stays connected) and takes over
  // |tracking_area|'s reference.
  void reset(VxTrackingArea* tracking_area = nil);

  VxTrackingArea* get() const { return tracking_area_.get(); }

 private:
  base::scoped_nsobject<VxTrackingArea> tracking_area_;
};

}  // namespace ui

#endif  // UI_BASE_COCOA_TRACKING_AREA_H_
