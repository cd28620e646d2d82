#ifndef BASE_MAC_CALL_WITH_EH_FRAME_H_
#define BASE_MAC_CALL_WITH_EH_FRAME_H_

namespace base {
namespace mac {

// Calls |block| in a frame that stops the search for an exception handler:
// an exception that |block| does not catch ends the process at the throw
// point, with the thrower's stack intact, instead of reaching handlers
// further up. The handler search stops at a noexcept frame and terminates
// without unwinding, which is the whole point. A template rather than a
// std::function: the run-loop pumps call it around every task.
template <typename Block>
void CallWithEHFrame(const Block& block) noexcept {
  block();
}

}  // namespace mac
}  // namespace base

#endif  // BASE_MAC_CALL_WITH_EH_FRAME_H_
