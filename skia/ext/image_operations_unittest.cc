/*
 * Tests the resampling code from the inside out: how one filter stores its weights, then whether
 * the plain and vector convolution loops agree byte for byte, then Resize as a whole. The Resize
 * tests rely on properties that need no stored reference image, such as a flat image staying flat
 * or a subset matching a crop, and on averages small enough to work out by hand. Weights are fixed
 * point, with 16384 standing for one.
 */
#include "skia/ext/image_operations.h"

#include <stdlib.h>

#include <vector>

#include "gtest/gtest.h"
#include "skia/ext/convolver.h"
#include "skia/include/core/SkColorPriv.h"

namespace skia {
namespace {

typedef ConvolutionFilter1D::Fixed Fixed;

const ImageOperations::ResizeMethod kAlgorithms[] = {
    ImageOperations::RESIZE_BOX, ImageOperations::RESIZE_HAMMING1,
    ImageOperations::RESIZE_LANCZOS3};

// |colour| is unpremultiplied, as eraseColor expects. |opaque| does not alter it, so passing true
// calls for a colour whose alpha is already 255.
SkBitmap MakeBitmap(int width, int height, SkColor colour, bool opaque) {
  SkBitmap bitmap;
  bitmap.allocN32Pixels(width, height, opaque);
  bitmap.eraseColor(colour);
  return bitmap;
}

// Compares pixel by pixel through getAddr32 rather than as one block, so bitmaps with different
// row strides can still be equal; a subset that shares its parent's pixels depends on this. Both
// bitmaps must hold 32-bit pixels. The size check comes first because the loops index |b| with
// |a|'s bounds.
bool SamePixels(const SkBitmap& a, const SkBitmap& b) {
  if (a.dimensions() != b.dimensions())
    return false;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (*a.getAddr32(x, y) != *b.getAddr32(x, y))
        return false;
  return true;
}

TEST(ConvolutionFilter1DTest, AddFilterTrimsZeros) {
  ConvolutionFilter1D filter;
  const Fixed kWeights[] = {0, 0, 5, 7, 0};
  filter.AddFilter(10, kWeights, 5);
  const Fixed kZeros[] = {0, 0};
  filter.AddFilter(3, kZeros, 2);
  ASSERT_EQ(2, filter.num_values());
  EXPECT_EQ(2, filter.max_filter());

  int offset, length;
  const Fixed* values = filter.FilterForValue(0, &offset, &length);
  // The two leading zeros move the offset from 10 to 12, and dropping the trailing zero leaves a
  // length of 2.
  EXPECT_EQ(12, offset);
  ASSERT_EQ(2, length);
  EXPECT_EQ(5, values[0]);
  EXPECT_EQ(7, values[1]);
  // An all-zero filter still counts as an output value, so later filters keep their index, but it
  // stores no weights: the pointer is null, the length 0 and the offset the one passed in.
  EXPECT_FALSE(filter.FilterForValue(1, &offset, &length));
  EXPECT_EQ(3, offset);
  EXPECT_EQ(0, length);
  EXPECT_EQ((std::vector<Fixed>{5, 7}), filter.filter_values_for_testing());

  filter.PaddingForSIMD();
  // Padding goes after the stored weights and leaves 5 and 7 in place.
  EXPECT_EQ((std::vector<Fixed>{5, 7, 0, 0, 0, 0, 0, 0, 0, 0}),
            filter.filter_values_for_testing());
}

// Random filters with negative lobes and lengths 1 to 7, their offsets
// rising steadily (as resampling filters do) to the last input pixel.
void MakeRandomFilter(int in_size, int out_size, ConvolutionFilter1D* filter) {
  for (int i = 0; i < out_size; ++i) {
    // Spreads the offsets evenly: 13 inputs and 5 outputs give 0, 3, 6, 9 and 12. A single output
    // takes the last pixel, which also avoids dividing by zero.
    int offset = out_size > 1 ? i * (in_size - 1) / (out_size - 1) : in_size - 1;
    // Capping the length at in_size - offset keeps the filter inside the input; at the last pixel
    // it can only be 1.
    int length = 1 + rand() % std::min(7, in_size - offset);
    Fixed weights[7];
    int sum = 0;
    for (int j = 0; j < length; ++j) {
      weights[j] = static_cast<Fixed>(rand() % 12000 - 3000);
      sum += weights[j];
    }
    weights[length / 2] = static_cast<Fixed>(weights[length / 2] + 16384 - sum);
    filter->AddFilter(offset, weights, length);
  }
  filter->PaddingForSIMD();
}

TEST(BGRAConvolve2DTest, VectorLoopsMatchPlainLoops) {
  // A fixed seed repeats the same filters and pixels on each run with the same C library, so a
  // mismatch can be reproduced.
  srand(7);
  const struct {
    int in_width, in_height, out_width, out_height;
  } kSizes[] = {{1, 1, 1, 1},   {3, 5, 7, 2},    {13, 7, 5, 11},
                {37, 29, 17, 9}, {64, 3, 21, 23}, {9, 40, 33, 13},
                // Output rows 1 to 3 pixels short of a multiple of 16: the
                // vertical loop's last group reads past the last pixel.
                {20, 60, 15, 40}};
  for (const auto& size : kSizes) {
    for (bool has_alpha : {false, true}) {
      const int stride = size.in_width * 4;
      // Exactly the image: any read past it would be out of bounds.
      std::vector<uint8_t> source(static_cast<size_t>(stride) * size.in_height);
      // Random bytes are not valid premultiplied pixels: colours may exceed alpha, which exercises
      // the alpha handling of both loops.
      for (uint8_t& byte : source)
        byte = static_cast<uint8_t>(rand());
      ConvolutionFilter1D filter_x, filter_y;
      MakeRandomFilter(size.in_width, size.out_width, &filter_x);
      MakeRandomFilter(size.in_height, size.out_height, &filter_y);
      // Each output row is followed by four spare bytes. Both buffers start as 0xAB and are
      // compared whole, so a loop that writes into the gap after a row shows up as a difference
      // unless the other writes the same bytes.
      const int out_stride = size.out_width * 4 + 4;
      std::vector<uint8_t> plain(static_cast<size_t>(out_stride) * size.out_height, 0xAB);
      std::vector<uint8_t> simd = plain;
      BGRAConvolve2D(source.data(), stride, has_alpha, filter_x, filter_y,
                     out_stride, plain.data(), false);
      BGRAConvolve2D(source.data(), stride, has_alpha, filter_x, filter_y,
                     out_stride, simd.data(), true);
      EXPECT_EQ(plain, simd) << size.in_width << "x" << size.in_height << " to "
                             << size.out_width << "x" << size.out_height
                             << " alpha " << has_alpha;
    }
  }
}

TEST(BGRAConvolve2DTest, AlphaIsRaisedToTheLargestColour) {
  // Weights 1.5 and -0.5 over (b 100, a 100) and (b 0, a 100): blue 150
  // but alpha 100, so alpha becomes 150.
  const uint8_t source[8] = {100, 0, 0, 100, 0, 0, 0, 100};
  ConvolutionFilter1D filter_x, filter_y;
  const Fixed kWeights[] = {24576, -8192};
  filter_x.AddFilter(0, kWeights, 2);
  filter_x.PaddingForSIMD();
  // A single vertical weight of one passes the row through unchanged, so the result depends on the
  // horizontal weights alone.
  const Fixed kOne[] = {16384};
  filter_y.AddFilter(0, kOne, 1);
  filter_y.PaddingForSIMD();
  for (bool simd : {false, true}) {
    uint8_t out[4] = {};
    BGRAConvolve2D(source, 8, true, filter_x, filter_y, 4, out, simd);
    EXPECT_EQ(150, out[0]);
    EXPECT_EQ(150, out[3]);
    BGRAConvolve2D(source, 8, false, filter_x, filter_y, 4, out, simd);
    // Without alpha the output byte is forced to 255 instead of the convolved 100.
    EXPECT_EQ(255, out[3]);
  }
}

TEST(ImageOperationsTest, UniformImagesStayExact) {
  // The fixed weights of every output pixel sum to exactly one, so a flat
  // image comes out unchanged whatever the scale.
  const struct {
    // The last two cases shrink one axis while enlarging the other, so each pass has to build its
    // filter from its own scale.
    int src_w, src_h, dst_w, dst_h;
  } kSizes[] = {{1, 1, 1, 1}, {1, 1, 5, 3}, {10, 7, 3, 2}, {16, 16, 37, 5}, {99, 3, 7, 40}};
  for (const auto& s : kSizes) {
    for (bool opaque : {true, false}) {
      const SkColor colour = opaque ? 0xFF8040C0 : 0x80402010;
      SkBitmap source = MakeBitmap(s.src_w, s.src_h, colour, opaque);
      for (ImageOperations::ResizeMethod method : kAlgorithms) {
        SkBitmap result = ImageOperations::Resize(source, method, s.dst_w, s.dst_h);
        ASSERT_EQ(SkISize::Make(s.dst_w, s.dst_h), result.dimensions());
        EXPECT_EQ(source.alphaType(), result.alphaType());
        // The expected image is filled from the same colour, so rounding in the premultiplication
        // is the same on both sides.
        EXPECT_TRUE(SamePixels(MakeBitmap(s.dst_w, s.dst_h, colour, opaque), result))
            << s.src_w << "x" << s.src_h << " method " << method;
      }
    }
  }
}

TEST(ImageOperationsTest, OpaqueImagesKeepFullAlpha) {
  SkBitmap source;
  source.allocN32Pixels(9, 9, true);
  // A black and white checkerboard has the strongest contrast, which makes the negative lobes of
  // Lanczos overshoot in colour while alpha must stay at 255.
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 9; ++x)
      *source.getAddr32(x, y) = ((x + y) % 2) ? 0xFFFFFFFF : 0xFF000000;
  SkBitmap result =
      ImageOperations::Resize(source, ImageOperations::RESIZE_LANCZOS3, 5, 14);
  for (int y = 0; y < result.height(); ++y)
    for (int x = 0; x < result.width(); ++x)
      EXPECT_EQ(0xFFu, SkGetPackedA32(*result.getAddr32(x, y)));
}

TEST(ImageOperationsTest, BoxHalvingAveragesPairs) {
  SkBitmap source;
  source.allocN32Pixels(4, 2, true);
  // Indexed by column, then row. Each output pixel averages a 2x2 block: (10 + 30 + 50 + 70) / 4 =
  // 40 and (100 + 200 + 0 + 0) / 4 = 75.
  const uint8_t kGrey[4][2] = {{10, 30}, {50, 70}, {100, 200}, {0, 0}};
  for (int x = 0; x < 4; ++x)
    for (int y = 0; y < 2; ++y)
      *source.getAddr32(x, y) = 0xFF000000 | kGrey[x][y] * 0x010101u;
  SkBitmap result = ImageOperations::Resize(source, ImageOperations::RESIZE_BOX, 2, 1);
  EXPECT_EQ(0xFF000000 | 40 * 0x010101u, *result.getAddr32(0, 0));
  EXPECT_EQ(0xFF000000 | 75 * 0x010101u, *result.getAddr32(1, 0));
}

TEST(ImageOperationsTest, QualityMethodsUseTheirAlgorithms) {
  SkBitmap source;
  source.allocN32Pixels(11, 6);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 11; ++x)
      *source.getAddr32(x, y) = SkPreMultiplyColor(SkColorSetARGB(20 * x, 40 * y, 255 - 20 * x, 7 * x * y));
  const struct {
    ImageOperations::ResizeMethod quality, algorithm;
  } kCases[] = {{ImageOperations::RESIZE_GOOD, ImageOperations::RESIZE_HAMMING1},
                {ImageOperations::RESIZE_BETTER, ImageOperations::RESIZE_HAMMING1},
                {ImageOperations::RESIZE_BEST, ImageOperations::RESIZE_LANCZOS3}};
  for (const auto& c : kCases) {
    EXPECT_TRUE(SamePixels(ImageOperations::Resize(source, c.algorithm, 7, 9),
                           ImageOperations::Resize(source, c.quality, 7, 9)));
  }
  // Guards the cases above: if both algorithms gave the same pixels here, a wrong mapping would go
  // unnoticed.
  EXPECT_FALSE(SamePixels(
      ImageOperations::Resize(source, ImageOperations::RESIZE_HAMMING1, 7, 9),
      ImageOperations::Resize(source, ImageOperations::RESIZE_LANCZOS3, 7, 9)));
}

TEST(ImageOperationsTest, SubsetIsThatPartOfTheFullResult) {
  SkBitmap source;
  source.allocN32Pixels(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      *source.getAddr32(x, y) = SkPreMultiplyColor(SkColorSetARGB(255 - 9 * y, 30 * x, 25 * y, 99));
  SkBitmap full = ImageOperations::Resize(source, ImageOperations::RESIZE_LANCZOS3, 13, 11);
  // Asks for columns 3 to 8 and rows 2 to 8. The scale must still come from the full 13x11 size,
  // not from the 6x7 subset.
  SkBitmap part = ImageOperations::Resize(source, ImageOperations::RESIZE_LANCZOS3, 13,
                                          11, SkIRect::MakeXYWH(3, 2, 6, 7));
  SkBitmap expected;
  ASSERT_TRUE(full.extractSubset(&expected, SkIRect::MakeXYWH(3, 2, 6, 7)));
  EXPECT_TRUE(SamePixels(expected, part));
}

TEST(ImageOperationsTest, InvalidInputsGiveEmptyBitmaps) {
  SkBitmap opaque = MakeBitmap(4, 4, SK_ColorRED, true);
  SkBitmap no_pixels;
  // Only the layout is set, so this bitmap has a valid size but no pixels.
  no_pixels.setInfo(SkImageInfo::MakeN32Premul(4, 4));
  SkBitmap rgba;
  // Also four bytes per pixel, so only the colour type tells it apart from a bitmap Resize
  // accepts.
  rgba.allocPixels(SkImageInfo::Make(4, 4, kRGBA_8888_SkColorType, kPremul_SkAlphaType));
  const struct {
    const SkBitmap* source;
    int width, height;
  } kCases[] = {{&opaque, 0, 4}, {&opaque, 4, -1}, {&no_pixels, 2, 2}, {&rgba, 2, 2}};
  for (const auto& c : kCases) {
    EXPECT_TRUE(ImageOperations::Resize(*c.source, ImageOperations::RESIZE_BOX,
                                        c.width, c.height)
                    .isNull());
  }
}

TEST(ImageOperationsDeathTest, SubsetOutsideTheDestination) {
  SkBitmap source = MakeBitmap(4, 4, SK_ColorRED, true);
  // Columns 2 to 4 are requested from a destination that ends at column 3, so the subset is one
  // column too wide.
  EXPECT_DEATH(ImageOperations::Resize(source, ImageOperations::RESIZE_BOX, 4, 4,
                                       SkIRect::MakeXYWH(2, 0, 3, 4)),
               "The supplied subset does not fall within the destination image");
}

}  // namespace
}  // namespace skia
