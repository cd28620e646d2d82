/*
 * Carries decrypt and decode requests to a remote decryptor: requests and replies travel as
 * messages, while encrypted and decrypted buffers go through a pair of data pipes. A request is
 * entered in pending_calls_ with a closure that reports failure, and its reply handler looks it up
 * there, so whichever comes first, reply or connection loss, answers the caller. A reply whose
 * status and payload contradict each other is treated as a lost connection. The object lives on
 * the thread that created it; video frames may be dropped elsewhere and post their release back.
 */
#include "media/tether/clients/tether_decryptor.h"

#include <utility>
#include <vector>

#include "base/bind.h"
#include "base/bind_helpers.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/threading/thread_task_runner_handle.h"
#include "media/base/audio_buffer.h"
#include "media/base/audio_decoder_config.h"
#include "media/base/decoder_buffer.h"
#include "media/base/demuxer_stream.h"
#include "media/base/video_decoder_config.h"
#include "media/base/video_frame.h"
#include "media/tether/media_type_converters.h"
#include "media/tether/tether_shared_buffer_video_frame.h"

namespace media {

namespace {

// This and the three helpers below tie a callback to its failure arguments, so that pending_calls_
// can hold one type of closure whatever the callback's signature.
void RunDecryptCB(const Decryptor::DecryptCB& decrypt_cb) {
  decrypt_cb.Run(Decryptor::kError, nullptr);
}

void RunAudioDecodeCB(const Decryptor::AudioDecodeCB& audio_decode_cb) {
  audio_decode_cb.Run(Decryptor::kError, Decryptor::AudioFrames());
}

void RunVideoDecodeCB(const Decryptor::VideoDecodeCB& video_decode_cb) {
  video_decode_cb.Run(Decryptor::kError, nullptr);
}

void RunInitCB(const Decryptor::DecoderInitCB& init_cb) {
  init_cb.Run(false);
}

// A frame may die on any thread; the release goes back to the decryptor's.
void PostReleaseSharedBuffer(
    scoped_refptr<base::SingleThreadTaskRunner> task_runner,
    const base::Callback<void(tether::ScopedSharedBufferHandle, size_t)>& release_cb,
    tether::ScopedSharedBufferHandle buffer,
    size_t buffer_size) {
  // The handle can only be moved, and a base::Callback hands its bound arguments out as const.
  // Owning the handle through a pointer lets the task move it out, and still frees it if the task
  // is dropped without running.
  task_runner->PostTask(FROM_HERE, base::Bind(
                                       [](const base::Callback<void(
                                              tether::ScopedSharedBufferHandle, size_t)>& cb,
                                          tether::ScopedSharedBufferHandle* buffer, size_t size) {
                                         cb.Run(std::move(*buffer), size);
                                       },
                                       release_cb, base::Owned(new tether::ScopedSharedBufferHandle(
                                                       std::move(buffer))),
                                       buffer_size));
}

}  // namespace

TetherDecryptor::TetherDecryptor(tetherm::DecryptorPtr remote_decryptor)
    : task_runner_(base::ThreadTaskRunnerHandle::Get()),
      remote_decryptor_(std::move(remote_decryptor)),
      weak_factory_(this) {
  DVLOG(1) << "TetherDecryptor";

  // Both pipes are sized for video: audio and video share them.
  tether::ScopedDataPipeConsumerHandle remote_consumer_handle;
  // The writer keeps the producing end and gives out the consuming one; the reader below does the
  // reverse.
  writer_ = TetherDecoderBufferWriter::Create(DemuxerStream::VIDEO, &remote_consumer_handle);
  tether::ScopedDataPipeProducerHandle remote_producer_handle;
  reader_ = TetherDecoderBufferReader::Create(DemuxerStream::VIDEO, &remote_producer_handle);

  // Weak, like the reply callbacks below, so that nothing arriving after destruction reaches this
  // object.
  remote_decryptor_.set_connection_error_handler(
      base::Bind(&TetherDecryptor::OnConnectionError, weak_factory_.GetWeakPtr()));
  // The remote side gets the opposite ends: it reads encrypted data from the consumer and writes
  // decrypted data to the producer. This has to be the first message, before any buffer is sent.
  remote_decryptor_->Initialize(std::move(remote_consumer_handle),
                                std::move(remote_producer_handle));
}

TetherDecryptor::~TetherDecryptor() {
  DVLOG(1) << "~TetherDecryptor";
  // Pending callbacks are not run on destruction; they are dropped along with the map.
  DCHECK(thread_checker_.CalledOnValidThread());
}

// Keeps one callback for each stream type. A later registration replaces the earlier one, and a
// null callback unregisters, since OnKeyAdded skips null ones.
void TetherDecryptor::RegisterNewKeyCB(StreamType stream_type, const NewKeyCB& key_added_cb) {
  DCHECK(thread_checker_.CalledOnValidThread());
  switch (stream_type) {
    case kAudio:
      new_audio_key_cb_ = key_added_cb;
      break;
    case kVideo:
      new_video_key_cb_ = key_added_cb;
      break;
    default:
      NOTREACHED();
  }
}

// Ids only grow, so walking the map in key order is walking the calls in the order they were made.
uint64_t TetherDecryptor::AddPendingCall(const base::Closure& abort_cb) {
  const uint64_t call_id = next_call_id_++;
  pending_calls_.emplace(call_id, abort_cb);
  return call_id;
}

// Returns false when the call was already answered, for instance by OnConnectionError; the handler
// then has to leave the callback alone. This is what keeps a callback from running twice.
bool TetherDecryptor::TakePendingCall(uint64_t call_id) {
  return pending_calls_.erase(call_id) != 0;
}

void TetherDecryptor::OnConnectionError() {
  DVLOG(1) << "OnConnectionError";
  DCHECK(thread_checker_.CalledOnValidThread());
  // Set before any callback runs: a caller that reacts to its failure with a new request is then
  // refused at once, instead of being added to the pending calls with no reply to come.
  connection_lost_ = true;
  // The pointer drops the reply callbacks unrun; answer their callers here,
  // in call order. A caller may destroy this object from its callback.
  std::map<uint64_t, base::Closure> pending_calls;
  // Walking a local map keeps the iteration valid even if a callback re-enters this object or
  // deletes it.
  pending_calls.swap(pending_calls_);
  base::WeakPtr<TetherDecryptor> weak_this = weak_factory_.GetWeakPtr();
  for (auto& pending_call : pending_calls) {
    if (!weak_this)
      return;
    pending_call.second.Run();
  }
}

// Ends the connection from this side after a contradictory reply. Moving the pointer out leaves
// remote_decryptor_ null, which is why the methods that do not check connection_lost_ test the
// pointer. After a disconnect reported by the pipe itself the pointer stays set.
void TetherDecryptor::FailConnection() {
  if (connection_lost_)
    return;
  // This runs inside a dispatch of the pipe's own messages, so the pointer
  // is destroyed in a later task; closing it ends the service's side too.
  std::unique_ptr<tetherm::DecryptorPtr> doomed(
      new tetherm::DecryptorPtr(std::move(remote_decryptor_)));
  // Replaces the handler that leads to OnConnectionError, which is called directly below.
  doomed->set_connection_error_handler(base::Bind(&base::DoNothing));
  task_runner_->PostTask(
      FROM_HERE, base::Bind([](std::unique_ptr<tetherm::DecryptorPtr>) {}, base::Passed(&doomed)));
  // Has to stay last: a callback run in there may delete this object, so no member may be touched
  // afterwards.
  OnConnectionError();
}

// Answers with kError inside the call when the connection is lost, the input is null or the buffer
// cannot be written; otherwise the answer comes later through OnBufferDecrypted or
// OnConnectionError.
void TetherDecryptor::Decrypt(StreamType stream_type,
                              const scoped_refptr<DecoderBuffer>& encrypted,
                              const DecryptCB& decrypt_cb) {
  DVLOG(3) << "Decrypt";
  DCHECK(thread_checker_.CalledOnValidThread());

  tetherm::DecoderBufferPtr tether_buffer;
  if (!connection_lost_ && encrypted)
    tether_buffer = writer_->WriteDecoderBuffer(encrypted);
  if (!tether_buffer) {
    decrypt_cb.Run(kError, nullptr);
    return;
  }

  // decrypt_cb is bound twice, in the abort closure here and in the reply handler below. The entry
  // under call_id decides which of the two gets to run it.
  const uint64_t call_id = AddPendingCall(base::Bind(&RunDecryptCB, decrypt_cb));
  remote_decryptor_->Decrypt(stream_type, std::move(tether_buffer),
                             base::Bind(&TetherDecryptor::OnBufferDecrypted,
                                        weak_factory_.GetWeakPtr(), call_id, decrypt_cb));
}

void TetherDecryptor::OnBufferDecrypted(uint64_t call_id,
                                        const DecryptCB& decrypt_cb,
                                        Status status,
                                        tetherm::DecoderBufferPtr buffer) {
  DVLOG_IF(1, status != kSuccess) << "OnBufferDecrypted(" << status << ")";
  DVLOG_IF(3, status == kSuccess) << "OnBufferDecrypted";
  DCHECK(thread_checker_.CalledOnValidThread());
  // Only looks the call up and leaves it in the map, because FailConnection must still find it
  // there if the reply turns out to be bad.
  if (!pending_calls_.count(call_id))
    return;

  // A buffer comes exactly with success, and a decrypt never needs more
  // data: any other answer is the service's breach, and every pending
  // call fails with it, this one in its place.
  if (status == kNeedMoreData || (status == kSuccess) == buffer.is_null()) {
    // Success with a null buffer compares true == true and kError with a buffer false == false, so
    // both end here; kError with a null buffer gives false == true and passes. If calls 7, 8 and 9
    // are pending and the reply to 8 is bad, all three get kError, in that order.
    DVLOG(1) << "OnBufferDecrypted: status and buffer disagree.";
    FailConnection();
    return;
  }
  // From here on the answer no longer depends on the pending map: it is given directly below, or
  // by OnBufferRead once the data has been read.
  TakePendingCall(call_id);

  if (buffer.is_null()) {
    decrypt_cb.Run(status, nullptr);
    return;
  }
  reader_->ReadDecoderBuffer(std::move(buffer),
                             base::Bind(&TetherDecryptor::OnBufferRead,
                                        weak_factory_.GetWeakPtr(), decrypt_cb, status));
}

void TetherDecryptor::OnBufferRead(const DecryptCB& decrypt_cb,
                                   Status status,
                                   scoped_refptr<DecoderBuffer> buffer) {
  // The status came with the message, before the data was read. A failed read turns it into
  // kError, so that kSuccess is not reported without a buffer.
  if (!buffer) {
    decrypt_cb.Run(kError, nullptr);
    return;
  }
  decrypt_cb.Run(status, buffer);
}

// Leaves pending_calls_ alone: a decrypt under way is still answered by its own reply or by the
// loss of the connection.
void TetherDecryptor::CancelDecrypt(StreamType stream_type) {
  DVLOG(1) << "CancelDecrypt";
  DCHECK(thread_checker_.CalledOnValidThread());
  // Gone once the connection failed from here.
  if (remote_decryptor_)
    remote_decryptor_->CancelDecrypt(stream_type);
}

void TetherDecryptor::InitializeAudioDecoder(const AudioDecoderConfig& config,
                                             const DecoderInitCB& init_cb) {
  DVLOG(1) << "InitializeAudioDecoder";
  DCHECK(thread_checker_.CalledOnValidThread());
  if (connection_lost_) {
    init_cb.Run(false);
    return;
  }
  const uint64_t call_id = AddPendingCall(base::Bind(&RunInitCB, init_cb));
  remote_decryptor_->InitializeAudioDecoder(
      tether::ConvertTo<tetherm::AudioDecoderConfigPtr>(config),
      base::Bind(&TetherDecryptor::OnDecoderInitialized, weak_factory_.GetWeakPtr(), call_id,
                 init_cb));
}

void TetherDecryptor::InitializeVideoDecoder(const VideoDecoderConfig& config,
                                             const DecoderInitCB& init_cb) {
  DVLOG(1) << "InitializeVideoDecoder";
  DCHECK(thread_checker_.CalledOnValidThread());
  if (connection_lost_) {
    init_cb.Run(false);
    return;
  }
  const uint64_t call_id = AddPendingCall(base::Bind(&RunInitCB, init_cb));
  remote_decryptor_->InitializeVideoDecoder(
      tether::ConvertTo<tetherm::VideoDecoderConfigPtr>(config),
      base::Bind(&TetherDecryptor::OnDecoderInitialized, weak_factory_.GetWeakPtr(), call_id,
                 init_cb));
}

// Shared by audio and video. A bool has no contradictory form, so the call can be taken at once,
// without the look-up-then-take of the decode replies.
void TetherDecryptor::OnDecoderInitialized(uint64_t call_id,
                                           const DecoderInitCB& init_cb,
                                           bool success) {
  DCHECK(thread_checker_.CalledOnValidThread());
  if (TakePendingCall(call_id))
    init_cb.Run(success);
}

void TetherDecryptor::DecryptAndDecodeAudio(const scoped_refptr<DecoderBuffer>& encrypted,
                                            const AudioDecodeCB& audio_decode_cb) {
  DVLOG(3) << "DecryptAndDecodeAudio";
  DCHECK(thread_checker_.CalledOnValidThread());

  tetherm::DecoderBufferPtr tether_buffer;
  if (!connection_lost_ && encrypted)
    tether_buffer = writer_->WriteDecoderBuffer(encrypted);
  if (!tether_buffer) {
    audio_decode_cb.Run(kError, AudioFrames());
    return;
  }

  const uint64_t call_id = AddPendingCall(base::Bind(&RunAudioDecodeCB, audio_decode_cb));
  remote_decryptor_->DecryptAndDecodeAudio(
      std::move(tether_buffer), base::Bind(&TetherDecryptor::OnAudioDecoded,
                                           weak_factory_.GetWeakPtr(), call_id, audio_decode_cb));
}

// Here kNeedMoreData is a valid answer, unlike in OnBufferDecrypted, as long as it comes without
// frames.
void TetherDecryptor::OnAudioDecoded(uint64_t call_id,
                                     const AudioDecodeCB& audio_decode_cb,
                                     Status status,
                                     std::vector<tetherm::AudioBufferPtr> audio_buffers) {
  DVLOG_IF(1, status != kSuccess) << "OnAudioDecoded(" << status << ")";
  DVLOG_IF(3, status == kSuccess) << "OnAudioDecoded";
  DCHECK(thread_checker_.CalledOnValidThread());
  if (!pending_calls_.count(call_id))
    return;

  // Frames come exactly with success: any other answer is the service's
  // breach.
  bool refused = (status == kSuccess) == audio_buffers.empty();
  AudioFrames audio_frames;
  for (const tetherm::AudioBufferPtr& audio_buffer : audio_buffers) {
    if (refused)
      break;
    scoped_refptr<AudioBuffer> frame = tether::ConvertTo<scoped_refptr<AudioBuffer>>(audio_buffer);
    // One frame that does not convert spoils the whole reply. The null frame is still appended,
    // but the list is discarded below and does not reach the caller.
    refused = !frame;
    audio_frames.push_back(frame);
  }
  if (refused) {
    DVLOG(1) << "OnAudioDecoded: status and frames disagree.";
    FailConnection();
    return;
  }
  // Taken only after the reply has passed the checks, and before the callback, which may make new
  // calls or delete this object.
  TakePendingCall(call_id);

  audio_decode_cb.Run(status, audio_frames);
}

void TetherDecryptor::DecryptAndDecodeVideo(const scoped_refptr<DecoderBuffer>& encrypted,
                                            const VideoDecodeCB& video_decode_cb) {
  DVLOG(3) << "DecryptAndDecodeVideo";
  DCHECK(thread_checker_.CalledOnValidThread());

  tetherm::DecoderBufferPtr tether_buffer;
  if (!connection_lost_ && encrypted)
    tether_buffer = writer_->WriteDecoderBuffer(encrypted);
  if (!tether_buffer) {
    video_decode_cb.Run(kError, nullptr);
    return;
  }

  const uint64_t call_id = AddPendingCall(base::Bind(&RunVideoDecodeCB, video_decode_cb));
  remote_decryptor_->DecryptAndDecodeVideo(
      std::move(tether_buffer), base::Bind(&TetherDecryptor::OnVideoDecoded,
                                           weak_factory_.GetWeakPtr(), call_id, video_decode_cb));
}

void TetherDecryptor::OnVideoDecoded(uint64_t call_id,
                                     const VideoDecodeCB& video_decode_cb,
                                     Status status,
                                     tetherm::VideoFramePtr video_frame) {
  DVLOG_IF(1, status != kSuccess) << "OnVideoDecoded(" << status << ")";
  DVLOG_IF(3, status == kSuccess) << "OnVideoDecoded";
  DCHECK(thread_checker_.CalledOnValidThread());
  if (!pending_calls_.count(call_id))
    return;

  // A frame comes exactly with success: any other answer is the service's
  // breach.
  scoped_refptr<VideoFrame> frame;
  if (!video_frame.is_null())
    frame = tether::ConvertTo<scoped_refptr<VideoFrame>>(video_frame);
  // The second half catches a frame that was sent but could not be converted; without it, kSuccess
  // would be reported with a null frame.
  if ((status == kSuccess) == video_frame.is_null() || (!video_frame.is_null() && !frame)) {
    DVLOG(1) << "OnVideoDecoded: status and frame disagree.";
    FailConnection();
    return;
  }
  TakePendingCall(call_id);

  // A valid reply without a frame, such as kNeedMoreData or an error: the status is passed on as
  // it is.
  if (!frame) {
    video_decode_cb.Run(status, nullptr);
    return;
  }

  if (frame->storage_type() == VideoFrame::STORAGE_TETHER_SHARED_BUFFER) {
    TetherSharedBufferVideoFrame* shared_frame =
        static_cast<TetherSharedBufferVideoFrame*>(frame.get());
    // Two layers: the outer callback runs on whichever thread drops the frame and only posts; the
    // inner one holds the weak pointer and runs on this thread, where it may be dereferenced. The
    // release token is read now, while the frame is at hand. This has to be in place before the
    // frame is handed out below, because the receiver may drop it at once.
    shared_frame->SetTetherSharedBufferDoneCB(base::Bind(
        &PostReleaseSharedBuffer, task_runner_,
        base::Bind(&TetherDecryptor::ReleaseSharedBuffer, weak_factory_.GetWeakPtr(),
                   shared_frame->release_token())));
  }
  video_decode_cb.Run(status, frame);
}

// Pending decodes stay in the map and are answered by their replies, not by this call.
void TetherDecryptor::ResetDecoder(StreamType stream_type) {
  DVLOG(1) << "ResetDecoder";
  DCHECK(thread_checker_.CalledOnValidThread());
  // Gone once the connection failed from here.
  if (remote_decryptor_)
    remote_decryptor_->ResetDecoder(stream_type);
}

void TetherDecryptor::DeinitializeDecoder(StreamType stream_type) {
  DVLOG(1) << "DeinitializeDecoder";
  DCHECK(thread_checker_.CalledOnValidThread());
  // Gone once the connection failed from here.
  if (remote_decryptor_)
    remote_decryptor_->DeinitializeDecoder(stream_type);
}

// A new key may serve either stream, so both callbacks are told; those not registered are null and
// skipped.
void TetherDecryptor::OnKeyAdded() {
  DVLOG(1) << "OnKeyAdded";
  DCHECK(thread_checker_.CalledOnValidThread());
  if (!new_audio_key_cb_.is_null())
    new_audio_key_cb_.Run();
  if (!new_video_key_cb_.is_null())
    new_video_key_cb_.Run();
}

// Gives a frame's memory back, with the token that names it to the remote side. If the remote
// pointer is gone, the handle is simply closed when this returns.
void TetherDecryptor::ReleaseSharedBuffer(uint64_t release_token,
                                          tether::ScopedSharedBufferHandle buffer,
                                          size_t buffer_size) {
  DVLOG(1) << "ReleaseSharedBuffer";
  DCHECK(thread_checker_.CalledOnValidThread());
  // Gone once the connection failed from here.
  if (remote_decryptor_)
    remote_decryptor_->ReleaseSharedBuffer(std::move(buffer), buffer_size, release_token);
}

}  // namespace media
