#ifndef TETHER_EDK_SYSTEM_NODE_CHANNEL_H_
#define TETHER_EDK_SYSTEM_NODE_CHANNEL_H_

#include <stddef.h>
#include <stdint.h>

#include <string>

#include "base/callback.h"
#include "base/memory/ref_counted.h"
#include "base/process/process_handle.h"
#include "base/synchronization/lock.h"
#include "base/task_runner.h"
#include "tether/edk/embedder/scoped_platform_handle.h"
#include "tether/edk/system/channel.h"
#include "tether/edk/system/ports/name.h"

namespace tether {
namespace edk {

class MachPortRelay;

// The control protocol between two nodes over one channel: writes the
// node-channel messages, checks incoming ones and hands each valid one to
// its delegate on the I/O task runner.
class NodeChannel : public base::RefCountedThreadSafe<NodeChannel>, public Channel::Delegate {
 public:
  class Delegate {
   public:
    virtual ~Delegate() {}
    // |capabilities| are what the node named says it reads beyond the
    // basic wire; 0 from a node that says nothing.
    virtual void OnAcceptChild(const ports::NodeName& from_node,
                               const ports::NodeName& parent_name,
                               const ports::NodeName& token,
                               uint32_t capabilities) = 0;
    virtual void OnAcceptParent(const ports::NodeName& from_node,
                                const ports::NodeName& token,
                                const ports::NodeName& child_name,
                                uint32_t capabilities) = 0;
    virtual void OnAddBrokerClient(const ports::NodeName& from_node,
                                   const ports::NodeName& client_name,
                                   base::ProcessHandle process_handle,
                                   uint32_t capabilities) = 0;
    virtual void OnBrokerClientAdded(const ports::NodeName& from_node,
                                     const ports::NodeName& client_name,
                                     ScopedPlatformHandle broker_channel) = 0;
    virtual void OnAcceptBrokerClient(const ports::NodeName& from_node,
                                      const ports::NodeName& broker_name,
                                      ScopedPlatformHandle broker_channel,
                                      uint32_t capabilities) = 0;
    virtual void OnPortsMessage(const ports::NodeName& from_node,
                                Channel::MessagePtr message) = 0;
    virtual void OnRequestPortMerge(const ports::NodeName& from_node,
                                    const ports::PortName& connector_port_name,
                                    const std::string& token) = 0;
    virtual void OnRequestIntroduction(const ports::NodeName& from_node,
                                       const ports::NodeName& name) = 0;
    virtual void OnIntroduce(const ports::NodeName& from_node,
                             const ports::NodeName& name,
                             ScopedPlatformHandle channel_handle,
                             uint32_t capabilities) = 0;
    virtual void OnBroadcast(const ports::NodeName& from_node, Channel::MessagePtr message) = 0;
    virtual void OnRelayPortsMessage(const ports::NodeName& from_node,
                                     base::ProcessHandle from_process,
                                     const ports::NodeName& destination,
                                     Channel::MessagePtr message) = 0;
    virtual void OnPortsMessageFromRelay(const ports::NodeName& from_node,
                                         const ports::NodeName& source_node,
                                         Channel::MessagePtr message) = 0;
    virtual void OnAcceptPeer(const ports::NodeName& from_node,
                              const ports::NodeName& token,
                              const ports::NodeName& peer_name,
                              const ports::PortName& port_name,
                              uint32_t capabilities) = 0;
    virtual void OnChannelError(const ports::NodeName& node, NodeChannel* channel) = 0;
    virtual MachPortRelay* GetMachPortRelay() = 0;
    // The descriptors the channel holds for a message from |node| it has
    // not read whole; false refuses them, and the channel fails.
    virtual bool OnPeerHoldingHandles(const ports::NodeName& /* node */, size_t /* count */) {
      return true;
    }
    virtual void OnPeerHandlesReleased(const ports::NodeName& /* node */, size_t /* count */) {}
  };

  // What a node reads beyond the basic wire, said in the handshake
  // messages after their fixed fields (as 4 bytes of flags and 4 of zero),
  // where a reader of the basic wire does not look. A node with nothing to
  // say writes the basic form, byte for byte.
  enum Capability : uint32_t {
    // The longer ObserveProxy and the LostProxyAck.
    kCapabilityExtendedPortsEvents = 1u << 0,
  };

  // Reports a bad message from this peer to whoever owns its process.
  using BadMessageCallback = base::Callback<void(const std::string&)>;

  static scoped_refptr<NodeChannel> Create(Delegate* delegate,
                                           ScopedPlatformHandle platform_handle,
                                           scoped_refptr<base::TaskRunner> io_task_runner,
                                           const BadMessageCallback& bad_message_callback);

  // A channel message of type PortsMessage with |num_bytes| of ports data at
  // |*data| and room for |num_handles| handles.
  static Channel::MessagePtr CreatePortsMessage(size_t num_bytes, void** data, size_t num_handles);
  // The same in |memory| of PortsMessageSizeInBlock bytes from
  // message_block.h, which the message then owns.
  static size_t PortsMessageSizeInBlock(size_t num_bytes, size_t num_handles);
  static Channel::MessagePtr CreatePortsMessageIn(void* memory,
                                                  size_t num_bytes,
                                                  void** data,
                                                  size_t num_handles);
  static void GetPortsMessageData(Channel::Message* message, void** data, size_t* num_data_bytes);

  void Start();
  // Writes after this are dropped.
  void ShutDown();

  void SetRemoteNodeName(const ports::NodeName& name);
  // Refuses this process itself; false when the handle is not taken.
  bool SetRemoteProcessHandle(base::ProcessHandle process_handle);
  base::ProcessHandle CopyRemoteProcessHandle();

  void NotifyBadMessage(const std::string& error);

  // Each |capabilities| is that of the node the message names or, for the
  // handshakes between two nodes, of the sender.
  void AcceptChild(const ports::NodeName& parent_name,
                   const ports::NodeName& token,
                   uint32_t capabilities);
  void AcceptParent(const ports::NodeName& token,
                    const ports::NodeName& child_name,
                    uint32_t capabilities);
  // Both ends of a peer connection send this first: the connection token,
  // the sender's name and the port it wants merged.
  void AcceptPeer(const ports::NodeName& token,
                  const ports::NodeName& peer_name,
                  const ports::PortName& port_name,
                  uint32_t capabilities);
  void AddBrokerClient(const ports::NodeName& client_name,
                       base::ProcessHandle process_handle,
                       uint32_t capabilities);
  void BrokerClientAdded(const ports::NodeName& client_name, ScopedPlatformHandle broker_channel);
  void AcceptBrokerClient(const ports::NodeName& broker_name,
                          ScopedPlatformHandle broker_channel,
                          uint32_t capabilities);
  void PortsMessage(Channel::MessagePtr message);
  void RequestPortMerge(const ports::PortName& connector_port_name, const std::string& token);
  void RequestIntroduction(const ports::NodeName& name);
  void Introduce(const ports::NodeName& name,
                 ScopedPlatformHandle channel_handle,
                 uint32_t capabilities);
  void Broadcast(Channel::MessagePtr message);
  void RelayPortsMessage(const ports::NodeName& destination, Channel::MessagePtr message);
  void PortsMessageFromRelay(const ports::NodeName& source, Channel::MessagePtr message);

 private:
  friend class base::RefCountedThreadSafe<NodeChannel>;

  NodeChannel(Delegate* delegate,
              ScopedPlatformHandle platform_handle,
              scoped_refptr<base::TaskRunner> io_task_runner,
              const BadMessageCallback& bad_message_callback);
  ~NodeChannel() override;

  // Channel::Delegate:
  void OnChannelMessage(const void* payload,
                        size_t payload_size,
                        ScopedPlatformHandleVectorPtr handles) override;
  void OnChannelError() override;
  bool OnChannelHoldingHandles(size_t count) override;
  void OnChannelHandlesReleased(size_t count) override;

  // Gives back what the transport held, which stops telling.
  void ReleaseHeldHandles();

  void WriteChannelMessage(Channel::MessagePtr message);

  Delegate* const delegate_;
  const scoped_refptr<base::TaskRunner> io_task_runner_;
  const BadMessageCallback bad_message_callback_;

  base::Lock transport_lock_;
  scoped_refptr<Channel> transport_;

  // I/O task runner only.
  ports::NodeName peer_node_name_;

  // What the transport holds, counted against |handles_holder_|, the peer's
  // name when the first of them came.
  base::Lock held_handles_lock_;
  size_t held_handles_ = 0;
  ports::NodeName handles_holder_;
  bool handles_released_ = false;

  base::Lock remote_process_lock_;
  base::ProcessHandle remote_process_handle_ = base::kNullProcessHandle;
};

}  // namespace edk
}  // namespace tether

#endif  // TETHER_EDK_SYSTEM_NODE_CHANNEL_H_
