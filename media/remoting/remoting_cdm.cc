/*
 * Answers as a CDM for content that the sink decrypts: each key or session operation rejects its
 * promise, and what remains is a way to reach the shared remoting session. The CDM owns its
 * controller and embeds its context. RemotingCdmContext::From recognises that context by an
 * address, and GetSharedSession then goes from the context through the CDM to the controller's
 * session. The context points back at the CDM that contains it, so it is usable only while that
 * CDM lives.
 */
#include "media/remoting/remoting_cdm.h"

#include <utility>

#include "base/logging.h"

namespace media {
namespace remoting {

namespace {

// Its address identifies RemotingCdmContext.
const char kClassIdentifier = 0;

// Logs the operation the CDM does not implement and settles its promise.
template <typename Promise>
void NotImplemented(const char* signature, std::unique_ptr<Promise> promise) {
  // The caller passes its own signature as text, because a function-name macro used here would
  // name this template and not the CDM method.
  LOG(ERROR) << "Not implemented reached in " << signature;
  promise->reject(CdmPromise::NOT_SUPPORTED_ERROR, 0, "Not implemented");
}

}  // namespace

// Runs while the CDM is still being constructed, so the pointer may only be stored here, not used.
RemotingCdmContext::RemotingCdmContext(RemotingCdm* cdm) : cdm_(cdm) {}

RemotingCdmContext::~RemotingCdmContext() = default;

// static
RemotingCdmContext* RemotingCdmContext::From(CdmContext* cdm_context) {
  // Compares addresses, not values: another class whose identifier is also a char of 0 still has a
  // different address. The match is what makes the static_cast below valid.
  if (cdm_context && cdm_context->GetClassIdentifier() == &kClassIdentifier)
    return static_cast<RemotingCdmContext*>(cdm_context);
  return nullptr;
}

Decryptor* RemotingCdmContext::GetDecryptor() {
  return nullptr;
}

int RemotingCdmContext::GetCdmId() const {
  return CdmContext::kInvalidCdmId;
}

void* RemotingCdmContext::GetClassIdentifier() const {
  // The cast only serves the void* return type. The identifier is a const object, so nothing may
  // write through this pointer.
  return const_cast<char*>(&kClassIdentifier);
}

SharedSession* RemotingCdmContext::GetSharedSession() const {
  // Returns a raw pointer without taking a reference. A caller that keeps the session needs its
  // own scoped_refptr, as RendererController::OnSetCdm has.
  return cdm_->remoting_cdm_controller()->session();
}

RemotingCdm::RemotingCdm(const std::string& /* key_system */,
                         const VURL& /* security_origin */,
                         const CdmConfig& /* cdm_config */,
                         const SessionMessageCB& /* session_message_cb */,
                         const SessionClosedCB& /* session_closed_cb */,
                         const SessionKeysChangeCB& /* session_keys_change_cb */,
                         const SessionExpirationUpdateCB& /* session_expiration_update_cb */,
                         const CdmCreatedCB& /* cdm_created_cb */,
                         std::unique_ptr<RemotingCdmController> remoting_cdm_controller)
    : remoting_cdm_controller_(std::move(remoting_cdm_controller)), cdm_context_(this) {
  // Checks the member because the parameter is already null after the move. GetSharedSession
  // dereferences the controller without a test of its own.
  DCHECK(remoting_cdm_controller_);
}

// Destroys the controller, which unregisters from the session and checks its thread, so the CDM
// must be destroyed on the thread that made the controller.
RemotingCdm::~RemotingCdm() = default;

void RemotingCdm::SetServerCertificate(const std::vector<uint8_t>& /* certificate */,
                                       std::unique_ptr<SimpleCdmPromise> promise) {
  NotImplemented(
      "virtual void media::remoting::RemotingCdm::SetServerCertificate(const "
      "std::vector<uint8_t> &, std::unique_ptr<SimpleCdmPromise>)",
      std::move(promise));
}

void RemotingCdm::CreateSessionAndGenerateRequest(CdmSessionType /* session_type */,
                                                  EmeInitDataType /* init_data_type */,
                                                  const std::vector<uint8_t>& /* init_data */,
                                                  std::unique_ptr<NewSessionCdmPromise> promise) {
  NotImplemented(
      "virtual void media::remoting::RemotingCdm::CreateSessionAndGenerateRequest("
      "media::CdmSessionType, media::EmeInitDataType, const std::vector<uint8_t> &, "
      "std::unique_ptr<NewSessionCdmPromise>)",
      std::move(promise));
}

void RemotingCdm::LoadSession(CdmSessionType /* session_type */,
                              const std::string& /* session_id */,
                              std::unique_ptr<NewSessionCdmPromise> promise) {
  NotImplemented(
      "virtual void media::remoting::RemotingCdm::LoadSession(media::CdmSessionType, const "
      "std::string &, std::unique_ptr<NewSessionCdmPromise>)",
      std::move(promise));
}

void RemotingCdm::UpdateSession(const std::string& /* session_id */,
                                const std::vector<uint8_t>& /* response */,
                                std::unique_ptr<SimpleCdmPromise> promise) {
  NotImplemented(
      "virtual void media::remoting::RemotingCdm::UpdateSession(const std::string &, const "
      "std::vector<uint8_t> &, std::unique_ptr<SimpleCdmPromise>)",
      std::move(promise));
}

void RemotingCdm::CloseSession(const std::string& /* session_id */,
                               std::unique_ptr<SimpleCdmPromise> promise) {
  // Leaves the shared remoting session running: that one is ended through the controller, not by
  // closing a CDM session.
  NotImplemented(
      "virtual void media::remoting::RemotingCdm::CloseSession(const std::string &, "
      "std::unique_ptr<SimpleCdmPromise>)",
      std::move(promise));
}

void RemotingCdm::RemoveSession(const std::string& /* session_id */,
                                std::unique_ptr<SimpleCdmPromise> promise) {
  NotImplemented(
      "virtual void media::remoting::RemotingCdm::RemoveSession(const std::string &, "
      "std::unique_ptr<SimpleCdmPromise>)",
      std::move(promise));
}

CdmContext* RemotingCdm::GetCdmContext() {
  // The context is a member, so this is never null, but the pointer is good only as long as the
  // CDM.
  return &cdm_context_;
}

}  // namespace remoting
}  // namespace media
