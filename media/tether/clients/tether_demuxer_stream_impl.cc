/*
 * Answers calls arriving on a binding by driving one local stream. Initialize comes first: it
 * replies with the stream type, its decoder config and the reading end of a new data pipe, and
 * keeps the writer. Each accepted Read then asks the local stream for a buffer, and OnBufferReady
 * turns the answer into the reply, using that writer for data. One read may be outstanding at a
 * time, which read_pending_ enforces.
 */
#include "media/tether/clients/tether_demuxer_stream_impl.h"

#include <utility>

#include "base/bind.h"
#include "base/logging.h"
#include "base/threading/thread_task_runner_handle.h"
#include "media/base/audio_decoder_config.h"
#include "media/base/video_decoder_config.h"
#include "media/tether/media_type_converters.h"

namespace media {

TetherDemuxerStreamImpl::TetherDemuxerStreamImpl(
    media::DemuxerStream* stream,
    tether::InterfaceRequest<tetherm::DemuxerStream> request)
    : binding_(this, std::move(request), base::ThreadTaskRunnerHandle::Get()),
      stream_(stream),
      weak_factory_(this) {}

TetherDemuxerStreamImpl::~TetherDemuxerStreamImpl() = default;

void TetherDemuxerStreamImpl::set_connection_error_handler(const base::Closure& error_handler) {
  binding_.set_connection_error_handler(error_handler);
}

void TetherDemuxerStreamImpl::Initialize(const InitializeCallback& callback) {
  DVLOG(2) << "Initialize";

  // Just the config matching the type is filled in; the other goes out null, which tells the
  // receiver which one applies.
  tetherm::AudioDecoderConfigPtr audio_config;
  tetherm::VideoDecoderConfigPtr video_config;
  const media::DemuxerStream::Type type = stream_->type();
  if (type == media::DemuxerStream::AUDIO) {
    audio_config = tether::ConvertTo<tetherm::AudioDecoderConfigPtr>(stream_->audio_decoder_config());
  } else if (type == media::DemuxerStream::VIDEO) {
    video_config = tether::ConvertTo<tetherm::VideoDecoderConfigPtr>(stream_->video_decoder_config());
  } else {
    // The owner serves audio and video streams only.
    CHECK(false) << "Unsupported stream type: " << type;
    return;
  }

  // A new pipe each time; the old writer goes, closing its end.
  tether::ScopedDataPipeConsumerHandle remote_consumer_handle;
  tether_decoder_buffer_writer_ = TetherDecoderBufferWriter::Create(type, &remote_consumer_handle);

  callback.Run(type, std::move(remote_consumer_handle), std::move(audio_config),
               std::move(video_config));
}

void TetherDemuxerStreamImpl::Read(const ReadCallback& callback) {
  // Without a pipe there is nowhere for the payload to go. A read on top of
  // a pending one is refused as FFmpegDemuxerStream does: not every local
  // stream takes two at once.
  if (!tether_decoder_buffer_writer_ || read_pending_) {
    DVLOG(1) << "Read: refused, "
             << (read_pending_ ? "a read is pending." : "not initialized.");
    callback.Run(media::DemuxerStream::kAborted, nullptr, nullptr, nullptr);
    return;
  }
  // Set before the call, since a stream may answer from inside Read: set afterwards, it would
  // overwrite the reset in OnBufferReady and every later read would be refused.
  read_pending_ = true;
  // The weak pointer drops the answer if this object goes away while the stream still holds the
  // callback.
  stream_->Read(base::Bind(&TetherDemuxerStreamImpl::OnBufferReady, weak_factory_.GetWeakPtr(),
                           callback));
}

void TetherDemuxerStreamImpl::EnableBitstreamConverter() {
  stream_->EnableBitstreamConverter();
}

void TetherDemuxerStreamImpl::OnBufferReady(const ReadCallback& callback,
                                            media::DemuxerStream::Status status,
                                            const scoped_refptr<DecoderBuffer>& buffer) {
  // Cleared ahead of every reply below, so a read that follows the reply is accepted.
  read_pending_ = false;

  if (status == media::DemuxerStream::kAborted) {
    callback.Run(media::DemuxerStream::kAborted, nullptr, nullptr, nullptr);
    return;
  }

  if (status == media::DemuxerStream::kConfigChanged) {
    DVLOG(2) << "OnBufferReady"
             << ": ConfigChange!";
    // The status carries no config, so the new one is read back from the stream; no buffer goes
    // with this reply.
    tetherm::AudioDecoderConfigPtr audio_config;
    tetherm::VideoDecoderConfigPtr video_config;
    const media::DemuxerStream::Type type = stream_->type();
    if (type == media::DemuxerStream::AUDIO) {
      audio_config =
          tether::ConvertTo<tetherm::AudioDecoderConfigPtr>(stream_->audio_decoder_config());
    } else if (type == media::DemuxerStream::VIDEO) {
      video_config =
          tether::ConvertTo<tetherm::VideoDecoderConfigPtr>(stream_->video_decoder_config());
    } else {
      CHECK(false) << "Unsupported config change encountered for type: " << type;
      return;
    }
    callback.Run(media::DemuxerStream::kConfigChanged, nullptr, std::move(audio_config),
                 std::move(video_config));
    return;
  }

  DCHECK_EQ(status, media::DemuxerStream::kOk);
  tetherm::DecoderBufferPtr tether_buffer =
      tether_decoder_buffer_writer_->WriteDecoderBuffer(buffer);
  // A null result means the payload could not be handed over, for instance 64 bytes for a reader
  // that has closed its end. The far end then gets kAborted instead of metadata for bytes that
  // never arrive.
  if (tether_buffer.is_null()) {
    callback.Run(media::DemuxerStream::kAborted, nullptr, nullptr, nullptr);
    return;
  }
  callback.Run(media::DemuxerStream::kOk, std::move(tether_buffer), nullptr, nullptr);
}

}  // namespace media
