// The simulated audio hardware behind the CoreAudio, AudioUnit and
// AudioToolbox stand-ins: a process-wide registry of devices, the default
// input and output, injected errors and the property listeners. It is empty
// by default, so code that asks for devices finds none until a test (or the
// "ORBELLE_SIM_AUDIO_DEVICES" environment variable, see
// InstallFromEnvironment) installs some.
//
// Audio units and queues either run an I/O thread of their own once started
// (SetIoThreadMode(true)) or do nothing until a test drives one cycle with
// RunIoCycle / PumpAudioQueue, which makes callback counts exact.

#ifndef PLATFORM_CORE_AUDIO_SIM_AUDIO_HARDWARE_H_
#define PLATFORM_CORE_AUDIO_SIM_AUDIO_HARDWARE_H_

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/core_audio/core_audio.h"

// Errors of the simulator itself; the framework has its own codes for
// these cases, which no caller here tells apart.
enum : OSStatus {
  kSimAudioErrorUnknownProperty = 0x77686F3F,  // 'who?'
  kSimAudioErrorBadObject = 0x216F626A,        // '!obj'
  kSimAudioErrorBadSize = 0x2173697A,          // '!siz'
  kSimAudioErrorIllegalOperation = 0x6E6F7065, // 'nope'
  kSimAudioErrorNotRunning = 0x73746F70,       // 'stop'
};

// Pseudo objects and selectors under which the calls of units and queues
// take injected errors (see InjectError).
enum : AudioObjectID {
  kSimAudioUnitObject = 0xFFFF0001,
  kSimAudioQueueObject = 0xFFFF0002,
};
enum : AudioObjectPropertySelector {
  kSimCallNew = 0x6E657720,         // 'new ': component / queue creation
  kSimCallInitialize = 0x696E6974,  // 'init'
  kSimCallStart = 0x73747274,       // 'strt'
  kSimCallStop = 0x73746F70,        // 'stop'
  kSimCallRender = 0x726E6472,      // 'rndr'
  kSimCallAllocate = 0x616C6C63,    // 'allc'
  kSimCallEnqueue = 0x656E7175,     // 'enqu'
  kSimCallDispose = 0x64697370,     // 'disp'
};

struct SimVolumeControl {
  Float32 value = 1.0f;
  bool settable = true;
};

struct SimChannelLayout {
  bool present = true;
  AudioChannelLayoutTag tag = kAudioChannelLayoutTag_UseChannelDescriptions;
  AudioChannelBitmap bitmap = 0;
  std::vector<AudioChannelLabel> labels;
};

struct SimAudioDevice {
  AudioDeviceID id = kAudioObjectUnknown;  // assigned by AddDevice
  std::string uid;
  std::string name;
  // Channels of each stream, by direction; no streams means no such side.
  std::vector<UInt32> input_streams;
  std::vector<UInt32> output_streams;
  SimChannelLayout input_layout;
  SimChannelLayout output_layout;
  Float64 nominal_sample_rate = 48000.0;
  UInt32 buffer_frame_size = 512;
  AudioValueRange buffer_frame_size_range = {64.0, 4096.0};
  UInt32 input_latency_frames = 0;
  UInt32 output_latency_frames = 0;
  // Latency of an audio unit on this device, seconds.
  Float64 unit_latency_seconds = 0.0;
  // Volume per (scope, element); absent means no such control.
  std::map<std::pair<AudioObjectPropertyScope, AudioObjectPropertyElement>, SimVolumeControl>
      volumes;
  // Mute of the master element per scope; absent means no control.
  std::map<AudioObjectPropertyScope, UInt32> mutes;
  std::vector<AudioDeviceID> related_devices;

  UInt32 TotalChannels(AudioObjectPropertyScope scope) const;
};

class SimAudioHardware {
 public:
  // Everything at once, so that a test can put back what it found.
  struct State {
    std::vector<SimAudioDevice> devices;
    AudioDeviceID default_input = kAudioObjectUnknown;
    AudioDeviceID default_output = kAudioObjectUnknown;
    bool io_thread_mode = false;
    AudioDeviceID next_id = 40;
  };

  // The ids of the standard set.
  struct StandardSet {
    AudioDeviceID output;  // stereo output, the default output
    AudioDeviceID input;   // stereo input, the default input
    AudioDeviceID input_output;  // the output associated with |input|
  };

  // Installs the standard set (replacing all devices): a stereo default
  // output at 48000 Hz, and a stereo default input at 48000 Hz whose related
  // device is an output of its own; buffers of 512 frames in [64, 4096].
  static StandardSet InstallStandardSet();

  // Installs the standard set with I/O threads when the environment
  // variable "ORBELLE_SIM_AUDIO_DEVICES" is "standard"; true if it did.
  static bool InstallFromEnvironment();

  static State GetState();
  static void SetState(const State& state);
  // Removes every device and injected error; I/O thread mode off.
  static void Reset();

  // Returns the new device's id. Changes fire the listeners of the system
  // object's device list.
  static AudioDeviceID AddDevice(SimAudioDevice device);
  static void RemoveDevice(AudioDeviceID id);
  static void SetDefaultInputDevice(AudioDeviceID id);
  static void SetDefaultOutputDevice(AudioDeviceID id);
  static void SetNominalSampleRate(AudioDeviceID id, Float64 rate);
  // Edits a device in place and fires the listeners of |changed|, if any.
  template <typename Edit>
  static void EditDevice(AudioDeviceID id, Edit edit,
                         AudioObjectPropertySelector changed = 0) {
    SimAudioDevice device;
    if (!GetDevice(id, &device))
      return;
    edit(&device);
    ReplaceDevice(device, changed);
  }
  static bool GetDevice(AudioDeviceID id, SimAudioDevice* device);

  // Calls on (|object|, |selector|) fail with |status| until cleared; for
  // units and queues use the pseudo objects and call selectors above.
  static void InjectError(AudioObjectID object, AudioObjectPropertySelector selector,
                          OSStatus status);
  static void ClearErrors();
  static OSStatus InjectedError(AudioObjectID object, AudioObjectPropertySelector selector);

  // Started units and queues run their own I/O threads: one cycle per
  // device buffer (units) or queue buffer (queues) at the nominal rate.
  static void SetIoThreadMode(bool enabled);
  static bool IoThreadMode();

  // Tells the listeners matching (|object|, |address|).
  static void FireListeners(AudioObjectID object, const AudioObjectPropertyAddress& address);

  // Number of listeners registered, for leak checks.
  static size_t ListenerCount();

 private:
  static void ReplaceDevice(const SimAudioDevice& device, AudioObjectPropertySelector changed);
};

// Installs the standard set for one scope (a test fixture) without I/O
// threads, and puts back whatever was installed before.
class ScopedSimAudioHardware {
 public:
  ScopedSimAudioHardware();
  ~ScopedSimAudioHardware();

  const SimAudioHardware::StandardSet& devices() const { return devices_; }

 private:
  SimAudioHardware::State saved_;
  SimAudioHardware::StandardSet devices_;

  ScopedSimAudioHardware(const ScopedSimAudioHardware&) = delete;
  ScopedSimAudioHardware& operator=(const ScopedSimAudioHardware&) = delete;
};

#endif  // PLATFORM_CORE_AUDIO_SIM_AUDIO_HARDWARE_H_
