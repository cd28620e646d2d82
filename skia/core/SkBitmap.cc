/*
 * Ties an image description (info and row bytes) to reference-counted pixel memory. setInfo()
 * clears the bitmap and checks the description, then an allocator or installPixels() attaches a
 * pixel ref, which runs its release proc when the last holder goes. Copies and subsets share that
 * ref and differ only in their info and byte offset, so a write through one shows in the others.
 */
#include "skia/include/core/SkBitmap.h"

#include <stdlib.h>
#include <string.h>

#include <atomic>

#include "skia/include/core/SkColorPriv.h"

namespace {

// Only uniqueness matters, not order between threads, so relaxed ordering is enough. The first ID
// handed out is 1.
uint32_t NextGenerationID() {
  static std::atomic<uint32_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

void FreeProc(void* addr, void*) {
  sk_free(addr);
}

}  // namespace

SkPixelRef::SkPixelRef(void* addr, size_t row_bytes, ReleaseProc release,
                       void* context)
    : addr_(addr),
      row_bytes_(row_bytes),
      release_(release),
      context_(context),
      generation_id_(NextGenerationID()) {}

SkPixelRef::~SkPixelRef() {
  // Without a release proc the memory is borrowed and must outlive this ref.
  if (release_)
    release_(addr_, context_);
}

void SkPixelRef::notifyPixelsChanged() {
  SkASSERT(!immutable_);
  generation_id_ = NextGenerationID();
}

bool SkBitmap::HeapAllocator::allocPixelRef(SkBitmap* bitmap) {
  const SkImageInfo& info = bitmap->info();
  size_t size = info.computeByteSize(bitmap->rowBytes());
  // SIZE_MAX marks a size that overflowed.
  if (size == SIZE_MAX)
    return false;
  // Asks for at least one byte, since a zero-size allocation may return null and look like a
  // failure.
  void* addr = sk_calloc(size ? size : 1);
  if (!addr)
    return false;
  bitmap->setPixelRef(
      sk_make_sp<SkPixelRef>(addr, bitmap->rowBytes(), FreeProc, nullptr));
  return true;
}

void* SkBitmap::getPixels() const {
  if (!pixel_ref_)
    return nullptr;
  return static_cast<uint8_t*>(pixel_ref_->pixels()) + pixel_offset_;
}

bool SkBitmap::peekPixels(SkPixmap* pixmap) const {
  if (!getPixels())
    return false;
  if (pixmap)
    *pixmap = this->pixmap();
  return true;
}

bool SkBitmap::setInfo(const SkImageInfo& info, size_t row_bytes) {
  // Resetting first means that a rejected description leaves an empty bitmap, not the old one.
  reset();
  if (info.width() < 0 || info.height() < 0)
    return false;
  if (row_bytes == 0)
    row_bytes = info.minRowBytes();
  else if (!info.validRowBytes(row_bytes))
    return false;
  info_ = info;
  row_bytes_ = row_bytes;
  return true;
}

bool SkBitmap::tryAllocPixels(const SkImageInfo& info, size_t row_bytes) {
  if (!setInfo(info, row_bytes))
    return false;
  return tryAllocPixels();
}

bool SkBitmap::tryAllocPixels(Allocator* allocator) {
  HeapAllocator heap;
  if (!(allocator ? allocator : &heap)->allocPixelRef(this)) {
    // The info set earlier stays; only the pixels are dropped.
    pixel_ref_.reset();
    return false;
  }
  return true;
}

bool SkBitmap::tryAllocN32Pixels(int width, int height, bool is_opaque) {
  return tryAllocPixels(SkImageInfo::MakeN32(
      width, height, is_opaque ? kOpaque_SkAlphaType : kPremul_SkAlphaType));
}

void SkBitmap::allocPixels(const SkImageInfo& info, size_t row_bytes) {
  if (!tryAllocPixels(info, row_bytes))
    SK_ABORT("sk_throw");
}

void SkBitmap::allocPixels(Allocator* allocator) {
  if (!tryAllocPixels(allocator))
    SK_ABORT("sk_throw");
}

void SkBitmap::allocN32Pixels(int width, int height, bool is_opaque) {
  if (!tryAllocN32Pixels(width, height, is_opaque))
    SK_ABORT("sk_throw");
}

bool SkBitmap::installPixels(const SkImageInfo& info, void* pixels,
                             size_t row_bytes, SkPixelRef::ReleaseProc release,
                             void* context) {
  if (!setInfo(info, row_bytes)) {
    // The caller has handed the pixels over even when the info is refused, so they are released
    // now.
    if (release)
      release(pixels, context);
    return false;
  }
  if (!pixels)
    return true;
  pixel_ref_ = sk_make_sp<SkPixelRef>(pixels, row_bytes_, release, context);
  return true;
}

void SkBitmap::setPixelRef(sk_sp<SkPixelRef> pixel_ref) {
  pixel_ref_ = std::move(pixel_ref);
  pixel_offset_ = 0;
}

void SkBitmap::eraseColor(SkColor color) const {
  void* pixels = getPixels();
  if (!pixels || empty())
    return;
  SkASSERT(colorType() == kBGRA_8888_SkColorType ||
           colorType() == kRGBA_8888_SkColorType);
  if (isOpaque())
    color = SkColorSetA(color, 255);
  uint32_t value = alphaType() == kUnpremul_SkAlphaType
                       ? color
                       : SkPreMultiplyColor(color);
  // The value is laid out as BGRA; RGBA needs red and blue swapped, so opaque red 0xFFFF0000
  // becomes 0xFF0000FF.
  if (colorType() == kRGBA_8888_SkColorType) {
    value = (value & 0xFF00FF00) | ((value >> 16) & 0xFF) |
            ((value & 0xFF) << 16);
  }
  for (int y = 0; y < height(); ++y) {
    uint32_t* row = getAddr32(0, y);
    for (int x = 0; x < width(); ++x)
      row[x] = value;
  }
  notifyPixelsChanged();
}

bool SkBitmap::extractSubset(SkBitmap* dst, const SkIRect& subset) const {
  SkIRect area = subset;
  if (isNull() || !area.intersect(bounds()))
    return false;
  // Built aside, so |dst| may be this very bitmap.
  SkBitmap result;
  result.info_ = info_.makeWH(area.width(), area.height());
  result.row_bytes_ = row_bytes_;
  result.pixel_ref_ = pixel_ref_;
  // With 400-byte rows of 4-byte pixels, a subset at left 10, top 5 starts 5 * 400 + 10 * 4 = 2040
  // bytes further in.
  result.pixel_offset_ =
      pixel_offset_ + area.fTop * row_bytes_ + area.fLeft * bytesPerPixel();
  *dst = result;
  return true;
}

bool SkBitmap::readPixels(const SkImageInfo& dst_info, void* dst_pixels,
                          size_t dst_row_bytes, int src_x, int src_y) const {
  return pixmap().readPixels(SkPixmap(dst_info, dst_pixels, dst_row_bytes),
                             src_x, src_y);
}

bool SkBitmap::copyTo(SkBitmap* dst) const {
  if (!getPixels())
    return false;
  SkBitmap copy;
  if (!copy.tryAllocPixels(info_))
    return false;
  for (int y = 0; y < height(); ++y) {
    // The copy has tight rows, so only the pixel bytes of a source row are taken and its padding
    // is skipped.
    memcpy(static_cast<uint8_t*>(copy.getPixels()) + y * copy.rowBytes(),
           static_cast<uint8_t*>(getPixels()) + y * row_bytes_,
           info_.minRowBytes());
  }
  *dst = copy;
  return true;
}
