/*
 * Stands where a pipeline expects a demuxer while handing out only a pair of URLs. GetType() tells
 * a caller to read GetMediaUrlParams() instead of asking for streams. Initialize() and Seek()
 * answer through the task runner, and nothing stored here changes after construction.
 */
#include "media/base/media_url_demuxer.h"

#include "base/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/single_thread_task_runner.h"

namespace media {

// The braces fill |params_| by position, so the order must follow the fields of MediaUrlParams.
// Both are VURL, so a swap would still compile.
MediaUrlDemuxer::MediaUrlDemuxer(const scoped_refptr<base::SingleThreadTaskRunner>& task_runner,
                                 const VURL& media_url,
                                 const VURL& first_party_for_cookies)
    : params_{media_url, first_party_for_cookies}, task_runner_(task_runner) {}

MediaUrlDemuxer::~MediaUrlDemuxer() {}

MediaResource::Type MediaUrlDemuxer::GetType() const {
  return MediaResource::Type::URL;
}

std::vector<DemuxerStream*> MediaUrlDemuxer::GetAllStreams() {
  NOTREACHED();
  return std::vector<DemuxerStream*>();
}

void MediaUrlDemuxer::SetStreamStatusChangeCB(const StreamStatusChangeCB& /* cb */) {
  NOTREACHED();
}

MediaUrlParams MediaUrlDemuxer::GetMediaUrlParams() const {
  return params_;
}

std::string MediaUrlDemuxer::GetDisplayName() const {
  return "MediaUrlDemuxer";
}

void MediaUrlDemuxer::Initialize(DemuxerHost* /* host */,
                                 const PipelineStatusCB& status_cb,
                                 bool /* enable_text_tracks */) {
  DVLOG(1) << __func__;
  // Posted, so the callback never runs inside this call. The task holds its own copy of
  // |status_cb| and no pointer to the demuxer, so it can still run after the demuxer is gone.
  task_runner_->PostTask(FROM_HERE, base::Bind(status_cb, PIPELINE_OK));
}

void MediaUrlDemuxer::AbortPendingReads() {}

void MediaUrlDemuxer::StartWaitingForSeek(base::TimeDelta /* seek_time */) {}

void MediaUrlDemuxer::CancelPendingSeek(base::TimeDelta /* seek_time */) {}

void MediaUrlDemuxer::Seek(base::TimeDelta /* time */, const PipelineStatusCB& status_cb) {
  // The time is ignored, since there is no stream position to move.
  task_runner_->PostTask(FROM_HERE, base::Bind(status_cb, PIPELINE_OK));
}

void MediaUrlDemuxer::Stop() {}

base::TimeDelta MediaUrlDemuxer::GetStartTime() const {
  return base::TimeDelta();
}

base::Time MediaUrlDemuxer::GetTimelineOffset() const {
  // A null time, meaning that there is no timeline offset.
  return base::Time();
}

int64_t MediaUrlDemuxer::GetMemoryUsage() const {
  return 0;
}

void MediaUrlDemuxer::OnEnabledAudioTracksChanged(
    const std::vector<MediaTrack::Id>& /* track_ids */,
    base::TimeDelta /* curr_time */) {
  NOTIMPLEMENTED();
}

void MediaUrlDemuxer::OnSelectedVideoTrackChanged(
    base::Optional<MediaTrack::Id> /* selected_track_id */,
    base::TimeDelta /* curr_time */) {
  NOTIMPLEMENTED();
}

}  // namespace media
