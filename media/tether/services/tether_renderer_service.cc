#include "media/tether/services/tether_renderer_service.h"

#include <utility>

#include "base/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/threading/thread_task_runner_handle.h"
#include "media/base/cdm_context.h"
#include "media/base/media_url_demuxer.h"
#include "media/tether/services/media_resource_shim.h"
#include "tether/public/cpp/bindings/message.h"

namespace media {

namespace {

// Twice the update period: the client never runs past the reported time
// by more than it takes for the next update to arrive.
constexpr base::TimeDelta kMaxTimeHeadroom = base::TimeDelta::FromMilliseconds(100);

}  // namespace

const base::TimeDelta TetherRendererService::kTimeUpdateInterval =
    base::TimeDelta::FromMilliseconds(50);

// static
base::WeakPtr<tether::StrongBinding<tetherm::Renderer>> TetherRendererService::Create(
    base::WeakPtr<TetherCdmServiceContext> tether_cdm_service_context,
    scoped_refptr<AudioRendererSink> audio_sink,
    std::unique_ptr<VideoRendererSink> video_sink,
    std::unique_ptr<media::Renderer> renderer,
    const InitiateSurfaceRequestCB& initiate_surface_request_cb,
    tether::InterfaceRequest<tetherm::Renderer> request) {
  TetherRendererService* service = new TetherRendererService(
      std::move(tether_cdm_service_context), std::move(audio_sink), std::move(video_sink),
      std::move(renderer), initiate_surface_request_cb);
  base::WeakPtr<tether::StrongBinding<tetherm::Renderer>> binding = tether::MakeStrongBinding(
      std::unique_ptr<TetherRendererService>(service), std::move(request));
  service->bad_message_cb_ = base::Bind(&TetherRendererService::CloseBindingOnBadMessage, binding);
  return binding;
}

TetherRendererService::TetherRendererService(
    base::WeakPtr<TetherCdmServiceContext> tether_cdm_service_context,
    scoped_refptr<AudioRendererSink> audio_sink,
    std::unique_ptr<VideoRendererSink> video_sink,
    std::unique_ptr<media::Renderer> renderer,
    const InitiateSurfaceRequestCB& initiate_surface_request_cb)
    : tether_cdm_service_context_(std::move(tether_cdm_service_context)),
      audio_sink_(std::move(audio_sink)),
      video_sink_(std::move(video_sink)),
      renderer_(std::move(renderer)),
      initiate_surface_request_cb_(initiate_surface_request_cb),
      weak_factory_(this) {
  DVLOG(1) << "TetherRendererService";
  CHECK(renderer_);
  weak_this_ = weak_factory_.GetWeakPtr();
}

TetherRendererService::~TetherRendererService() = default;

// static
void TetherRendererService::CloseBindingOnBadMessage(
    base::WeakPtr<tether::StrongBinding<tetherm::Renderer>> binding) {
  LOG(ERROR) << "CloseBindingOnBadMessage";
  // The creator may have closed it already.
  if (binding)
    binding->Close();
}

void TetherRendererService::OnBadMessage(const std::string& error) {
  DVLOG(1) << "OnBadMessage: " << error;
  tether::ReportBadMessage(error);
  DCHECK(!bad_message_cb_.is_null());
  // Runs from the stack, since it destroys this.
  base::Closure bad_message_cb = bad_message_cb_;
  bad_message_cb.Run();
}

void TetherRendererService::Initialize(
    tetherm::RendererClientAssociatedPtrInfo client,
    base::Optional<std::vector<tetherm::DemuxerStreamPtr>> streams,
    const base::Optional<VURL>& media_url,
    const base::Optional<VURL>& first_party_for_cookies,
    const InitializeCallback& callback) {
  DVLOG(1) << "Initialize";

  // The remote client asks for one initialisation, and says of what.
  if (state_ != STATE_UNINITIALIZED) {
    OnBadMessage("Unexpected call to Initialize.");
    return;
  }
  if (!media_url && !streams) {
    OnBadMessage("Initialize without streams or a media URL.");
    return;
  }
  if (media_url && (media_url->is_empty() || !first_party_for_cookies)) {
    OnBadMessage("Initialize with an empty media URL or no first-party URL.");
    return;
  }

  client_.Bind(std::move(client), base::ThreadTaskRunnerHandle::Get());
  state_ = STATE_INITIALIZING;

  if (!media_url) {
    media_resource_.reset(new MediaResourceShim(
        std::move(*streams),
        base::Bind(&TetherRendererService::OnStreamReady, weak_this_, callback)));
    return;
  }

  media_resource_.reset(
      new MediaUrlDemuxer(nullptr, media_url.value(), first_party_for_cookies.value()));
  InitializeRenderer(callback);
}

void TetherRendererService::OnStreamReady(const InitializeCallback& callback) {
  DCHECK_EQ(state_, STATE_INITIALIZING);
  InitializeRenderer(callback);
}

void TetherRendererService::InitializeRenderer(const InitializeCallback& callback) {
  renderer_->Initialize(
      media_resource_.get(), this,
      base::Bind(&TetherRendererService::OnRendererInitializeDone, weak_this_, callback));
}

void TetherRendererService::OnRendererInitializeDone(const InitializeCallback& callback,
                                                     PipelineStatus status) {
  DVLOG(1) << "OnRendererInitializeDone";
  // A renderer that reported an error while initialising has failed,
  // whatever it answers now.
  if (state_ == STATE_ERROR || status != PIPELINE_OK) {
    state_ = STATE_ERROR;
    callback.Run(false);
    return;
  }
  DCHECK_EQ(state_, STATE_INITIALIZING);
  state_ = STATE_PLAYING;
  callback.Run(true);
}

void TetherRendererService::Flush(const FlushCallback& callback) {
  DVLOG(2) << "Flush";

  // An errored renderer has nothing to flush; the client may have sent
  // this before it heard of the error.
  if (state_ == STATE_ERROR) {
    callback.Run();
    return;
  }
  if (state_ != STATE_PLAYING) {
    OnBadMessage("Unexpected call to Flush.");
    return;
  }

  state_ = STATE_FLUSHING;
  CancelPeriodicMediaTimeUpdates();
  renderer_->Flush(base::Bind(&TetherRendererService::OnFlushCompleted, weak_this_, callback));
}

void TetherRendererService::OnFlushCompleted(const FlushCallback& callback) {
  DVLOG(1) << "OnFlushCompleted";
  // An error during the flush stands.
  if (state_ == STATE_FLUSHING)
    state_ = STATE_PLAYING;
  started_ = false;
  callback.Run();
}

void TetherRendererService::StartPlayingFrom(base::TimeDelta time) {
  DVLOG(2) << "StartPlayingFrom: " << time;
  // The renderer starts only once initialised and not flushing, and the
  // time updates need the client that Initialize brings.
  if (state_ != STATE_PLAYING && state_ != STATE_ERROR) {
    OnBadMessage("Unexpected call to StartPlayingFrom.");
    return;
  }
  // The renderer starts once per flush: a second start finds it rendering.
  if (started_) {
    OnBadMessage("StartPlayingFrom without a Flush since the last one.");
    return;
  }
  started_ = true;
  renderer_->StartPlayingFrom(time);
  SchedulePeriodicMediaTimeUpdates();
}

void TetherRendererService::SetPlaybackRate(double playback_rate) {
  DVLOG(2) << "SetPlaybackRate: " << playback_rate;
  if (state_ != STATE_PLAYING && state_ != STATE_ERROR) {
    OnBadMessage("Unexpected call to SetPlaybackRate.");
    return;
  }
  playback_rate_ = playback_rate;
  renderer_->SetPlaybackRate(playback_rate);
}

void TetherRendererService::SetVolume(float volume) {
  renderer_->SetVolume(volume);
}

void TetherRendererService::SetCdm(int32_t cdm_id, const SetCdmCallback& callback) {
  if (!tether_cdm_service_context_) {
    DVLOG(1) << "CDM service context not available.";
    callback.Run(false);
    return;
  }

  scoped_refptr<ContentDecryptionModule> cdm = tether_cdm_service_context_->GetCdm(cdm_id);
  if (!cdm) {
    DVLOG(1) << "CDM not found: " << cdm_id;
    callback.Run(false);
    return;
  }

  CdmContext* cdm_context = cdm->GetCdmContext();
  if (!cdm_context) {
    DVLOG(1) << "CDM context not available: " << cdm_id;
    callback.Run(false);
    return;
  }

  renderer_->SetCdm(cdm_context, base::Bind(&TetherRendererService::OnCdmAttached, weak_this_,
                                            cdm, callback));
}

void TetherRendererService::OnCdmAttached(scoped_refptr<ContentDecryptionModule> cdm,
                                          const SetCdmCallback& callback,
                                          bool success) {
  DVLOG(1) << "OnCdmAttached(" << success << ")";
  if (success)
    cdm_ = std::move(cdm);
  callback.Run(success);
}

void TetherRendererService::InitiateScopedSurfaceRequest(
    const InitiateScopedSurfaceRequestCallback& callback) {
  if (initiate_surface_request_cb_.is_null()) {
    // The client asked for what this service was not made to give.
    OnBadMessage("Unexpected call to InitiateScopedSurfaceRequest.");
    return;
  }
  callback.Run(initiate_surface_request_cb_.Run());
}

void TetherRendererService::OnError(PipelineStatus status) {
  DVLOG(1) << "OnError(" << status << ")";
  const bool initializing = state_ == STATE_INITIALIZING;
  state_ = STATE_ERROR;
  // While initialising, the failed reply tells the client; it has no
  // renderer client to report to before it.
  if (!initializing && client_)
    client_->OnError();
}

void TetherRendererService::OnEnded() {
  DVLOG(1) << "OnEnded";
  CancelPeriodicMediaTimeUpdates();
  if (client_)
    client_->OnEnded();
}

void TetherRendererService::OnStatisticsUpdate(const PipelineStatistics& stats) {
  DVLOG(3) << "OnStatisticsUpdate";
  if (client_)
    client_->OnStatisticsUpdate(stats);
}

void TetherRendererService::OnBufferingStateChange(BufferingState state) {
  DVLOG(2) << "OnBufferingStateChange(" << state << ")";
  if (client_)
    client_->OnBufferingStateChange(state);
}

void TetherRendererService::OnWaitingForDecryptionKey() {
  DVLOG(1) << "OnWaitingForDecryptionKey";
  if (client_)
    client_->OnWaitingForDecryptionKey();
}

void TetherRendererService::OnVideoNaturalSizeChange(const gfx::Size& size) {
  DVLOG(2) << "OnVideoNaturalSizeChange(" << size.ToString() << ")";
  if (client_)
    client_->OnVideoNaturalSizeChange(size);
}

void TetherRendererService::OnVideoOpacityChange(bool opaque) {
  DVLOG(2) << "OnVideoOpacityChange(" << opaque << ")";
  if (client_)
    client_->OnVideoOpacityChange(opaque);
}

void TetherRendererService::OnDurationChange(base::TimeDelta duration) {
  if (client_)
    client_->OnDurationChange(duration);
}

void TetherRendererService::UpdateMediaTime(bool force) {
  const base::TimeDelta media_time = renderer_->GetMediaTime();
  if (!force && media_time == last_media_time_)
    return;

  base::TimeDelta max_time = media_time;
  if (time_update_timer_.IsRunning() && playback_rate_ > 0)
    max_time += kMaxTimeHeadroom;

  if (client_)
    client_->OnTimeUpdate(media_time, max_time, base::TimeTicks::Now());
  last_media_time_ = media_time;
}

void TetherRendererService::SchedulePeriodicMediaTimeUpdates() {
  DVLOG(2) << "SchedulePeriodicMediaTimeUpdates";
  UpdateMediaTime(true);
  time_update_timer_.Start(
      FROM_HERE, kTimeUpdateInterval,
      base::Bind(&TetherRendererService::UpdateMediaTime, weak_this_, false));
}

void TetherRendererService::CancelPeriodicMediaTimeUpdates() {
  DVLOG(2) << "CancelPeriodicMediaTimeUpdates";
  time_update_timer_.Stop();
  UpdateMediaTime(false);
}

}  // namespace media
