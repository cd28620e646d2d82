#ifndef TETHER_EDK_EMBEDDER_PLATFORM_CHANNEL_UTILS_POSIX_H_
#define TETHER_EDK_EMBEDDER_PLATFORM_CHANNEL_UTILS_POSIX_H_

#include <stddef.h>
#include <sys/types.h>
#include <sys/uio.h>

#include <deque>

#include "tether/edk/embedder/platform_handle.h"
#include "tether/edk/embedder/scoped_platform_handle.h"

namespace tether {
namespace edk {

// The most descriptors one send carries, and the receive side's room.
constexpr size_t kPlatformChannelMaxNumHandles = 128;

// These report failure as -1 with errno set; callers decide what to retry.
// Sends never raise SIGPIPE.
ssize_t PlatformChannelWrite(PlatformHandle h, const void* bytes, size_t num_bytes);
// The buffers in order, with one system call.
ssize_t PlatformChannelWritev(PlatformHandle h, struct iovec* iov, size_t num_iov);

// Sends the bytes with the descriptors attached. The descriptors stay the
// caller's: they are closed once the peer confirms receipt.
ssize_t PlatformChannelSendmsgWithHandles(PlatformHandle h,
                                          struct iovec* iov,
                                          size_t num_iov,
                                          PlatformHandle* platform_handles,
                                          size_t num_platform_handles);

// Reads into |buf|, appending received descriptors to |platform_handles|.
// Returns 0 at end of stream.
ssize_t PlatformChannelRecvmsg(PlatformHandle h,
                               void* buf,
                               size_t num_bytes,
                               std::deque<PlatformHandle>* platform_handles,
                               bool block);

// Accepts one connection on a listening socket. False only for an accept
// error after which listening is pointless; |connection_handle| is valid
// only when a connection was accepted and kept. With |check_peer_user| a
// peer running as another user is refused.
bool ServerAcceptConnection(PlatformHandle server_handle,
                            ScopedPlatformHandle* connection_handle,
                            bool check_peer_user);

}  // namespace edk
}  // namespace tether

#endif  // TETHER_EDK_EMBEDDER_PLATFORM_CHANNEL_UTILS_POSIX_H_
