// curl's URL API parsing and re-assembling the URLs of url's
// canonicalisation list that it accepts, beside url::Canonicalize over the
// same share. A rejection costs curl far less than a canonicalisation, so
// the list is filtered once, outside the timed loops. curl keeps much that
// we rewrite (host case, default ports, %7E, lower-case escapes), so the
// share splits in two: the URLs both write alike, on which the two do the
// same work, and the rest.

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

// curl's output for |input|, written to |written| when not null.
bool RoundTrip(CURLU* handle, const std::string& input, std::string* written = nullptr) {
  char* output = nullptr;
  if (curl_url_set(handle, CURLUPART_URL, input.c_str(), kSetFlags) != CURLUE_OK ||
      curl_url_get(handle, CURLUPART_URL, &output, kGetFlags) != CURLUE_OK)
    return false;
  benchmark::DoNotOptimize(output);
  if (written)
    *written = output;
  curl_free(output);
  return true;
}

std::string OurOutput(const std::string& input) {
  url::RawCanonOutput<1024> output;
  url::Parsed parsed;
  url::Canonicalize(input.data(), static_cast<int>(input.size()), true, nullptr, &output,
                    &parsed);
  return std::string(output.data(), static_cast<size_t>(output.length()));
}

enum Share { kAccepted, kAgreeing, kDisagreeing };

const std::vector<std::string>& CurlURLs(Share share) {
  static const std::vector<std::vector<std::string>>* const urls = [] {
    url::Initialize();
    auto* split = new std::vector<std::vector<std::string>>(3);
    CURLU* handle = curl_url();
    for (const std::string& url : bench::MixedURLs()) {
      std::string written;
      if (!RoundTrip(handle, url, &written))
        continue;
      (*split)[kAccepted].push_back(url);
      (*split)[written == OurOutput(url) ? kAgreeing : kDisagreeing].push_back(url);
    }
    curl_url_cleanup(handle);
    return split;
  }();
  return (*urls)[share];
}

void BM_Peer_CurlURLs(benchmark::State& state, Share share) {
  const std::vector<std::string>& urls = CurlURLs(share);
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
BENCHMARK_CAPTURE(BM_Peer_CurlURLs, MixedURLs, kAccepted)->Name("BM_Peer_CurlURLMixedURLs");
BENCHMARK_CAPTURE(BM_Peer_CurlURLs, AgreeingURLs, kAgreeing)->Name("BM_Peer_CurlURLAgreeingURLs");
BENCHMARK_CAPTURE(BM_Peer_CurlURLs, DisagreeingURLs, kDisagreeing)
    ->Name("BM_Peer_CurlURLDisagreeingURLs");

void BM_CanonicalizeCurlURLs(benchmark::State& state, Share share) {
  bench::CanonicalizeURLs(state, CurlURLs(share));
}
BENCHMARK_CAPTURE(BM_CanonicalizeCurlURLs, all, kAccepted)->Name("BM_CanonicalizeCurlURLs");
BENCHMARK_CAPTURE(BM_CanonicalizeCurlURLs, agreeing, kAgreeing)
    ->Name("BM_CanonicalizeCurlAgreeingURLs");
BENCHMARK_CAPTURE(BM_CanonicalizeCurlURLs, disagreeing, kDisagreeing)
    ->Name("BM_CanonicalizeCurlDisagreeingURLs");

}  // namespace
