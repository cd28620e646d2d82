#ifndef MEDIA_FORMATS_MP4_AVC_DECODER_CONFIGURATION_RECORD_H_
#define MEDIA_FORMATS_MP4_AVC_DECODER_CONFIGURATION_RECORD_H_

#include <stdint.h>

#include <vector>

#include "base/memory/ref_counted.h"
#include "media/formats/mp4/box_reader.h"

namespace media {

class MediaLog;

namespace mp4 {

// The 'avcC' record of an H.264 sample entry: profile and level, the width
// of the length prefix of every NAL unit, and the parameter sets.
struct AVCDecoderConfigurationRecord : Box {
  AVCDecoderConfigurationRecord();
  AVCDecoderConfigurationRecord(const AVCDecoderConfigurationRecord& other);
  ~AVCDecoderConfigurationRecord() override;

  bool Parse(BoxReader* reader) override;
  FourCC BoxType() const override;

  // Parses a bare record (the box payload without its header). Bytes after
  // the last picture parameter set are ignored.
  bool Parse(const uint8_t* data, int data_size);

  uint8_t version;
  uint8_t profile_indication;
  uint8_t profile_compatibility;
  uint8_t avc_level;
  uint8_t length_size;

  typedef std::vector<uint8_t> SPS;
  typedef std::vector<uint8_t> PPS;

  std::vector<SPS> sps_list;
  std::vector<PPS> pps_list;

 private:
  bool ParseInternal(BufferReader* reader, const scoped_refptr<MediaLog>& media_log);
};

}  // namespace mp4
}  // namespace media

#endif  // MEDIA_FORMATS_MP4_AVC_DECODER_CONFIGURATION_RECORD_H_
