#ifndef MEDIA_REMOTING_RPC_BROKER_H_
#define MEDIA_REMOTING_RPC_BROKER_H_

#include <stdint.h>

#include <map>
#include <memory>
#include <ostream>
#include <vector>

#include "base/callback.h"
#include "base/macros.h"
#include "base/memory/weak_ptr.h"
#include "base/threading/thread_checker.h"
#include "media/remoting/proto/rpc.pb.h"

namespace media {
namespace remoting {

// Names no endpoint: a missing stream, a remote renderer not yet acquired.
constexpr int kInvalidRpcHandle = -1;
// The sink's address for RPC_ACQUIRE_RENDERER, sent before any sink handle
// is known.
constexpr int kAcquireRendererHandle = 0;

// The switchboard of one side of a remoting session: hands out the handles
// of the side's endpoints, runs the receiver registered under an incoming
// message's handle, and serialises outgoing messages for the transport, one
// transport message per envelope. It lives on one thread; endpoints on
// other threads reach it by tasks bound to GetWeakPtr().
class RpcBroker {
 public:
  using ReceiveMessageCallback = base::Callback<void(std::unique_ptr<pb::RpcMessage>)>;
  using SendMessageCallback = base::Callback<void(std::unique_ptr<std::vector<uint8_t>>)>;

  explicit RpcBroker(const SendMessageCallback& send_message_callback);
  ~RpcBroker();

  // 1, 2, 3 and so on; never 0 or -1, never twice.
  int GetUniqueHandle();

  // A handle may have one receiver at a time.
  void RegisterMessageReceiverCallback(int handle, const ReceiveMessageCallback& callback);
  // Unregistering a handle that has no receiver does nothing.
  void UnregisterMessageReceiverCallback(int handle);

  // Runs the receiver of |message|'s handle at once; a message for a handle
  // without one is logged and dropped.
  void ProcessMessageFromRemote(std::unique_ptr<pb::RpcMessage> message);

  void SendMessageToRemote(std::unique_ptr<pb::RpcMessage> message);

  base::WeakPtr<RpcBroker> GetWeakPtr();

  void SetMessageCallbackForTesting(const SendMessageCallback& send_message_callback);

 private:
  base::ThreadChecker thread_checker_;
  int next_handle_;
  std::map<int, ReceiveMessageCallback> receive_callbacks_;
  SendMessageCallback send_message_callback_;

  // Last, so that tasks posted to the broker are dropped before it goes.
  base::WeakPtrFactory<RpcBroker> weak_factory_;

  DISALLOW_COPY_AND_ASSIGN(RpcBroker);
};

namespace pb {

// "handle=H, proc=P" and the scalar argument or the number of the argument
// member, for the verbose logs.
std::ostream& operator<<(std::ostream& out, const RpcMessage& message);

}  // namespace pb
}  // namespace remoting
}  // namespace media

#endif  // MEDIA_REMOTING_RPC_BROKER_H_
