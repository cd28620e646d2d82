#ifndef MEDIA_BASE_AUDIO_DECODER_H_
#define MEDIA_BASE_AUDIO_DECODER_H_

#include <string>

#include "base/callback.h"
#include "base/macros.h"
#include "base/memory/ref_counted.h"
#include "media/base/audio_decoder_config.h"
#include "media/base/decode_status.h"

namespace media {

class AudioBuffer;
class CdmContext;
class DecoderBuffer;

// Turns compressed audio into decoded audio buffers.
class AudioDecoder {
 public:
  // Takes whether initialisation succeeded.
  typedef base::Callback<void(bool success)> InitCB;

  // Receives every decoded buffer.
  typedef base::Callback<void(const scoped_refptr<AudioBuffer>&)> OutputCB;

  // Answers one Decode() call.
  typedef base::Callback<void(DecodeStatus)> DecodeCB;

  AudioDecoder();
  virtual ~AudioDecoder();

  // For logs.
  virtual std::string GetDisplayName() const = 0;

  // Prepares to decode |config|. |cdm_context| is null for clear streams.
  // Decoded buffers go to |output_cb|.
  virtual void Initialize(const AudioDecoderConfig& config,
                          CdmContext* cdm_context,
                          const InitCB& init_cb,
                          const OutputCB& output_cb) = 0;

  // Decodes |buffer| (which may be end of stream) and answers through
  // |decode_cb| once the decoder can take the next one.
  virtual void Decode(const scoped_refptr<DecoderBuffer>& buffer, const DecodeCB& decode_cb) = 0;

  // Drops every pending decode and buffered output; |closure| runs once done.
  virtual void Reset(const base::Closure& closure) = 0;

  // Whether the demuxer stream must convert its buffers for this decoder.
  virtual bool NeedsBitstreamConversion() const;

 private:
  DISALLOW_COPY_AND_ASSIGN(AudioDecoder);
};

}  // namespace media

#endif  // MEDIA_BASE_AUDIO_DECODER_H_
