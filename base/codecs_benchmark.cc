/*
 * Measures throughput of the digest and Base64 code on 64 bytes and on 1 MiB (1 << 20). Inputs are
 * built before the timed loop, so their cost is not counted, and SetBytesProcessed turns
 * iterations times input size into a rate. DoNotOptimize keeps the compiler from dropping results
 * that nothing else reads.
 */
#include <stddef.h>

#include <string>

#include "base/base64.h"
#include "base/md5.h"
#include "base/modp_b64.h"
#include "base/sha1.h"
#include "bench/inputs.h"
#include "benchmark/benchmark.h"

namespace base {
namespace {

using bench::PatternBytes;

void BM_MD5(benchmark::State& state) {
  const std::string data = PatternBytes(static_cast<size_t>(state.range(0)));
  MD5Digest digest;
  for (auto _ : state) {
    MD5Sum(data.data(), data.size(), &digest);
    benchmark::DoNotOptimize(digest.a);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_MD5)->Arg(64)->Arg(1 << 20);

void BM_SHA1(benchmark::State& state) {
  const std::string data = PatternBytes(static_cast<size_t>(state.range(0)));
  unsigned char hash[kSHA1Length];
  for (auto _ : state) {
    SHA1HashBytes(reinterpret_cast<const unsigned char*>(data.data()), data.size(), hash);
    benchmark::DoNotOptimize(hash);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_SHA1)->Arg(64)->Arg(1 << 20);

void BM_Base64Encode(benchmark::State& state) {
  const std::string data = PatternBytes(static_cast<size_t>(state.range(0)));
  // Declared outside the loop, so the same string object receives the result of every iteration.
  std::string encoded;
  for (auto _ : state) {
    Base64Encode(data, &encoded);
    benchmark::DoNotOptimize(encoded.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Base64Encode)->Arg(64)->Arg(1 << 20);

void BM_Base64Decode(benchmark::State& state) {
  std::string encoded;
  Base64Encode(PatternBytes(static_cast<size_t>(state.range(0))), &encoded);
  std::string decoded;
  for (auto _ : state) {
    Base64Decode(encoded, &decoded);
    benchmark::DoNotOptimize(decoded.data());
  }
  // The rate counts the encoded characters read, not the bytes produced: 64 bytes encode to 22
  // groups of 4, which is 88 characters.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(encoded.size()));
}
BENCHMARK(BM_Base64Decode)->Arg(64)->Arg(1 << 20);

// The decoder alone into one buffer sized before the loop: Base64Decode
// above also makes a fresh scratch string per call, which keeps the output
// untouched on failure.
void BM_Base64DecodeIntoBuffer(benchmark::State& state) {
  std::string encoded;
  Base64Encode(PatternBytes(static_cast<size_t>(state.range(0))), &encoded);
  // Sized from the encoded length before decoding. The string is not shortened to the decoded
  // length afterwards, so its size does not tell how much was written.
  std::string decoded(modp_b64_decode_len(encoded.size()), '\0');
  for (auto _ : state) {
    benchmark::DoNotOptimize(modp_b64_decode(&decoded[0], encoded.data(), encoded.size()));
    benchmark::DoNotOptimize(decoded.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(encoded.size()));
}
BENCHMARK(BM_Base64DecodeIntoBuffer)->Arg(64)->Arg(1 << 20);

}  // namespace
}  // namespace base
