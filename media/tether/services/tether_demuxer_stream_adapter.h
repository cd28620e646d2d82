#ifndef MEDIA_TETHER_SERVICES_TETHER_DEMUXER_STREAM_ADAPTER_H_
#define MEDIA_TETHER_SERVICES_TETHER_DEMUXER_STREAM_ADAPTER_H_

#include <memory>

#include "base/callback.h"
#include "base/memory/ref_counted.h"
#include "base/memory/weak_ptr.h"
#include "media/base/audio_decoder_config.h"
#include "media/base/decoder_buffer.h"
#include "media/base/demuxer_stream.h"
#include "media/base/video_decoder_config.h"
#include "media/tether/interfaces/demuxer_stream.tetherm.h"
#include "media/tether/tether_decoder_buffer_transfer.h"
#include "tether/public/cpp/bindings/interface_ptr.h"

namespace media {

// A local DemuxerStream read from a remote tetherm::DemuxerStream: each
// local Read becomes one remote Read, and the buffer is rebuilt from the
// reply's metadata and the payload on the stream's data pipe.
//
// A lost or misbehaving remote stream never leaves a caller waiting: the
// ready closure still runs (the type stays UNKNOWN when no valid Initialize
// reply came) and every read is answered kAborted.
class TetherDemuxerStreamAdapter : public DemuxerStream {
 public:
  // Starts initialising at once; |stream_ready_cb| runs once it is done.
  TetherDemuxerStreamAdapter(tether::InterfacePtr<tetherm::DemuxerStream> remote_stream,
                             const base::Closure& stream_ready_cb);
  TetherDemuxerStreamAdapter(const TetherDemuxerStreamAdapter&) = delete;
  TetherDemuxerStreamAdapter& operator=(const TetherDemuxerStreamAdapter&) = delete;
  ~TetherDemuxerStreamAdapter() override;

  // DemuxerStream:
  void Read(const ReadCB& read_cb) override;
  AudioDecoderConfig audio_decoder_config() override;
  VideoDecoderConfig video_decoder_config() override;
  Type type() const override;
  void EnableBitstreamConverter() override;
  bool SupportsConfigChanges() override;
  VideoRotation video_rotation() override;

 private:
  void OnStreamReady(DemuxerStream::Type type,
                     tether::ScopedDataPipeConsumerHandle consumer_handle,
                     tetherm::AudioDecoderConfigPtr audio_config,
                     tetherm::VideoDecoderConfigPtr video_config);
  // False when the configs do not match the stream's type.
  bool UpdateConfig(tetherm::AudioDecoderConfigPtr audio_config,
                    tetherm::VideoDecoderConfigPtr video_config);
  void OnBufferReady(DemuxerStream::Status status,
                     tetherm::DecoderBufferPtr buffer,
                     tetherm::AudioDecoderConfigPtr audio_config,
                     tetherm::VideoDecoderConfigPtr video_config);
  void OnBufferRead(scoped_refptr<DecoderBuffer> buffer);

  void OnConnectionError();
  // Treats a remote stream that broke the protocol as gone.
  void FailConnection();
  // Answers what is pending: the ready closure, then the read (kAborted).
  void AbortPending();

  tether::InterfacePtr<tetherm::DemuxerStream> remote_stream_;
  base::Closure stream_ready_cb_;
  ReadCB read_cb_;
  AudioDecoderConfig audio_config_;
  VideoDecoderConfig video_config_;
  Type type_ = UNKNOWN;
  std::unique_ptr<TetherDecoderBufferReader> tether_decoder_buffer_reader_;
  bool connection_failed_ = false;
  base::WeakPtrFactory<TetherDemuxerStreamAdapter> weak_factory_;
};

}  // namespace media

#endif  // MEDIA_TETHER_SERVICES_TETHER_DEMUXER_STREAM_ADAPTER_H_
