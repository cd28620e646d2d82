#ifndef MEDIA_FILTERS_H264_TO_ANNEX_B_BITSTREAM_CONVERTER_H_
#define MEDIA_FILTERS_H264_TO_ANNEX_B_BITSTREAM_CONVERTER_H_

#include <stdint.h>

#include <vector>

#include "base/macros.h"

namespace media {

namespace mp4 {
struct AVCDecoderConfigurationRecord;
}

// Rewrites H.264 as MP4 stores it (an avcC record and length-prefixed NAL
// units) into an Annex B byte stream with in-band parameter sets. Works on
// caller-owned buffers sized with CalculateNeededOutputBufferSize().
class H264ToAnnexBBitstreamConverter {
 public:
  H264ToAnnexBBitstreamConverter();
  ~H264ToAnnexBBitstreamConverter();

  // Parses |configuration_record| into |avc_config| and takes its length
  // width; false, changing nothing, when the record is malformed.
  bool ParseConfiguration(const uint8_t* configuration_record, int configuration_record_size,
                          mp4::AVCDecoderConfigurationRecord* avc_config);

  // The bytes the parameter sets of |avc_config| take at most in Annex B.
  uint32_t GetConfigSize(const mp4::AVCDecoderConfigurationRecord& avc_config) const;

  // The output size needed to convert |input|, with the parameter sets of
  // |avc_config| when it is not null; 0 when |input| cannot be converted.
  uint32_t CalculateNeededOutputBufferSize(
      const uint8_t* input, uint32_t input_size,
      const mp4::AVCDecoderConfigurationRecord* avc_config) const;

  // Writes the parameter sets with start codes. |*output_size| holds the
  // space on entry and the bytes written on return (0 on failure).
  bool ConvertAVCDecoderConfigToByteStream(const mp4::AVCDecoderConfigurationRecord& avc_config,
                                           uint8_t* output, uint32_t* output_size);

  // Converts one packet, putting the parameter sets of |avc_config| (when
  // not null) before its first unit, or after a leading access unit
  // delimiter. |*output_size| as above. A failure leaves the converter as it
  // was, so the next packet converts as if this one had not been tried.
  bool ConvertNalUnitStreamToByteStream(const uint8_t* input, uint32_t input_size,
                                        const mp4::AVCDecoderConfigurationRecord* avc_config,
                                        uint8_t* output, uint32_t* output_size);

 private:
  // Whether a unit of |nal_unit_type| may start an access unit.
  static bool IsAccessUnitBoundaryNal(int nal_unit_type);

  // Writes a start code and |param_set| without its trailing zero bytes at
  // |*out|, advancing it; false for an empty set or too little space.
  bool WriteParamSet(const std::vector<uint8_t>& param_set, uint8_t** out,
                     uint32_t* out_size) const;

  bool configuration_processed_;
  bool first_nal_unit_in_access_unit_;
  uint8_t nal_unit_length_field_width_;

  DISALLOW_COPY_AND_ASSIGN(H264ToAnnexBBitstreamConverter);
};

}  // namespace media

#endif  // MEDIA_FILTERS_H264_TO_ANNEX_B_BITSTREAM_CONVERTER_H_
