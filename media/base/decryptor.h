#ifndef MEDIA_BASE_DECRYPTOR_H_
#define MEDIA_BASE_DECRYPTOR_H_

#include <list>

#include "base/callback.h"
#include "base/macros.h"
#include "base/memory/ref_counted.h"
#include "media/base/audio_buffer.h"

namespace media {

class AudioDecoderConfig;
class DecoderBuffer;
class VideoDecoderConfig;
class VideoFrame;

// Decrypts, or decrypts and decodes, encrypted buffers. Every operation
// answers through its callback, possibly on another thread.
class Decryptor {
 public:
  // The values travel over IPC.
  enum Status {
    kSuccess,       // Decrypted (and decoded) successfully.
    kNoKey,         // No key for the buffer's key id.
    kNeedMoreData,  // Decoded nothing yet; send more data.
    kError,         // Failed for another reason.
    kStatusMax = kError
  };

  enum StreamType { kAudio, kVideo, kStreamTypeMax = kVideo };

  Decryptor();
  virtual ~Decryptor();

  typedef base::Callback<void(Status, const scoped_refptr<DecoderBuffer>&)> DecryptCB;
  typedef std::list<scoped_refptr<AudioBuffer>> AudioFrames;
  typedef base::Callback<void(Status, const AudioFrames&)> AudioDecodeCB;
  typedef base::Callback<void(Status, const scoped_refptr<VideoFrame>&)> VideoDecodeCB;
  typedef base::Callback<void(bool)> DecoderInitCB;
  typedef base::Closure NewKeyCB;

  // |key_added_cb| runs whenever a key was added, for a decrypt of
  // |stream_type| that answered kNoKey to retry.
  virtual void RegisterNewKeyCB(StreamType stream_type, const NewKeyCB& key_added_cb) = 0;

  // Decrypts |encrypted|; the buffer in the answer is non-null only with
  // kSuccess.
  virtual void Decrypt(StreamType stream_type,
                       const scoped_refptr<DecoderBuffer>& encrypted,
                       const DecryptCB& decrypt_cb) = 0;

  // Makes the pending Decrypt() of |stream_type| answer at once.
  virtual void CancelDecrypt(StreamType stream_type) = 0;

  virtual void InitializeAudioDecoder(const AudioDecoderConfig& config,
                                      const DecoderInitCB& init_cb) = 0;
  virtual void InitializeVideoDecoder(const VideoDecoderConfig& config,
                                      const DecoderInitCB& init_cb) = 0;

  // Decrypt and decode |encrypted|; the frames in the answer are non-empty
  // only with kSuccess.
  virtual void DecryptAndDecodeAudio(const scoped_refptr<DecoderBuffer>& encrypted,
                                     const AudioDecodeCB& audio_decode_cb) = 0;
  virtual void DecryptAndDecodeVideo(const scoped_refptr<DecoderBuffer>& encrypted,
                                     const VideoDecodeCB& video_decode_cb) = 0;

  // Drops the decoder's buffered data; a pending decode answers at once.
  virtual void ResetDecoder(StreamType stream_type) = 0;

  // Releases the decoder; pending decodes answer at once.
  virtual void DeinitializeDecoder(StreamType stream_type) = 0;

 private:
  DISALLOW_COPY_AND_ASSIGN(Decryptor);
};

}  // namespace media

#endif  // MEDIA_BASE_DECRYPTOR_H_
