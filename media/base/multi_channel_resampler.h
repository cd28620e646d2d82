#ifndef MEDIA_BASE_MULTI_CHANNEL_RESAMPLER_H_
#define MEDIA_BASE_MULTI_CHANNEL_RESAMPLER_H_

#include <stddef.h>

#include <memory>
#include <vector>

#include "base/callback.h"
#include "base/macros.h"
#include "media/base/sinc_resampler.h"

namespace media {

class AudioBus;

// Resamples planar multi-channel audio with one SincResampler per channel,
// run in lockstep.
class MultiChannelResampler {
 public:
  // Must fill every channel of |audio_bus| over its whole frame count.
  // |frame_delay| is the number of output frames the current Resample() has
  // already produced before this read.
  typedef base::Callback<void(int frame_delay, AudioBus* audio_bus)> ReadCB;

  MultiChannelResampler(int channels, double io_sample_rate_ratio, size_t request_frames,
                        const ReadCB& read_cb);
  virtual ~MultiChannelResampler();

  // Writes |frames| frames to every channel of |audio_bus|, which has this
  // resampler's channel count.
  void Resample(int frames, AudioBus* audio_bus);

  void Flush();

  void SetRatio(double io_sample_rate_ratio);

  int ChunkSize() const;

  double BufferedFrames() const;

 private:
  // The read callback of the resampler of |channel|.
  void ProvideInput(int channel, int frames, float* destination);

  ReadCB read_cb_;

  std::vector<std::unique_ptr<SincResampler>> resamplers_;

  // Input storage of channels 1 and up, two blocks of it; channel 0 is read
  // straight into its resampler's buffer. A chunk that starts with resampler
  // 0's block used up makes it read twice before the others read once
  // (possible after the ratio drops), so each channel's n-th read takes the
  // block of channel 0's n-th read from alternating slots.
  std::unique_ptr<AudioBus> resampler_audio_bus_[2];
  std::vector<int> next_slot_;

  // Lends the client all channels at once: channel 0 points into resampler
  // 0's input buffer during a read, the others into a slot of
  // |resampler_audio_bus_|.
  std::unique_ptr<AudioBus> wrapped_resampler_audio_bus_;

  int output_frames_ready_;

  DISALLOW_COPY_AND_ASSIGN(MultiChannelResampler);
};

}  // namespace media

#endif  // MEDIA_BASE_MULTI_CHANNEL_RESAMPLER_H_
