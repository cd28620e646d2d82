#ifndef UI_GFX_IMAGE_IMAGE_SKIA_H_
#define UI_GFX_IMAGE_IMAGE_SKIA_H_

#include <vector>

#include "base/memory/ref_counted.h"
#include "ui/gfx/geometry/size.h"
#include "ui/gfx/image/image_skia_rep.h"

namespace gfx {

class ImageSkiaSource;

namespace internal {
class ImageSkiaStorage;
}  // namespace internal

// An image in device-independent pixels with one bitmap per device scale,
// missing ones drawn by its source or resampled from the nearest one it
// holds. Copies share one storage, so a bitmap made through one copy is
// seen by all. An image with a source is used on one thread.
class ImageSkia {
 public:
  typedef std::vector<ImageSkiaRep> ImageSkiaReps;

  // A null image.
  ImageSkia();
  // Takes ownership of |source|, which must not be null.
  ImageSkia(ImageSkiaSource* source, const Size& size);
  ImageSkia(const ImageSkia& other);
  ImageSkia& operator=(const ImageSkia& other);
  ~ImageSkia();

  // The device scales an embedding supports, ascending; unset until set,
  // and unset again by an empty list.
  static void SetSupportedScales(const std::vector<float>& scales);
  static const std::vector<float>& GetSupportedScales();

  bool isNull() const { return storage_.get() == nullptr; }
  bool BackedBySameObjectAs(const ImageSkia& other) const {
    return storage_.get() == other.storage_.get();
  }

  int width() const;
  int height() const;
  Size size() const { return Size(width(), height()); }

  // Whether this thread may read the image.
  bool CanRead() const;

  // The bitmap for scale 1 (drawn if needed), or an empty bitmap; valid
  // while the image lives.
  const SkBitmap* GetBitmap() const;

  // The representation for |scale|, drawn or resampled if needed; the
  // closest one held when none can be made; a null one when there is none.
  ImageSkiaRep GetRepresentation(float scale) const;

  // The representations held, in the order they were made; nothing is
  // drawn.
  ImageSkiaReps image_reps() const;

  // Makes a representation for every supported scale.
  void EnsureRepsForSupportedScales() const;

 private:
  scoped_refptr<internal::ImageSkiaStorage> storage_;
};

}  // namespace gfx

#endif  // UI_GFX_IMAGE_IMAGE_SKIA_H_
