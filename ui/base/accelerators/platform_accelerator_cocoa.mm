#include "ui/base/accelerators/platform_accelerator_cocoa.h"

namespace ui {

PlatformAcceleratorCocoa::PlatformAcceleratorCocoa(NSString* characters,
                                                   NSUInteger modifier_mask)
    : characters_([characters copy]), modifier_mask_(modifier_mask) {}

PlatformAcceleratorCocoa::~PlatformAcceleratorCocoa() {
  [characters_ release];
}

}  // namespace ui
