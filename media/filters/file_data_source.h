#ifndef MEDIA_FILTERS_FILE_DATA_SOURCE_H_
#define MEDIA_FILTERS_FILE_DATA_SOURCE_H_

#include <stdint.h>

#include "base/files/file.h"
#include "base/files/memory_mapped_file.h"
#include "base/macros.h"
#include "media/base/data_source.h"

namespace base {
class FilePath;
}

namespace media {

// Serves a whole file through a read-only mapping. Every read is answered on
// the calling thread before Read returns.
class FileDataSource : public DataSource {
 public:
  FileDataSource();
  // Maps |file|; a failed mapping leaves a source whose reads all fail.
  explicit FileDataSource(base::File file);
  ~FileDataSource() override;

  // Maps the named file; at most once.
  bool Initialize(const base::FilePath& file_path);

  // A read at or past the end reports 0 bytes.
  void Read(int64_t position, int size, uint8_t* data, const ReadCB& read_cb) override;
  void Stop() override;
  void Abort() override;
  bool GetSize(int64_t* size_out) override;
  bool IsStreaming() override;
  void SetBitrate(int bitrate) override;

  void force_read_errors_for_testing() { force_read_errors_ = true; }
  void force_streaming_for_testing() { force_streaming_ = true; }
  uint64_t bytes_read_for_testing() const { return bytes_read_; }
  void reset_bytes_read_for_testing() { bytes_read_ = 0; }

 private:
  base::MemoryMappedFile file_;
  bool force_read_errors_;
  bool force_streaming_;
  uint64_t bytes_read_;

  DISALLOW_COPY_AND_ASSIGN(FileDataSource);
};

}  // namespace media

#endif  // MEDIA_FILTERS_FILE_DATA_SOURCE_H_
