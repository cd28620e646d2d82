#include "media/base/audio_hash.h"

#include <cmath>
#include <sstream>

#include "base/strings/stringprintf.h"
#include "media/base/audio_bus.h"

namespace media {

AudioHash::AudioHash() : audio_hash_(), sample_count_(0) {}

AudioHash::~AudioHash() {}

void AudioHash::Update(const AudioBus* audio_bus, int frames) {
  // 2 * pi * pi, in double precision.
  static const double kPiSquaredTimesTwo = 2.0 * M_PI * M_PI;
  for (int ch = 0; ch < audio_bus->channels(); ++ch) {
    const float* channel = audio_bus->channel(ch);
    for (uint32_t i = 0; i < static_cast<uint32_t>(frames); ++i) {
      const uint32_t kSampleIndex = sample_count_ + i;
      const uint32_t kHashIndex = (kSampleIndex * (ch + 1)) % arraysize(audio_hash_);

      // Channel 0 carries the stream position through a sine term, so even
      // silence hashes differently depending on what came before.
      if (ch == 0) {
        audio_hash_[kHashIndex] += channel[i] + std::sin(kSampleIndex * kPiSquaredTimesTwo);
      } else {
        audio_hash_[kHashIndex] += channel[i];
      }
    }
  }

  sample_count_ += static_cast<uint32_t>(frames);
}

std::string AudioHash::ToString() const {
  std::string result;
  for (size_t i = 0; i < arraysize(audio_hash_); ++i)
    result += base::StringPrintf("%.2f,", audio_hash_[i]);
  return result;
}

bool AudioHash::IsEquivalent(const std::string& other, double tolerance) const {
  float other_hash;
  char comma;

  std::stringstream is(other);
  for (size_t i = 0; i < arraysize(audio_hash_); ++i) {
    // A text with fewer than six readable values is not equivalent.
    if (!(is >> other_hash >> comma))
      return false;
    if (std::fabs(audio_hash_[i] - other_hash) > tolerance)
      return false;
  }
  return true;
}

}  // namespace media
