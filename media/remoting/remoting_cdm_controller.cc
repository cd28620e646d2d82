/*
 * Starts the shared session on behalf of encrypted content and reports the outcome to whoever
 * asked. ShouldCreateRemotingCdm stores its callback and calls StartRemoting; the session answers
 * through OnStarted, which runs it. Once remoting, OnSessionStateChanged waits for the session to
 * stop.
 */
#include "media/remoting/remoting_cdm_controller.h"

#include <utility>

#include "base/logging.h"

namespace media {
namespace remoting {

RemotingCdmController::RemotingCdmController(scoped_refptr<SharedSession> session)
    : session_(std::move(session)) {
  session_->AddClient(this);
}

RemotingCdmController::~RemotingCdmController() {
  DCHECK(thread_checker_.CalledOnValidThread());
  session_->RemoveClient(this);
}

void RemotingCdmController::ShouldCreateRemotingCdm(const base::Callback<void(bool)>& cb) {
  DCHECK(thread_checker_.CalledOnValidThread());
  DCHECK(!cb.is_null());
  if (is_remoting_) {
    cb.Run(true);
    return;
  }
  if (session_->sink_capabilities() !=
      tetherm::RemotingSinkCapabilities::CONTENT_DECRYPTION_AND_RENDERING) {
    cb.Run(false);
    return;
  }
  // A second check while one is pending waits for the same start.
  if (!cdm_check_cb_.is_null()) {
    // With checks A, B and C pending this nests as ((A, B), C), so one answer runs them in order
    // of arrival.
    const base::Callback<void(bool)> first = cdm_check_cb_;
    cdm_check_cb_ = base::Bind(
        [](const base::Callback<void(bool)>& first, const base::Callback<void(bool)>& second,
           bool success) {
          first.Run(success);
          second.Run(success);
        },
        first, cb);
    return;
  }
  cdm_check_cb_ = cb;
  // Must follow the assignment: OnStarted ignores an answer when no callback is stored.
  session_->StartRemoting(this);
}

void RemotingCdmController::OnStarted(bool success) {
  DCHECK(thread_checker_.CalledOnValidThread());
  // Another client of the session started it: this controller did not ask.
  if (cdm_check_cb_.is_null())
    return;
  is_remoting_ = success;
  // Emptied before it runs, so a callback that asks again finds no stale check pending.
  base::Callback<void(bool)> cb = std::move(cdm_check_cb_);
  cdm_check_cb_.Reset();
  cb.Run(success);
}

void RemotingCdmController::OnSessionStateChanged() {
  DCHECK(thread_checker_.CalledOnValidThread());
  if (is_remoting_ && session_->state() == SharedSession::SESSION_STOPPING) {
    session_->Shutdown();
    is_remoting_ = false;
  }
}

}  // namespace remoting
}  // namespace media
