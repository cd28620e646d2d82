/*
 * Runs media playback as a state machine on a media thread, fronted by an object that lives on its
 * owner's thread. A call such as Seek() is checked on the owner's side, posted to the wrapper,
 * carried out there as a SerialRunner sequence of asynchronous steps, and answered by a task
 * posted back through a weak pointer, which runs the stored callback. What the owner polls, such
 * as media time, buffered ranges and statistics, skips the task queues and is read under one lock.
 * Start() works once per object, one start, seek, suspend or resume may be pending at a time, and
 * Stop() ends everything.
 */
#include "media/base/pipeline_impl.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/bind.h"
#include "base/bind_helpers.h"
#include "base/command_line.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/metrics/histogram_macros.h"
#include "base/single_thread_task_runner.h"
#include "base/synchronization/lock.h"
#include "base/synchronization/waitable_event.h"
#include "base/threading/thread_task_runner_handle.h"
#include "media/base/bind_to_current_loop.h"
#include "media/base/cdm_context.h"
#include "media/base/demuxer.h"
#include "media/base/media_log.h"
#include "media/base/media_switches.h"
#include "media/base/renderer.h"
#include "media/base/renderer_client.h"
#include "media/base/serial_runner.h"
#include "media/base/text_renderer.h"
#include "media/base/text_track_config.h"
#include "media/base/timestamp_constants.h"

namespace media {

// The media-thread half of the pipeline: owns the renderer and the text
// renderer, hosts the demuxer, and runs the state machine.
class PipelineImpl::RendererWrapper final : public DemuxerHost, public RendererClient {
 public:
  RendererWrapper(scoped_refptr<base::SingleThreadTaskRunner> media_task_runner,
                  scoped_refptr<MediaLog> media_log);
  ~RendererWrapper() override;

  void Start(Demuxer* demuxer,
             std::unique_ptr<Renderer> renderer,
             std::unique_ptr<TextRenderer> text_renderer,
             base::WeakPtr<PipelineImpl> weak_pipeline);
  void Stop(const base::Closure& stop_cb);
  void Seek(base::TimeDelta time);
  void Suspend();
  void Resume(std::unique_ptr<Renderer> renderer, base::TimeDelta time);
  void SetPlaybackRate(double playback_rate);
  void SetVolume(float volume);
  void SetCdm(CdmContext* cdm_context, const CdmAttachedCB& cdm_attached_cb);
  void OnEnabledAudioTracksChanged(const std::vector<MediaTrack::Id>& enabled_track_ids);
  void OnSelectedVideoTrackChanged(base::Optional<MediaTrack::Id> selected_track_id);

  // Called on the owner's thread, under the shared-state lock.
  base::TimeDelta GetMediaTime() const;
  Ranges<base::TimeDelta> GetBufferedTimeRanges() const;
  bool DidLoadingProgress();
  PipelineStatistics GetStatistics() const;

 private:
  // What the owner's thread reads while the media thread writes it.
  struct SharedState {
    // Replaced on the media thread alone, and under the lock, because the owner's thread calls
    // GetMediaTime() through it. The media thread may therefore read the pointer without the lock.
    std::unique_ptr<Renderer> renderer;
    // Set by each buffered-range report and cleared when the owner asks, so it means progress
    // since the last question.
    bool did_loading_progress = false;
    Ranges<base::TimeDelta> buffered_time_ranges;
    PipelineStatistics statistics;
    // kNoTimestamp unless suspended.
    base::TimeDelta suspend_timestamp = kNoTimestamp;
  };

  // DemuxerHost implementation.
  void OnBufferedTimeRangesChanged(const Ranges<base::TimeDelta>& ranges) override;
  void SetDuration(base::TimeDelta duration) override;
  void OnDemuxerError(PipelineStatus error) override;
  void AddTextStream(DemuxerStream* text_stream, const TextTrackConfig& config) override;
  void RemoveTextStream(DemuxerStream* text_stream) override;

  // RendererClient implementation.
  void OnError(PipelineStatus error) override;
  void OnEnded() override;
  void OnStatisticsUpdate(const PipelineStatistics& stats) override;
  void OnBufferingStateChange(BufferingState state) override;
  void OnWaitingForDecryptionKey() override;
  void OnVideoNaturalSizeChange(const gfx::Size& size) override;
  void OnVideoOpacityChange(bool opaque) override;
  void OnDurationChange(base::TimeDelta duration) override;

  void OnTextRendererEnded();
  void OnCdmAttached(const CdmAttachedCB& cdm_attached_cb, CdmContext* cdm_context, bool success);
  void AddTextStreamTask(DemuxerStream* text_stream, const TextTrackConfig& config);
  void RemoveTextStreamTask(DemuxerStream* text_stream);
  void CheckPlaybackEnded();

  void SetState(State next_state);
  void InitializeDemuxer(const PipelineStatusCB& done_cb);
  void ReportMetadata();
  void InitializeRenderer(const PipelineStatusCB& done_cb);
  void CompleteSeek(base::TimeDelta seek_time, PipelineStatus status);
  void CompleteSuspend(PipelineStatus status);
  void DestroyRenderer();
  void OnPipelineError(PipelineStatus error);

  const scoped_refptr<base::SingleThreadTaskRunner> media_task_runner_;
  // The owner's thread, taken from whichever thread constructs the wrapper. Client notifications
  // are posted here.
  const scoped_refptr<base::SingleThreadTaskRunner> main_task_runner_;
  const scoped_refptr<MediaLog> media_log_;

  // Dereferenced on the owner's thread, inside posted tasks. Once PipelineImpl::Stop() invalidates
  // it, tasks still queued do nothing.
  base::WeakPtr<PipelineImpl> weak_pipeline_;
  // Not owned. The caller of Start() has to keep it alive until the stop has run on the media
  // thread, which clears this pointer.
  Demuxer* demuxer_;
  std::unique_ptr<TextRenderer> text_renderer_;
  // The last requested rate and volume, kept in every state. CompleteSeek() hands them to the
  // renderer, so values set before the start or while suspended are not lost.
  double playback_rate_;
  float volume_;
  // The context to attach to the next renderer. It outlives a suspend, which destroys the renderer
  // it was attached to.
  CdmContext* cdm_context_;

  mutable base::Lock shared_state_lock_;
  SharedState shared_state_;

  State state_;
  // The first error passed to the owner. It is not reset, so at most one error reaches the owner
  // over the wrapper's life.
  PipelineStatus status_;
  // An error reported while suspending; the suspend's own outcome.
  PipelineStatus suspend_status_;

  // Whether each side has played to its end since the last start, seek or resume.
  // CheckPlaybackEnded() combines the two.
  bool renderer_ended_;
  bool text_renderer_ended_;

  // The step sequence in flight; destroying it cancels the sequence.
  std::unique_ptr<SerialRunner> pending_callbacks_;

  base::WeakPtr<RendererWrapper> weak_this_;
  // Declared last and so destroyed first: weak pointers to the wrapper die before the members
  // their tasks would use.
  base::WeakPtrFactory<RendererWrapper> weak_factory_;

  DISALLOW_COPY_AND_ASSIGN(RendererWrapper);
};

// Must run on the owner's thread, since main_task_runner_ is taken from the current thread.
// Everything that follows, apart from the polled getters and the demuxer's callbacks, happens on
// the media thread.
PipelineImpl::RendererWrapper::RendererWrapper(
    scoped_refptr<base::SingleThreadTaskRunner> media_task_runner,
    scoped_refptr<MediaLog> media_log)
    : media_task_runner_(std::move(media_task_runner)),
      main_task_runner_(base::ThreadTaskRunnerHandle::Get()),
      media_log_(std::move(media_log)),
      demuxer_(nullptr),
      playback_rate_(0),
      volume_(1.0f),
      cdm_context_(nullptr),
      state_(kCreated),
      status_(PIPELINE_OK),
      suspend_status_(PIPELINE_OK),
      renderer_ended_(false),
      text_renderer_ended_(false),
      weak_factory_(this) {
  // Made once and copied from then on, because the demuxer's callbacks bind it from arbitrary
  // threads. It is dereferenced on the media thread.
  weak_this_ = weak_factory_.GetWeakPtr();
  media_log_->AddEvent(media_log_->CreatePipelineStateChangedEvent(kCreated));
}

// Runs on the media thread through DeleteSoon(). A wrapper that was started must have been through
// Stop() by then; one that never started is still in kCreated.
PipelineImpl::RendererWrapper::~RendererWrapper() {
  DCHECK(media_task_runner_->BelongsToCurrentThread());
  DCHECK(state_ == kCreated || state_ == kStopped);
}

// Takes over the renderers, then launches the sequence that ends in CompleteSeek(). Failure of any
// step also ends there, with that step's status, and skips the steps after it.
void PipelineImpl::RendererWrapper::Start(Demuxer* demuxer,
                                          std::unique_ptr<Renderer> renderer,
                                          std::unique_ptr<TextRenderer> text_renderer,
                                          base::WeakPtr<PipelineImpl> weak_pipeline) {
  DCHECK(media_task_runner_->BelongsToCurrentThread());
  DCHECK_EQ(kCreated, state_) << "Received start in unexpected state: " << state_;

  SetState(kStarting);

  DCHECK(!demuxer_);
  DCHECK(!shared_state_.renderer);
  DCHECK(!text_renderer_);
  DCHECK(!renderer_ended_);
  DCHECK(!text_renderer_ended_);
  DCHECK(!weak_pipeline_);
  demuxer_ = demuxer;
  {
    base::AutoLock auto_lock(shared_state_lock_);
    shared_state_.renderer = std::move(renderer);
  }
  text_renderer_ = std::move(text_renderer);
  if (text_renderer_) {
    text_renderer_->Initialize(base::Bind(&RendererWrapper::OnTextRendererEnded, weak_this_));
  }
  // Has to be set before the sequence is launched. Once initialised, the demuxer may call
  // SetDuration() from another thread, which reads this field without a lock.
  weak_pipeline_ = weak_pipeline;

  // Demuxer first, then the metadata, then the renderer; the first seek
  // completes the start.
  DCHECK(!pending_callbacks_);
  SerialRunner::Queue fns;
  fns.Push(base::Bind(&RendererWrapper::InitializeDemuxer, weak_this_));
  // This step takes no callback, so it is pushed as a plain closure: the runner goes on as soon as
  // it returns.
  fns.Push(base::Closure(base::Bind(&RendererWrapper::ReportMetadata, weak_this_)));
  fns.Push(base::Bind(&RendererWrapper::InitializeRenderer, weak_this_));
  pending_callbacks_ = SerialRunner::Run(
      fns, base::Bind(&RendererWrapper::CompleteSeek, weak_this_, base::TimeDelta()));
}

// Tears everything down in dependency order. The pending sequence goes first, because its steps
// hold unretained pointers to the renderer, the text renderer and the demuxer. The renderers go
// next, while the demuxer they read from is still there, and the demuxer is stopped last.
void PipelineImpl::RendererWrapper::Stop(const base::Closure& stop_cb) {
  DCHECK(media_task_runner_->BelongsToCurrentThread());
  DCHECK(state_ != kStopping && state_ != kStopped);

  SetState(kStopping);

  // Playback that decoded no video adds no sample, so audio-only media does not fill the histogram
  // with zeros. The lock is not needed, as statistics are written on this thread only.
  if (shared_state_.statistics.video_frames_decoded > 0) {
    UMA_HISTOGRAM_COUNTS("Media.DroppedFrameCount",
                         shared_state_.statistics.video_frames_dropped);
  }

  // Steps not begun never run, nor does the done callback.
  pending_callbacks_.reset();

  DestroyRenderer();
  text_renderer_.reset();

  if (demuxer_) {
    demuxer_->Stop();
    demuxer_ = nullptr;
  }

  SetState(kStopped);

  // After whatever the demuxer and the renderer posted while stopping.
  media_task_runner_->PostTask(FROM_HERE, stop_cb);
}

// Stops the flow of old data, drops it, moves the demuxer and lets CompleteSeek() restart
// playback. The renderer itself is kept and flushed, unlike in a suspend and resume.
void PipelineImpl::RendererWrapper::Seek(base::TimeDelta time) {
  DCHECK(media_task_runner_->BelongsToCurrentThread());

  // The owner's side lets a seek through only when nothing else is pending. In the two states the
  // check allows for, OnPipelineError() drops the error, so a late seek has no effect.
  if (state_ != kPlaying) {
    DCHECK(state_ == kStopping || state_ == kStopped)
        << "Receive seek in unexpected state: " << state_;
    OnPipelineError(PIPELINE_ERROR_INVALID_STATE);
    return;
  }

  // Media need not begin at zero. With a demuxer start time of 2 s, a seek to 0 s goes to 2 s,
  // while a seek to 5 s stays at 5 s.
  const base::TimeDelta seek_timestamp = std::max(time, demuxer_->GetStartTime());

  SetState(kSeeking);
  // Cleared so that reaching the end again after the seek is reported again; OnEnded() ignores a
  // renderer already marked as ended.
  renderer_ended_ = false;
  text_renderer_ended_ = false;

  DCHECK(!pending_callbacks_);
  // Comes before the flush so that the renderer is not left waiting for data from the old
  // position.
  demuxer_->AbortPendingReads();

  // With text the order is text pause, renderer flush, text flush, demuxer seek; without it, just
  // the renderer flush and the demuxer seek. The demuxer moves last, so that nothing from the new
  // position is thrown away by a flush.
  SerialRunner::Queue bound_fns;
  if (text_renderer_) {
    bound_fns.Push(SerialRunner::BoundClosure(
        base::Bind(&TextRenderer::Pause, base::Unretained(text_renderer_.get()))));
  }
  // The unretained pointers in this queue rely on Stop() and CompleteSeek() dropping the sequence
  // before anything destroys the objects.
  bound_fns.Push(SerialRunner::BoundClosure(
      base::Bind(&Renderer::Flush, base::Unretained(shared_state_.renderer.get()))));
  if (text_renderer_) {
    bound_fns.Push(SerialRunner::BoundClosure(
        base::Bind(&TextRenderer::Flush, base::Unretained(text_renderer_.get()))));
  }
  bound_fns.Push(base::Bind(&Demuxer::Seek, base::Unretained(demuxer_), seek_timestamp));

  pending_callbacks_ = SerialRunner::Run(
      bound_fns, base::Bind(&RendererWrapper::CompleteSeek, weak_this_, seek_timestamp));
}

// Records the media time, pauses text and leaves the rest to CompleteSuspend(), which destroys the
// renderer. The demuxer stays, so Resume() needs just a new renderer and a time.
void PipelineImpl::RendererWrapper::Suspend() {
  DCHECK(media_task_runner_->BelongsToCurrentThread());

  if (state_ != kPlaying) {
    DCHECK(state_ == kStopping || state_ == kStopped)
        << "Receive suspend in unexpected state: " << state_;
    OnPipelineError(PIPELINE_ERROR_INVALID_STATE);
    return;
  }
  DCHECK(shared_state_.renderer);
  DCHECK(!pending_callbacks_);

  SetState(kSuspending);
  suspend_status_ = PIPELINE_OK;

  // Freeze the clock so that the media time kept below stays right.
  shared_state_.renderer->SetPlaybackRate(0.0);
  {
    // Recorded while the renderer still exists. From here GetMediaTime() answers with this value,
    // so the owner sees no jump to zero when the renderer goes away.
    base::AutoLock auto_lock(shared_state_lock_);
    shared_state_.suspend_timestamp = shared_state_.renderer->GetMediaTime();
    DCHECK(shared_state_.suspend_timestamp != kNoTimestamp);
  }

  // Without a text renderer the queue is empty and the runner goes straight to CompleteSuspend().
  // That method expects pending_callbacks_ to be set, so it relies on being run after this
  // assignment and not from within Run().
  SerialRunner::Queue fns;
  if (text_renderer_) {
    fns.Push(SerialRunner::BoundClosure(
        base::Bind(&TextRenderer::Pause, base::Unretained(text_renderer_.get()))));
  }
  pending_callbacks_ =
      SerialRunner::Run(fns, base::Bind(&RendererWrapper::CompleteSuspend, weak_this_));
}

// The reverse of a suspend: installs a fresh renderer, moves the demuxer, then initialises the
// renderer. Metadata is not reported again, since the demuxer is the same one that Start()
// initialised.
void PipelineImpl::RendererWrapper::Resume(std::unique_ptr<Renderer> renderer,
                                           base::TimeDelta timestamp) {
  DCHECK(media_task_runner_->BelongsToCurrentThread());

  if (state_ != kSuspended) {
    DCHECK(state_ == kStopping || state_ == kStopped)
        << "Receive resume in unexpected state: " << state_;
    OnPipelineError(PIPELINE_ERROR_INVALID_STATE);
    return;
  }
  DCHECK(!shared_state_.renderer);
  DCHECK(!pending_callbacks_);

  SetState(kResuming);
  {
    // suspend_timestamp is left set here. The new renderer has no usable clock yet, and
    // CompleteSeek() clears the value once it has.
    base::AutoLock auto_lock(shared_state_lock_);
    shared_state_.renderer = std::move(renderer);
  }
  renderer_ended_ = false;
  text_renderer_ended_ = false;

  const base::TimeDelta start_timestamp = std::max(timestamp, demuxer_->GetStartTime());

  // The demuxer seeks before the renderer is initialised, so the first data the new renderer reads
  // comes from the resume position.
  SerialRunner::Queue fns;
  fns.Push(base::Bind(&Demuxer::Seek, base::Unretained(demuxer_), start_timestamp));
  fns.Push(base::Bind(&RendererWrapper::InitializeRenderer, weak_this_));
  pending_callbacks_ = SerialRunner::Run(
      fns, base::Bind(&RendererWrapper::CompleteSeek, weak_this_, start_timestamp));
}

// In kSuspending the value is stored but not applied, which keeps the clock frozen at the recorded
// time.
void PipelineImpl::RendererWrapper::SetPlaybackRate(double playback_rate) {
  DCHECK(media_task_runner_->BelongsToCurrentThread());
  playback_rate_ = playback_rate;
  // Otherwise the next completed seek applies it.
  if (state_ == kPlaying)
    shared_state_.renderer->SetPlaybackRate(playback_rate_);
}

void PipelineImpl::RendererWrapper::SetVolume(float volume) {
  DCHECK(media_task_runner_->BelongsToCurrentThread());
  volume_ = volume;
  if (state_ == kPlaying)
    shared_state_.renderer->SetVolume(volume_);
}

// Attaches the context now if there is a renderer, else keeps it for later and reports success at
// once. That early success means the context was accepted, not that a renderer has taken it.
void PipelineImpl::RendererWrapper::SetCdm(CdmContext* cdm_context,
                                           const CdmAttachedCB& cdm_attached_cb) {
  DCHECK(media_task_runner_->BelongsToCurrentThread());

  // Without a renderer the next InitializeRenderer attaches it.
  if (!shared_state_.renderer) {
    cdm_context_ = cdm_context;
    cdm_attached_cb.Run(true);
    return;
  }

  shared_state_.renderer->SetCdm(
      cdm_context,
      base::Bind(&RendererWrapper::OnCdmAttached, weak_this_, cdm_attached_cb, cdm_context));
}

void PipelineImpl::RendererWrapper::OnCdmAttached(const CdmAttachedCB& cdm_attached_cb,
                                                  CdmContext* cdm_context,
                                                  bool success) {
  DCHECK(media_task_runner_->BelongsToCurrentThread());
  // Kept only once the renderer has accepted it. After a refusal the previous context stays and is
  // the one offered to the next renderer.
  if (success)
    cdm_context_ = cdm_context;
  cdm_attached_cb.Run(success);
}

// Tells the demuxer which audio tracks to deliver and from what time. Before the start and once
// stopping there is no demuxer to tell, so the change is dropped.
void PipelineImpl::RendererWrapper::OnEnabledAudioTracksChanged(
    const std::vector<MediaTrack::Id>& enabled_track_ids) {
  DCHECK(media_task_runner_->BelongsToCurrentThread());
  if (state_ == kStopping || state_ == kStopped || state_ == kCreated)
    return;

  DCHECK(demuxer_);
  DCHECK(shared_state_.renderer || (state_ != kPlaying));
  // Only in kPlaying is the renderer certain to exist with a running clock; while suspended it is
  // null. In the other states the demuxer's start time is passed instead.
  base::TimeDelta current_time = state_ == kPlaying ? shared_state_.renderer->GetMediaTime()
                                                    : demuxer_->GetStartTime();
  demuxer_->OnEnabledAudioTracksChanged(enabled_track_ids, current_time);
}

// Works like the audio variant, except that an empty optional can be passed, which carries no
// track id at all.
void PipelineImpl::RendererWrapper::OnSelectedVideoTrackChanged(
    base::Optional<MediaTrack::Id> selected_track_id) {
  DCHECK(media_task_runner_->BelongsToCurrentThread());
  if (state_ == kStopping || state_ == kStopped || state_ == kCreated)
    return;

  DCHECK(demuxer_);
  DCHECK(shared_state_.renderer || (state_ != kPlaying));
  base::TimeDelta current_time = state_ == kPlaying ? shared_state_.renderer->GetMediaTime()
                                                    : demuxer_->GetStartTime();
  demuxer_->OnSelectedVideoTrackChanged(selected_track_id, current_time);
}

// Called on the owner's thread while the renderer belongs to the media thread. Holding the lock
// during the renderer call keeps DestroyRenderer() from taking the renderer away in the middle. A
// suspend's recorded time wins over the renderer, and with neither the answer is zero.
base::TimeDelta PipelineImpl::RendererWrapper::GetMediaTime() const {
  DCHECK(main_task_runner_->BelongsToCurrentThread());
  base::AutoLock auto_lock(shared_state_lock_);
  if (shared_state_.suspend_timestamp != kNoTimestamp)
    return shared_state_.suspend_timestamp;
  return shared_state_.renderer ? shared_state_.renderer->GetMediaTime() : base::TimeDelta();
}

Ranges<base::TimeDelta> PipelineImpl::RendererWrapper::GetBufferedTimeRanges() const {
  DCHECK(main_task_runner_->BelongsToCurrentThread());
  base::AutoLock auto_lock(shared_state_lock_);
  return shared_state_.buffered_time_ranges;
}

// Reading clears the flag, so of two calls with no range report between them the second returns
// false. This suits one poller; a second one would take answers from the first.
bool PipelineImpl::RendererWrapper::DidLoadingProgress() {
  DCHECK(main_task_runner_->BelongsToCurrentThread());
  base::AutoLock auto_lock(shared_state_lock_);
  bool did_progress = shared_state_.did_loading_progress;
  shared_state_.did_loading_progress = false;
  return did_progress;
}

PipelineStatistics PipelineImpl::RendererWrapper::GetStatistics() const {
  DCHECK(main_task_runner_->BelongsToCurrentThread());
  base::AutoLock auto_lock(shared_state_lock_);
  return shared_state_.statistics;
}

void PipelineImpl::RendererWrapper::OnBufferedTimeRangesChanged(
    const Ranges<base::TimeDelta>& ranges) {
  // Any thread.
  base::AutoLock auto_lock(shared_state_lock_);
  // Set on every report, even if the ranges equal the previous ones. Flag and ranges change under
  // the same lock, so a reader that sees the flag finds the new ranges as well.
  shared_state_.did_loading_progress = true;
  shared_state_.buffered_time_ranges = ranges;
}

void PipelineImpl::RendererWrapper::SetDuration(base::TimeDelta duration) {
  // Any thread.
  media_log_->AddEvent(
      media_log_->CreateTimeEvent(MediaLogEvent::DURATION_SET, "duration", duration));
  // One sample per duration report, not per playback: media whose duration is updated three times
  // counts three times. Durations above one hour share the overflow bucket.
  UMA_HISTOGRAM_CUSTOM_TIMES("Media.Duration", duration, base::TimeDelta::FromMilliseconds(1),
                             base::TimeDelta::FromHours(1), 50);

  main_task_runner_->PostTask(
      FROM_HERE, base::Bind(&PipelineImpl::OnDurationChange, weak_pipeline_, duration));
}

// Posting does two things: it brings the error to the thread that owns the state, and lets the
// demuxer call finish before the error is handled.
void PipelineImpl::RendererWrapper::OnDemuxerError(PipelineStatus error) {
  // Any thread.
  media_task_runner_->PostTask(
      FROM_HERE, base::Bind(&RendererWrapper::OnPipelineError, weak_this_, error));
}

// The stream is looked at later, on the media thread. If the wrapper is gone by then the weak
// pointer drops the task, and without a text renderer the task does nothing.
void PipelineImpl::RendererWrapper::AddTextStream(DemuxerStream* text_stream,
                                                  const TextTrackConfig& config) {
  // Any thread.
  media_task_runner_->PostTask(FROM_HERE, base::Bind(&RendererWrapper::AddTextStreamTask,
                                                     weak_this_, text_stream, config));
}

void PipelineImpl::RendererWrapper::RemoveTextStream(DemuxerStream* text_stream) {
  // Any thread.
  media_task_runner_->PostTask(
      FROM_HERE, base::Bind(&RendererWrapper::RemoveTextStreamTask, weak_this_, text_stream));
}

void PipelineImpl::RendererWrapper::AddTextStreamTask(DemuxerStream* text_stream,
                                                      const TextTrackConfig& config) {
  DCHECK(media_task_runner_->BelongsToCurrentThread());
  if (text_renderer_)
    text_renderer_->AddTextStream(text_stream, config);
}

void PipelineImpl::RendererWrapper::RemoveTextStreamTask(DemuxerStream* text_stream) {
  DCHECK(media_task_runner_->BelongsToCurrentThread());
  if (text_renderer_)
    text_renderer_->RemoveTextStream(text_stream);
}

void PipelineImpl::RendererWrapper::OnError(PipelineStatus error) {
  DCHECK(media_task_runner_->BelongsToCurrentThread());
  // Handled after the operation that may be running now.
  media_task_runner_->PostTask(
      FROM_HERE, base::Bind(&RendererWrapper::OnPipelineError, weak_this_, error));
}

// The event is logged for each report, including those the check below filters out.
void PipelineImpl::RendererWrapper::OnEnded() {
  DCHECK(media_task_runner_->BelongsToCurrentThread());
  media_log_->AddEvent(media_log_->CreateEvent(MediaLogEvent::ENDED));

  // A renderer whose track was switched after its end ends again; playback
  // has ended once already.
  if (state_ != kPlaying || renderer_ended_)
    return;

  renderer_ended_ = true;
  CheckPlaybackEnded();
}

void PipelineImpl::RendererWrapper::OnTextRendererEnded() {
  DCHECK(media_task_runner_->BelongsToCurrentThread());
  media_log_->AddEvent(media_log_->CreateEvent(MediaLogEvent::TEXT_ENDED));

  // An end that arrives during a seek or a suspend belongs to the old position and is not
  // recorded.
  if (state_ != kPlaying)
    return;

  DCHECK(!text_renderer_ended_);
  text_renderer_ended_ = true;
  CheckPlaybackEnded();
}

// Called whenever either side ends, and passes the end on once both are done. If the renderer ends
// while text tracks are still running, this returns without a word, and the later call from
// OnTextRendererEnded() posts the end.
void PipelineImpl::RendererWrapper::CheckPlaybackEnded() {
  DCHECK(media_task_runner_->BelongsToCurrentThread());

  if (shared_state_.renderer && !renderer_ended_)
    return;

  // A text renderer without tracks never holds playback back.
  if (text_renderer_ && text_renderer_->HasTracks() && !text_renderer_ended_)
    return;

  // An error reported before the end stands: the pipeline is stopping.
  if (status_ != PIPELINE_OK)
    return;
  main_task_runner_->PostTask(FROM_HERE, base::Bind(&PipelineImpl::OnEnded, weak_pipeline_));
}

// Adds one report to the running totals. Reports carry increments: 30 frames decoded with 2
// dropped, then 25 with 1, gives 55 and 3. Passing cumulative figures here would count them
// repeatedly.
void PipelineImpl::RendererWrapper::OnStatisticsUpdate(const PipelineStatistics& stats) {
  DVLOG(3) << __func__;
  DCHECK(media_task_runner_->BelongsToCurrentThread());

  base::AutoLock auto_lock(shared_state_lock_);
  shared_state_.statistics.audio_bytes_decoded += stats.audio_bytes_decoded;
  shared_state_.statistics.video_bytes_decoded += stats.video_bytes_decoded;
  shared_state_.statistics.video_frames_decoded += stats.video_frames_decoded;
  shared_state_.statistics.video_frames_dropped += stats.video_frames_dropped;
  shared_state_.statistics.audio_memory_usage += stats.audio_memory_usage;
  shared_state_.statistics.video_memory_usage += stats.video_memory_usage;

  // The keyframe distance is an average, so it replaces the old value instead of being added.
  // kNoTimestamp means this report brings none, and an unchanged value is not announced again.
  if (stats.video_average_keyframe_distance != kNoTimestamp &&
      stats.video_average_keyframe_distance !=
          shared_state_.statistics.video_average_keyframe_distance) {
    shared_state_.statistics.video_average_keyframe_distance =
        stats.video_average_keyframe_distance;
    main_task_runner_->PostTask(
        FROM_HERE,
        base::Bind(&PipelineImpl::OnVideoAverageKeyframeDistanceUpdate, weak_pipeline_));
  }
}

// Like the notifications that follow, this only changes threads. Order is kept, because they are
// all posted to the same runner.
void PipelineImpl::RendererWrapper::OnBufferingStateChange(BufferingState state) {
  DCHECK(media_task_runner_->BelongsToCurrentThread());
  DVLOG(2) << __func__ << "(" << state << ") ";

  main_task_runner_->PostTask(
      FROM_HERE, base::Bind(&PipelineImpl::OnBufferingStateChange, weak_pipeline_, state));
}

void PipelineImpl::RendererWrapper::OnWaitingForDecryptionKey() {
  DCHECK(media_task_runner_->BelongsToCurrentThread());
  main_task_runner_->PostTask(
      FROM_HERE, base::Bind(&PipelineImpl::OnWaitingForDecryptionKey, weak_pipeline_));
}

void PipelineImpl::RendererWrapper::OnVideoNaturalSizeChange(const gfx::Size& size) {
  DCHECK(media_task_runner_->BelongsToCurrentThread());
  main_task_runner_->PostTask(
      FROM_HERE, base::Bind(&PipelineImpl::OnVideoNaturalSizeChange, weak_pipeline_, size));
}

void PipelineImpl::RendererWrapper::OnVideoOpacityChange(bool opaque) {
  DCHECK(media_task_runner_->BelongsToCurrentThread());
  main_task_runner_->PostTask(
      FROM_HERE, base::Bind(&PipelineImpl::OnVideoOpacityChange, weak_pipeline_, opaque));
}

// Duration reports from the renderer take the same path as the demuxer's: log, histogram, then the
// owner.
void PipelineImpl::RendererWrapper::OnDurationChange(base::TimeDelta duration) {
  SetDuration(duration);
}

// Changes the state and logs it, without checking whether the transition is legal. The callers
// check the state they come from.
void PipelineImpl::RendererWrapper::SetState(State next_state) {
  DCHECK(media_task_runner_->BelongsToCurrentThread());
  DVLOG(1) << GetStateString(state_) << " -> " << GetStateString(next_state);

  state_ = next_state;
  media_log_->AddEvent(media_log_->CreatePipelineStateChangedEvent(next_state));
}

// The runner's callback goes straight to the demuxer, so the next step waits for its answer. From
// this call on the demuxer knows this object as its host, and the last argument tells it whether
// text streams are wanted.
void PipelineImpl::RendererWrapper::InitializeDemuxer(const PipelineStatusCB& done_cb) {
  DCHECK(media_task_runner_->BelongsToCurrentThread());
  demuxer_->Initialize(this, done_cb, !!text_renderer_);
}

// Builds the description of the media from the demuxer's streams. It is posted before the start
// can complete, so the client receives the metadata ahead of the start callback.
void PipelineImpl::RendererWrapper::ReportMetadata() {
  DCHECK(media_task_runner_->BelongsToCurrentThread());

  PipelineMetadata metadata;
  if (demuxer_->GetType() == MediaResource::Type::URL) {
    // The renderer finds out for itself.
    metadata.has_audio = true;
    metadata.has_video = true;
  } else {
    metadata.timeline_offset = demuxer_->GetTimelineOffset();
    for (DemuxerStream* stream : demuxer_->GetAllStreams()) {
      // The first video stream and the first audio stream describe the media; further streams of
      // the same type are passed over.
      if (stream->type() == DemuxerStream::VIDEO && !metadata.has_video) {
        metadata.has_video = true;
        metadata.natural_size = stream->video_decoder_config().natural_size();
        metadata.video_rotation = stream->video_rotation();
        // Turned by a quarter, the picture swaps its sides: 1920x1080 with a rotation of 90 is
        // reported as 1080x1920. At 0 or 180 degrees the size stays. The decoder config below
        // keeps the unrotated size.
        if (metadata.video_rotation == VIDEO_ROTATION_90 ||
            metadata.video_rotation == VIDEO_ROTATION_270) {
          metadata.natural_size =
              gfx::Size(metadata.natural_size.height(), metadata.natural_size.width());
        }
        metadata.video_decoder_config = stream->video_decoder_config();
      }
      if (stream->type() == DemuxerStream::AUDIO && !metadata.has_audio) {
        metadata.has_audio = true;
        metadata.audio_decoder_config = stream->audio_decoder_config();
      }
    }
  }

  main_task_runner_->PostTask(
      FROM_HERE, base::Bind(&PipelineImpl::OnMetadata, weak_pipeline_, metadata));
}

// Shared by start and resume. Media with nothing to play fails here through done_cb, which takes
// the error to CompleteSeek() without touching the renderer.
void PipelineImpl::RendererWrapper::InitializeRenderer(const PipelineStatusCB& done_cb) {
  DCHECK(media_task_runner_->BelongsToCurrentThread());

  switch (demuxer_->GetType()) {
    case MediaResource::Type::URL:
      if (!demuxer_->GetMediaUrlParams().media_url.is_valid()) {
        DVLOG(1) << "Error: demuxer does not have a valid URL.";
        done_cb.Run(PIPELINE_ERROR_COULD_NOT_RENDER);
        return;
      }
      break;
    case MediaResource::Type::STREAM:
      if (demuxer_->GetAllStreams().empty()) {
        DVLOG(1) << "Error: demuxer does not have an audio or a video stream.";
        done_cb.Run(PIPELINE_ERROR_COULD_NOT_RENDER);
        return;
      }
      break;
  }

  // Attached before Initialize() so that it is in place when the renderer sets up its streams. The
  // result is ignored, because the caller of SetCdm() has already had its answer.
  if (cdm_context_)
    shared_state_.renderer->SetCdm(cdm_context_, base::Bind(&IgnoreCdmAttached));

  shared_state_.renderer->Initialize(demuxer_, this, done_cb);
}

// The common end of start, seek and resume, on success and on failure. On success it starts the
// renderer at the target, restores rate and volume, and enters kPlaying; on failure it leaves the
// state as it is and reports the error.
void PipelineImpl::RendererWrapper::CompleteSeek(base::TimeDelta seek_time,
                                                 PipelineStatus status) {
  DCHECK(media_task_runner_->BelongsToCurrentThread());
  DCHECK(state_ == kStarting || state_ == kSeeking || state_ == kResuming);

  if (state_ == kStarting) {
    // Counts successes as well as failures, but not a start cut short by Stop(), since that
    // cancels this callback. The histogram's bound is exclusive, hence the + 1.
    UMA_HISTOGRAM_ENUMERATION("Media.PipelineStatus.Start", status, PIPELINE_STATUS_MAX + 1);
  }

  DCHECK(pending_callbacks_);
  pending_callbacks_.reset();

  if (status != PIPELINE_OK) {
    OnPipelineError(status);
    return;
  }

  // Seek() and Resume() have already applied the lower limit, but Start() passes zero. For media
  // that begins at 2 s, this is where playback from 0 s becomes playback from 2 s.
  shared_state_.renderer->StartPlayingFrom(std::max(seek_time, demuxer_->GetStartTime()));
  {
    // Cleared after StartPlayingFrom(), so that the owner's reads switch from the recorded time to
    // a clock that already stands at the new position.
    base::AutoLock auto_lock(shared_state_lock_);
    shared_state_.suspend_timestamp = kNoTimestamp;
  }

  if (text_renderer_)
    text_renderer_->StartPlaying();

  // Suspend() set the renderer's rate to zero but left playback_rate_ alone. A pipeline suspended
  // at 1.5 therefore resumes at 1.5, on a renderer that has never heard of that rate.
  shared_state_.renderer->SetPlaybackRate(playback_rate_);
  shared_state_.renderer->SetVolume(volume_);

  SetState(kPlaying);
  main_task_runner_->PostTask(FROM_HERE, base::Bind(&PipelineImpl::OnSeekDone, weak_pipeline_));
}

// Second half of a suspend. The status comes from the runner if a step failed, otherwise from an
// error that OnPipelineError() noted in the meantime.
void PipelineImpl::RendererWrapper::CompleteSuspend(PipelineStatus status) {
  DCHECK(media_task_runner_->BelongsToCurrentThread());
  DCHECK_EQ(kSuspending, state_);

  DCHECK(pending_callbacks_);
  pending_callbacks_.reset();

  // A failed suspend still suspends, and the owner hears why it failed.
  if (status == PIPELINE_OK)
    status = suspend_status_;
  if (status != PIPELINE_OK)
    LOG(WARNING) << "Encountered pipeline error while suspending: " << status;

  DestroyRenderer();
  {
    // Memory usage is a sum of increments, and the renderer that held the memory is gone. Without
    // the reset the next renderer's usage would be added on top. Byte and frame counts are kept,
    // as they cover the whole playback.
    base::AutoLock auto_lock(shared_state_lock_);
    shared_state_.statistics.audio_memory_usage = 0;
    shared_state_.statistics.video_memory_usage = 0;
  }

  // Reads issued for the old renderer must not linger.
  demuxer_->AbortPendingReads();

  SetState(kSuspended);
  main_task_runner_->PostTask(
      FROM_HERE, base::Bind(&PipelineImpl::OnSuspendDone, weak_pipeline_, status));
}

void PipelineImpl::RendererWrapper::DestroyRenderer() {
  DCHECK(media_task_runner_->BelongsToCurrentThread());

  // The owner's thread may be inside the renderer's GetMediaTime() under
  // the lock; destroy outside it.
  std::unique_ptr<Renderer> renderer;
  {
    base::AutoLock auto_lock(shared_state_lock_);
    // Leaves the shared pointer null under the lock. The old renderer is destroyed when the local
    // goes out of scope, after the lock is released. With no renderer this does nothing, so Stop()
    // may call it while suspended.
    renderer.swap(shared_state_.renderer);
  }
}

// Decides by state what becomes of an error: the first one during normal operation goes to the
// owner, one during a suspend is folded into the suspend's outcome, and the rest are dropped.
void PipelineImpl::RendererWrapper::OnPipelineError(PipelineStatus error) {
  DCHECK(media_task_runner_->BelongsToCurrentThread());
  DCHECK_NE(PIPELINE_OK, error) << "PIPELINE_OK isn't an error!";

  if (status_ != PIPELINE_OK)
    return;

  // A suspend in flight reports it as its outcome. Other errors while
  // suspended or stopping are dropped, so that a later error can still be
  // reported after a resume.
  if (state_ == kSuspending) {
    // The first error wins. It goes out with OnSuspendDone() and status_ stays at PIPELINE_OK, so
    // the suspend callback hears of it while the pipeline remains resumable.
    if (suspend_status_ == PIPELINE_OK)
      suspend_status_ = error;
    return;
  }
  if (state_ == kStopping || state_ == kStopped || state_ == kSuspended)
    return;

  // The state is not changed here. The owner's OnError() calls Stop(), which comes back as a
  // posted task; until it arrives state_ may still be kPlaying, which is why CheckPlaybackEnded()
  // looks at status_ too.
  status_ = error;
  main_task_runner_->PostTask(FROM_HERE,
                              base::Bind(&PipelineImpl::OnError, weak_pipeline_, error));
}

// static
const char* PipelineImpl::GetStateString(State state) {
  // There is no default case, so a compiler that checks switches over enums can point out a state
  // that was added without a name.
  switch (state) {
    case kCreated:
      return "kCreated";
    case kStarting:
      return "kStarting";
    case kSeeking:
      return "kSeeking";
    case kPlaying:
      return "kPlaying";
    case kStopping:
      return "kStopping";
    case kStopped:
      return "kStopped";
    case kSuspending:
      return "kSuspending";
    case kSuspended:
      return "kSuspended";
    case kResuming:
      return "kResuming";
  }
  NOTREACHED();
  return "INVALID";
}

// Must run on the owner's thread, where all other methods are expected as well. The wrapper is
// created here rather than in Start(), so volume, rate and CDM can be set beforehand. The rate
// begins at zero, so playback does not advance until SetPlaybackRate() is called.
PipelineImpl::PipelineImpl(const scoped_refptr<base::SingleThreadTaskRunner>& media_task_runner,
                           MediaLog* media_log)
    : media_task_runner_(media_task_runner),
      media_log_(media_log),
      client_(nullptr),
      playback_rate_(0),
      volume_(1.0f),
      weak_factory_(this) {
  DVLOG(2) << __func__;
  renderer_wrapper_.reset(new RendererWrapper(media_task_runner_, media_log_));
}

// The wrapper is handed to the media thread for deletion, not deleted here. If both halves share a
// thread, the posted stop is ahead of the deletion in the queue, so the wrapper is already stopped
// when its destructor checks.
PipelineImpl::~PipelineImpl() {
  DVLOG(2) << __func__;
  DCHECK(thread_checker_.CalledOnValidThread());
  // An owner that forgot to stop: stop here, before the wrapper goes.
  if (IsRunning()) {
    MEDIA_LOG(ERROR, media_log_) << "Pipeline destroyed while running; stopping it";
    Stop();
  }
  DCHECK(!client_) << "Stop() must complete before destroying object";
  DCHECK(seek_cb_.is_null());
  DCHECK(suspend_cb_.is_null());
  DCHECK(!weak_factory_.HasWeakPtrs());

  // After every task already posted to the wrapper.
  media_task_runner_->DeleteSoon(FROM_HERE, renderer_wrapper_.release());
}

// Checks the arguments, records the pending start and posts it. The result comes through seek_cb,
// or through OnError() by way of the same callback. A refused start destroys the renderer it was
// given when it returns.
void PipelineImpl::Start(Demuxer* demuxer,
                         std::unique_ptr<Renderer> renderer,
                         Client* client,
                         const PipelineStatusCB& seek_cb) {
  DVLOG(2) << __func__;
  DCHECK(thread_checker_.CalledOnValidThread());
  if (!demuxer || !renderer || !client) {
    RefuseCall("Start", "a demuxer, a renderer and a client are needed", seek_cb);
    return;
  }
  // started_ is not cleared by Stop(), which is how a stopped pipeline is told from a new one.
  if (started_) {
    RefuseCall("Start", IsRunning() ? "already started" : "a stopped pipeline is not restarted",
               seek_cb);
    return;
  }
  if (seek_cb.is_null()) {
    RefuseCall("Start", "no callback", seek_cb);
    return;
  }
  DCHECK(!client_);
  DCHECK(seek_cb_.is_null());

  started_ = true;
  client_ = client;
  seek_cb_ = seek_cb;
  last_media_time_ = base::TimeDelta();
  // The renderer has no clock before it is initialised: until the start
  // completes, media time is zero.
  seek_time_ = base::TimeDelta();

  std::unique_ptr<TextRenderer> text_renderer;
  if (base::CommandLine::ForCurrentProcess()->HasSwitch(switches::kEnableInbandTextTracks)) {
    // The text renderer runs on the media thread, while text tracks are added through the client
    // here. BindToCurrentLoop() brings the request back to this thread, and the weak pointer drops
    // it after a stop.
    text_renderer.reset(new TextRenderer(
        media_task_runner_,
        BindToCurrentLoop(base::Bind(&PipelineImpl::OnAddTextTrack, weak_factory_.GetWeakPtr()))));
  }

  // Unretained is used for the wrapper throughout this class. It holds because the destructor
  // deletes the wrapper with a task on this same runner, behind all tasks posted earlier.
  media_task_runner_->PostTask(
      FROM_HERE,
      base::Bind(&RendererWrapper::Start, base::Unretained(renderer_wrapper_.get()), demuxer,
                 base::Passed(&renderer), base::Passed(&text_renderer),
                 weak_factory_.GetWeakPtr()));
}

// Returns with the client detached and the pending callbacks dropped without being run. When the
// halves have separate threads it also blocks until the media thread has stopped the demuxer and
// destroyed the renderers, so the caller may then destroy the demuxer.
void PipelineImpl::Stop() {
  DVLOG(2) << __func__;
  DCHECK(thread_checker_.CalledOnValidThread());

  if (!IsRunning()) {
    DVLOG(2) << "Media pipeline isn't running. Ignoring Stop()";
    return;
  }

  // Waiting here would hang: the task that signals the event could not run while this thread is
  // blocked on it.
  if (media_task_runner_->BelongsToCurrentThread()) {
    // One thread for both halves: the wrapper stops when the loop gets to it.
    media_task_runner_->PostTask(FROM_HERE,
                                 base::Bind(&RendererWrapper::Stop,
                                            base::Unretained(renderer_wrapper_.get()),
                                            base::Bind(&base::DoNothing)));
  } else {
    base::WaitableEvent waiter(base::WaitableEvent::ResetPolicy::AUTOMATIC,
                               base::WaitableEvent::InitialState::NOT_SIGNALED);
    // A task that could not be posted would leave the wait below without an end, so failure to
    // post is fatal. The event can live on the stack because this frame stays until it is
    // signalled.
    CHECK(media_task_runner_->PostTask(
        FROM_HERE, base::Bind(&RendererWrapper::Stop, base::Unretained(renderer_wrapper_.get()),
                              base::Bind(&base::WaitableEvent::Signal,
                                         base::Unretained(&waiter)))));
    waiter.Wait();
  }

  seek_cb_.Reset();
  suspend_cb_.Reset();
  suspended_ = false;
  client_ = nullptr;

  // Nothing the wrapper has posted reaches the client now.
  weak_factory_.InvalidateWeakPtrs();
}

// Accepts a seek when the pipeline runs, is not suspended and has nothing pending. A refused seek
// is still answered, with an error, and leaves the seek state alone.
void PipelineImpl::Seek(base::TimeDelta time, const PipelineStatusCB& seek_cb) {
  DCHECK(thread_checker_.CalledOnValidThread());

  if (!IsRunning()) {
    DLOG(ERROR) << "Media pipeline isn't running. Ignoring Seek().";
    // Answer, so that a caller waiting for the seek does not hang.
    if (!seek_cb.is_null()) {
      base::ThreadTaskRunnerHandle::Get()->PostTask(
          FROM_HERE, base::Bind(seek_cb, PIPELINE_ERROR_INVALID_STATE));
    }
    return;
  }
  const char* reason = seek_cb.is_null() ? "no callback" : WhyBusy();
  if (!reason && suspended_)
    reason = "suspended";
  if (reason) {
    RefuseCall("Seek", reason, seek_cb);
    return;
  }

  seek_cb_ = seek_cb;
  seek_time_ = time;
  // Without this reset a seek back from 60 s to 10 s would stay pinned at 60 s, because
  // GetMediaTime() does not go below the last reported time.
  last_media_time_ = base::TimeDelta();
  DVLOG(2) << __func__ << " to " << time.InMicroseconds();
  media_task_runner_->PostTask(
      FROM_HERE,
      base::Bind(&RendererWrapper::Seek, base::Unretained(renderer_wrapper_.get()), time));
}

void PipelineImpl::Suspend(const PipelineStatusCB& suspend_cb) {
  DVLOG(2) << __func__;
  DCHECK(thread_checker_.CalledOnValidThread());
  // The first condition that applies names the reason. Once this passes, seek_cb_ and suspend_cb_
  // are both empty, so the two are not pending together.
  const char* reason = suspend_cb.is_null() ? "no callback"
                       : !IsRunning()       ? "not running"
                       : suspended_         ? "already suspended"
                                            : WhyBusy();
  if (reason) {
    RefuseCall("Suspend", reason, suspend_cb);
    return;
  }

  // suspended_ is not set yet. It changes when the wrapper reports back, and until then WhyBusy()
  // turns away other operations.
  suspend_cb_ = suspend_cb;
  media_task_runner_->PostTask(
      FROM_HERE,
      base::Bind(&RendererWrapper::Suspend, base::Unretained(renderer_wrapper_.get())));
}

void PipelineImpl::Resume(std::unique_ptr<Renderer> renderer,
                          base::TimeDelta time,
                          const PipelineStatusCB& seek_cb) {
  DVLOG(2) << __func__;
  DCHECK(thread_checker_.CalledOnValidThread());
  // The pending check comes before the suspended check. During an unfinished suspend suspended_ is
  // still false, so the caller is told that a suspend is pending and not that there is none.
  const char* reason = seek_cb.is_null() ? "no callback"
                       : !renderer       ? "no renderer"
                       : !IsRunning()    ? "not running"
                       : WhyBusy();
  if (!reason && !suspended_)
    reason = "not suspended";
  if (reason) {
    RefuseCall("Resume", reason, seek_cb);
    return;
  }

  // Cleared on acceptance, not on completion. From here the pending seek_cb_ blocks other calls,
  // and a resume that fails ends in Stop().
  suspended_ = false;
  seek_cb_ = seek_cb;
  seek_time_ = time;
  last_media_time_ = base::TimeDelta();
  media_task_runner_->PostTask(
      FROM_HERE, base::Bind(&RendererWrapper::Resume, base::Unretained(renderer_wrapper_.get()),
                            base::Passed(&renderer), time));
}

// True from an accepted Start() until Stop(), so also while the start is pending and while
// suspended.
bool PipelineImpl::IsRunning() const {
  DCHECK(thread_checker_.CalledOnValidThread());
  return !!client_;
}

double PipelineImpl::GetPlaybackRate() const {
  DCHECK(thread_checker_.CalledOnValidThread());
  return playback_rate_;
}

void PipelineImpl::SetPlaybackRate(double playback_rate) {
  DVLOG(2) << __func__ << "(" << playback_rate << ")";
  DCHECK(thread_checker_.CalledOnValidThread());

  // Negative rates, negative infinity included, are ignored without a log entry. NaN compares
  // false and passes on to the next check.
  if (playback_rate < 0.0)
    return;
  // NaN and infinity would reach the audio clock's arithmetic.
  if (!std::isfinite(playback_rate)) {
    MEDIA_LOG(ERROR, media_log_) << "Invalid playback rate " << playback_rate;
    return;
  }

  // Works before Start() as well. The wrapper stores the value and applies it when the start
  // completes.
  playback_rate_ = playback_rate;
  media_task_runner_->PostTask(FROM_HERE,
                               base::Bind(&RendererWrapper::SetPlaybackRate,
                                          base::Unretained(renderer_wrapper_.get()),
                                          playback_rate_));
}

float PipelineImpl::GetVolume() const {
  DCHECK(thread_checker_.CalledOnValidThread());
  return volume_;
}

// Accepts 0 to 1 with both ends included. Other values leave the current volume unchanged, and
// nothing tells the caller.
void PipelineImpl::SetVolume(float volume) {
  DVLOG(2) << __func__ << "(" << volume << ")";
  DCHECK(thread_checker_.CalledOnValidThread());

  // Written so that NaN, which compares false with everything, is refused.
  if (!(volume >= 0.0f && volume <= 1.0f))
    return;

  volume_ = volume;
  media_task_runner_->PostTask(
      FROM_HERE,
      base::Bind(&RendererWrapper::SetVolume, base::Unretained(renderer_wrapper_.get()), volume_));
}

// While a start, seek or resume is pending this returns its target, so the position jumps at once
// instead of showing the old clock. Otherwise it asks the renderer and keeps the result from
// running backwards.
base::TimeDelta PipelineImpl::GetMediaTime() const {
  DCHECK(thread_checker_.CalledOnValidThread());

  // Pending start, seek or resume.
  if (seek_time_ != kNoTimestamp) {
    DVLOG(3) << __func__ << ": (seeking) " << seek_time_.InMilliseconds() << " ms";
    return seek_time_;
  }

  base::TimeDelta media_time = renderer_wrapper_->GetMediaTime();

  // Clocks may jitter backwards a little; never report that.
  if (media_time < last_media_time_) {
    // After a report of 5.00 s, a clock reading of 4.98 s yields 5.00 s again, and a reading of
    // 5.03 s moves on. After a stop the wrapper answers zero, so the last reported time remains
    // here as well.
    DVLOG(2) << __func__ << ": actual=" << media_time << " clamped=" << last_media_time_;
    return last_media_time_;
  }

  DVLOG(3) << __func__ << ": " << media_time.InMilliseconds() << " ms";
  last_media_time_ = media_time;
  return last_media_time_;
}

Ranges<base::TimeDelta> PipelineImpl::GetBufferedTimeRanges() const {
  DCHECK(thread_checker_.CalledOnValidThread());
  return renderer_wrapper_->GetBufferedTimeRanges();
}

base::TimeDelta PipelineImpl::GetMediaDuration() const {
  DCHECK(thread_checker_.CalledOnValidThread());
  return duration_;
}

bool PipelineImpl::DidLoadingProgress() {
  DCHECK(thread_checker_.CalledOnValidThread());
  return renderer_wrapper_->DidLoadingProgress();
}

PipelineStatistics PipelineImpl::GetStatistics() const {
  DCHECK(thread_checker_.CalledOnValidThread());
  return renderer_wrapper_->GetStatistics();
}

// Allowed before Start() and while suspended; the wrapper then keeps the context for the next
// renderer. The callback is not run from within this call, whether the request is refused or
// accepted.
void PipelineImpl::SetCdm(CdmContext* cdm_context, const CdmAttachedCB& cdm_attached_cb) {
  DVLOG(2) << __func__;
  DCHECK(thread_checker_.CalledOnValidThread());
  if (!cdm_context || cdm_attached_cb.is_null()) {
    MEDIA_LOG(ERROR, media_log_) << "SetCdm refused: " << (cdm_context ? "no callback" : "no CDM");
    if (!cdm_attached_cb.is_null())
      base::ThreadTaskRunnerHandle::Get()->PostTask(FROM_HERE, base::Bind(cdm_attached_cb, false));
    return;
  }

  // BindToCurrentLoop() brings the answer back to this thread, since the wrapper runs the callback
  // on the media thread. It is not tied to the weak pointer, so it can still arrive after a stop.
  media_task_runner_->PostTask(
      FROM_HERE,
      base::Bind(&RendererWrapper::SetCdm, base::Unretained(renderer_wrapper_.get()),
                 cdm_context, BindToCurrentLoop(cdm_attached_cb)));
}

// Posted without asking whether the pipeline runs, as the wrapper ignores track changes in the
// states where it has no demuxer.
void PipelineImpl::OnEnabledAudioTracksChanged(
    const std::vector<MediaTrack::Id>& enabled_track_ids) {
  DCHECK(thread_checker_.CalledOnValidThread());
  media_task_runner_->PostTask(FROM_HERE,
                               base::Bind(&RendererWrapper::OnEnabledAudioTracksChanged,
                                          base::Unretained(renderer_wrapper_.get()),
                                          enabled_track_ids));
}

void PipelineImpl::OnSelectedVideoTrackChanged(
    base::Optional<MediaTrack::Id> selected_track_id) {
  DCHECK(thread_checker_.CalledOnValidThread());
  media_task_runner_->PostTask(FROM_HERE,
                               base::Bind(&RendererWrapper::OnSelectedVideoTrackChanged,
                                          base::Unretained(renderer_wrapper_.get()),
                                          selected_track_id));
}

void PipelineImpl::OnError(PipelineStatus error) {
  DVLOG(2) << __func__;
  DCHECK(thread_checker_.CalledOnValidThread());
  DCHECK_NE(PIPELINE_OK, error) << "PIPELINE_OK isn't an error!";
  DCHECK(IsRunning());

  // The pending operation takes the error, else the client.
  if (!seek_cb_.is_null()) {
    // Moved to a local and cleared first, so the callback finds no operation pending if it calls
    // back into the pipeline, and Stop() does not reset a callback that is being run.
    PipelineStatusCB seek_cb = std::move(seek_cb_);
    seek_cb_.Reset();
    seek_cb.Run(error);
  } else if (!suspend_cb_.is_null()) {
    PipelineStatusCB suspend_cb = std::move(suspend_cb_);
    suspend_cb_.Reset();
    suspend_cb.Run(error);
  } else {
    DCHECK(client_);
    client_->OnError(error);
  }

  // Any error stops the pipeline; the callback may have done so already.
  Stop();
}

// Reaching the end does not stop the pipeline. The client may still seek back and play again.
void PipelineImpl::OnEnded() {
  DVLOG(2) << __func__;
  DCHECK(thread_checker_.CalledOnValidThread());
  DCHECK(IsRunning());
  client_->OnEnded();
}

void PipelineImpl::OnMetadata(PipelineMetadata metadata) {
  DVLOG(2) << __func__;
  DCHECK(thread_checker_.CalledOnValidThread());
  DCHECK(IsRunning());
  client_->OnMetadata(metadata);
}

void PipelineImpl::OnBufferingStateChange(BufferingState state) {
  DVLOG(2) << __func__ << "(" << state << ")";
  DCHECK(thread_checker_.CalledOnValidThread());
  DCHECK(IsRunning());
  client_->OnBufferingStateChange(state);
}

void PipelineImpl::OnDurationChange(base::TimeDelta duration) {
  DVLOG(2) << __func__;
  DCHECK(thread_checker_.CalledOnValidThread());
  DCHECK(IsRunning());
  // First, so that the client reads the new value.
  duration_ = duration;
  // Carries no value: the client is expected to ask GetMediaDuration().
  client_->OnDurationChange();
}

void PipelineImpl::OnAddTextTrack(const TextTrackConfig& config,
                                  const AddTextTrackDoneCB& done_cb) {
  DVLOG(2) << __func__;
  DCHECK(thread_checker_.CalledOnValidThread());
  DCHECK(IsRunning());
  client_->OnAddTextTrack(config, done_cb);
}

void PipelineImpl::OnWaitingForDecryptionKey() {
  DVLOG(2) << __func__;
  DCHECK(thread_checker_.CalledOnValidThread());
  DCHECK(IsRunning());
  client_->OnWaitingForDecryptionKey();
}

void PipelineImpl::OnVideoNaturalSizeChange(const gfx::Size& size) {
  DVLOG(2) << __func__;
  DCHECK(thread_checker_.CalledOnValidThread());
  DCHECK(IsRunning());
  client_->OnVideoNaturalSizeChange(size);
}

void PipelineImpl::OnVideoOpacityChange(bool opaque) {
  DVLOG(2) << __func__;
  DCHECK(thread_checker_.CalledOnValidThread());
  DCHECK(IsRunning());
  client_->OnVideoOpacityChange(opaque);
}

void PipelineImpl::OnVideoAverageKeyframeDistanceUpdate() {
  DVLOG(2) << __func__;
  DCHECK(thread_checker_.CalledOnValidThread());
  DCHECK(IsRunning());
  client_->OnVideoAverageKeyframeDistanceUpdate();
}

// Answers a completed start, seek or resume alike.
void PipelineImpl::OnSeekDone() {
  DVLOG(3) << __func__;
  DCHECK(thread_checker_.CalledOnValidThread());
  DCHECK(IsRunning());

  // Ends the time override before the callback runs, so a GetMediaTime() call made there reads the
  // playing clock and not the target.
  seek_time_ = kNoTimestamp;
  DCHECK(!seek_cb_.is_null());
  // Taken out before it is run, so that the callback may start another seek at once; with seek_cb_
  // still set, WhyBusy() would refuse it.
  PipelineStatusCB seek_cb = std::move(seek_cb_);
  seek_cb_.Reset();
  seek_cb.Run(PIPELINE_OK);
}

void PipelineImpl::OnSuspendDone(PipelineStatus status) {
  DVLOG(3) << __func__;
  DCHECK(thread_checker_.CalledOnValidThread());
  DCHECK(IsRunning());

  DCHECK(!suspend_cb_.is_null());
  // Even a failed suspend leaves the pipeline suspended.
  suspended_ = true;
  // With suspended_ already set and suspend_cb_ cleared, the callback itself may call Resume().
  PipelineStatusCB suspend_cb = std::move(suspend_cb_);
  suspend_cb_.Reset();
  suspend_cb.Run(status);
}

// Logs the refusal and answers through the message loop. The callback never runs inside the
// refused call, so callers need not expect to be re-entered. A null callback leaves just the log
// entry.
void PipelineImpl::RefuseCall(const char* call, const char* reason, const PipelineStatusCB& cb) {
  MEDIA_LOG(ERROR, media_log_) << call << " refused: " << reason;
  if (!cb.is_null()) {
    base::ThreadTaskRunnerHandle::Get()->PostTask(FROM_HERE,
                                                  base::Bind(cb, PIPELINE_ERROR_INVALID_STATE));
  }
}

// A callback that is still held marks an operation as unfinished, so no separate flag is kept.
// Null means that a new operation may begin.
const char* PipelineImpl::WhyBusy() const {
  if (!seek_cb_.is_null())
    return "a start, seek or resume is pending";
  if (!suspend_cb_.is_null())
    return "a suspend is pending";
  return nullptr;
}

}  // namespace media
