#ifndef TETHER_EDK_SYSTEM_PLATFORM_SHARED_BUFFER_H_
#define TETHER_EDK_SYSTEM_PLATFORM_SHARED_BUFFER_H_

#include <stddef.h>

#include <memory>

#include "base/memory/ref_counted.h"
#include "base/memory/shared_memory.h"
#include "base/memory/shared_memory_handle.h"
#include "base/synchronization/lock.h"
#include "tether/edk/embedder/scoped_platform_handle.h"

namespace tether {
namespace edk {

class PlatformSharedBufferMapping;

// A region of shared memory (a file descriptor) of a fixed size. It can be
// mapped at any byte offset, duplicated for transfer, and shared read-only.
class PlatformSharedBuffer : public base::RefCountedThreadSafe<PlatformSharedBuffer> {
 public:
  // Null when no region can be made.
  static PlatformSharedBuffer* Create(size_t num_bytes);
  // Adopts the region |platform_handle| names. Null when the region is
  // smaller than |num_bytes|: the size may come from a peer.
  static PlatformSharedBuffer* CreateFromPlatformHandle(size_t num_bytes,
                                                        bool read_only,
                                                        ScopedPlatformHandle platform_handle);
  static PlatformSharedBuffer* CreateFromSharedMemoryHandle(size_t num_bytes,
                                                            bool read_only,
                                                            base::SharedMemoryHandle handle);

  PlatformSharedBuffer(const PlatformSharedBuffer&) = delete;
  PlatformSharedBuffer& operator=(const PlatformSharedBuffer&) = delete;

  size_t GetNumBytes() const { return num_bytes_; }
  bool IsReadOnly() const { return read_only_; }

  // Null for an invalid range or when mapping fails.
  std::unique_ptr<PlatformSharedBufferMapping> Map(size_t offset, size_t length);
  bool IsValidMap(size_t offset, size_t length);
  std::unique_ptr<PlatformSharedBufferMapping> MapNoCheck(size_t offset, size_t length);

  // Invalid on failure.
  ScopedPlatformHandle DuplicatePlatformHandle();
  // Gives the region up: the buffer can no longer be mapped or duplicated.
  // Only for the sole owner.
  ScopedPlatformHandle PassPlatformHandle();

  // A read-only buffer over the same memory, or null.
  scoped_refptr<PlatformSharedBuffer> CreateReadOnlyDuplicate();

 private:
  friend class base::RefCountedThreadSafe<PlatformSharedBuffer>;

  PlatformSharedBuffer(size_t num_bytes, bool read_only);
  ~PlatformSharedBuffer();

  bool Init();
  bool InitFromPlatformHandle(ScopedPlatformHandle platform_handle);
  void InitFromSharedMemoryHandle(base::SharedMemoryHandle handle);

  const size_t num_bytes_;
  const bool read_only_;

  base::Lock lock_;
  std::unique_ptr<base::SharedMemory> shared_memory_;
};

// One mapping of a region; destroying it unmaps.
class PlatformSharedBufferMapping {
 public:
  PlatformSharedBufferMapping(const PlatformSharedBufferMapping&) = delete;
  PlatformSharedBufferMapping& operator=(const PlatformSharedBufferMapping&) = delete;
  ~PlatformSharedBufferMapping();

  void* GetBase() const { return base_; }
  size_t GetLength() const { return length_; }

 private:
  friend class PlatformSharedBuffer;

  PlatformSharedBufferMapping(base::SharedMemoryHandle handle,
                              bool read_only,
                              size_t offset,
                              size_t length);

  bool Map();
  void Unmap();

  const size_t offset_;
  const size_t length_;
  void* base_ = nullptr;
  base::SharedMemory shared_memory_;
};

}  // namespace edk
}  // namespace tether

#endif  // TETHER_EDK_SYSTEM_PLATFORM_SHARED_BUFFER_H_
