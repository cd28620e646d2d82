// nlohmann-json reading and writing the documents base's JSON benchmarks
// read.

#include <nlohmann/json.hpp>

#include <string>

#include "bench/inputs.h"
#include "benchmark/benchmark.h"

namespace {

// Times parsing text into a DOM and dumping a DOM back to text, as two separate benchmarks over
// the same indexed documents. The read side counts input bytes and the write side output bytes, so
// their rates have different bases.
void BM_Peer_NlohmannReadDocument(benchmark::State& state) {
  const bench::JSONDocument& document = bench::JSONDocuments()[state.range(0)];
  state.SetLabel(document.name);
  for (auto _ : state) {
    // With exceptions turned off by the last argument, malformed text yields a discarded value,
    // which the check below tests.
    nlohmann::json value = nlohmann::json::parse(document.text, nullptr, false);
    if (value.is_discarded()) {
      state.SkipWithError("parse failed");
      break;
    }
    benchmark::DoNotOptimize(&value);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(document.text.size()));
}
BENCHMARK(BM_Peer_NlohmannReadDocument)->DenseRange(0, 2);

void BM_Peer_NlohmannWriteDocument(benchmark::State& state) {
  const bench::JSONDocument& document = bench::JSONDocuments()[state.range(0)];
  state.SetLabel(document.name);
  const nlohmann::json value = nlohmann::json::parse(document.text);
  std::string json;
  for (auto _ : state) {
    json = value.dump();
    benchmark::DoNotOptimize(json.data());
  }
  // The length of the last dump stands for every iteration, since the value never changes.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(json.size()));
}
BENCHMARK(BM_Peer_NlohmannWriteDocument)->DenseRange(0, 2);

}  // namespace
