/*
 * Resamples images of four bytes per pixel with a separable filter, first across the rows and then
 * down the columns. The weights come from two ConvolutionFilter1D objects, which hold one short
 * run of weights per output column or row. BGRAConvolve2D() filters source rows horizontally only
 * when an output row needs them and keeps them in a ring, from which the vertical pass blends each
 * output row. A small table of function pointers selects the plain or the SSE2 loops.
 */
#include "skia/ext/convolver.h"

#include <algorithm>

#include "skia/ext/convolver_SSE2.h"
#include "skia/include/core/SkTypes.h"

namespace skia {

namespace {

// As unsigned, a negative value is huge, so one comparison finds everything out of range: -3 gives
// 0 and 300 gives 255.
inline uint8_t ClampTo8(int a) {
  if (static_cast<unsigned>(a) < 256)
    return static_cast<uint8_t>(a);
  return a < 0 ? 0 : 255;
}

// Hands out the rows of a ring of horizontally filtered rows, oldest
// reused first.
class CircularRowBuffer {
 public:
  CircularRowBuffer(int dest_row_pixel_width, int max_y_filter_size,
                    int first_input_row)
      : row_byte_width_(dest_row_pixel_width * 4),
        num_rows_(max_y_filter_size),
        next_row_(0),
        next_row_coordinate_(first_input_row) {
    // Widened before multiplying, so a large ring does not overflow int.
    buffer_.resize(static_cast<size_t>(row_byte_width_) * max_y_filter_size);
    row_addresses_.resize(num_rows_);
  }

  // The slot for the next input row.
  uint8_t* AdvanceRow() {
    // The slot still holds an older row or zeros, and the caller overwrites it. The row coordinate
    // keeps counting while the slot index wraps.
    uint8_t* row = &buffer_[static_cast<size_t>(next_row_) * row_byte_width_];
    next_row_coordinate_++;
    next_row_++;
    if (next_row_ == num_rows_)
      next_row_ = 0;
    return row;
  }

  // The rows in input order; |*first_row_index| is the input row of the
  // first.
  uint8_t* const* GetRowAddresses(int* first_row_index) {
    *first_row_index = next_row_coordinate_ - num_rows_;
    // The next slot to be reused holds the oldest row. With 3 slots and first row 10, four
    // advances leave rows 13, 11, 12 in the slots; the walk starts at slot 1 and reports row 11.
    // Until the ring has filled, the leading entries are unwritten slots and the reported index
    // lies before the first input row.
    int cur_row = next_row_;
    for (int i = 0; i < num_rows_; i++) {
      row_addresses_[i] = &buffer_[static_cast<size_t>(cur_row) * row_byte_width_];
      cur_row++;
      if (cur_row == num_rows_)
        cur_row = 0;
    }
    return &row_addresses_[0];
  }

 private:
  std::vector<uint8_t> buffer_;
  int row_byte_width_;
  int num_rows_;
  int next_row_;
  int next_row_coordinate_;
  // Rewritten by each GetRowAddresses() call, so the array it returns is good only until the next
  // one.
  std::vector<uint8_t*> row_addresses_;
};

// Without alpha the fourth output byte is left as it was; the vertical pass supplies 0xff instead.
template <bool has_alpha>
void ConvolveHorizontally(const uint8_t* src_data,
                          const ConvolutionFilter1D& filter,
                          uint8_t* out_row) {
  const int num_values = filter.num_values();
  for (int out_x = 0; out_x < num_values; out_x++) {
    int filter_offset, filter_length;
    const ConvolutionFilter1D::Fixed* filter_values =
        filter.FilterForValue(out_x, &filter_offset, &filter_length);
    // An empty filter comes with null weights, but the loop below then never runs and the pixel
    // becomes 0.
    const uint8_t* row_to_filter = &src_data[filter_offset * 4];
    int accum[4] = {0, 0, 0, 0};
    for (int j = 0; j < filter_length; j++) {
      const int cur_filter = filter_values[j];
      accum[0] += cur_filter * row_to_filter[j * 4 + 0];
      accum[1] += cur_filter * row_to_filter[j * 4 + 1];
      accum[2] += cur_filter * row_to_filter[j * 4 + 2];
      if (has_alpha)
        accum[3] += cur_filter * row_to_filter[j * 4 + 3];
    }
    // Weights are fixed point with kShiftBits fractional bits: weights summing to 1 << kShiftBits
    // over pixels of 200 give back 200. Negative weights can take a sum outside the byte range,
    // hence the clamp.
    out_row[out_x * 4 + 0] = ClampTo8(accum[0] >> ConvolutionFilter1D::kShiftBits);
    out_row[out_x * 4 + 1] = ClampTo8(accum[1] >> ConvolutionFilter1D::kShiftBits);
    out_row[out_x * 4 + 2] = ClampTo8(accum[2] >> ConvolutionFilter1D::kShiftBits);
    if (has_alpha)
      out_row[out_x * 4 + 3] = ClampTo8(accum[3] >> ConvolutionFilter1D::kShiftBits);
  }
}

// Weight j applies to row pointer j, so |source_data_rows| must already start at the filter's
// first row.
template <bool has_alpha>
void ConvolveVertically(const ConvolutionFilter1D::Fixed* filter_values,
                        int filter_length, uint8_t* const* source_data_rows,
                        int pixel_width, uint8_t* out_row) {
  for (int out_x = 0; out_x < pixel_width; out_x++) {
    const int byte_offset = out_x * 4;
    int accum[4] = {0, 0, 0, 0};
    for (int j = 0; j < filter_length; j++) {
      const int cur_filter = filter_values[j];
      accum[0] += cur_filter * source_data_rows[j][byte_offset + 0];
      accum[1] += cur_filter * source_data_rows[j][byte_offset + 1];
      accum[2] += cur_filter * source_data_rows[j][byte_offset + 2];
      if (has_alpha)
        accum[3] += cur_filter * source_data_rows[j][byte_offset + 3];
    }
    const uint8_t b = ClampTo8(accum[0] >> ConvolutionFilter1D::kShiftBits);
    const uint8_t g = ClampTo8(accum[1] >> ConvolutionFilter1D::kShiftBits);
    const uint8_t r = ClampTo8(accum[2] >> ConvolutionFilter1D::kShiftBits);
    out_row[byte_offset + 0] = b;
    out_row[byte_offset + 1] = g;
    out_row[byte_offset + 2] = r;
    if (has_alpha) {
      // Ringing can push a colour above alpha; premultiplied pixels need
      // alpha at least as large as every colour.
      uint8_t alpha = ClampTo8(accum[3] >> ConvolutionFilter1D::kShiftBits);
      // For example, alpha 250 with red 255 is written as alpha 255.
      out_row[byte_offset + 3] = std::max({alpha, r, g, b});
    } else {
      out_row[byte_offset + 3] = 0xff;
    }
  }
}

// Turns the run-time flag into a template argument, so that the pixel loops do not test it.
void ConvolveHorizontallyPlain(const uint8_t* src_data,
                               const ConvolutionFilter1D& filter,
                               uint8_t* out_row, bool has_alpha) {
  if (has_alpha)
    ConvolveHorizontally<true>(src_data, filter, out_row);
  else
    ConvolveHorizontally<false>(src_data, filter, out_row);
}

void ConvolveVerticallyPlain(const ConvolutionFilter1D::Fixed* filter_values,
                             int filter_length,
                             uint8_t* const* source_data_rows, int pixel_width,
                             uint8_t* out_row, bool has_alpha) {
  if (has_alpha) {
    ConvolveVertically<true>(filter_values, filter_length, source_data_rows,
                             pixel_width, out_row);
  } else {
    ConvolveVertically<false>(filter_values, filter_length, source_data_rows,
                              pixel_width, out_row);
  }
}

struct ConvolveProcs {
  // Extra input pixels the horizontal loop may read past a filter's end.
  int extra_horizontal_reads;
  void (*convolve_vertically)(const ConvolutionFilter1D::Fixed*, int,
                              uint8_t* const*, int, uint8_t*, bool);
  // Null in the plain table, which makes rows go through one at a time.
  void (*convolve_4rows_horizontally)(const uint8_t* [4],
                                      const ConvolutionFilter1D&, uint8_t* [4]);
  void (*convolve_horizontally)(const uint8_t*, const ConvolutionFilter1D&,
                                uint8_t*, bool);
};

}  // namespace

ConvolutionFilter1D::ConvolutionFilter1D() : max_filter_(0) {}

ConvolutionFilter1D::~ConvolutionFilter1D() = default;

// Strips zero weights from both ends so the loops skip them: offset 10 with weights 0, 0, 5, 7, 0
// is stored as offset 12 with weights 5, 7. Zeros between non-zero weights stay, as weights are
// matched to pixels by position.
void ConvolutionFilter1D::AddFilter(int filter_offset,
                                    const Fixed* filter_values,
                                    int filter_length) {
  int first_non_zero = 0;
  while (first_non_zero < filter_length && filter_values[first_non_zero] == 0)
    first_non_zero++;

  FilterInstance instance;
  instance.length = filter_length;
  if (first_non_zero < filter_length) {
    int last_non_zero = filter_length - 1;
    // A non-zero weight is known to exist here, so this stops at or after |first_non_zero|.
    while (last_non_zero >= 0 && filter_values[last_non_zero] == 0)
      last_non_zero--;
    filter_offset += first_non_zero;
    filter_length = last_non_zero + 1 - first_non_zero;
    for (int i = first_non_zero; i <= last_non_zero; i++)
      filter_values_.push_back(filter_values[i]);
  } else {
    // All zeros (or nothing): no weights stored.
    filter_length = 0;
  }
  instance.data_location =
      static_cast<int>(filter_values_.size()) - filter_length;
  instance.offset = filter_offset;
  instance.trimmed_length = filter_length;
  filters_.push_back(instance);
  // Counts trimmed lengths; the vertical filter's maximum sets the size of the row ring.
  max_filter_ = std::max(max_filter_, filter_length);
}

const ConvolutionFilter1D::Fixed* ConvolutionFilter1D::FilterForValue(
    int value_offset, int* filter_offset, int* filter_length) const {
  const FilterInstance& filter = filters_[value_offset];
  *filter_offset = filter.offset;
  *filter_length = filter.trimmed_length;
  // An empty filter added last has a location just past the stored weights, which must not be
  // indexed.
  if (filter.trimmed_length == 0)
    return nullptr;
  return &filter_values_[filter.data_location];
}

// Call after the last AddFilter(), since the padding has to follow the final weights.
void ConvolutionFilter1D::PaddingForSIMD() {
  // Vector loops read weights in groups of 4 (8 bytes) and may start a
  // group at the last weight.
  for (int i = 0; i < 8; ++i)
    filter_values_.push_back(0);
}

// Both filters need at least one value. Source rows are consumed strictly forwards, so the offsets
// in |filter_y| must not step back to rows the ring has already dropped.
void BGRAConvolve2D(const uint8_t* source_data, int source_byte_row_stride,
                    bool source_has_alpha, const ConvolutionFilter1D& filter_x,
                    const ConvolutionFilter1D& filter_y,
                    int output_byte_row_stride, uint8_t* output,
                    bool use_simd_if_possible) {
  ConvolveProcs procs = {0, &ConvolveVerticallyPlain, nullptr,
                         &ConvolveHorizontallyPlain};
  if (use_simd_if_possible) {
    procs = {3, &ConvolveVertically_SSE2, &Convolve4RowsHorizontally_SSE2,
             &ConvolveHorizontally_SSE2};
  }

  // The ring must hold every row of the tallest vertical filter at once. If 5 rows are needed, two
  // four-row steps load 8, and the ring of 9 still has the first.
  int max_y_filter_size = filter_y.max_filter();
  // Four-row horizontal steps may run ahead of the vertical filter.
  if (procs.convolve_4rows_horizontally)
    max_y_filter_size += 4;

  int filter_offset, filter_length;
  filter_y.FilterForValue(0, &filter_offset, &filter_length);
  // Source rows above the first filter are never read. The ring starts from the same row, which
  // keeps its coordinates in step with this counter.
  int next_x_row = filter_offset;

  // Rows are padded to 16 pixels, and past the last pixel by at least the 3
  // that the vector loop's group of it reads, so that vector loads stay
  // inside.
  const int row_buffer_width = (filter_x.num_values() + 3 + 15) & ~0xF;
  CircularRowBuffer row_buffer(row_buffer_width, max_y_filter_size,
                               filter_offset);

  SkASSERT_RELEASE(output_byte_row_stride >= filter_x.num_values() * 4);
  const int num_output_rows = filter_y.num_values();

  // The vector horizontal loop reads up to 3 pixels past the last one a
  // filter needs; the bottom rows, where that would leave the image, use
  // the single-row paths instead.
  int last_filter_offset, last_filter_length;
  filter_x.FilterForValue(filter_x.num_values() - 1, &last_filter_offset,
                          &last_filter_length);
  // The last horizontal filter's end is taken as the row's extent. If it ends at 10 pixels, only
  // the final row is held back; at 2 pixels, reading 3 further can cross another row, so 1 + 3 / 2
  // = 2 rows are.
  const int avoid_simd_rows =
      1 + procs.extra_horizontal_reads / (last_filter_offset + last_filter_length);
  filter_y.FilterForValue(num_output_rows - 1, &last_filter_offset,
                          &last_filter_length);
  // With vertical filters ending at row 20 and one row held back, the limit is 19: the last
  // four-row step can start at row 15, and row 19 takes the plain path.
  const int simd_limit = last_filter_offset + last_filter_length - avoid_simd_rows;

  for (int out_y = 0; out_y < num_output_rows; out_y++) {
    const ConvolutionFilter1D::Fixed* filter_values =
        filter_y.FilterForValue(out_y, &filter_offset, &filter_length);

    // Neighbouring output rows share most of their input, so only rows not yet in the ring are
    // filtered.
    while (next_x_row < filter_offset + filter_length) {
      if (procs.convolve_4rows_horizontally && next_x_row + 3 < simd_limit) {
        const uint8_t* src[4];
        uint8_t* out_row[4];
        for (int i = 0; i < 4; ++i) {
          src[i] = &source_data[static_cast<size_t>(next_x_row + i) *
                                source_byte_row_stride];
          out_row[i] = row_buffer.AdvanceRow();
        }
        procs.convolve_4rows_horizontally(src, filter_x, out_row);
        next_x_row += 4;
      } else {
        const uint8_t* src = &source_data[static_cast<size_t>(next_x_row) *
                                          source_byte_row_stride];
        if (use_simd_if_possible && next_x_row < simd_limit) {
          procs.convolve_horizontally(src, filter_x, row_buffer.AdvanceRow(),
                                      source_has_alpha);
        } else {
          ConvolveHorizontallyPlain(src, filter_x, row_buffer.AdvanceRow(),
                                    source_has_alpha);
        }
        next_x_row++;
      }
    }

    uint8_t* cur_output_row =
        &output[static_cast<size_t>(out_y) * output_byte_row_stride];
    int first_row_in_circular_buffer;
    uint8_t* const* rows_to_convolve =
        row_buffer.GetRowAddresses(&first_row_in_circular_buffer);
    // Skips ring entries older than this filter's first row: with offset 5 and a ring starting at
    // row 3, the filter begins at entry 2.
    uint8_t* const* first_row_for_filter =
        &rows_to_convolve[filter_offset - first_row_in_circular_buffer];
    procs.convolve_vertically(filter_values, filter_length,
                              first_row_for_filter, filter_x.num_values(),
                              cur_output_row, source_has_alpha);
  }
}

}  // namespace skia
