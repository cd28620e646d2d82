/*
 * Checks the parser mainly on streams built in memory, plus one recorded file parsed from end to
 * end. NaluWriter turns fields into complete NAL units, and the Make functions use it to write an
 * SPS, a PPS and a slice that agree on ids and field widths, so a change to one usually calls for
 * a change to the others. ParseNext advances and dispatches by unit type, which lets table-driven
 * cases compare just result codes. Where the parsed values matter, a test reads them back through
 * the getters or calls the parse method itself. Streams are borrowed by the parser, so each buffer
 * has to outlive its use.
 */
#include "media/filters/h264_parser.h"

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "base/files/memory_mapped_file.h"
#include "base/logging.h"
#include "gtest/gtest.h"
#include "media/base/subsample_entry.h"
#include "media/base/test_data_util.h"
#include "media/base/test_media_manifest.h"

namespace media {

namespace {

// Writes RBSP bits and wraps them into an Annex B NAL unit.
class NaluWriter {
 public:
  // Most significant bit first, as the bitstream is read. |n| may be at most 32, the width of
  // |value|; 0 writes nothing.
  void Bits(uint32_t value, int n) {
    for (int i = n - 1; i >= 0; --i)
      bits_.push_back((value >> i) & 1);
  }
  void Flag(bool value) { Bits(value, 1); }
  void UE(uint32_t value) {
    // Exp-Golomb codes value + 1, so 64 bits are needed: the largest uint32_t would wrap to 0.
    const uint64_t code = static_cast<uint64_t>(value) + 1;
    int len = 0;
    // Ends with |len| as the number of bits after the leading one. For value 4 the code is 5,
    // binary 101, so |len| is 2 and the output is 00 101.
    while ((code >> len) > 1)
      ++len;
    Bits(0, len);
    for (int i = len; i >= 0; --i)
      bits_.push_back((code >> i) & 1);
  }
  void SE(int value) {
    // Signed values map to unsigned ones as 1 to 1, -1 to 2, 2 to 3 and -3 to 6. The arithmetic is
    // widened because doubling 1073741824, which the ParameterSets test does, would overflow an
    // int.
    const int64_t v = value;
    UE(static_cast<uint32_t>(v > 0 ? 2 * v - 1 : -2 * v));
  }

  // Start code, header byte, the bits with a stop bit, emulation prevention.
  std::vector<uint8_t> Nalu(int nal_ref_idc, int nal_unit_type) const {
    // Works on a copy, so the stop bit and padding do not become part of the writer's own bits.
    std::vector<bool> bits = bits_;
    // The stop bit goes in even when the bits already fill whole bytes; they then gain a final
    // 0x80.
    bits.push_back(1);
    while (bits.size() % 8)
      bits.push_back(0);
    // Reference index 3 with type 7 makes the header byte 0x67. The forbidden top bit stays 0 for
    // indices up to 3.
    std::vector<uint8_t> out = {0, 0, 0, 1,
                                static_cast<uint8_t>(nal_ref_idc << 5 | nal_unit_type)};
    // Counts the zero bytes at the end of the payload written so far. It can start at 0 because
    // the header byte before the payload is not zero for the unit types used here.
    int zeros = 0;
    for (size_t i = 0; i < bits.size(); i += 8) {
      uint8_t byte = 0;
      for (size_t j = 0; j < 8; ++j)
        byte = static_cast<uint8_t>(byte << 1 | bits[i + j]);
      // After two zeros a byte of 0 to 3 could be read as a start code or as an escape, so a 3
      // goes in between: 00 00 01 becomes 00 00 03 01. The count restarts there, and the byte
      // itself is then counted below.
      if (zeros >= 2 && byte <= 3) {
        out.push_back(3);
        zeros = 0;
      }
      out.push_back(byte);
      zeros = byte == 0 ? zeros + 1 : 0;
    }
    return out;
  }

 private:
  std::vector<bool> bits_;
};

struct SpsOptions {
  // Types 0 and 1 add their own fields to the SPS; for another value MakeSps writes nothing more
  // about picture order.
  int poc_type = 0;
  // Written for type 1 alone, preceded by its length.
  std::vector<int> offsets_for_ref_frame;
  int aspect_ratio_idc = -1;  // No VUI when negative.
};

// The calls follow the syntax order of the standard. The fields carry no tags, so a missing or
// extra one shifts the meaning of everything after it.
std::vector<uint8_t> MakeSps(const SpsOptions& options) {
  NaluWriter w;
  w.Bits(66, 8);  // profile_idc: baseline, no chroma syntax.
  w.Bits(0, 8);   // constraint flags and reserved bits.
  w.Bits(30, 8);  // level_idc
  w.UE(0);        // seq_parameter_set_id
  w.UE(0);        // log2_max_frame_num_minus4
  w.UE(options.poc_type);
  if (options.poc_type == 0) {
    w.UE(0);  // log2_max_pic_order_cnt_lsb_minus4
  } else if (options.poc_type == 1) {
    // In order: delta_pic_order_always_zero_flag, offset_for_non_ref_pic,
    // offset_for_top_to_bottom_field and the number of offsets in the cycle.
    w.Flag(false);
    w.SE(0);
    w.SE(0);
    w.UE(options.offsets_for_ref_frame.size());
    for (int offset : options.offsets_for_ref_frame)
      w.SE(offset);
  }
  w.UE(1);         // max_num_ref_frames
  w.Flag(false);   // gaps_in_frame_num_value_allowed_flag
  // 20 macroblocks by 15 map units of 16 pixels give the 320x240 that ParameterSets expects.
  w.UE(19);        // pic_width_in_mbs_minus1
  w.UE(14);        // pic_height_in_map_units_minus1
  w.Flag(true);    // frame_mbs_only_flag
  w.Flag(true);    // direct_8x8_inference_flag
  w.Flag(false);   // frame_cropping_flag
  // The vui_parameters_present_flag; the one written next is aspect_ratio_info_present_flag.
  w.Flag(options.aspect_ratio_idc >= 0);
  if (options.aspect_ratio_idc >= 0) {
    w.Flag(true);
    w.Bits(options.aspect_ratio_idc, 8);
    // 255 announces an explicit ratio, so a 16-bit width and height follow; other values are
    // indices into the standard's table and take no more bits.
    if (options.aspect_ratio_idc == 255) {
      w.Bits(4, 16);
      w.Bits(3, 16);
    }
    // Eight presence flags of one bit, all off, so none of their optional fields has to be
    // written.
    w.Bits(0, 8);  // no overscan, signal type, chroma loc, timing, HRD, ...
  }
  return w.Nalu(3, H264NALU::kSPS);
}

// The defaults give a PPS that is accepted after MakeSps; tests change one field to make it fail.
struct PpsOptions {
  int sps_id = 0;
  int num_slice_groups_minus1 = 0;
  int num_ref_idx_l0_default_active_minus1 = 0;
};

std::vector<uint8_t> MakePps(const PpsOptions& options) {
  NaluWriter w;
  w.UE(0);  // pic_parameter_set_id
  w.UE(options.sps_id);
  w.Flag(false);  // entropy_coding_mode_flag
  w.Flag(false);  // bottom_field_pic_order_in_frame_present_flag
  // A nonzero count would call for slice group syntax next. None is written, as the test that sets
  // it expects kUnsupportedStream.
  w.UE(options.num_slice_groups_minus1);
  w.UE(options.num_ref_idx_l0_default_active_minus1);
  // The list 1 default, num_ref_idx_l1_default_active_minus1.
  w.UE(0);
  w.Flag(false);  // weighted_pred_flag
  w.Bits(0, 2);   // weighted_bipred_idc
  // These two are pic_init_qp_minus26 and pic_init_qs_minus26.
  w.SE(0);
  w.SE(0);
  // Not zero, so the test can tell a second offset copied from this one from a field left at 0.
  w.SE(-3);       // chroma_qp_index_offset
  w.Flag(true);   // deblocking_filter_control_present_flag
  // constrained_intra_pred_flag, then redundant_pic_cnt_present_flag. The second being off is why
  // MakeSlice writes no redundant_pic_cnt.
  w.Flag(false);
  w.Flag(false);
  // The payload stops here, without the optional transform and scaling fields, which exercises the
  // parser's check for more data.
  return w.Nalu(3, H264NALU::kPPS);
}

// A slice of the SPS and PPS above.
std::vector<uint8_t> MakeSlice(bool idr, int slice_type, int alpha_offset_div2) {
  NaluWriter w;
  w.UE(0);  // first_mb_in_slice
  w.UE(slice_type);
  w.UE(0);      // pic_parameter_set_id
  // Four bits because log2_max_frame_num_minus4 is 0. No field_pic_flag follows, as the SPS says
  // the stream has only frames.
  w.Bits(1, 4); // frame_num
  if (idr)
    w.UE(0);    // idr_pic_id
  // Four bits for the same reason as frame_num. The PPS flag for a bottom field delta is off, so
  // nothing comes after it.
  w.Bits(2, 4); // pic_order_cnt_lsb
  if (slice_type % 5 == H264SliceHeader::kPSlice) {
    w.Flag(false);  // num_ref_idx_active_override_flag
    w.Flag(false);  // ref_pic_list_modification_flag_l0
  }
  // Non-IDR slices are written with nal_ref_idc 0, for which the syntax has no reference marking
  // at all.
  if (idr) {
    w.Flag(false);  // no_output_of_prior_pics_flag
    w.Flag(true);   // long_term_reference_flag
  }
  w.SE(0);  // slice_qp_delta
  // 0 leaves the filter on, so the two offsets follow. They are present at all because MakePps
  // sets deblocking_filter_control_present_flag.
  w.UE(0);  // disable_deblocking_filter_idc
  w.SE(alpha_offset_div2);
  w.SE(0);
  return w.Nalu(idr ? 3 : 0, idr ? H264NALU::kIDRSlice : H264NALU::kNonIDRSlice);
}

// Runs |parser| to the next unit of |stream| and parses it by type.
H264Parser::Result ParseNext(H264Parser* parser, int* type) {
  H264NALU nalu;
  H264Parser::Result result = parser->AdvanceToNextNALU(&nalu);
  *type = nalu.nal_unit_type;
  // The parse calls read the payload the advance leaves the reader on, so a failed advance must
  // return before them.
  if (result != H264Parser::kOk)
    return result;
  int id;
  // Header and message are dropped on return. Tests that look at their fields advance and parse by
  // themselves.
  H264SliceHeader shdr;
  H264SEIMessage sei;
  switch (nalu.nal_unit_type) {
    case H264NALU::kSPS:
      return parser->ParseSPS(&id);
    case H264NALU::kPPS:
      return parser->ParsePPS(&id);
    case H264NALU::kIDRSlice:
    case H264NALU::kNonIDRSlice:
      return parser->ParseSliceHeader(nalu, &shdr);
    case H264NALU::kSEIMessage:
      return parser->ParseSEI(&sei);
    // Units without a parse method, such as delimiters, count as read successfully.
    default:
      return H264Parser::kOk;
  }
}

// Parts made by NaluWriter begin with their own start code, so joining them needs no separator.
std::vector<uint8_t> Concat(const std::vector<std::vector<uint8_t>>& parts) {
  std::vector<uint8_t> out;
  for (const auto& part : parts)
    out.insert(out.end(), part.begin(), part.end());
  return out;
}

}  // namespace

class H264SPSTest : public ::testing::Test {
 public:
  // Describes 848x480 progressive 4:2:0 video: 53 macroblocks across and 30 map units down, 16
  // pixels each, with cropping left off.
  std::unique_ptr<H264SPS> MakeSampleSPS() {
    std::unique_ptr<H264SPS> sps(new H264SPS());
    sps->profile_idc = 100;
    sps->level_idc = 30;
    sps->chroma_format_idc = 1;
    sps->log2_max_pic_order_cnt_lsb_minus4 = 2;
    sps->max_num_ref_frames = 5;
    sps->pic_width_in_mbs_minus1 = 52;
    sps->pic_height_in_map_units_minus1 = 29;
    sps->frame_mbs_only_flag = true;
    sps->direct_8x8_inference_flag = true;
    sps->vui_parameters_present_flag = true;
    sps->timing_info_present_flag = true;
    sps->num_units_in_tick = 1;
    sps->time_scale = 48;
    sps->fixed_frame_rate_flag = true;
    sps->bitstream_restriction_flag = true;
    sps->max_num_reorder_frames = 2;
    sps->max_dec_frame_buffering = 5;
    sps->chroma_array_type = 1;
    return sps;
  }
};

TEST_F(H264SPSTest, GetCodedSize) {
  std::unique_ptr<H264SPS> sps = MakeSampleSPS();
  EXPECT_EQ(gfx::Size(848, 480), sps->GetCodedSize());

  // Interlaced map units are pairs of lines.
  sps->frame_mbs_only_flag = false;
  EXPECT_EQ(gfx::Size(848, 960), sps->GetCodedSize());

  sps->frame_mbs_only_flag = true;
  // Adding 1 already exceeds an int, so the size must come back empty and not as a wrapped number.
  sps->pic_width_in_mbs_minus1 = std::numeric_limits<int>::max();
  EXPECT_EQ(base::nullopt, sps->GetCodedSize());
}

TEST_F(H264SPSTest, GetVisibleRect) {
  std::unique_ptr<H264SPS> sps = MakeSampleSPS();
  EXPECT_EQ(gfx::Rect(0, 0, 848, 480), sps->GetVisibleRect());

  // In 4:2:0 an offset step is 2 pixels. Left 422 and right 1 remove 844 + 2 of 848 and leave 2
  // columns; 423 and 1 remove all 848, which is refused. Doubling 1073741824 goes beyond an int
  // and is refused too.
  const struct {
    int left, right, top, bottom;
    base::Optional<gfx::Rect> expected;
  } kCases[] = {
      {1, 2, 3, 4, gfx::Rect(2, 6, 842, 466)},
      {422, 1, 0, 0, gfx::Rect(844, 0, 2, 480)},
      {423, 1, 0, 0, base::nullopt},
      {1073741824, 0, 0, 0, base::nullopt},
  };
  // The offsets take effect only with this flag set.
  sps->frame_cropping_flag = true;
  for (const auto& c : kCases) {
    sps->frame_crop_left_offset = c.left;
    sps->frame_crop_right_offset = c.right;
    sps->frame_crop_top_offset = c.top;
    sps->frame_crop_bottom_offset = c.bottom;
    EXPECT_EQ(c.expected, sps->GetVisibleRect()) << c.left;
  }
}

TEST(H264ParserTest, StreamFileParsing) {
  base::FilePath file_path = GetTestDataFilePath("test-25fps.h264");
  const int num_nalus = GetTestFileInt("test-25fps.h264", "nal_units");

  base::MemoryMappedFile stream;
  ASSERT_TRUE(stream.Initialize(file_path))
      << "Couldn't open stream file: " << file_path.MaybeAsASCII();

  H264Parser parser;
  parser.SetStream(stream.data(), stream.length());

  int num_parsed_nalus = 0;
  while (true) {
    int type;
    H264Parser::Result res = ParseNext(&parser, &type);
    // The one regular way out of the loop. Another result that is not kOk trips the assertion
    // below, which returns from the test, so a bad unit cannot make it spin.
    if (res == H264Parser::kEOStream) {
      DVLOG(1) << "Number of successfully parsed NALUs before EOS: " << num_parsed_nalus;
      ASSERT_EQ(num_nalus, num_parsed_nalus);
      break;
    }
    ASSERT_EQ(H264Parser::kOk, res) << "unit " << num_parsed_nalus << " type " << type;
    ++num_parsed_nalus;
  }
}

TEST(H264ParserTest, FindStartCode) {
  int64_t offset;
  int64_t size;
  const uint8_t four_byte[] = {0xaa, 0x00, 0x00, 0x00, 0x00, 0x01, 0xbb};
  EXPECT_TRUE(H264Parser::FindStartCode(four_byte, sizeof(four_byte), &offset, &size));
  // The start code takes bytes 2 to 5. Of the four zeros just the last three belong to it; the one
  // at index 1 stays outside.
  EXPECT_EQ(2, offset);
  EXPECT_EQ(4, size);

  const uint8_t none[] = {0x00, 0x00, 0x02, 0x00, 0x00};
  EXPECT_FALSE(H264Parser::FindStartCode(none, sizeof(none), &offset, &size));
  // 5 - 2: the last two bytes are too few to hold a start code but could begin one if more data
  // came, so they remain unexamined.
  EXPECT_EQ(3, offset);
  EXPECT_EQ(0, size);
  // Fewer than three bytes leave nothing to examine.
  EXPECT_FALSE(H264Parser::FindStartCode(none, 2, &offset, &size));
  EXPECT_EQ(0, offset);
}

TEST(H264ParserTest, ScanUnits) {
  // Negated results can share the list with unit types because types are never negative and the
  // results used this way are nonzero. Types are the low five bits of the header: 0x65 gives 5,
  // 0x41 gives 1. 0xe5 has the top bit set.
  const struct {
    std::vector<uint8_t> stream;
    // Expected results: nal_unit_type for kOk, or -result otherwise.
    std::vector<int> units;
  } kCases[] = {
      {{0, 0, 1, 0x65, 0x88, 0, 0, 1, 0x41, 0x9a}, {5, 1, -H264Parser::kEOStream}},
      {{0xaa, 0, 0, 0, 1, 0x67, 0x42}, {7, -H264Parser::kEOStream}},
      {{1, 2, 3}, {-H264Parser::kEOStream}},
      // The forbidden bit fails the unit; scanning goes on after it.
      {{0, 0, 1, 0xe5, 0, 0, 1, 0x41}, {-H264Parser::kInvalidStream, 1}},
      // An empty unit ends the stream for good.
      {{0, 0, 1, 0, 0, 1, 0x67}, {-H264Parser::kEOStream, -H264Parser::kEOStream}},
      {{0, 0, 1, 0x41, 0, 0, 1}, {1, -H264Parser::kEOStream}},
  };
  for (size_t i = 0; i < arraysize(kCases); ++i) {
    H264Parser parser;
    parser.SetStream(kCases[i].stream.data(), kCases[i].stream.size());
    // The lists run on to the end of the stream, and one asks twice, to show that the end is
    // repeated.
    for (int expected : kCases[i].units) {
      H264NALU nalu;
      H264Parser::Result result = parser.AdvanceToNextNALU(&nalu);
      if (expected >= 0) {
        ASSERT_EQ(H264Parser::kOk, result) << "case " << i;
        EXPECT_EQ(expected, nalu.nal_unit_type) << "case " << i;
      } else {
        EXPECT_EQ(-expected, result) << "case " << i;
      }
    }
  }

  // Sizes and reference indices of the first case.
  H264Parser parser;
  parser.SetStream(kCases[0].stream.data(), kCases[0].stream.size());
  H264NALU nalu;
  ASSERT_EQ(H264Parser::kOk, parser.AdvanceToNextNALU(&nalu));
  // 0x65 and 0x88: the next start code is not part of the unit.
  EXPECT_EQ(2, nalu.size);
  EXPECT_EQ(3, nalu.nal_ref_idc);
  ASSERT_EQ(H264Parser::kOk, parser.AdvanceToNextNALU(&nalu));
  EXPECT_EQ(2, nalu.size);
  EXPECT_EQ(2, nalu.nal_ref_idc);
}

TEST(H264ParserTest, EncryptedRangesHideStartCodes) {
  // A 00 00 01 xx pattern inside encrypted payload stays in the unit.
  const uint8_t stream[] = {0, 0, 1, 0x65, 0x11, 0, 0, 1, 0x41, 0x22, 0, 0, 1, 0x41};
  // 5 clear bytes, then 5 encrypted ones: indices 5 to 9 hide the pattern there, and bytes 10 to
  // 13, past the last subsample, are clear.
  const std::vector<SubsampleEntry> subsamples = {SubsampleEntry(5, 5)};
  H264Parser parser;
  parser.SetEncryptedStream(stream, sizeof(stream), subsamples);
  H264NALU nalu;
  ASSERT_EQ(H264Parser::kOk, parser.AdvanceToNextNALU(&nalu));
  EXPECT_EQ(5, nalu.nal_unit_type);
  // Indices 3 to 9, header byte included, up to the clear start code at 10.
  EXPECT_EQ(7, nalu.size);
  ASSERT_EQ(H264Parser::kOk, parser.AdvanceToNextNALU(&nalu));
  EXPECT_EQ(1, nalu.nal_unit_type);
  EXPECT_EQ(1, nalu.size);

  // Only the header byte after a start code encrypted still hides it.
  Ranges<const uint8_t*> ranges;
  // Index 8 is the 0x41 right after the start code at 5 to 7, whose own bytes are clear here.
  ranges.Add(stream + 8, stream + 9);
  int64_t offset;
  int64_t size;
  ASSERT_TRUE(H264Parser::FindStartCodeInClearRanges(stream + 3, sizeof(stream) - 3, ranges,
                                                      &offset, &size));
  // Relative to the pointer passed in: index 10 of the stream less the 3 bytes skipped.
  EXPECT_EQ(7, offset);
  EXPECT_EQ(3, size);

  // A clear part beyond the stream leaves it all clear.
  parser.SetEncryptedStream(stream, sizeof(stream), {SubsampleEntry(60, 10)});
  int units = 0;
  while (parser.AdvanceToNextNALU(&nalu) == H264Parser::kOk)
    ++units;
  // With nothing encrypted, the pattern at index 5 splits the first unit, giving one more than
  // before.
  EXPECT_EQ(3, units);

  // An empty stream is accepted and has no units.
  parser.SetEncryptedStream(stream, 0, subsamples);
  EXPECT_EQ(H264Parser::kEOStream, parser.AdvanceToNextNALU(&nalu));
}

TEST(H264ParserTest, ExpGolombThroughRecoveryPoint) {
  // recovery_frame_cnt is ue(v); the three fields after it are 4 bits.
  const struct {
    // N zeros, a one and N more bits stand for 2^N - 1 plus those bits: 00111 is 3 + 3 = 6. With
    // 31 zeros and a zero suffix that is 2147483647, the largest int; a suffix of 1 goes one
    // beyond it, and 32 zeros are too many for any suffix.
    std::string prefix;  // Bits of recovery_frame_cnt.
    H264Parser::Result result;
    int value;
  } kCases[] = {
      {"1", H264Parser::kOk, 0},
      {"010", H264Parser::kOk, 1},
      {"011", H264Parser::kOk, 2},
      {"00111", H264Parser::kOk, 6},
      {std::string(31, '0') + "1" + std::string(31, '0'), H264Parser::kOk, 2147483647},
      {std::string(31, '0') + "1" + std::string(30, '0') + "1", H264Parser::kInvalidStream, 0},
      {std::string(32, '0') + "1", H264Parser::kInvalidStream, 0},
  };
  for (const auto& c : kCases) {
    NaluWriter w;
    w.Bits(6, 8);  // payload type: recovery point
    w.Bits(1, 8);
    for (char bit : c.prefix)
      w.Bits(bit == '1', 1);
    w.Bits(0b1000, 4);  // exact match, no broken link, idc 0
    const std::vector<uint8_t> nalu_bytes = w.Nalu(0, H264NALU::kSEIMessage);

    H264Parser parser;
    parser.SetStream(nalu_bytes.data(), nalu_bytes.size());
    H264NALU nalu;
    ASSERT_EQ(H264Parser::kOk, parser.AdvanceToNextNALU(&nalu));
    H264SEIMessage sei;
    EXPECT_EQ(c.result, parser.ParseSEI(&sei)) << c.prefix;
    // After a failure the message holds nothing to compare.
    if (c.result == H264Parser::kOk) {
      EXPECT_EQ(H264SEIMessage::kSEIRecoveryPoint, sei.type);
      EXPECT_EQ(c.value, sei.recovery_point.recovery_frame_cnt) << c.prefix;
      EXPECT_TRUE(sei.recovery_point.exact_match_flag);
      EXPECT_FALSE(sei.recovery_point.broken_link_flag);
    }
  }
}

TEST(H264ParserTest, SEIPayloadTypeAndSize) {
  // 8421504 * 255 + 127 is the largest int.
  const std::string kMaxIntRun = std::string(8421504, '\xff');
  const struct {
    const char* name;
    // Type and size are each a run of 0xff bytes, worth 255 apiece, closed by a smaller byte: ff
    // 01 is 256. The run above adds up to 2147483520, so a closing 0x7f reaches the int limit and
    // 0x80 passes it by one. Lengths are passed where a zero byte would otherwise cut the string
    // short.
    std::string message;  // After the NAL header.
    H264Parser::Result result;
    int type;
    int payload_size;
  } kCases[] = {
      {"long type", std::string("\xff\x01\x01\xaa\x80", 5), H264Parser::kOk, 256, 1},
      {"payload to the end", std::string("\x05\x02\xaa\x80", 4), H264Parser::kOk, 5, 2},
      {"cut in the type", "\xff", H264Parser::kInvalidStream, 0, 0},
      {"cut before the size", "\x05", H264Parser::kInvalidStream, 0, 0},
      {"payload beyond the unit", std::string("\x05\x03\xaa\x80", 4),
       H264Parser::kInvalidStream, 0, 0},
      {"largest type", kMaxIntRun + std::string("\x7f\x00\x80", 3), H264Parser::kOk,
       std::numeric_limits<int>::max(), 0},
      {"type beyond int", kMaxIntRun + std::string("\x80\x00\x80", 3),
       H264Parser::kInvalidStream, 0, 0},
      {"size beyond int", "\x05" + kMaxIntRun + "\xff\x01\x80", H264Parser::kInvalidStream,
       0, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // Assembled by hand because NaluWriter would append a stop bit, and the cut cases must end
    // exactly where their bytes do.
    std::vector<uint8_t> stream = {0, 0, 1, H264NALU::kSEIMessage};
    stream.insert(stream.end(), c.message.begin(), c.message.end());
    H264Parser parser;
    parser.SetStream(stream.data(), stream.size());
    H264NALU nalu;
    ASSERT_EQ(H264Parser::kOk, parser.AdvanceToNextNALU(&nalu));
    H264SEIMessage sei;
    EXPECT_EQ(c.result, parser.ParseSEI(&sei));
    if (c.result == H264Parser::kOk) {
      EXPECT_EQ(c.type, sei.type);
      EXPECT_EQ(c.payload_size, sei.payload_size);
    }
  }
}

TEST(H264ParserTest, ParameterSets) {
  SpsOptions type1;
  type1.poc_type = 1;
  type1.offsets_for_ref_frame = {1, 2};
  SpsOptions overflow = type1;
  // Each value can still be read, as its code number is 2147483647; it is their sum, 2147483648,
  // that does not fit.
  overflow.offsets_for_ref_frame = {1073741824, 1073741824};
  SpsOptions sar;
  sar.aspect_ratio_idc = 2;
  SpsOptions extended_sar;
  extended_sar.aspect_ratio_idc = 255;
  SpsOptions bad_sar;
  // The first value after the table's last entry, 16, and not the explicit 255.
  bad_sar.aspect_ratio_idc = 17;
  PpsOptions slice_groups;
  slice_groups.num_slice_groups_minus1 = 1;
  PpsOptions unknown_sps;
  // Well formed, but it names an SPS that is not in the stream.
  unknown_sps.sps_id = 5;

  const struct {
    std::vector<uint8_t> stream;
    std::vector<H264Parser::Result> results;
  } kCases[] = {
      {MakeSps(SpsOptions()), {H264Parser::kOk}},
      {MakeSps(type1), {H264Parser::kOk}},
      {MakeSps(overflow), {H264Parser::kInvalidStream}},
      {MakeSps(sar), {H264Parser::kOk}},
      {MakeSps(extended_sar), {H264Parser::kOk}},
      {MakeSps(bad_sar), {H264Parser::kInvalidStream}},
      // A PPS needs its SPS first.
      {MakePps(PpsOptions()), {H264Parser::kInvalidStream}},
      {Concat({MakeSps(SpsOptions()), MakePps(PpsOptions())}), {H264Parser::kOk, H264Parser::kOk}},
      {Concat({MakeSps(SpsOptions()), MakePps(unknown_sps)}),
       {H264Parser::kOk, H264Parser::kInvalidStream}},
      {Concat({MakeSps(SpsOptions()), MakePps(slice_groups)}),
       {H264Parser::kOk, H264Parser::kUnsupportedStream}},
  };
  for (size_t i = 0; i < arraysize(kCases); ++i) {
    // A fresh parser per case, since parameter sets outlast a stream: an SPS left from an earlier
    // case would make the lone PPS succeed.
    H264Parser parser;
    parser.SetStream(kCases[i].stream.data(), kCases[i].stream.size());
    for (H264Parser::Result expected : kCases[i].results) {
      int type;
      EXPECT_EQ(expected, ParseNext(&parser, &type)) << "case " << i;
    }
  }

  // What the parsed records hold.
  const std::vector<uint8_t> stream = Concat({MakeSps(type1), MakePps(PpsOptions())});
  H264Parser parser;
  parser.SetStream(stream.data(), stream.size());
  int type;
  ASSERT_EQ(H264Parser::kOk, ParseNext(&parser, &type));
  ASSERT_EQ(H264Parser::kOk, ParseNext(&parser, &type));
  const H264SPS* sps = parser.GetSPS(0);
  ASSERT_TRUE(sps);
  // 1 + 2, the two offsets of the cycle.
  EXPECT_EQ(3, sps->expected_delta_per_pic_order_cnt_cycle);
  // Profile 66 writes no chroma format, so this is the inferred 4:2:0.
  EXPECT_EQ(1, sps->chroma_format_idc);
  // The last entry of the last list, which shows that the flat default is filled in to the end.
  EXPECT_EQ(16, sps->scaling_list4x4[5][15]);
  EXPECT_EQ(gfx::Size(320, 240), sps->GetCodedSize());
  const H264PPS* pps = parser.GetPPS(0);
  ASSERT_TRUE(pps);
  // Without data after the three flags, the second offset copies the first.
  EXPECT_FALSE(pps->transform_8x8_mode_flag);
  EXPECT_EQ(-3, pps->second_chroma_qp_index_offset);
  EXPECT_FALSE(parser.GetSPS(1));

  std::vector<uint8_t> sar_stream = MakeSps(extended_sar);
  // The same parser goes on with a new stream. Its SPS also has id 0, so GetSPS(0) now gives the
  // new record and |sps| is not used again.
  parser.SetStream(sar_stream.data(), sar_stream.size());
  ASSERT_EQ(H264Parser::kOk, ParseNext(&parser, &type));
  EXPECT_EQ(4, parser.GetSPS(0)->sar_width);
  EXPECT_EQ(3, parser.GetSPS(0)->sar_height);
}

TEST(H264ParserTest, SliceHeaders) {
  PpsOptions many_refs;
  // 21 references, more than the 16 a frame slice may use. MakeSlice does not override the
  // default, so it applies.
  many_refs.num_ref_idx_l0_default_active_minus1 = 20;
  const std::vector<uint8_t> sets = Concat({MakeSps(SpsOptions()), MakePps(PpsOptions())});
  const std::vector<uint8_t> sets_many_refs =
      Concat({MakeSps(SpsOptions()), MakePps(many_refs)});

  const struct {
    std::vector<uint8_t> stream;
    H264Parser::Result result;
  } kCases[] = {
      {Concat({sets, MakeSlice(true, 7, 0)}), H264Parser::kOk},
      {Concat({sets, MakeSlice(false, 5, 0)}), H264Parser::kOk},
      {Concat({sets, MakeSlice(false, 5, -7)}), H264Parser::kInvalidStream},
      {Concat({sets, MakeSlice(false, 10, 0)}), H264Parser::kInvalidStream},
      {Concat({sets_many_refs, MakeSlice(false, 5, 0)}), H264Parser::kInvalidStream},
      // No PPS at all.
      {Concat({MakeSps(SpsOptions()), MakeSlice(true, 7, 0)}), H264Parser::kInvalidStream},
  };
  for (size_t i = 0; i < arraysize(kCases); ++i) {
    H264Parser parser;
    parser.SetStream(kCases[i].stream.data(), kCases[i].stream.size());
    int type;
    H264Parser::Result result;
    // Steps over the parameter sets and stops at the slice or at the first failure, so |result| is
    // the one the case is about.
    do {
      result = ParseNext(&parser, &type);
    } while (result == H264Parser::kOk && type != H264NALU::kIDRSlice &&
             type != H264NALU::kNonIDRSlice);
    EXPECT_EQ(kCases[i].result, result) << "case " << i;
  }

  const std::vector<uint8_t> idr = Concat({sets, MakeSlice(true, 7, 0)});
  H264Parser parser;
  parser.SetStream(idr.data(), idr.size());
  int type;
  // These two calls take in the SPS and PPS; without them the slice header could not be parsed.
  ASSERT_EQ(H264Parser::kOk, ParseNext(&parser, &type));
  ASSERT_EQ(H264Parser::kOk, ParseNext(&parser, &type));
  H264NALU nalu;
  // Advanced by hand, because ParseNext would discard the header.
  ASSERT_EQ(H264Parser::kOk, parser.AdvanceToNextNALU(&nalu));
  H264SliceHeader shdr;
  ASSERT_EQ(H264Parser::kOk, parser.ParseSliceHeader(nalu, &shdr));
  EXPECT_TRUE(shdr.idr_pic_flag);
  EXPECT_TRUE(shdr.IsISlice());
  EXPECT_EQ(1, shdr.frame_num);
  EXPECT_EQ(2, shdr.pic_order_cnt_lsb);
  EXPECT_TRUE(shdr.long_term_reference_flag);
  // The two IDR flags, one bit each.
  EXPECT_EQ(2u, shdr.dec_ref_pic_marking_bit_size);
  // Just pic_order_cnt_lsb, as no delta field follows it.
  EXPECT_EQ(4u, shdr.pic_order_cnt_bit_size);
  // Header byte, 1+7+1+4+1+4 bits, 2 marking bits, 1+1+1+1 bits.
  EXPECT_EQ(8 + 18 + 2 + 4, shdr.header_bit_size);
}

TEST(H264ParserTest, ProfileIDCToVideoCodecProfile) {
  EXPECT_EQ(H264PROFILE_BASELINE, H264Parser::ProfileIDCToVideoCodecProfile(66));
  EXPECT_EQ(H264PROFILE_HIGH444PREDICTIVEPROFILE, H264Parser::ProfileIDCToVideoCodecProfile(244));
  // 88 and 44 are not among the H264ProfileIDC values; they map to the unknown profile and not to
  // a near match.
  EXPECT_EQ(VIDEO_CODEC_PROFILE_UNKNOWN, H264Parser::ProfileIDCToVideoCodecProfile(88));
  EXPECT_EQ(VIDEO_CODEC_PROFILE_UNKNOWN, H264Parser::ProfileIDCToVideoCodecProfile(44));
}

}  // namespace media
