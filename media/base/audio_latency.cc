/*
 * Turns a sample rate or a hardware buffer size into a buffer size in frames, with one stateless
 * function per policy.
 */
#include "media/base/audio_latency.h"

#include <stdint.h>

#include <algorithm>

#include "base/logging.h"

namespace media {

namespace {

// The smallest power of two not below |n|; 0 stays 0.
uint32_t RoundUpToPowerOfTwo(uint32_t n) {
  // Copies the top set bit into all lower ones, then adds 1: 882 gives 881, 1023, 1024.
  // Subtracting first keeps exact powers unchanged; 0 wraps around and back to 0.
  uint32_t m = n - 1;
  m |= m >> 1;
  m |= m >> 2;
  m |= m >> 4;
  m |= m >> 8;
  m |= m >> 16;
  return m + 1;
}

}  // namespace

// static
int AudioLatency::GetHighLatencyBufferSize(int sample_rate, int preferred_buffer_size) {
  const int twenty_ms_of_frames = static_cast<int>(sample_rate * 2.0 / 100.0);
  const int high_latency_buffer_size =
      static_cast<int>(RoundUpToPowerOfTwo(static_cast<uint32_t>(twenty_ms_of_frames)));
  // A larger preferred size is returned as is, not rounded to a power of two.
  return std::max(preferred_buffer_size, high_latency_buffer_size);
}

// static
int AudioLatency::GetRtcBufferSize(int sample_rate, int hardware_buffer_size) {
  const int frames_per_buffer = sample_rate / 100;
  if (hardware_buffer_size == 0)
    DVLOG(1) << "Using 10 ms sink output buffer size: " << frames_per_buffer;
  else
    DVLOG(1) << "Using sink output buffer size: " << frames_per_buffer;
  return frames_per_buffer;
}

// static
int AudioLatency::GetInteractiveBufferSize(int hardware_buffer_size) {
  return hardware_buffer_size;
}

}  // namespace media
