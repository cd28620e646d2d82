#include "base/mac/scoped_mach_vm.h"

#include <algorithm>

#include "base/logging.h"

namespace base {
namespace mac {

void ScopedMachVM::reset(mach_vm_address_t address, mach_vm_size_t size) {
  DCHECK_EQ(address % 4096, 0u);
  DCHECK_EQ(size % 4096, 0u);

  if (size_) {
    // Free the part of the old region below the new one...
    if (address_ < address) {
      mach_vm_deallocate(mach_task_self(), address_,
                         std::min(static_cast<mach_vm_size_t>(address - address_), size_));
    }
    // ...and the part above its end; the overlap stays.
    if (address_ + size_ > address + size) {
      mach_vm_address_t deallocate_start = std::max(address_, address + size);
      mach_vm_deallocate(mach_task_self(), deallocate_start, address_ + size_ - deallocate_start);
    }
  }

  address_ = address;
  size_ = size;
}

}  // namespace mac
}  // namespace base
