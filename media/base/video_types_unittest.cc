/*
 * Checks the format names and the two predicates, using spot values, sweeps over the whole
 * enumeration and values just outside it.
 */
#include "media/base/video_types.h"

#include "gtest/gtest.h"

namespace media {

TEST(VideoTypesTest, Names) {
  EXPECT_EQ("PIXEL_FORMAT_UNKNOWN", VideoPixelFormatToString(PIXEL_FORMAT_UNKNOWN));
  EXPECT_EQ("PIXEL_FORMAT_YV12", VideoPixelFormatToString(PIXEL_FORMAT_YV12));
  EXPECT_EQ("PIXEL_FORMAT_YUV420P10", VideoPixelFormatToString(PIXEL_FORMAT_YUV420P10));
  EXPECT_EQ("PIXEL_FORMAT_Y8", VideoPixelFormatToString(PIXEL_FORMAT_Y8));
  EXPECT_EQ("PIXEL_FORMAT_I422", VideoPixelFormatToString(PIXEL_FORMAT_I422));
  // Finding the prefix at position 0 shows that the value has a name; without a match find() would
  // return npos.
  for (int i = 0; i <= PIXEL_FORMAT_MAX; ++i)
    EXPECT_EQ(0u, VideoPixelFormatToString(static_cast<VideoPixelFormat>(i)).find("PIXEL_FORMAT_"));
}

TEST(VideoTypesTest, Predicates) {
  // The last two rows, 28 and -1, lie just outside the enumeration. Both predicates must answer
  // false there, so an invalid format is not reported as opaque.
  const struct {
    VideoPixelFormat format;
    bool yuv_planar;
    bool opaque;
  } kCases[] = {
      {PIXEL_FORMAT_UNKNOWN, false, true},    {PIXEL_FORMAT_I420, true, true},
      {PIXEL_FORMAT_YV12A, true, false},      {PIXEL_FORMAT_NV21, true, true},
      {PIXEL_FORMAT_UYVY, false, true},       {PIXEL_FORMAT_YUY2, false, true},
      {PIXEL_FORMAT_ARGB, false, false},      {PIXEL_FORMAT_XRGB, false, true},
      {PIXEL_FORMAT_RGB32, false, false},     {PIXEL_FORMAT_MJPEG, false, true},
      {PIXEL_FORMAT_MT21, true, true},        {PIXEL_FORMAT_YUV444P12, true, true},
      {PIXEL_FORMAT_Y8, false, true},         {PIXEL_FORMAT_Y16, false, true},
      {PIXEL_FORMAT_I422, true, true},
      {static_cast<VideoPixelFormat>(PIXEL_FORMAT_MAX + 1), false, false},
      {static_cast<VideoPixelFormat>(-1), false, false},
  };
  for (const auto& c : kCases) {
    // Streaming the format prints its number, which identifies the failing row.
    EXPECT_EQ(c.yuv_planar, IsYuvPlanar(c.format)) << c.format;
    EXPECT_EQ(c.opaque, IsOpaque(c.format)) << c.format;
  }

  // Pins the size of the planar set, so adding a format to the mask or removing one means updating
  // this total.
  int yuv_planar_count = 0;
  for (int i = 0; i <= PIXEL_FORMAT_MAX; ++i)
    yuv_planar_count += IsYuvPlanar(static_cast<VideoPixelFormat>(i));
  EXPECT_EQ(18, yuv_planar_count);
}

// PIXEL_FORMAT_MAX is 27, so the message has to carry 28.
TEST(VideoTypesDeathTest, InvalidName) {
  EXPECT_DEATH(VideoPixelFormatToString(static_cast<VideoPixelFormat>(PIXEL_FORMAT_MAX + 1)),
               "Invalid VideoPixelFormat provided: 28");
}

}  // namespace media
