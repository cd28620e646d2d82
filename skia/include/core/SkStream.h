#ifndef SKIA_INCLUDE_CORE_SKSTREAM_H_
#define SKIA_INCLUDE_CORE_SKSTREAM_H_

#include <stddef.h>

// A sink of bytes (encoders write into one).
class SkWStream {
 public:
  virtual ~SkWStream() = default;
  virtual bool write(const void* buffer, size_t size) = 0;
  virtual size_t bytesWritten() const = 0;
};

#endif  // SKIA_INCLUDE_CORE_SKSTREAM_H_
