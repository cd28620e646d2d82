// Canonicalisation of a mixed list of a few thousand URLs: every URL kind,
// upper-case and escaped hosts, IP literals in several notations,
// international names, dot segments, escapes and queries.

#include <stdint.h>

#include <string>
#include <vector>

#include "benchmark/benchmark.h"
#include "url/url_canon.h"
#include "url/url_util.h"
#include "url/vurl.h"

namespace {

std::vector<std::string> MakeMixedURLs() {
  const char* const kSchemes[] = {"http", "HTTPS", "Http", "ws", "wss", "ftp"};
  const char* const kHosts[] = {
      "www.example.com",     "WWW.Example.COM",  "192.168.0.1",
      "0x7f.1",              "[0:0:0:0:0:0:0:1]", "b\xC3\xBC" "cher.de",
      "sub.%65xample.org",   "user:pw@host.net",  "host.net:8080",
      "host.net:80",
  };
  const char* const kPaths[] = {
      "/",
      "/a/b/c.html",
      "/a/./b/../c/%7Euser/index.php",
      "/media/clip%20one.webm",
      "/\xC3\xA9t\xC3\xA9/path",
      "\\windows\\style\\path",
      "/very/long/path/with/many/segments/to/walk/through/file.mp4",
  };
  const char* const kTails[] = {
      "", "?q=1", "?a=b&c=d e#frag", "#top", "?x=<y>&z='w'",
  };
  const char* const kOthers[] = {
      "file:///home/user/media/clip.mp4",
      "file://server/share/file.txt",
      "filesystem:http://example.com/temporary/dir/file.webm",
      "mailto:someone@example.com?subject=hello there",
      "javascript:void(0)",
      "data:text/plain;base64,SGVsbG8=",
      "about:blank",
  };

  std::vector<std::string> urls;
  for (const char* scheme : kSchemes) {
    for (const char* host : kHosts) {
      for (const char* path : kPaths) {
        for (const char* tail : kTails)
          urls.push_back(std::string(scheme) + "://" + host + path + tail);
      }
    }
  }
  // Interleave the other kinds so that each makes up a share of the list.
  std::vector<std::string> mixed;
  size_t other = 0;
  for (size_t i = 0; i < urls.size(); i++) {
    mixed.push_back(urls[i]);
    if (i % 8 == 0)
      mixed.push_back(kOthers[other++ % (sizeof(kOthers) / sizeof(kOthers[0]))]);
  }
  return mixed;
}

const std::vector<std::string>& MixedURLs() {
  static const std::vector<std::string>* const urls =
      new std::vector<std::string>(MakeMixedURLs());
  return *urls;
}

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
