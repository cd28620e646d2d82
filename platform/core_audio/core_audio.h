// CoreAudio's object-property interface and host clock, as a stand-in over
// the simulated devices of sim_audio_hardware.h. Only what the audio
// backend reads and writes is declared; the record layouts are the
// framework's so that callers size and walk them the same way.

#ifndef PLATFORM_CORE_AUDIO_CORE_AUDIO_H_
#define PLATFORM_CORE_AUDIO_CORE_AUDIO_H_

#include <stddef.h>
#include <stdint.h>

#include "platform/core_foundation/cf_string.h"
#include "platform/core_foundation/core_foundation.h"

// Fixed-width types keep the records below at the same field sizes on every platform.
typedef int32_t OSStatus;
typedef uint32_t UInt32;
typedef int32_t SInt32;
typedef uint64_t UInt64;
typedef float Float32;
typedef double Float64;

// Devices, streams and the system object share one plain integer type, so the compiler does not
// catch an id of the wrong kind.
typedef UInt32 AudioObjectID;
typedef AudioObjectID AudioDeviceID;
typedef AudioObjectID AudioStreamID;
typedef UInt32 AudioObjectPropertySelector;
typedef UInt32 AudioObjectPropertyScope;
typedef UInt32 AudioObjectPropertyElement;
typedef UInt32 AudioFormatID;
typedef UInt32 AudioFormatFlags;
typedef UInt32 AudioChannelLabel;
typedef UInt32 AudioChannelLayoutTag;
typedef UInt32 AudioChannelBitmap;
typedef UInt32 AudioChannelFlags;

enum : OSStatus { noErr = 0 };

enum : AudioObjectID {
  // Stands for "no device": a default whose device was removed reads as this, and so does a UID
  // lookup without a match.
  kAudioObjectUnknown = 0,
  kAudioObjectSystemObject = 1,
};

enum : AudioObjectPropertyElement {
  kAudioObjectPropertyElementMaster = 0,
  // Has meaning only in a listener's address. A volume read looks its element up literally and
  // would find no control under this value.
  kAudioObjectPropertyElementWildcard = 0xFFFFFFFF,
};

// Each code is four ASCII characters packed with the first in the highest byte: 'g' is 0x67, so
// 'glob' starts with 67.
enum : AudioObjectPropertyScope {
  kAudioObjectPropertyScopeGlobal = 0x676C6F62,     // 'glob'
  kAudioDevicePropertyScopeInput = 0x696E7074,      // 'inpt'
  kAudioDevicePropertyScopeOutput = 0x6F757470,     // 'outp'
  kAudioObjectPropertyScopeWildcard = 0x2A2A2A2A,   // '****'
};

// The selectors with Hardware in their name are answered by the system object, the others by a
// device. The wildcard is for listeners; reading it reports an unknown property.
enum : AudioObjectPropertySelector {
  kAudioObjectPropertySelectorWildcard = 0x2A2A2A2A,           // '****'
  kAudioObjectPropertyName = 0x6C6E616D,                       // 'lnam'
  kAudioHardwarePropertyDefaultOutputDevice = 0x644F7574,      // 'dOut'
  kAudioHardwarePropertyDefaultInputDevice = 0x64496E20,       // 'dIn '
  kAudioHardwarePropertyDevices = 0x64657623,                  // 'dev#'
  kAudioHardwarePropertyDeviceForUID = 0x64756964,             // 'duid'
  kAudioDevicePropertyStreams = 0x73746D23,                    // 'stm#'
  kAudioDevicePropertyDeviceUID = 0x75696420,                  // 'uid '
  kAudioDevicePropertyRelatedDevices = 0x616B696E,             // 'akin'
  kAudioDevicePropertyNominalSampleRate = 0x6E737274,          // 'nsrt'
  kAudioDevicePropertyStreamConfiguration = 0x736C6179,        // 'slay'
  kAudioDevicePropertyPreferredChannelLayout = 0x73726E64,     // 'srnd'
  kAudioDevicePropertyBufferFrameSize = 0x6673697A,            // 'fsiz'
  kAudioDevicePropertyBufferFrameSizeRange = 0x66737A23,       // 'fsz#'
  kAudioDevicePropertyLatency = 0x6C746E63,                    // 'ltnc'
  kAudioDevicePropertyStreamFormat = 0x73666D74,               // 'sfmt'
  kAudioDevicePropertyVolumeScalar = 0x766F6C6D,               // 'volm'
  kAudioDevicePropertyMute = 0x6D757465,                       // 'mute'
};

enum : AudioFormatID { kAudioFormatLinearPCM = 0x6C70636D };  // 'lpcm'

// Bits to be combined: packed float is 0x1 | 0x8 = 0x9. Without the non-interleaved bit, the
// channels alternate within one buffer.
enum : AudioFormatFlags {
  kAudioFormatFlagIsFloat = 0x1,
  kAudioFormatFlagIsSignedInteger = 0x4,
  kAudioFormatFlagIsPacked = 0x8,
  kAudioFormatFlagIsNonInterleaved = 0x20,
};

// Tells a reader of AudioChannelLayout which field describes the channels: the description records
// for 0, the bitmap for 0x10000.
enum : AudioChannelLayoutTag {
  kAudioChannelLayoutTag_UseChannelDescriptions = 0,
  kAudioChannelLayoutTag_UseChannelBitmap = 0x10000,
};

enum : AudioChannelLabel {
  kAudioChannelLabel_Unknown = 0xFFFFFFFF,
  kAudioChannelLabel_Left = 1,
  kAudioChannelLabel_Right = 2,
  kAudioChannelLabel_Center = 3,
  kAudioChannelLabel_LFEScreen = 4,
  kAudioChannelLabel_LeftSurround = 5,
  kAudioChannelLabel_RightSurround = 6,
  kAudioChannelLabel_LeftCenter = 7,
  kAudioChannelLabel_RightCenter = 8,
  kAudioChannelLabel_CenterSurround = 9,
  kAudioChannelLabel_LeftSurroundDirect = 10,
  kAudioChannelLabel_RightSurroundDirect = 11,
  kAudioChannelLabel_Mono = 42,
};

enum : AudioChannelFlags { kAudioChannelFlags_AllOff = 0 };

// Bits for AudioTimeStamp.mFlags; a value of 3 marks both the sample time and the host time as
// valid.
enum : UInt32 {
  kAudioTimeStampSampleTimeValid = 1,
  kAudioTimeStampHostTimeValid = 2,
};

// Must stay free of padding, because listener removal compares addresses with memcmp.
struct AudioObjectPropertyAddress {
  AudioObjectPropertySelector mSelector;
  AudioObjectPropertyScope mScope;
  AudioObjectPropertyElement mElement;
};

// For interleaved PCM the sizes depend on each other: bytes per frame is channels times bits / 8,
// and bytes per packet is that times frames per packet. Stereo at 32 bits with one frame per
// packet gives 8 and 8.
struct AudioStreamBasicDescription {
  Float64 mSampleRate;
  AudioFormatID mFormatID;
  AudioFormatFlags mFormatFlags;
  UInt32 mBytesPerPacket;
  UInt32 mFramesPerPacket;
  UInt32 mBytesPerFrame;
  UInt32 mChannelsPerFrame;
  UInt32 mBitsPerChannel;
  UInt32 mReserved;
};

// The pointer makes the record 16 bytes with 8-byte pointers, and aligns the first one in a list
// at offset 8 rather than 4.
struct AudioBuffer {
  UInt32 mNumberChannels;
  UInt32 mDataByteSize;
  void* mData;
};

// Variable length: mNumberBuffers records follow.
struct AudioBufferList {
  UInt32 mNumberBuffers;
  // Declared with one element, but indexed up to mNumberBuffers - 1. That is valid only in memory
  // sized for the count, and with a count of 0 not even the first element is meaningful.
  AudioBuffer mBuffers[1];
};

struct AudioChannelDescription {
  AudioChannelLabel mChannelLabel;
  AudioChannelFlags mChannelFlags;
  Float32 mCoordinates[3];
};

// Variable length: mNumberChannelDescriptions records follow.
struct AudioChannelLayout {
  AudioChannelLayoutTag mChannelLayoutTag;
  AudioChannelBitmap mChannelBitmap;
  UInt32 mNumberChannelDescriptions;
  AudioChannelDescription mChannelDescriptions[1];
};

// The caller fills in all four fields before the call and owns both buffers. For the UID lookup
// the input is a CFStringRef variable and the output an AudioDeviceID.
struct AudioValueTranslation {
  void* mInputData;
  UInt32 mInputDataSize;
  void* mOutputData;
  UInt32 mOutputDataSize;
};

// Both ends belong to the range. Frame counts are held as doubles too, which represent any 32-bit
// count exactly.
struct AudioValueRange {
  Float64 mMinimum;
  Float64 mMaximum;
};

struct AudioTimeStamp {
  Float64 mSampleTime;
  UInt64 mHostTime;
  Float64 mRateScalar;
  UInt64 mWordClockTime;
  // Says which of the times above are filled in; check it before using one.
  UInt32 mFlags;
  UInt32 mReserved;
};

// The bytes an AudioBufferList / AudioChannelLayout of |count| records takes.
inline size_t AudioBufferListSize(UInt32 count) {
  // Starts from the array's offset because sizeof already includes one record and would count it
  // twice. With 8-byte pointers, 3 records take 8 + 3 * 16 = 56 bytes. A count of 0 gives less
  // than sizeof(AudioBufferList), so allocate at least the latter if the whole struct is accessed.
  return offsetof(AudioBufferList, mBuffers) + sizeof(AudioBuffer) * count;
}
// The header is 12 bytes and each record 20, so 6 channels take 132 bytes.
inline size_t AudioChannelLayoutSize(UInt32 count) {
  return offsetof(AudioChannelLayout, mChannelDescriptions) +
         sizeof(AudioChannelDescription) * count;
}

// Called with the registry unlocked, so it may use this interface. The addresses are only
// guaranteed for the duration of the call; copy them to keep them.
typedef OSStatus (*AudioObjectPropertyListenerProc)(
    AudioObjectID object_id, UInt32 number_addresses,
    const AudioObjectPropertyAddress* addresses, void* client_data);

// |qualifier| is unused by every property here (pass 0 and NULL).
OSStatus AudioObjectGetPropertyDataSize(AudioObjectID object_id,
                                        const AudioObjectPropertyAddress* address,
                                        UInt32 qualifier_size, const void* qualifier,
                                        UInt32* data_size);
// |data_size| in: the room at |data|; out: the bytes written. Strings come
// back retained: the caller releases them.
OSStatus AudioObjectGetPropertyData(AudioObjectID object_id,
                                    const AudioObjectPropertyAddress* address,
                                    UInt32 qualifier_size, const void* qualifier,
                                    UInt32* data_size, void* data);
// The size must equal the property's size exactly, unlike a read, where more room is accepted. On
// success the listeners have run before this returns.
OSStatus AudioObjectSetPropertyData(AudioObjectID object_id,
                                    const AudioObjectPropertyAddress* address,
                                    UInt32 qualifier_size, const void* qualifier,
                                    UInt32 data_size, const void* data);
// Injected errors do not affect the answer, and a null address yields false.
Boolean AudioObjectHasProperty(AudioObjectID object_id,
                               const AudioObjectPropertyAddress* address);
// Read is_settable only after noErr; on an error it is not written.
OSStatus AudioObjectIsPropertySettable(AudioObjectID object_id,
                                       const AudioObjectPropertyAddress* address,
                                       Boolean* is_settable);
// A listener is told of every change of a property its address matches
// (wildcards match anything), with the concrete address, on the thread that
// made the change.
OSStatus AudioObjectAddPropertyListener(AudioObjectID object_id,
                                        const AudioObjectPropertyAddress* address,
                                        AudioObjectPropertyListenerProc listener,
                                        void* client_data);
// Removes at most one registration per call and reports an illegal operation when none matches.
OSStatus AudioObjectRemovePropertyListener(AudioObjectID object_id,
                                           const AudioObjectPropertyAddress* address,
                                           AudioObjectPropertyListenerProc listener,
                                           void* client_data);

// Host time: nanoseconds of CLOCK_MONOTONIC.
UInt64 AudioGetCurrentHostTime();
UInt64 AudioConvertHostTimeToNanos(UInt64 host_time);

#endif  // PLATFORM_CORE_AUDIO_CORE_AUDIO_H_
