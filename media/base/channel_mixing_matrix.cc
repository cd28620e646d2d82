#include "media/base/channel_mixing_matrix.h"

#include <stddef.h>

#include <algorithm>

#include "base/logging.h"

namespace media {

namespace {

// Equal-power gain: 1 / sqrt(2).
const float kEqualPowerScale = static_cast<float>(0.707106781186547524400844362104849039);

bool IsPairWholeOrAbsent(ChannelLayout layout, Channels a, Channels b) {
  return (ChannelOrder(layout, a) >= 0) == (ChannelOrder(layout, b) >= 0);
}

// The layouts the mixing rules can route: every named layout whose left and
// right halves come in whole pairs.
bool IsMixableLayout(ChannelLayout layout) {
  if (layout == CHANNEL_LAYOUT_NONE || layout > CHANNEL_LAYOUT_MAX ||
      layout == CHANNEL_LAYOUT_UNSUPPORTED || layout == CHANNEL_LAYOUT_DISCRETE ||
      layout == CHANNEL_LAYOUT_STEREO_AND_KEYBOARD_MIC) {
    return false;
  }
  const int channel_count = ChannelLayoutToChannelCount(layout);
  if (channel_count <= 0)
    return false;
  if (channel_count == 1)
    return layout == CHANNEL_LAYOUT_MONO;
  return IsPairWholeOrAbsent(layout, LEFT, RIGHT) &&
         IsPairWholeOrAbsent(layout, SIDE_LEFT, SIDE_RIGHT) &&
         IsPairWholeOrAbsent(layout, BACK_LEFT, BACK_RIGHT) &&
         IsPairWholeOrAbsent(layout, LEFT_OF_CENTER, RIGHT_OF_CENTER);
}

void ValidateLayout(ChannelLayout layout) {
  CHECK_NE(layout, CHANNEL_LAYOUT_NONE);
  CHECK_LE(layout, CHANNEL_LAYOUT_MAX);
  CHECK_NE(layout, CHANNEL_LAYOUT_UNSUPPORTED);
  CHECK_NE(layout, CHANNEL_LAYOUT_DISCRETE);
  CHECK_NE(layout, CHANNEL_LAYOUT_STEREO_AND_KEYBOARD_MIC);

  const int channel_count = ChannelLayoutToChannelCount(layout);
  CHECK_GT(channel_count, 0);

  if (channel_count > 1) {
    // Each side of a pair is folded into its own side of the output; a
    // lone half would have nowhere to go.
    CHECK_EQ(ChannelOrder(layout, LEFT) >= 0, ChannelOrder(layout, RIGHT) >= 0);
    CHECK_EQ(ChannelOrder(layout, SIDE_LEFT) >= 0, ChannelOrder(layout, SIDE_RIGHT) >= 0);
    CHECK_EQ(ChannelOrder(layout, BACK_LEFT) >= 0, ChannelOrder(layout, BACK_RIGHT) >= 0);
    CHECK_EQ(ChannelOrder(layout, LEFT_OF_CENTER) >= 0,
             ChannelOrder(layout, RIGHT_OF_CENTER) >= 0);
  } else {
    CHECK_EQ(layout, CHANNEL_LAYOUT_MONO);
  }
}

}  // namespace

// static
bool ChannelMixingMatrix::CanMix(ChannelLayout input_layout, ChannelLayout output_layout) {
  if (output_layout == CHANNEL_LAYOUT_STEREO_DOWNMIX)
    return false;
  return (input_layout == CHANNEL_LAYOUT_DISCRETE || IsMixableLayout(input_layout)) &&
         (output_layout == CHANNEL_LAYOUT_DISCRETE || IsMixableLayout(output_layout));
}

ChannelMixingMatrix::ChannelMixingMatrix(ChannelLayout input_layout, int input_channels,
                                         ChannelLayout output_layout, int output_channels)
    : matrix_(nullptr),
      input_layout_(input_layout),
      input_channels_(input_channels),
      output_layout_(output_layout),
      output_channels_(output_channels) {
  // Stereo downmix is only an input layout.
  CHECK_NE(output_layout, CHANNEL_LAYOUT_STEREO_DOWNMIX);

  if (input_layout_ != CHANNEL_LAYOUT_DISCRETE)
    ValidateLayout(input_layout_);
  if (output_layout_ != CHANNEL_LAYOUT_DISCRETE)
    ValidateLayout(output_layout_);

  // Carry a back pair straight into the output's side pair: it sits at the
  // same indices as the side pair of the substitute layout.
  if (input_layout_ == CHANNEL_LAYOUT_5_1_BACK && output_layout_ == CHANNEL_LAYOUT_7_1) {
    input_layout_ = CHANNEL_LAYOUT_5_1;
  } else if (input_layout_ == CHANNEL_LAYOUT_5_0_BACK && output_layout_ == CHANNEL_LAYOUT_7_0) {
    input_layout_ = CHANNEL_LAYOUT_5_0;
  }
}

ChannelMixingMatrix::~ChannelMixingMatrix() = default;

bool ChannelMixingMatrix::CreateTransformationMatrix(std::vector<std::vector<float>>* matrix) {
  matrix_ = matrix;

  matrix_->reserve(output_channels_);
  for (int output_ch = 0; output_ch < output_channels_; ++output_ch)
    matrix_->push_back(std::vector<float>(input_channels_, 0));

  // Discrete layouts have no positions: map channels by index, drop the
  // surplus inputs and leave the surplus outputs silent.
  if (input_layout_ == CHANNEL_LAYOUT_DISCRETE || output_layout_ == CHANNEL_LAYOUT_DISCRETE) {
    const int stop_at = std::min(input_channels_, output_channels_);
    for (int i = 0; i < stop_at; ++i)
      (*matrix_)[i][i] = 1;
    return true;
  }

  // Route every position present on both sides unchanged.
  for (Channels ch = LEFT; ch < CHANNELS_MAX + 1; ch = static_cast<Channels>(ch + 1)) {
    const int input_ch_index = ChannelOrder(input_layout_, ch);
    if (input_ch_index < 0)
      continue;
    const int output_ch_index = ChannelOrder(output_layout_, ch);
    if (output_ch_index < 0) {
      unaccounted_inputs_.push_back(ch);
      continue;
    }
    CHECK_LT(static_cast<size_t>(output_ch_index), matrix_->size());
    CHECK_LT(static_cast<size_t>(input_ch_index), (*matrix_)[output_ch_index].size());
    (*matrix_)[output_ch_index][input_ch_index] = 1;
  }

  if (unaccounted_inputs_.empty())
    return true;

  // Fold each remaining input into the nearest output positions.

  // Front pair into the centre.
  if (IsUnaccounted(LEFT)) {
    // An exact stereo-to-mono average keeps full-scale stereo from clipping.
    const float scale = (output_layout_ == CHANNEL_LAYOUT_MONO && input_channels_ == 2)
                            ? 0.5f
                            : kEqualPowerScale;
    Mix(LEFT, CENTER, scale);
    Mix(RIGHT, CENTER, scale);
  }

  // Centre into the front pair.
  if (IsUnaccounted(CENTER)) {
    // A mono source is played at full level on both sides.
    const float scale = input_layout_ == CHANNEL_LAYOUT_MONO ? 1 : kEqualPowerScale;
    MixWithoutAccounting(CENTER, LEFT, scale);
    Mix(CENTER, RIGHT, scale);
  }

  // Back pair into the side pair, back centre, front pair or centre.
  if (IsUnaccounted(BACK_LEFT)) {
    if (HasOutputChannel(SIDE_LEFT)) {
      const float scale = HasInputChannel(SIDE_LEFT) ? kEqualPowerScale : 1;
      Mix(BACK_LEFT, SIDE_LEFT, scale);
      Mix(BACK_RIGHT, SIDE_RIGHT, scale);
    } else if (HasOutputChannel(BACK_CENTER)) {
      Mix(BACK_LEFT, BACK_CENTER, kEqualPowerScale);
      Mix(BACK_RIGHT, BACK_CENTER, kEqualPowerScale);
    } else if (output_layout_ > CHANNEL_LAYOUT_MONO) {
      Mix(BACK_LEFT, LEFT, kEqualPowerScale);
      Mix(BACK_RIGHT, RIGHT, kEqualPowerScale);
    } else {
      Mix(BACK_LEFT, CENTER, kEqualPowerScale);
      Mix(BACK_RIGHT, CENTER, kEqualPowerScale);
    }
  }

  // Side pair into the back pair, back centre, front pair or centre.
  if (IsUnaccounted(SIDE_LEFT)) {
    if (HasOutputChannel(BACK_LEFT)) {
      const float scale = HasInputChannel(BACK_LEFT) ? kEqualPowerScale : 1;
      Mix(SIDE_LEFT, BACK_LEFT, scale);
      Mix(SIDE_RIGHT, BACK_RIGHT, scale);
    } else if (HasOutputChannel(BACK_CENTER)) {
      Mix(SIDE_LEFT, BACK_CENTER, kEqualPowerScale);
      Mix(SIDE_RIGHT, BACK_CENTER, kEqualPowerScale);
    } else if (output_layout_ > CHANNEL_LAYOUT_MONO) {
      Mix(SIDE_LEFT, LEFT, kEqualPowerScale);
      Mix(SIDE_RIGHT, RIGHT, kEqualPowerScale);
    } else {
      Mix(SIDE_LEFT, CENTER, kEqualPowerScale);
      Mix(SIDE_RIGHT, CENTER, kEqualPowerScale);
    }
  }

  // Back centre into the back pair, side pair, front pair or centre.
  if (IsUnaccounted(BACK_CENTER)) {
    if (HasOutputChannel(BACK_LEFT)) {
      MixWithoutAccounting(BACK_CENTER, BACK_LEFT, kEqualPowerScale);
      Mix(BACK_CENTER, BACK_RIGHT, kEqualPowerScale);
    } else if (HasOutputChannel(SIDE_LEFT)) {
      MixWithoutAccounting(BACK_CENTER, SIDE_LEFT, kEqualPowerScale);
      Mix(BACK_CENTER, SIDE_RIGHT, kEqualPowerScale);
    } else if (output_layout_ > CHANNEL_LAYOUT_MONO) {
      MixWithoutAccounting(BACK_CENTER, LEFT, kEqualPowerScale);
      Mix(BACK_CENTER, RIGHT, kEqualPowerScale);
    } else {
      Mix(BACK_CENTER, CENTER, kEqualPowerScale);
    }
  }

  // Front-of-centre pair into the front pair or centre.
  if (IsUnaccounted(LEFT_OF_CENTER)) {
    if (HasOutputChannel(LEFT)) {
      Mix(LEFT_OF_CENTER, LEFT, kEqualPowerScale);
      Mix(RIGHT_OF_CENTER, RIGHT, kEqualPowerScale);
    } else {
      Mix(LEFT_OF_CENTER, CENTER, kEqualPowerScale);
      Mix(RIGHT_OF_CENTER, CENTER, kEqualPowerScale);
    }
  }

  // Low-frequency channel into the centre or the front pair.
  if (IsUnaccounted(LFE)) {
    if (!HasOutputChannel(CENTER)) {
      MixWithoutAccounting(LFE, LEFT, kEqualPowerScale);
      Mix(LFE, RIGHT, kEqualPowerScale);
    } else {
      Mix(LFE, CENTER, kEqualPowerScale);
    }
  }

  CHECK(unaccounted_inputs_.empty());

  // Only a single input channel copied at gain 1 counts as a remapping on
  // this path.
  for (int output_ch = 0; output_ch < output_channels_; ++output_ch) {
    const std::vector<float>& row = (*matrix_)[output_ch];
    if (!row.empty() && (row[0] != 1 || row.size() > 1))
      return false;
  }
  return true;
}

void ChannelMixingMatrix::MixWithoutAccounting(Channels input_ch, Channels output_ch,
                                               float scale) {
  CHECK(IsUnaccounted(input_ch));
  const int input_ch_index = ChannelOrder(input_layout_, input_ch);
  const int output_ch_index = ChannelOrder(output_layout_, output_ch);
  CHECK_GE(input_ch_index, 0);
  CHECK_GE(output_ch_index, 0);
  CHECK_EQ((*matrix_)[output_ch_index][input_ch_index], 0);
  (*matrix_)[output_ch_index][input_ch_index] = scale;
}

void ChannelMixingMatrix::Mix(Channels input_ch, Channels output_ch, float scale) {
  MixWithoutAccounting(input_ch, output_ch, scale);
  unaccounted_inputs_.erase(
      std::find(unaccounted_inputs_.begin(), unaccounted_inputs_.end(), input_ch));
}

bool ChannelMixingMatrix::IsUnaccounted(Channels ch) const {
  return std::find(unaccounted_inputs_.begin(), unaccounted_inputs_.end(), ch) !=
         unaccounted_inputs_.end();
}

}  // namespace media
