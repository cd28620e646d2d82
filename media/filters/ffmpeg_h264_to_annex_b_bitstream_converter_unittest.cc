/*
 * Runs the converter on a hand-made avcC record and a synthetic slice packet, and checks sizes,
 * start codes, kept timestamps and the failure paths. The fixture owns the codec parameters, which
 * outlive the converter each test creates on its stack.
 */
#include "media/filters/ffmpeg_h264_to_annex_b_bitstream_converter.h"

#include <stdint.h>
#include <string.h>

#include <vector>

#include "media/ffmpeg/ffmpeg_common.h"
#include "gtest/gtest.h"

namespace media {

namespace {

// An avcC record with 4-byte NAL lengths: profile 66, level 40, one 8-byte
// SPS, one 4-byte PPS.
const uint8_t kHeaderDataOkWithFieldLen4[] = {
    0x01, 0x42, 0x00, 0x28, 0xFF, 0xE1, 0x00, 0x08, 0x67, 0x42, 0x00, 0x28,
    0xE9, 0x05, 0x89, 0xC8, 0x01, 0x00, 0x04, 0x68, 0xCE, 0x06, 0xF2, 0x00};

// One IDR slice behind a 4-byte length; the converter does not look into
// the slice data.
std::vector<uint8_t> PacketDataOkWithFieldLen4() {
  // Equals the length prefix below: 0x0BF7 = 11 * 256 + 247 = 3063. It counts the 0x65 header byte
  // but not the prefix, so the packet is 3067 bytes long.
  const uint32_t kNalSize = 3063;
  std::vector<uint8_t> packet = {0x00, 0x00, 0x0B, 0xF7, 0x65};
  packet.resize(4 + kNalSize, 0x11);
  return packet;
}

struct ScopedPtrAVFreeParameters {
  // FFmpeg takes the address of the pointer in order to null it; here that is only the local copy.
  void operator()(AVCodecParameters* p) const { avcodec_parameters_free(&p); }
};

}  // namespace

class FFmpegH264ToAnnexBBitstreamConverterTest : public testing::Test {
 protected:
  FFmpegH264ToAnnexBBitstreamConverterTest() : test_parameters_(avcodec_parameters_alloc()) {
    // Comes from FFmpeg's allocator because avcodec_parameters_free() releases it too. The zeroed
    // padding is for readers that run past the end, and extradata_size leaves it out.
    test_parameters_->extradata = static_cast<uint8_t*>(
        av_mallocz(sizeof(kHeaderDataOkWithFieldLen4) + AV_INPUT_BUFFER_PADDING_SIZE));
    memcpy(test_parameters_->extradata, kHeaderDataOkWithFieldLen4,
           sizeof(kHeaderDataOkWithFieldLen4));
    test_parameters_->extradata_size = sizeof(kHeaderDataOkWithFieldLen4);
  }

  static ScopedAVPacket CreatePacket(const std::vector<uint8_t>& data) {
    ScopedAVPacket packet(av_packet_alloc());
    EXPECT_EQ(0, av_new_packet(packet.get(), static_cast<int>(data.size())));
    memcpy(packet->data, data.data(), data.size());
    return packet;
  }

  std::unique_ptr<AVCodecParameters, ScopedPtrAVFreeParameters> test_parameters_;
};

TEST_F(FFmpegH264ToAnnexBBitstreamConverterTest, Conversion_Success) {
  FFmpegH264ToAnnexBBitstreamConverter converter(test_parameters_.get());
  const std::vector<uint8_t> data = PacketDataOkWithFieldLen4();
  ScopedAVPacket packet = CreatePacket(data);
  // Set after CreatePacket(), since av_new_packet() resets the fields; checked below to show that
  // the packet's properties are copied.
  packet->dts = 77;
  ASSERT_TRUE(converter.ConvertPacket(packet.get()));
  // SPS and PPS with 4-byte start codes, then the slice with one.
  const uint8_t kStart[] = {0x00, 0x00, 0x00, 0x01, 0x67};
  // SPS, PPS and slice, each behind 4 bytes: 12 + 8 + 3067 = 3087.
  ASSERT_EQ(4 + 8 + 4 + 4 + 4 + 3063, packet->size);
  EXPECT_EQ(0, memcmp(kStart, packet->data, sizeof(kStart)));
  EXPECT_EQ(77, packet->dts);

  // The parameter sets come once.
  ScopedAVPacket second = CreatePacket(data);
  ASSERT_TRUE(converter.ConvertPacket(second.get()));
  // An upper bound, so a shorter start code passes too.
  EXPECT_LE(second->size, 4 + 3063);
  // Counted from the end, the slice header is found whatever the start code's length.
  EXPECT_EQ(0x65, second->data[second->size - 3063]);
}

TEST_F(FFmpegH264ToAnnexBBitstreamConverterTest, Conversion_SuccessBigPacket) {
  FFmpegH264ToAnnexBBitstreamConverter converter(test_parameters_.get());
  std::vector<uint8_t> data = PacketDataOkWithFieldLen4();
  // Adds 1000 zero bytes behind the slice, which read as 4-byte lengths are 250 empty units. Only
  // success is checked, not the output size.
  data.resize(data.size() + 1000, 0);
  ScopedAVPacket packet = CreatePacket(data);
  EXPECT_TRUE(converter.ConvertPacket(packet.get()));
}

TEST_F(FFmpegH264ToAnnexBBitstreamConverterTest, Conversion_FailureNullParams) {
  // The parameters exist but have no extradata, so the first real packet fails for want of
  // parameter sets.
  std::unique_ptr<AVCodecParameters, ScopedPtrAVFreeParameters> empty(avcodec_parameters_alloc());
  FFmpegH264ToAnnexBBitstreamConverter converter(empty.get());
  EXPECT_FALSE(converter.ConvertPacket(nullptr));
  ScopedAVPacket packet = CreatePacket(PacketDataOkWithFieldLen4());
  EXPECT_FALSE(converter.ConvertPacket(packet.get()));
  // Still 4 + 3063: a failed conversion leaves the caller's packet as it was.
  EXPECT_EQ(3067, packet->size);
}

}  // namespace media
