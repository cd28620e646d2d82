/*
 * Tests the Clear Key CDM through its public interface: session handling, key lookup and AES-CTR
 * decryption. The fixture's callbacks write session messages, key changes and promise results as
 * lines of text into events_, so a test can compare both content and order; TakeEvents() empties
 * the list between steps. Encrypted samples are made with OpenSSL by EncryptWithEvp(), wrapped by
 * EncryptedBuffer() and sent through the fixture's Decrypt(), which keeps the answer for the test
 * to inspect. The helpers rely on callbacks running before the call that causes them returns.
 */
#include "media/cdm/aes_decryptor.h"

#include <stdint.h>
#include <string.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <openssl/evp.h>

#include "base/bind.h"
#include "base/strings/string_number_conversions.h"
#include "gtest/gtest.h"
#include "media/base/audio_decoder_config.h"
#include "media/base/decoder_buffer.h"
#include "media/base/decrypt_config.h"
#include "media/base/video_decoder_config.h"
#include "media/base/video_frame.h"
#include "media/cdm/cdm_callback_promise.h"
#include "media/cdm/json_web_key.h"
#include "url/vurl.h"

namespace media {

namespace {

// Nine bytes, not the sixteen of a key: a key id may have another length. In licence requests it
// appears as unpadded base64url, "Zmlyc3Qta2V5".
const uint8_t kKeyId[] = {'f', 'i', 'r', 's', 't', '-', 'k', 'e', 'y'};
const uint8_t kKey[16] = {0x0c, 0x2f, 0x44, 0x91, 0x5a, 0x67, 0x8e, 0x13,
                          0xb0, 0xd5, 0x7e, 0x21, 0x3a, 0xc8, 0xf6, 0x09};
// A second key for the same id lets a test tell from the plaintext which of the two was used.
const uint8_t kOtherKey[16] = {0x70, 0x81, 0x92, 0xa3, 0xb4, 0xc5, 0xd6, 0xe7,
                               0xf8, 0x09, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e, 0x6f};
// The low half starts at zero, so no sample in these tests is long enough to make it carry.
const uint8_t kIv[16] = {0x10, 0x32, 0x54, 0x76, 0x98, 0xba, 0xdc, 0xfe,
                         0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
// The low 64 bits run over after two blocks.
const uint8_t kCarryingIv[16] = {0x10, 0x32, 0x54, 0x76, 0x98, 0xba, 0xdc, 0xfe,
                                 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xfe};
// The low 64 bits run over after eight blocks.
const uint8_t kCarryingAfterEightIv[16] = {0x10, 0x32, 0x54, 0x76, 0x98, 0xba, 0xdc, 0xfe,
                                           0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xf8};
// The whole 128-bit counter runs over after two blocks.
const uint8_t kWrappingIv[16] = {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
                                 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xfe};

std::vector<uint8_t> Bytes(const uint8_t* data, size_t size) {
  return std::vector<uint8_t>(data, data + size);
}

std::string AsString(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

std::vector<uint8_t> KeyIdVector() {
  return Bytes(kKeyId, sizeof(kKeyId));
}

// |key| has to point to 16 bytes; the length is not passed in.
std::vector<uint8_t> JWKSetOf(const uint8_t* key, const std::vector<uint8_t>& key_id) {
  const std::string jwk_set = GenerateJWKSet(key, 16, key_id.data(), key_id.size());
  return std::vector<uint8_t>(jwk_set.begin(), jwk_set.end());
}

// Gives 3, 10, 17 and so on, modulo 256: byte 37 is 262 - 256 = 6. As 7 is odd, the values repeat
// only after 256 bytes, so a block decrypted into a neighbour's place would not match.
std::vector<uint8_t> Plaintext(size_t size) {
  std::vector<uint8_t> data(size);
  for (size_t i = 0; i < size; ++i)
    data[i] = static_cast<uint8_t>(i * 7 + 3);
  return data;
}

// The oracle: OpenSSL over the gathered cipher bytes in one call, the
// clear bytes left as they are.
std::vector<uint8_t> EncryptWithEvp(const uint8_t* key,
                                    const uint8_t* iv,
                                    const std::vector<uint8_t>& plaintext,
                                    const std::vector<SubsampleEntry>& subsamples) {
  // An empty list means that the whole sample is encrypted, written here as one range with no
  // clear bytes so that the loops need no special case.
  std::vector<SubsampleEntry> ranges = subsamples;
  if (ranges.empty())
    ranges.push_back(SubsampleEntry(0, plaintext.size()));
  std::vector<uint8_t> cipher_bytes;
  size_t pos = 0;
  // The key stream runs on from one protected range to the next and does not advance over clear
  // bytes. For {3, 17}, {0, 5} this gathers bytes 3 to 19 and 20 to 24 into 22 bytes, so the
  // second range begins at key stream byte 17, inside the second block.
  for (const SubsampleEntry& range : ranges) {
    pos += range.clear_bytes;
    cipher_bytes.insert(cipher_bytes.end(), plaintext.begin() + pos,
                        plaintext.begin() + pos + range.cypher_bytes);
    pos += range.cypher_bytes;
  }
  // Leaves a spare block for EVP. CTR adds no padding, so the total written must still equal the
  // input, as checked below.
  std::vector<uint8_t> encrypted_bytes(cipher_bytes.size() + 16);
  EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
  int length = 0, tail = 0;
  EXPECT_EQ(1, EVP_EncryptInit_ex(context, EVP_aes_128_ctr(), nullptr, key, iv));
  EXPECT_EQ(1, EVP_EncryptUpdate(context, encrypted_bytes.data(), &length, cipher_bytes.data(),
                                 static_cast<int>(cipher_bytes.size())));
  EXPECT_EQ(1, EVP_EncryptFinal_ex(context, encrypted_bytes.data() + length, &tail));
  EVP_CIPHER_CTX_free(context);
  EXPECT_EQ(cipher_bytes.size(), static_cast<size_t>(length + tail));

  // Starting from a copy keeps the clear bytes; the second walk over the ranges puts the cipher
  // bytes back where the first one took them.
  std::vector<uint8_t> result = plaintext;
  pos = 0;
  size_t cipher_pos = 0;
  for (const SubsampleEntry& range : ranges) {
    pos += range.clear_bytes;
    std::copy(encrypted_bytes.begin() + cipher_pos,
              encrypted_bytes.begin() + cipher_pos + range.cypher_bytes, result.begin() + pos);
    pos += range.cypher_bytes;
    cipher_pos += range.cypher_bytes;
  }
  return result;
}

// |data| is stored as given, already encrypted or not. An empty |iv| marks the sample as clear
// although it has a decrypt config.
scoped_refptr<DecoderBuffer> EncryptedBuffer(const std::vector<uint8_t>& data,
                                             const std::vector<uint8_t>& key_id,
                                             const std::string& iv,
                                             const std::vector<SubsampleEntry>& subsamples) {
  scoped_refptr<DecoderBuffer> buffer(new DecoderBuffer(data.size()));
  std::copy(data.begin(), data.end(), buffer->writable_data());
  buffer->set_decrypt_config(std::unique_ptr<DecryptConfig>(
      new DecryptConfig(AsString(key_id.data(), key_id.size()), iv, subsamples)));
  return buffer;
}

}  // namespace

// Owns one decryptor and records what it reports. The callbacks hold the fixture through
// base::Unretained(), which keeps nothing alive, so the decryptor must not call back once the
// fixture is gone.
class AesDecryptorTest : public testing::Test {
 protected:
  AesDecryptorTest()
      : decryptor_(new AesDecryptor(
            VURL::EmptyVURL(),
            base::Bind(&AesDecryptorTest::OnSessionMessage, base::Unretained(this)),
            base::Bind(&AesDecryptorTest::OnSessionClosed, base::Unretained(this)),
            base::Bind(&AesDecryptorTest::OnSessionKeysChange, base::Unretained(this)))) {}

  // The new session's id, or "" when the promise was rejected.
  std::string CreateSession(EmeInitDataType type,
                            const std::vector<uint8_t>& init_data,
                            CdmSessionType session_type = CdmSessionType::TEMPORARY_SESSION) {
    // Cleared first, so that a rejected promise leaves "" and not the id of an earlier session.
    session_id_.clear();
    decryptor_->CreateSessionAndGenerateRequest(session_type, type, init_data, SessionPromise());
    return session_id_;
  }

  std::unique_ptr<NewSessionCdmPromise> SessionPromise() {
    return std::unique_ptr<NewSessionCdmPromise>(new CdmCallbackPromise<std::string>(
        base::Bind(&AesDecryptorTest::OnResolveWithSession, base::Unretained(this)),
        base::Bind(&AesDecryptorTest::OnReject, base::Unretained(this))));
  }

  // The label is bound into the callback, so the events show which registration ran, even for two
  // on the same stream type.
  Decryptor::NewKeyCB NewKeyCB(const std::string& stream) {
    return base::Bind(&AesDecryptorTest::OnNewKey, base::Unretained(this), stream);
  }

  std::string CreateKeyIdSession() { return CreateSession(EmeInitDataType::WEBM, KeyIdVector()); }

  std::unique_ptr<SimpleCdmPromise> Promise() {
    return std::unique_ptr<SimpleCdmPromise>(new CdmCallbackPromise<>(
        base::Bind(&AesDecryptorTest::OnResolve, base::Unretained(this)),
        base::Bind(&AesDecryptorTest::OnReject, base::Unretained(this))));
  }

  void Update(const std::string& session_id, const std::vector<uint8_t>& response) {
    decryptor_->UpdateSession(session_id, response, Promise());
  }

  void Close(const std::string& session_id) { decryptor_->CloseSession(session_id, Promise()); }

  void Remove(const std::string& session_id) { decryptor_->RemoveSession(session_id, Promise()); }

  Decryptor::Status Decrypt(const scoped_refptr<DecoderBuffer>& encrypted) {
    // Both are reset so that an answer left from an earlier call cannot pass for this one.
    decrypted_ = nullptr;
    answers_ = 0;
    decryptor_->Decrypt(Decryptor::kVideo, encrypted,
                        base::Bind(&AesDecryptorTest::OnDecrypted, base::Unretained(this)));
    EXPECT_EQ(1, answers_) << "Decrypt() answers once, before it returns";
    // A buffer has to come with kSuccess and with no other status.
    EXPECT_EQ(status_ == Decryptor::kSuccess, !!decrypted_);
    return status_;
  }

  // The events seen so far, then forgotten.
  std::vector<std::string> TakeEvents() {
    // Swapping with an empty list returns the events and clears events_ in one step.
    std::vector<std::string> events;
    events.swap(events_);
    return events;
  }

  void OnSessionMessage(const std::string& session_id,
                        ContentDecryptionModule::MessageType type,
                        const std::vector<uint8_t>& message) {
    EXPECT_EQ(ContentDecryptionModule::LICENSE_REQUEST, type);
    events_.push_back("message " + session_id + " " + std::string(message.begin(), message.end()));
  }
  void OnSessionClosed(const std::string& session_id) { events_.push_back("closed " + session_id); }
  void OnSessionKeysChange(const std::string& session_id,
                           bool has_additional_usable_key,
                           CdmKeysInfo keys_info) {
    // "+" stands for an additional usable key and "=" for none. A first key gives "keys 1 +
    // first-key"; a session left without keys gives "keys 1 =".
    std::string event = "keys " + session_id + (has_additional_usable_key ? " +" : " =");
    for (const CdmKeyInformation* info : keys_info) {
      EXPECT_EQ(CdmKeyInformation::USABLE, info->status);
      event += " " + std::string(info->key_id.begin(), info->key_id.end());
    }
    events_.push_back(event);
  }
  void OnNewKey(const std::string& stream) { events_.push_back("new key " + stream); }
  void OnResolve() { events_.push_back("resolved"); }
  void OnResolveWithSession(const std::string& session_id) {
    // This is how CreateSession() learns the id that it returns.
    session_id_ = session_id;
    events_.push_back("resolved " + session_id);
  }
  void OnReject(CdmPromise::Exception exception, uint32_t system_code, const std::string& message) {
    EXPECT_EQ(0u, system_code);
    // The exception is written as its number, so the expected strings read "rejected 2 ..." or
    // "rejected 0 ...".
    events_.push_back("rejected " + base::IntToString(exception) + " " + message);
  }
  void OnDecrypted(Decryptor::Status status, const scoped_refptr<DecoderBuffer>& buffer) {
    // Counted so that Decrypt() can notice a callback that ran twice or not at all.
    ++answers_;
    status_ = status;
    decrypted_ = buffer;
  }

  scoped_refptr<AesDecryptor> decryptor_;
  std::vector<std::string> events_;
  std::string session_id_;
  int answers_ = 0;
  Decryptor::Status status_ = Decryptor::kError;
  scoped_refptr<DecoderBuffer> decrypted_;
};

TEST_F(AesDecryptorTest, SessionsCountFromOneAndAskForTheirKeyIds) {
  // The promise resolves before the message goes out, so the caller knows the session's id by the
  // time a request arrives for it.
  EXPECT_EQ("1", CreateKeyIdSession());
  EXPECT_EQ((std::vector<std::string>{
                "resolved 1", "message 1 {\"kids\":[\"Zmlyc3Qta2V5\"],\"type\":\"temporary\"}"}),
            TakeEvents());

  // Key ids given as JSON are asked for in the order listed.
  const std::string key_ids = "{\"kids\":[\"AQ\",\"Zmlyc3Qta2V5\"]}";
  EXPECT_EQ("2", CreateSession(EmeInitDataType::KEYIDS,
                               std::vector<uint8_t>(key_ids.begin(), key_ids.end())));
  EXPECT_EQ((std::vector<std::string>{
                "resolved 2",
                "message 2 {\"kids\":[\"AQ\",\"Zmlyc3Qta2V5\"],\"type\":\"temporary\"}"}),
            TakeEvents());
}

TEST_F(AesDecryptorTest, CencInitDataAsksForTheCommonSystemsKeyIds) {
  // A version 1 'pssh' of the common system id, 1077efec-c0b2-4d02-ace3-
  // 3c1e52e2fb4b, listing one key id of 16 bytes 'a'; then the same box cut
  // short.
  std::vector<uint8_t> pssh = {0, 0, 0, 52, 'p', 's', 's', 'h', 1, 0, 0, 0,
                               0x10, 0x77, 0xef, 0xec, 0xc0, 0xb2, 0x4d, 0x02,
                               0xac, 0xe3, 0x3c, 0x1e, 0x52, 0xe2, 0xfb, 0x4b, 0, 0, 0, 1};
  // The bytes above make 32: size, type, version and flags (4 each), the 16-byte system id and a
  // key id count of 1. The key id brings that to 48 and the 4-byte data size, zero here, to the 52
  // that the box states.
  pssh.insert(pssh.end(), 16, 'a');
  pssh.insert(pssh.end(), 4, 0);
  ASSERT_EQ(52u, pssh.size());
  EXPECT_EQ("1", CreateSession(EmeInitDataType::CENC, pssh));
  EXPECT_EQ((std::vector<std::string>{
                "resolved 1",
                "message 1 {\"kids\":[\"YWFhYWFhYWFhYWFhYWFhYQ\"],\"type\":\"temporary\"}"}),
            TakeEvents());

  // The box still states 52 bytes but 51 are left, so it is not whole. The request is rejected and
  // no message follows.
  pssh.pop_back();
  EXPECT_EQ("", CreateSession(EmeInitDataType::CENC, pssh));
  EXPECT_EQ(
      (std::vector<std::string>{"rejected 2 The init data is not a list of whole 'pssh' boxes."}),
      TakeEvents());
}

TEST_F(AesDecryptorTest, BadInitDataRejectsAndSendsNothing) {
  const auto text = [](const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); };
  // The cases cover a key id that is empty or one byte over the limit, JSON with no ids, an empty
  // id or no object at all, init data types that are unknown or outside the enum, and session
  // types that would need storage.
  const struct {
    CdmSessionType session_type;
    EmeInitDataType type;
    std::vector<uint8_t> init_data;
  } kCases[] = {
      {CdmSessionType::TEMPORARY_SESSION, EmeInitDataType::WEBM, {}},
      {CdmSessionType::TEMPORARY_SESSION, EmeInitDataType::WEBM,
       std::vector<uint8_t>(kMaxKeyIdLength + 1, 1)},
      {CdmSessionType::TEMPORARY_SESSION, EmeInitDataType::KEYIDS, text("{\"kids\":[]}")},
      {CdmSessionType::TEMPORARY_SESSION, EmeInitDataType::KEYIDS, text("{\"kids\":[\"\"]}")},
      {CdmSessionType::TEMPORARY_SESSION, EmeInitDataType::KEYIDS, text("kids")},
      {CdmSessionType::TEMPORARY_SESSION, EmeInitDataType::UNKNOWN, KeyIdVector()},
      {CdmSessionType::TEMPORARY_SESSION, static_cast<EmeInitDataType>(77), KeyIdVector()},
      {CdmSessionType::PERSISTENT_LICENSE_SESSION, EmeInitDataType::WEBM, KeyIdVector()},
      {CdmSessionType::PERSISTENT_RELEASE_MESSAGE_SESSION, EmeInitDataType::WEBM, KeyIdVector()},
  };
  for (const auto& test : kCases) {
    EXPECT_EQ("", CreateSession(test.type, test.init_data, test.session_type));
    const std::vector<std::string> events = TakeEvents();
    // A single event, the rejection, also proves that no licence request was sent.
    ASSERT_EQ(1u, events.size());
    EXPECT_EQ(0u, events[0].find("rejected ")) << events[0];
  }
  // No id was used up.
  EXPECT_EQ("1", CreateKeyIdSession());
}

TEST_F(AesDecryptorTest, UpdateAddsKeysThenResolvesThenReportsThem) {
  // A stream type holds one callback: the second registration for video replaces the first, so
  // "old video" must never show up below.
  decryptor_->RegisterNewKeyCB(Decryptor::kAudio,
                               NewKeyCB("audio"));
  decryptor_->RegisterNewKeyCB(Decryptor::kVideo,
                               NewKeyCB("old video"));
  decryptor_->RegisterNewKeyCB(Decryptor::kVideo,
                               NewKeyCB("video"));
  const std::string session_id = CreateKeyIdSession();
  // Drops the events of creating the session, leaving those of the update.
  TakeEvents();

  Update(session_id, JWKSetOf(kKey, KeyIdVector()));
  // The order matters to callers: new-key callbacks run first, then the promise resolves, then the
  // key change is reported. Whoever acts on the resolved promise can count on the key being there.
  EXPECT_EQ((std::vector<std::string>{"new key audio", "new key video", "resolved",
                                      "keys 1 + first-key"}),
            TakeEvents());

  // The same id again is no additional key.
  Update(session_id, JWKSetOf(kOtherKey, KeyIdVector()));
  // The key bytes differ this time, but additional keys are judged by id. The new-key callbacks
  // still run for a replaced key.
  EXPECT_EQ((std::vector<std::string>{"new key audio", "new key video", "resolved",
                                      "keys 1 = first-key"}),
            TakeEvents());
}

TEST_F(AesDecryptorTest, BadUpdatesReject) {
  const std::string session_id = CreateKeyIdSession();
  // A key entry without its "k" member, so there is no key value to add.
  const std::string not_a_set = "{\"keys\":[{\"kty\":\"oct\",\"kid\":\"AQ\"}]}";
  // Neither "2" nor "" is an open session. Both responses are well formed, so they must be refused
  // for the session alone.
  Update("2", JWKSetOf(kKey, KeyIdVector()));
  Update("", JWKSetOf(kKey, KeyIdVector()));
  Update(session_id, std::vector<uint8_t>());
  Update(session_id, std::vector<uint8_t>(not_a_set.begin(), not_a_set.end()));
  // The results of the first four updates are dropped; what they must not have done is checked at
  // the end.
  TakeEvents();
  Update(session_id, std::vector<uint8_t>(1, 0xff));
  const std::vector<std::string> events = TakeEvents();
  ASSERT_EQ(1u, events.size());
  EXPECT_EQ("rejected 2 The JSON Web Key set is not ASCII.", events[0]);

  // Keys are looked up across sessions, so a key stored by any of the refused updates would be
  // found here.
  EXPECT_EQ(Decryptor::kNoKey,
            Decrypt(EncryptedBuffer(Plaintext(32), KeyIdVector(), AsString(kIv, 16), {})));
}

TEST_F(AesDecryptorTest, UnknownSessionRejects) {
  // No session has been created, so even the id that the first one would get is unknown.
  Update("1", JWKSetOf(kKey, KeyIdVector()));
  Remove("1");
  EXPECT_EQ((std::vector<std::string>{"rejected 2 Session does not exist.",
                                      "rejected 2 Session does not exist."}),
            TakeEvents());
  // Closing what is not open is no error.
  Close("1");
  // The promise resolves, but no "closed" event is sent, since no session was closed.
  EXPECT_EQ((std::vector<std::string>{"resolved"}), TakeEvents());
}

TEST_F(AesDecryptorTest, MissingKeyKeepsTheNewKeyCallbackArmed) {
  decryptor_->RegisterNewKeyCB(Decryptor::kVideo,
                               NewKeyCB("video"));
  const std::vector<uint8_t> plaintext = Plaintext(100);
  const scoped_refptr<DecoderBuffer> encrypted =
      EncryptedBuffer(EncryptWithEvp(kKey, kIv, plaintext, {}), KeyIdVector(),
                      AsString(kIv, 16), {});
  // With no session open at all the answer is kNoKey rather than kError, which lets the caller
  // wait and try the same buffer again.
  EXPECT_EQ(Decryptor::kNoKey, Decrypt(encrypted));

  const std::string session_id = CreateKeyIdSession();
  // The same key bytes under another id: the lookup goes by id, so the sample still has no key
  // although the right bytes are stored.
  Update(session_id, JWKSetOf(kKey, {'o', 't', 'h', 'e', 'r'}));
  EXPECT_EQ(Decryptor::kNoKey, Decrypt(encrypted));
  Update(session_id, JWKSetOf(kKey, KeyIdVector()));
  // The events were not taken in between, so this counts both updates. The callback ran for the
  // unrelated key too and stayed registered for the next one.
  EXPECT_EQ(2, std::count(events_.begin(), events_.end(), "new key video"));
  ASSERT_EQ(Decryptor::kSuccess, Decrypt(encrypted));
  EXPECT_EQ(plaintext, Bytes(decrypted_->data(), decrypted_->data_size()));
}

TEST_F(AesDecryptorTest, CloseAndRemoveDropTheSessionsKeys) {
  const std::vector<uint8_t> plaintext = Plaintext(48);
  const scoped_refptr<DecoderBuffer> encrypted = EncryptedBuffer(
      EncryptWithEvp(kKey, kIv, plaintext, {}), KeyIdVector(), AsString(kIv, 16), {});
  const std::string session_id = CreateKeyIdSession();
  Update(session_id, JWKSetOf(kKey, KeyIdVector()));
  TakeEvents();

  Remove(session_id);
  // Removing reports the change with an empty key list and sends no "closed" event.
  EXPECT_EQ((std::vector<std::string>{"resolved", "keys 1 ="}), TakeEvents());
  EXPECT_EQ(Decryptor::kNoKey, Decrypt(encrypted));

  // A removed session stays open.
  Update(session_id, JWKSetOf(kKey, KeyIdVector()));
  EXPECT_EQ(Decryptor::kSuccess, Decrypt(encrypted));
  TakeEvents();

  Close(session_id);
  // Closing announces the session's end before the promise resolves, and reports no key change.
  EXPECT_EQ((std::vector<std::string>{"closed 1", "resolved"}), TakeEvents());
  EXPECT_EQ(Decryptor::kNoKey, Decrypt(encrypted));
  // The id of a closed session is not accepted again, in contrast to the removed one above.
  Update(session_id, JWKSetOf(kKey, KeyIdVector()));
  EXPECT_EQ((std::vector<std::string>{"rejected 2 Session does not exist."}), TakeEvents());
}

TEST_F(AesDecryptorTest, KeysAreFoundAcrossSessionsNewestFirst) {
  const std::vector<uint8_t> plaintext = Plaintext(40);
  // Both samples have the same key id, IV and plaintext and differ in the key alone. CTR mode has
  // no integrity check, so the wrong key would also answer kSuccess; comparing the plaintext is
  // what tells the keys apart.
  const scoped_refptr<DecoderBuffer> under_key = EncryptedBuffer(
      EncryptWithEvp(kKey, kIv, plaintext, {}), KeyIdVector(), AsString(kIv, 16), {});
  const scoped_refptr<DecoderBuffer> under_other_key = EncryptedBuffer(
      EncryptWithEvp(kOtherKey, kIv, plaintext, {}), KeyIdVector(), AsString(kIv, 16), {});

  const std::string first = CreateKeyIdSession();
  const std::string second = CreateKeyIdSession();
  // The first session's key is added before the second's, which makes kOtherKey the newest one for
  // this id.
  Update(first, JWKSetOf(kKey, KeyIdVector()));
  TakeEvents();
  // A key id another session holds is still new to this one.
  Update(second, JWKSetOf(kOtherKey, KeyIdVector()));
  EXPECT_EQ((std::vector<std::string>{"resolved", "keys 2 + first-key"}), TakeEvents());
  ASSERT_EQ(Decryptor::kSuccess, Decrypt(under_other_key));
  EXPECT_EQ(plaintext, Bytes(decrypted_->data(), decrypted_->data_size()));

  // Closing the session with the newer key brings the older one back into use; it was kept, not
  // overwritten.
  Close(second);
  ASSERT_EQ(Decryptor::kSuccess, Decrypt(under_key));
  EXPECT_EQ(plaintext, Bytes(decrypted_->data(), decrypted_->data_size()));
}

TEST_F(AesDecryptorTest, DecryptsAsOpenSsl) {
  // Sizes and ranges are chosen around block and carry boundaries. In "subsamples across the
  // carry" the low 64 bits run over after 32 cipher bytes, which is 11 bytes into the second
  // range. In "subsamples cut runs of eight blocks" the first range of 129 bytes ends one byte
  // past a run of 128, so the next range starts in the middle of a block.
  const struct {
    const char* name;
    size_t size;
    const uint8_t* iv;
    std::vector<SubsampleEntry> subsamples;
  } kCases[] = {
      {"whole sample", 1000, kIv, {}},
      {"one block", 16, kIv, {}},
      {"empty", 0, kIv, {}},
      {"counter carries out of the low 64 bits", 100, kCarryingIv, {}},
      {"subsamples", 120, kIv, {{3, 17}, {0, 5}, {10, 0}, {1, 30}, {20, 34}}},
      {"subsamples across the carry", 90, kCarryingIv, {{5, 21}, {2, 40}, {0, 22}}},
      {"all clear subsamples", 30, kIv, {{10, 0}, {20, 0}}},
      {"one subsample", 64, kIv, {{0, 64}}},
      {"long subsamples", 5000, kCarryingIv, {{7, 2401}, {3, 2589}}},
      {"counter wraps at 128 bits", 100, kWrappingIv, {}},
      {"key stream in pieces across subsamples", 3000, kCarryingIv,
       {{1, 1100}, {2, 1500}, {0, 397}}},
      {"4 KiB", 4096, kWrappingIv, {}},
      {"4 KiB and a byte", 4097, kWrappingIv, {}},
      {"counter carries after eight blocks", 300, kCarryingAfterEightIv, {}},
      {"subsamples cut runs of eight blocks", 700, kCarryingAfterEightIv,
       {{0, 129}, {5, 127}, {0, 256}, {3, 180}}},
      {"many short subsamples of a long sample", 5100, kCarryingIv,
       {{10, 500}, {10, 500}, {10, 500}, {10, 500}, {10, 500},
        {10, 500}, {10, 500}, {10, 500}, {10, 500}, {10, 500}}},
  };
  // Keys added with the processor's AES instructions barred take the path
  // of processors that lack them.
  struct RestoreProcessorAes {
    // The setting is static and would carry over into later tests. A destructor puts it back even
    // when an ASSERT leaves the test early.
    ~RestoreProcessorAes() { AesDecryptor::SetProcessorAesAllowedForTesting(true); }
  } restore;
  for (bool processor_aes : {true, false}) {
    SCOPED_TRACE(processor_aes ? "processor AES allowed" : "processor AES barred");
    // Has to come before Update(): the setting takes effect for keys added afterwards, not for
    // those already stored.
    AesDecryptor::SetProcessorAesAllowedForTesting(processor_aes);
    const std::string session_id = CreateKeyIdSession();
    Update(session_id, JWKSetOf(kKey, KeyIdVector()));
    for (const auto& test : kCases) {
      SCOPED_TRACE(test.name);
      const std::vector<uint8_t> plaintext = Plaintext(test.size);
      const std::vector<uint8_t> encrypted_bytes =
          EncryptWithEvp(kKey, test.iv, plaintext, test.subsamples);
      // Without subsamples all bytes are protected; otherwise the protected ones are added up, 17
      // + 5 + 0 + 30 + 34 = 86 of 120 in the "subsamples" case.
      size_t cipher_bytes = test.subsamples.empty() ? test.size : 0;
      for (const SubsampleEntry& subsample : test.subsamples)
        cipher_bytes += subsample.cypher_bytes;
      // Checks the test data itself: the encrypted bytes must differ from the plaintext exactly
      // when there is something to encrypt. Otherwise a plain copy could pass as decryption.
      EXPECT_EQ(cipher_bytes == 0, plaintext == encrypted_bytes);
      scoped_refptr<DecoderBuffer> encrypted =
          EncryptedBuffer(encrypted_bytes, KeyIdVector(), AsString(test.iv, 16), test.subsamples);
      encrypted->set_timestamp(base::TimeDelta::FromMilliseconds(40));
      encrypted->set_duration(base::TimeDelta::FromMilliseconds(20));
      encrypted->set_is_key_frame(true);

      ASSERT_EQ(Decryptor::kSuccess, Decrypt(encrypted));
      EXPECT_EQ(plaintext, Bytes(decrypted_->data(), decrypted_->data_size()));
      EXPECT_EQ(base::TimeDelta::FromMilliseconds(40), decrypted_->timestamp());
      EXPECT_EQ(base::TimeDelta::FromMilliseconds(20), decrypted_->duration());
      EXPECT_TRUE(decrypted_->is_key_frame());
      // The output must not carry a decrypt config, or whoever gets it next would take it for
      // encrypted.
      EXPECT_FALSE(decrypted_->decrypt_config());
    }
    // Drops this round's key, so that the next round decrypts with the one added under its own
    // setting.
    Close(session_id);
  }
}

TEST_F(AesDecryptorTest, SubsamplesThatDoNotFitTheBufferFailOnceTheKeyIsThere) {
  // The buffer has 32 bytes. Some totals would look plausible in 32-bit arithmetic: 20 + 12 +
  // 0xffffffff wraps to 31. The sum has to be checked without wrapping. The last case, {0, 0}, is
  // a list that covers nothing, which is not the same as an empty list.
  const std::vector<std::vector<SubsampleEntry>> kCases = {
      {{10, 20}},                       // short of the buffer
      {{10, 40}},                       // past its end
      {{0, 0xffffffffu}},               // far past it
      {{0xffffffffu, 0xffffffffu}, {0xffffffffu, 0xffffffffu}},
      {{20, 12}, {0, 0xffffffffu}},
      {{0, 0}},
  };
  // Without its key a sample waits for one, whatever its subsamples say.
  for (const std::vector<SubsampleEntry>& subsamples : kCases) {
    // The key is looked up before the subsamples are judged, so the bad layouts do not show yet.
    EXPECT_EQ(Decryptor::kNoKey,
              Decrypt(EncryptedBuffer(Plaintext(32), KeyIdVector(), AsString(kIv, 16),
                                      subsamples)));
  }
  const std::string session_id = CreateKeyIdSession();
  Update(session_id, JWKSetOf(kKey, KeyIdVector()));
  for (const std::vector<SubsampleEntry>& subsamples : kCases) {
    // The same buffers with the key present: now the layout decides, and the answer changes to
    // kError.
    EXPECT_EQ(Decryptor::kError,
              Decrypt(EncryptedBuffer(Plaintext(32), KeyIdVector(), AsString(kIv, 16),
                                      subsamples)));
  }
}

// Audio and video under different keys decrypt on their own threads, a third
// thread shares the audio key, and the session thread keeps replacing the
// video key: every sample decrypts whole under a key that stays alive while
// it is used.
TEST_F(AesDecryptorTest, KeysDecryptOnSeveralThreadsWhileAKeyIsReplaced) {
  const std::vector<uint8_t> video_key_id = {'v', 'i', 'd', 'e', 'o'};
  // The sessions get the ids "1" for audio and "2" for video; the second appears in the event
  // counted at the end.
  const std::string audio_session = CreateKeyIdSession();
  const std::string video_session = CreateSession(EmeInitDataType::WEBM, video_key_id);
  Update(audio_session, JWKSetOf(kKey, KeyIdVector()));
  Update(video_session, JWKSetOf(kOtherKey, video_key_id));

  struct Stream {
    Decryptor::StreamType type;
    std::vector<uint8_t> plaintext;
    scoped_refptr<DecoderBuffer> encrypted;
    // Written by the one thread that runs this stream and read after that thread is joined, so it
    // needs no lock.
    int decrypted = 0;
  };
  // Long enough samples that each restarts its key's CTR context, which two
  // samples at once would garble.
  const std::vector<SubsampleEntry> audio_subsamples = {{5, 3000}, {2, 2993}};
  // The third stream decrypts the first one's sample, and so uses the audio key, although it asks
  // as video: the stream type does not choose the key.
  Stream streams[] = {{Decryptor::kAudio, Plaintext(6000), nullptr},
                      {Decryptor::kVideo, Plaintext(9000), nullptr},
                      {Decryptor::kVideo, Plaintext(6000), nullptr}};
  streams[0].encrypted = EncryptedBuffer(
      EncryptWithEvp(kKey, kIv, streams[0].plaintext, audio_subsamples), KeyIdVector(),
      AsString(kIv, 16), audio_subsamples);
  streams[1].encrypted =
      EncryptedBuffer(EncryptWithEvp(kOtherKey, kCarryingIv, streams[1].plaintext, {}),
                      video_key_id, AsString(kCarryingIv, 16), {});
  // Two threads pass in the very same buffer, so Decrypt() must not write to its input.
  streams[2].encrypted = streams[0].encrypted;

  static constexpr int kSamples = 300;
  // The four threads start together, so their work overlaps.
  std::atomic<int> not_started(4);
  // Each thread lowers the count once and then spins until it reaches zero. The count has to match
  // the number of callers, three workers and the test's own thread, or they would wait for ever.
  const auto start = [&not_started] {
    --not_started;
    while (not_started.load())
      std::this_thread::yield();
  };
  const auto decrypt_all = [this, &start](Stream* stream) {
    start();
    for (int i = 0; i < kSamples; ++i) {
      // New for each pass: a failed call leaves it empty, which does not equal the plaintext and
      // so is not counted.
      std::vector<uint8_t> decrypted;
      // Calls the decryptor directly, because the fixture's Decrypt() stores its answer in members
      // that the threads would share.
      decryptor_->Decrypt(
          stream->type, stream->encrypted,
          base::Bind(
              [](std::vector<uint8_t>* out, Decryptor::Status status,
                 const scoped_refptr<DecoderBuffer>& buffer) {
                if (status == Decryptor::kSuccess)
                  out->assign(buffer->data(), buffer->data() + buffer->data_size());
              },
              &decrypted));
      if (decrypted == stream->plaintext)
        ++stream->decrypted;
    }
  };
  std::thread audio(decrypt_all, &streams[0]);
  std::thread video(decrypt_all, &streams[1]);
  std::thread shared_key(decrypt_all, &streams[2]);
  // The session thread is the fourth to arrive and releases the others.
  start();
  // Each update stores a new key object with the same bytes, so a sample decrypts alike whether it
  // took the key from before or after the replacement.
  for (int i = 0; i < 100; ++i)
    Update(video_session, JWKSetOf(kOtherKey, video_key_id));
  // The threads use locals of this test by reference, so they have to finish before it returns.
  audio.join();
  video.join();
  shared_key.join();

  for (const Stream& stream : streams)
    EXPECT_EQ(kSamples, stream.decrypted);
  // Just the 100 replacements match: the first update of this session reported "keys 2 + video".
  EXPECT_EQ(100, std::count(events_.begin(), events_.end(), "keys 2 = video"));
}

TEST_F(AesDecryptorTest, ClearBuffersPassThrough) {
  const std::vector<uint8_t> data = Plaintext(50);
  // Has no decrypt config at all, whereas the other buffer in the loop has one with an empty IV.
  // Both count as clear.
  scoped_refptr<DecoderBuffer> unmarked = DecoderBuffer::CopyFrom(data.data(), data.size());
  unmarked->set_timestamp(base::TimeDelta::FromSeconds(1));
  // No key is needed for either.
  for (const scoped_refptr<DecoderBuffer>& clear :
       {unmarked, EncryptedBuffer(data, KeyIdVector(), std::string(), {})}) {
    ASSERT_EQ(Decryptor::kSuccess, Decrypt(clear));
    EXPECT_EQ(data, Bytes(decrypted_->data(), decrypted_->data_size()));
    EXPECT_EQ(clear->timestamp(), decrypted_->timestamp());
    // The data passes through but the buffer does not: the caller gets a new one, even when there
    // was nothing to decrypt.
    EXPECT_NE(clear, decrypted_);
  }
  // An end-of-stream buffer holds no sample; it and null are answered with kError through the
  // callback like any other failure.
  EXPECT_EQ(Decryptor::kError, Decrypt(DecoderBuffer::CreateEOSBuffer()));
  EXPECT_EQ(Decryptor::kError, Decrypt(nullptr));
}

// A decrypted sample must decode as the clear sample would: every attribute
// the decoder and renderer read comes along, whichever way it is decrypted.
TEST_F(AesDecryptorTest, DecryptedBuffersKeepEveryAttribute) {
  Update(CreateKeyIdSession(), JWKSetOf(kKey, KeyIdVector()));
  const std::vector<uint8_t> plaintext = Plaintext(48);
  const uint8_t kSideData[] = {0, 0, 0, 0, 0, 0, 0, 1, 0xa5};
  // One case for each way through Decrypt(): decrypted, clear by its empty IV, and without a
  // decrypt config.
  const struct {
    const char* name;
    scoped_refptr<DecoderBuffer> buffer;
  } kCases[] = {
      {"encrypted", EncryptedBuffer(EncryptWithEvp(kKey, kIv, plaintext, {}), KeyIdVector(),
                                    AsString(kIv, 16), {})},
      {"clear in an encrypted stream",
       EncryptedBuffer(plaintext, KeyIdVector(), std::string(), {})},
      {"unmarked", DecoderBuffer::CopyFrom(plaintext.data(), plaintext.size())},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    // A reference to the buffer itself, so the setters below change what is passed to Decrypt().
    DecoderBuffer& in = *test.buffer;
    in.set_timestamp(base::TimeDelta::FromMilliseconds(2000));
    in.set_duration(base::TimeDelta::FromMicroseconds(13220));
    in.set_discard_padding(DecoderBuffer::DiscardPadding(base::TimeDelta::FromMicroseconds(3000),
                                                         base::TimeDelta::FromMicroseconds(6500)));
    in.set_splice_timestamp(base::TimeDelta::FromMilliseconds(1990));
    in.set_is_key_frame(true);
    in.CopySideDataFrom(kSideData, sizeof(kSideData));

    // Built from the plaintext with no decrypt config: what a clear stream would have delivered.
    // An attribute newly added to DecoderBuffer has to be set on both buffers to be covered here.
    scoped_refptr<DecoderBuffer> want =
        DecoderBuffer::CopyFrom(plaintext.data(), plaintext.size(), kSideData, sizeof(kSideData));
    want->set_timestamp(in.timestamp());
    want->set_duration(in.duration());
    want->set_discard_padding(in.discard_padding());
    want->set_splice_timestamp(in.splice_timestamp());
    want->set_is_key_frame(true);

    ASSERT_EQ(Decryptor::kSuccess, Decrypt(test.buffer));
    EXPECT_TRUE(want->MatchesForTesting(*decrypted_))
        << "want " << want->AsHumanReadableString() << "\ngot "
        << decrypted_->AsHumanReadableString();
  }
}

TEST_F(AesDecryptorTest, IsItsOwnContextAndDecodesNothing) {
  CdmContext* context = decryptor_->GetCdmContext();
  ASSERT_TRUE(context);
  // The CDM, its context and its decryptor are one object with several bases. The cast picks the
  // Decryptor base, whose address may differ from that of the whole object.
  EXPECT_EQ(static_cast<Decryptor*>(decryptor_.get()), context->GetDecryptor());
  EXPECT_EQ(CdmContext::kInvalidCdmId, context->GetCdmId());
  EXPECT_EQ(nullptr, context->GetClassIdentifier());

  std::vector<bool> inits;
  const auto record = [](std::vector<bool>* out, bool success) { out->push_back(success); };
  decryptor_->InitializeAudioDecoder(AudioDecoderConfig(), base::Bind(record, &inits));
  decryptor_->InitializeVideoDecoder(VideoDecoderConfig(), base::Bind(record, &inits));
  // Both calls answer during the call and with false, so a caller has to decrypt here and decode
  // elsewhere.
  EXPECT_EQ((std::vector<bool>{false, false}), inits);

  std::vector<Decryptor::Status> statuses;
  // The callback has to be answered even though nothing is decoded, or the caller would wait for
  // it; the answer is kError with no frames.
  decryptor_->DecryptAndDecodeAudio(
      DecoderBuffer::CreateEOSBuffer(),
      base::Bind([](std::vector<Decryptor::Status>* out, Decryptor::Status status,
                    const Decryptor::AudioFrames& frames) {
        EXPECT_TRUE(frames.empty());
        out->push_back(status);
      }, &statuses));
  decryptor_->DecryptAndDecodeVideo(
      DecoderBuffer::CreateEOSBuffer(),
      base::Bind([](std::vector<Decryptor::Status>* out, Decryptor::Status status,
                    const scoped_refptr<VideoFrame>& frame) {
        EXPECT_FALSE(frame);
        out->push_back(status);
      }, &statuses));
  EXPECT_EQ((std::vector<Decryptor::Status>{Decryptor::kError, Decryptor::kError}), statuses);
  // Nothing is pending and no decoder exists, so these calls merely have to return.
  decryptor_->CancelDecrypt(Decryptor::kAudio);
  decryptor_->ResetDecoder(Decryptor::kVideo);
  decryptor_->DeinitializeDecoder(Decryptor::kVideo);
}

TEST_F(AesDecryptorTest, ServerCertificatesAndStoredSessionsAreNotSupported) {
  decryptor_->SetServerCertificate(std::vector<uint8_t>(1, 1), Promise());
  decryptor_->LoadSession(CdmSessionType::PERSISTENT_LICENSE_SESSION, "1", SessionPromise());
  // Both promises are rejected with exception 0, where the bad input in the tests above gives 2.
  // LoadSession() opens nothing and sends no message.
  EXPECT_EQ((std::vector<std::string>{"rejected 0 SetServerCertificate() is not supported.",
                                      "rejected 0 LoadSession() is not supported."}),
            TakeEvents());
}

}  // namespace media
