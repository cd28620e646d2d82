/*
 * Renders interstitial frames and reads back their I420 planes to check the size chosen for a
 * frame, where the poster sits, how a session greys it, and where the icon and message land. Every
 * test goes through RenderInterstitialFrame, so the sizing, poster and overlay steps are seen only
 * by their effect on the finished frame. The sampled rows and columns follow from the frame's
 * height and width, and must move with the layout. The localized strings are shared by the whole
 * process, so the overlay fixture puts the fake ones back after its test.
 */
#include "media/remoting/interstitial.h"

#include <stdint.h>

#include "gtest/gtest.h"
#include "media/base/fake_localized_strings.h"
#include "media/base/localized_strings.h"
#include "media/base/video_frame.h"
#include "skia/include/core/SkBitmap.h"
#include "ui/gfx/geometry/size.h"

namespace media {
namespace remoting {
namespace {

// Limited-range I420 black.
const uint8_t kBlackY = 16;
// Chroma is stored offset by 128, so black, white and any grey have this value in both the U and
// the V plane.
const uint8_t kNeutralChroma = 128;

// N32 is the one colour type the renderer accepts for a poster; in another format the poster would
// be left out of the frame.
SkBitmap SolidPoster(int width, int height, SkColor color) {
  SkBitmap bitmap;
  bitmap.allocN32Pixels(width, height);
  bitmap.eraseColor(color);
  return bitmap;
}

// Rows lie a stride apart, which may be more than the width, so the row offset has to use the
// stride.
uint8_t Y(const VideoFrame& frame, int x, int y) {
  return frame.data(VideoFrame::kYPlane)[y * frame.stride(VideoFrame::kYPlane) + x];
}

// One V sample covers a 2x2 block: pixel (101, 101) reads sample (50, 50). The row is halved
// before it is multiplied by the stride; the other way round, an odd row could land in the middle
// of a line.
uint8_t V(const VideoFrame& frame, int x, int y) {
  return frame.data(VideoFrame::kVPlane)[y / 2 * frame.stride(VideoFrame::kVPlane) + x / 2];
}

// The brightest luma of rows [top, bottom).
int MaxY(const VideoFrame& frame, int top, int bottom) {
  int max = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = 0; x < frame.coded_size().width(); ++x)
      max = std::max<int>(max, Y(frame, x, y));
  return max;
}

// The height is natural height * frame width / natural width, rounded down to even. For 853x480
// that is 480 * 1280 / 853 = 720; for 100x1 it is 12. Between sessions no overlay is drawn, so
// only the size matters here.
TEST(InterstitialTest, FrameSize) {
  const struct {
    gfx::Size poster;
    gfx::Size natural;
    gfx::Size frame;  // empty: no frame
  } kCases[] = {
      {gfx::Size(), gfx::Size(), gfx::Size(1280, 720)},
      {gfx::Size(), gfx::Size(853, 480), gfx::Size(1280, 720)},
      {gfx::Size(), gfx::Size(100, 1), gfx::Size(1280, 12)},
      {gfx::Size(), gfx::Size(640, 0), gfx::Size(1280, 720)},
      // The height comes out 1, then 0 when made even.
      {gfx::Size(), gfx::Size(1000, 1), gfx::Size(1280, 720)},
      // Natural height times 1280 overflows.
      {gfx::Size(), gfx::Size(1, 1 << 30), gfx::Size(1280, 720)},
      // Taller than any frame: refused before any pixel is made.
      {gfx::Size(), gfx::Size(1, 100), gfx::Size()},
      {gfx::Size(1920, 1080), gfx::Size(1920, 1080), gfx::Size(1920, 1080)},
      {gfx::Size(1921, 1081), gfx::Size(1920, 1080), gfx::Size(1920, 1080)},
      {gfx::Size(640, 480), gfx::Size(1920, 1080), gfx::Size(1280, 720)},
      // A poster wider than 4K widens the frame to 4K only.
      {gfx::Size(20000, 2), gfx::Size(16, 9), gfx::Size(3840, 2160)},
      // Without a natural size the poster plays no part.
      {gfx::Size(1920, 1080), gfx::Size(), gfx::Size(1280, 720)},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.poster.ToString() + " " + c.natural.ToString());
    SkBitmap poster;
    if (!c.poster.IsEmpty())
      poster = SolidPoster(c.poster.width(), c.poster.height(), SK_ColorWHITE);
    scoped_refptr<VideoFrame> frame = RenderInterstitialFrame(poster, c.natural, BETWEEN_SESSIONS);
    if (c.frame.IsEmpty()) {
      EXPECT_FALSE(frame);
      continue;
    }
    ASSERT_TRUE(frame);
    EXPECT_EQ(PIXEL_FORMAT_I420, frame->format());
    EXPECT_EQ(c.frame, frame->coded_size());
    EXPECT_EQ(c.frame, frame->natural_size());
    EXPECT_EQ(gfx::Rect(c.frame), frame->visible_rect());
    EXPECT_EQ(base::TimeDelta(), frame->timestamp());
  }
}

// Checks every sample of all three planes. The loops stop at the plane's own width, since bytes
// between it and the stride are not part of the picture.
TEST(InterstitialTest, NoPosterBetweenSessionsIsBlack) {
  scoped_refptr<VideoFrame> frame =
      RenderInterstitialFrame(SkBitmap(), gfx::Size(), BETWEEN_SESSIONS);
  ASSERT_TRUE(frame);
  for (int plane : {VideoFrame::kYPlane, VideoFrame::kUPlane, VideoFrame::kVPlane}) {
    const gfx::Size size = VideoFrame::PlaneSize(frame->format(), plane, frame->coded_size());
    const uint8_t expected = plane == VideoFrame::kYPlane ? kBlackY : kNeutralChroma;
    for (int y = 0; y < size.height(); ++y) {
      const uint8_t* row = frame->data(plane) + y * frame->stride(plane);
      for (int x = 0; x < size.width(); ++x)
        ASSERT_EQ(expected, row[x]) << "plane " << plane << " at " << x << "," << y;
    }
  }
}

TEST(InterstitialTest, PosterIsLetterboxedInTheMiddle) {
  // Scaled to 960x720 and centred: black bars of 160 at each side.
  scoped_refptr<VideoFrame> frame = RenderInterstitialFrame(
      SolidPoster(640, 480, SK_ColorWHITE), gfx::Size(1920, 1080), BETWEEN_SESSIONS);
  ASSERT_TRUE(frame);
  // The poster covers columns 160 to 1119. The samples lie about 10 pixels to either side of both
  // edges, clear of any softening from the scaling, and the first and last rows show that there
  // are no bars above or below.
  for (int y : {0, 360, 719}) {
    EXPECT_EQ(kBlackY, Y(*frame, 150, y));
    EXPECT_GT(Y(*frame, 170, y), 200);
    EXPECT_GT(Y(*frame, 1110, y), 200);
    EXPECT_EQ(kBlackY, Y(*frame, 1130, y));
  }
}

// In a 16:9 frame either poster shrinks to less than one pixel in one direction, so its letterbox
// is empty. The 10000x1 one still widens the frame to 3840x2160. The icon starts at a third of the
// height, so the top quarter is clear of it in both frames.
TEST(InterstitialTest, PosterOfExtremeShapeIsLeftOut) {
  for (const gfx::Size& shape : {gfx::Size(10000, 1), gfx::Size(1, 10000)}) {
    SCOPED_TRACE(shape.ToString());
    scoped_refptr<VideoFrame> frame = RenderInterstitialFrame(
        SolidPoster(shape.width(), shape.height(), SK_ColorWHITE), gfx::Size(16, 9),
        IN_SESSION);
    ASSERT_TRUE(frame);
    // Only the overlay is drawn; the rows above the icon stay black.
    EXPECT_EQ(kBlackY, MaxY(*frame, 0, frame->coded_size().height() / 4));
  }
}

TEST(InterstitialTest, InSessionPosterIsGreyedAndDarker) {
  const SkBitmap poster = SolidPoster(1280, 720, SK_ColorRED);
  scoped_refptr<VideoFrame> plain =
      RenderInterstitialFrame(poster, gfx::Size(1280, 720), BETWEEN_SESSIONS);
  scoped_refptr<VideoFrame> greyed =
      RenderInterstitialFrame(poster, gfx::Size(1280, 720), IN_SESSION);
  ASSERT_TRUE(plain);
  ASSERT_TRUE(greyed);
  // Red has a high V. The shift removes the saturation, which brings V back to neutral, and lowers
  // the lightness without reaching black. Pixel (100, 100) lies above the icon, which starts at
  // row 240, so only the poster shows there.
  EXPECT_GT(V(*plain, 100, 100), 200);
  EXPECT_NEAR(kNeutralChroma, V(*greyed, 100, 100), 2);
  EXPECT_GT(Y(*greyed, 100, 100), kBlackY);
  EXPECT_LT(Y(*greyed, 100, 100), Y(*plain, 100, 100));
}

class InterstitialOverlayTest : public testing::Test {
 protected:
  // Restores the strings in the destructor because a failed ASSERT leaves the test body early, and
  // later tests in the process would otherwise run without a message.
  ~InterstitialOverlayTest() override { SetUpFakeLocalizedStrings(); }
};

TEST_F(InterstitialOverlayTest, IconAboveTheMiddleAndMessageBelow) {
  // The suite's fake strings give a message.
  scoped_refptr<VideoFrame> casting = RenderInterstitialFrame(SkBitmap(), gfx::Size(), IN_SESSION);
  scoped_refptr<VideoFrame> error =
      RenderInterstitialFrame(SkBitmap(), gfx::Size(), PERMANENT_ERROR);
  // Must come after the first two frames, which need their message. From here on the message is
  // empty and only the icon is drawn.
  SetLocalizedStringProvider(nullptr);
  scoped_refptr<VideoFrame> no_text = RenderInterstitialFrame(SkBitmap(), gfx::Size(), IN_SESSION);
  ASSERT_TRUE(casting);
  ASSERT_TRUE(error);
  ASSERT_TRUE(no_text);

  // 720 / 6 = 120 rows of icon above row 360, 720 / 18 = 40 of text below.
  for (const VideoFrame* frame : {casting.get(), error.get(), no_text.get()}) {
    // The bounds leave some slack around the icon in rows 240 to 359 and the text, whose baseline
    // is at row 400, so that smoothed edges and descenders do not matter.
    EXPECT_EQ(kBlackY, MaxY(*frame, 0, 230));
    EXPECT_GT(MaxY(*frame, 240, 360), 150);
    EXPECT_EQ(kBlackY, MaxY(*frame, 420, 720));
  }
  EXPECT_GT(MaxY(*casting, 360, 410), 150);
  EXPECT_GT(MaxY(*error, 360, 410), 150);
  EXPECT_EQ(kBlackY, MaxY(*no_text, 360, 410));

  // Two different icons.
  int differing = 0;
  for (int y = 240; y < 360; ++y)
    for (int x = 0; x < 1280; ++x)
      differing += Y(*casting, x, y) != Y(*error, x, y);
  EXPECT_GT(differing, 100);
}

}  // namespace
}  // namespace remoting
}  // namespace media
