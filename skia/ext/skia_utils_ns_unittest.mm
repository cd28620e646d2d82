#include "skia/ext/skia_utils_ns.h"

#import <AppKit/AppKit.h>

#include "gtest/gtest.h"
#include "skia/include/core/SkBitmap.h"
#include "skia/include/core/SkColorPriv.h"

namespace skia {
namespace {

TEST(SkiaUtilsNSTest, SkColorToSRGBNSColor) {
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  NSColor* color = SkColorToSRGBNSColor(SkColorSetARGB(0x80, 0xff, 0x33, 0x00));
  ASSERT_TRUE(color);
  EXPECT_EQ(4, [color numberOfComponents]);
  CGFloat components[4] = {-1, -1, -1, -1};
  [color getComponents:components];
  EXPECT_DOUBLE_EQ(1.0, components[0]);
  EXPECT_DOUBLE_EQ(0.2, components[1]);
  EXPECT_DOUBLE_EQ(0.0, components[2]);
  EXPECT_DOUBLE_EQ(128 / 255.0, components[3]);
  [pool drain];
}

TEST(SkiaUtilsNSTest, SkBitmapToNSBitmapImageRepWithColorSpace) {
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  SkBitmap bitmap;
  bitmap.allocN32Pixels(3, 2);
  bitmap.eraseColor(SkColorSetARGB(0x80, 0xff, 0x40, 0x00));
  *bitmap.getAddr32(2, 1) = SkPreMultiplyColor(SK_ColorBLUE);

  CGColorSpaceRef generic = CGColorSpaceCreateGenericRGB();
  CGColorSpaceRef device = CGColorSpaceCreateDeviceRGB();
  const struct {
    CGColorSpaceRef space;
    NSString* name;
  } cases[] = {
      {generic, NSCalibratedRGBColorSpace},
      {device, NSDeviceRGBColorSpace},
      {nullptr, NSDeviceRGBColorSpace},
  };
  for (const auto& c : cases) {
    NSBitmapImageRep* rep = SkBitmapToNSBitmapImageRepWithColorSpace(bitmap, c.space);
    ASSERT_TRUE(rep);
    EXPECT_TRUE([[rep colorSpaceName] isEqualToString:c.name]);
    EXPECT_EQ(3, [rep pixelsWide]);
    EXPECT_EQ(2, [rep pixelsHigh]);
    // Premultiplied red, green, blue, alpha.
    const unsigned char* pixels = [rep bitmapData];
    EXPECT_EQ(0x80, pixels[0]);
    EXPECT_EQ(0x20, pixels[1]);
    EXPECT_EQ(0x00, pixels[2]);
    EXPECT_EQ(0x80, pixels[3]);
    const unsigned char* last = pixels + [rep bytesPerRow] + 2 * 4;
    EXPECT_EQ(0x00, last[0]);
    EXPECT_EQ(0xff, last[2]);
    EXPECT_EQ(0xff, last[3]);
  }

  // No pixels, or a space that cannot hold them: nothing.
  CGColorSpaceRef gray = CGColorSpaceCreateDeviceGray();
  EXPECT_EQ(nil, SkBitmapToNSBitmapImageRepWithColorSpace(SkBitmap(), generic));
  EXPECT_EQ(nil, SkBitmapToNSBitmapImageRepWithColorSpace(bitmap, gray));
  CGColorSpaceRelease(gray);
  CGColorSpaceRelease(device);
  CGColorSpaceRelease(generic);
  [pool drain];
}

}  // namespace
}  // namespace skia
