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

// Bytes of one sample of one channel.
int SampleFormatToBytesPerChannel(SampleFormat sample_format);

// A readable name for logs.
const char* SampleFormatToString(SampleFormat sample_format);

// One array per channel.
bool IsPlanar(SampleFormat sample_format);

// One array of frames, each holding every channel's sample.
bool IsInterleaved(SampleFormat sample_format);

}  // namespace media

#endif  // MEDIA_BASE_SAMPLE_FORMAT_H_
