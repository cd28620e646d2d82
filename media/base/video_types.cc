/*
 * Answers questions about a pixel format from constant data. Names come from an array indexed by
 * the enumerator's value, and the two predicates test one bit per format in a mask. Each lookup
 * first passes the value through IsKnown().
 */
#include "media/base/video_types.h"

#include "base/logging.h"
#include "base/macros.h"

namespace media {

namespace {

// Indexed by VideoPixelFormat.
const char* const kFormatNames[] = {
    "PIXEL_FORMAT_UNKNOWN",   "PIXEL_FORMAT_I420",      "PIXEL_FORMAT_YV12",
    "PIXEL_FORMAT_YV16",      "PIXEL_FORMAT_YV12A",     "PIXEL_FORMAT_YV24",
    "PIXEL_FORMAT_NV12",      "PIXEL_FORMAT_NV21",      "PIXEL_FORMAT_UYVY",
    "PIXEL_FORMAT_YUY2",      "PIXEL_FORMAT_ARGB",      "PIXEL_FORMAT_XRGB",
    "PIXEL_FORMAT_RGB24",     "PIXEL_FORMAT_RGB32",     "PIXEL_FORMAT_MJPEG",
    "PIXEL_FORMAT_MT21",      "PIXEL_FORMAT_YUV420P9",  "PIXEL_FORMAT_YUV420P10",
    "PIXEL_FORMAT_YUV422P9",  "PIXEL_FORMAT_YUV422P10", "PIXEL_FORMAT_YUV444P9",
    "PIXEL_FORMAT_YUV444P10", "PIXEL_FORMAT_YUV420P12", "PIXEL_FORMAT_YUV422P12",
    "PIXEL_FORMAT_YUV444P12", "PIXEL_FORMAT_Y8",        "PIXEL_FORMAT_Y16",
    "PIXEL_FORMAT_I422",
};
// Compares counts only, so it catches a format added without a name; the strings must also stay in
// enumerator order.
static_assert(arraysize(kFormatNames) == PIXEL_FORMAT_MAX + 1, "every pixel format needs a name");

// I420 is 1, so its bit is 2. A 32-bit mask has room for values 0 to 31, and the highest format is
// 27.
constexpr uint32_t Bit(VideoPixelFormat format) {
  return 1u << format;
}

// The two-plane formats NV12, NV21 and MT21 belong to this set too.
constexpr uint32_t kYuvPlanarFormats =
    Bit(PIXEL_FORMAT_I420) | Bit(PIXEL_FORMAT_YV12) | Bit(PIXEL_FORMAT_YV16) |
    Bit(PIXEL_FORMAT_YV12A) | Bit(PIXEL_FORMAT_YV24) | Bit(PIXEL_FORMAT_NV12) |
    Bit(PIXEL_FORMAT_NV21) | Bit(PIXEL_FORMAT_MT21) | Bit(PIXEL_FORMAT_YUV420P9) |
    Bit(PIXEL_FORMAT_YUV420P10) | Bit(PIXEL_FORMAT_YUV422P9) | Bit(PIXEL_FORMAT_YUV422P10) |
    Bit(PIXEL_FORMAT_YUV444P9) | Bit(PIXEL_FORMAT_YUV444P10) | Bit(PIXEL_FORMAT_YUV420P12) |
    Bit(PIXEL_FORMAT_YUV422P12) | Bit(PIXEL_FORMAT_YUV444P12) | Bit(PIXEL_FORMAT_I422);

constexpr uint32_t kFormatsWithAlpha =
    Bit(PIXEL_FORMAT_YV12A) | Bit(PIXEL_FORMAT_ARGB) | Bit(PIXEL_FORMAT_RGB32);

bool IsKnown(VideoPixelFormat format) {
  return format >= 0 && format <= PIXEL_FORMAT_MAX;
}

}  // namespace

std::string VideoPixelFormatToString(VideoPixelFormat format) {
  if (IsKnown(format))
    return kFormatNames[format];
  NOTREACHED() << "Invalid VideoPixelFormat provided: " << format;
  return std::string();
}

bool IsYuvPlanar(VideoPixelFormat format) {
  // The range test must come first: shifting by a negative or oversized value is undefined.
  return IsKnown(format) && (kYuvPlanarFormats & Bit(format));
}

bool IsOpaque(VideoPixelFormat format) {
  // An out-of-range value yields false, while PIXEL_FORMAT_UNKNOWN and MJPEG, absent from the
  // mask, count as opaque.
  return IsKnown(format) && !(kFormatsWithAlpha & Bit(format));
}

}  // namespace media
