#ifndef MEDIA_BASE_CHANNEL_MIXER_H_
#define MEDIA_BASE_CHANNEL_MIXER_H_

#include <vector>

#include "base/macros.h"
#include "media/base/channel_layout.h"

namespace media {

class AudioBus;
class AudioParameters;

// Converts planar audio from one channel layout to another with a gain
// matrix built once at construction.
class ChannelMixer {
 public:
  ChannelMixer(ChannelLayout input_layout, ChannelLayout output_layout);
  // The form for discrete layouts, whose channel count the parameters carry.
  ChannelMixer(const AudioParameters& input, const AudioParameters& output);
  ~ChannelMixer();

  // Overwrites |output| with the mix of |input|; both have the same frame
  // count and 16-byte aligned channels.
  void Transform(const AudioBus* input, AudioBus* output);

 private:
  void Initialize(ChannelLayout input_layout, int input_channels, ChannelLayout output_layout,
                  int output_channels);

  // One row per output channel, one gain per input channel.
  std::vector<std::vector<float>> matrix_;

  // Whether every output channel is a plain copy of an input channel.
  bool remapping_;

  DISALLOW_COPY_AND_ASSIGN(ChannelMixer);
};

}  // namespace media

#endif  // MEDIA_BASE_CHANNEL_MIXER_H_
