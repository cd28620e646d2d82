// OpenSSL doing the work of crypto::Encryptor and of base's MD5, SHA-1 and
// base64, on the same inputs.

#include <openssl/evp.h>
#include <string.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/inputs.h"
#include "benchmark/benchmark.h"

namespace {

// As crypto::Encryptor is used per sample: a fresh counter, one decrypt.
void BM_Peer_EvpAesCtrDecrypt(benchmark::State& state) {
  const size_t size = static_cast<size_t>(state.range(0));
  const std::string key(16, '\x2b');
  const std::string counter(16, '\xf0');
  const std::string ciphertext(size, '\x5a');
  std::string plaintext(size, '\0');
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  EVP_DecryptInit_ex(ctx, EVP_aes_128_ctr(), nullptr,
                     reinterpret_cast<const unsigned char*>(key.data()), nullptr);
  for (auto _ : state) {
    EVP_DecryptInit_ex(ctx, nullptr, nullptr, nullptr,
                       reinterpret_cast<const unsigned char*>(counter.data()));
    int out_length = 0;
    EVP_DecryptUpdate(ctx, reinterpret_cast<unsigned char*>(&plaintext[0]), &out_length,
                      reinterpret_cast<const unsigned char*>(ciphertext.data()),
                      static_cast<int>(size));
    benchmark::DoNotOptimize(plaintext.data());
  }
  EVP_CIPHER_CTX_free(ctx);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(size));
}
BENCHMARK(BM_Peer_EvpAesCtrDecrypt)->RangeMultiplier(4)->Range(1 << 10, 1 << 20);

// The work of the Clear Key decryptor on one sample: the key (expanded
// once) looked up by its id, the counter set, the output allocated, the clear
// parts copied and the cipher parts decrypted as one key stream: gathered
// into a buffer kept between samples, decrypted in one call and scattered
// back when they average under 1 KiB (as the decryptor does, a cipher call
// costing about as much as a few hundred bytes), else each decrypted in
// place. Args: sample size, subsample count.
void BM_Peer_EvpAesCtrDecryptSample(benchmark::State& state) {
  const size_t size = static_cast<size_t>(state.range(0));
  const std::vector<std::pair<uint32_t, uint32_t>> subsamples =
      state.range(1) ? bench::SubsampleLayout(size, static_cast<size_t>(state.range(1)))
                     : std::vector<std::pair<uint32_t, uint32_t>>();
  const std::string key(16, '\x2b');
  const std::string counter(16, '\xf0');
  const std::string sample = bench::PatternBytes(size);
  std::map<std::string, EVP_CIPHER_CTX*> keys;
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  EVP_DecryptInit_ex(ctx, EVP_aes_128_ctr(), nullptr,
                     reinterpret_cast<const unsigned char*>(key.data()), nullptr);
  keys["key"] = ctx;
  const std::string key_id = "key";
  std::vector<unsigned char> gathered;
  const auto* in = reinterpret_cast<const unsigned char*>(sample.data());
  for (auto _ : state) {
    EVP_CIPHER_CTX* key_ctx = keys.find(key_id)->second;
    EVP_DecryptInit_ex(key_ctx, nullptr, nullptr, nullptr,
                       reinterpret_cast<const unsigned char*>(counter.data()));
    std::unique_ptr<unsigned char[]> out(new unsigned char[size]);
    int out_length = 0;
    size_t cipher_bytes = 0;
    for (const auto& part : subsamples)
      cipher_bytes += part.second;
    if (subsamples.empty()) {
      EVP_DecryptUpdate(key_ctx, out.get(), &out_length, in, static_cast<int>(size));
    } else if (subsamples.size() > 1 && cipher_bytes < 1024 * subsamples.size()) {
      gathered.clear();
      size_t read = 0;
      for (const auto& part : subsamples) {
        memcpy(out.get() + read, in + read, part.first);
        read += part.first;
        gathered.insert(gathered.end(), in + read, in + read + part.second);
        read += part.second;
      }
      EVP_DecryptUpdate(key_ctx, gathered.data(), &out_length, gathered.data(),
                        static_cast<int>(gathered.size()));
      const unsigned char* clear = gathered.data();
      read = 0;
      for (const auto& part : subsamples) {
        read += part.first;
        memcpy(out.get() + read, clear, part.second);
        clear += part.second;
        read += part.second;
      }
    } else {
      size_t read = 0;
      for (const auto& part : subsamples) {
        memcpy(out.get() + read, in + read, part.first);
        read += part.first;
        EVP_DecryptUpdate(key_ctx, out.get() + read, &out_length, in + read,
                          static_cast<int>(part.second));
        read += part.second;
      }
    }
    benchmark::DoNotOptimize(out.get());
    benchmark::ClobberMemory();
  }
  EVP_CIPHER_CTX_free(ctx);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
}
BENCHMARK(BM_Peer_EvpAesCtrDecryptSample)
    ->ArgsProduct({{1 << 10, 1 << 16, 1 << 20}, {0, 1, 16}});

// The algorithm fetched and the context made once, then reused, as base's
// MD5 and SHA-1 keep their state on the stack and look nothing up.
void DigestWithReusedContext(benchmark::State& state, const char* algorithm) {
  const std::string data = bench::PatternBytes(static_cast<size_t>(state.range(0)));
  EVP_MD* md = EVP_MD_fetch(nullptr, algorithm, nullptr);
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  for (auto _ : state) {
    EVP_DigestInit_ex(ctx, md, nullptr);
    EVP_DigestUpdate(ctx, data.data(), data.size());
    EVP_DigestFinal_ex(ctx, digest, &length);
    benchmark::DoNotOptimize(digest);
  }
  EVP_MD_CTX_free(ctx);
  EVP_MD_free(md);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

void BM_Peer_OpenSSLMD5(benchmark::State& state) {
  DigestWithReusedContext(state, "MD5");
}
BENCHMARK(BM_Peer_OpenSSLMD5)->Arg(64)->Arg(1 << 20);

void BM_Peer_OpenSSLSHA1(benchmark::State& state) {
  DigestWithReusedContext(state, "SHA1");
}
BENCHMARK(BM_Peer_OpenSSLSHA1)->Arg(64)->Arg(1 << 20);

std::string Encode(const std::string& data) {
  std::string encoded(4 * ((data.size() + 2) / 3) + 1, '\0');
  int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(&encoded[0]),
                               reinterpret_cast<const unsigned char*>(data.data()),
                               static_cast<int>(data.size()));
  encoded.resize(static_cast<size_t>(length));
  return encoded;
}

// Into a string each time, as base::Base64Encode hands back.
void BM_Peer_OpenSSLBase64Encode(benchmark::State& state) {
  const std::string data = bench::PatternBytes(static_cast<size_t>(state.range(0)));
  std::string encoded;
  for (auto _ : state) {
    encoded = Encode(data);
    benchmark::DoNotOptimize(encoded.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Peer_OpenSSLBase64Encode)->Arg(64)->Arg(1 << 20);

// Into one buffer sized before the loop, as base's decoder runs in
// BM_Base64DecodeIntoBuffer.
void BM_Peer_OpenSSLBase64Decode(benchmark::State& state) {
  const std::string encoded = Encode(bench::PatternBytes(static_cast<size_t>(state.range(0))));
  std::string decoded(encoded.size() / 4 * 3, '\0');
  for (auto _ : state) {
    int length = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(&decoded[0]),
                                 reinterpret_cast<const unsigned char*>(encoded.data()),
                                 static_cast<int>(encoded.size()));
    benchmark::DoNotOptimize(length);
    benchmark::DoNotOptimize(decoded.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(encoded.size()));
}
BENCHMARK(BM_Peer_OpenSSLBase64Decode)->Arg(64)->Arg(1 << 20);

}  // namespace
