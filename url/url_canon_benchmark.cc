// Canonicalisation of a mixed list of a few thousand URLs.

#include <stdint.h>

#include <string>
#include <vector>

#include "bench/canonicalize_urls.h"
#include "bench/inputs.h"
#include "benchmark/benchmark.h"
#include "url/vurl.h"

namespace {

using bench::MixedURLs;

void BM_CanonicalizeMixedURLs(benchmark::State& state) {
  bench::CanonicalizeURLs(state, MixedURLs());
}
BENCHMARK(BM_CanonicalizeMixedURLs);

// Building VURLs: canonicalisation straight into each URL's own string.
void BM_VURLFromMixedURLs(benchmark::State& state) {
  const std::vector<std::string>& urls = MixedURLs();
  for (auto _ : state) {
    for (const std::string& input : urls) {
      VURL url(input);
      benchmark::DoNotOptimize(url.is_valid());
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(urls.size()));
}
BENCHMARK(BM_VURLFromMixedURLs);

}  // namespace
