#ifndef BASE_DEBUG_DEBUGGER_H_
#define BASE_DEBUG_DEBUGGER_H_

namespace base {
namespace debug {

// Waits up to |wait_seconds| for a debugger to attach. When one does, breaks
// into it (or, with |silent|, just returns true). False when none came.
bool WaitForDebugger(int wait_seconds, bool silent);

// True when a debugger (a tracer) is attached. Computed once per process:
// a debugger attached later is not noticed.
bool BeingDebugged();

// Breaks into the debugger; without one the breakpoint trap ends the
// process by SIGTRAP, and continuing after it ends the process with exit
// code 1. Never returns.
[[noreturn]] void BreakDebugger();

// Records whether debug dialogs are suppressed; nothing reads it here.
void SetSuppressDebugUI(bool suppress);
bool IsDebugUISuppressed();

}  // namespace debug
}  // namespace base

#endif  // BASE_DEBUG_DEBUGGER_H_
