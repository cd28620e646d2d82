/*
 * Keeps each picture's representations in a reference-counted ImageStorage and defines the PNG and
 * Skia kinds. A constructor creates the storage with the source's type as default and adds the
 * first representation; further ones are looked up with GetRepresentation and added with
 * AddRepresentation, neither of which converts anything. An empty image has no storage, and the
 * accessors other than IsEmpty CHECK for that, so test IsEmpty first.
 */
#include "ui/gfx/image/image.h"

#include <stdint.h>
#include <string.h>

#include <utility>

#include "base/logging.h"
#include "ui/gfx/image/image_internal.h"
#include "ui/gfx/image/image_skia.h"

namespace gfx {

namespace internal {

namespace {

// Reads the pixel size from a PNG's leading IHDR chunk without decoding.
bool ReadPNGSize(const base::RefCountedMemory& png, gfx::Size* size) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // Signature, chunk length, chunk type, width, height.
  const size_t kHeaderSize = 8 + 4 + 4 + 4 + 4;
  // The fields read below reach up to byte 23: width starts at 16, height at 20.
  if (png.size() < kHeaderSize)
    return false;
  const uint8_t* data = png.front();
  if (memcmp(data, kSignature, sizeof(kSignature)) != 0 || memcmp(data + 12, "IHDR", 4) != 0)
    return false;
  // Big-endian, widened before the shift so that a high first byte cannot overflow an int: 00 00
  // 01 2C gives 300.
  auto read32 = [](const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
           static_cast<uint32_t>(p[2]) << 8 | p[3];
  };
  const uint32_t width = read32(data + 16);
  const uint32_t height = read32(data + 20);
  // PNG limits both to 2^31 - 1.
  if (width > INT32_MAX || height > INT32_MAX)
    return false;
  *size = gfx::Size(static_cast<int>(width), static_cast<int>(height));
  return true;
}

}  // namespace

ImageRepPNG* ImageRep::AsImageRepPNG() {
  // The check is what makes the static downcast valid.
  CHECK_EQ(type_, Image::kImageRepPNG);
  return static_cast<ImageRepPNG*>(this);
}

ImageRepSkia* ImageRep::AsImageRepSkia() {
  CHECK_EQ(type_, Image::kImageRepSkia);
  return static_cast<ImageRepSkia*>(this);
}

ImageRepPNG::ImageRepPNG(const std::vector<ImagePNGRep>& png_reps)
    : ImageRep(Image::kImageRepPNG), png_reps_(png_reps) {}

ImageRepPNG::~ImageRepPNG() {}

int ImageRepPNG::Width() const {
  return Size().width();
}

int ImageRepPNG::Height() const {
  return Size().height();
}

gfx::Size ImageRepPNG::Size() const {
  // The result is cached even when reading fails, so the header is looked at once. It is the first
  // representation's pixel size, with its scale not applied.
  if (!size_cache_) {
    gfx::Size size;
    // An unreadable header counts as no pixels.
    if (!png_reps_.empty() && png_reps_.front().raw_data)
      ReadPNGSize(*png_reps_.front().raw_data, &size);
    size_cache_.reset(new gfx::Size(size));
  }
  return *size_cache_;
}

ImageRepSkia::ImageRepSkia(const ImageSkia& image) : ImageRep(Image::kImageRepSkia), image_(image) {}

ImageRepSkia::~ImageRepSkia() {}

int ImageRepSkia::Width() const {
  return image_.width();
}

int ImageRepSkia::Height() const {
  return image_.height();
}

gfx::Size ImageRepSkia::Size() const {
  return image_.size();
}

ImageStorage::ImageStorage(Image::RepresentationType default_type, CGColorSpaceRef color_space)
    : default_type_(default_type), color_space_(color_space) {}

ImageStorage::~ImageStorage() {}

CGColorSpaceRef DefaultImageColorSpace() {
  // Never released, since each storage keeps the pointer without a reference of its own.
  static CGColorSpaceRef space = CGColorSpaceCreateGenericRGB();
  return space;
}

}  // namespace internal

Image::Image() {}

Image::Image(const ImageSkia& image_skia) {
  if (image_skia.isNull())
    return;
  // AddRepresentation requires the storage to exist already.
  storage_ = new internal::ImageStorage(kImageRepSkia, internal::DefaultImageColorSpace());
  AddRepresentation(std::unique_ptr<internal::ImageRep>(new internal::ImageRepSkia(image_skia)));
}

Image::Image(const std::vector<ImagePNGRep>& png_reps) {
  if (png_reps.empty())
    return;
  storage_ = new internal::ImageStorage(kImageRepPNG, internal::DefaultImageColorSpace());
  AddRepresentation(std::unique_ptr<internal::ImageRep>(new internal::ImageRepPNG(png_reps)));
}

Image::Image(const Image& other) = default;

Image& Image::operator=(const Image& other) = default;

Image::~Image() {}

bool Image::IsEmpty() const {
  return !storage_.get() || storage_->representations().empty();
}

Image::RepresentationType Image::DefaultRepresentationType() const {
  CHECK(storage_.get());
  return storage_->default_representation_type();
}

internal::ImageRep* Image::GetRepresentation(RepresentationType type, bool must_exist) const {
  CHECK(storage_.get());
  auto it = storage_->representations().find(type);
  if (it == storage_->representations().end()) {
    CHECK(!must_exist);
    return nullptr;
  }
  // Owned by the storage, so valid only while some copy of the image keeps it alive.
  return it->second.get();
}

internal::ImageRep* Image::AddRepresentation(std::unique_ptr<internal::ImageRep> rep) const {
  CHECK(storage_.get());
  // Read before the move below, which leaves rep null.
  const RepresentationType type = rep->type();
  auto result = storage_->representations().insert(std::make_pair(type, std::move(rep)));
  // insert leaves an existing entry alone, so a second representation of one type would be lost
  // without this check.
  CHECK(result.second) << "type was already in map.";
  return result.first->second.get();
}

}  // namespace gfx
