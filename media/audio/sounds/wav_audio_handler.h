#ifndef MEDIA_AUDIO_SOUNDS_WAV_AUDIO_HANDLER_H_
#define MEDIA_AUDIO_SOUNDS_WAV_AUDIO_HANDLER_H_

#include <stddef.h>
#include <stdint.h>

#include <memory>

#include "base/macros.h"
#include "base/strings/string_piece.h"

namespace media {

class AudioBus;

// Reads integer PCM out of WAV (RIFF/WAVE) data held by the caller, who keeps
// the bytes alive for the handler's lifetime.
class WavAudioHandler {
 public:
  virtual ~WavAudioHandler();

  // Null, after one logged error, when `wav_data` is not usable PCM WAV.
  static std::unique_ptr<WavAudioHandler> Create(base::StringPiece wav_data);

  // True when `cursor` (a byte offset into the samples) is past the data.
  bool AtEnd(size_t cursor) const;

  // Fills `bus` with the whole frames from `cursor` on and zeroes the rest;
  // `bytes_written` is what the caller advances its cursor by. False, with
  // nothing consumed, for a missing bus or one of another channel count.
  bool CopyTo(AudioBus* bus, size_t cursor, size_t* bytes_written) const;

  uint16_t num_channels() const { return num_channels_; }
  uint32_t sample_rate() const { return sample_rate_; }
  uint16_t bits_per_sample() const { return bits_per_sample_; }
  uint32_t total_frames() const { return total_frames_; }
  const base::StringPiece& data() const { return data_; }

 private:
  WavAudioHandler(base::StringPiece data,
                  uint16_t num_channels,
                  uint32_t sample_rate,
                  uint16_t bits_per_sample);

  const base::StringPiece data_;
  const uint16_t num_channels_;
  const uint32_t sample_rate_;
  const uint16_t bits_per_sample_;
  uint32_t total_frames_;

  DISALLOW_COPY_AND_ASSIGN(WavAudioHandler);
};

}  // namespace media

#endif  // MEDIA_AUDIO_SOUNDS_WAV_AUDIO_HANDLER_H_
