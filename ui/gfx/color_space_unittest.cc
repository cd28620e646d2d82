/*
 * Tests the translation of video codes into colour space ids, the fixed presets, and copying and
 * equality. Objects are compared through the public operators and accessors, so the profile id and
 * Skia colour space are not covered.
 */
#include "ui/gfx/color_space.h"

#include "gtest/gtest.h"

namespace gfx {
namespace {

using PrimaryID = ColorSpace::PrimaryID;
using TransferID = ColorSpace::TransferID;
using MatrixID = ColorSpace::MatrixID;
using RangeID = ColorSpace::RangeID;

// Code 1 stands for BT.709 and code 6 for SMPTE 170M in all three code lists. The last check
// differs from the first only in range, which CreateVideo passes through unchanged.
TEST(ColorSpaceTest, CreateVideoMatchesPresets) {
  EXPECT_EQ(ColorSpace::CreateREC709(),
            ColorSpace::CreateVideo(1, 1, 1, RangeID::LIMITED));
  EXPECT_EQ(ColorSpace::CreateREC601(),
            ColorSpace::CreateVideo(6, 6, 6, RangeID::LIMITED));
  EXPECT_NE(ColorSpace::CreateREC709(),
            ColorSpace::CreateVideo(1, 1, 1, RangeID::FULL));
}

TEST(ColorSpaceTest, CreateVideoCodes) {
  // The three codes are translated independently, so one row can test unrelated entries: 8, 13, 0
  // gives FILM from 8 - 2 = 6, IEC61966_2_1 from table entry 13 - 4 = 9, and RGB from entry 0. The
  // rows with 3, 3, 12 and 13, 19, -1 lie just outside the accepted ranges, which are 4 to 12 for
  // primaries, 4 to 18 for transfers and 0 to 11 for matrices.
  struct {
    int primary, transfer, matrix;
    PrimaryID expected_primary;
    TransferID expected_transfer;
    MatrixID expected_matrix;
  } const kCases[] = {
      {9, 16, 9, PrimaryID::BT2020, TransferID::SMPTEST2084,
       MatrixID::BT2020_NCL},
      {4, 4, 4, PrimaryID::BT470M, TransferID::GAMMA22, MatrixID::FCC},
      {12, 18, 11, PrimaryID::SMPTEST432_1, TransferID::ARIB_STD_B67,
       MatrixID::YDZDX},
      {8, 13, 0, PrimaryID::FILM, TransferID::IEC61966_2_1, MatrixID::RGB},
      // Unknown and reserved codes fall back to BT.709.
      {2, 2, 2, PrimaryID::BT709, TransferID::BT709, MatrixID::BT709},
      {0, 0, 3, PrimaryID::BT709, TransferID::BT709, MatrixID::BT709},
      {3, 3, 12, PrimaryID::BT709, TransferID::BT709, MatrixID::BT709},
      {13, 19, -1, PrimaryID::BT709, TransferID::BT709, MatrixID::BT709},
      {99, 99, 99, PrimaryID::BT709, TransferID::BT709, MatrixID::BT709},
      {-1, -1, -1, PrimaryID::BT709, TransferID::BT709, MatrixID::BT709},
  };
  for (const auto& c : kCases) {
    // Shows the codes of the failing row, since all rows share the same checks.
    SCOPED_TRACE(testing::Message() << c.primary << "/" << c.transfer << "/"
                                    << c.matrix);
    const ColorSpace cs =
        ColorSpace::CreateVideo(c.primary, c.transfer, c.matrix, RangeID::FULL);
    EXPECT_EQ(c.expected_primary, cs.primaries());
    EXPECT_EQ(c.expected_transfer, cs.transfer());
    EXPECT_EQ(c.expected_matrix, cs.matrix());
    EXPECT_EQ(RangeID::FULL, cs.range());
  }
}

TEST(ColorSpaceTest, PresetValues) {
  const ColorSpace jpeg = ColorSpace::CreateJpeg();
  EXPECT_EQ(PrimaryID::BT709, jpeg.primaries());
  EXPECT_EQ(TransferID::IEC61966_2_1, jpeg.transfer());
  EXPECT_EQ(MatrixID::SMPTE170M, jpeg.matrix());
  EXPECT_EQ(RangeID::FULL, jpeg.range());
  // The numbering is stored by decoders and configs.
  EXPECT_EQ(12, static_cast<int>(jpeg.transfer()));
  // Together with the check above, this fails if an enumerator is inserted or renumbered before
  // these values.
  EXPECT_EQ(5, static_cast<int>(jpeg.matrix()));
}

TEST(ColorSpaceTest, Equality) {
  const ColorSpace invalid;
  EXPECT_EQ(invalid, ColorSpace());
  for (const ColorSpace& preset :
       {ColorSpace::CreateJpeg(), ColorSpace::CreateREC601(),
        ColorSpace::CreateREC709()}) {
    EXPECT_NE(invalid, preset);
    // The copy constructor and the assignment are both checked, the latter over an object whose
    // ids start as INVALID.
    const ColorSpace copy(preset);
    EXPECT_EQ(preset, copy);
    ColorSpace assigned;
    assigned = preset;
    EXPECT_EQ(preset, assigned);
  }
  // The custom parameters are all zero here, so the comparison goes through the memcmp branches
  // and finds them equal.
  const ColorSpace custom(PrimaryID::CUSTOM, TransferID::CUSTOM,
                          MatrixID::RGB, RangeID::FULL);
  EXPECT_EQ(custom, ColorSpace(custom));
  // Differs in range alone: matching CUSTOM ids and parameters don't make up for another id that
  // differs.
  EXPECT_NE(custom, ColorSpace(PrimaryID::CUSTOM, TransferID::CUSTOM,
                               MatrixID::RGB, RangeID::LIMITED));
}

}  // namespace
}  // namespace gfx
