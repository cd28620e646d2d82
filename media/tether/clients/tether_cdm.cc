/*
 * Puts a CDM that lives behind a message pipe in front of local callers. Create builds the object
 * and starts initialization; the remote's reply then settles the creation promise and stores the
 * CDM id and an unbound decryptor interface. Session calls park their promise under an id, send
 * the request, and settle it when the reply brings that id back, while remote events pass through
 * to the constructor's callbacks. Most methods belong to the constructing thread, but GetDecryptor
 * and GetCdmId carry no such check, so the id and decryptor state are kept under a lock.
 */
#include "media/tether/clients/tether_cdm.h"

#include <utility>

#include "base/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/threading/thread_task_runner_handle.h"
#include "media/base/cdm_config.h"
#include "media/base/cdm_key_information.h"
#include "media/cdm/cdm_initialized_promise.h"
#include "media/tether/clients/tether_decryptor.h"
#include "media/tether/media_type_converters.h"
#include "url/vurl.h"

namespace media {

namespace {

// Used where the failure is detected on this side: a broken pipe or a reply without a valid id.
// When the remote itself reports failure, its own message is passed on instead.
const char kCreationFailedMessage[] = "Tether CDM creation failed.";

}  // namespace

// static
void TetherCdm::Create(const std::string& key_system,
                       const VURL& security_origin,
                       const CdmConfig& cdm_config,
                       tetherm::ContentDecryptionModulePtr remote_cdm,
                       const SessionMessageCB& session_message_cb,
                       const SessionClosedCB& session_closed_cb,
                       const SessionKeysChangeCB& session_keys_change_cb,
                       const SessionExpirationUpdateCB& session_expiration_update_cb,
                       const CdmCreatedCB& cdm_created_cb) {
  // The object is reference counted. This local reference keeps it alive until Create returns,
  // even if InitializeCdm rejects the promise synchronously.
  scoped_refptr<TetherCdm> tether_cdm(
      new TetherCdm(std::move(remote_cdm), session_message_cb, session_closed_cb,
                    session_keys_change_cb, session_expiration_update_cb));
  std::unique_ptr<CdmInitializedPromise> promise(
      new CdmInitializedPromise(cdm_created_cb, tether_cdm));
  tether_cdm->InitializeCdm(key_system, security_origin, cdm_config, std::move(promise));
}

TetherCdm::TetherCdm(tetherm::ContentDecryptionModulePtr remote_cdm,
                     const SessionMessageCB& session_message_cb,
                     const SessionClosedCB& session_closed_cb,
                     const SessionKeysChangeCB& session_keys_change_cb,
                     const SessionExpirationUpdateCB& session_expiration_update_cb)
    : remote_cdm_ptr_(std::move(remote_cdm)),
      client_binding_(this),
      cdm_id_(CdmContext::kInvalidCdmId),
      session_message_cb_(session_message_cb),
      session_closed_cb_(session_closed_cb),
      session_keys_change_cb_(session_keys_change_cb),
      session_expiration_update_cb_(session_expiration_update_cb),
      weak_factory_(this) {
  DVLOG(1) << "TetherCdm";
  // The handlers below run these callbacks without a null check, so all four must be set.
  DCHECK(!session_message_cb_.is_null());
  DCHECK(!session_closed_cb_.is_null());
  DCHECK(!session_keys_change_cb_.is_null());
  DCHECK(!session_expiration_update_cb_.is_null());

  // The client end is sent before Create calls InitializeCdm. Messages on one pipe keep their
  // order, so the remote has its client before it is asked to initialize.
  tetherm::ContentDecryptionModuleClientPtr client_ptr;
  client_binding_.Bind(&client_ptr);
  remote_cdm_ptr_->SetClient(std::move(client_ptr));
}

// Must run on the constructing thread, while the decryptor may be in use on another one. Requests
// still unanswered and sessions still open are settled here, so callers are not left waiting on an
// object that is gone.
TetherCdm::~TetherCdm() {
  DVLOG(1) << "~TetherCdm";
  DCHECK(thread_checker_.CalledOnValidThread());

  {
    base::AutoLock auto_lock(lock_);
    // With another thread pinned by GetDecryptor, the decryptor is handed there for deletion. If
    // this is already that thread, the member's own destruction does the job.
    if (decryptor_task_runner_ && !decryptor_task_runner_->BelongsToCurrentThread() &&
        decryptor_) {
      decryptor_task_runner_->DeleteSoon(FROM_HERE, decryptor_.release());
    }
  }

  // Outside the lock: the callers' callbacks may call back into this
  // object (GetCdmId, for one), and the lock is not re-entrant.
  cdm_promise_adapter_.Clear();
  cdm_session_tracker_.CloseRemainingSessions(session_closed_cb_);
}

// Settles the promise exactly once, by one of three routes: at once if the pipe is already broken,
// from OnCdmInitialized when the reply arrives, or from OnConnectionError if the pipe breaks
// first.
void TetherCdm::InitializeCdm(const std::string& key_system,
                              const VURL& security_origin,
                              const CdmConfig& cdm_config,
                              std::unique_ptr<CdmInitializedPromise> promise) {
  DVLOG(1) << "InitializeCdm"
           << ": " << key_system;
  DCHECK(thread_checker_.CalledOnValidThread());

  // The promise is still a local here and no handler is installed, so this failure cannot be
  // reported a second time by OnConnectionError.
  if (remote_cdm_ptr_.encountered_error()) {
    LOG(ERROR) << "Remote CDM encountered error.";
    promise->reject(CdmPromise::NOT_SUPPORTED_ERROR, 0, kCreationFailedMessage);
    return;
  }

  // Unretained is enough because this object owns remote_cdm_ptr_, and an interface pointer that
  // is reset or destroyed runs none of its pending callbacks.
  remote_cdm_ptr_.set_connection_error_with_reason_handler(
      base::Bind(&TetherCdm::OnConnectionError, base::Unretained(this)));

  // Stored before the request goes out, since a non-null value is how OnConnectionError tells a
  // failed creation from the loss of a working CDM.
  pending_init_promise_ = std::move(promise);
  // An invalid origin crosses as written, for the service's factory to
  // refuse: spec() would fail a check on it.
  remote_cdm_ptr_->Initialize(
      key_system, security_origin.raw_spec(), tether::ConvertTo<tetherm::CdmConfigPtr>(cdm_config),
      base::Bind(&TetherCdm::OnCdmInitialized, base::Unretained(this)));
}

void TetherCdm::OnConnectionError(uint32_t custom_reason, const std::string& description) {
  LOG(ERROR) << "Remote CDM connection error: custom_reason=" << custom_reason
             << ", description=\"" << description << "\"";
  DCHECK(thread_checker_.CalledOnValidThread());

  // Reset before any promise or session callback runs, so a caller that reacts by issuing a new
  // request finds the pointer unbound and is turned away by CheckConnected. It also drops the
  // replies still outstanding.
  remote_cdm_ptr_.reset();

  if (pending_init_promise_) {
    // Sessions are only tracked from replies to session requests, and callers receive the CDM only
    // once initialization has resolved.
    DCHECK(!cdm_session_tracker_.HasRemainingSessions());
    // Rejecting may destroy this object: nothing runs after it.
    std::unique_ptr<CdmInitializedPromise> promise = std::move(pending_init_promise_);
    promise->reject(CdmPromise::NOT_SUPPORTED_ERROR, 0, kCreationFailedMessage);
    return;
  }

  // Reached only after initialization was settled. Waiting promises go first, then the closed
  // callback is run for sessions the remote can no longer report on.
  cdm_promise_adapter_.Clear();
  cdm_session_tracker_.CloseRemainingSessions(session_closed_cb_);
}

void TetherCdm::OnCdmInitialized(tetherm::CdmPromiseResultPtr result,
                                 int cdm_id,
                                 tetherm::DecryptorPtr decryptor) {
  DVLOG(2) << "OnCdmInitialized"
           << " cdm_id: " << cdm_id;
  DCHECK(thread_checker_.CalledOnValidThread());
  DCHECK(pending_init_promise_);

  // Settling may destroy this object: the promise leaves it first.
  std::unique_ptr<CdmInitializedPromise> promise = std::move(pending_init_promise_);
  if (!result->success) {
    promise->reject(result->exception, result->system_code, result->error_message);
    return;
  }
  // The id comes from the peer: a success without one is a failure.
  if (cdm_id == CdmContext::kInvalidCdmId) {
    promise->reject(CdmPromise::NOT_SUPPORTED_ERROR, 0, kCreationFailedMessage);
    return;
  }

  {
    base::AutoLock auto_lock(lock_);
    cdm_id_ = cdm_id;
    // PassInterface detaches the pipe from this thread, which lets GetDecryptor bind it on
    // whichever thread asks first. If the remote sent no decryptor, the stored info is invalid and
    // GetDecryptor returns null.
    decryptor_ptr_info_ = decryptor.PassInterface();
  }
  // Resolved after the lock is released and the id is stored, because the creation callback may
  // call GetCdmId, which takes the same lock.
  promise->resolve();
}

// Returns false after rejecting the promise, so the caller must simply return. It borrows the
// pointer, and therefore has to run before the promise is moved into the adapter. The pointer
// becomes unbound in OnConnectionError.
bool TetherCdm::CheckConnected(CdmPromise* promise) {
  if (remote_cdm_ptr_.is_bound())
    return true;
  promise->reject(CdmPromise::INVALID_STATE_ERROR, 0, "CDM connection lost.");
  return false;
}

void TetherCdm::SetServerCertificate(const std::vector<uint8_t>& certificate,
                                     std::unique_ptr<SimpleCdmPromise> promise) {
  DVLOG(2) << "SetServerCertificate";
  DCHECK(thread_checker_.CalledOnValidThread());
  if (!CheckConnected(promise.get()))
    return;
  // The adapter owns the promise from here on and only the id travels with the reply callback. If
  // the pipe breaks before the reply, the adapter's Clear settles the promise instead. The other
  // session requests follow the same pattern.
  const uint32_t promise_id = cdm_promise_adapter_.SavePromise(std::move(promise));
  remote_cdm_ptr_->SetServerCertificate(
      certificate,
      base::Bind(&TetherCdm::OnSimpleCdmPromiseResult, base::Unretained(this), promise_id));
}

void TetherCdm::CreateSessionAndGenerateRequest(CdmSessionType session_type,
                                                EmeInitDataType init_data_type,
                                                const std::vector<uint8_t>& init_data,
                                                std::unique_ptr<NewSessionCdmPromise> promise) {
  DVLOG(2) << "CreateSessionAndGenerateRequest";
  DCHECK(thread_checker_.CalledOnValidThread());
  if (!CheckConnected(promise.get()))
    return;
  const uint32_t promise_id = cdm_promise_adapter_.SavePromise(std::move(promise));
  // Unlike the simple requests, the reply also carries a session id, which becomes the value of
  // the promise.
  remote_cdm_ptr_->CreateSessionAndGenerateRequest(
      session_type, init_data_type, init_data,
      base::Bind(&TetherCdm::OnNewSessionCdmPromiseResult, base::Unretained(this), promise_id));
}

void TetherCdm::LoadSession(CdmSessionType session_type,
                            const std::string& session_id,
                            std::unique_ptr<NewSessionCdmPromise> promise) {
  DVLOG(2) << "LoadSession";
  DCHECK(thread_checker_.CalledOnValidThread());
  if (!CheckConnected(promise.get()))
    return;
  const uint32_t promise_id = cdm_promise_adapter_.SavePromise(std::move(promise));
  // The id that gets tracked and returned to the caller is the one in the reply, not the
  // session_id passed in here.
  remote_cdm_ptr_->LoadSession(
      session_type, session_id,
      base::Bind(&TetherCdm::OnNewSessionCdmPromiseResult, base::Unretained(this), promise_id));
}

void TetherCdm::UpdateSession(const std::string& session_id,
                              const std::vector<uint8_t>& response,
                              std::unique_ptr<SimpleCdmPromise> promise) {
  DVLOG(2) << "UpdateSession";
  DCHECK(thread_checker_.CalledOnValidThread());
  if (!CheckConnected(promise.get()))
    return;
  const uint32_t promise_id = cdm_promise_adapter_.SavePromise(std::move(promise));
  remote_cdm_ptr_->UpdateSession(
      session_id, response,
      base::Bind(&TetherCdm::OnSimpleCdmPromiseResult, base::Unretained(this), promise_id));
}

// A successful reply settles only the promise. The session stays tracked until the remote sends
// OnSessionClosed.
void TetherCdm::CloseSession(const std::string& session_id,
                             std::unique_ptr<SimpleCdmPromise> promise) {
  DVLOG(2) << "CloseSession";
  DCHECK(thread_checker_.CalledOnValidThread());
  if (!CheckConnected(promise.get()))
    return;
  const uint32_t promise_id = cdm_promise_adapter_.SavePromise(std::move(promise));
  remote_cdm_ptr_->CloseSession(
      session_id,
      base::Bind(&TetherCdm::OnSimpleCdmPromiseResult, base::Unretained(this), promise_id));
}

// As with CloseSession, the reply does not touch the session tracker.
void TetherCdm::RemoveSession(const std::string& session_id,
                              std::unique_ptr<SimpleCdmPromise> promise) {
  DVLOG(2) << "RemoveSession";
  DCHECK(thread_checker_.CalledOnValidThread());
  if (!CheckConnected(promise.get()))
    return;
  const uint32_t promise_id = cdm_promise_adapter_.SavePromise(std::move(promise));
  remote_cdm_ptr_->RemoveSession(
      session_id,
      base::Bind(&TetherCdm::OnSimpleCdmPromiseResult, base::Unretained(this), promise_id));
}

void TetherCdm::OnSimpleCdmPromiseResult(uint32_t promise_id,
                                         tetherm::CdmPromiseResultPtr result) {
  DCHECK(thread_checker_.CalledOnValidThread());
  if (result->success) {
    cdm_promise_adapter_.ResolvePromise(promise_id);
  } else {
    cdm_promise_adapter_.RejectPromise(promise_id, result->exception, result->system_code,
                                       result->error_message);
  }
}

// A failed request adds nothing to the tracker, so no closed callback will later be run on its
// account.
void TetherCdm::OnNewSessionCdmPromiseResult(uint32_t promise_id,
                                             tetherm::CdmPromiseResultPtr result,
                                             const std::string& session_id) {
  DCHECK(thread_checker_.CalledOnValidThread());
  if (result->success) {
    // Tracked before the caller hears of it.
    cdm_session_tracker_.AddSession(session_id);
    cdm_promise_adapter_.ResolvePromise(promise_id, session_id);
  } else {
    cdm_promise_adapter_.RejectPromise(promise_id, result->exception, result->system_code,
                                       result->error_message);
  }
}

CdmContext* TetherCdm::GetCdmContext() {
  DVLOG(2) << "GetCdmContext";
  return this;
}

// The first call pins the decryptor to the calling thread, and later calls must come from that
// same thread. That holds even when the call comes before initialization and returns null.
Decryptor* TetherCdm::GetDecryptor() {
  base::AutoLock auto_lock(lock_);
  if (!decryptor_task_runner_)
    decryptor_task_runner_ = base::ThreadTaskRunnerHandle::Get();
  DCHECK(decryptor_task_runner_->BelongsToCurrentThread());

  // True at most once: binding moves the info out and leaves it invalid, so later calls return the
  // decryptor already built.
  if (decryptor_ptr_info_.is_valid()) {
    DCHECK(!decryptor_);
    tetherm::DecryptorPtr decryptor_ptr;
    decryptor_ptr.Bind(std::move(decryptor_ptr_info_), base::ThreadTaskRunnerHandle::Get());
    decryptor_.reset(new TetherDecryptor(std::move(decryptor_ptr)));
  }
  return decryptor_.get();
}

// Valid only after initialization has succeeded. OnCdmInitialized refuses an invalid id, so a
// resolved creation promise implies a usable one.
int TetherCdm::GetCdmId() const {
  base::AutoLock auto_lock(lock_);
  DCHECK_NE(CdmContext::kInvalidCdmId, cdm_id_);
  return cdm_id_;
}

void TetherCdm::OnSessionMessage(const std::string& session_id,
                                 MessageType message_type,
                                 const std::vector<uint8_t>& message) {
  DVLOG(2) << "OnSessionMessage";
  DCHECK(thread_checker_.CalledOnValidThread());
  session_message_cb_.Run(session_id, message_type, message);
}

void TetherCdm::OnSessionClosed(const std::string& session_id) {
  DVLOG(2) << "OnSessionClosed";
  DCHECK(thread_checker_.CalledOnValidThread());
  // Untracked before the callback, so that a later disconnect or destruction does not report the
  // same session closed again.
  cdm_session_tracker_.RemoveSession(session_id);
  session_closed_cb_.Run(session_id);
}

// Does two independent things: wakes the decryptor when a new key is usable, and reports the key
// list to the caller. The report is made whether or not a decryptor exists.
void TetherCdm::OnSessionKeysChange(const std::string& session_id,
                                    bool has_additional_usable_key,
                                    std::vector<tetherm::CdmKeyInformationPtr> keys_info) {
  DVLOG(2) << "OnSessionKeysChange";
  DCHECK(thread_checker_.CalledOnValidThread());

  if (has_additional_usable_key) {
    base::AutoLock auto_lock(lock_);
    if (decryptor_) {
      DCHECK(decryptor_task_runner_);
      // Posted because the decryptor may only be used on its own thread. Even when that is the
      // current thread, the notification runs later, after the lock taken here is released.
      decryptor_task_runner_->PostTask(
          FROM_HERE, base::Bind(&TetherCdm::OnKeyAdded, weak_factory_.GetWeakPtr()));
    }
  }

  CdmKeysInfo key_data;
  key_data.reserve(keys_info.size());
  for (const tetherm::CdmKeyInformationPtr& key_info : keys_info) {
    std::unique_ptr<CdmKeyInformation> key =
        tether::ConvertTo<std::unique_ptr<CdmKeyInformation>>(key_info);
    // Entries that fail conversion are dropped: three received with one unconvertible gives the
    // callback a list of two. The reserved size is thus an upper bound.
    if (key)
      key_data.push_back(key.release());
  }
  session_keys_change_cb_.Run(session_id, has_additional_usable_key, std::move(key_data));
}

void TetherCdm::OnSessionExpirationUpdate(const std::string& session_id,
                                          double expiry_time_sec) {
  DVLOG(2) << "OnSessionExpirationUpdate";
  DCHECK(thread_checker_.CalledOnValidThread());
  // The wire value counts seconds from the Unix epoch, so 1.5 means 1.5 seconds after it.
  // FromDoubleT maps 0 to the null Time, so the callback can receive a time for which is_null() is
  // true.
  session_expiration_update_cb_.Run(session_id, base::Time::FromDoubleT(expiry_time_sec));
}

// The task posted by OnSessionKeysChange, run on the thread that GetDecryptor pinned.
void TetherCdm::OnKeyAdded() {
  TetherDecryptor* decryptor = nullptr;
  {
    base::AutoLock auto_lock(lock_);
    DCHECK(decryptor_task_runner_);
    DCHECK(decryptor_task_runner_->BelongsToCurrentThread());
    decryptor = decryptor_.get();
  }
  // The new-key callbacks run outside the lock, as every caller's callback
  // does. The decryptor dies on this thread only, so it outlives the call.
  if (decryptor)
    decryptor->OnKeyAdded();
}

}  // namespace media
