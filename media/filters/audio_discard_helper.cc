/*
 * Cuts unwanted frames out of decoded audio and puts the rest on a gapless timeline counted in
 * frames. ProcessBuffers() takes each packet with its output, sets the base time if none is set,
 * picks the padding that belongs to that output, and calls Trim() only when a discard is pending
 * or a padding is nonzero. Trim() cuts in a fixed order, each step working on the indexes the one
 * before left. What reaches past the buffer waits in discard_frames_ or delayed_end_discard_ for
 * the next call, so packets must come in decode order.
 */
#include "media/filters/audio_discard_helper.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/code_placement.h"
#include "base/compiler_specific.h"
#include "base/logging.h"
#include "media/base/audio_buffer.h"
#include "media/base/timestamp_constants.h"

namespace media {

namespace {

bool IsNegative(base::TimeDelta t) {
  return t < base::TimeDelta();
}

}  // namespace

// timestamp_helper_ is built from sample_rate_, which works because the class declares
// sample_rate_ first and members are initialised in declaration order.
AudioDiscardHelper::AudioDiscardHelper(int sample_rate,
                                       size_t decoder_delay,
                                       bool delayed_discard)
    : sample_rate_(sample_rate),
      decoder_delay_(decoder_delay),
      timestamp_helper_(sample_rate_),
      discard_frames_(0),
      last_input_timestamp_(kNoTimestamp),
      delayed_discard_(delayed_discard),
      delayed_discard_padding_(base::TimeDelta(), base::TimeDelta()),
      delayed_end_discard_(0) {
  DCHECK_GT(sample_rate_, 0);
  // Delayed discard is only for decoders whose output lags by a whole
  // packet, never by a fixed frame count as well.
  DCHECK(!delayed_discard_ || decoder_delay_ == 0u);
}

AudioDiscardHelper::~AudioDiscardHelper() = default;

size_t AudioDiscardHelper::TimeDeltaToFrames(base::TimeDelta duration) const {
  if (duration <= base::TimeDelta())
    return 0;
  const double frames = duration.InSecondsF() * sample_rate_ + 0.5;
  // kInfiniteDuration and other huge values saturate instead of overflowing.
  if (!(frames < static_cast<double>(std::numeric_limits<int64_t>::max())))
    return static_cast<size_t>(std::numeric_limits<int64_t>::max());
  return static_cast<size_t>(static_cast<uint64_t>(frames));
}

void AudioDiscardHelper::Reset(size_t initial_discard) {
  discard_frames_ = initial_discard;
  last_input_timestamp_ = kNoTimestamp;
  timestamp_helper_.SetBaseTimestamp(kNoTimestamp);
  delayed_discard_padding_ = DecoderBuffer::DiscardPadding();
}

bool AudioDiscardHelper::Trim(const DecoderBuffer& encoded,
                              const DecoderBuffer::DiscardPadding& current_discard_padding,
                              AudioBuffer* decoded_buffer) {
  AudioBuffer& decoded = *decoded_buffer;
  const size_t original_frame_count = decoded.frame_count();

  // Paddings come from the stream: a negative one has no meaning, and the
  // buffer it came with cannot be trimmed sensibly.
  if (IsNegative(current_discard_padding.first) || IsNegative(current_discard_padding.second)) {
    DLOG(ERROR) << "Encountered negative discard padding.";
    return false;
  }

  // Set by Reset(), by front padding that outran its buffer, or by back padding of at least the
  // decoder delay. A discard of 720 over 480-frame buffers drops the first whole and cuts 240 from
  // the second.
  if (discard_frames_ > 0) {
    const size_t decoded_frames = decoded.frame_count();
    const size_t frames_to_discard = std::min(discard_frames_, decoded_frames);
    const size_t old_discard_frames = discard_frames_;
    discard_frames_ -= frames_to_discard;

    DVLOG(1) << "Initial discard of " << frames_to_discard << " out of " << decoded_frames
             << " frames.";

    // Past this check the discard fitted with frames to spare, so discard_frames_ is 0 and the
    // front padding below can assign it without losing a remainder.
    if (old_discard_frames >= decoded_frames)
      return false;
    decoded.TrimStart(static_cast<int>(frames_to_discard));
  }

  if (delayed_end_discard_ > 0) {
    DCHECK_GT(decoder_delay_, 0u);
    // The previous packet's audio ends decoder_delay_ frames into this buffer, and its padded tail
    // sits just before that point: delay 240 with 120 pending cuts [120, 240).
    const size_t discard_index = decoder_delay_ - delayed_end_discard_;
    const size_t frame_count = decoded.frame_count();
    DVLOG(1) << "Delayed end discard of " << delayed_end_discard_ << " out of " << frame_count
             << " frames starting at " << discard_index;
    const size_t end = discard_index + delayed_end_discard_;
    delayed_end_discard_ = 0;
    // Fewer frames than the delay after the initial discard: the padded end
    // is not where the model puts it.
    if (end > frame_count)
      return false;
    decoded.TrimRange(static_cast<int>(discard_index), static_cast<int>(end));
  }

  if (current_discard_padding.first > base::TimeDelta()) {
    const size_t decoded_frames = decoded.frame_count();

    // Infinite padding means the whole packet. Without a delay that is this buffer, and nothing
    // carries over; with one, the buffer also holds frames of the previous packet, so the count
    // has to come from the packet's duration.
    size_t padding_frames;
    if (current_discard_padding.first == kInfiniteDuration) {
      if (decoder_delay_ > 0) {
        const base::TimeDelta duration = encoded.duration();
        if (duration == kNoTimestamp || IsNegative(duration))
          return false;
        padding_frames = TimeDeltaToFrames(duration);
      } else {
        padding_frames = decoded_frames;
      }
    } else {
      padding_frames = TimeDeltaToFrames(current_discard_padding.first);
    }

    // This packet's first frame stands decoder_delay_ frames into the untrimmed buffer, and frames
    // cut before it move it forward: delay 240 with 120 cut gives 120. Cutting more than the delay
    // would wrap the unsigned subtraction, hence the early return.
    size_t discard_start = 0;
    if (decoder_delay_ > 0) {
      const size_t frames_discarded_so_far = original_frame_count - decoded_frames;
      if (frames_discarded_so_far > decoder_delay_)
        return false;
      discard_start = decoder_delay_ - frames_discarded_so_far;
    }
    if (discard_start >= decoded_frames)
      return false;

    const size_t frames_to_discard = std::min(decoded_frames - discard_start, padding_frames);
    // What this buffer cannot supply comes off the next one: 480 padding frames with 240 available
    // leave 240.
    discard_frames_ = padding_frames - frames_to_discard;

    DVLOG(1) << "Front discard of " << frames_to_discard << " out of " << decoded_frames
             << " frames starting at " << discard_start;

    // The back padding of a wholly discarded buffer is not applied.
    if (frames_to_discard == decoded_frames)
      return false;
    decoded.TrimRange(static_cast<int>(discard_start),
                              static_cast<int>(discard_start + frames_to_discard));
  }

  if (current_discard_padding.second > base::TimeDelta()) {
    const size_t decoded_frames = decoded.frame_count();
    size_t end_frames_to_discard = TimeDeltaToFrames(current_discard_padding.second);

    if (decoder_delay_ > 0) {
      // The end of this packet's audio lies partly in the next decoded buffer.
      if (decoder_delay_ >= original_frame_count)
        return false;
      // Padding shorter than the delay lies wholly inside the next buffer but not at its start, so
      // discard_frames_ could not describe it.
      if (end_frames_to_discard < decoder_delay_) {
        delayed_end_discard_ = end_frames_to_discard;
        end_frames_to_discard = 0;
      } else {
        // The first decoder_delay_ frames of the next buffer are all padding, and the excess ends
        // this one: 300 frames with delay 240 cut 240 there and 60 here.
        discard_frames_ = decoder_delay_;
        end_frames_to_discard -= decoder_delay_;
      }
    }

    if (end_frames_to_discard > decoded_frames) {
      DLOG(ERROR) << "Encountered invalid discard padding value.";
      return false;
    }

    if (end_frames_to_discard > 0) {
      DVLOG(1) << "End discard of " << end_frames_to_discard << " out of " << decoded_frames;
      if (end_frames_to_discard == decoded_frames)
        return false;
      decoded.TrimEnd(static_cast<int>(end_frames_to_discard));
    }
  }

  return true;
}

HOT_FUNCTION bool AudioDiscardHelper::ProcessBuffers(
    const scoped_refptr<DecoderBuffer>& encoded_buffer,
    const scoped_refptr<AudioBuffer>& decoded_buffer) {
  DCHECK(!encoded_buffer->end_of_stream());
  DCHECK(encoded_buffer->timestamp() != kNoTimestamp);

  // One look at each pointer: each arrow on it is a call.
  const DecoderBuffer& encoded = *encoded_buffer.get();
  const base::TimeDelta timestamp = encoded.timestamp();
  // Out-of-order input is only logged, because output times come from the frame count and not from
  // later input timestamps.
  if (last_input_timestamp_ != kNoTimestamp && last_input_timestamp_ >= timestamp) {
    DLOG(WARNING) << "Input timestamps are not monotonically increasing! "
                  << " ts " << timestamp.InMicroseconds() << " us"
                  << " diff " << (timestamp - last_input_timestamp_).InMicroseconds() << " us";
  }
  last_input_timestamp_ = timestamp;

  // Done before the null check, so the first input fixes the base even when it yields no output or
  // its output is dropped.
  if (!initialized())
    timestamp_helper_.SetBaseTimestamp(std::max(base::TimeDelta(), timestamp));

  if (!decoded_buffer) {
    if (delayed_discard_)
      delayed_discard_padding_ = encoded.discard_padding();
    return false;
  }

  AudioBuffer& decoded = *decoded_buffer.get();
  DecoderBuffer::DiscardPadding current_discard_padding = encoded.discard_padding();
  // One swap both fetches the padding held from the previous packet and stores this packet's for
  // the next output.
  if (delayed_discard_)
    std::swap(current_discard_padding, delayed_discard_padding_);

  // Most buffers are played whole: the trimming stays out of their way.
  if (UNLIKELY(discard_frames_ > 0 || delayed_end_discard_ > 0 ||
               !current_discard_padding.first.is_zero() ||
               !current_discard_padding.second.is_zero()) &&
      !Trim(encoded, current_discard_padding, &decoded)) {
    return false;
  }

  DVLOG(3) << __func__ << " ts: " << timestamp_helper_.GetTimestamp()
           << " frames: " << decoded.frame_count();

  // The stamp must be read before AddFrames() moves the clock to this buffer's end. Dropped
  // buffers never get here and cut frames are not counted, so kept audio joins without a gap.
  decoded.set_timestamp(timestamp_helper_.GetTimestamp());
  timestamp_helper_.AddFrames(decoded.frame_count());
  return true;
}

}  // namespace media
