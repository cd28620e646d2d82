/*
 * Turns the separate input reads of one SincResampler per channel into shared client reads.
 * Resample() advances the output in chunks, running channel 0 first; its read reaches
 * ProvideInput(), which calls the client once for the whole set of channels. The client writes
 * channel 0 straight into the resampler's buffer and the rest into a storage slot, from which the
 * other channels' reads then copy. This holds while the resamplers share one ratio and request
 * size and make the same sequence of reads.
 */
#include "media/base/multi_channel_resampler.h"

#include <string.h>

#include <algorithm>

#include "base/bind.h"
#include "base/logging.h"
#include "media/base/audio_bus.h"

namespace media {

MultiChannelResampler::MultiChannelResampler(int channels, double io_sample_rate_ratio,
                                             size_t request_frames, const ReadCB& read_cb)
    : read_cb_(read_cb),
      next_slot_(channels, 0),
      wrapped_resampler_audio_bus_(AudioBus::CreateWrapper(channels)),
      output_frames_ready_(0) {
  for (int i = 0; i < channels; ++i) {
    // Unretained is enough because this object owns the resamplers that hold the callback.
    resamplers_.push_back(std::make_unique<SincResampler>(
        io_sample_rate_ratio, static_cast<int>(request_frames),
        base::Bind(&MultiChannelResampler::ProvideInput, base::Unretained(this), i)));
  }

  // The wrapper has no storage of its own, so its length is set here; the client sees it as the
  // block size to fill.
  wrapped_resampler_audio_bus_->set_frames(static_cast<int>(request_frames));
  if (channels > 1) {
    for (auto& bus : resampler_audio_bus_)
      bus = AudioBus::Create(channels - 1, static_cast<int>(request_frames));
  }
}

MultiChannelResampler::~MultiChannelResampler() = default;

void MultiChannelResampler::Resample(int frames, AudioBus* audio_bus) {
  CHECK_EQ(static_cast<size_t>(audio_bus->channels()), resamplers_.size());

  // One channel needs no lockstep and so no chunking.
  if (audio_bus->channels() == 1) {
    resamplers_[0]->Resample(frames, audio_bus->channel(0));
    return;
  }

  // Within a chunk every resampler reads at the same output positions, at
  // most twice, channel 0 first.
  output_frames_ready_ = 0;
  while (output_frames_ready_ < frames) {
    const int chunk_size = resamplers_[0]->ChunkSize();
    // The last chunk may be short: 1000 frames with a chunk size of 470 run as 470, 470 and 60.
    const int frames_this_time = std::min(frames - output_frames_ready_, chunk_size);
    for (size_t i = 0; i < resamplers_.size(); ++i) {
      CHECK_EQ(chunk_size, resamplers_[i]->ChunkSize());
      resamplers_[i]->Resample(frames_this_time,
                               audio_bus->channel(static_cast<int>(i)) + output_frames_ready_);
    }
    output_frames_ready_ += frames_this_time;
  }
}

void MultiChannelResampler::ProvideInput(int channel, int frames, float* destination) {
  // Reads alternate between slots 0, 1, 0 and so on, counted per channel. If channel 0 reads twice
  // first, its blocks wait in both slots and channel 1 picks them up in the same order; a third
  // early read would overwrite the first.
  const int slot = next_slot_[channel];
  next_slot_[channel] ^= 1;
  if (channel == 0) {
    wrapped_resampler_audio_bus_->SetChannelData(0, destination);
    for (int i = 1; i < wrapped_resampler_audio_bus_->channels(); ++i) {
      wrapped_resampler_audio_bus_->SetChannelData(i,
                                                   resampler_audio_bus_[slot]->channel(i - 1));
    }
    read_cb_.Run(output_frames_ready_, wrapped_resampler_audio_bus_.get());
  } else {
    // Channel 0 has already read this block; copy this channel's share.
    CHECK_EQ(frames, wrapped_resampler_audio_bus_->frames());
    memcpy(destination, resampler_audio_bus_[slot]->channel(channel - 1),
           sizeof(*destination) * frames);
  }
}

void MultiChannelResampler::Flush() {
  for (auto& resampler : resamplers_)
    resampler->Flush();
}

void MultiChannelResampler::SetRatio(double io_sample_rate_ratio) {
  // A resampler left at the old ratio would trip the chunk size check in Resample().
  for (auto& resampler : resamplers_)
    resampler->SetRatio(io_sample_rate_ratio);
}

int MultiChannelResampler::ChunkSize() const {
  CHECK(!resamplers_.empty());
  return resamplers_[0]->ChunkSize();
}

double MultiChannelResampler::BufferedFrames() const {
  CHECK(!resamplers_.empty());
  return resamplers_[0]->BufferedFrames();
}

}  // namespace media
