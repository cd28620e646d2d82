#include "tether/edk/system/node_controller.h"

#include <string.h>

#include <algorithm>
#include <deque>
#include <limits>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/metrics/histogram_macros.h"
#include "base/rand_util.h"
#include "tether/edk/embedder/platform_channel_pair.h"
#include "tether/edk/system/mach_port_relay.h"
#include "tether/edk/system/message_for_transit.h"
#include "tether/edk/system/platform_shared_buffer.h"
#include "tether/edk/system/ports/event.h"
#include "tether/edk/system/ports_message.h"
#include "tether/edk/system/request_context.h"

namespace tether {
namespace edk {

namespace {

template <typename T>
void GenerateRandomName(T* out) {
  base::RandBytes(out, sizeof(T));
}

ports::NodeName GetRandomNodeName() {
  ports::NodeName name;
  GenerateRandomName(&name);
  return name;
}

// The ports message around a received node-channel PortsMessage, or null
// when its ports data is missing or malformed.
std::unique_ptr<PortsMessage> ParsePortsMessage(Channel::MessagePtr message) {
  if (message->payload_size() < 8)
    return nullptr;
  void* data;
  size_t num_data_bytes;
  NodeChannel::GetPortsMessageData(message.get(), &data, &num_data_bytes);
  if (!num_data_bytes)
    return nullptr;

  size_t num_header_bytes, num_payload_bytes, num_ports_bytes;
  if (!ports::Message::Parse(data, num_data_bytes, &num_header_bytes, &num_payload_bytes,
                             &num_ports_bytes)) {
    return nullptr;
  }
  std::unique_ptr<PortsMessage> parsed(
      new PortsMessage(num_header_bytes, num_payload_bytes, num_ports_bytes, std::move(message)));
  // Read here, on the channel's thread, so that its reader need not.
  ports::EventHeader event;
  memcpy(&event, parsed->header_bytes(), sizeof(event));
  if (event.type == ports::EventType::kUser)
    MessageForTransit::RecordPayloadSummary(parsed.get());
  return parsed;
}

// What a queue for one more node costs besides its messages, about: its
// table entry and the first block of its deque.
constexpr size_t kPeerQueueOverhead = 1024;

std::string TokenBytes(const ports::NodeName& token) {
  return std::string(reinterpret_cast<const char*>(&token), sizeof(token));
}

}  // namespace

NodeController::NodeController(Core* core)
    : owner_core_(core),
      node_name_(GetRandomNodeName()),
      ports_node_(new ports::Node(node_name_, this)),
      descriptor_budget_(new DescriptorBudget(DescriptorBudget::DefaultMaxPerNode(),
                                              DescriptorBudget::DefaultMaxTotal())),
      name_hash_{base::RandUint64()},
      queued_peer_messages_(0, name_hash_),
      refused_introductions_(0, name_hash_),
      unreachable_nodes_(0, name_hash_) {
  DVLOG(1) << "Initializing node " << node_name_;
}

NodeController::~NodeController() {}

void NodeController::SetIOTaskRunner(scoped_refptr<base::TaskRunner> io_task_runner) {
  io_task_runner_ = std::move(io_task_runner);
}

void NodeController::ConnectToChild(base::ProcessHandle process,
                                    ScopedPlatformHandle platform_handle,
                                    const std::string& child_token) {
  DCHECK(io_task_runner_);
  io_task_runner_->PostTask(
      FROM_HERE, base::Bind(&NodeController::ConnectToChildOnIOThread, base::Unretained(this),
                            process, base::Passed(&platform_handle), child_token));
}

void NodeController::ConnectToChildOnIOThread(base::ProcessHandle process,
                                              ScopedPlatformHandle platform_handle,
                                              const std::string& child_token) {
  DCHECK(io_task_runner_->RunsTasksOnCurrentThread());
  scoped_refptr<NodeChannel> channel = NodeChannel::Create(
      this, std::move(platform_handle), io_task_runner_, NodeChannel::BadMessageCallback());
  if (!channel->SetRemoteProcessHandle(process)) {
    LOG(ERROR) << "Refusing to connect to a child naming this process";
    channel->ShutDown();
    // No child will take them: they close, as when a child goes.
    std::vector<ports::PortRef> reserved;
    {
      base::AutoLock lock(reserved_port_lock_);
      TakeReservedPorts_Locked(child_token, &reserved);
    }
    for (const ports::PortRef& port : reserved)
      ports_node_->ClosePort(port);
    AcceptIncomingMessages();
    return;
  }

  // The child goes by the token until it tells its own name.
  ports::NodeName token = GetRandomNodeName();
  {
    base::AutoLock lock(peer_table_lock_);
    pending_children_[token] = channel;
    RecordPendingChildCount(pending_children_.size());
  }
  {
    base::AutoLock lock(reserved_port_lock_);
    child_token_by_name_[token] = child_token;
  }
  channel->SetRemoteNodeName(token);
  channel->Start();
  channel->AcceptChild(node_name_, token, capabilities_);
}

void NodeController::ConnectToParent(ScopedPlatformHandle platform_handle) {
  DCHECK(io_task_runner_);
  io_task_runner_->PostTask(FROM_HERE,
                            base::Bind(&NodeController::ConnectToParentOnIOThread,
                                       base::Unretained(this), base::Passed(&platform_handle)));
}

void NodeController::ConnectToParentOnIOThread(ScopedPlatformHandle platform_handle) {
  DCHECK(io_task_runner_->RunsTasksOnCurrentThread());
  scoped_refptr<NodeChannel> channel = NodeChannel::Create(
      this, std::move(platform_handle), io_task_runner_, NodeChannel::BadMessageCallback());
  {
    base::AutoLock lock(parent_info_lock_);
    if (unnamed_parent_channel_ || parent_node_name_ != ports::kInvalidNodeName) {
      LOG(ERROR) << "Refusing a second parent";
      channel->ShutDown();
      return;
    }
    unnamed_parent_channel_ = channel;
  }
  channel->Start();
}

void NodeController::ReservePort(const std::string& token,
                                 const ports::PortRef& port,
                                 const std::string& child_token) {
  // One for a child already gone stays: it cannot be told from one made
  // before its child is invited without keeping every gone child's token.
  base::AutoLock lock(reserved_port_lock_);
  reserved_ports_by_token_[token] = ReservedPort{port, child_token};
}

void NodeController::MergePortIntoParent(const std::string& token, const ports::PortRef& port) {
  bool refused = false;
  scoped_refptr<NodeChannel> parent;
  {
    // Merges wait for the broker; once the parent is gone, none can happen.
    base::AutoLock lock(port_merge_lock_);
    if (refuse_new_port_merges_) {
      refused = true;
    } else {
      bool admitted;
      {
        base::AutoLock broker_lock(broker_info_lock_);
        admitted = broker_node_name_ != ports::kInvalidNodeName;
      }
      if (admitted)
        parent = GetParentChannel();
      if (parent)
        parent->RequestPortMerge(port.name(), token);
      else
        waiting_port_merges_.emplace_back(token, port);
    }
  }
  if (refused)
    ClosePort(port);
}

void NodeController::ConnectToPeer(ScopedPlatformHandle platform_handle,
                                   const ports::PortRef& port,
                                   const std::string& token) {
  DCHECK(io_task_runner_);
  io_task_runner_->PostTask(
      FROM_HERE, base::Bind(&NodeController::ConnectToPeerOnIOThread, base::Unretained(this),
                            base::Passed(&platform_handle), port, token));
}

void NodeController::ConnectToPeerOnIOThread(ScopedPlatformHandle platform_handle,
                                             const ports::PortRef& port,
                                             const std::string& token) {
  DCHECK(io_task_runner_->RunsTasksOnCurrentThread());
  scoped_refptr<NodeChannel> channel = NodeChannel::Create(
      this, std::move(platform_handle), io_task_runner_, NodeChannel::BadMessageCallback());

  // The channel goes by a temporary name until the peer tells its own.
  ports::NodeName temporary_name = GetRandomNodeName();
  channel->SetRemoteNodeName(temporary_name);
  peer_connections_by_name_[temporary_name] = PeerConnection{channel, port, token};

  // The wire carries a 16-byte token; a longer one is cut, a shorter one
  // padded with zeros.
  ports::NodeName wire_token;
  memcpy(&wire_token, token.data(), std::min(token.size(), sizeof(wire_token)));
  peer_connections_by_name_[temporary_name].connection_token = TokenBytes(wire_token);

  channel->Start();
  channel->AcceptPeer(wire_token, node_name_, port.name(), capabilities_);
}

int NodeController::SendMessage(const ports::PortRef& port,
                                std::unique_ptr<PortsMessage> message) {
  int rv = ports_node_->SendMessage(port, std::move(message));
  // Looked at here first: a send nearly never leaves anything to accept.
  if (has_incoming_messages_ || has_unreachable_nodes_)
    AcceptIncomingMessages();
  return rv;
}

void NodeController::ClosePort(const ports::PortRef& port) {
  SetPortObserver(port, nullptr);
  int rv = ports_node_->ClosePort(port);
  DCHECK_EQ(rv, ports::OK) << " Failed to close port: " << port.name();
  AcceptIncomingMessages();
}

int NodeController::MergeLocalPorts(const ports::PortRef& port0, const ports::PortRef& port1) {
  int rv = ports_node_->MergeLocalPorts(port0, port1);
  AcceptIncomingMessages();
  return rv;
}

void NodeController::SetPortObserver(const ports::PortRef& port,
                                     scoped_refptr<PortObserver> observer) {
  ports_node_->SetUserData(port, std::move(observer));
}

scoped_refptr<PlatformSharedBuffer> NodeController::CreateSharedBuffer(size_t num_bytes) {
  return PlatformSharedBuffer::Create(num_bytes);
}

void NodeController::NotifyBadMessageFrom(const ports::NodeName& source_node,
                                          const std::string& error) {
  scoped_refptr<NodeChannel> peer = GetPeerChannel(source_node);
  if (peer)
    peer->NotifyBadMessage(error);
}

void NodeController::RequestShutdown(const base::Closure& callback) {
  {
    base::AutoLock lock(shutdown_callback_lock_);
    clean_shutdown_callback_ = callback;
    has_shutdown_callback_ = true;
  }
  AttemptShutdownIfRequested();
}

scoped_refptr<NodeChannel> NodeController::GetPeerChannel(const ports::NodeName& name) {
  base::AutoLock lock(peer_table_lock_);
  auto it = peer_channels_.find(name);
  if (it == peer_channels_.end())
    return nullptr;
  return it->second;
}

scoped_refptr<NodeChannel> NodeController::GetParentChannel() {
  ports::NodeName parent_name;
  {
    base::AutoLock lock(parent_info_lock_);
    parent_name = parent_node_name_;
  }
  return GetPeerChannel(parent_name);
}

scoped_refptr<NodeChannel> NodeController::GetBrokerChannel() {
  ports::NodeName broker_name;
  {
    base::AutoLock lock(broker_info_lock_);
    broker_name = broker_node_name_;
  }
  return GetPeerChannel(broker_name);
}

bool NodeController::HasParent() {
  base::AutoLock lock(parent_info_lock_);
  return unnamed_parent_channel_ || parent_node_name_ != ports::kInvalidNodeName;
}

bool NodeController::AddPeer(const ports::NodeName& name,
                             scoped_refptr<NodeChannel> channel,
                             bool start,
                             uint32_t capabilities) {
  DCHECK(io_task_runner_->RunsTasksOnCurrentThread());
  DCHECK(channel);

  // Names come from peers: one naming no node, or this one, is refused.
  // A peer under this node's name would, once dropped, lose every local
  // pipe.
  if (name == ports::kInvalidNodeName || name == node_name_) {
    LOG(ERROR) << "Refusing a peer named " << name;
    channel->ShutDown();
    return false;
  }
  // The parent's name, until the parent is a peer under it.
  if (IsParentNameBeforeAdmission(name)) {
    LOG(ERROR) << "Refusing a peer under the parent's name " << name;
    channel->ShutDown();
    return false;
  }

  channel->SetRemoteNodeName(name);

  PeerQueue pending;
  {
    base::AutoLock lock(peer_table_lock_);
    if (peer_channels_.find(name) != peer_channels_.end()) {
      // This can happen normally if two nodes race to be introduced to each
      // other. The losing pipe will be silently closed and introduction
      // should not be affected.
      DVLOG(1) << "Ignoring duplicate peer name " << name;
      return false;
    }
    peer_channels_.emplace(name, channel);
    DVLOG(2) << "Accepting new peer " << name << " on node " << node_name_;
    RecordPeerCount(peer_channels_.size());

    pending = TakeQueuedMessages_Locked(name);
    // Sends for |name| queue behind these until they are all out, and
    // until the mark below says which forms go: one order per pair of
    // nodes (loss.h, FormsPickedAtIntroduction).
    flushing_peers_.insert(name);
  }

  // A node is never a peer here and lost here at once: the ports node would
  // close every port such a peer names, and it would never know. Refused,
  // its channel closes, so that it loses this node too. (The introduction
  // bound cannot instead drop the queue and keep the node: the ports that
  // sent there would wait for ever for what was dropped.) Looked at once
  // the peer is in the table: a loss handled after that finds the peer
  // there and drops it (LoseUnreachableNodes), one before is seen here.
  // An introduction asked for before the loss is refused in OnIntroduce,
  // however little the ports node remembers.
  if (ports_node_->WasLost(name)) {
    LOG(ERROR) << "Refusing a peer this node has lost: " << name;
    channel->ShutDown();
    DropPeer(name, channel.get());
    return false;
  }
  if (before_mark_for_testing_)
    before_mark_for_testing_.Run();
  // Before anything queued is sent there: each goes in the forms this says.
  ports_node_->SetPeerReadsExtendedEvents(
      name, (capabilities & NodeChannel::kCapabilityExtendedPortsEvents) != 0);

  if (start)
    channel->Start();

  if (!pending.messages.empty() && before_flush_for_testing_)
    before_flush_for_testing_.Run();

  const bool reads_extended = (capabilities & NodeChannel::kCapabilityExtendedPortsEvents) != 0;
  for (;;) {
    while (!pending.messages.empty()) {
      Channel::MessagePtr extended_form = std::move(pending.extended_forms.front());
      channel->PortsMessage(reads_extended && extended_form ? std::move(extended_form)
                                                            : std::move(pending.messages.front()));
      pending.messages.pop();
      pending.extended_forms.pop();
    }
    base::AutoLock lock(peer_table_lock_);
    // Dropped meanwhile: what is queued now waits for a new introduction.
    if (!flushing_peers_.count(name))
      break;
    pending = TakeQueuedMessages_Locked(name);
    if (pending.messages.empty()) {
      flushing_peers_.erase(name);
      break;
    }
  }
  return true;
}

void NodeController::DropPeer(const ports::NodeName& name, NodeChannel* channel) {
  DCHECK(io_task_runner_->RunsTasksOnCurrentThread());

  // A lost node is reported to the ports layer by the drop that takes it
  // from where it lives here (a peer, a queue, a handshake, the parent),
  // once each time it came to live here. A later drop, as when two threads
  // evict it at once or its channel fails after it went, finds it gone and
  // does nothing. One lost and then added as a peer (refused in AddPeer, or
  // noted unreachable meanwhile) is lost again as it goes: the end UnmarkPeer
  // marks waits for a loss after it, and ports may have come to name the
  // peer since the first.
  bool held = peer_connections_by_name_.count(name) > 0;
  {
    base::AutoLock lock(reserved_port_lock_);
    held |= child_token_by_name_.count(name) > 0;
  }
  {
    base::AutoLock lock(parent_info_lock_);
    held |= !parent_lost_ &&
            (name == parent_node_name_ || (channel && channel == unnamed_parent_channel_.get()));
  }
  {
    base::AutoLock lock(peer_table_lock_);
    auto it = peer_channels_.find(name);
    if (it != peer_channels_.end()) {
      DVLOG(1) << "Dropped peer " << it->first;
      peer_channels_.erase(it);
      TakeQueuedMessages_Locked(name);
      held = true;
    } else if (queued_peer_messages_.count(name)) {
      TakeQueueOfLost_Locked(name);
      held = true;
    }
    flushing_peers_.erase(name);
    held |= pending_children_.erase(name) > 0;
    RecordPeerCount(peer_channels_.size());
    RecordPendingChildCount(pending_children_.size());
  }
  if (!held)
    return;

  broker_clients_.erase(name);
  ports_node_->UnmarkPeer(name);

  std::vector<ports::PortRef> ports_to_close;
  {
    base::AutoLock lock(reserved_port_lock_);
    auto it = child_token_by_name_.find(name);
    if (it != child_token_by_name_.end()) {
      TakeReservedPorts_Locked(it->second, &ports_to_close);
      child_token_by_name_.erase(it);
    }
  }

  bool is_parent;
  {
    base::AutoLock lock(parent_info_lock_);
    is_parent = name == parent_node_name_ || (channel && channel == unnamed_parent_channel_.get());
    if (is_parent)
      parent_lost_ = true;
  }
  // The parent is gone: no merge through it can happen any more.
  if (is_parent)
    CancelPendingPortMerges();

  auto connection_it = peer_connections_by_name_.find(name);
  if (connection_it != peer_connections_by_name_.end()) {
    peer_name_by_token_.erase(connection_it->second.connection_token);
    ports_to_close.push_back(connection_it->second.connection_port);
    peer_connections_by_name_.erase(connection_it);
  }

  for (const ports::PortRef& port : ports_to_close)
    ports_node_->ClosePort(port);

  LoseNode(name);
  DropUnreachableNodes();
  AcceptIncomingMessages();
}

void NodeController::RefuseParent(const ports::NodeName& from_node,
                                  scoped_refptr<NodeChannel> channel) {
  // Lost as when its channel fails: its merges close, and so do ports
  // pointed at it.
  DropPeer(from_node, channel.get());
  // The channel stays the parent's, so that no second parent is taken;
  // closed, it holds no socket and reads nothing more.
  channel->ShutDown();
}

bool NodeController::IsParentNameBeforeAdmission(const ports::NodeName& name) {
  base::AutoLock lock(parent_info_lock_);
  return unnamed_parent_channel_ && parent_node_name_ != ports::kInvalidNodeName &&
         name == parent_node_name_;
}

void NodeController::TakeReservedPorts_Locked(const std::string& child_token,
                                              std::vector<ports::PortRef>* ports) {
  reserved_port_lock_.AssertAcquired();
  for (auto it = reserved_ports_by_token_.begin(); it != reserved_ports_by_token_.end();) {
    if (it->second.for_child_token == child_token) {
      DVLOG(1) << "Closing reserved port: " << it->second.reserved_port.name();
      ports->push_back(it->second.reserved_port);
      it = reserved_ports_by_token_.erase(it);
    } else {
      ++it;
    }
  }
}

void NodeController::LoseNode(const ports::NodeName& name) {
  if (node_lost_hook_for_testing_)
    node_lost_hook_for_testing_(name);
  ports_node_->LostConnectionToNode(name);
}

bool NodeController::CanRequestIntroduction() {
  if (GetBrokerChannel())
    return true;
  base::AutoLock lock(parent_info_lock_);
  return unnamed_parent_channel_ && !parent_lost_;
}

void NodeController::DropUnreachableNodes() {
  if (CanRequestIntroduction())
    return;
  // Nothing will introduce the nodes this one queued for: what waits for
  // them can never leave.
  std::vector<ports::NodeName> unreachable;
  std::deque<PeerQueue> dropped;
  {
    base::AutoLock lock(peer_table_lock_);
    for (const auto& entry : queued_peer_messages_) {
      if (!peer_channels_.count(entry.first))
        unreachable.push_back(entry.first);
    }
    for (const ports::NodeName& node : unreachable)
      dropped.push_back(TakeQueuedMessages_Locked(node));
    // No answer is to come.
    refused_introductions_.clear();
  }
  for (const ports::NodeName& node : unreachable)
    NoteUnreachable(node);
}

void NodeController::NoteUnreachable(const ports::NodeName& name) {
  base::AutoLock lock(unreachable_lock_);
  unreachable_nodes_.insert(name);
  has_unreachable_nodes_ = true;
}

void NodeController::LoseUnreachableNodes() {
  std::unordered_set<ports::NodeName, ports::KeyedNameHash> taken(0, name_hash_);
  {
    base::AutoLock lock(unreachable_lock_);
    std::swap(taken, unreachable_nodes_);
    has_unreachable_nodes_ = false;
  }
  // Lost in their own order, not the key's.
  std::vector<ports::NodeName> unreachable(taken.begin(), taken.end());
  std::sort(unreachable.begin(), unreachable.end());
  for (const ports::NodeName& node : unreachable) {
    DVLOG(1) << "Dropping messages for unreachable node " << node;
    // A node the ports node still knows lost needs no second loss: it ends
    // whatever is pointed there later itself, and closing each of many
    // ends of a lost peer would otherwise lose the peer once per end.
    if (ports_node_->WasLost(node))
      continue;
    LoseNode(node);
    // Added since its loss was noted: it goes too, and its drop loses it
    // again. Looked for after the loss, not before: an AddPeer between the
    // look and the loss would keep a peer the ports node holds lost.
    if (GetPeerChannel(node))
      PostDropPeer(node);
  }
}

void NodeController::PostDropPeer(const ports::NodeName& name) {
  io_task_runner_->PostTask(FROM_HERE, base::Bind(&NodeController::DropPeer,
                                                  base::Unretained(this), name, nullptr));
}

void NodeController::DropEvicted(const ports::NodeName& name, bool locks_may_be_held) {
  if (name == ports::kInvalidNodeName)
    return;
  LOG(ERROR) << "Evicting node " << name << ", which held the most descriptors here";
  bool queued;
  PeerQueue dropped;
  {
    base::AutoLock lock(peer_table_lock_);
    queued = !peer_channels_.count(name) && queued_peer_messages_.count(name);
    if (queued)
      dropped = TakeQueueOfLost_Locked(name);
  }
  // What waited for its introduction is gone, and so is the node for the
  // ports that sent it.
  if (queued) {
    NoteUnreachable(name);
    return;
  }
  // Also one not yet a peer (a child or a connection still shaking hands),
  // whose channel holds what it counts.
  if (locks_may_be_held)
    PostDropPeer(name);
  else
    DropPeer(name, nullptr);
}

NodeController::PeerQueue NodeController::TakeQueuedMessages_Locked(const ports::NodeName& name) {
  peer_table_lock_.AssertAcquired();
  PeerQueue queue;
  auto it = queued_peer_messages_.find(name);
  if (it == queued_peer_messages_.end())
    return queue;
  queue = std::move(it->second);
  queued_peer_messages_.erase(it);
  DCHECK_GE(queued_peer_messages_cost_, queue.cost);
  queued_peer_messages_cost_ -= queue.cost;
  descriptor_budget_->GiveBack(name, queue.descriptors);
  queue.descriptors = 0;
  return queue;
}

NodeController::PeerQueue NodeController::TakeQueueOfLost_Locked(const ports::NodeName& name) {
  PeerQueue queue = TakeQueuedMessages_Locked(name);
  if (queue.introduction_asked)
    ++refused_introductions_[name];
  return queue;
}

size_t NodeController::QueueCost_Locked(const ports::NodeName& name,
                                        const Channel::Message& message,
                                        const Channel::Message* extended_form) {
  return message.MemoryFootprint() + (extended_form ? extended_form->MemoryFootprint() : 0) +
         sizeof(Channel::MessagePtr) + (queued_peer_messages_.count(name) ? 0 : kPeerQueueOverhead);
}

bool NodeController::Queue_Locked(const ports::NodeName& name,
                                  Channel::MessagePtr message,
                                  size_t cost,
                                  size_t descriptors,
                                  Channel::MessagePtr extended_form) {
  peer_table_lock_.AssertAcquired();
  PeerQueue& queue = queued_peer_messages_[name];
  const bool first = queue.messages.empty();
  queue.messages.emplace(std::move(message));
  queue.extended_forms.emplace(std::move(extended_form));
  queue.cost += cost;
  queue.descriptors += descriptors;
  queued_peer_messages_cost_ += cost;
  return first;
}

scoped_refptr<NodeChannel> NodeController::PeerInOrder_Locked(const ports::NodeName& name,
                                                              Channel::MessagePtr* message,
                                                              Channel::MessagePtr* extended_form) {
  peer_table_lock_.AssertAcquired();
  auto it = peer_channels_.find(name);
  if (it == peer_channels_.end())
    return nullptr;
  if (!flushing_peers_.empty() && flushing_peers_.count(name)) {
    // Not bounded: the node is there, and AddPeer sends the queue on at once.
    Channel::MessagePtr extended = extended_form ? std::move(*extended_form) : nullptr;
    const size_t cost = QueueCost_Locked(name, **message, extended.get());
    Queue_Locked(name, std::move(*message), cost, 0, std::move(extended));
    return nullptr;
  }
  return it->second;
}

uint32_t NodeController::CapabilitiesOf(const ports::NodeName& name) {
  uint32_t capabilities = 0;
  if (ports_node_->PeerReadsExtendedEvents(name))
    capabilities |= NodeChannel::kCapabilityExtendedPortsEvents;
  return capabilities;
}

size_t NodeController::GetQueuedPeerMessageCount() {
  base::AutoLock lock(peer_table_lock_);
  size_t count = 0;
  for (const auto& entry : queued_peer_messages_)
    count += entry.second.messages.size();
  return count;
}

void NodeController::SendPeerMessage(const ports::NodeName& name,
                                     Channel::MessagePtr message,
                                     Channel::MessagePtr extended_form) {
  // Mach ports never travel here: every received message is checked for
  // them, and nothing local makes one.
  DCHECK(!message->has_mach_ports());

  // Introduced meanwhile: its mark says which form goes.
  const auto write = [&](NodeChannel* peer) {
    if (extended_form && ports_node_->PeerReadsExtendedEvents(name))
      message = std::move(extended_form);
    peer->PortsMessage(std::move(message));
  };

  scoped_refptr<NodeChannel> peer;
  {
    base::AutoLock lock(peer_table_lock_);
    peer = PeerInOrder_Locked(name, &message, &extended_form);
  }
  if (!message)
    return;
  if (peer) {
    write(peer.get());
    return;
  }

  if (!CanRequestIntroduction()) {
    // Nothing can introduce this node to |name|: what goes there is lost,
    // and so is |name| for the ports that point there. Nothing waits.
    DVLOG(1) << "Dropping message for unreachable node " << name;
    NoteUnreachable(name);
    return;
  }

  // Queue the message; the first one for this node asks for an
  // introduction.
  bool needs_introduction = false;
  bool over_limit = false;
  ports::NodeName evicted;
  PeerQueue dropped;
  scoped_refptr<NodeChannel> broker = GetBrokerChannel();
  {
    base::AutoLock lock(peer_table_lock_);
    // Added meanwhile: sent to, or behind its queue while that is still
    // being sent.
    peer = PeerInOrder_Locked(name, &message, &extended_form);
    if (!peer && message) {
      // Its descriptors are the process's as much as a peer's unread ones
      // are: they count against the node they wait for.
      const size_t cost = QueueCost_Locked(name, *message, extended_form.get());
      const size_t descriptors = message->num_handles();
      over_limit = queued_peer_messages_cost_ + cost > kMaxQueuedForIntroduction ||
                   (descriptors && !descriptor_budget_->ChargeHeld(name, descriptors, &evicted));
      if (over_limit) {
        dropped = TakeQueueOfLost_Locked(name);
      } else {
        needs_introduction =
            Queue_Locked(name, std::move(message), cost, descriptors, std::move(extended_form));
        if (needs_introduction && broker)
          queued_peer_messages_[name].introduction_asked = true;
      }
    }
  }
  if (peer) {
    write(peer.get());
    return;
  }
  DropEvicted(evicted, true);
  if (over_limit) {
    LOG(ERROR) << "Too much waits for introductions; dropping node " << name;
    NoteUnreachable(name);
    return;
  }
  if (!needs_introduction)
    return;

  if (broker) {
    broker->RequestIntroduction(name);
    return;
  }
  // The parent may have gone since: then nothing will ask.
  if (!CanRequestIntroduction()) {
    DropUnreachableNodes();
    return;
  }
  // Asked for once this node is admitted to its broker.
  DVLOG(1) << "Dropping message for unknown peer: " << name;
}

void NodeController::AcceptIncomingMessages() {
  size_t num_messages_accepted = 0;
  bool yielded = false;
  for (;;) {
    if (!yielded)
      AcceptLocalMessages(&num_messages_accepted, &yielded);
    // Losing a node may send to others, local or lost in turn.
    if (!has_unreachable_nodes_)
      break;
    LoseUnreachableNodes();
  }

  if (num_messages_accepted >= 4)
    UMA_HISTOGRAM_CUSTOM_COUNTS("Tether.System.MessagesAcceptedPerEvent",
                                static_cast<int>(std::min<size_t>(num_messages_accepted,
                                                                  std::numeric_limits<int>::max())),
                                1, 500, 50);

  AttemptShutdownIfRequested();
}

void NodeController::AcceptLocalMessages(size_t* num_accepted, bool* yielded) {
  size_t& num_messages_accepted = *num_accepted;
  while (has_incoming_messages_) {
    std::queue<ports::ScopedMessage> messages;
    {
      base::AutoLock lock(incoming_queue_lock_);
      if (local_incoming_messages_.empty())
        break;
      std::swap(messages, local_incoming_messages_);
      has_incoming_messages_ = false;
    }
    num_messages_accepted += messages.size();
    while (!messages.empty()) {
      ports_node_->AcceptMessage(std::move(messages.front()));
      messages.pop();
    }

    if (num_messages_accepted >= kMaxAcceptedMessages) {
      // Let other work run; a posted pass takes the rest.
      bool post_task = false;
      {
        base::AutoLock lock(incoming_queue_lock_);
        if (has_incoming_messages_ && io_task_runner_ && !incoming_task_posted_)
          post_task = incoming_task_posted_ = true;
      }
      if (post_task) {
        io_task_runner_->PostTask(FROM_HERE, base::Bind(&NodeController::ProcessIncomingMessages,
                                                        base::Unretained(this)));
        *yielded = true;
        return;
      }
      // With nowhere to post, keep going here: nothing may be left behind.
    }
  }
}

void NodeController::ProcessIncomingMessages() {
  RequestContext request_context(RequestContext::Source::SYSTEM);
  {
    base::AutoLock lock(incoming_queue_lock_);
    incoming_task_posted_ = false;
  }
  AcceptIncomingMessages();
}

void NodeController::DropAllPeers() {
  DCHECK(io_task_runner_->RunsTasksOnCurrentThread());
  std::vector<scoped_refptr<NodeChannel>> all_peers;
  {
    base::AutoLock lock(parent_info_lock_);
    if (unnamed_parent_channel_)
      all_peers.push_back(std::move(unnamed_parent_channel_));
  }
  {
    base::AutoLock lock(peer_table_lock_);
    for (auto& peer : peer_channels_)
      all_peers.push_back(peer.second);
    for (auto& peer : pending_children_)
      all_peers.push_back(peer.second);
    peer_channels_.clear();
    pending_children_.clear();
    for (const auto& queue : queued_peer_messages_)
      descriptor_budget_->GiveBack(queue.first, queue.second.descriptors);
    queued_peer_messages_.clear();
    queued_peer_messages_cost_ = 0;
    flushing_peers_.clear();
    refused_introductions_.clear();
  }
  for (auto& connection : peer_connections_by_name_) {
    if (connection.second.peer_channel)
      all_peers.push_back(connection.second.peer_channel);
  }
  peer_connections_by_name_.clear();
  peer_name_by_token_.clear();

  for (const auto& peer : all_peers)
    peer->ShutDown();
}

void NodeController::CancelPendingPortMerges() {
  std::vector<std::pair<std::string, ports::PortRef>> port_merges;
  {
    base::AutoLock lock(port_merge_lock_);
    refuse_new_port_merges_ = true;
    std::swap(port_merges, waiting_port_merges_);
  }
  for (const auto& port_merge : port_merges)
    ports_node_->ClosePort(port_merge.second);
}

void NodeController::AttemptShutdownIfRequested() {
  if (!has_shutdown_callback_)
    return;

  base::Closure callback;
  {
    base::AutoLock lock(shutdown_callback_lock_);
    if (clean_shutdown_callback_.is_null())
      return;
    if (!ports_node_->CanShutdownCleanly(ports::Node::ShutdownPolicy::ALLOW_LOCAL_PORTS)) {
      DVLOG(2) << "Unable to cleanly shut down node " << node_name_;
      return;
    }
    callback = clean_shutdown_callback_;
    clean_shutdown_callback_.Reset();
    has_shutdown_callback_ = false;
  }
  DCHECK(!callback.is_null());
  callback.Run();
}

void NodeController::RecordPeerCount(size_t count) {
  DCHECK_LE(count, static_cast<size_t>(std::numeric_limits<int32_t>::max()));
  UMA_HISTOGRAM_CUSTOM_COUNTS("Tether.System.Node.ConnectedPeers", static_cast<int32_t>(count), 1,
                              8000, 50);
}

void NodeController::RecordPendingChildCount(size_t count) {
  DCHECK_LE(count, static_cast<size_t>(std::numeric_limits<int32_t>::max()));
  UMA_HISTOGRAM_CUSTOM_COUNTS("Tether.System.Node.PendingChildren", static_cast<int32_t>(count),
                              1, 8000, 50);
}

void NodeController::GenerateRandomPortName(ports::PortName* port_name) {
  GenerateRandomName(port_name);
}

void NodeController::AllocMessage(size_t num_header_bytes, ports::ScopedMessage* message) {
  message->reset(new PortsMessage(num_header_bytes, 0, 0, nullptr));
}

void NodeController::ForwardMessage(const ports::NodeName& node, ports::ScopedMessage message) {
  DCHECK(message);
  if (node != node_name_) {
    ports::ScopedMessage extended = message->TakeExtendedForm();
    Channel::MessagePtr channel_message =
        static_cast<PortsMessage*>(message.get())->TakeChannelMessage();
    SendPeerMessage(node, std::move(channel_message),
                    extended ? static_cast<PortsMessage*>(extended.get())->TakeChannelMessage()
                             : nullptr);
    return;
  }

  // Locks may be held here: the node takes the message later.
  bool post_task = false;
  {
    base::AutoLock lock(incoming_queue_lock_);
    if (local_incoming_messages_.empty() && io_task_runner_ && !incoming_task_posted_)
      post_task = incoming_task_posted_ = true;
    local_incoming_messages_.emplace(std::move(message));
    has_incoming_messages_ = true;
  }
  if (post_task) {
    io_task_runner_->PostTask(FROM_HERE, base::Bind(&NodeController::ProcessIncomingMessages,
                                                    base::Unretained(this)));
  }
}

void NodeController::BroadcastMessage(ports::ScopedMessage message) {
  CHECK_EQ(message->num_ports(), 0u);
  Channel::MessagePtr channel_message =
      static_cast<PortsMessage*>(message.get())->TakeChannelMessage();
  CHECK(!channel_message->has_handles());

  scoped_refptr<NodeChannel> broker = GetBrokerChannel();
  if (broker)
    broker->Broadcast(std::move(channel_message));
  else
    OnBroadcast(node_name_, std::move(channel_message));
}

void NodeController::PortStatusChanged(const ports::PortRef& port) {
  scoped_refptr<ports::UserData> user_data;
  ports_node_->GetUserData(port, &user_data);
  PortStatusChangedWithUserData(port, user_data);
}

void NodeController::PortStatusChangedWithUserData(
    const ports::PortRef& port,
    const scoped_refptr<ports::UserData>& user_data) {
  PortObserver* observer = static_cast<PortObserver*>(user_data.get());
  if (observer) {
    observer->OnPortStatusChanged();
  } else {
    DVLOG(2) << "Ignoring status change for " << port.name() << " because it "
             << "doesn't have an observer.";
  }
}

void NodeController::OnAcceptChild(const ports::NodeName& from_node,
                                   const ports::NodeName& parent_name,
                                   const ports::NodeName& token,
                                   uint32_t capabilities) {
  DCHECK(io_task_runner_->RunsTasksOnCurrentThread());

  // The parent names itself: as no node, as this one, or as a node already
  // here, it would be reached, or dropped, as another.
  const bool bad_name = parent_name == ports::kInvalidNodeName || parent_name == node_name_ ||
                        GetPeerChannel(parent_name);
  scoped_refptr<NodeChannel> parent;
  scoped_refptr<NodeChannel> from_parent;
  {
    base::AutoLock lock(parent_info_lock_);
    // Only the parent's channel goes by no name: children and connections
    // go by temporary ones until they name themselves.
    if (unnamed_parent_channel_ && parent_node_name_ == ports::kInvalidNodeName &&
        from_node == ports::kInvalidNodeName) {
      parent = unnamed_parent_channel_;
      if (!bad_name) {
        parent_node_name_ = parent_name;
        parent_capabilities_ = capabilities;
      }
    } else if (unnamed_parent_channel_ && from_node == parent_node_name_) {
      // The named parent inviting again, before it admits this node.
      from_parent = unnamed_parent_channel_;
    }
  }

  if (!parent) {
    LOG(ERROR) << "Unexpected AcceptChild message from " << from_node;
    // From the parent, refused as in OnAcceptBrokerClient: its channel is
    // held for an admission that is not to come.
    if (from_parent)
      RefuseParent(from_node, std::move(from_parent));
    else
      DropPeer(from_node, nullptr);
    return;
  }
  if (bad_name) {
    LOG(ERROR) << "Refusing a parent named " << parent_name;
    RefuseParent(from_node, std::move(parent));
    return;
  }

  parent->SetRemoteNodeName(parent_name);
  parent->AcceptParent(token, node_name_, capabilities_);
  DVLOG(1) << "Child " << node_name_ << " accepting parent " << parent_name;
}

void NodeController::OnAcceptParent(const ports::NodeName& from_node,
                                    const ports::NodeName& token,
                                    const ports::NodeName& child_name,
                                    uint32_t capabilities) {
  DCHECK(io_task_runner_->RunsTasksOnCurrentThread());

  // A name AddPeer would ignore without dropping anything is refused here,
  // so that the child's reserved ports go with it.
  auto it = pending_children_.find(from_node);
  if (it == pending_children_.end() || token != from_node ||
      child_name == ports::kInvalidNodeName || child_name == node_name_ ||
      GetPeerChannel(child_name) || IsParentNameBeforeAdmission(child_name)) {
    LOG(ERROR) << "Received unexpected AcceptParent message from " << from_node;
    DropPeer(from_node, nullptr);
    return;
  }

  scoped_refptr<NodeChannel> channel = it->second;
  pending_children_.erase(it);
  DCHECK(channel);

  DVLOG(1) << "Parent " << node_name_ << " accepted child " << child_name;
  {
    // Its reserved ports go with the child under the name it now has.
    base::AutoLock lock(reserved_port_lock_);
    auto token_it = child_token_by_name_.find(from_node);
    if (token_it != child_token_by_name_.end()) {
      std::string child_token = std::move(token_it->second);
      child_token_by_name_.erase(token_it);
      child_token_by_name_.emplace(child_name, std::move(child_token));
    }
  }
  // Refused, it is nobody's client.
  if (!AddPeer(child_name, channel, false, capabilities))
    return;

  // The child becomes a client of the broker.
  scoped_refptr<NodeChannel> broker = GetBrokerChannel();
  if (broker) {
    broker->AddBrokerClient(child_name, channel->CopyRemoteProcessHandle(),
                            CapabilitiesOf(child_name));
    return;
  }

  bool has_unnamed_parent;
  {
    base::AutoLock lock(parent_info_lock_);
    has_unnamed_parent = unnamed_parent_channel_ != nullptr;
  }
  if (!GetParentChannel() && !has_unnamed_parent) {
    // This node is the broker.
    broker_clients_.insert(child_name);
    channel->AcceptBrokerClient(node_name_, ScopedPlatformHandle(), capabilities_);
    return;
  }
  base::AutoLock lock(broker_info_lock_);
  clients_awaiting_broker_.push(child_name);
}

void NodeController::OnAddBrokerClient(const ports::NodeName& from_node,
                                       const ports::NodeName& client_name,
                                       base::ProcessHandle process_handle,
                                       uint32_t capabilities) {
  scoped_refptr<NodeChannel> sender = GetPeerChannel(from_node);
  if (!sender) {
    LOG(ERROR) << "Ignoring AddBrokerClient from unknown sender.";
    return;
  }
  // Each admission costs a socket pair: only nodes this broker admitted
  // into its tree may ask for one, not peers met over a peer connection.
  if (!broker_clients_.count(from_node)) {
    LOG(ERROR) << "Ignoring AddBrokerClient from a node that is not a broker client.";
    return;
  }
  if (GetPeerChannel(client_name)) {
    LOG(ERROR) << "Ignoring AddBrokerClient for known client.";
    DropPeer(from_node, nullptr);
    return;
  }

  PlatformChannelPair broker_channel;
  scoped_refptr<NodeChannel> client = NodeChannel::Create(
      this, broker_channel.PassServerHandle(), io_task_runner_, NodeChannel::BadMessageCallback());
  // The sender names the process; it may not name this one.
  if (!client->SetRemoteProcessHandle(process_handle)) {
    LOG(ERROR) << "Ignoring AddBrokerClient naming an invalid process.";
    client->ShutDown();
    DropPeer(from_node, nullptr);
    return;
  }
  // Refused, it is no client; the sender still hears, and its child finds
  // the channel closed.
  if (AddPeer(client_name, client, true, capabilities))
    broker_clients_.insert(client_name);

  DVLOG(1) << "Broker " << node_name_ << " accepting client " << client_name << " from peer "
           << from_node;
  sender->BrokerClientAdded(client_name, broker_channel.PassClientHandle());
}

void NodeController::OnBrokerClientAdded(const ports::NodeName& from_node,
                                         const ports::NodeName& client_name,
                                         ScopedPlatformHandle broker_channel) {
  scoped_refptr<NodeChannel> client = GetPeerChannel(client_name);
  if (!client) {
    LOG(ERROR) << "BrokerClientAdded for unknown child " << client_name;
    return;
  }

  // This should have come from our own broker.
  scoped_refptr<NodeChannel> broker = GetBrokerChannel();
  if (!broker || broker != GetPeerChannel(from_node)) {
    LOG(ERROR) << "BrokerClientAdded from non-broker node " << from_node;
    return;
  }

  DVLOG(1) << "Child " << client_name << " accepted by broker " << from_node;
  client->AcceptBrokerClient(from_node, std::move(broker_channel), CapabilitiesOf(from_node));
}

void NodeController::OnAcceptBrokerClient(const ports::NodeName& from_node,
                                          const ports::NodeName& broker_name,
                                          ScopedPlatformHandle broker_channel,
                                          uint32_t capabilities) {
  // Only the parent admits this node to a broker, once, over the channel
  // held before the parent was named. Anything else drops the sender, and
  // from the parent refuses it: no admission is to come over its channel.
  scoped_refptr<NodeChannel> parent;
  scoped_refptr<NodeChannel> from_parent;
  ports::NodeName parent_name;
  uint32_t parent_capabilities;
  {
    base::AutoLock lock(parent_info_lock_);
    parent_name = parent_node_name_;
    parent_capabilities = parent_capabilities_;
    if (parent_name == from_node && unnamed_parent_channel_) {
      from_parent = unnamed_parent_channel_;
      if (broker_name != ports::kInvalidNodeName)
        parent = std::move(unnamed_parent_channel_);
    }
  }
  bool is_parent_broker = broker_name == parent_name;
  if (!parent || (is_parent_broker == broker_channel.is_valid())) {
    LOG(ERROR) << "Unexpected AcceptBrokerClient message from " << from_node;
    if (parent) {
      base::AutoLock lock(parent_info_lock_);
      unnamed_parent_channel_ = parent;
    }
    if (from_parent)
      RefuseParent(from_node, std::move(from_parent));
    else
      DropPeer(from_node, nullptr);
    return;
  }

  std::queue<ports::NodeName> pending_broker_clients;
  std::unordered_map<ports::NodeName, OutgoingMessageQueue> pending_relay_messages;
  {
    base::AutoLock lock(broker_info_lock_);
    broker_node_name_ = broker_name;
    std::swap(clients_awaiting_broker_, pending_broker_clients);
    std::swap(queued_relay_messages_, pending_relay_messages);
  }
  // Before anything comes from it: only its mark of a death announced in
  // another node's stead counts.
  ports_node_->SetBroker(broker_name);

  scoped_refptr<NodeChannel> broker;
  if (is_parent_broker) {
    broker = parent;
    // The broker's own word.
    parent_capabilities = capabilities;
  } else {
    broker = NodeChannel::Create(this, std::move(broker_channel), io_task_runner_,
                                 NodeChannel::BadMessageCallback());
    AddPeer(broker_name, broker, true, capabilities);
  }

  AddPeer(parent_name, parent, false, parent_capabilities);

  {
    // Merges wait for the broker; now they may go.
    base::AutoLock lock(port_merge_lock_);
    for (const auto& request : waiting_port_merges_)
      parent->RequestPortMerge(request.second.name(), request.first);
    waiting_port_merges_.clear();
  }

  while (!pending_broker_clients.empty()) {
    const ports::NodeName& child_name = pending_broker_clients.front();
    scoped_refptr<NodeChannel> child = GetPeerChannel(child_name);
    if (child)
      broker->AddBrokerClient(child_name, child->CopyRemoteProcessHandle(),
                              CapabilitiesOf(child_name));
    pending_broker_clients.pop();
  }

  // Messages with Mach ports are never queued for relaying here.
  DCHECK(pending_relay_messages.empty());

  // What waited for the broker to be known may now be introduced.
  std::vector<ports::NodeName> awaiting_introduction;
  {
    base::AutoLock lock(peer_table_lock_);
    for (auto& entry : queued_peer_messages_) {
      if (!peer_channels_.count(entry.first) && !entry.second.introduction_asked) {
        entry.second.introduction_asked = true;
        awaiting_introduction.push_back(entry.first);
      }
    }
  }
  std::sort(awaiting_introduction.begin(), awaiting_introduction.end());
  for (const ports::NodeName& name : awaiting_introduction)
    broker->RequestIntroduction(name);

  DVLOG(1) << "Child " << node_name_ << " accepted by broker " << broker_name;
}

void NodeController::OnPortsMessage(const ports::NodeName& from_node,
                                    Channel::MessagePtr channel_message) {
  DCHECK(io_task_runner_->RunsTasksOnCurrentThread());

  std::unique_ptr<PortsMessage> message = ParsePortsMessage(std::move(channel_message));
  if (!message) {
    DropPeer(from_node, nullptr);
    return;
  }
  // Held until read or sent on: a peer may not hold without bound what the
  // process needs for its own files and sockets.
  const size_t num_handles = message->num_handles();
  if (num_handles) {
    ports::NodeName evicted;
    std::unique_ptr<DescriptorCharge> charge =
        descriptor_budget_->Charge(from_node, message->channel_message(), num_handles, &evicted);
    DropEvicted(evicted, false);
    if (!charge) {
      LOG(ERROR) << "Dropping peer " << from_node << " holding "
                 << descriptor_budget_->UsageOf(from_node) << " descriptors here";
      DropPeer(from_node, nullptr);
      return;
    }
    message->set_descriptor_charge(std::move(charge));
  }
  ports::EventHeader event;
  memcpy(&event, message->header_bytes(), sizeof(event));
  if (event.type == ports::EventType::kMergePort)
    CloseEndedConnectionPort(from_node, event.port_name);
  message->set_source_node(from_node);
  ports_node_->AcceptMessage(std::move(message));
  AcceptIncomingMessages();
}

void NodeController::CloseEndedConnectionPort(const ports::NodeName& from_node,
                                              const ports::PortName& port_name) {
  auto it = peer_connections_by_name_.find(from_node);
  if (it == peer_connections_by_name_.end() || it->second.connection_port.name() != port_name)
    return;
  // The app closed its end before the peer's merge came. Merged, the
  // ended pipe would be joined to the peer's, and the proxies the merge
  // makes here would wait for ever on the end that is gone; unmerged, the
  // port the merge brings finds nothing and closes, which the peer hears.
  ports::PortStatus status;
  if (ports_node_->GetStatus(it->second.connection_port, &status) == ports::OK &&
      status.peer_closed) {
    ports_node_->ClosePort(it->second.connection_port);
  }
}

void NodeController::OnRequestPortMerge(const ports::NodeName& from_node,
                                        const ports::PortName& connector_port_name,
                                        const std::string& token) {
  DCHECK(io_task_runner_->RunsTasksOnCurrentThread());
  // The token grants the merge: it stays out of the log.
  DVLOG(2) << "Node " << node_name_ << " received RequestPortMerge" << connector_port_name << "@"
           << from_node;

  ports::PortRef reserved;
  {
    base::AutoLock lock(reserved_port_lock_);
    auto it = reserved_ports_by_token_.find(token);
    if (it == reserved_ports_by_token_.end()) {
      DVLOG(1) << "Ignoring request to connect to port for unknown token";
      return;
    }
    // A token grants one merge.
    reserved = it->second.reserved_port;
    reserved_ports_by_token_.erase(it);
  }

  int rv = ports_node_->MergePorts(reserved, from_node, connector_port_name);
  if (rv != ports::OK)
    LOG(ERROR) << "MergePorts failed: " << rv;
  AcceptIncomingMessages();
}

void NodeController::OnRequestIntroduction(const ports::NodeName& from_node,
                                           const ports::NodeName& name) {
  DCHECK(io_task_runner_->RunsTasksOnCurrentThread());

  scoped_refptr<NodeChannel> requestor = GetPeerChannel(from_node);
  if (from_node == name || name == ports::kInvalidNodeName || !requestor) {
    LOG(ERROR) << "Rejecting invalid OnRequestIntroduction message from " << from_node;
    DropPeer(from_node, nullptr);
    return;
  }

  scoped_refptr<NodeChannel> new_friend = GetPeerChannel(name);
  if (!new_friend) {
    // We don't know who they're talking about!
    requestor->Introduce(name, ScopedPlatformHandle(), 0);
  } else {
    // Each learns what the other reads: this node has heard both.
    PlatformChannelPair new_channel;
    requestor->Introduce(name, new_channel.PassServerHandle(), CapabilitiesOf(name));
    new_friend->Introduce(from_node, new_channel.PassClientHandle(), CapabilitiesOf(from_node));
  }
}

void NodeController::OnIntroduce(const ports::NodeName& from_node,
                                 const ports::NodeName& name,
                                 ScopedPlatformHandle channel_handle,
                                 uint32_t capabilities) {
  DCHECK(io_task_runner_->RunsTasksOnCurrentThread());

  // Only the broker introduces.
  {
    base::AutoLock lock(broker_info_lock_);
    if (from_node != broker_node_name_ || from_node == ports::kInvalidNodeName)
      return;
  }

  // Judged and acted on in one hold of the table: a send past a bound on
  // another thread takes the queue either before, and loses the node
  // itself, or after, and finds the answer took it.
  bool refused;
  bool waiting = false;
  PeerQueue dropped;
  {
    base::AutoLock lock(peer_table_lock_);
    auto it = refused_introductions_.find(name);
    refused = it != refused_introductions_.end();
    if (refused && !--it->second)
      refused_introductions_.erase(it);
    // An answer asked for by a queue since lost is that queue's: what is
    // queued now waits for its own. One met directly meanwhile (a peer
    // connection the broker does not hear of) is a peer, and stays one.
    auto queue = queued_peer_messages_.find(name);
    if (!refused && queue != queued_peer_messages_.end() && !peer_channels_.count(name)) {
      waiting = true;
      if (!channel_handle.is_valid())
        dropped = TakeQueuedMessages_Locked(name);
      else  // Lost before AddPeer takes it, it waits for no other answer.
        queue->second.introduction_asked = false;
    }
  }
  if (refused) {
    // Lost here while this was asked for: a channel's end closing tells
    // the node, which would otherwise keep pipes this one has ended.
    if (channel_handle.is_valid())
      LOG(ERROR) << "Refusing the introduction of a node lost here: " << name;
    return;
  }

  if (!channel_handle.is_valid()) {
    if (!waiting)
      return;
    DVLOG(1) << "Could not be introduced to peer " << name;
    LoseNode(name);
    // What the loss sent there meanwhile goes with it.
    PeerQueue sent_since;
    {
      base::AutoLock lock(peer_table_lock_);
      sent_since = TakeQueuedMessages_Locked(name);
    }
    AcceptIncomingMessages();
    return;
  }

  scoped_refptr<NodeChannel> channel = NodeChannel::Create(
      this, std::move(channel_handle), io_task_runner_, NodeChannel::BadMessageCallback());
  DVLOG(1) << "Adding new peer " << name << " via parent introduction.";
  AddPeer(name, channel, true, capabilities);
}

void NodeController::OnBroadcast(const ports::NodeName& from_node,
                                 Channel::MessagePtr message) {
  DCHECK(!message->has_handles());

  std::unique_ptr<PortsMessage> parsed = ParsePortsMessage(std::move(message));
  if (!parsed || parsed->num_ports_bytes() != 0) {
    DropPeer(from_node, nullptr);
    return;
  }
  // Only here is the sender known: a death announced in its node's stead
  // is marked so toward those that read the mark.
  ports::ScopedMessage marked_event = ports_node_->MarkedAnnouncedInStead(*parsed, from_node);
  Channel::MessagePtr marked;
  if (marked_event)
    marked = static_cast<PortsMessage*>(marked_event.get())->TakeChannelMessage();
  Channel::MessagePtr channel_message = parsed->TakeChannelMessage();
  // Which peers read the mark is asked of the ports node with no lock of
  // ours held, as every call into it is.
  std::unordered_set<ports::NodeName> read_mark;
  if (marked) {
    std::vector<ports::NodeName> peers;
    {
      base::AutoLock lock(peer_table_lock_);
      peers.reserve(peer_channels_.size());
      for (const auto& peer : peer_channels_)
        peers.push_back(peer.first);
    }
    for (const ports::NodeName& peer : peers) {
      if (ports_node_->PeerReadsExtendedEvents(peer))
        read_mark.insert(peer);
    }
  }

  {
    base::AutoLock lock(peer_table_lock_);
    for (auto& peer : peer_channels_) {
      const Channel::Message& form = read_mark.count(peer.first) ? *marked : *channel_message;
      // Copies: each peer gets its own message.
      Channel::MessagePtr copy = Channel::Message::Create(form.payload_size(), 0);
      memcpy(copy->mutable_payload(), form.payload(), form.payload_size());
      peer.second->PortsMessage(std::move(copy));
    }
  }

  // This node's own ports may point at what another node announces; its
  // own announcements it has already acted on.
  if (from_node != node_name_) {
    std::unique_ptr<PortsMessage> local =
        ParsePortsMessage(marked ? std::move(marked) : std::move(channel_message));
    DCHECK(local);
    local->set_source_node(from_node);
    ports_node_->AcceptMessage(std::move(local));
    AcceptIncomingMessages();
  }
}

void NodeController::OnRelayPortsMessage(const ports::NodeName& from_node,
                                         base::ProcessHandle /* from_process */,
                                         const ports::NodeName& /* destination */,
                                         Channel::MessagePtr /* message */) {
  DCHECK(io_task_runner_->RunsTasksOnCurrentThread());
  // Node channels refuse relay requests before they get here: no node of
  // this platform holds a relay.
  LOG(ERROR) << "Receiving Mach ports without a port relay from " << from_node
             << ". Dropping message.";
}

void NodeController::OnPortsMessageFromRelay(const ports::NodeName& from_node,
                                             const ports::NodeName& source_node,
                                             Channel::MessagePtr message) {
  scoped_refptr<NodeChannel> broker = GetBrokerChannel();
  if (!broker || broker != GetPeerChannel(from_node)) {
    LOG(ERROR) << "Refusing relayed message from non-broker node.";
    DropPeer(from_node, nullptr);
    return;
  }
  OnPortsMessage(source_node, std::move(message));
}

void NodeController::OnAcceptPeer(const ports::NodeName& from_node,
                                  const ports::NodeName& token,
                                  const ports::NodeName& peer_name,
                                  const ports::PortName& port_name,
                                  uint32_t capabilities) {
  DCHECK(io_task_runner_->RunsTasksOnCurrentThread());

  auto it = peer_connections_by_name_.find(from_node);
  // Only a pending connection accepts, and only with the token it was made
  // with.
  if (it == peer_connections_by_name_.end() || !it->second.peer_channel ||
      it->second.connection_token != TokenBytes(token)) {
    LOG(ERROR) << "Received unexpected AcceptPeer message from " << from_node;
    DropPeer(from_node, nullptr);
    return;
  }

  scoped_refptr<NodeChannel> channel = std::move(it->second.peer_channel);
  ports::PortRef local_port = it->second.connection_port;
  std::string peer_token = std::move(it->second.connection_token);
  peer_connections_by_name_.erase(it);
  DCHECK(channel);

  // A name already connected (or connecting) belongs to another node, and
  // the invalid name to none: the claim is refused, and the local pipe end
  // learns its peer is gone.
  // A connection to this very node names a port of its own at the other
  // end; one naming this node and a port it has not is a lie, and would
  // leave the local port waiting for a merge that never comes.
  ports::PortRef claimed_port;
  if (peer_name == ports::kInvalidNodeName ||
      (peer_name == node_name_ && ports_node_->GetPort(port_name, &claimed_port) != ports::OK) ||
      (peer_name != node_name_ &&
       (GetPeerChannel(peer_name) || peer_connections_by_name_.count(peer_name) ||
        IsParentNameBeforeAdmission(peer_name)))) {
    LOG(ERROR) << "Refusing a connection claiming the name " << peer_name;
    peer_name_by_token_.erase(peer_token);
    channel->ShutDown();
    ports_node_->ClosePort(local_port);
    AcceptIncomingMessages();
    return;
  }

  if (peer_name == node_name_) {
    // A connection to ourself: nothing to add, but the ports still merge.
    peer_name_by_token_.erase(peer_token);
  } else {
    peer_name_by_token_[peer_token] = peer_name;
    peer_connections_by_name_.emplace(peer_name,
                                      PeerConnection{nullptr, local_port, peer_token});
    DVLOG(1) << "Node " << node_name_ << " accepted peer " << peer_name;
    AddPeer(peer_name, channel, false, capabilities);
  }

  // Exactly one side starts the merge.
  if (local_port.name() < port_name) {
    ports_node_->MergePorts(local_port, peer_name, port_name);
    AcceptIncomingMessages();
  }
}

bool NodeController::OnPeerHoldingHandles(const ports::NodeName& from_node, size_t count) {
  DCHECK(io_task_runner_->RunsTasksOnCurrentThread());
  ports::NodeName evicted;
  const bool held = descriptor_budget_->ChargeHeld(from_node, count, &evicted);
  // Posted: the channel that asks is in the middle of a read.
  DropEvicted(evicted, true);
  if (!held) {
    LOG(ERROR) << "Dropping peer " << from_node << " holding "
               << descriptor_budget_->UsageOf(from_node) << " descriptors here and sending "
               << count << " more";
  }
  return held;
}

void NodeController::OnPeerHandlesReleased(const ports::NodeName& from_node, size_t count) {
  descriptor_budget_->GiveBack(from_node, count);
}

void NodeController::OnChannelError(const ports::NodeName& from_node, NodeChannel* channel) {
  if (io_task_runner_->RunsTasksOnCurrentThread()) {
    DropPeer(from_node, channel);
    AcceptIncomingMessages();
  } else {
    io_task_runner_->PostTask(
        FROM_HERE, base::Bind(&NodeController::OnChannelError, base::Unretained(this), from_node,
                              base::Unretained(channel)));
  }
}

MachPortRelay* NodeController::GetMachPortRelay() {
  // Only the root node of a platform with Mach ports holds one.
  return nullptr;
}

}  // namespace edk
}  // namespace tether
