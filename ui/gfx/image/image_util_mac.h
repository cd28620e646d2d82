#ifndef UI_GFX_IMAGE_IMAGE_UTIL_MAC_H_
#define UI_GFX_IMAGE_IMAGE_UTIL_MAC_H_

// Conversions of images to Cocoa's NSImage.

#include <vector>

#include "platform/core_graphics/cg_color_space.h"
#include "ui/gfx/geometry/size.h"
#include "ui/gfx/image/image_png_rep.h"

@class NSImage;

namespace gfx {

class ImageSkia;

// An autoreleased image with one bitmap per supported scale, tagged with
// |color_space|, sized in DIP; nil for a null |image_skia|.
NSImage* NSImageFromImageSkiaWithColorSpace(const ImageSkia& image_skia,
                                            CGColorSpaceRef color_space);

namespace internal {

// A new image owned by the caller, with one bitmap per entry; the first
// entry decides the size in points. Undecodable data gives a red 16x16
// image and an error line, never nil.
NSImage* NSImageFromPNG(const std::vector<ImagePNGRep>& png_reps, CGColorSpaceRef color_space);

// |image|'s size, each side truncated toward zero and no less than 0.
Size NSImageSize(NSImage* image);

}  // namespace internal
}  // namespace gfx

#endif  // UI_GFX_IMAGE_IMAGE_UTIL_MAC_H_
