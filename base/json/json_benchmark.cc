/*
 * Times JSON reading, JSON writing and dictionary insertion with the benchmark library, on
 * generated summaries and on the documents of bench/inputs.h. Input is prepared before the timed
 * loop, and the throughput is set after it. Readers count the bytes of their input and writers the
 * bytes of their output, so the two rates need not refer to the same text.
 */
#include <stddef.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/strings/stringprintf.h"
#include "base/values.h"
#include "bench/inputs.h"
#include "benchmark/benchmark.h"

namespace base {
namespace {

// A document shaped like a test-launcher summary: many small dictionaries
// with strings, integers, doubles and booleans, some text needing escapes.
std::string MakeDocument(int entries) {
  std::string json = "{\"per_iteration_data\":[";
  for (int i = 0; i < entries; ++i) {
    if (i)
      json += ",";
    // The doubled backslashes leave JSON escapes in the text for the reader to decode. Entry 15
    // gets elapsed 2.015 (15 / 7, then 15 padded to three digits) and lossless true.
    StringAppendF(&json,
                  "{\"name\":\"MediaTest.Case%d\",\"status\":\"SUCCESS\",\"elapsed\":%d.%03d,"
                  "\"lossless\":%s,\"output\":\"line one\\nline \\\"two\\\" \\u00e9\\t%d\"}",
                  i, i / 7, i % 1000, i % 2 ? "true" : "false", i);
  }
  json += "],\"global_tags\":[],\"all_tests\":[]}";
  return json;
}

void BM_JSONRead(benchmark::State& state) {
  const std::string json = MakeDocument(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // The value dies at the end of each pass, so freeing the tree is timed along with parsing.
    std::unique_ptr<Value> value = JSONReader().ReadToValue(json);
    benchmark::DoNotOptimize(value.get());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(json.size()));
}
BENCHMARK(BM_JSONRead)->Arg(10)->Arg(1000);

void BM_JSONWrite(benchmark::State& state) {
  std::unique_ptr<Value> value =
      JSONReader().ReadToValue(MakeDocument(static_cast<int>(state.range(0))));
  // Declared outside the loop because its size after the last pass stands for every pass in the
  // byte count.
  std::string json;
  for (auto _ : state) {
    JSONWriter::Write(*value, &json);
    benchmark::DoNotOptimize(json.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(json.size()));
}
BENCHMARK(BM_JSONWrite)->Arg(10)->Arg(1000);

void BM_JSONWritePretty(benchmark::State& state) {
  // The same document as BM_JSONWrite at 1000, but the bytes counted include the indentation:
  // compare times, not rates.
  std::unique_ptr<Value> value = JSONReader().ReadToValue(MakeDocument(1000));
  std::string json;
  for (auto _ : state) {
    JSONWriter::WriteWithOptions(*value, JSONWriter::WRITE_PRETTY_PRINT, &json);
    benchmark::DoNotOptimize(json.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(json.size()));
}
BENCHMARK(BM_JSONWritePretty);

// The realistic documents the peer JSON benchmarks read too.
void BM_JSONReadDocument(benchmark::State& state) {
  const bench::JSONDocument& document = bench::JSONDocuments()[state.range(0)];
  state.SetLabel(document.name);
  for (auto _ : state) {
    std::unique_ptr<Value> value = JSONReader().ReadToValue(document.text);
    // SkipWithError() only marks the run as failed, so the loop has to be left explicitly.
    if (!value) {
      state.SkipWithError("parse failed");
      break;
    }
    benchmark::DoNotOptimize(value.get());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(document.text.size()));
}
// Runs indexes 0, 1 and 2, so JSONDocuments() must hold at least three entries.
BENCHMARK(BM_JSONReadDocument)->DenseRange(0, 2);

void BM_JSONWriteDocument(benchmark::State& state) {
  const bench::JSONDocument& document = bench::JSONDocuments()[state.range(0)];
  state.SetLabel(document.name);
  // Parsed before the loop, so only writing is timed.
  std::unique_ptr<Value> value = JSONReader().ReadToValue(document.text);
  std::string json;
  for (auto _ : state) {
    JSONWriter::Write(*value, &json);
    benchmark::DoNotOptimize(json.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(json.size()));
}
BENCHMARK(BM_JSONWriteDocument)->DenseRange(0, 2);

// Dictionaries keep their entries sorted in one array: keys set in order
// append, keys set out of order move the entries after them.
void BM_DictionarySet(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  const bool in_order = state.range(1) != 0;
  std::vector<std::string> keys;
  // For i = 8 the key is "Suite1.Case00008". The suite number cycles, so the keys are not
  // generated in sorted order; i keeps them distinct.
  for (int i = 0; i < size; ++i)
    keys.push_back(StringPrintf("Suite%d.Case%05d", i % 7, i));
  std::sort(keys.begin(), keys.end());
  // The fixed seed repeats the same shuffle from run to run, keeping results comparable.
  if (!in_order)
    std::shuffle(keys.begin(), keys.end(), std::mt19937(3));
  for (auto _ : state) {
    // A fresh dictionary each pass makes every set an insertion rather than a replacement; the
    // keys contain dots, which must not be taken as paths.
    DictionaryValue dictionary;
    for (const std::string& key : keys)
      dictionary.SetIntegerWithoutPathExpansion(key, 1);
    benchmark::DoNotOptimize(&dictionary);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * size);
  state.SetLabel(in_order ? "in order" : "shuffled");
}
// The arguments are size and order; the two runs of 5000 differ only in order, which exposes the
// cost of moving entries.
BENCHMARK(BM_DictionarySet)->Args({100, 0})->Args({5000, 1})->Args({5000, 0});

}  // namespace
}  // namespace base
