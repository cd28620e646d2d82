#ifndef MEDIA_FILTERS_DECRYPTING_DECODER_BASE_H_
#define MEDIA_FILTERS_DECRYPTING_DECODER_BASE_H_

#include <string>

#include "base/bind.h"
#include "base/callback.h"
#include "base/callback_helpers.h"
#include "base/logging.h"
#include "base/macros.h"
#include "base/memory/ref_counted.h"
#include "base/memory/weak_ptr.h"
#include "base/single_thread_task_runner.h"
#include "base/strings/string_number_conversions.h"
#include "media/base/bind_to_current_loop.h"
#include "media/base/cdm_context.h"
#include "media/base/decoder_buffer.h"
#include "media/base/decode_status.h"
#include "media/base/decrypt_config.h"
#include "media/base/decryptor.h"
#include "media/base/media_log.h"

namespace media {

// The protocol the decrypting audio and video decoders share around a
// Decryptor that decrypts and decodes: one buffer in flight, parked while its
// key is missing and sent again when one arrives, drained at end of stream,
// and every outstanding answer given on reset and destruction.
//
// |Derived| makes the calls that name its stream kind and may replace these
// steps, which do nothing here:
//   OnDecoderInitialized()  the decryptor accepted the config.
//   OnDecodeStart(buffer)   |buffer| is about to go to the decryptor.
//   OnDecodeAfterEnd()      a Decode came after the stream was drained.
//   OnReset()               a reset completes with a decryptor held.
// It must provide:
//   InitializeDecryptorDecoder(done)  the decryptor's InitializeXDecoder.
//   DecodePendingBuffer()             the decryptor's DecryptAndDecodeX on
//                                     |pending_buffer_to_decode_|, whose
//                                     answer goes to HandleDecodeAnswer.
template <typename Derived, typename DecoderType>
class DecryptingDecoderBase : public DecoderType {
 public:
  using InitCB = typename DecoderType::InitCB;
  using OutputCB = typename DecoderType::OutputCB;
  using DecodeCB = typename DecoderType::DecodeCB;

  void Decode(const scoped_refptr<DecoderBuffer>& buffer, const DecodeCB& decode_cb) override {
    DVLOG(3) << "Decode()";
    DCHECK(task_runner_->BelongsToCurrentThread());
    DCHECK(state_ == kIdle || state_ == kDecodeFinished || state_ == kError) << state_;
    DCHECK(!decode_cb.is_null());
    CHECK(decode_cb_.is_null()) << "Overlapping decodes are not supported.";

    decode_cb_ = BindToCurrentLoop(decode_cb);

    // A refused initialisation or a failed decode left nothing to decode with.
    if (state_ == kError) {
      base::ResetAndReturn(&decode_cb_).Run(DecodeStatus::DECODE_ERROR);
      return;
    }

    // Draining has finished: nothing more will come out.
    if (state_ == kDecodeFinished) {
      derived()->OnDecodeAfterEnd();
      base::ResetAndReturn(&decode_cb_).Run(DecodeStatus::OK);
      return;
    }

    derived()->OnDecodeStart(*buffer);
    pending_buffer_to_decode_ = buffer;
    state_ = kPendingDecode;
    derived()->DecodePendingBuffer();
  }

  void Reset(const base::Closure& closure) override {
    DVLOG(2) << "Reset() - state: " << state_;
    DCHECK(task_runner_->BelongsToCurrentThread());
    DCHECK(state_ == kIdle || state_ == kPendingDecode || state_ == kWaitingForKey ||
           state_ == kDecodeFinished || state_ == kError)
        << state_;
    DCHECK(init_cb_.is_null());
    DCHECK(reset_cb_.is_null());

    reset_cb_ = BindToCurrentLoop(closure);

    // After a refused initialisation there is no decryptor to reset.
    if (decryptor_)
      decryptor_->ResetDecoder(stream_type_);

    // The decode in flight answers first; the reset completes with its answer.
    if (state_ == kPendingDecode) {
      DCHECK(!decode_cb_.is_null());
      return;
    }

    if (state_ == kWaitingForKey) {
      DCHECK(!decode_cb_.is_null());
      pending_buffer_to_decode_ = nullptr;
      base::ResetAndReturn(&decode_cb_).Run(DecodeStatus::ABORTED);
    }

    DCHECK(decode_cb_.is_null());
    DoReset();
  }

 protected:
  enum State {
    kUninitialized = 0,
    kPendingDecoderInit,
    kIdle,
    kPendingDecode,
    kWaitingForKey,
    kDecodeFinished,
    kError,
  };

  // A decode error leaves |decode_error_state|; a missing key is logged at
  // |no_key_log_level|.
  DecryptingDecoderBase(const scoped_refptr<base::SingleThreadTaskRunner>& task_runner,
                        const scoped_refptr<MediaLog>& media_log,
                        const base::Closure& waiting_for_decryption_key_cb,
                        Decryptor::StreamType stream_type,
                        State decode_error_state,
                        MediaLog::MediaLogLevel no_key_log_level)
      : task_runner_(task_runner),
        media_log_(media_log),
        state_(kUninitialized),
        waiting_for_decryption_key_cb_(waiting_for_decryption_key_cb),
        decryptor_(nullptr),
        key_added_during_decode_(false),
        stream_type_(stream_type),
        decode_error_state_(decode_error_state),
        no_key_log_level_(no_key_log_level) {}

  ~DecryptingDecoderBase() override {
    DCHECK(task_runner_->BelongsToCurrentThread());

    if (state_ == kUninitialized)
      return;

    if (decryptor_) {
      decryptor_->DeinitializeDecoder(stream_type_);
      decryptor_ = nullptr;
    }
    pending_buffer_to_decode_ = nullptr;
    if (!init_cb_.is_null())
      base::ResetAndReturn(&init_cb_).Run(false);
    if (!decode_cb_.is_null())
      base::ResetAndReturn(&decode_cb_).Run(DecodeStatus::ABORTED);
    if (!reset_cb_.is_null())
      base::ResetAndReturn(&reset_cb_).Run();
  }

  // Stores the caller's callbacks, posted, and the receiver of the
  // decryptor's answers.
  void StoreCallbacks(const InitCB& init_cb,
                      const OutputCB& output_cb,
                      const base::WeakPtr<Derived>& weak_this) {
    init_cb_ = BindToCurrentLoop(init_cb);
    output_cb_ = BindToCurrentLoop(output_cb);
    weak_this_ = weak_this;
  }

  // The CDM's decryptor is taken on first use; held, it only drops the old
  // config before it is given the new one.
  void InitializeWithDecryptor(CdmContext* cdm_context) {
    if (decryptor_) {
      decryptor_->DeinitializeDecoder(stream_type_);
    } else {
      decryptor_ = cdm_context->GetDecryptor();
      if (!decryptor_) {
        MEDIA_LOG(DEBUG, media_log_) << this->GetDisplayName() << ": no decryptor";
        base::ResetAndReturn(&init_cb_).Run(false);
        return;
      }
    }

    state_ = kPendingDecoderInit;
    derived()->InitializeDecryptorDecoder(BindToCurrentLoop(
        base::Bind(&DecryptingDecoderBase::FinishInitialization, weak_this_)));
  }

  // The decryptor's answer for the pending buffer; |output| passes on what it
  // decoded. |has_output| says whether there is any, and |output_sound|
  // whether all of it is decoded media (no end-of-stream or empty frame).
  template <typename OutputFn>
  void HandleDecodeAnswer(Decryptor::Status status,
                          bool has_output,
                          bool output_sound,
                          OutputFn output) {
    DCHECK(task_runner_->BelongsToCurrentThread());
    DCHECK_EQ(state_, kPendingDecode) << state_;
    DCHECK(!decode_cb_.is_null());
    DCHECK(pending_buffer_to_decode_.get());

    const bool need_to_try_again_if_nokey_is_returned = key_added_during_decode_;
    key_added_during_decode_ = false;

    scoped_refptr<DecoderBuffer> scoped_pending_buffer_to_decode = pending_buffer_to_decode_;
    pending_buffer_to_decode_ = nullptr;

    // A cancelled decode may answer anything.
    if (!reset_cb_.is_null()) {
      base::ResetAndReturn(&decode_cb_).Run(DecodeStatus::ABORTED);
      DoReset();
      return;
    }

    // A decryptor in another process may answer anything: output that does
    // not fit its status fails the decode instead of the process.
    const bool answer_fits =
        has_output == (status == Decryptor::kSuccess) && (!has_output || output_sound);

    if (status == Decryptor::kError || !answer_fits) {
      DVLOG(2) << "DeliverFrame() - kError";
      MEDIA_LOG(ERROR, media_log_) << this->GetDisplayName() << ": decode error";
      state_ = decode_error_state_;
      base::ResetAndReturn(&decode_cb_).Run(DecodeStatus::DECODE_ERROR);
      return;
    }

    if (status == Decryptor::kNoKey) {
      // Only an encrypted data buffer can lack a key; anything else is a
      // decryptor fault, reported as a decode error rather than a crash.
      if (scoped_pending_buffer_to_decode->end_of_stream() ||
          !scoped_pending_buffer_to_decode->decrypt_config()) {
        MEDIA_LOG(ERROR, media_log_) << this->GetDisplayName()
                                     << ": no key for a buffer without a key ID";
        state_ = decode_error_state_;
        base::ResetAndReturn(&decode_cb_).Run(DecodeStatus::DECODE_ERROR);
        return;
      }

      const std::string& key_id = scoped_pending_buffer_to_decode->decrypt_config()->key_id();
      const std::string missing_key_id = base::HexEncode(key_id.data(), key_id.size());
      DVLOG(1) << "DeliverFrame() - no key for key ID " << missing_key_id;
      LogHelper(no_key_log_level_, media_log_).stream()
          << this->GetDisplayName() << ": no key for key ID " << missing_key_id;

      pending_buffer_to_decode_ = scoped_pending_buffer_to_decode;

      if (need_to_try_again_if_nokey_is_returned) {
        MEDIA_LOG(INFO, media_log_) << this->GetDisplayName()
                                    << ": key was added, resuming decode";
        derived()->DecodePendingBuffer();
        return;
      }

      state_ = kWaitingForKey;
      waiting_for_decryption_key_cb_.Run();
      return;
    }

    if (status == Decryptor::kNeedMoreData) {
      DVLOG(2) << "DeliverFrame() - kNeedMoreData";
      state_ = scoped_pending_buffer_to_decode->end_of_stream() ? kDecodeFinished : kIdle;
      base::ResetAndReturn(&decode_cb_).Run(DecodeStatus::OK);
      return;
    }

    DCHECK_EQ(status, Decryptor::kSuccess);
    output();

    if (scoped_pending_buffer_to_decode->end_of_stream()) {
      // Drain: ask again until the decryptor has nothing left.
      pending_buffer_to_decode_ = scoped_pending_buffer_to_decode;
      derived()->DecodePendingBuffer();
      return;
    }

    state_ = kIdle;
    base::ResetAndReturn(&decode_cb_).Run(DecodeStatus::OK);
  }

  void OnDecoderInitialized() {}
  void OnDecodeStart(const DecoderBuffer& /* buffer */) {}
  void OnDecodeAfterEnd() {}
  void OnReset() {}

  scoped_refptr<base::SingleThreadTaskRunner> task_runner_;
  scoped_refptr<MediaLog> media_log_;

  State state_;

  InitCB init_cb_;
  OutputCB output_cb_;
  DecodeCB decode_cb_;
  base::Closure reset_cb_;
  base::Closure waiting_for_decryption_key_cb_;

  // Not owned; null until a decryptor is found and after it refused.
  Decryptor* decryptor_;

  // The buffer with the decryptor, or waiting for a key.
  scoped_refptr<DecoderBuffer> pending_buffer_to_decode_;

  // A key arrived while the decode was in flight: a kNoKey answer retries.
  bool key_added_during_decode_;

  base::WeakPtr<Derived> weak_this_;

 private:
  Derived* derived() { return static_cast<Derived*>(this); }

  void FinishInitialization(bool success) {
    DVLOG(2) << "FinishInitialization()";
    DCHECK(task_runner_->BelongsToCurrentThread());
    DCHECK_EQ(state_, kPendingDecoderInit) << state_;
    DCHECK(!init_cb_.is_null());
    DCHECK(reset_cb_.is_null());
    DCHECK(decode_cb_.is_null());

    if (!success) {
      MEDIA_LOG(DEBUG, media_log_) << this->GetDisplayName()
                                   << ": failed to init decoder on decryptor";
      base::ResetAndReturn(&init_cb_).Run(false);
      decryptor_ = nullptr;
      state_ = kError;
      return;
    }

    derived()->OnDecoderInitialized();

    decryptor_->RegisterNewKeyCB(
        stream_type_,
        BindToCurrentLoop(base::Bind(&DecryptingDecoderBase::OnKeyAdded, weak_this_)));

    state_ = kIdle;
    base::ResetAndReturn(&init_cb_).Run(true);
  }

  void OnKeyAdded() {
    DVLOG(2) << "OnKeyAdded()";
    DCHECK(task_runner_->BelongsToCurrentThread());

    if (state_ == kPendingDecode) {
      key_added_during_decode_ = true;
      return;
    }

    if (state_ == kWaitingForKey) {
      MEDIA_LOG(INFO, media_log_) << this->GetDisplayName() << ": key added, resuming decode";
      state_ = kPendingDecode;
      derived()->DecodePendingBuffer();
    }
  }

  void DoReset() {
    DCHECK(init_cb_.is_null());
    DCHECK(decode_cb_.is_null());
    // Without a decryptor only a new Initialize can make decodes work again.
    if (decryptor_) {
      derived()->OnReset();
      state_ = kIdle;
    } else {
      state_ = kError;
    }
    base::ResetAndReturn(&reset_cb_).Run();
  }

  const Decryptor::StreamType stream_type_;
  const State decode_error_state_;
  const MediaLog::MediaLogLevel no_key_log_level_;

  DISALLOW_COPY_AND_ASSIGN(DecryptingDecoderBase);
};

}  // namespace media

#endif  // MEDIA_FILTERS_DECRYPTING_DECODER_BASE_H_
