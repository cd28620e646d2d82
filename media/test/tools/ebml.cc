/*
 * Writes and reads EBML, the nested id, size and payload format under Matroska. Writers return
 * byte strings, so a parent element is made by passing its joined children as the payload, and the
 * typed writers all go through EbmlElement. The reader steps over the siblings in one byte range;
 * to descend, make another reader from a header's body and end. All header positions are offsets
 * into the whole data string.
 */
#include "media/test/tools/ebml.h"

#include <string.h>

namespace media {
namespace test_tools {

std::string BigEndian(uint64_t value, int bytes) {
  std::string out(bytes, '\0');
  for (int i = bytes - 1; i >= 0; --i) {
    out[i] = static_cast<char>(value & 0xFF);
    value >>= 8;
  }
  return out;
}

std::string EbmlUnknownSize() {
  return std::string("\x01\xff\xff\xff\xff\xff\xff\xff", 8);
}

// The id already holds its length marker, so only leading zero bytes are dropped: 0x4286 gives two
// bytes.
std::string EbmlId(uint32_t id) {
  int bytes = 1;
  while (bytes < 4 && (id >> (8 * bytes)) != 0)
    ++bytes;
  return BigEndian(id, bytes);
}

// Width 0 picks the shortest form: 126 becomes FE, while 127 needs two bytes, 40 7F. Any other
// width is used as given, so size must fit in 7 * width bits.
std::string EbmlSize(uint64_t size, int width) {
  if (width == 0) {
    width = 1;
    // All ones in the value bits would read as an unknown size.
    while (width < 8 && size >= (uint64_t{1} << (7 * width)) - 1)
      ++width;
  }
  return BigEndian(size | (uint64_t{1} << (7 * width)), width);
}

std::string EbmlElement(uint32_t id, const std::string& payload, int size_width) {
  return EbmlId(id) + EbmlSize(payload.size(), size_width) + payload;
}

std::string EbmlUint(uint32_t id, uint64_t value) {
  int bytes = 1;
  while (bytes < 8 && (value >> (8 * bytes)) != 0)
    ++bytes;
  return EbmlElement(id, BigEndian(value, bytes));
}

// Keeps the low width bytes of the two's complement form: -2 in one byte is FE.
std::string EbmlSigned(uint32_t id, int64_t value, int width) {
  return EbmlElement(id, BigEndian(static_cast<uint64_t>(value), width));
}

std::string EbmlFloat(uint32_t id, double value) {
  uint64_t bits;
  memcpy(&bits, &value, sizeof(bits));
  return EbmlElement(id, BigEndian(bits, 8));
}

std::string EbmlString(uint32_t id, const std::string& value) {
  return EbmlElement(id, value);
}

bool ReadVint(const std::string& data, size_t pos, size_t end, bool keep_marker,
              uint64_t* value, int* length, bool* all_ones) {
  if (pos >= end)
    return false;
  const uint8_t first = static_cast<uint8_t>(data[pos]);
  if (first == 0)
    return false;
  // The leading zero bits give the length; first is nonzero here, so the loop ends. 40 7F has
  // length 2 and, without its marker, value 127.
  int len = 1;
  while (!(first & (0x80 >> (len - 1))))
    ++len;
  if ((keep_marker && len > 4) || end - pos < static_cast<size_t>(len))
    return false;
  uint64_t v = keep_marker ? first : (first & (0xFF >> len));
  bool ones = v == (0xFFu >> len);
  for (int i = 1; i < len; ++i) {
    const uint8_t b = static_cast<uint8_t>(data[pos + i]);
    ones = ones && b == 0xFF;
    v = (v << 8) | b;
  }
  *value = v;
  *length = len;
  *all_ones = !keep_marker && ones;
  return true;
}

EbmlReader::EbmlReader(const std::string& data, size_t begin, size_t end)
    : data_(data), pos_(begin), end_(end) {}

// False means either the end of the range or a malformed element, and after a failure it stays
// false.
bool EbmlReader::Next(EbmlHeader* header) {
  if (failed_ || pos_ >= end_)
    return false;
  uint64_t id, size;
  int id_len, size_len;
  bool unknown;
  if (!ReadVint(data_, pos_, end_, true, &id, &id_len, &unknown) ||
      !ReadVint(data_, pos_ + id_len, end_, false, &size, &size_len, &unknown)) {
    failed_ = true;
    return false;
  }
  header->id = static_cast<uint32_t>(id);
  header->offset = pos_;
  header->body = pos_ + id_len + size_len;
  header->unknown_size = unknown;
  if (unknown) {
    // An element of unknown size takes the rest of the range, so it is the last one returned.
    header->end = end_;
  } else {
    // Comparing with the bytes left avoids the overflow that adding a huge size to body could
    // cause.
    if (size > end_ - header->body) {
      failed_ = true;
      return false;
    }
    header->end = header->body + static_cast<size_t>(size);
  }
  pos_ = header->end;
  return true;
}

// An empty body reads as 0.
bool ReadUint(const std::string& data, const EbmlHeader& header, uint64_t* value) {
  const size_t len = header.end - header.body;
  if (len > 8)
    return false;
  uint64_t v = 0;
  for (size_t i = header.body; i < header.end; ++i)
    v = (v << 8) | static_cast<uint8_t>(data[i]);
  *value = v;
  return true;
}

bool ReadFloat(const std::string& data, const EbmlHeader& header, double* value) {
  const size_t len = header.end - header.body;
  uint64_t bits;
  if ((len != 4 && len != 8) || !ReadUint(data, header, &bits))
    return false;
  if (len == 4) {
    const uint32_t bits32 = static_cast<uint32_t>(bits);
    float f;
    memcpy(&f, &bits32, sizeof(f));
    *value = f;
  } else {
    memcpy(value, &bits, sizeof(*value));
  }
  return true;
}

}  // namespace test_tools
}  // namespace media
