/*
 * Captures linear PCM through an AudioQueue and hands it to a callback as an AudioBus. Open()
 * creates the queue and gives it three buffers. After Start() the queue fills them and calls
 * HandleInputBuffer(), which converts a buffer, delivers it and enqueues it again, so the same
 * buffers go round. Stop() ends the delivery, and Close() also disposes of the queue and has the
 * manager delete the stream.
 */
#include "media/audio/mac/audio_input_mac.h"

#include <algorithm>

#include "base/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/threading/platform_thread.h"
#include "base/trace_event/trace_event.h"
#include "media/audio/mac/audio_manager_mac.h"
#include "media/base/audio_bus.h"

namespace media {

namespace {

const int kNumberBuffers = 3;
const int kMinimumDeliveryIntervalMs = 5;
const int kDeferredStartDelaySeconds = 5;

}  // namespace

PCMQueueInAudioInputStream::PCMQueueInAudioInputStream(AudioManagerMac* manager,
                                                       const AudioParameters& params)
    : manager_(manager), buffer_size_bytes_(params.GetBytesPerBuffer()) {
  CHECK(manager_);
  format_.mSampleRate = params.sample_rate();
  format_.mFormatID = kAudioFormatLinearPCM;
  format_.mFormatFlags = kAudioFormatFlagIsSignedInteger | kAudioFormatFlagIsPacked;
  // A packet is one frame of interleaved samples: stereo at 16 bits gives 2 * 16 / 8 = 4 bytes.
  format_.mBytesPerPacket = format_.mBytesPerFrame =
      params.channels() * params.bits_per_sample() / 8;
  format_.mFramesPerPacket = 1;
  format_.mChannelsPerFrame = params.channels();
  format_.mBitsPerChannel = params.bits_per_sample();
  format_.mReserved = 0;
  audio_bus_ = AudioBus::Create(params);
}

PCMQueueInAudioInputStream::~PCMQueueInAudioInputStream() {
  // Stop() clears callback_ after a run and Close() clears the queue, so an opened stream has to
  // go through Close() before it is deleted.
  CHECK(!callback_);
  CHECK(!audio_queue_);
}

bool PCMQueueInAudioInputStream::Open() {
  // With a null run loop the queue calls HandleInputBufferStatic() on a thread of its own, not on
  // the one that opened the stream.
  const OSStatus err = AudioQueueNewInput(&format_, &HandleInputBufferStatic, this, nullptr,
                                          kCFRunLoopCommonModes, 0, &audio_queue_);
  if (err != noErr) {
    audio_queue_ = nullptr;
    HandleError(err);
    return false;
  }
  return SetupBuffers();
}

void PCMQueueInAudioInputStream::Start(AudioInputCallback* callback) {
  DLOG_IF(ERROR, !audio_queue_) << "Open() has not been called successfully";
  if (!callback || callback_ || !audio_queue_)
    return;

  if (manager_->ShouldDeferStreamStart()) {
    // The bound call runs this method anew, so the manager is asked again after the delay.
    // Unretained holds no reference to the stream: Stop(), which Close() calls too, has to cancel
    // the pending call.
    deferred_start_cb_.Reset(base::Bind(&PCMQueueInAudioInputStream::Start,
                                        base::Unretained(this), callback));
    manager_->GetTaskRunner()->PostDelayedTask(
        FROM_HERE, deferred_start_cb_.callback(),
        base::TimeDelta::FromSeconds(kDeferredStartDelaySeconds));
    return;
  }

  // Set before the queue starts, since HandleInputBuffer() does not enqueue a buffer again while
  // callback_ is null, and HandleError() needs it to report a failed start.
  callback_ = callback;
  const OSStatus err = AudioQueueStart(audio_queue_, nullptr);
  if (err != noErr) {
    HandleError(err);
    // A queue that never ran delivers nothing: the stream is stopped again.
    callback_ = nullptr;
  } else {
    started_ = true;
  }
}

void PCMQueueInAudioInputStream::Stop() {
  deferred_start_cb_.Cancel();
  if (!audio_queue_ || !started_)
    return;
  // The true asks for a synchronous stop, so callback_ is cleared only after the queue has
  // stopped.
  const OSStatus err = AudioQueueStop(audio_queue_, true);
  if (err != noErr)
    HandleError(err);
  started_ = false;
  callback_ = nullptr;
}

void PCMQueueInAudioInputStream::Close() {
  Stop();
  if (audio_queue_) {
    // Disposing of the queue frees its buffers too, which is why SetupBuffers() keeps no list of
    // them, even when it fails halfway.
    const OSStatus err = AudioQueueDispose(audio_queue_, true);
    audio_queue_ = nullptr;
    if (err != noErr)
      HandleError(err);
  }
  // Deletes this.
  manager_->ReleaseInputStream(this);
}

// Only the low-latency stream has volume and gain control; the input
// controller asks all the same, so these answer instead of failing.
double PCMQueueInAudioInputStream::GetMaxVolume() {
  return 0.0;
}

void PCMQueueInAudioInputStream::SetVolume(double /*volume*/) {}

double PCMQueueInAudioInputStream::GetVolume() {
  return 0.0;
}

bool PCMQueueInAudioInputStream::SetAutomaticGainControl(bool /*enabled*/) {
  return false;
}

bool PCMQueueInAudioInputStream::GetAutomaticGainControl() {
  return false;
}

bool PCMQueueInAudioInputStream::IsMuted() {
  return false;
}

// During Open() no callback is set: the error is then only logged, and the caller learns of it
// from the false that Open() returns.
void PCMQueueInAudioInputStream::HandleError(OSStatus err) {
  if (callback_)
    callback_->OnError(this);
  OSSTATUS_LOG(ERROR, err) << "Error in PCMQueueInAudioInputStream";
}

bool PCMQueueInAudioInputStream::SetupBuffers() {
  CHECK(buffer_size_bytes_);
  for (int i = 0; i < kNumberBuffers; ++i) {
    AudioQueueBufferRef buffer;
    OSStatus err = AudioQueueAllocateBuffer(audio_queue_, buffer_size_bytes_, &buffer);
    if (err == noErr)
      err = AudioQueueEnqueueBuffer(audio_queue_, buffer, 0, nullptr);
    if (err != noErr) {
      HandleError(err);
      return false;
    }
  }
  return true;
}

// static
void PCMQueueInAudioInputStream::HandleInputBufferStatic(
    void* data, AudioQueueRef audio_queue, AudioQueueBufferRef audio_buffer,
    const AudioTimeStamp* /*start_time*/, UInt32 /*num_packets*/,
    const AudioStreamPacketDescription* /*desc*/) {
  static_cast<PCMQueueInAudioInputStream*>(data)->HandleInputBuffer(audio_queue, audio_buffer);
}

void PCMQueueInAudioInputStream::HandleInputBuffer(AudioQueueRef audio_queue,
                                                   AudioQueueBufferRef audio_buffer) {
  DCHECK_EQ(audio_queue_, audio_queue);
  DCHECK(audio_buffer->mAudioData);
  TRACE_EVENT0("audio", "PCMQueueInAudioInputStream::HandleInputBuffer");
  if (!callback_) {
    // Stopping: the queue hands back its buffers empty.
    DCHECK_EQ(0U, audio_buffer->mAudioDataByteSize);
    return;
  }

  if (audio_buffer->mAudioDataByteSize) {
    // last_fill_time_ is null before the first delivery, so the first buffer passes without a
    // wait. Later, a buffer that comes 2 ms after the last delivery sleeps for the remaining 3 ms.
    const base::TimeDelta elapsed = base::TimeTicks::Now() - last_fill_time_;
    const base::TimeDelta kMinDelay =
        base::TimeDelta::FromMilliseconds(kMinimumDeliveryIntervalMs);
    if (elapsed < kMinDelay) {
      TRACE_EVENT0("audio", "PCMQueueInAudioInputStream::HandleInputBuffer sleep");
      base::PlatformThread::Sleep(kMinDelay - elapsed);
    }
    // Never more frames than the buffer holds.
    const int frames = std::min<int>(
        audio_bus_->frames(), static_cast<int>(audio_buffer->mAudioDataByteSize /
                                               format_.mBytesPerFrame));
    audio_bus_->FromInterleaved(audio_buffer->mAudioData, frames, format_.mBitsPerChannel / 8);
    callback_->OnData(this, audio_bus_.get(), audio_buffer->mAudioDataByteSize, 0.0);
    last_fill_time_ = base::TimeTicks::Now();
  }

  // Empty buffers go back as well. Without this step the queue would run dry after three buffers.
  const OSStatus err = AudioQueueEnqueueBuffer(audio_queue_, audio_buffer, 0, nullptr);
  if (err != noErr && err != kAudioQueueErr_EnqueueDuringReset)
    HandleError(err);
}

}  // namespace media
