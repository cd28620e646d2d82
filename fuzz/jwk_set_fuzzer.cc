// Licence responses are JSON Web Key sets from a licence server: the Clear
// Key CDM reads them in UpdateSession().

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "base/bind.h"
#include "base/logging.h"
#include "media/base/decoder_buffer.h"
#include "media/base/decrypt_config.h"
#include "media/cdm/aes_decryptor.h"
#include "media/cdm/cdm_callback_promise.h"
#include "media/cdm/json_web_key.h"
#include "url/vurl.h"

namespace {

// Gives each input to one long-lived CDM as a session's response, reads the same bytes again with
// ExtractKeysFromJWKSet, and checks that the two agree. The callbacks count outcomes in a Results
// that lives on the stack for one input. Promise callbacks have it bound, while the key-change
// callback, bound once with the CDM, finds it through g_results. No message loop runs here, so the
// checks count on promises settling before each CDM call returns.
struct Results {
  int resolved = 0;
  int rejected = 0;
  int keys_changes = 0;
  size_t keys = 0;
};

void OnMessage(const std::string&, media::ContentDecryptionModule::MessageType,
               const std::vector<uint8_t>&) {}
void OnClosed(const std::string&) {}
void OnKeysChange(Results* results, const std::string&, bool, media::CdmKeysInfo keys_info) {
  ++results->keys_changes;
  // Overwritten, not summed: the latest report's size stands.
  results->keys = keys_info.size();
}
void OnResolve(Results* results) {
  ++results->resolved;
}
void OnResolveWithSession(std::string* out, const std::string& session_id) {
  *out = session_id;
}
void OnReject(Results* results, media::CdmPromise::Exception, uint32_t, const std::string& error) {
  CHECK(!error.empty());
  ++results->rejected;
}
void OnDecrypted(media::Decryptor::Status status, const scoped_refptr<media::DecoderBuffer>&) {
  CHECK_EQ(media::Decryptor::kSuccess, status);
}

// Must be set before the CDM is called, since OnKeysChangeToCurrent dereferences it unchecked.
Results* g_results = nullptr;

void OnKeysChangeToCurrent(const std::string& session_id, bool has_additional_usable_key,
                           media::CdmKeysInfo keys_info) {
  OnKeysChange(g_results, session_id, has_additional_usable_key, std::move(keys_info));
}

// One CDM for all inputs, each in a session of its own: making the CDM is
// not what is fuzzed.
media::AesDecryptor* Decryptor() {
  static media::AesDecryptor* const decryptor = [] {
    media::AesDecryptor* cdm =
        new media::AesDecryptor(VURL::EmptyVURL(), base::Bind(&OnMessage), base::Bind(&OnClosed),
                                base::Bind(&OnKeysChangeToCurrent));
    // This reference is never released, so the count cannot reach zero and the CDM lasts for the
    // whole process.
    cdm->AddRef();
    return cdm;
  }();
  return decryptor;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Results results;
  g_results = &results;
  media::AesDecryptor* decryptor = Decryptor();
  std::string session_id;
  decryptor->CreateSessionAndGenerateRequest(
      media::CdmSessionType::TEMPORARY_SESSION, media::EmeInitDataType::WEBM,
      std::vector<uint8_t>(1, 'k'),
      std::unique_ptr<media::NewSessionCdmPromise>(new media::CdmCallbackPromise<std::string>(
          base::Bind(&OnResolveWithSession, &session_id), base::Bind(&OnReject, &results))));
  // Rejection would leave the id empty, so creating the session has to succeed for every input.
  CHECK(!session_id.empty());

  const std::vector<uint8_t> response(data, data + size);
  decryptor->UpdateSession(session_id, response,
                           std::unique_ptr<media::SimpleCdmPromise>(new media::CdmCallbackPromise<>(
                               base::Bind(&OnResolve, &results), base::Bind(&OnReject, &results))));
  // A promise left unsettled would give 0, and one both resolved and rejected would give 2.
  CHECK_EQ(1, results.resolved + results.rejected);

  // The CDM accepts exactly the sets the reader accepts, and every key it
  // read then decrypts.
  media::KeyIdAndKeyPairs keys;
  std::string error;
  const bool readable =
      media::ExtractKeysFromJWKSet(std::string(data, data + size), &keys, &error);
  // An empty response must be rejected, whatever the reader makes of it.
  CHECK_EQ(readable && !response.empty(), results.resolved == 1);
  if (results.resolved == 1) {
    CHECK_EQ(1, results.keys_changes);
    // An upper bound, not equality: a set naming one id twice could yield two pairs but one key in
    // the CDM, and 1 <= 2 still holds.
    CHECK_LE(results.keys, keys.size());
  }
  for (const media::KeyIdAndKeyPair& key : keys) {
    CHECK_GE(key.first.size(), media::kMinKeyIdLength);
    CHECK_LE(key.first.size(), media::kMaxKeyIdLength);
    CHECK_EQ(16u, key.second.size());
    // 20 bytes make one full 16-byte AES block and 4 bytes over, so decryption also meets a
    // partial block.
    scoped_refptr<media::DecoderBuffer> buffer(new media::DecoderBuffer(20));
    buffer->set_decrypt_config(std::unique_ptr<media::DecryptConfig>(new media::DecryptConfig(
        key.first, std::string(16, '\0'), std::vector<media::SubsampleEntry>())));
    // The length checks above cover whatever the reader returned, but decrypting needs a CDM that
    // accepted the set.
    if (results.resolved == 1)
      decryptor->Decrypt(media::Decryptor::kVideo, buffer, base::Bind(&OnDecrypted));
  }

  // Closing drops the session's keys: the next input starts from none.
  decryptor->CloseSession(session_id,
                          std::unique_ptr<media::SimpleCdmPromise>(new media::CdmCallbackPromise<>(
                              base::Bind(&OnResolve, &results), base::Bind(&OnReject, &results))));
  // Cleared only after the close, which may still report key changes, and before results goes out
  // of scope.
  g_results = nullptr;
  return 0;
}
