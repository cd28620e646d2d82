// One Decode round trip through TetherAudioDecoder and TetherAudioDecoderService
// (metadata in a message, payload over the data pipe, status in the reply),
// beside the floor: the same bytes written into and read out of a raw data
// pipe. Both ends share one thread, so the figure is the IPC overhead alone.

#include <string.h>

#include <memory>
#include <vector>

#include "base/bind.h"
#include "base/message_loop/message_loop.h"
#include "base/run_loop.h"
#include "base/threading/thread_task_runner_handle.h"
#include "bench/tether_init.h"
#include "benchmark/benchmark.h"
#include "media/base/audio_decoder_config.h"
#include "media/base/decoder_buffer.h"
#include "media/base/media_util.h"
#include "media/tether/clients/tether_audio_decoder.h"
#include "media/tether/services/tether_audio_decoder_service.h"
#include "tether/public/cpp/bindings/strong_binding.h"
#include "tether/public/cpp/system/message.h"
#include "tether/public/cpp/system/message_pipe.h"
#include "tether/public/cpp/system/watcher.h"

namespace media {
namespace {

// Typical compressed audio packets, and a large one.
const int kSizes[] = {256, 4 * 1024};

// Answers every decode at once and outputs nothing.
class InstantAudioDecoder : public AudioDecoder {
 public:
  std::string GetDisplayName() const override { return "InstantAudioDecoder"; }
  void Initialize(const AudioDecoderConfig&,
                  CdmContext*,
                  const InitCB& init_cb,
                  const OutputCB&) override {
    init_cb.Run(true);
  }
  void Decode(const scoped_refptr<DecoderBuffer>&, const DecodeCB& decode_cb) override {
    decode_cb.Run(DecodeStatus::OK);
  }
  void Reset(const base::Closure& closure) override { closure.Run(); }
};

void BM_TetherAudioDecoderDecode(benchmark::State& state) {
  bench::InitTetherOnce();
  base::MessageLoop loop;
  TetherCdmServiceContext context;
  tether::InterfacePtr<tetherm::AudioDecoder> remote;
  tether::MakeStrongBinding(
      std::unique_ptr<TetherAudioDecoderService>(new TetherAudioDecoderService(
          context.GetWeakPtr(), std::unique_ptr<AudioDecoder>(new InstantAudioDecoder()))),
      tether::MakeRequest(&remote));
  std::unique_ptr<TetherAudioDecoder> decoder(
      new TetherAudioDecoder(loop.task_runner(), std::move(remote)));

  bool initialized = false;
  decoder->Initialize(
      AudioDecoderConfig(kCodecVorbis, kSampleFormatPlanarF32, CHANNEL_LAYOUT_STEREO, 44100,
                         std::vector<uint8_t>(), Unencrypted()),
      nullptr, base::Bind([](bool* initialized, bool success) { *initialized = success; },
                          &initialized),
      base::Bind([](const scoped_refptr<AudioBuffer>&) {}));
  base::RunLoop().RunUntilIdle();
  if (!initialized) {
    state.SkipWithError("initialisation failed");
    return;
  }

  std::vector<uint8_t> data(static_cast<size_t>(state.range(0)), 0x5a);
  scoped_refptr<DecoderBuffer> buffer = DecoderBuffer::CopyFrom(data.data(), data.size());
  buffer->set_timestamp(base::TimeDelta());

  for (auto _ : state) {
    base::RunLoop run_loop;
    DecodeStatus status = DecodeStatus::DECODE_ERROR;
    decoder->Decode(buffer, base::Bind(
                                [](DecodeStatus* out, base::RunLoop* run_loop, DecodeStatus s) {
                                  *out = s;
                                  run_loop->Quit();
                                },
                                &status, &run_loop));
    run_loop.Run();
    if (status != DecodeStatus::OK) {
      state.SkipWithError("decode failed");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
  decoder.reset();
  base::RunLoop().RunUntilIdle();
}

// The floor: the payload through a raw data pipe of the audio capacity.
void BM_AudioDecodeFloorRawDataPipe(benchmark::State& state) {
  bench::InitTetherOnce();
  TetherCreateDataPipeOptions options = {sizeof(TetherCreateDataPipeOptions), 0, 1, 512 * 1024};
  tether::ScopedDataPipeProducerHandle producer;
  tether::ScopedDataPipeConsumerHandle consumer;
  tether::CreateDataPipe(&options, &producer, &consumer);
  std::vector<uint8_t> data(static_cast<size_t>(state.range(0)), 0x5a);
  std::vector<uint8_t> out(data.size());

  for (auto _ : state) {
    uint32_t n = static_cast<uint32_t>(data.size());
    tether::WriteDataRaw(producer.get(), data.data(), &n, TETHER_WRITE_DATA_FLAG_NONE);
    n = static_cast<uint32_t>(out.size());
    tether::ReadDataRaw(consumer.get(), out.data(), &n, TETHER_READ_DATA_FLAG_NONE);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

// The round trip's contracted minimum without the bindings, on the same
// thread: the payload into the data pipe, a request and a reply message of
// the sizes the bindings write, each read by a task that its pipe's watcher
// posts (as the connector's does), every message read until the pipe says
// wait, and the run loop quit by the reply.
class RawRoundTrip {
 public:
  // A request header with its id, the parameters and the buffer struct with
  // its five times; a response header and its status.
  static constexpr uint32_t kRequestBytes = 200;
  static constexpr uint32_t kReplyBytes = 48;

  explicit RawRoundTrip(size_t payload_size)
      : data_(payload_size, 0x5a),
        out_(payload_size),
        service_watcher_(FROM_HERE, base::ThreadTaskRunnerHandle::Get()),
        client_watcher_(FROM_HERE, base::ThreadTaskRunnerHandle::Get()) {
    TetherCreateDataPipeOptions options = {sizeof(TetherCreateDataPipeOptions), 0, 1,
                                           512 * 1024};
    tether::CreateDataPipe(&options, &producer_, &consumer_);
    service_watcher_.Start(
        pipe_.handle1.get(), TETHER_HANDLE_SIGNAL_READABLE,
        base::Bind(&RawRoundTrip::OnRequestReadable, base::Unretained(this)));
    client_watcher_.Start(pipe_.handle0.get(), TETHER_HANDLE_SIGNAL_READABLE,
                          base::Bind(&RawRoundTrip::OnReplyReadable, base::Unretained(this)));
  }

  bool RoundTrip() {
    uint32_t n = static_cast<uint32_t>(data_.size());
    if (tether::WriteDataRaw(producer_.get(), data_.data(), &n, TETHER_WRITE_DATA_FLAG_NONE) !=
            TETHER_RESULT_OK ||
        !Write(pipe_.handle0.get(), kRequestBytes)) {
      return false;
    }
    base::RunLoop run_loop;
    run_loop_ = &run_loop;
    run_loop.Run();
    run_loop_ = nullptr;
    return replied_;
  }

 private:
  static bool Write(tether::MessagePipeHandle pipe, uint32_t num_bytes) {
    TetherMessageHandle message = 0;
    void* buffer = nullptr;
    if (TetherAllocMessage(num_bytes, nullptr, 0, TETHER_ALLOC_MESSAGE_FLAG_NONE, &message) !=
            TETHER_RESULT_OK ||
        TetherGetMessageBuffer(message, &buffer) != TETHER_RESULT_OK) {
      return false;
    }
    memset(buffer, 0, num_bytes);
    return TetherWriteMessageNew(pipe.value(), message, TETHER_WRITE_MESSAGE_FLAG_NONE) ==
           TETHER_RESULT_OK;
  }

  // Reads until the pipe says wait; the number of messages read.
  static int ReadAll(tether::MessagePipeHandle pipe) {
    int count = 0;
    for (;;) {
      TetherMessageHandle message = 0;
      uint32_t num_bytes = 0, num_handles = 0;
      if (TetherReadMessageNew(pipe.value(), &message, &num_bytes, nullptr, &num_handles,
                               TETHER_READ_MESSAGE_FLAG_NONE) != TETHER_RESULT_OK) {
        return count;
      }
      TetherFreeMessage(message);
      ++count;
    }
  }

  void OnRequestReadable(TetherResult result) {
    if (result != TETHER_RESULT_OK || ReadAll(pipe_.handle1.get()) != 1)
      return;
    uint32_t n = static_cast<uint32_t>(out_.size());
    if (tether::ReadDataRaw(consumer_.get(), out_.data(), &n, TETHER_READ_DATA_FLAG_NONE) ==
        TETHER_RESULT_OK) {
      benchmark::DoNotOptimize(out_.data());
      Write(pipe_.handle1.get(), kReplyBytes);
    }
  }

  void OnReplyReadable(TetherResult result) {
    replied_ = result == TETHER_RESULT_OK && ReadAll(pipe_.handle0.get()) == 1;
    run_loop_->Quit();
  }

  std::vector<uint8_t> data_;
  std::vector<uint8_t> out_;
  tether::MessagePipe pipe_;
  tether::ScopedDataPipeProducerHandle producer_;
  tether::ScopedDataPipeConsumerHandle consumer_;
  tether::Watcher service_watcher_;
  tether::Watcher client_watcher_;
  base::RunLoop* run_loop_ = nullptr;
  bool replied_ = false;
};

void BM_AudioDecodeFloorRawRoundTrip(benchmark::State& state) {
  bench::InitTetherOnce();
  base::MessageLoop loop;
  RawRoundTrip round_trip(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    if (!round_trip.RoundTrip()) {
      state.SkipWithError("round trip failed");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

BENCHMARK(BM_TetherAudioDecoderDecode)->Arg(kSizes[0])->Arg(kSizes[1]);
BENCHMARK(BM_AudioDecodeFloorRawDataPipe)->Arg(kSizes[0])->Arg(kSizes[1]);
BENCHMARK(BM_AudioDecodeFloorRawRoundTrip)->Arg(kSizes[0])->Arg(kSizes[1]);

}  // namespace
}  // namespace media
