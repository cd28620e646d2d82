#ifndef TETHER_EDK_SYSTEM_PORTS_PORT_H_
#define TETHER_EDK_SYSTEM_PORTS_PORT_H_

#include <stdint.h>

#include <memory>
#include <utility>
#include <vector>

#include "base/memory/ref_counted.h"
#include "base/synchronization/lock.h"
#include "tether/edk/system/ports/message_queue.h"
#include "tether/edk/system/ports/name.h"
#include "tether/edk/system/ports/ports_by_node.h"
#include "tether/edk/system/ports/user_data.h"

namespace tether {
namespace edk {
namespace ports {

// One end of a port pair, or a proxy left behind by one. Every field is
// read and written under |lock|, but for the two lists the node keeps.
class Port : public base::RefCountedThreadSafe<Port> {
 public:
  enum State {
    kUninitialized = 0,
    kReceiving = 1,
    kBuffering = 2,
    kProxying = 3,
    kClosed = 4,
  };

  // The nodes this port's messages can come from, in the order their
  // numbers run: the node it was sent from, then where each of its peers
  // was. Messages from one route arrive in order, and a route's messages
  // are numbered below those of the routes after it. Only the latest few
  // are kept.
  struct Route {
    // A live route at |node| that |told_by| named, from
    // |first_sequence_num| (0 when unknown).
    static Route Named(const NodeName& node,
                       const NodeName& told_by,
                       uint64_t first_sequence_num) {
      Route route;
      route.node = node;
      route.told_by = told_by;
      route.first_sequence_num = first_sequence_num;
      return route;
    }

    NodeName node;
    // The node whose event named the route; invalid when this node did.
    NodeName told_by;
    bool lost = false;
    // A proxy of this port's earlier self, which forwards what was sent
    // to it; the other routes are where its peer sent from.
    bool forwarder = false;
    // The first number the peer sent from there straight to this port, or
    // 0 when unknown.
    uint64_t first_sequence_num = 0;
    // The node that named it is lost.
    bool teller_lost = false;
    // Sends nothing more, though its node lives (loss.h says when).
    bool spent = false;
    // The peer's port there, as the event naming the route said; invalid
    // when none said, or when they named more than one.
    PortName sender;
  };
  static constexpr size_t kMaxRoutes = 8;
  struct PreviousPeer {
    NodeName node_name;
    PortName port_name;
    uint64_t last_sequence_num;
  };

  // What a port keeps of its pipe's past, by which a loss is judged. Made
  // on the first write, so that a port that neither moves nor meets a loss
  // carries none; while it is absent, history() gives the defaults.
  struct History {
    // Made by a merge: what this proxy forwards to sends through the other
    // merged port first, so it cannot say where its messages start.
    bool merge_proxy = false;
    // The adoptable self below named itself straight from the other side:
    // when a dead proxy was the peer, the pipe goes on with it.
    bool adoptable_goes_on = false;
    // The pipe ended with the loss of a peer: its node, or a proxy that
    // died. Each new self the port is re-pointed at after it hears so.
    bool peer_lost = false;
    // So with its peer's node lost, not at a death announced or as if
    // with it: what it sent that peer may have gone with that node.
    bool peer_node_lost = false;
    // The pipe ended when a flagged event found its peer gone, told
    // nothing more comes: what it sent that peer may have gone nowhere.
    bool peer_found_gone = false;
    // One past what it had sent as it sent its first flagged event (0: it
    // sent none): what went before it reached the peer ahead of it.
    uint64_t sent_before_flagged_event = 0;
    // With a lost route, it heard from its peer's node straight, a message
    // or an answer with a number to its lost proxy's event: that peer
    // points here and forwards what this port sent it.
    bool peer_heard_pointing_here = false;
    // A new self of the basic forms sent this port its event, straight or
    // through a proxy of its earlier self, which this port passed on: that
    // self points at it past its peer, or past that proxy. Or this port was
    // re-pointed at such a self by its later self: that one points here.
    bool basic_self_points_here = false;
    // The proxy here that event came through, forwarding to that self: its
    // own end tells the self, in order behind what it forwarded.
    PortName basic_self_proxy_here;
    NodeName basic_self_node_name;
    PortName basic_self_port_name;
    // For a proxy, such a self that sent it its event straight: it points
    // at the proxy, or past it at the proxy's peer, and the port the proxy
    // passed the event on to may be re-pointed at it.
    NodeName basic_pointer_node_name;
    PortName basic_pointer_port_name;
    // For a port that arrived from elsewhere: the proxy it left there and
    // the number it went on sending from. When that proxy's node is lost,
    // the peer may still point at it, and this port re-points the peer
    // itself.
    NodeName referring_node_name;
    PortName referring_port_name;
    uint64_t first_sequence_num_sent_here = 0;
    // It arrived with its pipe ended (EndedAtBasicSelf, came ended).
    bool came_ended = false;
    // It came so with the sender's word that a loss ended it.
    bool came_ended_by_loss = false;
    // That proxy's own event, which names this port, came: it comes once.
    bool referrer_event_came = false;
    // This proxy's own event went as a retry (OwnRetryStoppedEnds).
    bool own_event_retry = false;
    // This proxy sent its own event again, asked to by its answer
    // (EndsInFrontOfBasicPeer, kept for the answer).
    bool own_event_sent_again = false;
    // This proxy passed an event on to its new self (PlainEventAheadAnswers).
    bool passed_event_to_self = false;
    // It told its earlier self, waiting here, that nothing more comes
    // (MovedSelfsLostEventWaitsAtProxy, told).
    bool told_earlier_self_nothing_more = false;
    // A message came to it, a proxy, from its self's node, of the basic
    // forms and not the one it came from, whose proxy forwards to it
    // (MovedSelfsLostEventWaitsAtProxy, sent straight).
    bool selfs_node_sent_here = false;
    // The node of the lost proxy that event named: the node of its self's
    // peer there, it ends the self alone at that loss
    // (LossClosingFromSelfsPeer, peer's node lost).
    NodeName lost_node_named_by_moved_self;
    // The node of its self's peer was lost while it held a closing behind
    // what it buffers for that self (HeldClosingToSelfOfLostPeer).
    bool selfs_peer_lost_behind_held_closing = false;
    // The node this port passed that event on to, when not answering it
    // itself, and whether it was a proxy then, passing it to its new self
    // (SelfsPeerAnswers, through the self).
    NodeName referrer_event_passed_to;
    bool referrer_event_passed_to_self = false;
    // Told, waiting for its answer, that its event went on from its new
    // self's node to a lost one (SelfDiesWithAnswerLost).
    bool answer_lost_past_self = false;
    // This proxy ended the proxy it left on a node of the basic forms at a
    // loss, telling it this last number (OnUserMessage, past the told end).
    bool basic_referrer_end_told = false;
    uint64_t basic_referrer_told_end = 0;
    // Come ended from a proxy on a node of the basic forms, whose closing,
    // sent as it begins to forward, has not come yet.
    bool awaits_basic_referrer_closing = false;
    // A closing from the node of its peer of the basic forms was kept from
    // going back there (NoClosingBackToBasicPeer).
    bool closing_kept_from_basic_peer = false;
    // The pipe ended at its peer's death announced, not with its node.
    bool peer_announced_dead = false;
    // Its end came by a closing a loss made (EndedGoesToBasicAfterRead,
    // told by a loss's closing).
    bool end_made_by_loss = false;
    // Came with its peer on a node known lost, from a proxy on a node of
    // the basic forms (ReferrerEndsAtPeersLoss).
    bool referrer_ends_at_peers_loss = false;
    // The proxy it came from, on a node of the basic forms, ended by this
    // node in its node's stead at a loss (PassObserveProxyOn, announced,
    // proxy ended here).
    bool referrer_ended_here = false;
    // The peer it passed that proxy's event on to after that end
    // (PassObserveProxyOn, announced, proxy ended here, once).
    NodeName ended_event_passed_to_node_name;
    PortName ended_event_passed_to_port_name;
    // The proxies this port last re-pointed past, oldest first, and the
    // last number it sent each, for a new self of a lost proxy that asks
    // again: the port may have moved on past the new self before it asks.
    std::vector<PreviousPeer> previous_peers;
    // It sent something before it was re-pointed past a proxy on a node
    // neither this one nor that of the peer it was re-pointed at.
    bool sent_by_third_node = false;
    // The new self of a lost proxy, as a flagged event named it while this
    // port's peer still lived, and the node that passed the event: the port
    // takes it up if its peer is lost too, so that its closing gets there.
    NodeName adoptable_node_name;
    PortName adoptable_port_name;
    NodeName adoptable_told_by;
    // The first number it sent, 0 when unknown.
    uint64_t adoptable_first_sequence_num = 0;
    // The proxy it replaces, when that one is not lost: whoever takes the
    // new self up answers it as its pointer would have.
    NodeName adoptable_proxy_node_name;
    PortName adoptable_proxy_port_name;
    // When it replaces a lost proxy: that proxy's node.
    NodeName adoptable_lost_node_name;
    // For a proxy whose new self is on a node of the basic forms: that
    // self's peer, as this proxy last passed it on. Such a node ends the
    // self alone when that peer dies or its node is lost.
    NodeName basic_self_peer_node_name;
    PortName basic_self_peer_port_name;
    // The first number that self takes: what this proxy forwards from it
    // on is what a closing would count past what the self read here.
    uint64_t basic_self_first_sequence_num = 0;
    // Whether that self came told its peer closed, which such a node then
    // keeps past a word of that peer's death.
    bool basic_self_came_closed = false;
    // A closing a loss made, counting past what this proxy forwarded, held
    // until it has forwarded the last it counts (ClosingHeldForBasicSelf).
    bool closing_held_for_basic_self = false;
    // The node of the peer that self had before an event this proxy passed
    // on re-pointed it: the self may see that node's loss first, ending
    // alone.
    NodeName basic_self_peer_followed_from;
    // Whether it was re-pointed before that too: the nodes it pointed at
    // then are not kept.
    bool basic_self_peer_followed_again = false;
    // That self's peer as this proxy's own event went to the self, which
    // passes it on there (OwnEventDroppedAtDeadPeer).
    NodeName own_event_via_node_name;
    PortName own_event_via_port_name;
    // The node of the basic forms a proxy here passed this proxy's own
    // event on to, a sender there (OwnEventPassedToBasicSender).
    NodeName own_event_passed_to_node_name;
    // That peer's node was written as it was named, maybe lost past what
    // this node remembers (SelfPastMemoryIsWrittenTo); and so the node it
    // followed from.
    bool basic_self_peer_written = false;
    bool basic_self_followed_from_written = false;
    // The nodes written for this port as ones maybe lost past what this
    // node remembers: its peer's as it came or as it was re-pointed, a
    // proxy's whose plain event it passed on, or the one its earlier self's
    // proxy was named fed from; each until marked live or its loss is told
    // again, as a later write must not hide one whose loss is still to be
    // told (WrittenPastMemoryActsAsLost, WrittenPastMemoryGivenBack).
    // With each, whether it was the peer's: known lost then, the port would
    // have ended there, whatever it is owed.
    struct WrittenPastMemory {
      NodeName node;
      bool peer;
    };
    std::vector<WrittenPastMemory> nodes_written_past_memory;
    // For a proxy, the peer on a node of the basic forms, or here, its new
    // self was given, the pipe not ended then: lost with the self's node,
    // the self may have moved on unseen with it.
    NodeName self_given_peer_node_name;
    PortName self_given_peer_port_name;
    // That peer's death was passed on to the self (DeadPassedBehindSelf).
    bool given_peer_death_passed = false;
    // Heard while buffering, passed on once it forwards what it held.
    bool given_peer_death_held = false;
    // For a proxy that moved on while it asked its peer's node whether it
    // holds that peer: the peer its new self was given, and whether the
    // answer that it does not came while buffering (NotHeldPassedBehindSelf).
    NodeName asked_peer_given_node_name;
    PortName asked_peer_given_port_name;
    bool asked_peer_not_held_held = false;
    // For a proxy left by a port sent in a message: the port here that sent
    // it (AskAgainAtDeadPort, carrier).
    PortName carried_by;
    // The new self that peer's plain event named as this port passed it on
    // to its own, when that self reads more: it hears what went through a
    // proxy lost past which this port was re-pointed at that peer
    // (TellSelfOfGivenPeerWhatWentThroughLost).
    NodeName given_peers_self_node_name;
    PortName given_peers_self_port_name;
    // For a port whose earlier self's proxy is on a node of the basic
    // forms: the node of the proxy that one replaced, which forwarded to it.
    NodeName basic_referrer_fed_from;
    // The node whose event re-pointed this port at its peer, while it asks
    // that peer's node whether it still holds it (kObserveProxyFlagAskHeld).
    NodeName peer_named_by;
    // Announced dead, here or by another node, while it stands here: a port
    // that asks whether this node holds it is told it does not.
    bool announced_dead = false;
    // Announced so in place of telling a self of the basic forms, it ends
    // after what it holds in sequence once the proxy it came from says it
    // forwarded all (EndedAtBasicSelf, in sequence).
    bool ends_at_referrers_word = false;
    // The peer's node when a message came straight from there: a peer of the
    // basic forms there points here.
    NodeName peer_sent_straight_from;
    // The proxy it came from (referring_port_name) announced dead, as this
    // node heard: asked of the port, not of what this node remembers.
    bool referrer_announced_dead = false;
    // It came with its peer in this node's memory of dead proxies, and was
    // ended at once for it (AskerEndedAsDead).
    bool ended_at_remembered_dead = false;
    // A proxy that passed on a plain event of a proxy on its own node: its
    // self may have answered that one (ComeBackPastGoneEndsSelf).
    bool passed_event_of_proxy_here = false;
    // For a proxy, the node of the basic forms that passed it its new
    // self's own event, whose answer it holds (SelfsEventPassedBack).
    NodeName selfs_event_passed_from;
    // A proxy here in front of a self of the basic forms whose peer this
    // port is passed that self a closing after this number, all of it
    // forwarded (EndedAtBasicSelf, told by its proxy).
    PortName self_told_by_proxy;
    uint64_t self_told_by_proxy_last = 0;
    // Given as peer to a self lost with its node, not ended then: it is
    // announced dead when it ends alone (AnnouncePeersGivenToLost, later).
    bool given_to_lost_self = false;
    // For a proxy waiting for its answer, its new self of the basic forms:
    // the node of the last port pointing at it that asked whether this node
    // holds it, which answers from there (AskerAnswersFromLost).
    NodeName asker_node_name;
  };

  Port(uint64_t next_sequence_num_to_send, uint64_t next_sequence_num_to_receive);
  Port(const Port&) = delete;
  Port& operator=(const Port&) = delete;

  const History& history() const { return history_ ? *history_ : kNoHistory; }
  bool HasHistoryForTesting() const { return history_ != nullptr; }
  History& mutable_history() {
    if (!history_)
      history_ = std::make_unique<History>();
    return *history_;
  }

  // The lists the node keeps under its own locks share the line of the
  // reference count: no message touches them.
  // Proxies on this node made to forward to this port. Once it can take
  // nothing more they hold nothing for anyone, and their removal may wait
  // on an answer from a node that never gives it. Guarded by the node lock,
  // not |lock|.
  std::vector<PortName> local_forwarders;
  // Where the node's PortsByNode lists this port; kept under that one's
  // lock.
  PortsByNode::Listing listed_under;
  // It passed on an event the node remembers it passed, so that a port that
  // passed none goes without a look at that memory. Guarded by the node's
  // lock of what it remembers of losses.
  bool passed_on_remembered = false;

  // A line apart from the reference count, which a sender to this port
  // counts once a message while the port's reader takes the lock; what both
  // read under the lock for each message follows it on its line.
  alignas(64) base::Lock lock;
  State state;
  bool remove_proxy_on_last_message;
  bool peer_closed;
  // Set once a route is lost, so that only such ports look for gaps that
  // can no longer fill as messages come.
  bool has_lost_route = false;
  // Set once a route the peer sent from is lost; kept apart from the
  // bounded routes, where that one may give way (loss.h,
  // LostProxyAckAtWaitingProxy, came behind lost forwarders).
  bool has_lost_peer_route = false;
  // Carried by a message held until a node answers: the message's, as a
  // sent port is (HeldMessagesPortsAreItsOwn).
  bool in_held_message = false;
  uint64_t last_sequence_num_to_receive;
  MessageQueue message_queue;
  NodeName peer_node_name;
  PortName peer_port_name;
  uint64_t next_sequence_num_to_send;
  // Where its messages can come from; every port has one from the start.
  std::vector<Route> routes;
  // An ObserveProxyAck this port owes another proxy, sent when it is erased.
  std::unique_ptr<std::pair<NodeName, ScopedMessage>> send_on_proxy_removal;
  scoped_refptr<UserData> user_data;
  // The peer when it is on this node, as last looked up, so that sending
  // need not look it up under the node lock each time; it only counts
  // while its name is |peer_port_name| and it is receiving. Held only
  // while this port is receiving, which ends the cycle two peers make.
  scoped_refptr<Port> local_peer;
  PortName local_peer_name;

 private:
  friend class base::RefCountedThreadSafe<Port>;
  ~Port();

  static const History kNoHistory;
  std::unique_ptr<History> history_;
};

}  // namespace ports
}  // namespace edk
}  // namespace tether

#endif  // TETHER_EDK_SYSTEM_PORTS_PORT_H_
