// One Decode round trip through TetherAudioDecoder and TetherAudioDecoderService
// (metadata in a message, payload over the data pipe, status in the reply),
// beside the floor: the same bytes written into and read out of a raw data
// pipe. Both ends share one thread, so the figure is the IPC overhead alone.

#include <memory>
#include <vector>

#include "base/bind.h"
#include "base/message_loop/message_loop.h"
#include "base/run_loop.h"
#include "bench/tether_init.h"
#include "benchmark/benchmark.h"
#include "media/base/audio_decoder_config.h"
#include "media/base/decoder_buffer.h"
#include "media/base/media_util.h"
#include "media/tether/clients/tether_audio_decoder.h"
#include "media/tether/services/tether_audio_decoder_service.h"
#include "tether/public/cpp/bindings/strong_binding.h"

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

BENCHMARK(BM_TetherAudioDecoderDecode)->Arg(kSizes[0])->Arg(kSizes[1]);
BENCHMARK(BM_AudioDecodeFloorRawDataPipe)->Arg(kSizes[0])->Arg(kSizes[1]);

}  // namespace
}  // namespace media
