/*
 * Turns the owner's requests into pending flags and lets Dispatch issue them to the pipeline when
 * the state allows. Each pipeline operation carries a callback to OnPipelineStatus, bound with the
 * state it should lead to; that call records the state, notifies the owner and dispatches again. A
 * chain of requests thus advances one operation per completion, and the seeked notification comes
 * once no seek or suspend is left to issue. All calls belong on one thread.
 */
#include "media/filters/pipeline_controller.h"

#include <utility>

#include "base/bind.h"
#include "base/logging.h"
#include "media/base/demuxer.h"

namespace media {

PipelineController::PipelineController(std::unique_ptr<Pipeline> pipeline,
                                       const RendererFactoryCB& renderer_factory_cb,
                                       const SeekedCB& seeked_cb,
                                       const base::Closure& suspended_cb,
                                       const base::Closure& before_resume_cb,
                                       const base::Closure& resumed_cb,
                                       const ErrorCB& error_cb)
    : pipeline_(std::move(pipeline)),
      renderer_factory_cb_(renderer_factory_cb),
      seeked_cb_(seeked_cb),
      suspended_cb_(suspended_cb),
      before_resume_cb_(before_resume_cb),
      resumed_cb_(resumed_cb),
      error_cb_(error_cb),
      demuxer_(nullptr),
      waiting_for_seek_(false),
      is_streaming_(false),
      is_static_(true),
      state_(State::CREATED),
      pending_seeked_cb_(false),
      pending_time_updated_(false),
      pending_seek_(false),
      pending_suspend_(false),
      pending_resume_(false),
      weak_factory_(this) {
  DCHECK(pipeline_);
  DCHECK(!renderer_factory_cb_.is_null());
  DCHECK(!seeked_cb_.is_null());
  DCHECK(!suspended_cb_.is_null());
  DCHECK(!before_resume_cb_.is_null());
  DCHECK(!resumed_cb_.is_null());
  DCHECK(!error_cb_.is_null());
}

PipelineController::~PipelineController() {
  DCHECK(thread_checker_.CalledOnValidThread());
}

void PipelineController::Start(Demuxer* demuxer,
                               Pipeline::Client* client,
                               bool is_streaming,
                               bool is_static) {
  DCHECK(thread_checker_.CalledOnValidThread());
  DCHECK(state_ == State::CREATED);
  DCHECK(demuxer);

  // The end of start-up is reported as a seek.
  pending_seeked_cb_ = true;
  state_ = State::STARTING;

  demuxer_ = demuxer;
  is_streaming_ = is_streaming;
  is_static_ = is_static;
  // The completion is bound to a weak pointer, so one that arrives after the controller is
  // destroyed is dropped.
  pipeline_->Start(demuxer, renderer_factory_cb_.Run(), client,
                   base::Bind(&PipelineController::OnPipelineStatus, weak_factory_.GetWeakPtr(),
                              State::PLAYING));
}

void PipelineController::Seek(base::TimeDelta time, bool time_updated) {
  DCHECK(thread_checker_.CalledOnValidThread());

  // Accumulates over merged requests.
  if (time_updated)
    pending_time_updated_ = true;
  pending_seeked_cb_ = true;

  // The operation in flight already goes there; its completion notifies.
  if ((state_ == State::SEEKING || state_ == State::RESUMING) && seek_time_ == time &&
      is_static_) {
    pending_seek_ = false;
    return;
  }

  // Overwrites a seek that has not been issued yet, so only the latest time survives.
  pending_seek_time_ = time;
  pending_seek_ = true;
  Dispatch();
}

void PipelineController::Suspend() {
  DCHECK(thread_checker_.CalledOnValidThread());

  // Withdraws a resume that was not issued yet. If the pipeline is already suspending or
  // suspended, that alone keeps it suspended.
  pending_resume_ = false;
  if (state_ != State::SUSPENDING && state_ != State::SUSPENDED) {
    pending_suspend_ = true;
    Dispatch();
  }
}

void PipelineController::Resume() {
  DCHECK(thread_checker_.CalledOnValidThread());

  // Withdraws a suspend that was not issued yet. In that case the pipeline was never asked to
  // suspend, and there is nothing to resume.
  pending_suspend_ = false;
  if (state_ == State::SUSPENDING || state_ == State::SUSPENDED) {
    pending_resume_ = true;
    Dispatch();
  }
}

bool PipelineController::IsStable() {
  DCHECK(thread_checker_.CalledOnValidThread());
  return state_ == State::PLAYING;
}

bool PipelineController::IsSuspended() {
  DCHECK(thread_checker_.CalledOnValidThread());
  // Answers by intent: a suspend waiting behind a seek already counts as suspended, while a
  // suspended pipeline with a resume waiting does not.
  return (pending_suspend_ || state_ == State::SUSPENDING || state_ == State::SUSPENDED) &&
         !pending_resume_;
}

bool PipelineController::IsPipelineSuspended() {
  DCHECK(thread_checker_.CalledOnValidThread());
  return state_ == State::SUSPENDED;
}

void PipelineController::OnPipelineStatus(State expected_state,
                                          PipelineStatus pipeline_status) {
  DCHECK(thread_checker_.CalledOnValidThread());

  // The owner recovers by tearing down; nothing more is issued.
  if (pipeline_status != PIPELINE_OK) {
    // The state stays at its in-flight value. The rules in Dispatch that call the pipeline need
    // PLAYING or SUSPENDED, so later requests do not reach it.
    error_cb_.Run(pipeline_status);
    return;
  }

  // PLAYING is reached after a start, a seek or a resume alike; only the old state tells whether a
  // resume has just ended.
  State old_state = state_;
  state_ = expected_state;

  if (state_ == State::SUSPENDED) {
    suspended_cb_.Run();
  } else if (state_ == State::PLAYING) {
    // The announced seek has completed. Left set, the flag would make Dispatch withdraw a finished
    // seek and trip the checks before the next one.
    waiting_for_seek_ = false;
    if (old_state == State::RESUMING)
      resumed_cb_.Run();
  }

  Dispatch();
}

// Every field is updated before a call out, and each rule returns right
// after it: the callee may call back into the controller.
void PipelineController::Dispatch() {
  DCHECK(thread_checker_.CalledOnValidThread());

  // A suspend goes before a waiting seek, which then becomes the resume
  // time.
  if (pending_suspend_ && state_ == State::PLAYING) {
    pending_suspend_ = false;
    state_ = State::SUSPENDING;
    pipeline_->Suspend(base::Bind(&PipelineController::OnPipelineStatus,
                                  weak_factory_.GetWeakPtr(), State::SUSPENDED));
    return;
  }

  if (pending_resume_ && state_ == State::SUSPENDED) {
    // A waiting seek merges into the resume.
    if (pending_seek_) {
      seek_time_ = pending_seek_time_;
      pending_seek_ = false;
    } else {
      // Without a waiting seek, playback continues from the pipeline's current time.
      seek_time_ = pipeline_->GetMediaTime();
    }

    // Streaming media always resumes from the start.
    if (is_streaming_ && seek_time_ != base::TimeDelta()) {
      seek_time_ = base::TimeDelta();
      pending_time_updated_ = true;
    }

    DCHECK(!waiting_for_seek_);
    waiting_for_seek_ = true;
    demuxer_->StartWaitingForSeek(seek_time_);

    pending_resume_ = false;
    state_ = State::RESUMING;
    before_resume_cb_.Run();
    pipeline_->Resume(renderer_factory_cb_.Run(), seek_time_,
                      base::Bind(&PipelineController::OnPipelineStatus,
                                 weak_factory_.GetWeakPtr(), State::PLAYING));
    return;
  }

  // A newer request overtakes the seek in flight: withdraw the notice. The
  // operation still completes, and its completion dispatches again.
  if ((pending_seek_ || pending_suspend_) && waiting_for_seek_) {
    // A suspend alone would lose the target of the seek in flight, so that target is queued again.
    // With a seek to 5 s in flight, Suspend makes 5 s pending; the suspend goes out after
    // completion, and the later resume starts at 5 s.
    if (!pending_seek_) {
      pending_seek_time_ = seek_time_;
      pending_seek_ = true;
    }
    // Cleared so that the notice is withdrawn once. After seeks to 5, 10 and 15 s, the demuxer
    // hears of 10 s, and 15 s then just replaces the pending time.
    waiting_for_seek_ = false;
    demuxer_->CancelPendingSeek(pending_seek_time_);
    return;
  }

  if (pending_seek_ && state_ == State::PLAYING) {
    seek_time_ = pending_seek_time_;

    DCHECK(!waiting_for_seek_);
    waiting_for_seek_ = true;
    demuxer_->StartWaitingForSeek(seek_time_);

    pending_seek_ = false;
    state_ = State::SEEKING;
    pipeline_->Seek(seek_time_, base::Bind(&PipelineController::OnPipelineStatus,
                                           weak_factory_.GetWeakPtr(), State::PLAYING));
    return;
  }

  // Reached only when no suspend or seek could be issued, so merged requests share one
  // notification. If a suspend went first, the notification stays owed until after the resume.
  if (state_ == State::PLAYING && pending_seeked_cb_) {
    pending_seeked_cb_ = false;
    // Copied and cleared before the call, because the callback may request another seek that sets
    // both flags anew.
    bool was_pending_time_updated = pending_time_updated_;
    pending_time_updated_ = false;
    seeked_cb_.Run(was_pending_time_updated);
    return;
  }
}

}  // namespace media
