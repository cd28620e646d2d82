/*
 * Turns a remote stream's replies into answers for one local ready closure and one local read at a
 * time. The constructor sends Initialize, OnStreamReady records the type, pipe reader and config,
 * and from then on Read sends a request whose reply passes through OnBufferReady and, for data,
 * OnBufferRead. The pending read sits in read_cb_ until one of these steps or AbortPending takes
 * it out. Once connection_failed_ is set it stays set, and later reads are answered without
 * touching the remote pointer.
 */
#include "media/tether/services/tether_demuxer_stream_adapter.h"

#include <utility>

#include "base/bind.h"
#include "base/bind_helpers.h"
#include "base/callback_helpers.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/threading/thread_task_runner_handle.h"
#include "media/tether/media_type_converters.h"

namespace media {

namespace {

// Exactly the config of the stream's own type is set.
bool ConfigsMatch(DemuxerStream::Type type,
                  const tetherm::AudioDecoderConfigPtr& audio_config,
                  const tetherm::VideoDecoderConfigPtr& video_config) {
  // TEXT and UNKNOWN reach the default and are refused whatever configs come with them. For AUDIO,
  // an audio config alone passes, while both configs together or neither fail.
  switch (type) {
    case DemuxerStream::AUDIO:
      return !audio_config.is_null() && video_config.is_null();
    case DemuxerStream::VIDEO:
      return !video_config.is_null() && audio_config.is_null();
    default:
      return false;
  }
}

}  // namespace

TetherDemuxerStreamAdapter::TetherDemuxerStreamAdapter(
    tether::InterfacePtr<tetherm::DemuxerStream> remote_stream,
    const base::Closure& stream_ready_cb)
    : remote_stream_(std::move(remote_stream)),
      stream_ready_cb_(stream_ready_cb),
      weak_factory_(this) {
  DVLOG(1) << "TetherDemuxerStreamAdapter";

  if (!remote_stream_.is_bound()) {
    connection_failed_ = true;
    // Not from inside the constructor: the owner is still making its list.
    base::ThreadTaskRunnerHandle::Get()->PostTask(
        FROM_HERE,
        base::Bind(&TetherDemuxerStreamAdapter::AbortPending, weak_factory_.GetWeakPtr()));
    return;
  }

  remote_stream_.set_connection_error_handler(
      base::Bind(&TetherDemuxerStreamAdapter::OnConnectionError, weak_factory_.GetWeakPtr()));
  remote_stream_->Initialize(
      base::Bind(&TetherDemuxerStreamAdapter::OnStreamReady, weak_factory_.GetWeakPtr()));
}

TetherDemuxerStreamAdapter::~TetherDemuxerStreamAdapter() {
  DVLOG(1) << "~TetherDemuxerStreamAdapter";
}

void TetherDemuxerStreamAdapter::Read(const ReadCB& read_cb) {
  DVLOG(3) << "Read";

  // A read on top of a pending one, before the stream is ready, or once the
  // remote stream is gone is answered at once instead of waiting forever.
  if (!read_cb_.is_null() || connection_failed_ || type_ == UNKNOWN) {
    DVLOG(1) << "Read: aborted.";
    // Posted, so Read returns before its answer arrives and a caller that reads again from the
    // callback does not recurse. The callback is bound directly, so read_cb_ keeps the earlier
    // read, and this answer does not depend on the adapter still existing.
    base::ThreadTaskRunnerHandle::Get()->PostTask(
        FROM_HERE, base::Bind(read_cb, kAborted, scoped_refptr<DecoderBuffer>()));
    return;
  }

  read_cb_ = read_cb;
  remote_stream_->Read(
      base::Bind(&TetherDemuxerStreamAdapter::OnBufferReady, weak_factory_.GetWeakPtr()));
}

AudioDecoderConfig TetherDemuxerStreamAdapter::audio_decoder_config() {
  DCHECK_EQ(type_, AUDIO);
  return audio_config_;
}

VideoDecoderConfig TetherDemuxerStreamAdapter::video_decoder_config() {
  DCHECK_EQ(type_, VIDEO);
  return video_config_;
}

DemuxerStream::Type TetherDemuxerStreamAdapter::type() const {
  return type_;
}

void TetherDemuxerStreamAdapter::EnableBitstreamConverter() {
  // FailConnection moves remote_stream_ away, so a call after a failure would go through an empty
  // pointer.
  if (connection_failed_)
    return;
  remote_stream_->EnableBitstreamConverter();
}

bool TetherDemuxerStreamAdapter::SupportsConfigChanges() {
  return true;
}

VideoRotation TetherDemuxerStreamAdapter::video_rotation() {
  NOTIMPLEMENTED();
  return VIDEO_ROTATION_0;
}

void TetherDemuxerStreamAdapter::OnStreamReady(
    DemuxerStream::Type type,
    tether::ScopedDataPipeConsumerHandle consumer_handle,
    tetherm::AudioDecoderConfigPtr audio_config,
    tetherm::VideoDecoderConfigPtr video_config) {
  DVLOG(1) << "OnStreamReady";
  if (connection_failed_)
    return;
  DCHECK_EQ(UNKNOWN, type_);

  // The reply comes from a peer: a type this side cannot serve, or configs
  // of another type, end the connection rather than the process.
  if (!consumer_handle.is_valid() || !ConfigsMatch(type, audio_config, video_config)) {
    DVLOG(1) << "OnStreamReady: refused, type " << type;
    FailConnection();
    return;
  }

  // The type goes first because UpdateConfig checks the configs against it, and the ready closure
  // goes last because the owner may ask for type and config, or start a Read, from inside it.
  type_ = type;
  tether_decoder_buffer_reader_.reset(new TetherDecoderBufferReader(std::move(consumer_handle)));
  UpdateConfig(std::move(audio_config), std::move(video_config));
  base::ResetAndReturn(&stream_ready_cb_).Run();
}

bool TetherDemuxerStreamAdapter::UpdateConfig(tetherm::AudioDecoderConfigPtr audio_config,
                                              tetherm::VideoDecoderConfigPtr video_config) {
  DCHECK_NE(type_, UNKNOWN);
  // Checked before either field is written, so a refused change leaves the previous config in
  // place.
  if (!ConfigsMatch(type_, audio_config, video_config))
    return false;
  if (type_ == AUDIO)
    audio_config_ = tether::ConvertTo<AudioDecoderConfig>(audio_config);
  else
    video_config_ = tether::ConvertTo<VideoDecoderConfig>(video_config);
  return true;
}

void TetherDemuxerStreamAdapter::OnBufferReady(DemuxerStream::Status status,
                                               tetherm::DecoderBufferPtr buffer,
                                               tetherm::AudioDecoderConfigPtr audio_config,
                                               tetherm::VideoDecoderConfigPtr video_config) {
  DVLOG(3) << "OnBufferReady";
  if (connection_failed_)
    return;
  DCHECK(!read_cb_.is_null());
  DCHECK_NE(type_, UNKNOWN);

  if (status == kAborted) {
    // ResetAndReturn empties read_cb_ before the callback runs, so a Read issued from inside it
    // finds the slot free.
    base::ResetAndReturn(&read_cb_).Run(kAborted, nullptr);
    return;
  }

  if (status == kConfigChanged) {
    // The new config is stored before the read is answered, as a caller told kConfigChanged asks
    // for the config next.
    if (!UpdateConfig(std::move(audio_config), std::move(video_config))) {
      DVLOG(1) << "OnBufferReady: refused config change.";
      FailConnection();
      return;
    }
    base::ResetAndReturn(&read_cb_).Run(kConfigChanged, nullptr);
    return;
  }

  DCHECK_EQ(status, kOk);
  // read_cb_ stays set while the payload is awaited: a second Read is still refused, and a lost
  // connection can still answer this one.
  tether_decoder_buffer_reader_->ReadDecoderBuffer(
      std::move(buffer),
      base::Bind(&TetherDemuxerStreamAdapter::OnBufferRead, weak_factory_.GetWeakPtr()));
}

void TetherDemuxerStreamAdapter::OnBufferRead(scoped_refptr<DecoderBuffer> buffer) {
  DVLOG(3) << "OnBufferRead";
  // Already answered when the connection went first.
  if (read_cb_.is_null())
    return;
  if (!buffer) {
    base::ResetAndReturn(&read_cb_).Run(kAborted, nullptr);
    return;
  }
  base::ResetAndReturn(&read_cb_).Run(kOk, buffer);
}

void TetherDemuxerStreamAdapter::OnConnectionError() {
  DVLOG(1) << "OnConnectionError";
  // Set before any callback runs, so a Read issued from one is turned down by a posted kAborted
  // instead of going out on the dead pipe.
  connection_failed_ = true;
  AbortPending();
}

void TetherDemuxerStreamAdapter::FailConnection() {
  if (connection_failed_)
    return;
  connection_failed_ = true;

  // This runs inside a reply of the pipe itself, so the pointer goes in a
  // later task; closing it tells the stream's owner.
  std::unique_ptr<tether::InterfacePtr<tetherm::DemuxerStream>> doomed(
      new tether::InterfacePtr<tetherm::DemuxerStream>(std::move(remote_stream_)));
  // Until the task runs, an error on the moved connection lands here and not in OnConnectionError,
  // so the failure is handled once.
  doomed->set_connection_error_handler(base::Bind(&base::DoNothing));
  base::ThreadTaskRunnerHandle::Get()->PostTask(
      FROM_HERE, base::Bind([](std::unique_ptr<tether::InterfacePtr<tetherm::DemuxerStream>>) {},
                            base::Passed(&doomed)));

  AbortPending();
}

void TetherDemuxerStreamAdapter::AbortPending() {
  base::WeakPtr<TetherDemuxerStreamAdapter> self = weak_factory_.GetWeakPtr();
  if (!stream_ready_cb_.is_null()) {
    base::ResetAndReturn(&stream_ready_cb_).Run();
    // The owner may have gone in its ready closure.
    if (!self)
      return;
  }
  if (!read_cb_.is_null())
    base::ResetAndReturn(&read_cb_).Run(kAborted, nullptr);
}

}  // namespace media
