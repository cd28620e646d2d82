/*
 * Decodes a single ADTS frame header into the values the MPEG audio base class asks for. The
 * constructor hands that base the sync mask and codec; ParseFrameHeader() then reads the bit
 * fields in order, validates them, and fills the outputs through the shared ADTS tables. It keeps
 * no state between calls.
 */
#include "media/formats/mpeg/adts_stream_parser.h"

#include "base/logging.h"
#include "media/base/bit_reader.h"
#include "media/base/media_log.h"
#include "media/formats/mpeg/adts_constants.h"

namespace media {

namespace {
const uint32_t kADTSStartCodeMask = 0xfff00000;
const int kADTSFixedHeaderSize = 7;
const int kSamplesPerRawDataBlock = 1024;
}  // namespace

ADTSStreamParser::ADTSStreamParser()
    : MPEGAudioStreamParserBase(kADTSStartCodeMask, kCodecAAC, 0) {}

ADTSStreamParser::~ADTSStreamParser() {}

// Returns the header size in bytes, 0 if data ends before the header does, or -1 if the header is
// invalid. Outputs are written only on success.
int ADTSStreamParser::ParseFrameHeader(const uint8_t* data,
                                       int size,
                                       int* frame_size,
                                       int* sample_rate,
                                       ChannelLayout* channel_layout,
                                       int* sample_count,
                                       bool* metadata_frame,
                                       std::vector<uint8_t>* extra_data) const {
  DCHECK(data);
  DCHECK_GE(size, 0);
  DCHECK(frame_size);

  if (size < kADTSFixedHeaderSize)
    return 0;

  BitReader reader(data, size);
  int sync;
  int version;
  int layer;
  int protection_absent;
  int profile;
  size_t sample_rate_index;
  size_t channel_layout_index;
  int frame_length;
  size_t num_data_blocks;
  int unused;

  // The fields before the CRC add up to 56 bits, exactly kADTSFixedHeaderSize bytes.
  if (!reader.ReadBits(12, &sync) || !reader.ReadBits(1, &version) ||
      !reader.ReadBits(2, &layer) || !reader.ReadBits(1, &protection_absent) ||
      !reader.ReadBits(2, &profile) || !reader.ReadBits(4, &sample_rate_index) ||
      !reader.ReadBits(1, &unused) || !reader.ReadBits(3, &channel_layout_index) ||
      !reader.ReadBits(4, &unused) || !reader.ReadBits(13, &frame_length) ||
      !reader.ReadBits(11, &unused) || !reader.ReadBits(2, &num_data_blocks) ||
      (!protection_absent && !reader.ReadBits(16, &unused))) {
    // Only the CRC can be missing: the fixed header was there.
    return 0;
  }

  DVLOG(2) << "Header data :" << std::hex << " sync 0x" << sync << " version 0x" << version
           << " layer 0x" << layer << " profile 0x" << profile << " sample_rate_index 0x"
           << sample_rate_index << " channel_layout_index 0x" << channel_layout_index;

  // 7 without a CRC, 9 with one. frame_length counts the header too, so a smaller value is
  // invalid. The 4-bit rate index can reach 15 but the table ends at 12, hence the bound check.
  const int bytes_read = reader.bits_read() / 8;
  if (sync != 0xfff || layer != 0 || frame_length < bytes_read ||
      sample_rate_index >= kADTSFrequencyTableSize) {
    if (media_log()) {
      MEDIA_LOG(DEBUG, media_log())
          << "Invalid header data :" << std::hex << " sync 0x" << sync << " version 0x"
          << version << " layer 0x" << layer << " sample_rate_index 0x" << sample_rate_index
          << " channel_layout_index 0x" << channel_layout_index;
    }
    return -1;
  }

  if (sample_rate)
    *sample_rate = kADTSFrequencyTable[sample_rate_index];

  if (frame_size)
    *frame_size = frame_length;

  // The field stores the block count minus one: 0 gives 1024 samples, 3 gives 4096.
  if (sample_count)
    *sample_count = (num_data_blocks + 1) * kSamplesPerRawDataBlock;

  if (channel_layout)
    *channel_layout = kADTSChannelLayoutTable[channel_layout_index];

  if (metadata_frame)
    *metadata_frame = false;

  // Appended, not replaced. Profile 1, rate index 4 and channel index 2 give 0x1210, pushed high
  // byte first as 0x12, 0x10.
  if (extra_data) {
    // An AudioSpecificConfig: object type, frequency index, channel
    // configuration and three zero flags.
    const uint16_t esds = (((((profile + 1) << 4) + sample_rate_index) << 4) +
                           channel_layout_index) << 3;
    extra_data->push_back(esds >> 8);
    extra_data->push_back(esds & 0xFF);
  }

  return bytes_read;
}

}  // namespace media
