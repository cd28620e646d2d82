#include "media/formats/webm/vorbis_duration_parser.h"

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "base/strings/string_number_conversions.h"
#include "base/strings/string_split.h"
#include "gtest/gtest.h"
#include "media/base/decoder_buffer.h"
#include "media/base/test_data_util.h"
#include "media/base/test_media_manifest.h"

namespace media {

namespace {

const char kWebMFile[] = "vp9-vorbis-midgop-clusters.webm";
// The file's codec data and then its audio packets, as ffprobe reads them,
// each after its 32-bit little-endian size.
const char kPacketsFile[] = "vp9-vorbis-midgop-clusters.vorbis";

std::vector<std::vector<uint8_t>> ReadRecords() {
  const scoped_refptr<DecoderBuffer> file = ReadTestDataFile(kPacketsFile);
  std::vector<std::vector<uint8_t>> records;
  const uint8_t* data = file->data();
  size_t left = file->data_size();
  while (left >= 4) {
    const size_t size = data[0] | data[1] << 8 | data[2] << 16 | data[3] << 24;
    if (size > left - 4)
      break;
    records.emplace_back(data + 4, data + 4 + size);
    data += 4 + size;
    left -= 4 + size;
  }
  EXPECT_EQ(0u, left);
  EXPECT_EQ(static_cast<size_t>(GetTestFileInt(kPacketsFile, "records")), records.size());
  return records;
}

class VorbisDurationParserTest : public testing::Test {
 protected:
  VorbisDurationParserTest() : records_(ReadRecords()) {}

  const std::vector<uint8_t>& codec_private() const { return records_[0]; }

  const std::vector<std::vector<uint8_t>> records_;
};

// Each packet after the first lasts until the next one starts: ffprobe's
// duration of it.
TEST_F(VorbisDurationParserTest, PacketDurationsMatchFFprobe) {
  ASSERT_GE(records_.size(), 3u);
  VorbisDurationParser parser;
  ASSERT_TRUE(parser.InitFromCodecPrivate(codec_private().data(), codec_private().size()));
  EXPECT_EQ(GetTestFileInt(kWebMFile, "sample_rate"), parser.sample_rate());

  const std::vector<std::string> durations_ms =
      base::SplitString(GetTestFileString(kWebMFile, "audio_packet_durations_ms"), ",",
                        base::kTrimWhitespace, base::kSplitNonEmpty);
  ASSERT_EQ(records_.size() - 1, durations_ms.size());

  EXPECT_EQ(-1, parser.ReadPacket(records_[1].data(), records_[1].size()));
  for (size_t i = 2; i < records_.size(); ++i) {
    int duration_ms = 0;
    ASSERT_TRUE(base::StringToInt(durations_ms[i - 1], &duration_ms));
    const int samples = parser.ReadPacket(records_[i].data(), records_[i].size());
    EXPECT_EQ(duration_ms * parser.sample_rate(), samples * 1000) << "packet " << i - 1;
  }

  // A packet that is no audio packet ends the run; the one after it starts
  // a new one.
  const uint8_t kHeaderPacket[] = {0x01};
  EXPECT_EQ(-1, parser.ReadPacket(kHeaderPacket, sizeof(kHeaderPacket)));
  EXPECT_EQ(-1, parser.ReadPacket(records_[2].data(), records_[2].size()));
  parser.Reset();
  EXPECT_EQ(-1, parser.ReadPacket(records_[2].data(), records_[2].size()));
}

// Codec data that cannot be read leaves the parser without durations.
TEST_F(VorbisDurationParserTest, RefusesMalformedHeaders) {
  const std::vector<uint8_t>& good = codec_private();
  // The identification header follows the packet count and two sizes.
  const size_t kIdentification = 3;
  ASSERT_EQ(30u, good[1]);
  ASSERT_LT(good[2], 255u);
  const size_t setup_start = kIdentification + good[1] + good[2];
  ASSERT_LT(setup_start, good.size());

  struct Case {
    const char* name;
    size_t offset;  // Replaced byte, or the new size when |truncate|.
    uint8_t value;
    bool truncate;
  };
  const Case kCases[] = {
      {"empty", 0, 0, true},
      {"two packets", 0, 1, false},
      {"sizes past the end", 3, 0, true},
      {"no identification type", kIdentification, 3, false},
      {"no vorbis signature", kIdentification + 1, 'x', false},
      {"version 1", kIdentification + 7, 1, false},
      {"no channels", kIdentification + 11, 0, false},
      {"block size 32", kIdentification + 28, 0xb5, false},
      {"long block shorter", kIdentification + 28, 0x8b, false},
      {"block size 16384", kIdentification + 28, 0xe8, false},
      {"no framing bit", kIdentification + 29, 0, false},
      {"identification cut", kIdentification + 29, 0, true},
      {"no setup type", setup_start, 1, false},
      {"setup cut to its signature", setup_start + 7, 0, true},
      {"setup cut inside", setup_start + 40, 0, true},
  };
  for (const Case& c : kCases) {
    std::vector<uint8_t> data = good;
    if (c.truncate)
      data.resize(c.offset);
    else
      data[c.offset] = c.value;
    VorbisDurationParser parser;
    EXPECT_FALSE(parser.InitFromCodecPrivate(data.data(), data.size())) << c.name;
    EXPECT_FALSE(parser.initialized()) << c.name;
    EXPECT_EQ(0, parser.BlockSize(records_[2].data(), records_[2].size())) << c.name;
  }

  // A setup header of zeros after its signature has no modes.
  std::vector<uint8_t> zeros(good.begin(), good.begin() + setup_start + 7);
  zeros.resize(good.size(), 0);
  VorbisDurationParser parser;
  EXPECT_FALSE(parser.InitFromCodecPrivate(zeros.data(), zeros.size()));
}

}  // namespace

}  // namespace media
