#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/logging.h"
#include "gtest/gtest.h"
#include "tether/edk/system/ports/event.h"
#include "tether/edk/system/ports/node.h"
#include "tether/edk/system/ports/ports_test_util.h"

namespace tether {
namespace edk {
namespace ports {
namespace {

// The transport as the node controller gives it to its ports node:
//  - one channel for each ordered pair of nodes, and each node's own queue;
//    a channel delivers in the order written, channels interleave freely;
//  - a broadcast goes to the broker, which acts on it and relays a copy to
//    every node it has not seen lost, the sender included;
//  - a lost node does nothing more. Each channel from it delivers a prefix
//    of what it had written, then its receiver learns of the loss, every
//    node at its own moment, and from then on takes it for a node of the
//    basic forms, as the node controller unmarks a peer it drops before it
//    hands its loss to the ports node; what is written to it, before or
//    after, is gone;
//  - a node other than the broker that writes to a node it knows lost asks
//    the broker for it, and is told once more that it is lost; the broker
//    tells itself again when it next loses a peer, and at once when its
//    ports node no longer holds that node lost;
//  - with many losses at once (a schedule's "k" of K), a node is lost with
//    K short-lived companions, each holding, for every other live node, the
//    far end of a pipe from there and the new self of a pipe end sent from
//    there, which that node's proxy, accepted, still points at; every live
//    node learns of the companions' losses as it learns of that node's,
//    just after it, so that each loss memory a node keeps overflows. A
//    companion is only a name: it answers the pipe end with its acceptance,
//    as a node does, and the rest it is sent goes with it.
// The ports protocol holds over this for each pipe: a side on a live node
// reads the other's messages in order, none twice and none invented, and
// either every message sent before the first that went with a lost node or
// its peer closed; it sees its peer closed once the other side is gone or
// something sent to it is missing; once both ends and every carrier close,
// no live node keeps a port or a parked message; and all this comes within
// a bounded number of events. A pipe to a companion sees its peer closed
// too, and leaves nothing once closed; however many losses come at once.

constexpr size_t kMaxEvents = 20000;
// The payload of the message that sends a pipe end to a companion.
constexpr char kCompanionTag[] = "K";
// For a network's basic node: every node is limited to the basic forms.
constexpr int kEveryNodeBasic = -2;
// An ObserveProxy in the basic form: header and the four names.
constexpr size_t kBasicObserveProxySize = sizeof(EventHeader) + kShortObserveProxyEventDataSize;

NodeName NodeNameOf(int index) {
  return NodeName(index + 1, 1);
}
int IndexOf(const NodeName& name) {
  return static_cast<int>(name.v1) - 1;
}

std::string NodeText(const NodeName& name) {
  return name == kInvalidNodeName ? "-" : "n" + std::to_string(IndexOf(name));
}
// Port names are made as (node + 1, counter).
std::string PortText(const PortName& name) {
  if (name == kInvalidPortName)
    return "-";
  return std::to_string(name.v1 - 1) + "." + std::to_string(name.v2);
}

std::string PayloadText(const Message& message) {
  return static_cast<const TestMessage&>(message).payload();
}

std::string Describe(const Message& message) {
  const EventHeader* header = GetEventHeader(message);
  std::ostringstream text;
  switch (header->type) {
    case EventType::kUser: {
      const UserEventData* event = GetEventData<UserEventData>(message);
      text << "User " << PayloadText(message) << " #" << event->sequence_num;
      for (size_t i = 0; i < message.num_ports(); ++i)
        text << " carrying " << PortText(message.ports()[i]);
      break;
    }
    case EventType::kPortAccepted:
      text << "PortAccepted";
      break;
    case EventType::kObserveProxy: {
      ObserveProxyEventData event = {};
      memcpy(&event, GetEventData<ObserveProxyEventData>(message),
             std::min(sizeof(event), message.num_header_bytes() - sizeof(EventHeader)));
      text << (header->port_name == kInvalidPortName ? "ObserveProxy broadcast" : "ObserveProxy")
           << " proxy " << PortText(event.proxy_port_name) << "@"
           << NodeText(event.proxy_node_name) << " -> " << PortText(event.proxy_to_port_name)
           << "@" << NodeText(event.proxy_to_node_name);
      if (message.num_header_bytes() > kBasicObserveProxySize) {
        text << " first " << event.proxy_to_first_sequence_num << " flags " << event.flags
             << " hops " << event.hops;
      }
      break;
    }
    case EventType::kObserveProxyAck:
    case EventType::kLostProxyAck: {
      const uint64_t last = GetEventData<ObserveProxyAckEventData>(message)->last_sequence_num;
      text << (header->type == EventType::kLostProxyAck ? "LostProxyAck" : "ObserveProxyAck")
           << " last " << last;
      // The words at the top of the range are no counts: name them, so that
      // a trace does not read as an underflow.
      if (last == kInvalidSequenceNum)
        text << " (none)";
      else if (last == kLostProxyAckPeerGone)
        text << " (peer gone)";
      else if (last == kLostProxyAckRetryPeerGone)
        text << " (retry found peer gone)";
      else if (last == kLostProxyAckRetryStoppedAtBasicPeer)
        text << " (retry stopped at basic peer)";
      break;
    }
    case EventType::kObserveClosure:
      text << "ObserveClosure last "
           << GetEventData<ObserveClosureEventData>(message)->last_sequence_num;
      if (message.num_header_bytes() > sizeof(EventHeader) + sizeof(ObserveClosureEventData))
        text << " flags " << GetEventData<FlaggedObserveClosureEventData>(message)->flags;
      break;
    case EventType::kMergePort:
      text << "MergePort new "
           << PortText(GetEventData<MergePortEventData>(message)->new_port_name);
      break;
    default:
      text << "event " << static_cast<uint32_t>(header->type);
  }
  if (header->port_name != kInvalidPortName)
    text << " to " << PortText(header->port_name);
  text << " (" << message.num_header_bytes() << " bytes)";
  return text.str();
}

class ModelNetwork;

// When the model's nodes mark what a peer reads. On the real transport a
// node marks a peer at its introduction, and what it sent there before is
// queued in the basic forms, since an unmarked peer reads as one of them.
enum class LateMarks {
  // Every pair is marked at setup, as if introduced before anything.
  kNone,
  // A node of the basic forms is marked at the others at the first event
  // between the two.
  kBasic,
  // Every pair is, extended nodes too: until then each takes the other
  // for one of the basic forms. Not the broker's pairs: a node is the
  // broker's peer from its handshake, before it can name a port there.
  kAll,
};

LateMarks LateMarksFromEnvironment() {
  static const LateMarks marks = [] {
    const char* late = getenv("ORBELLE_PORTS_SCHEDULE_LATE_MARK");
    if (!late)
      return LateMarks::kNone;
    return std::string(late) == "all" ? LateMarks::kAll : LateMarks::kBasic;
  }();
  return marks;
}

class ModelNode : public TestNodeDelegate {
 public:
  ModelNode(ModelNetwork* network, int index)
      : TestNodeDelegate(index + 1), network_(network), index_(index),
        node_(NodeNameOf(index), this) {}

  Node& node() { return node_; }
  int index() const { return index_; }

  void ForwardMessage(const NodeName& node, ScopedMessage message) override;
  void BroadcastMessage(ScopedMessage message) override;

 private:
  ModelNetwork* const network_;
  const int index_;
  Node node_;
};

// The transport above. It follows each user message by its payload, to
// tell which went with a lost node.
class ModelNetwork {
 public:
  // |basic_node|, when not -1, is limited to the basic forms: every other
  // node marks it as reading those only, and it marks every other node so.
  // Every node is, when it is kEveryNodeBasic.
  ModelNetwork(int num_nodes,
               int basic_node,
               std::vector<std::string>* trace,
               LateMarks late_marks = LateMarksFromEnvironment())
      : basic_node_(basic_node), trace_(trace), late_marks_(late_marks) {
    for (int i = 0; i < num_nodes; ++i)
      nodes_.emplace_back(new ModelNode(this, i));
    lost_.assign(num_nodes, false);
    knows_lost_.assign(num_nodes, std::vector<bool>(num_nodes, false));
    asking_.assign(num_nodes, std::vector<bool>(num_nodes, false));
    saw_a_loss_.assign(num_nodes, false);
    channels_.resize(num_nodes);
    for (auto& row : channels_)
      row.resize(num_nodes);
    held_.assign(num_nodes, std::vector<bool>(num_nodes, false));
    marked_.assign(num_nodes, std::vector<bool>(num_nodes, false));
    for (int a = 0; a < num_nodes; ++a) {
      for (int b = 0; b < num_nodes; ++b) {
        // What a node sends itself crosses no wire.
        // Late, a pair is marked at the first event between the two, as
        // the node controller marks a peer at an introduction that what
        // was queued for it waited on.
        if (a != b && MarkedLate(a, b))
          continue;
        marked_[a][b] = true;
        nodes_[a]->node().SetPeerReadsExtendedEvents(NodeNameOf(b),
                                                     (!basic(a) && !basic(b)) || a == b);
      }
    }
    for (int i = 0; i < num_nodes; ++i) {
      if (basic(i))
        nodes_[i]->node().SetLimitedToBasicFormsForTesting();
      // Node 0 relays the broadcasts.
      if (i != 0)
        nodes_[i]->node().SetBroker(NodeNameOf(0));
    }
  }

  bool basic(int i) const { return basic_node_ == kEveryNodeBasic || i == basic_node_; }

  // The schedule's nodes; companions are numbered after them.
  int size() const { return static_cast<int>(nodes_.size()); }
  Node& node(int i) { return nodes_[i]->node(); }
  bool lost(int i) const { return lost_[i]; }
  // Whether a node broadcast |port| on node |i| dead.
  bool AnnouncedDead(int i, const PortName& port) const {
    return announced_dead_.count(std::make_pair(i, port)) > 0;
  }
  size_t delivered() const { return delivered_; }
  bool storm() const { return delivered_ >= max_events_; }
  size_t max_events() const { return max_events_; }
  // For a test whose honest traffic is larger than a schedule's.
  void set_max_events(size_t events) { max_events_ = events; }
  int companions() const { return companions_; }
  int extended_to_basic() const { return extended_to_basic_; }
  // The most hops an ObserveProxy delivered had made.
  uint32_t most_hops() const { return most_hops_; }
  // Whether node |i| had heard of a loss, by the time it was lost if it was.
  bool SawALoss(int i) const { return saw_a_loss_[i]; }
  void Note(const std::string& line) {
    if (trace_)
      trace_->push_back(line);
  }

  // Where a user message is: on a node, on its way, gone with a lost node,
  // or read.
  enum : int { kOnItsWay = -1, kWentWithLostNode = -2, kRead = -3 };
  void Place(const std::string& tag, int where) { where_[tag] = where; }
  void Forget(const std::string& tag) { where_.erase(tag); }
  int WhereIs(const std::string& tag) const {
    auto it = where_.find(tag);
    return it == where_.end() ? kRead : it->second;
  }
  // The ports a user message carried, named as where it was last delivered.
  bool Carried(const std::string& tag, const PortName& port) const {
    auto it = carried_.find(tag);
    return it != carried_.end() &&
           std::find(it->second.begin(), it->second.end(), port) != it->second.end();
  }

  void Hold(int from, int to, bool hold) { held_[from][to] = hold; }

  void Write(int from, const NodeName& to_name, ScopedMessage message) {
    const int to = IndexOf(to_name);
    if (lost_[from])
      return;
    if (to != from && knows_lost_[from][to]) {
      if (trace_)
        Note("  n" + std::to_string(from) + " writes to n" + std::to_string(to) +
             ", known lost: " + Describe(*message));
      WentWithLostNode(*message);
      if (from == 0) {
        broker_owes_retelling_.insert(to);
        // As the node controller loses again a node it cannot reach, once
        // its ports node no longer holds it lost.
        if (!asking_[0][to] && !node(0).WasLost(NodeNameOf(to))) {
          asking_[0][to] = true;
          Push(0, 0, Item{Item::kToldLost, nullptr, to});
        }
      } else if (!asking_[from][to]) {
        asking_[from][to] = true;
        Push(from, 0, Item{Item::kAskForLost, nullptr, to});
      }
      return;
    }
    if (to >= size()) {
      // A companion, soon lost, answers only what AddCompanions sends it.
      WentWithLostNode(*message);
      return;
    }
    PostEvent(from, to, std::move(message));
  }

  void Broadcast(int from, ScopedMessage message) {
    if (lost_[from])
      return;
    if (GetEventHeader(*message)->type == EventType::kObserveProxy) {
      ObserveProxyEventData event = {};
      memcpy(&event, GetEventData<ObserveProxyEventData>(*message),
             std::min(sizeof(event), message->num_header_bytes() - sizeof(EventHeader)));
      announced_dead_.emplace(IndexOf(event.proxy_node_name), event.proxy_port_name);
    }
    if (from == 0) {
      Relay(*message, 0);
      return;
    }
    Push(from, 0, Item{Item::kBroadcast, std::move(message), from});
  }

  // Loses |index|: each channel from it keeps the first |keep(to, length)|
  // of what it holds, then tells its receiver. Returns how many each kept.
  std::vector<size_t> Lose(int index, const std::function<size_t(int, size_t)>& keep) {
    Note("LOSE n" + std::to_string(index));
    lost_[index] = true;
    for (int companion : lost_with_[index])
      lost_[companion] = true;
    std::vector<size_t> kept_by(size(), 0);
    for (int a = 0; a < size(); ++a) {
      for (int b = 0; b < size(); ++b) {
        std::deque<Item>& channel = channels_[a][b];
        size_t kept = 0;
        if (a == index && b != index)
          kept = kept_by[b] = std::min(channel.size(), keep(b, channel.size()));
        else if (a != index && b != index)
          continue;
        for (size_t i = kept; i < channel.size(); ++i) {
          if (channel[i].message)
            WentWithLostNode(*channel[i].message);
        }
        while (channel.size() > kept)
          channel.pop_back();
        if (a == index && b != index && !lost_[b])
          channel.push_back(Item{Item::kLoss, nullptr, index});
      }
    }
    for (auto& entry : where_) {
      if (entry.second == index)
        entry.second = kWentWithLostNode;
    }
    return kept_by;
  }

  // Makes |count| companions for |index| to be lost with: for each other
  // live node, a pipe from there to the companion, and a pipe end sent from
  // there to it, which it accepts; the sender's proxy's event is on its
  // way. A companion is a name: what it is sent goes with it, and all it
  // sends is that acceptance, as a node would.
  void AddCompanions(int index, int count) {
    std::vector<int>& group = lost_with_[index];
    for (int k = 0; k < count; ++k) {
      const int companion = size() + companions_++;
      lost_.push_back(false);
      for (int a = 0; a < size(); ++a) {
        knows_lost_[a].push_back(false);
        asking_[a].push_back(false);
        node(a).SetPeerReadsExtendedEvents(NodeNameOf(companion), !basic(a) && !basic(companion));
      }
      group.push_back(companion);
    }
    max_events_ += static_cast<size_t>(count) * (size() + 1) * (size() + 1) * 2;
    for (int at = 0; at < size(); ++at) {
      if (at == index || lost_[at])
        continue;
      for (int companion : group) {
        // The companion's ports, named as it would name them.
        const PortName far_end(companion + 1, 2 * at + 1), kept(companion + 1, 2 * at + 2);
        PortRef end, sent;
        node(at).CreateUninitializedPort(&end);
        node(at).InitializePort(end, NodeNameOf(companion), far_end);
        node(at).CreateUninitializedPort(&sent);
        node(at).InitializePort(sent, NodeNameOf(companion), kept);
        companion_ends_.emplace_back(at, end);
        node(at).SendMessage(end, NewUserMessage(kCompanionTag, {sent.name()}));
        std::unique_ptr<TestMessage> accepted(new TestMessage(sizeof(EventHeader)));
        GetMutableEventHeader(accepted.get())->type = EventType::kPortAccepted;
        GetMutableEventHeader(accepted.get())->port_name = sent.name();
        ++delivered_;
        DeliverEvent(companion, at, std::move(accepted));
      }
    }
  }

  // Whether every live node's end of a pipe to a companion sees it closed,
  // and closes it; the first node where one does not, or -1.
  int CloseCompanionEnds() {
    int untold = -1;
    for (const auto& end : companion_ends_) {
      if (lost_[end.first])
        continue;
      PortStatus status;
      if (untold < 0 &&
          (node(end.first).GetStatus(end.second, &status) != OK || !status.peer_closed)) {
        untold = end.first;
      }
      node(end.first).ClosePort(end.second);
    }
    companion_ends_.clear();
    return untold;
  }

  bool HasReady() const {
    for (int a = 0; a < size(); ++a) {
      for (int b = 0; b < size(); ++b) {
        if (!channels_[a][b].empty() && !held_[a][b])
          return true;
      }
    }
    return false;
  }
  size_t Pending(int from, int to) const { return channels_[from][to].size(); }

  // Delivers the next item of the |pick|-th channel that has one, and says
  // which channel that was.
  bool DeliverOne(uint32_t pick, std::pair<int, int>* which) {
    if (storm())
      return false;
    std::vector<std::pair<int, int>> ready;
    for (int a = 0; a < size(); ++a) {
      for (int b = 0; b < size(); ++b) {
        if (!channels_[a][b].empty() && !held_[a][b])
          ready.emplace_back(a, b);
      }
    }
    if (ready.empty())
      return false;
    *which = ready[pick % ready.size()];
    DeliverFrom(which->first, which->second);
    return true;
  }

  LateMarks late_marks() const { return late_marks_; }
  // Whether |a| marks |b| only at the first event between the two.
  bool MarkedLate(int a, int b) const {
    if (late_marks_ == LateMarks::kAll)
      return a != 0 && b != 0;
    return late_marks_ == LateMarks::kBasic && !basic(a) && basic(b);
  }

  // Delivers the next item on the channel from |from| to |to|.
  bool DeliverFrom(int from, int to) {
    std::deque<Item>& channel = channels_[from][to];
    if (channel.empty() || storm())
      return false;
    Item item = std::move(channel.front());
    channel.pop_front();
    ++delivered_;
    if (late_marks_ != LateMarks::kNone && item.kind == Item::kEvent && from != to &&
        from < size() && to < size()) {
      // Once, as an introduction is: a lost peer is never introduced.
      for (const auto& pair : {std::make_pair(from, to), std::make_pair(to, from)}) {
        const int a = pair.first, b = pair.second;
        if (!marked_[a][b] && !knows_lost_[a][b] && !lost_[a]) {
          marked_[a][b] = true;
          node(a).SetPeerReadsExtendedEvents(NodeNameOf(b), !basic(a) && !basic(b));
          // What waited for the introduction is written now, in the forms
          // it says; the event taken off the channel waited too.
          const bool extended = node(a).PeerReadsExtendedEvents(NodeNameOf(b));
          for (Item& waiting : channels_[a][b])
            PickForm(&waiting.message, extended);
          if (a == from && b == to)
            PickForm(&item.message, extended);
        }
      }
    }
    // Text only for a trace: most runs keep none.
    const std::string prefix =
        trace_ ? "n" + std::to_string(from) + "->n" + std::to_string(to) + ": " : std::string();
    switch (item.kind) {
      case Item::kEvent:
        if (trace_)
          Note(prefix + Describe(*item.message));
        DeliverEvent(from, to, std::move(item.message));
        break;
      case Item::kBroadcast: {
        if (trace_)
          Note(prefix + "broadcast " + Describe(*item.message));
        saw_a_loss_[0] = true;
        ScopedMessage marked = Relay(*item.message, from);
        ScopedMessage taken = marked ? std::move(marked) : std::move(item.message);
        taken->set_source_node(NodeNameOf(from));
        node(0).AcceptMessage(std::move(taken));
        break;
      }
      case Item::kLoss:
        Note(prefix + "n" + std::to_string(to) + " learns n" + std::to_string(item.about) +
             " is lost" +
             (lost_with_[item.about].empty()
                  ? std::string()
                  : ", with " + std::to_string(lost_with_[item.about].size()) + " companions"));
        saw_a_loss_[to] = true;
        LearnLost(to, item.about);
        for (int companion : lost_with_[item.about])
          LearnLost(to, companion);
        if (to == 0) {
          broker_owes_retelling_.erase(item.about);
          for (int companion : lost_with_[item.about])
            broker_owes_retelling_.erase(companion);
          std::set<int> retell;
          retell.swap(broker_owes_retelling_);
          for (int other : retell) {
            Note("  the broker drops what it wrote to n" + std::to_string(other));
            node(0).LostConnectionToNode(NodeNameOf(other));
          }
        }
        break;
      case Item::kAskForLost:
        Note(prefix + "asks the broker for n" + std::to_string(item.about));
        Push(0, from, Item{Item::kToldLost, nullptr, item.about});
        break;
      case Item::kToldLost:
        Note(prefix + "n" + std::to_string(to) + " is told n" + std::to_string(item.about) +
             " cannot be reached");
        asking_[to][item.about] = false;
        saw_a_loss_[to] = true;
        node(to).LostConnectionToNode(NodeNameOf(item.about));
        break;
    }
    return true;
  }

  // Hands |message|, come from |from|, to |to|.
  void DeliverEvent(int from, int to, ScopedMessage message) {
    const bool companion = from >= size();
    if (GetEventHeader(*message)->type == EventType::kUser && !companion) {
      where_[PayloadText(*message)] = to;
      carried_[PayloadText(*message)].assign(
          message->ports(), message->ports() + message->num_ports());
    }
    if (GetEventHeader(*message)->type == EventType::kObserveProxy) {
      ObserveProxyEventData event = {};
      memcpy(&event, GetEventData<ObserveProxyEventData>(*message),
             std::min(sizeof(event), message->num_header_bytes() - sizeof(EventHeader)));
      if (message->num_header_bytes() > kBasicObserveProxySize)
        most_hops_ = std::max(most_hops_, event.hops);
      // A dead port's announcement comes from a node that saw a loss,
      // and may reach this one ahead of its own word of it.
      if (event.proxy_to_node_name == kInvalidNodeName && !companion)
        saw_a_loss_[to] = true;
    }
    if (basic(to) && from != to && !IsBasicEvent(*message)) {
      ++extended_to_basic_;
      Note("  ^ not a basic form: a node limited to them drops its sender");
      WentWithLostNode(*message);
      return;
    }
    if (from != to && !ParsesOnTheWire(*message)) {
      ++extended_to_basic_;
      Note("  ^ malformed: its receiver drops its sender");
      WentWithLostNode(*message);
      return;
    }
    if (from != to)
      message->set_source_node(NodeNameOf(from));
    node(to).AcceptMessage(std::move(message));
  }

  // Each channel in order, channels in turn, until none has anything.
  void DeliverAll() {
    for (bool any = true; any;) {
      any = false;
      for (int a = 0; a < size(); ++a) {
        for (int b = 0; b < size(); ++b) {
          if (!held_[a][b] && DeliverFrom(a, b))
            any = true;
        }
      }
    }
  }

 private:
  struct Item {
    enum Kind { kEvent, kBroadcast, kLoss, kAskForLost, kToldLost } kind;
    ScopedMessage message;
    int about;
  };

  // As the node controller drops a peer: unmarked first, then lost.
  void LearnLost(int at, int lost) {
    knows_lost_[at][lost] = true;
    asking_[at][lost] = false;
    node(at).UnmarkPeer(NodeNameOf(lost));
    node(at).LostConnectionToNode(NodeNameOf(lost));
  }

  // An event written before its receiver's introduction, in the forms the
  // introduction said.
  static void PickForm(ScopedMessage* message, bool extended) {
    if (!*message || !(*message)->has_extended_form())
      return;
    ScopedMessage form = (*message)->TakeExtendedForm();
    if (extended)
      *message = std::move(form);
  }

  void Push(int from, int to, Item item) {
    if (lost_[to] || lost_[from]) {
      if (item.message)
        WentWithLostNode(*item.message);
      return;
    }
    channels_[from][to].push_back(std::move(item));
  }
  void PostEvent(int from, int to, ScopedMessage message) {
    if (GetEventHeader(*message)->type == EventType::kUser)
      where_[PayloadText(*message)] = kOnItsWay;
    Push(from, to, Item{Item::kEvent, std::move(message), -1});
  }
  // The broker's copies of a broadcast from |from|, for every node it
  // still has, marked as the node controller marks them; the marked form
  // when the broker takes it too, else null.
  ScopedMessage Relay(const Message& message, int from) {
    ScopedMessage marked = node(0).MarkedAnnouncedInStead(message, NodeNameOf(from));
    for (int to = 1; to < size(); ++to) {
      if (!knows_lost_[0][to]) {
        const bool reads_mark = marked && node(0).PeerReadsExtendedEvents(NodeNameOf(to));
        PostEvent(0, to, CopyEvent(reads_mark ? *marked : message));
      }
    }
    return marked;
  }
  void WentWithLostNode(const Message& message) {
    if (GetEventHeader(message)->type == EventType::kUser)
      where_[PayloadText(message)] = kWentWithLostNode;
  }

  std::vector<std::unique_ptr<ModelNode>> nodes_;
  const int basic_node_;
  std::vector<std::string>* const trace_;
  std::vector<bool> lost_;
  // [a][b]: a has learnt that b is lost.
  std::vector<std::vector<bool>> knows_lost_;
  // [a][b]: a asked the broker for b and has had no answer.
  std::vector<std::vector<bool>> asking_;
  std::vector<bool> saw_a_loss_;
  std::set<int> broker_owes_retelling_;
  std::vector<std::vector<std::deque<Item>>> channels_;
  std::vector<std::vector<bool>> held_;
  // [a][b]: a has marked what b reads.
  std::vector<std::vector<bool>> marked_;
  const LateMarks late_marks_;
  std::map<std::string, int> where_;
  std::map<std::string, std::vector<PortName>> carried_;
  std::set<std::pair<int, PortName>> announced_dead_;
  size_t delivered_ = 0;
  size_t max_events_ = kMaxEvents;
  int extended_to_basic_ = 0;
  int companions_ = 0;
  // The companions each node is lost with.
  std::map<int, std::vector<int>> lost_with_;
  // On each live node, the end of a pipe to a companion.
  std::vector<std::pair<int, PortRef>> companion_ends_;
  uint32_t most_hops_ = 0;
};

void ModelNode::ForwardMessage(const NodeName& node, ScopedMessage message) {
  network_->Write(index_, node, std::move(message));
}

void ModelNode::BroadcastMessage(ScopedMessage message) {
  network_->Broadcast(index_, std::move(message));
}

// What a pipe's schedule ended in. All but |dropped_unlost| are faults.
struct Outcome {
  // A side on a live node neither has everything sent to it nor sees its
  // peer closed, though nothing more will come; or a pipe to a companion
  // does not see it closed.
  bool never_told = false;
  // A port, proxy or parked message on a live node after everything closed.
  bool left_behind = false;
  // Events that do not stop.
  bool storm = false;
  // Read out of order, twice, invented or past a missing one, or a pipe
  // that ended though nothing was lost.
  bool misread = false;
  // An event its receiver cannot read: not a basic form at a node limited
  // to them, or malformed at any.
  bool extended_to_basic = false;
  // The pipe ended before messages that never passed a lost node.
  bool dropped_unlost = false;
  // A never-told or left-behind fault of a schedule with a basic node that
  // the same schedule shows, on those nodes at least, with every node
  // basic: the basic forms' own handling of a loss leaves it, counted apart
  // from the faults.
  bool left_by_basic_forms = false;
  // Every never-told side, and every port left behind, is in a state a
  // basic node's own handling of a loss leaves it in, which no new node can
  // see: on that node, or for a side, on a new one it came to from there in
  // those forms (BasicNodeAloneLeavesWaiting, BasicNodeAloneLeaves).
  bool never_told_by_basic_node_alone = false;
  bool left_by_basic_node_alone = false;
  // Bit i: a side never told waits on node i; node i keeps something.
  uint32_t never_told_on = 0;
  uint32_t left_on = 0;
  size_t events = 0;
  // The most hops an ObserveProxy delivered had made.
  uint32_t most_hops = 0;
  // How many of the other's messages P and Q read.
  int read[2] = {0, 0};
  std::string detail;

  bool Failed() const {
    return never_told || left_behind || storm || misread || extended_to_basic;
  }
};

// One pipe, P and Q, on the model's nodes, and the pipes that carry its
// ends from node to node, one for each move.
class PipeWorld {
 public:
  struct Side {
    char tag;
    enum State { kHere, kInTransit, kGone } state = kHere;
    int node = -1;
    PortRef port;
    int carrier = -1;
    int sent = 0;
    // The numbers of the other's messages, as read.
    std::vector<int> read;
    bool saw_closed = false;
    std::string misread;
  };
  struct Carrier {
    int from;
    int to;
    PortRef from_end;
    PortRef to_end;
    char side;
    bool taken = false;
  };

  // Each loss takes |companions| more nodes with it (ModelNetwork).
  PipeWorld(int num_nodes,
            int basic_node,
            std::vector<std::string>* trace,
            int companions = 0,
            LateMarks late_marks = LateMarksFromEnvironment())
      : network_(num_nodes, basic_node, trace, late_marks), companions_(companions) {
    sides_[0].tag = 'P';
    sides_[1].tag = 'Q';
    Record("n" + std::to_string(num_nodes));
    if (basic_node == kEveryNodeBasic)
      Record("B");
    else if (basic_node >= 0)
      Record("b" + std::to_string(basic_node));
    if (companions > 0)
      Record("k" + std::to_string(companions));
    if (late_marks == LateMarks::kAll)
      Record("L");
  }

  ModelNetwork& network() { return network_; }
  // What was done, in the script form RunScript reads.
  const std::vector<std::string>& script() const { return script_; }
  Side& p() { return sides_[0]; }
  Side& q() { return sides_[1]; }
  Side& other(const Side& side) { return &side == &sides_[0] ? sides_[1] : sides_[0]; }
  const std::vector<Carrier>& carriers() const { return carriers_; }

  void MakePipe(int p_node, int q_node) {
    Record("p" + std::to_string(p_node));
    Record("q" + std::to_string(q_node));
    p().node = p_node;
    q().node = q_node;
    involved_.insert(p_node);
    involved_.insert(q_node);
    MakePair(p_node, &p().port, q_node, &q().port);
    network_.Note("pipe P " + PortText(p().port.name()) + "@n" + std::to_string(p_node) +
                  ", Q " + PortText(q().port.name()) + "@n" + std::to_string(q_node));
  }

  bool CanAct(const Side& side) const {
    return side.state == Side::kHere && !network_.lost(side.node);
  }

  // Whether |i| names one of the model's nodes, as a name a port holds may
  // not.
  bool InNetwork(int i) const { return i >= 0 && i < network_.size(); }

  // What |side|'s port says of its peer and of the port it came from.
  struct SideView {
    int peer = -1;
    PortName peer_port;
    int referrer = -1;
    PortName referring_port;
    bool referrer_event_came = false;
    bool never_repointed = false;
    bool sent_since_came = false;
  };
  SideView ViewOf(const Side& side) {
    Port* port = side.port.port();
    base::AutoLock lock(port->lock);
    SideView view;
    view.peer = IndexOf(port->peer_node_name);
    view.peer_port = port->peer_port_name;
    view.referrer = IndexOf(port->history().referring_node_name);
    view.referring_port = port->history().referring_port_name;
    view.referrer_event_came = port->history().referrer_event_came;
    view.never_repointed = port->history().previous_peers.empty();
    view.sent_since_came =
        port->next_sequence_num_to_send != port->history().first_sequence_num_sent_here;
    return view;
  }

  // Whether |side| is left waiting as a basic node's own handling of a loss
  // leaves it: one of the cases below.
  bool BasicNodeAloneLeavesWaiting(const Side& side) {
    const SideView view = ViewOf(side);
    if (NoOtherSawALoss(side))
      return true;
    if (!InNetwork(view.peer) || network_.lost(view.peer))
      return false;
    return StrandedOnBasicNode(side, view) || CameFromLostToBasic(side, view) ||
           CameOnFromBasicPeerNode(side, view) || CameAfterItsPeersDeath(side, view);
  }

  // Only those forms handled a loss: on a basic node, every other node
  // that held part of the pipe gone before it heard of one, doing only what
  // those forms do (pointing the side, say, at a port on a node it had seen
  // lost, or at an ended one beside it). Any loss: one that touched nothing
  // of the pipe still has a node act on what it holds of it (SawADeath).
  bool NoOtherSawALoss(const Side& side) {
    return network_.basic(side.node) &&
           std::all_of(involved_.begin(), involved_.end(), [&](int i) {
             return i == side.node || (network_.lost(i) && !network_.SawALoss(i));
           });
  }

  // Those forms leave a port unread in a message its carrier no longer
  // reads: on a basic node, the side's peer lives there so (StrandedUnread).
  bool StrandedOnBasicNode(const Side& side, const SideView& view) {
    return network_.basic(side.node) && StrandedUnread(view.peer, view.peer_port);
  }

  // Those forms tell nobody at a loss that ends a receiving port: on a
  // basic node, come from a node since lost, the side's peer, live, ended
  // when that node was lost without a word to it.
  bool CameFromLostToBasic(const Side& side, const SideView& view) {
    return network_.basic(side.node) &&
           PeerEndedUntold(side, view, view.referrer, kInvalidPortName, kInvalidPortName);
  }

  // Those forms leave a proxy waiting for the answer to its event: come on
  // to a new node from the basic node where its peer is, from a proxy
  // there, itself come from a node since lost, that still waits for the
  // answer to its event, which passed the peer on towards that node. The
  // new node heard of the side in the basic forms only, from a node that
  // says nothing of its loss: it stands as that proxy would, and the peer
  // ended untold at that loss as above. The proxy, left waiting, is not
  // theirs: the side, closing, ends it.
  bool CameOnFromBasicPeerNode(const Side& side, const SideView& view) {
    if (network_.basic(side.node) || view.referrer != view.peer || !network_.basic(view.peer) ||
        !view.referrer_event_came) {
      return false;
    }
    PortRef proxy;
    if (network_.node(view.peer).GetPort(view.referring_port, &proxy) != OK)
      return false;
    int from;
    PortName lost_self;
    {
      base::AutoLock lock(proxy.port()->lock);
      if (proxy.port()->state != Port::kProxying || proxy.port()->remove_proxy_on_last_message ||
          proxy.port()->peer_node_name != NodeNameOf(side.node) ||
          proxy.port()->peer_port_name != side.port.name()) {
        return false;
      }
      from = IndexOf(proxy.port()->history().referring_node_name);
      lost_self = proxy.port()->history().referring_port_name;
    }
    return PeerEndedUntold(side, view, from, lost_self, view.referring_port);
  }

  // Those forms keep no memory of dead proxies: on a basic node, come from
  // a node since lost, the side points, as it came pointing, at a proxy on
  // a live node that was announced dead before the side came there
  // (announced after, the basic node would have ended it), or at one gone
  // from the side's own node, and only the lost node knew where it went.
  // Not once it sent: what it sends reaches that proxy's node, which can
  // tell it, or a new node that holds its peer may know it went there.
  bool CameAfterItsPeersDeath(const Side& side, const SideView& view) {
    const bool own_node = view.peer == side.node;
    if (!network_.basic(side.node) || !view.never_repointed || view.sent_since_came ||
        !InNetwork(view.referrer) || !network_.lost(view.referrer)) {
      return false;
    }
    PortRef peer;
    return network_.node(view.peer).GetPort(view.peer_port, &peer) != OK &&
           (own_node || network_.AnnouncedDead(view.peer, view.peer_port));
  }

  // Whether the side's live peer, a receiving port, ended at the loss of
  // node |from| without a word to the side: the one event that would have
  // re-pointed it at the side went with that node, or came after it ended,
  // on a basic node, which re-points an ended port without a word. Come on
  // through |waiting_proxy| (valid), the peer's own peer was |lost_self|.
  bool PeerEndedUntold(const Side& side,
                       const SideView& view,
                       int from,
                       const PortName& lost_self,
                       const PortName& waiting_proxy) {
    if (!InNetwork(from) || !network_.lost(from))
      return false;
    PortRef peer;
    if (network_.node(view.peer).GetPort(view.peer_port, &peer) != OK)
      return false;
    base::AutoLock lock(peer.port()->lock);
    // Named to that peer straight, the side is for its node to tell.
    if (peer.port()->history().adoptable_node_name == NodeNameOf(side.node) &&
        peer.port()->history().adoptable_port_name == side.port.name()) {
      return false;
    }
    // Told by an event of a basic self that it points here, the peer's
    // node is to announce it dead when its pipe ends: waiting so is a fault.
    if (peer.port()->history().basic_self_points_here)
      return false;
    const int beyond = IndexOf(peer.port()->peer_node_name);
    const bool repointed_ended = network_.basic(view.peer) &&
                                 waiting_proxy == kInvalidPortName &&
                                 peer.port()->peer_node_name == NodeNameOf(side.node) &&
                                 peer.port()->peer_port_name == side.port.name();
    if (peer.port()->state != Port::kReceiving || !peer.port()->peer_closed ||
        (beyond != from && !repointed_ended)) {
      return false;
    }
    // Come on to a new node: its peer there was that self.
    return waiting_proxy == kInvalidPortName || peer.port()->peer_port_name == lost_self;
  }

  // Whether |port|, on basic node |at|, is in a message that a carrier
  // there can no longer read: those forms end a port at the loss of its
  // peer's node after what its reader took, so the port lives on unread
  // until the carrier closes, and whoever points at it hears nothing.
  bool StrandedUnread(int at, const PortName& port) {
    if (!network_.basic(at))
      return false;
    for (size_t c = 0; c < carriers_.size(); ++c) {
      const Carrier& carrier = carriers_[c];
      if (carrier.to != at || !network_.Carried("C" + std::to_string(c), port))
        continue;
      PortRef end;
      if (network_.node(at).GetPort(carrier.to_end.name(), &end) != OK)
        continue;
      base::AutoLock lock(end.port()->lock);
      const Port* p = end.port();
      const int peer = IndexOf(p->peer_node_name);
      if (p->state == Port::kReceiving && p->peer_closed && InNetwork(peer) &&
          network_.lost(peer) && p->message_queue.size() > 0 &&
          p->last_sequence_num_to_receive < p->message_queue.next_sequence_num()) {
        return true;
      }
    }
    return false;
  }

  // Whether all that basic node |i| keeps after everything closed is ports
  // it sent to a node it had seen lost, each waiting for an acceptance
  // that never comes: had it seen the loss after, its handling of it would
  // have let them go.
  // Which came first needs no test: at a loss those forms erase every port
  // but a receiving one whose peer is on the lost node, a sent port points
  // at its new self there until that self is accepted, and every live node
  // hears of every loss before the pipe is checked.
  bool BasicNodeAloneLeaves(int i) {
    if (!network_.basic(i))
      return false;
    size_t explained = 0;
    for (int from = 0; from < network_.size(); ++from) {
      for (uint64_t n = 1; n < PortCounterBound(); ++n) {
        PortRef ref;
        if (network_.node(i).GetPort(PortName(from + 1, n), &ref) != OK)
          continue;
        base::AutoLock lock(ref.port()->lock);
        const int peer = IndexOf(ref.port()->peer_node_name);
        if (ref.port()->state != Port::kBuffering || !InNetwork(peer) || !network_.lost(peer)) {
          return false;
        }
        ++explained;
      }
    }
    return explained == network_.node(i).GetPortCount();
  }

  // Sends the side's next message from where it is; with |carry|, it
  // carries one end of a new pipe whose other end stays there.
  bool Send(Side& side, bool carry = false) {
    if (!CanAct(side))
      return false;
    Record(std::string(1, side.tag) + (carry ? "*" : "+"));
    const std::string tag = side.tag + std::to_string(side.sent + 1);
    std::vector<PortName> carried;
    if (carry) {
      PortRef kept, sent;
      network_.node(side.node).CreatePortPair(&kept, &sent);
      extra_ports_.emplace_back(side.node, kept);
      carried.push_back(sent.name());
    }
    network_.Place(tag, side.node);
    network_.Note(std::string(1, side.tag) + " sends " + tag + " from n" +
                  std::to_string(side.node) +
                  (carry ? " carrying " + PortText(carried[0]) : std::string()));
    const int rv =
        network_.node(side.node).SendMessage(side.port, NewUserMessage(tag, carried));
    if (rv != OK) {
      network_.Forget(tag);
      network_.Note("  refused: " + std::to_string(rv));
      return false;
    }
    ++side.sent;
    return true;
  }

  // Sends the side to |to| over a pipe of its own; the carrier's index.
  int Move(Side& side, int to) {
    if (!CanAct(side) || network_.lost(to) || to == side.node)
      return -1;
    Record(std::string(1, side.tag) + ">" + std::to_string(to));
    Carrier carrier;
    carrier.from = side.node;
    carrier.to = to;
    carrier.side = side.tag;
    MakePair(side.node, &carrier.from_end, to, &carrier.to_end);
    const int index = static_cast<int>(carriers_.size());
    const std::string tag = "C" + std::to_string(index);
    involved_.insert(to);
    network_.Place(tag, side.node);
    network_.Note(std::string(1, side.tag) + " " + PortText(side.port.name()) + " moves n" +
                  std::to_string(side.node) + "->n" + std::to_string(to) + " in " + tag);
    const int rv = network_.node(side.node).SendMessage(carrier.from_end,
                                                        NewUserMessage(tag, {side.port.name()}));
    carriers_.push_back(carrier);
    if (rv != OK) {
      network_.Note("  refused: " + std::to_string(rv));
      side.state = Side::kGone;
      return index;
    }
    side.state = Side::kInTransit;
    side.carrier = index;
    return index;
  }

  bool CanTakeUp(int index) {
    const Carrier& carrier = carriers_[index];
    Side& side = carrier.side == 'P' ? p() : q();
    if (carrier.taken || side.state != Side::kInTransit || side.carrier != index ||
        network_.lost(carrier.to)) {
      return false;
    }
    PortStatus status;
    return network_.node(carrier.to).GetStatus(carrier.to_end, &status) == OK &&
           status.has_messages;
  }

  // The carrier's receiver reads it and takes its side up.
  void TakeUp(int index) {
    Carrier& carrier = carriers_[index];
    Side& side = carrier.side == 'P' ? p() : q();
    Node& node = network_.node(carrier.to);
    ScopedMessage message;
    Record("T" + std::to_string(index));
    carrier.taken = true;
    node.GetMessage(carrier.to_end, &message, nullptr);
    if (!message || message->num_ports() != 1 ||
        node.GetPort(message->ports()[0], &side.port) != OK) {
      network_.Note("C" + std::to_string(index) + " brings nothing");
      side.state = Side::kGone;
      return;
    }
    network_.Place("C" + std::to_string(index), ModelNetwork::kRead);
    side.state = Side::kHere;
    side.node = carrier.to;
    network_.Note("C" + std::to_string(index) + " taken up on n" + std::to_string(carrier.to) +
                  ": " + std::string(1, side.tag) + " is " + PortText(side.port.name()));
  }

  // Node |node|, live, hears from the broker that |count| proxies there
  // died, as when a node is lost with that many proxies there pointing at
  // it: announcements of ports no port here points at.
  void HearProxiesDead(int node, int count) {
    if (network_.lost(node))
      return;
    Record("A" + std::to_string(node) + ":" + std::to_string(count));
    network_.Note("n" + std::to_string(node) + " hears " + std::to_string(count) +
                  " proxies on n0 announced dead");
    for (int i = 0; i < count; ++i) {
      std::unique_ptr<TestMessage> event(
          new TestMessage(sizeof(EventHeader) + kShortObserveProxyEventDataSize));
      GetMutableEventHeader(event.get())->type = EventType::kObserveProxy;
      GetMutableEventHeader(event.get())->port_name = kInvalidPortName;
      ObserveProxyEventData data = {};
      data.proxy_node_name = NodeNameOf(0);
      data.proxy_port_name = PortName(1, 1000000 + ++dead_announced_);
      memcpy(static_cast<void*>(GetMutableEventData<ObserveProxyEventData>(event.get())), &data,
             kShortObserveProxyEventDataSize);
      if (node != 0)
        event->set_source_node(NodeNameOf(0));
      network_.node(node).AcceptMessage(std::move(event));
    }
  }

  // Reads what the side can.
  void Read(Side& side) {
    if (!CanAct(side))
      return;
    Record(std::string(1, side.tag) + "r");
    const char expected_tag = other(side).tag;
    std::string line;
    int rv;
    for (ScopedMessage message;
         (rv = network_.node(side.node).GetMessage(side.port, &message, nullptr)) == OK &&
         message;) {
      const std::string payload = PayloadOf(message);
      network_.Place(payload, ModelNetwork::kRead);
      line += " " + payload;
      const int number = payload[0] == expected_tag ? atoi(payload.c_str() + 1) : 0;
      if (side.misread.empty() && number != static_cast<int>(side.read.size()) + 1)
        side.misread = "read " + payload + " after " + std::to_string(side.read.size());
      for (size_t i = 0; i < message->num_ports(); ++i) {
        PortRef carried;
        if (network_.node(side.node).GetPort(message->ports()[i], &carried) == OK)
          extra_ports_.emplace_back(side.node, carried);
        else if (side.misread.empty())
          side.misread = payload + " carries no port";
      }
      side.read.push_back(number);
    }
    if (rv == ERROR_PORT_PEER_CLOSED && !side.saw_closed) {
      side.saw_closed = true;
      line += " and sees its peer closed";
    }
    if (!line.empty())
      network_.Note(std::string(1, side.tag) + " reads" + line);
  }

  // Loses |node|, keeping of each channel from it what |keep| says.
  void Lose(int node, const std::function<size_t(int, size_t)>& keep) {
    ++losses_;
    network_.AddCompanions(node, companions_);
    const std::vector<size_t> kept = network_.Lose(node, keep);
    std::string token = "x" + std::to_string(node) + "[";
    for (size_t i = 0; i < kept.size(); ++i)
      token += (i ? "," : "") + std::to_string(kept[i]);
    Record(token + "]");
    for (Side& side : sides_) {
      if (side.state == Side::kHere && side.node == node)
        side.state = Side::kGone;
      if (side.state == Side::kInTransit && carriers_[side.carrier].to == node)
        side.state = Side::kGone;
    }
  }

  // Delivers the next event of a channel picked by |pick|.
  bool DeliverOne(uint32_t pick) {
    std::pair<int, int> which;
    if (!network_.DeliverOne(pick, &which))
      return false;
    Record("d" + std::to_string(which.first) + std::to_string(which.second));
    return true;
  }
  // The next event of the channel from |from| to |to|.
  bool DeliverFrom(int from, int to) {
    if (!network_.DeliverFrom(from, to))
      return false;
    Record("d" + std::to_string(from) + std::to_string(to));
    return true;
  }

  // The nodes that hold, held or carry part of the pipe.
  const std::set<int>& involved() const { return involved_; }

  // Lets everything arrive, taking up what carriers bring, then checks the
  // pipe, closes it and its carriers and checks that nothing is left. What
  // closing sets going is delivered first as |closing| lists, channel by
  // channel, then as |pick| picks.
  Outcome Finish(const std::function<uint32_t()>& pick,
                 const std::vector<std::pair<int, int>>& closing = {}) {
    for (int a = 0; a < network_.size(); ++a) {
      for (int b = 0; b < network_.size(); ++b)
        network_.Hold(a, b, false);
    }
    Quiesce(pick, true);
    Outcome outcome;
    std::ostringstream detail;
    if (network_.storm()) {
      outcome.storm = true;
      outcome.detail = "events go on past " + std::to_string(network_.max_events());
      return Finished(outcome);
    }
    for (Side& side : sides_) {
      if (side.state == Side::kInTransit) {
        network_.Note(std::string(1, side.tag) + "'s carrier never came");
        side.state = Side::kGone;
      }
    }
    bool sees_closed[2] = {false, false};
    for (int s = 0; s < 2; ++s) {
      Side& side = sides_[s];
      if (!CanAct(side))
        continue;
      Read(side);
      PortStatus status;
      if (network_.node(side.node).GetStatus(side.port, &status) != OK) {
        outcome.misread = true;
        detail << side.tag << "'s port is gone; ";
        side.state = Side::kGone;
        continue;
      }
      // Told only when a read says so: with messages still expected the
      // pipe stays readable-in-waiting, however its status reads, and a
      // reader (or a data pipe, which goes by receiving_messages) waits.
      sees_closed[s] = side.saw_closed || (status.peer_closed && !status.receiving_messages);
    }
    for (int s = 0; s < 2; ++s) {
      Side& side = sides_[s];
      if (!CanAct(side))
        continue;
      Side& sender = other(side);
      const bool closed = sees_closed[s];
      // A sender that sees its peer closed sends nothing more.
      const bool sender_ended = CanAct(sender) && sees_closed[1 - s];
      int first_lost = sender.sent + 1;
      for (int n = sender.sent; n >= 1; --n) {
        if (network_.WhereIs(sender.tag + std::to_string(n)) == ModelNetwork::kWentWithLostNode)
          first_lost = n;
      }
      const int read = static_cast<int>(side.read.size());
      outcome.read[s] = read;
      detail << side.tag << " read " << read << " of " << sender.sent << " (first lost "
             << first_lost << ")" << (closed ? ", peer closed" : "")
             << (sender.state == Side::kGone ? ", other side gone" : "")
             << (sender_ended ? ", other side ended" : "") << "; ";
      if (!side.misread.empty() || read > sender.sent) {
        outcome.misread = true;
        detail << side.tag << " " << side.misread << "; ";
      }
      if (!closed && (sender.state == Side::kGone || sender_ended || read < sender.sent)) {
        outcome.never_told_by_basic_node_alone =
            (!outcome.never_told || outcome.never_told_by_basic_node_alone) &&
            BasicNodeAloneLeavesWaiting(side);
        outcome.never_told = true;
        outcome.never_told_on |= 1u << side.node;
      }
      if (closed && read < first_lost - 1)
        outcome.dropped_unlost = true;
      if (closed && losses_ == 0) {
        outcome.misread = true;
        detail << "ended with no loss; ";
      }
    }

    network_.Note("-- everything closes");
    Record("|");
    const int untold = network_.CloseCompanionEnds();
    if (untold >= 0) {
      outcome.never_told = true;
      outcome.never_told_by_basic_node_alone = false;
      outcome.never_told_on |= 1u << untold;
      detail << "a pipe to a companion on n" << untold << " never told; ";
    }
    for (Side& side : sides_) {
      if (CanAct(side))
        network_.node(side.node).ClosePort(side.port);
    }
    for (const auto& extra : extra_ports_) {
      if (!network_.lost(extra.first))
        network_.node(extra.first).ClosePort(extra.second);
    }
    for (Carrier& carrier : carriers_) {
      if (!network_.lost(carrier.from))
        network_.node(carrier.from).ClosePort(carrier.from_end);
      if (!network_.lost(carrier.to))
        network_.node(carrier.to).ClosePort(carrier.to_end);
    }
    for (const auto& channel : closing)
      DeliverFrom(channel.first, channel.second);
    Quiesce(pick, false);
    if (network_.storm()) {
      outcome.storm = true;
      detail << "events go on past " << network_.max_events() << " after closing; ";
    }
    for (int i = 0; i < network_.size() && !outcome.storm; ++i) {
      if (network_.lost(i))
        continue;
      const size_t ports = network_.node(i).GetPortCount();
      const size_t parked = network_.node(i).GetTotalOutOfOrderBacklog().messages;
      if (ports || parked) {
        outcome.left_by_basic_node_alone =
            (!outcome.left_behind || outcome.left_by_basic_node_alone) && !parked &&
            BasicNodeAloneLeaves(i);
        outcome.left_behind = true;
        outcome.left_on |= 1u << i;
        detail << "n" << i << " keeps " << ports << " ports (";
        // Port names are made as (node + 1, counter), by the node a port
        // is made on or sent from.
        for (int from = 0; from < network_.size(); ++from) {
          for (uint64_t n = 1; n < PortCounterBound(); ++n) {
            PortRef port;
            if (network_.node(i).GetPort(PortName(from + 1, n), &port) == OK)
              detail << " " << PortText(port.name());
          }
        }
        detail << " ), " << parked << " parked; ";
      }
    }
    outcome.detail = detail.str();
    return Finished(outcome);
  }

 private:
  Outcome Finished(Outcome outcome) const {
    // What a node could not read leaves the rest of the schedule
    // meaningless: it drops the sender.
    if (network_.extended_to_basic() > 0) {
      const Outcome finished = outcome;
      outcome = Outcome();
      outcome.read[0] = finished.read[0];
      outcome.read[1] = finished.read[1];
      outcome.extended_to_basic = true;
      outcome.detail = "an event reached a node that cannot read it";
    }
    outcome.events = network_.delivered();
    outcome.most_hops = network_.most_hops();
    return outcome;
  }

  // Above every counter of a port name a node made: its own ports, those
  // sent from it, and those its companion pipes took.
  uint64_t PortCounterBound() const { return 64 + 4 * network_.companions(); }

  void MakePair(int n0, PortRef* p0, int n1, PortRef* p1) {
    if (n0 == n1) {
      ASSERT_EQ(OK, network_.node(n0).CreatePortPair(p0, p1));
      return;
    }
    ASSERT_EQ(OK, network_.node(n0).CreateUninitializedPort(p0));
    ASSERT_EQ(OK, network_.node(n1).CreateUninitializedPort(p1));
    ASSERT_EQ(OK, network_.node(n0).InitializePort(*p0, NodeNameOf(n1), p1->name()));
    ASSERT_EQ(OK, network_.node(n1).InitializePort(*p1, NodeNameOf(n0), p0->name()));
  }

  void Quiesce(const std::function<uint32_t()>& pick, bool take_up) {
    for (;;) {
      while (DeliverOne(pick())) {
      }
      bool took = false;
      for (size_t i = 0; take_up && i < carriers_.size(); ++i) {
        if (CanTakeUp(static_cast<int>(i))) {
          TakeUp(static_cast<int>(i));
          took = true;
        }
      }
      if (!took && (!network_.HasReady() || network_.storm()))
        return;
    }
  }

  void Record(const std::string& token) { script_.push_back(token); }

  ModelNetwork network_;
  // The proxies made up for HearProxiesDead so far.
  uint64_t dead_announced_ = 0;
  // Every step and delivery, the closing drain's after "|": replayed,
  // it is the same schedule, event for event, so that what a replay
  // judges (LeftByBasicForms, Shrink) is the run itself.
  std::vector<std::string> script_;
  Side sides_[2];
  std::vector<Carrier> carriers_;
  // Ports made for messages to carry, and those that messages read brought.
  std::vector<std::pair<int, PortRef>> extra_ports_;
  std::set<int> involved_;
  int losses_ = 0;
  const int companions_;
};

// A schedule drawn from |seed|: 3-5 nodes, node 0 the broker; the pipe made
// anywhere; Q moved 1-3 times and, when |p_moves|, P 0-2 times; 2-8
// messages each way; reads and carriers taken up at random moments; 0-2
// losses of nodes other than the broker, mostly of nodes that hold, held
// or carry part of the pipe; when |basic_nodes|, one node in four
// schedules limited to the basic forms; each loss with |companions| more
// (ModelNetwork). |script|, when given, receives what the schedule did,
// which RunScript replays event for event.
Outcome RunSchedule(uint64_t seed,
                    bool p_moves,
                    bool basic_nodes,
                    int companions,
                    std::vector<std::string>* trace,
                    std::vector<std::string>* script = nullptr) {
  std::mt19937 random(static_cast<uint32_t>(seed * 2 + p_moves));
  auto draw = [&random](int n) { return static_cast<int>(random() % n); };
  const int num_nodes = 3 + draw(3);
  int basic_node = draw(4) == 0 ? draw(num_nodes) : -1;
  if (!basic_nodes)
    basic_node = -1;
  PipeWorld world(num_nodes, basic_node, trace, companions);
  world.network().Note("seed " + std::to_string(seed) + (p_moves ? ", P moving" : ", P fixed") +
                       ", " + std::to_string(num_nodes) + " nodes" +
                       (basic_node >= 0 ? ", n" + std::to_string(basic_node) +
                                              " limited to the basic forms"
                                        : "") +
                       (companions ? ", " + std::to_string(companions) + " companions a loss"
                                   : ""));
  // One draw a statement: the order of a call's arguments is the
  // compiler's, and a seed names the same schedule with every compiler.
  const int p_node = draw(num_nodes);
  const int q_node = draw(num_nodes);
  world.MakePipe(p_node, q_node);

  // Each side's script: 'S' sends, 'M' moves.
  std::string scripts[2];
  for (int s = 0; s < 2; ++s) {
    const int moves = s == 1 ? 1 + draw(3) : (p_moves ? draw(3) : 0);
    scripts[s] = std::string(2 + draw(7), 'S') + std::string(moves, 'M');
    std::shuffle(scripts[s].begin(), scripts[s].end(), random);
  }
  size_t next[2] = {0, 0};
  const int kLossCounts[] = {0, 1, 1, 2, 2};
  const int num_losses = kLossCounts[draw(5)];
  std::vector<int> loss_at;
  for (int i = 0; i < num_losses; ++i)
    loss_at.push_back(draw(80));
  std::sort(loss_at.begin(), loss_at.end());
  size_t next_loss = 0;

  auto side_of = [&world](int s) -> PipeWorld::Side& { return s == 0 ? world.p() : world.q(); };
  auto can_script = [&](int s) {
    return next[s] < scripts[s].size() && world.CanAct(side_of(s));
  };
  auto run_script = [&](int s) {
    PipeWorld::Side& side = side_of(s);
    if (scripts[s][next[s]++] == 'S') {
      world.Send(side, draw(4) == 0);
      return;
    }
    std::vector<int> to;
    for (int i = 0; i < num_nodes; ++i) {
      if (i != side.node && !world.network().lost(i))
        to.push_back(i);
    }
    if (!to.empty())
      world.Move(side, to[draw(static_cast<int>(to.size()))]);
  };
  auto lose_one = [&]() {
    std::vector<int> any, involved;
    for (int i = 1; i < num_nodes; ++i) {
      if (world.network().lost(i))
        continue;
      any.push_back(i);
      if (world.involved().count(i))
        involved.push_back(i);
    }
    const std::vector<int>& from = !involved.empty() && draw(5) != 0 ? involved : any;
    if (from.empty())
      return;
    world.Lose(from[draw(static_cast<int>(from.size()))],
               [&](int, size_t length) { return static_cast<size_t>(draw(length + 1)); });
  };

  for (int step = 0; !world.network().storm(); ++step) {
    while (next_loss < loss_at.size() && loss_at[next_loss] <= step) {
      lose_one();
      ++next_loss;
    }
    std::vector<int> options;  // 0 deliver, 1 P, 2 Q, 3 take up, 4 read P, 5 read Q
    if (world.network().HasReady())
      options.insert(options.end(), {0, 0, 0});
    for (int s = 0; s < 2; ++s) {
      if (can_script(s))
        options.push_back(1 + s);
    }
    std::vector<int> ready_carriers;
    for (size_t i = 0; i < world.carriers().size(); ++i) {
      if (world.CanTakeUp(static_cast<int>(i)))
        ready_carriers.push_back(static_cast<int>(i));
    }
    if (!ready_carriers.empty())
      options.push_back(3);
    if (options.empty() && next_loss == loss_at.size())
      break;
    options.insert(options.end(), {4, 5});
    const int option = options[draw(static_cast<int>(options.size()))];
    switch (option) {
      case 0:
        world.DeliverOne(random());
        break;
      case 1:
      case 2:
        run_script(option - 1);
        break;
      case 3:
        world.TakeUp(ready_carriers[draw(static_cast<int>(ready_carriers.size()))]);
        break;
      default:
        world.Read(side_of(option - 4));
    }
  }
  const Outcome outcome = world.Finish([&random]() { return random(); });
  if (script)
    *script = world.script();
  return outcome;
}

std::vector<std::string> Tokens(const std::string& text) {
  std::istringstream stream(text);
  std::vector<std::string> tokens;
  for (std::string token; stream >> token;)
    tokens.push_back(token);
  return tokens;
}

std::string Joined(const std::vector<std::string>& tokens) {
  std::string text;
  for (const std::string& token : tokens)
    text += (text.empty() ? "" : " ") + token;
  return text;
}

// Runs a schedule written as tokens: "n4" nodes (first), "b1" node 1
// limited to the basic forms, "k64" 64 companions lost with each node,
// "L" every pair marked only at its first event (LateMarks::kAll), "p2" "q3" the pipe's ends made on nodes 2 and 3; then "P+" P sends, "P*" P sends a message carrying a new port,
// "P>1" P moves to node 1, "T0" the first carrier is taken up, "Pr" P
// reads, "d20" the channel from node 2 to node 0 delivers one event, "."
// the channels that can deliver one do so in turn, "h20" and "u20" hold
// that channel back and let it go, "x2[0,1,0]" node 2 is lost, each
// channel from it keeping that many of what it holds (node by node); "|"
// everything closes, the "d" steps after it the order its drain delivers
// in. Whatever cannot be done at its moment is skipped. Then everything is
// delivered channel by channel, in turn, and checked.
Outcome RunScript(const std::vector<std::string>& script, std::vector<std::string>* trace) {
  int num_nodes = 3, basic_node = -1, companions = 0, p_node = -1, q_node = -1;
  LateMarks late_marks = LateMarksFromEnvironment();
  size_t i = 0;
  for (; i < script.size(); ++i) {
    const std::string& token = script[i];
    const int value = token.size() > 1 ? atoi(token.c_str() + 1) : -1;
    if (token[0] == 'n')
      num_nodes = value;
    else if (token[0] == 'b')
      basic_node = value;
    else if (token == "B")
      basic_node = kEveryNodeBasic;
    else if (token[0] == 'k')
      companions = value;
    else if (token == "L")
      late_marks = LateMarks::kAll;
    else if (token[0] == 'p')
      p_node = value;
    else if (token[0] == 'q')
      q_node = value;
    else
      break;
    if (p_node >= 0 && q_node >= 0) {
      ++i;
      break;
    }
  }
  // A malformed script fails here rather than building a world it cannot.
  if (!(num_nodes >= 1 && num_nodes <= 9 && p_node >= 0 && p_node < num_nodes && q_node >= 0 &&
        q_node < num_nodes && basic_node < num_nodes && companions >= 0)) {
    ADD_FAILURE() << "malformed script: " << Joined(script);
    return Outcome();
  }
  PipeWorld world(num_nodes, basic_node, trace, companions, late_marks);
  world.MakePipe(p_node, q_node);
  uint32_t turn = 0;
  std::vector<std::pair<int, int>> closing;
  bool closed = false;
  for (; i < script.size(); ++i) {
    const std::string& token = script[i];
    auto node_at = [&](size_t at) {
      const int node = at < token.size() ? token[at] - '0' : -1;
      return node >= 0 && node < num_nodes ? node : -1;
    };
    if (token == "|") {
      closed = true;
    } else if (closed) {
      if (token[0] == 'd' && node_at(1) >= 0 && node_at(2) >= 0)
        closing.emplace_back(node_at(1), node_at(2));
      else
        ADD_FAILURE() << "not a step of the closing drain: " << token;
    } else if (token.size() == 2 && (token[0] == 'P' || token[0] == 'Q') && token[1] != '>') {
      PipeWorld::Side& side = token[0] == 'P' ? world.p() : world.q();
      if (token[1] == 'r')
        world.Read(side);
      else
        world.Send(side, token[1] == '*');
    } else if (token.size() == 3 && token[1] == '>' && node_at(2) >= 0) {
      world.Move(token[0] == 'P' ? world.p() : world.q(), node_at(2));
    } else if (token[0] == 'T') {
      const int carrier = atoi(token.c_str() + 1);
      if (carrier < static_cast<int>(world.carriers().size()) && world.CanTakeUp(carrier))
        world.TakeUp(carrier);
    } else if (token[0] == 'd' && node_at(1) >= 0 && node_at(2) >= 0) {
      world.DeliverFrom(node_at(1), node_at(2));
    } else if ((token[0] == 'h' || token[0] == 'u') && node_at(1) >= 0 && node_at(2) >= 0) {
      world.network().Hold(node_at(1), node_at(2), token[0] == 'h');
    } else if (token[0] == 'A' && node_at(1) >= 0 && token.find(':') != std::string::npos) {
      world.HearProxiesDead(node_at(1), atoi(token.c_str() + token.find(':') + 1));
    } else if (token == ".") {
      world.DeliverOne(turn++);
    } else if (token[0] == 'x' && node_at(1) > 0 && !world.network().lost(node_at(1))) {
      std::vector<size_t> keep;
      for (size_t at = token.find('['); at != std::string::npos && at + 1 < token.size();
           at = token.find(',', at + 1)) {
        keep.push_back(static_cast<size_t>(atoi(token.c_str() + at + 1)));
      }
      world.Lose(node_at(1), [&keep](int to, size_t) {
        return static_cast<size_t>(to) < keep.size() ? keep[to] : 0;
      });
    } else {
      ADD_FAILURE() << "not a step: " << token;
    }
  }
  return world.Finish([&turn]() { return turn++; }, closing);
}

// Whether the never-told and left-behind faults of |outcome|, a run of
// |script| with one node limited to the basic forms, are what those forms
// leave by themselves: replayed with every node limited to them, where no
// node makes up for another, the script shows the same faults, on the same
// nodes or more; or, the script showing them, each lies in a state the
// basic node's own handling of a loss leaves whatever the new nodes do (on
// that node, or on a new one it sent a side to in those forms).
// (ORBELLE_PORTS_SCHEDULE_BASIC_ALONE=1 asks besides that they lie on the
// basic node alone.)
bool LeftByBasicForms(const std::vector<std::string>& script, const Outcome& outcome) {
  int basic_node = -1;
  std::vector<std::string> all_basic = script;
  for (std::string& token : all_basic) {
    if (token.size() > 1 && token[0] == 'b') {
      basic_node = atoi(token.c_str() + 1);
      token = "B";
    }
  }
  if (basic_node < 0 || !(outcome.never_told || outcome.left_behind))
    return false;
  const char* alone = getenv("ORBELLE_PORTS_SCHEDULE_BASIC_ALONE");
  const uint32_t on_basic = 1u << basic_node;
  if (alone && std::string(alone) != "0" &&
      ((outcome.never_told && outcome.never_told_on != on_basic) ||
       (outcome.left_behind && outcome.left_on != on_basic))) {
    return false;
  }
  // A replay with every node basic may not reach that state at all: the
  // new nodes' own events shift what each delivery step brings.
  if ((!outcome.never_told || outcome.never_told_by_basic_node_alone) &&
      (!outcome.left_behind || outcome.left_by_basic_node_alone)) {
    return true;
  }
  const Outcome basic = RunScript(all_basic, nullptr);
  return (!outcome.never_told ||
          (basic.never_told && (outcome.never_told_on & ~basic.never_told_on) == 0)) &&
         (!outcome.left_behind || (basic.left_behind && (outcome.left_on & ~basic.left_on) == 0));
}

// Drops steps of |script| while its outcome keeps |flag|, a fault not left
// by the basic forms alone.
std::vector<std::string> Shrink(std::vector<std::string> script, bool Outcome::*flag) {
  size_t header = 0;
  while (header < script.size() && strchr("nbBkLpq", script[header][0]))
    ++header;
  for (size_t chunk = (script.size() - header) / 2; chunk >= 1; chunk /= 2) {
    for (size_t at = header; at + chunk <= script.size();) {
      std::vector<std::string> shorter(script.begin(), script.begin() + at);
      shorter.insert(shorter.end(), script.begin() + at + chunk, script.end());
      const Outcome outcome = RunScript(shorter, nullptr);
      if (outcome.*flag && !LeftByBasicForms(shorter, outcome))
        script = shorter;
      else
        at += chunk;
    }
  }
  return script;
}

// A storm's trace is long: its start and its end.
std::string TraceText(const std::vector<std::string>& trace) {
  std::ostringstream text;
  for (size_t i = 0; i < trace.size(); ++i) {
    if (i == 200 && trace.size() > 300)
      text << "    ...\n";
    if (i < 200 || i + 100 >= trace.size())
      text << "    " << trace[i] << "\n";
  }
  return text.str();
}

// Quiets what each lost node's ports log; thousands of such lines say
// nothing.
class QuietLogs {
 public:
  QuietLogs() : level_(logging::GetMinLogLevel()) { logging::SetMinLogLevel(logging::LOG_FATAL); }
  ~QuietLogs() { logging::SetMinLogLevel(level_); }

 private:
  const int level_;
};

// ORBELLE_PORTS_SCHEDULE_SEEDS=first:count picks the seeds, a fixed range
// when absent; ORBELLE_PORTS_SCHEDULE_P=fixed, moving or both (the
// default) whether P moves too. ORBELLE_PORTS_SCHEDULE_SCRIPT, a script as
// RunScript reads it, runs that alone and prints its trace;
// ORBELLE_PORTS_SCHEDULE_SHRINK=n shrinks and prints n failing schedules of
// each row besides the shortest; ORBELLE_PORTS_SCHEDULE_BASIC=none makes
// no node limited to the basic forms; ORBELLE_PORTS_SCHEDULE_MANY_LOSSES=K,
// or a range lo:hi drawn from by seed, loses K companions with each node
// (ModelNetwork); ORBELLE_PORTS_SCHEDULE_LATE_MARK=1 marks a node of the
// basic forms at the others only at the first event between the two, as an
// introduction that queued events waited on does; LATE_MARK=all marks every
// pair but the broker's so, extended nodes too, as the node controller does
// when a port is sent to a node not yet introduced: until then each takes
// the other for one of the basic forms, and what it sends there is in those
// forms (a script's "L" asks for it alone). ORBELLE_PORTS_SCHEDULE_STRICT=1
// holds the open cases to every property, not only to those the node keeps
// today.
struct SweepConfig {
  uint64_t first = 0;
  uint64_t count = 3000 / kScheduleShareDivisor;
  std::vector<bool> p_moves = {false, true};
  // How many failing seeds of each row to shrink and print, besides the
  // shortest.
  size_t shrink = 0;
  bool basic_nodes = true;
  // Companions lost with each node, drawn by seed from this range.
  int companions_lo = 0;
  int companions_hi = 0;

  int CompanionsFor(uint64_t seed, bool p_moves) const {
    const uint64_t span = static_cast<uint64_t>(companions_hi - companions_lo) + 1;
    // Apart from the schedule's own draws, which it leaves as they were.
    const uint64_t mixed = (seed * 2 + p_moves) * 0x9E3779B97F4A7C15ull;
    return companions_lo + static_cast<int>((mixed >> 32) % span);
  }
};

bool StrictFromEnvironment() {
  const char* strict = getenv("ORBELLE_PORTS_SCHEDULE_STRICT");
  return strict && std::string(strict) != "0";
}

SweepConfig SweepConfigFromEnvironment() {
  SweepConfig config;
  if (const char* seeds = getenv("ORBELLE_PORTS_SCHEDULE_SEEDS")) {
    unsigned long long first = 0, count = 0;
    if (sscanf(seeds, "%llu:%llu", &first, &count) == 2) {
      config.first = first;
      config.count = count;
    } else {
      ADD_FAILURE() << "ORBELLE_PORTS_SCHEDULE_SEEDS is first:count, not " << seeds;
    }
  }
  if (const char* basic = getenv("ORBELLE_PORTS_SCHEDULE_BASIC"))
    config.basic_nodes = std::string(basic) != "none";
  if (const char* shrink = getenv("ORBELLE_PORTS_SCHEDULE_SHRINK"))
    config.shrink = static_cast<size_t>(atoi(shrink));
  if (const char* many = getenv("ORBELLE_PORTS_SCHEDULE_MANY_LOSSES")) {
    int lo = 0, hi = 0;
    const int fields = sscanf(many, "%d:%d", &lo, &hi);
    if (fields == 1)
      hi = lo;
    if (fields < 1 || lo < 0 || hi < lo) {
      ADD_FAILURE() << "ORBELLE_PORTS_SCHEDULE_MANY_LOSSES is K or lo:hi, not " << many;
      lo = hi = 0;
    }
    config.companions_lo = lo;
    config.companions_hi = hi;
  }
  if (const char* p = getenv("ORBELLE_PORTS_SCHEDULE_P")) {
    const std::string mode(p);
    if (mode == "fixed")
      config.p_moves = {false};
    else if (mode == "moving")
      config.p_moves = {true};
    else if (mode != "both")
      ADD_FAILURE() << "ORBELLE_PORTS_SCHEDULE_P is fixed, moving or both, not " << p;
  }
  return config;
}

// The outcomes a sweep counts, the faults first: each fails the test, with
// its shortest schedule shrunk.
struct Row {
  const char* text;
  bool Outcome::*flag;
  bool fault;
};
const Row kRows[] = {
    {"a live side never told, waiting for ever", &Outcome::never_told, true},
    {"ports, proxies or parked messages left on a live node after everything closed",
     &Outcome::left_behind, true},
    {"events that never stop", &Outcome::storm, true},
    {"read out of order, twice, invented or past a missing one, or ended with no loss",
     &Outcome::misread, true},
    {"an event a node limited to the basic forms cannot read, or a malformed one",
     &Outcome::extended_to_basic, true},
    {"(reported) pipe ended, messages dropped that never passed a lost node",
     &Outcome::dropped_unlost, false},
    {"(reported) never told or left behind the same way with every node basic",
     &Outcome::left_by_basic_forms, false},
};
constexpr size_t kNumRows = sizeof(kRows) / sizeof(kRows[0]);

// Every schedule of the range, counted by row; the first few failing seeds
// of each row, and the trace of the shortest of them.
void Sweep(const SweepConfig& config) {
  for (bool p_moves : config.p_moves) {
    size_t counts[kNumRows] = {};
    std::vector<uint64_t> seeds[kNumRows];
    uint64_t shortest[kNumRows] = {};
    size_t shortest_events[kNumRows] = {};
    for (uint64_t seed = config.first; seed < config.first + config.count; ++seed) {
      const int companions = config.CompanionsFor(seed, p_moves);
      Outcome outcome = RunSchedule(seed, p_moves, config.basic_nodes, companions, nullptr);
      if (config.basic_nodes && (outcome.never_told || outcome.left_behind)) {
        std::vector<std::string> script;
        RunSchedule(seed, p_moves, config.basic_nodes, companions, nullptr, &script);
        const Outcome replayed = RunScript(script, nullptr);
        const bool faithful =
            replayed.detail == outcome.detail && replayed.events == outcome.events;
        EXPECT_TRUE(faithful) << "seed " << seed << (p_moves ? ", P moving" : ", P fixed")
                              << ": its script replays another schedule: " << Joined(script);
        // Only a faithful replay can say the basic forms alone leave the same.
        if (faithful && LeftByBasicForms(script, outcome)) {
          outcome.never_told = outcome.left_behind = false;
          outcome.left_by_basic_forms = true;
        }
      }
      for (size_t row = 0; row < kNumRows; ++row) {
        if (!(outcome.*kRows[row].flag))
          continue;
        ++counts[row];
        if (seeds[row].size() < std::max<size_t>(8, config.shrink))
          seeds[row].push_back(seed);
        if (!shortest_events[row] || outcome.events < shortest_events[row]) {
          shortest[row] = seed;
          shortest_events[row] = outcome.events;
        }
      }
    }
    std::ostringstream report;
    report << (p_moves ? "P moving" : "P fixed") << ", seeds " << config.first << ":"
           << config.count;
    if (config.companions_hi > 0)
      report << ", companions " << config.companions_lo << ":" << config.companions_hi;
    report << "\n";
    for (size_t row = 0; row < kNumRows; ++row) {
      report << "  " << counts[row] << "\t" << kRows[row].text;
      for (size_t i = 0; i < seeds[row].size() && i < 8; ++i)
        report << (i == 0 ? "; seeds " : " ") << seeds[row][i];
      report << "\n";
    }
    printf("%s", report.str().c_str());
    for (size_t row = 0; row < kNumRows; ++row) {
      if (!counts[row] || !kRows[row].fault)
        continue;
      // The shortest failing schedule, shrunk to the steps that matter, and
      // as many more as asked for.
      auto shrunk = [&](uint64_t seed) {
        std::vector<std::string> script;
        RunSchedule(seed, p_moves, config.basic_nodes, config.CompanionsFor(seed, p_moves),
                    nullptr, &script);
        if (RunScript(script, nullptr).*kRows[row].flag)
          script = Shrink(script, kRows[row].flag);
        return script;
      };
      std::set<std::string> more;
      for (size_t i = 0; i < seeds[row].size() && i < config.shrink; ++i)
        more.insert(Joined(shrunk(seeds[row][i])));
      for (const std::string& script : more)
        printf("  %s: %s\n", kRows[row].text, script.c_str());
      const std::vector<std::string> script = shrunk(shortest[row]);
      std::vector<std::string> trace;
      const Outcome outcome = RunScript(script, &trace);
      ADD_FAILURE() << counts[row] << " schedules: " << kRows[row].text << "; the shortest, seed "
                    << shortest[row] << ", as a script: " << Joined(script) << "\n"
                    << outcome.detail << "\n"
                    << TraceText(trace);
    }
  }
}

TEST(PortsScheduleTest, RandomSchedulesOfChannelsAndLosses) {
  QuietLogs quiet;
  if (const char* script = getenv("ORBELLE_PORTS_SCHEDULE_SCRIPT")) {
    std::vector<std::string> trace;
    const Outcome outcome = RunScript(Tokens(script), &trace);
    printf("%s%s\n", TraceText(trace).c_str(), outcome.detail.c_str());
    EXPECT_FALSE(outcome.Failed());
    return;
  }
  const SweepConfig config = SweepConfigFromEnvironment();
  Sweep(config);
  if (getenv("ORBELLE_PORTS_SCHEDULE_SEEDS") || getenv("ORBELLE_PORTS_SCHEDULE_MANY_LOSSES"))
    return;
  // And a few with many losses at once, each node's memory of dead proxies
  // passed, short of the 64 losses its memory of lost nodes keeps.
  SweepConfig many = config;
  many.count = 100 / (kScheduleShareDivisor * kScheduleShareDivisor);
  many.companions_lo = 16;
  many.companions_hi = 63;
  Sweep(many);
}

// A drawn schedule's script replays it event for event, the drain after
// everything closes too: that drain's order decides what closing leaves.
TEST(PortsScheduleTest, AScheduleScriptReplaysItsRun) {
  QuietLogs quiet;
  const struct {
    uint64_t seed;
    bool p_moves;
  } kSeeds[] = {
      // Replayed in another order, the closing drain left 2.7@n0 and 1.9@n2,
      // which the run's did not.
      {2370000162739, true},
      // Only the order differs.
      {2520000000000, false},
  };
  for (const auto& s : kSeeds) {
    std::vector<std::string> run_trace, replay_trace, script;
    const Outcome run = RunSchedule(s.seed, s.p_moves, true, 0, &run_trace, &script);
    const Outcome replay = RunScript(script, &replay_trace);
    // The run's first line names its seed.
    run_trace.erase(run_trace.begin());
    EXPECT_TRUE(run_trace == replay_trace && run.detail == replay.detail)
        << "seed " << s.seed << ": " << Joined(script) << "\nrun: " << run.detail
        << "\nreplay: " << replay.detail << "\n"
        << TraceText(replay_trace);
  }
}

// Checks one scripted schedule: no fault, and at least |p_reads| and
// |q_reads| of the other's messages read by P and Q. An |open| one, which
// the node does not end well yet, is held outside a strict run only to
// what no schedule may do: storms, misreads, events a basic node cannot
// read.
// With |as_sweep|, what the basic forms' own handling of a loss leaves is
// set apart, as the sweep does.
void ExpectScriptEndsWell(const std::string& script, int p_reads = 0, int q_reads = 0,
                          bool open = false, bool as_sweep = false) {
  std::vector<std::string> trace;
  Outcome outcome = RunScript(Tokens(script), &trace);
  const bool read_enough = outcome.read[0] >= p_reads && outcome.read[1] >= q_reads;
  if (as_sweep && LeftByBasicForms(Tokens(script), outcome)) {
    printf("left by the basic forms: %s\n", script.c_str());
    outcome.never_told = outcome.left_behind = false;
  }
  if (open && !StrictFromEnvironment()) {
    EXPECT_FALSE(outcome.storm || outcome.misread || outcome.extended_to_basic)
        << script << "\n"
        << outcome.detail << "\n"
        << TraceText(trace);
    if (outcome.Failed() || !read_enough)
      printf("still open: %s\n", script.c_str());
    return;
  }
  EXPECT_TRUE(!outcome.Failed() && read_enough)
      << script << "\n"
      << outcome.detail << (read_enough ? "" : "too few read; ") << "\n"
      << TraceText(trace);
}

// Events for a proxy that the ends were re-pointed past stop short of the
// bound on hops: passed on, they would go between the ends until it.
TEST(PortsScheduleTest, EventsPastTheirProxyStopShortOfTheHopBound) {
  QuietLogs quiet;
  const struct {
    const char* what;
    const char* script;
  } kCases[] = {
      // A retry that reaches a port past the new self it names, the ends
      // pointing at each other past both, goes to that self as one come
      // round.
      // Q moves n0 -> n3 -> n2 and P n2 -> n1 -> n3; n1 is lost. The
      // second retry of Q's proxy on n0 names Q's proxy on n3, which P on
      // n3 was re-pointed past, and whose later self is Q on n2.
      {"past the new self at both ends",
       "n4 p2 q0 Q>3 d03 d30 T0 P>1 d03 d21 T1 P+ d32 P* d12 d21 d21 d13 P>3 d10 d13 d31 Q>2 d03 "
       "d13 d33 x1[0,0,0,0] d10 d13"},
      // Q moves n1 -> n0 -> n1 -> n0 and P n2 -> n1 -> n0; n2 is lost. The
      // retry of Q's proxy on n1 names Q's proxy on n0, which P on n0 was
      // re-pointed past; Q on n0 came from the one on n1 since.
      {"at a port re-pointed past the new self",
       "n3 p2 q1 Q>0 d10 d01 P>1 d10 T0 d21 d12 T1 d21 d11 Q>1 d01 T2 Q* d02 d10 d01 Q>0 P* d21 "
       "d10 P>0 d10 d01 d01 x2[0,1,0] d21"},
      // The pipe on n0; Q moves to n4 and back, P to n2 and on to n1; n2 is
      // lost. The retry of Q's proxy on n0 names Q's proxy on n4, whose
      // later self, Q on n0, has it back from P on n1; P was re-pointed
      // past the proxy on n4 on n2, before it moved.
      {"at the new self's later self, back from the other end",
       "n5 p0 q0 Q>4 d04 d40 d04 P>2 T0 d02 d20 d02 Q>0 d40 d02 d20 d04 d40 T1 d40 d04 d40 d02 "
       "P>1 d21 x2[0,0,0,0,0] d23 d24"},
      // A plain event for a dead proxy that reaches the port once pointing
      // at it, re-pointed past it since: passed on, it stops at the other
      // end, as an honest one passes each end once.
      // Q moves n2 -> n4, sends 1-3 to P on n0 and moves on to n3; n4 is
      // lost. P goes on with Q's self on n3 as Q's proxy on n2 dies; that
      // proxy's event, from n4, reaches P after.
      {"at the end gone on with the dead proxy's new self",
       "n5 p0 q2 Q>4 d24 d42 T0 Q+ d40 Q+ d24 Q+ Q>3 d43 x4[2,0,0,0,0] d43 d30 d02 d42"},
      // P on n4 sends Q a pipe's end, which Q's proxy on n2 forwards on to
      // n3; n2 is lost. The end kept on n4, re-pointed past the carried end's
      // proxies on n4 and n2 at its self on n3, has the event of the proxy
      // on n4, dead, come round after.
      {"at the end beside the dead proxy",
       "n5 p4 q2 Q>3 d23 P* d32 P>3 d42 d43 T1 T0 d23 d24 Q* d23 d32 d34 d23 d43 d32 Qr Q>2 d32 "
       "T2 d23 d23 Q+ d42 d34 d34 d34 d32 Q>0 d20 d23 d32 d43 d43 d20 x2[0,0,0,0,0] d03"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> trace;
    const Outcome outcome = RunScript(Tokens(c.script), &trace);
    EXPECT_TRUE(!outcome.Failed() && outcome.most_hops < kMaxFlaggedObserveProxyHops)
        << c.script << "\n"
        << outcome.detail << "most hops " << outcome.most_hops << "\n"
        << TraceText(trace);
  }
}

// The two long tables of shrunk schedules run in shards, each taking every
// kTableShards-th row, so that the launcher spreads them over its jobs: a
// whole table under the sanitizers on a loaded machine outran its timeout.
constexpr size_t kTableShards = 8;
class PortsScheduleTableTest : public testing::TestWithParam<size_t> {};
INSTANTIATE_TEST_SUITE_P(Shards,
                         PortsScheduleTableTest,
                         testing::Range<size_t>(0, kTableShards));

// Schedules the random test found, shrunk, and the sequences they stand
// for. Pn is a node of P's, Qn one of Q's.
TEST_P(PortsScheduleTableTest, ShrunkSchedulesEndEveryPipeToldAndLeaveNothing) {
  QuietLogs quiet;
  const struct {
    const char* what;
    const char* script;
    int p_reads;
    bool open;
    int q_reads = 0;
    // Held to never told and left behind even where the basic forms alone
    // leave the same: the other nodes end that pipe, both ends told.
    bool strict = false;
  } kCases[] = {
      // P sends 1; Q moves n2 -> n0 and on to n1; P's n2 is lost before the
      // proxy on n0 forwards 1: the proxy must go, and Q hear of the loss.
      {"a proxy left forwarding to a port that the loss closed",
       "n3 p2 q2 P+ Q>0 d20 T0 d02 d20 Q>1 d01 T1 x2[9,9,9] d21 d10", 0, false},
      // P moves n1 -> n2 -> n4 -> the basic node (n3) and n1 is lost; Q on
      // n2 sends 1 and is announced dead by n2, its closing counting the 1.
      // P's proxy on n4, still waiting for n3's answer, hears the word from
      // the broker (n0), whose copy to n3 comes behind the 1 and the closing
      // that proxy forwards: P reads the 1, which ending the proxy at the
      // word would drop (ClosingBehindBufferedToBasic, self's peer dead).
      {"a buffering proxy keeps what it holds at a word relayed to it",
       "n5 b3 p1 q2 P>2 d12 d21 T0 d12 d22 x1[0,0,0,0,0] d12 Q+ P>4 d24 T1 P>3 d42 d43 d24 d24 "
       "d42 d24 d20 d04 d34",
       1, false},
      // Q moves n1 -> n2 and n1 is lost: P, whose peer was the proxy there,
      // sees its peer closed; Q, re-pointing P, goes on.
      {"the peer of a lost proxy ends its side alone, nothing sent",
       "n3 p0 q1 Q>2 x1[0,0,1]", 0, false},
      // Q moves n0 -> n1 -> n2 before any PortAccepted returns; n1 is lost;
      // Q sends 1 from n2.
      {"the peer of a lost proxy ends its side alone",
       "n3 p0 q0 Q>1 d01 T0 Q>2 d12 T1 x1[0,0,0] Q+ d10 d12", 0, false},
      // Q moves n2 -> n3 -> n0; P's n2 is lost, and n0 hears of it before
      // Q's carrier arrives.
      {"a port accepted with its peer on a node known lost",
       "n4 p2 q2 Q>3 d23 T0 d32 d22 Q>0 x2[9,9,9,9] d20 d30 T1", 0, false},
      {"a port accepted as its peer's node is lost, its proxy unanswered",
       "n3 p1 q0 Q>2 x1[0,0,0]", 0, false},
      // Q moves n0 -> n1 -> n0 and n1 is lost; the flagged event for the
      // lost proxy 0.4 reaches P after P was re-pointed past it.
      {"a flagged ObserveProxy for a proxy already passed, taken for a made-up one",
       "n3 p0 q0 Q>1 d01 d10 T0 Q>0 d01 d10 d10 P+ d01 d10 d00 x1[0,0,0]", 0, false},
      // The pipe on n0; Q moves to n1 and P to n2; n1 is lost with Q's
      // carrier.
      {"an ObserveProxy for a port the loss erased",
       "n3 p0 q0 Q>1 P>2 d01 x1[0,0,0] d10 d02 T1 d20", 0, false},
      // Q's carrier to n1 goes with n1; then P moves n3 -> n0.
      {"a port that moves after its peer went with a carrier",
       "n4 p3 q0 Q>1 x1[0,0,0,0] P>0", 0, false},
      // Q sends 1 from n4, moves on to n1; n4 is lost with 1; Q sends 2.
      {"a message gone with a lost proxy's node, the new self sending on",
       "n5 p2 q4 Q+ Q>1 d41 T0 x4[9,0,0,0,0] d42 d41 d12 Q+ d12", 0, false},
      // P moves n1 -> n0 -> n1 and Q n2 -> n1 -> n2 -> n0; n2 is lost.
      {"an ObserveProxy passed back and forth for ever",
       "n3 p1 q2 Q>1 d21 P>0 d10 d12 d01 d10 d21 d02 d21 d11 d11 T0 d10 T1 P>1 d01 Q>2 d12 d10 "
       "T3 d01 Q>0 d21 d11 d12 d12 d20 d20 x2[2,0,0] d20 d20 d21",
       0, false},
      // Q moves n0 -> n2 -> n0; n2 is lost. Q's new self re-points P past
      // the lost proxy before the first proxy's event reaches P.
      {"an ObserveProxy passed back and forth for ever, P fixed",
       "n3 p1 q0 Q>2 d02 T0 d20 Q+ d02 Q>0 d20 x2[0,3,0]", 0, false},
      // Q moves n0 -> n2, P n0 -> n1 -> n0; n1 is lost; P sends 1 over n0
      // -> n2 behind a late ObserveProxy naming P's old self on n1.
      {"a late ObserveProxy re-points a port into a lost node",
       "n3 p0 q0 Q>2 P>1 d02 T0 d01 T1 h02 d20 d10 d00 d00 d00 d00 P>0 d10 d10 d01 T2 P+ "
       "x1[9,9,9] d12 u02",
       0, false},
      // Q leaves n1 (L0) for n2 (N) and then n3 (L); the ObserveProxy that
      // names N reaches P through L; L and L0 are lost while 3-5 from the
      // live N are on their way and 6-7 from L have come.
      {"a route distrusted though its node lives",
       "n4 p0 q1 Q+ Q+ d10 d10 Pr Q>2 d12 T0 h20 Q+ Q+ Q+ Q>3 d23 T1 d21 d12 d32 d23 d30 Q+ Q+ "
       "d30 d30 d30 x3[9,9,9,9] x1[9,9,9,9] d30 d10 u20",
       7, false},
      // P moves n3 -> n0 after sending 1; what P then sends Q's proxy on n1,
      // each message carrying a port, waits there behind 1, which goes
      // with n3.
      {"ports carried by messages parked at a proxy",
       "n4 p3 q1 Q>2 d12 T0 h31 P+ P>0 d30 T1 P* P* d01 d01 x3[9,0,9,9] d31 u31 d21", 0, false},
      // Q moves n3 -> n0 -> n1 and n1 is lost with Q's carrier; the
      // ObserveProxy for the proxy on n3 re-points P after n0 learnt of
      // the loss, at the proxy on n0 the loss erased.
      {"a port re-pointed at a proxy the loss erased",
       "n4 p0 q3 Q>0 d30 T0 d03 d30 Q>1 x1[0,0,0,0] d10", 0, false},
      // Q moves n1 -> n2 -> n1 and n1 is lost with it; the ObserveProxy for
      // the proxy on n1 re-points P at the proxy on n2 after that proxy's
      // death was broadcast.
      {"a port re-pointed at a proxy whose death was broadcast",
       "n4 p3 q1 Q>2 d12 d21 T0 Q>1 d21 d12 d21 x1[0,0,0,1] d12 d20", 0, false},
      // Q moves n2 -> n0 and n2 is lost; P moves n0 -> n1 and n1 is lost
      // as the new self of Q's lost proxy re-points P.
      {"the new self of a lost proxy re-pointing a port that moved on",
       "n3 p0 q2 Q>0 d20 x2[0,0,0] d21 P>1 d20 d01 d10 x1[1,0,0]", 0, false},
      // Q moves n0 -> n1 -> n0; P sends 1 and then 2 carrying a port, and
      // P's n2 is lost with 1 on its way through the proxy on n0.
      {"a port carried to a proxy that ends with the loss",
       "n3 p2 q0 Q>1 d01 T0 d10 d01 P+ d12 P* d21 x2[2,0,0] d21 Q>0", 0, false},
      // Q moves n1 -> n0; P sends 1 through the proxy on n1 and moves to
      // n0 while the flagged event for that proxy, lost with 1, goes round.
      {"a flagged ObserveProxy passed on by a port that moved",
       "n3 p2 q1 Q>0 d10 d01 d10 P+ d02 x1[0,0,0] P>0", 0, false},
      // Q moves n2 -> n0 -> n1 and n2 is lost; P sends 1, then 2 carrying a
      // port, to Q's proxy on n0, which is told to end after 1.
      {"a port carried by a message a proxy held when told to end",
       "n3 p0 q2 Q>0 d20 T0 d02 P+ d20 x2[1,0,0] d00 Q>1 d20 P*", 0, false},
      // Q moves n1 -> n0; P sends 1 through the proxy on n1, which goes
      // with it before Q is taken up.
      {"a message gone with a proxy the new self never heard from",
       "n3 p0 q1 Q>0 d10 P+ d01 x1[1,0,0] d10", 0, false},
      // Q sends 1 from n2 and moves to n0; n2 is lost with 1, and Q's new
      // self re-points P from 2 on before P's node hears of the loss.
      {"a message gone with a lost node, in front of a route that starts past it",
       "n4 p3 q2 Q* Q>0 x2[1,0,0,0] d20", 0, false},
      // Q moves n2 -> n1 -> n0 -> n1 and n2 is lost; P, ended with it, is
      // re-pointed past the proxies on n1 and n0 before its closing has
      // passed them.
      {"a closing that chases the proxies a port is re-pointed past",
       "n3 p0 q2 Q>1 d21 T0 Q>0 d10 T1 x2[0,0,0] Q>1", 0, false},
      // Q moves n3 -> n2 and n3 is lost; P, ended with it, moves n2 -> n1,
      // where Q's new self re-points it.
      {"a port ended by a loss that moves before the lost proxy's new self re-points it",
       "n4 p2 q3 Q>2 d32 x3[0,0,0,0] d32 P>1", 0, false},
      // Q moves n1 -> n0 and n1 is lost; P, ended with it, moves n0 -> n4
      // and n4 is lost with the flagged event Q's new self sent P.
      {"a flagged ObserveProxy passed on to a lost node by a port that ended and moved",
       "n5 p0 q1 Q>0 x1[1,0,0,0,0] d10 d10 P>4 d04 x4[1,0,0,0,0]", 0, false},
      // Q sends 1 from n2 and moves to n1; P, re-pointed at Q's new self
      // from 2 on, moves n0 -> n3, and n2 is lost with 1: the proxy P left
      // on n0 waits for 1 in front of the route that starts at 2.
      {"a proxy waiting for a message gone with a lost node, nothing parked",
       "n4 p0 q2 Q+ Q>1 d21 d12 d21 d10 P>3 x2[0,0,0,0]", 0, false},
      // P sends 1 from n1 to Q's old self on n3 and moves to n0; n1 is
      // lost with 1, and P's new self re-points Q past the lost proxy
      // through that old self before n3 hears of the loss.
      {"a proxy a lost proxy's new self sends to, waiting for what went with the loss",
       "n4 p1 q3 Q>2 P* P>0 d10 x1[0,0,0,0] d10 d03 d32 d32", 0, false},
      // P sends 1 to Q's old self on n4 and, re-pointed at Q's new self,
      // moves n0 -> n2; n4 is lost with 1. The flagged event of Q's new
      // self finds P's new self, which cannot say what the old self sent.
      {"a flagged ObserveProxy for a proxy an earlier self was re-pointed past",
       "n5 p0 q4 Q>2 d42 d24 d42 P+ d20 P>2 x4[0,0,0,0,0] d02 d20", 0, false},
      // Q moves n2 -> n3 -> n1 -> n3 and sends 1 from n1, which is lost
      // with it: the route P had through n3 before n1 sent nothing, as the
      // route through n1 started at 1.
      {"a message gone with a lost node, behind a route that sent nothing",
       "n4 p2 q2 Q>3 d23 T0 d32 d23 Q>1 d31 d32 T1 d13 d31 d12 Q+ Q>3 x1[0,0,0,1] d13", 0,
       false},
      // P moves n2 -> n0; Q sends 1 from n3 to P's old self on n2 and
      // moves to n1, where it is re-pointed past that old self; n3 is lost
      // with 1, which the proxy on n2 was told to wait for.
      {"a proxy told to wait for a message only a lost route could send",
       "n4 p2 q3 P>0 d20 Q+ d02 d20 Q>1 d03 d31 d13 d31 x3[0,1,0,0]", 0, false},
      // P sends 1 towards Q's old self on n4, moves n0 -> n2 -> n0, and n4
      // is lost with 1: Q ends its pipe, and its closing, sent through P's
      // proxies, reaches the second only after Q re-pointed past it.
      {"a closing that a port ended by a gap sends behind proxies it passes",
       "n5 p0 q4 Q>2 d42 T0 d24 d42 P+ d20 Q+ P>2 d02 T1 x4[0,0,0,0,0] P>0", 0, false},
      // The pipe on n0; Q moves to n1, n2 and back to n0, where it re-points
      // P past its lost proxy on n2 through the proxy Q left on n0; n1 is
      // lost, and that proxy with it.
      {"a port whose peer, a proxy on its own node, dies after naming a new self",
       "n4 p0 q0 Q>1 d01 T0 Q>2 P+ P+ d12 T1 Q>0 d20 x2[0,0,0,0] d20 d00 x1[0,0,0,0]", 0, false},
      // The pipe on n3; Q moves to n4, sends 1 to P there and moves on to
      // n0; P moves to n2, and n4 is lost with 1. P's proxy on n3, told
      // to wait for 1, has n3 among its routes, though no port there
      // sends to it any more.
      {"a proxy that counts its own node as a route when nothing there sends to it",
       "n5 p3 q3 Q>4 d34 d43 T0 d34 d43 P>2 Q* Q>0 d32 d40 d04 d40 d23 d32 d24 d40 "
       "x4[0,0,0,0,0]",
       0, false},
      // The pipe on n1; Q moves to n0 and n2, P to n0, where it is
      // re-pointed at Q's proxy; n1 is lost, then n2: the closing Q's end
      // sends at the first loss takes the proxy on n0 away from under P.
      {"a proxy a closing made by a loss removes while a port beside it sends to it",
       "n3 p1 q1 Q>0 d10 d01 P>0 d10 d10 d01 x1[1,0,0] d10 T0 Q>2 d02 d10 d02 d20 d00 d12 d20 "
       "x2[0,0,0]",
       0, false},
      // P sends 1-4 to Q's old self on n1, is re-pointed past it and moves
      // n0 -> n3; n1 is lost with 3-4. The flagged event of Q's new self
      // goes between the two ends, neither of which points at the lost
      // proxy; P's new self answers for its earlier self.
      {"a flagged ObserveProxy between two ends neither of which points at the lost proxy",
       "n4 p0 q1 P+ P+ Q>2 d12 d01 d01 P+ d21 T0 d12 d12 P+ d12 d20 Q>3 d23 x1[0,0,1,0] P>3 "
       "d03 d32",
       0, false},
      // Q moves n1 -> n2; P's 1 carries a port to Q's old self on n1 and on
      // to n2; Q moves on to n0 and n1, and n1 is lost. The carried port's
      // proxy on n2, which came from n1, finds its new self on n0 gone with
      // the message Q's proxy there held: nobody re-points past it.
      {"a proxy from a lost node whose new self is gone",
       "n3 p2 q1 Q>2 P* d12 T0 d21 Q>0 d20 d21 T1 Q>1 x1[0,0,3]", 0, false},
      // Q moves n0 -> n2 -> n0; P, on n1, takes both ObserveProxies, and n1
      // is lost with its answer to the proxy on n0, which P had already
      // re-pointed past: that proxy's peer on n2 is gone.
      {"a proxy whose answer went with a lost node, its peer gone",
       "n3 p1 q0 Q>2 d02 T0 d20 d02 Q>0 d20 d02 d20 d21 d01 d12 x1[0,0,0]", 0, false},
      // P moves n2 -> n0; Q, on n3, answers the proxy on n2 and moves on to
      // n1; n3 is lost with that answer. P and Q point at each other, and
      // nobody at the proxy.
      {"a proxy whose answer went with a lost node, nobody pointing at it",
       "n4 p2 q3 P>0 d20 d02 d20 d03 Q>1 d31 x3[0,0,0,0] d31", 0, false},
      // Q moves n4 -> n0 -> n3 -> n1 and P's 1 goes with n4; re-pointed by
      // Q's new self on n0, P says it sent 1, so that proxy ends the pipe
      // and stays for P, whose n2 is lost before that proxy's event comes.
      {"a proxy that ended its pipe, the port sending to it lost",
       "n5 p2 q4 Q>0 P+ d40 x4[0,0,0,0,0] d40 T0 Q>3 d03 T1 d02 d20 Q>1 x2[0,0,0,0,0]", 0,
       false},
      // Q moves n0 -> n2 -> n3 and n2 is lost with P's 1; Q on n3 sends 1-2,
      // learns 1 is gone and ends, moves on to n1, and n3 is lost with its
      // closing: Q's new self tells P again.
      {"an ended port moving on, its closing gone with the node it left",
       "n4 p0 q0 Q>2 d02 d20 d02 P* T0 Q>3 d23 T1 d20 x2[0,0,0,0] d23 Q+ Q+ d30 d03 Q>1 d31 "
       "x3[2,0,0,0]",
       2, false},
      // The pipe on n1 and basic n0; P and Q both move to n2 through n0 and
      // n1 is lost: the new node ends the basic proxies on n0 in their
      // node's stead, and each announcement ends the other proxy again.
      {"proxies ended in a basic node's stead, announced back and forth",
       "n3 b0 p1 q0 P+ d10 P>0 Q* d10 Q>2 d01 T0 d01 P>2 d02 d10 d02 d10 d10 d02 d20 d20 d02 "
       "x1[0,0,0] d20 d02",
       0, false},
      // n4 of the basic forms. P sends 1 carrying a port from n2 to Q's proxy
      // on n4, which passes it on to Q on n0, leaving a proxy on n4; Q's
      // port passes that proxy's event on to the kept end on n2 and, Q gone
      // with n3, closes with the message it came in, at n3's loss, before n0
      // hears of n2's. n2 is lost before its answer reaches n4: the proxy
      // there, pointing at n0, waits for ever unless the closing port tells
      // it (LeavesBasicReferrerUnanswered, any loss seen).
      // Seed 1,310,000,121,853, P moving, 0 and 64:300 companions.
      {"a proxy on a basic node whose answer went with the kept end's node",
       "n5 b4 p2 q4 P>3 d23 d32 d23 T0 d34 d42 P>2 d32 T1 P* Q>0 d40 T2 d24 d04 d42 d24 d40 d04 "
       "Q* Q>3 d40 d40 x3[0,0,0,0,0] d40 d32 d02 d02 x2[1,0,0,0,2]",
       0, false},
      // The basic node (n0) is the broker. Q moves n1 -> n2 and P n2 -> n0,
      // where P sends 1 carrying a port whose kept end stays on n0; Q moves
      // on n2 -> n0 -> n2, the carried port following through Q's proxies,
      // and n1 is lost with the events of its first proxies there. Q reads
      // the 1 on n2; the carried port there passed the event of its proxy on
      // n0 on to the kept end, which passed it on toward n1, and n2 ends the
      // carried pipe at the loss by a way that proxy is not on: it waits
      // for ever for its answer unless the port's closing tells it
      // (LeavesBasicReferrerUnanswered, ended by a loss; seed
      // 3,700,000,068,242, P moving).
      {"a proxy on a basic node whose event went by the kept end to the lost node",
       "n3 b0 p2 q1 Q>2 d12 P>0 T0 d20 d21 d12 d02 T1 d20 d01 d12 P* d22 d01 d12 d10 d01 Q>0 "
       "d20 d21 d01 d20 d02 T2 x1[0,0,3] d20 d02 d10 d20 d02 Q>2 d22 d20 d02 d20 d00 d00 d02 "
       "d02 d20 d20",
       0, false},
      // Still open: n1 of the basic forms. P moves n3 -> n2 -> n1 and Q
      // n3 -> n0 -> n1, Q1-2 sent from n0 to P's proxy on n2; n3 is lost.
      // n2, the proxy's latest peer route at the lost node, ends the pipe
      // there at the loss: n1 hears dead the peer the proxy last passed
      // P's self, on the lost node, in place of the closing, and P's self
      // is announced dead after it (EndProxyAtBasicSelfsDeadPeer,
      // EndProxyAtItsClosing); Q1-2 come after and go with the proxy. Q on
      // n1, pointing at P's self, ends at the word; P, re-pointed at Q
      // beside it, hears of the end from nobody: n1 ignores the death of a
      // port it holds. The answer that comes later is exact (last 2, none
      // forwarded), but a closing at it counting what the proxy forwarded
      // is undone by Q's own closing, counting 2, which a node of the basic
      // forms takes over it; only Q1-2 themselves would end P well, and at
      // the loss the proxy cannot tell that none went by the lost node.
      // Seed 1,250,000,119,487, P moving, 0 and 64:300 companions; so too
      // with P one move from its proxy's node (seed 1,390,000,050,784, P
      // moving, 0 and 64:300 companions).
      {"a self on a basic node announced dead in its node's stead, its peer beside it",
       "n4 b1 p3 q3 P>2 d32 T0 d23 d32 P>1 d23 d21 T1 d12 d21 Q>0 P+ d13 d30 T2 Q* d03 Q* d30 "
       "Q>1 d01 d30 d13 d10 d30 d01 d11 x3[0,0,0,0] d32",
       0, true},
      // Kept by BrokenChainEndsPointersHere, the proxy's event: the same with
      // the peer on the announcing node: n3 of the basic forms. P moves n4 ->
      // n0 -> n3 and Q n3 -> n2 -> n1 -> n2, and n1 is lost. Q's first proxy on
      // n2, which passed on P's self's event, dies with its peer on n1 and has
      // P's self announced dead in its node's stead
      // (NoteBasicSelfPointsAtProxy, announced); P's proxy on n0, forwarding to
      // that self, goes at the broadcast. P, re-pointed at Q on n2 by the lost
      // proxy's event that proxy passed it, hears nothing: n3 ignores the death
      // of a port it holds. Q's flagged event finds P's proxy on n0 gone, and
      // Q, told nothing more comes, ends, its closing going to P's first proxy
      // on n4, gone too; Q, which passed that event on, is announced dead,
      // which ends P (seed 1,450,000,058,254, P moving, 64:300 companions; with
      // none that seed ends well too).
      {"a self on a basic node announced dead in its node's stead, its peer on that node",
       "n5 b3 p4 q3 Q>2 d32 d23 d32 d24 P+ P+ T0 P>0 d40 d04 d42 Q>1 T1 d21 d12 d21 P>3 T2 Qr "
       "Q>2 d21 d03 d12 d21 d12 T4 d12 d40 T3 d30 d24 x1[0,0,0,0,0] d24 P* P+ d40 d40 d03 d32 "
       "d32 d03 d03 d32 d32 d12 d20",
       0, false},
      // Still open, the same with both ends moved on from beside each other:
      // n3 of the basic forms. P moves n2 -> n3 -> n1 and Q n3 -> n4 -> n3
      // -> n1, Q1-2 sent from n3 to P's first proxy on n2; n4 is lost. That
      // proxy, its peer route at the lost node named by the short event of
      // Q's self on n3, which says nothing of what Q's old port sent, ends
      // the pipe at the loss and announces dead P's self and its peer beside
      // it on n3 in their node's stead (ClosingMayMiscountSelf); Q1-2 come
      // after and go with the proxy. P and Q, moved on to n1 and re-pointed
      // at each other by events their selves on n3 passed on, hear of the
      // end from nobody: n1 ignores the death of ports it does not point at.
      // Nothing came to the proxy before the loss, so no route of it vouches
      // that Q's old port sent nothing. Shrunk from seed 2,230,000,028,057,
      // P moving, 64:300 companions, which ends well since a proxy waits on
      // behind lost forwarders (LostProxyAckAtWaitingProxy, came behind lost
      // forwarders); the script fails alike at 0, 1, 63, 64 and 161.
      {"a self on a basic node and its peer beside it announced dead, both moved on",
       "n5 b3 k161 p2 q3 Q>4 d34 P+ P>3 d23 T0 d43 d34 d34 Qr Q>3 d42 d43 d34 d43 T2 d23 d23 "
       "d32 d33 d23 x4[0,0,0,0,0] Q+ T1 d32 Q* d23 d33 Q>1 P>1",
       0, true},
      // Still open, the same: n0 of the basic forms. P moves n1 -> n0 and Q
      // n2 -> n0, and n2 is lost with its proxy's own event, which re-points
      // P at Q beside it. n1, whose proxy waits on P's peer as it last saw
      // it, on the lost node, takes P as ended alone there, has n0 hear
      // that peer dead and announces P's self dead in its node's stead: Q
      // ends at the word, P, re-pointed unseen, from nobody. Only n0 knows
      // what P read of Q straight, so no closing from n1 counts it right:
      // one at what the proxy forwarded undoes an end below what P read
      // (as where P's proxy is answered by Q beside P, among the rows of
      // a node of the basic forms). Seed 1,320,000,129,619, P moving, 0
      // and 64:300 companions (with 0, Q's 1 forwarded by the proxy too).
      {"a self on a basic node re-pointed at its peer beside it by a lost proxy, announced dead",
       "n3 b0 p1 q2 P>0 d10 d01 d10 Q>0 d02 d20 T1 d20 d02 x2[1,0,0] d21 d20", 0, true},
      // Still open, the same: n2 of the basic forms. P moves n1 -> n0 -> n2
      // and Q n1 -> n2, and n1 is lost after Q's proxy there passed its
      // own event to P on n2. n0, P's proxy there waiting on Q's old port
      // on n1, announces P's self on n2 dead in its node's stead: Q ends,
      // P hears of it from nobody. Seed 1,330,000,024,966, P moving, 0
      // and 64:300 companions.
      {"a self on a basic node re-pointed at its peer beside it by a lost proxy, announced dead",
       "n4 b2 p1 q1 P>0 d10 T0 d01 d10 P>2 d02 d20 d02 d01 d11 d21 Q>2 d12 T2 d21 d12 "
       "x1[0,0,0,0] d22",
       0, true},
      // Still open, the same: n1 of the basic forms, both ends meeting there. Q
      // moves n3 -> n2 -> n1 and P n0 -> n1, and n2 is lost after Q's proxy
      // there sent its own event to Q's self on n1, which passed it on to P
      // beside it, not yet taken up. P's proxy on n0, waiting on Q's proxy on
      // n2, ends at the loss and announces P's self dead in its node's stead
      // (EndProxyAtItsClosing): Q ends at the word, and P, re-pointed at Q,
      // hears of it from nobody (seed 1,640,000,038,791, P moving).
      {"a self on a basic node re-pointed at its peer beside it by a lost proxy, announced dead",
       "n5 b1 p0 q3 Q>2 d32 d23 T0 d32 d20 P>1 d01 d10 d01 Q>1 d21 d12 d12 T2 d21 d21 "
       "x2[0,0,0,0,0] d11",
       0, true},
      // Still open, the same with no message at all: n0 of the basic
      // forms, both ends meeting there. Q moves n2 -> n0 -> n1 -> n0 and P
      // n3 -> n0. P's proxy on n3 took Q's self on n1 as P's peer as the
      // event naming it came by; Q moved on back to n0, its proxy on n1
      // sent its own event to Q there, which passed it on to P beside it,
      // re-pointing P at Q, and n1 is lost: nothing of the pipe was there.
      // P's proxy, its self's peer as it last saw it on the lost node, takes
      // P as ended alone there (BasicSelfHearsPeerDead): n0 hears Q's proxy
      // on n1 dead, which ends nothing, and P's self dead in its node's
      // stead, which ends Q; P hears of it from nobody. Seed
      // 3,150,000,031,768, P moving, 0 and 64:300 companions (the script
      // fails alike at 64, 158 and 300).
      {"a self on a basic node re-pointed at its peer beside it by a lost proxy, announced dead",
       "n4 b0 p3 q2 Q>0 d20 d02 T0 d20 d03 P>0 d30 Q>1 d01 d10 d01 d03 d30 d13 d30 T2 d00 Q>0 "
       "d10 d00 d01 T3 d01 d10 d10 x1[0,0,0,1] d13 d00",
       0, true},
      // Still open, the same with a message through P's proxy: n1 of the
      // basic forms, both ends meeting there. P moves n1 -> n0 -> n1 and Q
      // n1 -> n2 -> n1, Q1 sent from n2 carrying a port to P's proxy on n0,
      // and n2 is lost after Q's proxy there sent its own event to Q's self
      // on n1, which passed it on to P beside it. P's proxy on n0, its peer
      // Q's proxy on n2, ends at the loss and announces P's self dead in
      // its node's stead (EndProxyAtItsClosing): Q, re-pointed at P by that
      // proxy's event, ends at the word, and P, re-pointed at Q, reads Q1
      // and hears of the end from nobody: n1 ignores the death of a port it
      // holds (seed 2,660,000,019,018, P moving, 0 and 64:300 companions).
      // No word from n0 serves this family. n0 never hears of Q's self on
      // n1, so it can name only P's self, and the word must stand for the
      // case where n1 saw the loss first and ended P alone, Q pointing at
      // P's self and told by nothing else (the next row). A closing to P's
      // self ahead of it is taken by n1 over its own end, whatever its
      // count: one counting what the proxy forwarded undoes an end alone
      // short of it (the next row), one counting less ends P short of what
      // Q sent it straight once re-pointed by the proxy's event, which the
      // unanswered event cannot count (the row after). Only n1 knows which
      // came first, and it says nothing of either.
      // Held open by the exact-count end (Listed limits).
      {"a self on a basic node re-pointed at its peer beside it by a lost proxy, announced dead",
       "n3 b1 p1 q1 P>0 d10 T0 d01 d10 d01 Q>2 d12 d21 d12 T1 P>1 d01 d20 d10 Q* d11 d01 Q>1 d01 "
       "d20 d21 d02 d12 T3 d20 d12 d21 d21 d11 x2[0,0,0] d20",
       0, true},
      // The same where n1 hears of n2's loss before Q's self passes P the
      // lost proxy's event: n1 ends P alone at 0, refusing Q1 forwarded
      // after, and Q, pointing at P's self, ends only at its announcement.
      // A closing at the 1 the proxy forwarded, sent ahead of it, would
      // have P wait for Q1 for ever.
      {"a self on a basic node ended alone at a loss, its peer beside it told by its announcement",
       "n3 b1 p1 q1 P>0 d10 T0 d01 d10 d01 Q>2 d12 d21 d12 T1 P>1 d01 d20 d10 Q* d11 d01 Q>1 d01 "
       "d20 d21 d02 d12 T3 d20 d12 d21 d21 d11 x2[0,0,0] d21 d20",
       0, false},
      // n3 of the basic forms. P moves n4 -> n3 and Q n4 -> n1 -> n3. P's
      // proxy on n4 sends its own event to Q's proxy on n1, which passes it
      // on to Q on n3: Q sends 1 straight to P beside it, and P reads it.
      // n1 is lost, and n3 ends P alone at 1, P pointing at Q's proxy
      // there, before that proxy's own event re-points it. n4 ends P's
      // proxy, its peer on the lost node, its event unanswered and nothing
      // forwarded, and announces P's self dead. A closing at 0 ahead of the
      // word would take P's end below what it read. Seed 550,000,118,032,
      // P moving (so too 520,000,171,217, P moving, 64:300 companions).
      {"a self on a basic node ended alone after reading its peer beside it straight",
       "n5 b3 p4 q4 Q>1 d41 P>3 d14 d43 T1 d41 d34 T0 d43 d34 d14 Q>3 d13 T2 d41 d13 d31 Q+ Pr "
       "x1[0,0,0,1,0]",
       1, false},
      // n2 of the basic forms. P moves n2 -> n3 -> n2 and Q n4 -> n0 -> n2,
      // and n4 is lost. n3 ends P's proxy there at the word of Q's proxy on
      // n0 dead, announcing P's self dead in its node's stead, and drops
      // the 1 that Q, beside P and not yet re-pointed past that proxy,
      // sends it. Q's closing, passed on from n0's, counts the 1; the
      // proxy's answer (last 1, none forwarded) has n3 close to P at 0
      // after it (ClosingAtAnswerAfterSelfAlone), while fewer than 64 other
      // losses crowd the memory of proxies ended unanswered. Seed
      // 1,340,000,016,249, P moving, 0 and 64:300 companions.
      {"a self on a basic node announced dead, its peer beside it sending to the ended proxy",
       "n5 b2 p2 q4 P>3 d23 d32 d23 d34 T0 P>2 d32 d23 Q>0 d32 d40 d04 T2 d40 d24 Q>2 d02 d03 "
       "d20 T3 d40 x4[0,0,0,0,0] d41 Q* d40",
       0, false},
      // The same where the self hears its peer dead: n4 of the basic forms.
      // Q moves n1 -> n3 -> n0 and P n3 -> n4, and n1 is lost with P's 1.
      // Q sends 1-3 to P's proxy on n3, which forwards 1-2 before Q's proxy
      // there, the peer P's self was sent with, goes as dead: n4 hears that
      // peer dead in place of a closing (BasicSelfHearsPeerDead), and 3
      // goes with P's proxy. Q, re-pointed at P's self and ended by the
      // loss, closes counting 3; the answer (last 3, 2 forwarded) has n3
      // close to P at 2 after it. Seed 310,000,080,621, P moving.
      {"a self on a basic node told its peer dead, the other end's closing counting past it",
       "n5 b4 p3 q1 Q>3 d13 P+ T0 d31 d13 Q>0 x1[0,0,0,0,0] d33 d13 d30 d03 T1 d30 d03 P>4 Q+ "
       "Q+ d30 d34 d43 d34 d33 Q* d43",
       2, false},
      // Still open, the same: n0 of the basic forms, P stays there. Q moves
      // n3 -> n2 -> n0, beside P, and n3 is lost, then n2. Q's proxy on n2,
      // ended in front of its self, has n0 hear the self dead, then P
      // (SelfDeadAheadOfPeerBeside); the self's word comes while P still
      // points at that proxy, the self passing it the proxy's own event on
      // n0's own channel only after, and n2's announcements by the broker go
      // with it. Q ends at P's word; P, re-pointed at Q, hears of the end
      // from nobody. No order of words from n2 serves: it may be lost
      // behind any of them, and the self's pass-on may come after the last
      // word of the self, which n0 keeps no memory of. Seed
      // 1,430,000,087,100, P fixed.
      {"a self on a basic node announced dead in its node's stead, its peer beside it",
       "n5 b0 p0 q3 P+ d03 Q>2 d32 d23 T0 Q* Q>0 d20 d32 d32 d20 d02 d20 d00 T1 d02 "
       "x3[0,0,0,0,0] d32 d20 d20 d20 d20 x2[1,0,0,0,0]",
       0, true},
      // The same with both ends come to the basic node (n0). Q moves n1 -> n3
      // -> n0 and sends 1 to P's proxy on n2; P moves n2 -> n0, and n1 is lost
      // with Q's first proxy. n3, seeing it lost, ends the pipe at Q's proxy
      // there. A closing toward Q's self at 0, that self announced dead after,
      // left P, re-pointed at Q beside it by the event of Q's proxy that P's
      // proxy on n2 passed it, hearing of the end from nobody. That proxy
      // passed the event of Q's first proxy on to P on n2, from where its self
      // was then re-pointed at P beside it: n0 now hears P dead in place of the
      // closing, and both end (SelfsPeerBesideIt, followed from where it was
      // passed). Seed 1,560,000,004,226, P moving, 64:300 companions (it passed
      // at 0 and failed from 1; this script failed with none).
      {"a self on a basic node announced dead in its node's stead, its peer beside it",
       "n4 b0 k142 p2 q1 Q>3 d13 d31 d13 d32 T0 Q>0 d30 P>0 d20 T1 d02 d03 Q+ d20 d03 d30 "
       "x1[0,0,0,0] d13 d02 d30 d30 d30 d20",
       0, false},
      // n4 of the basic forms. P stays on n0 and sends 1-6, 4 carrying a port;
      // Q moves n3 -> n2 -> n4 -> n0, beside P, and n3 is lost with Q's first
      // proxy. The event of Q's proxy on n4 naming Q on n0 reaches P while P
      // still points at Q's proxy on n2, and goes on past it; that proxy's
      // older event then re-points P at the one on n4. n2, ending the pipe at
      // its proxy, tells n0 the proxy on n4 dead, and P ends at the word, which
      // re-points it nowhere: it closes toward that proxy after its 6
      // (ClosesTowardSelfCameOpen, at the word), and the proxy passes the
      // closing to Q behind 5 and 6. Without it no closing went to Q, which
      // read 1-6 and waited for ever. Seed 2,920,000,134,175, P fixed.
      {"a port ended at a lost proxy's moved-on self, its peer beside it past a basic node",
       "n5 b4 p0 q3 P+ d03 Q>2 P+ d03 P+ P* d03 d32 T0 d03 d23 d32 d30 d32 d32 d03 Qr Q>4 d32 "
       "d24 d23 d32 d42 P+ P+ d32 T1 d03 d32 d32 d24 d40 d03 d32 x3[0,0,0,0,0] Q>0 d40 d04 d24 "
       "d24 d24 d40 d24 d24 d40",
       0, false, 6},
      // Ends well by MarkedPeerIsLive: n1 of the basic forms. The pipe on n2; Q
      // moves n2 -> n1 and P n2 -> n1 in a carrier never taken up, and n2 is
      // lost with 199 companions. Q moves on n1 -> n3 -> n1; n3, past the 64
      // lost nodes it remembers, holds n2 live as Q arrives, and is lost with
      // three of its messages to n1 getting out. Without it, n3 also wrote n1
      // as maybe lost past memory, and that write went out in place of n3's
      // word of its own loss, so n1 took Q up first, pointing at P's old self
      // on n2, which those forms never end, and Q waited for ever (from 64
      // companions; every node basic, the same steps ended well, so the sweep
      // counted it as ours). n1, marked as reading the basic forms, is written
      // nothing so; the word of n3's loss is the third out, and n1 ends Q as it
      // takes it up. Seed 2,930,000,140,210, P moving, 64:300 companions; ends
      // well from 0 to 300 companions.
      {"a port taken up on a basic node, its peer's node lost past the memory of the node it left",
       "n5 b1 k199 p2 q2 Q>1 d21 d12 T0 P>1 x2[0,4,0,0,0] Q>3 d23 d13 d21 d13 T2 Q>1 d21 d21 "
       "x3[122,3,0,0,0] d31 d31 d31 T3",
       0, false},
      // The same with n1 taking Q up before the word of n3's loss. n3, past
      // the 64 lost nodes it remembers, no longer holds n2 lost as Q comes
      // with its peer, P's old self there, and writes n2 to hear the loss
      // again (UnmarkedPeerNodeIsWrittenTo); it held no port naming n2 at
      // that loss to keep it (LostWhileNamed). Q, sent
      // on to n1 before the answer, waits in its message on n3
      // (SentOnAfterPeerNodeAnswers) and goes with n3. Were it sent at once,
      // n1, which heard of n2's loss before Q came, would take Q up pointing
      // at a port there, which those forms never end; ended as it left, a
      // pipe that lost nothing would end where n2 is a live node not yet
      // introduced.
      {"a port sent on to a basic node, its peer's node lost past the memory of the node it leaves",
       "n5 b1 k199 p2 q2 Q>1 d21 d12 T0 P>1 x2[0,4,0,0,0] Q>3 d23 d13 d21 d13 T2 Q>1 d21 d21 "
       "x3[122,3,0,0,0] d31 d31 T3 d31",
       0, false},
      // Still open: n0 (the broker) of the basic forms, holding both sides.
      // The pipe on n4; P moves n4 -> n0 and sends 2-5 from there to Q's
      // old self; Q moves n4 -> n0, beside P. Q's proxy on n4 forwards 2
      // and 3, and its event, passed on by Q's self on n0, re-points P at Q
      // beside it before n0 hears n4 is lost; P answers the proxy (last 5),
      // and 4 and 5, sent to it, go with n4. Q, having read 1-3, waits for
      // 4 for ever: n0 re-points in the basic forms without a word to
      // Q, and no live node of the extended ones holds any of the pipe. The
      // same with every node basic ("n2 B p1 q1 P>0 d10 T0 d01 d10 d01 d11
      // Q>0 d10 T1 P+ d01 d01 P+ x1[9,9] d10 d10 d00 d10 d00": Q waits for
      // 2), so those forms' own. The sweep counts it as ours: n4 heard of
      // n1's loss, which touched nothing of the pipe, before its own, and a
      // node that saw a death acts on what it holds of a pipe (SawADeath),
      // though n4 here asks nothing (NoOtherSawALoss). Seed
      // 2,940,000,106,989, P moving, also with 64:300 companions; no memory
      // bound.
      {"a port re-pointed on a basic node at its peer beside it, past a proxy lost with what it sent",
       "n5 b0 p4 q4 P* d44 Q* Q* d44 d44 d44 d44 Pr d44 d44 Q+ P>0 d40 T0 d04 d40 P+ Qr d44 Q* "
       "d44 d44 d40 d04 d44 d04 d44 P+ d44 d44 Q>0 d40 d40 P+ T1 P+ d04 d04 x1[0,0,0,0,0] d14 d40 "
       "d04 d40 x4[3,0,0,0,0] d42",
       0, true},
      // Still open: n0 of the basic forms. Q moves to n1, leaving its proxy
      // on n0, and P n2 -> n0; Q passes that proxy's own event on to n2,
      // which forwards it to P, re-pointing P straight at Q, and Q's 2
      // reach P; n2 is lost. Q, ending at its peer's loss, has n0 hear it
      // dead in place of that proxy's death (TellReferrerPeerGone, basic,
      // told dead first), and is announced dead too, at the loss and as
      // P's proxy's event naming P's self comes (the second row, P reading
      // only at the end): each ends P there, short of the 2 it holds
      // unread, as that node ends any port whose peer is heard dead. Q
      // cannot tell where P went with the event; held back whenever the
      // event went on to its peer's node, the word leaves others untold
      // (seeds 655,000,038,238, 755,000,057,196, 800,000,154,531 and
      // 813,000,038,202, P moving, 64:300 companions, and 820,000,181,308,
      // P moving). Seed 530,000,017,983, P moving, 64:300 companions.
      {"a port ending at its peer's loss, a peer on a basic node pointing straight at it",
       "n3 b0 k0 p2 q0 Q>1 d01 T0 P* d10 P>0 Q+ d01 d12 d20 Q+ d02 d12 d20 T1 d20 d20 d02 d01 "
       "d12 Qr d20 x2[2,0,0] d21 d20 d10 d10 d20 d10 d10 Pr",
       2, true},
      {"a port announced dead at its peer's loss, a peer on a basic node pointing straight at it",
       "n3 b0 k0 p2 q0 Q>1 d01 T0 P* d10 P>0 Q+ d01 d12 d20 Q+ d02 d12 d20 T1 d20 d20 d02 d01 "
       "d12 Qr d20 x2[2,0,0] d21 d20 d10 d10 d20 d10 d10",
       2, true},
      // Still open: n1 of the basic forms, a self ended alone ahead of what
      // its proxy forwards, the closing counting it. P moves n3 -> n1,
      // beside Q, and Q, having sent 1 to P's proxy on n3, moves on to n4,
      // which is lost (with 4 or more companions; 3 end well), n4's channel
      // keeping the ask of Q's new self there whether n3 holds it. n1 sees
      // the loss first: Q's proxy there, P's self's peer as P's proxy passed
      // it on, goes as a dead one, and P's self ends with it after what it
      // holds, none, refusing the 1 the proxy forwards after. n3 then sees
      // the asker's node lost and ends P's proxy (AskerAnswersFromLost),
      // its closing counting the 1, which lifts P's end past what it
      // refused. Its exception (WaitsOnBasicSelfsPeer) holds only where the
      // self's peer is on the lost node, not where it is a proxy beside the
      // self whose new self asked from there; n1's announcement of that
      // proxy, which would have the self hear its peer dead instead
      // (EndProxyAtBasicSelfsDeadPeer), reaches n3 by the broker only after.
      // The proxy's announcement of P's self n1 ignores, holding the port.
      // n3 sees the same events here and in this row less its last d41,
      // where P reads the 1 (only the companions' broadcasts interleave
      // otherwise): closing with a count fails this row, and the self
      // hearing its peer dead would drop the 1 in the other, so a mend has
      // to come from what n1 does, not from n3.
      // Seed 1,460,000,024,777, P moving, 64:300 companions.
      {"a self on a basic node announced dead by its proxy's node, its peer gone on to a lost one",
       "n5 b1 k4 p3 q1 P>1 x2[0,0,0,0,0] d20 d31 Q+ d04 Q>4 d13 d14 x4[84,1,0,1,0] d41 d41",
       0, true},
      // n2 of the basic forms, a proxy whose own event went to a port that
      // ended unannounced. P moves n4 -> n0 -> n2 and Q n0 -> n3 -> n2,
      // both ends meeting on the basic node; n4 is lost. P's proxy on n0
      // passes its self on n2 the event of Q's first proxy, which re-points
      // the self at Q's proxy on n3, then its own event. Q's first proxy
      // ends at the loss, and its closing, a loss's, removes Q's proxy on n3
      // unannounced; the self's pass-on of P's proxy's event then comes to
      // n3 for a port gone. Dropped, P's proxy, whose own event went by that
      // port, heard nothing and stayed on n0 after everything closed; n3
      // answers it that it does not hold the port (PassedOnToGoneTellsProxy),
      // and it ends as at its announcement. Seed 1,470,000,037,754, P moving.
      {"a proxy on the way to a basic node whose event went to a proxy ended at a loss",
       "n5 b2 p4 q0 P>0 d40 Q>3 d04 d03 T0 P>2 d30 d03 d40 d34 d40 T1 Q>2 d02 d20 d32 "
       "x4[0,0,0,0,0] d42 d40 d03 d30",
       0, false},
      // With no loss, the pass-on is dropped as well: Q's self on n2, gone on
      // to n0, passes the event of Q's proxy on n1 to P's proxy on n3, which
      // its ordinary acknowledgement removed. Taken as that port's
      // announcement, it ended a pipe no loss touched; the proxy hears of it
      // otherwise, and n3, which saw no death, stays silent
      // (PassedOnToGoneTellsProxy). Seed 550,000,041,446, P moving.
      {"a pass-on dropped at a proxy gone by its ordinary removal, with no loss",
       "n4 b2 p3 q0 Q>1 d01 P* d10 T0 P+ P>0 d01 d30 d03 d30 d01 d30 d13 d03 d30 d30 d01 d30 Qr "
       "Q>2 d12 d01 T2 d21 d12 Q>0 d01 d12 d20 d20 d02",
       0, false},
      // The same, the sides swapped, with n4, which holds none of the pipe,
      // lost first and n3 hearing of it: n3 answers, and P's proxy on n1,
      // every route of it live and a port still pointing at it, took the
      // answer as the port's announcement and ended the pipe under Q's 3,
      // sent after; it takes it only with a lost route
      // (PassedOnToGoneTellsProxy). Seed 550,000,041,446, P moving, with a
      // node added and lost.
      {"a pass-on dropped at a proxy gone by its ordinary removal, another node lost",
       "n5 b2 p0 q3 x4[0,0,0,0,0] d43 P>1 d01 Q* d10 T0 Q+ Q>0 d01 d30 d03 d30 d01 d30 d13 d03 "
       "d30 d30 d01 d30 Pr P>2 d12 d01 T2 d21 d12 P>0 d01 d12 d20 d20 d02 T1 Q+",
       3, false},
      // n4 of the basic forms, a self told of the end behind what its proxy
      // forwards. The pipe on n3; P sends 1-3, Q moves n3 -> n2 -> n3 -> n4,
      // and n2 is lost, then n3, whose channel to n4 keeps 2, 3, the proxy's
      // event and its closing. At n2's loss n3 ends P, its peer there lost,
      // and Q's proxy on n3, forwarding 1-3 to Q's self on n4, ends the pipe
      // there (EndsInFrontOfBasicPeer), its closing counting 3. The flagged
      // event that proxy sends as a port come from the lost node then
      // re-points P at it, gone from n3 by then; were P, ended with its
      // peer's loss, announced dead there, the broker's copy would reach n4
      // ahead of 2, 3 and the closing, n4 ending Q after the 1 and the
      // closing then lifting its end to 3: Q would wait for ever. Seed
      // 1,470,000,073,674, P fixed.
      {"a self on a basic node whose two earlier nodes are lost in turn",
       "n5 b4 p3 q3 P+ P+ Q>2 d32 d23 d32 d32 T0 Q>3 d32 P+ d23 d32 d23 d32 x2[0,0,0,3,0] T1 "
       "Q>4 d23 d33 d34 T2 d33 d23 d43 d23 d23 d30 d34 d33 d04 d30 d04 x3[1,0,0,0,4] d30 d04 "
       "d34 d34 d34 d34",
       0, false},
      // n3 of the basic forms, a pipe that lost nothing. The pipe on n1; P
      // moves to n2 and on to n0, Q to n2 and on to n3, and n1 is lost. The
      // flagged event of P's first proxy on n1, which carried nothing (from
      // 1), passed on by P, stops at Q's proxy on n2 in front of Q's self on
      // n3, whose peer, as the proxy passed it, was P's proxy on n2 and then
      // P on n0, never on n1: it must end nothing (EndWhereStoppedAtBasicPeer,
      // self never pointed there). Ending the pipe there, P is announced
      // dead, the word reaches n3 ahead of P's 3, which Q refuses, and P's
      // closing counting 3 leaves Q waiting (seed 1,520,000,016,059, P
      // moving).
      {"a lost proxy's event that carried nothing stopping in front of a basic self",
       "n4 b3 p1 q1 P>2 d12 d21 d12 d21 T0 Q>2 d12 d21 d12 d22 T1 P>0 Q+ d20 d02 T2 d20 Q>3 d23 "
       "d32 x1[0,0,0,0] d10 P+ P+ d20 d13 d12 d23 P+ d02 d02 d02 d20",
       1, false},
      // The same with a companion lost beside n1: the event ends nothing at
      // Q's proxy on n2, and P's proxy on n2, whose own event that proxy
      // passed on to Q's self on n3, has n3 as a route for the answer. Named
      // by no sender, the route had the death of the companion's port on n3
      // send the proxy's retry round again; it reached P once P pointed at
      // Q's self there, stopped in front of that basic peer, and P, having
      // sent, was announced dead straight to n3 ahead of its 1-3 relayed by
      // n2: Q read none. The route names Q's self, and the companion's
      // death takes nothing of this pipe (AddAnswerRoute; seed
      // 1,520,000,016,059, P moving, one companion).
      {"a retry come round at a companion's death to a port re-pointed at a basic self",
       "n4 b3 k1 p1 q1 P>2 d12 d21 d12 d21 T0 Q>2 d12 d21 d12 d22 T1 P>0 Q+ d20 d02 T2 d20 Q>3 "
       "d23 d32 x1[0,0,0,0] d10 P+ P+ d20 d13 d12 d23 P+ d02 d02 d02 d20",
       1, false, 3},
      // P on n1 of the basic forms; Q moves n2 -> n0 -> n3, sends 1 and 2
      // straight to P, moves on to n1, and n2 is lost, then n3. The flagged
      // event of Q's first proxy, from Q's moved self, stops at Q's proxy on
      // n3 in front of Q's self beside P, which still points at that lost
      // proxy, so that n1 ends P at the loss: only the proxy's closing,
      // passed on by the self counting the 2, lets P read them. Ending
      // nothing there, P read none (EndWhereStoppedAtBasicPeer, self never
      // pointed there).
      {"a moved self's lost proxy event in front of a basic self beside its first peer",
       "n4 b1 p1 q2 Q>0 d20 T0 Q>3 d03 T1 Q+ Q+ x2[0,0,0,0] Q>1 d31 d20 d31 d21 d03 d31 d31 d11 "
       "x3[0,1,0,0]",
       2, false},
      // Still open: n3 of the basic forms, P there. Q moves n1 -> n0 -> n2 ->
      // n3 and n1 is lost. n0 announces Q's proxy there dead once its lost
      // proxy's event and retry reach Q on n2; P, pointing at that proxy, ends
      // at the word and refuses Q's 1-2 sent straight from n2, and the closing
      // counting 2, passed by Q's self on n3, then has P wait for them (seed
      // 1,810,300,035,002, P fixed; so on main too).
      {"a basic port ended at its peer proxy's announcement, told a closing counting what it refused",
       "n4 b3 p3 q1 Q>0 d10 d01 T0 d10 x1[0,0,0,0] Q>2 d03 d02 T1 Q+ d12 Q+ Q>3 d20 d02",
       0, true},
      // The same end by a retry: n1 of the basic forms. P moves n3 -> n0,
      // and n3 is lost; Q moves n2 -> n0 and on to n1. The retry of Q's
      // first proxy on n2, its own event, reaches Q's self on n0 as it goes
      // on its way to n1, and is answered as one stopped in front of a live
      // basic peer (AnswerRetryStopped, the self ending nothing); the proxy,
      // its own event a retry, ends the pipe at that answer
      // (OwnRetryStoppedEnds), its closing counting P's 1, and P ends at its
      // announcement. P's own announcement (EndWithLostPeer, the proxy's
      // event), by n0, the broker, would reach n1 ahead of the 1 and that
      // closing, which Q's proxy on n0 holds until n1 accepts Q: Q would
      // refuse the 1 and then wait for it (BasicSelfHeldHere; seed
      // 1,640,000,010,251, P moving, 64:300 companions; from 18 to 91 companions,
      // fewer shifting the schedule so that the retry comes before Q moves
      // on).
      {"a retry come to its own new self on its way to a basic node, answered as stopped",
       "n4 b1 k18 p3 q2 P>0 d30 d03 d30 d02 T0 x3[0,0,0,0] d32 d30 P+ d20 d31 d10 Q>0 d10 d20 d02 "
       "d20 d10 d02 d20 d20 d10 d10 d10 d10 d20 d20 d20 d02 d20 d20 d10 d10 d02 d20 d20 d20 d20 "
       "d02 d20 d10 d20 d20 d20 d20 d20 d20 d20 d02 d20 d20 d02 d02 d02 d10 d10 d20 d20 d20 d10 "
       "d20 d20 d02 d10 d20 d10 d02 d20 d02 d10 d02 d02 d02 d02 d02 d20 d02 d10 d20 d10 d02 d02 "
       "d10 d10 d20 d10 d02 d20 d20 d20 d02 d10 d20 d20 d10 d10 d20 d20 d02 d02 d20 d20 d10 d20 "
       "d02 d10 d02 d20 d20 d02 d20 d20 d20 d02 d20 d10 d10 d20 d20 d10 d10 d20 d20 d20 d10 d20 "
       "d10 d20 d02 d20 d10 d02 d10 d02 d10 d20 d20 d20 d02 d20 d02 d20 d20 d20 d20 d10 d02 d20 "
       "d10 d10 d10 d02 d02 d02 d20 d20 d02 d20 d02 d20 d20 d20 d02 d02 d02 d20 d20 d20 d02 d02 "
       "d02 d20 d20 d20 d20 d20 d20 d20 d10 d20 d20 d10 d02 d20 d20 d20 d02 d10 d20 d20 d10 d20 "
       "d20 d02 d02 d02 T1 d02 Q>1 d02",
       0, false, 1},
      // The same: n1 of the basic forms. Q moves n0 -> n3 -> n0 -> n1 and P
      // n2 -> n0, passing on the event of its proxy there, and n2 is lost; P
      // sends 1. The retry of Q's proxy on n3 reaches Q's self on n0 as it
      // goes on to n1 and is answered as stopped; that proxy ends the pipe
      // with a closing counting the 1, and P ends at its death. P's own
      // announcement would overtake the 1 and the closing Q's proxy on n0
      // holds until n1 accepts Q (BasicSelfHeldHere; seed 2,390,000,104,420,
      // P moving, 64:300 companions; this script failed from 58 to 274
      // companions, and with every loss memory unbounded: the companions
      // only delay n1's acceptance).
      {"a retry come to its own new self on its way to a basic node, answered as stopped",
       "n4 b1 k274 p2 q0 Q>3 d03 d30 T0 d03 d32 P>0 d20 d03 d20 d02 d20 d03 T1 x2[0,0,0,0] d23 "
       "d20 P+ d21 Q>0 d03 d03 d30 d30 d30 d30 d30 d30 d30 d10 d30 d10 d30 d30 d30 d30 d10 d10 "
       "d30 d10 d30 d10 d30 d03 d03 d10 d30 d10 d30 d30 d30 d30 d30 d03 d30 d30 d10 d30 d10 d10 "
       "d10 d30 d10 d10 d10 d30 d03 d03 d03 d30 d03 d30 d30 d30 d10 d10 d30 d03 d03 d30 d30 d30 "
       "d30 d30 d30 d30 d30 d30 d30 d30 d03 d30 d30 d10 d03 d30 d03 d30 d10 d10 d30 d30 d30 d10 "
       "d30 d30 d10 d30 d03 d03 d03 d03 d03 d10 d30 d03 d03 d10 d30 d30 d30 d30 d30 d03 d03 d10 "
       "d03 d10 d30 d03 d30 d30 d30 d30 d30 d30 d10 d03 d30 d03 d30 d03 d30 d30 d30 d10 d03 d30 "
       "d03 d03 d30 d30 d30 d30 d30 d30 d30 d03 d03 d10 d30 d10 d30 d30 d10 d10 d10 d30 d30 d10 "
       "d10 d30 d10 d10 d03 d03 d30 d30 d30 d10 d03 d10 d30 d03 d30 d30 d30 d30 d03 d10 d10 d10 "
       "d03 d30 d03 d03 d10 d30 d03 d10 d30 d10 d30 d10 d10 d30 d30 d10 d30 d03 d30 d10 d10 d30 "
       "d30 d10 d10 d30 d03 d30 d30 d03 d30 d30 d30 d30 d10 d30 d30 d10 d03 d10 d10 d30 d30 d30 "
       "d03 d03 d30 d30 d03 d30 d10 d30 d10 d03 d30 d30 d30 d03 d30 d30 d03 d30 d10 d30 d03 d03 "
       "d10 d30 d10 d03 d03 d30 d10 d30 d03 d10 d10 d10 d30 d30 d30 d03 d03 d03 d03 d10 d30 d03 "
       "d10 d30 d10 d30 d30 d03 d30 d03 d10 d03 d03 d10 d30 d10 d30 d03 d10 d10 d10 d30 d03 d30 "
       "d30 d03 d03 d03 d30 d03 d03 d10 d30 d30 d10 d10 d10 d03 d03 d03 d30 d30 d03 d30 d10 d03 "
       "d30 d10 d03 d10 d30 d30 d03 d10 d30 d30 d03 d30 d30 d03 d30 d10 d03 d30 d30 d30 d10 d30 "
       "d10 d30 d03 d03 d30 d30 d10 d30 d10 d30 d03 d30 d03 d03 d30 d10 d03 d03 d30 d30 d30 d30 "
       "d30 d03 d30 d30 d03 d03 d10 d03 d30 d03 d10 d03 d30 d30 d30 d10 d30 d10 d03 d30 d10 d30 "
       "d30 d10 d03 d03 d30 d30 d03 d03 d30 d30 d30 d03 d30 d30 d30 d03 d10 d10 d03 d03 d30 d30 "
       "d30 d03 d03 d30 d03 d30 d03 d30 d30 d03 d03 d30 d30 d10 d30 d30 d30 d30 d03 d30 d10 d30 "
       "d03 d30 d30 d30 d30 d30 d30 d30 d30 d30 d30 d30 d03 d10 d30 d30 d10 d10 d10 d03 d30 d03 "
       "d10 d30 d03 d30 d03 d10 d10 d30 d30 d03 d30 d30 d30 d30 d30 d03 d30 d30 d03 d03 d30 d30 "
       "d03 d03 d03 d10 d30 d30 d30 d30 d30 d30 d30 d10 d30 d30 d03 d30 d30 d30 d03 d03 d30 d30 "
       "d30 d30 d10 d10 d03 d30 d30 d10 d30 d10 d10 d10 d30 d10 d30 d10 d30 d30 d10 d03 d03 d03 "
       "d10 d03 d30 d10 d10 d10 d30 d30 d30 d10 d03 d30 d10 d10 d03 d10 d10 d10 d10 d30 d03 d30 "
       "d30 d30 d03 d03 d03 d03 d03 d10 d30 d30 d30 d10 d30 d03 d10 d03 d10 d30 d30 d30 d30 d30 "
       "d30 d30 d30 d30 T2 d03 Q>1 d03 d03 d03",
       0, false, 1},
      // Still open, a proxy's closing to a self its basic node ended alone
      // at a loss: n3 of the basic forms. P moves n3 -> n4 -> n3, Q sends 1
      // from n1 and moves on to n0, and n1 is lost. P's proxy on n4 passes
      // its self the event re-pointing it past Q's first port on n1 at Q on
      // n0, then forwards the 1; n3 sees the loss ahead of both, ends the
      // self alone after what it came with, none, and refuses the 1. That
      // proxy, ended at the same loss, closes the self counting the 1, which
      // lifts its end: P waits for 1 for ever. No rule fits: the proxy
      // cannot tell this self from one that took the event ahead of the loss
      // and moved on (the guard row below), which only the closing reaches;
      // the word in place of the closing strands that one, and the closing
      // behind the word lifts this one's end again. Seed 1,760,000,044,145,
      // P moving.
      // Held open by the exact-count end (Listed limits).
      {"a self a basic node ended alone at a loss, then closed by its proxy counting more",
       "n5 b3 p3 q1 P>4 d34 Q* d43 Q>0 d10 T1 T0 d01 d10 d13 d03 P>3 d34 d43 d34 d34 d34 "
       "x1[0,0,0,0,0] d14",
       0, true},
      // Still open, the same, the self read past the closing: P reads Q's 1
      // on n4 and moves to n3, and n3 takes the event re-pointing the self
      // past Q's first port at Q on n0 ahead of the loss; Q sends 2
      // straight, P reads it, and the proxy's closing, counting the 1 alone,
      // ends P below what it read: P is never told. No rule fits, as above.
      // Seed 1,760,000,044,145, P moving, with the row above mended.
      // Held open by the exact-count end (Listed limits).
      {"a self a basic node re-pointed past a lost peer, then closed by its proxy counting less",
       "n5 b3 p3 q1 P>4 d34 Q* d43 Q>0 d34 d10 T1 T0 d01 d10 d13 d41 d03 d34 Pr P>3 d43 d10 d34 "
       "d43 d03 d43 d34 d34 T2 d43 d30 Q+ d03 x1[0,0,0,0,0] d14 Pr",
       2, true},
      // The same proxy, its self gone on from n3 to n0, beside Q, after
      // taking the event re-pointing it at Q there, ahead of the loss: only
      // the closing, passed on by n3, reaches P's later self; Q's self
      // announced dead to n3 in its place ends nobody there, and neither
      // side is told.
      {"a basic self re-pointed past a lost peer, moved on beside it, then closed by its proxy",
       "n5 b3 p3 q1 P>4 d34 Q* d43 Q>0 d34 d10 T0 d01 d10 d13 d41 d03 d34 P>3 d43 d10 d34 d43 "
       "d43 d34 d34 T2 P>0 d30 d03 x1[0,0,0,0,0]",
       1, false},
      // No loss: n2 of the basic forms. Q's proxy on n3, its self on n2,
      // sends its event to P on n0, which passes it on toward Q's first
      // port; it is dropped at Q's proxy on n0, gone, and no answer comes.
      // The proxy goes at the closing from n0, as it must: holding it for
      // an answer, a release that may never come, would keep it for ever
      // (seed 2,320,000,009,692, P moving).
      {"a proxy whose event is dropped at a gone proxy goes at the closing, no loss",
       "n5 b2 p4 q4 Q>0 P>0 d40 T0 Q>3 d40 T1 d03 T2 d04 Q>2 P+ d32 d23 T3 Q* d32 d24", 0, false},
      // Still open, the same ended by a straight word: n1 of the basic forms.
      // Q moves n3 -> n2 and sends 1-3 from there to P's proxy on n0, P
      // having gone on to n1; Q moves on to n1 and n3 is lost. n2 ends Q's
      // proxy there, its first proxy lost, and P's 1, sent to it, finds it
      // gone (OnUserMessage, port gone): n1 hears it dead straight and ends
      // P alone after what it read, none, refusing the 1-3 P's proxy on n0
      // forwards. Q's self on n1, closed by its proxy, passes back a closing
      // counting 3, which P's proxy on n0 forwards and which lifts P's end. Seed
      // 1,760,000,013,144, P moving. No rule fits: P's proxy forwards that
      // closing before it hears Q's proxy on n2 announced dead, and the
      // closing, from a port beside P's self, does not say it is passed back
      // by a self its proxy closed at a loss; n2, closing Q's self, does not
      // yet know that P's self on n1 points at that proxy (P's 1 and the
      // pass-on of P's proxy's event come after). Only n1 knows P ended.
      // Held open by the exact-count end (Listed limits).
      {"a self a basic node ended alone at a straight word, then closed by its proxy counting more",
       "n5 b1 p2 q3 Q>2 d32 T0 d23 d32 d22 P>0 d20 d02 d20 T1 Q+ d02 d20 Q+ P>1 d01 T2 "
       "x3[0,0,0,0,0] P+ Q+ Q>1 d32",
       0, true},
      // Still open, the same ended at its peer's announcement: n4 of the basic
      // forms. P moves n3 -> n0 -> n4, Q n1 -> n4, both ends meeting there; P
      // sends 1 from n0 to Q's proxy on n1, and n3 is lost. n0 ends P's proxy
      // there, its first proxy lost, and announces it; n4, hearing Q's peer
      // dead, ends Q alone after what it read, none, and refuses the 1 Q's
      // proxy on n1 forwards. P's self, closed by n0 at 0, passes back a
      // closing counting the 1, which Q's proxy forwards and which lifts Q's
      // end: Q waits for 1 for ever. So too with the pipe on n0 and n3, P
      // moving on by n1 to n2 and Q by n1 and n3 to the basic node (n4),
      // where n0 announces P's first proxy dead at n2's loss ahead of P's 1
      // ("n5 b4 p0 q3 Q>1 d31 d13 T0 d31 P>1 d01 d10 d01 T1 P>2 Q>3 d12 T2 d21
      // d13 d31 d13 P+ d31 T3 d21 d13 x2[0,0,0,0,0] Q>4 d20 d10 d01 d13 d34").
      // Seeds 1,670,000,040,300 (P moving, 64:300 companions; from 9
      // companions, fewer shifting the schedule; the shrunk script fails
      // with none) and 1,730,000,032,852 (P moving). The shape of the row
      // above with the sides swapped: Q's proxy on n1 forwards the closing
      // before it hears P's proxy on n0 announced dead, and n0, closing P's
      // self, does not yet know that Q's self on n4 points at that proxy.
      // Held open by the exact-count end (Listed limits).
      {"a self a basic node ended alone at its peer's announcement, then closed counting more",
       "n5 b4 p3 q1 P>0 d30 d03 T0 d30 d01 P* Q>4 d14 P>4 d41 d04 x3[1,0,0,0,0] d30", 0, true},
      // Still open, the same with the sides swapped, both ends meeting on
      // the basic node (n1). Q moves n1 -> n2 -> n0 -> n1, sending 1 and 2
      // from n0 to P's proxy on n3, and P moves n3 -> n1; n2 is lost. n0
      // ends the pipe at Q's proxy there, which closes Q's self at what it
      // forwarded, 0, and goes as a dead one; n1 hears P's peer dead ahead
      // of the 1 and 2 that P's proxy on n3 forwards, ends P alone after
      // what it read, none, and refuses them. Q's self passes back a
      // closing counting 2, which P's proxy forwards and which lifts P's
      // end: P waits for 1 for ever. The broadcast and the forwarded
      // messages come to n1 on different channels, and only n1 knows which
      // came first: n3 forwarded both, and the closing, before it heard the
      // death. A closing from n0 along P's way in place of the broadcast
      // would come behind the 1 and 2, but count only what Q sent from n0,
      // and Q's self, which may send more before it hears its end, passes
      // back a closing counting that too, lifting it the same way; and the
      // broadcast alone reaches every port pointing at the proxy.
      // Seed 1,980,000,037,067, P moving.
      // Held open by the exact-count end (Listed limits).
      {"a self a basic node ended alone at its peer's announcement, then closed counting more",
       "n4 b1 p3 q1 Q>2 d12 d21 T0 d12 d23 Q>0 d20 d02 T1 d20 d03 Q+ P>1 Q+ Q>1 d31 "
       "x2[0,0,0,0] d31 d20",
       0, true},
      // Still open, the same with the closing passed back by Q's self beside
      // P's: n0 of the basic forms is the broker. The pipe on n3 and n2; Q
      // moves n2 -> n1, sends 1 from there to P's first port on n3 and moves
      // on to n0, P moves n3 -> n0, and n2 is lost before Q's first proxy
      // there sends its event. n0 ends P alone at the loss, its peer still
      // Q's first port on n2, after what it came with, none, and refuses the
      // 1 that P's proxy on n3 forwards after. Q's proxy on n1, its forwarder
      // on n2 lost, closes Q's self at 0, and that self, on n0, passes back a
      // closing counting its 1, which P's proxy forwards before it hears of
      // the loss and which lifts P's end: P waits for 1 for ever. No rule
      // fits, as above: ahead of the closing P's proxy learns of the loss
      // only from n1's event for Q's first proxy, which the basic self cannot
      // read, and cannot tell whether its own event, sent by the self toward
      // n2, reached that proxy ahead of the loss and re-pointed it at the
      // self straight (seed 2,110,000,139,668, P moving).
      // Held open by the exact-count end (Listed limits).
      {"a self a basic node ended alone at a loss, then closed by its peer beside it counting "
       "more",
       "n4 b0 p3 q2 Q>1 d21 T0 P>0 d30 Q+ Q>0 x2[0,0,0,1] d21 d13 d10 d10 d03 d20 T2 Q>3 d30 "
       "d30",
       0, true},
      // Still open, the same ended beside its peer's proxy: n0 of the basic
      // forms is the broker. The pipe on n2; Q moves n2 -> n0 -> n2, leaving
      // its proxy on n0, P moves n2 -> n1 -> n0, its self there pointing at
      // that proxy, and Q sends 1 from n2 by P's first proxy there to P's
      // proxy on n1; n2 is lost. n0 ends Q's proxy there at the loss, its
      // target on n2, and with it P's self beside it, alone after what it
      // came with, none, then refuses the 1 P's proxy on n1 forwards. That
      // proxy, ending the pipe where it is at the same loss, its first proxy
      // lost (EndsInFrontOfBasicPeer, EndPipeAtProxy), closes the self
      // counting the 1 it forwarded, which lifts its end: P waits for 1 for
      // ever (seed 2,210,000,006,412, P moving, 0 and 64:300 companions; the
      // shrunk script fails with none). No rule fits: n1
      // cannot tell this self from one moved on since, pointing at that dead
      // peer, which only the closing reaches; the word in place of the
      // closing (ClosingMayMiscountSelf, the proxy's event passed to that
      // peer, whatever it forwarded since) strands that one (the rows with
      // 119, 215 and 74 companions of a node limited to the basic forms), and
      // the closing behind the word (SelfsPeerBesideIt, given), counting what
      // was forwarded, lifts this one's end again.
      // Held open by the exact-count end (Listed limits).
      {"a self a basic node ended alone beside its peer's proxy at a loss, then closed counting "
       "more",
       "n3 b0 p2 q2 Q>0 d20 d02 d20 T0 d02 Q>2 P>1 d21 d12 T2 d21 P>0 d10 d10 d01 d02 T1 Q+ d21 "
       "x2[0,0,0] d21 d20",
       0, true},
      // Still open, the same with the message sent to P's first self: n0 of
      // the basic forms, the broker. Q moves n2 -> n0, its 1 goes to P on
      // n1, P moves n1 -> n2 -> n0 and Q n0 -> n1, and n1 is lost with Q's
      // carrier. n0 ends Q's proxy there, its target on n1, and with it P's
      // self beside it, alone after what it read, none, then refuses the 1
      // that P's proxy on n2 forwards, sent on to it before n2 saw the
      // loss. That proxy, come from the lost node, ends with the word of Q's
      // proxy's death and the closing behind it counting the 1
      // (SelfsPeerBesideIt, given), which lifts P's end: P waits for 1 for
      // ever. Only n0 knows whether the 1 came before it saw the loss, and
      // its forms say neither. Seed 3,300,000,044,374, P moving.
      // Held open by the exact-count end (Listed limits).
      {"a self a basic node ended alone beside its peer's proxy at a loss, then closed counting "
       "more",
       "n3 b0 p1 q2 Q>0 d20 T0 d02 Q+ P>2 d12 d01 d20 d01 d21 T1 d12 d22 P>0 Q>1 d12 d12 "
       "x1[0,0,0] d20",
       0, true},
      // Still open, the same with the peer's proxy beside the self: n2 of
      // the basic forms. The pipe on n2 and n4; Q moves n4 -> n1 -> n2, P's
      // 1 goes by Q's proxy on n4 to Q's proxy on n1, P moves n2 -> n4 and
      // n4 is lost with P's self still in its carrier. n2 ends P's proxy
      // there, its target on n4, and with it Q's self beside it, alone
      // after what it came with, none, then refuses the 1 Q's proxy on n1
      // forwards. That proxy, its forwarder on n4 lost, closes the self
      // counting the 1 it forwarded, which lifts its end: Q waits for 1 for
      // ever. No rule fits, as above: n1 cannot tell this self from one
      // that took the 1 before n2 saw the loss, and only n2 knows which
      // came first (seed 2,900,000,151,950, P moving, 0 and 64:300
      // companions; the second row is the one shrunk with companions, which
      // fails from 0 to 128 but at 1, where they shift the schedule).
      // Held open by the exact-count end (Listed limits).
      {"a self a basic node ended alone beside its peer's proxy gone with its self, then closed "
       "counting more",
       "n5 b2 p2 q4 Q>1 P* P+ P>4 d41 d14 T0 Q+ Q+ d41 Q>2 d12 d24 d24 d12 d12 d12 d41 "
       "x4[0,0,1,0,0]",
       0, true},
      {"a self a basic node ended alone beside its peer's proxy gone with its self, then closed "
       "counting more",
       "n5 b2 k128 p2 q4 Q>1 P* P>4 d41 d14 T0 Q+ Q+ d41 d12 d12 Q>2 d24 d41 d12 x4[0,0,1,0,0] "
       "d42",
       0, true},
      // P sends 1 to Q on n3, which moves to n2; n3 is lost with 1. P
      // moves n2 -> n1 and n1 is lost too: Q's proxy on n2, told by a
      // closing that 1 was the last, waits for it from routes only lost
      // nodes named.
      {"a proxy told its last number that only lost routes could send",
       "n4 p2 q3 P+ Q>2 x3[0,0,1,0] d32 d32 P>1 d21 d22 d12 x1[0,0,0,0] T0 Q>0", 0, false},
      // n0 of the basic forms, the broker. P moves n2 -> n4 and Q n1 -> n0 ->
      // n3; n2 is lost, then n1 with P's 1, sent from n4 to Q's first proxy
      // there. P's self on n4, ended with its peer's loss, tells Q's self on n3
      // of the end through Q's proxy on n0, which reads no mark and passes the
      // count on as a plain closing. Counting the 1 that went with n1, it left
      // Q waiting for it for ever; it now counts only what P sent before its
      // lost peer, none, and Q ends after what came, both told
      // (CountKnownThroughBasicProxy). Seed 2,920,000,096,111, P moving.
      {"a loss's closing passed on unmarked by a proxy on a basic node",
       "n5 b0 p2 q1 P>4 Q+ d24 d12 d42 d24 T0 x2[0,0,0,0,0] d24 d41 Q>0 d10 P+ T1 "
       "x1[0,0,0,0,0] Q>3",
       0, false},
      // Still open, that count's cost: the same with P's 1 forwarded by Q's
      // first proxy on n1 before n1 is lost, held on its way to n0. The
      // closing counting nothing reaches Q's proxy there first, which ends
      // and drops the 1 when it comes: Q ends after nothing, both told,
      // where a count of 1 has it read the 1.
      {"a loss's closing through a basic proxy ahead of what got out of the lost node",
       "n5 b0 p2 q1 P>4 Q+ d24 d12 d42 d24 T0 x2[0,0,0,0,0] d24 d41 Q>0 d10 P+ d41 T1 d01 h10 "
       "x1[1,0,0,0,0] Q>3 . . . . . . . . . . u10",
       0, true, 1},
      // Still open, the same with P's 1 sent from n2 to Q on n1 before P
      // moves: P's self on n4 knows only from which number it sent from
      // there, so the closing still counts the 1, which went with n1, and
      // Q waits for it for ever.
      {"a loss's closing through a basic proxy counting what an earlier self sent the lost peer",
       "n5 b0 p2 q1 P+ d21 P>4 Q+ d24 d12 d42 d24 T0 x2[0,0,0,0,0] d24 d41 Q>0 d10 P+ T1 "
       "x1[0,0,0,0,0] Q>3",
       0, true},
      // n0 of the basic forms. Q moves n2 -> n3 -> n0 -> n1 -> n0; P on n3,
      // re-pointed at Q's proxy beside it, sends 2 there, which it forwards
      // to Q's proxy on n0 and on to n1. n2 is lost and the proxy beside P
      // dies, ending P. Told through the proxy on n0, a closing counting
      // only the 1 that P sent before that peer would reach Q's self on n1
      // buffering towards n0, which passes it ahead of the 2: Q, taken up
      // on n0, ends after 1, refuses the 2, and waits for it at the closing
      // counting 2 behind. The peer died with its node alive, having
      // forwarded what it had: the closing counts the 2.
      {"a closing through a basic proxy for a pipe ended at a dead proxy beside the port",
       "n4 b0 p3 q2 Q>3 d23 T0 P* d32 d32 d23 d33 d23 Q>0 d30 d23 d03 T1 P* d30 Qr d03 Q>1 d01 "
       "x2[0,0,0,0] d10 d01 T2 d13 d23 d30 d30 Q>0 d30 d30 d30 d30",
       0, false, 2},
      // Q moves n1 -> n0 -> n3 -> n4; P's 1 goes with n1 and P on n3 is
      // re-pointed at Q's proxy there; the proxy on n0 ends the pipe after
      // 0 down Q's chain, which removes the proxy on n3 that P sends to,
      // and n4 is lost with Q.
      {"a closing a loss made removes the proxy a live port here sends to",
       "n5 p3 q1 Q>0 d10 P* d01 T0 d10 d03 Q>3 d03 d30 x1[0,0,0,0,0] d03 T1 Q>4 d33 d34 d30 "
       "x4[0,0,0,1,0]",
       0, false},
      // Q moves n0 -> n4, beside P, sends 1 there, moves on to n3, sends 2,
      // and on to n1, naming itself to P with 3 as its first number; n3 is
      // lost with 2 and Q's proxy on n4 dies: P must not wait for 2 from
      // n4, where 1 came from.
      {"a dead proxy's new self goes on past what went with its node",
       "n5 p4 q0 Q>4 d04 P+ d40 P+ T0 d04 d40 d04 Qr Q* d40 Q>3 d43 T1 Q+ d04 Q>1 d31 d44 d13 "
       "d31 d34 d43 x3[0,1,0,0,0]",
       1, false},
      // Q moves n2 -> n1 -> n0 -> n2; P's 1 goes with n2, Q's proxy on n1
      // ends the pipe after 0 down Q's chain once P is re-pointed past it:
      // the closing removes the proxy on n0 that P sends to, and goes on to
      // n2, lost with Q.
      {"a closing a loss made removes the proxy P sends to, then goes with Q",
       "n3 p1 q2 Q>1 d21 T0 P+ Q>0 d12 d21 d10 d01 d10 d10 d01 T1 Q>2 d02 x2[1,0,0] d01", 0,
       false},
      // Q moves n1 -> n2 -> n0 -> n3, n1 lost with P's 1; Q's proxy on n2
      // ends the pipe down Q's chain, removing the proxy on n0 before P is
      // re-pointed at it, and n3 is lost with Q.
      {"a closing a loss made removes the proxy P is to be re-pointed at, then goes with Q",
       "n4 p2 q1 Q>2 d12 d21 x1[0,0,1,0] T0 P* d12 d22 d12 d22 Q>0 d20 d03 d20 T1 Q>3 d03 d30 "
       "d22 x3[0,0,0,0] d20",
       0, false},
      // Q moves n0 -> n4; P, re-pointed at it, sends 1-2 from n3 and moves
      // to n2; n3 is lost with 1-2 and the answer to Q's proxy on n0.
      // P's new self names itself with 3 first; the proxy, asking again, is
      // told nothing more comes and dies: Q must not wait on it for 1-2.
      {"a gap only the dead proxy a port left could have filled",
       "n5 p3 q0 Q>4 d04 d40 d04 d43 P+ P+ P>2 d32 x3[0,0,0,0,0] d32", 0, false},
      // Q moves n0 -> n1, its proxy answered; P sends 1-2 from n3 and moves
      // to n0; n3 is lost after 1. Q reads 1, which came straight from n3:
      // the proxy on n0 cannot hold 2.
      {"a gap past a message that came straight, only a proxy of an earlier self alive",
       "n4 p3 q0 Q>1 d01 d10 d01 d13 d30 P+ P+ P>0 x3[1,1,0,0] d30 d32", 0, false},
      // The pipe on n1; P moves to n2, Q to n0, so P's new self sends 1 to
      // Q's proxy on n1, which learns of that self only from the event
      // that passes it on its way to Q; P moves on and n2 is lost with 1:
      // the proxy, told 1 was the last, waits for it from n2.
      {"a proxy a new self sends to, never its peer, told its last number",
       "n3 p1 q1 P>2 Q>0 d12 T0 d21 d12 d21 d10 P+ d10 P>0 d01 d10 d20 d02 d20 d02 d20 x2[0,0,0]",
       0, false},
      // Q moves n1 -> n2 -> n0 -> n1; P sends 1 to Q's proxy on n1 and
      // moves n3 -> n0; n2 is lost. Q's self on n0 re-points whoever
      // pointed at its proxy on n2; P, still sending to the proxy on n1,
      // answers for what it sent before it moved: the self on n0 ends the
      // pipe, and must go, as nobody will re-point past it.
      {"a lost proxy's new self answered by an end that sends elsewhere",
       "n4 p3 q1 Q>2 d12 P+ T0 Q>0 d20 T1 Q>1 x2[0,0,0,1] d20 P>0 d01", 0, false},
      // Q moves n2 -> n4; P on n1 is re-pointed at Q's self there, its
      // answer and 1 going with n1 as P moves on to n0. Q sends 1 and
      // moves on; the proxy on n2 asks again and, nobody pointing at it,
      // goes; Q's self on n4, told 1 was the last, waits for it from that
      // proxy.
      {"a proxy whose answer went with a lost node, waited on by its peer",
       "n5 p1 q2 Q>4 d24 d42 T0 d24 P+ d41 P>0 d10 x1[0,0,0,0,0] Q+ d10 d04 Q>0", 0, false},
      // Q moves n2 -> n4 -> n0; P on n3 is re-pointed at Q's self on n4,
      // its answer and 1 going with n3 as P moves on to n1. The proxy on
      // n2 asks again; nobody points at it, and its retry passes between
      // the ends to the hop bound; Q's self on n4, told 1 was the last,
      // waits for it from that proxy.
      {"a retry passed between the ends, nobody pointing at its proxy",
       "n5 p3 q2 Q>4 d24 d42 d24 P+ T0 d43 P>1 x3[0,2,0,0,0] d31 d31 d14 Q>0", 0, false},
      // P sends 1 from n2 and moves on to n0 and n1; n2 is lost with 1.
      // Q's self on n4, re-pointed at P's self on n0, which starts at 2,
      // moves on and is told 1 was the last: only n2 could send it.
      {"a proxy told its last number, waiting on a route that starts past it",
       "n5 p2 q1 Q>4 d14 d41 d14 d42 P+ P>0 d20 T0 T1 P>1 d01 x2[0,0,0,0,0] d20 d01 d14 Q>0", 0,
       false},
      // Q moves n2 -> n4 -> n0; P on n3, re-pointed at Q's self on n4,
      // sends 1 there and moves on to n1; n3 is lost with 1. That self,
      // told 1 was the last, cannot tell whether the proxy it left on n2
      // still holds it.
      {"a proxy told its last number, waiting on the proxy it left",
       "n5 p3 q2 Q>4 d24 d42 d24 d43 d32 P+ T0 P>1 d31 x3[0,2,0,0,0] d31 Q>0", 0, false},
      // P moves n0 -> n1; Q moves n2 -> n3 -> n1 -> n0, and n3 is lost. Q's
      // new self on n0 names itself to P through the proxy on n1; Q's
      // proxy on n2, P's peer, dies, and P, which moved, ends: Q must hear.
      {"a port ended by its peer's death, named by a new self it does not go on with",
       "n4 p0 q2 P>1 d01 d10 d01 d12 Q>3 d23 T1 Q>1 d31 x3[0,0,0,0] T2 Q>0", 0, false},
      // P moves n0 -> n3; Q moves n1 -> n2 -> n0 -> n1, and n2 is lost. P
      // ends as Q's proxy on n1, its peer, dies; only then does Q's new
      // self on n1 name itself to P through the proxy on n0.
      {"a port ended by its peer's death, named by a new self only after",
       "n4 p0 q1 P>3 d03 d30 Q>2 d03 d12 T1 d31 Q>0 d20 T2 d12 d20 x2[0,0,0,0] Q>1 d21 d20 d01 "
       "d01",
       0, false},
      // P on n1 sends a port to Q, which moves n2 -> n0 -> n3; the port's
      // proxy on n2 forwards to its self on n0, held in Q's proxy there.
      // n1 is lost with the port's other end, and n3 with Q: the proxy on
      // n2 has nothing left to forward and nobody to answer it.
      {"a proxy from a lost node with every route of it lost",
       "n4 p1 q2 Q>0 P* d20 d02 T0 d12 Q>3 x1[0,0,0,0] d20 d12 d20 x3[0,0,0,0] d20 d30", 0, false},
      // The pipe on n1; P moves to n0 and back, Q to n2, whose port
      // answers P's proxy on n1; n2 is lost with the answer. The proxy
      // never heard of n2, where its sender went.
      {"a proxy whose answer went with a node it never heard of",
       "n5 p1 q1 P>0 d10 Q>2 d01 d10 d01 T0 P>1 d01 d10 d01 d12 d12 d11 d12 d20 x2[0,0,0,0,0]", 0,
       false},
      // The pipe on n3; Q moves to n0 and n2, P to n0 and n1. P sends 1
      // from n0 and 2 from n1, both to Q's proxy on n3; n1 is lost after
      // 2 came: the proxy ends the pipe in front of the gap, and must not
      // wait for a sender it never knew, whose proxy on n0 dies too.
      {"a proxy ended in front of a gap by the loss of its sender's node",
       "n4 p3 q3 Q>0 d30 T0 P>0 Q>2 d30 T1 P+ P>1 d01 T3 P+ d13 x1[1,0,0,0]", 0, false},
      // Q sends 1 from n2, moves to n1, n3 (sending 2) and back to n2; n3 is
      // lost with 2. P, re-pointed at Q's proxy on n1 (first 2), goes on
      // with Q's new self on n2 when that proxy dies: 2 cannot come from
      // n2, where 1 came from.
      {"a dead proxy's new self goes on, what is missing sent from a later route",
       "n4 p0 q2 Q+ d20 Q>1 d21 d12 T0 Q>3 d13 d31 d21 T1 d13 d13 Q+ Q>2 d32 d30 d30 x3[0,0,0,0] "
       "d32",
       1, false},
      // The pipe's ends on n2; Q moves n0 -> n1 -> n2. n2 is lost with P's
      // answer to Q's proxy on n0, which asks again through the proxy on
      // n1; that one passes the retry on to n2 and goes on its own answer
      // before n1 learns n2 is lost.
      {"a retry passed on to a node not yet known lost vanishes with it",
       "n4 p2 q0 Q>1 d01 d10 T0 Q>2 d12 d01 d21 d12 d12 d22 d22 x2[0,1,0,0] d20 d01", 0, false},
      // P moves n1 -> n0; Q moves to n2, sends 1 through P's proxy on n1
      // and 2 straight to n0, and moves back to n0; n2 is lost with 1. P
      // moves on to n1, leaving a proxy on n0 with 2 behind the gap, and Q
      // closes there: nothing on n0 sends to the proxy, so the gap cannot
      // fill.
      {"a proxy told its last number holding a message behind a gap",
       "n4 p1 q0 P>0 d10 T0 d01 Q>2 d02 T1 d10 d00 Q+ d02 Q+ d20 Q>0 d20 d20 x2[0,0,0,0] d20 d00 "
       "P>1",
       0, false},
      // Q moves n2 -> n0 -> n2; P moves n0 -> n3 while the event of Q's
      // proxy on n2 is on its way to it, and P's proxy on n0 passes it on;
      // n3 is lost with P's answer to that proxy.
      {"an answer to a proxy elsewhere gone with the node an event was passed to",
       "n4 p0 q2 Q>0 d20 T0 d02 d20 P>3 Q>2 d00 d02 d20 d02 d20 d03 d30 d03 d03 d30 x3[0,0,0,0]",
       0, false},
      // The pipe on n0 and n3; Q moves n3 -> n0 and n3 is lost with P's 1,
      // ending the pipe at Q's proxy on n0 as Q moves on to n2; P, sending
      // to that proxy, moves on to n1, which is lost with the proxy's event.
      {"a proxy whose sender moved on from its own node to one then lost",
       "n4 p0 q3 Q>0 d30 d03 T0 P+ x3[1,0,0,0] d30 d00 d30 Q>2 d00 d00 P>1 d01 d02 d10 d02 d20 "
       "d20 x1[0,0,0,0]",
       0, false},
      // P moves n2 -> n0 beside Q, which sends 1 to P's old self and moves
      // on to n1; n2 is lost with 1, ending the pipe at P, which moves on to
      // n3; n1 is lost with Q, which was to answer P's proxy on n0.
      {"a port whose sender moved on from its node before it moved on itself",
       "n4 p2 q0 P>0 d20 d02 d20 Q+ T0 d00 Q>1 x2[0,0,0,0] d20 d00 P>3 d00 d01 d03 d10 x1[0,0,0,0]",
       0, false},
      // Q moves n2 -> n0 and n2 is lost at once; Q moves on to n3, and P's
      // n1 is lost: Q's proxy on n0 came from n2, lost before its last
      // route went.
      {"a proxy come from a node lost before its last route",
       "n4 p1 q2 Q>0 d20 x2[0,0,0,0] d20 d21 T0 Q>3 d01 d03 d30 T1 d03 d31 d13 x1[0,0,0,0] Q>0 d10",
       0, false},
      // P moves n3 -> n0; Q sends 1 carrying a port and moves n2 -> n3; n2
      // is lost with 1 as P moves on to n3. Q's closing tells P's proxy on
      // n0 its last number: only its earlier self's proxy could send 1.
      {"a proxy told its last number by a closing waits on its earlier self's proxy",
       "n4 p3 q2 P>0 d30 d03 d30 d02 d23 Q* T0 Q>3 d23 d32 d23 P+ d30 x2[0,0,0,0] d23 d30 P>3", 0,
       false},
      // P moves n0 -> n3, and its proxy on n0, answered, goes; Q sends 1
      // from n2 straight to P and moves to n0; n2 is lost with 1. Q's new
      // self re-points P from 2 on: P must not wait for 1 from that proxy.
      {"a removed proxy of an earlier self counted on for a message gone with a loss",
       "n4 p0 q2 P>3 d03 d30 d03 d32 d20 Q+ Q>0 d20 x2[0,0,0,0]", 0, false},
      // The same with Q moving twice, n2 -> n3 -> n1, and sending 1 from
      // n3: P's node learns of the loss before the proxy P left on n0
      // says it has forwarded all it will.
      {"a removed proxy of an earlier self heard from after the loss",
       "n4 p0 q2 P>2 d02 d20 d02 d22 Q>3 d23 d32 T1 d23 Q+ Q>1 d31 x3[0,0,1,0] d31 d32", 0,
       false},
      // Q moves n2 -> n0 -> n1 -> n0 and P n0 -> n2 -> n1; n2 is lost. Q's
      // self on n0, a proxy, sends the event for its lost proxy down Q's
      // own chain; Q, ended as P's proxy on n0 dies, must not take that
      // self up as its peer: P, pointing at it, would never hear.
      {"a lost proxy's new self that moved on, taken up by its own end",
       "n4 p0 q2 Q>0 d20 d02 d20 T0 P>2 d00 d02 T1 d02 P>1 Q>1 d01 d10 d01 d21 x2[0,0,0,0] d21 "
       "d10 d10 T3 d01 Q>0",
       0, false},
      // P moves n3 -> n1; Q sends 1-2 from n4 to P's proxy on n3 and moves
      // to n0 and n2, where it sends 3; n3 and n4 are lost. P, re-pointed
      // from 3 on, holds 3 behind the gap: the route through n0, which
      // starts at 3, cannot send 1-2.
      {"a gap in front of a parked message, a live route starting past it",
       "n5 p3 q4 P>1 d31 d13 d31 Q+ Q* Q>0 d14 d40 d40 d04 d40 x3[0,0,0,0,0] T1 Q>2 d34 d31 d02 "
       "T2 Q+ x4[1,0,0,0,0]",
       0, false},
      // P moves n1 -> n0 and Q n2 -> n0; P sends 1 to Q's proxy on n2,
      // then is re-pointed at Q; n2 and n1 are lost. Q, re-pointed at P
      // by the retry of P's proxy on n1, must not wait for 1 from n0: P
      // sent straight from there only from 2 on.
      {"a new self sending from a number it had not sent its peer straight",
       "n3 p1 q2 Q>0 P>0 d10 d20 T0 T1 d01 P+ d10 d02 Q+ d20 d01 d01 d10 x2[0,0,0] d21 x1[2,0,0] "
       "d10 d20 d10",
       0, false},
      // Q moves n1 -> n3 -> n2 and P n3 -> n0; n3 is lost with Q's 2 and
      // the event that would re-point P past Q's proxy on n1. Q's self on
      // n2 names itself straight to P, which ends in front of 3: that self
      // must hear, as the closing P sends its peer goes with n3.
      {"a port ended at a gap, named straight by a new self past its peer",
       "n4 p3 q1 Q>3 P>0 d30 d03 d13 d30 d01 d13 d31 T0 Q* d33 Q+ Q>2 x3[2,0,1,0] d32 d30 T2 Q+ "
       "d32 d20 d30 d20 d01 d30",
       0, false},
      // P moves n3 -> n1 -> n0 and sends 1 to Q's proxy on n3 before it is
      // re-pointed at Q's new self on n2; n3 is lost with 1, then n1. P's
      // new self names itself to Q from 1 on, though it sent 1 elsewhere.
      {"a new self that names itself from a number it sent to an earlier peer",
       "n4 p3 q3 P>1 d31 T0 d13 d31 P>0 d13 Q>2 d10 d32 T1 d23 d01 P+ d32 d21 d10 d10 "
       "x3[0,0,0,0] d31 d10 d32 d10 d02 d02 x1[0,0,0,0]",
       0, false},
      // The pipe on n0; P moves to n2 and n3, Q to n1 and n3, where Q
      // answers P's first proxy; n3 is lost with the answer. Q's proxy on
      // n1 passed that proxy's event on from n0, through Q's proxy there.
      {"a proxy's event passed on through the proxy a port left, its answer lost",
       "n4 p0 q0 Q+ P>2 d02 T0 d20 d02 Q>1 d01 Pr T1 d10 P>3 d23 d02 d23 d01 d32 Q>3 d30 d23 "
       "d01 d30 d01 d13 T3 Q* d13 d13 x3[1,0,1,0]",
       0, false},
      // Q moves n0 -> n3 -> n1 -> n2; Q's first proxy's event, passed on to
      // n2 by the proxy on n1 from the one on n3, gets back to P before n2
      // is lost: that proxy's answer came, and P must still hear the end.
      {"a proxy's event passed on from the proxy a port left, answered before the loss",
       "n4 p0 q0 Q>3 P+ d03 P* T0 d30 d00 Q>1 d00 d31 d13 d03 d31 d03 T1 d31 d31 d03 d30 Qr "
       "Q>2 d03 d12 d31 d12 x2[1,0,0,0] d23 d31",
       0, false},
      // Q moves n2 -> n1, where it sends 1-2 to P on n0, and on to n4; P
      // moves n0 -> n2; n1 is lost with 1-2. P's proxy on n0, told its last
      // number, must not wait on n2, where Q sent nothing from 1 on.
      {"a proxy told its last number waiting on a route a later one follows",
       "n5 p0 q2 Q>1 d21 d12 T0 d21 d10 d02 d21 P>2 Q+ d02 Q+ d20 d02 Q>4 d21 d14 d14 "
       "x1[0,0,0,0,0] d14 d42",
       0, false},
      // Q moves n2 -> n0 and n2 is lost; P moves n3 -> n4 and sends 1 to the
      // lost proxy; Q's self on n0 re-points P, whose answer says 1 went, and
      // moves on to n1; n4 is lost. The proxy on n0, staying for P, must go.
      {"a proxy that ended its pipe at an answer, its sender's node lost",
       "n5 p3 q2 Q>0 x2[1,0,0,0,0] P>4 d20 d20 T0 d34 T1 d43 Q>1 d03 P* d34 d34 "
       "x4[1,0,0,0,0] d40",
       0, false},
      // P moves n4 -> n2 -> n3, Q n2 -> n3, both ending up on n3; n4 is
      // lost, then n2 with what P sent from there: Q ends at the gap before
      // P, come from n2, re-points it itself, and P must hear of the end.
      {"a port ended at a gap, reached by the event of its peer from a lost node",
       "n5 p4 q2 P>2 Q>3 d42 d24 T0 d23 d32 P+ P+ T1 d23 P>3 d42 d23 d23 d34 d42 d23 T2 d23 P+ "
       "x4[0,0,1,0,0] d23 P+ x2[0,0,0,0,0] d23 d33 Q>0",
       0, false},
      // Q moves n4 -> n2 -> n1, P n0 -> n1, where P's proxy's event
      // re-points Q at P; n2 and n4 are lost, n4 telling that proxy nothing
      // more comes. P moves on to n0 and the closing the proxy makes removes
      // P's old self at once; P's new self, its peer on lost n4, ends and
      // tells the proxy it left, gone already, which Q still points at.
      {"a proxy a loss's closing removed, told the far end is gone",
       "n5 p0 q4 Q>2 d42 T0 Q>1 d21 d12 P>1 d01 d10 T2 d01 d14 d42 d21 d21 x2[0,0,0,0,0] d24 d21 "
       "x4[2,0,0,0,0] d11 P>0 d40",
       0, false},
      // Q moves n3 -> n0 -> n3 -> n1, P n4 -> n1 -> n2; n1 is lost with Q.
      // Q's first proxy, told nothing more comes, ends the pipe: its closing
      // goes through the proxy on n0, which P points at and which goes, to
      // the one on n3, dead already as it forwarded to n1.
      {"a proxy a loss's closing removed, passed on to a dead proxy",
       "n5 p4 q3 Q>0 d30 d03 T0 d30 P+ Q>3 P>1 d41 d03 T2 d43 P+ d04 d13 T1 d14 d30 d30 P* Q+ "
       "d13 d31 P>2 d13 d30 Q+ d41 d30 d03 Q>1 d12 d31 d34 d03 d30 d03 x1[0,0,1,3,0] d03 d34",
       0, false},
      // P moves n2 -> n4 -> n1, Q n4 -> n3 -> n1; n2 is lost. P's proxy on
      // n4 asks again, and its retry comes round to P while Q4 and the
      // answer naming it are still on their way from n3: the proxy goes
      // without forwarding Q4.
      {"a retry come round before a slow answer",
       "n5 p2 q4 P>4 d24 d42 d24 d44 T0 Q>3 d43 P>1 T1 d41 d14 d34 d41 d43 d14 d34 Q+ Q+ Q+ d34 "
       "d41 d34 x2[0,0,0,0,0] Q+ d43 Q>1 d24 d41 d41 d21 d31 d13 d41 d31 d11 d41",
       3, false},
      // Q moves n4 -> n2 -> n4 -> n3; n2 is lost, then n4. Q's selves on n4
      // and n3 each re-point P, whose peer is Q's first proxy, themselves;
      // the later event comes first, and P must keep the self on n3.
      {"a lost proxy's new self named after the self that replaced it",
       "n5 p1 q4 Q>2 d42 d24 T0 P* Q>4 x2[0,0,0,0,1] d20 d23 d21 d24 d14 T1 d24 Q>3 d43 "
       "x4[0,3,0,0,0]",
       0, false},
      // P on n1 sends 1 carrying a port; Q moves n2 -> n0 -> n4 -> n3, the
      // carried port's proxies following; n2 is lost, then n3. The port
      // kept on n1 is re-pointed past the proxy on n0 at the one on n4,
      // which its closing removes: the proxy on n0, asking for its own
      // removal there, must go.
      {"a proxy whose new self a closing from elsewhere removed",
       "n5 p1 q2 P* Q>0 d20 d02 d20 d12 P+ d12 T0 P+ d12 x2[3,0,0,0,0] Q>4 d20 d20 d21 d04 d20 "
       "T1 d40 d20 Q>3 d04 d10 d01 d43 d34 d43 d43 d31 d10 d34 d43 d04 d31 d04 d04 d10 d14 d01 "
       "x3[0,0,0,0,0]",
       0, false},
      // P on n2 sends 2 carrying a port; Q moves n0 -> n1 -> n0 -> n3, the
      // carried port's proxies following; n3 is lost, then n2, before the
      // proxy on n1 is accepted. The port it forwards to closes with the
      // message that brought it, its closing going to lost n2: that proxy,
      // asking for its removal only after the loss, must go.
      {"a proxy asking for its removal after a loss, its new self closed unseen",
       "n4 p2 q0 P+ d20 P* d20 Q>1 d02 d01 d20 d10 T0 d01 d01 Q>0 d10 d10 T1 d01 Q>3 d02 d01 "
       "d12 x3[0,0,0,0] d20 d30 x2[0,0,0,0] d01 d10 d10 d10",
       0, false},
      // Q moves n1 -> n2, P n0 -> n4 -> n0; n1 and n2 are lost. P's first
      // proxy, asking as a retry, reaches P's self on n0, whose pipe ended
      // with its peer's loss: it must be answered there, as a plain event.
      {"a retry for an earlier self's proxy at a port whose peer is lost",
       "n5 p0 q1 Q+ Q+ Q+ Q>2 d12 d21 d12 d20 P>4 d04 x1[1,0,0,0,0] T1 x2[0,0,0,0,0] P>0 d20 "
       "d40 d04",
       0, false},
      // Q moves n0 -> n1 -> n3, P n3 -> n0 -> n2; P's self on n0 names
      // itself through Q's proxy there, which passes its event on to n1.
      // Q, re-pointed at that self, sends 1-2 to it and, once P moves on,
      // re-points past it; n1 is lost with all Q sent and the answer. The
      // proxy P left on n0 must go.
      {"a proxy whose sender was re-pointed at it from a node then lost",
       "n4 p3 q0 Q>1 d01 d10 P>0 d30 d03 T0 d30 T1 d01 d00 d01 d13 P>2 Q+ d13 Q+ d30 d02 d20 "
       "Q+ d02 d02 d21 Q>3 d13 d31 d13 d32 x1[0,0,0,0]",
       0, false},
      // P moves n0 -> n2, Q n3 -> n2 -> n1 -> n3; Q's proxy on n2 passes an
      // event naming P's self there on to n1, where Q then sends 2, lost
      // with n1. The route that event names must keep the first number the
      // later one gives it, or P waits for 2 for ever.
      {"a route named first with no number, then with one",
       "n5 p0 q3 P>2 Q>2 d32 T1 d02 d23 d32 d20 d20 Q>1 d02 d21 T2 d23 d12 d02 d32 Q+ d21 Q+ "
       "d10 d21 Q>3 d10 d13 d31 d02 d02 d13 d32 x1[0,0,0,0,0]",
       1, false},
      // P moves n3 -> n0, Q n0 -> n1 -> n2 -> n1; the events for Q's
      // proxies go round through P's new self, not the proxy P left on n3.
      // Q re-points that proxy past it from n2 after sending 1 to it; n2 is
      // lost with the answer. The proxy on n3 must go.
      {"a proxy whose sender moved on unseen, lost with its answer",
       "n5 p3 q0 P>0 d30 Q>1 d01 d10 d03 d01 d13 T1 d30 d00 d30 Q>2 d12 T2 d01 Q+ d21 d12 Q>1 "
       "d21 d12 d21 d10 d01 x2[0,0,0,1,0] d21",
       1, false},
      // P moves n3 -> n1 -> n0, Q n2 -> n1 -> n2 -> n0; n3 is lost early.
      // P's proxy on n1 was sent with Q's node n2 for a route, named by n3;
      // Q's new self on n2 names that route again, with its first number,
      // straight to the proxy: the proxy must not take the route for one a
      // lost node named, end the pipe before 3 and stay.
      {"a route a lost node named, named again by its own node",
       "n5 p3 q2 P>1 d31 d13 d31 Q>1 d21 d12 d12 T1 d21 x3[0,0,0,0,0] d31 d32 T0 d12 P>0 d30 "
       "d10 d01 T2 d21 Q>2 d11 d12 d10 P* d21 T3 d21 Q* d02 d12 d02 Q+ d21 d10 d12 d21 Q+ d10 "
       "d01 d10 d12 d21 d02 Q>0 d21 d12 d20 d02 d21",
       3, false},
      // P on n3 sends 1-5 to Q's proxy on n2; Q moves n2 -> n0 -> n1 -> n0;
      // n3 is lost with 5 and the answer to that proxy. Its retry reaches
      // Q's self on n0, whose peer is on n3, which n0, the broker, knows
      // lost already: the proxy on n2 must hear nothing more comes.
      {"a retry passed on to a node known lost",
       "n4 p3 q2 P+ d32 P+ Q>0 d32 d20 d02 P+ T0 P+ d20 P+ d20 Qr Q>1 d01 d20 d01 T1 d32 d10 "
       "d13 Q>0 d10 d20 d01 d10 d03 x3[2,0,1,0] d31 d32 d32",
       0, false},
      // P moves n1 -> n2 -> n0 and n1 is lost; Q moves n4 -> n0 -> n3 and
      // sends 1 through P's proxy on n2, then a retry re-points it at P and
      // it moves back to n0; n2 is lost with 1. P's event for that proxy
      // follows Q's old selves and finds the one on n0 gone, where Q's new
      // self already points at P: that self must answer, or P waits for 1.
      {"a lost proxy's event finding a self gone whose successor here points at its new self",
       "n5 p1 q4 P>2 d12 T0 P>0 d20 T1 x1[0,0,0,0,0] d12 P* d02 d04 d40 d20 d20 d04 Qr d04 Q>0 "
       "d40 d04 d40 T2 Q>3 d04 d03 d40 T3 Q+ x2[0,0,0,0,0] d40 d03 Q>0 d20 d24 d30 d30 d00 d03 "
       "d30 d00",
       0, false},
      // Q sends 1 from n2, 2 from n3, 3 from n1 and moves on to n0; n1 is
      // lost with 3. Q's new self on n0 names itself to P for the lost proxy
      // from 4, and P's peer proxy is announced dead: P must not go on with
      // that self counting on n3 for 3.
      {"a lost proxy's new self taken up while what it did not send went with that node",
       "n4 p2 q2 Q* Q>3 d23 T0 Q+ Q>1 d31 T1 Q+ Q>0 x1[1,0,0,0] d10", 2, false},
      // Q moves n2 -> n3, n2 is lost with P's 1; Q ends at P's answer, its
      // closing to P still on its way, moves n3 -> n1 and n3 is lost with
      // that closing. Q's self on n1 sends the event for the lost proxy on
      // n3 as one that moved on to n0: P must hear of the end again.
      {"a self that moved on with its pipe ended, its closing gone with the node it left",
       "n4 p0 q2 Q>3 d23 x2[0,0,0,0] T0 P* d23 Q* Q+ d30 Q+ Q* Q+ d03 Q>1 d30 d30 d31 d13 T1 "
       "x3[3,1,0,0] d31 Q>0",
       5, false},
      // Q moves n1 -> n4, P sends 1 and 2, n1 is lost with 1; Q moves on to
      // n2 ended at that gap, and n4 is lost with the closing; Q moves on
      // to n3 before its event for the proxy on n4 goes round.
      {"a self that moved on ended at a gap, its closing gone with the node it left",
       "n5 p0 q1 Q>4 d14 d41 T0 P+ d14 d40 x1[0,0,0,0,0] P* d14 d04 d13 d10 Q>2 d42 "
       "x4[1,0,0,0,0] d43 T1 Q>3 d23 d42",
       0, false},
      // The pipe on n2; P moves to n1 and on to n0 beside Q's self there,
      // re-pointed at Q; n1 is lost with 1, and P's event for its proxy
      // there passes Q on its way to n2, lost next with all but the
      // closing its proxy sent Q: P must hear of that end.
      {"a closing a loss made reaching a port a lost proxy's new self named itself to",
       "n5 p2 q2 P>1 d21 T0 Q>0 d20 T1 d02 P+ d20 d02 P>0 d21 d10 d10 d02 x1[0,0,0,0,0] d12 "
       "d10 d00 x2[2,0,0,0,0] d20 Q>3",
       0, false},
      // Q moves n1 -> n0 beside P, which sends 1-2 to Q's proxy on n1 before
      // it is re-pointed; n1 is lost with 2; P moves n0 -> n2 -> n0 and n2
      // is lost: Q, holding 1, must not wait for 2 on the route n1 named.
      {"a route a lost node named with no first number, nothing parked",
       "n3 p0 q1 Q>0 d10 d01 d10 P+ P+ d00 d01 x1[1,0,0] P>2 d02 d10 T1 P>0 d20 d20 d02 d20 "
       "d00 d10 d02 d20 d00 x2[0,0,0]",
       0, false},
      // The pipe on n0; P moves to n3, Q n0 -> n1 -> n2 -> n0; n3 is lost
      // and the retry of Q's proxy on n0 comes round to Q's self on n0,
      // which passes it on to P on n3, known lost: the proxy must hear
      // nothing more comes.
      {"a retry of a proxy here passed on to a node known lost",
       "n5 p0 q0 P>3 d03 d30 d03 d30 Q>1 d01 T1 Q>2 d00 d10 d01 d12 d12 d21 T2 d23 d12 d23 Q>0 "
       "x3[0,1,0,0,0] d30 d01",
       0, false},
      // P sends 1-2 from n2 and moves to n0; Q moves n2 -> n1 -> n0 -> n1,
      // P re-pointed at Q's self on n0; n2 is lost, and the proxy Q left on
      // n1 ends the pipe, its closing reaching the self on n0 before its
      // carrier is accepted; n1 is lost with Q. That self, gone as it begins
      // to proxy, must end P, which still sends to it.
      {"a proxy a closing from elsewhere removes as it begins to proxy",
       "n3 p2 q2 P* Q>1 d21 P* d12 d21 P>0 T0 Qr d21 Q>0 d21 d20 d02 d10 d10 d01 d10 T2 d20 "
       "d10 d02 d02 d02 x2[2,1,0] d01 d10 d21 Q>1 d21 d01 d10 x1[7,0,0]",
       0, false},
      // Q moves n0 -> n3 -> n2 -> n0 and P n1 -> n3 -> n0; Q sends 1 from n2
      // to P's proxy on n1, passing it the event of Q's first proxy on the
      // way; n2 is lost with 1. The proxy on n1, told its last number as the
      // pipe ends, must not wait for 1: n2, whence the event came, is a route.
      {"a proxy whose sender's node it heard of only by a passed-on event",
       "n4 p1 q0 Q>3 d03 T0 d30 Q>2 d03 P>3 d13 d31 d32 T1 d32 Q+ d13 Q>0 d20 T2 d21 "
       "x2[0,0,0,0] d13 d20 P>0 d21 d01",
       0, false},
      // The pipe on n2; P moves to n4; Q sends 1 and moves to n1, and P
      // sends 1 to the proxy Q left on n2, lost with n2. Told so, Q's self
      // on n1 ends at the gap and moves on to n0, its closing going to P's
      // proxy on n4 as P moves to n0 too; n4 is lost with it. P's event for
      // that proxy is answered at Q's self on n1: P must hear there of the
      // end as well.
      {"a self that moved on ended at a gap, answering a lost proxy's event",
       "n5 p2 q2 P>4 d24 d42 d24 d42 Q+ T0 Q>1 P+ d21 x2[0,0,0,0,2] d21 d14 d24 d24 P>0 d40 "
       "d04 d41 d41 T1 d40 Q>0 x4[0,0,0,0,0] d40",
       1, false},
      // The pipe on n0; Q moves to n4 and back to n0, P to n2 and on to n1;
      // n2 is lost with P's answers to both of Q's proxies. The retry of
      // the proxy on n0 comes round to the one on n4, its peer, which waits
      // for its answer too: it must ask again, or stay.
      {"a retry come round to a proxy that waits for an answer lost the same way",
       "n5 p0 q0 Q>4 d04 d40 d04 P>2 T0 d02 d20 d02 Q>0 d40 d02 d20 d04 d40 T1 d40 d04 d40 d02 "
       "P>1 d21 x2[0,0,0,0,0] d23 d24",
       0, false},
      // The pipe on n1; Q moves to n2, P n1 -> n0 -> n3, Q on to n0; n3 is
      // lost with P's sends: Q's proxy on n2, ended in front of a gap whose
      // messages came from n3, waits for an answer that went with n3.
      // Q sends 1 on n0, moves n0 -> n2 -> n3, sends 2 there and moves on
      // to n1; n3 is lost: P, whose dead proxy's new self names itself,
      // must not wait on a route a later one started past.
      {"a dead proxy's peer going on past a route a later one follows",
       "n4 p0 q0 Q+ Q>2 d02 d20 d02 d20 d00 T0 Q>3 d23 T1 Q+ Q>1 d31 d13 d31 x3[0,1,0,0]", 0, false},
      {"a proxy ended at a gap, its sender's node lost",
       "n4 p1 q1 Q>2 d12 d21 d12 d21 d11 T0 P+ P>0 d10 T1 P>3 d03 T2 P+ x3[1,0,1,0] d32 Q>0 d12 d32 "
       "d20",
       0, false},
      // Q moves n3 -> n1 -> n3, P n1 -> n2 -> n0; n2 is lost with the
      // answer to Q's proxy on n1. P's new self re-points Q before n3
      // hears of the loss: that proxy must still go.
      {"a proxy whose answer went with its sender's node, the peer re-pointed",
       "n5 p1 q3 Q>1 P>2 d31 T0 d12 Q>3 d21 T1 d12 d23 d31 d13 d31 d13 d31 d13 d13 d13 d32 d32 "
       "P>0 d23 d20 x2[0,0,0,0,0] d31",
       0, false},
      // P moves n4 -> n3, Q n3 -> n2 -> n1; n2 is lost with Q's 2, sent
      // straight to P. Q's new self sends from 3, but 1 came to P from n4,
      // not n2: P ends rather than wait on the dead proxy on n3 or on n4.
      {"a port gone on with a dead proxy's new self, the gap in front of it lost",
       "n5 p4 q3 P>3 d43 T0 P* d34 d43 d33 Qr Q+ Q>2 d32 d33 d32 T1 Q+ d24 d34 Q>1 d43 d21 d12 "
       "d21 x2[0,0,0,0,0]",
       1, false},
      // P moves n1 -> n0 beside Q, which moves on to n2, sends 3 straight to
      // P and moves on to n1; n2 is lost with 3. P never heard of n2.
      {"a port whose local peer moved on, lost with what it sent from there",
       "n3 p1 q0 P>0 d10 Q* d01 Q+ d10 d00 Q>2 d01 d02 T1 Q+ Q>1 d21 d12 d21 x2[0,0,0] d10 d10",
       2, false},
      // P fixed on n3; Q moves n0 -> n2, sends 1-3 straight to P and moves
      // on to n1 before n0's proxy re-points P; n2 is lost with 2-3. P goes
      // on with Q's new self, which sends from 4: n2's loss must end P.
      {"a dead proxy's peer gone on with a new self, what it owes lost",
       "n4 p3 q0 Q>2 d02 T0 Q+ Q+ Q+ Q>1 d21 d12 d23 d21 d13 x2[0,0,0,0]", 1, false},
      // Q moves n2 -> n4, sends 1-3 straight to P on n0 and moves on to
      // n3; n4 is lost with 3. P's peer, Q's proxy on n2, dies and P goes
      // on with Q's self on n3, which sends from 4: P waits for 3 from n4
      // and must end when it hears n4 is lost.
      {"a port gone on with a dead proxy's new self, owed by a node then lost",
       "n5 p0 q2 Q>4 d24 d42 T0 Q+ d40 Q+ d24 Q+ Q>3 d43 x4[2,0,0,0,0] d43 d30 d02 d42", 2, false},
      // P and Q on n2; Q moves to n0, sends 1 there, moves on to n3, sends
      // 2-3 and moves back to n0; n3 is lost with 3. Q's proxies on n0 and
      // n2 die; Q's self on n0 named itself to P from 4 for the proxy on
      // n3, but 1 came from n0: P cannot go on with it waiting for 2-3.
      {"a dead proxy's new self that replaced a self elsewhere than the last sender",
       "n4 p2 q2 P+ Q>0 d20 T0 Q+ d02 d20 Q>3 d03 d30 d03 T1 d03 Q+ d20 Q+ d03 Q>0 d30 d03 d30 "
       "d30 d02 x3[0,0,2,0]",
       1, false},
      // Q moves n1 -> n2; P sends 1 through Q's proxy on n1, moves n2 ->
      // n3, sends 2 and moves on to n1; n3 is lost with 2. P's proxy on n2
      // dies; P's self on n1 named itself to Q from 3 for the proxy on n3,
      // but 1 came through Q's own proxy on n1.
      {"a dead proxy's new self, the last message come through a proxy of the port's own",
       "n5 p2 q1 Q>2 d12 d21 d12 P+ T0 d21 d22 P>3 Q* d23 T1 d32 P+ P>1 d31 d13 d31 d23 d12 "
       "x3[0,1,0,0,0]",
       1, false},
      // P moves n0 -> n4 -> n1, Q n3 -> n2 -> n1; the event of Q's proxy on
      // n3 goes round through P's proxies to P on n1, lost with P's answer.
      // n3 never heard of n1: n4, which passed the event there, must say so.
      {"a proxy's event passed on to a node it never heard of, lost there",
       "n5 p0 q3 P>4 Q>2 d04 d32 d23 T1 T0 d32 Q>1 d20 d21 d12 P>1 d04 d41 d41 d21 d10 d04 d41 "
       "d12 x1[0,0,0,0,0]",
       0, false},
      // Q moves n0 -> n4 -> n0, P n0 -> n2 -> n1; Q's new self passes the
      // event of its proxy on n4 to P on n2, which answers as it moves on;
      // n2 is lost with the answer, and the pipe goes on without that proxy.
      {"a proxy's answer lost with a node only its new self passed the event to",
       "n5 p0 q0 Q>4 d04 d40 d04 P>2 T0 d02 d20 d02 d20 Q>0 d40 d04 d02 d20 d04 d40 T1 d40 d04 "
       "d40 d02 P>1 d21 d12 d21 d10 x2[0,0,0,0,0]",
       0, false},
      // The pipe on n0; Q moves to n1, sends 1 and moves on to n2, sends 2
      // straight to P from there and moves back to n1; n2 is lost with 2.
      // P's peer, Q's first proxy, dies after Q's new self on n1 named
      // itself to P, naming the self it replaced on n2: P must not go on
      // with it waiting for 2, whether n0 hears of the loss before or after.
      {"a dead proxy's peer going on past a self on a node lost",
       "n3 p0 q0 Q>1 P+ d01 P* d10 T0 d01 Q+ Q>2 d01 d12 d21 d12 d12 d21 T1 d12 Q* Qr Q>1 d12 "
       "d21 d12 d21 x2[0,0,0]",
       1, false},
      {"a dead proxy's peer gone on past a self on a node then lost",
       "n3 p0 q0 Q>1 d01 P* d10 T0 Q+ Q>2 d01 d12 d21 d12 d21 T1 d12 Q* Qr Q>1 d12 d21 d12 d21 "
       "x2[0,0,0] d10 d10 d21 d10 d10",
       1, false},
      // P moves n0 -> n1 -> n0, Q n1 -> n3 -> n2 -> n3; the event of P's
      // first proxy goes down Q's proxies to Q's self on n2, which answers
      // it from there; n2 is lost with the answer. Nothing else names n2 to
      // that proxy: the node that passed the event there must tell it.
      {"a proxy whose event went down the other side's proxies to a node lost",
       "n4 p0 q1 P>1 Q>3 d01 T0 P+ d10 P+ d13 d01 d31 P>0 d11 T1 Q* d13 Q* d13 d13 Q>2 d13 d32 "
       "T3 d32 d23 Q>3 d23 x2[0,0,0,0]",
       2, false},
      // Q moves n3 -> n0 -> n4, P n4 -> n2 -> n0; n3 is lost with P's 1,
      // sent through Q's proxy there, and P sends 2 to Q's proxy on n0; n2
      // is lost. P's self names itself to that proxy from 2 on their own
      // node: the proxy must end rather than wait for 1.
      {"a proxy a new self on its own node names itself to, the gap in front lost",
       "n5 p4 q3 Q>0 d30 T0 d03 Q+ d30 P>2 Q+ Q>4 d42 d24 d42 d23 T1 d04 d04 d30 P>0 d20 d42 d02 "
       "d20 T3 d42 x3[0,0,0,0,0] P+ d32 d20 d04 d20 d30 d20 d04 d42 d04 x2[3,0,0,0,0] P*",
       2, false},
      // P moves n2 -> n1; Q sends 1-2 on n1, moves to n3, sends 3 straight
      // to P's proxy on n2 and moves on to n0; n3 is lost with 3. The event
      // of Q's proxy on n1 reaches P's proxy from n0: it names where the
      // proxy that sent to it went, which must count when n3 is lost.
      {"a proxy's sender moved on unseen, lost with what it sent there",
       "n4 p2 q1 P>1 Q+ Q* Q>3 d13 T1 Q+ d31 Q>0 d13 d30 d03 d30 d30 d02 x3[0,0,0,0] d21", 2,
       false},
      // P moves n0 -> n2 -> n1, Q n1 -> n4 -> n3, where Q answers P's first
      // proxy; n3, which that proxy never heard of, is lost with the
      // answer, and Q's proxy on n1 is announced dead.
      {"a proxy's answer gone with a node it never heard of, its sender's proxy dead",
       "n5 p0 q1 P>2 Q>4 d02 T0 d20 d02 d21 P>1 d21 d12 d14 T1 d21 Q>3 d11 d14 d43 d43 d14 d43 "
       "d32 x3[0,0,0,0,0]",
       0, false},
      // Q moves n1 -> n3 -> n2 -> n4, P n0 -> n4 -> n2, where P answers Q's
      // first proxy; n2 is lost with the answer, and P's proxy on n0 is
      // announced dead.
      {"a proxy's answer gone with a node it never heard of, passed on by the other side",
       "n5 p0 q1 Q>3 d13 T0 d31 Q>2 d13 P>4 d32 d04 d40 T1 d04 d23 Q>4 d32 d24 d41 T2 d24 d40 "
       "P>2 d04 d32 d42 d42 d42 d24 d40 d04 d42 x2[0,0,0,1,4]",
       0, false},
      // P moves n2 -> n1 -> n3, Q n0 -> n2 -> n0; n1 is lost with the
      // answer for Q's proxy on n0, and n3 with P after it ended the pipe.
      // That proxy's retry reaches Q's ended end, which passes it to n3: the
      // proxy must go, though P's first node still lives.
      // Since the model unmarks a lost node as the node controller does,
      // the retry, flagged, stops at Q's end before n3, unmarked: it is
      // answered that nothing more comes (RetryStoppedIsAnswered).
      {"a proxy whose retry reaches the ended end, its answer lost",
       "n4 p2 q0 P>1 Q>2 d21 d12 T0 d21 d02 d20 T1 d02 d22 d21 P>3 d10 d13 d31 Q+ d13 d02 d32 Q+ "
       "x1[0,0,0,0] d13 d23 d32 d32 x3[0,0,0,0] d12 Q>0",
       0, false},
      // P moves n1 -> n0 -> n4 and Q n2 -> n0 -> n3 -> n4: n1 is lost once
      // both are on n0, and n2 after Q sent 1 and moved on.
      {"both ends met on one node, each one's first node lost after",
       "n5 p1 q2 P>0 Q>0 d10 d20 d01 d10 d02 T0 T1 x1[0,0,0,0,0] d20 d02 Q+ d20 d12 d10 P>4 d20 "
       "d00 Q>3 d03 T3 Q>4 x2[0,0,0,0,0]",
       0, false},
      // P moves n3 -> n0, onto Q's node, and Q n0 -> n1 -> n4 while both
      // send; n1 is lost with what Q sent from there.
      {"a port moved onto its peer's node, the peer lost with what it sent on",
       "n5 p3 q0 P>0 d30 Q* T0 P+ Q>1 P+ d03 d01 d10 d01 T1 Q+ d30 d01 Q+ Q>4 d14 d01 d00 d01 "
       "d14 d14 d41 d43 d30 d14 x1[0,0,0,0,1] d00",
       0, false},
      // Q moves n2 -> n0 -> n3 -> n2 and P n1 -> n2 -> n4; n1 is lost, then
      // n2 with P's 1 and Q: the proxy on n0 ends the pipe at its gap, and
      // n3, where P's re-pointing vanished, tells it the end again.
      {"a proxy that ended its pipe at a gap told the end again by its new self",
       "n5 p1 q2 Q>0 d20 d02 d20 T0 Q>3 d01 P>2 d03 T1 d12 d12 T2 Q>2 x1[0,0,0,0,0] d13 P+ P>4 "
       "x2[1,0,0,1,1] d20 d24 d24 d40 d20 d03 d03",
       0, false},
      // Q moves n3 -> n2 and P n1 -> n2 -> n0, sending 1 to Q's proxy on n3;
      // n3 and n1 are lost, and Q, re-pointed at P from 2, waits for 1.
      {"a port re-pointed past a gap only a lost proxy could fill",
       "n4 p1 q3 Q>2 d32 d23 d32 P>2 d12 T1 P>0 d20 T2 d21 d21 P+ d12 d20 d12 d20 x3[0,0,0,0] "
       "x1[0,0,0,0]",
       0, false},
      // P and Q move n1 -> n3; Q sends 1 there to P's proxy on n1, moves on
      // to n2, sends 2 to that proxy too and comes back to n3; n2 is lost
      // with 2. Re-pointed at Q's self on n3 straight from there, P must not
      // wait for 2 from Q's first self on n3, which sent only to the proxy.
      {"both ends on one node, the peer back from a node lost with what it sent",
       "n4 p1 q1 Q>3 P>3 d13 d31 d13 d31 T0 d13 d31 d13 d13 d31 Q+ Q>2 d13 d31 d31 d32 T2 d23 "
       "Q* d32 d32 Q>3 d23 d23 d32 x2[0,0,0,1]",
       1, false},
      // P moves n4 -> n3 -> n2; Q sends 1 through P's proxies, 2-3 straight
      // to n2, and moves n1 -> n0; n1 is lost with 3. P, re-pointed at Q's
      // new self from 4, ends after 2 rather than wait on its proxy on n3,
      // gone unannounced once it forwarded 1.
      {"a gap behind a message come straight, a proxy of the earlier self gone quietly",
       "n5 p4 q1 P>3 d43 T0 d34 d43 P>2 d32 d23 Q* d32 d31 d21 Q+ d13 d14 Q+ Q>0 d10 "
       "x1[0,0,1,0,0]",
       2, false},
      // P moves n1 -> n3 -> n0 and Q n2 -> n3 -> n1; n3 is lost with Q's 1.
      // Q's new self names itself to P straight and sends 2: P, still
      // pointing at Q's proxy on n2, ends at the gap as 2 comes and tells
      // that self too.
      {"a gap ended as a message comes, a new self that named itself straight told",
       "n4 p1 q2 P>3 d13 d31 d13 T0 Q>3 d32 d23 d32 P>0 d30 d23 d31 d03 T1 Q>1 d23 d31 d30 T3 "
       "d02 d23 Q+ d31 d31 x3[0,0,0,0] d30 d31 d10 d02 Q+ d02",
       0, false},
      // P moves n3 -> n4 and Q n4 -> n2 -> n0; Q sends 1 from n4 and 2-3
      // from n2 to P's proxy on n3, and n2 is lost with 3. The proxy hears
      // that Q sends from n0 from 4 before it hears of n2 from 2: told its
      // last number, 3, it ends the pipe rather than wait on n4.
      {"a proxy hearing of its peer's routes out of order, the middle one lost",
       "n5 p3 q4 P>4 Q+ d34 d43 Q>2 d42 d24 d43 T1 d34 d42 Q+ Q* Q>0 d20 d02 d20 d03 d23 "
       "x2[0,0,0,1,0] d34 d21 d20 d44 d03 d23",
       2, false},
      // Q moves n2 -> n0 -> n2 -> n1 and P n3 -> n1; n3 is lost with Q's 1,
      // then n2. Q's new self names itself to P straight on n1, and P, told
      // by Q's proxy on n0 that 1 went through the lost proxy, ends and
      // tells that self too.
      {"an end answered short by a lost proxy's peer, a new self that named itself straight told",
       "n5 p3 q2 Q>0 d20 d02 d20 T0 P>1 d31 d13 d31 Q+ d03 d12 x3[0,1,0,0,0] d20 d31 Q>2 d31 d02 "
       "T2 Q>1 d21 x2[2,0,0,0,0] d21 d24 d11",
       0, false},
      // P moves n2 -> n1 and Q n3 -> n1 -> n3 -> n0; Q sends 1 from n3, moves
      // on from n1 before sending, and sends 2 from n3 again to P's proxy on
      // n2; n3 is lost with 2. The proxy, told Q sends from n1 from 2, then
      // from n3 from 2, ends the pipe rather than wait on n1.
      {"a proxy's peer moved on before sending from where it said it would",
       "n4 p2 q3 Q+ Q>1 P>1 d32 d31 T0 d21 d13 d12 Q>3 d31 d21 d13 d13 d31 T2 Q+ d21 Q>0 d32 d13 "
       "d30 d21 d30 d02 x3[0,0,0,0] d30 d21",
       1, false},
      // P moves n0 -> n1 -> n4 and Q n2 -> n1 after sending 1-7; n2 is lost
      // with 7. P's proxy on n1 goes as it forwards 1, and P, re-pointed at
      // Q's new self from 8, must not wait on it for 7.
      {"a port re-pointed at a lost proxy's new self, its own proxy gone at its last",
       "n5 p0 q2 P>1 d01 T0 d10 d01 P>4 d14 T1 d41 P* d14 Q* d12 d42 d42 d21 Q+ Q+ Q+ Q+ d20 Qr "
       "Q* Q* Q>1 d21 x2[1,0,0,0,6]",
       6, false},
      // P moves n2 -> n0 and Q n1 -> n3 -> n0; Q sends 1-2 from n3 through
      // P's proxy on n2, is re-pointed at P and moves on; n2 is lost with 2,
      // then n1. Q's self on n3 passes on the event naming it after it moved:
      // P had nothing straight from n3 before 3.
      {"a new self that moved on passing on the event naming it, the proxy it sent to lost",
       "n5 p2 q1 P>0 d20 d02 T0 d20 Q>3 d01 d13 P* T1 d31 Q* d01 d32 d20 Q+ x2[0,0,0,0,0] d20 "
       "d03 x1[0,0,0,4,0] d14 d13 d23 Q>0 d30 d30 d03 d24",
       1, false},
      // Q moves n2 -> n0 -> n4 and P n0 -> n1 -> n3; n1 is lost with P's 1-2,
      // sent to Q's proxy on n2. Q's proxy on n0, told 2 is its last, hears
      // that proxy's retry come round: no port on n0 points at it any more,
      // and it ends the pipe rather than wait.
      {"a proxy a retry comes round to, nobody on its node pointing at it",
       "n5 p0 q2 Q>0 d20 T0 Q>4 d02 P>1 d01 T2 d04 d20 d10 d40 d01 P+ d04 d40 P* d01 P>3 d12 "
       "d13 x1[0,0,0,0,0] d13 d20 d04 d30",
       0, false},
      // Q moves n1 -> n2 -> n0 and P n3 -> n1; Q sends 1-2 from n2 straight
      // to P's proxy on n3, and n2 is lost with them. The proxy, passed the
      // event of Q's proxy on n1 naming n2 from 1, must take n2 as a route:
      // answered 2, it cannot wait on n1, which sent it nothing.
      {"a proxy passed its peer's event from the peer's first number, the new self lost",
       "n5 p3 q1 Q>2 d12 T0 Q* P>1 d21 Q+ Q>0 d12 d20 d02 d20 d20 d03 d31 d03 d31 x2[0,0,0,0,0] "
       "d31",
       0, false},
      // Q moves n1 -> n0 -> n3; P sends 1 through Q's proxy on n1 and 2-3
      // straight to Q, moves n2 -> n4, and n2 is lost with 2-3. Q,
      // re-pointed at P's new self from 4, waits at 2 on its proxy on n0,
      // which forwarded 1, its last, and went: it must say so as it goes.
      {"a port re-pointed at a lost proxy's new self, its earlier self's proxy gone",
       "n5 p2 q1 Q>0 d10 T0 d01 Q>3 d03 d10 d30 P+ d03 d03 d32 d32 d20 P* P+ P>4 d24 d42 d21 "
       "x2[0,0,0,0,1] d21",
       0, false},
      // P moves n1 -> n0 -> n1; Q on n2, re-pointed at P's self on n1,
      // sends 2 there straight and moves to n0; n2 is lost with 2. Q's new
      // self re-points P from 3 on, and P's proxy on n0, answered, goes as
      // it forwards 1: P must hear so, or it waits on that proxy for 2.
      {"a proxy of an earlier self going as it forwards its last, the gap lost",
       "n3 p1 q2 P>0 Q+ d10 T0 d01 P>1 d01 d10 d10 d01 d01 d12 d12 Q+ Q>0 d20 d20 x2[0,2,0]", 1,
       false},
      // The same with the proxy on n0 gone before any node hears of the
      // loss: it cannot leave telling P to a loss it has seen.
      {"a proxy of an earlier self gone as it forwards its last, no loss yet",
       "n3 p1 q2 P>0 Q+ d10 T0 d01 P>1 d01 d10 d10 d01 d01 d12 d12 Q+ Q>0 d20 d20 d21 d21 d10 d10 "
       "d01 x2[0,0,0] d20 d01 d01",
       1, false},
      // Q moves n0 -> n2 -> n1 and P n2 -> n0; n2 is lost, and P, still
      // pointing at Q's proxy on n0, sends 1, which that proxy forwards to
      // the lost one. Q's new self asks P's side what went through the lost
      // proxy; P passes the event to that proxy, is re-pointed past it and
      // the lost one at the new self, and must answer 1.
      {"an end passes a lost proxy's event to a proxy forwarding to that one",
       "n3 p2 q0 Q>2 d02 P>0 d20 T0 d02 d20 Q+ T1 d02 d22 d20 Q>1 d21 d20 d12 d00 d21 d12 d02 d21 "
       "x2[3,0,0] P+ d21",
       1, false},
      // Q moves n0 -> n1 -> n0 and P n2 -> n3 -> n0; P sends 1-2 from n3
      // straight to Q's proxy on n1, and n3 is lost with them: nothing from
      // n3 reaches n1. The proxy, sent with n2 for a route on n0's word, no
      // start known, must take n3 for one at the event naming P's new self
      // there: answered 2, it ends the pipe rather than wait on n2.
      {"a proxy sent to straight from a node no event made its route",
       "n5 p2 q0 Q>1 d01 T0 d10 d01 Q>0 P>3 d12 d23 d23 T2 P+ d32 P+ d30 P>0 d23 d30 d03 d30 d30 "
       "d01 d10 d01 d01 d10 x3[0,0,0,0,0]",
       0, false},
      // P moves n3 -> n0, Q n2 -> n1 -> n0; Q sends 1 to P's proxy on n3,
      // then passes on the event of the proxy it left on n1; n3 and then n2
      // are lost. P must not wait for 1 from n1: Q sent it from n0 to n3.
      {"both ends moved onto one node, the nodes they left lost",
       "n4 p3 q2 P>0 Q>1 d21 T1 d30 T0 d03 Q>0 d10 d30 d02 T2 Q+ P+ d12 P+ d21 d10 d02 d21 "
       "x3[0,0,0,0] d30 d02 d10 d21 d21 x2[0,0,0,0]",
       0, false},
      // The pipe on n2; Q and P move to n1, and n2 is lost; Q moves on to
      // n0, and P, re-pointed at it there, sends it a port; Q moves on to n3,
      // lost with Q. The event Q sent from n1 for its proxy on n2, come to P
      // after that, must not make P go on with Q's proxy on n1 once the one
      // on n0 is announced dead.
      {"a lost proxy's new self moved on, its event late at its peer",
       "n4 p2 q2 Q>1 d21 d12 d21 T0 d12 P>1 d21 d12 T1 d21 d11 x2[0,0,0,0] d21 Q>0 d10 d01 T2 "
       "d10 d01 P* d11 d10 Q>3 x3[0,0,0,0]",
       0, false},
      // P moves n3 -> n2 and Q n0 -> n4 -> n0, sending 1 from n0 and 2
      // from n4 to P's proxy on n3; n4 is lost with 2. The proxy, answered
      // that 2 is the last, learns only from n0, which passed its event on
      // to n4, that 2 may have gone there: it must end the pipe at its gap.
      {"a proxy answered already, told where its answer went",
       "n5 p3 q0 P>2 d32 Q* d23 d03 d30 d03 Q>4 d32 d04 T1 d20 Q* Q>0 d04 d32 d32 d40 d23 d40 "
       "d40 d04 d40 d32 d04 d02 x4[1,0,0,0,0]",
       1, false},
      // P moves n4 -> n1 -> n4 and Q n3 -> n4 -> n2 while P sends; n1 is
      // lost with what P sent. Q's proxy on n4, told 3 is its last, hears
      // the retry of Q's proxy on n3 come round: no port on n4 points at it,
      // and it ends the pipe rather than wait.
      {"a port moved back to its first node, the node between lost",
       "n5 p4 q3 P>1 d41 Q>4 d14 d34 T1 T0 d43 d41 d34 P+ Q>2 d13 P+ d42 d34 P+ d44 d24 d41 d42 "
       "d42 P>4 d14 d21 d14 d41 d14 x1[0,0,0,0,0]",
       0, false},
      // Q moves n1 -> n2 -> n0 while both send ports; n2 is lost with Q's
      // 3, while Q's 2 is still on its way from n1. When 2 comes, 3 could
      // come only from n2: P ends after 2, and Q is told.
      {"a port carried both ways, the peer's middle node lost",
       "n5 p4 q1 P* Q* d41 Q+ Qr Q>2 d12 d21 d12 d24 T0 Q+ Q>0 d20 x2[0,0,0,0,0] d20 d04", 2,
       false},
      // The pipe on n4; Q moves n4 -> n3 -> n2 -> n0, sending 1 from n3 and
      // 2 from n2; n2 is lost with 2, and P hears of it before 1 comes.
      // Once 1 has come, with nothing parked, only n2 could send 2.
      {"a message come after the loss, the next only a lost node could send",
       "n5 p4 q4 Q>3 d43 d34 d43 T0 Q+ Q>2 d32 d23 d34 d32 T1 Q+ d24 Q>0 d20 x2[0,0,0,0,0] d20 "
       "d04 d24",
       1, false},
      // Q moves n3 -> n0 -> n3 -> n0, P n1 -> n2; n2 is lost with the answer
      // P's end sent Q's first proxy on n0, whose event Q's end there passed
      // on: that proxy asks again and goes, rather than stay for ever.
      {"a proxy's answer lost with the node its own end passed its event to",
       "n4 p1 q3 P+ d13 P>2 d12 d21 Q>0 d30 T1 d12 d03 d30 Qr d23 Q>3 d03 T2 d30 d03 d31 d12 Q>0 "
       "d30 d23 d30 d03 d30 d03 d30 d30 d03 d30 d30 d02 d02 d23 x2[0,0,0,0]",
       0, false},
      // Q moves n3 -> n0 -> n3 -> n0, P n2 -> n1 -> n3; n2 is lost with P's 2
      // and 3. Q's end passes its first proxy on n0's event to P's proxy on
      // n1, a route from 4 already, and P's end answers from n3: the proxy
      // ends at its gap rather than count n1 as sending from anywhere.
      {"a proxy's event passed by its end to a node it knows the start of",
       "n4 p2 q3 P+ Q>0 P+ P* d30 d03 T0 d30 d02 P>1 d21 d12 d21 d23 Q>3 d03 d10 d03 x2[0,0,0,0] "
       "d20 T2 Q>0 T1 P>3",
       0, false},
      // Q moves n2 -> n0 -> n3 -> n1, P n2 -> n4 -> n2; Q sends 1 and 2 from
      // n3, which is lost with them. P's proxy on n4 passed on the event
      // naming Q on n3 from the number Q began at on n0: it takes n3 as a
      // route, so when Q's answer says 2 it ends rather than wait for ever.
      {"a proxy passing the event of a peer that sent nothing before moving on",
       "n5 p2 q2 P>4 Q>0 d20 d24 T1 d02 d20 T0 Q>3 d02 d03 d24 d30 T2 d03 P>2 d42 d24 d32 d42 "
       "d24 d42 d20 d42 d42 Q+ Q+ d20 d03 Q>1 d31 d13 d31 d14 d42 x3[0,0,0,0,0]",
       0, false},
      // P moves n1 -> n4 -> n0 and Q n4 -> n3 -> n1; n3 is lost with P's 2.
      // Q's flagged event passes P on its way to the proxy P still sends
      // to; then P, not knowing of the loss, is re-pointed past Q's proxy
      // on n3 at Q, and tells Q what went through that proxy.
      {"ends swapping nodes, the middle one lost",
       "n5 p1 q4 P>4 Q+ d41 d14 T0 d41 d14 d14 d44 P>0 Q>3 d43 d40 d04 T2 d40 T1 d34 P+ d43 d40 "
       "d04 Q>1 d34 d31 d04 d43 d13 P* d43 d31 x3[0,2,0,0,0] d31 d14 d31 d31 d04 d10 d04 d40 d40",
       0, false},
      // P moves n2 -> n0 -> n4 and Q n1 -> n0 -> n2 -> n0; n1 is lost with
      // Q's 1, sent to P's proxy on n2. P's proxy on n0, answered that 1 is
      // the last, took n2 as a route after Q's new self from 2, as Q's proxy
      // on n0 passed on a retry naming it: that route sends only later
      // numbers, and the pipe ends rather than wait for 1.
      {"a proxy's route named after one starting past what it waits for",
       "n5 p2 q1 P>0 d20 d02 Q+ d20 T0 d01 P>4 Q>0 d10 T2 x1[0,0,0,0,0] d10 d02 d00 Q>2 d04 d02 "
       "T3 d40 Q>0",
       0, false},
      // P moves n0 -> n1 -> n2 and Q n1 -> n4 -> n0; Q sends 1 from n4
      // straight to P's proxy on n1, and n4 is lost with it. The proxy, sent
      // with n1 for a route on n0's word, is passed the event naming Q on n4
      // from n0, where P's first proxy still forwards: it takes n4 for a
      // route once that proxy has forwarded all, and ends rather than wait
      // for 1.
      {"a proxy passed its peer's new self from where its earlier self forwards",
       "n5 p0 q1 P>1 d01 d10 T0 d01 d11 P>2 Q>4 d14 d41 T2 Q+ Q>0 d14 d40 d04 d40 d40 "
       "x4[0,0,0,0,0] d01",
       0, false},
      // Q moves n2 -> n3 -> n2 -> n0 and P n4 -> n3; Q sends 2 from n2 to
      // P's proxy on n4, is re-pointed at P and moves on; n2 is lost with 2
      // unsent. Q's self on n2 passes on the event naming it after it moved,
      // its earlier peer live: P must take n2 for a route from 2.
      {"a peer moved back to the node it left, then on, that node lost",
       "n5 p4 q2 Q>3 d23 P* d32 P>3 d42 d43 T1 T0 d23 d24 Q* d23 d32 d34 d23 d43 d32 Qr Q>2 d32 "
       "T2 d23 d23 Q+ d42 d34 d34 d34 d32 Q>0 d20 d23 d32 d43 d43 d20 x2[0,0,0,0,0] d03",
       0, false},
      // Q moves n3 -> n4 and P n0 -> n1 -> n2; P sends 1 from n1 to Q's
      // proxy on n3, and n1 is lost with it and with the answer P gave that
      // proxy's event there. The proxy's retry comes round to Q, which must
      // not wait for 1 from n0: P there never pointed at Q.
      {"a port's first proxy retrying round to it, the peer's node then never re-pointed",
       "n5 p0 q3 Q>4 d34 d43 P>1 d34 d01 T1 d40 P+ d10 d01 d01 P>2 d12 d21 d14 d40 x1[0,0,1,0,0]",
       0, false},
      // P moves n1 -> n3 and Q n2 -> n1 -> n2 -> n3; Q sends 1 from n2 to
      // P's proxy on n1, and n2 is lost with it. P took n1 as a route from
      // 1 for Q's self there, named by the event P's proxy passed on, in
      // front of n2: that self pointed at the proxy, and once the proxy's
      // retry comes round to P, n1 sends nothing more and the pipe ends
      // rather than wait.
      {"both ends onto one node, the peer by way of the node then lost",
       "n4 p1 q2 P>3 Q>1 d13 d31 d21 d12 d13 d32 d21 T1 Q>2 d21 d12 d11 d21 T2 d13 Q* d32 d12 d12 "
       "Q>3 d23 d23 d32 d23 d33 x2[0,0,0,0]",
       0, false},
      // The same with Q sending 1 from n1 too: it came to P through the
      // proxy, which says nothing of Q's self there.
      {"both ends onto one node, the peer sending by way of the node then lost",
       "n4 p1 q2 P>3 Q>1 d13 d31 d21 d12 d13 d32 d21 T1 Q+ Q>2 d21 d12 d11 d21 d13 T2 d13 Q* d32 "
       "d12 d12 Q>3 d23 d23 d32 d23 d33 x2[0,0,0,0]",
       1, false},
      // P moves n0 -> n3 -> n0 and Q n1 -> n2 -> n0 -> n3 while both send
      // ports; n1 is lost. Q's self on n2, not yet accepted on n0 and
      // holding P's 1, is told nothing more comes and goes, dropping 1: its
      // closing must name what it forwarded, or Q's proxy on n0 waits for 1.
      // A carried port's proxy on n0, whose event finds gone on n2 the
      // proxy that died with n1, is told nothing more comes too.
      {"ends crossing back and forth while carrying ports, the first node lost",
       "n4 p0 q1 Q* d10 P* d01 d10 Q>2 Pr d01 d12 d21 d01 d12 d21 T0 d12 d20 d10 d01 d01 d12 d20 "
       "P>3 d00 d03 d30 d12 d03 d32 d20 d03 T1 Q+ Q* d12 d20 P>0 Q+ Q+ d30 x1[0,0,0,0] d03 d23 d12 "
       "Q>0 d30 d30 d20 d02 d20 d20 T3 d23 Q>3 d23 d03 d30 d03 d30 d30 d23 d23",
       0, false},
      // P moves n3 -> n0 and Q n1 -> n0 -> n1 -> n2; Q sends 1 from n1
      // straight to P's proxy on n3, and n1 is lost with it. The proxy,
      // re-pointed at Q's self on n0 from 1 and answered from n2, must not
      // wait on n0 for 1: n0 passed its event on to n1.
      {"a proxy answered, its sender's node before then passing its event to the node lost",
       "n4 p3 q1 P>0 d30 Q>0 d03 d10 d01 T1 d10 d30 Q>1 d01 d01 T2 Q+ d10 Q>2 d01 d10 d01 d03 d12 "
       "x1[0,0,2,0] d30 d12 d12 d20",
       0, false},
      // P moves n2 -> n0 -> n4 and Q n4 -> n3 -> n1; Q sends 1-3 from n4 to
      // P's proxy on n2, and n2 is lost with 3. P's proxy on n0 asks again
      // before its answer comes, and its retry comes round to P on n4, which
      // came there with Q's proxy on n4 for its peer: that proxy never
      // pointed at P and went, and the pipe ends after 2 rather than wait.
      {"a port come to its peer's node, the retry of the proxy it came from come round",
       "n5 p2 q4 P>0 d20 T0 Q* P>4 d02 d20 Q* d04 Q* d40 d04 d04 Q>3 d43 d42 d20 d44 d42 d44 d43 "
       "d20 T2 d43 x2[0,0,0,0,0] Q>1 d24 d40 d23 d03 d31 d40",
       2, false},
      // P moves n2 -> n1 -> n3 and Q n4 -> n3 -> n1 -> n4; Q's self on n1
      // sends 1 to P's first proxy on n2 before it is re-pointed past it and
      // past P's self on n1, which it sent nothing, and n2 is lost with 1.
      // Moving on, Q's self must name itself to P from 2, not 1: P's route
      // on n1 would wait for 1 for ever.
      {"a self that moved on, its last message to a peer lost before the last it was re-pointed past",
       "n5 p2 q4 P>1 Q>3 d21 d43 d34 d43 T0 d32 T1 Q>1 d21 d14 P+ d12 d31 d13 T2 d21 d13 P>3 d31 "
       "d13 Q+ d31 d31 d13 d31 Qr d13 d33 x2[0,0,0,0,0] d31 Q>4 d23 d21 d31 d14 d41 d14 d13 d34 "
       "d31 d14 d43 d43 d43 d13 d13 d34 d34 d43 d31",
       0, false},
      // The same with Q's self on n1 sending 2 to P's self there before it
      // is re-pointed past it: 2 comes through that self, and Q's self must
      // still name itself from 3.
      {"a self that moved on, its last message to a peer on its own node",
       "n5 p2 q4 P>1 Q>3 d21 d43 d34 d43 T0 d32 T1 Q>1 d21 d14 P+ d12 d31 d13 T2 d21 d13 P>3 d31 "
       "d13 Q+ d31 d31 d13 d31 Qr d13 d33 x2[0,0,0,0,0] Q* d31 Q>4 d20 d23 d21 d31 d14 d41 d14 "
       "d13 d31 d14 d43 d43 d43 d13 d13 d34 d34 d31",
       0, false},
      // P moves n4 -> n3 and Q n4 -> n2 -> n1 -> n0; Q sends 1 from n1 to
      // P's proxy on n4, and n4 is lost with it; then n1 is lost, and Q's
      // self on n2, its proxy now, dies with it. P took n2 as a route from 1
      // on n4's word alone and was re-pointed past that self: announced
      // dead, it sends nothing more, and P must not wait on n2 for 1.
      {"a self the port was re-pointed past dying, the message before it gone with a node",
       "n5 p4 q4 Q>2 P>3 d43 d42 d24 d34 d42 T0 Q>1 d43 d24 d34 d42 d21 T2 d43 Q+ d12 Q>0 d21 "
       "d10 d21 d01 x4[0,0,0,0,0] d10 d41 d43 d10 d32 d10 x1[1,0,0,0,0]",
       0, false},
      // P moves n1 -> n2 and Q n2 -> n1 -> n3; Q's 1 comes through P's proxy
      // on n1, 2 goes straight from n1 and 3 from n3, which is lost. P is
      // re-pointed past Q's self on n1 on n3's word, and that self dies:
      // something came from n1, so 2 may still come, and P reads it.
      {"a self the port was re-pointed past dying, what it sent straight on its way",
       "n4 p1 q2 P>2 d12 d21 d12 Q* d22 d21 Q>1 d21 d21 d12 d12 T1 d12 d21 Q* d21 Q>3 d12 d21 "
       "d13 d31 d13 d13 T2 Q+ x3[0,0,3,0] d32 d32 d31 d32 d32",
       3, false},
      // P moves n1 -> n2 -> n1 and Q n3 -> n0 -> n4; n2 is lost with Q's 1,
      // sent from n0 to P's self there, which n0 does not yet know is lost.
      // Moved on, Q's self on n0 passes on the event naming it: it must name
      // itself from 2, what it sent P straight, or P's port waits on n0 for 1.
      {"a self that moved on, its last message to a peer not yet known lost",
       "n5 p1 q3 P>2 d12 T0 d21 P>1 d12 d21 T1 d21 d13 Q>0 d12 d21 d13 d30 x2[0,0,0,0,0] P+ T2 "
       "d13 P* Q+ d03 d30 d30 d13 d21 Q>4 d30 d04 x3[2,0,0,0,0] d40 d30 d34",
       0, false},
      // P moves n4 -> n1 -> n2 and Q n0 -> n4; P sends 1 from n1 and 2 from
      // n2, and n1 is lost with 1. Q's proxy on n0 has 2 by n2 before the
      // event naming P's self on n1 from 1 comes: n1 is a route all the
      // same, or the proxy, answered, waits for 1 for ever.
      {"a proxy's route named after one a message came by",
       "n5 p4 q0 P>1 d41 Q+ T0 d04 P* d14 d41 Q>4 Pr P>2 d12 T2 P+ d41 x1[0,0,3,0,0] d04 d20 d12 "
       "d20 d12 d20 d04 d04",
       1, false},
      // Q moves n1 -> n2 onto P's node, then on to n4; P sends 1-3 from n2,
      // moves to n0 and sends 4; n1 is lost with 3, and Q, ended there at
      // the gap, tells P's proxy on n2 before it moves on. Re-pointed past
      // that proxy, Q's self on n4 must tell it again ahead of its answer,
      // which lets the proxy go: n4 is lost with all but what it sent n2,
      // and P was never told.
      {"both ends on one node, one moving on to a node then lost",
       "n5 p2 q1 Q>2 P+ d12 T0 d21 P* d21 P+ d21 d12 d12 d12 x1[0,0,1,0,0] d22 d12 P>0 d12 d20 T1 "
       "P* d02 d02 Q>4 d20 d02 d20 d24 d02 d24 d42 x4[0,0,1,0,0]",
       0, false},
      // P moves n3 -> n1 -> n4 and Q n0 -> n2 -> n3; P sends 1-3 from n1
      // to Q's proxy on n0, and n1 is lost with 3. Q's self on n2, moving
      // on, withheld the route on n1 that the event naming P's self there
      // gave until the proxy on n0 forwarded all; that proxy's retry, come
      // round to it, says so too, and told 3 is the last, it must not wait
      // on n3, where P was, for 3.
      {"a withheld route, its forwarder's retry come round",
       "n5 p3 q0 P>1 d31 d13 T0 P* Q>2 P+ d31 d10 d10 d02 d01 d20 d02 d02 T1 d02 Q>3 d23 P+ d31 "
       "P>4 d23 d10 d14 d02 d41 d14 d42 x1[0,0,0,0,0] d23",
       0, false},
      // P moves n3 -> n1 -> n0 and Q n4 -> n2 -> n1; Q sends 1 from n2 to
      // P's first proxy on n3 and n2 is lost with it. P's proxy on n1 hears
      // from n4 that its event went on from there to n2 before its answer
      // comes: n4, where Q was when that proxy came, sends it nothing more,
      // or the proxy waits there for 1 for ever and nobody is told.
      {"a proxy told where its event was lost before its answer, then waiting on the node that said so",
       "n5 p3 q4 Q>2 P>1 d31 T1 P>0 d10 d42 d24 T0 d13 d42 d01 d23 d31 d31 d10 d10 d04 Q+ d42 d10 "
       "d04 d42 Q>1 d04 d21 x2[0,0,0,0,0] d21 d11",
       0, false},
      // Q moves n2 -> n0 -> n3 -> n1 and n2, then n3, is lost: a closing a
      // loss made removes a proxy a live port beside it still sends to,
      // which hears of the end from nobody else.
      {"a proxy removed by a closing a loss made, a port beside it still sending to it",
       "n4 p0 q2 Q>0 P+ d20 P+ T0 Q>3 d02 d03 T1 d02 d20 d20 d03 d02 x2[3,0,0,0] d21 Q+ Q>1 "
       "x3[6,1,0,0] d31 d20 T2 d31 d10 d30 Q+",
       0, false},
      // Q moves n2 -> n0 -> n3 -> n1 and P n2 -> n1 -> n0; n3 is lost. Q,
      // re-pointed past P's proxy on n2 at P on n1, answers it only after
      // that proxy has gone at an answer that nothing more comes; its
      // closing removes P's self on n1, which had no lost route, and Q,
      // beside it and still sending to it, hears of the end from nobody.
      {"a proxy a loss's closing removes, no route of its lost, a port beside it sending to it",
       "n4 p2 q2 Q>0 d20 P+ d02 T0 d20 Q>3 d03 d20 T1 d30 P>1 d21 d12 d21 d12 d20 d03 T2 d03 Q>1 "
       "d03 d32 d03 d31 P+ d13 d21 d31 d31 d12 d31 x3[0,0,0,0] d31 d11 d32 d21 d10 d10 P>0",
       0, false},
      // P moves n3 -> n0 and Q n2 -> n0 -> n1 -> n3; Q sends 1 from n2, 2
      // from n0 and 3 from n1, and n2 is lost with 1. P's proxy on n3 has 3
      // by n1 before the event naming Q's self on n0 from 2 comes: that
      // route goes in front of n1's, or the proxy, answered, waits on n1
      // for 1 for ever and nobody is told.
      {"a proxy's route named behind one a later self sent by first",
       "n4 p3 q2 P* d32 Q+ Q>0 d20 T0 P>0 d30 Q+ Q>1 d01 T2 d02 d20 d03 Q+ d20 x2[0,0,0,0] d01 d13 "
       "Q>3 d13 d30",
       0, false},
      // Q moves n3 -> n1 -> n4 and n3 is lost; Q sends 1-3 from n4 and
      // moves on to n0. The straight event of Q's self on n4 reaches P
      // behind the route that of its self on n0 named, which starts past
      // it: the route on n4 goes in front, and must not be spent while 3
      // is on its way from there.
      {"a new self's straight event named in front of a later self's route",
       "n5 p1 q3 P* d13 Q>1 d31 d13 d31 P+ d13 d31 d11 d31 d31 x3[0,0,0,0,0] T0 Qr Q>4 d11 d14 d30 "
       "d41 d14 d41 T1 d32 Q* d31 Q* d11 d14 d14 d11 Q+ d41 Q>0 d40 d14 d04 d40 d01 d11 d14 "
       "x4[9,9,9,9,9]",
       3, false},
      // Q moves n2 -> n3 -> n1 -> n0 and P n3 -> n2 -> n1; P sends 1-2 from
      // n2, which is lost with 2. P's self on n1 names itself to Q's self
      // there, which passes the event to P's proxy on n3 and moves on; that
      // proxy ends the pipe, and its closing removes Q's proxy on n1, which
      // P points at. Told the far end is gone after that, the proxy must be
      // announced dead, or P hears of the end from nobody.
      {"a proxy gone at a closing a loss made, then told the far end is gone",
       "n5 p3 q2 Q>3 d23 d32 T0 Q>1 d23 d31 d31 P>2 T1 d32 d13 T2 d31 P* P+ d13 d32 P>1 d21 d13 "
       "d12 d32 d21 d21 x2[0,0,0,2,0] d21 d11 Q>0",
       0, false},
      // P moves n0 -> n4 and Q n0 -> n1 -> n3 -> n4; Q sends 1 from n1,
      // which is lost with it. Q's self on n3 passes an event to P's proxy
      // on n0, then names itself there from 2, behind the route where the
      // proxy's own event went: answered, the proxy must not wait on n3
      // for 1.
      {"a route with a start named behind the proxy's answer route",
       "n5 p0 q0 Q>1 d01 T0 Q+ P>4 Q>3 d10 d01 d13 T2 d13 d31 d04 d40 d13 d30 d04 d40 Q>4 d30 "
       "x1[0,0,0,2,0]",
       0, false},
      // P moves n0 -> n3 -> n4 and sends 1-2 from n3 and 3 from n4 straight
      // to Q on n0; n3 is lost with 2, then n4; Q moves n0 -> n2 -> n1, 3
      // still parked on n0. At n3's loss Q's proxy on n0 ends the pipe in
      // front of its gap; its new self, told, moves on and goes before the
      // proxy's event reaches n2: at the loss of n4, where 3 came from, the
      // proxy must ask again, or it waits for ever.
      {"a proxy ended in front of its gap, its sender's node lost later",
       "n5 p0 q0 P>3 d03 T0 P+ d30 P* P>4 d34 T1 x3[1,0,0,0,0] d30 P* Qr x4[1,0,0,0,0] d40 Q>2 "
       "d30 d02 T2 d02 Q>1",
       0, false},
      // P moves n1 -> n0 -> n1 and Q n0 -> n1 -> n2 -> n0; Q sends 1-2 from
      // n2 to P's first proxy on n1, and n2 is lost with 2. P's proxy on n0
      // withheld the route on n1 that named Q's self there, then heard that
      // self went on to n2 from the same number: taken unchanged when the
      // retry of the proxy on n1 came round, it seemed to send 2, and the
      // proxy, answered, waited for it for ever.
      {"a withheld route whose sender moved on before it was taken",
       "n3 p1 q0 Q>1 P>0 d01 d10 d10 d01 T0 d01 T1 P>1 d10 d11 Q>2 d12 d21 d12 d01 d01 T3 d10 "
       "d10 d21 d10 d01 Q* d01 d01 Q+ d11 d12 Q>0 d20 d02 d20 x2[0,1,0] d10 d20 d10",
       1, false},
      // P moves n0 -> n2 -> n0 and Q n4 -> n3 -> n1; Q sends 1-5 from n3,
      // and n4, then n3, is lost, 5 with it. Q on n1 answers P's proxy on
      // n0 with 5; the proxy's retry then comes round to P on n0, which
      // passes it to Q on n1: taken as a route for the answer after the
      // answer, n1 keeps the proxy waiting for 5 for ever.
      {"a proxy's answer route taken after its answer",
       "n5 p0 q4 P* d04 P>2 Q>3 d02 T0 d40 d43 d04 d34 d20 T1 d43 d34 P* d24 d02 d43 Q+ d30 d02 "
       "d24 d43 P>0 x4[0,0,0,3,0] Q+ Qr Q* Q+ Q+ Q>1 d31 d43 d20 d43 d31 x3[5,0,0,0,0] d31 d32 "
       "d12",
       0, false},
      // P moves n4 -> n3 -> n1 and Q n3 -> n2 -> n0 -> n4. P sends 1 from
      // n3 to Q's proxy on n2, which is lost with it, then 2-3 to Q's proxy
      // on n0, which parks them behind 1. That proxy's retry comes round to
      // Q on n4 ahead of 2-3, and Q tells it the far end is gone after its
      // answer, 3, came: it must tell Q the pipe ended after 0, or Q waits
      // for 1-3 for ever.
      {"a proxy told the far end is gone after its answer, short of it",
       "n5 p4 q3 P>3 Q>2 d32 d23 d43 T1 d32 Q+ d24 Q+ d34 Q>0 d20 d02 d24 d43 d24 T2 d20 Q>4 d33 "
       "d32 d04 d43 d04 d40 d43 d32 d43 d20 d04 d44 T0 P+ d04 x2[0,0,0,0,0] d43 d44 d21 P+ d20 P+ "
       "d43 Pr P>1 d31 d30 d24 d04 d13 d31 d14",
       2, false},
      // P moves n4 -> n2 and Q n1 -> n3 -> n0, the basic node; n4 is lost,
      // then n3. P's pipe ends with n4's loss before n0 passes on the
      // events that re-point P: an end already seen is announced at no
      // later loss, so P must not stay marked as one Q's self points at,
      // and Q waits only as the basic forms leave it.
      {"a port re-pointed past a basic self after its pipe ended",
       "n5 b0 p4 q1 Q+ Pr P* P+ P>2 Qr Q+ d42 x4[0,2,0,0,0] d42 Q* Qr d21 Q>3 d13 d40 d43 T1 d12 "
       "Q>0 T0 d41 P+ d31 Pr d30 T2 Pr P* d41 d03 d22 d21 d13 P* d30 d41 d22 P+ d30 d10 Q+ d02 "
       "Qr d13 d03 d02 d03 d21 d01 d30 d13 d22 d30 d22 d31 Pr Pr Pr Pr Pr d01 Pr d02 d02 Pr Pr "
       "d21 d21 Qr x3[2,0,0,0,0] d32 d30 Qr d31 Pr Pr d02 Pr d10 d02 d01 d30 d30 Pr Qr",
       0, false},
      // P moves n2 -> n1 -> n3 and Q n0 -> n3 -> n2; P sends 1-2 from n1
      // to Q's proxy on n0, and n1 is lost with 2. That proxy's retry comes
      // round to Q's proxy on n3, which P then tells its last number, 2:
      // P sent nothing from n2, where it pointed at the proxy on n0, so the
      // proxy on n3 must end the pipe after 1 rather than wait on n2.
      {"a proxy kept waiting by the route it came with, its earlier self's retry come round",
       "n4 p2 q0 Q>3 d03 d30 T0 P>1 d03 d21 T1 P+ d32 P* d12 d21 d21 d13 P>3 d10 d13 d31 Q>2 d03 "
       "d13 d33 x1[0,0,0,0] d10 d13",
       0, false},
      // P moves n3 -> n1 -> n4 and Q n2 -> n1 -> n0; n3 is lost. A proxy on
      // n1 told its last number waits only on routes that can still send:
      // one that a later route, starting at or before the next number it
      // waits for, follows sent only what came, or the proxy stays.
      {"a proxy told its last number, a later route following one it has",
       "n5 p3 q2 Q>1 d21 P>1 d31 T1 d13 d12 d21 P* d31 P>4 d12 d12 d14 d21 d41 d14 T2 d13 P+ T0 "
       "d31 d14 P+ P+ d21 d41 x3[0,0,0,0,0] d31 P* d41 d21 d11 Q>0 d10 d01",
       0, false},
      // P moves n1 -> n3 and Q n1 -> n4 -> n2 -> n0; n3 is lost. P's proxy
      // on n1 dies with n3, where its new self went with Q's proxy on n1
      // for its peer: only a receiving port there that ends with it is
      // announced dead, or Q's proxy on n4 stays.
      {"a proxy here given to a self lost with its node, not announced dead",
       "n5 p1 q1 Q>4 d14 d41 T0 d14 P>3 d41 d13 T1 d31 P+ Q+ d13 P+ d34 Q* x3[0,2,0,0,0] d31 Q>2 "
       "d42 T2 d24 Q>0 d31 d31 d34 d10 d10 d04",
       0, false},
      // P moves n4 -> n0 -> n1 and Q n3 -> n2; P sends 1 from n4, which is
      // lost with it, and 2 from n0 to Q's proxy on n3, which parks it
      // behind 1. That proxy takes n0 as a route with no start for 2, then
      // n1 from 3 and n0 from 2 from the events of P's new selves; the
      // latter goes in front of n1, and the one with no start must give
      // way to it there, or the proxy, told its last number, waits on n0
      // for 1 for ever.
      {"a route with no start in front of where its node is named late",
       "n5 p4 q3 Q>2 d32 T0 Q+ P+ d24 P>0 d40 d04 d40 T1 Pr P+ d40 P>1 d03 d01 d10 d01 d13 d03 "
       "d32 x4[0,0,0,0,0]",
       1, false},
      // P moves n2 -> n4 -> n3 and Q n0 -> n3 -> n1; P sends 1-4 from n4,
      // which is lost with 4. P's self on n3, pointing at Q's proxy there,
      // names itself in its flagged event, which that proxy passes on to Q
      // and Q to its peer, P's proxy on n2, pointing at the lost one, where
      // it stops. Q's proxy on n0 ends the pipe after 3 in front of its gap:
      // Q, told, tells P's self too, or only that peer, forwarding to n4.
      {"a lost proxy's new self named to a port a closing a loss made reaches",
       "n5 p2 q0 P>4 d24 Q+ Q>3 d02 T0 P+ P+ d42 P+ d03 d30 d03 T1 d32 P+ d24 d24 d40 Pr d40 P>3 "
       "d03 d24 d43 d40 Q>1 d43 d30 d03 x4[0,0,0,0,0] d40 d03 d43 d33 d03 d31 d31 d12",
       1, false},
      // P moves n0 -> n1 -> n2 and Q n0 -> n3 -> n0; P sends 1-2 from n1,
      // which is lost with both. P's self on n2 names itself in its flagged
      // event to Q on n3, which passes it on, then moves on to n0. Q's proxy
      // on n0, answered with 2, ends the pipe in front of its gap; its
      // closing reaches Q's proxy on n3, at which P's self points, after Q
      // moved on: that proxy tells P's self, as Q's new self never heard of
      // it.
      {"a lost proxy's new self named to a port that moves on before a closing a loss made",
       "n4 p0 q0 P>1 d01 T0 P+ P+ Q>3 d03 d30 d03 P>2 d30 d01 d12 d12 x1[0,0,0,0] T1 d13 d12 d23 "
       "d30 Q>0",
       0, false},
      // Q moves n2 -> n1 -> n0 -> n3 with ports carried both ways; n2 is
      // lost. A port whose pipe ended, re-pointed past a live proxy, tells
      // that proxy of the end ahead of its answer: else a proxy is left.
      // Q sends a port and moves n1 -> n3 -> n0 -> n2 while P sends; n1 is
      // lost. A dead proxy's announcement looks at the gap of the ports that
      // spent a route at it, not of every port naming its node: else a
      // proxy is left.
      {"a dead proxy's announcement and the gaps it looks at",
       "n5 p0 q1 Q* d10 d01 d10 P+ d01 d01 Qr P+ Q>3 d13 d31 P+ d13 T0 d30 P+ d01 x1[0,0,0,2,0] d10 "
       "d14 Q>0 d13 d02 d30 T1 Q>2 d12 d02 d20",
       0, false},
      {"a port whose pipe ended re-pointed past a live proxy",
       "n4 p0 q2 P* d02 d20 Q>1 d21 d12 d21 T0 d12 Q* Q* d10 P+ d10 d01 Q* d21 d10 d10 d01 d02 Q+ "
       "d10 Q>0 d21 P+ d21 x2[0,0,0,0] d21 d20 d23 d10 d03 d10 d01 d10 T1 d10 d00 Q>3 d03 d01 d10",
       0, false},

      // Closings a loss made that name an end below what came in sequence
      // (NoEndBelowWhatCame): the port reads what came, then sees its peer
      // closed. Without the rule the closing drops what came past its end
      // and leaves the port below it, never told by a read (the model,
      // which takes the status's peer_closed for told, sees only the drop).
      // The pipe on n3; P moves to n1 and settles; Q moves to n1, P sends
      // 1 towards Q's proxy on n3, and Q moves on to n2, its self on n1
      // left a proxy. n3 is lost with all it queued. Q sends 1-2 from n2
      // straight to P, which reads 1. As n1 handles the loss, Q's proxy
      // beside P tells P the pipe ended after 0, what it forwarded; Q's own
      // closing, after 2, comes later.
      {"a closing from a proxy beside the port, below what came past it",
       "n4 p3 q3 P>1 d31 T0 d13 d31 d13 Q>1 d31 T1 d13 P+ d31 Q>2 d12 T2 x3[0,0,0,0] Q+ Q+ d21 "
       "d21 Pr d21",
       2, false},
      // The pipe on n3; P moves to n2, Q to n1, re-pointed at P there, and
      // sends 1-2 straight to P, which reads 1; n1 is lost. P's proxy on
      // n3, its retry answered that nothing more comes, ends the pipe after
      // 0, what it forwarded, as P has ended after 2 with its peer's loss.
      {"a closing from a proxy of the port's earlier self, below what came past it",
       "n4 p3 q3 P>2 d32 T0 d23 d32 Q>1 d23 d31 T1 d31 Q+ Q+ d12 Pr d12 x1[0,0,0,0]", 2, false},

      // Found by the model once it unmarked a lost node as the node
      // controller does, and lost many nodes at once ("k").
      // P on n1 sends while Q moves n3 -> n2 -> n3 -> n2; n1 is lost. A
      // retry for Q's first proxy, on n3, reaches n2 at a port whose peer
      // was on n1: unmarked, n1 reads as a node of the basic forms, and the
      // retry stops there; the proxy is answered that nothing more comes
      // (RetryStoppedIsAnswered), else it would stay.
      {"a retry stopped at a port whose peer's node is lost and so unmarked",
       "n4 p1 q3 P+ d13 Q>2 d32 d23 T0 P+ d32 P+ d13 Qr Q>3 P+ d23 d32 d23 d31 d13 d32 d32 T1 Q* "
       "d32 d23 d23 d23 d13 Q>2 P+ P+ d32 d23 d31 d12 d23 d31 d12 x1[0,0,1,0] d32 d13 d10 d30 d03",
       0, false},
      // P on n1 sends 4, the last carrying a port, and moves to n2 as Q
      // moves n0 -> n2 -> n0; n1 is lost. The own event of Q's proxy on n2
      // goes as a retry, and one stops at a port whose peer was on n1: told
      // nothing more comes, that proxy waits on for the answer still to
      // come, as the retry stopped in front of no live node of the basic
      // forms (OwnRetryStoppedEnds), else P reads nothing of the 2 Q sends
      // after.
      {"a proxy's own retry stopped in front of a lost node, not a basic one",
       "n3 p1 q0 Q>2 d02 d20 d02 P+ P+ P+ P* d21 T0 d10 P>2 d10 Q>0 d20 d02 x1[2,0,1] d12 d12 d20 "
       "d02 T2 d02 d22 d20 d20 d20 d20 d10 d10 d10 Q* Q+",
       2, false},
      // Still open: P moves n3 -> n0 -> n1, Q n4 -> n2 -> n4; n3 is lost,
      // then n4 with Q's self. P's proxy on n0, a route lost with n3, sends
      // its own event as a retry and asks again at n4's loss; both go by P
      // on n1 to its peer, Q's proxy on n2, gone with n4, and come back
      // told nothing more comes. With no lost route that may owe it
      // anything, the proxy waits on for its answer
      // (LostProxyAckAtWaitingProxy) and stays after everything closed: no
      // plain event of its own is on its way, and only Q's self, lost,
      // could answer. The answer cannot tell one retry's stop from
      // another's, so ending at it would end the pipes where a second
      // retry still brings the answer (the row above). Nor does ending once
      // every retry is answered so: a port found gone may have gone as an
      // ordinary proxy does, while the lost proxy's event still brings the
      // answer (the row below). Seed 2,090,000,002,726, P moving, with a
      // node of the basic forms or none.
      {"a proxy whose own retries all stop at a port gone with its node",
       "n5 p3 q4 P>0 d30 d03 d30 d04 T0 P>1 Q+ Q+ x3[0,0,0,0,0] Q>2 d40 d42 d24 d42 d30 T2 Q>4 "
       "d20 d40 d01 d01 d24 x4[0,0,2,0,0]",
       0, true},
      // P moves n2 -> n0 -> n4, Q n0 -> n1 -> n0 -> n3; n2 is lost after
      // its proxy's answer, last 0. The own event of P's proxy on n0, a
      // retry, reaches Q's proxy on n1 once it has gone, and comes back
      // told nothing more comes by that way; the proxy waits on, and the
      // lost proxy's event brings its answer. Ended at the stop, it would
      // drop the 1 Q sends after: nothing was lost. Seed 2,150,000,025,936,
      // P moving, with a node of the basic forms or none.
      {"a proxy's only retry stopped at a port gone in the ordinary way",
       "n5 p2 q0 P>0 d20 T0 d02 d20 d00 d02 x2[1,0,0,0,0] d20 d23 P>4 d20 Q>1 d01 T2 Q>0 d04 d40 "
       "d10 d01 d10 d04 d04 d10 d00 d01 d04 d10 T3 d00 d04 d41 Q>3 d03 T4 Q+",
       1, false},
      // Q moves n3 -> the basic node (n2) -> n1, P sends 1 carrying a port
      // and 2, and moves n0 -> n1; n3 is lost with 2 on it. Q's proxy on n2,
      // answered last 2 after its node heard of the loss, would wait for the
      // 2 that went with n3; P's proxy on n0, passing that proxy's event on,
      // tells Q what went through P's first proxy on n3, and Q ends after
      // the 1 (TellSelfOfGivenPeerWhatWentThroughLost).
      {"a proxy answered past what went with a node its node knew lost",
       "n4 b2 p0 q3 Q>2 P* d03 d30 d03 d30 d00 d32 d23 T0 Q>1 P+ d32 d21 d03 d32 d21 d12 d10 d21 "
       "P>1 d32 d21 x3[0,0,0,0]",
       0, false},
      // So too where n0 passes that event on before it hears of the loss:
      // P's proxy there tells Q at the loss (seed 718,000,048,016, P moving).
      {"a proxy answered past what went with a node, passed on ahead of its loss",
       "n4 b2 p0 q3 Q>2 P* d03 d30 d03 d30 d00 d32 d23 T0 Q>1 P+ d32 d21 d03 d32 d21 d12 d10 d21 "
       "P>1 d32 d21 x3[0,0,0,0] d01",
       0, false},
      // Q sends 1, moves n0 -> n3, sends 2 and moves on to n0 and n2; n3 is
      // lost with the 2 and P's 1. Q's self on n2, told P's 1 went, closes
      // counting its 2; P, ended so, then passes on the flagged event of
      // Q's lost proxy on n3, straight from n0, naming 3 as its new self's
      // first: nothing more comes from n0 below 3 and the 2 went with n3, so
      // P ends after the 1 (PassLostSelfsEventFromItsNode; seed
      // 753,000,060,561, P fixed).
      {"a port ended past what went with a node, passing on that node's lost proxy's event",
       "n5 p1 q0 Q+ Q>3 P* d03 T0 d01 d30 Q+ d10 Q>0 d30 x3[0,0,0,0,0] T1 d30 Q>2 d02 d02 d02 d21 "
       "d20 d01 d02 d21",
       0, false},
      // n2 of the basic forms. Q moves n3 -> n2, sends 1 and 2 to P on n0
      // and moves on to n4, sending 3; n2 is lost with the 2. P takes the 3
      // from n4, then the basic event of Q's proxy on n3, naming n2 with no
      // start, and the 1 from n2: that 1 puts n2 in front of the 3, so the
      // loss ends P after the 1 (TakeRouteOfMessage, behind a later start;
      // seed 780,000,007,755, P fixed).
      {"a message from a node named behind a later start, the node lost",
       "n5 b2 p0 q3 Q>2 d32 d23 d32 T0 P* d03 P* d32 d30 d23 Q* d32 Q+ d03 d30 Q>4 d24 T1 Q* d40 "
       "x2[3,0,0,0,0] d23",
       1, false},
      // Kept by DeadAnnouncedInStead: Q moves n2 -> n1 -> n2, P n0 -> n2 -> n0;
      // n1 is lost with 64 companions, and Q's self on n2, its peer's proxy on
      // n1, is announced dead as P moves: P, come to n0 pointing at it once n0
      // had let that death go, was never told its pipe ended (without it, this
      // script fails from 64 companions, 63 ending well). announced_in_stead_
      // keeps the death announced in the basic node's stead apart from the
      // companions' broadcasts, and the script ends well from 0 to 300
      // companions.
      {"a port moved pointing at a self announced dead past what its node remembers",
       "n3 b2 k64 p0 q2 Q>1 d21 T0 Q>2 d12 d12 d21 d12 d21 d20 P>2 d02 d12 d20 d02 d20 d02 T2 "
       "x1[0,0,0] T1 d12 d02 P>0",
       0, false},
      // n3 of the basic forms. Q moves n2 -> n0 -> n2 -> n0 and P n3 -> n1, and
      // n1 is lost with 25 companions: n3 announces P's proxy there dead, and
      // Q, pointing at it, comes back to n0 after the companions' deaths have
      // pushed it out of what n0 remembers. Q's proxies, each of which gave Q's
      // next self that proxy for its peer, pass its death on behind Q
      // (DeadPassedBehindSelf). Without it, Q was never told (seed
      // 813,000,001,391, P moving, 64:300 companions; 23-25 companions with
      // this script).
      {"a port moved pointing at a self announced dead past what its node remembers",
       "n5 b3 k25 p3 q2 Q>0 d20 d02 T0 d20 d03 d32 P>1 x1[0,0,0,0,0] d10 d12 d20 d02 Q>2 d02 d02 "
       "d02 d02 d02 d02 d02 d02 d02 d02 d02 d02 d02 d02 d02 d02 d02 d02 d02 d02 d02 d02 d02 d02 "
       "d02 T2 Q>0",
       0, false},
      // The basic node n2. P moves n2 -> n1 -> n0, Q n3 -> n2 -> n0 -> n3;
      // n1 is lost with 64 companions. n2 announces P's first proxy there
      // dead, and then the companions' proxies; Q's proxy on n3, at the
      // flagged event of P's lost proxy on n1, tells n2 straight that P's
      // proxy there is dead (BasicSelfHearsPeerDead), but Q has moved on
      // from there to n0 and n3, pointing at it, and n0 and n3 let that
      // death go under the companions' before Q comes. Q's proxy had
      // forwarded P's 1 since Q went; the closing behind the word, counting
      // only what Q took on n2, reaches Q down its way all the same
      // (BasicSelfsPeerDeadBesideIt, at an event; seed 1,050,000,144,636, P
      // moving, 64:300 companions).
      {"a port moved on past the word that its peer beside it is dead, past what nodes remember",
       "n4 b2 k64 p2 q3 Q* P>1 d32 Q* d21 T0 P>0 d23 d32 d12 Q+ d10 d32 x1[0,0,0,0] Q* d32 Q>2 "
       "d32 T1 P+ d10 d23 d12 d20 d23 d32 T2 d20 d23 Q>0 "
       "d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 "
       "d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 "
       "d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 "
       "d20 d20 T3 Q>3",
       0, false},
      // The same closing reaching a proxy on the basic node that forwarded
      // past its count: n3 of the basic forms. Q moves n1 -> n3 -> n0 -> n1
      // and P n3 -> n2 -> n1, P's 1 sent from n3 to Q's proxy on n1, which
      // forwards it by Q's proxy on n3 to n0; n2 is lost with P's proxy
      // there. Its flagged event stops at Q's proxy on n1, which tells n3
      // that P's proxy there, beside Q's self, is dead and ends behind the
      // word counting only what Q took on n3, none (BasicSelfsPeerDeadBesideIt,
      // at an event). But Q had left n3 before the loss: its proxy there,
      // having forwarded 1, waited for ever for a last number it passed. Q's
      // proxy on n0, told that end by it with the 1 come by it alone, now
      // tells it its end at the 1 (ReferrerToldBelowWhatItForwarded, at a
      // proxy). Seed 2,660,000,176,500, P moving, 64:300 companions (157);
      // this script failed from 6 companions up: with fewer, the order after
      // has Q's self on n1 announced dead, then its proxies on n0 and n3,
      // which lets n3's go.
      {"a proxy on a basic node told an end below what it forwarded by the word behind a death",
       "n4 b3 k6 p3 q1 Q>3 d13 P+ T0 P>2 d32 T1 P>1 Q>0 d31 d13 d31 d30 T3 d30 x2[0,2,0,0] d21 "
       "d21 Q>1",
       0, false},
      // P on n1 sends 3; Q moves n4 -> n1 -> the basic node (n2), and n4 is
      // lost once it has forwarded all 3. P, whose peer was on n4, had
      // passed on the event of Q's proxy on n1: that proxy still forwards
      // to Q and its end tells Q behind the 3 (BasicSelfToldByProxyHere),
      // which P's announcement, by the broker, would overtake.
      {"a basic self told its end by the proxy beside its peer, not overtaken",
       "n5 b2 p1 q4 P+ P+ d14 P+ d14 d14 Q>1 d41 T0 Q>2 d12 d14 T1 d21 d41 d41 d12 x4[0,1,0,0,0] "
       "d21 d12 d41 d12 d41 d10 d02 d12 d12 x1[0,0,0,0,0]",
       0, false},
      // P moves n3 -> n2 -> n1 and Q n4 -> n2 -> n3 -> n2; n1 is lost with
      // 64 companions. Q's proxy on n2 asks again as each of their ports is
      // announced dead; its retry comes round to P's proxy, gone, and ends
      // it, announcing it dead here: asking again at its own end
      // (OwnDeathAsksNotAgain), the events would never stop.
      {"a proxy's retry ending it, not asked again at its own end",
       "n5 b4 k64 p3 q4 P>2 Q* d32 Q+ T0 d23 Q>2 d43 d42 d32 P* T1 Q>3 P>1 d24 d24 d42 d42 d21 "
       "d23 d32 T2 Q>2 d32 d12 x1[0,0,0,0,0] d24 d42 d24 d42",
       0, false},
      // The pipe on n0; Q moves to n2 and on to n1, which is lost with 64
      // companions after passing the event of Q's proxy on n2 to P: P keeps
      // Q's self on n1, named straight from there, to go on with should
      // that proxy die. It dies once n0's memory of lost nodes has let n1
      // go; P goes on with that self and asks n1 whether it holds it
      // (NamedSelfIsAsked): n1, unmarked, is written to, lost again, and P
      // ends.
      {"a port re-pointed at a lost node's port after 64 other losses",
       "n5 k64 p0 q0 Q>2 d02 T0 Q>1 d21 d12 d21 x1[2,0,0,0,0]", 0, false},
      // Q's node n2 is lost with 64 companions; n0 hears of it, and then P
      // comes there from n1, pointing at Q's proxy on n0, which died with
      // n2 past what n0 remembers dead: asked whether it holds that proxy
      // (AskPeerHeld), n0 does not, and P ends.
      {"a port accepted pointing at a lost node after 64 other losses",
       "n3 k64 p1 q0 Q>2 x2[0,0,0] d20 P>0", 0, false},
      // Q moves n2 -> the basic node (n1), sends 1 from there and moves on
      // to n3; n1 is lost with 64 companions, and P moves n2 -> n4, coming
      // there pointing at Q's proxy on n1 once n4 has let n1 go, and is
      // re-pointed at Q on n3 before n4 hears of n1 again. P's proxy on n2,
      // answered that Q sent the 1, would wait for it by n2, where Q was
      // made, though no port there points at it any more (ProxyWaitsInVain,
      // this node): it ends the pipe in front of its gap, and P and Q are
      // told.
      {"a proxy answered waiting by its own node, nothing there pointing at it",
       "n5 b1 k64 p2 q2 Q>1 d21 d12 T0 d21 d12 Q+ Q>3 d13 x1[0,0,0,0,0] P>4", 0, false},
      // P on n4 sends 1 carrying a port, 2 and 3, moves to n3 and sends 4; n4
      // is lost with 64 companions, and n3 too. Q moves n0 -> n1 -> n2, coming
      // to n2 pointing at P's first self on n4 once n2 has let n4 go, and
      // waited on it. Writing n4 there, so that it is lost again, ends Q, but
      // made others with a basic node wait. It ends well.
      {"a port accepted pointing at a node lost past what its node remembers",
       "n5 k64 p4 q0 P* P+ P+ P>3 d40 d43 x4[0,0,0,0,0] T0 d40 Q>1 P+ x3[2,0,0,0,0] d41 d42 "
       "d01 d01 d01 d01 d01 d01 d01 d01 d01 d01 d01 d01 d01 d01 d01 d01 d01 d01 d01 d01 "
       "d01 d01 d01 d01 d01 d01 d01 d01 d01 d01 d01 d01 d01 d01 d01 d01 d01 d01 d01 d01 "
       "d01 d01 d01 d01 d01 d01 d01 d01 d01 d01 d01 d01 d01 d01 d01 d01 d01 d01 d01 d01 "
       "d01 d01 d01 d01 d01 d01 T1 Q>2",
       0, false},
      // Q on n1 sends P 1 carrying a port and 2, moves to n2, sends 3
      // carrying a port and moves on to n0, then n3; P moves n3 -> n1 -> n3,
      // and n2 is lost with 64 companions, n1 letting it go before P's
      // carrier comes: written to, n2 is lost again for n1 only once P has
      // moved on, and P's proxy there, come with its peer on n2, ends the
      // pipe as it would have as it came (WrittenPastMemoryActsAsLost), or it
      // and P's first self stay, P never told.
      {"a port taken up after its node let its peer's node go",
       "n5 k64 p3 q1 Q* d13 Q+ Q>2 d12 d31 d21 T0 d12 Q* Q>0 d23 d31 P>1 x2[43,0,0,0,0] d21 d10 "
       "d20 T1 Q>3 d31 T2 P>3",
       0, false},
      // n2 lets n5 go; P moves n1 -> n2 with its peer Q on the basic node
      // (n4), which n2 keeps as written; Q moves to n3, whose passing of
      // its proxy's event re-points P there from 1; P moves back to n1, Q
      // sends 1, and n4 is lost with none of the pipe: P's proxy on n2,
      // the route at n3 starting at all it waits for, ends nothing
      // (WrittenPastMemoryActsAsLost, owed), and P reads the 1.
      {"a port written as it came, its peer's node lost later with none of the pipe",
       "n6 b4 k64 p1 q4 x5[0,0,0,0,0,0] d52 P>2 d12 T0 d21 d12 d24 d24 Q>3 d43 T1 d34 d43 d32 "
       "P>1 Q+ x4[0,0,0,0,0,0]",
       1, false},
      // Q moves n1 -> n0 -> n4 -> n1 before any proxy's event goes, sending
      // 1 from n0, 2 from n4 and 3 from n1; n4 is lost with the 2, then n1.
      // P, its peer lost, waits for the 2 from n0, where the 1 came from,
      // and asks n0 (RouteNodeAnswersBehindWhatItSent): the answer comes
      // behind all n0 sent it, and P ends after the 1.
      {"a port waiting on a live node whose sender moved on to a lost one unseen",
       "n5 p2 q1 Q>0 d10 T0 Q+ Q>4 d04 T1 Q+ Q>1 x4[0,2,0,0,0] d41 T2 Q* x1[0,0,1,0,0]", 1,
       false},
      // P's node n1 is lost with 64 companions; Q comes to n0 after n0 heard
      // of it and sends a pipe's end towards P. n0, the broker, writing to
      // n1 once its ports node no longer holds it lost, loses it again, as
      // the node controller does, and that end's proxy, which would wait on
      // n1 for an acceptance, goes.
      {"a port sent towards a lost node after 64 other losses",
       "n3 k64 p1 q2 x1[0,0,0] d10 Q>0 d20 T0 Q*", 0, false},
      // P's node n2 is lost with 64 companions; Q moves n0 -> n1 -> n0 and
      // sends a pipe's end towards P from n0: lost again as above, the
      // end's proxy goes.
      {"a port sent towards a lost node from the node it came back to",
       "n3 k64 p2 q0 x2[1,0,0] Q>1 d20 d01 T0 Q>0 d10 d10 T1 Q*", 0, false},
      // Q moves n0 -> n3 -> n4 -> n1; n1 is lost with 64 companions. P on
      // n3 keeps Q's self on n4, which named itself straight from there;
      // that self dies with n1, where it went, and then Q's proxy on n0,
      // P's peer, past what n3 remembers dead: P goes on with the dead
      // self, which n4, asked (NamedSelfIsAsked), no longer holds, and P
      // ends.
      {"a port gone on with a self that died past what its node remembers",
       "n5 k64 p3 q0 Q>3 d03 T0 Q>4 d34 d43 d34 T1 Q>1 x1[0,0,0,1,0]", 0, false},
      // The pipe on n1; P moves to n3, Q to n2, which is lost with 64
      // companions; n3 hears of it, and then the event of Q's proxy on n1,
      // from n1, re-points P at Q's self on n2, past what n3 remembers
      // lost: n2, not marked, is written to (UnmarkedPeerNodeIsWrittenTo),
      // lost again, and P ends.
      {"a port re-pointed at a self on a node lost past what its node remembers",
       "n4 k64 p1 q1 P>3 d13 Q+ T0 P* Q+ Q>2 d12 d21 T1 Q+ Q+ d31 d21 d12 d13 d21 d13 d13 d31 d12 "
       "d31 d12 d21 x2[0,2,0,0] d13 d23",
       4, false},
      // The pipe P on n3, Q on n4; P moves to n2, Q to n1, sends 1 and
      // moves on to n0; n1 is lost with 64 companions. The events of Q's
      // proxies name n1 to P's proxy on n3 once n3 has let n1 go: as a
      // route there, not marked, it is written to
      // (RouteAtForgottenLossIsWrittenTo), lost again, and the pipe ends.
      {"a proxy's route named at a node lost past what its node remembers",
       "n5 k64 p3 q4 P>2 Q>1 d41 T1 Q+ Q>0 d14 d41 d10 x1[1,0,0,0,0] d13", 0, false},
      // The pipe on n2; Q moves to n1 and on to n0, P to n1 (a port sent
      // on the way) and on to n0; n2 is lost with 64 companions. P's proxy
      // on n1 hears that its event went to n2 and was lost there once n1
      // has let n2 go: the route there, not marked, is written to
      // (RouteAtForgottenLossIsWrittenTo), lost again, and the pipe ends
      // after what came, rather than after Q's 1, which went with n2.
      {"a proxy told its event was lost at a node lost past what its node remembers",
       "n3 k64 p2 q2 Q>1 d21 T0 P* d12 P>1 d21 d12 Qr d21 d12 d21 d21 Q>0 d21 T1 d10 d01 d10 "
       "P+ d02 P* T2 P>0 Q+ d10 d21 d10 d10 x2[0,0,0] d10",
       0, false},
      // The pipe P on n2, Q on n3; Q moves to n0 and on to n1, sends 1-2
      // straight to P and moves on to n3, its self there named to P; n1
      // is lost with 64 companions, and 2 with it. As a proxy of Q's dies,
      // P, whose last message in sequence came from n1, would go on with
      // that self waiting for 2 from n1, which P's route there keeps lost
      // past what n2 remembers (LostWhileNamed): the pipe ends instead.
      {"a port going on with a named self owed from a node lost past what its node remembers",
       "n4 k64 p2 q3 Q>0 d30 P* T0 Q>1 d23 d01 d03 T1 d32 d23 d30 d30 d30 Q+ d03 d12 d01 Q+ Q>3 "
       "d12 x1[0,0,0,1]",
       0, false},
      // Messages from a node the port had no route at, or none past a
      // later one's start (TakeRouteOfMessage): the loss of that node ends
      // the pipe after what came, both told. Without the rule the port
      // counts its gap fillable by an earlier route and waits for ever,
      // its status showing the peer closed but no read saying so.
      // The pipe P on n1, Q on n3; Q moves to n2, sends 1-2 straight to P
      // (2 carrying a port) and moves on to n0; n2 is lost with 2, and Q's
      // self on n0 sends 3.
      {"messages straight from a node nobody named, then lost",
       "n4 p1 q3 Q>2 d32 T0 Q+ Q* Q>0 d20 x2[0,1,0,0] T1 Q+", 1, false},
      // The pipe P on n0, Q on n3; Q sends 1 and P a port; Q moves to n2,
      // P re-pointed there from 2, and back to n3, sends 2-3 straight to P
      // and moves on to n1; n3 is lost with 3.
      {"messages straight from a node the sender came back to, then lost",
       "n4 p0 q3 Q+ P* Q>2 d32 d23 T0 d32 d20 Q>3 d23 d03 T1 Q+ Q+ Q>1 d31 x3[3,0,1,0] d31", 2,
       false},
      // A gap at a peer's death that only the peer's own route at the dead
      // proxy's node could fill (DeadPeerSendsNoMore): the pipe ends after
      // what came in sequence, both told, rather than wait on that node.
      // The pipe P on n2, Q on n4; Q moves to n1, sends 1 straight to P and
      // moves on to n3 and n0, from where it sends 2 straight to P; n1 is
      // lost with 1, and Q's proxy on n4, P's peer, dies.
      {"a gap at the peer's death that only the dead peer's node could fill",
       "n5 p2 q4 Q>1 d41 T0 Q+ Q>3 x1[0,0,0,1,0] d13 T1 Q>0 d30 T2 Q+", 0, false},
      // A message straight from a node ahead of the event that names it
      // from an earlier number: the route's start moves there, and the
      // pipe, its peer lost, ends told. Without it the route seems to send
      // only past the missing number, and the port waits.
      // The pipe P on n3, Q on n0; P moves to n1 and Q to n4, where it
      // sends 1, carrying a port, to P's proxy on n3 and 2 straight to P,
      // ahead of the event that re-points P at Q from 1; n4 is lost.
      {"a message straight from a node ahead of the event naming it from earlier",
       "n5 p3 q0 P>1 d31 d13 d31 Q>4 d04 d40 d04 T1 d10 d43 Q* d04 Q+ d41 x4[0,0,0,1,0]", 0, false},
      // A peer's death with a new self named straight: what that self did
      // not send is owed from where the last message in sequence came, but
      // not when a later one came from there too (OwedComesInOrder). The
      // pipe ends after what came, both told, rather than go on with the
      // self and wait.
      // The pipe P on n0, Q on n2; each sends 1 carrying a port; Q moves to
      // n1, sends 2 straight to P and moves back to n2; n1 is lost with 2;
      // Q sends 3 straight to P from n2 and moves on to n3.
      {"owed from a node that sent past the gap already",
       "n4 p0 q2 Q* d20 Q>1 P* d02 d21 T0 d12 Q+ Q>2 x1[0,0,1,0] d13 d02 d12 T1 Q+ Q>3", 1, false},
      // What a lost proxy's new self did not send, nothing parked from the
      // lost node and no forwarder to bring it (LostSelfOwedEnds): at the
      // closing, the pipe ends after what came, both told, rather than wait
      // on a live node the other side left.
      // The pipe P on n0, Q on n3; Q sends 1 carrying a port, moves to n2,
      // back to n3, sends 2 and moves on to n1; n3 is lost with 2. P's peer,
      // Q's proxy on n2, dies after Q's self on n1 named itself to P for
      // the one lost on n3, from 3; P goes on with it.
      {"going on with a named self past a dead proxy's node",
       "n5 p0 q3 Q* Q>2 d32 d23 d32 T0 Q>3 d23 d30 T1 Q+ Q>1 x3[0,1,3,0,0]", 1, false},
      // The same with P's peer dead, P not going on: the pipe P on n0, Q on
      // n1; Q moves to n3 and sends 1, to n4 and sends 2, and to n2; n4 is
      // lost with 2; Q sends 3 from n2. Q's self there names itself to P
      // for the one lost on n4, from 3, and P's peer, Q's first proxy on n1,
      // dies.
      {"a peer's death, missing what a lost proxy's new self did not send",
       "n5 p0 q1 Q>3 d13 T0 Q+ Q>4 d34 T1 Q+ Q>2 d42 T2 x4[0,0,0,0,0] Q*", 1, false},
      // And with P's peer a live proxy: the pipe P on n4, Q on n2; P sends two
      // messages carrying ports; Q moves to n0, to n3, where it sends 1,
      // and to n1; n3 is lost with 1. Q's self on n1 names itself for the
      // one lost on n3, from 2, to P, which passes it on to Q's first proxy
      // on n2; Q's side ends there, and its closing names 1.
      {"a closing, missing what a lost proxy's new self did not send",
       "n5 p4 q2 Q>0 P* P* d20 d42 T0 d24 Q>3 d42 d42 d03 d30 d24 T1 d02 d20 Q* d24 Q>1 d42 "
       "x3[0,1,0,0,0] d31 d20",
       0, false},
      // A receiving port whose earlier self's proxy dies, waiting on a peer
      // whose node, unmarked, this node no longer holds lost, writes that
      // node (UnmarkedPeerNodeIsWrittenTo) and ends as it is lost again.
      // The pipe P on n2, Q on n3, each loss with 32 others; Q moves to n1;
      // P sends 1 through Q's proxy on n3, 2 and 3 straight, and 4; n3 is
      // lost with 2. Q, ended after 1, moves on to n0 before its proxy on
      // n1 forwards 1; n2 is lost, and that proxy, ending in front of its
      // gap, goes with 1.
      {"a port waiting on a peer whose loss its node no longer holds",
       "n5 k32 p2 q3 Q>1 d31 d13 P+ d31 P+ d23 d12 T0 P+ x3[0,1,0,0,0] d21 P+ d31 d31 Q>0 "
       "x2[89,4,0,0,0]",
       0, false},
      // A route's start in the other side's event that a proxy of the
      // port's earlier self passed on says what that side sent the proxy
      // (PassedOnByEarlierSelf): its node lost, that word keeps no gap open.
      // The pipe P on n1, Q on n2; Q moves to n1 and back to n2; P sends 1
      // carrying a port and moves to n2, and Q sends 1 to P's proxy on n1;
      // n1 is lost with it, and Q, moved on to n4, is lost too. P's proxy
      // had passed on the event naming Q's self on n2 from 1.
      {"a start a proxy of the port's earlier self passed on, its node lost",
       "n5 p1 q2 Q>1 d21 T0 d12 Q>2 d12 d21 d21 T1 d12 P* d12 P>2 d12 d21 d12 Q+ d12 d21 d12 "
       "x1[0,0,0,0,0] Q>4 d12 d24 x4[0,0,1,0,0] d43 d22 d22",
       0, false},
      // What a lost proxy's new self did not send, that self taken up after
      // the pipe ended (LostSelfOwedEnds): the pipe P and Q on n0; P sends
      // 1 carrying a port; Q moves to n2, sends 1 and 2, moves to n3, sends
      // 3, and moves on to n1, sending 4; n3 is lost with 3. P's peer, Q's
      // proxy on n0, dies, and P waits for 3 from n2; then Q's self on n1
      // names itself to P for the one lost on n3, from 4.
      {"a lost proxy's new self taken up after the end, missing what it did not send",
       "n5 p0 q0 P* d00 Q>2 d00 d02 T0 Q+ Q+ Q>3 d20 d23 d20 T1 Q+ d02 Q>1 d20 d02 x3[0,1,0,0,0] "
       "d31 d30 T2 d34 Q+ d10",
       2, false},
      // Past the peer's loss a peer route no start names keeps no gap open
      // (GapCanBeFilled, peer lost): the pipe ends after what came, both
      // told. The pipe P on n1, Q on n3; P moves to n2 and n4, Q to n2 and
      // n1; Q sends 1 to P's proxy on n2 and 2 carrying a port straight to
      // P; n1 is lost with 1, 2 and the event naming Q's self there from 2
      // reaching P. P's peer, Q's proxy on n2, dies, and P's own proxy
      // there, told the far end is gone; P's route at n3 from Q's first
      // self, named with no start, is all that is left.
      {"a peer route no start names, past the peer's loss",
       "n5 p1 q3 P>2 d12 d21 d12 d23 T0 P>4 d24 d42 d24 Q>2 d43 d32 d23 T2 Q>1 d21 d32 T3 Q+ d21 "
       "Q* d32 d21 x1[0,0,0,0,2]",
       0, false},
      // A lost proxy's new self taken up once the pipe ended, missing what it
      // did not send (LostSelfOwedEnds, taken up): the pipe P on n4, Q on
      // n1; Q moves to n2 and sends 1 straight to P, to n3 and sends 2, and
      // on to n1, sending 3; n3 is lost with 2. P's peer, Q's proxy on n1,
      // is announced dead, then Q's self on n1 names itself to P from 3; P
      // keeps a route at n2, which nothing spends, for 2.
      {"a lost proxy's new self taken up after the end, no closing to follow",
       "n5 p4 q1 P* d41 Q>2 d12 T0 Q+ d21 Q>3 d23 d32 d14 d12 T1 Q+ Q>1 d31 x3[0,0,0,0,0] d32 T2 "
       "d12 d34 d20 d04 Q* d01 d10 d20 d01 d14 d01 d02 d24 d04 d02",
       1, false},
      // The end made where a lost proxy's new self is answered reaches its
      // own side alone unless the port counts that proxy's gap. The pipe P
      // on n0, Q on n1; P moves to n1; Q sends 1 carrying a port, moves to
      // n3, sends 2 straight to P, and moves on to n0 and n2; n3 is lost with
      // 2 and with Q's first proxy's event. The flagged event of Q's self on
      // n3, from its new self on n0 from 3, reaches P, re-pointed at Q on n2
      // already, after passing Q's end: P answers that nothing more comes,
      // and that proxy ends the pipe toward Q with a loss closing; P, having
      // read 1, counts n3 a lost route owing 2 (kPassedAnEnd, lost proxy's
      // gap) and ends at Q's closing counting 2 (seed 1,520,000,009,488, P
      // moving, 0 and 64:300 companions).
      {"a lost proxy's new self told nothing more comes by a port it does not tell",
       "n4 p0 q1 P>1 d01 Q* d10 d01 d11 Q>3 d10 d13 d01 T1 Q+ Q>0 d30 T2 Q>2 d02 x3[0,0,0,0]",
       1, false},
      // So too where the port passes the event on to its peer, a proxy gone
      // from its node, whose absence answers it: the pipe P and Q on n1; Q
      // moves to n2, sends 1 straight to P, and moves on to n0 and to n3, of
      // the basic forms; n2 is lost with 1. Q's self on n0 ends toward n3,
      // whose self echoes a closing counting 1 to P; P's closing lets Q's
      // proxy on n1 go, and the flagged event of Q's self on n0, from 2,
      // passed to it, is answered there; P, told 1, waited on its own node
      // (CountLostProxysGap, passed to a gone peer; seed 2,000,000,007,776,
      // P moving, 64:300 companions).
      {"a lost proxy's new self answered by a port gone beside the one it names",
       "n4 b3 p1 q1 Q>2 d12 T0 Q+ Q>0 d20 x2[0,1,0,0] T1 Q>3 d03", 0, false},
      // The same where the port adopts the self: the pipe P on n0, Q on n2;
      // each sends a port, Q moves to n0, P to n1; Q moves on to n2, sends 2
      // from there to P's proxy on n0, and on to n1 beside P, sending 3; n2
      // is lost with P's 1 and Q's 2. P, its peer on n2, ends told 3 (the
      // proxy it left could still forward 2), adopts Q's self named by the
      // flagged event of Q's lost proxy on n2 from 3 and tells it the end
      // counting 1, while that proxy keeps LostSelfOwedEnds from acting;
      // Q, lacking that 1, ends, and P ends after 1 when that proxy dies
      // (LostSelfOwedEnds, forwarder gone; seed 1,640,000,025,449, P moving,
      // 64:300 companions; so too with none).
      {"a port adopting a lost proxy's new self, told an end it cannot reach",
       "n4 p0 q2 Q* Q>0 P* d20 d20 d02 d02 Pr P>1 T0 d01 d10 d01 Q>2 d12 d20 d02 d20 d02 d02 d02 "
       "d20 d20 T2 Q* d02 d02 d20 Q>1 d02 d21 T3 x2[1,1,0,0] d21 Q+ d20 d21",
       1, false},
      // So too with 281 companions lost with n2: the proxy P left is spent
      // by another of those losses before its death, which then finds no
      // route to spend, and it is the loss that touches P next that ends it
      // (LostSelfOwedEnds, at a loss; the same seed).
      {"a port adopting a lost proxy's new self, its forwarder spent unseen",
       "n4 k281 p0 q2 Q* Q>0 P* d20 d20 d02 d02 Pr P>1 T0 d01 d10 d01 Q>2 d12 d20 d02 d20 d02 "
       "d02 d02 d20 d20 T2 Q* d02 d02 d20 Q>1 d02 d21 T3 x2[1,1,0,0] d21 Q+ d20 d21",
       1, false},
      // And where no closing follows the answer: P sends 1 too; Q's self on
      // n0, told by Q on n2 that the far end is gone, goes without a closing,
      // and Q sends nothing more. P's gap at 2 waits only on n3, counted lost, and
      // on Q's self that was on n1, P's own node, where no port points at P
      // any more: P ends the pipe at the answer, telling Q (kPassedAnEnd,
      // lost proxy's gap; seed 1,520,000,009,488, P moving).
      {"a lost proxy's new self answered that nothing more comes, no closing after",
       "n4 p0 q1 P>1 d01 T0 Q* P+ d10 d01 d11 Qr Q>3 d10 d13 d01 T1 Q+ Q>0 d30 T2 Q>2 d02 d03 "
       "d20 x3[0,0,0,0]",
       1, false},
      // Past the peer's loss, a start a proxy of the port's earlier self
      // passed on keeps no route able to send (GapCanBeFilled, peer lost).
      // The pipe P on n0, Q on n3; P moves to n2 and on to n1, Q to n0; P
      // sends 1 from n1 to Q's proxy on n3 and 2 straight to Q; n1 is lost.
      // Q, its peer lost, has its proxy on n3 told the far end is gone,
      // which drops 1; P's proxy on n2 dies, and Q's route there from 1 is
      // all that is left.
      {"a start the port's earlier self's proxy passed on, the peer lost, its self dead",
       "n4 p0 q3 P>2 d02 Q>0 d20 d30 d02 d23 T0 d30 P>1 d21 d03 d30 d02 T2 P+ d21 P+ d12 d10 d21 "
       "d10 x1[0,0,0,1]",
       0, false},
      // The pipe P on n1, Q on n2; Q moves to n3 and sends 1; P moves to n2
      // and on to n3, sending 1 carrying a port to Q's proxy on n2 and 2
      // straight; n1 is lost. Q's proxy on n2 dies with 1, and P's proxy
      // there too; P, ended, tells Q its last number.
      {"a start the port's earlier self's proxy passed on, the peer ended, its self dead",
       "n5 p1 q2 x4[0,0,0,0,0] d43 Q>3 P>2 d23 T0 Q+ d31 d32 d23 d12 d31 d21 d31 T1 P>3 d23 d32 "
       "d23 d12 d12 d23 d12 d23 d32 d32 T2 P* d23 d32 d23 P+ x1[0,0,0,0,0] d13 d30 d10 d03 d30",
       1, false},
      // As the first above, but P's proxy on n2 has its answer before n2
      // hears of the loss and goes without dying.
      {"a start the port's earlier self's proxy passed on, the peer lost",
       "n4 p0 q3 P>2 d02 Q>0 d20 d30 d02 d23 T0 d30 P>1 d21 d03 d30 d02 T2 P+ d21 P+ d12 d10 d21 "
       "d10 x1[0,0,0,1] d10 d03",
       0, false},
      // As the second above, P sending 1 first.
      {"a start the port's earlier self's proxy passed on, the peer ended",
       "n5 p1 q2 x4[0,0,0,0,0] d43 P+ Q>3 P>2 d23 T0 Q+ d31 d12 d32 d23 d23 d12 d31 d21 d31 T1 "
       "P>3 d23 d32 d23 d12 d12 d23 d12 d23 d32 d32 T2 P* d23 d32 d23 P+ x1[0,0,0,0,0] d13 d30 d10 "
       "d03 d30",
       1, false},
      // P moves n3 -> n2 -> n0, Q n1 -> n4 -> n0, and n3 is lost with P's
      // first proxy. Q sends 1 to P's proxy on n2, which Q's new self has
      // re-pointed past and answered; the event of Q's self on n4 naming
      // its route there comes first, and only the lost route could send
      // what the proxy misses: it ends the pipe and, waiting for nobody,
      // goes.
      {"a proxy re-pointed past, ended in front of its gap by an event naming a route",
       "n5 p3 q1 P>2 Q>4 d32 d14 d41 d14 T0 P>0 d43 d20 d32 d20 x3[0,0,0,0,0] d32 T1 d31 d20 "
       "d02 d04 d20 d34 d14 Q+ Q>0",
       0, false},
      // The pipe P, Q on n3; Q moves to n4, sending 1 straight to P, to n2,
      // sending 2, and to n1, sending 3; n2 and n1 are lost, 3 reaching P.
      // Q's proxy on n4 dies with its peer, and so Q's first proxy beside
      // P: P's route at n4, where that dead proxy sent 1 from, sends no
      // more (DeadPeerBehindLocalProxy), and the pipe ends after 1.
      {"a port's peer a local proxy dead with its own peer on another node",
       "n5 p3 q3 Q>4 d34 T0 Q+ Q>2 d42 T1 Q+ Q>1 d21 T2 Q+ x2[0,2,0,0,0] x1[0,0,0,2,0]", 1,
       false},
      // P moves n0 -> n2 -> n3 beside Q, which moves to n4, sends 1 straight
      // to P, and moves on to n0, sending 2; n4 is lost with 1. Q's first
      // proxy beside P dies, and P, 2 parked, waits for 1 on the proxy of
      // its earlier self on n2: once that proxy forwarded all, nothing is
      // left to send 1, and the pipe ends after what came (DeadPeerSendsNoMore).
      {"a port whose dead peer left its gap to a forwarder that then forwarded all",
       "n5 p0 q3 P>2 d02 T0 d20 d02 d23 P>3 d30 d23 d32 d23 d33 T1 Q>4 d34 P* T2 Q+ Q>0 d40 T3 "
       "x4[0,0,0,0,0] d40 d03 Q* d03 d43 d30 d32 d30 d03",
       0, false},
      // So too with no peer route at the dead peer's node: P moves n2 ->
      // n1 -> n3 and Q n1 -> the basic node (n0) -> n3, and n2 is lost.
      // Q's proxy on n1 goes, and P is announced dead as the peer of Q's
      // self on n0 (LostRouteOwedNothing), ending Q and P's proxy on n1,
      // which drops Q's 1. P, its peer that dead proxy on n1 and Q's 2
      // parked, waits for the 1 on its forwarder there, which then
      // forwarded all; with no lost route counted it never looked at its
      // gap again (DeadPeerSendsNoMore, left waiting; seed
      // 1,880,000,162,560, P moving).
      {"a port whose dead peer left its gap to a forwarder beside it that then forwarded all",
       "n4 b0 p2 q1 P>1 d21 Q>0 d10 T1 Q>3 T0 P+ d12 d21 d01 d11 P>3 d03 d10 d10 d13 d10 d03 "
       "d31 d30 d03 T2 d13 d03 x2[0,0,0,0] d23 d03 d31 d21 d13 Q+ d10 d03 d10 Q+",
       0, false},
      // Q sends 1 from n4 and moves n4 -> n1, sending 2 straight to P on
      // n3, then back to n4 and on to n2; n1 is lost with the 2. P passes on
      // the lost proxy's event naming Q's self on n4, then that self's
      // naming Q on n2 from the same number: P's peer, Q's first proxy on
      // n4, dies, and P must not go on with Q on n2 waiting for the 2 from
      // n4, where the 1 came from, for it was sent from n1
      // (LostBehindKeptSelf).
      {"a lost proxy's new self moved on before sending, back on the node the port read from",
       "n5 p3 q4 Q+ Q>1 d41 d14 T0 Q* P* d34 Q>4 d14 x1[0,0,0,0,0] T1 Q>2 d14 d12 d43 d40 d42 "
       "d42 P+ d10 d23 d03 d30 d02",
       1, false},
      // Q sends 1 from n3 and moves n3 -> n2, sending 2 straight to P on
      // n0, then back to n3 and on to n1; n2 is lost with the 2. P passes on
      // the event of Q's self on n3 naming Q on n1 first, then the lost
      // proxy's naming that self from the same number, then a retry: P's
      // peer, Q's first proxy on n3, dies, and P must not go on with Q on n1
      // waiting for the 2 from n3, where the 1 came from, for it was sent
      // from n2 (LostBehindKeptSelf, late).
      {"a lost proxy's new self moved on before sending, its events passed on in any order",
       "n4 p0 q3 Q+ Q>2 d32 d23 T0 Q+ P* Q>3 d03 d23 T1 x2[0,0,0,0] d21 d30 Q>1 d31",
       1, false},
      // Q moves n1 -> n2 and on to n0; P, on n1, sends 1 to 3 straight to
      // Q's proxy on n2 and moves n1 -> n0 -> n3, sending 4, and n3 is lost.
      // That proxy, not yet answered, holds the 1 and the 4 parked from n3
      // and goes at once, ending in front of its gap: its closing counts
      // none of what it held, else Q waits for the 1 from n1
      // (GoneProxyCountsForwarded).
      {"a proxy going at once in front of its gap, holding what it never forwarded",
       "n4 p1 q1 Q>2 d12 d21 d12 d21 d11 T0 P+ P+ P+ P>0 d10 T1 P>3 d03 T2 Q+ P+ x3[1,0,1,0] Q>0 "
       "d31 d12 d32",
       0, false},
      // Q on n0 sends 1 carrying a port, moves to n4, sends 2 and moves on to
      // n3, sending 3 and 4 to P on n1; n4 is lost with 128 companions. The 3
      // comes to P before P moves to n2, and the event of Q's first proxy,
      // naming Q's self on n4 from 2, after: P's proxy on n1 holds 3 and 4
      // behind the gap, and takes n4 as a route from 2 in front of n3's from
      // 3 (FollowLatestRoute, later starts). n1 no longer remembers n4 lost:
      // written, it is lost again, and the proxy ends the pipe after 1
      // rather than wait on n0 for the 2.
      {"a proxy's route at a lost node named below a route known from a message",
       "n5 k128 p1 q0 Q* Q>4 d04 T0 d40 Q+ P+ P+ Q>3 d04 x4[0,0,0,2,0] d43 T1 d41 Q* Q+ d31 P>2",
       1, false},
      // No node of the basic forms. Q moves n0 -> n2 -> n4 -> n3, sending 1
      // from n2, 2 from n4 and 3 from n3; n4 and n3 are lost, 3 reaching P
      // on n1, and no event named Q's selves to P. Q's proxy on n2 dies with
      // n4, and so Q's first proxy on n0, P's peer. P waits for the 2 on its
      // route at n2, taken from the 1, which may yet bring it, and asks n2
      // whether it holds a port of P's name: the answer comes behind all n2
      // sent P, and P ends after the 1 (RouteNodeAnswersBehindWhatItSent).
      {"a port whose dead peer's later selves no event named, the route of one left",
       "n5 p1 q0 Q>2 d02 T0 Q* Q>4 d24 T1 Q* Q>3 d43 T2 x4[0,0,1,0,0] Q* x3[0,1,0,0,0]", 1,
       false},
      // No node of the basic forms. Q moves n1 -> n3 -> n4, sends 1 from n4
      // and moves on to n2; P moves n3 -> n2, and n4 is lost with 8
      // companions, keeping only Q's carrier. The event of Q's first proxy
      // went by n3 to n4 and is lost, and the death of Q's proxy on n3 comes
      // round late. Q's self on n2 sends its flagged event to P's proxy on
      // n3, which the lost proxy pointed at, naming 2 its first, and is
      // answered that nothing more comes where it finds Q's proxy on n3
      // gone. Its closing counts the 1, which P's proxy, its first route on
      // n1, would wait for, P with it: what that self did not send was sent
      // the proxy from n4 or before, and the proxy ends after what came
      // (LostSelfOwedEnds, at a proxy).
      {"a proxy a lost proxy's new self named itself to, told a number that went with the loss",
       "n5 k8 p3 q1 Q>3 d13 T0 Q>4 d34 T1 Q+ Q>2 P>2 x4[0,0,1,0,0]", 0, false},
      // No node of the basic forms. Q moves n2 -> n0 -> n2 and P n1 -> n2
      // -> n1; n1 is lost. P's self there re-pointed itself past Q's first
      // proxy, on n2, and then past Q's proxy on n0, which went at its
      // answer; the answer to the first went with n1. That proxy asks
      // again, and finds gone the proxy it forwards to: told so, it ends
      // rather than wait on (RetryFindsPeerGone).
      {"a proxy whose retry finds gone the port it forwards to, its answer lost",
       "n3 p1 q2 Q>0 d20 T0 Q>2 d02 d20 d02 P>2 d20 d12 d02 T2 d02 d21 d12 P>1 d21 d12 d21 d21 "
       "d21 d12 d21 d10 x1[0,0,0]",
       0, false},
      // Q moves n0 -> n1 -> the basic node (n2), P n0 -> n2; Q sends 1 and
      // 2 and n1 is lost. P's self sent its event by Q's proxy on n0, which
      // dies with its peer on n1 and tells n2 that peer, itself and P's self
      // dead (NoteBasicSelfPointsAtProxy); but P's proxy on n0 passed P's
      // self the event re-pointing it at Q beside it, past those words: Q is
      // told dead there too, and P ends with it (SelfsPeerPassedBeside).
      {"a self of the basic forms re-pointed by a proxy here at a peer beside it",
       "n3 b2 p0 q0 Q>1 d01 d10 P>2 T0 d02 d20 d01 Q>2 d02 d10 d12 T2 Q+ Q+ d21 d12 d20 d02 d20 "
       "d20 d20 d01 d02 d12 x1[0,0,1]",
       0, false},
      // The same with the event passed back by P: n2 of the basic forms
      // holds P, which sends 1. Q moves n0 -> n1 -> n4 -> n2 beside P, and
      // n1 is lost. The event of Q's proxy on n4 reaches P, still pointing
      // at Q's first port on n0, which passes it on there; the proxy on n0
      // takes it for one sent straight by Q's self and, dying with its peer
      // on n1, tells n2 its peer, itself, its peer and Q's self dead
      // (NoteBasicSelfPointsAtProxy). P, re-pointed meanwhile at the port on
      // n1, ends at the peer's word; Q, pointing at P past those words, is
      // told P dead behind them, the peer that proxy gave its self
      // (NoteBasicSelfPointsAtProxy, given peer beside), and ends short of
      // the 1 it holds, as such a node ends a port at its peer's death
      // (seed 2,110,000,063,980, P fixed).
      {"a self of the basic forms whose event came back by its peer beside it",
       "n5 b2 p2 q0 P+ d20 Q>1 d01 d10 T0 Q>4 d14 d01 T1 d41 Q>2 d42 d01 d14 d24 d14 d42 d14 d42 "
       "d22 d20 d42 d22 x1[0,0,0,0,0] d12 d42 d20 d22",
       0, false},
      // The basic node n0. P moves n4 -> n2 -> n0, Q n0 -> n3, and n4 is
      // lost. Q passed the own event of P's proxy on n2 on to n4, and says
      // so after the loss; the proxy, kept at the loss for Q's answer, has
      // nothing owed by n4, all Q sent having come past it. Ended there
      // (EndsInFrontOfBasicPeer, kept for the answer), it dropped the 1 Q
      // sends after, which it forwarded; left waiting, it forwards it all
      // (kept for the answer, owing; seed 810,000,035,207, P moving, the
      // sides swapped).
      {"a proxy never answered, nothing lost, still forwards what its self's peer sends",
       "n5 b0 q0 p4 P>2 d42 T0 Q>3 P>0 d20 d02 d24 d42 d03 d30 d03 d20 d00 d20 T1 d03 d00 d03 "
       "d34 x4[0,0,3,0,0] Q+ d42",
       1, false},
      // Still open: the basic node n0 is the broker. The pipe on n1; P moves
      // to n0, Q to n2 and on to n0 beside P, and n2 is lost. The event of
      // Q's proxy on n2, come to Q before the loss, re-pointed P at Q beside
      // it. P's proxy on n1, its answer gone with n2, ends at the loss: n0
      // hears Q's proxy on n2 dead in place of a closing
      // (BasicSelfHearsPeerDead), and P dead after it (EndProxyAtItsClosing).
      // The word ends nothing, the announcement ends Q, and P, pointing at
      // Q, is told by nobody: no node that reads more saw the event that
      // re-pointed P, and a closing to P would need the number Q sent it
      // straight (seed 1,260,000,013,058, P moving).
      {"a self of the basic forms re-pointed by a lost node's event at a peer beside it",
       "n3 b0 p1 q1 P>0 d10 d01 Q>2 d12 d21 d10 d01 d12 d12 d21 T1 Q>0 d20 d10 T2 d02 d20 "
       "x2[1,0,0]",
       0, true},
      // Still open, the same with the sides swapped, P's self passing on
      // the event that re-points Q: n1 of the basic forms. Q moves n0 -> n1
      // and P n2 -> n1 beside it, sending 1 to Q's proxy on n0; n2's channel
      // to n1 brings the event of Q's proxy, which re-points P at Q, then
      // that of P's proxy on n2, which P passes on to Q beside it, and n2 is
      // lost. Q's proxy on n0, waiting for its answer, its self's peer P's
      // proxy on n2, ends the pipe at the loss
      // (EndProxyAtBasicSelfsDeadPeer): n1 hears P's proxy dead in place of
      // a closing (BasicSelfHearsPeerDead), and Q dead after it
      // (EndProxyAtItsClosing). The word ends nothing, the announcement ends
      // P, and Q, pointing at P, is told by nobody. n0 sees the same (P's 1
      // from n1, the loss, P's answer counting 1) where n2's channel kept
      // only the first event and n1 ends Q alone at the loss, which those
      // words end well, and nothing names P's self on n1 to n0 (seed
      // 2,400,000,157,615, P moving, with 64:300 companions or none; there
      // n0 hears of the loss before P's 1 comes).
      {"a self of the basic forms re-pointed by its peer's self at that peer beside it",
       "n3 b1 p2 q0 Q>1 d01 d10 P>1 d01 d12 d21 T1 P+ d12 d21 d21 x2[1,0,0] d11 d10", 0, true},
      // Still open, the same with the self's death told ahead of its event:
      // n0 of the basic forms is the broker and holds P. Q moves n3 -> n2 ->
      // n3 -> n0 beside P, and n2 is lost. Q's first proxy on n3, its peer
      // gone with n2, ends the pipe: n0 hears Q's self dead, then P dead,
      // straight (SelfDeadAheadOfPeerBeside), and n3 is lost before its
      // announcement leaves. The event of Q's proxy on n3, come to Q before
      // the words, is passed on to P through n0's own queue after them: the
      // self's word ends nothing, P's ends Q, and P, re-pointed at Q beside
      // it, is told by nobody. Told first that proxy of Q's on n3 dead, n0
      // ends P wherever its own queue re-points it, but n3 may be lost
      // between the words: that word alone ends P with Q told by nobody,
      // where the pipe stood before. Each word ends one of two ports beside
      // each other, n3 cannot know when n0 re-points P, and only P's answer
      // says so, which goes with n3. Nor can the proxy stay for that
      // answer: the row below (seed 2,110,000,072,653, P fixed).
      {"a self of the basic forms re-pointed after its death word at a peer beside it",
       "n4 b0 p0 q3 Q>2 d32 d23 d32 d20 d03 T0 d32 Q>3 d23 d32 d23 T1 x2[0,0,0,0] Q>0 d30 d30 "
       "d03 d23 d30 T2 d30 d30 x3[0,0,0,0]",
       0, true},
      // The same with n0 seeing n2's loss first: it ends P alone there,
      // still pointing at Q's proxy on n2, then re-points it at Q's proxy
      // on n3 and answers that one's own event all the same, as such a node
      // does. The proxy, kept for that answer, would go at it with Q told
      // by nobody: only a forwarder there that said it forwarded all shows
      // P was re-pointed before the loss (SelfsPeerAnswers, beside the
      // self), so ending at the loss stays.
      {"a proxy beside a basic peer that ended alone at the loss before it was re-pointed",
       "n4 b0 p0 q3 Q>2 d32 d23 d32 d20 d03 T0 d32 Q>3 d23 d32 d23 T1 x2[0,0,0,0] Q>0 d20",
       0, false, 0, true},
      // Still open, the same with both ends meeting on the basic node (n0):
      // Q, sending 4, moves n1 -> n0 beside P, come from n2, and the event
      // of P's proxy on n2 re-points Q at P; n1 is lost before Q's proxy
      // there, not yet told Q was taken, sends its event, and n0 ends P
      // alone at that loss, its peer that proxy. Q, pointing at P beside
      // it, passes back through n2 and to n0 again, told by nobody: P's
      // proxy on n2, answered by Q before the loss, is gone, and Q's self on
      // n2 points only at P; only a memory of answered proxies could say P
      // pointed at n1 (seed 1,300,000,007,523, P moving).
      {"a self of the basic forms re-pointed at a peer beside it that its node ends alone",
       "n3 b0 p2 q1 Q* Q+ d12 Pr d21 P>0 d20 d02 Q+ d20 T0 d12 d12 d12 d21 Q* Q>0 d20 d10 d01 "
       "d12 d21 d12 T1 d10 d02 x1[1,0,0] d20 d20 d12 d02 d20 Q>2 d20 d02 T2 d20 d20 d02 d20 Q>0 "
       "d20 x2[1,0,0] d20 T3",
       1, true},
      // Still open, the same with Q never re-pointed there: n0 of the basic
      // forms is the broker. P moves n1 -> n0; the event of P's proxy on n1
      // re-points Q on n2 at P, and Q moves n2 -> n0 -> n1 -> n0 beside P;
      // n2 is lost before Q's first proxy there sends its event, then n1,
      // its channel to n0 keeping only Q's carrier. P, still pointing at
      // that lost proxy, is ended alone by n0 at n2's loss, and Q, pointing
      // at P beside it, is told by nobody: n0 tells no one when it ends a
      // port, and the event of Q's proxy on n1 that would re-point P went
      // with n1 (seed 1,510,000,045,806, P moving).
      {"a self of the basic forms re-pointed at a peer beside it that its node ends alone",
       "n3 b0 p1 q2 P>0 d10 d01 d10 Q* d21 d02 d21 d10 T0 Q>0 d01 d20 d10 T1 x2[0,0,0] d21 d10 "
       "Q>1 d10 d01 d10 T2 Q>0 x1[2,0,0] d10 d10 T3",
       0, true},
      // The same with Q's self come straight: n4 of the basic forms holds P.
      // Q moves n3 -> n1 -> n2 -> n4 beside P, sending 1 from n2; n3 is lost
      // before Q's first proxy there sends its event, then n2, after Q's
      // self there sent 1 and the carrier. n4 ends P alone at n3's loss, its
      // peer still Q's first port there, short of the 1, and tells no one.
      // Q's proxy on n1, never accepted, dies with its self on n2 and
      // announces P, the peer that self was given, dead after itself
      // (AnnouncePeersGivenToLost, unaccepted), which ends Q, pointing at P
      // beside it, else told by nobody (seed 1,520,000,004,809, P fixed,
      // 64:300 companions, which itself still fails; from 64, fewer
      // shifting the schedule so that Q is never taken up).
      {"a self of the basic forms come beside a peer that its node ends alone",
       "n5 b4 k64 p4 q3 Q>1 d31 T0 x3[0,0,0,0,0] Q>2 d32 d12 T1 Q+ Q>4 d24 x2[73,0,0,0,2] d24 d24 "
       "T2",
       0, false},
      // Still open, so too at a proxy beside it ended first: n0 of the
      // basic forms. The pipe on n2; Q moves to n0 and on to n1, leaving its
      // proxy on n0, P to n0, and n2 is lost, then n1, its channel to n0
      // keeping all. n1 announces Q's self there dead, and n0 erases Q's
      // proxy pointing at it, nobody pointing at that proxy yet; the event
      // of Q's first proxy, from n2, then re-points P at the erased proxy,
      // and n0, which keeps no memory of its dead, tells P nothing (seed
      // 1,340,000,055,107, P moving, 64:300 companions; with none every
      // node basic leaves it too).
      {"a self of the basic forms re-pointed by a lost node's event at a proxy beside it ended",
       "n3 b0 k164 p2 q2 Q>0 d20 T0 P>0 Q+ d02 d20 T1 Q* d20 Q>1 d02 d02 d20 d02 d01 d10 d02 "
       "x2[4,0,0] d01 d21 x1[23,0,0]",
       2, true},
      // Still open, so too at a proxy the self came to after its death: n0 of
      // the basic forms is all that is left. The pipe on n0; Q moves to n2,
      // sends 1 and comes back to n0, P moves to n1, and n2 is lost. P's self on
      // n1, its peer Q on the lost node, ends P's proxy on n0 at that proxy's
      // own event, telling n0 straight that the self is dead
      // (TellReferrerPeerGone, basic, told dead first, at its event): n0 drops
      // the proxy. Q's self, out of n2's channel after, points at it, and n1 is
      // lost: n0 keeps no memory of the dead, and no node that reads more is
      // left to tell Q (seed 1,660,000,013,577, P moving).
      {"a self of the basic forms come pointing at a proxy beside it already dropped",
       "n3 b0 p0 q0 Q>2 d02 d20 d02 d20 T0 Q+ Q>0 P>1 x2[2,0,0] d21 d01 d10 d01 d10 d10 d20 d10 "
       "d20 T1 x1[0,0,0] Q+",
       0, true},
      // So too at a proxy announced dead by its own node as the self comes:
      // n0 of the basic forms is all that is left. Q moves n2 -> n0 -> n2 ->
      // n0 and P n0 -> n1 -> n2; n1 is lost, and n0 erases P's proxy there,
      // announcing it, after Q's carrier left n2 pointing at it. n2, hearing
      // it, ends Q's proxies there (EndPipeAtProxy) and is lost, its channel
      // to n0 keeping the first three events it holds: n0 takes Q up
      // pointing at the erased proxy beside it and keeps no memory of its
      // dead, so only the closing of Q's proxy still buffering for it tells
      // Q, and it goes ahead of the other proxy's words
      // (SelfOnItsWayToldFirst; seed 2,520,000,018,479, P moving; from no
      // companion).
      {"a self of the basic forms come pointing at a proxy beside it announced as it came",
       "n3 b0 p0 q2 Q>0 d20 d02 T0 Q>2 d20 d02 d02 P>1 d01 d10 T2 T1 d01 P>2 d12 Q>0 d20 "
       "x1[0,0,1] d10 d02 d20 d20 d02 d20 T4 d02 x2[3,0,0] d20 d20 Q+",
       0, false},
      // Still open, so too at a peer on a node the self's node saw lost: n0
      // of the basic forms is all that is left. The pipe on n1 and n3; Q
      // sends 1 and 2 from n3, each carrying a port, and n3 is lost; n0 hears
      // of it, n1 not yet, though a companion's dead port is announced to
      // it. P moves n1 -> n0 and n1 is lost before it hears of n3's loss. n0,
      // its handling of n3's loss done, takes P pointing at Q on n3 and ends
      // nothing, as those forms end a port only at the loss; n1's loss
      // touches nothing P points at. No node that reads more is left to tell
      // P: its proxy on n1, which would end it, went before it heard. With no
      // companion n1 sees no loss and the basic forms alone leave it; with
      // every node basic, n3's channel to n1 holds no flagged event ahead of
      // the word, and n1 hears of the loss in time (seed 2,110,000,075,209,
      // P moving, 64:300 companions; from 1 companion).
      {"a self of the basic forms come pointing at a node its node saw lost",
       "n5 b0 k1 p1 q3 Q* Q* d31 d13 d31 d13 d31 d31 d13 d33 x3[0,1,0,0,0] d30 d31 d01 P>0 "
       "x1[1,0,0,0,0] d10 T0",
       0, true},
      // No node of the basic forms. Q moves n3 -> n4 -> n3 -> n2 and n3 is
      // lost: the flagged event of Q's self on n2 names it to P on n0
      // straight, and the event of Q's first proxy, on n3, passed along Q's
      // later selves, then re-points P at Q's proxy on n4, an earlier self
      // whose new self went with n3. P, ending at the loss, tells Q on n2
      // too (KeptSelfPastEarlierSelf), else Q waits (seed 530,000,174,836,
      // P fixed).
      {"a port re-pointed at an earlier self than the one that named itself",
       "n5 p0 q3 Q>4 d34 T0 Q* P* d40 Q>3 d03 d43 d30 d43 T1 d34 d04 Q+ Q* d34 d43 d43 Q+ Q>2 d32 "
       "d30 d30 T2 x3[1,0,0,0,3] d32 Q+ d20 d30",
       3, false},
      // n0 of the basic forms. Q moves n1 -> n0 and n1 is lost, Q's carrier
      // kept; P moves n0 -> n2, which knows of the loss. P's proxy on n0 is
      // told only as its own event comes to P, or ends at n2's loss, so Q,
      // taken up on n0 after, pointing at it, ends with it
      // (ReferrerEndsAtPeersLoss).
      {"a port come with its peer lost leaves its proxy of the basic forms to its own event",
       "n3 b0 p0 q1 Q>0 x1[6,0,0] d12 P>2 d02 d20 d20 d20 d20 d20 d20 d10 T0 Q+", 0, false},
      {"a port come with its peer lost leaves its proxy of the basic forms to their loss",
       "n3 b0 p0 q1 Q+ Q* P* Q* Q+ d01 Q>0 x1[6,0,0] d10 d10 d12 P>2 d10 d02 d20 d20 d20 d20 "
       "d20 d10 d20 d10 x2[3,0,0] d10 T0 Q+",
       0, false},
      // n3 of the basic forms. Q comes back to n4 from its proxy on n3 with
      // its peer on the lost n2: what that proxy forwards past the end still
      // has it told, else it stays.
      {"a port come with its peer lost still ends the proxy that sends past the end",
       "n5 b3 p2 q1 P>1 d21 Q>4 d14 d41 T1 T0 Q>3 d43 d14 T2 Q>4 P+ d14 d34 x2[0,1,0,0,0] d21", 0,
       false},
      // n0 of the basic forms. Q moves n1 -> n4 -> n0 -> n4 and P's n2 is
      // lost: Q's proxy on n0 hears of the end as its own event comes to Q
      // on n4, which passes it on to P's new self and not to the lost node.
      {"a port come with its peer lost tells its proxy of the basic forms as its event comes",
       "n5 b0 p2 q1 P>3 d23 d32 Q>4 d23 d31 d14 T1 Q>0 d14 d40 d04 x2[0,0,0,0,0] d23 d31 d24 d14 "
       "T2 Q>4",
       0, false},
      // Still open: n0 of the basic forms is all that is left. P moves n0
      // -> n2 -> n0 and Q n1 -> n2 -> n0; n1 and then n2 are lost. The event
      // of Q's proxy on n2, forwarded there before the loss, re-points P at
      // Q beside it, while Q still points at P's first proxy on n0, which
      // forwards to n2: n0 ends Q alone at that loss, and P, its peer live,
      // is told by nobody.
      {"a port re-pointed on a node of the basic forms at a peer that still points at a lost chain",
       "n3 b0 p0 q1 Q>2 d12 d21 P* d01 d12 d20 d12 T0 d01 d21 Q+ d12 P+ Q+ P>2 d02 d20 d20 "
       "x1[0,0,1] Qr Q>0 d20 d10 d02 T2 d20 T1 d02 P>0 d20 d20 T3 d02 d02 d02 d02 d02 d00 d02 "
       "x2[8,0,0]",
       0, true},
      // n4 of the basic forms. Q moves n0 -> n4 -> n1 -> n4 and P n3 -> n2
      // -> n4; n3 is lost. n2 ends P's proxy there in front of its gap and
      // announces P's self on n4 dead in that node's stead, ahead of the
      // closing (SenderInFrontOfBasicPeerEnds): the closing alone let that
      // self go unannounced, and n2 then told n4 straight that Q's proxy on
      // n1 is dead though it lives, n4 dropping its own proxy of Q ahead of
      // P's 1, which the closings count. Q on n4 is still never told: the
      // row passes as what the basic forms leave by themselves
      // (LeftByBasicForms), that node's own limit (seed 751,000,187,266, P
      // moving).
      {"a live proxy told dead to a node of the basic forms that forwards to it",
       "n5 b4 p3 q0 P>2 d32 d23 Q* T0 d32 Q>4 P* d04 P>4 d24 d42 d40 d04 d43 T1 d20 d04 Q>1 d41 "
       "T3 d14 d24 d32 x3[0,0,0,0,0] d41 Q>4 d12 d14 d41 d40 d32 d24 d20",
       0, false},
      // Still open: the honest race of the schedule with no death
      // (ComeBackPastGoneEndsSelf, no death), after n3, which holds nothing
      // of the pipe, is lost. n0, having seen a death, takes the event come
      // round for its port gone as one past a death and ends the pipe, Q's
      // 1 unread by P: the guard is the node's, and nothing of the pipe
      // here says whether a loss touched it.
      {"an honest event come round for a port gone, at a node that saw another death",
       "n4 b1 p1 q1 x3[0,0,0,0] d30 P* Qr Q* Q>0 d10 T0 Q>1 d01 d10 d01 T1 d01 d10 d01 Q>0 d10",
       1, true},
      // n0 of the basic forms. P moves n3 -> n0 -> n4 and Q n2 -> n4; Q's
      // earlier self's event re-points P at Q beside it, and n2 is lost
      // with the events that would re-point Q past P's proxies, which never
      // reach Q. Q, told by n3 that nothing more comes, ends and closes
      // toward n3, whose proxy goes as a dead one does: P, pointing at Q,
      // hears of the end only from Q (BrokenChainEndsPointersHere; seed
      // 934,000,088,388, P moving).
      {"a port pointing at a peer beside it told nothing more comes",
       "n5 b0 p3 q2 Q+ Q* P>0 Q>4 d23 d30 T0 d24 d23 d03 d30 T1 P>4 d42 d30 d04 d40 d04 d30 T2 "
       "P* d24 d43 d42 d30 d24 d04 d04 d04 d24 d04 x2[0,0,0,0,2] d24 d40 d43",
       2, false},
      // Still open: n2 of the basic forms. The pipe on n3; Q moves to n2, P
      // to n4 and on to n2; n3 is lost. n4 ends P's proxy ahead of its
      // self's taking up and tells n2 Q and the proxy dead, but the lost
      // proxy's event naming that proxy, passed by P to its peer's proxy on
      // n3, still comes from there and re-points Q at it after the word:
      // that node keeps no memory of the dead, and a closing straight to Q
      // would need a number this node cannot know (seed 935,000,035,459, P
      // moving).
      {"a peer of the basic forms re-pointed from the lost node at a proxy told dead",
       "n5 b2 p3 q3 Q+ Q>2 d32 P>4 d34 d23 T1 d43 T0 d34 d32 P+ P+ P>2 d34 d23 d43 d42 d43 T2 "
       "d34 P+ d23 d42 d23 d32 x3[0,0,3,0,0] d34 d42 d42 d42 d42",
       0, true},
      // Still open, the same re-pointed by a proxy that went at its
      // target's death: n1 of the basic forms holds P. Q moves n2 -> n3 ->
      // n0 -> n4; P's 1 goes by Q's proxy on n2, which is lost, its flagged
      // event naming P's n1 to Q's proxy on n3. n0 announces Q's proxy
      // there dead at n4's answer, which n1 hears, and n4 is lost after
      // passing on to P the event of Q's proxy on n3, which re-points P at
      // that dead proxy. Q's proxy on n3, waiting for that answer, goes at
      // the announcement, not kept for it (DeadTargetToldAtAnswer, sender's
      // own: n1 as its route was named by n2's event, though P's 2 came
      // straight from there), and P's answer finds no port on n3
      // (OnAnswerAfterEnd): P, pointing at the dead proxy, is told by
      // nobody (seed 2,550,000,035,651, P fixed; from no companion).
      {"a peer of the basic forms re-pointed from the lost node at a target told dead",
       "n5 b1 p1 q2 Q>3 d23 T0 d32 d23 Q>0 d30 T1 P+ d31 d12 d23 x2[0,0,0,1,0] P+ d13 d03 d23 "
       "d30 d30 Q>4 d30 d30 d04 d04 d04 d40 d40 d01 x4[0,2,0,0,0]",
       0, true},
      // Still open: n0 of the basic forms. P moves n2 -> n1 -> n0 and Q n1
      // -> n0 -> n2; n1 is lost, then n2. n2, seeing n1 lost, ends Q there
      // and announces it dead, which ends Q's proxy on n0; P's new self and
      // the event of Q's first proxy re-pointing it at that proxy come
      // after, from the lost n1. n0 keeps no memory of the proxy it ended,
      // and no node that reads more is left to tell P (seed 820,000,162,378,
      // P moving, 64:300 companions; the shrunk form fails so with none).
      {"a port of the basic forms re-pointed from the lost node at a proxy beside it ended",
       "n3 b0 p2 q1 P>1 d21 Q>0 d10 T0 T1 d12 d21 d11 Q* d10 Q>2 d01 P* d10 d02 d21 d02 d02 d20 "
       "P>0 d21 d02 d21 x1[5,0,0] d12 d20 x2[62,0,0] d20 d10 d10 T3",
       0, true},
      // Kept by DeadAnnouncedInStead, heard: n2 of the basic forms. P moves n3
      // -> n2 and Q n1 -> n2; n3 is lost with 159 companions, and Q moves on to
      // n0. n1 announces P there dead, and more deaths than n0 remembered
      // reached it before Q's new self arrived pointing at P; that node cannot
      // be asked whether it holds P, so the self waited told by nobody (seed
      // 936,000,023,505, P moving, 64-300 losses). The broker marks that death
      // as made in n2's stead, n0 keeps it apart from the companions' deaths,
      // and the script ends well from 0 to 300 companions.
      {"a port arriving with a peer of the basic forms announced dead past memory",
       "n5 b2 k159 p3 q1 Q>2 P>2 d32 d12 T0 d23 d32 d21 T1 d12 d21 d12 x3[0,0,0,0,0] d32 Q>0",
       0, false},
      // Kept by DeadAnnouncedInStead, the same memory: n1 of the basic forms. P
      // moves n2 -> n0 -> n1, Q n0 -> n1, and n2 is lost with 64 companions; Q
      // moves on to n0 as n1 learns of it. n0 ends P's proxy there, come from
      // n2, and announces P dead after it (EndProxyAtItsClosing) and Q's self
      // beside P (SelfDeadAheadOfPeerBeside, announced), which ends P; Q, moved
      // on before the words came, is ended by none, and its new self reached n0
      // pointing at P once the companions' deaths had pushed P out of what n0
      // remembered dead. n1 cannot be asked whether it holds P, and a closing
      // through Q's old self would need a number of P's n0 cannot know (seed
      // 1,000,000,106,375, P moving, 64-300 losses; without it, this script
      // fails from 64 companions, 63 ending well). announced_in_stead_ keeps
      // the death announced in the basic node's stead apart from the
      // companions' broadcasts, and the script ends well from 0 to 300
      // companions.
      {"a port arriving with a peer of the basic forms announced dead past memory",
       "n3 b1 k64 p2 q0 P>0 d20 d02 d20 d00 T0 Q>1 d01 d10 d01 P>1 T1 d10 d01 d01 d10 d01 d11 "
       "x2[1,0,0] d21 Q>0",
       0, false},
      // Kept by DeadAnnouncedInStead, the same memory: n1 of the basic forms. Q
      // moves n2 -> n0 -> n1 and P n0 -> n1 -> n0, and n2 is lost with Q's
      // first proxy and 65 companions. n0 ends Q's proxy there, come from n2,
      // and announces Q's self on n1 and P's proxy there dead in n1's stead;
      // the companions' deaths pushed Q's self out of what n0 remembered dead
      // before P's new self reached n0 pointing at it, and n1 cannot be asked
      // (seed 2,140,000,185,137, P moving, 64:300 companions; without it, this
      // script fails from 65 companions, 64 ending well). announced_in_stead_
      // keeps the death announced in the basic node's stead apart from the
      // companions' broadcasts, and the script ends well from 0 to 300
      // companions.
      {"a port arriving with a peer of the basic forms announced dead past memory",
       "n3 b1 k65 p0 q2 Q>0 d20 d02 d20 d00 T0 Q>1 P>1 d01 d10 d01 d10 d01 d01 d10 x2[0,0,0] "
       "d21 T2 d01 P>0",
       0, false},
      // Kept by DeadAnnouncedInStead, heard: n1 of the basic forms. P on n1
      // sends 6; Q moves n2 -> n3 -> n1, beside P, and on to n0, and n2 is lost
      // with 74 companions. n3 ends Q's proxy there, n1 hearing Q's self dead,
      // which ends P, and announces P dead; the companions' deaths pushed P out
      // of what n0 remembered dead before Q's self came there pointing at it (a
      // memory of 4096 ended it; 30 companions ended well, 40 not; seed
      // 1,240,000,197,945, P fixed, 64:300 companions). The broker marks that
      // death as made in n1's stead, n0 keeps it apart from the companions'
      // deaths, and the script ends well from 0 to 300 companions.
      {"a port arriving with a peer of the basic forms announced dead past memory",
       "n4 b1 k74 p1 q2 P+ P+ P* P+ P+ d12 P+ d12 Q>3 d23 d32 T0 d12 d12 d23 d12 d23 d23 d23 d23 "
       "d31 d12 d23 d23 Qr Q>1 d31 d13 T1 x2[0,0,0,0] d21 Q>0",
       0, false},
      // Past the basic node's own limit of 64 companions: n3 of the basic
      // forms. P moves n3 -> n4 and n4 is lost with 64 companions; n3 ends
      // P's proxy 3.1 there and announces it dead, and the broker's copy
      // comes back to n3. Q moves n0 -> n2 -> n3, its peer that proxy, and
      // n2 is lost as Q's carrier comes: n3 takes Q up pointing at 3.1,
      // gone. Q's proxy on n0, never accepted, dies with its self on n2 and
      // announces 3.1, the peer that self was given, dead after itself
      // (AnnouncePeersGivenToLost, unaccepted), which ends Q; else Q, whose
      // closing and sends go to that name, is told by nobody. Seed
      // 1,600,000,019,775, P moving, 64:300 companions (it passed from 0 to
      // 66 and at 68 and 78, failed at 67 and from 79; this script from 64;
      // at 63 the carrier comes with nothing).
      {"a port arriving at a basic node with its peer that node's own proxy announced dead",
       "n5 b3 k226 p3 q0 P>4 x4[0,0,0,0,0] d43 d42 Q>2 d02 T1 d30 Q>3 x2[209,0,0,2,0] d23 d03 "
       "d23 T2 Q*",
       0, false},
      // Kept by DeadAnnouncedInStead: n2 of the basic forms. The pipe on n0; Q
      // moves to n1 and on to n2, P to n2 beside it; n1 is lost with 64
      // companions and Q goes on to n0. P's proxy on n0 ends the pipe, n2
      // hearing Q dead and then P announced dead (SelfFollowedPastLost, beside
      // the self); Q's new self came to n0 pointing at P after more deaths than
      // n0 remembered, and n2, which re-points the ended P at it without a
      // word, cannot be asked (seed 980,000,120,026, P moving, 64:300
      // companions; without it, this script fails from 64 companions, 63
      // ending well). announced_in_stead_ keeps the death announced in the
      // basic node's stead apart from the companions' broadcasts, and the
      // script ends well from 0 to 300 companions.
      {"a port come from a basic node with a peer there announced dead past memory",
       "n3 b2 k64 p0 q0 Q>1 d01 d10 T0 P>2 d01 d10 d02 Q>2 d02 d20 d12 d20 d02 d21 d12 d20 T2 d02 "
       "d21 d12 x1[0,0,0] d12 Q>0",
       0, false},
      // Kept by DeadAnnouncedInStead, the same memory: n1 of the basic forms. P
      // moves n2 -> n1 and Q n0 -> n1, and n2 is lost with 64 companions as Q
      // moves on to n0. n0's proxy of Q, its self beside P, tells n1 Q and P
      // dead and announces P dead (SelfDeadAheadOfPeerBeside, announced), which
      // ends P; Q's new self reached n0 behind the companions' deaths from n1
      // and n3, which pushed P out of what n0 remembered dead, and was never
      // ended. n1 cannot be asked whether it holds P, and a closing through Q's
      // old self would need the count of what P sent it straight on n1, which
      // n0 cannot know. Nor does anything n1 sends say P ended: n0 passes the
      // event of Q's old self on to P, which, ended, is re-pointed at Q without
      // a word and answers that self on n1. All that decided was what n0
      // remembered dead as Q arrived (seed 1,240,000,033,382, P moving, 64:300
      // companions; without it, this script fails from 34 companions, 33
      // ending well). announced_in_stead_ keeps the death announced in the
      // basic node's stead apart from the companions' broadcasts, and the
      // script ends well from 0 to 300 companions.
      {"a port arriving with a peer of the basic forms announced dead past memory",
       "n4 b1 k64 p2 q0 P>1 Q>1 d21 d12 T0 d21 d01 d10 d10 x2[0,0,0,0] T1 d01 d01 d21 Q>0",
       0, false},
      // Kept by DeadAnnouncedInStead, the same memory: n1 of the basic forms, P
      // there. Q moves n2 -> n0 -> n1, beside P, and on to n0 as n2 is lost
      // with 138 companions. n0's proxy of Q, come from n2, ends the pipe at
      // the loss and announces Q's self on n1 and P dead
      // (SelfDeadAheadOfPeerBeside, announced), which ends P; the companions'
      // deaths pushed P and Q's old self out of what n0 remembered dead
      // (dead_proxies_) before Q's new self from n1 reached n0 pointing at P,
      // n0 passes the event of Q's old self on to P, and n1 cannot be asked
      // (seed 2,560,000,019,407, P fixed, 64:300 companions). Without it, up to
      // 66 companions that event, its proxy still remembered dead, ended the
      // new self, and the script failed from 67 and passed with that memory
      // unbounded. announced_in_stead_ keeps the death announced in the basic
      // node's stead apart from the companions' broadcasts, and the script ends
      // well from 0 to 300 companions.
      {"a port arriving with a peer of the basic forms announced dead past memory",
       "n3 b1 k138 p1 q2 Q>0 d20 T0 d02 Q>1 d01 d20 d10 d01 x2[0,0,0] d11 d21 T1 d01 Q>0",
       0, false},
      // Kept by DeadAnnouncedInStead, heard: n3 of the basic forms. P moves n2
      // -> n3 and Q n4 -> n3, beside it, then on to n0 as n2 is lost with 229
      // companions. n4's proxy of Q, its self beside P, ends the pipe at the
      // loss and announces that self and P dead (EndProxyAtItsClosing;
      // SelfDeadAheadOfPeerBeside, announced), which ends P; the companions'
      // deaths from n1, n3 and n4 pushed P out of what n0 remembered dead
      // (dead_proxies_) before Q's new self from n3 reached n0 pointing at it,
      // and n3 cannot be asked (seed 2,390,000,079,266, P moving, 64:300
      // companions; without it, this script passes from 0 to 23 companions and
      // failed from 24, and passed with that memory unbounded). n0 heard the
      // death only from n4's broadcast; now the broker marks it as made in n3's
      // stead, n0 keeps it apart from the companions' deaths, and the script
      // ends well from 0 to 300 companions.
      {"a port arriving with a peer of the basic forms announced dead past memory",
       "n5 b3 k229 p2 q4 P>3 d23 d32 Q>3 d43 d23 T1 d34 d43 d34 d43 T0 x2[0,0,0,1,0] d23 Q>0",
       0, false},
      // Kept by DeadAnnouncedInStead, heard, the word's proxy on the basic node
      // itself: n4 of the basic forms. P moves n0 -> n1 -> n4 and Q n2 -> n3 ->
      // n4, beside P, and on to n0 as n1 is lost with 131 companions. n3, Q's
      // proxy there, ends the pipe at the loss and announces Q's old self on n4
      // and P dead in n4's stead (SelfDeadAheadOfPeerBeside, announced), which
      // ends P; n0 heard both only from n3's broadcast, and the deaths n2, n3
      // and n4 broadcast for the companions pushed them out of what n0
      // remembered dead (dead_proxies_) before Q's new self reached n0 pointing
      // at P from that old self: AcceptPort ended it neither as
      // peer_remembered_dead nor as referrer_gone, n4 cannot be asked, and the
      // proxy Q left is on n4, so no DeadPassedBehindSelf follows it (seed
      // 2,890,000,001,745, P moving, 64:300 companions; without it, this script
      // passes from 0 to 25 companions and failed from 26, and passed with that
      // memory unbounded). The broker marks both deaths as made in n4's stead,
      // n0 keeps them apart from the companions' deaths and ends the self as it
      // arrives, and the script ends well from 0 to 300 companions.
      {"a port arriving with a peer of the basic forms announced dead past memory",
       "n5 b4 k131 p0 q2 P>1 d01 d10 d01 d12 T0 d20 Q>3 P>4 d14 T2 d41 d23 T1 d14 Q>4 d42 d34 "
       "d23 d34 x1[0,0,0,0,0] T3 d14 Q>0",
       0, false},
      // Kept by DeadAnnouncedInStead, the same memory: n2 of the basic forms, P
      // there, sends 5, the first three carrying ports. Q moves n1 -> n0 -> n2,
      // beside P, and back to n0, reading all 5, and n1 is lost with 266
      // companions once Q's self reached n2. n0, its proxy of Q there, ends the
      // pipe at n1's loss and announces that proxy, Q's self on n2 and P dead
      // (SelfDeadAheadOfPeerBeside, announced); the companions' deaths pushed P
      // out of what n0 remembered dead (dead_proxies_) before Q's new self from
      // n2 reached n0 pointing at P: AcceptPort did not end it, n2 cannot be
      // asked, and Q was never told (seed 2,270,000,023,355, P fixed, 64:300
      // companions; without it, this script fails from 31 companions, 30
      // ending well, and passed with that memory unbounded).
      // announced_in_stead_ keeps the death announced in the basic node's stead
      // apart from the companions' broadcasts, and the script ends well from 0
      // to 300 companions.
      {"a port arriving with a peer of the basic forms announced dead past memory",
       "n4 b2 k266 p2 q1 P* d21 d12 d21 P* P* d21 P+ Qr Q>0 d21 P+ d21 d10 d21 T0 d01 d10 d10 d10 "
       "Qr Q>2 d10 d02 d20 T1 d02 d22 d02 x1[1,0,0,0] d12 Q>0",
       0, false},
      // Kept by DeadAnnouncedInStead, the same memory: n2 of the basic forms. Q
      // sends 3, the first carrying a port, and P 1, each read; P moves n1 ->
      // n0 -> n2, and Q n0 -> n2, beside P, and back to n0 as n1 is lost with
      // 266 companions. n0, its proxies of P and Q pointing at their selves on
      // n2, ends the pipe at n1's loss and announces P's self and Q's self on
      // n2 dead, which ends P; the companions' deaths pushed P out of what n0
      // remembered dead (dead_proxies_) before Q's new self from n2 reached n0
      // pointing at it, and n2 cannot be asked: Q was never told (seed
      // 2,660,000,120,536, P moving, 64:300 companions; without it, this script
      // fails from 64 companions, 63 ending well, and with that memory at 128
      // entries from 128). announced_in_stead_ keeps the death announced in the
      // basic node's stead apart from the companions' broadcasts, and the
      // script ends well from 0 to 300 companions.
      {"a port arriving with a peer of the basic forms announced dead past memory",
       "n3 b2 k266 p1 q0 Q* P+ Q+ d01 d10 Q+ d10 d01 d01 Pr P>0 d01 d10 T0 d01 P>2 d02 d20 d10 "
       "Qr Q>2 d10 d02 d20 d02 T2 d02 d20 d20 d02 d21 d02 d02 d21 d21 d10 d10 d10 d02 x1[0,0,0] "
       "d12 d02 d22 Q>0",
       0, false},
      // Kept by DeadAnnouncedInStead: n2 of the basic forms. P moves n1 -> n2,
      // leaving its proxy on n1, and Q n2 -> n0 -> n2, beside P, and back to n0
      // as n1 is lost with 272 companions. n0, its proxy of Q pointing at Q's
      // self on n2, ends the pipe at n1's loss and announces that proxy, Q's
      // self on n2 and P dead, which ends P; the companions' deaths pushed P
      // out of what n0 remembered dead before Q's new self from n2 reached n0
      // pointing at it, and n2 cannot be asked: Q was never told (seed
      // 2,690,000,098,012, P moving, 64:300 companions; without it, this script
      // fails from 32 companions, 31 ending well). announced_in_stead_ keeps
      // the death announced in the basic node's stead apart from the
      // companions' broadcasts, and the script ends well from 0 to 300
      // companions.
      {"a port arriving with a peer of the basic forms announced dead past memory",
       "n4 b2 k272 p1 q2 Q>0 d20 P>2 d02 d12 T0 d20 T1 d21 Q>2 d02 d12 T2 x1[0,0,0,0] d20 d22 "
       "d20 d02 d02 d12 Q>0",
       0, false},
      // Kept by DeadAnnouncedInStead, heard, and once left behind: n3 of the
      // basic forms. P moves n2 -> n3 and Q n1 -> n3; n1 is lost with 64
      // companions, P still pointing at Q's proxy there, and Q moves on to n0
      // and back to n3. n2, ending P's proxy, announces P dead, and Q's self
      // reached n0 pointing at P after more deaths than n0 remembered: never
      // ended, it moved on. Q's proxies on n3 and n0 each waited for the answer
      // to its event, which Q's last self passed to P beside it, and P, never
      // re-pointed, to its lost peer; no closing passed them. Ending Q as it
      // reaches n0 frees them too: at 64 that read alone decided both (seed
      // 1,240,000,108,773, P moving, 64:300 companions; without it, this script
      // passes from 0 to 63, left those proxies at 64, and from 65 only left Q
      // never told). The broker marks that death as made in n3's stead, n0
      // keeps it apart from the companions' deaths, and the script ends well
      // from 0 to 300 companions.
      {"a port arriving with a peer of the basic forms announced dead past memory",
       "n4 b3 k64 p2 q1 P>3 Q>3 d13 d23 T1 d32 d31 d23 d31 d13 x1[0,0,0,1] d13 d13 Q>0 d30 d12 "
       "d30 d30 d30 d30 d30 d30 d30 d30 d20 d30 d30 d30 d20 d30 d30 d20 d30 d30 d30 d30 d30 d30 "
       "d30 d30 d20 d30 d30 d20 d30 d20 d30 d20 d30 d30 d30 d30 d20 d30 d20 d30 d30 d30 d30 d30 "
       "d30 d30 d30 d30 d30 d30 d30 d20 d20 d30 d30 d20 d30 d30 d30 d20 d30 d30 d30 d20 d30 d30 "
       "d30 d30 d30 d30 d30 d30 d30 d30 d30 d30 d30 d30 T2 Q>3",
       0, false},
      // Kept by DeadAnnouncedInStead, the same memory: n2 of the basic forms. Q
      // moves n3 -> n0 -> n2, beside P, and n3 is lost with 33 companions as P
      // moves on to n0. n0, its proxy of Q come from n3, ends the pipe and
      // announces P and Q's self on n2 dead; the companions' deaths from n1 and
      // n2 pushed that self out of what n0 remembered dead before P's new self
      // reached n0 pointing at it, and n2 cannot be asked (seed
      // 1,270,000,181,689, P moving, 64:300 companions; without it, the seed
      // ended well up to 34 companions, this script up to 32).
      // announced_in_stead_ keeps the death announced in the basic node's stead
      // apart from the companions' broadcasts, and the script ends well from 0
      // to 300 companions.
      {"a port arriving with a peer of the basic forms announced dead past memory",
       "n4 b2 k33 p2 q3 Q>0 d30 d03 d30 T0 d02 Q>2 d02 d20 x3[0,0,0,0] d32 d02 d22 P>0",
       0, false},
      // The same memory: n2 of the basic forms. P moves n1 -> n2 -> n3 and
      // Q n0 -> n3 -> n0 -> n2; n1 is lost with 33 companions, Q's message
      // having gone through P's proxy there. n0, Q's proxy there
      // pointing at P's self on n2, ends the pipe and announces that self
      // dead; the companions' deaths from n2 and n3, come interleaved, push
      // it out of what n0 remembers dead before Q's new self arrives from n3
      // pointing at it. n2 cannot be asked. Q's old self on n3, ended at
      // the loss counting none and announced dead, drops what P sent after
      // the loss; Q ends, and P, on n3, pointing at Q's proxy on n0, is
      // never told. Q's new self came with word that a loss ended it: the
      // ports on n0 naming its basic peer end as at that peer's death,
      // whatever n0 remembers (CameEndedPastBasicPeer; seed
      // 1,830,000,006,128, P moving, 64:300 companions; this script failed
      // at 33 alone).
      {"a port arriving with a peer of the basic forms announced dead past memory",
       "n4 b2 k33 p1 q0 P>2 d12 Q+ d21 Q>3 d01 d12 T0 d12 d20 d03 x1[0,0,0,0] T1 P+ d10 P>3 d30 "
       "d03 d13 d12 d20 Q>0 d20 d30 d30 d20 d20 d20 d30 d20 d20 d30 d20 d20 d30 d30 d20 d20 d30 "
       "d20 d30 d30 d20 d30 d30 d20 d30 d30 d30 d30 d20 d20 d20 d20 d30 d20 d20 d30 d20 d20 d20 "
       "d30 d30 d30 d30 d30 d20 d30 d30 d20 d30 d20 d30 d20 d30 d20 d30 d20 d20 d30 d30 d20 d30 "
       "d20 d30 d30 d30 d20 d20 d30 T3 Q>2",
       0, false},
      // Q on the basic node (n1) sends 1, which n0 takes, and n1 is lost;
      // P moves n0 -> n2, its self arriving ended by the loss ahead of the
      // 1, which the proxy on n0 still forwards, and ahead of n2 learning
      // of the loss. No port on n2 names Q: ending the self as at Q's death
      // would drop the 1 (CameEndedPastBasicPeer; seed 2,010,000,030,441,
      // P fixed, mirrored).
      {"a self arriving ended by a loss, its basic peer named by no port here",
       "n3 b1 p0 q1 Q+ d10 x1[0,0,0] d10 P>2 d02 d20", 1, false},
      // n3 of the basic forms. Q moves n3 -> n4 -> n2 and n2 is lost with 23
      // companions, Q's self with it; P moves n0 -> n4 -> n0. n4 announces Q's
      // proxy there dead and n3 so its own proxy 3.1, P's peer; n1, n3 and n4
      // each announce a proxy of every companion to n0, which pushes 3.1 out of
      // what n0 remembers dead before P's new self reaches n0 pointing at it.
      // P's proxy on n4, which gave that self 3.1, passes 3.1's death on behind
      // it (DeadPassedBehindSelf), and n0 ends P as it comes. Without it, P's
      // proxies' events went to n3, which cannot be asked and drops them, and P
      // was never told (seed 1,500,000,059,546, P moving, 64:300 companions;
      // from 23).
      {"a port arriving with a peer of the basic forms announced dead past memory",
       "n5 b3 k23 p0 q3 Q>4 d34 T0 Q>2 x2[0,0,0,0,0] d24 d20 d43 d34 d04 P>4 d43 d04 d04 d04 d04 "
       "d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 "
       "d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 "
       "d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 "
       "d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 "
       "d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 "
       "d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 "
       "d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 "
       "d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 "
       "d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 "
       "d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 "
       "d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d40 d04 d04 d04 d04 d04 d04 d04 "
       "d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 T2 P>0",
       0, false},
      // n2 of the basic forms. The pipe on n2; P moves n2 -> n1 -> n4 and Q n2
      // -> n4, and n1 is lost with 21 companions as Q moves on to n0. n2 erases
      // P's proxy 2.1 there and announces it dead, but no port anywhere points
      // at it by then: Q's self on n4 has moved on, pointing at it from inside
      // the message on its way to n0, which it reaches after more deaths than
      // n0 remembers. Q's proxy on n4, which gave it 2.1, passes the death on
      // to n0 behind it (DeadPassedBehindSelf). Without it, the events Q's
      // proxies passed to 2.1 n2 dropped without a word, and Q waited for ever:
      // only n2 knew 2.1 was gone, and those forms answer nothing for a port
      // not held (seed 1,390,000,065,142, P moving, 64:300 companions; from
      // 21).
      {"a port arriving with a peer of the basic forms announced dead past memory",
       "n5 b2 k21 p2 q2 P>1 d21 Q>4 T0 P>4 d24 T1 d14 T2 x1[0,0,0,0,0] d14 Q>0", 0, false},
      // The same with the sides swapped and Q sending twice from n4 before
      // the loss: P's proxy on n4 still holds both for P's self on n0 when
      // it hears 2.1 dead, and passes the death on only once it has
      // forwarded them (DeadPassedBehindSelf, BeginProxying). Passed at
      // once, it ended P on n0 ahead of them and both were dropped.
      {"a port arriving with a peer of the basic forms announced dead past memory",
       "n5 b2 k21 p2 q2 Q>1 d21 P>4 T0 Q>4 d24 T1 d14 T2 Q+ Q+ x1[0,0,0,0,0] d14 P>0", 2, false},
      // n0 of the basic forms. Q moves n0 -> n3 and sends its 1 to P on n0,
      // and n3 is lost; P moves n0 -> n2 -> n1. n0 announces Q's proxy there
      // dead while P's proxy on n0 still holds the 1, which it forwards only
      // as it begins to proxy; P's proxy on n2, proxying, heard the death
      // from n0 and passed it to n1 ahead of the 1, which P never read. It
      // came from n0 and heard it from there: it passes nothing now
      // (DeadPassedBehindSelf, from its node; seed 1,970,000,036,300, P
      // moving).
      {"a port arriving with a peer of the basic forms announced dead past memory",
       "n4 b0 p0 q0 Q>3 d03 d30 T0 Q* x3[1,0,0,0] P>2 d02 T1 P>1 d30 d21 d12 d30 d02 d20 d02 d21 "
       "d21",
       1, false},
      // n2 of the basic forms. The pipe on n2; Q moves to n0, P to n1, and Q
      // on to n2 and back to n0; n1 is lost with many companions, P's self
      // with it. n2 erases P's proxy 2.1 there, its target lost, before
      // Q's self comes to n2 pointing at it. The event of 2.1 stops at Q's
      // proxy on n0, still buffering, which tells n2 2.1 dead and goes: the
      // self has moved on and the word ends nothing. The companions' deaths
      // push 2.1 out of what n0 remembers dead before Q's new self reaches
      // n0 pointing at it, and Q waited for ever. The proxy now closes
      // behind the word at what the self took, which the self passes on
      // (BasicSelfsPeerDeadBesideIt, still buffering; seed
      // 1,930,000,022,740, P moving, 64:300 companions; from 64).
      {"a port arriving with a peer of the basic forms announced dead past memory",
       "n3 b2 k64 p2 q2 Q>0 P+ P* d20 d02 T0 d20 Q+ P>1 Q+ d20 d02 d20 d21 d02 d12 d21 d21 T1 "
       "P* d21 d02 d12 Q>2 d12 x1[0,0,0] d10 d20 d12 d02 d02 d20 T2 Q>0",
       0, false},
      {"a port arriving with a peer of the basic forms announced dead past memory",
       "n3 b2 k300 p2 q2 Q>0 P+ P* d20 d02 T0 d20 Q+ P>1 Q+ d20 d02 d20 d21 d02 d12 d21 d21 T1 "
       "P* d21 d02 d12 Q>2 d12 x1[0,0,0] d10 d20 d12 d02 d02 d20 T2 Q>0",
       0, false},
      // n2 of the basic forms. Q moves n0 -> n2, beside P, and on to n0; P
      // moves n2 -> n3 -> n1 and n3 is lost with 22 companions. The lost
      // proxy's event stops at Q's first proxy on n0, which tells n2 P's proxy
      // there dead and closes behind the word counting what Q came with, 0,
      // below the 1 it forwarded since; Q's self on n2, which read that 1 and
      // moved on as its proxy counting from 2, takes 0 as its end and never
      // goes. Q's new self on n0, told that end by it, has read the 1, nothing
      // from elsewhere, and tells it its end at the 1
      // (ReferrerToldBelowWhatItForwarded). Without it, only n0's memory of the
      // dead, ending Q as it came, told that proxy so, and past it the proxy
      // stayed (seed 1,510,000,064,544, P moving, 64:300 companions; from 22).
      {"a proxy of the basic forms told an end below what it forwarded",
       "n5 b2 k22 p2 q0 P+ Q>2 d02 P>3 d20 d23 T1 P>1 T0 d20 d02 d31 x3[0,0,0,0,0] d31 Qr d32 d10 "
       "Q>0",
       0, false},
      // Kept by DeadAnnouncedInStead, heard: n1 of the basic forms. Q moves n2
      // -> n1 and P n3 -> n1, beside it, and n2 is lost with 36 companions as P
      // moves on to n0. n3, where P's proxy is, ends the pipe at n2's loss and
      // announces Q's self on n1 dead; the companions' deaths pushed it out of
      // what n0 remembered dead before P's new self reached n0 pointing at it
      // (seed 1,290,000,015,805, P moving, 64:300 companions; without it, it
      // passed from 0 to 34, this script to 35). The broker marks that death as
      // made in n1's stead, n0 keeps it apart from the companions' deaths, and
      // the script ends well from 0 to 300 companions.
      {"a port arriving with a peer of the basic forms announced dead past memory",
       "n4 b1 k36 p3 q2 Q>1 d21 d12 P>1 d21 d13 d31 x2[0,0,0,0] d13 d31 T1 T0 d21 P>0",
       0, false},
      // Kept by DeadAnnouncedInStead, the same memory, the basic node's own
      // broadcasts pushing it: n1 of the basic forms, P there. Q moves n2 -> n0
      // -> n1, beside P, and n2 is lost with 67 companions; Q moves on to n0 as
      // n1 learns of it. n0, Q's proxy there, ends the pipe and announces Q's
      // self on n1 and P dead, which ends P. n1 broadcasts a proxy of each
      // companion dead, 64 of them after n0 remembered P, all ahead of Q's
      // carrier on that channel: they pushed P out of what n0 remembered dead,
      // AcceptPort did not end Q's new self (peer_remembered_dead), n1
      // re-points the ended P at it without a word, and Q was never told. n1
      // cannot be asked whether it holds P, and nothing the carrier or n1's
      // events bring says the pipe ended (seed 2,480,000,008,316, P moving,
      // 64:300 companions; without it, this script fails from 67 companions,
      // 66 ending well). announced_in_stead_ keeps the death announced in the
      // basic node's stead apart from the companions' broadcasts, and the
      // script ends well from 0 to 300 companions.
      {"a port arriving with a peer of the basic forms announced dead past memory",
       "n3 b1 k67 p1 q2 Q>0 d20 d02 T0 d20 d01 x2[0,0,0] Q>1 d01 d10 T1 d21 d01 Q>0", 0, false},
      // Kept by DeadAnnouncedInStead, the same memory toward the proxy a port
      // came from: n2 of the basic forms. P on n1 sends Q on n0 a port, moves
      // to n2, and Q, having read it, moves n0 -> n1 -> n2, beside P; n1 is
      // lost with 64 companions, and P moves on to n0 before n2 hears anything
      // of n0. n0, Q's first proxy there, ends the pipe and announces P's old
      // self on n2 dead, which ends Q there. n2's 64 broadcasts of its
      // companions' proxies come ahead of P's carrier and pushed that old self
      // out of what n0 remembered dead: AcceptPort did not end P's new self as
      // come from a proxy announced dead (referrer_gone), n2 re-points the
      // ended Q at it without a word, and P was never told. n2 says nothing of
      // a proxy of its own announced dead, and no other node holds the word
      // (seed 2,540,000,016,270, P moving, 64:300 companions; without it, this
      // script fails from 64 companions, 63 ending well). announced_in_stead_
      // keeps the death announced in the basic node's stead apart from the
      // companions' broadcasts, and the script ends well from 0 to 300
      // companions.
      {"a port come from a proxy of the basic forms announced dead past memory",
       "n3 b2 k64 p1 q0 P* d10 P>2 Qr Q>1 d01 d12 d21 d01 d12 d20 T1 T0 d01 d10 d10 d01 Q>2 d01 "
       "d12 T2 d21 d12 d12 x1[0,0,0] d22 d10 d22 d12 P>0",
       0, false},
      // n3 of the basic forms. P on n1 sends 1 to Q on n2, and n1 is lost:
      // Q's pipe ends at its peer's loss, and Q moves on, the 1 still held
      // by its proxy on n2, through n4 to n3; n4 is lost with the 1 not yet
      // forwarded. n4, not yet told of n1's loss, took Q's end for a
      // closing and sent it on so; n3 would keep Q waiting for the 1, with
      // nothing alive knowing Q is there. Q goes from n2 ended after what it
      // read, the 1 dropped (seed 950,000,172,340, P fixed, 64:300
      // companions; so at 0 companions).
      {"a self ended past a message its proxy holds, gone on to a node of the basic forms",
       "n5 b3 p1 q2 P+ d12 x1[0,0,0,0,0] d12 Q>4 d24 T0 Q>3 x4[6,0,0,1,0] d43 T1", 0, false},
      // The same by one node less: P on n4 sends 1 to Q on n2, and n4 is
      // lost; Q moves n2 -> n3 -> the basic node (n1), and n3 is lost with
      // the 1 still held by Q's proxy on n2, waiting for n3 to accept Q
      // (seed 1,240,000,072,240, P fixed, 64:300 companions; so at 0).
      {"a self ended past a message its proxy holds, gone on to a node of the basic forms",
       "n5 b1 p4 q2 P+ d42 x4[0,0,0,0,0] d42 Q>3 d23 T0 Q>1 d31 T1 x3[26,0,0,0,0]", 0, false},
      // But not on to a node that reads more: Q on n1 sends 1 to P on n2,
      // n1 is lost, and P moves on to n3, lost nothing more; P reads the 1
      // there, with or without a node of the basic forms about.
      {"a self ended by its peer's loss, gone on to a node that reads more",
       "n4 b0 p2 q1 Q+ d12 x1[0,0,0,0] d12 P>3 d23 T0", 1, false},
      {"a self ended by its peer's loss, gone on to a node that reads more",
       "n4 p2 q1 Q+ d12 x1[0,0,0,0] d12 P>3 d23 T0", 1, false},
      // Still open, the same with Q's end a closing from a live peer: P
      // moves n1 -> n4 and sends 1, Q's earlier 2 lost with n1, so P ends
      // at its gap; Q's proxy on n2, still waiting for its new self on n4
      // to be accepted, holds the 1, and Q, told 1 as the last, moves on to
      // the basic node (n0), and n4 is lost (seed 1,140,000,056,249, P
      // moving).
      {"a self ended past a message its proxy holds, gone on to a node of the basic forms",
       "n5 b0 p1 q2 P>4 Q+ Q+ d14 d41 T0 d14 d42 Q+ x1[0,0,0,0,0] d24 P+ Q>4 d14 d24 T1 d42 d42 "
       "d24 Q>0 d40 T2 x4[0,0,3,0,0]",
       0, true},
      // n0 of the basic forms. P on n1 sends 3; Q moves n3 -> n0 -> n2 -> n1,
      // and n3 is lost with 64 companions. Q's proxy on n2 hears the closing
      // the loss made, counting 3, with the 2 alone come from Q's proxy on
      // n0, and ends that proxy telling it 2; the 3 it had forwarded comes
      // next, and the proxy on n0, told 2, would wait for ever: it is told
      // 3 again (OnUserMessage, past the told end; seed 960,000,007,776, P
      // fixed, 64:300 companions).
      {"a proxy on a node of the basic forms told an end below what it had forwarded",
       "n4 b0 k64 p1 q3 P+ P* d13 P+ Q>0 d13 d13 d30 d31 d03 T0 d13 Q>2 d30 d02 d30 d20 d03 T1 "
       "d30 Q>1 d21 d30 d30 x3[1,0,0,0] d31",
       0, false},
      // Still open: n2 of the basic forms, a self told an end below what it
      // took. P moves n2 -> n1 -> n4 and Q n4 -> n3 -> n4 -> n2, and n1 is
      // lost with P's first proxy there. P's 1, sent from n4 to Q's first
      // proxy, reaches Q's self on n2 through Q's proxy on n4, and Q reads
      // it before n2 sees the loss; n2 then ends Q alone at 1, its peer
      // there, P's first proxy, pointing at n1. The flagged event of P's
      // lost proxy on n1, passed on by Q's proxies on n4 and n3, stops at
      // Q's proxy on n4 in front of Q, which has n2 hear P's proxy there
      // dead and sends behind the word a closing counting what Q took on
      // n2, 0 (BasicSelfsPeerDeadBesideIt, at an event); n2 takes it as Q's
      // end, below what Q read, and Q is never told. As in the open rows of
      // seeds 1,250,000,037,788 and 1,290,000,061,683: counting what the
      // proxy forwarded (1) would mend it, but the row of n2 ending Q alone,
      // refusing the 2 its proxy on n0 forwards (BasicSelfHearsPeerDead,
      // peer beside it), would wait on the 2: that proxy holds the same (the
      // self's peer beside it, messages forwarded since the self went), only
      // n2 knows whether they came before it saw the loss, and its forms say
      // neither; nor can the closing go, as a self moved on since hears of
      // the end from it alone. Seed 1,530,000,037,698, P moving, 64:300
      // companions: it fails from 64, where n1, remembered first, is let go
      // from each node's memory of lost nodes by its companions (this script
      // fails from 2, by their traffic alone).
      // Held open by the exact-count end (Listed limits).
      {"a self on a basic node told an end below what its proxy forwarded it, at a lost "
       "proxy's event",
       "n5 b2 k110 p2 q4 P>1 d21 T0 P>4 x1[0,0,0,0,1] Q>3 d14 T1 P+ d43 d34 T2 Q>4 d34 d43 T3 "
       "Q>2 d43 d42 T4 d34 d43 d42 d34 d24 d42 Qr",
       0, true},
      // Still open, the same with the ends' roles swapped: n0 of the basic
      // forms. Q moves n1 -> n0 -> n1 -> n2 and P n3 -> n0 as Q leaves its
      // proxy there; Q's 1, sent from n0 to P's proxy on n3, is forwarded to
      // P, which reads it, and n1 is lost with Q's later proxy there. n0 ends
      // Q's proxy beside P, its target on n1, and P with it, alone at the 1.
      // The flagged event of Q's lost proxy, from Q's self on n2, stops at
      // P's proxy on n3, which has n0 hear Q's proxy there dead and sends
      // behind the word a closing counting what P took on n0, none
      // (BasicSelfsPeerDeadBesideIt, at an event): n0 takes it as P's end,
      // below what P read, and P is never told. Seed 3,120,000,026,975, P
      // moving, 0 and 64:300 companions (the script fails alike at 64, 173
      // and 300).
      // Held open by the exact-count end (Listed limits).
      {"a self on a basic node told an end below what its proxy forwarded it, at a lost "
       "proxy's event",
       "n4 b0 p3 q1 Q>0 d10 T0 d01 d10 d03 P>0 Q+ d30 T1 Q>1 P* d03 d03 d01 d30 Pr d10 T2 Q>2 "
       "d12 x1[0,0,0,0]",
       0, true},
      // n2 of the basic forms. P moves n3 -> n1 -> n2 and sends 1, Q n1 ->
      // n2 beside it. The event of P's proxy on n3 re-points Q, which has
      // sent nothing, past it before Q goes; that of P's proxy on n1 comes
      // after, and Q's first proxy passes it on to Q's new self. n3 is
      // lost, and n1 hears of it before n2's word that it took Q up; Q's new
      // self, taken up after, sends 1 straight to P, and P reads it. Q's
      // first proxy, its route at n3
      // making it one in front of a peer that may have ended alone, is not
      // closed ahead of all else: Q never pointed at n3, n3 held nothing of
      // Q's, P was named to Q by a live node, and n2 ended nothing alone;
      // closed, it had P's proxy on n1 tell P the end at 0, below the 1 it
      // read (CloseProxiesInFrontOfBasicSelves, left before; seed
      // 2,140,000,123,228, P moving, 64:300 companions; this script failed
      // from 0 companions).
      {"a proxy re-pointed past the lost node before its self went, sending nothing, is not "
       "closed ahead",
       "n4 b2 k0 p3 q1 P>1 d31 T0 d13 d31 d11 P>2 d12 T1 P* d21 d21 Q>2 d12 d12 d21 d12 d12 "
       "x3[0,0,0,0] T2 d21 Q+ Pr",
       1, false},
      // The same with Q's 1 sent to P's proxy on n3 before the event
      // re-pointing Q: Q's first proxy is closed ahead, as the loss may have
      // taken what Q sent there, and stands until P's proxy on n1, ended in
      // front of P, has found it beside P and n2 hear both ends dead
      // (OtherEndBesideSelf, closed ahead); gone first, it left P's proxy
      // telling P the end at 0, below what it read (seed 2,140,000,123,228,
      // P moving, 64:300 companions, as it failed with the rule above). Q,
      // closed at 0 by its first proxy, still drops P's 1, which never
      // passed n3: reported, as before the rule.
      {"a self on a basic node told an end below what it read, at a proxy closed ahead",
       "n4 b2 k134 p3 q1 P>1 d31 T0 Q+ d13 d31 d11 P>2 d13 d31 d12 T1 P* d21 d21 Q>2 d12 d12 "
       "d12 d21 d12 d12 x3[0,0,0,0] T2 d21 Q+ Pr",
       2, false},
      // The same at Q's proxy ended in front of Q: n2 of the basic forms. Q
      // moves n3 -> n1 -> n2 and P n1 -> n2, beside it; P sends 3, the last
      // from n2, and Q reads them all. n3 is lost while P's self is on its
      // way: n1 closes P's proxy ahead, telling P the end at 0
      // (CloseProxiesInFrontOfBasicSelves), and ends Q's proxy there, come
      // from Q's first on n3 and still waiting for its answer, in front of Q
      // (EndsInFrontOfBasicPeer, EndPipeAtProxy). P's proxy had passed that
      // proxy's event on to P's self, which points at Q straight and sends
      // it the 3rd. Q's proxy finds P's proxy standing, closed, and has n2
      // hear both ends dead (OtherEndBesideSelf, closed ahead); with P's
      // proxy gone first, it closed Q at the 2 it forwarded, and Q, having
      // read 3, waited for ever (seed 2,690,000,059,488, P moving, 64:300
      // companions; the shrunk script failed with none).
      {"a self on a basic node told an end below what it read, at its proxy ended in front of "
       "it",
       "n4 b2 k0 p1 q3 Q>1 d31 T0 d13 P+ d13 d31 d11 d31 Qr Q>2 d12 T1 d21 P+ P>2 d12 d21 "
       "x3[0,0,0,0] d31 d12 d12 d12 T2 P* Qr",
       0, false, 3},
      // The same at a proxy re-pointed past: n2 of the basic forms. P moves
      // n3 -> n1 -> n2 and Q n0 -> n1 -> n0, beside P on n1 between. Q,
      // having sent nothing, is re-pointed past P's proxy on n3 as Q's self
      // on n1; Q's proxy there passes the event of P's proxy on n1 on to Q's
      // new self on n0, which sends 1 straight to P, and P reads it. n3 is
      // lost: P's proxy on n1, its forwarder route there (P's first proxy,
      // by which nothing went) lost, is not ended in front of P's self on
      // the basic node: its self's peer is Q's proxy here, which sent n3
      // nothing. Ended, its closing counted 0, below the 1 P read
      // (EndsInFrontOfBasicPeer, self's peer sent nothing there; seed
      // 2,390,000,125,748, P moving, with 64:300 companions or none; this
      // script failed from 0).
      {"a proxy whose self's peer here sent the lost node nothing is not ended in front of "
       "its basic self",
       "n4 b2 k0 p3 q0 Q>1 P>1 d31 d13 d31 d10 T1 d01 d01 d10 d01 T0 d11 Q>0 d10 P>2 d12 d10 d21 "
       "d12 T2 d21 d10 Q+ d02 T3 x3[0,0,0,0] Pr",
       1, false},
      // The same with Q moved on to n3 and sending 2 from there before n3 is
      // lost: the kept proxy ends once Q's side is gone, P told after the 2
      // it read; with the proxy ended at the loss P read the 2 and was never
      // told (this script failed from 0).
      {"a proxy kept in front of its basic self ends when the other side moves on to the lost "
       "node",
       "n4 b2 k0 p3 q0 Q>1 P>1 d31 d13 d31 d10 T1 d01 d01 d10 d01 T0 d11 Q>0 d10 P>2 d12 d10 d21 "
       "d12 T2 d21 d10 Q+ d02 T3 Q>3 d03 T4 Q+ d32 x3[0,0,0,0] Pr",
       2, false},
      // n2 of the basic forms, the pipe on n0. Q moves n0 -> n2 -> n1 -> n2, n3
      // lost with 64 companions as Q first leaves, n1 with 64 as Q leaves it;
      // Q's carrier comes to n2 from n1. The event of Q's first proxy re-points
      // P at Q's proxy on n2, which n2 ends at n1's loss, telling P; P passes
      // its closing to that proxy, and Q's self on n2, pointing at P, is never
      // told. It ends well with n0's memory of lost nodes (lost_nodes_) made
      // large: n1's companions push n1 out of it (seed 2,390,000,068,545, P
      // fixed, 64:300 companions). It ends well at any number: the basic node
      // n2, marked, is written nothing past memory (MarkedPeerIsLive), and the
      // steps run as with 63.
      {"a self on a basic node come from a node lost past what its peer's node remembers",
       "n4 b2 k64 p0 q0 Q>2 d02 x3[0,0,0,0] d20 d31 T0 Q>1 d02 d21 T1 Q>2 d21 x1[51,0,4,0] d12 "
       "d12 d12 d12 T2",
       0, false},
      // From 64 companions (63 end well): n2 of the basic forms. Q moves
      // n1 -> n0 -> n3 and P n2 -> n3 -> n2; n1 is lost with 64 companions
      // before Q's first proxy there is told its self was taken, so P still
      // points at that proxy. n3 takes P's self up pointing at n1 past what
      // it remembers lost and writes to n1 (UnmarkedPeerNodeIsWrittenTo),
      // but P moves on to n2 and n3 is lost, with all Q sent, before the
      // answer comes; n2, past its own memory of n1, takes P up pointing
      // there and ends nothing at n3's loss. Q's proxy on n0, its self gone
      // with n3, announces the proxy on n1 it came from dead after itself
      // (LostReferrerAnnounced), which ends P; else P is never told (seed
      // 2,400,000,049,202, P moving, 64:300 companions; this script passes
      // from 0 to 63 without the rule).
      {"a self on a basic node come pointing at a node lost past memory, its writer lost",
       "n4 b2 k64 p2 q1 Q>0 d10 P>3 x1[0,0,0,0] T0 d12 Q>3 d13 d03 T2 Q+ d32 Q+ d23 d32 T1 Q* d32 "
       "P>2 x3[110,0,3,0] d32 d32 d32 T3",
       0, false},
      // The same with n0 hearing of n3's loss before n1's: Q's proxy on n0 ends
      // at n3's loss while its route from n1 is not yet marked lost, so it
      // announces nothing of the proxy on n1 (LostReferrerAnnounced), and at
      // n1's loss nothing on n0 names that proxy any more; n2, past its memory
      // of n1, holds P pointing there and nobody tells it (passes from 0 to 63
      // companions). It ends well at any number: n3 writes nothing to the basic
      // node n2, marked (MarkedPeerIsLive), and n2's channel carries what it
      // does with 63.
      {"a self on a basic node come pointing at a node lost past memory, heard lost last",
       "n4 b2 k64 p2 q1 Q>0 d10 P>3 x1[0,0,0,0] T0 d12 Q>3 d13 d03 T2 Q+ d32 Q+ d23 d32 T1 Q* d32 "
       "P>2 x3[0,0,3,0] d30 d32 d32 d32 T3",
       0, false},
      // The same with no proxy of the other side left alive: n2 of the basic
      // forms. Q moves n1 -> n3 -> n2, re-pointing P on n2 at Q's proxy on n3,
      // its carrier to n2 never taken up, and n3 is lost with 64 companions; P
      // moves n2 -> n1 -> n2, coming to n1 once n1 has let n3 go (lost_nodes_).
      // n1 writes n3 (UnmarkedPeerNodeIsWrittenTo), but P moves on before the
      // answer and n1 is lost with its companions ahead of it, so
      // WrittenPastMemoryActsAsLost never acts, and Q's proxies went with n1
      // and n3, so none announces the one P points at (LostReferrerAnnounced).
      // n2 keeps no memory of lost nodes and at n1's loss ends only what points
      // at n1: P, pointing at n3, waits for ever. Only n1 knew; still
      // remembering n3 (63 companions) it ends P as it comes, and P carries the
      // end to n2. Ending a port sent on to such a node while its write waits
      // would end pipes to live nodes of the basic forms, unmarked alike (seed
      // 2,830,000,010,186, P moving, 64:300 companions; 64 and more with this
      // script). It ends well at any number: n1 still knows n3 lost while a
      // port there names it (LostWhileNamed) and ends P as it comes, as with
      // 63.
      {"a self on a basic node come pointing at a node lost past memory, no proxy left",
       "n4 b2 k64 p2 q1 Q>3 d13 T0 d31 Q>2 d32 d13 P* d32 d22 d21 d12 d21 d21 x3[0,0,1,0] P>1 "
       "d31 d21 d32 T2 P>2 d12 d12 x1[72,0,1,0] d12 T3",
       0, false},
      // n0 of the basic forms. Q moves n1 -> n2 -> n4 -> n1, and n4 is lost
      // with 64 companions. Q's first proxy, on n1, hears its event went to n4
      // and was lost, and its peer, Q's proxy on n2, is announced dead before
      // P, re-pointed at that peer by an event from n4, answers. n1's memory of
      // lost nodes (64) lets n4 go, so it takes the route where its event was
      // lost as live and erases Q's first proxy at its peer's announcement
      // instead of keeping it for P's answer (seed 960,000,056,132, P fixed,
      // 64:300 companions). It ends well at any number: n1 knows n4 lost while
      // a port there names it (LostWhileNamed) and keeps Q's first proxy for
      // P's answer, as with 63.
      {"a proxy whose event was lost at a node past what its node remembers, its peer dead",
       "n5 b0 k64 p0 q1 P* Q>2 d12 T0 Q>4 d24 d42 d21 d12 T1 d24 d24 P* Q>1 d41 T2 d01 "
       "x4[2,0,0,0,0] d01 Q+",
       0, false},
      // n1 of the basic forms. Q moves n2 -> n1 -> n0 -> n1, sending its 1
      // to P from n1, and n2 is lost with P's 1; Q's proxy on n0 is answered
      // waiting for it in vain. P, ended by Q's death ahead of the proxy's
      // closing, still reads Q's 1, which the closing Q passes on counts.
      {"a peer beside the self ended at the answer, holding what the self sent",
       "n3 b1 p1 q2 Q>1 d21 T0 Q+ Q>0 d12 d10 P* T1 Q>1 d21 d10 d01 d01 x2[0,0,0]", 1, false},
      // So too with P's 4 still on its way to Q's proxy on n0 by the
      // forwarder on n1 fed from n2, spent at the loss: Q ends after the 3
      // that came and P reads Q's 1 (seed 1,120,000,104,982, P fixed); the
      // proxies of the pipe P's 3 carries, left as the basic forms leave
      // them, are set apart.
      {"a peer beside the self ended at the answer, with what came to both",
       "n3 b1 p1 q2 Q* d21 Q>1 d21 P+ P+ T0 d12 Q>0 d12 d10 P* T1 d21 d21 Q>1 d10 d01 d10 d12 d12 "
       "d01 P+ d21 d10 d01 d21 d12 d01 d21 d21 d12 d01 d12 d11 d11 d11 d21 x2[0,0,0]",
       1, false},
      // Q sends 1 and 2 from n0 to P's proxy on the basic node (n2) before
      // it moves n0 -> n1 -> n0; P moves n2 -> n3 -> n2 and n1 is lost. The
      // flagged event of Q's proxy on n1, straight from n0, overtakes 2 on
      // its way through n2 and stops at P's proxy on n3, told the end at 2:
      // that proxy stays to forward it, as nothing of it passed n1.
      {"a proxy told an end stays for what a live node sent before a lost proxy",
       "n4 b2 p2 q0 P+ P+ P>3 d23 d32 T0 d23 Q+ Q+ Q>1 P+ P+ d01 T1 P>2 d30 Q>0 d10 d10 d01 d10 "
       "x1[0,0,0,0] d32",
       2, false},
      // n0 of the basic forms. Q moves n1 -> n2 -> n4 -> n1; n2
      // is lost with Q's proxy there, then n4, with 32 companions each. n1
      // ends Q's first proxy at n2's loss and keeps it for P's answer,
      // re-pointed at that proxy by an event from n4; the companions'
      // entries pushed it out of the bounded memory (seed 960,000,056,132, P
      // fixed, 64:300 companions). It ends well at any number: the
      // companions' proxies, whose senders went with their nodes, are kept
      // apart (SenderGoneWithSelf), and this one stays for the answer.
      {"a proxy ended at its peer's loss, answered after many losses at once",
       "n5 b0 k32 p0 q1 P* Q>2 d12 T0 Q>4 d24 d42 d21 d12 T1 d24 x2[0,0,0,0,1] d24 P* Q>1 d41 T2 "
       "x4[2,0,0,0,0] Q+",
       0, false},
      // The same memory: n0 of the basic forms. P moves n0 ->
      // n4 -> n2 and Q n3 -> n0, and n2 is lost, then n3, with 32
      // companions each. n4 erases P's proxy there at n2's loss, its new
      // self there, as it waits for its answer, and keeps it among those
      // ended unanswered (AnsweredAfterEndTellsPeerDead, peer's node lost);
      // the events n3 passed on re-point Q at that lost self and n0
      // answers, but the companions' losses push the proxy out of that
      // memory first, so n0 never hears the self dead (seed
      // 1,270,000,157,522, P moving, 64:300 companions; it passes from 0 to
      // 31 companions, as does this script). Kept until the answer, the
      // entry mends it at any count but stays for ever on live nodes where
      // no answer comes, each companion's among them. It ends well at any
      // number: the companions' senders went with their nodes, so their
      // proxies are kept apart (SenderGoneWithSelf), and this one stays.
      {"a proxy ended at its peer's loss, answered after many losses at once",
       "n5 b0 k32 p0 q3 P>4 Q* d04 d30 T0 d40 d04 Q>0 d40 Pr P>2 d04 d42 d24 d30 d42 d23 d42 T1 "
       "d23 x2[0,0,0,0,0] d24 d40 x3[4,0,0,0,0]",
       0, false},
      // The same memory: n2 of the basic forms. Q moves n2 ->
      // n0 -> n1 -> n2, beside P, and n1 is lost with 64 companions, its
      // channel to n2 keeping Q's carrier, which n2 takes up as nothing, and
      // the event of Q's proxy on n0 that Q's self passed on, which then
      // re-points P at that lost self. n0 erases that proxy at n1's loss,
      // keeping it among those ended unanswered, one entry for each
      // companion behind it, so the 64th pushes it out before P's answer
      // comes and n0 never has n2 hear the self dead (seed
      // 1,510,000,005,303, P moving, 64:300 companions; it passes from 0 to
      // 62 companions, this script to 63; kept until the answer, the entry
      // mends it, as the row above). It ends well at any number, as the
      // row above: the companions' entries are kept apart (SenderGoneWithSelf).
      {"a proxy ended at its peer's loss, answered after many losses at once",
       "n3 b2 k64 p2 q2 Q>0 P+ d20 P* T0 d02 d20 Qr d20 Q>1 d20 d01 T1 d10 d01 Q>2 d01 d01 d12 "
       "x1[0,0,2]",
       0, false},
      // The same memory: n3 of the basic forms. P moves n4 ->
      // n0 -> n3 and Q n0 -> n3 beside it, Q's 1 sent to P's proxy on n0,
      // and n4 is lost with 64 companions. n0 ends Q's proxy there at the
      // loss, waiting for its answer, and keeps it among those ended
      // unanswered, one entry for each companion behind it; Q's self on n3,
      // told it ended at 0, passes P a closing at 1, the 1 it sent, gone
      // with P's proxy on n0. The 64th companion pushes Q's proxy out before
      // n3 answers it, so n0 neither has n3 hear P dead nor closes P at 0
      // (AnsweredAfterEndTellsPeerDead), and P waits for the 1 (seed
      // 2,140,000,193,877, P moving, 64:300 companions; without the rule,
      // this script fails from 64). It ends well at any number: the
      // companions' entries are kept apart (SenderGoneWithSelf).
      {"a proxy ended at its peer's loss, answered after many losses at once",
       "n5 b3 k64 p4 q0 P>0 d40 T0 d04 d40 P>3 d03 d00 d30 Q>3 d03 d03 T2 Q+ x4[76,0,0,0,0]",
       0, false},
      // The same memory: n4 of the basic forms, P there, sends
      // 1. Q moves n2 -> n1 -> n3 -> n0; n1 is lost with 286 companions
      // once Q's carrier left it, then n3, Q's 1 and carrier gone on. n2
      // erases Q's first proxy at n1's loss, its new self there, as it waits
      // for P's answer, and keeps it among those ended unanswered
      // (AnsweredAfterEndTellsPeerDead, peer's node lost); its event, passed
      // on by that self to Q's self on n3 and by it, plain, to n4 after n4
      // saw n1 lost, re-points P at the lost self, and P answers. The
      // companions' proxies on n2, erased alike at n1's and n3's losses,
      // push Q's proxy out of that memory first: n2 drops the answer, and P,
      // which reads Q's 1, never hears the end (seed 2,270,000,020,280, P
      // fixed, 64:300 companions; this script passes from 0 to 31
      // companions and fails from 32, at 63, 64 and 286 too; with the memory
      // unbounded it passes). The answer names only the proxy. It ends well
      // at any number: the companions' proxies are kept apart
      // (SenderGoneWithSelf), and Q's first stays for P's answer.
      {"a proxy ended at its peer's loss, answered after many losses at once",
       "n5 b4 k286 p4 q2 Q>1 d21 P+ d42 d12 T0 Q>3 d21 d13 d31 d21 x1[0,0,0,3,0] T1 d13 d13 d34 "
       "d14 d13 Q+ Q>0 d34 d30 d34 x3[211,0,0,0,0] T2",
       0, false},
      // The same memory: n0 of the basic forms, P there. Q moves
      // n1 -> n2 -> n0, P sends a port, and n2 is lost with 64 companions
      // once it passed the event of Q's proxy on n1 on to Q's self on n0,
      // Q's carrier then bringing nothing. n1 erases that proxy at the loss,
      // its new self there, as it waits for its answer, and keeps it among
      // those ended unanswered (AnsweredAfterEndTellsPeerDead, peer's node
      // lost); the event re-points P at the lost self after n0 saw the loss,
      // and n0 answers. The companions' proxies on n1, erased alike at the
      // same loss, push Q's proxy out of that memory first: n1 drops the
      // answer, n0 never hears the self dead, and P waits (seed
      // 3,500,000,174,382, P fixed, 64:300 companions; without the rule,
      // this script fails from 64). It ends well at
      // any number: the companions' proxies, their senders gone with their
      // nodes, are kept apart (SenderGoneWithSelf), so Q's stays for P's
      // answer. Its entry is still one of the 64: kept until the answer, it
      // would outlive the pipe where the sender points at Q's earlier self,
      // or where a message named its route and no event its port, so its
      // death is not matched (seeds 4,250,000,002,923 and
      // 4,250,000,027,983).
      {"a proxy ended at its peer's loss, answered after many losses at once",
       "n3 b0 k64 p0 q1 Q>2 d12 d21 T0 P* Q>0 d01 d10 d20 d01 d12 x2[1,0,0] d20 d20 d21 d10 d10",
       0, false},
      // The same memory, the self's peer heard dead: n1 of the
      // basic forms. P on n0 and Q on n2 send 1 each; Q moves n2 -> n1 ->
      // n0 -> n1 and P n0 -> n1, and n2 is lost with 64 companions as Q
      // sends 2 from n1 to P's proxy on n0. n0 ends that proxy at the loss
      // in front of P, has n1 hear P's peer dead and keeps the proxy among
      // those ended unanswered for its answer (ClosingAtAnswerAfterSelfAlone);
      // the companions' proxies there, erased at the same loss
      // (AnsweredAfterEndTellsPeerDead, peer's node lost), push it out
      // before n1 answers counting Q's 2, so P never has the closing at 1
      // and waits for the 2 that went with the proxy (seed
      // 3,700,000,171,472, P moving, 64:300 companions, 246 drawn; without
      // the rule, this script fails from 64). It ends
      // well at any number: the companions' proxies, their senders gone
      // with their nodes, are kept apart (SenderGoneWithSelf), so the entry
      // stays among the 64 for the answer.
      {"a proxy ended in front of a basic self whose peer it had heard dead, answered late",
       "n3 b1 k64 p0 q2 P+ Q+ Q>1 d20 d02 d21 T0 d12 d21 Q>0 P>1 d01 d21 d10 d10 d01 d10 T1 d01 "
       "d00 d01 Q>1 d01 d10 d10 d01 d01 d12 T3 d10 d21 x2[0,0,0] d10 Q+",
       0, false},
      // The same memory, the self's node lost twice over: n1 of the basic
      // forms, P there, sends Q a port. Q moves n0 -> n3 -> n2, and n3 is
      // lost with 64 companions, then n2 with 64 more, after n2 passed the
      // event of Q's proxy on n0 on to P: it re-points P at Q's lost self on
      // n3 after n1 saw n3 lost. n0 erases that proxy at n3's loss as it
      // waits for P's answer, keeps it among those ended unanswered, and at
      // the answer has n1 hear the self dead. The 128 companions' proxies on
      // n0, each sent to only from its own lost node, are kept apart
      // (SenderGoneWithSelf) and push nothing out: 0 to 300 companions end
      // well; without it, this script fails from 32 (seed 4,240,000,037,947,
      // P fixed).
      {"a proxy ended at its peer's loss, answered after two losses with many at once",
       "n4 b1 k64 p1 q0 Q>3 P* d10 d03 d01 d30 d10 d03 T0 Q>2 d32 d03 x3[0,0,1,0] d30 d31 d32 "
       "x2[0,1,0,0] d01 d21",
       0, false},
      // The same memory, a proxy ended at a self alone: n3 of
      // the basic forms. Q moves n2 -> n1 -> n2 -> n3 and P n0 -> n2 -> n3,
      // and n1 is lost with 64 companions, P's 1 on its way to Q's proxy on
      // n2. At n1's loss n2 ends that proxy, which forwarded nothing, has n3
      // hear its self's peer (P's proxy on n2) dead, and keeps it among those
      // ended unanswered for P's answer (ClosingAtAnswerAfterSelfAlone); the
      // companions' proxies there, each erased at its node's loss while it
      // waited (AnsweredAfterEndTellsPeerDead, peer's node lost), push it out
      // before P answers with its last 1, so Q never has the closing at 0
      // behind P's closing at 1 and waits for the 1 that went with the proxy
      // (seed 2,020,000,025,073, P moving, 64:300 companions; it passes from
      // 0 to 63 companions, as does this script). The answer, which names
      // only the proxy, is the one event behind P's closing, and a sender of
      // the basic forms may never send it, so only an entry kept until then,
      // for ever where none comes, could tell Q (Listed limits). It fails
      // alike at 65 and 300. No port on n2 outlives the loss to hold it:
      // the proxy and P's proxy there both go; nor can the companions'
      // entries be spared, their senders maybe gone on unseen past their
      // lost node to one of the basic forms. It ends well at any number:
      // they are kept apart, the senders named on their lost nodes alone
      // (SenderGoneWithSelf), and push out none of the others.
      {"a proxy ended at a self alone, answered after many losses at once",
       "n4 b3 k64 p0 q2 Q>1 d21 d12 d21 d10 d02 P>2 d21 d02 d20 d02 T0 d21 Q>2 d12 d21 T2 T1 d12 "
       "d22 Q>3 d23 d32 P>3 d23 x1[0,0,0,0] d23 d32 d32 T4 P+",
       0, false},
      // The sender gone on unseen past its lost node: n4 of the basic forms.
      // Q on n2 sends 1 to P on n1, P moves to n3 and Q to n4; P's proxy's
      // event goes n3 -> n2 -> n4 and n2 is lost, keeping it on its channel
      // to n4, then n3. n1 ends that proxy at n3's loss, every route of Q's
      // there on n2, lost; n4 handles n3's loss before n2's channel brings
      // the event, which re-points Q at P's dead self. The proxy's entry,
      // kept among those whose senders were last seen on a lost node, has
      // n1 tell n4 the self dead at Q's answer, and Q sees its peer closed
      // (held so, though the basic forms alone leave Q waiting).
      {"a proxy ended at its peer's loss, its sender gone on unseen past a lost node",
       "n5 b4 p1 q2 Q+ d21 P>3 d13 T0 d31 Q>4 d24 T1 d42 d13 d13 d32 x2[0,0,0,0,2] d21 "
       "x3[0,0,0,0,0] d31 d34 d24 d24 d24 d41 d41",
       0, false, 0, true},
      // No node of the basic forms, past the memory of lost nodes: the pipe
      // on n1; Q moves n1 -> n2 -> n0 -> n3, P n1 -> n0 -> n3, and n2 is
      // lost with 215 companions. P comes to n3 ended, its last the 1 Q
      // sent, which is still on its way to P's proxy on n0 through P's
      // first proxy on n1. The event of Q's first proxy re-points P at Q's
      // self on n2, which n3 no longer remembers lost and so takes for a
      // node of the basic forms not yet introduced: it announces P dead in
      // place of a closing (EndedAtBasicSelf), n0 erases P's proxy before
      // the 1 comes and drops it, and P, its last still 1, waited for it
      // (seed 1,290,000,165,563, P moving, 215 and 216 companions alone).
      {"an ended port announced dead to a self past the memory of lost nodes, its last on its way",
       "n5 k215 p1 q1 Q>2 P* d12 d21 T0 Q>0 d20 d12 d02 T1 P* P* d12 Q+ d20 x2[2,0,0,0,0] d23 "
       "d01 P* d21 d30 d03 P>0 d20 Q>3 d24 d03 d40 d20 d31 d30 d10 d30 d03 d13 d20 d10 d01 d03 "
       "d01 d31 d30 d10 d10 d10 d30 d30 d10 d10 d30 d10 d10 d10 d10 d30 d30 d10 d10 d10 d10 "
       "d30 d30 d10 d10 d10 d10 d30 d30 d30 d30 d30 d30 d10 d10 d30 d10 d30 d10 d30 d10 d30 "
       "d10 d10 d30 d30 d10 d10 d10 d30 d10 d30 d30 d30 d10 d10 d10 d30 d10 d30 d30 d10 d10 "
       "d10 d30 d30 d30 d30 d10 d10 d30 d30 d10 d10 d30 d30 d10 d10 d30 d10 d10 d10 d30 d10 "
       "d10 d10 d30 d30 d10 d30 d30 d10 d30 d30 d10 d10 d10 d10 d30 d10 d30 d10 d30 d30 d10 "
       "d30 d30 d10 d10 d10 d30 d10 d10 d10 d10 d30 d10 d10 d30 d10 d10 d30 d10 d10 d10 d10 "
       "d30 d10 d10 d30 d30 d30 d30 d30 d10 d10 d10 d30 d30 d10 d10 d30 d10 d10 d30 d30 d10 "
       "d30 d30 d10 d10 d10 d30 d30 d10 d30 d10 d30 d30 d30 d30 d30 d30 d30 d10 d30 d10 d10 "
       "d30 d30 d10 d10 d30 d10 d10 d30 d30 d10 d30 d30 d10 d10 d30 d10 d10 d30 d30 d30 d30 "
       "d10 d30 d30 d30 d10 d30 d30 d30 d30 d30 d30 d10 d10 d10 d10 d30 d10 d10 d30 d30 d10 "
       "d30 d10 d10 d30 d10 d10 d30 d30 d30 d10 d10 d30 d10 d30 d30 d30 d30 d30 d30 d30 d10 "
       "d10 d30 d30 d30 d30 d10 d10 d30 d10 d30 d10 d10 d30 d30 d10 d10 d30 d30 d30 d10 d30 "
       "d30 d30 d30 d10 d10 d10 d10 d30 d30 d10 d30 d10 d30 d30 d10 d30 d10 d30 d30 d30 d30 "
       "d10 d30 d10 d10 d10 d30 d10 d30 d10 d30 d30 d30 d30 d10 d10 d10 d10 d30 d10 d10 d30 "
       "d10 d10 d10 d30 d10 d30 d10 d30 d10 d10 d30 d30 d10 d30 d10 d10 d10 d30 d10 d30 d10 "
       "d10 d30 d30 d30 d30 d10 d10 d10 d10 d30 d30 d10 d30 d10 d10 d10 d10 d30 d30 d30 d30 "
       "d10 d30 d10 d10 d10 d10 d10 d30 d30 d30 d10 d10 d10 d10 d10 d30 d10 d30 d10 d10 d30 "
       "d10 d10 d30 d30 d30 d10 d30 d30 d30 d30 d30 d10 d30 d30 d10 d30 d10 d30 d10 d10 d10 "
       "d10 d10 d10 d10 d10 d30 d30 d30 d10 d10 d30 d10 d10 d10 d10 d30 d10 d30 d30 d10 d30 "
       "d10 d30 d30 d30 d10 d30 d30 d30 d30 d10 d30 d30 d30 d10 d03 d10 d10 d03 d30 d10 d30 "
       "d10 d03 d10 d10 d10 d30 d30 d30 d30 d30 d30 d10 d10 d10 d10 d10 d10 d10 d10 d10 d30 "
       "d10 d10 d10 d10 d10 T2 d10 P>3",
       0, false},
      // So too with the 1 on its way behind the event: Q on n1 sends 1 and
      // moves to n2, P n0 -> n3, and n1 and n2 are lost, n2 with 275
      // companions. The lost proxy's event re-points P at Q's self on n2,
      // taken for a node of the basic forms, and P is announced dead; the 1,
      // which P's proxy on n0 forwarded behind that event, comes ahead of
      // that proxy's word that it forwarded all, and P reads it before it
      // ends, where it ended at once short of it (seed 530,000,001,550, P
      // moving, 64:300 companions).
      {"an ended port announced dead to a self past the memory of lost nodes, its last behind",
       "n5 k275 p0 q1 P+ Q+ Q>2 d12 x1[1,0,0,0,0] d10 d12 d10 P>3 x2[67,0,0,0,0]", 1, false},
      // The pipe made with Q on the basic node (n0); Q moves to n1, beside
      // P's first port, and P n1 -> n3 -> n1 sends 1 from n1 through Q's
      // proxy on n0. Q, re-pointed past that port at P on n3 and then at P
      // here, follows it back here (NoteBasicReferrerFedFrom, beside), so
      // n3's loss spends no route through the proxy, and Q reads the 1
      // where it ended short of it (seed 530,000,018,393, P moving, 0 and
      // 64:300 companions).
      {"a peer followed back beside the port feeds the basic proxy from here",
       "n4 b0 p1 q0 P>3 d13 Q>1 T0 d31 P>1 d01 d13 d31 d13 d10 d31 T1 d31 d01 d10 T2 P* d01 d11 "
       "d13 x3[0,2,0,0] d10 Q* d01",
       0, false, 1},
      // Still open, the same with P moved on from n3 to n4: Q, re-pointed
      // past P's first port at P's self on n3, sees n3 lost and ends its
      // side as at its peer's loss, its closing counting nothing, ahead of
      // the 1 P sends from n4 through Q's proxy on n0, which never passed
      // n3. Q cannot tell at the loss that P went on: nothing has named
      // P's self on n4 to it, the word for P's proxy on n3 not yet sent
      // (built from seed 530,000,018,393's script; it drops the 1 alike
      // without the rule above).
      {"a peer moved on from the lost node, its last through the basic proxy",
       "n5 b0 p1 q0 P>3 d13 Q>1 T0 d31 P>4 d01 d13 d34 d13 d10 d31 d43 d41 T1 d31 d01 d10 T2 d43 "
       "d41 d14 d34 d31 d13 P+ d40 d40 d01 x3[0,0,0,0,0] d31 d11 d10 d01 d01 d10 d01 d10 d01 "
       "d04 d40 d14 d41 Q* d01 d10 d40 d04",
       0, true, 1},
      // Every pair marked only at its first event ("L"), as where a port is
      // sent to a node not yet introduced: Q moves n4 -> n3 -> n1 and sends
      // 1 from n3, which is lost with it. n3, then n1, pass Q's proxies'
      // events on to P on n2 before either has had an event from n2, so
      // both go in the basic forms, with no first number: n1 becomes a
      // route with no start. n1's flagged event for the lost proxy, which
      // says first 2, finds P re-pointed past that proxy already; P takes
      // the 2 as n1's start and ends after what came, where it waited for
      // the 1 for ever (StartNamedLateByNewSelf; seed 2,600,000,000,684, P
      // fixed, 0 and 64:300 companions).
      {"a lost proxy's later self named in the basic forms to a node not yet introduced",
       "n5 L p2 q4 Q>3 d43 d34 T0 d43 Q+ d32 Q>1 d31 d13 d31 x3[0,0,0,0,0]", 0, false},
      // Marked as above, with n3 of the basic forms: the pipe made on n1 and
      // n4, Q moves n4 -> n0 -> n3 and P n1 -> n3, Q sends 1-2 from n3 to P's
      // proxy on n1, and n4 is lost. n1 has never had an event from n4, so
      // takes it for a node of the basic forms until it learns of the loss;
      // with n1 and n4 alone marked at setup, P reads 1-2 and is told. Here no
      // flagged event reaches a port re-pointed already, so
      // StartNamedLateByNewSelf cannot act. Q's proxy on n0 passed the event of
      // Q's first proxy on to P on n1, from where Q was then re-pointed at P
      // beside it: n3 hears Q dead in place of a closing, and P beside it, and
      // P ends after what it had read, none; the 1-2, on their way by n1, go
      // though they never passed n4 (SelfsPeerBesideIt, followed from where it
      // was passed; seed 2,600,000,006,095, P moving, 64:300 companions; it
      // failed with none).
      {"a proxy's event passed on in the basic forms to a node not yet introduced, a basic self",
       "n5 b3 L p1 q4 P>3 Q>0 d40 d04 T1 d40 d13 d31 d13 Q>3 d34 d40 d03 d30 T2 Q+ Q+ "
       "x4[0,0,0,0,0]",
       0, false},
      // Marked as above, the flagged event passed on by the new self's later
      // self: the pipe on n2; Q moves n2 -> n1 -> n3 -> n2 and sends 1 from
      // n1, which is lost with it. n3 passes its proxy's event, first 2, on
      // to P before it has had an event from n2. In the basic forms alone
      // it said no first number: n3 became a route with no start, which
      // the lost proxy's flagged event, passed on to P by Q's self on n2,
      // did not mend (StartNamedLateByNewSelf acts on one from n3), and P
      // waited for the 1 for ever after Q's closing. Written with its
      // extended form, it waits for the introduction it asks for, which
      // says n2 reads that form, and so reaches P saying the 2; n1's loss
      // then ends P (FormsPickedAtIntroduction; seed
      // 2,640,000,003,725, P fixed, 0 and 64:300 companions, and with no
      // node of the basic forms).
      {"a lost proxy's later self named before its introduction, its flagged event passed on "
       "by a later self",
       "n4 L p2 q2 Q>1 P* d21 T0 d12 d21 Qr d21 d12 Q+ Q>3 d13 d31 T1 d13 d12 Q>2 d32 "
       "x1[0,0,0,0]",
       0, false, 1},
      // Marked as above, past the memory of lost nodes: P moves n1 -> n0, Q
      // n0 -> n3 -> n2, and n1 is lost with 220 companions, so n3 and n2
      // write to n1 (UnmarkedPeerNodeIsWrittenTo). Q went to n2 before the
      // two were introduced, so Q's proxy on n3 keeps Q's peer at n1 as a
      // self of the basic forms would have it, and n3 then passes Q the
      // flagged event that re-points it at P. Told the loss again, n3 had
      // that proxy announce n1's proxy dead to n2 in place of closing Q's
      // side, and Q, re-pointed past it, was told by nobody; n2 is marked
      // by then, so the proxy closes Q (EndProxyAtBasicSelfsDeadPeer,
      // marked since; seed 2,640,000,027,030, P moving, 64:300 companions).
      {"a proxy's self sent before its node was introduced, re-pointed since, told the loss "
       "again",
       "n4 k220 L p1 q0 P>0 d10 x1[0,0,0,0] Q>3 d13 d03 T1 Q>2", 0, false},
      // So too with the sides swapped, and a node of the basic forms: P's
      // proxy on n3 announced Q's peer dead to n4 in place of closing P
      // there (seed 2,640,000,032,154, P moving, 64:300 companions).
      {"the same, the sides swapped",
       "n5 b2 k272 L p0 q2 Q>1 d21 T0 Q>0 x2[0,0,0,0,0] d23 P>3 d03 T2 P* P>4 d10", 0, false},
      // So too with Q's proxies' events passed on in the basic forms to n1
      // and n3 first: Q's proxy on n4 (seed 2,640,000,023,997, P moving,
      // 64:300 companions).
      {"the same, the proxies' events passed on in the basic forms first",
       "n5 k278 L p3 q0 Q>3 d03 d30 T0 d03 d33 Q>4 d34 P+ d43 T1 Q>1 P>2 d34 d34 d32 d41 T3 d23 "
       "P+ d41 d32 d23 P>1 d21 x2[0,0,0,1,0] d13 d23",
       0, false},
      // Marked as above, past the memory of lost nodes: P on n4 sends 1 and
      // moves to n0, Q n2 -> n1, and n4 is lost, then n2, each with 253
      // companions. Q's proxy on n2 passes P's proxy's event, first 2, on to
      // Q's self on n1, not yet marked there. In the basic forms alone Q
      // would be re-pointed at P on n0 with no route from n4 known to start
      // before the 2, n4 past what n1 remembers lost, and Q, closed after 1,
      // would wait for the 1 that went with n4. Written with its extended
      // form, picked at n1's introduction, the event says the 2, and n4's
      // loss ends Q (FormsPickedAtIntroduction). Apart from that, P, moved
      // on to n3 with its peer's self on n2 past what n3 remembers lost, is
      // told that loss again as n3 writes n2, and ends as it would had n3
      // known the loss as it came, Q hearing the end
      // (WrittenPastMemoryActsAsLost, peer). Seed 2,640,000,031,300, P
      // moving, 64:300 companions; it passes at 0-300.
      {"a lost proxy's event passed on before the self's introduction, past memory",
       "n5 k253 L p4 q2 P+ Q>1 P>0 d40 d04 T1 d40 d02 d21 d21 x4[0,0,0,0,0] d40 P>3 "
       "x2[101,1,0,0,0]",
       0, false},
      // Marked as above, past the memory of lost nodes: Q moves n1 -> n0 ->
      // n2 -> n1 and P n0 -> n4 after sending 1, and n3, then n2, are lost
      // with 142 companions. P, arriving on n4, is re-pointed at Q's self on
      // n2, past what n4 remembers lost, then by that self's flagged event
      // at Q on n1; n4 has had no event from n2 or n1 and writes each only
      // PortAccepted (UnmarkedPeerNodeIsWrittenTo). Q's proxy on n0,
      // re-pointed at the lost self on n2, drops the 1 it forwards, and Q,
      // closed after 1, waited for it for ever: the write to n1, the later
      // one, took the place of n2 in what P kept written. P now keeps both,
      // and told n2's loss again, re-pointed past it since, ends as it would
      // have had n4 known the loss when named, Q hearing the end
      // (WrittenPastMemoryActsAsLost, AskPeerHeld, peer; seed
      // 2,640,000,028,906, P moving, 64:300 companions; it failed from 32
      // companions a loss and passes at 0-300).
      {"a port re-pointed at a self on an unmarked node past memory, not asking it",
       "n5 k142 L p0 q1 Q* d10 Q>0 d10 d01 T0 d10 d01 d10 Q>2 d02 d20 P* d02 x3[0,0,0,0,0] T1 "
       "d32 d30 d00 Q>1 d21 P>4 x2[112,0,0,0,0]",
       1, false},
      // Marked as above: P moves n4 -> n1, and n1 is lost with exactly 64
      // companions; n4 announces P's proxy dead, and n2 its companions'
      // proxies. Q moves n2 -> n0; by then those broadcasts have pushed P's
      // proxy out of what n0 remembers dead, so n0, marked with n4, asks it
      // whether it holds P's proxy (AskPeerHeld), and Q moves on to n3
      // before the answer. n3, not yet marked with n4, writes it only
      // PortAccepted, and its own memory lost the death too: Q waited on the
      // dead proxy for ever, Q's proxies on n0 and n2 left. The answer that
      // n4 holds no such port comes to Q's proxy on n0 after Q moved on;
      // that proxy passes it to n3 as P's proxy's announcement, which ends
      // Q, still pointing at it, after what it read
      // (NotHeldPassedBehindSelf; seeds 2,640,000,007,918 and
      // 2,640,000,030,700, P moving, 64 companions, with and without a node
      // of the basic forms).
      {"an answer that a peer is not held reaching the proxy of a self moved on",
       "n5 k64 L p4 q2 P>1 x1[0,0,0,0,0] d12 Q>0 d20 d14 d20 d20 d40 d20 d20 d20 d20 d20 d20 "
       "d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 "
       "d20 d20 d20 d20 d20 d20 d20 d40 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d40 d20 "
       "d40 d20 d20 d20 d20 d20 d20 d20 d20 d40 d20 d20 d20 d20 d20 d20 d20 d20 T1 Q>3",
       0, false},
      // So too with the sides swapped (seed 2,640,000,011,400, P moving, 64
      // companions).
      {"the same, the sides swapped",
       "n5 k64 L p2 q4 Q>1 x1[0,0,0,0,0] d14 d12 d20 d20 P>0 d20 d20 d20 d20 d20 d40 d20 d20 "
       "d20 d20 d20 d40 d20 d20 d40 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d40 d20 d20 d20 "
       "d20 d20 d40 d20 d20 d20 d20 d20 d20 d20 d20 d40 d20 d20 d20 d20 d20 d40 d20 d20 d20 "
       "d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d40 d20 d40 "
       "d20 T1 P>3",
       0, false},
      // n4 of the basic forms. Q moves n1 -> n4 -> n0 -> n3 and P n0 -> n4;
      // P sends 1-4 from n0 to Q's proxy on n1, which forwards all of them
      // to Q on n4 before n1 is lost. P's proxy on n0 re-pointed P from n1
      // at Q's proxy on n4, and Q's proxy on n0 came from that one: nothing
      // of the pipe went with n1, 1-4 still on their way from n4 as n0
      // hears of the loss, and Q reads them all, the pipe going on.
      {"all a basic proxy's lost feeder sent forwarded before the loss",
       "n5 b4 p0 q1 x2[0,0,0,0,0] Q* Q>4 d20 P* d10 d01 d01 d14 P+ P+ d01 d41 d14 P+ T0 Q+ d14 "
       "Pr P>4 d40 d40 d01 d01 d01 Q+ d04 d04 d40 d14 d14 d14 Q>0 x1[0,0,0,0,1] d40 d04 d04 d04 "
       "d44 d40 T2 Q>3",
       3, false, 4},
      // P moves from n0, of the basic forms, to n1 as Q moves n1 -> n2 ->
      // n0. P passes its proxy's event to Q's proxy beside it, which passes
      // it on through n2 to Q, re-pointing Q at P before n2 is lost. n1,
      // which passed that event to n2, asked the proxy to send it again,
      // and sent again it went between P and Q, which no longer pointed at
      // the proxy, for ever. P ends at the loss, its peer going with it, and
      // tells the proxy its end, so the proxy is not asked again
      // (BasicProxyAsksAgain, new self here; seed 2,950,000,015,947, P
      // moving, with and without companions).
      {"a proxy's event that got out of a lost node, asked for again",
       "n3 b0 p0 q1 Q>2 d12 d21 P>1 T0 Q>0 d01 d12 d10 d01 d11 d20 T2 d02 d12 d20 d20 x2[1,0,0] Q*",
       1, false},
      // P moves from n0, of the basic forms, to n2 as Q moves n4 -> n3 ->
      // n0. n4 passes P's proxy's event on to n3, which passes it to Q,
      // re-pointing Q at P before n3 is lost; n4 has the proxy send it
      // again, and n2 ends P at the loss, announced dead, and the proxy in
      // n0's stead. P passes the copy sent again to Q, which passes it back,
      // and passed again it went between them for ever: P passes it only
      // once to the peer it points at (PassObserveProxyOn, announced, proxy ended
      // here, once; seed 3,130,000,026,038, P moving, 64:300 companions).
      {"a proxy's event sent again, passed by an end announced dead",
       "n5 b0 p0 q4 P+ P+ Q>3 d43 d34 T0 P>2 d43 Q>0 d02 d20 d02 d04 d24 d43 d30 d30 d03 d30 d30 "
       "d43 d00 x3[2,0,0,0,0] d02",
       0, false},
      // n4 of the basic forms, n0 the broker. Q moves n3 -> n1, P n0 -> n4
      // -> n0, and n3 is lost with Q's first proxy. Q sends 1 and then its
      // flagged event to P's first proxy on n0, which forwards the 1 to n4
      // and, unable to pass the event on, ends the pipe there, telling Q
      // nothing more comes. Q tells P's self of the end through P's proxy
      // on n4, and that closing reaches n4 ahead of the 1: counting only
      // what Q sent that peer before, it dropped the 1, which no loss
      // touched. It counts what went before the event, and P reads it
      // (CountKnownThroughBasicProxy, peer found gone).
      {"a closing through a basic proxy counting what went before the event that found the peer gone",
       "n5 b4 p0 q3 Q>1 P>4 d04 T1 d31 d13 d40 d04 P+ d31 x3[0,0,0,0,0] d10 P>0 T0 Q+ d31 d40 T2 "
       "d04 d04 d40 h04 P* d10 d10 d01 . . . . . . .",
       1, false},
      // n0 of the basic forms, the broker. Q moves n1 -> n0 -> n1 -> n0 and
      // P n0 -> n2, and n2 is lost. n1 hears P's proxy on n0 dead and ends
      // there both Q's first proxy, its self on n0 moved on to n1, and the
      // proxy Q's later self left on n1 as it went on to n0, and is lost
      // behind the first word it sends. That self, taken up pointing at the
      // proxy n0 erased before it came, hears of the end only from the
      // closing of its proxy on n1, which goes first (SelfOnItsWayToldFirst):
      // n0 keeps no memory of the proxy it erased. Seed 3,900,000,167,413,
      // P moving.
      {"a self on its way to a basic node, its closing ahead of another proxy's words",
       "n3 b0 p0 q1 Q>0 P>2 d10 T0 d02 d20 d01 Q>1 d01 d02 T2 d21 x2[0,0,0] d20 Q>0 d10 d01 "
       "x1[4,0,0] d10 d10 d10 d10 T3 Q+",
       0, false},
      // Still open, the same where n1 hears of n2's loss first: it ends Q's
      // first proxy but not the later self it sent on, so nothing it sends
      // names the proxy that self points at; its first word names P's self
      // on n2, from the event the first proxy passed toward its own self,
      // which never reached the later one. Ended first at the loss, the
      // later self's word would have to name its given peer, or the peer
      // that event named once passed on to it, and only one gets out.
      {"a self on its way to a basic node not ended with its first proxy",
       "n3 b0 p0 q1 Q>0 P>2 d10 T0 d02 d20 d01 Q>1 d01 d02 T2 d21 x2[0,0,0] d20 Q>0 d21 d10 "
       "x1[4,0,0] d10 d10 d10 d10 T3 Q+",
       0, true},
      // Still open: n0 of the basic forms, the broker, where P stays. Q
      // moves n4 -> n2 -> n1 -> n0, beside P, and n1 is lost. P points at
      // Q's proxy on n2, re-pointed there by the event of Q's first proxy
      // on n4, which said after that it forwarded all; the event of the
      // proxy on n2 came back unanswered and went again toward n1. That
      // proxy dies with its peer there, and its announcement ends P; Q on
      // n0, pointing at P, is told by nobody: n0 ends no port at the death
      // of its own, nor tells a port's peer of its end. The proxy's self,
      // accepted on the lost node, may have gone on unseen with P as its
      // peer (AnnouncePeersGivenToLost acts only for a self not accepted or
      // a given peer dead or here), but P announced dead in n0's stead would
      // end Q alone where the event sent again had gone through n1 before
      // the loss and re-pointed P past it at Q, its answer still on its way;
      // held for that answer, the word would wait for ever where the event
      // went with n1. Seed 3,900,000,115,911, P fixed.
      {"a basic sender ended by its proxy's death, the proxy's self gone on beside it",
       "n5 b0 p0 q4 Q>2 P* d42 T0 Q>1 d24 d21 T1 d12 d21 d04 d10 d42 d40 d21 d04 d10 d42 d04 d04 "
       "d24 d21 Qr d42 d42 Q>0 d21 d21 d10 T2 x1[2,0,0,0,0] d42 d10 d10",
       0, true},
      // n0 of the basic forms. Q moves n4 -> n2 and P, re-pointed at Q by
      // the event of Q's proxy on n4 that Q passed on, moves n0 -> n2; Q
      // sends 1 to P's proxy on n0, which forwards it to P on n2; n4 is lost
      // and P moves on to n0, its proxy on n2 buffering with the 1. Q's
      // flagged event is answered that nothing more comes, and Q ends, its
      // closing counting the 1 on its way to that proxy beside it. Announced
      // dead for having passed that event on, Q would end P on n0 ahead of
      // the 1 and the closing, and P would wait for the 1 it refused; not
      // announced, P reads it and is told (BasicSelfHeldHere, closing on its
      // way; seed 3,820,000,017,679, P moving).
      {"a closing on its way to a proxy buffering for a basic self, not overtaken by a death",
       "n5 b0 p0 q4 Q>2 d42 d24 d42 P* d20 P>2 d02 d20 T0 Q* d02 d04 d22 T1 d20 x4[0,0,1,0,0] "
       "P>0 d42 d02",
       1, false, 1},
  };
  for (size_t i = GetParam(); i < std::size(kCases); i += kTableShards) {
    const auto& c = kCases[i];
    SCOPED_TRACE(c.what);
    ExpectScriptEndsWell(c.script, c.p_reads, c.q_reads, c.open, !c.strict);
  }
}

// A port re-pointed at a proxy announced dead by an event still on its way,
// or arriving with its peer on one, ends however many other proxies were
// announced dead after it (An:k: node n hears k more announcements): it
// asks the proxy's node, which no longer holds it, rather than what its
// own node remembers.
TEST(PortsScheduleTest, APortPointedAtADeadProxyLateEndsAfterAnyNumberOfAnnouncements) {
  QuietLogs quiet;
  const struct {
    const char* script;
    // The node that hears the announcements, and what follows them.
    int node;
    const char* then;
  } kCases[] = {
      // Q moves n3 -> n0 -> n1 and n1 is lost with Q's carrier; the event
      // for the proxy on n3 re-points P at the proxy on n0, beside it.
      {"n4 p0 q3 Q>0 d30 T0 d03 d30 Q>1 x1[0,0,0,0] d10", 0, ""},
      // Q moves n4 -> n0 -> n2 and n2 is lost; the event for the proxy on n4
      // re-points P, on n1, at the proxy on n0 after n1 heard it is dead.
      {"n5 p1 q4 P+ d14 Q>0 d40 d04 T0 Q>2 d02 d20 d40 d40 d02 d02 d02 d21 x2[0,1,0,0,0] d20 "
       "d01",
       1, ""},
      // Q moves n1 -> n2 -> n0 and on to n1, of the basic forms, which is
      // lost; n0 announces Q's proxy there dead at n2's flagged event, then
      // P there is re-pointed at it, before n0 sees the loss.
      {"n3 b1 p0 q1 Q>2 d12 d21 T0 d12 d20 Q>0 d20 d02 T1 d20 Q>1 x1[0,0,0] d12 d20", 0, ""},
      // Q moves n0 -> n1 and n1 is lost with Q's carrier; P moves n2 -> n0,
      // which announced Q's proxy there dead.
      {"n3 p2 q0 Q>1 x1[0,0,0] d10", 0, "P>0"},
      // Q moves n0 -> n3 and n3 is lost with Q's carrier; P moves n1 -> n2,
      // which heard Q's proxy on n0 is dead.
      {"n4 p1 q0 Q>3 x3[0,0,0,0] d30 P>2 d02", 2, ""},
  };
  for (const auto& c : kCases) {
    for (int count : {65, 1000}) {
      const std::string script = std::string(c.script) + " A" + std::to_string(c.node) + ":" +
                                 std::to_string(count) + (*c.then ? " " : "") + c.then;
      SCOPED_TRACE(script);
      ExpectScriptEndsWell(script);
    }
  }
}

// Q on L0 sends 1-2, which are held back; it moves to N and sends 3-5 the
// moment it arrives; it moves on to L. N is lost after each number of
// events, with what it wrote still to come, and 1-2 come before or after
// the loss: all five are read every time.
TEST(PortsScheduleTest, MessagesFromANodeLostAfterSendingAreReadAtEveryTiming) {
  QuietLogs quiet;
  for (bool held_past_loss : {false, true}) {
    for (int events = 0; events <= 30; ++events) {
      SCOPED_TRACE(testing::Message() << events << " events before the loss"
                                      << (held_past_loss ? ", 1-2 after it" : ""));
      std::string script = "n4 p0 q1 h10 Q+ Q+ Q>2 d12 T0 Q+ Q+ Q+ Q>3 d23 T1";
      if (!held_past_loss)
        script += " u10";
      for (int i = 0; i < events; ++i)
        script += " .";
      script += " x2[9,9,9,9] u10";
      ExpectScriptEndsWell(script, 5);
    }
  }
}

// Q moves n0 -> n1 -> n2 -> n0 ... a thousand times, each carrier taken up
// and sent on the moment it arrives, while P on n0 and Q send one message
// a move; each channel delivers in turn what it held, so each proxy's event
// chases the moving end. Every message is read in order, and only P and Q
// are left: no proxy of the chain stays.
TEST(PortsScheduleTest, AThousandMovesAmongThreeNodesDeliverAllAndLeaveTwoPorts) {
  QuietLogs quiet;
  // Under a sanitizer a quarter, still well past where a chain grew.
  constexpr int kMoves = 1000 / kScheduleShareDivisor;
  ModelNetwork network(3, -1, nullptr);
  network.set_max_events(10 * 1000 * 1000);
  PortRef p, q;
  ASSERT_EQ(OK, network.node(0).CreatePortPair(&p, &q));
  int at = 0;
  for (int move = 1; move <= kMoves; ++move) {
    const int to = (at + 1) % 3;
    PortRef from_end, to_end;
    ASSERT_EQ(OK, network.node(at).CreateUninitializedPort(&from_end));
    ASSERT_EQ(OK, network.node(to).CreateUninitializedPort(&to_end));
    ASSERT_EQ(OK, network.node(at).InitializePort(from_end, NodeNameOf(to), to_end.name()));
    ASSERT_EQ(OK, network.node(to).InitializePort(to_end, NodeNameOf(at), from_end.name()));
    ASSERT_EQ(OK, network.node(at).SendMessage(from_end, NewUserMessage("C", {q.name()})));
    ASSERT_EQ(OK, network.node(0).SendMessage(p, NewUserMessage("P" + std::to_string(move))));
    // What the carrier's channel held before it comes first.
    PortStatus status;
    while (network.node(to).GetStatus(to_end, &status) == OK && !status.has_messages &&
           network.DeliverFrom(at, to)) {
    }
    ASSERT_TRUE(TakeCarriedPort(network.node(to), to_end, &q)) << "move " << move;
    EXPECT_EQ(OK, network.node(at).ClosePort(from_end));
    EXPECT_EQ(OK, network.node(to).ClosePort(to_end));
    at = to;
    ASSERT_EQ(OK, network.node(at).SendMessage(q, NewUserMessage("Q" + std::to_string(move))));
    size_t held[3][3];
    for (int a = 0; a < 3; ++a) {
      for (int b = 0; b < 3; ++b)
        held[a][b] = network.Pending(a, b);
    }
    for (int a = 0; a < 3; ++a) {
      for (int b = 0; b < 3; ++b) {
        for (size_t i = 0; i < held[a][b]; ++i)
          network.DeliverFrom(a, b);
      }
    }
  }
  network.DeliverAll();
  ASSERT_FALSE(network.storm());
  std::string expected_at_p, expected_at_q;
  for (int move = 1; move <= kMoves; ++move) {
    expected_at_p += "Q" + std::to_string(move);
    expected_at_q += "P" + std::to_string(move);
  }
  EXPECT_EQ(expected_at_q, ReadAll(network.node(at), q));
  EXPECT_EQ(expected_at_p, ReadAll(network.node(0), p));
  size_t ports = 0;
  for (int i = 0; i < 3; ++i)
    ports += network.node(i).GetPortCount();
  EXPECT_EQ(2u, ports) << "most hops an event made: " << network.most_hops();
  EXPECT_EQ(OK, network.node(0).ClosePort(p));
  EXPECT_EQ(OK, network.node(at).ClosePort(q));
  network.DeliverAll();
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(0u, network.node(i).GetPortCount()) << i;
}

// Honest events of the three shapes made-up ones go round in between a new
// node and one limited to the basic forms (n1): an ObserveProxy from n1 to
// a port on n0 whose peer is there, which goes back there, where a proxy,
// the port's peer, stops it and goes. It comes from the node the port came
// from, naming a proxy and a self elsewhere (P moves n2 -> n3 -> n1 -> n0
// before its first proxy's event comes); names a self there (Q moves n1 ->
// n2 -> n3 -> n1, its last proxy's event first); or names the port itself
// from a proxy there (a merge on n1). Only the two ends are left, and they
// talk.
TEST(PortsScheduleTest, HonestEventsFromABasicNodeToAPortWhosePeerIsThereGoBack) {
  enum Shape { kFromWhereItCame, kNamingASelfThere, kNamingThePortFromThere };
  for (Shape shape : {kFromWhereItCame, kNamingASelfThere, kNamingThePortFromThere}) {
    SCOPED_TRACE(shape);
    ModelNetwork network(4, 1, nullptr);
    network.set_max_events(1000);
    auto remote_pair = [&network](int n0, PortRef* p0, int n1, PortRef* p1) {
      ASSERT_EQ(OK, network.node(n0).CreateUninitializedPort(p0));
      ASSERT_EQ(OK, network.node(n1).CreateUninitializedPort(p1));
      ASSERT_EQ(OK, network.node(n0).InitializePort(*p0, NodeNameOf(n1), p1->name()));
      ASSERT_EQ(OK, network.node(n1).InitializePort(*p1, NodeNameOf(n0), p0->name()));
    };
    // Only the carrier's channel delivers, until it is taken up.
    std::vector<std::pair<int, PortRef>> carriers;
    auto move = [&](PortRef* port, int at, int to) {
      PortRef from_end, to_end;
      remote_pair(at, &from_end, to, &to_end);
      ASSERT_EQ(OK, network.node(at).SendMessage(from_end, NewUserMessage("C", {port->name()})));
      while (network.DeliverFrom(at, to)) {
      }
      ASSERT_TRUE(TakeCarriedPort(network.node(to), to_end, port));
      carriers.push_back({at, from_end});
      carriers.push_back({to, to_end});
    };
    PortRef p, q;
    if (shape == kFromWhereItCame) {
      remote_pair(2, &p, 1, &q);
      move(&p, 2, 3);
      move(&p, 3, 1);
      move(&p, 1, 0);
    } else if (shape == kNamingASelfThere) {
      remote_pair(0, &p, 1, &q);
      move(&q, 1, 2);
      move(&q, 2, 3);
      move(&q, 3, 1);
      // The last proxy's event comes round to P while P points at the first,
      // which passes it to the one it stops at; then the first one's event.
      for (const auto& link : {std::make_pair(1, 3), {3, 1}, {1, 0}, {0, 1}, {1, 2}, {2, 1},
                               {1, 2}, {2, 3}, {3, 1}, {1, 0}}) {
        network.DeliverFrom(link.first, link.second);
      }
    } else {
      PortRef merged, m0;
      remote_pair(0, &p, 1, &merged);
      ASSERT_EQ(OK, network.node(1).CreatePortPair(&m0, &q));
      ASSERT_EQ(OK, network.node(1).MergeLocalPorts(merged, m0));
    }
    for (const auto& carrier : carriers)
      EXPECT_EQ(OK, network.node(carrier.first).ClosePort(carrier.second));
    network.DeliverAll();
    ASSERT_FALSE(network.storm());
    size_t ports = 0;
    for (int i = 0; i < 4; ++i)
      ports += network.node(i).GetPortCount();
    EXPECT_EQ(2u, ports);
    EXPECT_EQ(OK, network.node(0).SendMessage(p, NewUserMessage("P")));
    EXPECT_EQ(OK, network.node(1).SendMessage(q, NewUserMessage("Q")));
    network.DeliverAll();
    EXPECT_EQ("P", ReadAll(network.node(1), q));
    EXPECT_EQ("Q", ReadAll(network.node(0), p));
  }
}

// A node limited to the basic forms (n1 unless named) with new ones: ends moving to and
// from it, closing, and losses of it and of others.
TEST_P(PortsScheduleTableTest, ANodeLimitedToTheBasicFormsWorksWithNewOnes) {
  QuietLogs quiet;
  const struct {
    const char* script;
    bool open;
    // Open as the basic forms' own limit, which the sweep sets apart.
    bool basic_forms_own = false;
  } kScripts[] = {
      {"n3 b1 p1 q2 P+ Q+ Q>1 . . . T0 Q+ P+ P>2 . . . T1 P+ Q+", false},
      // Q's node n4 is lost as Q moves to n0, and n3 as P moves there from
      // n1 beside the basic node (n2): a closing ends, after what came, a
      // port waiting with nothing parked on routes no live node vouches for.
      {"n5 b2 p1 q4 Q>0 d40 x4[0,0,0,0,0] P+ d41 P>3 d40 d01 x3[0,1,0,0,0] d10 T0 Q>2", false},
      // P sends while Q moves n1 -> the basic node (n4) -> n3 -> n0, and n1
      // is lost with Q's first proxy: the notices of that loss let every
      // proxy go.
      {"n5 b4 p2 q1 P+ d21 P+ Q>4 d14 d21 d41 T0 Q>3 d43 d14 d14 d34 d14 x1[0,0,0,0,0] T1 d12 Q+ "
       "Q>0 d10",
       false},
      // Q moves n3 -> n0 -> the basic node (n2) -> n0, sending from n2,
      // which is lost: re-pointed by the event of Q's new self straight from
      // its node, P takes the routes there before it as sending nothing more.
      {"n4 b2 p1 q3 Q>0 d30 d03 T0 d30 Q>2 d01 d02 T1 d20 d02 Q+ d21 d10 Q>0 d20 x2[0,0,0,0] d20",
       false},
      // Q moves from the basic node (n4) to n3, back to n4, sends 1 there
      // and moves on to n1; n4 is lost with the 1. P on n0 has its route at
      // n3 from the 1, and the event of Q's proxy there came by n4 with no
      // number: that route, its sender gone on to the lost node, fills no
      // gap, and P ends after what came rather than wait on it.
      {"n5 b4 p0 q4 Q>3 d43 d34 T0 d43 Q>4 d34 d43 d34 d30 d40 T1 Q+ Q>1 d41 x4[0,0,0,0,0]", false},
      // P and Q move n1 -> n0, P sends a port, n1 is lost; Q moves on to n2,
      // lost too, and P to the basic node (n3): a proxy a closing removes
      // ends the local ports still sending to it, else the carried port
      // stays on n0.
      {"n4 b3 p1 q1 Q>0 P>0 d10 d10 d01 T1 d10 P* T0 d01 d01 d10 x1[1,0,0,0] Q+ Q>2 d02 d20 "
       "x2[0,0,0,0] d10 d10 d00 d00 d00 d20 P>3",
       false},
      // P on n4 sends ports through a port re-pointed past a dead proxy at
      // the basic peer (n0): that peer hears the port announced dead, as a
      // closing would give it a last number that went with the lost node.
      {"n5 b0 p4 q2 Q>0 d20 P* T0 d42 d24 d42 d24 Q>2 d02 d44 d02 d20 P+ T1 P* d42 P+ d20 d02 d02 "
       "d42 d42 Q>0 d42 d20 x2[5,0,0,0,2] d20 d20 d20 d20 T2",
       false},
      // P and Q come to n4, Q's first proxy on n2 lost with a message
      // through it, and Q's pipe ends there; both move on to the basic node
      // (n1). The closing Q sent P's old self on n4 comes after that proxy
      // went, and only Q's proxy, passing on P's proxy's event to Q, can
      // tell P's new self (EndedProxyTellsPeersNewSelf; seed
      // 754,000,067,492, P moving).
      {"n5 b1 p1 q2 P* Q>4 d12 P>4 d14 d41 d14 d42 d24 d42 T1 T0 d24 d24 d24 P+ d41 d44 "
       "x2[0,0,0,0,0] d24 d20 d21 d44 d41 d10 d41 Qr P* P>1 d01 d41 d14 Q>1",
       false},
      // The same, as the seed first shrank: it ends well on the tree before
      // the rule too.
      {"n5 b1 p1 q2 P* Q>4 d12 P>4 d14 d41 d14 d42 d24 d42 T1 T0 d24 d24 d24 P+ d41 d44 "
       "x2[0,0,0,0,0] Q* d24 Pr d41 P* P>1 d41 d14 Q>1 d41 d41 T3 Q>0",
       false},
      // Q moves n1 -> n3 -> the basic node (n0) and P n2 -> n0, and n3 is
      // lost with P's 1. P's proxy on n2, its pipe ended with its peer's
      // loss, passes on to P the lost proxy's event naming Q and tells Q
      // nothing (EndedProxyTellsPeersNewSelf): a closing counting the 1
      // would leave Q waiting for it (seed 550,000,163,162, P moving).
      {"n5 b0 p2 q1 Q>3 d13 d31 T0 d13 d32 d21 Q>0 d30 P+ d03 T1 Q+ x3[1,0,0,0,0] Q+ Q+ d02 d32 "
       "d02 P>0",
       false},
      // P moves n1 -> the basic node (n0) -> n3 and Q n3 -> n2 -> n0 -> n3,
      // and n1 is lost: Q's first proxy on n3 ends the pipe, and Q, told
      // from n0, has the proxy it left there announced dead to every node.
      // Q's proxy on n2, which P points at, ends at that; re-pointed at the
      // proxy on n0 by an event from n0 after it (the second), P ends at
      // what n3 remembers dead.
      {"n4 b0 p1 q3 P>0 d10 d01 T0 d10 d03 Q>2 P>3 d32 d23 d32 x1[0,0,0,0] d03 d13 T1 d20 Q>0 "
       "d03 d32 d23 d32 d20 T3 Q>3 d32",
       false},
      {"n4 b0 p1 q3 P>0 d10 d01 T0 d10 d03 Q>2 P>3 d32 d23 d32 x1[0,0,0,0] d03 d12 d13 T1 d20 "
       "Q>0 d20 T3 Q>3 d32 d03",
       false},
      // P moves from the basic node (n0) to n1, Q n2 -> n0 -> n1 -> n0, P
      // sends 1 and 2, and n2 is lost with 2, then n1: Q's proxy on n1,
      // still waiting to begin when the answer of Q's lost proxy comes, keeps
      // the closing, which counts the 1, behind the 1, and both go with n1;
      // Q ends at its node's own handling of that loss.
      {"n3 b0 p0 q2 P>1 Q>0 d20 d02 d01 d20 T1 d10 Q>1 d01 d00 T0 d12 d01 P+ d12 T2 P+ d01 d20 "
       "d01 d10 d20 d01 d10 Q>0 x2[0,0,0] d10 d11 d21 T3 d01 d11 d10 x1[1,0,0]",
       false},
      {"n4 b1 p1 q2 P+ Q+ Q>3 . . . T0 Q+ x3[9,9,9,9] P+ Q+", false},
      {"n4 b1 p1 q2 Q>3 . . . T0 P+ Q+ . . x1[9,9,9,9]", false},
      {"n4 b1 p2 q3 P>1 . . . T0 Q>0 . . . T1 P+ Q+ x2[0,0,0,0] x3[0,0,0,0]", false},
      // Q's first proxy, on the basic node, hears of the pipe's end as of
      // a closing, then forwards what it holds and goes.
      {"n4 b1 p2 q1 Q+ Q>3 T0 h30 Q+ P+ . . . x2[9,9,9,9] . . u30", false},
      // Q arrives on the basic node after P's node is lost: the proxy Q
      // left is told as of a closing.
      {"n3 b1 p2 q0 x2[1,0,0] Q>1", false},
      // P on the basic node (n0 here), Q's proxy lost: the basic node ends
      // P alone, so Q's new self, which cannot re-point P, ends too.
      {"n4 b0 p0 q2 Q>1 x2[1,1,0,0]", false},
      // Q moves on from n0 to the basic node as its first proxy's node is
      // lost: the proxy on n0, which cannot pass the flagged event through
      // the basic node, ends the pipe there and goes.
      {"n3 b1 p1 q2 Q>0 d20 x2[0,0,0] T0 Q>1", false},
      // Q moves n3 -> n0 (the basic node) -> n2 -> n1 as P's message
      // carrying a port goes after it; P moves n1 -> n4 and n3 is lost.
      // The carried port's proxies wait for answers that went with n3: a
      // port announced dead on a node they had messages from makes them ask
      // again.
      {"n5 b0 p1 q3 Q>0 P* d30 T0 d13 Q>2 d02 d20 d03 d30 T1 P>4 d14 Q>1 x3[3,0,0,0,0] d21",
       false},
      // Q moves n1 -> n3 -> n2 and n1 is lost: Q, whose peer P is on the
      // basic node (n0 here), cannot pass the flagged event for the proxy
      // on n1 on to it; it ends, and the proxy's new self on n3 goes.
      {"n4 b0 p0 q1 Q>3 d13 T0 x1[0,0,0,0] Q>2", false},
      // Q moves n1 -> n0, the basic node, and P n2 -> n1; n2 is lost: Q's
      // proxy on n1 cannot pass the flagged event for P's proxy on to the
      // basic node, so it ends the pipe there and goes, and P, whose peer
      // it is, ends too.
      {"n4 b0 p2 q1 Q>0 P>1 d21 x2[0,0,0,0]", false},
      // Q moves n0 -> n2 -> n0 (the basic node) and P's n1 is lost: Q's
      // proxy on n2, told of the pipe's end, tells the proxy Q first left
      // on the basic node as of a closing.
      {"n3 b0 p1 q0 Q>2 d02 T0 Q>0 x1[0,0,0]", false},
      // Q moves n0 -> n2 (the basic node) -> n0 and P's n1 is lost: the
      // proxy Q first left, on n0, waits for an answer only P could give,
      // and the basic proxy told of the closing does not tell it. Q, whose
      // pipe ended, stops that proxy's ObserveProxy and tells it the far
      // end is gone.
      {"n3 b2 p1 q0 Q>2 d02 T0 x1[0,0,0] Q>0", false},
      // P moves n2 -> n0, the basic node, and Q n0 -> n1; n2 is lost before
      // P's proxy there re-points Q. Q ends, and P, whose peer is the proxy
      // Q left on the basic node, hears of it only when Q announces that
      // proxy dead, as its own node does not.
      {"n3 b0 p2 q0 P>0 d20 x2[0,0,0] Q>1 d21", false},
      // Q moves n0 -> n3 -> n4, the basic node, and P's n2 is lost: the
      // proxy on n3, told by the basic node that the pipe ended, tells the
      // proxy Q left on n0 in turn.
      {"n5 b4 p2 q0 Q>3 d03 T0 x2[0,0,0,0,0] Q>4", false},
      // Q moves n0 -> n1 (the basic node) -> n0 and P n0 -> n2; n2 is lost:
      // Q arrives with its peer a proxy announced dead and stops the
      // ObserveProxy of its first proxy, on n0, which the basic proxy told
      // of the closing does not tell.
      {"n3 b1 p0 q0 Q>1 P>2 d01 T0 x2[1,0,0] Q>0", false},
      // Q moves n0 -> n1 (the basic node) -> n0 and P's n2 is lost: Q ends
      // and announces the basic proxy it left dead, which ends the proxy
      // Q first left, on Q's own node, pointing at it.
      {"n3 b1 p2 q0 Q>1 d01 T0 Q>0 x2[0,0,0] d21", false},
      // Q moves n2 -> n0, the basic node; P sends 1 through Q's proxy on n2
      // and 2 straight to Q, and P's n1 is lost with 1: the proxy, told by
      // the basic node that the pipe ended after 2, waits for nothing more.
      {"n3 b0 p1 q2 Q>0 d20 d02 d20 P+ d01 P+ x1[1,0,0]", false},
      // Q moves n3 -> n2 -> n0 -> n2 and n3 is lost; P is on the basic
      // node: Q ends where the flagged event stops and tells the proxy it
      // left on n0, which waits for P's answer, that the far end is gone.
      {"n4 b1 p1 q3 Q>2 d32 T0 Q>0 d20 T1 Q>2 x3[0,0,2,0]", false},
      // P moves n2 (the basic node) -> n3 -> n1 and n3 is lost: Q, where
      // P's flagged event stops, ends and tells P itself, the lost proxy's
      // new self, of the closing.
      {"n4 b2 p2 q0 P>3 d23 T0 P>1 d31 x3[0,0,1,0] d31 d10", false},
      // P sends 1 to Q, which moves n1 -> n3 -> n2 (the basic node), and
      // n1 is lost: Q's proxy on n3, told to end after 0 while it held 1,
      // forwards 1 when it begins and must end there, not wait for ever.
      {"n4 b2 p0 q1 P+ d01 Q>3 d13 d31 d13 T0 Q>2 x1[0,0,0,0]", false},
      // P on the basic node (n3); Q moves n2 -> n0 -> n3 -> n2 and n2 is
      // lost with Q's carrier: Q's proxy on n0, from the lost node and in
      // front of the basic node, ends where it is and is announced dead,
      // so that P, pointing at it, ends too.
      {"n4 b3 p3 q2 Q>0 d20 d02 d20 d03 T0 Q>3 d03 T1 Q>2 x2[0,0,0,1]", false},
      // Q moves n0 -> n3 (the basic node) -> n0, and P's n2 is lost after
      // 1 reached Q's first proxy, on n0: Q, ended, tells the basic proxy
      // it left as of a closing after what came to Q, but that proxy gets
      // 1 from n0 too, and must be told no less.
      {"n4 b3 p2 q0 Q>3 d03 T0 Q>0 P+ x2[1,0,0,0]", false},
      // Q moves n0 -> n3 (the basic node), and P's n2 is lost while Q's
      // proxy on n0 waits for its answer: it cannot ask the basic node
      // again, which ended Q alone, and ends the pipe where it is.
      {"n4 b3 p2 q0 Q>3 d03 x2[0,0,0,0] d30 T0", false},
      // P on the basic node (n0) is re-pointed at Q's proxy on n1; Q moves
      // on n1 -> n0 -> n2, and n2 is lost: the proxy on n1, which has n2
      // among its routes and forwards to the basic node, ends the pipe and,
      // gone at once, is still announced dead, so that P hears of it.
      {"n3 b0 p0 q2 Q>1 d21 T0 d12 d21 Q>0 d10 d10 T1 Q>2 x2[0,0,0]", false},
      // Q moves from the basic node n1 to n2; P's 1 waits in the proxy Q
      // left there, and P's n3 is lost: Q, arriving with its peer on a
      // node known lost, tells that proxy of a closing after 0, but the
      // proxy forwards 1 when it begins, which Q refuses and names to it.
      {"n4 b1 p3 q1 Q>2 P+ d31 x3[0,0,0,0] d32 d12 d21 d21 d21 d12 d12 T0", false},
      // P on the basic node (n0) ends alone when Q's first node n3 is lost,
      // refuses Q's 1 and moves on to n2, beside Q; Q, come from n3, tells
      // P's proxy on n0 of a closing after 1, which that proxy passes on:
      // P's new self tells it again that the pipe ended after 0.
      {"n4 b0 p0 q3 Q>2 d32 T0 x3[0,0,0,0] P* d30 Q+ P>2", false},
      // Q moves n1 -> n2, the basic node; P's 1 goes with n1, and P, ended
      // there, is then re-pointed at Q: told of a closing after 1, Q would
      // wait for it, so it hears P announced dead instead.
      {"n3 b2 p0 q1 Q>2 d12 T0 d21 P+ x1[0,0,4] d10 d12 d20 d02 d20 Q+ Q>0 d20 T1 Q>2", false},
      // P on the basic node (n3); Q moves n1 -> n0 -> n2 and Q, on n0,
      // passes P the event re-pointing it there, whose answer goes to the
      // proxy on n1. n1 is lost, and n2 after Q there stops the flagged
      // event: its closing, marked as a loss's, removes Q's proxy on n0,
      // which nothing there shows P points at; with n2 lost it is
      // announced dead, so that P ends.
      {"n4 b3 p3 q1 Q>0 d10 T0 d01 d10 Q>2 d02 x1[0,0,0,0] d10 d02 x2[3,0,0,0]", false},
      // P on the basic node (n0); Q moves n3 -> n1 -> n2 and n3 is lost:
      // Q, on n2, passes P the event re-pointing it at Q's proxy on n1,
      // then stops the flagged one and tells that proxy of a closing a
      // loss made. n2 is lost with what it sent P: the proxy, gone, is
      // announced dead, so that P, which points at it, ends.
      {"n5 b0 p0 q3 Q>1 d31 T0 d13 x3[0,1,0,0,0] Q>2 d31 d31 d12 d12 d20 d12 x2[0,3,0,0,0]", false},
      // Q moves from the basic node n1 to n2 after P's n3 is lost with 1
      // on its way to n1: Q, arriving with its peer on a node known lost,
      // tells the proxy it left of a closing after 0, and moves on to n0
      // before that proxy forwards 1. Gone from n2, where nothing refuses
      // 1 for it any more, Q's old self is announced dead, so that the
      // proxy on n1 goes.
      {"n4 b1 p3 q1 P+ x3[0,1,0,0] d32 Q>2 d12 T0 d31 Q>0 d20 d02", false},
      // P moves n2 -> n0 (the basic node) -> n3, and n2 is lost: Q, on n3,
      // ends and moves on to n0; the basic node does not re-point it, and
      // its closing went with n2. P arrives pointing at Q's old self on
      // n3, which is announced dead when it goes, so that P ends too.
      {"n4 b0 p2 q3 P>0 d20 T0 d02 x2[1,0,0,0] d23 Q>0 P>3", false},
      // P and Q both move to the basic node n0, P from n1, which is lost;
      // Q moves on to n2, where it arrives with its peer on the lost node,
      // ends, and tells the proxy it left on n0 of a closing, and n2 is
      // lost with only that closing: the proxy, announced dead first,
      // goes, and P, which points at it, ends.
      {"n3 b0 p1 q2 Q>0 d20 d02 d20 P+ P>0 d01 d10 d01 x1[2,0,0] T1 T0 Q>2 d02 d12 d20 x2[1,0,0]",
       false},
      // P moves n1 -> n3 (the basic node) and Q n1 -> n0, and n1 is lost:
      // P ends alone and refuses the 1 Q sends it, re-pointed at it; Q,
      // come from the lost node, is announced dead rather than telling P
      // of a closing after 1, which would leave P waiting for it.
      {"n4 b3 p1 q1 P>3 d13 d31 Q>0 d13 T0 d10 d31 d01 d10 x1[2,0,0,0] T1 Q+ d13 d03 d10 d10 d03 "
       "d03 P>0",
       false},
      // Q moves n0 (the basic node) -> n2 -> n0, and n2 is lost: P, on
      // n1, which knows it, is re-pointed at Q's proxy there by the event
      // Q passes on, and ends. Q, come from n2 to the basic node, never
      // re-points P past it nor hears of the end: P is announced dead.
      {"n5 b0 p1 q0 P+ Q>2 d02 T0 Q>0 d10 d20 d02 d02 d20 d02 x2[2,0,0,0,0] d21 T1", false},
      // Q moves n0 -> n1 (the basic node) -> n0 -> n3; P, on n2, sends 1
      // and 2 to Q's proxy on n1 and is re-pointed past it, and n2 is lost
      // with 2 and the answer to that proxy. Q's proxy on n0 ends the pipe
      // in front of the gap and goes; the basic proxy it left, holding 1,
      // would wait for that answer for ever: it goes once the proxy on n0
      // is announced dead.
      {"n5 b1 p2 q0 Q>1 d01 d10 T0 d01 d12 d20 Q>0 d10 d01 P+ T1 Q>3 P+ d10 d03 d30 d03 d32 d03 "
       "d32 d20 d21 x2[0,0,0,0,0] d20 x3[0,0,0,0,0]",
       false},
      // P on the basic node (n0); Q moves n3 -> n2 -> n0 -> n3 and n3 is
      // lost: Q's proxy on n2, forwarding to the basic node, ends the pipe
      // there and closes the proxy Q left on n0, which goes. P, re-pointed
      // past the proxy on n2 at that one by an event from n3, hears of the
      // end as the one on n0 is announced dead too.
      {"n5 b0 p0 q3 P+ Q>2 d03 d32 d23 T0 Q>0 d20 d32 d02 T1 d20 d20 d32 d20 d00 d00 d03 d03 Q>3 "
       "d32 d03 d20 d03 d30 x3[1,0,0,0,0] d32",
       false},
      // The same where the closing finds a live port beside it: P moves
      // n3 -> n0, the basic node, Q n1 -> n0 -> n1, and n3 is lost. Q's
      // proxy on n1 ends the pipe and closes Q on n0 after 0, though P,
      // beside it, sends 1, which Q refuses; P hears of the end as Q is
      // announced dead, and the proxy Q leaves on n0 does not stay.
      {"n4 b0 p3 q1 P>0 d30 d03 d30 d01 Q>0 d10 d01 T0 x3[0,0,0,0] d31 d10 T1 d00 d10 P+ d00 d00 "
       "Q>1",
       false},
      // Q moves n2 (the basic node) -> n1 -> n2 -> n1 and sends 1-4 from
      // n2, which is lost with 4; its new self on n1 re-points P, on n0,
      // with 5 as its first number. The basic node's event re-pointing P at
      // Q's self there says no first number, but 1-3 came from there after
      // it: only that self could send 4, and P ends after 3, with nothing
      // parked and with 5 parked.
      {"n4 b2 p0 q2 Q>1 d21 d12 d21 d10 T0 P* Q>2 d01 d12 T1 d21 d12 d12 Q+ Q+ d21 d12 Q* Q+ Qr "
       "Q>1 d21 x2[5,0,0,0]",
       false},
      {"n4 b2 p0 q2 Q>1 d21 d12 d21 d10 T0 P* Q>2 d01 d12 d10 T1 d21 d12 d12 Q+ Q+ d21 d12 Q* Q+ "
       "Qr Q>1 d21 x2[5,0,0,0] T2 Q+",
       false},
      // Q moves n1 (the basic node) -> n0 -> n2; P, on n3, sends 1 and 2
      // to Q's proxy on n1 and n3 is lost. Q, on n0, ends after 1 and
      // tells that proxy so, but the proxy has forwarded 2 already, which
      // Q, moved on and gone, no longer refuses: the proxy goes as Q is
      // announced dead.
      {"n4 b1 p3 q1 P+ P+ Q>0 d31 d10 d01 d10 d31 x3[0,0,0,0] d30 d02 T0 Q>2 d02 d20 x2[0,0,0,0]",
       false},
      // Q moves n3 -> n1 -> n4 (the basic node) -> n1, and n3 is lost: Q's
      // proxy on n1 ends the pipe and closes the proxy Q left on n4, which
      // passes the closing on to n1, lost too, and goes. P, on n2,
      // re-pointed past the proxy on n1 at that one, ends when the proxy on
      // n1 is announced dead.
      {"n5 b4 p2 q3 Q>1 d31 T0 d13 d31 Q>4 d12 d14 d41 x3[0,0,0,0,0] T1 d14 Q>1 d31 d42 d41 d14 "
       "x1[1,0,0,0,1]",
       false},
      // So do both ends, on new nodes, when each came from the basic node
      // (n2 here): announced once, not each time the other's announcement
      // ends it again.
      {"n5 b2 p3 q1 Q>3 d13 d31 T0 d13 Q>2 d33 d32 d23 T1 d32 d23 P>2 Q+ d32 d23 d23 Q>3 d23 T2 d32 "
       "P>4 d32 d33 d32 d23 d33 d24 d32 d42 d24 d42 x1[0,0,0,0,0]",
       false},
      // Q on the basic node n1; P moves n2 -> n3 and n2 is lost: Q ends
      // alone and refuses the 1 P sends it, re-pointed at it, and P, come
      // from the lost node, tells Q of a closing after 1. Q moves on to n0
      // and then n3, leaving proxies on n1 and n0 that wait for 1; closing
      // on n3 short of its last number, Q is announced dead, so that the
      // proxy on n0 goes as a dead one, and with it the one on n1.
      {"n4 b1 p2 q1 P>3 d23 d32 x2[0,0,0,1] T0 d21 d23 d31 P+ d23 P>1 d10 d31 d01 d31 Q>0 d10 d01 "
       "d10 T2 Q>3",
       false},
      // P moves n1 -> n2 and Q n2 -> n0, and n2 is lost: P's proxy on n1
      // dies, and Q, come from the lost node, moves on to the basic node
      // n3 with it for its peer. That node ends Q alone as the proxy is
      // announced dead; the proxy Q left on n0, moved on or not yet,
      // waits for an answer nobody gives, and goes.
      {"n5 b3 p1 q2 P>2 Q>0 d20 x2[0,0,0,0,0] d20 T1 Q>3", false},
      {"n5 b3 p1 q2 P>2 Q>0 d20 x2[0,0,0,0,0] d20 T1 d01 d21 Q>3 d03", false},
      // Q moves n1 -> n4 -> n2 (the basic node) -> n4, and P, on n3, is
      // re-pointed past Q's proxy on n4 at the basic one. n1 is lost, and
      // the proxy on n4, come from there, ends the pipe and closes the
      // basic proxy, which goes; n4 is lost with that closing alone, its
      // announcement with it: P ends as n4 is lost.
      {"n5 b2 p3 q1 Q>4 d14 T0 d41 Q>2 d14 d42 d24 d42 d42 d23 T1 Q>4 d24 x1[0,0,0,0,0] d14 d23 d42 "
       "x4[0,0,1,0,0]",
       false},
      // P sends Q a port on n2, which goes by n1 and the basic node n0 back
      // to n2, inside Q's own carrier; n1 is lost, and the port's other
      // end, on n2, ends with it. Q's carrier is told the pipe ended, and
      // the carried port closes unread before the proxy it left on n0 asks
      // for its removal: that proxy, its new self gone, is told of a
      // closing.
      {"n3 b0 p2 q1 Q* P* d21 d12 d12 Q>0 d10 d21 T0 d01 Q+ d21 Q+ Q+ Q>2 d10 d02 d10 d01 d02 d02 "
       "d10 d02 d20 P>0 d10 d02 d02 x1[0,0,0] d12",
       false},
      // P moves n1 -> n4 -> n2, the basic node, and Q n3 -> n0; n4 is lost
      // and Q arrives with its peer there, ends and is announced dead. Q
      // then passes its earlier self's event on to P, which re-points at Q
      // after the broadcast: P hears of Q's death again behind that event.
      {"n5 b2 p1 q3 P>4 d14 T0 d41 d14 P>2 d42 d43 d24 Q>0 d42 x4[0,0,0,0,0] d40 T1", false},
      // Q moves n0 (the basic node) -> n2 -> n0, and P's n1 is lost before
      // Q's carrier reaches n0, which knows it: the basic node never ends
      // Q. Q's proxy on n2 ends the pipe and is lost with part of what it
      // sends: Q's closing goes before what tells the proxy Q first left,
      // on n0, which goes at n2's loss whatever it heard.
      {"n3 b0 p1 q0 P* d10 Q>2 d02 d20 x1[0,0,0] d02 T0 d10 Q>0 d12 d20 x2[6,0,0] d20 d20 T1",
       false},
      // P on the basic node n0 sends 1 to Q, which moves n3 -> n1 -> n0 ->
      // n2, and n3 is lost: Q, come from there to n1, ends after 1 and
      // moves on to n0. P's closing reaches the proxy Q left before it
      // begins and ends the pipe there after 0, but the proxy forwards 1
      // all the same, which Q reads: the closing behind it says 1, or Q's
      // proxy on n0, once Q moves on, would wait for ever.
      {"n4 b0 p0 q3 P+ Q>1 d03 d31 d13 d31 d31 d10 x3[0,0,0,0] T0 d31 Q* Q>0 d11 d10 d10 d01 T1 d01 "
       "d10 Qr Q>2",
       false},
      // Q moves n1 -> n4 (the basic node) -> n2 -> n3 and n1 is lost: P,
      // on n0, ends with it, hears from Q's self on n3 and tells the proxy
      // on n2 that self replaced of the end, as one a loss made, so that
      // the proxy tells the basic one it left, whose own event would find
      // it gone; n3 is lost too.
      {"n5 b4 p0 q1 Q>4 d14 T0 Q>2 x1[0,0,0,0,0] d10 d42 T1 Q>3 d23 d32 d23 d30 d02 x3[0,0,0,0,0]",
       false},
      // Q moves n2 -> n1 -> n2 -> n0, the basic node, and n2 is lost: Q's
      // self there sent its event for the proxy on n2 straight to P, on
      // n1, which passed it to its peer, the proxy Q left on n1. That proxy
      // dies with n2 and P ends; announced dead, it ends Q, which points at
      // it past that proxy, too.
      {"n3 b0 p1 q2 P* d12 d21 Q>1 d12 d21 d12 T0 d21 d21 d21 d11 Qr d12 d11 Q>2 d12 d21 d12 d21 "
       "d12 T1 Q>0 d21 d20 T2 d02 d20 x2[0,2,0]",
       false},
      // Q moves n0 -> n1 -> n2 (the basic node) -> n0; P, on n0, sends 1-4
      // through Q's proxy on n1, is re-pointed past it at the basic proxy
      // and past that at Q, and n1 is lost with 4: the basic proxy gets
      // nothing more. Q hears from P what went through n1, ends after 3,
      // and tells that proxy so.
      {"n3 b2 p0 q0 Q>1 d01 d10 T0 d01 d10 P* d00 P* d01 d10 P+ P+ d01 Qr d01 Q>2 d01 d01 d12 d21 "
       "x1[0,0,3] T1 d12 d12 d12 Qr d20 Q>0 d20 d02 d20",
       false},
      // P moves n1 -> n2 (the basic node) -> n0; n1 is lost, and Q, on n0,
      // ends with its peer's loss and moves on to n2. The proxy Q leaves
      // on n0, the broker, is announced dead as it goes; P, come beside it
      // pointing at it, ends too, though no copy of the broadcast comes
      // back to n0.
      {"n3 b2 p1 q0 P>2 d12 T0 P+ d21 x1[0,0,1] d10 P>0 Q>2 d20 d12 d02", false},
      // Q moves n1 -> n2 (the basic node) -> n3 -> n2 and P n0 -> n3; n1 is
      // lost. P, on n3, ends and tells the proxy it left on n0 that the far
      // end is gone. Q comes to n3 pointing at that proxy and moves on to
      // the basic node, which heard it announced dead before Q came, and
      // n3 is lost: Q must have ended on n3, and take its end along.
      {"n4 b2 p0 q1 Q>2 d12 T0 P>3 d03 d30 x1[0,0,1,0] d13 d30 Q>3 d23 T2 Q>2 d32 d02 d32 T3 "
       "x3[1,0,0,0]",
       false},
      // Q moves n1 -> n0, the basic node; P, on n2, sends 1 to the proxy Q
      // left on n1 and is re-pointed at Q, and n1 is lost with 1. P ends:
      // told of a closing after 1, Q, and each proxy it leaves moving on,
      // would wait for it; it hears P announced dead instead.
      {"n3 b0 p2 q1 Q>0 d10 d01 P+ T0 d10 d02 x1[0,0,0] d12 d20 d02 Q* Q>2 d02 T1 Q>0", false},
      // P moves n4 -> n2 (the basic node) and Q n4 -> n1 -> n0, and n4 is
      // lost: Q, re-pointed at P past the proxy on n4 it sent 1 through,
      // is announced dead; its earlier self's event, which it passes to P
      // after the broadcast, re-points P at it, and P hears of the death
      // again behind it.
      {"n5 b2 p4 q4 Q>1 d41 d14 d41 T0 P>2 Q+ d14 d42 Q>0 T1 d24 d14 d42 d10 d42 d42 d21 d01 "
       "x4[0,0,0,0,0]",
       false},
      // P, on n0 (the broker), sends 1-4 to Q, which moves n3 -> n1 (the
      // basic node) -> n0, and n3 is lost: P, re-pointed past the proxy on
      // n3, is announced dead, and Q, beside it on the broker, ends too.
      {"n4 b1 p0 q3 P+ d03 P+ d03 P+ P+ d03 d03 Q>1 d31 d13 d31 d31 T0 Qr Q>0 d31 d31 d10 d01 d31 "
       "d10 d10 d10 d10 d00 x3[0,0,0,0]",
       false},
      // P moves n2 (the basic node) -> n3 and Q n4 -> n2 -> n4 -> n2; P
      // sends 1 through Q's first proxy and n3 is lost. Q's self on n4,
      // a proxy told its last number is 1, waits for it from its earlier
      // self's proxy on n2, which is announced dead: nothing more comes
      // through it, and the pipe ends there rather than leave both behind.
      {"n5 b2 p2 q4 P>3 d23 T0 Q>2 d42 T1 d24 P* d34 x3[0,0,0,0,0] d34 d32 d42 d42 d42 Q>4 d24 "
       "d24 T2 Q>2",
       false},
      // Q moves n1 (the basic node) -> n2 -> n0, P on n0 sends 1 to Q's
      // first proxy, and n2 is lost with Q's proxy there. Q's self on n0,
      // told its last number is 1 and moving on to n1, waits for 1 with
      // nothing parked, which only the lost node could have sent on.
      {"n4 b1 p0 q1 Q>2 d12 T0 d21 Q>0 P+ x2[2,0,0,0] d20 d20 d00 T1 d01 d00 d00 d00 Q>1 d00",
       false},
      // P, on n2, sends 1 carrying a port through Q's first proxy on n4 to
      // Q on n0, the basic node, and n4 is lost. Q moves on to n3, where
      // the carried port's new self closes as 1 is dropped; its closing
      // goes to its peer on n2, ended at the loss, and never comes round
      // to the carried port's proxy on n0, whose event finds that self gone.
      {"n5 b0 p2 q4 P* Q>0 P+ d24 d40 d24 T0 d04 d40 x4[2,0,1,0,0] d40 d40 d42 d02 d42 d20 Qr "
       "Q>3",
       false},
      // P moves n4 -> n2, the basic node, and Q n2 -> n3; n4 is lost. Q,
      // ended with its peer's loss, tells the proxy it left on n2 as of a
      // closing, and n3 is lost with the broadcast announcing that proxy
      // dead: P, beside the proxy and pointing at it, hears of the end
      // from the announcement sent straight ahead of the closing.
      {"n5 b2 p4 q2 P>2 Q>3 d42 d23 T0 x4[0,0,0,0,0] d32 d43 x3[0,0,1,0,0]", false},
      // P sends 1 to Q on n4, the basic node, and moves there from n1,
      // which is lost: n4 ends Q before 1, which Q, moved on to n2, gets
      // from the proxy it left and refuses. P, beside that proxy and
      // pointing at it, hears it announced dead before it goes.
      {"n5 b4 p1 q4 P+ d14 P>4 d14 x1[0,0,0,0,1] T0 d14 Q>2 d42 d24 d42 d24 x2[0,0,0,0,0]", false},
      // Q moves n2 -> n1 and n2 is lost: P, on n0, the basic node, ends
      // alone before Q's event re-points it, and refuses 1, sent straight.
      // Told by Q as of a closing after 1, P moves to n1 and back: its new
      // self on n1, short of 1, ends the pipe there as it moves on to the
      // basic node, so that neither proxy waits for 1.
      {"n3 b0 p0 q2 Q>1 d21 d12 T0 x2[0,1,0] d20 d21 Q+ d21 d10 d10 d10 P>1 d01 T1 P>0", false},
      // Q moves n1 -> n0, the basic node, -> n2 -> n1, and n1 is lost with
      // the event of Q's proxy on n0, passed on by its proxy on n2. The
      // proxy on n2 went at P's closing before the loss; announced dead
      // once n1 is lost, it lets the basic proxy go.
      {"n4 b0 p3 q1 P* Q>0 d10 d01 T0 Q>2 d02 T1 d20 Q>1 d10 d21 d12 d21 d02 d02 d31 d10 d13 "
       "x1[0,0,1,0] d02",
       false},
      // P moves n0 -> n2, the basic node, -> n1 and Q n2 -> n1 -> n2 -> n0,
      // and n1 is lost. P's first proxy, on n0, which forwards to the basic
      // node, ends the pipe where it is and goes at its own closing: Q,
      // come beside it and pointing at it, ends too.
      {"n3 b2 p0 q2 P* P>2 Q>1 d02 d02 T0 P>1 d21 d12 T1 Q>2 d12 T3 Q>0 x1[0,0,0]", false},
      // P moves n2 -> n1 -> n0, the basic node, and Q n1 -> n2 -> n0 -> n1;
      // n1 is lost with P's 3 and Q's carrier. Q's proxy on n2, answered
      // already and waiting for 3, ends the pipe and closes the basic
      // proxy it forwards to, which passes the closing on to the lost node
      // and goes: P, re-pointed past the proxy on n2 at that one, ends as
      // it is announced dead.
      {"n3 b0 p2 q1 P>1 d21 Q>2 d12 d12 T0 d21 d11 T1 P* d21 P+ d11 d12 d12 d12 Qr Q>0 d20 T2 d02 "
       "Q>1 d11 d21 d01 d20 d21 d12 d20 d10 d01 d11 P* P>0 d11 d10 T4 d10 x1[0,0,0] d02 d12 d20",
       false},
      // P moves n1 -> n2 -> n3 and Q, on the basic node n1, -> n0 -> n1;
      // n3 is lost. Q's proxy on n0, which knows it, is to pass Q the
      // event re-pointing it at P's self on n3, where the basic node, which
      // keeps no memory of losses, would leave Q waiting: the event stops
      // there and the pipe ends.
      {"n4 b1 p1 q1 P>2 d12 T0 P>3 d23 T1 d21 d12 d23 Q* P* d32 d31 d11 Q>0 d11 d31 d10 T2 Q+ d01 "
       "d10 Q>1 d01 d12 d01 d23 d31 d10 x3[0,0,0,0] d30 d01 d10 d32",
       false},
      // P, on n0, sends a port that follows Q n2 -> n1 (the basic node) ->
      // n0 -> n1, and n2 is lost with the port's first new self. Its other
      // end, on n0, ends as its proxy there dies, and the events of the
      // port's later proxies, on n1 and n0, passed on by that end, find
      // the dead proxy gone: nothing more comes to them, and they go.
      {"n3 b1 p0 q2 P* d02 d20 d02 d20 P* d00 Q+ Q+ P+ d02 d02 P* d02 Qr Q>1 d21 d02 T0 d12 "
       "x2[0,2,0] Q>0 d10 T1 Q>1",
       false},
      // Q moves n2 -> n1 (the basic node) -> n0 -> n1, and n2 is lost with
      // P's 3, sent to Q's first proxy there. Q's proxy on n0, told its
      // last number is 3, waits on the basic proxy it left, which gets
      // nothing more from n2 and says nothing of the loss: named by that
      // proxy's event for the one on n2, the route sends nothing more once
      // n2 is lost, and the pipe ends.
      {"n3 b1 p0 q2 P* d02 d20 P* d02 d20 Q+ Q+ d00 d20 d02 Qr Q>1 d20 P* d02 d21 T0 Q>0 d20 d10 "
       "d12 d21 T1 d01 x2[1,1,0] d20 d10 Qr Q>1",
       false},
      // Q moves n0 -> n1 -> n3 (the basic node) -> n0 and P n1 -> n0, and n1
      // is lost: the event of Q's proxy on n3 finds gone on n0 the proxy Q
      // first left, which died with n1. That proxy, told by P that the pipe
      // ended after 2, is not told again after 0, which would keep it
      // waiting for what it forwarded already.
      {"n4 b3 p1 q0 P* d10 d01 d10 P>0 Qr d01 d10 T0 Q>1 d11 P+ d01 d01 d10 d10 d00 T1 d01 Q>3 d13 "
       "T2 x1[0,0,0,0] d13 Q>0",
       false},
      // P's port goes n2 -> n1 -> n0 (the basic node) -> n2 -> n3 behind Q,
      // and n1 is lost: Q's pipe ends, the port closes unread on n3, and
      // its closing goes to its other end on n2, which passes it to the
      // proxy there that died with n1. The port's proxy on n2, come from
      // the basic one, which got nothing more from n1, asks again; its
      // retry finds the port gone, and it goes, and the basic one with it.
      {"n4 b0 p2 q1 P* Q>0 d10 T0 d01 d21 Q>2 d02 d20 d12 d21 T1 d02 d10 d10 d02 d01 Q>3 d02 "
       "x1[5,0,0,0] d22 d23 d20 d22 d12 d20 d03 d32 d02 d02 d32 d20 d02 d20",
       false},
      // P moves n4 -> n0, the basic node, and Q n1 -> n3, sending 1 and 2
      // to P's proxy on n4, which passes Q's event on to P; n1 is lost. The
      // proxy ends the pipe at P after the 1 and goes, the 2 dropped there;
      // Q, re-pointed at P by then, has its flagged event find the proxy
      // gone, and its closing would count the 2. Announcing Q dead in its
      // place leaves P waiting on a schedule that ends well without it (the
      // one of seed 350,000,167,155 below); Q hearing P dead where n0 hears
      // Q dead (SelfsPeerHearsSelfDead) ends Q with no closing.
      {"n5 b0 p4 q1 P>0 Q>3 d13 d31 d13 d34 T1 Q+ d40 d40 d34 Q+ x1[0,0,0,3,0]", false},
      // So too, Q sending only the 1, and n0 seeing n1 lost before Q's
      // event re-points P: n0 ends P alone after 0, refusing the 1. Q's
      // flagged event stops at the proxy, whose closing counts the 1. The
      // proxy's own event went to P while P still pointed at Q's lost
      // proxy, so never re-pointed Q: n0 hears Q dead in place of the
      // closing (SelfFollowedPastLost, at an event, elsewhere; seeds
      // 300,000,057,347, P moving; 311,000,159,006, P moving, 64:300
      // companions).
      {"n5 b0 p4 q1 P>0 Q>3 d13 d31 d13 T1 d40 Q+ x1[0,0,0,3,0] d13", false},
      // So too with the sides swapped, the peer the proxy re-pointed the
      // self at past the lost one on a third node: P moves n0 -> n1, sends
      // 1 and moves on to n3, Q n0 -> the basic node (n2) pointing at P's
      // proxy on n1, and n1 is lost. Q's proxy on n0 passes Q the event
      // re-pointing it past that proxy at P on n3, n2 sees the loss ahead
      // of it and ends Q alone after 0, refusing the 1 the proxy forwards
      // after; P's flagged event stops at the proxy, whose closing counts
      // the 1: n2 hears P dead in its place (seed 590,000,179,434, P moving).
      {"n5 b2 p0 q0 P>1 d01 T0 d10 P+ d10 d01 d10 Q>2 d02 P>3 d13 d20 d31 d13 x1[0,0,0,0,0] d13 "
       "d30 d30",
       false},
      // So too with Q's first proxy beside P on the basic node (n0): Q moves
      // n0 -> n1 -> n3, P n2 -> n0, Q sends 1 and n1 is lost. n0 ends P
      // alone at the loss, its peer that proxy, refusing the 1 that P's
      // proxy on n2 forwards after passing P the events re-pointing it past
      // n1 at Q; Q's flagged event stops at that proxy, whose own event went
      // to P by the dead proxy, and Q's closing there would count the 1 (seed
      // 1,830,000,000,388, P moving, 64:300 companions).
      {"n4 b0 p2 q0 Q>1 d01 T0 d10 P>0 Q>3 d13 d01 d31 d13 T2 d20 d02 d13 d32 Q+ x1[0,0,0,0] d32 "
       "d13 d32",
       false},
      // P moves n2 -> n0 -> the basic node (n1), Q sends 1 and 2 and moves
      // n2 -> n0 beside P's proxy, sends 3, and n2 is lost: n1 sees it while
      // P points at Q's proxy there and ends P alone, refusing what P's proxy
      // on n0 forwards after. P's proxy had passed P the event re-pointing
      // it past Q's lost proxy at Q, and Q's flagged event stops at it: n1
      // hears Q dead in place of a closing counting the 3
      // (SelfFollowedPastLost, at an event; seed 870,000,050,595, P moving).
      {"n3 b1 p2 q2 P>0 d20 T0 d02 d20 Q+ P>1 Q+ d01 Q>0 d02 d20 d10 d20 d20 d02 d20 d20 T2 Q+ "
       "x2[0,0,0]",
       false},
      // So too where that event came and went on before n2 is lost: n0, at
      // the loss, ends P's proxy in front of its gap, what waits behind it
      // not from n2, and would end P in n1's stead with a closing counting
      // the 2 it forwarded, which P, ended alone after 0, refused. n1 hears
      // Q dead in its place (SenderInFrontOfBasicPeerEnds, self followed
      // past lost).
      {"n3 b1 p2 q2 P>0 d20 T0 d02 d20 Q+ P>1 Q+ d01 Q>0 d02 d20 d20 d20 T2 Q+ d02 d20 d20 "
       "x2[0,0,0]",
       false},
      // P moves n4 -> n1 and Q n0 -> the basic node (n2); n4 is lost. Q's
      // proxy on n0 had passed Q the event re-pointing it past P's lost
      // proxy at P on n1, and that proxy's flagged event stops there: P is
      // not a port on n0 and lives, and the proxy's own event, yet to go,
      // re-points P at Q: n2 hearing P dead would leave Q, moved on to n1,
      // never told; the closing goes (SelfFollowedPastLost, at an event,
      // elsewhere; seeds 300,000,057,347, P moving; 311,000,159,006 and
      // 391,000,004,470, P moving, 64:300 companions).
      {"n5 b2 p4 q0 P>1 d41 d14 d41 x4[0,0,0,0,0] Q>2 T0 d10 d02 d02 d41 T1 Q>1 P+", false},
      // So too with Q moved on from the basic node to n0 before the proxy's
      // own event goes: n2 hearing P dead in place of the closing leaves Q
      // on n0 never told, which the row above, Q moving to n1, does not show.
      {"n5 b2 p4 q0 P>1 d41 d14 d41 x4[0,0,0,0,0] Q>2 T0 d10 d02 d02 d41 T1 Q>0 Q>1 P+", false},
      // So too where that own event went by P already: Q moves n1 -> the
      // basic node (n3), P n2 -> n0 and sends 1 and 2, and n2 is lost. Q's
      // proxy on n1 passed Q the event re-pointing it past P's lost proxy at
      // P, then its own, which re-points P at Q: P, told the end by the
      // proxy's answer, closes to Q straight counting the 2 the proxy drops,
      // and only the proxy's closing behind it, counting the 1, sets Q's
      // end; n3 hearing P dead in its place leaves Q waiting for the 2 (seed
      // 311,000,159,006, P moving, 64:300 companions).
      {"n4 b3 p2 q1 Q>3 P>0 d20 T1 d02 d20 d01 d13 d31 d13 d13 x2[0,0,0,0] P+ d20 P+", false},
      // P moves n1 -> n0, the basic node, and Q n2 -> n1 -> n0 -> n1; n2
      // is lost. Q's proxy on n1, waiting for its answer, ends the pipe in
      // front of the one Q left on n0, after the 0 it forwarded, though
      // that one took P's 1 and 2 straight: it holds past its end. Q, which
      // read 1 there, is announced dead as it closes, and that proxy goes.
      // The model counts a side told only when a read says so: once its
      // status showed the peer closed, but it waited on a number that never
      // came. Q's proxy on n1, come from n2, re-pointed Q past P's proxy on
      // n1 at P beside it: n0 hears P dead in place of the closing
      // (SelfFollowedPastLost, from here).
      {"n3 b0 p1 q2 P>0 d10 Q>1 d01 d21 d12 d10 T1 d02 d21 d11 T0 Q>0 d21 d10 d10 d10 d01 T2 d10 "
       "d00 d01 P+ Qr x2[0,0,0] d21 P* d10 Q>1",
       false},
      // P moves n2 -> n4 and Q n1 -> n0, the basic node, -> n4 -> n3; n2 is
      // lost. n0 ends Q alone after 0, its peer P's proxy on n2, and
      // refuses P's 1 from Q's proxy on n1; Q's self on n4, ended so,
      // goes as a proxy at once. The proxy on n1, whose flagged event
      // cannot go on to n0, tells the basic proxy the pipe ended after 1,
      // which it passes to the gone self: n4, remembering that self's end,
      // tells the basic proxy it, and that one goes.
      {"n5 b0 p2 q1 P>4 d24 d42 Q>0 d24 T0 x2[0,0,0,0,0] d10 d41 d01 P+ d24 d41 T1 d41 d20 d10 "
       "Q>4 d10 d10 d04 T2 d10 Q>3 d43 d34",
       false},
      // Q moves n1 -> n2 and n1 is lost; P moves n0 -> n3, the basic node,
      // and Q follows it there before its self on n2 is told the far end is
      // gone: n3 had P's proxy on n0 announced dead before it took Q up, so
      // the proxy on n2 tells Q of the closing as it goes.
      {"n4 b3 p0 q1 Q>2 d12 x1[2,0,0,0] d12 P>3 d20 T0 d03 d03 Q>3", false},
      // The pipe made on n2; Q moves n2 -> n1 -> n0, the basic node, P
      // n2 -> n3, and n1 is lost. Q's basic self's event reaches P through
      // P's proxy on n2, whose own event, passed on by n1, re-points Q past
      // it at P; P's pipe ends with its peer's loss, and the proxy goes
      // before Q answers it. P, which passed on that self's event, is
      // announced dead as it ends: Q ends, and so does, in the second, Q's
      // next self on n4.
      {"n5 b0 p2 q2 Q>1 d21 P+ P>3 T0 d12 d21 d23 Q>0 d32 d10 T2 d23 d01 d10 d10 d21 d32 d21 "
       "x1[2,0,0,0,0]",
       false},
      {"n5 b0 p2 q2 Q>1 d21 P+ P>3 T0 d12 d21 d23 Q>0 d32 d10 T2 d23 Q>4 d01 d10 d10 d04 d21 d40 "
       "d04 d32 d42 d21 d04 x1[2,0,0,0,0]",
       false},
      // Q moves n3, the basic node, -> n1 -> n4 -> n3; n1 is lost before n4
      // takes Q up, and n4 with all but Q's carrier. Q, come from the lost
      // node, goes on from n4 ended: on n3, re-pointed by nobody, it would
      // point at P, whose pipe ends as Q's first proxy dies, unseen. So too
      // in the second with the pipe made on n0, Q moving n0 -> n2 -> n3 ->
      // n4, the basic node, and P's peer a proxy beside it.
      {"n5 b3 p0 q3 Q>1 d31 T0 Q>4 x1[0,0,0,0,1] d14 d14 T1 Q>3 x4[0,0,0,1,0] d43 T2", false},
      {"n5 b4 p0 q0 Q>2 d02 T0 Q>3 x2[1,0,0,1,0] d23 d23 T1 Q>4 d34 T2 x3[0,0,0,0,0]", false},
      // Q moves n1 -> n2 -> n0, the basic node, where P is, and n2 is lost
      // once n0 has taken Q up. Still open: n0 ends P alone, its peer being
      // Q's proxy on n2, and Q beside it, pointing at P, hears of it from
      // nobody: the event that would have re-pointed P at Q went with n2,
      // and no new node is left on Q's way to tell it. None can make up
      // for it: n1 last saw P re-pointed at Q's self on n2, which it cannot
      // tell from P re-pointed past n2 at Q on n0, a live pipe, by that
      // same event; announced dead from there, P would end such a pipe at
      // Q alone. n0 would have to tell the ports pointing at a receiving
      // port it ends at a loss, which those forms never do. The sweep
      // counts it as left by them.
      {"n3 b0 p0 q1 Q>2 d12 d21 d12 P* d01 d20 d01 T0 Q* d10 d01 d12 d12 Q>0 d20 d20 x2[1,0,0] T1",
       true, true},
      // n0 of the basic forms, the broker. Q sends P on n1 1 and moves n2
      // -> n1, and n2 is lost with Q's carrier; n1 ends P after the 1, which
      // P has not read, and P moves n1 -> n3 -> n0, its 1 still held by its
      // proxy on n1, buffering, when n3 is lost. P on n0 would come ended,
      // waiting for the 1 by way of n3, which only n3 knew: n0 ends nothing
      // at n3's loss, P's peer being on n2, nor at n2's, P ended already.
      // P goes from n1 ended after what it read, the 1 dropped: n3, not yet
      // told of n2's loss, takes the end for a closing (seed
      // 1,100,000,094,079, P moving).
      {"n4 b0 p1 q2 Q* Q>1 d21 x2[0,0,0,0] d21 P>3 d13 T1 P>0 d30 T2 x3[0,0,0,0]", false},
      // The pipe made on n1; Q moves to n0, the basic node, and P after it
      // and on to n2; n1 is lost before P's proxy there re-points Q. Still
      // open: n0 ends Q alone, its peer being that proxy, and passes the
      // event of P's proxy on n0 on to n1, where it vanishes: P, on n2,
      // hears of the end from nobody. n2 had P from n0 in the basic forms,
      // which say nothing of where P was before, and sees the same had Q
      // been re-pointed in time: only n0 knows Q ended, and it tells nobody.
      // The sweep counts it as left by them. P, closing, tells that proxy
      // its pipe ended after what came from it, or the proxy waits.
      {"n3 b0 p1 q1 Q* d11 Q>0 d10 d11 T0 Q* d11 d01 P* d11 d10 d11 P+ d11 d01 d01 P>0 d10 d10 "
       "d10 d10 T1 P>2 x1[1,0,0]",
       true, true},
      // Q moves n1 -> n0, the basic node where P is, -> n2 -> n0; n1 is
      // lost, then n2, and no new node is left. Still open: in the first,
      // n0 ends P alone at n2's loss, its peer being Q's self there, and the
      // event from there, come after, re-points P at Q on n0, which those
      // forms do without a word to Q. In the second, the message carrying Q
      // came to n0 unread: n0 ends the carrier's end after what its reader
      // took, as those forms do, and Q's self, at which P is re-pointed,
      // lives on there unread until the carrier closes; P hears of nothing
      // before. The sweep counts both as left by them.
      {"n3 b0 p0 q1 Q>0 d10 T0 P* d01 d01 d10 d10 d01 Q>2 d10 d02 T1 d20 x1[1,0,0] Q>0 d12 d02 "
       "d10 d02 d02 d20 d02 x2[10,0,0] d20 d20 d20 d20 d20 d20 d00 d20 T2 d20",
       true, true},
      {"n3 b0 p0 q1 Q>0 d10 T0 P* d01 d01 d10 d10 d01 Q>2 d10 d02 T1 d20 x1[1,0,0] Q>0 d12 d02 "
       "d10 d02 d02 d20 d02 x2[10,0,0] d20 d20 d20 d20",
       true, true},
      // P and Q on n2; P sends 1 and a port, Q moves to the basic node (n0)
      // and P follows, Q moves on to n1, and n2 is lost, then n1: n1 ends
      // Q's proxy on n0, announcing it dead to n0 straight ahead of the
      // closing, and P, taken up on n0, is re-pointed at that proxy by an
      // event n2 sent before its loss that comes after both. The word again
      // behind the closing ends P (DeadToldAgainBehindClosing), which those
      // forms do not recall.
      {"n3 b0 p2 q2 P+ Q>0 d20 P* d02 T0 d20 d22 P>0 d20 d20 d22 d20 T1 d02 d20 d02 d20 x2[2,0,0] "
       "Qr Q>1 d21 d01 d10 d10 d10 d01 x1[2,0,0]",
       false},
      // The pipe made on n2; Q moves to n0, the basic node, and P follows
      // in a message n0 takes in, which re-points Q at P's self there; n2,
      // the only other node the pipe touched, is lost before the message is
      // read. Still open: n0 ends the carrier with it unread and keeps P's
      // self, at which Q points, until the carrier closes; no node could
      // hand the message out. The sweep counts it as left by those forms.
      {"n3 b0 p2 q2 P* P+ d22 d22 d22 Q>0 d22 P* d20 T0 P+ d22 P* d02 P+ d22 d20 d22 d20 P>0 "
       "d20 d20 d22 d20 d20 d02 d02 d20 d20 d02 d20 d20 d20 d02 d02 x2[4,0,0] d20 d20 d20",
       true, true},
      // P on n0, the basic node and the broker; Q moves n2 -> n1 -> n2 ->
      // n1, and n1 and n2 are lost before either hears of a loss. n0 hears
      // of n2's, then takes the event n1 sent before it, which re-points P
      // at Q's self on n2, a proxy by then, and then hears of n1's. Still
      // open: P points at a port on a node n0 saw lost, which those forms
      // never look at again, and no new node that saw a loss is left to
      // make up for it. The sweep counts it as left by them.
      {"n3 b0 p0 q2 Q>1 d21 d12 T0 d21 d10 d02 Q>2 d12 d21 P+ d01 T1 d21 d12 Q>1 d21 T2 d12 Q+ d21 "
       "x1[3,0,3] x2[0,0,0] d20",
       true, true},
      // So too with the sides' parts swapped, Q moving n2 -> n1 -> n0 and P
      // n1 -> n2, where it sends 1: n0 hears of n2's loss, then takes n1's
      // event re-pointing Q at P's self on n2, and n1 is lost with the 1.
      // Still open as the basic forms' own: n0 takes the event of Q's proxy
      // on n1 before the one re-pointing Q at P's self on n2, which it knows
      // lost, so nothing writes to n2 after the re-point and no node that
      // reads more is left to tell Q (seed 894,000,030,009, P moving). With
      // every node basic this script brings those events the other way
      // round, the failed write to n2 ending Q, only because n2's word that
      // its proxy forwarded all (kObserveProxyFlagForwardedAll) takes the
      // step of n2 -> n1 that brings the re-pointing event there; with the
      // steps d21 d01 swapped, every node basic leaves Q waiting just so.
      {"n3 b0 p1 q2 Q>1 d21 d12 d21 P>2 T0 d12 d11 d21 d12 Q>0 T1 d22 d10 d12 T2 d21 d01 P+ "
       "x2[0,3,0] d20 d10 d21 d21 d21 d10 x1[0,0,0]",
       true},
      // Still open: the basic node n0 is the broker. P on n0 sends 1 as Q
      // moves n1 -> n0 -> n2 -> n0, and n1 is lost: n0 ends P alone, as it
      // points at Q's first proxy there, and tells nobody. The 1, out of n1
      // ahead of the loss, reaches Q's proxy on n2 as it buffers for Q's
      // self on n0, and n2 is lost with it; the self, taken up after,
      // points at P beside it and hears of the end from nobody. Without
      // n2's loss Q reads the 1 and waits just so, with every node basic
      // too (the basic forms' own); with it, every node basic, the carrier
      // brings nothing, so the sweep counts it as ours. The proxy on n2,
      // the one node that reads more, passed that first proxy's event on
      // before the loss and cannot tell whether it re-pointed P before n0
      // saw the loss; ending there would end, with nothing lost, a pipe
      // the event kept (seed 1,380,000,009,795, P fixed).
      {"n3 b0 p0 q1 Q>0 d10 T0 Q>2 d02 d20 T1 P* d02 d01 Q>0 d10 d01 d02 d10 d01 d10 x1[1,0,0] "
       "d10 d10 d02 d12 d20 d20 d02 x2[5,0,0] d20 d20 d20 d20 T2",
       true},
      // P moves n1 -> the basic node (n3), Q n4 -> n1 -> n2 and on towards
      // n3, and n2 is lost: Q's proxy on n1, erased at the loss while its
      // event to Q's self on n2 was on its way, hears P's answer after, P
      // re-pointed at that self once n3 had seen the loss; n3 hears the
      // self dead straight behind the answer
      // (AnsweredAfterEndTellsPeerDead, peer's node lost).
      {"n5 b3 p1 q4 P* d14 Q>1 P>3 d13 d41 d31 d13 d14 d34 d41 d41 T0 d14 d41 d41 d41 Qr Q>2 d12 "
       "T2 d21 Q>3 d12 x2[0,0,0,2,0]",
       false},
      // Q moves n0 -> n2 and is not yet read there; P sends from n1 and
      // moves to n0, the basic node, and n1 is lost, then n2. Still open:
      // n2 ends Q at n1's loss and Q's proxy on n0 in that node's stead
      // (TellReferrerPeerGone, basic), closing and announcing it, ahead of
      // P's self, which n1 sent before its loss, coming to n0 pointing at
      // that proxy: n0 keeps no memory of the word, and n2's loss, at which
      // n0 would end the proxy and P with it, finds it gone. In the second P
      // comes first and an event from n1 re-points it at such a proxy after
      // the words. Put off, the end leaves the proxy where no self comes
      // (the rows of a proxy left on the basic node): no word of n2 can
      // wait for a self it never hears of. The second now ends well: the
      // closing waits for that proxy's own event (ReferrerEndsAtPeersLoss,
      // lost after).
      // (So too seed 813,000,038,202, P moving, 64:300 companions: Q, come
      // from n1 before its loss to the basic node n0, points at P's proxy
      // there, which n3 closed and announced at that loss.)
      {"n3 b0 k8 p1 q0 Q>2 d02 P* d20 P* P>0 x1[3,0,0] d12 x2[19,0,0] d20 d10 d10 d20 d20 d20 d20 "
       "d10 T1",
       true},
      {"n3 b0 k8 p0 q1 P>1 d01 d10 d01 d11 d10 Q>0 T0 P+ d10 T1 P+ d01 P* d11 d11 d10 P>0 Q* d01 "
       "Q* d10 d01 d10 Q>2 d10 d02 d10 d20 d10 T2 d01 x1[3,0,0] d12 x2[104,0,0] d20 d20 d20",
       false},
      // Q moves n2 -> n4 -> the basic node (n3) -> n2; P sends 1 towards Q's
      // first port on n2 and moves n0 -> n1, and n2 is lost with the 1 and
      // Q's last self. P's self passes its proxy's retry straight to Q's
      // proxy on n4, which ends in front of the 1 and closes Q's proxy on
      // n3: that one, announced in its node's stead, ends the proxy on n4,
      // and P hears of the end (SenderInFrontOfBasicPeerEnds; seed
      // 815,000,041,402, P moving).
      {"n5 b3 p0 q2 Q>4 d24 d42 T0 Q>3 d43 d34 d24 d43 P+ d30 P>1 T1 d43 Q>2 d32 d30 d23 d01 d01 "
       "x2[0,0,0,0,0] d20 d24 d10 d04 d01 d14 d43",
       false},
      // Q moves the basic node (n4) -> n3 -> n0 -> n2, P n0 -> n4 -> n0,
      // and n3 is lost with 160 companions. n4 erases Q's proxy there at the
      // loss before P comes to it pointing at that proxy, and P comes back
      // to n0 still pointing at it once the companions' deaths have pushed
      // it out of n0's memory of the dead, where only n4 knows. Q's flagged
      // event stops at P's proxy on n0, in front of P's self on n4, which
      // forwarded nothing since P went: the closing follows the word to n4,
      // which passes it on to P (BasicSelfsPeerDeadBesideIt, at an event).
      // (So too seed 733,000,047,822, P moving, 64:300 companions: P comes
      // through the basic node after Q's proxy there went at the loss.)
      // Both end well with the new nodes' memory of the dead alone made
      // large: n4 drops unanswered what P's self sends the erased proxy, and
      // no port of the pipe is left on n0.
      {"n5 b4 k160 p0 q4 Q+ Q* P* Q>3 d04 d43 T0 Q>0 d30 x3[0,0,0,0,0] d40 T1 d34 d30 d32 P* d20 "
       "d40 P+ d31 Q>2 P+ P>4 d10 d00 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 "
       "d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 "
       "d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 "
       "d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 "
       "d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 "
       "d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 "
       "d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 "
       "d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 d04 T3 P>0",
       false},
      // Q moves n0 -> n3 -> n0 and P n2 -> n1 -> the basic node (n4); n2
      // is lost with Q's first proxy's event on its way there, which still
      // reaches P: Q's proxy on n3, told the event was lost at n2 and then
      // answered, tells n4 its self is dead, and tells the self too, which
      // lives, re-pointed past n2 in time.
      {"n5 b4 p2 q0 Q>3 d03 T0 d30 Q>0 d03 P>1 d21 T2 d12 d30 d03 d21 d10 d30 P>4 d30 d14 d41 d02 "
       "d21 d02 d03 d14 x2[0,1,0,0,0] d14 d30",
       false},
      // P moves n1 -> n0, the basic node, sends 2; n1 is lost; Q moves n2
      // -> n3, its proxy's retry stopping at it in front of P there, then
      // on to n0, and n3 is lost. Still open: n3 ends Q at the stopped
      // retry after the two it holds, which stay with its proxy there, and
      // Q's self comes to n0 told that end: those forms never change a port
      // told its end, and only n0 and the lost node know where the self is
      // (seed 715,000,054,568, P moving).
      {"n5 b0 p1 q2 P>0 d10 d01 d10 d02 T0 P* x1[0,0,0,0,0] d02 P+ Q>3 d12 d02 d23 d32 d23 T1 d23 "
       "Q+ d23 Q>0 d30 x3[3,0,1,0,0] d30 d30 d30 T2",
       true},
      // P moves n0, the basic node and the broker, -> n1 -> n0, and Q n4
      // -> n0 -> n1; n1 is lost while P's self is on its way back to n0.
      // Q's proxy on n4, its self not yet accepted and re-pointed at the
      // lost node, ends the pipe at the loss and is announced dead before P
      // comes to n0 pointing at it. n4, which passed P's first proxy's
      // event naming P's self on n1 on to n0, tells n0 straight at the loss
      // that self is dead: n0 ends what points at it, and P ends.
      {"n5 b0 p0 q4 P>1 d01 d10 T0 d01 Q>0 d14 d40 d40 T1 Q>1 d01 P>0 d10 x1[2,0,0,0,0] d14 d40 "
       "d40 d10 T3",
       false},
      // The same, P sending once taken up: its message reaches Q's proxy's
      // node, n4, which remembers that proxy dead and tells n0 so straight.
      {"n5 b0 p0 q4 P>1 d01 d10 T0 d01 Q>0 d14 d40 d40 T1 Q>1 d01 P>0 d10 x1[2,0,0,0,0] d14 d40 "
       "d40 d10 T3 P+",
       false},
      // n0, the basic node and the broker; P moves n2 -> n3 -> n4 and Q
      // n0 -> n1 -> n0 -> n2; n1 is lost. A port re-pointed by the proxy
      // of its earlier self on n0 once the node that fed that proxy is lost
      // ends as if re-pointed at a lost peer: the self the event names may
      // have ended alone at the loss, telling only n0.
      {"n5 b0 p2 q0 P>3 d23 d32 d23 T0 P+ d30 d30 P+ Q>1 d01 d10 d30 d01 P>4 T1 d02 d01 d34 d13 "
       "Qr d43 d01 Q>0 d10 d34 d01 T3 d34 Q* d41 Q+ d03 Q>2 d30 d03 x1[3,0,0,0,0] d14 d10 d10",
       false},
      // P moves n2 -> n1 -> n0 and Q n0 -> n1 -> n0, n0 the basic node and
      // the broker; n2 is lost. n0 takes Q up with its peer on n2, which it
      // knows lost, and never ends it alone; n1, where Q's proxy is not yet
      // accepted, tells Q of the closing first as it learns of the loss, so
      // Q sends nothing to n2, where the basic forms would keep the port it
      // carried.
      {"n3 b0 p2 q0 Q>1 P>1 d01 d21 T1 d12 P>0 x2[0,1,0] d20 d21 T0 Q>0 d21 d10 d10 d10 d00 d01 "
       "d01 d10 T3 d10 d10 d01 d10 Q*",
       false},
      // Q moves n3 -> n2 -> n0, the basic node, and n3 is lost, then n2;
      // and, in the second, from n0 to n2 -> n1 -> n0, n2 and then n1
      // lost. Q's self come from the lost node goes on to n0, which would
      // re-point nobody at the next loss, nor hear of P's end at it: the
      // pipe ends as Q goes, and Q comes to n0 ended.
      {"n4 b0 p1 q3 Q>2 d32 x3[0,0,0,0] d32 T0 Q>0 d20 T1 x2[0,1,0,0]", false},
      {"n5 b0 p4 q0 Q>2 d02 T0 Q>1 x2[0,1,0,0,3] d21 d21 T1 Q>0 x1[1,0,0,0,0] d10 T2", false},
      // Q, on n3, sends P a port and moves to n0; P moves n1 -> n2, the
      // basic node, -> n4, and n1 is lost with all but two events P's proxy
      // there passed on to the basic one. The second re-points P, on n4,
      // at Q, whose peer was that lost proxy and who ended alone at the
      // loss: P ends too, and the basic proxy goes.
      {"n5 b2 p1 q3 Q* Q>0 d31 Pr d30 d03 P>2 d12 d30 T1 P>4 d21 d01 x1[0,0,2,1,0] d14 d13 d13",
       false},
      // The pipe made on n3; Q moves n3 -> n1 -> n2 and P, re-pointed at Q,
      // to n4, the basic node; n1 is lost, then n3. Q ends with P's old
      // self on n3 before it hears of n1, and P, whose self's event naming
      // it went with n3, hears of the end from nobody else: Q, which passed
      // on the event of its proxy on n1, naming it, is announced dead.
      {"n5 b4 p3 q3 Q>1 d31 d13 T0 Q>2 d12 d21 d12 x1[0,0,1,0,0] d23 d13 P>4 d34 T2 "
       "x3[1,0,0,0,0]",
       false},
      // The pipe made on n2; P moves to n1 and Q n2 -> n1 -> n2 -> n0, the
      // basic node; n2 is lost. The event of P's proxy on n2, which P passes
      // on through Q's proxy on n1 and Q's self on n2, re-points Q past it
      // at P; that proxy on n1, P's peer, dies with n2, and P ends. P is
      // announced dead as it ends, or Q, pointing at it, waits for ever:
      // the closing goes the way that proxy was.
      {"n3 b0 p2 q2 Q>1 d21 d12 d21 T0 d12 P* d21 P>1 d12 d21 d22 Q>2 d21 d12 d12 d12 d21 d21 "
       "d11 T2 Q>0 d12 d20 x2[1,2,0] T3",
       false},
      // Q, on n4, the basic node, sends two ports and moves to n3, and P
      // moves n1 -> n4; n1 is lost, then n3. Q, which passed on its proxy's
      // event to n1, ends and is announced dead only after that proxy is
      // ended in n4's stead: announced first, it has n4 drop the proxy and
      // announce it sooner, and P, come to n4 after, pointing at it, waits.
      {"n5 b4 p1 q4 Q* Q* Q>3 d43 d41 d41 P+ P>4 d34 d14 d14 d43 x1[0,0,0,0,3] d13 d30 d04 d40 "
       "d04 d30 d14 d04 d14 x3[0,0,0,0,0] T1 P+",
       false},
      // P moves n1 -> n2 -> n0, the basic node, and Q n2 -> n0; n2 is lost.
      // Q's event, passed on by P's first proxy, on n1, re-points P at Q;
      // that proxy dies with n2, and n0 ends Q, which points at it, alone:
      // the proxy tells n0 that Q is dead too, which ends P.
      {"n3 b0 p1 q2 P* d12 Q+ Q* d21 d21 Qr Q>0 d12 d21 P+ d21 d12 d20 T0 d02 Pr d11 d12 P>2 d21 "
       "d20 d12 d01 d12 d20 T1 P>0 d21 d12 d20 d02 T2 d12 d20 x2[2,0,0] d20",
       false},
      // P moves n2 -> n1 and Q n2 -> n0, the basic node, whose event goes
      // straight to P's proxy on n2; n1 is lost. The proxy's own event,
      // passed on by n1 before, re-points Q past it at P on n1, which n0
      // knew lost. The proxy, dying with P, tells n0 that P is dead: Q
      // ends, ahead of n2's loss.
      {"n3 b0 p2 q2 Q>0 P>1 d20 d21 T1 d12 P* d21 T0 Q* d02 P* d02 d20 d20 x1[0,0,3] d02 d10 d02 "
       "Q* d12 d20 d12 d20 d12 d02 d12 d02 d20 d20 x2[3,0,0]",
       false},
      // P on n0, the basic node; Q moves n3 -> n0 -> n1 -> n0, and n1 is
      // lost. The event of Q's proxy on n1, naming Q's self on n0, comes to
      // Q's first proxy, on n3, from P, beside that self, and goes back to
      // n0: not the self's own, so that proxy, dying with its peer, does
      // not tell n0 the self is dead, which would end P alone.
      {"n5 b0 p0 q3 Q>0 P+ d30 T0 d03 d03 Q>1 d01 d10 T1 Q>0 d10 d30 d01 d30 d01 T2 d01 d01 Q* "
       "d10 d00 d10 d10 d00 x1[1,0,0,0,0] d14 d03",
       false},
      // P on n0; Q moves n1 -> n0 -> n1 -> n3, the basic node, whose self
      // sends P two events: P passes on the first, for the proxy on n1, and
      // the second re-points it at that proxy, which n1's loss takes. P
      // ends, and Q, which passed the second, points at it past the lost
      // one. P, told by the first that Q's self there points at it, is
      // announced dead as it ends: the first event went the wrong way.
      {"n4 b3 p0 q1 P* d01 d10 d01 d10 Q>0 d10 d01 d00 T0 d10 d10 d00 Qr d01 Q>1 d01 d10 d01 d10 "
       "d01 T1 Q>3 d13 d31 d10 T2 d01 d13 d13 d30 d30 x1[0,0,0,0]",
       false},
      // P moves n1 -> n0, the basic node, and Q n2 -> n0 -> n2 -> n3; n1 is
      // lost. Q's proxy on n2, waiting for its answer, ends the pipe after
      // P's 1, though P, re-pointed past it, sent 2 straight to Q's self on
      // n0: that self, a proxy by then, holds past its end. Q's next self,
      // on n2, is announced dead as it goes, and that proxy goes.
      {"n5 b0 p1 q2 P+ d12 Q>0 d20 P>0 d02 d20 T0 d10 d20 T1 d01 d01 d10 d10 P+ d02 Qr "
       "x1[0,0,0,0,0] d10 P* d12 d20 Q>2 d02 d02 T2 Q>3",
       false},
      // P moves n2 -> n0 and Q n3, the basic node, -> n0, where it is
      // re-pointed at P, then on to n1; n2 is lost, and P, whose peer is
      // Q's first proxy on n3, ends and moves to n1 too. Q goes on to n3,
      // pointing at the proxy P left on n0, and n1 is lost: that proxy,
      // ended as with its peer's loss, is announced dead as it goes.
      {"n4 b3 p2 q3 P>0 d20 T0 Q>0 d02 d20 d30 T1 d03 d30 Q>1 x2[0,0,0,0] d20 P>1 d01 T2 Q>3 d10 "
       "d01 d10 d13 T4 x1[0,0,0,0]",
       false},
      // P moves n1 -> n2, the basic node; Q sends 1 and moves n1 -> n0, is
      // re-pointed at P, and n1 is lost. Q is announced dead before an
      // event from n1 re-points P at it, and n2 keeps no memory of the
      // dead: n0 tells n2 straight, ahead of the broadcast, that the proxy
      // Q left on n1 is dead, which ends P while it still points there.
      {"n4 b2 p1 q1 P>2 d12 d21 Q+ Q>0 T0 d12 d10 d01 T1 d21 d10 d12 d10 d01 x1[0,0,1,0] d10 d02",
       false},
      // P on n2, the basic node; Q moves n3 -> n1 -> n2 -> n0 and n3 is
      // lost. The proxy on n1, P's peer, is announced dead, which ends P
      // alone; its event, which Q on n0 passes on, re-points P past it at
      // Q's self on n2, and so at Q, which P would tell nothing: P must
      // hear of the end all the same.
      {"n5 b2 p2 q3 Q>1 d31 d13 T0 d31 d12 Q>2 d12 T1 d21 x3[0,0,0,0,0] Q>0 d12 d31 d10 d20 d20 "
       "d02 d02 d20 d02 d02 d22",
       false},
      // P moves n1 -> n3, the basic node, and Q n2 -> n3 -> n0 -> n2; n1 is
      // lost. Q's first proxy, on n2, ends the pipe after P's 1, though Q on n3
      // read P's 2, sent it straight; Q's self on n0, told an end below what it
      // read, goes at once as Q moves on, announced dead, and so the proxy Q
      // left on n3, holding past that end, goes too. The model counts a side
      // told only when a read says so: one whose status shows the peer closed
      // while it waits on a number that never comes is never told.
      {"n4 b3 p1 q2 Q>3 d23 d32 d23 P>3 d13 T1 d31 P+ d13 d31 x1[0,0,0,1] d13 d32 T0 P* d23 d12 "
       "Qr P+ d23 Q>0 d30 d03 d30 T2 Q>2",
       false},
      // So too when Q's self on n0 hears of that end only once it has moved on,
      // as a proxy that forwarded P's 2: it goes announced dead. The model
      // counts a side told only when a read says so: one whose status shows the
      // peer closed while it waits on a number that never comes is never told.
      {"n4 b3 p1 q2 Q>3 d23 d32 d23 P>3 d13 T1 d31 P+ d13 d31 x1[0,0,0,1] d13 d32 T0 P* d23 d12 "
       "Qr P+ d23 d23 d33 Q>0 d30 T2 Q>2",
       false},
      // Q moves n0 -> n2 -> n0, the basic node, as P's message carrying a
      // port reaches Q on n2; P's n1 is lost, and n0 takes Q up after it
      // saw the loss, so that it never ends Q alone. n2, ending the pipe at
      // Q's proxy there, tells Q first, ahead of the carried port's end,
      // and is lost right behind.
      {"n3 b0 p1 q0 Q>2 d02 T0 d20 P* d02 d10 d02 Q>0 x1[0,0,0] d10 d20 d12 d20 T1 d02 d02 d20 "
       "d20 x2[1,0,0]",
       false},
      // Q moves n0 -> n2 -> n0 -> n2 and P n3 -> n0, n0 the basic node and
      // the broker; n3 is lost, then n2. Q's proxy on n2, waiting for its
      // answer with P's message come from n3, ends the pipe there; its
      // closing removes Q's proxy on n0, at which its own event, passed on
      // by Q, has re-pointed P, and n2 is lost before the announcement
      // naming that one dead leaves it. Told so straight, ahead of the
      // closing, by the node where Q passed that event on, n0 ends P.
      {"n4 b0 p3 q0 Q>2 d02 d20 d02 d23 d30 P+ d32 P>0 d30 d03 T1 T0 d30 d02 Q>0 d20 d02 T2 Q>2 "
       "d20 d20 d02 d02 x3[1,0,0,0] d32 x2[7,0,0,0]",
       false},
      // P on n3, the basic node; Q moves n2 -> n1 -> n3 -> n2, and the
      // event of Q's proxy on n1 re-points P at Q's self on n3, a proxy by
      // then; n2 is lost, then n1. The proxy on n1, waiting for its answer,
      // ends the pipe: a closing would remove the proxy P points at, the
      // broadcast naming that one dead going with n1. Come from n2, it
      // passed P the event of Q's first proxy and forwarded nothing since
      // Q went: n3 hears Q's self there dead and then P in its place
      // (SelfsPeerBesideIt, passed to that peer). Told straight ahead of
      // the closing, whatever the proxy passed, n3 may end P alone before
      // the event that re-points P past that proxy (seed 16,100,357,492, P
      // fixed).
      {"n4 b3 p3 q2 Q>1 d21 T0 d12 d21 d13 d32 Q>3 d13 d31 T1 Q>2 d32 d13 d32 d23 d23 x2[0,0,0,1] "
       "d21 d13 x1[1,0,0,0]",
       false},
      // P moves n0 -> n3 and Q n1 -> n2, the basic node, -> n0 -> n2; n1 is
      // lost. P, whose peer was Q's proxy on n1, ends, and its proxy on n0,
      // told the far end is gone, dies after its event went on and
      // re-pointed Q past it at P. The events of Q's proxies on n2 and n0
      // reach P from n2; P, its peer on lost n1, answers them rather than
      // pass them there: the proxies end the pipe and go, and Q ends.
      {"n4 b2 p0 q1 Q>2 d12 d21 P>3 T0 d03 d30 Q>0 d20 T2 Q* d03 d31 d12 Q>2 d12 x1[0,0,2,0]",
       false},
      // P moves n2 -> n1, the basic node, -> n0, the broker; Q moves n0 ->
      // n1 -> n0 and is re-pointed at P's self on n0; n2 is lost. P's self
      // ends with its peer's loss and is announced dead, so that the proxy
      // it left on n1 goes; Q's self beside it, pointing at it, hears
      // nothing of the broker's own broadcast, and ends then too.
      {"n3 b1 p2 q0 P>1 d21 Q>1 T0 P>0 d12 d10 d01 d01 d10 d01 d12 d10 d21 d21 d00 d10 d00 d01 "
       "d01 T1 d12 d12 Q>0 x2[0,1,0] d21",
       false},
      // Q moves n1 -> n2 -> n0, the basic node, -> n1; P, re-pointed past
      // Q's proxy on n2 at its self on n0, sends that one 4 straight, 3
      // having gone to n2, and is re-pointed past it at Q; n2 is lost. The
      // proxy on n0 holds 4 waiting for 3: P tells Q what went through n2,
      // as of a lost proxy, and Q ends short of it, ending that proxy.
      {"n3 b0 p1 q1 Q>2 d12 T0 d21 d12 Q>0 d21 d20 d02 P* T1 P* d11 Q>1 d01 d20 d01 P* d12 d11 "
       "d12 d12 d20 P* d20 x2[1,1,0]",
       false},
      // P moves n4 -> n1, the basic node, and Q n1 -> n0 -> n3, where P
      // follows; n4 is lost, then n3. Q, re-pointed past P's proxy on n4 at
      // P on n1, ends at the loss, and its proxy on n0 goes as it moves on,
      // before the event of Q's first proxy, on n1, comes: that one hears
      // of the end as of a closing.
      {"n5 b1 p4 q1 Q>0 d10 P>1 d41 d14 d41 T0 d11 T1 d10 x4[0,0,0,0,0] d40 Q>3 d03 P>3 d30 "
       "x3[0,0,0,0,0]",
       false},
      // Q moves n0 -> n2 -> n1 -> n0, the basic node, and P n0 -> n1 -> n0;
      // n2 is lost, then n1. n1, at n2's loss, tells Q's new self, not yet
      // taken up, of the closing once: a repeat would hold back the one for
      // P's new self, which n0 takes up, behind it as n1 is lost.
      {"n3 b0 p0 q0 Q>2 P>1 d02 d01 T1 d10 T0 Q>1 d01 d21 d10 T2 Q+ x2[0,0,0] Q>0 P>0 d20 d21 "
       "d10 d10 d10 d01 d10 d10 T4 d10 d10 x1[0,0,0]",
       false},
      // Q moves n1 -> n0, the basic node, -> n2 -> n0, and P, on n1, sends
      // it a port; P's n1 is lost before n0 takes Q up, then n2. n0, which
      // saw the loss first, never ends Q: n2, where Q's proxy waits, tells
      // Q's self on n0 of the end ahead of the carried port's, and is lost
      // right behind.
      {"n3 b0 p1 q1 Q>0 P* d10 T0 P+ Q>2 d01 d10 d02 d10 T1 d20 Q>0 x1[0,0,0] d02 d10 d12 d20 "
       "d02 T2 d02 x2[3,0,0]",
       false},
      // Q moves n3 -> n1 -> n4 -> n0, the basic node, and n1 is lost with
      // Q's 1; Q's 2 comes straight from n4. P, its peer Q's first proxy,
      // announced dead, waits for 1 on that proxy's node, and moving on to
      // n0 it leaves a proxy holding 2. Q's proxy on n4 ends the pipe at the
      // loss and sends P the event the lost proxy would have sent, which
      // Q's self on n0 cannot pass on: P's proxy learns that 1 came from n1,
      // and goes.
      {"n5 b0 p2 q3 Q>1 d31 T0 Q+ Q>4 d14 T1 x1[0,0,0,0,0] d13 Q+ Q>0 d42 d30 d02 P>0", false},
      // Q moves n4 -> n2, the basic node, -> n0, where P is, -> n1; P's 1
      // went to n4, lost, then n1. P, re-pointed past Q's proxy on n2,
      // answered it 1, and tells Q's self on n0, moved on by then, that 1
      // went through the lost proxy: that self ends short and tells the
      // proxy on n2 as of a closing after what came, or it would wait for 1.
      {"n5 b2 p0 q4 Q>2 d42 T0 d24 Q>0 P+ d20 d42 d20 d00 T1 d02 d20 x4[0,0,0,0,0] d00 P+ d40 Q>1 "
       "d01 x1[1,0,0,0,0]",
       false},
      // Q moves n0 -> n2, the basic node, -> n4 and P n1 -> n2; n1 is lost.
      // n2 ends Q alone at the loss and refuses P's 1, which Q's first
      // proxy, on n0, forwards; that proxy ends the pipe after 1, and Q,
      // moved on, waits for it. Q's self on n4 ends at 0 as Q there is
      // announced dead in n2's stead, and tells it so.
      {"n5 b2 p1 q0 P* Q>2 P>2 d10 d02 d12 d21 d12 d20 d20 x1[0,0,0,0,0] T0 d12 d02 d02 d02 d14 "
       "d10 d02 d02 d02 d02 Q>4",
       false},
      // P moves n2 -> n0, the basic node, and Q n1 -> n2 -> n1; n2 is lost.
      // Q, re-pointed past P's proxy on n2 at P, is announced dead in place
      // of the closing, but P, re-pointed by an event Q passed on, points
      // at the proxy Q left on n2, which n0 knew lost by then: n1 tells n0
      // straight that that proxy is dead.
      {"n3 b0 p2 q1 Q* P+ d12 Pr P* P>0 Q>2 d20 T0 d02 d12 P+ d20 d01 d21 d01 T1 d21 d21 Q>1 d21 "
       "d12 d21 d12 d12 d12 d12 d12 d12 d12 x2[0,7,0] T2",
       false},
      // Q moves n2 -> n1, the basic node, -> n0 -> n1, and n2 is lost as P
      // sends it 1. P, on n0, ends with its peer, and answers the event of
      // Q's proxy on n1 rather than pass it to n2: it ends that proxy after
      // what it sent before its peer on n2, whose messages reached the
      // proxy only through n2. Told 1, the proxy, and the one on n0 it
      // tells, would wait for it.
      {"n3 b1 p0 q2 Q+ d20 Q>1 d21 T0 x2[0,0,0] P+ d20 Q* d10 d01 d10 d01 d11 Q>0 d10 T1 Q>1",
       false},
      // P moves n0, the basic node (the broker), -> n2 -> n0, and Q n0 -> n2
      // -> n0 -> n3; n2 is lost, its channel to n0 keeping P's carrier, P
      // on it still pointing at Q's first proxy on n0. Q on n3, ended with
      // its peer on n2, does not answer the event of Q's proxy on n2 that
      // Q's proxy on n0 passes on: announced dead in its node's stead, that
      // proxy on the lost node would have the broadcast end Q's first proxy
      // on n0 ahead of P's carrier, and P, taken up pointing at a proxy
      // gone, hear of the end from nobody (seed 2,730,000,004,882, P
      // moving).
      {"n4 b0 p0 q0 P>2 d02 T0 d20 d02 d20 P+ Q+ Q>2 d20 d02 P+ d20 d02 d20 T1 d02 d02 Qr Q>0 "
       "P+ d02 d20 T2 d20 P+ d20 d02 d20 d02 P>0 Q>3 x2[3,0,0,0] d03 d23 d20 d30 d03 d30 d20 "
       "d30 d20 T3 P+",
       false},
      // P moves n1 -> n2 -> n1, the basic node, and Q n2 -> n4 -> n1 -> n4;
      // n2 is lost. Q's self on n1, ended alone at the loss, refuses P's 1,
      // which Q's proxy on n4 forwarded, then hears from that proxy that
      // the pipe ended after 1, and moves on. Its new self on n4 ends after
      // what came as the proxy's death is announced, and tells the basic
      // proxy its end: that one would wait for the 1 it refused.
      {"n5 b1 p1 q2 P>2 d12 T0 d21 d12 d22 d21 Q>4 d24 P>1 d21 d12 T2 T1 d42 P+ d24 d12 Q>1 d24 "
       "d41 d21 d14 d12 x2[0,0,0,0,1] d21 d41 T3 d24 d41 d24 d41 d41 Q>4",
       false},
      // P on n3; Q moves n2 -> n0, the basic node, -> n1 -> n0, and P sends
      // 1 and is re-pointed past Q's proxy on n2 at Q's self on n0; n2 is
      // lost, then n3. P ends at n2's loss and is re-pointed past the self
      // on n0 at Q on n1: its answer to that proxy goes with n3, and Q,
      // told of the end as of a closing a loss made, tells the proxy, which
      // would stay for ever.
      {"n4 b0 p3 q2 Q>0 d20 d02 T0 P+ d32 d20 d03 d20 Qr Q>1 d01 d10 T1 x2[0,0,0,0] d01 d23 Q>0 "
       "d13 d30 d31 x3[0,0,0,0]",
       false},
      // P moves n0 -> n1 -> n2 and Q n3, the basic node, -> n1 -> n3; n2 is
      // lost, then n1. n1, answering the retry of P's first proxy, on n0,
      // that nothing more comes, ends Q there, which points at that proxy:
      // Q moves on to n3, which hears the proxy's announcement before it
      // takes Q up, and would keep Q pointing at it.
      {"n5 b3 p0 q3 P>1 d01 Q+ T0 d30 d10 P>2 d01 Q>1 d31 d01 x2[0,0,0,0,0] d13 d20 d31 d21 d10 "
       "d01 d10 d10 T2 d03 d01 d01 d03 Q>3 d13 d13 d13 x1[3,0,0,0,0] T3",
       false},
      // P moves n1 -> n3, the basic node, -> n2, and Q n0 -> n2 -> n3; n2 is
      // lost. Q's first proxy, on n0, is announced dead, and P's first
      // proxy, on n1, whose new self on n3 had it for its peer, ends the
      // pipe as that node would end the self alone; but the self moved on,
      // a proxy the closing removes, and Q, re-pointed past the proxy on n1
      // at it, would wait: the self is announced dead after the proxy.
      {"n4 b3 p1 q0 P>3 Q+ d13 d01 d31 T0 Q>2 d13 P>2 d13 d02 d32 d23 T1 d32 Q>3 d20 d20 d02 d23 "
       "T3 d02 x2[1,0,0,4] d20 d01",
       false},
      // Q moves n4 -> n2, the basic node where P is, -> n0 -> n3, and n4 is
      // lost. Q's proxy on n2 forwards only what reached it from n4 and says
      // nothing of the loss: Q's proxy on n0, come from it, takes that route
      // as sending nothing more and asks again, or it waits for an answer
      // nobody gives and Q is never told.
      {"n5 b2 p2 q4 Q>2 d42 T0 Q>0 d20 d24 d02 T1 d42 x4[0,0,0,0,0] Q>3 d03", false},
      // Q moves n2 -> n0, the basic node, -> n1, beside P, and n2 is lost.
      // Q's self on n1 passes P the event of its proxy on n0, naming itself:
      // P, ending at the loss, sends its closing through that proxy, which
      // waits for an answer that went with n2, or the proxy stays and Q is
      // never told.
      {"n5 b0 p1 q2 Q>0 d20 T0 Q>1 d01 d10 x2[0,0,0,0,0]", false},
      // P sends 1-2 from n3; Q moves n1 -> n2, the basic node, -> n3 -> n0,
      // and n1 is lost with 2. Q's proxy on n3, re-pointed past already, ends
      // in front of its gap at the loss and is announced dead as it goes, or
      // Q's proxy on n2, waiting for an answer that went with the loss, stays.
      {"n4 b2 p3 q1 Q>2 d12 T0 P+ d31 d21 P+ x1[0,0,3,2] d13 Q>3 d23 d32 T1 d23 d33 d32 d23 Q>0",
       false},
      // P moves n4 -> n0, the basic node, -> n3 and Q n2 -> n0; n3 is lost.
      // Q's proxy on n2 passes P's first proxy's event on to Q's self on n0
      // and follows that self's peer to P's self there: when n0 announces
      // that one dead, the proxy ends the pipe where it is, or it waits for
      // an answer nobody gives and stays.
      {"n5 b0 p4 q2 P>0 d40 T0 d04 Q>0 d40 P>3 d20 x3[0,0,0,0,0]", false},
      // P moves n0, the basic node, -> n1 -> n0 and Q n0 -> n2; n2 is lost,
      // then n1. P's proxy on n1, not yet accepted, passes P's self on n0
      // the event that re-points it at Q's self on n2, and only then hears
      // of the loss; n0, which saw it first, would keep P waiting on n2.
      // The proxy, following that self's peer, ends the pipe where it is.
      // So too in the second, where n1 is lost with all but five events it
      // sent n0: the proxy's closing goes ahead of the rest it sends at the
      // loss.
      {"n4 b0 p0 q0 P>1 Q>2 d02 d01 T0 T1 Q* d20 P>0 d02 d20 d20 x2[0,0,0,0] d01 d21 d20 d01 "
       "d10 d10 d01 d10 d10 x1[5,0,0,0] d10 T2 d10 d10 d10 d10",
       false},
      {"n4 b0 p0 q0 P>1 d01 Q>2 d02 d10 d01 T0 T1 Q* d20 d20 P+ d01 P>0 d02 d02 d20 d20 d01 "
       "x2[0,0,0,0] d01 d21 d20 d10 d10 d10 d10 x1[5,0,0,0] d10 d10 T2 d10 d10 d10 d10",
       false},
      // P moves n2, the basic node, -> n3 and Q n1 -> n0 -> n2; n3 is lost.
      // Q's proxy on n0, accepted and waiting for its answer, passed Q's
      // self on n2 the event that re-points it at P on n3: n2 ends that
      // self alone at the loss, and the answer never comes. The proxy ends
      // the pipe where it is and goes, or it stays.
      {"n4 b2 p2 q1 Qr Pr P>3 d23 d32 d23 Qr Q>0 d10 d01 T1 Q>2 d02 d31 T2 Q+ d10 d02 Q+ T0 d22 "
       "d10 Q+ Pr Qr Pr Pr d02 Qr d20 Qr d23 d02 d23 d23 Qr x3[0,1,0,0] d32 d20 d31 d01 Qr Qr "
       "d30 d22 d02 d31 d10 Qr",
       false},
      // Q moves n3, the basic node, -> n0; P sends 1-2 from n2 straight to Q
      // there, moves on to n1, and n2 is lost with 2. Past 1, come straight
      // from P, Q's proxy on n3 forwards nothing: Q ends after 1, or it waits
      // on that proxy, which never says it forwarded all, and P is never
      // told.
      {"n4 b3 p2 q3 Q>0 d30 d03 d30 d02 P* P+ d23 P>1 d21 x2[1,0,0,0] d21", false},
      // Q moves n3 -> n1 -> n2, the basic node where P is, -> n0, and P
      // sends 1-3; n3 is lost, then n1. Q's proxy on n1, its route from n3
      // lost, hears P's closing from n2, which it forwards to, not along
      // its path: the pipe ended there, and it tells its self on n2 that it
      // ended after what it passed, or that proxy, told more, stays.
      {"n4 b2 p2 q3 Q>1 d31 d13 P+ d31 d23 d12 d31 P+ P+ T0 x3[0,0,0,0] d31 Q>2 d12 d12 d21 T1 "
       "d21 d21 d12 d21 x1[1,0,3,0] Q>0",
       false},
      // P sends 1-4 as it moves n2 -> n1 -> n4, the basic node, and Q moves
      // n0 -> n4; n1 is lost. Q ends alone as n2 announces P's lost proxy
      // dead, and the event of Q's proxy on n0, which n2 passed on to n1,
      // is said to have gone there only once n0 knows n1 lost: that proxy,
      // unable to ask Q's self again, ends the pipe where it is, or P,
      // pointing at it, is never told.
      {"n5 b4 p2 q0 P+ P>1 d20 d21 d12 T0 P>4 d21 d14 Q>4 d04 d40 T1 P* P+ d41 P+ d14 d04 d40 d14 "
       "d40 d04 d40 d40 d04 d42 d40 d04 x1[0,0,0,0,0] d04 d12 d40 d04 d04 d24",
       false},
      // Q moves n2 -> n0, beside P, -> n4 -> n1, the basic node; n2 is
      // lost, then n4. P ends at n2's loss, announced dead then, and is
      // re-pointed at Q's self on n0, which has moved on: the closing it
      // tells that self goes to n4, and Q on n1, pointing at P, is told by
      // that announcement alone.
      {"n5 b1 p0 q2 Q>0 d20 x2[0,0,0,0,0] d20 T0 Q>4 d04 d04 T1 Q>1 d41 T2 x4[0,0,0,0,0]", false},
      // Q moves n4 -> n1 -> n2, the basic node where P is, -> n3 as P sends
      // 1-4; n4 is lost, then n1. n1 ends the pipe at Q's proxy there and
      // announces the one on n2 dead after it, and the closing it sent that
      // one goes with n1. Q on n3, ending where the event of its dead proxy
      // on n1 stops, tells the proxy on n2 of the end all the same: another
      // node's announcement says nothing of its closing, and that proxy
      // would wait for an answer nobody gives.
      {"n5 b2 p2 q4 P+ d24 P+ Q>1 P+ d41 d24 d14 d24 d41 d41 d41 T0 Q>2 d12 d41 P+ d12 d21 "
       "x4[0,0,0,0,0] d21 d41 T1 d10 d12 d10 x1[0,0,4,0,0] Q>3",
       false},
      // P moves n4 -> n2, the basic node, -> n0 and Q n0 -> n3 -> n0; n4 is
      // lost. Q points at P's proxy on n4 and ends alone: the new self that
      // proxy left on n2 sends no event for it. Q's proxy on n3, its route
      // from n4 lost, passes that proxy's plain event on all the same, as
      // that self re-points nobody: it re-points Q at the self, then at P,
      // which hears of the end, or P waits and the proxy on n2 stays.
      {"n5 b2 p4 q0 P+ d40 Q>3 d03 d30 T0 d03 Q>0 d30 d03 d30 d04 d03 P>2 d42 d30 d30 T2 P>0 d24 "
       "d20 d42 d02 d04 d42 x4[0,0,1,0,0] d43",
       false},
      // P moves n4 -> n2, the basic node, and Q n0 -> n3 -> n0 -> n2; n4 is
      // lost. Q on n0, re-pointed past P's proxy on n4 at P, ends at the
      // loss, is announced dead and moves on to n2. The event of Q's proxy
      // on n3, naming Q on n0, comes after: passed on to Q's new self on n2
      // and from there to P, it would re-point P at the dead self after the
      // broadcast, and P would never be told. It goes no further, and P
      // hears of the end as that proxy, whose peer Q was, is announced dead.
      {"n5 b2 p4 q0 Q+ P* P>2 Q>3 d42 d03 T1 d24 d04 d42 Q>0 d40 d20 d30 d03 d30 T2 T0 d03 d42 "
       "d30 x4[0,0,0,0,0] d40 Q>2 d03",
       false},
      // P on n2, the basic node, sends and moves to n3; Q n4 -> n2 -> n0;
      // n4 is lost with 64 companions. n3 ends P at the loss, announced
      // dead, and P's proxy on n2 in its node's stead; Q is taken up on n0
      // pointing at that proxy once n0's memory of the dead has let its
      // word go (from 26 companions). The proxy's event, stopped at P,
      // would have been all that re-points Q, at P, which n0 asks of and
      // ends. Seed 1,010,000,170,073 (P moving, 64-300 companions).
      {"n5 b2 k64 p2 q4 P* d24 d42 d24 d42 Q>2 d42 d24 d42 T0 x4[0,0,1,0,0] d22 P>3 d42 d22 "
       "d42 d23 Q>0",
       false},
      // P moves n4 -> n2 -> n4, its carrier lost, and Q n2 -> n4 -> n0 -> n1,
      // the basic node; n2 is lost. Q's proxy on n0 passes on the event that
      // re-points Q at P's self on n2, then sends its own, which Q passes to
      // that self, lost. Nobody answers the proxy on n0: once n0 sees n2
      // lost, it ends the pipe where it is, or it waits for ever.
      {"n5 b1 p4 q2 P>2 Q>4 d42 d24 d24 d42 d42 T1 d24 Q>0 T0 d40 T2 d04 d44 d22 d42 d40 Q>1 P+ "
       "P+ d04 d24 d22 d42 P>4 d24 d24 d24 d24 d40 x2[0,0,0,0,0]",
       false},
      // P on n0 sends Q a port, whose far end stays on n0; Q moves n2 -> n1,
      // the basic node, -> n0 -> n1 with it, and n2 is lost. The carried
      // port's proxy on n0, come from its proxy on n1 after n0 saw n2 lost,
      // learns from that one's event that what fed it went with n2; it
      // cannot ask again the port it forwards to on n1, which closes as Q,
      // ended, refuses the message carrying it. It ends the pipe where it
      // is, and the proxy on n1 goes with it, or both wait for ever.
      {"n3 b1 p0 q2 P* d02 Q>1 P+ d21 d20 d02 d12 T0 d02 d21 d21 Q>0 d10 d12 T1 d21 d01 d10 d21 "
       "Q>1 x2[0,2,0] d20 d01",
       false},
      // Q moves n2 -> n1 -> n0, the basic node where P is, -> n1; n2 is
      // lost, then n1, of what it had on its way to n0 only the first event
      // coming. Q's proxy on n1, still waiting for its answer as n2 goes,
      // ends the pipe where it is and announces its peer, Q's proxy on n0,
      // whose new self it holds, dead ahead of the closing that removes that
      // proxy: P, re-pointed at it, ends, or it points at a port gone
      // unannounced.
      {"n3 b0 p0 q2 Q>1 d21 T0 d12 d21 d10 Q>0 d10 T1 d01 d10 Q>1 d01 P+ x2[0,0,0] d21 d10 "
       "x1[1,0,0]",
       false},
      // P on n0, the basic node and the broker; Q moves n1 -> n2 -> n0 ->
      // n2, and n1 is lost, then n2 with only the first of what it sends n0
      // come. Q's proxy on n2, waiting for its answer with what came from
      // n1, ends the pipe there; P, re-pointed at Q's proxy on n0 by the
      // event Q passed on there, hears of the end only from that proxy's
      // announcement, which n2 sends ahead of the closing.
      {"n3 b0 p0 q1 Q>2 d12 d21 T0 Q>0 d12 d20 d02 T1 d20 d20 Q>2 d02 d20 x1[0,0,0] d12 x2[1,0,0]",
       false},
      // P moves n1 -> n0, the basic node, -> n1 and Q n1 -> n2 -> n0; n2,
      // then n1, is lost. P's self on n1, not yet taken up, ends with its
      // peer's loss, and P's proxy on n0 is announced dead; P's proxy on
      // n1, whose peer that is, goes. Its event, passed on by the proxy on
      // n0 before, re-points Q at that proxy after the announcement came:
      // the proxy on n0 is announced dead again after the one on n1, or Q
      // waits for ever.
      {"n3 b0 p1 q1 Q>2 d12 d21 T0 P>0 d12 d10 Q>0 d21 T1 d10 P+ d20 T2 d01 d01 d02 d02 d10 P>1 "
       "d02 d01 x2[3,0,0] d20 d21 x1[11,0,0] d10",
       false},
      // P moves n1 -> n0, the basic node, and Q n2 -> n3; n3 is lost. Q's
      // proxy on n2 passed on P's event, sent straight from n0, and dies
      // with its peer: it tells n0 straight that it is dead, then that its
      // peer on n3 is. Its own event, come round through P's proxy on n1,
      // re-points P at that peer between the two: told of the peer first,
      // P would point at it unseen and wait for ever.
      {"n5 b0 p1 q2 P>0 d10 Q>3 d23 d32 d01 d10 d23 d02 d23 d31 x3[0,1,0,0,0] d30 d32 d20", false},
      // P moves n1 -> n4 -> n0, the basic node, and Q n2 -> n3 -> n2 -> n0;
      // n4 is lost. The event of Q's first proxy, on n2, naming Q's self on
      // n3, goes round through that self and Q's later proxy, also on n2, to
      // Q on n0, which passes it on to P; the self on n3 is announced dead
      // before it gets there. P,
      // re-pointed at that self after the broadcast, would wait for ever:
      // n2, told of the death after it passed the event on, tells n0 so
      // straight, behind the event, and P ends.
      {"n5 b0 p1 q2 Q+ d21 Pr P>4 d14 T0 d41 d14 Q>3 P>0 d40 T2 d04 d42 d40 P+ d23 T1 d23 Q>2 "
       "d02 d23 d32 d32 T3 d32 x4[0,0,0,0,0] Q* d42 Q>0 d23 d20 d32 d20",
       false},
      // Q moves n1 -> n3, the basic node, -> n1 -> n3, and n1 is lost. P is
      // re-pointed at Q's proxy on n3 by the event Q's self on n1 passed on,
      // and ends as n3 announces that proxy dead; Q's last self, on n3,
      // points at P and hears of the end only from P's announcement.
      {"n4 b3 p2 q1 P* d21 d12 d21 Qr d12 d22 Q>3 d13 d31 T0 Q>1 P+ d31 P* d13 d31 d13 d21 T1 Q>3 "
       "d13 d21 d21 T2 d13 x1[0,0,1,1] d13",
       false},
      // P moves n1 -> n0 -> n2 and Q n1 -> n4 -> n3, the basic node; n1 is
      // lost. P's self on n0 sends its flagged event to Q's proxy on n4,
      // which cannot pass it on to Q and ends the pipe there. P, re-pointed
      // past that proxy at Q by the proxy's own event, moves on to n2 and
      // points at Q, ended alone: told that nothing more comes, P's proxy
      // on n0 ends the pipe after what it forwarded, or P waits for ever.
      {"n5 b3 p1 q1 P>0 d10 d01 d10 d01 Q>4 T0 d14 d41 T1 d14 d40 Q>3 d43 d34 x1[0,0,0,0,0] d13 "
       "d10 d43 d30 d04 d12 P>2 d14 d04",
       false},
      // Q moves n3 -> n4, the basic node, and P n1 -> n2; n3 is lost. P,
      // re-pointed past Q's proxy on n3 at Q after it sent through it, ends
      // and is announced dead in place of its closing, having passed its
      // own proxy's event on to Q before. The broadcast overtakes that
      // event, which re-points Q at P after n4 heard P is dead: n4 hears it
      // straight as well, behind the event, or Q waits for ever.
      {"n5 b4 p1 q3 Q>4 d34 T0 d43 Q+ Q+ d34 P>2 d41 d41 d41 d12 d21 T1 P+ d12 d23 d34 d12 d12 P+ "
       "d12 x3[0,0,0,0,0] d32 d24 d20",
       false},
      // Q moves n4 -> n3, the basic node, -> n1 -> n3 and P n2 -> n1; n4 is
      // lost. P, re-pointed past Q's proxy on n4 at the one on n3, ends and
      // is announced dead. P's first proxy's event, naming P, reaches Q's
      // proxy on n1 after that: passed on, it would re-point Q, on n3, at
      // P after the broadcast, and Q would wait for ever. It stops there,
      // and the pipe ends at that proxy, Q told.
      {"n5 b3 p2 q4 Q>3 d43 P+ d34 T0 P>1 d21 Q>1 d24 d12 d31 d21 T2 d14 d43 d13 d43 d31 d12 d43 "
       "d21 x4[0,0,0,0,0] Q>3 d41 d31 d10 d01",
       false},
      // P on n2, the basic node; Q moves n1 -> n3 -> n2 -> n3 and n1 is lost.
      // Q's proxy on n3, still waiting for its answer, ends the pipe there and
      // announces Q's proxy on n2, whose new self is on n3, dead ahead of the
      // closing. P, which the announcement ends, answers that proxy's event
      // first, and it goes before the closing reaches it: Q on n3, its earlier
      // self's proxy announced dead, ends after what came, or it waits for
      // ever. The model counts a side told only when a read says so: one whose
      // status shows the peer closed while it waits on a number that never
      // comes is never told.
      {"n4 b2 p2 q1 Q>3 d13 d31 T0 d13 d32 Q>2 d32 d23 d32 T1 x1[0,0,0,0] Q>3 d23 d32 T2 Q+ d22 "
       "Q+ d23 d13",
       false},
      // Q moves n1, the basic node, -> n3 -> n0 -> n2 and P n0 -> n2 -> n1;
      // n3 is lost, then n2. Q's proxy on n1 dies with n3 and is announced
      // dead after P's self on n2 was sent with it for its peer; that self
      // moves on to n1, which took the announcement first and keeps no
      // memory of it. P's proxy on n0, its self lost with n2, announces
      // that peer dead again, or P on n1 waits for ever.
      {"n4 b1 p0 q1 Q>3 d13 T0 Q>0 d30 P>2 x3[0,0,0,0] d30 T1 d02 d31 T2 d10 Q>2 P>1 d01 d21 T4 "
       "x2[0,0,0,0]",
       false},
      // P on n3, the basic node; Q moves n0 -> n2 -> n3 -> n0 and n2 is
      // lost. P, pointing at Q's proxy on n2, ends alone at the loss. The
      // plain event of that proxy, passed on through Q's proxy on n3, stops
      // at Q, which knows n2 lost, and the pipe ends there, P told
      // (EndWhereStoppedAtBasicPeer, proxy lost): passed on, it would
      // re-point P, ended alone, past that proxy.
      {"n4 b3 p3 q0 Q>2 d02 d20 P* d02 d30 P+ T0 d23 d30 d30 d02 d20 d02 d03 Qr d02 Q>3 d23 T1 "
       "d32 x2[0,0,0,1] Q>0",
       false},
      // P moves n1 -> n3, the basic node, and Q n3 -> n2 -> n0 -> n2 after
      // sending; n1 is lost. Q on n2, re-pointed past P's proxy on n1 at P
      // after sending through it, ends at the loss and is announced dead in
      // place of the closing. The events Q passed on to n3 before, one of
      // which re-points P at Q, come there after the broadcast: n3 hears of
      // Q's death straight, behind them, or P waits for ever.
      {"n4 b3 p1 q3 Q+ Q>2 P>3 d32 d13 d23 d31 T0 d31 d13 d13 T1 Q>0 d33 d32 d32 d20 d02 T2 Q>2 "
       "d02 d20 d02 d21 d13 d20 d20 d20 x1[0,0,0,0] d02 d02",
       false},
      // P on n3, the basic node, sends 1-3; Q moves n1 -> n3 -> n0 -> n4
      // and n1 is lost with 3, then n4. Q's proxy on n0, answered, ends in
      // front of its gap and goes; the proxy Q left on n3, answered too,
      // waits for 3 until that one is announced dead, or it stays.
      {"n5 b3 p3 q1 P+ Q>3 P+ d13 d31 d31 d31 d13 T0 P* d13 Qr Q>0 d13 d30 d03 x1[0,0,0,1,0] d30 "
       "T1 d30 d03 Q>4 d04 d40 d04 d03 d10 d43 x4[0,0,0,0,0]",
       false},
      // P on n2, the basic node, sends 1-6; Q moves n1 -> n3 -> n2 -> n0
      // and n1 is lost. Q's proxy on n3, still waiting for its answer, ends
      // the pipe there and announces the one on n2 dead after it. P,
      // re-pointed at that one, ends alone at the announcement, then
      // answers its event, and it goes before the closing reaches it: Q on
      // n0, its earlier self's proxy announced dead, ends after what came,
      // or it waits for ever.
      {"n5 b2 p2 q1 P* P+ P+ P* d21 d12 d21 d21 d21 Q>3 P+ P+ d21 d12 d13 d31 d13 d13 T0 d13 d13 "
       "d13 d21 d13 Qr d32 d21 Q>2 d32 d13 d23 T1 d32 Q>0 d32 d21 x1[0,0,0,1,0] d20 d20 d13 d13 "
       "d02 d30 d20 d30 d02 d03 d03",
       false},
      // P moves n2 -> n4 -> n3, the basic node, and Q n1 -> n3 after
      // sending 1; n2 is lost with 1, then n1. P on n4 ends, told 1 went
      // through its lost proxy, and tells Q on n1, which has moved on to
      // n3 pointing at P; the closing goes with n1. P's proxy on n4, ended
      // before it moved on, goes as a dead one does, or Q waits for ever.
      {"n5 b3 p2 q1 Q+ P>4 d24 x2[0,1,0,0,0] T0 d24 d41 P+ d14 P>3 Q>3 d13 T2 x1[0,0,0,0,0]",
       false},
      // Q moves n1, the basic node, -> n3 -> n2 -> n3, and n2 is lost with
      // Q's proxy there. P, its peer still Q's first proxy on n1, cannot
      // pass Q's flagged event from n3 on to n1: it tells Q nothing more
      // comes, or Q waits, as P's closing goes round through n1 to Q's dead
      // proxy on n3.
      {"n4 b1 p0 q1 Q>3 d13 T0 Q>2 d32 T1 Q>3 d23 d23 d32 x2[0,0,0,1]", false},
      // P moves n1 -> n2; Q, made on n0, the basic node, sends 1, moves to
      // n3, sends 2 there and moves on to n1, and n3 is lost with 2. Q's
      // self on n3 passes the event of its proxy on n0 on to P saying it
      // began at 2, which that proxy cannot: P ends, or waits on n0 for 2.
      {"n4 b0 p1 q0 P>2 d12 d21 Q+ d12 d20 Q>3 d03 d30 T1 d03 d32 Q+ Q>1 d31 x3[0,0,0,0] d31",
       false},
      // P moves n2 -> n0, the basic node where Q is, and n2 is lost with
      // P on its way; Q moves on to n1, which ends Q at that loss and
      // closes Q's proxy on n0, and is lost too. Still open: P, come to n0
      // after that proxy went, points at it and hears of the end from
      // nobody: n0 keeps no memory of it, and no new node knows where P
      // went. The sweep counts it as left by those forms.
      // So too seeds 440,000,131,213, 452,000,099,286 and 470,000,057,233,
      // P moving, which the sweep counts as faults: the port comes out of a
      // lost node after a node that reads more closed the proxy it points
      // at and was lost too (the first and last now end well, that node
      // having told the death again behind its closing:
      // DeadToldAgainBehindClosing); so too seeds 670,000,183,313, P moving,
      // with 64:300 companions or none, and 775,000,019,050, P moving, P
      // coming from n1 or n2 to the basic node (n0) after n0 ended Q's first
      // proxy there at the death of Q's next.
      {"n4 b0 p2 q0 P>0 x2[1,0,0,0] Q>1 d01 d21 d10 d10 d10 d20 T0 d10 x1[0,0,0,0]", true, true},
      // P moves n3 -> n1 after sending 1; Q moves n2, the basic node, -> n1
      // -> n3 -> n2 and n3 is lost. P, re-pointed past Q's proxy on n3 at
      // Q after sending through it, ends and is announced dead. P's proxy's
      // event, which P passed on to n3, comes to n2 by n3's channel after
      // the announcement and re-points Q at P: Q ends at one of P's
      // announcements that come round after it.
      {"n4 b2 p3 q2 Q>1 d21 d12 d21 T0 d13 Q>3 d13 T1 d32 P+ P>1 d31 d13 Q+ d33 d31 d13 d31 Qr d31 "
       "d13 Q>2 d32 d31 d23 T2 d32 T3 d31 d23 d13 x3[0,1,1,0] d31 d31 d12",
       false},
      // P on n0 sends 1 to 4 as Q moves n2 -> the basic node (n1) -> n2 ->
      // n1, re-pointed at Q's proxy on n1, and n2 is lost with 4: P ends
      // and is announced dead, and Q's last self, which n2 sent before its
      // loss pointing at P, comes to n1 after the words. n1 keeps no memory
      // of them; its own announcement of Q's proxy there, made at n2's
      // loss behind what n2 sent it, has n1 hear P dead again
      // (DeadToldAgainAtPeersDeath; seed 1,110,000,054,971, P fixed).
      {"n5 b1 p0 q2 P* d02 d20 P+ d02 d20 Qr d02 d00 P+ Q>1 d02 d21 T0 P* Q>2 d12 d12 T1 d02 d21 "
       "d21 d12 Q>1 d20 d21 x2[0,2,0,0,0] d20 d01 d01 d21 d21 T2",
       false},
      // Q moves n1 -> n2 and P n1 -> n0, the basic node; Q sends 1 through
      // P's proxy on n1 and is re-pointed past it at P; n1 is lost, then n2.
      // Q is announced dead and tells P no closing: ahead of the
      // announcement it would count 1, which went with n1, and P would wait
      // for ever.
      {"n3 b0 p1 q1 Q>2 d12 d21 T0 P>0 d10 d12 T1 d21 d10 d01 d10 Q* d02 x1[0,0,0] d12 x2[1,0,0]",
       false},
      // P moves n4 -> n2, the basic node, and Q n1 -> n2 -> n3; n4 is lost,
      // then n1. Q's proxy on n1, still waiting for its answer, ends the
      // pipe there and announces Q's self on n2 dead after it; the closing
      // goes with n1. P, pointing at that self, ends alone, and re-pointed
      // past it at Q tells it nothing. Q comes to n3 after the
      // announcement, from the self announced dead: it ends as if the
      // announcement came after it, or it waits for ever.
      {"n5 b2 p4 q1 P>2 d42 T0 d24 d42 d21 P* Q+ Q>2 d12 d12 P* d21 d21 x4[0,0,0,0,0] d21 d12 T1 "
       "d41 d12 d12 x1[2,0,2,0,0] d10 d10 d13 Q>3",
       false},
      // P on n0; Q moves n3 -> n0 -> n4 -> n2, the basic node, and n3 is
      // lost, then n4. Q's proxy on n0 dies with n4, where its new self went
      // with P for its peer, and P ends; Q on n2, pointing at P, is told
      // by nobody unless P is announced dead after that proxy.
      {"n5 b2 p0 q3 Q>0 d30 d03 d30 d00 x3[0,0,0,0,0] d30 T0 Q>4 d04 T1 Q>2 d42 T2 x4[1,0,0,0,0]",
       false},
      // The pipe on n2; Q sends 1 from n1, then 2 from n4, and comes back
      // to n2; n1 is lost with 1. P ends at the death of Q's first proxy
      // and moves on to n0, the basic node: P's proxy on n2 must not wait
      // for 1.
      {"n5 b0 p2 q2 Q>1 d21 T0 Q+ Q>4 d14 x1[0,0,0,0,0] T1 Q+ Q>2 d42 d42 d12 d24 d42 d22 d24 P>0",
       false},
      // P on n0; Q moves n2 -> n4, the basic node, sends 1, then n4 -> n1,
      // sends 2 and moves on to n2; n1 is lost with 2. Q's self on n1 names
      // itself to P from 2, though the event of its proxy on n4 named no
      // first number: P, whose route at n4 still looks open, would wait for
      // 2 from there for ever; from 2 on, only lost n1 sends it.
      {"n5 b4 p0 q2 Q>4 d24 d42 d24 d40 d02 T0 Q* Q>1 d41 d14 T1 d40 d41 Q+ Q>2 "
       "x1[1,0,1,0,0] d13 d12 d10 d04",
       false},
      // P, on n1, moves to n0 and sends a port to Q, which moves n1 -> n4,
      // the basic node, -> n2; n1 is lost with the port's proxy there. The
      // port's other end, on n0, whose peer that proxy was, ends rather
      // than go on with the self on n2 that named itself from 1: the
      // event it passed on to the lost proxy was that of the port's proxy
      // on n4, which waits on the answer and cannot ask again.
      {"n5 b4 p1 q1 P>0 Q+ d10 T0 Q+ Q* d01 P* Q>4 d14 d41 T1 d01 Q>2 d42 d14 P+ d42 d01 d24 d14 "
       "x1[3,0,0,0,1] d42 d42",
       false},
      // The pipe made on n0, the basic node and the broker; P moves to n1
      // and on to n2, Q to n1 and, once n1 has seen n2 lost, back to n0; n1
      // is lost too. P's self on n1 dies with its peer, and the proxy P left
      // on n0 goes at that announcement, before n0 takes Q up pointing at
      // it: Q goes there ended, or it waits for ever.
      {"n3 b0 p0 q0 P>1 Q>1 d01 d01 T0 P>2 T1 d10 Q* d10 d10 d01 x2[1,0,0] Q+ d21 Q>0 d10 d01 "
       "d01 d01 x1[6,0,0] d10 d10 d10 d10 d10 d10 T3",
       false},
      // Q moves n1, the basic node, -> n3 -> n0 -> n3 and P n2 -> n4 -> n3;
      // Q sends 1-3 from n0 and n1 is lost. P's proxy on n2, told 3 is its
      // last, has forwarded 1-2 when its peer, P's proxy on n4, still
      // waiting for its own answer, tells it at its retry come round that
      // the far end is gone: it tells that one the pipe ended after 2, or
      // that proxy, told 3 later, waits for 3 for ever, and P with it.
      {"n5 b1 p2 q1 Q>3 P+ d13 T0 d31 d21 P+ Q>0 P+ d21 P>4 d21 d13 d30 d24 d42 d13 d13 d13 d03 "
       "d30 d24 d30 d41 T1 d02 Q+ d30 T2 d30 d24 d02 d13 Q+ Q+ Q>3 d30 d03 d03 x1[0,0,0,0,0] P>3 "
       "d32 d30 d03 d24 d24 d12 d43 d32 d24 d34 d43 d43 d34",
       false},
      // P on n0; Q moves n1 -> n0 -> n2 -> n4, the basic node, and n1 is
      // lost with P's message: P ends, is announced dead and tells Q's proxy
      // on n0, which passes the closing on to n2 and goes. n2 is lost, the
      // closing with it, once Q has gone on to n4, taken up there after the
      // announcement, pointing at P: P is announced dead again at that
      // loss, or Q waits.
      {"n5 b4 p0 q1 Q>0 d10 x1[0,0,0,0,0] P* d10 T0 Q>2 d02 d04 d02 d00 d04 d04 d00 d02 d20 T1 "
       "Q>4 d24 x2[0,0,0,0,0] T2",
       false},
      // P moves n1 -> n2, the basic node, -> n0; Q n0 -> n1 -> n2, beside
      // P; n1 is lost. Q's first proxy, on n0, which passed on the event P's
      // self on n2 sent from there, dies with its peer and tells n2
      // straight that self is dead: Q, pointing at it, ends alone. P, come
      // on to n0 from that self after, ends as n0 takes the self for dead,
      // or waits on Q for ever.
      {"n3 b2 p1 q0 P* d10 P>2 Qr Q>1 d01 d12 d21 d01 d12 d20 T1 T0 d01 d10 d10 d01 Q>2 d01 "
       "d12 T2 d21 d12 d12 x1[0,0,0] d22 d10 d22 P>0",
       false},
      // Q moves n2 -> n1 -> n0, the basic node where P is; n2 is lost, then
      // n1 before it hears of it, and P's message goes to Q's proxy on n1
      // after. Still open: that proxy's event re-points P at Q beside it,
      // and Q waits for the message, gone with n1; no new node saw a loss,
      // only n0 handled one. The sweep counts it as left by those forms.
      {"n3 b0 p0 q2 Q>1 d21 d12 d21 d10 d02 x2[0,1,0] d21 T0 Q* d10 Q>0 d10 T1 d01 d01 d10 "
       "x1[1,0,0] P+ d10",
       true, true},
      // Still open: so too where n1 hears of n2's loss first: Q's proxy
      // there, its self and that self's peer both on n0, ends nothing, and
      // n0, where by then nothing points at n1, is left alone to handle the
      // losses (seed 891,000,068,375, P fixed). The 2 goes with n1 behind
      // the events n1 sent at n2's loss, which take the places n1's channel
      // to n0 keeps: with every node basic those are not sent, the 2 is
      // kept, and the replay shows nothing to set this apart as those
      // forms' own limit, which it is once the channel keeps nothing.
      {"n3 b0 p0 q2 Q>1 d21 T0 P* d12 d02 d21 d10 d21 Qr Q>0 d10 T1 d01 x2[0,0,0] P+ d21 d10 d01 "
       "x1[0,0,0]",
       true},
      // Still open, the same knot: P on the basic node (n3) sends 6 as Q
      // moves n4 -> n1 -> n3 beside it; n4 is lost, n1 hears of it, then
      // takes the 6 for Q's proxy there and is lost. That proxy's basic
      // event re-points P at Q, P's answer naming 6 goes to n1, and with
      // both ends on n3 and n0 and n2 holding nothing, no node that reads
      // more is left to tell Q, who read 5 (seed 1,050,000,031,942, P
      // fixed). The 6 is cut behind the three words n1 made at n4's loss
      // for the pair P's 4 carried: every node basic keeps it at x1's 10,
      // and leaves Q waiting just so at 8.
      {"n5 b3 p3 q4 P+ d34 Q>1 P+ d34 P+ d34 d41 d14 d41 d41 d41 P* d41 d13 d34 T0 d41 d14 Q>3 "
       "d13 d41 T1 d31 P* d31 x4[0,0,0,0,0] P+ d41 d31 x1[1,0,0,10,0]",
       true},
      // Q moves n1 -> n2 -> n0, the basic node where P is, and on to n1;
      // n2 is lost. P, its peer still Q's first proxy on n1, ends alone at
      // 0 when n1 announces that proxy dead, refusing what Q sent it from
      // n1 after. That proxy's event, come round to Q, ends Q: Q is
      // announced dead in place of a closing at 1, which P would take as
      // its end and wait for (EndWhereStoppedAtBasicPeer, own proxy dead).
      {"n3 b0 p0 q1 P+ d01 Q>2 d12 T0 d21 Q>0 d20 d02 d12 d20 d12 P* d00 T1 d20 Q>1 d01 d20 "
       "x2[0,0,0] d21 d01 d01 T2 Q+",
       false},
      // P, on n2, sends Q a port; Q moves n1 -> n2 -> n0, the basic node,
      // and P n2 -> n4; n2 is lost. The event of P's proxy on n2, which P
      // passed on to Q's first proxy on n1, goes on through n2 and
      // re-points Q on n0 at P, its answer lost with n2; P ends at the
      // death of that first proxy, its peer as far as it knows: P is
      // announced dead as it ends, or Q waits for ever.
      {"n5 b0 p2 q1 P* d21 d12 d21 d12 d22 Q>2 d12 d21 P>4 d24 T0 d42 d24 Q>0 d20 d41 T2 d12 "
       "x2[2,0,0,0,0]",
       false},
      // P moves n2 -> n1 -> n0, the basic node, and Q n1 -> n2 -> n0 -> n1;
      // n2 is lost with P's second message, which Q's first proxy, on n1,
      // forwarded there. That proxy, sent P's event straight by P, dies
      // with its peer and announces P dead in n0's stead, which ends Q
      // there, re-pointed at P; but P, re-pointed at Q beside it by the
      // event of Q's proxy on n2, ends at none of it. Q comes to n1 ended,
      // pointing at P, which n1 takes for dead: it ends as if P were lost,
      // announcing the proxy it left on n0 dead in its node's stead, or P
      // waits for ever.
      {"n3 b0 p2 q1 P>1 d21 Q+ Q+ d12 d12 T0 d21 Q>2 P>0 d10 d01 T2 d11 P+ d01 d21 d10 d12 d12 "
       "d21 d01 d21 d10 P+ T1 d01 d10 d12 Q>0 d12 d12 d20 d12 d02 d20 d20 d01 x2[2,0,0] d00 d20 "
       "d20 d21 d00 T3 d10 d10 Qr d10 d10 Q>1",
       false},
      // Still open: Q on n1 sends 1 to 5 and moves to the basic node (n2),
      // where P went from n0; Q's self there passes on its proxy's event,
      // re-pointing P at Q beside it, and n1 is lost, all 5 going by P's
      // proxy on n0. That proxy, ending the pipe at the loss, has n2 hear
      // the peer P was sent with dead in place of a closing
      // (ClosingMayMiscountSelf), and then P itself, after the proxy
      // (EndProxyAtItsClosing), which ends Q there; P, re-pointed at Q,
      // ends at neither and reads all 5, never told. Only the lost node and
      // n2 knew Q went beside P (seed 2,990,000,030,228, P moving, with 0 to
      // 300 companions alike; with every node basic, n0 keeps P's proxy
      // instead).
      {"n3 b2 p0 q1 P>2 d02 d20 Q+ Q+ Q+ Q+ Q+ d02 d21 Q>2 d12 d21 T1 d10 d12 d10 d22 d10 x1[2,0,0]",
       true},
      // Q sends 1 from n3 and moves to n2; n3 is lost with that 1. Q, come
      // from the lost node, is announced dead: a closing after 1 would have
      // P, on the basic node (n0), ended alone at the loss, wait for it.
      {"n4 b0 p0 q3 Q+ Q>2 x3[0,0,1,0]", false},
      // P sends 1 to Q on n0, which moves to the basic node (n2); n1, P's,
      // is lost. Q's proxy on n0 forwards the 1, which Q, ended alone at
      // the loss, refuses: Q hears its peer announced dead, not a closing
      // after 1.
      {"n3 b2 p1 q0 P+ Q>2 x1[1,0,0]", false},
      // Q moves n1 -> the basic node (n0) and P, on n3, sends 1 to Q's proxy
      // on n1, which is lost with it; P, ended, is re-pointed at Q by that
      // proxy's event, which Q passed on, and is announced dead rather than
      // telling Q of a closing after 1.
      {"n4 b0 p3 q1 Q>0 d10 T0 d01 d10 P+ x1[0,0,0,0] d13 d03 x3[4,0,0,0]", false},
      // Q, on n2, holds P's 1 and 2 unread as n1, P's, is lost, and moves
      // on to the basic node (n3); n2 is lost before its proxy forwards
      // them. Q goes ended after what it read, or waits for them on n3.
      {"n4 b3 p1 q2 P+ P+ d12 d12 x1[0,0,0,0] d12 Q>3 d23 T0 x2[1,0,0,1]", false},
      // So too with the end told Q by a closing n0 made at n1's loss, n2
      // seeing none: Q moves n1 -> n0 -> n2, P's 1 held by Q's proxy on n0,
      // buffering, and P's 2 lost with n1; told 1 as its last, Q moves on
      // to the basic node (n3), and n2 is lost before n0 forwards the 1. Q
      // goes ended after what it read, or waits for the 1 on n3 (seed
      // 1,220,000,030,107, P fixed).
      {"n5 b3 p2 q1 Q>0 d10 P+ P+ d01 d10 d02 d21 d10 x1[0,0,0,0,0] T0 P* Q>2 d02 d20 d10 d02 T1 "
       "d02 Q>3 d23 x2[0,0,0,0,0] T2",
       false},
      // So too with P on the lost node (n3) and the held message still on
      // its way to Q's node (n1) when Q goes on to the basic node (n2): n1
      // is lost after, and n2 waits for P's 1 for ever, or Q goes ended
      // after what it read (shrunk from seed 1,270,000,061,880, P fixed).
      {"n4 b2 p0 q3 P+ Q>0 d30 P+ d03 d03 d30 d30 x3[0,0,0,0] d00 d30 T0 Q>1 d00 d00 d01 T1 d01 Q>2 "
       "d12 T2 x1[0,0,0,0]",
       false},
      // The cost, the same with n1 never lost: Q goes ended at 0 and P's 1,
      // which would have come, is dropped (Q read 0 of 2, where it could
      // read 1): at the move, n1 cannot tell this from the row above.
      {"n4 b2 p0 q3 P+ Q>0 d30 P+ d03 d03 d30 d30 x3[0,0,0,0] d00 d30 T0 Q>1 d00 d00 d01 T1 d01 Q>2",
       false},
      // Q moves n3 -> n1 -> the basic node (n0), n3 is lost, and P, on n4,
      // re-pointed at Q, hears from Q a closing after 0, passed on from
      // Q's proxy on n1: P passes it back to Q no more, with a count
      // holding the 1 it sent that proxy, which ended short of it.
      {"n5 b0 p4 q3 Q>1 d31 d13 T0 Q>0 d31 d10 d10 d01 d04 P* d10 x3[0,0,0,0,0]", false},
      // Q sends 1 from n2 to P on the basic node (n1), moves n2 -> n0 -> n1
      // -> n0, and n2 is lost with that 1. Q's proxy on n1 is announced
      // dead, and Q, ending at the gap that leaves, is announced dead in
      // place of telling P a closing after 1.
      {"n3 b1 p1 q2 Q+ Q>0 d20 T0 x2[0,0,0] Q>1 d01 T1 Q>0", false},
      // Q moves n3 -> n1 -> n2, and n1 is lost with the event re-pointing
      // P, on the basic node (n4), at Q's proxy there, which Q passes on
      // as n2 learns of the loss. Q, ended, is announced dead to P's node
      // straight, and so is that proxy, behind the event: P, re-pointed at
      // it after the loss, would wait for ever.
      {"n5 b4 p4 q3 Q>1 d31 d13 T0 Q>2 d31 d12 x1[0,0,1,0,0] T1", false},
      // Q moves n1 -> n2 -> n0 and sends 1 straight to P on the basic node
      // (n3), which ended alone at n1's loss and refuses it. The lost
      // proxy's event stops at Q, which is announced dead in place of
      // telling P a closing after 1, and again in place of the repeat.
      {"n4 b3 p3 q1 P* Q>2 d12 d31 T0 Q>0 d20 T1 x1[0,0,0,0] Q+", false},
      // P moves n0 -> the basic node (n3); Q sends 1 from n1 and moves to
      // n2, and n1 is lost. P's proxy on n0 forwards the 1, which P, ended
      // alone at the loss, refuses; the lost proxy's event stops at that
      // proxy, and P's node hears its peer announced dead, not a closing
      // after 1.
      {"n5 b3 p0 q1 P>3 Q* Q>2 d12 x1[1,0,0,0,0] d03 d13 d10 d30 d03", false},
      // Q moves n2 -> n0 -> the basic node (n1), P's node, and n2 is lost
      // before Q's proxy on n0 hears it was taken up. P, ended alone at the
      // loss, refuses what Q sends; Q's node hears P announced dead ahead
      // of the proxy's closing, so Q passes on no closing counting it.
      {"n3 b1 p1 q2 Q>0 d20 T0 Q>1 x2[0,0,0] d21 d01 T1 d20 Q+ d01 Q>0", false},
      // Q moves n2 -> n0 -> the basic node (n1); P moves n1 -> n2 and sends 1
      // from there to Q's proxy on n0, past the one Q left on n2, which said
      // it forwarded all; n2 is lost. Q, its peer P's proxy beside it, ends
      // alone at the loss short of the 1: the proxy on n0, taking n2 for a
      // route of P's, its latest, has n1 hear that peer announced dead, not
      // a closing (SelfEndedAloneWithLoss).
      {"n3 b1 p1 q2 Q>0 d20 T0 d02 d20 d01 d12 P>2 d12 T1 d20 P+ Q>1 d01 d20 d10 x2[0,0,0] d20 d21",
       false},
      // P moves n3 -> n1 -> the basic node (n0), Q n1 -> n2, and Q's proxy's
      // event re-points P's self at Q there; n0 sees n2 lost first and ends
      // P alone short of Q's 2, and P's proxy on n1, ending at n3's loss,
      // has n0 hear Q announced dead, not a closing counting the 2.
      {"n4 b0 p3 q1 P>1 Q+ d31 T0 Q+ d13 d13 d13 d31 Pr P>0 d10 Q>2 d31 d12 d21 d12 d31 d23 d31 "
       "d10 d01 d10 x2[0,0,0,0] d20 x3[0,0,0,0] d31",
       false},
      // P moves n2 -> the basic node (n0) -> n4, Q n3 -> n1, and n3 is lost.
      // P's proxy on n2 never came by n3, which owed it nothing, Q sending
      // from n1 from the first: it has n0 hear Q dead in place of a closing,
      // and every node too, which P, moved on to n4 past that word to n0,
      // hears (LostRouteOwedNothing).
      {"n5 b0 p2 q3 Q>1 d31 P>0 T0 d20 d13 T1 d31 d12 d20 Q+ x3[0,0,0,0,0] Q+ P>4", false},
      // Q moves n0 -> the basic node (n3), P n1 -> n2 and sends 1 through Q's
      // proxy on n0, and n1 is lost: n3 sees it ahead of the event of P's
      // first proxy that re-points Q past it, ends Q alone and refuses the 1,
      // which a closing of Q's proxy would count. n1 owed that proxy nothing,
      // P sending from n2 from the first: n3 hears P dead in its place, and
      // every node too, which ends P's self where, as in the row above, it
      // moved on (LostRouteOwedNothing) (so too seeds 441,000,124,922 and
      // 461,000,023,065, P moving, 64:300 companions, each failing as well
      // with none; and 490,000,070,030 and 490,000,082,406, P moving, where
      // the other side, re-pointed at the self, sent it straight past the
      // proxy more than a closing counts).
      {"n4 b3 p1 q0 Q>3 P>2 d12 d21 d03 d12 d20 T1 P+ d20 x1[0,0,0,0] d13", false},
      // P moves n0 -> the basic node (n2), Q n1 -> n0 -> n2, and n3 is lost
      // with nine companions: Q's proxy on n1, waiting for its answer, asks
      // again at each companion's loss, and Q on n0, still on its way to
      // n2, answers the ask and ends nothing (RetryWaitsAtProxy, on its
      // way): ended there, it would have P's proxy on n0 drop the 1 Q sends
      // it, which Q's closing counts.
      {"n4 b2 k9 p0 q1 Q>0 P>2 d02 d10 T0 d20 d02 d01 x3[0,0,0,0] d31 Q>2 d32 d10 d10 d10 d10 "
       "d02 T2 d02 Q*",
       false},
      // P on n3 sends 1 as Q moves n1 -> the basic node (n0), and n1 is lost
      // with the 1 on its way; Q moves on to n3 beside P and back to n0. P's
      // end reaches Q's self on n3 as it holds the 1 for the new self on n0
      // (ClosingBehindBufferedToBasic): passed on only behind the 1, it goes
      // with n3, and n0 ends Q after what came, where told the 1 Q would
      // wait for it for ever.
      {"n4 b0 p3 q1 P+ d31 Q>0 d10 d01 x1[2,0,0,0] T0 d13 Q>3 d10 d10 d03 d03 d33 T1 d30 d30 Q>0 "
       "d30 d03 d30 d30 T2 d03 d30 d03 d03 x3[1,0,0,0]",
       false},
      // So too where the self on n3 holds nothing, Q having read the 1
      // there, and the closing counts P's 2, which went with n1: passed on
      // only as the self begins to proxy, it goes with n3.
      {"n4 b0 p3 q1 P+ d31 Q>0 d10 P* d01 x1[2,0,0,0] T0 d13 Q>3 d10 d10 d30 d03 d03 d33 T1 d30 "
       "d30 d03 d03 d03 d30 Q* d30 d30 d03 d33 d33 Qr Q>0 d03 d30 d33 d30 T2 d03 d30 x3[1,0,0,0]",
       false},
      // So too where the closing comes from n3 itself: P, ending at the
      // loss of n1, closes toward Q's self beside it, which holds P's 1 for
      // the new self on n0; passed on ahead, it counts what n0 lacks, and Q
      // waits on n0 once n3 is lost (seed 660,000,094,637, P fixed).
      {"n4 b0 p3 q1 P+ d31 Q>0 d10 P* d01 x1[2,0,0,0] T0 d13 Q>3 d10 d10 d30 d03 d03 d33 T1 d30 "
       "d30 d03 d03 d03 d30 Q* d30 d30 d33 d03 d33 d33 d33 Q>0 d30 d33 d30 d30 T2 x3[1,0,0,0]",
       false},
      // So too P's 1, held by Q's self on n4 for the new self on the basic
      // node (n2) as the closing of Q's first proxy comes: ahead of the 1,
      // the closing let that self, a proxy by then, go before the 1 came.
      {"n5 b2 p1 q0 P>2 d12 d21 d12 Q* d01 x1[1,0,1,0,0] d20 d10 T0 Q>4 P+ d14 d04 d10 P* T1 P+ "
       "d40 d04 Q* d42 Q>2 d20 d42 d04 T2 d04 Q>3",
       false},
      // P moves n1 -> n0 -> the basic node (n3) as Q on n2 sends its 1 to
      // P's self on n0 and n2 is lost. The closing P's first proxy on n1
      // makes counts none, while n0 holds the 1 for the new self: counting
      // the 1, it goes behind it (HeldCountedInClosingToBasic). Passed on
      // ahead with 0, it would end P, which refuses the 1 after it and waits
      // for ever at the closing behind it that counts it (seed
      // 894,000,018,333, P moving).
      {"n4 b3 p1 q2 P>0 d10 d01 T0 d10 d02 Q* P>3 d20 x2[0,0,0,0] d21 d10", false},
      // Still open: Q moves n3 -> n2 -> the basic node (n0) and P n0 -> n3,
      // whence it sends 1 to Q's proxy on n2; n3 is lost. n0 ends Q alone at
      // the loss, its peer beside it, P's proxy, pointing at n3, and refuses
      // the 1 that proxy on n2 forwards after; the proxy, ending in front of
      // Q, has n0 hear P's proxy dead and sends its closing behind the word
      // (SelfsPeerBesideIt, given), which n0 takes as Q's end, so Q waits
      // for the 1 (seed 894,000,041,823, P moving; so too seed
      // 970,000,095,737). At n3's loss that proxy holds just what the proxy
      // of the row of P staying on the basic node (n1) with 119 companions
      // holds (its routes, what it forwarded since its self went, the peer
      // it gave it), where its closing alone tells Q's later self: only n0
      // knows whether P's proxy there pointed at n3 and whether Q took the 1
      // before it saw the loss, and its forms say neither.
      // Held open by the exact-count end (Listed limits).
      {"n4 b0 p0 q3 Q>2 d32 T0 d23 Q>0 P>3 d32 d20 d02 d03 T2 P+ d32 x3[0,0,0,0]", true},
      // Q moves n4 -> n1 -> n0 and n1 is lost, then P n3 -> n0, n4 is lost,
      // Q sends 1 and both move on to the basic node (n2). P's proxy on n3
      // ends the pipe after the 1; Q's proxy on n0, told so, goes as a
      // dead one as its self is taken up, and its word reaches P on n2 ahead
      // of the 1 P's proxy there holds (ClosingBehindBufferedToBasic, self's
      // peer dead): ending P there, it would have the closing that counts
      // the 1 leave P waiting for it.
      {"n5 b2 p3 q4 Q>1 d41 d14 T0 d41 Q>0 d10 d13 x1[0,0,0,0,0] d10 d03 d13 P>0 d30 d30 d03 T1 "
       "d30 x4[0,0,0,0,0] T2 Q+ Q>2 d40 d42 P>2 d03",
       false},
      // So too where the self's peer's own node announces it: Q moves n1 ->
      // n2 -> n0 -> the basic node (n3) and n1 is lost; P on n2 sends 1,
      // ends at the loss and is announced dead by n2, its closing counting
      // the 1, both held by Q's proxy on n0 for the self on n3. The broker
      // relays the word to n3 ahead of them: n3 ends Q after nothing and
      // refuses the 1, and the closing after it, passed on, leaves Q waiting
      // for it; n0, the broker, hears it from n2, so its copy to n3 goes
      // ahead of all the proxy forwards (seed 1,140,000,078,363, P fixed, found with 66 companions
      // only as they shift its schedule; ends so with none).
      {"n4 b3 p2 q1 Q>2 d12 d21 T0 d12 d22 x1[0,0,0,0] d12 P+ Q>0 d13 d10 d20 T1 Q>3 d02 d03 d20 "
       "d20 d02 d02 d20",
       false},
      // So too where another node announces the self's peer to the broker
      // holding the port: P moves n2 -> n1 and n2 is lost with Q's 1; P
      // sends 1 and moves on to n0 as Q moves n0 -> the basic node (n4) ->
      // n0 -> n4. Q's proxy on n0, buffering, holds P's 1 and a closing
      // counting it when n1 announces P's proxy there dead, and n0's copy of
      // the word reaches n4 ahead of the 1 (seed 1,240,000,158,268, P
      // moving, 64:300 companions).
      {"n5 b4 p2 q0 P>1 d21 T0 Q+ x2[0,0,0,0,0] d21 P+ d10 P>0 d20 Q>4 d01 d10 d10 d10 d00 d04 "
       "T2 d40 Q>0 d40 T3 Q>4 d01 d04",
       false},
      // Not so where the self came closed: P on n3 sends 1 and moves to n1,
      // Q moves n0 -> n3 -> n2 -> the basic node (n0), and n1 is lost, then
      // n3. Q's proxy on n2, closed as Q went on, holds the 1 as n3's word
      // of P's proxy there comes; Q's self on n0, come told the end after
      // the 1, keeps that past the word, and dropping the 1 would leave it
      // waiting (seed 1,250,000,017,236, P moving, 64:300 companions).
      {"n4 b0 p3 q0 P+ P>1 d31 T0 d30 Q>3 P>0 d03 T1 d30 x1[0,0,0,0] d03 d13 Q>2 d32 T3 Q>0 d03 "
       "d32 d23 d32 x3[22,0,0,0] d30",
       false},
      // The seed's own schedule, with its 66 companions.
      {"n4 b3 k66 p2 q1 Q>2 d12 d21 T0 d12 d22 x1[0,0,0,0] d12 P+ Q>0 d22 d13 d10 d02 d02 d02 d20 "
       "d20 d20 d30 d20 d20 d20 d20 d20 d02 d20 d20 d20 d20 d20 d02 d20 d02 d02 d02 d02 d30 d02 "
       "d20 d02 d20 d20 d20 d02 d02 d02 d02 d30 d20 d30 d20 d20 d30 d20 d02 d20 d02 d20 d20 d30 "
       "d20 d02 d02 d02 d20 d20 d20 d20 d20 d20 d30 d02 d20 d02 d20 d02 d02 d02 d20 d02 d20 d20 "
       "d02 d30 d20 d20 d30 d20 d20 d02 d30 d02 d02 d02 d20 d30 d02 d20 d30 d02 d20 d20 d20 d20 "
       "d02 d30 d20 d30 d30 d02 d20 d20 d20 d02 d20 d20 d20 d20 d02 d20 d20 d20 d30 d20 d20 d20 "
       "d20 d20 d02 d20 d20 d02 d02 d20 d20 d02 T1 Q>3 d30 d02 d02 d02 d02 d02 d02 d02 d02 d02 "
       "d02 d02",
       false},
      // Still open, the same where the self's peer is a proxy beside it
      // pointing at the port announced dead: the pipe on the basic node
      // (n0); P sends 1, both ends move to n1, then P on to n2 and Q back to
      // n0, and n2 is lost with P's carrier. P's self on n1, buffering for
      // the lost one, ends and is announced dead, its closing counting the
      // 1, which Q's self there holds, buffering for the self on n0. The
      // word reaches n0 ahead of the 1: P's first proxy there, pointing at
      // the dead port, goes, and Q, pointing at that proxy, ends after
      // nothing and refuses the 1; the closing behind it, counting the 1,
      // leaves Q waiting for it (seed 2,090,000,025,371, P moving, 0 and
      // 64:300 companions). The word names not the self's peer but the port
      // it forwards to, so the buffering self keeps what it holds. Ending
      // that self at the word, its peer's self dead, holds only where the
      // word reaches n0 on the channel of what it holds: with the basic node
      // off the broker, the word goes round by the broker behind the 1, and
      // ending it would drop a 1 that Q reads on this tree.
      {"n3 b0 p0 q0 P+ P>1 d01 Q>1 d01 T1 T0 d10 d10 P>2 d01 d01 Q>0 x2[1,0,0] d20", true},
      // Not so where Q's self is taken up and its proxy on n1 forwards the 1
      // before the loss: Q reads it, then ends.
      {"n3 b0 p0 q0 P+ P>1 d01 Q>1 d01 T1 T0 d10 d10 P>2 d01 d01 Q>0 d10 d01 x2[1,0,0] d20",
       false},
      // Still open, the same seed further on: P moves n0 -> n1 -> n2, Q
      // n0 -> n1 -> the basic node (n0), sending 1 from n1, and n1 is lost.
      // n2's word of P's self on n1 dead ends P's first proxy on n0, and n0
      // announces it, before Q's self comes from n1 pointing at that proxy:
      // n0 keeps no memory of the word, and Q is told by nobody, as no node
      // reading more knows where Q went (its move went with n1) (seed
      // 2,090,000,025,371, P moving, 0 and 64:300 companions).
      {"n3 b0 p0 q0 P>1 d01 Q>1 d01 T1 T0 d10 P>2 Q* d01 Q>0 d12 d12 x1[3,0,0] d12 d20 d10 d10 d20 "
       "d10 T3 Q+",
       true},
      // Still open: P on n3 sends 1 as Q moves n2 -> n4 -> n2 -> the basic
      // node (n1), and n2 is lost: P ends alone, its peer Q's first proxy
      // there, and Q's proxy on n4, forwarding to one on n2, goes as a dead
      // one does with the 1; Q, pointing at P, hears of the end from nobody,
      // as no live node that reads more knows where Q went (seed
      // 660,000,158,685, P fixed, 64:300 companions, failing so with none).
      // Announcing to every node each self ended alone at its peer's loss
      // ends it, but that word, by the broker, overtakes what the self sent
      // and live proxies still forward, and a node of the basic forms ends
      // the later self short of it (the row of P on n0 sending a port and 2
      // as Q moves n2 -> the basic node (n1) -> n0 -> n1). Having Q's proxy
      // on n4 announce the peer it gave its lost self, P, ends pipes that go
      // on: that peer may be re-pointed at a later self come from the lost
      // node.
      {"n5 b1 p3 q2 Q>4 P+ d32 d24 d42 d24 T0 Q>2 d42 T1 Q>1 d21 T2 x2[212,0,0,0,1]", true},
      // Still open: P on the basic node (n4) sends 1, 2 and a 3 carrying a port
      // and moves to n0, as Q moves n3 -> n4 -> n0 -> n1, and n3 is lost with
      // 281 companions: ports of a carried pipe stay on n0 and n4; with 63 it
      // ends well, so it rests on how much a node remembers (seed
      // 670,000,092,636, P moving, 64:300 companions). It ends well: the
      // carried port's node, past its memory, writes n3 as the port's proxy
      // there is named (WrittenPastMemoryActsAsLost, fed from).
      {"n5 b4 k281 p4 q3 Q>4 d34 T0 d43 P+ d34 P+ d43 d34 P* Qr Q>0 P>0 d43 d43 d40 d34 T1 d04 "
       "d44 d34 d43 d34 d43 d40 d40 Q>1 d01 T3 d10 d34 d34 Q* x3[0,0,0,0,0] d40 d40 d01 Qr",
       false},
      // P on the basic node (n4) sends 1, Q moves n4 -> n0 -> n3 -> n4, and n1
      // is lost, then n3 with 64 companions or more: it ends well with 63, or
      // with the memory of lost nodes alone made large, so it rests on how much
      // a node remembers (so too seed 431,000,072,873, P moving, 64:300
      // companions). It ends well at any number: n3 writes nothing to n4,
      // marked (MarkedPeerIsLive), so the word of its loss is not held back
      // behind the write, as below.
      {"n5 b4 k64 p4 q4 Q>0 d40 P* T0 Q>3 d04 x1[0,0,0,0,0] d40 d03 T1 d13 d30 Q>4 d03 "
       "x3[50,0,0,0,2] d34 d34 T2",
       false},
      // Still open, the same with no companions, as it comes with them once
      // n3's write to the basic node (n4) past its memory
      // (UnmarkedPeerNodeIsWrittenTo) holds back on n3's channel the word of
      // its loss: Q moves n4 -> n0 -> n3 -> n4, n3 is lost, and n4 takes
      // Q's self up before it hears so; the death of Q's proxy on n0 ends P,
      // and the self, pointing at P beside it, is told by nobody, as a
      // basic node's own handling of a loss leaves it.
      {"n5 b4 p4 q4 Q>0 d40 T0 Q>3 d03 T1 Q>4 x3[50,0,0,0,2] d34 T2", true, true},
      // The same with the pipe on the basic node (n3) from the start: Q
      // moves n0 -> n1 -> n3, n2 is lost with 64 companions, then n1; n1,
      // past its memory, writes n3 as it takes Q up, and n3 takes Q's self
      // up before it hears of n1's loss. n0's proxy of Q, never accepted,
      // dies with its self on n1, ending P, and announces P dead after
      // itself (AnnouncePeersGivenToLost, unaccepted): else the self,
      // pointing at P beside it, is told by nobody. With 63 the word of the
      // loss comes first and Q's self never lives (seed 1,230,000,057,177,
      // P fixed, 64:300 companions; so too seed 2,320,000,017,185, P fixed,
      // 64:300, the same script but for the nodes' numbers, where the write
      // is the companions' acceptances held on n1's channel). The second,
      // with no companions, is the same end.
      {"n4 b3 k64 p3 q0 x2[0,0,0,0] d21 Q>1 d01 T0 Q>3 x1[0,0,0,2] d13 d13 T1", false},
      {"n4 b3 p3 q0 Q>1 d01 T0 Q>3 x1[0,0,0,1] d13 T1", false},
      // Still open, the same with the proxy accepted just before the loss:
      // its event may have re-pointed P past it, so announcing P dead could
      // end a pipe that stands, and Q, beside P, is told by nobody.
      {"n4 b3 p3 q0 Q>1 d01 T0 d10 Q>3 x1[0,0,0,1] d13 T1", true},
      // The same past a node's memory of losses: n2 is lost with 64 companions,
      // so n4 has let its loss go; Q moves n3 -> n4 -> the basic node (n1),
      // where P is, and n4, taking Q up with its peer there, writes n1
      // (UnmarkedPeerNodeIsWrittenTo) ahead of the carrier of Q's self; n4 is
      // lost once Q's proxy on n3 is accepted, and n1 takes the self up before
      // it hears so. The death of the proxy on n3 ends P, and the self,
      // pointing at P beside it, is told by nobody. With every node basic
      // nothing writes n1 and the same steps end well, so the sweep counts it a
      // fault (seed 2,360,000,021,836, P fixed, 64:300 companions). It ends
      // well at any number: n1, marked, is written nothing past memory
      // (MarkedPeerIsLive), as with 63.
      {"n5 b1 k64 p1 q3 x2[0,0,0,0,0] d24 Q>4 d34 T0 Q>1 d41 d43 x4[73,1,0,0,0] d41 T1", false},
      // Q moves n2 -> the basic node (n1), where P is, and sends 1 towards
      // P's first self on n3; P sends 2 carrying ports, Q moves back to n2,
      // and n3 is lost with 64 companions or more, Q's 1 with it. Q comes
      // to n2 pointing at P's first self once n2 has let n3 go, is
      // re-pointed at P, and ends at the loss told again
      // (WrittenPastMemoryActsAsLost, re-pointed), announced dead in place of a
      // closing counting the 1 P never gets, else P waits for it (seed
      // 680,000,089,269, P moving, 64:300 companions).
      {"n5 b1 k64 p3 q2 P>1 d31 d13 T0 Q>1 d21 T1 Q+ P* d31 P* Q>2 d12 x3[0,2,0,0,0]", false},
      // P and Q on n3, Q moves to n0 and on to the basic node (n2) and
      // back, P n3 -> n0 -> n2, and n3 is lost with 64 companions or more,
      // Q's 2 with it: n0, which has let n3's loss go, writes n3 to hear it
      // again and at that answer ends the pipe at P's proxy there after the
      // 1; Q, on its way back from n2, hears of it only because a proxy of
      // the pipe ended on n0, passing on to its self on n2 an event that
      // names a new self, tells that self of the end
      // (EndedProxyTellsPeersNewSelf). With 63, n0 remembers the loss and P
      // waits as the basic forms leave it (seed 570,000,142,449, P moving,
      // 64:300 companions). Open now at any number, as the basic forms'
      // own limit: n0 knows n3 lost while a port there names it
      // (LostWhileNamed), writes nothing, and P waits as with 63; the end
      // came only from n0 forgetting the loss.
      {"n4 b2 k64 p3 q3 P+ Q>0 d30 d03 P>0 d30 d30 d03 T0 d30 d03 T1 d30 P>2 d30 d02 T2 d02 d03 "
       "Q* d03 P+ P+ d30 Q>2 d02 T3 d30 d20 d20 d02 Q+ d20 P* d20 d03 d30 d02 d30 d20 x3[0,0,0,0] "
       "d31 Q+ d20 d30 Q>0 d20 d10",
       true, true},
      // Still open: P moves n2 -> the basic node (n0), Q n1 -> n0, and n1 is
      // lost. P's proxy on n2, waiting for its answer, takes P for ended
      // alone with its peer on n1, ends the pipe and announces P dead after
      // itself (EndProxyAtItsClosing); but Q's proxy's event re-pointed P at
      // Q beside it before n0 saw the loss, so the announcement ends Q and
      // P, standing, is told by nobody. Had n0 seen the loss first, Q,
      // re-pointed at P by the proxy's event, would end only at that
      // announcement, and the proxy cannot tell the two apart. The word n0
      // hears straight in place of the closing, Q's proxy on n1 dead and P
      // after it, ends Q alone, n0 not acting on its own port's death; a
      // closing would tell P, but where n0 saw the loss first and ended P
      // alone, it makes P wait for what it refused.
      {"n3 b0 p2 q1 Q+ P>0 d12 d20 d02 d20 T0 P* d20 Q>0 d01 d10 T1 Q* Q* d10 d01 d10 d01 d10 "
       "d10 x1[2,0,0]",
       true},
      // Still open: the same with P not yet taken up when Q's self beside
      // it re-points it: P moves n1 -> the basic node (n3), Q n2 -> n3, and
      // n2 is lost; P's proxy on n1 announces P dead, which ends Q, and P
      // is told by nobody (seed 790,000,040,913, P moving, 64:300
      // companions, failing as well with none; so too, the sides swapped,
      // seed 810,000,120,865, P moving, with and without 64:300
      // companions). That proxy, its answer lost with n2, holds the same
      // where the event of Q's proxy on n2 died with it and Q's self points
      // at P unseen, which only P's death reaches; and a closing to P behind
      // the word ends P short of what Q, beside it, may have sent it
      // straight.
      {"n4 b3 p1 q2 P>3 d13 d31 d13 d32 Q>3 d23 T1 d32 d23 x2[0,0,0,0] d33", true},
      // Still open, the same, the sides swapped, each having sent one: Q on
      // n2 sends 1 and moves to the basic node (n3), P on n1 sends 1 and
      // moves there beside it, and n1 is lost. Q's proxy on n2, its
      // latest sender route at n1, ends the pipe: n3 hears P's proxy on n1
      // dead in place of a closing, then Q's self, not yet taken up, is
      // announced dead (EndProxyAtItsClosing). But that self had been
      // re-pointed at P beside it by the event of P's proxy, which P passed
      // on before n3 saw the loss: the word ends nothing, the announcement
      // ends P short of Q's 1, and Q is told by nobody. With every node
      // basic the pipe lives, both ones read (seed 2,300,000,033,346, P
      // moving).
      {"n4 b3 p1 q2 Q+ Q>3 d23 d32 P* P>3 d23 d21 d31 d13 d12 T1 d23 d13 d31 x1[0,0,0,2] d10 d13",
       true},
      // Still open: the same with the broker of the basic forms, nothing
      // sent: P moves n2 -> n0, Q n1 -> n0, and n1 is lost with the answer
      // to P's proxy on n2. That proxy ends as its self's peer's node goes
      // (EndProxyAtBasicSelfsDeadPeer) and tells n0 Q's first proxy dead
      // straight, then itself and P; but n0 had re-pointed P at Q beside it,
      // passing on the event of Q's proxy, so the first word ends nothing
      // and the last ends Q alone. No word names Q, and P is told by nobody
      // (seed 1,090,000,112,085, P moving).
      {"n3 b0 p2 q1 P>0 d20 d02 d20 d01 Q>0 d10 T1 d01 d10 x1[0,0,0]", true},
      // Still open, the same, the sides swapped, Q having sent three
      // carrying ports: Q moves n1 -> the broker of the basic forms (n0),
      // P n3 -> n0 beside it, and n3 is lost with the answer to Q's proxy
      // on n1. That proxy ends as its self's peer's node goes
      // (EndProxyAtBasicSelfsDeadPeer), tells n0 P's first proxy on n3 dead
      // straight, then announces itself and Q dead (EndProxyAtItsClosing);
      // but P's self had passed on the event of P's proxy before n0 saw the
      // loss, re-pointing Q at P beside it: the word ends nothing, the
      // announcement ends P short of Q's 3, which it holds, and Q is told
      // by nobody. With every node basic the pipe lives, P reading all
      // three (seed 2,400,000,045,422, P moving; so too with 1, 63 and 64
      // companions).
      {"n5 b0 p3 q1 Q* Q* d13 d13 Q>0 d10 d01 d10 T0 Pr d03 P>0 Q* d03 d30 T1 d30 d03 d03 d30 "
       "d30 x3[3,0,0,0,0]",
       true},
      // Still open: the same where a proxy beside the one that ends passed
      // its event on: P moves n0 -> the basic node (n2), Q n0 -> n1 -> n2,
      // and n1 is lost; Q's new self there re-pointed P at itself before n2
      // saw the loss, and P's proxy on n0, announcing P dead, ends Q.
      // Only n2 can name Q's self there, which the word that ends P must
      // name. A closing ahead of the word, counting what the proxy
      // forwarded, ends both here (P passes it on to Q, and Q its own count
      // back), but it ends a self the other side sent straight below what
      // it read, and one ended alone at the loss past what it refused, each
      // then waiting where the word alone ends well. So too seeds
      // 431,000,152,533 and 390,000,154,980, each also with 64:300
      // companions, P moving.
      // Held open by the exact-count end (Listed limits).
      {"n3 b2 p0 q0 Q>1 d01 d10 P>2 T0 d02 d20 T1 d01 Q>2 d02 P+ d10 d12 T2 Q+ d20 d01 d21 d12 "
       "d02 d12 d22 d20 d01 x1[0,0,1]",
       true},
      // Still open: so too where the word is the self's death: P moves n3 ->
      // n1 -> the basic node (n0), Q n3 -> n2 -> n0 beside it, and n2 is
      // lost once Q's self there moved on, its event out. Q's first proxy
      // on n3, erased at the loss while it waited for its answer, hears P's
      // answer and has n0 hear that self dead (AnsweredAfterEndTellsPeerDead,
      // peer's node lost) ahead of the self's event re-pointing P at Q: P
      // ends alone, and Q, pointing at P's first proxy on n3, is told by
      // nobody (seed 810,000,147,567, P moving).
      {"n4 b0 p3 q3 P>1 Q+ d31 T0 Q>2 d32 d23 d32 P>0 d23 T1 Q>0 d20 d02 d31 d13 d10 d20 d10 d01 "
       "d03 d31 d10 d31 d31 T3 x2[0,0,0,0] d23 d03 d10 d10 d30 d30",
       true},
      // Still open: Q moves n0 -> n3 -> the basic node (n1), P n4 -> n1
      // beside it, and n4 is lost: n1 sees the loss while Q's self there
      // points at P's first self on n4 still, ends it alone and refuses
      // P's 3, which Q's proxy on n3 forwards behind the event re-pointing
      // the self at P; that proxy, its self's peer beside the self and the
      // last message come from there, stays (PeerBesideSelfLostNothing),
      // and the closing Q's first proxy on n0 makes at the loss, passed on,
      // counts the 3, which Q waits for (seed 810,000,105,842, P moving).
      // Ending the pipe at that proxy at the loss where it re-pointed its
      // self past a peer on the lost node mends it, but in the row of Q
      // come back to n2 from the basic node with 64 companions, where the
      // self moved on unseen, P is then told by nobody.
      {"n5 b1 p4 q0 Q+ d04 Q>3 d03 d30 d03 d34 T0 P* Q+ d34 d43 d34 d43 d34 d44 P+ P>1 d43 Qr "
       "d43 d41 d14 d41 T1 d41 Q>1 d31 d41 P+ d13 d13 d31 d31 x4[0,0,0,0,0]",
       true},
      // Still open: the same knot with the other side's self beside it. Q
      // sends 1-3 from n1 and moves to the basic node (n0), P reads 1 and
      // moves n3 -> n0, and n1 is lost: n0 sees the loss while P's self
      // there points at Q's proxy on n1, ends it alone at what it read,
      // none of the 2 and 3 it holds, and refuses Q's 4, which P's proxy on
      // n3 forwards behind the event that re-points the self at Q. That
      // proxy stays (PeerBesideSelfLostNothing), waiting for
      // the answer to its own event, which the self passed on to the lost
      // node; Q, pointing at that proxy, is told by nobody (seed
      // 1,000,000,175,364, P moving, with 0 and with 64:300 companions).
      // Ending the pipe there, as above, fails the row below.
      {"n5 b0 p3 q1 Q* d13 d31 d13 d31 d11 Q* d13 Pr Q+ Q>0 d13 P>0 d10 T0 d13 d01 d30 d10 d03 "
       "d30 Q+ d30 d03 d30 d03 x1[0,0,0,0,0]",
       true},
      // Still open: the same refusal with a death for the loss. P moves
      // n3 -> n2 -> the basic node (n0), Q n1 -> n3 -> n0, and n1 is lost
      // once Q sent 1 and 2 from n3 through P's proxies. Q's proxy on n3,
      // its gap left to n1 alone, ends the pipe and is announced dead; n0,
      // its self of P re-pointed at that proxy, ends P alone after the 1
      // and refuses the 2, which P's proxy on n2 forwards after. That
      // proxy, going at the death, closes counting the 2 it forwarded
      // (GoneProxyCountsForwarded), which n0 takes as P's end and waits for
      // (seed 1,090,000,006,240, P moving).
      {"n4 b0 p3 q1 P>2 d32 Q>3 T0 d13 d31 d13 d23 P>0 d33 T1 d32 d20 d32 d20 Q+ d01 Q* d32 "
       "x1[0,0,0,1] d13 d13 Q>0 d32 d30 d03 d20 d02",
       true},
      // P sends 1, Q moves n0 -> the basic node (n2), P n1 -> n2 beside it
      // and sends 2, and n1 is lost with 64 companions after n2 re-pointed
      // Q's self at P: nothing of the pipe was lost. Q's proxy on n0 sees what P's proxy
      // on n3 sees in the row above, and stays, answered by P. Ended there,
      // it has the broker announce P dead; Q's self moves on to n0 and
      // arrives pointing at P once the companions' deaths pushed P out of
      // what n0 remembers, told by nobody (shrunk from seed
      // 520,000,173,874, P moving, 64:300 companions).
      {"n4 b2 k64 p1 q0 P+ d10 Q>2 d02 d20 d02 P>2 T0 d12 d02 d21 d21 d12 d20 T1 d02 P* d12 d20 "
       "x1[0,0,0,0] d12 Q>0",
       false},
      // P on n4 sends 1 carrying a port and moves to n0, Q moves n3 -> n2
      // -> back to the basic node (n3), and n4 is lost, then n2 before Q's
      // proxy there heard from n3: P ends on n0 and is announced dead ahead
      // of Q's self, which n2 sent before its loss pointing at P, coming to
      // n3; only n2 knew where Q went. n3's own announcement of Q's first
      // proxy there, made at n2's loss behind what n2 sent it, has n3 hear
      // P dead again (DeadToldAgainAtPeersDeath; seed 810,000,163,610, P
      // moving, 64:300 companions, failing so with none).
      {"n5 b3 p4 q3 P* P>0 d40 d04 Q>2 d43 d40 d32 d03 T1 d32 d23 d32 x4[0,0,0,0,0] d42 Q>3 d40 "
       "x2[116,0,0,5,0] d23 d23 d23 d03 d23 d03 d23 T2",
       false},
      // Still open: P is on the basic node (n1), Q moves n0 -> n2 -> n1 ->
      // n0, and n2 is lost: n1 sees it while P points at Q's proxy on n2
      // and ends P alone; that proxy's event, which Q's self on n0 passed
      // on ahead of the loss, comes after and re-points the ended P, then
      // Q's own event at Q, which hears of the end from nobody: P's node
      // keeps no memory of the loss and sends no word of it.
      {"n3 b1 p1 q0 Q>2 d02 d20 P* d02 d10 d21 P* T0 d01 d10 d10 d02 d02 Qr Q>1 d02 d21 T1 Q>0 "
       "d12 d21 d21 d12 d21 d11 d21 x2[0,0,0]",
       true},
      // Still open: the same where Q's self passes that event on from the
      // basic node itself: P is there (n0), Q moves n1 -> n2 -> n0 -> n1,
      // n2 is lost, and Q on n1, re-pointed at the ended P, waits: no node
      // that reads more saw P point at n2.
      {"n4 b0 p0 q1 Q>2 d12 d21 d12 P+ T0 P* d20 d01 d01 d12 d10 d12 d01 d01 d12 Q+ Qr Q>0 d20 "
       "d20 T1 d02 d20 x2[0,0,0,0] Q>1 d20",
       true},
      // Still open: so too where the word that ends P is one a node that
      // reads more sent. P on the basic node (n0); Q moves n3 -> n1 -> n0
      // -> n3, and n1 is lost as Q's own event from there is on its way.
      // Q's first proxy on n3, erased at the loss, answered after, has n0
      // hear Q's self on n1 dead (AnsweredAfterEndTellsPeerDead, peer's
      // node lost), which ends P alone; that late event, passed on by Q's
      // proxy on n0, then Q's event from n3 re-point the ended P, which
      // answers, and Q, back on n3 pointing at P, is told by nobody: n3
      // itself sent that word, yet takes Q up with no thought of it (seed
      // 1,090,000,155,032, P fixed).
      {"n4 b0 p0 q3 Q>1 d31 d13 T0 Q>0 d31 d10 d10 d01 x1[1,0,0,0] d00 d13 d30 d03 T1 d10 Q>3 "
       "d30",
       true},
      // P moves n1 -> the basic node (n2), Q n1 -> n0 -> n2, P sends 1, and
      // n1 is lost: Q's self ends alone there, pointing at P's proxy on n1,
      // and refuses the 1 Q's proxy on n0 forwards. That proxy, come from
      // n1, passed the self the event re-pointing it past P's proxy there,
      // and has n2 hear P dead, not a closing counting the 1.
      {"n3 b2 p1 q1 P>2 d12 d21 T0 Q>0 d10 T1 Q>2 d01 d12 P+ d10 d21 d02 d21 d10 d10 x1[0,0,0] "
       "d12 d02",
       false},
      // Q moves n1 -> n0 -> the basic node (n2), P n1 -> n2, and n1 is lost
      // once both point at each other there: P's 1, sent straight to Q, is
      // more than Q's proxy on n0, come from n1, forwarded, and a closing
      // counting that would leave Q waiting; n2 hears P dead in its place.
      {"n5 b2 p1 q1 Q>0 d10 d01 d10 T0 P>2 d12 d01 Q>2 d02 d20 d02 d21 d21 T1 d12 d12 d12 d20 T2 "
       "d02 x1[0,0,1,0,0] d10 P* Qr d02",
       false},
      // P moves n1 -> the basic node (n0), Q n2 -> n0, and n2 is lost: P's
      // proxy on n1, which passed P's self the event re-pointing it past Q's
      // proxy on n2 at Q beside it, forwarded Q's 1 and 2, the last come from
      // n0 behind its route at n2: the loss took nothing it waits for, and
      // it stays rather than close P counting 2, short of the 3 Q sent P
      // straight (PeerBesideSelfLostNothing).
      {"n3 b0 p1 q2 P>0 d10 Q>0 d20 d02 T0 T1 P+ d01 Q* d10 d20 d02 d02 d20 d01 Q* d01 d10 "
       "x2[1,0,0] d20 d10 d10 d01 d10 d21 Q* d10 Pr d10 d10 d10",
       false},
      // P moves n2 -> the basic node (n3) -> n1, Q n2 -> n0 -> n3 -> n0, and
      // n2 is lost: Q's proxy on n0 ends the pipe in front of Q's self on n3,
      // and its closing, passed on from there, ends Q, moved on back to n0,
      // which keeps it from its peer there and has n3 hear Q dead instead.
      // P, re-pointed past Q's proxies at Q there, asks n0 whether it holds
      // Q, which it does, ended: Q is announced dead besides, and P ends.
      {"n4 b3 p2 q2 P>3 d23 d32 d23 T0 Q>0 d32 d20 d20 T1 d02 Q>3 d20 d03 T2 P+ d03 P>1 d32 d31 "
       "d33 T3 P+ d31 Q+ Q>0 d20 P* x2[0,0,0,0]",
       false},
      // Still open: P moves n3 -> the basic node (n2), Q n1 -> n0 -> n2 ->
      // n1, and n3 is lost: Q's proxy on n0 ends the pipe and is announced
      // dead, and the event re-pointing P at it, held on the way from n3,
      // comes after: n2 keeps no memory of the death, and nobody tells P.
      // No live node can (a limit of the basic forms, listed): after the
      // event n2 writes only P's answer, to Q's first proxy on n1, gone
      // there as a dead one at its new self's announcement; the answer
      // names neither P nor the proxy P now points at, and comes only if
      // n3's channel kept the event, so only a memory kept for an answer
      // that may never come could have n1 tell n2 that proxy dead again. A
      // closing straight to P would need the number P read up to.
      // So too seeds 640,000,008,126 (also with 64:300 companions) and
      // 640,000,116,347, P moving, and 751,000,180,840, P fixed, 64:300
      // companions, the port dead being Q's self, announced by its node.
      {"n4 b2 p3 q1 Q>0 d10 d01 P>2 T0 Q>2 d10 d02 d32 d23 T1 d02 T2 d23 d32 x3[0,0,1,0] d30 d02 "
       "d02 Q>1 d32",
       true},
      // The pipe made on n1 and the basic node (n0); Q sends 1 carrying a
      // port and moves to n2, P sends 2 and moves to n0, and n1 is lost,
      // then n2. Told at n1's loss, Q's proxy on n0 would go before P, come
      // from n1 pointing at it, is taken up there, and n2's loss would find
      // nothing on n0 pointing at n2: the end waits for that proxy's own
      // event (ReferrerEndsAtPeersLoss, lost after), and then P hears of it.
      // Still open, the second: that event came to Q before the loss, and
      // the same words end the proxy ahead of P (seed 785,000,075,232, P
      // moving, 64:300 companions); n2 cannot tell whether a port is still
      // on its way there from the lost node.
      {"n3 b0 p1 q0 Q* Q>2 d01 d02 d20 P+ P+ P>0 x1[4,0,0] d10 d12 d10 d20 d20 d10 d20 d20 d20 "
       "d10 T1 x2[0,0,0]",
       false},
      {"n3 b0 p1 q0 Q* Q>2 d01 d02 d20 P+ P+ P>0 x1[4,0,0] d10 d02 d12 d10 d20 d20 d10 d20 d20 "
       "d20 d10 T1 x2[0,0,0]",
       true},
      // P stays on the basic node (n3), Q moves n2 -> n0 -> n1 -> n4, and n1
      // is lost: the event of Q's first proxy, on n2, passed on by n1 before
      // the loss, re-points P at Q's proxy on n0 after n3 heard that proxy
      // announced dead. Told by n0 that its event went on to n1, Q's first
      // proxy, answered by P, tells n3 straight that Q's proxy on n0 is dead
      // (SelfDiesWithAnswerLost).
      {"n5 b3 p3 q2 P+ Q>0 d32 d20 d02 T0 d20 Q>1 d01 d20 T1 d01 Q>4 x1[0,0,0,3,1] d10 d14 T2 d03",
       false},
      // Still open: the same where n2 sees the loss before the answer comes,
      // ending the pipe at Q's first proxy, gone by the time P's answer comes
      // (seed 201,000,107,375, P moving). It ends well: Q's self, come from the
      // lost node with nothing sent, tells P by a closing at 0 too
      // (CameFromLostToBasicPeer, nothing sent).
      {"n5 b3 p3 q2 P+ Q>0 d32 d20 d02 T0 d20 Q>1 d01 d20 T1 d01 Q>4 x1[0,0,0,3,1] d10 d02 d14 T2 "
       "d03",
       false},
      // Still open: Q moves n2 -> n0 -> the basic node (n1), P n3 -> n1;
      // P sends 1 and n3 is lost. Q's self on n0 passed the event of Q's
      // first proxy on n2 to P's proxy on n3 and was re-pointed past it at
      // P before the loss; told by n0 that the event went on to n3, then
      // answered by P, that proxy tells n1 straight that Q's proxy on n0 is
      // dead (SelfDiesWithAnswerLost), which ends P alone; P's answer to
      // that proxy's own event lets it go ahead of the closing behind the
      // word, and Q, beside P, is told by nobody. The word rests on the self
      // dying with the node it passed the event to, which holds where it
      // moved on there or still points there at the loss, not here; only
      // n0 sees which, and its word that the event went there cannot say
      // it (seed 1,120,000,177,105, P moving).
      {"n4 b1 p3 q2 Q>0 P>1 d20 d02 T0 d20 d03 d31 d13 T1 d31 d31 Q>1 d01 d10 P+ d01 d10 d10 "
       "x3[0,0,0,0] d30 d02 d32 d01",
       true},
      // Q moves n1 -> the basic node (n0) -> n1, sending 1 from
      // n0, P n1 -> n2 -> n0, and n1 is lost with Q: P's self on n0 ends
      // alone, its peer Q's proxy there, and refuses the 1 P's proxy on n2
      // forwards, which that proxy's closing counts. Having n0 hear Q's
      // proxy dead in its place (the self's peer beside it, the proxy come
      // from n1) mends it, but where the self moved on from there the
      // announcement never reaches it, and the closing would have
      // (seed 201,200,013,889, P fixed, 64:300 companions). So too seeds
      // 201,000,067,860, 441,000,033,674 and 490,000,040,753, P moving, the
      // first two with 64:300 companions as well, each mended by that
      // announcement; 441,000,033,674 also by one only where the proxy
      // passed the self that event and forwarded something behind it, which
      // fails the row of P sending a 3 with 64 companions below
      // (and 520,000,038,654 and 520,000,042,812, whose self's
      // peer was followed past a port on the proxy's node, now end well:
      // SelfFollowedPastLost, from here).
      // (Seed 670,000,189,418, P moving, named here before, ends well:
      // PeerBesideSelfLostNothing, come from there.)
      // Having its self's node hear that peer dead whatever the proxy
      // forwarded since the self went ends it, but a self moved on to a
      // third node then rests on a node's memory of the dead (seed
      // 820,000,104,974, P fixed, 64:300 companions).
      {"n3 b0 p1 q1 Q>0 d10 T0 d01 d10 d01 Q* P>2 d12 d21 d01 T1 d12 Q>1 d12 P>0 x1[0,0,0] d20 "
       "d20 d10 d02",
       true},
      // P sends 1 and 2 from the basic node (n1), Q moves n2 -> n0, n2 is
      // lost with 280 companions, and Q moves on to n1, beside P, and back
      // to n0 before n0 sees the loss: Q's proxy on n0 ends the pipe with
      // its closing, counting the 1 and 2, which lets Q's proxy left on n1
      // go; it goes only at the number it forwarded, whatever n0's memory
      // of the dead, filled by the companions', still holds.
      {"n3 b1 k280 p1 q2 P+ d12 Q>0 P+ d12 d20 d02 d20 T0 x2[2,0,0] Q>1 d20 d01 T1 d20 Q>0 d10 "
       "d20",
       false},
      // So too with 64 companions where P sends a 3 after the event of
      // Q's proxy on n2 went, which Q's proxy on n0 forwards behind it: a
      // word in place of the closing, for the proxy having forwarded
      // something since that event, leaves Q's proxy on n1 behind once n0's
      // memory of the dead has let it go.
      {"n3 b1 k64 p1 q2 P+ d12 Q>0 P+ d12 d20 d02 P+ d12 d20 T0 x2[9,0,0] Q>1 d20 d01 T1 d20 d20 "
       "Q>0 d10 d20",
       false},
      // P moves n4 -> the basic node (n0) -> n3, Q n2 -> n0, and n4 is lost.
      // Q's proxy on n2, its event gone by n4, forwarded nothing, but P
      // sends from n3 from 1 straight to Q, which reads the 1: a closing
      // counting none would leave Q waiting: n0 hears P's proxy beside Q
      // announced dead in its place, and Q after it.
      {"n5 b0 p4 q2 Q+ P>0 d24 d40 T0 d04 P>3 d03 d30 Q>0 d03 d20 d40 d40 d02 d03 d32 d03 d20 "
       "d20 d04 T2 d40 d32 d20 T1 d03 x4[2,0,0,0,0] d42 P+ d30 Qr",
       false},
      // P moves n1, the basic node, -> n3 -> n1 and Q n3 -> n2 -> n1 -> n0;
      // n2 is lost. P, ended alone at the death of Q's proxy on n2, answers
      // Q's proxy on n1 all the same, which goes; Q on n0, pointing at P,
      // ends as n3, whose first proxy of Q's passed on P's event, announces
      // P dead to every node, not to n1 alone (NoteBasicSelfPointsAtProxy,
      // announced).
      {"n4 b1 p1 q3 P>3 d13 d31 d13 T0 P+ d33 d31 Q>2 P>1 d31 d32 d23 d13 d32 d32 d23 d31 d31 "
       "T2 d13 P+ d12 d32 T1 d23 Q>1 d21 T3 d12 d21 d21 x2[0,1,0,0] d23 d21 d31 Q>0",
       false},
      // Still open: the same where P's answer to that proxy reaches n3 before
      // n3 sees the loss: the proxy goes at it, no node that reads more
      // holds P's name, and Q hears of the end from nobody (seed
      // 250,000,104,885, P moving).
      {"n4 b1 p1 q3 P>3 d13 d31 d13 T0 P+ d33 d31 Q>2 P>1 d31 d32 d23 d13 d32 d32 d23 d31 d31 "
       "d13 T2 d13 P+ d12 d32 T1 d23 Q>1 d21 T3 d12 d21 d21 x2[0,1,0,0] d23 d21 d31 Q>0",
       true},
      // Q moves n3 -> n0 -> n3 -> n1, P n2, the basic node, -> n1 -> n2; n3
      // is lost, then n1. P comes back pointing at Q's proxy on n0, which
      // n2 is not told dead ahead of it: n2, keeping no memory of it, would
      // take P up pointing at a proxy gone (LostReferrerLeftToTheLoss).
      {"n4 b2 p2 q3 Q>0 d30 d03 d30 T0 d02 P>1 Q>3 d03 T2 d21 T1 Q>1 d31 x3[0,0,1,0] d12 d31 d12 "
       "P>2 d30 d12 d02 x1[14,0,1,0] d12 T4",
       false},
      // Q moves n0 -> n4 -> n0 -> n1; Q's self on n0 passes its first
      // proxy's event on to P on the basic node (n2), which takes it after
      // seeing n4 lost and points at Q's self there: n0 tells n2 straight,
      // at the loss, that self is dead.
      {"n5 b2 p2 q0 Q>4 d04 T0 d40 Q>0 d40 T1 d04 d40 Q>1 x4[0,0,1,0,0] d42 d40", false},
      // P moves n2 -> the basic node (n1); Q sends 1 and 2 from n3, moves
      // n3 -> n2 -> n0 -> n4 and, re-pointed there by the event of P's
      // proxy on n2, sends 3 straight to P; n4 is lost with the answer.
      // That proxy, ending the pipe at the loss, has P's node hear the peer
      // P was sent with announced dead, not a closing after 2 below the 3
      // P read.
      {"n5 b1 p2 q3 P>1 d21 d12 T0 Q+ Q+ Q>2 d32 d21 d32 d21 d21 d13 d32 T1 Q>0 d20 d32 T2 Q>4 "
       "d20 d04 d04 T3 Q+ d41 x4[0,0,0,0,0] Pr",
       false},
      // Q moves n1 -> n0 -> the basic node (n2), P follows it from n0, and
      // n1 is lost as Q sends 1 to P's proxy on n0. Q's proxy there ends the
      // pipe in front of Q, told, and announces Q dead in its stead; P's
      // proxy, waiting on the answer Q passes on, does not end at that
      // announcement, which would drop the 1 that the closing Q passes to P
      // counts.
      {"n3 b2 k2 p0 q1 Q>0 d10 d01 T0 d10 P+ Q>2 d00 d02 d20 d01 P>2 T1 d10 d02 d02 d20 d20 "
       "x1[0,0,0] d12 Q+ d20",
       false},
      // Q moves n0 -> n2 -> n0 -> n1 and sends 1 and 2 from n2 to P on the
      // basic node (n3); n2 is lost with the 2. P, its peer (Q's proxy on
      // n0) announced dead, ends alone and refuses the 1; the plain event
      // naming Q's self on n2 stops at Q, which is announced dead in place
      // of telling P a closing after 2.
      {"n4 b3 p3 q0 P+ d30 Q>2 P+ d02 d30 d20 T0 Q+ Q* Q>0 d20 T1 d02 d02 d02 x2[6,0,0,1] Q>1",
       false},
      // P moves n0 -> n4 and sends 1 to Q's proxy on n2 as Q moves to the
      // basic node (n3), whose proxy's event P's proxy on n0 passes on to
      // P; n2 is lost with the 1, then n4. P, ended with its peer's loss
      // and re-pointed at Q, is announced dead in place of telling Q a
      // closing after 1.
      {"n5 b3 p0 q2 P>4 d04 d40 T0 d04 Q>3 d23 T1 P+ d32 d23 d30 x2[0,0,0,1,0] d24 d04 "
       "x4[7,0,0,1,0]",
       false},
      // P moves n1 -> the basic node (n0) and sends 1 and 2 to Q's proxy
      // on n1; Q moves n1 -> n3 -> n0 -> n2, and n1 is lost. Q's proxy on
      // n3 ends the pipe after 2, its closing passed on by Q's proxy on n0
      // unmarked; Q, on n2, passes it back to n0 no more. Once that proxy on
      // n0 is announced dead, Q is announced dead to P's node: P, pointing
      // at Q, would wait for ever.
      {"n4 b0 p1 q1 P>0 d10 d01 d10 Q>3 d01 T0 d13 d13 T1 P* Q>0 d31 P+ d30 d13 T2 d30 d01 Q>2 "
       "d01 d00 x1[0,0,0,2] d02 d13 d20 d03 d02",
       false},
      // Q moves n1 -> n0 -> n3 -> the basic node (n2), n1 is lost, and P,
      // on n3, sends 1 to Q's proxy on n0. Q's proxy on n3, where the lost
      // proxy's flagged event stops in front of Q, ends the pipe short of
      // 1 and dies; P, ended with it and then re-pointed past it at Q by
      // Q's event, is announced dead rather than telling Q a closing after
      // the 1 that never comes.
      {"n4 b2 p3 q1 Q>0 d10 T0 d01 d10 Q>3 d03 d03 d30 x1[0,0,0,0] T1 Q>2 P+ d32", false},
      // P moves n0 -> n1 and sends 1 to Q on n4 as Q moves to the basic
      // node (n0), and n1 is lost. That node ends Q alone, its peer, P's
      // proxy there, dying with n1, and refuses the 1 Q's proxy forwards:
      // that proxy, ending the pipe, has Q's node hear the peer announced
      // dead, not a closing after 1.
      {"n5 b0 p0 q4 P>1 d01 T0 P+ Q>0 d40 d04 x1[0,0,0,0,1] d14 d14 d10", false},
      // P moves n2 -> the basic node (n0); Q sends 1 to P's proxy on n2 and
      // is lost moving n3 -> n1. P ends alone as Q's proxy on n3 is
      // announced dead and refuses the 1; P's proxy, told its event went to
      // n1, has P's node hear that peer announced dead at the loss.
      {"n4 b0 p2 q3 P>0 Q* d20 d02 T0 d20 Q>1 P* d03 x1[0,0,0,1] d03", false},
      // P and Q move to the basic node (n0), one end's proxy sending 1
      // towards the other's as n1 is lost: that proxy ends the pipe where
      // it is, and the two ports hear each other announced dead rather than
      // pass closings between them, the later counting the 1 that went to
      // the proxy.
      {"n4 b0 p3 q1 Q>0 P>0 d10 T0 d01 d10 d03 d30 Q* d03 x1[0,0,0,0] d13 d30", false},
      // Q moves n2 -> the basic node (n1), P's, -> n0 -> n1, and n2 is lost
      // with the 1 P sent Q's first self there. Q's proxy on n0, its
      // forwarder on n1 fed from n2, is answered waiting for the 1 in vain:
      // a closing after 0 would reach Q, which passes one to P, and P's,
      // back, counts the 1, which Q then waits for; P hears Q dead ahead of
      // that closing and passes none back (seed 1,120,000,104,982, P fixed,
      // with and without 64:300 companions).
      {"n3 b1 p1 q2 Q>1 d21 T0 Q>0 d12 d10 P* T1 Q>1 d21 d10 d01 d01 x2[0,0,0]", false},
      {"n3 b0 p1 q2 P>0 d10 d01 d10 T0 Q>0 d20 d02 x1[0,0,0] d02 P+ d12", false},
      // Q moves n4 -> n2 -> n0 -> n4, and n2 is lost as Q passes its first
      // proxy's event, naming the self there, on to P on the basic node
      // (n1), which is re-pointed at it after its node saw the loss: Q's
      // node, learning of it, tells P's that the self is dead.
      {"n5 b1 p1 q4 Q>2 d42 T0 Q>0 d20 T1 d24 Q>4 d42 d04 x2[1,0,0,0,0] d20 d04", false},
      // Q moves n4 -> n2 -> the basic node (n0), P's, -> n3; n4 and n2 are
      // lost. Q's proxy on n2 ends the pipe in front of Q's proxy on n0,
      // whose closing reaches Q after P was re-pointed at Q: Q, passing no
      // closing back to P, has P's node hear it dead, or P waits.
      {"n5 b0 p0 q4 P+ d04 P* Q>2 d42 d04 d24 d40 d42 d42 d42 T0 Q>0 d04 d42 d20 d20 T1 d02 "
       "x4[0,0,0,0,0] d42 d40 d20 d20 d20 Q>3 d20 d20 d20 x2[4,0,0,0,0] d20 d20 d23 d21 d03",
       false},
      // The same with P still pointing at Q's proxy on n0, the proxy's
      // announcement gone with n2: that proxy is told dead too, ahead.
      {"n5 b0 p0 q4 P+ d04 P+ d04 P* Q>2 d42 d04 d24 d42 d40 d42 d42 d42 T0 Q>0 d04 d42 d20 d20 "
       "d20 T1 d02 d20 x4[0,0,0,0,0] d42 d20 d20 d20 Q>3 d20 d20 d20 x2[4,0,0,0,0] d20 d20",
       false},
      // Q moves n0 -> the basic node (n2) -> n0 and P n3 -> n0 -> n1, n3
      // lost: P's retry for its proxy on n0 reaches Q's first proxy, still
      // waiting for the answer to its own event, ahead of that answer. The
      // proxy stays for P's 1, which Q's proxy on n2 waits for.
      {"n4 b2 p3 q0 Q+ P>0 d03 d30 d03 d30 x3[1,0,0,0] d30 d00 T0 d30 Q>2 d02 d00 Pr T1 Q>0 P>1 "
       "d01 d20 d02 d20 d10 d20 d01 d00 T3 P+",
       false},
      // P on the basic node (n0); Q moves n3 -> n1 -> n2 -> n0, beside P,
      // and n3 is lost: the event Q's proxy on n1 sends for the lost one,
      // and its retry, stop at Q's proxy on n2, which passed that proxy's
      // own event on already and waits for its answer: they end nothing
      // (MovedSelfsLostEventWaitsAtProxy), else it closes counting none of
      // P's 1, still on its way by n1, which P passes back to Q counting.
      {"n4 b0 p0 q3 Q>1 d31 d13 d31 d10 P+ T0 Q>2 d12 T1 d21 x3[0,0,0,0] d31 Q>0 d20", false},
      // P on the basic node (n0); Q moves n3 -> n1 -> n2 -> n0, beside P,
      // and n3 is lost after P, re-pointed at Q there, told Q's proxy on n2
      // it sent 1 by it, still on its way by n1. The event of Q's proxy on
      // n1 for the lost one stops at that proxy, still waiting for the 1:
      // n0 hears P dead and then Q in its closing's place, where Q would pass
      // on a closing counting none, P pass back one counting the 1, and the
      // proxy, ending, drop it.
      {"n4 b0 p0 q3 Q>1 d31 d13 d31 T0 Q>2 d12 T1 d10 d21 x3[0,0,0,0] P+ Q>0 d12 d20 d20 d02 d20 "
       "d00",
       false},
      // So too still buffering: P on the basic node (n0); Q moves n2 -> n1 ->
      // n0 -> n1 as n3 is lost with companions, whose proxies announced dead
      // have Q's first proxy on n2 ask again. Its retry stops at Q's proxy on
      // n1, buffering for Q on n0, behind that proxy's own event; ending the
      // pipe there ended Q, and P was never told. It ends well.
      {"n4 b0 k100 p0 q2 Q>1 d21 x3[0,0,0,0] T0 Q+ d30 d31 d10 Q>0 d10 d10 d10 d10 d10 d10 d10 "
       "d10 d10 d10 d10 d10 d10 d10 d10 d10 d10 d10 d10 d10 d10 d10 d10 d10 d10 d10 d10 d10 "
       "d10 d10 d10 d10 d10 d10 d10 d10 d10 d10 d10 d10 d10 d10 d10 d10 d10 d10 d10 d10 d10 "
       "d10 d10 d10 d10 d10 d10 d10 d10 d10 d10 d10 d12 d10 d02 d10 d10 d10 d10 d10 d10 d10 "
       "d10 d10 d10 d10 d10 d10 d10 d10 d10 d10 d10 d10 d10 d10 d10 d10 d10 d10 d10 d10 d10 "
       "d10 d10 d21 d21 d10 d10 d10 d10 d10 d10 d10 d10 d10 d10 T1 Q* d10 Q>1 d10",
       false},
      // P moves n3 -> n0 -> the basic node (n1), Q n3 -> n2 -> n3 -> n1, beside
      // P, and n2 is lost with 10 companions or more: n3 announces Q's proxy
      // there dead, and n0 ends P's proxy there, still waiting for its answer,
      // at that death (EndProxyAtBasicSelfsDeadPeer); Q's 1, sent to P's first
      // proxy on n3 before Q was re-pointed, reaches n0 only after, and P
      // waited for it (seed 687,000,035,429, P moving, 64:300 companions). It
      // ends well: n3, whose port gone on to n2 passed there the event of a
      // proxy on n1, has that proxy send it again (BasicProxyAsksAgain).
      {"n4 b1 k10 p3 q3 Q>2 P>0 d32 T0 d30 T1 d03 Q>3 d23 d32 P>1 d30 d23 d23 d33 d32 d23 d33 "
       "d30 d30 d01 T2 d01 d13 T3 d10 P* d01 d01 d32 d13 d31 d32 Q>1 d13 x2[0,0,0,3] d13 d31 "
       "d20 d23 d01 T4 d13 d13 Q+ d23 d23 d31 d23",
       false},
      // P moves n0 -> the basic node (n2), Q n4 -> n2 -> n3; n4 is lost,
      // then n3, which keeps only Q's ask whether n0 holds P's proxy, and
      // not the answer behind it. The proxy, whose retry at n4's loss never
      // reached its self there, waited for ever; it ends the pipe at n3's
      // loss, P told the closing (AskerAnswersFromLost: seed
      // 550,000,199,693, P moving).
      {"n5 b2 p0 q4 P>2 Q>2 d02 d42 d24 d42 d20 T1 d02 d24 d20 Q+ d20 x4[0,0,1,0,0] Q>3 d43 "
       "d42 d23 d32 d23 d23 d02 d32 x3[1,0,0,0,0]",
       false},
      // P moves n3 -> n0 -> the basic node (n2), Q n0 -> n3, and n1 is lost,
      // then n3: Q, asking at n1's loss whether n0 holds P's proxy, points at
      // it, and that proxy, waiting for its answer, ends the pipe at n3's
      // loss. n2 saw that loss ahead of Q's 2 to 4, which the proxy
      // forwarded, and ended P alone after the 1: told the closing counting
      // 4, P waited. P's peer went with n3 too, so P hears it dead instead
      // and ends, reading none: the 1 queued for it goes with the rest
      // (AskerAnswersFromLost, self's peer lost with it: seed
      // 1,320,000,004,431, P moving).
      {"n4 b2 p3 q0 Q+ d03 P+ Q>3 d30 d03 P>0 d30 d30 d03 d03 T0 d33 d03 d30 Q+ d00 d30 T1 P>2 "
       "d02 d20 d30 Q+ d30 Q+ d02 x1[0,0,0,0] d30 d30 d13 d02 d23 d02 d23 d30 x3[0,0,0,0] d32",
       false},
      // Q moves n0 -> n3 -> the basic node (n2) -> n0, P stays on n2, and n1
      // is lost with a companion: a companion's proxy on n2 announced dead
      // has Q's first proxy ask again, behind its own event, and the retry
      // stops at Q's proxy on n3, still waiting for its answer. Told nothing
      // more comes, Q's first proxy, with no route lost, waits on for its
      // answer, or it ended Q, and P waited.
      {"n4 b2 k1 p2 q0 x1[0,0,0,0] d13 Q>3 d03 T0 d32 Q>2 d32 d23 T1 Q>0", false},
      // P moves n1 -> n4 and sends 1, Q n2 -> the basic node (n0), and n1 is
      // lost with companions. Q's proxy on n2 ends with its peer on n1, the
      // 1 dropped, and P's flagged event finds it gone; P, ended, is then
      // re-pointed at Q by Q's proxy's event, which n0 passes on ahead of
      // that proxy's broadcast, and announces itself dead to n0 in place of
      // a closing counting the 1, which Q would wait for.
      {"n5 b0 k145 p1 q2 P>4 d14 T0 d41 Q>0 d14 d42 d20 d02 P+ x1[0,0,0,0,0]", false},
      // Q moves n2 -> n1, P's, holding P's 1 as n2 is lost, and on to the
      // basic node (n0) before n1 is lost too: ended as it goes, Q goes
      // ended after what it read, not after the 1 its proxy holds.
      {"n3 b0 p1 q2 Q>1 P+ d21 d12 d12 T0 d21 x2[0,0,0] d21 Q>0 d10 T1 x1[0,0,0]", false},
      // P moves n1 -> n0 and Q the basic node (n2) -> n0; Q's proxy on n2
      // passes P's proxy's event on to Q, re-pointing it at P beside it,
      // and n1 is lost. P, come from there with its peer on the basic
      // node, ends and is announced dead; Q, on P's own node, which hears
      // nothing of its broadcast, ends with it or waits for ever.
      {"n3 b2 p1 q2 P>0 Q>0 d20 d10 d01 T0 d10 d02 d02 d20 x1[1,0,0] d20", false},
      // Q moves n2 -> n1 and P to the basic node (n0); Q sends 1 to P's
      // proxy on n2, is re-pointed past it at P by P's node, and n2 is
      // lost, then n1. Q is announced dead to P with no closing besides:
      // P points at Q already, and would take the closing's number,
      // counting the 1 gone with n2, as its end.
      {"n3 b0 p2 q2 Q>1 d21 d12 T0 d21 P>0 Q+ d20 T1 d12 d02 d20 d20 d01 x2[0,0,0] d21 x1[1,0,0]",
       false},
      // Q moves the basic node (n3) -> n0 -> n2 -> n3, sending 1 from n0, 2
      // from n2 and 3 from n3, and n2 is lost with the 2. P, its peer dead,
      // asks n0, where the 1 came from, and ends after it at the answer
      // (RouteNodeAnswersBehindWhatItSent); Q's self on n3, which sent P the
      // 3 straight, hears P announced dead, or waits for ever.
      {"n5 b3 p1 q3 Q>0 d30 T0 Q+ Q>2 d02 T1 Q+ Q>3 d23 T2 Q* x2[0,0,0,1,0]", false},
      // Q moves the basic node (n0) -> n2 -> n3, sending 1 from n2 and 2
      // from n3, and n2 is lost with the 1. The event of Q's first proxy,
      // naming Q's self on n2 with no number, reaches P from n3, where Q's
      // later self passed it on; P, its peer lost, asks n3 and is answered,
      // and would wait for the 1 on its route at n0 for ever: Q went on
      // from there to the lost node (GapCanBeFilled, moved on to a lost
      // node, passed on from beyond it; seed 1,270,000,130,200, P moving,
      // 64:300 companions, failing from 5; the shrunk form fails so with
      // none).
      {"n4 b0 p1 q0 Q>2 d02 T0 d20 Q+ Q>3 d02 d23 d23 x2[0,0,0,0] d31 T1 Q+ d31", false},
      // P moves n3 -> the basic node (n4) pointing at Q's proxy on n1, Q
      // having moved on to n0 and sent 1 from there, and n1 is lost: n4 sees
      // the loss first and ends P alone, and P refuses the 1 its proxy
      // forwards, which a closing would count. n1 owed that proxy nothing, Q
      // sending from n0 from the first, and n4 hears Q dead in its place
      // (LostRouteOwedNothing).
      {"n5 b4 p3 q1 Q>0 P>4 d10 d01 T0 Q+ d10 d03 d34 x1[0,0,0,0,0]", false},
      // P on the basic node (n0), Q moves n2 -> n1 -> n0, and n2 is lost:
      // Q's proxy on n1 ends the pipe in front of Q, and a closing counting
      // nothing would overtake P's 1, sent straight to Q once P points at
      // it, Q taking P's closing back, counting it, as its end; n0 hears Q
      // dead and then P in its place (SelfsPeerBesideIt, passed to that
      // peer). The proxy waiting for its answer, which comes from P's node
      // alone, leaves Q never told where P ended alone at the loss before
      // it was re-pointed.
      {"n4 b0 p0 q2 Q>1 d21 d12 T0 d21 Q>0 d10 d10 d01 d10 x2[0,0,0,0] d21 d00 P+", false},
      // So too where the proxy passed that event to a port on its own node:
      // P and Q on n1, Q moves n1 -> n2 -> n1 -> the basic node (n0) and P
      // n1 -> n0 beside it; Q on n1, come from n2, passes the event of Q's
      // proxy on n2 to P's proxy on n1, which passes it on to P, then moves
      // on, and n2 is lost: a closing from Q's proxy on n1 counting nothing
      // ends Q short of the 1 P sends it straight, and P's closing, passed
      // back, counts it; n0 hears P dead in its place (SelfsPeerBesideIt,
      // passed to a port here).
      {"n3 b0 p1 q1 Q>2 P>0 d12 d21 d12 d21 d10 d01 d10 T1 T0 Q>1 d01 d12 d21 T2 d12 d10 d02 d21 "
       "d21 d11 Q>0 d11 d10 d10 d01 d10 d00 x2[0,0,0] d21 P+",
       false},
      // P moves n0 -> n1 -> the basic node (n2), Q n1 -> n0, and Q's 2 goes
      // to P's proxy on n1 as n1 is lost: P ended alone there, pointing at
      // Q's proxy on n1, and Q, re-pointed past P's proxy at P, has P's
      // node hear it dead, not a closing counting the 2.
      {"n3 b2 p0 q1 P>1 d01 Q* Q>0 d10 d10 d10 d01 d01 d11 d10 T0 d01 Pr P>2 T1 d10 d10 d12 d21 "
       "T2 d01 d10 d12 d21 Q+ x1[1,0,0]",
       false},
      // P moves n2 -> the basic node (n0), Q n1 -> n0 -> n1, and n2 is lost:
      // Q's first proxy, on n1, ends the pipe in front of Q's proxy on n0,
      // announcing itself dead ahead of that one: P, re-pointed past it at
      // that one between the two, would hear of neither.
      {"n3 b0 p2 q1 P>0 d20 d02 d20 d01 Q+ T0 Q>0 d10 d10 x2[0,0,0] d01 T1 d10 Q>1 d01 d21 d10 "
       "d10 d10",
       false},
      // P on the basic node (n1); Q moves n2 -> n3 -> n2 -> n0, and n3 is
      // lost with 64 companions. The event of Q's first proxy, naming Q's
      // self on n3, reaches Q on n0 once n0 has let n3 go, and goes on to P:
      // n0 writes n3 (SelfPastMemoryIsWrittenTo), hears it lost again and
      // tells P's node that self is dead, or P waits on it.
      {"n4 b1 k64 p1 q2 Q>3 d23 d32 T0 Q>2 d32 T1 d23 x3[0,1,1,0] Q>0", false},
      // Q moves n2 -> n1, and n1 is lost with 64 companions; P on n0 sends
      // 1 to Q's proxy on the basic node (n2), which dies with n1, and moves
      // there and back to n0, coming back pointing at that proxy after the
      // deaths of the companions' proxies. n2 announced the proxy dead
      // before it took P up there, so P's proxy on n0 tells P the closing,
      // which P's proxy on n2 passes on behind P, not the announcement,
      // which P, gone on, never hears.
      {"n3 b2 k64 p0 q2 Q>1 d21 d12 d21 x1[1,0,0] P+ P>2 d12 d02 d02 T1 P>0 d20", false},
      // P moves n2 -> the basic node (n1), Q n0 -> n1 -> n0, and n2 is lost
      // with 65 companions: n0 announces P dead in n1's stead, and Q comes back
      // pointing at P once n1's announcements of its own 65 proxies have pushed
      // P out of n0's memory of the dead. Q's proxy on n0 has n1 hear P dead,
      // which Q, gone on, never hears; a closing to Q's self there would follow
      // it, but one still there may have read what P sent it straight, past
      // what any count n0 knows says (so too seeds 461,000,129,215,
      // 471,000,014,957, 501,000,080,854 and 630,000,199,439, P moving, 64:300
      // companions; and 431,000,024,571 and 655,000,038,238, P moving, 64:300
      // companions, where the basic node announces P's proxy there dead itself
      // and Q, taken up there, comes on to n0 past the word). It ends well: Q,
      // passing on the event of its proxy gone from n0, ends there after what
      // came (GoneProxysEventEndsLaterSelf).
      {"n3 b1 k65 p2 q0 P>1 d21 T0 d12 Q>1 d21 d01 d10 d01 T1 x2[0,0,0] d21 Q>0", false},
      // With no node of the basic forms: P moves n2 -> n4 -> n2, Q sends 1
      // and 2 and moves n3 -> n0 -> n2, and n3 is lost with 64 companions
      // or more: P's self comes to n2 pointing at Q's first self on n3 once
      // n2 has let n3 go, has n3 written, and is re-pointed at Q's proxy on
      // n0 before the loss is told again. Then it ends after the 1 it read,
      // telling that proxy and its own on n4 (WrittenPastMemoryActsAsLost,
      // re-pointed), as it ends at once with 63; else P waits for the 2 that
      // went with n3, and its proxies on n2 and n4 stay (seed
      // 670,000,193,711, P moving, 64:300 companions).
      {"n5 k64 p2 q3 P>4 Q+ d24 Q+ T0 Q>0 d30 T1 P>2 Q>2 x3[0,0,1,0,0] d02 d30 d20", false},
      // With no node of the basic forms: n1 is lost with 235 companions, and
      // P, on n3, sends messages carrying new pipe ends while Q moves n3 ->
      // n2 -> n3 -> n2. The proxies those ends leave wait for their answers
      // while every node announces dead its proxies to the companions; each
      // asking again at every such death on a node its sender sent from, the
      // retries go past the bound, where only the death of the sender a
      // route names asks again (AskAgainAtDeadPort, named sender; seed
      // 740,000,178,551, P fixed, 64:300 companions, no basic node).
      {"n4 k235 p3 q3 x1[0,0,0,0] d10 Q* P* Q>2 d02 d32 T0 Q>3 P* d23 P* d23 d23 T1 P* Q>2 P*",
       false},
      // P moves n3 -> n2, and n3 is lost with 64 companions; Q moves n0 ->
      // the basic node (n1) -> n2 -> n1. Q comes to n2 pointing at P's first
      // self on n3 once n2 has let n3 go; P there came from that self, its
      // route at n3 marked lost, so n2 holds n3 lost and Q ends as it
      // arrives (LostWhileNamed).
      // Written there instead, Q moves on before the loss is told again, n2
      // is lost, and n1, which saw n3 lost before Q came, leaves Q waiting.
      {"n4 b1 k64 p3 q0 P>2 d32 x3[1,0,0,0] Q>1 d31 d32 d01 d20 T1 Q>2 T0 d12 d21 T2 d01 d01 P>0 "
       "Q>1 d21 T4 x2[65,0,0,0]",
       false},
      // P moves n1 -> the basic node (n3), Q n0 -> n3 -> n0, and n1 is lost
      // with 32 companions: n0 announces the proxy Q left there dead, and P
      // in n3's stead, and Q, gone on at the loss, comes back pointing at P
      // once the companions' deaths have pushed P out of n0's memory of the
      // dead. P passes the event of Q's proxy on n3 back to the proxy on
      // n0, gone, and Q ends (ComeBackPastGoneEndsSelf).
      {"n4 b3 k32 p1 q0 Q>3 d03 P>3 T0 d13 d31 d30 d03 d13 d30 d03 x1[0,0,0,0] d13 Q>0", false},
      // Q moves n1 -> n0 -> the basic node (n2), P n0 -> n2 -> n0, and n1
      // is lost with 195 companions: Q's proxy on n0 ends the pipe, n2
      // hearing P's first proxy, on n0, dead in place of a closing, and n0
      // announces P's proxy on n2 and Q dead, which P, on its way back,
      // comes past once the companions' deaths have pushed them out of
      // n0's memory of the dead. That first proxy, moved on, closes toward
      // P behind the word (DeadSelfsPeerClosesItsSide), else P waits.
      {"n4 b2 k195 p0 q1 Q>0 d10 d01 T0 d10 Q>2 d00 P>2 d02 d02 d20 d20 d02 d02 d20 d02 "
       "x1[0,0,0,0] d12 T2 P>0",
       false},
      // Still open: Q moves n2 -> the basic node (n3), P n1 -> n3 beside it,
      // re-pointing Q at P, and n2 is lost after passing Q P's 1, then n1
      // with the words to n3 it sent straight: P's proxy on n1, its 1 sent
      // by n2, ends the pipe, n3 hearing Q dead in place of a closing, which
      // ends P alone, and Q is told by nobody. Announcing Q dead to every
      // node too, ahead of the proxy's own death, mends it; behind the words
      // this end sends (SelfDeadAheadOfPeerBeside, announced), it goes with
      // n1, and ahead of them it would keep out the broker's word of the
      // self in the row of Q come round n0, n1 and n2.
      {"n4 b3 p1 q2 Q>3 d23 d32 P* d23 T0 P>3 d13 d31 d12 d31 d23 d13 x2[0,0,0,0] d13 T1 d33 "
       "d21 x1[3,0,0,2] d13 P>0",
       true},
      // Still open: the same, n1 lost with only the first word out.
      {"n4 b3 p1 q2 Q>3 d23 d32 P* d23 T0 P>3 d13 d31 d12 d31 d23 d13 x2[0,0,0,0] d13 T1 d33 "
       "d21 x1[3,0,0,1] d13 P>0",
       true},
      // Still open, the same with the self moved on: P on the basic node
      // (n1) sends 6; Q moves n2 -> n3 -> n1, beside P, and on to n0; n2 is
      // lost, then n3 with its words to n1 out and its broadcast not. Q's
      // proxy on n3, fed by the lost n2, ends the pipe: n1 hears Q's self
      // there dead, which ends P alone, and P's announcement, Q's only word,
      // goes with n3. P, re-pointed after at Q on n0 by the event of Q's
      // proxy on n1, says nothing, and Q waits told by nobody: only n1 knows
      // where Q went, and n0 sees no loss touch Q's routes (seed
      // 1,240,000,197,945, P fixed).
      {"n4 b1 p1 q2 P+ P+ P* P+ P+ P+ d12 d12 Q>3 d23 d32 T0 d12 d12 d23 d12 d23 d23 d23 d23 d31 "
       "d12 d23 d23 Qr Q>1 d31 d13 T1 x2[0,0,0,0] d23 x3[1,8,0,0] d31 d30 Q>0 d10",
       true},
      // So too where the peer beside the self is gone already: Q moves n2
      // -> n1, P n4 -> the basic node (n2), and n1 is lost; n2 ends Q's
      // proxy there and announces it dead, which P's proxy on n4, not yet
      // accepted, hears, and n4 is lost after one word to n2. P, taken up on
      // n2 after the broadcast, points at a port gone: told first that P is
      // dead, n2 would tell P nothing; the proxy's event never named P, so
      // the word that Q's proxy is dead goes first, ending P
      // (SelfDeadAheadOfPeerBeside, not taken up).
      {"n5 b2 p4 q2 Q>1 P>2 x1[0,0,0,0,0] d12 d20 d02 d04 x4[2,0,2,0,0] d42 d42 T1 P*", false},
      // P and Q move n3 -> n0, Q on to the basic node (n2) and P to n4, and
      // n4 is lost: n3 announces P's first proxy there dead, which ends Q
      // alone on n2 ahead of P's 1, forwarded by Q's proxy on n0. That
      // proxy, where the event of P's proxy on n0 naming P's self on n4
      // stops, has n2 hear P's first proxy, Q's peer, dead in place of a
      // closing counting the 1, which Q would wait for
      // (SelfsPeerInFrontOfLostSelf).
      {"n5 b2 p3 q3 P>0 Q>0 d30 d30 T1 d03 Q>2 T0 d03 P+ d02 d20 P>4 d04 d03 d40 d04 "
       "x4[0,0,0,1,0] d30 d30",
       false},
      // So too where the word that ends the self alone is its peer's own
      // announcement: P moves n3 -> the basic node (n2), Q n1 -> n0, Q sends
      // 1, and n1 is lost; Q, come from n1 with its peer on n2, ends on n0 and
      // is announced dead (CameFromLostToBasicPeer), which reaches n2 ahead of
      // the 1 that P's proxy on n3 forwarded; n1 owed that proxy nothing, and
      // it has n2 hear Q dead in place of a closing counting the 1
      // (LostRouteOwedNothing) (so too seeds 491,000,006,977 and
      // 431,000,154,217, P moving, 64:300 companions).
      {"n4 b2 p3 q1 Q>0 d10 d01 d10 T0 P>2 d03 d32 Q+ d23 d32 d32 x1[0,0,0,0] d20 d12 d10",
       false},
      // Still open: the port P's 1 carries goes out by n3 as n3 is lost and
      // moves on n2 (the basic node) -> n0 -> n2; n0, taking it as gone with
      // n3, ends that pipe's end and proxy there, and its proxies on n2 and
      // n0 send their events toward a port gone, unanswered, and both wait.
      // The end there, its peer dead, answering the proxy that the far end
      // is gone mends it and leaves seed 772,000,026,084 (P moving) never
      // told.
      {"n4 b2 p1 q3 P>0 d10 d01 d10 d03 Q>2 x1[0,0,0,0] d10 T0 d32 P* d23 T1 d32 d20 Q>0 d20 "
       "d03 d02 d03 T2 d20 d32 x3[0,0,0,0] Q>2 d20",
       true},
      // Kept by DeadAnnouncedInStead: so too where the peer n2 hears dead is P
      // on n2, beside Q, re-pointed there and gone on back to n0. P's first
      // proxy on n0, forwarding to it, closing toward P mended it, but where
      // the peer heard dead stays beside the self, its closing passes back
      // counting what the self, ended at the word, refused (seed
      // 320,000,000,551, P moving; so too seed 291,000,141,521, P moving,
      // 64:300 companions; without it, this script fails from 33 companions,
      // 32 ending well). announced_in_stead_ keeps the death announced in the
      // basic node's stead apart from the companions' broadcasts, and the
      // script ends well from 0 to 300 companions.
      {"n4 b2 k195 p0 q1 Q>0 d10 d01 T0 d10 Q>2 d00 P>2 d02 d02 d20 d20 T1 d02 d02 Q* d20 d02 "
       "d20 x1[0,0,0,0] d12 T2 P>0",
       false},
      // Not where the self moved on to that proxy's node: P moves n0 -> the
      // basic node (n1) -> n0, Q n4 -> n0 -> n3, and n4 is lost. P's first
      // proxy on n0 ends the pipe, n1 hearing Q's proxy on n0, the peer it
      // gave P, dead in place of a closing; P, back on n0, points at that
      // proxy, which, closed toward Q, would go from under P, never told,
      // and leave P's proxy on n1 behind.
      {"n5 b1 p0 q4 P>1 Q>0 d01 d10 d40 d04 d01 d40 T0 d00 d01 T1 P>0 d10 Q>3 x4[0,0,0,0,0] d40",
       false},
      // Kept by DeadAnnouncedInStead: P on the basic node (n1) moves to n3, Q
      // n0 -> n2 -> n1 -> n0, and n2 and n3 are lost with 64 companions each:
      // n3 announces P's proxy on n1 dead in n1's stead, to n1 straight too,
      // ahead of Q's coming there; n1 takes Q up pointing at that proxy and Q
      // came on to n0 once the companions' deaths had pushed it out of n0's
      // memory of the dead. Nothing of the pipe is left on n0 or on Q's way
      // (seeds 201,000,106,890, 311,000,082,873 and 491,000,164,959, P moving,
      // 64:300 companions: n1 does not act on its own port's announcement; so
      // too seed 714,000,030,420, P moving, 64:300 companions, Q gone on from
      // n1 to the broker ahead of the word; and seed 711,000,065,987, P moving,
      // 64:300 companions, with one loss: P and Q meet on the basic node, n0
      // announces both dead there in its stead, and P moves on to n0 pointing
      // at Q). So too seed 501,000,080,854, P moving, 64:300 companions, which
      // shrinks to the pipe on n1, Q moving n1 -> n2 -> n1 -> n0 and P n1 ->
      // n0, n0 announcing P's proxy on n1 dead: it ended well with 63
      // companions. So too seeds 794,000,035,621 and 800,000,154,531, P moving,
      // 64:300 companions (shrunk, from 21 and 32 companions), the sides' parts
      // swapped: Q leaves the basic node, P's first node is lost, Q's new node
      // ends Q and announces Q's proxy on the basic node dead, and P, taken up
      // there pointing at that proxy, moves on to the broker. Each ended well
      // with the new nodes' memory of the dead alone made large: n1 keeps no
      // mark of a death it was told of its own port and cannot be asked, and no
      // port of the pipe on n0 outlives the word, so only a memory of that
      // death holds it (without it, this script fails from 63 companions, 62
      // ending well). announced_in_stead_ keeps the death announced in the
      // basic node's stead apart from the companions' broadcasts, and the
      // script ends well from 0 to 300 companions.
      {"n4 b1 k64 p1 q0 Q>2 d02 T0 Q>1 P>3 x2[0,1,0,0] d13 d20 d03 d31 d31 d21 T1 d21 d31 "
       "x3[29,0,0,0] Q>0",
       false},
      // Kept by DeadAnnouncedInStead: Q moves n1 -> the basic node (n2), P n0
      // -> n2, each re-pointed at the other there, and n1 is lost with 294
      // companions; n2 sends P on to n0 behind its 294 words and ahead of any
      // word of the end. n0 announces P's self and Q on n2 dead in n2's stead,
      // the 294 words pushed the self out of its memory of the dead, and P,
      // come after, pointing at Q, was named by no port there: only n2 could
      // mark when all it sent before the word has come, and its forms answer no
      // word (seed 711,000,065,987, P moving; without it, this script fails
      // from 64 companions, 63 ending well). A closing at 0 behind the word,
      // where P's proxy forwarded nothing, ended it but left six passing rows
      // waiting: Q, beside the self, sends it straight what no port here
      // counts. announced_in_stead_ keeps the death announced in the basic
      // node's stead apart from the companions' broadcasts, and the script ends
      // well from 0 to 300 companions.
      {"n3 b2 k294 p0 q1 Q>2 d12 d21 T0 P>2 d12 d20 d02 T1 x1[0,0,0] d20 d02 d12 d02 P>0", false},
      // The same where the proxy gone from n0's memory is the one Q comes from:
      // P and Q on the basic node (n1), P moves to n2 and back, Q to n0 and
      // back, and n2 is lost with 101 companions; n0 announces Q's self on n1
      // dead in n1's stead as that self leaves for n0, and Q comes there once
      // n1's announcements of its companions' proxies have pushed that self out
      // of n0's memory of the dead, with no port on n0 left pointing at it, and
      // is told by nobody (seed 361,000,032,558, P moving, 64:300 companions).
      // It ends well: Q, passing on the event of its proxy gone from n0, ends
      // there after what came (GoneProxysEventEndsLaterSelf).
      {"n3 b1 k101 p1 q1 P>2 d12 T0 Q>0 d21 d12 P>1 d10 d21 d21 d12 d01 T2 d21 d10 T1 d11 d01 "
       "Q>1 d01 d10 d10 d10 T3 d01 x2[0,0,0] d01 d21 Q>0",
       false},
      // P on the basic node (n0) is re-pointed at Q's self on n2 by an event n2
      // sent before it was lost with 64 companions, and moves to n1 and back;
      // n1, which has let n2's loss go, writes to n2 to hear it again, but P
      // leaves before that answer and n1 is lost, and n0, which keeps no memory
      // of losses, takes P up pointing at n2, told by nobody (seed
      // 331,000,166,349, P moving, 64:300 companions). It ends well at any
      // number: n1 still knows n2 lost while a port there names it
      // (LostWhileNamed), and P ends as with 63.
      {"n3 b0 k64 p0 q1 Q>2 d12 d21 T0 d12 P+ Q+ P* x2[3,0,0] d20 d21 P>1 d20 d01 d10 d20 "
       "d01 d10 d01 d10 d01 d10 T1 P>0 d10 d10 d10 d10 d10 d10 d10 x1[61,0,0] d10 d10 d10 "
       "d10 d10 d10 d10 d10 d10 d10 d10 d10 d10 d10 d10 d10 d10 d10 d10 d10 d10 d10 d10 d10 "
       "d10 d10 d10 d10 d10 d10 d10 d10 d10 d10 d10 d10 d10 d10 d10 d10 d10 d10 d10 d10 d10 "
       "d10 d10 d10 d10 d10 d10 d10 d10 d10 d10 d10 d10 d10 d10 d10 d10 T2",
       false},
      // Still open: P on n3 sends 1 and n3 is lost with 64 companions or
      // more, the 1 reaching Q on n4; Q moves n4 -> n2 -> the basic node
      // (n1). n2, which has let n3's loss go, takes Q in pointing at P and
      // writes n3 to hear it again, but Q, its pipe ended after the 1 there,
      // leaves for n1 ahead of the 1, and n2 is lost with the 1 before that
      // answer: n1 takes Q up waiting for the 1, told by nobody; with 63 n2
      // ends Q as it comes, so it rests on how much a node remembers (seed
      // 714,000,028,423, P moving, 64:300 companions).
      {"n5 b1 k64 p3 q4 P+ x3[0,0,0,0,1] d32 Q>2 d34 d42 d34 T0 d24 d42 d42 Q>1 x2[186,1,0,0,1] "
       "d21 T1",
       true},
      // P moves n3 -> the basic node (n2), Q n1 -> n2, and Q's proxy on n1
      // passes Q P's proxy's event, re-pointing Q at P beside it; P sends 1
      // by that proxy and moves on to n3, which is lost with 156 companions.
      // n2 ends P's proxy there and Q alone with it, and refuses the 1; Q's
      // proxy on n1, the 1 come from n2 behind its route at n3, lost nothing
      // and stays rather than close Q counting the 1
      // (PeerBesideSelfLostNothing), which Q, moved on to n0, would take as
      // its end.
      {"n4 b2 k156 p3 q1 P>2 Q>2 d32 d12 d21 d12 d23 d32 T1 T0 P+ P>3 d21 d12 d21 x3[0,0,0,0] "
       "d31 d32 d12 d12 Q>0",
       false},
      // Q moves n1 -> n2 -> the basic node (n3), beside P, and sends 1
      // there, and n1 is lost with 289 companions: Q's proxy on n2, come
      // from n1, passed Q the event of Q's first proxy, which re-points P
      // at it, and forwarded nothing since Q went. A closing there, and
      // Q's announcement, would leave P, moved on to n0 and taken up after
      // n0's memory of the dead let Q go, told by nothing; n3 hears P dead
      // and then Q in the closing's place, and P's proxy there tells P
      // (SelfsPeerBesideIt, passed to the self).
      {"n4 b3 k289 p3 q1 Q>2 d12 T0 d21 Q>3 d12 d23 d32 T1 Q+ d23 d33 x1[0,0,0,0] d23 d13 d33 "
       "P>0 Q>2",
       false},
      // The same, P moving on before the second event: a closing would
      // leave it, come to n0 pointing at Q's proxy on n2 and re-pointed at
      // Q on n3 before n2's answer that it holds no such port, dropping that
      // answer, told by nothing; the word that P is dead ends its proxy on
      // n3, which tells it.
      {"n4 b3 k289 p3 q1 Q>2 d12 T0 d21 Q>3 d12 d23 d32 T1 Q+ d23 d33 x1[0,0,0,0] d23 d13 P>0 "
       "Q>2",
       false},
      // Q moves n1 -> n2 -> the basic node (n3), beside P, and n1 is lost:
      // Q's proxy on n2, come from n1, passed Q the event of Q's first
      // proxy, which Q passed on to P, re-pointing P at the proxy, and P
      // sends 1 there after the proxy ended. A closing counting nothing
      // would have Q take P's closing back, counting the 1, as its end and
      // wait for it; n3 hears P dead and then Q in its place
      // (SelfsPeerBesideIt, passed to the self).
      {"n4 b3 k289 p3 q1 Q>2 d12 T0 d21 Q>3 d12 d23 d32 d23 d33 x1[0,0,0,0] P+", false},
      // The same, P sending 1 before Q moves to n3 and 2 after the
      // loss: the proxy forwarded the 1 since Q went, and its closing counting
      // it has Q take P's closing back, counting the 2 the proxy got after it
      // ended, as its end. Having n3 hear P dead in its place whatever the
      // proxy forwarded mends it, but where the proxy's node is lost between
      // that word and Q's announcement, P, which sent nothing after, is never
      // told (seed 200,200,556,681, P fixed). With Q heard dead first that seed
      // passes, but that form, and the one acting only where the last the proxy
      // forwarded came by the lost node, leave a proxy behind elsewhere
      // (391,000,178,856, P moving, 64:300 companions; so too seed
      // 201,000,011,250, P moving, 64:300 companions). n3 hearing P dead where
      // P is still the peer the proxy gave Q ends it, but leaves other pipes
      // never told (seeds 301,000,035,598, P moving, and 361,200,178,680, P
      // fixed, 64:300 companions). With the proxy's closing behind that word
      // (SelfsPeerBesideIt, given), it ends well and those do too.
      {"n4 b3 k289 p3 q1 Q>2 d12 T0 d21 P+ Q>3 d12 d23 d32 d31 d12 d23 d33 x1[0,0,0,0] P+",
       false},
      // P on the basic node (n1) sends 1 as Q moves n2 -> n0 -> n1, beside
      // P, and n2 is lost with many companions as Q moves back to n0: n1
      // hearing P dead where P is still the peer Q's proxy on n0 gave Q
      // leaves Q's later self on n0 told only by a memory of the dead (seeds
      // 301,000,035,598, P moving, and 361,200,178,680, P fixed); the
      // proxy's closing behind the word, passed on by Q's self on n1, tells
      // it (SelfsPeerBesideIt, given).
      {"n3 b1 k119 p1 q2 Q>0 d20 T0 P+ Q>1 d02 d12 d20 d20 d01 T1 x2[0,0,0] d01 d10 d21 d01 d01 "
       "Q>0",
       false},
      {"n3 b1 k215 p1 q2 P* Q+ d12 Q>0 d20 P+ d12 T0 d02 d20 d20 Q>1 d20 d01 d10 x2[0,0,0] d01 "
       "d01 T1 d01 d21 d01 Q>0",
       false},
      // Still open: P moves n4 -> the basic node (n0), Q n1 -> n3 and sends
      // 1, and n1 is lost: n0 sees it while P points at Q's proxy there and
      // ends P alone, refusing the 1 that P's proxy on n4 forwards; the event
      // re-pointing P past Q's proxy comes after, and the closing Q sends by
      // that proxy counts the 1, which P waits for (seed 520,000,068,587, P
      // moving). P's proxy on n4 having n0 hear Q's self dead in place of
      // that closing, where the lost proxy's event stops at it and it
      // forwarded P something, mends this schedule but leaves a side never
      // told where such a self moved on from the basic node to its proxy's
      // node before the word, past 63 companions (311,000,159,006, P moving,
      // 64:300 companions).
      {"n5 b0 p4 q1 P>0 Q>3 d13 T1 d31 d13 d40 Q+ d34 x1[0,0,0,0,0] d10 d34", true},
      // P moves n2 -> n0 -> the basic node (n1), Q n0 -> n1 beside it, and
      // n2 is lost with 252 companions: P's proxy on n0, come from n2,
      // passed P the events of P's first proxy and of Q's, re-pointing Q at
      // the proxy and P at Q, and forwarded nothing since P went; Q sends P
      // its 1 straight. A closing counting nothing would have P take Q's
      // closing back, counting the 1 it refused, as its end; n1 hears Q dead
      // and then P in its place (SelfsPeerBesideIt, passed to the self).
      {"n3 b1 k252 p2 q0 Q>1 P>0 d20 T1 d01 d02 P>1 d01 d20 d10 d10 d01 d10 d01 d12 d01 T0 d20 "
       "d01 d01 d10 x2[1,0,0] d01 Q+",
       false},
      // Kept by DeadAnnouncedInStead: the same, Q moving on to n0 before the
      // word: taken up there after n0, its memory of the dead filled by the
      // companions', let P's announcement go, Q pointed at P and nothing told
      // it (seeds 491,000,063,038, 491,000,091,192 and 520,000,065,005, P
      // moving, 64:300 companions; so too 712,000,093,683, P moving straight
      // from n1 to the basic node (n2) beside Q, ending well with 63; and
      // 530,000,064,200, 630,000,108,396 and 640,000,175,711, the sides the
      // other way in the last, P moving, 64:300 companions: the later self
      // passes on only the event of its proxy on the basic node, so nothing on
      // n0 names a proxy gone from there; without it, this script fails from
      // 67 companions, 66 ending well). A closing to the self behind the word,
      // which the self passes on, mended them, but where the self took the
      // proxy's event up before it moved on, re-pointing its peer beside it at
      // itself, that closing takes away the proxy the peer points at, and the
      // loss of the self's later node then tells the peer nothing; sent ahead
      // of the word, counting nothing, where the proxy sent and forwarded
      // nothing, it mended this schedule but ended a self still there short of
      // what its peer beside it sends it straight. announced_in_stead_ keeps
      // the death announced in the basic node's stead apart from the
      // companions' broadcasts, and the script ends well from 0 to 300
      // companions.
      {"n3 b1 k252 p2 q0 Q>1 P>0 d20 T1 d01 d02 P>1 d01 d20 d10 d10 d01 d10 d01 d12 T0 d01 d01 "
       "d10 x2[1,0,0] d21 d01 Q>0",
       false},
      // Still open: P moves n3 -> the basic node (n2), Q n4 -> n2 beside
      // it, and n4 is lost with 138 companions: P's proxy on n3, its peer
      // Q's first proxy on n4 lost, goes as a dead one does and has P
      // announced dead, which ends Q on n2 alone, re-pointed at P there by
      // events that never passed n3, and nothing tells P, which that node
      // does not end at its own port's death (seed 271,000,113,708, P
      // moving, 64:300 companions). The word that ends P must name Q's self
      // there, whose name only n4 and n2 ever held, and a closing must count
      // just what P had read where n2, seeing the loss first, ended P alone
      // instead, which only n2 knows: n3's answer is the same either way.
      // Held open by the exact-count end (Listed limits).
      {"n5 b2 k138 p3 q4 P>2 Q* d32 d23 Q>2 d32 d24 d42 d24 T1 d42 x4[0,0,1,1,0] d41 d42", true},
      // P on n2 sends 5 to Q on n0, which moves on to n2, n1 and the basic
      // node (n3), and n1 is lost with 269 companions (so too with none)
      // once Q's carrier to n3 is out: Q's proxy on n2, its new self lost,
      // drops the 5 that Q's first proxy on n0 forwards after, and P, the
      // peer that self was given, ends only at that first proxy's death;
      // Q on n3, pointing at P, hears P announced dead as it ends
      // (AnnouncePeersGivenToLost, later) (seed 780,000,183,930, P fixed,
      // 64:300 companions).
      {"n4 b3 k269 p2 q0 P* d20 d02 d20 P+ d02 P+ P* Q* P* d20 d02 d22 d20 d20 d02 d20 d20 d02 "
       "d02 d20 Q>2 d02 T0 Q>1 d21 T1 Q>3 x1[0,0,1,2] d13 T2",
       false},
      // P sends 1 and moves n0 -> n1 -> n2, Q n2 -> the basic node (n3),
      // and n1 is lost with 68 companions: n0 announces P's first proxy
      // dead, which ends Q on n3 alone, pointing at it as it was sent; Q's
      // proxy on n2, where P's flagged event stops, has forwarded the 1 and
      // 2 since, which Q refused: n3 hears that first proxy dead in place of
      // a closing counting them (SelfsPeerInFrontOfLost).
      {"n5 b3 k68 p0 q2 P+ P>1 Q* Q>3 d01 T0 P>2 d12 T2 d23 d32 x1[0,0,0,0,0] P+ d12 d10 d02 d22 "
       "d03",
       false},
      // P moves n2 -> the basic node (n3), Q n1 -> n3 beside it and sends
      // 1, which goes with n2, lost as Q moves on n3 -> n4 -> n3: Q's proxy
      // on n1, which re-pointed Q past P's proxy on n2 at P, has n3 hear P
      // dead and Q after it (SelfFollowedPastLost, beside the self), ahead
      // of Q's return; P is announced dead to every node too
      // (SelfDeadAheadOfPeerBeside, announced), ending Q, back on n3
      // pointing at P, else told by nobody (seed 740,000,149,431, P moving,
      // 64:300 companions). The proxy's closing behind the word, counting
      // nothing, would end below what it read a Q that P, re-pointed at it
      // through n2, sent straight (the row above of P's 1, sent straight to
      // Q).
      {"n5 b3 p2 q1 P>3 Q>3 d13 d23 d32 d31 d23 T1 Q* d31 d13 x2[0,0,0,0,0] d13 Q>4 d34 T2 Q+ "
       "Q>3",
       false},
      // P moves n2 -> the basic node (n3), Q n1 -> n3 beside it, and n2 is lost
      // with 267 companions as P moves on to n0: Q's proxy on n1, which
      // re-pointed Q past P's proxy on n2 at P, has n3 hear P dead and Q after
      // it (SelfFollowedPastLost, beside the self), which ends P's proxy there
      // alone; P is taken up on n0 after n0's memory of the dead, filled by the
      // companions', let Q's announcement go, and nothing of the pipe there
      // told it.
      {"n5 b3 k267 p2 q1 P>3 Q>3 d23 d32 d23 d31 d13 d31 T0 d13 x2[0,0,0,0,0] d23 P>0", false},
      // P, on the basic node (n3), re-pointed at Q's self on n2 after n3
      // saw n2 lost (AnsweredAfterEndTellsPeerDead, peer's node lost), with
      // 64 companions: Q's proxy on n1, kept among those ended unanswered,
      // has n3 hear that self dead at P's answer; the companions' proxies,
      // erased with their peers' nodes and sent to only from there, are kept
      // apart (SenderGoneWithSelf) and push nothing out (seed
      // 755,000,094,336, P moving; 0 to 300 companions end well).
      {"n5 b3 k64 p1 q4 P* d14 Q>1 P>3 d13 d41 d31 d13 d14 d34 d41 d41 T0 d14 d41 d41 d41 Qr "
       "Q>2 d12 T2 d21 Q>3 d12 x2[0,0,0,2,0] d23",
       false},
      // Kept by DeadAnnouncedInStead, heard: Q moves n4 -> n3 -> n1 -> n0 and P
      // n3 -> n1, and n4 is lost with 28 companions or more; Q, come to n0 from
      // n1, was told of the end by nobody once the companions' dead proxies
      // pushed out of n0's memory of the dead the proxy on the basic node (n1)
      // that Q is re-pointed at (seed 751,000,129,141, P moving): only n1 knows
      // it no longer holds it, and those forms cannot be asked. The broker
      // marks that death as made in n1's stead, n0 keeps it apart from the
      // companions' deaths, and the script ends well from 0 to 300 companions.
      {"n5 b1 k95 p3 q4 P>1 d31 d13 d31 d14 d43 Q>3 d43 T1 d34 x4[0,1,0,1,0] d43 Q+ Q>1 d31 d31 "
       "d31 d13 T2 d41 d31 Q>0",
       false},
      // Q moves n2 -> the basic node (n1) -> n3 -> n0 and P n1 -> n4, and
      // n2 is lost with 28 companions or more: Q, come to n0 from n3, would
      // be told of P's end by nobody once the companions' dead proxies fill
      // n0's memory of the dead, ports left on n1 and n3. Q's proxy on n3,
      // which gave Q the dead proxy on n1 for its peer, passes that death on
      // to n0 behind Q (DeadPassedBehindSelf). In the order of seed
      // 785,000,080,810 (P moving, 64:300 companions), n1 delivering to n2
      // ahead of n2 to n1, it ended well before too: n4 has n1 hear P dead
      // in place of the death of P's proxy there, which n1 announces
      // (TellReferrerPeerGone, basic, told dead first).
      {"n5 b1 k64 p1 q2 Q>1 P>4 d14 T1 P* d41 d21 T0 d21 d12 d11 d14 d42 d14 d21 x2[0,0,0,0,0] "
       "Q>3 d23 d13 T2 Q>0",
       false},
      {"n5 b1 k64 p1 q2 Q>1 P>4 d14 T1 P* d41 d21 T0 d12 d21 d11 d14 d42 d14 d21 x2[0,0,0,0,0] "
       "Q>3 d23 d13 T2 Q>0",
       false},
      // Kept by DeadAnnouncedInStead, heard: Q moves n2 -> the basic node (n1)
      // -> n0 and P n3 -> n1, and n2 is lost with 35 companions or more: Q,
      // come to n0 from n1, was told of P's end by nobody once the companions'
      // dead proxies pushed out of the memory of the dead the proxy on n1 that
      // Q points at (seed 787,000,086,499, P moving; it ended well with that
      // memory unbounded). So too seed 840,000,068,524, P moving, 64:300
      // companions (from 36 companions; 35 ended well): Q moves n0 -> n2 -> the
      // basic node (n1) -> n0 and P n1 -> n3, and n2 is lost. The broker marks
      // that death as made in n1's stead, n0 keeps it apart from the
      // companions' deaths, and the script ends well from 0 to 300 companions.
      {"n4 b1 k64 p3 q2 Q>1 P>1 d31 d21 T0 d13 d31 d12 d21 d12 x2[0,2,0,0] d21 d23 d21 Q>0",
       false},
      // Q moves n3 -> n4 -> n0 -> the basic node (n2) and P n1 -> n0 -> n2,
      // and n3 is lost while Q is on n0. The flagged event of Q's first
      // proxy, from Q's moved self, stops at Q's proxy on n0, which had
      // re-pointed Q's self from P's proxy there to P beside it on n2, never
      // on n3: it ends nothing (EndWhereStoppedAtBasicPeer, self never
      // pointed there). Ending the pipe there had Q's self pass P a closing
      // counting its 3, sent from n2 to P's proxy on n0, which was gone by
      // then: P waited for it (seed 788,000,087,688, P moving, 116
      // companions).
      {"n5 b2 p1 q3 Q>4 d34 d43 d34 d41 P>0 d10 d01 d10 d04 T1 P>2 T0 d02 Q* d40 Q>0 d40 d20 d02 "
       "d04 d04 T3 d02 x3[0,0,0,0,0] d24 d31 d30 Q+ Q>2 d34 d40 d40 d40 d02 d02 T4 Q*",
       false},
      // Q moves n3 -> n4 -> the basic node (n2), P on n4 re-pointed at Q
      // there sends 1 and moves to n0, and n3 is lost before P's carrier
      // goes: Q's proxy on n4, its event and n3's passed to P there, stays
      // (SelfsPeerStaysHere), and Q reads the 1 and hears P close.
      {"n5 b2 p4 q3 Q>4 d34 d43 d34 d44 T0 Q>2 d42 d24 T1 d42 d24 P+ P>0 d42 x3[0,0,0,0,0] d34 Qr",
       false},
      // Kept by DeadAnnouncedInStead: the pipe made on n1; Q moves n1 -> n0 ->
      // the basic node (n2) -> n0, P n1 -> n2, and n1 is lost with 64
      // companions or more; Q, come back to n0 from n2, was told of P's end by
      // nobody once the companions' dead proxies pushed out of n0's memory of
      // the dead the one on n2 that Q points at (seed 754,000,069,593, P
      // moving; without it, this script fails from 64 companions, 63 ending
      // well): only n2 knows it no longer holds it, and those forms cannot be
      // asked. So too, before, seeds 786,000,087,867 (with 66 companions or
      // more) and 786,000,098,312 (62 or more), P moving, where Q comes back to
      // n0 from the basic node (n1) and n2, P's or Q's first node, is lost, and
      // seed 814,000,075,685 (32 or more), P moving, where Q comes back to n0
      // from the basic node (n3), its first, and P's first node is lost; each
      // ended well with that memory unbounded. So too seed 810,000,048,152 (33
      // companions or more, P fixed on the basic node), Q moving n3 -> n0 -> n2
      // -> n0 and n3 lost. announced_in_stead_ keeps the death announced in the
      // basic node's stead apart from the companions' broadcasts, and the
      // script ends well from 0 to 300 companions.
      {"n3 b2 k64 p1 q1 Q>0 d10 T0 d01 d10 d01 P>2 d12 T1 d21 Q>2 d12 d02 d20 d20 d02 x1[0,0,0] "
       "d12 T2 d02 Q>0",
       false},
      // P on the basic node (n1) sends 1 and moves to n3; Q moves n2 -> n1,
      // sends 1, and moves on to n0 pointing at P's proxy on n1, and n2 is
      // lost with 64 companions: n3 announces that proxy dead in n1's
      // stead, which n1 does not act on, and Q comes to n0 after the deaths
      // of n0's own proxies to the companions, which n0 keeps in no memory
      // (OwnDeadKeptByPort): Q ends at once, else that proxy, pushed out,
      // looks live and Q waits.
      {"n4 b1 k64 p1 q2 Q>1 d21 T0 d12 P+ d21 P>3 Q+ d11 d13 d31 d12 d13 d21 Q>0 x2[0,0,0,0] d13 "
       "d23 d31 d30 d20",
       false},
      // Q moves n4 -> n0 -> the basic node (n3) -> n0, and n4 is lost with
      // 64 companions, which push it out of n0's memory of lost nodes at
      // once; n2 then tells Q's proxy on n0 that its event went on to n4 and
      // was lost. The proxy's route at n4, marked lost at the loss, says n4
      // is lost (LostRouteKeepsTheLoss), else n0 writes n4, is told the loss
      // again, acts on the proxy a second time and ends the pipe, Q never
      // told.
      {"n5 b3 k64 p2 q4 Q>0 d40 d04 T0 d40 Q>3 d03 d30 d03 d32 d24 d02 d24 P* T1 d40 d20 d40 Q>0 "
       "x4[0,0,0,0,0] d40 d42 P+",
       false},
      // P on the basic node (n0) moves to n3, sends 1 and moves back; Q
      // moves n4 -> n0 -> n1 -> n0, and n3 is lost with 64 companions. Q's
      // proxy on n1, which has let n3 go, passes Q's self the event of P's
      // first proxy naming P's self on n3, writing n3, then that self's
      // own: at n3's loss again it ends the pipe where it is
      // (SelfFollowedFromWritten), as n0 may have ended Q's self alone while
      // it pointed at n3, else it and Q's proxy on n0 stay.
      {"n5 b0 k64 p0 q4 P>3 d03 T0 Q>0 d30 d40 P+ P>0 d34 d30 d03 d03 T1 Q>1 d04 d40 d40 d30 d30 "
       "d01 T3 x3[0,0,0,0,0] d04 Q>0 d40",
       false},
      // P on n3 sends 1; Q moves n2 -> the basic node (n0), and n3 is lost
      // with 64 companions; Q moves on n0 -> n4 -> n1, and n1 is lost. Q
      // comes to n4 ended, which no longer holds n3 lost, and goes on, its
      // proxy there gone unannounced; Q's proxy on n0, ended alone short of
      // the 1 it forwards after, hears from n4 that the port it forwards
      // to is dead, or it stays.
      {"n5 b0 k64 p3 q2 P+ d32 Q>0 d20 d02 x3[0,0,0,0,0] d20 d32 d34 T0 d20 d20 Q>4 d04 d04 T1 "
       "Q>1 d41 x1[3,0,0,0,1]",
       false},
      // P and Q on n3; P moves n3 -> n1 -> the basic node (n0), Q n3 -> n0
      // -> n3 -> n2; n1 is lost with 63 companions. Q comes back to n3
      // ended with P's loss, and n3 ends Q's proxy on n0 in its node's
      // stead; the deaths of the companions' proxies fill n3's memory of
      // the dead, and Q moves on: the proxy it leaves on n3 goes announced
      // dead, or Q's proxy on n0 stays.
      {"n4 b0 k63 p3 q3 P>1 d31 d13 d31 d13 T0 Q>0 P>0 d30 d10 T1 d01 d10 d03 d30 x1[0,0,0,0] d03 "
       "d30 Q>3 d13 d03 T3 Q>2",
       false},
      // P on the basic node (n1) sends twice, once carrying a port; Q moves
      // n0 -> n1 -> n2 -> n1 as nodes are lost with 169 companions: both
      // ends are told and nothing stays (writing a node n1 had let go, as a
      // port arrived pointing at it, made one wait).
      {"n4 b1 k169 p1 q0 P+ P* Q>1 d10 d01 d10 d10 T0 d01 Q>2 d12 d01 T1 d21 d12 x3[0,0,0,0] "
       "d01 d32 Q+ d12 d12 d21 Q* Q>1 d21 d21 d21 x2[146,2,0,0] d21 d21 T2",
       false},
      // Q moves n0 -> the basic node (n2) -> n0 -> n2, P n1 -> n2, and n1 is
      // lost with 64 companions, which push it out of n0's memory at once:
      // Q, taken up on n0 pointing at P's proxy on n1, has n0 write n1 and
      // hear it lost again, so that Q ends there and its proxy on n2 hears
      // of the end, or both stay.
      {"n3 b2 k64 p1 q0 P>2 Q>2 d02 T1 d20 Q>0 x1[0,0,1] d10 d20 T2 Q>2", false},
      // P moves the basic node (n0) -> n1 -> n0, Q n3 -> n2 -> n0 -> n2, and
      // n1 is lost with 31 companions, whose dead proxies push P's first
      // proxy out of n2's memory: Q comes to n2 ended and passes its proxy's
      // event on to that dead proxy, and ends its proxy on n0, or it stays.
      {"n4 b0 k31 p0 q3 Q>2 d32 P>1 T0 d01 T1 d10 Q>0 P>0 d10 x1[0,0,0,0] d10 d20 T2 Q>2", false},
      // P on the basic node (n4) sends 1 through Q's first node, n3, and 2
      // straight to Q moved on to n1; Q sends 1, and n3 is lost: Q ends at
      // its gap by a closing behind its 1, and is not announced dead too,
      // which by the broker would overtake the 1 and end P alone short of it.
      {"n5 b4 p4 q3 Q>1 d31 d13 T0 P* d31 d14 P+ d41 x3[0,1,0,0,0] Q* d31 d10", false},
      // Q moves n0 -> the basic node (n1) -> n0, P n2 -> n1, and n2 is lost:
      // Q's proxy on n1 sends its event to P, which passes it on to Q's
      // first proxy on n0, dead and gone; Q there, ended, has n0 tell that
      // proxy its pipe ended, or it stays (TellBasicProxyOfEndedSelf).
      {"n3 b1 p2 q0 Q>1 P>1 d21 d01 d10 T0 d12 d01 d21 d10 d01 Q>0 x2[0,0,0]", false},
      // Q moves on from the basic node (n0), P, re-pointed there past Q's
      // first proxy, sends straight, and that proxy's node is lost: the
      // basic peer, a proxy now, would pass P's closing on ahead of what it
      // holds, which a later loss takes; it hears P announced dead instead.
      {"n4 b0 p2 q1 Q>0 d10 d01 d10 d02 T0 Q>2 P+ x1[0,0,0,0] d20 d12 d02 T1 d20 Q>0 d20 d20 T2 "
       "d02 d20 x2[0,0,0,0]",
       false},
      {"n3 b0 p1 q2 Q>0 d20 d02 T0 d20 d01 P+ P* P+ x2[0,0,0] Q>1 d21 d10 d01 T1 Q>0 d10 d10 d01 "
       "d10 d01 x1[5,0,0] d10 d10 T2",
       false},
      // One end moves on to the basic node, where the other is, through a
      // proxy on another node that a loss ends in front of it; the other
      // end's 1 reaches that proxy after its closing, and its end passes
      // the closing back counting the 1: the proxy's node, taking the 1,
      // tells the end on the basic node its closing again.
      {"n3 b1 p1 q2 Q>0 d20 d02 T0 d20 d01 Q>1 d01 d10 P* x2[0,1,0]", false},
      {"n5 b3 p3 q4 Q>0 d40 T0 d04 d40 d03 Q>3 d03 x4[0,0,0,0,0] P* d30", false},
      {"n3 b1 p1 q2 Q>1 d21 d12 d21 T0 P>0 d10 d11 T1 d01 d10 x2[0,0,0] P>1 d01 d10 d10 Q+ d20",
       false},
      {"n4 b2 p0 q3 Q>2 d32 d23 T0 Q+ d32 Q* d20 d20 Pr P>2 d02 Q* d20 x3[0,0,0,0] d31 d02 d20 "
       "d02",
       false},
      {"n5 b1 p0 q4 P>2 Q>1 d02 T0 d20 d41 d14 d02 d24 d41 P>1 d10 T1 d21 d02 d41 Q+ "
       "x4[0,0,0,0,0]",
       false},
      // Q moves n2 -> n0 -> the basic node (n1); P on n0 sends 1 through
      // Q's proxy there and 2 straight to Q, and n2 is lost: that proxy,
      // ending in front of Q, has Q's node hear P dead in place of a closing
      // counting only the 1, short of what Q read.
      {"n3 b1 p0 q2 Q>0 d20 d02 d20 T0 Q>1 d01 d10 d00 d01 x2[0,0,0] P+ d10 T1 P+ d20 d01 d01 Qr",
       false},
      // P moves n1 -> the basic node (n2) -> n1, sending 1 and 2, Q n0 ->
      // n2, and n1 is lost: n2 ends Q alone with P's proxy there. Q's proxy
      // on n0, its last come from n2 behind its route at n1, lost nothing and
      // stays rather than close Q counting the 1 and 2, which Q refused
      // (PeerBesideSelfLostNothing); it ends as that peer is announced dead.
      {"n3 b2 p1 q0 P+ d10 P>2 d12 Q>2 d21 d12 d20 d02 d20 T0 P* P>1 d20 x1[0,0,1] d10", false},
      // Q moves n0 -> n1 -> n0 -> n2 and n1 is lost: P on the basic node
      // (n0), pointing at Q's proxy on n1, ends alone at the loss, and the
      // plain event of that proxy, passed on to P by Q on n2, would leave Q
      // waiting on P. Q, having sent P something, ends there and n0 hears
      // it dead, no closing counting what P refused
      // (EndWhereStoppedAtBasicPeer, proxy lost, sent) (seed
      // 200,200,208,382, P fixed).
      {"n4 b0 p0 q0 P* d00 Q>1 d01 d10 T0 Q+ Q>0 d01 P+ d10 d10 T1 d10 Q>2 d01 d01 d10 d01 d02 "
       "d20 d02 d01 d00 d02 d20 x1[4,0,0,0] d12 d13 d20 d10 d10 d02 d10 d02 d02",
       false},
      // P on the basic node (n0); Q sends 1 to 3 from n1, moves n1 -> n2 ->
      // n0, and n1 is lost with the 3: Q's proxy on n2, come from there,
      // ends in front of Q, which would pass P a closing counting the 3;
      // n0 hears P dead in its place, and P ends at the loss after the 2.
      {"n3 b0 p0 q1 Q+ Q+ Q* Q>2 x1[2,0,1] d12 T0 Q>0 d20 T1 d02 d20 d12 d20 Q>2", false},
      // Still open: P on the basic node (n1); Q moves n2 -> n0 -> n3, sends
      // 1 and 2 straight to P, moves on to n1, and n2 is lost: P ends alone
      // after the 1, and the flagged event of Q's first proxy stops at Q's
      // proxy on n3, whose closing Q passes P counting the 2 P refused.
      // Having n1 hear P dead in its place, then Q, mends it but leaves P
      // waiting where it was re-pointed at that proxy after n1 heard it dead.
      {"n4 b1 p1 q2 Q>0 d20 T0 Q>3 d03 T1 Q+ Q+ x2[0,0,0,0] Q>1 d31 d20 d21 d31 d03 d31 d31 d11 "
       "x3[0,1,0,0]",
       true},
      // Q moves n2 -> the basic node (n1), P n3 -> n0, and n3 is lost as Q's
      // proxy on n2 forwards P's 1: Q ends alone and refuses it, which that
      // proxy's closing would count. n3 owed the proxy nothing, P sending from
      // n0 from the first, so n1 hears P dead in its place
      // (LostRouteOwedNothing).
      {"n4 b1 p3 q2 Q>1 d21 d12 P>0 d30 T1 d21 d03 d13 d30 P+ d30 d02 d21 d02 x3[0,0,0,0] d30 d32",
       false},
      // P moves n3 -> the basic node (n4) and Q n2 -> n4 -> n1, Q's 1 going
      // through P's proxy on n3 and its 2 straight to P; n2 is lost. That
      // proxy, its peer there, its 1 come from n4 behind its route at n2,
      // lost nothing and stays rather than close P counting the 1 alone,
      // below what P read (PeerBesideSelfLostNothing). Having n4 hear the
      // peer it passed on to P (Q's self beside P) dead in place of the
      // closing, whenever that peer is on P's node, mended it too, but left
      // P waiting where Q moved on from there unseen (seeds 152,000,156,150
      // and 152,000,168,419, P moving).
      {"n5 b4 p3 q2 Q>4 P>4 d34 T1 d24 d42 d43 d34 d24 d43 d42 T0 Q* d34 d43 d34 d34 d24 "
       "x2[0,0,0,0,0] Q* Q>1 Pr",
       false},
      // Q moves n0 -> n1 -> n4 -> the basic node (n3), beside P, and reads
      // P's 1 sent there straight; n1 is lost, and Q's proxy on n4 ends the
      // pipe in front of Q. Come from n1, it passed P the event of Q's
      // proxy there and forwarded nothing since Q went: a closing counting
      // nothing would end Q below the 1 it read, and n3 hears Q dead and
      // then P in its place (SelfsPeerBesideIt, passed to that peer).
      {"n5 b3 p3 q0 Q>1 d01 d10 d01 d13 T0 Q>4 d14 d41 d14 d43 T1 Q>3 d43 T2 d34 d43 "
       "x1[0,0,0,0,0] d33 P* d14 Qr P>4",
       false},
      // Still open: Q moves n2 -> n1, P n1 -> n0 -> the basic node (n2),
      // beside Q's proxy there, which forwards to n1; Q's 1 comes to P's
      // proxy on n0 by n1 after it passed Q's proxy there the event of P's
      // proxy on n1. n1 is lost: n2 ends P alone as Q's proxy dies, refusing
      // the 1 P's proxy on n0 forwards after, and that proxy's closing,
      // counting the 1, has P wait for it (seed 1,050,000,024,837, P
      // moving). Its self's node hearing that peer dead and a closing
      // counting only what P took would fit, but P's proxy holds just what
      // Q's proxy holds where Q moves n4 -> n1 -> the basic node, beside P
      // fixed there, and n4 is lost after forwarding P's 3: that word ends
      // P, live, and Q short of what it was sent (seed 1,180,000,029,881, P
      // fixed, 64:300 companions).
      {"n3 b2 p1 q2 Q>1 P>0 d10 d21 d01 T0 T1 d10 d02 Q+ d10 P>2 d02 x1[0,0,0] d20 d12", true},
      // The case that keeps the word and that closing out: P stays on the
      // basic node (n2); Q moves n4 -> n1 -> n2, beside P, as P sends it 3,
      // and n4 is lost once it has forwarded them to Q's proxy on n1, which
      // passes them on: P points at that proxy, live, and Q reads all 3.
      {"n5 b2 p2 q4 P+ P+ Q>1 d41 P* d14 T0 d41 Q>2 d12 d24 d12 d41 d21 T1 d24 d41 d24 d41 d12 Qr "
       "x4[0,0,0,0,0] d41",
       false},
      // P moves n4 -> the basic node (n3), re-pointing Q's port on n0, which
      // then moves to n3 too, and n4 is lost: Q's proxy on n0 ends nothing,
      // else its closing would count 1 where P sent Q 2 straight on n3.
      {"n5 b3 p4 q0 P>3 d43 d34 d43 d30 T0 Q>3 d03 d30 P+ d03 d33 d30 P+ d03 x4[0,0,0,0,0] T1 Qr "
       "d40 d03 d03",
       false},
      // P moves n4 -> n1 -> n2, re-pointing Q's port on n2, which then moves
      // to the basic node (n0), and n4 is lost: Q's proxy on n2 ends nothing
      // in front of Q, which reads the 1.
      {"n5 b0 p4 q2 P>1 d41 T0 d14 d41 P>2 d12 Q>0 d12 d20 T1 d02 P+ x4[0,0,0,0,0] d21", false},
      // P moves n4 -> the basic node (n0), Q n2 -> n3 -> n4, and n3 is lost as
      // Q sends 1 and 2 through P's proxy on n4: the lost proxy's event stops
      // at that proxy, whose closing counts the 2, but n0 ended P alone at the
      // death of Q's first proxy on n2, P's peer, and refused the 2. Having n0
      // hear that peer dead in place of the closing, save where it is beside P,
      // mends it but made another wait; so too only for a flagged event not
      // from a moved self, with that peer on a node other than P's (seeds
      // 300,000,057,347, P moving; 311,000,116,304 and 311,000,159,006, P
      // moving, 64:300 companions). It ends well.
      {"n5 b0 p4 q2 P>0 Q>3 d23 T1 Q>4 d40 d34 T2 x3[0,0,0,0,0] Q+ Q+", false},
      // Still open: P on the basic node (n0) sends 1 and moves to n1, Q moves
      // n3 -> n2 -> n0, and n3 is lost, then n1: n0 ends Q alone at the death
      // of P's proxy there, Q's peer, refuses the 1 Q's proxy on n2 forwards
      // after, and takes that proxy's closing, counting it, as its end. Having
      // Q's node hear its peer dead in place of the closing whenever that peer
      // is beside Q mends it, but where the peer is the other end itself, that
      // end is never told; having the node hear Q dead too, after it, mends
      // that and still made others wait. n0 hearing P's proxy dead where it is
      // still the peer Q's proxy on n2 gave Q ends it, but leaves other pipes
      // never told (seeds 301,000,035,598, P moving, and 361,200,178,680, P
      // fixed, 64:300 companions).
      {"n4 b0 p0 q3 Q>2 d32 T0 d23 P+ d03 P>1 Q>0 d32 d20 x3[0,0,1,0] x1[0,0,0,0] d30 d32",
       true},
      // Q moves n1 -> the basic node (n0) -> n2, beside P, -> n0; n1 is lost
      // with the 1 P sent it, then n2. P, ending, is announced dead rather
      // than tell Q's self on n2, named straight, a closing counting the 1
      // through Q's proxy on n0 (NamedSelfHereHearsEndDead): that self, ending
      // at the death, tells the proxy its own end, and Q on n0 is told.
      {"n4 b0 p2 q1 Q>0 d10 T0 Q>2 d02 d20 d02 T1 x1[0,0,0,0] P+ d22 Q>0 d12 d20 T2 d02 d20 d02 "
       "x2[8,0,0,0]",
       false},
      // P on the basic node (n0); Q moves n2 -> n1 -> n0, beside P, -> n2,
      // and P is re-pointed past Q's proxy on n1 at Q on n0, a proxy now; n2
      // is lost, then n1. The proxy on n1, whose routes at n2 are forwarders
      // only, all in front of P's 1 sent it straight, does not end the pipe
      // (EndsInFrontOfBasicPeer, sent straight): no closing removes the one
      // on n0, which P points at, and n0, seeing both losses, tells P.
      {"n3 b0 p0 q2 Q>1 d21 d12 d21 d10 T0 P* Q>0 d01 d10 d01 d10 T1 d10 d10 Q>2 d02 d02 d00 "
       "x2[1,0,0] d21 d10 x1[0,0,0]",
       false},
      // Q moves n2 -> n4 -> the basic node (n0), P on n1 sends 1 through Q's
      // proxy on n4, and n1 is lost: n0 ended Q alone, its peer being P, and
      // refused the 1 that came after; Q's proxy on n2 closes counting nothing,
      // its sender lost, and the proxy on n4 passes that on counting the 1 and
      // goes, before n4 hears of the loss. Sending that closing to the self's
      // peer instead, n0 hearing that peer dead, mends it (and seed
      // 16,020,008,263,0, P fixed), but where the self had moved on from the
      // basic node its proxy there waits for ever. It ends well.
      {"n5 b0 p1 q2 Q>4 d24 d42 T0 d24 Q>0 d41 P+ d40 d14 d04 x1[0,0,0,0,3]", false},
      // P on the basic node (n0); Q moves n2 -> n1 -> n0, beside P, and n2
      // is lost as the event of Q's proxy on n1 re-points P at Q: a closing
      // counting nothing would have P pass it back counting its 1, sent
      // straight, which Q never gets. The proxy, come from n2, passed P the
      // event of Q's first proxy and forwarded nothing since Q went: n0
      // hears Q dead and then P in its place (SelfsPeerBesideIt, passed to
      // that peer). Whatever the proxy forwarded, or ahead of the closing,
      // a word of P's death left one end untold where the proxy's node was
      // lost between the words (seeds 200,000,390,316, P moving;
      // 200,200,410,100, P fixed).
      {"n3 b0 p0 q2 Q>1 d21 T0 d12 d21 d10 Q>0 d10 x2[0,0,0] d01 d21 d10 d00 P+ d10", false},
      // Q on n4 sends 1 and moves to n2; P moves n3 -> the basic node (n0),
      // and n4 is lost as the event of Q's proxy there passes P's proxy on
      // n3: n0 sees the loss first and ends P alone, and P refuses the 1 that
      // proxy forwards. The proxy, whose events left P's peer at Q on n2,
      // where Q's latest route is, has n0 hear Q dead in place of a closing
      // counting the 1 (SelfsPeerOnThirdNode).
      {"n5 b0 p3 q4 Q+ Q>2 d42 d43 d24 d42 P>0 x4[0,0,0,0,0] d30 d03 d40", false},
      // P moves n2 -> the basic node (n1), Q n4 -> n0 -> n1, beside P. P's
      // proxy on n2 passed P the event re-pointing it past Q's proxy on n4 at
      // Q on n0 and forwarded the 1 Q sent from there, and n4 is lost before
      // its answer comes; P read Q's 2, sent straight, and a closing counting
      // the 1 would end P below it. n4 owed the proxy nothing, so n1 and every
      // node hear Q dead in its place (LostRouteOwedNothing) (so too seeds
      // 320,000,091,497, 331,000,124,811 and 361,000,029,141, the last also
      // with 64:300 companions, P moving).
      {"n5 b1 k1 p2 q4 Q>0 d40 d04 d40 P>1 T0 d21 d02 d12 d21 T1 Q* d21 Q>1 d10 d02 d01 d21 T2 "
       "x4[0,0,0,0,0] d01 d10 Q+ d20 d02 Q>2 d21 Pr d01",
       false},
      // So too with P on the basic node (n0), Q n1 -> n3 sending 1 and 2,
      // the 2 straight to P: n0 hears Q dead at its own announcement before
      // the 1 comes, ending P alone and refusing it, which the proxy's
      // closing would count; n1 owed the proxy nothing, and n0 hears Q dead
      // in its place (LostRouteOwedNothing). Having n0 hear Q dead for Q
      // being on the node the other side sent from last ends badly a
      // schedule that passes without it (seed 370,000,064,754, P moving,
      // also with 64:300 companions).
      {"n5 b0 p4 q1 P>0 Q>3 d13 d31 d40 d13 d34 T1 d04 Q+ d40 d40 d34 d03 Q+ x1[0,0,0,3,0] d13 "
       "d30",
       false},
      // P sends a port to Q as Q moves n1 -> the basic node (n3) -> n0 ->
      // n3; the port goes with the message n1 -> n3 -> n0 -> n3, its peer on
      // n2 is re-pointed at its proxy on n1, and n1 is lost. The port closes
      // on n3 before the events of its proxies on n3 and n0 reach it, and no
      // node that reads more holds those proxies with the loss: the peer,
      // ended alone having neither sent nor taken anything, is announced
      // dead, which ends them (UntouchedEndAnnounced).
      {"n4 b3 p2 q1 Q>3 P+ d13 P* d21 d31 d21 d12 T0 d21 d13 d13 d13 d13 Q>0 d30 d03 T1 Q>3 d32 "
       "d03 d30 x1[0,0,0,0] d30 d30",
       false},
      // Still open: Q moves n0 -> n1 -> n2 -> n0, beside P, which moves n1
      // -> n0 -> n2: Q's proxy on n2 passes Q on n0 the event re-pointing it
      // past P's proxy on n1 at P's on n0, and n1 is lost; n0 ends Q alone,
      // pointing at n1 still, and refuses P's 3, which the proxy's closing
      // counts (mended as the row above, with its trade).
      {"n3 b0 p1 q0 Q>1 d01 d10 d01 d11 d10 T0 Q>2 P+ P>0 d12 T1 d21 d10 d12 T2 d12 d01 d10 d21 "
       "d10 P+ d02 Q>0 d20 d01 d02 d12 P+ x1[0,0,0] d02 P>2",
       true},
      // P on the basic node (n0); Q moves n2 -> n1 -> n0, beside P, which
      // sends 1 straight to Q on n1 and moves to n2, lost then: n0 lets P's
      // proxy go, ending Q alone short of the 1. Q's proxy on n1, whose
      // route on n2 is a forwarder that brought nothing, waits for P's
      // proxy's announcement rather than end the pipe with a closing
      // counting the 1.
      {"n3 b0 p0 q2 Q>1 d21 d12 d21 d10 T0 Q+ Q>0 d10 P+ d01 P>2 d10 x2[0,0,0]", false},
      // So too where P's 1 went by Q's first proxy on n2: that
      // forwarder may owe more, and Q's proxy on n1 ends the pipe with a
      // closing counting the 1, which Q refused.
      // Having its self's node hear that peer dead whatever the proxy
      // forwarded since the self went ends it, but a self moved on to a
      // third node then rests on a node's memory of the dead (seed
      // 820,000,104,974, P fixed, 64:300 companions).
      {"n3 b0 p0 q2 Q>1 d21 P+ d12 d21 d10 T0 d02 d21 Q>0 P>2 d10 x2[0,0,0]", true},
      // Not where P is beside its self: Q moves n2 -> n0 -> n1 (basic),
      // where P, come from n0, sends 1 straight to Q's proxy on n0; n2 is
      // lost and P moves on to n0. That proxy, waiting for P's node to
      // answer, would wait on a peer gone from there; it ends the pipe.
      {"n3 b1 k84 p0 q2 Q>0 P>1 d20 T0 d02 d01 d10 d20 d01 d00 T1 d01 Q>1 P+ d01 d10 d12 d10 "
       "x2[1,0,0] d20 d20 P>0",
       false},
      // P and Q on the basic node (n0); P sends 1 and moves to n1, Q moves
      // to n3 and back to n0, and n1 is lost: n0 lets P's proxy go, ending
      // Q alone, and refuses the 1 Q's proxy on n3 forwards. The event of
      // P's proxy, naming P on n1, stops at Q's proxy, which has n0 hear
      // P's proxy dead in place of a closing counting the 1.
      {"n4 b0 p0 q0 Q>3 P+ P>1 d03 d01 d10 T0 d01 Q>0 d30 x1[3,0,0,0] d30", false},
      // Q moves from the basic node (n2) to n4, which passes the event of
      // Q's proxy on to P on n1; P sends 1 straight to Q and moves to n0,
      // and n1 is lost with the 1 and P's answer to that proxy: Q spends its
      // route through the proxy, fed from n1, and ends after what came
      // rather than wait on it (NoteBasicReferrerFedFrom, fed by the peer).
      // The proxy on n2, which waits for that answer as with every node
      // basic, goes at Q's closing (LeavesBasicReferrerUnanswered, ended by
      // a loss).
      {"n5 b2 p1 q2 Q>4 d24 d42 d24 d41 P+ P>0 d10 x1[0,0,0,0,0] d13", false},
      // P moves from the basic node (n0) to n3, Q n1 -> n3 -> n2 -> n1, and
      // n2 is lost with the 1 Q sent from there straight to P. Q's self on
      // n3 answered the event of P's proxy on n0 with 0, so that proxy has
      // nothing to forward; it never says so, and P waited on it for the 1
      // (SpendForwarderAnsweredHere; seed 1,110,000,123,264, P moving).
      {"n4 b0 p0 q1 P>3 d03 d30 d03 T0 Q>3 d13 d31 d31 d13 P* T1 d13 d31 d13 Q>2 d32 d13 d23 d32 "
       "d23 T2 d31 d32 d31 d32 Q+ Q>1 d33 d21 x2[0,0,0,2]",
       false},
      // So too where Q on n1 answered that event itself before it moved: its
      // self on n3, come pointing at P, passes P the event of Q's proxy on
      // n1, sending from 1, so the proxy on n0 holds nothing from 1 on
      // (SpendForwarderAnsweredHere, came pointing at it; the same seed).
      {"n4 b0 p0 q1 P>3 d03 d30 d03 T0 d31 Q>3 d13 d31 P* T1 d13 d31 d13 Q>2 d13 d33 d32 d23 T2 "
       "P* d32 d32 d32 d23 Q+ Q>1 d21 x2[0,0,0,2]",
       false},
      // P moves n2 -> n0 -> the basic node (n1), beside Q, and n2 is lost as
      // the event of P's proxy on n0 re-points Q at P. That proxy, come from
      // n2, its routes there forwarders only, all in front of the 1 Q sent it
      // straight, does not end the pipe (EndsInFrontOfBasicPeer, sent
      // straight): Q pointed at it past n2, nothing went with n2, and P reads
      // both.
      {"n3 b1 p2 q1 P>0 d20 d02 d20 T0 P>1 d01 d01 d10 x2[0,0,0] d01 Q+ d11 d10 Q+", false},
      // The pipe made on the basic node (n0) and n2; P moves to n1, Q n2 ->
      // n3 -> n0, and n2 is lost with 182 companions. Q's self on n3
      // re-points P past Q's first proxy, lost, and Q on n0 passes that
      // proxy's own event on to P after, once n1 no longer remembers the
      // self it names dead: P, past that proxy, takes it no further
      // (kPassedAlready, plain), else it goes between P and n0 for ever.
      {"n4 b0 k182 p0 q2 P>1 d01 d10 d01 d12 Q>3 d23 T1 Q>0 d30 d32 x2[0,0,0,1]", false},
      // The pipe made on n1 and n3; P and Q move to the basic node (n0),
      // and n1 is lost with 170 companions: n3 ends Q's first proxy in front
      // of Q and has P and Q announced dead in n0's stead. Q, gone on to n3
      // and back meanwhile, comes to n3 pointing at P after the deaths of
      // n3's own proxies to the companions, which n3 keeps in no memory
      // (OwnDeadKeptByPort): n3 still remembers P dead, and Q ends.
      {"n4 b0 k170 p1 q3 P>0 d10 Q>0 d30 d01 T1 d10 d03 d30 d03 d30 x1[0,0,0,0] Q>3 d13 d03 T2 "
       "Q>0",
       false},
      // So too, n3 hearing of the loss later: Q's self on n3, come from
      // Q's proxy on n0 and gone on to n0, passes that proxy's event on,
      // and P passes it back to Q's first proxy, gone from n3 with the
      // loss: the self ends the pipe where it is (ComeBackPastGoneEndsSelf),
      // else Q is told but both proxies stay.
      {"n4 b0 k170 p1 q3 P>0 d10 Q>0 d30 d01 T1 d10 d03 d30 d03 d30 x1[0,0,0,0] Q>3 d03 T2 Q>0",
       false},
      // P moves n3 -> n2 and sends 1 through Q's proxy there to Q on n3; Q
      // moves on -> n1 -> the basic node (n0), and n3 is lost with the 1. Q's
      // self on n1, replacing the lost proxy, ends the pipe counting nothing
      // and re-points P at Q on n0, then tells P nothing more comes: P's
      // closing, counting the 1, landed after, and n0 kept the last number it
      // heard. Counting only what P sent before the proxy it was re-pointed
      // past at that self mends the script, but where the 1 went straight to
      // that self the end on n0, having read it, is told a lower end last and
      // waits (seed 200,000,420,650, P moving). It ends well.
      {"n4 b0 p3 q2 P>2 Q>3 d23 d32 d23 T1 d32 d23 T0 Q>1 d32 d22 P+ d31 T2 Q>0 d23 d31 d10 "
       "x3[0,0,0,0] d01 d30",
       false},
      // P on n1 sends 1; Q moves n3 -> n2 -> the basic node (n0): Q's proxy
      // on n2 passes the event of the one on n3 on to P, then its own
      // through Q's self, which re-points P at Q; n3 is lost and P sends 2
      // straight to Q. The proxy on n2, all it had on n3 the proxy it came
      // from, waits for P's answer: a closing counting the 1 alone would
      // end Q short of the 2 it read, and P, pointing at Q, never ends
      // alone.
      {"n4 b0 p1 q3 Q>2 P* d32 d23 d32 d21 d13 T0 Q>0 d20 d02 d32 d20 x3[0,0,0,0] d01 P* d32 d20 "
       "d10 T1 Qr",
       false},
      // P on n1; Q moves n4 -> n3 -> the basic node (n0): Q's proxy on n3
      // passes the event of the one on n4 on to Q, which passes it on to
      // P, then its own; n4 is lost and P sends 1 straight to Q. The proxy
      // on n3 waits for P's answer: a closing counting nothing would end Q
      // short of the 1 it read, and P, re-pointed at Q, never ends alone.
      {"n5 b0 p1 q4 Q>3 d43 T0 d34 Q>0 d43 d30 d03 d30 d30 d01 T1 d01 x4[0,0,0,0,0] P+ d10 d43 Qr",
       false},
      // Q moves n1 -> n0 -> the basic node (n2), where P is; Q's proxy on n0
      // passes the event of the one on n1 on to P, then its own to Q, which
      // re-points P at Q, and n1 is lost: the proxy, its answer not come,
      // ends the pipe, and a closing counting nothing would overtake P's 1
      // sent straight to Q; n2 hears Q dead and then P in its place
      // (SelfsPeerBesideIt, passed to that peer).
      {"n3 b2 p2 q1 Q>0 d10 d01 d10 d02 T0 Q>2 d02 d20 d02 d22 x1[0,0,0] T1 d12 P+", false},
      // P moves n2 -> n3, whose port passes the event of P's proxy on n2 on
      // to Q on n0, and on to the basic node (n1); Q moves n0 -> n1, beside
      // P, and P's proxy on n3 passes P the event re-pointing it from Q's
      // proxy on n0 at Q there. n2 is lost, and Q sends 1 straight to P,
      // which reads it. The proxy on n3, its answer not come, ends the pipe:
      // a closing counting what it forwarded, none, would end P below the 1
      // it read, never told. It announces P dead, which ends Q, and has n1
      // hear Q's port beside P dead, which ends P alone after the 1
      // (SelfsPeerBesideIt, followed from where it was passed; seed
      // 3,600,000,093,213, P moving, 64:300 companions; ends well at 0 to
      // 300).
      {"n5 b1 p2 q0 P>3 d23 d32 T0 d23 d30 Q>1 P>1 d01 d31 d13 d10 T2 d01 d13 d31 d10 T1 "
       "x2[0,0,0,0,0] d01 Q* Q>0 d23 Pr",
       false},
      // Still open: P on the basic node (n0) sends 1 through Q's first
      // proxy on n1 and moves on to n1 with its 2 on the way; Q moves n1 ->
      // n2 -> n0, its proxy on n2 passing the event of the one on n1 on to
      // P, then giving Q P for its peer. n1 is lost: n0 ends Q alone, P gone
      // on there, and refuses the 1 that the proxy on n2 forwards after; the
      // proxy's closing counting it leaves Q waiting (seed 1,290,000,017,516,
      // P moving). Having n0 hear P dead in its place, as where the proxy
      // forwarded nothing since Q went (SelfsPeerBesideIt, passed to that
      // peer), mends it, but a Q moved on to a third node then rests on a
      // node's memory of the dead (seed 820,000,104,974, P fixed, 64:300
      // companions).
      {"n3 b0 p0 q1 Q>2 d12 d21 T0 d12 P* d01 Q>0 P+ P>1 d12 d20 d20 x1[0,0,0]", true},
      // P on the basic node (n1) sends 1 through Q's first proxy on n3 and
      // 2 to 5 straight to Q's proxy on n0 as Q moves n3 -> n0 -> n1, beside
      // P, and n3 is lost: the proxy on n0, sent to straight past the lost
      // node with all in front come, ends nothing (SentStraightPastLost),
      // else its closing, counting the 5, would leave Q, reading P's 6 sent
      // straight, past that end and never told.
      {"n4 b1 p1 q3 P+ Q>0 d13 d30 d03 d30 T0 d30 Q>1 d01 P+ P+ d01 P+ P+ T1 d10 d10 d10 d10 d01 "
       "x3[0,0,0,0] d01 d10 d01 d01 d11 d30 P* d01 d01 Qr",
       false},
      // Q moves n0 -> n1 -> n3, P n2 -> n3 -> the basic node (n0), and n2
      // is lost: P's proxy on n3, sent Q's 1 and 2 straight from n1, waits
      // on in front of P; Q's proxy on n1, which had pointed at n2, asks
      // again, and its retry stops at P's proxy, which stays and so does
      // not tell it nothing more comes: were it to go as a dead one does,
      // its announcement would end P alone before the 4 Q sends by P's
      // proxy, which Q's closing counts.
      {"n4 b0 p2 q0 Q>1 d01 d10 d01 P>3 d23 d32 d23 d30 d12 T0 T1 d23 d30 d01 Q* Q* d13 d31 P>0 "
       "d13 x2[0,0,0,0] Q>3 d30 T2 P* d31 d01 d10 d20 d03 d01 d23 d13 d30 d30 d13 d03 T3 Q+ d13 "
       "d31 d03 d13 d31 d10 d30 d13 d30 d13 d30 Q+",
       false},
      // Not where that proxy has sent on past what the retry names: Q moves
      // n1 -> n3 -> n2 -> the basic node (n0), and n1 is lost; Q's proxy on
      // n3 retries at Q's proxy on n2, which stays but has sent up to 6,
      // past the 3 the retry names; never told, the proxy on n3 waits for
      // ever, and P with it.
      {"n4 b0 p0 q1 P>3 d03 Q>3 d13 d30 d31 d03 d13 T1 T0 d31 Q+ d30 d03 d13 Q+ d30 P>0 d30 d03 "
       "d30 T2 d03 d30 x1[0,0,0,0] P+ Q>2 P+ d12 d03 d32 d03 P* d13 d32 d30 T3 Q+ d03 d23 d30 "
       "d32 d32 Q+ Q+ d32 d32 d23 d30 d23 Q+ Q>0 d23 d23 d23 d20 d03 d30 d03 d23 d32 d20 d30 d30 "
       "d03 d23 d30 d30 d30 d30 d30 Pr",
       false},
      // Q moves n1 -> the basic node (n4) and sends 1 carrying a port, and
      // n1 is lost as P moves n2 -> n3 -> n0: P's first proxy, on n2, which
      // had pointed at n1, sends its own event as a retry, which stops at P
      // on n0 in front of Q, ending the pipe there. Answered that nothing
      // more comes, that proxy goes as a dead one does
      // (OwnRetryStoppedEnds), else Q, pointing at it, waits for ever.
      {"n5 b4 p2 q1 Q>4 d14 T0 Q* d41 d14 d42 d42 x1[0,0,0,0,0] P>3 d12 d23 d32 T1 P>0", false},
      // Q moves n1 -> n3, beside P, -> n2 -> the basic node (n0), and n1 is
      // lost, then n2: Q's proxy on n3 sent its own event to its self on n2
      // as a retry, which stops there in front of Q on n0. Ending at that
      // answer, the proxy has P beside it announced dead too
      // (OwnRetryStoppedEnds, peer here): Q points at P, and hears of the
      // end from nothing else.
      {"n4 b0 p3 q1 Q>3 d13 d31 d13 d33 x1[0,0,0,1] d13 T0 Q>2 d32 T1 d33 Q>0 d23 d32 d20 T2 "
       "x2[3,0,0,2]",
       false},
      // P on the basic node (n4) sends 1 through Q's first proxy
      // on n3 as Q moves n3 -> n2 -> n4, beside P, and n3 is lost: Q's proxy
      // on n2 goes as a dead one does, which ends P alone before Q's 1 sent
      // straight comes, and Q then passes P a closing counting that 1, which
      // P takes as its end.
      // Having its self's node hear that peer dead whatever the proxy
      // forwarded since the self went ends it, but a self moved on to a
      // third node then rests on a node's memory of the dead (seed
      // 820,000,104,974, P fixed, 64:300 companions).
      {"n5 b4 p4 q3 Q>2 d32 d23 T0 P+ d43 d32 d24 d32 Q>4 d24 d42 T1 x3[0,0,0,0,0] d32 d20 d24 "
       "d04 Q+ d24 d24 d44 d44",
       true},
      // P on n1 sends 1, 2 and 3 carrying a port, whose peer stays on n1;
      // Q moves n3 -> the basic node (n2) -> n1 -> n0, and n3 is lost. The
      // carried port's proxy on n1, come from the one on n2, its route
      // counted lost only as spent at the proxy on n3, is told nothing more
      // comes while waiting for its answer: no route marked lost, nothing
      // says what the spent one left owed, and waiting on left it and the
      // proxy on n2 behind.
      {"n5 b2 p1 q3 P+ d13 P+ d13 P* d13 d31 d13 d31 Q>2 P+ P+ d32 d13 T0 Q* d13 Q>1 d23 d32 d21 "
       "d12 d32 d32 d23 d32 d21 d21 d32 d32 d12 d21 T1 d32 d11 Q>0 x3[0,0,0,0,0] d12",
       false},
      // P moves n2 -> the basic node (n4), Q n3 -> n4 -> n3; n2 is lost, and
      // Q's proxy on n3 ends the pipe in front of Q, n4 hearing P dead in place
      // of the closing. Q, ended, moves back to n3, which is lost before the
      // broadcasts go round, and the event of Q's proxy, which Q passed on to P
      // before it ended, re-pointed P at Q on n4, by then a proxy gone with n3.
      // Having n3 tell n4 straight that its proxy, then Q, are dead mends it,
      // but made a schedule never told (seed 200,000,302,677, P moving).
      // It ends well.
      {"n5 b4 p2 q3 Q* Q>4 P>4 d24 d42 x2[0,0,0,0,1] T1 d24 d43 d34 d43 d34 d23 d34 d34 T0 Q>3 "
       "d43 x3[1,0,0,0,3]",
       false},
      // P moves n0 -> n2 -> the basic node (n0), Q n3 -> n2 -> n4 -> n0, and n3
      // is lost: P's proxy on n2 ends the pipe in front of P counting Q's 2,
      // the peer it last gave P elsewhere. Q's 3, sent from n4 to P's first
      // proxy on n0, comes from there past that end, and Q, beside P, passed
      // the closing back counting it. Telling P the closing again wherever its
      // peer last was mends it, but has every proxy whose closing goes to a
      // basic self take an entry of a bounded memory. It ends well.
      {"n5 b0 p0 q3 Q+ Q+ d30 P>2 d02 T0 d20 P>0 d20 d30 d02 d02 d02 Q>2 d32 d23 T2 d20 d03 d32 "
       "Q>4 d20 d20 d24 T3 d02 d20 d32 d03 d32 Q* Q>0 x3[0,0,0,0,0] d02 d32 d24 d24 d40 d40 d24 "
       "d34 d20 d20 d40",
       false},
      // Q moves n1 -> n0 -> the basic node (n2), beside P, which sends 1 to
      // Q's first proxy on n1 and moves to n1, and n1 is lost: n2 ends P's
      // proxy there and Q alone, and refuses the 1 Q's proxy on n0, come from
      // n1, forwards after, which a closing would count. That proxy passed the
      // event of the one on n1 on to P's node, and forwarded since Q went.
      // At the loss it cannot tell Q ended alone from Q
      // moved on, nor do the basic forms say which: such a node ends a self
      // alone, and refuses what comes past that end, telling nobody, and a
      // self moving on sends its event toward its peer, never back to the
      // proxy. Standing until the answer, which comes only where that peer
      // stood, or the peer's announcement leaves the later self told by
      // nobody if the proxy's own node is lost first (the row of Q moving n4
      // -> n2 -> the basic node (n0) -> n3, n4 and then n2 lost). So too
      // seed 200,000,236,427, also with 64:300 companions, P moving.
      // Having its self's node hear that peer dead whatever the proxy
      // forwarded since the self went ends it, but a self moved on to a
      // third node then rests on a node's memory of the dead (seed
      // 820,000,104,974, P fixed, 64:300 companions).
      {"n3 b2 p2 q1 Q>0 P+ d10 d01 P>1 d10 d02 T0 Q>2 d02 d20 d21 x1[1,0,1] d10 d10 d12", true},
      // P on the basic node (n1) sends 1, and Q moves n3 -> n0, where the
      // event of its first proxy re-points P at it, then on to n1, beside P;
      // n3 is lost with 138 companions, n1 sees it, which ends nothing there,
      // and Q moves back to n0. Q's proxy on n0, come from n3, has n1 hear P
      // dead in place of its closing, which Q's later self on n0, pointing at
      // P, hears only while n0's memory of the dead, filled by the
      // companions', holds that death; passing on that proxy's own event
      // once the proxy has gone, it ends (GoneProxysEventEndsLaterSelf).
      {"n4 b1 k138 p1 q3 P+ Q>0 d30 d03 d30 T0 d13 d01 Q>1 d01 T1 x3[1,0,0,0] d31 Q>0", false},
      // So too Q moving n2 -> n0 -> n1 -> n0, n2 lost with 271 companions.
      {"n3 b1 k271 p1 q2 Q>0 d20 P+ d02 T0 Q>1 d20 d12 d01 d01 T1 x2[1,0,0] d21 Q>0", false},
      // P on the basic node (n3) sends 1 carrying a port, Q moves n2 -> n1
      // -> n3, beside P, and n2 is lost with 74 companions as Q moves on to n0:
      // its self's node hearing P dead in place of the closing of Q's proxy
      // on n1, whatever that proxy forwarded since, leaves Q's later self on
      // n0 told only by a memory of the dead (seed 820,000,104,974, P fixed).
      {"n4 b3 k74 p3 q2 Q>1 d21 P* d12 d21 d32 d13 T0 Q>3 d13 d31 T1 d13 d21 x2[0,0,0,0] d23 d13 "
       "Q>0",
       false},
      // Still open: P moves n0 -> the basic node (n2), Q n0 -> n1 -> n2,
      // beside P, and n1 is lost once n2 has re-pointed P past Q's proxies
      // at Q: Q's first proxy on n0, which passed on the event P sent it
      // straight, tells n2 straight that P is dead (NoteBasicSelfPointsAtProxy),
      // which ends Q there and leaves P, pointing at Q, untold. Whether n2
      // re-pointed P before or after it saw the loss is nothing that proxy
      // holds: P's answer to it is still on its way (so too seed
      // 456,100,002,544, P moving, 64:300 companions, failing as well with
      // none).
      // So too seed 200,000,499,071, also with 64:300 companions, P moving;
      // and 660,000,185,872, P moving, where P's proxy on n2 tells Q's node
      // so of P's self on n0.
      {"n4 b2 p0 q0 P>2 d02 d20 Q>1 d02 d01 d20 d01 T1 Q>2 d10 d12 d01 d21 d12 d12 d22 d22 "
       "x1[0,0,0,0] T2",
       true},
      // Q on n3 sends 1 to P's proxy on n2 and moves to the basic node (n4),
      // P n2 -> n4, and n2 is lost; P sends 1, which comes to Q's proxy on
      // n3 from n4 behind its route at n2: that proxy lost nothing and stays
      // rather than close Q counting the 1 (PeerBesideSelfLostNothing),
      // where Q, beside P, would pass a closing back counting its own 1,
      // gone with n2, and P wait for it.
      {"n5 b4 p2 q3 Q* Q>4 P>4 d24 d42 x2[0,0,0,0,1] T1 P* d43 d24 d43 d34 d43 d34 d34 d34 d23 "
       "d34 d34 T0 Q>3 d44 x3[1,0,0,0,3] d44",
       false},
      // P on n1 sends 1 to Q's proxy on n2 as Q moves on to the basic node
      // (n0), and n2 is lost: P ends with its peer's loss. Q moves n0 -> n1
      // -> n0; the event of Q's proxy on n0 names to P Q's self on n1, and
      // P, told of the loss again, is announced dead there rather than
      // telling that proxy a closing counting the 1 gone with n2, which Q,
      // back on n0, would take as its end (NamedSelfHereHearsEndDead).
      {"n3 b0 p1 q2 Q>0 d20 T0 x2[0,1,0] P* d21 d10 d10 d01 d01 Q>1 d01 d10 d01 T1 d11 Q>0 d10 "
       "d10 d01 d01 d10 T2 x1[2,0,0]",
       false},
      // The same with the self named after the end: n2 of the basic forms.
      // Q moves n1 -> n2; P on n0 sends 1 and 2, each carrying a port, to
      // Q's proxy on n1, and n1 is lost with them: P ends with its peer's
      // loss. Q moves n2 -> n0 -> n2, and Q's self on n0, moved on already,
      // passes P the event of Q's proxy on n2. The closing P tells that
      // proxy counts the 2 (TellSelfNamedAfterEnd) and reaches Q back on
      // n2 through Q's proxy on n0: Q would wait for 1 and 2 for ever but
      // hears P dead besides (NamedSelfHereHearsEndDead, after the end).
      // Seed 1,590,000,046,537, P fixed.
      {"n4 b2 p0 q1 Q>2 P* P* d12 T0 x1[2,0,0,0] Q* Q+ d10 d02 d20 d02 Q+ Q+ d02 Q>0 d20 d20 "
       "d20 d20 T1 d02 d02 d02 d20 d02 d20 Q>2",
       false},
      // The same with the self on a node that reads more: n4 of the basic
      // forms. P moves n3 -> n0 and n3 is lost; P's flagged event re-points Q's
      // first port on n1 and P sends 1 there; Q moves n1 -> n4 -> n2 and n1 is
      // lost with the 1: P ends with its peer's loss. Q's self on n2 passes P
      // the event of Q's proxy on n4, and the closing P tells that proxy
      // (TellSelfNamedAfterEnd), which the proxy passes to Q, counted the 1. Q,
      // its history come through the basic node, names no route at n1, and its
      // live peer route at n0 kept the gap open (GapCanBeFilled): Q waited for
      // 1 for ever. The closing now counts only what P sent before its lost
      // peer, none (CountKnownThroughBasicProxy) (seed 2,900,000,190,065, P
      // moving, 64:300 companions; the shrunk script failed with 0 to 174).
      {"n5 b4 k174 p3 q1 P>0 x3[1,0,0,0,0] d30 d30 T0 P+ d01 Q>4 d14 T1 x1[83,0,0,0,0] Q>2",
       false},
      // Q moves n4 -> n0 -> the basic node (n1), P n0 -> n1 beside it, and
      // n4 is lost: Q's proxy on n0 ends the pipe in front of Q, and P's 1,
      // sent straight to Q, comes first. A closing counting what that proxy
      // forwarded would leave Q waiting; Q's node hears P's proxy on n0 and
      // P dead in its place.
      {"n5 b1 p0 q4 Q>0 d40 d04 T0 d40 d00 Q>1 d01 d10 d01 P>1 d10 T1 d01 d10 d01 T2 "
       "x4[0,0,0,0,0] P* Qr",
       false},
      // Q moves n3 -> n2 -> the basic node (n1), P n0 -> n4 -> n0, and n3
      // is lost: Q's proxy on n2, come from there, passed its event on to
      // n0, and its route there owes nothing, P's route starting at 1. The
      // pipe goes on: ending there, the proxy would drop the 1 P sends by
      // it, and P's closing, counting it, leave Q waiting.
      {"n5 b1 p0 q3 Q>2 d32 P>4 d23 d32 T0 d20 d04 d40 d04 T1 Q+ Q>1 d04 d42 d21 d12 d21 P>0 "
       "d21 x3[0,0,0,0,0] d40 d31 T3 P+ d32 d30 d34 d04 d40",
       false},
      // P moves n0 -> n2, Q n3 -> n0 -> the basic node (n1); P's 1 comes to
      // Q's proxy on n0 from n2, by a route behind the lost one, and n3 is
      // lost. The proxy waits on: ending, its death reaches P first, whose
      // own, told straight, ends Q short of the 1 the closing counts.
      {"n5 b1 p0 q3 P>2 Q>0 d02 d20 d30 d03 d02 d23 d30 T0 d30 T1 Q>1 d00 d01 d02 T2 d10 P+ "
       "d20 x3[0,0,0,0,0] d01",
       false},
      // Still open: P moves n2 -> the basic node (n1), Q n3 -> n2 -> n1
      // beside it, and both are re-pointed at each other there before n3
      // is lost. P's proxy on n2, its answer on its way from Q's proxy
      // there, gone since, ends the pipe and has P announced dead: Q ends
      // and P is never told. Whether the event of Q's first proxy, on n3,
      // re-pointed P before n1 saw the loss, so that P did not end alone,
      // only the basic node knows.
      {"n4 b1 p2 q3 Q>2 P>1 d21 d12 d32 d21 T0 d13 d23 d32 Q>1 d32 d21 d21 d11 d12 d21 T1 d11 "
       "x3[0,0,0,0] P+",
       true},
      // P moves n2 -> the basic node (n0) and Q n4 -> n0 beside it; n2 is
      // lost, and Q's proxy on n4 tells n0 straight that P is dead, then n4
      // is lost before its broadcasts leave. Q would end alone and P, moving
      // on to n3 meanwhile, point at Q and wait: n0 hears Q dead first,
      // which ends P's proxy there, whose announcement ends P on n3 and Q
      // (SelfDeadAheadOfPeerBeside).
      {"n5 b0 p2 q4 P>0 d20 d02 d20 Q>0 d40 T1 d04 d40 d04 d40 x2[0,0,0,0,0] d24 d00 T0 "
       "x4[1,0,0,0,0] P>3",
       false},
      // Still open: Q moves n1 -> n2 -> the basic node (n0), beside P, which
      // sends it 2; n1 is lost, n2 has n0 hear Q dead and then P, and is
      // lost behind those two words. P, still pointing at Q's first proxy,
      // is re-pointed at Q only by the events waiting on n0's own queue
      // behind them, and is told by nobody. Words naming each proxy P may
      // point at, in the order it goes, end it only where n2 lives until the
      // last gets out, as the broadcasts that follow do now: the wait moves
      // to a loss one word later (seed 771,000,004,128, P moving, with Q
      // come round n1 and n2; seed 755,000,087,284, P fixed, of this shape,
      // now ends well by SelfDeadAheadOfPeerBeside, announced).
      {"n3 b0 p0 q1 P+ P+ d01 Q>2 d12 d21 d01 T0 d12 Qr Q>0 d12 d12 d20 d02 T1 d20 d20 x1[0,0,0] "
       "d12 d20 d20 d20 x2[0,0,0]",
       true},
      // Q moves n2 -> the basic node (n0) -> n1, beside P, whose event of
      // Q's proxy on n0 names Q's self there; n2 is lost as P sends it 1.
      // P ends with its peer's loss and is announced dead rather than
      // telling that proxy a closing counting the 1: Q, gone on to n0 with
      // it, would wait for the 1 there, n1 lost after.
      {"n3 b0 p1 q2 Q>0 d20 T0 Q>1 d01 d10 T1 d01 d11 x2[1,0,0] P+ d21 Q>0 d10 d10 d01 T2 "
       "x1[2,0,0]",
       false},
      // Q moves n2 -> the basic node (n0) -> n1 and sends P 1 straight; n2
      // is lost, P's peer there, before the event of Q's first proxy reaches
      // Q. Stopped there, a closing would count the 1 that P, ended alone,
      // refused, and P would wait for it; passed on, Q is never told, as
      // with every node basic. Q ends there and n0 hears it dead in place
      // of a closing (EndWhereStoppedAtBasicPeer, proxy lost, sent).
      {"n3 b0 p0 q2 P* Q>0 d02 d20 T0 d20 Q>1 d02 d01 T1 d20 Q+ d10 d20 x2[0,0,0] d20", false},
      // Q moves n2 -> n0, where P's proxy from n1 passes it the event of the
      // proxy it came from, then to the basic node (n2), beside P's self,
      // and sends that proxy 1 straight; n1 is lost with many at once and Q
      // goes on to n0. The proxy, having passed that event beside it, ends
      // at the loss rather than wait for an answer that never comes.
      {"n4 b2 k210 p1 q2 Q>0 d20 d02 T0 d20 Q+ d01 d01 P>0 d10 Q>2 d02 d20 d01 d02 d10 d10 T1 "
       "d00 P>2 d02 d02 T2 d20 d21 d10 Q* x1[0,0,0,0] d20 d10 Q>0",
       false},
      // P sends Q on n1 a port, whose end follows Q on to the basic node
      // (n2) and n4, so that proxies on n1 and n2 lead to its new self,
      // still unread on n4 beside the other end; n1 is lost. That other end,
      // its peer on n1, is announced dead for the self here; the self points
      // elsewhere, never ends at the death, so the proxy on n2 is told the
      // closing too, and goes.
      {"n5 b2 p4 q1 P* d41 d14 d41 Q>2 d14 d12 T0 P+ d44 d41 Q>4 d24 d42 d21 T1 d12 d21 d24 d44 "
       "d12 d24 d42 d24 Q>2 d12 d24 d12 d44 x1[0,0,0,0,0] d14",
       false},
      // Q moves n1 -> the basic node (n0) -> n1 -> n2, and n1 is lost with
      // the event re-pointing P, on n0, at Q's proxy there still on its way.
      // Q, come to n2 from n1, is announced dead to n0, but not the proxy it
      // left on n1: that word would end Q's proxy on n0, which points there,
      // ahead of the event, and P, re-pointed at a proxy gone, is never
      // told; n0 ends that proxy at the loss, behind the event.
      {"n3 b0 p0 q1 Q>0 d10 T0 P+ Q>1 d01 d01 P+ d10 d10 d01 d10 T1 d01 d01 Q>2 d12 x1[2,0,0] d12",
       false},
      // So too where P and Q move from the basic node (n0) to n1, Q sends 1
      // and goes back to n0, P on to n2, and n1 is lost with Q on its way,
      // pointing at P's proxy on n0.
      {"n3 b0 p0 q0 P>1 d01 Q>1 d01 T1 T0 Q+ Q>0 d10 P>2 d12 d10 x1[8,0,0] d12 d20 d20 d10 d10 T2 "
       "Q+",
       false},
      // Still open: P moves n3 -> the basic node (n2), Q n4 -> n2 after
      // sending 1 to P's proxy on n3, and n4 is lost as the event of Q's
      // proxy there gets out, re-pointing P at Q. P's proxy, ending at the
      // loss, has n2 hear P's old peer and P dead in place of a closing, for
      // P may have ended alone, refusing the 1; but P points at Q, which
      // ends alone at P's death, and nothing names Q to n2.
      {"n5 b2 p3 q4 P>2 Q* d32 d23 Q>2 d32 d24 d42 d24 T1 d42 x4[0,0,1,1,0] d41 d42", true},
      // Q moves n2 -> the basic node (n3), its proxy on n2 passing it the
      // event that re-points it past P's proxy on n1 at P, come to n2 after
      // sending 1; n1 is lost, which n3 may see first, ending Q alone short
      // of the 1 and the 2 P sends. Q's proxy, ending at the loss, has n3
      // hear P announced dead in place of a closing counting them.
      {"n4 b3 p1 q2 Q>3 d23 d32 P+ P>2 d12 d12 d21 T1 d12 x1[0,0,0,0] P* d22 d13", false},
      // Still open: P moves the basic node (n0) -> n2 -> n1, Q n1 -> n0 ->
      // n1 -> n0, and n2 is lost, then n1 with all but two of its events:
      // Q, taken up on n0, points at P's first proxy there, which n0 ended
      // alone at n2's loss, and the proxy Q left on n1, which told n0 so
      // straight, went with n1; only the basic node is left, and it tells
      // nobody.
      {"n3 b0 p0 q1 Q>0 d10 P>2 d02 T1 d20 T0 Q>1 d02 d01 d01 d10 d01 d10 P>1 d10 T2 d01 d10 d21 "
       "Q>0 x2[0,0,0] d20 d21 d01 d10 d10 d01 T4 x1[2,0,0] d10 Q+",
       true},
      // Still open: P moves from the basic node (n0) to n2, Q n2 -> n1 -> n0,
      // and n2 is lost: n0 ends P's proxy there and Q alone, refusing P's 1,
      // which Q's proxy on n1, come from n2, forwards after and counts in its
      // closing. Having n0 hear P's proxy dead in place of the closing whenever
      // Q's peer is beside Q, the event of the proxy on n2 come or not, mends
      // it and fourteen open rows, but made six seeds never told: where that
      // peer is the other end, re-pointed in time, and Q moves on unseen
      // (201,200,013,889, P fixed, 64:300 companions), or where the proxy's
      // node is lost between that announcement and Q's (200,200,556,681, P
      // fixed); so too when only the lost node named the route at Q's node and
      // the proxy forwarded something. Having such a proxy, still waiting for
      // its answer, wait for n0's announcement of P's proxy instead
      // (EndProxyAtBasicSelfsDeadPeer) mends six open rows without those, but
      // leaves the row of Q moving n4 -> n2 -> n0 -> n3 waiting, its proxy's
      // node lost while it waits. So too seed 630,000,019,064, P moving, also
      // with 64:300 companions. n0 hearing P's proxy dead where it is still the
      // peer Q's proxy on n1 gave Q ends it, but leaves other pipes never told
      // (seeds 301,000,035,598, P moving, and 361,200,178,680, P fixed, 64:300
      // companions). A closing to Q behind that word, counting what the proxy
      // forwarded (SelfsPeerBesideIt, given), ends those two well, and that
      // seed with 64:300 companions, but Q, ended alone, takes it as its end
      // and waits for what it refused; counting only what Q took with it, it
      // leaves a Q that read past that count waiting (seed 630,000,019,064,
      // P moving, no companions).
      {"n3 b0 p0 q2 Q>1 d21 P>2 d02 T0 d12 T1 Q* Q+ Q* P+ Q>0 d10 d21 d10 d10 x2[0,1,0] d21 d01 "
       "d01 d10 d01 d21 d10 d10 d00 d10 d01",
       true},
      // Still open: the same with Q not yet taken up on n0 when P's 1 comes:
      // Q's proxy on n1, ending at n2's loss ahead of n0's announcement of
      // P's proxy, sends its closing counting the 1 behind the word
      // (SelfsPeerBesideIt, given), and Q, ended alone at that loss before
      // the 1 came and so refusing it, takes the closing as its end and
      // waits for it (seed 970,000,095,737, P moving).
      // Held open by the exact-count end (Listed limits).
      {"n3 b0 p0 q2 Q>1 P+ d21 T0 Q>0 P>2 d12 d21 d02 d21 d10 d10 d01 x2[1,0,0]", true},
      // Still open: so too with P sending 2 and many companions lost with n2
      // (seed 970,000,095,737, P moving, 64:300 companions).
      // Held open by the exact-count end (Listed limits).
      {"n3 b0 k219 p0 q2 Q>1 d21 T0 Q>0 P+ P+ P>2 d12 d21 d02 d10 d01 d21 x2[1,0,0] d21", true},
      // Still open: P on the basic node (n0) sends 1 to Q's proxy on n2 as
      // Q moves n1 -> n2 -> n0 and P n0 -> n1 -> n2; the proxy forwards the
      // 1, which Q reads, and n1 is lost with P's proxy there. P's flagged
      // event stops at Q's proxy on n2, which has n0 hear P's first proxy
      // dead and sends its closing behind the word counting only what Q
      // took with it (BasicSelfsPeerDeadBesideIt, at an event): Q, past that
      // count, waits for ever. Counting what the proxy forwarded instead
      // leaves a Q that n0 ended alone ahead of the 1 waiting for it; only
      // n0 knows which came first (seed 1,290,000,017,516, P moving, as it
      // shrinks once the row of P gone on to n1 with its 2 ends well).
      // Held open by the exact-count end (Listed limits).
      {"n3 b0 p0 q1 Q>2 d12 d21 T0 d12 d20 d01 Q>0 P+ P>1 d12 d01 d20 d02 d02 T1 T2 P>2 d12 d20 "
       "x1[0,0,0] Qr",
       true},
      // P on the basic node (n3); Q moves n2 -> n3 -> n1, and n1 is lost:
      // n3 ends Q alone and announces it dead while the event of Q's proxy
      // on n2, which Q passed on to P, is on its way, and it re-points P at
      // the dead Q after. That proxy, waiting for its answer, has n3 hear it
      // and Q dead straight (SelfDeadBesideBasicSender), or P waits; not
      // where Q's own event came to it (the row of Q moving n3 -> n0 -> n1
      // -> n0 beside P), where the word would end P short.
      {"n4 b3 p3 q2 Q>3 d23 d32 P+ T0 d23 Q>1 x1[1,0,0,0] d10 d13 d30 d12 d03", false},
      // P on the basic node (n2), Q moves n3 -> n0 -> n1 -> n2, and n1 is
      // lost with Q's events on their way: n0 announces Q's proxy there
      // dead, and n2, after that word, re-points P at it by the event of
      // Q's first proxy on n3. That proxy, kept for P's answer, tells n2
      // the dead one dead behind it (DeadTargetToldAtAnswer), and P ends.
      {"n4 b2 p2 q3 Q>0 d30 T0 Q>1 P* d01 d10 T1 d01 d23 d12 Q>2 d03 d30 d23 d01 d10 d01 d30 d01 "
       "d12 x1[0,0,4,0]",
       false},
      // Q moves n2 -> n3, P n4 -> the basic node (n0), and n4 is lost: n3
      // ends the pipe at Q and announces it dead, and Q's first proxy, on
      // n2, is kept for the answer from n0, where P pointed at it; but P
      // moved on to n2 first, still pointing at that proxy, and the answer
      // never comes. P there ends at the keeping, as at the proxy's death
      // (DeadTargetToldAtAnswer, here), or it waits.
      {"n5 b0 p4 q2 Q>3 P>0 d40 d23 d04 d40 T0 T1 d02 d23 P* Q+ x4[0,0,0,0,0] d42 d43 Q>2 d02 P>2",
       false},
      // Still open: P on the basic node (n2), Q moves n3 -> n0 -> n1 -> n2
      // beside it, and n1 is lost: Q's self passes on the events of its
      // proxies, re-pointing P at the one on n0, whose death ends P there;
      // P's closing goes to that dead proxy, and Q, beside P, is told by
      // nobody (seeds 210,200,094,765 and 784,000,035,646, P fixed, with
      // and without 64:300 companions). Here the answer to the retry of Q's
      // first proxy, on n3, takes it away ahead of the event P passes back
      // to it, which then names neither P nor Q; the proxy on n0 gave Q's
      // self P for its peer, but n2 ends P with no word out, and at the loss
      // P may be settled beside Q's later self already, its answer on the
      // way, so n0 cannot announce P then.
      {"n4 b2 p2 q3 Q>0 d30 T0 Q>1 d01 d10 T1 Q>2 d03 d12 d01 T2 d30 d01 x1[0,0,4,0]", true},
      // The same where the event P passes back, that of Q's proxy on n0,
      // comes to Q's first proxy ahead of that one's death: the first proxy
      // has P announced dead after itself (PassedBackPeerDoomed), ending Q.
      {"n4 b2 p2 q3 Q>0 d30 T0 Q>1 d01 d10 T1 Q>2 d03 d12 d01 T2 d30 d01 x1[0,0,4,0] d12 d12 "
       "d12 d12 d22 d22 d23",
       false},
      // P on the basic node (n1) sends 1 and 2 as Q moves n2 -> n0
      // -> n1, and n2 is lost with Q's first proxy: n1 ends P alone at that
      // loss and refuses the 1 Q's self there sends it after; told the end by
      // Q's proxy on n0, that self passes on a closing counting 1, which P
      // takes as its end: P waits for what it refused (seed 471,200,035,918, P
      // fixed, 64:300 companions, which fails so with none). n1 hearing P dead
      // where P is still the peer Q's proxy on n0 gave Q ends it, but leaves
      // other pipes never told (seeds 301,000,035,598, P moving, and
      // 361,200,178,680, P fixed, 64:300 companions). With the proxy's
      // closing behind that word it ends well (SelfsPeerBesideIt, given).
      {"n3 b1 p1 q2 P+ d12 Q>0 P+ d12 d20 d02 T0 d20 Q>1 d01 x2[2,0,0] d10 d20 T1 d21 d20 d20 d01 "
       "Q+ d01 d01 d01 d01 Q>0",
       false},
      // Still open: P on the basic node (n1) sends 4 to Q's proxy on n2,
      // and n2 is lost with it; that proxy's event, out ahead of the loss,
      // re-points P at Q's self beside it on n1: no node but the basic one
      // holds anything of the pipe, and its forms tell neither side (seed
      // 530,000,080,993, P fixed, which as drawn ends well now).
      {"n3 b1 p1 q0 P+ d10 Q>2 d02 d20 P* d10 d02 d02 d21 d10 P+ d02 T0 Q+ d20 d02 Q>1 d21 d21 T1 "
       "d12 P+ d12 d21 d21 d21 x2[0,2,0] d20",
       true},
      // P on the basic node (n1); Q moves n0 -> n2 -> n1 -> n0, and n2 is
      // lost with 64 companions or more: n1 ends P alone, pointing at Q's
      // proxy on n2, and Q on n0 passes on to P the plain event of that
      // proxy, which n0's memory of lost nodes no longer holds lost: it
      // re-points the ended P without a word. Q has n2 written, and its
      // loss, told again, ends Q (WrittenPastMemoryActsAsLost, passed), else Q waits
      // (seed 530,000,080,993, P fixed, 64:300 companions; with 63 the
      // event stops at Q).
      {"n3 b1 k64 p1 q0 P+ d10 Q>2 d02 d20 P* d10 d02 d02 d21 d10 d02 T0 Q+ d20 d02 Q>1 d21 d21 T1 "
       "Q>0 d12 d21 x2[0,2,0]",
       false},
      // The same with no companions, Q on n0 sending P 2 since it came:
      // the event stops at Q, and n1 hears Q dead in place of a closing
      // counting the 2 P refused (EndWhereStoppedAtBasicPeer, proxy lost,
      // sent) (the same seed).
      {"n3 b1 p1 q0 P+ d10 Q>2 d02 d20 P* d10 d02 d02 d21 d10 d02 T0 Q+ d20 d02 Q>1 d21 d21 T1 "
       "Q>0 d10 d12 T2 Q+ d21 x2[0,2,0]",
       false},
      // P on n2 sends 4, one carrying a new pipe's end, as Q
      // moves n1 -> the basic node (n3) -> n0 -> n3, and n1 is lost with
      // that end's proxy there, which its peer on n2 was re-pointed at: the
      // end closes unread on n3 as Q's pipe ends, its closing going
      // straight to that peer, and its proxies on n3 and n0, whose events
      // stop at it, are told by nobody (seed 351,200,031,557, P fixed,
      // 64:300 companions, which fails so with none; so too seed
      // 540,000,030,589, P fixed, 64:300 companions, P's end carried along
      // Q's proxies n1 -> the basic node -> n2 -> n0; both seeds, with
      // their companions, end well by WrittenPastMemoryActsAsLost, fed from).
      // That peer, ended alone having neither sent nor taken anything, is
      // announced dead, which ends them (UntouchedEndAnnounced).
      {"n4 b3 p2 q1 P+ Q>3 P+ d21 d13 P* d21 d31 P+ d21 d12 T0 d13 d13 d21 d21 d13 d13 d32 d13 d13 "
       "Q>0 d30 T1 Q>3 d32 d03 d22 d30 d30 d30 d30 d03 d30 x1[0,0,0,0] d30",
       false},
      // Still open: Q moves n1 -> n4 -> n3 -> the basic node (n2), and n1 is
      // lost, then n3: re-pointed at Q's proxy on n4 by the flagged event of
      // Q's first proxy, P on n0 ends alone as that proxy, its new self
      // lost, is announced dead; Q on n2, sent with P for its peer and never
      // re-pointed, hears of the end from nobody, whether P had taken Q's 1
      // sent straight from n2 or sent a 1 that went with n3. Announcing P
      // dead would end Q, but fires as often where no later self can be on
      // such a node, ending pipes that lost nothing (seed 980,000,066,720, P
      // fixed, 64:300 companions; so from 4).
      {"n5 b2 p0 q1 Q>4 x1[0,0,0,0,1] d14 d14 T0 Q>3 d40 d43 T1 Q>2 d32 T2 x3[1,0,0,0,1]", true},
      {"n5 b2 p0 q1 Q>4 d14 d41 d14 d40 x1[0,0,0,0,1] d14 T0 Q>3 d43 T1 Q>2 d32 T2 "
       "x3[71,0,0,0,1] Q+",
       true},
      {"n5 b2 p0 q1 Q>4 d14 d41 d14 d40 x1[0,0,0,0,1] d14 P+ T0 Q>3 d43 T1 Q>2 d32 T2 "
       "x3[71,0,0,0,1]",
       true},
      // P on n2 sends 1 to 5 as Q moves n4 -> n2 -> n3 -> the basic node
      // (n0), and n4 is lost: the flagged event of Q's first proxy, from
      // Q's moved self on n2, stops at Q's proxy on n3, still waiting for
      // its answer, and ends nothing (MovedSelfsLostEventWaitsAtProxy).
      // Ending there, the proxy's closing counting 5 would go, and n2,
      // asking for the proxy, announce P dead: n0 would end Q alone at the
      // announcement after 2, refuse 3 to 5, and take the closing as its
      // end (seed 350,200,166,109, P fixed).
      {"n5 b0 p2 q4 Q>2 d42 P+ P+ P+ d24 d24 T0 d24 Q>3 d42 d24 d42 d23 d42 d42 T1 Q>0 d32 d23 P+ "
       "d24 d30 T2 P+ Q* d30 d24 d23 d42 d02 d23 x4[0,0,1,0,0] d40 d23 d41 d43 d20 d23 d03",
       false},
      // P on the basic node (n0) sends 1 to 3 as Q moves n3 -> n1 -> n2 ->
      // n0 beside it, and n3 is lost: the flagged event of Q's first proxy,
      // from Q's moved self on n1, stops at Q's proxy on n2, still waiting
      // for its answer, and ends nothing (MovedSelfsLostEventWaitsAtProxy),
      // else its closing counts 2, the 3 on its way to it is dropped, and
      // Q, ended there, takes P's closing counting 3 as its end (seed
      // 651,000,132,193, P fixed).
      {"n4 b0 p0 q3 Q>1 d31 P+ d13 d31 T0 P+ Q>2 d03 d12 d10 d03 d31 d21 d31 P+ x3[0,0,0,0] T1 d31 "
       "d30 Q>0 d12",
       false},
      // Still open: the same, Q sending 1 and 2 from n2 before it moves on
      // to n0: told nothing more comes at the lost proxy's event, which Q's
      // self on n2, on its way, stops, Q's proxy on n1 goes as a dead one
      // does; n0 ends P alone at that word, pointing at it, refuses the 1
      // and 2 Q sent P straight, and takes Q's closing counting them as its
      // end (the same seed as drawn; it fails so on the tree before too).
      {"n4 b0 p0 q3 Q>1 d31 P+ d13 d31 T0 P+ Q>2 d03 d12 d10 d03 d31 d21 d31 x3[0,0,0,0] T1 d31 Q+ "
       "d12 Q+ d12 Q>0 d12 d12 d21 d10",
       true},
      // P and Q on the basic node (n0), P sending ports, Q moves to n2 ->
      // n0 -> n1, and n2 is lost: n1, which passed on to n0 the event
      // naming Q's self on n2, tells n0 that self is dead
      // (TellSelfDeadWherePassed), and P, pointing at it, ends alone. The
      // event of that self, a proxy on the lost node, stops at Q on n1,
      // whose earlier self sent P 1: Q ends and n0 hears it dead
      // (EndWhereStoppedAtBasicPeer, proxy lost, sent), else the event
      // re-points the ended P at Q's proxy on n0 without a word, and Q,
      // having read all 4, hears of the end from nobody (seed
      // 500,200,071,392, P fixed).
      {"n3 b0 p0 q0 P* d00 d00 P+ P+ d00 Q>2 d02 T0 d20 P* Q>0 d00 d00 d00 d02 d20 d20 d02 d02 d02 "
       "T1 Q+ d02 Q>1 d20 d02 d02 d20 d02 d01 d01 d10 d20 d01 d00 d20 x2[5,0,0] d01 d10 d10 d10 d01 "
       "d10 d00",
       false},
      // Still open: P and Q move from the basic node (n0) to n2, Q on to
      // n1, P back to n0, and n2 is lost with P's self still on its way to
      // n0, pointing at Q's proxy there. Q's self on n1 passed that proxy's
      // event on to n0 and, at the loss, tells n0 straight that Q's self on
      // n2 is dead (TellSelfDeadWherePassed): the word overtakes P, n0 ends
      // the proxy pointing at that self ahead of P, and P, taken up
      // pointing at a proxy gone, is never told. Not telling n0 where the
      // event's proxy is on n0 itself ends this well, n0 ending the proxy at
      // its own loss behind P, but leaves P never told where n4 tells n0
      // straight that P's self on n1 is dead (P n0 -> n1 -> n0, Q n4 -> n0
      // -> n1, above): there the word ending that proxy ahead of P is what
      // ends P (seed 3,000,000,020,406, P moving, 64:300 companions; with
      // none too, and well with every node basic).
      {"n3 b0 p0 q0 Q+ Q+ Q+ P>2 Q>2 d02 d02 d20 T0 d20 T1 d02 Q>1 d02 P+ P+ P>0 d21 d02 d02 d02 "
       "x2[6,1,0] d20 d21 d10 d21 d10 d20 d20 T3 P+",
       true},
      // P on the basic node (n3); Q moves n0 -> n1 -> n3 beside it, and n2,
      // which holds nothing of the pipe, is lost with companions: Q's first
      // proxy, on n0, asks again as the companions' proxies on n3 are
      // announced dead, and the retry stops at Q's proxy on n1, answered
      // already and waiting for P's 1, which the first proxy forwards: it
      // ends nothing (RetryWaitsAtProxy, answered), else it ends the pipe
      // with a closing counting none, and Q, told P's end after, waits for
      // the 1 it dropped (seed 530,000,060,192, P fixed, 64:300
      // companions).
      {"n4 b3 k2 p3 q0 Q>1 d01 T0 d10 x2[0,0,0,0] d23 P* Q>3", false},
      // Still open: P moves n1 -> the basic node (n0), Q n1 -> n2, and n2 is
      // lost, then n1: the plain event of Q's proxy on n1, sent round by
      // P's proxy there, re-points P at Q on n2 after n0 saw that loss, and
      // what n1 sends after it to say Q is dead goes with n1: no live node
      // but the basic one holds anything of the pipe.
      {"n3 b0 p1 q1 P* d11 P>0 Q+ Q+ d11 d11 Q* Qr Q>2 d10 d01 d11 d12 d21 d11 d12 d10 d11 d10 "
       "d21 d10 T0 x2[0,0,0] d20 d21 d10 x1[1,0,0]",
       true},
      // P and Q on n2 move to the basic node (n0), Q on to n1; n2 is lost,
      // then n1: n1 ends Q with its peer's loss, and the event of Q's first
      // proxy, held on n2's channel, re-points P at the proxy Q left on n0.
      // Closed at once, that proxy would be gone by then, and P told by
      // nobody; kept for its own event, it goes with n1's loss, ending P
      // (ReferrerEndsAtPeersLoss).
      // So too seed 200,000,295,751, P moving.
      {"n3 b0 p2 q2 P+ Q>0 d20 P* d02 T0 d20 d22 P>0 d20 d20 d22 d20 T1 d02 d20 d02 d20 "
       "x2[2,0,0] Qr Q>1 d21 d01 d10 d10 d10 d01 x1[1,0,0]",
       false},
      // P on n3 sends 1 as Q moves n4 -> n2 -> the basic node (n1), and n4
      // is lost: P ends with it and, re-pointed at Q's proxy on n2, tells it
      // as of a closing a loss made; n3 is lost before the 1 reaches Q, and
      // n1 ends Q alone. The proxy, having forwarded the 1, has n1 hear P
      // dead in place of that closing (LossClosingFromSelfsPeer), which Q,
      // having refused the 1, would wait on.
      {"n5 b1 p3 q4 Q>2 d42 P+ d24 T0 Q>1 d34 d42 d21 d42 x4[0,0,1,0,0] d43 d21 d13 "
       "x3[0,0,1,0,0] d31",
       false},
      // P on n2 sends 1-3 to Q's first proxy on n1 as Q moves n1 -> n0 ->
      // n2 -> the basic node (n3), and n1 is lost: P ends, its closing made
      // by the loss, counting 3, passing Q's proxy on n0, which has not
      // seen the loss yet, to Q's proxy on n2, which has forwarded nothing.
      // Passed on, it has n3 take 3 as Q's end; n2 is lost next, and n3,
      // Q already told, ends it no more at the loss of its peer's node and
      // waits for ever. Held until the proxy has forwarded what it counts,
      // n3 ends Q at that loss after what came (ClosingHeldForBasicSelf;
      // seed 1,370,000,065,932, P fixed).
      {"n4 b3 p2 q1 Q>0 d10 P+ T0 P+ d21 Q>2 d02 T1 d21 P+ d20 d02 d22 x1[2,0,0,0] d12 Q>3 d23 "
       "d32 d20 d20 T2 d02 d23 x2[3,0,0,1]",
       false},
      // P on n2 sends 1 and 2 as Q moves n2 -> n1 -> n3 -> the basic node
      // (n0), and n2 is lost: the flagged event of Q's first proxy, from
      // Q's moved self on n1, stops at Q's proxy on n3 ending nothing, and
      // n1's closing made by the loss, counting 2, follows the 1 and 2
      // there. n0, seeing n2 lost first, ended Q alone at 0 and refused
      // them; told the closing it would wait for them. The event named a proxy on P's node, so n0
      // hears P dead in its place (LossClosingFromSelfsPeer, peer's node
      // lost; seed 550,000,171,357, P fixed).
      {"n4 b0 p2 q2 P+ P+ Q>1 d21 T0 d12 Q>3 d13 d21 T1 Q>0 d21 d30 d03 x2[0,0,0,0] d21 d13 d30 "
       "d20 d31 d13 d13",
       false},
      // P moves n1 -> n0 -> the basic node (n3), Q n0 -> n2 -> n1, and n2
      // is lost with P's 1: Q ends, and its closing, counting its 1, comes
      // to P's proxy on n0 while it buffers for P. n1 is lost, and n3,
      // seeing that first, ends P alone at 0 and refuses the 1; told the
      // closing behind it, P would wait for it. n0 has n3 hear P's peer on
      // n1 dead in its place (HeldClosingToSelfOfLostPeer; seed
      // 1,110,000,082,918, P moving).
      {"n4 b3 p1 q0 Q>2 d02 d20 d02 T0 d21 d10 d02 P>0 d10 d01 d10 d02 d21 d10 T1 Q>1 d21 d12 d21 "
       "T2 Q+ P+ d10 x2[1,0,0,0] P+ P>3 d01 d21 d10 d10 x1[0,0,0,0] d03 d13",
       false},
      // Still open: P on n0 sends 1 as Q moves n3 -> n2, then moves to the
      // basic node (n1), and n3 is lost with the 1: Q, told by P's answer to
      // its lost proxy's event, ends, its closing counting its 1, which
      // reaches P's proxy on n0 behind the 1 it forwarded, ahead of n2's
      // loss there. n1, seeing n2 lost first, ends P alone at 0 and refuses
      // the 1; told that closing, P waits for it. The closing a receiving
      // port makes at a loss goes unmarked (the mark is a proxy's), so
      // LossClosingFromSelfsPeer does not act. Marking every such closing
      // mends it but is wider than its reason: Q cannot tell where its peer
      // stands, the rule it serves then fired in no sampled schedule, and
      // with n2 never lost the same marked closing has n1 hear Q dead ahead
      // of the 1 main delivers (seed 2,040,000,023,420, P moving).
      {"n4 b1 p0 q3 Q>2 d32 d23 d32 T0 P+ d20 x3[0,0,0,0] d32 P>1 d20 Q+ d02 d01 d20 "
       "x2[1,0,0,0]",
       true},
      // P moves n3 -> the basic node (n1) -> n0, Q n1 -> n2 -> n0, and n3
      // is lost: Q's self ends arriving on n0 pointing at P's proxy on n3,
      // and Q's proxy on n2, not re-pointed past, goes as a dead one does,
      // ending the proxy Q left on n1 in that node's stead; n2 is lost with
      // little of what it sent out. The closing let that proxy go
      // unannounced and P, gone on to n0 pointing at it, heard of the end
      // from nobody; told straight first that the proxy on n2 is dead, n1
      // ends the one there and announces it (DeadProxyToldToBasicReferrer).
      {"n4 b1 p3 q1 P>1 Q>2 d31 T0 d12 T1 d21 Q>0 x3[0,0,1,0] d20 d30 P>0 d02 d02 d21 "
       "x2[2,1,0,0]",
       false},
      // P moves from the basic node (n2) to n1, Q n3 -> n2 -> n0, and n3 is
      // lost: n1 ends P alone and ends P's proxy on n2, announcing it dead,
      // and is lost with only its words to n2 out. The closing let that
      // proxy go unannounced and Q, gone on to n0 pointing at it, heard of
      // the end from nobody; told straight that P is dead in place of that
      // proxy's own death, n2 ends the proxy and announces it
      // (TellReferrerPeerGone, basic, told dead first; seed 820,000,181,308,
      // P moving).
      {"n4 b2 p2 q3 Q>2 d32 P>1 T0 d21 x3[0,0,0,0] d31 Q>0 x1[0,0,3,0]", false},
      // Q moves n1 -> the basic node (n2), beside P, and n1 is lost; n2 ends
      // P alone ahead of the event re-pointing it at Q and of Q's 1, and P
      // moves to n3 and Q, pointing at P, to n0. P's proxy on n2 forwards
      // the 1 past P's end, and n3, announcing that proxy dead and telling
      // it the 1 as the last, is lost with only its words to n2 out. The
      // closing let the proxy go unannounced and Q heard of the end from
      // nobody; told straight first that P is dead, n2 ends the proxy and
      // announces it (PastEndToldDeadItself).
      {"n4 b2 p2 q1 Q>2 d12 T0 d21 x1[0,0,1,0] d12 Q+ d12 P>3 Q>0 d23 d32 d23 x3[0,0,2,0]",
       false},
      // P moves n3 -> n0, sends 1 and moves on to the basic node (n1), Q n3
      // -> n2 -> n1, and n3 is lost: P's self on n0 ends as it goes, its
      // proxy announced dead, and the announcement reaches n1 ahead of the
      // 1, ending Q alone short of it; a closing counting the 1, told Q's
      // proxy on n2 as well, would leave Q waiting for it.
      {"n4 b1 p3 q3 Q>2 d32 T0 d23 d32 d23 P>0 d30 d03 T1 d30 d02 P+ x3[0,0,1,0] d30 Q* P>1 Q* "
       "Q>1",
       false},
      // P moves n2 -> the basic node (n0) and sends 1 to Q on n1, whose
      // proxy, Q gone to n0 beside P, re-points Q past P's proxy on n2 at P;
      // P moves back to n2 and n2 is lost: Q's proxy, the 1 come from n0
      // behind its route at n2, lost nothing and stays
      // (PeerBesideSelfLostNothing). n0 lets P's proxy go, ending Q alone
      // short of the 1, and the proxy then has n0 hear that peer dead
      // rather than a closing counting the 1.
      {"n3 b0 p2 q1 P>0 d20 d02 T0 d20 Q>0 P+ d10 d01 d01 P>2 d01 x2[0,0,0]", false},
      // Q moves n1 -> the basic node (n0) -> n2 -> n0, and P on n2 sends 1
      // to Q's first proxy on n1 as n1 is lost; P, ended with that loss,
      // tells Q's self on n2, named after the end, a closing counting the 1
      // through Q's proxy on n0. That self, moved on since to n0, its route
      // through n0 spent with n1 and its only other route this node, where
      // nothing points at it, ends in front of the 1 (OnObserveClosure,
      // this node, moved on): passing the 1 on, it would leave Q waiting.
      {"n3 b0 p2 q1 Q>0 d10 T0 d01 Q>2 d02 x1[1,0,0] P+ T1 d20 d12 d02 d22 d10 d02 Q>0 d20 d20 "
       "d22 d20 d02 d02 T2 x2[5,0,0]",
       false},
      // P moves n3 -> n0 -> the basic node (n2), Q n3 -> n4 -> n2, and n4
      // is lost: P's proxy on n0 ends in front of P and has n2 hear Q's self
      // on n4 dead, which ends P alone ahead of the event that re-points it
      // at Q's later self beside it; Q moves on to n0 pointing at P, and
      // ends as n3, whose first proxy of Q's passed on P's event, announces
      // P dead to every node, not to n2 alone (NoteBasicSelfPointsAtProxy,
      // announced).
      {"n5 b2 p3 q3 P>0 d30 d03 T0 d30 d03 Q>4 P>2 d02 d34 T1 d43 d34 d20 Q>2 d42 d40 d02 d23 "
       "d34 d02 d42 d24 d20 x4[0,0,1,0,0] T3 d40 d42 d02 Q>0",
       false},
      // Still open: the same where P's answer to that proxy reaches n3 before
      // n3 sees the loss: the proxy goes at it, and nothing n0 still holds
      // says P ended, so only a memory of it would end Q (seed
      // 360,000,158,756, P moving: n0, which passed P the event naming Q's
      // self on n4, tells n2 that self is dead (TellSelfDeadWherePassed),
      // overtaking the self's own event).
      {"n5 b2 p3 q3 P>0 d30 d03 T0 d30 d03 Q>4 P>2 d02 d34 T1 d43 d34 d20 Q>2 d42 d40 d02 d23 "
       "d34 d02 d42 d23 d24 d20 x4[0,0,1,0,0] T3 d40 d42 d02 Q>0",
       true},
      // The pipe made on the basic node (n3); P moves to n1 and passes the
      // event of its proxy on n3 on to Q there, beside it, gone on to n4,
      // which passes it on to Q; Q sends 1 straight to P and moves on to
      // n0, and n4 is lost with the 1. P, re-pointed past Q's proxy on n3
      // at Q on n4, takes n4 as what feeds its own proxy on n3 and spends
      // the route through it at the loss (NoteBasicReferrerFedFrom,
      // followed): only n4 could fill P's gap, and the pipe ends.
      {"n5 b3 p3 q3 P>1 d31 Q>4 d34 T1 d43 d13 d31 d34 d13 d34 Q+ Q>0 d43 d31 d40 "
       "x4[0,0,0,1,0] d40",
       false},
      // The same with P's first port beside Q: Q moves from the basic node
      // (n2) to n0, where P's first port is, and P n0 -> n3 -> n1, sending
      // 1-4 from n3 to Q's proxy on n2, which passes P's event on to Q; n3
      // is lost with the 4. Q passed its proxy's event on to P on its own
      // node and keeps that node as what feeds the proxy
      // (NoteBasicReferrerFedFrom, beside), so, re-pointed past that port
      // at P on n3, it follows it there (followed) and spends the route
      // through the proxy at n3's loss, ending after the 3 (seed
      // 2,370,000,004,655, P moving, 0 and 64:300 companions; the script
      // ends so with no companions only: with 1, 8, 63, 64, 65 or 198 the
      // proxy on n2 is left waiting, as in the next row).
      {"n4 b2 p0 q2 P>3 d03 Q>0 d30 d03 d20 d02 T1 T0 d32 d20 Q+ P* d00 P+ P+ P* P>1 d32 d20 "
       "d03 d03 d31 d31 d32 x3[0,0,1,0]",
       false},
      // The same with the answer ahead of the loss: the proxy on n2 is told 2
      // before its node learns n3 is lost with P's 2. Q ends
      // (NoteBasicReferrerFedFrom, beside), and the proxy, on a node of the
      // basic forms, waiting for the 2 its answer counts, goes at Q's closing,
      // which tells it too (LeavesBasicReferrerUnanswered, ended by a loss; the
      // same seed's shrunk script with 64:300 companions, 198 drawn; the seed
      // itself passes, dropping the 6 it had from n3 on its way through n2 at
      // n3's loss, as where the peer is elsewhere).
      {"n4 b2 k198 p0 q2 P>3 d03 Q>0 d30 d03 d20 d02 T0 d20 d00 P+ P* P>1 d32 d03 d31 d31 d20 "
       "x3[0,0,1,0] d31 d10",
       false},
      // Still open, fed by a proxy's own self: n4 of the basic forms. Q
      // moves n1 -> n4 -> n0 -> n3 and P n0 -> n4; P sends 1-4 from n0 to
      // Q's proxy on n1, which forwards 1-2 to Q on n4, and n1 is lost with
      // 3-4. The event of Q's proxy on n1 naming Q on n4 goes on from there
      // to P, by P's proxy on n0, and never reaches a later self of Q's. The
      // event of Q's proxy on n4 comes to Q's proxy on n0, moved on, which
      // takes the node of its own new self (n3, live) as what feeds the
      // proxy on n4 (NoteBasicReferrerFedFrom, fed by the peer), and passes
      // it on flagged, so Q on n3 notes nothing; no port spends the route
      // by the proxy on n4 at n1's loss. P answers both proxies counting 4
      // and closes so: the proxies on n4 and n0 wait for ever for 3-4, and
      // Q waits for them (seed 2,900,000,101,162, P moving, no companions;
      // the script ends well with 2 companions or more, the channels then
      // holding other events). 1-2 left n1 before its loss: only the proxy
      // on n4 knows how much came from there, so ending Q's proxy on n0 at
      // the loss drops what is still on its way (the row of all of 1-4
      // forwarded before the loss).
      {"n5 b4 p0 q1 x2[0,0,0,0,0] Q* Q>4 d20 P* d10 d01 d01 d14 P+ P+ d01 d41 d14 P+ T0 Q+ d14 "
       "Pr P>4 d40 d40 d01 Q+ d04 d04 d40 d14 Q>0 x1[0,0,0,0,1] d40 d04 d04 d04 d44 d40 T2 Q>3",
       true},
      // Still open: P, on the basic node (n0), sends Q a port as Q moves n4
      // -> n0 -> n1 -> n0, and n4 is lost with Q's first proxy: Q's proxy on
      // n1 passed on the event of Q's proxy on n0, which took over from the
      // one on n4, and hears of the loss only after; the route through that
      // proxy is spent and nothing asks again, so the carried port and its
      // proxy are left. Asking again or ending there at the loss, as at the
      // event, ends badly a schedule that passes without it (the shape of
      // seed 570,000,091,427 with no companions; the seed itself is the
      // row below).
      {"n5 b0 p0 q4 Q>0 d40 T0 d04 Q>1 P* d04 d01 d40 P+ d04 d40 d10 d01 d40 d04 P>2 d10 d02 "
       "d02 T1 Q>0 d40 d10 d40 x4[0,0,0,0,0]",
       true},
      // The same, n4 lost with 64 companions or more: the port P sends, come
      // to n1 behind Q, gets the event of its proxy on n4 naming the one on
      // n0 once n1 has let n4 go, and writes n4
      // (WrittenPastMemoryActsAsLost, fed from): lost again, the pipe ends at the
      // port, else it and its proxy on n0 are left (seed 570,000,091,427,
      // P moving, 64:300 companions).
      {"n5 b0 k64 p0 q4 Q>0 d40 T0 d04 Q>1 P* d04 d40 P+ d04 d40 d01 d04 d40 d04 P>2 d02 T1 "
       "Q>0 d40 d40 d10 d10 d40 x4[0,0,0,0,0]",
       false},
      // Q moves n1 -> n4 -> n3 and P n2 -> n0, and n4 is lost with the 1 Q
      // sent P's proxy on the basic node (n2) and the answer to it. P,
      // re-pointed past Q's proxy on n1 by its event passed on by P's proxy
      // on n2, takes nothing to come from n1 straight
      // (PeerSentByBasicReferrer), its route through that proxy fed from n4
      // (NoteBasicReferrerFedFrom, followed), and ends after what came.
      // That proxy, which waits for its answer as with every node basic,
      // goes at P's closing (LeavesBasicReferrerUnanswered, ended by a
      // loss).
      {"n5 b2 p2 q1 Q>4 P>0 d14 d41 T0 d20 d02 d20 d14 d42 d01 Q* d14 Q>3 d43 d20 x4[0,0,0,0,0]",
       false},
      // P moves n3 -> the basic node (n1) -> n0, sending 1 from n1, and Q
      // n0 -> n2; n1 is lost with the 1. Q, re-pointed past P's first self
      // on n3 by its event, passed on unmarked by Q's proxy on n0, took n3
      // as a route that could still send the 1 and waited
      // (PeerSentByBasicReferrer, unmarked: seed 980,000,088,062, P
      // moving).
      {"n5 b1 p3 q0 P>1 Q>2 d31 d13 d31 d02 d10 d02 T0 d20 d02 d21 d10 P* P>0 d10 "
       "x1[0,0,0,0,0] d10 d02",
       false},
      // Still open: P moves n2 -> the basic node (n0), Q sends 1 and moves
      // n1 -> n0 as n1 is lost with the event of Q's proxy there: n0 ends P
      // alone, its peer still Q's first self on n1, and Q, on n0, moves to
      // n2 and back pointing at P, which passes the events of Q's proxies on
      // to the lost node: nobody tells Q, and both proxies wait (so too seed
      // 291,000,084,256, P moving, 64:300 companions).
      {"n3 b0 p2 q1 P>0 d20 d02 Q* d20 d01 d12 d12 Q>0 x1[1,0,0] d10 d20 d02 T1 d20 d12 d20 d20 "
       "Q>2 d02 d02 T2 Q>0",
       true},
      // Still open, the same on the basic node (n2) with both ends there:
      // the pipe made on n1, P moves n1 -> n0 -> n2 and Q n1 -> n2 -> n0 ->
      // n3. P's self on n2 came given Q's first port on n1 as its peer and
      // sends its 1 there as n1 is lost; n2 ends P alone at the loss, yet
      // the event of Q's proxy on n1, which P's proxy on n0 passed on
      // before it heard of the loss, then re-points P at Q's self on n2 and
      // on at Q's proxy on n0, as those forms do for a port that ended.
      // P's closing, counting the 1 that went with n1, reaches Q on n3,
      // which waits for it; Q's proxies on n2 and n0 are left. Only P's
      // proxy on n0 knows its self was given a peer on the lost node, and
      // its own event passed on there: ending there at the loss, as at a
      // death (OwnEventDroppedAtDeadPeer), leaves a side told by nobody in
      // the row of seed 520,000,173,874 and in the LostRouteOwedNothing
      // row of seed 320,000,179,757, where the loss took nothing of the
      // pipe, and that proxy cannot tell them apart. Replayed with every
      // node basic the same is left, and the sweep counts the seed as left
      // by the basic forms (seed 2,370,000,162,739, P moving, no
      // companions).
      {"n4 b2 p1 q1 P>0 d10 d01 d10 d01 T0 P>2 Q>2 d12 d02 T1 d20 T2 d21 Q* d20 d12 Q>0 P+ "
       "x1[0,0,0,0] d12 d20 d20 T3 Q>3 d02 d10 d02 d02 d20 d20 d02 d02",
       true},
      // Q moves n2 -> n1 -> n2, sending 1 from n2, and P n0 -> the basic
      // node (n3), its proxy on n0 re-pointed past Q's proxy on n1 before P
      // went; n1 is lost, then n2 with Q. The proxy's first route, at n2
      // where Q was made, says where Q began, not that it came back from
      // n1: the proxy goes on at n1's loss (EndsInFrontOfBasicPeer, left
      // before), where its closing, counting the 1, would reach P's self
      // after n3 saw n2 lost, ended it alone and refused the 1; at n2's loss
      // n3 hears Q dead in its place.
      {"n4 b3 p0 q2 Q>1 d21 T0 d12 d21 d10 Q>2 d12 d21 d12 T1 d20 Q* P>3 d03 d30 x1[0,0,1,0] d20 "
       "x2[2,0,0,0] d23",
       false},
      // Q moves n3 -> n4 -> n0 -> n1 and P n0 -> the basic node (n2), and n3
      // is lost: P's proxy on n0, whose event went by n3 and re-pointed Q at
      // P's self, which Q then sends the 1 straight, ends the pipe at n3's
      // loss, where Q was made; n3 owed it nothing, and a closing counting
      // none would come to P's self after it read the 1: n2 hears Q dead in
      // its place (LostRouteOwedNothing) (so too seed 301,000,177,319, P
      // moving, 64:300 companions).
      {"n5 b2 p0 q3 Q>4 d34 T0 P>2 d02 d43 d34 T1 d20 d40 Q>0 d40 d02 T2 d23 d34 Q>1 d40 "
       "x3[0,0,0,0,0] d31 d01 T3 d01 Q* d12 d12 Pr",
       false},
      // P moves n4 -> the basic node (n0), Q n2 -> n1 -> n0 -> n1, sending 1
      // from n0 through P's proxy on n4, and n2 is lost, then n4, only its
      // first word to n0 getting out. n2 owed that proxy nothing, but Q went
      // on past its proxy on n1, P's self's peer, to P's node: heard dead,
      // that live proxy would end P with Q told by nobody; P's closing
      // reaches Q through it (LostRouteOwedNothing, moved past) (so too seed
      // 630,000,065,389, P moving).
      {"n5 b0 p4 q2 P>0 Q>1 d21 d12 d21 d14 d40 T1 Q>0 d40 d04 d40 T0 d01 P+ d01 d10 T2 Q+ d04 "
       "d10 d40 d01 x2[0,0,0,0,0] Q>1 d24 x4[1,0,0,0,0]",
       false},
      // P moves n0 -> n3 -> n1, Q n0 -> the basic node (n2) -> n1 -> n0, and
      // n3 is lost with 158 companions: where the basic node hears Q's peer
      // dead in place of a closing, that peer is not told Q dead in turn, Q
      // given its first peer on n0 (SelfsPeerHearsSelfDead, given a peer):
      // Q has moved on past it and would be told by nobody (seed
      // 590,000,182,244, P moving, 64:300 companions).
      {"n4 b2 k158 p0 q0 Q>2 P>3 d03 d30 T1 d03 d30 d02 d02 d20 d02 P>1 T0 Q>1 d20 d31 d13 d23 "
       "d21 d31 d12 d10 d21 d13 T3 d02 d31 d31 d21 x3[0,0,0,0] d31 d30 d01 d01 d01 Q>0",
       false},
      // The same with a self that moved on by itself: Q moves n4 -> n1 ->
      // the basic node (n3) -> n0, P's node, as P sends 1 and 2, and n4 is
      // lost with 2 companions. Q's proxy on n1, which never saw Q leave
      // n3, ends the pipe, has n3 hear P dead and n0 hear Q's proxy on n3
      // dead (SelfsPeerHearsSelfDead): n3 ends nothing, that proxy
      // forwarding to Q on n0. The event Q passes on re-points P at that
      // proxy, which n3 cannot be asked about, and what n0 remembers dead
      // ends P; Q, beside P and come open from that proxy, hears of it only
      // by the closing P sends it (ClosesTowardSelfCameOpen) (0 and 1
      // companions bring the broadcast of the proxy on n1 first) (seed
      // 2,340,000,041,984, P fixed, 64:300 companions).
      {"n5 b3 k2 p0 q4 Q>1 d41 P+ T0 P+ d04 d14 Q>3 d13 d41 d04 d41 T1 d41 d13 d30 Q>0 "
       "x4[0,0,0,0,0] d31 d42 d13 d30 d13 d03",
       false},
      // The same with the word of that proxy's death coming after the event: P
      // sends only the 1, and the event Q passes on re-points P at Q's proxy on
      // n3 before n0 hears that proxy dead, so P ends at the broadcast, not at
      // a re-pointing, and closes toward that proxy all the same
      // (ClosesTowardSelfCameOpen, at the word), which passes the closing to Q
      // beside P. Without it Q was told by nobody.
      {"n5 b3 k2 p0 q4 Q>1 d41 P+ T0 d04 d14 Q>3 d13 d41 d04 d41 T1 d41 d13 d30 Q>0 "
       "x4[0,0,0,0,0] d31 d42 d13 d30 d03",
       false},
      // P on n0 sends 1 and 2, each carrying a port; Q moves n3 -> the basic
      // node (n4) -> n1 -> n0, and n3 is lost with 64 companions: the plain
      // event of Q's proxy on n4 comes to P, its pipe ended with its peer on
      // n3, by Q's later selves and vanishes at n3, and that proxy, having
      // forwarded both, is never answered. P's closing through the proxy
      // Q's self replaced, on n1, is a loss's, so that one tells the proxy
      // on n4 the end after the 2 (TellSelfNamedAfterEnd, basic). Seed
      // 301,200,159,165 (P fixed, 64:300 companions) still fails where Q's
      // pipe ends short of the 2, as where a port dropped with what its
      // receiver held leaves two proxies.
      {"n5 b4 k64 p0 q3 P* d03 d30 d03 d30 d00 P* d03 Qr d03 d30 d03 Q>4 d30 d34 d00 T0 d43 Q>1 "
       "d41 T1 d34 Q>0 d10 x3[0,0,0,0,0] d01",
       false},
      // Still open: P moves n1 -> the basic node (n2), Q n3 -> n2 beside it,
      // and n3 is lost: P's first proxy on n1, waiting for its answer, ends
      // the pipe in front of P and announces P dead after it. n2 ends Q,
      // pointing at P, alone at that, and P, which n2 does not end at its
      // own announcement, is never told (as in the row of Q's proxy on n2
      // announcing P's proxy on n1 and then Q dead).
      // So too seed 200,000,642,746, P moving.
      {"n4 b2 p1 q3 P>2 d12 T0 Q>2 d21 P+ d23 d12 d32 d23 d32 d23 T1 d32 x3[0,2,1,0] d32 d22 d31",
       true},
      // P moves n0 -> the basic node (n1), Q n0 -> n2 -> n3, and n3 is lost
      // as Q sends 1 and 2 through P's proxy on n0, whose event went on from
      // Q's proxy on n2, P's peer, to n3: n1 ends P alone after the 1 at the
      // death of that peer, so the proxy has n1 hear it dead rather than a
      // closing counting the 2.
      {"n4 b1 p0 q0 Q>2 d02 T0 d20 d02 d20 P>1 d01 Q+ Q+ d10 d01 d20 Q>3 d12 x3[0,0,0,0] d30 d20",
       false},
      // Q moves n1 -> n3 -> n0, P n3 -> the basic node (n4), and n1 is lost: Q,
      // re-pointed at P past P's proxy on n3, tells P its end counting the 4 it
      // sent that proxy, and the closing P passes back removes Q's proxy on n3,
      // P's peer, which n4 never hears dead; P's proxy ended in front of P as
      // at that peer's death, dropping the 4. Taking such a removed proxy as
      // standing leaves another waiting. So too seed 310,000,080,621, P moving.
      // It ends well.
      {"n5 b4 p3 q1 Q>3 d13 P+ T0 d31 d13 Q>0 x1[0,0,0,0,0] d33 d13 d30 d03 T1 Q+ d30 P>4 Q+ Q+ "
       "d34 d30 Q+ d03 d43",
       false},
      // Q moves n0 -> n3 -> the basic node (n4), P n1 -> n3 -> n2, and n1 is
      // lost: Q's proxy on n3, told its end counting P's 2 and passing that
      // on to Q, has a flagged event of P's proxy on n3 stop there, and
      // stays to forward the 2 rather than ending where it is, short of the
      // end Q took.
      {"n5 b4 p1 q0 P* d10 P>3 d13 d31 Q+ T0 d13 d30 x1[0,0,0,0,0] Q>3 d13 d03 d14 T1 P* Q>4 d30 "
       "d30 P>2 d10 d03 d32 d23 d32 d34 d20",
       false},
      // Still open: P moves the basic node (n2) -> n3 -> n2, Q n0 -> n1 ->
      // n0, and n1 is lost with Q's 1 and 2: n2 ends P alone at the death
      // of Q's first proxy, and P's proxy on n3 passes it Q's closing
      // counting the 2, which n2 takes as P's end. The flagged event of Q's
      // proxy on n1, its new self sending from 3, then stops at P's proxy,
      // which stays to forward the 1 and 2 gone with n1 (ToldEndStaysToForward):
      // it cannot tell them from ones an earlier self sent on a live node,
      // still on their way (seed 1,350,000,072,367, P moving).
      {"n4 b2 p2 q0 P+ P+ P>3 d23 d32 T0 d23 Q>1 P+ P+ d01 T1 Q+ P>2 Q+ d30 Q>0 d10 d10 d01 d10 "
       "x1[0,0,0,0] d32",
       true},
      // Still open: P moves n0 -> the basic node (n1), Q n2 -> n1, and they
      // are re-pointed at each other there before n2 is lost with Q's first
      // proxy, to which P sent 3 to 6: P's proxy on n0 went at its answer,
      // so no node that reads more holds anything of the pipe, and n1 ends
      // nobody; Q waits for the 3.
      {"n3 b1 p0 q2 P* d02 d20 d02 d20 d00 P+ P+ d02 P>1 d01 d02 Qr Q>1 d21 d12 d10 d21 T0 P+ d01 "
       "P+ P+ d10 T1 d12 d12 d12 d21 d21 d12 d21 d01 d21 x2[0,0,0]",
       true},
      // Q moves n3 -> n1 -> n4 -> the basic node (n0), beside P, and n3 is
      // lost, then n4: Q's self on n1, come from n3, ends after P's 1 and
      // moves on ended to n4 after what it read, the 1 dropped, as n4,
      // not knowing a loss ended it, sends it on to n0 with the end it
      // came with; n4 is lost, and Q, told, does not wait for the 1.
      {"n5 b0 p0 q3 Q>1 P* d03 d31 T0 d13 x3[1,1,0,0,0] d31 d31 Q>4 d14 T1 Q+ Q>0 d40 T2 "
       "x4[0,1,0,0,0]",
       false},
      // P and Q move to the basic node (n0), Q's proxy on n2 re-pointing Q
      // at P there, and n3 is lost with P's proxy as Q moves on to n1 and
      // n2: Q's proxy on n2 has P and then Q's self on n0 announced dead,
      // which ends nothing on n0, Q's proxy there forwarding; Q's proxy on
      // n1, whose event stopped at P, asks again as that self dies, and the
      // retry, stopping in front of P, ends Q on n2.
      {"n5 b0 p3 q2 P>0 Q>0 d20 T1 d30 d03 d02 d30 d20 d02 x3[0,0,0,0,0] d20 Q>1 d01 T2 Q>2",
       false},
      // P moves n2 -> n0 -> the basic node (n3), Q n1 -> n3 beside it, each
      // re-pointed at the other past Q's proxy on n1, which is lost: P's
      // proxy on n0, having forwarded P nothing, has n3 hear Q dead in
      // place of a closing counting nothing, below the 1 Q sent P straight
      // (SelfFollowedPastLost, beside the self).
      {"n4 b3 p2 q1 P>0 d20 d02 d20 d01 T0 P+ P+ d01 P+ Q>3 P>3 d01 d03 T2 d01 d13 d31 d13 d30 "
       "d13 d03 d31 d13 d13 T1 x1[0,0,0,1] d30 d13 d10 d02 Q+ Pr",
       false},
      // So too having forwarded something since the self went: P moves n0 ->
      // n2 -> the basic node (n0), Q n1 -> n0 beside it, and P's proxy on n2,
      // which re-pointed P past Q's proxy on n1 at Q, forwarded the 1; Q
      // sends the 2 straight and moves on to n2, and n1 is lost with 268
      // companions. A closing counting the 1 ends P below the 2 it read;
      // n0 hears Q dead in its place, and P's announcement behind it ends
      // Q where it went.
      {"n5 b0 k268 p0 q1 P>2 d02 d20 Q+ T0 d02 Q>0 d10 P>0 d21 d02 d20 d02 T2 d10 d01 d20 d10 "
       "d20 d10 d02 d01 T1 d10 x1[0,0,0,0,0] Q+ Q>2 d20 Pr",
       false},
      // P moves n0 -> the basic node (n1), Q n2 -> n1 beside it -> n2, and
      // n2 is lost with 148 companions: P's proxy on n0, which re-pointed P
      // past Q's proxy on n2 at Q and forwarded Q's 1 and 2 since, has n1
      // hear Q's proxy there dead in place of a closing: n1 ended P alone
      // with it, refusing the 1 and 2, and would wait for what the closing
      // counts.
      {"n3 b1 k148 p0 q2 Q>1 d21 d12 T0 d21 P* P>1 d02 d01 Q* d20 Q>2 d02 T1 d12 T2 P* Q+ d10 d20 "
       "d21 x2[0,1,0] d10",
       false},
      // So too past a port on the proxy's own node: P and Q on n1, Q moves
      // n1 -> n2 -> n1 -> the basic node (n0) and P n1 -> n0 beside it; Q's
      // proxy on n1, come from n2, passes Q the event re-pointing it past
      // P's proxy on n1 at P, which sends 1 straight to Q, and n2 is lost: a
      // closing counting nothing ends Q below the 1 it read; n0 hears P dead
      // in its place (SelfFollowedPastLost, from here). So too where P, so
      // followed, moves on: P moves n1 -> the basic node (n3) -> n2, Q n3 ->
      // n2 -> n1 -> n3, P sends 1 by n2 before it goes there, and n2 is
      // lost: n3 ends Q alone with P's proxy there, refusing the 1 that Q's
      // proxy on n1 forwards, which a closing would count.
      {"n3 b0 p1 q1 Q>2 d12 d21 d12 d21 d11 d12 T0 Q>1 d21 d12 d21 d11 T1 P>0 d10 d01 d10 Q>0 T2 "
       "d01 d10 d01 d10 d10 T3 d00 P* x2[0,0,0] d21 Qr",
       false},
      {"n4 b3 p1 q3 Q>2 d32 d23 T0 P>3 d32 d21 d13 Q>1 d13 d31 d21 d12 T2 d13 T1 d32 Q>3 P+ d21 "
       "P>2 d21 d32 x2[0,1,0,0]",
       false},
      // Still open: P on n4 sends 1 and moves to the basic node (n0), Q n1
      // -> n3 -> n0, and n1 is lost with the 1 passing it: P's proxy on n4,
      // its event gone by n1, ends in front of P and is announced dead,
      // which ends Q on n0 alone, still pointing at it, before Q's proxy on
      // n3, come from n1, passes Q that proxy's event and the 1; its closing
      // counting the 1 leaves Q waiting. Having n0 hear Q's peer dead in
      // place of the closing, where that proxy came from the lost node and
      // re-pointed Q past another at a peer on such a node, mends it, but the
      // seed still fails where P's proxy on n4 has n0 hear Q's proxy on n3
      // dead after Q moved on to n0 and re-pointed P at itself unseen (seed
      // 331,000,124,811, P moving, 64:300 companions). P hearing Q dead
      // where n0 hears P dead (SelfsPeerHearsSelfDead) ends P with no
      // closing.
      {"n5 b0 k165 p4 q1 P* P>0 Q>3 d13 d31 d40 d13 T1 d04 d40 d01 d34 Q>0 d40 d30 d41 "
       "x1[0,0,0,3,0]",
       false},
      // Q moves n1 -> n2 -> the basic node (n0), P's; P's 1 goes by Q's
      // proxy on n1, which says it forwarded all, and n1 is lost. Q's proxy
      // on n2, which passed P the event re-pointing it there, goes on: the
      // loss took nothing, P points past n1, and a closing counting the 1
      // would end Q short of the 2 P sends it straight (SelfsPeerAnswers,
      // beside the self).
      {"n3 b0 p0 q1 Q>2 P+ d12 d21 d12 T0 d20 Q>0 d20 d02 d01 d20 d01 d12 d00 d12 x1[0,0,0] d12 P+",
       false},
      // Q moves n3 -> n4 -> the basic node (n1) -> n3, and n3 is lost with
      // it: the event of Q's proxy on n4 reached P on n0 ahead of that of
      // Q's first proxy, and P passed it on there, sent 1 there too, and,
      // re-pointed at the proxy on n4, 2 by it. That proxy ends the pipe in
      // front of its gap and stays, its self's peer answering, until n0
      // tells it its event went with n3: it goes as a dead one does, and P
      // ends at its announcement.
      {"n5 b1 p0 q3 Q>4 d34 T0 Q>1 d41 d14 d41 d43 d10 T1 P* d34 d41 Q>3 d10 d13 d31 P+ d04 "
       "x3[0,0,0,0,0] d34 d41",
       false},
      // Not where P moved on: P moves n2 -> the basic node (n3) -> n0 and Q
      // n1 -> n2 -> n3 -> n0; n1 is lost as P's 2 comes from n0 to Q's
      // proxy on n2, which ends the pipe at the loss as before, and both
      // selves that moved on hear it.
      {"n4 b3 p2 q1 Pr P>3 d23 Q>2 d32 d23 T0 d31 d12 d21 d12 T1 d12 d22 d23 d31 Q>3 d23 d12 d32 "
       "T2 Q>0 d30 P+ T3 P>0 d30 x1[0,0,0,0] T4 Q+ d03 d03 P+ d02",
       false},
      // P moves n2 -> n4 -> the basic node (n1), Q n4 -> n3, and n2 is lost
      // as Q sends P 1 and 2 straight: P's proxy on n4, come from n2, passed
      // the event of P's first proxy to Q's proxy beside it, which passed
      // its own on to Q; P points at a live port, so the proxy waits for its
      // answer from n3 rather than close in front of P counting nothing,
      // short of the 1 P read.
      {"n5 b1 p2 q4 P>4 d24 d42 T0 d24 P>1 d41 d44 d14 T1 Q>3 d41 d43 d14 d43 T2 x2[0,0,0,0,0] Q+ "
       "Q+ d31 Pr",
       false},
      // Still open: P moves n1 -> the basic node (n0) -> n2, Q n2 -> n1 -> n0,
      // and n1 is lost, then n2: P's self on n2, whose peer, Q's first
      // proxy, forwarded to n1, ends and has n0 end and announce dead P's
      // proxy there ahead of the event still coming from n1 that re-points
      // Q, on n0, at that proxy; its closing then removes it, and nobody
      // tells Q.
      {"n3 b0 p1 q2 P>0 Q>1 d10 T0 d21 P>2 d12 d02 d01 d21 d10 T1 Q>0 d02 d11 d22 d20 d21 "
       "x1[3,0,0] d12 d20 d20 d10 d20 T3 d20 d10 x2[1,0,0]",
       true},
      // P moves n1 -> the basic node (n3) -> n0, Q n2 -> n0, and n2 is lost:
      // Q's 1 goes to P's first proxy on n1, dead, and P, told the 1 by its
      // proxy on n3, waits on its route at n0, where no port points at it:
      // it ends after what came, and that proxy, told the 1, ends too.
      {"n4 b3 p1 q2 P>3 Q>0 d20 T1 d13 T0 d02 d20 d31 d01 d13 d13 x2[0,0,0,0] Q+ d21 P>0 d30",
       false},
      // Q moves n4 -> n3 -> n2 -> n4, P stays on the basic node (n0), and n3
      // is lost, then n2: the event of Q's first proxy, passed on by n2,
      // re-points P at Q's self on n3 after n0 saw that loss. Q's self, come
      // from the lost node with nothing sent, tells P by a closing at 0 too
      // (CameFromLostToBasicPeer, nothing sent), and that proxy,
      // erased at n3's loss, hears P's answer after and has n0 hear the self
      // dead (AnsweredAfterEndTellsPeerDead, peer's node lost), each ending
      // P; at the loss itself the word would end P alone where the self had
      // moved on, its event out (300200120738). So too seed 351,200,153,131
      // as it shrank (P fixed, failing so with no companions).
      {"n5 b0 p0 q4 Q>3 d43 T0 Q>2 d34 d32 T1 d43 x3[0,0,1,0,0] d30 d32 Q>4 x2[2,0,0,0,1] d24 T2",
       false},
      // P on the basic node (n1) sends 3; Q moves n0 -> n2 -> n1, beside P,
      // -> n0, and n2 is lost once Q's self there moved on, its event out:
      // n1 re-points P at that self and then past it, and sees the loss only
      // after. Q's first proxy, waiting for its answer as n2 goes, must not
      // have n1 hear that self dead: coming between the two events, the
      // word would end P alone as a loss seen then does (the open row of Q
      // moving n0 -> n2 -> n1 -> n0), and Q would hear of it from nobody.
      {"n3 b1 p1 q0 P* P+ d10 Qr P+ d10 d01 d10 Q>2 d02 d20 d02 d02 T0 Qr Q>1 d02 d21 T1 d12 d21 "
       "x2[0,1,0] Q* d11 d20 d21 d01 d11 Q>0",
       false},
      // P moves n1 -> the basic node (n0) -> n2, Q n2 -> n1 -> n0, and n1
      // is lost: Q's first proxy on n2, waiting for its answer, its self
      // gone with n1, had P's 1 straight from n0, a route no event named,
      // and has n0 hear it and that self dead. Behind that word come n2's
      // announcements of P's proxy on n0, after the event from n1 that
      // re-points Q there at that proxy, and Q ends at them.
      {"n3 b0 p1 q2 P>0 Q>1 d10 T0 P+ d21 P>2 d12 d21 d02 d02 d01 d21 d10 T1 Q>0 d02 d22 d21 "
       "x1[3,0,0] d12 d20 d20 d10 d20 T3 d20 d20",
       false},
      // Q moves n2 -> n4 -> n1 -> n4, P stays on the basic node (n0), and n1 is
      // lost: Q's proxy on n4, its self gone with n1, is announced dead before
      // the event of Q's first proxy, passed on by n1, re-points P at it, and
      // nothing after ended P. That first proxy staying for its answer, which
      // comes behind the event, and telling n0 then that the self is dead mends
      // it, but where the answer never comes the proxy is left. So too seed
      // 751,000,180,840 (P fixed, 64:300 companions, failing so from 2), Q
      // moving n3 -> n1 -> n3 -> n1. It ends well.
      {"n5 b0 k100 p0 q2 P+ Q>4 d24 P+ d42 T0 Q>1 d41 d14 T1 d24 Q* d41 d41 Q>4 d14 d10 "
       "x1[2,0,0,0,0] d12 T2",
       false},
      // Still open, the same with both nodes that knew lost: P moves n1 ->
      // the basic node (n0), Q n0 -> n2 -> n0 -> n2, and n1 is lost, then
      // n2. n2 ends Q at the loss and announces Q's proxy on n0 dead, which
      // n0 hears before the event of Q's first proxy, passed on by n1,
      // re-points P at it; the rest n2 wrote went with it, and n0 keeps no
      // memory of the word (a listed limit; seed 1,380,000,029,848, P
      // moving).
      {"n4 b0 p1 q0 Q+ d01 Q+ Q>2 d02 P>0 T0 Q>0 d20 d02 d10 d20 d20 T2 d02 d20 T1 d01 d01 d01 "
       "Q>2 d02 d20 d01 d02 P* d10 x1[4,0,0,0] d12 d10 d10 x2[2,0,0,0] d13",
       true},
      // Still open, the same re-pointed on past that proxy at a self on a
      // node its node saw lost: n3 of the basic forms. P moves n0 -> n1 ->
      // n3, Q n1 -> n3 -> n2, and n1 is lost, its channel to n3 keeping P's
      // carrier and two events, then n2. At n2's loss n3 erases Q's proxy
      // there, its self on n2, and announces it; it then takes P up, and the
      // event of Q's first proxy, passed on by P's proxies on n0 and n1,
      // re-points P at the erased proxy, and that proxy's own event, passed
      // on by Q's self on n2 and P's proxy on n1, past it at Q's self on n2,
      // which those forms never look at again; n1's loss touches nothing P
      // points at. P's answer goes to the erased proxy beside it, and no
      // node that reads more holds or heard of P or of Q's self on n2: P's
      // proxy on n0 went at its answer before the losses (a listed limit;
      // seed 2,690,000,180,632, P moving, with 0, 1, 63 or 64 companions).
      {"n4 b3 p0 q1 P* d01 d10 d01 d10 d00 d01 P+ Qr d01 P+ d01 P+ P>1 Q>3 d01 d01 d10 d01 d13 T1 "
       "T0 d31 d11 P+ d13 P>3 d13 d13 d13 d30 d13 d01 Qr Q>2 d32 d30 d23 d32 d13 d21 "
       "x1[0,0,0,3] d10 d13 x2[0,0,0,0] d23 d13 d30 T2 d03 d13",
       true},
      // P stays on the basic node (n3), Q moves n2 -> n4 -> n2 -> n0, and
      // n4 is lost, then n2: Q's self on n2 passes on the event of Q's first
      // proxy, which re-points P at Q's proxy on n4 after n3 saw n4 lost,
      // and those forms never look at it again. Q, come to n0 from n2 with
      // nothing sent, ends there and tells P by a closing at 0 besides the
      // announcement, which names no port P points at (CameFromLostToBasicPeer,
      // nothing sent).
      {"n5 b3 p3 q2 Q>4 d24 T0 Q>2 d42 d42 d24 x4[0,0,1,0,0] d43 T1 d42 Q>0 x2[2,0,0,1,0] d20 "
       "T2",
       false},
      // Still open: the same where Q sends 1 from n2 first, which P reads: a
      // closing from n0 counting it may leave P waiting where it went with
      // n2, and the announcement names no port P points at (seed
      // 755,000,097,364, P fixed, 64:300 companions, failing so with none).
      // Held open by the exact-count end and by the port re-pointed at a
      // proxy announced dead (Listed limits).
      {"n5 b3 p3 q2 Q+ d23 Q>4 d24 T0 Q>2 d42 d42 d24 x4[0,0,1,0,0] d43 T1 d42 Q>0 x2[2,0,0,1,0] "
       "d20 T2",
       true},
      // Kept by DeadAnnouncedInStead: P moves n1 -> the basic node (n2) -> n0
      // and Q n2 -> n0 -> n2, and n1 is lost with 116 companions. Without it, P
      // was never told from 64 companions and was told with 63, so what told it
      // rested on how much a node remembered (seed 774,000,019,590, P moving,
      // 64:300 companions). announced_in_stead_ keeps the death announced in
      // the basic node's stead apart from the companions' broadcasts, and the
      // script ends well from 0 to 300 companions.
      {"n3 b2 k116 p1 q2 P>2 Q>0 d12 d21 d20 d02 T1 Q>2 d02 d12 d20 d22 d20 d02 T0 d02 d20 d02 "
       "d21 d21 x1[0,0,2] d12 d12 d12 P>0",
       false},
      // Still open, the same way: P moves n0 -> n1 -> the basic node (n0),
      // Q n1 -> n3 -> n2, and n1 is lost, then n2: Q's proxy on n3, told by
      // Q on n2 that the far end is gone, ends and is announced dead before
      // the event of Q's first proxy, which n1 sent before it went,
      // re-points P at it (seed 751,000,137,723, P moving; 774,000,140,078
      // is of the same shape, with Q on the basic node).
      {"n4 b0 p0 q1 P>1 d01 d10 T0 d01 d11 Q>3 d13 d10 d31 T1 d13 P>0 Q>2 d31 x1[2,0,0,1] d12 d32 "
       "d23 d23 d10 T2 d30 x2[0,0,0,0]",
       true},
      // P moves n1 -> n0, Q n0 -> the basic node (n2) -> n0 -> n2, sending
      // from n0, and n1 is lost: Q's first proxy on n0 ends the pipe, n2
      // hearing P dead in place of the closing, and Q, back on n0 pointing
      // at P, hears nothing of that word: P, ended, is announced dead to
      // every node too, and Q ends.
      {"n4 b2 p1 q0 P>0 Q>2 d10 d02 d01 T1 Q+ d20 Q>0 d10 d00 d02 d02 d20 x1[0,0,0,0] T2 d20 d20 "
       "Q+ d10 Q>2",
       false},
      // Still open: P moves n2 -> the basic node (n0), Q n2 -> n1 -> n4 -> n2,
      // and n1 is lost, then n4: the event of Q's first proxy, passed on by Q's
      // proxy on n4, re-points P at Q's self on n1 after n0 saw that loss,
      // which those forms do without a word; the proxy that named the self went
      // at its answer, so no node that reads more knows where P points (so too
      // seed 460,000,060,697, P moving, its basic node seeing the loss of the
      // self's node ahead of the event). So too seed 320,000,173,602, P moving.
      // It ends well: Q's self, come from the lost node with nothing sent,
      // tells P by a closing at 0 too (CameFromLostToBasicPeer, nothing sent).
      {"n5 b0 p2 q2 P>0 d20 d02 d20 d02 Q>1 d21 T1 d12 Q>4 d21 d14 d14 T2 Q>2 x1[0,0,0,0,4] d10 "
       "d42 d40 T3 x4[0,0,0,0,0]",
       false},
      // Q moves n3 -> the basic node (n2), P n3 -> n1 -> n0, sending 3 from
      // there, and n1 is lost: n0 ends P and announces it dead, which ends Q
      // alone before the 3, forwarded by Q's first proxy on n3, comes. n1 owed
      // that proxy nothing past what came, so Q's node, then every node, hears
      // P dead in place of a closing counting the 3, and Q, moved on or not,
      // ends (LostRouteOwedNothing).
      {"n4 b2 p3 q3 Q>2 P+ P+ P>1 d31 d13 d31 d13 T1 P>0 d10 d01 d10 d03 T2 P+ d32 x1[1,0,0,0] "
       "d23 d03 d13",
       false},
      // P moves n4 -> n3 and Q n1 -> the basic node (n2); P's event re-points
      // Q past P's proxy on n4 at P, which sends Q its 3 straight, and n4 is
      // lost. Q's proxy on n1, which passed Q that event and forwarded P's 1
      // and 2, ends the pipe; n4 owed it nothing past what came, so n2, and
      // every node, hears P dead in place of a closing counting the 2, below
      // what Q read (LostRouteOwedNothing) (seed 520,000,109,190, P moving,
      // 64:300 companions, failing as well with none).
      {"n5 b2 p4 q1 P>3 d43 Q>2 d34 d12 d43 d21 d31 T0 P+ d12 d12 T1 P+ d24 d43 P+ d32 d31 d31 "
       "x4[0,0,0,0,0] d12 d41 d12 Qr",
       false},
      // P moves n1 -> n0 -> the basic node (n1), Q n4 -> n3 -> n2, sending 1
      // to 3 from n3 through P's proxy on n0, which passed P the event
      // re-pointing it at Q there, and 4 from n2 straight to P; n4 is lost.
      // The proxy's route at n4, where Q was as P came, has no start, but
      // the one at n3 behind it starts at 1: n4 owed it nothing, and n1
      // hears P's peer there, Q's proxy on n3, dead in place of a closing
      // counting the 3, which came to P after it read the 4 and left it
      // waiting (LostRouteOwedNothing, no start; seed 550,000,012,797, P
      // moving, 64:300 companions, the shrunk form failing so with none).
      {"n5 b1 p1 q4 P>0 d10 d01 d10 d04 T0 P>1 d01 Q>3 d10 d43 T2 d34 d43 d30 d01 d14 Q+ Q* Q* "
       "d43 d30 d30 d01 Q>2 x4[0,0,0,0,0] T1 d30 d01 d32 T3 Q+ d40 d01 d21 d01 d23 Pr d02",
       false},
      // P moves n2 -> n3, Q n4 -> the basic node (n0) -> n1 -> n4, and n2
      // is lost. Q's first proxy on n4, in front of Q's self on n0, ends the
      // pipe, and n4 hears P dead in place of a closing
      // (LostRouteOwedNothing). Q's later self comes to n4 after, ends at
      // that word, and passes P the event re-pointing it there; P asks n4
      // whether it holds that port, and told nothing, waited for ever
      // (AskerEndedAsDead) (seed 1,400,000,078,274, P moving).
      {"n5 b0 p2 q4 P>3 d23 Q* d32 d42 Q>0 d23 d40 d04 T0 d40 P+ T1 d34 d40 Q>1 P+ d02 d01 d10 "
       "d23 T2 d23 d01 d13 x2[0,0,0,0,0] d20 Q* d23 Q+ d30 d21 d13 d34 d24 d31 Q>4 d31",
       false},
      // Kept by BrokenChainEndsPointersHere, the proxy's event: the same asked
      // of a port ended at an announcement: the basic node n1. Q moves n0 -> n1
      // -> n0 and P n3 -> n2, and n3 is lost with P's first proxy. Q's first
      // proxy on n0 passes that proxy's plain event, which P passed on, to Q's
      // self on n1, moved on, which passes it to Q on n0 and re-points Q at P.
      // At P's flagged event for the lost proxy the proxy on n0 stops, tells n1
      // straight that P is dead (FinishObserveProxy, selfs_peer_dead_to), which
      // ends nothing there, and answers that nothing more comes, ending P. Q
      // asked n2 whether it holds P (AskPeerHeld), and n2, asked by a port not
      // its peer, said nothing (AskerEndedAsDead): Q waited for ever. P, which
      // passed its proxy's event on, is announced dead as it ends, and Q ends
      // at the word (seed 2,830,000,019,171, P moving).
      {"n4 b1 p3 q0 Q>1 d01 T0 P>2 d10 d32 d23 Q>0 d32 T1 d10 x3[0,0,0,0] d01 d32 d01 d20 d10 "
       "d10",
       false},
      // Still open: Q moves n4 -> n1 -> n3 -> the basic node (n2) as P on n0
      // sends 1 to 3, and n4 is lost. Q's proxy on n1 ends the pipe at 3 and
      // goes as a dead one; its closing reaches Q through Q's proxy on n3.
      // P, pointing at the proxy on n1 still, had passed it the event of
      // Q's proxy on n3 that Q sent from n2 (NoteBasicSelfPointsHere), so at
      // that proxy's death n0 has P announced dead; the word reaches n2
      // ahead of the 3, n2 ends Q at 1 with the 2 unread, refuses the 3,
      // and takes the closing counting it as Q's end, waiting for it (seed
      // 1,400,000,011,423, P fixed; as seed 892,000,030,981). n0 cannot
      // tell whether that proxy on n3 still forwards to Q and will tell it
      // (BasicSelfToldByProxyHere sees only a proxy on its own node), nor
      // n3 that the word went; without it, a self whose proxy was answered
      // and gone hears of the end from nobody when P's peer's node is lost.
      {"n5 b2 p0 q4 Q* d40 Q>1 d41 d14 d41 d10 P* d01 T0 P+ Qr d01 Q>3 d10 x4[0,0,0,0,0] d42 "
       "P+ d41 d13 d13 d30 d40 T1 Q* d01 d02 Q>2 d30 d32 d31 T2 d13 d10 Q* d20 d01",
       true},
      // P moves n2 -> n4 -> the basic node (n3), sending 1 and 2 through
      // Q's proxy on n1, Q n1 -> n3 beside it, and n4 is lost. n2 tells n3
      // straight that P's first proxy there is dead, which ends Q alone
      // ahead of the 1 and 2 and of the events that proxy passed on
      // re-pointing Q at P; the proxy, told by n2 that its answer went to
      // n4, has n3 hear P dead in place of a closing counting the 2, which Q
      // would take as its end and wait.
      {"n5 b3 p2 q1 P>4 d24 T0 Q>3 d13 d31 P* d42 P>3 d41 d43 T2 d24 P* d43 d31 d34 d31 d43 d31 "
       "x4[0,0,0,0,0]",
       false},
      // So too where the proxy's event, passed on by Q, comes to n2 only
      // after P's first proxy there died, and goes no further: Q ended alone
      // at that death, and P, beside Q, still points at Q's proxy on n1,
      // which would wait for an answer that never comes and tell P nothing;
      // at that death, the peer Q passed its event on to, it ends the pipe
      // (OwnEventDroppedAtDeadPeer).
      {"n5 b3 p2 q1 P>4 d24 T0 P+ Q>3 d41 d13 d31 d42 P>3 T1 d43 Q* T2 d24 P* d43 d31 d34 d32 d31 "
       "d43 d31 d24 d43 x4[0,0,0,0,0]",
       false},
      // P and Q move n2 -> n3, Q on to n0 and both to the basic node (n4),
      // and n2 is lost with companions: Q's proxy on n3 sends its event for
      // the lost one and asks again at each companion's death, all ahead of
      // P's 2 toward Q's proxy on n0, still waiting for its answer. There
      // the event ends nothing (MovedSelfsLostEventWaitsAtProxy), else its
      // closing counts the 1 it forwarded, P's, beside Q, counts the 2, and
      // Q waits for it (seed 520,000,057,440, P moving, 64:300 companions).
      {"n5 b4 k256 p2 q2 Q>3 d23 d32 d23 d32 P+ P>3 d23 d23 d32 d23 T0 d33 Q>0 d30 d03 T1 T2 d30 "
       "d30 P>4 Q>4 d04 d40 d34 T3 P+ x2[0,0,0,0,0] d43",
       false},
      // The other way round: Q sends 1 and 2 from n0, P and Q move on to
      // the basic node (n4), and n2 is lost with 3 companions, n3 hearing
      // it before Q's 2 comes. P's proxy on n3, come from n2 but with no
      // peer route there, its self beside Q, stays for its answer
      // (PeerBesideSelfLostNothing, come from there): a closing counting
      // the 1 drops the 2 Q's proxy on n0 sends it after, and P takes Q's
      // own closing, counting the 2, as its end and waits.
      {"n5 b4 k3 p2 q2 Q>3 d23 d32 d23 d32 P>3 d23 d32 d23 T0 d33 Q>0 d30 d03 d30 d03 T1 T2 Q+ "
       "d03 Q* P>4 Q>4 d04 d40 d04 d34 d43 x2[0,0,0,0,0] d43 d21 d10",
       false},
      // So too with no companions: P moves n1 -> n0 -> the basic node (n2),
      // beside Q, come there from n0; Q sends 1 to P's proxy on n0 and
      // moves to n1, which is lost: else that proxy's closing counts the 1
      // and P, its peer gone, waits for it.
      {"n5 b2 p1 q0 P>0 Q>2 d10 d02 d20 d01 d10 d02 d21 d10 T0 d00 T1 P>2 d02 d02 Q* d20 Q>1 "
       "x1[0,0,1,0,0] d20",
       false},
      // Q moves n1 -> n0, P n3 -> the basic node (n2), and n1 is lost: P's
      // proxy on n3, its event gone to P and on toward n1, re-pointed P past
      // Q's proxy there at Q, which passed it that proxy's event straight, and
      // ends the pipe in front of P. Q, pointing at it still, is announced dead
      // as it goes, ending P alone ahead of the 2 the proxy forwarded, which a
      // closing would count; n1 owed the proxy nothing, Q sending from n0 from
      // the first, and n2 hears Q dead in its place (LostRouteOwedNothing) (so
      // too seed 452,000,092,658, P moving, also with 64:300 companions).
      {"n4 b2 p3 q1 P>2 Q>0 d10 d32 T0 d23 d01 T1 P+ d10 d03 d32 Q* Q+ d03 d03 Q+ d32 x1[0,0,0,0] "
       "d32 d13",
       false},
      // P moves n0 (basic) -> n2 -> n1, Q n3 -> n0, and n2 is lost: Q's
      // proxy on n3, having forwarded nothing since Q went, re-pointed Q at
      // P on n1 past P's proxy on n2, and its own event, through n2,
      // re-pointed P at Q, so P sent Q straight the 1 Q read; n0 hearing P
      // dead ends Q after it, and a closing counting nothing behind the
      // word would leave Q waiting below what it read.
      {"n4 b0 k68 p0 q3 P>2 d02 d20 T0 d02 d23 d30 P>1 Q>0 d30 d03 T2 Q+ d01 d10 d30 Q+ d21 T1 "
       "d12 d21 d13 d30 h13 d02 d02 d02 d21 d21 d21 d21 P+ d10 d10 Qr x2[0,5,0,0] d23 d23 d20 "
       "d20 u13",
       false},
      // As there, but Q moves on to n1 before n2 is lost: the word to n0 ends
      // nobody; P is heard dead by every node too, and Q, which points at it,
      // ends (LostRouteOwedNothing).
      {"n4 b0 k68 p0 q3 P>2 d02 d20 T0 d02 d23 d30 P>1 Q>0 d30 d03 T2 Q+ Q>1 d01 d10 T3 d30 Q+ "
       "d21 T1 Q* d12 d12 d02 d21 d13 d30 d12 x2[0,5,0,0]",
       false},
      // P moves n3 -> n2 and Q n1 -> the basic node (n0) -> n2 -> n0, and n3
      // is lost: the event of P's proxy there, which P passed on to Q's first
      // proxy on n1, re-points Q at P, while P's flagged event finds that
      // proxy gone and is answered that nothing more comes. That proxy, which
      // n3 owed nothing, has every node hear P dead as it ends, and Q, which
      // its closing would miss, ends (LostRouteOwedNothing) (so too seed
      // 320,000,179,757, also with 64:300 companions, P moving).
      {"n4 b0 p3 q1 P+ P* Q>0 d10 d31 P+ d31 d31 d01 d10 d10 d10 P>2 d32 T0 d23 Q+ d32 d10 Q>2 "
       "T1 d02 d21 d10 d02 x3[0,0,0,0] d31 T2 d10 d32 d10 d20 Q>0 d10",
       false},
      // Q moves n1 -> n2 -> n0 -> n3, P n2 -> the basic node (n3), Q sends 2
      // from n0, and n1 is lost: P's proxy on n2 owes its closing, the only
      // later route past n1 being Q's proxy on n2 itself, which sends only
      // through it; hearing Q's self on n0 dead would miss P, re-pointed on.
      {"n4 b3 p2 q1 Q>2 d12 d21 d12 T0 P>3 d22 d23 d32 Q>0 d23 d20 d23 T2 d02 Q* Q+ d32 "
       "x1[0,0,1,0] d02 Q>3 d13 d20 d20 d03 d03 d02 d20 d02 d30 d23 d32 d23 d03 d03",
       false},
      // Still open: Q moves n0 -> n1 -> n0 -> the basic node (n2), beside P,
      // which sends 1 and moves to n1, and n1 is lost: n2 ends P's proxy and Q,
      // its peer, alone, refusing the 1 that Q's proxy on n0, come from n1,
      // forwards after, and that proxy's closing counts it. Whether P had gone
      // on to n1 or stood beside Q, sending it straight what a closing must
      // count, is nothing that proxy holds at the loss: only n2's announcement
      // of P's proxy, later, says. So too seed 300,000,025,453, also with
      // 64:300 companions, P moving. n2 hearing P's proxy dead where it is
      // still the peer Q's proxy on n0 gave Q ends it, but leaves other pipes
      // never told (seeds 301,000,035,598, P moving, and 361,200,178,680, P
      // fixed, 64:300 companions).
      // Held open by the exact-count end (Listed limits).
      {"n3 b2 p2 q0 Q>1 P+ d01 d10 T0 d01 Q>0 d20 d10 T1 d01 P>1 Q>2 d01 x1[2,0,0] d02", true},
      // Still open: P moves n1 -> the basic node (n0), Q n2 -> n0 beside it,
      // and n1 is lost once n0 has re-pointed them at each other: Q's proxy
      // on n2, waiting for its answer, ends the pipe in front of Q,
      // announcing P's proxy on n1 and then Q dead; n0 ends P, which points
      // at Q, and never Q, whose own announcement ends only those pointing
      // at it. Sending Q the closing as well mends it, but where Q ended
      // alone at the loss short of what the proxy forwarded, Q waits for
      // that (the row "n3 b2 p1 q0 P+ Q>2 x1[1,0,0]"), and at the loss the
      // proxy holds nothing that tells the two apart. Nor only where it
      // forwarded nothing since Q went: P, beside Q, may have sent it
      // straight what that closing does not count (this seed unshrunk; and
      // 550,000,118,032, P moving, where Q sends P 1 so). So too, the sides
      // the other way, seed 789,000,091,686, P moving.
      // Held open by the exact-count end (Listed limits).
      {"n3 b0 p1 q2 P>0 Q>0 d20 T1 d02 Q* d20 d01 d01 d10 T0 d10 d01 d10 d10 x1[1,0,0] d12 d10",
       true},
      // Still open: so too where Q moves n0 -> the basic node (n3) and P n4
      // -> n1 -> n3 beside it, P's answer to Q's proxy on n0 lost with n4.
      // So too seed 290,000,066,448, P moving.
      {"n5 b3 p4 q0 Q>3 d03 d30 d03 d34 P>1 d41 d14 T1 d41 P>3 d13 d13 d31 d34 d41 "
       "x4[0,0,0,1,0]",
       true},
      // Still open: P on the basic node (n1) sends 1 and 2; Q moves n0 -> n1 ->
      // n3 -> n2, and n3 is lost: the plain event of Q's first proxy, on n0,
      // which Q passed on from n2 before it heard of the loss, re-points P at
      // Q's proxy on n1 just after the closing from n0 let that proxy go; n1
      // keeps no word of a proxy gone, and no node that reads more knows which
      // came first. So too seed 280,000,184,174, P moving. It ends well: Q's
      // self, come from the lost node with nothing sent, tells P by a closing
      // at 0 too (CameFromLostToBasicPeer, nothing sent).
      {"n4 b1 p1 q0 Q>1 d01 P* P+ T0 d10 Q>3 d13 T1 Q>2 d32 d31 d13 d23 d32 d32 d01 d21 d13 d10 "
       "d21 d01 d32 d01 d10 x3[0,0,0,0] d32 d20 d10 d10 d01 d01 d01 d21",
       false},
      // P moves n0 -> n2 -> the basic node (n0), Q n3 -> n2 -> n4 -> n0,
      // beside P, and n3 is lost: P's proxy on n2 ends the pipe in front of
      // P and goes as a dead one does while Q's 1, sent from n4 to it, is on
      // its way, and n2 drops it. Q's proxy on n4, which re-pointed Q past
      // that proxy after sending the 1, stops the lost one's event and has
      // n0 hear P and then Q dead, not pass Q a closing that Q would pass
      // on to P counting the 1 (BothEndsBesideHearEachOtherDead, sent before
      // it followed).
      {"n5 b0 p0 q3 P>2 d02 T0 d20 P>0 d20 T1 d02 P+ d03 Q>2 d32 d23 T2 d20 d03 d32 Qr Q>4 d24 "
       "T3 d02 d32 d20 d32 d03 d24 d40 d24 d32 Q* Q>0 x3[0,0,0,0,0] d02 d24 d20",
       false},
      // Still open, the sides the other way: Q moves n1 -> the basic node
      // (n4), P n3 -> n2 -> n4 beside it, and n3 is lost: P sends 1 from n4
      // to Q's proxy on n1, which ends in front of Q at the loss, goes as a
      // dead one does, dropping it, and has Q announced dead; P's proxy on
      // n2, at that word, passes P a closing, and P passes Q one counting
      // the 1, which Q waits for. That 1 went from the self's own node after
      // P's proxy re-pointed P past Q's proxy, nothing at n2 says it was
      // sent, and the closing there comes at a death, not a stopped event
      // (seed 660,000,024,788, P moving).
      // With 63 to 65 companions it still fails: Q is never told.
      {"n5 b4 p3 q1 Q>4 d14 d41 P>2 d32 d23 d32 T1 d14 P>4 d21 d24 d43 d42 T2 d32 x3[0,0,0,0,0] "
       "P+ d24",
       true},
      // So too where the retries of the proxy Q's proxy on n4 came from,
      // the lost one's new self, name it: the lost one's event, from that
      // self, ends nothing at Q's proxy on n4, still waiting for its answer
      // (MovedSelfsLostEventWaitsAtProxy). The proxy of the end Q's 1
      // carried asks again at the death of Q's proxy on n4, which sent it
      // (AskAgainAtDeadPort, carrier). The deliveries after the loss are
      // written out: left to the drain, n2's word that it no longer holds
      // the port an event came for (PassedOnToGoneTellsProxy) shifts them
      // to an order that, without that word, fails as well (P never told).
      {"n5 b0 p0 q3 P>2 d02 T0 d20 P>0 d20 T1 d02 P+ d03 Q>2 d32 d23 T2 d20 d03 d32 Qr Q>4 d24 "
       "T3 d02 d32 d20 d32 d03 d24 d42 d40 d24 d40 d32 Q* Q>0 x3[0,0,0,0,0] d02 d31 d32 d24 d40 "
       "d24 d40 d02 d20 d24 d30 d40 d42 d02 d24 d34 d20 d24 d42 d04 d24 d40 d42 d00 d20 d01 d42 "
       "d02 d04 d24 d24 d42 d02 d24 d42 d20 d24 d42 d20 d02 d01 d04 d20 d24 d20 d24 d42 d44 d20 "
       "d24 d20 d02 d42 d01 d40 d42 d04 d40 d20 d20 d02 d04 d01 d40 T4 Pr Qr",
       false},
      // The same where n4 hears the lost one's event before n0's word that
      // Q's self there is taken: Q's proxy on n4, buffering, not yet waiting
      // for an answer (MovedSelfsLostEventWaitsAtProxy), ends in front of its
      // self; a closing there, passed on by Q, would count the 1 Q sent from
      // n4 to P's proxy on n2, which ended in front of P at the loss
      // (EndsInFrontOfBasicPeer) and dropped it. n0 hears P and then Q dead
      // (BothEndsBesideHearEachOtherDead, sent before it followed).
      {"n5 b0 p0 q3 P>2 d02 T0 d20 P>0 d20 T1 d02 P+ d03 Q>2 d32 d23 T2 d20 d03 d32 Qr Q>4 d24 "
       "T3 d02 d32 d20 d32 d03 d24 d42 d40 d24 d40 d32 Q* Q>0 x3[0,0,0,0,0] d02 d31 d32 d24 d40 "
       "d24 d40 d24",
       false},
      // P moves n1 -> the basic node (n0), Q n2 -> n0 beside it, and n2 is
      // lost: P's proxy on n1, Q's 1 come from n0 behind its route at n2,
      // lost nothing and stays for its answer rather than close P counting
      // the 1, short of the 2 Q sent P straight (PeerBesideSelfLostNothing).
      {"n3 b0 p1 q2 Q>0 P>0 d20 T0 d02 d20 Q* d01 d01 d10 d10 d01 d10 d10 d10 T1 d00 Q* x2[0,0,0] "
       "Pr",
       false},
      // P moves n1 -> n0 -> the basic node (n2), Q n2 -> n0 -> n2 beside P
      // -> n0, and n1 is lost with 210 companions: P's proxy on n0, come
      // from n1, still ends in front of P with a closing, which follows Q as
      // it moves on; staying (PeerBesideSelfLostNothing), it later had n2
      // hear Q's proxy there dead in the closing's place, ending nobody.
      {"n4 b2 k210 p1 q2 Q>0 d20 d02 T0 d20 Q+ d01 d01 P>0 d10 Q>2 d02 d20 d01 d02 d10 d10 T1 d00 "
       "P>2 d02 d02 T2 d20 d21 d10 Q* x1[0,0,0,0] d02 d12 Q>0 d02",
       false},
      // P moves n3 -> n1 -> the basic node (n2), Q n1 -> n2 beside P -> n0,
      // and n3 is lost with 226 companions: P's proxy on n1, come from n3,
      // ends P at the loss, so Q's proxy there ends too, its closing
      // following Q; staying (PeerBesideSelfLostNothing), it would hear P
      // dead later and have n2 told so in the closing's place, ending nobody
      // once Q had moved on.
      {"n5 b2 k226 p3 q1 P>1 d31 T0 d13 d31 P>2 d12 d21 Q>2 d11 d12 T1 d21 d12 P+ d12 d12 d21 d12 "
       "T2 d21 d22 x3[0,0,0,0,0] d32 d31 d21 d21 Q>0",
       false},
      // P moves n1 -> n3 -> n0, Q n1 -> n2 -> the basic node (n1), and n3 is
      // lost: Q's proxy on n2 passed Q the plain event re-pointing it past P's
      // self on n3 at P on n0, and then that self's flagged event stops at it;
      // n1 saw the loss first and ended Q alone, refusing P's 1 and 2, which
      // the closing P sends through that proxy counts. Having n1 hear P's lost
      // self dead in place of the closing mends it, but where the plain event
      // came first, Q, re-pointed at P, ends at nothing (seeds 300,000,057,347,
      // P moving; 311,000,159,006, P moving, 64:300 companions). Hearing P dead
      // there instead, where that proxy re-pointed Q past the lost self at it,
      // traded 391,000,004,470 (P moving, 64:300 companions). It ends well.
      {"n4 b1 p1 q1 P>3 Q>2 d13 d31 T0 d13 d12 d21 d12 T1 d31 P+ Q* d31 d12 d21 d21 P+ d13 d13 "
       "Q>1 d21 d12 d31 d12 d12 d31 d31 d21 d12 Pr P>0 d13 d30 d03 x3[1,0,1,0] d30 d30 d31 d02",
       false},
      // P moves n0 -> n3 -> the basic node (n1), Q n2 -> n0, and n2 is lost:
      // Q, re-pointed at P by the event of P's proxy on n3 that P passed
      // on, had sent its 1 to that proxy. Q's flagged event for its lost
      // proxy stops at that proxy, still waiting for its own answer, which
      // stays to forward the 1 and tells Q that nothing more comes; Q's
      // closing, counting the 1, ends P after it. Ending there, with a
      // closing counting nothing, the proxy would drop the 1 and P wait for
      // it (LostProxysSelfWaitsAtProxy) (so too seed 350,000,167,155, P
      // moving).
      {"n4 b1 p0 q2 Q>0 d20 d02 d20 d00 P* P>3 T0 d03 d30 d03 d00 d00 d30 T1 P>1 d00 d31 d13 "
       "x2[0,0,0,0] d20 d21 d03 Q*",
       false},
      // So too with P's proxy on n3 still standing to forward the 1: Q's
      // closing ends P well, where announcing Q dead in its place would
      // reach n1 ahead of the 1 and end P alone, that proxy's closing
      // counting the 1 leaving P waiting; the answer Q hears is the same
      // either way (seed 350,000,167,155, P moving, shrunk as a schedule
      // that announcement ends badly).
      {"n4 b1 p0 q2 Q>0 d20 d02 d20 d00 P>3 T0 d03 d30 d03 d30 T1 P>1 d00 d03 d31 d13 Q+ "
       "x2[0,0,0,0] d20 d31 d10 d03",
       false},
      // P stays on the basic node (n2), Q moves n4 -> n3 -> n2 beside it,
      // and n4 is lost: Q's proxy on n3, having passed P the event that
      // re-points P at it, ends in front of Q's new self and goes as a
      // dead one; its broadcast, by the broker, reaches n2 ahead of that
      // event, so n2 hears the death straight too, behind it, and ends P.
      {"n5 b2 p2 q4 P+ d24 P+ Q>3 d24 d43 d34 d43 T0 d43 Q* x4[0,0,0,1,0] d43 Q>2 d43 d30 d02 "
       "d32 d32",
       false},
      // Q moves n0 -> n2 -> the basic node (n4) -> n3, P n1 -> n2 -> n0,
      // and n1 is lost with nothing sent: Q's proxy on n2, holding the
      // answer to the event of Q's proxy on n4, ends as Q's closing removes
      // P's proxy beside it, and sends on the answer it holds as it is:
      // that proxy is asked again, and nothing is left.
      {"n5 b4 p1 q0 P>2 d12 d21 d12 d20 T0 Q>2 d02 x1[0,0,0,0,0] T1 Q>4 P>0 d24 T2 Q>3", false},
      // Q moves n2 -> n4 -> the basic node (n1) -> n0, beside P, and n2 is
      // lost after P sent 3, one carrying a port. Q's proxy on n4, holding
      // the answer to the event of Q's proxy on n1, goes as a dead one while
      // its own event, sent on again, re-points P at that proxy: answered
      // with the 3 it forwarded, that proxy went, and P, ended by the
      // announcement, sent its closing to it gone: Q was told by nobody.
      // It is asked again instead (seed 1,800,000,010,721, P fixed).
      {"n5 b1 p0 q2 P+ d02 P+ d02 Q>4 d24 d42 T0 Q>1 d41 d14 T1 d41 d10 Q>0 d10 d02 d24 d41 d01 "
       "d10 d24 d41 d10 d24 d10 d41 d10 P* d00 d00 d02 d02 d02 d24 x2[0,0,0,0,4] d21 d24 d23",
       false},
      // P moves n0 -> n1 -> the basic node (n2), Q n3 -> n2 -> n0 -> n2,
      // and n3 is lost with 70 companions: P's proxy on n1 ends the pipe in
      // front of P's new self and goes as a dead one. Q, taken up on n0
      // pointing at that proxy once the companions' deaths pushed it out of
      // n0's memory, asks n1 whether it holds it and moves on to n2, which
      // takes it up after the broadcast, before the answer that it does
      // not: the proxy Q left on n0 takes that answer as the death, and n2
      // hears it straight (NotHeldReachesMovedOnProxy).
      {"n4 b2 k70 p0 q3 Q>2 d32 d23 T0 P>1 d32 d01 T1 d20 d01 d10 d01 P>2 x3[0,0,0,0] d12 "
       "d31 d20 d32 d20 Q>0 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 "
       "d20 d20 d10 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 "
       "d20 d10 d20 d20 d10 d10 d20 d20 d20 d10 d20 d10 d10 d20 d20 d20 d10 d20 d20 d20 d10 "
       "d20 d20 d20 d20 d10 d20 d10 d20 d20 d10 d10 d20 d10 d20 d20 d20 d20 d20 d20 d20 d20 "
       "d20 d20 d20 d20 d20 T3 Q>2",
       false},
      // P moves from the basic node (n0) to n4, Q n2 -> n0 beside P's proxy
      // there, and n2 and n4 are lost: P, its peer lost, has n4 announce
      // that proxy dead in n0's stead and tell it the end, which reach n0
      // ahead of Q's carrier; n0 takes Q up pointing at the proxy gone,
      // keeping no memory of the death, and no other live node holds
      // anything of the pipe. The word n4 sent again behind the end ends Q
      // (DeadToldAgainBehindClosing).
      {"n5 b0 p0 q2 Q+ P>4 Q+ d04 d40 d20 d04 Q>0 d04 x2[2,0,0,0,0] d24 x4[36,0,0,0,0] d40 d40 "
       "d40 d20 d20 T1 Q+",
       false},
      // Still open: the same with every word ahead of Q's carrier. P,
      // carrying a port, moves n0 -> n1 and Q n3 -> n0, and n3 is lost with
      // Q's carrier, then n1. n1's words at n3's loss (the proxy's end, P's
      // announcement, the word sent again behind the end) reach n0 before Q
      // comes pointing at P's proxy, and n0 drops the proxy keeping no memory; n1 is then lost, and no
      // word of it tells Q. Holding P's announcement back keeps the proxy
      // standing, but where Q was re-pointed at P and moved on to n0 that
      // announcement is the only thing that tells Q, and P cannot tell the
      // two apart (seed 1,830,000,016,076, P moving, 64:300 companions).
      {"n4 b0 p0 q3 P* P>1 d01 d03 Q+ Q>0 d30 d10 x3[2,0,0,0] d01 d31 d10 d30 d10 d10 d10 d30 T1 "
       "x1[95,0,0,0]",
       true},
      // P is announced at the loss: P moves from the basic
      // node (n0) to n2 and passes its proxy's event on to Q on n3, which
      // answers, re-pointed at P, and moves to n0; n3 is lost, and Q's 1
      // reaches P through the proxy before n2 hears of it. Only P's
      // announcement at the loss tells Q, the proxy answered and gone (seed
      // 1,910,000,016,219, P moving).
      {"n4 b0 p0 q3 P>2 d02 Q* d20 d02 d23 d30 d30 Q>0 d30 T1 x3[2,0,2,0]", false},
      // So too with nothing come through the proxy: Q's 1 goes straight to
      // P, and the proxy's node, silent since the event, says nothing of
      // the answer that re-pointed Q at P.
      {"n4 b0 p0 q3 P>2 d02 d20 d02 d23 Q+ Q>0 d30 d30 T1 x3[0,0,1,0]", false},
      // So too with the event re-pointing a self gone on from the lost node:
      // Q moves from the basic node (n3) to n0 and passes its proxy's event
      // to n1, which P has left for n3; P's proxy passes it on to P there, P's
      // 1 and 2 reach Q through Q's proxy, and n1 is lost. Only Q's
      // announcement at the loss tells P (seed 530,000,022,426, P moving).
      {"n4 b3 p3 q3 P>1 d31 d13 T0 Q* d31 Q>0 P* d30 d13 d03 P+ d30 d31 P>3 d30 d13 d13 d01 "
       "x1[0,0,0,3] d13 d13 T2",
       false},
      // Q moves n3 -> n4 -> n2 -> the basic node (n1), and n3 and n4 are
      // lost with 213 companions: Q's proxy on n2, come from n4, ends the
      // pipe in front of Q's new self, n1 hearing P dead in place of the
      // closing, and goes as a dead one; n1 passes P that proxy's event,
      // re-pointing it at the self, only after the broadcast reached n0,
      // whose memory of the dead the companions' deaths filled, and n1
      // cannot say whether it holds the self. P asked n2 whether it holds
      // that proxy, and ends at the answer that it does not
      // (NotHeldPastRepointed).
      {"n5 b1 k213 p0 q3 Q>4 d34 d43 d34 T0 x3[0,0,0,0,0] d32 d20 d31 d34 d40 Q>2 d20 "
       "x4[214,0,1,0,0] d42 T1 d41 Q>1 d21",
       false},
      // Q moves n3 -> the basic node (n0) -> n3, P n2 -> n1 -> n0, and n2 is
      // lost: Q's proxy on n3 ends in front of Q's self on n0, which moved
      // on back to n3, and has n0 hear dead the peer that self was
      // re-pointed at, P's proxy on n1. Q, on n3 and pointing at that proxy
      // too, ends with a closing to it, and Q's proxy on n0 hears one after
      // what it forwarded (LaterSelfHereEnds).
      {"n4 b0 p2 q3 P>1 Q>0 d21 d12 d30 T1 d21 T0 d13 d03 d30 P>0 Q>3 d03 x2[0,2,0,0]", false},
      // Q sends 1 from the basic node (n0) and moves to n2, P n0 -> n1 -> n0,
      // and n2 is lost, then n1: n0 ends Q's proxy there alone at the first
      // loss, and n1, the word of it still on its way there, sends P back
      // pointing at that proxy; n1 is lost next, and n0, the only node left,
      // took P up pointing at a proxy it ended, telling it nothing: no live
      // node that reads more holds any of the pipe. So too seed
      // 350,000,063,628, P moving, which now ends well by the death told again
      // behind the closing (DeadToldAgainBehindClosing).
      {"n3 b0 p0 q0 Q* Q>2 d02 T0 d20 P>1 d01 T1 Q* d20 d10 x2[1,0,0] d01 d21 d20 d10 P>0 d01 "
       "x1[10,0,0] d10 d10 d10 T2 P+",
       false},
      // Still open, the same where the basic node hears the end from a
      // node that reads more: Q moves from the basic node (n2) to n3, P
      // sends four from n4 and moves n4 -> n2, and n4 is lost, its channel
      // to n2 keeping P's 3, 4 and carrier, then n3 with Q. At n4's loss
      // n3 ends Q and tells n2 of it (Q dead to n2 straight, a closing to
      // Q's proxy there, that proxy announced dead), and n2 ends the proxy
      // and has its death go round; only then does n2 take P up, pointing
      // at it, telling P nothing: no live node that reads more holds any of
      // the pipe. With every node basic P is left so too where n2 ends the
      // proxy at n3's loss before it takes P up ("n5 B p4 q2 P* P+ d42 Q>3
      // d23 d32 d23 d24 P* d32 d42 P+ d42 P>2 d23 d42 x4[0,0,3,0,0]
      // x3[0,0,0,0,0] d32 d20 d02 d02 d42 d42 T1 P+"), which this script's
      // replay with every node basic does not reach (seed 2,400,000,185,118,
      // P moving; so too with 1, 63 and 64 companions).
      {"n5 b2 p4 q2 P* P+ d42 Q>3 d23 d32 d23 d24 P* d32 d42 P+ d42 P>2 d23 d42 x4[0,0,3,0,0] "
       "d43 d32 d32 d42 d30 x3[4,0,2,0,0] d20 d32 d02 d02 d42 T1 P+",
       true},
      // The same with P taken up before n0 hears of n1's loss, which the
      // schedule above, with fewer words from n1, no longer reaches.
      {"n3 b0 p0 q0 Q* Q>2 d02 T0 d20 P>1 d01 T1 Q* d20 d10 x2[1,0,0] d01 d21 d20 d10 P>0 d01 "
       "x1[10,0,0] d10 T2 d10 d10 P+",
       true},
      // P and Q on the basic node (n0); P moves to n2, Q to n1 and back to
      // n0, and n2 is lost: the event of P's proxy on n0, naming P on n2,
      // reaches Q's proxy on n1 once Q has gone back, and stops there, n0
      // hearing P's proxy dead in place of a closing: Q points at it, which
      // n0 dropped at n2's loss. n1 is lost once six of its events are out,
      // and that word, ahead of the announcements of Q's proxies, is one.
      {"n3 b0 p0 q0 Q* P>2 d02 d20 d02 d02 x2[2,0,0] d20 d21 Q>1 d01 d20 T1 d20 Q* Q* d10 Q>0 "
       "d01 x1[6,0,0] d10 d10 d10 T2 d10 Q+",
       false},
      // P moves n3 -> the basic node (n2) -> n0, Q sends 1 and moves n1 ->
      // n0 -> n1 -> n0 beside it, and n3 is lost: a flagged event stops at
      // Q, whose peer is P's proxy on n2, and Q is announced dead in place
      // of the closing; P, re-pointed at Q, ends with it, as the broker (n0)
      // hears nothing of its own broadcast.
      {"n4 b2 p3 q1 P>2 d32 d23 d32 d21 Q+ d12 Q>0 T0 d10 T1 P>0 Q>1 d01 d01 x3[0,0,0,0] T3 d10 "
       "Q>0",
       false},
      // P moves n2 -> the basic node (n1), Q n2 -> n3 -> n0, and n2 is lost;
      // Q sends 1 from n0 by P's proxy on n2 and moves on to n4 as n3 is
      // lost: Q's self on n0 ends, announced dead, and P ends alone at it.
      // The flagged event of Q's lost proxy on n3 then reaches Q on n4, which
      // is announced dead to P's node in place of telling P again by a
      // closing counting the 1 that went with n2, which P would wait for.
      {"n5 b1 p2 q2 P* Q>3 d23 d32 T0 Q>0 d30 d03 P>1 T1 d23 d21 d12 T2 d23 d30 d21 d30 d12 d30 "
       "d02 d23 d02 d03 x2[0,2,0,0,0] Q+ d30 d21 d21 d20 x3[0,0,0,0,0] Q>4 d30",
       false},
      // Q on n2 sends 1, 2 and 3 and moves to the basic node (n0), then on to
      // n1 beside P, and n2 is lost with the 3: the event of Q's proxy on n2
      // came through n0 with no number, so P takes n0 as a route that may
      // send the 3; the event of Q's proxy on n0, passed on by Q beside P
      // naming 4, came straight from n0 behind all Q sent P from there, so
      // that route is spent and P ends after the 2 rather than wait.
      {"n3 b0 p1 q2 Q* d21 d12 d21 d12 d22 Q+ Q* Q>0 d20 d21 d02 d21 d20 T0 Q>1 d01 d01 x2[0,0,0] "
       "d10",
       false},
      // Q moves n2 -> n3 -> the basic node (n2) -> n0, P n1 -> n3 beside Q's
      // proxy there, and n1 is lost with P's first proxy: Q's proxy on n3
      // ends the pipe in front of Q's self on n2, which hears P dead in
      // place of the closing, and P ends. Q, moved on to n0 and pointing at
      // P, hears nothing of that word: P is announced dead to every node.
      {"n4 b2 p1 q2 Q>3 d23 d32 d23 d31 T0 Q>2 d32 P>3 T1 d13 d31 Q>0 T2 d20 d02 T3 d13 d20 Q+ d33 "
       "d32 d20 Q+ d01 x1[0,0,0,1]",
       false},
      // The pipe made on the basic node (n2); Q moves to n0 and back, P
      // n2 -> n3 -> n1, sending 2, and n3 is lost. Q's self on n2 points at
      // P's proxy there, in front of P's proxy on n3: n2 ends Q alone at
      // the loss, refusing the 2 its proxy on n0 forwards. P's flagged event
      // stops at that proxy, which has n2 hear P's proxy there dead rather
      // than close counting the 2 (BasicSelfHearsPeerDead, peer beside it).
      {"n4 b2 p2 q2 Q>0 d20 d02 d20 d02 T0 P>3 d23 Q>2 T1 d02 P>1 d31 d22 d20 T3 P+ x3[0,0,0,0] "
       "d30 d10 P* d10 d32",
       false},
      // The ends settle beside each other on the basic node (n1): P moves
      // there from n2, Q n4 -> n0 -> n1, and n2 is lost. The retry of Q's
      // first proxy stops at Q's proxy on n0, which closes: P, its self's
      // peer, announced dead, would end Q alone.
      {"n5 b1 p2 q4 P>1 d21 T0 d12 d21 d14 Q>0 d40 d04 T1 x2[0,0,0,0,0] Q>1 d24 d40 d40", false},
      // So too with Q moving n2 -> n1 -> n3 -> the basic node (n4), beside
      // P, and n2 lost with 139 companions: the event of Q's first proxy
      // comes from Q's new self, moved on, by Q's own side.
      {"n5 b4 k139 p4 q2 Q>1 d21 T0 d12 Q>3 d21 d13 d13 d31 d34 T1 P+ x2[0,3,0,0,0] Q>4 d41", false},
      // P moves n3 -> the basic node (n1), Q n2 -> n4 -> n0, and n3 is lost. Q
      // ends at the loss and is announced dead; n1 hears it ahead of the event
      // of Q's proxy on n4, which Q passed to P's proxy on n3 and which got out
      // before n3 was lost, re-pointing P at Q after its end. Only that proxy,
      // gone at its self's death, hears from P again, and only a memory of
      // where it forwarded would end P. It ends well.
      {"n5 b1 p3 q2 Q* d23 P>1 d31 d32 d13 T0 Q>4 d24 d31 T1 Q>0 d40 d42 d23 d24 d04 d31 d40 d40 "
       "d03 d31 d12 d24 d40 d03 d31 x3[0,4,0,0,0] d30",
       false},
      // P moves n2 -> the basic node (n0), Q n3 -> n1, and n2 is lost. Q,
      // pointing at P's proxy on n2, ends at the loss and is announced dead;
      // n0 hears it ahead of the event of Q's proxy on n3, which Q passed to
      // P's proxy and which got out before the loss, re-pointing P at Q.
      // Q's proxy, told the far end is gone, goes before P's answer comes,
      // and at that answer has n0 hear Q dead (AnsweredAfterEndTellsPeerDead;
      // seed 720,000,090,242, P moving, also with 64:300 companions).
      {"n4 b0 p2 q3 Q* P+ Q>1 d23 d31 P>0 d13 T0 Q+ d32 d20 d23 d31 T1 d02 d32 P+ d20 d31 d02 d20 "
       "d20 d03 d03 d31 d31 d12 d12 d20 d20 x2[1,0,0,0] d21",
       false},
      // Still open: so too with 154 companions, where that proxy on n4 hears
      // Q dead at the announcement, its event on its way to P by n0 and n3,
      // and the route P sends it by named by n0's event. Keeping that proxy
      // for P's answer all the same, to have n1 hear Q dead behind it, ends
      // P, but fails the two rows after this one (seed 390,000,166,979, P
      // moving, 64:300 companions).
      {"n5 b1 k154 p3 q2 Q* d23 P>1 d31 d32 d13 T0 Q>4 d24 d31 d13 T1 Q>0 d40 d42 d23 d24 d04 d31 "
       "d40 d40 d03 d31 d12 d24 d40 d03 d31 x3[0,4,0,0,0] d30",
       true},
      // Proxies of a sender of the basic forms whose route another node's
      // event named go at their peer's death, not kept for the answer: kept,
      // P never hears the end (seeds 590,000,178,998 and 570,000,154,913, P
      // moving, 64:300 companions).
      {"n5 b4 k282 p3 q0 P>4 d34 d43 T0 d34 d40 Q>1 x3[0,0,0,0,0] d31 d01 T1 Q>0", false},
      {"n5 b2 k275 p4 q3 P>2 d42 Q>0 T0 d24 d42 d23 d30 T1 d03 d30 Q>3 d03 T2 Q>0 x4[25,0,0,0,0] d40",
       false},
      // Still open: the pipe made on the basic node (n1); P sends 1 from n3 and
      // moves on to n0, Q n1 -> n4 -> n1, and n3 is lost with the 1. P, ended
      // at the loss, sends Q a closing counting the 1, which Q takes as its
      // end, waiting for it. P announced dead in its place, where earlier
      // selves sent and it has a lost route, mends this schedule but not the
      // seed it came from. It ends well: P's self on n0 hears that closing as a
      // loss's and passes back no count, announced dead instead
      // (EarlierSelvesSentToBasicPeer, at a loss's closing).
      {"n5 b1 p1 q1 P>3 d13 Q* Q>4 d11 d11 d31 d11 d14 d11 d13 d13 T1 d31 d41 Q+ d14 Q>1 d13 T0 "
       "d41 d13 d31 P* d41 P>0 d14 d30 d13 d41 d03 d30 d30 d30 d31 d30 d04 x3[2,0,0,0,0] d31 d41 "
       "d41 d10",
       false},
      // P and Q on n1; Q sends 1 from n3, still pointing at P's first proxy
      // on n1, and moves on to n2, P n1 -> n2 -> the basic node (n0); n1 is
      // lost with the 1. Q's self on n2, told the pipe ended at the loss,
      // passes back straight to P a closing counting the 1, which P would
      // wait for: it is announced dead in its place, its earlier self having
      // sent something (EarlierSelvesSentToBasicPeer, at a loss's closing;
      // seed 1,120,000,037,818, P moving).
      {"n4 b0 p1 q1 Q>3 d13 d31 P>2 d13 d12 d21 d12 d21 T0 Q+ T1 d13 P+ d31 d12 P>0 x1[0,0,0,0] "
       "d20 T2 d02 d20 d13 Q>2 d32 d03 d32 d23 d32 d32 x2[1,0,0,2]",
       false},
      // Still open: the same seed as it first shrank. The closing counting
      // the 1 goes back by P's proxy on n2, which Q's self named itself to
      // straight from n3, and which passes it on to P ahead of the 1, to
      // come only from its forwarder on the lost n1; n2 is lost before it
      // hears of that loss, and P waits for a 1 gone with n1. Taking that
      // forwarder as bringing nothing once the self's event came straight
      // from its node mends it, but acts too where n2 is never lost, and
      // there leaves P never told (the row below).
      {"n4 b0 p1 q1 Q>3 d13 d31 P>2 d13 d12 d21 d12 d21 T0 Q+ T1 d13 P+ d31 d12 P>0 x1[0,0,0,0] "
       "d20 T2 d02 d13 Q>2 d32 d32 d23 d32 d20 d22 x2[1,0,0,2]",
       true},
      // The same without n2's loss: n2 hears of n1's and P is told. Taking
      // the forwarder on n1 as bringing nothing had P's proxy pass P a
      // closing counting nothing, then Q's self pass back one counting the
      // 1, and P wait for the 1 gone with n1.
      {"n4 b0 p1 q1 Q>3 d13 d31 P>2 d13 d12 d21 d12 d21 T0 Q+ T1 d13 P+ d31 d12 P>0 x1[0,0,0,0] "
       "d20 T2 d02 d13 Q>2 d32 d32 d23 d32 d20 d22",
       false},
      // P on the basic node (n2) sends 1 by Q's first proxy on n1 and moves
      // n2 -> n3 -> n2, Q n1 -> n0 -> n3; Q sends 1 to P's first proxy on
      // n2, which forwards it to P's proxy on n3, and n1 is lost with P's 1,
      // then n3 with Q's. Q's self on n0 ends at the first loss, re-pointed
      // past P's proxy on n3 at P: a closing counting its 1 has P wait for
      // it once n3 is lost; P hears Q announced dead in its place
      // (EarlierSelvesSentToBasicPeer, by a proxy elsewhere; seed
      // 1,120,000,169,906, P moving).
      {"n4 b2 p2 q1 Q>0 d10 d01 d10 T0 P+ P>3 d23 d02 d32 x1[0,0,0,0] T1 d23 d23 P>2 d32 Q+ d23 "
       "d30 T2 d32 P+ d20 d10 Q>3 x3[0,0,0,0]",
       false},
      // P on the basic node (n3); Q moves n2 -> n0 -> n3 -> n1 and n2 is
      // lost. n0 ends the pipe at the loss and announces Q's proxy there
      // dead, which ends P alone; Q sends 1 straight to P, which refuses it.
      // Q, ending at the death of its proxy on n3, would tell P a closing
      // counting the 1, which P takes as its end, waiting for it: Q is
      // announced dead in its place (EndAtGapLeftByLoss, basic peer, sent;
      // seed 1,290,000,028,950, P fixed).
      {"n5 b3 p3 q2 Q>0 d20 d02 T0 d20 d03 x2[1,0,0,0,0] d23 Q>3 d24 d03 T1 Q>1 d31 d20 d13 d04 "
       "d01 T2 Q+",
       false},
      // Still open: P moves n0 -> n3 -> the basic node (n1), Q n1 -> n2,
      // and n3 is lost with P's proxy there. Q on n2 ends at the death of
      // P's proxy on n0, and n2 is lost with all but its words to n1: told
      // that Q is dead in place of the death of Q's proxy there, n1 drops
      // that proxy and announces it itself (TellReferrerPeerGone, basic,
      // told dead first), which ends P if P is taken up there pointing at
      // it before the broker's copy comes back, as in the second row, and
      // else nothing does, as here. P's proxy on n0, its self lost and its
      // answer not come, could announce the peer its self was given dead
      // after itself, but cannot tell this from a pipe whose ends settled
      // beside each other on such a node, which that would end at one end
      // alone (310000010274, 350000012551). So too seed 420,000,196,042, P
      // moving, which now ends well by the death told again behind the
      // closing (DeadToldAgainBehindClosing).
      {"n4 b1 p0 q1 P>3 d03 T0 d30 Q>2 P>1 x3[0,1,0,0] d30 d12 d02 d21 d21 x2[0,1,0,0] d21 d01 "
       "d01 d01 d21 d10 d01 d01 d31 T2 P+",
       true},
      {"n4 b1 p0 q1 P>3 d03 T0 d30 Q>2 P>1 x3[0,1,0,0] d30 d12 d02 d21 d21 d31 T2 x2[0,1,0,0] "
       "d21 P+",
       false},
      // The pipe on n0; P moves to the basic node (n1) and on to n3, Q to n1
      // and on to n2, and n3 is lost with P: Q's first proxy on n0 ends the
      // pipe in front of Q's self on n1, which hears P's first proxy on n0
      // dead in place of a closing, and that proxy closes toward P behind
      // the word. Q, moved on to n2 and pointing at that proxy, hears of
      // neither: the proxy is announced dead to every node.
      {"n4 b1 p0 q0 P>1 d01 Q* T0 P>3 Q>1 d13 d31 d01 T2 d13 x3[1,0,0,0] Q+ Q>2", false},
      // Q moves n1 -> n0, P n2 -> the basic node (n4), and n1 is lost with
      // the 1 P sent Q there: P's proxy on n2, waiting for its answer, ends
      // the pipe in front of P, n4 hearing Q dead in place of a closing,
      // and drops the 1 Q sends it after. Q, ended at the gap and
      // re-pointed past that proxy at P, never heard from that proxy's node,
      // is announced dead in place of a closing counting that 1, which P,
      // ended alone, would take as its end (EndedAtBasicSelf, sent to a
      // proxy; seed 454,000,086,730, P moving). Wherever its pipe ended at
      // such a gap, the word left a side elsewhere told by nobody
      // (370000111442, below).
      {"n5 b4 p2 q1 Q>0 P* d10 d01 T0 P>4 d10 d24 T1 x1[0,0,0,0,0] d02 d24 d42 Q+ P+ d12", false},
      // P moves n2 -> the basic node (n0), Q n1 -> n3, where it sends 1 to
      // P's proxy on n2, and n2 is lost with the 1: n3 ends Q and Q moves
      // on to n4 ended, re-pointed there at P by the event of P's proxy
      // that n3 passes on before n4 hears of n2. Q is announced dead in
      // place of a closing counting the 1, which P would wait for
      // (EndedAtBasicSelf, came ended). With 64 companions, so too where n4
      // has let n2 go as Q comes (seed 783,000,068,077, P moving, 64:300
      // companions).
      {"n5 b0 p2 q1 P>0 d20 d02 T0 Q>3 d13 d20 d31 T1 d01 d13 Q+ x2[0,0,0,0,0] d23 Q>4 d13 d34 "
       "d34",
       false},
      {"n5 b0 k64 p2 q1 P>0 d20 d02 T0 Q>3 P* d13 d20 d31 d01 d13 T1 d01 d13 Q+ x2[0,0,0,0,0] "
       "d23 Q>4 d13 x3[25,0,0,0,3]",
       false},
      // P moves to n1, Q n1 -> n2 -> the basic node (n0), and n2 is lost: n1
      // ends P's proxy on n0 by a closing, and Q, come on from n2 after
      // that, is taken up pointing at it, gone; n1 is lost next, and no live
      // node that reads more knows where Q went. The word that proxy is
      // dead, sent again behind the closing, ends Q
      // (DeadToldAgainBehindClosing).
      {"n5 b0 p0 q1 P>1 d01 Q>2 d12 T1 d10 Q>0 x2[2,0,0,0,0] d21 d10 d10 d10 d20 d10 T2 Q* "
       "x1[1,0,0,0,0]",
       false},
      // P on the basic node (n1); Q moves n3 -> n2 -> n1 -> n4, and n2 and
      // n3 are lost with 215 companions. Q on n4 passes P the event of Q's
      // first proxy, re-pointing P at Q's self on n2, and at that loss
      // tells n1 the self is dead (TellSelfDeadWherePassed), which ends P
      // alone; the event of that self's proxy, on a node lost, which would
      // re-point the ended P past it without a word, stops at Q, which ends
      // (EndWhereStoppedAtBasicPeer, proxy lost).
      {"n5 b1 k215 p1 q3 Q>2 d32 T0 Q>1 d23 d21 d32 T1 d12 Q>4 d14 d21 d14 d41 d14 "
       "x2[0,1,0,0,0] x3[0,0,0,0,0] d41 d30",
       false},
      // Still open: the pipe on n1; P moves to n2 and on to n4, Q to n2 and
      // on to the basic node (n0), and n1 is lost with 259 companions, then
      // n2 before it hears of it. Q comes to n0 after n0 saw that loss,
      // pointing at P's proxy on n1, and n0 ends nobody it takes up so: no
      // live node that reads more knows where Q went.
      {"n5 b0 k259 p1 q1 Q+ Q>2 d12 d21 P* d11 d12 P+ d11 d21 P>2 d12 d21 d12 d12 d21 T0 d11 "
       "d12 T1 d21 d12 P>4 d12 d24 d12 d42 d24 d42 x1[0,0,1,0,0] d10 Q>0 d20 x2[0,0,0,0,0] T3",
       true},
      // Still open: the pipe on n1; Q moves to the basic node (n0) in a
      // carrier, P after it, and n1 is lost: P's proxy there passed P the
      // event of Q's, re-pointing P at Q beside it, while Q, unread in its
      // carrier, still points at P's proxy; n0 ends Q alone at the loss and
      // drops it with the carrier, telling P nothing, and no node that reads
      // more lives to (seed 471,000,113,841, P moving, with 64:300
      // companions or none).
      {"n4 b0 p1 q1 Qr Q>0 d10 P* d01 d10 d10 P>0 d01 d10 T1 d01 x1[137,0,0,0]", true},
      // Still open: Q moves n2 -> n3 -> the basic node (n0), beside P. P
      // sends its 3 to Q's proxy on n3 just before that proxy's event, passed
      // on by Q, re-points P at Q, and n3 is lost with the 3: both ends are
      // on n0, whose own handling of a loss ends only ports whose peer was
      // on the lost node, and no node that reads more holds anything of the
      // pipe: Q's first proxy on n2 went once it forwarded the 2 P's answer
      // counted, and only n0 knows P wrote its 3 to n3 (seed
      // 751,000,061,447, P fixed, also with 64:300 companions).
      {"n5 b0 p0 q2 Q>3 d23 d32 d23 P+ P* T0 d02 d23 d30 d02 d23 d02 d32 Qr d23 Q>0 d30 T1 d03 "
       "P+ d30 d00 x3[0,0,0,0,0]",
       true},
      // Still open: Q moves n3 -> n1 -> the basic node (n0), P n1 -> n3, and
      // n3 is lost, then n1: the event of P's first proxy, passed on to Q by
      // Q's proxy on n1 before n1 heard of the first, re-points Q at P on n3
      // after n0 saw that loss, and the proxy that could say so goes with
      // n1 (seed 485,500,020,056, P moving, 64:300 companions).
      {"n4 b0 p1 q3 Q* d31 P>3 d13 d31 d13 d31 d13 d13 Q>1 d33 d31 d31 d13 d33 T1 d31 Q>0 d10 "
       "T2 d01 d31 d10 x3[0,2,0,0] d30 d10 x1[0,0,0,0]",
       true},
      // Still open: P and Q move to n2, Q on to the basic node (n3), and n1
      // is lost, then n2: the pipe ends on n2 at the first loss, its closing
      // counting P's 1, sent to Q's first proxy on n0, whose self, Q's proxy
      // on n2, goes with the second loss before the 1 comes; Q takes the
      // closing's number as its end and, ended already, waits through the
      // second loss (seed 485,500,037,672, P moving, 64:300 companions).
      {"n4 b3 p1 q0 Q>2 d02 P>2 d20 d12 T1 d02 d21 d12 T0 d20 Q* d02 P* d21 d12 x1[0,0,0,0] "
       "d12 Q>3 d23 T2 d32 d23 d32 Q+ d32 x2[111,0,0,2]",
       true},
      // Still open: P moves n2 -> n1 -> the basic node (n0), Q n1 -> n2 ->
      // n0 beside it, and n2 is lost. P's proxy on n1, waiting for its
      // answer, has n0 hear Q's proxy on n2 dead and then P, after itself
      // (EndProxyAtBasicSelfsDeadPeer), but Q's proxy's event had re-pointed P
      // at Q first: P's death ends Q alone. n1 learns of that re-pointing
      // only from the answer, which comes after the loss, and never the
      // name of Q's self, which the word that ends P must name (seed
      // 390,000,154,980, P moving, also with 64:300 companions).
      {"n3 b0 p2 q1 P>1 d21 Q+ Q>2 d12 d12 T0 d12 d21 d11 d21 d12 d21 d12 d21 P>0 d10 d01 T1 "
       "d10 d10 Q>0 d20 d02 d02 d20 d20 x2[0,0,0] T3",
       true},
      // P on the basic node (n0); Q moves n1 -> n2 -> n0 -> n1, and n2 is
      // lost: P passes the event of Q's proxy on n2 to Q's first proxy, on
      // n1, before that proxy's own event re-points P at the lost one after
      // n0 saw the loss. That proxy, going at the loss, has n0 hear it and
      // the lost one dead (SelfsEventPassedBack), or P waits.
      {"n3 b0 p0 q1 Q>2 d12 T0 d21 Q>0 d20 T1 d02 d12 d20 d20 Q>1 d01 d10 x2[0,0,0] d20", false},
      // P on the basic node (n0) sends 1 and 2; Q moves n2 -> n4 -> n1 ->
      // n4, and n1 is lost with companions: P passes the event of Q's proxy
      // on n4, dead with n1, to Q's first proxy, on n2, before that proxy's
      // own event re-points P at the dead one after n0 heard its death.
      // That proxy, going as a dead one does after the event, at the
      // retry's answer or at the death, has n0 hear it and the dead one
      // dead straight (SelfsEventPassedBack, gone as dead), or P waits.
      {"n5 b0 k2 p0 q2 P+ Q>4 d24 P+ d42 T0 Q>1 d41 d14 T1 d24 Q* d41 d41 Q>4 d14 d10 "
       "x1[2,0,0,0,0] d12 T2",
       false},
      {"n5 b0 k64 p0 q2 P+ Q>4 d24 P+ d42 T0 Q>1 d41 d14 T1 d24 Q* d41 d41 Q>4 d14 d10 "
       "x1[2,0,0,0,0] d12 T2",
       false},
      // The same, the event P passes coming to n2 after that proxy went:
      // nothing there says P points its way. Having n2 tell n0 the port gone
      // and the proxy named dead at any plain event from such a node for a port
      // gone mends it, but such events come to ports gone in schedules with no
      // loss too, whose pipes it ends. It ends well: that proxy, its retry
      // finding the dead one gone, hears P's answer as one after the end
      // (AnsweredAfterEndTellsPeerDead, at a lost proxy's answer).
      {"n5 b0 k4 p0 q2 P+ Q>4 d24 P+ d42 T0 Q>1 d41 d14 T1 d24 Q* d41 d41 Q>4 d14 d10 "
       "x1[2,0,0,0,0] d12 T2",
       false},
      // P moves n0 -> n2 -> n1, Q n3 -> the basic node (n0) -> n1, and n2 is
      // lost with companions: Q passes the events of its proxies on to P's
      // proxy on n2, lost, and is then re-pointed at P beside it by that
      // proxy's event, which Q's proxy on n0 passed on. Q's first proxy, on
      // n3, which n2 owed nothing, has n0 and every node hear P dead in place
      // of a closing, and Q, pointing at P, ends at that word
      // (LostRouteOwedNothing) (seed 291,000,134,026, P moving, 64:300
      // companions).
      {"n4 b0 k4 p0 q3 P>2 d02 d20 T0 d02 d23 d30 P>1 Q>0 d30 d03 T2 Q+ Q>1 d01 d10 T3 d30 Q+ "
       "d21 T1 Q* d12 d12 d02 d21 d13 d30 d12 x2[0,5,0,0]",
       false},
      // P and Q move n2 -> the basic node (n1), Q on to n0, and n2 is lost:
      // n0 announces Q's proxy on n1 dead, and the event of Q's first proxy,
      // which n2 sent ahead of the loss, re-points P at that proxy after n1
      // heard it dead; those forms keep no memory of the dead, and the word
      // n0 sends again behind its closing ends P
      // (DeadToldAgainBehindClosing) (seed 501,000,051,963, P moving, also
      // with 64:300 companions).
      {"n3 b1 p2 q2 P>1 Q* Q>1 d22 d22 d21 d21 d12 T1 d21 Q* T0 d21 Q>0 P+ d12 d12 d12 d10 d21 "
       "d10 d21 d12 d02 d21 d21 d21 x2[0,2,0] d10 d20 d01",
       false},
      // Q moves n1 -> the basic node (n2) -> n0 -> n2 and P n0 -> n2, and n1
      // is lost: n0 ends P's proxy there and tells n2 that Q's proxy on n0
      // and Q, beside P, are dead, both ends ending at that word. That
      // proxy goes on n0 too (OtherEndBesideSelf, here): nothing closes
      // toward it after (seed 630,000,162,263, P moving, also with 64:300
      // companions).
      {"n3 b2 p0 q1 Q>2 P>2 d12 d21 T0 Q>0 d02 d20 d02 T2 Q>2 d20 d02 d02 d21 d12 d12 d20 d02 d20 "
       "x1[0,0,0] d12",
       false},
      // P moves from the basic node (n0) to n2 and on to n3, Q n1 -> n2, and
      // n1 is lost with 8 companions: Q's 3 goes by P's first proxy, on n0,
      // and P's proxy on n2, which passed P an end counting it, ends short of
      // it at Q's closing, the 3 owed only by lost routes as it sees it, and
      // passes on the lower end (LoweredEndPassedOn), else P waits for the 3
      // (seed 630,000,046,149, P moving, 64:300 companions).
      {"n4 b0 k8 p0 q1 P>2 d02 Q>2 d12 d20 d21 T0 P+ d02 P+ T1 d12 Q+ d21 Q+ Q+ d21 d20 d20 d02 "
       "d20 P>3 x1[0,0,2,0] d02 d02",
       false},
      // P on n2 sends 1 as Q moves n3 -> n1 -> n0 -> the basic node (n4); n3 is
      // lost, then n2: n4 ended Q alone at n2's loss ahead of P's 1, which Q's
      // proxy on n0 forwarded before it heard of that loss, and took as its end
      // that proxy's closing, sent where the event of Q's lost first proxy
      // stops, counting the 1 (seed 630,000,075,991, P moving). It ends well.
      {"n5 b4 p2 q3 Q>1 d31 T0 Q>0 d13 d10 P+ T1 d23 d31 d01 x3[0,1,0,0,0] Q>4 d31 d04 d40 d31 "
       "d10 d10 d10 x2[0,0,0,0,0]",
       false},
      // Still open: so too where Q's proxy on n0 forwards the 1 and then a
      // closing a loss made at P's node, passed on by Q's proxy on n1,
      // counting it, before it hears n2 lost: n4, seeing n2 lost first, has
      // ended Q alone ahead of the 1 and takes that closing as its end.
      // Announcing P dead in its place where it comes from the node the
      // proxy came from mends this, but where a higher end went on first
      // the word comes too late (seed 630,000,075,991, P moving).
      {"n5 b4 p2 q3 Q>1 d31 T0 Q>0 d13 d10 P+ T1 d23 d31 d10 d01 x3[0,1,0,0,0] Q>4 d32 d31 d04 "
       "d02 d21 d40 d10 d10 d10 x2[0,0,0,0,0]",
       true},
      // Still open: so too where that self is P, moved n3 -> the basic node
      // (n2) and not yet taken up, its peer Q's proxy on n1 as Q moves n1 ->
      // n0 -> n2 -> n0, and n1 is lost: n2 ends P alone ahead of Q's 1,
      // which P's proxy on n3 forwarded before it heard of the loss, and
      // takes that proxy's closing counting the 1 as its end (seed
      // 690,000,029,776, P moving).
      {"n4 b2 p3 q1 Q>0 P>2 d32 d10 d01 T0 d10 Q>2 x1[1,0,0,0] d02 T2 Q+ Q>0", true},
      // So too where the closing came from P itself: P moves n1 -> n2 and Q n3
      // -> the basic node (n0), P sends 1 to Q's proxy on n3 and n1 is lost;
      // the 1 reaches that proxy after n3 ended it at the loss and goes no
      // further, and P, re-pointed at Q by the proxy's event, closes toward Q
      // counting it, which Q took as its end (seed 715,000,062,646, P moving).
      // It ends well.
      {"n5 b0 p1 q3 P>2 d12 T0 d21 Q>0 d30 T1 Q* d12 d23 d30 Q+ d03 P+ x1[0,0,1,0,0]", false},
      // P moves n3 -> the basic node (n0), Q n4 -> n2, and n4 is lost: Q's
      // 1 reaches P's proxy on n3 after n3 ended it at the loss, and n3 has
      // n0 hear Q dead in a closing's place, which ends P short of the 1.
      // Q, answered later that its lost proxy's event went nowhere, would
      // close toward P counting the 1, which n0 takes as P's end; n2 hears
      // P dead too (SelfsPeerHearsSelfDead), and Q ends with no closing
      // (seed 630,000,167,182, P moving).
      {"n5 b0 p3 q4 Q>2 d42 d24 T0 d42 P>0 d23 d30 d30 d04 x4[0,0,2,0,0] d41 d40 d03 Q+ d42 d42 "
       "d43",
       false},
      // P on n1 sends 1 carrying a port as Q moves n2 -> n3 -> n1; n2 is
      // lost, Q sends 1 from n3 and P moves to the basic node (n0), and n3
      // is lost with 8 companions: P's proxy on n1, holding Q's 1 until n0
      // takes P up, passes P's self there a closing counting it and goes as
      // a dead one does before it forwards it: n1's word that the proxy is
      // dead ends P there with what came, else P waits for the 1 (seed
      // 530,000,026,450, P moving, 64:300 companions).
      {"n4 b0 k8 p1 q2 P* Q>3 d23 T0 x2[0,1,0,0] d23 Q+ d31 d13 d31 P>0 Q>1 d31 x3[74,1,0,0] d30",
       false},
      // No node is lost: Q moves from the basic node (n1) to n0, back and
      // to n0 again, and n1 passes the event of Q's proxy there to Q's
      // first proxy on n0, gone, naming Q's self on n0, come from that
      // proxy. n0, which never saw a death, takes it as the honest race it
      // is (ComeBackPastGoneEndsSelf, no death), else the pipe ends with no
      // loss (seed 656,000,035,610, P moving, also with 64:300 companions).
      {"n4 b1 p1 q1 P* Qr Q* Q>0 d10 T0 Q>1 d01 d10 d01 T1 d01 d10 d01 Q>0 d10", false},
      // Q moves n2 -> n0 -> n1 -> n0 and P n1 -> the basic node (n3) -> n0,
      // sending 1 from n3 to Q's proxy on n0, and n2 is lost. That proxy,
      // its peer Q's proxy on n1 announced dead, is kept for its answer,
      // which goes Q's way, ended already; P's self on n0, pointing at it,
      // passes it the event of P's proxy on n3: it goes then
      // (DeadTargetToldAtAnswer, sender moved here), else P waits on it for
      // ever (seed 690,000,162,256, P moving).
      {"n4 b3 p1 q2 Q>0 d20 d02 d20 T0 d01 x2[0,0,0,0] Q+ d20 d01 Q>1 P>3 d13 d01 d31 d13 d13 "
       "d30 d01 T2 T1 d10 Q>0 P+ d10 P>0",
       false},
      // P moves n0 -> the basic node (n2), Q n3 -> n1 -> n0 -> n2, sending 1
      // to P's proxy on n0; n3 is lost with 2 companions, whose deaths put
      // the 1 behind the announcement of Q's proxy on n1, the peer P's self
      // passed that proxy's event on to. Q's proxy on n0 had passed the
      // event on to Q on n2, which answers behind the 1: P's proxy stays for
      // it (OwnEventPassedToBasicSender), else it ends the pipe at the word,
      // drops the 1 and P, told Q's closing counting it, waits for it (seed
      // 1,390,000,050,566, P moving, 64:300 companions).
      {"n4 b2 k2 p0 q3 Q>1 P+ d31 d03 d13 P+ T0 d31 d31 Q>0 P+ d03 d10 d10 P>2 d03 d03 T1 d31 "
       "d02 x3[0,1,0,0] d32 Q>2 d20 d02 T3 Q+ d31 d02 d21 d31 d10 d10 d10 d10 d01 d10 d02 d10",
       false},
      // P moves n1 -> n3 and sends 2 to Q's proxy on n0 as Q moves n0 ->
      // the basic node (n2), and n1 is lost with Q's 1. n3 ends P at the
      // loss; n0 ends the pipe at Q's proxy, announcing Q dead, and drops
      // the 2. P, re-pointed at Q by that proxy's event, passed on from n2,
      // is announced dead in place of telling Q a closing counting the 2
      // (EndedAtBasicSelf, sent to a proxy), whether it heard Q dead first
      // or not, else Q waits for it (seed 700,000,080,132, P moving, also
      // with 64:300 companions).
      {"n4 b2 p1 q0 Q>2 P* P>3 d02 d10 d13 d31 d13 T0 T1 d30 d20 Q* P+ d02 x1[0,0,0,0] Q+",
       false},
      {"n4 b2 p1 q0 Q>2 P* P>3 d02 d10 d13 d31 d13 T0 T1 P* d30 d20 d30 Q* P+ d02 x1[0,0,0,0] "
       "Q+",
       false},
      // Q moves n4 -> the basic node (n2) -> n3 -> n2, P n3 -> n0, where
      // it sends 2 to Q's first proxy on n4, and n4 is lost once it has
      // forwarded them to Q's proxy on n2. P, re-pointed past that proxy,
      // tells Q's proxy on n3 what went through the lost one
      // (TellNewPeerWhatWentThroughLost), which ends the pipe short of the
      // 2 and drops them as they come. Re-pointed at Q past that proxy, P
      // is announced dead in place of a closing counting the 2, which Q
      // would wait for (EndedAtBasicSelf, sent through a lost one; seed
      // 1,290,000,125,630, P moving).
      {"n5 b2 p3 q4 Q+ Q>2 P>0 d42 d24 d42 T0 Q>3 d23 d23 d32 T2 d43 d30 T1 Q>2 d32 d03 P+ P+ "
       "d23 d04 d04 d23 d32 d42 d30 d23 d30 x4[0,0,1,0,0] d30 d30 d40",
       false},
      // The same past 64 companions, which push n4 out of n0's memory of
      // losses: P still ends at its basic self by the announcement.
      {"n5 b2 k64 p3 q4 Q+ Q>2 P>0 d42 d24 d42 T0 Q>3 d23 d23 d32 T2 d43 d30 T1 Q>2 d32 d03 P+ "
       "P+ d23 d04 d04 d23 d32 d42 d30 d23 d30 x4[0,0,1,0,0] d30 d30 d40",
       false},
      // Not where that proxy is heard pointing at the port: Q moves n1 ->
      // n0 and P n3 -> the basic node (n2) after n1 is lost with P's 1, and
      // Q, ended at the gap, sends P's proxy on n3 what it sends. That proxy,
      // which answered Q's lost proxy's event with the 1, or sent Q its 2
      // straight, forwards them and passes on Q's closing; Q announced dead
      // in its place would end P short of them, and P would take that
      // closing as its end (seed 370,000,111,442, P moving).
      {"n4 b2 p3 q1 Q>0 d10 d01 P* d10 T0 d03 x1[0,0,0,0] d13 Q+ d10 Q+ d12 Q+ P>2 d32 d23",
       false},
      {"n4 b2 p3 q1 Q>0 d10 d01 P* d10 T0 d03 x1[0,0,0,0] P+ d13 d10 Q+ d12 Q+ P>2 d32 d23",
       false},
      // Still open: Q moves n2 -> n0 -> the basic node (n1) and P n2 -> n1
      // beside it, P's proxy's event re-pointing Q at P, and n2 is lost:
      // Q's proxy on n0, its answer owed and Q's peer on n2, ends the pipe,
      // n1 hearing Q dead, which ends P alone, and Q is told by nobody; the
      // answer is the same had n1 ended Q alone, so only n1 holds which
      // (seeds 700,000,057,460, also with 64:300 companions, and
      // 716,000,179,188, P moving, also with 64:300 companions; with the
      // sides swapped, P's proxy ending the pipe, 716,000,138,949, P moving,
      // 64:300 companions).
      {"n3 b1 p2 q2 P+ P+ Q>0 d20 d02 d20 T0 d20 P* d20 Q+ d02 Q>1 d01 d10 P+ d01 P>1 d01 d01 "
       "d02 d21 T2 d12 d20 d12 d20 d21 x2[0,3,0] d20 d21 d10",
       true},
      // Q moves n4 -> n0 -> n4 -> the basic node (n3), P n2 -> n1 -> n2 and
      // sends 1, and n4 is lost, keeping for n3 the event of P's proxy on n1
      // naming P's self on n2, then n2 with that self: n3, which saw n2 lost
      // already, re-points Q at that self, P's 1 unread; P's proxy on n1,
      // gone as a dead one by then, hears Q's answer and has n3 hear that
      // self dead (AnsweredAfterEndTellsPeerDead, peer's node lost).
      {"n5 b3 p2 q4 Q>0 d40 d04 d40 d02 d24 P>1 T0 d21 T1 d12 d21 Q>4 d10 d04 T2 d40 P+ d04 P>2 "
       "d12 Q>3 d21 d12 d20 d04 d43 x4[0,0,0,1,0] T4 x2[0,0,0,0,0]",
       false},
      // P moves n4 -> the basic node (n2) -> n3 and Q n2 -> n1; n4 is lost,
      // then n1, whose words and closing for Q's proxy on n2 reach only n2,
      // before that proxy is re-pointed at P: told that Q is dead in place
      // of that proxy's death, n2 drops the proxy and announces it itself,
      // which reaches P's self on n3, sent pointing at it
      // (TellReferrerPeerGone, basic, told dead first; seed 717,000,029,035,
      // P moving). Q's self on n1 is an untouched end: put off to that
      // proxy's own event, the closing would go behind that self's own word,
      // which n1's loss may keep from the broker (the next row).
      {"n5 b2 p4 q2 P>2 d42 d24 d42 T0 P>3 Q>1 d21 x4[0,0,0,0,0] d12 d41 d12 d12 x1[0,0,0,0,0]",
       false},
      {"n5 b2 p4 q2 P>2 d42 T0 P>3 Q>1 d21 x4[0,0,0,0,0] d12 d41 d21 d12 x1[1,0,1,0,0] d12", false},
      // Q moves n0 -> n2 -> n1 -> the basic node (n0) and P n1 -> n0 ->
      // n1; n2 is lost with P's 2, and Q's proxy on n1, not yet taken up
      // at n0, ends after P's 1, which it holds; n1 is lost with the 1. A
      // closing sent ahead of the 1 would leave Q waiting for it on n0,
      // which ends Q at n1's loss only while untold (seed 717,000,048,926,
      // P moving).
      {"n3 b0 p1 q0 Q>2 d02 d20 T0 d02 Q>1 d21 d21 d10 P+ T1 d12 P+ P>0 d10 T2 d01 d21 d10 d12 "
       "x2[0,1,0] d20 d11 P>1 d10 Q>0 d01 d01 d10 d21 d11 d21 T4 x1[5,0,0]",
       false},
      // Q moves n1 -> n0 -> n4 -> the basic node (n2), beside P, and n1 is
      // lost. Q's proxy on n4 answers its earlier self's flagged event that
      // nothing more comes and waits (MovedSelfsLostEventWaitsAtProxy); that
      // self ends and is announced dead, which ends P, and n2 still answers
      // the proxy's own event: the proxy passes Q a closing at that answer
      // (MovedSelfsLostEventWaitsAtProxy, told), else it goes before that
      // self's closing comes and Q is never told (seed 712,000,094,364, P
      // fixed).
      {"n5 b2 p2 q1 Q>0 d10 d01 d10 T0 Q* d02 d02 P+ P+ P* d20 P* Q>4 d04 T1 d20 d20 d20 Q+ "
       "d20 d40 d04 d04 x1[0,0,0,0,0] d10 Q>2 d02 d20 d02 d42 d04 d40 d20 d04 d40 d13 d42 d04 "
       "d24 d04 d40 d02 d03",
       false},
      // P moves n3 -> the basic node (n1), Q n3 -> n0 -> n2 -> n1, and n3
      // is lost. Q's proxy on n2, stopped by the lost proxy's event from
      // Q's self on n0, would close toward Q's self on n1 at P's answer, 2
      // (MovedSelfsLostEventWaitsAtProxy, told); but P, which sent the
      // proxy its 2 straight, stands, and re-pointed beside that self sent
      // it 3 straight: Q would drop the 3 at the closing after 2, then hear
      // the end at 3 and wait for it. No closing where the self's node sent
      // the proxy something (MovedSelfsLostEventWaitsAtProxy, sent
      // straight; seed 1,140,000,095,073, P moving).
      {"n4 b1 p3 q3 Q>0 d30 P>1 d03 d31 d13 d31 d30 d03 d31 d13 d30 T1 T0 x3[0,0,0,0] Q>2 P* d02 "
       "d10 d20 d02 d30 T2 d02 Q>1 d21 d21 d12 d21 P* d21 d11 P+",
       false},
      // Still open: the same where P sends the proxy nothing straight, its
      // 2 sent beside Q's self after the re-pointing: the closing at the
      // answer, 1, drops the 2. Nothing the proxy sees tells P standing
      // from P ended alone at the earlier self's announcement, as with
      // seed 712,000,094,364 above, where only that closing tells Q.
      {"n4 b1 p3 q3 Q>0 d30 P>1 d03 d31 d13 d31 d30 d03 d31 d13 d30 T1 T0 x3[0,0,0,0] Q>2 P* d02 "
       "d10 d20 d02 d30 T2 d02 Q>1 d21 d21 d12 d21 d21 d11 P+",
       true},
      // P on the basic node (n0); Q moves n1 -> n4 -> n2 -> n0, beside P,
      // and n1 is lost. Q's proxy on n4, whose only route past its lost
      // forwarder is P's node named by the lost proxy with no start, is
      // told by its moved self's proxy on n2 that nothing more comes
      // (MovedSelfsLostEventWaitsAtProxy, told) while it waits for its own
      // answer. P's 1-2 came to it from n0, behind the forwarder, which so
      // owes nothing: it waits on (LostProxyAckAtWaitingProxy, came behind
      // lost forwarders) and forwards P's 3, sent before P was re-pointed;
      // ending at 2 it dropped the 3, and P's closing back, counting it,
      // left Q waiting for it (seed 2,230,000,043,281, P fixed).
      {"n5 b0 p0 q1 Q>4 d14 T0 d41 d14 d40 P+ d04 Q>2 d42 P+ x1[0,0,0,0,0] d10 T1 d13 Q>0 d24 "
       "d14 d42 d42 P* d20 d20",
       false},
      // Still open: P moves from the basic node (n0) to n3, lost with its
      // carrier, and Q n1 -> n2 -> n0, n1 lost too. Q's proxy on n2 ends
      // the pipe and sends n0 its closing and Q's self announced dead while
      // that self still rides in its carrier there; n0 takes it up neither
      // told nor reading P's 1, which only n0 holds (seed 712,000,050,241,
      // P moving).
      {"n4 b0 p0 q1 Q>2 d12 T0 d21 P+ P>3 Q>0 d01 d20 d02 d12 x3[0,0,0,0] d12 x1[0,0,0,0] d12",
       true},
      // Q moves n0 -> n3 -> n1 -> the basic node (n4) and P n1 -> n2, and
      // n3 is lost. The retry of P's proxy on n1 stops at Q's proxy there,
      // in front of Q's self, and n4 hears P's self on n2 announced dead in
      // place of the closing, which ends Q short of P's 4; P, live, is told
      // by the closing that follows the word (SelfDiesWithAnswerLost, self
      // told), else by nobody (seed 716,000,126,605, P moving).
      {"n5 b4 p1 q0 Q>3 d03 P+ T0 P* P+ d30 d03 d31 Q>1 d31 P>2 d12 d13 d31 d21 d11 d10 d10 d12 "
       "d12 T2 d03 d31 d03 d10 d01 P+ d31 d10 T1 Q+ Q>4 d23 d03 d14 d31 x3[0,1,0,0,0] d31 d41",
       false},
      // Q moves n0 -> n4 and P n1 -> n4 -> the basic node (n3), and n1 is
      // lost. Q's first proxy on n0 has n3 hear Q, live on n4, announced
      // dead in place of a closing, which ends P short of Q's 1; Q is told
      // by the closing that follows (SelfDiesWithAnswerLost, self told),
      // else by nobody (seed 734,000,012,514, P moving, also with 64:300
      // companions).
      {"n5 b3 p1 q0 Q>4 P>4 d14 d04 d41 d14 d40 T0 T1 d04 d40 d41 P>3 d14 d04 x1[0,0,0,0,0] "
       "d13 Q*",
       false},
      // P on n1 sends 2 to Q on n2, which moves to the basic node (n0), on
      // to n1 and back to n0; n2 is lost with P's 2, then n1. Q's self on n1
      // spends the route by its proxy on n0, fed from n2, which then
      // forwards P's 1 it held: taken for one P sent from n0, that 1 would
      // keep Q's proxy on n1 passing on P's closing counting the 2, which Q
      // on n0 waits for (SentPastSpentForwarder, basic; seed
      // 740,000,089,188, P fixed).
      {"n3 b0 p1 q2 P+ Q>0 d12 d20 P+ T0 d02 x2[2,0,0] d20 Q>1 d21 d01 T1 d20 d01 Q>0 d10 d11 "
       "d01 d01 d10 d01 d10 d01 T2 d10 d01 x1[5,0,0]",
       false},
      // P moves n3 -> the basic node (n2) and Q n1 -> n2 -> n0 -> n2, and n3
      // is lost. Q's first proxy on n1 ends the pipe, n2 hearing P announced
      // dead in place of a closing ahead of Q's self come back there
      // pointing at P; P is announced dead to every node too
      // (SelfDeadAheadOfPeerBeside, announced), ending Q, else told by
      // nobody (seed 758,000,035,704, P moving, also with 64:300
      // companions).
      {"n4 b2 p3 q1 P>2 d32 d23 d32 T0 Q>2 d21 d12 T1 d12 d21 x3[0,0,0,0] Q>0 d31 d20 T2 d10 "
       "d12 d20 Q>2",
       false},
      // Behind the other words: Q moves n0 -> n1 -> n2 -> the basic node
      // (n0), beside P, and n1 is lost, then n2 with two words to n0 out.
      // Q's proxy on n2 ends the pipe, and Q is announced dead by the
      // broker, ending P; P's announcement ahead of it would go out in its
      // place, and P be told by nobody (the smallest form of seed
      // 771,000,004,128, P moving, with that order).
      {"n3 b0 p0 q0 Q>1 d01 d10 d01 T0 d10 Q>2 d12 d21 d12 T1 d20 x1[0,0,0] Q>0 d20 d02 d20 "
       "d12 d20 d20 d20 x2[2,0,0]",
       false},
      // Ahead of a closing behind the word: P moves n1 -> n2 -> the basic
      // node (n0) and Q n0 -> n1, its proxy left on n0 beside P's self,
      // which points at it, and n1 is lost. P's proxy on n2 ends the pipe
      // with a closing behind the word; P's self, hearing that proxy of Q's
      // announced dead after the closing, would wait for what it counts
      // (seed 759,000,073,934, P moving).
      {"n3 b0 p1 q0 Q* d01 d10 P>2 Q>1 d12 T0 d01 d01 d21 T1 Q+ d12 Q+ d21 P>0 d20 d02 d12 T2 "
       "d12 d20 d12 d02 d20 d12 x1[0,0,0] d12 d20 d10 d20 d20 d20 d20 d20 d20 d20 Pr",
       false},
      // Q moves n2 -> n1 -> the basic node (n4), beside P, having sent 1
      // from n1, and n2 is lost after P's 1 went through it: Q's proxy on
      // n1, which forwarded that 1 to Q, ends the pipe with a closing
      // behind the word. P announced dead to every node too, the broker's
      // word would reach n4 ahead of the 1 and end Q short of it
      // (SelfDeadAheadOfPeerBeside, announced, not past what was
      // forwarded), Q told by nobody (seed 810,000,181,022, P moving).
      {"n5 b4 p4 q2 P+ d42 Q>1 d21 d12 T0 Q* d21 Q>4 d14 d41 x2[0,1,0,0,0] d14 d21 d41 d21",
       false},
      // Not where the proxy's port sent nothing from there: Q sends 1 from
      // n1 and moves n1 -> n2 -> the basic node (n3), beside P, which sends
      // 1, and n1 is lost with 289 companions as P moves on to n0 and Q back
      // to n2. Q's proxy on n2 still announces P dead to every node, else P
      // is told by nobody (seed 201,000,011,250, P moving, 64:300
      // companions).
      {"n4 b3 k289 p3 q1 Q+ Q>2 d12 T0 d21 P+ Q>3 d12 d23 d32 T1 d31 d12 d23 d33 x1[0,0,0,0] "
       "d23 d13 d33 P>0 Q>2",
       false},
      // Q moves n0 -> the basic node (n1) -> n3 -> n1 and P n2 -> n3, and
      // n2 is lost. P's self on n3, ended at the death of Q's first proxy on
      // n0, is handed the event of Q's proxy on n3 by Q on n1 and answers
      // that the far end is gone (EndedAtDeadPeerAnswersBasicSelfsEvent):
      // passed on to the dead proxy, it would go unanswered, and that proxy
      // and Q's proxy on n1 in front of it stay (seed 716,000,113,341, P
      // moving, 64:300 companions). The rows below keep the cases where such
      // an answer would leave Q never told.
      {"n4 b1 p2 q0 P+ d20 P>3 Q>1 d01 d23 d32 d23 d10 d01 T1 Qr Q>3 d13 T2 d30 d01 Q+ d13 d01 "
       "d13 x2[0,0,0,0] d23 Q* Q>1 d30",
       false},
      // Nor where the dead peer was a port on the same node: P moves n1 ->
      // n0, its peer Q's first port there, which moves on n0 -> n2 -> n0 ->
      // the basic node (n3), and n1 is lost. n0 ends Q's proxy there, P's
      // peer, closing toward Q's later self, and P, ended with it, is handed
      // the event of Q's proxy on n0 by Q on n3: answered, that proxy would
      // go before the closing came through, and Q never be told
      // (EndedAtDeadPeerAnswersBasicSelfsEvent, peer elsewhere; seed
      // 772,000,026,084, P moving).
      {"n5 b3 p1 q0 P* d10 Q+ P>0 Q+ Q+ d10 d01 Q* d01 d01 d01 d01 Q* d01 d10 d10 d10 d10 "
       "x1[4,0,0,0,0] d10 d00 d10 d10 Q>2 d02 d10 T1 Q>0 d20 d20 T2 Q>3",
       false},
      // Not at a port re-pointed since: Q moves n3 -> n4 -> n2 -> the
      // basic node (n0), and n3 is lost. P on n1, ended at that loss, is
      // re-pointed at Q's self on n4, named by the event of Q's lost first
      // proxy, and handed the event of Q's proxy on n2 by Q on n0 passes it
      // on: told the far end is gone, that proxy would go before the
      // closing from Q's proxy on n4, and Q would never be told.
      {"n5 b0 p1 q3 Q>4 d34 d43 x3[0,0,0,0,3] d34 T0 Q>2 d42 d31 d34 T1 Q>0 d20 d41", false},
      // Nor where P, re-pointed at that self before it hears n3 lost, ends
      // at that self's death: moved on, it has its proxy on n2 hear its
      // closing, which that proxy, gone at such an answer, would never
      // pass on to Q (seed 640,000,119,961, P fixed).
      {"n5 b0 p1 q3 Q>4 d34 d43 P* d13 x3[0,0,0,0,3] d34 T0 d41 Q>2 d34 d42 d31 d34 T1 Q>0 d10 "
       "d02 d20 d41 d24 d04 d14 d14 d01 d02",
       false},
      // Nor where P's peer was lost with its node: Q moves n3 -> the basic
      // node (n0) -> n1 -> n0 and n3 is lost with 65 companions; P, ended at
      // that loss, no longer recalls it when Q on n0 hands it the event of
      // Q's proxy on n1, and passes it on: answered, that proxy would go and
      // Q never be told.
      {"n4 b0 k65 p1 q3 Q>0 P* d30 d13 T0 Q>1 x3[0,0,0,0] d01 T1 Q>0", false},
      // Q moves n1 -> n0 -> n2 -> the basic node (n1) and P n3 -> n0 -> n1, and
      // n3 is lost. Q's proxy on n0 ends at its retry finding gone the port it
      // forwards to, and P's proxy there, the peer of its self that proxy, ends
      // with it (BasicSelfHearsPeerDead) just as Q, re-pointed at it, sends it
      // its 4: the 4 goes with it, Q's closing counts it, and P waited for it
      // (seed 735,000,032,869, P moving).
      {"n4 b1 p3 q1 Q>0 P>0 d30 d10 d01 d10 T1 d03 d30 d03 T0 P>1 d01 d30 d10 d01 d10 Q* Q+ T2 "
       "d01 Q>2 d02 P+ T3 d10 Q+ Q>1 d20 d02 d01 d20 d21 T4 Q+ x3[0,0,0,0]",
       false},
      // Kept by DeadAnnouncedInStead, heard: Q moves n2 -> the basic node (n1)
      // and P n3 -> n1 -> n0, and n2 is lost with 64 companions. n3 ends the
      // pipe at P's first proxy and announces it dead, which ends Q alone on
      // n1; P, on n0, passed that proxy's event on to Q and, n0's memory of
      // dead proxies full of the companions', was told by nobody (seed
      // 491,000,091,192, P moving, 64:300 companions). Asking n3 whether it
      // still holds the proxy as P passes the event on mended it and left seed
      // 640,000,113,489 (P moving) never told. The broker marks the deaths n3
      // announced in n1's stead, n0 keeps them apart from the companions'
      // deaths, and the script ends well from 0 to 300 companions.
      {"n4 b1 k64 p3 q2 Q>1 d21 d12 d21 P>1 d13 d31 d13 d31 x2[0,0,0,0] T0 d21 T1 P>0", false},
      // Kept by DeadAnnouncedInStead, heard: the same where P's first proxy's
      // event reaches P on n1 before the loss, and n1 passes it on to Q there:
      // P comes to n0 from its self on n1, which n3 announced dead in that
      // node's stead, and with 35 companions or more n0 no longer remembered
      // so, nor can that node be asked (so too seed 491,000,091,192, P moving,
      // 64:300 companions). The broker marks that death as made in n1's stead,
      // n0 keeps it apart from the companions' deaths, and the script ends well
      // from 0 to 300 companions.
      {"n4 b1 k64 p3 q2 Q>1 d21 d12 d21 P>1 d13 d31 d13 d31 d31 x2[0,0,0,0] T0 d21 T1 P>0",
       false},
      // Kept by DeadAnnouncedInStead: P moves n2 -> n0 -> the basic node (n1),
      // Q n0 -> n1, and n2 is lost with 64 companions: n0 ends the pipe and
      // announces both ends on n1 dead in that node's stead, which ends P; Q,
      // gone on to n0 before the word came, arrives with P and its own self on
      // n1 as peer and proxy. Without it, n0 no longer remembered those dead
      // from 64 companions and Q was told by nobody, while with 63 it ended
      // well, so it rested on how much a node remembered (seed 530,000,064,200,
      // P moving, 64:300 companions; so too, both ends come to the basic node
      // and one gone on from there, seeds 491,000,063,038, 501,000,080,854,
      // 630,000,108,396, 640,000,175,711 and 787,000,086,499, and, P fixed,
      // 751,000,176,440). announced_in_stead_ keeps the death announced in the
      // basic node's stead apart from the companions' broadcasts, and the
      // script ends well from 0 to 300 companions.
      {"n3 b1 k64 p2 q0 P>0 d20 d02 d20 d00 T0 P>1 Q>1 d01 d01 d10 d10 T2 d01 d01 d10 d01 d10 "
       "x2[0,0,0] d21 d20 Q>0",
       false},
      // Still open: P moves n1 -> n2 -> the basic node (n0), where Q sends 1
      // and moves on toward n1, and n1 is lost with Q's self: n0 drops Q's
      // proxy there and ends P, its peer, alone at 0, refusing the 1 that
      // P's proxy on n2 forwards; that proxy's closing behind its word
      // counts the 1, and P waits for it; counting only what P came with
      // leaves P waiting where it read the 1 before n0 saw the loss (so
      // too, a closing counting what the self ended alone refused, seeds
      // 490,000,040,753, 520,000,068,587 and 690,000,029,776, P moving).
      {"n3 b0 p1 q0 P>2 d12 Q+ T0 d01 d21 Q>1 P+ P>0 d12 d20 d20 d12 x1[0,0,0]", true},
      // Still open, the same: P moves n1 -> n2, Q n0 -> the basic node
      // (n3), and n1 is lost with Q's 1: P, told so, ends after 0 having
      // sent 1 to Q's proxy on n0, and n2 is lost. n3 sees n2 lost before
      // that proxy forwards P's 1 and ends Q alone at 0, refusing it; the
      // proxy then passes on P's closing, written before n0 knew of the
      // loss, counting the 1, and Q waits for it (seed 1,280,000,192,953,
      // P moving).
      {"n4 b3 p1 q0 P>2 x1[0,0,1,0] d12 d12 Q* T0 d20 P+ Q>3 d02 d20 d20 x2[0,0,0,0] d03 d23 d30",
       true},
      // Still open, the same at a death: the pipe on n2 and n4; Q moves
      // n4 -> n2 -> the basic node (n1), P n2 -> n1, and n4 is lost. n2
      // ends P's proxy there, Q's peer when it went, and announces it dead
      // by the broker; n1 hears it before Q's proxy on n2 forwards P's 1
      // and 2, ends Q alone at 0 and refuses them, and that proxy's
      // closing counts the 2. A word in its place that Q's peer is dead
      // (BasicSelfHearsPeerDead) would fit both orders, but the closing
      // comes from no step that rule covers (seed 1,260,000,128,678, P
      // moving).
      {"n5 b1 p2 q4 Q>2 d42 d24 T0 d42 d22 x4[0,0,0,0,0] Q+ P>1 d21 T1 P+ Q>1 P+ d21 d12 d12 d12",
       true},
      // Q moves n2 -> n1 -> the basic node (n3), where P is, P moves n3 ->
      // n2, and n1 is lost, then n2: every node that knew of P's end is
      // lost, and n3 holds what would tell Q's self, come there from n1
      // pointing at P's proxy. Told by n2 that P is dead in place of that
      // proxy's death, n3 drops the proxy as at a dead peer, ending Q there
      // (TellReferrerPeerGone, basic, told dead first; seed 452,000,099,286,
      // P moving).
      {"n4 b3 p3 q2 Q>1 d21 T0 Q+ Q>3 d13 x1[0,0,0,1] P>2 d32 d23 d12 d23 d32 d23 x2[0,0,0,2] "
       "d23 d13 T1 d23 Q+",
       false},
      // Still open: P and Q on n2 send each other ports and messages, P
      // moves to the basic node (n1) and Q n2 -> n0 -> n2, and n2 is lost,
      // its channel to n1 keeping the event of Q's first proxy: n0
      // announces Q's proxy there dead, the word reaching n1 ahead of that
      // event, which then re-points P at the dead proxy; P reads Q's 4 and,
      // its node keeping no memory of the word, is told by nobody, as a port
      // re-pointed at a dead proxy on such a node is left (seed
      // 640,000,008,126, P moving, also with 64:300 companions; so too,
      // the dead proxy on the basic node itself and the node the event came
      // by lost after, seed 471,000,113,841, and, two nodes lost, seed
      // 640,000,116,347, P fixed, where the dead one is Q's self beside P,
      // announced by the node of its proxy). After the event n1 writes only
      // its answer, to the lost n2, then P's closing: no live node can
      // follow the event with a word (a limit of the basic forms, listed;
      // in 640,000,116,347 the answer reaches a live node, for a proxy
      // gone there as a dead one, and names nothing that could tell P).
      {"n3 b1 p2 q2 P* Q+ d22 Q* d22 Q* d22 P* d22 Q* d22 d22 Qr d22 d22 d22 d22 d22 P>1 d21 T0 "
       "d22 d22 Q>0 d20 d02 d12 d20 T1 d22 d02 Q>2 d21 d21 d21 d21 d21 x2[0,3,0] d21 d20 d01",
       true},
      // Q moves n2 -> n1 -> n0 -> n3 and P n1 -> n3 -> the basic node (n2),
      // and n1 is lost. Q, on n3, passes the event made for its proxy lost
      // there on to P's proxy beside it before that proxy's own event
      // re-points Q at P, and sends P its 1 straight. The event stops at
      // that proxy and ends nothing (EndWhereStoppedAtBasicPeer, peer here),
      // else its closing, counting none, leaves P waiting past what it read
      // (seed 755,000,092,850, P moving).
      {"n4 b2 p1 q2 Q>1 d21 d12 d21 d11 d12 T0 Q>0 d10 d01 d10 d01 P>3 d13 d31 d13 d30 T1 T2 "
       "Q>3 d03 x1[0,0,0,0] d30 P>2 d10 d32 d23 T4 d32 d20 d03 d03 d03 T3 d03 d13 Q* d32 Pr",
       false},
      // Q moves n4 -> n0 -> n4 -> n0 and P n1 -> n4 -> the basic node (n2),
      // and n1 is lost. The retry of Q's proxy on n0, passed on by Q's self,
      // stops at Q, back on n0, in front of P, which still points at that
      // proxy. The proxy is told so whatever routes it has
      // (RetryStoppedIsAnswered, here), and goes as a dead one does, ending
      // P; else it waits for an answer P never sends, and P is told by
      // nobody (seed 755,000,037,550, P moving, 64:300 companions).
      {"n5 b2 p1 q4 Q>0 d40 T0 d04 P>4 d14 d40 d01 d14 d41 d14 d40 T1 P>2 d42 d24 T2 P+ d42 d20 "
       "d20 x1[0,0,0,0,0] Q>4 d04 d14 d04 T3 Q>0",
       false},
      // Q moves n2 -> n0 -> n3 and P n0 -> the basic node (n4), and n2 is
      // lost. The retry of Q's proxy on n0, passed on by Q, stops at P's
      // proxy there, whose own event re-points Q at P: the retrying proxy
      // is not told (RetryStoppedIsAnswered, here), else it goes as a dead
      // one does and ends the pipe short of Q's 3 (seed 690,000,083,721, P
      // moving).
      {"n5 b4 p0 q2 Q>0 d20 d02 d20 d00 T0 x2[0,0,0,0,0] P+ Q>3 d20 P>4 d03 T1 d30 d03 Q+ Q* d03 "
       "d03 d04 d30 d40 Q+",
       false},
      // Q moves the basic node (n4) -> n0 -> n1 -> n2, beside P, and n2 is
      // lost with P's answer to Q's first proxy, on n4; Q's proxy on n0,
      // answered, goes. n1, which passed the first proxy's event on to n2,
      // has it sent again, and n0, that proxy's new self gone, tells n4 the
      // self is dead (BasicProxyAsksAgain), else the proxy stays (seed
      // 775,000,052,784, P moving).
      {"n5 b4 p2 q4 Q>0 d40 T0 Q>1 d04 d40 d01 P+ T1 Q>2 d10 P+ d12 P+ d01 P+ d01 d24 d40 P+ "
       "d24 d40 d12 d22 d12 d24 d22 d20 d24 d24 x2[0,0,0,0,0] d21 d10 d40 d40 d40",
       false},
      // P moves the basic node (n0) -> n3 -> n0 and Q n4 -> n2 -> n0, and
      // n4 is lost with the event of P's first proxy, which P passed there
      // from n3 before it went back to n0: n3 has that proxy send it again
      // only where its port went on to the lost node, else the event sent
      // again goes round Q's proxy on n2, Q and P for ever (seed
      // 810,000,035,207, P moving, also with 64:300 companions).
      {"n5 b0 p0 q4 Q>2 d42 T0 P>3 Q>0 d20 d02 d24 d42 d03 d30 d03 d20 d00 d20 T1 d03 d00 d34 "
       "d03 P>0 d30 d03 x4[0,0,3,0,0] d30 d42 d42 d43",
       false},
      // P moves the basic node (n3) -> n0 -> n1 and Q n2 -> n1 -> n0 -> n3,
      // and n2 is lost with the event of P's first proxy, which P passed
      // there from n0, P on its way on to n1: n0 has that proxy send it
      // again only where P is on its way to the lost node, else the event
      // goes round P's proxy on n0, P and Q for ever (seed 830,000,076,089,
      // P moving, also with 64:300 companions).
      {"n4 b3 p3 q2 P>0 d30 Q>1 d21 d03 d12 d30 T1 d21 T0 d02 Q>0 d10 T2 P>1 d13 d01 Q>3 d01 "
       "d30 d21 d01 x2[0,0,0,0]",
       false},
      // Still open: P moves the basic node (n4) -> n0 -> n2 and Q n2 -> n1
      // -> n4, and n2 is lost. n0, whose port gone on to n2 passed there the
      // event of P's proxy on n4, has that proxy send it again
      // (BasicProxyAsksAgain), where telling it where the event went had
      // that port announced dead, ending Q; Q is told by nobody (seed
      // 810,000,181,022, P moving).
      {"n5 b4 p4 q2 P+ d42 Q>1 d21 d12 T0 Q* d21 Q>4 d14 P>0 d41 d40 T2 d04 P>2 d40 d04 d40 "
       "x2[0,1,0,0,0] d14 d20 T1 d41 d04 Qr",
       true},
      // Q moves n2 -> n3 beside P -> n0 -> the basic node (n1), n2 is lost, and
      // P sends 1: told the retry of Q's proxy on n3 stopped in front of Q on
      // its way there, that proxy ends and has P, the peer Q was given,
      // announced dead (OwnRetryStoppedEnds, peer here); the broker passes that
      // word to n1 ahead of the 1, which Q's proxy on n0 forwards only once n1
      // takes Q in, so n1 ended Q at 0, refusing the 1 that P's closing behind
      // counts (seed 870,000,042,422, P fixed, 64:300 companions).
      {"n4 b1 k25 p3 q2 Q>3 d23 d32 T0 d23 d33 x2[0,0,0,0] d20 d23 Q>0 d21 P+ d30 d03 d30 "
       "d30 d03 d03 d30 d30 d30 d03 d03 d03 d10 d30 d03 d30 d30 d30 d30 d30 d03 d30 d10 d10 "
       "d30 d10 d10 d30 d30 d03 d03 d30 d03 d30 d03 d30 d03 d30 d10 d10 d03 d30 d30 d03 d30 "
       "d03 d30 d30 d03 d30 d03 T1 Q>1 d03 d03 d03",
       false},
      // A port come ended whose peer's node is lost before the event of the
      // proxy it left on the basic node came tells that proxy of the end at
      // the loss: that proxy, begun with a closing, sends no event, and
      // waiting leaves a side told by nobody (seed 800,000,180,400, P
      // moving, with 64:300 companions or none).
      {"n3 b2 p0 q2 P>1 d01 d10 d01 Q* T0 d12 d20 d20 d01 d10 d01 P>2 x1[0,0,1] d12 T1 d12 P* Q>0",
       false},
      // Still open: Q moves n0 -> n1 -> n0, P n3 -> n1 -> n4, and n3 is lost:
      // Q, come to the basic node (n0), reads P's 1-3 and is told nothing of
      // the 4 (seed 752,000,120,551, P moving; so too seed 755,000,057,196, P
      // moving, 64:300 companions). Having a proxy of the basic forms send its
      // event again wherever a port passed it on to the lost node mends both,
      // but where that port is still an end it leaves seeds 716,000,113,341 and
      // 520,000,065,005 (P moving) never told. It ends well: the closing passed
      // back to Q counts what P's earlier selves sent by other nodes, and P's
      // self is announced dead in its place (EarlierSelvesSentToBasicPeer, at a
      // loss's closing).
      {"n5 b0 p3 q0 Q>1 P>1 d31 d01 d13 d31 d10 T1 P+ P>4 d01 d10 d14 T2 x3[0,0,0,0,0] T0 d30 Q+ "
       "d32 d41 P+ d01 Q+ d14 d40 Q>0 d10 P* d01 d40 d40 P+ d01 d10 d04",
       false},
      // Still open: P moves n1 -> n4 -> n0, Q n0 -> n4 -> the basic node (n3),
      // and n1 is lost: P ends, told, and Q, having read P's 1, is told by
      // nobody (seed 775,000,045,202, P moving). It ends well by the same rule
      // (EarlierSelvesSentToBasicPeer, at a loss's closing).
      {"n5 b3 p1 q0 P* Q>4 d04 d40 d04 T0 P>4 d41 d14 d14 d40 T1 Q* Q+ d41 d14 P>0 d40 d10 Q>3 "
       "d44 d43 d34 d43 x1[0,0,0,0,0] d43 d10 T2 d12 P+ d34 T3 Q+",
       false},
      // Q on n2 sends 1 to P on the basic node (n0) and moves n2 -> n1 ->
      // n3, and n2 is lost with the 1 on its way. Q's self on n3, told by
      // its proxy on n1 a closing the loss made, would pass back a count
      // holding the 1, and P wait for it: Q is announced dead in its place
      // (EarlierSelvesSentToBasicPeer, at a loss's closing). In seed
      // 530,000,024,518 (P moving) what Q's earlier self sent came, and Q's
      // node hears up to that closing just what it hears where the last of
      // it went with the loss: P drops a message it could have read.
      {"n5 b0 p0 q2 P* d02 Qr Q+ d20 Q>1 d21 d12 T0 d21 P+ d10 P+ Q>3 x2[0,0,0,0,0]", false},
      // Kept by DeadAnnouncedInStead: P moves n1 -> the basic node (n2) -> n0,
      // Q n2 -> n0 -> n2, and n1 is lost with 116 companions: Q's end there is
      // ended and P, on its way to n0, was told by nobody. Without it, this
      // script fails from 64 companions and ended well with 63, so it rested on
      // how much a node remembered (seed 774,000,019,590, P moving, 64:300
      // companions; so too 773,000,010,466, the pipe made on the basic node
      // (n1), n3 and then n2 lost with 173 companions). announced_in_stead_
      // keeps the death announced in the basic node's stead apart from the
      // companions' broadcasts, and the script ends well from 0 to 300
      // companions.
      {"n3 b2 k116 p1 q2 P>2 Q>0 d12 d21 d20 d02 T1 Q>2 d02 d12 d20 d22 T0 d02 d20 d02 d21 d20 "
       "d21 x1[0,0,2] d12 d12 d02 d12 P>0",
       false},
      // P moves n3 -> n1, Q the basic node (n4) -> n2 -> n1 -> n4, and n3
      // is lost: P sends all 5 straight to Q's first self on n4, none by n3.
      // Q's proxy on n2, its answer come from P counting the 5, hears that a
      // retry it sent stopped in front of Q, back on n4, and waits on for
      // what n4 forwards (AnsweredProxyIgnoresStoppedRetry), else it ends the
      // pipe counting the 2 it forwarded and Q is never told (seed
      // 780,000,071,697, P moving).
      {"n5 b4 p3 q4 P>1 d31 d13 T0 Q>2 d42 d31 d24 T1 d14 d42 P+ d42 P* d14 d23 Q>1 d21 "
       "x3[0,2,0,0,0] P+ P+ P* d31 d12 T2 d34 d30 d21 d31 d12 d11 d32 Q>4 d14 d41 d42 d21 d42 d21 "
       "d12 d14 d21 d14 d14 d21 d21",
       false},
      // Still open: Q sends 1 to P and moves n3 -> the basic node (n1) ->
      // n2, P n4 -> n1, and n3 is lost, then n4 with the 1 P's proxy there
      // held: P, taken up on n1 after that node heard n3 lost, points at
      // Q's first self there, and no live node but n1, which keeps no
      // memory of the loss, knows of P there (seed 760,000,146,233, P
      // moving, 64:300 companions).
      {"n5 b1 p4 q3 Q* d34 d43 d34 Q>1 d43 d31 T0 d33 x3[0,0,0,0,1] d34 Q>2 d31 P>1 x4[0,2,0,0,0] "
       "d41 T2",
       true},
      // Still open, the same with the basic node the broker and no other
      // live node holding the pipe: n0 of the basic forms. P on n1 sends 1
      // and 2, each carrying a port, and n1 is lost, its channel to n3
      // keeping the 2; Q moves n3 -> n0 and n3 is lost, its channel to n0
      // keeping Q's carrier. Q, taken up on n0 after that node heard n1
      // lost, points at P there; n3's loss ends nobody on n0, Q's peer not
      // on it, and n3 never heard of n1's loss, so no node that reads more
      // could tell Q. The sweep counts it as a fault only for the word of
      // an unrelated companion's port dead that n3 had from the broker:
      // with no companions the same run is left by those forms (seed
      // 2,720,000,013,022, P fixed, 64:300 companions; a fault so from one).
      {"n4 b0 k1 p1 q3 P* d13 d31 d13 d31 d11 P* d13 x1[0,0,0,1] d12 d13 d20 d03 Q>0 "
       "x3[1,0,0,0] d10 d30 T0",
       true},
      // P moves the basic node (n2) -> n4 -> n1, Q n0 -> n1 -> n2 -> n0, and
      // n4 is lost with 32 companions: n2 has P's first proxy announced dead,
      // which ends Q's proxy on n1, P beside it told. That proxy, which
      // forwarded nothing since Q went, has a closing follow the word to n2
      // (BasicSelfsPeerDeadBesideIt), which passes it on to Q, gone on to n0
      // pointing at that dead proxy; else Q is told by nobody, n0 having
      // heard so many deaths since that it no longer remembers that one
      // (seed 760,000,088,538, P moving, 64:300 companions).
      {"n5 b2 k32 p2 q0 P>4 d24 T0 P* d40 P>1 Q>1 d41 T1 x4[0,0,0,0,0] d01 P* T2 d42 Q>2 d20 d12 "
       "T3 Q>0",
       false},
      // P moves n1 -> n0, Q n2 -> n0 -> the basic node (n1) -> n0, and n2
      // is lost with 155 companions: Q's self comes to n0 from the basic
      // node pointing at P's first proxy there, which n0 itself announced
      // dead, the companions' deaths having pushed it out of n0's memory of
      // the dead since. n0 has n1 hear P dead in place of that proxy's own
      // death, and n1, dropping the proxy, announces it itself, after Q's
      // self left pointing at it (TellReferrerPeerGone, basic, told dead
      // first; seed 751,000,063,806, P moving, 64:300 companions).
      {"n3 b1 k155 p1 q2 P>0 Q+ d10 T0 d21 P+ d02 d01 Q>0 d20 d10 d02 d20 d20 T1 Qr Q>1 d01 d01 "
       "d10 T2 d10 x2[0,0,0] d10 d21 d01 Q>0",
       false},
      // So too where P sends nothing: P's flagged event, passed on to Q's
      // proxy on n1, stops there, which ends P and has n2 hear P's first
      // proxy dead; the closing follows that word too
      // (BasicSelfsPeerDeadBesideIt, at an event).
      {"n5 b2 k32 p2 q0 P>4 d24 T0 P>1 Q>1 d41 T1 x4[0,0,0,0,0] d41 d01 d12 d10 T2 d42 Q>2 d12 T3 "
       "Q>0",
       false},
      // Still open: the basic node n2. P moves n3 -> n2 beside Q, which
      // sends 1 and moves n2 -> n1 -> n4, and n1 is lost. P's proxy on n3
      // forwarded the 1, which P took, and n2 ended P alone at the loss
      // after it. The flagged event of Q's lost proxy on n1 stops at P's
      // proxy, which tells n2 that Q's proxy there is dead and closes behind
      // the word counting what P came with (BasicSelfsPeerDeadBesideIt, at
      // an event): n2 takes 0 as P's end, below the 1 P read, and P waits for
      // ever. Counting what the proxy forwarded fails where n2 ended P before
      // the 1 came; n3 cannot tell which came first there, and the closing
      // is all that reaches a self moved on since (seed 1,250,000,037,788, P
      // moving).
      // Held open by the exact-count end (Listed limits).
      {"n5 b2 p3 q2 P>2 Q+ d32 d23 Q>1 d21 T0 d23 d32 T1 Pr Q>4 d14 x1[0,0,0,0,0]", true},
      // Still open: n0 of the basic forms. P moves n0 -> n1 -> n0, Q n1 ->
      // n0 -> n2 -> n1, and n2 is lost. Q's flagged event stops at P's proxy
      // on n1, in front of P's self on n0 with Q's proxy beside it: n0 hears
      // that proxy dead, and the closing behind the word counts only what P
      // took on n0 (BasicSelfsPeerDeadBesideIt, at an event). But the proxy
      // had forwarded Q's 1 since, which reached P before n0 heard of the
      // loss, so the word ends P after it, and the closing, counting
      // nothing, leaves P waiting. The proxy cannot tell whether P's node
      // ended P before or after what it forwarded came, and each count
      // leaves one of the two waiting (where the basic node ends its self
      // alone and refuses the 2, above, the lower is right; seed
      // 1,290,000,061,683, P moving).
      // Held open by the exact-count end (Listed limits).
      {"n3 b0 p0 q1 P>1 d01 Q+ d10 d10 d01 T0 d01 d11 d10 Q>0 d10 d01 d10 d01 T1 P>0 Q>2 d10 T2 "
       "d01 d02 T3 Q>1 d10 d21 Pr x2[0,0,0] d21 d11",
       true},
      // Still open, the same with P moved once: n0 of the basic forms. P
      // moves n1 -> n0 beside Q's first port, Q n0 -> n2 -> n1, and n2 is
      // lost with Q's proxy there. Q's 1, sent from n1 by P's proxy there,
      // reaches P, which reads it before n0 hears of the loss. The flagged
      // event of Q's lost proxy on n2 stops at P's proxy on n1, which has n0
      // hear Q's first port there dead, ending P after the 1, and closes
      // behind the word counting only what P came with, none
      // (BasicSelfsPeerDeadBesideIt, at an event): n0 takes 0 as P's end and
      // P waits for ever. Counting what the proxy forwarded mends this and
      // the rows of this family, but leaves the basic node's self ended
      // alone ahead of the 2 waiting for it (the row of n2 refusing Q's 2,
      // BasicSelfHearsPeerDead, peer beside it); sending no closing once the
      // proxy forwarded anything leaves a self moved on since told by nobody
      // past what nodes remember (seed 1,050,000,144,636). Seed
      // 2,930,000,104,314, P moving.
      // Held open by the exact-count end (Listed limits).
      {"n3 b0 p1 q0 P+ Q>2 d10 d02 P>0 T0 d10 d01 T1 Q>1 d21 T2 d10 Q+ d10 Pr x2[0,0,0] d21 d11",
       true},
      // Still open, the same with P come to n0 having read Q's 1: n0 of the
      // basic forms. P moves n3 -> n2 -> n0 beside Q's first proxy, Q n0 ->
      // n1 -> n2, and n1 is lost with Q's proxy there. Q's 2, sent from n1
      // to P's first proxy on n3, reaches P through P's proxy on n2, and P
      // reads it before n0 sees the loss; n0 then ends P alone at 2. Q's
      // flagged event stops at P's proxy on n2, which has n0 hear Q's proxy
      // there dead and closes behind the word counting only what P took on
      // n2, 1 (BasicSelfsPeerDeadBesideIt, at an event): n0 takes 1 as P's
      // end, below the 2 P read, and P waits for ever. The proxy cannot tell
      // whether n0 ended P before or after the 2 came (seed
      // 2,690,000,189,239, P moving, with 0, 1, 63 or 64 companions).
      // Held open by the exact-count end (Listed limits).
      {"n4 b0 p3 q0 P+ Q+ d03 P>2 d32 d23 Q>1 d30 T0 d32 Pr P>0 d01 T1 d20 d02 d32 T2 Q* d20 Q>2 "
       "d00 d20 d13 d01 d12 d00 d01 d12 x1[0,0,1,2] d12 d32 d20 Pr",
       true},
      // Still open, the same with no word: n0 of the basic forms. Q moves
      // n1 -> n0 beside P, P n0 -> n2, where it sends 1 to Q's proxy on n1,
      // and n2 is lost. n0 ends Q alone at the loss, its peer P's proxy
      // there pointing at n2, with nothing in sequence, and refuses the 1
      // that proxy forwards after; its closing, counting the 1 it
      // forwarded, then leaves Q waiting for it (seed 1,340,000,034,220, P
      // moving). Had the 1 come first, n0 would count it: the proxy cannot
      // tell which came first, as above.
      // Held open by the exact-count end (Listed limits).
      {"n4 b0 p0 q1 x3[0,0,0,0] d32 Q>0 d10 d01 P>2 d02 T1 P* d10 d21 d21 x2[0,0,0,0] d20 d00 "
       "d10",
       true},
      // Still open, so too at a death: n0 of the basic forms, the broker.
      // P moves n0 -> n3 -> n0 and Q n2 -> n4; n2 is lost, and Q sends 1
      // from n4 to P's proxy on n3 and moves on to n0 beside P. Q's proxy
      // on n4, its lost one on n2 unanswered, ends the pipe at the loss and
      // goes as a dead one does (EndsInFrontOfBasicPeer, EndPipeAtProxy),
      // its closing to Q's self counting nothing: its broadcast reaches n0
      // ahead of the 1, which went by n3, and n0 ends P, pointing at that
      // proxy, with nothing, refusing the 1. Q's self passes on a closing
      // counting the 1, which comes by n3 and leaves P waiting for it. Had
      // the 1 come first, that count would be right; n4 cannot tell which
      // came first (seed 1,430,000,029,934, P moving).
      // Held open by the exact-count end (Listed limits).
      {"n5 b0 p0 q2 P>3 d03 d30 d03 d32 Q>4 T0 d24 d42 d24 T1 d43 P>0 d30 x2[0,0,0,0,0] Q+ d03 "
       "Q>0 d24 d43 d23 d20",
       true},
      // So too with P fixed: Q moves n3 -> n2 -> n0 of the basic forms, P on n3
      // sends 1 and 2, and n3 is lost. n0 takes Q up pointing at P on n3 and,
      // told of the loss, ended Q alone with nothing in sequence, refusing the
      // 1 and 2 Q's proxy on n2 forwards after; that proxy's closing counts
      // both (seed 1,340,000,083,195, P fixed). It ends well.
      {"n4 b0 p3 q3 x1[0,0,0,0] d13 Q>2 P* d32 d23 d33 d32 d23 d32 d23 T0 P+ x3[0,0,4,0] Q>0",
       false},
      // Still open, the same by a loss told again: n0 of the basic forms,
      // the broker. P moves n1 -> n2 -> n0, Q n3 -> n2 -> n1, and n3 is
      // lost, then n1. P's self comes to n0 pointing at Q on n1 after n0
      // saw n1 lost, and n0 ends it alone when told that loss again, as P
      // writes there; P's proxy on n2, knowing nothing of the loss yet,
      // then forwards Q's 1 and 2, which n0 refuses, and the closing
      // counting them, which n0 takes as P's end. Counting nothing fails
      // where they came first (seed 1,370,000,014,651, P moving).
      // Held open by the exact-count end (Listed limits).
      {"n4 b0 p1 q3 Q>2 d32 T0 d23 d32 Q+ P+ x3[0,0,0,0] Q* Q>1 d21 P>2 d31 d32 d21 d12 d21 d21 "
       "d21 d12 d11 d21 d12 d21 d12 d12 d12 d21 d21 d12 d11 d12 d11 d12 d12 T2 P>0 d12 "
       "x1[0,0,4,0] d10 d12 d20 T3 d12 P* d20 d00 d02 d20 d20 d20",
       true},
      // Still open, the same with what the proxy forwarded ahead of its
      // event: n0 of the basic forms, the broker. P moves n0 -> n1 -> n0, Q
      // n2 -> n0 -> n3 -> n2, and n3 is lost. P's proxy on n1 forwards P
      // Q's 1 and 2, which P reads, then passes it the events re-pointing it
      // at Q's proxy on n0, which n0 ended at the loss; Q's flagged event
      // from n2 stops at P's proxy, n0 hears that proxy dead, ending P after
      // the 2, and the closing behind the word, counting only what P took
      // on n0 (BasicSelfsPeerDeadBesideIt, at an event), sets P's end at 0,
      // below what it read, so P waits. Counting what the proxy forwarded
      // ahead of the event fits here, where P pointed at a live port at the
      // loss, but not where P's earlier peer went with the loss first,
      // ending P alone short of it (seed 1,310,000,144,359, P moving).
      // Held open by the exact-count end (Listed limits).
      {"n5 b0 p0 q2 P>1 d01 T0 P+ d10 Q>0 d12 d20 d01 d12 d02 d20 d20 T1 P* Q>3 d03 d30 T2 d03 "
       "d20 Q* Q+ d03 d03 P>0 d10 Q>2 d12 d01 d32 d10 T3 d31 x3[0,3,1,0,0] d32 d31 d10 d10 d31 d31 "
       "d00 d21 d20 d12 Pr",
       true},
      // Still open, the same by a closing passed on: n0 of the basic forms.
      // P sends 1, 2 and 3 and moves n2 -> n0, Q n3 -> n0 -> n2 and sends
      // 1, and n3 is lost with P's 2 and 3. n0 ends P's self alone at the
      // loss, its peer still Q's first proxy on n3, before Q's 1, forwarded
      // by P's proxy on n2, comes, and refuses it; Q's closing counting the
      // 1, passed on by that proxy, then leaves P waiting for it. Counting
      // nothing would leave P waiting where n0 took the 1 before it saw the
      // loss, and n2 cannot tell which came first there (seed
      // 1,260,000,056,432, P moving, 64:300 companions, failing so with
      // none).
      // Held open by the exact-count end (Listed limits).
      {"n5 b0 p2 q3 P+ P+ Q>0 d30 P+ d23 P>0 d03 d20 T0 d30 d02 Q+ d02 d30 x3[1,0,0,0,0] Q>2",
       true},
      // Q moves n3 -> n2 -> the basic node (n1) -> n0, and n3 is lost with
      // the 1 P sent there: P ends and its closing, which the basic node
      // cannot mark as a loss's, reaches Q by Q's proxy there; the route at
      // P's node that n1 named sends nothing more
      // (ClosingByBasicForwarderSpendsItsWord), or Q waits.
      {"n5 b1 p4 q3 Q>2 d32 T0 d23 Q>1 d21 T1 x3[0,0,3,0,2] Q>0 P+", false},
      {"n5 b1 p4 q3 Q>2 P* d32 T0 d23 Q>1 d21 T1 x3[0,0,3,0,2] Q>0", false},
      // The same with Q staying on the basic node, P's 1 carrying a port
      // through n3 ahead of the loss and 2 going with it: P, re-pointed past
      // n3 by the basic node's plain events, never ends the pipe, and Q's
      // proxy on n2, what it forwarded come by n3, ends it in front of Q
      // (SelfsPeerAnswers, through the self, sent by there; seed
      // 789,000,029,279, P fixed).
      {"n5 b1 p4 q3 Q>2 P* d32 T0 d23 Q>1 d21 T1 d12 d43 x3[0,0,3,0,2] P+ d32 d32", false},
      // Q on n4 sends 1 carrying a port and moves n4 -> n1 -> the basic node
      // (n3), P n1 -> n0, and P's 1 goes with n4. Q's proxy on n1 sent its
      // own event before passing Q the event of the proxy it came from, so P,
      // still pointing at that one on n4, passed the first on to n4 and says
      // so after the loss; the proxy, kept at the loss for P's answer
      // (SelfsPeerAnswers, through the self), took the word as one the loss
      // acts on, and Q waited for P's 1. It ends the pipe there
      // (EndsInFrontOfBasicPeer, kept for the answer; seed
      // 1,250,000,027,527, P moving).
      {"n5 b3 p1 q4 Q* d41 d14 d41 d14 d44 Pr Q>1 P>0 d41 d10 T1 d01 d10 d04 d41 T0 P+ Q>3 d14 "
       "d13 d41 d04 d13 d31 d13 d30 x4[0,1,0,0,0] d41 d13 d30",
       false},
      // Q moves n1 -> the basic node (n0) -> n2, P n2 -> n1 -> n0 beside
      // it, Q sends 1, and n2 is lost: Q's proxy on n1, having Q's self on
      // n0 hear P's proxy on n1 dead, does not close that proxy, come from
      // n2, toward P, which n0 ended alone at the loss before the 1 came;
      // the 1 sent by n2, or straight to P on n1 (seed 791,000,036,064, P
      // moving).
      {"n3 b0 p2 q1 Q>0 d10 d01 P>1 T0 d10 d21 d12 d02 d21 d11 Q+ d10 d02 T1 P>0 d10 d21 d10 Q>2 "
       "x2[0,1,0] d01 d21 d21",
       false},
      {"n3 b0 p2 q1 Q>0 d10 d01 P>1 T0 d10 d21 d12 d02 d21 d11 d10 Q+ d01 T1 P>0 d10 d21 d10 Q>2 "
       "x2[0,1,0] d01 d21",
       false},
      // So too with Q sending 1-3, the 2 lost with n2: P's proxy on n1,
      // ending in front of that gap, has n0 hear Q's self dead in place of
      // its closing.
      {"n3 b0 p2 q1 Q>0 d10 d01 P>1 T0 d10 d21 Q+ d12 d02 d02 d21 d11 Q+ d10 Q+ T1 P>0 d10 d21 d10 "
       "Q>2 x2[0,1,0] d20",
       false},
      // Still open: P and Q move to the basic node (n1), n2 is lost: n0,
      // ending P's proxy there, announces P's self on n1 dead so that a Q
      // re-pointed at it ends; but P there points at Q beside it already,
      // a peer n0 never learned of, so Q ends and nothing tells P (seeds
      // 791,000,011,196, P moving; 870,000,089,933, P moving, 64:300
      // companions, with P and Q the other way round).
      {"n3 b1 p0 q2 P>1 d01 d10 Q>1 d01 d12 d21 d12 d21 T1 d21 x2[0,0,0] d11 d20", true},
      // Q moves n1 -> the basic node (n3), P n2 -> n0 -> n3, and n1 is lost:
      // P's proxy on n2, its own plain event passed on to Q there, hears
      // that the retry the loss sent stopped in front of P's self on n3 and
      // waits on for that event's answer, which counts the 1 Q sends it
      // since (PlainEventAheadAnswers); ending there, a lost route maybe
      // owing it, its closing would count none of the 1, dropped, and P
      // would wait for the 1 Q's closing counts (seed 790,000,079,763, P
      // moving). Not a proxy that passed its self an event since: the row of
      // P moving n0 -> n2 -> the basic node (n0) with Q's 1 sent from n4.
      {"n4 b3 p2 q1 Q>3 d13 d31 T0 d13 d32 P>0 d20 T1 x1[0,0,0,0] d02 d12 P>3 d20 d20 d03 d30 Q+",
       false},
      // Still open: Q moves n1 -> the basic node (n0) -> n2 -> n0, P n2 ->
      // n0, and n1 is lost, then n2: P's proxy's event, passed on by n2,
      // re-points Q's later self on n0 at P beside it, while P points at
      // Q's proxy on n0, which that node ends alone at n2's loss with a
      // closing to P; nothing tells Q, and no node but n0 lives to (seed
      // 789,000,091,686, P moving, once the row of Q's proxy on n2
      // announcing P's proxy on n1 and then Q dead is mended).
      {"n3 b0 p2 q1 Q>0 d10 d01 d10 P* T0 P+ Q+ d21 d21 d02 x1[2,0,1] P>0 d12 d02 Q+ d20 d02 Q>2 "
       "d02 d12 d02 d10 T2 Q>0 d20 d20 T1 d20 d20 d02 d20 d02 d00 d02 d20 d20 x2[1,0,0] T3",
       true},
      // P and Q move n3 -> the basic node (n2), Q on to n4, and n3 is lost:
      // the events n3 passed on before, come out of turn, re-point P on n2
      // at Q's proxy there only after n4 had it announced dead and closed,
      // and that node keeps no memory of the dead; Q, re-pointed at P past
      // P's proxy on n3, ends at the loss (EndRepointedPastAtBasicPeer), and
      // n2, told that Q is dead in place of its proxy's death, drops that
      // proxy as at a dead peer, ending P there (TellReferrerPeerGone,
      // basic, told dead first; seed 786,000,051,377, P moving).
      {"n5 b2 p3 q3 P+ Q>2 d32 P+ T0 P>2 d32 Q+ T1 Q>4 d23 d32 d23 d23 d32 d24 d42 d32 P* d32 d24 "
       "d24 P* d23 d32 d23 d23 d32 d24 d32 d43 d32 d32 d24 d32 d43 x3[0,0,4,0,0] d24 d24",
       false},
      // Q moves n2 -> the basic node (n0) -> n1 -> n0, P on n1 sends 1 to
      // Q's first proxy on n2, and n2 is lost: P ends the pipe at its own
      // lost 1, and Q's proxy beside it, which P points at, is told the 1
      // though nothing here sends it more (PeerClosedSendsNoMore): it ends
      // after what it forwarded, else Q waits for the 1 for ever.
      {"n3 b0 p1 q2 Q>0 d20 T0 d02 Q>1 d01 x2[1,0,0] T1 d20 d10 d01 P+ Q>0 d01 d21 d11 d10 d01 "
       "d10 d01 d11 T2 x1[7,0,0]",
       false},
      // Q moves n4 -> n1 -> n0 -> n3 and P n4 -> the basic node (n2); n3
      // is lost, then n4 with the event of Q's proxy on n1 still to reach
      // P. That proxy's retry finds Q's proxy on n0 gone, or, P sending 1
      // and 2 to it, n0's answer says nothing, and it goes; P, re-pointed
      // at Q's proxy on n0 after, answers: n2 hears that proxy dead
      // (AnsweredAfterEndTellsPeerDead, at a lost proxy's answer), or P
      // waits.
      {"n5 b2 p4 q4 Q>1 d41 d14 d41 P>2 T0 Q>0 d10 d14 T2 d01 d42 d10 Q>3 T1 d04 x3[0,0,0,0,1] "
       "d42 x4[0,0,3,0,0] d41 d32 d31 P+ d21",
       false},
      {"n5 b2 p4 q4 Q>1 d41 d14 d41 P>2 T0 Q>0 d10 d14 T2 d01 d42 d10 Q>3 T1 d04 x3[0,0,0,0,1] "
       "d42 x4[0,0,3,0,0] d41 d32 d10 d31 P+ P+ d21 d21",
       false},
      // Still open: Q moves n2 -> the basic node (n0), P on n1 sends 1 to
      // Q's proxy on n2 and moves to n0 too, and n2 is lost, then n1: only
      // n1 knew the 1 went to n2, and all it sent on hearing of that loss
      // went with it, so Q, re-pointed at P beside it, waits for the 1
      // (seed 814,000,097,998, P moving).
      {"n3 b0 p1 q2 Q* Q* d21 Q>0 d21 d12 d21 d20 d12 d21 T0 d12 d22 P* d02 d20 x2[0,2,0] d01 "
       "d21 P>0 d10 T1 d01 d21 d10 d10 d10 x1[0,0,0]",
       true},
      // Still open: P moves n2 -> n4 -> the basic node (n3) and Q n4 -> n1
      // -> n4, and n2 is lost, then n1: n4 passes P's self the event
      // re-pointing it at Q's proxy on n1 unseen after that loss, and n3,
      // hearing n1 lost, ends P alone after what P had read, none, though
      // Q's 1 and 2 wait there: it refuses Q's 3, sent straight from n4,
      // as past that end, and P, reading 1 and 2 past it, is never told
      // (seed 830,000,088,254, P moving).
      {"n5 b3 p2 q4 Q+ d42 P>4 d24 d42 d24 Q>1 T0 d24 P>3 d44 d41 d41 T1 Q>4 d43 d14 d14 T3 d34 "
       "d41 d43 d41 d14 d14 x2[0,0,0,0,0] d23 d20 d21 x1[0,0,0,0,1] d44 Q+ Q+ d43 d44 d43",
       true},
      // Still open: Q moves n1 -> the basic node (n0) and P n3 -> n0, and
      // n3 is lost once it passed Q's proxy's event on to P and P's own
      // event on, which P passes to Q beside it: n0 re-points Q at P before
      // it sees the loss, so Q does not end alone there, while Q's proxy on
      // n1, ending the pipe at that loss, has P end at Q's death and can
      // name nothing Q points at. Told at P's answer to end after what the
      // proxy forwarded, Q would be told too low once it read what P sent
      // it beside, which the proxy never sees (seed 818,000,033,281, P
      // moving, with 0 and with 64:300 companions).
      {"n4 b0 p3 q1 Q>0 d10 d01 d10 P>0 d30 T1 d03 d03 d30 d30 x3[0,0,0,0]", true},
      // P moves n2 -> the basic node (n3) and Q n1 -> n3, Q re-pointed at P
      // and sending it 1, which P reads, and n1 is lost: n3 ends P alone
      // after the 1, its peer Q's proxy there, and Q at P's death. P's
      // proxy on n2, answered by Q beside P, tells P nothing: a closing at
      // what it forwarded, none, would undo P's end below what P read.
      {"n4 b3 p2 q1 P>3 d23 T0 d32 d23 Q>3 d13 T1 d31 d13 Q+ Pr x1[0,0,0,0] Q>0 d10", false},
      // Still open: Q moves n0 -> n2 -> the basic node (n3), P n1 -> n3
      // beside it, and n1 is lost once the events P's proxy there passed on
      // reach n3, re-pointing P at Q and Q at P: nothing of the pipe was
      // lost. Q's proxy on n2, its answer still out and its self's peer as
      // it passed it P's proxy on n1, ends the pipe at the loss
      // (EndProxyAtBasicSelfsDeadPeer): n3 hears that proxy dead, which ends
      // nothing, and then Q, which ends P alone; Q is told by nobody (seed
      // 1,000,000,014,380, P moving). The row above is the same to that
      // proxy but for what the lost node got out: n3 saw the loss first and
      // ended the self alone, and the other side beside it, re-pointed at
      // the self, hears of the end from the self's announcement alone
      // (without it, that row fails). Nor can a closing join the word: at
      // what the proxy forwarded, it ends that row's self below what it
      // read, and the answer that tells the two apart comes once the proxy
      // went.
      // Held open by the exact-count end and the self's death in its
      // node's stead (Listed limits).
      {"n4 b3 p1 q0 Q>2 d02 d20 d02 T0 d21 Q>3 d23 d32 P>3 d23 d13 d31 T2 d31 x1[0,0,2,2] d13 d13 "
       "d33",
       true},
      // Still open, the same: Q moves n1 -> the basic node (n3), P sends
      // 1-3 from n2 to Q's proxy on n1 and moves to n3 beside Q, and n2 is
      // lost once P's proxy's event has re-pointed Q at P there: nothing of
      // the pipe was lost. Q's proxy on n1, its answer gone with n2 and
      // its latest peer route there, ends the pipe at the loss
      // (EndProxyAtBasicSelfsDeadPeer): n3 hears P's proxy on n2 dead, which
      // ends nothing, and then Q, which ends P alone; Q is told by nobody.
      // The proxy cannot tell this from n3 having seen the loss first, as
      // in the row two above: the event that re-pointed Q went from n2 to
      // n3 alone (seed 1,880,000,092,112, P moving, 0 and 64:300
      // companions; Listed limits: the self's death in its node's stead).
      {"n5 b3 p2 q1 Q* Q>3 d13 P+ d12 P* P* d31 d13 Pr d32 d21 P>3 d23 T1 d32 d21 d23 "
       "x2[0,2,0,0,0] d33",
       true},
      // Still open, the same, the proxy on the broker: Q starts on the basic
      // node (n2), P on n0 moves there beside it and sends 1, Q moves to
      // n3, reads it and moves back to n2, and n3 is lost once the event of
      // Q's proxy there has re-pointed P at Q's self beside it: nothing of
      // the pipe was lost. P's proxy on n0, its answer still out and its
      // peer, as it passed it to P, Q's proxy on n3, ends the pipe at the
      // loss (EndProxyAtBasicSelfsDeadPeer, FollowBasicSelfsPeer): n2 hears
      // that proxy dead, which ends nothing, and then P
      // (EndProxyAtItsClosing), which ends Q alone, with no closing, as such
      // a node ends a port at its peer's death; P, a port that node holds,
      // takes nothing of its own death and is told by nobody (seed
      // 3,760,000,006,044, P moving; open at 0 to 300 companions). The row
      // below is the same less the event that re-pointed P: n2 sees the
      // loss first and ends P alone, and only P's death tells Q. n0 sees the
      // two alike, word for word, the answer from Q's self naming only the
      // proxy and counting none, so it must say P's death in both. A
      // closing to P ahead of it, counting what the proxy forwarded, ends
      // this row well, passed on by P to Q, but where Q also sent P 1
      // straight before the loss, which n0 sees the same way, P is told
      // nothing all the same: only Q's count, which no word to n0 carries,
      // or Q's death, whose name none does, would tell P (Listed limits:
      // the self's death in its node's stead).
      {"n4 b2 p0 q2 P>2 d02 T0 d20 Q>3 P+ d23 d32 d02 T1 d22 d23 Qr d23 Q>2 d32 d30 d02 T2 d23 "
       "d23 d32 d22 d32 d22 x3[0,0,0,0] d30",
       true},
      // The same as seen from n0, n3 lost before the event of Q's proxy
      // there reaches P: n2 ends P alone, its peer that proxy still, and Q,
      // re-pointed at P, hears of the end from P's death alone
      // (EndProxyAtItsClosing); without it, Q waits for ever.
      {"n4 b2 p0 q2 P>2 d02 T0 d20 Q>3 P+ d23 d32 d02 T1 d22 d23 Qr d23 Q>2 d32 d30 d02 T2 d23 "
       "d23 d32 d22 x3[0,0,0,0] d30",
       false},
      // Still open: Q moves n1 -> the basic node (n0) and P n2 -> n0, and
      // n1 is lost: n0 ends P alone, its peer still Q's proxy there, and
      // passes P's proxy's event on to that dead proxy, so Q, never
      // re-pointed, points at P's proxy on n2, which Q's proxy's event
      // re-pointed at Q and which stands unanswered (seed 818,000,006,627,
      // P moving).
      {"n4 b0 p2 q1 Q* Q>0 d10 T0 d01 P>0 d20 x1[2,0,1,0] Q+", true},
      // Q moves n1 -> n0 -> n3 -> the basic node (n2), P n3 -> n0 -> n2, and n1
      // is lost: Q's 3 and 4, sent from n2 to P's old proxy on n3 and on to the
      // one on n0, went with that proxy, which n0 announced dead, though the
      // closing P got counted them: P waited for them (seed 819,800,245,238, P
      // moving). It ends well.
      {"n4 b2 p3 q1 Q>0 d10 d01 d10 T0 Q* d03 Q>3 d03 Pr P+ P>0 d03 T1 d30 d30 d30 d30 d03 T2 "
       "d03 P>2 d30 Q>2 d32 x1[0,0,0,0] d30 T4 Q+ Q+ d12 d02 d20 Q+ d23 d32 d10 d03 d02 d32",
       false},
      // Still open: P moves n1 -> the basic node (n0) and Q n1 -> n2 -> n1,
      // and n1 is lost: n2 announces Q's proxy there dead, its self gone
      // with n1, before the event of Q's first proxy, sent from n1 ahead of
      // the loss, re-points P at it, and P, its peer no longer on n1, is
      // never told (seed 812,000,024,814, P moving, 0 and 64:300 companions).
      {"n3 b0 p1 q1 P* d11 d11 Q* P>0 d10 d01 d11 T0 d10 Q* P+ Qr d01 Q>2 d12 T1 d10 d11 d01 "
       "d11 d21 d12 d11 Q>1 d21 d12 d12 d21 d11 d21 d11 d21 d11 d11 x1[8,0,0]",
       true},
      // P moves n1 -> n4 -> the basic node (n0) and Q n3 -> n1, and n3 is lost:
      // n4 passes P's self the event re-pointing it at Q and a closing at 1,
      // then announces P's proxy there dead, which ends Q after P's 1, while P
      // on n0, its peer Q, was never told (seed 812,000,095,180, P moving).
      // It ends well.
      {"n5 b0 p1 q3 P>4 d14 d41 d14 d43 T0 P+ d43 P>0 Q>1 d31 d40 d31 d04 d13 d14 T2 d31 "
       "x3[0,1,0,0,0] d32 Q+",
       false},
      // Still open: P moves n2 -> the basic node (n3) and Q n1 -> n3 -> n0,
      // and n2 is lost, then n1: Q's proxy on n1, hearing n2 lost after it
      // passed Q's self on n3 the event re-pointing it past n2 at P, ends
      // the pipe, as that self may have seen n2 lost first and ended alone
      // (SelfFollowedPastLost, beside the self), and announces it dead
      // (EndProxyAtItsClosing); n3, where P was re-pointed at it, now Q's
      // proxy, ends P, and Q on n0 is never told (seed 815,000,064,237, P
      // moving).
      {"n4 b3 p2 q1 P>3 d23 d32 Q>3 d23 d13 d31 T1 d31 x2[0,0,0,0] d13 T0 d21 d13 x1[0,0,0,1] "
       "Q>0 d33 d30",
       true},
      // Still open: P on the basic node (n3) sends 1 carrying a port as Q
      // moves n2 -> n0 -> n3 -> n1, and n1 is lost, then n2: the 1 comes
      // back to n3 behind Q and is dropped there with the carried port,
      // whose peer beside it ends; the closing goes to that port's proxy on
      // n2 and with it, and the proxy on n0, come from there, stays at
      // n2's loss as its self would pass that proxy's event on to the
      // self's peer (SelfsPeerAnswers): the self, dropped with its carrier,
      // passes on nothing, and nobody answers (seed 816,000,084,212, P
      // moving).
      {"n5 b3 p3 q2 Q>0 P* d20 d32 T0 d02 Q>3 d03 T1 d30 d20 d02 Q>1 d20 d20 d03 x1[0,0,0,0,0] "
       "d13 d03 d14 d33 d33 d32 d20 d30 x2[0,0,0,0,0]",
       true},
      // Still open: P on the basic node (n1) sends 1 and moves to n2, Q
      // moves n0 -> n2 -> n0 -> n1, and n2 is lost: n1 ends Q's self there
      // alone at what it read, none, as P's proxy beside it, its peer,
      // pointed at n2, and refuses the 1 Q's proxy on n0 forwards; that
      // proxy, hearing P's proxy dead, passes on a closing that counts the
      // 1, which Q waits for (seed 816,000,091,893, P moving). Having the
      // proxy at the loss tell n1 the word alone, past what it forwarded
      // by the lost node, ends this and six open rows of a basic self, but
      // a later self come back to a new node then hears nothing where the
      // memory of the dead let go (the rows of SelfsPeerBesideIt, given,
      // with 119 and 215 companions).
      // Held open by the exact-count end (Listed limits).
      {"n3 b1 p1 q0 P+ P>2 Q>2 d10 d02 d20 T1 d02 d02 Q>0 d20 T2 Q>1 d01 d02 d10 x2[2,0,0] d20 "
       "d21 d20 d20",
       true},
      // So too where Q moves n0 -> n2 -> the basic node (n3), P n1 -> n0
      // and sends 1, and n1 is lost: n3 ends Q's self alone at none read as
      // it points at P's proxy on n1 still, and refuses the 1 Q's proxy on
      // n2 forwards behind the event re-pointing it at P. That proxy's
      // route at n1, where P was as Q came, has no start, but the one at n0
      // behind it starts within what came: n1 owed it nothing, and n3 hears
      // P dead in place of the closing counting the 1, which Q waited for
      // (LostRouteOwedNothing, no start; shrunk from seed 816,000,144,512,
      // P moving).
      {"n4 b3 p1 q0 Q>2 d02 d20 d02 d21 P>0 d10 d10 T0 d01 T1 d10 Q>3 d23 d32 P+ x1[0,0,0,0] d02",
       false},
      // Still open, untraced: that seed itself fails by another schedule,
      // the same with the rule as without it (seed 816,000,144,512, P
      // moving).
      {"n4 b3 p1 q0 Q>2 d02 d20 d02 d21 P>0 d10 d10 T0 d01 Q* T1 Q+ d10 d02 d02 Q>3 d23 T2 Q+ d32 "
       "P+ P+ d23 x1[0,0,0,0]",
       true},
      // P moves n0 -> the basic node (n2), Q n3 -> n1 -> n2, and n3 is
      // lost: Q's proxy on n1 passed its self on n2 the event of the proxy
      // on n3, which re-points P there at it after n2 heard it announced
      // dead; n1, ending it at the loss, closes toward Q and tells n2 of its
      // death straight, behind that event, so that P ends too
      // (DeadProxyToldBehindItsEvent, to the self).
      {"n4 b2 p0 q3 P>2 d02 T0 d20 d02 d23 d30 P* d23 Qr Q* Q+ Q>1 d31 d32 T1 Q>2 d12 d13 d32 d31 "
       "x3[0,0,1,0] d31",
       false},
      // Still open: Q moves n1 -> the basic node (n2), P n3 -> n0 -> n3, and
      // n1 is lost, then n3: P's 1 goes straight to Q, then n3 sends Q the
      // late event of P's first proxy there, re-pointing Q at P's proxy on
      // n0, which n0 had announced dead to n2 before; Q, pointing at that
      // dead proxy, is never told (seed 850,000,195,591, P moving).
      {"n4 b2 p3 q1 Q>2 d12 T0 d21 d12 Q+ d23 d23 P>0 d30 d03 d30 x1[0,0,0,0] T1 Pr P>3 d03 T2 P+ "
       "d13 d30 d30 d03 d30 d03 d03 d30 d32 d02 d32 x3[1,0,0,0]",
       true},
      // P moves n0 -> n1 -> n3, Q n3 -> n4 -> the basic node (n0), Q sending 1
      // carrying a port through P's proxy on n0, and n3 is lost, then n4: the
      // carried port's proxy on n0, its previous and its peer on n4, passes on
      // its previous's late event after n4's loss and was left, as no closing
      // ever came back to it (seed 850,000,076,537, P moving). It ends well.
      {"n5 b0 p0 q3 P>1 Q>4 d34 d43 T1 d34 Q* d40 d01 d01 T0 d10 P>3 d01 d40 d01 d04 d10 d01 "
       "x3[0,0,0,0,0] d14 d31 d14 d10 Q>0 d10 d44 d04 d04 d40 d44 x4[3,0,0,0,0]",
       false},
      // P on n2 sends 1 to Q on n3 and n2 is lost; Q, its pipe ended with
      // the 1 readable, which Q's proxy on n3 still holds, moves on by n1 to
      // the basic node (n0), and n1 is lost before that proxy passes the 1
      // on: the self would wait for it, no live node knowing where it went.
      // Q goes from n3 ended after what it read, n1 not yet told of n2's
      // loss (seed 819,800,119,838, P fixed, 64:300 companions, failing so
      // with none; so too seed 817,000,030,333, Q going by n4 and n3 to the
      // basic node n1, and seed 897,000,006,635, P fixed, 64:300 companions).
      {"n4 b0 p2 q3 P+ d23 x2[0,0,0,0] d23 Q>1 d31 T0 Q>0 d10 T1 x1[9,0,0,0]", false},
      // Q moves n2 -> n1 -> the basic node (n0) -> n3 as P on n4 sends 1
      // and a 2 carrying a port, and n2 is lost, with companions or none:
      // Q's proxy on n1, holding the answer to the event of Q's proxy on
      // n0, goes as a dead one with its own event unanswered; answered
      // with the 2 it forwarded, that proxy went, P's closing went to it
      // gone, and Q on n3 was never told. It is asked again instead (seed
      // 811,000,029,320, P fixed, with no companions and with 64:300).
      {"n5 b0 k2 p4 q2 Q>1 d21 P+ d42 T0 P* d42 d12 Q>0 d10 d01 d21 T1 Q>3 d03 d30 d21 d21 d10 "
       "d03 d03 d34 d10 d42 d21 d10 d10 d03 d03 d34 d03 d34 x2[0,0,0,0,0] d24",
       false},
      // The same with every pair marked only at its first event, the last
      // two steps before the loss swapped: P ends at the loss, and Q's
      // proxy on n1 goes as a dead one with its own event no longer
      // waiting. Answered with the 2 it forwarded, the proxy on n0 went
      // before P's closing came, and Q on n3 was never told; sent the
      // answer held as it is, it asks again and Q is told.
      {"n5 L b0 p4 q2 Q>1 d21 P+ d42 T0 P* d42 d12 Q>0 d10 d01 d21 T1 Q>3 d03 d30 d21 d21 d10 "
       "d03 d03 d34 d10 d42 d21 d10 d10 d03 d03 d34 d34 d03 x2[0,0,0,0,0] d24",
       false},
      // Q moves n2 -> n0 -> the basic node (n1) -> n3 as P on n4 sends 1
      // and 2, and n2 is lost with three companions: P ends at the loss, its
      // closing going to Q's proxy on n1, which passes it on and goes before
      // the event of Q's proxy on n0 comes; n1 drops that event. What the
      // proxy on n0 forwarded came by n2, so it does not wait for an answer
      // (SelfsPeerAnswers, through the self, sent by there) and ends (seed
      // 819,000,009,572, P fixed, 64:300 companions).
      {"n5 b1 k3 p4 q2 P+ Q>0 P+ d20 d42 d42 d02 d20 x2[2,0,0,0,0] T0 d23 Q>1 d01 T1 d20 d30 "
       "d10 Q>3 d20 d01 d13 d31",
       false},
      // P on n2 sends 1 and 2 to Q's proxy on n1 and moves to the basic
      // node (n0), as Q moves n1 -> n0 -> n2 -> n3, and n1 is lost with the
      // 2: n0 ends P alone, then P's proxy on n2 passes it the events of Q's
      // proxies on n1 and n0, and P, re-pointed, answers the one on n0 with
      // last 2, which went with n1. Passing the second on, P's proxy tells
      // Q's proxy on n2 it named the last number it sent, so that the pipe
      // ends there short of the 2 (TellSelfOfGivenPeerWhatWentThroughLost,
      // followed).
      {"n4 b0 p2 q1 Q* d12 Q+ Qr d21 Qr Qr Q>0 Pr d12 d12 d10 T0 P+ P+ Qr Q+ d21 d01 d21 d21 Pr "
       "Qr P>0 d20 Q+ T1 Qr d11 x1[2,0,1,0] d10 Pr Q* d10 d13 d02 d12 d10 d02 Q+ Q>2 d02 Pr P+ "
       "d02 d12 P+ Pr P+ Pr d20 d20 d00 d02 d02 Pr d02 d20 Pr d20 Pr T2 d20 d00 Pr d02 d20 Qr Qr "
       "d03 d02 Pr d20 Pr Qr d02 d00 d00 d20 d02 d20 Q>3 d02 d23 Pr T3 d20 d20 Qr Pr Qr d32 d32 "
       "Pr Qr d02 d23 d23 d32 d23 d32 d20 Pr d20 d00 d20 d00 Pr Qr",
       false},
      // Kept by DeadAnnouncedInStead, heard: Q moves n2 -> n4 -> the basic node
      // (n3), where P is, -> n0, and n2 is lost with 24 companions or more: n4
      // announces P dead, n3 ends it, and Q on n0 was never told; with 22 it
      // ended well (seed 811,000,094,303, P fixed, 64:300 companions; so too, Q
      // moving n2 -> n3 -> n0 as P comes to n3 from n1, and n1 lost with 24
      // companions or more, n2 announcing P dead; with 23 it ended well: seed
      // 815,000,089,069, P moving). The broker marks that death as made in n3's
      // stead, n0 keeps it apart from the companions' deaths, and the script
      // ends well from 0 to 300 companions.
      {"n5 b3 k24 p3 q2 Q>4 d24 d42 T0 d24 d43 x2[0,0,0,0,0] d23 Q>3 d43 d34 T1 Q>0", false},
      // Kept by DeadAnnouncedInStead: Q moves n2 -> n0 -> the basic node (n1),
      // where P is, and back to n0, and n2 is lost with 67 companions: P ends,
      // and n0, the broker, took Q in from n1 past its memory of the proxy it
      // announced dead there, so Q was told by nobody. Without it, this script
      // fails from 67 companions and ended well with 66, so it rested on how
      // much a node remembered (seed 865,000,042,915, P moving, 64:300
      // companions; so too seeds 900,000,020,240, P moving n0 -> n1 first, from
      // 66 companions, 899,000,078,156, P n2 -> n1, and 1,260,000,022,381, P n2
      // -> n1, from 67). So too seed 850,000,137,050, P moving, 64:300
      // companions (from 64 companions; 63 ended well): Q moves n0 -> the basic
      // node (n2) -> n0 and P n1 -> n0 -> n2 beside it, n1 is lost, and n0
      // announces P there dead in n2's stead. announced_in_stead_ keeps the
      // death announced in the basic node's stead apart from the companions'
      // broadcasts, and the script ends well from 0 to 300 companions.
      {"n3 b1 k67 p1 q2 Q>0 d20 d02 d20 T0 Q>1 x2[0,0,0] d01 d01 d10 T1 d21 d01 Q>0", false},
      // Still open: Q moves n2 -> n4 -> the basic node (n0), P n4 -> n2 ->
      // n0, and n4 is lost: P's proxy on n2, waiting for its answer, tells
      // n0 that its self's peer, Q's proxy on n4, is dead in place of a
      // closing, but Q's event re-pointed P at Q beside it before n0 saw
      // the loss, so the word ends nothing, and P is told by nobody; a
      // closing behind the word would end P short of what Q may have sent
      // it straight (seed 816,500,013,800, P moving, so too with 64:300
      // companions).
      {"n5 b0 p4 q2 Q>4 d24 d42 T0 d24 d44 d42 P>2 d24 d42 d24 T1 d42 d24 P>0 d20 d02 Q>0 d20 "
       "d04 d40 T3 d04 d40 d40 x4[0,0,0,0,0]",
       true},
      // Still open: P moves n2 -> the basic node (n0) -> n4, Q n3 -> n4 ->
      // n2 -> n1 and sends 1, and n3 is lost with 3 companions or more: n2
      // ends P's first proxy, where Q's 1 came, and announces P's proxy on
      // n0 dead with no closing toward it, and P on n4, re-pointed at Q past
      // both, is told by nobody, n0 keeping that proxy; with 2 it ends well
      // (seed 815,000,091,047, P moving, 64:300 companions).
      {"n5 b0 k3 p2 q3 Q>4 d34 d43 T0 d34 P>0 Q>2 d42 d20 d20 d02 T1 d42 d24 d20 P>4 d04 T2 Q>1 "
       "d04 d21 d42 d42 d40 T4 Q+ d21 x3[0,0,0,0,0] d32 d12 d12 d04 d31",
       true},
      // Q moves n1 -> n0 -> n3 as P moves n3 -> the basic node (n4), and n1
      // is lost: Q sends 1 through P's proxy on n3 and 2 straight, and that
      // proxy, ending the pipe at the loss, has n4 hear Q's proxy on n0 dead
      // in place of a closing counting the 1 alone (SelfsPeerHere, come
      // since), else P, having read both, waits (seed 895,000,093,239, P
      // moving).
      {"n5 b4 p3 q1 Q>0 P>4 d10 d34 d01 T0 d43 Q>3 d03 d34 d30 d03 d33 d10 d03 d34 T2 d41 Q* "
       "d34 d33 T1 d10 d03 d34 x1[0,0,0,0,0] Q+ d34 P+ Pr",
       false},
      // So too where that port moved on since: Q moves n1 -> n2 -> the
      // basic node (n0), P n2 -> n3, and n1 is lost: P sends 1 through Q's
      // proxies and 2 straight, then moves on, and Q's proxy on n2, ending
      // the pipe at the loss, has n0 hear P's proxy on n2 dead in place of
      // a closing counting the 1 alone (SelfsPeerHere, moved on), else Q,
      // having read both, waits (seed 1,390,000,047,362, P moving).
      {"n4 b0 p2 q1 Q>2 P+ d12 d21 d21 d12 d12 d22 T0 Q>0 d20 d02 d20 d20 d02 P* T1 d20 P>3 "
       "x1[0,0,0,0] Qr",
       false},
      // Still open: P moves from the basic node (n0) to n3 as Q, having sent
      // 1, 2 and 3, moves n2 -> n0, and n2 is lost, then n3: n3 ends P's self
      // at the loss and ends and announces P's proxy on n0 (EndBasicProxy),
      // and Q's self, come from n2 after every word of n3's, is taken up on
      // n0 pointing at that proxy and told by nobody: n0, of the basic forms,
      // keeps no memory of the word, and nothing of n3's is bound to come
      // after the self (seed 819,800,039,030, P moving, 64:300 companions,
      // failing so with none).
      {"n4 b0 p0 q2 Q+ P>3 Q+ Q+ d03 d20 Q>0 x2[3,0,0,0] d23 d20 d20 d30 d30 d30 d30 d30 d30 d20 "
       "T1 Q+ x3[207,0,0,0]",
       true},
      // Still open: P moves n0 -> the basic node (n1), and Q n1 -> n2 -> n1
      // -> n0, and n2 is lost: the event of Q's proxy on n2 that re-points P
      // past it comes to P only after n1 saw the loss and ended P alone,
      // P pointing at that proxy, and Q on n0 is told by nobody: n0, which
      // passed P the event naming that proxy, tells n1 it is dead
      // (TellSelfDeadWherePassed) but cannot know whether P was re-pointed
      // past it first, where ending Q would end the pipe at one end alone
      // (seed 862,000,030,008, P moving).
      {"n3 b1 p0 q1 Q* P>1 d10 Q>2 d01 d10 d12 d21 T1 d12 d01 d10 d20 d01 d01 d01 d10 d01 d11 "
       "d12 d20 d01 Q>1 d21 d12 T2 x2[0,1,0] d21 Q>0 d10 d01 d10 d01 d11",
       true},
      // Ended by NoteBasicSelfPointsAtProxy, broadcast first: P moves n2 -> the
      // basic node (n3) and Q n2 -> n1, and n1 is lost, then n2: P's proxy on
      // n2 passes Q's proxy's event on to P before n2 hears of the loss, and
      // n3, which saw n1 lost first, re-points P at Q's self there; n2's
      // straight words of the deaths go with n2. The one broadcast that gets
      // out, by the broker, is now Q's proxy's own, which reaches P ahead of
      // the event, still pointing at that proxy, and ends it short of Q's 1 and
      // 2, held unread, as such a node ends a port at a death (seed
      // 863,000,028,115, P moving).
      {"n4 b3 p2 q2 P>3 Q* Q+ Q>1 d21 d23 d32 d23 d22 d23 d32 d12 d23 d32 d21 x1[0,0,1,0] d12 "
       "d22 d12 T0 d20 x2[0,0,0,3]",
       false},
      // So too where the event came back to the proxy's node by Q's self:
      // the pipe on n3; P moves to the basic node (n2), Q to n1, and n1 is
      // lost, then n3. Q's self on n1 passes its proxy's event back to P's
      // proxy on n3, which passes it on to P before n3 hears of the loss;
      // n2, which saw n1 lost first, takes it up after Q's proxy's
      // broadcast, the first of two that get out, ended P there, short of
      // Q's 1 coming behind it (seed 2,930,000,076,946, P moving).
      {"n4 b2 p3 q3 P>2 Q>1 d31 d32 d13 T1 Q+ d23 d31 T0 d32 P* d23 d13 d13 x1[2,0,0,0] d23 d13 "
       "d30 d30 x3[0,0,2,0] d02",
       false},
      // Still open, the same with the broadcasts coming after the event: n2
      // ends nothing at Q's proxy's death, P already re-pointed at Q's self
      // on the lost n1, and n3's word of that self's death, behind the event
      // on their channel, goes with n3. A broadcast of that self too, behind
      // the proxy's, would end P either way, at one more broadcast a loss.
      {"n4 b2 p3 q3 P>2 Q>1 d31 d32 d13 T1 Q+ d23 d31 T0 d32 P* d23 d13 d13 x1[2,0,0,0] d23 d13 "
       "d30 d30 x3[0,0,2,0] d12 d32 d32 d02 d02",
       true},
      // P moves the basic node (n4) -> n2 -> n3, Q n1 -> n0, and n3 is lost
      // with 24 companions or more with P on its way there: n4 announces P's
      // proxy there dead, and n0 takes Q in after the companions' dead proxies
      // have pushed that proxy out of its memory of the dead. Q's proxy on n1,
      // which gave Q that proxy for its peer, passes its death on to n0 behind
      // Q (DeadPassedBehindSelf). Without it, n0 passed Q's event on to it,
      // which n4's forms drop, so Q was told by nobody and its proxy on n1
      // waited (seed 840,000,030,592, P moving, 64:300 companions; from 24).
      {"n5 b4 k24 p4 q1 P>2 d42 T0 P>3 x3[0,0,0,0,0] d30 d31 Q>0 d32", false},
      // P moves n4 -> n3 -> the basic node (n1), Q n0 -> n3 -> n1 -> n2
      // after it, and n4 is lost with Q's 2: P's proxy on n3 tells Q's self
      // on n2 the end counting P's 1, which went to Q's proxy on n0, and
      // goes at Q's closing; n3 then ends Q's proxy there, its self's peer
      // gone, ahead of P's 1 coming through it, and Q would wait for the 1.
      // P's proxy on n3, its gap at Q's 2 gone with n4, ends in front of it
      // at the own event Q's new self on n2 sends it straight, and ends P
      // on n1 in that node's stead: it announces P there dead, to the
      // broker and to n1 straight, closes counting Q's 1, which P reads,
      // and tells n1 again (SenderInFrontOfBasicPeerEnds). Kept instead,
      // that proxy re-points Q at P on the basic node, Q's closing there
      // counts the 2, and P waits (seed 850,000,136,972, P moving, 64:300
      // companions; the same with none).
      {"n5 b1 p4 q0 P>3 Q+ d43 T0 d34 Q+ d43 P+ d30 Q>3 d03 P>1 T1 d04 x4[0,0,0,1,0] d40 Q>1 "
       "d31 d31 T3 Q>2 d13",
       false},
      // P on the basic node (n0) sends 1 and moves to n1 as Q moves n1 ->
      // n0 -> n2 -> n0, and n1 is lost with P's new self: n0 ends Q alone
      // at the death of P's proxy beside it, refusing the 1 that Q's proxy
      // on n2 forwards after; that proxy, ending as its referrer on n0 was
      // fed from n1, tells n0 that P's proxy is dead rather than close
      // counting the 1, which Q would wait for (SelfFedFromLostBesidePeer).
      {"n3 b0 p0 q1 Q>0 P+ P>1 d10 T0 d01 d01 Q>2 d10 d02 d01 d20 d10 T2 Q>0 x1[1,0,0] d20",
       false},
      // Still open: Q moves n2 -> the basic node (n0) -> n1, P n1 -> n2 ->
      // n0 as Q sends 1 to P's proxy on n1, which passes it on, and n1 is
      // lost: n0 ends P's self at 0 as Q's proxy there dies with the self
      // it went to on n1, refuses the 1 that P's proxy on n2 forwards after,
      // and takes that proxy's closing (last 1) as its end: P waits for the
      // 1 for ever (seed 899,000,000,923, P moving, also with 64:300
      // companions).
      {"n3 b0 p1 q2 Q>0 d20 d02 d20 T0 P>2 d12 d01 d21 T1 d12 d12 d22 Q+ d20 Q>1 d01 P>0 d20 "
       "x1[0,0,1] d12",
       true},
      // Still open, the same end from the other side: P moves n2 -> the
      // basic node (n0), Q n3 -> n2 -> n1, and n3 is lost: n0 ends P at 0
      // when n2 announces Q's proxy there dead, and Q's own closing (last 1,
      // counting a 1 dropped at P's proxy on n2, ended at the loss) comes
      // after: P waits for the 1 for ever (seed 900,000,117,875, P moving).
      // Q tells P that count twice: passing on n2's closing made by the
      // loss, and again as the flagged event of its lost first proxy ends
      // it (TellPipesEnded); counting only what Q sent before P's proxy at
      // the first leaves the second.
      {"n4 b0 p2 q3 P+ Q>2 d23 d32 d23 T0 d32 Q>1 P>0 d20 d02 d32 d20 T2 d21 d21 d12 P* d12 T1 "
       "d20 d03 Q* x3[0,0,1,0] d21 P+ d21 d02 d32 d30 d31 d21",
       true},
      // Still open: Q moves n3 -> n0 -> n2 -> the basic node (n3), its self
      // on n2 sending straight to P on n4, and n2 is lost before its proxy
      // there names the self: P, re-pointed back at Q's proxy on n0 by the
      // late event of Q's first proxy, ends when n0 announces that proxy
      // dead at the loss, and Q on n3, pointing at P, hears of the end from
      // nobody (seed 910,000,056,963, P moving).
      {"n5 b3 p4 q3 Q>0 d30 T0 P* d43 d03 Q>2 d02 T1 d34 d20 d30 Q+ d02 Q+ Q+ d30 d02 d02 Q>3 "
       "d24 d23 d24 T2 d32 d23 d24 x2[0,0,0,0,2] d23 d24",
       true},
      // Kept by DeadAnnouncedInStead, heard, the shape of the row of seed
      // 811,000,094,303 with P's first node lost: Q moves n3 -> n1 -> the basic
      // node (n2), where P came from n4, -> n0, and n4 is lost: Q on n0 was
      // never told (seed 910,000,056,136, P moving, 64:300 companions; so too
      // seeds 899,000,025,476, Q's first node lost, and 899,000,007,273, from
      // 28 companions). The broker marks P's death as made in n2's stead, n0
      // keeps it apart from the companions' deaths, and the script ends well
      // from 0 to 300 companions.
      {"n5 b2 k24 p4 q3 Q>1 d31 d13 T0 d31 d14 P>2 d42 d24 d42 T1 Q>2 d21 d12 x4[0,0,0,0,0] d12 "
       "T2 d42 Q>0",
       false},
      // Q moves n2 -> n1 -> the basic node (n2) -> n0, P n1 -> n2, n1 is
      // lost with 64 companions, and P goes on to n0: n0, its memory of n1
      // written past, ends Q's self there as if its peer were lost
      // (WrittenPastMemoryActsAsLost, re-pointed, passed), and has n2 hear
      // that self dead in place of its proxy's death, so that n2 drops the
      // proxy and announces it (TellReferrerPeerGone, basic, told dead first;
      // seed 910,000,059,150, P moving, 64:300 companions; with 63 the loss
      // is remembered and it ends well without).
      {"n3 b2 k64 p1 q2 Q>1 d21 T0 d12 d21 d11 Q>2 d12 d12 d21 T1 P>2 Q+ d21 d12 Q>0 d12 d21 "
       "d21 d12 d12 T2 d12 d22 x1[0,0,0] d12 P>0",
       false},
      // Q sends 1 carrying a port and moves from the basic node (n1) to n3,
      // P n2 -> n1 -> n0, and n2 is lost, then n3. Q's self on n3, ended at
      // n2's loss, passes the event of Q's proxy on n1 on to P's lost proxy
      // and ends that proxy: told the proxy dead, n1 ends only what points
      // at it, P's self there on its way to n0, and the closing lets the
      // proxy go unannounced, while n3's broadcast goes with n3; told Q's
      // self dead instead, n1 drops the proxy and announces it, which ends P
      // (TellReferrerPeerGone, basic, told dead first, at its event; seed
      // 1,110,000,198,819, P moving, 64:300 companions).
      {"n4 b1 p2 q1 Q* P>1 d21 Q>3 T0 x2[0,0,0,0] P>0 d13 d31 d23 d13 d31 x3[0,1,0,0]", false},
      // So too where Q, taken up on n3, sends 1 and moves on to n0 before
      // that event comes: n3 tells the proxy only then
      // (ReferrerEndsAtPeersLoss), and tells n1 Q's self there dead in its
      // place (the same seed).
      {"n5 b1 p2 q1 P>1 d21 Q>3 T0 x2[0,0,0,0,0] P>0 d13 T1 Q+ d31 d23 Q>0 d13 d31 x3[0,1,0,0,0]",
       false},
      // Q moves n1 -> the basic node (n0) -> n1, P n3 -> n2 -> n3, and n2
      // is lost with 64 companions. Q's proxy on n1, in front of Q's self on
      // n0, ends the pipe; its route at n2, where P was as Q came, has no
      // start, but the one behind it starts within what came: n2 owed it
      // nothing, and n0 hears the peer of Q's self dead in place of the
      // closing (LostRouteOwedNothing, no start). By the closing, Q's end
      // rested on the memory of lost nodes, passed from 64 companions: Q was
      // never told and a port was left on n0 (seed 910,000,178,365, P
      // moving, 64:300 companions). It passes by the death told at once,
      // ahead of the companions' deaths; a closing's rest on that memory
      // stays open in the rows past memory.
      {"n4 b0 k64 p3 q1 Q>0 P>2 d10 d32 T1 P* d23 P>3 d23 d32 d32 T0 d01 Q+ Q>1 d01 d23 d23 d21 "
       "d31 d31 x2[0,0,0,0] d21 d20 d10",
       false},
      // Still open: Q moves n2 -> the basic node (n3) -> n0 -> n3 as P on
      // n1 sends 1, 2 and 3, and n2 is lost (the companions only shift the
      // deliveries; with none or one it ends well): Q's proxy on n0, come
      // from the proxy on n3 whose event named the one on n2 it replaced,
      // spends that forwarder at n2's loss (SpendBasicForwarderFedFromLost)
      // though it passed that event on to P, which sends its 3 straight to
      // the proxy on n3 since; it ends in front of the 3, which that
      // forwarder brings after and it refuses, and Q, ended at 2 on its
      // node of the basic forms, takes P's own later closing, counting the
      // 3, as its end and waits for it (seed 892,000,067,568, P fixed,
      // 64:300 companions).
      {"n4 b3 k2 p1 q2 Q>3 P+ d12 d23 T0 d32 Q>0 d23 d30 d23 d30 P+ T1 Q>3 d03 d01 P+ d03 d30 d12 "
       "d13 d30 d03 d23 d31 d30 d03 x2[0,0,0,0] d20 d30",
       true},
      // P moves n3 -> n1, beside Q, and sends 1, n3 is lost, and Q moves n1 ->
      // n0 -> the basic node (n2). Told the retry of Q's proxy on n1 stopped in
      // front of Q, that proxy ends and has P announced dead
      // (OwnRetryStoppedEnds, peer here); the broker passes that word to n2
      // ahead of the 1 and the closing, which Q's proxy on n0 holds until n2
      // took Q in, so n2 ended Q at 0, refused the 1, and took the closing
      // counting it as Q's end (seed 892,000,030,981, P moving, 64:300
      // companions; as seed 870,000,042,422 above; from 2 to 8 companions in
      // this form, 48 to 170 in the seed's, and the same with the memories of
      // losses made large: it does not rest on how much a node remembers).
      {"n4 b2 k8 p3 q1 P>1 d31 T0 d13 d31 d11 P+ x3[0,1,0,0] d30 d01 d31 d32 Q>0 d01 d20 d10 d20 "
       "d10 d10 d01 d10 d10 d01 d10 d10 d01 d01 d10 d20 d20 d10 d20 T1 Q>2",
       false},
      // The same announcement: n0 of the basic forms. Q moves n2 -> n3,
      // beside P, -> n1 -> n0, and n2 is lost. The retry of Q's proxy on n3
      // stops at Q's self on n1, gone on to n0; told so, that proxy ends and
      // has P announced dead (OwnRetryStoppedEnds, peer here), and Q ends at
      // that word. P, re-pointed past the proxy and then past the self on n1
      // at Q on n0, hears neither the proxy's closing nor one from Q: it ends
      // here too (OwnRetryStoppedEnds, peer re-pointed past; seed
      // 1,800,000,044,115, P fixed).
      {"n5 b0 p3 q2 Q>3 d23 T0 P* Q* d32 d32 d23 d23 d23 d32 d33 d32 x2[0,0,0,2,0] d23 d33 Qr d23 "
       "d23 Q>1 d31 d13 T1 d33 d31 d33 Q+ d13 Q>0 d30 d13 d04 d30 d10 d03 d30 d03 d30 d33 d04 d04 "
       "d03 d03",
       false},
      // P moves n2 -> n0 -> the basic node (n1) and sends 1 from n0, Q
      // moves n1 -> n0 -> n1 and sends 1 to P's first proxy on n2, which
      // forwards it, and n2 is lost: n0 ends Q's proxy there and P's, whose
      // self was given Q's proxy on n1 for its peer. A closing to Q's self,
      // re-pointed past P's proxy at P's self beside it, would come back to
      // P counting Q's 2, which went to P's proxy as it ended; n1 hears
      // P's proxy and both selves dead in its place (OtherEndBesideSelf,
      // earlier self; seed 920,000,001,478, P moving). Both ends are told,
      // P having read 0 of 2 and Q 0 of 1, what they had not read dropped.
      {"n3 b1 p2 q1 P>0 d20 d02 d20 T0 P+ Q+ P>1 Q>0 d10 T2 Q>1 d01 d01 d01 d01 d10 d01 d01 d10 "
       "d12 x2[3,0,0] d01 d10 d10 T3 d11 d10 d10 d20 d20 Q*",
       false},
      // Still open from 23 companions (22 end well; 21 before the deaths
      // announced in a basic node's stead were kept apart), resting on how
      // much a node remembers: P on n4 sends 1 to 4, two carrying ports, as
      // Q moves n2 -> n1 -> n4 and P n4 -> the basic node (n2) -> n0, and n4
      // is lost with Q's self: n0 takes P's self in from n2 pointing at Q's
      // proxy on n1, announced dead there, by its own node, more
      // announcements earlier than n0 remembers, and P is never told (seed
      // 920,000,007,113, P moving, 64:300 companions).
      {"n5 b2 k23 p4 q2 P+ P* P+ P* d42 Q>1 P>2 d21 T0 Q>4 d42 x4[96,0,3,0,0] d41 d12 d21 d42 "
       "d12 d42 d42 T1 d42 P>0",
       true},
      // Kept by DeadAnnouncedInStead, heard: Q moves n1 -> the basic node (n3)
      // -> n0 as P moves n2 -> n3, and n2 is lost: n1 announces P dead, which
      // ends P on n3, but n0 took Q's self in from n3 pointing at P more
      // announcements after that word than it remembered, and Q was never told
      // (seed 920,000,174,253, P moving, 64:300 companions, where a port was
      // left too). The broker marks that death as made in n3's stead, n0 keeps
      // it apart from the companions' deaths, and the script ends well from 0
      // to 300 companions.
      {"n4 b3 k34 p2 q1 Q>3 d13 d31 P>3 T0 d23 d32 d23 T1 d31 x2[0,0,0,0] d13 d13 d23 Q>0", false},
      // P moves n1 -> n0 and Q n0 -> the basic node (n2) -> n0; P sends 1,
      // which goes by Q's proxy on n0 to Q's self on n2 and on to Q back
      // on n0, P moves on to n3, and n1 is lost: Q on n0 ends with the 1
      // still unread, and its closing toward Q's self on n2 counts the 1,
      // which Q's proxy on n0 forwarded it and below which that self would
      // stay for ever (LaterSelfHereEnds, what came; seed 892,000,079,484,
      // P moving).
      {"n4 b2 p1 q0 P>0 d10 T0 Q>2 d02 d01 T1 d20 Q>0 d02 d10 P* x1[0,0,0,0] d02 d00 d20 d20 d02 "
       "d02 d20 P>3 d20 d20 d10 d20",
       false},
      // So too where P sends 1 and 2, which Q's proxy on n0 forwards to
      // Q's self on n2: Q on n0 ends after the 1, the 2 still on its way
      // back from there, and the closing toward that self counts the 2 the
      // proxy forwarded it, not the 1 (LaterSelfHereEnds, what came; a
      // variant of seed 892,000,079,484, P moving).
      {"n4 b2 p1 q0 P>0 d10 T0 d01 Q>2 d02 d10 T1 d20 P* Q>0 d02 d02 P* d00 d20 x1[0,0,0,0] d02 "
       "d20 d20 d02 d02 d20 P>3 d20 d20 d10 d00 d00",
       false},
      // Not where P went on to the basic node too, pointing at Q's self
      // there: P sends 1 to 3 from n0, Q moves n1 -> n0 -> n2 -> n0 and P
      // n0 -> n2 -> n0, and n1 is lost; counting the 3 Q's proxy on n0
      // forwarded, Q's self on n2 goes at the closing, drops the event of
      // P's proxy there, and P is never told (LaterSelfHereEnds, peer gone
      // to the self; seed 570,000,188,889, P moving, 64:300 companions).
      {"n3 b2 k64 p0 q1 Q>0 d10 P+ d01 P+ d01 T0 d10 P+ Q>2 d00 d02 d20 d01 d01 d10 P>2 T1 Q* d20 "
       "d10 Q>0 d02 d10 d20 d20 d00 d02 d02 d02 d20 T2 d02 x1[0,0,0] d12 d02 d02 d02 d02 d02 P>0",
       false},
      // Still open as the basic forms' own: Q moves n0 -> n2 and P n0 -> n1
      // -> n0, the basic node and the broker; n2 is lost, then n1, after it
      // sent P's self on pointing at Q's proxy on n0, which n0 ended at n2's
      // loss before it took P up: those forms drop what P sends to the
      // missing port and tell P nothing. n1's word of that proxy's death
      // comes only once the event naming Q's self on n2 reaches it, after
      // the loss, and n1's own loss may cut its channel to n0 right behind
      // P's carrier (x1[1,0,0,0] does the same), so no word can reach n0;
      // with every node basic P is left so too (seed 898,000,013,571, P
      // moving; so too seed 932,000,047,566, P moving: Q, moved n2 -> n0, is
      // taken up pointing at P's proxy there, which n0 ended when n3, seeing
      // n2 lost, announced P's self dead).
      {"n4 b0 p0 q0 Q>2 P* P+ d02 d20 T0 d02 d20 Q* d02 P>1 d02 d01 T1 d20 x2[1,0,0,0] d10 d01 "
       "d01 P>0 d21 d20 d01 d20 d10 d10 x1[3,0,0,0] d10 T2 d10 P+",
       true},
      // Still open: Q moves n1 -> n2 -> the basic node (n0), beside P, and
      // n1 is lost with Q's first proxy: Q's proxy on n2 ends and has n0
      // hear Q dead, then P, the first reaching P still pointing at that
      // proxy ahead of the event Q passes it, so n2, lost behind the
      // second, leaves P never told (seed 970,000,138,132, P fixed).
      {"n3 b0 p0 q1 Q>2 d12 d21 d12 d20 T0 Q>0 d20 d02 x1[0,0,0] d12 T1 d20 d20 x2[1,0,0]", true},
      // Q moves n2 -> the basic node (n0) -> n1 -> n0 as P on n3 sends 1
      // and 2, and n2 is lost: n3 ends P and announces it dead, which ends
      // Q's last self on n0 at 0, refusing the 1 and 2 that come after; P,
      // re-pointed at that self, announces itself dead again in place of a
      // closing counting the 2 (EndedAtBasicSelf, announced dead; seed
      // 960,000,193,061, P fixed).
      {"n4 b0 p3 q2 Q>0 P+ P+ d32 d20 d02 T0 d20 d32 d20 d20 d03 x2[0,0,0,0] Q>1 d23 d01 d21 d10 "
       "T1 Q>0 d10",
       false},
      // Still open: Q moves n0 -> n2 -> the basic node (n4) -> n1 as P on
      // n4 sends 1 to 3, and n2 is lost: Q's self on n1 passes P the event
      // of Q's proxy on n2 before n1 hears of the loss, n4 sees the loss
      // first and ends P alone while it points at that proxy, and Q on n1,
      // having read all three, is never told (seed 940,000,137,894, P
      // fixed).
      {"n5 b4 p4 q0 P+ Q>2 P+ P+ d02 d40 T0 d20 d40 d40 d02 Qr Q>4 d02 d02 d24 d42 d02 d24 T1 d44 "
       "d24 Q>1 d41 x2[0,0,0,0,2] d24 d20 d01 d41 d04 d14",
       true},
      // Still open: Q moves from the basic node (n0) to n3 and n3 is lost; P,
      // whose node n2 never hears of that loss, moves to n0 after n0 saw it,
      // and n2 is lost before P's proxy there has its answer: those forms
      // take P up pointing at Q on the lost n3 unchecked, and no node that
      // reads the extended forms is left that knows where P went (seed
      // 936,000,035,546, P moving).
      {"n5 b0 p2 q0 Q>3 d03 P* d30 d20 d03 d02 d20 d32 d20 d03 d03 d32 d22 d30 d03 "
       "x3[0,0,1,0,0] d30 d02 P>0 d20 d20 d02 T1 x2[1,0,0,0,0]",
       true},
      // Still open, the same with the peer where it was made: n0 of the
      // basic forms, the broker. P on n1 sends 1 to 4 and n1 is lost; Q,
      // whose node n2 has not yet heard of that loss, moves to n0 after n0
      // saw it, and n2 is lost with the 4 before it writes n0 more than Q's
      // carrier. n0 takes Q up pointing at P on the lost n1 unchecked, as
      // those forms do, and no node that reads more is left. With every
      // node basic, n2 hearing of the loss as late, Q is left so too. With
      // no companions the sweep sets it apart as those forms' own; with
      // any, n0's announcement of its dead proxy of a pipe end sent to a
      // companion reaches n2 ahead of the loss, which the sweep takes for
      // n2 having seen a loss, though it names nothing of this pipe (seed
      // 2,030,000,048,515, P fixed, 64:300 companions).
      {"n3 b0 p1 q2 Q* P* d21 d12 P* d21 P+ d12 d12 P+ d21 d12 d21 d12 d12 d21 d11 x1[0,0,3] d12 "
       "d10 d12 d12 Q>0 d20 d02 x2[0,0,0] T0",
       true, true},
      {"n3 b0 k1 p1 q2 Q* P* d21 d12 P* d21 P+ d12 d12 P+ d21 d12 d21 d12 d12 d21 d11 x1[0,0,3] "
       "d12 d10 d12 d12 Q>0 d20 d02 x2[0,0,0] T0",
       true},
      // Ended by NoteBasicSelfPointsAtProxy, broadcast first, the same
      // re-pointed by an event: the pipe on n2; Q moves to n3, P to the basic
      // node (n1), and n3 is lost, then n2. P's proxy on n2 had passed P the
      // event of Q's proxy there, re-pointing it at Q on n3, before n2 saw that
      // loss; n1 takes the event up after it saw the loss, and n2's word behind
      // the event that Q is dead (TellSelfDeadWherePassed) goes with n2 (seed
      // 1,060,000,150,028, P moving, 64:300 companions; the script failed with
      // none). Only n2 knew of the event; the first broadcast that gets out, by
      // the broker, is now Q's proxy's own, which reaches n1 ahead of the event
      // and ends P pointing at that proxy, short of Q's 1, held unread, and of
      // the 2 and 3 behind it.
      {"n4 b1 p2 q2 P* Q>3 P>1 d23 d21 T0 d32 T1 d23 d12 d21 d12 Q* Q+ d23 d32 d32 Q* d32 d32 d32 "
       "x3[0,1,0,0] d32 d20 d31 x2[198,4,0,0] d21",
       false},
      // Ended by NoteBasicSelfPointsAtProxy, broadcast first, the same by words
      // behind the event: the pipe on n1; Q moves to n3, P to the basic node
      // (n4), and n3 is lost, then n1. P's proxy on n1 had passed P the event
      // of Q's proxy there, re-pointing it at Q on n3, and Q's 1, before n1 saw
      // that loss; n4 takes them up after it saw the loss, and n1's words
      // behind them on that channel that Q, the proxy and P are dead go with
      // n1. Its announcement of P, by the broker, once the one broadcast to get
      // out, ended nothing; Q's proxy's own now goes first and ends P ahead of
      // the event, short of Q's 1 coming behind it (seed 1,320,000,016,310, P
      // moving).
      {"n5 b4 p1 q1 Q>3 P>4 d14 d41 d13 T0 d14 d31 d41 d13 Q+ T1 d31 d31 x3[0,0,0,0,0] d31 d34 "
       "d10 d04 x1[1,0,0,0,2] d14",
       false},
      // Still open, the same by Q's new self: the pipe on n4; P moves to
      // the basic node (n0), Q n4 -> n3 -> n2 -> n1, and n3 is lost, then
      // n2. Q's self on n2 passes P the event of Q's first proxy naming
      // Q's self on n3 after n0 saw n3 lost; n2's word that the self is
      // dead (TellSelfDeadWherePassed) goes with n2, and n4, answered by P
      // before it hears of n3's loss, keeps nothing of the proxy then:
      // only a memory of answered proxies could tell P (seed
      // 1,300,000,001,209, P moving).
      {"n5 b0 p4 q4 P>0 d40 d04 d40 d04 Q>3 d43 T1 Q>2 d34 d43 d32 T2 x3[0,0,3,0,0] d30 d32 d20 "
       "Q>1 d21 d32 T3 x2[0,1,0,0,0]",
       true},
      // Still open, the same where the self's node never sees the loss: P
      // stays on the basic node (n2); Q sends 1 from n1, moves n1 -> n3 ->
      // n1 -> n4, and n3 is lost, then n1. Q's self on n1 passes P the
      // event of Q's first proxy naming Q's self on n3 before n1 hears of
      // n3's loss, so no word of that self's death is made
      // (TellSelfDeadWherePassed), and n2 takes the event after it saw n3
      // lost. Q on n4, come from n1, ends at that loss and is announced
      // dead (CameFromLostToBasicPeer), which reaches n2 by other channels
      // ahead of the event, ending nothing; a closing, the one word P takes
      // wherever it points, would count the 1 Q sent from n1, which may
      // have gone with it. Nothing a live node sends is ordered behind the
      // event (seed 2,260,000,038,884, P fixed, 64:300 companions; the
      // same with none).
      {"n5 b2 p2 q1 Q* Q>3 d13 P+ P+ d21 d21 T0 d31 d13 Q>1 d13 d31 d12 T1 d13 x3[0,1,0,0,0] "
       "d31 d30 Q>4 d32 x1[167,0,1,0,1] d14 T2",
       true},
      // Still open: Q moves n3 -> n1 beside P's first proxy, P n1 -> n2 ->
      // the basic node (n0), the broker; n3 is lost, then n2, its channel
      // to n0 keeping P's carrier. P's proxy on n1 had passed P on n2 the
      // event re-pointing it at Q there, and P went on to n0 pointing at Q,
      // its proxy's event lost with n2; Q ends alone at that loss, and
      // nothing tells P (seed 1,060,000,131,187, P moving). Only an
      // announcement of Q would, and n1 cannot tell that self from one
      // gone to a node that reads more, whose own flagged event reaches Q
      // and which such an announcement would end.
      {"n4 b0 p1 q3 Q>1 P>2 d31 d13 d12 T0 T1 d31 d11 P* Q* d12 x3[0,0,0,0] d32 P+ P>0 "
       "x2[3,2,0,0] d20 d20 d20 T2",
       true},
      // Still open, the same where P's first proxy goes, its pipe ended,
      // before n2 is lost (the same seed, another shrunk form).
      {"n4 b0 p1 q3 Q>1 P>2 d31 d13 d12 T0 T1 d21 d31 d11 d12 P* Q+ d12 x3[0,0,0,0] d31 d32 P+ "
       "d12 d21 P>0 d12 x2[3,2,0,0] d20 d20 d20 T2",
       true},
      // Still open: the basic node n0 is the broker. The pipe on n0; Q moves
      // n0 -> n2 -> n1, P n0 -> n1 -> n0 pointing at Q's first proxy on n0,
      // and n2 is lost: n0 ends that proxy, pointing at n2, before P comes.
      // Q's carrier waits on n1 untaken, so n1 announces Q dead, which ends
      // nothing on n0; the event of that proxy, passed on to P's proxy on
      // n1 and naming Q's self on the lost node, stops there, and n0 is
      // told that proxy is dead (BasicSelfHearsPeerDead), but the word goes
      // behind the announcement and is lost with n1, as is all of it where
      // none of n1's words gets out. P points at a port its own node no
      // longer holds and waits for ever: only n1 could tell, and at n2's
      // loss it could not know that proxy pointed at n2 (seed
      // 1,310,000,033,887, P moving).
      {"n3 b0 p0 q0 Q>2 d02 d20 d02 T0 Q>1 P>1 d20 d01 T2 P* P+ d10 x2[0,1,0] d20 d21 P>0 d21 "
       "d10 d10 d01 d10 T3 x1[1,0,0] d10 P+",
       true},
      // Still open: the basic node n0. P moves n2 -> n4 -> n0 and Q n1 ->
      // n0; Q sends its 2 from n0 to P's proxy on n4, and the plain events
      // of that proxy and Q's proxy on n1, passed on, re-point P and Q at
      // each other on n0. n4 is lost with the 2 unforwarded: neither end
      // points at n4, so n0 ends neither, and P waits for ever for the 2.
      // Only n4 and n0 saw it go; Q's proxy on n1, answered, is gone before
      // the loss, and only a memory of answered proxies could say its event
      // re-pointed Q past n4 (seed 1,310,000,098,139, P moving).
      {"n5 b0 p2 q1 P>4 d24 d42 d24 d41 x3[0,0,0,0,0] T0 d34 Q* d14 P+ d41 d41 Q>0 Pr P+ d41 d10 "
       "d01 P>0 d10 d40 d10 d04 T2 T1 Q+ d40 d01 d04 d40 d01 d10 d41 x4[0,0,0,0,0]",
       true},
      // With no node of the basic forms, P moves n2 -> n1 -> n0, Q sends 1 and
      // moves n2 -> n0 -> n3, and n1 is lost with 64 companions: Q comes to n3
      // ended, counting P's 1, and the event re-pointing it at P's self on n1,
      // which n3 no longer remembers lost and so takes for a node of the basic
      // forms, has Q announced dead in place of telling it; that ends Q's proxy
      // on n0 before P's 1 reaches it, and Q waited for it (seed
      // 1,080,000,070,491, P moving, 64:300 companions, with and without a
      // basic node; ends well with 63). The ended mark did not close it: n3
      // handles n1's loss while no port there names n1, so nothing marks n1
      // ended when Q comes; neither Q nor the event says n1 is lost, and only
      // the broker, asked while the step waited, could (a listed limit).
      {"n4 k64 p2 q2 P>1 d21 d12 T0 P>0 d10 T1 Q+ d21 x1[2,0,0,0] P+ d02 d12 d20 d20 d10 d20 Q>0 "
       "d20 d20 d10 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 "
       "d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 "
       "d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d20 d02 d20 d20 d20 d20 d20 d20 "
       "T2 Q>3",
       false},
      // Still open: the basic node (n0) holds the pipe's ends and P's proxy,
      // and Q comes back to it from a node lost before it heard that n0
      // erased that proxy at the loss of P's new self's node: n0 takes up
      // Q pointing at a port of its own it no longer holds, and no node that
      // reads more is left to tell Q (seeds 1,210,000,033,326 and
      // 1,180,000,074,120, P moving). Q moves n2 -> n0 -> n1 -> n0 and P n0
      // -> n2; n2 is lost, then n1.
      {"n3 b0 p0 q2 P+ d02 Q>0 P+ d02 d20 T0 d02 P>2 d02 T1 P* d20 d20 P+ Qr x2[4,0,0] Q>1 d01 "
       "T2 d20 d20 d20 d01 d20 d10 d01 d21 d10 d10 d20 Q>0 d10 d10 d10 d10 x1[3,0,0] d10 d10 T3 "
       "Q*",
       true},
      // So too where P moves n0 -> n2 -> n3 and is lost with n2, and Q moves
      // n0 -> n3 -> n0, n3 lost as Q's carrier reaches n0.
      {"n4 b0 p0 q0 P>2 d02 T0 P>3 x2[0,0,0,0] d23 Q>3 d03 T2 d20 Q+ Q>0 d30 d30 d30 x3[1,0,0,0] "
       "d30 T3 Q*",
       true},
      // Still open: P moves n2 -> the basic node (n1) and Q n4 -> n2 -> n3 ->
      // n1, the ends settled there pointing at each other, nothing sent, Q's
      // first proxy on n4 still waiting for its answer. n4 is lost: n2
      // announces Q's proxy there and P's live self on n1 dead, which ends Q
      // beside it, but never Q's self that P points at, so P hears of the
      // end from nobody; a pipe nothing went either way ended at one end
      // (seed 1,160,000,058,588, P moving). The announcement comes from P's
      // proxy on n2, ended in front of its self (EndsInFrontOfBasicPeer).
      // Holding it back ends this pipe well but is no rule: n2 sees the
      // same where n1 sees n4 lost before the event re-pointing P past Q's
      // proxy there and ends P alone pointing at it (such a node still
      // re-points and answers for an ended port), and then only that
      // announcement tells Q; the row below is that schedule.
      {"n5 b1 p2 q4 Q>2 d42 T0 d24 d42 P>1 d21 Q>3 d22 d12 d21 d23 T2 d21 d12 Q>1 d31 d32 d23 "
       "d23 d13 d31 d31 d11 d31 d11 x4[0,0,0,0,0] d42",
       true},
      // The same where n1 sees n4 lost before P's proxy on n2 passes P the
      // event re-pointing it past Q's proxy on n4: P ends alone, and Q
      // hears of it only from the announcement of P's self.
      {"n5 b1 p2 q4 Q>2 d42 T0 d24 d42 P>1 d21 Q>3 d22 d12 x4[0,0,0,0,0] d41 d21 d23 T2 d21 d12 "
       "Q>1 d31 d32 d23 d23 d13 d31 d31 d11 d31 d11 d42",
       false},
      // Q moves n4 -> n3 and n4 is lost, Q's first proxy's event come; Q moves
      // on n3 -> n2 -> n0, P n3 -> the basic node (n1), its 1 gone to n4. n3
      // announces P's proxy there and P's self on n1 dead, and Q's 1, forwarded
      // to that proxy, and Q's closing never reached P, taken up on n1 only
      // after: P waited, told by nobody (seed 1,210,000,030,177, P moving).
      // It ends well.
      {"n5 b1 p3 q4 Q>3 d43 d34 d43 x4[0,0,0,0,0] T0 Q>2 P+ d33 d43 d32 P>1 d32 d31 d23 d13 d31 "
       "d32 T1 Q>0 d40 d13 d23 d32 d20 d33 T3 Q+ d20 d32 d01 d20",
       false},
      // Still open: P moves n2 -> n0 -> the basic node (n3) and Q n2 -> n1,
      // sending 1; n2 is lost, then n1. P's proxy on n0 forwards the 1 and a
      // closing counting it to P's self on n3 and announces itself and Q's
      // self on n1 dead; P, re-pointed on n3 at that self by the event its
      // proxy passed on, reads nothing and is told nothing (seed
      // 1,130,000,042,352, P moving).
      {"n4 b3 p2 q2 P>0 d20 d02 d20 d02 Q>1 T0 P>3 d21 T1 d12 d03 d21 Q+ d10 d30 d10 x2[0,0,0,0] "
       "d03 d21 x1[1,0,0,0]",
       true},
      // Still open: P and Q on n2, Q sends 1 carrying a port, both move to
      // the basic node (n0), P on to n1, and n2 is lost, then n1: n1 hears
      // n2 lost first and announces P's proxy on n0 dead, which n0 takes
      // before the event of P's first proxy, from n2, re-points Q at that
      // proxy beside it; n0, hearing n1 lost, says nothing of a proxy
      // already announced, and Q is never told (seed 1,160,000,004,054, P
      // moving, 64:300 companions; with no companions too).
      {"n3 b0 p2 q2 Q* P>0 d20 d02 Q>0 T0 d20 d20 d20 Pr T1 P>1 d01 d02 d10 d01 d02 x2[9,0,0] "
       "d21 d10 d20 d10 x1[0,0,0] d20",
       true},
      // Kept by DeadAnnouncedInStead: Q moves n1 -> n0 -> the basic node (n2),
      // P n0 -> n2 -> n0, and n1 is lost with 64 companions. n0 ends the pipe
      // and announces P's self and Q's self on n2 dead in n2's stead, P's self
      // there on its way back to n0 already (n2 does not act on a word of its
      // own proxy). The words of n2's proxies to the companions pushed both out
      // of n0's 64-entry memory of the dead before P came: n0 took it up live,
      // its peer (Q, ended on n2) and its earlier self not known dead
      // (AcceptPort, peer_gone and referrer_gone), and n2, re-pointing Q at P,
      // told it nothing (seed 1,160,000,099,877, P moving, 64:300 companions;
      // without it, this script fails from 64 companions, 63 ending well). n2
      // cannot say whether it holds Q, and n0 keeps no port of the pipe once
      // its proxies went as dead ones, so only a memory of the deaths n0
      // announced can tell P (Listed limits: what this node remembers dead
      // stands in for AskPeerHeld). announced_in_stead_ keeps the death
      // announced in the basic node's stead apart from the companions'
      // broadcasts, and the script ends well from 0 to 300 companions.
      {"n3 b2 k64 p0 q1 Q>0 d10 d01 P>2 d02 T0 d10 d00 T1 Q>2 d02 d20 d02 d02 d20 d02 x1[0,0,0] "
       "d20 d02 d20 d12 d02 P>0",
       false},
      // Kept by DeadAnnouncedInStead, so too with P gone first: P moves n0 ->
      // the basic node (n2), Q n1 -> n0 -> n2 beside it, and n1 is lost with 64
      // companions. n2 hears of it first, the words of its proxies to the
      // companions going to n0 ahead of P's self, which moves back to n0 before
      // n0 hears. n0 ends the pipe and announces P's self and Q on n2 dead in
      // n2's stead, which ends Q; the 64 words pushed both out of n0's memory
      // of the dead before P's self came, taken up live (AcceptPort, peer_gone
      // and referrer_gone), and n2, re-pointing Q at it, told it nothing (seed
      // 2,250,000,013,445, P moving, 64:300 companions; without it, this script
      // fails from 64 companions, 63 ending well, and a memory of 4096 ended
      // it). announced_in_stead_ keeps the death announced in the basic node's
      // stead apart from the companions' broadcasts, and the script ends well
      // from 0 to 300 companions.
      {"n3 b2 k64 p0 q1 P>2 Q>0 d10 d01 T1 d10 Q>2 d02 d00 d20 d02 d20 d02 d02 d02 d20 d20 "
       "x1[0,0,0] d12 d02 d02 T0 P>0",
       false},
      // Q on n1 sends 1 to P on n3 and n1 is lost, n3 keeping the 1; P
      // moves n3 -> n4 -> the basic node (n2), its self's carrier written
      // before n4 hears the loss. n4 then announces P's proxies and its self
      // on n2 dead, and the 1, reaching P's proxy on n4 after, is not passed
      // on: P, taken up on n2 pointing at Q on the lost n1, would wait for
      // it. P goes from n3 ended after what it read, the 1 dropped (seed
      // 1,170,000,058,604, P moving, 64:300 companions; so too with none).
      {"n5 b2 p3 q1 Q+ x1[0,0,0,2,0] d10 d13 d13 d12 P>4 d34 T0 P>2", false},
      // Still open: Q moves n1 -> n2 -> the basic node (n0), P sends 1 and
      // moves n1 -> n0 beside it, Q sends 1 and n2 is lost, then n1 with
      // P's 1: n0 re-points Q at P's self beside it from the event of P's
      // proxy on n1, and Q, missing P's 1, ends; P, pointing at Q beside
      // it, is never told that Q sends nothing more (seed
      // 1,180,000,083,021, P moving, 64:300 companions; with no companions
      // too).
      {"n3 b0 p1 q1 Q>2 d12 d21 d12 d21 d11 T0 P+ P>0 Q>0 d12 d20 T2 Q+ d02 d01 d20 d01 d10 d01 "
       "T1 d10 x2[1,0,0] d21 x1[26,0,0]",
       true},
      // Kept by DeadAnnouncedInStead, so too: Q moves n2 -> the basic node
      // (n1), P n0 -> n1 -> n0, and n2 is lost with 67 companions; n0 announces
      // P's self and Q on n1 dead in n1's stead, n1's words of its proxies to
      // the companions pushed both out before P's self came back, and P was
      // taken up live pointing at Q, ended on n1 (seed 1,150,000,076,967, P
      // moving, 64:300 companions; without it, this script fails from 67
      // companions, 66 ending well). announced_in_stead_ keeps the death
      // announced in the basic node's stead apart from the companions'
      // broadcasts, and the script ends well from 0 to 300 companions.
      {"n3 b1 k67 p0 q2 Q>1 d21 d12 d21 P>1 d10 d01 T0 d01 x2[0,0,0] d21 d10 T1 d01 P>0", false},
      // Kept by DeadAnnouncedInStead, so too: P moves n0 -> the basic node
      // (n1), Q n2 -> n0 -> n1 -> n0, sending ports and messages, and n2 is
      // lost with 62 companions; n0 announces P and Q's self on n1 dead in n1's
      // stead, the word of P was pushed out before Q's self came back, and Q
      // was taken up live pointing at P, ended on n1 (seed 1,200,000,006,089, P
      // moving, 64:300 companions; without it, this script fails from 62
      // companions, 61 ending well). With no node of the basic forms it ends
      // well: Q's node asks P's whether it holds P. announced_in_stead_ keeps
      // the death announced in the basic node's stead apart from the
      // companions' broadcasts, and the script ends well from 0 to 300
      // companions.
      {"n3 b1 k62 p0 q2 P+ Q>0 P>1 d01 d10 d02 T1 d01 d12 P+ P* d12 d12 d20 d02 d20 d20 d20 T0 "
       "Qr Q>1 d20 d01 d20 d10 d01 x2[1,0,0] T2 d11 d20 d21 d01 d01 Q>0",
       false},
      // P moves n4 -> n3 -> n4, Q n1 -> the basic node (n0); n1 is lost,
      // and n4, P ending there first and announced dead. P's proxy on n3,
      // kept for its answer as its sender is on n0 (DeadTargetToldAtAnswer),
      // takes Q's 4, which carries a port, and goes at n4's loss: the
      // carried port stayed on n3, never closed, until the proxy took what
      // it holds with it (DeadTargetToldAtAnswer, what it holds; seed
      // 1,150,000,069,311, P moving).
      {"n5 b0 p4 q1 Q>0 d10 T0 P>3 d43 d01 d34 d43 T1 Q+ d10 d04 P>4 d04 d31 x1[1,0,0,0,0] Q+ "
       "d13 d34 d10 T2 Q+ d34 P* d43 d03 d43 d34 d14 d40 d40 Q* d43 x4[0,0,0,1,0]",
       false},
      // Still open: Q moves n1 -> n2 -> the basic node (n1), P n2 -> n0 ->
      // n2, and n2 is lost with P. n0 announces P's proxy there dead; the
      // event of P's first proxy on n2, passed on by that proxy to Q's proxy
      // on n2 and from there to Q, re-points Q at it after the announcement:
      // n1 keeps no memory of the dead, n0 knows nothing of Q, and Q, sending
      // nothing more, is never told (seed 1,190,000,081,669, P moving, with
      // 64:300 companions or none).
      {"n3 b1 p2 q1 Q>2 d12 d21 d12 d22 T0 d21 P+ Q* P+ Q>1 d22 d22 d21 d22 T1 d22 P* d12 d21 Pr "
       "d21 d22 P>0 d20 d02 T2 d20 d22 d21 d21 P>2 d02 x2[0,1,0] d20",
       true},
      // Still open, the same: P and Q on the basic node (n3), Q moves n3 ->
      // n2 -> n0 -> n3, and n2 is lost. n0 closes Q's proxy there ahead of
      // all else, P announced dead to n3 ahead of the closing
      // (BasicSelfPeerDeadAhead), and announces the proxy dead; Q's self on
      // n3 passes that proxy's event on to P, which re-points P at it only
      // after both words, on n3's own channel. n3 keeps no memory of the
      // dead and answers the lost proxy on n2 (a listed limit), and P,
      // sending nothing, is never told (seed 1,440,000,001,464, P moving).
      {"n4 b3 p3 q3 Q>2 d32 d23 d32 T0 Q>0 d20 d02 T1 d23 Q>3 d20 d33 d03 x2[0,0,0,0] d20 d03 "
       "d03 d03 d03 d03 d33",
       true},
      // n0 of the basic forms. P on n4 sends Q on n3 a pipe's end, which Q
      // reads; Q moves n3 -> n1 and P n4 -> n3 -> n0. Q's proxy's event,
      // passed on by Q to P's proxy on n4 and by that proxy to P on n3,
      // re-points P at Q on n1 before P moves on, and n3 is lost. Q's
      // flagged event finds P's proxy on n4 gone with its self on n3, and
      // Q, told nothing more comes, ends, its closing going to that proxy
      // alone; nobody left knows P is on n0, pointing at Q. Q, which passed
      // that event on, is announced dead, and the word ends P
      // (BrokenChainEndsPointersHere, the proxy's event; seed
      // 3,200,000,044,893, P moving, 64:300 companions, which only put the
      // death of P's proxy behind the answer; shrunk, with none).
      {"n5 b0 p4 q3 P* d43 d34 Qr Q>1 P>3 d31 d13 d31 d14 d43 d43 T1 d43 P>0 d30 T2 "
       "x3[0,0,0,0,0]",
       false},
      // Still open, the basic forms' own limit: n1 of the basic forms. P on
      // n1 sends 1 to Q on n3; Q moves n3 -> n0, sends 1 to P and moves on
      // to n1; n3 is lost, its channel to n0 keeping P's 1. n1 hears of the
      // loss before the event of Q's proxy on n3, passed on by n0, re-points
      // P at Q on n0: as those forms have it, P, its peer on the lost node,
      // ends after what came, none, and refuses Q's 1 that comes after. n0
      // ends the pipe at the loss (the proxy on n3 may have taken more of
      // P's), telling Q's self on n1 P's 1, and that self, as those forms
      // have it, passes a closing with its own last number, 1, to P beside
      // it, which takes it as its end: P waits for ever for the 1 it
      // refused. In the other order n1 takes Q's 1 and must be told 1: no
      // number n0 could send serves both, and those forms carry nothing
      // else (seed 3,200,000,141,934, P fixed).
      // Held open by the exact-count end (Listed limits).
      {"n4 b1 p1 q3 P+ Q>0 d30 d03 d13 T0 d30 x3[1,0,0,0] Q+ d31 Q>1 d01 d01 d30 d01 d10 d01 "
       "d10 d01 d01 d30 d01",
       true},
      // Still open, the same limit through a proxy: n2 of the basic forms.
      // Q moves n3 -> n1 and P sends 1 to Q's proxy on n3; n3 is lost with
      // the 1. P moves n0 -> n2; Q sends 1, which P's proxy on n0 forwards
      // to P on n2 with Q's closing after it, 1, made at the loss of n3.
      // Then n1 is lost, and n2 hears of it before the 1 comes: P, its peer
      // on the lost node, ends after what came, none, refuses the 1, and
      // takes the closing's 1 as its end, waiting for ever. Had the 1 come
      // first, P reads it and needs that 1; no node that reads more than
      // those forms holds anything of the pipe once the forwarded events
      // are on their way (seed 3,200,000,085,489, P moving).
      // Held open by the exact-count end (Listed limits).
      {"n4 b2 p0 q3 Q>1 d31 P+ d13 T0 d31 d10 x3[0,0,0,0] d31 P>2 Q+ d10 d01 d10 d10 d02 d20 "
       "x1[0,0,0,0] d12",
       true},
      // The pipe on n3 and n4; Q moves n4 -> n3 -> the basic node (n1), P
      // on n3 sends 1 to 3, and n4 is lost with Q's first proxy. At the
      // loss Q's proxy on n3 ends the pipe and passes Q a closing after 3,
      // all of it forwarded, and goes; its own event, passed back by Q,
      // re-points P at Q. P is not announced dead in place of telling Q
      // (EndedAtBasicSelf, told by its proxy): the broadcast, by the
      // broker, would overtake P's 3 and that closing on n3's own channel
      // to n1, Q ending after 2 and then waiting at the closing's count for
      // the 3 it refused. Q reads all 3 and is told (seed 3,030,000,037,114,
      // P fixed).
      {"n5 b1 p3 q4 Q>3 d43 d34 d43 T0 P+ Q>1 d33 P+ d34 d43 d31 d13 P+ d31 x4[0,0,0,0,0] d43 "
       "d41 d30 d30 d01 d31 d31 d13",
       false},
      // The same, the broker's copies going first: P, re-pointed at Q,
      // which n3 announced dead in n1's stead, is not announced dead as one
      // re-pointed at a dead self either (EndedAtBasicSelf, told by its
      // proxy), which would end Q after 2 the same way. Q reads all 3.
      {"n5 b1 p3 q4 Q>3 d43 d34 d43 T0 P+ Q>1 d33 P+ d34 d43 d31 d13 P+ d31 x4[0,0,0,0,0] d43 "
       "d41 d30 d30 d01 d31 d31 d13 d13 d01 d30",
       false},
      // Still open: the basic node (n0) is the broker. P moves n3 -> n2, Q
      // sends 1 and 2 from n1 and moves to n0, and n1 is lost; P sends 1
      // from n2 to Q's proxy on n1, going with it. n3, which saw the loss,
      // passes that proxy's event on to P and tells P the pipe ended at the
      // gap; n3 is lost. P, not yet told of n1's loss, passes its end to Q
      // as a closing after 1, counting the 1 that went with n1: Q waits for
      // it, and n0's own handling of n3's loss, which would end Q after
      // what came, finds it told already. Only n3, lost, knew n1 was lost
      // as it passed the event on (seed 3,040,000,132,273, P moving, with
      // 0 to 300 companions alike).
      {"n4 b0 p3 q1 P>2 d32 Q+ Q+ T0 Q>0 d10 d01 T1 Q+ d10 d03 d03 x1[2,0,0,0] P+ d13 d32 d32 "
       "x3[43,0,0,0]",
       true},
      // Still open: the pipe on n0 and n2; P sends 1, Q moves n2 -> n4 ->
      // the basic node (n1) and reads it, and n2 is lost, then n4. n4, at
      // n2's loss, ends the pipe at Q's proxy there and tells each end by
      // its own word: P, on n0, hears Q's self announced dead in n1's
      // stead, Q hears P dead straight from n4. Only the first gets out
      // before n4 is lost: P ends, n1 ends nothing at n4's loss (Q's peer
      // is on n0), and Q is never told. P's node knows its end came by a
      // death announced in n1's stead, by n4, but nothing says whether n4's
      // word to Q got out (seed 3,110,000,044,117, P moving, with 0 to 300
      // companions alike).
      {"n5 b1 p0 q2 P+ d02 Q>4 d24 d42 T0 d24 Q>1 d24 d41 d14 T1 d41 d41 d41 x2[0,0,0,0,0] d24 "
       "x4[100,0,0,0,0]",
       true},
      // P and Q on n3; Q moves n3 -> n1 -> the basic node (n4) -> n0, P
      // n3 -> n1 -> n0, sending 1-4, and n3 is lost with both first
      // proxies. n1 ends Q's proxy there, come from the lost one, its self
      // past the basic node (EndPipeAtProxy), and announces it dead. P on
      // n0, pointing at that proxy, ends at the word, its closing going to
      // the dead proxy, and is announced dead for the other end: Q, which
      // the event of P's proxy on n1, passed on through n4, re-pointed at P.
      // n0 is the broker and hears nothing of its own broadcast, so Q read
      // all 4 and was never told; now the port here pointing at P ends too
      // (AnnounceDeadAndEndHere, for the other end; seed 3,330,000,002,554,
      // P moving; ends well at 0 to 300 companions).
      {"n5 b4 p3 q3 P+ Q>1 P+ P>1 d31 d31 d13 d13 d31 T0 d31 d31 d13 Q>4 T1 d14 d41 d31 T2 d13 "
       "Q>0 d14 P+ d14 P* P>0 d13 d14 d13 d31 d31 d40 d14 d10 d01 d04 d40 d10 d31 d10 d31 d40 "
       "x3[0,1,0,0,0]",
       false},
      // Still open: P on the basic node (n1); Q moves n2 -> n0 -> n1 beside
      // P, and P, having sent 1 to Q's proxy on n2, moves on to n2, which is
      // lost with P's carrier. n1 ends Q alone at the death of P's proxy
      // there, at what Q took, none, and refuses the 1 that Q's proxy on n0
      // forwards behind. n0 ends that proxy at the loss, come from the lost
      // one with its self on a basic node (EndPipeAtProxy), and closes
      // toward Q counting what it forwarded, the 1: n1 takes any number it
      // hears as Q's end, and Q waits for ever for the 1 it refused. The
      // proxy cannot tell whether n1 ended Q before or after the 1 came: the
      // basic forms' exact-count end, as in the rows of
      // BasicSelfsPeerDeadBesideIt, here counting past what Q holds (with
      // every node basic n0 sends no closing; seed 3,360,000,017,509, P
      // moving, 64:300 companions; open at 0 to 300).
      // Held open by the exact-count end (Listed limits).
      {"n3 b1 p1 q2 Q>0 d20 d02 d20 P+ d01 T0 Q>1 d12 P>2 d01 d20 x2[0,0,0] d10 d20 d21", true},
      // Still open: P on the basic node (n0), the broker. Q moves n3 -> n2
      // -> n3, sends 1 from n3 straight to P, passes P the event of its
      // first proxy and moves on to n1; n3 is lost with that event still on
      // its way to n0. n2 ends Q's proxy there, its peer on n3, and
      // announces it dead by the broker, which n0 is and so never hears it;
      // the event then re-points P at that proxy; n1 ends Q, come from the
      // lost node, and announces it dead in place of a closing
      // (CameFromLostToBasicPeer), a word naming no port P points at; n0
      // then sees n3 lost with P pointing at n2, and P waits for ever. No
      // word but a closing reaches P in any order, and one from n1 counting
      // the 1 would leave P waiting for it where the 1 went with n3, the
      // event behind it: only n0 knows whether the event came, the basic
      // forms' exact-count end, as in the row of seed 755,000,097,364 above
      // with its message sent first (seed 3,600,000,047,747, P fixed).
      // Held open by the exact-count end and by the port re-pointed at a
      // proxy announced dead (Listed limits).
      {"n5 b0 p0 q3 Q>2 d32 T0 Q>3 d23 d23 T1 Q* d32 d23 Q>1 d32 d31 T2 x3[3,0,2,0,0]", true},
      // Still open: n2 of the basic forms. P moves n3 -> n1; Q sends 1 and
      // 2 from n0 to P's first port on n3, which forwards the 1, and n3 is
      // lost with the 2. P sends 1-3 from n1 to Q on n0, and Q moves on to
      // the basic node, its proxy on n0 forwarding P's 1 and 2. P,
      // re-pointed at Q's self there, hears from that proxy that Q's 2 went
      // with the lost proxy and ends, closing toward Q counting its 3, still
      // on its way to the proxy on n0; n1 is lost before the 3 gets out. Q
      // reads 1 and 2 and waits for the 3 for ever: its end is the
      // closing's, and those forms look no more at its peer's loss. The
      // proxy on n0 knows it forwarded the 2, but not whether P re-pointed
      // ahead of its 3 and sent it straight (that answer went with n1): a
      // closing counting the 2 would end Q below what it read there. Only
      // n2 knows: the basic forms' exact-count end (seed
      // 3,600,000,199,365, P moving).
      // Held open by the exact-count end (Listed limits).
      {"n4 b2 p3 q0 P>1 d31 d13 d31 Q* Q+ d10 d03 T0 x3[0,1,0,0] d31 P* P+ Q>2 d31 P+ d02 d20 "
       "d10 d02 d10 d21 d10 d01 d01 d12 x1[1,0,0,0]",
       true},
      // Still open: n0 of the basic forms. Q moves n4 -> n0 -> n4 -> n1 and
      // P n1 -> n0; Q's 1, sent from n4, reaches P on n0 by P's proxy on n1,
      // and n4 is lost with Q's proxy there. The proxy P points at on n0 is
      // announced dead in n0's stead, and a closing from n1 counting none
      // comes, as the 1 may have gone with n4: P, which read the 1, takes
      // that count as its end and waits for ever below what it read (seed
      // 4,000,000,029,844, P moving).
      // Held open by the exact-count end (Listed limits).
      {"n5 b0 p1 q4 Q>0 d40 d04 d40 d01 T0 Q>4 d04 T1 P>0 d10 T2 Q+ Q>1 d01 d41 d10 d10 d41 "
       "x4[2,0,0,0,0] Pr",
       true},
      // Still open: n0 of the basic forms. P moves n2 -> n0 -> n1 and Q
      // n0 -> n2 -> n0, and n2 is lost with Q's carrier still in its
      // channel. n1 ends P's self there, its peer on n2, and announces P's
      // proxy on n0 dead in n0's stead; Q then comes to n0 out of the lost
      // node's channel pointing at that proxy, and n1 is lost with P: Q's 2
      // goes nowhere and Q waits for ever (seed 4,000,000,054,546, P
      // moving). n1 also announces P's self there dead, nothing having gone
      // either way (UntouchedEndAnnounced), and n0 erases the proxy, whose
      // peer that self is, before Q comes: Q points at a port its own node
      // no longer holds, those forms keep no memory of a dead proxy and
      // drop what Q sends it without a word, and the one other node that
      // saw the death is lost. With every node basic n0 keeps the proxy,
      // unannounced, until n1's loss and ends Q then; unannounced here, a
      // proxy on n0 pointing at an ended self with no later self behind it
      // would stay for good.
      {"n3 b0 p2 q0 P>0 d20 d02 T0 d20 d00 Q>2 d02 d02 P>1 d20 T1 d02 Q+ d01 d20 d01 d10 Q>0 d10 "
       "x2[2,0,0] d21 d10 d20 d10 d20 T3 x1[0,0,0] Q+",
       true},
      // Still open: n2 of the basic forms, where P stays. Q moves n4 -> n3
      // -> n2 and reads P's 1; n3 is lost as Q comes to n2, and P's 2, sent
      // before the event re-pointing P at Q's self (kept in n3's channel)
      // arrives, goes to Q's proxy on n3 and with it. P and Q then side by
      // side, nothing ends Q, which waits for the 2 for ever (seed
      // 4,000,000,130,270, P fixed, shrunk with 163 companions; the script
      // fails the same with none). n4 let Q's first proxy go at its answer
      // before the loss and holds nothing of the pipe after it: the 2 went
      // from n2 to n3, and n2 re-pointed P past n3, so only the basic node
      // knows a message went that way, and its forms, at n3's loss, end
      // only a port pointing there, which neither end is. No node that
      // reads more holds anything of the pipe to tell Q; the sweep does not
      // set it apart as the basic forms' own, n4 having held part of the
      // pipe before the loss.
      {"n5 b2 p2 q4 P* Q>3 d43 d34 d43 d24 d32 d24 d43 d42 d24 T0 d43 Qr Q>2 d32 T1 d23 "
       "x3[0,0,1,0,0] P+ d32",
       true},
      // Still open: n0 of the basic forms. Q moves n1 -> n2 -> n0 and P n1
      // -> n0 beside it, and n1 is lost with P's first proxy. Q's proxy on
      // n2 sent its own event to Q's self on n0 while that self pointed at
      // P's proxy on n1, and passed it the event re-pointing it past that
      // proxy at P's self on n0 after; n0 sees the loss between the two,
      // ends Q alone, its peer on n1, and the own event, passed on to n1,
      // goes with it: no answer comes, and P, pointing at Q's proxy on n2,
      // is told by nobody (seed 3,860,000,045,087, P moving, also with
      // 64:300 companions). That proxy cannot tell this from the order
      // where the self is re-pointed ahead of the loss and the pipe loses
      // nothing: ending the pipe there at the loss, as at that peer's death
      // (OwnEventDroppedAtDeadPeer), ends this row and seven open rows, but
      // drops what the row of seed 520,000,173,874 delivers.
      {"n3 b0 p1 q1 Q>2 d12 d21 T0 d12 d21 P* d12 Q+ d21 d12 d21 d21 d11 P+ P+ d12 d12 Q+ d21 Q* "
       "Qr Q>0 P+ P>0 d10 d01 d21 T2 d12 d12 d20 d02 d10 d10 d20 d10 d20 d02 d20 P+ x1[2,0,0] "
       "d02",
       true},
      // n4 of the basic forms, n0 the broker. Q moves n3 -> n1, P n0 -> n4 ->
      // n0, and n3 is lost with Q's first proxy. Q's flagged event reaches P's
      // first proxy on n0, which forwards to n4 and cannot pass it on: it ends
      // the pipe there, tells Q nothing more comes and goes, and Q's 1, sent
      // behind the event, is dropped. Q, ended, tells P's self of the end
      // through P's proxy on n4 (TellSelfNamedAfterEnd), which passes the count
      // on as a plain closing: counting the 1, it left P waiting for it for
      // ever. It now counts only what Q sent before that event, none, and P
      // ends after what came, both told (CountKnownThroughBasicProxy, peer
      // found gone; seed 3,780,000,049,410, P moving; ends well at 0 to 300
      // companions).
      {"n5 b4 p0 q3 Q>1 P>4 d04 T1 d31 d13 d40 d04 P+ d31 x3[0,0,0,0,0] d10 P>0 T0 d31 d40 d04 "
       "T2 d40 Q+ P* d10",
       false},
      // P on the basic node (n0), the broker; Q moves n1 -> n2 -> n0 beside
      // it, and n1 is lost. Q's proxy on n2, not yet taken up there, passed
      // the event of Q's first proxy on n1 on to Q's self, and at the loss
      // has n0 hear P dead ahead of its closing (BasicSelfPeerDeadAhead),
      // which ends Q alone, and itself dead, which n0 hears before Q's self
      // passes P that event: re-pointed at the dead proxy, P would be told
      // by nobody. An event of that proxy's behind the closing, naming it as
      // proxy and target, re-points P there again, and P's answer, for a
      // port gone, is told its death
      // (PeerReArrivesHereAfterDeath, AnswerToGonePortToldDead): both told
      // (seed 3,860,000,046,819, P fixed; also with 64:300 companions).
      {"n3 b0 p0 q1 Q>2 d12 d21 T0 Q>0 d12 x1[2,0,0] d20 d12 d20 d20 d20 d20 d20", false},
      // Still open: Q moves n4 -> the basic node (n3) while P's 1 and 2 go
      // to it from n1, and n1 is lost: n3 sees the loss before Q comes,
      // pointing at P on n1, and n4, which sent Q there, is lost as it
      // learns of it, nothing it wrote after getting out. No live node
      // knows of Q, and n3's forms end at a loss only what points there
      // then (Listed limits; seed 3,840,000,003,381, P moving, open at 0 to
      // 300 companions).
      {"n5 b3 p1 q4 P* d14 d41 P* d14 d41 d11 x1[0,0,0,0,3] d13 d14 d14 Q>3 d43 d14 "
       "x4[0,0,0,0,0] T0",
       true},
      // Still open, the same by an event: P moves n3 -> n1 -> n0 and Q n3 ->
      // the basic node (n2); n1 is lost, then n3, whose channel to n2 keeps
      // P's 1 and 2 and the event of P's proxy there. n2 sees n1's loss
      // first, and the event then re-points Q at P's proxy on n1; n0, which
      // has P, knows nothing of where Q points, and a word from it could
      // come ahead of the event (Listed limits; seed 3,850,000,049,887, P
      // moving, 64:300 companions; open with none too).
      {"n4 b2 p3 q3 Q>2 d32 T0 d23 d32 P* P+ P>1 d31 T1 d13 d31 P>0 d10 d13 d23 T2 d31 d10 "
       "x1[0,0,0,0] x3[54,0,3,0]",
       true},
      // n0 of the basic forms, the broker, one companion. P on n4 sends Q on
      // n3 1, carrying a port; n4 is lost and n0 handles it, and Q moves n3
      // -> n0 before n3 hears of it; n3 is lost with the 1 its proxy holds.
      // Q comes to n0 pointing at P on n4, a node n0 handled as lost before
      // it came: those forms' AcceptPort looks at no loss, and no live node
      // but n0 knows of Q. Open: with no companion the sweep sets it apart
      // as those forms' own, but the companion's death, broadcast by n0,
      // reaches n3 after Q left, and n3 then counts as a node that saw a
      // loss (seed 3,820,000,049,515, P fixed, 64:300 companions).
      {"n5 b0 k1 p4 q3 P* d43 d34 d43 d34 d44 x4[0,0,0,1,0] d40 d43 Q>0 d03 x3[1,0,0,0,0] d30 T0",
       true},
  };
  for (size_t i = GetParam(); i < std::size(kScripts); i += kTableShards) {
    const auto& s = kScripts[i];
    ExpectScriptEndsWell(s.script, 0, 0, s.open);
    if (s.basic_forms_own) {
      EXPECT_TRUE(LeftByBasicForms(Tokens(s.script), RunScript(Tokens(s.script), nullptr)))
          << s.script;
    }
  }
}

// Merges between a node limited to the basic forms and a new one, both
// ways: the joined pipe carries messages each way and closes, and the
// basic node is sent only what it reads.
TEST(PortsScheduleTest, MergesBetweenANodeLimitedToTheBasicFormsAndANewOne) {
  for (bool from_basic : {false, true}) {
    SCOPED_TRACE(from_basic ? "merged from the basic node" : "merged into the basic node");
    ModelNetwork network(3, 1, nullptr);
    const int from = from_basic ? 1 : 2;
    const int to = from_basic ? 2 : 1;
    PortRef a0, a1, b0, b1;
    ASSERT_EQ(OK, network.node(from).CreatePortPair(&a0, &a1));
    ASSERT_EQ(OK, network.node(to).CreatePortPair(&b0, &b1));
    ASSERT_EQ(OK, network.node(from).MergePorts(a1, NodeNameOf(to), b0.name()));
    network.DeliverAll();
    ASSERT_EQ(OK, network.node(from).SendMessage(a0, NewUserMessage("a")));
    ASSERT_EQ(OK, network.node(to).SendMessage(b1, NewUserMessage("b")));
    network.DeliverAll();
    ScopedMessage message;
    ASSERT_EQ(OK, network.node(to).GetMessage(b1, &message, nullptr));
    ASSERT_TRUE(message);
    EXPECT_EQ("a", PayloadOf(message));
    ASSERT_EQ(OK, network.node(from).GetMessage(a0, &message, nullptr));
    ASSERT_TRUE(message);
    EXPECT_EQ("b", PayloadOf(message));
    EXPECT_EQ(OK, network.node(from).ClosePort(a0));
    network.DeliverAll();
    PortStatus status;
    ASSERT_EQ(OK, network.node(to).GetStatus(b1, &status));
    EXPECT_TRUE(status.peer_closed);
    EXPECT_EQ(OK, network.node(to).ClosePort(b1));
    network.DeliverAll();
    EXPECT_EQ(0, network.extended_to_basic());
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(0u, network.node(i).GetPortCount()) << i;
  }
}

}  // namespace
}  // namespace ports
}  // namespace edk
}  // namespace tether
