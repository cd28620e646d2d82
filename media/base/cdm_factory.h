#ifndef MEDIA_BASE_CDM_FACTORY_H_
#define MEDIA_BASE_CDM_FACTORY_H_

#include <string>

#include "base/callback.h"
#include "base/macros.h"
#include "base/memory/ref_counted.h"
#include "media/base/content_decryption_module.h"

class VURL;

namespace media {

struct CdmConfig;

// Answers Create(): the new CDM, or null and an error message.
typedef base::Callback<void(const scoped_refptr<ContentDecryptionModule>&,
                            const std::string& error_message)>
    CdmCreatedCB;

// Makes content decryption modules for key systems.
class CdmFactory {
 public:
  CdmFactory();
  virtual ~CdmFactory();

  // Creates a CDM for |key_system|; its session events go to the four
  // callbacks, and |cdm_created_cb| receives the result.
  virtual void Create(const std::string& key_system,
                      const VURL& security_origin,
                      const CdmConfig& cdm_config,
                      const SessionMessageCB& session_message_cb,
                      const SessionClosedCB& session_closed_cb,
                      const SessionKeysChangeCB& session_keys_change_cb,
                      const SessionExpirationUpdateCB& session_expiration_update_cb,
                      const CdmCreatedCB& cdm_created_cb) = 0;

 private:
  DISALLOW_COPY_AND_ASSIGN(CdmFactory);
};

}  // namespace media

#endif  // MEDIA_BASE_CDM_FACTORY_H_
