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
#include "media/filters/decrypting_decoder_base.h"

namespace base {
class SingleThreadTaskRunner;
}

namespace media {

class AudioTimestampHelper;
class DecoderBuffer;

// An AudioDecoder that has the CDM's Decryptor decrypt and decode each buffer
// in one call. Output timestamps are computed from the first input timestamp
// and the frames decoded since. Every answer is posted.
class DecryptingAudioDecoder
    : public DecryptingDecoderBase<DecryptingAudioDecoder, AudioDecoder> {
 public:
  DecryptingAudioDecoder(const scoped_refptr<base::SingleThreadTaskRunner>& task_runner,
                         const scoped_refptr<MediaLog>& media_log,
                         const base::Closure& waiting_for_decryption_key_cb);
  ~DecryptingAudioDecoder() override;

  // AudioDecoder implementation; Decode and Reset are the base's.
  std::string GetDisplayName() const override;
  void Initialize(const AudioDecoderConfig& config,
                  CdmContext* cdm_context,
                  const InitCB& init_cb,
                  const OutputCB& output_cb) override;

 private:
  friend class DecryptingDecoderBase<DecryptingAudioDecoder, AudioDecoder>;

  // The steps the base calls.
  void InitializeDecryptorDecoder(const Decryptor::DecoderInitCB& done);
  void DecodePendingBuffer();
  void OnDecoderInitialized();
  void OnDecodeStart(const DecoderBuffer& buffer);
  void OnDecodeAfterEnd();
  void OnReset();

  void DeliverFrame(Decryptor::Status status, const Decryptor::AudioFrames& frames);
  void ProcessDecodedFrames(const Decryptor::AudioFrames& frames);

  AudioDecoderConfig config_;

  std::unique_ptr<AudioTimestampHelper> timestamp_helper_;

  base::WeakPtrFactory<DecryptingAudioDecoder> weak_factory_;

  DISALLOW_COPY_AND_ASSIGN(DecryptingAudioDecoder);
};

}  // namespace media

#endif  // MEDIA_FILTERS_DECRYPTING_AUDIO_DECODER_H_
