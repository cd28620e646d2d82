// A stream host writes the segment head and chooses the region layout; the
// client must read both without trusting them.

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "media/audio/audio_device_thread.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int32_t layout[3] = {0, 0, 0};
  const size_t layout_bytes = size < sizeof(layout) ? size : sizeof(layout);
  memcpy(layout, data, layout_bytes);
  media::AudioDeviceThread::Callback::IsValidLayout(layout[0], layout[1], layout[2]);
  data += layout_bytes;
  size -= layout_bytes;

  alignas(16) uint8_t segment[sizeof(media::AudioOutputBufferParameters)] = {};
  const size_t head_bytes = size < sizeof(segment) ? size : sizeof(segment);
  memcpy(segment, data, head_bytes);
  media::OutputRenderRequest request;
  if (media::ReadOutputBufferParameters(segment, head_bytes, &request)) {
    if (request.frames_skipped < 0 || request.delay < base::TimeDelta())
      __builtin_trap();
  }

  // The same bytes as an input head, at a byte rate of any sign.
  media::InputCaptureInfo info;
  if (media::ReadInputBufferParameters(segment, head_bytes, layout[0] / 1000.0, &info)) {
    if (info.delay_milliseconds < 0)
      __builtin_trap();
  }
  return 0;
}
