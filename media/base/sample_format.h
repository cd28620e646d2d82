#ifndef MEDIA_BASE_SAMPLE_FORMAT_H_
#define MEDIA_BASE_SAMPLE_FORMAT_H_

#include <stdint.h>

namespace media {

// How one sample of one channel is stored. The values travel over IPC and
// the remoting wire format: never renumber them.
enum SampleFormat : int32_t {
  kUnknownSampleFormat = 0,
  kSampleFormatU8,          // Unsigned 8-bit w/ bias of 128.
  kSampleFormatS16,         // Signed 16-bit.
  kSampleFormatS32,         // Signed 32-bit.
  kSampleFormatF32,         // Float 32-bit.
  kSampleFormatPlanarS16,   // Signed 16-bit planar.
  kSampleFormatPlanarF32,   // Float 32-bit planar.
  kSampleFormatPlanarS32,   // Signed 32-bit planar.
  kSampleFormatS24,         // Signed 24-bit in a 32-bit container.
  kSampleFormatAc3,         // Compressed AC3 bitstream.
  kSampleFormatEac3,        // Compressed E-AC3 bitstream.

  kSampleFormatMax = kSampleFormatEac3,
};

namespace internal {

// What every format is, packed into constants rather than a table: a
// decoder asks for each buffer it makes, and a constant costs no load.
// Four bits of bytes per channel per format, lowest format first.
constexpr uint64_t kSampleFormatBytes = 0x11444244210ull;
constexpr uint32_t kPlanarSampleFormats = (1u << kSampleFormatPlanarS16) |
                                          (1u << kSampleFormatPlanarF32) |
                                          (1u << kSampleFormatPlanarS32);
constexpr uint32_t kInterleavedSampleFormats =
    (1u << kSampleFormatU8) | (1u << kSampleFormatS16) | (1u << kSampleFormatS32) |
    (1u << kSampleFormatF32) | (1u << kSampleFormatS24) | (1u << kSampleFormatAc3) |
    (1u << kSampleFormatEac3);

inline bool IsValidSampleFormat(SampleFormat sample_format) {
  return static_cast<uint32_t>(sample_format) <= static_cast<uint32_t>(kSampleFormatMax);
}

// Reports a value outside the enum, which no caller should pass.
void InvalidSampleFormat(SampleFormat sample_format);

}  // namespace internal

// Bytes of one sample of one channel; 0 for an unknown or invalid format.
inline int SampleFormatToBytesPerChannel(SampleFormat sample_format) {
  if (!internal::IsValidSampleFormat(sample_format)) {
    internal::InvalidSampleFormat(sample_format);
    return 0;
  }
  return static_cast<int>((internal::kSampleFormatBytes >> (4 * sample_format)) & 0xf);
}

// A readable name for logs.
const char* SampleFormatToString(SampleFormat sample_format);

// One array per channel.
inline bool IsPlanar(SampleFormat sample_format) {
  if (!internal::IsValidSampleFormat(sample_format)) {
    internal::InvalidSampleFormat(sample_format);
    return false;
  }
  return (internal::kPlanarSampleFormats >> sample_format) & 1;
}

// One array of frames, each holding every channel's sample.
inline bool IsInterleaved(SampleFormat sample_format) {
  if (!internal::IsValidSampleFormat(sample_format)) {
    internal::InvalidSampleFormat(sample_format);
    return false;
  }
  return (internal::kInterleavedSampleFormats >> sample_format) & 1;
}

}  // namespace media

#endif  // MEDIA_BASE_SAMPLE_FORMAT_H_
