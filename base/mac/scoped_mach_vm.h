#ifndef BASE_MAC_SCOPED_MACH_VM_H_
#define BASE_MAC_SCOPED_MACH_VM_H_

#include <stddef.h>
#include <stdint.h>

#include "platform/mach/mach_memory.h"

namespace base {
namespace mac {

// Owns a page-aligned region of this process's virtual memory and frees it
// when replaced or destroyed. Replacing it with an overlapping region frees
// only the pages outside the new one.
class ScopedMachVM {
 public:
  explicit ScopedMachVM(mach_vm_address_t address = 0, mach_vm_size_t size = 0)
      : address_(address), size_(size) {}
  ScopedMachVM(const ScopedMachVM&) = delete;
  ScopedMachVM& operator=(const ScopedMachVM&) = delete;
  ~ScopedMachVM() {
    if (size_)
      mach_vm_deallocate(mach_task_self(), address_, size_);
  }

  // Both must be multiples of 4096.
  void reset(mach_vm_address_t address = 0, mach_vm_size_t size = 0);

  mach_vm_address_t address() const { return address_; }
  mach_vm_size_t size() const { return size_; }

 private:
  mach_vm_address_t address_;
  mach_vm_size_t size_;
};

}  // namespace mac
}  // namespace base

#endif  // BASE_MAC_SCOPED_MACH_VM_H_
