/*
 * Helps audio tests decide between skipping and failing when a requirement is missing, measure
 * what a histogram gained, and play the host side of a shared-memory stream. For the stream,
 * Init() has to succeed before handles are given out or words are sent.
 */
#include "media/audio/audio_test_util.h"

#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

#include "base/command_line.h"
#include "base/process/process_handle.h"
#include "base/logging.h"
#include "base/metrics/histogram_base.h"
#include "base/metrics/statistics_recorder.h"

namespace media {

namespace {

const char kRequireAudioHardwareForTesting[] = "require-audio-hardware-for-testing";

}  // namespace

bool ShouldAbortAudioTest(bool requirement_met, const char* requirement_text, bool* should_fail) {
  *should_fail = false;
  if (requirement_met)
    return false;
  LOG(WARNING) << "Requirement(s) not satisfied (" << requirement_text << ")";
  *should_fail =
      base::CommandLine::ForCurrentProcess()->HasSwitch(kRequireAudioHardwareForTesting);
  return true;
}

HistogramDelta::HistogramDelta(const std::string& name) : name_(name), before_(Snapshot()) {}

HistogramDelta::~HistogramDelta() = default;

int HistogramDelta::Count(int sample) const {
  const std::unique_ptr<base::HistogramSamples> after = Snapshot();
  // A histogram that does not exist yet counts as 0, so one first created after construction with
  // 3 matching samples yields 3.
  return (after ? after->GetCount(sample) : 0) - (before_ ? before_->GetCount(sample) : 0);
}

int HistogramDelta::Total() const {
  const std::unique_ptr<base::HistogramSamples> after = Snapshot();
  return (after ? after->TotalCount() : 0) - (before_ ? before_->TotalCount() : 0);
}

std::unique_ptr<base::HistogramSamples> HistogramDelta::Snapshot() const {
  base::HistogramBase* histogram = base::StatisticsRecorder::FindHistogram(name_);
  return histogram ? histogram->SnapshotSamples() : nullptr;
}

bool TestStreamHost::Init(int length) {
  if (!memory_.CreateAndMapAnonymous(length))
    return false;
  // A new anonymous region reads as zeros; with this fill, a zero found later must have been
  // written.
  memset(memory_.memory(), 0xFF, length);
  return base::CancelableSyncSocket::CreatePair(&socket_, &client_socket_);
}

base::SharedMemoryHandle TestStreamHost::ClientMemory() const {
  return base::SharedMemory::DuplicateHandle(memory_.handle());
}

base::SharedMemoryHandle TestStreamHost::ClientReadOnlyMemory() {
  base::SharedMemoryHandle handle;
  return memory_.ShareReadOnlyToProcess(base::GetCurrentProcessHandle(), &handle)
             ? handle
             : base::SharedMemoryHandle();
}

base::SharedMemoryHandle TestStreamHost::ClientUnsealedMemory() const {
  // Without MFD_ALLOW_SEALING the file cannot be given size seals, so it stays resizable. It is
  // separate from memory_ and zero-filled.
  const int fd = memfd_create("unsealed", MFD_CLOEXEC);
  if (fd < 0 || ftruncate(fd, static_cast<off_t>(memory_.requested_size())) != 0) {
    if (fd >= 0)
      close(fd);
    return base::SharedMemoryHandle();
  }
  // False means the descriptor is not closed automatically.
  return base::SharedMemoryHandle(base::FileDescriptor(fd, false));
}

base::SyncSocket::Handle TestStreamHost::ClientSocket() const {
  // A duplicate stays open after CloseClientSocket().
  return dup(client_socket_.handle());
}

bool TestStreamHost::Send(uint32_t word) {
  return socket_.Send(&word, sizeof(word)) == sizeof(word);
}

uint32_t TestStreamHost::Exchange(uint32_t word) {
  uint32_t count = 0;
  // Receive() blocks until the count arrives or every copy of the client end is closed, including
  // the test's own. A received count of 0 looks the same as a failure.
  if (!Send(word) || socket_.Receive(&count, sizeof(count)) != sizeof(count))
    return 0;
  return count;
}

}  // namespace media
