#ifndef MEDIA_TETHER_CLIENTS_TETHER_DEMUXER_STREAM_IMPL_H_
#define MEDIA_TETHER_CLIENTS_TETHER_DEMUXER_STREAM_IMPL_H_

#include <memory>

#include "base/callback.h"
#include "base/memory/ref_counted.h"
#include "base/memory/weak_ptr.h"
#include "media/base/decoder_buffer.h"
#include "media/base/demuxer_stream.h"
#include "media/tether/interfaces/demuxer_stream.tetherm.h"
#include "media/tether/tether_decoder_buffer_transfer.h"
#include "tether/public/cpp/bindings/binding.h"
#include "tether/public/cpp/bindings/interface_request.h"

namespace media {

// Serves a local DemuxerStream, which it does not own and which must outlive
// it, to the far end of a pipe: buffer metadata goes in the Read replies,
// payloads over the data pipe handed out by Initialize.
class TetherDemuxerStreamImpl : public tetherm::DemuxerStream {
 public:
  using InitializeCallback = base::Callback<void(media::DemuxerStream::Type,
                                                 tether::ScopedDataPipeConsumerHandle,
                                                 tetherm::AudioDecoderConfigPtr,
                                                 tetherm::VideoDecoderConfigPtr)>;
  using ReadCallback = base::Callback<void(media::DemuxerStream::Status,
                                           tetherm::DecoderBufferPtr,
                                           tetherm::AudioDecoderConfigPtr,
                                           tetherm::VideoDecoderConfigPtr)>;

  TetherDemuxerStreamImpl(media::DemuxerStream* stream,
                          tether::InterfaceRequest<tetherm::DemuxerStream> request);
  TetherDemuxerStreamImpl(const TetherDemuxerStreamImpl&) = delete;
  TetherDemuxerStreamImpl& operator=(const TetherDemuxerStreamImpl&) = delete;
  ~TetherDemuxerStreamImpl() override;

  // Runs when the far end goes away.
  void set_connection_error_handler(const base::Closure& error_handler);

  // tetherm::DemuxerStream:
  void Initialize(const InitializeCallback& callback) override;
  void Read(const ReadCallback& callback) override;
  void EnableBitstreamConverter() override;

 private:
  void OnBufferReady(const ReadCallback& callback,
                     media::DemuxerStream::Status status,
                     const scoped_refptr<DecoderBuffer>& buffer);

  tether::Binding<tetherm::DemuxerStream> binding_;
  media::DemuxerStream* const stream_;
  std::unique_ptr<TetherDecoderBufferWriter> tether_decoder_buffer_writer_;
  // Whether the local stream owes an answer.
  bool read_pending_ = false;
  base::WeakPtrFactory<TetherDemuxerStreamImpl> weak_factory_;
};

}  // namespace media

#endif  // MEDIA_TETHER_CLIENTS_TETHER_DEMUXER_STREAM_IMPL_H_
