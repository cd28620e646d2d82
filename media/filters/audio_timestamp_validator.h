#ifndef MEDIA_FILTERS_AUDIO_TIMESTAMP_VALIDATOR_H_
#define MEDIA_FILTERS_AUDIO_TIMESTAMP_VALIDATOR_H_

#include <memory>

#include "base/macros.h"
#include "base/memory/ref_counted.h"
#include "base/time/time.h"
#include "media/base/audio_buffer.h"
#include "media/base/audio_decoder_config.h"
#include "media/base/audio_timestamp_helper.h"
#include "media/base/decoder_buffer.h"
#include "media/base/media_log.h"

namespace media {

// Warns in the media log when the timestamps of compressed audio disagree
// with the time its decoded output adds up to. It first learns the offset
// that front trimming and codec delay put between the two, then reports
// gaps; a constant gap is reported once, a widening one again.
class AudioTimestampValidator {
 public:
  AudioTimestampValidator(const AudioDecoderConfig& decoder_config,
                          const scoped_refptr<MediaLog>& media_log);
  ~AudioTimestampValidator();

  // Call with every input buffer before it is decoded.
  void CheckForTimestampGap(const scoped_refptr<DecoderBuffer>& buffer);

  // Call with every decoded output.
  void RecordOutputDuration(const scoped_refptr<AudioBuffer>& buffer);

 private:
  bool has_codec_delay_;
  scoped_refptr<MediaLog> media_log_;

  // The expected output timeline; made by the first output.
  std::unique_ptr<AudioTimestampHelper> output_ts_helper_;

  // The latest input timestamp before the first output.
  base::TimeDelta audio_base_ts_;

  bool timestamps_stable_;
  int unstable_tries_;
  int unstable_tries_limit_;
  int64_t gap_warning_threshold_ms_;

  DISALLOW_COPY_AND_ASSIGN(AudioTimestampValidator);
};

}  // namespace media

#endif  // MEDIA_FILTERS_AUDIO_TIMESTAMP_VALIDATOR_H_
