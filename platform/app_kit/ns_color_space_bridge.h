// Between the CoreGraphics stand-in's colour spaces and the colour-space
// names GNUstep's AppKit tags its bitmaps with. AppKit's NSColorSpace
// cannot be made from a CGColorSpace here, nor asked of a bitmap; the
// space's name carries the same information (model and calibration).

#ifndef PLATFORM_APP_KIT_NS_COLOR_SPACE_BRIDGE_H_
#define PLATFORM_APP_KIT_NS_COLOR_SPACE_BRIDGE_H_

#include "platform/core_graphics/cg_color_space.h"

@class NSString;

namespace platform {

// The AppKit name of |space|'s kind, or nil for NULL or a model AppKit has
// no bitmap space for.
NSString* NSColorSpaceNameForCGColorSpace(CGColorSpaceRef space);

// The model of the AppKit space |name| (kCGColorSpaceModelUnknown for nil
// or a name without one).
CGColorSpaceModel CGColorSpaceModelForNSColorSpaceName(NSString* name);

}  // namespace platform

#endif  // PLATFORM_APP_KIT_NS_COLOR_SPACE_BRIDGE_H_
