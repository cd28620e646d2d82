/*
 * Checks the ADTS conversion by reading the header back out of converted packets. The fixture owns
 * one set of codec parameters describing stereo AAC Main; a test adjusts them if needed, builds a
 * converter on the raw pointer and feeds it packets of a chosen size. On success the packet has
 * grown by the header and its bytes are inspected in place, while the refusal tests expect false.
 */
#include "media/filters/ffmpeg_aac_bitstream_converter.h"

#include <stdint.h>

#include <vector>

#include "base/macros.h"
#include "media/ffmpeg/ffmpeg_common.h"
#include "gtest/gtest.h"

namespace media {

namespace {
const int kAacMainProfile = 0;
const int kAacLowComplexityProfile = 1;
}  // namespace

// The FFmpeg call wants the pointer's address so that it can null it; here it nulls only the
// by-value copy. It also frees the extradata, which therefore has to come from FFmpeg's allocator.
struct ScopedPtrAVFreeParameters {
  void operator()(AVCodecParameters* p) const { avcodec_parameters_free(&p); }
};

class FFmpegAACBitstreamConverterTest : public testing::Test {
 protected:
  FFmpegAACBitstreamConverterTest() : test_parameters_(avcodec_parameters_alloc()) {
    // Two bytes of AudioSpecificConfig, all zero: sample rate index 0.
    test_parameters_->extradata = static_cast<uint8_t*>(av_mallocz(2 + AV_INPUT_BUFFER_PADDING_SIZE));
    // Counts the config bytes alone; the zeroed padding behind them is for FFmpeg's readers, which
    // may overrun the end.
    test_parameters_->extradata_size = 2;
    test_parameters_->codec_id = AV_CODEC_ID_AAC;
    test_parameters_->profile = FF_PROFILE_AAC_MAIN;
    av_channel_layout_default(&test_parameters_->ch_layout, 2);
  }

  static ScopedAVPacket CreatePacket(const std::vector<uint8_t>& data) {
    ScopedAVPacket packet(av_packet_alloc());
    // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function
    // returning void.
    EXPECT_EQ(0, av_new_packet(packet.get(), static_cast<int>(data.size())));
    memcpy(packet->data, data.data(), data.size());
    return packet;
  }

  // Joins the 13 bits spread over three bytes: two, eight, then three. For 1007 they hold 0, 125
  // and 7, and 125 * 8 + 7 = 1007.
  static int FrameLength(const AVPacket* packet) {
    return ((packet->data[3] & 0x03) << 11) | (packet->data[4] << 3) | (packet->data[5] >> 5);
  }

  std::unique_ptr<AVCodecParameters, ScopedPtrAVFreeParameters> test_parameters_;
};

TEST_F(FFmpegAACBitstreamConverterTest, Conversion_Success) {
  FFmpegAACBitstreamConverter converter(test_parameters_.get());
  std::vector<uint8_t> payload(1000);
  for (size_t i = 0; i < payload.size(); ++i)
    payload[i] = static_cast<uint8_t>(i);
  ScopedAVPacket packet = CreatePacket(payload);
  packet->pts = 1234;
  ASSERT_TRUE(converter.ConvertPacket(packet.get()));
  ASSERT_EQ(1000 + FFmpegAACBitstreamConverter::kAdtsHeaderSize, packet->size);
  EXPECT_EQ(0, memcmp(packet->data + FFmpegAACBitstreamConverter::kAdtsHeaderSize,
                      payload.data(), payload.size()));
  EXPECT_EQ(0xFF, packet->data[0]);
  // The lowest bit set means no CRC follows, which is what makes the header seven bytes long.
  EXPECT_EQ(0xF1, packet->data[1]);
  EXPECT_EQ(1234, packet->pts);
}

TEST_F(FFmpegAACBitstreamConverterTest, Conversion_FailureNullParams) {
  // Present but left at FFmpeg's defaults, so there is no codec id and no extradata.
  std::unique_ptr<AVCodecParameters, ScopedPtrAVFreeParameters> empty(avcodec_parameters_alloc());
  FFmpegAACBitstreamConverter converter(empty.get());
  EXPECT_FALSE(converter.ConvertPacket(nullptr));
  ScopedAVPacket packet = CreatePacket(std::vector<uint8_t>(1000));
  EXPECT_FALSE(converter.ConvertPacket(packet.get()));
  EXPECT_EQ(1000, packet->size);
}

TEST_F(FFmpegAACBitstreamConverterTest, Conversion_AudioProfileType) {
  const struct {
    int ffmpeg_profile;
    bool converts;
    int adts_profile;
  } kCases[] = {{FF_PROFILE_AAC_MAIN, true, kAacMainProfile},
                {FF_PROFILE_AAC_HE, true, kAacLowComplexityProfile},
                {FF_PROFILE_AAC_ELD, false, 0}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.ffmpeg_profile);
    test_parameters_->profile = c.ffmpeg_profile;
    FFmpegAACBitstreamConverter converter(test_parameters_.get());
    ScopedAVPacket packet = CreatePacket(std::vector<uint8_t>(1000));
    ASSERT_EQ(c.converts, converter.ConvertPacket(packet.get()));
    if (c.converts) {
      // The profile is the top two bits of this byte; HE is signalled as its Low Complexity core.
      EXPECT_EQ(c.adts_profile, packet->data[2] >> 6);
    }
  }
}

TEST_F(FFmpegAACBitstreamConverterTest, Conversion_MultipleLength) {
  FFmpegAACBitstreamConverter converter(test_parameters_.get());
  // The second size differs so that a length left over from the first packet would show: 1007,
  // then 1006.
  for (int size : {1000, 999}) {
    ScopedAVPacket packet = CreatePacket(std::vector<uint8_t>(size));
    ASSERT_TRUE(converter.ConvertPacket(packet.get()));
    EXPECT_EQ(packet->size, FrameLength(packet.get()));
  }
}

// The 13-bit length field holds at most 8191 bytes, header included.
TEST_F(FFmpegAACBitstreamConverterTest, RefusesPayloadLongerThanTheLengthField) {
  FFmpegAACBitstreamConverter converter(test_parameters_.get());
  const int kLargest = FFmpegAACBitstreamConverter::kMaxAdtsFrameSize -
                       FFmpegAACBitstreamConverter::kAdtsHeaderSize;
  ScopedAVPacket fits = CreatePacket(std::vector<uint8_t>(kLargest));
  ASSERT_TRUE(converter.ConvertPacket(fits.get()));
  EXPECT_EQ(8191, FrameLength(fits.get()));

  // One byte more makes 8185 + 7 = 8192, which needs a fourteenth bit.
  ScopedAVPacket too_long = CreatePacket(std::vector<uint8_t>(kLargest + 1));
  EXPECT_FALSE(converter.ConvertPacket(too_long.get()));
  EXPECT_EQ(kLargest + 1, too_long->size);
}

TEST_F(FFmpegAACBitstreamConverterTest, RefusesSevenChannels) {
  av_channel_layout_uninit(&test_parameters_->ch_layout);
  // ADTS channel configuration 7 means eight channels, so a count of seven has no code.
  av_channel_layout_default(&test_parameters_->ch_layout, 7);
  FFmpegAACBitstreamConverter converter(test_parameters_.get());
  ScopedAVPacket packet = CreatePacket(std::vector<uint8_t>(100));
  EXPECT_FALSE(converter.ConvertPacket(packet.get()));
}

}  // namespace media
