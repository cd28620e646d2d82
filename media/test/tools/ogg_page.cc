/*
 * Walks a buffer of back-to-back Ogg pages and rewrites a page's granule position in place.
 * ListOggPages bounds-checks each page and records its offset and size. SetOggGranulePosition
 * needs exactly that span, because the CRC it renews covers the whole page. Multi-byte fields are
 * little-endian.
 */
#include "media/test/tools/ogg_page.h"

namespace media {
namespace test_tools {

namespace {

constexpr size_t kHeaderSize = 27;
constexpr size_t kGranuleOffset = 6;
constexpr size_t kSerialOffset = 14;
constexpr size_t kCrcOffset = 22;
constexpr size_t kSegmentCountOffset = 26;

uint32_t ReadLe32(const uint8_t* p) {
  return p[0] | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

void WriteLe32(uint8_t* p, uint32_t value) {
  for (int i = 0; i < 4; ++i)
    p[i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

bool ListOggPages(const uint8_t* data, size_t size, std::vector<OggPage>* pages,
                  std::string* error) {
  size_t pos = 0;
  while (pos < size) {
    const uint8_t* page = data + pos;
    // The size test comes first, so the four magic bytes are read only when a full fixed header is
    // left.
    if (size - pos < kHeaderSize || page[0] != 'O' || page[1] != 'g' || page[2] != 'g' ||
        page[3] != 'S') {
      *error = "no Ogg page at " + std::to_string(pos);
      return false;
    }
    const size_t segments = page[kSegmentCountOffset];
    if (size - pos < kHeaderSize + segments) {
      *error = "truncated segment table at " + std::to_string(pos);
      return false;
    }
    size_t length = kHeaderSize + segments;
    // Each table byte is one segment's length, 0 to 255: entries 255, 255 and 10 make a page of 27
    // + 3 + 520 = 550 bytes.
    for (size_t i = 0; i < segments; ++i)
      length += page[kHeaderSize + i];
    if (size - pos < length) {
      *error = "truncated page at " + std::to_string(pos);
      return false;
    }
    OggPage info;
    info.offset = pos;
    info.size = length;
    info.granule_position = static_cast<int64_t>(
        ReadLe32(page + kGranuleOffset) |
        (static_cast<uint64_t>(ReadLe32(page + kGranuleOffset + 4)) << 32));
    info.serial = ReadLe32(page + kSerialOffset);
    pages->push_back(info);
    // The length is at least 27, so the walk always advances. Pages listed before a bad one stay
    // in the vector.
    pos += length;
  }
  return true;
}

uint32_t OggPageCrc(const uint8_t* page, size_t size) {
  uint32_t crc = 0;
  for (size_t i = 0; i < size; ++i) {
    const uint8_t byte = (i >= kCrcOffset && i < kCrcOffset + 4) ? 0 : page[i];
    // Bits enter from the top, most significant first, as the unreflected polynomial needs.
    crc ^= static_cast<uint32_t>(byte) << 24;
    for (int bit = 0; bit < 8; ++bit)
      crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
  }
  return crc;
}

void SetOggGranulePosition(uint8_t* page, size_t size, int64_t granule_position) {
  const uint64_t value = static_cast<uint64_t>(granule_position);
  WriteLe32(page + kGranuleOffset, static_cast<uint32_t>(value));
  WriteLe32(page + kGranuleOffset + 4, static_cast<uint32_t>(value >> 32));
  // This comes last because the CRC covers the granule bytes just written.
  WriteLe32(page + kCrcOffset, OggPageCrc(page, size));
}

}  // namespace test_tools
}  // namespace media
