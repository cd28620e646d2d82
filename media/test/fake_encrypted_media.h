/*
 * Declares a Clear Key test setup that joins a decryptor, the context through which a player
 * reaches it, and an application that decides how to respond. FakeEncryptedMedia owns the
 * application and holds a reference to the decryptor, while the context and the application
 * handlers see the decryptor only as a raw pointer. A test picks the behaviour by passing in an
 * AppBase subclass, then gives GetCdmContext() to the player and routes the demuxer's init data to
 * OnEncryptedMediaInitData(). Everything else is driven by the decryptor's callbacks.
 */
#ifndef MEDIA_TEST_FAKE_ENCRYPTED_MEDIA_H_
#define MEDIA_TEST_FAKE_ENCRYPTED_MEDIA_H_

#include <stdint.h>

#include <memory>
#include <string>
#include <vector>

#include "base/macros.h"
#include "media/base/cdm_context.h"
#include "media/base/cdm_key_information.h"
#include "media/base/cdm_promise.h"
#include "media/base/content_decryption_module.h"
#include "media/base/eme_constants.h"
#include "media/cdm/aes_decryptor.h"

namespace media {

class Decryptor;

// The CDM and the application of the encrypted playback tests: a Clear Key
// decryptor whose session events, and the demuxer's init data, go to a
// pluggable application.
class FakeEncryptedMedia {
 public:
  // Exposes an existing decryptor through the CdmContext interface. It offers no usable CDM id, so
  // the decryptor pointer is the way in for whoever holds the context.
  class TestCdmContext : public CdmContext {
   public:
    explicit TestCdmContext(Decryptor* decryptor) : decryptor_(decryptor) {}
    Decryptor* GetDecryptor() final { return decryptor_; }
    int GetCdmId() const final { return kInvalidCdmId; }

   private:
    // Not owned. The decryptor_ reference in FakeEncryptedMedia keeps it alive, so the context
    // must not be used after that object is gone.
    Decryptor* decryptor_;
  };

  // The decryptor is passed only to the two handlers that may have to act on it: one to answer a
  // message, the other to open a session. Implementations borrow the pointer and must not delete
  // it.
  class AppBase {
   public:
    // Has to be virtual: the application is deleted through an AppBase pointer, and
    // RotatingKeyProvidingApp makes its final check in its destructor.
    virtual ~AppBase() {}
    virtual void OnSessionMessage(const std::string& session_id,
                                  ContentDecryptionModule::MessageType message_type,
                                  const std::vector<uint8_t>& message,
                                  AesDecryptor* decryptor) = 0;
    virtual void OnSessionClosed(const std::string& session_id) = 0;
    virtual void OnSessionKeysChange(const std::string& session_id,
                                     bool has_additional_usable_key,
                                     CdmKeysInfo keys_info) = 0;
    virtual void OnEncryptedMediaInitData(EmeInitDataType init_data_type,
                                          const std::vector<uint8_t>& init_data,
                                          AesDecryptor* decryptor) = 0;
  };

  // Takes |app|.
  explicit FakeEncryptedMedia(AppBase* app);
  ~FakeEncryptedMedia();

  // Points into this object, so it is valid only as long as this object lives.
  CdmContext* GetCdmContext() { return &cdm_context_; }

  // The demuxer's init data.
  void OnEncryptedMediaInitData(EmeInitDataType init_data_type,
                                const std::vector<uint8_t>& init_data);

 private:
  void OnSessionMessage(const std::string& session_id,
                        ContentDecryptionModule::MessageType message_type,
                        const std::vector<uint8_t>& message);
  void OnSessionClosed(const std::string& session_id);
  void OnSessionKeysChange(const std::string& session_id,
                           bool has_additional_usable_key,
                           CdmKeysInfo keys_info);

  // Must stay declared before cdm_context_, whose initializer calls decryptor_.get(). Members are
  // initialized in declaration order, so swapping them would read the pointer before it is set.
  scoped_refptr<AesDecryptor> decryptor_;
  TestCdmContext cdm_context_;
  std::unique_ptr<AppBase> app_;

  DISALLOW_COPY_AND_ASSIGN(FakeEncryptedMedia);
};

// The outcome a test expects from a promise, not the one it got. It is bound into both the resolve
// and the reject callback, and the one that runs compares it with its own result.
enum PromiseResult { RESOLVED, REJECTED };

// Opens one session and answers its licence request with the test key.
class KeyProvidingApp : public FakeEncryptedMedia::AppBase {
 public:
  KeyProvidingApp();
  ~KeyProvidingApp() override;

  void OnResolveWithSession(PromiseResult expected, const std::string& session_id);
  void OnResolve(PromiseResult expected);
  void OnReject(PromiseResult expected,
                CdmPromise::Exception exception,
                uint32_t system_code,
                const std::string& error_message);

  std::unique_ptr<SimpleCdmPromise> CreatePromise(PromiseResult expected);
  std::unique_ptr<NewSessionCdmPromise> CreateSessionPromise(PromiseResult expected);

  void OnSessionMessage(const std::string& session_id,
                        ContentDecryptionModule::MessageType message_type,
                        const std::vector<uint8_t>& message,
                        AesDecryptor* decryptor) override;
  void OnSessionClosed(const std::string& session_id) override;
  void OnSessionKeysChange(const std::string& session_id,
                           bool has_additional_usable_key,
                           CdmKeysInfo keys_info) override;
  void OnEncryptedMediaInitData(EmeInitDataType init_data_type,
                                const std::vector<uint8_t>& init_data,
                                AesDecryptor* decryptor) override;

  // Finds the key for |key_id| and writes it to |key|. The result says whether the lookup
  // succeeded, and OnSessionMessage() expects true.
  virtual bool LookupKey(const std::vector<uint8_t>& key_id, std::vector<uint8_t>* key);

  // Empty until a session promise resolves. KeyProvidingApp also reads it as the sign that its one
  // session is already open.
  std::string current_session_id_;
  std::vector<uint8_t> last_init_data_;
};

// Opens a session for every new init data and takes rotated key ids.
class RotatingKeyProvidingApp : public KeyProvidingApp {
 public:
  RotatingKeyProvidingApp();
  ~RotatingKeyProvidingApp() override;

  void OnEncryptedMediaInitData(EmeInitDataType init_data_type,
                                const std::vector<uint8_t>& init_data,
                                AesDecryptor* decryptor) override;
  bool LookupKey(const std::vector<uint8_t>& key_id, std::vector<uint8_t>* key) override;

  // Counts init data that differs from the one just before it, not globally unique values. The
  // destructor requires at least 2.
  uint32_t num_distinct_need_key_calls_;
};

// Opens no session: the decryptor must never talk to it.
class NoResponseApp : public FakeEncryptedMedia::AppBase {
 public:
  void OnSessionMessage(const std::string& session_id,
                        ContentDecryptionModule::MessageType message_type,
                        const std::vector<uint8_t>& message,
                        AesDecryptor* decryptor) override;
  void OnSessionClosed(const std::string& session_id) override;
  void OnSessionKeysChange(const std::string& session_id,
                           bool has_additional_usable_key,
                           CdmKeysInfo keys_info) override;
  void OnEncryptedMediaInitData(EmeInitDataType init_data_type,
                                const std::vector<uint8_t>& init_data,
                                AesDecryptor* decryptor) override;
};

}  // namespace media

#endif  // MEDIA_TEST_FAKE_ENCRYPTED_MEDIA_H_
