#ifndef MEDIA_VIDEO_H264_POC_H_
#define MEDIA_VIDEO_H264_POC_H_

#include <stdint.h>

#include "base/macros.h"

namespace media {

struct H264SPS;
struct H264SliceHeader;

// Computes the picture order count of H.264 frames fed in decoding order,
// carrying what the count of the next picture needs of the previous ones.
class H264POC {
 public:
  H264POC();
  ~H264POC();

  // |slice_hdr| is the picture's first slice header. False, changing
  // nothing, for field pictures and unknown count types.
  bool ComputePicOrderCnt(const H264SPS* sps, const H264SliceHeader& slice_hdr,
                          int32_t* pic_order_cnt);

 private:
  int32_t ref_pic_order_cnt_msb_;
  int32_t ref_pic_order_cnt_lsb_;
  int32_t prev_frame_num_;
  int32_t prev_frame_num_offset_;

  DISALLOW_COPY_AND_ASSIGN(H264POC);
};

}  // namespace media

#endif  // MEDIA_VIDEO_H264_POC_H_
