/*
 * Checks the properties of sample formats and the channel tables behind the speaker layouts. One
 * test walks every layout and tests the count table and the ordering table against each other;
 * others pin single entries, the default layout for each channel count, and the fatal range
 * checks. A new layout is covered by the walk once CHANNEL_LAYOUT_MAX includes it.
 */
#include "media/base/channel_layout.h"

#include <set>

#include "base/macros.h"
#include "gtest/gtest.h"
#include "media/base/sample_format.h"

namespace media {
namespace {

TEST(SampleFormatTest, Properties) {
  struct Case {
    SampleFormat format;
    int bytes;
    bool planar;
    // Listed apart from planar because one is not simply the opposite of the other: the unknown
    // format is neither.
    bool interleaved;
  } cases[] = {
      {kUnknownSampleFormat, 0, false, false}, {kSampleFormatU8, 1, false, true},
      {kSampleFormatS16, 2, false, true},      {kSampleFormatS32, 4, false, true},
      {kSampleFormatF32, 4, false, true},      {kSampleFormatPlanarS16, 2, true, false},
      {kSampleFormatPlanarF32, 4, true, false}, {kSampleFormatPlanarS32, 4, true, false},
      {kSampleFormatS24, 4, false, true},      {kSampleFormatAc3, 1, false, true},
      {kSampleFormatEac3, 1, false, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.bytes, SampleFormatToBytesPerChannel(c.format)) << c.format;
    EXPECT_EQ(c.planar, IsPlanar(c.format)) << c.format;
    EXPECT_EQ(c.interleaved, IsInterleaved(c.format)) << c.format;
  }
  EXPECT_STREQ("Signed 24-bit", SampleFormatToString(kSampleFormatS24));
  EXPECT_STREQ("Unsigned 8-bit with bias of 128", SampleFormatToString(kSampleFormatU8));
}

TEST(SampleFormatDeathTest, InvalidFormat) {
  EXPECT_DEATH(SampleFormatToBytesPerChannel(static_cast<SampleFormat>(11)),
               "Invalid sample format provided: 11");
  // Each query checks the range on its own, below it as well as above.
  EXPECT_DEATH(IsPlanar(static_cast<SampleFormat>(-1)), "Invalid sample format provided: -1");
  EXPECT_DEATH(IsInterleaved(static_cast<SampleFormat>(12)),
               "Invalid sample format provided: 12");
  EXPECT_DEATH(SampleFormatToString(static_cast<SampleFormat>(64)),
               "Invalid sample format provided: 64");
}

// Each layout's speakers take the channels 0..count-1 exactly once, and
// paired speakers come together.
TEST(ChannelLayoutTest, OrderingsMatchCounts) {
  // Speakers that make sense only as left and right together; a layout must have both or neither.
  const std::pair<Channels, Channels> kPairs[] = {
      {LEFT, RIGHT}, {SIDE_LEFT, SIDE_RIGHT}, {BACK_LEFT, BACK_RIGHT},
      {LEFT_OF_CENTER, RIGHT_OF_CENTER}};
  for (int l = 0; l <= CHANNEL_LAYOUT_MAX; ++l) {
    ChannelLayout layout = static_cast<ChannelLayout>(l);
    std::set<int> indices;
    for (int c = 0; c <= CHANNELS_MAX; ++c) {
      int order = ChannelOrder(layout, static_cast<Channels>(c));
      if (order >= 0) {
        // The second member of insert's result is false for a duplicate, so two speakers sharing a
        // channel index fail here.
        EXPECT_TRUE(indices.insert(order).second) << "layout " << l;
      }
    }
    int count = ChannelLayoutToChannelCount(layout);
    // Distinct indices equal in number to the count, with count - 1 as the highest, can only be
    // 0..count-1 without gaps. CHANNEL_LAYOUT_4_1 gives 0, 1, 2, 4 and 3: five indices, highest 4.
    EXPECT_EQ(static_cast<size_t>(count), indices.size()) << "layout " << l;
    // Layouts without mapped speakers leave the set empty, and an empty set has no last element to
    // read.
    if (count > 0) {
      EXPECT_EQ(count - 1, *indices.rbegin()) << "layout " << l;
    }
    for (const auto& pair : kPairs) {
      // Compares only presence, not position: for MONO both LEFT and RIGHT are -1, which passes.
      EXPECT_EQ(ChannelOrder(layout, pair.first) < 0, ChannelOrder(layout, pair.second) < 0)
          << "layout " << l;
    }
  }
}

TEST(ChannelLayoutTest, IrregularEntries) {
  EXPECT_EQ(0, ChannelLayoutToChannelCount(CHANNEL_LAYOUT_DISCRETE));
  EXPECT_EQ(0, ChannelLayoutToChannelCount(CHANNEL_LAYOUT_NONE));
  EXPECT_EQ(0, ChannelLayoutToChannelCount(CHANNEL_LAYOUT_UNSUPPORTED));
  EXPECT_EQ(3, ChannelLayoutToChannelCount(CHANNEL_LAYOUT_STEREO_AND_KEYBOARD_MIC));
  EXPECT_EQ(5, ChannelLayoutToChannelCount(CHANNEL_LAYOUT_4_1_QUAD_SIDE));
  // LFE does not always follow the centre. Here the back centre takes 3 and LFE comes last at 4;
  // in 6_1_FRONT it is last at 6.
  EXPECT_EQ(4, ChannelOrder(CHANNEL_LAYOUT_4_1, LFE));
  EXPECT_EQ(3, ChannelOrder(CHANNEL_LAYOUT_4_1, BACK_CENTER));
  EXPECT_EQ(-1, ChannelOrder(CHANNEL_LAYOUT_MONO, LEFT));
  EXPECT_EQ(0, ChannelOrder(CHANNEL_LAYOUT_MONO, CENTER));
  // In 7_1 the side pair (4, 5) precedes the back pair (6, 7), although the back columns come
  // first in the table.
  EXPECT_EQ(4, ChannelOrder(CHANNEL_LAYOUT_7_1, SIDE_LEFT));
  EXPECT_EQ(7, ChannelOrder(CHANNEL_LAYOUT_7_1, BACK_RIGHT));
  EXPECT_EQ(6, ChannelOrder(CHANNEL_LAYOUT_6_1_FRONT, LFE));
}

TEST(ChannelLayoutTest, GuessChannelLayout) {
  // Indexed by channel count, so the entries for 0 and 9 pin the unsupported counts just outside
  // 1..8.
  const ChannelLayout kExpected[] = {
      CHANNEL_LAYOUT_UNSUPPORTED, CHANNEL_LAYOUT_MONO, CHANNEL_LAYOUT_STEREO,
      CHANNEL_LAYOUT_SURROUND,    CHANNEL_LAYOUT_QUAD, CHANNEL_LAYOUT_5_0,
      CHANNEL_LAYOUT_5_1,         CHANNEL_LAYOUT_6_1,  CHANNEL_LAYOUT_7_1,
      CHANNEL_LAYOUT_UNSUPPORTED};
  for (int channels = 0; channels < static_cast<int>(arraysize(kExpected)); ++channels)
    EXPECT_EQ(kExpected[channels], GuessChannelLayout(channels)) << channels;
  EXPECT_EQ(CHANNEL_LAYOUT_UNSUPPORTED, GuessChannelLayout(-1));
}

TEST(ChannelLayoutDeathTest, OutOfRange) {
  // 32 is CHANNEL_LAYOUT_MAX + 1, the first value past the table. The message shows both operands,
  // hence 32 vs. 32, and its parentheses are escaped because the text is matched as a regular
  // expression.
  EXPECT_DEATH(ChannelLayoutToChannelCount(static_cast<ChannelLayout>(32)),
               "static_cast<size_t>\\(layout\\) < \\(sizeof\\(ArraySizeHelper\\("
               "kLayoutToChannels\\)\\)\\) \\(32 vs. 32\\)");
  // The layout is valid, so the failure comes from the speaker check: 11 is one past SIDE_RIGHT.
  EXPECT_DEATH(ChannelOrder(CHANNEL_LAYOUT_STEREO, static_cast<Channels>(11)),
               "static_cast<size_t>\\(channel\\) < .*\\(11 vs. 11\\)");
}

}  // namespace
}  // namespace media
