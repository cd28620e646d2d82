#include "media/formats/mpeg/adts_stream_parser.h"

#include <memory>
#include <vector>

#include "gtest/gtest.h"
#include "media/formats/common/stream_parser_test_base.h"

namespace media {

class ADTSStreamParserTest : public StreamParserTestBase, public testing::Test {
 public:
  ADTSStreamParserTest()
      : StreamParserTestBase(std::unique_ptr<StreamParser>(new ADTSStreamParser())) {}
};

// 17-byte appends complete at most one frame each; a batch ends the
// segment only when fewer than 4 bytes are left after its frame. The texts
// follow from the frame sizes of sfx.adts; see generate.sh.
TEST_F(ADTSStreamParserTest, UnalignedAppend) {
  const std::string expected =
      "NewSegment{ 0K }EndOfSegment"
      "NewSegment{ 0K }{ 0K }{ 0K }{ 0K }{ 0K }{ 0K }EndOfSegment"
      "NewSegment{ 0K }{ 0K }{ 0K }{ 0K }EndOfSegment"
      "NewSegment{ 0K }{ 0K 23K }EndOfSegment";
  EXPECT_EQ(expected, ParseFile("sfx.adts", 17));
}

// 512-byte appends complete several frames each, 1024 samples at 44100 Hz
// apart; a batch that stops inside a frame does not end the segment.
TEST_F(ADTSStreamParserTest, UnalignedAppend512) {
  const std::string expected =
      "NewSegment{ 0K }{ 0K 23K 46K 69K }{ 0K 23K }{ 0K 23K 46K }{ 0K 23K }{ 0K 23K }"
      "EndOfSegment";
  EXPECT_EQ(expected, ParseFile("sfx.adts", 512));
}

TEST(ADTSFrameHeaderTest, ParseFrameHeader) {
  // profile 1, 44100 Hz, stereo; |length| bytes, |blocks| + 1 raw blocks.
  auto header = [](bool crc, int index, int layer, int length, int blocks) {
    return std::vector<uint8_t>{
        0xff, static_cast<uint8_t>(0xf0 | layer << 1 | (crc ? 0 : 1)),
        static_cast<uint8_t>(1 << 6 | index << 2), static_cast<uint8_t>(2 << 6 | (length >> 11)),
        static_cast<uint8_t>(length >> 3), static_cast<uint8_t>((length & 7) << 5 | 0x1f),
        static_cast<uint8_t>(0xfc | blocks), 0, 0};
  };
  const struct {
    std::vector<uint8_t> data;
    int size;
    int result;
  } kCases[] = {
      {header(false, 4, 0, 100, 0), 6, 0},
      {header(false, 4, 0, 100, 0), 7, 7},
      {header(true, 4, 0, 100, 0), 8, 0},
      {header(true, 4, 0, 100, 0), 9, 9},
      {header(false, 4, 0, 6, 0), 7, -1},
      {header(false, 13, 0, 100, 0), 7, -1},
      {header(false, 15, 0, 100, 0), 7, -1},
      {header(false, 4, 1, 100, 0), 7, -1},
  };
  ADTSStreamParser parser;
  for (size_t i = 0; i < arraysize(kCases); ++i) {
    int frame_size = 0;
    EXPECT_EQ(kCases[i].result,
              parser.ParseFrameHeader(kCases[i].data.data(), kCases[i].size, &frame_size,
                                      nullptr, nullptr, nullptr, nullptr, nullptr))
        << "case " << i;
  }

  const std::vector<uint8_t> data = header(false, 12, 0, 100, 3);
  int frame_size;
  int sample_rate;
  ChannelLayout layout;
  int sample_count;
  bool metadata;
  std::vector<uint8_t> extra_data;
  ASSERT_EQ(7, parser.ParseFrameHeader(data.data(), 7, &frame_size, &sample_rate, &layout,
                                       &sample_count, &metadata, &extra_data));
  EXPECT_EQ(100, frame_size);
  EXPECT_EQ(7350, sample_rate);
  EXPECT_EQ(CHANNEL_LAYOUT_STEREO, layout);
  EXPECT_EQ(4096, sample_count);
  EXPECT_FALSE(metadata);
  // Object type 2, index 12, two channels.
  EXPECT_EQ(std::vector<uint8_t>({0x16, 0x10}), extra_data);
}

}  // namespace media
