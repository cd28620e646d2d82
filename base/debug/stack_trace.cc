/*
 * Captures call stacks with backtrace() and writes them as text, one line per frame, to stderr or
 * to a stream. Printing a trace and handling a crash both go through ProcessBacktrace, which sends
 * strings to an output handler and chooses between demangled names and bare addresses. Installing
 * the crash handlers first warms up the unwinder and the debugger check, so the handler finds both
 * ready. Once a crash signal has arrived, a process-wide flag forces the bare form, and numbers
 * are formatted by itoa_r into stack buffers.
 */
#include "base/debug/stack_trace.h"

#include <cxxabi.h>
#include <errno.h>
#include <execinfo.h>
#include <signal.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <sstream>

#include "base/debug/debugger.h"

namespace base {
namespace debug {

namespace {

// Set once a crash signal arrived: from then on nothing is symbolised, since
// backtrace_symbols allocates.
volatile sig_atomic_t in_signal_handler = 0;

const char kMangledSymbolPrefix[] = "_Z";
const char kSymbolCharacters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_";

}  // namespace

// Works left to right, editing the text in place. For "_Z1fv _Z1gi" the first name spans offsets 0
// to 4 and becomes "f()", so the search resumes at offset 3 and finds the second name, giving "f()
// g(int)".
void internal::DemangleSymbols(std::string* text) {
  std::string::size_type search_from = 0;
  while (search_from < text->size()) {
    std::string::size_type mangled_start = text->find(kMangledSymbolPrefix, search_from);
    if (mangled_start == std::string::npos)
      break;

    std::string::size_type mangled_end = text->find_first_not_of(kSymbolCharacters, mangled_start);
    if (mangled_end == std::string::npos)
      mangled_end = text->size();
    std::string mangled_symbol = text->substr(mangled_start, mangled_end - mangled_start);

    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, hence free as the deleter; the buffer is read only
    // when status is 0.
    std::unique_ptr<char, void (*)(void*)> demangled_symbol(
        abi::__cxa_demangle(mangled_symbol.c_str(), nullptr, 0, &status), free);
    if (status == 0) {
      text->erase(mangled_start, mangled_end - mangled_start);
      text->insert(mangled_start, demangled_symbol.get());
      search_from = mangled_start + strlen(demangled_symbol.get());
    } else {
      // Steps over just the two prefix characters, so the loop advances and a later "_Z" in the
      // same run of symbol characters is still tried.
      search_from = mangled_start + 2;
    }
  }
}

namespace {

class BacktraceOutputHandler {
 public:
  virtual void HandleOutput(const char* output) = 0;

 protected:
  // Protected, so a handler cannot be deleted through this interface; the handlers here live on
  // their user's stack.
  virtual ~BacktraceOutputHandler() = default;
};

void WriteToStderr(const char* output) {
  // Async-signal-safe: no allocation, no stdio.
  size_t len = strlen(output);
  while (len > 0) {
    // write() may take only part of the text; the loop goes on with the rest, retries when
    // interrupted and gives up on other errors.
    ssize_t written = write(STDERR_FILENO, output, len);
    if (written < 0) {
      if (errno == EINTR)
        continue;
      return;
    }
    output += written;
    len -= static_cast<size_t>(written);
  }
}

class PrintBacktraceOutputHandler : public BacktraceOutputHandler {
 public:
  void HandleOutput(const char* output) override { WriteToStderr(output); }
};

class StreamBacktraceOutputHandler : public BacktraceOutputHandler {
 public:
  explicit StreamBacktraceOutputHandler(std::ostream* os) : os_(os) {}
  void HandleOutput(const char* output) override { (*os_) << output; }

 private:
  // Not owned; the stream must outlive the handler.
  std::ostream* os_;
};

void OutputPointer(const void* pointer, BacktraceOutputHandler* handler) {
  // 16 hex digits and the terminator.
  char buf[17] = {'\0'};
  handler->HandleOutput("0x");
  // Pads to 12 digits, so 0x10 comes out as 0x000000000010; a wider address still prints in full.
  internal::itoa_r(static_cast<intptr_t>(reinterpret_cast<uintptr_t>(pointer)), buf, sizeof(buf),
                   16, 12);
  handler->HandleOutput(buf);
}

void ProcessBacktrace(void* const* trace, size_t size, BacktraceOutputHandler* handler) {
  if (!in_signal_handler) {
    // backtrace_symbols returns the array and its strings in one malloc'd block, so a single free
    // releases them all. When it returns null, control falls through to the bare addresses below.
    std::unique_ptr<char*, void (*)(void*)> trace_symbols(
        backtrace_symbols(trace, static_cast<int>(size)), free);
    if (trace_symbols.get()) {
      for (size_t i = 0; i < size; ++i) {
        std::string trace_symbol = trace_symbols.get()[i];
        internal::DemangleSymbols(&trace_symbol);
        handler->HandleOutput(trace_symbol.c_str());
        handler->HandleOutput("\n");
      }
      return;
    }
  }
  for (size_t i = 0; i < size; ++i) {
    handler->HandleOutput(" [");
    OutputPointer(trace[i], handler);
    handler->HandleOutput("]\n");
  }
}

// The reason for a crash signal. Codes are looked up by name: their numbers
// differ between systems.
const char* SignalReason(int signal, int code) {
  // Only these four signals have a reason. SIGABRT and SIGSYS get null, and the handler then
  // prints neither a reason nor an address. A code not listed, such as that of a signal sent by
  // raise(), gives " <unknown> ".
  switch (signal) {
    case SIGILL:
      switch (code) {
        case ILL_ILLTRP:
          return " ILL_ILLTRP ";
        case ILL_PRVOPC:
          return " ILL_PRVOPC ";
        case ILL_ILLOPN:
          return " ILL_ILLOPN ";
        case ILL_ILLADR:
          return " ILL_ILLADR ";
        case ILL_PRVREG:
          return " ILL_PRVREG ";
        case ILL_COPROC:
          return " ILL_COPROC ";
        case ILL_BADSTK:
          return " ILL_BADSTK ";
        default:
          return " <unknown> ";
      }
    case SIGFPE:
      switch (code) {
        case FPE_FLTDIV:
          return " FPE_FLTDIV ";
        case FPE_FLTOVF:
          return " FPE_FLTOVF ";
        case FPE_FLTUND:
          return " FPE_FLTUND ";
        case FPE_FLTRES:
          return " FPE_FLTRES ";
        case FPE_FLTINV:
          return " FPE_FLTINV ";
        case FPE_FLTSUB:
          return " FPE_FLTSUB ";
        case FPE_INTDIV:
          return " FPE_INTDIV ";
        case FPE_INTOVF:
          return " FPE_INTOVF ";
        default:
          return " <unknown> ";
      }
    case SIGBUS:
      switch (code) {
        case BUS_ADRALN:
          return " BUS_ADRALN ";
        case BUS_ADRERR:
          return " BUS_ADRERR ";
        case BUS_OBJERR:
          return " BUS_OBJERR ";
        default:
          return " <unknown> ";
      }
    case SIGSEGV:
      switch (code) {
        case SEGV_MAPERR:
          return " SEGV_MAPERR ";
        case SEGV_ACCERR:
          return " SEGV_ACCERR ";
        default:
          return " <unknown> ";
      }
    default:
      return nullptr;
  }
}

void StackDumpSignalHandler(int signal, siginfo_t* info, void* /* void_context */) {
  // Must come before ProcessBacktrace, which reads the flag to decide against symbolising.
  in_signal_handler = 1;

  // With a debugger attached this breaks at once and never returns, so no stack is printed. The
  // answer was cached when the handlers were installed, so no file is read here.
  if (BeingDebugged())
    BreakDebugger();

  PrintBacktraceOutputHandler handler;
  char buf[32];
  handler.HandleOutput("Received signal ");
  internal::itoa_r(signal, buf, sizeof(buf), 10, 0);
  handler.HandleOutput(buf);

  const char* reason = SignalReason(signal, info->si_code);
  if (reason) {
    handler.HandleOutput(reason);
    internal::itoa_r(static_cast<intptr_t>(reinterpret_cast<uintptr_t>(info->si_addr)), buf,
                     sizeof(buf), 16, 12);
    handler.HandleOutput(buf);
  }
  handler.HandleOutput("\n");

  void* trace[StackTrace::kMaxTraces];
  int count = backtrace(trace, static_cast<int>(StackTrace::kMaxTraces));
  ProcessBacktrace(trace, count > 0 ? static_cast<size_t>(count) : 0, &handler);
  handler.HandleOutput("[end of stack trace]\n");

  // The process dies of the same signal, with the default action. Returning
  // alone would do that only for a fault of the program's own instructions:
  // a signal sent by raise() or kill() would let it run on as if nothing had
  // happened. The signal stays blocked until the handler returns.
  if (::signal(signal, SIG_DFL) == SIG_ERR)
    _exit(1);
  raise(signal);
}

}  // namespace

bool EnableInProcessStackDumping() {
  // Writes to closed pipes and sockets then fail instead of killing us.
  signal(SIGPIPE, SIG_IGN);

  // The unwinder does lazy set-up on first use; get that done here rather
  // than inside a signal handler.
  StackTrace warm_up;
  (void)warm_up;
  // Likewise the debugger answer, which reads a file the first time.
  BeingDebugged();

  struct sigaction action;
  memset(&action, 0, sizeof(action));
  // SA_SIGINFO selects the three-argument handler, which needs si_code and si_addr. SA_RESETHAND
  // restores the default action as the handler is entered, so each signal is handled at most once
  // per installation.
  action.sa_flags = static_cast<int>(SA_RESETHAND | SA_SIGINFO);
  action.sa_sigaction = &StackDumpSignalHandler;
  // The mask adds no other signals: during the handler only the signal being handled is blocked.
  sigemptyset(&action.sa_mask);

  bool success = true;
  // A failed installation does not stop the loop; the remaining signals still get their handlers
  // and the result is false.
  for (int sig : {SIGILL, SIGABRT, SIGFPE, SIGBUS, SIGSEGV, SIGSYS})
    success &= (sigaction(sig, &action, nullptr) == 0);
  return success;
}

StackTrace::StackTrace() : StackTrace(kMaxTraces) {}

StackTrace::StackTrace(size_t count) {
  count = std::min(count, kMaxTraces);
  int captured = count ? backtrace(trace_, static_cast<int>(count)) : 0;
  // Only the first count_ entries of trace_ are ever set; the rest stay uninitialised and must not
  // be read.
  count_ = captured > 0 ? static_cast<size_t>(captured) : 0;
}

StackTrace::StackTrace(const void* const* trace, size_t count) {
  count_ = std::min(count, kMaxTraces);
  if (count_)
    memcpy(trace_, trace, count_ * sizeof(trace_[0]));
}

StackTrace::~StackTrace() = default;

const void* const* StackTrace::Addresses(size_t* count) const {
  *count = count_;
  // The array belongs to this object and must not be used after it is gone. An empty trace yields
  // null and a count of zero.
  return count_ ? trace_ : nullptr;
}

void StackTrace::Print() const {
  PrintBacktraceOutputHandler handler;
  ProcessBacktrace(const_cast<void* const*>(trace_), count_, &handler);
}

void StackTrace::OutputToStream(std::ostream* os) const {
  StreamBacktraceOutputHandler handler(os);
  ProcessBacktrace(const_cast<void* const*>(trace_), count_, &handler);
}

std::string StackTrace::ToString() const {
  std::stringstream stream;
  OutputToStream(&stream);
  return stream.str();
}

namespace internal {

// n counts the bytes needed so far, terminator included, and is checked before each character is
// stored. For -42 in base 10 the sign goes first, then the digits as "24", and reversing only the
// digits gives "-42"; that takes n to 4, so a buffer of 3 fails. On failure the buffer holds an
// empty string, unless sz is 0, when it is not touched.
char* itoa_r(intptr_t i, char* buf, size_t sz, int base, size_t padding) {
  // Room for the terminator at least.
  size_t n = 1;
  if (n > sz)
    return nullptr;

  if (base < 2 || base > 16) {
    buf[0] = '\000';
    return nullptr;
  }

  char* start = buf;
  // In bases other than 10 a negative value is printed as its unsigned bit pattern.
  uintptr_t j = static_cast<uintptr_t>(i);

  // Negative numbers are printed with a sign in base 10 only.
  if (i < 0 && base == 10) {
    // Adding 1 before negating avoids signed overflow for the lowest intptr_t, whose positive
    // counterpart does not fit. For -42 this is 41 + 1.
    j = static_cast<uintptr_t>(-(i + 1)) + 1;
    if (++n > sz) {
      buf[0] = '\000';
      return nullptr;
    }
    *start++ = '-';
  }

  // Digits in reverse order, then reversed in place.
  char* ptr = start;
  // Runs at least once, so 0 prints as "0". With padding 12, 0x10 yields two digits and then ten
  // zeros, since the loop goes on until the padding is used up too.
  do {
    if (++n > sz) {
      buf[0] = '\000';
      return nullptr;
    }
    *ptr++ = "0123456789abcdef"[j % static_cast<uintptr_t>(base)];
    j /= static_cast<uintptr_t>(base);
    if (padding > 0)
      padding--;
  } while (j > 0 || padding > 0);

  *ptr = '\000';
  // ptr starts at the terminator, so it is stepped back before the first swap; the two ends then
  // move towards each other until they meet.
  while (--ptr > start) {
    char ch = *ptr;
    *ptr = *start;
    *start++ = ch;
  }
  return buf;
}

}  // namespace internal

}  // namespace debug
}  // namespace base
