/*
 * Decodes four-byte MPEG audio frame headers and tells the base parser how long each frame is and
 * what it holds. ParseHeader() reads the bit fields, refuses reserved or unsupported values, then
 * takes the bit rate and sample rate from the tables and works out the frame size; it is static
 * and touches no parser state. ParseFrameHeader() wraps it for the base class and, for layer III,
 * looks past the side information for a Xing or Info tag, which marks the frame as metadata.
 */
#include "media/formats/mpeg/mpeg1_audio_stream_parser.h"

#include "base/logging.h"
#include "media/base/bit_reader.h"

namespace media {

namespace {

// The eleven sync bits in the form the base class matches against the first four bytes. A match
// only makes a frame likely; ParseHeader() still checks the other fields.
const uint32_t kMPEG1StartCodeMask = 0xffe00000;

// The codec delay of the MPEG audio decoder, in frames, for every layer.
const int kCodecDelay = 529;

// Column of kBitrateMap.
enum {
  kV1L1 = 0,
  kV1L2 = 1,
  kV1L3 = 2,
  kV2L1 = 3,  // MPEG-2 and MPEG-2.5 layer I
  kV2L23 = 4, // MPEG-2 and MPEG-2.5 layers II and III
  // The all-zero column, for a reserved version or layer. ParseHeader() refuses both before it
  // looks up a rate.
  kInvalid = 5,
};

// Bit rates in kbit/s by bitrate index and column.
const int kBitrateMap[16][6] = {
    {0, 0, 0, 0, 0, 0},         {32, 32, 32, 32, 8, 0},     {64, 48, 40, 48, 16, 0},
    {96, 56, 48, 56, 24, 0},    {128, 64, 56, 64, 32, 0},   {160, 80, 64, 80, 40, 0},
    {192, 96, 80, 96, 48, 0},   {224, 112, 96, 112, 56, 0}, {256, 128, 112, 128, 64, 0},
    {288, 160, 128, 144, 80, 0}, {320, 192, 160, 160, 96, 0}, {352, 224, 192, 176, 112, 0},
    {384, 256, 224, 192, 128, 0}, {416, 320, 256, 224, 144, 0}, {448, 384, 320, 256, 160, 0},
    {0, 0, 0, 0, 0, 0}};

// The kBitrateMap column by [version][layer].
const int kVersionLayerMap[4][4] = {
    {kInvalid, kV2L23, kV2L23, kV2L1},      // MPEG-2.5
    {kInvalid, kInvalid, kInvalid, kInvalid},  // reserved
    {kInvalid, kV2L23, kV2L23, kV2L1},      // MPEG-2
    {kInvalid, kV1L3, kV1L2, kV1L1},        // MPEG-1
};

// Sample rates by [sample rate index][version].
const int kSampleRateMap[4][4] = {
    {11025, 0, 22050, 44100},
    {12000, 0, 24000, 48000},
    {8000, 0, 16000, 32000},
    {0, 0, 0, 0},
};

// Bytes of layer III side information before a Xing tag, by
// [MPEG-2 or MPEG-2.5][single channel].
const int kXingHeaderMap[2][2] = {{32, 17}, {17, 9}};

// Whether layer II allows a bitrate index with a channel mode.
bool IsAllowed(int bitrate_index, int channel_mode) {
  const bool mono = channel_mode == 3;
  switch (bitrate_index) {
    case 1:
    case 2:
    case 3:
    case 5:
      // 32, 48, 56 and 80 kbit/s in the MPEG-1 layer II column.
      return mono;
    case 11:
    case 12:
    case 13:
    case 14:
      // 224 to 384 kbit/s in the same column.
      return !mono;
    case 15:
      return false;
    default:
      return true;
  }
}

}  // namespace

// static
bool MPEG1AudioStreamParser::ParseHeader(const scoped_refptr<MediaLog>& media_log,
                                         const uint8_t* data, Header* header) {
  BitReader reader(data, kHeaderSize);
  int sync;
  int version;
  int layer;
  int is_protected;
  int bitrate_index;
  int sample_rate_index;
  int has_padding;
  int is_private;
  int channel_mode;
  int other_flags;

  if (!reader.ReadBits(11, &sync) || !reader.ReadBits(2, &version) ||
      !reader.ReadBits(2, &layer) || !reader.ReadBits(1, &is_protected) ||
      !reader.ReadBits(4, &bitrate_index) || !reader.ReadBits(2, &sample_rate_index) ||
      !reader.ReadBits(1, &has_padding) || !reader.ReadBits(1, &is_private) ||
      !reader.ReadBits(2, &channel_mode) || !reader.ReadBits(6, &other_flags)) {
    return false;
  }

  DVLOG(2) << "Header data :" << std::hex << " sync 0x" << sync << " version 0x" << version
           << " layer 0x" << layer << " bitrate_index 0x" << bitrate_index
           << " sample_rate_index 0x" << sample_rate_index << " channel_mode 0x"
           << channel_mode;

  // This must come before the table lookups: each value refused here leads to a 0 in a table, and
  // the sample rate is a divisor below.
  if (sync != 0x7ff || version == kVersionReserved || layer == kLayerReserved ||
      bitrate_index == 0 || bitrate_index == 0xf || sample_rate_index == 0x3) {
    if (media_log) {
      MEDIA_LOG(ERROR, media_log)
          << "Invalid header data :" << std::hex << " sync 0x" << sync << " version 0x"
          << version << " layer 0x" << layer << " bitrate_index 0x" << bitrate_index
          << " sample_rate_index 0x" << sample_rate_index << " channel_mode 0x"
          << channel_mode;
    }
    return false;
  }

  if (layer == kLayer2 && !IsAllowed(bitrate_index, channel_mode)) {
    if (media_log) {
      MEDIA_LOG(ERROR, media_log)
          << "Invalid (bitrate_index, channel_mode)"
          << " combination :" << std::hex << " bitrate_index " << bitrate_index
          << " channel_mode " << channel_mode;
    }
    return false;
  }

  const int bitrate = kBitrateMap[bitrate_index][kVersionLayerMap[version][layer]];
  DVLOG(2) << " bitrate " << bitrate;

  // |header| is first written here, after the last refusal, so a false result leaves it as it was.
  header->sample_rate = kSampleRateMap[sample_rate_index][version];
  DCHECK_NE(bitrate, 0);
  DCHECK_NE(header->sample_rate, 0);

  switch (layer) {
    case kLayer1:
      header->sample_count = 384;
      header->frame_size = (12000 * bitrate / header->sample_rate) * 4 + (has_padding ? 4 : 0);
      break;
    case kLayer2:
      header->sample_count = 1152;
      // For 32 kbit/s at 44100 Hz this is 4608000 / 44100 = 104 bytes, and padding adds a single
      // byte.
      header->frame_size = 144 * bitrate * 1000 / header->sample_rate + has_padding;
      break;
    default:
      // Only layer III gets here, as the reserved layer was refused above. With 576 samples the
      // factor drops from 144 to 72: 80 kbit/s at 24000 Hz gives 72 * 80000 / 24000 = 240 bytes.
      header->sample_count = version == kVersion1 ? 1152 : 576;
      header->frame_size =
          (header->sample_count / 8) * bitrate * 1000 / header->sample_rate + has_padding;
      break;
  }

  header->version = version;
  header->layer = layer;
  header->channel_mode = channel_mode;
  header->channel_layout = channel_mode == 3 ? CHANNEL_LAYOUT_MONO : CHANNEL_LAYOUT_STEREO;
  return true;
}

// All three layers are configured as kCodecMP3.
MPEG1AudioStreamParser::MPEG1AudioStreamParser()
    : MPEGAudioStreamParserBase(kMPEG1StartCodeMask, kCodecMP3, kCodecDelay) {}

MPEG1AudioStreamParser::~MPEG1AudioStreamParser() {}

// Returns the number of header bytes read, 0 if more data is needed, or -1 for an invalid header.
// Outputs other than |frame_size| may be null, which the base class relies on while it searches
// for a frame.
int MPEG1AudioStreamParser::ParseFrameHeader(const uint8_t* data,
                                             int size,
                                             int* frame_size,
                                             int* sample_rate,
                                             ChannelLayout* channel_layout,
                                             int* sample_count,
                                             bool* metadata_frame,
                                             std::vector<uint8_t>* /* extra_data */) const {
  DCHECK(data);
  DCHECK_GE(size, 0);
  DCHECK(frame_size);

  if (size < kHeaderSize)
    return 0;

  Header header;
  if (!ParseHeader(media_log(), data, &header))
    return -1;

  *frame_size = header.frame_size;
  if (sample_rate)
    *sample_rate = header.sample_rate;
  if (sample_count)
    *sample_count = header.sample_count;
  if (channel_layout)
    *channel_layout = header.channel_layout;
  if (metadata_frame)
    *metadata_frame = false;

  if (header.layer != kLayer3)
    return kHeaderSize;

  // A layer III frame may carry a Xing or Info tag after its side
  // information instead of audio.
  const int xing_header_index =
      kXingHeaderMap[header.version == kVersion2 || header.version == kVersion2_5]
                    [header.channel_mode == 3];
  // The tag would end after 4 header bytes, the side information and 4 tag bytes, so at byte 40
  // for MPEG-1 stereo. A shorter frame cannot hold one and is passed on without waiting for more
  // data.
  if (header.frame_size < xing_header_index + 8)
    return kHeaderSize;

  BitReader reader(data + kHeaderSize, size - kHeaderSize);
  uint32_t tag;
  // The outputs are already set at this point, so callers must test the result before they use
  // them.
  if (!reader.SkipBits(xing_header_index * 8) || !reader.ReadBits(32, &tag))
    return 0;

  if (tag == 0x58696e67 || tag == 0x496e666f) {  // "Xing", "Info"
    if (media_log())
      MEDIA_LOG(DEBUG, media_log()) << "Skipping XING header.";
    if (metadata_frame)
      *metadata_frame = true;
    // Callers use only the sign of this count and advance by |frame_size|.
    return kHeaderSize + reader.bits_read() / 8;
  }

  return kHeaderSize;
}

}  // namespace media
