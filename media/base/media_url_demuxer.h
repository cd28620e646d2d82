#ifndef MEDIA_BASE_MEDIA_URL_DEMUXER_H_
#define MEDIA_BASE_MEDIA_URL_DEMUXER_H_

#include <stdint.h>

#include <string>
#include <vector>

#include "base/macros.h"
#include "base/memory/ref_counted.h"
#include "media/base/demuxer.h"
#include "url/vurl.h"

namespace base {
class SingleThreadTaskRunner;
}

namespace media {

// A demuxer without streams, for a renderer that fetches and plays the
// media itself: it carries the media URL and the first-party URL. Every
// demuxer operation succeeds, answers a fixed value or does nothing.
class MediaUrlDemuxer : public Demuxer {
 public:
  // Status callbacks are posted to |task_runner|.
  MediaUrlDemuxer(const scoped_refptr<base::SingleThreadTaskRunner>& task_runner,
                  const VURL& media_url,
                  const VURL& first_party_for_cookies);
  ~MediaUrlDemuxer() override;

  // MediaResource implementation.
  MediaResource::Type GetType() const override;
  // A URL resource has no streams: neither of these may be called.
  std::vector<DemuxerStream*> GetAllStreams() override;
  void SetStreamStatusChangeCB(const StreamStatusChangeCB& cb) override;
  MediaUrlParams GetMediaUrlParams() const override;

  // Demuxer implementation.
  std::string GetDisplayName() const override;
  void Initialize(DemuxerHost* host,
                  const PipelineStatusCB& status_cb,
                  bool enable_text_tracks) override;
  void AbortPendingReads() override;
  void StartWaitingForSeek(base::TimeDelta seek_time) override;
  void CancelPendingSeek(base::TimeDelta seek_time) override;
  void Seek(base::TimeDelta time, const PipelineStatusCB& status_cb) override;
  void Stop() override;
  base::TimeDelta GetStartTime() const override;
  base::Time GetTimelineOffset() const override;
  int64_t GetMemoryUsage() const override;
  void OnEnabledAudioTracksChanged(const std::vector<MediaTrack::Id>& track_ids,
                                   base::TimeDelta curr_time) override;
  void OnSelectedVideoTrackChanged(base::Optional<MediaTrack::Id> selected_track_id,
                                   base::TimeDelta curr_time) override;

 private:
  MediaUrlParams params_;
  scoped_refptr<base::SingleThreadTaskRunner> task_runner_;

  DISALLOW_COPY_AND_ASSIGN(MediaUrlDemuxer);
};

}  // namespace media

#endif  // MEDIA_BASE_MEDIA_URL_DEMUXER_H_
