#ifndef MEDIA_TETHER_CLIENTS_TETHER_CDM_H_
#define MEDIA_TETHER_CLIENTS_TETHER_CDM_H_

#include <stdint.h>

#include <memory>
#include <string>
#include <vector>

#include "base/memory/ref_counted.h"
#include "base/memory/weak_ptr.h"
#include "base/single_thread_task_runner.h"
#include "base/synchronization/lock.h"
#include "base/threading/thread_checker.h"
#include "media/base/cdm_context.h"
#include "media/base/cdm_factory.h"
#include "media/base/content_decryption_module.h"
#include "media/cdm/cdm_promise_adapter.h"
#include "media/cdm/cdm_session_tracker.h"
#include "media/tether/interfaces/content_decryption_module.tetherm.h"
#include "tether/public/cpp/bindings/binding.h"

class VURL;

namespace media {

struct CdmConfig;
class CdmInitializedPromise;
class TetherDecryptor;

// A ContentDecryptionModule whose sessions live in a remote CDM service.
// Each session call's promise waits under an id until its reply arrives;
// session events come back through this object's client binding. A lost
// connection fails pending calls and reports open sessions closed.
class TetherCdm : public ContentDecryptionModule,
                  public CdmContext,
                  public tetherm::ContentDecryptionModuleClient {
 public:
  // Reports the ready CDM, or null and a message, through |cdm_created_cb|;
  // possibly before this returns.
  static void Create(const std::string& key_system,
                     const VURL& security_origin,
                     const CdmConfig& cdm_config,
                     tetherm::ContentDecryptionModulePtr remote_cdm,
                     const SessionMessageCB& session_message_cb,
                     const SessionClosedCB& session_closed_cb,
                     const SessionKeysChangeCB& session_keys_change_cb,
                     const SessionExpirationUpdateCB& session_expiration_update_cb,
                     const CdmCreatedCB& cdm_created_cb);

  TetherCdm(const TetherCdm&) = delete;
  TetherCdm& operator=(const TetherCdm&) = delete;

  // ContentDecryptionModule:
  void SetServerCertificate(const std::vector<uint8_t>& certificate,
                            std::unique_ptr<SimpleCdmPromise> promise) override;
  void CreateSessionAndGenerateRequest(CdmSessionType session_type,
                                       EmeInitDataType init_data_type,
                                       const std::vector<uint8_t>& init_data,
                                       std::unique_ptr<NewSessionCdmPromise> promise) override;
  void LoadSession(CdmSessionType session_type,
                   const std::string& session_id,
                   std::unique_ptr<NewSessionCdmPromise> promise) override;
  void UpdateSession(const std::string& session_id,
                     const std::vector<uint8_t>& response,
                     std::unique_ptr<SimpleCdmPromise> promise) override;
  void CloseSession(const std::string& session_id,
                    std::unique_ptr<SimpleCdmPromise> promise) override;
  void RemoveSession(const std::string& session_id,
                     std::unique_ptr<SimpleCdmPromise> promise) override;
  CdmContext* GetCdmContext() override;

  // CdmContext. Every GetDecryptor call must come from the thread of the
  // first; GetCdmId may be called from any thread.
  Decryptor* GetDecryptor() override;
  int GetCdmId() const override;

  // tetherm::ContentDecryptionModuleClient:
  void OnSessionMessage(const std::string& session_id,
                        MessageType message_type,
                        const std::vector<uint8_t>& message) override;
  void OnSessionClosed(const std::string& session_id) override;
  void OnSessionKeysChange(const std::string& session_id,
                           bool has_additional_usable_key,
                           std::vector<tetherm::CdmKeyInformationPtr> keys_info) override;
  void OnSessionExpirationUpdate(const std::string& session_id, double expiry_time_sec) override;

 private:
  TetherCdm(tetherm::ContentDecryptionModulePtr remote_cdm,
            const SessionMessageCB& session_message_cb,
            const SessionClosedCB& session_closed_cb,
            const SessionKeysChangeCB& session_keys_change_cb,
            const SessionExpirationUpdateCB& session_expiration_update_cb);
  ~TetherCdm() override;

  void InitializeCdm(const std::string& key_system,
                     const VURL& security_origin,
                     const CdmConfig& cdm_config,
                     std::unique_ptr<CdmInitializedPromise> promise);
  void OnConnectionError(uint32_t custom_reason, const std::string& description);
  void OnCdmInitialized(tetherm::CdmPromiseResultPtr result,
                        int cdm_id,
                        tetherm::DecryptorPtr decryptor);
  void OnSimpleCdmPromiseResult(uint32_t promise_id, tetherm::CdmPromiseResultPtr result);
  void OnNewSessionCdmPromiseResult(uint32_t promise_id,
                                    tetherm::CdmPromiseResultPtr result,
                                    const std::string& session_id);
  void OnKeyAdded();
  // False, after rejecting |promise|, once the connection is lost.
  bool CheckConnected(CdmPromise* promise);

  base::ThreadChecker thread_checker_;
  tetherm::ContentDecryptionModulePtr remote_cdm_ptr_;
  tether::Binding<tetherm::ContentDecryptionModuleClient> client_binding_;

  // Guards the next four: the decryptor thread reads them too. Not
  // re-entrant, so no caller's callback runs under it.
  mutable base::Lock lock_;
  int cdm_id_;
  tether::InterfacePtrInfo<tetherm::Decryptor> decryptor_ptr_info_;
  std::unique_ptr<TetherDecryptor> decryptor_;
  scoped_refptr<base::SingleThreadTaskRunner> decryptor_task_runner_;

  SessionMessageCB session_message_cb_;
  SessionClosedCB session_closed_cb_;
  SessionKeysChangeCB session_keys_change_cb_;
  SessionExpirationUpdateCB session_expiration_update_cb_;

  std::unique_ptr<CdmInitializedPromise> pending_init_promise_;
  CdmSessionTracker cdm_session_tracker_;
  CdmPromiseAdapter cdm_promise_adapter_;

  base::WeakPtrFactory<TetherCdm> weak_factory_;
};

}  // namespace media

#endif  // MEDIA_TETHER_CLIENTS_TETHER_CDM_H_
