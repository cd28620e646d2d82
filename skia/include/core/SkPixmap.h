// A non-owning view of pixels: layout, address and row stride.

#ifndef SKIA_INCLUDE_CORE_SKPIXMAP_H_
#define SKIA_INCLUDE_CORE_SKPIXMAP_H_

#include "skia/include/core/SkColor.h"
#include "skia/include/core/SkImageInfo.h"

class SkPixmap {
 public:
  SkPixmap() = default;
  SkPixmap(const SkImageInfo& info, const void* addr, size_t row_bytes)
      : info_(info), addr_(addr), row_bytes_(row_bytes) {}

  void reset() { *this = SkPixmap(); }
  void reset(const SkImageInfo& info, const void* addr, size_t row_bytes) {
    *this = SkPixmap(info, addr, row_bytes);
  }

  const SkImageInfo& info() const { return info_; }
  int width() const { return info_.width(); }
  int height() const { return info_.height(); }
  SkColorType colorType() const { return info_.colorType(); }
  SkAlphaType alphaType() const { return info_.alphaType(); }
  size_t rowBytes() const { return row_bytes_; }
  const void* addr() const { return addr_; }
  void* writable_addr() const { return const_cast<void*>(addr_); }
  const uint32_t* addr32(int x, int y) const {
    return reinterpret_cast<const uint32_t*>(
               static_cast<const uint8_t*>(addr_) + y * row_bytes_) + x;
  }
  uint32_t* writable_addr32(int x, int y) const {
    return const_cast<uint32_t*>(addr32(x, y));
  }
  // The unpremultiplied colour at (x, y) of an N32 or RGBA pixmap.
  SkColor getColor(int x, int y) const;

  // Copies the part of this pixmap that starts at (src_x, src_y) into
  // |dst|, converting between the 32-bit colour types and alpha types.
  // False when nothing overlaps or a type is not supported.
  bool readPixels(const SkPixmap& dst, int src_x, int src_y) const;

 private:
  SkImageInfo info_;
  const void* addr_ = nullptr;
  size_t row_bytes_ = 0;
};

#endif  // SKIA_INCLUDE_CORE_SKPIXMAP_H_
