// Clear Key decryption of one sample as playback asks for it, beside OpenSSL
// decrypting the same cipher bytes (bench/peers/openssl_benchmark.cc).

#include <stdint.h>

#include <memory>
#include <string>
#include <vector>

#include "base/bind.h"
#include "bench/inputs.h"
#include "benchmark/benchmark.h"
#include "media/base/decoder_buffer.h"
#include "media/base/decrypt_config.h"
#include "media/cdm/aes_decryptor.h"
#include "media/cdm/cdm_callback_promise.h"
#include "media/cdm/json_web_key.h"
#include "url/vurl.h"

namespace media {
namespace {

// These stand in for the session callbacks and promise handlers the decryptor has to be given.
// They drop rejections too, so the loop below relies on the setup having stored the key.
void IgnoreMessage(const std::string&, ContentDecryptionModule::MessageType,
                   const std::vector<uint8_t>&) {}
void IgnoreClosed(const std::string&) {}
void IgnoreKeysChange(const std::string&, bool, CdmKeysInfo) {}
void IgnoreSessionId(const std::string&) {}
void Ignore() {}
void IgnoreRejection(CdmPromise::Exception, uint32_t, const std::string&) {}

void KeepDecrypted(scoped_refptr<DecoderBuffer>* out,
                   Decryptor::Status,
                   const scoped_refptr<DecoderBuffer>& decrypted) {
  *out = decrypted;
}

// Args: sample size, subsample count.
void BM_AesDecryptorDecrypt(benchmark::State& state) {
  const size_t size = static_cast<size_t>(state.range(0));
  const std::string key(16, '\x2b');
  const std::string key_id = "key";

  scoped_refptr<AesDecryptor> decryptor(
      new AesDecryptor(VURL::EmptyVURL(), base::Bind(&IgnoreMessage), base::Bind(&IgnoreClosed),
                       base::Bind(&IgnoreKeysChange)));
  // For WebM the init data is the bare key id. The session has to be open before UpdateSession()
  // can add a key to it.
  decryptor->CreateSessionAndGenerateRequest(
      CdmSessionType::TEMPORARY_SESSION, EmeInitDataType::WEBM,
      std::vector<uint8_t>(key_id.begin(), key_id.end()),
      std::unique_ptr<NewSessionCdmPromise>(new CdmCallbackPromise<std::string>(
          base::Bind(&IgnoreSessionId), base::Bind(&IgnoreRejection))));
  const std::string jwk_set =
      GenerateJWKSet(reinterpret_cast<const uint8_t*>(key.data()), key.size(),
                     reinterpret_cast<const uint8_t*>(key_id.data()), key_id.size());
  // A new decryptor counts its sessions from "1". The promise is answered during the call, so the
  // key is in place when the loop starts.
  decryptor->UpdateSession("1", std::vector<uint8_t>(jwk_set.begin(), jwk_set.end()),
                           std::unique_ptr<SimpleCdmPromise>(new CdmCallbackPromise<>(
                               base::Bind(&Ignore), base::Bind(&IgnoreRejection))));

  std::vector<SubsampleEntry> subsamples;
  // The pairs become clear and cipher byte counts and have to add up to |size|, or Decrypt()
  // answers kError and leaves no buffer to read.
  for (const auto& part : bench::SubsampleLayout(size, static_cast<size_t>(state.range(1))))
    subsamples.push_back(SubsampleEntry(part.first, part.second));
  const std::string data = bench::PatternBytes(size);
  scoped_refptr<DecoderBuffer> encrypted =
      DecoderBuffer::CopyFrom(reinterpret_cast<const uint8_t*>(data.data()), size);
  // The pattern is never encrypted first: CTR mode XORs the same key stream over any bytes, so the
  // work is the same. The largest sample is 65536 blocks, too few for this counter to carry out of
  // its low 64 bits.
  encrypted->set_decrypt_config(std::unique_ptr<DecryptConfig>(
      new DecryptConfig(key_id, std::string(16, '\xf0'), subsamples)));

  scoped_refptr<DecoderBuffer> decrypted;
  const Decryptor::DecryptCB decrypt_cb = base::Bind(&KeepDecrypted, &decrypted);
  for (auto _ : state) {
    // The callback runs before Decrypt() returns, so |decrypted| is set by the next line.
    decryptor->Decrypt(Decryptor::kVideo, encrypted, decrypt_cb);
    benchmark::DoNotOptimize(decrypted->data());
    // As a decoder drops a sample once it is decoded, before the next.
    decrypted = nullptr;
  }
  // The rate counts whole samples, clear bytes included.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
}
BENCHMARK(BM_AesDecryptorDecrypt)
    ->ArgsProduct({{1 << 10, 1 << 16, 1 << 20}, {0, 1, 16}});

}  // namespace
}  // namespace media
