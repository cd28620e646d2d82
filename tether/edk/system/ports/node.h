#ifndef TETHER_EDK_SYSTEM_PORTS_NODE_H_
#define TETHER_EDK_SYSTEM_PORTS_NODE_H_

#include <stddef.h>
#include <stdint.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <list>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/memory/ref_counted.h"
#include "base/rand_util.h"
#include "base/synchronization/lock.h"
#include "tether/edk/system/ports/backlog.h"
#include "tether/edk/system/ports/event.h"
#include "tether/edk/system/ports/message.h"
#include "tether/edk/system/ports/name.h"
#include "tether/edk/system/ports/node_delegate.h"
#include "tether/edk/system/ports/port.h"
#include "tether/edk/system/ports/port_ref.h"
#include "tether/edk/system/ports/ports_by_node.h"
#include "tether/edk/system/ports/user_data.h"

namespace tether {
namespace edk {
namespace ports {

enum : int {
  OK = 0,
  ERROR_PORT_NOT_FOUND = -10,
  ERROR_PORT_EXISTS = -11,
  ERROR_PORT_STATE_UNEXPECTED = -12,
  ERROR_PORT_CANNOT_SEND_ITSELF = -13,
  ERROR_PORT_PEER_CLOSED = -14,
  ERROR_PORT_CANNOT_SEND_ITS_PEER = -15,
  ERROR_NOT_IMPLEMENTED = -100,
};

struct PortStatus {
  bool has_messages;
  bool receiving_messages;
  bool peer_closed;
};

// A memory of losses, bounded whatever peers do: full, the oldest makes
// room. Guarded by the lock of the node that keeps it.
template <typename T, size_t kBound_ = 64>
class LossMemory {
 public:
  using Entry = T;
  static constexpr size_t kBound = kBound_;

  template <typename... Fields>
  void Remember(Fields&&... fields) {
    if (entries_.size() == kBound)
      entries_.pop_front();
    entries_.emplace_back(std::forward<Fields>(fields)...);
  }
  // Full, the oldest entry |match| picks makes room, or else the oldest.
  template <typename Match>
  void MakeRoom(Match match) {
    if (entries_.size() < kBound)
      return;
    auto it = std::find_if(entries_.begin(), entries_.end(), match);
    entries_.erase(it != entries_.end() ? it : entries_.begin());
  }
  bool Has(const Entry& entry) const {
    return std::find(entries_.begin(), entries_.end(), entry) != entries_.end();
  }
  // Takes out the oldest entry |match| picks, into |entry| when given;
  // false when none.
  template <typename Match>
  bool Take(Match match, Entry* entry = nullptr) {
    auto it = std::find_if(entries_.begin(), entries_.end(), match);
    if (it == entries_.end())
      return false;
    if (entry)
      *entry = *it;
    entries_.erase(it);
    return true;
  }
  // Takes out every entry |match| picks, oldest first.
  template <typename Match>
  std::vector<Entry> TakeAll(Match match) {
    auto kept_end = std::stable_partition(entries_.begin(), entries_.end(),
                                          [&match](const Entry& e) { return !match(e); });
    std::vector<Entry> taken(kept_end, entries_.end());
    entries_.erase(kept_end, entries_.end());
    return taken;
  }
  bool empty() const { return entries_.empty(); }
  size_t size() const { return entries_.size(); }
  typename std::deque<Entry>::iterator begin() { return entries_.begin(); }
  typename std::deque<Entry>::iterator end() { return entries_.end(); }

 private:
  std::deque<Entry> entries_;
};

// The same, each key once, with an index for a memory kept with no loss
// seen: keeping or finding one is a look-up.
template <typename Key, typename Value, typename Hash, size_t kBound>
class IndexedLossMemory {
 public:
  Value* Find(const Key& key) {
    auto it = index_.find(key);
    return it != index_.end() ? &it->second : nullptr;
  }
  // Keeps |key| with |value| unless it holds it already; whether it was new.
  bool Remember(const Key& key, Value value = Value()) {
    if (index_.count(key))
      return false;
    if (order_.size() == kBound)
      index_.erase(*order_.begin());
    order_.Remember(key);
    index_.emplace(key, std::move(value));
    return true;
  }
  // Takes out every key |match| picks, oldest first.
  template <typename Match>
  std::vector<Key> TakeAll(Match match) {
    std::vector<Key> taken = order_.TakeAll(match);
    for (const Key& key : taken)
      index_.erase(key);
    return taken;
  }
  size_t size() const { return order_.size(); }

 private:
  std::unordered_map<Key, Value, Hash> index_;
  LossMemory<Key, kBound> order_;
};

// Ports of other nodes announced dead in their nodes' stead, each once:
// those of a node marked as reading the basic forms, by node, until that
// node's loss is handled here, as many as were announced and not bounded
// by a count (InSteadKeptWhileLive); those of a node not marked, whose loss may be
// handled already, in a memory of 64. Guarded by the lock of the node
// that keeps it.
class InSteadMemory {
 public:
  InSteadMemory() : by_node_(0, KeyedNameHash{base::RandUint64()}), key_(base::RandUint64()) {}
  void Remember(const NodeName& node, const PortName& port, bool marked) {
    if (Has(node, port, marked))
      return;
    if (!marked) {
      unmarked_.Remember(node, port);
      return;
    }
    auto it = by_node_.find(node);
    if (it == by_node_.end())
      it = by_node_.emplace(node, Ports(0, KeyedNameHash{key_})).first;
    it->second.insert(port);
    ++size_;
  }
  // Whether it holds one, kept by node when |marked|.
  bool Has(const NodeName& node, const PortName& port, bool marked = false) const {
    auto it = by_node_.find(node);
    return (it != by_node_.end() && it->second.count(port) != 0) ||
           (!marked && unmarked_.Has(std::make_pair(node, port)));
  }
  // Keeps one as of a node not marked.
  void Unmark(const NodeName& node, const PortName& port) {
    auto it = by_node_.find(node);
    if (it != by_node_.end() && it->second.erase(port)) {
      --size_;
      if (it->second.empty())
        by_node_.erase(it);
    }
    if (!Has(node, port))
      unmarked_.Remember(node, port);
  }
  void Forget(const NodeName& node) {
    auto it = by_node_.find(node);
    if (it == by_node_.end())
      return;
    size_ -= it->second.size();
    by_node_.erase(it);
  }
  size_t size() const { return size_ + unmarked_.size(); }

 private:
  using Ports = std::unordered_set<PortName, KeyedNameHash>;
  std::unordered_map<NodeName, Ports, KeyedNameHash> by_node_;
  const uint64_t key_;
  size_t size_ = 0;
  LossMemory<std::pair<NodeName, PortName>> unmarked_;
};

// Owns every port of one process and runs the ports protocol. It never
// touches a socket: what leaves goes through the delegate, what arrives is
// handed to AcceptMessage. Any thread may call it.
//
// Lock order: the node lock before any port lock; several port locks only
// under the node lock.
class Node {
 public:
  enum class ShutdownPolicy {
    DISALLOW_LOCAL_PORTS = 0,
    ALLOW_LOCAL_PORTS = 1,
  };

  // More out-of-order messages than this are refused, so that a peer
  // cannot make a port hold back an unbounded backlog.
  static constexpr size_t kMaxOutOfOrderMessages = 1 << 16;

  Node(const NodeName& name, NodeDelegate* delegate);
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;
  ~Node();

  const NodeName& name() const { return name_; }

  bool CanShutdownCleanly(ShutdownPolicy policy = ShutdownPolicy::DISALLOW_LOCAL_PORTS);

  int GetPort(const PortName& port_name, PortRef* port_ref);

  int CreateUninitializedPort(PortRef* port_ref);
  int InitializePort(const PortRef& port_ref,
                     const NodeName& peer_node_name,
                     const PortName& peer_port_name);
  int CreatePortPair(PortRef* port0_ref, PortRef* port1_ref);

  int SetUserData(const PortRef& port_ref, const scoped_refptr<UserData>& user_data);
  int GetUserData(const PortRef& port_ref, scoped_refptr<UserData>* user_data);

  int ClosePort(const PortRef& port_ref);
  int GetStatus(const PortRef& port_ref, PortStatus* port_status);
  int GetMessage(const PortRef& port_ref, ScopedMessage* message, MessageFilter* filter);
  int SendMessage(const PortRef& port_ref, ScopedMessage message);

  // Every event arriving at this node, local or remote.
  int AcceptMessage(ScopedMessage message);

  // Joins the cycle of |port_ref| with that of |destination_port_name| on
  // |destination_node_name|.
  int MergePorts(const PortRef& port_ref,
                 const NodeName& destination_node_name,
                 const PortName& destination_port_name);
  int MergeLocalPorts(const PortRef& port0_ref, const PortRef& port1_ref);

  // Ports whose peer was there see it closed after what they can read;
  // what no route left can fill is dropped with the ports it carries. What
  // a loss keeps and ends, and the invariant it holds, are in loss.h.
  int LostConnectionToNode(const NodeName& node_name);

  // What the messages from |source| parked behind gaps hold on this node.
  Backlog::Usage GetOutOfOrderBacklog(const NodeName& source) {
    return backlog_->UsageOf(source);
  }
  Backlog::Usage GetTotalOutOfOrderBacklog() { return backlog_->Total(); }

  size_t GetPortCount();

  // Whether |node_name| is among the nodes lost most recently, which this
  // node handles as lost whenever a port comes to name it again.
  bool WasLost(const NodeName& node_name) { return IsLost(node_name); }

  // How many ports the handling of losses has looked at so far.
  size_t GetPortsVisitedByLossesForTesting();
  // How many entries the memories of losses hold, the lost nodes and the
  // events passed on aside.
  size_t GetLossMemoryEntriesForTesting();
  // How many deaths announced in a basic node's stead are kept.
  size_t GetDeathsInSteadForTesting();
  // How many nodes |port_ref| keeps as written maybe lost past memory.
  size_t GetNodesWrittenPastMemoryForTesting(const PortRef& port_ref);
  // Messages sent and held until a node's answer (SentOnAfterPeerNodeAnswers).
  size_t GetHeldSendsForTesting();
  // How many events passed on are remembered, of those |passer| passed
  // when valid.
  size_t GetEventsPassedOnForTesting(const PortName& passer);

  // What |node_name| said it reads: the event forms beyond the basic ones
  // (the longer ObserveProxy, LostProxyAck), or the basic forms only. A node
  // nothing marked is sent the basic forms only; this node reads its own.
  // UnmarkPeer, as its connection ends, takes either mark away and marks
  // it ended, until its loss is handled and then while a port here names
  // it; an introduction clears that.
  void SetPeerReadsExtendedEvents(const NodeName& node_name, bool reads);
  void UnmarkPeer(const NodeName& node_name);
  bool PeerReadsExtendedEvents(const NodeName& node_name);
  // The announcement |broadcast|, broadcast by |from| and relayed by this
  // node, marked as made in its proxy's node's stead, for this node and the
  // peers that read the extended forms; null when it is no announcement or
  // its proxy's node made it (DeadAnnouncedInStead, heard).
  ScopedMessage MarkedAnnouncedInStead(const Message& broadcast, const NodeName& from);
  // The node that relays this node's broadcasts, the one that marks a death
  // as announced in its proxy's node's stead: the mark counts from it alone.
  void SetBroker(const NodeName& broker);
  // Makes this node stand for one that reads and sends the basic forms
  // only, in tests of the two together: it then handles a loss, and passes
  // on an ObserveProxy it does not answer, as such a node does, making up
  // for no peer's.
  void SetLimitedToBasicFormsForTesting() { limited_to_basic_forms_ = true; }
  bool IsBasicPeerForTesting(const NodeName& node_name) { return IsBasicPeer(node_name); }
  // Run, with no lock held, once a port arriving here has been checked
  // against the nodes lost and the proxies announced dead.
  void SetPortCheckedHookForTesting(std::function<void()> hook) {
    port_checked_hook_for_testing_ = std::move(hook);
  }

 private:
  // The events only a peer that reads the extended forms gets. Toward any
  // other, an ObserveProxy goes in the basic form, and a flagged one or a
  // LostProxyAck not at all (false), leaving that peer the basic protocol's
  // handling of a loss.
  bool ForwardObserveProxy(const NodeName& to,
                           const PortName& port_name,
                           const ObserveProxyEventData& data);
  bool ForwardLostProxyAck(const NodeName& to,
                           const PortName& port_name,
                           uint64_t last_sequence_num);
  // A closing, with |flags| only toward such a peer.
  void ForwardObserveClosure(const NodeName& to,
                             const PortName& port_name,
                             uint64_t last_sequence_num,
                             uint32_t flags = 0);

  // The short form unless |extended|.
  ScopedMessage NewObserveProxy(const PortName& port_name,
                                const ObserveProxyEventData& data,
                                bool extended);
  // The announcement that the proxy |port_name| on |node_name| died, in the
  // basic form every node reads.
  ScopedMessage NewDeadProxyEvent(const NodeName& node_name, const PortName& port_name);

  // Lists the port, whose lock the caller holds, under the nodes it names
  // now.
  void UpdatePortsByNode(const PortName& port_name, Port* port);
  // A port here and its name.
  using NamedPort = std::pair<PortName, scoped_refptr<Port>>;
  // Those of |names| still here, each looked up; counted as visited.
  std::vector<NamedPort> LookUpVisited_Locked(const std::vector<PortName>& names);
  // The ports here that name |node_name|, each looked up; counted as
  // visited.
  std::vector<NamedPort> PortsNaming_Locked(const NodeName& node_name);
  // Whether a port here points at |port_name|, a port here: what this node
  // sends it comes from such a port.
  bool PointedAtHere(const PortName& port_name);
  // The ports here that name |port_name| on |node_name| (PortsByNode), and
  // the proxies that may ask again at a death there when
  // |proxies_naming_node|; counted so too.
  std::vector<NamedPort> PortsNamingPort_Locked(const NodeName& node_name,
                                                const PortName& port_name,
                                                bool proxies_naming_node);
  // Whether a port here naming |port_name| on |node_name| meets |test|,
  // under that port's lock.
  bool AnyPortNaming_Locked(const NodeName& node_name,
                            const PortName& port_name,
                            const std::function<bool(const Port&)>& test);
  // The ports here that may hold messages from |node_name|; counted so too.
  std::vector<NamedPort> PortsMayHoldFrom_Locked(const NodeName& node_name);

  // A port whose lock the caller holds.
  class LockedPort {
   public:
    explicit LockedPort(Port* port) : port_(port) { port_->lock.AssertAcquired(); }
    Port* get() const { return port_; }
    Port* operator->() const { return port_; }

   private:
    Port* const port_;
  };

  // |local_peer|, when given, is the addressed port as its sender last
  // found it, used when it is still receiving.
  int OnUserMessage(ScopedMessage message, scoped_refptr<Port> local_peer = nullptr);
  int OnPortAccepted(const PortName& port_name);
  int OnObserveProxy(const PortName& port_name,
                     const ObserveProxyEventData& event,
                     const NodeName& source);
  // What an ObserveProxy asks of the port it reaches, tried in this order;
  // each step keeps to the rules of loss.h.
  enum class ObserveProxyStep {
    kDropToItself,       // would make the port its own peer
    kRePoint,            // the peer, or a lost proxy a pipe ended by loss takes up
    kLostProxyOnItsWay,  // the peer, lost, at a port that moves on itself
    kDelayAck,           // the peer, at a port that moves on itself
    kPassedAlready,      // a proxy the port was re-pointed past
    kEarlierSelfKeptIt,  // a lost proxy an earlier self was re-pointed past
    kPassedAnEnd,        // a lost proxy's event the other end passed on
    kPassOn,             // on round the cycle
    kRetryToProxyPeer,   // a retry passed on as far as any goes
    kDrop,               // past both ends or round its cycle, or made up
  };
  // What the step leaves to do once the port's lock is let go.
  struct ObserveProxyOutcome;
  // |way| is the way |event| came (kObserveProxyWayFlags). |*hops| and
  // |*way_on| are set for kPassOn, |*previous| for kPassedAlready.
  ObserveProxyStep ObserveProxyStepAt(const PortName& port_name,
                                      Port* port,
                                      const ObserveProxyEventData& event,
                                      const NodeName& source,
                                      uint32_t way,
                                      uint32_t* hops,
                                      uint32_t* way_on,
                                      const Port::PreviousPeer** previous);
  // Whether a plain event that came |way| goes on from |port|, and the way
  // it then goes (|*way_on|).
  bool PlainEventGoesOn(const PortName& port_name,
                        const Port* port,
                        const ObserveProxyEventData& event,
                        const NodeName& source,
                        uint32_t way,
                        uint32_t* way_on);
  // A retry come round to a port that is not the proxy's peer; false, and
  // nothing done, when it is.
  bool OnRetryComeRound(const PortRef& port_ref, const ObserveProxyEventData& event);
  // |event| came |way|, its way marks taken off; |named_dead_here| as for
  // PassObserveProxyOn.
  void RePointAtProxyTarget(const PortName& port_name,
                            Port* port,
                            const ObserveProxyEventData& event,
                            const NodeName& source,
                            uint32_t way,
                            bool named_dead_here,
                            ObserveProxyOutcome* out);
  // Whether it went on to the port's peer.
  // |named_dead_here|: the new self it names, another port here, is gone
  // or announced dead (OwnDeadKeptByPort).
  bool PassObserveProxyOn(const PortName& port_name,
                          Port* port,
                          const ObserveProxyEventData& event,
                          const NodeName& source,
                          uint32_t hops,
                          uint32_t way,
                          bool named_dead_here,
                          ObserveProxyOutcome* out);
  // The steps of passing it on, in the order they run, each under the
  // port's lock.
  // Whether |event| comes straight from a new self of the other side that
  // names itself to the receiving |port|.
  bool ComesFromNewSelf(const Port* port,
                        const ObserveProxyEventData& event,
                        const NodeName& source);
  void TellSelfNamedAfterEnd(const Port* port,
                             const ObserveProxyEventData& event,
                             bool from_new_self,
                             ObserveProxyOutcome* out);
  void KeepNamedSelf(Port* port,
                     const ObserveProxyEventData& event,
                     const NodeName& source,
                     bool from_new_self);
  void NoteRouteOfEvent(const PortName& port_name,
                        Port* port,
                        const ObserveProxyEventData& event,
                        const NodeName& source,
                        ObserveProxyOutcome* out);
  // Whether a lost proxy's flagged event, straight from its new self's node,
  // names the start of the route that node named with none (loss.h).
  bool StartNamedLateByNewSelf(Port* port,
                               const ObserveProxyEventData& event,
                               const NodeName& source);
  void CountLostProxysGap(const PortName& port_name,
                          Port* port,
                          const ObserveProxyEventData& event,
                          const NodeName& source,
                          bool self_can_send,
                          ObserveProxyOutcome* out);
  void PassLostSelfsEventFromItsNode(const PortName& port_name,
                                     Port* port,
                                     const ObserveProxyEventData& event,
                                     const NodeName& source,
                                     ObserveProxyOutcome* out);
  void FollowLatestRoute(const PortName& port_name,
                         Port* port,
                         const ObserveProxyEventData& event,
                         const NodeName& source);
  void NoteBasicSelfPointsHere(const PortName& port_name,
                               Port* port,
                               const ObserveProxyEventData& event,
                               const NodeName& source);
  void NoteBasicSelfPointsAtProxy(const PortName& port_name,
                                  Port* port,
                                  const ObserveProxyEventData& event,
                                  const NodeName& source);
  // Whether a proxy fed from a lost node, through a proxy of its earlier
  // self on a node of the basic forms, ends the pipe where it is.
  bool EndsAtProxyFedFromLost(const Port* port);
  // Spends |port|'s forwarder on |referrer_node_name| when |fed_from| is
  // lost, a proxy then ending or asking again.
  void FedFromLost(const PortName& port_name,
                   Port* port,
                   const NodeName& fed_from,
                   const NodeName& referrer_node_name,
                   ObserveProxyOutcome* out);
  void NoteBasicReferrerFedFrom(const PortName& port_name,
                                Port* port,
                                const ObserveProxyEventData& event,
                                ObserveProxyOutcome* out);
  void FollowBasicSelfsPeer(const PortName& port_name,
                            Port* port,
                            const ObserveProxyEventData& event);
  // Keeps |asker_node_name|, where a port pointing at the proxy
  // |port_name| asked whether this node holds it (AskerAnswersFromLost).
  void NoteAskerOfProxy(const PortName& port_name, const NodeName& asker_node_name);
  // Tells the port |asker_port_name| on |asker_node_name|, asking whether
  // this node holds |port_name|, its pipe's end where that port ended as
  // it came, the asker remembered dead (AskerEndedAsDead). True when told.
  bool TellAskerEndedAsDead(const PortName& port_name,
                            const NodeName& asker_node_name,
                            const PortName& asker_port_name);
  // |event| as this port passes it on, |hops| made, marked |way|.
  ObserveProxyEventData EventToPassOn(const PortName& port_name,
                                      const Port* port,
                                      const ObserveProxyEventData& event,
                                      uint32_t hops,
                                      uint32_t way);
  void TellPeerAgainAtOwnEnd(const Port* port,
                             const ObserveProxyEventData& event,
                             ObserveProxyOutcome* out);
  void AnswerAtLostPeer(const PortName& port_name,
                        const Port* port,
                        const ObserveProxyEventData& event,
                        const NodeName& source,
                        ObserveProxyOutcome* out);
  // Once the event went on to the port's peer.
  void NoteRetryPassedOn(const PortName& port_name,
                         Port* port,
                         const ObserveProxyEventData& event,
                         ObserveProxyOutcome* out);
  void TellSelfOfGivenPeerWhatWentThroughLost(Port* port,
                                              const ObserveProxyEventData& event,
                                              bool followed_from_lost);
  // Whether |event| is of the peer of such a self that |port| re-pointed
  // it at from a peer on a node since lost.
  bool SelfFollowedFromLost(const Port* port, const ObserveProxyEventData& event);
  void TakePeerNodeAsAnswerRoute(const PortName& port_name,
                                 const Port* port,
                                 const ObserveProxyEventData& event,
                                 ObserveProxyOutcome* out);
  void NotePlainEventPassedOn(const PortName& port_name,
                              Port* port,
                              const ObserveProxyEventData& event);
  // Whether |node_name|, of a proxy whose plain event goes on to a peer of
  // the basic forms, is known lost; when it may be lost past what this
  // node remembers, it is written and noted on the port.
  bool ProxyNodeLostElseWrittenTo(const PortName& port_name,
                                  Port* port,
                                  const NodeName& node_name);
  // Once it could not go on to a peer of the basic forms.
  void EndWhereStoppedAtBasicPeer(const PortName& port_name,
                                  Port* port,
                                  const ObserveProxyEventData& event,
                                  ObserveProxyOutcome* out);
  // Whether the self's peer |port_ref| followed, a receiving port here,
  // points at its self on a node of the basic forms, open
  // (EndWhereStoppedAtBasicPeer, peer here).
  bool SelfsPeerHerePointsAtSelf(const PortRef& port_ref);
  // Whether |port_ref|, where a retry stops, points at a live node of the
  // basic forms (OwnRetryStoppedEnds).
  bool StopsAtLiveBasicPeer(const PortRef& port_ref);
  // loss.h, RetryStoppedIsAnswered, at a proxy that stays.
  bool StaysInFrontOfBasicPeer(const PortRef& port_ref,
                               const ObserveProxyEventData& event,
                               const ObserveProxyOutcome& out);
  void FinishObserveProxy(const PortRef& port_ref,
                          const ObserveProxyEventData& event,
                          const NodeName& source,
                          ObserveProxyOutcome* out);
  int OnObserveProxyAck(const PortName& port_name,
                        uint64_t last_sequence_num,
                        const NodeName& source);
  int OnLostProxyAck(const PortName& port_name, uint64_t last_sequence_num);
  // The proxy |event| names, an earlier self of |port_ref|'s, forwards
  // nothing more.
  int OnProxyForwardedAll(const PortRef& port_ref, const ObserveProxyEventData& event);
  // The proxy |proxy_name| on |proxy_node_name|, an earlier self of the
  // port |self_name| here, answered from this node with |last_sequence_num|,
  // forwards nothing past that number (SpendForwarderAnsweredHere); with
  // no |proxy_name|, so the port's own proxy on a node of the basic forms.
  void SpendForwarderAnsweredHere(const PortName& self_name,
                                  const NodeName& proxy_node_name,
                                  const PortName& proxy_name,
                                  uint64_t last_sequence_num);
  // A proxy whose event |source| passed on to the node |event| names, since
  // lost, takes it as a route and asks again once it knows of the loss.
  int OnAnswerLostAt(const PortRef& port_ref,
                     const ObserveProxyEventData& event,
                     const NodeName& source);
  // Asks a proxy of the basic forms to send its event again.
  void AskBasicProxyAgain(const NodeName& proxy_node_name, const PortName& proxy_port_name);
  // Tells a proxy elsewhere that its event went on to |to|, since lost.
  void TellAnswerLostAt(const NodeName& proxy_node_name,
                        const PortName& proxy_port_name,
                        const NodeName& to);
  // Tells the port a proxy being removed forwarded to that it is done.
  void TellForwardedAll(const LockedPort& port, const PortName& port_name);
  // A proxy whose port's pipe ended with the peer's loss.
  // |node_told|: a node told its death straight already.
  int EndProxyOfEndedPipe(const PortRef& port_ref, const NodeName& node_told = kInvalidNodeName);
  // Ends the pipe at the proxy |proxy_name| here as if closed where it is:
  // it goes as a dead proxy does, so that whoever points at it ends; one
  // gone already is announced dead, and its peer of the basic forms after
  // it. With |self_hears_peer_dead|, the port it forwards to, on a node of
  // the basic forms, hears its own peer announced dead instead of the
  // closing; with |closing_behind_word|, the closing follows the word.
  void EndPipeAtProxy(const PortName& proxy_name,
                      bool self_hears_peer_dead = false,
                      bool closing_behind_word = false);
  // The hops |event| will have made once passed on, or 0 when a flagged
  // one has made too many.
  uint32_t CountObserveProxyHop(const ObserveProxyEventData& event);
  // Whether |node_name| is a node lost here that a port here still names
  // (LostWhileNamed), or among the nodes lost most recently.
  bool IsLost(const NodeName& node_name);
  // The same, for a route of the proxy |port_name|, |port|, at |node_name|:
  // a lost route of its there says so first (LostRouteKeepsTheLoss); once
  // this node has forgotten a loss, a node not known lost and not marked is
  // written to, after the event (RouteAtForgottenLossIsWrittenTo).
  bool IsLostElseWrittenTo(const Port* port,
                           const NodeName& node_name,
                           const PortName& port_name);
  // Sends those writes.
  void WriteToNodesOfRoutes();
  // Whether |node_name| is another node, marked neither way
  // (MarkedPeerIsLive), once this node has forgotten a loss: it may be one
  // lost here already.
  bool LostPastMemory(const NodeName& node_name);
  // WrittenPastMemoryActsAsLost: keeps |node_name| with |port| as written
  // past memory, as its peer's or not, and lists it; the entry it holds for
  // a node, null when none.
  void NoteWrittenPastMemory(const PortName& port_name,
                             Port* port,
                             const NodeName& node_name,
                             bool peer);
  // WrittenPastMemoryGivenBack: |node_name|, marked, lets go of the ports
  // that kept it so.
  void ForgetWrittenPastMemory(const NodeName& node_name);
  void ForgetWrittenPastMemory_Locked(const PortName& port_name,
                                      Port* port,
                                      const NodeName& node_name);
  static const Port::History::WrittenPastMemory* WrittenPastMemory(const Port* port,
                                                                   const NodeName& node_name);
  // Handles |message| for AcceptMessage.
  int AcceptEvent(ScopedMessage message);
  // Whether |node_name| names another node, one not marked as reading the
  // extended events (it said it reads the basic forms only, or is not yet
  // introduced) and not ended (ports_by_node_, while a port here names a
  // node whose connection ended or whose loss was handled), nor, unless it
  // said it reads the basic forms only, a loss still remembered: the test
  // of what a peer is, which rests on no memory of losses for a node a
  // port names. A step that waits on such a peer's answer asks
  // PeerSaidBasicForms, the ones that said so alone. The wire, and a step
  // that goes on only toward a node that reads the extended events, ask
  // PeerReadsExtendedEvents.
  bool IsBasicPeer(const NodeName& node_name);
  bool PeerSaidBasicForms(const NodeName& node_name);
  // Whether |node_name| is another node, neither ended nor lost here, whose
  // forms no introduction has said yet (FormsPickedAtIntroduction), and in
  // |extended| whether it reads the extended forms: one look at the marks.
  bool PeerForms(const NodeName& node_name, bool* extended);
  // The memories of losses below, under their lock: keeps an entry; whether
  // one holds |entry|; keeps |entry| unless held already, whether it was
  // new; takes out the entry kept for |port_name|, into |entry| when given.
  template <typename Memory, typename... Fields>
  void Remember(Memory* memory, Fields&&... fields) {
    base::AutoLock lock(lost_nodes_lock_);
    memory->Remember(std::forward<Fields>(fields)...);
  }
  template <typename Memory>
  bool Recalls(const Memory& memory, const typename Memory::Entry& entry) {
    base::AutoLock lock(lost_nodes_lock_);
    return memory.Has(entry);
  }
  template <typename Memory>
  bool RememberOnce(Memory* memory, const typename Memory::Entry& entry) {
    base::AutoLock lock(lost_nodes_lock_);
    if (memory->Has(entry))
      return false;
    memory->Remember(entry);
    return true;
  }
  template <typename Memory>
  bool TakeRemembered(Memory* memory,
                      const PortName& port_name,
                      typename Memory::Entry* entry = nullptr) {
    base::AutoLock lock(lost_nodes_lock_);
    return memory->Take(
        [&port_name](const typename Memory::Entry& e) { return std::get<0>(e) == port_name; },
        entry);
  }
  // Whether the closing of a port in closed_from_basic_ may never reach the
  // proxy it left: a node lost here may have held a proxy on its way round,
  // or its peer here ended with a loss. It is forgotten.
  bool ClosingMayNotReachBasicProxy(const PortName& port_name);
  // The entry of ended_before_basic_self_ for |port_name| whose self is on
  // |from|; false when none.
  bool RecallEndedBeforeBasicSelf(const PortName& port_name,
                                  const NodeName& from,
                                  std::tuple<PortName, NodeName, PortName, uint64_t>* entry);
  // The proxies in closed_by_loss_, gone now, that passed the closing to
  // the proxy |node_name|:|port_name|, announced dead, where it may have
  // vanished: they are announced dead in turn.
  void EndProxiesClosedInto(const NodeName& node_name, const PortName& port_name);
  // Announces dead again the peers in given_peers_closed_into_ that a self
  // on |node_name|, now lost, was given, each a receiving port here whose
  // pipe ended; they are forgotten.
  void AnnouncePeersGivenToLost(const NodeName& node_name);
  // Whether such a peer is a receiving port here whose pipe ended.
  bool GivenPeerEnded(const NodeName& node_name, const PortName& port_name);
  void MarkGivenToLostSelf(const PortName& port_name);
  // Keeps, once, that |to|, a node of the basic forms, was passed a plain
  // event naming the self |node_name|:|port_name|.
  void RememberSelfPassed(const NodeName& to, const NodeName& node_name, const PortName& port_name);
  // Tells each node of the basic forms that was passed a plain event naming
  // the self |node_name|:|port_name|, now dead, of its death, straight;
  // every self there when |port_name| is invalid, |node_name| lost.
  void TellSelfDeadWherePassed(const NodeName& node_name, const PortName& port_name);
  // Tells the node of the new self of each proxy here that gave it the
  // dead |node_name|:|port_name| for its peer of that death, behind the
  // self (DeadPassedBehindSelf); |source| sent the announcement.
  void PassDeadBehindSelf(const NodeName& node_name,
                          const PortName& port_name,
                          const NodeName& source);
  // The same for |port|, which heard it while buffering, once it has
  // forwarded what it held.
  void PassHeldDeadBehindSelf_Locked(Port* port);
  // Tells the node of |port_ref|'s new self that the peer it was given,
  // asked of, is not held (NotHeldPassedBehindSelf).
  void PassNotHeldBehindSelf(const PortRef& port_ref, const ObserveProxyEventData& event);
  // Takes out of closed_by_loss_ the proxies that passed the closing to
  // |node_name|, to |port_name| there when valid.
  std::vector<PortName> TakeProxiesClosedInto(const NodeName& node_name,
                                              const PortName& port_name);
  // The answer of a proxy in ended_unanswered_, come after it went: its
  // peer hears the pipe ended after what the proxy forwarded when the
  // answer names more, and |source|, of the basic forms, hears that peer
  // dead (AnsweredAfterEndTellsPeerDead).
  void OnAnswerAfterEnd(const PortName& port_name,
                        uint64_t last_sequence_num,
                        const NodeName& source);
  // DeadTargetToldAtAnswer: true when |port_ref| was such a kept proxy,
  // which has told |source| and gone.
  bool TellDeadPeerAtAnswer(const PortRef& port_ref, const NodeName& source);
  // Whether |event|, a plain one, is from the proxy the sender of the basic
  // forms a proxy kept for its answer waits on left, naming a self here
  // that points at the kept proxy.
  bool KeptSendersSelfHere(const PortRef& port_ref, const ObserveProxyEventData& event);
  // |event|, for a proxy, passed on to |to|, which may be lost before it
  // is known: then the proxy hears nothing more comes of a retry, and
  // where a plain event went.
  // Whether |to| is known lost and the retry's proxy is on this node.
  // |passer| is the port here that passed it on, |passer_port| that port.
  bool RememberRetryPassed(const NodeName& to,
                           const ObserveProxyEventData& event,
                           const PortName& passer,
                           Port* passer_port);
  // Tells a proxy here whose retry went to a node known lost that nothing
  // more comes, unless a route of it can still send.
  void AnswerRetryLostAt(const PortName& proxy_name,
                         uint64_t answer = kInvalidSequenceNum);
  // Answers the proxy whose retry |event| stops at |port_ref|, as one
  // passed on to a node known lost (RetryStoppedIsAnswered), saying whether
  // it stopped in front of a live node of the basic forms
  // (OwnRetryStoppedEnds).
  void AnswerRetryStopped(const PortRef& port_ref,
                          const ObserveProxyEventData& event,
                          bool at_basic_peer);
  // Whether |port_name| on another node, |node_name|, is remembered
  // announced dead; never one of this node's own, which RememberDead
  // keeps out (OwnDeadKeptByPort).
  bool IsDeadProxy(const NodeName& node_name, const PortName& port_name);
  // Remembers |port_name| on |node_name| announced dead, unless it is this
  // node's own.
  void RememberDead(const NodeName& node_name, const PortName& port_name);
  // Remembers the proxy a broadcast |event| from |source| announced dead,
  // where its mark, from the broker, says.
  void RememberHeardDead(const ObserveProxyEventData& event, const NodeName& source);
  // Keeps the death of |port_name| on |node_name|, of the basic forms, in
  // |memory| (InSteadKeptWhileLive); |heard| skips one this node announced.
  void RememberInStead(InSteadMemory* memory,
                       const NodeName& node_name,
                       const PortName& port_name,
                       bool heard);
  // Whether this node has seen a node lost or a proxy announced dead, or
  // told one its far end is gone.
  bool SawADeath();
  void NoteADeath();
  // Notes a death, and marks |port_name|, when it stands here, as
  // announced dead.
  void MarkAnnouncedDead(const NodeName& node_name, const PortName& port_name);
  // Whether this node holds |port_name|, not announced dead; whether it
  // holds it announced dead.
  bool HoldsLive(const PortName& port_name);
  bool AnnouncedDeadHere(const PortName& port_name);
  // loss.h, EndedAtBasicSelf, told by its proxy: records on |port| here
  // that |proxy| passed its self a closing after |last|; the other asks it
  // at that proxy's event.
  void NoteSelfToldByProxy(const PortName& port, const PortName& proxy, uint64_t last);
  bool SelfToldAllByGoneProxy(const Port* port,
                              const ObserveProxyEventData& event,
                              const ObserveProxyOutcome& out) const;
  // Asks the node of |port_ref|'s new peer whether it still holds it; one
  // here is looked up at once.
  void AskPeerHeld(const PortRef& port_ref,
                   const NodeName& node_name,
                   const PortName& port_name,
                   const NodeName& source);
  // Asks |node_name| whether it holds a port of |port_ref|'s own name,
  // which none does: its answer comes behind all it sent the port.
  void AskRouteNode(const PortRef& port_ref, const NodeName& node_name);
  // That answer, from |source|: the port's peer routes there are spent.
  int OnRouteNodeAnswered(const PortRef& port_ref, const NodeName& source);
  // The answer of a node that does not hold the peer |port_name| asked of.
  int OnPeerNotHeld(const PortRef& port_ref,
                    const ObserveProxyEventData& event,
                    const NodeName& source);
  // Ends, after their last message in sequence, the pipes of the ports
  // holding what |node_name| parked, and drops what waits behind their gap.
  void EndPipesHoldingParkedFrom(const NodeName& node_name);
  // A proxy here takes |node_name|, where a port passed its event on to
  // its peer |sender|, as a route: the answer comes from there, and, from
  // a port that moved on, its sender is there. For the answer alone
  // (|answer_only|), a route it has there already serves, and none does
  // once the proxy has its answer.
  void AddAnswerRoute(const PortName& proxy_name,
                      const NodeName& node_name,
                      const PortName& sender,
                      bool answer_only);
  // Notes the node a message, or an event straight from the new self it
  // names, for |port| came through, |source| (this node when invalid), as
  // a route of a proxy: from |first_sequence_num| when the event says where
  // that node's messages start (told by it), else with no start.
  void NoteRouteThrough(const PortName& port_name,
                        Port* port,
                        const NodeName& source,
                        uint64_t first_sequence_num);
  // The same for a receiving port (TakeRouteOfMessage): |source|, from
  // |sequence_num|, the number of the first message that came from there.
  void TakeRouteOfMessage(const PortName& port_name,
                          Port* port,
                          const NodeName& source,
                          uint64_t sequence_num);
  // |source|, when known, is the node the closing came from.
  int OnObserveClosure(const PortName& port_name,
                       uint64_t last_sequence_num,
                       const NodeName& source = kInvalidNodeName,
                       uint32_t flags = 0);
  int OnMergePort(const PortName& port_name,
                  const MergePortEventData& event,
                  const NodeName& source);

  int AddPortWithName(const PortName& port_name, const scoped_refptr<Port>& port);
  int AddPortWithName_Locked(const PortName& port_name, const scoped_refptr<Port>& port);
  void ErasePort(const PortName& port_name);
  void ErasePort_Locked(const PortName& port_name);
  scoped_refptr<Port> GetPort_Locked(const PortName& port_name);

  int SendMessageInternal(const PortRef& port_ref, ScopedMessage* message);
  int MergePorts_Locked(const PortRef& port0_ref, const PortRef& port1_ref);
  struct PipeEnd;
  // A pipe the port ends as it goes leaves in |ended| and |unreadable|, when
  // given, what to tell and close once the locks are let go.
  void WillSendPort(const LockedPort& port,
                    const NodeName& to_node_name,
                    PortName* port_name,
                    PortDescriptor* port_descriptor,
                    std::vector<PipeEnd>* ended = nullptr,
                    std::vector<ScopedMessage>* unreadable = nullptr);
  int AcceptPort(const PortName& port_name,
                 const PortDescriptor& port_descriptor,
                 const NodeName& source);

  int WillSendMessage_Locked(const LockedPort& port,
                             const PortName& port_name,
                             Message* message,
                             std::vector<PipeEnd>* ended = nullptr,
                             std::vector<ScopedMessage>* unreadable = nullptr);
  // SentOnAfterPeerNodeAnswers: the node a port |message| carries toward
  // |to_port_name| on a node of the basic forms waits on, its peer's node
  // written past memory and not answered yet; invalid when none. |held|:
  // the message is held already, its ports its own.
  NodeName NodeToHearFromFirst_Locked(const NodeName& to_node_name,
                                      const PortName& to_port_name,
                                      const Message& message,
                                      bool held);
  // Sends the messages held for |node_name| now that it is marked or lost;
  // one going to a node lost meanwhile closes what it carries.
  void SendHeldFor(const NodeName& node_name);
  // Drops the messages held toward |node_name|, lost, closing their ports.
  void GiveBackHeldToward(const NodeName& node_name);
  // Moves |ports|, each locked and able to travel, into |message| for
  // |to_node_name|, |carrier| the port here that sends it.
  void SendCarriedPorts_Locked(const std::vector<Port*>& ports,
                               const PortName& carrier,
                               const NodeName& to_node_name,
                               Message* message,
                               std::vector<PipeEnd>* ended,
                               std::vector<ScopedMessage>* unreadable);
  int BeginProxying_Locked(const LockedPort& port, const PortName& port_name);
  int BeginProxying(PortRef port_ref);
  int ForwardMessages_Locked(const LockedPort& port, const PortName& port_name);
  // A receiving port's pipe that ended here though its peer lives: the
  // peer hears of it as of a closing, else it could wait on it for ever
  // once this node is lost too.
  struct PipeEnd {
    NodeName peer_node_name;
    PortName peer_port_name;
    uint64_t last_sequence_num_sent;
    uint32_t closure_flags = 0;
  };
  static PipeEnd PipeEndOf(const Port* port);
  // The end a port whose peer was lost tells |self_node|, a new self of the
  // other side, through |proxy_port|, the proxy that self replaced.
  PipeEnd EndThroughReplacedProxy(const Port* port,
                                  const NodeName& proxy_node,
                                  const PortName& proxy_port,
                                  const NodeName& self_node);
  // Under |port|'s lock, once a route of it is spent: a port or proxy that
  // only lost routes could fill in front of its gap ends there. True when
  // the proxy may go at once.
  bool EndAtGapOnlyLostRoutesFill(Port* port,
                                  std::vector<PipeEnd>* ended,
                                  std::vector<ScopedMessage>* unreadable);
  // What is left once the lock is let go: the carried ports of what it
  // dropped close, the ends are told, and the proxy goes or its owner hears.
  void FinishEndingAtGap(const PortRef& port_ref,
                         bool remove,
                         const std::vector<PipeEnd>& ended,
                         const std::vector<ScopedMessage>& unreadable);
  // An ObserveProxy made under a port's lock, sent once the locks are let
  // go.
  struct ObserveProxyToSend {
    NodeName node_name;
    PortName port_name;
    ObserveProxyEventData event;
  };
  struct ObserveProxyOutcome {
    std::vector<PipeEnd> ended;
    std::vector<ScopedMessage> unreadable_messages;
    // The plain event's proxy was here and is gone (proxy_gone_here).
    bool proxy_gone_here = false;
    // That proxy told the self it names all this port sent
    // (EndedAtBasicSelf, told by its proxy).
    bool self_told_all = false;
    // A proxy on a node of the basic forms told its pipe ended as of a
    // closing; invalid names when there is none.
    PipeEnd basic_proxy = {kInvalidNodeName, kInvalidPortName, 0};
    // The port here that |basic_proxy| came from, told dead to its node in
    // place of the proxy's own death (TellReferrerPeerGone, basic, told dead
    // first, at its event); invalid when it is not.
    PortName basic_proxy_dead_here = kInvalidPortName;
    // A proxy on a node that reads more, told the far end is gone.
    PipeEnd referrer = {kInvalidNodeName, kInvalidPortName, 0};
    // A proxy on a node that reads more, told nothing more comes.
    PipeEnd nothing_more = {kInvalidNodeName, kInvalidPortName, 0};
    // The node a port here passes a local proxy's own event on to.
    NodeName answer_from = kInvalidNodeName;
    // The port there that passes it, the proxy's sender from that node.
    PortName answer_sender;
    // Passed on by the end: the node is a route for the answer alone.
    bool answer_only = false;
    // The new self here of the proxy of the basic forms answered here, and
    // the answer's number (SpendForwarderAnsweredHere); invalid when none.
    PortName answered_self_here = kInvalidPortName;
    uint64_t answered_self_last = 0;
    // Or the self's peer here, to which a port that came pointing at it
    // passes its proxy's event: its own proxy of the basic forms is meant.
    bool answered_self_came_pointing = false;
    // Re-pointed at a node already lost.
    bool peer_lost = false;
    // For a receiving port not yet ended that only what this node remembers
    // dead ends, the new self it was re-pointed at, with what the port sent;
    // invalid names otherwise.
    PipeEnd remembered_dead_self = {kInvalidNodeName, kInvalidPortName, 0};
    // Re-pointed once this node saw a loss: its new peer's node is asked
    // whether it still holds it.
    bool ask_peer_held = false;
    // The port, re-pointed at a new self of the basic forms after its pipe
    // ended, is announced dead; to this node straight too when valid.
    bool announce_dead = false;
    NodeName dead_told_to = kInvalidNodeName;
    // Announced so, it ends after what it holds in sequence now.
    bool ends_in_sequence = false;
    // The node of the port a proxy here forwards to, on a node of the basic
    // forms, told straight that the port's peer is dead, invalid when none.
    NodeName selfs_peer_dead_to = kInvalidNodeName;
    PipeEnd selfs_peer = {kInvalidNodeName, kInvalidPortName, 0};
    // That port too, after its peer, when both are on that node
    // (BothEndsBesideHearEachOtherDead).
    PortName self_dead_after = kInvalidPortName;
    // A closing for that port behind the word (BasicSelfsPeerDeadBesideIt,
    // at an event), invalid when none.
    PipeEnd closing_behind_word = {kInvalidNodeName, kInvalidPortName, 0};
    // A flagged event that could not go on to a basic peer, and whether it
    // stopped at a proxy rather than a receiving port.
    bool stopped_at_basic_peer = false;
    // A plain one of a proxy on a lost node stopped at a receiving port
    // that sent since it came (EndWhereStoppedAtBasicPeer, proxy lost,
    // sent).
    bool sent_past_lost_proxy = false;
    // Stopped so, it ends nothing: the port stays for what it waits for
    // (RetryWaitsAtProxy, MovedSelfsLostEventWaitsAtProxy,
    // LostProxysSelfWaitsAtProxy, ToldEndStaysToForward;
    // EndWhereStoppedAtBasicPeer, peer here).
    bool stopped_ending_nothing = false;
    // The self's peer, as followed, a live port here pointing at the self
    // (EndWhereStoppedAtBasicPeer, peer here).
    bool selfs_peer_here_points_at_self = false;
    // A plain event's proxy is on this node and not held live here: gone,
    // announced dead, or a name not held (EndWhereStoppedAtBasicPeer, own
    // proxy dead).
    bool own_proxy_dead = false;
    bool stopped_at_proxy = false;
    // A proxy here whose retry went on to a node known lost.
    PortName retry_lost_at = kInvalidPortName;
    // A proxy here asking again.
    std::vector<ObserveProxyToSend> retries;
    // The port, a proxy in front of a peer of the basic forms that it cannot
    // ask again, ends the pipe where it is (EndPipeAtProxy).
    bool end_at_proxy = false;
    // Its self's peer is beside the self there (SelfFedFromLostBesidePeer).
    bool end_self_beside_peer = false;
    // The port, a proxy ended in front of its gap once re-pointed past, goes.
    bool remove_proxy = false;
  };
  // The ends a receiving port that ends its pipe here tells: its peer, and
  // a new self of the other side that named itself to it straight
  // (AddNamedSelfEnd; with |straight_only| false, also a lost proxy's new
  // self that named itself in its flagged event).
  static void AddPipeEnds(const Port* port, std::vector<PipeEnd>* ended);
  static void AddNamedSelfEnd(const Port* port, bool straight_only, std::vector<PipeEnd>* ended);
  // The proxy a proxy ending here left on a node that reads the basic forms
  // only: it waits for an acknowledgement that may never come, and hears of
  // the end as of a closing after what it forwarded here. Invalid names
  // when there is none.
  PipeEnd BasicReferrerOf(const Port* port);
  // The proxy |port| left on another node not known lost, which may still
  // wait on it. Invalid names when there is none.
  PipeEnd LiveRemoteReferrerOf(const Port* port);
  // Tells a proxy on a node that reads the basic forms only that its pipe
  // ended, as of a closing, and announces it dead in its node's stead, or,
  // |dead_here| named, has its node hear that port here dead in place of
  // the proxy's own death (EndClaimedBasicProxy); an end naming none is
  // left.
  void EndBasicProxy(const PipeEnd& proxy, const PortName& dead_here = kInvalidPortName);
  // Whether |port|, ending the proxy it left on such a node, has that node
  // hear it dead first: not announced dead, it lacks nothing up to the last
  // number the proxy is told, as the word drops what the proxy holds
  // (TellReferrerPeerGone, basic, told dead first).
  static bool TellsReferrerDeadFirst(const Port* port);
  // EndBasicProxy in two steps: whether |proxy| is ended here for the first
  // time, marking it so; then its ending.
  bool ClaimBasicProxyEnd(const PipeEnd& proxy);
  // |dead_here|, when named: the port here |proxy| forwards to, whose death
  // its node hears straight in place of the proxy's own.
  void EndClaimedBasicProxy(const PipeEnd& proxy, const PortName& dead_here = kInvalidPortName);
  // Whether |port|, closing, is announced dead for the proxy it left,
  // which waits to forward messages that may never come.
  bool LeavesReferrerWaiting(const Port* port);
  // Whether the proxy |port| left on a node of the basic forms may wait for
  // ever for the answer to its event, which |port| passed on.
  bool LeavesBasicReferrerUnanswered(const Port* port);
  // Whether the proxy |port|, going once it forwarded its last number, is
  // announced dead: its pipe ended with its peer's loss before it moved on.
  bool GoesAsDeadProxy(const Port* port);
  // Tells every node that a proxy died, in the basic form, and remembers it.
  void AnnounceDeadProxy(const NodeName& node_name, const PortName& port_name);
  // A port ended at its peer's node's loss that neither sent nor took
  // anything (UntouchedEndAnnounced).
  bool UntouchedEndAnnounced(const Port* port);
  // Announces it, and ends the ports here that point at it: the broker hears
  // nothing of its own broadcast.
  void AnnounceDeadAndEndHere(const NodeName& node_name, const PortName& port_name);
  // |peer_name|, announced dead as the peer of |proxy_name|'s self, ends
  // here too when it points past the proxy at a peer of the basic forms.
  void EndPeerPastStoppedRetry(const PortName& peer_name, const PortName& proxy_name);
  // Announces it, and tells its node straight as well: the broadcast goes
  // round through the broker, and should this node be lost first, a port
  // beside the proxy, pointing at it, would hear of the end from nobody.
  void AnnounceDeadTellingItsNode(const NodeName& node_name, const PortName& port_name);
  // What a dead proxy's announcement does where it arrives: the ports here
  // that point at it end.
  void EndPortsPointingAtDeadProxy(const NodeName& node_name,
                                   const PortName& port_name,
                                   bool told_by_its_node = false);
  // A basic node's proxy whose event finds its new self here ended hears a
  // closing at what the self can read (TellBasicProxyOfEndedSelf).
  void TellBasicProxyOfEndedSelf(const NodeName& proxy_node_name,
                                 const PortName& proxy_name,
                                 const PortName& self_name);
  // Such a proxy's event, come back from its node for a port gone here,
  // ends its new self here that came from it with a peer there
  // (ComeBackPastGoneEndsSelf); whether it did.
  bool EndSelfComeBackPastGone(const NodeName& proxy_node_name,
                               const PortName& proxy_name,
                               const PortName& self_name);
  // The ports here pointing at a proxy that died with its peer on
  // |peer_node_name| wait on nothing more from there (DeadPeerBehindLocalProxy).
  void SpendRoutesBehindDeadProxy(const PortName& proxy_name, const NodeName& peer_node_name);
  // Whether a port here pointing at that proxy has a route through a live
  // node of the basic forms.
  bool PointedAtByPortFromBasicPeer(const NodeName& node_name, const PortName& port_name);
  // A proxy of this node's that is gone already is announced dead, and the
  // ports here pointing at it end; one still here goes its own way.
  void AnnounceDeadIfGone(const PortName& proxy_name);
  // Ends the pipe at a proxy in front of a gap no route left can fill;
  // what it held past that goes to |*unreadable|.
  PipeEnd EndProxyInFrontOfGap(Port* port, std::vector<ScopedMessage>* unreadable);
  // Whether |port|'s closing counting to |last| waits until it begins to
  // proxy (ClosingBehindBufferedToBasic).
  bool HoldsClosingBehindBuffered(const Port* port, uint64_t last);
  // Sends the closing |port| holds for its self, if any (lock held).
  void SendHeldClosing(Port* port);
  // So, and if so sets |port| to go at its last message, when BeginProxying
  // sends it.
  bool HoldClosingBehindBuffered(Port* port, uint64_t last);
  // Adds |end|, a closing a loss made at |port|, to |ended|, or holds it
  // (ClosingBehindBufferedToBasic).
  void EndOrHoldBehindBuffered(Port* port, const PipeEnd& end, std::vector<PipeEnd>* ended);
  // Ends a receiving port, whose lock the caller holds, after what came in
  // sequence (or less, if it was told so): its peer is told unless it was
  // already closed, and the proxy it left on a node of the basic forms
  // when it ends short of an end it had.
  void EndAfterInSequence(Port* port,
                          std::vector<PipeEnd>* ended,
                          std::vector<ScopedMessage>* unreadable);
  void TellPipesEnded(const std::vector<PipeEnd>& ended);
  // Whether a loss of |node_name|, where |port| has a route of the kind
  // |route|, ends the pipe at it, a proxy forwarding to a peer of the basic
  // forms.
  bool EndsInFrontOfBasicPeer(const Port* port,
                              const NodeName& node_name,
                              bool (*route)(const Port::Route&));
  // Whether |port|, come from a proxy on |node_name| whose event it passed
  // on to the node of its new self's peer, has nothing else there, that
  // peer, as this proxy last passed it on, reading more and living
  // elsewhere: the self points at that peer, which answers.
  bool SelfsPeerAnswers(const Port* port, const NodeName& node_name);
  // Whether |port|, come from a proxy on |node_name| whose event it passed
  // on to its new self's peer here, has nothing else there, its latest peer
  // route the node that peer passed this proxy's own event on to.
  // The latest peer route of a proxy come from |node_name|'s proxy, whose
  // event it passed to its self's peer here; null where it did not.
  const Port::Route* LatestRouteBehindSelfsPeerHere(const Port* port,
                                                    const NodeName& node_name);
  bool SelfsPeerMovedOnFromHere(const Port* port, const NodeName& node_name);
  bool SelfsPeerStaysHere(const Port* port, const NodeName& node_name);
  // The proxies among |ports| whose self's peer is a proxy here that keeps
  // the proxy each left on |node_name| among the peers it was re-pointed
  // past, with nothing sent (EndsInFrontOfBasicPeer, self's peer sent
  // nothing there).
  std::unordered_set<PortName, KeyedNameHash> SelfsPeerSentNothingThere_Locked(
      const std::vector<NamedPort>& ports,
      const NodeName& node_name);
  // Whether |port|'s routes at |node_name| are forwarders by which nothing
  // came, owing nothing: the last message in sequence came straight from
  // the node of its new self's peer.
  bool LostForwardersOweNothing(const Port* port, const NodeName& node_name);
  // Whether |port|, a proxy still waiting for its answer, has a new self on
  // a node of the basic forms whose peer is on |node_name|.
  bool WaitsOnBasicSelfsPeer(const Port* port, const NodeName& node_name);
  // Whether |source|, another node, is the node of |port|'s self's peer.
  bool FromBasicSelfsPeerNode(const Port* port, const NodeName& source) const;
  // Whether the node of |port|'s self's peer is the lost one a moved self's
  // event named (LossClosingFromSelfsPeer, peer's node lost).
  bool BasicSelfsPeerNodeNamedLost(const Port* port) const;
  // The same, its self re-pointed, by an event it passed, past a peer on
  // |node_name|, that node written as it was (SelfFollowedFromWritten).
  bool FollowedBasicSelfsPeerFrom(const Port* port, const NodeName& node_name);
  // Closes so, ahead of all else at the loss of |node_name|, the proxies
  // whose new self there is not yet taken up (a route at |node_name|, or
  // that self's peer there), and returns them with their peers: they end
  // as the loss replaces lost proxies.
  std::vector<std::pair<PortName, PipeEnd>> CloseProxiesInFrontOfBasicSelves(
      const NodeName& node_name);
  // Whether a port here came from the proxy |port_name| on |node_name|.
  bool HasPortFrom(const NodeName& node_name, const PortName& port_name);
  // Whether a port here that came open from |port_name| on |node_name|, a
  // node of the basic forms, points at |peer| here, not yet told of an end
  // (ClosesTowardSelfCameOpen).
  bool PortCameOpenFrom(const NodeName& node_name,
                        const PortName& port_name,
                        const PortName& peer);
  // The ports here that the ports come open from |port_name| on
  // |node_name|, a node of the basic forms, point at untold, in one walk.
  std::unordered_set<PortName, KeyedNameHash> PeersOfPortsCameOpenFrom(
      const NodeName& node_name,
      const PortName& port_name);
  // Whether |port|, under its lock, came open from |port_name| on
  // |node_name| and points at a port here, not yet told of an end.
  bool CameOpenFromPointingHere(const Port& port,
                                const NodeName& node_name,
                                const PortName& port_name) const;
  // Ends after what came, telling their peer, the receiving ports here come
  // from |self| that point at |selfs_peer|; the closing toward |self|
  // counts what each read, or |forwarded_to_self| when more
  // (LaterSelfHereEnds).
  void EndLaterSelvesHere(const PipeEnd& self,
                          const PipeEnd& selfs_peer,
                          uint64_t forwarded_to_self = 0);
  // The peers beside |self|, a self of the basic forms on |node_name|, that
  // proxies here forwarding to it last passed it on (SelfsPeerPassedBeside).
  std::vector<PortName> PeersPassedBesideBasicSelf(const NodeName& node_name,
                                                   const PortName& self);
  // The proxies here, but |other_than|, that forward to |end|; with
  // |open_only|, those whose pipe has not ended.
  std::vector<PortName> ProxiesHereFeeding(const PipeEnd& end,
                                           const PortName& other_than,
                                           bool open_only);
  // The second half of EndPipeAtProxy, once the closing has gone; |peer|
  // is the one the proxy had, announced dead already when
  // |peer_announced|; gone, it is announced dead unless |told_dead|.
  void EndProxyAtItsClosing(const PortName& proxy_name,
                            const PipeEnd& peer,
                            bool peer_announced = false,
                            bool told_dead = false);
  // The peers of the proxies a loss ends, read once at the first lookup.
  class EndedPeers {
   public:
    EndedPeers(const std::vector<PortName>& ended, uint64_t key);
    bool empty() const { return ended_.empty(); }
    bool Has(Node* node, const PipeEnd& peer);

   private:
    using Peer = std::pair<PortName, NodeName>;
    struct PeerHash {
      uint64_t key;
      size_t operator()(const Peer& peer) const {
        return HashName(peer.second, HashName(peer.first, key));
      }
    };
    const std::vector<PortName>& ended_;
    bool made_ = false;
    // By port and node, each once: a peer may use one port name on many
    // nodes, or point many proxies at one port; a lookup stays one probe.
    std::unordered_set<Peer, PeerHash> peers_;
  };
  // Whether the proxy |closed|, closed ahead at a loss, passed its self for
  // its peer the self of one of |ended|, beside its own (OtherEndBesideSelf,
  // closed ahead).
  bool PassedSelfOfEndedBeside(const PortName& closed, EndedPeers* ended);
  // Ports that came from |node_name| and whose peer may still point at the
  // proxy they left there re-point it themselves; a proxy among them asks
  // again for its own removal, as what it sent may have gone that way.
  // Those |closed_ahead| at the loss, ahead of all else, end here too.
  void ReplaceProxiesLostWith(const NodeName& node_name,
                              const std::vector<std::pair<PortName, PipeEnd>>& closed_ahead);
  // The event with which |port| asks for its removal, marked |flags|.
  ObserveProxyEventData ProxyRemovalEvent(const LockedPort& port,
                                          const PortName& port_name,
                                          uint32_t flags = 0);
  // |port| asking again for its removal (the retry flag), to its peer.
  ObserveProxyToSend RetryOf(const LockedPort& port, const PortName& port_name);
  void ForwardObserveProxies(const std::vector<ObserveProxyToSend>& events);
  void InitiateProxyRemoval(const LockedPort& port, const PortName& port_name);
  // What the proxy still holds goes to |*leftover| when given, for the
  // caller to close the ports it carries once the locks are let go.
  void MaybeRemoveProxy_Locked(const LockedPort& port,
                               const PortName& port_name,
                               std::vector<ScopedMessage>* leftover = nullptr);
  void TryRemoveProxy(PortRef port_ref);
  // |peer_stands|: the dead proxy is a live peer of the basic forms this
  // node announces in its node's stead, told its end already.
  // |told_by_its_node|: the dead proxy's own node sent the announcement.
  // |ended_here|: the dead one is a receiving port here whose peer that
  // is, ended by a broken chain (BrokenChainEndsPointersHere).
  void DestroyAllPortsWithPeer(const NodeName& node_name,
                               const PortName& port_name,
                               bool peer_stands = false,
                               bool told_by_its_node = false,
                               const PipeEnd* ended_here = nullptr);
  // What a peer's loss leaves to do once the locks are let go.
  struct PeerLoss {
    // Receiving ports whose pipe ended.
    std::vector<PortRef> ports_to_notify;
    // Closings to send.
    std::vector<PipeEnd> ended;
    // Proxies on nodes of the basic forms ended in their node's stead
    // (EndBasicProxy).
    std::vector<PipeEnd> basic_proxies;
    // The same, their node hearing straight that the port here they forward
    // to is dead in place of their own death (TellReferrerPeerGone, basic,
    // told dead first).
    struct BasicProxyOfDead {
      PipeEnd proxy;
      PortName port;
    };
    std::vector<BasicProxyOfDead> basic_proxies_of_dead;
    // To a port on a node: the last number sent, or kLostProxyAckPeerGone.
    std::vector<std::tuple<NodeName, PortName, uint64_t>> lost_proxy_acks;
    // A port gone on with a self that named itself to it, that self, and
    // the node whose event named it: the self's node is asked whether it
    // holds it.
    struct PeerToAsk {
      PortRef port;
      NodeName node;
      PortName self;
      NodeName told_by;
    };
    std::vector<PeerToAsk> peers_to_ask;
    // Proxies here that die with their peer: erased under the lock,
    // announced after.
    std::vector<PortName> dead_proxies_to_broadcast;
    // Those kept for their answer instead (DeadTargetToldAtAnswer, here).
    std::vector<PortName> kept_for_answer;
    // Of both, those whose peer, announced dead, is told they forwarded all
    // (EndedAtBasicSelf, in sequence): the proxy and that peer.
    std::vector<std::pair<PortName, PipeEnd>> forwarded_all_to_dead;
    // Of those, the ones whose peer died on another node, with that node
    // (DeadPeerBehindLocalProxy).
    std::vector<std::pair<PortName, NodeName>> dead_peers_behind;
    // The peers of the basic forms, ended here in their node's stead, of
    // such proxies still waiting for their answer: announced again after
    // them.
    std::vector<PipeEnd> basic_peers_announced_after;
    // Receiving ports here given to such a proxy's self, lost with it.
    std::vector<PortName> given_to_lost_selves;
    // A self of the basic forms, the proxy it sent its event to, that
    // proxy's peer.
    struct BasicPointer {
      NodeName node;
      PortName self;
      PortName proxy;
      NodeName peer_node;
      PortName peer;
      // The peer the proxy gave its self, when beside the self there.
      PortName given_peer;
      // Whether a proxy here passed the proxy's own event on to that node.
      bool own_event_passed_there;
    };
    std::vector<BasicPointer> basic_pointers;
    // Taken from the ports; the ports they carry are closed.
    std::vector<ScopedMessage> unreadable_messages;
    // Proxies re-pointed past already, ended in front of their gap.
    std::vector<PortRef> proxies_to_remove;
    // Proxies ended in front of a gap, what waits behind it come from the
    // lost node: they go as a dead one does (EndProxyOfEndedPipe).
    std::vector<PortRef> proxies_gone;
    // Ports here announced dead for the proxy they left on a node of the
    // basic forms.
    std::vector<PortName> left_basic_proxy;
    // Proxies here at which the pipe ends as if closed there
    // (EndPipeAtProxy).
    std::vector<PortName> basic_self_ended;
    // The same, the self told the closing (BasicSelfTakenUpAfterDeath).
    std::vector<PortName> basic_self_closed;
    // The same, the closing behind the word (BasicSelfsPeerDeadBesideIt).
    std::vector<PortName> basic_self_ended_closing_too;
    // Receiving ports announced dead for a self of the basic forms that
    // points at them.
    std::vector<PortName> announced_ends;
    // Receiving ports ended alone at their peer node's loss on a pipe
    // nothing went either way (UntouchedEndAnnounced).
    std::vector<PortName> untouched_ends;
    // So, unless the proxy here that self came through still forwards to it.
    struct EndUnlessTold {
      PortName port;
      PortName proxy;
      NodeName self_node;
      PortName self_port;
    };
    std::vector<EndUnlessTold> announced_ends_unless_told;
    // Receiving ports announced dead for the other end, which the event of
    // the proxy they left may have re-pointed at them: once, after the
    // proxies on nodes of the basic forms are ended.
    std::vector<PortName> announced_for_other_end;
    // Receiving ports announced dead to their peer in place of the
    // closing; the ports here pointing at them end too.
    std::vector<PortName> announced_instead;
    // Receiving ports ended at a word of their peer's death, and the last
    // number each sent (ClosesTowardSelfCameOpen, at the word).
    std::vector<std::pair<PortName, uint64_t>> ended_at_dead_peer;
    // Deaths told straight to a node of the basic forms, ahead of the
    // broadcasts: |port| on |node| is dead, told to |to|.
    struct DeathToTell {
      NodeName to;
      NodeName node;
      PortName port;
    };
    std::vector<DeathToTell> deaths_told_straight;
    // Proxies here asking again.
    std::vector<ObserveProxyToSend> retries;
    // Receiving ports behind a gap and the nodes of their live peer routes,
    // each asked whether it holds a port of the port's own name
    // (RouteNodeAnswersBehindWhatItSent).
    std::vector<std::pair<PortRef, NodeName>> route_nodes_to_ask;
  };
  // The loss as each step of DestroyAllPortsWithPeer sees it for one port:
  // the lost peer (|node_name|, or the dead proxy |port_name| there when
  // valid), and whether a port here points at the port, which can then
  // still get messages from here.
  struct LossAt {
    // Whether it takes |port| on |node|: the node lost, or that port the
    // dead proxy.
    bool Takes(const NodeName& node, const PortName& port) const {
      return node == node_name && (node_lost || port == port_name);
    }
    const NodeName& node_name;
    const PortName& port_name;
    bool node_lost;
    bool self_can_send;
    bool peer_stands;
    bool told_by_its_node;
  };
  // The steps, in the order they run, for a port naming the lost peer,
  // under its lock. A step that returns true is done with the port, but
  // SpendRoutesOfDeadPort, which says whether its gap is to be looked at.
  void MarkRoutesLostWithNode(const LossAt& loss, const NamedPort& entry, PeerLoss* out);
  void SpendBasicForwarderFedFromLost(const LossAt& loss, const NamedPort& entry, PeerLoss* out);
  bool EndProxyAtBasicSelfsDeadPeer(const LossAt& loss, const NamedPort& entry, PeerLoss* out);
  // A port whose peer is not the lost one.
  bool EndRepointedPastAtBasicPeer(const LossAt& loss, const NamedPort& entry, PeerLoss* out);
  void TellNewPeerWhatWentThroughLost(const LossAt& loss, const NamedPort& entry, PeerLoss* out);
  void AskAgainAtDeadPort(const LossAt& loss, const NamedPort& entry, PeerLoss* out);
  bool SpendRoutesOfDeadPort(const LossAt& loss, const NamedPort& entry, PeerLoss* out);
  void EndAtGapLeftByLoss(const LossAt& loss, const NamedPort& entry, PeerLoss* out);
  // A port whose peer is the lost one.
  bool GoOnWithNamedSelf(const LossAt& loss, const NamedPort& entry, PeerLoss* out);
  void EndWithLostPeer(const LossAt& loss, const NamedPort& entry, PeerLoss* out);
  void TellReferrerPeerGone(const LossAt& loss, const NamedPort& entry, PeerLoss* out);
  void TellNamedSelfOfEnd(const LossAt& loss, const NamedPort& entry, PeerLoss* out);
  void EndProxyWithLostPeer(const LossAt& loss, const NamedPort& entry, PeerLoss* out);
  // Records on the proxy |proxy_name| here, waiting for its answer, that
  // its own event went on to a sender on |node|, a node of the basic forms.
  void NoteOwnEventPassedTo(const PortName& proxy_name, const NodeName& node);
  // |to|, the node of the proxy's sender, is to hear the proxy and then its
  // new self dead; under the proxy's lock.
  void TellProxyThenSelfDead(const NodeName& to,
                             const PortName& proxy_name,
                             const Port& proxy,
                             std::vector<PeerLoss::DeathToTell>* deaths);
  void TellDeaths(const std::vector<PeerLoss::DeathToTell>& deaths);
  // Ends |entry|'s pipe after what came in sequence; when |announce|, its
  // peer hears the port announced dead in place of the closing, and the
  // peer's node straight. Returns whether it was so announced.
  bool EndAnnouncedInPlaceOfClosing(const NamedPort& entry, bool announce, PeerLoss* out);
  // Re-points the port at the new self that named itself to it, from
  // |first|, telling that self the last number sent.
  void RePointAtNamedSelf(const NamedPort& entry, uint64_t first, PeerLoss* out);
  // Whether a port here, sent to a node of the basic forms pointing at
  // |port_name| here, holds a closing for its self there, not yet accepted,
  // or is |closing_to|, to which the closing of |port_name| is on its way
  // (BasicSelfHeldHere).
  bool BasicSelfHeldHere(const PortName& port_name,
                         const PortName& closing_to = kInvalidPortName);
  // Whether |proxy_name| here still forwards to that self
  // (BasicSelfToldByProxyHere).
  bool ProxyHereForwardsTo(const PortName& proxy_name,
                           const NodeName& self_node,
                           const PortName& self_port);
  // What the steps left, once the locks are let go.
  void FinishPeerLoss(PeerLoss* out);
  // |port_ref|, re-pointed at |port_name| on |node_name|, a node already
  // lost or a proxy announced dead, by an event from |source|: as if that
  // peer were lost now. |self_told_all|: that peer's proxy here told it all
  // this port sent (EndedAtBasicSelf, told by its proxy).
  void EndRepointedAtLost(const PortRef& port_ref,
                          const NodeName& node_name,
                          const PortName& port_name,
                          const NodeName& source,
                          bool self_told_all = false);
  // The same as a node of the basic forms does it, and nothing more: the
  // ports with that peer end after what came in sequence, proxies among
  // them go and are announced dead.
  void DestroyAllPortsWithPeerInBasicForms(const NodeName& node_name, const PortName& port_name);
  // Those of |ports| that a port here has for its peer: they can still get
  // messages from this node.
  std::unordered_set<PortName, KeyedNameHash> LocalPeersAmong_Locked(
      const std::vector<NamedPort>& ports);
  // Erases the proxies named in |forwarders| that still forward to
  // |target|, and those that forward to them in turn, handing over the
  // messages they held and the acknowledgements they owed.
  void EraseLocalForwarders_Locked(const PortName& target,
                                   const std::vector<PortName>& forwarders,
                                   std::vector<ScopedMessage>* dropped_messages,
                                   std::vector<std::pair<NodeName, ScopedMessage>>* owed_messages);
  // Whether the ports from |start| on lead round this node back to it
  // without one whose peer is the port named.
  bool IsLocalCycleWithoutPeer(const PortName& start,
                               const NodeName& peer_node_name,
                               const PortName& peer_port_name);

  // An internal event addressed to |port_name| with |data_size| bytes of
  // event data to fill.
  ScopedMessage NewEvent(const PortName& port_name, EventType type, size_t data_size);
  template <typename EventData>
  ScopedMessage NewInternalMessage(const PortName& port_name,
                                   EventType type,
                                   const EventData& data) {
    ScopedMessage message = NewEvent(port_name, type, sizeof(EventData));
    *GetMutableEventData<EventData>(message.get()) = data;
    return message;
  }

  const NodeName name_;
  NodeDelegate* const delegate_;
  const scoped_refptr<Backlog> backlog_;

  // The nodes lost most recently, so that a route named after its node was
  // lost is known lost once no port here names it (ports_by_node_ keeps the
  // others, LostWhileNamed). Taken after any other lock, and alone.
  base::Lock lost_nodes_lock_;
  LossMemory<NodeName> lost_nodes_;
  // Whether a loss went out of that memory, and the writes owed to nodes of
  // routes that may be such a loss.
  bool forgot_a_loss_ = false;
  std::vector<std::pair<NodeName, PortName>> writes_to_route_nodes_;
  // Whether a node was lost or a proxy announced dead: from then on a port
  // re-pointed at a new self asks whether that self's node holds it.
  bool saw_a_death_ = false;
  // Proxies of other nodes announced dead, here or by a broadcast, so that
  // a port re-pointed at one on a node of the basic forms by an event that
  // was on its way ends too (those nodes cannot answer whether they hold
  // it); this node's own keep it in their flag (OwnDeadKeptByPort).
  LossMemory<std::pair<NodeName, PortName>> dead_proxies_;
  // Proxies of nodes of the basic forms this node announced dead in their
  // stead, apart, so that what peers broadcast cannot push them out
  // (DeadAnnouncedInStead, InSteadKeptWhileLive).
  InSteadMemory announced_in_stead_;
  // So too those another node announced dead in their stead, as the broker
  // marked them (DeadAnnouncedInStead, heard).
  InSteadMemory heard_in_stead_;
  // The broker, unset on the broker itself (SetBroker).
  NodeName broker_ = kInvalidNodeName;
  // Proxies on nodes of the basic forms that a proxy here dead with its
  // peer came from: they go at its announcement.
  LossMemory<std::pair<NodeName, PortName>> basic_referrers_going_;
  // Proxies on nodes of the basic forms this node ended in their nodes'
  // stead (EndBasicProxy), each once.
  LossMemory<std::pair<NodeName, PortName>> basic_proxies_ended_;
  // A proxy here that a closing a loss made reached, or any closing when it
  // left a proxy on a node of the basic forms, and the port it forwards to.
  LossMemory<std::tuple<PortName, NodeName, PortName>> closed_by_loss_;
  // A proxy here gone with its pipe ended, whose new self was given a
  // receiving port here that has ended since: the self's node and that
  // peer.
  LossMemory<std::tuple<NodeName, NodeName, PortName>> given_peers_closed_into_;
  // A port closed here that came from a node of the basic forms, and its
  // peer then: the proxy it left hears of the closing from that peer.
  LossMemory<std::tuple<PortName, NodeName, PortName>> closed_from_basic_;
  // A port come ended from a node of the basic forms that went on as a
  // proxy before the closing of the proxy it left there came, that proxy,
  // and the end the port had.
  LossMemory<std::tuple<PortName, NodeName, PortName, uint64_t>> gone_from_basic_;
  // A proxy here that ended its pipe in front of a new self on a node of
  // the basic forms (EndPipeAtProxy), that self and the number its closing
  // named (ClosingAgainPastEnd).
  LossMemory<std::tuple<PortName, NodeName, PortName, uint64_t>> ended_before_basic_self_;
  // A proxy here told the far end is gone while it waited for its answer:
  // its peer and the last number it forwarded.
  LossMemory<std::tuple<PortName, NodeName, PortName, uint64_t>> ended_unanswered_;
  // So too, kept apart, one whose sender was last seen on a lost node
  // (SenderGoneWithSelf).
  LossMemory<std::tuple<PortName, NodeName, PortName, uint64_t>> ended_unanswered_gone_;
  // A node of the basic forms passed a plain event from here, and the new
  // self elsewhere it names, once each. Kept with no loss seen, as the
  // self's death may be announced later.
  using SelfPassed = std::tuple<NodeName, NodeName, PortName>;
  struct SelfPassedHash {
    size_t operator()(const SelfPassed& e) const {
      return (HashName(std::get<0>(e)) * 31 + HashName(std::get<1>(e))) * 31 +
             HashName(std::get<2>(e));
    }
  };
  IndexedLossMemory<SelfPassed, bool, SelfPassedHash, 64> selves_passed_to_basic_;
  // An event for a proxy passed on to another node, kept until one of the
  // two is lost: nothing here tells when its answer came.
  struct EventPassedOn {
    NodeName proxy_node_name;
    PortName proxy_port_name;
    NodeName to;
    bool retry;
    // The port here that passed it on, and whether that port has gone.
    PortName passer;
    bool passer_gone;
    // The new self the event names, when on this node.
    PortName new_self_here;
  };
  LossMemory<EventPassedOn> retries_passed_;
  // Whether the port that passed it on is there and has moved on, or is on
  // its way, to a new self on the node it passed the event to.
  bool PasserMovedOn(const EventPassedOn& passed);
  // Whether the event's new self here, come from its proxy, passed the
  // event on and points at the port that passed it to |lost| or at a port
  // there.
  bool NewSelfEndsWithPasser(const EventPassedOn& passed, const NodeName& lost);

  bool limited_to_basic_forms_ = false;
  std::function<void()> port_checked_hook_for_testing_;

  // Taken after any other lock, and alone.
  base::Lock extended_peers_lock_;
  std::unordered_set<NodeName> extended_peers_;
  // The connected peers that said they read the basic forms only. Whether
  // a node's connection ended is ports_by_node_'s, kept with the ports that
  // name it.
  std::unordered_set<NodeName> basic_peers_;

  PortsByNode ports_by_node_;
  // Guarded by the node lock.
  size_t ports_visited_by_losses_ = 0;

  // The node lock.
  base::Lock ports_lock_;
  // Keyed: a peer names the ports it sends here.
  std::unordered_map<PortName, scoped_refptr<Port>, KeyedNameHash> ports_;
  // Proxies kept past their peer's death for an answer
  // (DeadTargetToldAtAnswer), in the order kept, each found by its name.
  // Guarded by |ports_lock_|.
  std::list<PortName> kept_for_answer_;
  std::unordered_map<PortName, std::list<PortName>::iterator, KeyedNameHash> kept_at_;
  // Messages numbered and held, their ports not yet sent, by the node each
  // waits on until it is marked or its loss is told again
  // (SentOnAfterPeerNodeAnswers), then by the node each goes to, so that
  // its loss finds its own alone. Guarded by |ports_lock_|.
  struct HeldSend {
    PortName carrier;
    NodeName to_node_name;
    PortName to_port_name;
    ScopedMessage message;
  };
  std::unordered_map<NodeName, std::unordered_map<NodeName, std::vector<HeldSend>>> held_sends_;
  // For each node held messages go to, the nodes they wait on.
  std::unordered_map<NodeName, std::unordered_set<NodeName>> held_toward_;
  void Hold_Locked(const NodeName& waits_on, HeldSend held);
  // Closes what |dropped| carried, given back to the node.
  void CloseHeldPorts(std::vector<ScopedMessage> dropped);
};

}  // namespace ports
}  // namespace edk
}  // namespace tether

#endif  // TETHER_EDK_SYSTEM_PORTS_NODE_H_
