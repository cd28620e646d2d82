#include "ui/gfx/image/image.h"

#import <AppKit/AppKit.h>

#include "base/logging.h"
#include "platform/app_kit/ns_color_space_bridge.h"
#include "skia/ext/skia_utils_ns.h"
#include "ui/gfx/geometry/safe_integer_conversions.h"
#include "ui/gfx/image/image_internal.h"
#include "ui/gfx/image/image_skia.h"
#include "ui/gfx/image/image_util_mac.h"

namespace gfx {
namespace internal {

class ImageRepCocoa : public ImageRep {
 public:
  explicit ImageRepCocoa(NSImage* image) : ImageRep(Image::kImageRepCocoa), image_([image retain]) {
    CHECK(image);
  }
  ~ImageRepCocoa() override { [image_ release]; }

  int Width() const override { return Size().width(); }
  int Height() const override { return Size().height(); }
  gfx::Size Size() const override { return NSImageSize(image_); }

  NSImage* image() const { return image_; }

 private:
  NSImage* image_;

  DISALLOW_COPY_AND_ASSIGN(ImageRepCocoa);
};

ImageRepCocoa* ImageRep::AsImageRepCocoa() {
  CHECK_EQ(type_, Image::kImageRepCocoa);
  return static_cast<ImageRepCocoa*>(this);
}

namespace {

// What callers see of undecodable data: an opaque red square.
NSImage* GetErrorNSImage() {
  NSImage* image = [[NSImage alloc] initWithSize:NSMakeSize(16, 16)];
  [image lockFocus];
  [[NSColor colorWithDeviceRed:1.0 green:0.0 blue:0.0 alpha:1.0] set];
  NSRectFill(NSMakeRect(0, 0, 16, 16));
  [image unlockFocus];
  return image;
}

// |bitmap| tagged with the space |name|: |bitmap| itself when it already
// is, else an autoreleased copy.
NSBitmapImageRep* RetagBitmap(NSBitmapImageRep* bitmap, NSString* name) {
  if (!name || [[bitmap colorSpaceName] isEqualToString:name])
    return bitmap;
  NSBitmapImageRep* copy = [[bitmap copy] autorelease];
  [copy setColorSpaceName:name];
  return copy;
}

}  // namespace

NSImage* NSImageFromPNG(const std::vector<ImagePNGRep>& png_reps, CGColorSpaceRef color_space) {
  if (png_reps.empty()) {
    LOG(ERROR) << "Unable to decode PNG.";
    return GetErrorNSImage();
  }

  NSImage* image = nil;
  for (const ImagePNGRep& rep : png_reps) {
    const scoped_refptr<base::RefCountedMemory>& png = rep.raw_data;
    CHECK(png.get());
    NSData* data = [[NSData alloc] initWithBytes:png->front() length:png->size()];
    NSBitmapImageRep* bitmap = [[NSBitmapImageRep alloc] initWithData:data];
    [data release];
    if (!bitmap) {
      LOG(ERROR) << "Unable to decode PNG at " << rep.scale << ".";
      [image release];
      return GetErrorNSImage();
    }

    // Bitmaps of another model than the target space's stay as they are.
    NSBitmapImageRep* tagged = bitmap;
    if (platform::CGColorSpaceModelForNSColorSpaceName([bitmap colorSpaceName]) ==
        CGColorSpaceGetModel(color_space)) {
      NSBitmapImageRep* retagged =
          RetagBitmap(bitmap, platform::NSColorSpaceNameForCGColorSpace(color_space));
      if (retagged)
        tagged = retagged;
    }

    if (!image) {
      // The first bitmap decides the size in points.
      float scale = rep.scale;
      image = [[NSImage alloc] initWithSize:NSMakeSize([tagged pixelsWide] / scale,
                                                       [tagged pixelsHigh] / scale)];
    }
    [image addRepresentation:tagged];
    [bitmap release];
  }
  return image;
}

Size NSImageSize(NSImage* image) {
  NSSize size = [image size];
  // ClampToInt truncates toward zero; Size makes negative sides 0.
  return Size(ClampToInt(size.width), ClampToInt(size.height));
}

}  // namespace internal

NSImage* NSImageFromImageSkiaWithColorSpace(const ImageSkia& image_skia,
                                            CGColorSpaceRef color_space) {
  if (image_skia.isNull())
    return nil;
  NSImage* image = [[[NSImage alloc] init] autorelease];
  image_skia.EnsureRepsForSupportedScales();
  for (const ImageSkiaRep& rep : image_skia.image_reps()) {
    NSBitmapImageRep* bitmap =
        skia::SkBitmapToNSBitmapImageRepWithColorSpace(rep.sk_bitmap(), color_space);
    if (bitmap)
      [image addRepresentation:bitmap];
  }
  [image setSize:NSMakeSize(image_skia.width(), image_skia.height())];
  return image;
}

Image::Image(NSImage* image) {
  if (!image)
    return;
  storage_ = new internal::ImageStorage(kImageRepCocoa, internal::DefaultImageColorSpace());
  AddRepresentation(std::unique_ptr<internal::ImageRep>(new internal::ImageRepCocoa(image)));
}

NSImage* Image::ToNSImage() const {
  internal::ImageRep* rep = GetRepresentation(kImageRepCocoa, false);
  if (!rep) {
    CGColorSpaceRef color_space = storage_->color_space();
    std::unique_ptr<internal::ImageRep> scoped_rep;
    switch (DefaultRepresentationType()) {
      case kImageRepSkia: {
        internal::ImageRepSkia* skia_rep =
            GetRepresentation(kImageRepSkia, true)->AsImageRepSkia();
        NSImage* image = NSImageFromImageSkiaWithColorSpace(skia_rep->image(), color_space);
        scoped_rep.reset(new internal::ImageRepCocoa(image));
        break;
      }
      case kImageRepPNG: {
        internal::ImageRepPNG* png_rep = GetRepresentation(kImageRepPNG, true)->AsImageRepPNG();
        NSImage* image = internal::NSImageFromPNG(png_rep->image_reps(), color_space);
        scoped_rep.reset(new internal::ImageRepCocoa(image));
        [image release];  // The representation holds it now.
        break;
      }
      default:
        NOTREACHED();
    }
    CHECK(scoped_rep);
    rep = AddRepresentation(std::move(scoped_rep));
  }
  return rep->AsImageRepCocoa()->image();
}

}  // namespace gfx
