#include "ui/gfx/image/image.h"

#import <AppKit/AppKit.h>
#include <limits.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "base/memory/ref_counted_memory.h"
#include "gtest/gtest.h"
#include "skia/include/core/SkBitmap.h"
#include "ui/gfx/image/image_internal.h"
#include "ui/gfx/image/image_skia.h"
#include "ui/gfx/image/image_skia_source.h"
#include "ui/gfx/image/image_util_mac.h"
#include "ui/gfx/scoped_ns_graphics_context_save_gstate_mac.h"

namespace gfx {
namespace {

scoped_refptr<base::RefCountedMemory> Bytes(const std::string& text) {
  scoped_refptr<base::RefCountedString> bytes(new base::RefCountedString);
  bytes->data() = text;
  return bytes;
}

// PNG bytes of a |size| x |size| opaque picture of |color|.
scoped_refptr<base::RefCountedMemory> MakePNG(int size, SkColor color) {
  NSBitmapImageRep* rep = [[[NSBitmapImageRep alloc] initWithBitmapDataPlanes:NULL
                                                                   pixelsWide:size
                                                                   pixelsHigh:size
                                                                bitsPerSample:8
                                                              samplesPerPixel:4
                                                                     hasAlpha:YES
                                                                     isPlanar:NO
                                                               colorSpaceName:NSDeviceRGBColorSpace
                                                                  bytesPerRow:size * 4
                                                                 bitsPerPixel:32] autorelease];
  unsigned char* pixels = [rep bitmapData];
  for (int i = 0; i < size * size; ++i) {
    pixels[4 * i] = SkColorGetR(color);
    pixels[4 * i + 1] = SkColorGetG(color);
    pixels[4 * i + 2] = SkColorGetB(color);
    pixels[4 * i + 3] = 0xff;
  }
  NSData* png = [rep representationUsingType:NSPNGFileType properties:nil];
  return Bytes(std::string(static_cast<const char*>([png bytes]), [png length]));
}

NSBitmapImageRep* BitmapOf(NSImage* image, size_t index) {
  return static_cast<NSBitmapImageRep*>([[image representations] objectAtIndex:index]);
}

bool HasDisplay() {
  return getenv("DISPLAY") != nullptr;
}

// Draws a solid bitmap of the scale asked for, |dip| points on a side.
class SolidSource : public ImageSkiaSource {
 public:
  SolidSource(int dip, SkColor color) : dip_(dip), color_(color) {}
  ImageSkiaRep GetImageForScale(float scale) override {
    SkBitmap bitmap;
    bitmap.allocN32Pixels(static_cast<int>(dip_ * scale), static_cast<int>(dip_ * scale));
    bitmap.eraseColor(color_);
    return ImageSkiaRep(bitmap, scale);
  }

 private:
  int dip_;
  SkColor color_;
};

class ImageMacTest : public testing::Test {
 protected:
  ImageMacTest() : pool_([[NSAutoreleasePool alloc] init]) {}
  ~ImageMacTest() override { [pool_ drain]; }

  NSAutoreleasePool* pool_;
};

TEST_F(ImageMacTest, EmptyImage) {
  Image empty;
  EXPECT_TRUE(empty.IsEmpty());
  EXPECT_TRUE(Image(ImageSkia()).IsEmpty());
  EXPECT_TRUE(Image(std::vector<ImagePNGRep>()).IsEmpty());
  EXPECT_TRUE(Image(static_cast<NSImage*>(nil)).IsEmpty());
  EXPECT_DEATH(empty.ToNSImage(), "storage_.get()");
}

TEST_F(ImageMacTest, PNGScalesMakeOneImageSizedByTheFirst) {
  std::vector<ImagePNGRep> reps;
  reps.push_back(ImagePNGRep(MakePNG(16, SK_ColorGREEN), 1.0f));
  reps.push_back(ImagePNGRep(MakePNG(32, SK_ColorGREEN), 2.0f));
  Image image(reps);
  ASSERT_FALSE(image.IsEmpty());
  EXPECT_EQ(Image::kImageRepPNG, image.DefaultRepresentationType());
  EXPECT_EQ(Size(16, 16), image.GetRepresentation(Image::kImageRepPNG, true)->Size());
  EXPECT_EQ(nullptr, image.GetRepresentation(Image::kImageRepCocoa, false));

  // A copy shares the storage: what it converts, the original holds.
  Image copy = image;
  NSImage* ns_image = copy.ToNSImage();
  ASSERT_TRUE(ns_image);
  EXPECT_EQ(ns_image, image.ToNSImage());
  EXPECT_EQ(Image::kImageRepPNG, image.DefaultRepresentationType());
  EXPECT_NE(nullptr, image.GetRepresentation(Image::kImageRepPNG, false));
  EXPECT_EQ(Size(16, 16), image.GetRepresentation(Image::kImageRepCocoa, true)->Size());

  EXPECT_TRUE(NSEqualSizes(NSMakeSize(16, 16), [ns_image size]));
  ASSERT_EQ(2u, [[ns_image representations] count]);
  EXPECT_EQ(16, [BitmapOf(ns_image, 0) pixelsWide]);
  EXPECT_EQ(32, [BitmapOf(ns_image, 1) pixelsWide]);
  // Tagged with the image's calibrated RGB space.
  EXPECT_TRUE([[BitmapOf(ns_image, 1) colorSpaceName] isEqualToString:NSCalibratedRGBColorSpace]);
}

TEST_F(ImageMacTest, PNGBitmapsAreRetaggedOnlyWithinTheirModel) {
  std::vector<ImagePNGRep> reps(1, ImagePNGRep(MakePNG(4, SK_ColorRED), 1.0f));
  CGColorSpaceRef device_rgb = CGColorSpaceCreateDeviceRGB();
  CGColorSpaceRef gray = CGColorSpaceCreateDeviceGray();
  const struct {
    CGColorSpaceRef space;
    NSString* name;
  } cases[] = {
      {internal::DefaultImageColorSpace(), NSCalibratedRGBColorSpace},
      {device_rgb, NSDeviceRGBColorSpace},
      // Another model: the decoded RGB bitmap keeps its space.
      {gray, NSCalibratedRGBColorSpace},
  };
  for (const auto& c : cases) {
    NSImage* image = internal::NSImageFromPNG(reps, c.space);
    NSString* name = [BitmapOf(image, 0) colorSpaceName];
    EXPECT_TRUE([name isEqualToString:c.name]) << [name UTF8String];
    EXPECT_EQ(4, [BitmapOf(image, 0) pixelsWide]);
    [image release];
  }
  CGColorSpaceRelease(gray);
  CGColorSpaceRelease(device_rgb);
}

TEST_F(ImageMacTest, UndecodablePNGGivesTheRedErrorImage) {
  // The error image is drawn, which needs a display.
  if (!HasDisplay())
    GTEST_SKIP() << "no display";
  [NSApplication sharedApplication];
  struct Case {
    std::vector<ImagePNGRep> reps;
    const char* log;
  } cases[] = {
      {{}, "Unable to decode PNG."},
      {{ImagePNGRep(MakePNG(16, SK_ColorGREEN), 1.0f), ImagePNGRep(Bytes("not a png"), 2.0f)},
       "Unable to decode PNG at 2."},
  };
  for (const Case& c : cases) {
    testing::internal::CaptureStderr();
    NSImage* image = internal::NSImageFromPNG(c.reps, internal::DefaultImageColorSpace());
    std::string log = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(image);
    EXPECT_NE(std::string::npos, log.find(c.log)) << log;
    EXPECT_TRUE(NSEqualSizes(NSMakeSize(16, 16), [image size]));
    NSBitmapImageRep* pixels = [[[NSBitmapImageRep alloc]
        initWithData:[image TIFFRepresentation]] autorelease];
    NSColor* color = [[pixels colorAtX:8 y:8] colorUsingColorSpaceName:NSDeviceRGBColorSpace];
    EXPECT_DOUBLE_EQ(1.0, [color redComponent]);
    EXPECT_DOUBLE_EQ(0.0, [color greenComponent]);
    EXPECT_DOUBLE_EQ(1.0, [color alphaComponent]);
    [image release];
  }
}

TEST_F(ImageMacTest, ImageSkiaBecomesOneBitmapPerScale) {
  std::vector<float> scales = {1.0f, 2.0f};
  ImageSkia::SetSupportedScales(scales);
  ImageSkia skia(new SolidSource(8, SkColorSetARGB(0x80, 0xff, 0, 0)), Size(8, 8));
  Image image(skia);
  EXPECT_EQ(Image::kImageRepSkia, image.DefaultRepresentationType());
  NSImage* ns_image = image.ToNSImage();
  EXPECT_TRUE(NSEqualSizes(NSMakeSize(8, 8), [ns_image size]));
  ASSERT_EQ(2u, [[ns_image representations] count]);
  EXPECT_EQ(8, [BitmapOf(ns_image, 0) pixelsWide]);
  NSBitmapImageRep* double_scale = BitmapOf(ns_image, 1);
  EXPECT_EQ(16, [double_scale pixelsHigh]);
  EXPECT_TRUE([[double_scale colorSpaceName] isEqualToString:NSCalibratedRGBColorSpace]);
  EXPECT_EQ(ns_image, image.ToNSImage());
  EXPECT_EQ(nil, NSImageFromImageSkiaWithColorSpace(ImageSkia(), nullptr));
  ImageSkia::SetSupportedScales(std::vector<float>());
}

TEST_F(ImageMacTest, NSImageSizeTruncatesAndClamps) {
  const struct {
    NSSize size;
    Size expected;
  } cases[] = {
      {NSMakeSize(10.9, 3.2), Size(10, 3)},
      {NSMakeSize(0.5, 1e12), Size(0, INT_MAX)},
  };
  for (const auto& c : cases) {
    NSImage* image = [[[NSImage alloc] initWithSize:c.size] autorelease];
    EXPECT_EQ(c.expected, internal::NSImageSize(image));
  }
  Image image([[[NSImage alloc] initWithSize:NSMakeSize(10.9, 3.2)] autorelease]);
  EXPECT_EQ(Image::kImageRepCocoa, image.DefaultRepresentationType());
  EXPECT_EQ(10, image.GetRepresentation(Image::kImageRepCocoa, true)->Width());
  EXPECT_DEATH(image.GetRepresentation(Image::kImageRepPNG, true)->AsImageRepPNG(), "!must_exist");
  EXPECT_DEATH(image.GetRepresentation(Image::kImageRepCocoa, true)->AsImageRepSkia(),
               "type_ == Image::kImageRepSkia");
}

TEST_F(ImageMacTest, AddingASecondRepresentationOfATypeIsFatal) {
  ImageSkia skia(new SolidSource(1, SK_ColorBLUE), Size(1, 1));
  Image image(skia);
  EXPECT_DEATH(image.AddRepresentation(
                   std::unique_ptr<internal::ImageRep>(new internal::ImageRepSkia(skia))),
               "type was already in map.");
}

TEST_F(ImageMacTest, GraphicsStateIsRestoredAtScopeEnd) {
  if (!HasDisplay())
    GTEST_SKIP() << "no display";
  [NSApplication sharedApplication];
  NSImage* canvas = [[[NSImage alloc] initWithSize:NSMakeSize(4, 4)] autorelease];
  [canvas lockFocus];
  NSGraphicsContext* context = [NSGraphicsContext currentContext];
  NSAffineTransform* before = [context GSCurrentCTM];
  {
    ScopedNSGraphicsContextSaveGState save;
    NSAffineTransform* shift = [NSAffineTransform transform];
    [shift translateXBy:3 yBy:5];
    [shift concat];
    EXPECT_FALSE([before isEqual:[context GSCurrentCTM]]);
  }
  EXPECT_EQ(context, [NSGraphicsContext currentContext]);
  EXPECT_TRUE(NSEqualPoints([before transformPoint:NSZeroPoint],
                            [[context GSCurrentCTM] transformPoint:NSZeroPoint]));
  [canvas unlockFocus];
}

}  // namespace
}  // namespace gfx
