/*
 * Computes how many bytes a buffer of a given format and size takes. The plane count and the
 * subsampling factors feed the buffer size, which adds up row size times rows over the planes. The
 * checked functions do the arithmetic in CheckedNumeric and report overflow by returning false,
 * leaving the output untouched; the unchecked ones wrap them and CHECK the result. The switches
 * have no default case, so a new format needs an entry in all three.
 */
#include "ui/gfx/buffer_format_util.h"

#include "base/logging.h"
#include "base/macros.h"
#include "base/numerics/safe_math.h"

namespace gfx {

size_t NumberOfPlanesForBufferFormat(BufferFormat format) {
  switch (format) {
    case BufferFormat::COMPRESSED_4BPP_1:
    case BufferFormat::COMPRESSED_8BPP_1:
    case BufferFormat::COMPRESSED_4BPP_2:
    case BufferFormat::COMPRESSED_8BPP_2:
    case BufferFormat::COMPRESSED_4BPP_3:
    case BufferFormat::R_8:
    case BufferFormat::RG_88:
    case BufferFormat::PACKED_16_1:
    case BufferFormat::PACKED_16_2:
    case BufferFormat::PACKED_32_1:
    case BufferFormat::PACKED_32_2:
    case BufferFormat::PACKED_32_3:
    case BufferFormat::PACKED_32_4:
    case BufferFormat::UYVY_422:
      return 1;
    case BufferFormat::YUV_420_BIPLANAR:
      return 2;
    case BufferFormat::YUV_420_TRIPLANAR:
      return 3;
  }
  NOTREACHED();
  return 0;
}

size_t SubsamplingFactorForBufferFormat(BufferFormat format, size_t plane) {
  switch (format) {
    case BufferFormat::COMPRESSED_4BPP_1:
    case BufferFormat::COMPRESSED_8BPP_1:
    case BufferFormat::COMPRESSED_4BPP_2:
    case BufferFormat::COMPRESSED_8BPP_2:
    case BufferFormat::COMPRESSED_4BPP_3:
    case BufferFormat::R_8:
    case BufferFormat::RG_88:
    case BufferFormat::PACKED_16_1:
    case BufferFormat::PACKED_16_2:
    case BufferFormat::PACKED_32_1:
    case BufferFormat::PACKED_32_2:
    case BufferFormat::PACKED_32_3:
    case BufferFormat::PACKED_32_4:
    case BufferFormat::UYVY_422:
      return 1;
    case BufferFormat::YUV_420_TRIPLANAR: {
      // Plane 0 has full resolution, the other two half.
      static const size_t factor[] = {1, 2, 2};
      DCHECK_LT(static_cast<size_t>(plane), arraysize(factor));
      return factor[plane];
    }
    case BufferFormat::YUV_420_BIPLANAR: {
      // The second plane has half the rows, yet its rows are as long in bytes as those of the
      // first; see the row size below.
      static const size_t factor[] = {1, 2};
      DCHECK_LT(static_cast<size_t>(plane), arraysize(factor));
      return factor[plane];
    }
  }
  NOTREACHED();
  return 0;
}

bool RowSizeForBufferFormatChecked(size_t width,
                                   BufferFormat format,
                                   size_t plane,
                                   size_t* size_in_bytes) {
  base::CheckedNumeric<size_t> checked_size = width;
  switch (format) {
    case BufferFormat::COMPRESSED_4BPP_1:
    case BufferFormat::COMPRESSED_4BPP_2:
    case BufferFormat::COMPRESSED_4BPP_3:
      DCHECK_EQ(0u, plane);
      // Two pixels share a byte, so an even width divides exactly: 6 pixels take 3 bytes.
      DCHECK_EQ(0u, width % 2);
      *size_in_bytes = width / 2;
      return true;
    case BufferFormat::COMPRESSED_8BPP_1:
    case BufferFormat::COMPRESSED_8BPP_2:
      DCHECK_EQ(0u, plane);
      *size_in_bytes = width;
      return true;
    case BufferFormat::R_8:
      // Rows are 4-byte aligned.
      checked_size += 3;
      // Adding 3 and then clearing the two low bits rounds up to a multiple of 4: 5 gives 8, and 4
      // stays 4. The sum is tested first because a width close to the size_t maximum would
      // overflow.
      if (!checked_size.IsValid())
        return false;
      *size_in_bytes = checked_size.ValueOrDie() & ~0x3;
      return true;
    case BufferFormat::RG_88:
    case BufferFormat::PACKED_16_1:
    case BufferFormat::PACKED_16_2:
    case BufferFormat::UYVY_422:
      // Two bytes per pixel, then the same rounding: 3 pixels are 6 bytes, padded to 8.
      checked_size *= 2;
      checked_size += 3;
      if (!checked_size.IsValid())
        return false;
      *size_in_bytes = checked_size.ValueOrDie() & ~0x3;
      return true;
    case BufferFormat::PACKED_32_1:
    case BufferFormat::PACKED_32_2:
    case BufferFormat::PACKED_32_3:
    case BufferFormat::PACKED_32_4:
      // Four bytes per pixel is already a multiple of 4, so no padding is added.
      checked_size *= 4;
      if (!checked_size.IsValid())
        return false;
      *size_in_bytes = checked_size.ValueOrDie();
      return true;
    case BufferFormat::YUV_420_TRIPLANAR:
      // An even width lets the half-width planes divide exactly: 8 pixels give rows of 8, 4 and 4
      // bytes.
      DCHECK_EQ(0u, width % 2);
      *size_in_bytes = width / SubsamplingFactorForBufferFormat(format, plane);
      return true;
    case BufferFormat::YUV_420_BIPLANAR:
      // The row size is the same for both planes, so |plane| is not used.
      DCHECK_EQ(width % 2, 0u);
      *size_in_bytes = width;
      return true;
  }
  NOTREACHED();
  return false;
}

size_t RowSizeForBufferFormat(size_t width, BufferFormat format, size_t plane) {
  size_t row_size = 0;
  bool valid = RowSizeForBufferFormatChecked(width, format, plane, &row_size);
  CHECK(valid);
  return row_size;
}

bool BufferSizeForBufferFormatChecked(const Size& size,
                                      BufferFormat format,
                                      size_t* size_in_bytes) {
  base::CheckedNumeric<size_t> checked_size = 0;
  const size_t num_planes = NumberOfPlanesForBufferFormat(format);
  for (size_t i = 0; i < num_planes; ++i) {
    size_t row_size = 0;
    if (!RowSizeForBufferFormatChecked(size.width(), format, i, &row_size))
      return false;
    base::CheckedNumeric<size_t> checked_plane_size = row_size;
    // Only the height is divided here, since the row size already accounts for the plane's width.
    // A 4x4 YUV_420_TRIPLANAR buffer takes 4 * 4 + 2 * 2 + 2 * 2 = 24 bytes; the biplanar one
    // takes 4 * 4 + 4 * 2, also 24.
    checked_plane_size *=
        size.height() / SubsamplingFactorForBufferFormat(format, i);
    // Tested before ValueOrDie(), which would end the process on an overflowed value instead of
    // letting this function return false.
    if (!checked_plane_size.IsValid())
      return false;
    checked_size += checked_plane_size.ValueOrDie();
    // The planes may each fit while their sum does not, so the total is tested after each
    // addition.
    if (!checked_size.IsValid())
      return false;
  }
  *size_in_bytes = checked_size.ValueOrDie();
  return true;
}

size_t BufferSizeForBufferFormat(const Size& size, BufferFormat format) {
  size_t buffer_size = 0;
  bool valid = BufferSizeForBufferFormatChecked(size, format, &buffer_size);
  // For callers that cannot handle failure: an overflow stops the process here rather than
  // yielding a size that is too small.
  CHECK(valid);
  return buffer_size;
}

}  // namespace gfx
