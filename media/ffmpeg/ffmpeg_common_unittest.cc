/*
 * Checks the conversions between FFmpeg's values and the media library's, from single enums, masks
 * and time values up to whole decoder configs. The config tests demux a WebM file from memory
 * through FFmpegGlue and convert its streams, and one of them edits a stream's AVCodecParameters
 * in place between conversions. Such an edit stays in force until a later line overwrites or
 * restores it, so the order of the steps matters there. The remaining tests need no media file and
 * call the conversion functions directly.
 */
#include "media/ffmpeg/ffmpeg_common.h"

#include <stddef.h>
#include <stdint.h>

#include <limits>
#include <map>
#include <string>

#include "base/macros.h"
#include "media/base/audio_decoder_config.h"
#include "media/base/decoder_buffer.h"
#include "media/base/media_util.h"
#include "media/base/test_data_util.h"
#include "media/base/video_decoder_config.h"
#include "media/filters/ffmpeg_glue.h"
#include "media/filters/in_memory_url_protocol.h"
#include "ui/gfx/color_space.h"
#include "gtest/gtest.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/samplefmt.h>
}

namespace media {

namespace {

const uint8_t kExtraData[5] = {0x00, 0x01, 0x02, 0x03, 0x04};

// Runs |convert| over |stream| with four extra-data shapes, restoring the
// stream's own afterwards.
template <typename Config>
void TestConfigConvertExtraData(AVStream* stream,
                                bool (*convert)(const AVStream*, Config*)) {
  AVCodecParameters* par = stream->codecpar;
  // The stream owns this buffer and FFmpeg frees it along with the stream, so the pointer must be
  // kept while other values stand in the field.
  uint8_t* saved_data = par->extradata;
  const int saved_size = par->extradata_size;

  // One config serves all the conversions below, so extra data left over from an earlier step
  // would show up in the checks for an empty result.
  Config config;
  EXPECT_TRUE(convert(stream, &config));

  par->extradata = nullptr;
  par->extradata_size = 0;
  EXPECT_TRUE(convert(stream, &config));
  EXPECT_TRUE(config.extra_data().empty());

  par->extradata = const_cast<uint8_t*>(kExtraData);
  par->extradata_size = arraysize(kExtraData);
  EXPECT_TRUE(convert(stream, &config));
  ASSERT_EQ(arraysize(kExtraData), config.extra_data().size());
  EXPECT_EQ(0, memcmp(kExtraData, config.extra_data().data(), arraysize(kExtraData)));

  // A null pointer with a size reads as no extra data.
  par->extradata = nullptr;
  par->extradata_size = 10;
  EXPECT_TRUE(convert(stream, &config));
  EXPECT_TRUE(config.extra_data().empty());

  // A pointer without a size is refused.
  par->extradata = const_cast<uint8_t*>(kExtraData);
  par->extradata_size = 0;
  EXPECT_FALSE(convert(stream, &config));

  // Without this, closing the file would hand the static kExtraData array to FFmpeg's deallocator
  // and lose the stream's real buffer.
  par->extradata = saved_data;
  par->extradata_size = saved_size;
}

}  // namespace

// GoogleTest constructs the fixture anew for each test, so FFmpeg is set up even when a single
// test is run by itself.
class FFmpegCommonTest : public testing::Test {
 public:
  FFmpegCommonTest() { FFmpegGlue::InitializeFFmpeg(); }
};

TEST_F(FFmpegCommonTest, AVStreamToDecoderConfig) {
  scoped_refptr<DecoderBuffer> file = ReadTestDataFile("bear-320x240.webm");
  // Destruction runs in reverse order of declaration: the glue goes before the protocol it points
  // to, and the protocol before the file whose bytes it was given.
  InMemoryUrlProtocol protocol(file->data(), file->data_size(), false);
  FFmpegGlue glue(&protocol);
  ASSERT_TRUE(glue.OpenContext());
  AVFormatContext* format_context = glue.format_context();

  AVStream* audio_stream = nullptr;
  AVStream* video_stream = nullptr;
  for (size_t i = 0; i < format_context->nb_streams; ++i) {
    AVStream* stream = format_context->streams[i];
    // The null check keeps the first stream of a type when a file has several.
    if (stream->codecpar->codec_type == AVMEDIA_TYPE_AUDIO && !audio_stream)
      audio_stream = stream;
    if (stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && !video_stream)
      video_stream = stream;
  }
  ASSERT_TRUE(audio_stream);
  ASSERT_TRUE(video_stream);

  {
    SCOPED_TRACE("video");
    TestConfigConvertExtraData<VideoDecoderConfig>(video_stream, &AVStreamToVideoDecoderConfig);
  }
  {
    SCOPED_TRACE("audio");
    TestConfigConvertExtraData<AudioDecoderConfig>(audio_stream, &AVStreamToAudioDecoderConfig);
  }

  // The odd-size, alpha and colour rules of the video conversion.
  AVCodecParameters* par = video_stream->codecpar;
  // A shallow copy: pointers such as extradata are shared with the stream. That is enough because
  // only plain fields are edited from here until the copy is written back.
  const AVCodecParameters saved = *par;
  par->width = 321;
  par->height = 241;
  VideoDecoderConfig config;
  ASSERT_TRUE(AVStreamToVideoDecoderConfig(video_stream, &config));
  // Both dimensions round up to even here, 321 to 322 and 241 to 242. The colour space follows the
  // height: Rec. 601 at 241, and Rec. 709 at 720 further down, with no colour field edited in
  // between.
  EXPECT_EQ(gfx::Size(322, 242), config.coded_size());
  EXPECT_EQ(COLOR_SPACE_SD_REC601, config.color_space());

  // 4:2:2 halves the chroma planes horizontally only, so the width still rounds to 322 while the
  // odd height 241 stays.
  par->format = AV_PIX_FMT_YUV422P;
  ASSERT_TRUE(AVStreamToVideoDecoderConfig(video_stream, &config));
  EXPECT_EQ(gfx::Size(322, 241), config.coded_size());

  par->height = 720;
  par->format = AV_PIX_FMT_YUV420P;
  ASSERT_TRUE(AVStreamToVideoDecoderConfig(video_stream, &config));
  EXPECT_EQ(COLOR_SPACE_HD_REC709, config.color_space());

  // The largest sizes a file can state convert without overflow.
  par->width = std::numeric_limits<int>::max();
  par->height = std::numeric_limits<int>::max();
  // INT_MAX is odd, so rounding it up to even would pass the end of int; the width is expected to
  // stay as it is. The conversion still returns true, which is why callers must also ask
  // IsValidConfig().
  ASSERT_TRUE(AVStreamToVideoDecoderConfig(video_stream, &config));
  EXPECT_EQ(std::numeric_limits<int>::max(), config.coded_size().width());
  EXPECT_FALSE(config.IsValidConfig());
  par->width = 321;
  par->height = 720;

  par->codec_id = AV_CODEC_ID_VP9;
  par->format = AV_PIX_FMT_YUV444P;
  // The tag outranks the stated pixel format: with alpha_mode "1" the result is PIXEL_FORMAT_YV12A
  // although the parameters say 4:4:4.
  av_dict_set(&video_stream->metadata, "alpha_mode", "1", 0);
  ASSERT_TRUE(AVStreamToVideoDecoderConfig(video_stream, &config));
  EXPECT_EQ(VP9PROFILE_PROFILE0, config.profile());
  EXPECT_EQ(PIXEL_FORMAT_YV12A, config.format());
  // A null value deletes the entry. The metadata hangs on the stream, not on its codec parameters,
  // so writing back the saved copy would not undo it.
  av_dict_set(&video_stream->metadata, "alpha_mode", nullptr, 0);
  *par = saved;
}

// A VP9 stream in sRGB is labelled as the planes G, B, R it holds: 4:4:4,
// full range, no YUV matrix; so before FFmpeg probes a frame (the container
// says RGB) and after (the frame says gbrp).
TEST_F(FFmpegCommonTest, RgbVp9StreamGivesRgbConfig) {
  scoped_refptr<DecoderBuffer> file = ReadTestDataFile("vp9-rgb.webm");
  InMemoryUrlProtocol protocol(file->data(), file->data_size(), false);
  FFmpegGlue glue(&protocol);
  ASSERT_TRUE(glue.OpenContext());
  AVFormatContext* format_context = glue.format_context();
  ASSERT_EQ(1u, format_context->nb_streams);
  // The unprobed case has to come first, since avformat_find_stream_info() updates the stream's
  // parameters and the second pass reuses the same context.
  for (bool probed : {false, true}) {
    SCOPED_TRACE(probed ? "probed" : "container only");
    if (probed) {
      ASSERT_GE(avformat_find_stream_info(format_context, nullptr), 0);
    }
    VideoDecoderConfig config;
    ASSERT_TRUE(AVStreamToVideoDecoderConfig(format_context->streams[0], &config));
    EXPECT_TRUE(config.IsValidConfig());
    // The pixel format says only that there are three full-size planes; the RGB matrix checked
    // next tells a reader that they are not luma and chroma.
    EXPECT_EQ(PIXEL_FORMAT_YV24, config.format());
    EXPECT_EQ(gfx::ColorSpace::MatrixID::RGB, config.color_space_info().matrix());
    EXPECT_EQ(gfx::ColorSpace::RangeID::FULL, config.color_space_info().range());
  }
}

TEST_F(FFmpegCommonTest, TimeBaseConversions) {
  // Both directions round to nearest. One tick of 1/3 s is 333333.3 us, stored as 333333; going
  // back gives 0.999999 ticks, which truncation would turn into 0 instead of 1. Two ticks are
  // 666666.7 us, stored as 666667.
  const struct {
    int num, den;
    int64_t ticks, micros, ticks_back;
  } kCases[] = {{1, 2, 1, 500000, 1}, {1, 3, 1, 333333, 1}, {1, 3, 2, 666667, 2}};
  for (size_t i = 0; i < arraysize(kCases); ++i) {
    SCOPED_TRACE(i);
    AVRational time_base = {kCases[i].num, kCases[i].den};
    base::TimeDelta time = ConvertFromTimeBase(time_base, kCases[i].ticks);
    EXPECT_EQ(kCases[i].micros, time.InMicroseconds());
    EXPECT_EQ(kCases[i].ticks_back, ConvertToTimeBase(time_base, time));
  }
}

TEST_F(FFmpegCommonTest, VerifyFormatSizes) {
  for (int fmt = AV_SAMPLE_FMT_NONE; fmt < AV_SAMPLE_FMT_NB; ++fmt) {
    const AVSampleFormat format = static_cast<AVSampleFormat>(fmt);
    for (AVCodecID codec_id : {AV_CODEC_ID_NONE, AV_CODEC_ID_PCM_S24LE}) {
      // The codec matters only for S32, which FFmpeg also uses to carry 24-bit PCM, so other
      // formats are not tried a second time.
      if (codec_id == AV_CODEC_ID_PCM_S24LE && format != AV_SAMPLE_FMT_S32)
        continue;
      SampleFormat sample_format = AVSampleFormatToSampleFormat(format, codec_id);
      if (sample_format == kUnknownSampleFormat)
        continue;
      // One channel, one sample and an alignment of 1 leave no padding, so the buffer size is the
      // bytes per sample. kSampleFormatS24 must therefore report 4, the size of its S32 container.
      EXPECT_EQ(av_samples_get_buffer_size(nullptr, 1, 1, format, 1),
                SampleFormatToBytesPerChannel(sample_format))
          << av_get_sample_fmt_name(format);
    }
  }
  EXPECT_EQ(kSampleFormatS24, AVSampleFormatToSampleFormat(AV_SAMPLE_FMT_S32,
                                                           AV_CODEC_ID_PCM_S24LE));
  EXPECT_EQ(kSampleFormatS32, AVSampleFormatToSampleFormat(AV_SAMPLE_FMT_S32, AV_CODEC_ID_NONE));
}

TEST_F(FFmpegCommonTest, VerifyUmaCodecHashes) {
  std::map<int32_t, std::string> seen;
  const AVCodecDescriptor* desc = avcodec_descriptor_next(nullptr);
  for (; desc; desc = avcodec_descriptor_next(desc)) {
    const int32_t hash = HashCodecName(desc->name);
    // emplace() refuses a key already present, and seen[hash] then names the codec that took it
    // first. Two codecs with one key would be counted together in a histogram.
    ASSERT_TRUE(seen.emplace(hash, desc->name).second)
        << desc->name << " and " << seen[hash] << " share " << hash;
  }
  // FFmpeg's name for AV_CODEC_ID_NONE, which the descriptor walk does not visit, so its key is
  // checked separately.
  ASSERT_TRUE(seen.emplace(HashCodecName("none"), "none").second);
  // Pins the hash function itself: a changed one could still be free of collisions yet give codecs
  // new keys, breaking comparison with recorded histograms.
  EXPECT_EQ(910072233, HashCodecName("abc"));
}

TEST_F(FFmpegCommonTest, ChannelLayouts) {
  // With a mask of 0 the channel count alone decides, so 2 gives stereo.
  EXPECT_EQ(CHANNEL_LAYOUT_STEREO, ChannelLayoutToVantrelChannelLayout(0, 2));
  EXPECT_EQ(CHANNEL_LAYOUT_5_1, ChannelLayoutToVantrelChannelLayout(AV_CH_LAYOUT_5POINT1, 6));
  EXPECT_EQ(CHANNEL_LAYOUT_UNSUPPORTED, ChannelLayoutToVantrelChannelLayout(0x1234567, 9));

  AVChannelLayout custom = {};
  custom.order = AV_CHANNEL_ORDER_UNSPEC;
  custom.nb_channels = 4;
  EXPECT_EQ(0, AVChannelLayoutToMask(custom));
  AVChannelLayout native = AV_CHANNEL_LAYOUT_QUAD;
  EXPECT_EQ(static_cast<int64_t>(AV_CH_LAYOUT_QUAD), AVChannelLayoutToMask(native));
}

TEST_F(FFmpegCommonTest, ColorSpaces) {
  // Full range takes precedence over the matrix: the same BT.709 gives COLOR_SPACE_JPEG here and
  // COLOR_SPACE_HD_REC709 in limited range.
  EXPECT_EQ(COLOR_SPACE_JPEG, AVColorSpaceToColorSpace(AVCOL_SPC_BT709, AVCOL_RANGE_JPEG));
  EXPECT_EQ(COLOR_SPACE_HD_REC709, AVColorSpaceToColorSpace(AVCOL_SPC_BT709, AVCOL_RANGE_MPEG));
  EXPECT_EQ(COLOR_SPACE_SD_REC601,
            AVColorSpaceToColorSpace(AVCOL_SPC_SMPTE170M, AVCOL_RANGE_UNSPECIFIED));
  EXPECT_EQ(COLOR_SPACE_UNSPECIFIED,
            AVColorSpaceToColorSpace(AVCOL_SPC_BT2020_NCL, AVCOL_RANGE_UNSPECIFIED));
}

TEST_F(FFmpegCommonTest, AudioConfigRoundTripOnReusedContext) {
  // The two buffers differ in both length and content, so leftovers of the first would be noticed
  // after the second conversion.
  const std::vector<uint8_t> first(7, 0xaa);
  const std::vector<uint8_t> second(3, 0x55);
  AudioDecoderConfig config(kCodecVorbis, kSampleFormatPlanarF32, CHANNEL_LAYOUT_STEREO, 44100,
                            first, Unencrypted());
  ScopedAVCodecContext context(avcodec_alloc_context3(nullptr));
  AudioDecoderConfigToAVCodecContext(config, context.get());
  // The earlier extra data of a reused context is freed (ASan would see the
  // leak otherwise) and replaced.
  config.Initialize(kCodecPCM, kSampleFormatS16, CHANNEL_LAYOUT_MONO, 8000, second,
                    Unencrypted(), base::TimeDelta(), 0);
  AudioDecoderConfigToAVCodecContext(config, context.get());
  // kCodecPCM does not state a sample width; the S16 sample format is what selects this codec ID.
  EXPECT_EQ(AV_CODEC_ID_PCM_S16LE, context->codec_id);
  EXPECT_EQ(AV_SAMPLE_FMT_S16, context->sample_fmt);
  EXPECT_EQ(1, context->ch_layout.nb_channels);
  ASSERT_EQ(3, context->extradata_size);
  EXPECT_EQ(0, memcmp(second.data(), context->extradata, 3));
  // FFmpeg's bitstream readers may read past the end of extra data, so it must be followed by
  // zeroed padding that extradata_size does not count. Here that padding starts at index 3.
  for (int i = 0; i < AV_INPUT_BUFFER_PADDING_SIZE; ++i)
    ASSERT_EQ(0, context->extradata[3 + i]);

  AudioDecoderConfig back;
  ASSERT_TRUE(AVCodecContextToAudioDecoderConfig(context.get(), Unencrypted(), &back));
  EXPECT_EQ(kCodecPCM, back.codec());
  EXPECT_EQ(CHANNEL_LAYOUT_MONO, back.channel_layout());
  EXPECT_EQ(8000, back.samples_per_second());
  EXPECT_EQ(second, back.extra_data());
}

}  // namespace media
