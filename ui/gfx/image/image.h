#ifndef UI_GFX_IMAGE_IMAGE_H_
#define UI_GFX_IMAGE_IMAGE_H_

#include <memory>
#include <vector>

#include "base/memory/ref_counted.h"
#include "ui/gfx/image/image_png_rep.h"

#if defined(__OBJC__)
@class NSImage;
#endif

namespace gfx {

class ImageSkia;

namespace internal {
class ImageRep;
class ImageStorage;
}  // namespace internal

// One picture held in up to three representations (a Cocoa image, a
// multi-scale Skia image, encoded PNG per scale), converted lazily from the
// one it was made with and cached. Copies share the storage, so a
// representation made through one copy is seen by all. UI thread only.
class Image {
 public:
  enum RepresentationType {
    kImageRepCocoa = 0,
    kImageRepSkia = 2,
    kImageRepPNG = 3,
  };

  // The empty image.
  Image();
  // Each of these makes the empty image from a null or empty source.
  explicit Image(const ImageSkia& image_skia);
  explicit Image(const std::vector<ImagePNGRep>& png_reps);
#if defined(__OBJC__)
  // Retains |image|.
  explicit Image(NSImage* image);
#endif
  Image(const Image& other);
  Image& operator=(const Image& other);
  ~Image();

  bool IsEmpty() const;

#if defined(__OBJC__)
  // The Cocoa representation, made on first use; owned by the image.
  NSImage* ToNSImage() const;
#endif

  // The representation the image was made from.
  RepresentationType DefaultRepresentationType() const;

  // The representation of |type|, or null; a missing one is fatal when
  // |must_exist|.
  internal::ImageRep* GetRepresentation(RepresentationType type, bool must_exist) const;
  // Hands |rep| to the storage, which must not hold one of its type yet.
  internal::ImageRep* AddRepresentation(std::unique_ptr<internal::ImageRep> rep) const;

 private:
  scoped_refptr<internal::ImageStorage> storage_;
};

}  // namespace gfx

#endif  // UI_GFX_IMAGE_IMAGE_H_
