/*
 * Answers CoreAudio-style property calls from one process-wide, in-memory registry of simulated
 * devices behind a single mutex. Reads are built as detached Value objects by ReadLocked, apart
 * from the UID translation, and the public getters hand out their size or bytes. Writes validate
 * their input, change the device under the lock, release it and then notify. The SimAudioHardware
 * calls edit the same registry and follow the same order: change, unlock, notify. Functions ending
 * in Locked expect the caller to hold the lock, and listeners run without it so that they can call
 * back into this interface.
 */
#include "platform/core_audio/core_audio.h"

#include <stdlib.h>
#include <string.h>
#include <time.h>

#include <algorithm>
#include <mutex>

#include "platform/core_audio/sim_audio_hardware.h"

namespace {

// One registration. Removal matches on all four fields together, so adding the same set twice
// stores two entries, both are called, and one removal takes away just one of them.
struct Listener {
  AudioObjectID object;
  AudioObjectPropertyAddress address;
  AudioObjectPropertyListenerProc proc;
  void* client_data;
};

// The lock guards every other member. It is not recursive, so code that holds it must not call
// Notify, GetState or anything else that takes it again.
struct Registry {
  std::mutex lock;
  // The only part that GetState copies out and SetState puts back; errors and listeners live
  // outside it.
  SimAudioHardware::State state;
  // Keyed by object and selector alone. Scope and element play no part, so an error injected for a
  // device's volume hits input, output and every channel.
  std::map<std::pair<AudioObjectID, AudioObjectPropertySelector>, OSStatus> errors;
  // Kept across SetState and Reset, so a registration for a device that has gone stays here until
  // it is removed explicitly.
  std::vector<Listener> listeners;
};

// Allocated once and never freed, so calls made while static objects are being destroyed still
// find a live registry. The language makes the first initialization thread-safe.
Registry& registry() {
  static Registry* r = new Registry;
  return *r;
}

// The result points into the devices vector. It is good only while the lock is held and no device
// is added or removed; null means there is no such id.
SimAudioDevice* FindLocked(Registry& r, AudioDeviceID id) {
  for (SimAudioDevice& device : r.state.devices) {
    if (device.id == id)
      return &device;
  }
  return nullptr;
}

// Wildcards count only in the pattern, which is the listener's address. A pattern of volume, any
// scope, element 0 matches volume, output, element 0, but not volume, output, element 1.
bool Matches(const AudioObjectPropertyAddress& pattern, const AudioObjectPropertyAddress& a) {
  return (pattern.mSelector == kAudioObjectPropertySelectorWildcard ||
          pattern.mSelector == a.mSelector) &&
         (pattern.mScope == kAudioObjectPropertyScopeWildcard || pattern.mScope == a.mScope) &&
         (pattern.mElement == kAudioObjectPropertyElementWildcard ||
          pattern.mElement == a.mElement);
}

// Any scope other than input, global included, selects the output streams. The pointer refers into
// the device and lives no longer than it does.
const std::vector<UInt32>* StreamsOf(const SimAudioDevice& d, AudioObjectPropertyScope scope) {
  return scope == kAudioDevicePropertyScopeInput ? &d.input_streams : &d.output_streams;
}

// One property value, as the bytes the caller receives.
struct Value {
  // When this is not noErr the bytes are empty and must not be copied out.
  OSStatus status = noErr;
  std::vector<uint8_t> bytes;
  // Strings are made per read: the reader owns the reference.
  std::string string;
  // When set, the bytes only reserve room for a CFStringRef and hold no usable pointer.
  bool is_string = false;
};

// Callers name T explicitly where the reply width matters: Of<UInt32> yields 4 bytes and
// Of<Float64> yields 8, whatever type the source field has. T must be safe to copy with memcpy.
template <typename T>
Value Of(const T& v) {
  Value value;
  value.bytes.resize(sizeof(T));
  memcpy(value.bytes.data(), &v, sizeof(T));
  return value;
}

Value Array(const std::vector<UInt32>& ids) {
  Value value;
  value.bytes.resize(ids.size() * sizeof(UInt32));
  // An empty list is a success with zero bytes, not an error. The copy is skipped because data()
  // of an empty vector may be null.
  if (!ids.empty())
    memcpy(value.bytes.data(), ids.data(), value.bytes.size());
  return value;
}

Value Error(OSStatus status) {
  Value value;
  value.status = status;
  return value;
}

// Makes no CFString, so size queries and existence checks create no reference that somebody would
// have to release. The reported size is that of one pointer, however long the text is.
Value StringValue(const std::string& s) {
  Value value;
  value.is_string = true;
  value.string = s;
  value.bytes.resize(sizeof(CFStringRef));
  return value;
}

Value ChannelLayoutValue(const SimChannelLayout& layout) {
  if (!layout.present)
    return Error(kSimAudioErrorUnknownProperty);
  const UInt32 count = static_cast<UInt32>(layout.labels.size());
  Value value;
  // Never smaller than the declared struct, so a caller can read a whole AudioChannelLayout even
  // with no labels. Two labels take 12 + 2 * 20 = 52 bytes; none would take 12 and is raised to
  // 32. The zero fill leaves channel flags and coordinates at 0.
  value.bytes.assign(std::max(AudioChannelLayoutSize(count), sizeof(AudioChannelLayout)), 0);
  auto* out = reinterpret_cast<AudioChannelLayout*>(value.bytes.data());
  out->mChannelLayoutTag = layout.tag;
  out->mChannelBitmap = layout.bitmap;
  out->mNumberChannelDescriptions = count;
  for (UInt32 i = 0; i < count; ++i)
    out->mChannelDescriptions[i].mChannelLabel = layout.labels[i];
  return value;
}

// Describes interleaved 32-bit float with one frame per packet, so frame and packet sizes are
// equal. Two channels give 4 * 2 = 8 bytes for each. The rate belongs to the device and is the
// same for both directions.
AudioStreamBasicDescription DeviceFormat(const SimAudioDevice& d, AudioObjectPropertyScope scope) {
  AudioStreamBasicDescription format = {};
  format.mSampleRate = d.nominal_sample_rate;
  format.mFormatID = kAudioFormatLinearPCM;
  format.mFormatFlags = kAudioFormatFlagIsFloat | kAudioFormatFlagIsPacked;
  format.mChannelsPerFrame = d.TotalChannels(scope);
  format.mBitsPerChannel = 32;
  format.mFramesPerPacket = 1;
  format.mBytesPerFrame = format.mBytesPerPacket = 4 * format.mChannelsPerFrame;
  return format;
}

// Requires r.lock. Injected errors are tested before the object is looked up, so they answer even
// for an id that does not exist. The returned Value shares no memory with the registry and stays
// usable after unlocking.
Value ReadLocked(Registry& r, AudioObjectID object, const AudioObjectPropertyAddress& a,
                 UInt32 qualifier_size, const void* qualifier) {
  auto error = r.errors.find({object, a.mSelector});
  if (error != r.errors.end())
    return Error(error->second);

  // The system object has no entry in devices, so it must be handled before the lookup below,
  // which would report it as a bad object.
  if (object == kAudioObjectSystemObject) {
    switch (a.mSelector) {
      case kAudioHardwarePropertyDefaultOutputDevice:
        return Of<AudioDeviceID>(r.state.default_output);
      case kAudioHardwarePropertyDefaultInputDevice:
        return Of<AudioDeviceID>(r.state.default_input);
      case kAudioHardwarePropertyDevices: {
        std::vector<UInt32> ids;
        for (const SimAudioDevice& d : r.state.devices)
          ids.push_back(d.id);
        return Array(ids);
      }
      default:
        return Error(kSimAudioErrorUnknownProperty);
    }
  }

  const SimAudioDevice* d = FindLocked(r, object);
  if (!d)
    return Error(kSimAudioErrorBadObject);
  // Only the stream list treats global scope as both directions; the other scoped properties fall
  // back to output.
  const bool global = a.mScope == kAudioObjectPropertyScopeGlobal;
  switch (a.mSelector) {
    // Stream ids are computed from the device id: inputs count from 1 and outputs from 50. Device
    // 7 with one stream each way reports 701 and 750, inputs first.
    case kAudioDevicePropertyStreams: {
      std::vector<UInt32> ids;
      if (global || a.mScope == kAudioDevicePropertyScopeInput) {
        for (size_t i = 0; i < d->input_streams.size(); ++i)
          ids.push_back(d->id * 100 + static_cast<UInt32>(i) + 1);
      }
      if (global || a.mScope == kAudioDevicePropertyScopeOutput) {
        for (size_t i = 0; i < d->output_streams.size(); ++i)
          ids.push_back(d->id * 100 + 50 + static_cast<UInt32>(i));
      }
      return Array(ids);
    }
    case kAudioDevicePropertyDeviceUID:
      return StringValue(d->uid);
    case kAudioObjectPropertyName:
      return StringValue(d->name);
    case kAudioDevicePropertyRelatedDevices:
      return Array(d->related_devices);
    case kAudioDevicePropertyNominalSampleRate:
      return Of<Float64>(d->nominal_sample_rate);
    case kAudioDevicePropertyStreamConfiguration: {
      const std::vector<UInt32>& streams = *StreamsOf(*d, a.mScope);
      const UInt32 count = static_cast<UInt32>(streams.size());
      Value value;
      // The same minimum-size rule as for channel layouts. With 8-byte pointers, two streams take
      // 8 + 2 * 16 = 40 bytes, while no streams still yields a full 24-byte list with a count of
      // 0. Data sizes and pointers stay zero.
      value.bytes.assign(std::max(AudioBufferListSize(count), sizeof(AudioBufferList)), 0);
      auto* list = reinterpret_cast<AudioBufferList*>(value.bytes.data());
      list->mNumberBuffers = count;
      for (UInt32 i = 0; i < count; ++i)
        list->mBuffers[i].mNumberChannels = streams[i];
      return value;
    }
    case kAudioDevicePropertyPreferredChannelLayout:
      return ChannelLayoutValue(a.mScope == kAudioDevicePropertyScopeInput ? d->input_layout
                                                                            : d->output_layout);
    case kAudioDevicePropertyBufferFrameSize:
      return Of<UInt32>(d->buffer_frame_size);
    case kAudioDevicePropertyBufferFrameSizeRange:
      return Of<AudioValueRange>(d->buffer_frame_size_range);
    case kAudioDevicePropertyLatency:
      return Of<UInt32>(a.mScope == kAudioDevicePropertyScopeInput ? d->input_latency_frames
                                                                   : d->output_latency_frames);
    case kAudioDevicePropertyStreamFormat:
      // A direction without channels has no format, so an output-only device reports an unknown
      // property for input instead of a format with zero channels.
      if (d->TotalChannels(a.mScope) == 0)
        return Error(kSimAudioErrorUnknownProperty);
      return Of<AudioStreamBasicDescription>(DeviceFormat(*d, a.mScope));
    // A volume control exists only if the map holds this exact scope and element. A device can
    // therefore have a master control and none per channel, or the reverse.
    case kAudioDevicePropertyVolumeScalar: {
      auto it = d->volumes.find({a.mScope, a.mElement});
      if (it == d->volumes.end())
        return Error(kSimAudioErrorUnknownProperty);
      return Of<Float32>(it->second.value);
    }
    case kAudioDevicePropertyMute: {
      auto it = d->mutes.find(a.mScope);
      // Mute is stored per scope with no channel dimension, so any element but the master one is
      // unknown.
      if (it == d->mutes.end() || a.mElement != kAudioObjectPropertyElementMaster)
        return Error(kSimAudioErrorUnknownProperty);
      return Of<UInt32>(it->second);
    }
    default:
      (void)qualifier_size;
      (void)qualifier;
      return Error(kSimAudioErrorUnknownProperty);
  }
}

// Call this only after releasing the registry lock, since FireListeners takes it again. The
// defaults suit properties that belong to the whole object.
void Notify(AudioObjectID object, AudioObjectPropertySelector selector,
            AudioObjectPropertyScope scope = kAudioObjectPropertyScopeGlobal,
            AudioObjectPropertyElement element = kAudioObjectPropertyElementMaster) {
  SimAudioHardware::FireListeners(object, {selector, scope, element});
}

}  // namespace

// Adds up the channels of all streams in one direction: streams of 2 and 6 channels give 8, and no
// streams give 0.
UInt32 SimAudioDevice::TotalChannels(AudioObjectPropertyScope scope) const {
  UInt32 total = 0;
  for (UInt32 channels : *StreamsOf(*this, scope))
    total += channels;
  return total;
}

// Builds the full value just to measure it, so size and data calls follow the same rules. On
// failure data_size is left untouched. The state can change before the data call, which checks the
// room again.
OSStatus AudioObjectGetPropertyDataSize(AudioObjectID object_id,
                                        const AudioObjectPropertyAddress* address,
                                        UInt32 qualifier_size, const void* qualifier,
                                        UInt32* data_size) {
  if (!address || !data_size)
    return kSimAudioErrorIllegalOperation;
  Registry& r = registry();
  std::lock_guard<std::mutex> hold(r.lock);
  Value value = ReadLocked(r, object_id, *address, qualifier_size, qualifier);
  if (value.status == noErr)
    *data_size = static_cast<UInt32>(value.bytes.size());
  return value.status;
}

OSStatus AudioObjectGetPropertyData(AudioObjectID object_id,
                                    const AudioObjectPropertyAddress* address,
                                    UInt32 qualifier_size, const void* qualifier,
                                    UInt32* data_size, void* data) {
  if (!address || !data_size || !data)
    return kSimAudioErrorIllegalOperation;
  Registry& r = registry();
  // A unique_lock, because the lock is dropped midway, before the result is copied to the caller.
  std::unique_lock<std::mutex> hold(r.lock);
  // The UID lookup is handled here and not in ReadLocked because the caller's buffer is input as
  // well as output: it carries the UID to look for and the place for the answer.
  if (object_id == kAudioObjectSystemObject &&
      address->mSelector == kAudioHardwarePropertyDeviceForUID) {
    auto error = r.errors.find({object_id, address->mSelector});
    if (error != r.errors.end())
      return error->second;
    if (*data_size < sizeof(AudioValueTranslation))
      return kSimAudioErrorBadSize;
    auto* translation = static_cast<AudioValueTranslation*>(data);
    // Both sizes must match exactly and both pointers be set before either is dereferenced.
    if (translation->mInputDataSize != sizeof(CFStringRef) ||
        translation->mOutputDataSize != sizeof(AudioDeviceID) || !translation->mInputData ||
        !translation->mOutputData) {
      return kSimAudioErrorBadSize;
    }
    // The input pointer leads to a variable holding the string reference, not to the string
    // itself.
    CFStringRef uid = *static_cast<CFStringRef*>(translation->mInputData);
    char text[512] = {};
    // An unmatched UID is not an error: the call returns noErr with kAudioObjectUnknown as the
    // answer. The same happens for a null reference or text that does not fit in 512 bytes with
    // its terminator. If devices share a UID, the last in the list wins.
    AudioDeviceID found = kAudioObjectUnknown;
    if (uid && CFStringGetCString(uid, text, sizeof(text), kCFStringEncodingUTF8)) {
      for (const SimAudioDevice& d : r.state.devices) {
        if (d.uid == text)
          found = d.id;
      }
    }
    memcpy(translation->mOutputData, &found, sizeof(found));
    return noErr;
  }
  Value value = ReadLocked(r, object_id, *address, qualifier_size, qualifier);
  // The value is already a private copy, so string creation and writes to the caller's memory need
  // not hold up other threads.
  hold.unlock();
  if (value.status != noErr)
    return value.status;
  // Checked before anything is written, so a short buffer leaves both data and data_size
  // unchanged. Extra room is fine: 16 bytes offered for a UInt32 comes back as 4.
  if (*data_size < value.bytes.size())
    return kSimAudioErrorBadSize;
  if (value.is_string) {
    CFStringRef s = CFStringCreateWithCString(kCFAllocatorDefault, value.string.c_str(),
                                              kCFStringEncodingUTF8);
    // Writes the reference itself; the placeholder bytes served only for the size check above.
    memcpy(data, &s, sizeof(s));
  } else if (!value.bytes.empty()) {
    memcpy(data, value.bytes.data(), value.bytes.size());
  }
  *data_size = static_cast<UInt32>(value.bytes.size());
  return noErr;
}

// Only volume, buffer size and sample rate can be written, and only on a device; the system object
// is refused as a bad object. Each early return leaves the state unchanged and tells no listener.
// Storing a value equal to the old one still notifies.
OSStatus AudioObjectSetPropertyData(AudioObjectID object_id,
                                    const AudioObjectPropertyAddress* address,
                                    UInt32 /*qualifier_size*/, const void* /*qualifier*/,
                                    UInt32 data_size, const void* data) {
  if (!address || !data)
    return kSimAudioErrorIllegalOperation;
  Registry& r = registry();
  {
    std::lock_guard<std::mutex> hold(r.lock);
    // An injected error blocks writes as well as reads of the property.
    auto error = r.errors.find({object_id, address->mSelector});
    if (error != r.errors.end())
      return error->second;
    SimAudioDevice* d = FindLocked(r, object_id);
    if (!d)
      return kSimAudioErrorBadObject;
    switch (address->mSelector) {
      case kAudioDevicePropertyVolumeScalar: {
        auto it = d->volumes.find({address->mScope, address->mElement});
        if (it == d->volumes.end())
          return kSimAudioErrorUnknownProperty;
        if (!it->second.settable)
          return kSimAudioErrorIllegalOperation;
        if (data_size != sizeof(Float32))
          return kSimAudioErrorBadSize;
        Float32 v;
        memcpy(&v, data, sizeof(v));
        // Written as a negated range so that NaN, which fails every comparison, is rejected too.
        if (!(v >= 0.0f && v <= 1.0f))
          return kSimAudioErrorIllegalOperation;
        it->second.value = v;
        break;
      }
      case kAudioDevicePropertyBufferFrameSize: {
        if (data_size != sizeof(UInt32))
          return kSimAudioErrorBadSize;
        UInt32 v;
        memcpy(&v, data, sizeof(v));
        // The limits come from the device itself and both ends are allowed.
        if (v < d->buffer_frame_size_range.mMinimum || v > d->buffer_frame_size_range.mMaximum)
          return kSimAudioErrorIllegalOperation;
        d->buffer_frame_size = v;
        break;
      }
      case kAudioDevicePropertyNominalSampleRate: {
        if (data_size != sizeof(Float64))
          return kSimAudioErrorBadSize;
        Float64 v;
        memcpy(&v, data, sizeof(v));
        // Rejects NaN, zero and negative rates; the upper bound of 1e6 is itself accepted.
        if (!(v > 0.0 && v <= 1e6))
          return kSimAudioErrorIllegalOperation;
        d->nominal_sample_rate = v;
        break;
      }
      default:
        return kSimAudioErrorIllegalOperation;
    }
  }
  // Runs after the block above has released the lock, and passes on the scope and element that
  // were written, so a listener for another channel is not called.
  Notify(object_id, address->mSelector, address->mScope, address->mElement);
  return noErr;
}

Boolean AudioObjectHasProperty(AudioObjectID object_id,
                               const AudioObjectPropertyAddress* address) {
  if (!address)
    return false;
  Registry& r = registry();
  std::lock_guard<std::mutex> hold(r.lock);
  // A property exists whatever injected errors say about reading it.
  auto saved = r.errors;
  // Errors are emptied only while the lock is held, so no other thread can see them missing. The
  // swap below must run before the function returns.
  r.errors.clear();
  const bool has = ReadLocked(r, object_id, *address, 0, nullptr).status == noErr;
  r.errors.swap(saved);
  return has;
}

OSStatus AudioObjectIsPropertySettable(AudioObjectID object_id,
                                       const AudioObjectPropertyAddress* address,
                                       Boolean* is_settable) {
  if (!address || !is_settable)
    return kSimAudioErrorIllegalOperation;
  Registry& r = registry();
  std::lock_guard<std::mutex> hold(r.lock);
  const SimAudioDevice* d = FindLocked(r, object_id);
  if (!d)
    return kSimAudioErrorBadObject;
  // The answer can depend on the individual control: a volume entry may exist and still be
  // read-only.
  switch (address->mSelector) {
    case kAudioDevicePropertyVolumeScalar: {
      auto it = d->volumes.find({address->mScope, address->mElement});
      if (it == d->volumes.end())
        return kSimAudioErrorUnknownProperty;
      *is_settable = it->second.settable;
      return noErr;
    }
    case kAudioDevicePropertyBufferFrameSize:
    case kAudioDevicePropertyNominalSampleRate:
      *is_settable = true;
      return noErr;
    default:
      // Tells a readable but fixed property, such as latency, which answers false, from one the
      // device lacks, which is an error.
      if (ReadLocked(r, object_id, *address, 0, nullptr).status != noErr)
        return kSimAudioErrorUnknownProperty;
      *is_settable = false;
      return noErr;
  }
}

OSStatus AudioObjectAddPropertyListener(AudioObjectID object_id,
                                        const AudioObjectPropertyAddress* address,
                                        AudioObjectPropertyListenerProc listener,
                                        void* client_data) {
  if (!address || !listener)
    return kSimAudioErrorIllegalOperation;
  Registry& r = registry();
  std::lock_guard<std::mutex> hold(r.lock);
  auto error = r.errors.find({object_id, address->mSelector});
  if (error != r.errors.end())
    return error->second;
  // Only the object is checked, not the property, since the address may hold wildcards or name
  // something that appears later.
  if (object_id != kAudioObjectSystemObject && !FindLocked(r, object_id))
    return kSimAudioErrorBadObject;
  r.listeners.push_back({object_id, *address, listener, client_data});
  return noErr;
}

OSStatus AudioObjectRemovePropertyListener(AudioObjectID object_id,
                                           const AudioObjectPropertyAddress* address,
                                           AudioObjectPropertyListenerProc listener,
                                           void* client_data) {
  if (!address || !listener)
    return kSimAudioErrorIllegalOperation;
  Registry& r = registry();
  std::lock_guard<std::mutex> hold(r.lock);
  for (auto it = r.listeners.begin(); it != r.listeners.end(); ++it) {
    // The address is compared byte for byte, so a listener added with wildcards must be removed
    // with the same wildcards. The struct is three 32-bit fields without padding, which makes
    // memcmp exact.
    if (it->object == object_id && it->proc == listener && it->client_data == client_data &&
        memcmp(&it->address, address, sizeof(*address)) == 0) {
      // Erasing invalidates the iterator, so the loop must end here.
      r.listeners.erase(it);
      return noErr;
    }
  }
  return kSimAudioErrorIllegalOperation;
}

// The monotonic clock does not jump when the wall clock is set. The widening casts come before the
// multiplication, so 3 s and 5 ns give 3000000005.
UInt64 AudioGetCurrentHostTime() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<UInt64>(ts.tv_sec) * 1000000000ull + static_cast<UInt64>(ts.tv_nsec);
}

UInt64 AudioConvertHostTimeToNanos(UInt64 host_time) {
  return host_time;
}

// SimAudioHardware -----------------------------------------------------------

SimAudioHardware::StandardSet SimAudioHardware::InstallStandardSet() {
  // Starts from a default state, which restarts id numbering and drops injected errors. Listeners
  // stay registered and hear each step that follows.
  Reset();
  // Builds a device with a single stereo stream in one direction only. Its id is not set here,
  // because AddDevice assigns it.
  auto make = [](const char* uid, const char* name, bool input) {
    SimAudioDevice d;
    d.uid = uid;
    d.name = name;
    (input ? d.input_streams : d.output_streams).push_back(2);
    (input ? d.input_layout : d.output_layout).labels = {kAudioChannelLabel_Left,
                                                         kAudioChannelLabel_Right};
    const AudioObjectPropertyScope scope =
        input ? kAudioDevicePropertyScopeInput : kAudioDevicePropertyScopeOutput;
    // Only the master element gets a control, so reading the volume of channel 1 or 2 reports an
    // unknown property.
    d.volumes[{scope, kAudioObjectPropertyElementMaster}] = SimVolumeControl();
    // The entry must exist for mute to be readable at all; 0 means not muted.
    d.mutes[scope] = 0;
    d.input_latency_frames = d.output_latency_frames = 32;
    return d;
  };
  StandardSet set;
  set.output = AddDevice(make("sim-output", "Simulated Output", false));
  set.input_output = AddDevice(make("sim-headset-output", "Simulated Headset Output", false));
  SimAudioDevice input = make("sim-headset-input", "Simulated Headset Input", true);
  // The two headset halves name each other as related. The input can name the output at once, but
  // the output has to be edited afterwards, once the input has an id.
  input.related_devices = {set.input_output};
  set.input = AddDevice(input);
  EditDevice(set.input_output,
             [&](SimAudioDevice* d) { d->related_devices = {set.input}; });
  SetDefaultOutputDevice(set.output);
  SetDefaultInputDevice(set.input);
  return set;
}

bool SimAudioHardware::InstallFromEnvironment() {
  const char* value = getenv("ORBELLE_SIM_AUDIO_DEVICES");
  // Only the exact value "standard" has an effect. With the variable unset or set to anything
  // else, the registry is left alone.
  if (!value || strcmp(value, "standard") != 0)
    return false;
  InstallStandardSet();
  // Must follow the install, whose reset replaces the whole state, this mode included.
  SetIoThreadMode(true);
  return true;
}

SimAudioHardware::State SimAudioHardware::GetState() {
  Registry& r = registry();
  std::lock_guard<std::mutex> hold(r.lock);
  return r.state;
}

// Replaces devices, defaults, id counter and thread mode together and discards injected errors.
// Only the device list is announced as changed.
void SimAudioHardware::SetState(const State& state) {
  Registry& r = registry();
  {
    std::lock_guard<std::mutex> hold(r.lock);
    r.state = state;
    r.errors.clear();
  }
  Notify(kAudioObjectSystemObject, kAudioHardwarePropertyDevices);
}

void SimAudioHardware::Reset() {
  SetState(State());
}

// Any id already in the record is overwritten with the next one from the counter. Listeners are
// told after unlocking, when the new device can already be read.
AudioDeviceID SimAudioHardware::AddDevice(SimAudioDevice device) {
  Registry& r = registry();
  AudioDeviceID id;
  {
    std::lock_guard<std::mutex> hold(r.lock);
    id = r.state.next_id++;
    device.id = id;
    r.state.devices.push_back(std::move(device));
  }
  Notify(kAudioObjectSystemObject, kAudioHardwarePropertyDevices);
  return id;
}

// Clears a default that pointed at the device within the same locked section, so no reader sees a
// default naming a device that was just removed. An unknown id removes nothing but still announces
// the device list.
void SimAudioHardware::RemoveDevice(AudioDeviceID id) {
  Registry& r = registry();
  // These carry what happened out of the locked section, because the notifications have to wait
  // until it ends.
  bool input_gone = false;
  bool output_gone = false;
  {
    std::lock_guard<std::mutex> hold(r.lock);
    auto& devices = r.state.devices;
    devices.erase(std::remove_if(devices.begin(), devices.end(),
                                 [id](const SimAudioDevice& d) { return d.id == id; }),
                  devices.end());
    if (r.state.default_input == id) {
      r.state.default_input = kAudioObjectUnknown;
      input_gone = true;
    }
    if (r.state.default_output == id) {
      r.state.default_output = kAudioObjectUnknown;
      output_gone = true;
    }
  }
  Notify(kAudioObjectSystemObject, kAudioHardwarePropertyDevices);
  if (input_gone)
    Notify(kAudioObjectSystemObject, kAudioHardwarePropertyDefaultInputDevice);
  if (output_gone)
    Notify(kAudioObjectSystemObject, kAudioHardwarePropertyDefaultOutputDevice);
}

// The id is stored without checking it against the device list, and listeners are told even when
// it is unchanged.
void SimAudioHardware::SetDefaultInputDevice(AudioDeviceID id) {
  {
    Registry& r = registry();
    std::lock_guard<std::mutex> hold(r.lock);
    r.state.default_input = id;
  }
  Notify(kAudioObjectSystemObject, kAudioHardwarePropertyDefaultInputDevice);
}

void SimAudioHardware::SetDefaultOutputDevice(AudioDeviceID id) {
  {
    Registry& r = registry();
    std::lock_guard<std::mutex> hold(r.lock);
    r.state.default_output = id;
  }
  Notify(kAudioObjectSystemObject, kAudioHardwarePropertyDefaultOutputDevice);
}

// Makes no range check of its own, in contrast to the property setter, which accepts rates above 0
// and up to 1e6.
void SimAudioHardware::SetNominalSampleRate(AudioDeviceID id, Float64 rate) {
  EditDevice(id, [rate](SimAudioDevice* d) { d->nominal_sample_rate = rate; },
             kAudioDevicePropertyNominalSampleRate);
}

// Copies the whole record out; when the id is unknown, the caller's device is left as it was.
bool SimAudioHardware::GetDevice(AudioDeviceID id, SimAudioDevice* device) {
  Registry& r = registry();
  std::lock_guard<std::mutex> hold(r.lock);
  const SimAudioDevice* d = FindLocked(r, id);
  if (!d)
    return false;
  *device = *d;
  return true;
}

// Overwrites the entire record that has this device's id. An unknown id changes nothing and
// notifies nobody, and a zero selector makes the change silent. The notification uses global scope
// and the master element, so a listener bound to the output scope does not match it.
void SimAudioHardware::ReplaceDevice(const SimAudioDevice& device,
                                     AudioObjectPropertySelector changed) {
  {
    Registry& r = registry();
    std::lock_guard<std::mutex> hold(r.lock);
    SimAudioDevice* d = FindLocked(r, device.id);
    if (!d)
      return;
    *d = device;
  }
  if (changed)
    Notify(device.id, changed);
}

// A later call for the same pair replaces the earlier status. The object need not exist, and no
// listener is told.
void SimAudioHardware::InjectError(AudioObjectID object, AudioObjectPropertySelector selector,
                                   OSStatus status) {
  Registry& r = registry();
  std::lock_guard<std::mutex> hold(r.lock);
  r.errors[{object, selector}] = status;
}

void SimAudioHardware::ClearErrors() {
  Registry& r = registry();
  std::lock_guard<std::mutex> hold(r.lock);
  r.errors.clear();
}

// Looking an error up does not use it up; it stays until ClearErrors or SetState drops it.
OSStatus SimAudioHardware::InjectedError(AudioObjectID object,
                                         AudioObjectPropertySelector selector) {
  Registry& r = registry();
  std::lock_guard<std::mutex> hold(r.lock);
  auto it = r.errors.find({object, selector});
  return it == r.errors.end() ? noErr : it->second;
}

// Stored in the state, so saving and restoring the state carries the mode along.
void SimAudioHardware::SetIoThreadMode(bool enabled) {
  Registry& r = registry();
  std::lock_guard<std::mutex> hold(r.lock);
  r.state.io_thread_mode = enabled;
}

bool SimAudioHardware::IoThreadMode() {
  Registry& r = registry();
  std::lock_guard<std::mutex> hold(r.lock);
  return r.state.io_thread_mode;
}

// Matching listeners are copied under the lock and called after it is released. A callback may
// therefore read properties or add and remove listeners without deadlock or disturbing this loop.
// One added during the round is not called until the next change.
void SimAudioHardware::FireListeners(AudioObjectID object,
                                     const AudioObjectPropertyAddress& address) {
  std::vector<Listener> matching;
  {
    Registry& r = registry();
    std::lock_guard<std::mutex> hold(r.lock);
    for (const Listener& l : r.listeners) {
      if (l.object == object && Matches(l.address, address))
        matching.push_back(l);
    }
  }
  for (const Listener& l : matching)
    l.proc(object, 1, &address, l.client_data);
}

// Duplicate registrations count separately, and Reset does not lower the number.
size_t SimAudioHardware::ListenerCount() {
  Registry& r = registry();
  std::lock_guard<std::mutex> hold(r.lock);
  return r.listeners.size();
}

// The state is saved in the initializer list, before the body installs the standard set over it.
ScopedSimAudioHardware::ScopedSimAudioHardware() : saved_(SimAudioHardware::GetState()) {
  devices_ = SimAudioHardware::InstallStandardSet();
}

// Restoring also clears errors injected during the scope and announces the device list; listeners
// added meanwhile remain.
ScopedSimAudioHardware::~ScopedSimAudioHardware() {
  SimAudioHardware::SetState(saved_);
}
