// Ratios, request sizes and the order of SetRatio, Flush and Resample calls
// come from clients (the audio shifter follows clocks it is given). Every
// channel must come out exactly as a mono resampler driven the same way.

#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/bind.h"
#include "base/logging.h"
#include "media/base/audio_bus.h"
#include "media/base/multi_channel_resampler.h"
#include "media/base/sinc_resampler.h"

namespace {

// A failed check aborts, so that the fuzzer keeps the input that caused it.
const bool kAbortOnFatal =
    (logging::SetLogAssertHandler([](const std::string&) { abort(); }), true);

// Hands out the input as a stream of choices. Past the end each read gives zero, so an operation
// cut short still gets arguments.
class Input {
 public:
  explicit Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool empty() const { return pos_ >= size_; }
  uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  uint16_t Word() { return static_cast<uint16_t>(Byte() | Byte() << 8); }
  // 0.1 to 10, denser near 1.
  double Ratio() { return std::pow(10.0, (Word() / 65535.0) * 2 - 1); }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

// A different tone per channel, continuous across reads.
struct Tone {
  int channel;
  // Counts frames handed out, so a tone goes on where its last read ended.
  int64_t position = 0;
  void Read(int frames, float* destination) {
    for (int i = 0; i < frames; ++i, ++position) {
      destination[i] = static_cast<float>(std::sin(0.013 * (channel + 1) * position) +
                                          0.25 * std::sin(0.31 * position + channel));
    }
  }
};

// Fills all channels of one bus in a single callback, where each twin reads its own Tone.
struct Sources {
  std::vector<Tone> tones;
  void ReadAll(int /* frame_delay */, media::AudioBus* bus) {
    for (int ch = 0; ch < bus->channels(); ++ch)
      tones[ch].Read(bus->frames(), bus->channel(ch));
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input input(data, size);
  // 2 to 8 channels: a byte of 9 gives 2 + 9 % 7 = 4.
  const int channels = 2 + input.Byte() % 7;
  const int kRequestSizes[] = {128, 256, 512, 1024, 2048, 8192};
  const int request_frames = kRequestSizes[input.Byte() % 6];
  const double ratio = input.Ratio();

  Sources sources;
  // Separate copies, because each side moves its own positions forward as it reads.
  std::vector<Tone> twin_tones;
  for (int ch = 0; ch < channels; ++ch) {
    sources.tones.push_back(Tone{ch});
    twin_tones.push_back(Tone{ch});
  }
  media::MultiChannelResampler resampler(
      channels, ratio, request_frames, base::Bind(&Sources::ReadAll, base::Unretained(&sources)));
  std::vector<std::unique_ptr<media::SincResampler>> twins;
  for (int ch = 0; ch < channels; ++ch) {
    // The twins keep pointers to elements of twin_tones, so that vector must be full by now:
    // growing it later could move the tones and leave the pointers dangling.
    twins.push_back(std::make_unique<media::SincResampler>(
        ratio, request_frames, base::Bind(&Tone::Read, base::Unretained(&twin_tones[ch]))));
  }

  std::vector<float> expected;
  // The cap of 64 operations bounds the time a long input can take.
  for (int op = 0; op < 64 && !input.empty(); ++op) {
    switch (input.Byte() % 4) {
      case 0: {
        const double new_ratio = input.Ratio();
        // Both sides must get the same ratio before the next Resample(), or their outputs would
        // part.
        resampler.SetRatio(new_ratio);
        for (auto& twin : twins)
          twin->SetRatio(new_ratio);
        break;
      }
      case 1:
        // Flush() does not rewind the tones, so both sides read on from their current positions.
        resampler.Flush();
        for (auto& twin : twins)
          twin->Flush();
        break;
      // Remainders 2 and 3 both land here, so half of all byte values resample.
      default: {
        // 1 to 4096 frames, which may be less or more than request_frames.
        const int frames = 1 + input.Word() % 4096;
        std::unique_ptr<media::AudioBus> bus = media::AudioBus::Create(channels, frames);
        resampler.Resample(frames, bus.get());
        expected.resize(frames);
        for (int ch = 0; ch < channels; ++ch) {
          twins[ch]->Resample(frames, expected.data());
          for (int i = 0; i < frames; ++i)
            CHECK_EQ(expected[i], bus->channel(ch)[i]) << "channel " << ch << " frame " << i;
        }
        break;
      }
    }
  }
  return 0;
}
