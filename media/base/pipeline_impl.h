#ifndef MEDIA_BASE_PIPELINE_IMPL_H_
#define MEDIA_BASE_PIPELINE_IMPL_H_

#include <memory>
#include <vector>

#include "base/macros.h"
#include "base/memory/ref_counted.h"
#include "base/memory/weak_ptr.h"
#include "base/threading/thread_checker.h"
#include "base/time/time.h"
#include "media/base/pipeline.h"

namespace base {
class SingleThreadTaskRunner;
}

namespace media {

class MediaLog;
class TextRenderer;

// The pipeline that drives a demuxer and a renderer. It lives on its
// owner's thread and runs the demuxer, the renderer and its own state
// machine (the RendererWrapper) on the media task runner; reports come back
// as tasks on the owner's thread, never after Stop().
//
// Any error stops the pipeline. When the owner's thread is the media
// thread, Stop() does not wait for the media side; otherwise it blocks
// until the demuxer and the renderer have stopped.
class PipelineImpl : public Pipeline {
 public:
  enum State {
    kCreated,
    kStarting,
    kSeeking,
    kPlaying,
    kStopping,
    kStopped,
    kSuspending,
    kSuspended,
    kResuming,
  };

  // "kCreated" and so on; any other value is a programming error.
  static const char* GetStateString(State state);

  PipelineImpl(const scoped_refptr<base::SingleThreadTaskRunner>& media_task_runner,
               MediaLog* media_log);
  ~PipelineImpl() override;

  // Pipeline implementation.
  void Start(Demuxer* demuxer,
             std::unique_ptr<Renderer> renderer,
             Client* client,
             const PipelineStatusCB& seek_cb) override;
  void OnEnabledAudioTracksChanged(const std::vector<MediaTrack::Id>& enabled_track_ids) override;
  void OnSelectedVideoTrackChanged(base::Optional<MediaTrack::Id> selected_track_id) override;
  void Stop() override;
  void Seek(base::TimeDelta time, const PipelineStatusCB& seek_cb) override;
  void Suspend(const PipelineStatusCB& suspend_cb) override;
  void Resume(std::unique_ptr<Renderer> renderer,
              base::TimeDelta timestamp,
              const PipelineStatusCB& seek_cb) override;
  bool IsRunning() const override;
  double GetPlaybackRate() const override;
  void SetPlaybackRate(double playback_rate) override;
  float GetVolume() const override;
  void SetVolume(float volume) override;
  base::TimeDelta GetMediaTime() const override;
  Ranges<base::TimeDelta> GetBufferedTimeRanges() const override;
  base::TimeDelta GetMediaDuration() const override;
  bool DidLoadingProgress() override;
  PipelineStatistics GetStatistics() const override;
  void SetCdm(CdmContext* cdm_context, const CdmAttachedCB& cdm_attached_cb) override;

 private:
  class RendererWrapper;

  // Reports from the wrapper, on the owner's thread.
  void OnError(PipelineStatus error);
  void OnEnded();
  void OnMetadata(PipelineMetadata metadata);
  void OnBufferingStateChange(BufferingState state);
  void OnDurationChange(base::TimeDelta duration);
  void OnAddTextTrack(const TextTrackConfig& config, const AddTextTrackDoneCB& done_cb);
  void OnWaitingForDecryptionKey();
  void OnVideoNaturalSizeChange(const gfx::Size& size);
  void OnVideoOpacityChange(bool opaque);
  void OnVideoAverageKeyframeDistanceUpdate();
  void OnSeekDone();
  void OnSuspendDone(PipelineStatus status);

  // Answers a call its state does not allow: |cb| hears
  // PIPELINE_ERROR_INVALID_STATE and the media log says why; nothing
  // changes.
  void RefuseCall(const char* call, const char* reason, const PipelineStatusCB& cb);
  // The pending start, seek, resume or suspend that keeps another from
  // running now, or null.
  const char* WhyBusy() const;

  const scoped_refptr<base::SingleThreadTaskRunner> media_task_runner_;
  const scoped_refptr<MediaLog> media_log_;

  // Set while running.
  Client* client_;

  // Deleted on the media task runner, after every task posted to it.
  std::unique_ptr<RendererWrapper> renderer_wrapper_;

  // Pending start, seek or resume, and pending suspend.
  PipelineStatusCB seek_cb_;
  PipelineStatusCB suspend_cb_;

  // A pipeline starts once; a stopped one is not started again.
  bool started_ = false;
  // Between a completed suspend and the next resume.
  bool suspended_ = false;

  double playback_rate_;
  float volume_;
  base::TimeDelta duration_;

  // Media time never runs backwards between seeks.
  mutable base::TimeDelta last_media_time_;

  // Target of the pending start, seek or resume; kNoTimestamp when none.
  base::TimeDelta seek_time_;

  base::ThreadChecker thread_checker_;
  base::WeakPtrFactory<PipelineImpl> weak_factory_;

  DISALLOW_COPY_AND_ASSIGN(PipelineImpl);
};

}  // namespace media

#endif  // MEDIA_BASE_PIPELINE_IMPL_H_
