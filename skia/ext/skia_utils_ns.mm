#include "skia/ext/skia_utils_ns.h"

#import <AppKit/AppKit.h>

#include "platform/app_kit/ns_color_space_bridge.h"
#include "skia/include/core/SkBitmap.h"

namespace skia {

namespace {

// Not every AppKit names an sRGB space; its generic RGB space is the
// calibrated one that stands for it there.
NSColorSpace* SRGBColorSpace() {
  SEL srgb = @selector(sRGBColorSpace);
  if ([NSColorSpace respondsToSelector:srgb])
    return [NSColorSpace performSelector:srgb];
  return [NSColorSpace genericRGBColorSpace];
}

}  // namespace

NSColor* SkColorToSRGBNSColor(SkColor color) {
  const CGFloat components[] = {SkColorGetR(color) / 255.0, SkColorGetG(color) / 255.0,
                                SkColorGetB(color) / 255.0, SkColorGetA(color) / 255.0};
  return [NSColor colorWithColorSpace:SRGBColorSpace() components:components count:4];
}

NSBitmapImageRep* SkBitmapToNSBitmapImageRepWithColorSpace(const SkBitmap& bitmap,
                                                           CGColorSpaceRef color_space) {
  if (color_space && CGColorSpaceGetModel(color_space) != kCGColorSpaceModelRGB)
    return nil;
  if (bitmap.drawsNothing())
    return nil;
  NSString* space_name = color_space ? platform::NSColorSpaceNameForCGColorSpace(color_space)
                                     : NSDeviceRGBColorSpace;
  const int width = bitmap.width();
  const int height = bitmap.height();
  NSBitmapImageRep* rep = [[[NSBitmapImageRep alloc] initWithBitmapDataPlanes:NULL
                                                                   pixelsWide:width
                                                                   pixelsHigh:height
                                                                bitsPerSample:8
                                                              samplesPerPixel:4
                                                                     hasAlpha:YES
                                                                     isPlanar:NO
                                                               colorSpaceName:space_name
                                                                  bytesPerRow:width * 4
                                                                 bitsPerPixel:32] autorelease];
  // AppKit's default layout: premultiplied red, green, blue, alpha.
  const SkImageInfo rgba = SkImageInfo::Make(width, height, kRGBA_8888_SkColorType,
                                             kPremul_SkAlphaType);
  if (!rep || !bitmap.readPixels(rgba, [rep bitmapData], width * 4, 0, 0))
    return nil;
  return rep;
}

}  // namespace skia
