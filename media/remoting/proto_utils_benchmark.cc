// A decoder buffer written into and read out of a remoting data-pipe frame,
// beside the floor: a plain copy of the payload into a new byte vector,
// which each direction must at least do.

#include <stdint.h>

#include <vector>

#include "benchmark/benchmark.h"
#include "media/base/decoder_buffer.h"
#include "media/remoting/proto_utils.h"

namespace media {
namespace remoting {
namespace {

scoped_refptr<DecoderBuffer> MakeBuffer(size_t size) {
  std::vector<uint8_t> data(size);
  for (size_t i = 0; i < size; ++i)
    data[i] = static_cast<uint8_t>(i);
  scoped_refptr<DecoderBuffer> buffer = DecoderBuffer::CopyFrom(data.data(), data.size());
  buffer->set_timestamp(base::TimeDelta::FromMicroseconds(1234567));
  buffer->set_duration(base::TimeDelta::FromMicroseconds(33333));
  buffer->set_is_key_frame(true);
  return buffer;
}

void BM_RemotingFrameWrite(benchmark::State& state) {
  scoped_refptr<DecoderBuffer> buffer = MakeBuffer(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    std::vector<uint8_t> frame = DecoderBufferToByteArray(*buffer);
    benchmark::DoNotOptimize(frame.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

void BM_RemotingFrameRead(benchmark::State& state) {
  const std::vector<uint8_t> frame =
      DecoderBufferToByteArray(*MakeBuffer(static_cast<size_t>(state.range(0))));
  for (auto _ : state) {
    scoped_refptr<DecoderBuffer> buffer =
        ByteArrayToDecoderBuffer(frame.data(), static_cast<uint32_t>(frame.size()));
    benchmark::DoNotOptimize(buffer->data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

void BM_RemotingPayloadCopy(benchmark::State& state) {
  scoped_refptr<DecoderBuffer> buffer = MakeBuffer(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    std::vector<uint8_t> copy(buffer->data(), buffer->data() + buffer->data_size());
    benchmark::DoNotOptimize(copy.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

BENCHMARK(BM_RemotingFrameWrite)->Arg(1024)->Arg(64 * 1024)->Arg(1024 * 1024);
BENCHMARK(BM_RemotingFrameRead)->Arg(1024)->Arg(64 * 1024)->Arg(1024 * 1024);
BENCHMARK(BM_RemotingPayloadCopy)->Arg(1024)->Arg(64 * 1024)->Arg(1024 * 1024);

}  // namespace
}  // namespace remoting
}  // namespace media
