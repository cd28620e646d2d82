/*
 * Plays audio on a macOS device through a HAL output AudioUnit. Open() checks the format against
 * the device and builds the unit; Start() installs a source and starts it. CoreAudio then calls
 * InputProc() on its own thread, where Render() fills the device's buffers from the source,
 * through a FIFO when sizes differ. Control calls and that thread share source_ under
 * source_lock_, while the timing and glitch counters have no lock and are reported after the unit
 * is stopped. Close() comes last and gives the stream up.
 */
#include "media/audio/mac/audio_auhal_mac.h"

#include <math.h>
#include <stdint.h>

#include <algorithm>
#include <vector>

#include "base/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/metrics/histogram_macros.h"
#include "base/strings/stringprintf.h"
#include "base/trace_event/trace_event.h"
#include "media/audio/mac/audio_manager_mac.h"
#include "media/base/audio_bus.h"
#include "media/base/audio_pull_fifo.h"
#include "media/base/audio_timestamp_helper.h"
#include "media/base/channel_layout.h"

namespace media {

namespace {

// CoreAudio's label of each channel position, in the order of Channels.
const AudioChannelLabel kCoreAudioChannelMapping[] = {
    kAudioChannelLabel_Left,           kAudioChannelLabel_Right,
    kAudioChannelLabel_Center,         kAudioChannelLabel_LFEScreen,
    kAudioChannelLabel_LeftSurround,   kAudioChannelLabel_RightSurround,
    kAudioChannelLabel_LeftCenter,     kAudioChannelLabel_RightCenter,
    kAudioChannelLabel_CenterSurround, kAudioChannelLabel_LeftSurroundDirect,
    kAudioChannelLabel_RightSurroundDirect,
};
// CHANNELS_MAX is itself a valid position, hence the extra one; SetAudioChannelLayout() indexes
// the table up to and including it.
static_assert(sizeof(kCoreAudioChannelMapping) / sizeof(kCoreAudioChannelMapping[0]) ==
                  CHANNELS_MAX + 1,
              "one label per channel position");

// After this delay Start() runs afresh, and puts itself off again if the manager still asks for
// that.
const int kDeferredStartDelaySeconds = 5;

// Render() tests each device buffer with this before pointing the bus at it.
bool IsAligned(const void* p) {
  return reinterpret_cast<uintptr_t>(p) % AudioBus::kChannelAlignment == 0;
}

}  // namespace

AUHALStream::AUHALStream(AudioManagerMac* manager, const AudioParameters& params,
                         AudioDeviceID device, const AudioManager::LogCallback& log_callback)
    : manager_(manager),
      params_(params),
      output_channels_(params.channels()),
      number_of_frames_(params.frames_per_buffer()),
      output_format_(),
      device_(device),
      log_callback_(log_callback) {
  DCHECK(manager_);
  // Required because ReportAndResetStats() runs the callback without testing it.
  CHECK(!log_callback_.Equals(AudioManager::LogCallback()));
  DVLOG(1) << "ctor";
  DVLOG(1) << "device ID: 0x" << std::hex << device << std::dec;
  DVLOG(1) << "buffer size: " << number_of_frames_;
  DVLOG(1) << "output channels: " << output_channels_;
  DVLOG(1) << "sample rate: " << params_.sample_rate();
}

AUHALStream::~AUHALStream() {
  DCHECK(thread_checker_.CalledOnValidThread());
  DVLOG(1) << "~dtor";
  // The unit holds a raw pointer to this stream for its render callback, so it has to be disposed
  // of first.
  CHECK(!audio_unit_);
  // Does nothing if Stop() has already reported the run, since that leaves last_sample_time_ at
  // zero.
  ReportAndResetStats();
}

bool AUHALStream::Open() {
  DCHECK(thread_checker_.CalledOnValidThread());
  DCHECK(!output_bus_.get());
  DCHECK(!audio_unit_);
  DVLOG(1) << "Open";

  int device_output_channels = 0;
  const bool got_channels = AudioManagerMac::GetDeviceChannels(
      device_, kAudioDevicePropertyScopeOutput, &device_output_channels);
  // Using fewer channels than the device has is fine, such as stereo on an eight-channel device;
  // six channels on a stereo device are refused.
  if (!got_channels || output_channels_ <= 0 || output_channels_ > device_output_channels) {
    LOG(ERROR) << "AudioDevice does not support requested output channels.";
    return false;
  }

  const int sample_rate = AudioManagerMac::HardwareSampleRateForDevice(device_);
  // The rates must be equal: 44100 Hz audio is refused by a device running at 48000 Hz.
  if (sample_rate != params_.sample_rate()) {
    LOG(ERROR) << "Requested sample-rate: " << params_.sample_rate()
               << " must match the hardware sample-rate: " << sample_rate;
    return false;
  }

  DCHECK_GT(output_channels_, 0);
  // The wrapper has no sample memory of its own; Render() points it at the device's buffers on
  // each callback.
  output_bus_ = AudioBus::CreateWrapper(output_channels_);
  if (!ConfigureAUHAL())
    return false;
  // Has to follow ConfigureAUHAL(), because it queries the unit and uses the rate stored in
  // output_format_.
  hardware_latency_ = GetHardwareLatency();
  return true;
}

void AUHALStream::Close() {
  DCHECK(thread_checker_.CalledOnValidThread());
  DVLOG(1) << "Close";
  CloseAudioUnit();
  // Deletes this.
  manager_->ReleaseOutputStreamUsingRealDevice(this, device_);
}

void AUHALStream::Start(AudioSourceCallback* callback) {
  DCHECK(thread_checker_.CalledOnValidThread());
  DVLOG(1) << "Start";
  if (!callback) {
    LOG(ERROR) << "Start() needs a source";
    return;
  }
  if (!audio_unit_) {
    LOG(ERROR) << "Open() has not been called successfully";
    return;
  }
  if (!stopped_) {
    // A started stream keeps its source.
    base::AutoLock lock(source_lock_);
    LOG_IF(ERROR, source_ != callback) << "Start() with another source while started";
    return;
  }
  // The stream still counts as stopped while a start is pending.
  if (manager_->ShouldDeferStreamStart()) {
    // Reset() replaces an earlier pending start, so the latest source wins. Unretained is enough
    // because the cancelable callback is a member and its destruction cancels the posted task.
    deferred_start_cb_.Reset(
        base::Bind(&AUHALStream::Start, base::Unretained(this), callback));
    manager_->GetTaskRunner()->PostDelayedTask(
        FROM_HERE, deferred_start_cb_.callback(),
        base::TimeDelta::FromSeconds(kDeferredStartDelaySeconds));
    return;
  }

  // Cleared before the unit starts, because the Stop() in the failure path below would otherwise
  // return early and leave source_ set.
  stopped_ = false;
  // A FIFO kept from an earlier run could still hold that run's audio. Render() makes a new one if
  // it is needed.
  audio_fifo_.reset();
  {
    base::AutoLock lock(source_lock_);
    // Installed before the unit starts, since the first callback may come at once.
    source_ = callback;
  }
  const OSStatus result = AudioOutputUnitStart(audio_unit_);
  if (result == noErr)
    return;
  Stop();
  OSSTATUS_DLOG(ERROR, result) << "AudioOutputUnitStart() failed.";
  // Uses the parameter because Stop() has just cleared source_.
  callback->OnError(this);
}

void AUHALStream::Stop() {
  DCHECK(thread_checker_.CalledOnValidThread());
  // Comes before the stopped_ test, as a deferred start leaves stopped_ true and would otherwise
  // still fire.
  deferred_start_cb_.Cancel();
  if (stopped_)
    return;
  DVLOG(1) << "Stop";
  DVLOG(2) << "number_of_frames: " << number_of_frames_;
  // Called without source_lock_: it may wait for a render callback in progress, and that callback
  // takes the lock in ProvideInput().
  const OSStatus result = AudioOutputUnitStop(audio_unit_);
  if (result != noErr) {
    OSSTATUS_DLOG(ERROR, result) << "AudioOutputUnitStop() failed.";
    base::AutoLock lock(source_lock_);
    if (source_)
      source_->OnError(this);
  }
  // The render thread writes these counters without a lock, so they are read only after the
  // request to stop the unit.
  ReportAndResetStats();
  base::AutoLock lock(source_lock_);
  // Taking the lock waits out any read in progress. A callback that came later would find no
  // source and play silence.
  source_ = nullptr;
  stopped_ = true;
}

// Clamps to the range 0 to 1, so 1.5 is stored as 1.0 and -0.2 as 0.0; NaN leaves the volume as it
// was. The new value applies from the next buffer read from the source.
void AUHALStream::SetVolume(double volume) {
  if (isnan(volume))
    return;
  volume_.store(static_cast<float>(std::min(1.0, std::max(0.0, volume))));
}

void AUHALStream::GetVolume(double* volume) {
  *volume = volume_.load();
}

// static
OSStatus AUHALStream::InputProc(void* user_data, AudioUnitRenderActionFlags* flags,
                                const AudioTimeStamp* output_time_stamp, UInt32 bus_number,
                                UInt32 number_of_frames, AudioBufferList* io_data) {
  // This is the inputProcRefCon that ConfigureAUHAL() registered.
  AUHALStream* audio_output = static_cast<AUHALStream*>(user_data);
  if (!audio_output)
    return -1;
  audio_output->Render(flags, output_time_stamp, bus_number, number_of_frames, io_data);
  return noErr;
}

// Handles one device request on CoreAudio's thread. It updates the glitch counters, checks the
// buffer list, points output_bus_ at the device's memory, estimates when the audio will be heard
// and then pulls, so samples land in the device's buffers without a further copy unless the FIFO
// is in use.
OSStatus AUHALStream::Render(AudioUnitRenderActionFlags* /*flags*/,
                             const AudioTimeStamp* output_time_stamp, UInt32 /*bus_number*/,
                             UInt32 number_of_frames, AudioBufferList* data) {
  TRACE_EVENT2("audio", "AUHALStream::Render", "input buffer size", number_of_frames_,
               "output buffer size", number_of_frames);

  // Must run before last_number_of_frames_ is overwritten below, because it compares the time
  // passed with the size of the previous request.
  UpdatePlayoutTimestamp(output_time_stamp);

  // A list that does not match the stream (a device reconfiguring under
  // us) cannot be rendered into: it is a glitch, and the next one may fit.
  bool list_fits = data && static_cast<int>(data->mNumberBuffers) == output_bus_->channels() &&
                   number_of_frames <= static_cast<UInt32>(INT32_MAX / sizeof(float));
  // The format is non-interleaved, so each channel has its own buffer: a request for 512 frames
  // needs 2048 bytes in each. The limit on number_of_frames keeps this product and the later cast
  // to int from overflowing.
  for (UInt32 i = 0; list_fits && i < data->mNumberBuffers; ++i) {
    const AudioBuffer& buffer = data->mBuffers[i];
    list_fits = buffer.mData && IsAligned(buffer.mData) &&
                buffer.mDataByteSize >= number_of_frames * sizeof(float);
  }
  if (!list_fits) {
    // All the requested frames count as lost, and the source hears of them at its next read.
    RecordGlitch(number_of_frames);
    // Kept up to date here too, so that the next callback measures its gap against this request
    // and does not count the same loss twice.
    last_number_of_frames_ = number_of_frames;
    return noErr;
  }

  // The source is read in blocks of number_of_frames_, whatever the device asks for. With
  // 480-frame blocks and requests for 512, the first request reads two blocks and leaves 448
  // frames, and the next reads one and leaves 416. Once made, the FIFO stays for the rest of the
  // run even if the sizes match again, since it may still hold audio.
  if (number_of_frames != number_of_frames_ && !audio_fifo_) {
    number_of_frames_requested_ = number_of_frames;
    DVLOG(1) << "Audio frame size changed from " << number_of_frames_ << " to "
             << number_of_frames << " adding FIFO to compensate.";
    audio_fifo_.reset(new AudioPullFifo(
        output_channels_, static_cast<int>(number_of_frames_),
        base::Bind(&AUHALStream::ProvideInput, base::Unretained(this))));
  }

  // The pointers are set on each callback because CoreAudio may pass different buffers every time.
  for (int channel = 0; channel < output_bus_->channels(); ++channel) {
    output_bus_->SetChannelData(channel,
                                static_cast<float*>(data->mBuffers[channel].mData));
  }
  output_bus_->set_frames(static_cast<int>(number_of_frames));

  const base::TimeTicks now = base::TimeTicks::Now();
  // A host time already in the past is raised to the present, so that the delay is not
  // understated. The hardware latency is added on top, as the sound leaves the device that much
  // later.
  if (output_time_stamp && (output_time_stamp->mFlags & kAudioTimeStampHostTimeValid)) {
    current_playout_time_ =
        std::max(base::TimeTicks::FromMachAbsoluteTime(output_time_stamp->mHostTime), now) +
        hardware_latency_;
  } else {
    current_playout_time_ = now;
  }

  if (audio_fifo_)
    audio_fifo_->Consume(output_bus_.get(), output_bus_->frames());
  else
    ProvideInput(0, output_bus_.get());

  last_number_of_frames_ = number_of_frames;
  return noErr;
}

// Reads one block from the source, either for Render() directly or for the FIFO. frame_delay is
// how many frames of the current request come before this block: at 48000 Hz, 480 frames add 10 ms
// to the time left until playout.
void AUHALStream::ProvideInput(int frame_delay, AudioBus* dest) {
  // Held across OnMoreData(), so once Stop() has cleared source_ under this lock the source is no
  // longer in use here.
  base::AutoLock auto_lock(source_lock_);
  if (!source_) {
    dest->Zero();
    return;
  }
  const base::TimeTicks now = base::TimeTicks::Now();
  const base::TimeDelta delay =
      AudioTimestampHelper::FramesToTime(frame_delay, params_.sample_rate()) +
      (current_playout_time_ - now);
  source_->OnMoreData(delay, now, static_cast<int>(current_lost_frames_), dest);
  dest->Scale(volume_.load());
  // Cleared only after a source has been told. While there is none, the count is kept for the next
  // read.
  current_lost_frames_ = 0;
}

// Finds lost frames by comparing sample times. If the last request was 512 frames at sample time
// 1000, the next should come at 1512; one at 2024 is a gap of 1024, so 512 frames were lost.
void AUHALStream::UpdatePlayoutTimestamp(const AudioTimeStamp* timestamp) {
  if (!timestamp || !(timestamp->mFlags & kAudioTimeStampSampleTimeValid))
    return;
  const double sample_time = timestamp->mSampleTime;
  if (!std::isfinite(sample_time))
    return;
  // Zero in either field means there is no earlier callback to compare with, as at the start of a
  // run.
  if (last_sample_time_ && last_number_of_frames_) {
    const double gap = sample_time - last_sample_time_;
    // Turning these gaps away keeps the subtraction below from wrapping and the value within 32
    // bits.
    if (gap < last_number_of_frames_ || gap > 4294967295.0) {
      // The device's clock went back or leapt: a discontinuity, not a count.
      RecordGlitch(0);
    } else {
      // The fraction is cut off, so a gap of 512.7 after 512 frames is not a glitch.
      const uint32_t diff = static_cast<uint32_t>(static_cast<int64_t>(gap));
      if (diff != last_number_of_frames_)
        RecordGlitch(diff - last_number_of_frames_);
    }
  }
  last_sample_time_ = sample_time;
}

// A loss of zero still counts as a glitch. The total is for the report at the end of the run,
// while the current count is what the source is told next.
void AUHALStream::RecordGlitch(uint32_t lost) {
  total_lost_frames_ += lost;
  current_lost_frames_ += lost;
  largest_glitch_frames_ = std::max(largest_glitch_frames_, lost);
  ++glitches_detected_;
}

void AUHALStream::ReportAndResetStats() {
  if (!last_sample_time_)
    return;  // No callback with a valid sample time since the last report.

  // Stays zero when the device asked for the stream's own buffer size throughout the run.
  UMA_HISTOGRAM_COUNTS("Media.Audio.Render.FramesRequested",
                       static_cast<int>(number_of_frames_requested_));
  UMA_HISTOGRAM_CUSTOM_COUNTS("Media.Audio.Render.Glitches", glitches_detected_, 1, 999999,
                              100);
  const int sample_rate = params_.sample_rate();
  const uint32_t lost_frames_ms = (total_lost_frames_ * 1000u) / sample_rate;
  const std::string log_message =
      base::StringPrintf("AU out: Total glitches=%d. Total frames lost=%d (%d ms).",
                         glitches_detected_, total_lost_frames_, lost_frames_ms);
  log_callback_.Run(log_message);
  if (glitches_detected_ != 0) {
    UMA_HISTOGRAM_COUNTS("Media.Audio.Render.LostFramesInMs", lost_frames_ms);
    const uint32_t largest_glitch_ms = (largest_glitch_frames_ * 1000u) / sample_rate;
    UMA_HISTOGRAM_COUNTS("Media.Audio.Render.LargestGlitchMs", largest_glitch_ms);
    DLOG(WARNING) << log_message;
  }
  // Clearing the last sample time also keeps the pause between two runs from being taken for a
  // gap.
  number_of_frames_requested_ = 0;
  glitches_detected_ = 0;
  last_sample_time_ = 0;
  last_number_of_frames_ = 0;
  total_lost_frames_ = 0;
  largest_glitch_frames_ = 0;
}

// Fills in the caller's description even if the unit then refuses it. Open() relies on the rate
// left in output_format_ when it works out the latency.
bool AUHALStream::SetStreamFormat(AudioStreamBasicDescription* desc, int channels,
                                  UInt32 scope, UInt32 element) {
  DCHECK(desc);
  AudioStreamBasicDescription& format = *desc;
  format.mSampleRate = params_.sample_rate();
  format.mFormatID = kAudioFormatLinearPCM;
  format.mFormatFlags =
      kAudioFormatFlagIsFloat | kAudioFormatFlagIsPacked | kAudioFormatFlagIsNonInterleaved;
  // In a non-interleaved format the byte sizes describe a single channel, so they stay at 4 bytes
  // for stereo as well.
  format.mBytesPerPacket = sizeof(Float32);
  format.mFramesPerPacket = 1;
  format.mBytesPerFrame = sizeof(Float32);
  format.mChannelsPerFrame = channels;
  format.mBitsPerChannel = 32;
  format.mReserved = 0;
  const OSStatus result = AudioUnitSetProperty(audio_unit_, kAudioUnitProperty_StreamFormat,
                                               scope, element, &format, sizeof(format));
  OSSTATUS_LOG_IF(ERROR, result != noErr, result) << "Set StreamFormat failed.";
  return result == noErr;
}

// Creates the unit, sets its properties and initializes it last, once device, format and callback
// are in place. Any failure after creation disposes of the unit, which leaves audio_unit_ null and
// makes Start() refuse to run.
bool AUHALStream::ConfigureAUHAL() {
  DCHECK(thread_checker_.CalledOnValidThread());
  if (device_ == kAudioObjectUnknown || output_channels_ == 0)
    return false;

  AudioComponentDescription desc = {kAudioUnitType_Output, kAudioUnitSubType_HALOutput,
                                    kAudioUnitManufacturer_Apple, 0, 0};
  AudioComponent comp = AudioComponentFindNext(nullptr, &desc);
  if (!comp)
    return false;

  OSStatus result = AudioComponentInstanceNew(comp, &audio_unit_);
  if (result != noErr) {
    // Nulled so that CloseAudioUnit() and the destructor's CHECK see that there is no unit.
    audio_unit_ = nullptr;
    OSSTATUS_DLOG(ERROR, result) << "AudioComponentInstanceNew() failed.";
    return false;
  }

  // Returns false so that a failing step can log, clean up and leave in one statement.
  auto fail = [this](OSStatus status, const char* text) {
    OSSTATUS_DLOG(ERROR, status) << text;
    CloseAudioUnit();
    return false;
  };

  // Element 0 of a HAL unit is its output side.
  const UInt32 enable_output = 1;
  result = AudioUnitSetProperty(audio_unit_, kAudioOutputUnitProperty_EnableIO,
                                kAudioUnitScope_Output, 0, &enable_output, sizeof(enable_output));
  if (result != noErr)
    return fail(result, "kAudioOutputUnitProperty_EnableIO() failed.");

  result = AudioUnitSetProperty(audio_unit_, kAudioOutputUnitProperty_CurrentDevice,
                                kAudioUnitScope_Global, 0, &device_, sizeof(AudioDeviceID));
  if (result != noErr)
    return fail(result, "kAudioOutputUnitProperty_CurrentDevice() failed.");

  // The input scope of the output element is the format this stream supplies, not the one the
  // device runs in.
  if (!SetStreamFormat(&output_format_, output_channels_, kAudioUnitScope_Input, 0)) {
    LOG(ERROR) << "Set Stream format failed...";
    CloseAudioUnit();
    return false;
  }

  bool size_was_changed = false;
  size_t io_buffer_frame_size = 0;
  // The two results are not read here, because Render() handles a device that asks for another
  // size.
  if (!manager_->MaybeChangeBufferSize(device_, audio_unit_, 0, number_of_frames_,
                                       &size_was_changed, &io_buffer_frame_size)) {
    LOG(ERROR) << "Buffer size change failed...";
    CloseAudioUnit();
    return false;
  }

  AURenderCallbackStruct callback;
  callback.inputProc = &InputProc;
  callback.inputProcRefCon = this;
  result = AudioUnitSetProperty(audio_unit_, kAudioUnitProperty_SetRenderCallback,
                                kAudioUnitScope_Input, 0, &callback, sizeof(callback));
  if (result != noErr)
    return fail(result, "kAudioUnitProperty_SetRenderCallback() failed.");

  // Not checked, as a refused layout only means that the unit keeps its default one.
  SetAudioChannelLayout();

  result = AudioUnitInitialize(audio_unit_);
  if (result != noErr)
    return fail(result, "AudioUnitInitialize() failed.");
  return true;
}

void AUHALStream::SetAudioChannelLayout() {
  DCHECK(audio_unit_);
  const UInt32 channels = static_cast<UInt32>(params_.channels());
  const size_t layout_size = AudioChannelLayoutSize(channels);
  // The structure ends in a variable number of descriptions, so it is built in a byte buffer,
  // never smaller than the struct itself. Zero filling gives a defined value to any description
  // that no position maps to.
  std::vector<uint8_t> storage(std::max(layout_size, sizeof(AudioChannelLayout)), 0);
  auto* layout = reinterpret_cast<AudioChannelLayout*>(storage.data());
  layout->mChannelLayoutTag = kAudioChannelLayoutTag_UseChannelDescriptions;
  layout->mNumberChannelDescriptions = channels;
  AudioChannelDescription* descriptions = layout->mChannelDescriptions;

  if (params_.channel_layout() == CHANNEL_LAYOUT_MONO) {
    DCHECK_EQ(1, params_.channels());
    descriptions[0].mChannelLabel = kAudioChannelLabel_Mono;
    descriptions[0].mChannelFlags = kAudioChannelFlags_AllOff;
  } else if (params_.channel_layout() == CHANNEL_LAYOUT_DISCRETE) {
    // Discrete channels have no positions of their own, so they take the table's labels in order:
    // channel 0 is left, channel 1 right, and channels past CHANNELS_MAX are unknown.
    for (UInt32 ch = 0; ch < channels; ++ch) {
      descriptions[ch].mChannelLabel =
          ch <= CHANNELS_MAX ? kCoreAudioChannelMapping[ch] : kAudioChannelLabel_Unknown;
      descriptions[ch].mChannelFlags = kAudioChannelFlags_AllOff;
    }
  } else {
    // Walks the positions and asks where each one sits in the stream. For stereo, left gives 0,
    // right gives 1 and the others give -1 and are skipped; the upper bound keeps writes within
    // the descriptions allocated.
    for (int ch = 0; ch <= CHANNELS_MAX; ++ch) {
      const int order = ChannelOrder(params_.channel_layout(), static_cast<Channels>(ch));
      if (order == -1 || order >= static_cast<int>(channels))
        continue;
      descriptions[order].mChannelLabel = kCoreAudioChannelMapping[ch];
      descriptions[order].mChannelFlags = kAudioChannelFlags_AllOff;
    }
  }

  const OSStatus result =
      AudioUnitSetProperty(audio_unit_, kAudioUnitProperty_AudioChannelLayout,
                           kAudioUnitScope_Input, 0, layout, static_cast<UInt32>(layout_size));
  OSSTATUS_LOG_IF(ERROR, result != noErr, result)
      << "Failed to set audio channel layout. Using default layout.";
}

// Does nothing without a unit, so Close() also works after a failed Open(). Errors are only
// logged, and the pointer is cleared either way.
void AUHALStream::CloseAudioUnit() {
  DCHECK(thread_checker_.CalledOnValidThread());
  if (!audio_unit_)
    return;
  OSStatus result = AudioUnitUninitialize(audio_unit_);
  OSSTATUS_LOG_IF(ERROR, result != noErr, result) << "AudioUnitUninitialize() failed.";
  result = AudioComponentInstanceDispose(audio_unit_);
  OSSTATUS_LOG_IF(ERROR, result != noErr, result) << "AudioComponentInstanceDispose() failed.";
  audio_unit_ = nullptr;
}

base::TimeDelta AUHALStream::GetHardwareLatency() {
  if (!audio_unit_ || device_ == kAudioObjectUnknown) {
    DLOG(WARNING) << "AudioUnit is NULL or device ID is unknown";
    return base::TimeDelta();
  }
  Float64 audio_unit_latency_sec = 0.0;
  UInt32 size = sizeof(audio_unit_latency_sec);
  OSStatus result = AudioUnitGetProperty(audio_unit_, kAudioUnitProperty_Latency,
                                         kAudioUnitScope_Global, 0, &audio_unit_latency_sec,
                                         &size);
  if (result != noErr) {
    OSSTATUS_DLOG(WARNING, result) << "Could not get AudioUnit latency";
    return base::TimeDelta();
  }
  const AudioObjectPropertyAddress property_address = {
      kAudioDevicePropertyLatency, kAudioDevicePropertyScopeOutput,
      kAudioObjectPropertyElementMaster};
  UInt32 device_latency_frames = 0;
  size = sizeof(device_latency_frames);
  result = AudioObjectGetPropertyData(device_, &property_address, 0, nullptr, &size,
                                      &device_latency_frames);
  if (result != noErr) {
    OSSTATUS_DLOG(WARNING, result) << "Could not get audio device latency";
    return base::TimeDelta();
  }
  const double frames =
      device_latency_frames + audio_unit_latency_sec * output_format_.mSampleRate;
  // A latency the device cannot mean is no latency.
  if (!(frames >= 0 && frames < 1e9))
    return base::TimeDelta();
  // The range test above also turns away NaN, so this cast is always defined.
  return AudioTimestampHelper::FramesToTime(static_cast<int64_t>(frames),
                                            params_.sample_rate());
}

}  // namespace media
