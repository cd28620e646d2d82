/*
 * Creates two connected sockets, holds both as raw handles until they are passed out, and on
 * destruction closes the ends it still holds.
 */
#include "tether/edk/embedder/platform_channel_pair.h"

#include <fcntl.h>
#include <sys/socket.h>

#include "base/logging.h"

namespace tether {
namespace edk {

PlatformChannelPair::PlatformChannelPair(bool client_is_blocking) {
  int fds[2];
  // SIGPIPE is avoided per send (MSG_NOSIGNAL), there being no socket option
  // for it here.
  PCHECK(socketpair(AF_UNIX, SOCK_STREAM, 0, fds) == 0);
  PCHECK(fcntl(fds[0], F_SETFL, O_NONBLOCK) == 0);
  // The flag belongs to each end separately, so one can block while the other does not.
  if (!client_is_blocking)
    PCHECK(fcntl(fds[1], F_SETFL, O_NONBLOCK) == 0);
  server_handle_ = PlatformHandle(fds[0]);
  CHECK(server_handle_.is_valid());
  client_handle_ = PlatformHandle(fds[1]);
  CHECK(client_handle_.is_valid());
}

PlatformChannelPair::~PlatformChannelPair() {
  server_handle_.CloseIfNecessary();
  client_handle_.CloseIfNecessary();
}

ScopedPlatformHandle PlatformChannelPair::PassServerHandle() {
  ScopedPlatformHandle result(server_handle_);
  // Forgetting the raw handle stops the destructor from closing what the result now owns. A second
  // call returns an invalid handle.
  server_handle_ = PlatformHandle();
  return result;
}

ScopedPlatformHandle PlatformChannelPair::PassClientHandle() {
  ScopedPlatformHandle result(client_handle_);
  client_handle_ = PlatformHandle();
  return result;
}

}  // namespace edk
}  // namespace tether
