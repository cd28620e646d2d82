// The peers of the audio decoder service and client and of the demuxer
// stream adapter live in other processes and may send anything. Each input
// is written, as raw messages, into a real pipe whose other end is, by the
// low two bits of the first byte: 0, TetherAudioDecoderService over a
// decoder that answers at once; 2, the same service over FFmpegAudioDecoder
// (the messages are requests); 1, TetherDemuxerStreamAdapter (replies to its
// Initialize and Reads); 3, TetherAudioDecoder (replies to its Initialize,
// Decodes and Resets, and AudioDecoderClient outputs). None may crash,
// whatever arrives.
//
// After the first byte come records (fuzz/tether_message_records.h): one
// byte giving the number of data pipe consumer handles to attach (low two
// bits) and whether the next record comes in the same batch (top bit), a
// little-endian u16 length, then that many bytes of message, header first.

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <memory>
#include <string>
#include <vector>

#include "base/bind.h"
#include "base/command_line.h"
#include "base/message_loop/message_loop.h"
#include "base/run_loop.h"
#include "base/threading/thread_task_runner_handle.h"
#include "fuzz/tether_message_records.h"
#include "media/base/audio_decoder.h"
#include "media/base/audio_decoder_config.h"
#include "media/base/decoder_buffer.h"
#include "media/base/media.h"
#include "media/base/media_log.h"
#include "media/filters/ffmpeg_audio_decoder.h"
#include "media/tether/clients/tether_audio_decoder.h"
#include "media/tether/services/tether_audio_decoder_service.h"
#include "media/tether/services/tether_cdm_service_context.h"
#include "media/tether/services/tether_demuxer_stream_adapter.h"
#include "tether/edk/embedder/embedder.h"
#include "tether/public/cpp/bindings/lib/validation_errors.h"
#include "tether/public/cpp/bindings/strong_binding.h"
#include "tether/public/cpp/system/data_pipe.h"
#include "tether/public/cpp/system/message_pipe.h"

namespace {

// Answers at once and outputs one buffer per decode, so that replies and
// client messages go out too.
class InstantAudioDecoder : public media::AudioDecoder {
 public:
  std::string GetDisplayName() const override { return "InstantAudioDecoder"; }
  void Initialize(const media::AudioDecoderConfig&,
                  media::CdmContext*,
                  const InitCB& init_cb,
                  const OutputCB& output_cb) override {
    output_cb_ = output_cb;
    init_cb.Run(true);
  }
  void Decode(const scoped_refptr<media::DecoderBuffer>& buffer,
              const DecodeCB& decode_cb) override {
    if (!output_cb_.is_null() && buffer && !buffer->end_of_stream()) {
      output_cb_.Run(media::AudioBuffer::CreateEmptyBuffer(
          media::CHANNEL_LAYOUT_STEREO, 2, 44100, 16, buffer->timestamp()));
    }
    decode_cb.Run(media::DecodeStatus::OK);
  }
  void Reset(const base::Closure& closure) override { closure.Run(); }

 private:
  OutputCB output_cb_;
};

struct Environment {
  Environment() {
    // The real renderer and decoders read switches and use FFmpeg.
    base::CommandLine::Init(0, nullptr);
    media::InitializeMediaLibrary();
    tether::edk::Init();
  }
  tether::internal::ScopedSuppressValidationErrorLoggingForTests quiet;
};

void FuzzAudioDecoderService(const uint8_t* data, size_t size, bool real_decoder) {
  media::TetherCdmServiceContext context;
  tether::MessagePipe pipe;
  std::unique_ptr<media::AudioDecoder> decoder;
  if (real_decoder) {
    decoder.reset(
        new media::FFmpegAudioDecoder(base::ThreadTaskRunnerHandle::Get(), new media::MediaLog()));
  } else {
    decoder.reset(new InstantAudioDecoder());
  }
  tether::MakeStrongBinding(
      std::unique_ptr<media::TetherAudioDecoderService>(
          new media::TetherAudioDecoderService(context.GetWeakPtr(), std::move(decoder))),
      tether::InterfaceRequest<media::tetherm::AudioDecoder>(std::move(pipe.handle1)));
  std::vector<tether::ScopedDataPipeProducerHandle> producers;
  fuzz::WriteMessageRecords(
      data, size, pipe.handle0.get(),
      [&](uint8_t, size_t) { return fuzz::MakeFilledDataPipeConsumer(&producers); }, [] {});
  // Closing the pipe ends the service.
  pipe.handle0.reset();
  producers.clear();
  base::RunLoop().RunUntilIdle();
}

void ReadAgainIfIdle(media::TetherDemuxerStreamAdapter* adapter, bool* read_pending) {
  if (*read_pending || adapter->type() == media::DemuxerStream::UNKNOWN)
    return;
  *read_pending = true;
  adapter->Read(base::Bind(
      [](bool* read_pending, media::DemuxerStream::Status,
         const scoped_refptr<media::DecoderBuffer>&) { *read_pending = false; },
      read_pending));
}

void FuzzDemuxerStreamAdapter(const uint8_t* data, size_t size) {
  tether::MessagePipe pipe;
  tether::InterfacePtr<media::tetherm::DemuxerStream> remote;
  remote.Bind(tether::InterfacePtrInfo<media::tetherm::DemuxerStream>(std::move(pipe.handle0), 0u));
  std::unique_ptr<media::TetherDemuxerStreamAdapter> adapter(
      new media::TetherDemuxerStreamAdapter(std::move(remote), base::Bind(&base::DoNothing)));
  bool read_pending = false;
  std::vector<tether::ScopedDataPipeProducerHandle> producers;
  fuzz::WriteMessageRecords(
      data, size, pipe.handle1.get(),
      [&](uint8_t, size_t) { return fuzz::MakeFilledDataPipeConsumer(&producers); },
      [&] { ReadAgainIfIdle(adapter.get(), &read_pending); });
  adapter.reset();
  producers.clear();
  base::RunLoop().RunUntilIdle();
}

// Keeps an Initialize, a Decode and a Reset outstanding for the service to
// answer, after each message.
struct AudioDecoderDriver {
  media::TetherAudioDecoder* decoder;
  bool init_pending = false;
  bool initialized = false;
  bool decode_pending = false;
  bool reset_pending = false;
  int64_t next_timestamp_ms = 0;

  void Drive() {
    if (!initialized && !init_pending) {
      init_pending = true;
      decoder->Initialize(
          media::AudioDecoderConfig(media::kCodecPCM, media::kSampleFormatS16,
                                    media::CHANNEL_LAYOUT_STEREO, 44100, std::vector<uint8_t>(),
                                    media::EncryptionScheme()),
          nullptr,
          base::Bind(
              [](AudioDecoderDriver* driver, bool success) {
                driver->init_pending = false;
                driver->initialized = success;
              },
              this),
          base::Bind([](const scoped_refptr<media::AudioBuffer>&) {}));
    }
    if (!decode_pending) {
      decode_pending = true;
      scoped_refptr<media::DecoderBuffer> buffer(new media::DecoderBuffer(64));
      buffer->set_timestamp(base::TimeDelta::FromMilliseconds(next_timestamp_ms++));
      decoder->Decode(buffer,
                      base::Bind([](bool* pending, media::DecodeStatus) { *pending = false; },
                                 &decode_pending));
    }
    if (!reset_pending && next_timestamp_ms % 3 == 0) {
      reset_pending = true;
      decoder->Reset(base::Bind([](bool* pending) { *pending = false; }, &reset_pending));
    }
  }
};

void FuzzAudioDecoderClient(const uint8_t* data, size_t size) {
  tether::MessagePipe pipe;
  tether::InterfacePtr<media::tetherm::AudioDecoder> remote;
  remote.Bind(tether::InterfacePtrInfo<media::tetherm::AudioDecoder>(std::move(pipe.handle0), 0u));
  std::unique_ptr<media::TetherAudioDecoder> decoder(
      new media::TetherAudioDecoder(base::ThreadTaskRunnerHandle::Get(), std::move(remote)));
  AudioDecoderDriver driver{decoder.get()};
  driver.Drive();
  base::RunLoop().RunUntilIdle();
  std::vector<tether::ScopedDataPipeProducerHandle> producers;
  fuzz::WriteMessageRecords(
      data, size, pipe.handle1.get(),
      [&](uint8_t, size_t) { return fuzz::MakeFilledDataPipeConsumer(&producers); },
      [&] { driver.Drive(); });
  base::RunLoop().RunUntilIdle();
  decoder.reset();
  producers.clear();
  base::RunLoop().RunUntilIdle();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Environment* environment = new Environment;
  (void)environment;

  if (size < 1 || size > (1 << 16))
    return 0;
  base::MessageLoop loop;
  switch (data[0] & 3) {
    case 0:
    case 2:
      FuzzAudioDecoderService(data + 1, size - 1, data[0] & 2);
      break;
    case 1:
      FuzzDemuxerStreamAdapter(data + 1, size - 1);
      break;
    case 3:
      FuzzAudioDecoderClient(data + 1, size - 1);
      break;
  }
  return 0;
}
