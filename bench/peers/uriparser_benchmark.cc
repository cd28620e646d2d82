// uriparser parsing, normalising and re-assembling the URL list url's
// canonicalisation benchmark reads.

#include <uriparser/Uri.h>

#include <stdint.h>

#include <string>

#include "bench/inputs.h"
#include "benchmark/benchmark.h"

namespace {

void BM_Peer_UriparserMixedURLs(benchmark::State& state) {
  const std::vector<std::string>& urls = bench::MixedURLs();
  std::string output(4096, '\0');
  for (auto _ : state) {
    for (const std::string& input : urls) {
      UriUriA uri;
      const char* error = nullptr;
      if (uriParseSingleUriExA(&uri, input.data(), input.data() + input.size(), &error) !=
          URI_SUCCESS)
        continue;
      uriNormalizeSyntaxA(&uri);
      int written = 0;
      uriToStringA(&output[0], &uri, static_cast<int>(output.size()), &written);
      benchmark::DoNotOptimize(output.data());
      uriFreeUriMembersA(&uri);
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(urls.size()));
}
BENCHMARK(BM_Peer_UriparserMixedURLs);

}  // namespace
