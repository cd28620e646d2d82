#ifndef MEDIA_BASE_CONTENT_DECRYPTION_MODULE_H_
#define MEDIA_BASE_CONTENT_DECRYPTION_MODULE_H_

#include <stdint.h>

#include <memory>
#include <string>
#include <vector>

#include "base/callback.h"
#include "base/macros.h"
#include "base/memory/ref_counted.h"
#include "base/memory/scoped_vector.h"
#include "base/time/time.h"
#include "media/base/cdm_key_information.h"
#include "media/base/cdm_promise.h"
#include "media/base/eme_constants.h"

namespace media {

class CdmContext;
struct ContentDecryptionModuleTraits;

// The values travel over IPC and the remoting wire format.
enum CdmSessionType {
  TEMPORARY_SESSION,
  PERSISTENT_LICENSE_SESSION,
  PERSISTENT_RELEASE_MESSAGE_SESSION,
  SESSION_TYPE_MAX = PERSISTENT_RELEASE_MESSAGE_SESSION
};

typedef ScopedVector<CdmKeyInformation> CdmKeysInfo;

// A content decryption module: makes and updates key sessions and, through
// its CdmContext, decrypts. Destroyed on the last release through
// DeleteOnCorrectThread().
class ContentDecryptionModule
    : public base::RefCountedThreadSafe<ContentDecryptionModule, ContentDecryptionModuleTraits> {
 public:
  // The values travel over IPC and the remoting wire format.
  enum MessageType {
    LICENSE_REQUEST,
    LICENSE_RENEWAL,
    LICENSE_RELEASE,
    MESSAGE_TYPE_MAX = LICENSE_RELEASE
  };

  virtual void SetServerCertificate(const std::vector<uint8_t>& certificate,
                                    std::unique_ptr<SimpleCdmPromise> promise) = 0;

  // Resolves |promise| with the new session's id.
  virtual void CreateSessionAndGenerateRequest(CdmSessionType session_type,
                                               EmeInitDataType init_data_type,
                                               const std::vector<uint8_t>& init_data,
                                               std::unique_ptr<NewSessionCdmPromise> promise) = 0;

  // Resolves |promise| with the session id, or an empty one when no such
  // session was stored.
  virtual void LoadSession(CdmSessionType session_type,
                           const std::string& session_id,
                           std::unique_ptr<NewSessionCdmPromise> promise) = 0;

  virtual void UpdateSession(const std::string& session_id,
                             const std::vector<uint8_t>& response,
                             std::unique_ptr<SimpleCdmPromise> promise) = 0;

  virtual void CloseSession(const std::string& session_id,
                            std::unique_ptr<SimpleCdmPromise> promise) = 0;

  virtual void RemoveSession(const std::string& session_id,
                             std::unique_ptr<SimpleCdmPromise> promise) = 0;

  // Null when the CDM offers no decryption to the pipeline (the default).
  virtual CdmContext* GetCdmContext();

  // Deletes the object; a CDM bound to a thread overrides this to delete
  // itself there.
  virtual void DeleteOnCorrectThread() const;

 protected:
  friend class base::RefCountedThreadSafe<ContentDecryptionModule, ContentDecryptionModuleTraits>;

  ContentDecryptionModule();
  virtual ~ContentDecryptionModule();

 private:
  DISALLOW_COPY_AND_ASSIGN(ContentDecryptionModule);
};

struct ContentDecryptionModuleTraits {
  static void Destruct(const ContentDecryptionModule* cdm);
};

// A session sent a message (a licence request, for example).
typedef base::Callback<void(const std::string& session_id,
                            ContentDecryptionModule::MessageType message_type,
                            const std::vector<uint8_t>& message)>
    SessionMessageCB;

// A session closed.
typedef base::Callback<void(const std::string& session_id)> SessionClosedCB;

// The keys of a session or their states changed.
typedef base::Callback<void(const std::string& session_id,
                            bool has_additional_usable_key,
                            CdmKeysInfo keys_info)>
    SessionKeysChangeCB;

// A session's expiry time changed; the null time means none.
typedef base::Callback<void(const std::string& session_id, base::Time new_expiry_time)>
    SessionExpirationUpdateCB;

}  // namespace media

#endif  // MEDIA_BASE_CONTENT_DECRYPTION_MODULE_H_
