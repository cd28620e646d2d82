/*
 * Hands memfds with different seals to the adopt call and checks which ones become memory objects.
 * An adopted one is then mapped writable, unmapped and released; a refused one must come back
 * closed.
 */
#include "platform/mach/mach_memory.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include "gtest/gtest.h"

// A received descriptor becomes a memory object only when no holder can
// resize the region under a mapping of it.
TEST(MachMemoryTest, AdoptsOnlySealedRegions) {
  const int kSealed = F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL;
  const struct {
    // Without MFD_ALLOW_SEALING a memfd starts out with F_SEAL_SEAL, so no further seal can be
    // added; that case therefore uses 0 seals.
    unsigned memfd_flags;
    int seals;
    bool adopted;
  } kCases[] = {
      {MFD_ALLOW_SEALING, kSealed, true},
      {MFD_ALLOW_SEALING, F_SEAL_GROW | F_SEAL_SEAL, false},
      {MFD_ALLOW_SEALING, 0, false},
      {0, 0, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.seals);
    const int fd = memfd_create("region", c.memfd_flags);
    ASSERT_GE(fd, 0);
    // The size comes first, because F_SEAL_GROW would make this call fail.
    ASSERT_EQ(0, ftruncate(fd, 4096));
    if (c.seals) {
      ASSERT_EQ(0, fcntl(fd, F_ADD_SEALS, c.seals));
    }
    // The call takes fd over either way, so the test does not close it.
    const mach_port_t object = mach_memory_entry_adopt_descriptor(fd);
    EXPECT_EQ(c.adopted, object != MACH_PORT_NULL);
    if (object == MACH_PORT_NULL) {
      // Refused descriptors are closed.
      EXPECT_EQ(-1, fcntl(fd, F_GETFD));
      continue;
    }
    mach_vm_address_t address = 0;
    EXPECT_EQ(KERN_SUCCESS, mach_vm_map(mach_task_self(), &address, 4096, 0, 0, object, 0, false,
                                        VM_PROT_READ | VM_PROT_WRITE, VM_PROT_READ | VM_PROT_WRITE,
                                        VM_INHERIT_NONE));
    EXPECT_EQ(KERN_SUCCESS, mach_vm_deallocate(mach_task_self(), address, 4096));
    EXPECT_EQ(KERN_SUCCESS, mach_port_deallocate(mach_task_self(), object));
  }
}
