#ifndef SKIA_EXT_CONVOLVER_SSE2_H_
#define SKIA_EXT_CONVOLVER_SSE2_H_

#include <stdint.h>

#include "skia/ext/convolver.h"

namespace skia {

// The vector forms of the three inner loops of BGRAConvolve2D. They read
// up to 3 pixels past the last input pixel a filter needs and 16-byte
// groups of the ring rows.
void ConvolveVertically_SSE2(const ConvolutionFilter1D::Fixed* filter_values,
                             int filter_length,
                             uint8_t* const* source_data_rows, int pixel_width,
                             uint8_t* out_row, bool has_alpha);
void Convolve4RowsHorizontally_SSE2(const uint8_t* src_data[4],
                                    const ConvolutionFilter1D& filter,
                                    uint8_t* out_row[4]);
void ConvolveHorizontally_SSE2(const uint8_t* src_data,
                               const ConvolutionFilter1D& filter,
                               uint8_t* out_row, bool has_alpha);

}  // namespace skia

#endif  // SKIA_EXT_CONVOLVER_SSE2_H_
