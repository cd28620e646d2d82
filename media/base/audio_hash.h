#ifndef MEDIA_BASE_AUDIO_HASH_H_
#define MEDIA_BASE_AUDIO_HASH_H_

#include <stddef.h>
#include <stdint.h>

#include <string>

#include "base/macros.h"

namespace media {

class AudioBus;

// Condenses rendered audio into six numbers so that a test can compare a
// whole playback at once. Sensitive to sample order, channel order and
// position in the stream, but not to how the stream was cut into buses;
// the text form rounds to two decimals so tiny changes leave it unchanged.
class AudioHash {
 public:
  AudioHash();
  ~AudioHash();

  // Folds the first |frames| frames of every channel in, continuing the
  // stream where the previous call ended.
  void Update(const AudioBus* audio_bus, int frames);

  // Six "%.2f," values.
  std::string ToString() const;

  // Whether each of the six values in |other| (a ToString() text) is within
  // |tolerance| of ours.
  bool IsEquivalent(const std::string& other, double tolerance) const;

 private:
  float audio_hash_[6];

  // Frames folded in so far; positions the stream for the next Update().
  uint32_t sample_count_;
};

}  // namespace media

#endif  // MEDIA_BASE_AUDIO_HASH_H_
