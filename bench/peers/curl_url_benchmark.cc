// curl's URL API parsing and re-assembling the URL list url's
// canonicalisation benchmark reads.

#include <curl/curl.h>

#include <stdint.h>

#include "bench/inputs.h"
#include "benchmark/benchmark.h"

namespace {

void BM_Peer_CurlURLMixedURLs(benchmark::State& state) {
  const std::vector<std::string>& urls = bench::MixedURLs();
  CURLU* handle = curl_url();
  for (auto _ : state) {
    for (const std::string& input : urls) {
      // Unknown schemes (mailto:, data:, ...) must still parse, as they do
      // for url::Canonicalize.
      CURLUcode code = curl_url_set(handle, CURLUPART_URL, input.c_str(),
                                    CURLU_NON_SUPPORT_SCHEME | CURLU_URLENCODE);
      char* output = nullptr;
      if (code == CURLUE_OK && curl_url_get(handle, CURLUPART_URL, &output, 0) == CURLUE_OK) {
        benchmark::DoNotOptimize(output);
        curl_free(output);
      }
    }
  }
  curl_url_cleanup(handle);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(urls.size()));
}
BENCHMARK(BM_Peer_CurlURLMixedURLs);

}  // namespace
