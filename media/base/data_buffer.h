#ifndef MEDIA_BASE_DATA_BUFFER_H_
#define MEDIA_BASE_DATA_BUFFER_H_

#include <stdint.h>

#include <memory>

#include "base/logging.h"
#include "base/macros.h"
#include "base/memory/ref_counted.h"
#include "base/time/time.h"

namespace media {

// A reference-counted block of bytes with a capacity, a count of valid bytes
// and a media timestamp and duration. A buffer without a block marks the end
// of the stream.
class DataBuffer : public base::RefCountedThreadSafe<DataBuffer> {
 public:
  // A block of |buffer_size| bytes (contents undefined) with no valid bytes.
  explicit DataBuffer(int buffer_size);

  // Takes |buffer| without copying; all |buffer_size| bytes are valid.
  DataBuffer(std::unique_ptr<uint8_t[]> buffer, int buffer_size);

  // A copy of |size| bytes of |data|, which must not be null.
  static scoped_refptr<DataBuffer> CopyFrom(const uint8_t* data, int size);

  static scoped_refptr<DataBuffer> CreateEOSBuffer();

  base::TimeDelta timestamp() const {
    DCHECK(!end_of_stream());
    return timestamp_;
  }
  void set_timestamp(const base::TimeDelta& timestamp) {
    DCHECK(!end_of_stream());
    timestamp_ = timestamp;
  }

  base::TimeDelta duration() const {
    DCHECK(!end_of_stream());
    return duration_;
  }
  void set_duration(const base::TimeDelta& duration) {
    DCHECK(!end_of_stream());
    duration_ = duration;
  }

  const uint8_t* data() const {
    DCHECK(!end_of_stream());
    return data_.get();
  }
  uint8_t* writable_data() {
    DCHECK(!end_of_stream());
    return data_.get();
  }

  int data_size() const {
    DCHECK(!end_of_stream());
    return data_size_;
  }
  // Publishes how many bytes at the start of the block are valid.
  void set_data_size(int data_size) {
    DCHECK(!end_of_stream());
    CHECK_GE(data_size, 0);
    CHECK_LE(data_size, buffer_size_);
    data_size_ = data_size;
  }

  bool end_of_stream() const { return data_ == nullptr; }

 protected:
  friend class base::RefCountedThreadSafe<DataBuffer>;

  // Copies |data_size| bytes of |data|; a null |data| (with size 0) makes
  // the end-of-stream buffer.
  DataBuffer(const uint8_t* data, int data_size);

  virtual ~DataBuffer();

 private:
  base::TimeDelta timestamp_;
  base::TimeDelta duration_;

  std::unique_ptr<uint8_t[]> data_;
  int buffer_size_;
  int data_size_;

  DISALLOW_COPY_AND_ASSIGN(DataBuffer);
};

}  // namespace media

#endif  // MEDIA_BASE_DATA_BUFFER_H_
