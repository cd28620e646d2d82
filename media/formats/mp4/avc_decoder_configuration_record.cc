#include "media/formats/mp4/avc_decoder_configuration_record.h"

#include "base/big_endian.h"
#include "base/logging.h"

namespace media {
namespace mp4 {

// Returns false from the calling function when |condition| fails, naming it.
#define RCHECK(condition)                                                 \
  do {                                                                    \
    if (!(condition)) {                                                   \
      LOG(ERROR) << "Failure while parsing MP4: " << #condition;          \
      return false;                                                       \
    }                                                                     \
  } while (0)

namespace {

bool ReadVec(base::BigEndianReader* reader, std::vector<uint8_t>* vec, int count) {
  if (reader->remaining() < static_cast<size_t>(count))
    return false;
  vec->assign(reader->ptr(), reader->ptr() + count);
  return reader->Skip(count);
}

}  // namespace

AVCDecoderConfigurationRecord::AVCDecoderConfigurationRecord()
    : version(0), profile_indication(0), profile_compatibility(0), avc_level(0), length_size(0) {}

AVCDecoderConfigurationRecord::AVCDecoderConfigurationRecord(
    const AVCDecoderConfigurationRecord& other) = default;

AVCDecoderConfigurationRecord::~AVCDecoderConfigurationRecord() {}

bool AVCDecoderConfigurationRecord::Parse(const uint8_t* data, int data_size) {
  DCHECK(data);
  base::BigEndianReader reader(reinterpret_cast<const char*>(data),
                               data_size > 0 ? static_cast<size_t>(data_size) : 0);
  return ParseInternal(&reader);
}

bool AVCDecoderConfigurationRecord::ParseInternal(base::BigEndianReader* reader) {
  RCHECK(reader->ReadU8(&version) && version == 1 && reader->ReadU8(&profile_indication) &&
         reader->ReadU8(&profile_compatibility) && reader->ReadU8(&avc_level));

  uint8_t length_size_minus_one;
  RCHECK(reader->ReadU8(&length_size_minus_one));
  length_size = (length_size_minus_one & 0x3) + 1;

  RCHECK(length_size != 3);  // Only values of 1, 2, and 4 are valid.

  uint8_t num_sps;
  RCHECK(reader->ReadU8(&num_sps));
  num_sps &= 0x1f;

  sps_list.resize(num_sps);
  for (int i = 0; i < num_sps; i++) {
    uint16_t sps_length;
    RCHECK(reader->ReadU16(&sps_length) && ReadVec(reader, &sps_list[i], sps_length));
    RCHECK(sps_list[i].size() > 4);
  }

  uint8_t num_pps;
  RCHECK(reader->ReadU8(&num_pps));

  pps_list.resize(num_pps);
  for (int i = 0; i < num_pps; i++) {
    uint16_t pps_length;
    RCHECK(reader->ReadU16(&pps_length) && ReadVec(reader, &pps_list[i], pps_length));
  }

  return true;
}

}  // namespace mp4
}  // namespace media
