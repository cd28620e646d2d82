/*
 * Decides when a player renders on the remote sink and switches its renderer to match. Player
 * events such as fullscreen changes, session notifications and a newly set CDM lead to
 * UpdateAndMaybeSwitch, which compares ShouldBeRemoting with remote_rendering_started_ and acts
 * only on a difference. A start normally takes two steps, a request to the session and a renderer
 * switch when OnStarted reports success, while a stop switches at once. The same state drives the
 * interstitial, which is sent out again when its picture, size or type changes. Nothing is remoted
 * before SetClient.
 */
#include "media/remoting/renderer_controller.h"

#include <utility>

#include "base/bind.h"
#include "base/logging.h"
#include "media/remoting/remoting_cdm.h"

namespace media {
namespace remoting {

RendererController::RendererController(scoped_refptr<SharedSession> session)
    : session_(std::move(session)), weak_factory_(this) {
  session_->AddClient(this);
}

RendererController::~RendererController() {
  DCHECK(thread_checker_.CalledOnValidThread());
  metrics_recorder_.WillStopSession(CONTROLLER_DESTROYED);
  // This may be the session adopted in OnSetCdm. The first one was left there, so one removal is
  // enough.
  session_->RemoveClient(this);
}

void RendererController::OnStarted(bool success) {
  DCHECK(thread_checker_.CalledOnValidThread());
  if (success) {
    VLOG(1) << "Remoting started successfully.";
    // The flag is set when the start is requested, so here it tells whether the request still
    // stands. If clear content left fullscreen while the session was starting, it is false by now.
    if (remote_rendering_started_) {
      metrics_recorder_.DidStartSession();
      DCHECK(client_);
      client_->SwitchRenderer(true);
    } else {
      // No longer wanted, or started by another client of the session.
      session_->StopRemoting(this);
    }
  } else {
    VLOG(1) << "Failed to start remoting.";
    // Lets a later event try again, since UpdateAndMaybeSwitch would otherwise see remoting as
    // already under way. The renderer needs no switch back because switching waits for success.
    remote_rendering_started_ = false;
    metrics_recorder_.WillStopSession(START_FAILED);
  }
}

void RendererController::OnSessionStateChanged() {
  DCHECK(thread_checker_.CalledOnValidThread());
  UpdateFromSessionState(SINK_AVAILABLE, SESSION_LOST);
}

void RendererController::UpdateFromSessionState(StartTrigger start_trigger,
                                                StopTrigger stop_trigger) {
  VLOG(1) << "UpdateFromSessionState: " << session_->state();
  // The session can change state before a client is set; SetClient makes this same call to catch
  // up.
  if (client_)
    client_->ActivateViewportIntersectionMonitoring(IsRemoteSinkAvailable());
  // Passing nullopt keeps the current picture and only re-evaluates size and type, for example
  // from BETWEEN_SESSIONS to IN_SESSION once a requested session has started.
  UpdateInterstitial(base::nullopt);
  UpdateAndMaybeSwitch(start_trigger, stop_trigger);
}

bool RendererController::IsRemoteSinkAvailable() const {
  DCHECK(thread_checker_.CalledOnValidThread());
  switch (session_->state()) {
    case SharedSession::SESSION_CAN_START:
    case SharedSession::SESSION_STARTING:
    case SharedSession::SESSION_STARTED:
      return true;
    case SharedSession::SESSION_UNAVAILABLE:
    case SharedSession::SESSION_STOPPING:
    case SharedSession::SESSION_PERMANENTLY_STOPPED:
      return false;
  }
  NOTREACHED();
  return false;
}

void RendererController::OnEnteredFullscreen() {
  DCHECK(thread_checker_.CalledOnValidThread());
  is_fullscreen_ = true;
  // Fullscreen content is dominant by definition.
  is_dominant_content_ = true;
  UpdateAndMaybeSwitch(ENTERED_FULLSCREEN, UNKNOWN_STOP_TRIGGER);
}

void RendererController::OnExitedFullscreen() {
  DCHECK(thread_checker_.CalledOnValidThread());
  is_fullscreen_ = false;
  // Clear content therefore goes back to local rendering here, until
  // OnBecameDominantVisibleContent reports it dominant again.
  is_dominant_content_ = false;
  UpdateAndMaybeSwitch(UNKNOWN_START_TRIGGER, EXITED_FULLSCREEN);
}

void RendererController::OnBecameDominantVisibleContent(bool is_dominant) {
  DCHECK(thread_checker_.CalledOnValidThread());
  // A report during fullscreen is dropped, not kept for later: OnExitedFullscreen clears the flag
  // in any case.
  if (is_fullscreen_)
    return;
  is_dominant_content_ = is_dominant;
  UpdateAndMaybeSwitch(BECAME_DOMINANT_VISIBLE_CONTENT, LOST_DOMINANT_VISIBLE_CONTENT);
}

void RendererController::OnSetCdm(CdmContext* cdm_context) {
  DCHECK(thread_checker_.CalledOnValidThread());
  RemotingCdmContext* remoting_context = RemotingCdmContext::From(cdm_context);
  if (!remoting_context)
    return;
  // Must come before session_ is overwritten, or the old session would keep a pointer to this
  // controller with no way left to remove it. The assignment then takes a reference, so the new
  // session stays valid even if the CDM goes away first.
  session_->RemoveClient(this);
  session_ = remoting_context->GetSharedSession();
  session_->AddClient(this);
  // The CDM's session may have started before this controller joined it, so its state is read now
  // instead of waiting for a notification.
  UpdateFromSessionState(REMOTING_CDM_SET, CDM_SESSION_SWITCH);
}

void RendererController::OnRemotePlaybackDisabled(bool disabled) {
  DCHECK(thread_checker_.CalledOnValidThread());
  is_remote_playback_disabled_ = disabled;
  metrics_recorder_.OnRemotePlaybackDisabled(disabled);
  UpdateAndMaybeSwitch(ALLOWED_BY_PAGE, DISABLED_BY_PAGE);
}

base::WeakPtr<RpcBroker> RendererController::GetRpcBroker() const {
  DCHECK(thread_checker_.CalledOnValidThread());
  // Belongs to the session held now. A pointer obtained before OnSetCdm switched sessions still
  // refers to the earlier session's broker.
  return session_->rpc_broker()->GetWeakPtr();
}

void RendererController::StartDataPipe(std::unique_ptr<tether::DataPipe> audio_data_pipe,
                                       std::unique_ptr<tether::DataPipe> video_data_pipe,
                                       const DataPipeStartCallback& done_callback) {
  DCHECK(thread_checker_.CalledOnValidThread());
  session_->StartDataPipe(std::move(audio_data_pipe), std::move(video_data_pipe), done_callback);
}

void RendererController::OnMetadataChanged(const PipelineMetadata& metadata) {
  DCHECK(thread_checker_.CalledOnValidThread());
  const gfx::Size old_size = pipeline_metadata_.natural_size;
  // The old support flags must be taken before the metadata is replaced. Presence is tested first
  // because the codec checks require the stream to exist.
  const bool was_audio_supported = has_audio() && IsAudioCodecSupported();
  const bool was_video_supported = has_video() && IsVideoCodecSupported();
  pipeline_metadata_ = metadata;
  const bool is_audio_supported = has_audio() && IsAudioCodecSupported();
  const bool is_video_supported = has_video() && IsVideoCodecSupported();
  metrics_recorder_.OnPipelineMetadataChanged(metadata);

  // One encrypted stream is enough: clear audio with encrypted video follows the encrypted rules
  // in ShouldBeRemoting.
  is_encrypted_ = (has_video() && pipeline_metadata_.video_decoder_config.is_encrypted()) ||
                  (has_audio() && pipeline_metadata_.audio_decoder_config.is_encrypted());

  if (pipeline_metadata_.natural_size != old_size)
    UpdateInterstitial(base::nullopt);

  // The triggers only label the metrics; ShouldBeRemoting decides. The combined case is tested
  // first because the video case would match it too. Going from no streams to H264 video with a
  // supported audio codec gives AUDIO_AND_VIDEO_CODECS_SUPPORTED.
  StartTrigger start_trigger = UNKNOWN_START_TRIGGER;
  if (!was_audio_supported && is_audio_supported && !was_video_supported && is_video_supported)
    start_trigger = AUDIO_AND_VIDEO_CODECS_SUPPORTED;
  else if (!was_video_supported && is_video_supported)
    start_trigger = VIDEO_CODEC_SUPPORTED;
  else if (!was_audio_supported && is_audio_supported)
    start_trigger = AUDIO_CODEC_SUPPORTED;

  // A stream that disappears also counts as no longer supported. If only a supported audio track
  // goes, the trigger is AUDIO_CODEC_UNSUPPORTED, yet H264 video alone can keep remoting going,
  // and the trigger is then unused.
  StopTrigger stop_trigger = UNKNOWN_STOP_TRIGGER;
  if (was_audio_supported && !is_audio_supported && was_video_supported && !is_video_supported)
    stop_trigger = AUDIO_AND_VIDEO_CODECS_UNSUPPORTED;
  else if (was_video_supported && !is_video_supported)
    stop_trigger = VIDEO_CODEC_UNSUPPORTED;
  else if (was_audio_supported && !is_audio_supported)
    stop_trigger = AUDIO_CODEC_UNSUPPORTED;

  UpdateAndMaybeSwitch(start_trigger, stop_trigger);
}

bool RendererController::IsVideoCodecSupported() const {
  DCHECK(has_video());
  switch (pipeline_metadata_.video_decoder_config.codec()) {
    case kCodecH264:
    case kCodecVP8:
      return true;
    default:
      VLOG(2) << "Remoting does not support video codec: "
              << pipeline_metadata_.video_decoder_config.codec();
      return false;
  }
}

bool RendererController::IsAudioCodecSupported() const {
  DCHECK(has_audio());
  const AudioCodec codec = pipeline_metadata_.audio_decoder_config.codec();
  // Audio is accepted by range, up to and including kAudioCodecMax, so a codec added inside that
  // range passes without a change here. A new video codec needs its own case above.
  if (codec == kUnknownAudioCodec || codec > kAudioCodecMax) {
    VLOG(2) << "Remoting does not support audio codec: " << codec;
    return false;
  }
  return true;
}

void RendererController::OnPlaying() {
  DCHECK(thread_checker_.CalledOnValidThread());
  // Cleared before the update, which refuses to start while it is set. A start held back by a
  // pause happens here.
  is_paused_ = false;
  UpdateAndMaybeSwitch(STARTED_PLAYING, UNKNOWN_STOP_TRIGGER);
}

void RendererController::OnPaused() {
  DCHECK(thread_checker_.CalledOnValidThread());
  // Pausing never stops remoting.
  is_paused_ = true;
}

bool RendererController::ShouldBeRemoting() {
  DCHECK(thread_checker_.CalledOnValidThread());
  // Without a client there is no renderer to switch, and UpdateAndMaybeSwitch uses client_ once
  // the answer differs.
  if (!client_) {
    DCHECK(!remote_rendering_started_);
    return false;
  }

  // The order of the checks matters: encrypted content returns before the fatal error, codec, page
  // and dominance checks, so none of those takes it off the sink.
  const SharedSession::SessionState state = session_->state();
  if (is_encrypted_) {
    // Encrypted content is remote only while the session its remoting CDM
    // started runs or has ended; this controller never starts one for it.
    return state == SharedSession::SESSION_STARTED || state == SharedSession::SESSION_STOPPING ||
           state == SharedSession::SESSION_PERMANENTLY_STOPPED;
  }

  // A fatal renderer error keeps clear content local even if the session can start again.
  if (encountered_renderer_fatal_error_ || state == SharedSession::SESSION_UNAVAILABLE ||
      state == SharedSession::SESSION_STOPPING ||
      state == SharedSession::SESSION_PERMANENTLY_STOPPED) {
    return false;
  }
  // Clear content needs only a sink that renders.
  if (session_->sink_capabilities() == tetherm::RemotingSinkCapabilities::NONE)
    return false;
  // Without any stream, as before the first metadata, both codec checks below would be skipped and
  // let remoting through.
  if (!has_audio() && !has_video())
    return false;
  if (has_video() && !IsVideoCodecSupported())
    return false;
  if (has_audio() && !IsAudioCodecSupported())
    return false;
  if (is_remote_playback_disabled_)
    return false;
  return is_fullscreen_ || is_dominant_content_;
}

void RendererController::UpdateAndMaybeSwitch(StartTrigger start_trigger,
                                              StopTrigger stop_trigger) {
  DCHECK(thread_checker_.CalledOnValidThread());
  const bool should_be_remoting = ShouldBeRemoting();
  // Makes repeated events harmless: dominant content that then enters fullscreen does not request
  // a second start.
  if (remote_rendering_started_ == should_be_remoting)
    return;
  // Remoting never starts while paused; the next OnPlaying tries again.
  if (should_be_remoting && is_paused_)
    return;

  // Set before the calls below because OnStarted and UpdateInterstitial both read it.
  remote_rendering_started_ = should_be_remoting;
  DCHECK(client_);
  if (remote_rendering_started_) {
    if (session_->state() == SharedSession::SESSION_PERMANENTLY_STOPPED) {
      // Only encrypted content gets here: the remote renderer shows the
      // permanent-error picture, with nothing to start.
      client_->SwitchRenderer(true);
      return;
    }
    metrics_recorder_.WillStartSession(start_trigger);
    // The renderer switches once the session answers.
    session_->StartRemoting(this);
  } else {
    // Encrypted content also comes back here when its session stops without
    // passing through SESSION_STOPPING (the service reports a stop): it then
    // plays locally again.
    metrics_recorder_.WillStopSession(stop_trigger);
    // The session has not been told to stop yet, but with the flag already false the type comes
    // out as BETWEEN_SESSIONS.
    UpdateInterstitial(base::nullopt);
    client_->SwitchRenderer(false);
    session_->StopRemoting(this);
  }
}

void RendererController::OnRendererFatalError(StopTrigger stop_trigger) {
  DCHECK(thread_checker_.CalledOnValidThread());
  // An error that arrives after remoting has ended must not bar later attempts.
  if (!remote_rendering_started_)
    return;
  encountered_renderer_fatal_error_ = true;
  UpdateAndMaybeSwitch(UNKNOWN_START_TRIGGER, stop_trigger);
}

void RendererController::SetClient(MediaObserverClient* client) {
  DCHECK(thread_checker_.CalledOnValidThread());
  // The player sets itself once; anything else is refused, not fatal.
  if (!client || client_) {
    LOG(ERROR) << "RendererController: a client is set once, and never null";
    return;
  }
  client_ = client;
  // Only monitoring is brought up to date. Remoting is first considered at the next event that
  // calls UpdateAndMaybeSwitch.
  client_->ActivateViewportIntersectionMonitoring(IsRemoteSinkAvailable());
}

void RendererController::SetShowInterstitialCallback(const ShowInterstitialCallback& cb) {
  DCHECK(thread_checker_.CalledOnValidThread());
  show_interstitial_callback_ = cb;
  // An empty bitmap counts as a change, unlike nullopt, so a new callback hears the current size
  // and type at once.
  UpdateInterstitial(SkBitmap());
  if (!poster_url_.is_empty())
    DownloadPosterImage();
}

void RendererController::SetDownloadPosterCallback(const DownloadPosterCallback& cb) {
  DCHECK(thread_checker_.CalledOnValidThread());
  // Starts no download by itself. For a poster that is already set, this must come before
  // SetShowInterstitialCallback, which fetches it.
  download_poster_callback_ = cb;
}

void RendererController::OnSetPoster(const VURL& poster_url) {
  DCHECK(thread_checker_.CalledOnValidThread());
  if (poster_url == poster_url_)
    return;
  // Stored before the download starts, since the request carries this URL and its result is
  // compared with it.
  poster_url_ = poster_url;
  if (poster_url_.is_empty())
    UpdateInterstitial(SkBitmap());
  else
    DownloadPosterImage();
}

void RendererController::UpdateInterstitial(const base::Optional<SkBitmap>& image) {
  DCHECK(thread_checker_.CalledOnValidThread());
  if (show_interstitial_callback_.is_null())
    return;
  // While this player renders locally, the session's real state is ignored, so a session run by
  // another client does not show as IN_SESSION.
  const SharedSession::SessionState state =
      remote_rendering_started_ ? session_->state() : SharedSession::SESSION_STOPPING;

  bool changed = false;
  if (image) {
    interstitial_background_ = *image;
    changed = true;
  }
  if (pipeline_metadata_.natural_size != interstitial_natural_size_) {
    interstitial_natural_size_ = pipeline_metadata_.natural_size;
    changed = true;
  }
  InterstitialType type = BETWEEN_SESSIONS;
  if (state == SharedSession::SESSION_STARTED)
    type = IN_SESSION;
  else if (state == SharedSession::SESSION_PERMANENTLY_STOPPED)
    type = PERMANENT_ERROR;
  // The callback is skipped only when type, size and picture are all unchanged: a nullopt update
  // in a started session already shown as IN_SESSION, at the same size, returns here.
  if (type != interstitial_type_)
    interstitial_type_ = type;
  else if (!changed)
    return;
  show_interstitial_callback_.Run(interstitial_background_, interstitial_natural_size_,
                                  interstitial_type_);
}

void RendererController::DownloadPosterImage() {
  if (download_poster_callback_.is_null() || show_interstitial_callback_.is_null())
    return;
  DCHECK(!poster_url_.is_empty());
  const base::TimeTicks download_start_time = base::TimeTicks::Now();
  // The download may finish after this controller is destroyed; the weak pointer then turns the
  // reply into a no-op. The URL and start time travel with the request because poster_url_ may
  // change meanwhile.
  download_poster_callback_.Run(
      poster_url_, base::Bind(&RendererController::OnPosterImageDownloaded,
                              weak_factory_.GetWeakPtr(), poster_url_, download_start_time));
}

void RendererController::OnPosterImageDownloaded(const VURL& download_url,
                                                 base::TimeTicks download_start_time,
                                                 const SkBitmap& image) {
  DCHECK(thread_checker_.CalledOnValidThread());
  // Recorded before the URL test, so a download that has been superseded is still measured. An
  // image with nothing to draw is reported as unsuccessful.
  metrics_recorder_.OnPosterImageDownloaded(base::TimeTicks::Now() - download_start_time,
                                            !image.drawsNothing());
  // A poster that changed meanwhile is not shown.
  if (download_url != poster_url_)
    return;
  UpdateInterstitial(image);
}

}  // namespace remoting
}  // namespace media
