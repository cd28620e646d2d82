/*
 * Creates, maps, shares and closes one shared region held through shm_. Create() or the handle
 * constructor fills shm_, MapAt() maps it, and Unmap() and Close() undo these separately, so a
 * mapping may outlive the handle. The sharing calls all lead to Share(), which gives out a new
 * descriptor for a POSIX region and a Mach right for a MACH one. No locking is done, so callers
 * must serialize use of one object.
 */
#include "base/memory/shared_memory.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdint.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <limits>
#include <string>

#include "base/files/scoped_file.h"
#include "base/logging.h"
#include "base/posix/eintr_wrapper.h"

namespace base {

// The size of 0 makes Create() fail until the caller sets one.
SharedMemoryCreateOptions::SharedMemoryCreateOptions()
    : type(SharedMemoryHandle::MACH), size(0), executable(false), share_read_only(false) {}

SharedMemory::SharedMemory()
    : mapped_memory_mechanism_(SharedMemoryHandle::MACH),
      readonly_mapped_file_(-1),
      memory_(nullptr),
      mapped_size_(0),
      read_only_(false),
      requested_size_(0) {}

// The initial mechanism is only a placeholder, since MapAt() records the real one when it
// succeeds.
SharedMemory::SharedMemory(const SharedMemoryHandle& handle, bool read_only)
    : shm_(handle),
      mapped_memory_mechanism_(SharedMemoryHandle::POSIX),
      readonly_mapped_file_(-1),
      memory_(nullptr),
      mapped_size_(0),
      read_only_(read_only),
      requested_size_(0) {}

SharedMemory::~SharedMemory() {
  Unmap();
  Close();
}

// static
bool SharedMemory::IsHandleValid(const SharedMemoryHandle& handle) {
  return handle.IsValid();
}

// static
SharedMemoryHandle SharedMemory::NULLHandle() {
  return SharedMemoryHandle();
}

// static
SharedMemoryHandle SharedMemory::DuplicateHandle(const SharedMemoryHandle& handle) {
  return handle.Duplicate();
}

bool SharedMemory::CreateAndMapAnonymous(size_t size) {
  SharedMemoryCreateOptions options;
  options.type = SharedMemoryHandle::MACH;
  options.size = size;
  // If Map() fails, the created region stays in shm_ until Close() or destruction.
  return Create(options) && Map(size);
}

// Fills shm_ with a new region without mapping it. On the POSIX path the members are set only
// after the last step that can fail, and the ScopedFDs close their descriptors on an early return.
bool SharedMemory::Create(const SharedMemoryCreateOptions& options) {
  DCHECK(!shm_.IsValid());
  if (options.size == 0)
    return false;
  if (options.size > static_cast<size_t>(std::numeric_limits<int>::max()))
    return false;

  // share_read_only has no effect on this path: Share() makes the read-only object on demand.
  if (options.type == SharedMemoryHandle::MACH) {
    shm_ = SharedMemoryHandle(static_cast<mach_vm_size_t>(options.size));
    requested_size_ = options.size;
    return shm_.IsValid();
  }

  // A sealed memfd: a holder of a descriptor, here or in a peer, can never
  // resize it under another's mapping.
  ScopedFD fd(CreateSealedSharedMemoryDescriptor(options.size));
  if (!fd.is_valid())
    return false;

  ScopedFD readonly_fd;
  if (options.share_read_only) {
    // A second, read-only descriptor of the same region for read-only sharing.
    const std::string path = "/proc/self/fd/" + std::to_string(fd.get());
    // Opening through /proc gives a new open file description with its own access mode; dup()
    // would keep the writable one.
    readonly_fd.reset(HANDLE_EINTR(open(path.c_str(), O_RDONLY | O_CLOEXEC)));
    if (!readonly_fd.is_valid()) {
      DPLOG(ERROR) << "Reopening a shared memory region read-only failed";
      return false;
    }
  }

  requested_size_ = options.size;
  // Both descriptors leave their ScopedFDs here, and Close() becomes responsible for closing them.
  shm_ = SharedMemoryHandle(FileDescriptor(fd.release(), false));
  readonly_mapped_file_ = readonly_fd.release();
  return true;
}

bool SharedMemory::Map(size_t bytes) {
  return MapAt(0, bytes);
}

bool SharedMemory::MapAt(off_t offset, size_t bytes) {
  if (!shm_.IsValid())
    return false;
  if (bytes > static_cast<size_t>(std::numeric_limits<int>::max()))
    return false;
  // A second mapping would overwrite the only record of the first one's address, leaving it mapped
  // with no way to undo it.
  if (memory_)
    return false;

  bool success = shm_.MapAt(offset, bytes, &memory_, read_only_);
  if (success) {
    mapped_size_ = bytes;
    // The low five bits must be zero: an address ending in 0x20 passes, one ending in 0x10 does
    // not.
    DCHECK_EQ(0U, reinterpret_cast<uintptr_t>(memory_) & (SharedMemory::MAP_MINIMUM_ALIGNMENT - 1));
    // Kept apart from shm_ because Close() resets shm_ to a MACH handle, and a POSIX mapping that
    // outlives it must still be undone with munmap().
    mapped_memory_mechanism_ = shm_.type_;
  } else {
    // A failed mmap() stores MAP_FAILED, which is not null. Left in place, it would look like a
    // live mapping to memory(), Unmap() and the next MapAt().
    memory_ = nullptr;
  }
  return success;
}

// Returns false when nothing is mapped, so calling it again is harmless. shm_ stays open and can
// be mapped again.
bool SharedMemory::Unmap() {
  if (!memory_)
    return false;

  switch (mapped_memory_mechanism_) {
    case SharedMemoryHandle::POSIX:
      munmap(memory_, mapped_size_);
      break;
    case SharedMemoryHandle::MACH:
      mach_vm_deallocate(mach_task_self(), reinterpret_cast<mach_vm_address_t>(memory_),
                         mapped_size_);
      break;
  }
  memory_ = nullptr;
  mapped_size_ = 0;
  return true;
}

SharedMemoryHandle SharedMemory::handle() const {
  switch (shm_.type_) {
    case SharedMemoryHandle::POSIX:
      // This carries the same descriptor number, not a duplicate, so it goes stale once Close()
      // runs.
      return SharedMemoryHandle(FileDescriptor(shm_.file_descriptor_.fd, false));
    case SharedMemoryHandle::MACH:
      return shm_;
  }
  return SharedMemoryHandle();
}

void SharedMemory::Close() {
  shm_.Close();
  // The type must be read before shm_ is reset, as a default handle is always MACH. The reset also
  // keeps a later Close() from closing the same descriptor number again.
  const bool was_posix = shm_.type_ == SharedMemoryHandle::POSIX;
  shm_ = SharedMemoryHandle();
  if (was_posix && readonly_mapped_file_ >= 0) {
    if (close(readonly_mapped_file_) != 0 && errno != EINTR)
      DPLOG(ERROR) << "close";
    readonly_mapped_file_ = -1;
  }
}

bool SharedMemory::ShareToProcess(ProcessHandle process, SharedMemoryHandle* new_handle) {
  return ShareToProcessCommon(process, new_handle, false, SHARE_CURRENT_MODE);
}

bool SharedMemory::ShareReadOnlyToProcess(ProcessHandle process, SharedMemoryHandle* new_handle) {
  return ShareToProcessCommon(process, new_handle, false, SHARE_READ_ONLY);
}

// Writes a new reference to |new_handle| and leaves this object's own handle and mapping as they
// are.
bool SharedMemory::Share(SharedMemoryHandle* new_handle, ShareMode share_mode) {
  if (shm_.type_ == SharedMemoryHandle::POSIX) {
    int handle_to_dup = -1;
    switch (share_mode) {
      case SHARE_CURRENT_MODE:
        handle_to_dup = shm_.file_descriptor_.fd;
        break;
      case SHARE_READ_ONLY:
        // A region made without read-only sharing cannot give it.
        CHECK_GE(readonly_mapped_file_, 0);
        handle_to_dup = readonly_mapped_file_;
        break;
    }

    // The duplicate has its own number, so either side can close its descriptor without affecting
    // the other.
    const int new_fd = HANDLE_EINTR(dup(handle_to_dup));
    if (new_fd < 0) {
      DPLOG(ERROR) << "dup() failed.";
      return false;
    }
    new_handle->type_ = SharedMemoryHandle::POSIX;
    new_handle->file_descriptor_.fd = new_fd;
    return true;
  }

  DCHECK(shm_.IsValid());
  bool success = false;
  switch (share_mode) {
    case SHARE_CURRENT_MODE:
      *new_handle = shm_.Duplicate();
      success = true;
      break;
    case SHARE_READ_ONLY: {
      // Still needed where DCHECK is compiled out, since GetSize() reports success with size 0 for
      // an invalid handle.
      if (!shm_.IsValid())
        return false;
      size_t size;
      CHECK(shm_.GetSize(&size));
      // A second object over the same memory, limited to reading.
      memory_object_size_t memory_size = size;
      mach_port_t named_right;
      // The size argument is also an output, so the new handle is built from memory_size and not
      // from size.
      kern_return_t kr = mach_make_memory_entry_64(mach_task_self(), &memory_size, 0, VM_PROT_READ,
                                                   &named_right, shm_.GetMemoryObject());
      if (kr != KERN_SUCCESS)
        return false;
      *new_handle = SharedMemoryHandle(named_right, memory_size, GetCurrentProcId());
      success = true;
      break;
    }
  }
  // Only MACH handles get here; SetOwnershipPassesToIPC() checks for that type.
  if (success)
    new_handle->SetOwnershipPassesToIPC(true);
  return success;
}

bool SharedMemory::ShareToProcessCommon(ProcessHandle /* process */,
                                        SharedMemoryHandle* new_handle,
                                        bool close_self,
                                        ShareMode share_mode) {
  // Sharing has to come first, because Close() resets shm_ and would leave nothing to duplicate.
  bool success = Share(new_handle, share_mode);
  if (close_self) {
    Unmap();
    Close();
  }
  return success;
}

}  // namespace base
