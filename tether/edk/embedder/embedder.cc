/*
 * Holds the process's one core and builds the embedder calls on it. Init must run first, since the
 * other functions reach the node controller through the core pointer without a null check. The
 * three pipe-making functions share a pattern: create two ports, hand port1 to the controller with
 * a token, and return port0 to the caller as a pipe handle.
 */
#include "tether/edk/embedder/embedder.h"

#include <utility>

#include "base/logging.h"
#include "base/rand_util.h"
#include "tether/edk/embedder/entrypoints.h"
#include "tether/edk/system/core.h"
#include "tether/edk/system/message_pipe_dispatcher.h"
#include "tether/edk/system/node_controller.h"
#include "tether/edk/system/ports/node.h"
#include "tether/public/c/system/thunks.h"

namespace tether {
namespace edk {

namespace internal {
Core* g_core = nullptr;
}  // namespace internal

namespace {

NodeController* GetNodeController() {
  return internal::g_core->GetNodeController();
}

// A pipe end over |port|, whose peer merges with another node's port.
TetherHandle AddPipeEnd(const ports::PortRef& port) {
  return internal::g_core->AddDispatcher(
      new MessagePipeDispatcher(GetNodeController(), port, base::RandUint64(), 0));
}

}  // namespace

void Init() {
  TetherSystemThunks thunks = MakeSystemThunks();
  size_t expected_size = TetherEmbedderSetSystemThunks(&thunks);
  // A size mismatch means the two sides disagree on the table's layout, so the process stops here.
  CHECK_EQ(expected_size, sizeof(thunks));
  // The installed entry functions dereference this pointer, so none may be called until it is set.
  internal::g_core = new Core();
}

void SetIOTaskRunner(scoped_refptr<base::TaskRunner> io_task_runner) {
  GetNodeController()->SetIOTaskRunner(std::move(io_task_runner));
}

void ConnectToChild(base::ProcessHandle child,
                    ScopedPlatformHandle channel,
                    const std::string& child_token) {
  GetNodeController()->ConnectToChild(child, std::move(channel), child_token);
}

TetherHandle CreateMessagePipeToChild(const std::string& token, const std::string& child_token) {
  ports::PortRef port0, port1;
  CHECK_EQ(ports::OK, GetNodeController()->node()->CreatePortPair(&port0, &port1));
  GetNodeController()->ReservePort(token, port1, child_token);
  return AddPipeEnd(port0);
}

void ConnectToParent(ScopedPlatformHandle channel) {
  GetNodeController()->ConnectToParent(std::move(channel));
}

TetherHandle CreateMessagePipeToParent(const std::string& token) {
  ports::PortRef port0, port1;
  CHECK_EQ(ports::OK, GetNodeController()->node()->CreatePortPair(&port0, &port1));
  // Counterpart of the parent's ReservePort: the token must equal the one reserved there for the
  // two pipe halves to meet.
  GetNodeController()->MergePortIntoParent(token, port1);
  return AddPipeEnd(port0);
}

TetherHandle ConnectToPeer(ScopedPlatformHandle channel, const std::string& token) {
  ports::PortRef port0, port1;
  CHECK_EQ(ports::OK, GetNodeController()->node()->CreatePortPair(&port0, &port1));
  // Channel and token go in together, so no separate connect call comes first.
  GetNodeController()->ConnectToPeer(std::move(channel), port1, token);
  return AddPipeEnd(port0);
}

}  // namespace edk
}  // namespace tether
