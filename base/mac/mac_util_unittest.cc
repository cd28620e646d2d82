/*
 * Tests the scoped owners of Mach memory and port rights, the frame that stops exception handler
 * searches, the bundle queries, and the mapping from kernel release to macOS minor version. Cases
 * that end the process run as death tests, in a child. The version tests share a fixture that
 * clears the kernel override, and they use the uncached function for changed kernels because the
 * cached one keeps its first answer.
 */
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

#include "base/mac/call_with_eh_frame.h"
#include "base/mac/mac_util.h"
#include "base/mac/foundation_util.h"
#include "base/mac/scoped_mach_port.h"
#include "base/mac/scoped_mach_vm.h"
#include "base/memory/shared_memory_handle.h"
#include "gtest/gtest.h"
#include "platform/darwin/darwin_uname.h"

namespace base {
namespace mac {
namespace {

bool IsMapped(mach_vm_address_t address) {
  // msync() fails for a range that is not mapped. |address| must be a page boundary, or the call
  // would fail for that reason instead.
  return msync(reinterpret_cast<void*>(address), 4096, MS_ASYNC) == 0;
}

TEST(ScopedMachVMTest, ResetKeepsOnlyTheOverlap) {
  void* memory =
      mmap(nullptr, 4 * 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(MAP_FAILED, memory);
  const mach_vm_address_t base_address = reinterpret_cast<mach_vm_address_t>(memory);
  {
    // |vm| now owns all four pages, so the test itself never unmaps them.
    ScopedMachVM vm(base_address, 4 * 4096);
    // From pages 0-3 to page 1 alone: pages 0, 2 and 3 go.
    vm.reset(base_address + 4096, 4096);
    EXPECT_FALSE(IsMapped(base_address));
    EXPECT_TRUE(IsMapped(base_address + 4096));
    EXPECT_FALSE(IsMapped(base_address + 2 * 4096));
    EXPECT_FALSE(IsMapped(base_address + 3 * 4096));
    EXPECT_EQ(base_address + 4096, vm.address());
    EXPECT_EQ(4096u, vm.size());
  }
  // Leaving the scope released the one page still owned.
  EXPECT_FALSE(IsMapped(base_address + 4096));
}

TEST(ScopedMachVMDeathTest, Unaligned) {
  ScopedMachVM vm;
  // 0x1001 is 4097, one past a page boundary, so the remainder is 1 and the check fails.
  EXPECT_DEATH(vm.reset(0x1001, 4096), "address % 4096");
}

TEST(ScopedMachSendRightTest, DropsItsReference) {
  SharedMemoryHandle handle(static_cast<mach_vm_size_t>(4096));
  ASSERT_TRUE(handle.IsValid());
  SharedMemoryHandle extra = handle.Duplicate();
  {
    // |right| takes over the reference that Duplicate() added, which is why |extra| is not closed
    // here.
    ScopedMachSendRight right(extra.GetMemoryObject());
    EXPECT_TRUE(right.is_valid());
  }
  // One reference left: the object still maps; after Close it is gone.
  EXPECT_GE(mach_memory_entry_descriptor(handle.GetMemoryObject()), 0);
  handle.Close();
  EXPECT_EQ(-1, mach_memory_entry_descriptor(handle.GetMemoryObject()));
}

// Ends the process with its own code if anything is unwound.
struct ExitsIfUnwound {
  // _exit() ends the process at once, in the middle of the unwinding, so no later step can change
  // the code.
  ~ExitsIfUnwound() { _exit(2); }
};

// Each outcome ends differently: 0 when the outer handler ran, 1 when the call simply returned, 2
// when a destructor ran during unwinding, and SIGABRT when the throw found no handler and
// terminated. The test accepts only the last.
void ThrowThroughFrame() {
  try {
    CallWithEHFrame([] {
      ExitsIfUnwound in_the_throwing_frame;
      throw std::runtime_error("escaped");
    });
  } catch (...) {
    // Must not be reached: the frame ends the handler search.
    _exit(0);
  }
  _exit(1);
}

TEST(CallWithEHFrameDeathTest, UncaughtExceptionEndsTheProcess) {
  EXPECT_EXIT(ThrowThroughFrame(), testing::KilledBySignal(SIGABRT), "");
}

// The search starts at the throw and meets this inner handler before it gets to the special frame,
// so the exception is handled as usual.
TEST(CallWithEHFrameTest, CaughtInsideTheBlock) {
  bool caught = false;
  CallWithEHFrame([&] {
    try {
      throw std::runtime_error("inside");
    } catch (const std::runtime_error&) {
      caught = true;
    }
  });
  EXPECT_TRUE(caught);
}

TEST(FoundationUtilTest, BundleQueries) {
  EXPECT_FALSE(AmIBundled());
  // The second call takes the kept answer rather than the first-time path.
  EXPECT_FALSE(AmIBundled());
  // Needs process_test_child to be built into the test executable's directory.
  EXPECT_FALSE(PathForFrameworkBundleResource("process_test_child").empty());
  EXPECT_TRUE(PathForFrameworkBundleResource("no_such_resource").empty());
}

// Every case sets the reported kernel, so the default stays the default.
class MacOSXMinorVersionTest : public testing::Test {
 protected:
  // Runs after a failed assertion too, so one test's kernel does not leak into the next.
  ~MacOSXMinorVersionTest() override { platform::SetDarwinUnameForTesting(nullptr, nullptr); }
};

TEST_F(MacOSXMinorVersionTest, IsTheDarwinMajorVersionLessFour) {
  // Darwin 16 less 4. This cached call comes before any override; made after one, it would keep
  // that kernel's answer for the rest of the process.
  EXPECT_EQ(12, internal::MacOSXMinorVersion());  // The platform's default.
  const struct {
    const char* release;
    int minor;
    const char* log;
  } cases[] = {
      {"15.6.0", 11, ""},
      {"6.8", 2, ""},
      {"17.0.0", 13, "Assuming Darwin 17 is Mac OS X 10.13"},
  };
  // Only the part before the first dot counts: "6.8" gives 6 - 4 = 2, the lowest accepted, and 17
  // is the first major version that logs the assumption.
  for (const auto& c : cases) {
    platform::SetDarwinUnameForTesting("Darwin", c.release);
    testing::internal::CaptureStderr();
    EXPECT_EQ(c.minor, internal::MacOSXMinorVersionUncached()) << c.release;
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStderr().find(c.log));
  }
}

// The first three kernels are logged and yield major version 0, which then fails the same check as
// 5 does. "16" fails for want of a dot, "x.1" for want of a number.
TEST_F(MacOSXMinorVersionTest, AnUnknownKernelEndsTheProcess) {
  const struct {
    const char* sysname;
    const char* release;
    const char* log;
  } cases[] = {
      {"Linux", "16.7.0", "unexpected uname sysname Linux"},
      {"Darwin", "16", "could not parse uname release 16"},
      {"Darwin", "x.1", "could not parse uname release x.1"},
      {"Darwin", "5.0", "darwin_major_version >= 6"},
  };
  for (const auto& c : cases) {
    // The override is set inside the statement, so it happens in the child and leaves this
    // process's kernel alone.
    EXPECT_DEATH(
        {
          platform::SetDarwinUnameForTesting(c.sysname, c.release);
          internal::MacOSXMinorVersionUncached();
        },
        c.log);
  }
}

}  // namespace
}  // namespace mac
}  // namespace base
