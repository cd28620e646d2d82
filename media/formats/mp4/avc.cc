/*
 * Turns length-prefixed H.264 frames into Annex B access units and checks the result. For a frame,
 * the converter first swaps the length prefixes for start codes, then on key frames inserts the
 * parameter sets, and last validates the NAL unit order. That sequence matters, because insertion
 * and validation find units by scanning for start codes. The subsample map is shared by all three
 * steps and has to match the buffer whenever a step looks up a position in it. A failing step
 * returns false and may leave the buffer partly converted.
 */
#include "media/formats/mp4/avc.h"

#include <string.h>

#include <algorithm>
#include <utility>

#include "base/logging.h"
#include "media/filters/h264_parser.h"
#include "media/formats/mp4/avc_decoder_configuration_record.h"
#include "media/formats/mp4/box_reader.h"

namespace media {
namespace mp4 {

// As long as a 4-byte length prefix, which is what lets that width be converted in place.
static const uint8_t kAnnexBStartCode[] = {0, 0, 0, 1};
static const int kAnnexBStartCodeSize = 4;

namespace {

// Adds |bytes| to the clear part of the subsample that covers |ptr|; false
// when none does.
bool AddClearBytes(const std::vector<uint8_t>& buffer, std::vector<SubsampleEntry>* subsamples,
                   const uint8_t* ptr, uint32_t bytes) {
  // No map means there is nothing to keep in step, which counts as success.
  if (!subsamples || subsamples->empty())
    return true;
  // The lookup works on offsets, so the entries before |ptr| must already include earlier
  // insertions. With 1-byte prefixes and clear sizes 4 and 9, the first start code raises 4 to 7;
  // the next one, at offset 7, then falls in the second entry.
  int index = AVC::FindSubsampleIndex(buffer, subsamples, ptr);
  if (index < 0)
    return false;
  uint32_t& clear = (*subsamples)[index].clear_bytes;
  // Tested before adding, since a wrapped 32-bit count would shift the position of all later
  // subsamples.
  RCHECK(clear <= UINT32_MAX - bytes);
  clear += bytes;
  return true;
}

}  // namespace

// static
bool AVC::ConvertFrameToAnnexB(int length_size, std::vector<uint8_t>* buffer,
                               std::vector<SubsampleEntry>* subsamples) {
  RCHECK(length_size == 1 || length_size == 2 || length_size == 4);
  DVLOG(5) << __func__ << " length_size=" << length_size << " buffer->size()=" << buffer->size()
           << " subsamples=" << (subsamples ? subsamples->size() : 0);

  if (length_size == 4) {
    // Same size: rewrite the prefixes in place.
    uint8_t* data = buffer->data();
    size_t pos = 0;
    // The strict comparison asks for at least one payload byte after the prefix. Units of 3 and 4
    // bytes move |pos| from 0 to 7 to 15, the buffer size. A length that overruns the buffer, or a
    // cut-off tail, ends the loop with |pos| off the size and fails; an empty buffer passes.
    while (pos + kAnnexBStartCodeSize < buffer->size()) {
      uint32_t nal_length = (static_cast<uint32_t>(data[pos]) << 24) | (data[pos + 1] << 16) |
                            (data[pos + 2] << 8) | data[pos + 3];
      if (nal_length == 0) {
        DVLOG(3) << "nal_length is 0";
        return false;
      }
      // Overwrites the length, so this has to follow the read above.
      memcpy(data + pos, kAnnexBStartCode, kAnnexBStartCodeSize);
      pos += kAnnexBStartCodeSize + static_cast<size_t>(nal_length);
    }
    return pos == buffer->size();
  }

  std::vector<uint8_t> temp;
  temp.swap(*buffer);
  // The spare 32 bytes cover the growth of 10 units with 1-byte prefixes, or 16 with 2-byte ones.
  // More units just reallocate.
  buffer->reserve(temp.size() + 32);

  size_t pos = 0;
  while (pos + length_size < temp.size()) {
    size_t nal_length = temp[pos];
    if (length_size == 2)
      nal_length = (nal_length << 8) | temp[pos + 1];
    pos += length_size;

    if (nal_length == 0) {
      DVLOG(3) << "nal_length is 0";
      return false;
    }

    // Guards the copy below, which would otherwise read past the end of |temp|.
    RCHECK(pos + nal_length <= temp.size());
    buffer->insert(buffer->end(), kAnnexBStartCode, kAnnexBStartCode + kAnnexBStartCodeSize);
    // The start code must already be in |buffer|, as the lookup refuses a pointer outside it, and
    // the address is taken afresh because the insert may have moved the storage. The map grows by
    // the difference, 3 or 2 bytes, since it already counted the prefix.
    if (!AddClearBytes(*buffer, subsamples, buffer->data() + buffer->size() - kAnnexBStartCodeSize,
                       kAnnexBStartCodeSize - length_size)) {
      return false;
    }
    buffer->insert(buffer->end(), temp.begin() + pos, temp.begin() + pos + nal_length);
    pos += nal_length;
  }
  return pos == temp.size();
}

// static
bool AVC::InsertParamSetsAnnexB(const AVCDecoderConfigurationRecord& avc_config,
                                std::vector<uint8_t>* buffer,
                                std::vector<SubsampleEntry>* subsamples) {
  // The scan of the first NAL unit needs a byte to look at.
  if (buffer->empty())
    return false;

  std::unique_ptr<H264Parser> parser(new H264Parser());
  const uint8_t* start = buffer->data();
  // The map keeps encrypted bytes that resemble a start code from being taken for a unit.
  // |subsamples| is dereferenced here, so unlike in ConvertFrameToAnnexB it must not be null.
  parser->SetEncryptedStream(start, buffer->size(), *subsamples);

  H264NALU nalu;
  if (parser->AdvanceToNextNALU(&nalu) != H264Parser::kOk)
    return false;

  size_t insert_offset = 0;
  // A delimiter has to stay first, so the sets go right behind its last byte.
  if (nalu.nal_unit_type == H264NALU::kAUD)
    insert_offset = static_cast<size_t>(nalu.data + nalu.size - start);

  std::vector<uint8_t> param_sets;
  RCHECK(AVC::ConvertConfigToAnnexB(avc_config, &param_sets));

  if (!subsamples->empty()) {
    // An AUD that fills the whole buffer leaves the insertion point at its
    // end, which the last subsample covers.
    const uint8_t* covered = start + std::min(insert_offset, buffer->size() - 1);
    // Has to precede the insert below, which can move the storage and leave |start| and |covered|
    // dangling.
    if (!AddClearBytes(*buffer, subsamples, covered, static_cast<uint32_t>(param_sets.size())))
      return false;
  }

  buffer->insert(buffer->begin() + insert_offset, param_sets.begin(), param_sets.end());
  return true;
}

// static
bool AVC::ConvertConfigToAnnexB(const AVCDecoderConfigurationRecord& avc_config,
                                std::vector<uint8_t>* buffer) {
  CHECK(buffer->empty());
  size_t total = 0;
  for (const auto& sps : avc_config.sps_list)
    total += sps.size() + kAnnexBStartCodeSize;
  for (const auto& pps : avc_config.pps_list)
    total += pps.size() + kAnnexBStartCodeSize;
  buffer->reserve(total);

  // SPS units go before PPS units, since a PPS refers to an SPS.
  for (const auto& sps : avc_config.sps_list) {
    buffer->insert(buffer->end(), kAnnexBStartCode, kAnnexBStartCode + kAnnexBStartCodeSize);
    buffer->insert(buffer->end(), sps.begin(), sps.end());
  }
  for (const auto& pps : avc_config.pps_list) {
    buffer->insert(buffer->end(), kAnnexBStartCode, kAnnexBStartCode + kAnnexBStartCodeSize);
    buffer->insert(buffer->end(), pps.begin(), pps.end());
  }
  return true;
}

// static
bool AVC::IsValidAnnexB(const std::vector<uint8_t>& buffer,
                        const std::vector<SubsampleEntry>& subsamples) {
  return buffer.empty() || IsValidAnnexB(buffer.data(), buffer.size(), subsamples);
}

// static
bool AVC::IsValidAnnexB(const uint8_t* buffer, size_t size,
                        const std::vector<SubsampleEntry>& subsamples) {
  DVLOG(3) << "IsValidAnnexB";
  if (size == 0)
    return true;
  CHECK(buffer);

  H264Parser parser;
  parser.SetEncryptedStream(buffer, size, subsamples);

  // The NAL unit order of an access unit (ITU-T H.264, 7.4.1.2.3).
  enum NALUOrderState {
    // The checks below compare these values with < and >, so their declaration order is part of
    // the logic.
    kOrderStart,
    kOrderBeforeVcl,
    kOrderAfterVcl,
    kOrderAfterEndOfSequence,
    kOrderAfterEndOfStream,
  };

  NALUOrderState order_state = kOrderStart;
  int last_nalu_type = H264NALU::kUnspecified;
  H264NALU nalu;
  for (;;) {
    H264Parser::Result result = parser.AdvanceToNextNALU(&nalu);
    // Running out of units is a success only once a slice was seen: "AUD,SEI" ends in
    // kOrderBeforeVcl and fails.
    if (result == H264Parser::kEOStream)
      return order_state >= kOrderAfterVcl;
    if (result != H264Parser::kOk)
      return false;

    DVLOG(3) << "nal_unit_type " << nalu.nal_unit_type;
    switch (nalu.nal_unit_type) {
      case H264NALU::kAUD:
        if (order_state > kOrderStart) {
          DVLOG(1) << "Unexpected AUD in order_state " << order_state;
          return false;
        }
        order_state = kOrderBeforeVcl;
        break;

      case H264NALU::kSEIMessage:
      case H264NALU::kSPS:
      case H264NALU::kPPS:
      case H264NALU::kReserved14:
      case H264NALU::kReserved15:
      case H264NALU::kReserved16:
      case H264NALU::kReserved17:
      case H264NALU::kReserved18:
        if (order_state > kOrderBeforeVcl) {
          DVLOG(1) << "Unexpected NALU type " << nalu.nal_unit_type << " in order_state "
                   << order_state;
          return false;
        }
        order_state = kOrderBeforeVcl;
        break;

      // Leaves the state alone: the SPS required just before it has already set kOrderBeforeVcl.
      case H264NALU::kSPSExt:
        if (last_nalu_type != H264NALU::kSPS) {
          DVLOG(1) << "SPS extension does not follow an SPS.";
          return false;
        }
        break;

      // Slices may open the access unit or follow one another, but not an end marker.
      case H264NALU::kNonIDRSlice:
      case H264NALU::kSliceDataA:
      case H264NALU::kSliceDataB:
      case H264NALU::kSliceDataC:
      case H264NALU::kIDRSlice:
        if (order_state > kOrderAfterVcl) {
          DVLOG(1) << "Unexpected VCL in order_state " << order_state;
          return false;
        }
        order_state = kOrderAfterVcl;
        break;

      case H264NALU::kCodedSliceAux:
        if (order_state != kOrderAfterVcl) {
          DVLOG(1) << "Unexpected extension in order_state " << order_state;
          return false;
        }
        break;

      case H264NALU::kEOSeq:
        if (order_state != kOrderAfterVcl) {
          DVLOG(1) << "Unexpected EOSeq in order_state " << order_state;
          return false;
        }
        order_state = kOrderAfterEndOfSequence;
        break;

      case H264NALU::kEOStream:
        // Accepts the end of stream straight after a slice as well as after an end of sequence.
        if (order_state < kOrderAfterVcl) {
          DVLOG(1) << "Unexpected EOStream in order_state " << order_state;
          return false;
        }
        order_state = kOrderAfterEndOfStream;
        break;

      default:
        // Unspecified (0), filler (12) and the types from 20 on.
        if (order_state != kOrderAfterVcl) {
          DVLOG(1) << "Unexpected NALU type " << nalu.nal_unit_type << " in order_state "
                   << order_state;
          return false;
        }
        break;
    }
    last_nalu_type = nalu.nal_unit_type;
  }
}

// static
int AVC::FindSubsampleIndex(const std::vector<uint8_t>& buffer,
                            const std::vector<SubsampleEntry>* subsamples,
                            const uint8_t* ptr) {
  if (buffer.empty() || ptr < buffer.data() || ptr >= buffer.data() + buffer.size())
    return -1;
  if (!subsamples || subsamples->empty())
    return 0;

  const uint64_t offset = static_cast<uint64_t>(ptr - buffer.data());
  // 64 bits, because the sum of several 32-bit sizes can exceed 32 bits. With entries of 8 + 5
  // bytes each, offset 12 gives index 0 and offset 13 gives index 1; an empty entry is passed
  // over.
  uint64_t end = 0;
  for (size_t i = 0; i < subsamples->size(); ++i) {
    end += (*subsamples)[i].clear_bytes;
    end += (*subsamples)[i].cypher_bytes;
    if (offset < end)
      return static_cast<int>(i);
  }
  // The subsamples do not cover the buffer: the content lied about them.
  return -1;
}

AVCBitstreamConverter::AVCBitstreamConverter(
    std::unique_ptr<AVCDecoderConfigurationRecord> avc_config)
    : avc_config_(std::move(avc_config)) {
  // The record is dereferenced for each frame, so a null one stops the program here.
  CHECK(avc_config_);
}

AVCBitstreamConverter::~AVCBitstreamConverter() {}

// |subsamples| must point to a vector, empty for a frame without a map, because the final check
// dereferences it.
bool AVCBitstreamConverter::ConvertFrame(std::vector<uint8_t>* frame_buf, bool is_keyframe,
                                         std::vector<SubsampleEntry>* subsamples) const {
  RCHECK(AVC::ConvertFrameToAnnexB(avc_config_->length_size, frame_buf, subsamples));

  if (is_keyframe) {
    // Decoders may start at any key frame, so each carries the parameter
    // sets.
    RCHECK(AVC::InsertParamSetsAnnexB(*avc_config_, frame_buf, subsamples));
  }

  // Content decides the NAL unit order: a frame that breaks it is refused
  // here rather than handed to the decoder.
  RCHECK(AVC::IsValidAnnexB(*frame_buf, *subsamples));
  return true;
}

}  // namespace mp4
}  // namespace media
