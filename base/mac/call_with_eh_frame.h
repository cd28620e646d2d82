#ifndef BASE_MAC_CALL_WITH_EH_FRAME_H_
#define BASE_MAC_CALL_WITH_EH_FRAME_H_

#include <functional>

namespace base {
namespace mac {

// Calls |block| in a frame that stops the search for an exception handler:
// an exception that |block| does not catch ends the process at the throw
// point, with the thrower's stack intact, instead of reaching handlers
// further up.
void CallWithEHFrame(const std::function<void()>& block) noexcept;

}  // namespace mac
}  // namespace base

#endif  // BASE_MAC_CALL_WITH_EH_FRAME_H_
