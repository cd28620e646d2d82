#ifndef MEDIA_REMOTING_RENDERER_CONTROLLER_H_
#define MEDIA_REMOTING_RENDERER_CONTROLLER_H_

#include <memory>

#include "base/callback.h"
#include "base/macros.h"
#include "base/memory/ref_counted.h"
#include "base/memory/weak_ptr.h"
#include "base/optional.h"
#include "base/threading/thread_checker.h"
#include "base/time/time.h"
#include "media/base/media_observer.h"
#include "media/base/pipeline_metadata.h"
#include "media/remoting/courier_renderer_controller.h"
#include "media/remoting/interstitial.h"
#include "media/remoting/metrics.h"
#include "media/remoting/rpc_broker.h"
#include "media/remoting/shared_session.h"
#include "media/remoting/triggers.h"
#include "skia/include/core/SkBitmap.h"
#include "ui/gfx/geometry/size.h"
#include "url/vurl.h"

namespace media {
namespace remoting {

// Decides, for one media element, whether playback runs locally or on the
// remoting sink, and switches the player's renderer accordingly. Clear
// content is remoted while a sink renders it, the page allows it, the
// element is fullscreen or dominant and plays; encrypted content follows
// the session its remoting CDM started. Also drives the interstitial shown
// while playback runs remotely, and records the session metrics.
class RendererController : public SharedSession::Client,
                           public MediaObserver,
                           public CourierRendererController {
 public:
  // Downloads an image and answers with it (empty on failure).
  using DownloadPosterCallback =
      base::Callback<void(const VURL& url, const base::Callback<void(const SkBitmap&)>& done)>;

  explicit RendererController(scoped_refptr<SharedSession> session);
  ~RendererController() override;

  // SharedSession::Client implementation.
  void OnStarted(bool success) override;
  void OnSessionStateChanged() override;

  // MediaObserver implementation.
  void OnEnteredFullscreen() override;
  void OnExitedFullscreen() override;
  void OnBecameDominantVisibleContent(bool is_dominant) override;
  void OnSetCdm(CdmContext* cdm_context) override;
  void OnMetadataChanged(const PipelineMetadata& metadata) override;
  void OnRemotePlaybackDisabled(bool disabled) override;
  void OnPlaying() override;
  void OnPaused() override;
  void OnSetPoster(const VURL& poster_url) override;
  void SetClient(MediaObserverClient* client) override;

  // CourierRendererController implementation, on this controller's thread.
  base::WeakPtr<RpcBroker> GetRpcBroker() const override;
  void StartDataPipe(std::unique_ptr<tether::DataPipe> audio_data_pipe,
                     std::unique_ptr<tether::DataPipe> video_data_pipe,
                     const DataPipeStartCallback& done_callback) override;
  // Runs |cb| at once with the current picture, and on every change.
  void SetShowInterstitialCallback(const ShowInterstitialCallback& cb) override;
  // The remote renderer failed for good: clear content plays locally from
  // now on.
  void OnRendererFatalError(StopTrigger stop_trigger) override;

  // The embedder's image downloader; without one no poster is fetched.
  void SetDownloadPosterCallback(const DownloadPosterCallback& cb);

  base::WeakPtr<RendererController> GetWeakPtr() { return weak_factory_.GetWeakPtr(); }

  bool remote_rendering_started() const {
    DCHECK(thread_checker_.CalledOnValidThread());
    return remote_rendering_started_;
  }
  SharedSession* session() const { return session_.get(); }

 private:
  bool has_audio() const {
    return pipeline_metadata_.has_audio && pipeline_metadata_.audio_decoder_config.IsValidConfig();
  }
  bool has_video() const {
    return pipeline_metadata_.has_video && pipeline_metadata_.video_decoder_config.IsValidConfig();
  }
  bool IsAudioCodecSupported() const;
  bool IsVideoCodecSupported() const;
  bool IsRemoteSinkAvailable() const;
  bool ShouldBeRemoting();

  void UpdateFromSessionState(StartTrigger start_trigger, StopTrigger stop_trigger);
  void UpdateAndMaybeSwitch(StartTrigger start_trigger, StopTrigger stop_trigger);

  // An image replaces the background, even an empty one.
  void UpdateInterstitial(const base::Optional<SkBitmap>& image);
  void DownloadPosterImage();
  void OnPosterImageDownloaded(const VURL& download_url,
                               base::TimeTicks download_start_time,
                               const SkBitmap& image);

  bool is_fullscreen_ = false;
  bool remote_rendering_started_ = false;
  bool is_encrypted_ = false;
  bool is_remote_playback_disabled_ = true;
  bool is_dominant_content_ = false;
  bool is_paused_ = true;
  bool encountered_renderer_fatal_error_ = false;
  scoped_refptr<SharedSession> session_;
  base::ThreadChecker thread_checker_;
  PipelineMetadata pipeline_metadata_;
  ShowInterstitialCallback show_interstitial_callback_;
  SkBitmap interstitial_background_;
  gfx::Size interstitial_natural_size_;
  InterstitialType interstitial_type_ = BETWEEN_SESSIONS;
  VURL poster_url_;
  DownloadPosterCallback download_poster_callback_;
  SessionMetricsRecorder metrics_recorder_;
  MediaObserverClient* client_ = nullptr;
  // Last: weak pointers die first.
  base::WeakPtrFactory<RendererController> weak_factory_;

  DISALLOW_COPY_AND_ASSIGN(RendererController);
};

}  // namespace remoting
}  // namespace media

#endif  // MEDIA_REMOTING_RENDERER_CONTROLLER_H_
