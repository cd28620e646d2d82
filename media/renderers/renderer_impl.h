#ifndef MEDIA_RENDERERS_RENDERER_IMPL_H_
#define MEDIA_RENDERERS_RENDERER_IMPL_H_

#include <list>
#include <memory>
#include <vector>

#include "base/callback.h"
#include "base/cancelable_callback.h"
#include "base/macros.h"
#include "base/memory/ref_counted.h"
#include "base/memory/weak_ptr.h"
#include "base/optional.h"
#include "base/time/time.h"
#include "media/base/buffering_state.h"
#include "media/base/demuxer_stream.h"
#include "media/base/pipeline_status.h"
#include "media/base/renderer.h"
#include "media/base/renderer_client.h"

namespace base {
class SingleThreadTaskRunner;
}

namespace media {

class AudioRenderer;
class MediaResource;
class TimeSource;
class VideoRenderer;
class WallClockTimeSource;

// Joins an audio and a video renderer under one clock: the audio renderer's
// own, or a wall clock when there is no audio. Lives on the media task
// runner; only GetMediaTime() may be called from elsewhere.
class RendererImpl final : public Renderer {
 public:
  // Both renderers are required; the one whose stream is missing is
  // dropped during initialisation.
  RendererImpl(const scoped_refptr<base::SingleThreadTaskRunner>& task_runner,
               std::unique_ptr<AudioRenderer> audio_renderer,
               std::unique_ptr<VideoRenderer> video_renderer);
  ~RendererImpl() override;

  // Renderer implementation.
  void Initialize(MediaResource* media_resource,
                  RendererClient* client,
                  const PipelineStatusCB& init_cb) override;
  void SetCdm(CdmContext* cdm_context, const CdmAttachedCB& cdm_attached_cb) override;
  void Flush(const base::Closure& flush_cb) override;
  void StartPlayingFrom(base::TimeDelta time) override;
  void SetPlaybackRate(double playback_rate) override;
  void SetVolume(float volume) override;
  base::TimeDelta GetMediaTime() override;

  // Once the clock ticks, buffering reports no longer pause playback.
  void DisableUnderflowForTesting();
  // Video frames are due at their own timestamps; needs underflow disabled.
  void EnableClocklessVideoPlaybackForTesting();

  void set_time_source_for_testing(TimeSource* time_source) { time_source_ = time_source; }
  void set_video_underflow_threshold_for_testing(base::TimeDelta threshold) {
    video_underflow_threshold_ = threshold;
  }

 private:
  class RendererClientInternal;

  enum State {
    STATE_UNINITIALIZED,
    STATE_INIT_PENDING_CDM,
    STATE_INITIALIZING,
    STATE_FLUSHING,
    STATE_PLAYING,
    STATE_ERROR,
  };

  bool GetWallClockTimes(const std::vector<base::TimeDelta>& media_timestamps,
                         std::vector<base::TimeTicks>* wall_clock_times);

  bool HasEncryptedStream();
  void FinishInitialization(PipelineStatus status);

  void InitializeAudioRenderer();
  void OnAudioRendererInitializeDone(PipelineStatus status);
  void InitializeVideoRenderer();
  void OnVideoRendererInitializeDone(PipelineStatus status);

  void FlushAudioRenderer();
  void OnAudioRendererFlushDone();
  void FlushVideoRenderer();
  void OnVideoRendererFlushDone();

  // Enters STATE_PLAYING, applying a rate that arrived while not playing.
  void EnterPlaying();
  void ApplyPlaybackRate(double playback_rate);

  void OnStreamStatusChanged(DemuxerStream* stream, bool enabled, base::TimeDelta time);
  // Runs the flush asked for while the restarted renderer was flushing.
  void FlushIfAskedDuringRestart();
  void RestartVideoRenderer(base::TimeDelta time);
  void RestartAudioRenderer(base::TimeDelta time);
  bool HandleRestartedStreamBufferingChanges(DemuxerStream::Type type,
                                             BufferingState new_buffering_state);
  void OnStreamRestartCompleted();

  void OnBufferingStateChange(DemuxerStream::Type type, BufferingState new_buffering_state);
  bool WaitingForEnoughData() const;

  void StartPlayback();
  void PausePlayback();

  void OnRendererEnded(DemuxerStream::Type type);
  bool PlaybackHasEnded() const;
  void RunEndedCallbackIfNeeded();

  void OnError(PipelineStatus error);
  void OnStatisticsUpdate(const PipelineStatistics& stats);
  void OnWaitingForDecryptionKey();
  void OnVideoNaturalSizeChange(const gfx::Size& size);
  void OnVideoOpacityChange(bool opaque);

  State state_;

  scoped_refptr<base::SingleThreadTaskRunner> task_runner_;

  MediaResource* media_resource_;
  RendererClient* client_;

  PipelineStatusCB init_cb_;
  base::Closure flush_cb_;

  std::unique_ptr<RendererClientInternal> audio_renderer_client_;
  std::unique_ptr<RendererClientInternal> video_renderer_client_;

  std::unique_ptr<AudioRenderer> audio_renderer_;
  std::unique_ptr<VideoRenderer> video_renderer_;

  // The clock: the audio renderer's, |wall_clock_time_source_|, or a test's.
  TimeSource* time_source_;
  std::unique_ptr<WallClockTimeSource> wall_clock_time_source_;
  bool time_ticking_;
  double playback_rate_;
  // A rate set while not playing, applied once playing.
  base::Optional<double> pending_playback_rate_;

  BufferingState audio_buffering_state_;
  BufferingState video_buffering_state_;

  bool audio_ended_;
  bool video_ended_;

  CdmContext* cdm_context_;
  CdmAttachedCB pending_cdm_attached_cb_;

  bool underflow_disabled_for_testing_;
  bool clockless_video_playback_enabled_for_testing_;

  // A video underflow waits this long while audio still has data.
  base::CancelableClosure deferred_video_underflow_cb_;
  // An audio underflow of a restarted audio stream waits as well.
  base::CancelableClosure deferred_audio_restart_underflow_cb_;
  base::TimeDelta video_underflow_threshold_;

  bool restarting_audio_;
  bool restarting_video_;
  // Stream status changes that arrived during a restart, oldest first.
  std::list<base::Closure> pending_actions_;
  // The restarted renderer's flush has not answered yet: it cannot be
  // flushed again until it plays.
  bool restart_flush_pending_ = false;
  // A flush asked for meanwhile; |flush_cb_| holds its callback.
  bool flush_after_restart_ = false;

  base::WeakPtr<RendererImpl> weak_this_;
  base::WeakPtrFactory<RendererImpl> weak_factory_;

  DISALLOW_COPY_AND_ASSIGN(RendererImpl);
};

}  // namespace media

#endif  // MEDIA_RENDERERS_RENDERER_IMPL_H_
