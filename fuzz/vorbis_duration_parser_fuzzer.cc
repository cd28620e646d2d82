// Vorbis codec data as a WebM CodecPrivate holds it, then audio packets.

#include <stddef.h>
#include <stdint.h>

#include "base/logging.h"
#include "media/formats/webm/vorbis_duration_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Two bytes, little-endian, give the codec data's size; then each packet
  // follows its one-byte size.
  if (size < 2)
    return 0;
  const size_t header_size = data[0] | data[1] << 8;
  data += 2;
  size -= 2;
  if (header_size > size)
    return 0;

  media::VorbisDurationParser parser;
  const bool initialized = parser.InitFromCodecPrivate(data, header_size);
  CHECK_EQ(initialized, parser.initialized());
  data += header_size;
  size -= header_size;

  while (size > 0) {
    const size_t packet_size = data[0] < size ? data[0] : size - 1;
    const int block_size = parser.BlockSize(data + 1, packet_size);
    const int samples = parser.ReadPacket(data + 1, packet_size);
    // Blocks are powers of two from 64 to 8192 samples.
    CHECK(block_size == 0 || (block_size >= 64 && block_size <= 8192 &&
                              (block_size & (block_size - 1)) == 0));
    CHECK(samples == -1 || (samples >= 32 && samples <= 4096));
    CHECK(initialized || (block_size == 0 && samples == -1));
    data += 1 + packet_size;
    size -= 1 + packet_size;
  }
  return 0;
}
