/*
 * Compares the timestamp of each compressed buffer with a clock that advances by counting decoded
 * frames. Inputs only choose the clock's starting point until the first output creates it, so an
 * input must be checked before any output is recorded. Disagreements then shift the clock, for a
 * limited number of tries, until one input matches; from there the clock is left alone and gaps
 * are measured against it. If the tries run out, checking ends for good.
 */
#include "media/filters/audio_timestamp_validator.h"

#include "base/logging.h"
#include "media/base/timestamp_constants.h"

namespace media {

namespace {

// Offset corrections allowed before the stream is given up on.
const int kMaxUnstableTries = 5;

// Gaps up to this many whole milliseconds pass unreported at first.
const int kGapWarningThresholdMs = 50;

}  // namespace

AudioTimestampValidator::AudioTimestampValidator(const AudioDecoderConfig& decoder_config,
                                                 const scoped_refptr<MediaLog>& media_log)
    : has_codec_delay_(decoder_config.codec_delay() > 0),
      media_log_(media_log),
      audio_base_ts_(kNoTimestamp),
      timestamps_stable_(false),
      unstable_tries_(0),
      unstable_tries_limit_(kMaxUnstableTries),
      gap_warning_threshold_ms_(kGapWarningThresholdMs) {
  DCHECK(decoder_config.IsValidConfig());
}

AudioTimestampValidator::~AudioTimestampValidator() {}

void AudioTimestampValidator::CheckForTimestampGap(const scoped_refptr<DecoderBuffer>& buffer) {
  if (buffer->end_of_stream())
    return;
  DCHECK_NE(kNoTimestamp, buffer->timestamp());

  // A stream with neither codec delay nor padding has nothing that could
  // shift its output: the first disagreement is already a failure.
  if (audio_base_ts_ == kNoTimestamp && !has_codec_delay_ &&
      buffer->discard_padding().first == base::TimeDelta() &&
      buffer->discard_padding().second == base::TimeDelta()) {
    DVLOG(3) << __func__ << " Expecting stable timestamps - stream has neither "
             << "codec delay nor discard padding.";
    unstable_tries_limit_ = 0;
  }

  if (unstable_tries_ > unstable_tries_limit_)
    return;

  if (!output_ts_helper_) {
    // Each input overwrites this until an output exists. If the decoder holds back ten inputs, the
    // clock starts at the eleventh input's time, which absorbs the delay.
    audio_base_ts_ = buffer->timestamp();
    DVLOG(3) << __func__ << " setting audio_base:" << audio_base_ts_.InMicroseconds();
    return;
  }

  const base::TimeDelta expected_ts = output_ts_helper_->GetTimestamp();
  const base::TimeDelta ts_delta = buffer->timestamp() - expected_ts;
  // Early and late inputs count alike, and the fraction is dropped: 999 us either way becomes 0
  // and passes as agreement.
  const int64_t delta_ms = ts_delta.magnitude().InMilliseconds();

  if (!timestamps_stable_) {
    if (delta_ms == 0) {
      DVLOG(3) << __func__ << " stabilized! tries:" << unstable_tries_
               << " offset:" << output_ts_helper_->base_timestamp().InMicroseconds();
      timestamps_stable_ = true;
    } else {
      // Setting a new base clears the frame count, so it is saved here and added back. With base
      // 100 ms, 20 ms counted and an input at 370 ms, the delta is 250 ms, the base becomes 350 ms
      // and the expected time 370 ms.
      const base::TimeDelta orig_offset = output_ts_helper_->base_timestamp();
      const int64_t frames = output_ts_helper_->frame_count();
      // Move the base so that the expected time of this buffer is its own.
      output_ts_helper_->SetBaseTimestamp(orig_offset + ts_delta);
      output_ts_helper_->AddFrames(static_cast<int>(frames));
      DVLOG(3) << __func__ << " NOT stabilized. tries:" << unstable_tries_
               << " offset was:" << orig_offset.InMicroseconds()
               << " now:" << output_ts_helper_->base_timestamp().InMicroseconds();
      // The old count is compared: with a limit of 5, five disagreements pass silently and the
      // sixth logs. The count is then 6, so the early return above stops any repeat.
      if (unstable_tries_++ >= unstable_tries_limit_) {
        MEDIA_LOG(ERROR, media_log_)
            << "Failed to reconcile encoded audio times with decoded output.";
      }
    }
    return;
  }

  // 50 ms is silent; 51 ms is logged and becomes the threshold, so the next report needs 52 ms.
  if (delta_ms > gap_warning_threshold_ms_) {
    MEDIA_LOG(ERROR, media_log_) << " Large timestamp gap detected; may cause AV sync to drift."
                                 << " time:" << buffer->timestamp().InMicroseconds() << "us"
                                 << " expected:" << expected_ts.InMicroseconds() << "us"
                                 << " delta:" << ts_delta.InMicroseconds() << "us";
    // Report a constant gap once; only a wider one again.
    gap_warning_threshold_ms_ = delta_ms;
  }

  DVLOG(3) << __func__ << " delta:" << ts_delta.InMicroseconds()
           << " expected_ts:" << expected_ts.InMicroseconds()
           << " actual_ts:" << buffer->timestamp().InMicroseconds()
           << " audio_ts_offset:" << output_ts_helper_->base_timestamp().InMicroseconds();
}

void AudioTimestampValidator::RecordOutputDuration(const scoped_refptr<AudioBuffer>& buffer) {
  // The first output fixes the clock's sample rate; later buffers only add frames.
  if (!output_ts_helper_) {
    DCHECK_NE(audio_base_ts_, kNoTimestamp);
    output_ts_helper_.reset(new AudioTimestampHelper(buffer->sample_rate()));
    output_ts_helper_->SetBaseTimestamp(audio_base_ts_);
  }

  DVLOG(3) << __func__ << " " << buffer->frame_count() << " frames";
  output_ts_helper_->AddFrames(buffer->frame_count());
}

}  // namespace media
