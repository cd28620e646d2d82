/*
 * Reads single pixels and copies rectangles between 32-bit pixel buffers that may differ in
 * channel order and alpha form. LoadPremul turns a stored pixel into a packed premultiplied value
 * and StorePremul writes such a value in the target's form, so supported formats convert through
 * that one middle form. readPixels clips first and skips the conversion where the bytes can be
 * copied as they are.
 */
#include "skia/include/core/SkPixmap.h"

#include <string.h>

#include "skia/include/core/SkColorPriv.h"
#include "skia/include/core/SkUnPreMultiply.h"

namespace {

bool IsSupported32(const SkImageInfo& info) {
  return (info.colorType() == kBGRA_8888_SkColorType ||
          info.colorType() == kRGBA_8888_SkColorType) &&
         info.alphaType() != kUnknown_SkAlphaType;
}

// Reads one pixel as unpremultiplied or premultiplied ARGB per its type.
inline uint32_t LoadPremul(const uint8_t* p, const SkImageInfo& info) {
  unsigned b, g, r;
  if (info.colorType() == kBGRA_8888_SkColorType) {
    b = p[0];
    g = p[1];
    r = p[2];
  } else {
    r = p[0];
    g = p[1];
    b = p[2];
  }
  // The fourth byte of an opaque image is ignored and taken as 255.
  unsigned a = info.alphaType() == kOpaque_SkAlphaType ? 255 : p[3];
  if (info.alphaType() == kUnpremul_SkAlphaType)
    return SkPreMultiplyARGB(a, r, g, b);
  return SkPackARGB32NoCheck(a, r, g, b);
}

inline void StorePremul(uint32_t pm, uint8_t* p, const SkImageInfo& info) {
  unsigned a = SkGetPackedA32(pm), r = SkGetPackedR32(pm),
           g = SkGetPackedG32(pm), b = SkGetPackedB32(pm);
  if (info.alphaType() == kUnpremul_SkAlphaType) {
    SkColor c = SkUnPreMultiply::PMColorToColor(pm);
    r = SkColorGetR(c);
    g = SkColorGetG(c);
    b = SkColorGetB(c);
  } else if (info.alphaType() == kOpaque_SkAlphaType) {
    a = 255;
  }
  if (info.colorType() == kBGRA_8888_SkColorType) {
    p[0] = b;
    p[1] = g;
    p[2] = r;
  } else {
    p[0] = r;
    p[1] = g;
    p[2] = b;
  }
  p[3] = a;
}

}  // namespace

SkColor SkPixmap::getColor(int x, int y) const {
  SkASSERT(addr_ && x >= 0 && y >= 0 && x < width() && y < height());
  SkASSERT(IsSupported32(info_));
  const uint8_t* p = reinterpret_cast<const uint8_t*>(addr32(x, y));
  return SkUnPreMultiply::PMColorToColor(LoadPremul(p, info_));
}

bool SkPixmap::readPixels(const SkPixmap& dst, int src_x, int src_y) const {
  if (!addr_ || !dst.addr() || !IsSupported32(info_) ||
      !IsSupported32(dst.info()))
    return false;
  // The source area, in source coordinates, that lands inside |dst|.
  SkIRect area = SkIRect::MakeXYWH(src_x, src_y, dst.width(), dst.height());
  if (!area.intersect(info_.bounds()))
    return false;
  // With src_x -2, a |dst| 10 wide and a source 5 wide, the area is columns 0 to 4 and dx is 2, so
  // they land in |dst| columns 2 to 6. The rest of |dst| keeps its old contents.
  const int dx = area.fLeft - src_x;
  const int dy = area.fTop - src_y;
  // Opaque to premultiplied is a plain copy too, which relies on the stored alpha being 255.
  // Premultiplied to opaque is not, since StorePremul must force alpha to 255.
  const bool same_layout = info_.colorType() == dst.colorType() &&
                           (info_.alphaType() == dst.alphaType() ||
                            (info_.alphaType() != kUnpremul_SkAlphaType &&
                             dst.alphaType() == kPremul_SkAlphaType));
  for (int y = 0; y < area.height(); ++y) {
    const uint8_t* s =
        reinterpret_cast<const uint8_t*>(addr32(area.fLeft, area.fTop + y));
    uint8_t* d = reinterpret_cast<uint8_t*>(dst.writable_addr32(dx, dy + y));
    if (same_layout) {
      memcpy(d, s, area.width() * 4);
      continue;
    }
    for (int x = 0; x < area.width(); ++x)
      StorePremul(LoadPremul(s + 4 * x, info_), d + 4 * x, dst.info());
  }
  return true;
}
