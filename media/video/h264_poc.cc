/*
 * Derives a frame's picture order count from its slice header and the sequence parameters, by one
 * of three methods that pic_order_cnt_type selects. Each method reads the state left by earlier
 * pictures, sums in checked arithmetic, and writes the result and the new state only once the sum
 * is known to fit. Pictures must therefore come in decoding order. A rejected picture leaves both
 * the output and the state as they were.
 */
#include "media/video/h264_poc.h"

#include <algorithm>

#include "base/logging.h"
#include "base/numerics/safe_math.h"
#include "media/filters/h264_parser.h"

namespace media {

namespace {

// Whether the picture carries memory management control operation 5.
bool HasMMCO5(const H264SliceHeader& slice_hdr) {
  // Only a reference picture that is not an IDR and uses adaptive marking has an operation list to
  // read.
  if (slice_hdr.nal_ref_idc == 0 || slice_hdr.idr_pic_flag ||
      !slice_hdr.adaptive_ref_pic_marking_mode_flag) {
    return false;
  }
  for (size_t i = 0; i < arraysize(slice_hdr.ref_pic_marking); ++i) {
    const int op = slice_hdr.ref_pic_marking[i].memory_mgmnt_control_operation;
    // Operation 0 ends the list and entries behind it are not looked at: 6, 5, 0 gives true, 6, 0,
    // 5 gives false.
    if (op == 5)
      return true;
    if (op == 0)
      return false;
  }
  return false;
}

}  // namespace

// These zeros matter only if the first picture is not an IDR, as an IDR picture ignores the stored
// values.
H264POC::H264POC()
    : ref_pic_order_cnt_msb_(0),
      ref_pic_order_cnt_lsb_(0),
      prev_frame_num_(0),
      prev_frame_num_offset_(0) {}

H264POC::~H264POC() {}

bool H264POC::ComputePicOrderCnt(const H264SPS* sps, const H264SliceHeader& slice_hdr,
                                 int32_t* pic_order_cnt) {
  if (slice_hdr.field_pic_flag) {
    LOG(ERROR) << "Interlaced frames are not supported";
    return false;
  }

  const bool mmco5 = HasMMCO5(slice_hdr);
  const int32_t max_frame_num = 1 << (sps->log2_max_frame_num_minus4 + 4);
  const int32_t max_pic_order_cnt_lsb = 1 << (sps->log2_max_pic_order_cnt_lsb_minus4 + 4);

  // Clause 8.2.1 of ITU-T H.264, for frames only. The sums are checked: a
  // count outside 32 bits is no conformant picture and is rejected.
  typedef base::CheckedNumeric<int32_t> Checked;
  switch (sps->pic_order_cnt_type) {
    case 0: {
      int32_t prev_pic_order_cnt_msb = ref_pic_order_cnt_msb_;
      int32_t prev_pic_order_cnt_lsb = ref_pic_order_cnt_lsb_;
      // An IDR picture starts from zero through the locals, so the members keep their values if
      // the sum below is rejected.
      if (slice_hdr.idr_pic_flag) {
        prev_pic_order_cnt_msb = 0;
        prev_pic_order_cnt_lsb = 0;
      }

      const int32_t lsb = slice_hdr.pic_order_cnt_lsb;
      Checked pic_order_cnt_msb = prev_pic_order_cnt_msb;
      // After an MMCO5 the previous lsb is a whole count: compare in 64 bits.
      const int64_t difference = static_cast<int64_t>(lsb) - prev_pic_order_cnt_lsb;
      // A jump of half the lsb range or more downwards is read as a wrap. With a range of 16 and a
      // stored msb 0 and lsb 8, a new lsb of 0 is 8 lower, so the msb becomes 16 and the count 16.
      // Upwards the jump must exceed half: 8 is no wrap, 9 is.
      if (difference < 0 && -difference >= max_pic_order_cnt_lsb / 2) {
        pic_order_cnt_msb += max_pic_order_cnt_lsb;
      } else if (difference > max_pic_order_cnt_lsb / 2) {
        pic_order_cnt_msb -= max_pic_order_cnt_lsb;
      }

      const Checked top_foc = pic_order_cnt_msb + lsb;
      const Checked bottom_foc = top_foc + slice_hdr.delta_pic_order_cnt_bottom;
      // An invalid step spoils each sum built on it, so this one check covers the msb and the top
      // count too.
      if (!bottom_foc.IsValid())
        break;
      *pic_order_cnt = std::min(top_foc.ValueOrDie(), bottom_foc.ValueOrDie());

      prev_frame_num_ = slice_hdr.frame_num;
      // A non-reference picture leaves the pair alone: the next lsb is compared with that of the
      // last reference picture.
      if (slice_hdr.nal_ref_idc != 0) {
        if (mmco5) {
          ref_pic_order_cnt_msb_ = 0;
          ref_pic_order_cnt_lsb_ = top_foc.ValueOrDie();
        } else {
          ref_pic_order_cnt_msb_ = pic_order_cnt_msb.ValueOrDie();
          ref_pic_order_cnt_lsb_ = lsb;
        }
      }
      return true;
    }

    case 1: {
      Checked frame_num_offset = 0;
      if (!slice_hdr.idr_pic_flag) {
        frame_num_offset = prev_frame_num_offset_;
        // frame_num wraps at max_frame_num, so a value below the last one means one wrap; an equal
        // value does not.
        if (prev_frame_num_ > slice_hdr.frame_num)
          frame_num_offset += max_frame_num;
      }

      Checked abs_frame_num = 0;
      // With an empty cycle the number stays 0, which also skips the division by the cycle length
      // below.
      if (sps->num_ref_frames_in_pic_order_cnt_cycle != 0)
        abs_frame_num = frame_num_offset + slice_hdr.frame_num;
      if (slice_hdr.nal_ref_idc == 0 && abs_frame_num.ValueOrDefault(0) > 0)
        abs_frame_num -= 1;
      if (!abs_frame_num.IsValid())
        break;

      Checked expected_pic_order_cnt = 0;
      const int32_t abs = abs_frame_num.ValueOrDie();
      if (abs > 0) {
        // Whole cycles are counted first, then the offsets inside the current one. With 2 frames
        // per cycle, offsets 1 and 2 and a cycle delta of 3, number 3 gives 1 cycle and index 0: 3
        // + 1 = 4.
        const int32_t pic_order_cnt_cycle_cnt =
            (abs - 1) / sps->num_ref_frames_in_pic_order_cnt_cycle;
        const int32_t frame_num_in_pic_order_cnt_cycle =
            (abs - 1) % sps->num_ref_frames_in_pic_order_cnt_cycle;
        expected_pic_order_cnt =
            Checked(pic_order_cnt_cycle_cnt) * sps->expected_delta_per_pic_order_cnt_cycle;
        for (int i = 0; i <= frame_num_in_pic_order_cnt_cycle; ++i)
          expected_pic_order_cnt += sps->offset_for_ref_frame[i];
      }
      if (slice_hdr.nal_ref_idc == 0)
        expected_pic_order_cnt += sps->offset_for_non_ref_pic;

      const Checked top_foc = expected_pic_order_cnt + slice_hdr.delta_pic_order_cnt0;
      const Checked bottom_foc =
          top_foc + sps->offset_for_top_to_bottom_field + slice_hdr.delta_pic_order_cnt1;
      if (!bottom_foc.IsValid())
        break;
      *pic_order_cnt = std::min(top_foc.ValueOrDie(), bottom_foc.ValueOrDie());

      prev_frame_num_ = slice_hdr.frame_num;
      prev_frame_num_offset_ = mmco5 ? 0 : frame_num_offset.ValueOrDie();
      return true;
    }

    case 2: {
      Checked frame_num_offset = 0;
      Checked temp_pic_order_cnt = 0;
      if (!slice_hdr.idr_pic_flag) {
        frame_num_offset = prev_frame_num_offset_;
        if (prev_frame_num_ > slice_hdr.frame_num)
          frame_num_offset += max_frame_num;
        // Reference pictures get even counts, which leaves the odd value just below for a
        // non-reference one.
        temp_pic_order_cnt = (frame_num_offset + slice_hdr.frame_num) * 2;
        if (slice_hdr.nal_ref_idc == 0)
          temp_pic_order_cnt -= 1;
      }
      if (!temp_pic_order_cnt.IsValid())
        break;
      *pic_order_cnt = temp_pic_order_cnt.ValueOrDie();

      prev_frame_num_ = slice_hdr.frame_num;
      prev_frame_num_offset_ = mmco5 ? 0 : frame_num_offset.ValueOrDie();
      return true;
    }

    default:
      LOG(ERROR) << "Invalid pic_order_cnt_type: " << sps->pic_order_cnt_type;
      return false;
  }

  // Reached only through the breaks above, each taken before the output or the state is written.
  LOG(ERROR) << "Picture order count overflows";
  return false;
}

}  // namespace media
