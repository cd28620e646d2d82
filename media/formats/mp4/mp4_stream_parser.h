#ifndef MEDIA_FORMATS_MP4_MP4_STREAM_PARSER_H_
#define MEDIA_FORMATS_MP4_MP4_STREAM_PARSER_H_

#include <stdint.h>

#include <map>
#include <memory>
#include <set>
#include <vector>

#include "base/callback.h"
#include "base/macros.h"
#include "base/memory/ref_counted.h"
#include "media/base/media_log.h"
#include "media/base/stream_parser.h"
#include "media/formats/common/offset_byte_queue.h"
#include "media/formats/mp4/track_run_iterator.h"

namespace media {
namespace mp4 {

struct Movie;
struct MovieFragment;
struct ProtectionSystemSpecificHeader;
class AAC;
class BoxReader;

// The stream parser of fragmented ISO BMFF byte streams: an initialisation
// segment ('moov') followed by media segments ('moof' and 'mdat'), with
// common encryption. H.264 frames leave in Annex B form, AAC frames with an
// ADTS header.
class MP4StreamParser : public StreamParser {
 public:
  // |audio_object_types| are the 'esds' object types the MIME type's codecs
  // allow; |has_sbr| says they announce spectral band replication.
  MP4StreamParser(const std::set<int>& audio_object_types, bool has_sbr);
  ~MP4StreamParser() override;

  void Init(const InitCB& init_cb, const NewConfigCB& config_cb,
            const NewBuffersCB& new_buffers_cb, bool ignore_text_tracks,
            const EncryptedMediaInitDataCB& encrypted_media_init_data_cb,
            const NewMediaSegmentCB& new_segment_cb, const EndMediaSegmentCB& end_of_segment_cb,
            const scoped_refptr<MediaLog>& media_log) override;
  void Flush() override;
  bool Parse(const uint8_t* buf, int size) override;

 private:
  enum State {
    kWaitingForInit,
    kParsingBoxes,
    kWaitingForSampleData,
    kEmittingSamples,
    kError
  };

  void ChangeState(State new_state);

  bool ParseBox(bool* err);
  bool ParseMoov(BoxReader* reader);
  bool ParseMoof(BoxReader* reader);
  bool ComputeHighestEndOffset(const MovieFragment& moof);

  // Passes over the whole boxes behind the 'moof' below |max_clear_offset|
  // and drops the bytes no sample needs any more.
  bool ReadAndDiscardMDATsUntil(int64_t max_clear_offset);

  void OnEncryptedMediaInitData(const std::vector<ProtectionSystemSpecificHeader>& headers);

  // One step of the fragment's iterator; false when more bytes are needed or
  // on error (|*err| set).
  bool EnqueueSample(BufferQueueMap* buffers, bool* err);
  bool SendAndFlushSamples(BufferQueueMap* buffers);

  bool PrepareAACBuffer(const AAC& aac_config, std::vector<uint8_t>* frame_buf,
                        std::vector<SubsampleEntry>* subsamples) const;

  // Whether the |size| bytes at absolute offset |offset| lie inside one
  // 'mdat' behind the current 'moof', or, with |in_moof_too|, inside the
  // 'moof' itself. All of them must be queued.
  bool IsInMediaData(int64_t offset, int64_t size, bool in_moof_too);

  // While an audio-and-video fragment waits for its data: false, after a
  // media-log error, once a box that starts the next segment shows that the
  // data the fragment points to can never arrive.
  bool FragmentDataCanStillArrive();

  // Reports data the fragment points to that cannot be served.
  void ReportOutOfRange(const char* what);

  void Reset();

  State state_;
  InitCB init_cb_;
  NewConfigCB config_cb_;
  NewBuffersCB new_buffers_cb_;
  EncryptedMediaInitDataCB encrypted_media_init_data_cb_;
  NewMediaSegmentCB new_segment_cb_;
  EndMediaSegmentCB end_of_segment_cb_;
  scoped_refptr<MediaLog> media_log_;

  OffsetByteQueue queue_;

  // Absolute offsets: the first byte of the current 'moof', and the end of
  // the last whole box passed over behind it (the end of the 'moof' until
  // one is).
  int64_t moof_head_;
  int64_t mdat_tail_;

  // The end of the 'moof' and the last box passed over behind it, for the
  // range checks of the samples.
  int64_t moof_tail_;
  int64_t passed_box_head_;
  int64_t passed_box_payload_;
  bool passed_box_is_mdat_;

  // The end of the farthest sample or auxiliary byte of the fragment,
  // relative to |moof_head_|.
  int64_t highest_end_offset_;

  std::unique_ptr<Movie> moov_;
  std::unique_ptr<TrackRunIterator> runs_;

  bool has_audio_;
  bool has_video_;
  std::set<uint32_t> audio_track_ids_;
  std::set<uint32_t> video_track_ids_;
  // The 'esds' object types allowed by the MIME type.
  const std::set<int> audio_object_types_;
  const bool has_sbr_;
  std::map<uint32_t, bool> is_track_encrypted_;

  // Caps the log of skipped empty samples.
  int num_empty_samples_skipped_;

  // Whether each emitted frame is logged, asked once at Init().
  bool log_frames_;

  DISALLOW_COPY_AND_ASSIGN(MP4StreamParser);
};

}  // namespace mp4
}  // namespace media

#endif  // MEDIA_FORMATS_MP4_MP4_STREAM_PARSER_H_
