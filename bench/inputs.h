// Inputs shared by our benchmarks and the peer benchmarks beside them, so
// that each pair measures the same work in the same run.

#ifndef BENCH_INPUTS_H_
#define BENCH_INPUTS_H_

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "base/base_paths.h"
#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/path_service.h"

namespace bench {

// A file of media/test/data/, read whole; empty when it cannot be read. The
// benchmark binary sits deeper in out/ than the tests, so
// build/run_benchmarks.sh sets ORBELLE_SOURCE_ROOT.
inline std::string ReadTestFile(const char* name) {
  base::FilePath path;
  std::string contents;
  if (!base::PathService::Get(base::DIR_SOURCE_ROOT, &path) ||
      !base::ReadFileToString(path.AppendASCII("media/test/data").AppendASCII(name), &contents))
    return std::string();
  return contents;
}

// Bytes with no runs, so no codec gets an easy ride.
inline std::string PatternBytes(size_t size) {
  std::string data(size, '\0');
  for (size_t i = 0; i < size; ++i)
    data[i] = static_cast<char>(i * 131 + 7);
  return data;
}

// The subsample map of an encrypted sample of |size| bytes in |count|
// equal parts (0: no map, the whole sample encrypted), each part's first 5
// bytes clear as an H.264 NAL unit's length and header stay: pairs of clear
// and cipher byte counts.
inline std::vector<std::pair<uint32_t, uint32_t>> SubsampleLayout(size_t size, size_t count) {
  std::vector<std::pair<uint32_t, uint32_t>> layout;
  for (size_t i = 0; i < count; ++i) {
    const size_t part = i + 1 < count ? size / count : size - (count - 1) * (size / count);
    layout.emplace_back(5, static_cast<uint32_t>(part - 5));
  }
  return layout;
}

struct JSONDocument {
  const char* name;
  std::string text;
};

// A test-launcher JSON summary: one dictionary per test with its status,
// timing and captured output.
inline std::string LauncherSummaryJSON(int tests) {
  std::string json = "{\"global_tags\":[],\"all_tests\":[";
  char line[512];
  for (int i = 0; i < tests; ++i) {
    snprintf(line, sizeof(line), "%s\"MediaSuite%d.Case%d\"", i ? "," : "", i / 20, i);
    json += line;
  }
  json += "],\"disabled_tests\":[],\"per_iteration_data\":[{";
  for (int i = 0; i < tests; ++i) {
    snprintf(line, sizeof(line),
             "%s\"MediaSuite%d.Case%d\":[{\"status\":\"%s\",\"elapsed_time_ms\":%d,"
             "\"losless_snippet\":%s,\"output_snippet\":\"[ RUN      ] MediaSuite%d.Case%d\\n"
             "line \\\"quoted\\\" caf\\u00e9\\t%d\\n[       OK ] (%d ms)\\n\","
             "\"output_snippet_base64\":\"WyBSVU4gICAgICBdIE1lZGlhU3VpdGUK\"}]",
             i ? "," : "", i / 20, i, i % 97 ? "SUCCESS" : "FAILURE", i % 250,
             i % 2 ? "true" : "false", i / 20, i, i, i % 250);
    json += line;
  }
  json += "}]}";
  return json;
}

// A trace file: complete, begin/end and counter events with arguments.
inline std::string TraceJSON(int events) {
  std::string json = "{\"traceEvents\":[";
  char line[512];
  for (int i = 0; i < events; ++i) {
    snprintf(line, sizeof(line),
             "%s{\"pid\":4242,\"tid\":%d,\"ts\":%lld.%03d,\"ph\":\"%c\",\"cat\":\"media,"
             "toplevel\",\"name\":\"Pipeline::Step%d\",\"dur\":%d.%d,\"args\":{\"frames\":%d,"
             "\"rate\":%g,\"src\":\"file:///media/clip%d.webm\"}}",
             i ? "," : "", 100 + i % 8, 1700000000000LL + i * 37, i % 1000, "XBEC"[i % 4],
             i % 50, i % 900, i % 10, i, 0.25 * (i % 9), i % 13);
    json += line;
  }
  json += "],\"displayTimeUnit\":\"ms\",\"systemTraceEvents\":\"\"}";
  return json;
}

// A JSON Web Key set as a Clear Key licence carries it.
inline std::string KeySetJSON(int keys) {
  std::string json = "{\"keys\":[";
  char line[256];
  for (int i = 0; i < keys; ++i) {
    snprintf(line, sizeof(line),
             "%s{\"kty\":\"oct\",\"alg\":\"A128KW\",\"kid\":\"AAECAwQFBgcICQoLDA0O%02d\","
             "\"k\":\"BAUGBwgJCgsMDQ4PEBESEw%02d\"}",
             i ? "," : "", i % 100, (i * 7) % 100);
    json += line;
  }
  json += "],\"type\":\"temporary\"}";
  return json;
}

inline const std::vector<JSONDocument>& JSONDocuments() {
  static const std::vector<JSONDocument>* const documents = new std::vector<JSONDocument>{
      {"summary", LauncherSummaryJSON(2000)},
      {"trace", TraceJSON(2000)},
      {"keyset", KeySetJSON(8)},
  };
  return *documents;
}

// A mixed list of a few thousand URLs: every URL kind, upper-case and
// escaped hosts, IP literals in several notations, international names, dot
// segments, escapes and queries.
inline std::vector<std::string> MakeMixedURLs() {
  const char* const kSchemes[] = {"http", "HTTPS", "Http", "ws", "wss", "ftp"};
  const char* const kHosts[] = {
      "www.example.com",     "WWW.Example.COM",  "192.168.0.1",
      "0x7f.1",              "[0:0:0:0:0:0:0:1]", "b\xC3\xBC\x63her.test",
      "sub.%65xample.org",   "user:pw@host.test", "host.test:8080",
      "host.test:80",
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

inline const std::vector<std::string>& MixedURLs() {
  static const std::vector<std::string>* const urls =
      new std::vector<std::string>(MakeMixedURLs());
  return *urls;
}

// Numbers for the shortest-string and parsing pairs: short and long
// mantissas, extremes and subnormals.
constexpr double kDoubles[] = {0.1, 1.0 / 3, 123456.789, 1e-300, 6.02214076e23, 42.0, -0.5, 5e-324};
constexpr const char* kDoubleTexts[] = {"0.1", "3.141592653589793", "123456.789", "1e-300",
                                        "6.02214076e23", "42", "-0.5", "2.2250738585072014e-308"};
constexpr size_t kDoubleCount = sizeof(kDoubles) / sizeof(kDoubles[0]);

// Tasks posted per benchmark iteration in the post-and-run pairs.
constexpr int kTasksPerIteration = 1000;

// The first 8 KiB of each file the container-detection tests name: every
// container and raw stream kind the detector knows, and files it must not
// claim. Empty when a file is missing.
inline const std::vector<std::string>& ContainerProbes() {
  static const std::vector<std::string>* const probes = [] {
    const char* const kFiles[] = {
        "bear.ogv",      "9ch.ogg",          "4ch.wav",           "sfx_s16le.wav",
        "bear-1280x720.mp4", "sfx.m4a",      "bear-320x240.webm", "no_streams.webm",
        "id3_test.mp3",  "sfx.mp3",          "bear.ac3",          "bear.adts",
        "bear.aiff",     "bear.asf",         "bear.avi",          "bear.eac3",
        "bear.flac",     "bear.flv",         "bear.h261",         "bear.h263",
        "bear.mjpeg",    "bear.mpeg",        "bear.m2ts",         "bear.rm",
        "bear.swf",      "ten_byte_file",    "README",            "bali_640x360_P422.yuv",
        "bali_640x360_RGB24.rgb",
    };
    auto* result = new std::vector<std::string>;
    for (const char* file : kFiles) {
      std::string contents = ReadTestFile(file);
      if (contents.empty()) {
        result->clear();
        break;
      }
      contents.resize(std::min<size_t>(contents.size(), 8192));
      result->push_back(std::move(contents));
    }
    return result;
  }();
  return *probes;
}

// The pictures of the JPEG header pair: a camera-sized one and the smallest.
constexpr const char* kJpegFiles[] = {"pixel-1280x720.jpg", "blank-1x1.jpg"};

// Message sizes of the message-pipe pairs, and messages per iteration of
// their one-way runs.
constexpr int kMessageSizes[] = {64, 4096};
constexpr int kMessagesPerBurst = 1000;

}  // namespace bench

#endif  // BENCH_INPUTS_H_
