// The standard library's shortest double formatting and parsing.

#include <charconv>
#include <string>
#include <vector>

#include "bench/inputs.h"
#include "benchmark/benchmark.h"

namespace {

using bench::kDoubleCount;

void BM_Peer_ToChars(benchmark::State& state) {
  // The longest shortest-form double, such as -2.2250738585072014e-308, takes 24 characters, so 40
  // leave room for the terminator, which to_chars does not write.
  char buffer[40];
  size_t i = 0;
  for (auto _ : state) {
    std::to_chars_result result =
        std::to_chars(buffer, buffer + sizeof(buffer), bench::kDoubles[i++ % kDoubleCount]);
    *result.ptr = '\0';
    benchmark::DoNotOptimize(buffer);
  }
}
BENCHMARK(BM_Peer_ToChars);

void BM_Peer_FromChars(benchmark::State& state) {
  // Built before the timed loop, so that each parse starts from a known length and pays for no
  // strlen.
  const std::vector<std::string> texts(std::begin(bench::kDoubleTexts),
                                       std::end(bench::kDoubleTexts));
  size_t i = 0;
  double value = 0;
  for (auto _ : state) {
    const std::string& text = texts[i++ % kDoubleCount];
    // A failed parse leaves value at the number read before it.
    benchmark::DoNotOptimize(std::from_chars(text.data(), text.data() + text.size(), value));
    benchmark::DoNotOptimize(value);
  }
}
BENCHMARK(BM_Peer_FromChars);

}  // namespace
