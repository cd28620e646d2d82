/*
 * Lends the caller's buffer to the bit-reading core window by window, without copying, by moving a
 * pointer and a count past the bytes handed out.
 */
#include "media/base/bit_reader.h"

#include <algorithm>

namespace media {

BitReader::BitReader(const uint8_t* data, int size)
    : initial_size_(size), data_(data), bytes_left_(size), bit_reader_core_(this) {
  DCHECK(data != NULL);
  DCHECK_GE(size, 0);
}

BitReader::~BitReader() {}

int BitReader::GetBytes(int max_nbytes, const uint8_t** out) {
  DCHECK_GE(max_nbytes, 0);
  DCHECK(out);
  // Near the end this gives fewer bytes than asked, then 0.
  const int nbytes = std::min(max_nbytes, bytes_left_);
  *out = data_;
  data_ += nbytes;
  bytes_left_ -= nbytes;
  return nbytes;
}

}  // namespace media
