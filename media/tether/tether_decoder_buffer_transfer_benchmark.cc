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

const int kSizes[] = {4 * 1024, 64 * 1024, 1024 * 1024};

void BM_DecoderBufferOverDataPipe(benchmark::State& state) {
  bench::InitTetherOnce();
  base::MessageLoop loop;
  tether::ScopedDataPipeConsumerHandle consumer;
  std::unique_ptr<TetherDecoderBufferWriter> writer =
      TetherDecoderBufferWriter::Create(DemuxerStream::VIDEO, &consumer);
  TetherDecoderBufferReader reader(std::move(consumer));
  std::vector<uint8_t> data(static_cast<size_t>(state.range(0)), 0x5a);
  scoped_refptr<DecoderBuffer> buffer = DecoderBuffer::CopyFrom(data.data(), data.size());

  for (auto _ : state) {
    base::RunLoop run_loop;
    bool done = false;
    reader.ReadDecoderBuffer(writer->WriteDecoderBuffer(buffer),
                             base::Bind(
                                 [](bool* done, base::RunLoop* run_loop,
                                    scoped_refptr<DecoderBuffer> received) {
                                   benchmark::DoNotOptimize(received);
                                   *done = true;
                                   run_loop->Quit();
                                 },
                                 &done, &run_loop));
    if (!done)
      run_loop.Run();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

void BM_RawDataPipeWriteRead(benchmark::State& state) {
  bench::InitTetherOnce();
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
