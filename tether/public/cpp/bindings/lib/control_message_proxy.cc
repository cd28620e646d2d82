/*
 * Ends a pending flush on connection failure by running its stored quit closure.
 */
#include "tether/public/cpp/bindings/lib/control_message_proxy.h"

#include "base/logging.h"

namespace tether {
namespace internal {

ControlMessageProxy::ControlMessageProxy(MessageReceiverWithResponder* receiver)
    : receiver_(receiver) {}

void ControlMessageProxy::OnConnectionError() {
  encountered_error_ = true;
  if (!run_loop_quit_closure_.is_null())
    RunFlushForTestingClosure();
}

void ControlMessageProxy::RunFlushForTestingClosure() {
  DCHECK(!run_loop_quit_closure_.is_null());
  // The member is cleared before the closure runs, so code reached from it finds no pending flush
  // and cannot run it twice.
  base::Closure quit_closure = run_loop_quit_closure_;
  run_loop_quit_closure_.Reset();
  quit_closure.Run();
}

}  // namespace internal
}  // namespace tether
