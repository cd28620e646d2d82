#ifndef MEDIA_BASE_LIMITS_H_
#define MEDIA_BASE_LIMITS_H_

namespace media {

namespace limits {

enum {
  // Channels of any bus, buffer or stream format.
  kMaxChannels = 32,

  // Bounds of a usable audio stream format.
  kMaxBitsPerSample = 32,
  kMaxSamplesPerPacket = 48000,
  kMaxPacketSizeInBytes = kMaxBitsPerSample / 8 * kMaxChannels * kMaxSamplesPerPacket,
  kMinSampleRate = 3000,
  kMaxSampleRate = 384000,
  kMaxFramesPerBuffer = 384000,
};

}  // namespace limits

}  // namespace media

#endif  // MEDIA_BASE_LIMITS_H_
