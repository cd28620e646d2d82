// The peers of the audio decoder service and of the demuxer stream adapter
// live in other processes and may send anything. Each input is written, as
// raw messages, into a real pipe whose other end is served by
// TetherAudioDecoderService (even first byte: the messages are requests) or
// read by TetherDemuxerStreamAdapter (odd first byte: replies to its
// Initialize and Reads). Neither may crash, whatever arrives.
//
// After the first byte come records: one byte giving the number of data
// pipe consumer handles to attach (low two bits), a little-endian u16
// length, then that many bytes of message, header first.

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <memory>
#include <string>
#include <vector>

#include "base/bind.h"
#include "base/message_loop/message_loop.h"
#include "base/run_loop.h"
#include "fuzz/tether_message_records.h"
#include "media/base/audio_decoder.h"
#include "media/base/audio_decoder_config.h"
#include "media/base/decoder_buffer.h"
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
  Environment() { tether::edk::Init(); }
  tether::internal::ScopedSuppressValidationErrorLoggingForTests quiet;
};

void FuzzAudioDecoderService(const uint8_t* data, size_t size) {
  media::TetherCdmServiceContext context;
  tether::MessagePipe pipe;
  tether::MakeStrongBinding(
      std::unique_ptr<media::TetherAudioDecoderService>(new media::TetherAudioDecoderService(
          context.GetWeakPtr(),
          std::unique_ptr<media::AudioDecoder>(new InstantAudioDecoder()))),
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Environment* environment = new Environment;
  (void)environment;

  if (size < 1 || size > (1 << 16))
    return 0;
  base::MessageLoop loop;
  if (data[0] & 1)
    FuzzDemuxerStreamAdapter(data + 1, size - 1);
  else
    FuzzAudioDecoderService(data + 1, size - 1);
  return 0;
}
