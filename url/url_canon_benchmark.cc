// Canonicalisation of a mixed list of a few thousand URLs.

#include <stdint.h>

#include <string>
#include <vector>

#include "bench/inputs.h"
#include "benchmark/benchmark.h"
#include "url/url_canon.h"
#include "url/url_util.h"
#include "url/vurl.h"

namespace {

using bench::MixedURLs;

// Into an inline buffer, as the library's own callers do: no heap for
// ordinary URLs.
void BM_CanonicalizeMixedURLs(benchmark::State& state) {
  const std::vector<std::string>& urls = MixedURLs();
  url::Initialize();
  int64_t bytes = 0;
  for (auto _ : state) {
    for (const std::string& input : urls) {
      url::RawCanonOutput<1024> output;
      url::Parsed parsed;
      bool valid = url::Canonicalize(input.data(),
                                     static_cast<int>(input.size()), true,
                                     nullptr, &output, &parsed);
      benchmark::DoNotOptimize(valid);
      benchmark::DoNotOptimize(output.data());
      bytes += static_cast<int64_t>(input.size());
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(urls.size()));
  state.SetBytesProcessed(bytes);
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
