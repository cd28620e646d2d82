#ifndef MEDIA_FILTERS_MEMORY_DATA_SOURCE_H_
#define MEDIA_FILTERS_MEMORY_DATA_SOURCE_H_

#include <stddef.h>
#include <stdint.h>

#include "base/macros.h"
#include "media/base/data_source.h"

namespace media {

// Serves a memory block the caller owns and keeps alive. Every read is
// answered on the calling thread before Read returns.
class MemoryDataSource : public DataSource {
 public:
  MemoryDataSource(const uint8_t* data, size_t size);
  ~MemoryDataSource() override;

  // A position past the end, a negative argument or a stopped source
  // answers kReadError; a position at the end reports 0 bytes.
  void Read(int64_t position, int size, uint8_t* data, const ReadCB& read_cb) override;
  void Stop() override;
  void Abort() override;
  bool GetSize(int64_t* size_out) override;
  bool IsStreaming() override;
  void SetBitrate(int bitrate) override;

 private:
  const uint8_t* const data_;
  const size_t size_;
  bool is_stopped_;

  DISALLOW_COPY_AND_ASSIGN(MemoryDataSource);
};

}  // namespace media

#endif  // MEDIA_FILTERS_MEMORY_DATA_SOURCE_H_
