#include "media/formats/webm/vorbis_duration_parser.h"

#include <string.h>

namespace media {

namespace {

// Header packets start with their type and "vorbis".
const size_t kHeaderPrefixSize = 7;
const uint8_t kIdentificationType = 1;
const uint8_t kSetupType = 5;
const size_t kIdentificationSize = 30;

// A mode: block flag (1 bit), window type (16), transform type (16) and
// mapping (8); the mode count before them is 6 bits, count - 1.
const size_t kModeBits = 41;
const size_t kModeCountBits = 6;
const int kMaxModes = 64;

// Vorbis packs bits from the least significant bit of each byte up.
int Bit(const uint8_t* data, size_t position) {
  return (data[position / 8] >> (position % 8)) & 1;
}

uint32_t Bits(const uint8_t* data, size_t position, size_t count) {
  uint32_t value = 0;
  for (size_t i = 0; i < count; ++i)
    value |= static_cast<uint32_t>(Bit(data, position + i)) << i;
  return value;
}

uint32_t ReadLittleEndian32(const uint8_t* data) {
  return data[0] | data[1] << 8 | data[2] << 16 | static_cast<uint32_t>(data[3]) << 24;
}

bool HasHeaderPrefix(const uint8_t* data, size_t size, uint8_t type) {
  return size >= kHeaderPrefixSize && data[0] == type && memcmp(data + 1, "vorbis", 6) == 0;
}

// The bits needed to write |value|.
int ILog(uint32_t value) {
  int bits = 0;
  for (; value; value >>= 1)
    ++bits;
  return bits;
}

// One Xiph lacing size: a run of 255s and the byte that ends it.
bool ReadLacedSize(const uint8_t* data, size_t size, size_t* offset, size_t* laced) {
  *laced = 0;
  while (*offset < size) {
    const uint8_t byte = data[(*offset)++];
    *laced += byte;
    if (byte != 255)
      return true;
  }
  return false;
}

}  // namespace

VorbisDurationParser::VorbisDurationParser() = default;

VorbisDurationParser::~VorbisDurationParser() = default;

bool VorbisDurationParser::InitFromCodecPrivate(const uint8_t* data, size_t size) {
  mode_block_flags_.clear();
  // The packet count less one, then the sizes of all but the last packet.
  if (size < 1 || data[0] != 2)
    return false;
  size_t offset = 1;
  size_t identification_size = 0;
  size_t comment_size = 0;
  if (!ReadLacedSize(data, size, &offset, &identification_size) ||
      !ReadLacedSize(data, size, &offset, &comment_size)) {
    return false;
  }
  const size_t remaining = size - offset;
  if (identification_size > remaining || comment_size > remaining - identification_size)
    return false;
  const uint8_t* identification = data + offset;
  const uint8_t* setup = identification + identification_size + comment_size;
  return Init(identification, identification_size, setup,
              remaining - identification_size - comment_size);
}

bool VorbisDurationParser::Init(const uint8_t* identification,
                                size_t identification_size,
                                const uint8_t* setup,
                                size_t setup_size) {
  mode_block_flags_.clear();
  Reset();
  if (identification_size < kIdentificationSize ||
      !HasHeaderPrefix(identification, identification_size, kIdentificationType)) {
    return false;
  }
  const uint8_t* fields = identification + kHeaderPrefixSize;
  const uint32_t version = ReadLittleEndian32(fields);
  const uint8_t channels = fields[4];
  const uint32_t rate = ReadLittleEndian32(fields + 5);
  // Block sizes are powers of two from 64 to 8192, the short one first.
  const int exponent_0 = fields[21] & 0x0f;
  const int exponent_1 = fields[21] >> 4;
  const bool framing = fields[22] & 1;
  if (version != 0 || channels == 0 || rate == 0 || rate > 0x7fffffff || exponent_0 < 6 ||
      exponent_0 > exponent_1 || exponent_1 > 13 || !framing) {
    return false;
  }
  if (!ReadModes(setup, setup_size))
    return false;
  sample_rate_ = static_cast<int>(rate);
  block_sizes_[0] = 1 << exponent_0;
  block_sizes_[1] = 1 << exponent_1;
  return true;
}

bool VorbisDurationParser::ReadModes(const uint8_t* setup, size_t size) {
  if (!HasHeaderPrefix(setup, size, kSetupType))
    return false;

  // The modes end the setup header, before its framing bit: the last bit set.
  size_t last_byte = size;
  while (last_byte > kHeaderPrefixSize && setup[last_byte - 1] == 0)
    --last_byte;
  if (last_byte == kHeaderPrefixSize)
    return false;
  size_t end = (last_byte - 1) * 8 + static_cast<size_t>(ILog(setup[last_byte - 1]) - 1);

  // Read back over everything that looks like a mode (window and transform
  // types are 0, a mapping number is below 64), then take the longest run
  // that the mode count before it agrees with.
  const size_t first_bit = kHeaderPrefixSize * 8 + kModeCountBits;
  std::vector<bool> flags;  // Last mode first.
  for (size_t position = end;
       flags.size() < static_cast<size_t>(kMaxModes) && position >= first_bit + kModeBits;
       position -= kModeBits) {
    const size_t mode = position - kModeBits;
    if (Bits(setup, mode + 1, 16) != 0 || Bits(setup, mode + 17, 16) != 0 ||
        Bits(setup, mode + 33, 8) >= static_cast<uint32_t>(kMaxModes)) {
      break;
    }
    flags.push_back(Bit(setup, mode) != 0);
  }
  for (size_t count = flags.size(); count > 0; --count) {
    const size_t count_position = end - count * kModeBits - kModeCountBits;
    if (Bits(setup, count_position, kModeCountBits) == count - 1) {
      mode_block_flags_.assign(flags.rend() - count, flags.rend());
      mode_bits_ = ILog(static_cast<uint32_t>(count - 1));
      return true;
    }
  }
  return false;
}

int VorbisDurationParser::BlockSize(const uint8_t* packet, size_t size) const {
  // An audio packet starts with a 0 bit, then its mode number.
  if (!initialized() || size < 1 || Bit(packet, 0) != 0 ||
      size * 8 < 1 + static_cast<size_t>(mode_bits_)) {
    return 0;
  }
  const uint32_t mode = Bits(packet, 1, mode_bits_);
  if (mode >= mode_block_flags_.size())
    return 0;
  return block_sizes_[mode_block_flags_[mode] ? 1 : 0];
}

int VorbisDurationParser::ReadPacket(const uint8_t* packet, size_t size) {
  const int block_size = BlockSize(packet, size);
  const int samples =
      previous_block_size_ && block_size ? previous_block_size_ / 4 + block_size / 4 : -1;
  previous_block_size_ = block_size;
  return samples;
}

}  // namespace media
