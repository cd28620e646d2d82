/*
 * Captures audio from one input device through an AUHAL audio unit and hands it to a sink in
 * blocks of a fixed size. Open() configures the unit, Start() runs it, and the unit then calls
 * DataIsAvailable(), which renders into the stream's buffer and lets Provide() pass it through a
 * FIFO to the sink. Control methods and timers run on the stream's own thread and rendering on the
 * unit's I/O thread, with atomics for the callback state they share. A repeating timer can restart
 * a stream whose callbacks have ceased, and Stop() reports glitch statistics.
 */
#include "media/audio/mac/audio_low_latency_input_mac.h"

#include <math.h>
#include <string.h>

#include <algorithm>
#include <string>

#include "base/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/metrics/histogram_macros.h"
#include "base/metrics/sparse_histogram.h"
#include "base/strings/stringprintf.h"
#include "base/sys_info.h"
#include "base/trace_event/trace_event.h"
#include "media/audio/mac/audio_manager_mac.h"
#include "media/base/audio_bus.h"
#include "platform/mach/mach_host.h"

namespace media {

namespace {

// Every property change of the input device.
const AudioObjectPropertyAddress kDeviceChangePropertyAddress = {
    kAudioObjectPropertySelectorWildcard, kAudioObjectPropertyScopeWildcard,
    kAudioObjectPropertyElementWildcard};

const int kDeferredStartDelaySeconds = 5;
// The startup check comes once, 8 seconds after the start. The alive check comes every 5 seconds
// and counts a miss when the last callback is more than 2.5 seconds old. The last constant bounds
// how long the two tolerated render errors may go on without a good render before the sink is
// told.
const int kStartupCheckSeconds = 8;
const int kCheckAliveSeconds = 5;
const double kMaxSecondsWithoutCallbacks = 2.5;
const double kMaxRenderErrorSeconds = 1.0;

// Packs four characters into a selector, the first one highest: "diff" becomes 0x64696666. The
// parameter takes arrays of five chars, so a literal of another length does not compile. The cast
// through uint8_t keeps a negative char from spreading its sign over the higher bytes.
constexpr UInt32 FourCC(const char (&c)[5]) {
  return (static_cast<UInt32>(static_cast<uint8_t>(c[0])) << 24) |
         (static_cast<UInt32>(static_cast<uint8_t>(c[1])) << 16) |
         (static_cast<UInt32>(static_cast<uint8_t>(c[2])) << 8) |
         static_cast<UInt32>(static_cast<uint8_t>(c[3]));
}

// Recorded in histograms by position: value i + 1 is entry i. Keep the order.
struct PropertyName {
  UInt32 selector;
  const char* name;
};
const PropertyName kDeviceProperties[] = {
    {FourCC("diff"), "kAudioDevicePropertyDeviceHasChanged"},
    {FourCC("stpd"), "kAudioDevicePropertyIOStoppedAbnormally"},
    {FourCC("oink"), "kAudioDevicePropertyHogMode"},
    {FourCC("fsiz"), "kAudioDevicePropertyBufferFrameSize"},
    {FourCC("fsz#"), "kAudioDevicePropertyBufferFrameSizeRange"},
    {FourCC("slay"), "kAudioDevicePropertyStreamConfiguration"},
    {FourCC("asrt"), "kAudioDevicePropertyActualSampleRate"},
    {FourCC("nsrt"), "kAudioDevicePropertyNominalSampleRate"},
    {FourCC("gone"), "kAudioDevicePropertyDeviceIsRunningSomewhere"},
    {FourCC("goin"), "kAudioDevicePropertyDeviceIsRunning"},
    {FourCC("livn"), "kAudioDevicePropertyDeviceIsAlive"},
    {FourCC("pft "), "kAudioStreamPropertyPhysicalFormat"},
    {FourCC("jack"), "kAudioDevicePropertyJackIsConnected"},
    {FourCC("over"), "kAudioDeviceProcessorOverload"},
    {FourCC("ssc#"), "kAudioDevicePropertyDataSources"},
    {FourCC("ssrc"), "kAudioDevicePropertyDataSource"},
    {FourCC("vold"), "kAudioDevicePropertyVolumeDecibels"},
    {FourCC("volm"), "kAudioDevicePropertyVolumeScalar"},
    {FourCC("mute"), "kAudioDevicePropertyMute"},
    {FourCC("plug"), "kAudioDevicePropertyPlugIn"},
    {FourCC("vfsz"), "kAudioDevicePropertyUsesVariableBufferFrameSizes"},
    {FourCC("ncyc"), "kAudioDevicePropertyIOCycleUsage"},
    {FourCC("suse"), "kAudioDevicePropertyIOProcStreamUsage"},
    {FourCC("capp"), "kAudioDevicePropertyConfigurationApplication"},
    {FourCC("uid "), "kAudioDevicePropertyDeviceUID"},
    {FourCC("muid"), "kAudioDevicePropertyModelUID"},
    {FourCC("tran"), "kAudioDevicePropertyTransportType"},
    {FourCC("akin"), "kAudioDevicePropertyRelatedDevices"},
    {FourCC("clkd"), "kAudioDevicePropertyClockDomain"},
    {FourCC("dflt"), "kAudioDevicePropertyDeviceCanBeDefaultDevice"},
    {FourCC("sflt"), "kAudioDevicePropertyDeviceCanBeDefaultSystemDevice"},
    {FourCC("ltnc"), "kAudioDevicePropertyLatency"},
    {FourCC("stm#"), "kAudioDevicePropertyStreams"},
    {FourCC("ctrl"), "kAudioObjectPropertyControlList"},
    {FourCC("saft"), "kAudioDevicePropertySafetyOffset"},
    {FourCC("nsr#"), "kAudioDevicePropertyAvailableNominalSampleRates"},
    {FourCC("icon"), "kAudioDevicePropertyIcon"},
    {FourCC("hidn"), "kAudioDevicePropertyIsHidden"},
    {FourCC("dch2"), "kAudioDevicePropertyPreferredChannelsForStereo"},
    {FourCC("srnd"), "kAudioDevicePropertyPreferredChannelLayout"},
    {FourCC("vdb#"), "kAudioDevicePropertyVolumeRangeDecibels"},
    {FourCC("v2db"), "kAudioDevicePropertyVolumeScalarToDecibels"},
    {FourCC("db2v"), "kAudioDevicePropertyVolumeDecibelsToScalar"},
    {FourCC("span"), "kAudioDevicePropertyStereoPan"},
    {FourCC("spn#"), "kAudioDevicePropertyStereoPanChannels"},
    {FourCC("solo"), "kAudioDevicePropertySolo"},
    {FourCC("phan"), "kAudioDevicePropertyPhantomPower"},
    {FourCC("phsi"), "kAudioDevicePropertyPhaseInvert"},
    {FourCC("clip"), "kAudioDevicePropertyClipLight"},
    {FourCC("talb"), "kAudioDevicePropertyTalkback"},
    {FourCC("lsnb"), "kAudioDevicePropertyListenback"},
    {FourCC("csrc"), "kAudioDevicePropertyClockSource"},
    {FourCC("csc#"), "kAudioDevicePropertyClockSources"},
    {FourCC("smut"), "kAudioDevicePropertySubMute"},
};
// The boundary is exclusive: 0 stands for a property that is not in the table and 54 for the last
// entry. A new entry belongs at the end and fails the assertion below until this number is raised
// with it.
const int kPropertyChangeBoundary = 55;
static_assert(sizeof(kDeviceProperties) / sizeof(kDeviceProperties[0]) + 1 ==
                  kPropertyChangeBoundary,
              "54 properties and the ignored ones");

// Reverses FourCC() for the logs: i = 0 shifts by 24 and takes the highest byte, so 0x64696666
// reads "diff" again.
std::string FourCCText(UInt32 code) {
  std::string text(4, ' ');
  for (int i = 0; i < 4; ++i)
    text[i] = static_cast<char>((code >> (24 - 8 * i)) & 0xFF);
  return text;
}

// Reads a property whose size is that of T. The value counts only if the status is noErr, so
// callers test the status before they use it.
template <typename T>
OSStatus ReadDeviceProperty(AudioObjectID object, AudioObjectPropertySelector selector,
                            AudioObjectPropertyScope scope, AudioObjectPropertyElement element,
                            T* value) {
  const AudioObjectPropertyAddress address = {selector, scope, element};
  UInt32 size = sizeof(T);
  return AudioObjectGetPropertyData(object, &address, 0, nullptr, &size, value);
}

}  // namespace

std::ostream& operator<<(std::ostream& os, const AudioStreamBasicDescription& format) {
  os << "sample rate       : " << format.mSampleRate << std::endl
     << "format ID         : " << FourCCText(format.mFormatID) << std::endl
     << "format flags      : " << format.mFormatFlags << std::endl
     << "bytes per packet  : " << format.mBytesPerPacket << std::endl
     << "frames per packet : " << format.mFramesPerPacket << std::endl
     << "bytes per frame   : " << format.mBytesPerFrame << std::endl
     << "channels per frame: " << format.mChannelsPerFrame << std::endl
     << "bits per channel  : " << format.mBitsPerChannel << std::endl
     << "reserved          : " << format.mReserved << std::endl
     << "interleaved       : "
     << ((format.mFormatFlags & kAudioFormatFlagIsNonInterleaved) ? "no" : "yes");
  return os;
}

// Gives the number of physical cores, which the startup histograms record next to the logical
// count. mach_host_self() hands out a send right that has to be given back on success and on
// failure alike, so it is released before the result is looked at.
int NumberOfPhysicalProcessors() {
  host_t host = mach_host_self();
  host_basic_info_data_t hbi = {};
  mach_msg_type_number_t info_count = HOST_BASIC_INFO_COUNT;
  const kern_return_t kr =
      host_info(host, HOST_BASIC_INFO, reinterpret_cast<host_info_t>(&hbi), &info_count);
  mach_port_deallocate(mach_task_self(), host);
  if (kr != KERN_SUCCESS) {
    DLOG(ERROR) << "Failed to determine number of physical cores, assuming 1";
    return 1;
  }
  DCHECK_EQ(HOST_BASIC_INFO_COUNT, info_count);
  return hbi.physical_cpu;
}

// Only prepares state; no call to CoreAudio is made before Open(). format_ describes what the sink
// side gets, packed and interleaved signed integers, and not what the device delivers. The render
// buffer has room for one requested block: 480 frames of 16-bit stereo take 480 * 4 = 1920 bytes.
// OnDataIsAvailable() replaces it when a callback brings more.
AUAudioInputStream::AUAudioInputStream(AudioManagerMac* manager,
                                       const AudioParameters& input_params,
                                       AudioDeviceID audio_device_id,
                                       const AudioManager::LogCallback& log_callback)
    : manager_(manager),
      number_of_frames_(input_params.frames_per_buffer()),
      format_(),
      input_device_id_(audio_device_id),
      fifo_(input_params.channels(), input_params.frames_per_buffer(), 2),
      log_callback_(log_callback),
      weak_factory_(this) {
  DCHECK(manager_);
  CHECK(!log_callback_.Equals(AudioManager::LogCallback()));
  // Taken here once, so that CoreAudio's notification thread only has to copy the pointer and does
  // not touch the factory.
  weak_this_ = weak_factory_.GetWeakPtr();

  format_.mSampleRate = input_params.sample_rate();
  format_.mFormatID = kAudioFormatLinearPCM;
  format_.mFormatFlags = kAudioFormatFlagIsSignedInteger | kAudioFormatFlagIsPacked;
  format_.mBitsPerChannel = input_params.bits_per_sample();
  format_.mChannelsPerFrame = input_params.channels();
  format_.mFramesPerPacket = 1;
  format_.mBytesPerPacket = format_.mBytesPerFrame =
      (input_params.bits_per_sample() * input_params.channels()) / 8;
  format_.mReserved = 0;

  const UInt32 data_byte_size = static_cast<UInt32>(number_of_frames_) * format_.mBytesPerFrame;
  DVLOG(1) << "ctor";
  DVLOG(1) << "device ID: 0x" << std::hex << audio_device_id << std::dec;
  DVLOG(1) << "buffer size : " << number_of_frames_;
  DVLOG(1) << "channels : " << input_params.channels();
  DVLOG(1) << "desired output format: " << format_;
  DVLOG(1) << "size of data buffer in bytes : " << data_byte_size;

  audio_data_buffer_.reset(new uint8_t[data_byte_size]);
  audio_buffer_list_.mNumberBuffers = 1;
  AudioBuffer* audio_buffer = audio_buffer_list_.mBuffers;
  audio_buffer->mNumberChannels = input_params.channels();
  audio_buffer->mDataByteSize = data_byte_size;
  audio_buffer->mData = audio_data_buffer_.get();
}

AUAudioInputStream::~AUAudioInputStream() {
  DVLOG(1) << "~dtor";
  DCHECK(!device_listener_is_active_);
  // After a Stop() the counters are already reported and zeroed, and this call returns without
  // sending anything.
  ReportAndResetStats();
}

base::TimeTicks AUAudioInputStream::Now() const {
  return manager_->tick_clock()->NowTicks();
}

// Sets up the unit in a fixed order: input is enabled and output disabled before the device is
// chosen, and the device is chosen before its format is read. A failure on the way returns false
// and leaves the unit and the listener as they are, for Close() to release. No sink is set during
// Open(), so HandleError() only records and logs, and the caller has to go by the return value.
bool AUAudioInputStream::Open() {
  DCHECK(thread_checker_.CalledOnValidThread());
  DCHECK(!audio_unit_);
  DVLOG(1) << "Open";

  if (input_device_id_ == kAudioObjectUnknown) {
    LOG(ERROR) << "Device ID is unknown";
    HandleError(kAudioUnitErr_InvalidElement);
    return false;
  }

  // Registered before the unit exists, so that property changes caused or met during the setup are
  // counted as well.
  RegisterDeviceChangeListener();

  // A device at another rate fails below, where the unit reports its format.
  const int sample_rate = AudioManagerMac::HardwareSampleRateForDevice(input_device_id_);
  DVLOG_IF(1, sample_rate != format_.mSampleRate) << "device rate: " << sample_rate;

  AudioComponentDescription desc = {kAudioUnitType_Output, kAudioUnitSubType_HALOutput,
                                    kAudioUnitManufacturer_Apple, 0, 0};
  AudioComponent comp = AudioComponentFindNext(nullptr, &desc);
  if (!comp) {
    HandleError(kAudioUnitErr_NoConnection);
    return false;
  }

  OSStatus result = AudioComponentInstanceNew(comp, &audio_unit_);
  if (result) {
    audio_unit_ = nullptr;
    HandleError(result);
    return false;
  }
  // The unit is initialized here, before its properties are set, and once more as the last setup
  // step, when the device, callback and format are in place.
  result = AudioUnitInitialize(audio_unit_);
  if (result) {
    HandleError(result);
    return false;
  }

  // Element 1 is the unit's input side and element 0 its output side. AUHAL starts out with output
  // enabled and input disabled, so capture has to switch both.
  const UInt32 enable_io = 1;
  result = AudioUnitSetProperty(audio_unit_, kAudioOutputUnitProperty_EnableIO,
                                kAudioUnitScope_Input, 1, &enable_io, sizeof(enable_io));
  if (result) {
    HandleError(result);
    return false;
  }
  const UInt32 disable_io = 0;
  result = AudioUnitSetProperty(audio_unit_, kAudioOutputUnitProperty_EnableIO,
                                kAudioUnitScope_Output, 0, &disable_io, sizeof(disable_io));
  if (result) {
    HandleError(result);
    return false;
  }
  result = AudioUnitSetProperty(audio_unit_, kAudioOutputUnitProperty_CurrentDevice,
                                kAudioUnitScope_Global, 0, &input_device_id_,
                                sizeof(input_device_id_));
  if (result) {
    HandleError(result);
    return false;
  }

  AURenderCallbackStruct callback;
  callback.inputProc = &DataIsAvailable;
  callback.inputProcRefCon = this;
  result = AudioUnitSetProperty(audio_unit_, kAudioOutputUnitProperty_SetInputCallback,
                                kAudioUnitScope_Global, 0, &callback, sizeof(callback));
  if (result) {
    HandleError(result);
    return false;
  }

  // On element 1 the input scope shows the format of the device, while the output scope, set
  // further down, is the format that rendering hands to the stream.
  AudioStreamBasicDescription input_device_format = {};
  UInt32 property_size = sizeof(input_device_format);
  AudioUnitGetProperty(audio_unit_, kAudioUnitProperty_StreamFormat, kAudioUnitScope_Input, 1,
                       &input_device_format, &property_size);
  DVLOG(1) << "Input device stream format: " << input_device_format;

  // The unit's converter changes sample type and channel count on input but not the rate, so the
  // rates have to agree. The status of the read above is not looked at: if it fails, the zeroed
  // struct gives a rate of 0, which does not match a real client rate either.
  if (input_device_format.mSampleRate != format_.mSampleRate) {
    LOG(ERROR) << "Input device's sample rate does not match the client's sample rate";
    HandleError(kAudioUnitErr_FormatNotSupported);
    return false;
  }

  size_t io_buffer_frame_size = 0;
  if (!manager_->MaybeChangeBufferSize(input_device_id_, audio_unit_, 1, number_of_frames_,
                                       &buffer_size_was_changed_, &io_buffer_frame_size)) {
    HandleError(kAudioUnitErr_FormatNotSupported);
    return false;
  }
  // Must be 0 here. Stop() resets it, and RestartAudio() depends on that when it opens the same
  // stream again.
  DCHECK(!io_buffer_frame_size_.load());
  io_buffer_frame_size_.store(io_buffer_frame_size);

  UInt32 buffer_frame_size = 0;
  property_size = sizeof(buffer_frame_size);
  result = AudioUnitGetProperty(audio_unit_, kAudioDevicePropertyBufferFrameSize,
                                kAudioUnitScope_Global, 0, &buffer_frame_size, &property_size);
  LOG_IF(WARNING, result == noErr && buffer_frame_size != number_of_frames_)
      << "AUHAL is using best match of IO buffer size: " << buffer_frame_size;
  LOG_IF(WARNING, input_device_format.mChannelsPerFrame != format_.mChannelsPerFrame)
      << "AUHAL's audio converter must do channel conversion";

  result = AudioUnitSetProperty(audio_unit_, kAudioUnitProperty_StreamFormat,
                                kAudioUnitScope_Output, 1, &format_, sizeof(format_));
  if (result) {
    HandleError(result);
    return false;
  }
  result = AudioUnitInitialize(audio_unit_);
  if (result) {
    HandleError(result);
    return false;
  }

  // Both values are read once per opening. Provide() adds the latency to each delay it reports,
  // and the volume methods use the channel count as the limit of their loops.
  hardware_latency_frames_ = GetHardwareLatency();
  number_of_channels_in_frame_ = GetNumberOfChannelsFromStream();
  return true;
}

// Stores the sink, starts the unit and sets up both watch timers. If the manager wants starts
// deferred, the method binds itself to run again 5 seconds later and returns with sink_ still
// null; the later run asks the manager anew. Another Start() during the wait resets the closure,
// which cancels the earlier one, so that only the newest sink can be started.
void AUAudioInputStream::Start(AudioInputCallback* callback) {
  DCHECK(thread_checker_.CalledOnValidThread());
  DVLOG(1) << "Start";
  if (!callback) {
    LOG(ERROR) << "Start() needs a sink";
    return;
  }
  DLOG_IF(ERROR, !audio_unit_) << "Open() has not been called successfully";
  // A started stream keeps its sink.
  if (sink_ || IsRunning())
    return;

  if (manager_->ShouldDeferStreamStart()) {
    LOG(WARNING) << "Start of input audio is deferred";
    start_was_deferred_ = true;
    deferred_start_cb_.Reset(
        base::Bind(&AUAudioInputStream::Start, base::Unretained(this), callback));
    manager_->GetTaskRunner()->PostDelayedTask(
        FROM_HERE, deferred_start_cb_.callback(),
        base::TimeDelta::FromSeconds(kDeferredStartDelaySeconds));
    return;
  }

  // These are set before the unit runs, because its thread may call back at once. Provide() uses
  // sink_ without a test, the render error path measures from last_success_time_ and requires it
  // to be set, and the alive check counts silence from this moment if no callback ever comes.
  sink_ = callback;
  last_success_time_ = Now();
  last_callback_time_.store(last_success_time_.ToInternalValue());
  audio_unit_render_has_worked_ = false;
  StartAgc();
  // Without a unit the start counts as failed, and Stop() below takes back the sink and the gain
  // control started just above.
  const OSStatus result = audio_unit_ ? AudioOutputUnitStart(audio_unit_)
                                      : OSStatus(kAudioUnitErr_NoConnection);
  if (result != noErr) {
    OSSTATUS_DLOG(ERROR, result) << "Failed to start acquiring data";
    Stop();
    return;
  }
  DCHECK(IsRunning()) << "Audio unit started OK but is not yet running";

  // Both timers take the manager's tick clock, which Now() reads too, so time limits and time
  // stamps move together when another clock is set on the manager.
  input_callback_timer_.reset(new base::OneShotTimer(manager_->tick_clock()));
  input_callback_timer_->Start(FROM_HERE, base::TimeDelta::FromSeconds(kStartupCheckSeconds),
                               this, &AUAudioInputStream::CheckInputStartupSuccess);
  DCHECK(input_callback_timer_->IsRunning());

  check_alive_timer_.reset(new base::RepeatingTimer(manager_->tick_clock()));
  check_alive_timer_->Start(FROM_HERE, base::TimeDelta::FromSeconds(kCheckAliveSeconds), this,
                            &AUAudioInputStream::CheckIfInputStreamIsAlive);
  DCHECK(check_alive_timer_->IsRunning());
}

void AUAudioInputStream::Stop() {
  DCHECK(thread_checker_.CalledOnValidThread());
  DVLOG(1) << "Stop";
  // A deferred start must not bring a stopped stream back to a sink that
  // may be gone.
  deferred_start_cb_.Cancel();
  StopAgc();
  if (check_alive_timer_) {
    check_alive_timer_->Stop();
    check_alive_timer_.reset();
  }
  if (input_callback_timer_) {
    input_callback_timer_->Stop();
    input_callback_timer_.reset();
  }
  // The unit is stopped before the shared state is cleared, because the render callback uses
  // sink_, the FIFO and the glitch counters without a lock. Clearing them first could pull the
  // sink away from under a running Provide().
  if (audio_unit_) {
    OSStatus result = AudioOutputUnitStop(audio_unit_);
    OSSTATUS_LOG_IF(ERROR, result != noErr, result) << "Failed to stop acquiring data";
    DCHECK(!IsRunning()) << "Audio unit is stopped but still running";
    result = AudioUnitReset(audio_unit_, kAudioUnitScope_Global, 0);
    OSSTATUS_LOG_IF(ERROR, result != noErr, result) << "Failed to stop acquiring data";
  }
  // From here on HandleError() and the alive check treat the stream as one that has had no
  // callback yet.
  input_callback_is_active_.store(0);
  ReportAndResetStats();
  sink_ = nullptr;
  fifo_.Clear();
  io_buffer_frame_size_.store(0);
}

void AUAudioInputStream::Close() {
  DCHECK(thread_checker_.CalledOnValidThread());
  DVLOG(1) << "Close";
  // Stopping first ends the callbacks before the unit they come from is disposed of. The listener
  // has to be removed before AddDevicePropertyChangesToUMA(), which checks that it is gone.
  Stop();
  CloseAudioUnit();
  DeRegisterDeviceChangeListener();
  if (GetAutomaticGainControl()) {
    // If the startup had failed, the changes counted up to then were already reported as such and
    // the map was emptied, so they are not counted a second time here.
    AddDevicePropertyChangesToUMA(false);
    UMA_HISTOGRAM_BOOLEAN("Media.Audio.InputStartWasDeferredAudioWorkedMac",
                          start_was_deferred_);
    UMA_HISTOGRAM_BOOLEAN("Media.Audio.InputBufferSizeWasChangedAudioWorkedMac",
                          buffer_size_was_changed_);
    DVLOG(1) << "Total number of restart attempts: " << total_number_of_restart_attempts_;
    UMA_HISTOGRAM_COUNTS_1000("Media.Audio.InputRestartAttemptsMac",
                              static_cast<int>(total_number_of_restart_attempts_));
  }
  // Deletes this.
  manager_->ReleaseInputStream(this);
}

// Volumes run from 0.0 to 1.0, so the answer is 1.0 as soon as one element can be set and 0.0 if
// none can. Element 0 is the master control and the channels count from 1: a stereo device is
// tried at 0, 1 and 2. If the channel count could not be read it is 0, and only the master is
// tried.
double AUAudioInputStream::GetMaxVolume() {
  if (input_device_id_ == kAudioObjectUnknown) {
    LOG(ERROR) << "Device ID is unknown";
    return 0.0;
  }
  if (number_of_channels_in_frame_ < 0)
    return 0.0;
  for (int i = 0; i <= number_of_channels_in_frame_; ++i) {
    if (IsVolumeSettableOnChannel(i))
      return 1.0;
  }
  return 0.0;
}

void AUAudioInputStream::SetVolume(double volume) {
  DVLOG(1) << "SetVolume(volume=" << volume << ")";
  // Without this test NaN would pass the clamp below as 0.0, since std::max(0.0, NaN) returns its
  // first argument, and would silence the device.
  if (isnan(volume))
    return;
  // Clamps to the range of the scalar property: 1.7 becomes 1.0 and -0.2 becomes 0.0.
  volume = std::min(1.0, std::max(0.0, volume));
  if (input_device_id_ == kAudioObjectUnknown) {
    LOG(ERROR) << "Device ID is unknown";
    return;
  }
  const Float32 volume_float32 = static_cast<Float32>(volume);
  AudioObjectPropertyAddress property_address = {kAudioDevicePropertyVolumeScalar,
                                                 kAudioDevicePropertyScopeInput,
                                                 kAudioObjectPropertyElementMaster};
  // A master control covers all channels with one write. Only a device without a settable one goes
  // on to the loop, which sets each channel by itself and passes over those that have no control.
  if (IsVolumeSettableOnChannel(kAudioObjectPropertyElementMaster)) {
    const OSStatus result =
        AudioObjectSetPropertyData(input_device_id_, &property_address, 0, nullptr,
                                   sizeof(volume_float32), &volume_float32);
    DLOG_IF(WARNING, result != noErr) << "Failed to set volume to " << volume_float32;
    return;
  }
  int successful_channels = 0;
  for (int i = 1; i <= number_of_channels_in_frame_; ++i) {
    property_address.mElement = static_cast<UInt32>(i);
    if (IsVolumeSettableOnChannel(i)) {
      const OSStatus result =
          AudioObjectSetPropertyData(input_device_id_, &property_address, 0, nullptr,
                                     sizeof(volume_float32), &volume_float32);
      if (result == noErr)
        ++successful_channels;
    }
  }
  DLOG_IF(WARNING, successful_channels == 0) << "Failed to set volume to " << volume_float32;
  UpdateAgcVolume();
}

// Reads the master volume if the device has one, and otherwise the mean of the channels. Channels
// without the property or with a failed read enter neither the sum nor the count: 0.4 and 0.6 give
// 0.5, and a third channel that cannot be read leaves it at 0.5. If a master exists but its read
// fails, the channels are not asked and the result is 0.0.
double AUAudioInputStream::GetVolume() {
  if (input_device_id_ == kAudioObjectUnknown) {
    LOG(ERROR) << "Device ID is unknown";
    return 0.0;
  }
  AudioObjectPropertyAddress property_address = {kAudioDevicePropertyVolumeScalar,
                                                 kAudioDevicePropertyScopeInput,
                                                 kAudioObjectPropertyElementMaster};
  if (AudioObjectHasProperty(input_device_id_, &property_address)) {
    Float32 volume_float32 = 0.0;
    UInt32 size = sizeof(volume_float32);
    const OSStatus result = AudioObjectGetPropertyData(input_device_id_, &property_address, 0,
                                                       nullptr, &size, &volume_float32);
    if (result == noErr)
      return static_cast<double>(volume_float32);
  } else {
    Float32 volume_float32 = 0.0;
    double sum = 0.0;
    int successful_channels = 0;
    for (int i = 1; i <= number_of_channels_in_frame_; ++i) {
      property_address.mElement = static_cast<UInt32>(i);
      if (AudioObjectHasProperty(input_device_id_, &property_address)) {
        UInt32 size = sizeof(volume_float32);
        const OSStatus result = AudioObjectGetPropertyData(
            input_device_id_, &property_address, 0, nullptr, &size, &volume_float32);
        if (result == noErr) {
          sum += volume_float32;
          ++successful_channels;
        }
      }
    }
    // Keeps the mean from dividing by zero when no channel could be read.
    if (successful_channels != 0)
      return sum / successful_channels;
  }
  DLOG(WARNING) << "Failed to get volume";
  return 0.0;
}

// An unknown device, a device without a master mute property and a failed read all count as not
// muted, so a false does not prove that sound comes through.
bool AUAudioInputStream::IsMuted() {
  if (input_device_id_ == kAudioObjectUnknown) {
    LOG(ERROR) << "Device ID is unknown";
    return false;
  }
  const AudioObjectPropertyAddress property_address = {
      kAudioDevicePropertyMute, kAudioDevicePropertyScopeInput,
      kAudioObjectPropertyElementMaster};
  if (!AudioObjectHasProperty(input_device_id_, &property_address)) {
    DLOG(ERROR) << "Device does not support checking master mute state";
    return false;
  }
  UInt32 muted = 0;
  UInt32 size = sizeof(muted);
  const OSStatus result =
      AudioObjectGetPropertyData(input_device_id_, &property_address, 0, nullptr, &size, &muted);
  DLOG_IF(WARNING, result != noErr) << "Failed to get mute state";
  return result == noErr && muted != 0;
}

// static
int AUAudioInputStream::HardwareSampleRate() {
  // Works without a stream: the system object names the default input device, and that device is
  // then asked for its nominal rate. A failure at either step gives 0, which callers have to take
  // as unknown.
  AudioDeviceID device_id = kAudioObjectUnknown;
  if (ReadDeviceProperty(kAudioObjectSystemObject, kAudioHardwarePropertyDefaultInputDevice,
                         kAudioObjectPropertyScopeGlobal, kAudioObjectPropertyElementMaster,
                         &device_id) != noErr) {
    return 0;
  }
  Float64 nominal_sample_rate = 0;
  if (ReadDeviceProperty(device_id, kAudioDevicePropertyNominalSampleRate,
                         kAudioObjectPropertyScopeGlobal, kAudioObjectPropertyElementMaster,
                         &nominal_sample_rate) != noErr) {
    return 0;
  }
  // The condition is written as a negation so that NaN, for which both comparisons are false, also
  // ends in 0. The upper limit keeps the cast below within the range of int.
  if (!(nominal_sample_rate >= 0 && nominal_sample_rate < 2147483647.0))
    return 0;
  return static_cast<int>(nominal_sample_rate);
}

// Asks the unit itself instead of keeping a flag. No unit and a failed query both answer false.
// Start() uses this to leave a running stream alone.
bool AUAudioInputStream::IsRunning() {
  DCHECK(thread_checker_.CalledOnValidThread());
  if (!audio_unit_)
    return false;
  UInt32 is_running = 0;
  UInt32 size = sizeof(is_running);
  const OSStatus error = AudioUnitGetProperty(audio_unit_, kAudioOutputUnitProperty_IsRunning,
                                              kAudioUnitScope_Global, 0, &is_running, &size);
  OSSTATUS_LOG_IF(ERROR, error != noErr, error)
      << "AudioUnitGetProperty(kAudioOutputUnitProperty_IsRunning) failed";
  DVLOG(1) << "IsRunning: " << is_running;
  return error == noErr && is_running;
}

// static
OSStatus AUAudioInputStream::DataIsAvailable(void* context, AudioUnitRenderActionFlags* flags,
                                             const AudioTimeStamp* time_stamp,
                                             UInt32 bus_number, UInt32 number_of_frames,
                                             AudioBufferList* /*io_data*/) {
  // The unit hands no buffer: the stream renders into its own.
  AUAudioInputStream* stream = static_cast<AUAudioInputStream*>(context);
  if (!stream || !time_stamp)
    return kAudioUnitErr_InvalidElement;
  return stream->OnDataIsAvailable(flags, time_stamp, bus_number, number_of_frames);
}

// Runs on the unit's I/O thread for each buffer the device has captured. It notes the time, fits
// the buffer to the callback, renders into it and passes the result to Provide(). A failed render
// delivers nothing, and its status goes back to the unit.
OSStatus AUAudioInputStream::OnDataIsAvailable(AudioUnitRenderActionFlags* flags,
                                               const AudioTimeStamp* time_stamp,
                                               UInt32 bus_number, UInt32 number_of_frames) {
  TRACE_EVENT0("audio", "AUAudioInputStream::OnDataIsAvailable");

  // The callback is noted before anything can fail. A device whose renders fail thus still counts
  // as alive, and the alive check leaves it to the error handling below.
  const base::TimeTicks now = Now();
  last_callback_time_.store(now.ToInternalValue());
  input_callback_is_active_.store(1);

  // Buffers that would not fit the byte count are refused, not allocated.
  if (format_.mBytesPerFrame == 0 ||
      number_of_frames > static_cast<UInt32>(INT32_MAX) / format_.mBytesPerFrame) {
    // With 4-byte frames the limit is 2147483647 / 4 = 536870911 frames. Dividing the limit keeps
    // the test itself from overflowing, and the test for 0 in front keeps the division defined.
    HandleError(kAudioUnitErr_TooManyFramesToProcess);
    return kAudioUnitErr_TooManyFramesToProcess;
  }
  AudioBuffer& audio_buffer = audio_buffer_list_.mBuffers[0];
  const UInt32 new_size = number_of_frames * format_.mBytesPerFrame;
  bool new_buffer_size_detected = false;
  // mDataByteSize is set to the size of each callback, not to the room allocated. Callbacks of
  // 1920, 960 and again 1920 bytes therefore allocate on the third one, because 1920 is compared
  // with the 960 noted before. The allocated room is never smaller than the size noted, which is
  // what rendering relies on.
  if (new_size != audio_buffer.mDataByteSize) {
    DVLOG(1) << "New size of number_of_frames detected: " << number_of_frames;
    io_buffer_frame_size_.store(number_of_frames);
    if (new_size > audio_buffer.mDataByteSize) {
      // Grows only: a larger callback than ever before.
      audio_data_buffer_.reset(new uint8_t[new_size]);
      audio_buffer.mData = audio_data_buffer_.get();
    }
    audio_buffer.mDataByteSize = new_size;
    new_buffer_size_detected = true;
  }

  TRACE_EVENT_BEGIN0("audio", "AudioUnitRender");
  const OSStatus result = AudioUnitRender(audio_unit_, flags, time_stamp, bus_number,
                                          number_of_frames, &audio_buffer_list_);
  TRACE_EVENT_END0("audio", "AudioUnitRender");
  if (result) {
    TRACE_EVENT_INSTANT0("audio", "AudioUnitRender error", TRACE_EVENT_SCOPE_THREAD);
    if (GetAutomaticGainControl())
      UMA_HISTOGRAM_SPARSE_SLOWLY("Media.AudioInputCbErrorMac", result);
    OSSTATUS_LOG(ERROR, result) << "AudioUnitRender() failed ";
    // These two errors are tolerated until the last good render, or the start if there was none,
    // is more than 1 second old. From then on each further one reaches the sink, until a render
    // succeeds again. Other errors are reported at once.
    if (result == kAudioUnitErr_TooManyFramesToProcess ||
        result == kAudioUnitErr_CannotDoInCurrentContext) {
      DCHECK(!last_success_time_.is_null());
      const base::TimeDelta time_since_last_success = now - last_success_time_;
      if (time_since_last_success > base::TimeDelta::FromSecondsD(kMaxRenderErrorSeconds)) {
        const char* err = result == kAudioUnitErr_TooManyFramesToProcess
                              ? "kAudioUnitErr_TooManyFramesToProcess"
                              : "kAudioUnitErr_CannotDoInCurrentContext";
        LOG(ERROR) << "Too long sequence of " << err << " errors!";
        HandleError(result);
      }
      if (result == kAudioUnitErr_CannotDoInCurrentContext && GetAutomaticGainControl()) {
        UMA_HISTOGRAM_BOOLEAN("Media.Audio.RenderFailsWhenBufferSizeChangesMac",
                              new_buffer_size_detected);
        UMA_HISTOGRAM_BOOLEAN("Media.Audio.AudioUnitRenderHasWorkedMac",
                              audio_unit_render_has_worked_);
      }
    } else {
      HandleError(result);
    }
    return result;
  }
  // Both are set only after a good render: the time ends a sequence of tolerated errors, and the
  // flag lets the histogram above tell a unit that broke down from one that never worked.
  audio_unit_render_has_worked_ = true;
  last_success_time_ = now;
  return Provide(number_of_frames, &audio_buffer_list_, time_stamp);
}

// Turns callbacks of varying size into sink calls of exactly number_of_frames_ frames. With blocks
// of 480 and callbacks of 512 frames, the first callback delivers one block and leaves 32 frames
// in the FIFO for the next. A callback may also deliver no block, or several.
OSStatus AUAudioInputStream::Provide(UInt32 number_of_frames, AudioBufferList* io_data,
                                     const AudioTimeStamp* time_stamp) {
  TRACE_EVENT1("audio", "AUAudioInputStream::Provide", "number_of_frames", number_of_frames);
  // This has to come before last_number_of_frames_ is overwritten, because the gap between two
  // sample times spans the frames of the previous callback, not of this one.
  UpdateCaptureTimestamp(time_stamp);
  last_number_of_frames_ = number_of_frames;

  // Keeps the first size that differs from the requested one. ReportAndResetStats() sends it, so a
  // 0 there means that no other size was seen.
  if (number_of_frames != number_of_frames_ && number_of_frames_provided_ == 0)
    number_of_frames_provided_ = number_of_frames;

  // A capture time after now (clocks of a reset device) is no delay.
  const UInt64 capture_time_ns = AudioConvertHostTimeToNanos(time_stamp->mHostTime);
  const UInt64 now_ns = AudioConvertHostTimeToNanos(AudioGetCurrentHostTime());
  const UInt64 elapsed_ns = now_ns > capture_time_ns ? now_ns - capture_time_ns : 0;
  const double normalized_volume = GetAgcVolume();

  const AudioBuffer& buffer = io_data->mBuffers[0];
  uint8_t* audio_data = static_cast<uint8_t*>(buffer.mData);
  if (!audio_data)
    return kAudioUnitErr_InvalidElement;

  const int frames = static_cast<int>(number_of_frames);
  const int unfilled = fifo_.GetUnfilledFrames();
  if (unfilled < frames) {
    // Adds enough whole blocks for this callback. With blocks of 480 and 960 frames free, a
    // callback of 2000 lacks 1040: 1040 / 480 + 1 = 3 blocks, which makes 2400 frames free. The +
    // 1 makes up for the fraction that the integer division drops.
    const int blocks = (frames - unfilled) / static_cast<int>(number_of_frames_) + 1;
    DLOG(WARNING) << "Increasing FIFO capacity by " << blocks << " blocks";
    TRACE_EVENT_INSTANT1("audio", "Increasing FIFO capacity", TRACE_EVENT_SCOPE_THREAD,
                         "increased by", blocks);
    fifo_.IncreaseCapacity(blocks);
  }
  fifo_.Push(audio_data, frames, format_.mBitsPerChannel / 8);

  if (fifo_.available_blocks()) {
    // The delay is the hardware latency plus the time since capture, in frames, and 0.5 rounds the
    // later cast to the nearest frame. At 48000 Hz, 2000000 ns are 96 frames; with a latency of
    // 30.2 the sum is 126.7, cut to 126 frames or 504 bytes at 4 bytes a frame.
    double delay_frames = hardware_latency_frames_ +
                          format_.mSampleRate * static_cast<double>(elapsed_ns) * 1e-9 + 0.5;
    // Catches NaN and infinity as well as plain outliers. Casting a value outside the range of
    // uint32_t would be undefined.
    if (!(delay_frames >= 0.0 && delay_frames < 1e9))
      delay_frames = 0.0;
    uint32_t capture_delay_bytes =
        format_.mBytesPerFrame * static_cast<uint32_t>(delay_frames);
    while (fifo_.available_blocks()) {
      // The frame count of a block is fixed by the FIFO's construction, so the sink can rely on it
      // whatever size the device uses.
      const AudioBus* audio_bus = fifo_.Consume();
      DCHECK_EQ(audio_bus->frames(), static_cast<int>(number_of_frames_));
      capture_delay_bytes += fifo_.GetAvailableFrames() * format_.mBytesPerFrame;
      sink_->OnData(this, audio_bus, capture_delay_bytes, normalized_volume);
    }
  }
  return noErr;
}

// Finds lost frames by comparing how far the device's sample time has moved with the number of
// frames the previous callback brought. After a callback at 1000 with 480 frames, a time of 1480
// is in step. A time of 1960 instead gives a difference of 960, so 480 frames are lost and one
// glitch is counted. Time stamps that are marked invalid or are not finite are passed over and do
// not become the base of the next comparison.
void AUAudioInputStream::UpdateCaptureTimestamp(const AudioTimeStamp* timestamp) {
  if (!(timestamp->mFlags & kAudioTimeStampSampleTimeValid))
    return;
  const double sample_time = timestamp->mSampleTime;
  if (!std::isfinite(sample_time))
    return;
  // Both are 0 at the start of a run, where ReportAndResetStats() leaves them. The first time
  // stamp has nothing to be compared with and is only stored.
  if (last_sample_time_ && last_number_of_frames_) {
    const double gap = sample_time - last_sample_time_;
    // Only a gap that fits uint32_t and is no shorter than the previous callback reaches the
    // subtraction below, which therefore cannot wrap around.
    if (gap < last_number_of_frames_ || gap > 4294967295.0) {
      // The device's clock went back or leapt: a discontinuity, not a count.
      ++glitches_detected_;
    } else {
      // The fraction is cut off, so a gap of 480.4 after 480 frames counts as no loss.
      const uint32_t diff = static_cast<uint32_t>(static_cast<int64_t>(gap));
      if (diff != last_number_of_frames_) {
        const uint32_t lost = diff - last_number_of_frames_;
        total_lost_frames_ += lost;
        largest_glitch_frames_ = std::max(largest_glitch_frames_, lost);
        ++glitches_detected_;
      }
    }
  }
  last_sample_time_ = sample_time;
}

// Records the error, logs it and tells the sink if there is one. The sign in the histogram shows
// the phase: once callbacks are coming, -50 is recorded as -50, and before the first one as 50.
// Also called on the I/O thread, so the sink's OnError() must expect either thread.
void AUAudioInputStream::HandleError(OSStatus err) {
  UMA_HISTOGRAM_SPARSE_SLOWLY("Media.InputErrorMac",
                              input_callback_is_active_.load() ? err : (err * -1));
  LOG(ERROR) << "error " << logging::DescriptionFromOSStatus(err) << " (" << err << ")";
  if (sink_)
    sink_->OnError(this);
}

// Channel 0 means the master element. A failed query counts as not settable, which lets callers go
// on to the next element.
bool AUAudioInputStream::IsVolumeSettableOnChannel(int channel) {
  Boolean is_settable = false;
  const AudioObjectPropertyAddress property_address = {
      kAudioDevicePropertyVolumeScalar, kAudioDevicePropertyScopeInput,
      static_cast<UInt32>(channel)};
  const OSStatus result =
      AudioObjectIsPropertySettable(input_device_id_, &property_address, &is_settable);
  return result == noErr && is_settable;
}

// Adds the latency of the unit, given in seconds, to that of the device, given in frames: 0.001 s
// at 48000 Hz makes 48 frames, and with 20 from the device the result is 68. A part that cannot be
// read counts as 0, so the delay comes out too small rather than the opening failing.
double AUAudioInputStream::GetHardwareLatency() {
  if (!audio_unit_ || input_device_id_ == kAudioObjectUnknown) {
    DLOG(WARNING) << "Audio unit object is NULL or device ID is unknown";
    return 0.0;
  }
  Float64 audio_unit_latency_sec = 0.0;
  UInt32 size = sizeof(audio_unit_latency_sec);
  OSStatus result = AudioUnitGetProperty(audio_unit_, kAudioUnitProperty_Latency,
                                         kAudioUnitScope_Global, 0, &audio_unit_latency_sec,
                                         &size);
  OSSTATUS_LOG_IF(WARNING, result != noErr, result) << "Could not get audio unit latency";
  if (result != noErr)
    audio_unit_latency_sec = 0.0;

  UInt32 device_latency_frames = 0;
  result = ReadDeviceProperty(input_device_id_, kAudioDevicePropertyLatency,
                              kAudioDevicePropertyScopeInput, kAudioObjectPropertyElementMaster,
                              &device_latency_frames);
  DLOG_IF(WARNING, result != noErr) << "Could not get audio device latency.";
  if (result != noErr)
    device_latency_frames = 0;

  const double latency = audio_unit_latency_sec * format_.mSampleRate + device_latency_frames;
  // A negative or non-finite sum would carry over into each delay that Provide() works out, so it
  // is replaced by 0.
  return std::isfinite(latency) && latency >= 0 ? latency : 0.0;
}

int AUAudioInputStream::GetNumberOfChannelsFromStream() {
  AudioStreamBasicDescription stream_format;
  const OSStatus result =
      ReadDeviceProperty(input_device_id_, kAudioDevicePropertyStreamFormat,
                         kAudioDevicePropertyScopeInput, 0, &stream_format);
  if (result != noErr) {
    DLOG(WARNING) << "Could not get stream format";
    return 0;
  }
  // The cap bounds the volume loops, which query the device once or more for every channel, and
  // keeps the cast to int in range. A failed read gives 0 above, and those loops then run over no
  // channel.
  return static_cast<int>(std::min<UInt32>(stream_format.mChannelsPerFrame, 1024));
}

// Runs once, 8 seconds after a start that was not stopped in between, since Stop() deletes the
// timer. Whether callbacks have come is recorded only with gain control on, while the details of a
// failed startup are recorded in either case.
void AUAudioInputStream::CheckInputStartupSuccess() {
  DCHECK(thread_checker_.CalledOnValidThread());
  const bool active = input_callback_is_active_.load() != 0;
  if (GetAutomaticGainControl()) {
    UMA_HISTOGRAM_BOOLEAN("Media.Audio.InputStartupSuccessMac", active);
    DVLOG(1) << "input_callback_is_active: " << active;
  }
  if (!active)
    AddHistogramsForFailedStartup();
}

// Restarts a stream that has gone silent. If callbacks stop just after a check, the next one
// counts a first miss and the one after that a second, which is more than 1 and triggers the
// restart after about 10 seconds. A stream that has had no callback at all needs only one miss, so
// it is restarted at the first check, 5 seconds after the start. That restart also begins the 8
// seconds of the startup check anew.
void AUAudioInputStream::CheckIfInputStreamIsAlive() {
  DCHECK(thread_checker_.CalledOnValidThread());
  // Silence during a suspend is expected and must not count as a miss. Without gain control the
  // stream is not watched at all.
  if (manager_->IsSuspending() || !GetAutomaticGainControl())
    return;
  const bool active = input_callback_is_active_.load() != 0;
  // Only a callback that has arrived gives the stream a new attempt. A stream that stays silent
  // after its restart is thus not restarted over and over.
  if (active)
    restart_attempts_ = 0;
  const base::TimeDelta time_since_last_callback =
      Now() - base::TimeTicks::FromInternalValue(last_callback_time_.load());
  DVLOG(2) << "time since last callback: " << time_since_last_callback.InSecondsF();
  if (time_since_last_callback.InSecondsF() > kMaxSecondsWithoutCallbacks)
    ++missed_callback_checks_;
  else
    missed_callback_checks_ = 0;
  if (missed_callback_checks_ > (active ? 1u : 0u) && restart_attempts_ == 0) {
    // Cleared so that the reopened stream has to prove itself: the flag is set again only by a new
    // callback.
    input_callback_is_active_.store(0);
    ++restart_attempts_;
    ++total_number_of_restart_attempts_;
    missed_callback_checks_ = 0;
    // Comes last, because the Stop() inside it destroys the timer that has called this method.
    RestartAudio();
  }
}

// Takes the stream down and opens it again on the same device. Open() checks that there is no
// unit, no active listener and no buffer size left over, so Stop(), CloseAudioUnit() and
// DeRegisterDeviceChangeListener() all have to run before it.
void AUAudioInputStream::RestartAudio() {
  DCHECK(thread_checker_.CalledOnValidThread());
  DVLOG(1) << "RestartAudio";
  if (IsRunning())
    LOG(ERROR) << "Stream is reported dead but actually seems alive";
  if (!audio_unit_)
    return;
  // Stop() clears sink_, so the sink is kept here for the new start. During Open() the stream has
  // no sink, which is why a failure to reopen is told to it explicitly below.
  AudioInputCallback* sink = sink_;
  Stop();
  CloseAudioUnit();
  DeRegisterDeviceChangeListener();
  if (!Open()) {
    // The stream stays stopped; its sink learns that capture has ended.
    LOG(ERROR) << "Failed to reopen the input stream";
    if (sink)
      sink->OnError(this);
    return;
  }
  if (sink)
    Start(sink);
}

// Also handles a unit that Open() left half set up. Errors are logged and the pointer is cleared
// all the same, so that Open() can create a new unit and a second call does nothing.
void AUAudioInputStream::CloseAudioUnit() {
  DCHECK(thread_checker_.CalledOnValidThread());
  DVLOG(1) << "CloseAudioUnit";
  if (!audio_unit_)
    return;
  OSStatus result = AudioUnitUninitialize(audio_unit_);
  OSSTATUS_LOG_IF(ERROR, result != noErr, result) << "AudioUnitUninitialize() failed.";
  result = AudioComponentInstanceDispose(audio_unit_);
  OSSTATUS_LOG_IF(ERROR, result != noErr, result) << "AudioComponentInstanceDispose() failed.";
  audio_unit_ = nullptr;
}

// Starts counting property changes for one opening of the device and drops the counts of the one
// before. A failed registration does not make Open() fail: the flag stays false and no changes are
// counted.
void AUAudioInputStream::RegisterDeviceChangeListener() {
  DCHECK(thread_checker_.CalledOnValidThread());
  DCHECK(!device_listener_is_active_);
  DVLOG(1) << "RegisterDeviceChangeListener";
  if (input_device_id_ == kAudioObjectUnknown)
    return;
  device_property_changes_map_.clear();
  const OSStatus result = AudioObjectAddPropertyListener(
      input_device_id_, &kDeviceChangePropertyAddress, &OnDevicePropertyChanged, this);
  OSSTATUS_LOG_IF(ERROR, result != noErr, result) << "AudioObjectAddPropertyListener() failed!";
  device_listener_is_active_ = result == noErr;
}

// May be called again after the listener is gone, since the flag makes further calls return early.
// Close() depends on this, as AddHistogramsForFailedStartup() may have removed the listener
// before.
void AUAudioInputStream::DeRegisterDeviceChangeListener() {
  DCHECK(thread_checker_.CalledOnValidThread());
  if (!device_listener_is_active_)
    return;
  DVLOG(1) << "DeRegisterDeviceChangeListener";
  if (input_device_id_ == kAudioObjectUnknown)
    return;
  device_listener_is_active_ = false;
  const OSStatus result = AudioObjectRemovePropertyListener(
      input_device_id_, &kDeviceChangePropertyAddress, &OnDevicePropertyChanged, this);
  OSSTATUS_LOG_IF(ERROR, result != noErr, result)
      << "AudioObjectRemovePropertyListener() failed!";
}

// static
OSStatus AUAudioInputStream::OnDevicePropertyChanged(AudioObjectID object_id,
                                                     UInt32 num_addresses,
                                                     const AudioObjectPropertyAddress addresses[],
                                                     void* context) {
  AUAudioInputStream* self = static_cast<AUAudioInputStream*>(context);
  return self->DevicePropertyChanged(object_id, num_addresses, addresses);
}

// Comes on a thread of CoreAudio's choice, so it only copies the selectors, because the address
// array belongs to the caller, and posts them to the manager's task runner. The weak pointer makes
// the posted task do nothing if the stream is deleted before it runs.
OSStatus AUAudioInputStream::DevicePropertyChanged(AudioObjectID object_id,
                                                   UInt32 num_addresses,
                                                   const AudioObjectPropertyAddress addresses[]) {
  if (object_id != input_device_id_ || !addresses)
    return noErr;
  std::vector<UInt32> properties;
  properties.reserve(num_addresses);
  for (UInt32 i = 0; i < num_addresses; ++i)
    properties.push_back(addresses[i].mSelector);
  manager_->GetTaskRunner()->PostTask(
      FROM_HERE, base::Bind(&AUAudioInputStream::DevicePropertyChangedOnMainThread, weak_this_,
                            properties));
  return noErr;
}

void AUAudioInputStream::DevicePropertyChangedOnMainThread(
    const std::vector<UInt32>& properties) {
  DCHECK(thread_checker_.CalledOnValidThread());
  for (UInt32 property : properties) {
    DVLOG(2) << "=> " << FourCCText(property);
    // A selector seen for the first time starts at 0 and becomes 1. The map is changed on the
    // stream's own thread alone and needs no lock.
    ++device_property_changes_map_[property];
  }
}

// Records the circumstances of a stream that got no callback in time: deferral, buffer sizes,
// number of open streams, property changes, and the state of the machine such as power, cores,
// resumes and uptime.
void AUAudioInputStream::AddHistogramsForFailedStartup() {
  DCHECK(thread_checker_.CalledOnValidThread());
  UMA_HISTOGRAM_BOOLEAN("Media.Audio.InputStartWasDeferredMac", start_was_deferred_);
  UMA_HISTOGRAM_BOOLEAN("Media.Audio.InputBufferSizeWasChangedMac", buffer_size_was_changed_);
  UMA_HISTOGRAM_COUNTS_1000("Media.Audio.NumberOfOutputStreamsMac",
                            static_cast<int>(manager_->auhal_output_stream_count()));
  UMA_HISTOGRAM_COUNTS_1000("Media.Audio.NumberOfLowLatencyInputStreamsMac",
                            static_cast<int>(manager_->low_latency_input_stream_count()));
  UMA_HISTOGRAM_COUNTS_1000("Media.Audio.NumberOfBasicInputStreamsMac",
                            static_cast<int>(manager_->basic_input_stream_count()));
  UMA_HISTOGRAM_SPARSE_SLOWLY("Media.Audio.RequestedInputBufferFrameSizeMac",
                              static_cast<int>(number_of_frames_));
  DVLOG(1) << "number_of_frames_: " << number_of_frames_;
  UMA_HISTOGRAM_SPARSE_SLOWLY("Media.Audio.ActualInputBufferFrameSizeMac",
                              static_cast<int>(io_buffer_frame_size_.load()));
  DVLOG(1) << "io_buffer_frame_size_: " << io_buffer_frame_size_.load();
  UMA_HISTOGRAM_BOOLEAN("Media.Audio.AutomaticGainControlMac", GetAutomaticGainControl());

  // The listener is removed first because the next call checks for that. Changes after this point
  // are no longer counted until the device is opened again.
  DeRegisterDeviceChangeListener();
  AddDevicePropertyChangesToUMA(true);

  const bool is_on_battery = manager_->IsOnBatteryPower();
  UMA_HISTOGRAM_BOOLEAN("Media.Audio.IsOnBatteryPowerMac", is_on_battery);
  const int logical = base::SysInfo::NumberOfProcessors();
  UMA_HISTOGRAM_COUNTS("Media.Audio.LogicalProcessorsMac", logical);
  const int physical = NumberOfPhysicalProcessors();
  UMA_HISTOGRAM_COUNTS("Media.Audio.PhysicalProcessorsMac", physical);
  const size_t resume_events = manager_->GetNumberOfResumeNotifications();
  UMA_HISTOGRAM_COUNTS_1000("Media.Audio.ResumeEventsMac", static_cast<int>(resume_events));
  const int uptime_hours = static_cast<int>(base::SysInfo::Uptime().InHours());
  UMA_HISTOGRAM_COUNTS_1000("Media.Audio.UptimeMac", uptime_hours);
  DVLOG(1) << "uptime: " << uptime_hours;
  DVLOG(1) << "logical processors: " << logical;
  DVLOG(1) << "physical processors: " << physical;
  DVLOG(1) << "battery power: " << is_on_battery;
  DVLOG(1) << "resume events: " << resume_events;
}

// Sends one sample for each distinct property that changed, however often it did; the number of
// changes goes to the log only. The sample is the position in kDeviceProperties plus 1, so "diff"
// gives 1 and "smut" gives 54, and a selector that is not listed gives 0. The map is emptied at
// the end, so no change is reported twice.
void AUAudioInputStream::AddDevicePropertyChangesToUMA(bool startup_failed) {
  DCHECK(thread_checker_.CalledOnValidThread());
  DVLOG(1) << "AddDevicePropertyChangesToUMA";
  DCHECK(!device_listener_is_active_);
  for (const auto& change : device_property_changes_map_) {
    const UInt32 selector = change.first;
    int uma_value = 0;
    const char* name = "Property change is ignored";
    for (size_t i = 0; i < sizeof(kDeviceProperties) / sizeof(kDeviceProperties[0]); ++i) {
      if (kDeviceProperties[i].selector == selector) {
        uma_value = static_cast<int>(i) + 1;
        name = kDeviceProperties[i].name;
        break;
      }
    }
    DVLOG(1) << name;
    DVLOG(1) << "property: " << selector << " (" << FourCCText(selector) << ")"
             << " changed: " << change.second;
    // The histogram macros keep the histogram found at first use in a static at the call site, so
    // the name must not vary there and each name needs a call of its own.
    if (startup_failed) {
      UMA_HISTOGRAM_ENUMERATION("Media.Audio.InputDevicePropertyChangedStartupFailedMac",
                                uma_value, kPropertyChangeBoundary);
    } else {
      UMA_HISTOGRAM_ENUMERATION("Media.Audio.InputDevicePropertyChangedMac", uma_value,
                                kPropertyChangeBoundary);
    }
  }
  device_property_changes_map_.clear();
}

// Sends the glitch statistics of one run and zeroes them. It runs after the unit has stopped, as
// the counters are written by the render callback. The two loss histograms are filled only if
// there was a glitch, while the glitch count itself is sent for clean runs too.
void AUAudioInputStream::ReportAndResetStats() {
  if (last_sample_time_ == 0)
    return;  // No valid sample time since the last report.
  UMA_HISTOGRAM_COUNTS_10000("Media.Audio.Capture.FramesProvided",
                             static_cast<int>(number_of_frames_provided_));
  UMA_HISTOGRAM_COUNTS("Media.Audio.Capture.Glitches", glitches_detected_);
  // Converts frames to milliseconds: 480 lost frames at 48000 Hz are 480 * 1000 / 48000 = 10 ms.
  const double lost_frames_ms = (total_lost_frames_ * 1000u) / format_.mSampleRate;
  const std::string log_message = base::StringPrintf(
      "AU in: Total glitches=%d. Total frames lost=%d (%.0lf ms).", glitches_detected_,
      total_lost_frames_, lost_frames_ms);
  log_callback_.Run(log_message);
  if (glitches_detected_ != 0) {
    UMA_HISTOGRAM_LONG_TIMES("Media.Audio.Capture.LostFramesInMs",
                             base::TimeDelta::FromMilliseconds(
                                 static_cast<int64_t>(lost_frames_ms)));
    const int64_t largest_glitch_ms =
        static_cast<int64_t>((largest_glitch_frames_ * 1000u) / format_.mSampleRate);
    UMA_HISTOGRAM_CUSTOM_TIMES("Media.Audio.Capture.LargestGlitchMs",
                               base::TimeDelta::FromMilliseconds(largest_glitch_ms),
                               base::TimeDelta::FromMilliseconds(1),
                               base::TimeDelta::FromMinutes(1), 50);
    DLOG(WARNING) << log_message;
  }
  number_of_frames_provided_ = 0;
  glitches_detected_ = 0;
  // The 0 marks that nothing has been measured: it makes a second report return at once and keeps
  // the first time stamp of the next run from being compared with this one.
  last_sample_time_ = 0;
  last_number_of_frames_ = 0;
  total_lost_frames_ = 0;
  largest_glitch_frames_ = 0;
}

}  // namespace media
