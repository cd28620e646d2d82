#ifndef BASE_SYNC_SOCKET_H_
#define BASE_SYNC_SOCKET_H_

#include <stddef.h>

#include "base/file_descriptor_posix.h"
#include "base/process/process_handle.h"
#include "base/time/time.h"

namespace base {

// One end of a connected pair of local stream sockets for small synchronous
// messages between threads or processes. Sends and receives move whole
// buffers or nothing.
class SyncSocket {
 public:
  typedef int Handle;
  typedef FileDescriptor TransitDescriptor;
  static const Handle kInvalidHandle = -1;

  SyncSocket();
  // Adopts |handle|.
  explicit SyncSocket(Handle handle) : handle_(handle) {}
  SyncSocket(const SyncSocket&) = delete;
  SyncSocket& operator=(const SyncSocket&) = delete;
  virtual ~SyncSocket();

  // Connects two closed sockets to each other.
  static bool CreatePair(SyncSocket* socket_a, SyncSocket* socket_b);

  static Handle UnwrapHandle(const TransitDescriptor& descriptor);

  // Stores this socket's descriptor for transfer (not closed on receipt).
  bool PrepareTransitDescriptor(ProcessHandle peer_process, TransitDescriptor* descriptor);

  // Closes the descriptor; a second call does nothing and returns true.
  virtual bool Close();

  // |length| when the whole buffer went out, else 0. A failed send never
  // leaves part of the buffer on the stream unless the peer went away.
  virtual size_t Send(const void* buffer, size_t length);

  // |length| when the whole buffer arrived, else 0 (error or end of stream).
  virtual size_t Receive(void* buffer, size_t length);

  // The bytes read before |timeout| (positive, below one second) passed.
  virtual size_t ReceiveWithTimeout(void* buffer, size_t length, TimeDelta timeout);

  // The bytes that can be read without blocking.
  virtual size_t Peek();

  Handle handle() const { return handle_; }

 protected:
  Handle handle_;
};

// A SyncSocket whose reader can be released from another thread with
// Shutdown(), and whose sends never block: a send into a full socket fails
// at once.
class CancelableSyncSocket : public SyncSocket {
 public:
  CancelableSyncSocket();
  explicit CancelableSyncSocket(Handle handle);
  ~CancelableSyncSocket() override;

  static bool CreatePair(CancelableSyncSocket* socket_a, CancelableSyncSocket* socket_b);

  // Wakes a Receive() blocked on either end, which then returns 0.
  bool Shutdown();

  size_t Send(const void* buffer, size_t length) override;
};

}  // namespace base

#endif  // BASE_SYNC_SOCKET_H_
