// Encrypted samples come from media files: their subsample maps and sizes
// are outside input to the Clear Key decryptor.
// Layout of an input: one byte, the subsample count n (0 to 255); n
// subsamples of 2 bytes each of clear and cipher size (big-endian; a byte
// 0xff before the pair widens both to 32 bits); 16 bytes of IV; the sample.

#include <stddef.h>
#include <stdint.h>

#include <algorithm>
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

const uint8_t kKey[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
const uint8_t kKeyId[1] = {'k'};

void OnMessage(const std::string&, media::ContentDecryptionModule::MessageType,
               const std::vector<uint8_t>&) {}
void OnClosed(const std::string&) {}
void OnKeysChange(const std::string&, bool, media::CdmKeysInfo) {}
void OnResolve() {}
void OnResolveWithSession(const std::string&) {}
void OnReject(media::CdmPromise::Exception, uint32_t, const std::string&) {
  CHECK(false);
}
void OnDecrypted(media::Decryptor::Status* status_out,
                 scoped_refptr<media::DecoderBuffer>* buffer_out,
                 media::Decryptor::Status status,
                 const scoped_refptr<media::DecoderBuffer>& buffer) {
  *status_out = status;
  *buffer_out = buffer;
}

bool ReadBigEndian(const uint8_t** data, size_t* size, size_t bytes, uint32_t* value) {
  if (*size < bytes)
    return false;
  *value = 0;
  for (size_t i = 0; i < bytes; ++i)
    *value = (*value << 8) | (*data)[i];
  *data += bytes;
  *size -= bytes;
  return true;
}

media::Decryptor::Status Decrypt(media::AesDecryptor* decryptor,
                                 const uint8_t* data,
                                 size_t size,
                                 const std::string& iv,
                                 const std::vector<media::SubsampleEntry>& subsamples,
                                 scoped_refptr<media::DecoderBuffer>* decrypted) {
  // An exactly sized copy, so that a sanitizer sees any read past the end.
  scoped_refptr<media::DecoderBuffer> buffer(new media::DecoderBuffer(size));
  std::copy(data, data + size, buffer->writable_data());
  buffer->set_decrypt_config(std::unique_ptr<media::DecryptConfig>(
      new media::DecryptConfig(std::string(1, 'k'), iv, subsamples)));
  media::Decryptor::Status status = media::Decryptor::kNoKey;
  decryptor->Decrypt(media::Decryptor::kAudio, buffer, base::Bind(&OnDecrypted, &status, decrypted));
  return status;
}

// One CDM holding the key, made once: its set-up is not what is fuzzed.
media::AesDecryptor* DecryptorWithKey() {
  static media::AesDecryptor* const decryptor = [] {
    media::AesDecryptor* cdm =
        new media::AesDecryptor(VURL::EmptyVURL(), base::Bind(&OnMessage), base::Bind(&OnClosed),
                                base::Bind(&OnKeysChange));
    cdm->AddRef();
    cdm->CreateSessionAndGenerateRequest(
        media::CdmSessionType::TEMPORARY_SESSION, media::EmeInitDataType::WEBM,
        std::vector<uint8_t>(kKeyId, kKeyId + 1),
        std::unique_ptr<media::NewSessionCdmPromise>(new media::CdmCallbackPromise<std::string>(
            base::Bind(&OnResolveWithSession), base::Bind(&OnReject))));
    const std::string jwk_set =
        media::GenerateJWKSet(kKey, sizeof(kKey), kKeyId, sizeof(kKeyId));
    cdm->UpdateSession(
        "1", std::vector<uint8_t>(jwk_set.begin(), jwk_set.end()),
        std::unique_ptr<media::SimpleCdmPromise>(
            new media::CdmCallbackPromise<>(base::Bind(&OnResolve), base::Bind(&OnReject))));
    return cdm;
  }();
  return decryptor;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  uint32_t count = 0;
  if (!ReadBigEndian(&data, &size, 1, &count))
    return 0;
  std::vector<media::SubsampleEntry> subsamples;
  uint64_t total = 0;
  for (uint32_t i = 0; i < count; ++i) {
    size_t width = 2;
    if (size && data[0] == 0xff) {
      width = 4;
      ++data;
      --size;
    }
    media::SubsampleEntry subsample;
    if (!ReadBigEndian(&data, &size, width, &subsample.clear_bytes) ||
        !ReadBigEndian(&data, &size, width, &subsample.cypher_bytes)) {
      return 0;
    }
    total += uint64_t{subsample.clear_bytes} + subsample.cypher_bytes;
    subsamples.push_back(subsample);
  }
  if (size < 16)
    return 0;
  const std::string iv(reinterpret_cast<const char*>(data), 16);
  data += 16;
  size -= 16;

  scoped_refptr<media::DecoderBuffer> decrypted;
  const media::Decryptor::Status status =
      Decrypt(DecryptorWithKey(), data, size, iv, subsamples, &decrypted);
  const bool fits = subsamples.empty() || total == size;
  CHECK_EQ(fits ? media::Decryptor::kSuccess : media::Decryptor::kError, status);
  if (!fits)
    return 0;
  CHECK_EQ(size, decrypted->data_size());

  // CTR is its own inverse: decrypting the result gives the input back.
  scoped_refptr<media::DecoderBuffer> again;
  CHECK_EQ(media::Decryptor::kSuccess,
           Decrypt(DecryptorWithKey(), decrypted->data(), size, iv, subsamples, &again));
  CHECK(std::equal(data, data + size, again->data()));
  return 0;
}
