// Validation is one forward pass over a received message; sending a small
// message through a pipe and reading it back is the bindings' common path.

#include <stdint.h>

#include <vector>

#include "bench/tether_init.h"
#include "benchmark/benchmark.h"
#include "tether/public/cpp/bindings/lib/message_builder.h"
#include "tether/public/cpp/bindings/message.h"
#include "tether/public/cpp/bindings/message_header_validator.h"
#include "tether/public/cpp/bindings/tests/sample_message.h"
#include "tether/public/cpp/system/message_pipe.h"

namespace {

// Both validators run over the same untouched message in each pass, so one build ahead of the loop
// is enough.
void BM_ValidateSampleRequest(benchmark::State& state) {
  const uint32_t variant = 15;  // every optional part present
  const size_t size = tether::test::SampleRequestSize(variant);
  // 64-bit words give the message 8-byte alignment. The division rounds down, so this relies on
  // the sample size being a multiple of 8.
  std::vector<uint64_t> words(size / 8);
  tether::internal::Buffer buffer(words.data(), size);
  tether::test::BuildSampleRequest(variant, &buffer);
  const uint32_t num_bytes = static_cast<uint32_t>(size);
  for (auto _ : state) {
    // The body check runs only if the header check passes; the timing covers both because the
    // message is well formed.
    bool valid =
        tether::internal::ValidateMessageHeader(words.data(), num_bytes, nullptr, "bench") &&
        tether::test::ValidateSampleRequest(words.data(), num_bytes,
                                            tether::test::kSampleNumHandles, nullptr);
    benchmark::DoNotOptimize(valid);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * num_bytes);
}
BENCHMARK(BM_ValidateSampleRequest);

void BM_MessageThroughPipe(benchmark::State& state) {
  // Comes before the pipe, whose constructor needs a working core and stops the process if
  // creation fails.
  bench::InitTetherOnce();
  tether::MessagePipe pipe;
  const size_t payload_size = static_cast<size_t>(state.range(0));
  for (auto _ : state) {
    tether::internal::MessageBuilder builder(1, 0, payload_size, 0);
    builder.buffer()->Allocate(payload_size);
    // release() gives up ownership, since a written message must not be freed here as well.
    TetherWriteMessageNew(pipe.handle0.get().value(),
                          builder.message()->TakeTetherMessage().release().value(),
                          TETHER_WRITE_MESSAGE_FLAG_NONE);
    tether::Message received;
    // Reading back in the same pass keeps messages from piling up in the pipe.
    benchmark::DoNotOptimize(tether::ReadMessage(pipe.handle1.get(), &received));
  }
}
BENCHMARK(BM_MessageThroughPipe)->Arg(16)->Arg(4096);

}  // namespace
