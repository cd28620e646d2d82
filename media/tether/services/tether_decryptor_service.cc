/*
 * Carries decrypt and decode calls from a remote client to the decryptor of a local CDM. Encrypted
 * payloads come in through a data pipe: the reader assembles a buffer, the decryptor processes it,
 * and the result goes back in the reply, with decrypted bytes sent through a second pipe.
 * Initialize supplies both pipes and has to come before calls that carry a payload; without it
 * they are answered with kError. Decoded video frames stay in shared memory, and the service holds
 * each one until the client releases it by token.
 */
#include "media/tether/services/tether_decryptor_service.h"

#include <memory>
#include <utility>
#include <vector>

#include "base/bind.h"
#include "base/logging.h"
#include "media/base/audio_buffer.h"
#include "media/base/audio_decoder_config.h"
#include "media/base/cdm_context.h"
#include "media/base/decoder_buffer.h"
#include "media/base/video_decoder_config.h"
#include "media/base/video_frame.h"
#include "media/tether/media_type_converters.h"
#include "media/tether/tether_shared_buffer_video_frame.h"

namespace media {

TetherDecryptorService::TetherDecryptorService(
    const scoped_refptr<ContentDecryptionModule>& cdm,
    tether::InterfaceRequest<tetherm::Decryptor> request,
    const base::Closure& error_handler)
    : binding_(this, std::move(request)),
      cdm_(cdm),
      decryptor_(nullptr),
      weak_factory_(this) {
  DVLOG(1) << "TetherDecryptorService";
  // Requires a CDM that has both a context and a decryptor; the CDM service checks for both before
  // creating this object. The decryptor is a raw pointer, kept valid by the reference in |cdm_|.
  decryptor_ = cdm_->GetCdmContext()->GetDecryptor();
  DCHECK(decryptor_);
  weak_this_ = weak_factory_.GetWeakPtr();
  // The handler may destroy this object: the CDM service resets its decryptor service there.
  binding_.set_connection_error_handler(error_handler);
}

TetherDecryptorService::~TetherDecryptorService() {
  // Closed first: the reader's pending callbacks hold replies, which may be
  // dropped unanswered only once the caller can no longer wait for them.
  binding_.Close();
}

void TetherDecryptorService::Initialize(tether::ScopedDataPipeConsumerHandle receive_pipe,
                                        tether::ScopedDataPipeProducerHandle transmit_pipe) {
  DVLOG(1) << "Initialize";
  // Calls still waiting for bytes of the earlier pipe are answered, not
  // dropped: the client waits for their replies.
  std::unique_ptr<TetherDecoderBufferReader> earlier = std::move(reader_);
  // Writer and reader are set together and only here, so a non-null |reader_| also means that
  // there is a writer.
  writer_.reset(new TetherDecoderBufferWriter(std::move(transmit_pipe)));
  reader_.reset(new TetherDecoderBufferReader(std::move(receive_pipe)));
  // Done last, when the new pipes are in place. Calls still waiting in the old reader come back
  // with a null buffer and are answered with kError.
  if (earlier)
    earlier->Close();
}

void TetherDecryptorService::Decrypt(media::Decryptor::StreamType stream_type,
                                     tetherm::DecoderBufferPtr encrypted,
                                     const DecryptCallback& callback) {
  DVLOG(3) << "Decrypt";
  // Without Initialize there are no pipes to carry the payload.
  if (!reader_) {
    callback.Run(media::Decryptor::kError, nullptr);
    return;
  }
  // The message describes the buffer, while its bytes come through the pipe. The reply callback
  // travels along through OnDecryptRead and OnDecryptDone until one of them runs it.
  reader_->ReadDecoderBuffer(
      std::move(encrypted),
      base::Bind(&TetherDecryptorService::OnDecryptRead, weak_this_, stream_type, callback));
}

void TetherDecryptorService::OnDecryptRead(media::Decryptor::StreamType stream_type,
                                           const DecryptCallback& callback,
                                           scoped_refptr<DecoderBuffer> buffer) {
  // Null means that the bytes could not be read, or that a later Initialize closed this reader.
  // The decryptor is not called.
  if (!buffer) {
    callback.Run(media::Decryptor::kError, nullptr);
    return;
  }
  decryptor_->Decrypt(stream_type, buffer,
                      base::Bind(&TetherDecryptorService::OnDecryptDone, weak_this_, callback));
}

void TetherDecryptorService::OnDecryptDone(const DecryptCallback& callback,
                                           media::Decryptor::Status status,
                                           const scoped_refptr<DecoderBuffer>& buffer) {
  DVLOG_IF(1, status != media::Decryptor::kSuccess) << "OnDecryptDone(" << status << ")";
  DVLOG_IF(3, status == media::Decryptor::kSuccess) << "OnDecryptDone";

  // Passed on as given: the client judges whether status and result agree.
  if (!buffer) {
    callback.Run(status, nullptr);
    return;
  }

  // |writer_| is set here, because a decrypt gets this far only through a reader.
  tetherm::DecoderBufferPtr tether_buffer = writer_->WriteDecoderBuffer(buffer);
  // With no buffer to send, even a successful decryption is reported as kError.
  if (!tether_buffer) {
    callback.Run(media::Decryptor::kError, nullptr);
    return;
  }
  callback.Run(status, std::move(tether_buffer));
}

void TetherDecryptorService::CancelDecrypt(media::Decryptor::StreamType stream_type) {
  DVLOG(1) << "CancelDecrypt";
  // Sends no reply of its own; whatever the decryptor reports for the pending decryption is
  // answered through OnDecryptDone.
  decryptor_->CancelDecrypt(stream_type);
}

// Needs no check for a reader, unlike the calls with a payload: the configuration is part of the
// message and uses no pipe.
void TetherDecryptorService::InitializeAudioDecoder(
    tetherm::AudioDecoderConfigPtr config,
    const InitializeAudioDecoderCallback& callback) {
  DVLOG(1) << "InitializeAudioDecoder";
  decryptor_->InitializeAudioDecoder(
      tether::ConvertTo<AudioDecoderConfig>(config),
      base::Bind(&TetherDecryptorService::OnAudioDecoderInitialized, weak_this_, callback));
}

void TetherDecryptorService::InitializeVideoDecoder(
    tetherm::VideoDecoderConfigPtr config,
    const InitializeVideoDecoderCallback& callback) {
  DVLOG(1) << "InitializeVideoDecoder";
  decryptor_->InitializeVideoDecoder(
      tether::ConvertTo<VideoDecoderConfig>(config),
      base::Bind(&TetherDecryptorService::OnVideoDecoderInitialized, weak_this_, callback));
}

void TetherDecryptorService::OnAudioDecoderInitialized(
    const InitializeAudioDecoderCallback& callback,
    bool success) {
  DVLOG(1) << "OnAudioDecoderInitialized(" << success << ")";
  // Reached through a weak pointer, so a result that arrives after the service has gone is
  // dropped.
  callback.Run(success);
}

void TetherDecryptorService::OnVideoDecoderInitialized(
    const InitializeVideoDecoderCallback& callback,
    bool success) {
  DVLOG(1) << "OnVideoDecoderInitialized(" << success << ")";
  callback.Run(success);
}

void TetherDecryptorService::DecryptAndDecodeAudio(
    tetherm::DecoderBufferPtr encrypted,
    const DecryptAndDecodeAudioCallback& callback) {
  DVLOG(3) << "DecryptAndDecodeAudio";
  if (!reader_) {
    // An empty list stands for no audio here, where the other calls send a null pointer.
    callback.Run(media::Decryptor::kError, std::vector<tetherm::AudioBufferPtr>());
    return;
  }
  reader_->ReadDecoderBuffer(
      std::move(encrypted), base::Bind(&TetherDecryptorService::OnAudioRead, weak_this_, callback));
}

void TetherDecryptorService::OnAudioRead(const DecryptAndDecodeAudioCallback& callback,
                                         scoped_refptr<DecoderBuffer> buffer) {
  if (!buffer) {
    callback.Run(media::Decryptor::kError, std::vector<tetherm::AudioBufferPtr>());
    return;
  }
  decryptor_->DecryptAndDecodeAudio(
      buffer, base::Bind(&TetherDecryptorService::OnAudioDecoded, weak_this_, callback));
}

void TetherDecryptorService::OnAudioDecoded(const DecryptAndDecodeAudioCallback& callback,
                                            media::Decryptor::Status status,
                                            const media::Decryptor::AudioFrames& frames) {
  DVLOG_IF(1, status != media::Decryptor::kSuccess) << "OnAudioDecoded(" << status << ")";
  DVLOG_IF(3, status == media::Decryptor::kSuccess) << "OnAudioDecoded";
  // Decoded audio goes inside the reply and does not use |writer_|. Frames are converted in order
  // whatever the status, so two frames give two buffers and none give an empty list.
  std::vector<tetherm::AudioBufferPtr> audio_buffers;
  for (const scoped_refptr<AudioBuffer>& frame : frames)
    audio_buffers.push_back(tether::ConvertTo<tetherm::AudioBufferPtr>(frame));
  callback.Run(status, std::move(audio_buffers));
}

void TetherDecryptorService::DecryptAndDecodeVideo(
    tetherm::DecoderBufferPtr encrypted,
    const DecryptAndDecodeVideoCallback& callback) {
  DVLOG(3) << "DecryptAndDecodeVideo";
  if (!reader_) {
    callback.Run(media::Decryptor::kError, nullptr);
    return;
  }
  reader_->ReadDecoderBuffer(
      std::move(encrypted), base::Bind(&TetherDecryptorService::OnVideoRead, weak_this_, callback));
}

void TetherDecryptorService::OnVideoRead(const DecryptAndDecodeVideoCallback& callback,
                                         scoped_refptr<DecoderBuffer> buffer) {
  if (!buffer) {
    callback.Run(media::Decryptor::kError, nullptr);
    return;
  }
  decryptor_->DecryptAndDecodeVideo(
      buffer, base::Bind(&TetherDecryptorService::OnVideoDecoded, weak_this_, callback));
}

void TetherDecryptorService::OnVideoDecoded(const DecryptAndDecodeVideoCallback& callback,
                                            media::Decryptor::Status status,
                                            const scoped_refptr<VideoFrame>& frame) {
  DVLOG_IF(1, status != media::Decryptor::kSuccess) << "OnVideoDecoded(" << status << ")";
  DVLOG_IF(3, status == media::Decryptor::kSuccess) << "OnVideoDecoded";

  // Passed on as given: the client judges whether status and result agree.
  if (!frame) {
    callback.Run(status, nullptr);
    return;
  }

  // An end-of-stream frame carries no picture memory, so it gets no token here and needs no
  // release by the client.
  const bool end_of_stream = frame->metadata()->IsTrue(VideoFrameMetadata::END_OF_STREAM);
  if (!end_of_stream) {
    // Only shared memory crosses; a frame in local memory cannot be sent.
    if (frame->storage_type() != VideoFrame::STORAGE_TETHER_SHARED_BUFFER) {
      DVLOG(1) << "OnVideoDecoded: the frame is not in a shared buffer.";
      callback.Run(media::Decryptor::kError, nullptr);
      return;
    }
    // The cast relies on the storage type checked just above.
    TetherSharedBufferVideoFrame* shared_frame =
        static_cast<TetherSharedBufferVideoFrame*>(frame.get());
    // A token of 0 means that none is set, and a frame that already has one keeps it. With the
    // counter at 7, a new frame gets 7 and the next new one 8.
    if (!shared_frame->release_token())
      shared_frame->set_release_token(next_release_token_++);
    // This reference keeps the frame, and with it the shared memory, alive while the client reads
    // it. It is dropped when ReleaseSharedBuffer names the same token.
    frames_in_use_.emplace(shared_frame->release_token(), frame);
  }
  // Converted only after the token is set, so that the message can carry it to the client.
  callback.Run(status, tether::ConvertTo<tetherm::VideoFramePtr>(frame));
}

void TetherDecryptorService::ResetDecoder(media::Decryptor::StreamType stream_type) {
  DVLOG(1) << "ResetDecoder";
  decryptor_->ResetDecoder(stream_type);
}

void TetherDecryptorService::DeinitializeDecoder(media::Decryptor::StreamType stream_type) {
  DVLOG(1) << "DeinitializeDecoder";
  decryptor_->DeinitializeDecoder(stream_type);
}

// The token alone identifies the frame, so the returned handle and size are not used.
void TetherDecryptorService::ReleaseSharedBuffer(tether::ScopedSharedBufferHandle /* buffer */,
                                                 uint64_t /* buffer_size */,
                                                 uint64_t release_token) {
  DVLOG(1) << "ReleaseSharedBuffer";
  // An unknown token (a peer's mistake or a second release) frees nothing.
  frames_in_use_.erase(release_token);
}

}  // namespace media
