#ifndef BASE_MEMORY_SHARED_MEMORY_HANDLE_H_
#define BASE_MEMORY_SHARED_MEMORY_HANDLE_H_

#include <stddef.h>
#include <stdint.h>
#include <sys/types.h>

#include "base/file_descriptor_posix.h"
#include "base/process/process_handle.h"
#include "platform/mach/mach_memory.h"

namespace base {

// A transferable reference to a shared memory region: a file descriptor
// (POSIX) or a memory object right (MACH). Copying copies the fields; it
// duplicates neither the right nor the descriptor.
class SharedMemoryHandle {
 public:
  enum Type {
    POSIX,
    MACH,
  };

  // An invalid MACH handle.
  SharedMemoryHandle();
  explicit SharedMemoryHandle(const FileDescriptor& file_descriptor);
  // Makes a new memory object of |size| bytes; invalid on failure.
  explicit SharedMemoryHandle(mach_vm_size_t size);
  // Wraps an existing right.
  SharedMemoryHandle(mach_port_t memory_object, mach_vm_size_t size, ProcessId pid);

  SharedMemoryHandle(const SharedMemoryHandle& handle);
  SharedMemoryHandle& operator=(const SharedMemoryHandle& handle);

  // An independent reference the receiver must close: a new descriptor, or
  // one more reference to the right (with ownership passing to IPC).
  SharedMemoryHandle Duplicate() const;

  bool operator==(const SharedMemoryHandle& handle) const;
  bool operator!=(const SharedMemoryHandle& handle) const;

  Type GetType() const { return type_; }
  bool IsValid() const;

  mach_port_t GetMemoryObject() const;
  const FileDescriptor& GetFileDescriptor() const;

  // The region's size in bytes; 0 and true for an invalid handle.
  bool GetSize(size_t* size) const;

  // True when no holder of a descriptor of the region (another process
  // included) can change its size, which holds at least |bytes|: a mapping
  // of |bytes| then never faults for want of backing. Regions from
  // SharedMemory::Create are sealed so.
  bool IsSealedAndHolds(size_t bytes) const;

  // Maps |bytes| from |offset|. A MACH handle maps only in the process that
  // made it.
  bool MapAt(off_t offset, size_t bytes, void** memory, bool read_only);

  void Close() const;

  void SetOwnershipPassesToIPC(bool ownership_passes);
  bool OwnershipPassesToIPC() const;

 private:
  friend class SharedMemory;

  void CopyRelevantData(const SharedMemoryHandle& handle);

  Type type_;

  // POSIX.
  FileDescriptor file_descriptor_;

  // MACH.
  mach_port_t memory_object_;
  mach_vm_size_t size_;
  ProcessId pid_;
  bool ownership_passes_to_ipc_;
};

// A new anonymous region of |size| bytes, sealed as IsSealedAndHolds()
// wants; its descriptor (close-on-exec), or -1.
int CreateSealedSharedMemoryDescriptor(size_t size);

}  // namespace base

#endif  // BASE_MEMORY_SHARED_MEMORY_HANDLE_H_
