#include "media/cdm/aes_decryptor.h"

#include <limits.h>
#include <string.h>

#include <algorithm>
#include <utility>

#include <openssl/evp.h>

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

std::string SessionIdToString(uint32_t id) {
  return base::UintToString(id);
}

}  // namespace

// One AES-128 key, expanded once. A sample's decryption restarts the
// counter at its IV; the lock keeps audio and video from sharing the
// context at the same time.
class AesDecryptor::DecryptionKey {
 public:
  // Null when |secret| is no AES-128 key.
  static std::shared_ptr<DecryptionKey> Create(const std::string& secret) {
    if (secret.size() != static_cast<size_t>(DecryptConfig::kDecryptionKeySize))
      return nullptr;
    crypto::EnsureOpenSSLInit();
    ScopedCipherContext context(EVP_CIPHER_CTX_new());
    if (!context || !Aes128Ctr() ||
        !EVP_EncryptInit_ex(context.get(), Aes128Ctr(), nullptr,
                            reinterpret_cast<const uint8_t*>(secret.data()), nullptr)) {
      crypto::ClearOpenSSLERRStack(FROM_HERE);
      return nullptr;
    }
    return std::shared_ptr<DecryptionKey>(new DecryptionKey(std::move(context)));
  }

  // The clear form of |encrypted|, which has a decrypt config with an IV;
  // null when its subsamples do not cover the data exactly.
  scoped_refptr<DecoderBuffer> Decrypt(const DecoderBuffer& encrypted) {
    const DecryptConfig& config = *encrypted.decrypt_config();
    const std::vector<SubsampleEntry>& subsamples = config.subsamples();
    const size_t size = encrypted.data_size();
    if (!subsamples.empty() && !SubsamplesFit(subsamples, size)) {
      DVLOG(1) << "Subsample sizes do not add up to the buffer size " << size;
      return nullptr;
    }

    scoped_refptr<DecoderBuffer> decrypted(new DecoderBuffer(size));
    const uint8_t* in = encrypted.data();
    uint8_t* out = decrypted->writable_data();
    base::AutoLock auto_lock(lock_);
    bool ok = EVP_EncryptInit_ex(context_.get(), nullptr, nullptr, nullptr,
                                 reinterpret_cast<const uint8_t*>(config.iv().data()));
    if (!ok) {
      crypto::ClearOpenSSLERRStack(FROM_HERE);
      return nullptr;
    }
    if (subsamples.empty()) {
      ok = XorKeyStream(context_.get(), in, size, out);
    } else if (IsWorthGathering(subsamples)) {
      ok = DecryptGathered(subsamples, in, out);
    } else {
      // The cipher bytes of all subsamples form one key stream, which the
      // context carries from one call to the next.
      for (const SubsampleEntry& subsample : subsamples) {
        memcpy(out, in, subsample.clear_bytes);
        in += subsample.clear_bytes;
        out += subsample.clear_bytes;
        if (!XorKeyStream(context_.get(), in, subsample.cypher_bytes, out)) {
          ok = false;
          break;
        }
        in += subsample.cypher_bytes;
        out += subsample.cypher_bytes;
      }
    }
    if (!ok) {
      crypto::ClearOpenSSLERRStack(FROM_HERE);
      return nullptr;
    }
    return decrypted;
  }

 private:
  explicit DecryptionKey(ScopedCipherContext context) : context_(std::move(context)) {}

  // A cipher call costs about as much as decrypting a few hundred bytes:
  // short cipher ranges are cheaper copied together and decrypted at once.
  static bool IsWorthGathering(const std::vector<SubsampleEntry>& subsamples) {
    constexpr uint64_t kGatherBelowAverageBytes = 1024;
    uint64_t cipher_bytes = 0;
    for (const SubsampleEntry& subsample : subsamples)
      cipher_bytes += subsample.cypher_bytes;
    return subsamples.size() > 1 && cipher_bytes > 0 &&
           cipher_bytes < kGatherBelowAverageBytes * subsamples.size();
  }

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
    if (!XorKeyStream(context_.get(), gathered_.data(), gathered_.size(), gathered_.data()))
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

  base::Lock lock_;
  // Freeing the context wipes the expanded key.
  ScopedCipherContext context_;
  // Scratch space of DecryptGathered(), kept to spare an allocation.
  std::vector<uint8_t> gathered_;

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
    std::shared_ptr<DecryptionKey> key = GetKey(config->key_id());
    if (!key) {
      DVLOG(1) << "No key for key id " << base::HexEncode(config->key_id().data(),
                                                          config->key_id().size());
      decrypt_cb.Run(kNoKey, nullptr);
      return;
    }
    decrypted = key->Decrypt(*encrypted);
    if (!decrypted) {
      decrypt_cb.Run(kError, nullptr);
      return;
    }
  }

  decrypted->set_timestamp(encrypted->timestamp());
  decrypted->set_duration(encrypted->duration());
  decrypted->set_is_key_frame(encrypted->is_key_frame());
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
  base::AutoLock auto_lock(key_map_lock_);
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
  base::AutoLock auto_lock(key_map_lock_);
  auto it = key_map_.find(key_id);
  if (it == key_map_.end())
    return nullptr;
  return it->second.front().key;
}

void AesDecryptor::DeleteKeysForSession(const std::string& session_id) {
  base::AutoLock auto_lock(key_map_lock_);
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
  base::AutoLock auto_lock(key_map_lock_);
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
