/*
 * Decodes encrypted audio through the CDM's decryptor, which decrypts and decodes in one step, and
 * rebuilds the timestamps of the frames it returns. The base class drives the common flow and
 * calls the hooks here: a decode passes through OnDecodeStart() and DecodePendingBuffer(), and the
 * answer arrives in DeliverFrame(). Output times come from a base timestamp plus the frames
 * counted since, held in |timestamp_helper_|; it is created on initialisation and loses its base
 * on a reset.
 */
#include "media/filters/decrypting_audio_decoder.h"

#include <stdint.h>

#include <algorithm>
#include <cstdlib>

#include "base/logging.h"
#include "media/base/audio_buffer.h"
#include "media/base/audio_timestamp_helper.h"
#include "media/base/bind_to_current_loop.h"
#include "media/base/decoder_buffer.h"
#include "media/base/timestamp_constants.h"

namespace media {

namespace {

// Frame timestamps further than this from the computed ones are logged.
const int64_t kTimestampMismatchLogMs = 100;

}  // namespace

DecryptingAudioDecoder::DecryptingAudioDecoder(
    const scoped_refptr<base::SingleThreadTaskRunner>& task_runner,
    const scoped_refptr<MediaLog>& media_log,
    const base::Closure& waiting_for_decryption_key_cb)
    : DecryptingDecoderBase(task_runner,
                            media_log,
                            waiting_for_decryption_key_cb,
                            Decryptor::kAudio,
                            kDecodeFinished,
                            MediaLog::MEDIALOG_DEBUG),
      weak_factory_(this) {}

std::string DecryptingAudioDecoder::GetDisplayName() const {
  return "DecryptingAudioDecoder";
}

void DecryptingAudioDecoder::Initialize(const AudioDecoderConfig& config,
                                        CdmContext* cdm_context,
                                        const InitCB& init_cb,
                                        const OutputCB& output_cb) {
  DVLOG(2) << "Initialize()";
  DCHECK(task_runner_->BelongsToCurrentThread());
  // Re-initialising is allowed, but not while a decode or a reset is waiting for its answer.
  DCHECK(decode_cb_.is_null());
  DCHECK(reset_cb_.is_null());
  CHECK(cdm_context);

  // Done before the config check, because the failure path below runs the stored |init_cb_|. That
  // path leaves |config_| and |state_| as they were.
  StoreCallbacks(init_cb, output_cb, weak_factory_.GetWeakPtr());

  if (!config.IsValidConfig()) {
    LOG(ERROR) << "Invalid audio stream config.";
    base::ResetAndReturn(&init_cb_).Run(false);
    return;
  }

  // Stored before the decryptor is involved: InitializeDecryptorDecoder() and
  // OnDecoderInitialized() both read it.
  config_ = config;

  // A refused decryptor was dropped; starting again needs the CDM's anew.
  if (state_ == kError)
    state_ = kUninitialized;

  InitializeWithDecryptor(cdm_context);
}

void DecryptingAudioDecoder::InitializeDecryptorDecoder(const Decryptor::DecoderInitCB& done) {
  decryptor_->InitializeAudioDecoder(config_, done);
}

// A new helper each time, as the sample rate may differ from the last config's. It has no base
// timestamp yet, and the decode and reset hooks use it without a null check.
void DecryptingAudioDecoder::OnDecoderInitialized() {
  timestamp_helper_.reset(new AudioTimestampHelper(config_.samples_per_second()));
}

void DecryptingAudioDecoder::OnDecodeAfterEnd() {
  // Once drained (or failed), every decode ends the stream again.
  output_cb_.Run(AudioBuffer::CreateEOSBuffer());
}

// An end-of-stream buffer has no timestamp to offer, so it leaves the base unset. Later data
// buffers do not move the base either.
void DecryptingAudioDecoder::OnDecodeStart(const DecoderBuffer& buffer) {
  // The first data buffer after initialisation or a reset sets the base.
  if (timestamp_helper_->base_timestamp() == kNoTimestamp && !buffer.end_of_stream())
    timestamp_helper_->SetBaseTimestamp(buffer.timestamp());
}

void DecryptingAudioDecoder::DecodePendingBuffer() {
  DCHECK(task_runner_->BelongsToCurrentThread());
  DCHECK_EQ(state_, kPendingDecode) << state_;

  // The answer is posted back to this thread's loop, whichever thread the decryptor runs it on,
  // and is dropped if the decoder is gone by then.
  decryptor_->DecryptAndDecodeAudio(
      pending_buffer_to_decode_,
      BindToCurrentLoop(base::Bind(&DecryptingAudioDecoder::DeliverFrame, weak_this_)));
}

void DecryptingAudioDecoder::DeliverFrame(Decryptor::Status status,
                                          const Decryptor::AudioFrames& frames) {
  DVLOG(3) << "DeliverFrame() - status: " << status;
  // True for an empty list as well, so whether there are frames is passed separately. One
  // end-of-stream or zero-length frame makes the whole answer unsound.
  const bool sound = std::none_of(frames.begin(), frames.end(), [](const auto& frame) {
    return frame->end_of_stream() || frame->frame_count() <= 0;
  });
  // The lambda holds |frames| by reference, so it is valid only during this call.
  HandleDecodeAnswer(status, !frames.empty(), sound, [&] { ProcessDecodedFrames(frames); });
}

// The next data buffer sets a new base, so audio after a seek is not counted on from the old
// position.
void DecryptingAudioDecoder::OnReset() {
  timestamp_helper_->SetBaseTimestamp(kNoTimestamp);
}

void DecryptingAudioDecoder::ProcessDecodedFrames(const Decryptor::AudioFrames& frames) {
  for (Decryptor::AudioFrames::const_iterator iter = frames.begin(); iter != frames.end();
       ++iter) {
    scoped_refptr<AudioBuffer> frame = *iter;


    // Frames before any data buffer (draining straight after a reset) have
    // no base to count from: their own timestamp starts the timeline.
    if (timestamp_helper_->base_timestamp() == kNoTimestamp) {
      timestamp_helper_->SetBaseTimestamp(
          frame->timestamp() != kNoTimestamp ? frame->timestamp() : base::TimeDelta());
    }

    // Taken before this frame is added, so it is the frame's start time. With a base of 1 s at
    // 44100 Hz, frames of 441 samples start at 1.00, 1.01 and 1.02 s.
    const base::TimeDelta current_time = timestamp_helper_->GetTimestamp();
    // A mismatch is logged and changes nothing else: a frame stamped 1.15 s where 1.01 s was
    // computed is 140 ms off, is logged, and still goes out as 1.01 s.
    if (std::abs((current_time - frame->timestamp()).InMilliseconds()) >
        kTimestampMismatchLogMs) {
      DVLOG(1) << "Timestamp returned by the decoder (" << frame->timestamp().InMilliseconds()
               << " ms)"
               << " does not match the input timestamp and number of samples"
               << " decoded (" << current_time.InMilliseconds() << " ms).";
    }

    frame->set_timestamp(current_time);
    // Counted before the frame is handed out, so the helper is already up to date when the output
    // callback runs.
    timestamp_helper_->AddFrames(frame->frame_count());

    output_cb_.Run(frame);
  }
}

DecryptingAudioDecoder::~DecryptingAudioDecoder() {
  DVLOG(2) << "~DecryptingAudioDecoder";
}

}  // namespace media
