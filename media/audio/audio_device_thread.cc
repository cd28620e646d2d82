#include "media/audio/audio_device_thread.h"

#include <string.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/logging.h"

namespace media {
namespace {

// The data area after each head is wrapped by an AudioBus, which needs
// 16-byte alignment.
const int kSegmentAlignment = 16;

}  // namespace

bool ReadOutputBufferParameters(void* record, size_t size, OutputRenderRequest* request) {
  if (size < sizeof(AudioOutputBufferParameters))
    return false;
  // The host may write at any time it should not: read each field once.
  AudioOutputBufferParameters head;
  memcpy(&head, record, sizeof(head));
  const uint32_t cleared = 0;
  memcpy(static_cast<uint8_t*>(record) + offsetof(AudioOutputBufferParameters, frames_skipped),
         &cleared, sizeof(cleared));

  request->frames_skipped = static_cast<int>(
      std::min<uint32_t>(head.frames_skipped, std::numeric_limits<int>::max()));
  // A negative delay would ask for audio already past.
  request->delay = base::TimeDelta::FromMicroseconds(std::max<int64_t>(head.delay, 0));
  request->delay_timestamp =
      base::TimeTicks() + base::TimeDelta::FromMicroseconds(head.delay_timestamp);
  return true;
}

bool ReadInputBufferParameters(const void* record, size_t size, double bytes_per_ms,
                               InputCaptureInfo* info) {
  if (size < sizeof(AudioInputBufferParameters))
    return false;
  // Field by field: the host's bool byte need not be 0 or 1.
  const uint8_t* head = static_cast<const uint8_t*>(record);
  uint32_t delay_bytes;
  uint8_t key_pressed;
  memcpy(&info->volume, head + offsetof(AudioInputBufferParameters, volume), sizeof(double));
  memcpy(&delay_bytes, head + offsetof(AudioInputBufferParameters, hardware_delay_bytes),
         sizeof(delay_bytes));
  memcpy(&info->id, head + offsetof(AudioInputBufferParameters, id), sizeof(info->id));
  memcpy(&key_pressed, head + offsetof(AudioInputBufferParameters, key_pressed), 1);
  info->key_pressed = key_pressed != 0;

  // Formats under 8 bits a frame give no whole byte rate; the quotient must
  // also fit an int.
  const double delay_ms = bytes_per_ms > 0 ? std::floor(delay_bytes / bytes_per_ms) : 0;
  info->delay_milliseconds =
      static_cast<int>(std::min<double>(delay_ms, std::numeric_limits<int>::max()));
  return true;
}

void CloseUnusedStreamHandles(base::SharedMemoryHandle memory, base::SyncSocket::Handle socket) {
  if (base::SharedMemory::IsHandleValid(memory))
    base::SharedMemory{memory, false};
  if (socket >= 0)
    base::SyncSocket{socket};
}

AudioDeviceThread::Callback::Callback(const AudioParameters& audio_parameters,
                                      base::SharedMemoryHandle memory, int memory_length,
                                      int total_segments)
    : audio_parameters_(audio_parameters),
      shared_memory_(memory, false),
      memory_length_(memory_length),
      total_segments_(total_segments),
      segment_length_(total_segments > 0 ? memory_length / total_segments : 0) {
  CHECK_GT(total_segments_, 0);
  CHECK_EQ(memory_length_ % total_segments_, 0);
  thread_checker_.DetachFromThread();
}

AudioDeviceThread::Callback::~Callback() {}

// static
bool AudioDeviceThread::Callback::IsValidLayout(int memory_length, int total_segments,
                                                int min_segment_length) {
  if (memory_length <= 0 || total_segments <= 0 || memory_length % total_segments)
    return false;
  const int segment_length = memory_length / total_segments;
  return segment_length >= min_segment_length && segment_length % kSegmentAlignment == 0;
}

// static
bool AudioDeviceThread::Callback::RegionHoldsLength(const base::SharedMemoryHandle& handle,
                                                    int memory_length) {
  // A region the host could still shrink would fault under our mapping.
  return memory_length >= 0 && handle.IsSealedAndHolds(static_cast<size_t>(memory_length));
}

bool AudioDeviceThread::Callback::InitializeOnAudioThread() {
  DCHECK(thread_checker_.CalledOnValidThread()) << "Thread checker was attached on the wrong thread";
  DCHECK(!shared_memory_.memory());
  MapSharedMemory();
  // The host chose the region (a read-only one cannot be mapped): its fault
  // ends this stream, not the process.
  if (!shared_memory_.memory()) {
    LOG(ERROR) << "Could not map the " << memory_length_ << "-byte audio device region";
    return false;
  }
  return true;
}

bool AudioDeviceThread::Callback::CurrentThreadIsAudioDeviceThread() const {
  return shared_memory_.memory() && thread_checker_.CalledOnValidThread();
}

AudioDeviceThread::AudioDeviceThread(Callback* callback, base::SyncSocket::Handle socket,
                                     const char* thread_name)
    : callback_(callback), thread_name_(thread_name), socket_(socket) {
  CHECK(base::PlatformThread::CreateWithPriority(0, this, &thread_handle_,
                                                 base::ThreadPriority::REALTIME_AUDIO));
  CHECK(!thread_handle_.is_null());
}

AudioDeviceThread::~AudioDeviceThread() {
  socket_.Shutdown();
  if (!thread_handle_.is_null())
    base::PlatformThread::Join(thread_handle_);
}

void AudioDeviceThread::ThreadMain() {
  base::PlatformThread::SetName(thread_name_);
  if (!callback_->InitializeOnAudioThread())
    return;

  uint32_t buffer_index = 0;
  while (true) {
    uint32_t pending_data = 0;
    if (socket_.Receive(&pending_data, sizeof(pending_data)) != sizeof(pending_data))
      break;
    if (pending_data != kNoProcessingWord)
      callback_->Process(pending_data);
    ++buffer_index;
    if (socket_.Send(&buffer_index, sizeof(buffer_index)) != sizeof(buffer_index))
      break;
  }
}

}  // namespace media
