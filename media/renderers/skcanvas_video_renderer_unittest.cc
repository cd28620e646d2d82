/*
 * Checks the video renderer by painting small synthetic frames onto bitmap-backed Skia canvases
 * and reading single pixels back. The fixture owns one renderer and a set of frames with distinct
 * timestamps, because the renderer tells frames apart by timestamp and a repeated one would show
 * the earlier image. Frame contents come from fixed colour quadrants or from a 16-bit ramp whose
 * samples can be computed from their position. Upload tests pass a stub GL interface that records
 * the arguments and float data it receives. Buffers behind the 16-bit frames belong to the test,
 * which drops the frame first and then frees the memory.
 */
#include "media/renderers/skcanvas_video_renderer.h"

#include <stdint.h>
#include <string.h>

#include <memory>

#include "base/bind.h"
#include "base/memory/aligned_memory.h"
#include "base/message_loop/message_loop.h"
#include "gpu/command_buffer/client/gles2_interface_stub.h"
#include "gtest/gtest.h"
#include "libyuv.h"
#include "media/base/timestamp_constants.h"
#include "media/base/video_frame.h"
#include "media/base/video_util.h"
#include "skia/include/core/SkCanvas.h"
#include "skia/include/core/SkSurface.h"
#include "skia/include/gpu/GrContext.h"
#include "skia/include/gpu/gl/GrGLInterface.h"
#include "ui/gfx/color_space.h"

namespace media {

namespace {

// 4:3, like the 8x6 visible area of the cropped frame, so that area scales by exactly 40 in both
// directions.
const int kWidth = 320;
const int kHeight = 240;
const gfx::RectF kNaturalRect(kWidth, kHeight);

const unsigned kGLTexture2D = 0x0DE1;
const unsigned kGLTextureRectangleARB = 0x84F5;
const unsigned kGLRGBA = 0x1908;
const unsigned kGLRed = 0x1903;
const unsigned kGLFloat = 0x1406;
const unsigned kGLUnsignedByte = 0x1401;

// SkColor holds unpremultiplied ARGB with alpha in the top byte, the form SkBitmap::getColor
// returns, so the values compare directly.
const SkColor kBlack = 0xFF000000;
const SkColor kRed = 0xFFFF0000;
const SkColor kGreen = 0xFF00FF00;
const SkColor kBlue = 0xFF0000FF;
const SkColor kMagenta = 0xFFFF00FF;

struct YUV {
  uint8_t y, u, v;
};
// Luma follows the full-range BT.601 weights: 0.299 * 255 = 76 for red and 0.114 * 255 = 29 for
// blue. The tests expect exactly saturated colours, so a conversion has to clamp its results to 0
// and 255.
const YUV kYUVRed = {76, 84, 255};
const YUV kYUVBlue = {29, 255, 107};

// A 16x16 picture split at row and column 8: black, red / green, blue.
// clang-format off
const uint8_t cropped_y_plane[] = {
#define Y_ROW_TOP 0, 0, 0, 0, 0, 0, 0, 0, 76, 76, 76, 76, 76, 76, 76, 76
#define Y_ROW_BOTTOM 149, 149, 149, 149, 149, 149, 149, 149, 29, 29, 29, 29, 29, 29, 29, 29
    Y_ROW_TOP, Y_ROW_TOP, Y_ROW_TOP, Y_ROW_TOP, Y_ROW_TOP, Y_ROW_TOP, Y_ROW_TOP, Y_ROW_TOP,
    Y_ROW_BOTTOM, Y_ROW_BOTTOM, Y_ROW_BOTTOM, Y_ROW_BOTTOM,
    Y_ROW_BOTTOM, Y_ROW_BOTTOM, Y_ROW_BOTTOM, Y_ROW_BOTTOM,
#undef Y_ROW_TOP
#undef Y_ROW_BOTTOM
};
// Chroma is halved both ways, so this is an 8x8 plane with two plane rows on each source line. Its
// split at row and column 4 matches the luma split at 8.
const uint8_t cropped_u_plane[] = {
    128, 128, 128, 128, 84, 84, 84, 84,   128, 128, 128, 128, 84, 84, 84, 84,
    128, 128, 128, 128, 84, 84, 84, 84,   128, 128, 128, 128, 84, 84, 84, 84,
    43, 43, 43, 43, 255, 255, 255, 255,   43, 43, 43, 43, 255, 255, 255, 255,
    43, 43, 43, 43, 255, 255, 255, 255,   43, 43, 43, 43, 255, 255, 255, 255,
};
// Laid out like the U plane. Read across the three planes, the bottom left quadrant is (149, 43,
// 21), green, and the bottom right is (29, 255, 107), the same blue as kYUVBlue.
const uint8_t cropped_v_plane[] = {
    128, 128, 128, 128, 255, 255, 255, 255,   128, 128, 128, 128, 255, 255, 255, 255,
    128, 128, 128, 128, 255, 255, 255, 255,   128, 128, 128, 128, 255, 255, 255, 255,
    21, 21, 21, 21, 107, 107, 107, 107,   21, 21, 21, 21, 107, 107, 107, 107,
    21, 21, 21, 21, 107, 107, 107, 107,   21, 21, 21, 21, 107, 107, 107, 107,
};
// clang-format on

SkColor GetColorAt(SkCanvas* canvas, int x, int y) {
  // Reads one pixel back through a 1x1 bitmap. A failure returns 0, which differs from each of the
  // opaque colours above.
  SkBitmap bitmap;
  // The row size is 4 bytes, one N32 pixel.
  if (!bitmap.tryAllocPixels(SkImageInfo::MakeN32Premul(1, 1), 4))
    return 0;
  // readPixels takes device coordinates and ignores the canvas matrix, so callers that translate
  // or scale the canvas must pass the final pixel position.
  if (!canvas->readPixels(bitmap, x, y))
    return 0;
  return bitmap.getColor(0, 0);
}

SkColor GetColor(SkCanvas* canvas) {
  return GetColorAt(canvas, 0, 0);
}

SkBitmap AllocBitmap(int width, int height) {
  SkBitmap bitmap;
  bitmap.allocN32Pixels(width, height);
  // allocN32Pixels leaves the memory uninitialised; clearing it makes unpainted pixels read as 0.
  bitmap.eraseColor(0);
  return bitmap;
}

// With source-over blending the frame's alpha matters: transparent frames leave the canvas as it
// was. Low filter quality blends neighbouring pixels when scaling, so tests sample away from
// colour edges.
SkPaint StandardPaint() {
  SkPaint paint;
  paint.setBlendMode(SkBlendMode::kSrcOver);
  paint.setFilterQuality(kLow_SkFilterQuality);
  return paint;
}

// Wrapping textures requires a release callback; the mailboxes here have no real texture behind
// them, so there is nothing to release.
void ReleaseCallback(const gpu::SyncToken& /*sync_token*/) {}

// A Y16 frame with visible rectangle (3, 5, 16, 16) in 19x21 samples; the
// sample at visible (i, j) has top byte i + j * 16 and its bitwise complement
// below. Free |*memory| with AlignedFree.
scoped_refptr<VideoFrame> MakeY16TestFrame(base::TimeDelta timestamp, uint16_t** memory) {
  // A nonzero origin means that a reader which ignores the visible rectangle picks up the wrong
  // samples. Only the visible samples are written; the margin stays uninitialised.
  const int offset_x = 3;
  const int offset_y = 5;
  // Counted in samples, not bytes: 19 per row. The buffer is therefore 19 * 21 * 2 = 798 bytes.
  const int stride = 16 + offset_x;
  const size_t byte_size = stride * (16 + offset_y) * 2;
  *memory = static_cast<uint16_t*>(base::AlignedAlloc(byte_size, 32));
  for (int j = 0; j < 16; ++j) {
    for (int i = 0; i < 16; ++i) {
      // For example, i = 2 and j = 1 give 18 (0x12), stored as 0x12ED. The 256 visible samples are
      // all different, so a misplaced one is noticed.
      const uint16_t value = static_cast<uint16_t>(i + j * 16);
      (*memory)[stride * (j + offset_y) + offset_x + i] =
          static_cast<uint16_t>(((value & 0xFF) << 8) | (~value & 0xFF));
    }
  }
  // The frame points into the buffer and does not own it, so the caller must drop its reference
  // before calling AlignedFree.
  return VideoFrame::WrapExternalData(
      PIXEL_FORMAT_Y16, gfx::Size(stride, 16 + offset_y), gfx::Rect(offset_x, offset_y, 16, 16),
      gfx::Size(16, 16), reinterpret_cast<uint8_t*>(*memory), byte_size, timestamp);
}

// Rebuilds the sample MakeY16TestFrame stores for this value and maps 0..65535 onto 0..1. For 18
// that is 0x12ED = 4845, and 4845 / 65535 is about 0.0739. Tests compare for exact equality, so
// the renderer's arithmetic has to round the same way.
float ExpectedY16Float(int value) {
  return static_cast<float>(((value & 0xFF) << 8) | (~value & 0xFF)) / 65535.f;
}

// Hands out texture 1 and reports texture uploads.
class TestGLES2Interface : public gpu::gles2::GLES2InterfaceStub {
 public:
  void GenTextures(GLsizei n, GLuint* textures) override {
    // Only one name is written below, so a request for more would leave the rest of the array
    // unset.
    DCHECK_EQ(1, n);
    *textures = 1;
  }
  void TexImage2D(GLenum target, GLint /*level*/, GLint internalformat, GLsizei width,
                  GLsizei height, GLint border, GLenum format, GLenum type,
                  const void* pixels) override {
    // Counts sub-image uploads too, since TexSubImage2D forwards here. The other fields hold the
    // arguments of the latest call only.
    ++tex_image_calls;
    target_ = target;
    internalformat_ = internalformat;
    width_ = width;
    height_ = height;
    border_ = border;
    format_ = format;
    type_ = type;
    // The data is copied because the caller's buffer need not outlive the call. Null pixels
    // (allocation only) and non-float types leave the previous contents of uploaded in place.
    if (pixels && type == kGLFloat) {
      // RGBA carries four floats per pixel and any other format is taken as one, so 16x16 gives
      // 1024 or 256 floats.
      const size_t floats = width * height * (format == kGLRGBA ? 4 : 1);
      const float* data = static_cast<const float*>(pixels);
      uploaded.assign(data, data + floats);
    }
  }
  void TexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width,
                     GLsizei height, GLenum format, GLenum type, const void* pixels) override {
    xoffset_ = xoffset;
    yoffset_ = yoffset;
    // A sub-image call has no internal format or border, so 0 is recorded for both.
    TexImage2D(target, level, 0, width, height, 0, format, type, pixels);
  }

  int tex_image_calls = 0;
  unsigned target_ = 0, format_ = 0, type_ = 0;
  // The border starts at -1 so that a recorded 0 proves an upload took place.
  int internalformat_ = 0, width_ = 0, height_ = 0, border_ = -1;
  int xoffset_ = 0, yoffset_ = 0;
  std::vector<float> uploaded;
};

}  // namespace

// Shared setup for the tests: three black frames of different sizes that tests fill with a colour,
// and one cropped frame holding the four quadrants. Google Test builds a new fixture for each
// test, so cached images do not carry over from one test to the next.
class SkCanvasVideoRendererTest : public ::testing::Test {
 public:
  SkCanvasVideoRendererTest()
      : natural_frame_(VideoFrame::CreateBlackFrame(gfx::Size(kWidth, kHeight))),
        larger_frame_(VideoFrame::CreateBlackFrame(gfx::Size(kWidth * 2, kHeight * 2))),
        smaller_frame_(VideoFrame::CreateBlackFrame(gfx::Size(kWidth / 2, kHeight / 2))),
        cropped_frame_(VideoFrame::CreateFrame(PIXEL_FORMAT_YV12, gfx::Size(16, 16),
                                               gfx::Rect(6, 6, 8, 6), gfx::Size(8, 6),
                                               base::TimeDelta::FromMilliseconds(4))),
        target_canvas_(AllocBitmap(kWidth, kHeight)) {
    // The four frames get timestamps of 1 to 4 ms. If two were equal, painting one after the other
    // would reuse the first one's image.
    natural_frame_->set_timestamp(base::TimeDelta::FromMilliseconds(1));
    larger_frame_->set_timestamp(base::TimeDelta::FromMilliseconds(2));
    smaller_frame_->set_timestamp(base::TimeDelta::FromMilliseconds(3));
    // The visible area has the canvas's aspect ratio.
    EXPECT_EQ(cropped_frame_->visible_rect().width() * kHeight,
              cropped_frame_->visible_rect().height() * kWidth);
    // The planes are passed one by one with their own strides, so neither the U and V order of
    // YV12 nor row padding in the frame matters. The visible area starts at (6, 6), which leaves 2
    // columns and 2 rows before the colour split at 8 and 6 columns and 4 rows after it.
    libyuv::I420Copy(cropped_y_plane, 16, cropped_u_plane, 8, cropped_v_plane, 8,
                     cropped_frame_->data(VideoFrame::kYPlane),
                     cropped_frame_->stride(VideoFrame::kYPlane),
                     cropped_frame_->data(VideoFrame::kUPlane),
                     cropped_frame_->stride(VideoFrame::kUPlane),
                     cropped_frame_->data(VideoFrame::kVPlane),
                     cropped_frame_->stride(VideoFrame::kVPlane), 16, 16);
  }

  // The paint is taken by value because the renderer wants a non-const reference, which a default
  // argument or temporary could not bind to. The empty Context3D means no GL context is available,
  // so this helper suits CPU frames.
  void Paint(const scoped_refptr<VideoFrame>& frame,
             SkCanvas* canvas,
             const gfx::RectF& dest,
             SkPaint paint = StandardPaint(),
             VideoRotation rotation = VIDEO_ROTATION_0) {
    renderer_.Paint(frame, canvas, dest, paint, rotation, Context3D());
  }

  // Expects the four corners of |rect| (clockwise from the top left).
  void ExpectCorners(SkCanvas* canvas, const gfx::Rect& rect, const SkColor (&colors)[4]) {
    // right() and bottom() are exclusive, hence the - 1: for a 320 pixel wide rectangle the last
    // column is 319.
    EXPECT_EQ(colors[0], GetColorAt(canvas, rect.x(), rect.y()));
    EXPECT_EQ(colors[1], GetColorAt(canvas, rect.right() - 1, rect.y()));
    EXPECT_EQ(colors[2], GetColorAt(canvas, rect.right() - 1, rect.bottom() - 1));
    EXPECT_EQ(colors[3], GetColorAt(canvas, rect.x(), rect.bottom() - 1));
  }

 protected:
  SkCanvasVideoRenderer renderer_;
  scoped_refptr<VideoFrame> natural_frame_;
  scoped_refptr<VideoFrame> larger_frame_;
  scoped_refptr<VideoFrame> smaller_frame_;
  scoped_refptr<VideoFrame> cropped_frame_;
  SkCanvas target_canvas_;
  // The renderer's image release timer needs a message loop on this thread by the time something
  // is painted. As the last member it is constructed after the renderer and destroyed before it.
  base::MessageLoop message_loop_;
};

TEST_F(SkCanvasVideoRendererTest, NoFrame) {
  // Starting from red shows that the black comes from the paint call and not from an untouched
  // canvas.
  target_canvas_.clear(kRed);
  Paint(nullptr, &target_canvas_, kNaturalRect);
  EXPECT_EQ(kBlack, GetColor(&target_canvas_));
}

// Two-plane CPU frames, which the converter cannot handle, paint black.
TEST_F(SkCanvasVideoRendererTest, UnconvertibleFormatPaintsBlack) {
  const gfx::Size size(kWidth, kHeight);
  for (VideoPixelFormat format : {PIXEL_FORMAT_NV12, PIXEL_FORMAT_NV21}) {
    SCOPED_TRACE(format);
    scoped_refptr<VideoFrame> frame =
        VideoFrame::CreateFrame(format, size, gfx::Rect(size), size, base::TimeDelta());
    ASSERT_TRUE(frame);
    // Without this clear, the second format would find the black left by the first and pass
    // without painting.
    target_canvas_.clear(kRed);
    Paint(frame, &target_canvas_, kNaturalRect);
    EXPECT_EQ(kBlack, GetColor(&target_canvas_));
  }
}

// Blending a fully transparent source over the canvas must leave the red visible.
TEST_F(SkCanvasVideoRendererTest, TransparentFrame) {
  target_canvas_.clear(kRed);
  Paint(VideoFrame::CreateTransparentFrame(gfx::Size(kWidth, kHeight)), &target_canvas_,
        kNaturalRect);
  EXPECT_EQ(kRed, GetColor(&target_canvas_));
}

TEST_F(SkCanvasVideoRendererTest, TransparentFrameSrcMode) {
  target_canvas_.clear(kRed);
  SkPaint paint = StandardPaint();
  // Source mode replaces the destination including its alpha, so the same transparent frame now
  // erases the red to 0.
  paint.setBlendMode(SkBlendMode::kSrc);
  Paint(VideoFrame::CreateTransparentFrame(gfx::Size(kWidth, kHeight)), &target_canvas_,
        kNaturalRect, paint);
  EXPECT_EQ(0u, GetColor(&target_canvas_));
}

// Copy takes no paint, yet has to replace pixels just as source mode does, not blend them.
TEST_F(SkCanvasVideoRendererTest, CopyTransparentFrame) {
  target_canvas_.clear(kRed);
  renderer_.Copy(VideoFrame::CreateTransparentFrame(gfx::Size(kWidth, kHeight)),
                 &target_canvas_, Context3D());
  EXPECT_EQ(0u, GetColor(&target_canvas_));
}

TEST_F(SkCanvasVideoRendererTest, Natural) {
  FillYUV(natural_frame_.get(), kYUVRed.y, kYUVRed.u, kYUVRed.v);
  Paint(natural_frame_, &target_canvas_, kNaturalRect);
  EXPECT_EQ(kRed, GetColor(&target_canvas_));
}

// Frames of other sizes scale into the destination; a new timestamp misses
// the cache.
TEST_F(SkCanvasVideoRendererTest, LargerAndSmaller) {
  for (VideoFrame* other : {larger_frame_.get(), smaller_frame_.get()}) {
    SCOPED_TRACE(other->coded_size().ToString());
    // The second pass paints this frame again after one with another timestamp, so it has to be
    // converted anew. Red and blue alternate so that a stale image shows up as the wrong colour.
    FillYUV(natural_frame_.get(), kYUVRed.y, kYUVRed.u, kYUVRed.v);
    Paint(natural_frame_, &target_canvas_, kNaturalRect);
    EXPECT_EQ(kRed, GetColor(&target_canvas_));
    FillYUV(other, kYUVBlue.y, kYUVBlue.u, kYUVBlue.v);
    Paint(other, &target_canvas_, kNaturalRect);
    EXPECT_EQ(kBlue, GetColor(&target_canvas_));
  }
}

TEST_F(SkCanvasVideoRendererTest, NoTimestamp) {
  // The renderer has painted nothing yet, so a frame marked kNoTimestamp must not be mistaken for
  // an image already in the cache.
  natural_frame_->set_timestamp(kNoTimestamp);
  FillYUV(natural_frame_.get(), kYUVRed.y, kYUVRed.u, kYUVRed.v);
  Paint(natural_frame_, &target_canvas_, kNaturalRect);
  EXPECT_EQ(kRed, GetColor(&target_canvas_));
}

// Frames are told apart by timestamp alone.
TEST_F(SkCanvasVideoRendererTest, SameTimestampHitsTheCache) {
  FillYUV(natural_frame_.get(), kYUVRed.y, kYUVRed.u, kYUVRed.v);
  Paint(natural_frame_, &target_canvas_, kNaturalRect);
  FillYUV(larger_frame_.get(), kYUVBlue.y, kYUVBlue.u, kYUVBlue.v);
  // Now size and contents differ but the timestamp is equal, so the next paint still shows the red
  // image.
  larger_frame_->set_timestamp(natural_frame_->timestamp());
  Paint(larger_frame_, &target_canvas_, kNaturalRect);
  EXPECT_EQ(kRed, GetColor(&target_canvas_));

  // Dropping the image forces a conversion, and the same frame now appears in its own blue.
  renderer_.ResetCache();
  Paint(larger_frame_, &target_canvas_, kNaturalRect);
  EXPECT_EQ(kBlue, GetColor(&target_canvas_));
}

TEST_F(SkCanvasVideoRendererTest, CroppedFrame) {
  Paint(cropped_frame_, &target_canvas_, kNaturalRect);
  ExpectCorners(&target_canvas_, gfx::Rect(kWidth, kHeight), {kBlack, kRed, kBlue, kGreen});
  // Each visible pixel covers 40x40 destination pixels.
  EXPECT_EQ(kBlack, GetColorAt(&target_canvas_, kWidth * 1 / 8 - 1, kHeight * 1 / 6 - 1));
  // The colour edges fall at 2 * 40 = 80 in both directions. The samples at 39 and 120 lie in
  // visible pixels 0 and 3, clear of the strip between the pixel centres at 60 and 100 where
  // filtering mixes the two colours.
  EXPECT_EQ(kRed, GetColorAt(&target_canvas_, kWidth * 3 / 8, kHeight * 1 / 6 - 1));
  EXPECT_EQ(kGreen, GetColorAt(&target_canvas_, kWidth * 1 / 8 - 1, kHeight * 3 / 6));
  EXPECT_EQ(kBlue, GetColorAt(&target_canvas_, kWidth * 3 / 8, kHeight * 3 / 6));
}

TEST_F(SkCanvasVideoRendererTest, CroppedFrame_NoScaling) {
  SkCanvas canvas(AllocBitmap(kWidth, kHeight));
  const gfx::Rect crop_rect = cropped_frame_->visible_rect();
  const int offset_x = 10;
  const int offset_y = 15;
  // Translating before scaling keeps the offset in device pixels. In the reverse order (10, 15)
  // would itself shrink to (0.25, 0.375).
  canvas.translate(offset_x, offset_y);
  // Both factors are 0.025, so the 320x240 destination lands on 8x6 device pixels, one for each
  // visible frame pixel.
  canvas.scale(crop_rect.width() / static_cast<float>(kWidth),
               crop_rect.height() / static_cast<float>(kHeight));
  Paint(cropped_frame_, &canvas, kNaturalRect);
  ExpectCorners(&canvas, gfx::Rect(offset_x, offset_y, crop_rect.width(), crop_rect.height()),
                {kBlack, kRed, kBlue, kGreen});
}

// Corners clockwise from the top left for each rotation, painted over the
// whole canvas and over its bottom-right quarter.
TEST_F(SkCanvasVideoRendererTest, Rotations) {
  // Each clockwise quarter turn moves the colours one corner on: at 90 degrees the bottom left
  // green arrives at the top left.
  const struct {
    VideoRotation rotation;
    SkColor corners[4];
  } kCases[] = {
      {VIDEO_ROTATION_0, {kBlack, kRed, kBlue, kGreen}},
      {VIDEO_ROTATION_90, {kGreen, kBlack, kRed, kBlue}},
      {VIDEO_ROTATION_180, {kBlue, kGreen, kBlack, kRed}},
      {VIDEO_ROTATION_270, {kRed, kBlue, kGreen, kBlack}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.rotation);
    {
      SkCanvas canvas(AllocBitmap(kWidth, kHeight));
      // The frame keeps its timestamp through all the cases, so the cached image serves them all
      // and the rotation has to be applied while drawing, not stored in the image.
      Paint(cropped_frame_, &canvas, kNaturalRect, StandardPaint(), c.rotation);
      ExpectCorners(&canvas, gfx::Rect(kWidth, kHeight), c.corners);
    }
    {
      SkCanvas canvas(AllocBitmap(kWidth, kHeight));
      // Magenta does not occur in the frame, so any change to the top left quarter means that
      // painting spilled out of the destination.
      canvas.clear(kMagenta);
      Paint(cropped_frame_, &canvas, gfx::RectF(kWidth / 2, kHeight / 2, kWidth / 2, kHeight / 2),
            StandardPaint(), c.rotation);
      ExpectCorners(&canvas, gfx::Rect(kWidth / 2, kHeight / 2),
                    {kMagenta, kMagenta, kMagenta, kMagenta});
      ExpectCorners(&canvas, gfx::Rect(kWidth / 2, kHeight / 2, kWidth / 2, kHeight / 2),
                    c.corners);
    }
  }
}

// 9-, 10- and 12-bit samples paint the colours of their top 8 bits.
TEST_F(SkCanvasVideoRendererTest, HighBits) {
  const struct {
    VideoPixelFormat format;
    // Number of bits above 8. For example, luma 76 becomes 304 in 10 bits and 1216 in 12.
    int shift;
  } kCases[] = {
      {PIXEL_FORMAT_YUV420P9, 1},
      {PIXEL_FORMAT_YUV420P10, 2},
      {PIXEL_FORMAT_YUV420P12, 4},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.format);
    // Adding the shift gives timestamps of 5, 6 and 8 ms; with a shared one, the later formats
    // would be served the first one's image.
    scoped_refptr<VideoFrame> frame = VideoFrame::CreateFrame(
        c.format, cropped_frame_->coded_size(), cropped_frame_->visible_rect(),
        cropped_frame_->natural_size(), cropped_frame_->timestamp() + base::TimeDelta::FromMilliseconds(c.shift));
    ASSERT_TRUE(frame);
    for (int plane = VideoFrame::kYPlane; plane <= VideoFrame::kVPlane; ++plane) {
      const uint8_t* src = cropped_frame_->data(plane);
      uint16_t* dst = reinterpret_cast<uint16_t*>(frame->data(plane));
      for (int row = 0; row < cropped_frame_->rows(plane); ++row) {
        // The source has one byte per sample, so its row_bytes is also the number of samples to
        // widen.
        for (int i = 0; i < cropped_frame_->row_bytes(plane); ++i)
          dst[i] = static_cast<uint16_t>(src[i] << c.shift);
        src += cropped_frame_->stride(plane);
        // Strides are in bytes while dst steps in 16-bit samples, hence the division by 2.
        dst += frame->stride(plane) / 2;
      }
    }
    SkCanvas canvas(AllocBitmap(kWidth, kHeight));
    Paint(frame, &canvas, kNaturalRect);
    ExpectCorners(&canvas, gfx::Rect(kWidth, kHeight), {kBlack, kRed, kBlue, kGreen});
    EXPECT_EQ(kBlack, GetColorAt(&canvas, 39, 39));
    EXPECT_EQ(kRed, GetColorAt(&canvas, 120, 39));
    EXPECT_EQ(kGreen, GetColorAt(&canvas, 39, 120));
    EXPECT_EQ(kBlue, GetColorAt(&canvas, 120, 120));
  }
}

// 4:4:4 planes under an RGB matrix are G, B, R and paint as they are, also
// at high bit depths, whose top 8 bits count.
TEST_F(SkCanvasVideoRendererTest, RgbPlanes) {
  const struct {
    VideoPixelFormat format;
    int shift;
  } kCases[] = {
      {PIXEL_FORMAT_YV24, 0},
      {PIXEL_FORMAT_YUV444P10, 2},
      {PIXEL_FORMAT_YUV444P12, 4},
  };
  // Here these names are 8-bit channel levels that hide the file's SkColor constants. All three
  // differ, so swapped planes would change the painted colour.
  const uint8_t kGreen = 200, kBlue = 30, kRed = 90;
  const uint8_t kPlaneValues[] = {kGreen, kBlue, kRed};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.format);
    // Timestamps of 1, 3 and 5 ms keep the three formats from sharing a cached image.
    scoped_refptr<VideoFrame> frame = VideoFrame::CreateFrame(
        c.format, gfx::Size(kWidth, kHeight), gfx::Rect(kWidth, kHeight),
        gfx::Size(kWidth, kHeight), base::TimeDelta::FromMilliseconds(1 + c.shift));
    ASSERT_TRUE(frame);
    // The RGB matrix marks the planes as already being colour channels. Under a YUV matrix the
    // same bytes would be converted to another colour.
    frame->set_color_space(gfx::ColorSpace(
        gfx::ColorSpace::PrimaryID::BT709, gfx::ColorSpace::TransferID::IEC61966_2_1,
        gfx::ColorSpace::MatrixID::RGB, gfx::ColorSpace::RangeID::FULL));
    for (int plane = VideoFrame::kYPlane; plane <= VideoFrame::kVPlane; ++plane) {
      for (int row = 0; row < frame->rows(plane); ++row) {
        uint8_t* data = frame->data(plane) + row * frame->stride(plane);
        if (c.shift == 0) {
          memset(data, kPlaneValues[plane], frame->row_bytes(plane));
          continue;
        }
        uint16_t* samples = reinterpret_cast<uint16_t*>(data);
        // row_bytes counts bytes, so half of it is the number of samples. A level of 200 is stored
        // as 800 in 10 bits and 3200 in 12.
        for (int i = 0; i < frame->row_bytes(plane) / 2; ++i)
          samples[i] = static_cast<uint16_t>(kPlaneValues[plane] << c.shift);
      }
    }
    SkCanvas canvas(AllocBitmap(kWidth, kHeight));
    Paint(frame, &canvas, kNaturalRect);
    ExpectCorners(&canvas, gfx::Rect(kWidth, kHeight),
                  {SkColorSetRGB(kRed, kGreen, kBlue), SkColorSetRGB(kRed, kGreen, kBlue),
                   SkColorSetRGB(kRed, kGreen, kBlue), SkColorSetRGB(kRed, kGreen, kBlue)});
  }
}

TEST_F(SkCanvasVideoRendererTest, Y16) {
  SkBitmap bitmap;
  bitmap.allocN32Pixels(16, 16);
  uint16_t* memory = nullptr;
  scoped_refptr<VideoFrame> frame = MakeY16TestFrame(cropped_frame_->timestamp(), &memory);
  ASSERT_TRUE(frame);
  // The canvas draws into the bitmap's own pixels, so the results can be read from the bitmap
  // directly.
  SkCanvas canvas(bitmap);
  SkPaint paint;
  // With no filtering and a 16x16 destination, each sample maps to exactly one pixel.
  paint.setFilterQuality(kNone_SkFilterQuality);
  renderer_.Paint(frame, &canvas, gfx::RectF(16, 16), paint, VIDEO_ROTATION_0, Context3D());
  for (int j = 0; j < 16; ++j) {
    for (int i = 0; i < 16; ++i) {
      // The grey level must be the top byte, cut off and not rounded. The sample 0x12ED has to
      // give 18, whereas scaling 4845 by 255 / 65535 gives 18.85 and would round to 19.
      const unsigned value = i + j * 16;
      EXPECT_EQ(SkColorSetRGB(value, value, value), bitmap.getColor(i, j)) << i << "," << j;
    }
  }
  // The frame refers to the buffer, so it goes first.
  frame = nullptr;
  base::AlignedFree(memory);
}

TEST_F(SkCanvasVideoRendererTest, ContextLost) {
  // The null GL interface accepts calls without drawing, which lets a GrContext exist with no GPU.
  sk_sp<const GrGLInterface> null_interface(GrGLCreateNullInterface());
  sk_sp<GrContext> gr_context(GrContext::Create(
      kOpenGL_GrBackend, reinterpret_cast<GrBackendContext>(null_interface.get())));
  ASSERT_TRUE(gr_context);
  // From here on the context counts as lost, and Skia can no longer create usable images from it.
  gr_context->abandonContext();

  SkCanvas canvas(AllocBitmap(kWidth, kHeight));
  TestGLES2Interface gles2;
  Context3D context_3d(&gles2, gr_context.get());
  // UYVY packs its samples into one texture, so only the first holder is filled and the others
  // stay default.
  gpu::MailboxHolder holders[VideoFrame::kMaxPlanes] = {
      gpu::MailboxHolder(gpu::Mailbox::Generate(), gpu::SyncToken(), kGLTextureRectangleARB)};
  scoped_refptr<VideoFrame> video_frame = VideoFrame::WrapNativeTextures(
      PIXEL_FORMAT_UYVY, holders, base::Bind(ReleaseCallback), gfx::Size(kWidth, kHeight),
      gfx::Rect(kWidth, kHeight), gfx::Size(kWidth, kHeight), kNoTimestamp);
  ASSERT_TRUE(video_frame);
  SkPaint paint;
  paint.setFilterQuality(kLow_SkFilterQuality);
  // Painting into a lost context returns normally and caches nothing.
  renderer_.Paint(video_frame, &canvas, kNaturalRect, paint, VIDEO_ROTATION_90, context_3d);
}

TEST_F(SkCanvasVideoRendererTest, CorrectFrameSizeToVisibleRect) {
  const int fWidth = 16;
  const SkImageInfo image_info = SkImageInfo::MakeN32(fWidth, fWidth, kOpaque_SkAlphaType);
  sk_sp<const GrGLInterface> null_interface(GrGLCreateNullInterface());
  sk_sp<GrContext> gr_context(GrContext::Create(
      kOpenGL_GrBackend, reinterpret_cast<GrBackendContext>(null_interface.get())));
  ASSERT_TRUE(gr_context);
  // The target is a GPU surface on the same GrContext, so the frame's textures and the canvas
  // share one context.
  sk_sp<SkSurface> surface = SkSurface::MakeRenderTarget(
      gr_context.get(), SkBudgeted::kYes, image_info, 0, kBottomLeft_GrSurfaceOrigin, nullptr);
  ASSERT_TRUE(surface);
  TestGLES2Interface gles2;
  Context3D context_3d(&gles2, gr_context.get());
  gpu::MailboxHolder holders[VideoFrame::kMaxPlanes];
  // I420 keeps its three planes in separate textures and needs a valid mailbox for each.
  for (auto& holder : holders)
    holder = gpu::MailboxHolder(gpu::Mailbox::Generate(), gpu::SyncToken(), kGLTextureRectangleARB);
  scoped_refptr<VideoFrame> video_frame = VideoFrame::WrapNativeTextures(
      PIXEL_FORMAT_I420, holders, base::Bind(ReleaseCallback), gfx::Size(fWidth, fWidth),
      gfx::Rect(fWidth / 2, fWidth / 2), gfx::Size(fWidth / 2, fWidth / 2),
      base::TimeDelta::FromMilliseconds(4));
  ASSERT_TRUE(video_frame);
  SkPaint paint;
  renderer_.Paint(video_frame, surface->getCanvas(), gfx::RectF(fWidth / 2, fWidth / 2), paint,
                  VIDEO_ROTATION_0, context_3d);
  // The textures are 16x16 but only 8x8 is visible, so the cached image must report the visible
  // size, not the coded one.
  EXPECT_EQ(fWidth / 2, renderer_.LastImageDimensionsForTesting().width());
  EXPECT_EQ(fWidth / 2, renderer_.LastImageDimensionsForTesting().height());
}

TEST_F(SkCanvasVideoRendererTest, TexImage2D_Y16_RGBA32F) {
  uint16_t* memory = nullptr;
  scoped_refptr<VideoFrame> frame = MakeY16TestFrame(cropped_frame_->timestamp(), &memory);
  TestGLES2Interface gles2;
  // The last two arguments ask for a vertical flip and premultiplied alpha. Alpha is 1 for Y16, so
  // premultiplying leaves the values as they are and only the flip shows.
  EXPECT_TRUE(SkCanvasVideoRenderer::TexImage2D(kGLTexture2D, &gles2, frame.get(), 0, kGLRGBA,
                                                kGLRGBA, kGLFloat, true, true));
  EXPECT_EQ(kGLFloat, gles2.type_);
  EXPECT_EQ(kGLRGBA, gles2.format_);
  EXPECT_EQ(static_cast<int>(kGLRGBA), gles2.internalformat_);
  EXPECT_EQ(0, gles2.border_);
  EXPECT_EQ(16, gles2.width_);
  EXPECT_EQ(16, gles2.height_);
  EXPECT_EQ(kGLTexture2D, gles2.target_);
  ASSERT_EQ(16u * 16u * 4u, gles2.uploaded.size());
  for (int j = 0; j < 16; ++j) {
    for (int i = 0; i < 16; ++i) {
      // Rows are flipped.
      const float expected = ExpectedY16Float(i + (16 - j - 1) * 16);
      const size_t at = (i + j * 16) * 4;
      // The single Y16 channel is repeated in red, green and blue, with an opaque alpha.
      EXPECT_EQ(expected, gles2.uploaded[at + 0]);
      EXPECT_EQ(expected, gles2.uploaded[at + 1]);
      EXPECT_EQ(expected, gles2.uploaded[at + 2]);
      EXPECT_EQ(1.0f, gles2.uploaded[at + 3]);
    }
  }
  frame = nullptr;
  base::AlignedFree(memory);
}

TEST_F(SkCanvasVideoRendererTest, TexSubImage2D_Y16_R32F) {
  uint16_t* memory = nullptr;
  scoped_refptr<VideoFrame> frame = MakeY16TestFrame(cropped_frame_->timestamp(), &memory);
  TestGLES2Interface gles2;
  // The offsets 2 and 1 differ, so swapping them would be noticed. They place the upload in the
  // texture and do not crop the frame, whose size stays 16x16.
  EXPECT_TRUE(SkCanvasVideoRenderer::TexSubImage2D(kGLTexture2D, &gles2, frame.get(), 0, kGLRed,
                                                   kGLFloat, 2, 1, false, true));
  EXPECT_EQ(kGLFloat, gles2.type_);
  EXPECT_EQ(kGLRed, gles2.format_);
  EXPECT_EQ(2, gles2.xoffset_);
  EXPECT_EQ(1, gles2.yoffset_);
  EXPECT_EQ(16, gles2.width_);
  EXPECT_EQ(16, gles2.height_);
  EXPECT_EQ(kGLTexture2D, gles2.target_);
  // The red format has one float per pixel, and without a flip the rows keep the frame's order.
  ASSERT_EQ(16u * 16u, gles2.uploaded.size());
  for (int j = 0; j < 16; ++j) {
    for (int i = 0; i < 16; ++i)
      EXPECT_EQ(ExpectedY16Float(i + j * 16), gles2.uploaded[i + j * 16]);
  }
  frame = nullptr;
  base::AlignedFree(memory);
}

// Uploads other than Y16 as float are declined without a GL call.
TEST_F(SkCanvasVideoRendererTest, TexImage2DDeclinesOtherFrames) {
  uint16_t* memory = nullptr;
  scoped_refptr<VideoFrame> y16 = MakeY16TestFrame(cropped_frame_->timestamp(), &memory);
  TestGLES2Interface gles2;
  // Each call breaks one condition: first a YV12 frame with an accepted format and type, then a
  // Y16 frame with unsigned bytes in place of floats.
  EXPECT_FALSE(SkCanvasVideoRenderer::TexImage2D(kGLTexture2D, &gles2, cropped_frame_.get(), 0,
                                                 kGLRGBA, kGLRGBA, kGLFloat, false, false));
  EXPECT_FALSE(SkCanvasVideoRenderer::TexImage2D(kGLTexture2D, &gles2, y16.get(), 0, kGLRGBA,
                                                 kGLRGBA, kGLUnsignedByte, false, false));
  // The counter also covers sub-image uploads, so 0 means that the stub received neither kind.
  EXPECT_EQ(0, gles2.tex_image_calls);
  y16 = nullptr;
  base::AlignedFree(memory);
}

}  // namespace media
