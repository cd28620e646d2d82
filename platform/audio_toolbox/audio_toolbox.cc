/*
 * Simulates an audio input queue that records a steady sine tone, and answers channel layout
 * queries. A client allocates buffers, enqueues them and starts the queue; PumpAudioQueue() then
 * takes the oldest buffer, fills it and passes it to the callback, which enqueues it again to keep
 * the flow going. The pump is driven by the queue's own thread in I/O thread mode, otherwise by
 * whoever calls it. The lock guards the lists but is not held during the callback, so the callback
 * can enqueue.
 */
#include "platform/audio_toolbox/audio_toolbox.h"

#include <math.h>
#include <string.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/core_audio/sim_audio_hardware.h"

namespace {

constexpr double kToneHz = 440.0;

// The client keeps raw pointers to both parts. Moving this struct when the list grows leaves them
// valid, as the vector's bytes and the AudioQueueBuffer stay where they are on the heap.
struct OwnedBuffer {
  std::vector<uint8_t> storage;
  std::unique_ptr<AudioQueueBuffer> buffer;
};

OSStatus Injected(AudioObjectPropertySelector call) {
  return SimAudioHardware::InjectedError(kSimAudioQueueObject, call);
}

}  // namespace

struct OpaqueAudioQueue {
  std::mutex lock;  // |enqueued|, |resetting|
  AudioStreamBasicDescription format;
  AudioQueueInputCallback callback;
  void* user_data;
  std::vector<OwnedBuffer> buffers;
  std::deque<AudioQueueBufferRef> enqueued;
  // True while StopQueue() hands buffers back; enqueue calls are refused meanwhile.
  bool resetting = false;
  std::atomic<bool> running{false};
  std::thread io_thread;
  std::atomic<bool> stop_io_thread{false};
  // Phase and sample time are used without the lock, so only one thread may pump at a time;
  // StopQueue() joins the thread before it delivers.
  double tone_phase = 0.0;
  Float64 sample_time = 0.0;
};

namespace {

void FillTone(AudioQueueRef queue, AudioQueueBufferRef buffer) {
  const AudioStreamBasicDescription& f = queue->format;
  // The division rounds down: 1001 bytes at 4 bytes per frame give 250 frames, and the size
  // reported below is 1000.
  const UInt32 frames = buffer->mAudioDataBytesCapacity / f.mBytesPerFrame;
  const UInt32 sample_bytes = f.mBitsPerChannel / 8;
  const double step = 2.0 * M_PI * kToneHz / f.mSampleRate;
  auto* out = static_cast<uint8_t*>(buffer->mAudioData);
  for (UInt32 i = 0; i < frames; ++i) {
    // Half amplitude, and the same value for each channel; in 16 bits the peak is about 16383.
    const double value = 0.5 * sin(queue->tone_phase);
    queue->tone_phase += step;
    for (UInt32 c = 0; c < f.mChannelsPerFrame; ++c) {
      uint8_t* at = out + i * f.mBytesPerFrame + c * sample_bytes;
      if (sample_bytes == 2) {
        const int16_t v = static_cast<int16_t>(value * 32767.0);
        memcpy(at, &v, 2);
      } else if (sample_bytes == 4) {
        const int32_t v = static_cast<int32_t>(value * 2147483647.0);
        memcpy(at, &v, 4);
      } else {
        *at = static_cast<uint8_t>(static_cast<int8_t>(value * 127.0));
      }
    }
  }
  // The phase carries over to the next buffer, so the wave has no jump at the border. Reducing it
  // to one turn keeps it small and precise on long runs.
  queue->tone_phase = fmod(queue->tone_phase, 2.0 * M_PI);
  buffer->mAudioDataByteSize = frames * f.mBytesPerFrame;
}

void Deliver(AudioQueueRef queue, AudioQueueBufferRef buffer) {
  AudioTimeStamp ts = {};
  ts.mSampleTime = queue->sample_time;
  ts.mHostTime = AudioGetCurrentHostTime();
  ts.mFlags = kAudioTimeStampSampleTimeValid | kAudioTimeStampHostTimeValid;
  // The stamp is the position of the buffer's first frame, and the clock moves on before the
  // callback: buffers of 480 frames are stamped 0, 480, 960. An empty buffer does not move it.
  queue->sample_time += buffer->mAudioDataByteSize / queue->format.mBytesPerFrame;
  queue->callback(queue->user_data, queue, buffer, &ts, 0, nullptr);
}

void QueueThreadMain(AudioQueueRef queue) {
  auto next = std::chrono::steady_clock::now();
  while (!queue->stop_io_thread.load()) {
    UInt32 frames = 0;
    {
      // The lock must be released before the pump, which takes the same non-recursive mutex.
      std::lock_guard<std::mutex> hold(queue->lock);
      if (!queue->buffers.empty())
        frames = queue->buffers[0].buffer->mAudioDataBytesCapacity / queue->format.mBytesPerFrame;
    }
    PumpAudioQueue(queue);
    // The pace is one period of the first buffer, so 480 frames at 48000 Hz give 10 ms. Adding to
    // the previous deadline instead of the current time keeps delays from piling up.
    next += std::chrono::microseconds(
        static_cast<int64_t>((frames ? frames : 480) * 1e6 / queue->format.mSampleRate));
    std::this_thread::sleep_until(next);
  }
}

// Ends the thread before touching the buffers, so no tone is delivered after the empty ones. Call
// it from a thread other than the queue's own, since a thread cannot join itself.
void StopQueue(AudioQueueRef queue) {
  queue->running = false;
  queue->stop_io_thread = true;
  if (queue->io_thread.joinable())
    queue->io_thread.join();
  std::deque<AudioQueueBufferRef> handed_back;
  {
    std::lock_guard<std::mutex> hold(queue->lock);
    queue->resetting = true;
    // The list is taken under the lock and delivered outside it, because a callback that tries to
    // enqueue needs the lock to get its refusal.
    handed_back.swap(queue->enqueued);
  }
  for (AudioQueueBufferRef buffer : handed_back) {
    buffer->mAudioDataByteSize = 0;
    Deliver(queue, buffer);
  }
  std::lock_guard<std::mutex> hold(queue->lock);
  queue->resetting = false;
  // Every allocated buffer goes back in allocation order, including those the client held, so a
  // restarted queue delivers at once.
  queue->enqueued.clear();
  for (OwnedBuffer& owned : queue->buffers)
    queue->enqueued.push_back(owned.buffer.get());
}

}  // namespace

OSStatus AudioQueueNewInput(const AudioStreamBasicDescription* format,
                            AudioQueueInputCallback callback, void* user_data,
                            CFRunLoopRef run_loop, CFStringRef /*run_loop_mode*/, UInt32 flags,
                            AudioQueueRef* out_queue) {
  // A run loop is refused: callbacks come on the pumping thread.
  if (!format || !callback || !out_queue || run_loop || flags)
    return kSimAudioErrorIllegalOperation;
  if (OSStatus e = Injected(kSimCallNew))
    return e;
  // The divisions by frame size and sample rate elsewhere rely on these checks. 16-bit stereo must
  // state 4 bytes per frame; 24-bit samples are refused. The negated comparison also catches a NaN
  // rate.
  if (format->mFormatID != kAudioFormatLinearPCM || !(format->mSampleRate > 0.0) ||
      format->mSampleRate > 1e6 || format->mChannelsPerFrame == 0 ||
      format->mBytesPerFrame != format->mChannelsPerFrame * (format->mBitsPerChannel / 8) ||
      (format->mBitsPerChannel != 8 && format->mBitsPerChannel != 16 &&
       format->mBitsPerChannel != 32)) {
    return kSimAudioErrorIllegalOperation;
  }
  SimAudioDevice device;
  if (!SimAudioHardware::GetDevice(SimAudioHardware::GetState().default_input, &device))
    return kSimAudioErrorBadObject;
  auto* queue = new OpaqueAudioQueue;
  queue->format = *format;
  queue->callback = callback;
  queue->user_data = user_data;
  *out_queue = queue;
  return noErr;
}

// The queue owns the buffer until it is disposed of. Allocating does not enqueue; the client does
// that itself.
OSStatus AudioQueueAllocateBuffer(AudioQueueRef queue, UInt32 byte_size,
                                  AudioQueueBufferRef* out_buffer) {
  if (!queue || !out_buffer || byte_size == 0)
    return kSimAudioErrorIllegalOperation;
  if (OSStatus e = Injected(kSimCallAllocate))
    return e;
  std::lock_guard<std::mutex> hold(queue->lock);
  OwnedBuffer owned;
  owned.storage.assign(byte_size, 0);
  owned.buffer.reset(new AudioQueueBuffer{byte_size, owned.storage.data(), 0, nullptr, 0,
                                          nullptr, 0});
  *out_buffer = owned.buffer.get();
  queue->buffers.push_back(std::move(owned));
  return noErr;
}

OSStatus AudioQueueEnqueueBuffer(AudioQueueRef queue, AudioQueueBufferRef buffer,
                                 UInt32 /*num_packet_descs*/,
                                 const AudioStreamPacketDescription* /*packet_descs*/) {
  if (!queue || !buffer)
    return kSimAudioErrorIllegalOperation;
  if (OSStatus e = Injected(kSimCallEnqueue))
    return e;
  std::lock_guard<std::mutex> hold(queue->lock);
  if (queue->resetting)
    return kAudioQueueErr_EnqueueDuringReset;
  bool owned = false;
  // The pointer is only compared, not read, so one from another queue is turned down without being
  // followed.
  for (const OwnedBuffer& b : queue->buffers)
    owned = owned || b.buffer.get() == buffer;
  if (!owned)
    return kSimAudioErrorBadObject;
  // A buffer may wait only once, or it would be filled again while the client still reads it.
  for (AudioQueueBufferRef b : queue->enqueued) {
    if (b == buffer)
      return kSimAudioErrorIllegalOperation;
  }
  queue->enqueued.push_back(buffer);
  return noErr;
}

OSStatus AudioQueueStart(AudioQueueRef queue, const AudioTimeStamp* start_time) {
  if (!queue || start_time)
    return kSimAudioErrorIllegalOperation;
  if (OSStatus e = Injected(kSimCallStart))
    return e;
  // A second start succeeds without effect; assigning over a running std::thread would terminate
  // the process.
  if (queue->running.exchange(true))
    return noErr;
  if (SimAudioHardware::IoThreadMode()) {
    // Cleared before the thread exists, as a flag left from an earlier stop would end it at once.
    queue->stop_io_thread = false;
    queue->io_thread = std::thread(&QueueThreadMain, queue);
  }
  return noErr;
}

// Synchronous whatever the flag says: the hand-back callbacks have run when it returns. An
// injected error leaves the queue running.
OSStatus AudioQueueStop(AudioQueueRef queue, Boolean /*immediate*/) {
  if (!queue)
    return kSimAudioErrorIllegalOperation;
  if (OSStatus e = Injected(kSimCallStop))
    return e;
  if (queue->running.load())
    StopQueue(queue);
  return noErr;
}

OSStatus AudioQueueDispose(AudioQueueRef queue, Boolean /*immediate*/) {
  if (!queue)
    return kSimAudioErrorIllegalOperation;
  // Unlike a stop, this hands no buffers back. Deleting the queue frees them, so the client's
  // pointers end here.
  queue->running = false;
  queue->stop_io_thread = true;
  if (queue->io_thread.joinable())
    queue->io_thread.join();
  delete queue;
  // Asked after the deletion, so the queue is gone even when an error is returned.
  return Injected(kSimCallDispose);
}

// Handles one buffer per call; false means that the queue is stopped or has no buffer waiting.
bool PumpAudioQueue(AudioQueueRef queue) {
  if (!queue || !queue->running.load())
    return false;
  AudioQueueBufferRef buffer;
  {
    std::lock_guard<std::mutex> hold(queue->lock);
    if (queue->enqueued.empty())
      return false;
    buffer = queue->enqueued.front();
    queue->enqueued.pop_front();
  }
  FillTone(queue, buffer);
  Deliver(queue, buffer);
  return true;
}

namespace {

// The channel labels a tag or bitmap specifier expands to.
bool ExpandLayout(AudioFormatPropertyID property, UInt32 specifier_size, const void* specifier,
                  std::vector<AudioChannelLabel>* labels) {
  if (!specifier || specifier_size != sizeof(UInt32))
    return false;
  UInt32 value;
  memcpy(&value, specifier, sizeof(value));
  labels->clear();
  if (property == kAudioFormatProperty_ChannelLayoutForBitmap) {
    // Bit n stands for label n + 1, so 0x5 gives labels 1 and 3; an empty bitmap is refused.
    for (UInt32 bit = 0; bit < 32; ++bit) {
      if (value & (1u << bit))
        labels->push_back(bit + 1);
    }
    return !labels->empty();
  }
  if (property != kAudioFormatProperty_ChannelLayoutForTag ||
      value == kAudioChannelLayoutTag_UseChannelDescriptions ||
      value == kAudioChannelLayoutTag_UseChannelBitmap) {
    return false;
  }
  // The low 16 bits of a layout tag hold its channel count, and the labels are simply numbered
  // from 1: a count of 2 gives 1 and 2.
  const UInt32 count = value & 0xFFFF;
  for (UInt32 i = 0; i < count; ++i)
    labels->push_back(i + 1);
  return count > 0;
}

}  // namespace

// Expands the specifier just as AudioFormatGetProperty() does, so the size reported here is the
// one that call needs.
OSStatus AudioFormatGetPropertyInfo(AudioFormatPropertyID property, UInt32 specifier_size,
                                    const void* specifier, UInt32* out_size) {
  std::vector<AudioChannelLabel> labels;
  if (!out_size || !ExpandLayout(property, specifier_size, specifier, &labels))
    return kSimAudioErrorUnknownProperty;
  if (OSStatus e = SimAudioHardware::InjectedError(kAudioObjectUnknown, property))
    return e;
  *out_size = static_cast<UInt32>(AudioChannelLayoutSize(static_cast<UInt32>(labels.size())));
  return noErr;
}

OSStatus AudioFormatGetProperty(AudioFormatPropertyID property, UInt32 specifier_size,
                                const void* specifier, UInt32* io_size, void* out_data) {
  std::vector<AudioChannelLabel> labels;
  if (!io_size || !out_data || !ExpandLayout(property, specifier_size, specifier, &labels))
    return kSimAudioErrorUnknownProperty;
  if (OSStatus e = SimAudioHardware::InjectedError(kAudioObjectUnknown, property))
    return e;
  const UInt32 count = static_cast<UInt32>(labels.size());
  const size_t size = AudioChannelLayoutSize(count);
  // A short buffer is refused with nothing written; a longer one is accepted, and the size is then
  // set to the bytes used.
  if (*io_size < size)
    return kSimAudioErrorBadSize;
  // Clears the fields not set below, such as the bitmap and the channel coordinates.
  memset(out_data, 0, size);
  auto* layout = static_cast<AudioChannelLayout*>(out_data);
  layout->mChannelLayoutTag = kAudioChannelLayoutTag_UseChannelDescriptions;
  layout->mNumberChannelDescriptions = count;
  for (UInt32 i = 0; i < count; ++i)
    layout->mChannelDescriptions[i].mChannelLabel = labels[i];
  *io_size = static_cast<UInt32>(size);
  return noErr;
}
