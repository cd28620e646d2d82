#ifndef MEDIA_AUDIO_AUDIO_DEVICE_THREAD_H_
#define MEDIA_AUDIO_AUDIO_DEVICE_THREAD_H_

#include <stddef.h>
#include <stdint.h>

#include "base/macros.h"
#include "base/memory/shared_memory.h"
#include "base/sync_socket.h"
#include "base/threading/platform_thread.h"
#include "base/threading/thread_checker_impl.h"
#include "base/time/time.h"
#include "media/base/audio_parameters.h"

namespace media {

// Head of the one output segment; the host writes it before asking for data.
struct AudioOutputBufferParameters {
  uint32_t frames_skipped;
  int64_t delay;            // Microseconds.
  int64_t delay_timestamp;  // Microseconds of the monotonic clock.
  int64_t reserved;
};
static_assert(sizeof(AudioOutputBufferParameters) == 32, "segment head is 32 bytes");

// Head of each input segment; the host writes it before announcing the
// segment.
struct AudioInputBufferParameters {
  double volume;
  uint32_t size;
  uint32_t hardware_delay_bytes;
  uint32_t id;
  bool key_pressed;
  uint8_t padding[11];
};
static_assert(sizeof(AudioInputBufferParameters) == 32, "segment head is 32 bytes");

// The host word that asks for no processing.
const uint32_t kNoProcessingWord = 0xFFFFFFFFu;

// What a client takes from an output segment head, checked so that no
// value from the host can steer the renderer outside its contract.
struct OutputRenderRequest {
  base::TimeDelta delay;
  base::TimeTicks delay_timestamp;
  int frames_skipped;
};

// Reads the head at |record| (|size| bytes available) and clears its
// skipped-frame count. False when |size| cannot hold a head.
bool ReadOutputBufferParameters(void* record, size_t size, OutputRenderRequest* request);

// What a client takes from an input segment head, checked as the output
// head is.
struct InputCaptureInfo {
  uint32_t id;
  int delay_milliseconds;
  double volume;
  bool key_pressed;
};

// Reads the head at |record| (|size| bytes available) of a stream whose
// audio takes |bytes_per_ms| bytes a millisecond. False when |size| cannot
// hold a head.
bool ReadInputBufferParameters(const void* record, size_t size, double bytes_per_ms,
                               InputCaptureInfo* info);

// Closes the region and socket end of a stream the client does not run,
// so that a refused or late stream leaks no descriptors.
void CloseUnusedStreamHandles(base::SharedMemoryHandle memory, base::SyncSocket::Handle socket);

// Runs a real-time thread that waits for the host's 4-byte words, hands
// each to a Callback and answers with the running count of words handled.
class AudioDeviceThread : public base::PlatformThread::Delegate {
 public:
  class Callback {
   public:
    // The region is mapped later, on the audio thread.
    Callback(const AudioParameters& audio_parameters, base::SharedMemoryHandle memory,
             int memory_length, int total_segments);
    virtual ~Callback();

    // Whether a region of |memory_length| bytes cut into |total_segments|
    // segments gives each at least |min_segment_length| bytes, with every
    // segment's data area 16-byte aligned. Peers are checked with this
    // before a Callback is made.
    static bool IsValidLayout(int memory_length, int total_segments, int min_segment_length);

    // Whether the region behind |handle| really holds |memory_length| bytes
    // and is sealed so that nobody can shrink it later; touching a mapping
    // past the region's end would kill the process.
    static bool RegionHoldsLength(const base::SharedMemoryHandle& handle, int memory_length);

    // Maps the region; the audio thread calls it first. False, with an
    // error logged, when the region could not be mapped.
    bool InitializeOnAudioThread();

    // Maps the region and wraps its data areas. When the mapping fails it
    // tells its client and leaves the memory unmapped.
    virtual void MapSharedMemory() = 0;

    // Handles one host word other than kNoProcessingWord.
    virtual void Process(uint32_t pending_data) = 0;

    // True on the audio thread once it has started.
    bool CurrentThreadIsAudioDeviceThread() const;

   protected:
    const AudioParameters audio_parameters_;
    base::SharedMemory shared_memory_;
    const int memory_length_;
    const int total_segments_;
    const int segment_length_;
    base::ThreadCheckerImpl thread_checker_;

   private:
    DISALLOW_COPY_AND_ASSIGN(Callback);
  };

  // Starts the thread at once. |thread_name| must outlive the thread.
  AudioDeviceThread(Callback* callback, base::SyncSocket::Handle socket,
                    const char* thread_name);

  // Wakes a blocked receive and joins the thread.
  ~AudioDeviceThread() override;

 private:
  void ThreadMain() override;

  Callback* const callback_;
  const char* const thread_name_;
  base::CancelableSyncSocket socket_;
  base::PlatformThreadHandle thread_handle_;

  DISALLOW_COPY_AND_ASSIGN(AudioDeviceThread);
};

}  // namespace media

#endif  // MEDIA_AUDIO_AUDIO_DEVICE_THREAD_H_
