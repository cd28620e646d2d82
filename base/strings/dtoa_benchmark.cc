/*
 * Times the double-to-text and text-to-double paths, running each decimal routine beside the base
 * function that wraps it, so the wrapper's cost shows as the difference. Most loops step through
 * shared inputs with an index taken modulo kDoubleCount.
 */
#include <stddef.h>

#include <string>
#include <vector>

#include "base/strings/dtoa.h"
#include "base/strings/string_number_conversions.h"
#include "bench/inputs.h"
#include "benchmark/benchmark.h"

namespace base {
namespace {

using bench::kDoubleCount;

void BM_GFmt(benchmark::State& state) {
  char buffer[40];
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(decimal::g_fmt(buffer, bench::kDoubles[i++ % kDoubleCount]));
  }
}
BENCHMARK(BM_GFmt);

void BM_DoubleToString(benchmark::State& state) {
  size_t i = 0;
  for (auto _ : state) {
    std::string s = DoubleToString(bench::kDoubles[i++ % kDoubleCount]);
    benchmark::DoNotOptimize(s.data());
  }
}
BENCHMARK(BM_DoubleToString);

void BM_Strtod(benchmark::State& state) {
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(decimal::strtod(bench::kDoubleTexts[i++ % kDoubleCount], nullptr));
  }
}
BENCHMARK(BM_Strtod);

void BM_StrtodLongMantissa(benchmark::State& state) {
  // The argument is the number of 3s: 20 gives the 24-character "0.", twenty digits and "e5".
  const std::string text = "0." + std::string(state.range(0), '3') + "e5";
  for (auto _ : state) {
    benchmark::DoNotOptimize(decimal::strtod(text.c_str(), nullptr));
  }
}
BENCHMARK(BM_StrtodLongMantissa)->Arg(20)->Arg(200)->Arg(2000);

void BM_StringToDouble(benchmark::State& state) {
  // StringToDouble takes a std::string, so the strings are built beforehand to keep their
  // construction out of the timed loop.
  const std::vector<std::string> texts(std::begin(bench::kDoubleTexts), std::end(bench::kDoubleTexts));
  size_t i = 0;
  double value;
  for (auto _ : state) {
    benchmark::DoNotOptimize(StringToDouble(texts[i++ % kDoubleCount], &value));
  }
}
BENCHMARK(BM_StringToDouble);

}  // namespace
}  // namespace base
