#ifndef MEDIA_TETHER_CLIENTS_TETHER_AUDIO_DECODER_H_
#define MEDIA_TETHER_CLIENTS_TETHER_AUDIO_DECODER_H_

#include <memory>
#include <string>

#include "base/callback.h"
#include "base/memory/ref_counted.h"
#include "base/memory/weak_ptr.h"
#include "base/single_thread_task_runner.h"
#include "media/base/audio_decoder.h"
#include "media/base/decode_status.h"
#include "media/tether/interfaces/audio_decoder.tetherm.h"
#include "media/tether/tether_decoder_buffer_transfer.h"
#include "tether/public/cpp/bindings/associated_binding.h"
#include "tether/public/cpp/bindings/interface_ptr.h"

namespace media {

// An AudioDecoder that decodes in a remote tetherm::AudioDecoder: buffer
// metadata travels in messages, payloads over a data pipe, and decoded
// buffers come back through the associated client on the same pipe, so they
// precede the reply of the decode that made them.
//
// May be built on any thread; from the first Initialize on it is used on
// |task_runner|'s thread only. Once the connection is lost (or the service
// breaks the protocol) every call fails through a posted task.
class TetherAudioDecoder : public AudioDecoder, public tetherm::AudioDecoderClient {
 public:
  TetherAudioDecoder(scoped_refptr<base::SingleThreadTaskRunner> task_runner,
                     tether::InterfacePtr<tetherm::AudioDecoder> remote_decoder);
  TetherAudioDecoder(const TetherAudioDecoder&) = delete;
  TetherAudioDecoder& operator=(const TetherAudioDecoder&) = delete;
  // Runs none of the pending callbacks.
  ~TetherAudioDecoder() override;

  // AudioDecoder:
  std::string GetDisplayName() const override;
  void Initialize(const AudioDecoderConfig& config,
                  CdmContext* cdm_context,
                  const InitCB& init_cb,
                  const OutputCB& output_cb) override;
  void Decode(const scoped_refptr<DecoderBuffer>& buffer, const DecodeCB& decode_cb) override;
  void Reset(const base::Closure& closure) override;
  bool NeedsBitstreamConversion() const override;

  // tetherm::AudioDecoderClient:
  void OnBufferDecoded(tetherm::AudioBufferPtr buffer) override;

 private:
  void BindRemoteDecoder();
  void OnInitialized(bool success, bool needs_bitstream_conversion);
  void OnDecodeStatus(DecodeStatus status);
  void OnResetDone();
  void OnConnectionError();

  bool HasConnectionError() const;
  // Treats a service that broke the protocol as gone: closes the pipe and
  // answers what is pending.
  void FailConnection();
  // Runs every pending callback as failed, in the order init, decode, reset.
  void AbortPendingCallbacks();

  scoped_refptr<base::SingleThreadTaskRunner> task_runner_;
  tether::InterfacePtrInfo<tetherm::AudioDecoder> remote_decoder_info_;
  tether::InterfacePtr<tetherm::AudioDecoder> remote_decoder_;
  std::unique_ptr<TetherDecoderBufferWriter> tether_decoder_buffer_writer_;
  tether::AssociatedBinding<tetherm::AudioDecoderClient> client_binding_;

  InitCB init_cb_;
  OutputCB output_cb_;
  DecodeCB decode_cb_;
  base::Closure reset_cb_;

  bool needs_bitstream_conversion_ = false;
  // Set when the pipe was closed from this side (a protocol breach, or no
  // pipe given at all); the pointer then no longer reports the error.
  bool connection_failed_ = false;

  // Binds the replies: once the connection has failed from here, replies
  // already read behind the refused message are dropped unrun. One pointer
  // is kept and copied: a factory with none out makes a new flag per call.
  base::WeakPtr<TetherAudioDecoder> reply_weak_this_;
  base::WeakPtrFactory<TetherAudioDecoder> reply_weak_factory_{this};
};

}  // namespace media

#endif  // MEDIA_TETHER_CLIENTS_TETHER_AUDIO_DECODER_H_
