/*
 * Tests stack capture, symbol clean-up and number formatting directly, and the crash handlers
 * through death tests. A death test runs its statement in a child process, so handlers installed
 * there and the signal that ends it leave the test runner alone. The expected patterns pin the
 * exact text on stderr, so changing the handler's output means changing them too.
 */
#include "base/debug/stack_trace.h"

#include <signal.h>
#include <unistd.h>

#include <string>

#include "base/debug/debugger.h"
#include "base/debug/dump_without_crashing.h"
#include "gtest/gtest.h"

namespace base {
namespace debug {
namespace {

TEST(StackTraceTest, FrameCountIsCapped) {
  size_t count = 0;
  // The temporary trace is gone after this statement; only the count is kept, not the returned
  // pointer.
  StackTrace(100).Addresses(&count);
  EXPECT_LE(count, StackTrace::kMaxTraces);
  EXPECT_GT(count, 0u);

  StackTrace empty(static_cast<size_t>(0));
  empty.Addresses(&count);
  EXPECT_EQ(0u, count);
  EXPECT_EQ("", empty.ToString());
}

TEST(StackTraceTest, ToStringNamesOurFunctions) {
  std::string trace = StackTrace().ToString();
  // The executable exports its symbols, and they come out demangled.
  EXPECT_NE(std::string::npos, trace.find("base::debug::StackTrace::StackTrace")) << trace;
  EXPECT_EQ(std::string::npos, trace.find("_ZN4base5debug10StackTrace")) << trace;
}

// The last names in the cases matter most: a "_Z" run that fails to demangle must stay as it is
// and must not stop the search for later ones.
TEST(StackTraceTest, DemangleSymbols) {
  const struct {
    const char* input;
    const char* expected;
  } cases[] = {
      {"bin(_ZN4base3FooEv+0x1) [0x1]", "bin(base::Foo()+0x1) [0x1]"},
      {"_Z1fv _Z1gi", "f() g(int)"},
      {"x(_Zinvalid+0x2)", "x(_Zinvalid+0x2)"},
      {"_Zbad then _Z1hv", "_Zbad then h()"},
      {"no symbols here", "no symbols here"},
  };
  for (const auto& c : cases) {
    std::string text = c.input;
    internal::DemangleSymbols(&text);
    EXPECT_EQ(c.expected, text);
  }
}

TEST(StackTraceTest, Itoa) {
  const struct {
    intptr_t value;
    int base;
    size_t padding;
    const char* expected;
  } cases[] = {
      {0, 10, 0, "0"},
      {-42, 10, 0, "-42"},
      {255, 16, 0, "ff"},
      {0x10, 16, 12, "000000000010"},
      {0x123456789abcdef, 16, 12, "123456789abcdef"},
  };
  for (const auto& c : cases) {
    char buf[32];
    EXPECT_STREQ(c.expected, internal::itoa_r(c.value, buf, sizeof(buf), c.base, c.padding));
  }
  char small[3];
  // The terminator and two digits fill the three bytes, so the third digit of 1000 does not fit.
  EXPECT_EQ(nullptr, internal::itoa_r(1000, small, sizeof(small), 10, 0));
}

void CrashAt0x10() {
  EnableInProcessStackDumping();
  // Being volatile, the address is read at run time, so the compiler cannot treat the store as one
  // to a known constant. The handler prints it padded to 12 digits.
  volatile uintptr_t address = 0x10;
  *reinterpret_cast<volatile int*>(address) = 1;
}

TEST(StackTraceDeathTest, CrashHandlerOutput) {
  // After the signal only addresses are printed: symbolising allocates.
  EXPECT_EXIT(CrashAt0x10(), testing::KilledBySignal(SIGSEGV),
              "Received signal 11 SEGV_MAPERR 000000000010\n"
              "( \\[0x[0-9a-f]+\\]\n)+"
              "\\[end of stack trace\\]");
}

void Abort() {
  EnableInProcessStackDumping();
  abort();
}

TEST(StackTraceDeathTest, AbortHasNoReason) {
  EXPECT_EXIT(Abort(), testing::KilledBySignal(SIGABRT), "Received signal 6\n \\[0x[0-9a-f]+\\]");
}

// Exit code 0 would fail the KilledBySignal check, which is how a handler that merely returns is
// caught.
void SendToSelf(int signal, bool by_kill) {
  EnableInProcessStackDumping();
  if (by_kill)
    kill(getpid(), signal);
  else
    raise(signal);
  // Only reached when the handler let the program go on.
  _exit(0);
}

TEST(StackTraceDeathTest, ASignalSentByTheProgramItselfKillsIt) {
  const struct {
    int signal;
    bool by_kill;
  } kCases[] = {
      {SIGSEGV, false}, {SIGBUS, false}, {SIGFPE, false},
      {SIGILL, false},  {SIGSYS, false}, {SIGSEGV, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << "signal " << c.signal << (c.by_kill ? " by kill" : ""));
    EXPECT_EXIT(SendToSelf(c.signal, c.by_kill), testing::KilledBySignal(c.signal),
                "Received signal " + std::to_string(c.signal));
  }
}

// Zero or negative seconds give a loop bound of 0 or -10, so the body never runs and the debugger
// check is not even made.
TEST(DebuggerTest, WaitWithoutTimeReturnsAtOnce) {
  EXPECT_FALSE(WaitForDebugger(0, true));
  EXPECT_FALSE(WaitForDebugger(-1, false));
}

TEST(DebuggerTest, DumpWithoutCrashingNeedsAFunction) {
  EXPECT_FALSE(DumpWithoutCrashing());
  // Static, because only a lambda without captures converts to a plain function pointer; it is
  // reset below in case the test is repeated in one process.
  static int calls;
  calls = 0;
  SetDumpWithoutCrashingFunction([] { ++calls; });
  EXPECT_TRUE(DumpWithoutCrashing());
  EXPECT_EQ(1, calls);
  // The pointer is process-wide, so it is cleared for the tests that follow.
  SetDumpWithoutCrashingFunction(nullptr);
  EXPECT_FALSE(DumpWithoutCrashing());
}

TEST(DebuggerDeathTest, BreakDebuggerTraps) {
  // A tracer would receive SIGTRAP first, and the process might not die of it.
  if (BeingDebugged())
    GTEST_SKIP() << "a debugger would catch the trap";
  EXPECT_EXIT(BreakDebugger(), testing::KilledBySignal(SIGTRAP), "");
}

}  // namespace
}  // namespace debug
}  // namespace base
