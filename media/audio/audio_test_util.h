#ifndef MEDIA_AUDIO_AUDIO_TEST_UTIL_H_
#define MEDIA_AUDIO_AUDIO_TEST_UTIL_H_

#include <stdint.h>

#include <memory>
#include <string>

#include "base/memory/shared_memory.h"
#include "base/metrics/histogram_samples.h"
#include "base/sync_socket.h"

namespace media {

// False (and |should_fail| false) when |requirement_met|. Otherwise warns
// with |requirement_text|, sets |should_fail| to whether the process runs
// with "require-audio-hardware-for-testing", and returns true.
bool ShouldAbortAudioTest(bool requirement_met, const char* requirement_text, bool* should_fail);

// The samples one histogram gained since the object was made; histograms
// live for the whole process.
class HistogramDelta {
 public:
  explicit HistogramDelta(const std::string& name);
  ~HistogramDelta();

  int Count(int sample) const;
  int Total() const;

 private:
  std::unique_ptr<base::HistogramSamples> Snapshot() const;

  const std::string name_;
  const std::unique_ptr<base::HistogramSamples> before_;
};

// The host of a device stream in a test: a region and a connected socket
// pair whose client ends are handed to the device under test.
class TestStreamHost {
 public:
  // A region of |length| bytes, every byte 0xFF, and the socket pair.
  bool Init(int length);

  // Fresh copies of the client ends; the receiver owns them.
  base::SharedMemoryHandle ClientMemory() const;
  base::SharedMemoryHandle ClientReadOnlyMemory();
  // A region of the same length that its host could still resize.
  base::SharedMemoryHandle ClientUnsealedMemory() const;
  base::SyncSocket::Handle ClientSocket() const;
  // Closes the test's own copy of the client end.
  void CloseClientSocket() { client_socket_.Close(); }

  uint8_t* memory() const { return static_cast<uint8_t*>(memory_.memory()); }
  base::CancelableSyncSocket& socket() { return socket_; }

  // Sends |word|; true when it went out.
  bool Send(uint32_t word);
  // Sends |word| and waits for the device's running count; 0 when none came.
  uint32_t Exchange(uint32_t word);

 private:
  base::SharedMemory memory_;
  base::CancelableSyncSocket socket_;
  base::CancelableSyncSocket client_socket_;
};

}  // namespace media

// Ends a test that needs audio hardware the machine lacks: a pass, or a
// failure when the hardware is required.
#define ABORT_AUDIO_TEST_IF_NOT(requirement)                                     \
  do {                                                                           \
    bool fail = false;                                                           \
    if (::media::ShouldAbortAudioTest(requirement, #requirement, &fail)) {       \
      if (fail)                                                                  \
        FAIL();                                                                  \
      else                                                                       \
        return;                                                                  \
    }                                                                            \
  } while (false)

#endif  // MEDIA_AUDIO_AUDIO_TEST_UTIL_H_
