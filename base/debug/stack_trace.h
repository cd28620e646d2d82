#ifndef BASE_DEBUG_STACK_TRACE_H_
#define BASE_DEBUG_STACK_TRACE_H_

#include <stddef.h>
#include <stdint.h>

#include <iosfwd>
#include <string>

namespace base {
namespace debug {

// Installs handlers for the crash signals (SIGILL, SIGABRT, SIGFPE, SIGBUS,
// SIGSEGV, SIGSYS) that print "Received signal ...", the stack and
// "[end of stack trace]" to stderr before the process dies of the signal.
// Also ignores SIGPIPE. True when every handler was installed.
bool EnableInProcessStackDumping();

// The call stack at construction, printable with demangled symbol names.
class StackTrace {
 public:
  // Captures up to kMaxTraces frames.
  StackTrace();
  // Captures up to min(count, kMaxTraces) frames.
  explicit StackTrace(size_t count);
  // Copies an existing trace.
  StackTrace(const void* const* trace, size_t count);
  ~StackTrace();

  const void* const* Addresses(size_t* count) const;
  // Prints to stderr.
  void Print() const;
  void OutputToStream(std::ostream* os) const;
  std::string ToString() const;

  // The most frames one trace holds.
  static constexpr size_t kMaxTraces = 62;

 private:
  void* trace_[kMaxTraces];
  size_t count_;
};

namespace internal {

// Formats |i| in |base| into |buf| (of |sz| bytes) with at least |padding|
// digits, zero-padded; allocation-free, safe in a signal handler. Returns
// null when the buffer is too small.
char* itoa_r(intptr_t i, char* buf, size_t sz, int base, size_t padding);

// Replaces every mangled C++ name ("_Z...") in |text| by its demangled form;
// names that do not demangle stay as they are.
void DemangleSymbols(std::string* text);

}  // namespace internal

}  // namespace debug
}  // namespace base

#endif  // BASE_DEBUG_STACK_TRACE_H_
