/*
 * Moves bytes and file descriptors over UNIX-domain stream sockets and accepts connections on a
 * listening one. Sends and receives are one system call each, repeated only when a signal
 * interrupts them, so short counts and EAGAIN reach the caller. Descriptors travel as SCM_RIGHTS
 * control data beside the bytes. No state is kept between calls.
 */
#include "tether/edk/embedder/platform_channel_utils_posix.h"

#include <errno.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

#include "base/files/file_util.h"
#include "base/logging.h"
#include "base/posix/eintr_wrapper.h"

namespace tether {
namespace edk {

ssize_t PlatformChannelWrite(PlatformHandle h, const void* bytes, size_t num_bytes) {
  CHECK(h.is_valid());
  CHECK(bytes);
  CHECK_GT(num_bytes, 0u);
  // send() rather than write() so that a vanished peer gives EPIPE, not a
  // signal.
  return HANDLE_EINTR(send(h.handle, bytes, num_bytes, MSG_NOSIGNAL));
}

ssize_t PlatformChannelWritev(PlatformHandle h, struct iovec* iov, size_t num_iov) {
  CHECK(h.is_valid());
  CHECK(iov);
  CHECK_GT(num_iov, 0u);
  struct msghdr msg = {};
  msg.msg_iov = iov;
  msg.msg_iovlen = num_iov;
  return HANDLE_EINTR(sendmsg(h.handle, &msg, MSG_NOSIGNAL));
}

ssize_t PlatformChannelSendmsgWithHandles(PlatformHandle h,
                                          struct iovec* iov,
                                          size_t num_iov,
                                          PlatformHandle* platform_handles,
                                          size_t num_platform_handles) {
  CHECK(iov);
  CHECK_GT(num_iov, 0u);
  CHECK(platform_handles);
  CHECK_GT(num_platform_handles, 0u);
  // cmsg_buf has a fixed size, so this bound keeps the copy loop inside it.
  CHECK_LE(num_platform_handles, kPlatformChannelMaxNumHandles);

  alignas(struct cmsghdr) char cmsg_buf[CMSG_SPACE(kPlatformChannelMaxNumHandles * sizeof(int))];
  struct msghdr msg = {};
  msg.msg_iov = iov;
  msg.msg_iovlen = num_iov;
  msg.msg_control = cmsg_buf;
  // The length covers only the entries filled in: 3 handles with a 4-byte int make 12 bytes of
  // payload after the header, though the buffer has room for 128.
  msg.msg_controllen = CMSG_LEN(num_platform_handles * sizeof(int));
  struct cmsghdr* cmsg = CMSG_FIRSTHDR(&msg);
  cmsg->cmsg_level = SOL_SOCKET;
  cmsg->cmsg_type = SCM_RIGHTS;
  cmsg->cmsg_len = CMSG_LEN(num_platform_handles * sizeof(int));
  for (size_t i = 0; i < num_platform_handles; ++i) {
    CHECK(platform_handles[i].is_valid());
    int fd = platform_handles[i].handle;
    memcpy(CMSG_DATA(cmsg) + i * sizeof(int), &fd, sizeof(int));
  }
  return HANDLE_EINTR(sendmsg(h.handle, &msg, MSG_NOSIGNAL));
}

ssize_t PlatformChannelRecvmsg(PlatformHandle h,
                               void* buf,
                               size_t num_bytes,
                               std::deque<PlatformHandle>* platform_handles,
                               bool block) {
  CHECK(buf);
  CHECK_GT(num_bytes, 0u);
  CHECK(platform_handles);

  struct iovec iov = {buf, num_bytes};
  alignas(struct cmsghdr) char cmsg_buf[CMSG_SPACE(kPlatformChannelMaxNumHandles * sizeof(int))];
  struct msghdr msg = {};
  msg.msg_iov = &iov;
  msg.msg_iovlen = 1;
  msg.msg_control = cmsg_buf;
  // An in-out field: recvmsg replaces the room offered with the length received, and 0 means no
  // control data came.
  msg.msg_controllen = sizeof(cmsg_buf);

  // MSG_DONTWAIT affects this call alone, so an empty socket gives EAGAIN even if it is in
  // blocking mode.
  ssize_t result = HANDLE_EINTR(recvmsg(h.handle, &msg, block ? 0 : MSG_DONTWAIT));
  if (result < 0 || msg.msg_controllen == 0)
    return result;

  for (struct cmsghdr* cmsg = CMSG_FIRSTHDR(&msg); cmsg; cmsg = CMSG_NXTHDR(&msg, cmsg)) {
    if (cmsg->cmsg_level != SOL_SOCKET || cmsg->cmsg_type != SCM_RIGHTS)
      continue;
    // cmsg_len includes the header. Without it, 12 bytes of payload mean 3 descriptors.
    size_t payload_length = cmsg->cmsg_len - CMSG_LEN(0);
    CHECK_EQ(payload_length % sizeof(int), 0u);
    for (size_t i = 0; i < payload_length / sizeof(int); ++i) {
      int fd;
      memcpy(&fd, CMSG_DATA(cmsg) + i * sizeof(int), sizeof(int));
      // These are bare handles with no owner, so the caller must close them, also when the
      // truncation check below returns -1.
      platform_handles->push_back(PlatformHandle(fd));
      CHECK(platform_handles->back().is_valid());
    }
  }
  if (msg.msg_flags & MSG_CTRUNC) {
    // Some descriptors were lost: the stream can no longer be trusted.
    errno = EMSGSIZE;
    return -1;
  }
  return result;
}

bool ServerAcceptConnection(PlatformHandle server_handle,
                            ScopedPlatformHandle* connection_handle,
                            bool check_peer_user) {
  CHECK(server_handle.is_valid());
  // Cleared first, so that each early return leaves the caller with an invalid handle.
  connection_handle->reset();

  int fd = HANDLE_EINTR(accept(server_handle.handle, nullptr, nullptr));
  if (fd < 0) {
    // These errors concern one lost connection or a shortage that may pass, so the listener is
    // still worth keeping.
    return errno == ECONNABORTED || errno == EMFILE || errno == ENFILE || errno == ENOMEM ||
           errno == ENOBUFS;
  }
  // Owns the descriptor from here on, so the early returns below close the connection.
  ScopedPlatformHandle accepted(PlatformHandle{fd});

  if (check_peer_user) {
    struct ucred credentials = {};
    socklen_t length = sizeof(credentials);
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) {
      PLOG(ERROR) << "getsockopt(SO_PEERCRED) " << fd;
      return true;
    }
    if (credentials.uid != geteuid()) {
      LOG(ERROR) << "Client euid is not authorised";
      return true;
    }
  }

  // On Linux an accepted socket does not inherit O_NONBLOCK from the listener.
  if (!base::SetNonBlocking(fd)) {
    PLOG(ERROR) << "base::SetNonBlocking() failed " << fd;
    return true;
  }
  *connection_handle = std::move(accepted);
  return true;
}

}  // namespace edk
}  // namespace tether
