/*
 * Connects this process's node to a peer for tests. The node needs an I/O task runner before
 * ConnectToPeer, so CreatePeerMessagePipe sets one up first.
 */
#include "tether/edk/test/test_peer_pipe.h"

#include <utility>

#include "base/bind.h"
#include "base/synchronization/waitable_event.h"

#include "tether/edk/embedder/embedder.h"
#include "tether/edk/embedder/entrypoints.h"
#include "tether/edk/system/core.h"
#include "tether/edk/system/node_controller.h"
#include "tether/edk/test/test_io_thread.h"

namespace tether {
namespace edk {
namespace test {

void EnsureIOTaskRunner() {
  // Channels of the core's node may outlive any one test.
  static TestIOThread* io_thread = new TestIOThread;
  NodeController* controller = internal::g_core->GetNodeController();
  // A runner set earlier is kept, and channels already on it stay there.
  if (!controller->io_task_runner())
    controller->SetIOTaskRunner(io_thread->task_runner());
}

TetherHandle CreatePeerMessagePipe(ScopedPlatformHandle channel, const std::string& token) {
  EnsureIOTaskRunner();
  return ConnectToPeer(std::move(channel), token);
}

void RunPostedIOTasks() {
  base::WaitableEvent done(base::WaitableEvent::ResetPolicy::MANUAL,
                           base::WaitableEvent::InitialState::NOT_SIGNALED);
  internal::g_core->GetNodeController()->io_task_runner()->PostTask(
      FROM_HERE, base::Bind(&base::WaitableEvent::Signal, base::Unretained(&done)));
  done.Wait();
}

}  // namespace test
}  // namespace edk
}  // namespace tether
