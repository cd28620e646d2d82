/*
 * Checks the size arithmetic and the plane operations on small inputs whose right answers can be
 * worked out by hand. The size tests compare results with literal sizes and rectangles, some of
 * them near the int limit. The rotation tests run one fixture over a table that pairs a source
 * image with its expected target for a given turn and flips. The padding test builds patterned
 * frames with one helper, copies between them and passes both to a second helper, which hands each
 * plane to a byte-level checker. The letterbox and RGB tests start from a colour that is not
 * black, so blackened pixels prove a write.
 */
#include "media/base/video_util.h"

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <limits>
#include <memory>
#include <ostream>

#include "base/logging.h"
#include "gtest/gtest.h"
#include "media/base/video_frame.h"

namespace {

// Fills each plane's visible area with (row * width + column) mod 256.
scoped_refptr<media::VideoFrame> CreateFrameWithPatternFilled(media::VideoPixelFormat format,
                                                              const gfx::Size& coded_size,
                                                              const gfx::Rect& visible_rect,
                                                              const gfx::Size& natural_size,
                                                              base::TimeDelta timestamp) {
  scoped_refptr<media::VideoFrame> frame(
      media::VideoFrame::CreateFrame(format, coded_size, visible_rect, natural_size, timestamp));
  for (size_t i = 0; i < media::VideoFrame::NumPlanes(frame->format()); ++i) {
    // Chroma sizes follow I420 whatever |format| is, and odd sizes round up: a 39x31 visible area
    // has 20x16 chroma planes.
    const gfx::Size visible_size =
        i == 0 ? visible_rect.size()
               : media::VideoFrame::PlaneSize(media::PIXEL_FORMAT_I420, i, visible_rect.size());
    // This is the start of the coded plane, not of the visible area, so the pattern lands in the
    // visible area only if |visible_rect| starts at the origin, as it does for the callers here.
    uint8_t* data = frame->data(i);
    const int stride = frame->stride(i);
    // Stops the run before the loops below could write through a null plane or past the end of a
    // row.
    CHECK(data && visible_size.width() <= stride);
    for (int row = 0; row < visible_size.height(); ++row) {
      // The value depends on the visible width and not on the stride, so frames with different
      // strides get the same pattern. At width 40, row 6, column 16 is 256 and wraps to 0.
      for (int col = 0; col < visible_size.width(); ++col)
        data[row * stride + col] = (row * visible_size.width() + col) % 256;
    }
  }
  return frame;
}

// True when |dst| holds |src| at its top-left, each row extended with its
// last byte and the row below the copy repeating the last copied row.
bool VerifyPlanCopyWithPadding(const uint8_t* src,
                               size_t src_stride,
                               const gfx::Size& src_size,
                               const uint8_t* dst,
                               size_t dst_stride,
                               const gfx::Size& dst_size) {
  // These conditions keep the reads below in bounds: the last-byte lookup needs at least one
  // source column, and a source larger than the destination would run the comparison past the
  // destination's rows.
  if (!src || !dst || src_size.IsEmpty() || dst_size.IsEmpty() ||
      static_cast<size_t>(src_size.width()) > src_stride || src_size.width() > dst_size.width() ||
      src_size.height() > dst_size.height()) {
    return false;
  }

  const uint8_t* src_ptr = src;
  const uint8_t* dst_ptr = dst;
  for (int i = 0; i < src_size.height(); ++i, src_ptr += src_stride, dst_ptr += dst_stride) {
    if (memcmp(src_ptr, dst_ptr, src_size.width()))
      return false;
    // Padding columns are compared with the last source byte of the same row. For 40 bytes copied
    // into a 60 byte row, columns 40 to 59 must equal source column 39.
    for (int j = src_size.width(); j < dst_size.width(); ++j) {
      if (src_ptr[src_size.width() - 1] != dst_ptr[j])
        return false;
    }
  }
  // The loop has left |dst_ptr| on the first row below the copy. |src_ptr| now moves to the last
  // copied row of the destination, not of the source, because that row already includes its padded
  // columns and can be compared over the full destination width. With 30 rows copied into 40, row
  // 30 is held against row 29.
  if (src_size.height() < dst_size.height()) {
    src_ptr = dst + (src_size.height() - 1) * dst_stride;
    if (memcmp(src_ptr, dst_ptr, dst_size.width()))
      return false;
  }
  return true;
}

// The source is read from its visible origin but the destination from the start of each plane,
// since the copy goes to the top-left. The destination is measured by its coded size, which brings
// the padding into the comparison. Frames whose visible sizes differ are rejected before any byte
// is read.
bool VerifyCopyWithPadding(const media::VideoFrame& src_frame, const media::VideoFrame& dst_frame) {
  if (!src_frame.IsMappable() || !dst_frame.IsMappable() ||
      src_frame.visible_rect().size() != dst_frame.visible_rect().size()) {
    return false;
  }

  if (!VerifyPlanCopyWithPadding(
          src_frame.visible_data(media::VideoFrame::kYPlane),
          src_frame.stride(media::VideoFrame::kYPlane), src_frame.visible_rect().size(),
          dst_frame.data(media::VideoFrame::kYPlane), dst_frame.stride(media::VideoFrame::kYPlane),
          dst_frame.coded_size())) {
    return false;
  }

  // Both plane sizes are derived from luma sizes with I420 rounding. A 39x31 visible area in a
  // 60x40 frame means 20x16 chroma samples padded out to 30x20.
  for (size_t plane : {media::VideoFrame::kUPlane, media::VideoFrame::kVPlane}) {
    if (!VerifyPlanCopyWithPadding(src_frame.visible_data(plane), src_frame.stride(plane),
                                   media::VideoFrame::PlaneSize(media::PIXEL_FORMAT_I420, plane,
                                                                src_frame.visible_rect().size()),
                                   dst_frame.data(plane), dst_frame.stride(plane),
                                   media::VideoFrame::PlaneSize(media::PIXEL_FORMAT_I420, plane,
                                                                dst_frame.coded_size()))) {
      return false;
    }
  }
  return true;
}

}  // namespace

namespace media {

TEST(VideoUtilTest, GetNaturalSize) {
  constexpr int kIntMax = std::numeric_limits<int>::max();
  // A refused input expects 0x0, while a zero numerator is accepted and expects 0x240, so the two
  // kinds of empty result are told apart. Rounding is traced by 320 * 4 / 3 = 426.67, giving 427,
  // and by 320 / 640 = 0.5, giving 1, where 320 / 641 gives 0. At the limit, 1073741823 * 2 is one
  // below the largest int and passes, but 1073741824 * 2 is one above it and is refused.
  const struct {
    gfx::Size visible;
    int numerator;
    int denominator;
    gfx::Size expected;
  } kCases[] = {
      // Degenerate cases.
      {gfx::Size(0, 0), 1, 1, gfx::Size(0, 0)},
      {gfx::Size(0, 1), 1, 1, gfx::Size(0, 1)},
      {gfx::Size(1, 0), 1, 1, gfx::Size(1, 0)},
      // Bad aspect ratios.
      {gfx::Size(320, 240), 0, 0, gfx::Size(0, 0)},
      {gfx::Size(320, 240), 1, 0, gfx::Size(0, 0)},
      {gfx::Size(320, 240), 1, -1, gfx::Size(0, 0)},
      {gfx::Size(320, 240), -1, 1, gfx::Size(0, 0)},
      {gfx::Size(320, 240), 0, 1, gfx::Size(0, 240)},
      // Typical cases.
      {gfx::Size(320, 240), 1, 1, gfx::Size(320, 240)},
      {gfx::Size(320, 240), 2, 1, gfx::Size(640, 240)},
      {gfx::Size(320, 240), 1, 2, gfx::Size(160, 240)},
      {gfx::Size(320, 240), 4, 3, gfx::Size(427, 240)},
      {gfx::Size(320, 240), 3, 4, gfx::Size(240, 240)},
      {gfx::Size(320, 240), 16, 9, gfx::Size(569, 240)},
      {gfx::Size(320, 240), 9, 16, gfx::Size(180, 240)},
      {gfx::Size(320, 240), 17, 11, gfx::Size(495, 240)},
      // A width past the largest int is refused, not wrapped or truncated.
      {gfx::Size(320, 240), kIntMax, 1, gfx::Size(0, 0)},
      {gfx::Size(kIntMax, 240), 2, 1, gfx::Size(0, 0)},
      {gfx::Size(kIntMax, kIntMax), kIntMax, kIntMax - 1, gfx::Size(0, 0)},
      {gfx::Size(1073741824, 240), 2, 1, gfx::Size(0, 0)},
      {gfx::Size(1073741823, 240), 2, 1, gfx::Size(kIntMax - 1, 240)},
      {gfx::Size(kIntMax, kIntMax), 1, 1, gfx::Size(kIntMax, kIntMax)},
      {gfx::Size(kIntMax, 240), kIntMax, kIntMax, gfx::Size(kIntMax, 240)},
      {gfx::Size(kIntMax, 240), 1, kIntMax, gfx::Size(1, 240)},
      {gfx::Size(kIntMax, 240), kIntMax - 1, kIntMax, gfx::Size(kIntMax - 1, 240)},
      // Tiny ratios round to nearest, halves up.
      {gfx::Size(320, 240), 1, kIntMax, gfx::Size(0, 240)},
      {gfx::Size(320, 240), 1, 640, gfx::Size(1, 240)},
      {gfx::Size(320, 240), 1, 641, gfx::Size(0, 240)},
      {gfx::Size(0, 240), kIntMax, 1, gfx::Size(0, 240)},
      {gfx::Size(320, 240), 0, kIntMax, gfx::Size(0, 240)},
      {gfx::Size(320, 240), kIntMax, 0, gfx::Size(0, 0)},
      {gfx::Size(320, 240), kIntMax, -kIntMax, gfx::Size(0, 0)},
      {gfx::Size(320, 240), 11, 17, gfx::Size(207, 240)},
  };
  for (const auto& c : kCases) {
    // The streamed text names the failing row, which the loop would otherwise hide.
    EXPECT_EQ(c.expected, GetNaturalSize(c.visible, c.numerator, c.denominator))
        << c.visible.ToString() << " " << c.numerator << ":" << c.denominator;
  }
}

namespace {

// Each byte equals its own index, so a misplaced pixel identifies where it came from: value 19 is
// row 3, column 1 of this 6 wide, 4 high image.
uint8_t src6x4[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                    12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23};

// Target images, name pattern target_rotation_flipV_flipH.
uint8_t target6x4_0_n_y[] = {5,  4,  3,  2,  1,  0,  11, 10, 9,  8,  7,  6,
                             17, 16, 15, 14, 13, 12, 23, 22, 21, 20, 19, 18};
// A vertical flip reverses the order of the rows and leaves each row as it was.
uint8_t target6x4_0_y_n[] = {18, 19, 20, 21, 22, 23, 12, 13, 14, 15, 16, 17,
                             6,  7,  8,  9,  10, 11, 0,  1,  2,  3,  4,  5};
// Flipping both ways reverses the whole image, which is the same as a 180 degree turn, so the
// table uses this target for both.
uint8_t target6x4_0_y_y[] = {23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 13, 12,
                             11, 10, 9,  8,  7,  6,  5,  4,  3,  2,  1,  0};
// A quarter turn of a 6x4 image covers the centred 4x4 square, so columns 0 and 5 keep the 255 the
// test put there and source columns 0 and 5 are dropped. Turning clockwise makes a source column,
// read bottom to top, into a row: column 1 gives 19, 13, 7, 1.
uint8_t target6x4_90_n_n[] = {255, 19, 13, 7, 1, 255, 255, 20, 14, 8,  2, 255,
                              255, 21, 15, 9, 3, 255, 255, 22, 16, 10, 4, 255};
uint8_t target6x4_90_n_y[] = {255, 1, 7, 13, 19, 255, 255, 2, 8,  14, 20, 255,
                              255, 3, 9, 15, 21, 255, 255, 4, 10, 16, 22, 255};
// The flip is applied after the turn, so these are the rows of the unflipped 90 degree target in
// reverse order, starting with 22, 16, 10, 4.
uint8_t target6x4_90_y_n[] = {255, 22, 16, 10, 4, 255, 255, 21, 15, 9, 3, 255,
                              255, 20, 14, 8,  2, 255, 255, 19, 13, 7, 1, 255};
uint8_t target6x4_90_y_y[] = {255, 4, 10, 16, 22, 255, 255, 3, 9, 15, 21, 255,
                              255, 2, 8,  14, 20, 255, 255, 1, 7, 13, 19, 255};

// A 180 degree turn followed by both flips restores the source, so the source itself serves as the
// target.
uint8_t* target6x4_180_y_y = src6x4;

// Holds the same bytes as the wide image but is read as 4 wide and 6 high, so value 19 is now row
// 4, column 3.
uint8_t src4x6[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                    12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23};

uint8_t target4x6_0_n_y[] = {3,  2,  1,  0,  7,  6,  5,  4,  11, 10, 9,  8,
                             15, 14, 13, 12, 19, 18, 17, 16, 23, 22, 21, 20};
uint8_t target4x6_0_y_n[] = {20, 21, 22, 23, 16, 17, 18, 19, 12, 13, 14, 15,
                             8,  9,  10, 11, 4,  5,  6,  7,  0,  1,  2,  3};
uint8_t target4x6_0_y_y[] = {23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 13, 12,
                             11, 10, 9,  8,  7,  6,  5,  4,  3,  2,  1,  0};
// In a tall image the centred square leaves out the first and last rows instead, both in the
// source and in the target. Source rows 1 to 4 are used, and their column 0 read upwards gives 16,
// 12, 8, 4.
uint8_t target4x6_90_n_n[] = {255, 255, 255, 255, 16, 12, 8,  4, 17,  13,  9,   5,
                              18,  14,  10,  6,   19, 15, 11, 7, 255, 255, 255, 255};
uint8_t target4x6_90_n_y[] = {255, 255, 255, 255, 4, 8,  12, 16, 5,   9,   13,  17,
                              6,   10,  14,  18,  7, 11, 15, 19, 255, 255, 255, 255};
uint8_t target4x6_90_y_n[] = {255, 255, 255, 255, 19, 15, 11, 7, 18,  14,  10,  6,
                              17,  13,  9,   5,   16, 12, 8,  4, 255, 255, 255, 255};
uint8_t target4x6_90_y_y[] = {255, 255, 255, 255, 7, 11, 15, 19, 6,   10,  14,  18,
                              5,   9,   13,  17,  4, 8,  12, 16, 255, 255, 255, 255};

uint8_t* target4x6_180_y_y = src4x6;

// The pointers are borrowed from the arrays above, and each must refer to |width| * |height|
// bytes. The target has the source's dimensions even after a quarter turn.
struct VideoRotationTestData {
  uint8_t* src;
  uint8_t* target;
  int width;
  int height;
  int rotation;
  bool vertical_flip;
  bool horizontal_flip;
};

// Printed as its values rather than gtest's byte dump, which every process
// of the suite pays at start-up.
void PrintTo(const VideoRotationTestData& d, std::ostream* os) {
  *os << d.width << "x" << d.height << " rotation " << d.rotation
      << (d.vertical_flip ? " vflip" : "") << (d.horizontal_flip ? " hflip" : "");
}

// Covers the four rotations with the four flip combinations for both shapes, 32 rows in all.
// Turning by 270 degrees equals turning by 90 and then flipping both ways, so the 270 rows reuse
// the 90 degree targets with both flip letters inverted: 270 with no flips expects the 90_y_y
// image.
const VideoRotationTestData kVideoRotationTestData[] = {
    {src6x4, src6x4, 6, 4, 0, false, false},
    {src6x4, target6x4_0_n_y, 6, 4, 0, false, true},
    {src6x4, target6x4_0_y_n, 6, 4, 0, true, false},
    {src6x4, target6x4_0_y_y, 6, 4, 0, true, true},

    {src6x4, target6x4_90_n_n, 6, 4, 90, false, false},
    {src6x4, target6x4_90_n_y, 6, 4, 90, false, true},
    {src6x4, target6x4_90_y_n, 6, 4, 90, true, false},
    {src6x4, target6x4_90_y_y, 6, 4, 90, true, true},

    {src6x4, target6x4_0_y_y, 6, 4, 180, false, false},
    {src6x4, target6x4_0_y_n, 6, 4, 180, false, true},
    {src6x4, target6x4_0_n_y, 6, 4, 180, true, false},
    {src6x4, target6x4_180_y_y, 6, 4, 180, true, true},

    {src6x4, target6x4_90_y_y, 6, 4, 270, false, false},
    {src6x4, target6x4_90_y_n, 6, 4, 270, false, true},
    {src6x4, target6x4_90_n_y, 6, 4, 270, true, false},
    {src6x4, target6x4_90_n_n, 6, 4, 270, true, true},

    {src4x6, src4x6, 4, 6, 0, false, false},
    {src4x6, target4x6_0_n_y, 4, 6, 0, false, true},
    {src4x6, target4x6_0_y_n, 4, 6, 0, true, false},
    {src4x6, target4x6_0_y_y, 4, 6, 0, true, true},

    {src4x6, target4x6_90_n_n, 4, 6, 90, false, false},
    {src4x6, target4x6_90_n_y, 4, 6, 90, false, true},
    {src4x6, target4x6_90_y_n, 4, 6, 90, true, false},
    {src4x6, target4x6_90_y_y, 4, 6, 90, true, true},

    {src4x6, target4x6_0_y_y, 4, 6, 180, false, false},
    {src4x6, target4x6_0_y_n, 4, 6, 180, false, true},
    {src4x6, target4x6_0_n_y, 4, 6, 180, true, false},
    {src4x6, target4x6_180_y_y, 4, 6, 180, true, true},

    {src4x6, target4x6_90_y_y, 4, 6, 270, false, false},
    {src4x6, target4x6_90_y_n, 4, 6, 270, false, true},
    {src4x6, target4x6_90_n_y, 4, 6, 270, true, false},
    {src4x6, target4x6_90_n_n, 4, 6, 270, true, true},
};

}  // namespace

// Owns a destination buffer of the size the current table row needs. gtest sets the parameter
// before it constructs the fixture, which is why the constructor may read it.
class VideoUtilRotationTest : public testing::TestWithParam<VideoRotationTestData> {
 public:
  VideoUtilRotationTest() { dest_.reset(new uint8_t[GetParam().width * GetParam().height]); }

  uint8_t* dest_plane() { return dest_.get(); }

 private:
  std::unique_ptr<uint8_t[]> dest_;
};

TEST_P(VideoUtilRotationTest, Rotate) {
  const int rotation = GetParam().rotation;
  EXPECT_TRUE((rotation >= 0) && (rotation < 360) && (rotation % 90 == 0));

  const int size = GetParam().width * GetParam().height;
  uint8_t* dest = dest_plane();
  // Source values stop at 23, so 255 marks bytes that were not written. Quarter turns rely on
  // this, as their targets expect 255 outside the centred square.
  memset(dest, 255, size);

  RotatePlaneByPixels(GetParam().src, dest, GetParam().width, GetParam().height, rotation,
                      GetParam().vertical_flip, GetParam().horizontal_flip);

  EXPECT_EQ(memcmp(dest, GetParam().target, size), 0);
}

INSTANTIATE_TEST_SUITE_P(,
                         VideoUtilRotationTest,
                         testing::ValuesIn(kVideoRotationTestData),
                         [](const testing::TestParamInfo<VideoRotationTestData>& info) {
                           // Tests are named by their position in the table, so the 6x4 image at
                           // 270 degrees without flips is 12. Inserting a row renumbers those
                           // after it.
                           return std::to_string(info.index);
                         });

// Tests the ComputeLetterboxRegion function. Also, because of shared code
// internally, this also tests ScaleSizeToFitWithinTarget().
TEST(VideoUtilTest, ComputeLetterboxRegion) {
  // The height limits the fit: 500 * 640 / 480 = 666.67 rounds to 667, and the left offset (1000 -
  // 667) / 2 = 166.5 drops to 166.
  EXPECT_EQ(gfx::Rect(166, 0, 667, 500),
            ComputeLetterboxRegion(gfx::Rect(0, 0, 1000, 500), gfx::Size(640, 480)));
  EXPECT_EQ(gfx::Rect(0, 312, 500, 375),
            ComputeLetterboxRegion(gfx::Rect(0, 0, 500, 1000), gfx::Size(640, 480)));
  EXPECT_EQ(gfx::Rect(55, 0, 889, 500),
            ComputeLetterboxRegion(gfx::Rect(0, 0, 1000, 500), gfx::Size(1920, 1080)));
  EXPECT_EQ(gfx::Rect(0, 12, 100, 75),
            ComputeLetterboxRegion(gfx::Rect(0, 0, 100, 100), gfx::Size(400, 300)));
  // Scaling here involves products such as 2000000000 * 30000, far beyond 32 bits.
  EXPECT_EQ(
      gfx::Rect(0, 250000000, 2000000000, 1500000000),
      ComputeLetterboxRegion(gfx::Rect(0, 0, 2000000000, 2000000000), gfx::Size(40000, 30000)));
  EXPECT_TRUE(
      ComputeLetterboxRegion(gfx::Rect(0, 0, 2000000000, 2000000000), gfx::Size(0, 0)).IsEmpty());
}

TEST(VideoUtilTest, ScaleSizeToEncompassTarget) {
  // Matching the width gives 1000x750, which covers the target. Matching the height would give a
  // width of 667, too narrow.
  EXPECT_EQ(gfx::Size(1000, 750),
            ScaleSizeToEncompassTarget(gfx::Size(640, 480), gfx::Size(1000, 500)));
  EXPECT_EQ(gfx::Size(1333, 1000),
            ScaleSizeToEncompassTarget(gfx::Size(640, 480), gfx::Size(500, 1000)));
  // 1000 * 1080 / 1920 = 562.5 rounds up to 563.
  EXPECT_EQ(gfx::Size(1000, 563),
            ScaleSizeToEncompassTarget(gfx::Size(1920, 1080), gfx::Size(1000, 500)));
  EXPECT_EQ(gfx::Size(133, 100),
            ScaleSizeToEncompassTarget(gfx::Size(400, 300), gfx::Size(100, 100)));
  EXPECT_EQ(gfx::Size(266666667, 200000000),
            ScaleSizeToEncompassTarget(gfx::Size(40000, 30000), gfx::Size(200000000, 200000000)));
  EXPECT_TRUE(
      ScaleSizeToEncompassTarget(gfx::Size(0, 0), gfx::Size(2000000000, 2000000000)).IsEmpty());
}

TEST(VideoUtilTest, PadToMatchAspectRatio) {
  EXPECT_EQ(gfx::Size(640, 480), PadToMatchAspectRatio(gfx::Size(640, 480), gfx::Size(640, 480)));
  // Only the ratio of the target matters, so a target smaller than the size changes nothing.
  EXPECT_EQ(gfx::Size(640, 480), PadToMatchAspectRatio(gfx::Size(640, 480), gfx::Size(4, 3)));
  // The target is wider in shape, so the width grows to 480 * 1000 / 500 = 960; in the next case
  // the height grows instead, to 640 * 1000 / 500 = 1280.
  EXPECT_EQ(gfx::Size(960, 480), PadToMatchAspectRatio(gfx::Size(640, 480), gfx::Size(1000, 500)));
  EXPECT_EQ(gfx::Size(640, 1280), PadToMatchAspectRatio(gfx::Size(640, 480), gfx::Size(500, 1000)));
  EXPECT_EQ(gfx::Size(2160, 1080),
            PadToMatchAspectRatio(gfx::Size(1920, 1080), gfx::Size(1000, 500)));
  EXPECT_EQ(gfx::Size(400, 400), PadToMatchAspectRatio(gfx::Size(400, 300), gfx::Size(100, 100)));
  EXPECT_EQ(gfx::Size(400, 400), PadToMatchAspectRatio(gfx::Size(300, 400), gfx::Size(100, 100)));
  EXPECT_EQ(gfx::Size(40000, 40000),
            PadToMatchAspectRatio(gfx::Size(40000, 30000), gfx::Size(2000000000, 2000000000)));
  EXPECT_TRUE(PadToMatchAspectRatio(gfx::Size(40000, 30000), gfx::Size(0, 0)).IsEmpty());
}

TEST(VideoUtilTest, LetterboxYUV) {
  const int width = 40;
  const int height = 30;
  const gfx::Size size(width, height);
  scoped_refptr<VideoFrame> frame(
      VideoFrame::CreateFrame(PIXEL_FORMAT_YV12, size, gfx::Rect(size), size, base::TimeDelta()));

  // Each margin is 0 or 10, giving 16 view areas, the smallest 20x10. Both values are even, as
  // LetterboxYUV requires.
  for (int left_margin = 0; left_margin <= 10; left_margin += 10) {
    for (int right_margin = 0; right_margin <= 10; right_margin += 10) {
      for (int top_margin = 0; top_margin <= 10; top_margin += 10) {
        for (int bottom_margin = 0; bottom_margin <= 10; bottom_margin += 10) {
          const gfx::Rect view_area(left_margin, top_margin, width - left_margin - right_margin,
                                    height - top_margin - bottom_margin);
          SCOPED_TRACE(view_area.ToString());
          // Refilled on each pass because the previous letterbox has blackened part of the frame.
          FillYUV(frame.get(), 0x1, 0x2, 0x3);
          LetterboxYUV(frame.get(), view_area);
          for (int x = 0; x < width; x++) {
            for (int y = 0; y < height; y++) {
              const bool inside = x >= view_area.x() && x < view_area.x() + view_area.width() &&
                                  y >= view_area.y() && y < view_area.y() + view_area.height();
              EXPECT_EQ(
                  frame->data(VideoFrame::kYPlane)[y * frame->stride(VideoFrame::kYPlane) + x],
                  inside ? 0x01 : 0x00);
              // One chroma sample serves a 2x2 block of luma pixels and is checked from all four.
              // They agree because even edges never split a block: a left margin of 10 ends
              // exactly where chroma column 5 begins.
              EXPECT_EQ(
                  frame->data(
                      VideoFrame::kUPlane)[(y / 2) * frame->stride(VideoFrame::kUPlane) + (x / 2)],
                  inside ? 0x02 : 0x80);
              EXPECT_EQ(
                  frame->data(
                      VideoFrame::kVPlane)[(y / 2) * frame->stride(VideoFrame::kVPlane) + (x / 2)],
                  inside ? 0x03 : 0x80);
            }
          }
        }
      }
    }
  }
}

TEST(VideoUtilTest, I420CopyWithPadding) {
  gfx::Size visible_size(40, 30);
  scoped_refptr<VideoFrame> src_frame(CreateFrameWithPatternFilled(
      PIXEL_FORMAT_I420, visible_size, gfx::Rect(visible_size), visible_size, base::TimeDelta()));
  // Expect to return false when copying to an empty buffer.
  EXPECT_FALSE(I420CopyWithPadding(*src_frame, nullptr));

  // With equal coded sizes there is no padding to fill, and the checker's padding steps are
  // skipped.
  scoped_refptr<VideoFrame> dst_frame(CreateFrameWithPatternFilled(
      PIXEL_FORMAT_I420, visible_size, gfx::Rect(visible_size), visible_size, base::TimeDelta()));
  EXPECT_TRUE(I420CopyWithPadding(*src_frame, dst_frame.get()));
  EXPECT_TRUE(VerifyCopyWithPadding(*src_frame, *dst_frame));

  // The coded area now exceeds the 40x30 visible area by 20 columns and 10 rows. The destination
  // keeps the source's visible size because VerifyCopyWithPadding insists on it.
  gfx::Size coded_size(60, 40);
  dst_frame = CreateFrameWithPatternFilled(PIXEL_FORMAT_I420, coded_size, gfx::Rect(visible_size),
                                           coded_size, base::TimeDelta());
  EXPECT_TRUE(I420CopyWithPadding(*src_frame, dst_frame.get()));
  EXPECT_TRUE(VerifyCopyWithPadding(*src_frame, *dst_frame));

  // Odd dimensions exercise the rounded-up chroma size, where the last chroma column and row stand
  // for a single luma column and row.
  gfx::Size odd_size(39, 31);
  src_frame = CreateFrameWithPatternFilled(PIXEL_FORMAT_I420, odd_size, gfx::Rect(odd_size),
                                           odd_size, base::TimeDelta());
  dst_frame = CreateFrameWithPatternFilled(PIXEL_FORMAT_I420, coded_size, gfx::Rect(odd_size),
                                           coded_size, base::TimeDelta());
  EXPECT_TRUE(I420CopyWithPadding(*src_frame, dst_frame.get()));
  EXPECT_TRUE(VerifyCopyWithPadding(*src_frame, *dst_frame));
}

// The converted region lands inside the frame and the rest turns black.
TEST(VideoUtilTest, CopyRGBToVideoFrame) {
  const gfx::Size size(8, 4);
  scoped_refptr<VideoFrame> frame =
      VideoFrame::CreateColorFrame(size, 0x10, 0x20, 0x30, base::TimeDelta());
  // Opaque white, B G R A in memory.
  const uint32_t kWhite = 0xFFFFFFFF;
  // The region covers luma columns 2 to 5 over the full height, leaving two columns on either side
  // to be blackened.
  const gfx::Rect region(2, 0, 4, 4);
  uint32_t argb[16];
  for (uint32_t& pixel : argb)
    pixel = kWhite;

  // The array holds just the region's 16 pixels, so |source| points at the region's first pixel
  // and the stride is 4 pixels of 4 bytes.
  CopyRGBToVideoFrame(reinterpret_cast<const uint8_t*>(argb), 4 * 4, region, frame.get());
  const uint8_t* y = frame->data(VideoFrame::kYPlane);
  EXPECT_EQ(0x00, y[0]);
  // Columns 2 and 5 are the region's edges, with 0 and 6 just outside or beyond them. A lower
  // bound is used since the exact luma of white depends on the conversion.
  EXPECT_GT(y[2], 0xE0);
  EXPECT_GT(y[5], 0xE0);
  EXPECT_EQ(0x00, y[6]);
  // Sample 0 lies outside the region and sample 1 inside, yet both are 0x80, since black and white
  // alike have neutral chroma. The frame started with 0x20 there, so both were written.
  EXPECT_EQ(0x80, frame->data(VideoFrame::kUPlane)[0]);
  EXPECT_EQ(0x80, frame->data(VideoFrame::kUPlane)[1]);
}

}  // namespace media
