#include "tether/edk/system/ports/node.h"

#include <string.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/logging.h"
#include "base/memory/ref_counted.h"
#include "base/rand_util.h"
#include "base/synchronization/lock.h"
#include "base/synchronization/spinning_auto_lock.h"
#include "tether/edk/system/ports/loss.h"

namespace tether {
namespace edk {
namespace ports {

namespace {

const char* ErrorName(int error) {
  switch (error) {
    case ERROR_PORT_EXISTS:
      return "ERROR_PORT_EXISTS";
    case ERROR_PORT_STATE_UNEXPECTED:
      return "ERROR_PORT_STATE_UNEXPECTED";
    case ERROR_NOT_IMPLEMENTED:
      return "ERROR_NOT_IMPLEMENTED";
    default:
      return "ERROR";
  }
}

int DebugError(int error) {
  LOG(ERROR) << "Oops: " << ErrorName(error);
  return error;
}

#define OOPS(x) DebugError(x)

// The ports a message carries, comma-separated, for the verbose log lines.
std::string PortsText(const Message& message) {
  std::ostringstream text;
  for (size_t i = 0; i < message.num_ports(); ++i) {
    if (i > 0)
      text << ",";
    text << message.ports()[i];
  }
  return text.str();
}

// |basic_forms|: as a node of the basic forms decides it.
bool CanAcceptMoreMessagesLocked(const Port* port, bool basic_forms = false) {
  // Have we already doled out the last message (i.e., do we expect to NOT
  // receive further messages)?
  uint64_t next_sequence_num = port->message_queue.next_sequence_num();
  if (port->state == Port::kClosed)
    return false;
  if (port->peer_closed || port->remove_proxy_on_last_message) {
    if (port->last_sequence_num_to_receive == next_sequence_num - 1)
      return false;
    // A proxy told to end before what it has since forwarded, which came
    // while it waited to begin, ends where it is.
    if (port->state != Port::kReceiving && !basic_forms &&
        port->last_sequence_num_to_receive < next_sequence_num - 1)
      return false;
  }
  return true;
}

// Holds |lock| for a scope when |take| is set.
class MaybeAutoLock {
 public:
  MaybeAutoLock(base::Lock& lock, bool take) : lock_(take ? &lock : nullptr) {
    if (lock_)
      lock_->Acquire();
  }
  MaybeAutoLock(const MaybeAutoLock&) = delete;
  MaybeAutoLock& operator=(const MaybeAutoLock&) = delete;
  ~MaybeAutoLock() {
    if (lock_)
      lock_->Release();
  }

 private:
  base::Lock* const lock_;
};

// Where a route starting at |first| goes among a port's routes: behind the
// forwarders, the unnumbered ones and those starting below it.
size_t RoutesBefore(const Port& port, uint64_t first) {
  size_t before = 0;
  while (before < port.routes.size() &&
         (port.routes[before].forwarder || port.routes[before].first_sequence_num == 0 ||
          port.routes[before].first_sequence_num < first)) {
    ++before;
  }
  return before;
}

// Whether the app, or a merge, may still use |port|: receiving, and not
// taken by a held message (HeldMessagesPortsAreItsOwn).
bool OpenToUse(const Port& port) {
  return port.state == Port::kReceiving && !port.in_held_message;
}

}  // namespace

std::ostream& operator<<(std::ostream& stream, const PortAt& p) {
  return stream << p.port << "@" << p.node;
}

void ClosePortsNamed(Node* node, const PortName* names, size_t num_names) {
  for (size_t i = 0; i < num_names; ++i) {
    PortRef port_ref;
    if (node->GetPort(names[i], &port_ref) == OK)
      node->ClosePort(port_ref);
    else
      DLOG(WARNING) << "Cannot close non-existent port!\n";
  }
}

void ClosePortsCarried(Node* node, const std::vector<ScopedMessage>& messages) {
  for (const ScopedMessage& message : messages)
    ClosePortsNamed(node, message->ports(), message->num_ports());
}


Node::Node(const NodeName& name, NodeDelegate* delegate)
    : name_(name),
      delegate_(delegate),
      backlog_(new Backlog),
      ports_(0, KeyedNameHash{base::RandUint64()}),
      kept_at_(0, KeyedNameHash{base::RandUint64()}) {
  ports_.max_load_factor(1.0f);
}

Node::~Node() {
  if (!ports_.empty())
    DLOG(WARNING) << "Unclean shutdown for node " << name_;
  // Peers that hold each other would outlive the node.
  for (auto& entry : ports_) {
    base::AutoLock lock(entry.second->lock);
    entry.second->local_peer = nullptr;
  }
}

bool Node::CanShutdownCleanly(ShutdownPolicy policy) {
  base::AutoLock ports_lock(ports_lock_);

  if (policy == ShutdownPolicy::DISALLOW_LOCAL_PORTS) {
    for (auto& entry : ports_) {
      DVLOG(2) << "Port " << entry.first << " referencing node " << entry.second->peer_node_name
               << " is blocking shutdown of "
               << "node " << name_ << " (state=" << entry.second->state << ")";
    }
    return ports_.empty();
  }

  DCHECK(policy == ShutdownPolicy::ALLOW_LOCAL_PORTS);
  // A held message is sent once its answer comes (SentOnAfterPeerNodeAnswers).
  if (!held_sends_.empty())
    return false;
  // Only ports that still wait on another node block a shutdown that
  // leaves local ports behind.
  bool can_shutdown = true;
  for (auto& entry : ports_) {
    Port* port = entry.second.get();
    base::AutoLock lock(port->lock);
    if (port->peer_node_name != name_ && port->state != Port::kReceiving) {
      can_shutdown = false;
      DVLOG(2) << "Port " << entry.first << " referencing node " << port->peer_node_name
               << " is blocking shutdown of "
               << "node " << name_ << " (state=" << port->state << ")";
    }
  }
  return can_shutdown;
}

size_t Node::GetPortCount() {
  base::AutoLock lock(ports_lock_);
  return ports_.size();
}

int Node::GetPort(const PortName& port_name, PortRef* port_ref) {
  scoped_refptr<Port> port;
  {
    base::AutoLock lock(ports_lock_);
    port = GetPort_Locked(port_name);
  }
  if (!port)
    return ERROR_PORT_NOT_FOUND;
  *port_ref = PortRef(port_name, port);
  return OK;
}

int Node::CreateUninitializedPort(PortRef* port_ref) {
  PortName port_name;
  delegate_->GenerateRandomPortName(&port_name);

  scoped_refptr<Port> port(new Port(kInitialSequenceNum, kInitialSequenceNum));
  int rv = AddPortWithName(port_name, port);
  if (rv != OK)
    return rv;

  *port_ref = PortRef(port_name, port);
  return OK;
}

int Node::InitializePort(const PortRef& port_ref,
                         const NodeName& peer_node_name,
                         const PortName& peer_port_name) {
  Port* port = port_ref.port();
  {
    base::AutoLock lock(port->lock);
    if (port->state != Port::kUninitialized)
      return ERROR_PORT_STATE_UNEXPECTED;
    port->state = Port::kReceiving;
    port->peer_node_name = peer_node_name;
    port->peer_port_name = peer_port_name;
    AddRoute(port, peer_node_name, kInvalidNodeName, false, kInitialSequenceNum, false, SIZE_MAX,
             peer_port_name);
    UpdatePortsByNode(port_ref.name(), port);
  }
  delegate_->PortStatusChanged(port_ref);
  return OK;
}

int Node::CreatePortPair(PortRef* port0_ref, PortRef* port1_ref) {
  int rv = CreateUninitializedPort(port0_ref);
  if (rv != OK)
    return rv;
  rv = CreateUninitializedPort(port1_ref);
  if (rv != OK)
    return rv;
  rv = InitializePort(*port0_ref, name_, port1_ref->name());
  if (rv != OK)
    return rv;
  return InitializePort(*port1_ref, name_, port0_ref->name());
}

int Node::SetUserData(const PortRef& port_ref, const scoped_refptr<UserData>& user_data) {
  Port* port = port_ref.port();
  base::AutoLock lock(port->lock);
  if (port->state == Port::kClosed)
    return ERROR_PORT_STATE_UNEXPECTED;
  port->user_data = user_data;
  return OK;
}

int Node::GetUserData(const PortRef& port_ref, scoped_refptr<UserData>* user_data) {
  Port* port = port_ref.port();
  base::AutoLock lock(port->lock);
  if (port->state == Port::kClosed)
    return ERROR_PORT_STATE_UNEXPECTED;
  *user_data = port->user_data;
  return OK;
}

int Node::ClosePort(const PortRef& port_ref) {
  std::deque<PortName> referenced_port_names;
  std::vector<ScopedMessage> unread_messages;

  NodeName peer_node_name;
  PortName peer_port_name;
  uint64_t last_sequence_num = 0;
  bool was_initialized = true;
  bool announce_dead = false;
  bool from_basic = false;
  PipeEnd basic_referrer = {kInvalidNodeName, kInvalidPortName, 0};
  PipeEnd referrer_ended_late = {kInvalidNodeName, kInvalidPortName, 0};
  bool announce_late = false;
  // Let go of after the locks.
  scoped_refptr<Port> local_peer;
  std::vector<PortName> forwarders;
  {
    base::AutoLock ports_lock(ports_lock_);
    Port* port = port_ref.port();
    base::AutoLock lock(port->lock);
    // loss.h, HeldMessagesPortsAreItsOwn.
    if (port->in_held_message)
      return ERROR_PORT_STATE_UNEXPECTED;
    switch (port->state) {
      case Port::kUninitialized:
        was_initialized = false;
        break;
      case Port::kReceiving:
        port->state = Port::kClosed;
        local_peer = std::move(port->local_peer);
        // The peer learns the number of the last message it will get.
        last_sequence_num = port->next_sequence_num_to_send - 1;
        peer_node_name = port->peer_node_name;
        peer_port_name = port->peer_port_name;
        // Asked before the unread messages go: what came is not missing.
        announce_dead = LeavesReferrerWaiting(port);
        // Only while the proxy it left may still find it gone.
        from_basic = !port->history().referrer_event_came &&
                     BasicReferrerOf(port).peer_node_name != kInvalidNodeName;
        // loss.h, LeavesBasicReferrerUnanswered (and ended by a loss).
        if ((!port->peer_closed || PipeEndedByLoss(port)) && LeavesBasicReferrerUnanswered(port))
          basic_referrer = BasicReferrerOf(port);
        // loss.h, ReferrerEndsAtPeersLoss, closed first.
        if (port->peer_closed && port->history().referrer_ends_at_peers_loss) {
          const PipeEnd referrer = BasicReferrerOf(port);
          referrer_ended_late = {referrer.peer_node_name, referrer.peer_port_name,
                                 port->last_sequence_num_to_receive};
          announce_late = !port->history().announced_dead && !announce_dead;
        }
        // Unread messages go now, not with the last reference to the port,
        // and the ports they carry would otherwise be stranded.
        port->message_queue.TakeMessagesAfter(0, &unread_messages);
        forwarders = std::move(port->local_forwarders);
        break;
      default:
        return ERROR_PORT_STATE_UNEXPECTED;
    }
    ErasePort_Locked(port_ref.name());
  }

  // What forwards to the closed port goes with it: its messages could only
  // be dropped, and the answer its removal waits for may never come.
  std::vector<std::pair<NodeName, ScopedMessage>> owed_messages;
  if (!forwarders.empty() && !limited_to_basic_forms_) {
    base::AutoLock ports_lock(ports_lock_);
    EraseLocalForwarders_Locked(port_ref.name(), forwarders, &unread_messages, &owed_messages);
  }
  for (auto& owed : owed_messages)
    delegate_->ForwardMessage(owed.first, std::move(owed.second));

  for (const ScopedMessage& message : unread_messages) {
    for (size_t i = 0; i < message->num_ports(); ++i)
      referenced_port_names.push_back(message->ports()[i]);
  }
  unread_messages.clear();

  if (was_initialized) {
    DVLOG(2) << "Sending ObserveClosure from " << PortAt{port_ref.name(), name_} << " to "
             << PortAt{peer_port_name, peer_node_name};
    ObserveClosureEventData data;
    data.last_sequence_num = last_sequence_num;
    delegate_->ForwardMessage(
        peer_node_name, NewInternalMessage(peer_port_name, EventType::kObserveClosure, data));

    for (const PortName& name : referenced_port_names) {
      PortRef ref;
      if (GetPort(name, &ref) == OK)
        ClosePort(ref);
    }
  }
  if (basic_referrer.peer_node_name != kInvalidNodeName) {
    ForwardObserveClosure(basic_referrer.peer_node_name, basic_referrer.peer_port_name,
                          basic_referrer.last_sequence_num_sent, 0);
  }
  if (announce_dead)
    AnnounceDeadProxy(name_, port_ref.name());
  EndBasicProxy(referrer_ended_late);
  if (announce_late)
    AnnounceDeadAndEndHere(name_, port_ref.name());
  if (from_basic)
    Remember(&closed_from_basic_, port_ref.name(), peer_node_name, peer_port_name);
  return OK;
}

int Node::GetStatus(const PortRef& port_ref, PortStatus* port_status) {
  Port* port = port_ref.port();
  // A waiter asks while the writer queues; each holds it for a moment.
  base::SpinningAutoLock lock(port->lock);
  if (!OpenToUse(*port))
    return ERROR_PORT_STATE_UNEXPECTED;
  port_status->has_messages = port->message_queue.HasNextMessage();
  port_status->receiving_messages = CanAcceptMoreMessagesLocked(port);
  port_status->peer_closed = port->peer_closed;
  return OK;
}

int Node::GetMessage(const PortRef& port_ref, ScopedMessage* message, MessageFilter* filter) {
  message->reset();
  DVLOG(4) << "GetMessage for " << PortAt{port_ref.name(), name_};
  {
    Port* port = port_ref.port();
    base::SpinningAutoLock lock(port->lock);
    if (!OpenToUse(*port))
      return ERROR_PORT_STATE_UNEXPECTED;
    if (!CanAcceptMoreMessagesLocked(port))
      return ERROR_PORT_PEER_CLOSED;
    port->message_queue.GetNextMessage(message, filter);
  }

  // Ports that arrived in the message now report to their owner.
  if (*message) {
    for (size_t i = 0; i < (*message)->num_ports(); ++i) {
      const PortName& new_port_name = (*message)->ports()[i];
      scoped_refptr<Port> new_port;
      {
        base::AutoLock lock(ports_lock_);
        new_port = GetPort_Locked(new_port_name);
      }
      // A peer may have merged the port away meanwhile; its reader then
      // refuses the message instead of this node failing.
      if (!new_port) {
        LOG(ERROR) << "Port " << PortAt{new_port_name, name_} << " does not exist!";
        continue;
      }
      base::AutoLock lock(new_port->lock);
      if (new_port->state == Port::kReceiving)
        new_port->message_queue.set_signalable(true);
    }
  }
  return OK;
}

int Node::SendMessage(const PortRef& port_ref, ScopedMessage message) {
  int rv = SendMessageInternal(port_ref, &message);
  if (rv != OK) {
    // The ports the message carried would otherwise be lost with it.
    for (size_t i = 0; i < message->num_ports(); ++i) {
      const PortName& name = message->ports()[i];
      if (name == port_ref.name())
        continue;
      PortRef ref;
      if (GetPort(name, &ref) == OK)
        ClosePort(ref);
    }
  }
  return rv;
}

int Node::AcceptMessage(ScopedMessage message) {
  const int rv = AcceptEvent(std::move(message));
  WriteToNodesOfRoutes();
  return rv;
}

int Node::AcceptEvent(ScopedMessage message) {
  const EventHeader* header = GetEventHeader(*message);
  switch (header->type) {
    case EventType::kUser:
      return OnUserMessage(std::move(message));
    case EventType::kPortAccepted:
      return OnPortAccepted(header->port_name);
    case EventType::kObserveProxy: {
      // The short form leaves the first sequence number unknown.
      ObserveProxyEventData event = {};
      memcpy(static_cast<void*>(&event), GetEventData<ObserveProxyEventData>(*message),
             std::min(sizeof(event), message->num_header_bytes() - sizeof(EventHeader)));
      return OnObserveProxy(header->port_name, event, message->source_node());
    }
    case EventType::kObserveProxyAck:
      return OnObserveProxyAck(header->port_name,
                               GetEventData<ObserveProxyAckEventData>(*message)->last_sequence_num,
                               message->source_node());
    case EventType::kObserveClosure: {
      FlaggedObserveClosureEventData event = {};
      memcpy(&event, GetEventData<FlaggedObserveClosureEventData>(*message),
             std::min(sizeof(event), message->num_header_bytes() - sizeof(EventHeader)));
      return OnObserveClosure(header->port_name, event.last_sequence_num, message->source_node(),
                              event.flags);
    }
    case EventType::kLostProxyAck:
      return OnLostProxyAck(header->port_name,
                            GetEventData<ObserveProxyAckEventData>(*message)->last_sequence_num);
    case EventType::kMergePort:
      return OnMergePort(header->port_name, *GetEventData<MergePortEventData>(*message),
                         message->source_node());
  }
  return OOPS(ERROR_NOT_IMPLEMENTED);
}

int Node::MergePorts(const PortRef& port_ref,
                     const NodeName& destination_node_name,
                     const PortName& destination_port_name) {
  Port* port = port_ref.port();
  MergePortEventData data;
  {
    // WillSendPort needs the node lock too.
    base::AutoLock ports_lock(ports_lock_);
    base::AutoLock lock(port->lock);
    DVLOG(1) << "Sending MergePort from " << PortAt{port_ref.name(), name_} << " to "
             << PortAt{destination_port_name, destination_node_name};
    if (!OpenToUse(*port))
      return ERROR_PORT_STATE_UNEXPECTED;
    data.new_port_name = port_ref.name();
    WillSendPort(LockedPort(port), destination_node_name, &data.new_port_name,
                 &data.new_port_descriptor);
  }
  delegate_->ForwardMessage(destination_node_name,
                            NewInternalMessage(destination_port_name, EventType::kMergePort, data));
  return OK;
}

int Node::MergeLocalPorts(const PortRef& port0_ref, const PortRef& port1_ref) {
  Port* port0 = port0_ref.port();
  Port* port1 = port1_ref.port();
  int rv;
  {
    base::AutoLock ports_lock(ports_lock_);
    base::AutoLock port0_lock(port0->lock);
    base::AutoLock port1_lock(port1->lock);

    DVLOG(1) << "Merging local ports " << PortAt{port0_ref.name(), name_} << " and "
             << PortAt{port1_ref.name(), name_};

    if (!OpenToUse(*port0) || !OpenToUse(*port1))
      rv = ERROR_PORT_STATE_UNEXPECTED;
    else
      rv = MergePorts_Locked(port0_ref, port1_ref);
  }

  if (rv != OK) {
    ClosePort(port0_ref);
    ClosePort(port1_ref);
  }
  return rv;
}

void Node::SetPeerReadsExtendedEvents(const NodeName& node_name, bool reads) {
  {
    base::AutoLock lock(extended_peers_lock_);
    if (reads) {
      extended_peers_.insert(node_name);
      basic_peers_.erase(node_name);
    } else {
      extended_peers_.erase(node_name);
      basic_peers_.insert(node_name);
    }
  }
  // Introduced again: connected, whatever ended before. Cleared after the
  // mark is set, so that a reader between the two never takes a node that
  // reads more for one of the basic forms.
  ports_by_node_.ClearEnded(node_name);
  // Marked, it is live or its loss is still to come here (MarkedPeerIsLive);
  // its writes answered first, so that what waited on it is not held again.
  ForgetWrittenPastMemory(node_name);
  SendHeldFor(node_name);
}

void Node::UnmarkPeer(const NodeName& node_name) {
  // Ended before unmarked: a reader between the two sees either.
  ports_by_node_.MarkEnded(node_name);
  base::AutoLock lock(extended_peers_lock_);
  extended_peers_.erase(node_name);
  basic_peers_.erase(node_name);
}

bool Node::PeerSaidBasicForms(const NodeName& node_name) {
  if (node_name == kInvalidNodeName || node_name == name_)
    return false;
  {
    base::AutoLock lock(extended_peers_lock_);
    if (!basic_peers_.count(node_name))
      return false;
  }
  return !ports_by_node_.Ended(node_name);
}

bool Node::IsBasicPeer(const NodeName& node_name) {
  if (node_name == kInvalidNodeName || node_name == name_)
    return false;
  bool marked_basic;
  {
    base::AutoLock lock(extended_peers_lock_);
    if (extended_peers_.count(node_name))
      return false;
    marked_basic = basic_peers_.count(node_name) != 0;
  }
  // Read after the marks, as UnmarkPeer ends it before it unmarks; a loss
  // handled while the mark stays ends it too. Marked basic, it is one
  // whatever was lost before its introduction. Unmarked: not yet
  // introduced, and sent the basic forms meanwhile, it may prove to read no
  // more, unless it is a loss still remembered; past that, with no port
  // here naming it, it reads as one again (a listed limit).
  if (ports_by_node_.Ended(node_name))
    return false;
  return marked_basic || !IsLost(node_name);
}

bool Node::PeerForms(const NodeName& node_name, bool* extended) {
  *extended = node_name == name_;
  if (node_name == kInvalidNodeName || node_name == name_)
    return false;
  {
    // One look at both marks: an introduction between two would leave an
    // event in the basic form alone toward a node that reads more.
    base::AutoLock lock(extended_peers_lock_);
    *extended = extended_peers_.count(node_name) != 0;
    if (*extended || basic_peers_.count(node_name))
      return false;
  }
  return !ports_by_node_.Ended(node_name) && !IsLost(node_name);
}

bool Node::PeerReadsExtendedEvents(const NodeName& node_name) {
  if (node_name == name_)
    return true;
  base::AutoLock lock(extended_peers_lock_);
  return extended_peers_.count(node_name) != 0;
}

bool Node::ForwardObserveProxy(const NodeName& to,
                               const PortName& port_name,
                               const ObserveProxyEventData& data) {
  bool extended = false;
  const bool unknown = PeerForms(to, &extended);
  // The short form carries no flags: only the way marks may go without.
  if ((data.flags & ~kObserveProxyWayFlags) != 0 && !extended)
    return false;
  ScopedMessage message = NewObserveProxy(port_name, data, extended);
  // loss.h, FormsPickedAtIntroduction.
  if (!extended && (data.proxy_to_first_sequence_num != 0 || data.flags != 0 || data.hops != 0) &&
      unknown) {
    message->set_extended_form(NewObserveProxy(port_name, data, true));
  }
  delegate_->ForwardMessage(to, std::move(message));
  return true;
}

ScopedMessage Node::NewDeadProxyEvent(const NodeName& node_name, const PortName& port_name) {
  ObserveProxyEventData data = {};
  data.proxy_node_name = node_name;
  data.proxy_port_name = port_name;
  data.proxy_to_node_name = kInvalidNodeName;
  data.proxy_to_port_name = kInvalidPortName;
  return NewObserveProxy(kInvalidPortName, data, false);
}

ScopedMessage Node::MarkedAnnouncedInStead(const Message& broadcast, const NodeName& from) {
  const EventHeader* header = GetEventHeader(broadcast);
  if (header->type != EventType::kObserveProxy || header->port_name != kInvalidPortName ||
      broadcast.num_header_bytes() != sizeof(EventHeader) + kShortObserveProxyEventDataSize ||
      limited_to_basic_forms_) {
    return nullptr;
  }
  ObserveProxyEventData data = {};
  memcpy(static_cast<void*>(&data), GetEventData<ObserveProxyEventData>(broadcast),
         kShortObserveProxyEventDataSize);
  // loss.h, DeadAnnouncedInStead, heard: the sender is known here alone.
  if (from == kInvalidNodeName || data.proxy_node_name == from)
    return nullptr;
  data.flags = kObserveProxyFlagAnnouncedInStead;
  // Kept here as marked: this node's own copy comes from the announcer
  // (BrokerAloneMarksInStead); its own announcement it kept as it made it.
  if (from != name_ && IsBasicPeer(data.proxy_node_name))
    RememberInStead(&heard_in_stead_, data.proxy_node_name, data.proxy_port_name, true);
  return NewObserveProxy(kInvalidPortName, data, true);
}

ScopedMessage Node::NewObserveProxy(const PortName& port_name,
                                    const ObserveProxyEventData& data,
                                    bool extended) {
  const size_t size = extended ? sizeof(data) : kShortObserveProxyEventDataSize;
  ScopedMessage message = NewEvent(port_name, EventType::kObserveProxy, size);
  memcpy(static_cast<void*>(GetMutableEventData<ObserveProxyEventData>(message.get())), &data,
         size);
  return message;
}

bool Node::ForwardLostProxyAck(const NodeName& to,
                               const PortName& port_name,
                               uint64_t last_sequence_num) {
  if (!PeerReadsExtendedEvents(to))
    return false;
  // Told its far end is gone, the proxy goes as a dead one does: a port
  // that comes here pointing at it before its announcement ends at once.
  if (last_sequence_num == kLostProxyAckPeerGone) {
    RememberDead(to, port_name);
    NoteADeath();
  }
  ObserveProxyAckEventData ack;
  ack.last_sequence_num = last_sequence_num;
  delegate_->ForwardMessage(to, NewInternalMessage(port_name, EventType::kLostProxyAck, ack));
  return true;
}

void Node::ForwardObserveClosure(const NodeName& to,
                                 const PortName& port_name,
                                 uint64_t last_sequence_num,
                                 uint32_t flags) {
  FlaggedObserveClosureEventData flagged = {};
  flagged.last_sequence_num = last_sequence_num;
  flagged.flags = flags;
  bool extended = false;
  const bool unknown = flags != 0 && PeerForms(to, &extended);
  if (flags == 0 || !extended) {
    ObserveClosureEventData data;
    data.last_sequence_num = last_sequence_num;
    ScopedMessage message = NewInternalMessage(port_name, EventType::kObserveClosure, data);
    // loss.h, FormsPickedAtIntroduction.
    if (unknown) {
      message->set_extended_form(
          NewInternalMessage(port_name, EventType::kObserveClosure, flagged));
    }
    delegate_->ForwardMessage(to, std::move(message));
    return;
  }
  delegate_->ForwardMessage(to,
                            NewInternalMessage(port_name, EventType::kObserveClosure, flagged));
}

uint32_t Node::CountObserveProxyHop(const ObserveProxyEventData& event) {
  // A plain one is held by the way it goes, not by a count.
  if (event.flags == 0)
    return event.hops == UINT32_MAX ? event.hops : event.hops + 1;
  return event.hops < kMaxFlaggedObserveProxyHops ? event.hops + 1 : 0;
}

int Node::OnUserMessage(ScopedMessage message, scoped_refptr<Port> local_peer) {
  const UserEventData* event = GetEventData<UserEventData>(*message);
  const PortName port_name = GetEventHeader(*message)->port_name;
  const uint64_t sequence_num = event->sequence_num;

  DVLOG(4) << "AcceptMessage " << sequence_num << " [ports=" << PortsText(*message) << "] at "
           << PortAt{port_name, name_};

  // A receiving port is on the node under its name, so the sender's is the
  // one a lookup would find; that is checked once its lock is held.
  scoped_refptr<Port> port = std::move(local_peer);
  bool port_from_sender = port != nullptr;
  if (!port) {
    base::AutoLock lock(ports_lock_);
    port = GetPort_Locked(port_name);
  }

  // Carried ports exist on this node before the message is queued, so that
  // a reader can find them.
  const PortDescriptor* descriptors = GetPortDescriptors(event);
  for (size_t i = 0; i < message->num_ports(); ++i) {
    int rv = AcceptPort(message->ports()[i], descriptors[i], message->source_node());
    if (rv != OK) {
      // Those already made would belong to no message.
      ClosePortsNamed(this, message->ports(), i);
      return rv;
    }
  }

  bool has_next_message = false;
  bool message_accepted = false;
  // What ending a pipe here, or a proxy going, leaves to do after the
  // port's lock: rare, so made only then rather than for every message.
  struct Endings {
    // Set when the message shows a gap that no route left can fill.
    bool pipe_broken = false;
    // The live peer of a pipe ended here hears of it, as of a closing.
    std::vector<PipeEnd> ended;
    // The proxy left on a node of the basic forms that forwarded past the
    // end.
    std::vector<PipeEnd> past_end;
    // That proxy, ended by this one, forwarding past the end it was told.
    std::vector<PipeEnd> past_told_end;
    std::vector<ScopedMessage> unreadable_messages;
  };
  std::unique_ptr<Endings> endings;
  auto endings_now = [&endings]() -> Endings& {
    if (!endings)
      endings = std::make_unique<Endings>();
    return *endings;
  };
  scoped_refptr<UserData> user_data;
  // A port that receives or buffers queues under its own lock alone; only a
  // proxy, which forwards at once, needs the node lock, and that comes
  // first: the port is then locked again. The sender's port that is no
  // longer receiving is looked up again.
  bool look_up_again = false;
  do {
    if (look_up_again) {
      look_up_again = false;
      port_from_sender = false;
      base::AutoLock lock(ports_lock_);
      port = GetPort_Locked(port_name);
    }
    for (bool with_node_lock : {false, true}) {
      if (!port)
        break;
      MaybeAutoLock ports_lock(ports_lock_, with_node_lock);
      base::SpinningAutoLock lock(port->lock);
      if (port_from_sender && port->state != Port::kReceiving) {
        look_up_again = true;
        break;
      }
      if (!with_node_lock && port->state == Port::kProxying)
        continue;

      uint64_t next_sequence_num = port->message_queue.next_sequence_num();
      bool out_of_order = sequence_num != next_sequence_num;
      // A number already handed out, or a backlog a peer keeps growing behind
      // a gap, is refused: such messages could never be read.
      bool refused = sequence_num < next_sequence_num ||
                     (out_of_order && !port->message_queue.HasNextMessage() &&
                      port->message_queue.size() >= kMaxOutOfOrderMessages);
      bool can_accept =
          !refused && CanAcceptMoreMessagesLocked(port.get(), limited_to_basic_forms_);
      // So is one past what its sender may park across all ports; a message
      // in sequence behind unread ones is not parked.
      if (can_accept && port->message_queue.IsBehindGap(sequence_num) &&
          message->source_node() != kInvalidNodeName &&
          message->source_node() != name_ && !backlog_->Park(message.get())) {
        refused = true;
        can_accept = false;
      }
      if (refused)
        LOG(ERROR) << "Refusing message " << sequence_num << " at " << PortAt{port_name, name_};
      // Past the end of a pipe that ended here, from the proxy this port
      // left on a node of the basic forms: that proxy goes only once told
      // a last number no less than what it forwarded.
      const NodeName& from = message->source_node();
      // loss.h, EndedAtBasicSelf, sent to a proxy: kept or not.
      if (!limited_to_basic_forms_ && port->state == Port::kReceiving && port->has_lost_route &&
          from == port->peer_node_name && from != name_ && from != kInvalidNodeName) {
        port->mutable_history().peer_heard_pointing_here = true;
      }
      if (!can_accept && !refused && port->peer_closed && from != kInvalidNodeName &&
          from != name_ && from == port->history().referring_node_name &&
          !limited_to_basic_forms_ && IsBasicPeer(from) &&
          sequence_num > port->last_sequence_num_to_receive) {
        endings_now().past_end.push_back(
            {from, port->history().referring_port_name, sequence_num});
      }

      if (can_accept) {
        message_accepted = true;
        // loss.h, OnUserMessage, past the told end.
        if (port->state != Port::kReceiving && port->history().basic_referrer_end_told &&
            from == port->history().referring_node_name &&
            sequence_num > port->history().basic_referrer_told_end &&
            !HasRoute(port.get(), from, LivePeerRoute)) {
          port->mutable_history().basic_referrer_told_end = sequence_num;
          endings_now().past_told_end.push_back(
              {from, port->history().referring_port_name, sequence_num});
        }
        if (port->state == Port::kReceiving) {
          TakeRouteOfMessage(port_name, port.get(), from, sequence_num);
          // Kept only by a port that was sent here, so that one that never
          // moved carries no history (CameFromLostToBasicPeer).
          if (from == port->peer_node_name && from != name_ &&
              port->history().referring_node_name != kInvalidNodeName &&
              port->history().peer_sent_straight_from != from) {
            port->mutable_history().peer_sent_straight_from = from;
          }
        } else {
          NoteRouteThrough(port_name, port.get(), from, 0);
          // loss.h, MovedSelfsLostEventWaitsAtProxy, sent straight.
          // Not from the node it came from, whose proxy forwards to it.
          if (port->state == Port::kProxying && from == port->peer_node_name && from != name_ &&
              from != port->history().referring_node_name && IsBasicPeer(from) &&
              !port->history().selfs_node_sent_here) {
            port->mutable_history().selfs_node_sent_here = true;
          }
        }
        port->message_queue.AcceptMessage(std::move(message), &has_next_message);
        // Where what is around a gap came from is named too.
        const bool has_gap = port->message_queue.HasGap();
        if (has_gap)
          UpdatePortsByNode(port_name, port.get());

        if (port->state == Port::kBuffering) {
          has_next_message = false;
        } else if (port->state == Port::kProxying) {
          has_next_message = false;
          // Forward everything that is now in sequence.
          int rv = ForwardMessages_Locked(LockedPort(port.get()), port_name);
          if (rv != OK)
            return rv;
          MaybeRemoveProxy_Locked(LockedPort(port.get()), port_name,
                                  &endings_now().unreadable_messages);
        } else if (port->has_lost_route && !GapCanBeFilled(port.get(), name_, true)) {
          // The pipe ends in front of the gap, as if the peer had closed:
          // one behind parked messages, or one this message leaves in front
          // of a route starting past the next number, which only a lost
          // route owed.
          Endings& ending = endings_now();
          EndAfterInSequence(port.get(), &ending.ended, &ending.unreadable_messages);
          ending.pipe_broken = true;
        }
        if (has_next_message)
          user_data = port->user_data;
      }
      break;
    }
  } while (look_up_again);

  bool pipe_broken = false;
  if (__builtin_expect(endings != nullptr, 0)) {
    pipe_broken = endings->pipe_broken;
    if (pipe_broken) {
      ClosePortsCarried(this, endings->unreadable_messages);
      endings->unreadable_messages.clear();
    }
    if (!endings->ended.empty())
      TellPipesEnded(endings->ended);
    if (!endings->past_told_end.empty())
      TellPipesEnded(endings->past_told_end);
    // Whoever sends to that proxy sends past the end too: announced dead
    // once, then told again at each such message.
    for (const PipeEnd& proxy : endings->past_end) {
      if (IsDeadProxy(proxy.peer_node_name, proxy.peer_port_name)) {
        TellPipesEnded({proxy});
      } else {
        // PastEndToldDeadItself: first, so that the proxy's own node
        // announces it should this node's broadcast go with this node.
        delegate_->ForwardMessage(proxy.peer_node_name, NewDeadProxyEvent(name_, port_name));
        EndBasicProxy(proxy);
      }
    }
  }

  if (!message_accepted) {
    DVLOG(2) << "Message not accepted!\n";
    // For a port gone, whatever took it (OnUserMessage, port gone): a
    // sender that came to a node that keeps no memory after the port was
    // announced dead hears of it from nobody else, and this node keeps no
    // memory of its own dead (OwnDeadKeptByPort).
    const NodeName& from = message->source_node();
    if (!port && from != kInvalidNodeName && from != name_ && !limited_to_basic_forms_ &&
        IsBasicPeer(from)) {
      delegate_->ForwardMessage(from, NewDeadProxyEvent(name_, port_name));
    }
    // Past the closing of a proxy that ended here in front of a new self
    // on that node, whose peer there sent it (ClosingAgainPastEnd): that
    // peer passes the closing back counting it, and the self would wait.
    std::tuple<PortName, NodeName, PortName, uint64_t> ended;
    if (!port && from != kInvalidNodeName && from != name_ && !limited_to_basic_forms_ &&
        IsBasicPeer(from) && RecallEndedBeforeBasicSelf(port_name, from, &ended) &&
        std::get<3>(ended) < sequence_num) {
      ForwardObserveClosure(std::get<1>(ended), std::get<2>(ended), std::get<3>(ended), 0);
    }
    // The carried ports have nowhere to go.
    ClosePortsNamed(this, message->ports(), message->num_ports());
  } else if (has_next_message) {
    // The receiver's count shares a line with its lock, which the reader
    // takes: move the reference rather than count it once more.
    delegate_->PortStatusChangedWithUserData(PortRef(port_name, std::move(port)), user_data);
  } else if (pipe_broken) {
    delegate_->PortStatusChanged(PortRef(port_name, std::move(port)));
  }
  return OK;
}

bool Node::RecallEndedBeforeBasicSelf(const PortName& port_name,
                                      const NodeName& from,
                                      std::tuple<PortName, NodeName, PortName, uint64_t>* entry) {
  base::AutoLock lock(lost_nodes_lock_);
  for (const auto& e : ended_before_basic_self_) {
    if (std::get<0>(e) == port_name && std::get<1>(e) == from) {
      *entry = e;
      return true;
    }
  }
  return false;
}

int Node::OnPortAccepted(const PortName& port_name) {
  PortRef port_ref;
  if (GetPort(port_name, &port_ref) != OK)
    return ERROR_PORT_NOT_FOUND;

#if DCHECK_IS_ON()
  {
    base::AutoLock lock(port_ref.port()->lock);
    DVLOG(2) << "PortAccepted at " << PortAt{port_name, name_} << " pointing to "
             << PortAt{port_ref.port()->peer_port_name, port_ref.port()->peer_node_name};
  }
#endif
  return BeginProxying(port_ref);
}

namespace {

// Whether |event| is a lost proxy's flagged one.
bool ProxyLost(const ObserveProxyEventData& event) {
  return (event.flags & kObserveProxyFlagProxyLost) != 0;
}

// Whether |event| names as the new self the port it reaches, |port_name|
// on |self|.
bool NamesItself(const ObserveProxyEventData& event,
                 const NodeName& self,
                 const PortName& port_name) {
  return event.proxy_to_node_name == self && event.proxy_to_port_name == port_name;
}

// Sent by a new self that moved on, and no end passed it yet: the port it
// reaches is that self's own end.
bool FromMovedSelfsOwnEnd(const ObserveProxyEventData& event) {
  return ProxyLost(event) && (event.flags & kObserveProxyFlagFromMovedSelf) &&
         !(event.flags & kObserveProxyFlagPassedAnEnd);
}

}  // namespace

int Node::OnObserveProxy(const PortName& port_name,
                         const ObserveProxyEventData& received,
                         const NodeName& source) {
  // The way marks say only where a plain event may go on; every step
  // below sees it as sent.
  ObserveProxyEventData event = received;
  const uint32_t way = event.flags & kObserveProxyWayFlags;
  event.flags &= ~kObserveProxyWayFlags;
  if (port_name == kInvalidPortName) {
    // The proxy lost its peer node and announces its own death.
    if (event.proxy_to_node_name != kInvalidNodeName)
      LOG(ERROR) << "event.proxy_to_node_name == kInvalidNodeName";
    if (event.proxy_to_port_name != kInvalidPortName)
      LOG(ERROR) << "event.proxy_to_port_name == kInvalidPortName";
    if (limited_to_basic_forms_) {
      DestroyAllPortsWithPeerInBasicForms(event.proxy_node_name, event.proxy_port_name);
      return OK;
    }
    RememberHeardDead(event, source);
    MarkAnnouncedDead(event.proxy_node_name, event.proxy_port_name);
    EndPortsPointingAtDeadProxy(event.proxy_node_name, event.proxy_port_name,
                                source == event.proxy_node_name);
    PassDeadBehindSelf(event.proxy_node_name, event.proxy_port_name, source);
    EndProxiesClosedInto(event.proxy_node_name, event.proxy_port_name);
    TellSelfDeadWherePassed(event.proxy_node_name, event.proxy_port_name);
    return OK;
  }

  if (event.flags & kObserveProxyFlagAskHeld) {
    // The port that asks points at one gone from here, or announced dead:
    // it ends as at a dead peer's announcement.
    if (!limited_to_basic_forms_ && source != kInvalidNodeName && source != name_ &&
        event.proxy_node_name == source && event.proxy_to_node_name == name_ &&
        event.proxy_to_port_name == port_name && !HoldsLive(port_name)) {
      ObserveProxyEventData answer = {};
      answer.proxy_node_name = name_;
      answer.proxy_port_name = port_name;
      answer.proxy_to_node_name = source;
      answer.proxy_to_port_name = event.proxy_port_name;
      answer.flags = kObserveProxyFlagNotHeld;
      ForwardObserveProxy(source, event.proxy_port_name, answer);
    } else if (!limited_to_basic_forms_ && source != kInvalidNodeName && source != name_ &&
               event.proxy_node_name == source && event.proxy_to_node_name == name_ &&
               event.proxy_to_port_name == port_name &&
               !TellAskerEndedAsDead(port_name, source, event.proxy_port_name)) {
      NoteAskerOfProxy(port_name, source);
    }
    return OK;
  }

  PortRef port_ref;
  if (GetPort(port_name, &port_ref) != OK) {
    DVLOG(1) << "ObserveProxy: " << PortAt{port_name, name_} << " not found";
    // The cycle is broken here too: nothing more comes to the lost proxy's
    // new self.
    if (ProxyLost(event)) {
      ForwardLostProxyAck(event.proxy_to_node_name, event.proxy_to_port_name,
                          kInvalidSequenceNum);
    } else if (event.flags & kObserveProxyFlagRetry) {
      // The cycle is broken here: nothing more comes to the proxy, which
      // ends the pipe after what it forwarded. A port here pointing at it
      // that came by a node of the basic forms ends now, as at its
      // announcement, which that node may hear before it takes the port up
      // again; among new nodes the announcement ends it soon enough. When
      // the port gone is the one the proxy forwards to, the answer says so
      // (RetryFindsPeerGone).
      const bool peer_gone =
          event.proxy_to_node_name == name_ && event.proxy_to_port_name == port_name;
      if (ForwardLostProxyAck(event.proxy_node_name, event.proxy_port_name,
                              peer_gone ? kLostProxyAckRetryPeerGone : kInvalidSequenceNum) &&
          PointedAtByPortFromBasicPeer(event.proxy_node_name, event.proxy_port_name)) {
        EndPortsPointingAtDeadProxy(event.proxy_node_name, event.proxy_port_name);
      }
    } else if (!limited_to_basic_forms_ && source != kInvalidNodeName && source != name_ &&
               event.proxy_node_name == source && event.proxy_to_node_name == name_ &&
               event.proxy_to_port_name == port_name && IsBasicPeer(source) &&
               ClosingMayNotReachBasicProxy(port_name)) {
      // A proxy of the basic forms whose new self here is gone, its
      // closing lost on the way, waits for an answer nobody gives.
      EndBasicProxy({source, event.proxy_port_name, 0});
    } else if (!limited_to_basic_forms_ && event.flags == 0 && source != kInvalidNodeName &&
               source != name_ && event.proxy_node_name == source &&
               event.proxy_to_node_name == name_ && IsBasicPeer(source)) {
      if (event.proxy_to_port_name == port_name) {
        // loss.h, BasicProxyAsksAgain, new self gone: the proxy it asks for
        // waits on a self that went, its answer maybe lost.
        if (SawADeath())
          delegate_->ForwardMessage(source, NewDeadProxyEvent(name_, port_name));
      } else if (!EndSelfComeBackPastGone(source, event.proxy_port_name,
                                          event.proxy_to_port_name)) {
        TellBasicProxyOfEndedSelf(source, event.proxy_port_name, event.proxy_to_port_name);
      }
    } else if (!limited_to_basic_forms_ && event.flags == 0 && source != kInvalidNodeName &&
               source != name_ && IsBasicPeer(source) && event.proxy_to_node_name == source &&
               event.proxy_node_name != source && event.proxy_node_name != name_ &&
               event.proxy_node_name != kInvalidNodeName &&
               PeerReadsExtendedEvents(event.proxy_node_name) && SawADeath()) {
      // loss.h, PassedOnToGoneTellsProxy: the self passed its proxy's event
      // to a port that went unannounced, so no answer comes; with no death
      // seen here the port went by an ordinary closing or removal, which
      // the proxy hears of otherwise.
      ObserveProxyEventData answer = {};
      answer.proxy_node_name = name_;
      answer.proxy_port_name = port_name;
      answer.proxy_to_node_name = event.proxy_node_name;
      answer.proxy_to_port_name = event.proxy_port_name;
      answer.flags = kObserveProxyFlagNotHeld;
      ForwardObserveProxy(event.proxy_node_name, event.proxy_port_name, answer);
    }
    return OK;
  }
  // loss.h, DeadTargetToldAtAnswer, sender moved here.
  if (KeptSendersSelfHere(port_ref, event) && TellDeadPeerAtAnswer(port_ref, event.proxy_node_name))
    return OK;
  if (event.flags & kObserveProxyFlagNotHeld)
    return OnPeerNotHeld(port_ref, event, source);
  if (event.flags & kObserveProxyFlagForwardedAll)
    return OnProxyForwardedAll(port_ref, event);
  if (event.flags & kObserveProxyFlagAnswerLostAt)
    return OnAnswerLostAt(port_ref, event, source);
  // A flagged event, bounded in hops, may come for a proxy a port here was
  // re-pointed past already, which it answers.
  if (event.flags == 0 &&
      IsLocalCycleWithoutPeer(port_name, event.proxy_node_name, event.proxy_port_name)) {
    // Made up by a peer: passed on, it would go round here for ever.
    LOG(ERROR) << "Dropping ObserveProxy for a proxy outside the cycle of "
               << PortAt{port_name, name_};
    return OK;
  }

  DVLOG(2) << "ObserveProxy at " << PortAt{port_name, name_} << ", proxy at "
           << PortAt{event.proxy_port_name, event.proxy_node_name} << " pointing to "
           << PortAt{event.proxy_to_port_name, event.proxy_to_node_name};

  const bool proxy_lost = ProxyLost(event);
  const bool to_itself = NamesItself(event, name_, port_name);
  if ((event.flags & kObserveProxyFlagRetry) && event.hops > 0 && to_itself &&
      OnRetryComeRound(port_ref, event)) {
    return OK;
  }

  // Looked up before the port's lock, as another port's: a new self here
  // gone is dead to the event (OwnDeadKeptByPort).
  const bool named_dead_here = event.proxy_to_node_name == name_ && !to_itself &&
                               !HoldsLive(event.proxy_to_port_name);
  // So too the plain event's proxy, when here: gone before its answer, it
  // ended the pipe, or, at a node that saw no death, went told its last
  // number (GoneProxysEventEndsLaterSelf, no death).
  const bool proxy_gone_here = !limited_to_basic_forms_ && event.flags == 0 &&
                               event.proxy_node_name == name_ &&
                               event.proxy_to_node_name != name_ &&
                               !HoldsLive(event.proxy_port_name) && SawADeath();
  // The self that event names, and the peer of the later self here that
  // ends for it.
  PipeEnd gone_proxys_self = {kInvalidNodeName, kInvalidPortName, 0};
  bool ended_at_dead_peer = false;
  PipeEnd later_selfs_peer = {kInvalidNodeName, kInvalidPortName, 0};
  PipeEnd referrer_ended_late = {kInvalidNodeName, kInvalidPortName, 0};
  bool announce_late = false;
  bool referrer_told_dead_first = false;
  NodeName own_event_passed_to = kInvalidNodeName;
  ObserveProxyOutcome out;
  out.proxy_gone_here = proxy_gone_here;
  if (ProxyLost(event))
    out.selfs_peer_here_points_at_self = SelfsPeerHerePointsAtSelf(port_ref);
  // Looked up before the port's lock too (EndWhereStoppedAtBasicPeer, own
  // proxy dead).
  out.own_proxy_dead = event.flags == 0 && event.proxy_node_name == name_ && !to_itself &&
                       !HoldsLive(event.proxy_port_name);
  // This node sends the port more only while a port here points at it
  // (kPassedAnEnd, lost proxy's gap).
  const bool self_can_send = !(ProxyLost(event) && (event.flags & kObserveProxyFlagPassedAnEnd)) ||
                             PointedAtHere(port_name);
  // Passed on to a peer gone from here, it is answered that nothing more
  // comes (CountLostProxysGap, passed to a gone peer).
  PortName gone_peer = kInvalidPortName;
  if (ProxyLost(event) && !limited_to_basic_forms_) {
    PortName peer_port_name;
    {
      base::AutoLock lock(port_ref.port()->lock);
      if (port_ref.port()->state == Port::kReceiving &&
          port_ref.port()->peer_node_name == name_) {
        peer_port_name = port_ref.port()->peer_port_name;
      }
    }
    PortRef peer_ref;
    if (peer_port_name != kInvalidPortName && peer_port_name != port_name &&
        GetPort(peer_port_name, &peer_ref) != OK) {
      gone_peer = peer_port_name;
    }
  }
  const bool gone_peer_self_can_send = gone_peer != kInvalidPortName && PointedAtHere(port_name);
  {
    Port* port = port_ref.port();
    base::AutoLock lock(port->lock);
    uint32_t hops = 0;
    uint32_t way_on = 0;
    const Port::PreviousPeer* previous = nullptr;
    bool from_referrer = false;
    // The proxy it left names it so once: closed after this, the port need
    // not be remembered for that proxy.
    if (event.flags == 0 && event.proxy_to_node_name == name_ &&
        event.proxy_to_port_name == port_name &&
        port->history().referring_node_name != kInvalidNodeName &&
        IsReferrer(port, event.proxy_node_name, event.proxy_port_name)) {
      port->mutable_history().referrer_event_came = true;
      from_referrer = true;
      // loss.h, ReferrerEndsAtPeersLoss: its own event come, it is told now.
      if (port->history().referrer_ends_at_peers_loss && port->peer_closed) {
        port->mutable_history().referrer_ends_at_peers_loss = false;
        referrer_ended_late = {event.proxy_node_name, event.proxy_port_name,
                               port->last_sequence_num_to_receive};
        announce_late = !port->history().announced_dead;
        // loss.h, TellReferrerPeerGone, basic, told dead first, at its event.
        referrer_told_dead_first = TellsReferrerDeadFirst(port);
      }
    }
    switch (ObserveProxyStepAt(port_name, port, event, source, way, &hops, &way_on, &previous)) {
      case ObserveProxyStep::kDropToItself:
        LOG(ERROR) << "Dropping ObserveProxy that re-points " << PortAt{port_name, name_}
                   << " at itself";
        break;
      case ObserveProxyStep::kRePoint:
        RePointAtProxyTarget(port_name, port, event, source, way, named_dead_here, &out);
        break;
      case ObserveProxyStep::kLostProxyOnItsWay:
        // No proxy is left to start again; this port's own move re-points
        // its peer past it.
        DVLOG(2) << "Dropping ObserveProxy for a lost proxy at a port on its way";
        break;
      case ObserveProxyStep::kDelayAck: {
        // This port is itself on its way: the proxy must start again once
        // this port is gone.
        DVLOG(2) << "Delaying ObserveProxyAck to "
                 << PortAt{event.proxy_port_name, event.proxy_node_name};
        ObserveProxyAckEventData ack;
        ack.last_sequence_num = kInvalidSequenceNum;
        port->send_on_proxy_removal.reset(new std::pair<NodeName, ScopedMessage>(
            event.proxy_node_name,
            NewInternalMessage(event.proxy_port_name, EventType::kObserveProxyAck, ack)));
        // Passed back by its sender there (SelfsEventPassedBack).
        if (event.flags == 0 && source != kInvalidNodeName && source != name_ &&
            source != event.proxy_node_name && IsBasicPeer(source)) {
          port->mutable_history().selfs_event_passed_from = source;
        }
        break;
      }
      case ObserveProxyStep::kPassedAlready:
        // Re-pointed past the proxy already: a lost proxy's answer went with
        // it, and a proxy asking again has had its own.
        if (proxy_lost) {
          ForwardLostProxyAck(event.proxy_to_node_name, event.proxy_to_port_name,
                              previous->last_sequence_num);
          // loss.h, StartNamedLateByNewSelf.
          if (StartNamedLateByNewSelf(port, event, source))
            CountLostProxysGap(port_name, port, event, source, self_can_send, &out);
        }
        break;
      case ObserveProxyStep::kEarlierSelfKeptIt:
        // An earlier self was re-pointed past the lost proxy at the new self
        // and kept what it sent through it: at most what came before this
        // self's first number.
        ForwardLostProxyAck(event.proxy_to_node_name, event.proxy_to_port_name,
                            port->history().first_sequence_num_sent_here - 1);
        break;
      case ObserveProxyStep::kPassedAnEnd: {
        // The other end passed it on: an earlier self of this one was
        // re-pointed past the lost proxy and kept what it sent through it,
        // at most what came before this self's first number. Sending
        // elsewhere, this port never re-points past the new self, which
        // hears that nothing more comes.
        const bool sends_to_it = port->peer_node_name == event.proxy_to_node_name &&
                                 port->peer_port_name == event.proxy_to_port_name;
        ForwardLostProxyAck(
            event.proxy_to_node_name, event.proxy_to_port_name,
            sends_to_it ? port->history().first_sequence_num_sent_here - 1 : kInvalidSequenceNum);
        if (!sends_to_it)
          CountLostProxysGap(port_name, port, event, source, self_can_send, &out);
        break;
      }
      case ObserveProxyStep::kPassOn: {
        // loss.h, EndedAtDeadPeerAnswersBasicSelfsEvent: its dead peer
        // answers nobody. Never re-pointed: a self it was re-pointed at
        // may feed the proxy. Announced: not lost with its node. Peer
        // elsewhere: one here, ended by this node, closed toward its later
        // self.
        if (way == 0 && port->state == Port::kReceiving && port->peer_closed &&
            port->history().peer_announced_dead && port->history().previous_peers.empty() &&
            port->peer_node_name != name_ &&
            source != kInvalidNodeName && source != name_ &&
            source == event.proxy_to_node_name && IsBasicPeer(source) &&
            PeerReadsExtendedEvents(event.proxy_node_name)) {
          ended_at_dead_peer = true;
          break;
        }
        // GoneProxysEventEndsLaterSelf: come here from the self the event
        // names, its peer on a node of the basic forms, this port hears of
        // that end from nothing but this node's memory of the dead.
        if (proxy_gone_here && port->state == Port::kReceiving && !port->peer_closed &&
            CameFrom(port, event.proxy_to_node_name, event.proxy_to_port_name) &&
            port->peer_node_name != name_ && IsBasicPeer(port->peer_node_name)) {
          gone_proxys_self = {event.proxy_to_node_name, event.proxy_to_port_name, 0};
          later_selfs_peer = {port->peer_node_name, port->peer_port_name, 0};
        }
        const bool passed_on = PassObserveProxyOn(port_name, port, event, source, hops, way_on,
                                                  named_dead_here, &out);
        // loss.h, CountLostProxysGap, passed to a gone peer.
        if (passed_on && gone_peer != kInvalidPortName && port->state == Port::kReceiving &&
            port->peer_node_name == name_ && port->peer_port_name == gone_peer) {
          CountLostProxysGap(port_name, port, event, source, gone_peer_self_can_send, &out);
        }
        // loss.h, PlainEventAheadAnswers.
        if (passed_on && port->state != Port::kReceiving)
          port->mutable_history().passed_event_to_self = true;
        // loss.h, OwnEventPassedToBasicSender.
        if (passed_on && event.flags == 0 && event.proxy_node_name == name_ &&
            port->state != Port::kReceiving && port->peer_node_name != name_ &&
            IsBasicPeer(port->peer_node_name) && !IsLost(port->peer_node_name)) {
          own_event_passed_to = port->peer_node_name;
        }
        if (passed_on && from_referrer) {
          port->mutable_history().referrer_event_passed_to = port->peer_node_name;
          port->mutable_history().referrer_event_passed_to_self = port->state != Port::kReceiving;
        }
        break;
      }
      case ObserveProxyStep::kRetryToProxyPeer:
        // Passed on as far as any goes, or past the proxy's peer already,
        // nobody pointing at the proxy: that peer hears of it as of one
        // come round.
        ForwardObserveProxy(event.proxy_to_node_name, event.proxy_to_port_name, event);
        break;
      case ObserveProxyStep::kDrop:
        // Past both ends, or a flagged one round its cycle: nobody points
        // at the proxy. Or made up, or its way unknown (see loss.h).
        DVLOG(2) << "Dropping ObserveProxy for "
                 << PortAt{event.proxy_port_name, event.proxy_node_name} << " at "
                 << PortAt{port_name, name_};
        break;
    }
    // Its pipe ended with a loss before it moved on: the event may never
    // reach its new self, so the lost proxy's new self hears of the end
    // here, marked as one a loss made: a proxy itself, it goes on it, and
    // whoever sends to it hears of the end only if it is announced dead.
    if (proxy_lost && port->state != Port::kReceiving && port->peer_closed &&
        PipeEndedByLoss(port)) {
      ForwardObserveClosure(event.proxy_to_node_name, event.proxy_to_port_name,
                            port->next_sequence_num_to_send - 1, kObserveClosureFlagMadeByLoss);
    }
  }
  FinishObserveProxy(port_ref, event, source, &out);
  if (own_event_passed_to != kInvalidNodeName)
    NoteOwnEventPassedTo(event.proxy_port_name, own_event_passed_to);
  EndBasicProxy(referrer_ended_late, referrer_told_dead_first ? port_name : kInvalidPortName);
  if (announce_late)
    AnnounceDeadAndEndHere(name_, port_name);
  // Behind the event it passed on, so that its peer, re-pointed by it,
  // hears the end.
  if (gone_proxys_self.peer_node_name != kInvalidNodeName)
    EndLaterSelvesHere(gone_proxys_self, later_selfs_peer);
  if (ended_at_dead_peer)
    ForwardLostProxyAck(event.proxy_node_name, event.proxy_port_name, kLostProxyAckPeerGone);
  return OK;
}

Node::ObserveProxyStep Node::ObserveProxyStepAt(const PortName& port_name,
                                                Port* port,
                                                const ObserveProxyEventData& event,
                                                const NodeName& source,
                                                uint32_t way,
                                                uint32_t* hops,
                                                uint32_t* way_on,
                                                const Port::PreviousPeer** previous) {
  const bool proxy_lost = ProxyLost(event);
  const bool receiving = port->state == Port::kReceiving;
  const bool is_peer = port->peer_node_name == event.proxy_node_name &&
                       port->peer_port_name == event.proxy_port_name;
  // A pipe that ended with its peer's loss takes up where a lost proxy
  // forwarded to, so that its closing reaches the other end, but never
  // its own new self's end.
  const bool adopt = proxy_lost && !is_peer && receiving && PipeEndedByLoss(port) &&
                     !FromMovedSelfsOwnEnd(event);
  // A port made its own peer would never hear that its real peer went;
  // no honest event re-points a port at itself.
  const bool to_itself = NamesItself(event, name_, port_name);
  if ((is_peer || adopt) && receiving)
    return to_itself ? ObserveProxyStep::kDropToItself : ObserveProxyStep::kRePoint;
  if (is_peer)
    return proxy_lost ? ObserveProxyStep::kLostProxyOnItsWay : ObserveProxyStep::kDelayAck;
  // Such a node passes on the rest as it came, as those forms have it.
  if (limited_to_basic_forms_ && event.flags == 0)
    return ObserveProxyStep::kPassOn;
  // A plain one too, at a receiving port (loss.h, kPassedAlready, plain).
  if ((event.flags != 0 || receiving) &&
      (*previous = FindPreviousPeer(port, event.proxy_node_name, event.proxy_port_name))) {
    return ObserveProxyStep::kPassedAlready;
  }
  // Past the new self a retry names, re-pointed past it or its later self
  // reached other than from it, more than a hop on: the port that pointed
  // at the proxy was re-pointed past it, and nobody does now. Passed on,
  // the retry would go between the ends until its bound; it goes to that
  // self as one come round.
  if ((event.flags & kObserveProxyFlagRetry) && !proxy_lost && !to_itself &&
      (FindPreviousPeer(port, event.proxy_to_node_name, event.proxy_to_port_name) ||
       (event.hops > 1 &&
        CameFrom(port, event.proxy_to_node_name, event.proxy_to_port_name)))) {
    return ObserveProxyStep::kRetryToProxyPeer;
  }
  if (proxy_lost && receiving && port->history().first_sequence_num_sent_here > 0 &&
      port->peer_node_name == event.proxy_to_node_name &&
      port->peer_port_name == event.proxy_to_port_name) {
    return ObserveProxyStep::kEarlierSelfKeptIt;
  }
  if (proxy_lost && (event.flags & kObserveProxyFlagPassedAnEnd) && receiving &&
      port->history().first_sequence_num_sent_here > 0) {
    return ObserveProxyStep::kPassedAnEnd;
  }
  if (event.flags == 0) {
    if (!PlainEventGoesOn(port_name, port, event, source, way, way_on))
      return ObserveProxyStep::kDrop;
    *hops = CountObserveProxyHop(event);
    return ObserveProxyStep::kPassOn;
  }
  if ((*hops = CountObserveProxyHop(event)) != 0)
    return ObserveProxyStep::kPassOn;
  if ((event.flags & kObserveProxyFlagRetry) && !to_itself)
    return ObserveProxyStep::kRetryToProxyPeer;
  return ObserveProxyStep::kDrop;
}

// loss.h, the rule of this name.
bool Node::PlainEventGoesOn(const PortName& port_name,
                            const Port* port,
                            const ObserveProxyEventData& event,
                            const NodeName& source,
                            uint32_t way,
                            uint32_t* way_on) {
  const bool receiving = port->state == Port::kReceiving;
  const NodeName& from = source == kInvalidNodeName ? name_ : source;
  // Sent by the proxy to its new self: the self passes it to its peer, or,
  // moved on, toward its later selves.
  if (way == 0 && NamesItself(event, name_, port_name) && from == event.proxy_node_name) {
    *way_on = receiving ? kObserveProxyFlagPassedOneEnd : kObserveProxyFlagToLaterSelf;
    return true;
  }
  // A proxy or a port on its way forwards it as it came.
  *way_on = way;
  if (!receiving)
    return true;
  // The end of the new self's later selves passes it to the other side,
  // whose end, not pointing at the proxy, passes it back toward the
  // proxy's side; it stops there at the port that points at the proxy.
  if (way & kObserveProxyFlagToLaterSelf) {
    *way_on = kObserveProxyFlagPassedOneEnd;
    return true;
  }
  if (way & kObserveProxyFlagPassedOneEnd) {
    *way_on = kObserveProxyFlagPassedBothEnds;
    return true;
  }
  // Unmarked, its way passed a node of the basic forms, or it is made up.
  // Come as an honest one comes to an end, from where this port's earlier
  // self was (by that self's later selves) or straight from the new self,
  // it goes on as from one end; so it does toward a lost node, where it
  // goes no further.
  if (way != 0)
    return false;
  if ((port->history().referring_node_name != kInvalidNodeName &&
       from == port->history().referring_node_name) ||
      from == event.proxy_to_node_name || IsLost(port->peer_node_name)) {
    *way_on = kObserveProxyFlagPassedOneEnd;
    return true;
  }
  return false;
}

void Node::RePointAtProxyTarget(const PortName& port_name,
                                Port* port,
                                const ObserveProxyEventData& event,
                                const NodeName& source,
                                uint32_t way,
                                bool named_dead_here,
                                ObserveProxyOutcome* out) {
  const bool proxy_lost = ProxyLost(event);
  // Taken up by a pipe that ended with its peer's loss, not its peer.
  const bool adopt = !(port->peer_node_name == event.proxy_node_name &&
                       port->peer_port_name == event.proxy_port_name);
  // Re-pointed at a basic self by an event that its later self passed on,
  // not that self nor a proxy of this port's earlier self: the self has
  // moved on, and should it die with a loss, a later self of the basic
  // forms past it points here and hears of the end from nobody.
  const NodeName& from = source == kInvalidNodeName ? name_ : source;
  const bool basic_self_moved_on =
      port->state == Port::kReceiving && !port->peer_closed && !limited_to_basic_forms_ &&
      !adopt && IsBasicPeer(event.proxy_to_node_name) &&
      from != event.proxy_to_node_name && !HasRoute(port, from, ForwarderRoute);
  // Sent the proxy something, on a node since lost: what reached the new
  // self is not known here.
  const bool sent_to_lost_proxy =
      port->next_sequence_num_to_send > FirstSentToPeer(port) && IsLost(event.proxy_node_name);
  // Or sent something before it was re-pointed past a proxy on a third
  // node, its pipe ended by a loss (EndedAtBasicSelf, sent through a lost
  // one): what went that way is not known here either. Kept in a flag, not
  // the bounded lists of earlier peers and losses, so that it holds past
  // them.
  const bool sent_through_lost =
      !adopt && port->history().sent_by_third_node && PipeEndedByLoss(port);
  // So past its peer, dead, that ended the pipe: what the port sent may
  // have been on its way through it.
  // Or past its peer found gone (EndedAtBasicSelf, peer found gone).
  const bool sent_to_dead_peer =
      !adopt && port->peer_closed &&
      (port->history().peer_lost || port->history().peer_found_gone) &&
      port->next_sequence_num_to_send > 1;
  // Or sent the proxy something, its pipe ended with a lost route, the
  // proxy never heard pointing here (EndedAtBasicSelf, sent to a proxy).
  const bool sent_to_proxy = !adopt && port->next_sequence_num_to_send > FirstSentToPeer(port) &&
                             !port->history().peer_heard_pointing_here;
  // Or came ended after a self before it sent something: that self may
  // have seen the peer it is re-pointed past die (EndedAtBasicSelf, came
  // ended).
  const bool sent_before_came_ended =
      !adopt && port->history().came_ended &&
      port->history().first_sequence_num_sent_here > kInitialSequenceNum;
  // Or announced dead after it sent something: a self there pointing at it
  // as the broadcast came ended at what it had taken (EndedAtBasicSelf,
  // announced dead).
  const bool sent_before_announced_dead =
      !adopt && from == event.proxy_to_node_name && port->history().announced_dead &&
      port->next_sequence_num_to_send > kInitialSequenceNum;
  // loss.h, NoteBasicReferrerFedFrom, followed: read off the peer it is
  // re-pointed past, once for each re-pointing. Only a receiving port is
  // re-pointed, so FedFromLost spends the route and sends nothing.
  // A self here feeds it from here on (beside), never lost.
  if (!adopt && !limited_to_basic_forms_ && event.flags == 0 &&
      port->history().basic_referrer_fed_from == port->peer_node_name &&
      port->peer_node_name != kInvalidNodeName &&
      event.proxy_to_node_name != port->peer_node_name) {
    port->mutable_history().basic_referrer_fed_from = event.proxy_to_node_name;
    UpdatePortsByNode(port_name, port);
    if (event.proxy_to_node_name != name_) {
      FedFromLost(port_name, port, event.proxy_to_node_name,
                  port->history().referring_node_name, out);
    }
  }
  RememberPreviousPeer(port, name_, event.proxy_to_node_name);
  port->mutable_history().basic_self_points_here = basic_self_moved_on;
  port->mutable_history().basic_self_proxy_here = kInvalidPortName;
  port->peer_node_name = event.proxy_to_node_name;
  port->peer_port_name = event.proxy_to_port_name;
  // Reached it: past it, it would only be a port that moved on.
  bool named_lost = false;
  if (port->history().adoptable_node_name == port->peer_node_name &&
      port->history().adoptable_port_name == port->peer_port_name) {
    // Its flagged event, passed on before, said the proxy is lost.
    named_lost = port->history().adoptable_lost_node_name == event.proxy_node_name &&
                 port->history().adoptable_proxy_port_name == event.proxy_port_name;
    port->mutable_history().adoptable_node_name = kInvalidNodeName;
  }
  // Re-pointed at another self, the one that named itself is kept, and the
  // pipe still goes on with it only where this one sends from below its
  // first number: the other may be an earlier self, its event late
  // (KeptSelfPastEarlierSelf).
  const uint64_t kept_first = port->history().adoptable_first_sequence_num;
  if (port->history().adoptable_node_name == kInvalidNodeName || kept_first == 0 ||
      event.proxy_to_first_sequence_num == 0 || event.proxy_to_first_sequence_num >= kept_first) {
    port->mutable_history().adoptable_goes_on = false;
  }
  // Taken up, a lost proxy's new self still says what it did not send
  // (LostSelfOwedEnds).
  if (adopt && proxy_lost && port->state == Port::kReceiving) {
    port->mutable_history().adoptable_lost_node_name = event.proxy_node_name;
    port->mutable_history().adoptable_first_sequence_num = event.proxy_to_first_sequence_num;
    // Told its last number already, it would wait at a gap no closing
    // comes to look at (LostSelfOwedEnds).
    if (port->peer_closed && WaitsForMore(port) && MissedMayHaveGoneWithLostSelf(port))
      EndAfterInSequence(port, &out->ended, &out->unreadable_messages);
  }
  // The event may have been on its way when that node was lost.
  const size_t named =
      AddRoute(port, event.proxy_to_node_name, source, IsLost(event.proxy_to_node_name),
               adopt ? 0 : event.proxy_to_first_sequence_num, false, SIZE_MAX,
               event.proxy_to_port_name);
  // Straight from the new self's node, the event came behind all that node
  // sent here before, and the self sends from its first number on.
  if (!adopt && event.proxy_to_first_sequence_num != 0 && from == event.proxy_to_node_name &&
      event.hops == (proxy_lost ? 0u : 1u)) {
    SpendRoutes(port, from, PeerRoute, named);
  }
  // Passed on by the new self here, the proxy's own event came straight
  // from the proxy's node, behind all that node sent here before
  // (SpendRoutes, passed on here).
  if (!adopt && !proxy_lost && event.proxy_to_first_sequence_num != 0 && from == name_ &&
      event.proxy_to_node_name == name_ && event.proxy_node_name != name_ && event.hops == 1u) {
    SpendRoutes(port, event.proxy_node_name, PeerRoute, named);
  }
  // loss.h, PeerSentByBasicReferrer, and its unmarked case where that node
  // reads more (|way| holds the marks |event| came with).
  if (!adopt && !limited_to_basic_forms_ && port->state == Port::kReceiving &&
      event.flags == 0 && from != event.proxy_node_name && from != event.proxy_to_node_name &&
      from == port->history().referring_node_name && (IsBasicPeer(from) || way == 0) &&
      HasRoute(port, from, ForwarderRoute)) {
    SpendRoutes(port, event.proxy_node_name, PeerRoute, named);
  }
  UpdatePortsByNode(port_name, port);
  // Whether the new self is still there is asked of its node
  // (AskPeerHeld in loss.h); a node of the basic
  // forms cannot say, and what this node remembers dead stands in.
  const bool asks = event.proxy_to_node_name == name_ ||
                    PeerReadsExtendedEvents(event.proxy_to_node_name);
  const bool lost_route = HasRoute(port, event.proxy_to_node_name, LostRoute);
  out->peer_lost = !limited_to_basic_forms_ &&
                   (lost_route ||
                    (!asks && IsDeadProxy(event.proxy_to_node_name, event.proxy_to_port_name)));
  // loss.h, ClosesTowardSelfCameOpen: ended by what this node remembers
  // dead alone.
  if (out->peer_lost && !lost_route && port->state == Port::kReceiving &&
      !port->peer_closed) {
    out->remembered_dead_self = {event.proxy_to_node_name, event.proxy_to_port_name,
                                 port->next_sequence_num_to_send - 1};
  }
  // One not marked is written to instead, unless the event came from it,
  // whose loss comes behind it (UnmarkedPeerNodeIsWrittenTo).
  out->ask_peer_held = !limited_to_basic_forms_ && !out->peer_lost && SawADeath() &&
                       (asks || from != event.proxy_to_node_name);
  if ((out->ask_peer_held && asks) || port->history().peer_named_by != kInvalidNodeName)
    port->mutable_history().peer_named_by = out->ask_peer_held && asks ? from : kInvalidNodeName;
  // Its pipe ended: the new self hears of it too, else it would wait
  // on this end for ever if the pipe ended with a loss, and so does
  // every self after it, which the closing sent before may reach only
  // once it has gone. After a real closing it hears a repeat.
  const bool pipe_ended = port->peer_closed && !limited_to_basic_forms_;

  ObserveProxyAckEventData ack;
  ack.last_sequence_num = port->next_sequence_num_to_send - 1;
  // The new self learns what it may have lost with the proxy; one that
  // reads only the basic forms is answered as the proxy would be.
  if ((proxy_lost || named_lost) && PeerReadsExtendedEvents(event.proxy_to_node_name)) {
    ForwardLostProxyAck(event.proxy_to_node_name, event.proxy_to_port_name,
                        ack.last_sequence_num);
  } else {
    // Ended, it may have told the proxy so from another node before it
    // moved here: the answer, which lets the proxy go, could come first.
    // The closing goes ahead of it.
    if (pipe_ended)
      ForwardObserveClosure(event.proxy_node_name, event.proxy_port_name, ack.last_sequence_num);
    delegate_->ForwardMessage(
        event.proxy_node_name,
        NewInternalMessage(event.proxy_port_name, EventType::kObserveProxyAck, ack));
    // loss.h, SpendForwarderAnsweredHere.
    if (!limited_to_basic_forms_ && !proxy_lost && !named_lost &&
        event.proxy_to_node_name == name_ && event.proxy_to_port_name != port_name &&
        IsBasicPeer(event.proxy_node_name)) {
      out->answered_self_here = event.proxy_to_port_name;
      out->answered_self_last = ack.last_sequence_num;
    }
  }
  // loss.h, RePointAtProxyTarget, basic: ended with its peer's loss,
  // re-pointed at a lost proxy's new self, it is announced dead unless that
  // self is gone from here, its closing sent behind what it forwarded.
  if (pipe_ended && port->state == Port::kReceiving && port->history().peer_lost && proxy_lost &&
      !named_dead_here)
    out->announce_dead = true;
  // loss.h, EndedAtBasicSelf, told by its proxy.
  out->self_told_all = pipe_ended && port->state == Port::kReceiving &&
                       SelfToldAllByGoneProxy(port, event, *out);
  // A new self of the basic forms whose event came from its node, or by a
  // proxy of this port's earlier self it points at, ends at this port's
  // announcement after what came, not at a closing (EndedAtBasicSelf):
  // what went to the lost proxy would leave it waiting for a number past
  // what it can read. Not where the gone proxy here told that self all
  // (EndedAtBasicSelf, told by its proxy).
  const bool announce_to_basic_self =
      pipe_ended && port->state == Port::kReceiving &&
      (sent_to_lost_proxy || sent_through_lost || sent_to_dead_peer ||
       sent_before_came_ended || sent_before_announced_dead ||
       (sent_to_proxy && port->has_lost_route)) &&
      (from == port->peer_node_name || HasRoute(port, from, ForwarderRoute)) &&
      port->peer_node_name != name_ &&
      IsBasicPeer(port->peer_node_name) && !out->self_told_all;
  // Announced dead already, it tells that self's node alone again: every
  // other node heard the broadcast.
  const bool announced_before_only =
      sent_before_announced_dead && !sent_to_lost_proxy && !sent_through_lost &&
      !sent_to_dead_peer &&
      !sent_before_came_ended && !(sent_to_proxy && port->has_lost_route);
  if (announce_to_basic_self && announced_before_only) {
    out->dead_told_to = port->peer_node_name;
  } else if (announce_to_basic_self) {
    out->announce_dead = true;
    // loss.h, EndedAtBasicSelf, in sequence: the broadcast erases the
    // proxies still forwarding to it; what it waits for never comes. The
    // one it came from, on a node that reads more and still forwarding,
    // says when all it sent on is here.
    const uint64_t in_sequence = port->message_queue.GetLastInSequenceNum();
    const NodeName& referrer = port->history().referring_node_name;
    const bool referrer_tells =
        referrer != name_ && referrer != kInvalidNodeName && PeerReadsExtendedEvents(referrer) &&
        HasRoute(port, referrer, [](const Port::Route& route) {
          return route.forwarder && !route.spent && !route.lost;
        });
    if (port->last_sequence_num_to_receive > in_sequence && referrer_tells) {
      port->mutable_history().ends_at_referrers_word = true;
    } else if (port->last_sequence_num_to_receive > in_sequence) {
      port->last_sequence_num_to_receive = in_sequence;
      port->message_queue.TakeMessagesAfter(in_sequence, &out->unreadable_messages);
      out->ends_in_sequence = true;
    }
  }
  if (pipe_ended && !announce_to_basic_self) {
    // loss.h, RePointAtProxyTarget, basic: past a proxy on a node of the
    // basic forms, which waits on this node for its answer, the self it left
    // tells it of the end should that go with this node.
    ForwardObserveClosure(port->peer_node_name, port->peer_port_name, ack.last_sequence_num,
                          PeerReadsExtendedEvents(event.proxy_node_name)
                              ? 0
                              : kObserveClosureFlagMadeByLoss);
  }
}

bool Node::PassObserveProxyOn(const PortName& port_name,
                              Port* port,
                              const ObserveProxyEventData& event,
                              const NodeName& source,
                              uint32_t hops,
                              uint32_t way,
                              bool named_dead_here,
                              ObserveProxyOutcome* out) {
  const bool from_new_self = ComesFromNewSelf(port, event, source);
  // Its self may answer that proxy, so an event of it come back for a
  // port gone here is no word of the self's (ComeBackPastGoneEndsSelf,
  // honest race).
  if (event.flags == 0 && event.proxy_node_name == name_ && port->state != Port::kReceiving)
    port->mutable_history().passed_event_of_proxy_here = true;
  TellSelfNamedAfterEnd(port, event, from_new_self, out);
  KeepNamedSelf(port, event, source, from_new_self);
  NoteRouteOfEvent(port_name, port, event, source, out);
  PassLostSelfsEventFromItsNode(port_name, port, event, source, out);
  NoteBasicSelfPointsHere(port_name, port, event, source);
  NoteBasicSelfPointsAtProxy(port_name, port, event, source);
  NoteBasicReferrerFedFrom(port_name, port, event, out);
  // loss.h, TellSelfOfGivenPeerWhatWentThroughLost, followed: as the self
  // had it before this event.
  const bool self_followed_from_lost = SelfFollowedFromLost(port, event);
  FollowBasicSelfsPeer(port_name, port, event);
  const ObserveProxyEventData passed = EventToPassOn(port_name, port, event, hops, way);
  TellPeerAgainAtOwnEnd(port, event, out);
  AnswerAtLostPeer(port_name, port, event, source, out);
  // A peer of the basic forms would take up a new self on a node known
  // lost and wait on it for ever: the event stops here as a flagged one does.
  // So for one naming another self announced dead: re-pointed at it after
  // the broadcast, that peer would wait on it as on a lost one. Re-pointed
  // here, it points at a port that tells it. So too, at a receiving port,
  // for a plain one of a proxy on a node known lost: that peer pointed at
  // the proxy and may have ended alone at the loss
  // (EndWhereStoppedAtBasicPeer, proxy lost); once the port sent it
  // something, the port is announced dead in place of a closing, which
  // would count what that peer refused (proxy lost, sent).
  // A plain one naming a self on a node this node may have let go has that
  // node written (SelfPastMemoryIsWrittenTo): lost, it is lost again, and
  // the loss tells that peer the self is dead.
  // One of a proxy on a node this node may have let go has that node
  // written, and its loss, told again, ends the port as the event would
  // have (WrittenPastMemoryActsAsLost).
  const bool to_itself = NamesItself(event, name_, port_name);
  // loss.h, SpendForwarderAnsweredHere, came pointing at it.
  if (!limited_to_basic_forms_ && event.flags == 0 && to_itself &&
      event.proxy_to_first_sequence_num != 0 && port->peer_node_name == name_ &&
      IsReferrer(port, event.proxy_node_name, event.proxy_port_name) &&
      port->history().previous_peers.empty()) {
    out->answered_self_here = port->peer_port_name;
    out->answered_self_last = event.proxy_to_first_sequence_num - 1;
    out->answered_self_came_pointing = true;
  }
  const bool to_basic_peer = !limited_to_basic_forms_ && port->peer_node_name != name_ &&
                             IsBasicPeer(port->peer_node_name);
  const bool to_lost_at_basic_peer =
      to_basic_peer &&
      ((event.flags == 0 ? IsLostElseWrittenTo(port, event.proxy_to_node_name, port_name)
                         : IsLost(event.proxy_to_node_name)) ||
       (!to_itself && (named_dead_here ||
                       IsDeadProxy(event.proxy_to_node_name, event.proxy_to_port_name))));
  const bool proxy_lost_at_basic_peer =
      to_basic_peer && event.flags == 0 && !to_itself && port->state == Port::kReceiving &&
      ProxyNodeLostElseWrittenTo(port_name, port, event.proxy_node_name);
  // loss.h, EndWhereStoppedAtBasicPeer, own proxy dead.
  const bool own_proxy_dead_at_basic_peer =
      to_basic_peer && port->state == Port::kReceiving && out->own_proxy_dead;
  out->sent_past_lost_proxy =
      (proxy_lost_at_basic_peer || own_proxy_dead_at_basic_peer) && SentSinceItCame(port);
  // Announced dead here: that peer, re-pointed at this port after the
  // broadcast, would hear of the end from nobody, so a plain event goes no
  // further (a flagged one stops below). The proxy it is for, whose peer
  // this port is, goes at that broadcast, which ends whoever points at it.
  // Not at a receiving port whose proxy that is, ended here in its node's
  // stead, to a peer on that node (PassObserveProxyOn, announced, proxy
  // ended here).
  const bool own_proxy_ended_here =
      port->state == Port::kReceiving && port->history().referrer_ended_here &&
      port->peer_node_name == event.proxy_node_name &&
      IsReferrer(port, event.proxy_node_name, event.proxy_port_name);
  if (!limited_to_basic_forms_ && event.flags == 0 && to_itself &&
      port->peer_node_name != name_ && IsBasicPeer(port->peer_node_name) &&
      port->history().announced_dead && !own_proxy_ended_here) {
    return false;
  }
  // loss.h, PassObserveProxyOn, announced, proxy ended here, once.
  const bool ended_passes_referrers_event = !limited_to_basic_forms_ && event.flags == 0 &&
                                            to_itself && own_proxy_ended_here &&
                                            port->history().announced_dead;
  if (ended_passes_referrers_event &&
      port->history().ended_event_passed_to_node_name == port->peer_node_name &&
      port->history().ended_event_passed_to_port_name == port->peer_port_name) {
    return false;
  }
  const bool forwarded =
      !to_lost_at_basic_peer && !proxy_lost_at_basic_peer &&
      ForwardObserveProxy(port->peer_node_name, port->peer_port_name, passed);
  if (forwarded && ended_passes_referrers_event) {
    port->mutable_history().ended_event_passed_to_node_name = port->peer_node_name;
    port->mutable_history().ended_event_passed_to_port_name = port->peer_port_name;
  }
  if (forwarded) {
    // That peer, re-pointed at the self, may have heard of its death
    // before the event came, and keeps no memory of it.
    if (!limited_to_basic_forms_ && event.flags == 0 && !to_itself &&
        port->peer_node_name != name_ && IsBasicPeer(port->peer_node_name)) {
      RememberSelfPassed(port->peer_node_name, event.proxy_to_node_name, event.proxy_to_port_name);
    }
    // The self's node may see that loss first and end the self alone
    // (SelfFollowedFromWritten). Forwarded to that self's node, of the
    // basic forms, the event had the node it names written above
    // (IsLostElseWrittenTo) on the terms LostPastMemory reads.
    if (event.flags == 0 && port->state != Port::kReceiving &&
        port->history().basic_self_peer_node_name == event.proxy_to_node_name &&
        port->history().basic_self_peer_port_name == event.proxy_to_port_name &&
        LostPastMemory(event.proxy_to_node_name)) {
      port->mutable_history().basic_self_peer_written = true;
    }
    NoteRetryPassedOn(port_name, port, event, out);
    TellSelfOfGivenPeerWhatWentThroughLost(port, event, self_followed_from_lost);
    TakePeerNodeAsAnswerRoute(port_name, port, event, out);
    NotePlainEventPassedOn(port_name, port, event);
    // Ended, passing on the own event of the proxy it left on such a node
    // to a peer there, which may be gone and drop it: that proxy would wait
    // for its answer (PassObserveProxyOn, ended self).
    if (!limited_to_basic_forms_ && event.flags == 0 && to_itself &&
        port->state == Port::kReceiving && port->peer_closed &&
        IsReferrer(port, event.proxy_node_name, event.proxy_port_name) &&
        event.proxy_node_name != name_ && IsBasicPeer(event.proxy_node_name) &&
        port->peer_node_name != name_ && IsBasicPeer(port->peer_node_name) &&
        out->basic_proxy.peer_node_name == kInvalidNodeName) {
      out->basic_proxy = {event.proxy_node_name, event.proxy_port_name,
                          port->last_sequence_num_to_receive};
      // loss.h, TellReferrerPeerGone, basic, told dead first, at its event.
      if (port->history().peer_lost && TellsReferrerDeadFirst(port))
        out->basic_proxy_dead_here = port_name;
    }
    // loss.h, EndedProxyTellsPeersNewSelf.
    if (!limited_to_basic_forms_ && event.flags == 0 && !to_itself &&
        port->state != Port::kReceiving && port->peer_closed && port->has_lost_route &&
        !port->history().peer_lost && to_basic_peer) {
      out->ended.push_back({event.proxy_to_node_name, event.proxy_to_port_name,
                            port->next_sequence_num_to_send - 1, kObserveClosureFlagMadeByLoss});
    }
  }
  if (forwarded || limited_to_basic_forms_)
    return forwarded;
  EndWhereStoppedAtBasicPeer(port_name, port, event, out);
  return false;
}

// loss.h, GoOnWithNamedSelf: named straight, an event from that node,
// first hop from that self.
bool Node::ComesFromNewSelf(const Port* port,
                            const ObserveProxyEventData& event,
                            const NodeName& source) {
  const bool proxy_lost = ProxyLost(event);
  // Straight from the new self, whose peer is this port, the event
  // names the other side further on: were the peer to die, the pipe
  // goes on with that self. The self this port left is no peer.
  const NodeName& from = source == kInvalidNodeName ? name_ : source;
  return !limited_to_basic_forms_ && port->state == Port::kReceiving &&
         from == event.proxy_to_node_name && event.hops == (proxy_lost ? 0u : 1u) &&
         PeerReadsExtendedEvents(from) &&
         !(event.proxy_to_node_name == port->peer_node_name &&
           event.proxy_to_port_name == port->peer_port_name) &&
         !IsReferrer(port, event.proxy_to_node_name, event.proxy_to_port_name);
}

// loss.h, the rules of this name: a self that names itself so after the
// end hears of it through the proxy it replaced, marked as one a loss made.
void Node::TellSelfNamedAfterEnd(const Port* port,
                                 const ObserveProxyEventData& event,
                                 bool from_new_self,
                                 ObserveProxyOutcome* out) {
  const bool proxy_lost = ProxyLost(event);
  // Ended already with its peer's death, which that self does not
  // know of: the end goes to it through the proxy it replaced.
  if (from_new_self && !proxy_lost && port->history().peer_lost && port->peer_closed) {
    out->ended.push_back(EndThroughReplacedProxy(port, event.proxy_node_name,
                                                 event.proxy_port_name, event.proxy_to_node_name));
    // A self here, that proxy on a node of the basic forms: the closing
    // counts what went with the peer, which a self there would wait for
    // (NamedSelfHereHearsEndDead, after the end). Counting nothing, the
    // closing is true.
    if (event.proxy_to_node_name == name_ && IsBasicPeer(event.proxy_node_name) &&
        port->next_sequence_num_to_send > 1)
      out->announce_dead = true;
  }
}

// loss.h, the adopt of ObserveProxyStepAt: a lost proxy's new self whose
// flagged event reaches a receiving port, kept to be taken up at the
// peer's loss; GoOnWithNamedSelf: a new self named straight; but
// (kObserveProxyFlagFromMovedSelf) not
// that self at its own end, the self the kept one replaced, nor one the
// port was re-pointed past.
void Node::KeepNamedSelf(Port* port,
                         const ObserveProxyEventData& event,
                         const NodeName& source,
                         bool from_new_self) {
  const bool proxy_lost = ProxyLost(event);
  // Never one that the self kept replaced: it moved on, its event late.
  const bool replaced = port->history().adoptable_node_name != kInvalidNodeName &&
                        port->history().adoptable_proxy_port_name == event.proxy_to_port_name;
  // Nor one this port was re-pointed past: it moved on, its event older
  // than the port's peer.
  const bool passed_by =
      FindPreviousPeer(port, event.proxy_to_node_name, event.proxy_to_port_name) != nullptr;
  // The self the kept one replaced came from a lost proxy, whose event
  // comes late: having sent nothing, that self left what the port did not
  // read to the lost node (LostBehindKeptSelf, late).
  if (proxy_lost && replaced && !passed_by && port->state == Port::kReceiving &&
      !FromMovedSelfsOwnEnd(event) &&
      port->history().adoptable_proxy_node_name == event.proxy_to_node_name &&
      event.proxy_to_first_sequence_num != 0 &&
      event.proxy_to_first_sequence_num == port->history().adoptable_first_sequence_num) {
    port->mutable_history().adoptable_lost_node_name = event.proxy_node_name;
    return;
  }
  if (((proxy_lost && port->state == Port::kReceiving && !FromMovedSelfsOwnEnd(event)) ||
       from_new_self) &&
      !replaced && !passed_by) {
    Port::History& history = port->mutable_history();
    // The kept self, a lost proxy's, sent nothing before moving on to this
    // one: what comes before was sent from the lost node (LostBehindKeptSelf).
    const bool lost_behind =
        !proxy_lost && history.adoptable_lost_node_name != kInvalidNodeName &&
        history.adoptable_node_name == event.proxy_node_name &&
        history.adoptable_port_name == event.proxy_port_name &&
        event.proxy_to_first_sequence_num != 0 &&
        event.proxy_to_first_sequence_num == history.adoptable_first_sequence_num;
    // A retry naming the kept self again says nothing new of it
    // (LostBehindKeptSelf, late).
    const bool again = !proxy_lost && history.adoptable_node_name == event.proxy_to_node_name &&
                       history.adoptable_port_name == event.proxy_to_port_name &&
                       history.adoptable_proxy_node_name == event.proxy_node_name &&
                       history.adoptable_proxy_port_name == event.proxy_port_name &&
                       history.adoptable_first_sequence_num == event.proxy_to_first_sequence_num;
    history.adoptable_goes_on = from_new_self;
    history.adoptable_node_name = event.proxy_to_node_name;
    history.adoptable_port_name = event.proxy_to_port_name;
    history.adoptable_told_by = source;
    history.adoptable_first_sequence_num = event.proxy_to_first_sequence_num;
    history.adoptable_proxy_node_name = proxy_lost ? kInvalidNodeName : event.proxy_node_name;
    history.adoptable_proxy_port_name = event.proxy_port_name;
    if (proxy_lost)
      history.adoptable_lost_node_name = event.proxy_node_name;
    else if (!lost_behind && !again)
      history.adoptable_lost_node_name = kInvalidNodeName;
  }
}

// loss.h, NoteRouteThrough and FollowLatestRoute; EndProxyInFrontOfGap.
void Node::NoteRouteOfEvent(const PortName& port_name,
                            Port* port,
                            const ObserveProxyEventData& event,
                            const NodeName& source,
                            ObserveProxyOutcome* out) {
  const bool proxy_lost = ProxyLost(event);
  const NodeName& from = source == kInvalidNodeName ? name_ : source;
  // Straight from a new self to a proxy it sends to, from another node or
  // this one: the event says where those messages start, and the pipe
  // ends at the proxy when only lost routes could send what comes before.
  if (port->state != Port::kReceiving && event.hops == (proxy_lost ? 0u : 1u) &&
      from == event.proxy_to_node_name) {
    NoteRouteThrough(port_name, port, source, event.proxy_to_first_sequence_num);
    // The lost proxy pointed here: what its new self did not send was sent
    // this proxy from there or before (LostSelfOwedEnds, at a proxy).
    if (proxy_lost && !FromMovedSelfsOwnEnd(event)) {
      port->mutable_history().adoptable_lost_node_name = event.proxy_node_name;
      port->mutable_history().adoptable_first_sequence_num = event.proxy_to_first_sequence_num;
    }
    if (port->has_lost_route && !GapCanBeFilled(port, name_, true)) {
      const PipeEnd end = EndProxyInFrontOfGap(port, &out->unreadable_messages);
      // Re-pointed past already, it need wait no more.
      out->remove_proxy = RePointedPast(port);
      // loss.h, SenderInFrontOfBasicPeerEnds. This node reads the extended
      // events, so a peer here is never taken for one of the basic forms.
      if (!out->remove_proxy && IsBasicPeer(end.peer_node_name) &&
          out->basic_proxy.peer_node_name == kInvalidNodeName) {
        out->basic_proxy = end;
      } else {
        // The outcome holds one such proxy: with it taken by another rule
        // for this event, a plain closing still ends this peer's pipe; only
        // the announcement in its node's stead is left out.
        out->ended.push_back(end);
      }
    }
  } else {
    FollowLatestRoute(port_name, port, event, source);
  }
}

// loss.h, the rule of this name.
void Node::PassLostSelfsEventFromItsNode(const PortName& port_name,
                                         Port* port,
                                         const ObserveProxyEventData& event,
                                         const NodeName& source,
                                         ObserveProxyOutcome* out) {
  const uint64_t first = event.proxy_to_first_sequence_num;
  // Not one of this port's own side, come by its own earlier self's way.
  if (limited_to_basic_forms_ || port->state != Port::kReceiving ||
      event.flags != kObserveProxyFlagProxyLost || event.hops != 0 || first == 0 ||
      source == kInvalidNodeName ||
      source != event.proxy_to_node_name || NamesItself(event, name_, port_name) ||
      !IsLost(event.proxy_node_name)) {
    return;
  }
  // The lost self sent from its node what its new self did not, in front
  // of what the port's later peers sent from that first number on.
  const size_t before = RoutesBefore(*port, first);
  // Straight from there, the event came behind all that node sent here.
  SpendRoutes(port, source, PeerRoute, before);
  AddRoute(port, event.proxy_node_name, source, true, 0, false, before, event.proxy_port_name);
  UpdatePortsByNode(port_name, port);
  if (port->peer_closed)
    EndAtGapOnlyLostRoutesFill(port, &out->ended, &out->unreadable_messages);
}

// loss.h, the rule of this name.
void Node::CountLostProxysGap(const PortName& port_name,
                              Port* port,
                              const ObserveProxyEventData& event,
                              const NodeName& source,
                              bool self_can_send,
                              ObserveProxyOutcome* out) {
  const uint64_t first = event.proxy_to_first_sequence_num;
  if (first == 0 || port->message_queue.next_sequence_num() >= first)
    return;
  // What the new self did not send, the lost self may have sent from its
  // node: in front of the routes from that first number on.
  const size_t before = RoutesBefore(*port, first);
  // The flag says that node is lost, whether or not this node still
  // remembers it so.
  AddRoute(port, event.proxy_node_name, source, true, 0, false, before, event.proxy_port_name);
  UpdatePortsByNode(port_name, port);
  // Its peer may never hear what went: the pipe ends here, both told.
  if (MayMissMessages(port) && !GapCanBeFilled(port, name_, self_can_send)) {
    EndAfterInSequence(port, &out->ended, &out->unreadable_messages);
    out->ends_in_sequence = true;
  }
}

// loss.h, the rule of this name.
bool Node::StartNamedLateByNewSelf(Port* port,
                                   const ObserveProxyEventData& event,
                                   const NodeName& source) {
  const uint64_t first = event.proxy_to_first_sequence_num;
  if (port->state != Port::kReceiving || first == 0 || source != event.proxy_to_node_name ||
      source == name_ || port->peer_node_name != event.proxy_to_node_name ||
      port->peer_port_name != event.proxy_to_port_name) {
    return false;
  }
  for (const Port::Route& route : port->routes) {
    if (route.node == source && route.told_by == source && !route.lost && !route.forwarder &&
        !route.spent && route.first_sequence_num == 0) {
      // In its place, as had its first event named the number.
      AddRoute(port, source, source, false, first, false, SIZE_MAX, event.proxy_to_port_name);
      return true;
    }
  }
  return false;
}

// loss.h, the rule of this name.
void Node::FollowLatestRoute(const PortName& port_name,
                             Port* port,
                             const ObserveProxyEventData& event,
                             const NodeName& source) {
  const bool proxy_lost = ProxyLost(event);
  const bool to_itself = NamesItself(event, name_, port_name);
  // For a proxy on the node this one's peer last sent from straight, from
  // a known start or on a live node's word: that sender may have moved
  // on, its new self sending here from there (from the same number: it
  // sent nothing before). A route this node named is only where
  // something came from, which may be another port of the cycle. One named
  // with no start is passed over, and the new route goes in front of it: a
  // later self may have sent by it first.
  // Nor is one known to start past the event's first number: the new
  // self's route goes in front of it (FollowLatestRoute, later starts).
  const std::vector<Port::Route>& routes = port->routes;
  auto latest = routes.rbegin();
  while (latest != routes.rend() &&
         (NamedHereWithNoStart(*latest) ||
          (!latest->forwarder && event.proxy_to_first_sequence_num != 0 &&
           latest->first_sequence_num > event.proxy_to_first_sequence_num))) {
    ++latest;
  }
  if (port->state != Port::kReceiving && !proxy_lost && !limited_to_basic_forms_ &&
      !to_itself && latest != routes.rend() && !latest->forwarder &&
      latest->node == event.proxy_node_name &&
      event.proxy_to_first_sequence_num >= latest->first_sequence_num &&
      event.proxy_to_node_name != event.proxy_node_name) {
    const bool on_word = latest->told_by != kInvalidNodeName && !latest->teller_lost;
    if (latest->first_sequence_num != 0 || on_word) {
      AddRoute(port, event.proxy_to_node_name, source,
               IsLostElseWrittenTo(port, event.proxy_to_node_name, port_name),
               event.proxy_to_first_sequence_num, false,
               static_cast<size_t>(latest.base() - routes.begin()), event.proxy_to_port_name);
      UpdatePortsByNode(port_name, port);
    }
  }
}

// loss.h, the rule of this name.
void Node::NoteBasicSelfPointsHere(const PortName& port_name,
                                   Port* port,
                                   const ObserveProxyEventData& event,
                                   const NodeName& source) {
  const bool to_itself = NamesItself(event, name_, port_name);
  // Sent by a new self of the basic forms, straight or through a proxy of
  // this port's earlier self: its peer is this port, or that proxy, whose
  // own event re-points it here.
  if (port->state == Port::kReceiving && !limited_to_basic_forms_ && !to_itself &&
      source != kInvalidNodeName && IsBasicPeer(event.proxy_to_node_name) &&
      (source == event.proxy_to_node_name || HasRoute(port, source, ForwarderRoute))) {
    Port::History& history = port->mutable_history();
    // loss.h, BasicSelfToldByProxyHere: one such self only.
    if (!history.basic_self_points_here && event.proxy_node_name == name_) {
      history.basic_self_proxy_here = event.proxy_port_name;
      history.basic_self_node_name = event.proxy_to_node_name;
      history.basic_self_port_name = event.proxy_to_port_name;
    } else if (history.basic_self_proxy_here != event.proxy_port_name ||
               event.proxy_node_name != name_) {
      history.basic_self_proxy_here = kInvalidPortName;
    }
    history.basic_self_points_here = true;
  }
}

// loss.h, the rules of this name.
void Node::NoteBasicSelfPointsAtProxy(const PortName& port_name,
                                      Port* port,
                                      const ObserveProxyEventData& event,
                                      const NodeName& source) {
  const bool to_itself = NamesItself(event, name_, port_name);
  // Sent straight to a proxy by such a self: it points at the proxy, or
  // past it at the proxy's peer. Passed back there, it came from a port
  // beside the self, which may point at that one.
  if (port->state != Port::kReceiving && !limited_to_basic_forms_ && !to_itself &&
      source != kInvalidNodeName && source == event.proxy_to_node_name &&
      source != port->peer_node_name && IsBasicPeer(source)) {
    port->mutable_history().basic_pointer_node_name = event.proxy_to_node_name;
    port->mutable_history().basic_pointer_port_name = event.proxy_to_port_name;
  }
}

// loss.h, the rule of this name.
void Node::NoteBasicReferrerFedFrom(const PortName& port_name,
                                    Port* port,
                                    const ObserveProxyEventData& event,
                                    ObserveProxyOutcome* out) {
  // That proxy's own event, passed on to the peer: what the peer sent it
  // came from the peer's node, and so does the answer
  // (NoteBasicReferrerFedFrom, fed by the peer), or, the peer beside the
  // proxy, from where the peer goes on (followed). A peer here is kept too,
  // never lost itself, so that followed reads off where it goes on
  // (NoteBasicReferrerFedFrom, beside).
  if (event.flags == 0 && !limited_to_basic_forms_ && event.proxy_to_port_name == port_name &&
      event.proxy_to_node_name == name_ &&
      IsReferrer(port, event.proxy_node_name, event.proxy_port_name) &&
      IsBasicPeer(event.proxy_node_name) &&
      port->history().basic_referrer_fed_from == kInvalidNodeName) {
    port->mutable_history().basic_referrer_fed_from = port->peer_node_name;
    UpdatePortsByNode(port_name, port);
    if (port->peer_node_name != name_)
      FedFromLost(port_name, port, port->peer_node_name, event.proxy_node_name, out);
    return;
  }
  // The event of the proxy this port left, on a node of the basic forms,
  // names the proxy that one replaced: what that proxy had not forwarded
  // goes with its node, and that node says nothing of it.
  if (event.flags == 0 && !limited_to_basic_forms_ &&
      IsReferrer(port, event.proxy_to_node_name, event.proxy_to_port_name) &&
      event.proxy_node_name != event.proxy_to_node_name &&
      IsBasicPeer(event.proxy_to_node_name)) {
    port->mutable_history().basic_referrer_fed_from = event.proxy_node_name;
    UpdatePortsByNode(port_name, port);
    FedFromLost(port_name, port, event.proxy_node_name, event.proxy_to_node_name, out);
  }
}

void Node::FedFromLost(const PortName& port_name,
                       Port* port,
                       const NodeName& fed_from,
                       const NodeName& referrer_node_name,
                       ObserveProxyOutcome* out) {
  if (!IsLost(fed_from)) {
    // WrittenPastMemoryActsAsLost: lost past this node's memory, the node
    // is lost again once written, and that loss acts as this would have.
    // Not the proxy's own node, which sent or passed on its event.
    if (fed_from != referrer_node_name && LostPastMemory(fed_from)) {
      NoteWrittenPastMemory(port_name, port, fed_from, /*peer=*/false);
      base::AutoLock lock(lost_nodes_lock_);
      writes_to_route_nodes_.emplace_back(fed_from, port_name);
    }
    return;
  }
  if (!SpendForwarder(port, referrer_node_name))
    return;
  if (EndsAtProxyFedFromLost(port)) {
    out->end_at_proxy = true;
    // loss.h, SelfFedFromLostBesidePeer.
    out->end_self_beside_peer = port->history().basic_self_peer_node_name == port->peer_node_name;
  } else if (WaitsForAnswer(port)) {
    out->retries.push_back(RetryOf(LockedPort(port), port_name));
  }
}

bool Node::EndsAtProxyFedFromLost(const Port* port) {
  // Still waiting for its answer, which may have gone with that node. In
  // front of a peer of the basic forms, which it cannot ask again and which
  // may have ended alone, it ends the pipe where it is.
  return port->state != Port::kReceiving && !port->remove_proxy_on_last_message &&
         IsBasicPeer(port->peer_node_name);
}

// loss.h, EndProxyAtBasicSelfsDeadPeer: the peer that self has.
void Node::FollowBasicSelfsPeer(const PortName& port_name,
                                Port* port,
                                const ObserveProxyEventData& event) {
  // Re-pointing a new self of the basic forms past its peer.
  if (port->state != Port::kReceiving && event.flags == 0 &&
      event.proxy_node_name == port->history().basic_self_peer_node_name &&
      event.proxy_port_name == port->history().basic_self_peer_port_name) {
    Port::History& history = port->mutable_history();
    history.basic_self_peer_followed_again =
        history.basic_self_peer_followed_from != kInvalidNodeName;
    history.basic_self_peer_followed_from = history.basic_self_peer_node_name;
    history.basic_self_followed_from_written = history.basic_self_peer_written;
    history.basic_self_peer_node_name = event.proxy_to_node_name;
    history.basic_self_peer_port_name = event.proxy_to_port_name;
    history.basic_self_peer_written = false;
    UpdatePortsByNode(port_name, port);
  }
}

// loss.h, AskerAnswersFromLost.
void Node::NoteAskerOfProxy(const PortName& port_name, const NodeName& asker_node_name) {
  PortRef port_ref;
  if (GetPort(port_name, &port_ref) != OK)
    return;
  Port* port = port_ref.port();
  base::AutoLock lock(port->lock);
  if (port->state != Port::kProxying || port->remove_proxy_on_last_message ||
      port->history().announced_dead || PeerReadsExtendedEvents(port->peer_node_name) ||
      port->history().asker_node_name == asker_node_name) {
    return;
  }
  port->mutable_history().asker_node_name = asker_node_name;
  UpdatePortsByNode(port_name, port);
}

// loss.h, AskerEndedAsDead.
bool Node::TellAskerEndedAsDead(const PortName& port_name,
                                const NodeName& asker_node_name,
                                const PortName& asker_port_name) {
  PortRef port_ref;
  if (GetPort(port_name, &port_ref) != OK)
    return false;
  PipeEnd end;
  {
    Port* port = port_ref.port();
    base::AutoLock lock(port->lock);
    if (port->state != Port::kReceiving || !port->peer_closed ||
        !port->history().ended_at_remembered_dead || !port->history().peer_lost ||
        port->peer_node_name != asker_node_name || port->peer_port_name != asker_port_name) {
      return false;
    }
    end = PipeEndOf(port);
  }
  end.closure_flags = kObserveClosureFlagMadeByLoss;
  TellPipesEnded({end});
  return true;
}

// loss.h, FirstSentToPeer, and kPassedAnEnd (kObserveProxyFlagPassedAnEnd).
ObserveProxyEventData Node::EventToPassOn(const PortName& port_name,
                                          const Port* port,
                                          const ObserveProxyEventData& event,
                                          uint32_t hops,
                                          uint32_t way) {
  const bool proxy_lost = ProxyLost(event);
  // Pass it on around the cycle.
  ObserveProxyEventData passed = event;
  passed.hops = hops;
  passed.flags |= way;
  // The proxy's new self passing on its own event: the port it passes
  // it to has had from it straight only what it sent from here on. Moved
  // on since, too, when it sent an earlier peer anything: that peer may be
  // lost unseen yet, and what went to it came by none of this node. An
  // event from a proxy of the basic forms names no first number.
  if (NamesItself(event, name_, port_name) &&
      (port->state == Port::kReceiving || !port->history().previous_peers.empty())) {
    passed.proxy_to_first_sequence_num =
        std::max(passed.proxy_to_first_sequence_num, FirstSentToPeer(port));
  }
  // So for the event of the proxy it left, its earlier self: what it sent
  // its earlier peers went through them, not from that self's node.
  if (port->state == Port::kReceiving && passed.proxy_to_first_sequence_num != 0 &&
      IsReferrer(port, event.proxy_to_node_name, event.proxy_to_port_name) &&
      !port->history().previous_peers.empty()) {
    passed.proxy_to_first_sequence_num =
        std::max(passed.proxy_to_first_sequence_num,
                 port->history().previous_peers.back().last_sequence_num + 1);
  }
  if (proxy_lost && port->state == Port::kReceiving)
    passed.flags |= kObserveProxyFlagPassedAnEnd;
  return passed;
}

// loss.h, the rule of this name: its own end, reached first.
void Node::TellPeerAgainAtOwnEnd(const Port* port,
                                 const ObserveProxyEventData& event,
                                 ObserveProxyOutcome* out) {
  // Its own end, ended already: the closing it sent may have gone with the
  // node its self moved on from.
  // Not a peer of the basic forms it was announced dead to instead: that
  // stands for the closing, whose count the peer may have refused.
  if (!FromMovedSelfsOwnEnd(event) || port->state != Port::kReceiving || !port->peer_closed ||
      (port->history().announced_dead && IsBasicPeer(port->peer_node_name))) {
    return;
  }
  // What its earlier selves sent such a peer went by other nodes, maybe
  // lost, and the peer may have ended alone short of it: it hears this
  // port announced dead, its node straight, in place of the repeat
  // (EarlierSelvesSentToBasicPeer, own end).
  if (port->peer_node_name != name_ && IsBasicPeer(port->peer_node_name) &&
      port->history().first_sequence_num_sent_here > 1) {
    out->announce_dead = true;
    out->dead_told_to = port->peer_node_name;
    return;
  }
  out->ended.push_back(PipeEndOf(port));
}

// loss.h, the rule of this name.
void Node::AnswerAtLostPeer(const PortName& port_name,
                            const Port* port,
                            const ObserveProxyEventData& event,
                            const NodeName& source,
                            ObserveProxyOutcome* out) {
  if (limited_to_basic_forms_ || port->state != Port::kReceiving || !port->peer_closed ||
      !port->history().peer_lost || event.flags != 0 || event.proxy_node_name == name_ ||
      !IsBasicPeer(source) || NamesItself(event, name_, port_name) ||
      !IsLost(port->peer_node_name)) {
    return;
  }
  // loss.h, AnswerAtLostPeer: not for a proxy on the lost node itself.
  if (event.proxy_node_name == port->peer_node_name)
    return;
  // Passed on to its lost peer, the event vanishes: nobody answers that
  // proxy.
  if (PeerReadsExtendedEvents(event.proxy_node_name))
    out->nothing_more = {event.proxy_node_name, event.proxy_port_name, 0};
  // What went to the lost peer may have gone with it: told more, a proxy of
  // the basic forms would wait for it.
  else if (out->basic_proxy.peer_node_name == kInvalidNodeName)
    out->basic_proxy = {event.proxy_node_name, event.proxy_port_name,
                        std::max<uint64_t>(FirstSentToPeer(port), 1) - 1};
}

// loss.h, RememberRetryPassed.
void Node::NoteRetryPassedOn(const PortName& port_name,
                             Port* port,
                             const ObserveProxyEventData& event,
                             ObserveProxyOutcome* out) {
  if ((event.flags & kObserveProxyFlagRetry) && port->peer_node_name != name_ &&
      RememberRetryPassed(port->peer_node_name, event, port_name, port)) {
    out->retry_lost_at = event.proxy_port_name;
  }
}

// loss.h, AddAnswerRoute.
void Node::TakePeerNodeAsAnswerRoute(const PortName& port_name,
                                     const Port* port,
                                     const ObserveProxyEventData& event,
                                     ObserveProxyOutcome* out) {
  // A local proxy's event that this port passes to its peer's node: the
  // answer comes from there (and, for a port that moved on, the proxy's
  // sender is there now).
  if (!limited_to_basic_forms_ &&
      event.proxy_node_name == name_ && event.proxy_port_name != port_name &&
      port->peer_node_name != name_) {
    out->answer_from = port->peer_node_name;
    out->answer_sender = port->peer_port_name;
    out->answer_only = port->state == Port::kReceiving;
  }
}

// loss.h, the rule of this name.
bool Node::SelfFollowedFromLost(const Port* port, const ObserveProxyEventData& event) {
  const Port::History& history = port->history();
  return !limited_to_basic_forms_ && event.flags == 0 && port->state != Port::kReceiving &&
         event.proxy_node_name == history.basic_self_peer_node_name &&
         event.proxy_port_name == history.basic_self_peer_port_name &&
         IsBasicPeer(event.proxy_node_name) &&
         PeerReadsExtendedEvents(event.proxy_to_node_name) &&
         history.basic_self_peer_followed_from != kInvalidNodeName &&
         port->next_sequence_num_to_send > kInitialSequenceNum &&
         IsLost(history.basic_self_peer_followed_from);
}

void Node::TellSelfOfGivenPeerWhatWentThroughLost(Port* port,
                                                  const ObserveProxyEventData& event,
                                                  bool followed_from_lost) {
  if (followed_from_lost) {
    ForwardLostProxyAck(event.proxy_to_node_name, event.proxy_to_port_name,
                        port->next_sequence_num_to_send - 1);
    return;
  }
  if (limited_to_basic_forms_ || event.flags != 0 || port->state == Port::kReceiving)
    return;
  const Port::History& history = port->history();
  // Goes on only toward a self on a node that reads the extended events:
  // no name is no such node, and nothing is sent toward it.
  if (history.previous_peers.empty() || event.proxy_node_name != history.self_given_peer_node_name ||
      event.proxy_port_name != history.self_given_peer_port_name ||
      PeerReadsExtendedEvents(event.proxy_node_name) ||
      !PeerReadsExtendedEvents(event.proxy_to_node_name)) {
    return;
  }
  // Kept for a loss still to come.
  port->mutable_history().given_peers_self_node_name = event.proxy_to_node_name;
  port->mutable_history().given_peers_self_port_name = event.proxy_to_port_name;
  const Port::PreviousPeer& lost = history.previous_peers.back();
  if (!HasRoute(port, lost.node_name, LostRoute) && !IsLost(lost.node_name))
    return;
  ForwardLostProxyAck(event.proxy_to_node_name, event.proxy_to_port_name, lost.last_sequence_num);
}

// loss.h, TellAnswerLostAt.
void Node::NotePlainEventPassedOn(const PortName& port_name,
                                  Port* port,
                                  const ObserveProxyEventData& event) {
  // One for a proxy elsewhere: should that node be lost, the event or the
  // answer may have gone with it, which the proxy need never have heard of.
  if (!limited_to_basic_forms_ &&
      event.flags == 0 && event.proxy_node_name != name_ && port->peer_node_name != name_) {
    RememberRetryPassed(port->peer_node_name, event, port_name, port);
  }
}

// loss.h, WrittenPastMemoryActsAsLost.
bool Node::ProxyNodeLostElseWrittenTo(const PortName& port_name,
                                      Port* port,
                                      const NodeName& node_name) {
  if (IsLostElseWrittenTo(port, node_name, port_name))
    return true;
  if (LostPastMemory(node_name) && node_name != port->peer_node_name) {
    NoteWrittenPastMemory(port_name, port, node_name, /*peer=*/false);
  }
  return false;
}

// loss.h, the rule of this name.
void Node::EndWhereStoppedAtBasicPeer(const PortName& port_name,
                                      Port* port,
                                      const ObserveProxyEventData& event,
                                      ObserveProxyOutcome* out) {
  const bool flagged = event.flags != 0;
  // A retry at a proxy whose own event is on its way (RetryWaitsAtProxy):
  // that event re-points the sender past it, and ending here would drop
  // what the sender sent it meanwhile. So too at a port still on its way,
  // whose own event is yet to go (RetryWaitsAtProxy, on its way), and at
  // one answered, still to forward what the answer counts
  // (RetryWaitsAtProxy, answered). So too a lost proxy's event from its
  // moved self at a proxy whose own event is on its way
  // (MovedSelfsLostEventWaitsAtProxy).
  const bool retry_waits =
      (event.flags == kObserveProxyFlagRetry &&
       (WaitsForAnswer(port) || port->state == Port::kBuffering ||
        (RePointedPast(port) && WaitsForMore(port)))) ||
      (event.flags == (kObserveProxyFlagProxyLost | kObserveProxyFlagFromMovedSelf) &&
       WaitsForAnswer(port));
  // So too a lost proxy's event from its new self at a proxy whose own
  // event, still unanswered, that self was passed as its peer: it
  // re-points that self past the proxy, and the self's closing then counts
  // what it sent (LostProxysSelfWaitsAtProxy).
  const bool lost_selfs_event_waits =
      ProxyLost(event) && port->state != Port::kReceiving && WaitsForAnswer(port) &&
      port->history().basic_self_peer_node_name == event.proxy_to_node_name &&
      port->history().basic_self_peer_port_name == event.proxy_to_port_name &&
      port->history().basic_self_peer_followed_from == kInvalidNodeName;
  // A proxy that passed that peer a closing already stays to forward what
  // it counts: such a peer takes the number as its end
  // (ToldEndStaysToForward).
  const bool told_end_stays =
      port->state != Port::kReceiving && port->peer_closed && WaitsForMore(port);
  // A lost proxy's event at a proxy whose self's peer, as followed, is a
  // live port here pointing at the self ends nothing
  // (EndWhereStoppedAtBasicPeer, peer here): that port sends the self
  // straight what a closing here would not count.
  const bool selfs_peer_here = ProxyLost(event) && port->state != Port::kReceiving &&
                               out->selfs_peer_here_points_at_self;
  // Nor one whose lost proxy carried nothing this proxy has not passed on,
  // that sent nothing from here toward an earlier peer, and whose self
  // never pointed at the lost node nor at a peer beside it that may have:
  // the one it was sent with, or any, the event of the other side. That
  // node's loss cannot have ended it alone (EndWhereStoppedAtBasicPeer,
  // self never pointed there).
  const Port::History& followed = port->history();
  const auto lost_or_written = [&](const NodeName& node_name, bool written) {
    return written || IsLostElseWrittenTo(port, node_name, port_name);
  };
  // Not where the self still points at the peer it was sent with,
  // elsewhere: that peer may be a live proxy forwarding to the lost one,
  // gone with it (SelfsPeerInFrontOfLost).
  const bool peer_sent_with_in_front =
      !(event.flags & kObserveProxyFlagFromMovedSelf) &&
      followed.basic_self_peer_followed_from == kInvalidNodeName &&
      followed.basic_self_peer_node_name != name_ &&
      !(followed.basic_self_peer_node_name == event.proxy_to_node_name &&
        followed.basic_self_peer_port_name == event.proxy_to_port_name);
  const bool self_never_pointed_at_lost =
      ProxyLost(event) && event.proxy_to_first_sequence_num != 0 &&
      port->message_queue.GetLastInSequenceNum() + 1 >= event.proxy_to_first_sequence_num &&
      port->state != Port::kReceiving &&
      followed.basic_self_peer_node_name != kInvalidNodeName &&
      (followed.basic_self_peer_node_name != port->peer_node_name ||
       ((event.flags & kObserveProxyFlagFromMovedSelf) &&
        followed.basic_self_peer_followed_from != kInvalidNodeName)) &&
      !followed.basic_self_peer_followed_again && !SentBeforeItFollowed(port, name_) &&
      !peer_sent_with_in_front &&
      followed.basic_self_peer_followed_from != event.proxy_node_name &&
      followed.basic_self_peer_node_name != event.proxy_node_name &&
      !lost_or_written(followed.basic_self_peer_node_name, followed.basic_self_peer_written) &&
      (followed.basic_self_peer_followed_from == kInvalidNodeName ||
       !lost_or_written(followed.basic_self_peer_followed_from,
                        followed.basic_self_followed_from_written));
  if (retry_waits || lost_selfs_event_waits || told_end_stays || selfs_peer_here ||
      self_never_pointed_at_lost) {
    out->stopped_at_basic_peer = true;
    out->stopped_ending_nothing = true;
    // loss.h, MovedSelfsLostEventWaitsAtProxy, told: that self hears so.
    if (ProxyLost(event) && (event.flags & kObserveProxyFlagFromMovedSelf) &&
        port->state != Port::kReceiving) {
      port->mutable_history().told_earlier_self_nothing_more = true;
      // loss.h, LossClosingFromSelfsPeer, peer's node lost.
      port->mutable_history().lost_node_named_by_moved_self = event.proxy_node_name;
    }
    return;
  }
  // An event that cannot go on to a peer reading the basic forms only,
  // flagged (that peer ends alone at the loss) or naming a self on a node
  // known lost (that peer would wait on it for ever): the pipe ends here, a
  // receiving port after what it can read, a proxy where it is.
  out->stopped_at_basic_peer = true;
  out->stopped_at_proxy = port->state != Port::kReceiving;
  if (out->stopped_at_proxy) {
    // Forwarding to a port of such a node whose peer is the lost proxy,
    // which that node may have ended alone, refusing what came after: its
    // node hears that peer announced dead, straight, in place of the
    // closing (BasicSelfHearsPeerDead).
    // So too, plain, one naming that peer's new self, lost or dead, which
    // this proxy took as the self's peer as it came (FollowBasicSelfsPeer):
    // the self points at that peer still, which goes at its self's end.
    const Port::History& history = port->history();
    const NodeName& named_node = flagged ? event.proxy_node_name : event.proxy_to_node_name;
    const PortName& named_port = flagged ? event.proxy_port_name : event.proxy_to_port_name;
    const bool self_basic_elsewhere =
        port->peer_node_name != name_ && IsBasicPeer(port->peer_node_name);
    // A lost proxy's event of the other side, not from a moved self, naming
    // as that proxy's new self another port than the self's peer.
    const bool lost_proxys_event =
        (event.flags & kObserveProxyFlagProxyLost) &&
        !(event.flags & kObserveProxyFlagFromMovedSelf) &&
        !(history.basic_self_peer_node_name == event.proxy_to_node_name &&
          history.basic_self_peer_port_name == event.proxy_to_port_name);
    if (history.basic_self_peer_node_name == named_node &&
        history.basic_self_peer_port_name == named_port && self_basic_elsewhere) {
      out->selfs_peer_dead_to = port->peer_node_name;
      out->selfs_peer = {event.proxy_node_name, event.proxy_port_name, 0};
      // loss.h, BasicSelfsPeerDeadBesideIt, still buffering.
      if (!flagged && port->state == Port::kBuffering &&
          event.proxy_node_name == port->peer_node_name && IsLost(event.proxy_to_node_name)) {
        out->closing_behind_word = {port->peer_node_name, port->peer_port_name,
                                    port->message_queue.next_sequence_num() - 1};
      }
      return;
    }
    // A lost proxy's of the other side, sent to it as that proxy's peer,
    // the self's peer beside the self there and not that proxy's new self:
    // that node ended the self alone at the loss (BasicSelfHearsPeerDead,
    // peer beside it).
    if (lost_proxys_event && history.basic_self_peer_node_name == port->peer_node_name &&
        self_basic_elsewhere) {
      out->selfs_peer_dead_to = port->peer_node_name;
      out->selfs_peer = {history.basic_self_peer_node_name, history.basic_self_peer_port_name, 0};
      // loss.h, BasicSelfsPeerDeadBesideIt, at an event.
      if (history.basic_self_first_sequence_num != 0) {
        out->closing_behind_word = {port->peer_node_name, port->peer_port_name,
                                    history.basic_self_first_sequence_num - 1};
      }
      return;
    }
    // The self's peer beside it there, this proxy waiting for more: each
    // hears the other dead (BothEndsBesideHearEachOtherDead); not at an
    // event of the proxy this one came from (the proxy it came from). So
    // too, flagged, once it followed that peer from elsewhere after sending
    // from here (BothEndsBesideHearEachOtherDead, sent before it followed).
    if (history.basic_self_peer_node_name == port->peer_node_name && self_basic_elsewhere &&
        !IsReferrer(port, event.proxy_node_name, event.proxy_port_name) &&
        (WaitsForMore(port) || (flagged && SentBeforeItFollowed(port, name_)))) {
      out->selfs_peer_dead_to = port->peer_node_name;
      out->selfs_peer = {history.basic_self_peer_node_name, history.basic_self_peer_port_name, 0};
      out->self_dead_after = port->peer_port_name;
      return;
    }
    // So too where the self still points at the peer it was sent with,
    // elsewhere and not that proxy's new self: that peer stood in front of
    // the lost proxy on the other side's way and goes with it, and that
    // node ends the self alone at its death (SelfsPeerInFrontOfLost).
    // So too for a plain one naming a new self on a node known lost: that
    // peer stands in front of the lost self, and dies with it
    // (SelfsPeerInFrontOfLostSelf).
    const bool names_lost_self = !flagged && IsLost(event.proxy_to_node_name);
    if ((lost_proxys_event || names_lost_self) &&
        history.basic_self_peer_node_name != kInvalidNodeName &&
        history.basic_self_peer_followed_from == kInvalidNodeName &&
        history.basic_self_peer_node_name != name_ && self_basic_elsewhere) {
      out->selfs_peer_dead_to = port->peer_node_name;
      out->selfs_peer = {history.basic_self_peer_node_name, history.basic_self_peer_port_name, 0};
      return;
    }
    // loss.h, SelfFollowedPastLost, at an event; and at an event,
    // elsewhere: a peer on another node only where this proxy's own event
    // went by an earlier peer of the self, never re-pointing that one.
    const bool own_event_missed_peer =
        history.own_event_via_node_name != kInvalidNodeName &&
        !(history.own_event_via_node_name == event.proxy_to_node_name &&
          history.own_event_via_port_name == event.proxy_to_port_name);
    if ((event.flags & kObserveProxyFlagProxyLost) &&
        !(event.flags & kObserveProxyFlagFromMovedSelf) &&
        history.basic_self_peer_node_name == event.proxy_to_node_name &&
        history.basic_self_peer_port_name == event.proxy_to_port_name &&
        history.basic_self_peer_followed_from == event.proxy_node_name && self_basic_elsewhere &&
        (history.basic_self_peer_node_name == name_ || own_event_missed_peer)) {
      out->selfs_peer_dead_to = port->peer_node_name;
      out->selfs_peer = {history.basic_self_peer_node_name, history.basic_self_peer_port_name, 0};
      return;
    }
    out->ended.push_back(
        {port->peer_node_name, port->peer_port_name, port->message_queue.next_sequence_num() - 1});
    return;
  }
  // Flagged, the peer may have ended alone at the loss, short of what
  // this port sent it; plain, what this port's earlier selves sent it went
  // by other nodes, maybe lost: it hears this port announced dead, and its
  // node straight, behind the events passed on there, in place of the
  // closing (StoppedFlaggedAtBasicPeer).
  const bool announce = (flagged || port->history().first_sequence_num_sent_here > 1 ||
                         out->sent_past_lost_proxy) &&
                        !port->peer_closed;
  const NodeName peer_node_name = port->peer_node_name;
  const size_t first_end = out->ended.size();
  EndAfterInSequence(port, &out->ended, &out->unreadable_messages);
  if (announce && out->ended.size() > first_end) {
    out->ended.erase(out->ended.begin() + first_end);
    out->announce_dead = true;
    out->dead_told_to = peer_node_name;
  }
  // The proxy it left waits for an answer from that peer.
  const PipeEnd referrer = LiveRemoteReferrerOf(port);
  if (referrer.peer_node_name != kInvalidNodeName) {
    if (PeerReadsExtendedEvents(referrer.peer_node_name)) {
      out->referrer = referrer;
    } else {
      out->basic_proxy = {referrer.peer_node_name, referrer.peer_port_name,
                          port->last_sequence_num_to_receive};
    }
  }
}

bool Node::SelfsPeerHerePointsAtSelf(const PortRef& port_ref) {
  PipeEnd self = {kInvalidNodeName, kInvalidPortName, 0};
  PortName selfs_peer;
  {
    base::AutoLock lock(port_ref.port()->lock);
    const Port* port = port_ref.port();
    if (port->state == Port::kReceiving || port->history().basic_self_peer_node_name != name_)
      return false;
    self = PipeEndOf(port);
    selfs_peer = port->history().basic_self_peer_port_name;
  }
  PortRef here;
  if (self.peer_node_name == name_ || !IsBasicPeer(self.peer_node_name) ||
      GetPort(selfs_peer, &here) != OK) {
    return false;
  }
  base::AutoLock lock(here.port()->lock);
  const Port* port = here.port();
  return port->state == Port::kReceiving && !port->peer_closed &&
         port->peer_node_name == self.peer_node_name && port->peer_port_name == self.peer_port_name;
}

bool Node::StopsAtLiveBasicPeer(const PortRef& port_ref) {
  NodeName peer_node_name;
  bool peer_lost;
  {
    base::AutoLock lock(port_ref.port()->lock);
    peer_node_name = port_ref.port()->peer_node_name;
    peer_lost = port_ref.port()->history().peer_lost;
  }
  // A lost node, unmarked, reads as one of those forms too; the port keeps
  // that its peer was lost past what this node remembers.
  return peer_node_name != name_ && IsBasicPeer(peer_node_name) && !peer_lost &&
         !IsLost(peer_node_name);
}

bool Node::StaysInFrontOfBasicPeer(const PortRef& port_ref,
                                   const ObserveProxyEventData& event,
                                   const ObserveProxyOutcome& out) {
  // A proxy that stays forwards what the other side sends by it; told
  // nothing more comes, the retrying proxy would go as a dead one does, and
  // its announcement end the basic peer alone short of that
  // (RetryStoppedIsAnswered, at a proxy that stays).
  if (out.stopped_at_proxy)
    return false;
  base::AutoLock lock(port_ref.port()->lock);
  // Not where it has sent on past what the retry names: those went
  // straight, and the retrying proxy, never told, waits for ever
  // (RetryStoppedIsAnswered, past what it named).
  const uint64_t named = event.proxy_to_first_sequence_num;
  if (named != 0 && port_ref.port()->next_sequence_num_to_send > named)
    return false;
  return port_ref.port()->state == Port::kProxying;
}

void Node::FinishObserveProxy(const PortRef& port_ref,
                              const ObserveProxyEventData& event,
                              const NodeName& source,
                              ObserveProxyOutcome* out) {
  ClosePortsCarried(this, out->unreadable_messages);
  out->unreadable_messages.clear();
  TellPipesEnded(out->ended);
  if (out->remove_proxy)
    TryRemoveProxy(port_ref);
  if (out->retry_lost_at != kInvalidPortName)
    AnswerRetryLostAt(out->retry_lost_at);
  EndBasicProxy(out->basic_proxy, out->basic_proxy_dead_here);
  if (out->referrer.peer_node_name != kInvalidNodeName) {
    ForwardLostProxyAck(out->referrer.peer_node_name, out->referrer.peer_port_name,
                        kLostProxyAckPeerGone);
  }
  if (out->nothing_more.peer_node_name != kInvalidNodeName) {
    ForwardLostProxyAck(out->nothing_more.peer_node_name, out->nothing_more.peer_port_name,
                        kInvalidSequenceNum);
  }
  // Ahead of the proxy's own end, whose announcements end only what points
  // at it (BasicSelfHearsPeerDead, first).
  if (out->selfs_peer_dead_to != kInvalidNodeName) {
    delegate_->ForwardMessage(out->selfs_peer_dead_to,
                              NewDeadProxyEvent(out->selfs_peer.peer_node_name,
                                                out->selfs_peer.peer_port_name));
    if (out->self_dead_after != kInvalidPortName) {
      delegate_->ForwardMessage(out->selfs_peer_dead_to,
                                NewDeadProxyEvent(out->selfs_peer_dead_to, out->self_dead_after));
    }
    if (out->closing_behind_word.peer_node_name != kInvalidNodeName)
      TellPipesEnded({out->closing_behind_word});
  }
  if (out->stopped_at_basic_peer) {
    // The lost proxy's new self waits for an answer that cannot come, and
    // hears of the end from nobody else: it ends after what came.
    if (ProxyLost(event))
      ForwardLostProxyAck(event.proxy_to_node_name, event.proxy_to_port_name, kInvalidSequenceNum);
    else if ((event.flags & kObserveProxyFlagRetry) && !StaysInFrontOfBasicPeer(port_ref, event, *out))
      AnswerRetryStopped(port_ref, event,
                         StopsAtLiveBasicPeer(port_ref));  // RetryStoppedIsAnswered
    if (out->stopped_at_proxy)
      EndProxyOfEndedPipe(port_ref);
    else if (!out->stopped_ending_nothing)
      delegate_->PortStatusChanged(port_ref);
  }
  // A port here may point at it (AnnounceDeadAndEndHere, at an event).
  if (out->announce_dead)
    AnnounceDeadAndEndHere(name_, port_ref.name());
  if (out->ends_in_sequence)
    delegate_->PortStatusChanged(port_ref);
  if (out->dead_told_to != kInvalidNodeName)
    delegate_->ForwardMessage(out->dead_told_to, NewDeadProxyEvent(name_, port_ref.name()));
  if (out->answer_from != kInvalidNodeName)
    AddAnswerRoute(event.proxy_port_name, out->answer_from, out->answer_sender, out->answer_only);
  if (out->answered_self_here != kInvalidPortName) {
    SpendForwarderAnsweredHere(out->answered_self_here, event.proxy_node_name,
                               out->answered_self_came_pointing ? kInvalidPortName
                                                                : event.proxy_port_name,
                               out->answered_self_last);
  }
  ForwardObserveProxies(out->retries);
  if (out->end_at_proxy)
    EndPipeAtProxy(port_ref.name(), out->end_self_beside_peer);
  if (out->peer_lost) {
    // loss.h, ClosesTowardSelfCameOpen.
    const PipeEnd& self = out->remembered_dead_self;
    if (self.peer_node_name != kInvalidNodeName &&
        PortCameOpenFrom(self.peer_node_name, self.peer_port_name, port_ref.name())) {
      ForwardObserveClosure(self.peer_node_name, self.peer_port_name,
                            self.last_sequence_num_sent);
    }
    EndRepointedAtLost(port_ref, event.proxy_to_node_name, event.proxy_to_port_name, source,
                       out->self_told_all);
    return;
  }
  if (out->ask_peer_held)
    AskPeerHeld(port_ref, event.proxy_to_node_name, event.proxy_to_port_name, source);
}

void Node::AskPeerHeld(const PortRef& port_ref,
                       const NodeName& node_name,
                       const PortName& port_name,
                       const NodeName& source) {
  if (node_name != name_ && !PeerReadsExtendedEvents(node_name)) {
    // Such a node cannot say, but one no longer there, written to, is lost
    // again, as any write there is answered: the event, for a port of this
    // name, finds none on a live node (UnmarkedPeerNodeIsWrittenTo).
    if (!IsLost(node_name)) {
      if (LostPastMemory(node_name)) {
        base::AutoLock lock(port_ref.port()->lock);
        // A port closed meanwhile is out of the index for good.
        if (port_ref.port()->state == Port::kClosed)
          return;
        NoteWrittenPastMemory(port_ref.name(), port_ref.port(), node_name, /*peer=*/true);
      }
      {
        base::AutoLock lock(lost_nodes_lock_);
        writes_to_route_nodes_.emplace_back(node_name, port_ref.name());
      }
      WriteToNodesOfRoutes();
    }
    return;
  }
  if (node_name != name_) {
    ObserveProxyEventData ask = {};
    ask.proxy_node_name = name_;
    ask.proxy_port_name = port_ref.name();
    ask.proxy_to_node_name = node_name;
    ask.proxy_to_port_name = port_name;
    ask.flags = kObserveProxyFlagAskHeld;
    ForwardObserveProxy(node_name, port_name, ask);
    return;
  }
  if (!HoldsLive(port_name))
    EndRepointedAtLost(port_ref, node_name, port_name, source);
}

int Node::OnPeerNotHeld(const PortRef& port_ref,
                        const ObserveProxyEventData& event,
                        const NodeName& source) {
  // Asked of itself, the node of one of its routes answers.
  if (event.proxy_port_name == port_ref.name() && event.proxy_node_name == source &&
      source != name_) {
    return OnRouteNodeAnswered(port_ref, source);
  }
  if (source != event.proxy_node_name)
    return OK;
  NodeName named_by;
  bool passed_it = false;
  bool own_event_dropped = false;
  bool not_for_it = false;
  {
    Port* port = port_ref.port();
    base::AutoLock lock(port->lock);
    // Re-pointed past it since, last, at a peer of the basic forms, which
    // cannot be asked (NotHeldPastRepointed): asked ahead of the answer to
    // its event, its node says it died, as its announcement would have.
    const Port::History& history = port->history();
    passed_it = port->state == Port::kReceiving && !port->peer_closed &&
                !history.previous_peers.empty() &&
                history.previous_peers.back().node_name == event.proxy_node_name &&
                history.previous_peers.back().port_name == event.proxy_port_name &&
                IsBasicPeer(port->peer_node_name);
    // Only the node of the peer speaks for it, and only while the port
    // still points at it, or, moved on to a node of the basic forms since
    // it asked, its self does, as this proxy passed it on
    // (NotHeldReachesMovedOnProxy).
    const bool self_points_at_it = MovedOn(port) &&
                                   history.basic_self_peer_node_name == event.proxy_node_name &&
                                   history.basic_self_peer_port_name == event.proxy_port_name;
    // loss.h, PassedOnToGoneTellsProxy: its own event went by that port,
    // and only a lost route can leave no port pointing at it.
    own_event_dropped = MovedOn(port) && !port->remove_proxy_on_last_message &&
                        port->has_lost_route &&
                        history.own_event_via_node_name == event.proxy_node_name &&
                        history.own_event_via_port_name == event.proxy_port_name;
    if (!passed_it && !own_event_dropped && (history.peer_named_by == kInvalidNodeName ||
                       (!self_points_at_it && (port->peer_node_name != event.proxy_node_name ||
                                               port->peer_port_name != event.proxy_port_name)))) {
      not_for_it = true;
    } else if (!passed_it && !own_event_dropped) {
      named_by = port->history().peer_named_by;
      port->mutable_history().peer_named_by = kInvalidNodeName;
    }
  }
  // Its self may still point at the peer asked of (NotHeldPassedBehindSelf).
  if (not_for_it) {
    PassNotHeldBehindSelf(port_ref, event);
    return OK;
  }
  if (passed_it || own_event_dropped) {
    DestroyAllPortsWithPeer(event.proxy_node_name, event.proxy_port_name);
    return OK;
  }
  EndRepointedAtLost(port_ref, event.proxy_node_name, event.proxy_port_name,
                     named_by == name_ ? kInvalidNodeName : named_by);
  return OK;
}

int Node::OnObserveProxyAck(const PortName& port_name,
                            uint64_t last_sequence_num,
                            const NodeName& source) {
  DVLOG(2) << "ObserveProxyAck at " << PortAt{port_name, name_}
           << " (last_sequence_num=" << last_sequence_num << ")";

  PortRef port_ref;
  if (GetPort(port_name, &port_ref) != OK) {
    OnAnswerAfterEnd(port_name, last_sequence_num, source);
    // loss.h, AnswerToGonePortToldDead.
    if (!limited_to_basic_forms_ && source != kInvalidNodeName && source != name_ &&
        IsBasicPeer(source) && !IsLost(source)) {
      delegate_->ForwardMessage(source, NewDeadProxyEvent(name_, port_name));
    }
    return ERROR_PORT_NOT_FOUND;
  }
  if (TellDeadPeerAtAnswer(port_ref, source))
    return OK;

  std::vector<PipeEnd> ended;
  std::vector<ScopedMessage> unreadable_messages;
  bool announce_dead = false;
  PipeEnd dead_self = {kInvalidNodeName, kInvalidPortName, 0};
  // Its self on a node of the basic forms, whose peer beside it hears it
  // dead ahead of its closing, when valid.
  PipeEnd beside_self = {kInvalidNodeName, kInvalidPortName, 0};
  // This node sends the proxy more only while a port here points at it
  // (ProxyWaitsInVain, this node); asked only of one with a lost route.
  bool self_can_send = true;
  bool ask_self = false;
  {
    base::AutoLock lock(port_ref.port()->lock);
    ask_self = port_ref.port()->has_lost_route && HasRoute(port_ref.port(), name_);
  }
  if (ask_self)
    self_can_send = PointedAtHere(port_name);
  {
    Port* port = port_ref.port();
    base::AutoLock lock(port->lock);
    if (port->state != Port::kProxying)
      return OOPS(ERROR_PORT_STATE_UNEXPECTED);

    if (last_sequence_num == kInvalidSequenceNum) {
      // The other side was not ready; ask again.
      port->mutable_history().own_event_sent_again = true;
      InitiateProxyRemoval(LockedPort(port), port_name);
      return OK;
    }
    port->remove_proxy_on_last_message = true;
    // SelfDiesWithAnswerLost: that sender, of the basic forms, now points
    // at the new self, which went on to the lost node and dies with it,
    // maybe announced there ahead of this answer.
    if (port->history().answer_lost_past_self && source != kInvalidNodeName && source != name_ &&
        IsBasicPeer(source)) {
      dead_self = PipeEndOf(port);
      // SelfDiesWithAnswerLost, self told: it may live, re-pointed past
      // the lost node in time.
      ended.push_back({port->peer_node_name, port->peer_port_name, last_sequence_num});
    }
    // Ended by a loss, it waits for no more than it was told.
    if (!port->peer_closed || port->last_sequence_num_to_receive > last_sequence_num ||
        limited_to_basic_forms_) {
      port->last_sequence_num_to_receive = last_sequence_num;
    }
    // The answer comes behind what its sender sent here; what is missing
    // can come only from the other routes, and forwarders there.
    SpendRoutes(port, source, PeerRoute);
    if (ProxyWaitsInVain(port, name_, self_can_send)) {
      // BothEndsBesideHearEachOtherDead, at the answer.
      if (!limited_to_basic_forms_ && port->peer_node_name != name_ &&
          IsBasicPeer(port->peer_node_name) &&
          port->history().basic_self_peer_node_name == port->peer_node_name) {
        beside_self = PipeEndOf(port);
      }
      ended.push_back(EndProxyInFrontOfGap(port, &unreadable_messages));
      // The proxy it left on a node of the basic forms, answered, may
      // wait for what went with the loss too: it goes, as those forms
      // have it, once its peer is announced dead.
      announce_dead = BasicReferrerOf(port).peer_node_name != kInvalidNodeName;
    }
  }
  // loss.h, MovedSelfsLostEventWaitsAtProxy, told: sent behind what it
  // forwards, as its earlier self, told so, may end and its closing find
  // it gone.
  {
    Port* port = port_ref.port();
    base::AutoLock lock(port->lock);
    // Not where the answerer sent here straight (MovedSelfsLostEventWaitsAtProxy,
    // sent straight): it stands, past that earlier self.
    if (port->history().told_earlier_self_nothing_more && ended.empty() && source != name_ &&
        source != kInvalidNodeName && IsBasicPeer(source) && source == port->peer_node_name &&
        !port->history().selfs_node_sent_here) {
      ended.push_back({port->peer_node_name, port->peer_port_name, last_sequence_num,
                       kObserveClosureFlagMadeByLoss});
    }
  }
  TryRemoveProxy(port_ref);
  ClosePortsCarried(this, unreadable_messages);
  // Ahead of the closing, on the same channel: the self's peer, ended,
  // passes none back.
  if (beside_self.peer_node_name != kInvalidNodeName) {
    delegate_->ForwardMessage(beside_self.peer_node_name,
                              NewDeadProxyEvent(beside_self.peer_node_name,
                                                beside_self.peer_port_name));
  }
  TellPipesEnded(ended);
  if (announce_dead)
    AnnounceDeadAndEndHere(name_, port_name);
  if (dead_self.peer_node_name != kInvalidNodeName) {
    delegate_->ForwardMessage(source,
                              NewDeadProxyEvent(dead_self.peer_node_name, dead_self.peer_port_name));
  }
  return OK;
}

int Node::OnObserveClosure(const PortName& port_name,
                           uint64_t last_sequence_num,
                           const NodeName& source,
                           uint32_t flags) {
  PortRef port_ref;
  if (GetPort(port_name, &port_ref) != OK) {
    // From the proxy a port closed here left on a node of the basic forms,
    // the only port there that points at it: no event naming the port
    // comes from that proxy after this.
    if (IsBasicPeer(source)) {
      TakeRemembered(&closed_from_basic_, port_name);
      // Gone on from here after it came ended from that proxy, the port
      // would tell it its own end, as below.
      std::tuple<PortName, NodeName, PortName, uint64_t> gone;
      if (TakeRemembered(&gone_from_basic_, port_name, &gone) && std::get<1>(gone) == source &&
          std::get<3>(gone) < last_sequence_num) {
        TellPipesEnded({{source, std::get<2>(gone), std::get<3>(gone)}});
      }
    }
    return OK;
  }

  bool notify_delegate = false;
  bool try_remove_proxy = false;
  bool after_loss = false;
  bool pass_on = true;
  bool made_by_loss = false;
  NodeName peer_node_name;
  PortName peer_port_name;
  PipeEnd basic_referrer = {kInvalidNodeName, kInvalidPortName, 0};
  bool basic_referrer_claimed = false;
  PipeEnd referrer_ended_short = {kInvalidNodeName, kInvalidPortName, 0};
  PipeEnd basic_end_again = {kInvalidNodeName, kInvalidPortName, 0};
  bool dead_to_peer_node = false;
  bool self_hears_peer_dead = false;
  PipeEnd referrer_there = {kInvalidNodeName, kInvalidPortName, 0};
  std::vector<PipeEnd> new_self;
  std::vector<ScopedMessage> unreadable_messages;
  // This node sends the port more only while a port here points at it
  // (OnObserveClosure, this node; moved on, as a proxy too); asked only of
  // one with a lost route.
  bool self_can_send = true;
  bool ask_self = false;
  bool held_behind_buffered = false;
  // The self's peer here, told by this proxy's closing (loss.h,
  // EndedAtBasicSelf, told by its proxy).
  PortName told_selfs_peer = kInvalidPortName;
  {
    base::AutoLock lock(port_ref.port()->lock);
    const Port::State state = port_ref.port()->state;
    ask_self = port_ref.port()->has_lost_route && state != Port::kUninitialized &&
               state != Port::kClosed && HasRoute(port_ref.port(), name_);
  }
  if (ask_self)
    self_can_send = PointedAtHere(port_name);
  {
    Port* port = port_ref.port();
    base::AutoLock lock(port->lock);

    if (port->history().awaits_basic_referrer_closing &&
        source == port->history().referring_node_name) {
      port->mutable_history().awaits_basic_referrer_closing = false;
      TakeRemembered(&gone_from_basic_, port_name);
    }
    // A path hears of a closure once: a repeat would only go round again,
    // and between two ports that are both alive, for ever.
    if (port->peer_closed && (port->state == Port::kReceiving ||
                              port->last_sequence_num_to_receive == last_sequence_num)) {
      pass_on = false;
    }
    // From the node of the proxy this port left on a node of the basic
    // forms.
    const bool from_basic_referrer = source != kInvalidNodeName && source != name_ &&
                                     source == port->history().referring_node_name &&
                                     IsBasicPeer(source);
    // A pipe already ended by a loss keeps its end, at its receiver and at
    // a proxy on its way: more may have been sent than can come.
    if (port->peer_closed && port->last_sequence_num_to_receive < last_sequence_num &&
        !limited_to_basic_forms_) {
      // The proxy this port left on a node of the basic forms, which
      // ended there and passes on a later number it was told, would wait
      // for messages past its end that it refused: it hears its end again.
      if (from_basic_referrer) {
        basic_end_again = {source, port->history().referring_port_name,
                           port->last_sequence_num_to_receive};
      }
      last_sequence_num = port->last_sequence_num_to_receive;
    }
    // Told by that proxy an end below what it forwarded, which it never
    // reaches, it hears the end again at what came by it, from a proxy on
    // the way too (ReferrerToldBelowWhatItForwarded in loss.h).
    if ((port->state == Port::kReceiving || port->state == Port::kBuffering ||
         port->state == Port::kProxying) &&
        from_basic_referrer && !limited_to_basic_forms_ &&
        basic_end_again.peer_node_name == kInvalidNodeName &&
        last_sequence_num < port->message_queue.GetLastInSequenceNum() &&
        port->message_queue.CameOnlyFrom(source)) {
      basic_end_again = {source, port->history().referring_port_name,
                         port->message_queue.GetLastInSequenceNum()};
    }
    // A proxy told to end before what it has forwarded ends where it is.
    const uint64_t passed = port->message_queue.next_sequence_num() - 1;
    if (port->state != Port::kReceiving && last_sequence_num < passed && !limited_to_basic_forms_)
      last_sequence_num = passed;
    // loss.h, HeldCountedInClosingToBasic.
    if (port->state == Port::kBuffering && !port->peer_closed &&
        (flags & kObserveClosureFlagMadeByLoss) && !limited_to_basic_forms_ &&
        IsBasicPeer(port->peer_node_name)) {
      last_sequence_num = std::max(last_sequence_num, port->message_queue.GetLastInSequenceNum());
    }
    // A receiving port keeps what came in sequence within any end it had
    // (NoEndBelowWhatCame).
    if (port->state == Port::kReceiving && !limited_to_basic_forms_) {
      uint64_t came = port->message_queue.GetLastInSequenceNum();
      if (port->peer_closed)
        came = std::min(came, port->last_sequence_num_to_receive);
      last_sequence_num = std::max(last_sequence_num, came);
    }
    // A closing from a basic node it forwards to, not along its path,
    // after a loss: the pipe ended there, where a new node would have said
    // the far end is gone. The proxy waits for nothing more.
    const bool ended_ahead = port->state != Port::kReceiving && source != kInvalidNodeName &&
                             source == port->peer_node_name &&
                             source != port->history().referring_node_name &&
                             IsBasicPeer(source) && !limited_to_basic_forms_;
    if (ended_ahead && port->has_lost_route)
      last_sequence_num = passed;
    // Not back to a peer of the basic forms it came from straight
    // (NoClosingBackToBasicPeer): that peer, ended, takes any number it is
    // told as its end, and this port's count may hold what a proxy on the
    // way refused. Its node hears this port dead in its place: the closing
    // may have come from a proxy there, and that peer hear of the end from
    // nobody else.
    if (port->state == Port::kReceiving && source != kInvalidNodeName && source != name_ &&
        source == port->peer_node_name && IsBasicPeer(source) &&
        !limited_to_basic_forms_) {
      if (pass_on)
        port->mutable_history().closing_kept_from_basic_peer = true;
      dead_to_peer_node = pass_on;
      if (pass_on && source == port->history().referring_node_name)
        referrer_there = {source, port->history().referring_port_name, 0};
      pass_on = false;
    }
    // A receiving port first told its end by a closing a loss made.
    const bool open_told_by_loss = port->state == Port::kReceiving && !port->peer_closed &&
                                   (flags & kObserveClosureFlagMadeByLoss) &&
                                   !limited_to_basic_forms_;
    // EarlierSelvesSentToBasicPeer, at a loss's closing: what its earlier
    // selves sent that peer went by other nodes, maybe lost, and the count
    // passed back would leave it waiting; it hears this port dead instead.
    if (pass_on && open_told_by_loss && port->peer_node_name != name_ &&
        IsBasicPeer(port->peer_node_name) && port->history().first_sequence_num_sent_here > 1) {
      dead_to_peer_node = true;
      pass_on = false;
    }
    const bool end_told = port->peer_closed && port->state != Port::kReceiving;
    const uint64_t told_end = port->last_sequence_num_to_receive;
    // loss.h, EndedGoesToBasicAfterRead, told by a loss's closing.
    if (open_told_by_loss)
      port->mutable_history().end_made_by_loss = true;
    port->peer_closed = true;
    port->last_sequence_num_to_receive = last_sequence_num;
    // loss.h, ClosingByBasicForwarderSpendsItsWord.
    if (port->state == Port::kReceiving && from_basic_referrer && !limited_to_basic_forms_) {
      SpendPeerRoutesNamedBy(port, source);
    }
    // What it still waits for may only lost routes have been able to send:
    // the pipe ends after what came.
    if (port->has_lost_route && !port->message_queue.HasGap() && WaitsForMore(port) &&
        !GapCanBeFilled(port, name_, self_can_send)) {
      last_sequence_num = std::max(port->message_queue.GetLastInSequenceNum(), passed);
      port->last_sequence_num_to_receive = last_sequence_num;
      // Told that number, the proxy it left on a node of the basic forms
      // waits for it (OnObserveClosure, this node).
      if (port->state == Port::kReceiving)
        referrer_ended_short = BasicReferrerOf(port);
    }
    // So too what a lost proxy's new self did not send, with nothing to
    // say it did not go with that proxy's node (LostSelfOwedEnds).
    if (WaitsForMore(port) && MissedMayHaveGoneWithLostSelf(port)) {
      last_sequence_num = port->message_queue.GetLastInSequenceNum();
      port->last_sequence_num_to_receive = last_sequence_num;
    }
    // LoweredEndPassedOn: a proxy ending short of the end it passed on
    // passes on the lower one, else what it forwards to waits for the rest.
    if (end_told && port->last_sequence_num_to_receive < told_end)
      pass_on = true;

    DVLOG(2) << "ObserveClosure at " << PortAt{port_name, name_} << " (state=" << port->state
             << ") pointing to " << PortAt{port->peer_port_name, port->peer_node_name}
             << " (last_sequence_num=" << last_sequence_num << ")";

    // A closing a loss made, passed on to the peer, never reaches a new
    // self of the other side that named itself straight, nor a lost
    // proxy's new self that named itself in its flagged event: either may
    // point this way past that peer, which the event passed by. So too
    // once this port has moved on: its new self never heard of them.
    if (pass_on && (flags & kObserveClosureFlagMadeByLoss))
      AddNamedSelfEnd(port, /*straight_only=*/false, &new_self);
    if (port->state == Port::kReceiving) {
      notify_delegate = true;
      // Nothing numbered after the last can be read; what is parked there
      // goes now rather than with the port.
      port->message_queue.TakeMessagesAfter(last_sequence_num, &unreadable_messages);
      // Proxies on this port's outgoing path learn their last message.
      last_sequence_num = port->next_sequence_num_to_send - 1;
    } else {
      port->remove_proxy_on_last_message = true;
      if (port->state == Port::kProxying)
        try_remove_proxy = true;
      after_loss = port->has_lost_route;
      made_by_loss = (flags & kObserveClosureFlagMadeByLoss) != 0;
      basic_referrer = BasicReferrerOf(port);
      // Only a loss leaves that proxy waiting: without one its answer came,
      // or the closing passed it on its way here. Claimed here, so that the
      // end it is told is kept only where it is sent.
      if (basic_referrer.peer_node_name != kInvalidNodeName && (after_loss || made_by_loss) &&
          ClaimBasicProxyEnd(basic_referrer)) {
        basic_referrer_claimed = true;
        port->mutable_history().basic_referrer_end_told = true;
        port->mutable_history().basic_referrer_told_end = basic_referrer.last_sequence_num_sent;
      }
      // loss.h, LossClosingFromSelfsPeer.
      self_hears_peer_dead = pass_on && made_by_loss && !limited_to_basic_forms_ &&
                             port->state == Port::kProxying && last_sequence_num == passed &&
                             IsBasicPeer(port->peer_node_name) &&
                             source != port->peer_node_name &&
                             (FromBasicSelfsPeerNode(port, source) ||
                              BasicSelfsPeerNodeNamedLost(port));
      // loss.h, ClosingHeldForBasicSelf.
      if (pass_on && !self_hears_peer_dead && made_by_loss && !limited_to_basic_forms_ &&
          port->state == Port::kProxying && last_sequence_num > passed &&
          IsBasicPeer(port->peer_node_name) &&
          port->history().basic_self_peer_node_name == name_) {
        port->mutable_history().closing_held_for_basic_self = true;
        pass_on = false;
      } else if (pass_on) {
        port->mutable_history().closing_held_for_basic_self = false;
      }
      if (pass_on && !self_hears_peer_dead && !limited_to_basic_forms_ &&
          port->state == Port::kProxying && last_sequence_num == passed &&
          IsBasicPeer(port->peer_node_name) &&
          port->history().basic_self_peer_node_name == name_) {
        told_selfs_peer = port->history().basic_self_peer_port_name;
      }
    }

    DVLOG(2) << "Forwarding ObserveClosure from " << PortAt{port_name, name_} << " to peer "
             << PortAt{port->peer_port_name, port->peer_node_name}
             << " (last_sequence_num=" << last_sequence_num << ")";

    peer_node_name = port->peer_node_name;
    peer_port_name = port->peer_port_name;
    // loss.h, ClosingBehindBufferedToBasic: BeginProxying sends it, behind
    // what the port holds.
    held_behind_buffered = HoldsClosingBehindBuffered(port, last_sequence_num);
  }

  ClosePortsCarried(this, unreadable_messages);
  unreadable_messages.clear();

  // LossClosingFromSelfsPeer: the self's node hears its peer dead in place
  // of the closing.
  if (self_hears_peer_dead) {
    try_remove_proxy = pass_on = false;
    EndPipeAtProxy(port_name, /*self_hears_peer_dead=*/true);
  } else if (made_by_loss || basic_referrer.peer_node_name != kInvalidNodeName) {
    // Whoever sends to the proxy may still point at it: should the node it
    // forwards to be lost, or the proxy there die, the proxy is announced
    // dead. So too with a proxy left on a node of the basic forms, whose
    // answer may go with that node.
    Remember(&closed_by_loss_, port_name, peer_node_name, peer_port_name);
  }
  if (try_remove_proxy) {
    TryRemoveProxy(port_ref);
    // A closing a loss made goes round proxies a live port here may still
    // send to: gone, it would never hear of the end.
    PortRef gone;
    if ((after_loss || made_by_loss) && !limited_to_basic_forms_ &&
        GetPort(port_name, &gone) != OK)
      DestroyAllPortsWithPeer(name_, port_name);
  }
  // On to the end first: should this node be lost with what it sends
  // next, a proxy it left on a node of the basic forms goes all the same,
  // its peer here lost, but the end would never hear.
  if (pass_on && !held_behind_buffered) {
    // Noted first: the proxy's event may come back to that peer as soon as
    // the closing goes.
    if (told_selfs_peer != kInvalidPortName)
      NoteSelfToldByProxy(told_selfs_peer, port_name, last_sequence_num);
    ForwardObserveClosure(peer_node_name, peer_port_name, last_sequence_num,
                          made_by_loss ? kObserveClosureFlagMadeByLoss : 0);
  }
  if (basic_referrer_claimed)
    EndClaimedBasicProxy(basic_referrer);
  EndBasicProxy(referrer_ended_short);
  if (basic_end_again.peer_node_name != kInvalidNodeName)
    TellPipesEnded({basic_end_again});
  if (dead_to_peer_node) {
    // The proxy it left there first, which the closing came through and
    // which goes with it: that peer may point at it still.
    if (referrer_there.peer_node_name != kInvalidNodeName) {
      // NoClosingBackToBasicPeer, told dead, to every node.
      AnnounceDeadAndEndHere(referrer_there.peer_node_name, referrer_there.peer_port_name);
      delegate_->ForwardMessage(peer_node_name, NewDeadProxyEvent(referrer_there.peer_node_name,
                                                                  referrer_there.peer_port_name));
    }
    delegate_->ForwardMessage(peer_node_name, NewDeadProxyEvent(name_, port_name));
    // And to every node (NoClosingBackToBasicPeer, announced).
    AnnounceDeadAndEndHere(name_, port_name);
  }
  TellPipesEnded(new_self);

  if (notify_delegate)
    delegate_->PortStatusChanged(port_ref);
  return OK;
}

int Node::OnMergePort(const PortName& port_name,
                      const MergePortEventData& event,
                      const NodeName& source) {
  scoped_refptr<Port> port;
  {
    base::AutoLock lock(ports_lock_);
    port = GetPort_Locked(port_name);
  }

  DVLOG(1) << "MergePort at " << PortAt{port_name, name_}
           << " (state=" << (port ? static_cast<int>(port->state) : -1) << ") merging with proxy "
           << PortAt{event.new_port_name, name_} << " pointing to "
           << PortAt{event.new_port_descriptor.peer_port_name,
                     event.new_port_descriptor.peer_node_name}
           << " referred by "
           << PortAt{event.new_port_descriptor.referring_port_name,
                     event.new_port_descriptor.referring_node_name};

  // Accepting the new port also tells the other side to start proxying.
  int rv = AcceptPort(event.new_port_name, event.new_port_descriptor, source);
  if (rv != OK) {
    if (port)
      ClosePort(PortRef(port_name, port));
    return ERROR_PORT_STATE_UNEXPECTED;
  }

  PortRef new_port_ref;
  GetPort(event.new_port_name, &new_port_ref);
  if (!port) {
    if (new_port_ref.port())
      ClosePort(new_port_ref);
    return ERROR_PORT_STATE_UNEXPECTED;
  }
  if (!new_port_ref.port()) {
    // Closed by another event in the meantime.
    ClosePort(PortRef(port_name, port));
    return ERROR_PORT_STATE_UNEXPECTED;
  }

  bool close_target_port = false;
  bool close_new_port = false;
  {
    base::AutoLock ports_lock(ports_lock_);
    base::AutoLock lock(port->lock);
    if (!OpenToUse(*port)) {
      close_new_port = true;
    } else {
      scoped_refptr<Port> new_port = new_port_ref.port();
      base::AutoLock new_port_lock(new_port->lock);
      if (new_port->state != Port::kReceiving) {
        close_new_port = true;
      } else {
        rv = MergePorts_Locked(PortRef(port_name, port), new_port_ref);
        if (rv == OK)
          return rv;
        close_new_port = true;
        close_target_port = true;
      }
    }
  }

  if (close_target_port)
    ClosePort(PortRef(port_name, port));
  if (close_new_port)
    ClosePort(new_port_ref);
  return ERROR_PORT_STATE_UNEXPECTED;
}

int Node::AddPortWithName(const PortName& port_name, const scoped_refptr<Port>& port) {
  base::AutoLock lock(ports_lock_);
  return AddPortWithName_Locked(port_name, port);
}

int Node::AddPortWithName_Locked(const PortName& port_name, const scoped_refptr<Port>& port) {
  ports_lock_.AssertAcquired();
  if (!ports_.emplace(port_name, port).second)
    return OOPS(ERROR_PORT_EXISTS);
  DVLOG(2) << "Created port " << PortAt{port_name, name_};
  return OK;
}

void Node::ErasePort(const PortName& port_name) {
  base::AutoLock lock(ports_lock_);
  ErasePort_Locked(port_name);
}

void Node::ErasePort_Locked(const PortName& port_name) {
  ports_lock_.AssertAcquired();
  auto it = ports_.find(port_name);
  if (it == ports_.end())
    return;
  ports_by_node_.Remove(port_name, &it->second->listed_under);
  {
    const Port::History& history = it->second->history();
    if (history.self_given_peer_node_name != kInvalidNodeName &&
        history.self_given_peer_node_name != name_) {
      // Not every such proxy is indexed (its self sent to a node that said
      // it reads the basic forms only); taking out one that is not changes
      // nothing.
      ports_by_node_.RemoveGiven(
          {history.self_given_peer_node_name, history.self_given_peer_port_name}, port_name);
    }
  }
  {
    base::AutoLock lock(lost_nodes_lock_);
    if (it->second->passed_on_remembered) {
      for (EventPassedOn& passed : retries_passed_) {
        if (passed.passer == port_name)
          passed.passer_gone = true;
      }
    }
  }
  ports_.erase(it);
  DVLOG(2) << "Deleted port " << PortAt{port_name, name_};
}

void Node::UpdatePortsByNode(const PortName& port_name, Port* port) {
  port->lock.AssertAcquired();
  const Port::History& history = port->history();
  // Kept for the next call on this thread: no allocation a call.
  thread_local std::vector<PortsByNode::Named> named;
  thread_local std::vector<NodeName> asks_at;
  thread_local std::vector<NodeName> written_to;
  named.clear();
  asks_at.clear();
  written_to.clear();
  const auto add = [](const NodeName& node, const PortName& port_there) {
    if (node != kInvalidNodeName)
      named.emplace_back(node, port_there);
  };
  // The ports it names, as the steps of a proxy's death look for them.
  add(port->peer_node_name, port->peer_port_name);
  add(history.referring_node_name, history.referring_port_name);
  add(history.basic_self_peer_node_name, history.basic_self_peer_port_name);
  add(history.own_event_via_node_name, history.own_event_via_port_name);
  if (history.basic_self_followed_from_written)
    add(history.basic_self_peer_followed_from, kInvalidPortName);
  for (const Port::PreviousPeer& previous : history.previous_peers)
    add(previous.node_name, previous.port_name);
  add(history.basic_referrer_fed_from, kInvalidPortName);
  for (const Port::History::WrittenPastMemory& written : history.nodes_written_past_memory) {
    add(written.node, kInvalidPortName);
    written_to.push_back(written.node);
  }
  add(history.asker_node_name, kInvalidPortName);
  for (const Port::Route& route : port->routes) {
    add(route.node, kInvalidPortName);
    add(route.told_by, kInvalidPortName);
  }
  // Where a death may have it ask again (AskAgainAtDeadPort): the nodes
  // its peer sent from, while it is not yet answered.
  static_assert(Port::kMaxRoutes <= UINT8_MAX, "the index counts them in a byte");
  if (MovedOn(port) && !port->remove_proxy_on_last_message) {
    for (const Port::Route& route : port->routes) {
      if (PeerRoute(route) && route.node != kInvalidNodeName)
        asks_at.push_back(route.node);
    }
  }
  NodeName after, before;
  bool has_before = false;
  if (port->message_queue.GetGap(&after, &has_before, &before)) {
    add(after, kInvalidPortName);
    if (has_before)
      add(before, kInvalidPortName);
    // And every node it may hold parked messages from.
    for (size_t i = 0; i < port->message_queue.num_sources(); ++i)
      add(port->message_queue.source(i), kInvalidPortName);
  }
  ports_by_node_.Update(port_name, &port->listed_under, &named, &asks_at,
                        port->message_queue.HasGap() && port->message_queue.has_more_sources(),
                        &written_to);
  // Not held past a port of many sources.
  if (named.capacity() > 64)
    std::vector<PortsByNode::Named>().swap(named);
}

std::vector<Node::NamedPort> Node::LookUpVisited_Locked(const std::vector<PortName>& names) {
  ports_lock_.AssertAcquired();
  std::vector<NamedPort> ports;
  for (const PortName& name : names) {
    auto it = ports_.find(name);
    if (it != ports_.end())
      ports.emplace_back(name, it->second);
  }
  ports_visited_by_losses_ += ports.size();
  return ports;
}

std::vector<Node::NamedPort> Node::PortsNaming_Locked(const NodeName& node_name) {
  return LookUpVisited_Locked(ports_by_node_.Naming(node_name));
}

std::vector<Node::NamedPort> Node::PortsNamingPort_Locked(const NodeName& node_name,
                                                         const PortName& port_name,
                                                         bool proxies_naming_node) {
  return LookUpVisited_Locked(
      ports_by_node_.NamingPort(node_name, port_name, proxies_naming_node));
}

std::vector<Node::NamedPort> Node::PortsMayHoldFrom_Locked(const NodeName& node_name) {
  return LookUpVisited_Locked(ports_by_node_.MayHoldFrom(node_name));
}

size_t Node::GetPortsVisitedByLossesForTesting() {
  base::AutoLock lock(ports_lock_);
  return ports_visited_by_losses_;
}

size_t Node::GetLossMemoryEntriesForTesting() {
  base::AutoLock lock(lost_nodes_lock_);
  return dead_proxies_.size() + announced_in_stead_.size() + heard_in_stead_.size() +
         basic_proxies_ended_.size() +
         closed_by_loss_.size() +
         given_peers_closed_into_.size() + closed_from_basic_.size() + gone_from_basic_.size() +
         ended_unanswered_.size() + ended_unanswered_gone_.size() +
         selves_passed_to_basic_.size() +
         basic_referrers_going_.size() + ended_before_basic_self_.size();
}

size_t Node::GetDeathsInSteadForTesting() {
  base::AutoLock lock(lost_nodes_lock_);
  return announced_in_stead_.size() + heard_in_stead_.size();
}

size_t Node::GetNodesWrittenPastMemoryForTesting(const PortRef& port_ref) {
  base::AutoLock lock(port_ref.port()->lock);
  return port_ref.port()->history().nodes_written_past_memory.size();
}

size_t Node::GetHeldSendsForTesting() {
  base::AutoLock lock(ports_lock_);
  size_t held = 0;
  for (const auto& waits_on : held_sends_) {
    for (const auto& to_node : waits_on.second)
      held += to_node.second.size();
  }
  return held;
}

size_t Node::GetEventsPassedOnForTesting(const PortName& passer) {
  base::AutoLock lock(lost_nodes_lock_);
  return std::count_if(retries_passed_.begin(), retries_passed_.end(),
                       [&passer](const EventPassedOn& e) {
                         return passer == kInvalidPortName || e.passer == passer;
                       });
}

scoped_refptr<Port> Node::GetPort_Locked(const PortName& port_name) {
  ports_lock_.AssertAcquired();
  auto iter = ports_.find(port_name);
  if (iter == ports_.end())
    return nullptr;
  return iter->second;
}

int Node::SendMessageInternal(const PortRef& port_ref, ScopedMessage* message) {
  Message* m = message->get();
  for (size_t i = 0; i < m->num_ports(); ++i) {
    if (m->ports()[i] == port_ref.name())
      return ERROR_PORT_CANNOT_SEND_ITSELF;
  }

  NodeName peer_node_name;
  PortName peer_port_name;
  scoped_refptr<Port> local_peer;
  std::vector<PipeEnd> ended;
  std::vector<ScopedMessage> unreadable;
  {
    // Carried ports are looked up and converted under the node lock; a
    // message without any needs only its own port's lock.
    MaybeAutoLock ports_lock(ports_lock_, m->num_ports() > 0);
    Port* port = port_ref.port();
    // Tried first: the sender's own port is nearly always free, and a try
    // costs less than a blocking acquisition.
    base::SpinningAutoLock lock(port->lock);
    if (!OpenToUse(*port))
      return ERROR_PORT_STATE_UNEXPECTED;
    if (port->peer_closed)
      return ERROR_PORT_PEER_CLOSED;
    if (m->num_ports() > 0) {
      // loss.h, SentOnAfterPeerNodeAnswers: numbered now, in its place.
      const NodeName waits_on =
          NodeToHearFromFirst_Locked(port->peer_node_name, port->peer_port_name, *m,
                                     /*held=*/false);
      if (waits_on != kInvalidNodeName) {
        UserEventData* event = GetMutableEventData<UserEventData>(m);
        if (event->sequence_num == 0)
          event->sequence_num = port->next_sequence_num_to_send++;
        // loss.h, HeldMessagesPortsAreItsOwn: taken as a send takes them.
        for (size_t i = 0; i < m->num_ports(); ++i) {
          scoped_refptr<Port> carried = GetPort_Locked(m->ports()[i]);
          base::AutoLock carried_lock(carried->lock);
          carried->in_held_message = true;
        }
        Hold_Locked(waits_on, {port_ref.name(), port->peer_node_name, port->peer_port_name,
                               std::move(*message)});
        return OK;
      }
    }
    int rv = WillSendMessage_Locked(LockedPort(port), port_ref.name(), m, &ended, &unreadable);
    if (rv != OK)
      return rv;
    peer_node_name = port->peer_node_name;
    peer_port_name = port->peer_port_name;
    if (port->local_peer && port->local_peer_name == peer_port_name)
      local_peer = port->local_peer;
  }
  TellPipesEnded(ended);
  ClosePortsCarried(this, unreadable);

  if (peer_node_name != name_) {
    delegate_->ForwardMessage(peer_node_name, std::move(*message));
    return OK;
  }
  if (!local_peer) {
    // Found once; the next message goes straight to it.
    PortRef peer;
    if (GetPort(peer_port_name, &peer) == OK) {
      local_peer = peer.port();
      Port* port = port_ref.port();
      base::AutoLock lock(port->lock);
      if (port->state == Port::kReceiving && port->peer_port_name == peer_port_name) {
        port->local_peer = local_peer;
        port->local_peer_name = peer_port_name;
      }
    }
  }
  // Once numbered, the message is the receiver's business.
  int rv = GetEventHeader(**message)->type == EventType::kUser
               ? OnUserMessage(std::move(*message), std::move(local_peer))
               : AcceptMessage(std::move(*message));
  if (rv != OK)
    DVLOG(2) << "AcceptMessage failed: " << rv;
  return OK;
}

int Node::MergePorts_Locked(const PortRef& port0_ref, const PortRef& port1_ref) {
  Port* port0 = port0_ref.port();
  Port* port1 = port1_ref.port();
  ports_lock_.AssertAcquired();
  port0->lock.AssertAcquired();
  port1->lock.AssertAcquired();
  CHECK(port0->state == Port::kReceiving);
  CHECK(port1->state == Port::kReceiving);

  // A port cannot be merged with its own peer, nor with a port that names
  // the same peer: that peer would be left its own.
  if ((port0->peer_node_name == name_ && port0->peer_port_name == port1_ref.name()) ||
      (port1->peer_node_name == name_ && port1->peer_port_name == port0_ref.name()) ||
      (port0->peer_node_name == port1->peer_node_name &&
       port0->peer_port_name == port1->peer_port_name)) {
    return ERROR_PORT_STATE_UNEXPECTED;
  }
  // Ports that have sent anything cannot be merged.
  if (port0->next_sequence_num_to_send != kInitialSequenceNum ||
      port1->next_sequence_num_to_send != kInitialSequenceNum) {
    return ERROR_PORT_STATE_UNEXPECTED;
  }

  std::swap(port0->peer_node_name, port1->peer_node_name);
  std::swap(port0->peer_port_name, port1->peer_port_name);
  port0->local_peer = nullptr;
  port1->local_peer = nullptr;
  port0->mutable_history().merge_proxy = true;
  port1->mutable_history().merge_proxy = true;
  port0->state = Port::kBuffering;
  if (port0->peer_closed)
    port0->remove_proxy_on_last_message = true;
  port1->state = Port::kBuffering;
  if (port1->peer_closed)
    port1->remove_proxy_on_last_message = true;
  // Listed as the proxies they now are.
  UpdatePortsByNode(port0_ref.name(), port0);
  UpdatePortsByNode(port1_ref.name(), port1);

  int rv0 = BeginProxying_Locked(LockedPort(port0), port0_ref.name());
  int rv1 = BeginProxying_Locked(LockedPort(port1), port1_ref.name());

  if (rv0 == OK && rv1 == OK) {
    // A new peer on this node is forwarded to.
    for (const PortRef* proxy : {&port0_ref, &port1_ref}) {
      Port* port = proxy->port();
      if (port->peer_node_name != name_)
        continue;
      scoped_refptr<Port> peer = GetPort_Locked(port->peer_port_name);
      if (peer)
        peer->local_forwarders.push_back(proxy->name());
    }
    // Each new peer learns of a closure the other side already saw.
    if (port1->peer_closed) {
      ObserveClosureEventData data;
      data.last_sequence_num = port0->last_sequence_num_to_receive;
      delegate_->ForwardMessage(
          port0->peer_node_name,
          NewInternalMessage(port0->peer_port_name, EventType::kObserveClosure, data));
    }
    if (port0->peer_closed) {
      ObserveClosureEventData data;
      data.last_sequence_num = port1->last_sequence_num_to_receive;
      delegate_->ForwardMessage(
          port1->peer_node_name,
          NewInternalMessage(port1->peer_port_name, EventType::kObserveClosure, data));
    }
    return OK;
  }

  // Undo, leaving no half-merged state.
  std::swap(port0->peer_node_name, port1->peer_node_name);
  std::swap(port0->peer_port_name, port1->peer_port_name);
  UpdatePortsByNode(port0_ref.name(), port0);
  UpdatePortsByNode(port1_ref.name(), port1);
  port0->remove_proxy_on_last_message = false;
  port1->remove_proxy_on_last_message = false;
  port0->mutable_history().merge_proxy = false;
  port1->mutable_history().merge_proxy = false;
  port0->state = Port::kReceiving;
  port1->state = Port::kReceiving;
  return ERROR_PORT_STATE_UNEXPECTED;
}

void Node::WillSendPort(const LockedPort& port,
                        const NodeName& to_node_name,
                        PortName* port_name,
                        PortDescriptor* port_descriptor,
                        std::vector<PipeEnd>* ended,
                        std::vector<ScopedMessage>* unreadable) {
  ports_lock_.AssertAcquired();
  PortName local_port_name = *port_name;

  PortName new_port_name;
  delegate_->GenerateRandomPortName(&new_port_name);

  CHECK(port->state == Port::kReceiving);
  // Going on to a node of the basic forms, which re-points nobody at a
  // loss, the pipe ends here when it came from a lost node, or with its
  // peer going there unseen by that node, as if with its peer's loss.
  const std::vector<Port::Route>& routes = port->routes;
  const bool to_basic_node = !limited_to_basic_forms_ && IsBasicPeer(to_node_name);
  const bool to_basic = ended && to_basic_node;
  if (to_basic && !port->peer_closed &&
      (std::any_of(routes.begin(), routes.end(),
                   [](const Port::Route& route) { return route.forwarder && route.lost; }) ||
       Recalls(basic_referrers_going_,
               std::make_pair(port->peer_node_name, port->peer_port_name)))) {
    const size_t first_end = ended->size();
    EndAfterInSequence(port.get(), ended, unreadable);
    port->mutable_history().peer_lost = true;
    // A live peer elsewhere that reads more hears of the end by the
    // proxy's announcement alone (AnnouncedNotClosed): a closing behind
    // it counting what this port sent would reach a self of the basic
    // forms that the announcement, by the broker, ended short of that.
    // The open pipe's end at the peer is the first one added.
    if (port->peer_node_name != name_ && PeerReadsExtendedEvents(port->peer_node_name) &&
        !IsLost(port->peer_node_name)) {
      ended->erase(ended->begin() + static_cast<std::ptrdiff_t>(first_end));
    }
  }
  const bool ended_by_loss = port->peer_closed && PipeEndedByLoss(port.get());
  if (((to_basic && (ended_by_loss || port->history().came_ended_by_loss ||
                     port->history().end_made_by_loss)) ||
       (ended && ended_by_loss && IsBasicPeer(port->peer_node_name) &&
        !HasRoute(port.get(), port->peer_node_name, LostRoute) &&
        !IsLost(port->peer_node_name))) &&
      port->peer_closed &&
      port->last_sequence_num_to_receive >= port->message_queue.next_sequence_num()) {
    // Ended by a loss, it goes ended after what it read
    // (EndedGoesToBasicAfterRead): should this node, whose proxy holds the
    // rest, be lost too, that node waits for it, its port pointing at the
    // lost peer. So too anywhere with a peer of those forms, not lost: the
    // node it goes to cannot tell a loss ended it (peer of the basic
    // forms). A node that reads more is told instead (came ended by loss).
    port->last_sequence_num_to_receive = port->message_queue.next_sequence_num() - 1;
    port->message_queue.TakeMessagesAfter(port->last_sequence_num_to_receive, unreadable);
  }
  port->state = Port::kBuffering;
  port->local_peer = nullptr;
  // A port whose peer is already closed is removable once it has forwarded
  // the last message it expects.
  if (port->peer_closed)
    port->remove_proxy_on_last_message = true;

  *port_name = new_port_name;

  *port_descriptor = PortDescriptor();
  port_descriptor->peer_node_name = port->peer_node_name;
  port_descriptor->peer_port_name = port->peer_port_name;
  port_descriptor->referring_node_name = name_;
  port_descriptor->referring_port_name = local_port_name;
  port_descriptor->next_sequence_num_to_send = port->next_sequence_num_to_send;
  port_descriptor->next_sequence_num_to_receive = port->message_queue.next_sequence_num();
  port_descriptor->last_sequence_num_to_receive = port->last_sequence_num_to_receive;
  port_descriptor->peer_closed = port->peer_closed;
  // loss.h, EndedGoesToBasicAfterRead, came ended by loss: the node it goes
  // to may not know of the loss when it sends the port on.
  if (!limited_to_basic_forms_ && port->peer_closed && PeerReadsExtendedEvents(to_node_name) &&
      (ended_by_loss || port->history().came_ended_by_loss)) {
    port_descriptor->flags |= kPortDescriptorFlagEndedByLoss;
  }

  // loss.h, NotHeldPassedBehindSelf: the self's node may not be able to
  // ask.
  if (!limited_to_basic_forms_ && !to_basic_node && to_node_name != name_ &&
      !port->peer_closed && port->history().peer_named_by != kInvalidNodeName) {
    Port::History& history = port->mutable_history();
    history.asked_peer_given_node_name = port->peer_node_name;
    history.asked_peer_given_port_name = port->peer_port_name;
  }
  if (to_basic_node) {
    Port::History& history = port->mutable_history();
    history.basic_self_peer_node_name = port->peer_node_name;
    history.basic_self_peer_port_name = port->peer_port_name;
    history.basic_self_first_sequence_num = port->message_queue.next_sequence_num();
    history.basic_self_came_closed = port->peer_closed;
  }
  if (!limited_to_basic_forms_ && to_node_name != name_ && !port->peer_closed &&
      (port->peer_node_name == name_ || IsBasicPeer(port->peer_node_name))) {
    Port::History& history = port->mutable_history();
    history.self_given_peer_node_name = port->peer_node_name;
    history.self_given_peer_port_name = port->peer_port_name;
    // DeadPassedBehindSelf: only a peer of the basic forms, which cannot
    // say it no longer holds that port; and (not to a node of the basic
    // forms) only a self whose node may lean on its memory of deaths.
    if (port->peer_node_name != name_ && !PeerSaidBasicForms(to_node_name))
      ports_by_node_.AddGiven({port->peer_node_name, port->peer_port_name}, local_port_name);
  }
  // The local port now forwards to its new self.
  port->peer_node_name = to_node_name;
  port->peer_port_name = new_port_name;
  UpdatePortsByNode(local_port_name, port.get());
}

int Node::AcceptPort(const PortName& port_name,
                     const PortDescriptor& port_descriptor,
                     const NodeName& source) {
  // Its own peer, it would never hear that its real peer went.
  if (port_descriptor.peer_node_name == name_ && port_descriptor.peer_port_name == port_name)
    return ERROR_PORT_STATE_UNEXPECTED;
  scoped_refptr<Port> port(new Port(port_descriptor.next_sequence_num_to_send,
                                    port_descriptor.next_sequence_num_to_receive));
  port->state = Port::kReceiving;
  port->peer_node_name = port_descriptor.peer_node_name;
  port->peer_port_name = port_descriptor.peer_port_name;
  port->last_sequence_num_to_receive = port_descriptor.last_sequence_num_to_receive;
  port->peer_closed = port_descriptor.peer_closed;
  // Checked against the losses and listed in one step under the node
  // lock: a loss marks its node lost before it walks the ports listed under
  // it, under that lock, so it either finds this port or was marked before
  // the check.
  ports_lock_.Acquire();
  // What was on its way to the old self comes through the proxy there.
  AddRoute(port.get(), port_descriptor.referring_node_name, source, false, 0, true);
  const bool peer_node_lost = IsLost(port_descriptor.peer_node_name);
  AddRoute(port.get(), port_descriptor.peer_node_name, source, peer_node_lost, 0, false, SIZE_MAX,
           port_descriptor.peer_port_name);
  const bool peer_remembered_dead =
      !peer_node_lost &&
      IsDeadProxy(port_descriptor.peer_node_name, port_descriptor.peer_port_name);
  const bool peer_gone = peer_node_lost || peer_remembered_dead;
  // Past what this node remembers, its node is asked, as at a re-pointing
  // (a node of the basic forms cannot say). What it remembers acts at
  // once: the port may move on to such a node before the answer comes.
  const bool ask_peer_held =
      !peer_gone && !limited_to_basic_forms_ && SawADeath() &&
      (port_descriptor.peer_node_name == name_ ||
       PeerReadsExtendedEvents(port_descriptor.peer_node_name));
  // loss.h, CameEndedPastBasicPeer.
  const bool came_ended_past_basic_peer =
      !peer_gone && !limited_to_basic_forms_ && port_descriptor.peer_closed &&
      (port_descriptor.flags & kPortDescriptorFlagEndedByLoss) != 0 &&
      PeerSaidBasicForms(port_descriptor.peer_node_name) &&
      // Read before this port is listed: another here, not this one.
      !ports_by_node_.NamingPort(port_descriptor.peer_node_name, port_descriptor.peer_port_name,
                                 /*asking=*/true)
           .empty();
  // Come from a proxy on a node of the basic forms announced dead already,
  // which that node does not act on: as if announced now.
  const bool referrer_gone =
      !peer_gone && IsBasicPeer(port_descriptor.referring_node_name) &&
      IsDeadProxy(port_descriptor.referring_node_name, port_descriptor.referring_port_name);

  DVLOG(2) << "Accepting port " << port_name
           << " [peer_closed=" << port->peer_closed
           << "; last_sequence_num_to_receive=" << port->last_sequence_num_to_receive << "]";

  Port::History& history = port->mutable_history();
  history.referring_node_name = port_descriptor.referring_node_name;
  history.referring_port_name = port_descriptor.referring_port_name;
  history.first_sequence_num_sent_here = port_descriptor.next_sequence_num_to_send;
  history.came_ended = port_descriptor.peer_closed;
  history.came_ended_by_loss = port_descriptor.peer_closed && !limited_to_basic_forms_ &&
                               (port_descriptor.flags & kPortDescriptorFlagEndedByLoss) != 0;
  history.awaits_basic_referrer_closing =
      port_descriptor.peer_closed && !limited_to_basic_forms_ &&
      port_descriptor.referring_node_name != name_ &&
      IsBasicPeer(port_descriptor.referring_node_name);
  // loss.h, ReferrerEndsAtPeersLoss.
  history.referrer_ends_at_peers_loss =
      peer_node_lost && !limited_to_basic_forms_ && !port_descriptor.peer_closed &&
      port_descriptor.referring_node_name != name_ &&
      port_descriptor.referring_node_name != port_descriptor.peer_node_name &&
      IsBasicPeer(port_descriptor.referring_node_name);
  if (ask_peer_held)
    history.peer_named_by = name_;
  // loss.h, AskerEndedAsDead.
  history.ended_at_remembered_dead = peer_remembered_dead && !limited_to_basic_forms_;
  // A peer on a node not marked, once this node has let a loss go, may be
  // on one lost past that memory (UnmarkedPeerNodeIsWrittenTo): the node is
  // kept with the port, for that loss told again (WrittenPastMemoryActsAsLost).
  const bool written_past_memory =
      !peer_gone && !limited_to_basic_forms_ && port_descriptor.peer_node_name != source &&
      LostPastMemory(port_descriptor.peer_node_name);
  if (written_past_memory)
    history.nodes_written_past_memory.push_back({port_descriptor.peer_node_name, true});

  // Silent until the message carrying it has been read.
  port->message_queue.set_signalable(false);
  // Sent from this node: the port it was sent from now forwards to it.
  if (port_descriptor.referring_node_name == name_)
    port->local_forwarders.push_back(port_descriptor.referring_port_name);

  int rv = AddPortWithName_Locked(port_name, port);
  if (rv != OK) {
    ports_lock_.Release();
    return rv;
  }
  {
    base::AutoLock lock(port->lock);
    UpdatePortsByNode(port_name, port.get());
  }
  ports_lock_.Release();
  if (port_checked_hook_for_testing_)
    port_checked_hook_for_testing_();

  delegate_->ForwardMessage(
      port_descriptor.referring_node_name,
      NewEvent(port_descriptor.referring_port_name, EventType::kPortAccepted, 0));
  // Its peer went before it came: as if lost now. So too a peer of the
  // basic forms past a loss's end (CameEndedPastBasicPeer).
  if (peer_gone || came_ended_past_basic_peer)
    DestroyAllPortsWithPeer(port_descriptor.peer_node_name, port_descriptor.peer_port_name);
  else if (referrer_gone)
    DestroyAllPortsWithPeer(port_descriptor.referring_node_name,
                            port_descriptor.referring_port_name);
  // Written to, such a node is lost again, which ends the port
  // (UnmarkedPeerNodeIsWrittenTo). Not the node the port came from, whose
  // loss comes behind it.
  if (ask_peer_held || written_past_memory) {
    AskPeerHeld(PortRef(port_name, port), port_descriptor.peer_node_name,
                port_descriptor.peer_port_name, kInvalidNodeName);
  }
  return OK;
}

int Node::WillSendMessage_Locked(const LockedPort& port,
                                 const PortName& port_name,
                                 Message* message,
                                 std::vector<PipeEnd>* ended,
                                 std::vector<ScopedMessage>* unreadable) {
  CHECK(message);
  // The node lock guards the carried ports' lookup and conversion.
  if (message->num_ports() > 0)
    ports_lock_.AssertAcquired();

  UserEventData* event = GetMutableEventData<UserEventData>(message);
  // A message forwarded by a proxy keeps its number.
  if (event->sequence_num == 0)
    event->sequence_num = port->next_sequence_num_to_send++;

  // Named before the carried ports are renamed for the peer; built only
  // when the line is logged.
  const std::string ports_text =
      DCHECK_IS_ON() && VLOG_IS_ON(4) ? PortsText(*message) : std::string();

  if (message->num_ports() > 0) {
    // Every carried port must be there and able to travel before any moves.
    std::vector<Port*> ports(message->num_ports());
    for (size_t i = 0; i < message->num_ports(); ++i) {
      scoped_refptr<Port> carried = GetPort_Locked(message->ports()[i]);
      CHECK(carried);
      // The node table keeps it alive while the node lock is held.
      ports[i] = carried.get();
      ports[i]->lock.Acquire();

      int error = OK;
      if (!OpenToUse(*ports[i]))
        error = ERROR_PORT_STATE_UNEXPECTED;
      else if (message->ports()[i] == port->peer_port_name)
        error = ERROR_PORT_CANNOT_SEND_ITS_PEER;

      if (error != OK) {
        for (size_t j = 0; j <= i; ++j)
          ports[j]->lock.Release();
        // The number goes to the next message instead.
        port->next_sequence_num_to_send--;
        return error;
      }
    }

    SendCarriedPorts_Locked(ports, port_name, port->peer_node_name, message, ended, unreadable);
    for (size_t i = 0; i < message->num_ports(); ++i)
      ports[i]->lock.Release();
  }

  DVLOG(4) << "Sending message " << event->sequence_num << " [ports=" << ports_text << "]"
           << " from " << PortAt{port_name, name_} << " to "
           << PortAt{port->peer_port_name, port->peer_node_name};

  GetMutableEventHeader(message)->port_name = port->peer_port_name;
  return OK;
}

void Node::SendCarriedPorts_Locked(const std::vector<Port*>& ports,
                                   const PortName& carrier,
                                   const NodeName& to_node_name,
                                   Message* message,
                                   std::vector<PipeEnd>* ended,
                                   std::vector<ScopedMessage>* unreadable) {
  ports_lock_.AssertAcquired();
  PortDescriptor* descriptors =
      GetMutablePortDescriptors(GetMutableEventData<UserEventData>(message));
  for (size_t i = 0; i < ports.size(); ++i) {
    // loss.h, AskAgainAtDeadPort, carrier.
    ports[i]->mutable_history().carried_by = carrier;
    WillSendPort(LockedPort(ports[i]), to_node_name, message->mutable_ports() + i,
                 descriptors + i, ended, unreadable);
  }
}

int Node::BeginProxying_Locked(const LockedPort& port, const PortName& port_name) {
  ports_lock_.AssertAcquired();
  if (port->state != Port::kBuffering)
    return OOPS(ERROR_PORT_STATE_UNEXPECTED);

  port->state = Port::kProxying;

  int rv = ForwardMessages_Locked(port, port_name);
  if (rv != OK)
    return rv;
  PassHeldDeadBehindSelf_Locked(port.get());

  if (port->remove_proxy_on_last_message) {
    MaybeRemoveProxy_Locked(port, port_name);
    ObserveClosureEventData data;
    data.last_sequence_num = port->last_sequence_num_to_receive;
    delegate_->ForwardMessage(
        port->peer_node_name,
        NewInternalMessage(port->peer_port_name, EventType::kObserveClosure, data));
  } else {
    InitiateProxyRemoval(port, port_name);
  }
  return OK;
}

int Node::BeginProxying(PortRef port_ref) {
  Port* port = port_ref.port();
  {
    base::AutoLock ports_lock(ports_lock_);
    base::AutoLock lock(port->lock);
    if (port->state != Port::kBuffering)
      return OOPS(ERROR_PORT_STATE_UNEXPECTED);
    port->state = Port::kProxying;
    int rv = ForwardMessages_Locked(LockedPort(port), port_ref.name());
    if (rv != OK)
      return rv;
    PassHeldDeadBehindSelf_Locked(port);
  }

  bool should_remove;
  bool announce_dead = false;
  bool self_hears_peer_dead = false;
  PipeEnd basic_referrer = {kInvalidNodeName, kInvalidPortName, 0};
  NodeName peer_node_name;
  ScopedMessage closure_message;
  {
    base::AutoLock lock(port->lock);
    if (port->state != Port::kProxying)
      return OOPS(ERROR_PORT_STATE_UNEXPECTED);

    should_remove = port->remove_proxy_on_last_message;
    if (should_remove) {
      // Closure is known: no ObserveProxy round is needed. Told to end
      // before what it held, it has just forwarded that all the same, and
      // the port there may read it: the closing, behind it, says so.
      peer_node_name = port->peer_node_name;
      ObserveClosureEventData data;
      data.last_sequence_num = port->last_sequence_num_to_receive;
      if (!limited_to_basic_forms_)
        data.last_sequence_num =
            std::max(data.last_sequence_num, port->message_queue.next_sequence_num() - 1);
      // Short of its last number, with the proxy it left on a node of the
      // basic forms waiting for it, and gone on to such a node, whose new
      // self closes unannounced: it ends here after what it forwarded.
      if (!limited_to_basic_forms_ && LeavesReferrerWaiting(port) &&
          IsBasicPeer(peer_node_name)) {
        port->last_sequence_num_to_receive = port->message_queue.next_sequence_num() - 1;
        data.last_sequence_num = port->last_sequence_num_to_receive;
        announce_dead = true;
      }
      if (port->history().awaits_basic_referrer_closing) {
        basic_referrer = BasicReferrerOf(port);
        basic_referrer.last_sequence_num_sent = port->last_sequence_num_to_receive;
      }
      // loss.h, HeldClosingToSelfOfLostPeer.
      self_hears_peer_dead = !limited_to_basic_forms_ &&
                             port->history().selfs_peer_lost_behind_held_closing &&
                             IsBasicPeer(peer_node_name) &&
                             data.last_sequence_num == port->message_queue.next_sequence_num() - 1;
      closure_message = NewInternalMessage(port->peer_port_name, EventType::kObserveClosure, data);
    } else {
      InitiateProxyRemoval(LockedPort(port), port_ref.name());
    }
  }

  if (should_remove) {
    // Kept until that proxy's closing comes, here or once gone.
    if (basic_referrer.peer_node_name != kInvalidNodeName) {
      Remember(&gone_from_basic_, port_ref.name(), basic_referrer.peer_node_name,
               basic_referrer.peer_port_name, basic_referrer.last_sequence_num_sent);
    }
    // HeldClosingToSelfOfLostPeer: the self's node hears its peer dead in
    // place of the closing.
    if (self_hears_peer_dead)
      EndPipeAtProxy(port_ref.name(), /*self_hears_peer_dead=*/true);
    else
      TryRemoveProxy(port_ref);
    // Its death lets the proxy it left go.
    if (announce_dead)
      AnnounceDeadProxy(name_, port_ref.name());
    if (!self_hears_peer_dead)
      delegate_->ForwardMessage(peer_node_name, std::move(closure_message));
  }
  return OK;
}

int Node::ForwardMessages_Locked(const LockedPort& port, const PortName& port_name) {
  ports_lock_.AssertAcquired();
  for (;;) {
    ScopedMessage message;
    port->message_queue.GetNextMessage(&message, nullptr);
    if (!message)
      break;
    int rv = WillSendMessage_Locked(port, port_name, message.get());
    if (rv != OK)
      return rv;
    delegate_->ForwardMessage(port->peer_node_name, std::move(message));
  }
  return OK;
}

ObserveProxyEventData Node::ProxyRemovalEvent(const LockedPort& port,
                                              const PortName& port_name,
                                              uint32_t flags) {
  ObserveProxyEventData data = {};
  data.flags = flags;
  data.proxy_node_name = name_;
  data.proxy_port_name = port_name;
  data.proxy_to_node_name = port->peer_node_name;
  data.proxy_to_port_name = port->peer_port_name;
  // A sent port's new self goes on numbering where it left off.
  data.proxy_to_first_sequence_num =
      port->history().merge_proxy ? 0 : port->next_sequence_num_to_send;
  return data;
}

Node::ObserveProxyToSend Node::RetryOf(const LockedPort& port, const PortName& port_name) {
  return {port->peer_node_name, port->peer_port_name,
          ProxyRemovalEvent(port, port_name, kObserveProxyFlagRetry)};
}

void Node::ForwardObserveProxies(const std::vector<ObserveProxyToSend>& events) {
  for (const ObserveProxyToSend& e : events)
    ForwardObserveProxy(e.node_name, e.port_name, e.event);
}

void Node::InitiateProxyRemoval(const LockedPort& port, const PortName& port_name) {
  // The event travels forward around the cycle to the port whose peer is
  // this proxy.
  ObserveProxyEventData data = ProxyRemovalEvent(port, port_name);
  // With a route lost, the closing that would tell it of a port of the
  // cycle gone may have vanished with that node: it asks as a retry, which
  // such a gap answers.
  if (port->has_lost_route && !limited_to_basic_forms_ &&
      PeerReadsExtendedEvents(port->peer_node_name)) {
    data.flags = kObserveProxyFlagRetry;
  }
  // loss.h, OwnRetryStoppedEnds.
  port->mutable_history().own_event_retry = data.flags == kObserveProxyFlagRetry;
  // OwnEventDroppedAtDeadPeer: where the self passes it on.
  if (port->history().basic_self_peer_node_name != kInvalidNodeName &&
      IsBasicPeer(port->peer_node_name)) {
    Port::History& history = port->mutable_history();
    history.own_event_via_node_name = history.basic_self_peer_node_name;
    history.own_event_via_port_name = history.basic_self_peer_port_name;
    UpdatePortsByNode(port_name, port.get());
  }
  ForwardObserveProxy(port->peer_node_name, port->peer_port_name, data);
}

void Node::MaybeRemoveProxy_Locked(const LockedPort& port,
                                   const PortName& port_name,
                                   std::vector<ScopedMessage>* leftover) {
  ports_lock_.AssertAcquired();
  DCHECK(port->state == Port::kProxying);

  // Removable once it has forwarded the last message that can still come.
  if (port->remove_proxy_on_last_message &&
      !CanAcceptMoreMessagesLocked(port.get(), limited_to_basic_forms_)) {
    // Behind the last it forwarded: the port may wait on it at a gap.
    TellForwardedAll(port, port_name);
    SendHeldClosing(port.get());
    // What it still holds is past the pipe's end: its ports go with it.
    if (leftover)
      port->message_queue.TakeMessagesAfter(0, leftover);
    ErasePort_Locked(port_name);
    if (port->send_on_proxy_removal) {
      NodeName to_node = port->send_on_proxy_removal->first;
      ScopedMessage message = std::move(port->send_on_proxy_removal->second);
      port->send_on_proxy_removal.reset();
      delegate_->ForwardMessage(to_node, std::move(message));
    }
  } else {
    DVLOG(2) << "Cannot remove port " << PortAt{port_name, name_}
             << " now; waiting for more messages";
  }
}

void Node::SendHeldClosing(Port* port) {
  port->lock.AssertAcquired();
  if (!port->history().closing_held_for_basic_self)
    return;
  port->mutable_history().closing_held_for_basic_self = false;
  ForwardObserveClosure(port->peer_node_name, port->peer_port_name,
                        std::max(port->last_sequence_num_to_receive,
                                 port->message_queue.next_sequence_num() - 1),
                        0);
}

void Node::TryRemoveProxy(PortRef port_ref) {
  Port* port = port_ref.port();
  bool should_erase = false;
  bool announce_dead = false;
  std::tuple<NodeName, NodeName, PortName> given_peer;
  std::unique_ptr<std::pair<NodeName, ScopedMessage>> removal_message;
  std::vector<ScopedMessage> leftover;
  {
    base::AutoLock lock(port->lock);
    // Already gone through another path.
    if (port->state == Port::kClosed)
      return;
    CHECK(port->state == Port::kProxying);

    if (port->remove_proxy_on_last_message) {
      if (!CanAcceptMoreMessagesLocked(port, limited_to_basic_forms_)) {
        should_erase = true;
        announce_dead = GoesAsDeadProxy(port);
        // Its new self may have moved on unseen with that peer, the closing
        // vanishing with the self's node (AnnouncePeersGivenToLost).
        const Port::History& history = port->history();
        if (!limited_to_basic_forms_ && port->peer_closed &&
            history.self_given_peer_node_name != kInvalidNodeName) {
          given_peer = std::make_tuple(port->peer_node_name, history.self_given_peer_node_name,
                                       history.self_given_peer_port_name);
        }
        TellForwardedAll(LockedPort(port), port_ref.name());
        SendHeldClosing(port);
        removal_message = std::move(port->send_on_proxy_removal);
        // What it still holds is past the pipe's end: its ports go with it.
        port->message_queue.TakeMessagesAfter(0, &leftover);
      } else {
        DVLOG(2) << "Cannot remove port " << PortAt{port_ref.name(), name_}
                 << " now; waiting for more messages";
      }
    }
  }

  if (should_erase)
    ErasePort(port_ref.name());
  if (std::get<0>(given_peer) != kInvalidNodeName &&
      GivenPeerEnded(std::get<1>(given_peer), std::get<2>(given_peer)))
    Remember(&given_peers_closed_into_, std::get<0>(given_peer), std::get<1>(given_peer),
             std::get<2>(given_peer));
  if (removal_message)
    delegate_->ForwardMessage(removal_message->first, std::move(removal_message->second));
  ClosePortsCarried(this, leftover);
  // A port here may point at it too.
  if (announce_dead)
    AnnounceDeadAndEndHere(name_, port_ref.name());
}

ScopedMessage Node::NewEvent(const PortName& port_name, EventType type, size_t data_size) {
  ScopedMessage message;
  delegate_->AllocMessage(sizeof(EventHeader) + data_size, &message);
  CHECK(message);
  EventHeader* header = GetMutableEventHeader(message.get());
  header->type = type;
  header->padding = 0;
  header->port_name = port_name;
  return message;
}

}  // namespace ports
}  // namespace edk
}  // namespace tether
