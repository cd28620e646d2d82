#include "media/formats/mpeg/mpeg1_audio_stream_parser.h"

#include <memory>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "media/base/decoder_buffer.h"
#include "media/base/test_data_util.h"
#include "media/base/test_media_manifest.h"
#include "media/formats/common/stream_parser_test_base.h"

namespace media {

class MPEG1AudioStreamParserTest : public StreamParserTestBase, public testing::Test {
 public:
  MPEG1AudioStreamParserTest()
      : StreamParserTestBase(std::unique_ptr<StreamParser>(new MPEG1AudioStreamParser())) {}
};

// 17-byte appends complete at most one frame each; a batch ends the
// segment only when fewer than 4 bytes are left after its frame. The texts
// follow from the frame sizes of the files; see generate.sh.
TEST_F(MPEG1AudioStreamParserTest, UnalignedAppend) {
  const std::string expected =
      "NewSegment{ 0K }{ 0K }EndOfSegment"
      "NewSegment{ 0K }{ 0K }{ 0K }EndOfSegment"
      "NewSegment{ 0K }{ 0K }{ 0K }{ 0K }EndOfSegment"
      "NewSegment{ 0K }{ 0K }{ 0K }EndOfSegment"
      "NewSegment{ 0K }EndOfSegment";
  EXPECT_EQ(expected, ParseFile("sfx.mp3", 17));
  EXPECT_GT(last_audio_config().codec_delay(), 0);
}

// 17-byte appends complete at most one frame each; a batch ends the
// segment only when fewer than 4 bytes are left after its frame. The texts
// follow from the frame sizes of the files; see generate.sh.
TEST_F(MPEG1AudioStreamParserTest, UnalignedAppendMP2) {
  const std::string expected =
      "NewSegment{ 0K }{ 0K }{ 0K }EndOfSegment"
      "NewSegment{ 0K }{ 0K }{ 0K }{ 0K }EndOfSegment"
      "NewSegment{ 0K }{ 0K }{ 0K }EndOfSegment"
      "NewSegment{ 0K }{ 0K }EndOfSegment";
  EXPECT_EQ(expected, ParseFile("sfx.mp2", 17));
  EXPECT_GT(last_audio_config().codec_delay(), 0);
}

// 512-byte appends complete several frames each; a batch that stops inside
// a frame does not end the segment.
TEST_F(MPEG1AudioStreamParserTest, UnalignedAppend512) {
  const std::string expected =
      "NewSegment{ 0K }{ 0K 26K }{ 0K 26K 52K }{ 0K 26K }{ 0K 26K 52K }{ 0K 26K }EndOfSegment";
  EXPECT_EQ(expected, ParseFile("sfx.mp3", 512));
  EXPECT_GT(last_audio_config().codec_delay(), 0);
}

TEST_F(MPEG1AudioStreamParserTest, MetadataParsing) {
  scoped_refptr<DecoderBuffer> buffer = ReadTestDataFile("sfx.mp3");
  const uint8_t* buffer_ptr = buffer->data();

  const int kId3TagSize = GetTestFileInt("sfx.mp3", "id3_tag_bytes");
  const int kXingTagPosition = GetTestFileInt("sfx.mp3", "info_tag_offset");
  const int kXingRemainingSize = GetTestFileInt("sfx.mp3", "info_frame_bytes") - kXingTagPosition;
  const int kFirstRealFrameSize = GetTestFileInt("sfx.mp3", "first_frame_bytes");

  // The ID3 tag alone emits nothing.
  EXPECT_EQ("", ParseData(buffer_ptr, kId3TagSize));
  EXPECT_FALSE(last_audio_config().IsValidConfig());
  buffer_ptr += kId3TagSize;

  // The Info frame up to its tag cannot be judged yet.
  EXPECT_EQ("", ParseData(buffer_ptr, kXingTagPosition));
  EXPECT_FALSE(last_audio_config().IsValidConfig());
  buffer_ptr += kXingTagPosition;

  // The whole Info frame configures the stream but emits nothing.
  EXPECT_EQ("", ParseData(buffer_ptr, kXingRemainingSize));
  EXPECT_TRUE(last_audio_config().IsValidConfig());
  buffer_ptr += kXingRemainingSize;

  EXPECT_EQ("NewSegment{ 0K }EndOfSegment", ParseData(buffer_ptr, kFirstRealFrameSize));
  EXPECT_TRUE(last_audio_config().IsValidConfig());
}

TEST(MPEG1AudioHeaderTest, ParseHeader) {
  // sync, version, layer, no CRC; bitrate and sample rate index, padding;
  // channel mode.
  auto header = [](int version, int layer, int bitrate_index, int rate_index, int padding,
                   int channel_mode) {
    return std::vector<uint8_t>{
        0xff, static_cast<uint8_t>(0xe0 | version << 3 | layer << 1 | 1),
        static_cast<uint8_t>(bitrate_index << 4 | rate_index << 2 | padding << 1),
        static_cast<uint8_t>(channel_mode << 6)};
  };
  const struct {
    std::vector<uint8_t> data;
    bool ok;
    int frame_size;
    int sample_count;
    ChannelLayout layout;
  } kCases[] = {
      {header(3, 1, 9, 0, 0, 0), true, 417, 1152, CHANNEL_LAYOUT_STEREO},
      {header(3, 1, 4, 0, 0, 3), true, 182, 1152, CHANNEL_LAYOUT_MONO},
      {header(3, 3, 1, 1, 0, 0), true, 32, 384, CHANNEL_LAYOUT_STEREO},
      {header(3, 3, 1, 1, 1, 2), true, 36, 384, CHANNEL_LAYOUT_STEREO},
      {header(2, 1, 9, 1, 0, 0), true, 240, 576, CHANNEL_LAYOUT_STEREO},
      {header(3, 2, 1, 0, 0, 3), true, 104, 1152, CHANNEL_LAYOUT_MONO},
      {header(3, 2, 1, 0, 0, 0), false, 0, 0, CHANNEL_LAYOUT_NONE},   // layer II: 32 kbit/s needs mono
      {header(3, 2, 11, 0, 0, 3), false, 0, 0, CHANNEL_LAYOUT_NONE},  // layer II: 224 kbit/s needs two channels
      {header(1, 1, 9, 0, 0, 0), false, 0, 0, CHANNEL_LAYOUT_NONE},   // reserved version
      {header(3, 0, 9, 0, 0, 0), false, 0, 0, CHANNEL_LAYOUT_NONE},   // reserved layer
      {header(3, 1, 0, 0, 0, 0), false, 0, 0, CHANNEL_LAYOUT_NONE},   // free format
      {header(3, 1, 15, 0, 0, 0), false, 0, 0, CHANNEL_LAYOUT_NONE},
      {header(3, 1, 9, 3, 0, 0), false, 0, 0, CHANNEL_LAYOUT_NONE},
  };
  for (size_t i = 0; i < arraysize(kCases); ++i) {
    MPEG1AudioStreamParser::Header parsed;
    ASSERT_EQ(kCases[i].ok,
              MPEG1AudioStreamParser::ParseHeader(nullptr, kCases[i].data.data(), &parsed))
        << "case " << i;
    if (!kCases[i].ok)
      continue;
    EXPECT_EQ(kCases[i].frame_size, parsed.frame_size) << "case " << i;
    EXPECT_EQ(kCases[i].sample_count, parsed.sample_count) << "case " << i;
    EXPECT_EQ(kCases[i].layout, parsed.channel_layout) << "case " << i;
  }
}

}  // namespace media
