/*
 * Plays media through a renderer at the far end of a pipe. Initialize binds the pipe, hands over
 * either the local streams, each behind a TetherDemuxerStreamImpl, or a URL, and the client is
 * recorded once the service reports success. Calls go out to the service, and its events come back
 * through client_binding_ to the client. Media time is interpolated locally between updates, under
 * lock_. Callbacks for initialisation, flush and CDM wait in members for their reply; a lost
 * connection or destruction answers them instead.
 */
#include "media/tether/clients/tether_renderer.h"

#include <cmath>
#include <utility>

#include "base/bind.h"
#include "base/bind_helpers.h"
#include "base/callback_helpers.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/threading/thread_task_runner_handle.h"
#include "media/base/cdm_context.h"
#include "media/base/media_resource.h"
#include "media/base/renderer_client.h"
#include "media/base/timestamp_constants.h"
#include "media/base/video_renderer_sink.h"
#include "media/renderers/video_overlay_factory.h"
#include "tether/public/cpp/bindings/associated_interface_ptr_info.h"
#include "tether/public/cpp/bindings/message.h"

namespace media {

namespace {

// Lets several flush callbacks share one member. With callbacks a, b and c the nesting is ((a, b),
// c), which runs them in the order they were given.
void RunInOrder(const base::Closure& first, const base::Closure& second) {
  first.Run();
  second.Run();
}

}  // namespace

// PassInterface leaves the pipe unbound until BindRemoteRendererIfNeeded binds it on the thread
// that uses it, which need not be the constructing one.
TetherRenderer::TetherRenderer(scoped_refptr<base::SingleThreadTaskRunner> task_runner,
                               std::unique_ptr<VideoOverlayFactory> video_overlay_factory,
                               VideoRendererSink* video_renderer_sink,
                               tetherm::RendererPtr remote_renderer)
    : task_runner_(std::move(task_runner)),
      video_overlay_factory_(std::move(video_overlay_factory)),
      video_renderer_sink_(video_renderer_sink),
      remote_renderer_info_(remote_renderer.PassInterface()),
      client_binding_(this),
      media_time_interpolator_(&media_clock_) {
  DVLOG(1) << "TetherRenderer";
}

TetherRenderer::~TetherRenderer() {
  DVLOG(1) << "~TetherRenderer";
  DCHECK(task_runner_->BelongsToCurrentThread());
  // Whoever still waits gets an answer now, since the replies are bound to weak pointers and would
  // be dropped.
  CancelPendingCallbacks();
}

void TetherRenderer::SetTickClockForTesting(base::TickClock* clock) {
  base::AutoLock auto_lock(lock_);
  media_clock_.override_ = clock;
}

// One attempt per object: media_resource_ stays set even if the service reports failure, so a
// later call is refused. Refusals are posted, so init_cb is not run from inside this call.
void TetherRenderer::Initialize(MediaResource* media_resource,
                                media::RendererClient* client,
                                const PipelineStatusCB& init_cb) {
  DVLOG(1) << "Initialize";
  DCHECK(task_runner_->BelongsToCurrentThread());

  // Refused rather than asserted: a second initialisation, or one without
  // a resource or a client, is the caller's mistake.
  if (encountered_error_ || !media_resource || !client || !init_cb_.is_null() || client_ ||
      media_resource_) {
    DVLOG(1) << "Initialize: refused, after an error or out of order.";
    task_runner_->PostTask(FROM_HERE, base::Bind(init_cb, PIPELINE_ERROR_INITIALIZATION_FAILED));
    return;
  }
  if (!BindRemoteRendererIfNeeded()) {
    // init_cb is not stored yet, so this marks the error without running it, and the posted task
    // gives its one answer.
    OnConnectionError();
    task_runner_->PostTask(FROM_HERE, base::Bind(init_cb, PIPELINE_ERROR_INITIALIZATION_FAILED));
    return;
  }

  media_resource_ = media_resource;
  init_cb_ = init_cb;

  switch (media_resource_->GetType()) {
    case MediaResource::Type::STREAM:
      InitializeRendererFromStreams(client);
      break;
    case MediaResource::Type::URL:
      InitializeRendererFromUrl(client);
      break;
  }
}

// Both Initialize and SetCdm come here, as either may be the first to need the pipe. Binding moves
// the info out, so once FailConnection has taken remote_renderer_ away the result is false.
bool TetherRenderer::BindRemoteRendererIfNeeded() {
  DVLOG(2) << "BindRemoteRendererIfNeeded";
  DCHECK(task_runner_->BelongsToCurrentThread());

  if (remote_renderer_.is_bound())
    return true;
  // Built without a pipe, or closed from here: there is no service.
  if (!remote_renderer_info_.is_valid())
    return false;

  remote_renderer_.Bind(std::move(remote_renderer_info_), base::ThreadTaskRunnerHandle::Get());
  remote_renderer_.set_connection_error_handler(
      base::Bind(&TetherRenderer::OnConnectionError, base::Unretained(this)));
  return true;
}

void TetherRenderer::InitializeRendererFromStreams(media::RendererClient* client) {
  DVLOG(1) << "InitializeRendererFromStreams";

  // Each stream gets a pair: the impl stays in streams_, its proxy goes to the service. One audio
  // and one video stream make two of each, in the order of GetAllStreams.
  std::vector<tetherm::DemuxerStreamPtr> stream_proxies;
  for (DemuxerStream* stream : media_resource_->GetAllStreams()) {
    tetherm::DemuxerStreamPtr stream_proxy;
    std::unique_ptr<TetherDemuxerStreamImpl> tether_stream(new TetherDemuxerStreamImpl(
        stream, tether::MakeRequest(&stream_proxy, base::ThreadTaskRunnerHandle::Get())));
    tether_stream->set_connection_error_handler(
        base::Bind(&TetherRenderer::OnDemuxerStreamConnectionError, base::Unretained(this),
                   tether_stream.get()));
    streams_.push_back(std::move(tether_stream));
    stream_proxies.push_back(std::move(stream_proxy));
  }

  tetherm::RendererClientAssociatedPtrInfo client_ptr_info;
  client_binding_.Bind(&client_ptr_info, base::ThreadTaskRunnerHandle::Get());
  // The client travels with the reply, and client_ stays null until success. The service gets
  // either streams or a URL, so the URL arguments are empty here.
  remote_renderer_->Initialize(
      std::move(client_ptr_info), std::move(stream_proxies), base::nullopt, base::nullopt,
      base::Bind(&TetherRenderer::OnInitialized, reply_weak_factory_.GetWeakPtr(), client));
}

void TetherRenderer::InitializeRendererFromUrl(media::RendererClient* client) {
  DVLOG(2) << "InitializeRendererFromUrl";

  tetherm::RendererClientAssociatedPtrInfo client_ptr_info;
  client_binding_.Bind(&client_ptr_info, base::ThreadTaskRunnerHandle::Get());
  const MediaUrlParams url_params = media_resource_->GetMediaUrlParams();
  remote_renderer_->Initialize(
      std::move(client_ptr_info), base::nullopt, url_params.media_url,
      url_params.first_party_for_cookies,
      base::Bind(&TetherRenderer::OnInitialized, reply_weak_factory_.GetWeakPtr(), client));
}

// Sets client_ before running the callback, so that calls made from it find the client in place.
// On failure client_ stays null and no event is passed on.
void TetherRenderer::OnInitialized(media::RendererClient* client, bool success) {
  DVLOG(1) << "OnInitialized";
  DCHECK(task_runner_->BelongsToCurrentThread());

  // Already failed by an error the service reported while initialising.
  if (init_cb_.is_null())
    return;

  if (success)
    client_ = client;
  base::ResetAndReturn(&init_cb_)
      .Run(success ? PIPELINE_OK : PIPELINE_ERROR_INITIALIZATION_FAILED);
}

// May be called before Initialize, since it binds the pipe itself. One request can be pending at a
// time; when it has been answered another may follow.
void TetherRenderer::SetCdm(CdmContext* cdm_context, const CdmAttachedCB& cdm_attached_cb) {
  DVLOG(1) << "SetCdm";
  DCHECK(task_runner_->BelongsToCurrentThread());

  if (encountered_error_ || !cdm_context || !cdm_attached_cb_.is_null()) {
    DVLOG(1) << "SetCdm: refused, after an error or out of order.";
    task_runner_->PostTask(FROM_HERE, base::Bind(cdm_attached_cb, false));
    return;
  }

  const int cdm_id = cdm_context->GetCdmId();
  if (cdm_id == CdmContext::kInvalidCdmId) {
    DVLOG(2) << "TetherRenderer only works with remote CDMs but the CDM ID is invalid.";
    task_runner_->PostTask(FROM_HERE, base::Bind(cdm_attached_cb, false));
    return;
  }

  if (!BindRemoteRendererIfNeeded()) {
    OnConnectionError();
    task_runner_->PostTask(FROM_HERE, base::Bind(cdm_attached_cb, false));
    return;
  }

  cdm_attached_cb_ = cdm_attached_cb;
  remote_renderer_->SetCdm(
      cdm_id, base::Bind(&TetherRenderer::OnCdmAttached, reply_weak_factory_.GetWeakPtr()));
}

void TetherRenderer::OnCdmAttached(bool success) {
  DVLOG(1) << "OnCdmAttached";
  DCHECK(task_runner_->BelongsToCurrentThread());
  // Answered already, when the connection failed.
  if (cdm_attached_cb_.is_null())
    return;
  base::ResetAndReturn(&cdm_attached_cb_).Run(success);
}

// Media time stops at once, while flush_cb waits for the service to finish.
void TetherRenderer::Flush(const base::Closure& flush_cb) {
  DVLOG(2) << "Flush";
  DCHECK(task_runner_->BelongsToCurrentThread());

  if (encountered_error_ || !remote_renderer_.is_bound()) {
    DVLOG(1) << "Flush: completed locally, after an error or before Initialize.";
    task_runner_->PostTask(FROM_HERE, flush_cb);
    return;
  }

  // A flush while one is pending completes with it, after it.
  if (!flush_cb_.is_null()) {
    flush_cb_ = base::Bind(&RunInOrder, flush_cb_, flush_cb);
    return;
  }

  {
    base::AutoLock auto_lock(lock_);
    if (media_time_interpolator_.interpolating())
      media_time_interpolator_.StopInterpolating();
  }

  flush_cb_ = flush_cb;
  remote_renderer_->Flush(base::Bind(&TetherRenderer::OnFlushed, reply_weak_factory_.GetWeakPtr()));
}

void TetherRenderer::OnFlushed() {
  DVLOG(1) << "OnFlushed";
  DCHECK(task_runner_->BelongsToCurrentThread());
  // Answered already, when the connection failed.
  if (flush_cb_.is_null())
    return;
  base::ResetAndReturn(&flush_cb_).Run();
}

void TetherRenderer::StartPlayingFrom(base::TimeDelta time) {
  DVLOG(2) << "StartPlayingFrom(" << time << ")";
  DCHECK(task_runner_->BelongsToCurrentThread());

  if (!remote_renderer_.is_bound()) {
    DVLOG(1) << "StartPlayingFrom: no remote renderer.";
    return;
  }

  {
    base::AutoLock auto_lock(lock_);
    // Equal bounds pin the time until the service reports. After StartPlayingFrom(5 s),
    // GetMediaTime stays at 5 s; OnTimeUpdate(5.0 s, 5.2 s, t) then lets it advance, and at rate 1
    // it reads 5.1 s at t + 0.1 s and no more than 5.2 s until the next update.
    media_time_interpolator_.SetBounds(time, time, media_clock_.NowTicks());
    if (!media_time_interpolator_.interpolating())
      media_time_interpolator_.StartInterpolating();
  }

  remote_renderer_->StartPlayingFrom(time);
}

// The test is written as !(playback_rate >= 0) so that NaN, for which the comparison is false, is
// refused along with -1. Zero passes and holds the media time still; infinity would pass too and
// needs its own test.
void TetherRenderer::SetPlaybackRate(double playback_rate) {
  DVLOG(2) << "SetPlaybackRate(" << playback_rate << ")";
  DCHECK(task_runner_->BelongsToCurrentThread());

  // The clock runs forward at a finite rate only.
  if (!remote_renderer_.is_bound() || !(playback_rate >= 0) || std::isinf(playback_rate)) {
    DVLOG(1) << "SetPlaybackRate: refused, before Initialize or not a rate.";
    return;
  }

  remote_renderer_->SetPlaybackRate(playback_rate);

  base::AutoLock auto_lock(lock_);
  media_time_interpolator_.SetPlaybackRate(playback_rate);
}

void TetherRenderer::SetVolume(float volume) {
  DVLOG(2) << "SetVolume(" << volume << ")";
  DCHECK(task_runner_->BelongsToCurrentThread());

  if (!remote_renderer_.is_bound()) {
    DVLOG(1) << "SetVolume: no remote renderer.";
    return;
  }
  remote_renderer_->SetVolume(volume);
}

// Asserts no thread, unlike the calls around it; lock_ guards the interpolator and its clock
// against changes made on another thread.
base::TimeDelta TetherRenderer::GetMediaTime() {
  base::AutoLock auto_lock(lock_);
  return media_time_interpolator_.GetInterpolatedTime();
}

void TetherRenderer::InitiateScopedSurfaceRequest(const SurfaceRequestTokenCB& callback) {
  DVLOG(1) << "InitiateScopedSurfaceRequest";
  DCHECK(task_runner_->BelongsToCurrentThread());

  if (!remote_renderer_.is_bound()) {
    DVLOG(1) << "InitiateScopedSurfaceRequest: no remote renderer.";
    return;
  }
  remote_renderer_->InitiateScopedSurfaceRequest(base::Bind(
      &TetherRenderer::OnSurfaceRequestToken, reply_weak_factory_.GetWeakPtr(), callback));
}

void TetherRenderer::OnSurfaceRequestToken(const SurfaceRequestTokenCB& callback,
                                           const base::UnguessableToken& token) {
  callback.Run(token);
}

// A lost connection stops events, which may still arrive because FailConnection does not close
// client_binding_. An error reported through OnError does not stop them.
bool TetherRenderer::AcceptsEvents() const {
  return !connection_lost_;
}

void TetherRenderer::OnTimeUpdate(base::TimeDelta time,
                                  base::TimeDelta max_time,
                                  base::TimeTicks capture_time) {
  DVLOG(4) << "OnTimeUpdate(" << time << ", " << max_time << ", " << capture_time << ")";
  DCHECK(task_runner_->BelongsToCurrentThread());
  if (!AcceptsEvents())
    return;

  // The interpolator takes a known time below its upper bound only.
  if (time == kNoTimestamp || max_time < time) {
    tether::ReportBadMessage("OnTimeUpdate with a time above its upper bound.");
    FailConnection();
    return;
  }

  // Taken after the failure path, whose client callback may ask for GetMediaTime and would block
  // on a lock already held here.
  base::AutoLock auto_lock(lock_);
  media_time_interpolator_.SetBounds(time, max_time, capture_time);
}

void TetherRenderer::OnBufferingStateChange(BufferingState state) {
  DVLOG(2) << "OnBufferingStateChange";
  DCHECK(task_runner_->BelongsToCurrentThread());
  // The service sends events only once initialised; earlier ones have no
  // one to go to.
  if (AcceptsEvents() && client_)
    client_->OnBufferingStateChange(state);
}

void TetherRenderer::OnEnded() {
  DVLOG(1) << "OnEnded";
  DCHECK(task_runner_->BelongsToCurrentThread());
  if (AcceptsEvents() && client_)
    client_->OnEnded();
}

// Leaves the pipe open: a pending flush or CDM request still waits for its own reply, while
// encountered_error_ makes new ones end locally.
void TetherRenderer::OnError() {
  DVLOG(1) << "OnError";
  DCHECK(task_runner_->BelongsToCurrentThread());
  if (!AcceptsEvents())
    return;

  encountered_error_ = true;
  // An error while initialising fails the initialisation; the client is
  // not recorded yet.
  if (!init_cb_.is_null()) {
    base::ResetAndReturn(&init_cb_).Run(PIPELINE_ERROR_INITIALIZATION_FAILED);
    return;
  }
  // error_reported_ is shared with OnConnectionError, so an error followed by the loss of the pipe
  // reaches the client once.
  if (client_ && !error_reported_) {
    error_reported_ = true;
    client_->OnError(PIPELINE_ERROR_DECODE);
  }
}

// The overlay frame is painted in the new size before the client hears of it. Without a factory or
// a sink only the client is told.
void TetherRenderer::OnVideoNaturalSizeChange(const gfx::Size& size) {
  DVLOG(2) << "OnVideoNaturalSizeChange: " << size.ToString();
  DCHECK(task_runner_->BelongsToCurrentThread());
  if (!AcceptsEvents() || !client_)
    return;

  if (video_overlay_factory_ && video_renderer_sink_)
    video_renderer_sink_->PaintSingleFrame(video_overlay_factory_->CreateFrame(size), false);
  client_->OnVideoNaturalSizeChange(size);
}

void TetherRenderer::OnVideoOpacityChange(bool opaque) {
  DVLOG(2) << "OnVideoOpacityChange: " << opaque;
  DCHECK(task_runner_->BelongsToCurrentThread());
  if (AcceptsEvents() && client_)
    client_->OnVideoOpacityChange(opaque);
}

void TetherRenderer::OnStatisticsUpdate(const PipelineStatistics& stats) {
  DVLOG(3) << "OnStatisticsUpdate";
  DCHECK(task_runner_->BelongsToCurrentThread());
  if (AcceptsEvents() && client_)
    client_->OnStatisticsUpdate(stats);
}

void TetherRenderer::OnWaitingForDecryptionKey() {
  DVLOG(1) << "OnWaitingForDecryptionKey";
  DCHECK(task_runner_->BelongsToCurrentThread());
  if (AcceptsEvents() && client_)
    client_->OnWaitingForDecryptionKey();
}

void TetherRenderer::OnDurationChange(base::TimeDelta duration) {
  DVLOG(2) << "OnDurationChange: duration" << duration;
  DCHECK(task_runner_->BelongsToCurrentThread());
  if (AcceptsEvents() && client_)
    client_->OnDurationChange(duration);
}

// Reached from the pipe's handler, from FailConnection and from a failed bind. Pending callbacks
// are answered first. If initialisation is among them, client_ is still null, so the failure
// arrives through init_cb_ alone.
void TetherRenderer::OnConnectionError() {
  DVLOG(1) << "OnConnectionError";
  DCHECK(task_runner_->BelongsToCurrentThread());

  encountered_error_ = true;
  connection_lost_ = true;
  CancelPendingCallbacks();

  if (client_ && !error_reported_) {
    error_reported_ = true;
    client_->OnError(PIPELINE_ERROR_DECODE);
  }
}

// Ends the connection from this side after a bad message. Weak pointers are invalidated first, so
// replies still on their way are dropped; OnConnectionError then answers the pending
// initialisation, flush and CDM callbacks.
void TetherRenderer::FailConnection() {
  if (connection_lost_)
    return;

  // This runs inside a dispatch of the pipe's own messages, so the pointer
  // is destroyed in a later task; closing it ends the service's side too.
  reply_weak_factory_.InvalidateWeakPtrs();
  std::unique_ptr<tetherm::RendererPtr> doomed(new tetherm::RendererPtr(std::move(remote_renderer_)));
  // Replaces the handler bound to Unretained(this), since the pointer now belongs to a task that
  // may run after this object is gone.
  doomed->set_connection_error_handler(base::Bind(&base::DoNothing));
  task_runner_->PostTask(
      FROM_HERE,
      base::Bind([](std::unique_ptr<tetherm::RendererPtr>) {}, base::Passed(&doomed)));

  OnConnectionError();
}

// Just that stream's impl is destroyed, and the client is told of no error. Its slot stays in
// streams_ as null, so the other entries keep their place.
void TetherRenderer::OnDemuxerStreamConnectionError(TetherDemuxerStreamImpl* stream) {
  DVLOG(1) << "OnDemuxerStreamConnectionError: stream=" << stream;
  DCHECK(task_runner_->BelongsToCurrentThread());

  for (auto& entry : streams_) {
    if (entry.get() == stream) {
      entry.reset();
      return;
    }
  }
  NOTREACHED() << "Unrecognized demuxer stream=" << stream;
}

// ResetAndReturn empties each member before running the callback, so a late reply or a call made
// from inside the callback does not run it twice. Flush has no way to report failure and simply
// completes.
void TetherRenderer::CancelPendingCallbacks() {
  DVLOG(1) << "CancelPendingCallbacks";
  if (!init_cb_.is_null())
    base::ResetAndReturn(&init_cb_).Run(PIPELINE_ERROR_INITIALIZATION_FAILED);
  if (!flush_cb_.is_null())
    base::ResetAndReturn(&flush_cb_).Run();
  if (!cdm_attached_cb_.is_null())
    base::ResetAndReturn(&cdm_attached_cb_).Run(false);
}

}  // namespace media
