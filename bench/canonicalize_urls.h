// url::Canonicalize over a list of URLs, shared by the canonicalisation
// benchmark and by the runs over each peer's share of the list.

#ifndef BENCH_CANONICALIZE_URLS_H_
#define BENCH_CANONICALIZE_URLS_H_

#include <stdint.h>

#include <string>
#include <vector>

#include "benchmark/benchmark.h"
#include "url/url_canon.h"
#include "url/url_util.h"

namespace bench {

// Into an inline buffer, as the library's own callers do: no heap for
// ordinary URLs.
inline void CanonicalizeURLs(benchmark::State& state, const std::vector<std::string>& urls) {
  url::Initialize();
  int64_t bytes = 0;
  for (auto _ : state) {
    for (const std::string& input : urls) {
      url::RawCanonOutput<1024> output;
      url::Parsed parsed;
      bool valid = url::Canonicalize(input.data(), static_cast<int>(input.size()), true, nullptr,
                                     &output, &parsed);
      benchmark::DoNotOptimize(valid);
      benchmark::DoNotOptimize(output.data());
      bytes += static_cast<int64_t>(input.size());
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(urls.size()));
  state.SetBytesProcessed(bytes);
}

}  // namespace bench

#endif  // BENCH_CANONICALIZE_URLS_H_
