#ifndef BASE_MAC_CALL_WITH_EH_FRAME_H_
#define BASE_MAC_CALL_WITH_EH_FRAME_H_

#include <unwind.h>

namespace base {
namespace mac {

// The personality of the frame CallWithEHFrame makes: the search for a
// handler ends there, while cleanups (a forced unwind) go through as usual.
extern "C" _Unwind_Reason_Code CxxPersonalityRoutine(int version,
                                                     _Unwind_Action actions,
                                                     _Unwind_Exception_Class exception_class,
                                                     _Unwind_Exception* exception_object,
                                                     _Unwind_Context* context);

namespace internal {

// Calls `invoke(block)` in a frame whose personality is
// CxxPersonalityRoutine.
extern "C" void BaseMacCallInEHFrame(void (*invoke)(const void*), const void* block);

}  // namespace internal

// Calls |block| in a frame that stops the search for an exception handler:
// an exception that |block| does not catch is uncaught at the throw point,
// so the process ends there with the thrower's stack intact (nothing is
// unwound) instead of reaching handlers further up. A template rather than
// a std::function: the run-loop pumps call it around every task.
template <typename Block>
void CallWithEHFrame(const Block& block) {
  internal::BaseMacCallInEHFrame([](const void* b) { (*static_cast<const Block*>(b))(); },
                                 &block);
}

}  // namespace mac
}  // namespace base

#endif  // BASE_MAC_CALL_WITH_EH_FRAME_H_
