/*
 * Answers a request for a CDM with either a new AesDecryptor or an error message. Create() decides
 * at once but delivers through a task on the calling thread, and keeps nothing in the factory.
 */
#include "media/cdm/default_cdm_factory.h"

#include "base/bind.h"
#include "base/location.h"
#include "base/threading/thread_task_runner_handle.h"
#include "media/base/key_system_names.h"
#include "media/base/media_switches.h"
#include "media/cdm/aes_decryptor.h"
#include "url/vurl.h"

namespace media {

namespace {

// The feature is looked up on each call and matters just for the external Clear Key name.
bool ShouldCreateAesDecryptor(const std::string& key_system) {
  return CanUseAesDecryptor(key_system) ||
         (IsExternalClearKey(key_system) && base::FeatureList::IsEnabled(kExternalClearKeyForTesting));
}

}  // namespace

DefaultCdmFactory::DefaultCdmFactory() = default;

DefaultCdmFactory::~DefaultCdmFactory() = default;

void DefaultCdmFactory::Create(const std::string& key_system,
                               const VURL& security_origin,
                               const CdmConfig& /* cdm_config */,
                               const SessionMessageCB& session_message_cb,
                               const SessionClosedCB& session_closed_cb,
                               const SessionKeysChangeCB& session_keys_change_cb,
                               const SessionExpirationUpdateCB& /* session_expiration_update_cb */,
                               const CdmCreatedCB& cdm_created_cb) {
  // Posted in every case, so callers never see the answer inside the call.
  scoped_refptr<ContentDecryptionModule> cdm;
  // Stays empty on success, so the callback gets either a CDM or a message.
  std::string error_message;
  // Tested first: a bad origin with an unknown key system reports the origin.
  if (!security_origin.is_valid()) {
    error_message = "Invalid origin.";
  } else if (!ShouldCreateAesDecryptor(key_system)) {
    error_message = "Unsupported key system.";
  } else {
    cdm = new AesDecryptor(security_origin, session_message_cb, session_closed_cb,
                           session_keys_change_cb);
  }
  // The bound task holds its own reference to |cdm| and a copy of the message, and nothing of
  // |this|, so the factory may go before it runs. The calling thread needs a task runner.
  base::ThreadTaskRunnerHandle::Get()->PostTask(FROM_HERE,
                                                base::Bind(cdm_created_cb, cdm, error_message));
}

}  // namespace media
