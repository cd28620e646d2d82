// libmagic classifying the same first 8 KiB of each test file that
// media::container_names::DetermineContainer reads, its database loaded
// once outside the timed loop.

#include <magic.h>

#include <stdint.h>

#include <string>
#include <vector>

#include "bench/inputs.h"
#include "benchmark/benchmark.h"

namespace {

void BM_Peer_MagicBuffer(benchmark::State& state) {
  const std::vector<std::string>& probes = bench::ContainerProbes();
  if (probes.empty()) {
    state.SkipWithError("media/test/data not found; set ORBELLE_SOURCE_ROOT");
    return;
  }
  magic_t cookie = magic_open(MAGIC_MIME_TYPE);
  if (!cookie || magic_load(cookie, nullptr) != 0) {
    state.SkipWithError("no magic database");
    if (cookie)
      magic_close(cookie);
    return;
  }
  for (auto _ : state) {
    for (const std::string& probe : probes)
      benchmark::DoNotOptimize(magic_buffer(cookie, probe.data(), probe.size()));
  }
  magic_close(cookie);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(probes.size()));
}
BENCHMARK(BM_Peer_MagicBuffer);

}  // namespace
