/*
 * Bridges messages from a remote client to a local audio decoder. Initialize finds the CDM that an
 * encrypted config needs and gives the decoder two callbacks, one for the result and one for
 * decoded audio. Decode has two steps: the reader first completes the buffer from the data pipe,
 * then the decoder gets it and its status becomes the reply. These callbacks hold a weak pointer,
 * so they do nothing once the service is gone. Without an earlier SetDataSource a decode fails,
 * and without an earlier Construct an output is dropped.
 */
#include "media/tether/services/tether_audio_decoder_service.h"

#include <utility>

#include "base/bind.h"
#include "base/logging.h"
#include "base/threading/thread_task_runner_handle.h"
#include "media/base/audio_buffer.h"
#include "media/base/audio_decoder_config.h"
#include "media/base/cdm_context.h"
#include "media/base/decoder_buffer.h"
#include "media/tether/media_type_converters.h"

namespace media {

TetherAudioDecoderService::TetherAudioDecoderService(
    base::WeakPtr<TetherCdmServiceContext> tether_cdm_service_context,
    std::unique_ptr<media::AudioDecoder> decoder)
    : tether_cdm_service_context_(std::move(tether_cdm_service_context)),
      decoder_(std::move(decoder)),
      weak_factory_(this) {
  weak_this_ = weak_factory_.GetWeakPtr();
}

TetherAudioDecoderService::~TetherAudioDecoderService() = default;

void TetherAudioDecoderService::Construct(
    tether::AssociatedInterfacePtrInfo<tetherm::AudioDecoderClient> client) {
  DVLOG(1) << "Construct";
  // A second Construct replaces the first client rather than ending the
  // process: the message comes from a peer.
  client_.Bind(std::move(client), base::ThreadTaskRunnerHandle::Get());
}

void TetherAudioDecoderService::Initialize(tetherm::AudioDecoderConfigPtr config,
                                           int32_t cdm_id,
                                           const InitializeCallback& callback) {
  const AudioDecoderConfig decoder_config = tether::ConvertTo<AudioDecoderConfig>(config);
  DVLOG(1) << "Initialize " << decoder_config.AsHumanReadableString();

  scoped_refptr<ContentDecryptionModule> cdm;
  CdmContext* cdm_context = nullptr;
  // An unencrypted config skips the lookup: |cdm_id| is ignored and the decoder gets a null CDM
  // context.
  if (decoder_config.is_encrypted()) {
    // Held weakly, the context may have been destroyed since the service was made, or may have
    // been null from the start.
    if (!tether_cdm_service_context_) {
      DVLOG(1) << "CDM service context not available.";
      callback.Run(false, false);
      return;
    }
    cdm = tether_cdm_service_context_->GetCdm(cdm_id);
    if (!cdm) {
      DVLOG(1) << "CDM not found for CDM id: " << cdm_id;
      callback.Run(false, false);
      return;
    }
    cdm_context = cdm->GetCdmContext();
    if (!cdm_context) {
      DVLOG(1) << "CDM context not available for CDM id: " << cdm_id;
      callback.Run(false, false);
      return;
    }
  }

  // The pending callback holds the CDM until the decoder answers.
  decoder_->Initialize(
      decoder_config, cdm_context,
      base::Bind(&TetherAudioDecoderService::OnInitialized, weak_this_, callback, cdm),
      base::Bind(&TetherAudioDecoderService::OnAudioBufferReady, weak_this_));
}

void TetherAudioDecoderService::OnInitialized(const InitializeCallback& callback,
                                              scoped_refptr<ContentDecryptionModule> cdm,
                                              bool success) {
  DVLOG(1) << "OnInitialized"
           << " success:" << success;
  // A failure leaves |cdm_| as it was, still holding the CDM of the last initialisation that
  // succeeded.
  if (!success) {
    callback.Run(false, false);
    return;
  }
  // The earlier CDM is released only now that the decoder has moved to the new config. After an
  // unencrypted config |cdm| is null, so this also clears the member.
  cdm_ = std::move(cdm);
  callback.Run(true, decoder_->NeedsBitstreamConversion());
}

void TetherAudioDecoderService::SetDataSource(tether::ScopedDataPipeConsumerHandle receive_pipe) {
  DVLOG(1) << "SetDataSource";
  // Decodes still waiting for bytes of the earlier pipe are answered, not
  // dropped: the client waits for their replies.
  std::unique_ptr<TetherDecoderBufferReader> earlier = std::move(tether_decoder_buffer_reader_);
  // The new reader is in place before the earlier one closes. Closing ends the waiting reads
  // without a buffer, and OnReadDone answers those with DECODE_ERROR.
  tether_decoder_buffer_reader_.reset(new TetherDecoderBufferReader(std::move(receive_pipe)));
  if (earlier)
    earlier->Close();
}

void TetherAudioDecoderService::Decode(tetherm::DecoderBufferPtr buffer,
                                       const DecodeCallback& callback) {
  DVLOG(3) << "Decode";
  // A client that skipped SetDataSource has no payload to give.
  if (!tether_decoder_buffer_reader_) {
    DVLOG(1) << "Decode: no data source.";
    callback.Run(DecodeStatus::DECODE_ERROR);
    return;
  }
  tether_decoder_buffer_reader_->ReadDecoderBuffer(
      std::move(buffer),
      base::Bind(&TetherAudioDecoderService::OnReadDone, weak_this_, callback));
}

void TetherAudioDecoderService::OnReadDone(const DecodeCallback& callback,
                                           scoped_refptr<DecoderBuffer> buffer) {
  DVLOG(3) << "OnReadDone"
           << " success:" << !!buffer;
  // Null means the payload could not be read, for instance when 100 bytes were announced and the
  // producer closed before sending them. The decoder is not asked in that case.
  if (!buffer) {
    callback.Run(DecodeStatus::DECODE_ERROR);
    return;
  }
  decoder_->Decode(buffer,
                   base::Bind(&TetherAudioDecoderService::OnDecodeStatus, weak_this_, callback));
}

void TetherAudioDecoderService::OnDecodeStatus(const DecodeCallback& callback,
                                               DecodeStatus status) {
  DVLOG(3) << "OnDecodeStatus"
           << " status:" << status;
  callback.Run(status);
}

void TetherAudioDecoderService::Reset(const base::Callback<void()>& callback) {
  DVLOG(1) << "Reset";
  // The reply is sent from OnResetDone, so the client hears of the reset only after the decoder
  // has finished it.
  decoder_->Reset(base::Bind(&TetherAudioDecoderService::OnResetDone, weak_this_, callback));
}

void TetherAudioDecoderService::OnResetDone(const base::Callback<void()>& callback) {
  DVLOG(1) << "OnResetDone";
  callback.Run();
}

void TetherAudioDecoderService::OnAudioBufferReady(
    const scoped_refptr<AudioBuffer>& audio_buffer) {
  DVLOG(1) << "OnAudioBufferReady";
  // Output before Construct has nowhere to go.
  if (!client_) {
    DVLOG(1) << "OnAudioBufferReady: no client.";
    return;
  }
  // Output travels apart from the Decode replies and goes to the client bound at this moment.
  client_->OnBufferDecoded(tether::ConvertTo<tetherm::AudioBufferPtr>(audio_buffer));
}

}  // namespace media
