// Size arithmetic of CPU-mappable GPU buffers.

#ifndef UI_GFX_BUFFER_FORMAT_UTIL_H_
#define UI_GFX_BUFFER_FORMAT_UTIL_H_

#include <stddef.h>

#include "ui/gfx/buffer_types.h"
#include "ui/gfx/geometry/size.h"

namespace gfx {

size_t NumberOfPlanesForBufferFormat(BufferFormat format);

// The factor by which |plane| is subsampled, in height (and in width where
// the format's row size says so).
size_t SubsamplingFactorForBufferFormat(BufferFormat format, size_t plane);

// Bytes per row of |plane| for |width| pixels. The checked form returns false
// on overflow; the other treats overflow as fatal.
bool RowSizeForBufferFormatChecked(size_t width,
                                   BufferFormat format,
                                   size_t plane,
                                   size_t* size_in_bytes);
size_t RowSizeForBufferFormat(size_t width, BufferFormat format, size_t plane);

// Bytes of a whole buffer: over all planes, row size times rows. The checked
// form returns false on overflow; the other treats overflow as fatal.
bool BufferSizeForBufferFormatChecked(const Size& size,
                                      BufferFormat format,
                                      size_t* size_in_bytes);
size_t BufferSizeForBufferFormat(const Size& size, BufferFormat format);

}  // namespace gfx

#endif  // UI_GFX_BUFFER_FORMAT_UTIL_H_
