/*
 * Maps a sample rate in hertz to its metrics value by searching a fixed table.
 */
#include "media/audio/sample_rates.h"

#include "base/logging.h"

namespace media {

bool ToAudioSampleRate(int sample_rate, AudioSampleRate* asr) {
  // Required even when the rate turns out not to be listed.
  CHECK(asr);
  static const struct {
    int rate;
    AudioSampleRate value;
  } kRates[] = {{8000, k8000Hz},     {16000, k16000Hz},   {32000, k32000Hz},
                {48000, k48000Hz},   {96000, k96000Hz},   {11025, k11025Hz},
                {22050, k22050Hz},   {44100, k44100Hz},   {88200, k88200Hz},
                {176400, k176400Hz}, {192000, k192000Hz}, {24000, k24000Hz},
                {384000, k384000Hz}};
  for (const auto& entry : kRates) {
    // Only exact matches count: 44100 gives k44100Hz, while 44101 falls through to false.
    if (entry.rate == sample_rate) {
      *asr = entry.value;
      return true;
    }
  }
  return false;
}

}  // namespace media
