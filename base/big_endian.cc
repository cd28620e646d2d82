#include "base/big_endian.h"

#include <string.h>

namespace base {

BigEndianReader::BigEndianReader(const char* buf, size_t len)
    : ptr_(buf), end_(buf + len) {}

bool BigEndianReader::Skip(size_t len) {
  if (len > remaining())
    return false;
  ptr_ += len;
  return true;
}

bool BigEndianReader::ReadBytes(void* out, size_t len) {
  if (len > remaining())
    return false;
  if (len)
    memcpy(out, ptr_, len);
  ptr_ += len;
  return true;
}

template <typename T>
bool BigEndianReader::Read(T* value) {
  if (sizeof(T) > remaining())
    return false;
  T v = 0;
  for (size_t i = 0; i < sizeof(T); ++i)
    v = static_cast<T>((v << 8) | static_cast<uint8_t>(ptr_[i]));
  *value = v;
  ptr_ += sizeof(T);
  return true;
}

bool BigEndianReader::ReadU8(uint8_t* value) {
  return Read(value);
}

bool BigEndianReader::ReadU16(uint16_t* value) {
  return Read(value);
}

bool BigEndianReader::ReadU32(uint32_t* value) {
  return Read(value);
}

BigEndianWriter::BigEndianWriter(char* buf, size_t len) : ptr_(buf), end_(buf + len) {}

bool BigEndianWriter::Skip(size_t len) {
  if (len > remaining())
    return false;
  ptr_ += len;
  return true;
}

bool BigEndianWriter::WriteBytes(const void* buf, size_t len) {
  if (len > remaining())
    return false;
  if (len)
    memcpy(ptr_, buf, len);
  ptr_ += len;
  return true;
}

template <typename T>
bool BigEndianWriter::Write(T value) {
  if (sizeof(T) > remaining())
    return false;
  for (size_t i = 0; i < sizeof(T); ++i)
    ptr_[i] = static_cast<char>(value >> (8 * (sizeof(T) - 1 - i)));
  ptr_ += sizeof(T);
  return true;
}

bool BigEndianWriter::WriteU8(uint8_t value) {
  return Write(value);
}

bool BigEndianWriter::WriteU16(uint16_t value) {
  return Write(value);
}

bool BigEndianWriter::WriteU32(uint32_t value) {
  return Write(value);
}

}  // namespace base
