/*
 * Pulls audio from the registered inputs on demand and turns it into one output bus.
 * ConvertWithDelay() asks the resampler, the FIFO or, when neither exists, SourceCallback()
 * directly; the first two call back into this object when they need more input, so
 * SourceCallback() is where the inputs are pulled and mixed on every path. The channel mixer runs
 * either inside SourceCallback() or at the end of ConvertWithDelay(), never in both. The output
 * and resampler delays reach SourceCallback() through member fields, set before it runs.
 */
#include "media/base/audio_converter.h"

#include <algorithm>
#include <cmath>

#include "base/bind.h"
#include "base/logging.h"
#include "media/base/audio_bus.h"
#include "media/base/audio_pull_fifo.h"
#include "media/base/channel_mixer.h"
#include "media/base/multi_channel_resampler.h"
#include "media/base/sinc_resampler.h"
#include "media/base/vector_math.h"

namespace media {

AudioConverter::AudioConverter(const AudioParameters& input_params,
                               const AudioParameters& output_params, bool disable_fifo)
    : input_chunk_frames_(input_params.frames_per_buffer()),
      mix_before_resampling_(false),
      output_delay_frames_(0),
      resampler_delay_frames_(0),
      io_ratio_(input_params.sample_rate() / static_cast<double>(output_params.sample_rate())),
      input_channels_(input_params.channels()) {
  CHECK(input_params.IsValid());
  CHECK(output_params.IsValid());

  // Both are compared because two discrete layouts share one layout value yet can differ in
  // channel count, such as 10 and 5.
  if (input_params.channel_layout() != output_params.channel_layout() ||
      input_params.channels() != output_params.channels()) {
    DVLOG(1) << "Remixing channel layout from " << input_params.channel_layout() << " to "
             << output_params.channel_layout() << "; from " << input_params.channels()
             << " channels to " << output_params.channels() << " channels.";
    channel_mixer_.reset(new ChannelMixer(input_params, output_params));
    // Equal counts with different layouts leave this false, so the mixer then runs last.
    mix_before_resampling_ = output_params.channels() < input_params.channels();
  }

  // Channel count at the resampler or FIFO, the smaller side of the mix: 10 in and 5 out gives 5,
  // 2 in and 4 out gives 2.
  const int stage_channels =
      mix_before_resampling_ ? output_params.channels() : input_params.channels();

  if (input_params.sample_rate() != output_params.sample_rate()) {
    DVLOG(1) << "Resampling from " << input_params.sample_rate() << " to "
             << output_params.sample_rate();
    // Requesting the input buffer size makes the resampler ask inputs for their own size, which
    // the FIFO does when there is no resampler.
    const int request_size =
        disable_fifo ? SincResampler::kDefaultRequestSize : input_params.frames_per_buffer();
    // The converter owns the resampler that holds this callback, so the unretained pointer does
    // not outlive its target.
    resampler_.reset(new MultiChannelResampler(
        stage_channels, io_ratio_, request_size,
        base::Bind(&AudioConverter::ProvideInput, base::Unretained(this))));
  }

  // The resampler asks for its own fixed chunk, so it never needs the FIFO.
  if (!disable_fifo && !resampler_ &&
      input_params.frames_per_buffer() != output_params.frames_per_buffer()) {
    DVLOG(1) << "Rebuffering from " << input_params.frames_per_buffer() << " to "
             << output_params.frames_per_buffer();
    input_chunk_frames_ = input_params.frames_per_buffer();
    fifo_.reset(new AudioPullFifo(
        stage_channels, input_chunk_frames_,
        base::Bind(&AudioConverter::SourceCallback, base::Unretained(this))));
  }
}

AudioConverter::~AudioConverter() = default;

// A duplicate would be pulled twice per pass, so it ends in a CHECK. The pointer must stay valid
// until RemoveInput(), and an input must not remove itself from inside its ProvideInput(), as the
// loop in SourceCallback() still needs its list position.
void AudioConverter::AddInput(InputCallback* input) {
  CHECK(std::find(transform_inputs_.begin(), transform_inputs_.end(), input) ==
        transform_inputs_.end());
  transform_inputs_.push_back(input);
}

void AudioConverter::RemoveInput(InputCallback* input) {
  CHECK(std::find(transform_inputs_.begin(), transform_inputs_.end(), input) !=
        transform_inputs_.end());
  transform_inputs_.remove(input);
  // Otherwise leftover audio of the old inputs could come out once a new one is added.
  if (transform_inputs_.empty())
    Reset();
}

void AudioConverter::Reset() {
  if (fifo_)
    fifo_->Clear();
  if (resampler_)
    resampler_->Flush();
}

// Without a resampler the input and output rates are equal, so the input chunk counts output
// frames too.
int AudioConverter::ChunkSize() const {
  if (!resampler_)
    return input_chunk_frames_;
  return resampler_->ChunkSize();
}

// static
void AudioConverter::EnsureBus(std::unique_ptr<AudioBus>* bus, int channels, int frames) {
  // Comparing the frames is enough because each caller passes input_channels_, which is const.
  if (!*bus || (*bus)->frames() != frames)
    *bus = AudioBus::Create(channels, frames);
}

void AudioConverter::ConvertWithDelay(uint32_t initial_frames_delayed, AudioBus* dest) {
  output_delay_frames_ = initial_frames_delayed;

  if (transform_inputs_.empty()) {
    dest->Zero();
    return;
  }

  // With more output channels the mixer runs last, after the resampler.
  const bool needs_mixing = channel_mixer_ && !mix_before_resampling_;
  // unmixed_bus_ serves either this late mix or the early one in SourceCallback();
  // mix_before_resampling_ is fixed at construction, so the two uses cannot meet.
  if (needs_mixing)
    EnsureBus(&unmixed_bus_, input_channels_, dest->frames());
  AudioBus* temp_dest = needs_mixing ? unmixed_bus_.get() : dest;
  CHECK(temp_dest);

  if (resampler_) {
    // This can run ProvideInput() several times, so an input may be pulled more than once per
    // output buffer.
    resampler_->Resample(temp_dest->frames(), temp_dest);
  } else if (fifo_) {
    resampler_delay_frames_ = 0;
    fifo_->Consume(temp_dest, temp_dest->frames());
  } else {
    SourceCallback(0, temp_dest);
  }

  if (needs_mixing) {
    CHECK_EQ(temp_dest->frames(), dest->frames());
    channel_mixer_->Transform(temp_dest, dest);
  }
}

void AudioConverter::Convert(AudioBus* dest) {
  ConvertWithDelay(0, dest);
}

void AudioConverter::SourceCallback(int fifo_frame_delay, AudioBus* dest) {
  const bool needs_downmix = channel_mixer_ && mix_before_resampling_;

  EnsureBus(&mixer_input_audio_bus_, input_channels_, dest->frames());

  // With fewer output channels the mixer runs here, before the resampler.
  if (needs_downmix)
    EnsureBus(&unmixed_bus_, input_channels_, dest->frames());
  AudioBus* const temp_dest = needs_downmix ? unmixed_bus_.get() : dest;
  CHECK_EQ(temp_dest->frames(), mixer_input_audio_bus_->frames());
  CHECK_EQ(temp_dest->channels(), mixer_input_audio_bus_->channels());

  // The delay in input frames of the first frame the inputs provide now.
  uint32_t frames_delayed = static_cast<uint32_t>(std::round(output_delay_frames_ * io_ratio_));
  // This delay and the one above are in output frames and must be scaled: 480 frames at 96 kHz
  // become 240 at 48 kHz.
  if (resampler_)
    frames_delayed += static_cast<uint32_t>(std::round(resampler_delay_frames_ * io_ratio_));
  // The FIFO is built only without a resampler, where the rates are equal, so its delay is added
  // unscaled.
  if (fifo_)
    frames_delayed += fifo_frame_delay;

  // A single input writes straight into the stage target.
  AudioBus* const provide_input_dest =
      transform_inputs_.size() == 1 ? temp_dest : mixer_input_audio_bus_.get();

  for (auto it = transform_inputs_.begin(); it != transform_inputs_.end(); ++it) {
    InputCallback* input = *it;
    const float volume = static_cast<float>(input->ProvideInput(provide_input_dest, frames_delayed));

    // The first input overwrites the target, which may still hold earlier audio; later ones add to
    // it. Volumes 1 and 0.5 give a copy of the first plus half of the second.
    if (it == transform_inputs_.begin()) {
      if (volume == 1.0f) {
        if (temp_dest != provide_input_dest)
          provide_input_dest->CopyTo(temp_dest);
      } else if (volume > 0) {
        // With a single input, source and destination are the same bus and the scaling happens in
        // place.
        for (int i = 0; i < provide_input_dest->channels(); ++i) {
          vector_math::FMUL(provide_input_dest->channel(i), volume, provide_input_dest->frames(),
                            temp_dest->channel(i));
        }
      } else {
        // Needed even for a lone input, which has already written its unscaled audio here.
        temp_dest->Zero();
      }
      continue;
    }

    // Later inputs are still asked for audio at volume 0, so that they keep
    // their timing, but add nothing.
    if (volume > 0) {
      for (int i = 0; i < mixer_input_audio_bus_->channels(); ++i) {
        vector_math::FMAC(mixer_input_audio_bus_->channel(i), volume,
                          mixer_input_audio_bus_->frames(), temp_dest->channel(i));
      }
    }
  }

  if (needs_downmix) {
    CHECK_EQ(temp_dest->frames(), dest->frames());
    channel_mixer_->Transform(temp_dest, dest);
  }
}

void AudioConverter::ProvideInput(int resampler_frame_delay, AudioBus* dest) {
  // Kept in a field because SourceCallback() takes only the FIFO's delay as an argument. It has to
  // be set before the pull below.
  resampler_delay_frames_ = resampler_frame_delay;
  if (fifo_)
    fifo_->Consume(dest, dest->frames());
  else
    SourceCallback(0, dest);
}

}  // namespace media
