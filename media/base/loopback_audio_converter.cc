/*
 * Answers the outer converter's pull by running the inner converter straight into the bus it was
 * handed, with the delay passed on. Returning 1.0 as the volume keeps the level unchanged.
 */
#include "media/base/loopback_audio_converter.h"

namespace media {

LoopbackAudioConverter::LoopbackAudioConverter(const AudioParameters& input_params,
                                               const AudioParameters& output_params,
                                               bool disable_fifo)
    : audio_converter_(input_params, output_params, disable_fifo) {}

LoopbackAudioConverter::~LoopbackAudioConverter() = default;

double LoopbackAudioConverter::ProvideInput(AudioBus* audio_bus, uint32_t frames_delayed) {
  audio_converter_.ConvertWithDelay(frames_delayed, audio_bus);
  return 1.0;
}

}  // namespace media
