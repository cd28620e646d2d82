/*
 * Turns a pair of channel layouts into a gain matrix at construction and applies it to blocks of
 * planar audio. Both constructors go through Initialize(), which has a ChannelMixingMatrix fill
 * matrix_ and say in remapping_ whether copying will do. Transform() only reads those two members
 * and takes either the copying path or the multiply-and-add path.
 */
#include "media/base/channel_mixer.h"

#include <stddef.h>
#include <string.h>

#include "base/logging.h"
#include "media/base/audio_bus.h"
#include "media/base/audio_parameters.h"
#include "media/base/channel_mixing_matrix.h"
#include "media/base/vector_math.h"

namespace media {

ChannelMixer::ChannelMixer(ChannelLayout input_layout, ChannelLayout output_layout) {
  Initialize(input_layout, ChannelLayoutToChannelCount(input_layout), output_layout,
             ChannelLayoutToChannelCount(output_layout));
}

ChannelMixer::ChannelMixer(const AudioParameters& input, const AudioParameters& output) {
  Initialize(input.channel_layout(), input.channels(), output.channel_layout(),
             output.channels());
}

ChannelMixer::~ChannelMixer() = default;

void ChannelMixer::Initialize(ChannelLayout input_layout, int input_channels,
                              ChannelLayout output_layout, int output_channels) {
  ChannelMixingMatrix matrix_builder(input_layout, input_channels, output_layout,
                                     output_channels);
  remapping_ = matrix_builder.CreateTransformationMatrix(&matrix_);
}

void ChannelMixer::Transform(const AudioBus* input, AudioBus* output) {
  // The buses must have the channel counts given at construction; otherwise the loops below would
  // index past a row or a channel.
  CHECK_EQ(matrix_.size(), static_cast<size_t>(output->channels()));
  CHECK_EQ(matrix_[0].size(), static_cast<size_t>(input->channels()));
  CHECK_EQ(input->frames(), output->frames());

  // FMAC adds to what the output already holds, and a remapped output without a source is not
  // written at all, so both paths need to start from silence.
  output->Zero();

  if (remapping_) {
    for (int output_ch = 0; output_ch < output->channels(); ++output_ch) {
      for (int input_ch = 0; input_ch < input->channels(); ++input_ch) {
        const float scale = matrix_[output_ch][input_ch];
        if (scale > 0) {
          CHECK_EQ(scale, 1.0f);
          memcpy(output->channel(output_ch), input->channel(input_ch),
                 sizeof(*output->channel(output_ch)) * output->frames());
          // The rest of a remapped row is zero.
          break;
        }
      }
    }
    return;
  }

  for (int output_ch = 0; output_ch < output->channels(); ++output_ch) {
    for (int input_ch = 0; input_ch < input->channels(); ++input_ch) {
      const float scale = matrix_[output_ch][input_ch];
      CHECK_GE(scale, 0);
      // Zero gains cost nothing.
      if (scale > 0) {
        vector_math::FMAC(input->channel(input_ch), scale, output->frames(),
                          output->channel(output_ch));
      }
    }
  }
}

}  // namespace media
