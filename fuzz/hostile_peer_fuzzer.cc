// A hostile peer on the other end of a node's socket: frames of any bytes,
// any declared handle counts and any descriptors attached. Whatever it
// sends, the node must not crash, and once the peer is gone nothing it sent
// may be left behind: no descriptor open, no port.
//
// Input: records of [length: 2 bytes][descriptors: 1 byte][length bytes],
// each written with that many descriptors (pipe ends) attached.

#include <dirent.h>
#include <stddef.h>
#include <stdint.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "base/logging.h"
#include "base/message_loop/message_loop.h"
#include "base/run_loop.h"
#include "tether/edk/embedder/platform_channel_pair.h"
#include "tether/edk/embedder/platform_channel_utils_posix.h"
#include "tether/edk/system/node_controller.h"
#include "tether/edk/system/ports/node.h"

namespace {

// Every refused input logs; the logs would swamp the run.
const bool kQuietLogs = (logging::SetMinLogLevel(logging::LOG_FATAL), true);

int CountOpenDescriptors() {
  int count = 0;
  DIR* dir = opendir("/proc/self/fd");
  CHECK(dir);
  while (readdir(dir))
    ++count;
  closedir(dir);
  return count;
}

void RunUntilIdle() {
  // Twice: a task run may make a socket readable again.
  base::RunLoop().RunUntilIdle();
  base::RunLoop().RunUntilIdle();
}

void RunSession(const uint8_t* data, size_t size) {
  static base::MessageLoopForIO* loop = new base::MessageLoopForIO;
  {
    tether::edk::NodeController controller(nullptr);
    controller.SetIOTaskRunner(loop->task_runner());

    tether::edk::ports::PortRef user_port, connection_port;
    CHECK_EQ(tether::edk::ports::OK,
             controller.node()->CreatePortPair(&user_port, &connection_port));
    tether::edk::PlatformChannelPair pair;
    tether::edk::ScopedPlatformHandle peer = pair.PassClientHandle();
    controller.ConnectToPeer(pair.PassServerHandle(), connection_port, "fuzz");
    RunUntilIdle();

    size_t pos = 0;
    while (pos + 3 <= size) {
      const size_t length = std::min<size_t>(data[pos] | data[pos + 1] << 8, size - pos - 3);
      const size_t num_fds = data[pos + 2] % 8;
      const uint8_t* bytes = data + pos + 3;
      pos += 3 + length;

      std::vector<tether::edk::PlatformHandle> fds;
      for (size_t i = 0; i < num_fds; ++i) {
        int ends[2];
        CHECK_EQ(0, pipe(ends));
        close(ends[0]);
        fds.emplace_back(ends[1]);
      }
      const char empty = 0;
      iovec iov = {const_cast<uint8_t*>(length ? bytes : reinterpret_cast<const uint8_t*>(&empty)),
                   length ? length : 1};
      if (fds.empty()) {
        tether::edk::PlatformChannelWrite(peer.get(), iov.iov_base, iov.iov_len);
      } else {
        tether::edk::PlatformChannelSendmsgWithHandles(peer.get(), &iov, 1, fds.data(),
                                                       fds.size());
      }
      for (tether::edk::PlatformHandle& fd : fds)
        fd.CloseIfNecessary();
      RunUntilIdle();
    }

    // The peer goes; so must everything it left.
    peer.reset();
    RunUntilIdle();
    controller.ClosePort(user_port);
    RunUntilIdle();
    controller.DropAllPeers();
    RunUntilIdle();
    CHECK(controller.node()->CanShutdownCleanly(
        tether::edk::ports::Node::ShutdownPolicy::DISALLOW_LOCAL_PORTS))
        << "ports left behind by a peer that has gone";
  }
  RunUntilIdle();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The loop opens what it needs in its first session.
  static const bool kWarm = (RunSession(nullptr, 0), true);
  (void)kWarm;
  const int open_before = CountOpenDescriptors();
  RunSession(data, size);
  CHECK_EQ(open_before, CountOpenDescriptors()) << "descriptors left behind by a peer";
  return 0;
}
