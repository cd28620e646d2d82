// curl's URL API parsing and re-assembling the URLs of url's
// canonicalisation list that it accepts, beside url::Canonicalize over the
// same share. A rejection costs curl far less than a canonicalisation, so
// the list is filtered once, outside the timed loops.

#include <curl/curl.h>

#include <stdint.h>

#include <string>
#include <vector>

#include "bench/canonicalize_urls.h"
#include "bench/inputs.h"
#include "benchmark/benchmark.h"

namespace {

// Unknown schemes (mailto:, data:, ...) must still parse, as they do for
// url::Canonicalize; international hosts come back in punycode, as ours do.
constexpr unsigned int kSetFlags = CURLU_NON_SUPPORT_SCHEME | CURLU_URLENCODE;
constexpr unsigned int kGetFlags = CURLU_PUNYCODE;

bool RoundTrip(CURLU* handle, const std::string& input) {
  char* output = nullptr;
  if (curl_url_set(handle, CURLUPART_URL, input.c_str(), kSetFlags) != CURLUE_OK ||
      curl_url_get(handle, CURLUPART_URL, &output, kGetFlags) != CURLUE_OK)
    return false;
  benchmark::DoNotOptimize(output);
  curl_free(output);
  return true;
}

const std::vector<std::string>& CurlURLs() {
  static const std::vector<std::string>* const urls = [] {
    auto* accepted = new std::vector<std::string>;
    CURLU* handle = curl_url();
    for (const std::string& url : bench::MixedURLs()) {
      if (RoundTrip(handle, url))
        accepted->push_back(url);
    }
    curl_url_cleanup(handle);
    return accepted;
  }();
  return *urls;
}

void BM_Peer_CurlURLMixedURLs(benchmark::State& state) {
  const std::vector<std::string>& urls = CurlURLs();
  CURLU* handle = curl_url();
  for (auto _ : state) {
    for (const std::string& input : urls)
      benchmark::DoNotOptimize(RoundTrip(handle, input));
  }
  curl_url_cleanup(handle);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(urls.size()));
  state.counters["share"] = static_cast<double>(urls.size()) / bench::MixedURLs().size();
}
BENCHMARK(BM_Peer_CurlURLMixedURLs);

void BM_CanonicalizeCurlURLs(benchmark::State& state) {
  bench::CanonicalizeURLs(state, CurlURLs());
}
BENCHMARK(BM_CanonicalizeCurlURLs);

}  // namespace
