/*
 * Passes the decryptor's events and the demuxer's init data on to an application object, and
 * implements the applications that tests plug in. Init data comes first: an application that wants
 * playback opens a session on the decryptor, and the promise hands back the session id. The
 * decryptor's licence request is then answered with a JSON key set, and a key change event reports
 * the result. KeyProvidingApp stores the id when the promise resolves and checks later events
 * against it, so the promise has to resolve before those events arrive.
 */
#include "media/test/fake_encrypted_media.h"

#include <utility>

#include "base/bind.h"
#include "gtest/gtest.h"
#include "media/base/test_data_util.h"
#include "media/cdm/cdm_callback_promise.h"
#include "media/cdm/json_web_key.h"
#include "url/vurl.h"

namespace media {

// The callbacks hold this object unretained, so it has to outlive any call the decryptor makes
// through them. |app| must have been created with new, because a unique_ptr deletes it.
FakeEncryptedMedia::FakeEncryptedMedia(AppBase* app)
    : decryptor_(new AesDecryptor(
          VURL::EmptyVURL(),
          base::Bind(&FakeEncryptedMedia::OnSessionMessage, base::Unretained(this)),
          base::Bind(&FakeEncryptedMedia::OnSessionClosed, base::Unretained(this)),
          base::Bind(&FakeEncryptedMedia::OnSessionKeysChange, base::Unretained(this)))),
      cdm_context_(static_cast<Decryptor*>(decryptor_.get())),
      app_(app) {}

FakeEncryptedMedia::~FakeEncryptedMedia() = default;

// Adds the decryptor to the arguments so that the application can reply through UpdateSession().
// The pointer is only lent; the reference stays in decryptor_.
void FakeEncryptedMedia::OnSessionMessage(const std::string& session_id,
                                          ContentDecryptionModule::MessageType message_type,
                                          const std::vector<uint8_t>& message) {
  app_->OnSessionMessage(session_id, message_type, message, decryptor_.get());
}

void FakeEncryptedMedia::OnSessionClosed(const std::string& session_id) {
  app_->OnSessionClosed(session_id);
}

void FakeEncryptedMedia::OnSessionKeysChange(const std::string& session_id,
                                             bool has_additional_usable_key,
                                             CdmKeysInfo keys_info) {
  app_->OnSessionKeysChange(session_id, has_additional_usable_key, std::move(keys_info));
}

void FakeEncryptedMedia::OnEncryptedMediaInitData(EmeInitDataType init_data_type,
                                                  const std::vector<uint8_t>& init_data) {
  app_->OnEncryptedMediaInitData(init_data_type, init_data, decryptor_.get());
}

KeyProvidingApp::KeyProvidingApp() = default;
KeyProvidingApp::~KeyProvidingApp() = default;

// Keeps only the latest id. When a second session opens, events that still carry the first id fail
// the comparisons in the handlers below.
void KeyProvidingApp::OnResolveWithSession(PromiseResult expected,
                                           const std::string& session_id) {
  EXPECT_EQ(expected, RESOLVED);
  EXPECT_GT(session_id.length(), 0ul);
  current_session_id_ = session_id;
}

void KeyProvidingApp::OnResolve(PromiseResult expected) {
  EXPECT_EQ(expected, RESOLVED);
}

// Bound with the outcome the test expects, so a rejection where RESOLVED was expected fails the
// test and prints the decryptor's message.
void KeyProvidingApp::OnReject(PromiseResult expected,
                               CdmPromise::Exception /* exception */,
                               uint32_t /* system_code */,
                               const std::string& error_message) {
  EXPECT_EQ(expected, REJECTED) << error_message;
}

// |expected| is bound into both callbacks, so whichever one runs can tell whether it was the right
// one. The promise holds this application unretained and must not be settled after the application
// is gone.
std::unique_ptr<SimpleCdmPromise> KeyProvidingApp::CreatePromise(PromiseResult expected) {
  return std::unique_ptr<SimpleCdmPromise>(new CdmCallbackPromise<>(
      base::Bind(&KeyProvidingApp::OnResolve, base::Unretained(this), expected),
      base::Bind(&KeyProvidingApp::OnReject, base::Unretained(this), expected)));
}

// Differs from CreatePromise() in that the promise resolves with a string, the new session id,
// which arrives after the bound |expected| argument.
std::unique_ptr<NewSessionCdmPromise> KeyProvidingApp::CreateSessionPromise(
    PromiseResult expected) {
  return std::unique_ptr<NewSessionCdmPromise>(new CdmCallbackPromise<std::string>(
      base::Bind(&KeyProvidingApp::OnResolveWithSession, base::Unretained(this), expected),
      base::Bind(&KeyProvidingApp::OnReject, base::Unretained(this), expected)));
}

void KeyProvidingApp::OnSessionMessage(const std::string& session_id,
                                       ContentDecryptionModule::MessageType message_type,
                                       const std::vector<uint8_t>& message,
                                       AesDecryptor* decryptor) {
  EXPECT_FALSE(session_id.empty());
  EXPECT_FALSE(message.empty());
  // Holds only if OnResolveWithSession() has already run for this session, since that is where the
  // id is stored.
  EXPECT_EQ(current_session_id_, session_id);
  EXPECT_EQ(ContentDecryptionModule::MessageType::LICENSE_REQUEST, message_type);

  // Clear Key's licence request lists the key ids it needs.
  KeyIdList key_ids;
  std::string message_string(message.begin(), message.end());
  std::string error_message;
  EXPECT_TRUE(ExtractKeyIdsFromKeyIdsInitData(message_string, &key_ids, &error_message))
      << error_message;
  // This expectation doesn't stop the function, so the empty check below is still needed before
  // key_ids[0] is read. With two ids the test fails, but the first one is still answered.
  EXPECT_EQ(1u, key_ids.size());
  if (key_ids.empty())
    return;

  std::vector<uint8_t> key;
  // The lookup is virtual: a derived application changes which key is served without repeating the
  // message handling.
  EXPECT_TRUE(LookupKey(key_ids[0], &key));
  const std::string jwk = GenerateJWKSet(key.data(), key.size(), key_ids[0].data(),
                                         key_ids[0].size());
  // The decryptor takes the JSON text as raw bytes. A rejected update reaches OnReject() with
  // RESOLVED expected and so fails the test.
  decryptor->UpdateSession(session_id, std::vector<uint8_t>(jwk.begin(), jwk.end()),
                           CreatePromise(RESOLVED));
}

void KeyProvidingApp::OnSessionClosed(const std::string& session_id) {
  EXPECT_EQ(current_session_id_, session_id);
}

// A key change that brings no additional usable key fails the test, even when it belongs to the
// right session.
void KeyProvidingApp::OnSessionKeysChange(const std::string& session_id,
                                          bool has_additional_usable_key,
                                          CdmKeysInfo /* keys_info */) {
  EXPECT_EQ(current_session_id_, session_id);
  EXPECT_EQ(has_additional_usable_key, true);
}

void KeyProvidingApp::OnEncryptedMediaInitData(EmeInitDataType init_data_type,
                                               const std::vector<uint8_t>& init_data,
                                               AesDecryptor* decryptor) {
  // The same init data again asks for nothing new.
  if (init_data == last_init_data_)
    return;
  // Recorded before the session check, so it follows the latest init data even when no session is
  // opened. For init data A, A, B: the first A opens the session, the second stops at the
  // comparison, and B is recorded but stops at the session check.
  last_init_data_ = init_data;

  // One application, one session.
  if (!current_session_id_.empty())
    return;

  decryptor->CreateSessionAndGenerateRequest(TEMPORARY_SESSION, init_data_type, init_data,
                                             CreateSessionPromise(RESOLVED));
  // Expects the promise to have been resolved inside the call above, not in a later task.
  EXPECT_FALSE(current_session_id_.empty());
}

bool KeyProvidingApp::LookupKey(const std::vector<uint8_t>& key_id, std::vector<uint8_t>* key) {
  // The false here, against true in RotatingKeyProvidingApp, is the only difference between the
  // two lookups.
  return LookupTestKeyVector(key_id, false, key);
}

RotatingKeyProvidingApp::RotatingKeyProvidingApp() : num_distinct_need_key_calls_(0) {}

// Runs when the owning FakeEncryptedMedia is destroyed, so a failure shows up at teardown. A count
// of 1 means only the first key was ever asked for, and fails.
RotatingKeyProvidingApp::~RotatingKeyProvidingApp() {
  // The content must have rotated its key at least once.
  EXPECT_GT(num_distinct_need_key_calls_, 1u);
}

void RotatingKeyProvidingApp::OnEncryptedMediaInitData(EmeInitDataType init_data_type,
                                                       const std::vector<uint8_t>& init_data,
                                                       AesDecryptor* decryptor) {
  // Compares with the previous init data only. The sequence A, B, A therefore opens three sessions
  // and counts 3, while A, A, B counts 2.
  if (init_data == last_init_data_)
    return;
  last_init_data_ = init_data;
  ++num_distinct_need_key_calls_;
  decryptor->CreateSessionAndGenerateRequest(TEMPORARY_SESSION, init_data_type, init_data,
                                             CreateSessionPromise(RESOLVED));
}

bool RotatingKeyProvidingApp::LookupKey(const std::vector<uint8_t>& key_id,
                                        std::vector<uint8_t>* key) {
  return LookupTestKeyVector(key_id, true, key);
}

// FAIL() returns from the function, so it stands last to let the two expectations report first.
void NoResponseApp::OnSessionMessage(const std::string& session_id,
                                     ContentDecryptionModule::MessageType /* message_type */,
                                     const std::vector<uint8_t>& message,
                                     AesDecryptor* /* decryptor */) {
  EXPECT_FALSE(session_id.empty());
  EXPECT_FALSE(message.empty());
  FAIL() << "Unexpected Message";
}

void NoResponseApp::OnSessionClosed(const std::string& session_id) {
  EXPECT_FALSE(session_id.empty());
  FAIL() << "Unexpected Closed";
}

// Unlike the two handlers above, this one accepts the event, as long as it names a session and
// brings an additional usable key.
void NoResponseApp::OnSessionKeysChange(const std::string& session_id,
                                        bool has_additional_usable_key,
                                        CdmKeysInfo /* keys_info */) {
  EXPECT_FALSE(session_id.empty());
  EXPECT_EQ(has_additional_usable_key, true);
}

// Ignoring the init data means this application never asks for a session, which is why a message
// or a close counts as a failure.
void NoResponseApp::OnEncryptedMediaInitData(EmeInitDataType /* init_data_type */,
                                             const std::vector<uint8_t>& /* init_data */,
                                             AesDecryptor* /* decryptor */) {}

}  // namespace media
