// The AudioUnit stand-in: the HAL output unit (AUHAL) only, over the
// simulated devices. A unit stores and checks the properties its users set;
// once started it either runs an I/O thread of its own (the simulator's I/O
// thread mode) or waits for a test to drive each cycle with RunIoCycle. An
// input-enabled unit answers AudioUnitRender with a 440 Hz tone in the
// client format.

#ifndef PLATFORM_AUDIO_UNIT_AUDIO_UNIT_H_
#define PLATFORM_AUDIO_UNIT_AUDIO_UNIT_H_

#include "platform/core_audio/core_audio.h"

typedef struct OpaqueAudioComponent* AudioComponent;
typedef struct OpaqueAudioComponentInstance* AudioComponentInstance;
typedef AudioComponentInstance AudioUnit;
typedef UInt32 AudioUnitPropertyID;
typedef UInt32 AudioUnitScope;
typedef UInt32 AudioUnitElement;
typedef UInt32 AudioUnitRenderActionFlags;

enum : UInt32 {
  kAudioUnitType_Output = 0x61756F75,         // 'auou'
  kAudioUnitSubType_HALOutput = 0x6168616C,   // 'ahal'
  kAudioUnitManufacturer_Apple = 0x6170706C,  // 'appl'
};

enum : AudioUnitScope {
  kAudioUnitScope_Global = 0,
  kAudioUnitScope_Input = 1,
  kAudioUnitScope_Output = 2,
};

enum : AudioUnitPropertyID {
  kAudioUnitProperty_StreamFormat = 8,
  kAudioUnitProperty_Latency = 12,
  kAudioUnitProperty_AudioChannelLayout = 19,
  kAudioUnitProperty_SetRenderCallback = 23,
  kAudioOutputUnitProperty_CurrentDevice = 2000,
  kAudioOutputUnitProperty_IsRunning = 2001,
  kAudioOutputUnitProperty_EnableIO = 2003,
  kAudioOutputUnitProperty_SetInputCallback = 2005,
};

enum : OSStatus {
  kAudioUnitErr_CannotDoInCurrentContext = -10863,
  kAudioUnitErr_FormatNotSupported = -10868,
  kAudioUnitErr_TooManyFramesToProcess = -10874,
  kAudioUnitErr_NoConnection = -10876,
  kAudioUnitErr_InvalidElement = -10877,
};

struct AudioComponentDescription {
  UInt32 componentType;
  UInt32 componentSubType;
  UInt32 componentManufacturer;
  UInt32 componentFlags;
  UInt32 componentFlagsMask;
};

typedef OSStatus (*AURenderCallback)(void* in_ref_con, AudioUnitRenderActionFlags* io_action_flags,
                                     const AudioTimeStamp* in_time_stamp, UInt32 in_bus_number,
                                     UInt32 in_number_frames, AudioBufferList* io_data);

struct AURenderCallbackStruct {
  AURenderCallback inputProc;
  void* inputProcRefCon;
};

// The HAL output component for a matching description, else null.
AudioComponent AudioComponentFindNext(AudioComponent after,
                                      const AudioComponentDescription* description);
OSStatus AudioComponentInstanceNew(AudioComponent component, AudioComponentInstance* instance);
OSStatus AudioComponentInstanceDispose(AudioComponentInstance instance);

OSStatus AudioUnitInitialize(AudioUnit unit);
OSStatus AudioUnitUninitialize(AudioUnit unit);
OSStatus AudioUnitGetProperty(AudioUnit unit, AudioUnitPropertyID id, AudioUnitScope scope,
                              AudioUnitElement element, void* data, UInt32* data_size);
OSStatus AudioUnitSetProperty(AudioUnit unit, AudioUnitPropertyID id, AudioUnitScope scope,
                              AudioUnitElement element, const void* data, UInt32 data_size);
OSStatus AudioUnitRender(AudioUnit unit, AudioUnitRenderActionFlags* io_action_flags,
                         const AudioTimeStamp* in_time_stamp, UInt32 in_output_bus_number,
                         UInt32 in_number_frames, AudioBufferList* io_data);
OSStatus AudioUnitReset(AudioUnit unit, AudioUnitScope scope, AudioUnitElement element);
OSStatus AudioOutputUnitStart(AudioUnit unit);
// Returns once no callback of the unit runs any more.
OSStatus AudioOutputUnitStop(AudioUnit unit);

// The simulator's I/O cycle: for a started unit, calls the input callback
// (input enabled) and the render callback (output enabled) for |frames|
// frames with a time stamp of |sample_time|, the current host time and
// |flags|. Returns the first callback error, or an error when the unit is
// not running. Real-time safe: allocates only when |frames| grows.
OSStatus RunIoCycle(AudioUnit unit, UInt32 frames, Float64 sample_time, UInt32 flags);

// The number of units in existence, for leak checks.
int SimAudioUnitCount();

#endif  // PLATFORM_AUDIO_UNIT_AUDIO_UNIT_H_
