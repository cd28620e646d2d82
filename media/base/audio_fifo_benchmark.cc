// Push and consume throughput of the audio FIFOs at typical device and
// decoder buffer sizes.

#include <memory>

#include "base/bind.h"
#include "benchmark/benchmark.h"
#include "media/base/audio_bus.h"
#include "media/base/audio_fifo.h"
#include "media/base/audio_pull_fifo.h"
#include "media/base/audio_push_fifo.h"

namespace media {
namespace {

// Shared by FIFOs and buses, since AudioFifo CHECKs that a bus has as many channels as its own
// storage.
constexpr int kChannels = 2;

// Frames of 441 never line up with the 1024-frame ring, so most operations
// split at its end.
void BM_AudioFifoPushConsume(benchmark::State& state) {
  const int frames = static_cast<int>(state.range(0));
  AudioFifo fifo(kChannels, 1024);
  std::unique_ptr<AudioBus> bus = AudioBus::Create(kChannels, frames);
  bus->Zero();
  for (auto _ : state) {
    // Each round takes out what it put in, so the FIFO is empty again before the next push and
    // cannot overflow.
    fifo.Push(bus.get());
    fifo.Consume(bus.get(), 0, frames);
    benchmark::DoNotOptimize(bus->channel(0));
  }
  // Items are frames, so the reported rates can be compared across buffer sizes.
  state.SetItemsProcessed(state.iterations() * frames);
}
// 128 divides 1024, so those copies never split, in contrast to 441.
BENCHMARK(BM_AudioFifoPushConsume)->Arg(128)->Arg(441);

// Only zeroes the bus, which keeps the source's share of the measured time small.
void FillBus(int /*frame_delay*/, AudioBus* bus) {
  bus->Zero();
}

void BM_AudioPullFifoConsume(benchmark::State& state) {
  const int frames = static_cast<int>(state.range(0));
  AudioPullFifo fifo(kChannels, 480, base::Bind(&FillBus));
  std::unique_ptr<AudioBus> bus = AudioBus::Create(kChannels, frames);
  for (auto _ : state) {
    fifo.Consume(bus.get(), frames);
    benchmark::DoNotOptimize(bus->channel(0));
  }
  state.SetItemsProcessed(state.iterations() * frames);
}
BENCHMARK(BM_AudioPullFifoConsume)->Arg(441)->Arg(2048);

void Sink(const AudioBus& bus, int /*frame_delay*/) {
  benchmark::DoNotOptimize(bus.channel(0));
}

void BM_AudioPushFifoPush(benchmark::State& state) {
  const int frames = static_cast<int>(state.range(0));
  AudioPushFifo fifo(base::Bind(&Sink));
  fifo.Reset(480);
  std::unique_ptr<AudioBus> bus = AudioBus::Create(kChannels, frames);
  bus->Zero();
  for (auto _ : state)
    fifo.Push(*bus);
  state.SetItemsProcessed(state.iterations() * frames);
}
// 480 equals the size passed to Reset() and 441 does not, so the runs compare matching with
// mismatched buffers.
BENCHMARK(BM_AudioPushFifoPush)->Arg(441)->Arg(480);

}  // namespace
}  // namespace media
