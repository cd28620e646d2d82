/*
 * Feeds hand-built AAC configuration bytes to the parser and checks the sample rate, channel
 * layout and ADTS header that come out, or the message logged on refusal. The leading bits of a
 * configuration are a 5-bit object type, a 4-bit frequency index and a 4-bit channel
 * configuration, so 0x12 0x10 reads as 2, 4 (44100 Hz) and 2. The fixture pairs one parser with a
 * strict mock log: a message not announced beforehand with EXPECT_CALL fails the test.
 */
#include "media/formats/mp4/aac.h"

#include <stdint.h>

#include <string>
#include <vector>

#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "media/base/mock_media_log.h"

using ::testing::InSequence;
using ::testing::StrictMock;

namespace media {
namespace mp4 {

MATCHER_P(UnsupportedAudioProfileLog, x, "") {
  return arg.find(std::string("Audio codec(") + x + ") is not supported") != std::string::npos;
}

MATCHER_P(UnsupportedChannelConfigLog, x, "") {
  return arg.find(std::string("Channel Configuration(") + x + ") is not supported") !=
         std::string::npos;
}

MATCHER_P(UnsupportedFrequencyIndexLog, x, "") {
  return arg.find(std::string("Sampling Frequency Index(0x") + x + ") is not supported.") !=
         std::string::npos;
}

// The leading word Extension sets this apart: a message about the base frequency index lacks it
// and does not match.
MATCHER_P(UnsupportedExtensionFrequencyIndexLog, x, "") {
  return arg.find(std::string("Extension Sampling Frequency Index(0x") + x +
                  ") is not supported.") != std::string::npos;
}

class AACTest : public testing::Test {
 public:
  AACTest() : media_log_(new StrictMock<MockMediaLog>()) {}

  // Reuses |aac_| across calls, so a test that parses twice also checks that a refused
  // configuration does not upset the next one.
  bool Parse(const std::vector<uint8_t>& data) { return aac_.Parse(data, media_log_); }

  scoped_refptr<StrictMock<MockMediaLog>> media_log_;
  AAC aac_;
};

TEST_F(AACTest, BasicProfileTest) {
  std::vector<uint8_t> data = {0x12, 0x10};
  EXPECT_TRUE(Parse(data));
  EXPECT_EQ(44100, aac_.GetOutputSamplesPerSecond(false));
  EXPECT_EQ(CHANNEL_LAYOUT_STEREO, aac_.GetChannelLayout(false));
}

TEST_F(AACTest, ExtensionTest) {
  // Index 6 and channel configuration 1 are followed by the marker 0x2b7 and type 5, whose index 3
  // gives 48000 Hz. A second marker, 0x548 with its flag set, signals parametric stereo, so the
  // mono configuration comes out as stereo.
  std::vector<uint8_t> data = {0x13, 0x08, 0x56, 0xe5, 0x9d, 0x48, 0x80};
  EXPECT_TRUE(Parse(data));
  EXPECT_EQ(48000, aac_.GetOutputSamplesPerSecond(false));
  EXPECT_EQ(48000, aac_.GetOutputSamplesPerSecond(true));
  EXPECT_EQ(CHANNEL_LAYOUT_STEREO, aac_.GetChannelLayout(false));
}

// Mono with SBR in the MIME type plays at twice the rate, as stereo.
TEST_F(AACTest, ImplicitSBR_ChannelConfig0) {
  // The channel field holds 1, and index 6 gives 24000 Hz, which doubles to 48000 when the
  // argument is true.
  std::vector<uint8_t> data = {0x13, 0x08};
  EXPECT_TRUE(Parse(data));
  EXPECT_EQ(24000, aac_.GetOutputSamplesPerSecond(false));
  EXPECT_EQ(CHANNEL_LAYOUT_MONO, aac_.GetChannelLayout(false));
  EXPECT_EQ(48000, aac_.GetOutputSamplesPerSecond(true));
  EXPECT_EQ(CHANNEL_LAYOUT_STEREO, aac_.GetChannelLayout(true));
}

TEST_F(AACTest, ImplicitSBR_ChannelConfig1) {
  std::vector<uint8_t> data = {0x13, 0x10};
  EXPECT_TRUE(Parse(data));
  EXPECT_EQ(24000, aac_.GetOutputSamplesPerSecond(false));
  EXPECT_EQ(CHANNEL_LAYOUT_STEREO, aac_.GetChannelLayout(false));
  EXPECT_EQ(48000, aac_.GetOutputSamplesPerSecond(true));
  EXPECT_EQ(CHANNEL_LAYOUT_STEREO, aac_.GetChannelLayout(true));
}

TEST_F(AACTest, SixChannelTest) {
  std::vector<uint8_t> data = {0x11, 0xb0};
  EXPECT_TRUE(Parse(data));
  EXPECT_EQ(48000, aac_.GetOutputSamplesPerSecond(false));
  EXPECT_EQ(CHANNEL_LAYOUT_5_1_BACK, aac_.GetChannelLayout(false));
}

TEST_F(AACTest, DataTooShortTest) {
  std::vector<uint8_t> data;
  EXPECT_FALSE(Parse(data));
  // Eight bits end inside the frequency index: five for the type, then three of the four index
  // bits.
  data.push_back(0x12);
  EXPECT_FALSE(Parse(data));
}

TEST_F(AACTest, IncorrectProfileTest) {
  InSequence s;
  std::vector<uint8_t> data = {0x00, 0x08};
  EXPECT_CALL(*media_log_, DoAddEventLogString(UnsupportedAudioProfileLog("mp4a.40.0")));
  EXPECT_FALSE(Parse(data));

  data[0] = 0x08;
  EXPECT_TRUE(Parse(data));

  // Explicit SBR with too few bits left for its extension index.
  data[0] = 0x28;
  EXPECT_FALSE(Parse(data));
}

TEST_F(AACTest, IncorrectFrequencyTest) {
  // Index 15 announces a 24-bit frequency, but 7 bits remain. The refusal must come without a log
  // message, as none is expected.
  std::vector<uint8_t> data = {0x0f, 0x88};
  EXPECT_FALSE(Parse(data));

  data = {0x0e, 0x08};
  EXPECT_TRUE(Parse(data));
}

TEST_F(AACTest, IncorrectChannelTest) {
  std::vector<uint8_t> data = {0x0e, 0x00};
  EXPECT_FALSE(Parse(data));

  data[1] = 0x08;
  EXPECT_TRUE(Parse(data));
}

TEST_F(AACTest, UnsupportedProfileTest) {
  InSequence s;
  // Object type 7; the second input has type 2 and channel configuration 3.
  std::vector<uint8_t> data = {0x3a, 0x08};
  EXPECT_CALL(*media_log_, DoAddEventLogString(UnsupportedAudioProfileLog("mp4a.40.7")));
  EXPECT_FALSE(Parse(data));

  data = {0x12, 0x18};
  EXPECT_TRUE(Parse(data));
}

TEST_F(AACTest, UnsupportedChannelLayoutTest) {
  InSequence s;
  std::vector<uint8_t> data = {0x12, 0x78};
  EXPECT_CALL(*media_log_, DoAddEventLogString(UnsupportedChannelConfigLog("15")));
  EXPECT_FALSE(Parse(data));

  data[1] = 0x18;
  EXPECT_TRUE(Parse(data));
}

TEST_F(AACTest, UnsupportedFrequencyIndexTest) {
  InSequence s;
  // The index is 14, logged in hex as e; 0x13 changes it to 6.
  std::vector<uint8_t> data = {0x17, 0x10};
  EXPECT_CALL(*media_log_, DoAddEventLogString(UnsupportedFrequencyIndexLog("e")));
  EXPECT_FALSE(Parse(data));

  data[0] = 0x13;
  EXPECT_TRUE(Parse(data));
}

TEST_F(AACTest, UnsupportedExFrequencyIndexTest) {
  InSequence s;
  // Type 5 puts an extension index after the channels: the fields read 5, 2, 2, 14, and 0x11 as
  // second byte turns the 14 into 2.
  std::vector<uint8_t> data = {0x29, 0x17, 0x08, 0x00};
  EXPECT_CALL(*media_log_, DoAddEventLogString(UnsupportedExtensionFrequencyIndexLog("e")));
  EXPECT_FALSE(Parse(data));

  data[1] = 0x11;
  EXPECT_TRUE(Parse(data));
}

// Edges beyond the suite above: what outside input can do.
class AACEdgeTest : public AACTest {};

// The ADTS header of an LC, 44100 Hz stereo config; the frame length field
// has 13 bits, and an explicit frequency has no ADTS index.
TEST_F(AACEdgeTest, ConvertEsdsToADTS) {
  std::vector<uint8_t> data = {0x12, 0x10};
  ASSERT_TRUE(Parse(data));

  std::vector<uint8_t> frame(100, 0xab);
  ASSERT_TRUE(aac_.ConvertEsdsToADTS(&frame));
  // The length field counts the header too: 107 >> 3 is 0x0d, and the low three bits, 011, lead
  // the 0x7f.
  const std::vector<uint8_t> kHeader = {0xff, 0xf1, 0x50, 0x80, 0x0d, 0x7f, 0xfc};
  ASSERT_EQ(107u, frame.size());
  EXPECT_EQ(kHeader, std::vector<uint8_t>(frame.begin(), frame.begin() + 7));
  EXPECT_EQ(0xab, frame[7]);

  // 8184 + 7 is 8191, the largest 13-bit value. One more byte no longer fits, and the refused
  // frame must keep its size.
  std::vector<uint8_t> largest(8184, 0);
  EXPECT_TRUE(aac_.ConvertEsdsToADTS(&largest));
  std::vector<uint8_t> too_large(8185, 0);
  EXPECT_FALSE(aac_.ConvertEsdsToADTS(&too_large));
  EXPECT_EQ(8185u, too_large.size());

  // Object type 2, index 15 with 44100 Hz written out, stereo.
  AAC explicit_frequency;
  std::vector<uint8_t> explicit_data = {0x17, 0x80, 0x56, 0x22, 0x10};
  ASSERT_TRUE(explicit_frequency.Parse(explicit_data, media_log_));
  EXPECT_EQ(44100, explicit_frequency.GetOutputSamplesPerSecond(false));
  std::vector<uint8_t> unconvertible(10, 0);
  EXPECT_FALSE(explicit_frequency.ConvertEsdsToADTS(&unconvertible));
  EXPECT_EQ(10u, unconvertible.size());
}

}  // namespace mp4
}  // namespace media
