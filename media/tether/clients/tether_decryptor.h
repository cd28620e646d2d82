#ifndef MEDIA_TETHER_CLIENTS_TETHER_DECRYPTOR_H_
#define MEDIA_TETHER_CLIENTS_TETHER_DECRYPTOR_H_

#include <stddef.h>
#include <stdint.h>

#include <map>
#include <memory>

#include "base/callback.h"
#include "base/memory/ref_counted.h"
#include "base/memory/weak_ptr.h"
#include "base/single_thread_task_runner.h"
#include "base/threading/thread_checker.h"
#include "media/base/decryptor.h"
#include "media/tether/interfaces/decryptor.tetherm.h"
#include "media/tether/tether_decoder_buffer_transfer.h"
#include "tether/public/cpp/system/buffer.h"

namespace media {

// A Decryptor whose work is done by a remote decryptor service. Payloads
// cross over two data pipes this object owns, one each way, shared by audio
// and video in call order; messages carry only metadata. Once the
// connection is lost every pending call, and every later one, is answered
// as failed (kError, false).
class TetherDecryptor : public Decryptor {
 public:
  explicit TetherDecryptor(tetherm::DecryptorPtr remote_decryptor);
  TetherDecryptor(const TetherDecryptor&) = delete;
  TetherDecryptor& operator=(const TetherDecryptor&) = delete;
  // Runs none of the pending callbacks.
  ~TetherDecryptor() override;

  // Decryptor:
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

  // Runs the new-key callbacks, audio first.
  void OnKeyAdded();

 private:
  // Returns a decoded frame's buffer to the service, naming it by the token
  // the frame came with.
  void ReleaseSharedBuffer(uint64_t release_token,
                           tether::ScopedSharedBufferHandle buffer,
                           size_t buffer_size);

  // Keeps |abort_cb|, which answers the call as failed, until the reply
  // with the returned id arrives or the connection is lost.
  uint64_t AddPendingCall(const base::Closure& abort_cb);
  // False when the call was answered already (the connection was lost).
  bool TakePendingCall(uint64_t call_id);
  void OnConnectionError();
  // Treats a service that broke the protocol as gone: closes the pipe and
  // answers every pending call as failed, in call order.
  void FailConnection();

  void OnBufferDecrypted(uint64_t call_id,
                         const DecryptCB& decrypt_cb,
                         Status status,
                         tetherm::DecoderBufferPtr buffer);
  void OnBufferRead(const DecryptCB& decrypt_cb,
                    Status status,
                    scoped_refptr<DecoderBuffer> buffer);
  void OnAudioDecoded(uint64_t call_id,
                      const AudioDecodeCB& audio_decode_cb,
                      Status status,
                      std::vector<tetherm::AudioBufferPtr> audio_buffers);
  void OnVideoDecoded(uint64_t call_id,
                      const VideoDecodeCB& video_decode_cb,
                      Status status,
                      tetherm::VideoFramePtr video_frame);
  void OnDecoderInitialized(uint64_t call_id, const DecoderInitCB& init_cb, bool success);

  base::ThreadChecker thread_checker_;
  scoped_refptr<base::SingleThreadTaskRunner> task_runner_;
  tetherm::DecryptorPtr remote_decryptor_;
  std::unique_ptr<TetherDecoderBufferWriter> writer_;
  std::unique_ptr<TetherDecoderBufferReader> reader_;
  NewKeyCB new_audio_key_cb_;
  NewKeyCB new_video_key_cb_;
  // Calls awaiting a reply, in call order.
  std::map<uint64_t, base::Closure> pending_calls_;
  uint64_t next_call_id_ = 1;
  bool connection_lost_ = false;
  base::WeakPtrFactory<TetherDecryptor> weak_factory_;
};

}  // namespace media

#endif  // MEDIA_TETHER_CLIENTS_TETHER_DECRYPTOR_H_
