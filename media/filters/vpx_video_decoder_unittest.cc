/*
 * Runs recorded IVF streams through the decoder and checks status, pixel layout, colour labels and
 * pixels of what comes out, using the FFmpeg decoder or stored digests as reference. The fixture
 * makes the asynchronous decoder interface look synchronous: Decode() spins a loop until the
 * status arrives, while FrameReady() collects frames and the thread they came on. Tests that
 * compare two decoders share that one frame list, so they save or clear it between runs. The last
 * test calls the buffer pool directly, taking the role that libvpx and the output frames play in
 * decoding.
 */
#include "media/filters/vpx_video_decoder.h"

#include <memory>
#include <string>
#include <vector>

#include "base/bind.h"
#include "base/md5.h"
#include "base/message_loop/message_loop.h"
#include "base/run_loop.h"
#include "base/threading/platform_thread.h"
#include "gtest/gtest.h"
#include "media/base/decoder_buffer.h"
#include "media/base/media_util.h"
#include "media/base/test_data_util.h"
#include "media/base/test_helpers.h"
#include "media/base/test_media_manifest.h"
#include "media/base/video_frame.h"
#include "media/filters/ffmpeg_video_decoder.h"
#include "media/filters/ivf_parser.h"
#include "media/renderers/skcanvas_video_renderer.h"
#include "skia/include/core/SkBitmap.h"
#include "skia/include/core/SkCanvas.h"
#include "ui/gfx/color_space.h"

extern "C" {
#include <vpx/vpx_frame_buffer.h>
}

namespace media {

namespace {

// The frames of an IVF file, each stamped 40 ms after the previous one.
std::vector<scoped_refptr<DecoderBuffer>> ReadIvfFrames(const std::string& name) {
  scoped_refptr<DecoderBuffer> file = ReadTestDataFile(name);
  IvfParser parser;
  IvfFileHeader file_header;
  std::vector<scoped_refptr<DecoderBuffer>> frames;
  // A header that does not parse gives an empty list rather than a failure here, so the tests
  // check the size before they index into the result.
  if (!parser.Initialize(file->data(), file->data_size(), &file_header))
    return frames;
  IvfFrameHeader frame_header;
  const uint8_t* payload = nullptr;
  while (parser.ParseNextFrame(&frame_header, &payload)) {
    // Each buffer gets its own copy of the payload, so the list does not depend on |file|, which
    // is released on return.
    scoped_refptr<DecoderBuffer> buffer =
        DecoderBuffer::CopyFrom(payload, frame_header.frame_size);
    // The list size before the push is the index of this frame: the first gets 0 ms, the fourth
    // 120 ms. The first frame alone is marked as a key frame.
    buffer->set_timestamp(base::TimeDelta::FromMilliseconds(40 * frames.size()));
    buffer->set_is_key_frame(frames.empty());
    frames.push_back(buffer);
  }
  return frames;
}

VideoDecoderConfig MakeConfig(VideoCodec codec, VideoPixelFormat format, const std::string& file) {
  // The size comes from the test data's own description of |file|, and serves as coded size,
  // visible rectangle and natural size alike. The codec and format are whatever the test passes;
  // they need not match the stream, and some tests rely on that.
  const gfx::Size size(GetTestFileInt(file, "width"), GetTestFileInt(file, "height"));
  return VideoDecoderConfig(codec, VIDEO_CODEC_PROFILE_UNKNOWN, format, COLOR_SPACE_UNSPECIFIED,
                            size, gfx::Rect(size), size, EmptyExtraData(), Unencrypted());
}

// |frame| with the alpha frame as side data, tagged with side-data id |id|.
scoped_refptr<DecoderBuffer> WithAlpha(const scoped_refptr<DecoderBuffer>& frame,
                                       const scoped_refptr<DecoderBuffer>& alpha,
                                       uint64_t id,
                                       size_t id_bytes = 8) {
  // The id goes in front as eight bytes, highest first, so id 1 becomes seven zero bytes and a
  // one. The alpha frame follows directly after it.
  std::vector<uint8_t> side_data;
  for (int i = 7; i >= 0; --i)
    side_data.push_back(static_cast<uint8_t>(id >> (8 * i)));
  // With |id_bytes| of 8 this changes nothing. With 7 it cuts off the lowest byte, and the alpha
  // data is then left out too, which makes side data too short to hold an id.
  side_data.resize(id_bytes);
  if (id_bytes == 8)
    side_data.insert(side_data.end(), alpha->data(), alpha->data() + alpha->data_size());
  scoped_refptr<DecoderBuffer> buffer = DecoderBuffer::CopyFrom(
      frame->data(), frame->data_size(), side_data.data(), side_data.size());
  // The new buffer is built from bytes alone, so the timestamp has to be carried over by hand for
  // tests that compare it with the output frame's.
  buffer->set_timestamp(frame->timestamp());
  return buffer;
}

// The MD5 of |frame| painted whole, as packed R, G, B bytes (ffmpeg's
// rgb24).
std::string PaintedRgb24Md5(const scoped_refptr<VideoFrame>& frame) {
  SkBitmap bitmap;
  // The bitmap has the size of the visible area, so padding in the coded frame never enters the
  // digest.
  bitmap.allocN32Pixels(frame->visible_rect().width(), frame->visible_rect().height());
  SkCanvas canvas(bitmap);
  SkCanvasVideoRenderer renderer;
  // An empty Context3D carries no GPU context, which keeps the painting in software.
  renderer.Copy(frame, &canvas, Context3D());
  std::string rgb;
  for (int y = 0; y < bitmap.height(); ++y) {
    for (int x = 0; x < bitmap.width(); ++x) {
      // getColor() hides the byte order of native 32-bit pixels, which differs between platforms.
      // Picking out R, G and B here is what makes the digest comparable with a stored one.
      const SkColor color = bitmap.getColor(x, y);
      rgb += static_cast<char>(SkColorGetR(color));
      rgb += static_cast<char>(SkColorGetG(color));
      rgb += static_cast<char>(SkColorGetB(color));
    }
  }
  return base::MD5String(rgb);
}

}  // namespace

// Owns one decoder and the message loop it runs on. Tests may create further decoders as locals;
// these die before the fixture, so the callbacks bound to it stay valid.
class VpxVideoDecoderTest : public testing::Test {
 public:
  VpxVideoDecoderTest() : decoder_(new VpxVideoDecoder()) {}

  ~VpxVideoDecoderTest() override {
    // The decoder goes first and the loop runs afterwards, so tasks posted by its destruction are
    // carried out while the message loop still exists.
    decoder_.reset();
    base::RunLoop().RunUntilIdle();
  }

 protected:
  void InitializeWithResult(VideoDecoder* decoder, const VideoDecoderConfig& config,
                            bool success) {
    // NewExpectedBoolCB fails the test unless the callback arrives with |success|. The loop is run
    // right after, so a posted callback is delivered before the test goes on.
    decoder->Initialize(config, false, nullptr, NewExpectedBoolCB(success),
                        base::Bind(&VpxVideoDecoderTest::FrameReady, base::Unretained(this)));
    base::RunLoop().RunUntilIdle();
  }

  DecodeStatus Decode(VideoDecoder* decoder, const scoped_refptr<DecoderBuffer>& buffer) {
    // The callback writes to these locals through pointers. That holds because Run() does not
    // return until the callback has quit the loop. ABORTED is the value before any answer, and no
    // test here expects it.
    DecodeStatus status = DecodeStatus::ABORTED;
    base::RunLoop run_loop;
    decoder->Decode(buffer, base::Bind(
                                [](DecodeStatus* out, const base::Closure& quit, DecodeStatus s) {
                                  *out = s;
                                  // Quitting also works if the callback runs inside Decode()
                                  // itself: a RunLoop that was quit before Run() returns from it
                                  // at once.
                                  quit.Run();
                                },
                                &status, run_loop.QuitClosure()));
    run_loop.Run();
    return status;
  }

  void FrameReady(const scoped_refptr<VideoFrame>& frame) {
    output_frames_.push_back(frame);
    // The thread is noted beside the frame so that a test can show where output is delivered.
    // Tests that clear |output_frames_| leave this list alone, so the two match by index only
    // until then.
    output_threads_.push_back(base::PlatformThread::CurrentId());
  }

  // Declared first, so it is built before the decoder and destroyed after it.
  base::MessageLoop message_loop_;
  std::unique_ptr<VpxVideoDecoder> decoder_;
  std::vector<scoped_refptr<VideoFrame>> output_frames_;
  std::vector<base::PlatformThreadId> output_threads_;
};

// VP8 without alpha is left to the FFmpeg decoder; with alpha it is ours.
TEST_F(VpxVideoDecoderTest, Vp8WithoutAlphaIsRefused) {
  // The same decoder is initialized four times in a row, so a refusal must not keep a later valid
  // config from being accepted. No data is decoded; the file merely supplies the dimensions.
  InitializeWithResult(decoder_.get(),
                       MakeConfig(kCodecVP8, PIXEL_FORMAT_YV12, "bear-vp8a-color.ivf"), false);
  InitializeWithResult(decoder_.get(),
                       MakeConfig(kCodecVP8, PIXEL_FORMAT_YV12A, "bear-vp8a-color.ivf"), true);
  VideoDecoderConfig theora = MakeConfig(kCodecTheora, PIXEL_FORMAT_YV12, "bear-vp8a-color.ivf");
  InitializeWithResult(decoder_.get(), theora, false);
  InitializeWithResult(decoder_.get(), TestVideoConfig::NormalEncrypted(), false);
}

// The A plane is the alpha stream's picture: the same as its luma decoded
// on its own by the FFmpeg decoder. The odd width is copied as shown.
TEST_F(VpxVideoDecoderTest, Vp8WithAlphaGivesYV12A) {
  const std::vector<scoped_refptr<DecoderBuffer>> colour = ReadIvfFrames("bear-vp8a-color.ivf");
  const std::vector<scoped_refptr<DecoderBuffer>> alpha = ReadIvfFrames("bear-vp8a-alpha.ivf");
  // Colour and alpha frames are paired by index below, so the two files must have the same number
  // of frames.
  ASSERT_EQ(colour.size(), alpha.size());
  ASSERT_FALSE(colour.empty());

  InitializeWithResult(decoder_.get(),
                       MakeConfig(kCodecVP8, PIXEL_FORMAT_YV12A, "bear-vp8a-color.ivf"), true);
  for (size_t i = 0; i < colour.size(); ++i)
    EXPECT_EQ(DecodeStatus::OK, Decode(decoder_.get(), WithAlpha(colour[i], alpha[i], 1)));
  ASSERT_EQ(colour.size(), output_frames_.size());
  // The reference decoder delivers into the same list, so the first results are kept here by
  // reference before it is cleared.
  std::vector<scoped_refptr<VideoFrame>> yuva = output_frames_;
  output_frames_.clear();

  FFmpegVideoDecoder reference;
  // The alpha stream is an ordinary VP8 stream without alpha of its own, hence the plain YV12
  // config.
  InitializeWithResult(&reference, MakeConfig(kCodecVP8, PIXEL_FORMAT_YV12, "bear-vp8a-alpha.ivf"),
                       true);
  for (const auto& buffer : alpha)
    EXPECT_EQ(DecodeStatus::OK, Decode(&reference, buffer));
  // End of stream makes the decoder hand out frames it may still hold, so that the counts can be
  // compared.
  EXPECT_EQ(DecodeStatus::OK, Decode(&reference, DecoderBuffer::CreateEOSBuffer()));
  ASSERT_EQ(alpha.size(), output_frames_.size());

  for (size_t i = 0; i < yuva.size(); ++i) {
    const VideoFrame& frame = *yuva[i];
    EXPECT_EQ(PIXEL_FORMAT_YV12A, frame.format());
    EXPECT_EQ(gfx::Rect(63, 47), frame.visible_rect());
    EXPECT_EQ(colour[i]->timestamp(), frame.timestamp());
    const VideoFrame& luma = *output_frames_[i];
    // Rows are compared one at a time over the visible width, because the two frames may have
    // different strides and the padding bytes carry no meaning.
    for (int y = 0; y < frame.visible_rect().height(); ++y) {
      ASSERT_EQ(0, memcmp(frame.visible_data(VideoFrame::kAPlane) +
                              y * frame.stride(VideoFrame::kAPlane),
                          luma.visible_data(VideoFrame::kYPlane) +
                              y * luma.stride(VideoFrame::kYPlane),
                          frame.visible_rect().width()))
          << "frame " << i << " row " << y;
    }
  }
}

// Side data that is not an alpha stream gives a frame without alpha.
TEST_F(VpxVideoDecoderTest, Vp8AlphaSideDataThatIsNoAlpha) {
  const std::vector<scoped_refptr<DecoderBuffer>> colour = ReadIvfFrames("bear-vp8a-color.ivf");
  const std::vector<scoped_refptr<DecoderBuffer>> alpha = ReadIvfFrames("bear-vp8a-alpha.ivf");
  ASSERT_FALSE(colour.empty());
  const scoped_refptr<DecoderBuffer> kCases[] = {
      colour[0],                              // no side data
      WithAlpha(colour[0], alpha[0], 1, 7),   // shorter than its id
      WithAlpha(colour[0], alpha[0], 2),      // another id
  };
  // A fresh decoder and an empty list for each case make sure that the single frame counted below
  // comes from that case's buffer.
  for (const auto& buffer : kCases) {
    decoder_.reset(new VpxVideoDecoder());
    output_frames_.clear();
    InitializeWithResult(decoder_.get(),
                         MakeConfig(kCodecVP8, PIXEL_FORMAT_YV12A, "bear-vp8a-color.ivf"), true);
    EXPECT_EQ(DecodeStatus::OK, Decode(decoder_.get(), buffer));
    ASSERT_EQ(1u, output_frames_.size());
    // The config still says YV12A: the format of the frame follows from what the buffer holds, not
    // from the config.
    EXPECT_EQ(PIXEL_FORMAT_YV12, output_frames_[0]->format());
  }
}

// A wide VP9 stream decodes on the shared offload thread; its frames still
// reach the caller's thread, and the thread stops once its grace period
// after the last user has passed.
TEST_F(VpxVideoDecoderTest, WideVp9DecodesOnTheOffloadThread) {
  // With no grace period the thread's stop is already due when the loop is run below, so the test
  // need not wait.
  VpxVideoDecoder::SetOffloadThreadShutdownDelayForTesting(base::TimeDelta());
  std::vector<scoped_refptr<DecoderBuffer>> frames = ReadIvfFrames("test-1280x720.vp9");
  ASSERT_GE(frames.size(), 3u);
  frames.resize(3);

  // Two decoders are needed to show that the thread is shared and lives until the last of them
  // leaves.
  std::unique_ptr<VpxVideoDecoder> second(new VpxVideoDecoder());
  const VideoDecoderConfig config = MakeConfig(kCodecVP9, PIXEL_FORMAT_YV12, "test-1280x720.vp9");
  InitializeWithResult(decoder_.get(), config, true);
  InitializeWithResult(second.get(), config, true);
  EXPECT_TRUE(VpxVideoDecoder::IsOffloadThreadRunningForTesting());

  for (const auto& frame : frames)
    EXPECT_EQ(DecodeStatus::OK, Decode(decoder_.get(), frame));
  EXPECT_FALSE(output_frames_.empty());
  // Decoding happens on another thread, yet each output callback must have run on the thread that
  // called Decode().
  for (base::PlatformThreadId id : output_threads_)
    EXPECT_EQ(base::PlatformThread::CurrentId(), id);
  EXPECT_EQ(gfx::Rect(1280, 720), output_frames_[0]->visible_rect());

  // One decoder leaves: the other keeps the thread.
  second.reset();
  base::RunLoop().RunUntilIdle();
  EXPECT_TRUE(VpxVideoDecoder::IsOffloadThreadRunningForTesting());

  decoder_.reset();
  base::RunLoop().RunUntilIdle();
  EXPECT_FALSE(VpxVideoDecoder::IsOffloadThreadRunningForTesting());
  // The delay is a static setting that would carry over into later tests of the process, so it is
  // raised from zero again.
  VpxVideoDecoder::SetOffloadThreadShutdownDelayForTesting(base::TimeDelta::FromSeconds(5));
}

// 8-bit 4:2:2 has no frame format here; 10-bit 4:2:0 does.
TEST_F(VpxVideoDecoderTest, Vp9Layouts) {
  const std::vector<scoped_refptr<DecoderBuffer>> i422 = ReadIvfFrames("bear-vp9-i422.ivf");
  ASSERT_FALSE(i422.empty());
  // Initialization succeeds although the layout cannot be output; the refusal comes with the first
  // decoded picture.
  InitializeWithResult(decoder_.get(), MakeConfig(kCodecVP9, PIXEL_FORMAT_YV16, "bear-vp9-i422.ivf"),
                       true);
  // The status alone would not tell this refusal from a corrupt stream, so the log text is
  // captured and checked as well.
  testing::internal::CaptureStderr();
  EXPECT_EQ(DecodeStatus::DECODE_ERROR, Decode(decoder_.get(), i422[0]));
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(std::string::npos, log.find("Unsupported pixel format: 261")) << log;
  // The error stays until Reset.
  EXPECT_EQ(DecodeStatus::DECODE_ERROR, Decode(decoder_.get(), i422[1]));

  const std::vector<scoped_refptr<DecoderBuffer>> hi10p = ReadIvfFrames("bear-vp9-hi10p.ivf");
  ASSERT_FALSE(hi10p.empty());
  // Initializing again also ends the error state, without a Reset() in between.
  InitializeWithResult(decoder_.get(),
                       MakeConfig(kCodecVP9, PIXEL_FORMAT_YUV420P10, "bear-vp9-hi10p.ivf"), true);
  for (const auto& frame : hi10p)
    EXPECT_EQ(DecodeStatus::OK, Decode(decoder_.get(), frame));
  ASSERT_EQ(hi10p.size(), output_frames_.size());
  for (const auto& frame : output_frames_) {
    EXPECT_EQ(PIXEL_FORMAT_YUV420P10, frame->format());
    EXPECT_EQ(gfx::Rect(64, 48), frame->visible_rect());
  }
}

// VP9 in sRGB holds planes G, B, R: both decoders label its frames RGB (full
// range, no matrix), also under a config that calls them YUV, and they paint
// in the colours of ffmpeg's own RGB decoding of the stream.
TEST_F(VpxVideoDecoderTest, Vp9RgbIsLabelledAndPaintedAsRgb) {
  const std::string kFile = "vp9-rgb.ivf";
  const std::vector<scoped_refptr<DecoderBuffer>> frames = ReadIvfFrames(kFile);
  // The count is checked against the test data's description, so a file that is cut short cannot
  // pass with fewer frames compared.
  ASSERT_EQ(static_cast<size_t>(GetTestFileInt(kFile, "frames")), frames.size());
  VideoDecoderConfig config = MakeConfig(kCodecVP9, PIXEL_FORMAT_YV24, kFile);
  // The config names a YUV colour space on purpose. An RGB label on the frames can then come from
  // the stream alone.
  config.set_color_space_info(gfx::ColorSpace::CreateREC601());

  FFmpegVideoDecoder ffmpeg_decoder;
  VideoDecoder* const decoders[] = {decoder_.get(), &ffmpeg_decoder};
  for (VideoDecoder* decoder : decoders) {
    SCOPED_TRACE(decoder->GetDisplayName());
    output_frames_.clear();
    InitializeWithResult(decoder, config, true);
    for (const auto& buffer : frames)
      EXPECT_EQ(DecodeStatus::OK, Decode(decoder, buffer));
    EXPECT_EQ(DecodeStatus::OK, Decode(decoder, DecoderBuffer::CreateEOSBuffer()));
    ASSERT_EQ(frames.size(), output_frames_.size());
    for (size_t i = 0; i < output_frames_.size(); ++i) {
      SCOPED_TRACE(i);
      const scoped_refptr<VideoFrame>& frame = output_frames_[i];
      // The format says how the planes are laid out, here three of full size. That they hold G, B
      // and R is told by the colour space alone.
      EXPECT_EQ(PIXEL_FORMAT_YV24, frame->format());
      EXPECT_EQ(gfx::ColorSpace::MatrixID::RGB, frame->ColorSpace().matrix());
      EXPECT_EQ(gfx::ColorSpace::RangeID::FULL, frame->ColorSpace().range());
      // Each frame has its own stored digest, looked up by index: rgb24_md5_0 for the first one.
      // Wrongly ordered planes or a YUV matrix applied while painting would change it.
      EXPECT_EQ(GetTestFileString(kFile, "rgb24_md5_" + std::to_string(i)),
                PaintedRgb24Md5(frame));
    }
  }
}

// The reverse: YUV planes stay YUV under a config that calls them RGB.
TEST_F(VpxVideoDecoderTest, Vp9YuvUnderRgbConfigIsNotLabelledRgb) {
  const std::string kFile = "bear-vp9.ivf";
  const std::vector<scoped_refptr<DecoderBuffer>> frames = ReadIvfFrames(kFile);
  ASSERT_FALSE(frames.empty());
  VideoDecoderConfig config = MakeConfig(kCodecVP9, PIXEL_FORMAT_YV24, kFile);
  // Matrix and range are those the previous test expects on RGB frames, so copying the config's
  // label onto the output would be caught.
  config.set_color_space_info(gfx::ColorSpace(
      gfx::ColorSpace::PrimaryID::BT709, gfx::ColorSpace::TransferID::IEC61966_2_1,
      gfx::ColorSpace::MatrixID::RGB, gfx::ColorSpace::RangeID::FULL));
  InitializeWithResult(decoder_.get(), config, true);
  EXPECT_EQ(DecodeStatus::OK, Decode(decoder_.get(), frames[0]));
  ASSERT_EQ(1u, output_frames_.size());
  // Which YUV matrix is chosen is left open; the test only rules out RGB.
  EXPECT_NE(gfx::ColorSpace::MatrixID::RGB, output_frames_[0]->ColorSpace().matrix());
}

// End of stream is answered OK without decoding, also twice and for a
// frame after it, until Reset; decodes before Initialize are errors.
TEST_F(VpxVideoDecoderTest, EndOfStreamAndOutOfOrderCalls) {
  const std::vector<scoped_refptr<DecoderBuffer>> frames = ReadIvfFrames("bear-vp9-hi10p.ivf");
  ASSERT_FALSE(frames.empty());
  EXPECT_EQ(DecodeStatus::DECODE_ERROR, Decode(decoder_.get(), frames[0]));
  // Reset() must run its closure even on a decoder that was never initialized.
  decoder_->Reset(NewExpectedClosure());
  base::RunLoop().RunUntilIdle();

  InitializeWithResult(decoder_.get(),
                       MakeConfig(kCodecVP9, PIXEL_FORMAT_YUV420P10, "bear-vp9-hi10p.ivf"), true);
  EXPECT_EQ(DecodeStatus::OK, Decode(decoder_.get(), DecoderBuffer::CreateEOSBuffer()));
  EXPECT_EQ(DecodeStatus::OK, Decode(decoder_.get(), DecoderBuffer::CreateEOSBuffer()));
  // This frame is valid and decodes further down, so the OK without any output shows that it was
  // skipped rather than decoded.
  EXPECT_EQ(DecodeStatus::OK, Decode(decoder_.get(), frames[0]));
  EXPECT_TRUE(output_frames_.empty());
  decoder_->Reset(NewExpectedClosure());
  base::RunLoop().RunUntilIdle();
  // After Reset() the stream is started again from its first frame, the key frame, which needs no
  // earlier picture.
  EXPECT_EQ(DecodeStatus::OK, Decode(decoder_.get(), frames[0]));
  EXPECT_EQ(1u, output_frames_.size());
}

// Frames wrap pool memory: they keep it after the decoder is gone.
TEST_F(VpxVideoDecoderTest, FramesOutliveTheDecoder) {
  const std::vector<scoped_refptr<DecoderBuffer>> frames = ReadIvfFrames("bear-vp9.ivf");
  ASSERT_GE(frames.size(), 2u);
  InitializeWithResult(decoder_.get(),
                       MakeConfig(kCodecVP9, PIXEL_FORMAT_YV12, "bear-vp9.ivf"), true);
  for (size_t i = 0; i < 2; ++i)
    EXPECT_EQ(DecodeStatus::OK, Decode(decoder_.get(), frames[i]));
  ASSERT_FALSE(output_frames_.empty());
  // This reference keeps the frame alive once the list is cleared and the decoder destroyed.
  const scoped_refptr<VideoFrame> frame = output_frames_[0];
  // The row is copied while the decoder still exists, to have something to compare with once it is
  // gone.
  const std::vector<uint8_t> row(frame->visible_data(VideoFrame::kYPlane),
                                 frame->visible_data(VideoFrame::kYPlane) +
                                     frame->visible_rect().width());
  output_frames_.clear();
  decoder_.reset();
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(0, memcmp(row.data(), frame->visible_data(VideoFrame::kYPlane), row.size()));
}

// A buffer goes back into use only when libvpx and every frame wrapping it
// have let go; a free buffer grows to what is asked, never shrinks.
TEST(VpxMemoryPoolTest, BuffersAreReusedOnlyWhenReleased) {
  base::MessageLoop message_loop;
  scoped_refptr<VpxVideoDecoder::MemoryPool> pool(new VpxVideoDecoder::MemoryPool());

  vpx_codec_frame_buffer fb1 = {};
  ASSERT_EQ(0, VpxVideoDecoder::MemoryPool::GetVP9FrameBuffer(pool.get(), 200, &fb1));
  EXPECT_EQ(200u, fb1.size);
  // The buffer now has two holders, libvpx and the frame this callback stands for. The release on
  // the next line leaves one.
  base::Closure frame_destroyed = pool->CreateFrameCallback(fb1.priv);
  ASSERT_EQ(0, VpxVideoDecoder::MemoryPool::ReleaseVP9FrameBuffer(pool.get(), &fb1));

  // A frame still wraps the first buffer.
  vpx_codec_frame_buffer fb2 = {};
  // 100 bytes would fit into the first buffer's 200. Getting another buffer therefore shows that
  // the first is held, not that it is too small.
  ASSERT_EQ(0, VpxVideoDecoder::MemoryPool::GetVP9FrameBuffer(pool.get(), 100, &fb2));
  EXPECT_NE(fb1.priv, fb2.priv);
  EXPECT_EQ(2u, pool->GetPoolSizeForTesting());
  ASSERT_EQ(0, VpxVideoDecoder::MemoryPool::ReleaseVP9FrameBuffer(pool.get(), &fb2));

  // Running the closure plays the part of the frame's destruction and gives up the last hold on
  // the first buffer.
  frame_destroyed.Run();
  vpx_codec_frame_buffer fb3 = {};
  ASSERT_EQ(0, VpxVideoDecoder::MemoryPool::GetVP9FrameBuffer(pool.get(), 100, &fb3));
  EXPECT_EQ(fb1.priv, fb3.priv);
  // Both buffers are free now and the first is handed out again. It reports its full 200 bytes,
  // not the 100 asked for.
  EXPECT_EQ(200u, fb3.size);
  ASSERT_EQ(0, VpxVideoDecoder::MemoryPool::ReleaseVP9FrameBuffer(pool.get(), &fb3));

  vpx_codec_frame_buffer fb4 = {};
  // Neither free buffer, of 200 and 100 bytes, is large enough for 300. One is grown instead of a
  // third being added, so the pool still counts two at the end.
  ASSERT_EQ(0, VpxVideoDecoder::MemoryPool::GetVP9FrameBuffer(pool.get(), 300, &fb4));
  EXPECT_EQ(fb1.priv, fb4.priv);
  EXPECT_EQ(300u, fb4.size);
  ASSERT_EQ(0, VpxVideoDecoder::MemoryPool::ReleaseVP9FrameBuffer(pool.get(), &fb4));
  EXPECT_EQ(2u, pool->GetPoolSizeForTesting());

  vpx_codec_frame_buffer empty = {};
  // A buffer without a |priv| did not come from the pool, and releasing it is reported as an
  // error.
  EXPECT_EQ(-1, VpxVideoDecoder::MemoryPool::ReleaseVP9FrameBuffer(pool.get(), &empty));
}

}  // namespace media
