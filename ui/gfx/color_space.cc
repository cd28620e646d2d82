/*
 * Describes a colour space by four ids, with extra parameters that count only when the primaries
 * or transfer id is CUSTOM. CreateVideo translates numeric stream codes into ids, and the other
 * factories return fixed combinations. Copying and comparing follow the same rule for the custom
 * parameters, so a copy equals its source.
 */
#include "ui/gfx/color_space.h"

#include <string.h>

#include "base/macros.h"

namespace gfx {

// All ids start as INVALID, so two default objects compare equal.
ColorSpace::ColorSpace() = default;

// Takes no custom parameters: passing a CUSTOM id leaves the matching array at zero.
ColorSpace::ColorSpace(PrimaryID primaries,
                       TransferID transfer,
                       MatrixID matrix,
                       RangeID range)
    : primaries_(primaries),
      transfer_(transfer),
      matrix_(matrix),
      range_(range) {}

// The default member initialisers run first, so the assignment works on a fully initialised object
// and the copy rules live in one place.
ColorSpace::ColorSpace(const ColorSpace& other) {
  *this = other;
}

ColorSpace& ColorSpace::operator=(const ColorSpace& other) {
  primaries_ = other.primaries_;
  transfer_ = other.transfer_;
  matrix_ = other.matrix_;
  range_ = other.range_;
  profile_id_ = other.profile_id_;
  sk_color_space_ = other.sk_color_space_;
  // The custom parameters travel only where the ids give them meaning.
  if (primaries_ == PrimaryID::CUSTOM) {
    memcpy(custom_primary_matrix_, other.custom_primary_matrix_,
           sizeof(custom_primary_matrix_));
  } else {
    // Clears what an earlier CUSTOM value of this object may have left behind.
    memset(custom_primary_matrix_, 0, sizeof(custom_primary_matrix_));
  }
  if (transfer_ == TransferID::CUSTOM) {
    memcpy(custom_transfer_params_, other.custom_transfer_params_,
           sizeof(custom_transfer_params_));
  } else {
    memset(custom_transfer_params_, 0, sizeof(custom_transfer_params_));
  }
  return *this;
}

ColorSpace::~ColorSpace() = default;

// static
ColorSpace ColorSpace::CreateVideo(int video_primary,
                                   int video_transfer,
                                   int video_matrix,
                                   RangeID range) {
  // H.273 primaries 4..12 are our ids 2..10; the rest are BT.709.
  PrimaryID primaries = PrimaryID::BT709;
  // The cast relies on PrimaryID numbering these entries consecutively in code order: 9 becomes 7,
  // BT2020, and 12 becomes 10, SMPTEST432_1. Code 1 keeps the default.
  if (video_primary >= 4 && video_primary <= 12)
    primaries = static_cast<PrimaryID>(video_primary - 2);

  // Indexed by code minus 4, so code 16 picks entry 12, SMPTEST2084. A fixed offset would not do,
  // as GAMMA18 sits among the ids but has no code here. Entries must stay in code order.
  static const TransferID kTransfers[] = {
      TransferID::GAMMA22,      TransferID::GAMMA28,
      TransferID::SMPTE170M,    TransferID::SMPTE240M,
      TransferID::LINEAR,       TransferID::LOG,
      TransferID::LOG_SQRT,     TransferID::IEC61966_2_4,
      TransferID::BT1361_ECG,   TransferID::IEC61966_2_1,
      TransferID::BT2020_10,    TransferID::BT2020_12,
      TransferID::SMPTEST2084,  TransferID::SMPTEST428_1,
      TransferID::ARIB_STD_B67,
  };
  TransferID transfer = TransferID::BT709;
  // The bounds follow the table's length: codes 4 to 18 are looked up, and 19 keeps BT.709.
  if (video_transfer >= 4 &&
      video_transfer < 4 + static_cast<int>(arraysize(kTransfers))) {
    transfer = kTransfers[video_transfer - 4];
  }

  // Indexed directly by code, starting at 0 for RGB. Codes 2 and 3 are filled with BT.709 so that
  // the later entries keep their places.
  static const MatrixID kMatrices[] = {
      MatrixID::RGB,        MatrixID::BT709,     MatrixID::BT709,
      MatrixID::BT709,      MatrixID::FCC,       MatrixID::BT470BG,
      MatrixID::SMPTE170M,  MatrixID::SMPTE240M, MatrixID::YCOCG,
      MatrixID::BT2020_NCL, MatrixID::BT2020_CL, MatrixID::YDZDX,
  };
  MatrixID matrix = MatrixID::BT709;
  if (video_matrix >= 0 &&
      video_matrix < static_cast<int>(arraysize(kMatrices))) {
    matrix = kMatrices[video_matrix];
  }

  return ColorSpace(primaries, transfer, matrix, range);
}

// static
ColorSpace ColorSpace::CreateJpeg() {
  // Combines the primaries and curve of sRGB with the BT.601 matrix at full range, as JFIF images
  // use.
  return ColorSpace(PrimaryID::BT709, TransferID::IEC61966_2_1,
                    MatrixID::SMPTE170M, RangeID::FULL);
}

// static
ColorSpace ColorSpace::CreateREC601() {
  return ColorSpace(PrimaryID::SMPTE170M, TransferID::SMPTE170M,
                    MatrixID::SMPTE170M, RangeID::LIMITED);
}

// static
ColorSpace ColorSpace::CreateREC709() {
  return ColorSpace(PrimaryID::BT709, TransferID::BT709, MatrixID::BT709,
                    RangeID::LIMITED);
}

bool ColorSpace::operator==(const ColorSpace& other) const {
  if (primaries_ != other.primaries_ || transfer_ != other.transfer_ ||
      matrix_ != other.matrix_ || range_ != other.range_) {
    return false;
  }
  // The ids are known to be equal here, so testing one side is enough. memcmp compares bytes, so
  // 0.0 and -0.0 count as different.
  if (primaries_ == PrimaryID::CUSTOM &&
      memcmp(custom_primary_matrix_, other.custom_primary_matrix_,
             sizeof(custom_primary_matrix_))) {
    return false;
  }
  if (transfer_ == TransferID::CUSTOM &&
      memcmp(custom_transfer_params_, other.custom_transfer_params_,
             sizeof(custom_transfer_params_))) {
    return false;
  }
  return true;
}

}  // namespace gfx
