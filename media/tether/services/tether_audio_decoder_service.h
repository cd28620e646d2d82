/*
 * Declares the object that answers a remote client's decoder calls with a decoder it owns. A call
 * that owes a reply takes a callback, which is carried through the private steps until the decoder
 * or the reader has finished.
 */
#ifndef MEDIA_TETHER_SERVICES_TETHER_AUDIO_DECODER_SERVICE_H_
#define MEDIA_TETHER_SERVICES_TETHER_AUDIO_DECODER_SERVICE_H_

#include <stdint.h>

#include <memory>

#include "base/callback.h"
#include "base/memory/ref_counted.h"
#include "base/memory/weak_ptr.h"
#include "media/base/audio_decoder.h"
#include "media/base/content_decryption_module.h"
#include "media/base/decode_status.h"
#include "media/tether/interfaces/audio_decoder.tetherm.h"
#include "media/tether/services/tether_cdm_service_context.h"
#include "media/tether/tether_decoder_buffer_transfer.h"
#include "tether/public/cpp/bindings/associated_interface_ptr.h"

namespace media {

// Drives a local AudioDecoder for a remote TetherAudioDecoder: configs and
// buffer metadata arrive in messages, payloads over the data pipe given by
// SetDataSource, and decoded buffers go back through the client.
class TetherAudioDecoderService : public tetherm::AudioDecoder {
 public:
  // Takes over |decoder|, which must not be null since it is used unchecked. With a null context
  // only unencrypted configs can be initialised.
  TetherAudioDecoderService(base::WeakPtr<TetherCdmServiceContext> tether_cdm_service_context,
                            std::unique_ptr<media::AudioDecoder> decoder);
  TetherAudioDecoderService(const TetherAudioDecoderService&) = delete;
  TetherAudioDecoderService& operator=(const TetherAudioDecoderService&) = delete;
  ~TetherAudioDecoderService() override;

  // tetherm::AudioDecoder:
  void Construct(tether::AssociatedInterfacePtrInfo<tetherm::AudioDecoderClient> client) override;
  // Replies with success and whether the decoder needs bitstream conversion; the second is false
  // on failure.
  void Initialize(tetherm::AudioDecoderConfigPtr config,
                  int32_t cdm_id,
                  const base::Callback<void(bool, bool)>& callback) override;
  void SetDataSource(tether::ScopedDataPipeConsumerHandle receive_pipe) override;
  void Decode(tetherm::DecoderBufferPtr buffer,
              const base::Callback<void(DecodeStatus)>& callback) override;
  void Reset(const base::Callback<void()>& callback) override;

 private:
  using InitializeCallback = base::Callback<void(bool, bool)>;
  using DecodeCallback = base::Callback<void(DecodeStatus)>;

  void OnInitialized(const InitializeCallback& callback,
                     scoped_refptr<ContentDecryptionModule> cdm,
                     bool success);
  // |buffer| is null when the payload could not be read.
  void OnReadDone(const DecodeCallback& callback, scoped_refptr<DecoderBuffer> buffer);
  void OnDecodeStatus(const DecodeCallback& callback, DecodeStatus status);
  void OnResetDone(const base::Callback<void()>& callback);
  void OnAudioBufferReady(const scoped_refptr<AudioBuffer>& audio_buffer);

  // Null until the first SetDataSource; each later one replaces it.
  std::unique_ptr<TetherDecoderBufferReader> tether_decoder_buffer_reader_;
  base::WeakPtr<TetherCdmServiceContext> tether_cdm_service_context_;
  tether::AssociatedInterfacePtr<tetherm::AudioDecoderClient> client_;
  // Keeps the CDM of the last successful initialisation alive while the
  // decoder uses it.
  scoped_refptr<ContentDecryptionModule> cdm_;
  // Declared after |cdm_| and so destroyed before it: the CDM reference is still held while the
  // decoder shuts down.
  std::unique_ptr<media::AudioDecoder> decoder_;
  base::WeakPtr<TetherAudioDecoderService> weak_this_;
  // Last, so it is destroyed first: the weak pointers are already invalid if the decoder runs a
  // callback during its own destruction.
  base::WeakPtrFactory<TetherAudioDecoderService> weak_factory_;
};

}  // namespace media

#endif  // MEDIA_TETHER_SERVICES_TETHER_AUDIO_DECODER_SERVICE_H_
