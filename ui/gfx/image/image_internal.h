#ifndef UI_GFX_IMAGE_IMAGE_INTERNAL_H_
#define UI_GFX_IMAGE_IMAGE_INTERNAL_H_

#include <map>
#include <memory>
#include <vector>

#include "base/macros.h"
#include "base/memory/ref_counted.h"
#include "platform/core_graphics/cg_color_space.h"
#include "ui/gfx/geometry/size.h"
#include "ui/gfx/image/image.h"
#include "ui/gfx/image/image_png_rep.h"
#include "ui/gfx/image/image_skia.h"

namespace gfx {
namespace internal {

class ImageRepCocoa;
class ImageRepPNG;
class ImageRepSkia;

// One representation of an image.
class ImageRep {
 public:
  explicit ImageRep(Image::RepresentationType type) : type_(type) {}
  virtual ~ImageRep() {}

  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual gfx::Size Size() const = 0;

  Image::RepresentationType type() const { return type_; }

  // Fatal unless the representation is of that kind.
  ImageRepPNG* AsImageRepPNG();
  ImageRepSkia* AsImageRepSkia();
  ImageRepCocoa* AsImageRepCocoa();

 private:
  Image::RepresentationType type_;

  DISALLOW_COPY_AND_ASSIGN(ImageRep);
};

class ImageRepPNG : public ImageRep {
 public:
  explicit ImageRepPNG(const std::vector<ImagePNGRep>& png_reps);
  ~ImageRepPNG() override;

  // The size of the first representation, decoded on first use.
  int Width() const override;
  int Height() const override;
  gfx::Size Size() const override;

  const std::vector<ImagePNGRep>& image_reps() const { return png_reps_; }

 private:
  std::vector<ImagePNGRep> png_reps_;
  mutable std::unique_ptr<gfx::Size> size_cache_;

  DISALLOW_COPY_AND_ASSIGN(ImageRepPNG);
};

class ImageRepSkia : public ImageRep {
 public:
  explicit ImageRepSkia(const ImageSkia& image);
  ~ImageRepSkia() override;

  int Width() const override;
  int Height() const override;
  gfx::Size Size() const override;

  const ImageSkia& image() const { return image_; }

 private:
  ImageSkia image_;

  DISALLOW_COPY_AND_ASSIGN(ImageRepSkia);
};

// The representations of one image, at most one per type.
class ImageStorage : public base::RefCounted<ImageStorage> {
 public:
  ImageStorage(Image::RepresentationType default_type, CGColorSpaceRef color_space);

  Image::RepresentationType default_representation_type() const { return default_type_; }
  // The space conversions to Cocoa tag their bitmaps with; not owned.
  CGColorSpaceRef color_space() const { return color_space_; }

  std::map<Image::RepresentationType, std::unique_ptr<ImageRep>>& representations() {
    return representations_;
  }

 private:
  friend class base::RefCounted<ImageStorage>;
  ~ImageStorage();

  Image::RepresentationType default_type_;
  CGColorSpaceRef color_space_;
  std::map<Image::RepresentationType, std::unique_ptr<ImageRep>> representations_;

  DISALLOW_COPY_AND_ASSIGN(ImageStorage);
};

// The space new images convert in: calibrated RGB, made once.
CGColorSpaceRef DefaultImageColorSpace();

}  // namespace internal
}  // namespace gfx

#endif  // UI_GFX_IMAGE_IMAGE_INTERNAL_H_
