#ifndef MEDIA_FILTERS_IN_MEMORY_URL_PROTOCOL_H_
#define MEDIA_FILTERS_IN_MEMORY_URL_PROTOCOL_H_

#include <stdint.h>

#include "base/macros.h"
#include "media/filters/ffmpeg_glue.h"

namespace media {

// Serves FFmpeg from a memory block the caller owns and keeps alive.
class InMemoryUrlProtocol : public FFmpegURLProtocol {
 public:
  // A negative |size| is taken as 0.
  InMemoryUrlProtocol(const uint8_t* data, int64_t size, bool streaming);
  ~InMemoryUrlProtocol() override;

  int Read(int size, uint8_t* data) override;
  bool GetPosition(int64_t* position_out) override;
  bool SetPosition(int64_t position) override;
  bool GetSize(int64_t* size_out) override;
  bool IsStreaming() override;

 private:
  const uint8_t* data_;
  int64_t size_;
  int64_t position_;
  bool streaming_;

  DISALLOW_IMPLICIT_CONSTRUCTORS(InMemoryUrlProtocol);
};

}  // namespace media

#endif  // MEDIA_FILTERS_IN_MEMORY_URL_PROTOCOL_H_
