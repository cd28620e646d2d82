#ifndef TETHER_EDK_TEST_TEST_PEER_PIPE_H_
#define TETHER_EDK_TEST_TEST_PEER_PIPE_H_

#include <string>

#include "tether/edk/embedder/scoped_platform_handle.h"
#include "tether/public/c/system/types.h"

namespace tether {
namespace edk {
namespace test {

// Gives this process's node an I/O thread, unless it has one already, that
// lives as long as the process.
void EnsureIOTaskRunner();

// Connects this process's node to the node at the other end of |channel|
// and returns this side's end of a message pipe to it. The other side does
// the same with the same |token|. The I/O thread it needs lives as long as
// the process.
TetherHandle CreatePeerMessagePipe(ScopedPlatformHandle channel, const std::string& token);

// Runs a task on this process's I/O thread and waits for it: what the node
// posted there before, such as the shutdown of a lost peer's channel, has
// run by then.
void RunPostedIOTasks();

}  // namespace test
}  // namespace edk
}  // namespace tether

#endif  // TETHER_EDK_TEST_TEST_PEER_PIPE_H_
