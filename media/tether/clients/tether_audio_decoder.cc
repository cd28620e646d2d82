/*
 * Forwards Initialize, Decode and Reset to a remote decoder and turns its replies back into the
 * caller's callbacks. The first Initialize binds the pipe and hands over the client endpoint; the
 * first successful reply creates the data pipe that Decode writes payloads into, so Decode needs
 * that success behind it. One callback of each kind is held at a time, and a non-null member is
 * what marks a call as pending. Refused calls are answered through a posted task, while replies
 * and a lost connection run the held callbacks directly.
 */
#include "media/tether/clients/tether_audio_decoder.h"

#include <utility>

#include "base/bind.h"
#include "base/bind_helpers.h"
#include "base/callback_helpers.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/threading/thread_task_runner_handle.h"
#include "media/base/audio_buffer.h"
#include "media/base/audio_decoder_config.h"
#include "media/base/cdm_context.h"
#include "media/base/decoder_buffer.h"
#include "media/base/demuxer_stream.h"
#include "media/tether/media_type_converters.h"
#include "tether/public/cpp/bindings/associated_interface_ptr_info.h"

namespace media {

namespace {

// Bound by Reset to join two closures into one, and nests for more: three overlapping resets a, b
// and c become RunInOrder(RunInOrder(a, b), c), which runs a, b, c.
void RunInOrder(const base::Closure& first, const base::Closure& second) {
  first.Run();
  second.Run();
}

}  // namespace

// Keeps the pipe as plain interface info instead of a bound pointer, because binding ties a
// pointer to one thread and the constructing thread need not be |task_runner|'s. BindRemoteDecoder
// does the binding on the first Initialize.
TetherAudioDecoder::TetherAudioDecoder(scoped_refptr<base::SingleThreadTaskRunner> task_runner,
                                       tether::InterfacePtr<tetherm::AudioDecoder> remote_decoder)
    : task_runner_(std::move(task_runner)),
      remote_decoder_info_(remote_decoder.PassInterface()),
      client_binding_(this) {
  DVLOG(1) << "TetherAudioDecoder";
  reply_weak_this_ = reply_weak_factory_.GetWeakPtr();
}

TetherAudioDecoder::~TetherAudioDecoder() {
  DVLOG(1) << "~TetherAudioDecoder";
  DCHECK(task_runner_->BelongsToCurrentThread());
}

std::string TetherAudioDecoder::GetDisplayName() const {
  return "TetherAudioDecoder";
}

void TetherAudioDecoder::Initialize(const AudioDecoderConfig& config,
                                    CdmContext* cdm_context,
                                    const InitCB& init_cb,
                                    const OutputCB& output_cb) {
  DVLOG(1) << "Initialize";
  DCHECK(task_runner_->BelongsToCurrentThread());

  if (!remote_decoder_.is_bound() && !connection_failed_)
    BindRemoteDecoder();

  if (HasConnectionError()) {
    DVLOG(1) << "Initialize"
             << ": Connection error happened.";
    task_runner_->PostTask(FROM_HERE, base::Bind(init_cb, false));
    return;
  }

  // The reply would run the newer callback and leave the older one unrun.
  if (!init_cb_.is_null()) {
    DVLOG(1) << "Initialize"
             << ": an initialisation is already pending.";
    task_runner_->PostTask(FROM_HERE, base::Bind(init_cb, false));
    return;
  }

  int cdm_id = CdmContext::kInvalidCdmId;
  // A clear config goes out with kInvalidCdmId even when a context is given; for an encrypted one
  // that value means no usable CDM, and the call is refused below before any callback is stored.
  if (config.is_encrypted() && cdm_context)
    cdm_id = cdm_context->GetCdmId();

  if (config.is_encrypted() && cdm_id == CdmContext::kInvalidCdmId) {
    DVLOG(1) << "Initialize"
             << ": Invalid CdmContext.";
    task_runner_->PostTask(FROM_HERE, base::Bind(init_cb, false));
    return;
  }

  // output_cb_ is replaced right away, not on the reply, so buffers that arrive while the reply is
  // outstanding already go to the new callback.
  init_cb_ = init_cb;
  output_cb_ = output_cb;
  remote_decoder_->Initialize(
      tether::ConvertTo<tetherm::AudioDecoderConfigPtr>(config), cdm_id,
      base::Bind(&TetherAudioDecoder::OnInitialized, reply_weak_factory_.GetWeakPtr()));
}

void TetherAudioDecoder::BindRemoteDecoder() {
  DVLOG(1) << "BindRemoteDecoder";
  DCHECK(task_runner_->BelongsToCurrentThread());

  // Built without a pipe: there is no service to talk to.
  if (!remote_decoder_info_.is_valid()) {
    connection_failed_ = true;
    return;
  }

  // The order matters: client_ptr_info travels over remote_decoder_'s own pipe, so that pointer is
  // bound first, and Construct goes out ahead of the Initialize message that follows.
  remote_decoder_.Bind(std::move(remote_decoder_info_), base::ThreadTaskRunnerHandle::Get());
  remote_decoder_.set_connection_error_handler(
      base::Bind(&TetherAudioDecoder::OnConnectionError, base::Unretained(this)));

  tether::AssociatedInterfacePtrInfo<tetherm::AudioDecoderClient> client_ptr_info;
  client_binding_.Bind(&client_ptr_info, base::ThreadTaskRunnerHandle::Get());
  remote_decoder_->Construct(std::move(client_ptr_info));
}

void TetherAudioDecoder::OnInitialized(bool success, bool needs_bitstream_conversion) {
  DVLOG(1) << "OnInitialized"
           << ": success:" << success;
  DCHECK(task_runner_->BelongsToCurrentThread());

  // Answered already, when the connection failed.
  if (init_cb_.is_null())
    return;

  needs_bitstream_conversion_ = needs_bitstream_conversion;

  // Done once: later initialisations reuse the same pipe. SetDataSource is sent before the
  // callback runs, so a Decode made from inside that callback travels behind it.
  if (success && !tether_decoder_buffer_writer_) {
    tether::ScopedDataPipeConsumerHandle remote_consumer_handle;
    tether_decoder_buffer_writer_ =
        TetherDecoderBufferWriter::Create(DemuxerStream::AUDIO, &remote_consumer_handle);
    remote_decoder_->SetDataSource(std::move(remote_consumer_handle));
  }

  // ResetAndReturn clears init_cb_ before running it; otherwise a caller that initialises again
  // from the callback would be refused as already pending.
  base::ResetAndReturn(&init_cb_).Run(success);
}

void TetherAudioDecoder::Decode(const scoped_refptr<DecoderBuffer>& buffer,
                                const DecodeCB& decode_cb) {
  DVLOG(3) << "Decode";
  DCHECK(task_runner_->BelongsToCurrentThread());

  if (HasConnectionError()) {
    task_runner_->PostTask(FROM_HERE, base::Bind(decode_cb, DecodeStatus::DECODE_ERROR));
    return;
  }

  // Refused rather than asserted: a second decode at once, a decode before
  // a successful initialisation or without a buffer is the caller's mistake.
  if (!decode_cb_.is_null() || !tether_decoder_buffer_writer_ || !buffer) {
    DVLOG(1) << "Decode"
             << ": refused, out of order or without a buffer.";
    task_runner_->PostTask(FROM_HERE, base::Bind(decode_cb, DecodeStatus::DECODE_ERROR));
    return;
  }

  // The payload is handed to the data pipe writer before the message that describes it is sent.
  // decode_cb_ is still unset here, so a failed write answers this call and leaves nothing
  // pending.
  tetherm::DecoderBufferPtr tether_buffer = tether_decoder_buffer_writer_->WriteDecoderBuffer(buffer);
  if (tether_buffer.is_null()) {
    task_runner_->PostTask(FROM_HERE, base::Bind(decode_cb, DecodeStatus::DECODE_ERROR));
    return;
  }

  decode_cb_ = decode_cb;
  remote_decoder_->Decode(std::move(tether_buffer),
                          base::Bind(&TetherAudioDecoder::OnDecodeStatus, reply_weak_this_));
}

void TetherAudioDecoder::OnDecodeStatus(DecodeStatus status) {
  DVLOG(1) << "OnDecodeStatus"
           << ": status:" << status;
  DCHECK(task_runner_->BelongsToCurrentThread());
  // Nothing waits for a reply the service sends unasked.
  if (decode_cb_.is_null()) {
    FailConnection();
    return;
  }
  base::ResetAndReturn(&decode_cb_).Run(status);
}

void TetherAudioDecoder::Reset(const base::Closure& closure) {
  DVLOG(2) << "Reset";
  DCHECK(task_runner_->BelongsToCurrentThread());

  if (HasConnectionError()) {
    // A decode can still be held here, for example when AbortPendingCallbacks runs the init
    // callback and that calls Reset. Its error is posted ahead of the closure to keep decode
    // before reset, and clearing decode_cb_ stops a second answer.
    if (!decode_cb_.is_null()) {
      task_runner_->PostTask(
          FROM_HERE, base::Bind(base::ResetAndReturn(&decode_cb_), DecodeStatus::DECODE_ERROR));
    }
    task_runner_->PostTask(FROM_HERE, closure);
    return;
  }

  // A reset while one is pending completes with it, after it.
  if (!reset_cb_.is_null()) {
    reset_cb_ = base::Bind(&RunInOrder, reset_cb_, closure);
    return;
  }

  reset_cb_ = closure;
  remote_decoder_->Reset(
      base::Bind(&TetherAudioDecoder::OnResetDone, reply_weak_factory_.GetWeakPtr()));
}

void TetherAudioDecoder::OnResetDone() {
  DVLOG(1) << "OnResetDone";
  DCHECK(task_runner_->BelongsToCurrentThread());
  if (reset_cb_.is_null()) {
    FailConnection();
    return;
  }

  // The service answers on one pipe in order, so a pending decode must be
  // answered before the reset: a service that does otherwise is broken.
  if (!decode_cb_.is_null()) {
    DVLOG(1) << "OnResetDone"
             << ": the reset was answered before the pending decode.";
    FailConnection();
    return;
  }

  base::ResetAndReturn(&reset_cb_).Run();
}

bool TetherAudioDecoder::NeedsBitstreamConversion() const {
  DVLOG(1) << "NeedsBitstreamConversion";
  DCHECK(task_runner_->BelongsToCurrentThread());
  return needs_bitstream_conversion_;
}

void TetherAudioDecoder::OnBufferDecoded(tetherm::AudioBufferPtr buffer) {
  DVLOG(1) << "OnBufferDecoded";
  DCHECK(task_runner_->BelongsToCurrentThread());

  // Invalidating the weak pointers stops replies only; client_binding_ stays bound after
  // FailConnection, so an output that was already read can still get here and is dropped.
  if (connection_failed_)
    return;

  // Output before any initialisation was asked for, or a buffer that does
  // not describe its own data, comes from a broken service.
  scoped_refptr<AudioBuffer> media_buffer = tether::ConvertTo<scoped_refptr<AudioBuffer>>(buffer);
  if (!media_buffer || output_cb_.is_null()) {
    DVLOG(1) << "OnBufferDecoded"
             << ": refused buffer.";
    FailConnection();
    return;
  }

  output_cb_.Run(media_buffer);
}

void TetherAudioDecoder::OnConnectionError() {
  DVLOG(1) << "OnConnectionError";
  DCHECK(task_runner_->BelongsToCurrentThread());
  // The error state is already visible, so a callback that calls Decode or Reset again from
  // AbortPendingCallbacks is refused by HasConnectionError instead of reaching the pipe.
  DCHECK(remote_decoder_.encountered_error());
  AbortPendingCallbacks();
}

bool TetherAudioDecoder::HasConnectionError() const {
  return connection_failed_ || remote_decoder_.encountered_error();
}

void TetherAudioDecoder::FailConnection() {
  if (connection_failed_)
    return;
  // The steps that mark the connection as gone come before the callbacks run at the end, since
  // those may call straight back into this object.
  connection_failed_ = true;
  reply_weak_factory_.InvalidateWeakPtrs();

  // This runs inside a dispatch of the pipe's own messages, so the pointer
  // is destroyed in a later task; closing it ends the service's side too.
  std::unique_ptr<tether::InterfacePtr<tetherm::AudioDecoder>> doomed(
      new tether::InterfacePtr<tetherm::AudioDecoder>(std::move(remote_decoder_)));
  // The old handler holds an unretained |this|, which may be destroyed before the posted task
  // runs.
  doomed->set_connection_error_handler(base::Bind(&base::DoNothing));
  task_runner_->PostTask(
      FROM_HERE,
      base::Bind([](std::unique_ptr<tether::InterfacePtr<tetherm::AudioDecoder>>) {},
                 base::Passed(&doomed)));

  AbortPendingCallbacks();
}

void TetherAudioDecoder::AbortPendingCallbacks() {
  // Every pending call is answered: a caller waiting on any of them would
  // otherwise wait forever.
  if (!init_cb_.is_null())
    base::ResetAndReturn(&init_cb_).Run(false);
  if (!decode_cb_.is_null())
    base::ResetAndReturn(&decode_cb_).Run(DecodeStatus::DECODE_ERROR);
  if (!reset_cb_.is_null())
    base::ResetAndReturn(&reset_cb_).Run();
}

}  // namespace media
