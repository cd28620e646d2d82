/*
 * Creates images from bitmaps, caller memory, generators and GPU contexts, and serves their
 * pixels. An image either holds its bitmap_ from the start or holds a generator_ with the area of
 * it to show, and decodes into bitmap_ when pixels are first needed. Pixel requests such as
 * readPixels go through asLegacyBitmap, which does that decoding under lock_. Factories return
 * null on failure, and bitmaps are made immutable before an image keeps them.
 */
#include "skia/include/core/SkImage.h"

#include <atomic>

#include "skia/include/gpu/GrContext.h"

// Hands out process-wide image IDs. Relaxed ordering is enough because callers need distinct
// values, not ordering against other memory.
uint32_t SkNextImageUniqueID() {
  static std::atomic<uint32_t> next{1};
  uint32_t id;
  // The counter wraps from 0xFFFFFFFF to 0, and 0 must be skipped because SkImageGenerator's
  // constructor reads it as "no ID given".
  do {
    id = next.fetch_add(1, std::memory_order_relaxed);
  } while (id == 0);
  return id;
}

SkImageGenerator::SkImageGenerator(const SkImageInfo& info, uint32_t unique_id)
    : info_(info), unique_id_(unique_id ? unique_id : SkNextImageUniqueID()) {}

bool SkImageGenerator::getPixels(const SkImageInfo& info, void* pixels,
                                 size_t row_bytes) {
  // The request must have the generator's own dimensions, since there is no scaling here. The
  // colour type may differ from info_, as long as it is a known one.
  if (info.colorType() == kUnknown_SkColorType || !pixels ||
      info.dimensions() != info_.dimensions() || !info.validRowBytes(row_bytes))
    return false;
  return onGetPixels(info, pixels, row_bytes, nullptr, nullptr);
}

SkImage::SkImage(const SkImageInfo& info, uint32_t unique_id)
    : info_(info), unique_id_(unique_id) {}

SkImage::~SkImage() = default;

sk_sp<SkImage> SkImage::MakeFromBitmap(const SkBitmap& bitmap) {
  if (bitmap.drawsNothing())
    return nullptr;
  // An immutable source can be kept as it is. A mutable one is copied first, or later writes by
  // its owner would change the image.
  SkBitmap pixels = bitmap;
  if (!bitmap.isImmutable() && !bitmap.copyTo(&pixels))
    return nullptr;
  pixels.setImmutable();
  sk_sp<SkImage> image(new SkImage(pixels.info(), SkNextImageUniqueID()));
  image->bitmap_ = pixels;
  return image;
}

// Wraps the caller's memory without copying, then relies on MakeFromBitmap to make the copy
// because the wrapper is not marked immutable. Marking it here would leave the image pointing at
// memory the caller may free.
sk_sp<SkImage> SkImage::MakeRasterCopy(const SkPixmap& pixmap) {
  SkBitmap bitmap;
  if (!bitmap.installPixels(pixmap.info(), pixmap.writable_addr(),
                            pixmap.rowBytes()))
    return nullptr;
  return MakeFromBitmap(bitmap);
}

sk_sp<SkImage> SkImage::MakeFromGenerator(
    std::unique_ptr<SkImageGenerator> generator, const SkIRect* subset) {
  if (!generator)
    return nullptr;
  const SkImageInfo& info = generator->getInfo();
  SkIRect area = info.bounds();
  if (subset && (!area.contains(*subset)))
    return nullptr;
  if (subset)
    area = *subset;
  if (area.isEmpty())
    return nullptr;
  // An image of the whole generator takes over the generator's ID, since it shows the same
  // content. A true subset shows different pixels and needs an ID of its own.
  uint32_t id = !subset || area == info.bounds() ? generator->uniqueID()
                                                 : SkNextImageUniqueID();
  sk_sp<SkImage> image(new SkImage(info.makeWH(area.width(), area.height()), id));
  image->generator_ = std::move(generator);
  image->generator_subset_ = area;
  return image;
}

namespace {

// Pixels for a texture-backed image; false when the context cannot make one.
bool AllocTextureStandIn(GrContext* context, const SkISize& size,
                         SkAlphaType alpha_type, SkBitmap* bitmap) {
  // An abandoned context counts the same as no context, so texture factories return null for both.
  if (!context || context->abandoned() || size.isEmpty())
    return false;
  if (!bitmap->tryAllocPixels(
          SkImageInfo::MakeN32(size.width(), size.height(), alpha_type)))
    return false;
  // Opaque pixels must carry alpha 255.
  if (alpha_type == kOpaque_SkAlphaType)
    bitmap->eraseColor(SK_ColorBLACK);
  bitmap->setImmutable();
  return true;
}

}  // namespace

sk_sp<SkImage> SkImage::MakeTextureImage(GrContext* context,
                                         const SkISize& size,
                                         SkAlphaType alpha_type) {
  SkBitmap bitmap;
  if (!AllocTextureStandIn(context, size, alpha_type, &bitmap))
    return nullptr;
  sk_sp<SkImage> image(new SkImage(bitmap.info(), SkNextImageUniqueID()));
  image->bitmap_ = bitmap;
  image->texture_backed_ = true;
  return image;
}

sk_sp<SkImage> SkImage::MakeFromYUVTexturesCopy(
    GrContext* context, SkYUVColorSpace, const GrBackendObject handles[3],
    const SkISize sizes[3], GrSurfaceOrigin, sk_sp<SkColorSpace>) {
  if (!handles[0] || !handles[1] || !handles[2])
    return nullptr;
  // The first plane's size becomes the size of the image.
  return MakeTextureImage(context, sizes[0], kOpaque_SkAlphaType);
}

sk_sp<SkImage> SkImage::MakeFromNV12TexturesCopy(
    GrContext* context, SkYUVColorSpace, const GrBackendObject handles[2],
    const SkISize sizes[2], GrSurfaceOrigin, sk_sp<SkColorSpace>) {
  if (!handles[0] || !handles[1])
    return nullptr;
  return MakeTextureImage(context, sizes[0], kOpaque_SkAlphaType);
}

sk_sp<SkImage> SkImage::MakeFromAdoptedTexture(GrContext* context,
                                               const GrBackendTextureDesc& desc,
                                               SkAlphaType alpha_type,
                                               sk_sp<SkColorSpace>) {
  if (!desc.fTextureHandle)
    return nullptr;
  return MakeTextureImage(context, SkISize::Make(desc.fWidth, desc.fHeight),
                          alpha_type);
}

// Fills bitmap_ on the first call for a generator image and reuses it afterwards. A failed decode
// leaves bitmap_ null, so the next call tries again. The bitmap pointer must not be null.
bool SkImage::asLegacyBitmap(SkBitmap* bitmap) const {
  std::lock_guard<std::mutex> hold(lock_);
  if (bitmap_.isNull() && generator_) {
    const SkImageInfo& info = generator_->getInfo();
    SkBitmap full;
    // getPixels rejects any size but the generator's full one, so the whole image is decoded to
    // N32 first and then cut down to generator_subset_.
    if (!full.tryAllocPixels(info.makeColorType(kN32_SkColorType)) ||
        !generator_->getPixels(full.info(), full.getPixels(), full.rowBytes()))
      return false;
    full.setImmutable();
    if (generator_subset_ != info.bounds())
      full.extractSubset(&full, generator_subset_);
    bitmap_ = full;
  }
  if (bitmap_.isNull())
    return false;
  *bitmap = bitmap_;
  return true;
}

sk_sp<SkImage> SkImage::makeSubset(const SkIRect& subset) const {
  if (!bounds().contains(subset))
    return nullptr;
  // The full area needs no new image: the caller gets another reference to this one, with the same
  // ID.
  if (subset == bounds())
    return sk_ref_sp(const_cast<SkImage*>(this));
  if (generator_ && bitmap_.isNull()) {
    SkIRect area = subset;
    // The subset is relative to this image, while generator_subset_ is in generator coordinates.
    // If this image starts at (10, 20), subset (5, 5, 15, 15) becomes (15, 25, 25, 35).
    area.offset(generator_subset_.fLeft, generator_subset_.fTop);
    sk_sp<SkImage> image(new SkImage(info_.makeWH(area.width(), area.height()),
                                     SkNextImageUniqueID()));
    // Decoding stays deferred: the new image shares the generator and fills its own bitmap_ when
    // its pixels are asked for.
    image->generator_ = generator_;
    image->generator_subset_ = area;
    return image;
  }
  SkBitmap pixels, part;
  if (!asLegacyBitmap(&pixels) || !pixels.extractSubset(&part, subset))
    return nullptr;
  sk_sp<SkImage> image(new SkImage(part.info(), SkNextImageUniqueID()));
  image->bitmap_ = part;
  image->texture_backed_ = texture_backed_;
  return image;
}

sk_sp<SkImage> SkImage::makeNonTextureImage() const {
  if (!texture_backed_)
    return sk_ref_sp(const_cast<SkImage*>(this));
  SkBitmap pixels;
  if (!asLegacyBitmap(&pixels))
    return nullptr;
  // The new image holds the same pixels, but texture_backed_ is deliberately not carried over as
  // it is in makeSubset.
  sk_sp<SkImage> image(new SkImage(info_, SkNextImageUniqueID()));
  image->bitmap_ = pixels;
  return image;
}

bool SkImage::readPixels(const SkImageInfo& dst_info, void* dst_pixels,
                         size_t dst_row_bytes, int src_x, int src_y) const {
  SkBitmap pixels;
  return asLegacyBitmap(&pixels) &&
         pixels.readPixels(dst_info, dst_pixels, dst_row_bytes, src_x, src_y);
}
