#include "platform/app_kit/ns_color_space_bridge.h"

#import <AppKit/AppKit.h>

namespace platform {

NSString* NSColorSpaceNameForCGColorSpace(CGColorSpaceRef space) {
  const bool calibrated = CGColorSpaceIsCalibrated(space);
  switch (CGColorSpaceGetModel(space)) {
    case kCGColorSpaceModelRGB:
      return calibrated ? NSCalibratedRGBColorSpace : NSDeviceRGBColorSpace;
    case kCGColorSpaceModelMonochrome:
      return calibrated ? NSCalibratedWhiteColorSpace : NSDeviceWhiteColorSpace;
    case kCGColorSpaceModelCMYK:
      return NSDeviceCMYKColorSpace;
    default:
      return nil;
  }
}

CGColorSpaceModel CGColorSpaceModelForNSColorSpaceName(NSString* name) {
  if (!name)
    return kCGColorSpaceModelUnknown;
  if ([name isEqualToString:NSCalibratedRGBColorSpace] ||
      [name isEqualToString:NSDeviceRGBColorSpace])
    return kCGColorSpaceModelRGB;
  if ([name isEqualToString:NSCalibratedWhiteColorSpace] ||
      [name isEqualToString:NSDeviceWhiteColorSpace] ||
      [name isEqualToString:NSCalibratedBlackColorSpace] ||
      [name isEqualToString:NSDeviceBlackColorSpace])
    return kCGColorSpaceModelMonochrome;
  if ([name isEqualToString:NSDeviceCMYKColorSpace])
    return kCGColorSpaceModelCMYK;
  return kCGColorSpaceModelUnknown;
}

}  // namespace platform
