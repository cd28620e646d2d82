#include "media/filters/ffmpeg_video_decoder.h"

#include <list>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

#include "base/bind.h"
#include "base/command_line.h"
#include "base/files/file_util.h"
#include "base/md5.h"
#include "base/message_loop/message_loop.h"
#include "base/run_loop.h"
#include "base/sys_info.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "media/base/decoder_buffer.h"
#include "media/base/media_switches.h"
#include "media/base/media_util.h"
#include "media/base/test_data_util.h"
#include "media/base/test_helpers.h"
#include "media/base/test_media_manifest.h"
#include "media/base/video_frame.h"
#include "media/ffmpeg/ffmpeg_common.h"
#include "media/filters/ffmpeg_glue.h"
#include "media/filters/in_memory_url_protocol.h"

extern "C" {
#include <libavutil/cpu.h>
#include <libavutil/pixdesc.h>
}

using ::testing::_;
using ::testing::SaveArg;
using ::testing::StrictMock;

namespace media {

namespace {

const VideoPixelFormat kVideoFormat = PIXEL_FORMAT_YV12;
const gfx::Size kCodedSize(320, 240);
const gfx::Rect kVisibleRect(320, 240);
const gfx::Size kNaturalSize(320, 240);

// The MD5 of a frame's visible pixels, plane after plane, rows packed
// without padding: what ffmpeg's framemd5 hashes of a picture.
std::string VisibleMd5(const VideoFrame& frame) {
  base::MD5Context context;
  base::MD5Init(&context);
  const gfx::Rect& visible = frame.visible_rect();
  for (size_t plane = 0; plane < VideoFrame::NumPlanes(frame.format()); ++plane) {
    const size_t rows = VideoFrame::Rows(plane, frame.format(), visible.height());
    const size_t row_bytes = VideoFrame::RowBytes(plane, frame.format(), visible.width());
    const uint8_t* row = frame.visible_data(plane);
    for (size_t y = 0; y < rows; ++y, row += frame.stride(plane))
      base::MD5Update(&context, base::StringPiece(reinterpret_cast<const char*>(row), row_bytes));
  }
  base::MD5Digest digest;
  base::MD5Final(&digest, &context);
  return base::MD5DigestToBase16(digest);
}

}  // namespace

class FFmpegVideoDecoderTest : public testing::Test {
 public:
  FFmpegVideoDecoderTest()
      : decoder_(new FFmpegVideoDecoder()),
        decode_cb_(base::Bind(&FFmpegVideoDecoderTest::DecodeDone, base::Unretained(this))) {
    FFmpegGlue::InitializeFFmpeg();

    end_of_stream_buffer_ = DecoderBuffer::CreateEOSBuffer();
    i_frame_buffer_ = ReadTestDataFile("vp8-I-frame-320x240");
    corrupt_i_frame_buffer_ = ReadTestDataFile("vp8-corrupt-I-frame");
  }

  ~FFmpegVideoDecoderTest() override { Destroy(); }

  void Initialize() { InitializeWithConfig(TestVideoConfig::Normal()); }

  void InitializeWithConfigWithResult(const VideoDecoderConfig& config, bool success) {
    decoder_->Initialize(config, false, nullptr, NewExpectedBoolCB(success),
                         base::Bind(&FFmpegVideoDecoderTest::FrameReady, base::Unretained(this)));
    base::RunLoop().RunUntilIdle();
  }

  void InitializeWithConfig(const VideoDecoderConfig& config) {
    InitializeWithConfigWithResult(config, true);
  }

  void Reinitialize() { InitializeWithConfig(TestVideoConfig::Large()); }

  void Reset() {
    decoder_->Reset(NewExpectedClosure());
    base::RunLoop().RunUntilIdle();
  }

  void Destroy() {
    decoder_.reset();
    base::RunLoop().RunUntilIdle();
  }

  // One key frame through the decoder: exactly one frame comes out, from the
  // decode or from the end-of-stream drain.
  void EnterDecodingState() {
    EXPECT_EQ(DecodeStatus::OK, DecodeSingleFrame(i_frame_buffer_));
    ASSERT_EQ(1U, output_frames_.size());
  }

  void EnterEndOfStreamState() {
    EXPECT_EQ(DecodeStatus::OK, DecodeSingleFrame(end_of_stream_buffer_));
    ASSERT_FALSE(output_frames_.empty());
  }

  typedef std::vector<scoped_refptr<DecoderBuffer>> InputBuffers;
  typedef std::vector<scoped_refptr<VideoFrame>> OutputFrames;

  // Decodes in order, stopping at the first failure.
  DecodeStatus DecodeMultipleFrames(const InputBuffers& input_buffers) {
    for (InputBuffers::const_iterator iter = input_buffers.begin(); iter != input_buffers.end();
         ++iter) {
      DecodeStatus status = Decode(*iter);
      switch (status) {
        case DecodeStatus::OK:
          break;
        case DecodeStatus::ABORTED:
          NOTREACHED();
          return status;
        case DecodeStatus::DECODE_ERROR:
          DCHECK(output_frames_.empty());
          return status;
      }
    }
    return DecodeStatus::OK;
  }

  DecodeStatus DecodeSingleFrame(const scoped_refptr<DecoderBuffer>& buffer) {
    InputBuffers input_buffers;
    input_buffers.push_back(buffer);
    input_buffers.push_back(end_of_stream_buffer_);
    return DecodeMultipleFrames(input_buffers);
  }

  // Decodes the I-frame, then the named file: both frames come out, each at
  // its own visible size.
  void DecodeIFrameThenTestFile(const std::string& test_file_name,
                                int expected_width,
                                int expected_height) {
    Initialize();
    scoped_refptr<DecoderBuffer> buffer = ReadTestDataFile(test_file_name);

    InputBuffers input_buffers;
    input_buffers.push_back(i_frame_buffer_);
    input_buffers.push_back(buffer);
    input_buffers.push_back(end_of_stream_buffer_);

    DecodeStatus status = DecodeMultipleFrames(input_buffers);

    EXPECT_EQ(DecodeStatus::OK, status);
    ASSERT_EQ(2U, output_frames_.size());

    gfx::Size original_size = kVisibleRect.size();
    EXPECT_EQ(original_size.width(), output_frames_[0]->visible_rect().size().width());
    EXPECT_EQ(original_size.height(), output_frames_[0]->visible_rect().size().height());
    EXPECT_EQ(expected_width, output_frames_[1]->visible_rect().size().width());
    EXPECT_EQ(expected_height, output_frames_[1]->visible_rect().size().height());
  }

  DecodeStatus Decode(const scoped_refptr<DecoderBuffer>& buffer) {
    DecodeStatus status;
    EXPECT_CALL(*this, DecodeDone(_)).WillOnce(SaveArg<0>(&status));

    decoder_->Decode(buffer, decode_cb_);

    base::RunLoop().RunUntilIdle();

    return status;
  }

  // The video stream of a test file: its config, and its packets in file
  // order followed by the end of stream.
  void ReadVideoStream(const std::string& file,
                       VideoDecoderConfig* config,
                       InputBuffers* buffers) {
    scoped_refptr<DecoderBuffer> data = ReadTestDataFile(file);
    InMemoryUrlProtocol protocol(data->data(), data->data_size(), false);
    FFmpegGlue glue(&protocol);
    ASSERT_TRUE(glue.OpenContext());
    AVFormatContext* format_context = glue.format_context();
    ASSERT_GE(avformat_find_stream_info(format_context, nullptr), 0);
    ASSERT_EQ(1u, format_context->nb_streams);
    AVStream* stream = format_context->streams[0];
    ASSERT_TRUE(AVStreamToVideoDecoderConfig(stream, config));
    ASSERT_TRUE(config->IsValidConfig());

    AVPacket* packet = av_packet_alloc();
    while (av_read_frame(format_context, packet) >= 0) {
      scoped_refptr<DecoderBuffer> buffer = DecoderBuffer::CopyFrom(packet->data, packet->size);
      buffer->set_timestamp(ConvertFromTimeBase(stream->time_base, packet->pts));
      buffers->push_back(buffer);
      av_packet_unref(packet);
    }
    av_packet_free(&packet);
    buffers->push_back(end_of_stream_buffer_);
  }

  void FrameReady(const scoped_refptr<VideoFrame>& frame) {
    DCHECK(!frame->metadata()->IsTrue(VideoFrameMetadata::END_OF_STREAM));
    output_frames_.push_back(frame);
  }

  MOCK_METHOD1(DecodeDone, void(DecodeStatus));

  base::MessageLoop message_loop_;
  std::unique_ptr<FFmpegVideoDecoder> decoder_;

  VideoDecoder::DecodeCB decode_cb_;

  // Various buffers for testing.
  scoped_refptr<DecoderBuffer> end_of_stream_buffer_;
  scoped_refptr<DecoderBuffer> i_frame_buffer_;
  scoped_refptr<DecoderBuffer> corrupt_i_frame_buffer_;

  OutputFrames output_frames_;

 private:
  DISALLOW_COPY_AND_ASSIGN(FFmpegVideoDecoderTest);
};

TEST_F(FFmpegVideoDecoderTest, Initialize_Normal) {
  Initialize();
}

TEST_F(FFmpegVideoDecoderTest, Initialize_OpenDecoderFails) {
  // Theora is not among the decoders we build against.
  VideoDecoderConfig config(kCodecTheora, VIDEO_CODEC_PROFILE_UNKNOWN, kVideoFormat,
                            COLOR_SPACE_UNSPECIFIED, kCodedSize, kVisibleRect, kNaturalSize,
                            EmptyExtraData(), Unencrypted());
  InitializeWithConfigWithResult(config, false);
}

TEST_F(FFmpegVideoDecoderTest, Reinitialize_Normal) {
  Initialize();
  Reinitialize();
}

TEST_F(FFmpegVideoDecoderTest, Reinitialize_AfterDecodeFrame) {
  Initialize();
  EnterDecodingState();
  Reinitialize();
}

TEST_F(FFmpegVideoDecoderTest, Reinitialize_AfterReset) {
  Initialize();
  EnterDecodingState();
  Reset();
  Reinitialize();
}

TEST_F(FFmpegVideoDecoderTest, DecodeFrame_Normal) {
  Initialize();

  // The timestamp crosses libavcodec's reordering with the picture.
  scoped_refptr<DecoderBuffer> buffer =
      DecoderBuffer::CopyFrom(i_frame_buffer_->data(), i_frame_buffer_->data_size());
  buffer->set_timestamp(base::TimeDelta::FromMilliseconds(1234));
  EXPECT_EQ(DecodeStatus::OK, DecodeSingleFrame(buffer));
  ASSERT_EQ(1U, output_frames_.size());
  EXPECT_EQ(base::TimeDelta::FromMilliseconds(1234), output_frames_[0]->timestamp());
  EXPECT_EQ(kVisibleRect, output_frames_[0]->visible_rect());
}

// A zero-byte buffer between two key frames neither fails nor adds a frame.
TEST_F(FFmpegVideoDecoderTest, DecodeFrame_0ByteFrame) {
  Initialize();

  scoped_refptr<DecoderBuffer> zero_byte_buffer = new DecoderBuffer(0);

  InputBuffers input_buffers;
  input_buffers.push_back(i_frame_buffer_);
  input_buffers.push_back(zero_byte_buffer);
  input_buffers.push_back(i_frame_buffer_);
  input_buffers.push_back(end_of_stream_buffer_);

  DecodeStatus status = DecodeMultipleFrames(input_buffers);

  EXPECT_EQ(DecodeStatus::OK, status);
  ASSERT_EQ(2U, output_frames_.size());
}

// libavcodec 5.1's VP8 decoder, with frame threads, answers the corrupt key
// frame with no picture and reports the error on the next call.
TEST_F(FFmpegVideoDecoderTest, DecodeFrame_DecodeError) {
  Initialize();

  EXPECT_EQ(DecodeStatus::OK, Decode(corrupt_i_frame_buffer_));
  EXPECT_TRUE(output_frames_.empty());

  // After a decode error, every decode answers the error.
  EXPECT_EQ(DecodeStatus::DECODE_ERROR, Decode(i_frame_buffer_));
  EXPECT_TRUE(output_frames_.empty());

  EXPECT_EQ(DecodeStatus::DECODE_ERROR, Decode(i_frame_buffer_));
  EXPECT_TRUE(output_frames_.empty());
}

// The error shows on the end-of-stream buffer when that comes next.
TEST_F(FFmpegVideoDecoderTest, DecodeFrame_DecodeErrorAtEndOfStream) {
  Initialize();

  EXPECT_EQ(DecodeStatus::DECODE_ERROR, DecodeSingleFrame(corrupt_i_frame_buffer_));
}

// Frames whose size differs from the configuration keep their own size.
TEST_F(FFmpegVideoDecoderTest, DecodeFrame_LargerWidth) {
  DecodeIFrameThenTestFile("vp8-I-frame-640x240", 640, 240);
}

TEST_F(FFmpegVideoDecoderTest, DecodeFrame_SmallerWidth) {
  DecodeIFrameThenTestFile("vp8-I-frame-160x240", 160, 240);
}

TEST_F(FFmpegVideoDecoderTest, DecodeFrame_LargerHeight) {
  DecodeIFrameThenTestFile("vp8-I-frame-320x480", 320, 480);
}

TEST_F(FFmpegVideoDecoderTest, DecodeFrame_SmallerHeight) {
  DecodeIFrameThenTestFile("vp8-I-frame-320x120", 320, 120);
}

TEST_F(FFmpegVideoDecoderTest, Reset_Initialized) {
  Initialize();
  Reset();
}

TEST_F(FFmpegVideoDecoderTest, Reset_Decoding) {
  Initialize();
  EnterDecodingState();
  Reset();
}

TEST_F(FFmpegVideoDecoderTest, Reset_EndOfStream) {
  Initialize();
  EnterDecodingState();
  EnterEndOfStreamState();
  Reset();
}

TEST_F(FFmpegVideoDecoderTest, Destroy_Initialized) {
  Initialize();
  Destroy();
}

TEST_F(FFmpegVideoDecoderTest, Destroy_Decoding) {
  Initialize();
  EnterDecodingState();
  Destroy();
}

TEST_F(FFmpegVideoDecoderTest, Destroy_EndOfStream) {
  Initialize();
  EnterDecodingState();
  EnterEndOfStreamState();
  Destroy();
}

// Decodes before a successful Initialize, and after a refused one, answer
// errors; a later Initialize still works.
TEST_F(FFmpegVideoDecoderTest, DecodeOutOfOrder) {
  EXPECT_EQ(DecodeStatus::DECODE_ERROR, Decode(i_frame_buffer_));
  Reset();

  Initialize();
  InitializeWithConfigWithResult(TestVideoConfig::NormalEncrypted(), false);
  InitializeWithConfigWithResult(TestVideoConfig::Invalid(), false);
  EXPECT_EQ(DecodeStatus::OK, DecodeSingleFrame(i_frame_buffer_));
  EXPECT_EQ(1U, output_frames_.size());

  VideoDecoderConfig theora(kCodecTheora, VIDEO_CODEC_PROFILE_UNKNOWN, kVideoFormat,
                            COLOR_SPACE_UNSPECIFIED, kCodedSize, kVisibleRect, kNaturalSize,
                            EmptyExtraData(), Unencrypted());
  InitializeWithConfigWithResult(theora, false);
  EXPECT_EQ(DecodeStatus::DECODE_ERROR, Decode(i_frame_buffer_));
  Initialize();
  EXPECT_EQ(DecodeStatus::OK, DecodeSingleFrame(i_frame_buffer_));
}

TEST(FFmpegVideoDecoderThreadsTest, ThreadCount) {
  auto config = [](VideoCodec codec, int width, int height) {
    const gfx::Size size(width, height);
    return VideoDecoderConfig(codec, VIDEO_CODEC_PROFILE_UNKNOWN, PIXEL_FORMAT_YV12,
                              COLOR_SPACE_UNSPECIFIED, size, gfx::Rect(size), size,
                              EmptyExtraData(), Unencrypted());
  };
  const int processors = base::SysInfo::NumberOfProcessors();
  EXPECT_EQ(2, FFmpegVideoDecoder::GetThreadCount(config(kCodecH264, 640, 480)));
  EXPECT_EQ(std::max(2, std::min(3, processors - 2)),
            FFmpegVideoDecoder::GetThreadCount(config(kCodecH264, 1920, 1080)));
  EXPECT_EQ(std::max(2, std::min(12, processors - 2)),
            FFmpegVideoDecoder::GetThreadCount(config(kCodecVP8, 3840, 2160)));
  // Codecs that do not thread by area keep 2.
  EXPECT_EQ(2, FFmpegVideoDecoder::GetThreadCount(config(kCodecTheora, 3840, 2160)));

  const struct {
    const char* value;
    int threads;
  } kSwitches[] = {{"40", 16}, {"-3", 0}, {"5", 5}, {"0", 0}};
  base::CommandLine* command_line = base::CommandLine::ForCurrentProcess();
  const base::CommandLine saved = *command_line;
  for (const auto& row : kSwitches) {
    command_line->AppendSwitchASCII(switches::kVideoThreads, row.value);
    EXPECT_EQ(row.threads, FFmpegVideoDecoder::GetThreadCount(config(kCodecH264, 1920, 1080)))
        << row.value;
  }
  *command_line = saved;
}

// An H.264 SPS that crops at the left and top moves the visible rectangle
// off the corner, in the demuxer's config and in every decoded frame; the
// visible pictures are the ones ffmpeg's own framemd5 of the file shows.
TEST_F(FFmpegVideoDecoderTest, LeftAndTopCroppingMovesTheVisibleRect) {
  const std::string kFile = "h264-crop-left-top.mp4";
  const gfx::Rect expected_rect(GetTestFileInt(kFile, "crop_left"),
                                GetTestFileInt(kFile, "crop_top"),
                                GetTestFileInt(kFile, "width"),
                                GetTestFileInt(kFile, "height"));
  VideoDecoderConfig config;
  InputBuffers buffers;
  ASSERT_NO_FATAL_FAILURE(ReadVideoStream(kFile, &config, &buffers));
  EXPECT_EQ(expected_rect, config.visible_rect());
  EXPECT_TRUE(gfx::Rect(config.coded_size()).Contains(expected_rect));
  EXPECT_EQ(expected_rect.size(), config.natural_size());

  InitializeWithConfig(config);
  ASSERT_EQ(DecodeStatus::OK, DecodeMultipleFrames(buffers));

  // framemd5 lines end in the MD5 of one picture's packed bytes.
  std::vector<std::string> expected_md5s;
  scoped_refptr<DecoderBuffer> framemd5 = ReadTestDataFile("h264-crop-left-top.framemd5");
  std::istringstream lines(std::string(reinterpret_cast<const char*>(framemd5->data()),
                                       framemd5->data_size()));
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty())
      expected_md5s.push_back(line.substr(line.rfind(' ') + 1));
  }
  ASSERT_EQ(expected_md5s.size(), output_frames_.size());

  for (size_t i = 0; i < output_frames_.size(); ++i) {
    EXPECT_EQ(expected_rect, output_frames_[i]->visible_rect());
    EXPECT_EQ(expected_md5s[i], VisibleMd5(*output_frames_[i])) << "frame " << i;
  }
}

// Formats and sizes the allocator is asked for come from the stream: the
// ones it cannot hold are refused, never asserted.
TEST_F(FFmpegVideoDecoderTest, AllocatorRefusesWhatItCannotHold) {
  Initialize();
  const struct {
    AVPixelFormat format;
    int width;
    int height;
    bool accepted;
  } kCases[] = {
      {AV_PIX_FMT_YUV420P, 64, 48, true},
      {AV_PIX_FMT_YUV444P10LE, 64, 48, true},
      {AV_PIX_FMT_YUVA420P, 64, 48, false},
      {AV_PIX_FMT_RGB24, 64, 48, false},
      {AV_PIX_FMT_NONE, 64, 48, false},
      {AV_PIX_FMT_YUV420P, 0, 48, false},
      {AV_PIX_FMT_YUV420P, 1 << 30, 1 << 30, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(static_cast<int>(c.format));
    AVCodecContext* context = avcodec_alloc_context3(nullptr);
    AVFrame* frame = av_frame_alloc();
    context->codec_type = AVMEDIA_TYPE_VIDEO;
    context->pix_fmt = c.format;
    context->width = c.width;
    context->height = c.height;
    const int result = decoder_->GetVideoBuffer(context, frame, 0);
    if (c.accepted)
      EXPECT_EQ(0, result);
    else
      EXPECT_LT(result, 0);
    av_frame_free(&frame);
    avcodec_free_context(&context);
  }
}

// At sizes whose line sizes are no multiple of FFmpeg's vector width, odd
// ones included, every picture comes out as ffmpeg's own framemd5 of the file
// shows it (its ffref record), with frame threads decoding into our frames.
TEST_F(FFmpegVideoDecoderTest, DecodesOddAndEvenSizesAsFFmpegDoes) {
  const char* const kFiles[] = {
      "align-vp9-96x64.webm",   "align-vp9-176x144.webm", "align-vp9-200x150.webm",
      "align-vp9-33x17.webm",   "align-vp8-96x64.webm",   "align-vp8-176x144.webm",
      "align-vp8-200x150.webm", "align-vp8-33x17.webm",   "align-h264-96x64.mp4",
      "align-h264-176x144.mp4", "align-h264-200x150.mp4", "align-h264-33x17.mp4",
  };
  for (const char* file : kFiles) {
    SCOPED_TRACE(file);
    std::string record;
    ASSERT_TRUE(base::ReadFileToString(
        GetTestDataFilePath(std::string("ffref/") + file + ".ffref"), &record));
    std::vector<std::string> expected_md5s;
    std::istringstream lines(record);
    for (std::string line; std::getline(lines, line);) {
      if (line.compare(0, 6, "frame ") == 0)
        expected_md5s.push_back(line.substr(line.rfind(' ') + 1));
    }
    ASSERT_FALSE(expected_md5s.empty());

    VideoDecoderConfig config;
    InputBuffers buffers;
    ASSERT_NO_FATAL_FAILURE(ReadVideoStream(file, &config, &buffers));
    output_frames_.clear();
    InitializeWithConfig(config);
    ASSERT_EQ(DecodeStatus::OK, DecodeMultipleFrames(buffers));
    ASSERT_EQ(expected_md5s.size(), output_frames_.size());
    const gfx::Size size(GetTestFileInt(file, "width"), GetTestFileInt(file, "height"));
    for (size_t i = 0; i < output_frames_.size(); ++i) {
      EXPECT_EQ(gfx::Rect(size), output_frames_[i]->visible_rect()) << "frame " << i;
      EXPECT_EQ(expected_md5s[i], VisibleMd5(*output_frames_[i])) << "frame " << i;
    }
  }
}

// Each picture buffer meets FFmpeg's contract for the codec and size it is
// asked for: every line size and plane start a multiple of the alignment of
// the widest vector code FFmpeg has (64 bytes, whatever this CPU runs) and
// of what the codec asks, every plane as large as the codec's aligned size
// with FFmpeg's spare bytes after it, all inside the buffer handed back.
TEST_F(FFmpegVideoDecoderTest, PictureBuffersMeetFFmpegsAlignment) {
  Initialize();
  const struct {
    AVCodecID codec;
    AVPixelFormat format;
    int width;
    int height;
  } kCases[] = {
      {AV_CODEC_ID_VP9, AV_PIX_FMT_YUV420P, 96, 64},
      {AV_CODEC_ID_VP9, AV_PIX_FMT_YUV420P, 33, 17},
      {AV_CODEC_ID_VP9, AV_PIX_FMT_YUV420P10LE, 200, 150},
      {AV_CODEC_ID_VP9, AV_PIX_FMT_YUV444P, 176, 144},
      {AV_CODEC_ID_VP8, AV_PIX_FMT_YUV420P, 854, 480},
      {AV_CODEC_ID_H264, AV_PIX_FMT_YUV420P, 176, 144},
      {AV_CODEC_ID_H264, AV_PIX_FMT_YUV422P, 200, 150},
      // The widest 4:2:0 picture a frame holds: its padding goes past the
      // frame's width limit.
      {AV_CODEC_ID_H264, AV_PIX_FMT_YUV420P, VideoFrame::kMaxDimension - 1, 16},
  };
  const size_t alignment = std::max<size_t>(64, av_cpu_max_align());
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << avcodec_get_name(c.codec) << " format "
                                    << static_cast<int>(c.format) << " " << c.width << "x"
                                    << c.height);
    const AVCodec* codec = avcodec_find_decoder(c.codec);
    ASSERT_TRUE(codec);
    AVCodecContext* context = avcodec_alloc_context3(codec);
    context->width = c.width;
    context->height = c.height;
    ASSERT_EQ(0, avcodec_open2(context, codec, nullptr));
    // As the codec sets it once it has read a header.
    context->pix_fmt = c.format;
    int width = c.width;
    int height = c.height;
    int linesize_align[AV_NUM_DATA_POINTERS];
    avcodec_align_dimensions2(context, &width, &height, linesize_align);

    AVFrame* frame = av_frame_alloc();
    frame->width = c.width;
    frame->height = c.height;
    frame->format = c.format;
    ASSERT_EQ(0, decoder_->GetVideoBuffer(context, frame, 0));
    ASSERT_TRUE(frame->buf[0]);
    const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(c.format);
    const uint8_t* buffer_end = frame->buf[0]->data + frame->buf[0]->size;
    for (int i = 0; i < 3; ++i) {
      const size_t line_size = static_cast<size_t>(frame->linesize[i]);
      EXPECT_EQ(0u, line_size % alignment) << "plane " << i << ": " << line_size;
      EXPECT_EQ(0u, line_size % linesize_align[i]) << "plane " << i << ": " << line_size;
      EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(frame->data[i]) % alignment) << "plane " << i;
      const int shift_w = i ? descriptor->log2_chroma_w : 0;
      const int shift_h = i ? descriptor->log2_chroma_h : 0;
      const int bytes = descriptor->comp[0].step;
      EXPECT_GE(line_size, static_cast<size_t>(AV_CEIL_RSHIFT(width, shift_w) * bytes));
      EXPECT_GE(frame->data[i], frame->buf[0]->data);
      EXPECT_LE(frame->data[i] + line_size * AV_CEIL_RSHIFT(height, shift_h) + 16 +
                    alignment - 1,
                buffer_end)
          << "plane " << i;
    }
    av_frame_free(&frame);
    avcodec_free_context(&context);
  }
}

}  // namespace media
