/*
 * Supplies the default answer, no bitstream conversion, which decoders needing it override.
 */
#include "media/base/audio_decoder.h"

namespace media {

AudioDecoder::AudioDecoder() = default;

AudioDecoder::~AudioDecoder() = default;

bool AudioDecoder::NeedsBitstreamConversion() const {
  return false;
}

}  // namespace media
