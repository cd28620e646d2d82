/*
 * Connects a remote client's CDM calls to one local CDM. Initialize asks the factory for the CDM,
 * and OnCdmCreated keeps it, takes an id, registers the service in the context and sends the
 * reply, with a decryptor connection if the CDM offers one. Session calls then wrap their reply
 * callback in a promise and hand it to the CDM. Session events travel the other way, from
 * callbacks given to the factory through to the client. The context and the callbacks are held
 * through weak pointers, so that either side may go while a creation is still pending.
 */
#include "media/tether/services/tether_cdm_service.h"

#include <atomic>
#include <utility>

#include "base/bind.h"
#include "base/logging.h"
#include "media/base/cdm_context.h"
#include "media/base/cdm_key_information.h"
#include "media/tether/media_type_converters.h"
#include "media/tether/services/tether_cdm_promise.h"
#include "media/tether/services/tether_decryptor_service.h"
#include "url/vurl.h"

namespace media {

namespace {

// Process-wide and sequential, as the services' clients and suites expect.
// That is a trust gap: any client may name, and so reach through the
// renderer or audio decoder service, a CDM another client created. The
// context does not check who made the CDM an id names.
std::atomic<int> g_next_cdm_id{CdmContext::kInvalidCdmId + 1};

// The unit test compares this text exactly, and also uses it to tell a refusal made here from an
// answer given by the CDM.
const char kNoCdmMessage[] = "CDM not available.";

// Answers a session call that has no CDM to go to.
template <typename... T>
void RejectWithoutCdm(std::unique_ptr<TetherCdmPromise<T...>> promise) {
  // Rejecting explicitly matters: a promise that is merely dropped also answers the caller, but
  // with a general text about unfulfilled promises instead of this one.
  promise->reject(CdmPromise::INVALID_STATE_ERROR, 0, kNoCdmMessage);
}

}  // namespace

TetherCdmService::TetherCdmService(base::WeakPtr<TetherCdmServiceContext> context,
                                   CdmFactory* cdm_factory)
    : context_(std::move(context)),
      cdm_factory_(cdm_factory),
      cdm_id_(CdmContext::kInvalidCdmId),
      weak_factory_(this) {
  DCHECK(context_);
  DCHECK(cdm_factory_);
  // The callbacks bound in this class use this pointer, so a call arriving after the service is
  // destroyed does nothing.
  weak_this_ = weak_factory_.GetWeakPtr();
}

TetherCdmService::~TetherCdmService() {
  // The id is valid only if OnCdmCreated registered the service, so a service without a CDM skips
  // this. The context keeps a raw pointer, which would dangle if the entry stayed.
  if (cdm_id_ != CdmContext::kInvalidCdmId && context_)
    context_->UnregisterCdm(cdm_id_);
  // The client goes before the CDM is released: the weak pointers are still valid in this body,
  // and a session event raised during the release then finds no client and is dropped.
  client_.reset();
  decryptor_service_.reset();
  cdm_ = nullptr;
}

void TetherCdmService::SetClient(tetherm::ContentDecryptionModuleClientPtr client) {
  client_ = std::move(client);
}

void TetherCdmService::Initialize(const std::string& key_system,
                                  const std::string& security_origin,
                                  tetherm::CdmConfigPtr cdm_config,
                                  const InitializeCallback& callback) {
  DVLOG(1) << "Initialize"
           << ": " << key_system;
  // A second creation would take a second id for one service.
  if (initialize_called_) {
    DVLOG(1) << "Initialize: a CDM was already requested.";
    callback.Run(GetRejectResult(CdmPromise::INVALID_STATE_ERROR, 0, "CDM already initialized."),
                 CdmContext::kInvalidCdmId, tetherm::DecryptorPtr());
    return;
  }
  // Set before the factory is asked, so a second call is refused even while the first is pending.
  // It is not cleared when creation fails, so such a service stays without a CDM.
  initialize_called_ = true;

  // The factory may answer later than this call returns. The reply callback is therefore bound
  // into OnCdmCreated, which runs it on both success and failure.
  cdm_factory_->Create(
      key_system, VURL(security_origin), tether::ConvertTo<CdmConfig>(cdm_config),
      base::Bind(&TetherCdmService::OnSessionMessage, weak_this_),
      base::Bind(&TetherCdmService::OnSessionClosed, weak_this_),
      base::Bind(&TetherCdmService::OnSessionKeysChange, weak_this_),
      base::Bind(&TetherCdmService::OnSessionExpirationUpdate, weak_this_),
      base::Bind(&TetherCdmService::OnCdmCreated, weak_this_, callback));
}

void TetherCdmService::OnCdmCreated(const InitializeCallback& callback,
                                    const scoped_refptr<media::ContentDecryptionModule>& cdm,
                                    const std::string& error_message) {
  // The context was alive at construction but may have gone while the factory worked. A CDM that
  // cannot be registered is refused like a failed creation, and the reference to it is not kept.
  if (!cdm || !context_) {
    DVLOG(1) << "OnCdmCreated: " << error_message;
    callback.Run(GetRejectResult(CdmPromise::NOT_SUPPORTED_ERROR, 0, error_message),
                 CdmContext::kInvalidCdmId, tetherm::DecryptorPtr());
    return;
  }

  cdm_ = cdm;
  // fetch_add returns the value before the increment: with the counter at 5, this service gets 5
  // and the next one 6. It comes after the failure check, so failed creations use up no id.
  cdm_id_ = g_next_cdm_id.fetch_add(1);
  context_->RegisterCdm(cdm_id_, this);

  tetherm::DecryptorPtr decryptor_ptr;
  // A CDM may have no context, or a context without a decryptor. Initialization still succeeds
  // then, and the reply carries an unbound decryptor pointer.
  CdmContext* const cdm_context = cdm_->GetCdmContext();
  if (cdm_context && cdm_context->GetDecryptor()) {
    decryptor_service_.reset(new TetherDecryptorService(
        cdm_, tether::MakeRequest(&decryptor_ptr),
        base::Bind(&TetherCdmService::OnDecryptorConnectionError, weak_this_)));
  }

  DVLOG(1) << "OnCdmCreated"
           << ": CDM successfully created with ID " << cdm_id_;
  tetherm::CdmPromiseResultPtr result = tetherm::CdmPromiseResult::New();
  result->success = true;
  // Runs last, so that by the time the client learns the id the context can already find the CDM
  // under it.
  callback.Run(std::move(result), cdm_id_, std::move(decryptor_ptr));
}

void TetherCdmService::SetServerCertificate(const std::vector<uint8_t>& certificate_data,
                                            const SetServerCertificateCallback& callback) {
  DVLOG(2) << "SetServerCertificate";
  // The promise takes over the reply before the CDM is checked, so the refusal and the CDM's own
  // answer reach the caller by the same route. The other session calls follow this pattern.
  std::unique_ptr<TetherCdmPromise<>> promise(new TetherCdmPromise<>(callback));
  // Null until a creation succeeds: before Initialize, while it is pending, and after it failed.
  if (!cdm_) {
    RejectWithoutCdm(std::move(promise));
    return;
  }
  cdm_->SetServerCertificate(certificate_data, std::move(promise));
}

void TetherCdmService::CreateSessionAndGenerateRequest(
    CdmSessionType session_type,
    EmeInitDataType init_data_type,
    const std::vector<uint8_t>& init_data,
    const CreateSessionAndGenerateRequestCallback& callback) {
  DVLOG(2) << "CreateSessionAndGenerateRequest";
  // Creating or loading a session answers with a string, the session id, so these two calls need
  // the string form of the promise.
  std::unique_ptr<TetherCdmPromise<std::string>> promise(
      new TetherCdmPromise<std::string>(callback));
  if (!cdm_) {
    RejectWithoutCdm(std::move(promise));
    return;
  }
  cdm_->CreateSessionAndGenerateRequest(session_type, init_data_type, init_data,
                                        std::move(promise));
}

void TetherCdmService::LoadSession(CdmSessionType session_type,
                                   const std::string& session_id,
                                   const LoadSessionCallback& callback) {
  DVLOG(2) << "LoadSession";
  std::unique_ptr<TetherCdmPromise<std::string>> promise(
      new TetherCdmPromise<std::string>(callback));
  if (!cdm_) {
    RejectWithoutCdm(std::move(promise));
    return;
  }
  cdm_->LoadSession(session_type, session_id, std::move(promise));
}

void TetherCdmService::UpdateSession(const std::string& session_id,
                                     const std::vector<uint8_t>& response,
                                     const UpdateSessionCallback& callback) {
  DVLOG(2) << "UpdateSession";
  std::unique_ptr<TetherCdmPromise<>> promise(new TetherCdmPromise<>(callback));
  if (!cdm_) {
    RejectWithoutCdm(std::move(promise));
    return;
  }
  cdm_->UpdateSession(session_id, response, std::move(promise));
}

void TetherCdmService::CloseSession(const std::string& session_id,
                                    const CloseSessionCallback& callback) {
  DVLOG(2) << "CloseSession";
  std::unique_ptr<TetherCdmPromise<>> promise(new TetherCdmPromise<>(callback));
  if (!cdm_) {
    RejectWithoutCdm(std::move(promise));
    return;
  }
  cdm_->CloseSession(session_id, std::move(promise));
}

void TetherCdmService::RemoveSession(const std::string& session_id,
                                     const RemoveSessionCallback& callback) {
  DVLOG(2) << "RemoveSession";
  std::unique_ptr<TetherCdmPromise<>> promise(new TetherCdmPromise<>(callback));
  if (!cdm_) {
    RejectWithoutCdm(std::move(promise));
    return;
  }
  cdm_->RemoveSession(session_id, std::move(promise));
}

scoped_refptr<media::ContentDecryptionModule> TetherCdmService::GetCdm() {
  return cdm_;
}

// Events before SetClient have nowhere to go and are dropped.

void TetherCdmService::OnSessionMessage(const std::string& session_id,
                                        media::ContentDecryptionModule::MessageType message_type,
                                        const std::vector<uint8_t>& message) {
  DVLOG(2) << "OnSessionMessage(" << message_type << ")";
  if (client_)
    client_->OnSessionMessage(session_id, message_type, message);
}

void TetherCdmService::OnSessionClosed(const std::string& session_id) {
  DVLOG(2) << "OnSessionClosed";
  if (client_)
    client_->OnSessionClosed(session_id);
}

void TetherCdmService::OnSessionKeysChange(const std::string& session_id,
                                           bool has_additional_usable_key,
                                           CdmKeysInfo keys_info) {
  DVLOG(2) << "OnSessionKeysChange"
           << " has_additional_usable_key=" << has_additional_usable_key;
  if (!client_)
    return;
  std::vector<tetherm::CdmKeyInformationPtr> keys_data;
  for (const CdmKeyInformation* key : keys_info)
    keys_data.push_back(tether::ConvertTo<tetherm::CdmKeyInformationPtr>(*key));
  client_->OnSessionKeysChange(session_id, has_additional_usable_key, std::move(keys_data));
}

void TetherCdmService::OnSessionExpirationUpdate(const std::string& session_id,
                                                 base::Time new_expiry_time) {
  DVLOG(2) << "OnSessionExpirationUpdate"
           << " expiry=" << new_expiry_time;
  // The time crosses as a double in seconds since the Unix epoch, so 90.5 seconds after it is sent
  // as 90.5.
  if (client_)
    client_->OnSessionExpirationUpdate(session_id, new_expiry_time.ToDoubleT());
}

void TetherCdmService::OnDecryptorConnectionError() {
  DVLOG(2) << "OnDecryptorConnectionError";
  // Ends the decryptor connection alone. The CDM, its id and its registration stay, so session
  // calls go on working.
  decryptor_service_.reset();
}

}  // namespace media
