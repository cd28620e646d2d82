#ifndef MEDIA_CDM_CDM_ALLOCATOR_H_
#define MEDIA_CDM_CDM_ALLOCATOR_H_

#include <stddef.h>

#include <memory>

#include "base/macros.h"

namespace cdm {
class Buffer;
}

namespace media {

class VideoFrameImpl;

// Where a content decryption module library gets the memory it decrypts
// and decodes into.
class CdmAllocator {
 public:
  virtual ~CdmAllocator();

  // A buffer of at least |capacity| bytes, released with its Destroy(); null
  // for a capacity of 0 or when none can be had.
  virtual cdm::Buffer* CreateCdmBuffer(size_t capacity) = 0;

  // A frame for the library to fill, with no frame buffer yet.
  virtual std::unique_ptr<VideoFrameImpl> CreateCdmVideoFrame() = 0;

 protected:
  CdmAllocator();

 private:
  DISALLOW_COPY_AND_ASSIGN(CdmAllocator);
};

}  // namespace media

#endif  // MEDIA_CDM_CDM_ALLOCATOR_H_
