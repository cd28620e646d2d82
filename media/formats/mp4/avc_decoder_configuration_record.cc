/*
 * Reads the payload of an 'avcC' record, either through a box reader or from bare bytes, with one
 * shared routine for both. Fields are filled as they are read, so a failed parse leaves the record
 * partly set.
 */
#include "media/formats/mp4/avc_decoder_configuration_record.h"

#include "base/logging.h"
#include "media/base/media_log.h"

namespace media {
namespace mp4 {

AVCDecoderConfigurationRecord::AVCDecoderConfigurationRecord()
    : version(0), profile_indication(0), profile_compatibility(0), avc_level(0), length_size(0) {}

AVCDecoderConfigurationRecord::AVCDecoderConfigurationRecord(
    const AVCDecoderConfigurationRecord& other) = default;

AVCDecoderConfigurationRecord::~AVCDecoderConfigurationRecord() {}

FourCC AVCDecoderConfigurationRecord::BoxType() const { return FOURCC_AVCC; }

bool AVCDecoderConfigurationRecord::Parse(BoxReader* reader) {
  return ParseInternal(reader, reader->media_log());
}

bool AVCDecoderConfigurationRecord::Parse(const uint8_t* data, int data_size) {
  static const uint8_t kEmpty = 0;
  // Null data or a size of zero or less becomes an empty reader, and the first read then fails.
  BufferReader reader(data ? data : &kEmpty, data && data_size > 0 ? data_size : 0);
  return ParseInternal(&reader, new MediaLog());
}

// Nothing here writes to the media log; it is taken for symmetry with the
// other box parsers.
bool AVCDecoderConfigurationRecord::ParseInternal(BufferReader* reader,
                                                  const scoped_refptr<MediaLog>& /* media_log */) {
  RCHECK(reader->Read1(&version) && version == 1 && reader->Read1(&profile_indication) &&
         reader->Read1(&profile_compatibility) && reader->Read1(&avc_level));

  uint8_t length_size_minus_one;
  RCHECK(reader->Read1(&length_size_minus_one));
  // The low two bits hold the width minus one: 0xff gives 4, while 0xfe gives 3 and is refused.
  length_size = (length_size_minus_one & 0x3) + 1;

  RCHECK(length_size != 3);  // Only values of 1, 2, and 4 are valid.

  uint8_t num_sps;
  RCHECK(reader->Read1(&num_sps));
  // The count sits in the low five bits, so 0xe1 means one SPS.
  num_sps &= 0x1f;

  sps_list.resize(num_sps);
  for (int i = 0; i < num_sps; i++) {
    uint16_t sps_length;
    RCHECK(reader->Read2(&sps_length) && reader->ReadVec(&sps_list[i], sps_length));
    RCHECK(sps_list[i].size() > 4);
  }

  uint8_t num_pps;
  // Unlike the SPS count, this uses the whole byte.
  RCHECK(reader->Read1(&num_pps));

  pps_list.resize(num_pps);
  for (int i = 0; i < num_pps; i++) {
    uint16_t pps_length;
    RCHECK(reader->Read2(&pps_length) && reader->ReadVec(&pps_list[i], pps_length));
  }

  return true;
}

}  // namespace mp4
}  // namespace media
