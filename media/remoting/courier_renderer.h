#ifndef MEDIA_REMOTING_COURIER_RENDERER_H_
#define MEDIA_REMOTING_COURIER_RENDERER_H_

#include <stdint.h>

#include <deque>
#include <memory>
#include <utility>

#include "base/callback.h"
#include "base/macros.h"
#include "base/memory/ref_counted.h"
#include "base/memory/weak_ptr.h"
#include "base/single_thread_task_runner.h"
#include "base/synchronization/lock.h"
#include "base/time/tick_clock.h"
#include "base/time/time.h"
#include "base/timer/timer.h"
#include "media/base/pipeline_status.h"
#include "media/base/renderer.h"
#include "media/remoting/courier_renderer_controller.h"
#include "media/remoting/interstitial.h"
#include "media/remoting/metrics.h"
#include "media/remoting/triggers.h"
#include "media/tether/interfaces/remoting.tetherm.h"
#include "tether/public/cpp/system/data_pipe.h"

class SkBitmap;

namespace gfx {
class Size;
}

namespace media {

class MediaResource;
class RendererClient;
class VideoFrame;
class VideoRendererSink;

namespace remoting {

class DemuxerStreamAdapter;
class RpcBroker;

namespace pb {
class RpcMessage;
}

// The renderer of a remoted playback. It renders nothing: each call becomes
// an RPC to the receiver's renderer, the local streams are served to the
// receiver over data pipes, and the receiver's reports come back as client
// calls. It checks that the receiver keeps pace and does not drop too many
// frames; any failure ends remoting through the controller, never as a
// pipeline error. Constructed on the main thread, where the controller and
// the broker live; everything else runs on the media thread.
class CourierRenderer : public Renderer {
 public:
  CourierRenderer(scoped_refptr<base::SingleThreadTaskRunner> media_task_runner,
                  const base::WeakPtr<CourierRendererController>& controller,
                  VideoRendererSink* video_renderer_sink);
  ~CourierRenderer() override;

  // Renderer implementation.
  void Initialize(MediaResource* media_resource,
                  RendererClient* client,
                  const PipelineStatusCB& init_cb) override;
  void SetCdm(CdmContext* cdm_context, const CdmAttachedCB& cdm_attached_cb) override;
  void Flush(const base::Closure& flush_cb) override;
  void StartPlayingFrom(base::TimeDelta time) override;
  void SetPlaybackRate(double playback_rate) override;
  void SetVolume(float volume) override;
  // Any thread.
  base::TimeDelta GetMediaTime() override;

 private:
  friend class CourierRendererTest;
  friend class CourierRendererFuzzPeer;

  enum State {
    STATE_UNINITIALIZED,
    STATE_CREATE_PIPE,
    STATE_ACQUIRING,
    STATE_INITIALIZING,
    STATE_FLUSHING,
    STATE_PLAYING,
    STATE_ERROR,
  };

  // Main thread.
  static void OnMessageReceivedOnMainThread(
      scoped_refptr<base::SingleThreadTaskRunner> media_task_runner,
      base::WeakPtr<CourierRenderer> self,
      std::unique_ptr<pb::RpcMessage> message);
  static void OnDataPipeCreatedOnMainThread(
      scoped_refptr<base::SingleThreadTaskRunner> media_task_runner,
      base::WeakPtr<CourierRenderer> self,
      base::WeakPtr<RpcBroker> rpc_broker,
      tetherm::RemotingDataStreamSenderPtrInfo audio,
      tetherm::RemotingDataStreamSenderPtrInfo video,
      tether::ScopedDataPipeProducerHandle audio_handle,
      tether::ScopedDataPipeProducerHandle video_handle);
  static void RenderInterstitialAndShow(
      scoped_refptr<base::SingleThreadTaskRunner> media_task_runner,
      base::WeakPtr<CourierRenderer> self,
      const SkBitmap& background,
      const gfx::Size& natural_size,
      InterstitialType type);

  // Media thread.
  void OnReceivedRpc(std::unique_ptr<pb::RpcMessage> message);
  void SendRpcToRemote(std::unique_ptr<pb::RpcMessage> message);
  void OnDataPipeCreated(tetherm::RemotingDataStreamSenderPtrInfo audio,
                         tetherm::RemotingDataStreamSenderPtrInfo video,
                         tether::ScopedDataPipeProducerHandle audio_handle,
                         tether::ScopedDataPipeProducerHandle video_handle,
                         int audio_rpc_handle,
                         int video_rpc_handle);
  void AcquireRendererDone(std::unique_ptr<pb::RpcMessage> message);
  void InitializeCallback(std::unique_ptr<pb::RpcMessage> message);
  void FlushUntilCallback();
  void SetCdmCallback(std::unique_ptr<pb::RpcMessage> message);
  void OnTimeUpdate(std::unique_ptr<pb::RpcMessage> message);
  void OnBufferingStateChange(std::unique_ptr<pb::RpcMessage> message);
  void OnVideoNaturalSizeChange(std::unique_ptr<pb::RpcMessage> message);
  void OnVideoOpacityChange(std::unique_ptr<pb::RpcMessage> message);
  void OnStatisticsUpdate(std::unique_ptr<pb::RpcMessage> message);
  void OnDurationChange(std::unique_ptr<pb::RpcMessage> message);
  void OnFatalError(StopTrigger stop_trigger);
  void PaintInterstitial(scoped_refptr<VideoFrame> frame, InterstitialType type);

  // The playback-quality checks and the data-rate measurement.
  void ResetMeasurements();
  void OnMediaTimeUpdated();
  void UpdateVideoStatsQueue(uint32_t video_frames_decoded, uint32_t video_frames_dropped);
  void MeasureAndRecordDataRates();

  State state_;
  const scoped_refptr<base::SingleThreadTaskRunner> main_task_runner_;
  const scoped_refptr<base::SingleThreadTaskRunner> media_task_runner_;

  // Written on the media thread, read by GetMediaTime on any.
  base::TimeDelta current_media_time_;
  // The receiver's last maximum time; kept for inspection only.
  base::TimeDelta current_max_time_;
  base::Lock time_lock_;

  MediaResource* media_resource_;
  RendererClient* client_;
  std::unique_ptr<DemuxerStreamAdapter> audio_demuxer_stream_adapter_;
  std::unique_ptr<DemuxerStreamAdapter> video_demuxer_stream_adapter_;

  // Both used on the main thread only.
  const base::WeakPtr<CourierRendererController> controller_;
  const base::WeakPtr<RpcBroker> rpc_broker_;

  const int rpc_handle_;
  // The receiver's renderer; -1 until acquired.
  int remote_renderer_handle_;

  PipelineStatusCB init_workflow_done_callback_;
  base::Closure flush_cb_;

  VideoRendererSink* const video_renderer_sink_;

  double playback_rate_;
  // Both checks ignore updates until then, while playback settles.
  base::TimeTicks ignore_updates_until_time_;
  // The first statistics with decoded frames after a reset only arm the
  // frame-drop check.
  bool stats_updated_;
  std::deque<std::pair<base::TimeTicks, base::TimeDelta>> media_time_queue_;
  struct VideoStats {
    base::TimeTicks time;
    uint32_t decoded;
    uint32_t dropped;
  };
  std::deque<VideoStats> video_stats_queue_;
  // 64 bits: the receiver's counts are 32 bits each and add up.
  uint64_t sum_video_frames_decoded_;
  uint64_t sum_video_frames_dropped_;
  int times_playback_delayed_;

  RendererMetricsRecorder metrics_recorder_;
  std::unique_ptr<base::TickClock> clock_;
  base::RepeatingTimer data_flow_poll_timer_;
  InterstitialType interstitial_type_;

  base::WeakPtrFactory<CourierRenderer> weak_factory_;

  DISALLOW_COPY_AND_ASSIGN(CourierRenderer);
};

}  // namespace remoting
}  // namespace media

#endif  // MEDIA_REMOTING_COURIER_RENDERER_H_
