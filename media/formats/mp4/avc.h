#ifndef MEDIA_FORMATS_MP4_AVC_H_
#define MEDIA_FORMATS_MP4_AVC_H_

#include <stddef.h>
#include <stdint.h>

#include <memory>
#include <vector>

#include "base/macros.h"
#include "media/base/subsample_entry.h"
#include "media/formats/mp4/bitstream_converter.h"

namespace media {
namespace mp4 {

struct AVCDecoderConfigurationRecord;

// H.264 samples of an MP4 track carry length-prefixed NAL units and keep
// their parameter sets in the 'avcC' record; decoders take an Annex B stream
// with the parameter sets in front of each key frame. Every operation keeps
// an encrypted sample's subsample map in step with the bytes it inserts:
// inserted bytes are always clear.
class AVC {
 public:
  // Replaces each length prefix of |buffer| with a start code.
  static bool ConvertFrameToAnnexB(int length_size, std::vector<uint8_t>* buffer,
                                   std::vector<SubsampleEntry>* subsamples);

  // Inserts the record's parameter sets at the start of the Annex B |buffer|,
  // or after its access unit delimiter.
  static bool InsertParamSetsAnnexB(const AVCDecoderConfigurationRecord& avc_config,
                                    std::vector<uint8_t>* buffer,
                                    std::vector<SubsampleEntry>* subsamples);

  // The record's parameter sets as an Annex B stream, in the empty |buffer|.
  static bool ConvertConfigToAnnexB(const AVCDecoderConfigurationRecord& avc_config,
                                    std::vector<uint8_t>* buffer);

  // Whether the bytes are an Annex B access unit with its NAL units in a
  // valid order and at least one slice. An empty buffer is valid.
  static bool IsValidAnnexB(const std::vector<uint8_t>& buffer,
                            const std::vector<SubsampleEntry>& subsamples);
  static bool IsValidAnnexB(const uint8_t* buffer, size_t size,
                            const std::vector<SubsampleEntry>& subsamples);

  // The index of the subsample that covers |ptr|, 0 without subsamples, or
  // -1 when |ptr| lies outside the buffer or beyond the subsamples.
  static int FindSubsampleIndex(const std::vector<uint8_t>& buffer,
                                const std::vector<SubsampleEntry>* subsamples,
                                const uint8_t* ptr);
};

// The AVC conversion as the converter of an 'avc1' or 'avc3' sample entry.
class AVCBitstreamConverter : public BitstreamConverter {
 public:
  explicit AVCBitstreamConverter(std::unique_ptr<AVCDecoderConfigurationRecord> avc_config);

  bool ConvertFrame(std::vector<uint8_t>* frame_buf, bool is_keyframe,
                    std::vector<SubsampleEntry>* subsamples) const override;

 private:
  ~AVCBitstreamConverter() override;

  std::unique_ptr<AVCDecoderConfigurationRecord> avc_config_;

  DISALLOW_COPY_AND_ASSIGN(AVCBitstreamConverter);
};

}  // namespace mp4
}  // namespace media

#endif  // MEDIA_FORMATS_MP4_AVC_H_
