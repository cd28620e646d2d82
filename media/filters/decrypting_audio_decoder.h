#ifndef MEDIA_FILTERS_DECRYPTING_AUDIO_DECODER_H_
#define MEDIA_FILTERS_DECRYPTING_AUDIO_DECODER_H_

#include <memory>
#include <string>

#include "base/callback.h"
#include "base/macros.h"
#include "base/memory/ref_counted.h"
#include "base/memory/weak_ptr.h"
#include "media/base/audio_decoder.h"
#include "media/base/audio_decoder_config.h"
#include "media/base/decryptor.h"
#include "media/base/media_log.h"

namespace base {
class SingleThreadTaskRunner;
}

namespace media {

class AudioTimestampHelper;
class DecoderBuffer;

// An AudioDecoder that has the CDM's Decryptor decrypt and decode each buffer
// in one call. Output timestamps are computed from the first input timestamp
// and the frames decoded since. Every answer is posted.
class DecryptingAudioDecoder : public AudioDecoder {
 public:
  DecryptingAudioDecoder(const scoped_refptr<base::SingleThreadTaskRunner>& task_runner,
                         const scoped_refptr<MediaLog>& media_log,
                         const base::Closure& waiting_for_decryption_key_cb);
  ~DecryptingAudioDecoder() override;

  // AudioDecoder implementation.
  std::string GetDisplayName() const override;
  void Initialize(const AudioDecoderConfig& config,
                  CdmContext* cdm_context,
                  const InitCB& init_cb,
                  const OutputCB& output_cb) override;
  void Decode(const scoped_refptr<DecoderBuffer>& buffer, const DecodeCB& decode_cb) override;
  void Reset(const base::Closure& closure) override;

 private:
  enum State {
    kUninitialized = 0,
    kPendingDecoderInit,
    kIdle,
    kPendingDecode,
    kWaitingForKey,
    kDecodeFinished,
    kError,
  };

  void InitializeDecoder();
  void FinishInitialization(bool success);
  void DecodePendingBuffer();
  void DeliverFrame(Decryptor::Status status, const Decryptor::AudioFrames& frames);
  void OnKeyAdded();
  void DoReset();
  void ProcessDecodedFrames(const Decryptor::AudioFrames& frames);

  scoped_refptr<base::SingleThreadTaskRunner> task_runner_;
  scoped_refptr<MediaLog> media_log_;

  State state_;

  InitCB init_cb_;
  OutputCB output_cb_;
  DecodeCB decode_cb_;
  base::Closure reset_cb_;
  base::Closure waiting_for_decryption_key_cb_;

  AudioDecoderConfig config_;

  // Not owned; null until a decryptor is found and after it refused.
  Decryptor* decryptor_;

  // The buffer with the decryptor, or waiting for a key.
  scoped_refptr<DecoderBuffer> pending_buffer_to_decode_;

  // A key arrived while the decode was in flight: a kNoKey answer retries.
  bool key_added_during_decode_;

  std::unique_ptr<AudioTimestampHelper> timestamp_helper_;

  base::WeakPtr<DecryptingAudioDecoder> weak_this_;
  base::WeakPtrFactory<DecryptingAudioDecoder> weak_factory_;

  DISALLOW_COPY_AND_ASSIGN(DecryptingAudioDecoder);
};

}  // namespace media

#endif  // MEDIA_FILTERS_DECRYPTING_AUDIO_DECODER_H_
