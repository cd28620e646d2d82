#ifndef MEDIA_BASE_DATA_SOURCE_H_
#define MEDIA_BASE_DATA_SOURCE_H_

#include <stdint.h>

#include "base/callback.h"
#include "base/macros.h"

namespace media {

// Supplies the bytes of a media resource.
class DataSource {
 public:
  // Takes the number of bytes read, kReadError or kAborted.
  typedef base::Callback<void(int)> ReadCB;

  enum { kReadError = -1, kAborted = -2 };

  DataSource();
  virtual ~DataSource();

  // Reads up to |size| bytes at |position| into |data| and reports the count
  // through |read_cb|: 0 at the end of the data, kReadError for an error
  // (also the answer of a stopped source), kAborted for an aborted read.
  virtual void Read(int64_t position, int size, uint8_t* data, const ReadCB& read_cb) = 0;

  // Stops the source; later reads fail. Once Stop returns no read callback
  // runs and no read writes to its |data| any more, so a reader may free
  // both.
  virtual void Stop() = 0;

  // Aborts pending reads.
  virtual void Abort() = 0;

  // Stores the size of the resource in |size_out| and returns true when it
  // is known.
  virtual bool GetSize(int64_t* size_out) = 0;

  // Whether the source is a stream without a known end or random access.
  virtual bool IsStreaming() = 0;

  // The bitrate of the media, in bits per second.
  virtual void SetBitrate(int bitrate) = 0;

 private:
  DISALLOW_COPY_AND_ASSIGN(DataSource);
};

}  // namespace media

#endif  // MEDIA_BASE_DATA_SOURCE_H_
