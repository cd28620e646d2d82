#ifndef MEDIA_FORMATS_WEBM_OPUS_PACKET_BUILDER_H_
#define MEDIA_FORMATS_WEBM_OPUS_PACKET_BUILDER_H_

#include <stdint.h>

#include <memory>
#include <vector>

#include "base/macros.h"

namespace media {

enum OpusConstants {
  kNumPossibleOpusConfigs = 32,
  kMinOpusPacketFrameCount = 1,
  kMaxOpusPacketFrameCount = 48
};

// A minimal Opus packet for tests: its TOC byte (and frame-count byte where
// needed) and one zero byte, no audio.
class OpusPacket {
 public:
  OpusPacket(uint8_t config, uint8_t frame_count, bool is_VBR);
  ~OpusPacket();

  const uint8_t* data() const;
  int size() const;
  double duration_ms() const;

 private:
  std::vector<uint8_t> data_;
  double duration_ms_;

  DISALLOW_COPY_AND_ASSIGN(OpusPacket);
};

// Every combination of configuration, frame count and bit-rate mode: the
// one-frame packets of each configuration first, then for each further frame
// count each configuration at constant and at variable bit rate.
std::vector<std::unique_ptr<OpusPacket>> BuildAllOpusPackets();

}  // namespace media

#endif  // MEDIA_FORMATS_WEBM_OPUS_PACKET_BUILDER_H_
