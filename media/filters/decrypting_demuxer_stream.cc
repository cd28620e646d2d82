/*
 * Turns an encrypted demuxer stream into a clear one with the help of the CDM's decryptor. A read
 * goes to the wrapped stream, then DecryptBuffer() either answers it at once or hands the buffer
 * to the decryptor, whose answer lands in DeliverBuffer(). state_ steers this on a single task
 * runner, with at most one read outstanding in read_cb_. A missing key parks the buffer until
 * OnKeyAdded() retries it. A reset that finds a wrapped read or a decrypt under way only records
 * reset_cb_, and the step that receives the answer completes it. Initialize() must succeed before
 * reading or resetting.
 */
#include "media/filters/decrypting_demuxer_stream.h"

#include <utility>

#include "base/bind.h"
#include "base/callback_helpers.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/single_thread_task_runner.h"
#include "base/strings/string_number_conversions.h"
#include "media/base/bind_to_current_loop.h"
#include "media/base/cdm_context.h"
#include "media/base/decoder_buffer.h"
#include "media/base/decrypt_config.h"

namespace media {

namespace {

const char kDisplayName[] = "DecryptingDemuxerStream";

// Types other than audio and video count as invalid, so the CHECK in InitializeDecoderConfig()
// stops them before its switch.
bool IsStreamValid(DemuxerStream* stream) {
  return (stream->type() == DemuxerStream::AUDIO &&
          stream->audio_decoder_config().IsValidConfig()) ||
         (stream->type() == DemuxerStream::VIDEO &&
          stream->video_decoder_config().IsValidConfig());
}

}  // namespace

// The waiting-for-key callback is stored as given, without BindToCurrentLoop(), so it runs
// synchronously inside DeliverBuffer(), unlike the init, read and reset callbacks.
DecryptingDemuxerStream::DecryptingDemuxerStream(
    const scoped_refptr<base::SingleThreadTaskRunner>& task_runner,
    const scoped_refptr<MediaLog>& media_log,
    const base::Closure& waiting_for_decryption_key_cb)
    : task_runner_(task_runner),
      media_log_(media_log),
      state_(kUninitialized),
      waiting_for_decryption_key_cb_(waiting_for_decryption_key_cb),
      demuxer_stream_(nullptr),
      decryptor_(nullptr),
      key_added_while_decrypt_pending_(false),
      weak_factory_(this) {}

DecryptingDemuxerStream::~DecryptingDemuxerStream() {
  DVLOG(2) << "~DecryptingDemuxerStream : state_ = " << state_;
  DCHECK(task_runner_->BelongsToCurrentThread());

  // Also covers a failed Initialize(): its callback was already answered and no decryptor was
  // taken.
  if (state_ == kUninitialized)
    return;

  // If cancelling makes the decryptor run the decrypt callback, that only posts a task, and the
  // weak pointer bound in it is dead by the time the task runs.
  if (decryptor_) {
    decryptor_->CancelDecrypt(GetDecryptorStreamType());
    decryptor_ = nullptr;
  }
  if (!init_cb_.is_null())
    base::ResetAndReturn(&init_cb_).Run(PIPELINE_ERROR_ABORT);
  if (!read_cb_.is_null())
    base::ResetAndReturn(&read_cb_).Run(kAborted, nullptr);
  if (!reset_cb_.is_null())
    base::ResetAndReturn(&reset_cb_).Run();
  pending_buffer_to_decrypt_ = nullptr;
}

void DecryptingDemuxerStream::Initialize(DemuxerStream* stream,
                                         CdmContext* cdm_context,
                                         const PipelineStatusCB& status_cb) {
  DVLOG(2) << "Initialize";
  DCHECK(task_runner_->BelongsToCurrentThread());
  DCHECK_EQ(state_, kUninitialized) << state_;
  DCHECK(stream);
  DCHECK(cdm_context);
  DCHECK(!demuxer_stream_);

  weak_this_ = weak_factory_.GetWeakPtr();
  demuxer_stream_ = stream;
  init_cb_ = BindToCurrentLoop(status_cb);

  // Comes before the decryptor check, so an invalid config is fatal even when the CDM has no
  // decryptor.
  InitializeDecoderConfig();

  if (!cdm_context->GetDecryptor()) {
    MEDIA_LOG(DEBUG, media_log_) << kDisplayName << ": no decryptor";
    // state_ stays kUninitialized but demuxer_stream_ stays set, which is what trips the DCHECK on
    // a second Initialize().
    base::ResetAndReturn(&init_cb_).Run(DECODER_ERROR_NOT_SUPPORTED);
    return;
  }

  decryptor_ = cdm_context->GetDecryptor();
  // Posting brings the notice onto this loop whichever thread the decryptor calls from, and the
  // weak pointer makes a notice that outlives this object a no-op.
  decryptor_->RegisterNewKeyCB(
      GetDecryptorStreamType(),
      BindToCurrentLoop(base::Bind(&DecryptingDemuxerStream::OnKeyAdded, weak_this_)));

  state_ = kIdle;
  base::ResetAndReturn(&init_cb_).Run(PIPELINE_OK);
}

void DecryptingDemuxerStream::Read(const ReadCB& read_cb) {
  DVLOG(3) << "Read";
  DCHECK(task_runner_->BelongsToCurrentThread());
  DCHECK_EQ(state_, kIdle) << state_;
  DCHECK(!read_cb.is_null());
  // There is a single read_cb_ slot; a second read would overwrite the first callback, which would
  // then never be answered.
  CHECK(read_cb_.is_null()) << "Overlapping reads are not supported.";

  read_cb_ = BindToCurrentLoop(read_cb);
  state_ = kPendingDemuxerRead;
  demuxer_stream_->Read(base::Bind(&DecryptingDemuxerStream::DecryptBuffer, weak_this_));
}

void DecryptingDemuxerStream::Reset(const base::Closure& closure) {
  DVLOG(2) << "Reset - state: " << state_;
  DCHECK(task_runner_->BelongsToCurrentThread());
  DCHECK(state_ != kUninitialized) << state_;
  DCHECK(reset_cb_.is_null());

  // A non-null reset_cb_ is how DecryptBuffer() and DeliverBuffer() learn that a reset is pending.
  reset_cb_ = BindToCurrentLoop(closure);

  // Even if the decryptor answers from within this call, DeliverBuffer() runs in a later task, so
  // state_ still holds its old value for the checks below.
  decryptor_->CancelDecrypt(GetDecryptorStreamType());

  // The wrapped read or the decrypt answers first; the reset completes then.
  if (state_ == kPendingDemuxerRead || state_ == kPendingDecrypt) {
    DCHECK(!read_cb_.is_null());
    return;
  }

  // The decrypt has already answered kNoKey here, so nothing else would end the read. DoReset()
  // then leaves kWaitingForKey, and a key that arrives later finds nothing to resume.
  if (state_ == kWaitingForKey) {
    DCHECK(!read_cb_.is_null());
    pending_buffer_to_decrypt_ = nullptr;
    base::ResetAndReturn(&read_cb_).Run(kAborted, nullptr);
  }

  DCHECK(read_cb_.is_null());
  DoReset();
}

// Returns the cached copy with the encrypted flag cleared, not the wrapped stream's own config.
AudioDecoderConfig DecryptingDemuxerStream::audio_decoder_config() {
  DCHECK(state_ != kUninitialized) << state_;
  CHECK_EQ(demuxer_stream_->type(), AUDIO);
  return audio_config_;
}

VideoDecoderConfig DecryptingDemuxerStream::video_decoder_config() {
  DCHECK(state_ != kUninitialized) << state_;
  CHECK_EQ(demuxer_stream_->type(), VIDEO);
  return video_config_;
}

DemuxerStream::Type DecryptingDemuxerStream::type() const {
  DCHECK(state_ != kUninitialized) << state_;
  return demuxer_stream_->type();
}

DemuxerStream::Liveness DecryptingDemuxerStream::liveness() const {
  DCHECK(state_ != kUninitialized) << state_;
  return demuxer_stream_->liveness();
}

// Has no state check: demuxer_stream_ is null until Initialize() sets it.
void DecryptingDemuxerStream::EnableBitstreamConverter() {
  demuxer_stream_->EnableBitstreamConverter();
}

bool DecryptingDemuxerStream::SupportsConfigChanges() {
  return demuxer_stream_->SupportsConfigChanges();
}

VideoRotation DecryptingDemuxerStream::video_rotation() {
  return demuxer_stream_->video_rotation();
}

// The order of the checks matters: a config change outranks a pending reset, and a pending reset
// outranks whatever else the read brought. Once kAborted is handled, the buffer is known to be
// non-null.
void DecryptingDemuxerStream::DecryptBuffer(DemuxerStream::Status status,
                                            const scoped_refptr<DecoderBuffer>& buffer) {
  DVLOG(3) << "DecryptBuffer";
  DCHECK(task_runner_->BelongsToCurrentThread());
  DCHECK_EQ(state_, kPendingDemuxerRead) << state_;
  DCHECK(!read_cb_.is_null());
  DCHECK_EQ(buffer.get() != nullptr, status == kOk) << status;

  // The decoder downstream must still learn of the new config, reset or not.
  if (status == kConfigChanged) {
    DVLOG(2) << "DoDecryptBuffer() - kConfigChanged.";
    // Refreshed before the read is answered, so that a reader reacting to kConfigChanged sees the
    // new values, for example 88200 Hz after 44100 Hz.
    InitializeDecoderConfig();
    state_ = kIdle;
    base::ResetAndReturn(&read_cb_).Run(kConfigChanged, nullptr);
    if (!reset_cb_.is_null())
      DoReset();
    return;
  }

  if (!reset_cb_.is_null()) {
    // Both callbacks are posted to the same loop, so the aborted read is seen before the reset
    // completes.
    base::ResetAndReturn(&read_cb_).Run(kAborted, nullptr);
    DoReset();
    return;
  }

  if (status == kAborted) {
    DVLOG(2) << "DoDecryptBuffer() - kAborted.";
    state_ = kIdle;
    base::ResetAndReturn(&read_cb_).Run(kAborted, nullptr);
    return;
  }

  if (buffer->end_of_stream()) {
    DVLOG(2) << "DoDecryptBuffer() - EOS buffer.";
    state_ = kIdle;
    base::ResetAndReturn(&read_cb_).Run(status, buffer);
    return;
  }

  if (!buffer->decrypt_config()) {
    DVLOG(2) << "DoDecryptBuffer() - clear buffer in clear stream.";
    state_ = kIdle;
    base::ResetAndReturn(&read_cb_).Run(status, buffer);
    return;
  }

  const DecryptConfig* decrypt_config = buffer->decrypt_config();
  if (decrypt_config->key_id().empty() || decrypt_config->iv().empty()) {
    DVLOG(2) << "DoDecryptBuffer() - clear buffer in encrypted stream.";
    // Hand on the bytes and everything the decoder reads besides, without
    // the decrypt config, which a clear decoder would refuse.
    scoped_refptr<DecoderBuffer> clear_buffer =
        DecoderBuffer::CopyFrom(buffer->data(), buffer->data_size());
    clear_buffer->CopyAttributesFrom(*buffer);
    state_ = kIdle;
    base::ResetAndReturn(&read_cb_).Run(kOk, clear_buffer);
    return;
  }

  pending_buffer_to_decrypt_ = buffer;
  state_ = kPendingDecrypt;
  DecryptPendingBuffer();
}

// Serves the first attempt and the retries alike, which is why the encrypted buffer stays in
// pending_buffer_to_decrypt_ until a final answer.
void DecryptingDemuxerStream::DecryptPendingBuffer() {
  DCHECK(task_runner_->BelongsToCurrentThread());
  DCHECK_EQ(state_, kPendingDecrypt) << state_;
  decryptor_->Decrypt(
      GetDecryptorStreamType(), pending_buffer_to_decrypt_,
      BindToCurrentLoop(base::Bind(&DecryptingDemuxerStream::DeliverBuffer, weak_this_)));
}

void DecryptingDemuxerStream::DeliverBuffer(Decryptor::Status status,
                                            const scoped_refptr<DecoderBuffer>& decrypted_buffer) {
  DVLOG(3) << "DeliverBuffer - status: " << status;
  DCHECK(task_runner_->BelongsToCurrentThread());
  DCHECK_EQ(state_, kPendingDecrypt) << state_;
  DCHECK_NE(status, Decryptor::kNeedMoreData);
  DCHECK(!read_cb_.is_null());
  DCHECK(pending_buffer_to_decrypt_);

  // Taken and cleared on every answer, so a key earns one retry. Example: a decrypt starts, a key
  // arrives and sets the flag, then kNoKey comes back; the buffer is tried again. If that also
  // gives kNoKey with no further key, the stream waits.
  const bool need_to_try_again_if_nokey = key_added_while_decrypt_pending_;
  key_added_while_decrypt_pending_ = false;

  // A cancelled decrypt may answer anything.
  if (!reset_cb_.is_null()) {
    pending_buffer_to_decrypt_ = nullptr;
    base::ResetAndReturn(&read_cb_).Run(kAborted, nullptr);
    DoReset();
    return;
  }

  // Holds only once a reset is ruled out, since a cancelled decrypt may report kSuccess with a
  // null buffer.
  DCHECK_EQ(status == Decryptor::kSuccess, decrypted_buffer.get() != nullptr);

  if (status == Decryptor::kError) {
    DVLOG(2) << "DoDeliverBuffer() - kError";
    MEDIA_LOG(ERROR, media_log_) << kDisplayName << ": decrypt error";
    pending_buffer_to_decrypt_ = nullptr;
    // Going back to kIdle means a decrypt error ends this read only; the next Read() is accepted.
    state_ = kIdle;
    base::ResetAndReturn(&read_cb_).Run(kAborted, nullptr);
    return;
  }

  if (status == Decryptor::kNoKey) {
    const std::string& key_id = pending_buffer_to_decrypt_->decrypt_config()->key_id();
    // Key IDs are raw bytes, so they are logged as hex: the bytes 0x01 0xAB appear as 01AB.
    const std::string missing_key_id = base::HexEncode(key_id.data(), key_id.size());
    DVLOG(1) << "DeliverBuffer() - no key for key ID " << missing_key_id;
    MEDIA_LOG(INFO, media_log_) << kDisplayName << ": no key for key ID " << missing_key_id;

    if (need_to_try_again_if_nokey) {
      MEDIA_LOG(INFO, media_log_) << kDisplayName << ": key was added, resuming decrypt";
      // state_ is still kPendingDecrypt, as DecryptPendingBuffer() requires. Waiting here instead
      // could stall, because the key's notice has already been used up.
      DecryptPendingBuffer();
      return;
    }

    // Set before the callback, which runs synchronously and may call back into this object.
    state_ = kWaitingForKey;
    waiting_for_decryption_key_cb_.Run();
    return;
  }

  DCHECK_EQ(status, Decryptor::kSuccess);
  // The flag is only ever raised here, and it has to be read before the encrypted buffer is
  // released.
  if (pending_buffer_to_decrypt_->is_key_frame())
    decrypted_buffer->set_is_key_frame(true);
  pending_buffer_to_decrypt_ = nullptr;
  state_ = kIdle;
  base::ResetAndReturn(&read_cb_).Run(kOk, decrypted_buffer);
}

// In the other states no buffer is held for a key, so the notice is ignored.
void DecryptingDemuxerStream::OnKeyAdded() {
  DCHECK(task_runner_->BelongsToCurrentThread());

  if (state_ == kPendingDecrypt) {
    key_added_while_decrypt_pending_ = true;
    return;
  }

  if (state_ == kWaitingForKey) {
    MEDIA_LOG(INFO, media_log_) << kDisplayName << ": key added, resuming decrypt";
    state_ = kPendingDecrypt;
    DecryptPendingBuffer();
  }
}

// Callers must have answered the read first; state_ becomes kIdle before the closure is posted, so
// a new Read() is valid when it runs.
void DecryptingDemuxerStream::DoReset() {
  DCHECK(state_ != kUninitialized);
  DCHECK(init_cb_.is_null());
  DCHECK(read_cb_.is_null());
  state_ = kIdle;
  base::ResetAndReturn(&reset_cb_).Run();
}

Decryptor::StreamType DecryptingDemuxerStream::GetDecryptorStreamType() const {
  if (demuxer_stream_->type() == AUDIO)
    return Decryptor::kAudio;
  DCHECK_EQ(demuxer_stream_->type(), VIDEO);
  return Decryptor::kVideo;
}

void DecryptingDemuxerStream::InitializeDecoderConfig() {
  CHECK(IsStreamValid(demuxer_stream_));

  switch (demuxer_stream_->type()) {
    case AUDIO:
      audio_config_ = demuxer_stream_->audio_decoder_config();
      // The buffers handed out are clear, so the config must say so too, or a decoder chosen by it
      // would expect encrypted input.
      if (audio_config_.is_encrypted())
        audio_config_.SetIsEncrypted(false);
      break;
    case VIDEO:
      video_config_ = demuxer_stream_->video_decoder_config();
      if (video_config_.is_encrypted())
        video_config_.SetIsEncrypted(false);
      break;
    default:
      NOTREACHED();
      return;
  }
}

}  // namespace media
