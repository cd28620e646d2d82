#include "tether/edk/test/test_peer_pipe.h"

#include <utility>

#include "base/logging.h"
#include "base/rand_util.h"
#include "tether/edk/embedder/entrypoints.h"
#include "tether/edk/system/core.h"
#include "tether/edk/system/message_pipe_dispatcher.h"
#include "tether/edk/system/node_controller.h"
#include "tether/edk/system/ports/node.h"
#include "tether/edk/test/test_io_thread.h"

namespace tether {
namespace edk {
namespace test {

TetherHandle CreatePeerMessagePipe(ScopedPlatformHandle channel, const std::string& token) {
  // Channels of the core's node may outlive any one test.
  static TestIOThread* io_thread = new TestIOThread;
  NodeController* controller = internal::g_core->GetNodeController();
  if (!controller->io_task_runner())
    controller->SetIOTaskRunner(io_thread->task_runner());

  ports::PortRef user_port, connection_port;
  CHECK_EQ(ports::OK, controller->node()->CreatePortPair(&user_port, &connection_port));
  TetherHandle handle = internal::g_core->AddDispatcher(
      new MessagePipeDispatcher(controller, user_port, base::RandUint64(), 0));
  controller->ConnectToPeer(std::move(channel), connection_port, token);
  return handle;
}

}  // namespace test
}  // namespace edk
}  // namespace tether
