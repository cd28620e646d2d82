// Container detection as the demuxer does it on open: the first 8 KiB of a
// file, once per file.

#include <stdint.h>

#include <string>
#include <vector>

#include "bench/inputs.h"
#include "benchmark/benchmark.h"
#include "media/base/container_names.h"

namespace media {
namespace {

void BM_DetermineContainer(benchmark::State& state) {
  const std::vector<std::string>& probes = bench::ContainerProbes();
  if (probes.empty()) {
    state.SkipWithError("media/test/data not found; set ORBELLE_SOURCE_ROOT");
    return;
  }
  for (auto _ : state) {
    for (const std::string& probe : probes) {
      benchmark::DoNotOptimize(container_names::DetermineContainer(
          reinterpret_cast<const uint8_t*>(probe.data()), static_cast<int>(probe.size())));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(probes.size()));
}
BENCHMARK(BM_DetermineContainer);

}  // namespace
}  // namespace media
