#ifndef MEDIA_CDM_DEFAULT_CDM_FACTORY_H_
#define MEDIA_CDM_DEFAULT_CDM_FACTORY_H_

#include <string>

#include "base/macros.h"
#include "media/base/cdm_factory.h"

namespace media {

// Makes the built-in Clear Key CDM, for "org.w3.clearkey" and, with the
// feature kExternalClearKeyForTesting, for the external Clear Key system.
// The answer is always posted to the calling thread.
class DefaultCdmFactory : public CdmFactory {
 public:
  DefaultCdmFactory();
  ~DefaultCdmFactory() override;

  void Create(const std::string& key_system,
              const VURL& security_origin,
              const CdmConfig& cdm_config,
              const SessionMessageCB& session_message_cb,
              const SessionClosedCB& session_closed_cb,
              const SessionKeysChangeCB& session_keys_change_cb,
              const SessionExpirationUpdateCB& session_expiration_update_cb,
              const CdmCreatedCB& cdm_created_cb) override;

 private:
  DISALLOW_COPY_AND_ASSIGN(DefaultCdmFactory);
};

}  // namespace media

#endif  // MEDIA_CDM_DEFAULT_CDM_FACTORY_H_
