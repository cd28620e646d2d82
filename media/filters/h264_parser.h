/*
 * Declares a pull parser for H.264 Annex B streams and the plain records it fills. A caller sets a
 * stream, advances to a NAL unit, looks at its type and then calls the matching Parse method,
 * which reads from where the advance left the bit reader. Parameter sets stay inside the parser
 * under their ids, while slice headers and SEI messages go into records the caller supplies. Order
 * matters: a PPS is accepted only once its SPS has been parsed, and a slice header needs its PPS.
 */
#ifndef MEDIA_FILTERS_H264_PARSER_H_
#define MEDIA_FILTERS_H264_PARSER_H_

#include <stddef.h>
#include <stdint.h>

#include <map>
#include <memory>
#include <vector>

#include "base/macros.h"
#include "base/optional.h"
#include "media/base/ranges.h"
#include "media/base/video_codecs.h"
#include "media/filters/h264_bit_reader.h"
#include "ui/gfx/geometry/rect.h"
#include "ui/gfx/geometry/size.h"

namespace media {

// A forward declaration is enough because the header only names the type inside a reference
// parameter; code that builds a subsample list includes media/base/subsample_entry.h itself.
struct SubsampleEntry;

// One NAL unit of an Annex B stream; |data| points into the caller's stream
// at the header byte.
struct H264NALU {
  H264NALU();

  enum Type {
    kUnspecified = 0,
    kNonIDRSlice = 1,
    kSliceDataA = 2,
    kSliceDataB = 3,
    kSliceDataC = 4,
    kIDRSlice = 5,
    kSEIMessage = 6,
    kSPS = 7,
    kPPS = 8,
    kAUD = 9,
    kEOSeq = 10,
    kEOStream = 11,
    kFiller = 12,
    kSPSExt = 13,
    kReserved14 = 14,
    kReserved15 = 15,
    kReserved16 = 16,
    kReserved17 = 17,
    kReserved18 = 18,
    kCodedSliceAux = 19,
    kCodedSliceExtension = 20,
  };

  const uint8_t* data;
  // Counts the header byte but not the start code: 00 00 01 65 88 followed by another start code
  // gives a size of 2.
  int64_t size;
  // The two header bits below the forbidden bit: 0x65 gives 3 and 0x41 gives 2. Zero marks a unit
  // that no other picture refers to.
  int nal_ref_idc;
  // An int and not a Type, because the five-bit field can also hold 21 to 31, which the enum does
  // not list.
  int nal_unit_type;
};

enum {
  kH264ScalingList4x4Length = 16,
  kH264ScalingList8x8Length = 64,
};

struct H264SPS {
  H264SPS();

  enum H264ProfileIDC {
    kProfileIDCBaseline = 66,
    // Both profiles share the value 66; in the standard constraint_set1_flag is what tells them
    // apart, so a switch cannot have a case for each.
    kProfileIDCConstrainedBaseline = kProfileIDCBaseline,
    kProfileIDCMain = 77,
    kProfileIDScalableBaseline = 83,
    kProfileIDScalableHigh = 86,
    kProfileIDCHigh = 100,
    kProfileIDHigh10 = 110,
    kProfileIDSMultiviewHigh = 118,
    kProfileIDHigh422 = 122,
    kProfileIDStereoHigh = 128,
    kProfileIDHigh444Predictive = 244,
  };

  int profile_idc;
  bool constraint_set0_flag;
  bool constraint_set1_flag;
  bool constraint_set2_flag;
  bool constraint_set3_flag;
  bool constraint_set4_flag;
  bool constraint_set5_flag;
  int level_idc;
  int seq_parameter_set_id;

  // Profiles that carry no chroma syntax, such as 66, end up with 1, which is 4:2:0.
  int chroma_format_idc;
  bool separate_colour_plane_flag;
  int bit_depth_luma_minus8;
  int bit_depth_chroma_minus8;
  bool qpprime_y_zero_transform_bypass_flag;

  bool seq_scaling_matrix_present_flag;
  // Without a transmitted matrix the entries hold the flat value 16, so they can be used whatever
  // the present flag says.
  int scaling_list4x4[6][kH264ScalingList4x4Length];
  int scaling_list8x8[6][kH264ScalingList8x8Length];

  // The width of frame_num in slice headers is this plus 4, so 0 means 4 bits. A slice read
  // against the wrong SPS goes out of step at that field.
  int log2_max_frame_num_minus4;
  int pic_order_cnt_type;
  int log2_max_pic_order_cnt_lsb_minus4;
  bool delta_pic_order_always_zero_flag;
  int offset_for_non_ref_pic;
  int offset_for_top_to_bottom_field;
  int num_ref_frames_in_pic_order_cnt_cycle;
  // Sum of the offsets in offset_for_ref_frame: 1 and 2 give 3. An SPS whose sum does not fit an
  // int is rejected as invalid.
  int expected_delta_per_pic_order_cnt_cycle;
  int offset_for_ref_frame[255];
  int max_num_ref_frames;
  bool gaps_in_frame_num_value_allowed_flag;
  int pic_width_in_mbs_minus1;
  // Map units are 16 lines high in frame-only streams and 32 otherwise: 29 gives 480 lines, or 960
  // when frame_mbs_only_flag is false.
  int pic_height_in_map_units_minus1;
  bool frame_mbs_only_flag;
  bool mb_adaptive_frame_field_flag;
  bool direct_8x8_inference_flag;
  bool frame_cropping_flag;
  // Crop offsets count chroma-sized steps, not luma pixels. For 4:2:0 frames a step is 2 pixels,
  // so left 1 and right 2 turn a width of 848 into 842 starting at x = 2.
  int frame_crop_left_offset;
  int frame_crop_right_offset;
  int frame_crop_top_offset;
  int frame_crop_bottom_offset;

  bool vui_parameters_present_flag;
  int sar_width;
  int sar_height;
  bool bitstream_restriction_flag;
  int max_num_reorder_frames;
  int max_dec_frame_buffering;
  bool timing_info_present_flag;
  int num_units_in_tick;
  int time_scale;
  bool fixed_frame_rate_flag;

  bool video_signal_type_present_flag;
  int video_format;
  bool video_full_range_flag;
  bool colour_description_present_flag;
  int colour_primaries;
  int transfer_characteristics;
  int matrix_coefficients;

  // By the standard this is 0 when the colour planes are coded separately and chroma_format_idc
  // otherwise; syntax that depends on chroma tests this value.
  int chroma_array_type;

  // Empty when the coded size overflows.
  base::Optional<gfx::Size> GetCodedSize() const;
  // Empty without a coded size or when the cropping makes no sense.
  base::Optional<gfx::Rect> GetVisibleRect() const;
};

struct H264PPS {
  H264PPS();

  int pic_parameter_set_id;
  int seq_parameter_set_id;
  bool entropy_coding_mode_flag;
  bool bottom_field_pic_order_in_frame_present_flag;
  // ParsePPS answers kUnsupportedStream when this is not 0, so a PPS that parsed has one slice
  // group.
  int num_slice_groups_minus1;
  int num_ref_idx_l0_default_active_minus1;
  int num_ref_idx_l1_default_active_minus1;
  bool weighted_pred_flag;
  int weighted_bipred_idc;
  int pic_init_qp_minus26;
  int pic_init_qs_minus26;
  int chroma_qp_index_offset;
  bool deblocking_filter_control_present_flag;
  bool constrained_intra_pred_flag;
  bool redundant_pic_cnt_present_flag;
  bool transform_8x8_mode_flag;

  bool pic_scaling_matrix_present_flag;
  int scaling_list4x4[6][kH264ScalingList4x4Length];
  int scaling_list8x8[6][kH264ScalingList8x8Length];

  // Repeats chroma_qp_index_offset when the PPS ends before the optional fields, so readers need
  // no check for their presence.
  int second_chroma_qp_index_offset;
};

struct H264ModificationOfPicNum {
  // Selects the live union member: 0 and 1 go with abs_diff_pic_num_minus1, 2 with
  // long_term_pic_num, and 3 ends the list.
  int modification_of_pic_nums_idc;
  union {
    int abs_diff_pic_num_minus1;
    int long_term_pic_num;
  };
};

struct H264WeightingFactors {
  bool luma_weight_flag;
  bool chroma_weight_flag;
  int luma_weight[32];
  int luma_offset[32];
  int chroma_weight[32][2];
  int chroma_offset[32][2];
};

struct H264DecRefPicMarking {
  int memory_mgmnt_control_operation;
  int difference_of_pic_nums_minus1;
  int long_term_pic_num;
  int long_term_frame_idx;
  int max_long_term_frame_idx_plus1;
};

struct H264SliceHeader {
  H264SliceHeader();

  // A list can name up to 32 fields, twice the 16 frames a reference list may hold.
  enum { kRefListSize = 32, kRefListModSize = kRefListSize };

  enum Type {
    kPSlice = 0,
    kBSlice = 1,
    kISlice = 2,
    kSPSlice = 3,
    kSISlice = 4,
  };

  bool IsPSlice() const;
  bool IsBSlice() const;
  bool IsISlice() const;
  bool IsSPSlice() const;
  bool IsSISlice() const;

  bool idr_pic_flag;
  int nal_ref_idc;
  const uint8_t* nalu_data;
  int64_t nalu_size;
  // Bits of the NAL unit the header takes, header byte included and
  // emulation-prevention bytes excluded.
  int64_t header_bit_size;

  int first_mb_in_slice;
  int slice_type;
  int pic_parameter_set_id;
  int frame_num;
  bool field_pic_flag;
  int idr_pic_id;
  int pic_order_cnt_lsb;
  int delta_pic_order_cnt_bottom;
  int delta_pic_order_cnt0;
  int delta_pic_order_cnt1;
  int redundant_pic_cnt;
  bool direct_spatial_mv_pred_flag;

  bool num_ref_idx_active_override_flag;
  int num_ref_idx_l0_active_minus1;
  int num_ref_idx_l1_active_minus1;
  bool ref_pic_list_modification_flag_l0;
  bool ref_pic_list_modification_flag_l1;
  H264ModificationOfPicNum ref_pic_list_modifications_l0[kRefListModSize];
  H264ModificationOfPicNum ref_pic_list_modifications_l1[kRefListModSize];

  int luma_log2_weight_denom;
  int chroma_log2_weight_denom;
  H264WeightingFactors pred_weight_table_l0;
  H264WeightingFactors pred_weight_table_l1;

  bool no_output_of_prior_pics_flag;
  bool long_term_reference_flag;
  bool adaptive_ref_pic_marking_mode_flag;
  H264DecRefPicMarking ref_pic_marking[kRefListSize];

  int cabac_init_idc;
  int slice_qp_delta;
  bool sp_for_switch_flag;
  int slice_qs_delta;
  int disable_deblocking_filter_idc;
  int slice_alpha_c0_offset_div2;
  int slice_beta_offset_div2;

  // Bit lengths of two header parts. With two marking flags in an IDR slice this is 2, and a 4-bit
  // pic_order_cnt_lsb makes the next one 4.
  size_t dec_ref_pic_marking_bit_size;
  size_t pic_order_cnt_bit_size;
};

struct H264SEIRecoveryPoint {
  int recovery_frame_cnt;
  bool exact_match_flag;
  bool broken_link_flag;
  int changing_slice_group_idc;
};

struct H264SEIMessage {
  H264SEIMessage();

  enum Type {
    kSEIRecoveryPoint = 6,
  };

  // Holds whatever type was coded, 256 included, not just the enum's values. The union means
  // something only when this is kSEIRecoveryPoint.
  int type;
  int payload_size;
  union {
    H264SEIRecoveryPoint recovery_point;
  };
};

// Parses an H.264 Annex B stream NAL unit by NAL unit, with the parameter
// sets, slice headers and SEI messages the units carry. The stream is
// borrowed; the parameter sets parsed are kept across streams.
class H264Parser {
 public:
  // An invalid unit does not end the stream: the next advance goes on after it. kEOStream is
  // final, and is a different constant from the NAL unit type H264NALU::kEOStream.
  enum Result {
    kOk,
    kInvalidStream,
    kUnsupportedStream,
    kEOStream,
  };

  // Finds the first 00 00 01 in |data|; a zero byte just before it is taken
  // into a four-byte start code. Without one, |*offset| is the first
  // position not examined and |*start_code_size| 0.
  static bool FindStartCode(const uint8_t* data, int64_t data_size, int64_t* offset,
                            int64_t* start_code_size);

  // As FindStartCode, but skips start codes that touch an encrypted byte,
  // their NAL unit header byte included.
  static bool FindStartCodeInClearRanges(const uint8_t* data, int64_t data_size,
                                         const Ranges<const uint8_t*>& encrypted_ranges,
                                         int64_t* offset, int64_t* start_code_size);

  static VideoCodecProfile ProfileIDCToVideoCodecProfile(int profile_idc);

  H264Parser();
  ~H264Parser();

  void Reset();
  void SetStream(const uint8_t* stream, int64_t stream_size);
  // |subsamples| mark which bytes are encrypted, in stream order; start codes
  // in them are ignored.
  void SetEncryptedStream(const uint8_t* stream, int64_t stream_size,
                          const std::vector<SubsampleEntry>& subsamples);

  // Finds the next NAL unit and leaves the reader on its payload.
  Result AdvanceToNextNALU(H264NALU* nalu);

  // Takes no unit, since it reads the one just advanced to. After kOk, the id is the key for
  // GetSPS.
  Result ParseSPS(int* sps_id);
  Result ParsePPS(int* pps_id);
  // Null for an id that has not been parsed. The parser owns the record, so a caller must not
  // delete it or hold it past the parser's life.
  const H264SPS* GetSPS(int sps_id) const;
  const H264PPS* GetPPS(int pps_id) const;

  Result ParseSliceHeader(const H264NALU& nalu, H264SliceHeader* shdr);
  Result ParseSEI(H264SEIMessage* sei_msg);

 private:
  bool LocateNALU(int64_t* nalu_size, int64_t* start_code_size);

  Result ReadUE(int* val);
  Result ReadSE(int* val);

  void FillDefaultSeqScalingLists(H264SPS* sps);
  Result ParseScalingList(int size, int* scaling_list, bool* use_default);
  Result ParseSPSScalingLists(H264SPS* sps);
  Result ParsePPSScalingLists(const H264SPS& sps, H264PPS* pps);
  Result ParseVUIParameters(H264SPS* sps);
  Result ParseAndIgnoreHRDParameters(bool* hrd_parameters_present);

  Result ParseRefPicListModifications(H264SliceHeader* shdr);
  Result ParseRefPicListModification(int num_ref_idx_active_minus1,
                                     H264ModificationOfPicNum* ref_list_mods);
  Result ParsePredWeightTable(const H264SPS& sps, H264SliceHeader* shdr);
  Result ParseWeightingFactors(int num_ref_idx_active_minus1, int chroma_array_type,
                               int luma_log2_weight_denom, int chroma_log2_weight_denom,
                               H264WeightingFactors* w_facts);
  Result ParseDecRefPicMarking(H264SliceHeader* shdr);

  const uint8_t* stream_;
  int64_t bytes_left_;
  H264BitReader bit_reader_;

  // A slice reaches its settings in two steps: its pic_parameter_set_id finds the PPS, whose
  // seq_parameter_set_id finds the SPS.
  std::map<int, std::unique_ptr<H264SPS>> active_sps_;
  std::map<int, std::unique_ptr<H264PPS>> active_pps_;

  // Holds addresses inside the current stream, so the ranges mean nothing for another buffer.
  Ranges<const uint8_t*> encrypted_ranges_;

  DISALLOW_COPY_AND_ASSIGN(H264Parser);
};

}  // namespace media

#endif  // MEDIA_FILTERS_H264_PARSER_H_
