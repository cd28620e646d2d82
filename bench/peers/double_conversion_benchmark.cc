// double-conversion's shortest formatting and parsing.

#include <double-conversion/double-conversion.h>

#include <string>
#include <vector>

#include "bench/inputs.h"
#include "benchmark/benchmark.h"

namespace {

using bench::kDoubleCount;
using double_conversion::DoubleToStringConverter;
using double_conversion::StringBuilder;
using double_conversion::StringToDoubleConverter;

void BM_Peer_DoubleConversionToShortest(benchmark::State& state) {
  const DoubleToStringConverter& converter = DoubleToStringConverter::EcmaScriptConverter();
  char buffer[40];
  size_t i = 0;
  for (auto _ : state) {
    // A builder takes no more text once Finalize has run, so each iteration makes a new one over
    // the same buffer; Finalize writes the terminator and returns the buffer's start.
    StringBuilder builder(buffer, sizeof(buffer));
    converter.ToShortest(bench::kDoubles[i++ % kDoubleCount], &builder);
    benchmark::DoNotOptimize(builder.Finalize());
  }
}
BENCHMARK(BM_Peer_DoubleConversionToShortest);

void BM_Peer_DoubleConversionStringToDouble(benchmark::State& state) {
  // With NO_FLAGS the whole text must be a number: trailing junk yields the second 0.0 rather than
  // an error, and the null symbols leave spellings of infinity and NaN unrecognised.
  const StringToDoubleConverter converter(StringToDoubleConverter::NO_FLAGS, 0.0, 0.0, nullptr,
                                          nullptr);
  const std::vector<std::string> texts(std::begin(bench::kDoubleTexts),
                                       std::end(bench::kDoubleTexts));
  size_t i = 0;
  for (auto _ : state) {
    const std::string& text = texts[i++ % kDoubleCount];
    // Receives the number of characters consumed; the loop uses only the returned value.
    int processed = 0;
    benchmark::DoNotOptimize(
        converter.StringToDouble(text.data(), static_cast<int>(text.size()), &processed));
  }
}
BENCHMARK(BM_Peer_DoubleConversionStringToDouble);

}  // namespace
