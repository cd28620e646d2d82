// A decoder buffer written into and read out of a remoting data-pipe frame,
// beside the floor: a plain copy of the payload into a new byte vector,
// which each direction must at least do.

#include <stdint.h>

#include <vector>

#include "benchmark/benchmark.h"
#include "media/base/decoder_buffer.h"
#include "media/remoting/proto/rpc.pb.h"
#include "media/remoting/proto_utils.h"

namespace media {
namespace remoting {
namespace {

// The payload is a repeating 0 to 255 ramp. The times are set to non-zero values because a zero
// takes a single varint byte in the header, while 1234567 and 33333 take several, as the times of
// a real stream would.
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

// Times the whole write, including the release of the frame at the end of each pass. The source
// buffer is made before the loop, so its cost is not counted.
void BM_RemotingFrameWrite(benchmark::State& state) {
  scoped_refptr<DecoderBuffer> buffer = MakeBuffer(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    std::vector<uint8_t> frame = DecoderBufferToByteArray(*buffer);
    // Handing the pointer to the benchmark library keeps the compiler from dropping a frame that
    // nobody reads.
    benchmark::DoNotOptimize(frame.data());
  }
  // The rate counts payload bytes, not the header or the 7 bytes of framing, so it can be set
  // beside BM_RemotingPayloadCopy at the same size.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

void BM_RemotingFrameRead(benchmark::State& state) {
  // One frame is written up front and read again on each pass. The reader takes it as const bytes,
  // so no pass changes what the next one sees.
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

// What the writer cannot leave out, each alone: the frame's one allocation
// at its exact size with the payload copied in, and the header message's
// size pass and serialization into place.
void BM_RemotingFrameWriteFloorAllocation(benchmark::State& state) {
  scoped_refptr<DecoderBuffer> buffer = MakeBuffer(static_cast<size_t>(state.range(0)));
  // A real frame gives the size, so the reservation below is exact whatever length the header has.
  const size_t frame_size = DecoderBufferToByteArray(*buffer).size();
  for (auto _ : state) {
    std::vector<uint8_t> frame;
    frame.reserve(frame_size);
    // What remains without the payload is the header plus 7 bytes of framing, filled with zeros
    // here. Together with the insert it uses up exactly the reserved size, so the vector allocates
    // once.
    frame.resize(frame_size - buffer->data_size());
    frame.insert(frame.end(), buffer->data(), buffer->data() + buffer->data_size());
    benchmark::DoNotOptimize(frame.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

void BM_RemotingFrameWriteFloorHeader(benchmark::State& state) {
  scoped_refptr<DecoderBuffer> buffer = MakeBuffer(static_cast<size_t>(state.range(0)));
  uint8_t header[64];
  for (auto _ : state) {
    pb::DecoderBuffer message;
    message.set_timestamp_usec(buffer->timestamp().InMicroseconds());
    message.set_duration_usec(buffer->duration().InMicroseconds());
    message.set_is_key_frame(buffer->is_key_frame());
    message.set_front_discard_usec(buffer->discard_padding().first.InMicroseconds());
    message.set_back_discard_usec(buffer->discard_padding().second.InMicroseconds());
    message.set_splice_timestamp_usec(buffer->splice_timestamp().InMicroseconds());
    // ByteSizeLong must run before the serialization: it stores the sizes that
    // SerializeWithCachedSizesToArray relies on, and that call does no bounds check of its own.
    // Five times of at most ten varint bytes and one flag, each with a one-byte tag, come to at
    // most 57 bytes, which fits in 64.
    if (message.ByteSizeLong() > sizeof(header)) {
      state.SkipWithError("header too long");
      break;
    }
    benchmark::DoNotOptimize(message.SerializeWithCachedSizesToArray(header));
  }
  // No payload is touched here. The payload size is still reported, so that the rate compares with
  // the full write at the same argument.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

// What the reader cannot leave out, each alone: the header message parsed
// from the frame in place, and the new buffer holding the payload's copy.
void BM_RemotingFrameReadFloorParse(benchmark::State& state) {
  const std::vector<uint8_t> frame =
      DecoderBufferToByteArray(*MakeBuffer(static_cast<size_t>(state.range(0))));
  // The length is big-endian, high byte first: bytes 1 and 2 holding 0x01 and 0x02 would give 258.
  // The message starts at offset 3, after the zero byte and these two.
  const int header_size = (frame[1] << 8) | frame[2];
  for (auto _ : state) {
    pb::DecoderBuffer message;
    if (!message.ParseFromArray(frame.data() + 3, header_size)) {
      state.SkipWithError("parse failed");
      break;
    }
    benchmark::DoNotOptimize(message.timestamp_usec());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

// Covers the allocation of the new buffer object as well as the copy of its bytes, which the plain
// vector copy does not show.
void BM_RemotingFrameReadFloorBuffer(benchmark::State& state) {
  scoped_refptr<DecoderBuffer> buffer = MakeBuffer(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    scoped_refptr<DecoderBuffer> copy = DecoderBuffer::CopyFrom(buffer->data(), buffer->data_size());
    benchmark::DoNotOptimize(copy->data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

// The argument is the payload size in bytes, read back as state.range(0). The floors for single
// steps run at 1 KiB alone, where the payload copy hides the fixed costs least, so compare them
// with the 1 KiB rows.
BENCHMARK(BM_RemotingFrameWrite)->Arg(1024)->Arg(64 * 1024)->Arg(1024 * 1024);
BENCHMARK(BM_RemotingFrameRead)->Arg(1024)->Arg(64 * 1024)->Arg(1024 * 1024);
BENCHMARK(BM_RemotingPayloadCopy)->Arg(1024)->Arg(64 * 1024)->Arg(1024 * 1024);
BENCHMARK(BM_RemotingFrameWriteFloorAllocation)->Arg(1024);
BENCHMARK(BM_RemotingFrameWriteFloorHeader)->Arg(1024);
BENCHMARK(BM_RemotingFrameReadFloorParse)->Arg(1024);
BENCHMARK(BM_RemotingFrameReadFloorBuffer)->Arg(1024);

}  // namespace
}  // namespace remoting
}  // namespace media
