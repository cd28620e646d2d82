#ifndef MEDIA_FILTERS_CHUNK_DEMUXER_H_
#define MEDIA_FILTERS_CHUNK_DEMUXER_H_

#include <stddef.h>
#include <stdint.h>

#include <atomic>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/callback.h"
#include "base/macros.h"
#include "base/synchronization/lock.h"
#include "base/threading/platform_thread.h"
#include "base/time/time.h"
#include "media/base/decode_timestamp.h"
#include "media/base/demuxer.h"
#include "media/base/demuxer_stream.h"
#include "media/base/media_log.h"
#include "media/base/media_track.h"
#include "media/base/ranges.h"
#include "media/base/stream_parser.h"
#include "media/base/text_track_config.h"
#include "media/filters/source_buffer_state.h"
#include "media/filters/source_buffer_stream.h"

namespace media {

// The DemuxerStream of one track of one source: a lock, a read state
// machine and an enabled switch in front of the track's SourceBufferStream.
// Read answers are always posted to the reader's thread.
class ChunkDemuxerStream : public DemuxerStream {
 public:
  ChunkDemuxerStream(Type type, MediaTrack::Id media_track_id);
  ~ChunkDemuxerStream() override;

  // Read state changes, driven by the demuxer.
  void StartReturningData();
  void AbortReads();
  void CompletePendingReadIfPossible();
  void Shutdown();

  // Seeking; Seek() only while reads are aborted or before the first read.
  bool IsSeekWaitingForData() const;
  void Seek(base::TimeDelta time);

  // False for an empty queue or when the stream refuses the buffers.
  bool Append(const StreamParser::BufferQueue& buffers);

  void Remove(base::TimeDelta start, base::TimeDelta end, base::TimeDelta duration);

  // Whether |newDataSize| more bytes fit after garbage collection.
  bool EvictCodedFrames(DecodeTimestamp media_time, size_t newDataSize);

  void OnSetDuration(base::TimeDelta duration);

  // Never past |duration|; a text stream is buffered over [0, duration).
  Ranges<base::TimeDelta> GetBufferedRanges(base::TimeDelta duration) const;

  // Asked only under the demuxer's lock, which every append also holds.
  base::TimeDelta GetBufferedDuration() const;
  size_t GetBufferedSize() const;

  void OnStartOfCodedFrameGroup(DecodeTimestamp start_timestamp);

  // The first config creates the SourceBufferStream; a later one is
  // refused on a codec change.
  bool UpdateAudioConfig(const AudioDecoderConfig& config, const scoped_refptr<MediaLog>& media_log);
  bool UpdateVideoConfig(const VideoDecoderConfig& config, const scoped_refptr<MediaLog>& media_log);
  void UpdateTextConfig(const TextTrackConfig& config, const scoped_refptr<MediaLog>& media_log);

  void MarkEndOfStream();
  void UnmarkEndOfStream();

  // DemuxerStream methods.
  void Read(const ReadCB& read_cb) override;
  Type type() const override;
  Liveness liveness() const override;
  AudioDecoderConfig audio_decoder_config() override;
  VideoDecoderConfig video_decoder_config() override;
  bool SupportsConfigChanges() override;
  VideoRotation video_rotation() override;

  bool enabled() const;
  // Enabling seeks to |timestamp|; disabling ends a pending read.
  void set_enabled(bool enabled, base::TimeDelta timestamp);

  void SetStreamStatusChangeCB(const StreamStatusChangeCB& cb);

  TextTrackConfig text_track_config();

  void SetStreamMemoryLimit(size_t memory_limit);

  bool supports_partial_append_window_trimming() const {
    return supports_partial_append_window_trimming_;
  }

  void SetLiveness(Liveness liveness);

  const MediaTrack::Id& media_track_id() const { return media_track_id_; }

 private:
  enum State {
    UNINITIALIZED,
    RETURNING_DATA_FOR_READS,
    RETURNING_ABORT_FOR_READS,
    SHUTDOWN,
  };

  void ChangeState_Locked(State state);
  void CompletePendingReadIfPossible_Locked();

  const Type type_;
  Liveness liveness_;
  std::unique_ptr<SourceBufferStream> stream_;
  const MediaTrack::Id media_track_id_;

  mutable base::Lock lock_;
  State state_;
  ReadCB read_cb_;
  bool supports_partial_append_window_trimming_;
  bool enabled_;
  StreamStatusChangeCB stream_status_change_cb_;

  DISALLOW_IMPLICIT_CONSTRUCTORS(ChunkDemuxerStream);
};

// The Demuxer of Media Source: fed byte streams appended per source id.
//
// Threads: the client (ids, appends, removals, duration, end of stream) and
// the pipeline (initialize, seek, stop, reads) may call from different
// threads; one lock serializes them. That lock is not re-entrant: the open
// callback, the init callback, the host's SetDuration and AddTextStream,
// its OnBufferedTimeRangesChanged from Remove() and the tracks watcher run
// while it is held and must not call back into the demuxer (a check fails
// if they do). Seek, read and stream-status callbacks are always posted.
//
// The client's arguments are outside input: bad ids, removal spans,
// durations and appends in the wrong state are refused (with a log entry
// and, where the Media Source model calls it one, an error), never fatal.
class ChunkDemuxer : public Demuxer {
 public:
  enum Status {
    kOk,
    kNotSupported,
    kReachedIdLimit,
  };

  typedef SourceBufferState::MediaTracksUpdatedCB MediaTracksUpdatedCB;

  ChunkDemuxer(const base::Closure& open_cb,
               const StreamParser::EncryptedMediaInitDataCB& encrypted_media_init_data_cb,
               const scoped_refptr<MediaLog>& media_log);
  ~ChunkDemuxer() override;

  // MediaResource methods.
  std::vector<DemuxerStream*> GetAllStreams() override;
  void SetStreamStatusChangeCB(const StreamStatusChangeCB& cb) override;

  // Demuxer methods.
  std::string GetDisplayName() const override;
  void Initialize(DemuxerHost* host, const PipelineStatusCB& init_cb,
                  bool enable_text_tracks) override;
  void AbortPendingReads() override;
  void StartWaitingForSeek(base::TimeDelta seek_time) override;
  void CancelPendingSeek(base::TimeDelta seek_time) override;
  void Seek(base::TimeDelta time, const PipelineStatusCB& cb) override;
  void Stop() override;
  base::TimeDelta GetStartTime() const override;
  base::Time GetTimelineOffset() const override;
  int64_t GetMemoryUsage() const override;
  void OnEnabledAudioTracksChanged(const std::vector<MediaTrack::Id>& track_ids,
                                   base::TimeDelta curr_time) override;
  void OnSelectedVideoTrackChanged(base::Optional<MediaTrack::Id> track_id,
                                   base::TimeDelta curr_time) override;

  // Registers source |id| for the MIME |type| and codec list |codecs|.
  Status AddId(const std::string& id, const std::string& type, const std::string& codecs);

  // As AddId(), with the parser given rather than chosen by MIME type.
  Status AddIdForTesting(const std::string& id,
                         std::unique_ptr<StreamParser> stream_parser,
                         const std::string& expected_codecs);

  // Runs under the demuxer's lock with the tracks of each accepted
  // initialisation segment of |id|.
  void SetTracksWatcher(const std::string& id, const MediaTracksUpdatedCB& tracks_updated_cb);

  void RemoveId(const std::string& id);

  Ranges<base::TimeDelta> GetBufferedRanges(const std::string& id) const;
  Ranges<base::TimeDelta> GetBufferedRanges() const;

  // False when the append fails or is refused; a parse failure is reported
  // as an error too. A single call takes less than 2^31 bytes.
  bool AppendData(const std::string& id,
                  const uint8_t* data,
                  size_t length,
                  base::TimeDelta append_window_start,
                  base::TimeDelta append_window_end,
                  base::TimeDelta* timestamp_offset);

  void ResetParserState(const std::string& id,
                        base::TimeDelta append_window_start,
                        base::TimeDelta append_window_end,
                        base::TimeDelta* timestamp_offset);

  // Removes [start, end) of |id|; a span outside [0, duration] is refused.
  void Remove(const std::string& id, base::TimeDelta start, base::TimeDelta end);

  bool EvictCodedFrames(const std::string& id,
                        base::TimeDelta currentMediaTime,
                        size_t newDataSize);

  // Seconds: NaN while unknown, +infinity when unbounded.
  double GetDuration();
  double GetDuration_Locked();
  // |duration| must be a number >= 0 and end of stream not signalled;
  // anything else is refused.
  void SetDuration(double duration);

  bool IsParsingMediaSegment(const std::string& id);

  void MarkEndOfStream(PipelineStatus status);
  void UnmarkEndOfStream();

  void Shutdown();

  void SetMemoryLimitsForTest(DemuxerStream::Type type, size_t memory_limit);

 private:
  enum State {
    WAITING_FOR_INIT = 0,
    INITIALIZING,
    INITIALIZED,
    ENDED,
    PARSE_ERROR,
    SHUTDOWN,
  };

  // A base::Lock that also fails a check when the thread holding it tries
  // to take it again, instead of hanging.
  class ReentrancyCheckedLock {
   public:
    ReentrancyCheckedLock();
    void Acquire();
    void Release();
    void AssertAcquired() const { lock_.AssertAcquired(); }

   private:
    base::Lock lock_;
    std::atomic<base::PlatformThreadId> owner_;
  };

  class AutoLock {
   public:
    explicit AutoLock(ReentrancyCheckedLock& lock) : lock_(lock) { lock_.Acquire(); }
    ~AutoLock() { lock_.Release(); }

   private:
    ReentrancyCheckedLock& lock_;
  };

  class AutoUnlock {
   public:
    explicit AutoUnlock(ReentrancyCheckedLock& lock) : lock_(lock) {
      lock_.AssertAcquired();
      lock_.Release();
    }
    ~AutoUnlock() { lock_.Acquire(); }

   private:
    ReentrancyCheckedLock& lock_;
  };

  Status AddIdInternal(const std::string& id,
                       std::unique_ptr<StreamParser> stream_parser,
                       const std::string& expected_codecs);

  void ChangeState_Locked(State new_state);

  // Reports |error| to the init callback, a pending seek or the host.
  void ReportError_Locked(PipelineStatus error);

  bool IsSeekWaitingForData_Locked() const;

  void OnSourceInitDone(const std::string& source_id, const StreamParser::InitParameters& params);

  static MediaTrack::Id GenerateMediaTrackId();

  ChunkDemuxerStream* CreateDemuxerStream(const std::string& source_id, DemuxerStream::Type type);

  void OnNewTextTrack(ChunkDemuxerStream* text_stream, const TextTrackConfig& config);

  bool IsValidId(const std::string& source_id) const;

  // The frame processors' duration callback.
  void IncreaseDurationIfNecessary(base::TimeDelta new_duration);

  void DecreaseDurationIfNecessary();

  // Sets the duration from the media and tells the host.
  void UpdateDuration(base::TimeDelta new_duration);

  Ranges<base::TimeDelta> GetBufferedRanges_Locked() const;

  mutable ReentrancyCheckedLock lock_;
  State state_;
  bool cancel_next_seek_;

  DemuxerHost* host_;
  base::Closure open_cb_;
  const StreamParser::EncryptedMediaInitDataCB encrypted_media_init_data_cb_;
  bool enable_text_;

  scoped_refptr<MediaLog> media_log_;

  PipelineStatusCB init_cb_;
  // Wrapped to post to the seeking thread.
  PipelineStatusCB seek_cb_;

  typedef std::vector<std::unique_ptr<ChunkDemuxerStream>> OwnedChunkDemuxerStreamVector;
  OwnedChunkDemuxerStreamVector audio_streams_;
  OwnedChunkDemuxerStreamVector video_streams_;
  OwnedChunkDemuxerStreamVector text_streams_;

  std::set<std::string> pending_source_init_ids_;

  base::TimeDelta duration_;

  // The last SetDuration() value, kept in seconds for its precision; negative
  // when |duration_| came from the media.
  double user_specified_duration_;

  base::Time timeline_offset_;

  std::map<std::string, std::unique_ptr<SourceBufferState>> source_state_map_;

  std::map<std::string, std::vector<ChunkDemuxerStream*>> id_to_streams_map_;

  // Streams of removed ids; the pipeline may still hold them.
  OwnedChunkDemuxerStreamVector removed_streams_;

  int detected_audio_track_count_;
  int detected_video_track_count_;
  int detected_text_track_count_;

  // Every stream ever created, by track id.
  std::map<MediaTrack::Id, ChunkDemuxerStream*> track_id_to_demux_stream_map_;

  DISALLOW_COPY_AND_ASSIGN(ChunkDemuxer);
};

}  // namespace media

#endif  // MEDIA_FILTERS_CHUNK_DEMUXER_H_
