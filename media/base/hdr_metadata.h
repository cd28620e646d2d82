#ifndef MEDIA_BASE_HDR_METADATA_H_
#define MEDIA_BASE_HDR_METADATA_H_

#include <stdint.h>

namespace media {

// The colour volume of the display the content was mastered on.
struct MasteringMetadata {
  // CIE 1931 chromaticities of the primaries and the white point.
  float primary_r_chromaticity_x = 0;
  float primary_r_chromaticity_y = 0;
  float primary_g_chromaticity_x = 0;
  float primary_g_chromaticity_y = 0;
  float primary_b_chromaticity_x = 0;
  float primary_b_chromaticity_y = 0;
  float white_point_chromaticity_x = 0;
  float white_point_chromaticity_y = 0;
  // In cd/m^2.
  float luminance_max = 0;
  float luminance_min = 0;

  MasteringMetadata() = default;
  MasteringMetadata(const MasteringMetadata& rhs) = default;
  MasteringMetadata& operator=(const MasteringMetadata& rhs) = default;

  // Floats compare as numbers, so a NaN never compares equal.
  bool operator==(const MasteringMetadata& rhs) const {
    return primary_r_chromaticity_x == rhs.primary_r_chromaticity_x &&
           primary_r_chromaticity_y == rhs.primary_r_chromaticity_y &&
           primary_g_chromaticity_x == rhs.primary_g_chromaticity_x &&
           primary_g_chromaticity_y == rhs.primary_g_chromaticity_y &&
           primary_b_chromaticity_x == rhs.primary_b_chromaticity_x &&
           primary_b_chromaticity_y == rhs.primary_b_chromaticity_y &&
           white_point_chromaticity_x == rhs.white_point_chromaticity_x &&
           white_point_chromaticity_y == rhs.white_point_chromaticity_y &&
           luminance_max == rhs.luminance_max && luminance_min == rhs.luminance_min;
  }
  bool operator!=(const MasteringMetadata& rhs) const { return !(*this == rhs); }
};

// The high-dynamic-range description of a video stream.
struct HDRMetadata {
  MasteringMetadata mastering_metadata;
  // Maximum content light level and maximum frame-average light level, cd/m^2.
  uint32_t max_cll = 0;
  uint32_t max_fall = 0;

  HDRMetadata() = default;
  HDRMetadata(const HDRMetadata& rhs) = default;
  HDRMetadata& operator=(const HDRMetadata& rhs) = default;

  bool operator==(const HDRMetadata& rhs) const {
    return max_cll == rhs.max_cll && max_fall == rhs.max_fall &&
           mastering_metadata == rhs.mastering_metadata;
  }
  bool operator!=(const HDRMetadata& rhs) const { return !(*this == rhs); }
};

}  // namespace media

#endif  // MEDIA_BASE_HDR_METADATA_H_
