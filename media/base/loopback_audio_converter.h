#ifndef MEDIA_BASE_LOOPBACK_AUDIO_CONVERTER_H_
#define MEDIA_BASE_LOOPBACK_AUDIO_CONVERTER_H_

#include <stdint.h>

#include "base/macros.h"
#include "media/base/audio_converter.h"

namespace media {

// An input that is itself a converter, so that one converter can feed
// another: inputs of several sample rates can be mixed onto one output.
class LoopbackAudioConverter : public AudioConverter::InputCallback {
 public:
  LoopbackAudioConverter(const AudioParameters& input_params,
                         const AudioParameters& output_params, bool disable_fifo);
  ~LoopbackAudioConverter() override;

  void AddInput(AudioConverter::InputCallback* input) { audio_converter_.AddInput(input); }
  void RemoveInput(AudioConverter::InputCallback* input) { audio_converter_.RemoveInput(input); }
  bool empty() const { return audio_converter_.empty(); }

 private:
  // The inner mix goes to the outer converter unscaled.
  double ProvideInput(AudioBus* audio_bus, uint32_t frames_delayed) override;

  AudioConverter audio_converter_;

  DISALLOW_COPY_AND_ASSIGN(LoopbackAudioConverter);
};

}  // namespace media

#endif  // MEDIA_BASE_LOOPBACK_AUDIO_CONVERTER_H_
