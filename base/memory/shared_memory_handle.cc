/*
 * Represents a shared region as either a POSIX descriptor or a MACH memory object, with type_
 * deciding which fields count. Copying and assigning are shallow: both handles then name the same
 * descriptor or right. Duplicate() takes a new reference, and Close() gives one up, so each
 * duplicate needs its own Close(). CreateSealedSharedMemoryDescriptor() supplies new POSIX
 * regions, while the constructor that takes only a size makes MACH ones.
 */
#include "base/memory/shared_memory_handle.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/logging.h"
#include "base/posix/eintr_wrapper.h"

namespace base {

namespace {

// What every region is sealed with once sized: its size is fixed for good.
const int kSharedMemorySeals = F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL;

}  // namespace

// Returns a descriptor the caller must close, or -1 on failure.
int CreateSealedSharedMemoryDescriptor(size_t size) {
  // Without MFD_ALLOW_SEALING the file would refuse the seals added below.
  const int fd = HANDLE_EINTR(memfd_create("shared_memory", MFD_CLOEXEC | MFD_ALLOW_SEALING));
  if (fd < 0) {
    DPLOG(ERROR) << "memfd_create failed";
    return -1;
  }
  // The size must be set before the seals are added, since F_SEAL_GROW would make ftruncate()
  // fail. F_SEAL_SEAL then blocks any later change to the set of seals.
  if (HANDLE_EINTR(ftruncate(fd, static_cast<off_t>(size))) != 0 ||
      fcntl(fd, F_ADD_SEALS, kSharedMemorySeals) != 0) {
    DPLOG(ERROR) << "Sizing and sealing a shared memory region failed";
    close(fd);
    return -1;
  }
  return fd;
}

SharedMemoryHandle::SharedMemoryHandle()
    : type_(MACH),
      memory_object_(MACH_PORT_NULL),
      size_(0),
      pid_(0),
      ownership_passes_to_ipc_(false) {}

SharedMemoryHandle::SharedMemoryHandle(const FileDescriptor& file_descriptor)
    : type_(POSIX),
      file_descriptor_(file_descriptor),
      memory_object_(MACH_PORT_NULL),
      size_(0),
      pid_(0),
      ownership_passes_to_ipc_(false) {}

// A constructor cannot return failure, so a failed allocation leaves the handle invalid and
// callers must test IsValid().
SharedMemoryHandle::SharedMemoryHandle(mach_vm_size_t size) : SharedMemoryHandle() {
  mach_port_t named_right;
  memory_object_size_t actual_size = size;
  kern_return_t kr = mach_make_memory_entry_64(mach_task_self(), &actual_size, 0,
                                               MAP_MEM_NAMED_CREATE | VM_PROT_READ | VM_PROT_WRITE,
                                               &named_right, MACH_PORT_NULL);
  if (kr != KERN_SUCCESS) {
    memory_object_ = MACH_PORT_NULL;
    return;
  }
  memory_object_ = named_right;
  // Stores the size the kernel reported, which may differ from the one requested.
  size_ = actual_size;
  pid_ = GetCurrentProcId();
  ownership_passes_to_ipc_ = false;
}

SharedMemoryHandle::SharedMemoryHandle(mach_port_t memory_object,
                                       mach_vm_size_t size,
                                       ProcessId pid)
    : type_(MACH),
      memory_object_(memory_object),
      size_(size),
      pid_(pid),
      ownership_passes_to_ipc_(false) {}

SharedMemoryHandle::SharedMemoryHandle(const SharedMemoryHandle& handle) {
  CopyRelevantData(handle);
}

// The previous descriptor or right is overwritten, not closed, so an owner must call Close()
// before assigning.
SharedMemoryHandle& SharedMemoryHandle::operator=(const SharedMemoryHandle& handle) {
  if (this == &handle)
    return *this;
  CopyRelevantData(handle);
  return *this;
}

// Failure shows up as an invalid handle. When dup() fails for a POSIX handle the result is a
// default one of type MACH, so test IsValid() and not the type.
SharedMemoryHandle SharedMemoryHandle::Duplicate() const {
  switch (type_) {
    case POSIX: {
      if (!IsValid())
        return SharedMemoryHandle();
      int duped_fd;
      do {
        duped_fd = dup(file_descriptor_.fd);
      } while (duped_fd < 0 && errno == EINTR);
      if (duped_fd < 0)
        return SharedMemoryHandle();
      return SharedMemoryHandle(FileDescriptor(duped_fd, true));
    }
    case MACH: {
      if (!IsValid())
        return SharedMemoryHandle(MACH_PORT_NULL, 0, 0);
      // One more user reference to the same right.
      kern_return_t kr =
          mach_port_mod_refs(mach_task_self(), memory_object_, MACH_PORT_RIGHT_SEND, 1);
      DCHECK_EQ(kr, KERN_SUCCESS);
      // The flag is set on the copy alone; this handle keeps its own value.
      SharedMemoryHandle handle(*this);
      handle.SetOwnershipPassesToIPC(true);
      return handle;
    }
  }
  return SharedMemoryHandle();
}

bool SharedMemoryHandle::operator==(const SharedMemoryHandle& handle) const {
  // Invalid handles are equal whatever their types, so a POSIX handle with descriptor -1 equals a
  // default MACH one.
  if (!IsValid() && !handle.IsValid())
    return true;
  if (type_ != handle.type_)
    return false;
  switch (type_) {
    case POSIX:
      // Compares numbers, not regions: descriptor 5 and its duplicate 7 are unequal. A MACH
      // duplicate names the same right and does compare equal.
      return file_descriptor_.fd == handle.file_descriptor_.fd;
    case MACH:
      return memory_object_ == handle.memory_object_ && size_ == handle.size_ &&
             pid_ == handle.pid_;
  }
  return false;
}

bool SharedMemoryHandle::operator!=(const SharedMemoryHandle& handle) const {
  return !(*this == handle);
}

bool SharedMemoryHandle::IsValid() const {
  switch (type_) {
    case POSIX:
      return file_descriptor_.fd >= 0;
    case MACH:
      return memory_object_ != MACH_PORT_NULL;
  }
  return false;
}

mach_port_t SharedMemoryHandle::GetMemoryObject() const {
  DCHECK_EQ(type_, MACH);
  return memory_object_;
}

const FileDescriptor& SharedMemoryHandle::GetFileDescriptor() const {
  DCHECK_EQ(type_, POSIX);
  return file_descriptor_;
}

// Tells whether |bytes| fit in the region now and will keep fitting. The seals matter because
// touching a mapping beyond the end of a file that has shrunk raises SIGBUS.
bool SharedMemoryHandle::IsSealedAndHolds(size_t bytes) const {
  if (!IsValid())
    return false;
  const int fd =
      type_ == POSIX ? file_descriptor_.fd : mach_memory_entry_descriptor(memory_object_);
  if (fd < 0)
    return false;
  const int seals = fcntl(fd, F_GET_SEALS);
  // The sign test is essential: an error result of -1 has every bit set and would pass the mask
  // test. All three seals must be present.
  if (seals < 0 || (seals & kSharedMemorySeals) != kSharedMemorySeals)
    return false;
  struct stat st;
  // A negative size is rejected before the cast, which would turn it into a huge value. A region
  // of 8192 bytes holds 8192 but not 8193.
  return fstat(fd, &st) == 0 && st.st_size >= 0 && static_cast<uint64_t>(st.st_size) >= bytes;
}

// An invalid handle counts as success with size 0. When this returns false, |size| has not been
// written.
bool SharedMemoryHandle::GetSize(size_t* size) const {
  if (!IsValid()) {
    *size = 0;
    return true;
  }
  switch (type_) {
    case POSIX: {
      struct stat st;
      if (fstat(file_descriptor_.fd, &st) != 0)
        return false;
      if (st.st_size < 0)
        return false;
      *size = static_cast<size_t>(st.st_size);
      return true;
    }
    case MACH:
      *size = static_cast<size_t>(size_);
      return true;
  }
  return false;
}

// |memory| is written even on failure, with MAP_FAILED in the POSIX case, so callers must go by
// the return value. For POSIX, mmap() rejects a length of 0 and an offset that is not a multiple
// of the page size.
bool SharedMemoryHandle::MapAt(off_t offset, size_t bytes, void** memory, bool read_only) {
  DCHECK(IsValid());
  switch (type_) {
    case POSIX:
      *memory = mmap(nullptr, bytes, PROT_READ | (read_only ? 0 : PROT_WRITE), MAP_SHARED,
                     file_descriptor_.fd, offset);
      return *memory != MAP_FAILED;
    case MACH: {
      // A port name has meaning only in the process that holds the right.
      DCHECK_EQ(pid_, GetCurrentProcId());
      // VM_FLAGS_ANYWHERE lets the kernel choose the address. VM_PROT_IS_MASK trims the maximum
      // protection to what the object allows, so a read-only object can still be mapped for
      // reading.
      mach_vm_address_t address = 0;
      kern_return_t kr =
          mach_vm_map(mach_task_self(), &address, bytes, 0, VM_FLAGS_ANYWHERE, memory_object_,
                      static_cast<memory_object_offset_t>(offset), false,
                      VM_PROT_READ | (read_only ? 0 : VM_PROT_WRITE),
                      VM_PROT_READ | VM_PROT_WRITE | VM_PROT_IS_MASK, VM_INHERIT_NONE);
      *memory = reinterpret_cast<void*>(address);
      return kr == KERN_SUCCESS;
    }
  }
  return false;
}

// The fields keep their values, so the owner must reset the handle afterwards, as
// SharedMemory::Close() does; a second call would act on a stale number.
void SharedMemoryHandle::Close() const {
  if (!IsValid())
    return;
  switch (type_) {
    case POSIX:
      // On Linux the descriptor is released even when close() reports EINTR, so retrying could
      // close an unrelated descriptor that reused the number.
      if (close(file_descriptor_.fd) != 0 && errno != EINTR)
        DPLOG(ERROR) << "Error closing fd";
      break;
    case MACH: {
      // Drops one user reference, matching the one Duplicate() adds; other handles with references
      // to the same right still work.
      kern_return_t kr = mach_port_deallocate(mach_task_self(), memory_object_);
      if (kr != KERN_SUCCESS)
        LOG(ERROR) << "Error deallocating mach port: " << kr;
      break;
    }
  }
}

// Only records the choice; Close() does not consult it.
void SharedMemoryHandle::SetOwnershipPassesToIPC(bool ownership_passes) {
  DCHECK_EQ(type_, MACH);
  ownership_passes_to_ipc_ = ownership_passes;
}

bool SharedMemoryHandle::OwnershipPassesToIPC() const {
  DCHECK_EQ(type_, MACH);
  return ownership_passes_to_ipc_;
}

// Takes no new reference. Fields that belong to the other type are reset, so a handle that changes
// type keeps nothing from its former one.
void SharedMemoryHandle::CopyRelevantData(const SharedMemoryHandle& handle) {
  type_ = handle.type_;
  switch (type_) {
    case POSIX:
      file_descriptor_ = handle.file_descriptor_;
      memory_object_ = MACH_PORT_NULL;
      size_ = 0;
      pid_ = 0;
      ownership_passes_to_ipc_ = false;
      break;
    case MACH:
      file_descriptor_ = FileDescriptor();
      memory_object_ = handle.memory_object_;
      size_ = handle.size_;
      pid_ = handle.pid_;
      ownership_passes_to_ipc_ = handle.ownership_passes_to_ipc_;
      break;
  }
}

}  // namespace base
