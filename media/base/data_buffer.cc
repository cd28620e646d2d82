/*
 * Allocates, adopts or copies the block; only the plain allocation starts with no valid bytes.
 */
#include "media/base/data_buffer.h"

#include <string.h>

#include <utility>

namespace media {

DataBuffer::DataBuffer(int buffer_size) : buffer_size_(buffer_size), data_size_(0) {
  CHECK_GE(buffer_size, 0);
  data_.reset(new uint8_t[buffer_size_]);
}

DataBuffer::DataBuffer(std::unique_ptr<uint8_t[]> buffer, int buffer_size)
    : data_(std::move(buffer)), buffer_size_(buffer_size), data_size_(buffer_size) {
  CHECK(data_.get());
  CHECK_GE(buffer_size, 0);
}

DataBuffer::DataBuffer(const uint8_t* data, int data_size)
    : buffer_size_(data_size), data_size_(data_size) {
  // Returning early leaves |data_| null, which is what end_of_stream() tests. Non-null input of
  // size 0 still gets a block.
  if (!data) {
    CHECK_EQ(data_size, 0);
    return;
  }
  CHECK_GE(data_size, 0);
  data_.reset(new uint8_t[buffer_size_]);
  memcpy(data_.get(), data, data_size_);
}

DataBuffer::~DataBuffer() = default;

// static
scoped_refptr<DataBuffer> DataBuffer::CopyFrom(const uint8_t* data, int size) {
  // Without this check, null with size 0 would come back as the end-of-stream buffer.
  CHECK(data);
  return make_scoped_refptr(new DataBuffer(data, size));
}

// static
scoped_refptr<DataBuffer> DataBuffer::CreateEOSBuffer() {
  return make_scoped_refptr(new DataBuffer(nullptr, 0));
}

}  // namespace media
