// OpenSSL doing the work of crypto::Encryptor and of base's MD5, SHA-1 and
// base64, on the same inputs.

#include <openssl/evp.h>

#include <string>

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

// The work of the Clear Key decryptor on one sample: the key expanded once,
// the counter set per sample, the sample's cipher bytes (gathered in
// advance) decrypted in one call. Args: sample size, subsample count.
void BM_Peer_EvpAesCtrDecryptSample(benchmark::State& state) {
  const size_t size = static_cast<size_t>(state.range(0));
  size_t cipher_bytes = size;
  if (state.range(1)) {
    cipher_bytes = 0;
    for (const auto& part : bench::SubsampleLayout(size, static_cast<size_t>(state.range(1))))
      cipher_bytes += part.second;
  }
  const std::string key(16, '\x2b');
  const std::string counter(16, '\xf0');
  const std::string ciphertext = bench::PatternBytes(cipher_bytes);
  std::string plaintext(cipher_bytes, '\0');
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  EVP_DecryptInit_ex(ctx, EVP_aes_128_ctr(), nullptr,
                     reinterpret_cast<const unsigned char*>(key.data()), nullptr);
  for (auto _ : state) {
    EVP_DecryptInit_ex(ctx, nullptr, nullptr, nullptr,
                       reinterpret_cast<const unsigned char*>(counter.data()));
    int out_length = 0;
    EVP_DecryptUpdate(ctx, reinterpret_cast<unsigned char*>(&plaintext[0]), &out_length,
                      reinterpret_cast<const unsigned char*>(ciphertext.data()),
                      static_cast<int>(cipher_bytes));
    benchmark::DoNotOptimize(plaintext.data());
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
