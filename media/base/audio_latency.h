#ifndef MEDIA_BASE_AUDIO_LATENCY_H_
#define MEDIA_BASE_AUDIO_LATENCY_H_

namespace media {

// Buffer-size policies for the latency classes a stream can be opened for.
class AudioLatency {
 public:
  // Values appear as histogram name suffixes; never renumber them.
  enum LatencyType {
    LATENCY_EXACT_MS = 0,
    LATENCY_INTERACTIVE = 1,
    LATENCY_RTC = 2,
    LATENCY_PLAYBACK = 3,
    LATENCY_COUNT = 4,  // Also the tag of parameters whose class was never set.
  };

  // At least 20 ms of frames, rounded up to a power of two, and never less
  // than |preferred_buffer_size|.
  static int GetHighLatencyBufferSize(int sample_rate, int preferred_buffer_size);

  // 10 ms of frames, whatever the hardware uses.
  static int GetRtcBufferSize(int sample_rate, int hardware_buffer_size);

  static int GetInteractiveBufferSize(int hardware_buffer_size);
};

}  // namespace media

#endif  // MEDIA_BASE_AUDIO_LATENCY_H_
