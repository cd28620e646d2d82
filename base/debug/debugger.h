#ifndef BASE_DEBUG_DEBUGGER_H_
#define BASE_DEBUG_DEBUGGER_H_

namespace base {
namespace debug {

// True when a debugger (a tracer) is attached to this process.
bool BeingDebugged();

// Breaks into the debugger; without one the breakpoint trap ends the
// process by SIGTRAP. Never returns.
[[noreturn]] void BreakDebugger();

}  // namespace debug
}  // namespace base

#endif  // BASE_DEBUG_DEBUGGER_H_
