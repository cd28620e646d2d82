#ifndef UI_GFX_BUFFER_TYPES_H_
#define UI_GFX_BUFFER_TYPES_H_

namespace gfx {

// The pixel layout of a GPU memory buffer. The values are stored and passed
// between processes: never renumber them.
enum class BufferFormat {
  // Block-compressed, one plane.
  COMPRESSED_4BPP_1,
  COMPRESSED_8BPP_1,
  COMPRESSED_4BPP_2,
  COMPRESSED_8BPP_2,
  COMPRESSED_4BPP_3,
  // One byte per pixel.
  R_8,
  // Two bytes per pixel.
  RG_88,
  PACKED_16_1,
  PACKED_16_2,
  // Four bytes per pixel; PACKED_32_2 is RGBA order.
  PACKED_32_1,
  PACKED_32_2,
  PACKED_32_3,
  PACKED_32_4,
  // A Y plane and two chroma planes of half width and height.
  YUV_420_TRIPLANAR,
  // A Y plane and an interleaved UV plane of half height.
  YUV_420_BIPLANAR,
  // Packed 4:2:2, two bytes per pixel.
  UYVY_422,

  LAST = UYVY_422
};

// How a buffer is used.
enum class BufferUsage {
  GPU_READ,
  SCANOUT,
  GPU_READ_CPU_READ_WRITE,
  GPU_READ_CPU_READ_WRITE_PERSISTENT,

  LAST = GPU_READ_CPU_READ_WRITE_PERSISTENT
};

}  // namespace gfx

#endif  // UI_GFX_BUFFER_TYPES_H_
