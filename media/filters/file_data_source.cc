/*
 * Answers reads synchronously by copying from the bytes file_ holds in memory, so the callback
 * runs before Read() returns and Stop() and Abort() have nothing to cancel.
 */
#include "media/filters/file_data_source.h"

#include <string.h>

#include <algorithm>

#include "base/logging.h"

namespace media {

FileDataSource::FileDataSource()
    : force_read_errors_(false), force_streaming_(false), bytes_read_(0) {}

FileDataSource::FileDataSource(base::File file) : FileDataSource() {
  // An invalid file leaves file_ unset: Read() then reports kReadError and GetSize() gives 0.
  if (file.IsValid())
    file_.Initialize(std::move(file));
}

FileDataSource::~FileDataSource() {}

bool FileDataSource::Initialize(const base::FilePath& file_path) {
  DCHECK(!file_.IsValid());
  return file_.Initialize(file_path);
}

void FileDataSource::Read(int64_t position, int size, uint8_t* data, const ReadCB& read_cb) {
  if (force_read_errors_ || !file_.IsValid() || position < 0 || size < 0) {
    read_cb.Run(kReadError);
    return;
  }

  const int64_t file_size = static_cast<int64_t>(file_.length());
  // Clamping first keeps the remainder from going negative. With 100 bytes, position 90 and size
  // 20 copy 10; position 150 becomes 100 and yields 0, not an error.
  position = std::min(position, file_size);
  const int count = static_cast<int>(std::min<int64_t>(size, file_size - position));
  if (count > 0)
    memcpy(data, file_.data() + position, count);
  bytes_read_ += count;
  read_cb.Run(count);
}

void FileDataSource::Stop() {}

void FileDataSource::Abort() {}

bool FileDataSource::GetSize(int64_t* size_out) {
  *size_out = file_.IsValid() ? static_cast<int64_t>(file_.length()) : 0;
  return true;
}

bool FileDataSource::IsStreaming() {
  return force_streaming_;
}

void FileDataSource::SetBitrate(int /* bitrate */) {}

}  // namespace media
