// Every header parser reads through the bit reader: the figure of merit is
// bits per second for mixed small reads and for long skips.

#include <stdint.h>

#include <vector>

#include "benchmark/benchmark.h"
#include "media/base/bit_reader.h"

namespace media {
namespace {

std::vector<uint8_t> MakeData(size_t size) {
  std::vector<uint8_t> data(size);
  for (size_t i = 0; i < size; ++i)
    data[i] = static_cast<uint8_t>(i * 37 + 11);
  return data;
}

void BM_ReadSmallFields(benchmark::State& state) {
  const std::vector<uint8_t> data = MakeData(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    BitReader reader(data.data(), static_cast<int>(data.size()));
    uint32_t value;
    uint64_t sum = 0;
    int width = 1;
    while (reader.ReadBits(width, &value)) {
      sum += value;
      width = width % 13 + 1;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadSmallFields)->Arg(4096);

void BM_SkipLong(benchmark::State& state) {
  const std::vector<uint8_t> data = MakeData(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    BitReader reader(data.data(), static_cast<int>(data.size()));
    bool flag;
    while (reader.SkipBits(1021) && reader.ReadFlag(&flag))
      benchmark::DoNotOptimize(flag);
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SkipLong)->Arg(65536);

}  // namespace
}  // namespace media
