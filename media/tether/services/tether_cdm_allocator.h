#ifndef MEDIA_TETHER_SERVICES_TETHER_CDM_ALLOCATOR_H_
#define MEDIA_TETHER_SERVICES_TETHER_CDM_ALLOCATOR_H_

#include <stddef.h>
#include <stdint.h>

#include <map>
#include <memory>

#include "base/macros.h"
#include "base/memory/weak_ptr.h"
#include "base/threading/thread_checker.h"
#include "media/cdm/cdm_allocator.h"
#include "tether/public/cpp/system/buffer.h"

namespace media {

// Gives a content decryption module its output in IPC shared buffers, so a
// decoded picture becomes a TetherSharedBufferVideoFrame on the same memory
// and crosses processes without a copy. Returned buffers are kept for reuse.
// Buffers and frames may outlive the allocator but must be released on its
// thread while it lives.
class TetherCdmAllocator : public CdmAllocator {
 public:
  TetherCdmAllocator();
  ~TetherCdmAllocator() override;

  // CdmAllocator:
  cdm::Buffer* CreateCdmBuffer(size_t capacity) override;
  std::unique_ptr<VideoFrameImpl> CreateCdmVideoFrame() override;

  TetherHandle GetHandleForTesting(cdm::Buffer* buffer);
  size_t GetAvailableBufferCountForTesting();

 private:
  // Allocates a new buffer of |capacity| bytes (plus slack for later, slightly
  // larger requests), first freeing the smallest idle one when enough are
  // idle. Invalid when the size is out of range or memory cannot be had.
  tether::ScopedSharedBufferHandle AllocateNewBuffer(size_t* capacity);

  // Keeps |buffer| for reuse by requests of up to |capacity| bytes.
  void AddBufferToAvailableMap(tether::ScopedSharedBufferHandle buffer, size_t capacity);

  // By capacity; equal capacities keep their order of return.
  std::multimap<uint64_t, tether::ScopedSharedBufferHandle> available_buffers_;

  base::ThreadChecker thread_checker_;
  base::WeakPtrFactory<TetherCdmAllocator> weak_ptr_factory_;

  DISALLOW_COPY_AND_ASSIGN(TetherCdmAllocator);
};

}  // namespace media

#endif  // MEDIA_TETHER_SERVICES_TETHER_CDM_ALLOCATOR_H_
