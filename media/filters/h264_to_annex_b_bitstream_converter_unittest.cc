/*
 * Checks the converter with hand-made avcC records and generated packets, comparing exact sizes
 * and bytes. The fixture's helpers configure a converter and convert a packet into a buffer of
 * just the computed size, so a disagreement between sizing and writing shows up as a failure.
 * Failure cases cover truncated input, short buffers and unusable parameter sets, and expect a
 * reported size of zero where an output size is passed. Some tests send several packets through
 * one converter, because its start-code state carries over. The last test exercises the record
 * parser by itself.
 */
#include "media/filters/h264_to_annex_b_bitstream_converter.h"

#include <stdint.h>

#include <vector>

#include "gtest/gtest.h"
#include "media/formats/mp4/avc_decoder_configuration_record.h"

namespace media {

namespace {

// avcC: version 1, profile 66, level 40, 4-byte lengths, one 8-byte SPS, one
// 4-byte PPS, and a trailing zero byte.
const uint8_t kHeaderDataOkWithFieldLen4[] = {0x01, 0x42, 0x00, 0x28, 0xFF, 0xE1, 0x00, 0x08,
                                              0x67, 0x42, 0x00, 0x28, 0xE9, 0x05, 0x89, 0xC8,
                                              0x01, 0x00, 0x04, 0x68, 0xCE, 0x06, 0xF2, 0x00};

// avcC: profile 100, level 21, one 23-byte SPS and one 6-byte PPS.
const uint8_t kCorruptedPacketConfiguration[] = {
    0x01, 0x64, 0x00, 0x15, 0xFF, 0xE1, 0x00, 0x17, 0x67, 0x64, 0x00, 0x15, 0xAC, 0xC8,
    0xC1, 0x41, 0xFB, 0x0E, 0x10, 0x00, 0x00, 0x3E, 0x90, 0x00, 0x0E, 0xA6, 0x00, 0xF1,
    0x62, 0xD3, 0x80, 0x01, 0x00, 0x06, 0x68, 0xEA, 0xC0, 0xBC, 0xB2, 0x2C};

// A 21-byte slice, then three bytes of a length prefix that ends the packet.
const uint8_t kCorruptedPacketData[] = {0x00, 0x00, 0x00, 0x15, 0x01, 0x9F, 0x6E, 0xBC, 0x85, 0x3F,
                                        0x0F, 0x87, 0x47, 0xA8, 0xD7, 0x5B, 0xFC, 0xB8, 0xFD, 0x3F,
                                        0x57, 0x0E, 0xAC, 0xF5, 0x4C, 0x01, 0x2E, 0x57};

// A unit of |size| bytes starting with |header|, behind a 4-byte length.
std::vector<uint8_t> Unit(uint8_t header, uint32_t size) {
  // The length is big-endian and counts the header byte but not itself. Unit(0x65, 3) yields 00 00
  // 00 03 65 08 0F, and |size| must be at least 1 because the header is written regardless.
  std::vector<uint8_t> unit = {static_cast<uint8_t>(size >> 24), static_cast<uint8_t>(size >> 16),
                               static_cast<uint8_t>(size >> 8), static_cast<uint8_t>(size),
                               header};
  // Predictable filler, so that expected outputs can be spelled out: the bytes after the header
  // run 8, 15, 22 and so on.
  for (uint32_t i = 1; i < size; ++i)
    unit.push_back(static_cast<uint8_t>(i * 7 + 1));
  return unit;
}

// Joins units into one packet; a part may also be raw bytes, such as a zero length with data after
// it.
std::vector<uint8_t> Concat(const std::vector<std::vector<uint8_t>>& parts) {
  std::vector<uint8_t> out;
  for (const auto& part : parts)
    out.insert(out.end(), part.begin(), part.end());
  return out;
}

}  // namespace

// Each test gets a fresh fixture, so the record parsed by one test is not seen by another.
class H264ToAnnexBBitstreamConverterTest : public testing::Test {
 protected:
  // Parses the record and also writes its parameter sets into a scratch buffer. A failed ASSERT
  // here ends only this helper, not the test that called it.
  void Configure(H264ToAnnexBBitstreamConverter* converter, const uint8_t* record,
                 int record_size) {
    ASSERT_TRUE(converter->ParseConfiguration(record, record_size, &avc_config_));
    uint32_t config_size = converter->GetConfigSize(avc_config_);
    ASSERT_GT(config_size, 0u);
    // Exactly the size GetConfigSize() reports, which proves that figure is sufficient.
    std::vector<uint8_t> output(config_size);
    ASSERT_TRUE(
        converter->ConvertAVCDecoderConfigToByteStream(avc_config_, output.data(), &config_size));
  }

  // Converts |packet| into a buffer of exactly the needed size.
  std::vector<uint8_t> Convert(H264ToAnnexBBitstreamConverter* converter,
                               const std::vector<uint8_t>& packet,
                               const mp4::AVCDecoderConfigurationRecord* config) {
    uint32_t size = converter->CalculateNeededOutputBufferSize(packet.data(), packet.size(), config);
    std::vector<uint8_t> output(size);
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value. |size| goes in as the space and comes back as the bytes written.
    EXPECT_TRUE(converter->ConvertNalUnitStreamToByteStream(packet.data(), packet.size(), config,
                                                            output.data(), &size));
    // Trims the buffer when fewer bytes were written than computed.
    output.resize(size);
    return output;
  }

  mp4::AVCDecoderConfigurationRecord avc_config_;
};

TEST_F(H264ToAnnexBBitstreamConverterTest, Success) {
  H264ToAnnexBBitstreamConverter converter;
  Configure(&converter, kHeaderDataOkWithFieldLen4, sizeof(kHeaderDataOkWithFieldLen4));
  // (4 + 8) for the SPS plus (4 + 4) for the PPS. The zero byte at the end of the record belongs
  // to neither.
  EXPECT_EQ(20u, converter.GetConfigSize(avc_config_));

  const std::vector<uint8_t> packet = Unit(0x65, 3063);
  // 20 bytes of parameter sets, a four-byte start code and the 3063-byte unit.
  EXPECT_EQ(3087u, converter.CalculateNeededOutputBufferSize(packet.data(), packet.size(),
                                                              &avc_config_));
  const std::vector<uint8_t> output = Convert(&converter, packet, &avc_config_);
  // The slice has a four-byte start code too: neither Configure() nor the inserted sets use up the
  // converter's first-unit flag.
  const std::vector<uint8_t> head = {0, 0, 0, 1, 0x67, 0x42, 0x00, 0x28, 0xE9, 0x05, 0x89, 0xC8,
                                     0, 0, 0, 1, 0x68, 0xCE, 0x06, 0xF2, 0, 0, 0, 1, 0x65};
  ASSERT_EQ(3087u, output.size());
  EXPECT_EQ(head, std::vector<uint8_t>(output.begin(), output.begin() + head.size()));
  // The head covers the start of the slice; the last byte shows that the copy reached its end.
  EXPECT_EQ(packet.back(), output.back());
}

TEST_F(H264ToAnnexBBitstreamConverterTest, FailureHeaderBufferOverflow) {
  H264ToAnnexBBitstreamConverter converter;
  uint8_t corrupted_header[sizeof(kHeaderDataOkWithFieldLen4)];
  // Byte 5 carries the SPS count in its low five bits, 0xE1 meaning one. With a higher count, the
  // bytes 01 00 behind the first SPS are read as the length of the next, 256, far more than the
  // record holds.
  memcpy(corrupted_header, kHeaderDataOkWithFieldLen4, sizeof(corrupted_header));
  // Eleven parameter sets, so the second one runs past the end.
  corrupted_header[5] = 0xEB;
  EXPECT_FALSE(converter.ParseConfiguration(corrupted_header, sizeof(corrupted_header),
                                            &avc_config_));
}

TEST_F(H264ToAnnexBBitstreamConverterTest, FailureNalUnitBreakage) {
  H264ToAnnexBBitstreamConverter converter;
  Configure(&converter, kHeaderDataOkWithFieldLen4, sizeof(kHeaderDataOkWithFieldLen4));

  std::vector<uint8_t> corrupted_nal_unit = Unit(0x65, 3063);
  // Leaves 2963 bytes behind a prefix that still announces 3063.
  corrupted_nal_unit.resize(2967);
  EXPECT_EQ(0u, converter.CalculateNeededOutputBufferSize(
                    corrupted_nal_unit.data(), corrupted_nal_unit.size(), &avc_config_));
  std::vector<uint8_t> output(3067);
  uint32_t output_size_left_for_nal_unit = output.size();
  // The announced length is checked against the input before anything is written, so this fails
  // whatever the output space.
  EXPECT_FALSE(converter.ConvertNalUnitStreamToByteStream(
      corrupted_nal_unit.data(), corrupted_nal_unit.size(), &avc_config_, output.data(),
      &output_size_left_for_nal_unit));
  EXPECT_EQ(0u, output_size_left_for_nal_unit);
}

TEST_F(H264ToAnnexBBitstreamConverterTest, FailureTooSmallOutputBuffer) {
  H264ToAnnexBBitstreamConverter converter;
  ASSERT_TRUE(converter.ParseConfiguration(kHeaderDataOkWithFieldLen4,
                                           sizeof(kHeaderDataOkWithFieldLen4), &avc_config_));
  const uint32_t config_size = converter.GetConfigSize(avc_config_);
  std::vector<uint8_t> output(config_size);
  // With 10 bytes the SPS, which needs 12, already fails. With 19 the SPS fits and leaves 7, one
  // short of the 8 the PPS needs.
  for (uint32_t space : {config_size - 10, config_size - 1}) {
    // A fresh copy for each attempt, since the call overwrites it with 0.
    uint32_t size = space;
    EXPECT_FALSE(converter.ConvertAVCDecoderConfigToByteStream(avc_config_, output.data(), &size));
    EXPECT_EQ(0u, size);
  }
  uint32_t size = config_size;
  EXPECT_TRUE(converter.ConvertAVCDecoderConfigToByteStream(avc_config_, output.data(), &size));

  const std::vector<uint8_t> packet = Unit(0x65, 3063);
  const uint32_t output_size =
      converter.CalculateNeededOutputBufferSize(packet.data(), packet.size(), &avc_config_);
  EXPECT_GT(output_size, 0u);
  // One byte short: the parameter sets take 20 of the 3086 bytes, leaving 3066 for a slice that
  // needs 4 + 3063. The failure therefore comes after the sets were inserted.
  std::vector<uint8_t> packet_output(output_size - 1);
  uint32_t output_size_left_for_nal_unit = packet_output.size();
  EXPECT_FALSE(converter.ConvertNalUnitStreamToByteStream(packet.data(), packet.size(),
                                                          &avc_config_, packet_output.data(),
                                                          &output_size_left_for_nal_unit));
  EXPECT_EQ(0u, output_size_left_for_nal_unit);
}

TEST_F(H264ToAnnexBBitstreamConverterTest, CorruptedPacket) {
  H264ToAnnexBBitstreamConverter converter;
  Configure(&converter, kCorruptedPacketConfiguration, sizeof(kCorruptedPacketConfiguration));
  // (4 + 23) for the SPS plus (4 + 6) for the PPS.
  EXPECT_EQ(37u, converter.GetConfigSize(avc_config_));
  // The first unit takes 4 + 21 of the 28 bytes. The 3 left cannot hold a four-byte prefix, so the
  // result is 0 despite the complete unit.
  EXPECT_EQ(0u, converter.CalculateNeededOutputBufferSize(
                    kCorruptedPacketData, sizeof(kCorruptedPacketData), &avc_config_));
}

TEST_F(H264ToAnnexBBitstreamConverterTest, StartCodesAndDelimiters) {
  H264ToAnnexBBitstreamConverter converter;
  ASSERT_TRUE(converter.ParseConfiguration(kHeaderDataOkWithFieldLen4,
                                           sizeof(kHeaderDataOkWithFieldLen4), &avc_config_));

  // The parameter sets go behind a leading delimiter.
  const std::vector<uint8_t> first = Convert(
      &converter, Concat({Unit(0x09, 2), Unit(0x65, 3), Unit(0x41, 2)}), &avc_config_);
  // The delimiter spends the first-unit flag, so the IDR slice gets only three bytes. The total is
  // 6 + 12 + 8 + 6 + 5 = 37.
  const std::vector<uint8_t> expected_first = {
      0, 0, 0, 1, 0x09, 8,                                        // delimiter
      0, 0, 0, 1, 0x67, 0x42, 0x00, 0x28, 0xE9, 0x05, 0x89, 0xC8, // SPS
      0, 0, 0, 1, 0x68, 0xCE, 0x06, 0xF2,                         // PPS
      0, 0, 1, 0x65, 8, 15,                                       // IDR slice
      0, 0, 1, 0x41, 8};                                          // slice
  EXPECT_EQ(expected_first, first);

  // Later packets start with three bytes, unless at a boundary type; a zero
  // length ends the packet.
  EXPECT_EQ(std::vector<uint8_t>({0, 0, 1, 0x41, 8}),
            Convert(&converter, Concat({Unit(0x41, 2), {0, 0, 0, 0, 0x55}}), nullptr));
  // Type 6 is a boundary type, so the extra zero byte appears although the flag was spent by the
  // first packet.
  EXPECT_EQ(std::vector<uint8_t>({0, 0, 0, 1, 0x06, 8}),
            Convert(&converter, Unit(0x06, 2), nullptr));
}

TEST_F(H264ToAnnexBBitstreamConverterTest, FailedConversionRestoresState) {
  H264ToAnnexBBitstreamConverter converter;
  ASSERT_TRUE(converter.ParseConfiguration(kHeaderDataOkWithFieldLen4,
                                           sizeof(kHeaderDataOkWithFieldLen4), &avc_config_));

  // The first unit fits, the second does not; the failed packet must not
  // use up the first unit's four-byte start code.
  const std::vector<uint8_t> packet = Concat({Unit(0x41, 2), Unit(0x41, 2)});
  // The first unit takes 4 + 2 bytes and leaves 2, while the second needs 3 + 2. The flag has thus
  // been cleared by the time the conversion fails.
  std::vector<uint8_t> output(8);
  uint32_t size = output.size();
  EXPECT_FALSE(converter.ConvertNalUnitStreamToByteStream(packet.data(), packet.size(), nullptr,
                                                          output.data(), &size));
  EXPECT_EQ(0u, size);
  // The same converter must write four bytes here; without the rollback the output would begin 0,
  // 0, 1.
  EXPECT_EQ(std::vector<uint8_t>({0, 0, 0, 1, 0x41, 8}),
            Convert(&converter, Unit(0x41, 2), nullptr));
}

TEST_F(H264ToAnnexBBitstreamConverterTest, ParameterSetTrailingZeros) {
  H264ToAnnexBBitstreamConverter converter;
  mp4::AVCDecoderConfigurationRecord config;
  // Filled in by hand to bypass the parser. The converter adopts this width when the sets are
  // written.
  config.length_size = 4;
  config.sps_list = {{0x67, 0x42, 0x00, 0x00}};
  std::vector<uint8_t> output(16);
  uint32_t size = output.size();
  ASSERT_TRUE(converter.ConvertAVCDecoderConfigToByteStream(config, output.data(), &size));
  output.resize(size);
  // Only the zeros at the end are dropped, leaving 4 + 2 bytes where GetConfigSize() would count
  // 8.
  EXPECT_EQ(std::vector<uint8_t>({0, 0, 0, 1, 0x67, 0x42}), output);

  // A set of nothing but zeros trims to empty and is refused. The SPS ahead of it has been written
  // by then, yet the reported size must still be 0.
  config.pps_list = {{0x00, 0x00}};
  size = 16;
  EXPECT_FALSE(converter.ConvertAVCDecoderConfigToByteStream(config, output.data(), &size));
  EXPECT_EQ(0u, size);
}

TEST(AVCDecoderConfigurationRecordTest, Parse) {
  mp4::AVCDecoderConfigurationRecord record;
  ASSERT_TRUE(record.Parse(kHeaderDataOkWithFieldLen4, sizeof(kHeaderDataOkWithFieldLen4)));
  // 66 is 0x42 at offset 1, and 40 is 0x28 at offset 3.
  EXPECT_EQ(66, record.profile_indication);
  EXPECT_EQ(40, record.avc_level);
  // The low two bits of byte 4 hold the width minus one: 0xFF gives 3 + 1 = 4.
  EXPECT_EQ(4, record.length_size);
  ASSERT_EQ(1u, record.sps_list.size());
  EXPECT_EQ(8u, record.sps_list[0].size());
  ASSERT_EQ(1u, record.pps_list.size());
  // The stated PPS length of 4 ends the set before the record's trailing zero byte, so that byte
  // must not appear here.
  EXPECT_EQ(std::vector<uint8_t>({0x68, 0xCE, 0x06, 0xF2}), record.pps_list[0]);

  const struct {
    // Offset of the single byte replaced in a copy of the valid record.
    int index;
    uint8_t value;
    bool ok;
  } kCases[] = {
      {0, 0x02, false},  // version 2
      {4, 0xFE, false},  // 3-byte lengths
      {4, 0xFC, true},   // 1-byte lengths
      {7, 0x04, false},  // a 4-byte SPS
      {17, 0x00, true},  // no PPS
  };
  for (const auto& c : kCases) {
    uint8_t data[sizeof(kHeaderDataOkWithFieldLen4)];
    // Starts from the valid record every time, so changes do not add up from case to case.
    memcpy(data, kHeaderDataOkWithFieldLen4, sizeof(data));
    data[c.index] = c.value;
    // The SPS starts at offset 8, so a length of 4 moves the PPS count from offset 16 to 12. Left
    // in place, 0xE9 would be read as that count, and the parse could fail for a reason other than
    // the short SPS.
    if (c.index == 7) {
      // Keep the rest consistent with the shorter SPS.
      memmove(data + 12, data + 16, sizeof(data) - 16);
    }
    // Streams the offset so that a failure names its case; the temporary record keeps cases
    // independent.
    EXPECT_EQ(c.ok, mp4::AVCDecoderConfigurationRecord().Parse(data, sizeof(data))) << c.index;
  }
}

}  // namespace media
