#ifndef MEDIA_TETHER_SERVICES_TETHER_RENDERER_SERVICE_H_
#define MEDIA_TETHER_SERVICES_TETHER_RENDERER_SERVICE_H_

#include <stdint.h>

#include <memory>
#include <string>
#include <vector>

#include "base/callback.h"
#include "base/memory/ref_counted.h"
#include "base/memory/weak_ptr.h"
#include "base/optional.h"
#include "base/time/time.h"
#include "base/timer/timer.h"
#include "base/unguessable_token.h"
#include "media/base/audio_renderer_sink.h"
#include "media/base/content_decryption_module.h"
#include "media/base/media_resource.h"
#include "media/base/pipeline_status.h"
#include "media/base/renderer.h"
#include "media/base/renderer_client.h"
#include "media/base/video_renderer_sink.h"
#include "media/tether/interfaces/renderer.tetherm.h"
#include "media/tether/services/tether_cdm_service_context.h"
#include "tether/public/cpp/bindings/associated_interface_ptr.h"
#include "tether/public/cpp/bindings/strong_binding.h"
#include "url/vurl.h"

namespace media {

// Drives a local Renderer for a remote TetherRenderer: builds the media
// resource it reads (the remote demuxer streams, or a URL), forwards the
// renderer calls, relays the renderer's events to the remote client and
// sends it the media time every 50 ms while playing.
//
// Owned by the strong binding of its pipe. A request out of order (see
// State) or with arguments it cannot serve is a bad message: the binding is
// closed, which destroys the service.
class TetherRendererService : public tetherm::Renderer, public media::RendererClient {
 public:
  enum State : int32_t {
    STATE_UNINITIALIZED = 0,
    STATE_INITIALIZING = 1,
    STATE_FLUSHING = 2,
    STATE_PLAYING = 3,
    STATE_ERROR = 4,
  };

  using InitiateSurfaceRequestCB = base::Callback<base::UnguessableToken()>;

  static const base::TimeDelta kTimeUpdateInterval;

  // Binds a new service to |request| on the current thread. The returned
  // pointer lets the caller close the binding, destroying the service.
  static base::WeakPtr<tether::StrongBinding<tetherm::Renderer>> Create(
      base::WeakPtr<TetherCdmServiceContext> tether_cdm_service_context,
      scoped_refptr<AudioRendererSink> audio_sink,
      std::unique_ptr<VideoRendererSink> video_sink,
      std::unique_ptr<media::Renderer> renderer,
      const InitiateSurfaceRequestCB& initiate_surface_request_cb,
      tether::InterfaceRequest<tetherm::Renderer> request);

  // |renderer| is required; the others may be null.
  TetherRendererService(base::WeakPtr<TetherCdmServiceContext> tether_cdm_service_context,
                        scoped_refptr<AudioRendererSink> audio_sink,
                        std::unique_ptr<VideoRendererSink> video_sink,
                        std::unique_ptr<media::Renderer> renderer,
                        const InitiateSurfaceRequestCB& initiate_surface_request_cb);
  TetherRendererService(const TetherRendererService&) = delete;
  TetherRendererService& operator=(const TetherRendererService&) = delete;
  ~TetherRendererService() override;

  // tetherm::Renderer:
  void Initialize(tetherm::RendererClientAssociatedPtrInfo client,
                  base::Optional<std::vector<tetherm::DemuxerStreamPtr>> streams,
                  const base::Optional<VURL>& media_url,
                  const base::Optional<VURL>& first_party_for_cookies,
                  const InitializeCallback& callback) override;
  void Flush(const FlushCallback& callback) override;
  void StartPlayingFrom(base::TimeDelta time) override;
  void SetPlaybackRate(double playback_rate) override;
  void SetVolume(float volume) override;
  void SetCdm(int32_t cdm_id, const SetCdmCallback& callback) override;
  void InitiateScopedSurfaceRequest(const InitiateScopedSurfaceRequestCallback& callback) override;

 private:
  // media::RendererClient:
  void OnError(PipelineStatus status) override;
  void OnEnded() override;
  void OnStatisticsUpdate(const PipelineStatistics& stats) override;
  void OnBufferingStateChange(BufferingState state) override;
  void OnWaitingForDecryptionKey() override;
  void OnVideoNaturalSizeChange(const gfx::Size& size) override;
  void OnVideoOpacityChange(bool opaque) override;
  void OnDurationChange(base::TimeDelta duration) override;

  static void CloseBindingOnBadMessage(
      base::WeakPtr<tether::StrongBinding<tetherm::Renderer>> binding);

  // Reports the request being dispatched as bad and closes the binding:
  // |this| is gone when it returns.
  void OnBadMessage(const std::string& error);

  void OnStreamReady(const InitializeCallback& callback);
  void InitializeRenderer(const InitializeCallback& callback);
  void OnRendererInitializeDone(const InitializeCallback& callback, PipelineStatus status);
  void OnFlushCompleted(const FlushCallback& callback);
  void OnCdmAttached(scoped_refptr<ContentDecryptionModule> cdm,
                     const SetCdmCallback& callback,
                     bool success);

  void UpdateMediaTime(bool force);
  void SchedulePeriodicMediaTimeUpdates();
  void CancelPeriodicMediaTimeUpdates();

  base::WeakPtr<TetherCdmServiceContext> tether_cdm_service_context_;
  State state_ = STATE_UNINITIALIZED;
  // Set by StartPlayingFrom, cleared when a flush completes.
  bool started_ = false;
  double playback_rate_ = 0;
  std::unique_ptr<MediaResource> media_resource_;
  base::RepeatingTimer time_update_timer_;
  base::TimeDelta last_media_time_;
  tetherm::RendererClientAssociatedPtr client_;
  // The CDM last attached; the renderer may use it until it goes.
  scoped_refptr<ContentDecryptionModule> cdm_;
  // Kept only for the renderer's sake.
  scoped_refptr<AudioRendererSink> audio_sink_;
  std::unique_ptr<VideoRendererSink> video_sink_;
  // Declared after what it uses, so it goes first.
  std::unique_ptr<media::Renderer> renderer_;
  InitiateSurfaceRequestCB initiate_surface_request_cb_;
  // Closes the binding; set by Create.
  base::Closure bad_message_cb_;
  base::WeakPtr<TetherRendererService> weak_this_;
  base::WeakPtrFactory<TetherRendererService> weak_factory_;
};

}  // namespace media

#endif  // MEDIA_TETHER_SERVICES_TETHER_RENDERER_SERVICE_H_
