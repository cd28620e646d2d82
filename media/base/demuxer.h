#ifndef MEDIA_BASE_DEMUXER_H_
#define MEDIA_BASE_DEMUXER_H_

#include <stdint.h>

#include <string>
#include <vector>

#include "base/optional.h"
#include "base/time/time.h"
#include "media/base/demuxer_stream.h"
#include "media/base/media_resource.h"
#include "media/base/media_track.h"
#include "media/base/pipeline_status.h"
#include "media/base/ranges.h"

namespace media {

class TextTrackConfig;

// What a demuxer reports to its owner. May be called from any thread.
class DemuxerHost {
 public:
  // The buffered time ranges changed.
  virtual void OnBufferedTimeRangesChanged(const Ranges<base::TimeDelta>& ranges) = 0;

  virtual void SetDuration(base::TimeDelta duration) = 0;

  // Stops the pipeline with |error|.
  virtual void OnDemuxerError(PipelineStatus error) = 0;

  virtual void AddTextStream(DemuxerStream* text_stream, const TextTrackConfig& config) = 0;
  virtual void RemoveTextStream(DemuxerStream* text_stream) = 0;

  virtual ~DemuxerHost();
};

// Turns a container into elementary streams.
class Demuxer : public MediaResource {
 public:
  Demuxer();
  ~Demuxer() override;

  // For logs.
  virtual std::string GetDisplayName() const = 0;

  // Reports to |host| from now on; |status_cb| answers PIPELINE_OK or an
  // error.
  virtual void Initialize(DemuxerHost* host,
                          const PipelineStatusCB& status_cb,
                          bool enable_text_tracks) = 0;

  // Ends the pending reads of every stream; they answer kAborted.
  virtual void AbortPendingReads() = 0;

  // A seek to |seek_time| is coming, or no longer is.
  virtual void StartWaitingForSeek(base::TimeDelta seek_time) = 0;
  virtual void CancelPendingSeek(base::TimeDelta seek_time) = 0;

  virtual void Seek(base::TimeDelta time, const PipelineStatusCB& status_cb) = 0;

  virtual void Stop() = 0;

  virtual base::TimeDelta GetStartTime() const = 0;

  // The wall-clock time of media time 0, or the null time.
  virtual base::Time GetTimelineOffset() const = 0;

  // Bytes of media held.
  virtual int64_t GetMemoryUsage() const = 0;

  virtual void OnEnabledAudioTracksChanged(const std::vector<MediaTrack::Id>& track_ids,
                                           base::TimeDelta curr_time) = 0;

  // An empty |selected_track_id| deselects every video track.
  virtual void OnSelectedVideoTrackChanged(base::Optional<MediaTrack::Id> selected_track_id,
                                           base::TimeDelta curr_time) = 0;

 private:
  DISALLOW_COPY_AND_ASSIGN(Demuxer);
};

}  // namespace media

#endif  // MEDIA_BASE_DEMUXER_H_
