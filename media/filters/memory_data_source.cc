/*
 * Answers reads from a fixed memory block by copying into the caller's buffer and running the
 * callback at once.
 */
#include "media/filters/memory_data_source.h"

#include <string.h>

#include <algorithm>

#include "base/logging.h"

namespace media {

MemoryDataSource::MemoryDataSource(const uint8_t* data, size_t size)
    : data_(data), size_(size), is_stopped_(false) {}

MemoryDataSource::~MemoryDataSource() {}

void MemoryDataSource::Read(int64_t position, int size, uint8_t* data, const ReadCB& read_cb) {
  DCHECK(!read_cb.is_null());

  if (is_stopped_ || size < 0 || position < 0 || static_cast<uint64_t>(position) > size_) {
    read_cb.Run(kReadError);
    return;
  }

  // The minimum is taken in 64 bits and cannot exceed |size|, so it fits an int. With 128 bytes,
  // reading 100 at position 96 gives 32.
  const int count = static_cast<int>(std::min<uint64_t>(size_ - position, size));
  if (count > 0) {
    // A null buffer matters only when there are bytes to copy.
    if (!data) {
      read_cb.Run(kReadError);
      return;
    }
    memcpy(data, data_ + position, count);
  }
  read_cb.Run(count);
}

void MemoryDataSource::Stop() {
  is_stopped_ = true;
}

void MemoryDataSource::Abort() {}

bool MemoryDataSource::GetSize(int64_t* size_out) {
  *size_out = static_cast<int64_t>(size_);
  return true;
}

bool MemoryDataSource::IsStreaming() {
  return false;
}

void MemoryDataSource::SetBitrate(int /* bitrate */) {}

}  // namespace media
