#include "skia/ext/skia_utils_ns.h"

#import <AppKit/AppKit.h>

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

}  // namespace skia
