// A raster image: layout plus a shared, reference-counted block of pixels.
// Copies share the pixels; deep copies are explicit.

#ifndef SKIA_INCLUDE_CORE_SKBITMAP_H_
#define SKIA_INCLUDE_CORE_SKBITMAP_H_

#include "skia/include/core/SkColor.h"
#include "skia/include/core/SkImageInfo.h"
#include "skia/include/core/SkPixmap.h"
#include "skia/include/core/SkRefCnt.h"

// Owns (or borrows, with a release callback) the memory of a bitmap.
class SkPixelRef : public SkRefCnt {
 public:
  typedef void (*ReleaseProc)(void* addr, void* context);
  SkPixelRef(void* addr, size_t row_bytes, ReleaseProc release, void* context);
  ~SkPixelRef() override;

  void* pixels() const { return addr_; }
  size_t rowBytes() const { return row_bytes_; }
  uint32_t getGenerationID() const { return generation_id_; }
  void notifyPixelsChanged();
  bool isImmutable() const { return immutable_; }
  void setImmutable() { immutable_ = true; }

 private:
  void* addr_;
  size_t row_bytes_;
  ReleaseProc release_;
  void* context_;
  uint32_t generation_id_;
  bool immutable_ = false;
};

class SkBitmap {
 public:
  class Allocator {
   public:
    virtual ~Allocator() = default;
    // Gives |bitmap| (whose info is set) pixels; false on failure.
    virtual bool allocPixelRef(SkBitmap* bitmap) = 0;
  };
  class HeapAllocator : public Allocator {
   public:
    bool allocPixelRef(SkBitmap* bitmap) override;
  };

  SkBitmap() = default;
  SkBitmap(const SkBitmap&) = default;
  SkBitmap(SkBitmap&&) = default;
  SkBitmap& operator=(const SkBitmap&) = default;
  SkBitmap& operator=(SkBitmap&&) = default;
  ~SkBitmap() = default;

  const SkImageInfo& info() const { return info_; }
  int width() const { return info_.width(); }
  int height() const { return info_.height(); }
  SkColorType colorType() const { return info_.colorType(); }
  SkAlphaType alphaType() const { return info_.alphaType(); }
  int bytesPerPixel() const { return info_.bytesPerPixel(); }
  size_t rowBytes() const { return row_bytes_; }
  SkISize dimensions() const { return info_.dimensions(); }
  SkIRect bounds() const { return info_.bounds(); }
  size_t computeByteSize() const { return info_.computeByteSize(row_bytes_); }
  bool isOpaque() const { return info_.isOpaque(); }

  // No width or no height.
  bool empty() const { return info_.isEmpty(); }
  // No pixels.
  bool isNull() const { return !pixel_ref_; }
  bool drawsNothing() const { return empty() || isNull(); }
  bool readyToDraw() const { return getPixels() != nullptr; }

  void* getPixels() const;
  SkPixelRef* pixelRef() const { return pixel_ref_.get(); }
  // Pixels stay in memory for the bitmap's life: locking is a no-op kept
  // for callers that bracket their pixel access.
  void lockPixels() const {}
  void unlockPixels() const {}
  bool peekPixels(SkPixmap* pixmap) const;
  SkPixmap pixmap() const { return SkPixmap(info_, getPixels(), row_bytes_); }

  void reset() { *this = SkBitmap(); }
  // Sets the layout and drops the pixels; |row_bytes| 0 means minimal.
  bool setInfo(const SkImageInfo& info, size_t row_bytes = 0);
  bool tryAllocPixels(const SkImageInfo& info, size_t row_bytes = 0);
  bool tryAllocPixels(Allocator* allocator = nullptr);
  bool tryAllocN32Pixels(int width, int height, bool is_opaque = false);
  // As the try forms, but a failure ends the process.
  void allocPixels(const SkImageInfo& info, size_t row_bytes = 0);
  void allocPixels(Allocator* allocator = nullptr);
  void allocN32Pixels(int width, int height, bool is_opaque = false);
  // Wraps memory the caller owns; |release| (if any) runs when the last
  // bitmap sharing it lets go.
  bool installPixels(const SkImageInfo& info, void* pixels, size_t row_bytes,
                     SkPixelRef::ReleaseProc release = nullptr,
                     void* context = nullptr);
  void setPixelRef(sk_sp<SkPixelRef> pixel_ref);

  bool isImmutable() const { return pixel_ref_ && pixel_ref_->isImmutable(); }
  void setImmutable() {
    if (pixel_ref_)
      pixel_ref_->setImmutable();
  }
  uint32_t getGenerationID() const {
    return pixel_ref_ ? pixel_ref_->getGenerationID() : 0;
  }
  void notifyPixelsChanged() const {
    if (pixel_ref_)
      pixel_ref_->notifyPixelsChanged();
  }

  // Fills every pixel with the premultiplied form of the colour.
  void eraseColor(SkColor color) const;
  void eraseARGB(unsigned a, unsigned r, unsigned g, unsigned b) const {
    eraseColor(SkColorSetARGB(a, r, g, b));
  }
  // The unpremultiplied colour of a pixel.
  SkColor getColor(int x, int y) const { return pixmap().getColor(x, y); }
  uint32_t* getAddr32(int x, int y) const {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(getPixels()) +
                                       y * row_bytes_) + x;
  }
  uint8_t* getAddr8(int x, int y) const {
    return static_cast<uint8_t*>(getPixels()) + y * row_bytes_ + x;
  }

  // A bitmap sharing these pixels limited to |subset| (clipped to bounds).
  bool extractSubset(SkBitmap* dst, const SkIRect& subset) const;
  bool readPixels(const SkImageInfo& dst_info, void* dst_pixels,
                  size_t dst_row_bytes, int src_x, int src_y) const;
  // Deep copy into new pixels of the same layout.
  bool copyTo(SkBitmap* dst) const;

 private:
  SkImageInfo info_;
  size_t row_bytes_ = 0;
  sk_sp<SkPixelRef> pixel_ref_;
  // Byte offset of (0, 0) within the pixel ref (for subsets).
  size_t pixel_offset_ = 0;
};

#endif  // SKIA_INCLUDE_CORE_SKBITMAP_H_
