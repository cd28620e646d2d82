/*
 * Creates the macOS audio streams, keeps track of them, and answers questions about devices by
 * reading Core Audio properties, all on the audio thread. Streams join a list for their kind when
 * made and leave it when released. Those lists decide whether a device's I/O buffer size may
 * change, since streams on one device share that size, and releasing an output stream can raise it
 * again. A power observer, set up by a task the constructor posts, delays stream starts around
 * suspend and resume. A listener, set up with the first output stream, leads to a notification
 * when the default output device or its rate changes.
 */
#include "media/audio/mac/audio_manager_mac.h"

#include <stdint.h>
#include <stdlib.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "base/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/mac/scoped_cftyperef.h"
#include "base/power_monitor/power_monitor.h"
#include "base/power_monitor/power_observer.h"
#include "base/strings/sys_string_conversions.h"
#include "base/threading/thread_checker.h"
#include "media/audio/audio_device_description.h"
#include "media/audio/mac/audio_auhal_mac.h"
#include "media/audio/mac/audio_device_listener_mac.h"
#include "media/audio/mac/audio_input_mac.h"
#include "media/audio/mac/audio_low_latency_input_mac.h"
#include "media/base/bind_to_current_loop.h"
#include "media/base/channel_layout.h"
#include "media/base/limits.h"
#include "platform/audio_toolbox/audio_toolbox.h"

namespace media {

namespace {

const int kMaxOutputStreams = 50;
const int kFallbackSampleRate = 44100;
const int kMinimumInputOutputBufferSize = 128;
const int kMinimumOutputBufferSize = 256;
// Caps what a caller may ask for in GetPreferredOutputStreamParameters(); a size set by the user
// is not capped when the caller passes no valid parameters.
const int kMaximumOutputBufferSize = 4096;
const int kBitsPerSample = 16;
const int kStartDelayInSecsForPowerEvents = 5;
// On the I/O audio unit, element 1 is the input side and element 0 the output side.
const AudioUnitElement kInputElement = 1;

// The free functions below have no manager at hand, so they reach the task runner through the
// global one; they can only be called while a manager exists.
void CheckOnAudioThread() {
  CHECK(AudioManager::Get()->GetTaskRunner()->BelongsToCurrentThread());
}

// A size set by the user wins over everything. Otherwise the size grows with the rate so that a
// buffer does not become too short in time: with a base of 128, 48000 Hz gives 128, 96000 Hz gives
// 256 and 192000 Hz gives 512. Rates above 192000 Hz get the base size again.
int BufferSizeForRate(int base_size, int sample_rate) {
  const int user = AudioManagerBase::GetUserBufferSize();
  if (user)
    return user;
  if (sample_rate > 192000)
    return base_size;
  if (sample_rate > 96000)
    return 512;
  if (sample_rate > 48000)
    return 256;
  return base_size;
}

// Reads a property of fixed size straight into |value|. Properties of variable length, such as
// device lists, need their size queried first and are read by hand elsewhere. When T is a
// CFStringRef, the caller owns the reference it receives.
template <typename T>
OSStatus ReadProperty(AudioObjectID object, AudioObjectPropertySelector selector,
                      AudioObjectPropertyScope scope, T* value) {
  const AudioObjectPropertyAddress address = {selector, scope,
                                              kAudioObjectPropertyElementMaster};
  UInt32 size = sizeof(T);
  return AudioObjectGetPropertyData(object, &address, 0, nullptr, &size, value);
}

bool HasAudioHardware(AudioObjectPropertySelector selector) {
  CheckOnAudioThread();
  AudioDeviceID output_device_id = kAudioObjectUnknown;
  const OSStatus result = ReadProperty(kAudioObjectSystemObject, selector,
                                       kAudioObjectPropertyScopeGlobal, &output_device_id);
  // The read can succeed and still name no device, so both the status and the id have to be
  // checked.
  return result == noErr && output_device_id != kAudioObjectUnknown;
}

// Unlike GetAudioDeviceIdByUId(), this reports failure through its return value, and it treats a
// successful read of kAudioObjectUnknown as a failure too.
bool GetDefaultDevice(AudioDeviceID* device, bool input) {
  CheckOnAudioThread();
  CHECK(device);
  const OSStatus result = ReadProperty(kAudioObjectSystemObject,
                                       input ? kAudioHardwarePropertyDefaultInputDevice
                                             : kAudioHardwarePropertyDefaultOutputDevice,
                                       kAudioObjectPropertyScopeGlobal, device);
  if (result != noErr || *device == kAudioObjectUnknown) {
    LOG(ERROR) << "Error getting default AudioDevice.";
    return false;
  }
  return true;
}

// Finds the device for a UID, or the current default device of the given direction. The status is
// only logged: callers compare the result with kAudioObjectUnknown, the value it starts with.
AudioDeviceID GetAudioDeviceIdByUId(bool is_input, const std::string& device_id) {
  CheckOnAudioThread();
  AudioDeviceID audio_device_id = kAudioObjectUnknown;
  OSStatus result;
  if (AudioDeviceDescription::IsDefaultDevice(device_id)) {
    result = ReadProperty(kAudioObjectSystemObject,
                          is_input ? kAudioHardwarePropertyDefaultInputDevice
                                   : kAudioHardwarePropertyDefaultOutputDevice,
                          kAudioObjectPropertyScopeGlobal, &audio_device_id);
  } else {
    base::ScopedCFTypeRef<CFStringRef> uid(base::SysUTF8ToCFStringRef(device_id));
    // The translation takes the address of a CFStringRef variable, not the string itself, so the
    // reference needs a local of its own. |uid| keeps the string alive until the call is over.
    CFStringRef uid_ref = uid.get();
    AudioValueTranslation value;
    value.mInputData = &uid_ref;
    value.mInputDataSize = sizeof(CFStringRef);
    // The id is written through this pointer; the property call itself only fills in the
    // translation structure.
    value.mOutputData = &audio_device_id;
    value.mOutputDataSize = sizeof(audio_device_id);
    UInt32 translation_size = sizeof(AudioValueTranslation);
    const AudioObjectPropertyAddress address = {kAudioHardwarePropertyDeviceForUID,
                                                kAudioObjectPropertyScopeGlobal,
                                                kAudioObjectPropertyElementMaster};
    result = AudioObjectGetPropertyData(kAudioObjectSystemObject, &address, 0, nullptr,
                                        &translation_size, &value);
  }
  if (result) {
    OSSTATUS_DLOG(WARNING, result) << "Unable to query device " << device_id
                                   << " for AudioDeviceID";
  }
  return audio_device_id;
}

// A string property of |device| as UTF-8; false when it cannot be read.
bool ReadStringProperty(AudioDeviceID device, AudioObjectPropertySelector selector,
                        AudioObjectPropertyScope scope, std::string* text) {
  CFStringRef value = nullptr;
  if (ReadProperty(device, selector, scope, &value) != noErr || !value)
    return false;
  // The property read hands over a reference, and this wrapper releases it once the text has been
  // copied out.
  base::ScopedCFTypeRef<CFStringRef> owned(value);
  *text = base::SysCFStringRefToUTF8(value);
  return true;
}

// Lists the devices that have at least one stream in the wanted direction. A failed query leaves
// |device_names| as it was, which callers see as an empty list.
void GetAudioDeviceInfo(bool is_input, AudioDeviceNames* device_names) {
  CheckOnAudioThread();
  const AudioObjectPropertyAddress devices = {kAudioHardwarePropertyDevices,
                                              kAudioObjectPropertyScopeGlobal,
                                              kAudioObjectPropertyElementMaster};
  UInt32 size = 0;
  if (AudioObjectGetPropertyDataSize(kAudioObjectSystemObject, &devices, 0, nullptr, &size) ||
      !size) {
    return;
  }
  // Dividing rounds down, so only whole ids are counted and |size| is then set to exactly what the
  // vector can hold.
  std::vector<AudioDeviceID> ids(size / sizeof(AudioDeviceID));
  if (ids.empty())
    return;
  size = static_cast<UInt32>(ids.size() * sizeof(AudioDeviceID));
  if (AudioObjectGetPropertyData(kAudioObjectSystemObject, &devices, 0, nullptr, &size,
                                 ids.data())) {
    return;
  }
  // Devices can disappear between the two calls, and |size| now says how many bytes were really
  // written. With room for 8 ids (32 bytes) and 24 bytes returned, 6 ids are kept and the unused
  // tail is dropped.
  ids.resize(size / sizeof(AudioDeviceID));
  const AudioObjectPropertyScope scope =
      is_input ? kAudioDevicePropertyScopeInput : kAudioDevicePropertyScopeOutput;
  for (AudioDeviceID id : ids) {
    const AudioObjectPropertyAddress streams = {kAudioDevicePropertyStreams, scope,
                                                kAudioObjectPropertyElementMaster};
    // The scope makes this a test of direction: a device without streams in it is skipped, while a
    // headset with both a microphone and speakers shows up in the input list and in the output
    // list.
    UInt32 streams_size = 0;
    if (AudioObjectGetPropertyDataSize(id, &streams, 0, nullptr, &streams_size) ||
        !streams_size) {
      continue;
    }
    AudioDeviceName name;
    if (!ReadStringProperty(id, kAudioDevicePropertyDeviceUID, kAudioObjectPropertyScopeGlobal,
                            &name.unique_id) ||
        !ReadStringProperty(id, kAudioObjectPropertyName, kAudioObjectPropertyScopeGlobal,
                            &name.device_name)) {
      continue;
    }
    device_names->push_back(name);
  }
  // The default entry is added last but placed first, and only when a real device was found, so an
  // empty list still means that there is no device.
  if (!device_names->empty())
    device_names->push_front(AudioDeviceName::CreateDefault());
}

}  // namespace

// For example 128 frames at 44100 Hz and 256 at 96000 Hz, unless the user has set a size.
int MacInputBufferSizeForRate(int sample_rate) {
  return BufferSizeForRate(kMinimumInputOutputBufferSize, sample_rate);
}

// For example 256 frames at 44100 Hz and also at 96000 Hz, and 512 at 192000 Hz, unless the user
// has set a size.
int MacOutputBufferSizeForRate(int sample_rate) {
  return BufferSizeForRate(kMinimumOutputBufferSize, sample_rate);
}

// Power events ---------------------------------------------------------------

class AudioManagerMac::AudioPowerObserver : public base::PowerObserver {
 public:
  // Takes the address of the manager's clock pointer rather than the clock, so a clock swapped in
  // later is used from the next call on. Whether a power monitor existed is remembered, because
  // the destructor may only unregister what was registered here.
  explicit AudioPowerObserver(base::TickClock* const* clock)
      : monitoring_(base::PowerMonitor::Get() != nullptr), clock_(clock) {
    if (monitoring_)
      base::PowerMonitor::Get()->AddObserver(this);
  }

  ~AudioPowerObserver() override {
    DCHECK(thread_checker_.CalledOnValidThread());
    // The monitor may be gone by now even if it was there at construction, so it is looked up
    // again.
    if (monitoring_ && base::PowerMonitor::Get())
      base::PowerMonitor::Get()->RemoveObserver(this);
  }

  bool ShouldDeferStreamStart() const {
    DCHECK(thread_checker_.CalledOnValidThread());
    // Before the first resume |defer_start_until_| is a null time, which no current tick lies
    // below, so only a suspend in progress defers a start.
    return suspending_ || (*clock_)->NowTicks() < defer_start_until_;
  }

  bool IsSuspending() const {
    DCHECK(thread_checker_.CalledOnValidThread());
    return suspending_;
  }

  bool IsOnBatteryPower() const {
    DCHECK(thread_checker_.CalledOnValidThread());
    // Without a monitor the power source is unknown: report mains power.
    base::PowerMonitor* monitor = base::PowerMonitor::Get();
    return monitor && monitor->IsOnBatteryPower();
  }

  size_t num_resume_notifications() const { return resume_count_; }

  void OnSuspend() override {
    DCHECK(thread_checker_.CalledOnValidThread());
    VLOG(1) << "OnSuspend";
    suspending_ = true;
  }

  // Suspending ends at once, but starts stay deferred for kStartDelayInSecsForPowerEvents. After a
  // resume at 100 s, a stream may start from 105 s on. A further resume moves that point again,
  // counted from its own time.
  void OnResume() override {
    DCHECK(thread_checker_.CalledOnValidThread());
    VLOG(1) << "OnResume";
    ++resume_count_;
    suspending_ = false;
    defer_start_until_ =
        (*clock_)->NowTicks() + base::TimeDelta::FromSeconds(kStartDelayInSecsForPowerEvents);
  }

 private:
  bool suspending_ = false;
  const bool monitoring_;
  base::TimeTicks defer_start_until_;
  base::ThreadChecker thread_checker_;
  size_t resume_count_ = 0;
  // The manager's clock, which tests may swap.
  base::TickClock* const* clock_;

  DISALLOW_COPY_AND_ASSIGN(AudioPowerObserver);
};

// The manager ----------------------------------------------------------------

AudioManagerMac::AudioManagerMac(scoped_refptr<base::SingleThreadTaskRunner> task_runner,
                                 scoped_refptr<base::SingleThreadTaskRunner> worker_task_runner,
                                 AudioLogFactory* audio_log_factory)
    : AudioManagerBase(std::move(task_runner), std::move(worker_task_runner),
                       audio_log_factory) {
  SetMaxOutputStreamsAllowed(kMaxOutputStreams);
  // The observer has to be created on the audio thread, since its thread checker binds to the
  // thread that builds it. The weak pointer turns the task into a no-op if the manager is gone
  // before it runs.
  GetTaskRunner()->PostTask(FROM_HERE, base::Bind(&AudioManagerMac::InitializeOnAudioThread,
                                                  weak_factory_.GetWeakPtr()));
}

AudioManagerMac::~AudioManagerMac() {
  CHECK(GetTaskRunner()->BelongsToCurrentThread());
  // Set before Shutdown() so that a stream released during it finds the I/O buffer size changes
  // already switched off.
  shutting_down_ = true;
  Shutdown();
}

void AudioManagerMac::InitializeOnAudioThread() {
  CHECK(GetTaskRunner()->BelongsToCurrentThread());
  power_observer_.reset(new AudioPowerObserver(&tick_clock_));
}

// Null until InitializeOnAudioThread() has run.
base::PowerObserver* AudioManagerMac::power_observer_for_testing() {
  return power_observer_.get();
}

bool AudioManagerMac::HasAudioOutputDevices() {
  return HasAudioHardware(kAudioHardwarePropertyDefaultOutputDevice);
}

bool AudioManagerMac::HasAudioInputDevices() {
  return HasAudioHardware(kAudioHardwarePropertyDefaultInputDevice);
}

void AudioManagerMac::GetAudioInputDeviceNames(AudioDeviceNames* device_names) {
  CHECK(GetTaskRunner()->BelongsToCurrentThread());
  // The list must come in empty: GetAudioDeviceInfo() appends to it and decides by its being
  // non-empty whether to add the default entry.
  CHECK(device_names->empty());
  GetAudioDeviceInfo(true, device_names);
}

void AudioManagerMac::GetAudioOutputDeviceNames(AudioDeviceNames* device_names) {
  CHECK(GetTaskRunner()->BelongsToCurrentThread());
  CHECK(device_names->empty());
  GetAudioDeviceInfo(false, device_names);
}

// Returns an empty string both when there is no default output and when its UID cannot be read.
std::string AudioManagerMac::GetDefaultOutputDeviceID() {
  CHECK(GetTaskRunner()->BelongsToCurrentThread());
  AudioDeviceID device_id = kAudioObjectUnknown;
  if (!GetDefaultDevice(&device_id, false))
    return std::string();
  std::string uid;
  if (!ReadStringProperty(device_id, kAudioDevicePropertyDeviceUID,
                          kAudioObjectPropertyScopeGlobal, &uid)) {
    return std::string();
  }
  return uid;
}

// Finds the output that belongs to the same hardware as an input, such as the speakers of a
// headset. It asks for the related devices, keeps those with output streams and a readable UID,
// and then picks one. An empty result means no clear match.
std::string AudioManagerMac::GetAssociatedOutputDeviceID(const std::string& input_device_id) {
  CHECK(GetTaskRunner()->BelongsToCurrentThread());
  const AudioDeviceID device = GetAudioDeviceIdByUId(true, input_device_id);
  if (device == kAudioObjectUnknown)
    return std::string();

  AudioObjectPropertyAddress address = {kAudioDevicePropertyRelatedDevices,
                                        kAudioDevicePropertyScopeOutput,
                                        kAudioObjectPropertyElementMaster};
  UInt32 size = 0;
  if (AudioObjectGetPropertyDataSize(device, &address, 0, nullptr, &size) || !size)
    return std::string();
  std::vector<AudioDeviceID> related(size / sizeof(AudioDeviceID));
  if (related.empty())
    return std::string();
  size = static_cast<UInt32>(related.size() * sizeof(AudioDeviceID));
  if (AudioObjectGetPropertyData(device, &address, 0, nullptr, &size, related.data()))
    return std::string();
  // As in the device list, keep only the ids that the second call really wrote.
  related.resize(size / sizeof(AudioDeviceID));

  std::vector<std::string> associated;
  for (AudioDeviceID id : related) {
    // The address is reused with a new selector but keeps its output scope, so related devices
    // that can only capture drop out here.
    address.mSelector = kAudioDevicePropertyStreams;
    UInt32 streams_size = 0;
    if (AudioObjectGetPropertyDataSize(id, &address, 0, nullptr, &streams_size) ||
        !streams_size) {
      continue;
    }
    std::string uid;
    if (ReadStringProperty(id, kAudioDevicePropertyDeviceUID, address.mScope, &uid))
      associated.push_back(uid);
  }
  if (associated.empty())
    return std::string();
  // A single match is returned whether or not it is the default output. With two matches A and B,
  // the answer is A if A is the default, and empty if the default is some other device C.
  if (associated.size() == 1)
    return associated.front();
  // Several outputs belong to the input: only the default one is a choice.
  const std::string default_device = GetDefaultOutputDeviceID();
  return std::find(associated.begin(), associated.end(), default_device) != associated.end()
             ? default_device
             : std::string();
}

// Returns 0 when the rate cannot be read. GetInputStreamParameters() replaces that with the
// fallback rate, so keep 0 reserved for failure.
int AudioManagerMac::HardwareSampleRateForDevice(AudioDeviceID device_id) {
  CheckOnAudioThread();
  Float64 nominal_sample_rate = 0;
  const OSStatus result = ReadProperty(device_id, kAudioDevicePropertyNominalSampleRate,
                                       kAudioObjectPropertyScopeGlobal, &nominal_sample_rate);
  if (result != noErr) {
    OSSTATUS_DLOG(WARNING, result) << "Could not get default sample rate for device: "
                                   << device_id;
    return 0;
  }
  // A rate outside int is no rate.
  if (!(nominal_sample_rate >= 0 && nominal_sample_rate < 2147483647.0))
    return 0;
  // Any fraction is cut off, so 44100.5 becomes 44100. A NaN never gets here, because it fails the
  // range comparison above.
  return static_cast<int>(nominal_sample_rate);
}

// Works in two stages: it adds up the channels of all streams, then lets the preferred channel
// layout replace that total unless the total is above 8. A failure in the first stage is only
// logged. A failure in the second returns false, and |channels| may then be untouched or hold the
// first total, so callers must ignore it.
bool AudioManagerMac::GetDeviceChannels(AudioDeviceID device, AudioObjectPropertyScope scope,
                                        int* channels) {
  CheckOnAudioThread();
  CHECK(channels);
  const char* direction = scope == kAudioDevicePropertyScopeInput ? "Input" : "Output";

  AudioObjectPropertyAddress address = {kAudioDevicePropertyStreamConfiguration, scope,
                                        kAudioObjectPropertyElementMaster};
  UInt32 size = 0;
  OSStatus result = AudioObjectGetPropertyDataSize(device, &address, 0, nullptr, &size);
  if (result || !size) {
    OSSTATUS_DLOG(ERROR, result) << "Failed to get property size... " << size;
  } else {
    // The storage has room for at least one whole structure, so the buffer count can be read even
    // when the property is shorter than that.
    std::vector<uint8_t> storage(std::max<size_t>(size, sizeof(AudioBufferList)));
    result = AudioObjectGetPropertyData(device, &address, 0, nullptr, &size, storage.data());
    const auto* list = reinterpret_cast<const AudioBufferList*>(storage.data());
    if (result) {
      OSSTATUS_DLOG(ERROR, result) << "Failed to get property...";
    } else if (size < AudioBufferListSize(list->mNumberBuffers)) {
      // A list longer than the bytes returned is not a list.
      LOG(ERROR) << "Failed to get property... " << size;
    } else {
      // The sum is 64 bits wide because each buffer holds a 32-bit count; the limit below then
      // makes it fit an int. Two buffers of 2 channels give 4.
      int64_t total = 0;
      for (UInt32 i = 0; i < list->mNumberBuffers; ++i)
        total += list->mBuffers[i].mNumberChannels;
      *channels = static_cast<int>(std::min<int64_t>(total, 1 << 20));
      VLOG(1) << direction << " total channels: " << *channels;
      // Above 8 channels the layout is not consulted: a total of 10 is returned as 10, while a
      // total of 8 goes on to the second stage.
      if (*channels > 8) {
        LOG(ERROR) << "Total count exceeds 8 channels, preferring total count.";
        return true;
      }
    }
  }

  address.mSelector = kAudioDevicePropertyPreferredChannelLayout;
  size = 0;
  result = AudioObjectGetPropertyDataSize(device, &address, 0, nullptr, &size);
  if (result || !size) {
    OSSTATUS_DLOG(ERROR, result) << "Failed to get property (2) size... " << size;
    return false;
  }
  std::vector<uint8_t> layout_storage(std::max<size_t>(size, sizeof(AudioChannelLayout)));
  result = AudioObjectGetPropertyData(device, &address, 0, nullptr, &size,
                                      layout_storage.data());
  if (result) {
    OSSTATUS_DLOG(ERROR, result) << "Failed to get property (2)... ";
    return false;
  }
  const auto* layout = reinterpret_cast<const AudioChannelLayout*>(layout_storage.data());
  // A layout can be given as a list of descriptions, a bitmap or a tag. The last two are expanded
  // into descriptions here, so that the counting below has only one form to deal with.
  if (layout->mChannelLayoutTag != kAudioChannelLayoutTag_UseChannelDescriptions) {
    const bool is_bitmap = layout->mChannelLayoutTag == kAudioChannelLayoutTag_UseChannelBitmap;
    VLOG(1) << "Not using channel descriptions. tag: " << layout->mChannelLayoutTag
             << ", is_bitmap: " << is_bitmap << ", bitmap: " << layout->mChannelBitmap;
    const AudioFormatPropertyID property = is_bitmap
                                               ? kAudioFormatProperty_ChannelLayoutForBitmap
                                               : kAudioFormatProperty_ChannelLayoutForTag;
    // Bitmap and tag are both 32-bit values, so one variable can serve as the specifier for either
    // property.
    const UInt32 specifier = is_bitmap ? layout->mChannelBitmap : layout->mChannelLayoutTag;
    UInt32 expanded_size = 0;
    result = AudioFormatGetPropertyInfo(property, sizeof(specifier), &specifier, &expanded_size);
    if (result || !expanded_size) {
      OSSTATUS_DLOG(ERROR, result) << "Failed to get af info... " << expanded_size;
      return false;
    }
    std::vector<uint8_t> expanded(std::max<size_t>(expanded_size, sizeof(AudioChannelLayout)));
    result = AudioFormatGetProperty(property, sizeof(specifier), &specifier, &expanded_size,
                                    expanded.data());
    if (result) {
      OSSTATUS_DLOG(ERROR, result) << "Failed to get af structure... ";
      return false;
    }
    // The swap keeps the expanded bytes alive after this block, while the old ones are freed at
    // its end. |layout| must therefore be pointed at the new storage, and |size| updated too, as
    // the limit on descriptions is computed from it.
    layout_storage.swap(expanded);
    size = expanded_size;
    layout = reinterpret_cast<const AudioChannelLayout*>(layout_storage.data());
  }

  // Count only descriptions that the bytes returned actually hold.
  const size_t header = offsetof(AudioChannelLayout, mChannelDescriptions);
  // The fixed part takes 12 bytes and each description 20, so 52 returned bytes hold (52 - 12) /
  // 20 = 2 descriptions, whatever number the layout itself claims. The size check keeps the
  // unsigned subtraction from wrapping.
  const UInt32 held = size >= header
                          ? static_cast<UInt32>((size - header) / sizeof(AudioChannelDescription))
                          : 0;
  const UInt32 descriptions = std::min(layout->mNumberChannelDescriptions, held);
  // Up to two descriptions count as they are, even with unknown labels, so mono and stereo devices
  // without labels keep their channels. Beyond two, only labelled channels count: 4 descriptions
  // of which 2 are unknown give 2.
  if (descriptions <= 2) {
    VLOG(1) << "Total descriptions: " << descriptions;
    *channels = static_cast<int>(descriptions);
  } else {
    VLOG(1) << "Counting! " << descriptions;
    *channels = 0;
    for (UInt32 i = 0; i < descriptions; ++i) {
      const AudioChannelLabel label = layout->mChannelDescriptions[i].mChannelLabel;
      VLOG(1) << "ch=" << i << ", " << label << " ("
               << (label == kAudioChannelLabel_Unknown ? "unknown)" : "counted)");
      if (label != kAudioChannelLabel_Unknown)
        ++*channels;
    }
  }
  VLOG(1) << direction << " channels: " << *channels;
  return true;
}

// Always yields usable parameters: an unknown device gets stereo at the fallback rate, and a known
// one has each value that cannot be read replaced on its own.
AudioParameters AudioManagerMac::GetInputStreamParameters(const std::string& device_id) {
  CHECK(GetTaskRunner()->BelongsToCurrentThread());
  const AudioDeviceID device = GetAudioDeviceIdByUId(true, device_id);
  if (device == kAudioObjectUnknown) {
    LOG(ERROR) << "Invalid device " << device_id;
    return AudioParameters(AudioParameters::AUDIO_PCM_LOW_LATENCY, CHANNEL_LAYOUT_STEREO,
                           kFallbackSampleRate, kBitsPerSample,
                           MacInputBufferSizeForRate(kFallbackSampleRate));
  }

  int channels = 0;
  ChannelLayout channel_layout = CHANNEL_LAYOUT_STEREO;
  // Capture uses mono or stereo only. A device with 4 channels ends up with stereo just like one
  // whose channels cannot be read.
  if (GetDeviceChannels(device, kAudioDevicePropertyScopeInput, &channels) && channels > 0 &&
      channels <= 2) {
    channel_layout = GuessChannelLayout(channels);
  } else {
    LOG(ERROR) << "Failed to get the device channels, use stereo as default "
               << "for device " << device_id;
  }

  int sample_rate = HardwareSampleRateForDevice(device);
  if (!sample_rate)
    sample_rate = kFallbackSampleRate;
  return AudioParameters(AudioParameters::AUDIO_PCM_LOW_LATENCY, channel_layout, sample_rate,
                         kBitsPerSample, MacInputBufferSizeForRate(sample_rate));
}

// Combines what the device offers with what the caller wants: the rate comes from the hardware,
// while buffer size and layout follow the caller within limits. For an unknown device, valid input
// parameters are returned unchanged.
AudioParameters AudioManagerMac::GetPreferredOutputStreamParameters(
    const std::string& output_device_id, const AudioParameters& input_params) {
  CHECK(GetTaskRunner()->BelongsToCurrentThread());
  const AudioDeviceID device = GetAudioDeviceIdByUId(false, output_device_id);
  if (device == kAudioObjectUnknown) {
    LOG(ERROR) << "Invalid output device " << output_device_id;
    return input_params.IsValid()
               ? input_params
               : AudioParameters(AudioParameters::AUDIO_PCM_LOW_LATENCY, CHANNEL_LAYOUT_STEREO,
                                 kFallbackSampleRate, kBitsPerSample,
                                 MacOutputBufferSizeForRate(kFallbackSampleRate));
  }

  const bool has_valid_input_params = input_params.IsValid();
  const int hardware_sample_rate = HardwareSampleRateForDevice(device);
  int buffer_size = MacOutputBufferSizeForRate(hardware_sample_rate);
  if (has_valid_input_params) {
    // The caller can raise the size but not go below the one for the rate, nor above the maximum.
    // At 48000 Hz with no user size, a request of 100 frames gives 256, 480 stays 480 and 8192
    // becomes 4096.
    buffer_size = std::min(kMaximumOutputBufferSize,
                           std::max(input_params.frames_per_buffer(), buffer_size));
  }

  int hardware_channels;
  if (!GetDeviceChannels(device, kAudioDevicePropertyScopeOutput, &hardware_channels))
    hardware_channels = 2;
  // A device may report no channel we could count; treat it as stereo then,
  // as parameters of zero channels are no parameters.
  if (hardware_channels <= 0 || hardware_channels > limits::kMaxChannels)
    hardware_channels = hardware_channels <= 0 ? 2 : limits::kMaxChannels;

  ChannelLayout channel_layout = GuessChannelLayout(hardware_channels);
  int output_channels = hardware_channels;
  // The caller's layout is kept only if the hardware has enough channels for it. A 6-channel
  // request on a stereo device gets the stereo layout of the hardware, whereas a mono request on
  // it stays mono.
  if (!has_valid_input_params || input_params.channels() > hardware_channels) {
    if (channel_layout == CHANNEL_LAYOUT_UNSUPPORTED)
      channel_layout = CHANNEL_LAYOUT_DISCRETE;
  } else {
    channel_layout = input_params.channel_layout();
    output_channels = input_params.channels();
  }

  AudioParameters params(AudioParameters::AUDIO_PCM_LOW_LATENCY, channel_layout,
                         hardware_sample_rate, kBitsPerSample, buffer_size);
  // A discrete layout does not say how many channels it has, so the count has to be passed along
  // separately.
  params.set_channels_for_discrete(output_channels);
  return params;
}

const char* AudioManagerMac::GetName() {
  return "Mac";
}

// Linear output has no stream class of its own here and takes the low-latency path.
AudioOutputStream* AudioManagerMac::MakeLinearOutputStream(const AudioParameters& params,
                                                           const LogCallback& log_callback) {
  return MakeLowLatencyOutputStream(params, std::string(), log_callback);
}

AudioOutputStream* AudioManagerMac::MakeLowLatencyOutputStream(const AudioParameters& params,
                                                               const std::string& device_id,
                                                               const LogCallback& log_callback) {
  CHECK(GetTaskRunner()->BelongsToCurrentThread());
  bool device_listener_first_init = false;
  if (!default_output_listener_) {
    // The listener is created with the first stream and kept for later ones. Binding to the
    // current loop makes HandleDeviceChanges() run on the audio thread, which it checks for,
    // whatever thread the change is reported on.
    default_output_listener_.reset(new AudioDeviceListenerMac(BindToCurrentLoop(
        base::Bind(&AudioManagerMac::HandleDeviceChanges, base::Unretained(this)))));
    device_listener_first_init = true;
  }

  const AudioDeviceID device = GetAudioDeviceIdByUId(false, device_id);
  if (device == kAudioObjectUnknown) {
    LOG(ERROR) << "Failed to open output device: " << device_id;
    return nullptr;
  }

  // Gives HandleDeviceChanges() its starting values to compare with, so that a report that changes
  // nothing is not passed on. The device is stored only if this stream uses the default one, since
  // that is what the listener follows.
  if (device_listener_first_init) {
    if (AudioDeviceDescription::IsDefaultDevice(device_id))
      default_output_device_ = device;
    default_output_rate_ = params.sample_rate();
  }

  AUHALStream* stream = new AUHALStream(this, params, device, log_callback);
  // The list holds plain pointers that the buffer size code follows, so both release methods take
  // the stream out before handing it to the base class.
  auhal_output_streams_.push_back(stream);
  return stream;
}

// The queue stream is given no device id, which is why AudioDeviceIsUsedForInput() counts it as a
// user of the default input.
AudioInputStream* AudioManagerMac::MakeLinearInputStream(const AudioParameters& params,
                                                         const std::string& /*device_id*/,
                                                         const LogCallback& /*log_callback*/) {
  CHECK(GetTaskRunner()->BelongsToCurrentThread());
  CHECK_EQ(AudioParameters::AUDIO_PCM_LINEAR, params.format());
  AudioInputStream* stream = new PCMQueueInAudioInputStream(this, params);
  queue_input_streams_.push_back(stream);
  return stream;
}

// Returns null when the id matches no device, so nothing is added to the list in that case.
AudioInputStream* AudioManagerMac::MakeLowLatencyInputStream(const AudioParameters& params,
                                                             const std::string& device_id,
                                                             const LogCallback& log_callback) {
  CHECK(GetTaskRunner()->BelongsToCurrentThread());
  CHECK_EQ(AudioParameters::AUDIO_PCM_LOW_LATENCY, params.format());
  const AudioDeviceID audio_device_id = GetAudioDeviceIdByUId(true, device_id);
  if (audio_device_id == kAudioObjectUnknown)
    return nullptr;
  AUAudioInputStream* stream =
      new AUAudioInputStream(this, params, audio_device_id, log_callback);
  unit_input_streams_.push_back(stream);
  return stream;
}

void AudioManagerMac::ReleaseOutputStream(AudioOutputStream* stream) {
  CHECK(GetTaskRunner()->BelongsToCurrentThread());
  // Fake streams come back here too: compare, never cast.
  auhal_output_streams_.remove_if([stream](AUHALStream* s) { return s == stream; });
  AudioManagerBase::ReleaseOutputStream(stream);
}

// For streams that opened a real device, which makes the casts to AUHALStream valid. The requested
// size is logged first because the stream must not be touched once the base class has released it.
void AudioManagerMac::ReleaseOutputStreamUsingRealDevice(AudioOutputStream* stream,
                                                         AudioDeviceID device_id) {
  CHECK(GetTaskRunner()->BelongsToCurrentThread());
  VLOG(1) << "Closing output stream with id=0x" << std::hex << device_id << std::dec;
  VLOG(1) << "requested_buffer_size: "
          << static_cast<AUHALStream*>(stream)->requested_buffer_size();
  auhal_output_streams_.remove(static_cast<AUHALStream*>(stream));
  AudioManagerBase::ReleaseOutputStream(stream);
  // With this stream off the list, its request no longer holds the size down. Raising it is tried
  // only while other output streams remain and no input stream uses the device, as the new size
  // would affect capture as well.
  if (!auhal_output_streams_.empty() && !AudioDeviceIsUsedForInput(device_id))
    IncreaseIOBufferSizeIfPossible(device_id);
}

void AudioManagerMac::ReleaseInputStream(AudioInputStream* stream) {
  CHECK(GetTaskRunner()->BelongsToCurrentThread());
  // The pointer alone tells which kind of stream this is. One found in neither list, such as a
  // fake stream, still goes on to the base class.
  auto it = std::find(queue_input_streams_.begin(), queue_input_streams_.end(), stream);
  if (it != queue_input_streams_.end())
    queue_input_streams_.erase(it);
  else
    unit_input_streams_.remove_if([stream](AUAudioInputStream* s) { return s == stream; });
  AudioManagerBase::ReleaseInputStream(stream);
}

// Reads the current default output and its rate and notifies listeners only if one of them differs
// from the stored values. Having no default device counts as a state of its own, with the fallback
// rate and an unknown id, so losing the last device is noticed as well.
void AudioManagerMac::HandleDeviceChanges() {
  CHECK(GetTaskRunner()->BelongsToCurrentThread());
  AudioDeviceID device_id = kAudioObjectUnknown;
  const bool found = GetDefaultDevice(&device_id, false);
  int new_sample_rate = found ? HardwareSampleRateForDevice(device_id) : kFallbackSampleRate;
  AudioDeviceID new_output_device = kAudioObjectUnknown;
  if (!GetDefaultDevice(&new_output_device, false))
    new_output_device = kAudioObjectUnknown;
  // A switch from 48000 to 44100 Hz on the same device passes this test, as does a new device at
  // the same rate.
  if (default_output_rate_ == new_sample_rate && default_output_device_ == new_output_device)
    return;
  // Stored before notifying, so that a listener which leads back here compares with the new state.
  default_output_rate_ = new_sample_rate;
  default_output_device_ = new_output_device;
  NotifyAllOutputDeviceChangeListeners();
}

// I/O buffer sizes -----------------------------------------------------------

bool AudioManagerMac::MaybeChangeBufferSize(AudioDeviceID device_id, AudioUnit audio_unit,
                                            AudioUnitElement element, size_t desired_buffer_size,
                                            bool* size_was_changed,
                                            size_t* io_buffer_frame_size) {
  CHECK(GetTaskRunner()->BelongsToCurrentThread());
  if (shutting_down_) {
    VLOG(1) << "Disabled since we are shutting down";
    return false;
  }
  const bool is_input = element == kInputElement;
  VLOG(1) << "MaybeChangeBufferSize(id=0x" << std::hex << device_id << std::dec
          << ", is_input=" << is_input << ", desired_buffer_size=" << desired_buffer_size << ")";
  *size_was_changed = false;
  *io_buffer_frame_size = 0;

  // The name is only logged, so failing to read it does not stop the change.
  std::string name;
  if (ReadStringProperty(device_id, kAudioObjectPropertyName,
                         is_input ? kAudioDevicePropertyScopeInput
                                  : kAudioDevicePropertyScopeOutput,
                         &name)) {
    VLOG(1) << "name: " << name << " (ID: 0x" << std::hex << device_id << std::dec << ")";
  }

  UInt32 buffer_size = 0;
  UInt32 property_size = sizeof(buffer_size);
  OSStatus result = AudioUnitGetProperty(audio_unit, kAudioDevicePropertyBufferFrameSize,
                                         kAudioUnitScope_Global, 0, &buffer_size, &property_size);
  if (result != noErr) {
    OSSTATUS_DLOG(ERROR, result)
        << "AudioUnitGetProperty(kAudioDevicePropertyBufferFrameSize) failed.";
    return false;
  }
  *io_buffer_frame_size = buffer_size;
  VLOG(1) << "current IO buffer size: " << buffer_size;
  VLOG(1) << "#output streams: " << auhal_output_streams_.size();
  VLOG(1) << "#input streams: " << unit_input_streams_.size();

  // True means that the caller can go on, not that something changed; |size_was_changed| stays
  // false here and where another stream blocks an increase.
  if (buffer_size == desired_buffer_size)
    return true;

  // The size may grow only if no stream on the device asked for less. With 128 in use and 512
  // wanted, a stream that asked for 256 keeps it at 128. A stream that asked for exactly 512 does
  // not block it. Going down skips this check, so the smallest request wins.
  if (buffer_size < desired_buffer_size) {
    for (AUHALStream* stream : auhal_output_streams_) {
      if (stream->device_id() == device_id &&
          stream->requested_buffer_size() < desired_buffer_size) {
        return true;
      }
    }
    for (AUAudioInputStream* stream : unit_input_streams_) {
      if (stream->device_id() == device_id &&
          stream->requested_buffer_size() < desired_buffer_size) {
        return true;
      }
    }
  }

  AudioValueRange range = {0, 0};
  const OSStatus range_result =
      ReadProperty(device_id, kAudioDevicePropertyBufferFrameSizeRange,
                   is_input ? kAudioDevicePropertyScopeInput : kAudioDevicePropertyScopeOutput,
                   &range);
  // Without a range the request is tried as it is; the device judges it.
  UInt32 desired = static_cast<UInt32>(std::min<size_t>(desired_buffer_size, UINT32_MAX));
  if (range_result != noErr) {
    OSSTATUS_DLOG(WARNING, range_result)
        << "Failed to query IO buffer size range for device: " << std::hex << device_id;
  } else {
    // The range comes as floating point. Negative values, NaN and values too large for 32 bits
    // become 0, because converting them directly would be undefined.
    auto to_frames = [](Float64 v) {
      return v >= 0 && v < 4294967295.0 ? static_cast<UInt32>(v) : UInt32(0);
    };
    const UInt32 minimum = to_frames(range.mMinimum);
    const UInt32 maximum = to_frames(range.mMaximum);
    VLOG(1) << "valid IO buffer size range: [" << minimum << ", " << maximum << "]";
    // With a range of 15 to 4096, a request of 10 becomes 15 and one of 8192 becomes 4096. A
    // maximum below the minimum, as when it was turned into 0 above, is ignored instead of forcing
    // the size down.
    if (desired < minimum)
      desired = minimum;
    else if (desired > maximum && maximum >= minimum)
      desired = maximum;
    VLOG(1) << "validated desired buffer size: " << desired;
  }

  // The clamped value is set, so the size reported back can differ from the one the caller asked
  // for.
  result = AudioUnitSetProperty(audio_unit, kAudioDevicePropertyBufferFrameSize,
                                kAudioUnitScope_Global, 0, &desired, sizeof(desired));
  if (result != noErr) {
    OSSTATUS_DLOG(ERROR, result)
        << "AudioUnitSetProperty(kAudioDevicePropertyBufferFrameSize) failed.  "
        << "Size:: " << desired;
  }
  *size_was_changed = result == noErr;
  if (*size_was_changed)
    VLOG(1) << "IO buffer size changed to: " << desired;
  *io_buffer_frame_size = desired;
  // Only sizes set for output are recorded, since IncreaseIOBufferSizeIfPossible() looks at output
  // streams alone.
  if (result == noErr && !is_input)
    output_io_buffer_size_map_[device_id] = desired;
  return result == noErr;
}

// Raises the size to the smallest request among the output streams left on the device. If streams
// asking for 256 and 1024 frames shared a device at 256 and the first one closes, the minimum is
// now 1024 and that size is requested.
bool AudioManagerMac::IncreaseIOBufferSizeIfPossible(AudioDeviceID device_id) {
  CHECK(GetTaskRunner()->BelongsToCurrentThread());
  VLOG(1) << "IncreaseIOBufferSizeIfPossible(id=0x" << std::hex << device_id << std::dec << ")";
  if (shutting_down_) {
    VLOG(1) << "Disabled since we are shutting down";
    return false;
  }
  // Nothing recorded yet (every stream found the size it asked for): there
  // is no size of ours to raise.
  if (output_io_buffer_size_map_.empty())
    return false;
  const size_t actual_size = output_io_buffer_size_map_[device_id];

  AudioUnit audio_unit = nullptr;
  size_t min_requested_size = std::numeric_limits<size_t>::max();
  for (AUHALStream* stream : auhal_output_streams_) {
    if (stream->device_id() != device_id)
      continue;
    // The size belongs to the device, so the audio unit of any stream on it can be used to change
    // it; the first one found is taken.
    if (!audio_unit)
      audio_unit = stream->audio_unit();
    min_requested_size = std::min(min_requested_size, stream->requested_buffer_size());
    VLOG(1) << "requested:" << stream->requested_buffer_size() << " actual: " << actual_size;
  }
  if (!audio_unit) {
    VLOG(1) << "No action since there is no active stream for given device id";
    return false;
  }
  if (min_requested_size == actual_size) {
    VLOG(1) << "No action since lowest possible size is already in use: " << actual_size;
    return false;
  }
  VLOG(1) << "min_requested_size: " << min_requested_size;
  bool size_was_changed = false;
  size_t io_buffer_frame_size = 0;
  // Element 0 is the output side. No output stream can block the increase, since the wanted size
  // is their minimum, but an audio unit input stream with a smaller request on this device still
  // can.
  return MaybeChangeBufferSize(device_id, audio_unit, 0, min_requested_size, &size_was_changed,
                               &io_buffer_frame_size);
}

// Queue streams carry no device id, so any of them counts as using whatever the default input is
// at this moment. Audio unit streams are compared by the id they were made with.
bool AudioManagerMac::AudioDeviceIsUsedForInput(AudioDeviceID device_id) {
  CHECK(GetTaskRunner()->BelongsToCurrentThread());
  if (!queue_input_streams_.empty()) {
    AudioDeviceID default_input = kAudioObjectUnknown;
    if (GetDefaultDevice(&default_input, true) && default_input == device_id)
      return true;
  }
  for (AUAudioInputStream* stream : unit_input_streams_) {
    if (stream->device_id() == device_id)
      return true;
  }
  return false;
}

// False as long as the observer has not been created, so a stream started before the constructor's
// task has run is not deferred.
bool AudioManagerMac::ShouldDeferStreamStart() const {
  CHECK(GetTaskRunner()->BelongsToCurrentThread());
  return power_observer_ && power_observer_->ShouldDeferStreamStart();
}

bool AudioManagerMac::IsSuspending() const {
  CHECK(GetTaskRunner()->BelongsToCurrentThread());
  return power_observer_ && power_observer_->IsSuspending();
}

bool AudioManagerMac::IsOnBatteryPower() const {
  CHECK(GetTaskRunner()->BelongsToCurrentThread());
  return power_observer_ && power_observer_->IsOnBatteryPower();
}

// The count only ever goes up, so a caller can tell that a resume has happened by comparing two
// readings. It is 0 before the observer exists.
size_t AudioManagerMac::GetNumberOfResumeNotifications() const {
  CHECK(GetTaskRunner()->BelongsToCurrentThread());
  return power_observer_ ? power_observer_->num_resume_notifications() : 0;
}

ScopedAudioManagerPtr CreateAudioManager(
    scoped_refptr<base::SingleThreadTaskRunner> task_runner,
    scoped_refptr<base::SingleThreadTaskRunner> worker_task_runner,
    AudioLogFactory* audio_log_factory) {
  return ScopedAudioManagerPtr(new AudioManagerMac(
      std::move(task_runner), std::move(worker_task_runner), audio_log_factory));
}

}  // namespace media
