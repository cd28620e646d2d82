// The AudioToolbox stand-in: input audio queues over the simulated default
// input device, and the channel-layout queries of the format services.
//
// A started queue fills its enqueued buffers, oldest first, with a 440 Hz
// tone in the queue's format: on a thread of its own in the simulator's I/O
// thread mode, otherwise one buffer per PumpAudioQueue call. Stopping hands
// every enqueued buffer back empty while the queue resets (enqueueing then
// fails with kAudioQueueErr_EnqueueDuringReset); afterwards the queue owns
// all its buffers again, so a later start goes on with them.

#ifndef PLATFORM_AUDIO_TOOLBOX_AUDIO_TOOLBOX_H_
#define PLATFORM_AUDIO_TOOLBOX_AUDIO_TOOLBOX_H_

#include "platform/core_audio/core_audio.h"
#include "platform/core_foundation/cf_run_loop.h"

typedef struct OpaqueAudioQueue* AudioQueueRef;
typedef UInt32 AudioFormatPropertyID;

struct AudioStreamPacketDescription {
  int64_t mStartOffset;
  UInt32 mVariableFramesInPacket;
  UInt32 mDataByteSize;
};

struct AudioQueueBuffer {
  const UInt32 mAudioDataBytesCapacity;
  void* const mAudioData;
  UInt32 mAudioDataByteSize;
  void* mUserData;
  const UInt32 mPacketDescriptionCapacity;
  AudioStreamPacketDescription* const mPacketDescriptions;
  UInt32 mPacketDescriptionCount;
};
typedef AudioQueueBuffer* AudioQueueBufferRef;

typedef void (*AudioQueueInputCallback)(void* in_user_data, AudioQueueRef in_aq,
                                        AudioQueueBufferRef in_buffer,
                                        const AudioTimeStamp* in_start_time,
                                        UInt32 in_number_packet_descriptions,
                                        const AudioStreamPacketDescription* in_packet_descs);

enum : OSStatus { kAudioQueueErr_EnqueueDuringReset = -66632 };

enum : AudioFormatPropertyID {
  kAudioFormatProperty_ChannelLayoutForTag = 0x636D706C,     // 'cmpl'
  kAudioFormatProperty_ChannelLayoutForBitmap = 0x636D7062,  // 'cmpb'
};

// |run_loop| must be null (the queue's own thread delivers); |flags| 0.
OSStatus AudioQueueNewInput(const AudioStreamBasicDescription* format,
                            AudioQueueInputCallback callback, void* user_data,
                            CFRunLoopRef run_loop, CFStringRef run_loop_mode, UInt32 flags,
                            AudioQueueRef* out_queue);
OSStatus AudioQueueAllocateBuffer(AudioQueueRef queue, UInt32 byte_size,
                                  AudioQueueBufferRef* out_buffer);
OSStatus AudioQueueEnqueueBuffer(AudioQueueRef queue, AudioQueueBufferRef buffer,
                                 UInt32 num_packet_descs,
                                 const AudioStreamPacketDescription* packet_descs);
// |start_time| must be null: the queue starts at once.
OSStatus AudioQueueStart(AudioQueueRef queue, const AudioTimeStamp* start_time);
OSStatus AudioQueueStop(AudioQueueRef queue, Boolean immediate);
OSStatus AudioQueueDispose(AudioQueueRef queue, Boolean immediate);

// Fills the oldest enqueued buffer of a started queue and hands it to the
// callback; false when the queue is not running or has no buffer.
bool PumpAudioQueue(AudioQueueRef queue);

// Expands a layout tag (4-byte specifier) or a channel bitmap (4-byte
// specifier) into one channel description per channel. Bitmap bit i is
// label i + 1; any tag but the two special ones names its channel count in
// its low 16 bits and expands to labels 1 to that count.
OSStatus AudioFormatGetPropertyInfo(AudioFormatPropertyID property, UInt32 specifier_size,
                                    const void* specifier, UInt32* out_size);
OSStatus AudioFormatGetProperty(AudioFormatPropertyID property, UInt32 specifier_size,
                                const void* specifier, UInt32* io_size, void* out_data);

#endif  // PLATFORM_AUDIO_TOOLBOX_AUDIO_TOOLBOX_H_
