#include <benchmark/benchmark.h>

#include "base/metrics/histogram.h"
#include "base/metrics/histogram_macros.h"
#include "base/metrics/sparse_histogram.h"

namespace base {
namespace {

void BM_HistogramAdd(benchmark::State& state) {
  HistogramBase* histogram = Histogram::FactoryGet("Bench.Add", 1, 1000000, 50, 0);
  int value = 0;
  for (auto _ : state) {
    histogram->Add(value);
    value = (value + 7919) % 1000000;
  }
}
BENCHMARK(BM_HistogramAdd);

// The whole recording site: cached slot, name check, add.
void BM_HistogramMacroSite(benchmark::State& state) {
  int value = 0;
  for (auto _ : state) {
    UMA_HISTOGRAM_COUNTS("Bench.Macro", value);
    value = (value + 7919) % 1000000;
  }
}
BENCHMARK(BM_HistogramMacroSite);

void BM_SparseHistogramAdd(benchmark::State& state) {
  HistogramBase* histogram = SparseHistogram::FactoryGet("Bench.Sparse", 0);
  int value = 0;
  for (auto _ : state) {
    histogram->Add(value);
    value = (value + 1) & 63;
  }
}
BENCHMARK(BM_SparseHistogramAdd);

}  // namespace
}  // namespace base
