/*
 * Splits an H.264 Annex B byte stream into NAL units and reads parameter sets, slice headers and
 * SEI messages from them. After a stream has been set, AdvanceToNextNALU finds the next unit,
 * points bit_reader_ at it and consumes the one-byte unit header; the Parse method that fits the
 * unit's type then reads on from that bit. ParseSPS and ParsePPS store their results by id in
 * active_sps_ and active_pps_. A PPS looks up its SPS, and a slice header looks up both, so
 * parameter sets have to be parsed before the units that refer to them. The read macros return
 * from the enclosing function on bad input, so a field is used just after its successful read.
 */
#include "media/filters/h264_parser.h"

#include <string.h>

#include <algorithm>
#include <limits>

#include "base/logging.h"
#include "base/numerics/safe_math.h"
#include "media/base/subsample_entry.h"

namespace media {

namespace {

// Tables 7-3 and 7-4 of ITU-T H.264, in zig-zag scan order.
const int kDefault4x4Intra[kH264ScalingList4x4Length] = {6,  13, 13, 20, 20, 20, 28, 28,
                                                         28, 28, 32, 32, 32, 37, 37, 42};
const int kDefault4x4Inter[kH264ScalingList4x4Length] = {10, 14, 14, 20, 20, 20, 24, 24,
                                                         24, 24, 27, 27, 27, 30, 30, 34};
const int kDefault8x8Intra[kH264ScalingList8x8Length] = {
    6,  10, 10, 13, 11, 13, 16, 16, 16, 16, 18, 18, 18, 18, 18, 23, 23, 23, 23, 23, 23, 25,
    25, 25, 25, 25, 25, 25, 27, 27, 27, 27, 27, 27, 27, 27, 29, 29, 29, 29, 29, 29, 29, 31,
    31, 31, 31, 31, 31, 33, 33, 33, 33, 33, 36, 36, 36, 36, 38, 38, 38, 40, 40, 42};
const int kDefault8x8Inter[kH264ScalingList8x8Length] = {
    9,  13, 13, 15, 13, 15, 17, 17, 17, 17, 19, 19, 19, 19, 19, 21, 21, 21, 21, 21, 21, 22,
    22, 22, 22, 22, 22, 22, 24, 24, 24, 24, 24, 24, 24, 24, 25, 25, 25, 25, 25, 25, 25, 27,
    27, 27, 27, 27, 27, 28, 28, 28, 28, 28, 30, 30, 30, 30, 32, 32, 32, 33, 33, 35};

// Sample aspect ratios of aspect_ratio_idc 0 to 16 (Table E-1).
const int kTableSarWidth[] = {0, 1, 12, 10, 16, 40, 24, 20, 32, 80, 18, 15, 64, 160, 4, 3, 2};
const int kTableSarHeight[] = {0, 1, 11, 11, 11, 33, 11, 11, 11, 33, 11, 11, 33, 99, 3, 2, 1};
// One index serves both tables, and ParseVUIParameters checks it against the size of the width
// table alone.
static_assert(arraysize(kTableSarWidth) == arraysize(kTableSarHeight),
              "sar tables must have the same size");

// This value lies outside the tables and says that the ratio follows in the stream as two 16-bit
// numbers.
const int kExtendedSar = 255;

void FillScalingList(int* list, int size, int value) {
  std::fill(list, list + size, value);
}

// Profiles whose SPS carries the chroma format, bit depths and scaling matrix. A wrong answer here
// would make ParseSPS read or skip these fields by mistake and shift every later field.
bool IsProfileWithChromaSyntax(int profile_idc) {
  switch (profile_idc) {
    case 100: case 110: case 122: case 244: case 44:
    case 83: case 86: case 118: case 128:
      return true;
    default:
      return false;
  }
}

}  // namespace

// Reads into a local int first, so |out| may point to another type, and leaves |out| untouched on
// failure. The hidden return means it fits just functions that return Result. The do/while wrapper
// makes it one statement, so it can follow an unbraced if.
#define READ_BITS_OR_RETURN(num_bits, out)                                     \
  do {                                                                         \
    int _out;                                                                  \
    if (!bit_reader_.ReadBits(num_bits, &_out)) {                                      \
      DVLOG(1) << "Error in stream: unexpected EOS while trying to read " #out; \
      return kInvalidStream;                                                   \
    }                                                                          \
    *out = _out;                                                               \
  } while (0)

// Turns the bit into true or false. Some callers pass an int pointer for a flag they drop, which
// then holds 0 or 1.
#define READ_BOOL_OR_RETURN(out)                                               \
  do {                                                                         \
    int _out;                                                                  \
    if (!bit_reader_.ReadBits(1, &_out)) {                                             \
      DVLOG(1) << "Error in stream: unexpected EOS while trying to read " #out; \
      return kInvalidStream;                                                   \
    }                                                                          \
    *out = _out != 0;                                                          \
  } while (0)

// Hands |out| straight to ReadUE, so it must be an int pointer. Any failure of ReadUE becomes
// kInvalidStream.
#define READ_UE_OR_RETURN(out)                                                  \
  do {                                                                          \
    if (ReadUE(out) != kOk) {                                                   \
      DVLOG(1) << "Error in stream: invalid value while trying to read " #out; \
      return kInvalidStream;                                                    \
    }                                                                           \
  } while (0)

#define READ_SE_OR_RETURN(out)                                                  \
  do {                                                                          \
    if (ReadSE(out) != kOk) {                                                   \
      DVLOG(1) << "Error in stream: invalid value while trying to read " #out; \
      return kInvalidStream;                                                    \
    }                                                                           \
  } while (0)

// Both bounds are inclusive. The arguments are evaluated more than once, so they must have no side
// effects.
#define IN_RANGE_OR_RETURN(val, min, max)                                      \
  do {                                                                         \
    if ((val) < (min) || (val) > (max)) {                                      \
      DVLOG(1) << "Error in stream: invalid value, expected " #val " to be"    \
               << " in range [" << (min) << ":" << (max) << "]"                \
               << " found " << (val) << " instead";                            \
      return kInvalidStream;                                                   \
    }                                                                          \
  } while (0)

// For values from ReadUE an upper bound is enough as the condition, because that method does not
// yield negative numbers.
#define TRUE_OR_RETURN(a)                                             \
  do {                                                                \
    if (!(a)) {                                                       \
      DVLOG(1) << "Error in stream: invalid value, expected " << #a; \
      return kInvalidStream;                                          \
    }                                                                 \
  } while (0)

// Clearing the raw bytes works as long as the members are plain data. A virtual method, or a
// member with its own constructor, would be overwritten by the memset.
H264NALU::H264NALU() {
  memset(static_cast<void*>(this), 0, sizeof(*this));
}

// ParseSPS relies on these zeros: a field that the stream leaves out keeps 0 or false unless the
// parser sets another default, as it does for chroma_format_idc.
H264SPS::H264SPS() {
  memset(static_cast<void*>(this), 0, sizeof(*this));
}

// Turns the stored counts, each one less than the real number, into pixels. With 119 and 67 and
// frame_mbs_only_flag set, the size is 16 * 120 by 16 * 68, or 1920x1088. An interlaced stream of
// that height codes 33, as 32 * 34 is 1088 too. Returns nullopt when a side does not fit an int.
base::Optional<gfx::Size> H264SPS::GetCodedSize() const {
  // Interlaced frames count map units in pairs of lines.
  const int map_unit = frame_mbs_only_flag ? 16 : 32;
  // The limit is applied before multiplying, since signed overflow is undefined. For 16 it is
  // 134217726, and 16 * 134217727 = 2147483632 still fits.
  const int max_mb_minus1 = std::numeric_limits<int>::max() / 16 - 1;
  const int max_map_units_minus1 = std::numeric_limits<int>::max() / map_unit - 1;
  if (pic_width_in_mbs_minus1 > max_mb_minus1 ||
      pic_height_in_map_units_minus1 > max_map_units_minus1) {
    DVLOG(1) << "Coded size is too large.";
    return base::nullopt;
  }
  return gfx::Size(16 * (pic_width_in_mbs_minus1 + 1),
                   map_unit * (pic_height_in_map_units_minus1 + 1));
}

// Cuts the cropping borders off the coded size. The offsets count chroma-dependent units, not
// pixels: for 1920x1088 in 4:2:0 with frame_mbs_only_flag set, a bottom offset of 4 removes 2 * 4
// lines and leaves 1920x1080. Returns nullopt if the coded size is too large or if the borders
// leave nothing.
base::Optional<gfx::Rect> H264SPS::GetVisibleRect() const {
  base::Optional<gfx::Size> coded_size = GetCodedSize();
  if (!coded_size)
    return base::nullopt;
  if (!frame_cropping_flag)
    return gfx::Rect(coded_size.value());

  int crop_unit_x;
  int crop_unit_y;
  // Type 0 covers monochrome and separately coded planes, where cropping counts luma samples.
  if (chroma_array_type == 0) {
    crop_unit_x = 1;
    crop_unit_y = frame_mbs_only_flag ? 1 : 2;
  } else {
    // 4:2:0 (idc 1) halves chroma both ways, 4:2:2 (idc 2) halves the width alone, and 4:4:4 (idc
    // 3) halves neither.
    const int sub_width_c = chroma_format_idc > 2 ? 1 : 2;
    const int sub_height_c = chroma_format_idc > 1 ? 1 : 2;
    crop_unit_x = sub_width_c;
    // Without frame_mbs_only_flag the vertical unit doubles, so that a crop removes the same
    // number of lines from both fields. Interlaced 4:2:0 thus crops in steps of 4 lines.
    crop_unit_y = sub_height_c * (frame_mbs_only_flag ? 1 : 2);
  }

  // Divide first, so that the multiplications below cannot overflow.
  if (coded_size->width() / crop_unit_x < frame_crop_left_offset ||
      coded_size->width() / crop_unit_x < frame_crop_right_offset ||
      coded_size->height() / crop_unit_y < frame_crop_top_offset ||
      coded_size->height() / crop_unit_y < frame_crop_bottom_offset) {
    DVLOG(1) << "Frame cropping exceeds coded size.";
    return base::nullopt;
  }
  const int crop_left = crop_unit_x * frame_crop_left_offset;
  const int crop_right = crop_unit_x * frame_crop_right_offset;
  const int crop_top = crop_unit_y * frame_crop_top_offset;
  const int crop_bottom = crop_unit_y * frame_crop_bottom_offset;

  // Each border is at most the full side by now, so the subtraction cannot go negative, whereas
  // adding both borders could overflow. Equality is refused as well: width 64 with 40 cut on the
  // left and 24 on the right leaves no column.
  if (coded_size->width() - crop_left <= crop_right ||
      coded_size->height() - crop_top <= crop_bottom) {
    DVLOG(1) << "Frame cropping excludes entire frame.";
    return base::nullopt;
  }

  return gfx::Rect(crop_left, crop_top, coded_size->width() - crop_left - crop_right,
                   coded_size->height() - crop_top - crop_bottom);
}

// Zeros stand for the optional fields at the end of a PPS when the stream has none.
H264PPS::H264PPS() {
  memset(static_cast<void*>(this), 0, sizeof(*this));
}

H264SliceHeader::H264SliceHeader() {
  memset(static_cast<void*>(this), 0, sizeof(*this));
}

bool H264SliceHeader::IsPSlice() const {
  return (slice_type % 5 == kPSlice);
}
bool H264SliceHeader::IsBSlice() const {
  return (slice_type % 5 == kBSlice);
}
bool H264SliceHeader::IsISlice() const {
  return (slice_type % 5 == kISlice);
}
bool H264SliceHeader::IsSPSlice() const {
  return (slice_type % 5 == kSPSlice);
}
bool H264SliceHeader::IsSISlice() const {
  return (slice_type % 5 == kSISlice);
}

H264SEIMessage::H264SEIMessage() {
  memset(static_cast<void*>(this), 0, sizeof(*this));
}

H264Parser::H264Parser() {
  Reset();
}

H264Parser::~H264Parser() {}

// Forgets the stream but keeps active_sps_ and active_pps_, so parameter sets parsed earlier stay
// usable with the next stream.
void H264Parser::Reset() {
  stream_ = nullptr;
  bytes_left_ = 0;
  encrypted_ranges_.clear();
}

// With no subsamples the list of encrypted ranges ends up empty, and start codes are accepted
// anywhere.
void H264Parser::SetStream(const uint8_t* stream, int64_t stream_size) {
  std::vector<SubsampleEntry> subsamples;
  SetEncryptedStream(stream, stream_size, subsamples);
}

// Keeps the pointer and does not copy the data, so the buffer must outlive the parsing and the use
// of any H264NALU::data taken from it. Each subsample is a clear run followed by an encrypted one:
// {10, 20} and {5, 30} give the encrypted ranges [10, 30) and [35, 65).
void H264Parser::SetEncryptedStream(const uint8_t* stream, int64_t stream_size,
                                    const std::vector<SubsampleEntry>& subsamples) {
  DCHECK(stream || stream_size == 0);
  DCHECK_GE(stream_size, 0);

  stream_ = stream;
  bytes_left_ = stream_size;

  // The ranges hold absolute addresses, so those of the previous buffer mean nothing for the new
  // one.
  encrypted_ranges_.clear();
  if (stream_size <= 0)
    return;
  const uint8_t* start = stream;
  const uint8_t* stream_end = stream_ + bytes_left_;
  for (size_t i = 0; i < subsamples.size() && start < stream_end; ++i) {
    // Compare as offsets, so that a huge count cannot step past the end.
    if (subsamples[i].clear_bytes >= static_cast<uint64_t>(stream_end - start))
      break;
    start += subsamples[i].clear_bytes;
    // An encrypted run that claims more than the rest of the stream is cut at its end.
    const uint8_t* end =
        start + std::min<int64_t>(subsamples[i].cypher_bytes, stream_end - start);
    encrypted_ranges_.Add(start, end);
    start = end;
  }
}

// The map keeps ownership. Parsing another PPS with the same id replaces the entry, after which a
// pointer obtained earlier must not be used.
const H264PPS* H264Parser::GetPPS(int pps_id) const {
  auto it = active_pps_.find(pps_id);
  if (it == active_pps_.end()) {
    DVLOG(1) << "Requested a nonexistent PPS id " << pps_id;
    return nullptr;
  }
  return it->second.get();
}

// The same lifetime rule holds as for GetPPS, with ParseSPS as the replacing call.
const H264SPS* H264Parser::GetSPS(int sps_id) const {
  auto it = active_sps_.find(sps_id);
  if (it == active_sps_.end()) {
    DVLOG(1) << "Requested a nonexistent SPS id " << sps_id;
    return nullptr;
  }
  return it->second.get();
}

// static
bool H264Parser::FindStartCode(const uint8_t* data, int64_t data_size, int64_t* offset,
                               int64_t* start_code_size) {
  // Finds the first 00 00 01 and reports its distance from |data| and its length, 3 or 4. When
  // none is found, |start_code_size| is 0. Fewer than three bytes cannot match, so the loop does
  // not touch them.
  DCHECK_GE(data_size, 0);
  int64_t bytes_left = data_size;

  while (bytes_left >= 3) {
    // Jump between zero bytes; a start code has one in its second position.
    if (data[2] > 1) {
      // A byte above 1 is no part of a start code, so none can begin at any of these three
      // positions.
      const int64_t step = 3;
      data += step;
      bytes_left -= step;
      continue;
    }
    if (data[0] == 0 && data[1] == 0 && data[2] == 1) {
      *offset = data_size - bytes_left;
      *start_code_size = 3;
      // A zero byte before 00 00 01 makes a four-byte start code.
      if (*offset > 0 && *(data - 1) == 0x00) {
        // The offset is tested before the byte is read, so nothing in front of |data| is touched.
        // For 00 00 00 01 the match is at 1 and is reported as offset 0 with size 4.
        --(*offset);
        ++(*start_code_size);
      }
      return true;
    }
    ++data;
    --bytes_left;
  }

  // The last two bytes may still begin a start code the next window ends.
  *offset = std::max<int64_t>(data_size - 2, 0);
  *start_code_size = 0;
  return false;
}

// static
bool H264Parser::FindStartCodeInClearRanges(const uint8_t* data, int64_t data_size,
                                            const Ranges<const uint8_t*>& encrypted_ranges,
                                            int64_t* offset, int64_t* start_code_size) {
  // Works like FindStartCode but skips matches that touch encrypted bytes, where the pattern can
  // turn up by chance and means nothing.
  if (encrypted_ranges.size() == 0)
    return FindStartCode(data, data_size, offset, start_code_size);

  DCHECK_GE(data_size, 0);
  const uint8_t* start = data;
  do {
    // After a rejected match |start| has moved on, so |offset| counts from |start| inside the loop
    // and is converted back to a distance from |data| at the end.
    int64_t bytes_left = data_size - (start - data);

    if (!FindStartCode(start, bytes_left, offset, start_code_size))
      return false;

    // The start code and the header byte after it must all be clear.
    const uint8_t* start_code = start + *offset;
    const uint8_t* start_code_end = start_code + *start_code_size;
    Ranges<const uint8_t*> start_code_range;
    // The range excludes its end, so the added 1 brings in the header byte: a three-byte code at
    // 10 is checked over [10, 14).
    start_code_range.Add(start_code, start_code_end + 1);

    // Setting the size to 0 keeps the loop running.
    if (encrypted_ranges.IntersectionWith(start_code_range).size() > 0) {
      *start_code_size = 0;
      // The search resumes one byte after the rejected code began. If the extra zero of a
      // four-byte code was the encrypted byte, the next round finds the same code again as a clear
      // three-byte one.
      start += std::min(*offset + 1, bytes_left);
    }
  } while (*start_code_size == 0);

  *offset += start - data;
  return true;
}

// Decodes an unsigned Exp-Golomb number: n zeros, a 1, then n more bits, with the value 2^n - 1
// plus those bits. For 00101, n is 2 and the rest is 01, which gives 3 + 1 = 4. The result lies
// between 0 and 2^31 - 1.
H264Parser::Result H264Parser::ReadUE(int* val) {
  // Starts at -1 because the loop also counts the 1 bit that ends the run of zeros.
  int num_bits = -1;
  int bit;
  int rest;

  do {
    READ_BITS_OR_RETURN(1, &bit);
    num_bits++;
  } while (bit == 0);

  // Has to come before the shift, since shifting a 32-bit number by 32 or more is undefined.
  if (num_bits > 31)
    return kInvalidStream;

  // With 31 leading zeros only 2^31 - 1 fits an int: its rest must be 0.
  *val = static_cast<int>((1u << num_bits) - 1u);

  if (num_bits == 31) {
    READ_BITS_OR_RETURN(num_bits, &rest);
    return (rest == 0) ? kOk : kInvalidStream;
  }

  // A single 1 bit codes the value 0 and has no further bits.
  if (num_bits > 0) {
    READ_BITS_OR_RETURN(num_bits, &rest);
    *val += rest;
  }

  return kOk;
}

// Maps the unsigned codes 0, 1, 2, 3, 4 to 0, 1, -1, 2, -2. Dividing before adding 1 keeps the
// largest code, 2^31 - 1, within an int.
H264Parser::Result H264Parser::ReadSE(int* val) {
  int ue;
  Result res = ReadUE(&ue);
  if (res != kOk)
    return res;

  if (ue % 2 == 0)
    *val = -(ue / 2);
  else
    *val = ue / 2 + 1;

  return kOk;
}

// Moves stream_ to the next start code but not past the unit, which is left to AdvanceToNextNALU.
// |nalu_size| includes the start code: for 00 00 01 67 AA 00 00 01 68 it is 5 and
// |start_code_size| is 3.
bool H264Parser::LocateNALU(int64_t* nalu_size, int64_t* start_code_size) {
  int64_t nalu_start_off = 0;
  int64_t annexb_start_code_size = 0;

  if (!FindStartCodeInClearRanges(stream_, bytes_left_, encrypted_ranges_, &nalu_start_off,
                                  &annexb_start_code_size)) {
    DVLOG(4) << "Could not find start code, end of stream?";
    return false;
  }

  // Bytes in front of the first start code belong to no unit and are dropped for good.
  stream_ += nalu_start_off;
  bytes_left_ -= nalu_start_off;

  const uint8_t* nalu_data = stream_ + annexb_start_code_size;
  int64_t max_nalu_data_size = bytes_left_ - annexb_start_code_size;
  // A start code at the very end of the buffer has no unit behind it.
  if (max_nalu_data_size <= 0) {
    DVLOG(3) << "End of stream";
    return false;
  }

  // The next start code, if any, ends this unit.
  int64_t nalu_size_without_start_code = 0;
  int64_t next_start_code_size = 0;
  // The search begins behind the current start code, as it would otherwise find that one again. If
  // the next code has four bytes, its leading zero is not counted into this unit.
  if (!FindStartCodeInClearRanges(nalu_data, max_nalu_data_size, encrypted_ranges_,
                                  &nalu_size_without_start_code, &next_start_code_size)) {
    // With no further start code, the unit takes the rest of the stream.
    nalu_size_without_start_code = max_nalu_data_size;
  }
  *nalu_size = nalu_size_without_start_code + annexb_start_code_size;
  *start_code_size = annexb_start_code_size;
  return true;
}

// Fills |nalu| with the unit behind its start code, pointing into the caller's buffer, and leaves
// bit_reader_ just after the header byte. The Parse methods continue from there, so they belong to
// the unit returned last.
H264Parser::Result H264Parser::AdvanceToNextNALU(H264NALU* nalu) {
  int64_t start_code_size;
  int64_t nalu_size_with_start_code;
  if (!LocateNALU(&nalu_size_with_start_code, &start_code_size)) {
    DVLOG(4) << "Could not find next NALU, bytes left in stream: " << bytes_left_;
    return kEOStream;
  }

  nalu->data = stream_ + start_code_size;
  nalu->size = nalu_size_with_start_code - start_code_size;
  DVLOG(4) << "NALU found: size=" << nalu_size_with_start_code;

  // An empty unit ends the stream.
  if (!bit_reader_.Initialize(nalu->data, nalu->size))
    return kEOStream;

  // The stream moves past the unit before the header is checked. After kInvalidStream the next
  // call therefore goes on with the following unit and does not meet the same one again.
  stream_ += nalu_size_with_start_code;
  bytes_left_ -= nalu_size_with_start_code;

  int data;
  READ_BITS_OR_RETURN(1, &data);
  // The first bit of a unit header has to be 0 in H.264.
  TRUE_OR_RETURN(data == 0);

  // A header byte of 0x67, in bits 0 11 00111, gives nal_ref_idc 3 and nal_unit_type 7, an SPS.
  READ_BITS_OR_RETURN(2, &nalu->nal_ref_idc);
  READ_BITS_OR_RETURN(5, &nalu->nal_unit_type);

  DVLOG(4) << "NALU type: " << static_cast<int>(nalu->nal_unit_type)
           << " at: " << reinterpret_cast<const void*>(nalu->data) << " size: " << nalu->size
           << " ref: " << static_cast<int>(nalu->nal_ref_idc);

  return kOk;
}

// Used when the SPS carries no scaling matrix. Equal entries of 16 weigh all coefficients alike.
void H264Parser::FillDefaultSeqScalingLists(H264SPS* sps) {
  for (int i = 0; i < 6; ++i) {
    FillScalingList(sps->scaling_list4x4[i], kH264ScalingList4x4Length, 16);
    FillScalingList(sps->scaling_list8x8[i], kH264ScalingList8x8Length, 16);
  }
}

// Reads a list as differences between neighbouring entries, starting from 8. If |use_default|
// comes back true, the list has not been written and the caller must copy in the default table.
H264Parser::Result H264Parser::ParseScalingList(int size, int* scaling_list,
                                                bool* use_default) {
  int last_scale = 8;
  int next_scale = 8;
  int delta_scale;

  *use_default = false;

  for (int j = 0; j < size; ++j) {
    // Once next_scale is 0, no more differences are in the stream, and reading one would take bits
    // of the next field.
    if (next_scale != 0) {
      READ_SE_OR_RETURN(&delta_scale);
      IN_RANGE_OR_RETURN(delta_scale, -128, 127);
      // Values wrap at 256, and the added 256 keeps the left side of % positive. From 8, a
      // difference of -2 gives 6 and one of -10 gives 254.
      next_scale = (last_scale + delta_scale + 256) % 256;

      // A first difference of -8 leads to 0 at once, which is the signal for the default table.
      if (j == 0 && next_scale == 0) {
        *use_default = true;
        return kOk;
      }
    }

    // A 0 after the first entry repeats the last value to the end: 16, 18 and then a difference of
    // -18 fill the rest with 18. No entry ever becomes 0.
    scaling_list[j] = (next_scale == 0) ? last_scale : next_scale;
    last_scale = scaling_list[j];
  }

  return kOk;
}

namespace {

// Fall-back for an absent 4x4 list i (Table 7-2): rule A when |fallback| is
// null, rule B with the SPS's lists otherwise.
void DefaultScalingList4x4(int i, int (*scaling_list4x4)[kH264ScalingList4x4Length],
                           const int (*fallback)[kH264ScalingList4x4Length]) {
  DCHECK_LT(i, 6);
  // Lists 0 to 2 are intra and 3 to 5 inter. The first of each group takes its values from
  // outside.
  if (i == 0 || i == 3) {
    const int* src = fallback ? fallback[i] : (i == 0 ? kDefault4x4Intra : kDefault4x4Inter);
    memcpy(scaling_list4x4[i], src, sizeof(scaling_list4x4[i]));
  } else {
    // The other lists copy the one before them, so the caller has to fill the lists in rising
    // order.
    memcpy(scaling_list4x4[i], scaling_list4x4[i - 1], sizeof(scaling_list4x4[i]));
  }
}

void DefaultScalingList8x8(int i, int (*scaling_list8x8)[kH264ScalingList8x8Length],
                           const int (*fallback)[kH264ScalingList8x8Length]) {
  DCHECK_LT(i, 6);
  // The 8x8 lists alternate between intra and inter, so 0 and 1 are the two starting points.
  if (i == 0 || i == 1) {
    const int* src = fallback ? fallback[i] : (i == 0 ? kDefault8x8Intra : kDefault8x8Inter);
    memcpy(scaling_list8x8[i], src, sizeof(scaling_list8x8[i]));
  } else {
    // Going back two keeps to the same kind: list 4 copies 2, which may itself have copied 0.
    memcpy(scaling_list8x8[i], scaling_list8x8[i - 2], sizeof(scaling_list8x8[i]));
  }
}

}  // namespace

// Gives each coded list one of three sources: explicit values, the default table, or a fall-back.
// As a fall-back may copy an earlier list, the loops must run upwards and finish each list before
// the next. chroma_format_idc has to be set beforehand.
H264Parser::Result H264Parser::ParseSPSScalingLists(H264SPS* sps) {
  bool seq_scaling_list_present_flag;
  bool use_default;
  Result res;

  for (int i = 0; i < 6; ++i) {
    READ_BOOL_OR_RETURN(&seq_scaling_list_present_flag);

    if (seq_scaling_list_present_flag) {
      res = ParseScalingList(kH264ScalingList4x4Length, sps->scaling_list4x4[i], &use_default);
      if (res != kOk)
        return res;
      if (use_default) {
        // ParseScalingList left the list unwritten, so the table for its group is copied in whole.
        memcpy(sps->scaling_list4x4[i], i < 3 ? kDefault4x4Intra : kDefault4x4Inter,
               sizeof(sps->scaling_list4x4[i]));
      }
    } else {
      DefaultScalingList4x4(i, sps->scaling_list4x4, nullptr);
    }
  }

  // The four additional 8x8 lists are for chroma and are coded just for 4:4:4. Otherwise the
  // stream holds two flags here, and asking for six would misread the fields that follow.
  const int num_8x8 = sps->chroma_format_idc != 3 ? 2 : 6;
  for (int i = 0; i < num_8x8; ++i) {
    READ_BOOL_OR_RETURN(&seq_scaling_list_present_flag);

    if (seq_scaling_list_present_flag) {
      res = ParseScalingList(kH264ScalingList8x8Length, sps->scaling_list8x8[i], &use_default);
      if (res != kOk)
        return res;
      if (use_default) {
        // Even 8x8 lists are intra and odd ones inter, unlike the 4x4 lists with their split at 3.
        memcpy(sps->scaling_list8x8[i], i % 2 == 0 ? kDefault8x8Intra : kDefault8x8Inter,
               sizeof(sps->scaling_list8x8[i]));
      }
    } else {
      DefaultScalingList8x8(i, sps->scaling_list8x8, nullptr);
    }
  }

  return kOk;
}

// Follows the same steps as ParseSPSScalingLists, except that an absent starting list may come
// from the SPS.
H264Parser::Result H264Parser::ParsePPSScalingLists(const H264SPS& sps, H264PPS* pps) {
  bool pic_scaling_list_present_flag;
  bool use_default;
  Result res;
  // If the SPS sent a matrix, lists 0 and 3 of size 4x4 and lists 0 and 1 of size 8x8 fall back to
  // its lists; otherwise they fall back to the default tables.
  const bool rule_b = sps.seq_scaling_matrix_present_flag;

  for (int i = 0; i < 6; ++i) {
    READ_BOOL_OR_RETURN(&pic_scaling_list_present_flag);

    if (pic_scaling_list_present_flag) {
      res = ParseScalingList(kH264ScalingList4x4Length, pps->scaling_list4x4[i], &use_default);
      if (res != kOk)
        return res;
      if (use_default) {
        memcpy(pps->scaling_list4x4[i], i < 3 ? kDefault4x4Intra : kDefault4x4Inter,
               sizeof(pps->scaling_list4x4[i]));
      }
    } else {
      // The values are copied from the SPS as it is stored at this moment.
      DefaultScalingList4x4(i, pps->scaling_list4x4, rule_b ? sps.scaling_list4x4 : nullptr);
    }
  }

  // The 8x8 flags are in the stream just when the 8x8 transform is on, which is why ParsePPS reads
  // that flag first.
  if (pps->transform_8x8_mode_flag) {
    const int num_8x8 = sps.chroma_format_idc != 3 ? 2 : 6;
    for (int i = 0; i < num_8x8; ++i) {
      READ_BOOL_OR_RETURN(&pic_scaling_list_present_flag);

      if (pic_scaling_list_present_flag) {
        res = ParseScalingList(kH264ScalingList8x8Length, pps->scaling_list8x8[i],
                               &use_default);
        if (res != kOk)
          return res;
        if (use_default) {
          memcpy(pps->scaling_list8x8[i], i % 2 == 0 ? kDefault8x8Intra : kDefault8x8Inter,
                 sizeof(pps->scaling_list8x8[i]));
        }
      } else {
        DefaultScalingList8x8(i, pps->scaling_list8x8, rule_b ? sps.scaling_list8x8 : nullptr);
      }
    }
  }
  return kOk;
}

// The values are dropped, yet each has to be read to bring the reader to the next VUI field.
// |hrd_parameters_present| is set but not cleared here, so one variable can collect the answer of
// both calls.
H264Parser::Result H264Parser::ParseAndIgnoreHRDParameters(bool* hrd_parameters_present) {
  int data;
  READ_BOOL_OR_RETURN(&data);  // {nal,vcl}_hrd_parameters_present_flag
  if (!data)
    return kOk;

  *hrd_parameters_present = true;

  int cpb_cnt_minus1;
  READ_UE_OR_RETURN(&cpb_cnt_minus1);
  IN_RANGE_OR_RETURN(cpb_cnt_minus1, 0, 31);
  READ_BITS_OR_RETURN(8, &data);  // bit_rate_scale, cpb_size_scale
  // The count is stored less one, so 0 still means one entry.
  for (int i = 0; i <= cpb_cnt_minus1; ++i) {
    READ_UE_OR_RETURN(&data);    // bit_rate_value_minus1[i]
    READ_UE_OR_RETURN(&data);    // cpb_size_value_minus1[i]
    READ_BOOL_OR_RETURN(&data);  // cbr_flag
  }
  // Four length fields of 5 bits each.
  READ_BITS_OR_RETURN(20, &data);  // cpb/dpb delays, etc.

  return kOk;
}

// Keeps the sample aspect ratio, the colour description and the frame reordering limits; the other
// fields go to |data| to advance the reader. ParseSPS must have read max_num_ref_frames before, as
// it is compared below.
H264Parser::Result H264Parser::ParseVUIParameters(H264SPS* sps) {
  bool aspect_ratio_info_present_flag;
  READ_BOOL_OR_RETURN(&aspect_ratio_info_present_flag);
  if (aspect_ratio_info_present_flag) {
    int aspect_ratio_idc;
    READ_BITS_OR_RETURN(8, &aspect_ratio_idc);
    if (aspect_ratio_idc == kExtendedSar) {
      READ_BITS_OR_RETURN(16, &sps->sar_width);
      READ_BITS_OR_RETURN(16, &sps->sar_height);
    } else {
      const int max_aspect_ratio_idc = arraysize(kTableSarWidth) - 1;
      // Values 17 to 254 have no table entry and are refused before indexing. An idc of 4, for
      // instance, gives 16:11.
      IN_RANGE_OR_RETURN(aspect_ratio_idc, 0, max_aspect_ratio_idc);
      sps->sar_width = kTableSarWidth[aspect_ratio_idc];
      sps->sar_height = kTableSarHeight[aspect_ratio_idc];
    }
  }

  int data;
  READ_BOOL_OR_RETURN(&data);  // overscan_info_present_flag
  if (data)
    READ_BOOL_OR_RETURN(&data);  // overscan_appropriate_flag

  READ_BOOL_OR_RETURN(&sps->video_signal_type_present_flag);
  if (sps->video_signal_type_present_flag) {
    READ_BITS_OR_RETURN(3, &sps->video_format);
    READ_BOOL_OR_RETURN(&sps->video_full_range_flag);
    READ_BOOL_OR_RETURN(&sps->colour_description_present_flag);
    if (sps->colour_description_present_flag) {
      READ_BITS_OR_RETURN(8, &sps->colour_primaries);
      READ_BITS_OR_RETURN(8, &sps->transfer_characteristics);
      READ_BITS_OR_RETURN(8, &sps->matrix_coefficients);
    }
  }

  READ_BOOL_OR_RETURN(&data);  // chroma_loc_info_present_flag
  if (data) {
    READ_UE_OR_RETURN(&data);  // chroma_sample_loc_type_top_field
    READ_UE_OR_RETURN(&data);  // chroma_sample_loc_type_bottom_field
  }

  // Timing is read and dropped.
  READ_BOOL_OR_RETURN(&data);  // timing_info_present_flag
  if (data) {
    // Each 32-bit field is read in two halves, because a full 32-bit number need not fit the int
    // inside the macro.
    READ_BITS_OR_RETURN(16, &data);  // num_units_in_tick
    READ_BITS_OR_RETURN(16, &data);  // num_units_in_tick
    READ_BITS_OR_RETURN(16, &data);  // time_scale
    READ_BITS_OR_RETURN(16, &data);  // time_scale
    READ_BOOL_OR_RETURN(&data);      // fixed_frame_rate_flag
  }

  bool hrd_parameters_present = false;
  // The two calls read the NAL parameters and then the VCL parameters, in stream order.
  Result res = ParseAndIgnoreHRDParameters(&hrd_parameters_present);
  if (res != kOk)
    return res;
  res = ParseAndIgnoreHRDParameters(&hrd_parameters_present);
  if (res != kOk)
    return res;

  if (hrd_parameters_present)    // One of NAL or VCL params present is enough.
    READ_BOOL_OR_RETURN(&data);  // low_delay_hrd_flag

  READ_BOOL_OR_RETURN(&data);  // pic_struct_present_flag
  READ_BOOL_OR_RETURN(&sps->bitstream_restriction_flag);
  if (sps->bitstream_restriction_flag) {
    READ_BOOL_OR_RETURN(&data);  // motion_vectors_over_pic_boundaries_flag
    READ_UE_OR_RETURN(&data);    // max_bytes_per_pic_denom
    READ_UE_OR_RETURN(&data);    // max_bits_per_mb_denom
    READ_UE_OR_RETURN(&data);    // log2_max_mv_length_horizontal
    READ_UE_OR_RETURN(&data);    // log2_max_mv_length_vertical
    READ_UE_OR_RETURN(&sps->max_num_reorder_frames);
    READ_UE_OR_RETURN(&sps->max_dec_frame_buffering);
    // The buffer must hold at least all reference frames. This also sets the upper bound for the
    // reorder count checked next, since no more frames can wait for output than the buffer holds.
    TRUE_OR_RETURN(sps->max_dec_frame_buffering >= sps->max_num_ref_frames);
    IN_RANGE_OR_RETURN(sps->max_num_reorder_frames, 0, sps->max_dec_frame_buffering);
  }

  return kOk;
}

// Reads an SPS into a new object and stores it once every field has passed. A broken SPS therefore
// leaves an earlier one with the same id in place, and |sps_id| is -1.
H264Parser::Result H264Parser::ParseSPS(int* sps_id) {
  int data;
  Result res;

  *sps_id = -1;

  // The unique_ptr frees the object on every early return hidden in the macros.
  std::unique_ptr<H264SPS> sps(new H264SPS());

  READ_BITS_OR_RETURN(8, &sps->profile_idc);
  READ_BOOL_OR_RETURN(&sps->constraint_set0_flag);
  READ_BOOL_OR_RETURN(&sps->constraint_set1_flag);
  READ_BOOL_OR_RETURN(&sps->constraint_set2_flag);
  READ_BOOL_OR_RETURN(&sps->constraint_set3_flag);
  READ_BOOL_OR_RETURN(&sps->constraint_set4_flag);
  READ_BOOL_OR_RETURN(&sps->constraint_set5_flag);
  READ_BITS_OR_RETURN(2, &data);  // reserved_zero_2bits
  READ_BITS_OR_RETURN(8, &sps->level_idc);
  READ_UE_OR_RETURN(&sps->seq_parameter_set_id);
  TRUE_OR_RETURN(sps->seq_parameter_set_id < 32);

  if (IsProfileWithChromaSyntax(sps->profile_idc)) {
    READ_UE_OR_RETURN(&sps->chroma_format_idc);
    TRUE_OR_RETURN(sps->chroma_format_idc < 4);

    // The flag is coded for 4:4:4 alone and otherwise stays false.
    if (sps->chroma_format_idc == 3)
      READ_BOOL_OR_RETURN(&sps->separate_colour_plane_flag);

    READ_UE_OR_RETURN(&sps->bit_depth_luma_minus8);
    // Values 0 to 6 stand for 8 to 14 bits per sample.
    TRUE_OR_RETURN(sps->bit_depth_luma_minus8 < 7);

    READ_UE_OR_RETURN(&sps->bit_depth_chroma_minus8);
    TRUE_OR_RETURN(sps->bit_depth_chroma_minus8 < 7);

    READ_BOOL_OR_RETURN(&sps->qpprime_y_zero_transform_bypass_flag);
    READ_BOOL_OR_RETURN(&sps->seq_scaling_matrix_present_flag);

    if (sps->seq_scaling_matrix_present_flag) {
      DVLOG(4) << "Scaling matrix present";
      // chroma_format_idc has been read by now, and it decides how many 8x8 lists follow.
      res = ParseSPSScalingLists(sps.get());
      if (res != kOk)
        return res;
    } else {
      FillDefaultSeqScalingLists(sps.get());
    }
  } else {
    // The other profiles do not code the format; it is 4:2:0 by definition, not the 0 left by the
    // constructor.
    sps->chroma_format_idc = 1;
    FillDefaultSeqScalingLists(sps.get());
  }

  // Separate planes are each coded like a monochrome picture, so code that asks for chroma must
  // see 0 although the format is 4:4:4.
  if (sps->separate_colour_plane_flag)
    sps->chroma_array_type = 0;
  else
    sps->chroma_array_type = sps->chroma_format_idc;

  READ_UE_OR_RETURN(&sps->log2_max_frame_num_minus4);
  // At most 12, so that frame_num takes 4 to 16 bits in ParseSliceHeader.
  TRUE_OR_RETURN(sps->log2_max_frame_num_minus4 < 13);

  READ_UE_OR_RETURN(&sps->pic_order_cnt_type);
  TRUE_OR_RETURN(sps->pic_order_cnt_type < 3);

  if (sps->pic_order_cnt_type == 0) {
    READ_UE_OR_RETURN(&sps->log2_max_pic_order_cnt_lsb_minus4);
    TRUE_OR_RETURN(sps->log2_max_pic_order_cnt_lsb_minus4 < 13);
    sps->expected_delta_per_pic_order_cnt_cycle = 0;
  } else if (sps->pic_order_cnt_type == 1) {
    READ_BOOL_OR_RETURN(&sps->delta_pic_order_always_zero_flag);
    READ_SE_OR_RETURN(&sps->offset_for_non_ref_pic);
    READ_SE_OR_RETURN(&sps->offset_for_top_to_bottom_field);
    READ_UE_OR_RETURN(&sps->num_ref_frames_in_pic_order_cnt_cycle);
    // The loop below writes one array entry per frame of the cycle, so the count is bounded first.
    TRUE_OR_RETURN(sps->num_ref_frames_in_pic_order_cnt_cycle < 255);
    // The offsets come from the stream and their sum may overflow an int. CheckedNumeric remembers
    // an overflow, so one test after the loop is enough.
    base::CheckedNumeric<int> offset_acc = 0;
    for (int i = 0; i < sps->num_ref_frames_in_pic_order_cnt_cycle; ++i) {
      READ_SE_OR_RETURN(&sps->offset_for_ref_frame[i]);
      offset_acc += sps->offset_for_ref_frame[i];
    }
    if (!offset_acc.IsValid())
      return kInvalidStream;
    sps->expected_delta_per_pic_order_cnt_cycle = offset_acc.ValueOrDefault(0);
  }

  READ_UE_OR_RETURN(&sps->max_num_ref_frames);
  READ_BOOL_OR_RETURN(&sps->gaps_in_frame_num_value_allowed_flag);

  READ_UE_OR_RETURN(&sps->pic_width_in_mbs_minus1);
  READ_UE_OR_RETURN(&sps->pic_height_in_map_units_minus1);

  READ_BOOL_OR_RETURN(&sps->frame_mbs_only_flag);
  // Switching between frame and field macroblocks is possible just where fields are allowed, so
  // the flag is otherwise absent.
  if (!sps->frame_mbs_only_flag)
    READ_BOOL_OR_RETURN(&sps->mb_adaptive_frame_field_flag);

  READ_BOOL_OR_RETURN(&sps->direct_8x8_inference_flag);

  READ_BOOL_OR_RETURN(&sps->frame_cropping_flag);
  // The offsets are stored as coded; GetVisibleRect scales them and checks them against the
  // picture.
  if (sps->frame_cropping_flag) {
    READ_UE_OR_RETURN(&sps->frame_crop_left_offset);
    READ_UE_OR_RETURN(&sps->frame_crop_right_offset);
    READ_UE_OR_RETURN(&sps->frame_crop_top_offset);
    READ_UE_OR_RETURN(&sps->frame_crop_bottom_offset);
  }

  READ_BOOL_OR_RETURN(&sps->vui_parameters_present_flag);
  if (sps->vui_parameters_present_flag) {
    DVLOG(4) << "VUI parameters present";
    res = ParseVUIParameters(sps.get());
    if (res != kOk)
      return res;
  }

  *sps_id = sps->seq_parameter_set_id;
  // The id was copied out beforehand, as |sps| is null after the move. An earlier SPS with this id
  // is destroyed here.
  active_sps_[*sps_id] = std::move(sps);

  return kOk;
}

// Needs the SPS it names to be stored already, because the number of scaling lists and their
// fall-backs depend on it. As in ParseSPS, the result is stored after the last check, and |pps_id|
// is -1 on failure.
H264Parser::Result H264Parser::ParsePPS(int* pps_id) {
  const H264SPS* sps;
  Result res;

  *pps_id = -1;

  std::unique_ptr<H264PPS> pps(new H264PPS());

  READ_UE_OR_RETURN(&pps->pic_parameter_set_id);
  READ_UE_OR_RETURN(&pps->seq_parameter_set_id);
  TRUE_OR_RETURN(pps->seq_parameter_set_id < 32);

  if (active_sps_.find(pps->seq_parameter_set_id) == active_sps_.end()) {
    DVLOG(1) << "Invalid stream, no SPS id: " << pps->seq_parameter_set_id;
    return kInvalidStream;
  }

  sps = GetSPS(pps->seq_parameter_set_id);
  TRUE_OR_RETURN(sps);

  READ_BOOL_OR_RETURN(&pps->entropy_coding_mode_flag);
  READ_BOOL_OR_RETURN(&pps->bottom_field_pic_order_in_frame_present_flag);

  READ_UE_OR_RETURN(&pps->num_slice_groups_minus1);
  // More than one slice group adds a map description at this point. It is not read here, so the
  // fields behind it could not be found.
  if (pps->num_slice_groups_minus1 > 0) {
    DVLOG(1) << "Slice groups not supported";
    return kUnsupportedStream;
  }

  READ_UE_OR_RETURN(&pps->num_ref_idx_l0_default_active_minus1);
  // Up to 32 references are allowed here, as a PPS may serve field slices; ParseSliceHeader
  // applies the lower limit for frames.
  TRUE_OR_RETURN(pps->num_ref_idx_l0_default_active_minus1 < 32);

  READ_UE_OR_RETURN(&pps->num_ref_idx_l1_default_active_minus1);
  TRUE_OR_RETURN(pps->num_ref_idx_l1_default_active_minus1 < 32);

  READ_BOOL_OR_RETURN(&pps->weighted_pred_flag);
  READ_BITS_OR_RETURN(2, &pps->weighted_bipred_idc);
  TRUE_OR_RETURN(pps->weighted_bipred_idc < 3);

  READ_SE_OR_RETURN(&pps->pic_init_qp_minus26);
  // Adding 26 gives an initial quantiser between 0 and 51.
  IN_RANGE_OR_RETURN(pps->pic_init_qp_minus26, -26, 25);

  READ_SE_OR_RETURN(&pps->pic_init_qs_minus26);
  IN_RANGE_OR_RETURN(pps->pic_init_qs_minus26, -26, 25);

  READ_SE_OR_RETURN(&pps->chroma_qp_index_offset);
  IN_RANGE_OR_RETURN(pps->chroma_qp_index_offset, -12, 12);
  // The second offset is coded in the optional part below. Without that part it equals the first
  // one.
  pps->second_chroma_qp_index_offset = pps->chroma_qp_index_offset;

  READ_BOOL_OR_RETURN(&pps->deblocking_filter_control_present_flag);
  READ_BOOL_OR_RETURN(&pps->constrained_intra_pred_flag);
  READ_BOOL_OR_RETURN(&pps->redundant_pic_cnt_present_flag);

  // Nothing else announces the optional tail: it exists if there is data before the trailing bits
  // of the unit. If it is absent, both flags stay false and the scaling lists are not filled.
  if (bit_reader_.HasMoreRBSPData()) {
    READ_BOOL_OR_RETURN(&pps->transform_8x8_mode_flag);
    READ_BOOL_OR_RETURN(&pps->pic_scaling_matrix_present_flag);

    if (pps->pic_scaling_matrix_present_flag) {
      DVLOG(4) << "Picture scaling matrix present";
      res = ParsePPSScalingLists(*sps, pps.get());
      if (res != kOk)
        return res;
    }

    READ_SE_OR_RETURN(&pps->second_chroma_qp_index_offset);
  }

  *pps_id = pps->pic_parameter_set_id;
  active_pps_[*pps_id] = std::move(pps);

  return kOk;
}

// Reads commands until the end marker 3, which is stored as the last entry. The count of active
// references plays no part.
H264Parser::Result H264Parser::ParseRefPicListModification(
    int /* num_ref_idx_active_minus1 */, H264ModificationOfPicNum* ref_list_mods) {
  H264ModificationOfPicNum* pic_num_mod;

  for (int i = 0; i < 32; ++i) {
    pic_num_mod = &ref_list_mods[i];
    READ_UE_OR_RETURN(&pic_num_mod->modification_of_pic_nums_idc);
    TRUE_OR_RETURN(pic_num_mod->modification_of_pic_nums_idc < 4);

    switch (pic_num_mod->modification_of_pic_nums_idc) {
      case 0:
      // Both commands carry a difference of picture numbers; 0 subtracts it and 1 adds it.
      case 1:
        READ_UE_OR_RETURN(&pic_num_mod->abs_diff_pic_num_minus1);
        break;

      case 2:
        READ_UE_OR_RETURN(&pic_num_mod->long_term_pic_num);
        break;

      case 3:
        // The flag in the slice header promised at least one change, so a list that ends at once
        // contradicts it.
        if (i == 0)
          return kInvalidStream;
        return kOk;

      default:
        return kInvalidStream;
    }
  }

  // A full list must still be closed by its end marker.
  int modification_of_pic_nums_idc;
  // This marker goes to a local variable, so a list of 32 commands holds no 3. Code that walks the
  // list must stop after 32 entries too.
  READ_UE_OR_RETURN(&modification_of_pic_nums_idc);
  TRUE_OR_RETURN(modification_of_pic_nums_idc == 3);

  return kOk;
}

H264Parser::Result H264Parser::ParseRefPicListModifications(H264SliceHeader* shdr) {
  Result res;

  if (!shdr->IsISlice() && !shdr->IsSISlice()) {
    READ_BOOL_OR_RETURN(&shdr->ref_pic_list_modification_flag_l0);
    if (shdr->ref_pic_list_modification_flag_l0) {
      res = ParseRefPicListModification(shdr->num_ref_idx_l0_active_minus1,
                                        shdr->ref_pic_list_modifications_l0);
      if (res != kOk)
        return res;
    }
  }

  if (shdr->IsBSlice()) {
    READ_BOOL_OR_RETURN(&shdr->ref_pic_list_modification_flag_l1);
    if (shdr->ref_pic_list_modification_flag_l1) {
      res = ParseRefPicListModification(shdr->num_ref_idx_l1_active_minus1,
                                        shdr->ref_pic_list_modifications_l1);
      if (res != kOk)
        return res;
    }
  }

  return kOk;
}

// Stores the weight and offset in force for every active reference, filling in neutral ones where
// the stream has none. The two flag fields are reused for each entry, so afterwards they describe
// the last one and not the list.
H264Parser::Result H264Parser::ParseWeightingFactors(int num_ref_idx_active_minus1,
                                                     int chroma_array_type,
                                                     int luma_log2_weight_denom,
                                                     int chroma_log2_weight_denom,
                                                     H264WeightingFactors* w_facts) {
  // A weight is divided by 2^denominator when applied, so this value means a factor of 1: a
  // denominator of 5 gives 32.
  const int def_luma_weight = 1 << luma_log2_weight_denom;
  const int def_chroma_weight = 1 << chroma_log2_weight_denom;

  for (int i = 0; i < num_ref_idx_active_minus1 + 1; ++i) {
    READ_BOOL_OR_RETURN(&w_facts->luma_weight_flag);
    if (w_facts->luma_weight_flag) {
      READ_SE_OR_RETURN(&w_facts->luma_weight[i]);
      IN_RANGE_OR_RETURN(w_facts->luma_weight[i], -128, 127);

      READ_SE_OR_RETURN(&w_facts->luma_offset[i]);
      IN_RANGE_OR_RETURN(w_facts->luma_offset[i], -128, 127);
    } else {
      w_facts->luma_weight[i] = def_luma_weight;
      w_facts->luma_offset[i] = 0;
    }

    if (chroma_array_type != 0) {
      READ_BOOL_OR_RETURN(&w_facts->chroma_weight_flag);
      if (w_facts->chroma_weight_flag) {
        // Index 0 is Cb and index 1 is Cr, and one flag covers both.
        for (int j = 0; j < 2; ++j) {
          READ_SE_OR_RETURN(&w_facts->chroma_weight[i][j]);
          IN_RANGE_OR_RETURN(w_facts->chroma_weight[i][j], -128, 127);

          READ_SE_OR_RETURN(&w_facts->chroma_offset[i][j]);
          IN_RANGE_OR_RETURN(w_facts->chroma_offset[i][j], -128, 127);
        }
      } else {
        for (int j = 0; j < 2; ++j) {
          w_facts->chroma_weight[i][j] = def_chroma_weight;
          w_facts->chroma_offset[i][j] = 0;
        }
      }
    }
  }

  return kOk;
}

// Reads the denominators shared by both lists, then the weights themselves. The active reference
// counts must be final by now, as they set how many entries are read.
H264Parser::Result H264Parser::ParsePredWeightTable(const H264SPS& sps,
                                                    H264SliceHeader* shdr) {
  READ_UE_OR_RETURN(&shdr->luma_log2_weight_denom);
  TRUE_OR_RETURN(shdr->luma_log2_weight_denom < 8);

  if (sps.chroma_array_type != 0)
    READ_UE_OR_RETURN(&shdr->chroma_log2_weight_denom);
  // Without chroma the denominator keeps the 0 from the cleared header and passes. The limit of 7
  // keeps the shifts in ParseWeightingFactors at 128 or less.
  TRUE_OR_RETURN(shdr->chroma_log2_weight_denom < 8);

  Result res = ParseWeightingFactors(shdr->num_ref_idx_l0_active_minus1, sps.chroma_array_type,
                                     shdr->luma_log2_weight_denom,
                                     shdr->chroma_log2_weight_denom, &shdr->pred_weight_table_l0);
  if (res != kOk)
    return res;

  if (shdr->IsBSlice()) {
    res = ParseWeightingFactors(shdr->num_ref_idx_l1_active_minus1, sps.chroma_array_type,
                                shdr->luma_log2_weight_denom, shdr->chroma_log2_weight_denom,
                                &shdr->pred_weight_table_l1);
    if (res != kOk)
      return res;
  }

  return kOk;
}

// Reads how the current picture and older ones are to be marked as references. Commands are stored
// up to and including the closing 0, which tells a user of the list where to stop.
H264Parser::Result H264Parser::ParseDecRefPicMarking(H264SliceHeader* shdr) {
  const int64_t bits_left_at_start = bit_reader_.NumBitsLeft();

  // An IDR picture drops all earlier references, so two flags replace the command list.
  if (shdr->idr_pic_flag) {
    READ_BOOL_OR_RETURN(&shdr->no_output_of_prior_pics_flag);
    READ_BOOL_OR_RETURN(&shdr->long_term_reference_flag);
  } else {
    READ_BOOL_OR_RETURN(&shdr->adaptive_ref_pic_marking_mode_flag);

    H264DecRefPicMarking* marking;
    if (shdr->adaptive_ref_pic_marking_mode_flag) {
      size_t i;
      for (i = 0; i < arraysize(shdr->ref_pic_marking); ++i) {
        marking = &shdr->ref_pic_marking[i];

        READ_UE_OR_RETURN(&marking->memory_mgmnt_control_operation);
        if (marking->memory_mgmnt_control_operation == 0)
          break;

        // The operands depend on the command. Command 3 has two, the picture difference here and
        // the frame index below, and they must be read in this order. Command 5 has none.
        if (marking->memory_mgmnt_control_operation == 1 ||
            marking->memory_mgmnt_control_operation == 3)
          READ_UE_OR_RETURN(&marking->difference_of_pic_nums_minus1);

        if (marking->memory_mgmnt_control_operation == 2)
          READ_UE_OR_RETURN(&marking->long_term_pic_num);

        if (marking->memory_mgmnt_control_operation == 3 ||
            marking->memory_mgmnt_control_operation == 6)
          READ_UE_OR_RETURN(&marking->long_term_frame_idx);

        if (marking->memory_mgmnt_control_operation == 4)
          READ_UE_OR_RETURN(&marking->max_long_term_frame_idx_plus1);

        if (marking->memory_mgmnt_control_operation > 6)
          return kInvalidStream;
      }

      // The loop ran to the end without a closing 0, so the list does not fit the array.
      if (i == arraysize(shdr->ref_pic_marking)) {
        DVLOG(1) << "Ran out of dec ref pic marking fields";
        return kUnsupportedStream;
      }
    }
  }

  // The bits consumed since the start of this method, flags and closing 0 included.
  shdr->dec_ref_pic_marking_bit_size = bits_left_at_start - bit_reader_.NumBitsLeft();
  return kOk;
}

// Reads the header fields in stream order; the presence of many depends on the PPS, the SPS or
// earlier fields. The bits come from bit_reader_ and not from |nalu|, so |nalu| must be the unit
// that AdvanceToNextNALU returned last. After an error |shdr| is partly filled.
H264Parser::Result H264Parser::ParseSliceHeader(const H264NALU& nalu, H264SliceHeader* shdr) {
  const H264SPS* sps;
  const H264PPS* pps;
  Result res;

  // Lets a caller reuse one header object for many slices: fields absent from this slice read as 0
  // and not as values of the last one.
  memset(static_cast<void*>(shdr), 0, sizeof(*shdr));

  // Unit type 5 is a slice of an IDR picture.
  shdr->idr_pic_flag = (nalu.nal_unit_type == 5);
  shdr->nal_ref_idc = nalu.nal_ref_idc;
  shdr->nalu_data = nalu.data;
  shdr->nalu_size = nalu.size;

  READ_UE_OR_RETURN(&shdr->first_mb_in_slice);
  READ_UE_OR_RETURN(&shdr->slice_type);
  TRUE_OR_RETURN(shdr->slice_type < 10);

  READ_UE_OR_RETURN(&shdr->pic_parameter_set_id);

  // The slice names its PPS, and the PPS names the SPS. If either is not stored, the widths and
  // presence of the next fields are unknown and parsing stops.
  pps = GetPPS(shdr->pic_parameter_set_id);
  TRUE_OR_RETURN(pps);

  sps = GetSPS(pps->seq_parameter_set_id);
  TRUE_OR_RETURN(sps);

  // Such slices carry a plane id before frame_num, and it is not read here.
  if (sps->separate_colour_plane_flag)
    return kUnsupportedStream;

  // The width comes from the SPS: a stored 0 means 4 bits and 12 means 16.
  READ_BITS_OR_RETURN(sps->log2_max_frame_num_minus4 + 4, &shdr->frame_num);
  if (!sps->frame_mbs_only_flag) {
    READ_BOOL_OR_RETURN(&shdr->field_pic_flag);
    if (shdr->field_pic_flag) {
      DVLOG(1) << "Interlaced streams not supported";
      return kUnsupportedStream;
    }
  }

  if (shdr->idr_pic_flag)
    READ_UE_OR_RETURN(&shdr->idr_pic_id);

  // Marks where the picture order fields begin, so that their length can be taken after either
  // branch. It is 0 for type 2, which codes none.
  const int64_t bits_left_at_pic_order_cnt_start = bit_reader_.NumBitsLeft();
  if (sps->pic_order_cnt_type == 0) {
    READ_BITS_OR_RETURN(sps->log2_max_pic_order_cnt_lsb_minus4 + 4, &shdr->pic_order_cnt_lsb);
    if (pps->bottom_field_pic_order_in_frame_present_flag && !shdr->field_pic_flag)
      READ_SE_OR_RETURN(&shdr->delta_pic_order_cnt_bottom);
  }

  if (sps->pic_order_cnt_type == 1 && !sps->delta_pic_order_always_zero_flag) {
    READ_SE_OR_RETURN(&shdr->delta_pic_order_cnt0);
    if (pps->bottom_field_pic_order_in_frame_present_flag && !shdr->field_pic_flag)
      READ_SE_OR_RETURN(&shdr->delta_pic_order_cnt1);
  }

  shdr->pic_order_cnt_bit_size = bits_left_at_pic_order_cnt_start - bit_reader_.NumBitsLeft();

  if (pps->redundant_pic_cnt_present_flag) {
    READ_UE_OR_RETURN(&shdr->redundant_pic_cnt);
    TRUE_OR_RETURN(shdr->redundant_pic_cnt < 128);
  }

  if (shdr->IsBSlice())
    READ_BOOL_OR_RETURN(&shdr->direct_spatial_mv_pred_flag);

  if (shdr->IsPSlice() || shdr->IsSPSlice() || shdr->IsBSlice()) {
    READ_BOOL_OR_RETURN(&shdr->num_ref_idx_active_override_flag);
    if (shdr->num_ref_idx_active_override_flag) {
      READ_UE_OR_RETURN(&shdr->num_ref_idx_l0_active_minus1);
      if (shdr->IsBSlice())
        READ_UE_OR_RETURN(&shdr->num_ref_idx_l1_active_minus1);
    } else {
      shdr->num_ref_idx_l0_active_minus1 = pps->num_ref_idx_l0_default_active_minus1;
      if (shdr->IsBSlice()) {
        shdr->num_ref_idx_l1_active_minus1 = pps->num_ref_idx_l1_default_active_minus1;
      }
    }
  }
  // Field slices were refused above, so 16 references is the limit.
  TRUE_OR_RETURN(shdr->num_ref_idx_l0_active_minus1 < 16);
  // Defaults from 16 to 31 pass ParsePPS and are stopped by these two checks.
  TRUE_OR_RETURN(shdr->num_ref_idx_l1_active_minus1 < 16);

  // Slice extension units use their own syntax for list changes, which is not read here.
  if (nalu.nal_unit_type == H264NALU::kCodedSliceExtension) {
    return kUnsupportedStream;
  } else {
    res = ParseRefPicListModifications(shdr);
    if (res != kOk)
      return res;
  }

  // For B slices just mode 1 puts a table in the stream; in mode 2 the decoder derives the weights
  // itself.
  if ((pps->weighted_pred_flag && (shdr->IsPSlice() || shdr->IsSPSlice())) ||
      (pps->weighted_bipred_idc == 1 && shdr->IsBSlice())) {
    res = ParsePredWeightTable(*sps, shdr);
    if (res != kOk)
      return res;
  }

  // Pictures with nal_ref_idc 0 are not used for reference and carry no marking.
  if (nalu.nal_ref_idc != 0) {
    res = ParseDecRefPicMarking(shdr);
    if (res != kOk)
      return res;
  }

  if (pps->entropy_coding_mode_flag && !shdr->IsISlice() && !shdr->IsSISlice()) {
    READ_UE_OR_RETURN(&shdr->cabac_init_idc);
    TRUE_OR_RETURN(shdr->cabac_init_idc < 3);
  }

  READ_SE_OR_RETURN(&shdr->slice_qp_delta);

  // Both types carry the second quantiser, but the switch flag in front of it exists in SP slices
  // alone.
  if (shdr->IsSPSlice() || shdr->IsSISlice()) {
    if (shdr->IsSPSlice())
      READ_BOOL_OR_RETURN(&shdr->sp_for_switch_flag);
    READ_SE_OR_RETURN(&shdr->slice_qs_delta);
  }

  if (pps->deblocking_filter_control_present_flag) {
    READ_UE_OR_RETURN(&shdr->disable_deblocking_filter_idc);
    TRUE_OR_RETURN(shdr->disable_deblocking_filter_idc < 3);

    // Mode 1 turns the deblocking filter off, so no offsets follow. The offsets are stored halved:
    // -6 to 6 stands for -12 to 12.
    if (shdr->disable_deblocking_filter_idc != 1) {
      READ_SE_OR_RETURN(&shdr->slice_alpha_c0_offset_div2);
      IN_RANGE_OR_RETURN(shdr->slice_alpha_c0_offset_div2, -6, 6);

      READ_SE_OR_RETURN(&shdr->slice_beta_offset_div2);
      IN_RANGE_OR_RETURN(shdr->slice_beta_offset_div2, -6, 6);
    }
  }

  // The slice data follows; only the header is read.
  shdr->header_bit_size = (shdr->nalu_size - bit_reader_.NumEmulationPreventionBytesRead()) * 8 -
                          bit_reader_.NumBitsLeft();
  // header_bit_size counts from the unit's header byte and leaves out emulation prevention bytes.
  // With 100 bytes, one of them such a byte, and 742 bits left, it is 99 * 8 - 742 = 50.
  return kOk;
}

// Reads the type and size of the first message in the unit, and the content if it is a recovery
// point. For other types the result is still kOk, with the payload left unread.
H264Parser::Result H264Parser::ParseSEI(H264SEIMessage* sei_msg) {
  memset(static_cast<void*>(sei_msg), 0, sizeof(*sei_msg));

  // 255 for every 0xff byte, plus the byte that ends the run; a value above
  // |max| is a stream error.
  auto read_value = [this](int64_t max, int* value) {
    // FF FF 05 gives 255 + 255 + 5 = 515. The 64-bit sum is compared after each byte, so a long
    // run of FF ends with an error before it can overflow.
    int64_t sum = 0;
    int byte;
    do {
      READ_BITS_OR_RETURN(8, &byte);
      sum += byte;
      if (sum > max)
        return kInvalidStream;
    } while (byte == 0xff);
    *value = static_cast<int>(sum);
    return kOk;
  };

  // The macro inside the lambda returns from the lambda alone, so its result has to be tested
  // here.
  if (read_value(std::numeric_limits<int>::max(), &sei_msg->type) != kOk)
    return kInvalidStream;
  // The payload lies within this NAL unit.
  const int64_t max_payload_size =
      std::min<int64_t>(bit_reader_.NumBitsLeft() / 8, std::numeric_limits<int>::max());
  // The limit was taken before the size bytes were read, so the size is compared again with what
  // is left. With 10 bytes left and a size byte of 10, the first test passes, but 9 bytes remain
  // and the message is refused.
  if (read_value(max_payload_size, &sei_msg->payload_size) != kOk ||
      sei_msg->payload_size > bit_reader_.NumBitsLeft() / 8) {
    DVLOG(1) << "Error in stream: SEI payload larger than its NAL unit";
    return kInvalidStream;
  }

  DVLOG(4) << "Found SEI message type: " << sei_msg->type
           << " payload size: " << sei_msg->payload_size;

  switch (sei_msg->type) {
    case H264SEIMessage::kSEIRecoveryPoint:
      READ_UE_OR_RETURN(&sei_msg->recovery_point.recovery_frame_cnt);
      READ_BOOL_OR_RETURN(&sei_msg->recovery_point.exact_match_flag);
      READ_BOOL_OR_RETURN(&sei_msg->recovery_point.broken_link_flag);
      READ_BITS_OR_RETURN(2, &sei_msg->recovery_point.changing_slice_group_idc);
      break;

    // An unknown type is legal in a stream and no reason to fail.
    default:
      DVLOG(4) << "Unsupported SEI message";
      break;
  }

  return kOk;
}

// static
VideoCodecProfile H264Parser::ProfileIDCToVideoCodecProfile(int profile_idc) {
  // Only the number decides; the constraint flags that ParseSPS stores have no influence on the
  // result.
  switch (profile_idc) {
    case H264SPS::kProfileIDCBaseline:
      return H264PROFILE_BASELINE;
    case H264SPS::kProfileIDCMain:
      return H264PROFILE_MAIN;
    case H264SPS::kProfileIDCHigh:
      return H264PROFILE_HIGH;
    case H264SPS::kProfileIDHigh10:
      return H264PROFILE_HIGH10PROFILE;
    case H264SPS::kProfileIDHigh422:
      return H264PROFILE_HIGH422PROFILE;
    case H264SPS::kProfileIDHigh444Predictive:
      return H264PROFILE_HIGH444PREDICTIVEPROFILE;
    case H264SPS::kProfileIDScalableBaseline:
      return H264PROFILE_SCALABLEBASELINE;
    case H264SPS::kProfileIDScalableHigh:
      return H264PROFILE_SCALABLEHIGH;
    case H264SPS::kProfileIDStereoHigh:
      return H264PROFILE_STEREOHIGH;
    case H264SPS::kProfileIDSMultiviewHigh:
      return H264PROFILE_MULTIVIEWHIGH;
  }
  // ParseSPS does not call this method, so an SPS with an unlisted profile can still be parsed and
  // stored.
  DVLOG(1) << "unknown video profile: " << profile_idc;
  return VIDEO_CODEC_PROFILE_UNKNOWN;
}

}  // namespace media
