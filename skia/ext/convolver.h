// Separable fixed-point convolution of 32-bit BGRA images.

#ifndef SKIA_EXT_CONVOLVER_H_
#define SKIA_EXT_CONVOLVER_H_

#include <stdint.h>

#include <vector>

#include "base/macros.h"

namespace skia {

// For every output pixel of one axis: the first input pixel that
// contributes to it and the fixed-point weights of the contributing run.
// Zero weights at either end of a filter are not stored.
class ConvolutionFilter1D {
 public:
  // Weights are signed 16-bit values with kShiftBits fractional bits.
  typedef int16_t Fixed;
  static const int kShiftBits = 14;

  static Fixed FloatToFixed(float f) {
    return static_cast<Fixed>(f * (1 << kShiftBits));
  }

  ConvolutionFilter1D();
  ~ConvolutionFilter1D();

  // The largest number of stored weights of any output pixel.
  int max_filter() const { return max_filter_; }
  int num_values() const { return static_cast<int>(filters_.size()); }

  // Appends the filter of the next output pixel: |filter_length| weights
  // applying to the input pixels from |filter_offset| on.
  void AddFilter(int filter_offset, const Fixed* filter_values,
                 int filter_length);

  // The stored weights of output pixel |value_offset| (null when it has
  // none), with the input offset and number of weights they apply to.
  const Fixed* FilterForValue(int value_offset, int* filter_offset,
                              int* filter_length) const;

  // Appends zero weights so that vector loops may read whole groups of
  // four past the end of the last filter.
  void PaddingForSIMD();

  // All stored weights, padding included (for tests).
  const std::vector<Fixed>& filter_values_for_testing() const {
    return filter_values_;
  }

 private:
  struct FilterInstance {
    int data_location;   // index of the first weight in filter_values_
    int offset;          // first input pixel the weights apply to
    int trimmed_length;  // number of stored weights
    int length;          // length before trimming
  };

  std::vector<FilterInstance> filters_;
  std::vector<Fixed> filter_values_;
  int max_filter_;

  DISALLOW_COPY_AND_ASSIGN(ConvolutionFilter1D);
};

// Convolves the BGRA image at |source_data| with |filter_x| horizontally
// and |filter_y| vertically, writing filter_y.num_values() rows of
// filter_x.num_values() pixels to |output|. Without alpha, the output alpha
// is 255; with it, alpha is raised to at least the largest colour byte so
// that the result stays premultiplied. SSE2 loops, when allowed, give the
// same bytes as the plain ones.
void BGRAConvolve2D(const uint8_t* source_data, int source_byte_row_stride,
                    bool source_has_alpha, const ConvolutionFilter1D& filter_x,
                    const ConvolutionFilter1D& filter_y,
                    int output_byte_row_stride, uint8_t* output,
                    bool use_simd_if_possible);

}  // namespace skia

#endif  // SKIA_EXT_CONVOLVER_H_
