#ifndef TETHER_EDK_EMBEDDER_EMBEDDER_H_
#define TETHER_EDK_EMBEDDER_EMBEDDER_H_

#include <string>

#include "base/memory/ref_counted.h"
#include "base/process/process_handle.h"
#include "base/task_runner.h"
#include "tether/edk/embedder/scoped_platform_handle.h"
#include "tether/public/c/system/types.h"

namespace tether {
namespace edk {

// Sets the IPC core up for the process: installs the table behind the C
// entry points and creates the core. Called once, first thing in main.
void Init();

// Where this process's node reads its channels to other processes and
// runs their handlers: a thread with an I/O message loop that outlives
// every connection. Set once, before the first connection.
void SetIOTaskRunner(scoped_refptr<base::TaskRunner> io_task_runner);

// Parent side. Invites the child process |child| at the other end of
// |channel| into this process's tree, whose root brokers every node in it.
// Pipes made for |child_token| close if that child goes.
void ConnectToChild(base::ProcessHandle child,
                    ScopedPlatformHandle channel,
                    const std::string& child_token);

// Parent side: one end of a pipe whose other end the child invited with
// |child_token| takes with CreateMessagePipeToParent(|token|).
TetherHandle CreateMessagePipeToChild(const std::string& token, const std::string& child_token);

// Child side: joins the tree of the parent at the other end of |channel|.
void ConnectToParent(ScopedPlatformHandle channel);

// Child side: the end of the pipe the parent made under |token|. Usable
// at once; messages flow once the parent has admitted this process.
TetherHandle CreateMessagePipeToParent(const std::string& token);

// Two processes outside each other's tree: each passes its end of
// |channel| and the same |token|, and gets its end of one pipe.
TetherHandle ConnectToPeer(ScopedPlatformHandle channel, const std::string& token);

}  // namespace edk
}  // namespace tether

#endif  // TETHER_EDK_EMBEDDER_EMBEDDER_H_
