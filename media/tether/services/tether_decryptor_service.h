/*
 * Declares the service end of a decryptor that is driven by messages. Decrypt,
 * DecryptAndDecodeAudio and DecryptAndDecodeVideo are each paired with two private steps, one that
 * takes a DecoderBuffer read for the request and one that takes the decryptor's result. The
 * client's callback is a parameter of both steps, so it travels with its request and no field has
 * to remember it. What outlasts a request is the pipe reader and writer, the reference on the CDM,
 * and the table of video frames still in use.
 */
#ifndef MEDIA_TETHER_SERVICES_TETHER_DECRYPTOR_SERVICE_H_
#define MEDIA_TETHER_SERVICES_TETHER_DECRYPTOR_SERVICE_H_

#include <stdint.h>

#include <memory>
#include <unordered_map>

#include "base/callback.h"
#include "base/memory/ref_counted.h"
#include "base/memory/weak_ptr.h"
#include "media/base/content_decryption_module.h"
#include "media/base/decryptor.h"
#include "media/tether/interfaces/decryptor.tetherm.h"
#include "media/tether/tether_decoder_buffer_transfer.h"
#include "tether/public/cpp/bindings/binding.h"

namespace media {

class VideoFrame;

// Serves the decryptor of one CDM to a remote TetherDecryptor: buffer
// metadata in messages, payloads over the two data pipes the client hands
// over with Initialize. Decoded video stays in shared memory, and each such
// frame is held until the client releases it by its release token.
class TetherDecryptorService : public tetherm::Decryptor {
 public:
  // |cdm| must have a CDM context with a decryptor.
  TetherDecryptorService(const scoped_refptr<ContentDecryptionModule>& cdm,
                         tether::InterfaceRequest<tetherm::Decryptor> request,
                         const base::Closure& error_handler);
  TetherDecryptorService(const TetherDecryptorService&) = delete;
  TetherDecryptorService& operator=(const TetherDecryptorService&) = delete;
  ~TetherDecryptorService() override;

  // tetherm::Decryptor:
  void Initialize(tether::ScopedDataPipeConsumerHandle receive_pipe,
                  tether::ScopedDataPipeProducerHandle transmit_pipe) override;
  void Decrypt(media::Decryptor::StreamType stream_type,
               tetherm::DecoderBufferPtr encrypted,
               const DecryptCallback& callback) override;
  void CancelDecrypt(media::Decryptor::StreamType stream_type) override;
  void InitializeAudioDecoder(tetherm::AudioDecoderConfigPtr config,
                              const InitializeAudioDecoderCallback& callback) override;
  void InitializeVideoDecoder(tetherm::VideoDecoderConfigPtr config,
                              const InitializeVideoDecoderCallback& callback) override;
  void DecryptAndDecodeAudio(tetherm::DecoderBufferPtr encrypted,
                             const DecryptAndDecodeAudioCallback& callback) override;
  void DecryptAndDecodeVideo(tetherm::DecoderBufferPtr encrypted,
                             const DecryptAndDecodeVideoCallback& callback) override;
  void ResetDecoder(media::Decryptor::StreamType stream_type) override;
  void DeinitializeDecoder(media::Decryptor::StreamType stream_type) override;
  // The token is the key into frames_in_use_, so it has to come back exactly as it was handed out.
  void ReleaseSharedBuffer(tether::ScopedSharedBufferHandle buffer,
                           uint64_t buffer_size,
                           uint64_t release_token) override;

  size_t FramesInUseForTesting() const { return frames_in_use_.size(); }

 private:
  // The stream type is carried along because media::Decryptor::Decrypt asks for it; the audio and
  // video decode steps below need no such parameter, as each serves one type.
  void OnDecryptRead(media::Decryptor::StreamType stream_type,
                     const DecryptCallback& callback,
                     scoped_refptr<DecoderBuffer> buffer);
  void OnDecryptDone(const DecryptCallback& callback,
                     media::Decryptor::Status status,
                     const scoped_refptr<DecoderBuffer>& buffer);
  void OnAudioRead(const DecryptAndDecodeAudioCallback& callback,
                   scoped_refptr<DecoderBuffer> buffer);
  // One encrypted buffer can yield several audio frames, so the result is a list, where the video
  // step takes a single frame.
  void OnAudioDecoded(const DecryptAndDecodeAudioCallback& callback,
                      media::Decryptor::Status status,
                      const media::Decryptor::AudioFrames& frames);
  void OnVideoRead(const DecryptAndDecodeVideoCallback& callback,
                   scoped_refptr<DecoderBuffer> buffer);
  void OnVideoDecoded(const DecryptAndDecodeVideoCallback& callback,
                      media::Decryptor::Status status,
                      const scoped_refptr<VideoFrame>& frame);
  void OnAudioDecoderInitialized(const InitializeAudioDecoderCallback& callback, bool success);
  void OnVideoDecoderInitialized(const InitializeVideoDecoderCallback& callback, bool success);

  tether::Binding<tetherm::Decryptor> binding_;
  std::unique_ptr<TetherDecoderBufferWriter> writer_;
  std::unique_ptr<TetherDecoderBufferReader> reader_;
  scoped_refptr<ContentDecryptionModule> cdm_;
  // A raw pointer that owns nothing; cdm_ beside it holds the reference on the CDM whose context
  // has to supply a decryptor.
  media::Decryptor* decryptor_;
  // By release token: the client holds a duplicate of the frame's handle,
  // whose value says nothing here.
  std::unordered_map<uint64_t, scoped_refptr<VideoFrame>> frames_in_use_;
  // Tokens must differ among the frames held at one time, since the map keeps one frame per key.
  uint64_t next_release_token_ = 1;
  base::WeakPtr<TetherDecryptorService> weak_this_;
  // Declared last, so it is destroyed first: weak pointers to the service are invalid before the
  // frame table, the CDM reference, the pipes or the binding go.
  base::WeakPtrFactory<TetherDecryptorService> weak_factory_;
};

}  // namespace media

#endif  // MEDIA_TETHER_SERVICES_TETHER_DECRYPTOR_SERVICE_H_
