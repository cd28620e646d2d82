/*
 * Checks the gain matrices themselves, without any audio: which layout pairs are accepted, which
 * gains come out and when the result may be treated as a plain remapping. Matrices are built
 * through BuildMatrix() and compared in full, against a table for named layouts and against the
 * identity pattern for discrete ones. The sweep over layouts also ties CanMix() to the
 * constructor: a pair that is accepted must build without hitting a CHECK.
 */
#include "media/base/channel_mixing_matrix.h"

#include <stddef.h>

#include <vector>

#include "base/strings/stringprintf.h"
#include "gtest/gtest.h"

namespace media {

namespace {

const float kEqualPower = static_cast<float>(0.707106781186547524400844362104849039);

// Discrete layouts need an explicit channel count and have their own test; the keyboard layout
// cannot be mixed at all.
bool IsSweptInput(ChannelLayout layout) {
  return layout != CHANNEL_LAYOUT_DISCRETE && layout != CHANNEL_LAYOUT_STEREO_AND_KEYBOARD_MIC;
}

// Stereo downmix is accepted as an input only, so the two sides of the sweep differ by this
// layout.
bool IsSweptOutput(ChannelLayout layout) {
  return IsSweptInput(layout) && layout != CHANNEL_LAYOUT_STEREO_DOWNMIX;
}

std::vector<std::vector<float>> BuildMatrix(ChannelLayout input_layout, int input_channels,
                                            ChannelLayout output_layout, int output_channels,
                                            bool* remapping) {
  ChannelMixingMatrix matrix_builder(input_layout, input_channels, output_layout,
                                     output_channels);
  // A fresh matrix for each call, since rows are appended to whatever is there.
  std::vector<std::vector<float>> matrix;
  *remapping = matrix_builder.CreateTransformationMatrix(&matrix);
  return matrix;
}

}  // namespace

TEST(ChannelMixingMatrixTest, ConstructAllPossibleLayouts) {
  for (ChannelLayout input_layout = CHANNEL_LAYOUT_MONO; input_layout <= CHANNEL_LAYOUT_MAX;
       input_layout = static_cast<ChannelLayout>(input_layout + 1)) {
    for (ChannelLayout output_layout = CHANNEL_LAYOUT_MONO; output_layout <= CHANNEL_LAYOUT_MAX;
         output_layout = static_cast<ChannelLayout>(output_layout + 1)) {
      if (!IsSweptInput(input_layout) || !IsSweptOutput(output_layout))
        continue;
      SCOPED_TRACE(
          base::StringPrintf("Input Layout: %d, Output Layout: %d", input_layout, output_layout));
      EXPECT_TRUE(ChannelMixingMatrix::CanMix(input_layout, output_layout));
      bool remapping;
      // The result is ignored; getting through without a failed CHECK is the test.
      BuildMatrix(input_layout, ChannelLayoutToChannelCount(input_layout), output_layout,
                  ChannelLayoutToChannelCount(output_layout), &remapping);
    }
  }
}

// Layouts that came from media must be screened before a matrix is built.
TEST(ChannelMixingMatrixTest, CanMix) {
  EXPECT_TRUE(ChannelMixingMatrix::CanMix(CHANNEL_LAYOUT_DISCRETE, CHANNEL_LAYOUT_DISCRETE));
  EXPECT_TRUE(ChannelMixingMatrix::CanMix(CHANNEL_LAYOUT_STEREO_DOWNMIX, CHANNEL_LAYOUT_STEREO));
  // The last entry lies just past the named layouts, as a value read from a file might; CanMix()
  // has to refuse it before it looks up a channel count.
  const ChannelLayout kUnmixable[] = {CHANNEL_LAYOUT_NONE, CHANNEL_LAYOUT_UNSUPPORTED,
                                      CHANNEL_LAYOUT_STEREO_AND_KEYBOARD_MIC,
                                      static_cast<ChannelLayout>(CHANNEL_LAYOUT_MAX + 1)};
  for (ChannelLayout layout : kUnmixable) {
    SCOPED_TRACE(layout);
    EXPECT_FALSE(ChannelMixingMatrix::CanMix(layout, CHANNEL_LAYOUT_STEREO));
    EXPECT_FALSE(ChannelMixingMatrix::CanMix(CHANNEL_LAYOUT_STEREO, layout));
  }
  EXPECT_FALSE(ChannelMixingMatrix::CanMix(CHANNEL_LAYOUT_STEREO, CHANNEL_LAYOUT_STEREO_DOWNMIX));
  // The constructor dies where CanMix() only says no. The text is matched against the message of
  // the failed CHECK, so rewording that condition breaks this test.
  EXPECT_DEATH(ChannelMixingMatrix(CHANNEL_LAYOUT_UNSUPPORTED, 0, CHANNEL_LAYOUT_STEREO, 2),
               "layout != CHANNEL_LAYOUT_UNSUPPORTED");
}

TEST(ChannelMixingMatrixTest, KnownMatrices) {
  const float E = kEqualPower;
  // Rows are output channels and columns are input channels. In the 5.1 to mono case the centre
  // passes at 1 and the other five fold in at equal power, because the 0.5 average applies only to
  // two-channel input.
  const struct {
    ChannelLayout input_layout;
    ChannelLayout output_layout;
    bool remapping;
    std::vector<std::vector<float>> matrix;
  } kCases[] = {
      {CHANNEL_LAYOUT_STEREO, CHANNEL_LAYOUT_MONO, false, {{0.5f, 0.5f}}},
      {CHANNEL_LAYOUT_MONO, CHANNEL_LAYOUT_STEREO, true, {{1}, {1}}},
      {CHANNEL_LAYOUT_5_1, CHANNEL_LAYOUT_MONO, false, {{E, E, 1, E, E, E}}},
      // Nothing to fold: the new positions stay silent.
      {CHANNEL_LAYOUT_STEREO,
       CHANNEL_LAYOUT_5_1,
       true,
       {{1, 0}, {0, 1}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
      // The back pair is carried into the side pair.
      {CHANNEL_LAYOUT_5_1_BACK,
       CHANNEL_LAYOUT_7_1,
       true,
       {{1, 0, 0, 0, 0, 0},
        {0, 1, 0, 0, 0, 0},
        {0, 0, 1, 0, 0, 0},
        {0, 0, 0, 1, 0, 0},
        {0, 0, 0, 0, 1, 0},
        {0, 0, 0, 0, 0, 1},
        {0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0}}},
      // Folded at gain 1, yet not a remapping.
      {CHANNEL_LAYOUT_QUAD,
       CHANNEL_LAYOUT_2_2,
       false,
       {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(base::StringPrintf("%d to %d", c.input_layout, c.output_layout));
    bool remapping;
    const std::vector<std::vector<float>> matrix =
        BuildMatrix(c.input_layout, ChannelLayoutToChannelCount(c.input_layout), c.output_layout,
                    ChannelLayoutToChannelCount(c.output_layout), &remapping);
    EXPECT_EQ(c.remapping, remapping);
    // A different shape has to end the test before the indexing below, hence ASSERT; a wrong gain
    // does not stop the comparison of the others.
    ASSERT_EQ(c.matrix.size(), matrix.size());
    for (size_t i = 0; i < matrix.size(); ++i) {
      ASSERT_EQ(c.matrix[i].size(), matrix[i].size());
      for (size_t j = 0; j < matrix[i].size(); ++j)
        EXPECT_FLOAT_EQ(c.matrix[i][j], matrix[i][j]) << i << ", " << j;
    }
  }
}

TEST(ChannelMixingMatrixTest, DiscreteToDiscrete) {
  // Equal counts, more outputs than inputs, and the reverse: surplus outputs get rows of zeros and
  // surplus inputs get columns of zeros.
  const std::pair<int, int> kChannelPairs[] = {{2, 2}, {2, 5}, {5, 2}};
  for (const auto& channels : kChannelPairs) {
    SCOPED_TRACE(base::StringPrintf("%d to %d", channels.first, channels.second));
    bool remapping;
    const std::vector<std::vector<float>> matrix =
        BuildMatrix(CHANNEL_LAYOUT_DISCRETE, channels.first, CHANNEL_LAYOUT_DISCRETE,
                    channels.second, &remapping);
    EXPECT_TRUE(remapping);
    ASSERT_EQ(static_cast<size_t>(channels.second), matrix.size());
    for (int i = 0; i < channels.second; ++i) {
      ASSERT_EQ(static_cast<size_t>(channels.first), matrix[i].size());
      for (int j = 0; j < channels.first; ++j)
        EXPECT_EQ(i == j ? 1.0f : 0.0f, matrix[i][j]);
    }
  }
}

}  // namespace media
