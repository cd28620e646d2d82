/*
 * Tests shared memory regions and the handles that refer to them: creation, mapping, sharing
 * within the process and with a child, sealing against resizing, and handle equality and
 * duplication. The parameterized cases run for both handle kinds, POSIX and MACH, and build their
 * regions through Options(). Shared handles given to a SharedMemory object are left to it, while
 * those a test keeps for itself are closed by hand.
 */
#include "base/memory/shared_memory.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdint.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "base/files/file_util.h"
#include "base/files/scoped_file.h"
#include "base/process/launch.h"
#include "base/process/process_test_util.h"
#include "base/strings/stringprintf.h"
#include "gtest/gtest.h"

namespace base {
namespace {

SharedMemoryCreateOptions Options(SharedMemoryHandle::Type type,
                                  size_t size,
                                  bool share_read_only = false) {
  SharedMemoryCreateOptions options;
  options.type = type;
  options.size = size;
  options.share_read_only = share_read_only;
  return options;
}

class SharedMemoryTest : public testing::TestWithParam<SharedMemoryHandle::Type> {};

TEST_P(SharedMemoryTest, CreateRefusesBadSizes) {
  // Zero and 2147483648, one past INT_MAX. The cast comes before the addition, which would
  // overflow in int.
  for (size_t size : {static_cast<size_t>(0), static_cast<size_t>(INT_MAX) + 1}) {
    SharedMemory memory;
    EXPECT_FALSE(memory.Create(Options(GetParam(), size)));
    EXPECT_FALSE(memory.handle().IsValid());
  }
}

TEST_P(SharedMemoryTest, MapUnmapAndWriteThrough) {
  SharedMemory memory;
  ASSERT_TRUE(memory.Create(Options(GetParam(), 100)));
  EXPECT_EQ(100u, memory.requested_size());
  ASSERT_TRUE(memory.Map(100));
  EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(memory.memory()) % SharedMemory::MAP_MINIMUM_ALIGNMENT);
  void* first = memory.memory();
  // Mapping again while mapped must fail and leave the first mapping where it was.
  EXPECT_FALSE(memory.MapAt(0, 100));
  EXPECT_EQ(first, memory.memory());
  memcpy(memory.memory(), "hello", 5);

  // A second object over a shared handle sees the same bytes.
  SharedMemoryHandle shared;
  ASSERT_TRUE(memory.ShareToProcess(GetCurrentProcessHandle(), &shared));
  SharedMemory other(shared, false);
  ASSERT_TRUE(other.Map(100));
  EXPECT_EQ(0, memcmp(other.memory(), "hello", 5));
  // Writing back through the second mapping turns "hello" into "jello" in the first, so the two
  // share pages rather than hold copies.
  memcpy(other.memory(), "j", 1);
  EXPECT_EQ(0, memcmp(memory.memory(), "jello", 5));

  EXPECT_TRUE(memory.Unmap());
  EXPECT_FALSE(memory.Unmap());
  EXPECT_EQ(nullptr, memory.memory());
  EXPECT_EQ(0u, memory.mapped_size());
}

TEST_P(SharedMemoryTest, ReadOnlyShareCannotBeWritten) {
  SharedMemory memory;
  // The last argument sets share_read_only, without which a POSIX region dies on a read-only
  // share.
  ASSERT_TRUE(memory.Create(Options(GetParam(), 4096, true)));
  SharedMemoryHandle read_only;
  // Unmapped while shared; stays so.
  ASSERT_TRUE(memory.ShareReadOnlyToProcess(GetCurrentProcessHandle(), &read_only));
  EXPECT_EQ(nullptr, memory.memory());
  // Sharing read-only does not restrict the region's own handle, which still maps for writing.
  ASSERT_TRUE(memory.Map(4096));
  memcpy(memory.memory(), "data", 4);

  // The duplicate gives this object a reference of its own, leaving read_only for the reader
  // below. Passing false asks for a writable mapping, which the read-only handle must refuse.
  SharedMemory writable_attempt(read_only.Duplicate(), false);
  EXPECT_FALSE(writable_attempt.Map(4096));
  SharedMemory reader(read_only, true);
  ASSERT_TRUE(reader.Map(4096));
  EXPECT_EQ(0, memcmp(reader.memory(), "data", 4));
}

// Nobody holding a descriptor of a region, read-only or not, can resize it.
TEST_P(SharedMemoryTest, RegionsAreSealedAgainstResizing) {
  SharedMemory memory;
  ASSERT_TRUE(memory.Create(Options(GetParam(), 4096, true)));
  SharedMemoryHandle read_only;
  ASSERT_TRUE(memory.ShareReadOnlyToProcess(GetCurrentProcessHandle(), &read_only));
  // The list copies the handles' fields only and adds no reference, so the single Close() after
  // the loop is enough.
  for (const SharedMemoryHandle& handle : {memory.handle(), read_only}) {
    EXPECT_TRUE(handle.IsSealedAndHolds(4096));
    EXPECT_TRUE(handle.IsSealedAndHolds(1));
    // One byte more than the region holds must be refused, sealed or not.
    EXPECT_FALSE(handle.IsSealedAndHolds(4097));
    const int fd = handle.GetType() == SharedMemoryHandle::POSIX
                       ? handle.GetFileDescriptor().fd
                       : mach_memory_entry_descriptor(handle.GetMemoryObject());
    ASSERT_GE(fd, 0);
    // From 4096 bytes, 0 and 100 try to shrink the region and 8192 tries to grow it.
    for (off_t size : {0, 100, 8192})
      EXPECT_NE(0, ftruncate(fd, size)) << size;
    // The set of seals must be closed too, or one holder could add a write seal and stop the
    // others from writing.
    EXPECT_NE(0, fcntl(fd, F_ADD_SEALS, F_SEAL_WRITE));
  }
  read_only.Close();
}

TEST(SharedMemoryHandleTest, UnsealedRegionsAreNotSealed) {
  // Without MFD_ALLOW_SEALING the kernel starts a memfd with F_SEAL_SEAL alone, and with it, with
  // no seals. Neither stops a resize.
  for (unsigned flags : {0u, static_cast<unsigned>(MFD_ALLOW_SEALING)}) {
    ScopedFD fd(memfd_create("plain", flags));
    ASSERT_TRUE(fd.is_valid());
    ASSERT_EQ(0, ftruncate(fd.get(), 4096));
    EXPECT_FALSE(SharedMemoryHandle(FileDescriptor(fd.get(), false)).IsSealedAndHolds(4096));
  }
  // Sealed against growing only: it could still be shrunk.
  ScopedFD fd(memfd_create("grow", MFD_ALLOW_SEALING));
  ASSERT_EQ(0, ftruncate(fd.get(), 4096));
  // F_SEAL_SEAL fixes the set here, so the missing shrink seal can never be added.
  ASSERT_EQ(0, fcntl(fd.get(), F_ADD_SEALS, F_SEAL_GROW | F_SEAL_SEAL));
  EXPECT_FALSE(SharedMemoryHandle(FileDescriptor(fd.get(), false)).IsSealedAndHolds(4096));
  // An invalid handle has size 0, which would hold 0 bytes, yet it must not count as sealed.
  EXPECT_FALSE(SharedMemoryHandle().IsSealedAndHolds(0));
}

// The instances are named by position: Kinds/SharedMemoryTest.SharedToAChild/0 is POSIX and /1 is
// MACH.
INSTANTIATE_TEST_SUITE_P(Kinds,
                         SharedMemoryTest,
                         testing::Values(SharedMemoryHandle::POSIX, SharedMemoryHandle::MACH));

TEST(SharedMemoryBasicTest, CreateAndMapAnonymous) {
  SharedMemory memory;
  ASSERT_TRUE(memory.CreateAndMapAnonymous(10000));
  EXPECT_EQ(SharedMemoryHandle::MACH, memory.handle().GetType());
  memset(memory.memory(), 0xab, 10000);
  // Index 9999 is the last byte asked for. It is read as uint8_t because 0xab in a signed char
  // would compare as negative.
  EXPECT_EQ(0xab, static_cast<uint8_t*>(memory.memory())[9999]);
}

TEST(SharedMemoryBasicTest, PosixBackingFileIsUnlinked) {
  SharedMemory memory;
  ASSERT_TRUE(memory.Create(Options(SharedMemoryHandle::POSIX, 64)));
  char target[PATH_MAX] = {};
  std::string link = StringPrintf("/proc/self/fd/%d", memory.handle().GetFileDescriptor().fd);
  // readlink does not terminate its result; the zeroed buffer and the byte held back do.
  ASSERT_GT(readlink(link.c_str(), target, sizeof(target) - 1), 0);
  // Linux appends " (deleted)" to the link of an open file that no longer has a name.
  EXPECT_NE(nullptr, strstr(target, " (deleted)")) << target;
  size_t size = 0;
  EXPECT_TRUE(memory.handle().GetSize(&size));
  EXPECT_EQ(64u, size);
}

TEST(SharedMemoryDeathTest, PosixReadOnlyShareNeedsTheFlag) {
  SharedMemory memory;
  ASSERT_TRUE(memory.Create(Options(SharedMemoryHandle::POSIX, 64)));
  SharedMemoryHandle handle;
  // The pattern is matched against the dying process's stderr, so a crash for some other reason
  // does not pass.
  EXPECT_DEATH(memory.ShareReadOnlyToProcess(GetCurrentProcessHandle(), &handle),
               "readonly_mapped_file_ >= 0");
}

TEST(SharedMemoryHandleTest, EqualityAndDuplicate) {
  EXPECT_EQ(SharedMemoryHandle(), SharedMemoryHandle());
  EXPECT_FALSE(SharedMemoryHandle().IsValid());

  SharedMemoryHandle mach(static_cast<mach_vm_size_t>(4096));
  ASSERT_TRUE(mach.IsValid());
  EXPECT_NE(mach, SharedMemoryHandle(FileDescriptor(3, false)));
  // The same right with another size is a different handle.
  EXPECT_NE(mach, SharedMemoryHandle(mach.GetMemoryObject(), 8192, GetCurrentProcId()));
  // Descriptors compare by number; the flag beside it does not count.
  EXPECT_EQ(SharedMemoryHandle(FileDescriptor(3, false)),
            SharedMemoryHandle(FileDescriptor(3, true)));

  // The copy names the same right, so it compares equal even though its ownership flag differs.
  SharedMemoryHandle copy = mach.Duplicate();
  EXPECT_EQ(mach, copy);
  EXPECT_TRUE(copy.OwnershipPassesToIPC());
  EXPECT_FALSE(mach.OwnershipPassesToIPC());
  // Two references: the object outlives the first close.
  mach.Close();
  void* memory = nullptr;
  ASSERT_TRUE(copy.MapAt(0, 4096, &memory, false));
  // MapAt() on a bare handle leaves the mapping to the caller, so it is released here.
  EXPECT_EQ(KERN_SUCCESS, mach_vm_deallocate(mach_task_self(),
                                             reinterpret_cast<mach_vm_address_t>(memory), 4096));
  copy.Close();

  SharedMemoryHandle invalid = SharedMemoryHandle().Duplicate();
  EXPECT_EQ(SharedMemoryHandle::MACH, invalid.GetType());
  EXPECT_FALSE(invalid.IsValid());
  // Starts at 1 so that the 0 below must have been written by GetSize().
  size_t size = 1;
  EXPECT_TRUE(invalid.GetSize(&size));
  EXPECT_EQ(0u, size);
}

// The descriptor a child receives for |handle|.
int DescriptorOf(const SharedMemoryHandle& handle) {
  return handle.GetType() == SharedMemoryHandle::POSIX
             ? handle.GetFileDescriptor().fd
             : mach_memory_entry_descriptor(handle.GetMemoryObject());
}

int RunChild(const std::vector<std::string>& args, int fd, std::string* output) {
  // The child finds the descriptor as number 10, the number its arguments name.
  FileHandleMappingVector mappings = {{fd, 10}};
  LaunchOptions options;
  options.fd_mappings = &mappings;
  // Starts at -1 so that a launch that sets no exit code is not taken for success.
  int exit_code = -1;
  *output = RunAndCapture(TestChildArgv(args), options, &exit_code);
  return exit_code;
}

TEST_P(SharedMemoryTest, SharedToAChild) {
  SharedMemory memory;
  ASSERT_TRUE(memory.Create(Options(GetParam(), 4096, true)));
  // This mapping is made before the read-only share and must survive it, as the last check reads
  // through it.
  ASSERT_TRUE(memory.Map(4096));
  memcpy(memory.memory(), "hello", 5);

  SharedMemoryHandle writable;
  SharedMemoryHandle read_only;
  ASSERT_TRUE(memory.ShareToProcess(GetCurrentProcessHandle(), &writable));
  ASSERT_TRUE(memory.ShareReadOnlyToProcess(GetCurrentProcessHandle(), &read_only));

  std::string output;
  EXPECT_EQ(0, RunChild({"read-shm", "10", "5"}, DescriptorOf(read_only), &output));
  EXPECT_EQ("hello", output);
  // The same command succeeds with the writable descriptor next, so this failure comes from the
  // access the descriptor grants.
  EXPECT_EQ(1, RunChild({"write-shm", "10"}, DescriptorOf(read_only), &output));
  EXPECT_EQ(0, RunChild({"write-shm", "10"}, DescriptorOf(writable), &output));
  // The child overwrote the first four bytes of "hello" and left the "o".
  EXPECT_EQ(0, memcmp(memory.memory(), "abcdo", 5));
  writable.Close();
  read_only.Close();
}

}  // namespace
}  // namespace base
