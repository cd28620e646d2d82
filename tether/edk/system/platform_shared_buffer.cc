/*
 * Shares a region of memory between processes through its descriptor. A buffer gets its region by
 * creating one, by adopting a platform handle after checking it, or by adopting a shared memory
 * handle as given. Map then hands out mappings, each with its own duplicate of the descriptor, so
 * a mapping does not depend on the buffer staying alive. lock_ covers the uses of shared_memory_
 * after setup, because PassPlatformHandle can take the region away; the Init methods run before
 * the buffer is returned to a caller and do without it.
 */
#include "tether/edk/system/platform_shared_buffer.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

#include <limits>
#include <utility>

#include "base/logging.h"
#include "base/posix/eintr_wrapper.h"
#include "base/sys_info.h"

namespace tether {
namespace edk {

// static
PlatformSharedBuffer* PlatformSharedBuffer::Create(size_t num_bytes) {
  CHECK(num_bytes > 0u);
  PlatformSharedBuffer* buffer = new PlatformSharedBuffer(num_bytes, false);
  if (!buffer->Init()) {
    // The new object has no references yet, so taking one and dropping it is what deletes it.
    buffer->AddRef();
    buffer->Release();
    return nullptr;
  }
  return buffer;
}

// static
PlatformSharedBuffer* PlatformSharedBuffer::CreateFromPlatformHandle(
    size_t num_bytes,
    bool read_only,
    ScopedPlatformHandle platform_handle) {
  CHECK(num_bytes > 0u);
  PlatformSharedBuffer* buffer = new PlatformSharedBuffer(num_bytes, read_only);
  if (!buffer->InitFromPlatformHandle(std::move(platform_handle))) {
    buffer->AddRef();
    buffer->Release();
    return nullptr;
  }
  return buffer;
}

// static
PlatformSharedBuffer* PlatformSharedBuffer::CreateFromSharedMemoryHandle(
    size_t num_bytes,
    bool read_only,
    base::SharedMemoryHandle handle) {
  CHECK(num_bytes > 0u);
  PlatformSharedBuffer* buffer = new PlatformSharedBuffer(num_bytes, read_only);
  // Nothing is compared with the region here, so the caller must know that it holds num_bytes.
  buffer->InitFromSharedMemoryHandle(handle);
  return buffer;
}

PlatformSharedBuffer::PlatformSharedBuffer(size_t num_bytes, bool read_only)
    : num_bytes_(num_bytes), read_only_(read_only) {}

PlatformSharedBuffer::~PlatformSharedBuffer() = default;

bool PlatformSharedBuffer::Init() {
  CHECK(!shared_memory_);
  // A new region has to be writable for anyone to fill it; Create passes false for read_only.
  CHECK(!read_only_);

  base::SharedMemoryCreateOptions options;
  options.type = base::SharedMemoryHandle::POSIX;
  options.size = num_bytes_;
  options.executable = false;
  options.share_read_only = true;

  shared_memory_.reset(new base::SharedMemory);
  if (!shared_memory_->Create(options)) {
    shared_memory_.reset();
    return false;
  }
  return true;
}

bool PlatformSharedBuffer::InitFromPlatformHandle(ScopedPlatformHandle platform_handle) {
  CHECK(!shared_memory_);
  const PlatformHandle& handle = platform_handle.get();
  if (handle.type != PlatformHandle::Type::POSIX || !handle.is_valid())
    return false;

  // Mapping past the end of the region faults on first touch, so a region
  // smaller than claimed, or one any holder could still shrink, is refused.
  base::SharedMemoryHandle shm_handle(base::FileDescriptor(handle.handle, false));
  if (!shm_handle.IsSealedAndHolds(num_bytes_)) {
    LOG(ERROR) << "Shared buffer of " << num_bytes_
               << " bytes refused: its region is smaller or not sealed against resizing";
    return false;
  }
  // Ownership moves only once the region is accepted. On the earlier returns platform_handle still
  // owns the descriptor and closes it.
  platform_handle.release();
  shared_memory_.reset(new base::SharedMemory(shm_handle, read_only_));
  return true;
}

void PlatformSharedBuffer::InitFromSharedMemoryHandle(base::SharedMemoryHandle handle) {
  CHECK(!shared_memory_);
  shared_memory_.reset(new base::SharedMemory(handle, read_only_));
}

std::unique_ptr<PlatformSharedBufferMapping> PlatformSharedBuffer::Map(size_t offset,
                                                                        size_t length) {
  if (!IsValidMap(offset, length))
    return nullptr;
  return MapNoCheck(offset, length);
}

bool PlatformSharedBuffer::IsValidMap(size_t offset, size_t length) {
  if (!length)
    return false;
  // Subtracting after the first test avoids the wraparound that offset + length could have. With
  // 4096 bytes, offset 4000 allows length 96 but not 97, and offset 4096 allows none.
  if (offset > num_bytes_ || length > num_bytes_ - offset)
    return false;
  return true;
}

std::unique_ptr<PlatformSharedBufferMapping> PlatformSharedBuffer::MapNoCheck(size_t offset,
                                                                               size_t length) {
  // Callers must have validated the range, since a bad one ends the process here, while Map
  // returns null for it.
  CHECK(IsValidMap(offset, length));

  base::SharedMemoryHandle handle;
  {
    // The lock is needed only while the descriptor is duplicated. The mapping below works on the
    // duplicate, which a concurrent PassPlatformHandle cannot close.
    base::AutoLock lock(lock_);
    if (!shared_memory_)
      return nullptr;
    handle = base::SharedMemory::DuplicateHandle(shared_memory_->handle());
  }
  if (handle == base::SharedMemory::NULLHandle())
    return nullptr;

  std::unique_ptr<PlatformSharedBufferMapping> mapping(
      new PlatformSharedBufferMapping(handle, read_only_, offset, length));
  if (!mapping->Map())
    return nullptr;
  return mapping;
}

ScopedPlatformHandle PlatformSharedBuffer::DuplicatePlatformHandle() {
  base::SharedMemoryHandle handle;
  {
    base::AutoLock lock(lock_);
    // Must not be called once PassPlatformHandle has emptied the buffer; Map and
    // CreateReadOnlyDuplicate return null in that state instead.
    CHECK(shared_memory_);
    handle = base::SharedMemory::DuplicateHandle(shared_memory_->handle());
  }
  if (handle == base::SharedMemory::NULLHandle())
    return ScopedPlatformHandle();
  return ScopedPlatformHandle(PlatformHandle(handle.GetFileDescriptor().fd));
}

ScopedPlatformHandle PlatformSharedBuffer::PassPlatformHandle() {
  // With another reference around, someone could still expect to use the region that is dropped
  // below.
  CHECK(HasOneRef());
  // Duplicating comes before taking the lock because DuplicatePlatformHandle takes lock_ itself,
  // and base::Lock is not recursive.
  ScopedPlatformHandle handle = DuplicatePlatformHandle();
  base::AutoLock lock(lock_);
  shared_memory_.reset();
  return handle;
}

scoped_refptr<PlatformSharedBuffer> PlatformSharedBuffer::CreateReadOnlyDuplicate() {
  int read_only_fd;
  {
    // Held until open returns, so the descriptor named in the path cannot be closed, and its
    // number reused, in between.
    base::AutoLock lock(lock_);
    if (!shared_memory_)
      return nullptr;
    // Reopening the descriptor read-only gives a descriptor that can never
    // be mapped writable, whichever way the region was made.
    char path[64];
    snprintf(path, sizeof(path), "/proc/self/fd/%d",
             shared_memory_->handle().GetFileDescriptor().fd);
    // A plain dup would share the access mode of the original descriptor; opening the path makes a
    // new file description with its own mode.
    read_only_fd = HANDLE_EINTR(open(path, O_RDONLY | O_CLOEXEC));
  }
  if (read_only_fd < 0) {
    PLOG(ERROR) << "Reopening a shared buffer read-only failed";
    return nullptr;
  }
  return CreateFromSharedMemoryHandle(num_bytes_, true,
                                      base::SharedMemoryHandle(base::FileDescriptor(read_only_fd,
                                                                                    false)));
}

PlatformSharedBufferMapping::PlatformSharedBufferMapping(base::SharedMemoryHandle handle,
                                                         bool read_only,
                                                         size_t offset,
                                                         size_t length)
    : offset_(offset), length_(length), shared_memory_(handle, read_only) {}

PlatformSharedBufferMapping::~PlatformSharedBufferMapping() {
  Unmap();
}

bool PlatformSharedBufferMapping::Map() {
  // The system maps whole pages; any byte offset is reached from the page
  // that holds it.
  const size_t granularity = base::SysInfo::VMAllocationGranularity();
  // With 4096-byte granularity, offset 5000 and length 100 give a rounding of 904, so 1004 bytes
  // are mapped from offset 4096 and base_ points 904 bytes into them.
  const size_t offset_rounding = offset_ % granularity;
  const size_t real_offset = offset_ - offset_rounding;
  const size_t real_length = length_ + offset_rounding;
  // off_t is signed, so a larger size_t would not survive the cast below.
  if (real_offset > static_cast<size_t>(std::numeric_limits<off_t>::max()))
    return false;

  if (!shared_memory_.MapAt(static_cast<off_t>(real_offset), real_length))
    return false;
  base_ = static_cast<char*>(shared_memory_.memory()) + offset_rounding;
  return true;
}

void PlatformSharedBufferMapping::Unmap() {
  shared_memory_.Unmap();
}

}  // namespace edk
}  // namespace tether
