#ifndef MEDIA_BASE_AUDIO_CONVERTER_H_
#define MEDIA_BASE_AUDIO_CONVERTER_H_

#include <stdint.h>

#include <list>
#include <memory>

#include "base/macros.h"
#include "media/base/audio_parameters.h"

namespace media {

class AudioBus;
class AudioPullFifo;
class ChannelMixer;
class MultiChannelResampler;

// Mixes any number of pull-style inputs into one output bus, converting
// channel layout, sample rate and buffer size from the input parameters
// (shared by every input) to the output parameters on the way. The stages
// are chosen once, at construction. Not thread safe.
class AudioConverter {
 public:
  class InputCallback {
   public:
    // Fills every channel of |audio_bus| and returns the volume to apply to
    // it. |frames_delayed| is how far ahead, in input frames, the first
    // frame will be played.
    virtual double ProvideInput(AudioBus* audio_bus, uint32_t frames_delayed) = 0;

   protected:
    virtual ~InputCallback() {}
  };

  // Without |disable_fifo| differing buffer sizes are rebuffered, so that
  // inputs are always asked for their own buffer size.
  AudioConverter(const AudioParameters& input_params, const AudioParameters& output_params,
                 bool disable_fifo);
  ~AudioConverter();

  // Fills |dest| with the converted mix. |initial_frames_delayed| is the
  // delay, in output frames, before |dest| will be played.
  void ConvertWithDelay(uint32_t initial_frames_delayed, AudioBus* dest);
  void Convert(AudioBus* dest);

  // The inputs are not owned.
  void AddInput(InputCallback* input);
  // Removing the last input resets the converter.
  void RemoveInput(InputCallback* input);

  // Drops the audio buffered in the FIFO and the resampler.
  void Reset();

  // Output frames one input chunk yields.
  int ChunkSize() const;

  bool empty() const { return transform_inputs_.empty(); }

 private:
  // The resampler's read callback.
  void ProvideInput(int resampler_frame_delay, AudioBus* dest);

  // The FIFO's read callback and the stage that pulls the inputs.
  void SourceCallback(int fifo_frame_delay, AudioBus* dest);

  // Makes |*bus| |channels| x |frames| unless it already is.
  static void EnsureBus(std::unique_ptr<AudioBus>* bus, int channels, int frames);

  std::list<InputCallback*> transform_inputs_;

  std::unique_ptr<AudioPullFifo> fifo_;
  int input_chunk_frames_;

  std::unique_ptr<MultiChannelResampler> resampler_;

  std::unique_ptr<ChannelMixer> channel_mixer_;

  // Audio waiting for the channel mixer.
  std::unique_ptr<AudioBus> unmixed_bus_;

  // Where each input writes when several are mixed.
  std::unique_ptr<AudioBus> mixer_input_audio_bus_;

  // The output has fewer channels: mix first, so that the resampler and the
  // FIFO work on fewer channels.
  bool mix_before_resampling_;

  uint32_t output_delay_frames_;
  uint32_t resampler_delay_frames_;

  const double io_ratio_;
  const int input_channels_;

  DISALLOW_COPY_AND_ASSIGN(AudioConverter);
};

}  // namespace media

#endif  // MEDIA_BASE_AUDIO_CONVERTER_H_
