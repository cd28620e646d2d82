#include <stddef.h>

#include <string>
#include <vector>

#include "base/strings/dtoa.h"
#include "base/strings/string_number_conversions.h"
#include "benchmark/benchmark.h"

namespace base {
namespace {

const double kValues[] = {0.1, 1.0 / 3, 123456.789, 1e-300, 6.02214076e23, 42.0, -0.5, 5e-324};

const char* const kTexts[] = {"0.1", "3.141592653589793", "123456.789", "1e-300", "6.02214076e23",
                              "42", "-0.5", "2.2250738585072014e-308"};

void BM_GFmt(benchmark::State& state) {
  char buffer[40];
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(decimal::g_fmt(buffer, kValues[i++ % 8]));
  }
}
BENCHMARK(BM_GFmt);

void BM_DoubleToString(benchmark::State& state) {
  size_t i = 0;
  for (auto _ : state) {
    std::string s = DoubleToString(kValues[i++ % 8]);
    benchmark::DoNotOptimize(s.data());
  }
}
BENCHMARK(BM_DoubleToString);

void BM_Strtod(benchmark::State& state) {
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(decimal::strtod(kTexts[i++ % 8], nullptr));
  }
}
BENCHMARK(BM_Strtod);

void BM_StrtodLongMantissa(benchmark::State& state) {
  const std::string text = "0." + std::string(state.range(0), '3') + "e5";
  for (auto _ : state) {
    benchmark::DoNotOptimize(decimal::strtod(text.c_str(), nullptr));
  }
}
BENCHMARK(BM_StrtodLongMantissa)->Arg(20)->Arg(200)->Arg(2000);

void BM_StringToDouble(benchmark::State& state) {
  const std::vector<std::string> texts(std::begin(kTexts), std::end(kTexts));
  size_t i = 0;
  double value;
  for (auto _ : state) {
    benchmark::DoNotOptimize(StringToDouble(texts[i++ % 8], &value));
  }
}
BENCHMARK(BM_StringToDouble);

}  // namespace
}  // namespace base
