/*
 * Serves bytes from a memory block through a read cursor that Read and SetPosition share. Both
 * keep the cursor between 0 and the size, so the count of bytes left is never negative.
 */
#include "media/filters/in_memory_url_protocol.h"

#include <errno.h>
#include <string.h>

#include <algorithm>

extern "C" {
#include <libavutil/error.h>
}

namespace media {

InMemoryUrlProtocol::InMemoryUrlProtocol(const uint8_t* data, int64_t size, bool streaming)
    : data_(data), size_(size >= 0 ? size : 0), position_(0), streaming_(streaming) {}

InMemoryUrlProtocol::~InMemoryUrlProtocol() {}

int InMemoryUrlProtocol::Read(int size, uint8_t* data) {
  if (size < 0)
    return AVERROR(EIO);
  const int64_t available = size_ - position_;
  // The smaller of an int and an int64_t fits an int, so the cast loses nothing: with 4 bytes,
  // position 2 and a request for 10, the count is 2; at the end it is 0.
  const int count = static_cast<int>(std::min<int64_t>(size, available));
  if (count > 0) {
    memcpy(data, data_ + position_, count);
    position_ += count;
  }
  return count;
}

bool InMemoryUrlProtocol::GetPosition(int64_t* position_out) {
  if (!position_out)
    return false;
  *position_out = position_;
  return true;
}

bool InMemoryUrlProtocol::SetPosition(int64_t position) {
  if (position < 0 || position > size_)
    return false;
  position_ = position;
  return true;
}

bool InMemoryUrlProtocol::GetSize(int64_t* size_out) {
  if (!size_out)
    return false;
  *size_out = size_;
  return true;
}

bool InMemoryUrlProtocol::IsStreaming() {
  return streaming_;
}

}  // namespace media
