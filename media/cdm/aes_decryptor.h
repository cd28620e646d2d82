#ifndef MEDIA_CDM_AES_DECRYPTOR_H_
#define MEDIA_CDM_AES_DECRYPTOR_H_

#include <stdint.h>

#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/macros.h"
#include "base/memory/ref_counted.h"
#include "base/synchronization/lock.h"
#include "media/base/cdm_context.h"
#include "media/base/content_decryption_module.h"
#include "media/base/decryptor.h"

class VURL;

namespace media {

// The built-in Clear Key CDM: sessions ask for key ids in a licence request
// and take their keys as a JSON Web Key set; buffers decrypt with AES-128
// in CTR mode under whichever open session holds their key id. It decodes
// nothing. Session callbacks run synchronously on the calling thread; the
// Decryptor side may be used from another thread.
class AesDecryptor : public ContentDecryptionModule, public CdmContext, public Decryptor {
 public:
  AesDecryptor(const VURL& security_origin,
               const SessionMessageCB& session_message_cb,
               const SessionClosedCB& session_closed_cb,
               const SessionKeysChangeCB& session_keys_change_cb);

  // ContentDecryptionModule implementation.
  void SetServerCertificate(const std::vector<uint8_t>& certificate,
                            std::unique_ptr<SimpleCdmPromise> promise) override;
  void CreateSessionAndGenerateRequest(CdmSessionType session_type,
                                       EmeInitDataType init_data_type,
                                       const std::vector<uint8_t>& init_data,
                                       std::unique_ptr<NewSessionCdmPromise> promise) override;
  void LoadSession(CdmSessionType session_type,
                   const std::string& session_id,
                   std::unique_ptr<NewSessionCdmPromise> promise) override;
  void UpdateSession(const std::string& session_id,
                     const std::vector<uint8_t>& response,
                     std::unique_ptr<SimpleCdmPromise> promise) override;
  void CloseSession(const std::string& session_id,
                    std::unique_ptr<SimpleCdmPromise> promise) override;
  void RemoveSession(const std::string& session_id,
                     std::unique_ptr<SimpleCdmPromise> promise) override;
  CdmContext* GetCdmContext() override;

  // Keys added after a call with false decrypt as on a processor without
  // AES instructions, so that tests cover that path on any machine.
  static void SetProcessorAesAllowedForTesting(bool allowed);

  // CdmContext implementation.
  Decryptor* GetDecryptor() override;
  int GetCdmId() const override;

  // Decryptor implementation.
  void RegisterNewKeyCB(StreamType stream_type, const NewKeyCB& key_added_cb) override;
  void Decrypt(StreamType stream_type,
               const scoped_refptr<DecoderBuffer>& encrypted,
               const DecryptCB& decrypt_cb) override;
  void CancelDecrypt(StreamType stream_type) override;
  void InitializeAudioDecoder(const AudioDecoderConfig& config,
                              const DecoderInitCB& init_cb) override;
  void InitializeVideoDecoder(const VideoDecoderConfig& config,
                              const DecoderInitCB& init_cb) override;
  void DecryptAndDecodeAudio(const scoped_refptr<DecoderBuffer>& encrypted,
                             const AudioDecodeCB& audio_decode_cb) override;
  void DecryptAndDecodeVideo(const scoped_refptr<DecoderBuffer>& encrypted,
                             const VideoDecodeCB& video_decode_cb) override;
  void ResetDecoder(StreamType stream_type) override;
  void DeinitializeDecoder(StreamType stream_type) override;

 private:
  class DecryptionKey;

  // A key and the session that added it.
  struct SessionKey {
    std::string session_id;
    std::shared_ptr<DecryptionKey> key;
  };
  // Per key id, newest first: an id given by several sessions decrypts with
  // the key added last.
  typedef std::map<std::string, std::list<SessionKey>> KeyIdToSessionKeys;

  ~AesDecryptor() override;

  // Stores |key| for |session_id|, replacing the session's earlier key of
  // that id; true when the session had no key of that id.
  bool AddDecryptionKey(const std::string& session_id,
                        const std::string& key_id,
                        std::shared_ptr<DecryptionKey> key);

  // The newest key of |key_id|, or null.
  std::shared_ptr<DecryptionKey> GetKey(const std::string& key_id) const;

  void DeleteKeysForSession(const std::string& session_id);

  // The keys of |session_id|, each usable.
  CdmKeysInfo GetKeysInfoForSession(const std::string& session_id) const;

  SessionMessageCB session_message_cb_;
  SessionClosedCB session_closed_cb_;
  SessionKeysChangeCB session_keys_change_cb_;

  // Open sessions; used on the session thread only.
  std::map<std::string, CdmSessionType> open_sessions_;
  uint32_t next_session_id_;

  // Read by Decrypt() on the media threads, only for the lookup: each key
  // has its own lock for what it decrypts through EVP. A plain mutex: it is held briefly and
  // never by a real-time thread, so base::Lock's priority inheritance would
  // only add cost.
  mutable std::mutex key_map_lock_;
  KeyIdToSessionKeys key_map_;

  base::Lock new_key_cb_lock_;
  NewKeyCB new_audio_key_cb_;
  NewKeyCB new_video_key_cb_;

  DISALLOW_COPY_AND_ASSIGN(AesDecryptor);
};

}  // namespace media

#endif  // MEDIA_CDM_AES_DECRYPTOR_H_
