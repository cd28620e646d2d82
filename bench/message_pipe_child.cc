// The far end of the two-process message-pipe benchmarks: started by
// media_benchmarks with its end of a socket pair on kChildChannelFd, it
// joins the parent's node and plays end 1 of one exchange until the parent
// lets go of the pipe.
//
//   media_benchmarks_pipe_child echo|bursts MESSAGE_SIZE

#include <stdlib.h>
#include <string.h>

#include <vector>

#include "base/at_exit.h"
#include "bench/message_exchanges.h"
#include "bench/message_pipe_transport.h"
#include "bench/tether_init.h"
#include "tether/edk/embedder/scoped_platform_handle.h"
#include "tether/edk/test/test_peer_pipe.h"

int main(int argc, char** argv) {
  if (argc != 3)
    return 2;
  base::AtExitManager exit_manager;
  bench::InitTetherOnce();
  const size_t size = static_cast<size_t>(atoi(argv[2]));
  bench::MessagePipeTransport transport(
      tether::MessagePipeHandle(), tether::MessagePipeHandle(tether::edk::test::CreatePeerMessagePipe(
                                       tether::edk::ScopedPlatformHandle(
                                           tether::edk::PlatformHandle(bench::kChildChannelFd)),
                                       bench::kPipeToken)));
  if (strcmp(argv[1], "echo") == 0)
    bench::EchoUntilStopped(&transport, size);
  else
    bench::AcknowledgeBursts(&transport, size);
  return 0;
}
