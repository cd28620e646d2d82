/*
 * Emulates one audio output unit whose I/O cycles call the client's input callback and then its
 * render callback. Properties are stored in the instance under its lock, and each cycle runs under
 * that same lock, so settings cannot change halfway through one. A client creates an instance,
 * sets device, formats and callbacks, initializes it and starts it; cycles then come from the
 * unit's own thread or from RunIoCycle. An input callback receives no data and fetches it by
 * calling AudioUnitRender, which relies on the lock already held by the cycle. Stopping joins the
 * thread before it clears the running flag, and property changes depend on that order.
 */
#include "platform/audio_unit/audio_unit.h"

#include <math.h>
#include <stdint.h>
#include <string.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/core_audio/sim_audio_hardware.h"

// Only the address of the single instance matters: it is the handle that AudioComponentFindNext
// gives out and AudioComponentInstanceNew compares against.
struct OpaqueAudioComponent {
  int unused;
};

namespace {

OpaqueAudioComponent g_hal_output_component;
std::atomic<int> g_unit_count{0};

constexpr double kToneHz = 440.0;

// A format ID of zero marks a format as not set; ClientFormat tests for that.
AudioStreamBasicDescription ZeroFormat() {
  AudioStreamBasicDescription f = {};
  return f;
}

// Accepts linear PCM with one frame per packet, as 32-bit float or as 8, 16 or 32-bit integer;
// 24-bit is refused. The byte counts must agree with the layout: 16-bit stereo needs 4 bytes per
// frame interleaved, but 2 when non-interleaved, because each buffer then holds one channel.
bool IsValidFormat(const AudioStreamBasicDescription& f) {
  // Writing the rate test as a negated comparison also rejects NaN, which would pass a plain "<=
  // 0" check.
  if (f.mFormatID != kAudioFormatLinearPCM || !(f.mSampleRate > 0.0) ||
      f.mSampleRate > 1e6 || f.mChannelsPerFrame == 0 || f.mChannelsPerFrame > 64 ||
      f.mFramesPerPacket != 1) {
    return false;
  }
  const bool is_float = f.mFormatFlags & kAudioFormatFlagIsFloat;
  if (is_float ? f.mBitsPerChannel != 32
               : (f.mBitsPerChannel != 8 && f.mBitsPerChannel != 16 && f.mBitsPerChannel != 32)) {
    return false;
  }
  const UInt32 sample_bytes = f.mBitsPerChannel / 8;
  const UInt32 frame_bytes = (f.mFormatFlags & kAudioFormatFlagIsNonInterleaved)
                                 ? sample_bytes
                                 : sample_bytes * f.mChannelsPerFrame;
  return f.mBytesPerFrame == frame_bytes && f.mBytesPerPacket == frame_bytes;
}

}  // namespace

// State of one unit. Settings change only while the unit is stopped, apart from the initialized
// flag; the render storage and tone phase belong to whichever cycle holds the lock.
struct OpaqueAudioComponentInstance {
  std::mutex lock;  // the properties, against the I/O thread
  AudioDeviceID device = kAudioObjectUnknown;
  UInt32 input_enabled = 0;
  UInt32 output_enabled = 1;
  // The client sides: what the unit renders to (output) or captures into.
  AudioStreamBasicDescription render_format = ZeroFormat();   // input scope, element 0
  AudioStreamBasicDescription capture_format = ZeroFormat();  // output scope, element 1
  AURenderCallbackStruct render_callback = {nullptr, nullptr};
  AURenderCallbackStruct input_callback = {nullptr, nullptr};
  // The layout as raw bytes, exactly as the client passed it; empty means none has been set.
  std::vector<uint8_t> channel_layout;
  bool initialized = false;
  // Set by AudioOutputUnitStart and cleared by StopUnit after the thread has ended, so it stays
  // true as long as the I/O thread may still be using the settings.
  std::atomic<bool> running{false};

  std::thread io_thread;
  // Atomic because the I/O thread polls it between cycles without taking the lock.
  std::atomic<bool> stop_io_thread{false};

  // Storage of the render cycle, grown only.
  std::vector<float> render_samples;
  std::vector<uint8_t> render_list;
  // In radians, carried from one AudioUnitRender call to the next so that the tone has no jump at
  // buffer borders.
  double tone_phase = 0.0;
};

namespace {

AudioStreamBasicDescription DeviceSideFormat(AudioDeviceID device, bool input) {
  AudioStreamBasicDescription f = {};
  AudioObjectPropertyAddress address = {
      kAudioDevicePropertyStreamFormat,
      input ? kAudioDevicePropertyScopeInput : kAudioDevicePropertyScopeOutput,
      kAudioObjectPropertyElementMaster};
  UInt32 size = sizeof(f);
  // A failed query yields the all-zero format, whatever may have been written to f before the
  // failure.
  if (AudioObjectGetPropertyData(device, &address, 0, nullptr, &size, &f) != noErr)
    f = ZeroFormat();
  return f;
}

// The client format, or the device's own until one is set.
AudioStreamBasicDescription ClientFormat(AudioUnit unit, bool input) {
  const AudioStreamBasicDescription& f = input ? unit->capture_format : unit->render_format;
  // The fallback is looked up on each call, so an unset client format follows a change of device.
  return f.mFormatID ? f : DeviceSideFormat(unit->device, input);
}

void WriteSample(uint8_t* at, const AudioStreamBasicDescription& f, double value) {
  if (f.mFormatFlags & kAudioFormatFlagIsFloat) {
    const float v = static_cast<float>(value);
    memcpy(at, &v, sizeof(v));
  } else if (f.mBitsPerChannel == 8) {
    at[0] = static_cast<uint8_t>(static_cast<int8_t>(value * 127.0));
  } else if (f.mBitsPerChannel == 16) {
    const int16_t v = static_cast<int16_t>(value * 32767.0);
    memcpy(at, &v, sizeof(v));
  } else {
    const int32_t v = static_cast<int32_t>(value * 2147483647.0);
    memcpy(at, &v, sizeof(v));
  }
}

// Runs one cycle; the caller must hold the unit's lock. The lock is not recursive, so a callback
// must not call functions that take it, such as the property calls, or stop the unit.
OSStatus CycleLocked(AudioUnit unit, UInt32 frames, Float64 sample_time, UInt32 flags) {
  AudioTimeStamp ts = {};
  ts.mSampleTime = sample_time;
  ts.mHostTime = AudioGetCurrentHostTime();
  ts.mRateScalar = 1.0;
  ts.mFlags = flags;
  OSStatus result = noErr;
  // Input comes first, on bus 1 and with a null buffer list: the callback supplies its own list to
  // AudioUnitRender. An error here does not keep the render callback from running.
  if (unit->input_enabled && unit->input_callback.inputProc) {
    AudioUnitRenderActionFlags action = 0;
    result = unit->input_callback.inputProc(unit->input_callback.inputProcRefCon, &action, &ts,
                                            1, frames, nullptr);
  }
  if (unit->output_enabled && unit->render_callback.inputProc) {
    const AudioStreamBasicDescription f = ClientFormat(unit, false);
    const bool planar = f.mFormatFlags & kAudioFormatFlagIsNonInterleaved;
    // The channel count is zero when no client format is set and the device query failed; two
    // channels are assumed then.
    const UInt32 channels = f.mChannelsPerFrame ? f.mChannelsPerFrame : 2;
    const UInt32 buffers = planar ? channels : 1;
    // Each channel (or the interleaved block) starts 16-byte aligned, as
    // the framework's buffers do.
    const size_t stride = planar ? (static_cast<size_t>(frames) + 3) & ~size_t(3)
                                 : static_cast<size_t>(frames) * channels;
    // The four extra floats leave room for moving the start up to a 16-byte boundary. For 441
    // planar stereo frames the stride is 444, giving 2 * 444 + 4 = 892 floats.
    const size_t samples = stride * buffers + 4;
    if (unit->render_samples.size() < samples)
      unit->render_samples.resize(samples);
    float* base = unit->render_samples.data();
    // Skips at most three floats. An address 4 bytes past a boundary gives (16 - 4) / 4 = 3, and
    // the second modulo turns 16 into 0 for an address already aligned.
    base += (16 - reinterpret_cast<uintptr_t>(base) % 16) % 16 / sizeof(float);
    const size_t list_bytes = AudioBufferListSize(buffers);
    if (unit->render_list.size() < list_bytes)
      unit->render_list.resize(list_bytes);
    auto* list = reinterpret_cast<AudioBufferList*>(unit->render_list.data());
    list->mNumberBuffers = buffers;
    for (UInt32 b = 0; b < buffers; ++b) {
      list->mBuffers[b].mNumberChannels = planar ? 1 : channels;
      list->mBuffers[b].mDataByteSize =
          static_cast<UInt32>(sizeof(float) * frames * (planar ? 1 : channels));
      list->mBuffers[b].mData = base + b * stride;
    }
    AudioUnitRenderActionFlags action = 0;
    const OSStatus render = unit->render_callback.inputProc(
        unit->render_callback.inputProcRefCon, &action, &ts, 0, frames, list);
    // Keeps the input callback's error if there was one, so the first failure is reported.
    if (result == noErr)
      result = render;
  }
  return result;
}

// Body of the I/O thread. It reads the device without the lock, which works because
// AudioUnitSetProperty refuses a new device while running is set, and StopUnit clears that only
// after joining this thread.
void IoThreadMain(AudioUnit unit) {
  Float64 sample_time = 0;
  auto next = std::chrono::steady_clock::now();
  while (!unit->stop_io_thread.load()) {
    // Frame count and rate are read anew each cycle, so a change on the device takes effect with
    // the next one. The initial values stand if a query fails without writing.
    UInt32 frames = 512;
    Float64 rate = 48000.0;
    AudioObjectPropertyAddress size_address = {kAudioDevicePropertyBufferFrameSize,
                                               kAudioObjectPropertyScopeGlobal,
                                               kAudioObjectPropertyElementMaster};
    UInt32 size = sizeof(frames);
    AudioObjectGetPropertyData(unit->device, &size_address, 0, nullptr, &size, &frames);
    AudioObjectPropertyAddress rate_address = {kAudioDevicePropertyNominalSampleRate,
                                               kAudioObjectPropertyScopeGlobal,
                                               kAudioObjectPropertyElementMaster};
    size = sizeof(rate);
    AudioObjectGetPropertyData(unit->device, &rate_address, 0, nullptr, &size, &rate);
    // Without a usable size and rate there is no cycle length to wait for, so the thread ends;
    // running stays set until the unit is stopped.
    if (frames == 0 || !(rate > 0))
      break;
    {
      // Held for the cycle but not for the sleep, which lets other threads reach the properties in
      // between. A callback error is dropped and the loop goes on.
      std::lock_guard<std::mutex> hold(unit->lock);
      CycleLocked(unit, frames, sample_time,
                  kAudioTimeStampSampleTimeValid | kAudioTimeStampHostTimeValid);
    }
    sample_time += frames;
    // The deadline advances from the previous deadline and not from the current time, so time
    // spent in callbacks does not add up as delay. 512 frames at 48000 Hz give 10666 microseconds.
    next += std::chrono::microseconds(static_cast<int64_t>(frames * 1e6 / rate));
    std::this_thread::sleep_until(next);
  }
}

// Copies a property value out. The caller's buffer may be larger than the value; on success size
// is set to the bytes written, and on failure nothing is changed.
template <typename T>
OSStatus Put(const T& value, void* data, UInt32* size) {
  if (!data || !size || *size < sizeof(T))
    return kSimAudioErrorBadSize;
  memcpy(data, &value, sizeof(T));
  *size = sizeof(T);
  return noErr;
}

// Copies a property value in. Unlike Put it demands the exact size, and it leaves value untouched
// on failure.
template <typename T>
OSStatus Take(T* value, const void* data, UInt32 size) {
  if (!data || size != sizeof(T))
    return kSimAudioErrorBadSize;
  memcpy(value, data, sizeof(T));
  return noErr;
}

// Ends the cycles and waits for them. The lock must not be held during the join, since the thread
// needs it to finish its cycle. Taking it afterwards waits for a RunIoCycle call still in
// progress. Also works on a unit that was never started.
void StopUnit(AudioUnit unit) {
  unit->stop_io_thread = true;
  if (unit->io_thread.joinable())
    unit->io_thread.join();
  std::lock_guard<std::mutex> hold(unit->lock);
  unit->running = false;
}

}  // namespace

AudioComponent AudioComponentFindNext(AudioComponent after,
                                      const AudioComponentDescription* d) {
  // There is just one component, so a search that continues after any component finds nothing
  // more.
  if (after || !d || d->componentType != kAudioUnitType_Output ||
      d->componentSubType != kAudioUnitSubType_HALOutput ||
      d->componentManufacturer != kAudioUnitManufacturer_Apple) {
    return nullptr;
  }
  return &g_hal_output_component;
}

OSStatus AudioComponentInstanceNew(AudioComponent component, AudioComponentInstance* instance) {
  if (component != &g_hal_output_component || !instance)
    return kSimAudioErrorBadObject;
  // Checked before the allocation, so an injected failure leaves no instance behind and the count
  // unchanged.
  if (OSStatus e = SimAudioHardware::InjectedError(kSimAudioUnitObject, kSimCallNew))
    return e;
  *instance = new OpaqueAudioComponentInstance;
  ++g_unit_count;
  return noErr;
}

OSStatus AudioComponentInstanceDispose(AudioComponentInstance unit) {
  if (!unit)
    return kSimAudioErrorBadObject;
  StopUnit(unit);
  delete unit;
  --g_unit_count;
  // The injected error is reported only after the unit has been stopped and deleted: the handle is
  // invalid even when this returns an error.
  return SimAudioHardware::InjectedError(kSimAudioUnitObject, kSimCallDispose);
}

OSStatus AudioUnitInitialize(AudioUnit unit) {
  if (!unit)
    return kSimAudioErrorBadObject;
  if (OSStatus e = SimAudioHardware::InjectedError(kSimAudioUnitObject, kSimCallInitialize))
    return e;
  std::lock_guard<std::mutex> hold(unit->lock);
  unit->initialized = true;
  return noErr;
}

OSStatus AudioUnitUninitialize(AudioUnit unit) {
  if (!unit)
    return kSimAudioErrorBadObject;
  // Clears only the flag that AudioOutputUnitStart checks; a unit already running goes on until it
  // is stopped.
  std::lock_guard<std::mutex> hold(unit->lock);
  unit->initialized = false;
  return noErr;
}

OSStatus AudioUnitGetProperty(AudioUnit unit, AudioUnitPropertyID id, AudioUnitScope scope,
                              AudioUnitElement element, void* data, UInt32* size) {
  if (!unit)
    return kSimAudioErrorBadObject;
  if (OSStatus e = SimAudioHardware::InjectedError(kSimAudioUnitObject, id))
    return e;
  // The buffer size belongs to the device, so the request is forwarded. The lock covers only the
  // copy of the device ID and is released before the hardware call.
  if (id == kAudioDevicePropertyBufferFrameSize) {
    AudioObjectPropertyAddress address = {id, kAudioObjectPropertyScopeGlobal,
                                          kAudioObjectPropertyElementMaster};
    AudioDeviceID device;
    {
      std::lock_guard<std::mutex> hold(unit->lock);
      device = unit->device;
    }
    return AudioObjectGetPropertyData(device, &address, 0, nullptr, size, data);
  }
  std::lock_guard<std::mutex> hold(unit->lock);
  switch (id) {
    case kAudioOutputUnitProperty_EnableIO:
      if (scope == kAudioUnitScope_Input && element == 1)
        return Put<UInt32>(unit->input_enabled, data, size);
      if (scope == kAudioUnitScope_Output && element == 0)
        return Put<UInt32>(unit->output_enabled, data, size);
      return kAudioUnitErr_InvalidElement;
    case kAudioOutputUnitProperty_CurrentDevice:
      return Put<AudioDeviceID>(unit->device, data, size);
    case kAudioOutputUnitProperty_IsRunning:
      return Put<UInt32>(unit->running.load() ? 1 : 0, data, size);
    case kAudioUnitProperty_Latency: {
      SimAudioDevice device;
      const Float64 latency =
          SimAudioHardware::GetDevice(unit->device, &device) ? device.unit_latency_seconds : 0.0;
      return Put<Float64>(latency, data, size);
    }
    // Each element has a device side and a client side. Element 1 captures, so its input scope is
    // the device and its output scope the client; element 0 plays, and the roles are swapped.
    case kAudioUnitProperty_StreamFormat:
      if (element > 1 || scope == kAudioUnitScope_Global)
        return kAudioUnitErr_InvalidElement;
      if (element == 1) {
        // Input side: the device (input scope) and the client (output scope).
        return Put(scope == kAudioUnitScope_Input ? DeviceSideFormat(unit->device, true)
                                                  : ClientFormat(unit, true),
                   data, size);
      }
      return Put(scope == kAudioUnitScope_Input ? ClientFormat(unit, false)
                                                : DeviceSideFormat(unit->device, false),
                 data, size);
    case kAudioUnitProperty_AudioChannelLayout:
      if (unit->channel_layout.empty())
        return kSimAudioErrorUnknownProperty;
      if (!data || !size || *size < unit->channel_layout.size())
        return kSimAudioErrorBadSize;
      memcpy(data, unit->channel_layout.data(), unit->channel_layout.size());
      *size = static_cast<UInt32>(unit->channel_layout.size());
      return noErr;
    default:
      return kSimAudioErrorUnknownProperty;
  }
}

OSStatus AudioUnitSetProperty(AudioUnit unit, AudioUnitPropertyID id, AudioUnitScope scope,
                              AudioUnitElement element, const void* data, UInt32 size) {
  if (!unit)
    return kSimAudioErrorBadObject;
  if (OSStatus e = SimAudioHardware::InjectedError(kSimAudioUnitObject, id))
    return e;
  // Handled ahead of the running check, so the buffer size can be changed while the unit runs; the
  // I/O thread picks it up in its next cycle.
  if (id == kAudioDevicePropertyBufferFrameSize) {
    AudioObjectPropertyAddress address = {id, kAudioObjectPropertyScopeGlobal,
                                          kAudioObjectPropertyElementMaster};
    AudioDeviceID device;
    {
      std::lock_guard<std::mutex> hold(unit->lock);
      device = unit->device;
    }
    return AudioObjectSetPropertyData(device, &address, 0, nullptr, size, data);
  }
  std::lock_guard<std::mutex> hold(unit->lock);
  // Everything below is fixed while the unit runs. The I/O thread's unlocked reads of the device
  // depend on this.
  if (unit->running.load())
    return kSimAudioErrorIllegalOperation;
  switch (id) {
    case kAudioOutputUnitProperty_EnableIO: {
      UInt32 enable;
      if (OSStatus e = Take(&enable, data, size))
        return e;
      if (scope == kAudioUnitScope_Input && element == 1)
        unit->input_enabled = enable ? 1 : 0;
      else if (scope == kAudioUnitScope_Output && element == 0)
        unit->output_enabled = enable ? 1 : 0;
      else
        return kAudioUnitErr_InvalidElement;
      return noErr;
    }
    case kAudioOutputUnitProperty_CurrentDevice: {
      AudioDeviceID device;
      if (OSStatus e = Take(&device, data, size))
        return e;
      SimAudioDevice found;
      if (!SimAudioHardware::GetDevice(device, &found))
        return kSimAudioErrorBadObject;
      unit->device = device;
      return noErr;
    }
    case kAudioUnitProperty_StreamFormat: {
      AudioStreamBasicDescription f;
      if (OSStatus e = Take(&f, data, size))
        return e;
      if (!IsValidFormat(f))
        return kAudioUnitErr_FormatNotSupported;
      if (scope == kAudioUnitScope_Input && element == 0)
        unit->render_format = f;
      else if (scope == kAudioUnitScope_Output && element == 1)
        unit->capture_format = f;
      else
        return kSimAudioErrorIllegalOperation;  // the device sides are the device's
      return noErr;
    }
    case kAudioUnitProperty_AudioChannelLayout: {
      // The fixed header must be present before the tag and description count can be read from it.
      if (!data || size < offsetof(AudioChannelLayout, mChannelDescriptions))
        return kSimAudioErrorBadSize;
      const auto* layout = static_cast<const AudioChannelLayout*>(data);
      // Only this tag makes the descriptions count, so only then must the size cover all of them.
      if (layout->mChannelLayoutTag == kAudioChannelLayoutTag_UseChannelDescriptions &&
          size < AudioChannelLayoutSize(layout->mNumberChannelDescriptions)) {
        return kSimAudioErrorBadSize;
      }
      const auto* bytes = static_cast<const uint8_t*>(data);
      unit->channel_layout.assign(bytes, bytes + size);
      return noErr;
    }
    case kAudioUnitProperty_SetRenderCallback:
    case kAudioOutputUnitProperty_SetInputCallback: {
      // A null inputProc is accepted and switches that callback off, as CycleLocked tests for it.
      AURenderCallbackStruct callback;
      if (OSStatus e = Take(&callback, data, size))
        return e;
      (id == kAudioUnitProperty_SetRenderCallback ? unit->render_callback
                                                  : unit->input_callback) = callback;
      return noErr;
    }
    default:
      return kSimAudioErrorUnknownProperty;
  }
}

// Fills the caller's buffers with the tone in the capture format. It takes no lock itself, because
// locking again inside the input callback would deadlock.
OSStatus AudioUnitRender(AudioUnit unit, AudioUnitRenderActionFlags* /*flags*/,
                         const AudioTimeStamp* time_stamp, UInt32 bus, UInt32 frames,
                         AudioBufferList* io_data) {
  if (!unit || !time_stamp || !io_data)
    return kSimAudioErrorBadObject;
  // Called from the input callback, which runs with the unit's lock held.
  if (OSStatus e = SimAudioHardware::InjectedError(kSimAudioUnitObject, kSimCallRender))
    return e;
  if (bus != 1 || !unit->input_enabled || io_data->mNumberBuffers < 1)
    return kAudioUnitErr_InvalidElement;
  const AudioStreamBasicDescription f = ClientFormat(unit, true);
  const bool planar = f.mFormatFlags & kAudioFormatFlagIsNonInterleaved;
  const UInt32 channels = f.mChannelsPerFrame;
  const UInt32 buffers = planar ? channels : 1;
  // A planar format needs one buffer per channel, an interleaved one exactly one. Zero bytes per
  // frame means that no format is known.
  if (io_data->mNumberBuffers != buffers || f.mBytesPerFrame == 0)
    return kAudioUnitErr_FormatNotSupported;
  const UInt32 bytes = frames * f.mBytesPerFrame;
  const UInt32 sample_bytes = f.mBitsPerChannel / 8;
  // All sizes are checked before any sample is written. Each size is then lowered to the bytes
  // used, so a caller reusing the list must restore it before asking for more frames. Buffers
  // without data are skipped.
  for (UInt32 b = 0; b < buffers; ++b) {
    AudioBuffer& buffer = io_data->mBuffers[b];
    if (!buffer.mData)
      continue;
    if (buffer.mDataByteSize < bytes)
      return kAudioUnitErr_TooManyFramesToProcess;
    buffer.mDataByteSize = bytes;
  }
  // Phase advance per frame: at 48000 Hz about 0.0576 radians, or some 109 frames per period.
  const double step = 2.0 * M_PI * kToneHz / f.mSampleRate;
  double phase = unit->tone_phase;
  for (UInt32 i = 0; i < frames; ++i) {
    const double value = 0.5 * sin(phase);
    phase += step;
    for (UInt32 c = 0; c < channels; ++c) {
      AudioBuffer& buffer = io_data->mBuffers[planar ? c : 0];
      if (!buffer.mData)
        continue;
      // For 16-bit stereo, frame 3 of channel 1 lies at byte 3 * 4 + 2 = 14 when interleaved, and
      // at byte 3 * 2 = 6 of the second buffer when planar.
      uint8_t* at = static_cast<uint8_t*>(buffer.mData) +
                    (planar ? i * sample_bytes : i * f.mBytesPerFrame + c * sample_bytes);
      WriteSample(at, f, value);
    }
  }
  // Wrapping to one turn leaves the sine unchanged and keeps the phase small, so precision does
  // not fade over a long run.
  unit->tone_phase = fmod(phase, 2.0 * M_PI);
  return noErr;
}

// Changes no state; the tone phase in particular carries on.
OSStatus AudioUnitReset(AudioUnit unit, AudioUnitScope /*scope*/, AudioUnitElement /*element*/) {
  return unit ? OSStatus(noErr) : OSStatus(kSimAudioErrorBadObject);
}

OSStatus AudioOutputUnitStart(AudioUnit unit) {
  if (!unit)
    return kSimAudioErrorBadObject;
  if (OSStatus e = SimAudioHardware::InjectedError(kSimAudioUnitObject, kSimCallStart))
    return e;
  {
    std::lock_guard<std::mutex> hold(unit->lock);
    if (!unit->initialized || unit->device == kAudioObjectUnknown)
      return kSimAudioErrorIllegalOperation;
    // A second start succeeds without effect. Going on would assign to a thread that is still
    // joinable, which terminates the program.
    if (unit->running.exchange(true))
      return noErr;
  }
  if (SimAudioHardware::IoThreadMode()) {
    // Must be cleared before the thread is created: an earlier stop leaves it set, and the new
    // thread would then exit at once.
    unit->stop_io_thread = false;
    unit->io_thread = std::thread(&IoThreadMain, unit);
  }
  return noErr;
}

OSStatus AudioOutputUnitStop(AudioUnit unit) {
  if (!unit)
    return kSimAudioErrorBadObject;
  // An injected error returns before the stop, so the unit keeps running; disposing of it stops it
  // regardless.
  if (OSStatus e = SimAudioHardware::InjectedError(kSimAudioUnitObject, kSimCallStop))
    return e;
  StopUnit(unit);
  return noErr;
}

OSStatus RunIoCycle(AudioUnit unit, UInt32 frames, Float64 sample_time, UInt32 flags) {
  if (!unit)
    return kSimAudioErrorBadObject;
  // Held through both callbacks, which is why a stop from another thread returns only after this
  // cycle is done.
  std::lock_guard<std::mutex> hold(unit->lock);
  if (!unit->running.load())
    return kSimAudioErrorNotRunning;
  return CycleLocked(unit, frames, sample_time, flags);
}

int SimAudioUnitCount() {
  return g_unit_count.load();
}
