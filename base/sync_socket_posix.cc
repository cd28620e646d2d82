#include "base/sync_socket.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <stdio.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

#include "base/files/file_util.h"
#include "base/logging.h"
#include "base/threading/thread_restrictions.h"

namespace base {

namespace {

// The largest length accepted by one call.
const size_t kMaxMessageLength = static_cast<size_t>(INT_MAX);

// Sends the whole buffer. A send that fails before anything went out
// returns 0. Once part of it is out, the rest follows even if that means
// waiting for room: a receiver must never see a torn message. No SIGPIPE:
// a closed peer is an error.
size_t SendHelper(SyncSocket::Handle handle, const void* buffer, size_t length) {
  DCHECK_GT(length, 0u);
  DCHECK_LE(length, kMaxMessageLength);
  DCHECK_NE(handle, SyncSocket::kInvalidHandle);
  const char* charbuffer = static_cast<const char*>(buffer);
  size_t sent = 0;
  while (sent < length) {
    ssize_t result = send(handle, charbuffer + sent, length - sent, MSG_NOSIGNAL);
    if (result >= 0) {
      sent += static_cast<size_t>(result);
      continue;
    }
    if (errno == EINTR)
      continue;
    if ((errno == EAGAIN || errno == EWOULDBLOCK) && sent > 0) {
      struct pollfd pfd = {handle, POLLOUT, 0};
      if (poll(&pfd, 1, -1) < 0 && errno != EINTR)
        return 0;
      continue;
    }
    return 0;
  }
  return length;
}

bool CloseHandle(SyncSocket::Handle handle) {
  if (handle != SyncSocket::kInvalidHandle && close(handle) < 0 && errno != EINTR) {
    DPLOG(ERROR) << "close";
    return false;
  }
  return true;
}

}  // namespace

const SyncSocket::Handle SyncSocket::kInvalidHandle;

SyncSocket::SyncSocket() : handle_(kInvalidHandle) {}

SyncSocket::~SyncSocket() {
  Close();
}

// static
bool SyncSocket::CreatePair(SyncSocket* socket_a, SyncSocket* socket_b) {
  DCHECK_NE(socket_a, socket_b);
  DCHECK_EQ(socket_a->handle_, kInvalidHandle);
  DCHECK_EQ(socket_b->handle_, kInvalidHandle);

  Handle handles[2] = {kInvalidHandle, kInvalidHandle};
  // Sends use MSG_NOSIGNAL, so a closed peer gives an error, not SIGPIPE.
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, handles) != 0) {
    CloseHandle(handles[0]);
    CloseHandle(handles[1]);
    return false;
  }

  socket_a->handle_ = handles[0];
  socket_b->handle_ = handles[1];
  return true;
}

// static
SyncSocket::Handle SyncSocket::UnwrapHandle(const TransitDescriptor& descriptor) {
  return descriptor.fd;
}

bool SyncSocket::PrepareTransitDescriptor(ProcessHandle /* peer_process */,
                                          TransitDescriptor* descriptor) {
  descriptor->fd = handle();
  descriptor->auto_close = false;
  return descriptor->fd != kInvalidHandle;
}

bool SyncSocket::Close() {
  const bool result = CloseHandle(handle_);
  handle_ = kInvalidHandle;
  return result;
}

size_t SyncSocket::Send(const void* buffer, size_t length) {
  ThreadRestrictions::AssertIOAllowed();
  return SendHelper(handle_, buffer, length);
}

size_t SyncSocket::Receive(void* buffer, size_t length) {
  ThreadRestrictions::AssertIOAllowed();
  DCHECK_GT(length, 0u);
  DCHECK_LE(length, kMaxMessageLength);
  DCHECK_NE(handle_, kInvalidHandle);
  char* charbuffer = static_cast<char*>(buffer);
  if (ReadFromFD(handle_, charbuffer, length))
    return length;
  return 0;
}

size_t SyncSocket::ReceiveWithTimeout(void* buffer, size_t length, TimeDelta timeout) {
  ThreadRestrictions::AssertIOAllowed();
  DCHECK_GT(length, 0u);
  DCHECK_LE(length, kMaxMessageLength);
  DCHECK_NE(handle_, kInvalidHandle);
  DCHECK_GT(timeout.InMicroseconds(), 0);
  DCHECK_LT(timeout.InMicroseconds(), TimeDelta::FromSeconds(1).InMicroseconds());

  struct pollfd pollfd;
  pollfd.fd = handle_;
  pollfd.events = POLLIN;
  pollfd.revents = 0;

  size_t bytes_read_total = 0;
  const TimeTicks finish_time = TimeTicks::Now() + timeout;
  for (TimeDelta timeout_left = timeout; bytes_read_total < length && timeout_left > TimeDelta();
       timeout_left = finish_time - TimeTicks::Now()) {
    // Round up so that a remainder below a millisecond still waits.
    const int timeout_ms = static_cast<int>((timeout_left.InMicroseconds() + 999) / 1000);
    const int poll_result = poll(&pollfd, 1, timeout_ms);
    // Interrupted: go round with the time that is left.
    if (poll_result == -1 && errno == EINTR)
      continue;
    // An error or the time-out.
    if (poll_result <= 0)
      return bytes_read_total;

    // Read only what is there, so that the read cannot block; nothing there
    // after a wake-up means the peer closed.
    const size_t bytes_to_read = std::min(Peek(), length - bytes_read_total);
    if (!bytes_to_read)
      return bytes_read_total;

    const size_t bytes_received =
        Receive(static_cast<char*>(buffer) + bytes_read_total, bytes_to_read);
    bytes_read_total += bytes_received;
    if (bytes_received != bytes_to_read)
      return bytes_read_total;
  }

  return bytes_read_total;
}

size_t SyncSocket::Peek() {
  DCHECK_NE(handle_, kInvalidHandle);
  int number_chars = 0;
  if (ioctl(handle_, FIONREAD, &number_chars) == -1) {
    // Nothing can be read without blocking, as far as we can tell.
    return 0;
  }
  DCHECK_GE(number_chars, 0);
  return static_cast<size_t>(number_chars);
}

CancelableSyncSocket::CancelableSyncSocket() {}

CancelableSyncSocket::CancelableSyncSocket(Handle handle) : SyncSocket(handle) {}

CancelableSyncSocket::~CancelableSyncSocket() = default;

// static
bool CancelableSyncSocket::CreatePair(CancelableSyncSocket* socket_a,
                                      CancelableSyncSocket* socket_b) {
  return SyncSocket::CreatePair(socket_a, socket_b);
}

bool CancelableSyncSocket::Shutdown() {
  DCHECK_NE(handle_, kInvalidHandle);
  int result;
  do {
    result = shutdown(handle_, SHUT_RDWR);
  } while (result == -1 && errno == EINTR);
  return result == 0;
}

size_t CancelableSyncSocket::Send(const void* buffer, size_t length) {
  DCHECK_GT(length, 0u);
  DCHECK_LE(length, kMaxMessageLength);
  DCHECK_NE(handle_, kInvalidHandle);

  const int flags = fcntl(handle_, F_GETFL);
  // A full socket must fail the send, not block it: send non-blocking and
  // put the flags back afterwards.
  const bool set_non_blocking = flags != -1 && (flags & O_NONBLOCK) == 0;
  if (set_non_blocking)
    fcntl(handle_, F_SETFL, flags | O_NONBLOCK);

  const size_t len = SendHelper(handle_, buffer, length);

  if (set_non_blocking)
    fcntl(handle_, F_SETFL, flags);

  return len;
}

}  // namespace base
