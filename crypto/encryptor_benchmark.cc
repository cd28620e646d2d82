// AES-128-CTR decryption of sample-sized buffers, as Clear Key playback does
// it: a fresh counter and one Decrypt call per sample.

#include <memory>
#include <string>

#include "benchmark/benchmark.h"
#include "crypto/encryptor.h"
#include "crypto/symmetric_key.h"

namespace crypto {
namespace {

void BM_AesCtrDecrypt(benchmark::State& state) {
  const size_t size = static_cast<size_t>(state.range(0));
  std::unique_ptr<SymmetricKey> key =
      SymmetricKey::Import(SymmetricKey::AES, std::string(16, '\x2b'));
  Encryptor encryptor;
  if (!encryptor.Init(key.get(), Encryptor::CTR, "")) {
    state.SkipWithError("Init failed");
    return;
  }
  const std::string counter(16, '\xf0');
  const std::string ciphertext(size, '\x5a');
  std::string plaintext;
  for (auto _ : state) {
    encryptor.SetCounter(counter);
    encryptor.Decrypt(ciphertext, &plaintext);
    benchmark::DoNotOptimize(plaintext.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(size));
}
BENCHMARK(BM_AesCtrDecrypt)->RangeMultiplier(4)->Range(1 << 10, 1 << 20);

}  // namespace
}  // namespace crypto
