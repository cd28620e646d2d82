#ifndef MEDIA_RENDERERS_VIDEO_RENDERER_IMPL_H_
#define MEDIA_RENDERERS_VIDEO_RENDERER_IMPL_H_

#include <stddef.h>
#include <stdint.h>

#include <memory>

#include "base/macros.h"
#include "base/memory/ref_counted.h"
#include "base/memory/scoped_vector.h"
#include "base/memory/weak_ptr.h"
#include "base/synchronization/lock.h"
#include "base/time/tick_clock.h"
#include "media/base/buffering_state.h"
#include "media/base/decoder_buffer.h"
#include "media/base/demuxer_stream.h"
#include "media/base/media_log.h"
#include "media/base/pipeline_status.h"
#include "media/base/video_decoder.h"
#include "media/base/video_frame.h"
#include "media/base/video_renderer.h"
#include "media/base/video_renderer_sink.h"
#include "media/filters/decoder_stream.h"
#include "media/filters/video_renderer_algorithm.h"
#include "media/video/gpu_memory_buffer_video_frame_pool.h"
#include "ui/gfx/geometry/size.h"

namespace base {
class SingleThreadTaskRunner;
class TaskRunner;
}

namespace media {

class GpuVideoAcceleratorFactories;

// Reads decoded frames from a VideoFrameStream, queues them in a
// VideoRendererAlgorithm and serves them to a VideoRendererSink, one per
// render interval. Render() and OnFrameDropped() come on the sink's thread;
// everything else runs on the media task runner.
class VideoRendererImpl : public VideoRenderer, public VideoRendererSink::RenderCallback {
 public:
  // |decoders| are tried in order. With |drop_frames| false every frame is
  // shown, however late. |gpu_factories| may be null.
  VideoRendererImpl(const scoped_refptr<base::SingleThreadTaskRunner>& media_task_runner,
                    const scoped_refptr<base::TaskRunner>& worker_task_runner,
                    VideoRendererSink* sink,
                    ScopedVector<VideoDecoder> decoders,
                    bool drop_frames,
                    GpuVideoAcceleratorFactories* gpu_factories,
                    const scoped_refptr<MediaLog>& media_log);
  ~VideoRendererImpl() override;

  // VideoRenderer implementation.
  void Initialize(DemuxerStream* stream,
                  CdmContext* cdm_context,
                  RendererClient* client,
                  const WallClockTimeCB& wall_clock_time_cb,
                  const PipelineStatusCB& init_cb) override;
  void Flush(const base::Closure& callback) override;
  void StartPlayingFrom(base::TimeDelta timestamp) override;
  void OnTimeProgressing() override;
  void OnTimeStopped() override;

  // The renderer keeps |tick_clock|; the argument gets the old one back.
  void SetTickClockForTesting(std::unique_ptr<base::TickClock>&& tick_clock);
  void SetGpuMemoryBufferVideoForTesting(
      std::unique_ptr<GpuMemoryBufferVideoFramePool>&& gpu_memory_buffer_pool);
  size_t frames_queued_for_testing() const { return algorithm_->frames_queued(); }
  size_t effective_frames_queued_for_testing() const {
    return algorithm_->effective_frames_queued();
  }

  // VideoRendererSink::RenderCallback implementation.
  scoped_refptr<VideoFrame> Render(base::TimeTicks deadline_min,
                                   base::TimeTicks deadline_max,
                                   bool background_rendering) override;
  void OnFrameDropped() override;

 private:
  enum State { kUninitialized, kInitializing, kFlushing, kFlushed, kPlaying };

  void OnVideoFrameStreamInitialized(bool success);

  // Client relays, on the media task runner without the lock.
  void OnPlaybackError(PipelineStatus error);
  void OnPlaybackEnded();
  void OnStatisticsUpdate(const PipelineStatistics& stats);
  void OnBufferingStateChange(BufferingState state);
  void OnWaitingForDecryptionKey();

  void FrameReadyForCopyingToGpuMemoryBuffers(VideoFrameStream::Status status,
                                              const scoped_refptr<VideoFrame>& frame);
  void FrameReady(VideoFrameStream::Status status, const scoped_refptr<VideoFrame>& frame);
  void AddReadyFrame_Locked(const scoped_refptr<VideoFrame>& frame);

  void AttemptRead_Locked();
  void OnVideoFrameStreamResetDone();

  bool HaveEnoughData_Locked();
  bool HaveReachedBufferingCap();
  void TransitionToHaveEnough_Locked();
  void TransitionToHaveNothing();
  void TransitionToHaveNothing_Locked();

  void UpdateStats_Locked();

  void StartSink();
  void StopSink();

  void MaybeFireEndedCallback_Locked(bool time_progressing);
  void RemoveFramesForUnderflowOrBackgroundRendering();

  base::TimeTicks GetCurrentMediaTimeAsWallClockTime();

  void CheckForMetadataChanges(VideoPixelFormat pixel_format, const gfx::Size& natural_size);
  void AttemptReadAndCheckForMetadataChanges(VideoPixelFormat pixel_format,
                                             const gfx::Size& natural_size);

  scoped_refptr<base::SingleThreadTaskRunner> task_runner_;

  VideoRendererSink* const sink_;
  bool sink_started_;

  // Guards what the sink's thread shares with the media thread.
  base::Lock lock_;

  RendererClient* client_;

  std::unique_ptr<VideoFrameStream> video_frame_stream_;
  std::unique_ptr<GpuMemoryBufferVideoFramePool> gpu_memory_buffer_pool_;

  scoped_refptr<MediaLog> media_log_;

  // A live stream: a single frame is enough to start.
  bool low_delay_;

  bool received_end_of_stream_;
  bool rendered_end_of_stream_;

  State state_;
  bool pending_read_;
  const bool drop_frames_;
  BufferingState buffering_state_;

  PipelineStatusCB init_cb_;
  base::Closure flush_cb_;
  WallClockTimeCB wall_clock_time_cb_;

  base::TimeDelta start_timestamp_;

  // Since the last statistics report.
  int frames_decoded_;
  int frames_dropped_;

  std::unique_ptr<base::TickClock> tick_clock_;

  std::unique_ptr<VideoRendererAlgorithm> algorithm_;

  bool was_background_rendering_;
  bool time_progressing_;

  size_t last_video_memory_usage_;

  // Natural size and opacity were reported at least once.
  bool have_renderered_frames_;
  gfx::Size last_frame_natural_size_;
  bool last_frame_opaque_;

  bool painted_first_frame_;

  // Grows after each underflow, so the next start buffers more.
  size_t min_buffered_frames_;

  base::WeakPtrFactory<VideoRendererImpl> weak_factory_;
  // Only read callbacks; Flush() invalidates them.
  base::WeakPtrFactory<VideoRendererImpl> frame_callback_weak_factory_;

  DISALLOW_COPY_AND_ASSIGN(VideoRendererImpl);
};

}  // namespace media

#endif  // MEDIA_RENDERERS_VIDEO_RENDERER_IMPL_H_
