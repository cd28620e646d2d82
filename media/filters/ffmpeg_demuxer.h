#ifndef MEDIA_FILTERS_FFMPEG_DEMUXER_H_
#define MEDIA_FILTERS_FFMPEG_DEMUXER_H_

#include <stddef.h>
#include <stdint.h>

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/callback.h"
#include "base/macros.h"
#include "base/memory/weak_ptr.h"
#include "base/threading/thread.h"
#include "media/base/audio_decoder_config.h"
#include "media/base/decoder_buffer.h"
#include "media/base/decoder_buffer_queue.h"
#include "media/base/demuxer.h"
#include "media/base/eme_constants.h"
#include "media/base/media_log.h"
#include "media/base/pipeline_status.h"
#include "media/base/ranges.h"
#include "media/base/timestamp_constants.h"
#include "media/base/video_decoder_config.h"
#include "media/ffmpeg/ffmpeg_common.h"
#include "media/filters/blocking_url_protocol.h"

namespace media {

class DataSource;
class FFmpegDemuxer;
class FFmpegGlue;
class FFmpegPacketConverter;
class MediaTracks;

typedef base::Callback<void(EmeInitDataType, const std::vector<uint8_t>&)>
    EncryptedMediaInitDataCB;
typedef base::Callback<void(std::unique_ptr<MediaTracks>)> MediaTracksUpdatedCB;

// One elementary stream of a container FFmpegDemuxer opened: FFmpeg packets
// in, DecoderBuffers out, one read at a time. Lives on the demuxer's task
// runner.
class FFmpegDemuxerStream : public DemuxerStream {
 public:
  // Null when |demuxer| or |stream| is null, or an audio or video stream
  // has no valid config.
  static std::unique_ptr<FFmpegDemuxerStream> Create(FFmpegDemuxer* demuxer, AVStream* stream,
                                                     const scoped_refptr<MediaLog>& media_log);

  ~FFmpegDemuxerStream() override;

  // Converts |packet| and queues it (see the .cc for the timestamp rules).
  void EnqueuePacket(ScopedAVPacket packet);
  // The same for a packet the caller keeps; the payload is copied out.
  void EnqueuePacket(AVPacket* packet);

  // No more packets until the next flush; queued buffers still go out.
  void SetEndOfStream();

  // Back to an empty running stream after a seek. No read may be pending.
  void FlushBuffers();

  // Answers reads with kAborted until the next flush.
  void Abort();

  // Terminal: later reads get end of stream.
  void Stop();

  base::TimeDelta duration() const { return duration_; }

  base::TimeDelta start_time() const { return start_time_; }
  void set_start_time(base::TimeDelta time) { start_time_ = time; }

  // DemuxerStream.
  void Read(const ReadCB& read_cb) override;
  AudioDecoderConfig audio_decoder_config() override;
  VideoDecoderConfig video_decoder_config() override;
  Type type() const override;
  Liveness liveness() const override;
  void EnableBitstreamConverter() override;
  bool SupportsConfigChanges() override;
  VideoRotation video_rotation() override;

  bool enabled() const;
  void set_enabled(bool enabled, base::TimeDelta timestamp);

  void SetStreamStatusChangeCB(const StreamStatusChangeCB& cb);

  void SetLiveness(Liveness liveness);

  Ranges<base::TimeDelta> GetBufferedRanges() const;

  // Payload bytes queued.
  size_t MemoryUsage() const;

  std::string GetMetadata(const char* key) const;

  AVStream* av_stream() const { return stream_; }

  bool has_pending_read() const { return !read_cb_.is_null(); }

  void enable_timestamp_fixups() { fixup_negative_timestamps_ = true; }

 private:
  friend class FFmpegDemuxerTest;

  FFmpegDemuxerStream(FFmpegDemuxer* demuxer, AVStream* stream,
                      std::unique_ptr<AudioDecoderConfig> audio_config,
                      std::unique_ptr<VideoDecoderConfig> video_config);

  void SatisfyPendingRead();
  // Posts the pending read's reply.
  void AnswerRead(Status status, scoped_refptr<DecoderBuffer> buffer);
  void InitBitstreamConverter();

  static base::TimeDelta ConvertStreamTimestamp(const AVRational& time_base, int64_t timestamp);

  FFmpegDemuxer* demuxer_;
  scoped_refptr<base::SingleThreadTaskRunner> task_runner_;
  AVStream* stream_;
  base::TimeDelta start_time_;
  std::unique_ptr<AudioDecoderConfig> audio_config_;
  std::unique_ptr<VideoDecoderConfig> video_config_;
  Type type_;
  Liveness liveness_;
  base::TimeDelta duration_;
  bool end_of_stream_;
  base::TimeDelta last_packet_timestamp_;
  base::TimeDelta last_packet_duration_;
  Ranges<base::TimeDelta> buffered_ranges_;
  VideoRotation video_rotation_;
  bool is_enabled_;
  bool waiting_for_keyframe_;
  bool aborted_;

  DecoderBufferQueue buffer_queue_;
  // The one pending read; AnswerRead() posts its reply.
  ReadCB read_cb_;
  StreamStatusChangeCB stream_status_change_cb_;

  std::unique_ptr<FFmpegPacketConverter> bitstream_converter_;

  std::string encryption_key_id_;
  bool fixup_negative_timestamps_;

  DISALLOW_COPY_AND_ASSIGN(FFmpegDemuxerStream);
};

// The Demuxer of every container FFmpeg reads, over a DataSource. FFmpeg's
// blocking calls run on a thread of its own named "FFmpegDemuxer"; all state
// lives on |task_runner|.
class FFmpegDemuxer : public Demuxer {
 public:
  FFmpegDemuxer(const scoped_refptr<base::SingleThreadTaskRunner>& task_runner,
                DataSource* data_source,
                const EncryptedMediaInitDataCB& encrypted_media_init_data_cb,
                const MediaTracksUpdatedCB& media_tracks_updated_cb,
                const scoped_refptr<MediaLog>& media_log);
  ~FFmpegDemuxer() override;

  // Demuxer.
  std::string GetDisplayName() const override;
  void Initialize(DemuxerHost* host, const PipelineStatusCB& status_cb,
                  bool enable_text_tracks) override;
  void AbortPendingReads() override;
  void Stop() override;
  void StartWaitingForSeek(base::TimeDelta seek_time) override;
  void CancelPendingSeek(base::TimeDelta seek_time) override;
  void Seek(base::TimeDelta time, const PipelineStatusCB& cb) override;
  base::Time GetTimelineOffset() const override;
  std::vector<DemuxerStream*> GetAllStreams() override;
  void SetStreamStatusChangeCB(const StreamStatusChangeCB& cb) override;
  base::TimeDelta GetStartTime() const override;
  int64_t GetMemoryUsage() const override;
  void OnEnabledAudioTracksChanged(const std::vector<MediaTrack::Id>& track_ids,
                                   base::TimeDelta curr_time) override;
  void OnSelectedVideoTrackChanged(base::Optional<MediaTrack::Id> track_id,
                                   base::TimeDelta curr_time) override;

  // Calls from the streams.
  void OnEncryptedMediaInitData(EmeInitDataType init_data_type, const std::string& encryption_key_id);
  void NotifyCapacityAvailable();
  void NotifyBufferingChanged();
  void NotifyDemuxerError(PipelineStatus error);

  // The lowest stream start time, negative for files whose first
  // timestamps are.
  base::TimeDelta start_time() const { return start_time_; }

  void SetLiveness(DemuxerStream::Liveness liveness);

  // The queued payload above which every stream ends.
  static const int64_t kMaxMemoryUsage = 150 * 1024 * 1024;

  void set_max_memory_usage_for_testing(int64_t bytes) { max_memory_usage_ = bytes; }

  // Packets read in one go on the blocking thread, and the result of the
  // read that ended the batch (below 0 for the end of the file or an error).
  struct PacketBatch {
    PacketBatch();
    ~PacketBatch();
    std::vector<ScopedAVPacket> packets;
    int result;
    // Packets of earlier batches, handed back to be reused or freed on the
    // blocking thread, whose heap they came from.
    std::vector<ScopedAVPacket> spent;
  };

 private:
  friend class FFmpegDemuxerTest;

  void OnOpenContextDone(const PipelineStatusCB& status_cb, bool result);
  void OnFindStreamInfoDone(const PipelineStatusCB& status_cb, int result);
  void OnFirstPacketsRead(const PipelineStatusCB& status_cb,
                          std::deque<ScopedAVPacket>* first_packets);
  void OnPrereadPackets();
  void OnSeekFrameDone(int result);
  void ReadFrameIfNeeded();
  void OnReadFramesDone(PacketBatch* batch);
  // False once the streams have ended.
  bool HandOutPacket(AVPacket* packet);
  void EndStreams(bool memory_limit_reached);
  bool StreamsHaveAvailableCapacity();
  bool IsMaxMemoryUsageReached() const;
  void StreamHasEnded();
  void OnDataSourceError();
  void SetDuration(base::TimeDelta duration);
  FFmpegDemuxerStream* FindPreferredStreamForSeeking(base::TimeDelta seek_time);
  void LogMetadata(AVFormatContext* avctx, base::TimeDelta max_duration);
  void AddTextStreams();

  DemuxerHost* host_;
  scoped_refptr<base::SingleThreadTaskRunner> task_runner_;
  base::Thread blocking_thread_;
  // Batches asked of the blocking thread whose replies have not run: up to
  // kMaxBatchesInFlight, so FFmpeg reads the next while one is handed out.
  size_t batches_in_flight_;
  // Stop() has run: checked for each packet handed out, where asking the
  // thread would take its lock.
  bool stopped_;
  // A batch is being handed out to the streams: no read starts meanwhile,
  // and buffered ranges go to the host once, after it.
  bool handing_out_;
  bool buffering_changed_;
  // Every stream has ended (end of file, error or the memory limit) until
  // the next seek.
  bool streams_ended_;
  // Packets of the next batch: doubling with each batch, and small again
  // after a seek, so a read right after a seek waits for few packets.
  size_t batch_packets_;
  PipelineStatusCB pending_seek_cb_;

  // One slot per FFmpeg stream; null for a stream not exposed.
  std::vector<std::unique_ptr<FFmpegDemuxerStream>> streams_;

  DataSource* data_source_;
  scoped_refptr<MediaLog> media_log_;
  int bitrate_;
  int64_t max_memory_usage_;
  base::TimeDelta start_time_;
  base::Time timeline_offset_;
  bool text_enabled_;
  bool duration_known_;
  base::TimeDelta duration_;

  // The packets read at initialisation to find the start times, handed
  // out before FFmpeg is asked for more.
  std::deque<ScopedAVPacket> preread_packets_;

  // Packets already handed out, going back with the next batch: freeing
  // them here would take the blocking thread's heap from under it.
  std::vector<ScopedAVPacket> spent_packets_;

  std::unique_ptr<BlockingUrlProtocol> url_protocol_;
  std::unique_ptr<FFmpegGlue> glue_;

  EncryptedMediaInitDataCB encrypted_media_init_data_cb_;
  MediaTracksUpdatedCB media_tracks_updated_cb_;

  // Audio and video tracks by MediaTrack id, one map per type: formats
  // without stream ids give an audio and a video track the same id.
  std::map<MediaTrack::Id, FFmpegDemuxerStream*> audio_track_map_;
  std::map<MediaTrack::Id, FFmpegDemuxerStream*> video_track_map_;

  base::WeakPtr<FFmpegDemuxer> cancel_pending_seek_weak_ptr_;
  base::WeakPtrFactory<FFmpegDemuxer> cancel_pending_seek_factory_;
  base::WeakPtrFactory<FFmpegDemuxer> weak_factory_;

  DISALLOW_COPY_AND_ASSIGN(FFmpegDemuxer);
};

}  // namespace media

#endif  // MEDIA_FILTERS_FFMPEG_DEMUXER_H_
