#ifndef MEDIA_TETHER_CLIENTS_TETHER_RENDERER_H_
#define MEDIA_TETHER_CLIENTS_TETHER_RENDERER_H_

#include <memory>
#include <vector>

#include "base/callback.h"
#include "base/memory/ref_counted.h"
#include "base/memory/weak_ptr.h"
#include "base/single_thread_task_runner.h"
#include "base/synchronization/lock.h"
#include "base/time/tick_clock.h"
#include "base/time/time.h"
#include "base/unguessable_token.h"
#include "media/base/pipeline_status.h"
#include "media/base/renderer.h"
#include "media/base/time_delta_interpolator.h"
#include "media/renderers/video_overlay_factory.h"
#include "media/tether/clients/tether_demuxer_stream_impl.h"
#include "media/tether/interfaces/renderer.tetherm.h"
#include "tether/public/cpp/bindings/associated_binding.h"
#include "tether/public/cpp/bindings/interface_ptr.h"

namespace media {

class MediaResource;
class RendererClient;
class VideoRendererSink;

// A Renderer that renders in a remote tetherm::Renderer. The local demuxer
// streams are served to it over pipes of their own; its events come back
// through an associated client on the renderer pipe. The media time is
// interpolated locally between the service's time updates, so reading it
// never crosses the pipe.
//
// May be built on any thread; everything but GetMediaTime() runs on
// |task_runner|'s thread. Once the service is lost or reported an error,
// Initialize, Flush and SetCdm fail through posted tasks.
class TetherRenderer : public Renderer, public tetherm::RendererClient {
 public:
  using SurfaceRequestTokenCB = base::Callback<void(const base::UnguessableToken&)>;

  // |video_overlay_factory| and |video_renderer_sink| may be null; the sink
  // must outlive this.
  TetherRenderer(scoped_refptr<base::SingleThreadTaskRunner> task_runner,
                 std::unique_ptr<VideoOverlayFactory> video_overlay_factory,
                 VideoRendererSink* video_renderer_sink,
                 tetherm::RendererPtr remote_renderer);
  TetherRenderer(const TetherRenderer&) = delete;
  TetherRenderer& operator=(const TetherRenderer&) = delete;
  // Runs the pending callbacks as failed.
  ~TetherRenderer() override;

  // The interpolator reads |clock| instead of the system's from now on;
  // |clock| must outlive this renderer.
  void SetTickClockForTesting(base::TickClock* clock);

  // Renderer:
  void Initialize(MediaResource* media_resource,
                  media::RendererClient* client,
                  const PipelineStatusCB& init_cb) override;
  void SetCdm(CdmContext* cdm_context, const CdmAttachedCB& cdm_attached_cb) override;
  void Flush(const base::Closure& flush_cb) override;
  void StartPlayingFrom(base::TimeDelta time) override;
  void SetPlaybackRate(double playback_rate) override;
  void SetVolume(float volume) override;
  base::TimeDelta GetMediaTime() override;

  // Once Initialize or SetCdm has bound the remote renderer.
  void InitiateScopedSurfaceRequest(const SurfaceRequestTokenCB& callback);

  // tetherm::RendererClient:
  void OnTimeUpdate(base::TimeDelta time,
                    base::TimeDelta max_time,
                    base::TimeTicks capture_time) override;
  void OnBufferingStateChange(BufferingState state) override;
  void OnEnded() override;
  void OnError() override;
  void OnVideoNaturalSizeChange(const gfx::Size& size) override;
  void OnVideoOpacityChange(bool opaque) override;
  void OnStatisticsUpdate(const PipelineStatistics& stats) override;
  void OnWaitingForDecryptionKey() override;
  void OnDurationChange(base::TimeDelta duration) override;

 private:
  // False when there is no pipe to bind.
  bool BindRemoteRendererIfNeeded();
  void InitializeRendererFromStreams(media::RendererClient* client);
  void InitializeRendererFromUrl(media::RendererClient* client);
  void OnInitialized(media::RendererClient* client, bool success);
  void OnFlushed();
  void OnCdmAttached(bool success);

  void OnConnectionError();
  void OnDemuxerStreamConnectionError(TetherDemuxerStreamImpl* stream);
  // A service that broke the protocol is treated as lost: the pipe is
  // closed from this side.
  void FailConnection();
  // Runs init, flush and SetCdm callbacks as failed, in that order.
  void CancelPendingCallbacks();
  void OnSurfaceRequestToken(const SurfaceRequestTokenCB& callback,
                             const base::UnguessableToken& token);

  // Whether events from the service are still taken.
  bool AcceptsEvents() const;

  scoped_refptr<base::SingleThreadTaskRunner> task_runner_;
  std::unique_ptr<VideoOverlayFactory> video_overlay_factory_;
  VideoRendererSink* const video_renderer_sink_;
  tetherm::RendererPtrInfo remote_renderer_info_;
  tetherm::RendererPtr remote_renderer_;
  std::vector<std::unique_ptr<TetherDemuxerStreamImpl>> streams_;
  MediaResource* media_resource_ = nullptr;
  // Recorded by a successful initialisation.
  media::RendererClient* client_ = nullptr;
  tether::AssociatedBinding<tetherm::RendererClient> client_binding_;
  // Set by a remote error or a lost connection; never cleared.
  bool encountered_error_ = false;
  // Set once the connection is gone (lost, closed from here, or never
  // there): no event is taken after it.
  bool connection_lost_ = false;
  // Whether the client has been told of an error.
  bool error_reported_ = false;

  PipelineStatusCB init_cb_;
  base::Closure flush_cb_;
  CdmAttachedCB cdm_attached_cb_;

  // Guards the clock and the interpolator, which GetMediaTime() reads from
  // any thread.
  base::Lock lock_;
  // The system's clock unless a test gives its own.
  class MediaClock : public base::TickClock {
   public:
    base::TimeTicks NowTicks() override {
      return override_ ? override_->NowTicks() : base::TimeTicks::Now();
    }
    base::TickClock* override_ = nullptr;
  };
  MediaClock media_clock_;
  TimeDeltaInterpolator media_time_interpolator_;

  // Binds the replies: once the connection has failed from here, replies
  // already read behind the refused message are dropped unrun.
  base::WeakPtrFactory<TetherRenderer> reply_weak_factory_{this};
};

}  // namespace media

#endif  // MEDIA_TETHER_CLIENTS_TETHER_RENDERER_H_
