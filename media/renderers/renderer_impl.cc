/*
 * Drives an audio and a video renderer as one player with a shared clock, nearly all of it on one
 * task runner's thread. Initialisation takes audio first, then video, and ends in the playing
 * state; a flush goes in the same order and returns there, while the error state is final. The
 * renderers report back through small adapters that add the stream type, and their buffering
 * states together decide when the clock starts and stops. A stream change restarts the one
 * renderer it concerns, and further changes queue until that restart has completed.
 */
#include "media/renderers/renderer_impl.h"

#include <stdint.h>

#include <cmath>

#include <utility>

#include "base/bind.h"
#include "base/command_line.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/single_thread_task_runner.h"
#include "base/strings/string_number_conversions.h"
#include "media/base/audio_decoder_config.h"
#include "media/base/audio_renderer.h"
#include "media/base/media_log.h"
#include "media/base/media_resource.h"
#include "media/base/media_switches.h"
#include "media/base/time_source.h"
#include "media/base/video_decoder_config.h"
#include "media/base/video_renderer.h"
#include "media/base/wall_clock_time_source.h"

namespace media {

namespace {

const int64_t kDefaultVideoUnderflowThresholdMs = 3000;

// A restarted audio stream dips before it refills; give it this long.
const int64_t kAudioRestartUnderflowThresholdMs = 2000;

}  // namespace

// Tells RendererImpl which renderer a notification came from.
class RendererImpl::RendererClientInternal final : public RendererClient {
 public:
  RendererClientInternal(DemuxerStream::Type type, RendererImpl* renderer)
      : type_(type), renderer_(renderer) {
    DCHECK((type_ == DemuxerStream::AUDIO) || (type_ == DemuxerStream::VIDEO));
  }

  void OnError(PipelineStatus error) override { renderer_->OnError(error); }
  void OnEnded() override { renderer_->OnRendererEnded(type_); }
  void OnStatisticsUpdate(const PipelineStatistics& stats) override {
    renderer_->OnStatisticsUpdate(stats);
  }
  void OnBufferingStateChange(BufferingState state) override {
    renderer_->OnBufferingStateChange(type_, state);
  }
  void OnWaitingForDecryptionKey() override { renderer_->OnWaitingForDecryptionKey(); }
  void OnVideoNaturalSizeChange(const gfx::Size& size) override {
    DCHECK(type_ == DemuxerStream::VIDEO);
    renderer_->OnVideoNaturalSizeChange(size);
  }
  void OnVideoOpacityChange(bool opaque) override {
    DCHECK(type_ == DemuxerStream::VIDEO);
    renderer_->OnVideoOpacityChange(opaque);
  }
  void OnDurationChange(base::TimeDelta) override {
    // Only demuxers know durations.
    NOTREACHED();
  }

 private:
  // The RendererImpl owns its adapters through audio_renderer_client_ and video_renderer_client_,
  // so the raw back pointer below needs no reference of its own.
  DemuxerStream::Type type_;
  RendererImpl* renderer_;
};

RendererImpl::RendererImpl(const scoped_refptr<base::SingleThreadTaskRunner>& task_runner,
                           std::unique_ptr<AudioRenderer> audio_renderer,
                           std::unique_ptr<VideoRenderer> video_renderer)
    : state_(STATE_UNINITIALIZED),
      task_runner_(task_runner),
      media_resource_(nullptr),
      client_(nullptr),
      audio_renderer_(std::move(audio_renderer)),
      video_renderer_(std::move(video_renderer)),
      time_source_(nullptr),
      time_ticking_(false),
      playback_rate_(0.0),
      audio_buffering_state_(BUFFERING_HAVE_NOTHING),
      video_buffering_state_(BUFFERING_HAVE_NOTHING),
      audio_ended_(false),
      video_ended_(false),
      cdm_context_(nullptr),
      underflow_disabled_for_testing_(false),
      clockless_video_playback_enabled_for_testing_(false),
      video_underflow_threshold_(
          base::TimeDelta::FromMilliseconds(kDefaultVideoUnderflowThresholdMs)),
      restarting_audio_(false),
      restarting_video_(false),
      weak_factory_(this) {
  // Made once here and copied into the callbacks bound later, so that the destructor can cut them
  // all off in one step.
  weak_this_ = weak_factory_.GetWeakPtr();
  DVLOG(1) << __func__;

  int threshold_ms = 0;
  std::string threshold_ms_str(
      base::CommandLine::ForCurrentProcess()->GetSwitchValueASCII(
          switches::kVideoUnderflowThresholdMs));
  // Only a well-formed positive integer replaces the default: "500" gives 500 ms, while "0", "-5"
  // and "12x" leave it at 3000 ms.
  if (base::StringToInt(threshold_ms_str, &threshold_ms) && threshold_ms > 0) {
    video_underflow_threshold_ =
        base::TimeDelta::FromMilliseconds(static_cast<int64_t>(threshold_ms));
  }
}

RendererImpl::~RendererImpl() {
  DVLOG(1) << __func__;
  DCHECK(task_runner_->BelongsToCurrentThread());

  // Nothing posted or bound may reach us from here on.
  weak_factory_.InvalidateWeakPtrs();

  // The video renderer may still read the clock, which the audio renderer
  // may own.
  video_renderer_.reset();
  audio_renderer_.reset();

  // A caller still waiting gets its answer: an initialisation is aborted, which also fails a CDM
  // attachment waiting on it, and a flush is reported as done. Both cannot be waiting at once,
  // because Flush stores its callback only in the playing state, which initialisation reaches at
  // its end.
  if (!init_cb_.is_null()) {
    FinishInitialization(PIPELINE_ERROR_ABORT);
  } else if (!flush_cb_.is_null()) {
    base::Closure flush_cb = std::move(flush_cb_);
    flush_cb_.Reset();
    flush_cb.Run();
  }
}

// May be called once, from the uninitialised state. It either fails at once, parks until SetCdm
// supplies a context for encrypted streams, or starts the chain audio renderer, video renderer,
// playing. The result comes through init_cb in each case.
void RendererImpl::Initialize(MediaResource* media_resource,
                              RendererClient* client,
                              const PipelineStatusCB& init_cb) {
  DVLOG(1) << __func__;
  DCHECK(task_runner_->BelongsToCurrentThread());
  DCHECK_EQ(state_, STATE_UNINITIALIZED);
  DCHECK(!init_cb.is_null());
  DCHECK(client);

  client_ = client;
  media_resource_ = media_resource;
  init_cb_ = init_cb;

  // Streams only: a URL resource, as a remote client may send, has none to
  // read.
  if (media_resource_->GetType() != MediaResource::STREAM) {
    DVLOG(1) << __func__ << ": not a stream resource.";
    state_ = STATE_ERROR;
    // Posted, so init_cb does not run inside Initialize. The state is already STATE_ERROR by then,
    // which makes OnError return early and keeps init_cb from being answered twice.
    task_runner_->PostTask(FROM_HERE, base::Bind(&RendererImpl::FinishInitialization, weak_this_,
                                                 PIPELINE_ERROR_COULD_NOT_RENDER));
    return;
  }

  if (HasEncryptedStream() && !cdm_context_) {
    DVLOG(1) << __func__ << ": Has encrypted stream but CDM is not set.";
    state_ = STATE_INIT_PENDING_CDM;
    return;
  }

  state_ = STATE_INITIALIZING;
  InitializeAudioRenderer();
}

// Accepts one context per renderer; a later one is refused with false. Outside the parked state
// the context is just stored and reported as attached, and the renderers receive it when they are
// initialised.
void RendererImpl::SetCdm(CdmContext* cdm_context, const CdmAttachedCB& cdm_attached_cb) {
  DVLOG(1) << __func__;
  DCHECK(task_runner_->BelongsToCurrentThread());
  DCHECK(cdm_context);

  if (cdm_context_) {
    DVLOG(1) << "Switching CDM not supported.";
    cdm_attached_cb.Run(false);
    return;
  }

  cdm_context_ = cdm_context;

  if (state_ != STATE_INIT_PENDING_CDM) {
    cdm_attached_cb.Run(true);
    return;
  }

  // The attachment succeeds exactly when the initialisation it resumes does.
  DCHECK(!init_cb_.is_null());
  state_ = STATE_INITIALIZING;
  // Stored before the chain starts, since FinishInitialization answers it and a renderer might
  // report its result before Initialize returns.
  pending_cdm_attached_cb_ = cdm_attached_cb;
  InitializeAudioRenderer();
}

// Flushes audio, then video, then returns to the playing state before running flush_cb. One flush
// at a time: the previous callback must have been taken out of flush_cb_ first.
void RendererImpl::Flush(const base::Closure& flush_cb) {
  DVLOG(1) << __func__;
  DCHECK(task_runner_->BelongsToCurrentThread());
  DCHECK(flush_cb_.is_null());

  if (state_ != STATE_PLAYING) {
    DCHECK_EQ(state_, STATE_ERROR);
    // Nothing is left to flush; answer so that the caller does not hang.
    task_runner_->PostTask(FROM_HERE, flush_cb);
    return;
  }

  flush_cb_ = flush_cb;
  // One renderer is already being flushed for its restart, and a second Flush on it would overlap
  // the first. The request waits in flush_cb_, the state stays playing, and
  // FlushIfAskedDuringRestart takes it up once that renderer has been started again.
  if (restart_flush_pending_) {
    flush_after_restart_ = true;
    return;
  }
  // Has to change before PausePlayback, which in the playing state insists on an ended,
  // underflowing or restarting stream; a plain flush is none of these.
  state_ = STATE_FLUSHING;

  if (time_ticking_)
    PausePlayback();

  FlushAudioRenderer();
}

// Sets the position but does not start the clock. That waits until the renderers present have
// reported BUFFERING_HAVE_ENOUGH and OnBufferingStateChange calls StartPlayback.
void RendererImpl::StartPlayingFrom(base::TimeDelta time) {
  DVLOG(1) << __func__;
  DCHECK(task_runner_->BelongsToCurrentThread());

  if (state_ != STATE_PLAYING) {
    DCHECK_EQ(state_, STATE_ERROR);
    return;
  }

  // Comes before the renderers start. StartPlaying on the audio renderer carries no time; when
  // there is audio, the clock set here is the audio renderer's own time source.
  time_source_->SetMediaTime(time);

  if (audio_renderer_)
    audio_renderer_->StartPlaying();
  if (video_renderer_)
    video_renderer_->StartPlayingFrom(time);
}

// The negated comparison below also rejects NaN, for which rate >= 0 is false; infinity passes
// that comparison and so has its own test. Refused rates leave the current one in force.
void RendererImpl::SetPlaybackRate(double playback_rate) {
  DVLOG(1) << __func__ << "(" << playback_rate << ")";
  DCHECK(task_runner_->BelongsToCurrentThread());

  // The clocks and the audio renderer take finite, non-negative rates only.
  if (state_ == STATE_ERROR || !(playback_rate >= 0) || std::isinf(playback_rate))
    return;

  if (state_ != STATE_PLAYING) {
    // The latest value wins. A rate of 1 and then 2 set during a flush leaves 2, which
    // EnterPlaying applies when the flush is done.
    pending_playback_rate_ = playback_rate;
    return;
  }

  ApplyPlaybackRate(playback_rate);
}

void RendererImpl::ApplyPlaybackRate(double playback_rate) {
  DCHECK_EQ(state_, STATE_PLAYING);
  // The rate arrived by value, so the stored copy can be dropped even when EnterPlaying passed it
  // from there. Dropping it keeps an old rate from coming back after the next flush.
  pending_playback_rate_.reset();

  time_source_->SetPlaybackRate(playback_rate);

  const double old_rate = playback_rate_;
  playback_rate_ = playback_rate;
  if (!time_ticking_ || !video_renderer_)
    return;

  // The video renderer hears about crossings of zero and not about other changes: 0 to 1 means
  // time progresses, 1 to 0 means it stopped, 1 to 2 sends nothing. With the clock stopped nothing
  // is sent either, and StartPlayback looks at the rate later.
  if (old_rate == 0 && playback_rate > 0)
    video_renderer_->OnTimeProgressing();
  else if (old_rate > 0 && playback_rate == 0)
    video_renderer_->OnTimeStopped();
}

// Has no effect once initialisation has found no audio stream, because the audio renderer is
// released then.
void RendererImpl::SetVolume(float volume) {
  DVLOG(1) << __func__;
  DCHECK(task_runner_->BelongsToCurrentThread());

  if (audio_renderer_)
    audio_renderer_->SetVolume(volume);
}

base::TimeDelta RendererImpl::GetMediaTime() {
  // No thread check: the clock locks for itself. Without one (never
  // initialised to play) time stands at zero.
  if (!time_source_)
    return base::TimeDelta();
  return time_source_->CurrentMediaTime();
}

// The first start still waits for enough data. After that, while the clock ticks, buffering
// changes are recorded but no longer pause playback or reach the client.
void RendererImpl::DisableUnderflowForTesting() {
  DVLOG(1) << __func__;
  DCHECK(task_runner_->BelongsToCurrentThread());
  DCHECK_EQ(state_, STATE_UNINITIALIZED);

  underflow_disabled_for_testing_ = true;
}

void RendererImpl::EnableClocklessVideoPlaybackForTesting() {
  DVLOG(1) << __func__;
  DCHECK(task_runner_->BelongsToCurrentThread());
  DCHECK_EQ(state_, STATE_UNINITIALIZED);
  DCHECK(underflow_disabled_for_testing_) << "Underflow must be disabled for clockless video playback";

  clockless_video_playback_enabled_for_testing_ = true;
}

bool RendererImpl::GetWallClockTimes(const std::vector<base::TimeDelta>& media_timestamps,
                                     std::vector<base::TimeTicks>* wall_clock_times) {
  // Called from the video renderer's thread: no thread check.
  if (!clockless_video_playback_enabled_for_testing_)
    return time_source_->GetWallClockTimes(media_timestamps, wall_clock_times);

  // In clockless mode the answers ignore the time source and the playback rate. Timestamps of 0
  // and 40 ms become the zero TimeTicks and 40 ms after it; an empty request, which asks for the
  // current time, gets Now().
  wall_clock_times->clear();
  if (media_timestamps.empty()) {
    wall_clock_times->push_back(base::TimeTicks::Now());
  } else {
    for (const base::TimeDelta& timestamp : media_timestamps)
      wall_clock_times->push_back(base::TimeTicks() + timestamp);
  }
  return true;
}

// Looks through all streams, though initialisation takes the first of each type. An encrypted
// second audio track is therefore enough to make Initialize wait for a CDM.
bool RendererImpl::HasEncryptedStream() {
  for (DemuxerStream* stream : media_resource_->GetAllStreams()) {
    if (stream->type() == DemuxerStream::AUDIO && stream->audio_decoder_config().is_encrypted())
      return true;
    if (stream->type() == DemuxerStream::VIDEO && stream->video_decoder_config().is_encrypted())
      return true;
  }
  return false;
}

// The one place where init_cb_ is answered, for success, failure and destruction alike. A waiting
// CDM callback goes first, with true for PIPELINE_OK alone. Each callback is moved out of its
// member before it runs, so it cannot be run a second time.
void RendererImpl::FinishInitialization(PipelineStatus status) {
  DCHECK(!init_cb_.is_null());

  if (!pending_cdm_attached_cb_.is_null()) {
    CdmAttachedCB cdm_attached_cb = std::move(pending_cdm_attached_cb_);
    pending_cdm_attached_cb_.Reset();
    cdm_attached_cb.Run(status == PIPELINE_OK);
  }

  PipelineStatusCB init_cb = std::move(init_cb_);
  init_cb_.Reset();
  init_cb.Run(status);
}

void RendererImpl::InitializeAudioRenderer() {
  DVLOG(1) << __func__;
  DCHECK(task_runner_->BelongsToCurrentThread());
  DCHECK_EQ(state_, STATE_INITIALIZING);
  DCHECK(!init_cb_.is_null());

  PipelineStatusCB done_cb =
      base::Bind(&RendererImpl::OnAudioRendererInitializeDone, weak_this_);

  DemuxerStream* audio_stream = media_resource_->GetFirstStream(DemuxerStream::AUDIO);
  if (!audio_stream) {
    // From here on a null audio_renderer_ means that there is no audio, and the later steps test
    // for that. The result is posted, so that this branch too completes after the caller has
    // returned.
    audio_renderer_.reset();
    task_runner_->PostTask(FROM_HERE, base::Bind(done_cb, PIPELINE_OK));
    return;
  }

  // Created before Initialize because the renderer gets a raw pointer to it and may report through
  // it from then on.
  audio_renderer_client_.reset(new RendererClientInternal(DemuxerStream::AUDIO, this));
  audio_renderer_->Initialize(audio_stream, cdm_context_, audio_renderer_client_.get(), done_cb);
}

void RendererImpl::OnAudioRendererInitializeDone(PipelineStatus status) {
  DVLOG(1) << __func__ << ": " << status;
  DCHECK(task_runner_->BelongsToCurrentThread());

  // An error reported meanwhile has already answered the initialisation.
  if (state_ != STATE_INITIALIZING) {
    // OnError has moved the state on and emptied init_cb_, so nobody is left to tell; the renderer
    // is released and the chain ends without touching video.
    DCHECK(init_cb_.is_null());
    audio_renderer_.reset();
    return;
  }

  if (status != PIPELINE_OK) {
    FinishInitialization(status);
    return;
  }

  InitializeVideoRenderer();
}

void RendererImpl::InitializeVideoRenderer() {
  DVLOG(1) << __func__;
  DCHECK(task_runner_->BelongsToCurrentThread());
  DCHECK_EQ(state_, STATE_INITIALIZING);
  DCHECK(!init_cb_.is_null());

  PipelineStatusCB done_cb =
      base::Bind(&RendererImpl::OnVideoRendererInitializeDone, weak_this_);

  DemuxerStream* video_stream = media_resource_->GetFirstStream(DemuxerStream::VIDEO);
  if (!video_stream) {
    // As with audio, null stands for a missing stream from now on. If audio is missing too,
    // OnVideoRendererInitializeDone turns that into an error.
    video_renderer_.reset();
    task_runner_->PostTask(FROM_HERE, base::Bind(done_cb, PIPELINE_OK));
    return;
  }

  video_renderer_client_.reset(new RendererClientInternal(DemuxerStream::VIDEO, this));
  // Unretained: the video renderer, the callback's only holder, dies first.
  video_renderer_->Initialize(
      video_stream, cdm_context_, video_renderer_client_.get(),
      base::Bind(&RendererImpl::GetWallClockTimes, base::Unretained(this)), done_cb);
}

void RendererImpl::OnVideoRendererInitializeDone(PipelineStatus status) {
  DVLOG(1) << __func__ << ": " << status;
  DCHECK(task_runner_->BelongsToCurrentThread());

  if (state_ != STATE_INITIALIZING) {
    DCHECK(init_cb_.is_null());
    audio_renderer_.reset();
    video_renderer_.reset();
    return;
  }

  DCHECK(!init_cb_.is_null());

  if (status != PIPELINE_OK) {
    FinishInitialization(status);
    return;
  }

  // Neither an audio nor a video stream, as a remote client may send: there
  // is nothing to render.
  if (!audio_renderer_ && !video_renderer_) {
    // Set before the callback, so that a StartPlayingFrom or Flush that follows finds STATE_ERROR
    // and returns without needing a clock or a renderer.
    state_ = STATE_ERROR;
    FinishInitialization(PIPELINE_ERROR_COULD_NOT_RENDER);
    return;
  }

  // Registered after both renderers have finished initialising, since the handler flushes and
  // restarts them.
  media_resource_->SetStreamStatusChangeCB(
      base::Bind(&RendererImpl::OnStreamStatusChanged, weak_this_));

  // With audio present its renderer supplies the clock, and video follows the sound. Video alone
  // runs on a wall clock, which wall_clock_time_source_ owns and time_source_ merely points to.
  if (audio_renderer_) {
    time_source_ = audio_renderer_->GetTimeSource();
  } else if (!time_source_) {
    wall_clock_time_source_.reset(new WallClockTimeSource());
    time_source_ = wall_clock_time_source_.get();
  }

  // Needs time_source_, because a rate stored during initialisation is applied to it here. It also
  // has to precede FinishInitialization, so that init_cb can start playback straight away.
  EnterPlaying();
  DCHECK(time_source_);
  DCHECK(audio_renderer_ || video_renderer_);

  FinishInitialization(PIPELINE_OK);
}

// Shared by the ends of initialisation and flush. The state changes first because
// ApplyPlaybackRate requires the playing state.
void RendererImpl::EnterPlaying() {
  state_ = STATE_PLAYING;
  if (pending_playback_rate_)
    ApplyPlaybackRate(*pending_playback_rate_);
}

void RendererImpl::FlushAudioRenderer() {
  DVLOG(1) << __func__;
  DCHECK(task_runner_->BelongsToCurrentThread());
  DCHECK_EQ(state_, STATE_FLUSHING);
  DCHECK(!flush_cb_.is_null());

  // Without audio the completion step is called directly, so a flush of video alone goes straight
  // on to the video renderer.
  if (!audio_renderer_) {
    OnAudioRendererFlushDone();
    return;
  }

  audio_renderer_->Flush(base::Bind(&RendererImpl::OnAudioRendererFlushDone, weak_this_));
}

void RendererImpl::OnAudioRendererFlushDone() {
  DVLOG(1) << __func__;
  DCHECK(task_runner_->BelongsToCurrentThread());

  // The error path has already answered the flush.
  if (state_ == STATE_ERROR) {
    DCHECK(flush_cb_.is_null());
    return;
  }

  DCHECK_EQ(state_, STATE_FLUSHING);
  DCHECK(!flush_cb_.is_null());
  // The BUFFERING_HAVE_NOTHING that audio reports while flushing has cancelled any deferred video
  // underflow. Without an audio renderer none is ever deferred.
  DCHECK(deferred_video_underflow_cb_.IsCancelled());

  // A flushed audio renderer reports HAVE_NOTHING before it completes.
  DCHECK_EQ(audio_buffering_state_, BUFFERING_HAVE_NOTHING);
  // Cleared so that the stream can end again after the flush; OnRendererEnded requires the flag to
  // be false when the end arrives.
  audio_ended_ = false;
  FlushVideoRenderer();
}

void RendererImpl::FlushVideoRenderer() {
  DVLOG(1) << __func__;
  DCHECK(task_runner_->BelongsToCurrentThread());
  DCHECK_EQ(state_, STATE_FLUSHING);
  DCHECK(!flush_cb_.is_null());

  if (!video_renderer_) {
    OnVideoRendererFlushDone();
    return;
  }

  video_renderer_->Flush(base::Bind(&RendererImpl::OnVideoRendererFlushDone, weak_this_));
}

void RendererImpl::OnVideoRendererFlushDone() {
  DVLOG(1) << __func__;
  DCHECK(task_runner_->BelongsToCurrentThread());

  if (state_ == STATE_ERROR) {
    DCHECK(flush_cb_.is_null());
    return;
  }

  DCHECK_EQ(state_, STATE_FLUSHING);
  DCHECK(!flush_cb_.is_null());

  DCHECK_EQ(video_buffering_state_, BUFFERING_HAVE_NOTHING);
  video_ended_ = false;
  // Comes before the callback, which may want to call StartPlayingFrom at once; in the flushing
  // state that call would be refused.
  EnterPlaying();

  // Taken out of the member before it runs, because the callback may ask for another flush, and
  // Flush requires flush_cb_ to be null.
  base::Closure flush_cb = std::move(flush_cb_);
  flush_cb_.Reset();
  flush_cb.Run();
}

// Enabling and disabling are handled alike: the renderer of that type is flushed and started
// again, and the flag is just logged and passed along. Changes outside the playing state, or after
// both streams have ended, are dropped.
void RendererImpl::OnStreamStatusChanged(DemuxerStream* stream,
                                         bool enabled,
                                         base::TimeDelta time) {
  DCHECK(task_runner_->BelongsToCurrentThread());
  DCHECK(stream);
  bool video = (stream->type() == DemuxerStream::VIDEO);
  DVLOG(1) << __func__ << (video ? " video" : " audio") << " stream=" << stream
           << " enabled=" << enabled << " time=" << time.InSecondsF();

  if ((state_ != STATE_PLAYING) || (audio_ended_ && video_ended_))
    return;

  if (restarting_audio_ || restarting_video_) {
    DVLOG(3) << __func__ << ": postponed stream " << stream << " status change handling.";
    // Restarts run one at a time. If audio changes while video is restarting, the call is queued
    // with its arguments and runs from OnStreamRestartCompleted, once video has enough data again.
    pending_actions_.push_back(
        base::Bind(&RendererImpl::OnStreamStatusChanged, weak_this_, stream, enabled, time));
    return;
  }

  if (stream->type() == DemuxerStream::VIDEO) {
    DCHECK(video_renderer_);
    // Both flags are set before Flush, whose buffering reports have to be recognised as part of a
    // restart. restart_flush_pending_ covers the flush alone, while restarting_video_ lasts until
    // the renderer has enough data. The clock keeps running, so audio plays on.
    restarting_video_ = true;
    restart_flush_pending_ = true;
    video_renderer_->Flush(base::Bind(&RendererImpl::RestartVideoRenderer, weak_this_, time));
  } else if (stream->type() == DemuxerStream::AUDIO) {
    DCHECK(audio_renderer_);
    DCHECK(time_source_);
    restarting_audio_ = true;
    // The video renderer keeps its own notion of time here: it is told when
    // the restarted audio is ready.
    if (time_ticking_) {
      time_ticking_ = false;
      time_source_->StopTicking();
    }
    restart_flush_pending_ = true;
    audio_renderer_->Flush(base::Bind(&RendererImpl::RestartAudioRenderer, weak_this_, time));
  }
}

// Runs when the restart's flush is done. The restart itself is not over yet: restarting_video_
// stays set until BUFFERING_HAVE_ENOUGH arrives.
void RendererImpl::RestartVideoRenderer(base::TimeDelta time) {
  DVLOG(3) << __func__;
  DCHECK(task_runner_->BelongsToCurrentThread());
  DCHECK(video_renderer_);
  restart_flush_pending_ = false;
  // An error meanwhile has stopped everything.
  if (state_ == STATE_ERROR)
    return;
  DCHECK_EQ(state_, STATE_PLAYING);
  video_ended_ = false;
  video_renderer_->StartPlayingFrom(time);
  // A postponed flush is taken up after the start, so that it finds a renderer that is playing
  // again.
  FlushIfAskedDuringRestart();
}

// The time is not used: audio goes on from its own time source, which was stopped but not moved
// when the restart began.
void RendererImpl::RestartAudioRenderer(base::TimeDelta /* time */) {
  DVLOG(3) << __func__;
  DCHECK(task_runner_->BelongsToCurrentThread());
  restart_flush_pending_ = false;
  if (state_ == STATE_ERROR)
    return;
  DCHECK_EQ(state_, STATE_PLAYING);
  DCHECK(time_source_);
  DCHECK(audio_renderer_);
  audio_ended_ = false;
  audio_renderer_->StartPlaying();
  FlushIfAskedDuringRestart();
}

void RendererImpl::FlushIfAskedDuringRestart() {
  if (!flush_after_restart_)
    return;
  flush_after_restart_ = false;
  // Flush stores the callback again and requires the member to be null, so it is taken out first.
  base::Closure flush_cb = std::move(flush_cb_);
  flush_cb_.Reset();
  Flush(flush_cb);
}

// Returns true when the change has been dealt with here, and false when OnBufferingStateChange
// should carry on with it as usual.
bool RendererImpl::HandleRestartedStreamBufferingChanges(DemuxerStream::Type type,
                                                         BufferingState new_buffering_state) {
  DCHECK(task_runner_->BelongsToCurrentThread());

  if (type == DemuxerStream::VIDEO && restarting_video_) {
    if (new_buffering_state != BUFFERING_HAVE_ENOUGH)
      return false;
    DVLOG(1) << __func__ << " Got BUFFERING_HAVE_ENOUGH for video stream, resuming playback.";
    // Posted rather than called: completion may run a queued change that flushes a renderer, and
    // that must not happen while this buffering change is still being processed.
    task_runner_->PostTask(FROM_HERE,
                           base::Bind(&RendererImpl::OnStreamRestartCompleted, weak_this_));
    // The restart's own underflow was deferred and audio kept playing: the
    // video renderer just needs to know time moves again.
    if (state_ == STATE_PLAYING && !deferred_video_underflow_cb_.IsCancelled()) {
      DVLOG(4) << "deferred_video_underflow_cb_.Cancel()";
      deferred_video_underflow_cb_.Cancel();
      video_buffering_state_ = new_buffering_state;
      if (playback_rate_ > 0)
        video_renderer_->OnTimeProgressing();
      return true;
    }
    return false;
  }

  if (type == DemuxerStream::AUDIO && restarting_audio_) {
    // The first report starts a timer and is recorded without pausing. When the timer fires, the
    // same call arrives with the callback still set, so it cancels the callback and falls through
    // to the normal path. The same happens at once if a video underflow is already deferred, as
    // both streams are then dry.
    if (new_buffering_state == BUFFERING_HAVE_NOTHING) {
      if (deferred_video_underflow_cb_.IsCancelled() &&
          deferred_audio_restart_underflow_cb_.IsCancelled()) {
        DVLOG(1) << __func__
                 << " Deferring BUFFERING_HAVE_NOTHING for audio stream which is being restarted.";
        audio_buffering_state_ = new_buffering_state;
        deferred_audio_restart_underflow_cb_.Reset(
            base::Bind(&RendererImpl::OnBufferingStateChange, weak_this_, type,
                       new_buffering_state));
        task_runner_->PostDelayedTask(
            FROM_HERE, deferred_audio_restart_underflow_cb_.callback(),
            base::TimeDelta::FromMilliseconds(kAudioRestartUnderflowThresholdMs));
        return true;
      }
      DVLOG(4) << "deferred_audio_restart_underflow_cb_.Cancel()";
      deferred_audio_restart_underflow_cb_.Cancel();
      return false;
    }

    DVLOG(1) << __func__ << " Got BUFFERING_HAVE_ENOUGH for audio stream, resuming playback.";
    DVLOG(4) << "deferred_audio_restart_underflow_cb_.Cancel()";
    deferred_audio_restart_underflow_cb_.Cancel();
    // The status change already stopped the clock; this tells the video
    // renderer, before the normal path starts playback again.
    PausePlayback();
    task_runner_->PostTask(FROM_HERE,
                           base::Bind(&RendererImpl::OnStreamRestartCompleted, weak_this_));
    return false;
  }

  return false;
}

// The flags go first, or the next action would see a restart in progress and queue itself again.
// One action runs per completion, because it may begin a restart of its own.
void RendererImpl::OnStreamRestartCompleted() {
  DCHECK(restarting_audio_ || restarting_video_);
  restarting_audio_ = false;
  restarting_video_ = false;
  if (!pending_actions_.empty()) {
    // Copied before pop_front, which destroys the stored closure.
    base::Closure next_action = pending_actions_.front();
    pending_actions_.pop_front();
    next_action.Run();
  }
}

// Decides on pausing and resuming by comparing whether playback lacked data before and after the
// change. Restart handling and the deferral of short video dips come first and may end the call
// early.
void RendererImpl::OnBufferingStateChange(DemuxerStream::Type type,
                                          BufferingState new_buffering_state) {
  DCHECK((type == DemuxerStream::AUDIO) || (type == DemuxerStream::VIDEO));
  BufferingState* buffering_state =
      type == DemuxerStream::AUDIO ? &audio_buffering_state_ : &video_buffering_state_;

  DVLOG(1) << __func__ << (type == DemuxerStream::AUDIO ? " audio " : " video ")
           << MediaLog::BufferingStateToString(*buffering_state) << " -> "
           << MediaLog::BufferingStateToString(new_buffering_state);
  DCHECK(task_runner_->BelongsToCurrentThread());

  // Read before anything below changes a buffering state, since the comparison at the end needs
  // the old answer.
  bool was_waiting_for_enough_data = WaitingForEnoughData();

  if (restarting_audio_ || restarting_video_) {
    if (HandleRestartedStreamBufferingChanges(type, new_buffering_state))
      return;
  }

  // A short video dip while audio plays on is not worth pausing for.
  if (audio_renderer_ && type == DemuxerStream::VIDEO && state_ == STATE_PLAYING) {
    // While the dip is deferred, video_buffering_state_ stays at BUFFERING_HAVE_ENOUGH. With 3000
    // ms, a recovery after 1000 ms cancels the timer and playback never pauses. Otherwise the
    // timer repeats this call; the callback is then still set, so the last condition fails and the
    // underflow is recorded and acted on.
    if (video_buffering_state_ == BUFFERING_HAVE_ENOUGH &&
        audio_buffering_state_ == BUFFERING_HAVE_ENOUGH &&
        new_buffering_state == BUFFERING_HAVE_NOTHING &&
        deferred_video_underflow_cb_.IsCancelled()) {
      DVLOG(4) << __func__ << " Deferring HAVE_NOTHING for video stream.";
      deferred_video_underflow_cb_.Reset(base::Bind(&RendererImpl::OnBufferingStateChange,
                                                    weak_this_, type, new_buffering_state));
      task_runner_->PostDelayedTask(FROM_HERE, deferred_video_underflow_cb_.callback(),
                                    video_underflow_threshold_);
      return;
    }

    DVLOG(4) << "deferred_video_underflow_cb_.Cancel()";
    deferred_video_underflow_cb_.Cancel();
  } else if (!deferred_video_underflow_cb_.IsCancelled() && type == DemuxerStream::AUDIO &&
             new_buffering_state == BUFFERING_HAVE_NOTHING) {
    // Audio ran out too: the deferred video underflow counts now.
    DVLOG(4) << "deferred_video_underflow_cb_.Cancel()";
    deferred_video_underflow_cb_.Cancel();
    video_buffering_state_ = new_buffering_state;
  }

  *buffering_state = new_buffering_state;

  if (state_ == STATE_PLAYING && underflow_disabled_for_testing_ && time_ticking_) {
    DVLOG(1) << "Update ignored because underflow is disabled for testing.";
    return;
  }

  // Acts on the change from enough to not enough. If video runs dry and audio follows, the second
  // report finds playback already waiting and the client is told once.
  if (!was_waiting_for_enough_data && WaitingForEnoughData()) {
    PausePlayback();
    client_->OnBufferingStateChange(BUFFERING_HAVE_NOTHING);
    return;
  }

  if (was_waiting_for_enough_data && !WaitingForEnoughData()) {
    // A renderer flushing for its restart cannot tick: audio counts as
    // having nothing until it has played again, and its recovery starts
    // playback.
    if (restarting_audio_ && restart_flush_pending_) {
      audio_buffering_state_ = BUFFERING_HAVE_NOTHING;
      return;
    }
    StartPlayback();
    client_->OnBufferingStateChange(BUFFERING_HAVE_ENOUGH);
    return;
  }
}

// A missing renderer does not hold playback back. Outside the playing state the answer is false,
// so the reports that arrive during a flush neither pause nor start anything.
bool RendererImpl::WaitingForEnoughData() const {
  DCHECK(task_runner_->BelongsToCurrentThread());
  if (state_ != STATE_PLAYING)
    return false;
  if (audio_renderer_ && audio_buffering_state_ != BUFFERING_HAVE_ENOUGH)
    return true;
  if (video_renderer_ && video_buffering_state_ != BUFFERING_HAVE_ENOUGH)
    return true;
  return false;
}

// May be called with the clock already stopped, as the audio restart does; the clock is then left
// alone and the video renderer is still told.
void RendererImpl::PausePlayback() {
  DVLOG(1) << __func__;
  DCHECK(task_runner_->BelongsToCurrentThread());
  switch (state_) {
    case STATE_PLAYING:
      DCHECK(PlaybackHasEnded() || WaitingForEnoughData() || restarting_audio_)
          << "Playback should only pause due to ending or underflowing or when restarting "
             "audio stream";
      break;
    case STATE_FLUSHING:
    case STATE_ERROR:
      break;
    case STATE_UNINITIALIZED:
    case STATE_INIT_PENDING_CDM:
    case STATE_INITIALIZING:
      NOTREACHED() << "Invalid state: " << state_;
      break;
  }

  if (time_ticking_) {
    time_ticking_ = false;
    time_source_->StopTicking();
  }
  // At rate zero time was not progressing for the video renderer, so there is no stop to announce.
  if (playback_rate_ > 0 && video_renderer_)
    video_renderer_->OnTimeStopped();
}

void RendererImpl::StartPlayback() {
  DVLOG(1) << __func__;
  DCHECK(task_runner_->BelongsToCurrentThread());
  DCHECK_EQ(state_, STATE_PLAYING);
  DCHECK(!time_ticking_);
  DCHECK(!WaitingForEnoughData());

  time_ticking_ = true;
  time_source_->StartTicking();
  // At rate zero the clock is started but video is not told; ApplyPlaybackRate sends the notice
  // when the rate rises above zero.
  if (playback_rate_ > 0 && video_renderer_)
    video_renderer_->OnTimeProgressing();
}

// Each stream may end once between flushes or restarts. An end reported outside the playing state,
// for instance during a flush, is ignored.
void RendererImpl::OnRendererEnded(DemuxerStream::Type type) {
  DVLOG(1) << __func__ << (type == DemuxerStream::AUDIO ? " audio" : " video");
  DCHECK(task_runner_->BelongsToCurrentThread());
  DCHECK((type == DemuxerStream::AUDIO) || (type == DemuxerStream::VIDEO));

  if (state_ != STATE_PLAYING)
    return;

  if (type == DemuxerStream::AUDIO) {
    DCHECK(!audio_ended_);
    audio_ended_ = true;
  } else {
    DCHECK(!video_ended_);
    video_ended_ = true;
    DCHECK(video_renderer_);
    // Video is told to stop as soon as its own stream has ended, even if the clock runs on for a
    // longer audio stream.
    video_renderer_->OnTimeStopped();
  }

  RunEndedCallbackIfNeeded();
}

// A missing renderer counts as ended. With 9 s of video and 10 s of audio this turns true when the
// audio ends.
bool RendererImpl::PlaybackHasEnded() const {
  DCHECK(task_runner_->BelongsToCurrentThread());
  if (audio_renderer_ && !audio_ended_)
    return false;
  if (video_renderer_ && !video_ended_)
    return false;
  return true;
}

void RendererImpl::RunEndedCallbackIfNeeded() {
  DVLOG(1) << __func__;
  DCHECK(task_runner_->BelongsToCurrentThread());

  if (!PlaybackHasEnded())
    return;

  // The clock may have been stopped by an underflow already. Where it still ticks it is stopped
  // before the client hears of the end, so media time no longer advances in OnEnded.
  if (time_ticking_)
    PausePlayback();

  client_->OnEnded();
}

// Reports a failure once and leaves the object in STATE_ERROR for good. During initialisation
// init_cb_ carries the error and the client's OnError is not called; later on the client gets it
// directly.
void RendererImpl::OnError(PipelineStatus error) {
  DVLOG(1) << __func__ << "(" << error << ")";
  DCHECK(task_runner_->BelongsToCurrentThread());
  DCHECK_NE(PIPELINE_OK, error) << "PIPELINE_OK isn't an error!";

  // The first error wins.
  if (state_ == STATE_ERROR)
    return;

  const State old_state = state_;
  // Changed before any callback runs, so a further error raised from inside one of them is
  // dropped.
  state_ = STATE_ERROR;

  if (!init_cb_.is_null()) {
    DCHECK(old_state == STATE_INITIALIZING || old_state == STATE_INIT_PENDING_CDM);
    FinishInitialization(error);
    return;
  }

  client_->OnError(error);

  // A flush in progress is answered here, after the error. Emptying flush_cb_ matters, because the
  // flush steps that may still complete check that it is null in the error state.
  if (!flush_cb_.is_null()) {
    base::Closure flush_cb = std::move(flush_cb_);
    flush_cb_.Reset();
    flush_cb.Run();
  }
}

// Like the three methods after it, this hands the report to the client unchanged, whatever the
// state.
void RendererImpl::OnStatisticsUpdate(const PipelineStatistics& stats) {
  DCHECK(task_runner_->BelongsToCurrentThread());
  client_->OnStatisticsUpdate(stats);
}

void RendererImpl::OnWaitingForDecryptionKey() {
  DCHECK(task_runner_->BelongsToCurrentThread());
  client_->OnWaitingForDecryptionKey();
}

void RendererImpl::OnVideoNaturalSizeChange(const gfx::Size& size) {
  DCHECK(task_runner_->BelongsToCurrentThread());
  client_->OnVideoNaturalSizeChange(size);
}

void RendererImpl::OnVideoOpacityChange(bool opaque) {
  DCHECK(task_runner_->BelongsToCurrentThread());
  client_->OnVideoOpacityChange(opaque);
}

}  // namespace media
