#ifndef MEDIA_FILTERS_SOURCE_BUFFER_STREAM_H_
#define MEDIA_FILTERS_SOURCE_BUFFER_STREAM_H_

#include <stddef.h>

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "base/feature_list.h"
#include "base/macros.h"
#include "base/memory/memory_pressure_listener.h"
#include "base/memory/ref_counted.h"
#include "base/time/time.h"
#include "media/base/audio_decoder_config.h"
#include "media/base/decode_timestamp.h"
#include "media/base/media_log.h"
#include "media/base/ranges.h"
#include "media/base/stream_parser_buffer.h"
#include "media/base/text_track_config.h"
#include "media/base/video_decoder_config.h"

namespace media {

class SourceBufferRange;

// Default per-stream memory limits; text streams use the audio one.
extern const size_t kSourceBufferAudioMemoryLimit;
extern const size_t kSourceBufferVideoMemoryLimit;

// Lowers the garbage-collection target under memory pressure.
extern const base::Feature kMemoryPressureBasedSourceBufferGC;

// The buffered coded frames of one audio, video or text track of a source
// buffer: an ordered list of disjoint ranges, each starting with a keyframe,
// plus the reader's position in them. Not thread-safe: the owning demuxer
// stream serializes every call.
class SourceBufferStream {
 public:
  typedef StreamParser::BufferQueue BufferQueue;
  typedef std::list<SourceBufferRange*> RangeList;

  enum Type { kAudio, kVideo, kText };

  enum Status {
    kSuccess,
    kNeedBuffer,
    kConfigChange,
    kEndOfStream,
  };

  SourceBufferStream(const AudioDecoderConfig& audio_config,
                     const scoped_refptr<MediaLog>& media_log);
  SourceBufferStream(const VideoDecoderConfig& video_config,
                     const scoped_refptr<MediaLog>& media_log);
  SourceBufferStream(const TextTrackConfig& text_config, const scoped_refptr<MediaLog>& media_log);
  ~SourceBufferStream();

  // Announces that the next Append() starts a coded frame group at
  // |coded_frame_group_start_time|.
  void OnStartOfCodedFrameGroup(DecodeTimestamp coded_frame_group_start_time);

  // Adds one batch, in decode order, of the current coded frame group.
  // False when the decode timestamps decrease or are negative.
  bool Append(const BufferQueue& buffers);

  // Removes the presentation interval [start, end), widened to the next
  // keyframe; |duration| bounds it when no keyframe follows |end|.
  void Remove(base::TimeDelta start, base::TimeDelta end, base::TimeDelta duration);

  // Frees buffered data so that |newDataSize| more bytes fit under the
  // memory limit. False when they cannot.
  bool GarbageCollectIfNeeded(DecodeTimestamp media_time, size_t newDataSize);

  void OnMemoryPressure(DecodeTimestamp media_time,
                        base::MemoryPressureListener::MemoryPressureLevel memory_pressure_level,
                        bool force_instant_gc);

  // Positions the reader at |timestamp|; pending until data covers it.
  void Seek(base::TimeDelta timestamp);
  bool IsSeekPending() const;

  // Removes everything at and after a new, shorter |duration|.
  void OnSetDuration(base::TimeDelta duration);

  // The next buffer in decode order. After kConfigChange, fetch the new
  // config before reading again.
  Status GetNextBuffer(scoped_refptr<StreamParserBuffer>* out_buffer);

  Ranges<base::TimeDelta> GetBufferedTime() const;
  base::TimeDelta GetHighestPresentationTimestamp() const;
  base::TimeDelta GetBufferedDuration() const;
  size_t GetBufferedSize() const;

  void MarkEndOfStream();
  void UnmarkEndOfStream();

  const AudioDecoderConfig& GetCurrentAudioDecoderConfig();
  const VideoDecoderConfig& GetCurrentVideoDecoderConfig();
  const TextTrackConfig& GetCurrentTextTrackConfig();

  // Registers the config of the next appended buffers. False on a codec
  // change.
  bool UpdateAudioConfig(const AudioDecoderConfig& config);
  bool UpdateVideoConfig(const VideoDecoderConfig& config);

  // 125 ms until a distance has been measured.
  base::TimeDelta GetMaxInterbufferDistance() const;

  void set_memory_limit(size_t memory_limit) { memory_limit_ = memory_limit; }

  Type GetType() const;

 private:
  friend class SourceBufferStreamTest;

  SourceBufferStream(const scoped_refptr<MediaLog>& media_log, size_t memory_limit);

  // Bytes that removing whole GOPs from |start_timestamp| towards
  // |end_timestamp| would free, up to |total_bytes_to_free|.
  size_t GetRemovalRange(DecodeTimestamp start_timestamp,
                         DecodeTimestamp end_timestamp,
                         size_t total_bytes_to_free,
                         DecodeTimestamp* removal_end_timestamp);

  size_t FreeBuffersAfterLastAppended(size_t total_bytes_to_free, DecodeTimestamp media_time);
  // From the front when |reverse_direction| is false, else from the back.
  size_t FreeBuffers(size_t total_bytes_to_free, DecodeTimestamp media_time, bool reverse_direction);

  void TrimSpliceOverlap(const BufferQueue& new_buffers);
  void PrepareRangesForNextAppend(const BufferQueue& new_buffers, BufferQueue* deleted_buffers);
  void RemoveInternal(DecodeTimestamp start,
                      DecodeTimestamp end,
                      bool exclude_start,
                      BufferQueue* deleted_buffers);
  void UpdateLastAppendStateForRemove(DecodeTimestamp start, DecodeTimestamp end, bool exclude_start);
  void DeleteAndRemoveRange(RangeList::iterator* itr);

  bool IsMonotonicallyIncreasing(const BufferQueue& buffers);
  void UpdateMaxInterbufferDistance(const BufferQueue& buffers);
  void SetConfigIds(const BufferQueue& buffers);
  DecodeTimestamp GetNextBufferTimestamp();
  void MergeWithAdjacentRangeIfNecessary(const RangeList::iterator& range_with_new_buffers_itr);
  void PruneTrackBuffer(DecodeTimestamp timestamp);

  RangeList::iterator FindRangeContaining(DecodeTimestamp timestamp);
  RangeList::iterator InsertRange(SourceBufferRange* new_range);
  DecodeTimestamp NextAppendCandidateTimestamp() const;
  void ClearLastAppendState();
  bool IsRangeListSorted(const RangeList& ranges) const;
  bool OnlySelectedRangeIsSeeked() const;

  DecodeTimestamp FindKeyframeAfterTimestamp(DecodeTimestamp timestamp);
  void SetSelectedRangeIfNeeded(DecodeTimestamp timestamp);
  void SetSelectedRange(SourceBufferRange* range);
  // Where reading can go on from |start_timestamp|, and in which |range|.
  DecodeTimestamp FindNewSelectedRangeSeekTimestamp(DecodeTimestamp start_timestamp,
                                                    RangeList::iterator* range);
  // GetNextBuffer() before it copies an estimated buffer.
  Status GetNextBufferUnsettled(scoped_refptr<StreamParserBuffer>* out_buffer);
  Status GetNextBufferInternal(scoped_refptr<StreamParserBuffer>* out_buffer);
  bool SetPendingBuffer(scoped_refptr<StreamParserBuffer>* out_buffer);
  Status HandleNextBufferWithPreroll(scoped_refptr<StreamParserBuffer>* out_buffer);
  void WarnIfTrackBufferExhaustionSkipsForward(const scoped_refptr<StreamParserBuffer>& next_buffer);
  void CompleteConfigChange();
  template <class Config>
  bool UpdateConfig(const Config& config,
                    const char* kind,
                    const char* lower_case_kind,
                    std::vector<Config>* configs);
  bool HasReachedEndOfStream() const;

  std::unique_ptr<SourceBufferRange> NewRange(const BufferQueue& buffers,
                                              DecodeTimestamp range_start_time);
  const char* TypeName() const;

  scoped_refptr<MediaLog> media_log_;
  RangeList ranges_;

  int current_config_index_ = 0;
  int append_config_index_ = 0;
  std::vector<AudioDecoderConfig> audio_configs_;
  std::vector<VideoDecoderConfig> video_configs_;
  TextTrackConfig text_track_config_;

  bool seek_pending_ = false;
  bool end_of_stream_ = false;
  base::TimeDelta seek_timestamp_ = kNoTimestamp;

  // Null or an element of |ranges_|.
  SourceBufferRange* selected_range_ = nullptr;

  // Buffers that sat at the read position when an append overwrote them;
  // read before anything of |selected_range_|.
  BufferQueue track_buffer_;
  bool track_buffer_just_exhausted_ = false;

  DecodeTimestamp coded_frame_group_start_time_ = kNoDecodeTimestamp();
  // End when the next append creates a new range.
  RangeList::iterator range_for_next_append_;
  bool new_coded_frame_group_ = false;

  DecodeTimestamp last_appended_buffer_timestamp_ = kNoDecodeTimestamp();
  base::TimeDelta last_appended_buffer_duration_ = kNoTimestamp;
  bool last_appended_buffer_is_keyframe_ = false;

  DecodeTimestamp last_output_buffer_timestamp_ = kNoDecodeTimestamp();
  base::TimeDelta max_interbuffer_distance_ = kNoTimestamp;

  base::MemoryPressureListener::MemoryPressureLevel memory_pressure_level_ =
      base::MemoryPressureListener::MEMORY_PRESSURE_LEVEL_NONE;
  size_t memory_limit_;

  bool config_change_pending_ = false;

  // A buffer with a preroll buffer, handed out in two reads.
  scoped_refptr<StreamParserBuffer> pending_buffer_;
  bool pending_preroll_handed_out_ = false;

  int num_splice_trim_logs_ = 0;
  int num_track_buffer_gap_logs_ = 0;
  int num_gc_logs_ = 0;
  int num_same_timestamp_logs_ = 0;

  DISALLOW_COPY_AND_ASSIGN(SourceBufferStream);
};

}  // namespace media

#endif  // MEDIA_FILTERS_SOURCE_BUFFER_STREAM_H_
