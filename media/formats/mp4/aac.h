#ifndef MEDIA_FORMATS_MP4_AAC_H_
#define MEDIA_FORMATS_MP4_AAC_H_

#include <stdint.h>

#include <vector>

#include "base/memory/ref_counted.h"
#include "media/base/channel_layout.h"
#include "media/base/media_log.h"

namespace media {

class BitReader;

namespace mp4 {

// The AudioSpecificConfig of an MPEG-4 AAC track (ISO/IEC 14496-3), with the
// output rate and layout it implies under implicit or explicit SBR and
// Parametric Stereo, and the ADTS header every raw frame is given.
class AAC {
 public:
  AAC();
  AAC(const AAC& other);
  AAC& operator=(const AAC& other);
  ~AAC();

  // Parses the AudioSpecificConfig bytes of an 'esds' box; unsupported
  // values are reported to |media_log|.
  bool Parse(const std::vector<uint8_t>& data, const scoped_refptr<MediaLog>& media_log);

  // The output sample rate in Hz. |sbr_in_mimetype| says the MIME type's
  // codecs announce SBR, which doubles a rate the config does not extend.
  int GetOutputSamplesPerSecond(bool sbr_in_mimetype) const;

  ChannelLayout GetChannelLayout(bool sbr_in_mimetype) const;

  // Puts a 7-byte ADTS header in front of the raw frame in |buffer|. False,
  // with |buffer| unchanged, when the header cannot describe the frame.
  bool ConvertEsdsToADTS(std::vector<uint8_t>* buffer) const;

  // The size of the header ConvertEsdsToADTS() writes.
  static const int kADTSHeaderSize = 7;

 private:
  bool SkipDecoderGASpecificConfig(BitReader* bit_reader) const;

  uint8_t profile_;
  uint8_t frequency_index_;
  uint8_t channel_config_;

  // Both in Hz; the extension frequency is the SBR output rate, 0 without.
  int frequency_;
  int extension_frequency_;

  ChannelLayout channel_layout_;
};

}  // namespace mp4
}  // namespace media

#endif  // MEDIA_FORMATS_MP4_AAC_H_
