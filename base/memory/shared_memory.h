#ifndef BASE_MEMORY_SHARED_MEMORY_H_
#define BASE_MEMORY_SHARED_MEMORY_H_

#include <stddef.h>
#include <stdio.h>
#include <sys/types.h>

#include <string>

#include "base/files/scoped_file.h"
#include "base/memory/shared_memory_handle.h"
#include "base/process/process_handle.h"

namespace base {

class FilePath;

struct SharedMemoryCreateOptions {
  SharedMemoryCreateOptions();

  SharedMemoryHandle::Type type;
  size_t size;
  bool executable;
  // POSIX only: also keep a read-only descriptor, so that the region can be
  // shared read-only.
  bool share_read_only;
};

// A region of memory that can be mapped into more than one process. One
// mapping at a time; the destructor unmaps and closes.
class SharedMemory {
 public:
  enum ShareMode {
    SHARE_READ_ONLY = 0,
    SHARE_CURRENT_MODE = 1,
  };

  // Every mapping starts on this boundary.
  enum { MAP_MINIMUM_ALIGNMENT = 32 };

  SharedMemory();
  // Takes over |handle|.
  SharedMemory(const SharedMemoryHandle& handle, bool read_only);
  SharedMemory(const SharedMemory&) = delete;
  SharedMemory& operator=(const SharedMemory&) = delete;
  ~SharedMemory();

  static bool IsHandleValid(const SharedMemoryHandle& handle);
  static SharedMemoryHandle NULLHandle();
  static SharedMemoryHandle DuplicateHandle(const SharedMemoryHandle& handle);

  // Creates a MACH region and maps it.
  bool CreateAndMapAnonymous(size_t size);
  // Sizes of 0 or above INT_MAX fail.
  bool Create(const SharedMemoryCreateOptions& options);

  bool Map(size_t bytes);
  bool MapAt(off_t offset, size_t bytes);
  bool Unmap();

  size_t requested_size() const { return requested_size_; }
  size_t mapped_size() const { return mapped_size_; }
  void* memory() const { return memory_; }

  // Borrowed: the object keeps ownership.
  SharedMemoryHandle handle() const;

  void Close();

  // An independent handle for another process, which must close it.
  bool ShareToProcess(ProcessHandle process, SharedMemoryHandle* new_handle);
  // The same, limited to reading.
  bool ShareReadOnlyToProcess(ProcessHandle process, SharedMemoryHandle* new_handle);
  // Shares in |share_mode|; with |close_self| this object then unmaps and
  // closes, whatever the share gave. The process is not used here.
  bool ShareToProcessCommon(ProcessHandle process,
                            SharedMemoryHandle* new_handle,
                            bool close_self,
                            ShareMode share_mode);

 private:
  bool Share(SharedMemoryHandle* new_handle, ShareMode share_mode);

  SharedMemoryHandle shm_;
  // How the current mapping is undone.
  SharedMemoryHandle::Type mapped_memory_mechanism_;
  int readonly_mapped_file_;
  void* memory_;
  size_t mapped_size_;
  bool read_only_;
  size_t requested_size_;
};

}  // namespace base

#endif  // BASE_MEMORY_SHARED_MEMORY_H_
