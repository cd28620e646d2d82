#ifndef UI_GFX_COLOR_SPACE_H_
#define UI_GFX_COLOR_SPACE_H_

#include <stdint.h>

#include <memory>

class SkColorSpace;

namespace gfx {

// How the pixel values of an image or video frame are to be read: colour
// primaries, transfer curve, YUV-to-RGB matrix and value range. The numeric
// values of the ids are fixed: decoders and configs store them.
class ColorSpace {
 public:
  enum class PrimaryID : uint16_t {
    INVALID = 0,
    BT709 = 1,
    BT470M = 2,
    BT470BG = 3,
    SMPTE170M = 4,
    SMPTE240M = 5,
    FILM = 6,
    BT2020 = 7,
    SMPTEST428_1 = 8,
    SMPTEST431_2 = 9,
    SMPTEST432_1 = 10,
    XYZ_D50 = 11,
    ADOBE_RGB = 12,
    // Given by the custom primary matrix.
    CUSTOM = 13,
  };

  enum class TransferID : uint16_t {
    INVALID = 0,
    BT709 = 1,
    GAMMA22 = 2,
    GAMMA18 = 3,
    GAMMA28 = 4,
    SMPTE170M = 5,
    SMPTE240M = 6,
    LINEAR = 7,
    LOG = 8,
    LOG_SQRT = 9,
    IEC61966_2_4 = 10,
    BT1361_ECG = 11,
    IEC61966_2_1 = 12,
    BT2020_10 = 13,
    BT2020_12 = 14,
    SMPTEST2084 = 15,
    SMPTEST428_1 = 16,
    ARIB_STD_B67 = 17,
    GAMMA24 = 18,
    LINEAR_HDR = 19,
    // Given by the custom transfer parameters.
    CUSTOM = 20,
  };

  enum class MatrixID : uint16_t {
    INVALID = 0,
    RGB = 1,
    BT709 = 2,
    FCC = 3,
    BT470BG = 4,
    SMPTE170M = 5,
    SMPTE240M = 6,
    YCOCG = 7,
    BT2020_NCL = 8,
    BT2020_CL = 9,
    YDZDX = 10,
  };

  enum class RangeID : uint8_t {
    INVALID = 0,
    // Studio range.
    LIMITED = 1,
    FULL = 2,
    // Given by the matrix and transfer.
    DERIVED = 3,
  };

  ColorSpace();
  ColorSpace(PrimaryID primaries,
             TransferID transfer,
             MatrixID matrix,
             RangeID range);
  ColorSpace(const ColorSpace& other);
  ColorSpace& operator=(const ColorSpace& other);
  ~ColorSpace();

  // From the colour codes of ITU-T H.273 (as carried by H.264, VP9 and
  // WebM); unknown codes become BT.709.
  static ColorSpace CreateVideo(int video_primary,
                                int video_transfer,
                                int video_matrix,
                                RangeID range);
  static ColorSpace CreateJpeg();
  static ColorSpace CreateREC601();
  static ColorSpace CreateREC709();

  PrimaryID primaries() const { return primaries_; }
  TransferID transfer() const { return transfer_; }
  MatrixID matrix() const { return matrix_; }
  RangeID range() const { return range_; }

  // Compares the ids, and the custom parameters where the ids say they are
  // in use; the profile id and the Skia colour space take no part.
  bool operator==(const ColorSpace& other) const;
  bool operator!=(const ColorSpace& other) const { return !(*this == other); }

 private:
  PrimaryID primaries_ = PrimaryID::INVALID;
  TransferID transfer_ = TransferID::INVALID;
  MatrixID matrix_ = MatrixID::INVALID;
  RangeID range_ = RangeID::INVALID;

  // Meaningful only when primaries_ is CUSTOM.
  float custom_primary_matrix_[9] = {};
  // Meaningful only when transfer_ is CUSTOM.
  float custom_transfer_params_[7] = {};

  // An opaque colour-profile identifier; copied, never compared.
  int64_t profile_id_ = 0;
  // Shared with every copy; never compared.
  std::shared_ptr<SkColorSpace> sk_color_space_;
};

}  // namespace gfx

#endif  // UI_GFX_COLOR_SPACE_H_
