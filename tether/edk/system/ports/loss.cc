#include "tether/edk/system/ports/loss.h"

#include <algorithm>
#include <deque>
#include <tuple>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/logging.h"
#include "base/synchronization/lock.h"
#include "tether/edk/system/ports/node.h"

namespace tether {
namespace edk {
namespace ports {

size_t AddRoute(Port* port,
                const NodeName& node,
                const NodeName& told_by,
                bool lost,
                uint64_t first_sequence_num,
                bool forwarder,
                size_t before,
                const PortName& sender_named) {
  std::vector<Port::Route>& routes = port->routes;
  size_t at = std::min(before, routes.size());
  // loss.h, AskAgainAtDeadPort, named sender: one route, one sender.
  PortName sender = forwarder ? kInvalidPortName : sender_named;
  // One named with no first number gives way to the same route with one,
  // in its place: those this node named with no start after it say only
  // where something came from, not that the sender was there in between.
  const auto give_way = [&]() {
    for (size_t i = at; i > 0 && first_sequence_num != 0 && !forwarder; --i) {
      const Port::Route& route = routes[i - 1];
      if (route.node == node && !route.lost && !route.forwarder && route.first_sequence_num == 0) {
        if (route.sender != sender)
          sender = kInvalidPortName;
        routes.erase(routes.begin() + (i - 1));
        at = i - 1;
        return;
      }
      if (!NamedHereWithNoStart(route))
        return;
    }
  };
  give_way();
  if (at > 0 && routes[at - 1].node == node && !routes[at - 1].lost) {
    // A start taken from a message bounds where the node began; an event
    // may say it began earlier (TakeRouteOfMessage).
    if (first_sequence_num != 0 && first_sequence_num < routes[at - 1].first_sequence_num)
      routes[at - 1].first_sequence_num = first_sequence_num;
    if (routes[at - 1].sender != sender)
      routes[at - 1].sender = kInvalidPortName;
    return at - 1;
  }
  // The node may have left the bounded list of lost ones; its lost route
  // here still says it sends nothing.
  lost |= HasRoute(port, node, LostRoute);
  // Named late, it goes before the routes known to start past it, and
  // there too one in front of it with no start gives way.
  for (size_t i = 0; i < at && first_sequence_num != 0; ++i) {
    if (routes[i].first_sequence_num > first_sequence_num) {
      at = i;
      give_way();
      break;
    }
  }
  if (routes.size() == Port::kMaxRoutes) {
    routes.erase(routes.begin());
    at = at > 0 ? at - 1 : 0;
  }
  Port::Route route = Port::Route::Named(node, told_by, first_sequence_num);
  route.lost = lost;
  route.forwarder = forwarder;
  route.sender = sender;
  routes.insert(routes.begin() + at, route);
  port->has_lost_route |= lost;
  port->has_lost_peer_route |= lost && !forwarder;
  return at;
}

void RememberPreviousPeer(Port* port, const NodeName& here, const NodeName& next) {
  // Kept apart from the bounded list, so that no rule reading it stops
  // acting past the bound (EarlierSelvesSentToBasicPeer, by a proxy
  // elsewhere).
  if (port->next_sequence_num_to_send > kInitialSequenceNum && port->peer_node_name != here &&
      port->peer_node_name != next) {
    port->mutable_history().sent_by_third_node = true;
  }
  std::vector<Port::PreviousPeer>& previous_peers = port->mutable_history().previous_peers;
  if (previous_peers.size() == Port::kMaxRoutes)
    previous_peers.erase(previous_peers.begin());
  previous_peers.push_back(
      {port->peer_node_name, port->peer_port_name, port->next_sequence_num_to_send - 1});
  port->mutable_history().basic_self_points_here = false;
  port->mutable_history().basic_self_proxy_here = kInvalidPortName;
}

uint64_t FirstSentToPeer(const Port* port) {
  uint64_t first = port->history().first_sequence_num_sent_here;
  if (!port->history().previous_peers.empty())
    first = std::max(first, port->history().previous_peers.back().last_sequence_num + 1);
  return first;
}

// The last number the port sent by the time its peer was no longer on
// |node|: what may have gone there, straight or forwarded by a peer before;
// all it sent where it names that peer still or kept no word of it.
static uint64_t LastSentWhilePeerOn(const Port* port, const NodeName& node) {
  const uint64_t last = port->next_sequence_num_to_send - 1;
  if (port->peer_node_name == node)
    return last;
  bool found = false;
  uint64_t left = 0;
  for (const Port::PreviousPeer& previous : port->history().previous_peers) {
    if (previous.node_name == node) {
      found = true;
      left = std::max(left, previous.last_sequence_num);
    }
  }
  return found ? left : last;
}

const Port::PreviousPeer* FindPreviousPeer(const Port* port,
                                           const NodeName& node,
                                           const PortName& port_name) {
  for (const Port::PreviousPeer& previous : port->history().previous_peers) {
    if (previous.node_name == node && previous.port_name == port_name)
      return &previous;
  }
  return nullptr;
}

bool IsReferrer(const Port* port, const NodeName& node, const PortName& proxy) {
  return node == port->history().referring_node_name &&
         proxy == port->history().referring_port_name;
}

// loss.h, AskAgainAtDeadPort, named sender.
bool MaySendFrom(const Port* port, const NodeName& node, const PortName& dead) {
  for (const Port::Route& route : port->routes) {
    if (route.node == node && PeerRoute(route) &&
        (route.sender == kInvalidPortName || route.sender == dead)) {
      return true;
    }
  }
  return false;
}

bool CameFrom(const Port* port, const NodeName& node, const PortName& proxy) {
  return port->history().referring_node_name == node &&
         port->history().referring_port_name == proxy;
}

bool SpendForwarder(Port* port, const NodeName& node) {
  // A lost one sent nothing more already.
  const bool any =
      HasRoute(port, node, [](const Port::Route& route) { return route.forwarder && !route.lost; });
  SpendRoutes(port, node, ForwarderRoute);
  port->has_lost_route |= any;
  return any;
}

namespace {

// Where the last message in sequence and the first parked one came from,
// this node for one sent here.
struct Sources {
  bool has_last = false;
  NodeName last_from;
  bool parked = false;
  NodeName parked_from;
};
Sources SourcesOf(const Port* port, const NodeName& self) {
  Sources sources;
  sources.parked =
      port->message_queue.GetGap(&sources.parked_from, &sources.has_last, &sources.last_from);
  if (!sources.parked)
    sources.has_last = port->message_queue.GetLastInSequenceSource(&sources.last_from);
  if (sources.has_last && sources.last_from == kInvalidNodeName)
    sources.last_from = self;
  if (sources.parked && sources.parked_from == kInvalidNodeName)
    sources.parked_from = self;
  return sources;
}

// loss.h, EndsInFrontOfBasicPeer, sent straight.
bool SentStraightPastLost(const Port* port, const NodeName& lost, const NodeName& self) {
  // Not one that passed the event of the proxy it came from to a port here
  // (sent straight, passed beside).
  if (HasRoute(port, lost, PeerRoute) || MayMissMessages(port) ||
      port->history().basic_self_peer_node_name == lost ||
      port->history().referrer_event_passed_to == self) {
    return false;
  }
  const Sources sources = SourcesOf(port, self);
  return sources.has_last && sources.last_from != lost &&
         HasRoute(port, sources.last_from, PeerRoute);
}

}  // namespace

bool SpendArrivalPeerRoute(Port* port, const NodeName& node, const PortName& proxy) {
  if ((port->state != Port::kReceiving && port->state != Port::kProxying) ||
      !CameFrom(port, node, proxy)) {
    return false;
  }
  std::vector<Port::Route>& routes = port->routes;
  for (size_t i = 0; i + 1 < routes.size(); ++i) {
    if (!routes[i].forwarder || routes[i].node != node)
      continue;
    // The routes events passed on from the proxy's node named since: their
    // senders pointed at the proxy, and could point here only by taking its
    // event, whose answer went with a lost node; only in front of a lost
    // one: the answer may have been slow, and the lost one sent the proxy
    // what came before it.
    bool spent = false;
    for (size_t j = i + 1; j + 1 < routes.size(); ++j) {
      Port::Route& route = routes[j];
      if (route.forwarder || route.lost || route.told_by != node || !routes[j + 1].lost)
        continue;
      route.spent = spent = true;
    }
    return spent;
  }
  return false;
}

bool SpendPeerRoutePassed(Port* port,
                          const NodeName& node,
                          const PortName& proxy,
                          const NodeName& self) {
  // The peer there now may still send from there.
  if (!FindPreviousPeer(port, node, proxy) || port->peer_node_name == node)
    return false;
  // What came by it says the self sent from there, and more may follow.
  const Sources sources = SourcesOf(port, self);
  if ((sources.has_last && sources.last_from == node) ||
      (sources.parked && sources.parked_from == node)) {
    return false;
  }
  return SpendRoutes(port, node, [](const Port::Route& route) {
    return !route.forwarder && route.teller_lost && !route.lost && !route.spent;
  });
}

bool AnyRoute(const Port::Route&) {
  return true;
}
bool LostRoute(const Port::Route& route) {
  return route.lost;
}
bool ForwarderRoute(const Port::Route& route) {
  return route.forwarder;
}
bool ForwardingRoute(const Port::Route& route) {
  return route.forwarder && !route.spent;
}
bool PeerRoute(const Port::Route& route) {
  return !route.forwarder;
}
bool LivePeerRoute(const Port::Route& route) {
  return !route.forwarder && !route.lost && !route.spent;
}

bool NamedHereWithNoStart(const Port::Route& route) {
  return !route.forwarder && route.first_sequence_num == 0 && route.told_by == kInvalidNodeName;
}

bool ForwardingOrNamedWithStart(const Port::Route& route) {
  return !NamedHereWithNoStart(route);
}

const Port::Route* LatestPeerRoute(const Port* port, bool live_only) {
  for (auto route = port->routes.rbegin(); route != port->routes.rend(); ++route) {
    if (PeerRoute(*route) && !(live_only && route->lost))
      return &*route;
  }
  return nullptr;
}

bool LatestPeerRouteAt(const Port* port, const NodeName& node) {
  const Port::Route* route = LatestPeerRoute(port);
  return route && route->node == node;
}

// loss.h, SentStraightPastProxy: the other side's latest route, on a live
// node, starts past what the proxy forwarded.
bool SendsPastProxyStraight(const Port* port, const NodeName& lost_node) {
  const Port::Route* route = LatestPeerRoute(port);
  return route && route->node != lost_node && !route->lost && route->first_sequence_num != 0 &&
         route->first_sequence_num > port->message_queue.next_sequence_num() - 1;
}

// loss.h, LostRouteOwedNothing: each route at |node| is followed by a
// live one on a node other than |here|, named by a live node, starting no
// later than it or than the next number to come (than that alone for one
// with no start: LostRouteOwedNothing, no start); one here sends only
// through this port. Not where the other side went on past the self's
// peer to the self's node (LostRouteOwedNothing, moved past), nor at the
// routes' bound (LostRouteOwedNothing, at the bound).
bool RoutesAtOweNothing(const Port* port,
                        const NodeName& node,
                        const NodeName& here,
                        const NodeName& selfs_peer_node) {
  // One there may have given way (LostRouteOwedNothing, at the bound).
  if (port->routes.size() >= Port::kMaxRoutes)
    return false;
  const uint64_t next = port->message_queue.next_sequence_num();
  bool any = false;
  for (size_t i = 0; i < port->routes.size(); ++i) {
    const Port::Route& route = port->routes[i];
    if (route.node != node)
      continue;
    if (route.forwarder)
      return false;
    any = true;
    bool covered = false;
    for (size_t j = i + 1; j < port->routes.size() && !covered; ++j) {
      const Port::Route& later = port->routes[j];
      covered = later.node != node && later.node != here && !later.forwarder && !later.lost &&
                !later.teller_lost && later.first_sequence_num != 0 &&
                later.first_sequence_num <= std::max(route.first_sequence_num, next);
    }
    if (!covered)
      return false;
  }
  if (!any)
    return false;
  for (auto route = port->routes.rbegin(); route != port->routes.rend(); ++route) {
    if (!PeerRoute(*route))
      continue;
    if (route->node == selfs_peer_node)
      return true;
    if (route->node == port->peer_node_name && route->node != here)
      return false;
  }
  return true;
}

// loss.h, the rules by which a proxy ending at a loss has its self's node
// hear the self's peer announced dead in place of the closing: in each, a
// closing counting what this proxy forwarded may miscount what the self
// read, the other side having sent it straight what the proxy never saw,
// or the self having ended alone at the loss, refusing what came after.
// |owed_nothing|: RoutesAtOweNothing.
bool ClosingMayMiscountSelf(const Port* port,
                            const NodeName& lost_node,
                            const NodeName& here,
                            bool owed_nothing) {
  const Port::History& history = port->history();
  const NodeName& selfs_peer_node = history.basic_self_peer_node_name;
  // Lost only on the way its event went, the answer not come: that event
  // may have re-pointed the other end at the peer, which it then sent more
  // than this proxy forwarded (EndsInFrontOfBasicPeer, the event's way).
  // Or the other side sent last from the lost node, and the self may have
  // ended alone at the loss (SelfEndedAloneWithLoss). Or its routes at the
  // lost node owed it nothing (LostRouteOwedNothing).
  if (!HasRoute(port, lost_node, ForwardingOrNamedWithStart) || owed_nothing ||
      LatestPeerRouteAt(port, lost_node)) {
    return true;
  }
  // Come from the lost node, its self's peer, followed, on a third node the
  // other side sends from last: the self points at it only once those
  // events come, and its node may have seen the loss first
  // (SelfsPeerOnThirdNode).
  if (selfs_peer_node != kInvalidNodeName && selfs_peer_node != port->peer_node_name &&
      selfs_peer_node != here && LatestPeerRouteAt(port, selfs_peer_node) &&
      HasRoute(port, lost_node, ForwarderRoute)) {
    return true;
  }
  // The other side sends straight past it, from a live node
  // (SentStraightPastProxy).
  if (SendsPastProxyStraight(port, lost_node))
    return true;
  // It re-pointed its self past a peer on the lost node, which the self
  // may have seen lost first, having come from there, at a port here or
  // beside the self, whatever it forwarded since (SelfFollowedPastLost;
  // beside the self); or, come from there, past a port here at one beside
  // the self, which may send it straight or end it alone
  // (SelfFollowedPastLost, from here).
  if (history.basic_self_peer_followed_from == lost_node &&
      (history.referring_node_name == lost_node || selfs_peer_node == here ||
       selfs_peer_node == port->peer_node_name)) {
    return true;
  }
  if (history.basic_self_peer_followed_from == here &&
      history.referring_node_name == lost_node && selfs_peer_node == port->peer_node_name) {
    return true;
  }
  // Come from the lost node, its proxy's event never come, its self's peer
  // beside the self: that peer points at the lost proxy still, and the self
  // would pass on a closing counting what the other side sent by there
  // (SelfsPeerBesideIt); or that event passed to the self, to that peer
  // itself, or to a port here that went on to be, or passed it to, that
  // peer, nothing forwarded since: the peer sent what no closing here
  // counts (SelfsPeerBesideIt, passed to the self; passed to that peer;
  // passed to a port here); or passed to a peer on a node the self was
  // then re-pointed from, once, at that peer's later self beside it
  // (SelfsPeerBesideIt, followed from where it was passed).
  const bool followed_from_passed =
      history.referrer_event_passed_to != kInvalidNodeName &&
      history.referrer_event_passed_to == history.basic_self_peer_followed_from &&
      !history.basic_self_peer_followed_again;
  return history.referring_node_name == lost_node &&
         (!history.referrer_event_came ||
          ((history.referrer_event_passed_to_self ||
            history.referrer_event_passed_to == port->peer_node_name ||
            history.referrer_event_passed_to == here || followed_from_passed) &&
           port->message_queue.next_sequence_num() == history.basic_self_first_sequence_num)) &&
         selfs_peer_node == port->peer_node_name;
}

// loss.h, SelfsPeerBesideIt, given.
bool GivenPeerMayHaveGone(const Port* port, const NodeName& lost_node) {
  const Port::History& history = port->history();
  return history.referring_node_name == lost_node && history.referrer_event_passed_to_self &&
         history.basic_self_peer_node_name == port->peer_node_name &&
         history.self_given_peer_node_name == history.basic_self_peer_node_name &&
         history.self_given_peer_port_name == history.basic_self_peer_port_name;
}

bool HasRoute(const Port* port, const NodeName& node, bool (*is)(const Port::Route&)) {
  for (const Port::Route& route : port->routes) {
    if (route.node == node && is(route))
      return true;
  }
  return false;
}

bool SpendRoutes(Port* port,
                 const NodeName& node,
                 bool (*is)(const Port::Route&),
                 size_t before) {
  std::vector<Port::Route>& routes = port->routes;
  bool any = false;
  for (size_t i = 0; i < routes.size() && i < before; ++i) {
    if (routes[i].node == node && is(routes[i]))
      routes[i].spent = any = true;
  }
  return any;
}

// loss.h, ClosingByBasicForwarderSpendsItsWord.
void SpendPeerRoutesNamedBy(Port* port, const NodeName& teller) {
  for (Port::Route& route : port->routes) {
    if (!route.forwarder && route.first_sequence_num == 0 && route.told_by == teller)
      route.spent = true;
  }
}

bool LostRouteMayOwe(const Port* port) {
  if (!port->has_lost_route)
    return false;
  // All in front of the next number came: a route known, by a live word,
  // to start at or before it leaves nothing owed by those before it.
  const uint64_t next = port->message_queue.next_sequence_num();
  bool owes = false;
  bool any_lost = false;
  for (const Port::Route& route : port->routes) {
    if (route.lost)
      owes = any_lost = true;
    else if (route.first_sequence_num != 0 && route.first_sequence_num <= next &&
             !route.teller_lost)
      owes = false;
  }
  // Lost only as spent at a dead port, nothing says what it left owed
  // (SpentRouteOwes).
  return owes || !any_lost;
}

bool LastCameBehindLostRoutes(const Port* port) {
  NodeName last_from;
  if (port->message_queue.HasGap() ||
      !port->message_queue.GetLastInSequenceSource(&last_from) || last_from == kInvalidNodeName) {
    return false;
  }
  // Every route at that node lies behind every lost one: the lost ones
  // sent only numbers below it.
  bool lost_seen = false;
  bool any_there = false;
  for (const Port::Route& route : port->routes) {
    if (route.node == last_from) {
      if (!lost_seen || route.lost)
        return false;
      any_there = true;
    }
    lost_seen |= route.lost;
  }
  return any_there;
}

bool ProxyWaitsInVain(const Port* port, const NodeName& self, bool self_can_send) {
  if (port->state == Port::kReceiving || !port->remove_proxy_on_last_message ||
      port->last_sequence_num_to_receive <= port->message_queue.GetLastInSequenceNum() ||
      !port->has_lost_route) {
    return false;
  }
  const uint64_t next = port->message_queue.GetLastInSequenceNum() + 1;
  const std::vector<Port::Route>& routes = port->routes;
  // The routes from the first that starts past the next number send only
  // later ones.
  const size_t past = FirstRoutePastNext(port);
  for (size_t i = 0; i < past; ++i) {
    const Port::Route& route = routes[i];
    // This node sends only by a port here pointing at the proxy
    // (ProxyWaitsInVain, this node).
    if (route.lost || route.spent || (route.node == self && !self_can_send))
      continue;
    // A later route that starts at or before the next number: this one
    // sent only what came already.
    if (std::none_of(routes.begin() + i + 1, routes.end(), [&](const Port::Route& later) {
          return later.first_sequence_num != 0 && later.first_sequence_num <= next;
        })) {
      return false;
    }
  }
  return true;
}

bool PeerLeftBeforeSelfWent(const Port* port, const NodeName& node) {
  const std::vector<Port::PreviousPeer>& previous = port->history().previous_peers;
  if (port->history().basic_self_peer_node_name == node ||
      std::none_of(previous.begin(), previous.end(),
                   [&](const Port::PreviousPeer& peer) { return peer.node_name == node; })) {
    return false;
  }
  // Nor back there since: only a route elsewhere after one there says it
  // left; those before say where it began (EndsInFrontOfBasicPeer, left
  // before, began elsewhere).
  bool there = false;
  bool elsewhere = false;
  for (const Port::Route& route : port->routes) {
    if (!PeerRoute(route))
      continue;
    if (route.node != node)
      elsewhere = there;
    else if (elsewhere)
      return false;
    else
      there = true;
  }
  return true;
}

// Numbers run on across moves: a side that had sent none by then sent
// nothing there (CloseProxiesInFrontOfBasicSelves, left before).
bool SentNothingBeforeLeaving(const Port* port, const NodeName& node) {
  const std::vector<Port::PreviousPeer>& previous = port->history().previous_peers;
  for (auto it = previous.rbegin(); it != previous.rend(); ++it) {
    if (it->node_name == node)
      return it->last_sequence_num < kInitialSequenceNum;
  }
  return false;
}

size_t FirstRoutePastNext(const Port* port) {
  const uint64_t next = port->message_queue.GetLastInSequenceNum() + 1;
  for (size_t i = 0; i < port->routes.size(); ++i) {
    if (port->routes[i].first_sequence_num > next)
      return i;
  }
  return port->routes.size();
}

bool SentSinceItCame(const Port* port) {
  return port->next_sequence_num_to_send >
         std::max<uint64_t>(1, port->history().first_sequence_num_sent_here);
}

bool WaitsForMore(const Port* port) {
  return (port->peer_closed || port->remove_proxy_on_last_message) &&
         port->last_sequence_num_to_receive > port->message_queue.GetLastInSequenceNum();
}

// loss.h, BothEndsBesideHearEachOtherDead, sent before it followed.
bool SentBeforeItFollowed(const Port* port, const NodeName& self) {
  // A proxy re-points its self's peer only once moved on: what it sent
  // from here went before.
  const NodeName& from = port->history().basic_self_peer_followed_from;
  return from != kInvalidNodeName && from != self && SentSinceItCame(port);
}

bool MovedOn(const Port* port) {
  return port->state == Port::kProxying || port->state == Port::kBuffering;
}

bool WaitsForAnswer(const Port* port) {
  return port->state == Port::kProxying && !port->remove_proxy_on_last_message;
}

bool RePointedPast(const Port* port) {
  return port->state == Port::kProxying && port->remove_proxy_on_last_message;
}

bool MayMissMessages(const Port* port) {
  return port->message_queue.HasGap() || FirstRoutePastNext(port) < port->routes.size() ||
         WaitsForMore(port);
}

bool PipeEndedByLoss(const Port* port) {
  return port->history().peer_lost || (port->peer_closed && port->has_lost_route);
}

namespace {

// loss.h, GapCanBeFilled, moved on to a lost node.
bool MovedOnToLostUnnumbered(const std::vector<Port::Route>& routes, size_t i, size_t end) {
  if (routes[i].forwarder || i + 1 >= end)
    return false;
  const Port::Route& next = routes[i + 1];
  // Named by the new self there, or by its later self on the node of the
  // route after it, passing the event on from there. That route only shows
  // who told: read past the span's end, where its start past the missing
  // number puts it.
  const bool named_by_self =
      next.told_by == next.node ||
      (i + 2 < routes.size() && !routes[i + 2].forwarder && next.told_by == routes[i + 2].node);
  return next.lost && !next.forwarder && next.first_sequence_num == 0 && named_by_self &&
         next.node != routes[i].node;
}

}  // namespace

bool GapCanBeFilled(const Port* port, const NodeName& self, bool self_can_send) {
  if (!MayMissMessages(port))
    return true;
  const std::vector<Port::Route>& routes = port->routes;
  const size_t n = routes.size();
  const uint64_t missing = port->message_queue.GetLastInSequenceNum() + 1;
  const Sources sources = SourcesOf(port, self);
  auto starts_by = [&routes](size_t i, uint64_t number) {
    return routes[i].first_sequence_num != 0 && routes[i].first_sequence_num <= number;
  };
  // The span [begin, end): from the last route known to start at or before
  // the missing number up to the first known to start past it, ...
  size_t end = FirstRoutePastNext(port);
  size_t begin = 0;
  for (size_t i = 0; i < end; ++i) {
    if (starts_by(i, missing))
      begin = i;
  }
  // ... or up to the route of the first parked message (its node's routes
  // all before the span, it came by one not named yet) ...
  for (size_t i = n; sources.parked && i-- > begin;) {
    if (routes[i].node == sources.parked_from) {
      end = std::min(end, i);
      break;
    }
  }
  // ... and from the route of the last message in sequence when later.
  bool last_in_span = false;
  for (size_t i = begin; sources.has_last && i < end; ++i) {
    if (routes[i].node == sources.last_from) {
      begin = i;
      last_in_span = true;
      break;
    }
  }
  // A proxy of an earlier self forwards only what the peer sent it before
  // pointing here: past a message come by a route of the span, none sends.
  for (size_t i = 0; i < end; ++i) {
    const Port::Route& route = routes[i];
    if ((i >= begin || (route.forwarder && !last_in_span)) && !route.lost && !route.spent &&
        (route.node != self || self_can_send) &&
        // Past the peer's loss nothing spends a peer route no start names,
        // nor one whose start a proxy of the port's earlier self passed on:
        // that says what the other side sent the proxy (GapCanBeFilled,
        // peer lost).
        (route.forwarder || !port->history().peer_lost ||
         (route.first_sequence_num != 0 && !HasRoute(port, route.told_by, ForwarderRoute))) &&
        // A lost teller's start counts, but not one a proxy of the port's
        // earlier self passed on (PassedOnByEarlierSelf).
        (!route.teller_lost ||
         (starts_by(i, missing) && !HasRoute(port, route.told_by, ForwarderRoute))) &&
        !MovedOnToLostUnnumbered(routes, i, end)) {
      return true;
    }
  }
  return false;
}

// loss.h, the rule of this name.
void Node::TellBasicProxyOfEndedSelf(const NodeName& proxy_node_name,
                                     const PortName& proxy_name,
                                     const PortName& self_name) {
  PortRef self;
  if (GetPort(self_name, &self) != OK)
    return;
  uint64_t last;
  {
    base::AutoLock lock(self.port()->lock);
    if (self.port()->state != Port::kReceiving || !self.port()->peer_closed)
      return;
    last = self.port()->last_sequence_num_to_receive;
  }
  TellPipesEnded({{proxy_node_name, proxy_name, last}});
}

bool Node::EndSelfComeBackPastGone(const NodeName& proxy_node_name,
                                   const PortName& proxy_name,
                                   const PortName& self_name) {
  // ComeBackPastGoneEndsSelf, no death: the port went as a proxy goes.
  if (!SawADeath())
    return false;
  PortRef self;
  if (GetPort(self_name, &self) != OK)
    return false;
  NodeName peer_node_name;
  PortName peer_port_name;
  bool moved_on;
  {
    base::AutoLock lock(self.port()->lock);
    const Port* port = self.port();
    moved_on = MovedOn(port);
    // Re-pointed since it came, the port gone may be a proxy it was
    // re-pointed past, which the proxy there forwarding to it passed.
    if ((port->state != Port::kReceiving && !moved_on) || port->peer_closed ||
        port->peer_node_name != proxy_node_name ||
        !IsReferrer(port, proxy_node_name, proxy_name) ||
        !port->history().previous_peers.empty() ||
        (moved_on && (port->history().basic_self_peer_node_name != proxy_node_name ||
                      port->history().passed_event_of_proxy_here))) {
      return false;
    }
    peer_node_name = port->peer_node_name;
    peer_port_name = port->peer_port_name;
  }
  // ComeBackPastGoneEndsSelf: the self's peer passed the event on to the
  // port it points at, gone here, so it never re-points at the self, which
  // ends; moved on to that node, with a peer there, it ends where it is.
  if (moved_on)
    EndPipeAtProxy(self_name);
  else
    DestroyAllPortsWithPeer(peer_node_name, peer_port_name);
  return true;
}

bool Node::ClosingMayNotReachBasicProxy(const PortName& port_name) {
  std::tuple<PortName, NodeName, PortName> entry;
  if (!TakeRemembered(&closed_from_basic_, port_name, &entry))
    return false;
  {
    // The closing comes round through the peer and the proxies between,
    // which a node lost here may have held.
    base::AutoLock lock(lost_nodes_lock_);
    if (!lost_nodes_.empty())
      return true;
  }
  PortRef peer;
  if (std::get<1>(entry) != name_ || GetPort(std::get<2>(entry), &peer) != OK)
    return false;
  base::AutoLock lock(peer.port()->lock);
  return PipeEndedByLoss(peer.port());
}

void Node::OnAnswerAfterEnd(const PortName& port_name,
                            uint64_t last_sequence_num,
                            const NodeName& source) {
  std::tuple<PortName, NodeName, PortName, uint64_t> entry;
  if (!TakeRemembered(&ended_unanswered_, port_name, &entry) &&
      !TakeRemembered(&ended_unanswered_gone_, port_name, &entry)) {
    return;
  }
  // loss.h, AnsweredAfterEndTellsPeerDead: the sender now points at that
  // peer, whose pipe ended.
  if (source != kInvalidNodeName && source != name_ && IsBasicPeer(source))
    delegate_->ForwardMessage(source, NewDeadProxyEvent(std::get<1>(entry), std::get<2>(entry)));
  // What it never forwarded went with it: the peer, which counted on
  // nothing more, ends after what came, and tells the other end.
  const uint64_t forwarded = std::get<3>(entry);
  if (last_sequence_num != kInvalidSequenceNum && last_sequence_num > forwarded) {
    ForwardObserveClosure(std::get<1>(entry), std::get<2>(entry), forwarded,
                          kObserveClosureFlagMadeByLoss);
  }
}

// loss.h, DeadTargetToldAtAnswer, sender moved here.
bool Node::KeptSendersSelfHere(const PortRef& port_ref, const ObserveProxyEventData& event) {
  if (limited_to_basic_forms_ || event.flags != 0 || event.proxy_to_node_name != name_ ||
      event.proxy_node_name == name_ || !IsBasicPeer(event.proxy_node_name)) {
    return false;
  }
  {
    base::AutoLock ports_lock(ports_lock_);
    if (!kept_at_.count(port_ref.name()))
      return false;
  }
  {
    base::AutoLock lock(port_ref.port()->lock);
    const Port::Route* sender = LatestPeerRoute(port_ref.port(), /*live_only=*/true);
    if (!sender || sender->node != event.proxy_node_name)
      return false;
  }
  PortRef self;
  if (GetPort(event.proxy_to_port_name, &self) != OK)
    return false;
  base::AutoLock lock(self.port()->lock);
  return self.port()->state == Port::kReceiving && self.port()->peer_node_name == name_ &&
         self.port()->peer_port_name == port_ref.name();
}

// loss.h, DeadTargetToldAtAnswer.
bool Node::TellDeadPeerAtAnswer(const PortRef& port_ref, const NodeName& source) {
  NodeName dead_node;
  PortName dead_port;
  std::vector<ScopedMessage> held;
  {
    base::AutoLock ports_lock(ports_lock_);
    auto it = kept_at_.find(port_ref.name());
    if (it == kept_at_.end())
      return false;
    kept_for_answer_.erase(it->second);
    kept_at_.erase(it);
    {
      // A proxy is never re-pointed: its peer is still the dead one.
      base::AutoLock lock(port_ref.port()->lock);
      dead_node = port_ref.port()->peer_node_name;
      dead_port = port_ref.port()->peer_port_name;
      // What it took meanwhile is past the end: its ports go with it.
      port_ref.port()->message_queue.TakeMessagesAfter(0, &held);
    }
    ErasePort_Locked(port_ref.name());
  }
  ClosePortsCarried(this, held);
  // Behind the answer, so after the event re-pointed the sender.
  if (IsBasicPeer(source))
    delegate_->ForwardMessage(source, NewDeadProxyEvent(dead_node, dead_port));
  AnnounceDeadAndEndHere(name_, port_ref.name());
  return true;
}

bool Node::RememberRetryPassed(const NodeName& to,
                               const ObserveProxyEventData& event,
                               const PortName& passer,
                               Port* passer_port) {
  // LostWhileNamed. Not IsLost: the memory of lost nodes is read under the
  // lock the retry is kept under, so that a loss handled meanwhile finds
  // the retry or this finds the loss.
  const bool lost_while_named = !limited_to_basic_forms_ && ports_by_node_.Lost(to);
  {
    base::AutoLock lock(lost_nodes_lock_);
    if (!lost_while_named && !lost_nodes_.Has(to)) {
      // Full, one whose port here has gone makes room first: its pipe may
      // be done, where one still passing events goes on.
      retries_passed_.MakeRoom([](const EventPassedOn& e) { return e.passer_gone; });
      retries_passed_.Remember(EventPassedOn{
          event.proxy_node_name, event.proxy_port_name, to,
          (event.flags & kObserveProxyFlagRetry) != 0, passer, false,
          event.proxy_to_node_name == name_ ? event.proxy_to_port_name : kInvalidPortName});
      passer_port->passed_on_remembered = true;
      return false;
    }
  }
  // Known lost already, the node will not be lost again here; a proxy
  // elsewhere would wait on it for ever.
  if (event.proxy_node_name == to)
    return false;
  if (!(event.flags & kObserveProxyFlagRetry)) {
    if (event.proxy_node_name != name_)
      TellAnswerLostAt(event.proxy_node_name, event.proxy_port_name, to);
    return false;
  }
  if (event.proxy_node_name == name_)
    return true;
  ForwardLostProxyAck(event.proxy_node_name, event.proxy_port_name, kInvalidSequenceNum);
  return false;
}

void Node::AnswerRetryLostAt(const PortName& proxy_name, uint64_t answer) {
  PortRef proxy;
  if (GetPort(proxy_name, &proxy) != OK)
    return;
  {
    Port* port = proxy.port();
    base::AutoLock lock(port->lock);
    if (port->state != Port::kProxying)
      return;
    // A route still there may yet bring its answer.
    for (const Port::Route& route : port->routes) {
      if (!route.lost && !route.spent)
        return;
    }
  }
  ForwardLostProxyAck(name_, proxy_name, answer);
}

void Node::AnswerRetryStopped(const PortRef& port_ref,
                              const ObserveProxyEventData& event,
                              bool at_basic_peer) {
  const uint64_t answer =
      at_basic_peer ? kLostProxyAckRetryStoppedAtBasicPeer : kInvalidSequenceNum;
  bool at_self;
  {
    base::AutoLock lock(port_ref.port()->lock);
    at_self = port_ref.port()->state == Port::kReceiving;
  }
  // RetryStoppedIsAnswered, here: at the far end itself, in front of a live
  // basic peer, no route brings the answer; a proxy's own event may.
  if (event.proxy_node_name == name_ && !(at_basic_peer && at_self))
    AnswerRetryLostAt(event.proxy_port_name, answer);
  else
    ForwardLostProxyAck(event.proxy_node_name, event.proxy_port_name, answer);
}

void Node::TellAnswerLostAt(const NodeName& proxy_node_name,
                            const PortName& proxy_port_name,
                            const NodeName& to) {
  ObserveProxyEventData data = {};
  data.proxy_node_name = proxy_node_name;
  data.proxy_port_name = proxy_port_name;
  data.proxy_to_node_name = to;
  // An event for a port must name one there, or its receiver drops this
  // node: the proxy's own, as no port on |to| matters to it.
  data.proxy_to_port_name = proxy_port_name;
  data.flags = kObserveProxyFlagAnswerLostAt;
  ForwardObserveProxy(proxy_node_name, proxy_port_name, data);
}

// loss.h, BasicProxyAsksAgain.
bool Node::PasserMovedOn(const EventPassedOn& passed) {
  PortRef passer;
  if (passed.passer_gone || GetPort(passed.passer, &passer) != OK)
    return false;
  base::AutoLock lock(passer.port()->lock);
  const Port* port = passer.port();
  // BasicProxyAsksAgain, new self there: one gone or going elsewhere, its
  // event sent again, may circle ports none of which is its target.
  if (port->state != Port::kProxying && port->state != Port::kBuffering)
    return false;
  return port->peer_node_name == passed.to;
}

// loss.h, BasicProxyAsksAgain, new self here.
bool Node::NewSelfEndsWithPasser(const EventPassedOn& passed, const NodeName& lost) {
  PortRef self;
  if (passed.new_self_here == kInvalidPortName || GetPort(passed.new_self_here, &self) != OK)
    return false;
  base::AutoLock lock(self.port()->lock);
  const Port* port = self.port();
  // Its peer goes with the loss, so it ends now and tells the proxy it
  // came from; the event, which it passed on, may have got out already.
  return port->state == Port::kReceiving && !port->peer_closed &&
         port->history().referrer_event_came &&
         IsReferrer(port, passed.proxy_node_name, passed.proxy_port_name) &&
         ((port->peer_node_name == name_ && port->peer_port_name == passed.passer) ||
          port->peer_node_name == lost);
}

// loss.h, BasicProxyAsksAgain.
void Node::AskBasicProxyAgain(const NodeName& proxy_node_name, const PortName& proxy_port_name) {
  // Those forms say where an answer went only as "ask again".
  ObserveProxyAckEventData ack;
  ack.last_sequence_num = kInvalidSequenceNum;
  delegate_->ForwardMessage(proxy_node_name,
                            NewInternalMessage(proxy_port_name, EventType::kObserveProxyAck, ack));
}

int Node::OnAnswerLostAt(const PortRef& port_ref,
                         const ObserveProxyEventData& event,
                         const NodeName& source) {
  const NodeName& lost = event.proxy_to_node_name;
  std::vector<ObserveProxyToSend> again;
  std::vector<PipeEnd> ended;
  std::vector<ScopedMessage> unreadable_messages;
  bool remove = false;
  bool end_here = false;
  bool self_hears_peer_dead = false;
  {
    Port* port = port_ref.port();
    base::AutoLock lock(port->lock);
    if (port->state != Port::kProxying || lost == kInvalidNodeName || lost == name_ ||
        event.proxy_node_name != name_ || event.proxy_port_name != port_ref.name() ||
        (port->remove_proxy_on_last_message && !WaitsForMore(port))) {
      return OK;
    }
    const bool known_lost = IsLostElseWrittenTo(port, lost, port_ref.name());
    // loss.h, EndsInFrontOfBasicPeer, kept for the answer: the answer the
    // loss left it waiting for went there. Read before the route below,
    // which would make the lost node owe (kept for the answer, owing).
    const bool kept_for_selfs_peer = known_lost && port->history().referring_node_name == lost &&
                                     !port->history().own_event_sent_again &&
                                     IsBasicPeer(port->peer_node_name) &&
                                     SelfsPeerAnswers(port, lost) && LostRouteMayOwe(port) &&
                                     !LastCameBehindLostRoutes(port);
    AddRoute(port, lost, kInvalidNodeName, known_lost);
    if (!port->remove_proxy_on_last_message && source == port->peer_node_name && source != name_)
      port->mutable_history().answer_lost_past_self = true;
    // The event went by there on its way to the sender, which sends from
    // there no more: what it sent from there came ahead.
    if (source != kInvalidNodeName && source != name_)
      SpendRoutes(port, source, PeerRoute);
    UpdatePortsByNode(port_ref.name(), port);
    // Answered already, it still waits for what its sender may have sent
    // by that node: known lost, that may have been all it waited on.
    if (port->remove_proxy_on_last_message) {
      if (known_lost)
        remove = EndAtGapOnlyLostRoutesFill(port, &ended, &unreadable_messages);
    } else if (known_lost && port->peer_node_name != lost &&
               (port->history().referring_node_name != lost || kept_for_selfs_peer)) {
      // Known lost here already, all it sent this node has come; the loss
      // itself asks again otherwise. A peer of the basic forms cannot be
      // asked again: the pipe ends here, as at the loss of a route.
      if (PeerReadsExtendedEvents(port->peer_node_name)) {
        again.push_back(RetryOf(LockedPort(port), port_ref.name()));
      } else {
        end_here = true;
        // Passed there from its self's peer's node, that peer pointed at
        // the lost node and dies with it (PeerPassedToLost).
        // So too from the node of an earlier peer, the self re-pointed
        // past it since (PeerPassedToLost, earlier peer).
        self_hears_peer_dead =
            FromBasicSelfsPeerNode(port, source) ||
            (source != kInvalidNodeName && source != name_ && source != port->peer_node_name &&
             port->history().basic_self_peer_followed_from != kInvalidNodeName);
      }
    }
  }
  FinishEndingAtGap(port_ref, remove, ended, unreadable_messages);
  ForwardObserveProxies(again);
  if (end_here)
    EndPipeAtProxy(port_ref.name(), self_hears_peer_dead);
  return OK;
}

void Node::AddAnswerRoute(const PortName& proxy_name,
                          const NodeName& node_name,
                          const PortName& sender,
                          bool answer_only) {
  PortRef proxy;
  if (GetPort(proxy_name, &proxy) != OK)
    return;
  Port* port = proxy.port();
  base::AutoLock lock(port->lock);
  if (port->state != Port::kProxying)
    return;
  // Its loss finds the proxy already; put last with no start, the node
  // would count as sending past where the proxy knows it started. Once
  // answered, it waits on that route for nothing: the answer came.
  if (answer_only && (HasRoute(port, node_name) || port->remove_proxy_on_last_message))
    return;
  // Named by its sender, another port's death there takes nothing of this
  // pipe (AskAgainAtDeadPort, named sender).
  AddRoute(port, node_name, kInvalidNodeName, false, 0, false, SIZE_MAX, sender);
  UpdatePortsByNode(proxy_name, port);
}

void Node::NoteRouteThrough(const PortName& port_name,
                            Port* port,
                            const NodeName& source,
                            uint64_t first_sequence_num) {
  const NodeName& via = source == kInvalidNodeName ? name_ : source;
  if (port->state == Port::kReceiving)
    return;
  // With no start, put last, it would count as sending past where the
  // proxy knows its routes start. Past a spent forwarder there, what comes
  // is the other side's own (SentPastSpentForwarder); not past one of the
  // basic forms, which still forwards what it held (SentPastSpentForwarder,
  // basic).
  if (first_sequence_num == 0 &&
      (via == name_ || limited_to_basic_forms_ ||
       HasRoute(port, via, [](const Port::Route& route) { return !route.forwarder || !route.spent; }) ||
       (HasRoute(port, via) && IsBasicPeer(via))))
    return;
  AddRoute(port, via, first_sequence_num != 0 ? source : kInvalidNodeName, false,
           first_sequence_num);
  UpdatePortsByNode(port_name, port);
}

void Node::TakeRouteOfMessage(const PortName& port_name,
                              Port* port,
                              const NodeName& source,
                              uint64_t sequence_num) {
  if (source == kInvalidNodeName || source == name_ || limited_to_basic_forms_)
    return;
  // A route there may have sent it: a forwarder, or one no later route is
  // known to start by its number in front of.
  const std::vector<Port::Route>& routes = port->routes;
  for (size_t i = routes.size(); i-- > 0;) {
    // TakeRouteOfMessage, behind a later start: not one behind a route
    // known to start past its number.
    if (routes[i].node == source &&
        (routes[i].forwarder ||
         std::none_of(routes.begin(), routes.begin() + i, [&](const Port::Route& route) {
           return !route.forwarder && route.first_sequence_num > sequence_num;
         }))) {
      return;
    }
    if (!routes[i].forwarder && routes[i].first_sequence_num != 0 &&
        routes[i].first_sequence_num <= sequence_num) {
      if (HasRoute(port, source, ForwarderRoute))
        return;
      break;
    }
  }
  AddRoute(port, source, kInvalidNodeName, false, sequence_num);
  UpdatePortsByNode(port_name, port);
}

bool Node::AnyPortNaming_Locked(const NodeName& node_name,
                                const PortName& port_name,
                                const std::function<bool(const Port&)>& test) {
  ports_lock_.AssertAcquired();
  for (const auto& entry : PortsNamingPort_Locked(node_name, port_name, false)) {
    base::AutoLock lock(entry.second->lock);
    if (test(*entry.second))
      return true;
  }
  return false;
}

bool Node::PointedAtHere(const PortName& port_name) {
  base::AutoLock ports_lock(ports_lock_);
  return AnyPortNaming_Locked(name_, port_name, [&](const Port& port) {
    // loss.h, PeerClosedSendsNoMore.
    return port.state != Port::kUninitialized && port.state != Port::kClosed &&
           !(port.state == Port::kReceiving && port.peer_closed) &&
           port.peer_node_name == name_ && port.peer_port_name == port_name;
  });
}

bool Node::IsDeadProxy(const NodeName& node_name, const PortName& port_name) {
  if (Recalls(dead_proxies_, std::make_pair(node_name, port_name)))
    return true;
  base::AutoLock lock(lost_nodes_lock_);
  return announced_in_stead_.Has(node_name, port_name) ||
         heard_in_stead_.Has(node_name, port_name);
}

void Node::RememberDead(const NodeName& node_name, const PortName& port_name) {
  // OwnDeadKeptByPort: this node's own, many at a loss, would push out
  // those of other nodes that only this memory holds.
  if (node_name != name_)
    Remember(&dead_proxies_, node_name, port_name);
}

void Node::RememberHeardDead(const ObserveProxyEventData& event, const NodeName& source) {
  const bool marked = (event.flags & kObserveProxyFlagAnnouncedInStead) != 0;
  bool from_broker;
  bool kept;
  {
    base::AutoLock lock(lost_nodes_lock_);
    from_broker = broker_ != kInvalidNodeName && source == broker_;
    kept = heard_in_stead_.Has(event.proxy_node_name, event.proxy_port_name) ||
           announced_in_stead_.Has(event.proxy_node_name, event.proxy_port_name);
  }
  // loss.h, DeadAnnouncedInStead, heard: the proxies' own nodes' deaths,
  // many at a loss, would push it out. Marked by any other peer, it is
  // as plain, or dead here already (BrokerAloneMarksInStead).
  if (marked && from_broker && IsBasicPeer(event.proxy_node_name)) {
    RememberInStead(&heard_in_stead_, event.proxy_node_name, event.proxy_port_name, true);
    return;
  }
  // Marked here as this node relayed it, and kept then.
  if (marked && kept)
    return;
  RememberDead(event.proxy_node_name, event.proxy_port_name);
}

void Node::SetBroker(const NodeName& broker) {
  base::AutoLock lock(lost_nodes_lock_);
  broker_ = broker;
}

void Node::RememberInStead(InSteadMemory* memory,
                           const NodeName& node_name,
                           const PortName& port_name,
                           bool heard) {
  // InSteadKeptWhileLive. The mark is read outside the lock, which stays
  // the last taken.
  const bool marked = PeerSaidBasicForms(node_name);
  {
    base::AutoLock lock(lost_nodes_lock_);
    // This node's own, come back from the broker, is kept already.
    if (!heard || !announced_in_stead_.Has(node_name, port_name, marked))
      memory->Remember(node_name, port_name, marked);
  }
  // Unmarked since, its loss may be handled here already and would not
  // let it go.
  if (marked && !PeerSaidBasicForms(node_name)) {
    base::AutoLock lock(lost_nodes_lock_);
    memory->Unmark(node_name, port_name);
  }
}

void Node::MarkAnnouncedDead(const NodeName& node_name, const PortName& port_name) {
  NoteADeath();
  PortRef port_ref;
  if (node_name != name_ || GetPort(port_name, &port_ref) != OK)
    return;
  base::AutoLock lock(port_ref.port()->lock);
  port_ref.port()->mutable_history().announced_dead = true;
}

bool Node::HoldsLive(const PortName& port_name) {
  PortRef port_ref;
  if (GetPort(port_name, &port_ref) != OK)
    return false;
  base::AutoLock lock(port_ref.port()->lock);
  return !port_ref.port()->history().announced_dead;
}

// loss.h, EndedAtBasicSelf, told by its proxy: kept on the port, it goes
// with it.
void Node::NoteSelfToldByProxy(const PortName& port_name,
                               const PortName& proxy,
                               uint64_t last) {
  PortRef port_ref;
  if (GetPort(port_name, &port_ref) != OK)
    return;
  base::AutoLock lock(port_ref.port()->lock);
  Port* port = port_ref.port();
  if (port->state != Port::kReceiving)
    return;
  port->mutable_history().self_told_by_proxy = proxy;
  port->mutable_history().self_told_by_proxy_last = last;
}

// loss.h, EndedAtBasicSelf, told by its proxy.
bool Node::SelfToldAllByGoneProxy(const Port* port,
                                  const ObserveProxyEventData& event,
                                  const ObserveProxyOutcome& out) const {
  return out.proxy_gone_here && event.proxy_node_name == name_ &&
         port->history().self_told_by_proxy == event.proxy_port_name &&
         port->history().self_told_by_proxy_last == port->next_sequence_num_to_send - 1;
}

bool Node::AnnouncedDeadHere(const PortName& port_name) {
  PortRef port_ref;
  if (GetPort(port_name, &port_ref) != OK)
    return false;
  base::AutoLock lock(port_ref.port()->lock);
  return port_ref.port()->history().announced_dead;
}

void Node::NoteADeath() {
  base::AutoLock lock(lost_nodes_lock_);
  saw_a_death_ = true;
}

bool Node::SawADeath() {
  base::AutoLock lock(lost_nodes_lock_);
  return saw_a_death_;
}

bool Node::IsLost(const NodeName& node_name) {
  // LostWhileNamed: the index keeps the loss while a port here names it.
  if (!limited_to_basic_forms_ && ports_by_node_.Lost(node_name))
    return true;
  base::AutoLock lock(lost_nodes_lock_);
  return lost_nodes_.Has(node_name);
}

bool Node::IsLostElseWrittenTo(const Port* port,
                               const NodeName& node_name,
                               const PortName& port_name) {
  // LostRouteKeepsTheLoss: marked at that node's loss, the route says it
  // while the port lives, whatever this node's memory still holds.
  if (HasRoute(port, node_name, LostRoute))
    return true;
  // MarkedPeerIsLive: marked either way, a node is live, as the node
  // controller unmarks a peer it drops.
  const bool unmarked = node_name != kInvalidNodeName && node_name != name_ &&
                        !PeerReadsExtendedEvents(node_name) && !PeerSaidBasicForms(node_name);
  if (IsLost(node_name))
    return true;
  base::AutoLock lock(lost_nodes_lock_);
  if (forgot_a_loss_ && unmarked)
    writes_to_route_nodes_.emplace_back(node_name, port_name);
  return false;
}

bool Node::LostPastMemory(const NodeName& node_name) {
  // MarkedPeerIsLive.
  if (node_name == kInvalidNodeName || node_name == name_ || PeerReadsExtendedEvents(node_name) ||
      PeerSaidBasicForms(node_name)) {
    return false;
  }
  base::AutoLock lock(lost_nodes_lock_);
  return forgot_a_loss_;
}

void Node::NoteWrittenPastMemory(const PortName& port_name,
                                 Port* port,
                                 const NodeName& node_name,
                                 bool peer) {
  auto& written = port->mutable_history().nodes_written_past_memory;
  auto it = std::find_if(written.begin(), written.end(),
                         [&](const Port::History::WrittenPastMemory& e) {
                           return e.node == node_name;
                         });
  const auto marked = [&] {
    return PeerReadsExtendedEvents(node_name) || PeerSaidBasicForms(node_name);
  };
  if (it != written.end()) {
    // Listed already.
    it->peer |= peer;
  } else if (marked()) {
    // Live, or its loss still to come here: nothing to keep.
    return;
  } else {
    written.push_back({node_name, peer});
    // Listed before the mark is read again: a walk at a mark made meanwhile
    // finds the port, or this finds the mark (WrittenPastMemoryGivenBack).
    UpdatePortsByNode(port_name, port);
  }
  if (marked())
    ForgetWrittenPastMemory_Locked(port_name, port, node_name);
}

void Node::ForgetWrittenPastMemory(const NodeName& node_name) {
  {
    base::AutoLock lock(lost_nodes_lock_);
    // None is written so before a loss went out of memory.
    if (!forgot_a_loss_)
      return;
  }
  // loss.h, WrittenPastMemoryGivenBack: the ports keeping it alone.
  base::AutoLock ports_lock(ports_lock_);
  for (const NamedPort& entry : LookUpVisited_Locked(ports_by_node_.Writing(node_name))) {
    Port* port = entry.second.get();
    base::AutoLock lock(port->lock);
    // A port closed meanwhile is out of the index for good.
    if (port->state != Port::kClosed && WrittenPastMemory(port, node_name))
      ForgetWrittenPastMemory_Locked(entry.first, port, node_name);
  }
}

void Node::ForgetWrittenPastMemory_Locked(const PortName& port_name,
                                          Port* port,
                                          const NodeName& node_name) {
  auto& written = port->mutable_history().nodes_written_past_memory;
  written.erase(std::remove_if(written.begin(), written.end(),
                               [&](const Port::History::WrittenPastMemory& e) {
                                 return e.node == node_name;
                               }),
                written.end());
  UpdatePortsByNode(port_name, port);
}

// static
const Port::History::WrittenPastMemory* Node::WrittenPastMemory(const Port* port,
                                                                const NodeName& node_name) {
  for (const Port::History::WrittenPastMemory& e : port->history().nodes_written_past_memory) {
    if (e.node == node_name)
      return &e;
  }
  return nullptr;
}

void Node::WriteToNodesOfRoutes() {
  std::vector<std::pair<NodeName, PortName>> writes;
  {
    base::AutoLock lock(lost_nodes_lock_);
    if (writes_to_route_nodes_.empty())
      return;
    writes.swap(writes_to_route_nodes_);
  }
  // Once each, as the route and the new self of one event name one node.
  std::sort(writes.begin(), writes.end());
  writes.erase(std::unique(writes.begin(), writes.end()), writes.end());
  // A port of this name is on this node: a live node drops the event, and
  // one no longer there is lost again, which ends what waits on it.
  for (const auto& write : writes)
    delegate_->ForwardMessage(write.first, NewEvent(write.second, EventType::kPortAccepted, 0));
}

int Node::LostConnectionToNode(const NodeName& node_name) {
  DVLOG(1) << "Observing lost connection from node " << name_ << " to node " << node_name;
  // Whichever way the loss came, still marked or not.
  ports_by_node_.BeginLoss(node_name);
  struct EndLoss {
    PortsByNode* index;
    const NodeName& node;
    ~EndLoss() { index->EndLoss(node); }
  } end_loss{&ports_by_node_, node_name};
  if (limited_to_basic_forms_) {
    DestroyAllPortsWithPeerInBasicForms(node_name, kInvalidPortName);
    return OK;
  }
  {
    base::AutoLock lock(lost_nodes_lock_);
    saw_a_death_ = true;
    // InSteadKeptWhileLive: its loss ends whoever comes pointing at them.
    announced_in_stead_.Forget(node_name);
    heard_in_stead_.Forget(node_name);
    // Once each: a node lost again must not push others out of memory.
    const size_t before = lost_nodes_.size();
    lost_nodes_.Take([&node_name](const NodeName& known) { return known == node_name; });
    if (lost_nodes_.size() == before && before == decltype(lost_nodes_)::kBound)
      forgot_a_loss_ = true;
    lost_nodes_.Remember(node_name);
  }
  const std::vector<std::pair<PortName, PipeEnd>> closed_ahead =
      CloseProxiesInFrontOfBasicSelves(node_name);
  const std::vector<PortName> gone_proxies = TakeProxiesClosedInto(node_name, kInvalidPortName);
  std::vector<EventPassedOn> vanished_retries;
  {
    base::AutoLock lock(lost_nodes_lock_);
    // A proxy on the lost node itself hears nothing.
    retries_passed_.TakeAll(
        [&node_name](const EventPassedOn& e) { return e.proxy_node_name == node_name; });
    vanished_retries =
        retries_passed_.TakeAll([&node_name](const EventPassedOn& e) { return e.to == node_name; });
  }
  // A retry passed on to the node may have vanished with it, the proxy
  // that passed it gone already: the proxy asking hears nothing more comes.
  // A plain event's proxy hears where its event went, to ask again once
  // it knows of the loss: what was sent it from there may still come.
  for (const EventPassedOn& proxy : vanished_retries) {
    if (proxy.retry)
      ForwardLostProxyAck(proxy.proxy_node_name, proxy.proxy_port_name, kInvalidSequenceNum);
    else if (IsBasicPeer(proxy.proxy_node_name) && PasserMovedOn(proxy) &&
             !NewSelfEndsWithPasser(proxy, node_name))
      AskBasicProxyAgain(proxy.proxy_node_name, proxy.proxy_port_name);
    else
      TellAnswerLostAt(proxy.proxy_node_name, proxy.proxy_port_name, node_name);
  }
  // Such a peer, re-pointed at a self there after it saw the loss, would
  // wait on it: the loss is that self's death.
  TellSelfDeadWherePassed(node_name, kInvalidPortName);
  DestroyAllPortsWithPeer(node_name, kInvalidPortName);
  // A proxy a closing a loss made has removed forwarded it on to this
  // node, which may never have passed it to the other end: whoever still
  // sends to the proxy ends too.
  for (const PortName& proxy_name : gone_proxies)
    AnnounceDeadIfGone(proxy_name);
  AnnouncePeersGivenToLost(node_name);
  ReplaceProxiesLostWith(node_name, closed_ahead);
  if (!backlog_->KeepParkedOfLost(node_name))
    EndPipesHoldingParkedFrom(node_name);
  WriteToNodesOfRoutes();
  SendHeldFor(node_name);
  GiveBackHeldToward(node_name);
  return OK;
}

NodeName Node::NodeToHearFromFirst_Locked(const NodeName& to_node_name,
                                          const PortName& to_port_name,
                                          const Message& message,
                                          bool held) {
  ports_lock_.AssertAcquired();
  // SentOnAfterPeerNodeAnswers.
  if (limited_to_basic_forms_ || to_node_name == name_ || !IsBasicPeer(to_node_name) ||
      IsLost(to_node_name)) {
    return kInvalidNodeName;
  }
  for (size_t i = 0; i < message.num_ports(); ++i) {
    scoped_refptr<Port> carried = GetPort_Locked(message.ports()[i]);
    // What cannot travel is refused as it is sent.
    if (!carried || message.ports()[i] == to_port_name)
      return kInvalidNodeName;
    base::AutoLock lock(carried->lock);
    if (carried->state != Port::kReceiving || (carried->in_held_message && !held))
      return kInvalidNodeName;
    if (carried->peer_closed)
      continue;
    const Port::History::WrittenPastMemory* written =
        WrittenPastMemory(carried.get(), carried->peer_node_name);
    if (written && written->peer && LostPastMemory(carried->peer_node_name) &&
        !IsLost(carried->peer_node_name)) {
      return carried->peer_node_name;
    }
  }
  return kInvalidNodeName;
}

void Node::Hold_Locked(const NodeName& waits_on, HeldSend held) {
  ports_lock_.AssertAcquired();
  held_toward_[held.to_node_name].insert(waits_on);
  held_sends_[waits_on][held.to_node_name].push_back(std::move(held));
}

void Node::CloseHeldPorts(std::vector<ScopedMessage> dropped) {
  {
    base::AutoLock ports_lock(ports_lock_);
    for (const ScopedMessage& message : dropped) {
      for (size_t i = 0; i < message->num_ports(); ++i) {
        scoped_refptr<Port> carried = GetPort_Locked(message->ports()[i]);
        if (!carried)
          continue;
        base::AutoLock lock(carried->lock);
        carried->in_held_message = false;
      }
    }
  }
  ClosePortsCarried(this, dropped);
}

void Node::SendHeldFor(const NodeName& node_name) {
  // loss.h, SentOnAfterPeerNodeAnswers: the write to |node_name| is answered.
  std::vector<HeldSend> due;
  {
    base::AutoLock lock(ports_lock_);
    auto it = held_sends_.find(node_name);
    if (it == held_sends_.end())
      return;
    for (auto& to_node : it->second) {
      auto toward = held_toward_.find(to_node.first);
      if (toward != held_toward_.end()) {
        toward->second.erase(node_name);
        if (toward->second.empty())
          held_toward_.erase(toward);
      }
      for (HeldSend& held : to_node.second)
        due.push_back(std::move(held));
    }
    held_sends_.erase(it);
  }
  for (HeldSend& held : due) {
    std::vector<PipeEnd> ended;
    std::vector<ScopedMessage> unreadable;
    bool sendable = !IsLost(held.to_node_name);
    {
      base::AutoLock ports_lock(ports_lock_);
      Message* message = held.message.get();
      // Another port it carries may still wait on a node of its own.
      const NodeName waits_on =
          sendable ? NodeToHearFromFirst_Locked(held.to_node_name, held.to_port_name, *message,
                                                /*held=*/true)
                   : kInvalidNodeName;
      if (waits_on != kInvalidNodeName) {
        Hold_Locked(waits_on, std::move(held));
        continue;
      }
      // Each looked at and moved under its own lock, all held together so
      // that none changes between the look and the move.
      // The node table keeps each alive while the node lock is held.
      std::vector<Port*> ports;
      for (size_t i = 0; i < message->num_ports() && sendable; ++i) {
        scoped_refptr<Port> carried = GetPort_Locked(message->ports()[i]);
        if (!carried) {
          sendable = false;
          break;
        }
        carried->lock.Acquire();
        sendable = carried->state == Port::kReceiving;
        ports.push_back(carried.get());
      }
      if (sendable) {
        for (Port* port : ports)
          port->in_held_message = false;
        SendCarriedPorts_Locked(ports, held.carrier, held.to_node_name, message, &ended,
                                &unreadable);
        GetMutableEventHeader(message)->port_name = held.to_port_name;
      }
      for (Port* port : ports)
        port->lock.Release();
    }
    TellPipesEnded(ended);
    ClosePortsCarried(this, unreadable);
    if (sendable) {
      delegate_->ForwardMessage(held.to_node_name, std::move(held.message));
    } else {
      // Gone with the node it was going to, as if sent before its loss.
      std::vector<ScopedMessage> dropped;
      dropped.push_back(std::move(held.message));
      CloseHeldPorts(std::move(dropped));
    }
  }
}

void Node::GiveBackHeldToward(const NodeName& node_name) {
  // loss.h, HeldTowardLostGivenBack.
  std::vector<ScopedMessage> dropped;
  {
    base::AutoLock lock(ports_lock_);
    auto toward = held_toward_.find(node_name);
    if (toward == held_toward_.end())
      return;
    for (const NodeName& waits_on : toward->second) {
      auto it = held_sends_.find(waits_on);
      if (it == held_sends_.end())
        continue;
      auto held = it->second.find(node_name);
      if (held == it->second.end())
        continue;
      for (HeldSend& gone : held->second)
        dropped.push_back(std::move(gone.message));
      it->second.erase(held);
      if (it->second.empty())
        held_sends_.erase(it);
    }
    held_toward_.erase(toward);
  }
  CloseHeldPorts(std::move(dropped));
}

void Node::EndPipesHoldingParkedFrom(const NodeName& node_name) {
  std::vector<std::pair<PortName, uint64_t>> ends;
  std::vector<ScopedMessage> dropped;
  {
    base::AutoLock ports_lock(ports_lock_);
    for (auto& entry : PortsMayHoldFrom_Locked(node_name)) {
      Port* port = entry.second.get();
      base::AutoLock lock(port->lock);
      if (!port->message_queue.HoldsParkedFrom(node_name))
        continue;
      const uint64_t last = port->message_queue.GetLastInSequenceNum();
      port->message_queue.TakeMessagesAfter(last, &dropped);
      ends.emplace_back(entry.first, last);
    }
  }
  ClosePortsCarried(this, dropped);
  dropped.clear();
  // As if closed after the last message in sequence: the port's reader or
  // the port a proxy forwards to, and the sending end, hear of it.
  for (const auto& end : ends)
    OnObserveClosure(end.first, end.second, kInvalidNodeName, kObserveClosureFlagMadeByLoss);
}

void Node::ReplaceProxiesLostWith(const NodeName& node_name,
                                  const std::vector<std::pair<PortName, PipeEnd>>& closed_ahead) {
  std::vector<ObserveProxyToSend> events;
  std::vector<PortRef> ports_to_notify;
  std::vector<PipeEnd> ended;
  std::vector<ScopedMessage> unreadable_messages;
  // With whether its self's node hears the peer dead in place of the
  // closing, and whether the closing follows that word.
  struct EndedProxy {
    PortName name;
    bool self_hears_peer_dead;
    bool closing_behind_word;
  };
  std::vector<EndedProxy> ended_proxies;
  std::vector<PortName> announced;
  std::vector<PeerLoss::DeathToTell> told_straight;
  // Those that may stay (PeerBesideSelfLostNothing), with their self's peer.
  std::vector<std::pair<EndedProxy, PipeEnd>> peer_beside_self;
  // The self's peers of those ended where the lost node owed nothing.
  std::vector<PipeEnd> owed_nothing_peers;
  // The event the proxy |port| left on the lost node would have sent.
  const auto lost_proxy_event = [&](const Port* port, const PortName& port_name,
                                    bool from_moved_self) {
    ObserveProxyEventData data = {};
    data.proxy_node_name = node_name;
    data.proxy_port_name = port->history().referring_port_name;
    data.proxy_to_node_name = name_;
    data.proxy_to_port_name = port_name;
    data.proxy_to_first_sequence_num = FirstSentToPeer(port);
    data.flags = kObserveProxyFlagProxyLost | (from_moved_self ? kObserveProxyFlagFromMovedSelf : 0);
    return data;
  };
  // Indexed, not searched per port: a search would cost the product.
  std::unordered_set<PortName, KeyedNameHash> closed_names(0, ports_.hash_function());
  for (const auto& proxy : closed_ahead)
    closed_names.insert(proxy.first);
  {
    base::AutoLock ports_lock(ports_lock_);
    const std::vector<NamedPort> naming = PortsNaming_Locked(node_name);
    const std::unordered_set<PortName, KeyedNameHash> selfs_peer_sent_nothing =
        SelfsPeerSentNothingThere_Locked(naming, node_name);
    for (auto& entry : naming) {
      Port* port = entry.second.get();
      base::AutoLock lock(port->lock);
      // One closed ahead goes as the others do, below.
      const bool closed = closed_names.count(entry.first) > 0;
      // Not one re-pointed past its peer there before its self went
      // (EndsInFrontOfBasicPeer, left before): that self never pointed
      // there, and its peer sends it straight what the proxy never sees.
      // Nor one the other side sent to straight, all in front of that come:
      // it pointed here at the loss, and the lost node owes nothing
      // (EndsInFrontOfBasicPeer, sent straight).
      if (!closed && EndsInFrontOfBasicPeer(port, node_name, LostRoute) &&
          SentStraightPastLost(port, node_name, name_)) {
        continue;
      }
      if (closed || (EndsInFrontOfBasicPeer(port, node_name, LostRoute) &&
                     !PeerLeftBeforeSelfWent(port, node_name))) {
        // Nor one that passed on the event of the proxy it came from there
        // to its self's peer, which reads more, or to the self, which passes
        // it on to that peer (SelfsPeerAnswers): the self points at that
        // peer, which answers, and the closing would end the self short of
        // what the peer sent it straight.
        if (!closed && SelfsPeerAnswers(port, node_name))
          continue;
        // Nor one whose self's peer here passed that event on to where it
        // moved on (SelfsPeerMovedOnFromHere): the self points here, at a
        // live port, and the other side sends it straight from there.
        if (!closed && SelfsPeerMovedOnFromHere(port, node_name))
          continue;
        // Nor one whose self's peer here took that event and this proxy's
        // own, not moved on (SelfsPeerStaysHere): it sends the self
        // straight, nothing came by the lost node, and it answers from here.
        if (!closed && SelfsPeerStaysHere(port, node_name))
          continue;
        // Nor one whose self's peer, a proxy here, had sent the lost proxy
        // nothing when it was re-pointed past it (EndsInFrontOfBasicPeer,
        // self's peer sent nothing there): nothing of that side's was there.
        if (!closed && selfs_peer_sent_nothing.count(entry.first))
          continue;
        // Nor one whose routes there are forwarders by which nothing came,
        // the last message in sequence come straight from its self's peer
        // (LostForwardersOweNothing): that peer points here and answers,
        // and its death is announced.
        if (!closed && LostForwardersOweNothing(port, node_name))
          continue;
        // Nor one not come from there whose self's peer is beside the self,
        // the last message in sequence come behind all the lost routes
        // (PeerBesideSelfLostNothing): the loss took nothing, that peer
        // sends the self straight, and the answer comes by it. Decided
        // below, outside these locks: not where that peer's own proxy is
        // here. One come from there with no peer route there stays too
        // (PeerBesideSelfLostNothing, come from there): its self never
        // pointed there. Not once its routes reach their bound: one there
        // may have given way.
        const bool beside_self = !closed &&
                                 port->history().basic_self_peer_node_name == port->peer_node_name &&
                                 (port->history().referring_node_name != node_name ||
                                  (!HasRoute(port, node_name, PeerRoute) &&
                                   port->routes.size() < Port::kMaxRoutes)) &&
                                 LastCameBehindLostRoutes(port);
        // The self's node hears the peer it was sent with announced dead in
        // place of the closing where a closing may miscount what the self
        // read (ClosingMayMiscountSelf).
        if (!closed) {
          const NodeName& selfs_peer_node = port->history().basic_self_peer_node_name;
          const bool owed_nothing =
              RoutesAtOweNothing(port, node_name, name_, selfs_peer_node);
          const bool miscount = ClosingMayMiscountSelf(port, node_name, name_, owed_nothing);
          // SelfsPeerBesideIt, given.
          const bool given = !miscount && GivenPeerMayHaveGone(port, node_name);
          ended_proxies.push_back({entry.first, miscount || given, given});
          if (beside_self) {
            peer_beside_self.push_back(
                {ended_proxies.back(),
                 {port->history().basic_self_peer_node_name,
                  port->history().basic_self_peer_port_name, 0}});
            ended_proxies.pop_back();
            continue;
          }
          // The self may have moved on, its later self pointing at that
          // peer: every node hears it dead (LostRouteOwedNothing).
          if (owed_nothing && port->history().basic_self_peer_node_name != kInvalidNodeName) {
            owed_nothing_peers.push_back({port->history().basic_self_peer_node_name,
                                          port->history().basic_self_peer_port_name, 0});
          }
        }
        // Come from there: the event that re-points the other side past
        // the lost proxy goes straight to the peer its self there has,
        // which that self cannot pass it on to; never told its gap was
        // sent from the lost node, that peer would wait on a route that
        // sends nothing more.
        const Port::History& history = port->history();
        if (history.referring_node_name == node_name &&
            history.basic_self_peer_node_name != kInvalidNodeName &&
            PeerReadsExtendedEvents(history.basic_self_peer_node_name) &&
            !IsLost(history.basic_self_peer_node_name)) {
          // Nothing recorded (sent_before_flagged_event): a proxy sends no
          // more, and only a receiving port is found its peer gone.
          events.push_back({history.basic_self_peer_node_name, history.basic_self_peer_port_name,
                            lost_proxy_event(port, entry.first, true)});
        }
        continue;
      }
      // A proxy whose peer pointed at it from there may have had its
      // answer go with the node: it asks again.
      if (WaitsForAnswer(port) && port->history().referring_node_name != node_name &&
          port->peer_node_name != node_name && HasRoute(port, node_name, LostRoute)) {
        events.push_back(RetryOf(LockedPort(port), entry.first));
        continue;
      }
      if (port->history().referring_node_name != node_name || port->peer_node_name == node_name ||
          port->state == Port::kUninitialized || port->state == Port::kClosed) {
        continue;
      }
      // Once: the proxy cannot be lost again.
      port->mutable_history().referring_node_name = kInvalidNodeName;
      // One ended already, all it sent sent from here, whose peer sent it
      // something straight and so points here, is not announced: the
      // closing, behind what it sent, tells that peer, and the broadcast
      // could overtake it.
      if (port->state == Port::kReceiving && IsBasicPeer(port->peer_node_name) &&
          port->peer_closed && FirstSentToPeer(port) == 1 &&
          port->history().peer_sent_straight_from == port->peer_node_name) {
        continue;
      }
      // A peer that reads the basic forms only cannot be re-pointed, nor
      // say what it sent through the lost proxy: the pipe ends here after
      // what came in sequence, and the port is announced dead rather than
      // the peer told as of a closing (CameFromLostToBasicPeer), whose
      // number may count what went with the lost node: the peer ends alone
      // at the loss while it points there, and after what came at the
      // announcement once re-pointed here.
      if (port->state == Port::kReceiving && IsBasicPeer(port->peer_node_name)) {
        std::vector<PipeEnd> own;
        EndAfterInSequence(port, &own, &unreadable_messages);
        // loss.h, CameFromLostToBasicPeer, nothing sent.
        bool sent_nothing = port->next_sequence_num_to_send == kInitialSequenceNum;
        if (sent_nothing) {
          for (const auto& other :
               PortsNamingPort_Locked(port->peer_node_name, port->peer_port_name, false)) {
            sent_nothing &= other.first == entry.first;
          }
        }
        for (const PipeEnd& end : own) {
          if (sent_nothing || end.peer_node_name != port->peer_node_name ||
              end.peer_port_name != port->peer_port_name) {
            ended.push_back(end);
          }
        }
        announced.push_back(entry.first);
        // Its node hears straight too, behind the events this port passed
        // on to it, which may re-point the peer here after the broadcast
        // came. Not of the proxy this port left on the lost node: that node
        // ends what points there at the loss, behind what came from there;
        // told ahead, it would end a proxy pointing there before a port or
        // event still on its way from the lost node points at that proxy
        // (LostReferrerLeftToTheLoss).
        told_straight.push_back({port->peer_node_name, name_, entry.first});
        // As with the peer's loss: the other side may point here unseen,
        // and the closing, sent the way that peer was, not reach it.
        port->mutable_history().peer_lost = true;
        ports_to_notify.push_back(PortRef(entry.first, port));
        continue;
      }
      // Ended already, its closing may have gone with the lost node: the
      // peer, which may take this port up as its own, hears it again.
      if (port->state == Port::kReceiving && port->peer_closed)
        ended.push_back(PipeEndOf(port));
      // The event the lost proxy would have sent: it goes round the cycle
      // from here to the port whose peer the proxy was.
      events.push_back({port->peer_node_name, port->peer_port_name,
                        lost_proxy_event(port, entry.first, port->state != Port::kReceiving)});
      // loss.h, CountKnownThroughBasicProxy, peer found gone.
      if (port->history().sent_before_flagged_event == 0)
        port->mutable_history().sent_before_flagged_event = port->next_sequence_num_to_send;
      // Behind it, so that it finds the peer re-pointed at this proxy.
      if (WaitsForAnswer(port))
        events.push_back(RetryOf(LockedPort(port), entry.first));
    }
  }
  ClosePortsCarried(this, unreadable_messages);
  unreadable_messages.clear();
  for (const PortRef& port_ref : ports_to_notify)
    delegate_->PortStatusChanged(port_ref);
  TellPipesEnded(ended);
  // Ending here too a port re-pointed at it by an event that peer passed
  // on: it hears nothing of the broadcast.
  for (const PortName& port_name : announced)
    AnnounceDeadAndEndHere(name_, port_name);
  TellDeaths(told_straight);
  // Whoever points at such a proxy, maybe the other end, ends too; one
  // that passed an ended proxy's self to its own self beside it only once
  // that proxy looked for it (OtherEndBesideSelf, closed ahead).
  // Decided for all before any ends, by one index of the ended proxies'
  // peers: a look through them per closed proxy would cost the product.
  std::vector<std::pair<PortName, PipeEnd>> beside_ended;
  std::vector<bool> is_beside(closed_ahead.size(), false);
  {
    std::vector<PortName> ended_names;
    for (const EndedProxy& proxy : ended_proxies)
      ended_names.push_back(proxy.name);
    // Under the node's key: peers pick these names.
    EndedPeers ended_peers(ended_names, ports_.hash_function().key);
    for (size_t i = 0; i < closed_ahead.size(); ++i) {
      is_beside[i] = PassedSelfOfEndedBeside(closed_ahead[i].first, &ended_peers);
      if (is_beside[i])
        beside_ended.push_back(closed_ahead[i]);
    }
  }
  for (size_t i = 0; i < closed_ahead.size(); ++i) {
    if (!is_beside[i])
      EndProxyAtItsClosing(closed_ahead[i].first, closed_ahead[i].second);
  }
  // One whose self's peer came by a proxy here stays not: that proxy may
  // end that peer at this loss, and this one, hearing it dead later, would
  // tell the self so where a closing follows a self that moved on.
  for (const auto& beside : peer_beside_self) {
    if (!ProxiesHereFeeding(beside.second, beside.first.name, /*open_only=*/false).empty())
      ended_proxies.push_back(beside.first);
  }
  for (const EndedProxy& proxy : ended_proxies)
    EndPipeAtProxy(proxy.name, proxy.self_hears_peer_dead, proxy.closing_behind_word);
  // Gone since, that proxy ended it and told it dead (OtherEndBesideSelf,
  // here): told again, it would only crowd what other nodes remember dead.
  for (const auto& proxy : beside_ended)
    EndProxyAtItsClosing(proxy.first, proxy.second, /*peer_announced=*/false, /*told_dead=*/true);
  for (const PipeEnd& peer : owed_nothing_peers)
    AnnounceDeadProxy(peer.peer_node_name, peer.peer_port_name);
  ForwardObserveProxies(events);
}

Node::EndedPeers::EndedPeers(const std::vector<PortName>& ended, uint64_t key)
    : ended_(ended), peers_(0, PeerHash{key}) {}

bool Node::EndedPeers::Has(Node* node, const PipeEnd& peer) {
  if (!made_) {
    made_ = true;
    for (const PortName& name : ended_) {
      PortRef ended_ref;
      if (node->GetPort(name, &ended_ref) != OK)
        continue;
      base::AutoLock lock(ended_ref.port()->lock);
      peers_.emplace(ended_ref.port()->peer_port_name, ended_ref.port()->peer_node_name);
    }
  }
  return peers_.count({peer.peer_port_name, peer.peer_node_name}) > 0;
}

bool Node::PassedSelfOfEndedBeside(const PortName& closed, EndedPeers* ended) {
  // loss.h, OtherEndBesideSelf, closed ahead: as EndPipeAtProxy looks for
  // the other side's proxy.
  PortRef closed_ref;
  if (ended->empty() || GetPort(closed, &closed_ref) != OK)
    return false;
  PipeEnd passed = {kInvalidNodeName, kInvalidPortName, 0};
  {
    base::AutoLock lock(closed_ref.port()->lock);
    const Port* port = closed_ref.port();
    if (!MovedOn(port) || port->history().basic_self_peer_node_name != port->peer_node_name)
      return false;
    passed = {port->history().basic_self_peer_node_name,
              port->history().basic_self_peer_port_name, 0};
  }
  return ended->Has(this, passed);
}

bool Node::EndsInFrontOfBasicPeer(const Port* port,
                                  const NodeName& node_name,
                                  bool (*route)(const Port::Route&)) {
  // A proxy that forwards to a peer of the basic forms cannot ask that
  // peer again, and the peer may have ended alone at the loss: the pipe
  // ends at the proxy as if closed where it is, and whoever points at it
  // ends.
  return MovedOn(port) &&
         !port->remove_proxy_on_last_message && port->peer_node_name != node_name &&
         IsBasicPeer(port->peer_node_name) && HasRoute(port, node_name, route);
}

bool Node::LostForwardersOweNothing(const Port* port, const NodeName& node_name) {
  // Not where the self may point at one there still, ended alone with it
  // (basic_self_peer_followed_from); nor where that peer is beside the
  // self: it may move on, and none answers (beside the self).
  const NodeName& selfs_peer = port->history().basic_self_peer_node_name;
  if (selfs_peer == kInvalidNodeName || selfs_peer == port->peer_node_name ||
      HasRoute(port, node_name, PeerRoute) ||
      port->history().basic_self_peer_followed_from == node_name) {
    return false;
  }
  // Nothing came by them.
  if (port->message_queue.MayHaveComeFrom(node_name))
    return false;
  // What they forward that peer sent ahead of the last message in
  // sequence, which came straight from its node.
  NodeName source;
  return port->message_queue.GetLastInSequenceSource(&source) && source == selfs_peer &&
         !HasRoute(port, source, ForwarderRoute);
}

bool Node::SelfsPeerAnswers(const Port* port, const NodeName& node_name) {
  // That event, passed on to the peer's node, re-pointed the peer here
  // ahead of this proxy's own: the self never points at the lost node. So
  // too passed on to the self, which passes it on to that peer first
  // (SelfsPeerAnswers, through the self), and once the lost routes owe
  // nothing (SelfsPeerAnswers, nothing owed): the other side sent the rest
  // past the lost node, to a peer that answers.
  const Port::History& history = port->history();
  const NodeName& selfs_peer = history.basic_self_peer_node_name;
  if (selfs_peer == kInvalidNodeName || selfs_peer == node_name || selfs_peer == name_ ||
      history.referring_node_name != node_name || !history.referrer_event_came ||
      HasRoute(port, node_name, PeerRoute)) {
    return false;
  }
  // A peer of the basic forms beside the self, re-pointed here by that
  // event and sending from there alone, its routes at the lost node
  // forwarders that forwarded all: the loss took nothing, and the peer
  // sends the self straight past this proxy (SelfsPeerAnswers, beside the
  // self).
  if (IsBasicPeer(selfs_peer)) {
    return selfs_peer == port->peer_node_name && history.referrer_event_passed_to == selfs_peer &&
           history.basic_self_peer_followed_from != node_name &&
           !HasRoute(port, node_name, ForwardingRoute) &&
           std::all_of(port->routes.begin(), port->routes.end(), [&](const Port::Route& route) {
             return route.forwarder || route.node == selfs_peer;
           });
  }
  return !IsLost(selfs_peer) &&
         (history.referrer_event_passed_to == selfs_peer ||
          (history.referrer_event_passed_to_self &&
           history.referrer_event_passed_to == port->peer_node_name &&
           // SelfsPeerAnswers, through the self, sent by there.
           !port->message_queue.MayHaveComeFrom(node_name)) ||
          !LostRouteMayOwe(port) || LastCameBehindLostRoutes(port));
}

const Port::Route* Node::LatestRouteBehindSelfsPeerHere(const Port* port,
                                                        const NodeName& node_name) {
  // Come from the proxy on |node_name|, whose event it passed to its
  // self's peer here, and with no peer route there.
  const Port::History& history = port->history();
  if (history.basic_self_peer_node_name != name_ || history.referring_node_name != node_name ||
      !history.referrer_event_came || history.referrer_event_passed_to != name_ ||
      HasRoute(port, node_name, PeerRoute)) {
    return nullptr;
  }
  return LatestPeerRoute(port);
}

bool Node::SelfsPeerMovedOnFromHere(const Port* port, const NodeName& node_name) {
  // loss.h, SelfsPeerMovedOnFromHere: that peer's passing this proxy's
  // event on gave it its latest peer route, from its new self's node.
  const Port::Route* route = LatestRouteBehindSelfsPeerHere(port, node_name);
  return route && NamedHereWithNoStart(*route) && route->node != node_name &&
         route->node != name_ && !route->lost && !route->spent &&
         PeerReadsExtendedEvents(route->node) && !IsLost(route->node);
}

bool Node::SelfsPeerStaysHere(const Port* port, const NodeName& node_name) {
  // loss.h, SelfsPeerStaysHere: this proxy's latest peer route is that
  // peer's, here.
  const Port::Route* route = LatestRouteBehindSelfsPeerHere(port, node_name);
  if (!route || route->node != name_ || route->lost || route->spent)
    return false;
  return !port->message_queue.MayHaveComeFrom(node_name);
}

std::unordered_set<PortName, KeyedNameHash> Node::SelfsPeerSentNothingThere_Locked(
    const std::vector<NamedPort>& ports,
    const NodeName& node_name) {
  ports_lock_.AssertAcquired();
  std::unordered_set<PortName, KeyedNameHash> found(0, ports_.hash_function());
  // One port lock at a time: the proxy's facts first, then its self's
  // peer's.
  for (const auto& entry : ports) {
    PortName selfs_peer;
    PortName lost_proxy;
    {
      base::AutoLock lock(entry.second->lock);
      const Port* port = entry.second.get();
      const Port::History& history = port->history();
      // Come from the lost proxy, nothing of the other side's self there,
      // and the self never re-pointed past a peer there.
      if (!MovedOn(port) || history.referring_node_name != node_name ||
          history.basic_self_peer_node_name != name_ ||
          history.basic_self_peer_port_name == entry.first ||
          history.basic_self_peer_followed_from == node_name ||
          HasRoute(port, node_name, PeerRoute)) {
        continue;
      }
      selfs_peer = history.basic_self_peer_port_name;
      lost_proxy = history.referring_port_name;
    }
    scoped_refptr<Port> peer = GetPort_Locked(selfs_peer);
    if (!peer)
      continue;
    base::AutoLock lock(peer->lock);
    // Numbers run on across moves: none sent by then, none went there.
    // Only a receiving port is re-pointed and keeps the record, so it was
    // that side's self then, not a proxy its later self sent past.
    // Its own proxy's event it passed on here, not there: no answer of
    // that side's went with the loss. Its own new self not there: that
    // side sends the self straight.
    const Port::PreviousPeer* previous = FindPreviousPeer(peer.get(), node_name, lost_proxy);
    if (MovedOn(peer.get()) && peer->peer_node_name != node_name && previous &&
        previous->last_sequence_num < kInitialSequenceNum &&
        peer->history().referrer_event_came && peer->history().referrer_event_passed_to == name_) {
      found.insert(entry.first);
    }
  }
  return found;
}

bool Node::WaitsOnBasicSelfsPeer(const Port* port, const NodeName& node_name) {
  // Its answer would come through the peer its new self on a node of the
  // basic forms has, as the events this proxy passed it left it.
  return MovedOn(port) &&
         !port->remove_proxy_on_last_message &&
         port->history().basic_self_peer_node_name == node_name;
}

bool Node::FromBasicSelfsPeerNode(const Port* port, const NodeName& source) const {
  return source != kInvalidNodeName && source != name_ &&
         source == port->history().basic_self_peer_node_name;
}

// loss.h, LossClosingFromSelfsPeer, peer's node lost.
bool Node::BasicSelfsPeerNodeNamedLost(const Port* port) const {
  const NodeName& lost = port->history().lost_node_named_by_moved_self;
  return lost != kInvalidNodeName && lost == port->history().basic_self_peer_node_name;
}

bool Node::FollowedBasicSelfsPeerFrom(const Port* port, const NodeName& node_name) {
  // SelfFollowedFromWritten: the self's node may have seen the loss while
  // the self pointed there, ending it alone ahead of the event that
  // re-pointed it past that peer.
  return MovedOn(port) &&
         !port->remove_proxy_on_last_message &&
         port->history().basic_self_followed_from_written &&
         port->history().basic_self_peer_followed_from == node_name;
}

std::vector<std::pair<PortName, Node::PipeEnd>> Node::CloseProxiesInFrontOfBasicSelves(
    const NodeName& node_name) {
  std::vector<std::pair<PortName, PipeEnd>> ended_proxies;
  std::vector<PeerLoss::DeathToTell> peers_dead;
  // With the index of the death each follows.
  std::vector<std::pair<size_t, ObserveProxyToSend>> re_point_here;
  {
    base::AutoLock ports_lock(ports_lock_);
    for (auto& entry : PortsNaming_Locked(node_name)) {
      Port* port = entry.second.get();
      base::AutoLock lock(port->lock);
      // Its new self not yet taken up there: once that node has seen the
      // loss of a node this one is lost with, it ends only the ports
      // pointing here, and the self points elsewhere; so too when the
      // self's peer is on the lost node.
      // Not one re-pointed past its peer there before its self went, having
      // sent it nothing, its self re-pointed since once past a peer
      // elsewhere (CloseProxiesInFrontOfBasicSelves, left before).
      const NodeName& followed_from = port->history().basic_self_peer_followed_from;
      const bool left_before = PeerLeftBeforeSelfWent(port, node_name) &&
                               SentNothingBeforeLeaving(port, node_name) &&
                               followed_from != kInvalidNodeName && followed_from != node_name &&
                               !port->history().basic_self_peer_followed_again;
      if (port->state == Port::kBuffering &&
          ((EndsInFrontOfBasicPeer(port, node_name, AnyRoute) && !left_before) ||
           WaitsOnBasicSelfsPeer(port, node_name))) {
        MarkRoutesLostWithNode({node_name, kInvalidPortName, true, false, false, false}, entry,
                               nullptr);
        ended_proxies.emplace_back(entry.first, PipeEndOf(port));
        if (port->history().basic_self_peer_node_name == port->peer_node_name) {
          peers_dead.push_back({port->peer_node_name, port->history().basic_self_peer_node_name,
                                port->history().basic_self_peer_port_name});
          // loss.h, PeerReArrivesHereAfterDeath.
          const Port::History& history = port->history();
          if (history.referring_node_name == node_name && history.referrer_event_came &&
              history.referrer_event_passed_to_self &&
              history.referrer_event_passed_to == port->peer_node_name) {
            ObserveProxyEventData data = {};
            data.proxy_node_name = name_;
            data.proxy_port_name = entry.first;
            data.proxy_to_node_name = name_;
            data.proxy_to_port_name = entry.first;
            re_point_here.push_back(
                {peers_dead.size() - 1, {port->peer_node_name, port->peer_port_name, data}});
          }
        }
      }
    }
  }
  // A self sent with a peer on its own node hears that peer announced dead
  // ahead of the closing (BasicSelfPeerDeadAhead): the peer may have ended
  // alone at the loss and refused what the self sent, and the self, ended
  // first, passes on no closing counting it. Not a peer known to have moved
  // on here: a proxy there may hold what the self sent, which its end drops.
  std::vector<bool> told_dead;
  for (const PeerLoss::DeathToTell& death : peers_dead) {
    told_dead.push_back(!HasPortFrom(death.node, death.port));
    if (told_dead.back())
      delegate_->ForwardMessage(death.to, NewDeadProxyEvent(death.node, death.port));
  }
  // Should this node be lost with what it sends, the selves hear of the
  // end all the same.
  for (const auto& ended_proxy : ended_proxies)
    OnObserveClosure(ended_proxy.first, 0);
  std::vector<ObserveProxyToSend> events;
  for (const auto& event : re_point_here) {
    if (told_dead[event.first])
      events.push_back(event.second);
  }
  ForwardObserveProxies(events);
  return ended_proxies;
}

void Node::EraseLocalForwarders_Locked(
    const PortName& target,
    const std::vector<PortName>& forwarders,
    std::vector<ScopedMessage>* dropped_messages,
    std::vector<std::pair<NodeName, ScopedMessage>>* owed_messages) {
  ports_lock_.AssertAcquired();
  // Pairs of a port and a proxy said to forward to it. The names are only
  // hints: each is checked against what the proxy really points at.
  std::vector<std::pair<PortName, PortName>> pending;
  for (const PortName& forwarder : forwarders)
    pending.emplace_back(target, forwarder);
  while (!pending.empty()) {
    const PortName to = pending.back().first;
    const PortName name = pending.back().second;
    pending.pop_back();
    scoped_refptr<Port> port = GetPort_Locked(name);
    if (!port)
      continue;
    base::AutoLock lock(port->lock);
    if ((port->state != Port::kBuffering && port->state != Port::kProxying) ||
        port->peer_node_name != name_ || port->peer_port_name != to) {
      continue;
    }
    port->state = Port::kClosed;
    port->message_queue.TakeMessagesAfter(0, dropped_messages);
    if (port->send_on_proxy_removal) {
      owed_messages->push_back(std::move(*port->send_on_proxy_removal));
      port->send_on_proxy_removal.reset();
    }
    for (const PortName& forwarder : port->local_forwarders)
      pending.emplace_back(name, forwarder);
    port->local_forwarders.clear();
    ErasePort_Locked(name);
  }
}

int Node::OnLostProxyAck(const PortName& port_name, uint64_t last_sequence_num) {
  PortRef port_ref;
  if (GetPort(port_name, &port_ref) != OK)
    return OK;
  // Nothing more comes, and the proxy forwards to nobody: it waits for no
  // answer (RetryFindsPeerGone).
  const bool retry_peer_gone = last_sequence_num == kLostProxyAckRetryPeerGone;
  if (retry_peer_gone)
    last_sequence_num = kInvalidSequenceNum;
  const bool stopped_at_basic_peer = last_sequence_num == kLostProxyAckRetryStoppedAtBasicPeer;
  if (stopped_at_basic_peer)
    last_sequence_num = kInvalidSequenceNum;
  if (last_sequence_num == kLostProxyAckPeerGone) {
    PipeEnd owed = {kInvalidNodeName, kInvalidPortName, 0};
    {
      Port* port = port_ref.port();
      base::AutoLock lock(port->lock);
      // What it was still to forward goes with it, and its answer, which
      // says how much that is, may be still to come.
      if (WaitsForAnswer(port)) {
        Remember(&ended_unanswered_, port_name, port->peer_node_name, port->peer_port_name,
                 port->message_queue.next_sequence_num() - 1);
      }
      // Told its last number already, it goes short of it: the peer, which
      // counts on nothing more from it, ends after what it forwarded, as at
      // an answer that comes after.
      if (RePointedPast(port) &&
          port->last_sequence_num_to_receive > port->message_queue.next_sequence_num() - 1) {
        owed = {port->peer_node_name, port->peer_port_name,
                port->message_queue.next_sequence_num() - 1, kObserveClosureFlagMadeByLoss};
      }
    }
    if (owed.peer_node_name != kInvalidNodeName)
      TellPipesEnded({owed});
    EndProxyOfEndedPipe(port_ref);
    return OK;
  }
  uint64_t last_in_sequence;
  NodeName peer_node_name;
  PortName peer_port_name;
  bool try_remove_proxy = false;
  bool held_behind_buffered = false;
  PortName selfs_peer_here = kInvalidPortName;
  PipeEnd basic_referrer = {kInvalidNodeName, kInvalidPortName, 0};
  // loss.h, BrokenChainEndsPointersHere: its peer, once this ends it.
  PipeEnd ended_here = {kInvalidNodeName, kInvalidPortName, 0};
  // loss.h, BrokenChainEndsPointersHere, the proxy's event.
  bool announce_for_other_end = false;
  {
    Port* port = port_ref.port();
    base::AutoLock lock(port->lock);
    if (port->state == Port::kClosed || port->state == Port::kUninitialized)
      return OK;
    if (stopped_at_basic_peer && port->history().own_event_retry &&
        port->history().self_given_peer_node_name == name_)
      selfs_peer_here = port->history().self_given_peer_port_name;
    // loss.h, EndedAtBasicSelf, sent to a proxy.
    if (port->state == Port::kReceiving && last_sequence_num != kInvalidSequenceNum)
      port->mutable_history().peer_heard_pointing_here = true;
    // Still waiting, with no route lost that may owe it anything, it waits
    // on: its own event, on its way, brings the answer
    // (LostProxyAckAtWaitingProxy, SpentRouteOwes; came behind lost
    // forwarders), unless what it forwards to is gone (RetryFindsPeerGone)
    // or its own event, a retry, stopped in front of a live peer of the
    // basic forms (OwnRetryStoppedEnds).
    const bool came_behind_lost_forwarders =
        LastCameBehindLostRoutes(port) && !port->has_lost_peer_route;
    if (last_sequence_num == kInvalidSequenceNum && WaitsForAnswer(port) &&
        (!LostRouteMayOwe(port) || came_behind_lost_forwarders) && !retry_peer_gone &&
        !(stopped_at_basic_peer && port->history().own_event_retry))
      return OK;
    // loss.h, PlainEventAheadAnswers.
    if (stopped_at_basic_peer && WaitsForAnswer(port) && !port->history().own_event_retry &&
        !port->history().passed_event_to_self &&
        port->history().self_given_peer_node_name != name_ &&
        PeerSaidBasicForms(port->history().self_given_peer_node_name) &&
        !HasRoute(port, port->history().self_given_peer_node_name, LostRoute)) {
      return OK;
    }
    // loss.h, AnsweredProxyIgnoresStoppedRetry.
    if (stopped_at_basic_peer && RePointedPast(port) && !ProxyWaitsInVain(port))
      return OK;
    last_in_sequence = port->message_queue.GetLastInSequenceNum();
    // What went through the lost proxy and has not come never will, nor
    // anything numbered after it: the pipe ends after what has come, and
    // both ends learn it.
    if (last_in_sequence >= last_sequence_num)
      return OK;
    // The proxy it left on a node of the basic forms, which forwarded what
    // came in sequence, would wait for what went with the lost one, moved
    // on or not.
    basic_referrer = BasicReferrerOf(port);
    if (port->state == Port::kReceiving) {
      peer_node_name = kInvalidNodeName;
      // loss.h, EndedAtBasicSelf, peer found gone.
      if (last_sequence_num == kInvalidSequenceNum)
        port->mutable_history().peer_found_gone = true;
      if (last_sequence_num == kInvalidSequenceNum && !port->peer_closed) {
        ended_here = {port->peer_node_name, port->peer_port_name, 0};
        announce_for_other_end = port->history().referrer_event_passed_to != kInvalidNodeName;
      }
    } else {
      // A port that has moved on ends the pipe further on, but stays until
      // the port that sent this is re-pointed past it: were it gone, a
      // loss further on would reach that port no more. One that goes now
      // drops what it still holds: the closing names what it forwarded.
      if (last_sequence_num == kInvalidSequenceNum)
        last_in_sequence = port->message_queue.next_sequence_num() - 1;
      if (!port->peer_closed || port->last_sequence_num_to_receive > last_in_sequence)
        port->last_sequence_num_to_receive = last_in_sequence;
      port->peer_closed = true;
      peer_node_name = port->peer_node_name;
      peer_port_name = port->peer_port_name;
      // loss.h, ClosingBehindBufferedToBasic, at the answer.
      held_behind_buffered = HoldClosingBehindBuffered(port, port->last_sequence_num_to_receive);
      // Re-pointed past already, it need not wait for what cannot come.
      try_remove_proxy = RePointedPast(port);
    }
    basic_referrer.last_sequence_num_sent = last_in_sequence;
    // loss.h, AnsweredAfterEndTellsPeerDead, at a lost proxy's answer; not
    // where its own retry stopped (OwnRetryStoppedEnds): no answer comes.
    if (last_sequence_num == kInvalidSequenceNum && port->state != Port::kReceiving &&
        WaitsForAnswer(port) && !(stopped_at_basic_peer && port->history().own_event_retry)) {
      Remember(&ended_unanswered_, port_name, port->peer_node_name, port->peer_port_name,
               port->message_queue.next_sequence_num() - 1);
    }
  }
  if (peer_node_name == kInvalidNodeName) {
    // A closing a loss made: a new self that named itself straight hears it.
    OnObserveClosure(port_name, last_in_sequence, kInvalidNodeName, kObserveClosureFlagMadeByLoss);
    EndBasicProxy(basic_referrer);
    // loss.h, BrokenChainEndsPointersHere.
    if (ended_here.peer_node_name != kInvalidNodeName) {
      DestroyAllPortsWithPeer(name_, port_name, /*peer_stands=*/true,
                              /*told_by_its_node=*/false, &ended_here);
    }
    // loss.h, BrokenChainEndsPointersHere, the proxy's event; not ahead of
    // a closing held here for a self of the basic forms (BasicSelfHeldHere),
    // nor of this port's own, on its way to its peer here (BasicSelfHeldHere,
    // closing on its way).
    if (announce_for_other_end && !AnnouncedDeadHere(port_name) &&
        !BasicSelfHeldHere(port_name, ended_here.peer_node_name == name_
                                          ? ended_here.peer_port_name
                                          : kInvalidPortName)) {
      AnnounceDeadProxy(name_, port_name);
    }
    return OK;
  }
  if (try_remove_proxy)
    TryRemoveProxy(port_ref);
  if (!held_behind_buffered) {
    ForwardObserveClosure(peer_node_name, peer_port_name, last_in_sequence,
                          kObserveClosureFlagMadeByLoss);
  }
  // loss.h, OwnRetryStoppedEnds, peer here.
  if (selfs_peer_here != kInvalidPortName) {
    AnnounceDeadProxy(name_, selfs_peer_here);
    EndPeerPastStoppedRetry(selfs_peer_here, port_name);
  }
  EndBasicProxy(basic_referrer);
  // Nobody round the cycle pointed at the lost proxy: no port will re-point
  // past this one, and it goes as a dead proxy does.
  if (last_sequence_num == kInvalidSequenceNum)
    return EndProxyOfEndedPipe(port_ref);
  return OK;
}

// loss.h, OwnRetryStoppedEnds, peer re-pointed past.
void Node::EndPeerPastStoppedRetry(const PortName& peer_name, const PortName& proxy_name) {
  PortRef peer;
  if (GetPort(peer_name, &peer) != OK)
    return;
  PipeEnd points_at = {kInvalidNodeName, kInvalidPortName, 0};
  {
    base::AutoLock lock(peer.port()->lock);
    const Port* port = peer.port();
    if (port->state != Port::kReceiving || port->peer_closed ||
        (port->peer_node_name == name_ && port->peer_port_name == proxy_name) ||
        !IsBasicPeer(port->peer_node_name)) {
      return;
    }
    points_at = {port->peer_node_name, port->peer_port_name, 0};
  }
  DestroyAllPortsWithPeer(points_at.peer_node_name, points_at.peer_port_name,
                          /*peer_stands=*/true);
}

void Node::TellForwardedAll(const LockedPort& port, const PortName& port_name) {
  if (limited_to_basic_forms_)
    return;
  ObserveProxyEventData data = {};
  data.proxy_node_name = name_;
  data.proxy_port_name = port_name;
  data.proxy_to_node_name = port->peer_node_name;
  data.proxy_to_port_name = port->peer_port_name;
  data.flags = kObserveProxyFlagForwardedAll;
  ForwardObserveProxy(port->peer_node_name, port->peer_port_name, data);
}

int Node::OnProxyForwardedAll(const PortRef& port_ref, const ObserveProxyEventData& event) {
  std::vector<PipeEnd> ended;
  std::vector<ScopedMessage> unreadable_messages;
  bool remove = false;
  bool ended_in_sequence = false;
  {
    Port* port = port_ref.port();
    base::AutoLock lock(port->lock);
    if (port->state == Port::kClosed || port->state == Port::kUninitialized ||
        !CameFrom(port, event.proxy_node_name, event.proxy_port_name) ||
        !SpendRoutes(port, event.proxy_node_name, ForwardingRoute)) {
      return OK;
    }
    // loss.h, EndedAtBasicSelf, in sequence: what that proxy forwarded
    // came ahead of this.
    if (port->history().ends_at_referrers_word) {
      port->mutable_history().ends_at_referrers_word = false;
      const uint64_t in_sequence = port->message_queue.GetLastInSequenceNum();
      if (port->state == Port::kReceiving && port->last_sequence_num_to_receive > in_sequence) {
        port->last_sequence_num_to_receive = in_sequence;
        port->message_queue.TakeMessagesAfter(in_sequence, &unreadable_messages);
        ended_in_sequence = true;
      }
    }
    // Only a loss makes a port look at its gaps.
    if (port->has_lost_route)
      remove = EndAtGapOnlyLostRoutesFill(port, &ended, &unreadable_messages);
  }
  FinishEndingAtGap(port_ref, remove, ended, unreadable_messages);
  if (ended_in_sequence && !remove && ended.empty())
    delegate_->PortStatusChanged(port_ref);
  return OK;
}

// loss.h, the rule of this name.
void Node::SpendForwarderAnsweredHere(const PortName& self_name,
                                      const NodeName& proxy_node_name,
                                      const PortName& proxy_name,
                                      uint64_t last_sequence_num) {
  PortRef self;
  if (GetPort(self_name, &self) != OK)
    return;
  std::vector<PipeEnd> ended;
  std::vector<ScopedMessage> unreadable_messages;
  bool remove = false;
  {
    Port* port = self.port();
    base::AutoLock lock(port->lock);
    // Past all the answer counts, nothing is left to come by it.
    const NodeName& referrer_node = port->history().referring_node_name;
    if (port->state != Port::kReceiving ||
        (proxy_name != kInvalidPortName ? !IsReferrer(port, proxy_node_name, proxy_name)
                                        : referrer_node == kInvalidNodeName ||
                                              !IsBasicPeer(referrer_node)) ||
        port->message_queue.GetLastInSequenceNum() < last_sequence_num ||
        !SpendRoutes(port, proxy_name != kInvalidPortName ? proxy_node_name : referrer_node,
                     ForwardingRoute)) {
      return;
    }
    if (!port->has_lost_route)
      return;
    remove = EndAtGapOnlyLostRoutesFill(port, &ended, &unreadable_messages);
  }
  FinishEndingAtGap(self, remove, ended, unreadable_messages);
}

void Node::EndPipeAtProxy(const PortName& proxy_name,
                          bool self_hears_peer_dead,
                          bool closing_behind_word) {
  PipeEnd peer = {kInvalidNodeName, kInvalidPortName, 0};
  PipeEnd selfs_peer = {kInvalidNodeName, kInvalidPortName, 0};
  PortRef proxy;
  bool self_taken_up = true;
  bool self_given_peer = false;
  bool sent_and_forwarded = false;
  PipeEnd referrer = {kInvalidNodeName, kInvalidPortName, 0};
  uint64_t proxy_forwarded = 0;
  bool waits_for_answer = false;
  NodeName followed_from = kInvalidNodeName;
  if (GetPort(proxy_name, &proxy) == OK) {
    base::AutoLock lock(proxy.port()->lock);
    peer = PipeEndOf(proxy.port());
    proxy_forwarded = proxy.port()->message_queue.next_sequence_num() - 1;
    selfs_peer = {proxy.port()->history().basic_self_peer_node_name,
                  proxy.port()->history().basic_self_peer_port_name, 0};
    self_taken_up = proxy.port()->state != Port::kBuffering;
    self_given_peer = proxy.port()->history().self_given_peer_node_name != kInvalidNodeName;
    referrer = {proxy.port()->history().referring_node_name,
                proxy.port()->history().referring_port_name, 0};
    // SelfDeadAheadOfPeerBeside, announced, not past what was forwarded.
    const uint64_t first = proxy.port()->history().basic_self_first_sequence_num;
    const uint64_t first_sent = std::max(proxy.port()->history().first_sequence_num_sent_here,
                                         kInitialSequenceNum);
    sent_and_forwarded = proxy.port()->next_sequence_num_to_send > first_sent && first != 0 &&
                         proxy.port()->message_queue.next_sequence_num() != first;
    waits_for_answer = WaitsForAnswer(proxy.port());
    followed_from = proxy.port()->history().basic_self_peer_followed_from;
  }
  // The self's peer, when here.
  PortRef selfs_peer_port;
  if (selfs_peer.peer_node_name == name_)
    GetPort(selfs_peer.peer_port_name, &selfs_peer_port);
  // The self's peer here, pointing at the self, sent it all by this node,
  // through this proxy or straight behind it: a closing counts only what
  // the proxy forwarded, and the self, ended alone at that peer's death,
  // keeps what came (SelfsPeerHere).
  if (!self_hears_peer_dead && selfs_peer_port.port() && IsBasicPeer(peer.peer_node_name)) {
    base::AutoLock lock(selfs_peer_port.port()->lock);
    const Port* port = selfs_peer_port.port();
    self_hears_peer_dead = port->state == Port::kReceiving &&
                           port->peer_node_name == peer.peer_node_name &&
                           port->peer_port_name == peer.peer_port_name;
    // SelfsPeerHere, moved on.
    if (!self_hears_peer_dead && MovedOn(port) &&
        port->history().self_given_peer_node_name == peer.peer_node_name &&
        port->history().self_given_peer_port_name == peer.peer_port_name &&
        port->next_sequence_num_to_send - 1 > proxy_forwarded) {
      self_hears_peer_dead = true;
    }
  }
  // The ports here naming the self, looked up once for two rules. One
  // come since, pointing at the self, sent it straight past what the proxy
  // forwarded (SelfsPeerHere, come since). The other side's proxies whose
  // new selves went beside the self (OtherEndBesideSelf): the self may point
  // at either, both ends on that node sending each other straight what no
  // proxy counts.
  std::vector<PipeEnd> other_ends;
  if (IsBasicPeer(peer.peer_node_name)) {
    const bool ask_come_since = !self_hears_peer_dead && proxy.port();
    uint64_t forwarded = 0;
    if (ask_come_since) {
      base::AutoLock lock(proxy.port()->lock);
      forwarded = proxy.port()->message_queue.next_sequence_num() - 1;
    }
    bool come_since = false;
    base::AutoLock ports_lock(ports_lock_);
    std::vector<NamedPort> naming =
        PortsNamingPort_Locked(peer.peer_node_name, peer.peer_port_name, false);
    // And those naming the proxy this one came from there
    // (OtherEndBesideSelf, earlier self), each port once: one naming both
    // would add its ends twice.
    if (referrer.peer_node_name == peer.peer_node_name) {
      // The first list comes sorted by name (PortsByNode::NamingPort).
      const size_t first_list = naming.size();
      const auto by_name = [](const NamedPort& a, const NamedPort& b) { return a.first < b.first; };
      for (auto& entry : PortsNamingPort_Locked(referrer.peer_node_name, referrer.peer_port_name,
                                                false)) {
        if (!std::binary_search(naming.begin(), naming.begin() + first_list, entry, by_name))
          naming.push_back(std::move(entry));
      }
    }
    for (const auto& entry : naming) {
      if (entry.first == proxy_name)
        continue;
      base::AutoLock lock(entry.second->lock);
      const Port* port = entry.second.get();
      if (ask_come_since && port->state == Port::kReceiving &&
          port->peer_node_name == peer.peer_node_name &&
          port->peer_port_name == peer.peer_port_name &&
          port->next_sequence_num_to_send - 1 > forwarded) {
        come_since = true;
      }
      // OtherEndBesideSelf, earlier self: given the proxy this one came
      // from on the self's node, that self sends ours through it.
      const bool given_self = port->history().basic_self_peer_node_name == peer.peer_node_name &&
                              port->history().basic_self_peer_port_name == peer.peer_port_name;
      const bool given_earlier_self =
          referrer.peer_node_name == peer.peer_node_name &&
          port->history().basic_self_peer_node_name == referrer.peer_node_name &&
          port->history().basic_self_peer_port_name == referrer.peer_port_name;
      if (MovedOn(port) && port->peer_node_name == peer.peer_node_name &&
          (given_self || given_earlier_self)) {
        other_ends.push_back({name_, entry.first, 0});
        other_ends.push_back({port->peer_node_name, port->peer_port_name, 0});
      }
    }
    if (come_since)
      self_hears_peer_dead = true;
  }
  if (!other_ends.empty())
    self_hears_peer_dead = true;
  // A peer of the basic forms that has moved on to this node since, a
  // proxy there that the closing removes, is announced dead ahead of it, to
  // its node straight too: a port there may be re-pointed past this proxy
  // at that one. Its new self goes with this node. One still an end is told
  // first: it hears of the end from the closing alone.
  const bool basic_peer = IsBasicPeer(peer.peer_node_name) &&
                          HasPortFrom(peer.peer_node_name, peer.peer_port_name);
  // The proxy first: a port there re-pointed past it at that peer between
  // the two would hear neither.
  if (basic_peer) {
    AnnounceDeadProxy(name_, proxy_name);
    AnnounceDeadTellingItsNode(peer.peer_node_name, peer.peer_port_name);
  }
  bool selfs_peer_closed_here = false;
  bool announce_peer_beside = false;
  if (self_hears_peer_dead && selfs_peer.peer_node_name != kInvalidNodeName &&
      peer.peer_node_name != kInvalidNodeName) {
    // That peer beside the self, which its node does not end at its own
    // death: the self's goes ahead, straight (SelfDeadAheadOfPeerBeside).
    // SelfDeadAheadOfPeerBeside, not taken up: then behind that peer's.
    const bool self_beside = !basic_peer && selfs_peer.peer_node_name == peer.peer_node_name &&
                             IsBasicPeer(peer.peer_node_name);
    if (self_beside && self_taken_up) {
      delegate_->ForwardMessage(peer.peer_node_name,
                                NewDeadProxyEvent(peer.peer_node_name, peer.peer_port_name));
    }
    delegate_->ForwardMessage(peer.peer_node_name, NewDeadProxyEvent(selfs_peer.peer_node_name,
                                                                     selfs_peer.peer_port_name));
    if (self_beside && !self_taken_up) {
      delegate_->ForwardMessage(peer.peer_node_name,
                                NewDeadProxyEvent(peer.peer_node_name, peer.peer_port_name));
    }
    announce_peer_beside = self_beside && !sent_and_forwarded;
    // SelfsPeerHearsSelfDead: pointing at the self, that peer ends with no
    // closing past what the self refused; not where the self was given a
    // peer it may have moved on to unseen.
    if (selfs_peer.peer_node_name != name_ && selfs_peer.peer_node_name != peer.peer_node_name &&
        !self_given_peer && PeerReadsExtendedEvents(selfs_peer.peer_node_name) &&
        !IsLost(selfs_peer.peer_node_name)) {
      delegate_->ForwardMessage(selfs_peer.peer_node_name,
                                NewDeadProxyEvent(peer.peer_node_name, peer.peer_port_name));
    }
    // DeadSelfsPeerClosesItsSide: behind that word, the other side's
    // proxies here in front of that peer, or it moved on from here, close
    // toward its later self, which hears of the end from nobody else; not
    // where the self moved on here, pointing at that peer, nor toward one
    // that would pass the self back a closing counting what it refused.
    std::vector<PortName> other_side;
    if (!basic_peer) {
      if (selfs_peer.peer_node_name != peer.peer_node_name &&
          IsBasicPeer(selfs_peer.peer_node_name)) {
        other_side = ProxiesHereFeeding(selfs_peer, proxy_name, /*open_only=*/true);
      }
      if (selfs_peer_port.port() && selfs_peer.peer_port_name != proxy_name) {
        base::AutoLock lock(selfs_peer_port.port()->lock);
        const Port* port = selfs_peer_port.port();
        // DeadSelfsPeerClosesItsSide, later self beside the self.
        const bool came_from_lost =
            std::any_of(port->routes.begin(), port->routes.end(),
                        [](const Port::Route& route) { return route.forwarder && route.lost; });
        if (MovedOn(port) && !port->peer_closed && IsBasicPeer(port->peer_node_name) &&
            !(port->peer_node_name == peer.peer_node_name && came_from_lost)) {
          other_side.push_back(selfs_peer.peer_port_name);
          selfs_peer_closed_here = true;
        }
      }
    }
    for (const PortName& name : other_side)
      OnObserveClosure(name, 0);
    // LaterSelfHereEnds: the self moved on here, and its later self here,
    // pointing at that peer too, hears nothing of a word sent to the self's
    // node alone.
    if (basic_peer && PeerReadsExtendedEvents(selfs_peer.peer_node_name)) {
      // LaterSelfHereEnds, peer gone to the self.
      EndLaterSelvesHere(peer, selfs_peer, other_ends.empty() ? proxy_forwarded : 0);
    }
    for (const PipeEnd& end : other_ends) {
      if (end.peer_node_name != selfs_peer.peer_node_name ||
          end.peer_port_name != selfs_peer.peer_port_name) {
        delegate_->ForwardMessage(peer.peer_node_name,
                                  NewDeadProxyEvent(end.peer_node_name, end.peer_port_name));
      }
    }
    // OtherEndBesideSelf, here: told dead there, that proxy goes, ending
    // the ports naming it alone; no closing comes toward it after.
    for (const PipeEnd& end : other_ends) {
      PortRef here;
      if (end.peer_node_name == name_ && GetPort(end.peer_port_name, &here) == OK)
        EndProxyOfEndedPipe(here, peer.peer_node_name);
    }
    // SelfDeadAheadOfPeerBeside, announced, in order: ahead of a closing
    // behind the word, else behind every word this end sends.
    if (closing_behind_word && announce_peer_beside) {
      announce_peer_beside = false;
      AnnounceDeadProxy(selfs_peer.peer_node_name, selfs_peer.peer_port_name);
    }
    // SelfsPeerBesideIt, given: the closing follows the word, toward a self
    // that may have moved on unseen.
    if (closing_behind_word)
      OnObserveClosure(proxy_name, 0);
  } else {
    OnObserveClosure(proxy_name, 0);
    // Its self's peer on the self's node, sending here still, passes the
    // closing back counting what went with this proxy's end
    // (ClosingAgainPastEnd).
    if (proxy.port() && !basic_peer && IsBasicPeer(peer.peer_node_name) &&
        selfs_peer.peer_node_name == peer.peer_node_name) {
      uint64_t last;
      {
        base::AutoLock lock(proxy.port()->lock);
        last = proxy.port()->last_sequence_num_to_receive;
      }
      Remember(&ended_before_basic_self_, proxy_name, peer.peer_node_name, peer.peer_port_name,
               last);
    }
  }
  // loss.h, ClosingAtAnswerAfterSelfAlone: the answer says how many the
  // other side sent it, and OnAnswerAfterEnd closes after what went on. Not
  // where the self's peer, or the node it was followed from, is lost: the
  // self's node may have ended it alone there short of what came after.
  if (self_hears_peer_dead && waits_for_answer && IsBasicPeer(peer.peer_node_name) &&
      selfs_peer.peer_node_name != kInvalidNodeName && !IsLost(selfs_peer.peer_node_name) &&
      (followed_from == kInvalidNodeName || !IsLost(followed_from))) {
    Remember(&ended_unanswered_, proxy_name, peer.peer_node_name, peer.peer_port_name,
             proxy_forwarded);
  }
  EndProxyAtItsClosing(proxy_name, peer, basic_peer);
  // The self's peer here, told dead to the self's node, ended: the self
  // may have moved on, its later self pointing at that port
  // (SelfsPeerHere, announced).
  if (self_hears_peer_dead && selfs_peer.peer_node_name == name_ &&
      peer.peer_node_name != kInvalidNodeName) {
    bool ended = false;
    if (selfs_peer_port.port()) {
      base::AutoLock lock(selfs_peer_port.port()->lock);
      const Port* port = selfs_peer_port.port();
      ended = port->state == Port::kReceiving && port->peer_closed;
    }
    // DeadSelfsPeerClosesItsSide, announced: so too that peer, a proxy
    // closed here behind the word: the self's later self may point at it,
    // and its closing goes on toward its own later self.
    if ((ended || selfs_peer_closed_here) && !AnnouncedDeadHere(selfs_peer.peer_port_name))
      AnnounceDeadAndEndHere(name_, selfs_peer.peer_port_name);
  }
  // SelfDeadAheadOfPeerBeside, announced.
  if (announce_peer_beside)
    AnnounceDeadProxy(selfs_peer.peer_node_name, selfs_peer.peer_port_name);
}

std::vector<PortName> Node::PeersPassedBesideBasicSelf(const NodeName& node_name,
                                                       const PortName& self) {
  std::vector<PortName> peers;
  base::AutoLock ports_lock(ports_lock_);
  for (const auto& entry : PortsNamingPort_Locked(node_name, self, false)) {
    base::AutoLock lock(entry.second->lock);
    const Port* port = entry.second.get();
    const Port::History& history = port->history();
    if (port->state != Port::kReceiving && port->peer_node_name == node_name &&
        port->peer_port_name == self && history.basic_self_peer_node_name == node_name &&
        history.basic_self_peer_port_name != self) {
      peers.push_back(history.basic_self_peer_port_name);
    }
  }
  return peers;
}

std::vector<PortName> Node::ProxiesHereFeeding(const PipeEnd& end,
                                               const PortName& other_than,
                                               bool open_only) {
  std::vector<PortName> proxies;
  base::AutoLock ports_lock(ports_lock_);
  for (const auto& entry : PortsNamingPort_Locked(end.peer_node_name, end.peer_port_name, false)) {
    if (entry.first == other_than)
      continue;
    base::AutoLock lock(entry.second->lock);
    const Port* port = entry.second.get();
    if (MovedOn(port) && !(open_only && port->peer_closed) &&
        port->peer_node_name == end.peer_node_name && port->peer_port_name == end.peer_port_name) {
      proxies.push_back(entry.first);
    }
  }
  return proxies;
}

void Node::EndLaterSelvesHere(const PipeEnd& self,
                              const PipeEnd& selfs_peer,
                              uint64_t forwarded_to_self) {
  std::vector<PortRef> later_selves;
  {
    base::AutoLock ports_lock(ports_lock_);
    for (const auto& entry :
         PortsNamingPort_Locked(self.peer_node_name, self.peer_port_name, false)) {
      base::AutoLock lock(entry.second->lock);
      const Port* port = entry.second.get();
      if (port->state == Port::kReceiving && !port->peer_closed &&
          CameFrom(port, self.peer_node_name, self.peer_port_name) &&
          port->peer_node_name == selfs_peer.peer_node_name &&
          port->peer_port_name == selfs_peer.peer_port_name) {
        later_selves.push_back(PortRef(entry.first, entry.second));
      }
    }
  }
  for (const PortRef& later_self : later_selves) {
    std::vector<PipeEnd> ended;
    std::vector<ScopedMessage> unreadable;
    {
      base::AutoLock lock(later_self.port()->lock);
      if (later_self.port()->peer_closed)
        continue;
      EndAfterInSequence(later_self.port(), &ended, &unreadable);
      // The self, a proxy there announced dead in its node's stead, goes
      // at a closing after what it forwarded: its own event, passed on to
      // that peer, finds the pipe ended and is never answered.
      // LaterSelfHereEnds, what came: what it read, or all the proxy here
      // forwarded the self, when more.
      PipeEnd self_proxy = BasicReferrerOf(later_self.port());
      self_proxy.last_sequence_num_sent =
          std::max(self_proxy.last_sequence_num_sent, forwarded_to_self);
      if (self_proxy.peer_node_name != kInvalidNodeName)
        ended.push_back(self_proxy);
    }
    FinishEndingAtGap(later_self, /*remove=*/false, ended, unreadable);
  }
}

bool Node::HasPortFrom(const NodeName& node_name, const PortName& port_name) {
  base::AutoLock ports_lock(ports_lock_);
  // Such a port names the proxy it came from.
  return AnyPortNaming_Locked(node_name, port_name, [&](const Port& port) {
    return port.state != Port::kClosed && CameFrom(&port, node_name, port_name);
  });
}

bool Node::CameOpenFromPointingHere(const Port& port,
                                    const NodeName& node_name,
                                    const PortName& port_name) const {
  return port.state == Port::kReceiving && !port.peer_closed && !port.history().came_ended &&
         CameFrom(&port, node_name, port_name) && port.peer_node_name == name_;
}

bool Node::PortCameOpenFrom(const NodeName& node_name,
                            const PortName& port_name,
                            const PortName& peer) {
  if (node_name == name_ || !IsBasicPeer(node_name))
    return false;
  base::AutoLock ports_lock(ports_lock_);
  return AnyPortNaming_Locked(node_name, port_name, [&](const Port& port) {
    return CameOpenFromPointingHere(port, node_name, port_name) && port.peer_port_name == peer;
  });
}

std::unordered_set<PortName, KeyedNameHash> Node::PeersOfPortsCameOpenFrom(
    const NodeName& node_name,
    const PortName& port_name) {
  const bool basic = node_name != name_ && IsBasicPeer(node_name);
  base::AutoLock ports_lock(ports_lock_);
  std::unordered_set<PortName, KeyedNameHash> peers(0, ports_.hash_function());
  if (!basic)
    return peers;
  for (const auto& entry : PortsNamingPort_Locked(node_name, port_name, false)) {
    base::AutoLock lock(entry.second->lock);
    if (CameOpenFromPointingHere(*entry.second, node_name, port_name))
      peers.insert(entry.second->peer_port_name);
  }
  return peers;
}

void Node::EndProxyAtItsClosing(const PortName& proxy_name,
                                const PipeEnd& peer,
                                bool peer_announced,
                                bool told_dead) {
  PortRef proxy;
  // It passed the event naming it on to a peer on its self's node, which
  // that event re-points at it: that node hears its death straight too,
  // behind the event, where the broadcast by the broker may come ahead of
  // it and leave that peer waiting (DeadProxyToldBehindItsEvent).
  bool passed_its_event_there = false;
  if (GetPort(proxy_name, &proxy) == OK) {
    {
      base::AutoLock lock(proxy.port()->lock);
      const Port::History& history = proxy.port()->history();
      // Or to its self there, which passes it on to its own peer beside it
      // (DeadProxyToldBehindItsEvent, to the self).
      passed_its_event_there =
          !peer_announced && history.referrer_event_came &&
          (!history.referrer_event_passed_to_self ||
           history.basic_self_peer_node_name == peer.peer_node_name) &&
          history.referrer_event_passed_to == peer.peer_node_name;
    }
    EndProxyOfEndedPipe(proxy);
  } else if (!told_dead) {
    // Gone at the closing: a port here still pointing at it hears nothing
    // of the broadcast either.
    AnnounceDeadAndEndHere(name_, proxy_name);
  }
  // A port re-pointed past the proxy at its peer, which the closing may
  // have removed as a proxy there, would wait on it for ever: that peer is
  // announced dead too, after this one (or, moved on here, ahead of the
  // closing: EndPipeAtProxy), and ports here pointing at it end.
  if (peer_announced) {
    EndPortsPointingAtDeadProxy(peer.peer_node_name, peer.peer_port_name);
  } else if (IsBasicPeer(peer.peer_node_name)) {
    if (passed_its_event_there)
      delegate_->ForwardMessage(peer.peer_node_name, NewDeadProxyEvent(name_, proxy_name));
    AnnounceDeadProxy(peer.peer_node_name, peer.peer_port_name);
    DestroyAllPortsWithPeer(peer.peer_node_name, peer.peer_port_name, /*peer_stands=*/true);
  }
}

int Node::EndProxyOfEndedPipe(const PortRef& port_ref, const NodeName& node_told) {
  std::vector<ScopedMessage> unreadable_messages;
  std::unique_ptr<std::pair<NodeName, ScopedMessage>> owed;
  PipeEnd basic_referrer = {kInvalidNodeName, kInvalidPortName, 0};
  bool referrer_may_point_here = false;
  std::vector<PeerLoss::DeathToTell> told_straight;
  {
    base::AutoLock ports_lock(ports_lock_);
    Port* port = port_ref.port();
    base::AutoLock lock(port->lock);
    if (port->state != Port::kBuffering && port->state != Port::kProxying)
      return OK;
    // Not re-pointed past, the proxy it left may still point at it.
    referrer_may_point_here = !RePointedPast(port);
    // What it holds is for an end that takes nothing more; whoever still
    // points at it hears of its end as of a dead proxy's.
    port->state = Port::kClosed;
    port->message_queue.TakeMessagesAfter(0, &unreadable_messages);
    owed = std::move(port->send_on_proxy_removal);
    // SelfsEventPassedBack, gone as dead: its sender there, re-pointed at
    // the self by this proxy's event, hears of the end from nobody else.
    if (owed && port->history().selfs_event_passed_from != kInvalidNodeName) {
      TellProxyThenSelfDead(port->history().selfs_event_passed_from, port_ref.name(), *port,
                            &told_straight);
    }
    basic_referrer = BasicReferrerOf(port);
    if (port->history().referring_node_name != kInvalidNodeName)
      port->mutable_history().referring_node_name = kInvalidNodeName;
    ErasePort_Locked(port_ref.name());
  }
  if (owed)
    delegate_->ForwardMessage(owed->first, std::move(owed->second));
  TellDeaths(told_straight);
  if (node_told == kInvalidNodeName) {
    AnnounceDeadAndEndHere(name_, port_ref.name());
  } else {
    AnnounceDeadProxy(name_, port_ref.name());
    DestroyAllPortsWithPeer(name_, port_ref.name());
  }
  // DeadProxyToldToBasicReferrer: ahead of the closing, which lets the
  // proxy left there go unannounced; not again to a node told already.
  if (referrer_may_point_here && basic_referrer.peer_node_name != kInvalidNodeName &&
      basic_referrer.peer_node_name != node_told) {
    delegate_->ForwardMessage(basic_referrer.peer_node_name,
                              NewDeadProxyEvent(name_, port_ref.name()));
  }
  EndBasicProxy(basic_referrer);
  ClosePortsCarried(this, unreadable_messages);
  return OK;
}

bool Node::IsLocalCycleWithoutPeer(const PortName& start,
                                   const NodeName& peer_node_name,
                                   const PortName& peer_port_name) {
  base::AutoLock ports_lock(ports_lock_);
  PortName current = start;
  // A cycle cannot be longer than the node's ports.
  for (size_t steps = 0; steps <= ports_.size(); ++steps) {
    scoped_refptr<Port> port = GetPort_Locked(current);
    if (!port)
      return false;
    NodeName next_node;
    {
      base::AutoLock lock(port->lock);
      if (port->peer_node_name == peer_node_name && port->peer_port_name == peer_port_name)
        return false;
      next_node = port->peer_node_name;
      current = port->peer_port_name;
    }
    if (next_node != name_)
      return false;
    if (current == start)
      return true;
  }
  return false;
}

std::unordered_set<PortName, KeyedNameHash> Node::LocalPeersAmong_Locked(
    const std::vector<NamedPort>& ports) {
  // Keyed as the node's ports: a peer names them.
  std::unordered_set<PortName, KeyedNameHash> peers(0, ports_.hash_function());
  for (const auto& candidate : ports) {
    for (auto& entry : PortsNamingPort_Locked(name_, candidate.first, false)) {
      Port* port = entry.second.get();
      base::AutoLock lock(port->lock);
      if (port->state != Port::kUninitialized && port->peer_node_name == name_ &&
          port->peer_port_name == candidate.first) {
        peers.insert(port->peer_port_name);
        break;
      }
    }
  }
  return peers;
}

void Node::DestroyAllPortsWithPeerInBasicForms(const NodeName& node_name,
                                               const PortName& port_name) {
  std::vector<PortRef> ports_to_notify;
  std::vector<PortName> dead_proxies;
  std::vector<ScopedMessage> unreadable_messages;
  {
    base::AutoLock ports_lock(ports_lock_);
    for (const auto& entry : port_name == kInvalidPortName
                                 ? PortsNaming_Locked(node_name)
                                 : PortsNamingPort_Locked(node_name, port_name, false)) {
      Port* port = entry.second.get();
      base::AutoLock lock(port->lock);
      if (port->state == Port::kUninitialized || port->peer_node_name != node_name ||
          (port_name != kInvalidPortName && port->peer_port_name != port_name)) {
        continue;
      }
      // As an immediate closure: what has not come in sequence never will.
      if (!port->peer_closed) {
        port->peer_closed = true;
        port->last_sequence_num_to_receive = port->message_queue.next_sequence_num() - 1;
        if (port->state == Port::kReceiving)
          ports_to_notify.push_back(PortRef(entry.first, port));
      }
      if (port->state != Port::kReceiving) {
        dead_proxies.push_back(entry.first);
        port->message_queue.TakeMessagesAfter(0, &unreadable_messages);
      }
    }
    for (const PortName& proxy_name : dead_proxies) {
      ErasePort_Locked(proxy_name);
      DVLOG(2) << "Forcibly deleted port " << PortAt{proxy_name, name_};
    }
  }
  for (const PortRef& port_ref : ports_to_notify)
    delegate_->PortStatusChanged(port_ref);
  for (const PortName& proxy_name : dead_proxies) {
    delegate_->BroadcastMessage(NewDeadProxyEvent(name_, proxy_name));
    DestroyAllPortsWithPeerInBasicForms(name_, proxy_name);
  }
  ClosePortsCarried(this, unreadable_messages);
}

void Node::EndRepointedAtLost(const PortRef& port_ref,
                              const NodeName& node_name,
                              const PortName& port_name,
                              const NodeName& source,
                              bool self_told_all) {
  DestroyAllPortsWithPeer(node_name, port_name);
  // loss.h, EndedAtBasicSelf, told by its proxy: that port heard the end.
  if (source == kInvalidNodeName || PeerReadsExtendedEvents(source) || self_told_all)
    return;
  {
    Port* port = port_ref.port();
    base::AutoLock lock(port->lock);
    if (port->state != Port::kReceiving || !port->peer_closed ||
        port->peer_node_name != node_name || port->peer_port_name != port_name) {
      return;
    }
  }
  // The port that came from there, on a node of the basic forms, never
  // re-points this one past the lost peer, nor hears of the end: it
  // points at this port unseen.
  AnnounceDeadProxy(name_, port_ref.name());
}

void Node::DestroyAllPortsWithPeer(const NodeName& node_name,
                                   const PortName& port_name,
                                   bool peer_stands,
                                   bool told_by_its_node,
                                   const PipeEnd* ended_here) {
  if (limited_to_basic_forms_) {
    DestroyAllPortsWithPeerInBasicForms(node_name, port_name);
    return;
  }
  PeerLoss out;
  // loss.h, ClosesTowardSelfCameOpen, at the word: never toward a port here
  // or on a node that reads more. Its other marks are read after the walk,
  // which may let one go.
  const bool closes_toward_came_open =
      port_name != kInvalidPortName && node_name != name_ && !PeerReadsExtendedEvents(node_name);
  {
    base::AutoLock ports_lock(ports_lock_);
    const bool node_lost = port_name == kInvalidPortName;
    // A proxy kept for its answer may wait on this node, or on one its event
    // went through: it goes now (DeadTargetToldAtAnswer, loss).
    if (node_lost) {
      for (const PortName& kept : kept_for_answer_) {
        auto it = ports_.find(kept);
        if (it != ports_.end()) {
          // What it took meanwhile is past the end: its ports go with it.
          {
            base::AutoLock lock(it->second->lock);
            it->second->message_queue.TakeMessagesAfter(0, &out.unreadable_messages);
          }
          ErasePort_Locked(kept);
          out.dead_proxies_to_broadcast.push_back(kept);
        }
      }
      kept_for_answer_.clear();
      kept_at_.clear();
    }
    // A dead proxy touches the ports naming it, and the proxies that may
    // ask again (AskAgainAtDeadPort), alone.
    std::vector<NamedPort> naming =
        node_lost ? PortsNaming_Locked(node_name)
                  : PortsNamingPort_Locked(node_name, port_name, !ended_here);
    // Ports that a port here points at can still get messages from here;
    // that counts only for a gap. loss.h, BrokenChainEndsPointersHere: the
    // ports pointing at it alone, told under the same lock.
    bool has_gap = false;
    naming.erase(std::remove_if(naming.begin(), naming.end(),
                                [&](const NamedPort& entry) {
                                  base::AutoLock lock(entry.second->lock);
                                  const Port* port = entry.second.get();
                                  if (ended_here &&
                                      (port->peer_node_name != node_name ||
                                       port->peer_port_name != port_name ||
                                       (ended_here->peer_node_name == name_ &&
                                        ended_here->peer_port_name == entry.first))) {
                                    return true;
                                  }
                                  has_gap |= MayMissMessages(port);
                                  return false;
                                }),
                 naming.end());
    const std::unordered_set<PortName, KeyedNameHash> pointed_at =
        has_gap ? LocalPeersAmong_Locked(naming)
                : std::unordered_set<PortName, KeyedNameHash>(0, ports_.hash_function());
    for (const auto& entry : naming) {
      Port* port = entry.second.get();
      base::AutoLock lock(port->lock);
      // An uninitialised port has no peer yet.
      if (port->state == Port::kUninitialized)
        continue;
      const LossAt loss = {node_name, port_name, node_lost, pointed_at.count(entry.first) > 0,
                           peer_stands, told_by_its_node && !node_lost};
      // Its earlier self's proxy is the dead one: marked as heard, which
      // the memory of the dead may let go (GoesAsDeadProxy, basic).
      if (!node_lost && port->history().referring_node_name == node_name &&
          port->history().referring_port_name == port_name) {
        port->mutable_history().referrer_announced_dead = true;
      }
      if (node_lost) {
        MarkRoutesLostWithNode(loss, entry, &out);
        SpendBasicForwarderFedFromLost(loss, entry, &out);
      }
      // loss.h, ClosingBehindBufferedToBasic, self's peer dead: told here
      // or by its node, the word to the self leaves ahead of what this holds.
      if (!node_lost && !port->history().basic_self_came_closed &&
          (node_name == name_ || loss.told_by_its_node) &&
          port->state == Port::kBuffering &&
          port->peer_closed && IsBasicPeer(port->peer_node_name) &&
          port->history().basic_self_peer_node_name == node_name &&
          port->history().basic_self_peer_port_name == port_name) {
        port->last_sequence_num_to_receive = std::min(
            port->last_sequence_num_to_receive, port->message_queue.next_sequence_num() - 1);
        port->message_queue.TakeMessagesAfter(port->last_sequence_num_to_receive,
                                              &out.unreadable_messages);
      }
      if (EndProxyAtBasicSelfsDeadPeer(loss, entry, &out))
        continue;
      // Come with a peer on the node, moved on since: it goes as it would
      // have had it known the loss as it came (WrittenPastMemoryActsAsLost),
      // unless a live route starts at or before what it waits for (owed),
      // where the node was not its peer's or it sent nothing (peer).
      bool written_acts = false;
      if (const Port::History::WrittenPastMemory* written =
              node_lost ? WrittenPastMemory(port, node_name) : nullptr) {
        // Only what went while its peer was there, not to a later peer.
        const bool sent = written->peer && LastSentWhilePeerOn(port, node_name) > 0;
        written_acts = sent || LostRouteMayOwe(port);
        // Told again, that write is answered (WrittenPastMemoryGivenBack).
        ForgetWrittenPastMemory_Locked(entry.first, port, node_name);
      }
      if (written_acts && MovedOn(port) &&
          !loss.Takes(port->peer_node_name, port->peer_port_name)) {
        EndWithLostPeer(loss, entry, &out);
        // The self it forwards to hears the end after what it forwarded
        // (GoneProxyCountsForwarded).
        out.ended.push_back({port->peer_node_name, port->peer_port_name,
                             port->message_queue.next_sequence_num() - 1});
        EndProxyWithLostPeer(loss, entry, &out);
        continue;
      }
      // So too one still receiving, re-pointed since at a peer elsewhere
      // (WrittenPastMemoryActsAsLost, re-pointed, passed): that peer and the
      // proxy it left hear the end.
      if (written_acts && port->state == Port::kReceiving && !port->peer_closed &&
          !loss.Takes(port->peer_node_name, port->peer_port_name)) {
        // It or a self before it sent something: the number to send only
        // grows from the one it came with.
        EndAnnouncedInPlaceOfClosing(entry, port->next_sequence_num_to_send > 1, &out);
        TellReferrerPeerGone(loss, entry, &out);
        continue;
      }
      // Its peer is another: a route of it may be gone.
      if (!loss.Takes(port->peer_node_name, port->peer_port_name)) {
        if (EndRepointedPastAtBasicPeer(loss, entry, &out))
          continue;
        TellNewPeerWhatWentThroughLost(loss, entry, &out);
        AskAgainAtDeadPort(loss, entry, &out);
        if (!node_lost && !SpendRoutesOfDeadPort(loss, entry, &out))
          continue;
        EndAtGapLeftByLoss(loss, entry, &out);
        continue;
      }
      // Its peer is the one lost.
      // loss.h, DeadToldAgainAtPeersDeath.
      if (!loss.node_lost && port->state == Port::kReceiving && port->peer_closed &&
          port->history().announced_dead && loss.node_name != name_ &&
          IsBasicPeer(loss.node_name)) {
        out.deaths_told_straight.push_back({loss.node_name, name_, entry.first});
      }
      if (GoOnWithNamedSelf(loss, entry, &out))
        continue;
      const bool was_open = !port->peer_closed;
      EndWithLostPeer(loss, entry, &out);
      // loss.h, EndedAtDeadPeerAnswersBasicSelfsEvent, announced.
      if (!node_lost)
        port->mutable_history().peer_announced_dead = true;
      // loss.h, ClosesTowardSelfCameOpen, at the word.
      if (closes_toward_came_open && was_open && port->state == Port::kReceiving)
        out.ended_at_dead_peer.emplace_back(entry.first, port->next_sequence_num_to_send - 1);
      if (loss.node_lost && was_open && UntouchedEndAnnounced(port))
        out.untouched_ends.push_back(entry.first);
      if (port->state == Port::kReceiving) {
        TellReferrerPeerGone(loss, entry, &out);
        // loss.h, AnnouncePeersGivenToLost, later: not where the telling
        // waits (ReferrerEndsAtPeersLoss), its late announcement instead.
        if (was_open && port->history().given_to_lost_self) {
          port->mutable_history().given_to_lost_self = false;
          if (!port->history().referrer_ends_at_peers_loss)
            out.basic_peers_announced_after.push_back({name_, entry.first, 0});
        }
        TellNamedSelfOfEnd(loss, entry, &out);
      } else {
        EndProxyWithLostPeer(loss, entry, &out);
      }
    }
    for (const PortName& proxy_name : out.dead_proxies_to_broadcast) {
      ErasePort_Locked(proxy_name);
      DVLOG(2) << "Forcibly deleted port " << PortAt{proxy_name, name_};
    }
  }

  // loss.h, ClosesTowardSelfCameOpen, at the word: the ports come open
  // from the dead one looked up once for all the ports ended.
  if (!out.ended_at_dead_peer.empty()) {
    const std::unordered_set<PortName, KeyedNameHash> pointed_at =
        PeersOfPortsCameOpenFrom(node_name, port_name);
    for (const auto& ended : out.ended_at_dead_peer) {
      if (pointed_at.count(ended.first))
        ForwardObserveClosure(node_name, port_name, ended.second);
    }
  }
  FinishPeerLoss(&out);
}

// loss.h, MarkRoutesLostWithNode: a route at the lost node can send no
// more, and one the node named now has only a lost node's word.
void Node::MarkRoutesLostWithNode(const LossAt& loss,
                                  const NamedPort& entry,
                                  PeerLoss*) {
  Port* port = entry.second.get();
  for (Port::Route& route : port->routes) {
    if (route.node == loss.node_name) {
      route.lost = true;
      port->has_lost_route = true;
      port->has_lost_peer_route |= !route.forwarder;
    }
    if (route.told_by == loss.node_name)
      route.teller_lost = true;
  }
}

// loss.h, NoteBasicReferrerFedFrom: the route through it is spent.
void Node::SpendBasicForwarderFedFromLost(const LossAt& loss,
                                          const NamedPort& entry,
                                          PeerLoss* out) {
  Port* port = entry.second.get();
  if (port->history().basic_referrer_fed_from != loss.node_name)
    return;
  const bool written = WrittenPastMemory(port, loss.node_name) != nullptr;
  if (!SpendForwarder(port, port->history().referring_node_name) || !written)
    return;
  // WrittenPastMemoryActsAsLost: as FedFromLost would have, the node
  // known lost when named.
  if (EndsAtProxyFedFromLost(port))
    out->basic_self_closed.push_back(entry.first);
  else if (WaitsForAnswer(port))
    out->retries.push_back(RetryOf(LockedPort(port), entry.first));
}

// loss.h, the rules of this name, at an announcement or a loss. True
// when the pipe is to end at it (EndPipeAtProxy, once the locks are let
// go).
bool Node::EndProxyAtBasicSelfsDeadPeer(const LossAt& loss,
                                        const NamedPort& entry,
                                        PeerLoss* out) {
  Port* port = entry.second.get();
  // loss.h, AskerAnswersFromLost, and its self's peer lost with it.
  if (loss.node_lost && port->state == Port::kProxying && !port->remove_proxy_on_last_message &&
      port->history().asker_node_name == loss.node_name && IsBasicPeer(port->peer_node_name) &&
      !WaitsOnBasicSelfsPeer(port, loss.node_name)) {
    out->basic_self_closed.push_back(entry.first);
    return true;
  }
  // A proxy still waiting for its answer whose new self, on a node of the
  // basic forms, has the dead one, or one on the lost node, for its peer:
  // that node ends the self alone, or, re-pointing it there after it saw
  // the loss, leaves it waiting; the answer, which that peer would pass
  // on, never comes. When a node is lost, one whose self is not yet taken up
  // was closed ahead. Not where this node announces a live such peer it
  // told the end (StandingPeerPassesTheAnswer): that peer stands and passes
  // the proxy's event on, and the proxy, gone, would drop what the peer
  // sent it ahead of the answer, which the closing it passes on counts.
  // OwnEventDroppedAtDeadPeer: so too where the dead one is the peer the
  // self passed this proxy's own event on to.
  // OwnEventPassedToBasicSender: seen passed on beyond that peer, the
  // event is answered; kept for the answer, the proxy goes behind it.
  const Port::Route* passed_to = !loss.node_lost && WaitsForAnswer(port)
                                     ? LatestPeerRoute(port, /*live_only=*/true)
                                     : nullptr;
  if (passed_to && passed_to->node == port->history().own_event_passed_to_node_name &&
      passed_to->told_by == kInvalidNodeName && passed_to->node != name_ &&
      passed_to->node != loss.node_name &&
      port->history().basic_self_peer_node_name == loss.node_name &&
      port->history().basic_self_peer_port_name == loss.port_name && IsBasicPeer(passed_to->node) &&
      !IsLost(passed_to->node) && port->has_lost_route) {
    return false;
  }
  const bool own_event_dropped =
      !loss.node_lost && MovedOn(port) && !port->remove_proxy_on_last_message &&
      port->history().own_event_via_node_name == loss.node_name &&
      port->history().own_event_via_port_name == loss.port_name;
  if (!loss.peer_stands &&
      // EndProxyAtBasicSelfsDeadPeer, marked since: not once the self's
      // node is known to read the extended events.
      ((WaitsOnBasicSelfsPeer(port, loss.node_name) &&
        !PeerReadsExtendedEvents(port->peer_node_name) &&
        (loss.node_lost || port->history().basic_self_peer_port_name == loss.port_name)) ||
       (loss.node_lost && FollowedBasicSelfsPeerFrom(port, loss.node_name)) ||
       own_event_dropped)) {
    // BasicSelfTakenUpAfterDeath: the self, not yet taken up beside that
    // peer when that node announced it, never ended at it.
    if (loss.told_by_its_node && port->state == Port::kBuffering &&
        port->peer_node_name == loss.node_name) {
      out->basic_self_closed.push_back(entry.first);
    } else if (!loss.node_lost && MovedOn(port) &&
               port->history().basic_self_first_sequence_num != 0 &&
               port->message_queue.next_sequence_num() ==
                   port->history().basic_self_first_sequence_num &&
               port->history().basic_self_peer_node_name == port->peer_node_name &&
               port->history().basic_self_peer_node_name == loss.node_name &&
               port->history().basic_self_peer_port_name == loss.port_name) {
      // loss.h, BasicSelfsPeerDeadBesideIt.
      out->basic_self_ended_closing_too.push_back(entry.first);
    } else {
      out->basic_self_ended.push_back(entry.first);
    }
    return true;
  }
  // Ended before it moved on, it told that peer of the end, and the
  // closing may have gone with the node, the peer moved on unseen to such
  // a node, pointing here: it goes as a dead proxy does.
  if (loss.node_lost && MovedOn(port) &&
      port->peer_closed && port->remove_proxy_on_last_message &&
      port->history().basic_self_peer_node_name == loss.node_name) {
    port->mutable_history().peer_lost = true;
    // loss.h, HeldClosingToSelfOfLostPeer.
    if (port->state == Port::kBuffering)
      port->mutable_history().selfs_peer_lost_behind_held_closing = true;
  }
  return false;
}

// loss.h, the rules of this name. True when it ended.
bool Node::EndRepointedPastAtBasicPeer(const LossAt& loss,
                                       const NamedPort& entry,
                                       PeerLoss* out) {
  Port* port = entry.second.get();
  // Re-pointed past the dead proxy last, or one on the lost node, at a
  // peer of the basic forms: the proxy may have ended the pipe there,
  // and that peer, moved on, passes the closing on without telling
  // this port; the announcement may have gone with the node.
  if (port->state == Port::kReceiving && !port->peer_closed &&
      !port->history().previous_peers.empty() &&
      loss.Takes(port->history().previous_peers.back().node_name,
                 port->history().previous_peers.back().port_name) &&
      IsBasicPeer(port->peer_node_name)) {
    // That peer would wait for the last number sent, and what went
    // through the proxy may have gone with it, or, moved on, it passes the
    // closing on ahead of what it holds of what this port sent it straight:
    // it hears this port announced dead instead, ending after what it took,
    // and to its node straight, behind the events this port passed on to
    // it: one of them may re-point that peer here only after the broadcast
    // came.
    // Come from the lost node, that peer may point at the proxy this port
    // left there, re-pointed there after its node saw the loss, or past it
    // here only after the broadcast came: its node hears straight, ahead of
    // the broadcast, that the proxy is dead.
    if (EndAnnouncedInPlaceOfClosing(entry, port->next_sequence_num_to_send > 1, out) &&
        loss.node_lost && port->history().referring_node_name == loss.node_name) {
      out->deaths_told_straight.push_back(
          {port->peer_node_name, loss.node_name, port->history().referring_port_name});
    }
    // The proxy it left on such a node hears of the end as with the
    // peer's loss: moved on, this port's proxy goes once it has forwarded
    // all, and the event that one sends finds nobody to answer it.
    const PipeEnd referrer = LiveRemoteReferrerOf(port);
    if (IsBasicPeer(referrer.peer_node_name))
      TellReferrerPeerGone(loss, entry, out);
    return true;
  }
  return false;
}

// loss.h, the rule of this name.
void Node::TellNewPeerWhatWentThroughLost(const LossAt& loss,
                                          const NamedPort& entry,
                                          PeerLoss* out) {
  Port* port = entry.second.get();
  // Re-pointed past one on the lost node at a peer of the basic
  // forms, then past that one too: that peer, a proxy now, gets nothing
  // more than the lost node sent it, and waits for the rest, holding
  // what this port sent it straight behind. The peer hears what went
  // through the lost one, as of a lost proxy, and ends short of it.
  const std::vector<Port::PreviousPeer>& previous = port->history().previous_peers;
  if (loss.node_lost && port->state == Port::kReceiving && !port->peer_closed &&
      previous.size() >= 2 && previous[previous.size() - 2].node_name == loss.node_name &&
      IsBasicPeer(previous.back().node_name) &&
      PeerReadsExtendedEvents(port->peer_node_name)) {
    out->lost_proxy_acks.emplace_back(port->peer_node_name, port->peer_port_name,
                                      previous[previous.size() - 2].last_sequence_num);
  }
  // TellSelfOfGivenPeerWhatWentThroughLost: moved on, it passed that
  // peer's event on ahead of the loss.
  const Port::History& history = port->history();
  if (loss.node_lost && port->state != Port::kReceiving && !previous.empty() &&
      previous.back().node_name == loss.node_name &&
      history.given_peers_self_node_name != kInvalidNodeName) {
    out->lost_proxy_acks.emplace_back(history.given_peers_self_node_name,
                                      history.given_peers_self_port_name,
                                      previous.back().last_sequence_num);
  }
}

// loss.h, the rule of this name.
void Node::AskAgainAtDeadPort(const LossAt& loss,
                              const NamedPort& entry,
                              PeerLoss* out) {
  Port* port = entry.second.get();
  // A proxy still waiting for its answer asks again when a port on
  // a node its messages came from dies: its sender may have moved on
  // from there, the answer gone with a node this one never heard of.
  // So too when the dead one is the proxy it came from (ReferrerDeadAsksAgain):
  // nothing more comes by it, and the answer may have stopped where that
  // pipe ended. Not at its own death, though (OwnDeathAsksNotAgain).
  if (!loss.node_lost && WaitsForAnswer(port) &&
      !(loss.node_name == name_ && loss.port_name == entry.first) &&
      (MaySendFrom(port, loss.node_name, loss.port_name) ||
       CameFrom(port, loss.node_name, loss.port_name) ||
       (loss.node_name == name_ && port->history().carried_by == loss.port_name))) {
    out->retries.push_back(RetryOf(LockedPort(port), entry.first));
  }
}

// loss.h, the rule of this name: true when it spent a route, and then
// counts one lost.
bool Node::SpendRoutesOfDeadPort(const LossAt& loss,
                                 const NamedPort& entry,
                                 PeerLoss*) {
  Port* port = entry.second.get();
  // The dead proxy this port left forwards nothing more, nor does a
  // dead self it was re-pointed past send from where a lost node said
  // it might: what they would have sent is lost, and its gap may no
  // longer fill.
  if (!(CameFrom(port, loss.node_name, loss.port_name) &&
        SpendRoutes(port, loss.node_name, ForwardingRoute)) &&
      !SpendPeerRoutePassed(port, loss.node_name, loss.port_name, name_)) {
    return false;
  }
  port->has_lost_route = true;
  return true;
}

// loss.h, EndAtGapOnlyLostRoutesFill at a receiving port or a proxy, and
// the rules of this name: one re-pointed past already ends a peer of the
// basic forms in its node's stead.
void Node::EndAtGapLeftByLoss(const LossAt& loss,
                              const NamedPort& entry,
                              PeerLoss* out) {
  Port* port = entry.second.get();
  // The dead one is the proxy this port left on a node of the basic forms.
  const bool dead_basic_referrer = !loss.node_lost && IsBasicPeer(loss.node_name) &&
                                   CameFrom(port, loss.node_name, loss.port_name);
  // Receiving, its peer on such a node: pointing at that proxy, the peer
  // may have ended alone at the announcement, and re-pointed past it here
  // it tells this port nothing. The pipe ends after what came.
  const bool basic_sender_may_have_ended =
      port->state == Port::kReceiving && !port->peer_closed && dead_basic_referrer &&
      IsBasicPeer(port->peer_node_name);
  // Ended already at a closing that proxy passed on, which may have been
  // a loss's it could not mark, and kept from the peer on its node: that
  // peer, told nothing, would wait. Its node hears this port announced
  // dead, which ends no end it has.
  if (port->state == Port::kReceiving && port->peer_closed && dead_basic_referrer &&
      port->history().closing_kept_from_basic_peer &&
      port->peer_node_name != name_ && IsBasicPeer(port->peer_node_name)) {
    out->deaths_told_straight.push_back({port->peer_node_name, name_, entry.first});
    return;
  }
  // loss.h, LostSelfOwedEnds, at a loss: a forwarder that kept it waiting,
  // told its last number, for what a lost self did not send may be spent.
  const bool lost_self_owed = port->state == Port::kReceiving && port->peer_closed &&
                              WaitsForMore(port) && MissedMayHaveGoneWithLostSelf(port);
  // With every route gone that could fill its gap, what waits behind
  // it goes, and a receiving port's pipe ends after the last message
  // in sequence, though the peer is alive.
  if (basic_sender_may_have_ended || lost_self_owed ||
      !GapCanBeFilled(port, name_, loss.self_can_send) || ProxyWaitsInVain(port)) {
    if (port->state == Port::kReceiving) {
      // What its earlier selves sent a peer of the basic forms went by
      // other nodes, maybe lost, and that peer may have ended alone short
      // of it: it hears this port announced dead in place of the closing
      // (EarlierSelvesSentToBasicPeer), and its node straight.
      // So too what it sent by a proxy of the other side on a third node
      // (EarlierSelvesSentToBasicPeer, by a proxy elsewhere), and what it
      // sent itself to a peer that may have ended alone
      // (EndAtGapLeftByLoss, basic peer, sent).
      const bool announce = !port->peer_closed && port->peer_node_name != name_ &&
                            IsBasicPeer(port->peer_node_name) &&
                            (port->history().first_sequence_num_sent_here > 1 ||
                             port->history().sent_by_third_node ||
                             (basic_sender_may_have_ended &&
                              port->next_sequence_num_to_send > 1));
      EndAnnouncedInPlaceOfClosing(entry, announce, out);
    } else {
      NodeName parked_from, before;
      bool has_before;
      const bool sender_lost =
          port->message_queue.GetGap(&parked_from, &has_before, &before) &&
          parked_from == loss.node_name;
      PipeEnd end = EndProxyInFrontOfGap(port, &out->unreadable_messages);
      // Re-pointed past already, it need wait no more; what waited
      // behind the gap came from the lost node, where its sender was.
      // The proxy it left on a node of the basic forms may wait for
      // an answer that went with the loss too.
      if (RePointedPast(port)) {
        out->proxies_to_remove.push_back(PortRef(entry.first, port));
        if (BasicReferrerOf(port).peer_node_name != kInvalidNodeName)
          out->left_basic_proxy.push_back(entry.first);
        // Whoever was re-pointed past it points at a peer of the basic
        // forms, which passes the closing on and tells nobody behind
        // it: that peer is ended in its node's stead.
        if (IsBasicPeer(port->peer_node_name))
          out->basic_proxies.push_back(end);
        else
          out->ended.push_back(end);
      } else if (loss.node_lost && IsBasicPeer(port->peer_node_name) &&
                 port->history().basic_self_peer_node_name == port->peer_node_name &&
                 port->history().basic_self_peer_port_name != kInvalidPortName) {
        // loss.h, EndAtGapLeftByLoss, self's peer beside it: its node hears
        // that peer dead in place of the closing.
        out->basic_self_ended.push_back(entry.first);
      } else {
        // Going at once, it drops what it holds unforwarded: its closing
        // counts only what it forwarded (GoneProxyCountsForwarded).
        if (sender_lost) {
          end.last_sequence_num_sent =
              std::min(end.last_sequence_num_sent, port->message_queue.next_sequence_num() - 1);
        }
        // loss.h, SenderInFrontOfBasicPeerEnds.
        if (!sender_lost && IsBasicPeer(port->peer_node_name)) {
          // loss.h, SenderInFrontOfBasicPeerEnds, self followed past lost.
          if (loss.node_lost && port->history().basic_self_peer_followed_from == loss.node_name)
            out->basic_self_ended.push_back(entry.first);
          else if (!HoldClosingBehindBuffered(port, end.last_sequence_num_sent))
            out->basic_proxies.push_back(end);
        } else {
          EndOrHoldBehindBuffered(port, end, &out->ended);
        }
        if (sender_lost)
          out->proxies_gone.push_back(PortRef(entry.first, port));
      }
    }
  } else if (port->state == Port::kReceiving && (WaitsForMore(port) || MayMissMessages(port)) &&
             !loss.node_lost &&
             port->peer_node_name != name_ && IsBasicPeer(port->peer_node_name)) {
    // Its gap waits on its peer's node, which is not marked: lost past what
    // this node remembers, it is lost again as it is written to
    // (UnmarkedPeerNodeIsWrittenTo).
    out->peers_to_ask.push_back({PortRef(entry.first, port), port->peer_node_name,
                                 port->peer_port_name, kInvalidNodeName});
  }
}

// loss.h, LostSelfOwedEnds. In any state: a proxy holds the mark from that
// rule at a proxy or from before it moved on, where the same closing would
// end it, and, forwarding what comes in sequence, it ends after what it
// forwarded.
bool MissedMayHaveGoneWithLostSelf(const Port* port) {
  const NodeName& lost = port->history().adoptable_lost_node_name;
  const uint64_t first = port->history().adoptable_first_sequence_num;
  return lost != kInvalidNodeName &&
         (first == 0 || first > port->message_queue.GetLastInSequenceNum() + 1) &&
         !port->message_queue.HoldsParkedFrom(lost) &&
         std::none_of(port->routes.begin(), port->routes.end(), ForwardingRoute);
}

// loss.h, the rule of this name: true when the port went on with the self
// named.
bool Node::GoOnWithNamedSelf(const LossAt& loss,
                             const NamedPort& entry,
                             PeerLoss* out) {
  Port* port = entry.second.get();
  // A dead proxy carried only what this port sent. Where the peer's
  // new self named itself, the port is re-pointed there, as the
  // proxy's own event would have done, and that self learns what went;
  // what it did not send comes from where the last message in sequence
  // came from, while that node lives.
  const uint64_t first = port->history().adoptable_first_sequence_num;
  NodeName owed_from;
  const bool owed = first == 0 || first > port->message_queue.GetLastInSequenceNum() + 1;
  bool owed_can_come = !owed;
  if (owed && port->message_queue.GetLastInSequenceSource(&owed_from)) {
    // A message sent here names no source.
    if (owed_from == kInvalidNodeName)
      owed_from = name_;
    // The other side went from the node of the self the new one
    // replaced straight to it: only from there if it sent from there;
    // from elsewhere, it went on through nodes nobody named.
    const NodeName& replaced = port->history().adoptable_lost_node_name != kInvalidNodeName
                                   ? port->history().adoptable_lost_node_name
                                   : port->history().adoptable_proxy_node_name;
    // Nor from there once a later one came from there (OwedComesInOrder).
    NodeName parked_from, before;
    bool has_before = false;
    const bool parked_there =
        port->message_queue.GetGap(&parked_from, &has_before, &before) &&
        (parked_from == kInvalidNodeName ? name_ : parked_from) == owed_from;
    owed_can_come = !IsLost(owed_from) && owed_from == replaced && !parked_there;
  }
  // A proxy of the basic forms that the event named waits on an answer
  // that went with the dead one, and cannot ask again.
  const NodeName& named_proxy = port->history().adoptable_proxy_node_name;
  if (!loss.node_lost && port->state == Port::kReceiving && port->history().adoptable_goes_on &&
      !port->peer_closed && owed_can_come &&
      (named_proxy == kInvalidNodeName || PeerReadsExtendedEvents(named_proxy)) &&
      port->history().adoptable_node_name != kInvalidNodeName &&
      port->history().adoptable_node_name != loss.node_name &&
      !IsLost(port->history().adoptable_node_name)) {
    RePointAtNamedSelf(entry, first, out);
    return true;
  }
  return false;
}

void Node::RePointAtNamedSelf(const NamedPort& entry, uint64_t first, PeerLoss* out) {
  Port* port = entry.second.get();
  RememberPreviousPeer(port, name_, port->history().adoptable_node_name);
  port->peer_node_name = port->history().adoptable_node_name;
  port->peer_port_name = port->history().adoptable_port_name;
  AddRoute(port, port->peer_node_name, port->history().adoptable_told_by, false, first, false,
           SIZE_MAX, port->peer_port_name);
  UpdatePortsByNode(entry.first, port);
  port->mutable_history().adoptable_node_name = kInvalidNodeName;
  out->lost_proxy_acks.emplace_back(port->peer_node_name, port->peer_port_name,
                                    port->next_sequence_num_to_send - 1);
  // Whether the self still stands is asked of its node, not of what this
  // node remembers dead (NamedSelfIsAsked).
  const NodeName& told_by = port->history().adoptable_told_by;
  port->mutable_history().peer_named_by = told_by == kInvalidNodeName ? name_ : told_by;
  out->peers_to_ask.push_back(
      {PortRef(entry.first, port), port->peer_node_name, port->peer_port_name, told_by});
}

// loss.h, the rules of this name, and a proxy whose peer is lost, which
// then goes (EndProxyWithLostPeer): either ends after what it can read;
// NoteBasicSelfPointsHere, announced dead when it ends.
void Node::EndWithLostPeer(const LossAt& loss,
                           const NamedPort& entry,
                           PeerLoss* out) {
  Port* port = entry.second.get();
  // Treat the loss as an immediate closure: what has not arrived from
  // the peer is lost, but what is queued in sequence can still be read,
  // and so can what waits behind a gap another route can still fill. A
  // closure seen before may have promised more than can now come.
  port->mutable_history().peer_lost = true;
  // loss.h, CountKnownThroughBasicProxy.
  if (loss.node_lost)
    port->mutable_history().peer_node_lost = true;
  // The dead peer sends nothing more from its node (DeadPeerSendsNoMore),
  // and its gap waits on the routes left alone, looked at as they are spent.
  if (!loss.node_lost && port->state == Port::kReceiving)
    port->has_lost_route |= SpendRoutes(port, loss.node_name, PeerRoute);
  const uint64_t last = GapCanBeFilled(port, name_, loss.self_can_send)
                            ? port->message_queue.GetLastQueuedNum()
                            : port->message_queue.GetLastInSequenceNum();
  if (!port->peer_closed || port->last_sequence_num_to_receive > last)
    port->last_sequence_num_to_receive = last;
  // DeadPeerSendsNoMore, left waiting: with no peer route at the dead
  // peer's node spent, the port still counts a route lost while it waits
  // behind its gap, or a forwarder saying it forwarded all would leave it
  // waiting on nothing.
  if (!loss.node_lost && port->state == Port::kReceiving &&
      port->last_sequence_num_to_receive > port->message_queue.GetLastInSequenceNum()) {
    port->has_lost_route = true;
  }
  if (!port->peer_closed) {
    port->peer_closed = true;
    if (port->state == Port::kReceiving)
      out->ports_to_notify.push_back(PortRef(entry.first, port));
    // Such a self hears of the end from nobody: announced dead, the
    // port ends it after what it took. So may the other end, re-pointed
    // here by the event of the proxy this port left, which it passed on.
    if (port->state == Port::kReceiving && port->history().basic_self_points_here) {
      // Unless a proxy here forwards to that self (BasicSelfToldByProxyHere).
      const Port::History& history = port->history();
      if (history.basic_self_proxy_here != kInvalidPortName) {
        out->announced_ends_unless_told.push_back({entry.first, history.basic_self_proxy_here,
                                                   history.basic_self_node_name,
                                                   history.basic_self_port_name});
      } else {
        out->announced_ends.push_back(entry.first);
      }
    }
    else if (port->state == Port::kReceiving &&
             port->history().referrer_event_passed_to != kInvalidNodeName)
      out->announced_for_other_end.push_back(entry.first);
  }
  if (port->state == Port::kReceiving) {
    port->message_queue.TakeMessagesAfter(port->last_sequence_num_to_receive,
                                          &out->unreadable_messages);
  }
  // What the port parked came after all in front of it was sent: a live
  // route's node, asked, answers behind what it sent
  // (RouteNodeAnswersBehindWhatItSent).
  if (port->state == Port::kReceiving && port->message_queue.HasGap()) {
    std::vector<NodeName> asked;
    for (const Port::Route& route : port->routes) {
      if (route.forwarder || route.lost || route.spent || route.node == name_ ||
          std::find(asked.begin(), asked.end(), route.node) != asked.end() ||
          !PeerReadsExtendedEvents(route.node)) {
        continue;
      }
      asked.push_back(route.node);
      out->route_nodes_to_ask.emplace_back(PortRef(entry.first, port), route.node);
    }
  }
}

void Node::AskRouteNode(const PortRef& port_ref, const NodeName& node_name) {
  ObserveProxyEventData ask = {};
  ask.proxy_node_name = name_;
  ask.proxy_port_name = port_ref.name();
  ask.proxy_to_node_name = node_name;
  ask.proxy_to_port_name = port_ref.name();
  ask.flags = kObserveProxyFlagAskHeld;
  ForwardObserveProxy(node_name, port_ref.name(), ask);
}

// loss.h, RouteNodeAnswersBehindWhatItSent.
int Node::OnRouteNodeAnswered(const PortRef& port_ref, const NodeName& source) {
  std::vector<PipeEnd> ended;
  std::vector<ScopedMessage> unreadable_messages;
  std::vector<NodeName> basic_nodes;
  bool changed = false;
  {
    Port* port = port_ref.port();
    base::AutoLock lock(port->lock);
    if (port->state != Port::kReceiving || !port->history().peer_lost ||
        !SpendRoutes(port, source, [](const Port::Route& route) {
          return PeerRoute(route) && !route.lost && !route.spent;
        })) {
      return OK;
    }
    port->has_lost_route = true;
    const uint64_t last = port->last_sequence_num_to_receive;
    EndAtGapOnlyLostRoutesFill(port, &ended, &unreadable_messages);
    changed = port->last_sequence_num_to_receive != last;
    // A self of the basic forms that sent from its node points here, and
    // only an announcement tells it (RouteNodeAnswersBehindWhatItSent,
    // basic).
    for (const Port::Route& route : port->routes) {
      if (changed && PeerRoute(route) && !route.lost && IsBasicPeer(route.node) &&
          std::find(basic_nodes.begin(), basic_nodes.end(), route.node) == basic_nodes.end()) {
        basic_nodes.push_back(route.node);
      }
    }
  }
  ClosePortsCarried(this, unreadable_messages);
  TellPipesEnded(ended);
  if (!basic_nodes.empty()) {
    for (const NodeName& node : basic_nodes)
      delegate_->ForwardMessage(node, NewDeadProxyEvent(name_, port_ref.name()));
    AnnounceDeadAndEndHere(name_, port_ref.name());
  }
  if (changed || !ended.empty())
    delegate_->PortStatusChanged(port_ref);
  return OK;
}

// loss.h, the rules of this name.
void Node::TellReferrerPeerGone(const LossAt& loss,
                                const NamedPort& entry,
                                PeerLoss* out) {
  Port* port = entry.second.get();
  // The proxy this port left, waiting for an answer the lost peer
  // would have given, goes once it has forwarded what it holds.
  // A proxy on a node that reads the basic forms only hears it as
  // a closing after what this port reads; not when the port came with
  // its peer lost (ReferrerEndsAtPeersLoss).
  const PipeEnd referrer = LiveRemoteReferrerOf(port);
  if (referrer.peer_node_name != kInvalidNodeName) {
    if (PeerReadsExtendedEvents(referrer.peer_node_name)) {
      out->lost_proxy_acks.emplace_back(referrer.peer_node_name, referrer.peer_port_name,
                                        kLostProxyAckPeerGone);
    } else if (port->state == Port::kReceiving && loss.node_lost &&
               port->peer_node_name == loss.node_name && !port->history().referrer_event_came &&
               !port->history().came_ended &&
               !UntouchedEndAnnounced(port)) {
      // loss.h, ReferrerEndsAtPeersLoss, lost after.
      port->mutable_history().referrer_ends_at_peers_loss = true;
    } else if (!port->history().referrer_ends_at_peers_loss) {
      const PipeEnd end = {referrer.peer_node_name, referrer.peer_port_name,
                           port->last_sequence_num_to_receive};
      // loss.h, TellReferrerPeerGone, basic, told dead first.
      if (TellsReferrerDeadFirst(port)) {
        out->basic_proxies_of_dead.push_back({end, entry.first});
      } else {
        out->basic_proxies.push_back(end);
      }
      // loss.h, PassObserveProxyOn, announced, proxy ended here.
      port->mutable_history().referrer_ended_here = true;
      // It may forward more than it is told is the last, which this
      // port, once moved on or closed, no longer refuses. Once: the
      // ports the announcement ends may end this one again.
      if (!port->history().announced_dead)
        out->left_basic_proxy.push_back(entry.first);
    }
  }
}

// loss.h, the adopt of ObserveProxyStepAt: a lost proxy's new self kept
// (KeepNamedSelf), taken up at the loss; the rule of this name: a self
// named straight that the port does not go on with hears of the end
// through the proxy it replaced, marked as a loss's (TellSelfNamedAfterEnd,
// basic).
void Node::TellNamedSelfOfEnd(const LossAt& loss,
                              const NamedPort& entry,
                              PeerLoss* out) {
  Port* port = entry.second.get();
  // Named as the new self of the proxy the peer forwarded to, and
  // not gone with it (a dead proxy's node is not lost): the pipe's
  // closing goes there, and it learns what it may have lost with the
  // peer.
  if (port->history().adoptable_node_name != kInvalidNodeName &&
      port->history().adoptable_proxy_node_name == kInvalidNodeName &&
      !loss.Takes(port->history().adoptable_node_name, port->history().adoptable_port_name)) {
    RePointAtNamedSelf(entry, 0, out);
    out->ended.push_back(PipeEndOf(port));
  } else if (port->history().adoptable_node_name != kInvalidNodeName &&
             port->history().adoptable_proxy_node_name != kInvalidNodeName &&
             !loss.Takes(port->history().adoptable_proxy_node_name,
                         port->history().adoptable_proxy_port_name)) {
    // Named straight by a new self it does not go on with: the
    // closing goes through the proxy that self replaced, which waits
    // on an answer that went with the peer. A self here, that proxy on a
    // node of the basic forms, hears this port dead too
    // (NamedSelfHereHearsEndDead): the closing would count what went
    // with the peer.
    if (port->history().adoptable_node_name == name_ &&
        IsBasicPeer(port->history().adoptable_proxy_node_name)) {
      out->announced_instead.push_back(entry.first);
    }
    // The proxy is told the closing all the same: a self here pointing
    // elsewhere never ends at that death, and the proxy would be left
    // (NamedSelfHereHearsEndDead, closing too). Marked, it tells the one it
    // left on a node of the basic forms (TellSelfNamedAfterEnd, basic).
    out->ended.push_back(EndThroughReplacedProxy(port, port->history().adoptable_proxy_node_name,
                                                 port->history().adoptable_proxy_port_name,
                                                 port->history().adoptable_node_name));
    port->mutable_history().adoptable_node_name = kInvalidNodeName;
  }
}

// loss.h, CountKnownThroughBasicProxy.
Node::PipeEnd Node::EndThroughReplacedProxy(const Port* port,
                                            const NodeName& proxy_node,
                                            const PortName& proxy_port,
                                            const NodeName& self_node) {
  uint64_t last = port->next_sequence_num_to_send - 1;
  if (!PeerReadsExtendedEvents(proxy_node) && PeerReadsExtendedEvents(self_node)) {
    // Or as its flagged event found that peer gone, what it sent before
    // that event (CountKnownThroughBasicProxy, peer found gone).
    const uint64_t before_event = port->history().sent_before_flagged_event;
    if (port->history().peer_found_gone && before_event >= kInitialSequenceNum)
      last = std::min(last, before_event - 1);
    // A port made here and never re-pointed keeps its count: what it sent
    // that peer from the first may long since have got out of its node.
    const uint64_t first = FirstSentToPeer(port);
    if (port->history().peer_node_lost && first >= kInitialSequenceNum)
      last = std::min(last, first - 1);
  }
  return {proxy_node, proxy_port, last, kObserveClosureFlagMadeByLoss};
}

// loss.h, SenderGoneWithSelf: every route the other side sends by, straight
// or through a proxy of this port's earlier self, is on a lost node. Not at
// the routes' bound: a live one may have given way.
bool SenderGoneWithLoss(const Port* port) {
  if (port->routes.size() >= Port::kMaxRoutes)
    return false;
  bool named = false;
  for (const Port::Route& route : port->routes) {
    if (!route.lost && (!route.forwarder || !route.spent))
      return false;
    named |= !route.forwarder;
  }
  return named;
}

// loss.h, OwnEventPassedToBasicSender.
void Node::NoteOwnEventPassedTo(const PortName& proxy_name, const NodeName& node) {
  PortRef proxy_ref;
  if (GetPort(proxy_name, &proxy_ref) != OK)
    return;
  Port* proxy = proxy_ref.port();
  base::AutoLock lock(proxy->lock);
  if (!WaitsForAnswer(proxy))
    return;
  proxy->mutable_history().own_event_passed_to_node_name = node;
  if (!LatestPeerRouteAt(proxy, node)) {
    AddRoute(proxy, node, kInvalidNodeName, false);
    UpdatePortsByNode(proxy_name, proxy);
  }
}

// A proxy whose peer is lost goes as a dead one does, as the basic forms
// have it; loss.h, NoteBasicSelfPointsAtProxy and the rule of this name.
void Node::EndProxyWithLostPeer(const LossAt& loss,
                                const NamedPort& entry,
                                PeerLoss* out) {
  Port* port = entry.second.get();
  // Its event, on its way to a sender of the basic forms, may re-point that
  // sender at the dead peer after the word: kept, the proxy tells it at the
  // answer (DeadTargetToldAtAnswer, sender's own).
  const Port::Route* sender = !loss.node_lost && WaitsForAnswer(port)
                                   ? LatestPeerRoute(port, /*live_only=*/true)
                                   : nullptr;
  const bool basic_sender = sender && sender->node != name_ && IsBasicPeer(sender->node) &&
                            !IsLost(sender->node);
  if (basic_sender && sender->node != port->peer_node_name &&
      sender->told_by == kInvalidNodeName && port->has_lost_route) {
    if (!kept_at_.count(entry.first)) {
      kept_at_[entry.first] = kept_for_answer_.insert(kept_for_answer_.end(), entry.first);
      out->kept_for_answer.push_back(entry.first);
    }
  } else {
    out->dead_proxies_to_broadcast.push_back(entry.first);
  }
  // loss.h, EndedAtBasicSelf, in sequence: said to the dead port; kept or
  // not, it forwards nothing more there.
  if (!loss.node_lost && loss.node_name != name_)
    out->forwarded_all_to_dead.push_back({entry.first, PipeEndOf(port)});
  // AnsweredAfterEndTellsPeerDead, peer's node lost: its event may have
  // gone on from that self, re-pointing the sender at it; only the answer
  // comes after, and it says nothing of what went before.
  // Kept apart where its sender was last seen on a lost node
  // (SenderGoneWithSelf).
  if (loss.node_lost && port->peer_node_name == loss.node_name && WaitsForAnswer(port)) {
    Remember(SenderGoneWithLoss(port) ? &ended_unanswered_gone_ : &ended_unanswered_,
             entry.first, port->peer_node_name, port->peer_port_name, kInvalidSequenceNum);
  }
  if (!loss.node_lost && loss.node_name != name_)
    out->dead_peers_behind.emplace_back(entry.first, loss.node_name);
  // A peer of the basic forms this node ended in its node's stead still
  // stands there, passing the closing on; this proxy's event, passed on by
  // it ahead of the announcement, may re-point the proxy's sender at it
  // after the announcement came, and that node ends the sender only at one
  // that comes after (this proxy's own misses it, re-pointed past).
  if (!loss.node_lost && WaitsForAnswer(port) && IsBasicPeer(port->peer_node_name) &&
      Recalls(basic_proxies_ended_, std::make_pair(port->peer_node_name, port->peer_port_name))) {
    out->basic_peers_announced_after.push_back(PipeEndOf(port));
  }
  // Its new self, lost with the node, may have moved on unseen to a node of
  // the basic forms with the peer it was given, announced dead since, or
  // a receiving port here ending now (checked once this proxy is gone):
  // that node, which keeps no memory of it, ends the self only at a later
  // announcement.
  const Port::History& history = port->history();
  if (loss.node_lost && history.self_given_peer_node_name != kInvalidNodeName &&
      (history.self_given_peer_node_name == name_ ||
       IsDeadProxy(history.self_given_peer_node_name, history.self_given_peer_port_name))) {
    out->basic_peers_announced_after.push_back(
        {history.self_given_peer_node_name, history.self_given_peer_port_name, 0});
    // AnnouncePeersGivenToLost, later: marked on that port, not kept here.
    if (history.self_given_peer_node_name == name_)
      out->given_to_lost_selves.push_back(history.self_given_peer_port_name);
  } else if (loss.node_lost && port->state == Port::kBuffering &&
             loss.Takes(port->peer_node_name, port->peer_port_name) &&
             history.self_given_peer_node_name != kInvalidNodeName &&
             IsBasicPeer(history.self_given_peer_node_name) &&
             !IsLost(history.self_given_peer_node_name)) {
    // AnnouncePeersGivenToLost, unaccepted: never re-pointed past this
    // proxy, that peer ends with it, telling a self beside it nothing.
    out->basic_peers_announced_after.push_back(
        {history.self_given_peer_node_name, history.self_given_peer_port_name, 0});
  }
  // loss.h, LostReferrerAnnounced. That node's loss cleared the referrer's
  // node here (the proxy is not lost twice); its one forwarder route,
  // marked lost then, still names it.
  const auto forwarder = [](const Port::Route& route) { return route.forwarder; };
  const auto referrer_route = std::find_if(port->routes.begin(), port->routes.end(), forwarder);
  if (loss.node_lost && history.referring_port_name != kInvalidPortName &&
      referrer_route != port->routes.end() && referrer_route->lost &&
      referrer_route->node != name_ && referrer_route->node != loss.node_name &&
      port->next_sequence_num_to_send <=
          std::max(history.first_sequence_num_sent_here, kInitialSequenceNum) &&
      std::count_if(port->routes.begin(), port->routes.end(), forwarder) == 1) {
    out->basic_peers_announced_after.push_back(
        {referrer_route->node, history.referring_port_name, 0});
  }
  // Its event, unanswered, may re-point its sender on a node of the basic
  // forms at the lost self after that node saw the loss: keeping no memory
  // of it, the sender would wait on the self (LostSelfToldToBasicSender).
  // Not at an announcement: a later self may live; nor to a sender that
  // never left where the pipe put it, which the self's own event may reach
  // after the word (come unseen).
  const Port::Route* latest =
      loss.node_lost && WaitsForAnswer(port) ? LatestPeerRoute(port) : nullptr;
  NodeName sender_node = kInvalidNodeName;
  if (latest && !latest->lost && latest->node != name_ && IsBasicPeer(latest->node) &&
      NamedHereWithNoStart(*latest)) {
    sender_node = latest->node;
  }
  // But to one that passed the self's own event back here already, at a
  // loss or a death (SelfsEventPassedBack).
  const NodeName& passed_from = port->history().selfs_event_passed_from;
  if (WaitsForAnswer(port) && port->send_on_proxy_removal && passed_from != kInvalidNodeName &&
      passed_from != loss.node_name) {
    sender_node = passed_from;
  }
  // SelfDeadBesideBasicSender: its dead self beside the sender may pass
  // the event on to it after that node heard of the death; not once the
  // self's own event came, a later self maybe pointing at the sender.
  if (basic_sender && sender->node == port->peer_node_name && !port->send_on_proxy_removal) {
    sender_node = sender->node;
  }
  // PassedBackPeerDoomed: the peer given the self passed the self's event
  // back, so this proxy's event leaves it at the dead self, ending alone;
  // a later self pointing at it hears from nobody else.
  if (!loss.node_lost && WaitsForAnswer(port) && port->send_on_proxy_removal &&
      passed_from != kInvalidNodeName && passed_from == history.self_given_peer_node_name) {
    out->basic_peers_announced_after.push_back(
        {history.self_given_peer_node_name, history.self_given_peer_port_name, 0});
  }
  if (sender_node != kInvalidNodeName)
    TellProxyThenSelfDead(sender_node, entry.first, *port, &out->deaths_told_straight);
  if (port->history().basic_pointer_node_name != kInvalidNodeName) {
    // NoteBasicSelfPointsAtProxy, given peer beside.
    const bool given_beside =
        history.self_given_peer_node_name == history.basic_pointer_node_name &&
        history.self_given_peer_port_name != history.basic_pointer_port_name;
    out->basic_pointers.push_back(
        {history.basic_pointer_node_name, history.basic_pointer_port_name, entry.first,
         port->peer_node_name, port->peer_port_name,
         given_beside ? history.self_given_peer_port_name : kInvalidPortName,
         history.own_event_passed_to_node_name == history.basic_pointer_node_name});
  }
  // The proxy it came from, on a node of the basic forms, goes at its
  // announcement; that node, keeping no memory of it, would take up a port
  // sent there pointing at it after: see WillSendPort.
  const PipeEnd referrer = LiveRemoteReferrerOf(port);
  if (IsBasicPeer(referrer.peer_node_name)) {
    Remember(&basic_referrers_going_, referrer.peer_node_name, referrer.peer_port_name);
  }
  port->message_queue.TakeMessagesAfter(0, &out->unreadable_messages);
}

bool Node::EndAnnouncedInPlaceOfClosing(const NamedPort& entry, bool announce, PeerLoss* out) {
  Port* port = entry.second.get();
  std::vector<PipeEnd> own;
  EndAfterInSequence(port, &own, &out->unreadable_messages);
  announce = announce && !own.empty();
  if (announce) {
    own.erase(own.begin());
    out->announced_instead.push_back(entry.first);
    out->deaths_told_straight.push_back({port->peer_node_name, name_, entry.first});
  }
  out->ended.insert(out->ended.end(), own.begin(), own.end());
  out->ports_to_notify.push_back(PortRef(entry.first, port));
  return announce;
}

// loss.h, LostSelfToldToBasicSender and SelfsEventPassedBack: the proxy
// first, so that the sender ends at one or the other wherever the event
// comes among them.
void Node::TellProxyThenSelfDead(const NodeName& to,
                                 const PortName& proxy_name,
                                 const Port& proxy,
                                 std::vector<PeerLoss::DeathToTell>* deaths) {
  deaths->push_back({to, name_, proxy_name});
  deaths->push_back({to, proxy.peer_node_name, proxy.peer_port_name});
}

void Node::TellDeaths(const std::vector<PeerLoss::DeathToTell>& deaths) {
  for (const PeerLoss::DeathToTell& death : deaths)
    delegate_->ForwardMessage(death.to, NewDeadProxyEvent(death.node, death.port));
}

// loss.h, the rule of this name.
bool Node::BasicSelfHeldHere(const PortName& port_name, const PortName& closing_to) {
  base::AutoLock ports_lock(ports_lock_);
  // loss.h, BasicSelfHeldHere, closing on its way.
  const scoped_refptr<Port> closing_at =
      closing_to == kInvalidPortName ? nullptr : GetPort_Locked(closing_to);
  return AnyPortNaming_Locked(name_, port_name, [&](const Port& port) {
    const Port::History& history = port.history();
    // BeginProxying sends that closing behind what the port holds.
    return port.state == Port::kBuffering &&
           ((port.peer_closed && port.remove_proxy_on_last_message) ||
            &port == closing_at.get()) &&
           IsBasicPeer(port.peer_node_name) &&
           history.basic_self_peer_node_name == name_ &&
           history.basic_self_peer_port_name == port_name;
  });
}

// loss.h, BasicSelfToldByProxyHere.
bool Node::ProxyHereForwardsTo(const PortName& proxy_name,
                               const NodeName& self_node,
                               const PortName& self_port) {
  PortRef proxy;
  if (GetPort(proxy_name, &proxy) != OK)
    return false;
  Port* port = proxy.port();
  base::AutoLock lock(port->lock);
  return port->state == Port::kProxying && port->peer_node_name == self_node &&
         port->peer_port_name == self_port;
}

void Node::FinishPeerLoss(PeerLoss* out) {
  std::deque<PortName> referenced_port_names;
  for (const ScopedMessage& message : out->unreadable_messages) {
    for (size_t i = 0; i < message->num_ports(); ++i)
      referenced_port_names.push_back(message->ports()[i]);
  }
  out->unreadable_messages.clear();

  for (const PortRef& port_ref : out->ports_to_notify)
    delegate_->PortStatusChanged(port_ref);
  TellPipesEnded(out->ended);
  for (const PortName& name : out->announced_ends)
    AnnounceDeadProxy(name_, name);
  for (const PeerLoss::EndUnlessTold& end : out->announced_ends_unless_told) {
    if (!ProxyHereForwardsTo(end.proxy, end.self_node, end.self_port))
      AnnounceDeadProxy(name_, end.port);
  }
  for (const PipeEnd& proxy : out->basic_proxies)
    EndBasicProxy(proxy);
  for (const PeerLoss::BasicProxyOfDead& end : out->basic_proxies_of_dead)
    EndBasicProxy(end.proxy, end.port);
  for (const auto& ack : out->lost_proxy_acks)
    ForwardLostProxyAck(std::get<0>(ack), std::get<1>(ack), std::get<2>(ack));
  for (const PeerLoss::PeerToAsk& ask : out->peers_to_ask)
    AskPeerHeld(ask.port, ask.node, ask.self, ask.told_by);
  for (const auto& ask : out->route_nodes_to_ask)
    AskRouteNode(ask.first, ask.second);
  for (const PortRef& proxy : out->proxies_to_remove)
    TryRemoveProxy(proxy);
  // The proxy left on a node of the basic forms goes, as those forms have
  // it, once its peer is announced dead. A port here pointing at the peer
  // ends too: the broker hears nothing of its own broadcast.
  for (const PortName& name : out->left_basic_proxy)
    AnnounceDeadAndEndHere(name_, name);
  // Announced ahead of that, the port would have such a node drop the
  // proxy it left there and announce it itself, sooner, ahead of a port
  // still on its way there pointing at that proxy.
  for (const PortName& name : out->announced_for_other_end) {
    // Not ahead of a closing held for a self of the basic forms
    // (BasicSelfHeldHere). AnnounceDeadAndEndHere, for the other end.
    if (!AnnouncedDeadHere(name) && !BasicSelfHeldHere(name))
      AnnounceDeadAndEndHere(name_, name);
  }
  TellDeaths(out->deaths_told_straight);
  for (const PortName& name : out->announced_instead)
    AnnounceDeadAndEndHere(name_, name);
  for (const PortRef& proxy : out->proxies_gone)
    EndProxyOfEndedPipe(proxy);
  ForwardObserveProxies(out->retries);

  // NoteBasicSelfPointsAtProxy, broadcast first: ahead of the words
  // below, should this node be lost behind the event it passed on.
  std::unordered_set<PortName> broadcast_first;
  if (std::any_of(out->basic_pointers.begin(), out->basic_pointers.end(),
                  [](const PeerLoss::BasicPointer& p) { return p.own_event_passed_there; })) {
    const std::unordered_set<PortName> dead(out->dead_proxies_to_broadcast.begin(),
                                            out->dead_proxies_to_broadcast.end());
    for (const PeerLoss::BasicPointer& pointer : out->basic_pointers) {
      if (pointer.own_event_passed_there && dead.count(pointer.proxy) &&
          broadcast_first.insert(pointer.proxy).second) {
        AnnounceDeadProxy(name_, pointer.proxy);
      }
    }
  }
  // A self of the basic forms that sent such a proxy its event ends alone
  // where it points at the proxy, or past it at the dead peer, re-pointed
  // there by a node that keeps no memory of losses; the port the proxy
  // passed the event on to, re-pointed at the self beside it, would wait.
  // Straight, in that order: the self ends before whoever points at it,
  // and at the peer whenever the proxy's event re-points it there.
  for (const PeerLoss::BasicPointer& pointer : out->basic_pointers) {
    delegate_->ForwardMessage(pointer.node, NewDeadProxyEvent(pointer.peer_node, pointer.peer));
    delegate_->ForwardMessage(pointer.node, NewDeadProxyEvent(name_, pointer.proxy));
    delegate_->ForwardMessage(pointer.node, NewDeadProxyEvent(pointer.peer_node, pointer.peer));
    delegate_->ForwardMessage(pointer.node, NewDeadProxyEvent(pointer.node, pointer.self));
    // NoteBasicSelfPointsAtProxy, given peer beside: passed back by that
    // peer, the event leaves the self pointing at it.
    if (pointer.given_peer != kInvalidPortName)
      delegate_->ForwardMessage(pointer.node, NewDeadProxyEvent(pointer.node, pointer.given_peer));
    // SelfsPeerPassedBeside: re-pointed since at a peer beside it, the self
    // stands, and that peer's death ends it in turn.
    for (const PortName& beside : PeersPassedBesideBasicSelf(pointer.node, pointer.self)) {
      if ((pointer.peer_node != pointer.node || beside != pointer.peer) &&
          beside != pointer.given_peer)
        delegate_->ForwardMessage(pointer.node, NewDeadProxyEvent(pointer.node, beside));
    }
    // NoteBasicSelfPointsAtProxy, announced: the self's peer may have moved
    // on, pointing at it, where those words never go.
    AnnounceDeadProxy(pointer.node, pointer.self);
  }
  for (const auto& behind : out->dead_peers_behind)
    SpendRoutesBehindDeadProxy(behind.first, behind.second);
  // Behind all they forwarded to the dead port, which may wait for it.
  for (const auto& told : out->forwarded_all_to_dead) {
    ObserveProxyEventData data = {};
    data.proxy_node_name = name_;
    data.proxy_port_name = told.first;
    data.proxy_to_node_name = told.second.peer_node_name;
    data.proxy_to_port_name = told.second.peer_port_name;
    data.flags = kObserveProxyFlagForwardedAll;
    ForwardObserveProxy(told.second.peer_node_name, told.second.peer_port_name, data);
  }
  // A local port may point at the dead proxy too.
  for (const PortName& proxy_name : out->dead_proxies_to_broadcast) {
    if (broadcast_first.count(proxy_name))
      EndPortsPointingAtDeadProxy(name_, proxy_name);
    else
      AnnounceDeadAndEndHere(name_, proxy_name);
  }
  // And at one kept for its answer (DeadTargetToldAtAnswer, here): only its
  // announcement, put off, would end them.
  for (const PortName& proxy_name : out->kept_for_answer)
    DestroyAllPortsWithPeer(name_, proxy_name);
  for (const PipeEnd& peer : out->basic_peers_announced_after) {
    // One here is a receiving port that ends with the proxy.
    if (peer.peer_node_name != name_ || GivenPeerEnded(name_, peer.peer_port_name))
      AnnounceDeadProxy(peer.peer_node_name, peer.peer_port_name);
  }
  // AnnouncePeersGivenToLost, later: one here still open hears it as it
  // ends alone.
  for (const PortName& given : out->given_to_lost_selves)
    MarkGivenToLostSelf(given);
  // The pipe ends at such a proxy, and whoever points at it ends; the self
  // hears its peer announced dead, straight, not a closing
  // (BasicSelfHearsPeerDead): ended alone already, it refused what came
  // after, which the closing would count.
  // loss.h, SelfOnItsWayToldFirst: one whose self is still on its way
  // ends ahead of the others.
  struct ProxyToEnd {
    PortName name;
    bool self_hears_peer_dead;
    bool closing_behind_word;
  };
  std::vector<ProxyToEnd> to_end;
  for (const PortName& proxy_name : out->basic_self_ended)
    to_end.push_back({proxy_name, true, false});
  for (const PortName& proxy_name : out->basic_self_closed)
    to_end.push_back({proxy_name, false, false});
  for (const PortName& proxy_name : out->basic_self_ended_closing_too)
    to_end.push_back({proxy_name, true, true});
  std::stable_partition(to_end.begin(), to_end.end(), [this](const ProxyToEnd& end) {
    PortRef proxy;
    if (GetPort(end.name, &proxy) != OK)
      return false;
    base::AutoLock lock(proxy.port()->lock);
    return proxy.port()->state == Port::kBuffering;
  });
  for (const ProxyToEnd& end : to_end)
    EndPipeAtProxy(end.name, end.self_hears_peer_dead, end.closing_behind_word);

  // UntouchedEndAnnounced: behind every other word of the loss.
  for (const PortName& name : out->untouched_ends) {
    if (!AnnouncedDeadHere(name))
      AnnounceDeadProxy(name_, name);
  }

  for (const PortName& name : referenced_port_names) {
    PortRef ref;
    if (GetPort(name, &ref) == OK)
      ClosePort(ref);
  }
}

// loss.h, UntouchedEndAnnounced.
bool Node::UntouchedEndAnnounced(const Port* port) {
  return port->state == Port::kReceiving && port->next_sequence_num_to_send == 1 &&
         port->message_queue.next_sequence_num() == 1 &&
         port->last_sequence_num_to_receive < port->message_queue.next_sequence_num();
}

Node::PipeEnd Node::LiveRemoteReferrerOf(const Port* port) {
  const NodeName& node = port->history().referring_node_name;
  if (node == kInvalidNodeName || node == name_ || IsLost(node))
    return {kInvalidNodeName, kInvalidPortName, 0};
  return {node, port->history().referring_port_name, 0};
}

Node::PipeEnd Node::BasicReferrerOf(const Port* port) {
  if (limited_to_basic_forms_)
    return {kInvalidNodeName, kInvalidPortName, 0};
  PipeEnd referrer = LiveRemoteReferrerOf(port);
  if (referrer.peer_node_name == kInvalidNodeName ||
      PeerReadsExtendedEvents(referrer.peer_node_name)) {
    return {kInvalidNodeName, kInvalidPortName, 0};
  }
  // It has forwarded what came here from it, in order.
  referrer.last_sequence_num_sent = port->message_queue.next_sequence_num() - 1;
  return referrer;
}

bool Node::LeavesReferrerWaiting(const Port* port) {
  // Its pipe ended at a number it has not reached. The proxy it left
  // waits to forward up to it, which may never come: a node of the basic
  // forms, ended alone at a loss, may have refused what was sent since,
  // and a new node's closing has then told it more than it took; a proxy
  // such a port left on a new node, moving on, waits the same way. Or it
  // was told an end below what it read, whoever told it, with such a
  // node's proxy left: told so too, that proxy holds past its end.
  // Announced dead, this port lets that proxy go whatever it waits for,
  // and its death reaches the proxy it left in turn.
  if (!port->peer_closed || limited_to_basic_forms_)
    return false;
  const uint64_t last = port->message_queue.GetLastInSequenceNum();
  return (port->last_sequence_num_to_receive > last &&
          LiveRemoteReferrerOf(port).peer_node_name != kInvalidNodeName) ||
         (port->last_sequence_num_to_receive < last &&
          BasicReferrerOf(port).peer_node_name != kInvalidNodeName);
}

bool Node::LeavesBasicReferrerUnanswered(const Port* port) {
  // The proxy on such a node passed its event on through this port, to a
  // node of those forms, which may have ended the port it was for alone at
  // a loss and passed it on to the lost node, or to a node that may be lost
  // before it answers: no answer comes, and the proxy, told nothing else,
  // stays. This port's closing goes the other way; the proxy hears it as of
  // a closing after what came from it, which lets it go. Any loss seen
  // here is the gate: the one that takes the answer may not be known yet,
  // and where the answer came the closing finds the proxy gone.
  const NodeName& passed_to = port->history().referrer_event_passed_to;
  if (limited_to_basic_forms_ || !port->history().referrer_event_came ||
      passed_to == kInvalidNodeName || BasicReferrerOf(port).peer_node_name == kInvalidNodeName) {
    return false;
  }
  base::AutoLock lock(lost_nodes_lock_);
  return !lost_nodes_.empty();
}

bool Node::GoesAsDeadProxy(const Port* port) {
  // Its closing went with the peer. A new self of the peer that reads the
  // basic forms only never re-points anyone at a loss, and the proxy this
  // port left on such a node may forward past the end it was told, which
  // nothing here refuses for it any more: whoever still points at the
  // proxy hears of the end from nobody else.
  if (port->history().peer_lost)
    return true;
  // The proxy it left on such a node, ended and announced dead in its
  // node's stead, still stands there, and may hold past the end it was
  // told: it goes once its peer is announced dead.
  const PipeEnd referrer = BasicReferrerOf(port);
  return referrer.peer_node_name != kInvalidNodeName &&
         (port->history().referrer_announced_dead ||
          IsDeadProxy(referrer.peer_node_name, referrer.peer_port_name));
}

Node::PipeEnd Node::EndProxyInFrontOfGap(Port* port, std::vector<ScopedMessage>* unreadable) {
  // The port it forwards to waits for what cannot come: it hears of the
  // end as of a closing after what came. The proxy stays until whoever
  // sends to it is re-pointed past it, so that a loss further on still
  // reaches them.
  uint64_t last = port->message_queue.GetLastInSequenceNum();
  if (port->peer_closed && port->last_sequence_num_to_receive < last)
    last = port->last_sequence_num_to_receive;
  port->last_sequence_num_to_receive = last;
  port->peer_closed = true;
  port->mutable_history().closing_held_for_basic_self = false;
  port->message_queue.TakeMessagesAfter(last, unreadable);
  return {port->peer_node_name, port->peer_port_name, last, kObserveClosureFlagMadeByLoss};
}

// loss.h, ClosingBehindBufferedToBasic.
bool Node::HoldsClosingBehindBuffered(const Port* port, uint64_t last) {
  return port->state == Port::kBuffering && !limited_to_basic_forms_ &&
         IsBasicPeer(port->peer_node_name) && last > port->message_queue.next_sequence_num() - 1;
}

bool Node::HoldClosingBehindBuffered(Port* port, uint64_t last) {
  // BeginProxying sends it, as one come before.
  if (!HoldsClosingBehindBuffered(port, last))
    return false;
  port->remove_proxy_on_last_message = true;
  return true;
}

void Node::EndOrHoldBehindBuffered(Port* port, const PipeEnd& end, std::vector<PipeEnd>* ended) {
  if (!HoldClosingBehindBuffered(port, end.last_sequence_num_sent))
    ended->push_back(end);
}

void Node::EndBasicProxy(const PipeEnd& proxy, const PortName& dead_here) {
  if (proxy.peer_node_name != kInvalidNodeName && ClaimBasicProxyEnd(proxy))
    EndClaimedBasicProxy(proxy, dead_here);
}

bool Node::TellsReferrerDeadFirst(const Port* port) {
  return !port->history().announced_dead &&
         port->last_sequence_num_to_receive <= port->message_queue.GetLastInSequenceNum();
}

bool Node::ClaimBasicProxyEnd(const PipeEnd& proxy) {
  // Once here: the announcement comes back round, and the ports it ends
  // here would end the proxy again.
  return RememberOnce(&basic_proxies_ended_,
                      std::make_pair(proxy.peer_node_name, proxy.peer_port_name));
}

void Node::EndClaimedBasicProxy(const PipeEnd& proxy, const PortName& dead_here) {
  // Its node would not announce it: whoever still points at it ends too.
  // First, so that the closing, which lets it go, comes to it no sooner, at
  // its node straight too.
  if (dead_here == kInvalidPortName) {
    AnnounceDeadTellingItsNode(proxy.peer_node_name, proxy.peer_port_name);
  } else {
    // loss.h, TellReferrerPeerGone, basic, told dead first: there the word
    // ends the proxy, and its node announces it and ends whoever points at
    // it.
    AnnounceDeadProxy(proxy.peer_node_name, proxy.peer_port_name);
    delegate_->ForwardMessage(proxy.peer_node_name, NewDeadProxyEvent(name_, dead_here));
  }
  TellPipesEnded({proxy});
  // DeadToldAgainBehindClosing: a port pointing at it there since the
  // first word hears of the end from nobody else.
  delegate_->ForwardMessage(proxy.peer_node_name,
                            NewDeadProxyEvent(proxy.peer_node_name, proxy.peer_port_name));
  // The broadcast is not acted on where it starts.
  EndPortsPointingAtDeadProxy(proxy.peer_node_name, proxy.peer_port_name);
}

void Node::AnnounceDeadProxy(const NodeName& node_name, const PortName& port_name) {
  // loss.h, DeadAnnouncedInStead: only a basic node's, once.
  if (IsBasicPeer(node_name))
    RememberInStead(&announced_in_stead_, node_name, port_name, false);
  else
    RememberDead(node_name, port_name);
  MarkAnnouncedDead(node_name, port_name);
  delegate_->BroadcastMessage(NewDeadProxyEvent(node_name, port_name));
  // Acted on here too: the broker hears nothing of its own broadcast.
  EndProxiesClosedInto(node_name, port_name);
  TellSelfDeadWherePassed(node_name, port_name);
}

void Node::AnnounceDeadAndEndHere(const NodeName& node_name, const PortName& port_name) {
  AnnounceDeadProxy(node_name, port_name);
  EndPortsPointingAtDeadProxy(node_name, port_name);
}

void Node::AnnounceDeadTellingItsNode(const NodeName& node_name, const PortName& port_name) {
  AnnounceDeadProxy(node_name, port_name);
  delegate_->ForwardMessage(node_name, NewDeadProxyEvent(node_name, port_name));
}

std::vector<PortName> Node::TakeProxiesClosedInto(const NodeName& node_name,
                                                 const PortName& port_name) {
  std::vector<PortName> closed_into;
  base::AutoLock lock(lost_nodes_lock_);
  for (const auto& entry : closed_by_loss_.TakeAll([&](const auto& e) {
         return std::get<1>(e) == node_name &&
                (port_name == kInvalidPortName || std::get<2>(e) == port_name);
       })) {
    closed_into.push_back(std::get<0>(entry));
  }
  return closed_into;
}

void Node::EndProxiesClosedInto(const NodeName& node_name, const PortName& port_name) {
  for (const PortName& proxy_name : TakeProxiesClosedInto(node_name, port_name))
    AnnounceDeadIfGone(proxy_name);
}

void Node::AnnouncePeersGivenToLost(const NodeName& node_name) {
  std::vector<std::tuple<NodeName, NodeName, PortName>> given;
  {
    base::AutoLock lock(lost_nodes_lock_);
    given = given_peers_closed_into_.TakeAll(
        [&node_name](const auto& entry) { return std::get<0>(entry) == node_name; });
  }
  for (const auto& entry : given) {
    if (GivenPeerEnded(std::get<1>(entry), std::get<2>(entry)))
      AnnounceDeadProxy(std::get<1>(entry), std::get<2>(entry));
  }
}

// loss.h, AnnouncePeersGivenToLost, later.
void Node::MarkGivenToLostSelf(const PortName& port_name) {
  PortRef here;
  if (GetPort(port_name, &here) != OK)
    return;
  base::AutoLock lock(here.port()->lock);
  if (here.port()->state == Port::kReceiving && !here.port()->peer_closed)
    here.port()->mutable_history().given_to_lost_self = true;
}

bool Node::GivenPeerEnded(const NodeName& node_name, const PortName& port_name) {
  PortRef here;
  if (node_name != name_ || GetPort(port_name, &here) != OK)
    return false;
  base::AutoLock lock(here.port()->lock);
  return here.port()->state == Port::kReceiving && here.port()->peer_closed;
}

void Node::RememberSelfPassed(const NodeName& to,
                              const NodeName& node_name,
                              const PortName& port_name) {
  base::AutoLock lock(lost_nodes_lock_);
  selves_passed_to_basic_.Remember(SelfPassed(to, node_name, port_name));
}

void Node::TellSelfDeadWherePassed(const NodeName& node_name, const PortName& port_name) {
  std::vector<SelfPassed> told;
  {
    base::AutoLock lock(lost_nodes_lock_);
    told = selves_passed_to_basic_.TakeAll([&](const SelfPassed& e) {
      return std::get<1>(e) == node_name &&
             (port_name == kInvalidPortName || std::get<2>(e) == port_name);
    });
  }
  // Behind the event passed on, which may have re-pointed a port there at
  // the self after the broadcast or the loss came.
  for (const SelfPassed& passed : told) {
    // Not to the lost node itself.
    if (port_name != kInvalidPortName || std::get<0>(passed) != node_name) {
      delegate_->ForwardMessage(std::get<0>(passed),
                                NewDeadProxyEvent(node_name, std::get<2>(passed)));
    }
  }
}

// loss.h, DeadPassedBehindSelf.
void Node::PassDeadBehindSelf(const NodeName& node_name,
                              const PortName& port_name,
                              const NodeName& source) {
  std::vector<NodeName> selves_at;
  {
    base::AutoLock ports_lock(ports_lock_);
    for (const PortName& proxy_name : ports_by_node_.GivenPeer({node_name, port_name})) {
      auto it = ports_.find(proxy_name);
      if (it == ports_.end())
        continue;
      Port* port = it->second.get();
      base::AutoLock lock(port->lock);
      if (port->history().given_peer_death_passed ||
          (port->state != Port::kBuffering && port->state != Port::kProxying) ||
          port->peer_node_name == name_ || port->peer_node_name == node_name ||
          IsLost(port->peer_node_name)) {
        continue;
      }
      port->mutable_history().given_peer_death_passed = true;
      // DeadPassedBehindSelf, from its node: its referrer there may still
      // hold what the self is to read.
      if (source == node_name && port->history().referring_node_name == node_name)
        continue;
      // Still holding what the self is to read: BeginProxying passes it on
      // behind that.
      if (port->state == Port::kBuffering) {
        port->mutable_history().given_peer_death_held = true;
        continue;
      }
      selves_at.push_back(port->peer_node_name);
    }
  }
  for (const NodeName& self_at : selves_at)
    delegate_->ForwardMessage(self_at, NewDeadProxyEvent(node_name, port_name));
}

// loss.h, NotHeldPassedBehindSelf.
void Node::PassNotHeldBehindSelf(const PortRef& port_ref, const ObserveProxyEventData& event) {
  NodeName self_at;
  {
    Port* port = port_ref.port();
    base::AutoLock lock(port->lock);
    if (!MovedOn(port) || port->history().asked_peer_given_node_name != event.proxy_node_name ||
        port->history().asked_peer_given_port_name != event.proxy_port_name) {
      return;
    }
    Port::History& history = port->mutable_history();
    history.peer_named_by = kInvalidNodeName;
    // Still holding what the self is to read: BeginProxying passes it on
    // behind that.
    if (port->state == Port::kBuffering) {
      history.asked_peer_not_held_held = true;
      return;
    }
    history.asked_peer_given_node_name = kInvalidNodeName;
    if (IsLost(port->peer_node_name))
      return;
    // A self here too: unlike a death heard here (DeadPassedBehindSelf),
    // the answer ends nothing here by itself.
    self_at = port->peer_node_name;
  }
  delegate_->ForwardMessage(self_at, NewDeadProxyEvent(event.proxy_node_name, event.proxy_port_name));
}

void Node::PassHeldDeadBehindSelf_Locked(Port* port) {
  Port::History& history = port->mutable_history();
  // loss.h, NotHeldPassedBehindSelf: the answer heard while buffering.
  if (history.asked_peer_not_held_held) {
    history.asked_peer_not_held_held = false;
    if (!IsLost(port->peer_node_name)) {
      delegate_->ForwardMessage(port->peer_node_name,
                                NewDeadProxyEvent(history.asked_peer_given_node_name,
                                                  history.asked_peer_given_port_name));
    }
    history.asked_peer_given_node_name = kInvalidNodeName;
  }
  if (!history.given_peer_death_held)
    return;
  history.given_peer_death_held = false;
  if (port->peer_node_name == name_ || IsLost(port->peer_node_name))
    return;
  delegate_->ForwardMessage(port->peer_node_name,
                            NewDeadProxyEvent(history.self_given_peer_node_name,
                                              history.self_given_peer_port_name));
}

void Node::AnnounceDeadIfGone(const PortName& proxy_name) {
  PortRef proxy;
  if (GetPort(proxy_name, &proxy) != OK)
    AnnounceDeadAndEndHere(name_, proxy_name);
}

// loss.h, DeadPeerBehindLocalProxy.
void Node::SpendRoutesBehindDeadProxy(const PortName& proxy_name,
                                      const NodeName& peer_node_name) {
  base::AutoLock ports_lock(ports_lock_);
  for (const auto& entry : PortsNamingPort_Locked(name_, proxy_name, false)) {
    Port* port = entry.second.get();
    base::AutoLock lock(port->lock);
    if (port->state == Port::kReceiving && port->peer_node_name == name_ &&
        port->peer_port_name == proxy_name) {
      SpendRoutes(port, peer_node_name, PeerRoute);
    }
  }
}

void Node::EndPortsPointingAtDeadProxy(const NodeName& node_name,
                                       const PortName& port_name,
                                       bool told_by_its_node) {
  DestroyAllPortsWithPeer(node_name, port_name, false, told_by_its_node);
}

bool Node::PointedAtByPortFromBasicPeer(const NodeName& node_name, const PortName& port_name) {
  base::AutoLock ports_lock(ports_lock_);
  return AnyPortNaming_Locked(node_name, port_name, [&](const Port& port) {
    if (port.state != Port::kReceiving || port.peer_node_name != node_name ||
        port.peer_port_name != port_name) {
      return false;
    }
    // A lost node is marked as reading none of these events once gone.
    for (const Port::Route& route : port.routes) {
      if (route.node != kInvalidNodeName && !route.lost && !PeerReadsExtendedEvents(route.node))
        return true;
    }
    return false;
  });
}

void Node::EndAfterInSequence(Port* port,
                              std::vector<PipeEnd>* ended,
                              std::vector<ScopedMessage>* unreadable) {
  uint64_t last = port->message_queue.GetLastInSequenceNum();
  if (port->peer_closed && port->last_sequence_num_to_receive < last)
    last = port->last_sequence_num_to_receive;
  if (!port->peer_closed)
    AddPipeEnds(port, ended);
  // Ended short of an end the proxy it left on a node of the basic forms
  // may have been told too: that proxy, which may have refused what it was
  // to forward, ended alone at a loss, would wait for it.
  if (port->peer_closed && port->last_sequence_num_to_receive > last) {
    const PipeEnd referrer = BasicReferrerOf(port);
    if (referrer.peer_node_name != kInvalidNodeName)
      ended->push_back({referrer.peer_node_name, referrer.peer_port_name, last});
  }
  port->peer_closed = true;
  port->last_sequence_num_to_receive = last;
  port->message_queue.TakeMessagesAfter(last, unreadable);
}

// static
void Node::AddPipeEnds(const Port* port, std::vector<PipeEnd>* ended) {
  ended->push_back(PipeEndOf(port));
  AddNamedSelfEnd(port, /*straight_only=*/true, ended);
}

// static
void Node::AddNamedSelfEnd(const Port* port, bool straight_only, std::vector<PipeEnd>* ended) {
  // A new self of the other side that named itself straight may point at
  // this port past its peer, and would not hear of the end from there.
  if ((port->history().adoptable_goes_on || !straight_only) &&
      port->history().adoptable_node_name != kInvalidNodeName &&
      (port->history().adoptable_node_name != port->peer_node_name ||
       port->history().adoptable_port_name != port->peer_port_name)) {
    ended->push_back({port->history().adoptable_node_name, port->history().adoptable_port_name,
                      port->next_sequence_num_to_send - 1});
  }
}

// static
Node::PipeEnd Node::PipeEndOf(const Port* port) {
  return {port->peer_node_name, port->peer_port_name, port->next_sequence_num_to_send - 1};
}

void Node::TellPipesEnded(const std::vector<PipeEnd>& ended) {
  for (const PipeEnd& end : ended)
    ForwardObserveClosure(end.peer_node_name, end.peer_port_name, end.last_sequence_num_sent,
                          end.closure_flags);
}

bool Node::EndAtGapOnlyLostRoutesFill(Port* port,
                                      std::vector<PipeEnd>* ended,
                                      std::vector<ScopedMessage>* unreadable) {
  if (port->state == Port::kReceiving) {
    if (MayMissMessages(port) && !GapCanBeFilled(port, name_, true))
      EndAfterInSequence(port, ended, unreadable);
    return false;
  }
  if (!ProxyWaitsInVain(port))
    return false;
  ended->push_back(EndProxyInFrontOfGap(port, unreadable));
  // Re-pointed past already, it need wait no more.
  return RePointedPast(port);
}

void Node::FinishEndingAtGap(const PortRef& port_ref,
                             bool remove,
                             const std::vector<PipeEnd>& ended,
                             const std::vector<ScopedMessage>& unreadable) {
  ClosePortsCarried(this, unreadable);
  TellPipesEnded(ended);
  if (remove)
    TryRemoveProxy(port_ref);
  else if (!ended.empty())
    delegate_->PortStatusChanged(port_ref);
}

bool Node::OnRetryComeRound(const PortRef& port_ref, const ObserveProxyEventData& event) {
  bool remove = false;
  std::vector<PipeEnd> ended;
  std::vector<ScopedMessage> unreadable_messages;
  std::vector<ObserveProxyToSend> again;
  {
    Port* port = port_ref.port();
    base::AutoLock lock(port->lock);
    if (port->peer_node_name == event.proxy_node_name &&
        port->peer_port_name == event.proxy_port_name) {
      return false;
    }
    // Round the cycle and back to the proxy's own peer: nobody points at
    // the proxy, whose answer went with a lost node. What it forwarded
    // came before the event, and it forwards nothing more.
    if (SpendForwarder(port, event.proxy_node_name)) {
      // The proxy this port came from: the peer it had then could point
      // here only by taking that proxy's event, whose answer went with a
      // lost node, not from there.
      SpendArrivalPeerRoute(port, event.proxy_node_name, event.proxy_port_name);
      remove = EndAtGapOnlyLostRoutesFill(port, &ended, &unreadable_messages);
    }
    // A proxy itself, still waiting for its own answer, asks again: that
    // answer, from the end that would have answered the other, may have
    // gone the same way.
    if (!remove && WaitsForAnswer(port) && PeerReadsExtendedEvents(port->peer_node_name)) {
      again.push_back(RetryOf(LockedPort(port), port_ref.name()));
    }
  }
  FinishEndingAtGap(port_ref, remove, ended, unreadable_messages);
  ForwardLostProxyAck(event.proxy_node_name, event.proxy_port_name, kLostProxyAckPeerGone);
  ForwardObserveProxies(again);
  return true;
}

}  // namespace ports
}  // namespace edk
}  // namespace tether
