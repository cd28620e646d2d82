#include "media/cdm/aes_decryptor.h"

#include <limits.h>
#include <string.h>

#include <algorithm>
#include <atomic>
#include <utility>

#include <openssl/crypto.h>
#include <openssl/evp.h>

#if defined(__x86_64__)
#include <immintrin.h>
#define HAS_HARDWARE_AES_CTR 1
// The blocks of a run stay in registers only once their loops are unrolled.
#define UNROLLED _Pragma("GCC unroll 16")
#endif

#include "base/location.h"
#include "base/logging.h"
#include "base/strings/string_number_conversions.h"
#include "crypto/openssl_util.h"
#include "media/base/audio_decoder_config.h"
#include "media/base/decoder_buffer.h"
#include "media/base/decrypt_config.h"
#include "media/base/video_decoder_config.h"
#include "media/base/video_frame.h"
#include "media/cdm/cenc_utils.h"
#include "media/cdm/json_web_key.h"

namespace media {

namespace {

// Fetched once: an implicit fetch per sample costs more than decrypting a
// small one.
const EVP_CIPHER* Aes128Ctr() {
  static EVP_CIPHER* const cipher = EVP_CIPHER_fetch(nullptr, "AES-128-CTR", nullptr);
  return cipher;
}

struct CipherContextDeleter {
  void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
typedef std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter> ScopedCipherContext;

// Continues the key stream of |context| over |size| bytes. EVP takes int
// lengths; CTR keeps its stream whole across pieces.
bool XorKeyStream(EVP_CIPHER_CTX* context, const uint8_t* in, size_t size, uint8_t* out) {
  while (size) {
    const int piece = static_cast<int>(std::min<size_t>(size, INT_MAX));
    int produced = 0;
    if (!EVP_EncryptUpdate(context, out, &produced, in, piece) || produced != piece)
      return false;
    in += piece;
    out += piece;
    size -= piece;
  }
  return true;
}

// Whether the subsamples cover exactly |size| bytes.
bool SubsamplesFit(const std::vector<SubsampleEntry>& subsamples, size_t size) {
  // Stops as soon as the sum passes |size|, so it cannot wrap.
  uint64_t total = 0;
  for (const SubsampleEntry& subsample : subsamples) {
    total += subsample.clear_bytes;
    total += subsample.cypher_bytes;
    if (total > size)
      return false;
  }
  return total == size;
}

#if defined(HAS_HARDWARE_AES_CTR)
// AES-128 in counter mode on the processor's AES instructions. EVP runs the
// same instructions, but setting its context to a sample's IV costs about as
// much as decrypting a kilobyte; this keeps only the expanded key, which no
// call changes, so samples under one key need no lock between them.
class HardwareAesCtr {
 public:
  static constexpr size_t kBlockSize = 16;

  // Where a sample's key stream stands: the next counter block, and what is
  // left of the last block's key stream, carried from one subsample to the
  // next.
  struct Stream {
    explicit Stream(const uint8_t* iv) : high(LoadBigEndian(iv)), low(LoadBigEndian(iv + 8)) {}
    uint64_t high;
    uint64_t low;
    uint8_t spare[kBlockSize];
    size_t spare_size = 0;
  };

  static bool Available() {
    static const bool available =
        __builtin_cpu_supports("aes") && __builtin_cpu_supports("ssse3");
    return available;
  }

  explicit HardwareAesCtr(const uint8_t* key) { ExpandKey(key); }
  ~HardwareAesCtr() { OPENSSL_cleanse(round_keys_, sizeof(round_keys_)); }

  // |out| = |in| XOR the next |size| bytes of |stream|'s key stream.
  __attribute__((target("aes,ssse3"))) void Xor(Stream* stream,
                                                 const uint8_t* in,
                                                 size_t size,
                                                 uint8_t* out) const {
    if (stream->spare_size) {
      const size_t piece = std::min(size, stream->spare_size);
      XorShort(in, stream->spare + kBlockSize - stream->spare_size, piece, out);
      stream->spare_size -= piece;
      in += piece;
      out += piece;
      size -= piece;
    }
    uint64_t high = stream->high;
    uint64_t low = stream->low;
    constexpr size_t kRun = 8;
    for (; size >= kRun * kBlockSize; size -= kRun * kBlockSize) {
      __m128i blocks[kRun];
      if (__builtin_expect(low <= UINT64_MAX - (kRun - 1), 1)) {
        const __m128i counter =
            _mm_set_epi64x(static_cast<int64_t>(high), static_cast<int64_t>(low));
        UNROLLED
        for (size_t i = 0; i < kRun; ++i)
          blocks[i] = _mm_add_epi64(counter, _mm_set_epi64x(0, static_cast<int64_t>(i)));
        low += kRun;
        high += low == 0;
      } else {
        UNROLLED
        for (size_t i = 0; i < kRun; ++i)
          blocks[i] = NextCounter(&high, &low);
      }
      UNROLLED
      for (size_t i = 0; i < kRun; ++i)
        blocks[i] = _mm_xor_si128(_mm_shuffle_epi8(blocks[i], ByteSwap()), round_keys_[0]);
      UNROLLED
      for (size_t round = 1; round < kRounds; ++round) {
        UNROLLED
        for (size_t i = 0; i < kRun; ++i)
          blocks[i] = _mm_aesenc_si128(blocks[i], round_keys_[round]);
      }
      UNROLLED
      for (size_t i = 0; i < kRun; ++i) {
        blocks[i] = _mm_aesenclast_si128(blocks[i], round_keys_[kRounds]);
        const __m128i* from = reinterpret_cast<const __m128i*>(in) + i;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out) + i,
                         _mm_xor_si128(_mm_loadu_si128(from), blocks[i]));
      }
      in += kRun * kBlockSize;
      out += kRun * kBlockSize;
    }
    for (; size >= kBlockSize; size -= kBlockSize) {
      const __m128i block = Encrypt(NextCounter(&high, &low));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                       _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in)), block));
      in += kBlockSize;
      out += kBlockSize;
    }
    if (size) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(stream->spare),
                       Encrypt(NextCounter(&high, &low)));
      XorShort(in, stream->spare, size, out);
      stream->spare_size = kBlockSize - size;
    }
    stream->high = high;
    stream->low = low;
  }

 private:
  static constexpr size_t kRounds = 10;

  static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the counter is swapped to big-endian");
  static uint64_t LoadBigEndian(const uint8_t* bytes) {
    uint64_t value;
    memcpy(&value, bytes, 8);
    return __builtin_bswap64(value);
  }

  // |out| = |in| XOR |stream| over fewer than kBlockSize bytes, in the
  // widest steps that fit: subsamples often end inside a block.
  template <typename Word>
  static void XorWord(const uint8_t*& in, const uint8_t*& stream, uint8_t*& out) {
    Word a, b;
    memcpy(&a, in, sizeof(a));
    memcpy(&b, stream, sizeof(b));
    a ^= b;
    memcpy(out, &a, sizeof(a));
    in += sizeof(a);
    stream += sizeof(a);
    out += sizeof(a);
  }
  static void XorShort(const uint8_t* in, const uint8_t* stream, size_t size, uint8_t* out) {
    if (size & 8)
      XorWord<uint64_t>(in, stream, out);
    if (size & 4)
      XorWord<uint32_t>(in, stream, out);
    if (size & 2)
      XorWord<uint16_t>(in, stream, out);
    if (size & 1)
      *out = *in ^ *stream;
  }

  // Turns a counter held as two native halves into its big-endian block.
  __attribute__((target("ssse3"))) static __m128i ByteSwap() {
    return _mm_set_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  }

  // The counter block, unswapped, and the count moved on by one.
  static __m128i NextCounter(uint64_t* high, uint64_t* low) {
    const __m128i counter =
        _mm_set_epi64x(static_cast<int64_t>(*high), static_cast<int64_t>(*low));
    *high += ++*low == 0;
    return counter;
  }

  __attribute__((target("aes,ssse3"))) __m128i Encrypt(__m128i counter) const {
    __m128i block = _mm_xor_si128(_mm_shuffle_epi8(counter, ByteSwap()), round_keys_[0]);
    UNROLLED
    for (size_t round = 1; round < kRounds; ++round)
      block = _mm_aesenc_si128(block, round_keys_[round]);
    return _mm_aesenclast_si128(block, round_keys_[kRounds]);
  }

  // One step of the AES-128 key schedule, given the assist of the last key.
  __attribute__((target("aes"))) static __m128i NextRoundKey(__m128i key, __m128i assist) {
    assist = _mm_shuffle_epi32(assist, 0xff);
    key = _mm_xor_si128(key, _mm_slli_si128(key, 4));
    key = _mm_xor_si128(key, _mm_slli_si128(key, 4));
    key = _mm_xor_si128(key, _mm_slli_si128(key, 4));
    return _mm_xor_si128(key, assist);
  }

  __attribute__((target("aes"))) void ExpandKey(const uint8_t* key) {
    round_keys_[0] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(key));
    // The round constant must be an immediate.
#define NEXT_ROUND_KEY(round, constant) \
  round_keys_[round] = NextRoundKey(        \
      round_keys_[round - 1], _mm_aeskeygenassist_si128(round_keys_[round - 1], constant))
    NEXT_ROUND_KEY(1, 0x01);
    NEXT_ROUND_KEY(2, 0x02);
    NEXT_ROUND_KEY(3, 0x04);
    NEXT_ROUND_KEY(4, 0x08);
    NEXT_ROUND_KEY(5, 0x10);
    NEXT_ROUND_KEY(6, 0x20);
    NEXT_ROUND_KEY(7, 0x40);
    NEXT_ROUND_KEY(8, 0x80);
    NEXT_ROUND_KEY(9, 0x1b);
    NEXT_ROUND_KEY(10, 0x36);
#undef NEXT_ROUND_KEY
  }

  __m128i round_keys_[kRounds + 1];

  DISALLOW_COPY_AND_ASSIGN(HardwareAesCtr);
};
#endif  // defined(HAS_HARDWARE_AES_CTR)

// Cleared by tests only.
std::atomic<bool> g_processor_aes_allowed{true};

std::string SessionIdToString(uint32_t id) {
  return base::UintToString(id);
}

}  // namespace

// One AES-128 key, expanded once. A sample's decryption restarts the
// counter at its IV. Short samples run on the processor's AES instructions
// where it has them, from the expanded key alone; the rest use the CTR
// context, under the key's own lock, so samples under other keys and session
// updates never wait for it.
class AesDecryptor::DecryptionKey {
 public:
  // Null when |secret| is no AES-128 key.
  static std::shared_ptr<DecryptionKey> Create(const std::string& secret) {
    if (secret.size() != static_cast<size_t>(DecryptConfig::kDecryptionKeySize))
      return nullptr;
    crypto::EnsureOpenSSLInit();
    const uint8_t* key = reinterpret_cast<const uint8_t*>(secret.data());
    ScopedCipherContext ctr(EVP_CIPHER_CTX_new());
    if (!ctr || !Aes128Ctr() ||
        !EVP_EncryptInit_ex(ctr.get(), Aes128Ctr(), nullptr, key, nullptr)) {
      crypto::ClearOpenSSLERRStack(FROM_HERE);
      return nullptr;
    }
    return std::shared_ptr<DecryptionKey>(new DecryptionKey(std::move(ctr), key));
  }

  // Decrypts |size| bytes of |in| into |out| under |config|, which has an
  // IV and subsamples that cover the data exactly (or none).
  bool Decrypt(const DecryptConfig& config, const uint8_t* in, size_t size, uint8_t* out) {
    const std::vector<SubsampleEntry>& subsamples = config.subsamples();
    const uint8_t* iv = reinterpret_cast<const uint8_t*>(config.iv().data());
    uint64_t cipher_bytes = subsamples.empty() ? size : 0;
    for (const SubsampleEntry& subsample : subsamples)
      cipher_bytes += subsample.cypher_bytes;

#if defined(HAS_HARDWARE_AES_CTR)
    if (hardware_ && cipher_bytes <= kHardwareBytes) {
      DecryptOnHardware(subsamples, iv, in, size, out);
      return true;
    }
#endif
    std::lock_guard<std::mutex> auto_lock(lock_);
    bool ok;
    if (!EVP_EncryptInit_ex(ctr_context_.get(), nullptr, nullptr, nullptr, iv)) {
      ok = false;
    } else if (subsamples.empty()) {
      ok = XorKeyStream(ctr_context_.get(), in, size, out);
    } else if (cipher_bytes < kGatherBelowAverageBytes * subsamples.size()) {
      ok = DecryptGathered(subsamples, in, out);
    } else {
      // The cipher bytes of all subsamples form one key stream, which the
      // context carries from one call to the next.
      ok = true;
      for (const SubsampleEntry& subsample : subsamples) {
        memcpy(out, in, subsample.clear_bytes);
        in += subsample.clear_bytes;
        out += subsample.clear_bytes;
        if (!XorKeyStream(ctr_context_.get(), in, subsample.cypher_bytes, out)) {
          ok = false;
          break;
        }
        in += subsample.cypher_bytes;
        out += subsample.cypher_bytes;
      }
    }
    if (!ok)
      crypto::ClearOpenSSLERRStack(FROM_HERE);
    return ok;
  }

 private:
  // Up to this many cipher bytes the processor's instructions run without
  // EVP, whose set-up per sample then costs as much as the cipher; longer
  // samples keep EVP's own tuned loop.
  static constexpr uint64_t kHardwareBytes = 4096;
  // A cipher call costs about as much as decrypting a few hundred bytes:
  // short cipher ranges are cheaper copied together and decrypted at once.
  static constexpr uint64_t kGatherBelowAverageBytes = 1024;

  DecryptionKey(ScopedCipherContext ctr, const uint8_t* key) : ctr_context_(std::move(ctr)) {
#if defined(HAS_HARDWARE_AES_CTR)
    if (g_processor_aes_allowed.load(std::memory_order_relaxed) && HardwareAesCtr::Available())
      hardware_.reset(new HardwareAesCtr(key));
#else
    (void)key;
#endif
  }

#if defined(HAS_HARDWARE_AES_CTR)
  void DecryptOnHardware(const std::vector<SubsampleEntry>& subsamples,
                         const uint8_t* iv,
                         const uint8_t* in,
                         size_t size,
                         uint8_t* out) const {
    HardwareAesCtr::Stream stream(iv);
    if (subsamples.empty()) {
      hardware_->Xor(&stream, in, size, out);
      return;
    }
    for (const SubsampleEntry& subsample : subsamples) {
      memcpy(out, in, subsample.clear_bytes);
      in += subsample.clear_bytes;
      out += subsample.clear_bytes;
      hardware_->Xor(&stream, in, subsample.cypher_bytes, out);
      in += subsample.cypher_bytes;
      out += subsample.cypher_bytes;
    }
  }
#endif

  bool DecryptGathered(const std::vector<SubsampleEntry>& subsamples,
                       const uint8_t* in,
                       uint8_t* out) {
    gathered_.clear();
    const uint8_t* read = in;
    for (const SubsampleEntry& subsample : subsamples) {
      read += subsample.clear_bytes;
      gathered_.insert(gathered_.end(), read, read + subsample.cypher_bytes);
      read += subsample.cypher_bytes;
    }
    if (!XorKeyStream(ctr_context_.get(), gathered_.data(), gathered_.size(), gathered_.data()))
      return false;
    const uint8_t* clear = gathered_.data();
    for (const SubsampleEntry& subsample : subsamples) {
      memcpy(out, in, subsample.clear_bytes);
      in += subsample.clear_bytes + subsample.cypher_bytes;
      out += subsample.clear_bytes;
      memcpy(out, clear, subsample.cypher_bytes);
      clear += subsample.cypher_bytes;
      out += subsample.cypher_bytes;
    }
    return true;
  }

  // Held while a sample decrypts through EVP: the context and |gathered_|
  // keep state from call to call.
  std::mutex lock_;
  // Freeing a context wipes its expanded key.
  ScopedCipherContext ctr_context_;
  // Scratch space of DecryptGathered(), kept to spare an allocation.
  std::vector<uint8_t> gathered_;
#if defined(HAS_HARDWARE_AES_CTR)
  // Null where the processor has no AES instructions.
  std::unique_ptr<const HardwareAesCtr> hardware_;
#endif

  DISALLOW_COPY_AND_ASSIGN(DecryptionKey);
};

AesDecryptor::AesDecryptor(const VURL& /* security_origin */,
                           const SessionMessageCB& session_message_cb,
                           const SessionClosedCB& session_closed_cb,
                           const SessionKeysChangeCB& session_keys_change_cb)
    : session_message_cb_(session_message_cb),
      session_closed_cb_(session_closed_cb),
      session_keys_change_cb_(session_keys_change_cb),
      next_session_id_(1) {
  // The security origin does not matter: no state outlives the CDM.
  DCHECK(!session_message_cb_.is_null());
  DCHECK(!session_closed_cb_.is_null());
  DCHECK(!session_keys_change_cb_.is_null());
}

AesDecryptor::~AesDecryptor() = default;

// static
void AesDecryptor::SetProcessorAesAllowedForTesting(bool allowed) {
  g_processor_aes_allowed.store(allowed, std::memory_order_relaxed);
}

void AesDecryptor::SetServerCertificate(const std::vector<uint8_t>& /* certificate */,
                                        std::unique_ptr<SimpleCdmPromise> promise) {
  promise->reject(CdmPromise::NOT_SUPPORTED_ERROR, 0, "SetServerCertificate() is not supported.");
}

void AesDecryptor::CreateSessionAndGenerateRequest(CdmSessionType session_type,
                                                   EmeInitDataType init_data_type,
                                                   const std::vector<uint8_t>& init_data,
                                                   std::unique_ptr<NewSessionCdmPromise> promise) {
  // Nothing is stored, so no session can be persistent.
  if (session_type != CdmSessionType::TEMPORARY_SESSION) {
    promise->reject(CdmPromise::NOT_SUPPORTED_ERROR, 0, "Only temporary sessions are supported.");
    return;
  }
  if (init_data.empty()) {
    promise->reject(CdmPromise::INVALID_ACCESS_ERROR, 0, "The init data is empty.");
    return;
  }

  KeyIdList key_ids;
  std::string error_message;
  switch (init_data_type) {
    case EmeInitDataType::WEBM:
      // The init data is the key id itself.
      if (init_data.size() > kMaxKeyIdLength) {
        promise->reject(CdmPromise::INVALID_ACCESS_ERROR, 0,
                        "WebM init data is longer than a key id.");
        return;
      }
      key_ids.push_back(init_data);
      break;
    case EmeInitDataType::CENC:
      if (!GetKeyIdsForCommonSystemId(init_data, &key_ids)) {
        promise->reject(CdmPromise::INVALID_ACCESS_ERROR, 0,
                        "The init data is not a list of whole 'pssh' boxes.");
        return;
      }
      break;
    case EmeInitDataType::KEYIDS:
      if (!ExtractKeyIdsFromKeyIdsInitData(std::string(init_data.begin(), init_data.end()),
                                           &key_ids, &error_message)) {
        promise->reject(CdmPromise::INVALID_ACCESS_ERROR, 0, error_message);
        return;
      }
      break;
    default:
      promise->reject(CdmPromise::NOT_SUPPORTED_ERROR, 0, "The init data type is not supported.");
      return;
  }
  if (key_ids.empty()) {
    promise->reject(CdmPromise::INVALID_ACCESS_ERROR, 0, "The init data names no key id.");
    return;
  }

  const std::string session_id = SessionIdToString(next_session_id_++);
  open_sessions_[session_id] = session_type;
  promise->resolve(session_id);

  std::vector<uint8_t> message;
  CreateLicenseRequest(key_ids, session_type, &message);
  session_message_cb_.Run(session_id, ContentDecryptionModule::LICENSE_REQUEST, message);
}

void AesDecryptor::LoadSession(CdmSessionType /* session_type */,
                               const std::string& /* session_id */,
                               std::unique_ptr<NewSessionCdmPromise> promise) {
  promise->reject(CdmPromise::NOT_SUPPORTED_ERROR, 0, "LoadSession() is not supported.");
}

void AesDecryptor::UpdateSession(const std::string& session_id,
                                 const std::vector<uint8_t>& response,
                                 std::unique_ptr<SimpleCdmPromise> promise) {
  if (!open_sessions_.count(session_id)) {
    promise->reject(CdmPromise::INVALID_ACCESS_ERROR, 0, "Session does not exist.");
    return;
  }
  if (response.empty()) {
    promise->reject(CdmPromise::INVALID_ACCESS_ERROR, 0, "The response is empty.");
    return;
  }

  KeyIdAndKeyPairs keys;
  std::string error_message;
  if (!ExtractKeysFromJWKSet(std::string(response.begin(), response.end()), &keys,
                             &error_message)) {
    promise->reject(CdmPromise::INVALID_ACCESS_ERROR, 0, error_message);
    return;
  }

  // Every key is made before any is stored: an update applies whole or not
  // at all.
  std::vector<std::shared_ptr<DecryptionKey>> decryption_keys;
  for (const KeyIdAndKeyPair& pair : keys) {
    std::shared_ptr<DecryptionKey> key = DecryptionKey::Create(pair.second);
    if (!key) {
      promise->reject(CdmPromise::INVALID_STATE_ERROR, 0, "A key could not be set up.");
      return;
    }
    decryption_keys.push_back(std::move(key));
  }
  bool key_added = false;
  for (size_t i = 0; i < keys.size(); ++i)
    key_added |= AddDecryptionKey(session_id, keys[i].first, std::move(decryption_keys[i]));

  NewKeyCB new_audio_key_cb, new_video_key_cb;
  {
    base::AutoLock auto_lock(new_key_cb_lock_);
    new_audio_key_cb = new_audio_key_cb_;
    new_video_key_cb = new_video_key_cb_;
  }
  // Outside the lock: a callback may decrypt or register again.
  if (!new_audio_key_cb.is_null())
    new_audio_key_cb.Run();
  if (!new_video_key_cb.is_null())
    new_video_key_cb.Run();

  promise->resolve();
  session_keys_change_cb_.Run(session_id, key_added, GetKeysInfoForSession(session_id));
}

void AesDecryptor::CloseSession(const std::string& session_id,
                                std::unique_ptr<SimpleCdmPromise> promise) {
  // Closing a session that is already closed succeeds.
  if (!open_sessions_.erase(session_id)) {
    promise->resolve();
    return;
  }
  DeleteKeysForSession(session_id);
  session_closed_cb_.Run(session_id);
  promise->resolve();
}

void AesDecryptor::RemoveSession(const std::string& session_id,
                                 std::unique_ptr<SimpleCdmPromise> promise) {
  if (!open_sessions_.count(session_id)) {
    promise->reject(CdmPromise::INVALID_ACCESS_ERROR, 0, "Session does not exist.");
    return;
  }
  // The session stays open, without keys.
  DeleteKeysForSession(session_id);
  promise->resolve();
  session_keys_change_cb_.Run(session_id, false, CdmKeysInfo());
}

CdmContext* AesDecryptor::GetCdmContext() {
  return this;
}

Decryptor* AesDecryptor::GetDecryptor() {
  return this;
}

int AesDecryptor::GetCdmId() const {
  return kInvalidCdmId;
}

void AesDecryptor::RegisterNewKeyCB(StreamType stream_type, const NewKeyCB& new_key_cb) {
  base::AutoLock auto_lock(new_key_cb_lock_);
  switch (stream_type) {
    case kAudio:
      new_audio_key_cb_ = new_key_cb;
      break;
    case kVideo:
      new_video_key_cb_ = new_key_cb;
      break;
  }
}

void AesDecryptor::Decrypt(StreamType /* stream_type */,
                           const scoped_refptr<DecoderBuffer>& encrypted,
                           const DecryptCB& decrypt_cb) {
  if (!encrypted || encrypted->end_of_stream()) {
    decrypt_cb.Run(kError, nullptr);
    return;
  }

  scoped_refptr<DecoderBuffer> decrypted;
  const DecryptConfig* config = encrypted->decrypt_config();
  if (!config || config->iv().empty()) {
    // A clear sample of an encrypted stream.
    decrypted = DecoderBuffer::CopyFrom(encrypted->data(), encrypted->data_size());
  } else {
    // A missing key comes first: the stream waits for it whatever else is
    // wrong with the sample.
    const std::shared_ptr<DecryptionKey> key = GetKey(config->key_id());
    if (!key) {
      DVLOG(1) << "No key for key id "
               << base::HexEncode(config->key_id().data(), config->key_id().size());
      decrypt_cb.Run(kNoKey, nullptr);
      return;
    }
    const size_t size = encrypted->data_size();
    if (!config->subsamples().empty() && !SubsamplesFit(config->subsamples(), size)) {
      DVLOG(1) << "Subsample sizes do not add up to the buffer size " << size;
      decrypt_cb.Run(kError, nullptr);
      return;
    }
    decrypted = new DecoderBuffer(size);
    // |key| stays alive if its session drops it meanwhile.
    if (!key->Decrypt(*config, encrypted->data(), size, decrypted->writable_data())) {
      decrypt_cb.Run(kError, nullptr);
      return;
    }
  }

  // Trims, splice time and side data matter to the decoder as much as the
  // timing does.
  decrypted->CopyAttributesFrom(*encrypted);
  decrypt_cb.Run(kSuccess, decrypted);
}

void AesDecryptor::CancelDecrypt(StreamType /* stream_type */) {
  // Decrypt() answers before it returns: nothing is ever pending.
}

void AesDecryptor::InitializeAudioDecoder(const AudioDecoderConfig& /* config */,
                                          const DecoderInitCB& init_cb) {
  // Decrypts only; decoding is left to the clear decoders.
  init_cb.Run(false);
}

void AesDecryptor::InitializeVideoDecoder(const VideoDecoderConfig& /* config */,
                                          const DecoderInitCB& init_cb) {
  init_cb.Run(false);
}

void AesDecryptor::DecryptAndDecodeAudio(const scoped_refptr<DecoderBuffer>& /* encrypted */,
                                         const AudioDecodeCB& audio_decode_cb) {
  audio_decode_cb.Run(kError, AudioFrames());
}

void AesDecryptor::DecryptAndDecodeVideo(const scoped_refptr<DecoderBuffer>& /* encrypted */,
                                         const VideoDecodeCB& video_decode_cb) {
  video_decode_cb.Run(kError, nullptr);
}

void AesDecryptor::ResetDecoder(StreamType /* stream_type */) {}

void AesDecryptor::DeinitializeDecoder(StreamType /* stream_type */) {}

bool AesDecryptor::AddDecryptionKey(const std::string& session_id,
                                    const std::string& key_id,
                                    std::shared_ptr<DecryptionKey> key) {
  std::lock_guard<std::mutex> auto_lock(key_map_lock_);
  std::list<SessionKey>& session_keys = key_map_[key_id];
  const size_t count = session_keys.size();
  session_keys.remove_if(
      [&session_id](const SessionKey& entry) { return entry.session_id == session_id; });
  const bool is_new_to_session = session_keys.size() == count;
  session_keys.push_front(SessionKey{session_id, std::move(key)});
  return is_new_to_session;
}

std::shared_ptr<AesDecryptor::DecryptionKey> AesDecryptor::GetKey(
    const std::string& key_id) const {
  std::lock_guard<std::mutex> auto_lock(key_map_lock_);
  auto it = key_map_.find(key_id);
  if (it == key_map_.end())
    return nullptr;
  return it->second.front().key;
}

void AesDecryptor::DeleteKeysForSession(const std::string& session_id) {
  std::lock_guard<std::mutex> auto_lock(key_map_lock_);
  for (auto it = key_map_.begin(); it != key_map_.end();) {
    it->second.remove_if(
        [&session_id](const SessionKey& entry) { return entry.session_id == session_id; });
    if (it->second.empty())
      it = key_map_.erase(it);
    else
      ++it;
  }
}

CdmKeysInfo AesDecryptor::GetKeysInfoForSession(const std::string& session_id) const {
  CdmKeysInfo keys_info;
  std::lock_guard<std::mutex> auto_lock(key_map_lock_);
  for (const auto& entry : key_map_) {
    for (const SessionKey& session_key : entry.second) {
      if (session_key.session_id == session_id) {
        keys_info.push_back(
            new CdmKeyInformation(entry.first, CdmKeyInformation::USABLE, 0));
      }
    }
  }
  return keys_info;
}

}  // namespace media
