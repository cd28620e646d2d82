#include "platform/mach/mach_memory.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <mutex>

namespace {

struct MemoryEntry {
  int fd;
  int user_refs;
  bool read_only;
  uint64_t size;
};

// The port name space of this task. Names are never reused while a process
// runs, so a stale name cannot reach another object.
struct PortTable {
  std::mutex lock;
  std::map<mach_port_t, MemoryEntry> entries;
  mach_port_t next_name = 0x103;
};

PortTable& Table() {
  static PortTable* table = new PortTable;
  return *table;
}

mach_port_t AddEntry(int fd, bool read_only, uint64_t size) {
  PortTable& table = Table();
  std::lock_guard<std::mutex> guard(table.lock);
  mach_port_t name = table.next_name;
  table.next_name += 4;
  table.entries[name] = MemoryEntry{fd, 1, read_only, size};
  return name;
}

bool LookUp(mach_port_t name, MemoryEntry* entry) {
  PortTable& table = Table();
  std::lock_guard<std::mutex> guard(table.lock);
  auto it = table.entries.find(name);
  if (it == table.entries.end())
    return false;
  *entry = it->second;
  return true;
}

int RetryOpen(const char* path, int flags) {
  int fd;
  do {
    fd = open(path, flags);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

}  // namespace

mach_port_t mach_task_self() {
  return 0x203;
}

kern_return_t mach_make_memory_entry_64(mach_port_t target_task,
                                        memory_object_size_t* size,
                                        memory_object_offset_t /* offset */,
                                        vm_prot_t permission,
                                        mach_port_t* object_handle,
                                        mach_port_t parent_entry) {
  if (target_task != mach_task_self() || !size || !object_handle)
    return KERN_INVALID_ARGUMENT;

  if (permission & MAP_MEM_NAMED_CREATE) {
    int fd = memfd_create("shared_memory", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd < 0)
      return KERN_RESOURCE_SHORTAGE;
    int rv;
    do {
      rv = ftruncate(fd, static_cast<off_t>(*size));
    } while (rv < 0 && errno == EINTR);
    // Sealed once sized: no holder of the descriptor can resize the object
    // under another's mapping.
    if (rv < 0 || fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL) != 0) {
      close(fd);
      return KERN_RESOURCE_SHORTAGE;
    }
    *object_handle = AddEntry(fd, false, *size);
    return KERN_SUCCESS;
  }

  MemoryEntry parent;
  if (!LookUp(parent_entry, &parent))
    return KERN_INVALID_NAME;
  if ((permission & VM_PROT_WRITE) && parent.read_only)
    return KERN_PROTECTION_FAILURE;
  if (permission & VM_PROT_WRITE)
    return KERN_INVALID_ARGUMENT;  // Only read-only sub-objects are made.

  // A read-only reopen: mappings of it can never be made writable.
  char path[64];
  snprintf(path, sizeof(path), "/proc/self/fd/%d", parent.fd);
  int fd = RetryOpen(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return KERN_FAILURE;
  *size = parent.size;
  *object_handle = AddEntry(fd, true, parent.size);
  return KERN_SUCCESS;
}

kern_return_t mach_vm_map(mach_port_t target_task,
                          mach_vm_address_t* address,
                          mach_vm_size_t size,
                          mach_vm_offset_t /* mask */,
                          int /* flags */,
                          mach_port_t object,
                          memory_object_offset_t offset,
                          boolean_t /* copy */,
                          vm_prot_t cur_protection,
                          vm_prot_t /* max_protection */,
                          vm_inherit_t inheritance) {
  if (target_task != mach_task_self() || !address || size == 0)
    return KERN_INVALID_ARGUMENT;
  MemoryEntry entry;
  if (!LookUp(object, &entry))
    return KERN_INVALID_NAME;
  if ((cur_protection & VM_PROT_WRITE) && entry.read_only)
    return KERN_PROTECTION_FAILURE;

  int prot = PROT_READ | ((cur_protection & VM_PROT_WRITE) ? PROT_WRITE : 0);
  void* memory = mmap(nullptr, static_cast<size_t>(size), prot, MAP_SHARED, entry.fd,
                      static_cast<off_t>(offset));
  if (memory == MAP_FAILED)
    return errno == EACCES ? KERN_PROTECTION_FAILURE : KERN_NO_SPACE;
  if (inheritance == VM_INHERIT_NONE)
    madvise(memory, static_cast<size_t>(size), MADV_DONTFORK);
  *address = reinterpret_cast<mach_vm_address_t>(memory);
  return KERN_SUCCESS;
}

kern_return_t mach_vm_deallocate(mach_port_t target_task,
                                 mach_vm_address_t address,
                                 mach_vm_size_t size) {
  if (target_task != mach_task_self())
    return KERN_INVALID_ARGUMENT;
  if (size == 0)
    return KERN_SUCCESS;
  if (munmap(reinterpret_cast<void*>(address), static_cast<size_t>(size)) != 0)
    return KERN_INVALID_ADDRESS;
  return KERN_SUCCESS;
}

kern_return_t mach_port_mod_refs(mach_port_t task,
                                 mach_port_name_t name,
                                 mach_port_right_t right,
                                 mach_port_delta_t delta) {
  if (task != mach_task_self() || right != MACH_PORT_RIGHT_SEND)
    return KERN_INVALID_ARGUMENT;
  int fd_to_close = -1;
  {
    PortTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    auto it = table.entries.find(name);
    if (it == table.entries.end())
      return KERN_INVALID_NAME;
    if (it->second.user_refs + delta < 0)
      return KERN_INVALID_RIGHT;
    it->second.user_refs += delta;
    if (it->second.user_refs == 0) {
      fd_to_close = it->second.fd;
      table.entries.erase(it);
    }
  }
  if (fd_to_close >= 0)
    close(fd_to_close);
  return KERN_SUCCESS;
}

kern_return_t mach_port_deallocate(mach_port_t task, mach_port_name_t name) {
  return mach_port_mod_refs(task, name, MACH_PORT_RIGHT_SEND, -1);
}

int mach_memory_entry_descriptor(mach_port_t object) {
  MemoryEntry entry;
  return LookUp(object, &entry) ? entry.fd : -1;
}

mach_port_t mach_memory_entry_adopt_descriptor(int fd) {
  struct stat st;
  int flags = fcntl(fd, F_GETFL);
  // Only a region whose size no holder can change is safe to map.
  const int seals = fd < 0 ? -1 : fcntl(fd, F_GET_SEALS);
  const int kSeals = F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL;
  if (fd < 0 || flags < 0 || seals < 0 || (seals & kSeals) != kSeals || fstat(fd, &st) != 0) {
    if (fd >= 0)
      close(fd);
    return MACH_PORT_NULL;
  }
  return AddEntry(fd, (flags & O_ACCMODE) == O_RDONLY, static_cast<uint64_t>(st.st_size));
}
