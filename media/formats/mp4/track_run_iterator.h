#ifndef MEDIA_FORMATS_MP4_TRACK_RUN_ITERATOR_H_
#define MEDIA_FORMATS_MP4_TRACK_RUN_ITERATOR_H_

#include <stddef.h>
#include <stdint.h>

#include <memory>
#include <vector>

#include "base/macros.h"
#include "base/memory/ref_counted.h"
#include "base/time/time.h"
#include "media/base/decode_timestamp.h"
#include "media/base/media_log.h"
#include "media/formats/mp4/box_definitions.h"

namespace media {

class DecryptConfig;

namespace mp4 {

// The one conversion of an MP4 time in timescale units to microseconds,
// truncating. |denom| must be positive; results beyond the range of
// TimeDelta saturate (IsTimeRepresentable() tells them apart).
base::TimeDelta TimeDeltaFromRational(int64_t numer, int64_t denom);
DecodeTimestamp DecodeTimestampFromRational(int64_t numer, int64_t denom);

// Whether TimeDeltaFromRational() gives the exact truncated value.
bool IsTimeRepresentable(int64_t numer, int64_t denom);

struct SampleInfo;
struct TrackRunInfo;

// Walks the sample runs of one movie fragment in the order their bytes
// appear in the stream, interleaving tracks as the stream does, and answers
// for each sample where its bytes are, its times, whether it is a key frame
// and how it is encrypted. The movie must outlive the iterator.
class TrackRunIterator {
 public:
  TrackRunIterator(const Movie* moov, const scoped_refptr<MediaLog>& media_log);
  ~TrackRunIterator();

  // Gathers the runs of |moof| and stands on the first sample of the first.
  // After a failure the position is not usable.
  bool Init(const MovieFragment& moof);

  bool IsRunValid() const;
  bool IsSampleValid() const;

  void AdvanceRun();
  void AdvanceSample();

  // Whether the current run's encryption records lie in the media data and
  // must be handed over with CacheAuxInfo() before its samples are read.
  bool AuxInfoNeedsToBeCached();

  // Parses the |aux_info_size()| bytes found at |aux_info_offset()|.
  bool CacheAuxInfo(const uint8_t* buf, int size);

  // The lowest stream offset (relative to the 'moof') that the rest of the
  // fragment still needs; 0 when nothing is left.
  int64_t GetMaxClearOffset();

  // Of the current run.
  uint32_t track_id() const;
  int64_t aux_info_offset() const;
  int aux_info_size() const;
  bool is_encrypted() const;
  bool is_audio() const;
  const AudioSampleEntry& audio_description() const;
  const VideoSampleEntry& video_description() const;

  // Of the current sample; times in microseconds.
  int64_t sample_offset() const;
  int sample_size() const;
  DecodeTimestamp dts() const;
  base::TimeDelta cts() const;
  base::TimeDelta duration() const;
  bool is_keyframe() const;

  // The current sample's decryption data; null after a media-log error.
  std::unique_ptr<DecryptConfig> GetDecryptConfig();

  // Of sample |sample_index| of the current run.
  uint32_t GetGroupDescriptionIndex(uint32_t sample_index) const;
  bool IsSampleEncrypted(size_t sample_index) const;
  uint8_t GetIvSize(size_t sample_index) const;
  const std::vector<uint8_t>& GetKeyId(size_t sample_index) const;

 private:
  void ResetRun();
  const ProtectionSchemeInfo& protection_scheme_info() const;
  const TrackEncryption& track_encryption() const;

  const Movie* moov_;
  scoped_refptr<MediaLog> media_log_;

  std::vector<TrackRunInfo> runs_;
  std::vector<TrackRunInfo>::const_iterator run_itr_;
  std::vector<SampleInfo>::const_iterator sample_itr_;

  int64_t sample_dts_;
  int64_t sample_offset_;

  DISALLOW_COPY_AND_ASSIGN(TrackRunIterator);
};

}  // namespace mp4
}  // namespace media

#endif  // MEDIA_FORMATS_MP4_TRACK_RUN_ITERATOR_H_
