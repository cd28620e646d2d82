// Every sample passes through a DecoderBuffer copy at least once on its way
// from the demuxer to the decoder: the copy should run at memcpy speed, with
// one allocation per block. The queue in front of a read-ahead demuxer stream
// should cost a constant amount per buffer.

#include <stdint.h>

#include <vector>

#include "benchmark/benchmark.h"
#include "media/base/decoder_buffer.h"
#include "media/base/decoder_buffer_queue.h"

namespace media {
namespace {

void BM_CopyFrom(benchmark::State& state) {
  const std::vector<uint8_t> data(static_cast<size_t>(state.range(0)), 0x5A);
  for (auto _ : state) {
    scoped_refptr<DecoderBuffer> buffer = DecoderBuffer::CopyFrom(data.data(), data.size());
    benchmark::DoNotOptimize(buffer->data());
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CopyFrom)->Arg(64)->Arg(4096)->Arg(256 * 1024);

void BM_QueuePushPop(benchmark::State& state) {
  const int kBuffers = 256;
  std::vector<scoped_refptr<DecoderBuffer>> buffers;
  for (int i = 0; i < kBuffers; ++i) {
    buffers.push_back(new DecoderBuffer(1024));
    buffers.back()->set_timestamp(base::TimeDelta::FromMilliseconds(20 * i));
  }
  DecoderBufferQueue queue;
  for (auto _ : state) {
    for (const auto& buffer : buffers)
      queue.Push(buffer);
    benchmark::DoNotOptimize(queue.Duration());
    while (!queue.IsEmpty())
      benchmark::DoNotOptimize(queue.Pop());
  }
  state.SetItemsProcessed(state.iterations() * kBuffers);
}
BENCHMARK(BM_QueuePushPop);

}  // namespace
}  // namespace media
