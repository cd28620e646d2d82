#include "base/mac/call_with_eh_frame.h"

namespace base {
namespace mac {

// The handler search stops at a noexcept frame and terminates without
// unwinding, which is the whole point.
void CallWithEHFrame(const std::function<void()>& block) noexcept {
  block();
}

}  // namespace mac
}  // namespace base
