#ifndef TETHER_EDK_SYSTEM_NODE_CONTROLLER_H_
#define TETHER_EDK_SYSTEM_NODE_CONTROLLER_H_

#include <stddef.h>

#include <atomic>
#include <functional>
#include <memory>
#include <queue>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/callback.h"
#include "base/memory/ref_counted.h"
#include "base/synchronization/lock.h"
#include "base/task_runner.h"
#include "tether/edk/embedder/scoped_platform_handle.h"
#include "tether/edk/system/descriptor_budget.h"
#include "tether/edk/system/node_channel.h"
#include "tether/edk/system/ports/name.h"
#include "tether/edk/system/ports/node.h"
#include "tether/edk/system/ports/node_delegate.h"

namespace tether {
namespace edk {

class Core;
class MachPortRelay;
class PlatformSharedBuffer;
class PortsMessage;

// The embedder of the ports layer in one process: owns the node, routes its
// messages locally, to peers over node channels, or through the broker, and
// connects this node to others.
class NodeController : public ports::NodeDelegate, public NodeChannel::Delegate {
 public:
  // Told when its port's readability or peer closure may have changed.
  class PortObserver : public ports::UserData {
   public:
    virtual void OnPortStatusChanged() = 0;

   protected:
    ~PortObserver() override {}
  };

  // Messages accepted locally in one AcceptIncomingMessages call before it
  // leaves the rest to a later pass.
  static constexpr size_t kMaxAcceptedMessages = 1000000;

  explicit NodeController(Core* core);
  NodeController(const NodeController&) = delete;
  NodeController& operator=(const NodeController&) = delete;
  ~NodeController() override;

  const ports::NodeName& name() const { return node_name_; }
  ports::Node* node() const { return ports_node_.get(); }
  scoped_refptr<base::TaskRunner> io_task_runner() const { return io_task_runner_; }

  // Where node channels read and the handlers run; needed only to connect
  // to other nodes.
  void SetIOTaskRunner(scoped_refptr<base::TaskRunner> io_task_runner);

  // Connects to another node over |platform_handle|; once both sides have
  // accepted each other, |port| is merged with the port the other side
  // gave under the same |token|. Any thread.
  void ConnectToPeer(ScopedPlatformHandle platform_handle,
                     const ports::PortRef& port,
                     const std::string& token);

  // Invites the child process |process| at the other end of
  // |platform_handle| to join this node's tree; ports reserved for
  // |child_token| close if the child goes. Any thread.
  void ConnectToChild(base::ProcessHandle process,
                      ScopedPlatformHandle platform_handle,
                      const std::string& child_token);

  // Joins the tree of the parent at the other end of |platform_handle|,
  // which admits this node to its broker. Any thread, once.
  void ConnectToParent(ScopedPlatformHandle platform_handle);

  // Keeps |port| for a child that asks to merge with it under |token|.
  void ReservePort(const std::string& token,
                   const ports::PortRef& port,
                   const std::string& child_token);

  // Merges |port| with the port the parent reserved under |token|, once
  // this node is admitted to the broker; closes it if the parent is gone.
  void MergePortIntoParent(const std::string& token, const ports::PortRef& port);

  int SendMessage(const ports::PortRef& port, std::unique_ptr<PortsMessage> message);
  void ClosePort(const ports::PortRef& port);
  int MergeLocalPorts(const ports::PortRef& port0, const ports::PortRef& port1);
  void SetPortObserver(const ports::PortRef& port, scoped_refptr<PortObserver> observer);

  // Made in this process; null on failure.
  scoped_refptr<PlatformSharedBuffer> CreateSharedBuffer(size_t num_bytes);

  // Messages waiting for a node this one has no channel to yet.
  size_t GetQueuedPeerMessageCount();

  // The descriptors that messages from one peer may hold here, unread or
  // not yet sent on; a peer past it is dropped.
  void SetMaxDescriptorsPerPeerForTesting(size_t max) { descriptor_budget_->set_max_per_node(max); }
  // What all peers together may make this node hold.
  size_t GetDescriptorsHeldForPeersForTesting() { return descriptor_budget_->Total(); }

  // What this node says it reads beyond the basic wire in its handshakes
  // (NodeChannel::Capability flags); with 0 it shakes hands in the basic
  // form only, as a node that reads nothing more.
  void SetCapabilitiesForTesting(uint32_t capabilities) { capabilities_ = capabilities; }

  // Run with the name of each node whose loss the ports node is told of,
  // on the thread that tells it.
  void SetNodeLostHookForTesting(std::function<void(const ports::NodeName&)> hook) {
    node_lost_hook_for_testing_ = std::move(hook);
  }

  // Null when |name| is not a known peer.
  scoped_refptr<NodeChannel> GetPeerChannel(const ports::NodeName& name);

  void NotifyBadMessageFrom(const ports::NodeName& source_node, const std::string& error);
  void DestroyOnIOThreadShutdown() { self_owned_on_io_shutdown_ = true; }

  // Runs |callback| once no port waits on another node any more.
  void RequestShutdown(const base::Closure& callback);

  // Local messages are accepted here, after the locks that produced them
  // were released.
  void AcceptIncomingMessages();

  // Shuts every node channel down, on the I/O task runner; a controller
  // that connected to other nodes does this before it is destroyed.
  void DropAllPeers();

 private:
  friend class NodeControllerTest;
  friend class NodeControllerHandlerTest;

  struct ReservedPort {
    ports::PortRef reserved_port;
    std::string for_child_token;
  };

  struct PeerConnection {
    scoped_refptr<NodeChannel> peer_channel;
    ports::PortRef connection_port;
    std::string connection_token;
  };

  using NodeMap = std::unordered_map<ports::NodeName, scoped_refptr<NodeChannel>>;
  using OutgoingMessageQueue = std::queue<Channel::MessagePtr>;

  // Messages for one node this one has asked the broker to introduce, and
  // the memory they hold.
  struct PeerQueue {
    OutgoingMessageQueue messages;
    // Beside each message, its extended form or null: the introduction
    // picks which is written (loss.h, FormsPickedAtIntroduction).
    OutgoingMessageQueue extended_forms;
    size_t cost = 0;
    // Counted against the node in |descriptor_budget_|.
    size_t descriptors = 0;
    // The broker has been asked to introduce the node.
    bool introduction_asked = false;
  };

  scoped_refptr<NodeChannel> GetParentChannel();
  scoped_refptr<NodeChannel> GetBrokerChannel();
  bool HasParent();

  void ConnectToChildOnIOThread(base::ProcessHandle process,
                                ScopedPlatformHandle platform_handle,
                                const std::string& child_token);
  void ConnectToParentOnIOThread(ScopedPlatformHandle platform_handle);
  void ConnectToPeerOnIOThread(ScopedPlatformHandle platform_handle,
                               const ports::PortRef& port,
                               const std::string& token);
  // |capabilities| are what |name| said it reads beyond the basic wire.
  // Whether |channel| is now the peer's: false when it is refused.
  bool AddPeer(const ports::NodeName& name,
               scoped_refptr<NodeChannel> channel,
               bool start,
               uint32_t capabilities);
  // What this node knows |name| reads beyond the basic wire, for another
  // node to learn.
  uint32_t CapabilitiesOf(const ports::NodeName& name);
  void DropPeer(const ports::NodeName& name, NodeChannel* channel);
  // Drops |from_node|, which spoke for the parent still reached over
  // |channel| alone, and closes that channel: nothing it is owed comes.
  void RefuseParent(const ports::NodeName& from_node, scoped_refptr<NodeChannel> channel);
  // Whether |name| is the one the parent gave itself while its channel is
  // still held for its admission (and so for good once it is lost): no
  // other node may take it, as it would then pass for the parent in
  // OnAcceptChild and OnAcceptBrokerClient.
  bool IsParentNameBeforeAdmission(const ports::NodeName& name);
  // Takes the ports reserved for |child_token| out of the table, into
  // |ports|.
  void TakeReservedPorts_Locked(const std::string& child_token,
                                std::vector<ports::PortRef>* ports);
  // Tells the ports node |name| is lost.
  void LoseNode(const ports::NodeName& name);
  // Whether a node this one has no channel to can still be introduced: a
  // broker is connected, or the parent that will name one is still there.
  bool CanRequestIntroduction();
  // Queues of nodes no introduction can bring any more go, and so do the
  // nodes.
  void DropUnreachableNodes();
  // |name| is lost once the locks its sender may hold are released.
  void NoteUnreachable(const ports::NodeName& name);
  void LoseUnreachableNodes();
  // DropPeer, posted to the I/O task runner: from any thread, with any lock.
  void PostDropPeer(const ports::NodeName& name);
  // Drops the node the descriptor budget evicted, if any: a peer (posted
  // when the caller may hold the ports node's locks), or what waits for an
  // introduction with the node.
  void DropEvicted(const ports::NodeName& name, bool locks_may_be_held);
  // Takes the queue of |name| out of |queued_peer_messages_|.
  PeerQueue TakeQueuedMessages_Locked(const ports::NodeName& name);
  // The same for a queue dropped with the loss of |name|.
  PeerQueue TakeQueueOfLost_Locked(const ports::NodeName& name);
  // What |message|, with |extended_form| beside it, adds to the queued cost
  // when queued for |name|.
  size_t QueueCost_Locked(const ports::NodeName& name,
                          const Channel::Message& message,
                          const Channel::Message* extended_form = nullptr);
  // Appends |message| to the queue of |name|, with |descriptors| charged for
  // it; whether it is the first.
  bool Queue_Locked(const ports::NodeName& name,
                    Channel::MessagePtr message,
                    size_t cost,
                    size_t descriptors,
                    Channel::MessagePtr extended_form = nullptr);
  // The channel to |name|, or null. While AddPeer still sends the queue from
  // before its introduction, |*message| joins that queue instead and is
  // taken: one order per pair of nodes.
  scoped_refptr<NodeChannel> PeerInOrder_Locked(const ports::NodeName& name,
                                                Channel::MessagePtr* message,
                                                Channel::MessagePtr* extended_form = nullptr);
  // |extended_form|, when given, is written instead of |message| if |name|
  // reads the extended forms by the time it is written.
  void SendPeerMessage(const ports::NodeName& name,
                       Channel::MessagePtr message,
                       Channel::MessagePtr extended_form = nullptr);
  void ProcessIncomingMessages();
  // Before a peer's MergePort for the port of its connection: closes that
  // port if the app's end of the pipe is already closed.
  void CloseEndedConnectionPort(const ports::NodeName& from_node, const ports::PortName& port_name);
  // One pass over the local queue; |*yielded| when the rest was left to a
  // posted task.
  void AcceptLocalMessages(size_t* num_accepted, bool* yielded);
  void CancelPendingPortMerges();
  void AttemptShutdownIfRequested();
  void RecordPeerCount(size_t count);
  void RecordPendingChildCount(size_t count);

  // ports::NodeDelegate:
  void GenerateRandomPortName(ports::PortName* port_name) override;
  void AllocMessage(size_t num_header_bytes, ports::ScopedMessage* message) override;
  void ForwardMessage(const ports::NodeName& node, ports::ScopedMessage message) override;
  void BroadcastMessage(ports::ScopedMessage message) override;
  void PortStatusChanged(const ports::PortRef& port) override;
  void PortStatusChangedWithUserData(const ports::PortRef& port,
                                     const scoped_refptr<ports::UserData>& user_data) override;

  // NodeChannel::Delegate:
  void OnAcceptChild(const ports::NodeName& from_node,
                     const ports::NodeName& parent_name,
                     const ports::NodeName& token,
                     uint32_t capabilities) override;
  void OnAcceptParent(const ports::NodeName& from_node,
                      const ports::NodeName& token,
                      const ports::NodeName& child_name,
                      uint32_t capabilities) override;
  void OnAddBrokerClient(const ports::NodeName& from_node,
                         const ports::NodeName& client_name,
                         base::ProcessHandle process_handle,
                         uint32_t capabilities) override;
  void OnBrokerClientAdded(const ports::NodeName& from_node,
                           const ports::NodeName& client_name,
                           ScopedPlatformHandle broker_channel) override;
  void OnAcceptBrokerClient(const ports::NodeName& from_node,
                            const ports::NodeName& broker_name,
                            ScopedPlatformHandle broker_channel,
                            uint32_t capabilities) override;
  void OnPortsMessage(const ports::NodeName& from_node, Channel::MessagePtr message) override;
  void OnRequestPortMerge(const ports::NodeName& from_node,
                          const ports::PortName& connector_port_name,
                          const std::string& token) override;
  void OnRequestIntroduction(const ports::NodeName& from_node,
                             const ports::NodeName& name) override;
  void OnIntroduce(const ports::NodeName& from_node,
                   const ports::NodeName& name,
                   ScopedPlatformHandle channel_handle,
                   uint32_t capabilities) override;
  void OnBroadcast(const ports::NodeName& from_node, Channel::MessagePtr message) override;
  void OnRelayPortsMessage(const ports::NodeName& from_node,
                           base::ProcessHandle from_process,
                           const ports::NodeName& destination,
                           Channel::MessagePtr message) override;
  void OnPortsMessageFromRelay(const ports::NodeName& from_node,
                               const ports::NodeName& source_node,
                               Channel::MessagePtr message) override;
  void OnAcceptPeer(const ports::NodeName& from_node,
                    const ports::NodeName& token,
                    const ports::NodeName& peer_name,
                    const ports::PortName& port_name,
                    uint32_t capabilities) override;
  void OnChannelError(const ports::NodeName& from_node, NodeChannel* channel) override;
  MachPortRelay* GetMachPortRelay() override;
  bool OnPeerHoldingHandles(const ports::NodeName& from_node, size_t count) override;
  void OnPeerHandlesReleased(const ports::NodeName& from_node, size_t count) override;

  Core* const owner_core_;
  const ports::NodeName node_name_;
  const std::unique_ptr<ports::Node> ports_node_;
  const scoped_refptr<DescriptorBudget> descriptor_budget_;
  // The key of the tables of node names a peer may pick.
  const ports::KeyedNameHash name_hash_;
  scoped_refptr<base::TaskRunner> io_task_runner_;

  // What may wait for introductions, all nodes together: past it the node
  // whose message does not fit is lost. A broker answers within a round
  // trip; a peer that names node after node must not make this one hoard.
  static constexpr size_t kMaxQueuedForIntroduction = 64 << 20;

  // Guards the tables below.
  base::Lock peer_table_lock_;
  NodeMap peer_channels_;
  // Keyed: the nodes a peer says a port's peer or proxy is on land here.
  std::unordered_map<ports::NodeName, PeerQueue, ports::KeyedNameHash> queued_peer_messages_;
  size_t queued_peer_messages_cost_ = 0;
  // Peers whose introduction's queue AddPeer is still sending.
  std::unordered_set<ports::NodeName> flushing_peers_;
  // Nodes lost here while their introduction was asked for, with how many
  // such answers are to come: each is refused, so that the node loses this
  // one too. Kept only until those answers, or the broker, have gone.
  std::unordered_map<ports::NodeName, size_t, ports::KeyedNameHash> refused_introductions_;

  base::Lock unreachable_lock_;
  std::unordered_set<ports::NodeName, ports::KeyedNameHash> unreachable_nodes_;
  bool unreachable_task_posted_ = false;
  std::atomic<bool> has_unreachable_nodes_{false};

  base::Lock reserved_port_lock_;
  std::unordered_map<std::string, ReservedPort> reserved_ports_by_token_;
  std::unordered_map<ports::NodeName, std::string> child_token_by_name_;

  base::Lock port_merge_lock_;
  std::vector<std::pair<std::string, ports::PortRef>> waiting_port_merges_;
  bool refuse_new_port_merges_ = false;

  base::Lock parent_info_lock_;
  ports::NodeName parent_node_name_;
  scoped_refptr<NodeChannel> unnamed_parent_channel_;
  // What the parent said in AcceptChild, until it is added as a peer.
  uint32_t parent_capabilities_ = 0;
  // Set once the parent, named or not, is gone.
  bool parent_lost_ = false;

  base::Lock broker_info_lock_;
  ports::NodeName broker_node_name_;
  std::queue<ports::NodeName> clients_awaiting_broker_;
  std::unordered_map<ports::NodeName, OutgoingMessageQueue> queued_relay_messages_;

  base::Lock incoming_queue_lock_;
  std::queue<ports::ScopedMessage> local_incoming_messages_;
  bool incoming_task_posted_ = false;
  std::atomic<bool> has_incoming_messages_{false};

  base::Lock shutdown_callback_lock_;
  base::Closure clean_shutdown_callback_;
  std::atomic<bool> has_shutdown_callback_{false};

  // I/O task runner only.
  NodeMap pending_children_;
  std::unordered_map<ports::NodeName, PeerConnection> peer_connections_by_name_;
  std::unordered_map<std::string, ports::NodeName> peer_name_by_token_;
  // Nodes this broker admitted as its clients.
  std::unordered_set<ports::NodeName> broker_clients_;

  std::atomic<uint32_t> capabilities_{NodeChannel::kCapabilityExtendedPortsEvents};

  bool self_owned_on_io_shutdown_ = false;

  // Run by AddPeer between taking a peer's queue and sending it.
  base::Closure before_flush_for_testing_;
  // Run by AddPeer once the peer is in the table, before it is marked.
  base::Closure before_mark_for_testing_;
  std::function<void(const ports::NodeName&)> node_lost_hook_for_testing_;
};

}  // namespace edk
}  // namespace tether

#endif  // TETHER_EDK_SYSTEM_NODE_CONTROLLER_H_
