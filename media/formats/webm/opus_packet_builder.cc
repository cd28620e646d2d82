#include "media/formats/webm/opus_packet_builder.h"

#include "base/logging.h"
#include "media/formats/webm/webm_cluster_parser.h"

namespace media {

OpusPacket::OpusPacket(uint8_t config, uint8_t frame_count, bool is_VBR) {
  CHECK_LT(config, kNumPossibleOpusConfigs);
  CHECK_GE(frame_count, kMinOpusPacketFrameCount);
  CHECK_LE(frame_count, kMaxOpusPacketFrameCount);

  duration_ms_ =
      static_cast<float>(WebMClusterParser::kOpusFrameDurationsMu[config] * frame_count) /
      1000.0f;

  uint8_t frame_count_code = 0;
  uint8_t frame_count_byte = 0;

  if (frame_count == 1) {
    frame_count_code = 0;
  } else if (frame_count == 2) {
    frame_count_code = is_VBR ? 2 : 1;
  } else {
    frame_count_code = 3;
    frame_count_byte = (is_VBR ? 1 << 7 : 0) | frame_count;
  }

  // The TOC byte; the stereo bit stays clear.
  data_.push_back(static_cast<uint8_t>((config << 3) | frame_count_code));

  // Code 3 gives the frame count in a byte of its own.
  if (frame_count_code == 3)
    data_.push_back(frame_count_byte);

  // Where frame sizes or audio would start; nothing reads past the header.
  data_.push_back(0);
}

OpusPacket::~OpusPacket() = default;

const uint8_t* OpusPacket::data() const {
  return &(data_[0]);
}

int OpusPacket::size() const {
  return static_cast<int>(data_.size());
}

double OpusPacket::duration_ms() const {
  return duration_ms_;
}

std::vector<std::unique_ptr<OpusPacket>> BuildAllOpusPackets() {
  std::vector<std::unique_ptr<OpusPacket>> opus_packets;

  for (int frame_count = kMinOpusPacketFrameCount; frame_count <= kMaxOpusPacketFrameCount;
       frame_count++) {
    for (int opus_config_num = 0; opus_config_num < kNumPossibleOpusConfigs; opus_config_num++) {
      opus_packets.push_back(
          std::unique_ptr<OpusPacket>(new OpusPacket(opus_config_num, frame_count, false)));

      // With one frame the bit-rate mode changes nothing in the framing.
      if (frame_count >= 2) {
        opus_packets.push_back(
            std::unique_ptr<OpusPacket>(new OpusPacket(opus_config_num, frame_count, true)));
      }
    }
  }

  return opus_packets;
}

}  // namespace media
