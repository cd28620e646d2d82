// OpenSSL doing the work of crypto::Encryptor and of base's MD5, SHA-1 and
// base64, on the same inputs.

#include <openssl/evp.h>
#include <openssl/md5.h>
#include <openssl/sha.h>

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

void BM_Peer_OpenSSLMD5(benchmark::State& state) {
  const std::string data = bench::PatternBytes(static_cast<size_t>(state.range(0)));
  unsigned char digest[MD5_DIGEST_LENGTH];
  unsigned int length = 0;
  for (auto _ : state) {
    EVP_Digest(data.data(), data.size(), digest, &length, EVP_md5(), nullptr);
    benchmark::DoNotOptimize(digest);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Peer_OpenSSLMD5)->Arg(64)->Arg(1 << 20);

void BM_Peer_OpenSSLSHA1(benchmark::State& state) {
  const std::string data = bench::PatternBytes(static_cast<size_t>(state.range(0)));
  unsigned char hash[SHA_DIGEST_LENGTH];
  for (auto _ : state) {
    SHA1(reinterpret_cast<const unsigned char*>(data.data()), data.size(), hash);
    benchmark::DoNotOptimize(hash);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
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

void BM_Peer_OpenSSLBase64Decode(benchmark::State& state) {
  const std::string encoded = Encode(bench::PatternBytes(static_cast<size_t>(state.range(0))));
  std::string decoded;
  for (auto _ : state) {
    decoded.resize(encoded.size() / 4 * 3);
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
