#ifndef MEDIA_FILTERS_AUDIO_DISCARD_HELPER_H_
#define MEDIA_FILTERS_AUDIO_DISCARD_HELPER_H_

#include <stddef.h>

#include "base/code_placement.h"
#include "base/compiler_specific.h"
#include "base/macros.h"
#include "base/memory/ref_counted.h"
#include "base/time/time.h"
#include "media/base/audio_timestamp_helper.h"
#include "media/base/decoder_buffer.h"
#include "media/base/timestamp_constants.h"

namespace media {

class AudioBuffer;

// Decides which frames of each decoded buffer are played: it drops an
// initial discard (the codec delay), the front and back discard padding of
// each input packet (shifted by the decoder delay where the output lags the
// input) and stamps kept buffers with continuous timestamps that start at the
// first input timestamp, clamped to zero.
class AudioDiscardHelper {
 public:
  // |decoder_delay| is the number of frames the decoder's output lags its
  // input. With |delayed_discard| the output of packet N comes with packet
  // N + 1, so each packet's padding applies to the next decoded buffer. The
  // two never go together.
  AudioDiscardHelper(int sample_rate, size_t decoder_delay, bool delayed_discard);
  ~AudioDiscardHelper();

  // Rounds half up. A negative duration counts as none.
  size_t TimeDeltaToFrames(base::TimeDelta duration) const;

  // Starts over: |initial_discard| frames are dropped from the coming output
  // and the next input timestamp becomes the new base.
  void Reset(size_t initial_discard);

  // Trims |decoded_buffer| (null when the decoder produced nothing for
  // |encoded_buffer|) in place and stamps it. True when it is to be
  // delivered. A buffer whose paddings do not fit the model (negative, longer
  // than what is left, outside the buffer) is dropped, never trimmed outside
  // its frames.
  bool ProcessBuffers(const scoped_refptr<DecoderBuffer>& encoded_buffer,
                      const scoped_refptr<AudioBuffer>& decoded_buffer);

  // Whether a base timestamp is set: after the first ProcessBuffers() since
  // construction or Reset().
  bool initialized() const { return timestamp_helper_.base_timestamp() != kNoTimestamp; }

 private:
  // The initial discard, the delayed end discard and |current_discard_padding|
  // applied to |decoded_buffer|. False when nothing of it is to be played.
  COLD_FUNCTION bool Trim(const DecoderBuffer& encoded,
                          const DecoderBuffer::DiscardPadding& current_discard_padding,
                          AudioBuffer* decoded_buffer);

  const int sample_rate_;
  const size_t decoder_delay_;
  AudioTimestampHelper timestamp_helper_;

  size_t discard_frames_;
  base::TimeDelta last_input_timestamp_;

  const bool delayed_discard_;
  DecoderBuffer::DiscardPadding delayed_discard_padding_;

  // Back padding that falls inside the next decoded buffer.
  size_t delayed_end_discard_;

  DISALLOW_IMPLICIT_CONSTRUCTORS(AudioDiscardHelper);
};

}  // namespace media

#endif  // MEDIA_FILTERS_AUDIO_DISCARD_HELPER_H_
