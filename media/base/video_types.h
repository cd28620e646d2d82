#ifndef MEDIA_BASE_VIDEO_TYPES_H_
#define MEDIA_BASE_VIDEO_TYPES_H_

#include <stdint.h>

#include <string>

namespace media {

// The memory layout of a picture. The values travel over IPC and the
// remoting wire format: never renumber them.
enum VideoPixelFormat : int32_t {
  PIXEL_FORMAT_UNKNOWN = 0,
  PIXEL_FORMAT_I420 = 1,   // 12bpp YUV planar 1x1 Y, 2x2 UV samples.
  PIXEL_FORMAT_YV12 = 2,   // 12bpp YVU planar 1x1 Y, 2x2 VU samples.
  PIXEL_FORMAT_YV16 = 3,   // 16bpp YVU planar 1x1 Y, 2x1 VU samples.
  PIXEL_FORMAT_YV12A = 4,  // 20bpp YUVA planar 1x1 Y, 2x2 VU, 1x1 A samples.
  PIXEL_FORMAT_YV24 = 5,   // 24bpp YUV planar, no subsampling.
  PIXEL_FORMAT_NV12 = 6,   // 12bpp, 1 plane for Y and 1 plane for the UV pairs.
  PIXEL_FORMAT_NV21 = 7,   // 12bpp, 1 plane for Y and 1 plane for the VU pairs.
  PIXEL_FORMAT_UYVY = 8,   // 16bpp packed.
  PIXEL_FORMAT_YUY2 = 9,   // 16bpp packed.
  PIXEL_FORMAT_ARGB = 10,  // 32bpp ARGB, 1 plane.
  PIXEL_FORMAT_XRGB = 11,  // 32bpp XRGB, 1 plane; the X byte is ignored.
  PIXEL_FORMAT_RGB24 = 12,  // 24bpp, 1 plane.
  PIXEL_FORMAT_RGB32 = 13,  // 32bpp with alpha, 1 plane.
  PIXEL_FORMAT_MJPEG = 14,  // Compressed data; no pixel geometry.
  PIXEL_FORMAT_MT21 = 15,   // Two planes like NV12, in a tiled layout.
  PIXEL_FORMAT_YUV420P9 = 16,
  PIXEL_FORMAT_YUV420P10 = 17,
  PIXEL_FORMAT_YUV422P9 = 18,
  PIXEL_FORMAT_YUV422P10 = 19,
  PIXEL_FORMAT_YUV444P9 = 20,
  PIXEL_FORMAT_YUV444P10 = 21,
  PIXEL_FORMAT_YUV420P12 = 22,
  PIXEL_FORMAT_YUV422P12 = 23,
  PIXEL_FORMAT_YUV444P12 = 24,
  PIXEL_FORMAT_Y8 = 25,     // Single 8-bit luma plane.
  PIXEL_FORMAT_Y16 = 26,    // Single 16-bit plane.
  PIXEL_FORMAT_I422 = 27,   // 16bpp YUV planar 1x1 Y, 2x1 UV samples.

  PIXEL_FORMAT_MAX = PIXEL_FORMAT_I422,
};

// The colour spaces a decoder reports for a stream or a frame.
enum ColorSpace : int32_t {
  COLOR_SPACE_UNSPECIFIED = 0,
  COLOR_SPACE_JPEG = 1,
  COLOR_SPACE_HD_REC709 = 2,
  COLOR_SPACE_SD_REC601 = 3,

  COLOR_SPACE_MAX = COLOR_SPACE_SD_REC601,
};

// The enumerator's name; a value outside the enumeration is a programming
// error.
std::string VideoPixelFormatToString(VideoPixelFormat format);

// Whether |format| stores Y, U and V (and maybe A) in planes of their own.
bool IsYuvPlanar(VideoPixelFormat format);

// Whether |format| has no alpha channel.
bool IsOpaque(VideoPixelFormat format);

}  // namespace media

#endif  // MEDIA_BASE_VIDEO_TYPES_H_
