#ifndef UI_BASE_ACCELERATORS_PLATFORM_ACCELERATOR_COCOA_H_
#define UI_BASE_ACCELERATORS_PLATFORM_ACCELERATOR_COCOA_H_

#import <Foundation/Foundation.h>

#include "ui/base/accelerators/platform_accelerator.h"

namespace ui {

// An accelerator as a Cocoa key equivalent: the characters and the
// modifier mask of a menu item's key equivalent.
class PlatformAcceleratorCocoa : public PlatformAccelerator {
 public:
  PlatformAcceleratorCocoa(NSString* characters, NSUInteger modifier_mask);
  PlatformAcceleratorCocoa(const PlatformAcceleratorCocoa&) = delete;
  PlatformAcceleratorCocoa& operator=(const PlatformAcceleratorCocoa&) = delete;
  ~PlatformAcceleratorCocoa() override;

  NSString* characters() const { return characters_; }
  NSUInteger modifier_mask() const { return modifier_mask_; }

 private:
  NSString* characters_;  // Strong copy.
  NSUInteger modifier_mask_;
};

}  // namespace ui

#endif  // UI_BASE_ACCELERATORS_PLATFORM_ACCELERATOR_COCOA_H_
