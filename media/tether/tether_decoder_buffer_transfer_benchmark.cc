// One decoder buffer through TetherDecoderBufferWriter and
// TetherDecoderBufferReader, beside the floor: the same bytes written into
// and read out of a raw data pipe of the same capacity.

#include <vector>

#include "base/bind.h"
#include "base/message_loop/message_loop.h"
#include "base/run_loop.h"
#include "bench/tether_init.h"
#include "benchmark/benchmark.h"
#include "media/tether/tether_decoder_buffer_transfer.h"

namespace media {
namespace {

// The first two sizes are allocated up front by the reader, 64 KiB being exactly kMaxUpFrontSize.
// The last is above that limit but fits the 2 MiB video pipe, so it can be read straight into its
// buffer once it's all there.
const int kSizes[] = {4 * 1024, 64 * 1024, 1024 * 1024};

// Whatever the transfer posts runs inside the timed loop, as it would in a
// pipeline; draining every so many transfers keeps the queue bounded.
constexpr int kTransfersPerDrain = 64;

// The callback may run before ReadDecoderBuffer() returns, when no run loop exists yet; |done|
// records that case and |run_loop| stays null.
struct ReadWaiter {
  bool done = false;
  base::RunLoop* run_loop = nullptr;
};

void OnBufferRead(ReadWaiter* waiter, scoped_refptr<DecoderBuffer> received) {
  benchmark::DoNotOptimize(received);
  waiter->done = true;
  if (waiter->run_loop)
    waiter->run_loop->Quit();
}

void BM_DecoderBufferOverDataPipe(benchmark::State& state) {
  bench::InitTetherOnce();
  // Comes before the writer and the reader, whose constructors ask for the thread's task runner,
  // and so also outlives them.
  base::MessageLoop loop;
  tether::ScopedDataPipeConsumerHandle consumer;
  std::unique_ptr<TetherDecoderBufferWriter> writer =
      TetherDecoderBufferWriter::Create(DemuxerStream::VIDEO, &consumer);
  TetherDecoderBufferReader reader(std::move(consumer));
  std::vector<uint8_t> data(static_cast<size_t>(state.range(0)), 0x5a);
  scoped_refptr<DecoderBuffer> buffer = DecoderBuffer::CopyFrom(data.data(), data.size());

  int transfers = 0;
  for (auto _ : state) {
    ReadWaiter waiter;
    // The write is an argument of the read, so its bytes are on their way before the reader looks.
    // The raw pointer to |waiter| holds because the iteration doesn't end until the callback has
    // run.
    reader.ReadDecoderBuffer(writer->WriteDecoderBuffer(buffer),
                             base::Bind(&OnBufferRead, &waiter));
    if (!waiter.done) {
      base::RunLoop run_loop;
      waiter.run_loop = &run_loop;
      run_loop.Run();
    }
    if (++transfers % kTransfersPerDrain == 0)
      base::RunLoop().RunUntilIdle();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

void BM_RawDataPipeWriteRead(benchmark::State& state) {
  bench::InitTetherOnce();
  // The same values as PipeOptions() gives for video, so that both benchmarks move bytes through
  // equal pipes.
  TetherCreateDataPipeOptions options = {sizeof(TetherCreateDataPipeOptions), 0, 1,
                                         2 * 1024 * 1024};
  tether::ScopedDataPipeProducerHandle producer;
  tether::ScopedDataPipeConsumerHandle consumer;
  tether::CreateDataPipe(&options, &producer, &consumer);
  std::vector<uint8_t> data(static_cast<size_t>(state.range(0)), 0x5a);
  std::vector<uint8_t> out(data.size());

  for (auto _ : state) {
    uint32_t written = 0;
    uint32_t read = 0;
    const uint32_t size = static_cast<uint32_t>(data.size());
    // One thread plays both ends, so it alternates: each round offers what is left to write, then
    // takes what has arrived. Either call may move only part, and |n| comes back as the count
    // moved.
    while (read < size) {
      if (written < size) {
        uint32_t n = size - written;
        if (tether::WriteDataRaw(producer.get(), data.data() + written, &n,
                                 TETHER_WRITE_DATA_FLAG_NONE) == TETHER_RESULT_OK) {
          written += n;
        }
      }
      uint32_t n = size - read;
      if (tether::ReadDataRaw(consumer.get(), out.data() + read, &n,
                              TETHER_READ_DATA_FLAG_NONE) == TETHER_RESULT_OK) {
        read += n;
      }
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

BENCHMARK(BM_DecoderBufferOverDataPipe)->Arg(kSizes[0])->Arg(kSizes[1])->Arg(kSizes[2]);
BENCHMARK(BM_RawDataPipeWriteRead)->Arg(kSizes[0])->Arg(kSizes[1])->Arg(kSizes[2]);

}  // namespace
}  // namespace media
