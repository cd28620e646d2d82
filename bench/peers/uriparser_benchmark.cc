// uriparser parsing, normalising and re-assembling the URLs of url's
// canonicalisation list that it accepts, beside url::Canonicalize over the
// same share; the list is filtered once, outside the timed loops.

#include <uriparser/Uri.h>

#include <stdint.h>

#include <string>
#include <vector>

#include "bench/canonicalize_urls.h"
#include "bench/inputs.h"
#include "benchmark/benchmark.h"

namespace {

// True only if all three steps succeed. The output's size is the capacity, terminator included, so
// 4096 bytes hold a result of at most 4095 characters and a longer one counts as rejected.
bool RoundTrip(const std::string& input, std::string* output) {
  UriUriA uri;
  const char* error = nullptr;
  if (uriParseSingleUriExA(&uri, input.data(), input.data() + input.size(), &error) != URI_SUCCESS)
    return false;
  int written = 0;
  // A failure here must still reach the free below, since the parse has already allocated members
  // of the URI.
  const bool ok =
      uriNormalizeSyntaxA(&uri) == URI_SUCCESS &&
      uriToStringA(&(*output)[0], &uri, static_cast<int>(output->size()), &written) == URI_SUCCESS;
  benchmark::DoNotOptimize(output->data());
  uriFreeUriMembersA(&uri);
  return ok;
}

const std::vector<std::string>& UriparserURLs() {
  // Built on the first call and never deleted, so the returned reference stays valid until exit.
  static const std::vector<std::string>* const urls = [] {
    auto* accepted = new std::vector<std::string>;
    std::string output(4096, '\0');
    for (const std::string& url : bench::MixedURLs()) {
      if (RoundTrip(url, &output))
        accepted->push_back(url);
    }
    return accepted;
  }();
  return *urls;
}

void BM_Peer_UriparserMixedURLs(benchmark::State& state) {
  // Fetched before the loop, so that a first call's filtering is not timed.
  const std::vector<std::string>& urls = UriparserURLs();
  std::string output(4096, '\0');
  for (auto _ : state) {
    for (const std::string& input : urls)
      benchmark::DoNotOptimize(RoundTrip(input, &output));
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(urls.size()));
  // Accepted URLs over all: 3 of 4 would give 0.75. The cast avoids integer division.
  state.counters["share"] = static_cast<double>(urls.size()) / bench::MixedURLs().size();
}
BENCHMARK(BM_Peer_UriparserMixedURLs);

void BM_CanonicalizeUriparserURLs(benchmark::State& state) {
  // The argument is evaluated before the call, so filtering precedes any timing inside it.
  bench::CanonicalizeURLs(state, UriparserURLs());
}
BENCHMARK(BM_CanonicalizeUriparserURLs);

}  // namespace
