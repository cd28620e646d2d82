#ifndef BASE_BIG_ENDIAN_H_
#define BASE_BIG_ENDIAN_H_

#include <stddef.h>
#include <stdint.h>
#include <string.h>

namespace base {

// Reads network-order (big-endian) values from a byte range the caller owns
// and keeps alive. Every operation is bounds checked: on failure it returns
// false and moves neither the position nor the output.
//
// Defined here so that a run of small reads inlines into its caller's
// bounds checks, which is most of what framing code does.
class BigEndianReader {
 public:
  BigEndianReader(const char* buf, size_t len) : ptr_(buf), end_(buf + len) {}

  const char* ptr() const { return ptr_; }
  size_t remaining() const { return static_cast<size_t>(end_ - ptr_); }

  bool Skip(size_t len) {
    if (len > remaining())
      return false;
    ptr_ += len;
    return true;
  }
  bool ReadBytes(void* out, size_t len) {
    if (len > remaining())
      return false;
    if (len)
      memcpy(out, ptr_, len);
    ptr_ += len;
    return true;
  }
  bool ReadU8(uint8_t* value) { return Read(value); }
  bool ReadU16(uint16_t* value) { return Read(value); }
  bool ReadU32(uint32_t* value) { return Read(value); }

 private:
  template <typename T>
  bool Read(T* value) {
    if (sizeof(T) > remaining())
      return false;
    T v = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
      v = static_cast<T>((v << 8) | static_cast<uint8_t>(ptr_[i]));
    *value = v;
    ptr_ += sizeof(T);
    return true;
  }

  const char* ptr_;
  const char* end_;
};

// Writes network-order values into a byte range the caller owns, with the
// same bounds rule as BigEndianReader.
class BigEndianWriter {
 public:
  BigEndianWriter(char* buf, size_t len) : ptr_(buf), end_(buf + len) {}

  char* ptr() const { return ptr_; }
  size_t remaining() const { return static_cast<size_t>(end_ - ptr_); }

  bool Skip(size_t len) {
    if (len > remaining())
      return false;
    ptr_ += len;
    return true;
  }
  bool WriteBytes(const void* buf, size_t len) {
    if (len > remaining())
      return false;
    if (len)
      memcpy(ptr_, buf, len);
    ptr_ += len;
    return true;
  }
  bool WriteU8(uint8_t value) { return Write(value); }
  bool WriteU16(uint16_t value) { return Write(value); }
  bool WriteU32(uint32_t value) { return Write(value); }

 private:
  template <typename T>
  bool Write(T value) {
    if (sizeof(T) > remaining())
      return false;
    for (size_t i = 0; i < sizeof(T); ++i)
      ptr_[i] = static_cast<char>(value >> (8 * (sizeof(T) - 1 - i)));
    ptr_ += sizeof(T);
    return true;
  }

  char* ptr_;
  char* end_;
};

}  // namespace base

#endif  // BASE_BIG_ENDIAN_H_
