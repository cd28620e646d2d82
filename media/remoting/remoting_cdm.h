#ifndef MEDIA_REMOTING_REMOTING_CDM_H_
#define MEDIA_REMOTING_REMOTING_CDM_H_

#include <stdint.h>

#include <memory>
#include <string>
#include <vector>

#include "base/macros.h"
#include "media/base/cdm_config.h"
#include "media/base/cdm_context.h"
#include "media/base/cdm_factory.h"
#include "media/base/cdm_promise.h"
#include "media/base/content_decryption_module.h"
#include "media/remoting/remoting_cdm_controller.h"
#include "url/vurl.h"

namespace media {
namespace remoting {

class RemotingCdm;

// The context of a remoting CDM. The renderer controller recognises it and
// joins the CDM's session, which is how encrypted playback is remoted.
class RemotingCdmContext : public CdmContext {
 public:
  explicit RemotingCdmContext(RemotingCdm* cdm);
  ~RemotingCdmContext() override;

  // The context as a remoting CDM's, or null for any other (or none).
  static RemotingCdmContext* From(CdmContext* cdm_context);

  // The sink decrypts: there is no local decryptor.
  Decryptor* GetDecryptor() override;
  int GetCdmId() const override;
  void* GetClassIdentifier() const override;

  SharedSession* GetSharedSession() const;

 private:
  RemotingCdm* const cdm_;

  DISALLOW_COPY_AND_ASSIGN(RemotingCdmContext);
};

// The CDM made for encrypted content that the sink decrypts. It handles no
// keys itself; it holds the session, through its controller, for as long as
// it lives.
class RemotingCdm : public ContentDecryptionModule {
 public:
  // Only the controller is kept.
  RemotingCdm(const std::string& key_system,
              const VURL& security_origin,
              const CdmConfig& cdm_config,
              const SessionMessageCB& session_message_cb,
              const SessionClosedCB& session_closed_cb,
              const SessionKeysChangeCB& session_keys_change_cb,
              const SessionExpirationUpdateCB& session_expiration_update_cb,
              const CdmCreatedCB& cdm_created_cb,
              std::unique_ptr<RemotingCdmController> remoting_cdm_controller);

  // Not implemented: each rejects its promise with NOT_SUPPORTED_ERROR.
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

  RemotingCdmController* remoting_cdm_controller() const {
    return remoting_cdm_controller_.get();
  }

 private:
  ~RemotingCdm() override;

  const std::unique_ptr<RemotingCdmController> remoting_cdm_controller_;
  RemotingCdmContext cdm_context_;

  DISALLOW_COPY_AND_ASSIGN(RemotingCdm);
};

}  // namespace remoting
}  // namespace media

#endif  // MEDIA_REMOTING_REMOTING_CDM_H_
