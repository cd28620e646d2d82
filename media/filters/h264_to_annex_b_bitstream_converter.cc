/*
 * Converts length-prefixed NAL units to start-code form in two passes over a packet: one adds up
 * the space needed, the other writes the bytes. The width of the length prefix comes from an avcC
 * record, so ParseConfiguration() or ConvertAVCDecoderConfigToByteStream() has to succeed before a
 * packet is sized or converted. Both passes pick three- or four-byte start codes by the same test,
 * which keeps the computed size large enough for the write. A member flag remembers across packets
 * whether the first four-byte start code has been spent; the sizing pass reads it, and the writing
 * pass updates it.
 */
#include "media/filters/h264_to_annex_b_bitstream_converter.h"

#include <string.h>

#include "base/logging.h"
#include "media/formats/mp4/avc_decoder_configuration_record.h"

namespace media {

namespace {

const uint8_t kStartCodePrefix[3] = {0, 0, 1};
// Four bytes: a leading zero byte plus the three-byte prefix. Parameter sets get the long form
// wherever they are written.
const uint32_t kParamSetStartCodeSize = 1 + sizeof(kStartCodePrefix);

// NAL unit types of ITU-T H.264 Table 7-1.
enum {
  kSEI = 6,
  kSPS = 7,
  kPPS = 8,
  kAUD = 9,
};

}  // namespace

// A width of 0 means no record has been taken yet; converting a non-empty packet in that state
// stops at the CHECK on the width.
H264ToAnnexBBitstreamConverter::H264ToAnnexBBitstreamConverter()
    : configuration_processed_(false),
      first_nal_unit_in_access_unit_(true),
      nal_unit_length_field_width_(0) {}

H264ToAnnexBBitstreamConverter::~H264ToAnnexBBitstreamConverter() {}

bool H264ToAnnexBBitstreamConverter::ParseConfiguration(
    const uint8_t* configuration_record, int configuration_record_size,
    mp4::AVCDecoderConfigurationRecord* avc_config) {
  CHECK(configuration_record);
  CHECK_GT(configuration_record_size, 0);
  CHECK(avc_config);

  if (!avc_config->Parse(configuration_record, configuration_record_size))
    return false;

  // Reached only after a successful parse, so a malformed record leaves the earlier width in
  // force.
  nal_unit_length_field_width_ = avc_config->length_size;
  configuration_processed_ = true;
  return true;
}

// An upper bound, because trailing zero bytes that WriteParamSet() drops are still counted. An
// 8-byte SPS and a 4-byte PPS give (4 + 8) + (4 + 4) = 20.
uint32_t H264ToAnnexBBitstreamConverter::GetConfigSize(
    const mp4::AVCDecoderConfigurationRecord& avc_config) const {
  uint32_t config_size = 0;
  for (size_t i = 0; i < avc_config.sps_list.size(); ++i)
    config_size += kParamSetStartCodeSize + avc_config.sps_list[i].size();
  for (size_t i = 0; i < avc_config.pps_list.size(); ++i)
    config_size += kParamSetStartCodeSize + avc_config.pps_list[i].size();
  return config_size;
}

// static
bool H264ToAnnexBBitstreamConverter::IsAccessUnitBoundaryNal(int nal_unit_type) {
  // Units that may open an access unit, ITU-T H.264 clause 7.4.1.2.3.
  return nal_unit_type == kSEI || nal_unit_type == kSPS || nal_unit_type == kPPS ||
         nal_unit_type == kAUD || (nal_unit_type >= 14 && nal_unit_type <= 18);
}

uint32_t H264ToAnnexBBitstreamConverter::CalculateNeededOutputBufferSize(
    const uint8_t* input, uint32_t input_size,
    const mp4::AVCDecoderConfigurationRecord* avc_config) const {
  uint32_t output_size = 0;
  uint32_t data_left = input_size;
  // A local copy, since sizing must not use up the long start code that the conversion afterwards
  // still has to write.
  bool first_nal_in_this_access_unit = first_nal_unit_in_access_unit_;

  if (input_size == 0 || !configuration_processed_)
    return 0;

  if (avc_config)
    output_size += GetConfigSize(*avc_config);

  const uint8_t* input_end = input + input_size;
  while (input < input_end) {
    // A prefix cut short makes the whole result 0, even if complete units were counted before it.
    if (data_left < nal_unit_length_field_width_)
      return 0;

    uint32_t nal_unit_length = 0;
    for (int i = 0; i < nal_unit_length_field_width_; ++i)
      nal_unit_length = (nal_unit_length << 8) | *input++;
    data_left -= nal_unit_length_field_width_;

    if (nal_unit_length == 0)
      break;  // Signifies that no more data left in the buffer.
    if (nal_unit_length > data_left)
      return 0;  // Error: Not enough data for correct conversion.

    // The type is the low five bits of the unit's first byte: 0x65 gives 5, 0x67 gives 7. The
    // length checks above guarantee that this byte lies inside the input.
    const int nal_unit_type = *input & 0x1F;
    if (first_nal_in_this_access_unit || IsAccessUnitBoundaryNal(nal_unit_type)) {
      output_size += 1;  // Extra zero_byte for these nal units
      first_nal_in_this_access_unit = false;
    }
    output_size += sizeof(kStartCodePrefix) + nal_unit_length;
    input += nal_unit_length;
    data_left -= nal_unit_length;
  }
  return output_size;
}

bool H264ToAnnexBBitstreamConverter::ConvertAVCDecoderConfigToByteStream(
    const mp4::AVCDecoderConfigurationRecord& avc_config, uint8_t* output,
    uint32_t* output_size) {
  uint8_t* out = output;
  // The available space is kept here because |*output_size| is zeroed at once, so that each early
  // return reports nothing written.
  uint32_t out_size = *output_size;
  *output_size = 0;

  for (size_t i = 0; i < avc_config.sps_list.size(); ++i) {
    if (!WriteParamSet(avc_config.sps_list[i], &out, &out_size))
      return false;
  }
  for (size_t i = 0; i < avc_config.pps_list.size(); ++i) {
    if (!WriteParamSet(avc_config.pps_list[i], &out, &out_size))
      return false;
  }

  // Set only once every set has been written, so a failure leaves the members alone. During a
  // packet conversion this overwrites the width in use, which is why the caller works from its own
  // copy.
  nal_unit_length_field_width_ = avc_config.length_size;
  configuration_processed_ = true;
  *output_size = out - output;
  return true;
}

bool H264ToAnnexBBitstreamConverter::ConvertNalUnitStreamToByteStream(
    const uint8_t* input, uint32_t input_size,
    const mp4::AVCDecoderConfigurationRecord* avc_config, uint8_t* output,
    uint32_t* output_size) {
  // Tested before the CHECK below, so an empty packet or a zero-sized buffer returns false even on
  // an unconfigured converter.
  if (!(input_size > 0 && *output_size > 0)) {
    *output_size = 0;
    return false;
  }

  CHECK(nal_unit_length_field_width_ == 1 || nal_unit_length_field_width_ == 2 ||
        nal_unit_length_field_width_ == 4);

  // What a failure must put back.
  const bool saved_configuration_processed = configuration_processed_;
  const bool saved_first_nal_unit_in_access_unit = first_nal_unit_in_access_unit_;
  const uint8_t saved_nal_unit_length_field_width = nal_unit_length_field_width_;
  // Restores the members and reports zero bytes. Bytes already placed in |output| stay there, so
  // callers must go by |*output_size|.
  auto fail = [&]() {
    configuration_processed_ = saved_configuration_processed;
    first_nal_unit_in_access_unit_ = saved_first_nal_unit_in_access_unit;
    nal_unit_length_field_width_ = saved_nal_unit_length_field_width;
    *output_size = 0;
    return false;
  };

  // The width of this packet's prefixes, whatever an inserted record says.
  const uint8_t length_field_width = nal_unit_length_field_width_;
  const uint8_t* inscan = input;
  const uint8_t* input_end = input + input_size;
  uint8_t* outscan = output;
  uint8_t* outscan_end = output + *output_size;
  uint32_t nal_unit_count = 0;

  while (inscan < input_end) {
    // Read the length field; a prefix cut short gives what is there.
    uint32_t nal_unit_length = 0;
    for (int i = 0; i < length_field_width && inscan < input_end; ++i)
      nal_unit_length = (nal_unit_length << 8) | *inscan++;

    if (nal_unit_length == 0)
      break;  // Successful conversion, end of buffer.
    // Also catches a nonzero length with nothing behind it, which keeps the read of the type byte
    // below within the input.
    if (nal_unit_length > static_cast<uint32_t>(input_end - inscan))
      return fail();

    const int nal_unit_type = *inscan & 0x1F;

    // Parameter sets go before the first unit, or after a leading delimiter.
    if (avc_config && (nal_unit_count > 0 || nal_unit_type != kAUD)) {
      uint32_t output_bytes_used = outscan - output;
      DCHECK_LE(output_bytes_used, *output_size);
      // On entry the space still free, on return the bytes actually written, which can be fewer
      // than GetConfigSize() says.
      uint32_t config_size = *output_size - output_bytes_used;
      if (!ConvertAVCDecoderConfigToByteStream(*avc_config, outscan, &config_size)) {
        DVLOG(1) << "Failed to insert parameter sets.";
        return fail();
      }
      outscan += config_size;
      // Clearing the local pointer limits the insertion to once per packet.
      avc_config = nullptr;
    }

    // Inserted parameter sets do not clear the flag, so a slice right behind them can still get
    // four bytes. After a leading delimiter the flag is already spent, and the slice gets three.
    const uint32_t start_code_len =
        (first_nal_unit_in_access_unit_ || IsAccessUnitBoundaryNal(nal_unit_type))
            ? sizeof(kStartCodePrefix) + 1
            : sizeof(kStartCodePrefix);
    if (static_cast<uint32_t>(outscan_end - outscan) < start_code_len + nal_unit_length)
      return fail();

    if (start_code_len == sizeof(kStartCodePrefix) + 1) {
      *outscan++ = 0;
      // Apart from the constructor, only the rollback in fail() can make this true again, so later
      // packets get the long form just at boundary types.
      first_nal_unit_in_access_unit_ = false;
    }
    memcpy(outscan, kStartCodePrefix, sizeof(kStartCodePrefix));
    outscan += sizeof(kStartCodePrefix);
    memcpy(outscan, inscan, nal_unit_length);
    inscan += nal_unit_length;
    outscan += nal_unit_length;
    ++nal_unit_count;
  }

  *output_size = outscan - output;
  return true;
}

bool H264ToAnnexBBitstreamConverter::WriteParamSet(const std::vector<uint8_t>& param_set,
                                                   uint8_t** out, uint32_t* out_size) const {
  // Trailing zero bytes are no part of the set.
  size_t size = param_set.size();
  // A NAL unit in a byte stream cannot end in a zero byte; a reader would take such bytes as
  // padding before the next start code. {0x67, 0x42, 0, 0} is written as two bytes.
  while (size && param_set[size - 1] == 0)
    size--;
  if (!size)
    return false;

  // Compared in two steps because the subtraction is unsigned: with 3 bytes of space, 3 - 4 would
  // wrap to a huge value and pass. With 10 bytes, 6 remain after the start code, too few for an
  // 8-byte set.
  if (*out_size < kParamSetStartCodeSize || *out_size - kParamSetStartCodeSize < size)
    return false;

  uint8_t* start = *out;
  uint8_t* buf = start;

  *buf++ = 0;
  memcpy(buf, kStartCodePrefix, sizeof(kStartCodePrefix));
  buf += sizeof(kStartCodePrefix);

  memcpy(buf, &param_set[0], size);
  buf += size;

  *out = buf;
  *out_size -= buf - start;
  return true;
}

}  // namespace media
