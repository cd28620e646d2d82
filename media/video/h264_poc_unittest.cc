/*
 * Feeds short picture sequences to H264POC and compares each count with a value worked out by
 * hand, for the three count types, for MMCO5 and for rejected input. The fixture holds one
 * parameter set and one slice header that the tests alter between calls, so a field stays as set
 * until it is changed again. Each test gets a new fixture and so starts with fresh counting state.
 */
#include "media/video/h264_poc.h"

#include <stdint.h>

#include "gtest/gtest.h"
#include "media/filters/h264_parser.h"

namespace media {

class H264POCTest : public testing::Test {
 public:
  H264POCTest() : poc_(0) { slice_hdr_.nal_ref_idc = 1; }

 protected:
  bool ComputePOC() { return h264_poc_.ComputePicOrderCnt(&sps_, slice_hdr_, &poc_); }

  // Also the first three marking operations: 6, 5, 0.
  void SetMMCO5() {
    // HasMMCO5() reads the list only for a non-IDR reference picture with the adaptive flag, so
    // all three conditions are set here.
    slice_hdr_.nal_ref_idc = 1;
    slice_hdr_.idr_pic_flag = false;
    slice_hdr_.adaptive_ref_pic_marking_mode_flag = true;
    slice_hdr_.ref_pic_marking[0].memory_mgmnt_control_operation = 6;
    slice_hdr_.ref_pic_marking[1].memory_mgmnt_control_operation = 5;
    slice_hdr_.ref_pic_marking[2].memory_mgmnt_control_operation = 0;
  }

  // Each step: frame_num, the lsb for type 0, whether to set MMCO5 first,
  // and the expected count. The first step is an IDR picture.
  struct Step {
    int frame_num;
    int lsb;
    bool mmco5;
    int32_t expected;
  };
  void RunSteps(const std::vector<Step>& steps) {
    slice_hdr_.idr_pic_flag = true;
    for (size_t i = 0; i < steps.size(); ++i) {
      if (i == 1)
        slice_hdr_.idr_pic_flag = false;
      slice_hdr_.frame_num = steps[i].frame_num;
      slice_hdr_.pic_order_cnt_lsb = steps[i].lsb;
      if (steps[i].mmco5)
        SetMMCO5();
      // A failed ASSERT leaves only this helper, and the calling test goes on after it.
      ASSERT_TRUE(ComputePOC()) << "step " << i;
      ASSERT_EQ(steps[i].expected, poc_) << "step " << i;
    }
  }

  // The cycle delta is the sum of the two offsets, 1 + 2 = 3, and has to be kept in step with them
  // by hand.
  void SetType1() {
    sps_.pic_order_cnt_type = 1;
    sps_.num_ref_frames_in_pic_order_cnt_cycle = 2;
    sps_.expected_delta_per_pic_order_cnt_cycle = 3;
    sps_.offset_for_ref_frame[0] = 1;
    sps_.offset_for_ref_frame[1] = 2;
  }

  int32_t poc_;
  H264SPS sps_;
  H264SliceHeader slice_hdr_;
  H264POC h264_poc_;
};

TEST_F(H264POCTest, PicOrderCntType0) {
  RunSteps({{0, 0, false, 0}, {1, 8, false, 8}, {2, 0, false, 16}, {3, 9, false, 9}});
}

TEST_F(H264POCTest, PicOrderCntType0_WithMMCO5) {
  RunSteps({{0, 0, false, 0},
            {1, 8, false, 8},
            {2, 0, false, 16},
            {3, 8, false, 24},
            {4, 0, true, 32},
            {5, 8, false, 24}});
}

// The lsb 9 is more than half of 16 above the zero an IDR picture starts from, so the msb becomes
// -16 and the count -16 + 9 = -7.
TEST_F(H264POCTest, PicOrderCntType0_IdrLsbWrapsDown) {
  RunSteps({{0, 9, false, -7}});
}

// The last step wraps frame_num from 4 to 0, which makes the number 16: 7 whole cycles and index 1
// give 7 * 3 + 1 + 2 = 24.
TEST_F(H264POCTest, PicOrderCntType1) {
  SetType1();
  RunSteps({{0, 0, false, 0},
            {1, 0, false, 1},
            {2, 0, false, 3},
            {3, 0, false, 4},
            {4, 0, false, 6},
            {0, 0, false, 24}});
}

// MMCO5 stores a zero offset, so the last step gives 1; with the offset of 16 kept it would be 25.
TEST_F(H264POCTest, PicOrderCntType1_WithMMCO5) {
  SetType1();
  RunSteps({{0, 0, false, 0}, {1, 0, false, 1}, {0, 0, true, 24}, {1, 0, false, 1}});
}

// The repeated frame_num 1 is not taken for a wrap, so only the delta of 1 is added to the count.
TEST_F(H264POCTest, PicOrderCntType1_DupFrameNum) {
  SetType1();
  RunSteps({{0, 0, false, 0}, {1, 0, false, 1}});
  slice_hdr_.delta_pic_order_cnt0 = 1;
  ASSERT_TRUE(ComputePOC());
  ASSERT_EQ(2, poc_);
}

TEST_F(H264POCTest, PicOrderCntType2) {
  sps_.pic_order_cnt_type = 2;
  RunSteps({{0, 0, false, 0},
            {1, 0, false, 2},
            {2, 0, false, 4},
            {3, 0, false, 6},
            {4, 0, false, 8},
            {0, 0, false, 32}});
  // A non-reference picture is one below.
  slice_hdr_.nal_ref_idc = 0;
  // The offset of 16 from the wrap above still holds: 2 * (16 + 1) - 1 = 33.
  slice_hdr_.frame_num = 1;
  ASSERT_TRUE(ComputePOC());
  ASSERT_EQ(33, poc_);
}

TEST_F(H264POCTest, PicOrderCntType2_WithMMCO5) {
  sps_.pic_order_cnt_type = 2;
  RunSteps({{0, 0, false, 0}, {1, 0, false, 2}, {0, 0, true, 32}, {1, 0, false, 2}});
}

TEST_F(H264POCTest, RejectionsKeepState) {
  sps_.pic_order_cnt_type = 2;
  RunSteps({{0, 0, false, 0}, {3, 0, false, 6}});
  slice_hdr_.field_pic_flag = true;
  // The value 77 is none of the expected counts, so a write by a rejected call would show.
  poc_ = 77;
  EXPECT_FALSE(ComputePOC());
  slice_hdr_.field_pic_flag = false;
  sps_.pic_order_cnt_type = 3;
  EXPECT_FALSE(ComputePOC());
  EXPECT_EQ(77, poc_);
  sps_.pic_order_cnt_type = 2;
  slice_hdr_.frame_num = 4;
  ASSERT_TRUE(ComputePOC());
  EXPECT_EQ(8, poc_);
}

TEST_F(H264POCTest, OverflowIsRejected) {
  SetType1();
  sps_.expected_delta_per_pic_order_cnt_cycle = 1 << 30;
  RunSteps({{0, 0, false, 0}, {1, 0, false, 1}});
  // Three whole cycles of 2^30 do not fit.
  slice_hdr_.frame_num = 7;
  poc_ = 77;
  EXPECT_FALSE(ComputePOC());
  EXPECT_EQ(77, poc_);
  // The state is that of the last good picture.
  slice_hdr_.frame_num = 2;
  // Had the rejected 7 been stored, 2 would pass for a wrap and the number would be 18, whose 8
  // cycles overflow again.
  ASSERT_TRUE(ComputePOC());
  EXPECT_EQ(3, poc_);
}

}  // namespace media
