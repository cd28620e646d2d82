/*
 * Declares the service end of a remote CDM connection, which is both the target of the client's
 * calls and the entry the context keeps for lookups. A service starts without a CDM, waits for the
 * factory after Initialize, and ends up either with a registered CDM or without one for good.
 * Session calls are accepted in each of these states, but are rejected until the CDM exists.
 */
#ifndef MEDIA_TETHER_SERVICES_TETHER_CDM_SERVICE_H_
#define MEDIA_TETHER_SERVICES_TETHER_CDM_SERVICE_H_

#include <stdint.h>

#include <memory>
#include <string>
#include <vector>

#include "base/memory/ref_counted.h"
#include "base/memory/weak_ptr.h"
#include "base/time/time.h"
#include "media/base/cdm_factory.h"
#include "media/base/content_decryption_module.h"
#include "media/tether/interfaces/content_decryption_module.tetherm.h"
#include "media/tether/services/tether_cdm_service_context.h"

namespace media {

// Declared but not defined here, so the destructor has to be defined in the source file, where
// unique_ptr can see the full type to delete it.
class TetherDecryptorService;

// Serves one local CDM, made by |cdm_factory| on the first Initialize, to a
// remote TetherCdm: session calls go to the CDM with a promise that answers
// the call, and the CDM's session events go to the client of SetClient. A
// created CDM is registered in the context under a process-wide id.
class TetherCdmService : public tetherm::ContentDecryptionModule,
                         public TetherCdmServiceContext::CdmService {
 public:
  // Neither argument is owned. The context has to be alive now and may go later; the factory is
  // used by the first Initialize and has to live until then.
  TetherCdmService(base::WeakPtr<TetherCdmServiceContext> context, CdmFactory* cdm_factory);
  // Not copyable, since the context and the weak pointers refer to this very object.
  TetherCdmService(const TetherCdmService&) = delete;
  TetherCdmService& operator=(const TetherCdmService&) = delete;
  ~TetherCdmService() override;

  // tetherm::ContentDecryptionModule:
  void SetClient(tetherm::ContentDecryptionModuleClientPtr client) override;
  // A failure is reported with kInvalidCdmId and an unbound decryptor. Success can come with an
  // unbound decryptor too, so the client has to read the result and not the pointer.
  void Initialize(const std::string& key_system,
                  const std::string& security_origin,
                  tetherm::CdmConfigPtr cdm_config,
                  const InitializeCallback& callback) override;
  void SetServerCertificate(const std::vector<uint8_t>& certificate_data,
                            const SetServerCertificateCallback& callback) override;
  void CreateSessionAndGenerateRequest(
      CdmSessionType session_type,
      EmeInitDataType init_data_type,
      const std::vector<uint8_t>& init_data,
      const CreateSessionAndGenerateRequestCallback& callback) override;
  void LoadSession(CdmSessionType session_type,
                   const std::string& session_id,
                   const LoadSessionCallback& callback) override;
  void UpdateSession(const std::string& session_id,
                     const std::vector<uint8_t>& response,
                     const UpdateSessionCallback& callback) override;
  void CloseSession(const std::string& session_id, const CloseSessionCallback& callback) override;
  void RemoveSession(const std::string& session_id,
                     const RemoveSessionCallback& callback) override;

  // TetherCdmServiceContext::CdmService:
  scoped_refptr<media::ContentDecryptionModule> GetCdm() override;

 private:
  // Receives the factory's answer: a null |cdm| means failure, explained by |error_message|.
  void OnCdmCreated(const InitializeCallback& callback,
                    const scoped_refptr<media::ContentDecryptionModule>& cdm,
                    const std::string& error_message);
  void OnSessionMessage(const std::string& session_id,
                        media::ContentDecryptionModule::MessageType message_type,
                        const std::vector<uint8_t>& message);
  void OnSessionClosed(const std::string& session_id);
  void OnSessionKeysChange(const std::string& session_id,
                           bool has_additional_usable_key,
                           CdmKeysInfo keys_info);
  void OnSessionExpirationUpdate(const std::string& session_id, base::Time new_expiry_time);
  // Runs when the client's end of the decryptor connection closes.
  void OnDecryptorConnectionError();

  // Tested before each use after construction, because the context may be destroyed first.
  base::WeakPtr<TetherCdmServiceContext> context_;
  CdmFactory* cdm_factory_;
  // Stays null until creation succeeds, and is what the session calls test.
  scoped_refptr<media::ContentDecryptionModule> cdm_;
  // Exists only while a decryptor connection is open.
  std::unique_ptr<TetherDecryptorService> decryptor_service_;
  // Differs from kInvalidCdmId exactly when the service has registered itself, which is how the
  // destructor knows whether to unregister.
  int cdm_id_;
  tetherm::ContentDecryptionModuleClientPtr client_;
  // Set by the first Initialize: a service makes one CDM at most.
  bool initialize_called_ = false;
  base::WeakPtr<TetherCdmService> weak_this_;
  // Kept as the last member so that it is destroyed first and invalidates the weak pointers before
  // the other members go.
  base::WeakPtrFactory<TetherCdmService> weak_factory_;
};

}  // namespace media

#endif  // MEDIA_TETHER_SERVICES_TETHER_CDM_SERVICE_H_
