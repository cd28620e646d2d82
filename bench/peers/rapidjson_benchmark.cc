// RapidJSON's DOM reading and writing the documents base's JSON benchmarks
// read.

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "bench/inputs.h"
#include "benchmark/benchmark.h"

namespace {

// Times building a DOM from text and serialising a DOM through a writer, as two separate
// benchmarks over the same indexed documents. The read loop makes and destroys its document in
// each iteration, so allocation and teardown are timed along with parsing.
void BM_Peer_RapidJSONReadDocument(benchmark::State& state) {
  const bench::JSONDocument& document = bench::JSONDocuments()[state.range(0)];
  state.SetLabel(document.name);
  for (auto _ : state) {
    rapidjson::Document dom;
    dom.Parse(document.text.c_str(), document.text.size());
    if (dom.HasParseError()) {
      state.SkipWithError("parse failed");
      break;
    }
    benchmark::DoNotOptimize(&dom);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(document.text.size()));
}
BENCHMARK(BM_Peer_RapidJSONReadDocument)->DenseRange(0, 2);

void BM_Peer_RapidJSONWriteDocument(benchmark::State& state) {
  const bench::JSONDocument& document = bench::JSONDocuments()[state.range(0)];
  state.SetLabel(document.name);
  rapidjson::Document dom;
  dom.Parse(document.text.c_str(), document.text.size());
  size_t size = 0;
  for (auto _ : state) {
    // A new buffer each time, so its growth is part of the measured cost.
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    dom.Accept(writer);
    // Copied out because the buffer dies with the iteration, while the byte rate below needs the
    // output length.
    size = buffer.GetSize();
    benchmark::DoNotOptimize(buffer.GetString());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
}
BENCHMARK(BM_Peer_RapidJSONWriteDocument)->DenseRange(0, 2);

}  // namespace
