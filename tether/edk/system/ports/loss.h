#ifndef TETHER_EDK_SYSTEM_PORTS_LOSS_H_
#define TETHER_EDK_SYSTEM_PORTS_LOSS_H_

#include <stddef.h>
#include <stdint.h>

#include <ostream>
#include <vector>

#include "tether/edk/system/ports/message.h"
#include "tether/edk/system/ports/name.h"
#include "tether/edk/system/ports/port.h"

namespace tether {
namespace edk {
namespace ports {

class Node;

// How a node handles the loss of another, in one place (loss.cc); every
// event handler in node.cc keeps to what is written here: the invariant,
// the route model, by event what its handlers do and why, then the same
// toward a peer of the basic forms. A rule two handlers act on stands under
// the one that decides it, with a "see" under the other.
//
// The invariant. What a receiving port knows of its pipe is its routes
// (Port::routes): the nodes its messages can come from, in the order their
// numbers run (where it was sent from, proxies of its earlier self, then
// each place its peer sent from). Messages over one route come in order,
// and every number a route sends is below every number of the routes after
// it; a route's first number is known when the event that named it said so,
// and one named after a route known to start past it goes before that route
// (the events naming routes come by different nodes, in any order). So the
// first missing number can come only from a span of routes: from the last
// known to start at or before it, or the route of the last message in
// sequence when that is later, up to the first known to start past it or
// the route of the first parked message, which sends in order (past what is
// missing, even when the last message came by it too); and from proxies of
// the port's earlier selves, which forward whatever reached those selves,
// unless the last message in sequence came by a route of the span: they
// forward only what the peer sent before it pointed here.
// The gap can still fill (GapCanBeFilled) while a route of the span can
// send: its node lives, it is not spent (below), and its word is not only a
// lost node's: the node that named it lives, or the route was said to start
// at or before the missing number (a lost node's word must not keep what it
// parked), but not by a proxy of the port's earlier self passing on the
// other side's event: that number says what the other side sent the proxy
// (PassedOnByEarlierSelf). At a loss this node is such a route only while a
// port here points at the port (LossAt::self_can_send); at the other events
// it is one whatever points here.
//
// For every pipe with an end on a live node, after any losses in any order:
// either each live end reads all the other sent, in order, or the pipe ends
// and every live end is told (PEER_CLOSED after what it can read in
// sequence). A pipe may end rather than wait, never at one end alone, and
// what an ended pipe held (ports, proxies, parked messages and the ports
// they carry) goes from every live node. Each rule below keeps one side
// from waiting on what cannot come, and tells the other side when it ends a
// pipe.
//
// Where routes come from, one rule: the node of each peer a port is given
// (made, sent, re-pointed, gone on with a new self) is a route, from the
// first number the event giving it says; so, for a proxy, is a node a
// message, or an event straight from the new self it names, came through
// (NoteRouteThrough), from the first number the event says that node sends
// from, else with no start, as its sender may have moved on unseen and
// what it sent gone with that node: never this node nor one it has a route
// at (put last, it would seem to send past where it starts). Such a route
// gives way to one at its node with a start, named later, past any others
// this node named with no start, there or where the later one, starting
// below a route known to start past it, goes in front of that route
// (AddRoute): kept in front of it, it would seem to send below that start,
// what earlier routes sent. A receiving port's queue
// keeps where what it holds came from, and a message from a node where no
// route of the port could have sent it (a forwarder, or one no later route
// is known to start in front of by its number) makes that node a route
// from the message's number (TakeRouteOfMessage): what a node sends comes
// in order, and a loss of a node the sender went to unnamed, or back to,
// must find the port and count that route in its gap. An event naming that
// node next from an earlier number moves its start there (AddRoute): what
// came says only where the node began at the latest. A proxy also takes a node nothing
// came through yet where what it waits for may come: its peer's node, when
// a port here passes the proxy's own event there (AddAnswerRoute: the
// answer comes from there, from the end the event re-points, and from a
// port that moved on, the proxy's sender is
// there now; for the answer alone, from the end, a route there already
// serves, and none does once the answer came); and, from a first number no
// earlier, the new self's node of an event for a proxy on the node of its
// latest route whose start it knows, or, start unknown, that a live node
// named (where the peer was, not only where something came from, maybe
// another port of the cycle; those this node named with no start are passed
// over, and the route goes in front of them, as the peer's later self may
// have sent by one before the event came): its sender may be that proxy,
// moved on, sending here from its new self's node (from the same number,
// that node sent nothing). The other routes so taken are a loss's: the node where an event went and was lost
// (kObserveProxyFlagAnswerLostAt), and the one a port gone on with a dead
// proxy's new self had its last message from.
//
// When routes are spent, one rule: a route sends nothing more, its node
// alive, once nothing more can come by it. So it is behind an event from
// its node that comes after all that node sends the port: a proxy's answer;
// word from there that a proxy's event, answered or not, went on to a lost
// node (its sender sent from there before, and sends nothing more once
// re-pointed at the answer; should it send from there after, the pipe ends
// early, both told); a new self's event straight from there, for the routes
// there before the one it names. Forwarders there are left aside: they
// forward what reached them, and say when they forwarded all. And so it is
// once nothing is left to send by it: a forwarder whose proxy died, said it
// forwarded all, or whose retry came round, and the routes the port took
// from that proxy's node whose sender could point at it only by taking that
// proxy's event; a forwarder of the basic forms once the node feeding it is
// lost; the routes only a lost node named at a dead self's node, once
// re-pointed past it, nothing come from there. Each is spent in one place:
// routes of a kind, as HasRoute finds them, by SpendRoutes (behind an
// event, the peer's routes there; the forwarder the proxy that died or said
// so left); by SpendForwarder a forwarder whose retry came round or whose
// node of the basic forms lost what fed it; by SpendArrivalPeerRoute the
// routes taken from that proxy's node; by SpendPeerRoutePassed a dead
// self's.
//
// When a gap ends a pipe, one rule (EndAfterInSequence,
// EndProxyInFrontOfGap, EndAtGapOnlyLostRoutesFill): a gap that only lost
// routes could fill ends the pipe there, and the live peer is told; a
// receiving port asks so at the loss and again at each message it takes,
// parked or in sequence: what came may leave next a number only a lost
// route owed, in front of a route starting past it. A new self of the other
// side that named itself to a receiving port straight is told too
// (AddPipeEnds): it may point at that port past its peer. At a proxy, the
// port it forwards to is told, and the proxy stays until whoever sends to
// it is re-pointed past it, or closes. A proxy told its last number waits
// on its routes only (ProxyWaitsInVain), less spent ones (those its answer
// came behind among them), those from the first whose first number lies
// past the next one it waits for on (they send only later numbers, as a
// receiving port's span ends there), and those a later route starting at
// or before that number follows (they sent only what came); with none of
// them left to send, the pipe ends rather than wait, when its answer
// comes, a loss takes a route or a route is spent (a forwarder that
// forwarded all it will, or whose retry came round).
//
// At a message (OnUserMessage):
// - A proxy takes the node it came through as a route, and a receiving port
//   with a lost route looks at its gap: see the route and gap rules above.
// At ObserveProxy (OnObserveProxy; steps: ObserveProxyStepAt,
// RePointAtProxyTarget, PassObserveProxyOn, FinishObserveProxy):
// - A plain one goes on only the way an honest one goes (PlainEventGoesOn),
//   marked with the way it came (kObserveProxyWayFlags): from the proxy to
//   its new self; from there to the self's peer, or, moved on, along its
//   later selves to the one receiving, which passes it to its peer; through
//   proxies and ports on their way as it came; from the other end, not
//   pointing at the proxy, back to its peer, along whose proxies it reaches
//   the one that points at the proxy. A receiving port drops one that came
//   past both ends, or unmarked (made up, or come by a node of the basic
//   forms) from other than the node of its earlier self or of the new self
//   it names, unless its peer is lost: an honest event passes each end
//   once, however far its self moved on meanwhile, so no count or memory
//   bounds it, and one naming a proxy nobody points at stops within two
//   ends.
// - The peer that a lost proxy's flagged event (kObserveProxyFlagProxyLost)
//   re-points answers with the last number it sent through the lost proxy
//   (LostProxyAck; kPassedAlready when it was re-pointed past it already;
//   see At LostProxyAck). So does a port re-pointed past a proxy at its new
//   self that it knows lost, as that self's flagged event, which the port
//   passed on before, said (where it went, a proxy whose peer is the lost
//   one left the answer to this re-pointing).
// - One whose earlier self was re-pointed past it answers with what came
//   before its own first number, at the new self (kEarlierSelfKeptIt) or
//   where the other end passed the event on (kObserveProxyFlagPassedAnEnd,
//   kPassedAnEnd); there, sending to another, it never re-points past the
//   new self, and answers that nothing more comes.
// - A port whose pipe ended (by any closing: after a real one, the self
//   hears a repeat) and is then re-pointed at a new self
//   (RePointAtProxyTarget) tells that new self the pipe ended
//   (ObserveClosure), and each self after it, which the first closing may
//   reach only once gone. Re-pointed past a live proxy, the port tells
//   that proxy too, ahead of its answer: it may have told the
//   proxy from another node before it moved on, and the answer, which lets
//   the proxy go, could come first, with what it tells the new self lost
//   with this node. A receiving one re-points itself so at a lost proxy's
//   new self whose flagged event reaches it, its peer or not (the adopt of
//   ObserveProxyStepAt; one whose event came while the peer lived is taken
//   up at the peer's loss, DestroyAllPortsWithPeer): the closing it sent
//   may have gone to a peer further back.
// - A lost proxy's new self that has moved on marks its flagged event
//   (kObserveProxyFlagFromMovedSelf, ReplaceProxiesLostWith): it reaches
//   that self's own end before it passes an end, and that end never takes
//   the self up. Nor does a port keep (PassObserveProxyOn), in place of the
//   self such an event named, the self that one replaced: its event, come
//   later, is older; nor a self it was re-pointed past already, which has
//   moved on since it sent its event. Its own end that such an event
//   reaches first, its pipe ended already, tells the peer again: its
//   closing may have gone with the node the self moved on from.
// - One that has moved on since tells a lost proxy's new self whose flagged
//   event passes it, or is answered there, which may never reach the port's
//   new self: its closing went to that proxy. That closing is one a loss
//   made: the self, a proxy that may itself have ended the pipe in front of
//   a gap, goes at it, and whoever sends to it hears of the end only when
//   it is announced dead.
// - A new self that names itself to a receiving port straight, before or
//   after its pipe ended: see At a dead proxy's announcement.
// - A proxy's new self that passes on the event naming it, or sends one for
//   a lost proxy (ReplaceProxiesLostWith), gives as its first number the
//   first it sent straight to its peer (FirstSentToPeer), even where the
//   event, from a proxy of the basic forms, gave none: what it sent
//   before it was re-pointed went through the peer it had then, which may
//   be lost; the port that re-points at it had nothing straight from it
//   before. So does one that has moved on since, with the first it sent the
//   peer it had then (its new selves send on from there), whenever it sent
//   an earlier peer anything, lost or not as far as it knows: what went
//   there came by none of this self's node, that peer may be lost unseen
//   yet, and the port re-pointed at the self would wait on its node for it.
//   Should what went to a live one have gone with this node, unsent, that
//   peer, a proxy waiting on this node, ends the pipe. So does a port for
//   the proxy it left, passing on that one's event: what it sent its
//   earlier peers came by none of that proxy's node.
// - A lost proxy's flagged event that finds a port of the cycle gone (no
//   port here) is answered that nothing more comes (LostProxyAck,
//   kInvalidSequenceNum), and so is a retry: see At LostProxyAck (for the
//   ports here pointing at that proxy, see toward such a peer, At
//   ObserveProxy).
// - A flagged ObserveProxy is bounded in hops (CountObserveProxyHop); a
//   retry passed on as far as that goes to the proxy's peer, as one come round
//   (kRetryToProxyPeer): passed between the ends, it found nobody pointing
//   at the proxy. So at once does one for a proxy not lost that reaches a
//   port past that peer, the new self it names: re-pointed past it
//   (FindPreviousPeer), or its later self reached other than from it, more
//   than a hop on (CameFrom). Whoever pointed at the proxy was re-pointed
//   past it, nobody does now, and the ends, pointing at each other past
//   both, would pass it between them until that bound.
// - A node that passed a retry on to another (RememberRetryPassed), which it
//   then learns is lost (LostConnectionToNode), tells the proxy asking that
//   nothing more comes: the retry may have vanished there, the proxy that
//   passed it gone on its own answer. One that passes a retry to a node it
//   knows lost already tells a proxy on another node so at once: that node is
//   not lost here again; and a proxy here too (AnswerRetryLostAt) when none
//   of its routes can still send to it as the retry is passed on (looked at
//   then only: a route that can may yet bring the answer). One that passed
//   another node's proxy's plain event on to a node it then learns is lost,
//   or knew lost, tells that proxy which node (kObserveProxyFlagAnswerLostAt,
//   TellAnswerLostAt; the port named there the proxy itself: a node drops a
//   peer whose event for a port names none): see At the flags.
// - A receiving port re-pointed, once this node saw a node lost or a proxy
//   announced dead (re-pointed at a port since gone), at a new self here or
//   on a node that reads more asks
//   that node whether it still holds the self (AskPeerHeld,
//   kObserveProxyFlagAskHeld), and ends as at the self's announcement when
//   it does not, or holds it announced dead (kObserveProxyFlagNotHeld,
//   OnPeerNotHeld): the event may have been on its way when the self died,
//   and that node, not how many deaths this one remembers, says so. At a
//   self on a node of the basic forms, which cannot say, what this node
//   remembers dead stands in, a listed limit. Such a node, or a lost one
//   unmarked and past what this node remembers, is written instead an
//   event naming no port there (PortAccepted for the port's own name,
//   dropped by a live node) unless the event came from it, whose loss
//   comes behind it (UnmarkedPeerNodeIsWrittenTo): a write to a node no
//   longer there is answered by its loss, told again, which ends the port.
// - Once this node's memory of lost nodes has let one go, a proxy that
//   takes a route at a node neither known lost nor marked, from an event
//   it passes on or one saying its own went there and was lost, has that
//   node written the same event (RouteAtForgottenLossIsWrittenTo): lost
//   past that memory, it is lost again, and the loss finds the route
//   rather than the proxy waiting on it for ever.
// - Told its event was lost at such a node, the proxy takes it as lost
//   here already (AnswerLostPastMemory): the node controller unmarks a node
//   as it drops it, so all that node sent here has come, and the closing
//   the proxy passes on must not count what it owed.
// At ObserveProxyAck (OnObserveProxyAck):
// - The answer spends the routes at its node, and may leave the proxy to
//   end at its gap: see the spent and gap rules. One come after the proxy
//   went, told the far end is gone: see At LostProxyAck.
// - A proxy whose pipe ended already keeps its end when the answer names a
//   later one: ended by a loss, more may have been sent than can come.
// At LostProxyAck (OnLostProxyAck):
// - Told the last number sent through a lost proxy, the pipe ends unless
//   all of it came (a closing a loss made, at a receiving end as at a gap).
// - Told that nothing more comes (kInvalidSequenceNum), as an event that
//   found a port of the cycle gone is: the pipe ends after what has come,
//   and a proxy that sent it, which no port will re-point past, goes as a
//   dead proxy does. Its closing names what it forwarded: what it still
//   holds (its new self not yet accepted) goes with it.
// - Told the far end is gone (kLostProxyAckPeerGone), a proxy goes as a
//   dead proxy does (EndProxyOfEndedPipe): announced, so that whoever still
//   points at it ends too. Its answer may only have been slow, though: a
//   proxy told the far end is gone while messages it was to forward may
//   still come (its answer, which says how many, not come yet) tells its
//   peer, once it knows (OnAnswerAfterEnd), that the pipe ended after what
//   it forwarded. So does one told its last number already, at once, when
//   it forwarded less: the peer may have told it the far end is gone at its
//   retry come round, ahead of what came to the proxy after, and counts on
//   nothing more from it.
// At ObserveClosure (OnObserveClosure):
// - A pipe ended already keeps its end against a later closing, at its
//   receiver and at a proxy on its way: ended by a loss, more may have been
//   sent than can come.
// - A proxy told to end before what it has forwarded, or forwards later
//   from what it held (BeginProxying), ends where it is; the closing it
//   sends behind what it forwards names all of that, which the port it
//   forwards to may read.
// - A closing that names an end below what came to a receiving port in
//   sequence (within an end it had) ends the pipe after what came
//   (NoEndBelowWhatCame): what came is the sender's own, in order, a
//   closing a loss made counts only what passed the node that made it, and
//   an end below what the port read would leave it waiting, never told.
// - A port or proxy told its last number, waiting with nothing parked for
//   messages whose route no start names, ends after what came when no route
//   still there can send them on the word of a live node.
// - A receiving port told its last number ends after what came when it
//   misses what a lost proxy's new self named to it (kept, or taken up once
//   its pipe ended) did not send, nothing parked from that proxy's node and
//   no forwarder left to bring it (LostSelfOwedEnds,
//   MissedMayHaveGoneWithLostSelf): the other side's earlier selves sent
//   it, maybe from the lost node, and a live peer route in front of it
//   would leave the port waiting on a node that side left.
// - A new self of the other side that named itself to a receiving port
//   straight is told too when a closing a loss made reaches that port:
//   passed on to the peer, it never reaches that self. So is a lost
//   proxy's new self whose flagged event the port kept (KeepNamedSelf),
//   come by any way: passed on to a peer that points at the lost proxy,
//   that event re-points nobody, and the self may point at the port, or
//   at a proxy of its earlier self, past that peer. Either is told while
//   the port keeps it (AddNamedSelfEnd), re-pointed since or not, and
//   moved on since or not: the closing then reaches the proxy the port
//   left, whose new self never heard of that self, which may point at the
//   proxy.
// - A proxy that a closing removes ends the local ports still sending to it
//   when it had a lost route, or the closing is one a loss made (a port
//   re-pointed past the proxy that made it, at this one, hears of it from
//   nobody else).
// - A closing a proxy in front of a gap sends when a loss ends the pipe
//   there is marked so (kObserveClosureFlagMadeByLoss), hop by hop between
//   nodes that read the mark (the proxies a loss ends where they stand are
//   announced dead instead). A proxy it reaches, which whoever sends to it
//   may still point at, goes as usual, but is remembered (closed_by_loss_)
//   and announced dead if the node it passed the closing on to is lost
//   (LostConnectionToNode): that node may never have told the other end. So
//   too when the proxy it passed the closing to is announced dead
//   (EndProxiesClosedInto; the closing may have vanished there).
// At a port's arrival (AcceptPort):
// - A port that arrives with its peer on a node known lost, or on a proxy
//   announced dead, ends at once, as if that peer were lost now; so does
//   one whose peer this node told the far end is gone (LostProxyAck, which
//   remembers it as dead): that proxy goes as a dead one does, and the
//   port, moved on to a node of the basic forms, which keeps no memory of
//   dead proxies, would hear of it from nobody.
// - One whose peer is here or on a node that reads more, not remembered
//   dead, asks that peer's node whether it holds the peer once this node
//   saw a death, and ends as re-pointed at a port since gone (see At
//   ObserveProxy): the announcement may be past what this node remembers.
//   What it remembers still acts at once, as the port may move on to a
//   node of the basic forms before the answer comes.
// At a port's closing (ClosePort):
// - Local proxies that forward to a port which closes go, with what they
//   hold and the ports it carries (EraseLocalForwarders_Locked).
// When a proxy goes (BeginProxying, InitiateProxyRemoval,
// MaybeRemoveProxy_Locked, TryRemoveProxy):
// - One that begins to ask for its removal with a route lost asks as a
//   retry (InitiateProxyRemoval): the closing that would tell it of a port
//   of the cycle gone may have vanished with that node.
// - A proxy told to go tells the port it forwarded to, behind the last it
//   forwards, that it forwarded all it will (TellForwardedAll, the flag
//   kObserveProxyFlagForwardedAll), whether it had forwarded it all when
//   told or goes as it forwards the last: that port takes nothing more
//   through it, as at its death, whether the loss came before or after
//   (OnProxyForwardedAll). A port counts such a proxy at any gap, since a
//   peer's later self may still send to the earlier one; re-pointed past
//   the gap by a lost node's port, it would wait on the proxy for ever.
//   Only the proxy knows how much it forwards, and it may go before any
//   loss is seen.
// - The proxy a port leaves when it moves on after its pipe ended with its
//   peer's loss is announced dead when it goes (GoesAsDeadProxy): the
//   closing went with the peer, and whoever still points at the proxy may
//   hear of the end from nobody else (a new self on a node of the basic
//   forms re-points nobody at a loss; a proxy on such a node may forward
//   past the end it was told). A port here pointing at it ends then too:
//   the broker hears nothing of its own broadcast.
// - What one forwards from what it held: see At ObserveClosure.
// At a node's loss (LostConnectionToNode; DestroyAllPortsWithPeer,
// ReplaceProxiesLostWith, EndPipesHoldingParkedFrom):
// - A loss looks at the ports that name its node, and at the ports whose
//   peer is on this node when a gap it touched may no longer fill; only
//   past the bound on what lost nodes parked does it look at every port.
// - A receiving port whose peer is lost (its node, or a proxy that died;
//   also one re-pointed at a peer already lost, EndRepointedAtLost) ends
//   after what it can read; when that peer is a proxy that died, its peer
//   routes at the proxy's node send nothing more (DeadPeerSendsNoMore): the
//   peer moved on from there, and a gap only they could fill would leave
//   the port waiting on a node that says nothing more (should what the
//   peer sent from there still be on its way, the pipe ends early, both
//   told). The proxy it left, which waits for an answer only that peer
//   could give, is told the far end is gone (LostProxyAck,
//   kLostProxyAckPeerGone) and goes as a dead proxy does (see At
//   LostProxyAck). One that had passed on a lost proxy's flagged event
//   takes up its new self: see At ObserveProxy.
// - A port that came from a lost node re-points its peer itself (the
//   flagged ObserveProxy; see At ObserveProxy). One whose pipe ended
//   already tells the peer again: its closing may have gone with that node.
// - A proxy still waiting for its answer when a node its messages came from
//   is lost asks again (the retry flag): its answer may have gone with that
//   node.
// - A proxy that a loss ends in front of its gap goes at once, as a dead
//   proxy does, when the loss took the node what waits behind the gap came
//   from; so too at a dead proxy's announcement, when it came from that
//   proxy's node, alive: its sender there is gone.
// - What lost nodes parked is held together to one node's backlog limits;
//   past them the pipes holding what the node lost last parked end in front
//   of their gaps (EndPipesHoldingParkedFrom).
// - The retries and plain events passed on to the node: see At
//   ObserveProxy; the proxies a closing reached that passed it on to the
//   node: see At ObserveClosure.
// At a dead proxy's announcement (OnObserveProxy with no port;
// EndPortsPointingAtDeadProxy, EndProxiesClosedInto,
// DestroyAllPortsWithPeer):
// - A receiving port whose peer it is ends: see At a node's loss.
// - A port here announced dead, by this node or another, is marked so on
//   itself (MarkAnnouncedDead), for as long as it stands: whether it was is
//   asked of it, not of the last announcements this node remembers.
// - A dead proxy carried only what its peer port sent. That port, when a
//   new self on the other side named itself to it straight (an event from
//   that node, first hop from that self; kept by PassObserveProxyOn) and
//   the port has not been re-pointed since nor its pipe ended, goes on with
//   that self instead, telling it the last number sent (LostProxyAck), as
//   long as what the new self did not send can still come: from where the
//   last message in sequence came, a route from then on, nor any node but
//   that of the self the new one replaced (the lost proxy
//   it named itself for, or the proxy its event named): the other side went
//   from there straight to the new self, and what it sent in between, if
//   anything, from there; the last message in sequence come from elsewhere,
//   what followed may have come through nodes nobody named. Nor when the
//   first message parked behind the gap came from there too
//   (OwedComesInOrder): what that node sends comes in order, so the missing
//   one went elsewhere. One whose missing messages cannot come ends
//   instead. Gone on with it, the port asks the self's node
//   whether it still holds it (NamedSelfIsAsked, as AskPeerHeld at
//   ObserveProxy): the self may have died past what this node remembers
//   dead. Whenever its pipe ends with its peer's loss (here, or at a
//   node's loss; re-pointed at another self since, it still keeps the one
//   named), it tells such a self of the end through the proxy it replaced,
//   as it does a self that names itself so after the end
//   (PassObserveProxyOn).
// - So too, a proxy still waiting for its answer asks again when a port on
//   a node its messages came from is announced dead: its sender may have
//   moved on from there, and the answer gone with a node it never heard of.
// - A port whose earlier self's proxy dies (announced, here or by its node)
//   takes nothing more through it, and ends after what came when only lost
//   routes could fill its gap; receiving, should it still wait on a peer
//   whose node is not marked, it writes that node (see At ObserveProxy,
//   UnmarkedPeerNodeIsWrittenTo): lost past what this node remembers, that
//   node would otherwise seem a route that can still send. So does a port
//   re-pointed past a self of the
//   other side that is announced dead, its peer not on that node, with its
//   routes there that a lost node alone named and nothing came by: only
//   that word, saying they start by the missing number, kept them, and the
//   self sends nothing more (should what it sent from there still be on its
//   way, the pipe ends early, both sides told). Either way the port counts
//   a route lost: it looks at its gap as messages come, and a proxy waits
//   on its other routes alone.
// - The proxies a closing reached that passed it on to the dead proxy: see
//   At ObserveClosure.
// At the retry, ForwardedAll and AnswerLostAt flags (OnRetryComeRound,
// OnProxyForwardedAll, OnAnswerLostAt):
// - A retry that comes round to the proxy's peer, nobody pointing at the
//   proxy, lets it go as a dead proxy does, and tells that peer the proxy
//   sends nothing more: all it forwarded came before the event, and its own
//   node sends that peer nothing more unless a port there points at it. A
//   port that came from that proxy, receiving or a proxy since (a proxy waits
//   on the same routes), takes as sending nothing more each route an event
//   from the proxy's node named that stands in front of a lost one: their
//   senders pointed at the proxy, and could point at the port only by
//   taking the proxy's event, whose answer went with a lost node; only in
//   front of a lost one, as the answer may only have been slow, and the
//   lost one sent the proxy what it sent in front of its first number. The
//   proxy's peer, a proxy still waiting for
//   its own answer, asks again too: the end that answered the other may have
//   sent its answer the same way.
// - ForwardedAll: see When a proxy goes.
// - Told where its event went and was lost (kObserveProxyFlagAnswerLostAt),
//   the proxy, still waiting for its answer, which may have gone there,
//   takes the node as a route and asks again once it knows of the loss
//   itself, as what the node sent it before may still come. Its sender may
//   be somewhere it never heard of (one whose peer reads the basic forms
//   only ends the pipe instead: see At a node's loss, below). One answered
//   already that still waits for messages takes the node as a route too,
//   and ends in front of its gap when only lost routes could fill it: its
//   sender may have sent them by that node.
//
// The extended events these use go only to peers marked as reading them.
// Toward a peer that reads the basic forms only, which ends a port alone at
// a loss, this node makes up for it, as below. A proxy on such a node that
// this node tells its pipe ended is also announced dead in its node's
// stead, once (EndBasicProxy; the basic broadcast, acted on here too), so
// that whoever points at it ends too; announced before it is told, as the
// closing lets it go unannounced should this node be lost with the
// announcement alone; and its node hears the announcement straight as well,
// ahead of the closing (AnnounceDeadTellingItsNode): the broadcast goes round
// through the broker, and should this node be lost before it goes, a port
// beside that proxy, pointing at it, would hear of the end from nobody. One
// announced dead already (by another node, or here without being told) is
// announced and told all the same, once: a node that ended it so may have
// been lost with the closing it sent, and the proxy would wait for an answer
// nobody gives.
//
// Toward such a peer, at a message (OnUserMessage):
// - A port whose pipe ended that refuses a message from the proxy it left
//   on such a node tells it again, with that message's number as the last,
//   the first time announcing it dead ahead: a port beside that proxy,
//   pointing at it, sends past the end too and hears of it from nobody.
// - A message from such a node for a port gone here that this node
//   remembers dead tells that node so straight: its sender may have come
//   there, pointing at the port, after the broadcast, which that node keeps
//   no memory of, and would wait for ever.
// At ObserveProxy:
// - Such a peer passes events unmarked (the way marks): a receiving port
//   here drops an honest one that came by it from other than the node of
//   its earlier self or of the new self named, and the proxy it names stays,
//   forwarding, until its pipe closes. A limit of those forms, which say
//   nothing of the way an event came.
// - A made-up plain one that such a peer passes to a port here whose peer is
//   there, when the port came from there, or the event names a new self
//   there or the port itself from a proxy there, goes between them for ever,
//   as between two such nodes, a listed limit: an honest one comes so and
//   must go back there, where the port's peer, or the proxy there it
//   forwards to, points at the proxy named and stops it (an earlier self's
//   proxy's event, forwarded by the last one there; that of a proxy of the
//   other end's that moved back there, the port pointing at an earlier one
//   there; a merge there), while the other end there points at no such
//   proxy and hands the made-up one back unchanged; what the ports there
//   point at, the proxy and self named elsewhere, is nothing this node
//   holds, nor does anything here tell a returning event from a new one
//   (the same proxy's comes again at each retry), so only a memory of every
//   one passed could stop it.
// - A receiving port whose pipe ended with its peer's loss, re-pointed at a
//   lost proxy's new self, is announced dead besides telling it
//   (RePointAtProxyTarget): the self may have moved on since it sent its
//   event, and the closing follows it to a node that may be lost too; a
//   later self on such a node, pointing at the port, hears of the end from
//   nobody else.
// - A receiving port whose pipe ended, re-pointed at a new self on such a
//   node by an event from that node, past a proxy on a lost node it sent
//   something, is announced dead in place of telling that self
//   (EndedAtBasicSelf): the self points at the port, and a closing counting
//   what went to that proxy would leave it waiting; come from elsewhere, the
//   self moved on, the closing, which follows it, goes as before.
// - One re-pointed past a proxy on such a node at a new self that reads
//   more tells that self of the end as of a closing a loss made: its answer
//   to that proxy may go with this node, and
//   the self, which that proxy left, tells it (see At ObserveClosure).
// - A flagged ObserveProxy that cannot go on to such a peer ends the pipe where
//   it stops, as if closed there (a proxy also goes as a dead one does; a
//   receiving port tells the proxy it left the far end is gone), and the lost
//   proxy's new self is told that nothing more comes (see At LostProxyAck): the
//   closing goes the way the peer was, and from a proxy, re-pointed past it by
//   that one's own event, the self, or the one it moved on to, points at the
//   peer ended here, which tells nobody. That peer, which may have ended alone
//   at the loss short of what came after, hears in place of the closing: a
//   receiving port here announced dead, to its node straight too, and as the
//   event's own end passes no repeat on (StoppedFlaggedAtBasicPeer); from a
//   proxy whose peer there points at the lost proxy, that one announced dead,
//   straight (BasicSelfHearsPeerDead). A retry that stops so has its proxy told
//   that nothing more comes, as one passed on to a node known lost
//   (RetryStoppedIsAnswered): the peer may be a lost node, unmarked, which this
//   node need not remember lost, and the proxy would wait for an answer nobody
//   gives.
// - A plain ObserveProxy naming a new self on a node this node knows lost
//   stops where it would go on to such a peer, and the pipe ends there as
//   at a flagged one: that node keeps no memory of losses, and re-pointed
//   at the lost self it would wait on it for ever. So does one naming a
//   self other than the port it reaches which this node knows dead:
//   re-pointed at it after its announcement, the peer would wait on it for
//   ever, as on a lost one.
//   Re-pointed at the port itself, the peer points at one that tells it,
//   and its node's loss ends it. One that goes on, naming a self elsewhere,
//   is remembered: should this node learn after of that self's death
//   (announced here or elsewhere), it tells that peer's node straight
//   (TellSelfDeadWherePassed), behind the event. The broadcast may have
//   come there first, and a peer the event re-points at the self then,
//   keeping no memory of it, would wait on it for ever.
// - A port whose earlier self's proxy is on such a node takes the route
//   through it as sending nothing more once the node of the proxy that one
//   replaced, which that one's event names as it passes, is lost (here, or
//   at the loss): it forwards only what reached it from there, and says
//   nothing of the loss. A proxy still waiting for its answer that learns
//   so as the event passes asks again, as at a loss of a route: its answer
//   may have gone the same way; in front of such a peer, which it cannot
//   ask again and which may have ended alone, it ends the pipe where it is
//   instead, as if closed there (EndPipeAtProxy).
// - A retry answered that nothing more comes, its port gone here, ends the
//   ports here pointing at that proxy, as the proxy's announcement will,
//   when one of them has a route through such a node: it may move on to
//   one first, which may hear that announcement before it takes the port
//   up, and keeps no memory of it. Among new nodes the announcement ends
//   them, and earlier would end pipes sooner than needed.
// - A port re-pointed by such a node at a peer already lost ends and is
//   announced dead (EndRepointedAtLost): the port that came from there, on
//   that node, never re-points it past the lost peer nor hears of the end,
//   and points at it unseen.
// - A receiving port that passes on a new self's event sent from such a
//   node, straight or through a proxy of its earlier self, is announced
//   dead should its pipe end with its peer's loss before it is next
//   re-pointed, at that self or any: the self points at it past its peer,
//   or past that proxy at the proxy's own event, and nobody re-points it or
//   tells it of the end. So is one re-pointed at such a self
//   (RePointAtProxyTarget) by an event from neither that self's node nor a
//   proxy of its earlier self: its later self passed it on, and, the self
//   dying with a loss, points at the port past it. Not once its pipe has
//   ended: no later loss announces it, and the mark would only claim one
//   will.
// - So is one that passed on the event of the proxy it left, which names
//   it, whenever its pipe ends with its peer's loss: that event may have
//   re-pointed the other end here on such a node, past a node lost since
//   that alone knew where it went, and the closing goes the way the dead
//   peer was. Announced once, after that proxy, on such a node, is ended
//   in its node's stead: announced first, it would have that node drop the
//   proxy and announce it itself sooner, ahead of a port still on its way
//   there pointing at it.
// - A proxy that passes such an event on, sent straight, and dies with its
//   peer: see At a node's loss.
// - The end a port whose pipe ended with its peer's loss tells through the
//   proxy a new self replaced after the end (PassObserveProxyOn) is one a
//   loss made: that proxy may have left one on such a node waiting, whose
//   event will find it gone. The one it tells so at the loss itself (see At
//   a dead proxy's announcement) goes unmarked.
// - A port announced dead here passes its earlier self's plain event on to
//   such a peer no further (a flagged one stops as any does): the peer,
//   re-pointed at it after the broadcast (maybe through a port beside it
//   there, behind what this node sends it straight), would hear of the end
//   from nobody, and the proxy the event is for, whose peer the port is, goes
//   at that broadcast, which ends whoever points at it.
// - A receiving port whose pipe ended with its peer's loss, its peer on a
//   node known lost, answers a plain event from such a node for a proxy
//   elsewhere (AnswerAtLostPeer), which would vanish there: nothing more
//   comes to a proxy that reads more, and one of the basic forms is ended
//   in its node's stead (EndBasicProxy), after what the port sent before
//   that lost peer: what went to the peer may have gone with it, and told
//   a number that never comes, the proxy, and the new selves it passes the
//   closing on to, would wait for it. Both wait for an answer nobody
//   gives, and a self there re-pointed at the port, past a proxy whose
//   event went on before it died, hears of the end from them.
// - A proxy on such a node whose own ObserveProxy finds the new self it
//   names gone here (closed, as ClosePort remembers), when that self's
//   closing may not reach it (this node has seen a node lost, which may
//   have held a proxy the closing comes round through, or the self's peer
//   is here with its pipe ended by a loss), is told its pipe ended as of a
//   closing, and announced dead in its node's stead: nobody will answer it.
//   Otherwise the closing comes round to it through that peer, as the basic
//   forms have it. One whose event finds gone a port this node remembers
//   dead is left to the closing it may have had: told again after 0, it
//   would wait for what it forwarded already.
// At ObserveProxyAck:
// - A proxy that its answer leaves to end in front of its gap, and which
//   left a proxy on such a node, is announced dead as it goes: that proxy,
//   answered, may wait for what went with the loss, and goes, as those
//   forms have it, once its peer is announced dead.
// At LostProxyAck:
// - A port that ends short at such an answer, receiving or moved on, tells
//   the proxy it left on such a node as of a closing after what came, which
//   that proxy forwarded: that proxy was answered for what went with the
//   lost one, and would wait for it.
// At ObserveClosure:
// - A proxy that ends (here, or as a dead one does, EndProxyOfEndedPipe)
//   tells the proxy it left on such a node as of a closing after what came
//   from it, since that one would wait for an acknowledgement for ever (at
//   a closing, only one a loss made or with a route lost: otherwise that
//   proxy had its answer, or the closing passed it); after it has passed
//   the closing on to the end: should this node be lost with what it sends
//   next, that proxy, its peer here lost, goes all the same, but the end
//   would never hear. Told or not, a proxy a closing removes is announced
//   dead should the node it passed the closing on to be lost: the answer
//   that one waits for may have gone with that node.
// - A receiving port passes a closing that came straight from its peer on
//   such a node back to it no more (NoClosingBackToBasicPeer): that peer,
//   ended, takes any number it hears as its end, and this port's count may
//   hold what a proxy on the way refused.
// - A proxy told by such a node it forwards to, other than the node that
//   refers to it, that the pipe ended, after a loss that took one of its
//   routes, waits for nothing more: the pipe ended there, where a new node
//   would have said the far end is gone.
// - A port whose pipe ended that hears from the proxy it left on such a
//   node a later end than its own tells it its own: ended there, the proxy
//   refused what came after and would wait. So does one that ends after
//   what came short of an end it had (EndAfterInSequence): that proxy may
//   have been told the end, and passed it on, first. So does one come
//   ended from it that went on as a proxy before that proxy's closing came
//   (AcceptPort marks it, BeginProxying remembers it): its node keeps its
//   end until then.
// At a port's closing (ClosePort):
// - One that closes short of its last number, which the proxy it left on
//   such a node may wait for in vain (its node, ended alone at a loss, may
//   have refused it, and a closing made up for it told it more), is
//   announced dead (LeavesReferrerWaiting); so is one whose earlier self
//   moved on from a new node, leaving a proxy there that waits the same
//   way: its death reaches the proxy on such a node. So is one told a last
//   number below what it read, whoever told it, while that proxy is there:
//   that proxy may have been told so too, by a new node making up for a
//   loss, and then holds past its end and never goes.
// - One not told of an end, whose proxy left on such a node named it in its
//   event, which the port passed on to such a node, tells that proxy as of
//   a closing after what came from it once this node has seen a loss
//   (LeavesBasicReferrerUnanswered): that node may have ended the port the
//   event was for alone and passed it on to the lost node, and the proxy,
//   waiting for the answer, would stay. Answered already, the proxy has
//   gone, or goes as at any closing: the port it forwards to is closed.
// When a port moves on, and its proxy goes (WillSendPort, BeginProxying):
// - A port come from a lost node that a message sent from here carries on
//   to such a node ends its pipe as it goes, as if closed where it is (its
//   new self comes ended): that node re-points nobody at the next loss, and
//   the other end, ending then, could not tell it; so even when its proxy
//   there had forwarded all (kept to the others, a pipe was found waiting).
//   Carried on by a proxy or a merge, it goes on as it is. The proxy it
//   leaves goes as one whose pipe ended with its peer's loss: the closing
//   may stop at proxies still waiting on that loss. The proxy left by one
//   whose peer is a proxy on such a node that a proxy here, dead with its
//   peer, came from goes so too: that proxy goes at the announcement, and a
//   node of those forms, keeping no memory of it, would take the port up
//   pointing at it.
// - One that would be announced so as it closes (LeavesReferrerWaiting) but
//   moves on to such a node instead, whose new self closes unannounced,
//   ends the pipe where it is, after what it forwarded, and is announced
//   dead as it goes.
// - A proxy that came from one on such a node which this node announced
//   dead in its node's stead (EndBasicProxy) is announced dead as it goes
//   (GoesAsDeadProxy): that one still stands there, maybe holding past the
//   end it was told (its sender re-pointed past the proxy that ended the
//   pipe, sending it straight, or told, as this port was, an end below what
//   it forwarded), and goes once its peer is announced dead.
// - One come ended from such a proxy that goes on before that proxy's
//   closing came: see At ObserveClosure.
// - One whose pipe ended with a loss goes there ended after what it read
//   (EndedGoesToBasicAfterRead): should this node, whose proxy holds the
//   rest, be lost too, that node, its port pointing at the lost peer,
//   waits for it.
// At a node's loss:
// - A port that came from the lost node ends as if closed where it is, and is
//   announced dead in place of telling that peer (CameFromLostToBasicPeer):
//   that peer ends alone at the loss while it points there, and after what came
//   at the announcement once re-pointed here, where a closing's number may
//   count what went with the lost node (a proxy ends as below: its messages
//   came from that node); the peer's node hears straight too that the port and
//   the proxy it left on the lost node are dead, behind the events the port
//   passed on there, which may re-point the peer at either after the broadcast
//   or the loss came. A proxy it left, when its peer is lost, hears a closing
//   instead of LostProxyAck; the port is announced dead besides, once, since
//   that proxy may forward more than the closing said, which the port, moved on
//   or closed, no longer refuses: the proxy goes once its peer is announced
//   dead. A port here pointing at the port ends then too, as at any port
//   announced dead for the proxy it left on such a node (so too below): the
//   broker hears nothing of its own broadcast. It ends as with its peer's loss,
//   so the proxy it leaves as it moves on is announced dead when it goes: the
//   other side may point at it unseen, re-pointed by an event the closing, sent
//   the way that peer was, never meets, and its new self on such a node hears
//   of the end from nobody else.
// - A proxy re-pointed past already that a loss ends in front of a gap, and
//   which came from such a node, is announced dead as it goes: the proxy it
//   left there may wait for an answer that went with the loss, and goes, as
//   those forms have it, once its peer is announced dead.
// - A proxy that forwards to such a peer and still waits for its answer when a
//   node its messages came from is lost ends the pipe where it is, as if closed
//   there, and goes as a dead one does (EndPipeAtProxy): it cannot ask that
//   peer again, which may have ended alone at the loss. So does one told
//   that its event went to a node this node knows lost already and was lost
//   there (OnAnswerLostAt): it takes that route only then, past the loss,
//   and would ask again. Gone at that closing already, it still ends a port
//   here pointing at it, which its broadcast does not reach. One whose peer
//   is not yet accepted there has its closing ahead of all else this node
//   does at the loss (CloseProxiesInFrontOfBasicSelves), and goes with the
//   others (ReplaceProxiesLostWith): should this node be lost with what it
//   sends, such a node ends the ports there that point here, but that peer
//   points elsewhere, and taken up after that node saw its peer's node
//   lost, it hears of the end from nobody. Ahead of that closing, the
//   self's node hears the peer the self was sent with announced dead, when
//   on that node and not known here to have moved on (a proxy there may
//   hold what the self sent): that peer may have ended alone at the loss
//   and refused what the self sent it, which the self, ended by the
//   closing, would count in the one it passes on (BasicSelfPeerDeadAhead);
//   ended first, it passes none on. Such a proxy
//   announces that peer dead after itself (EndPipeAtProxy; so too one ended
//   at a dead proxy's announcement, below; not one a loss ends in front of
//   such a peer where a flagged event stops): a port re-pointed past the
//   proxy at that peer, which the closing may have removed, would wait for
//   ever. A peer that has moved on to this node since (a port here came
//   from it), a proxy there that the closing removes, is announced ahead of
//   the closing instead, and to its node straight: should this node be lost
//   in between, that port would hear of the end from nobody, and the peer's
//   new self goes with this node. One still an end hears of the end from
//   the closing alone, which goes first. One re-pointed past already that
//   a loss ends in front of its gap ends that peer in its node's stead
//   (announced dead, then told of the closing): it passes the closing on
//   and tells nobody behind it. One that came from the lost node sends the
//   event the lost proxy would have sent (see At a node's loss) straight to
//   the peer its new self had, as it passed it on, when that one reads it:
//   the self passes no such event on, and the other side, never told that
//   what it misses was sent from the lost node, would wait on a route that
//   sends nothing more.
// - A port re-pointed past a proxy at such a peer, last, ends when that
//   proxy is announced dead, or its node is lost, which the announcement
//   may go with: it may have ended the pipe there, and that peer, a proxy
//   itself, passes the closing on without telling the port. Should it have
//   sent anything by the time it was re-pointed past that proxy (through it
//   or the peers it had before), which may have gone with it, the peer
//   hears the port announced dead in place of the closing (told the last
//   number, it would wait for it), and so does a port here pointing at it.
//   That peer's node hears it straight too, behind the events the port
//   passed on there: one may re-point that peer at the port only after the
//   broadcast came. The peer hears the closing as well when the port passed
//   the event of the proxy its earlier self left on to the lost node: come
//   on from there, by a channel nothing from here comes behind, it may
//   re-point the peer at the port after the announcement.
//   Come from that lost node, the port tells that peer's node straight,
//   ahead of the broadcast, that the proxy it left there is dead: the peer
//   may be re-pointed at that proxy after its node saw the loss (such a
//   node keeps no memory of it), or past it at the port, by that proxy's
//   event, only after the broadcast came.
//   The proxy it left on such a node hears of the end as with its peer's
//   loss: should the port move on, its proxy goes once it has forwarded
//   all, and the event that one sends finds nobody to answer it.
// - A port re-pointed past a proxy on a node then lost at such a peer, and
//   past that one too, tells its peer, on a new node, the last number it
//   sent through the lost one, as of a lost proxy: that peer's proxy on
//   such a node gets nothing more than the lost node sent it, and holds
//   what the port sent it straight behind what went with that node.
// - A proxy that passes on a new self's event sent straight from such a
//   node (from the self's node, and not back there: a port beside the self
//   passed that one on; PassObserveProxyOn keeps the self), and dies with
//   its peer tells that self's node, straight, that the peer, the proxy,
//   the peer again and the self are dead, in that order: the self ends
//   alone where it points at the proxy, or past it at the peer, re-pointed
//   there by a node that keeps no memory of losses (the proxy's own event,
//   come round another way, may re-point it at any moment: told of the
//   peer only before the proxy, it would point at that dead one unseen);
//   the port the event re-pointed at the self beside it hears of the end
//   from nobody else, and after the self. Not
//   broadcast: a port elsewhere re-pointed at the self ends as the proxy is
//   announced dead, and a new node that took the self for dead would skip
//   the closing it may owe it. This node takes it for dead all the same:
//   re-pointed past the peer by that one's own event, at a later self of
//   it beside it, the self may point at that one, which its announcement
//   ended alone; come here ended, pointing at the self, that one ends as
//   if the self were lost (see At a port's arrival), and the proxy it
//   left there, at which the self points, is announced dead in its node's
//   stead.
// - A port whose earlier self's proxy on such a node lost what fed it, and
//   one a new self of such a node points at: see At ObserveProxy.
// - A proxy waiting for its answer whose new self is on such a node, the
//   node of the peer that self has lost: see At a dead proxy's
//   announcement. One whose self is not yet accepted there is closed ahead
//   of all else, as above: the self, pointing at the lost node, would hear
//   of the end from nobody.
// - A proxy whose new self is on the lost node, sent with a peer on such a
//   node that is announced dead since, or with a receiving port here that
//   ends with the proxy, announces that peer dead (again) after itself: the
//   self may have moved on unseen to such a node, taken up there after the
//   announcement, or pointing at the port here, which tells it nothing;
//   that node keeps no memory of losses and ends the self only at a later
//   announcement. So too one gone already with its pipe ended, that peer
//   announced dead already or a receiving port here whose pipe ended:
//   remembered as it goes (TryRemoveProxy), as the closing it passed on to
//   the self may have vanished with that node, the peer is announced again
//   at the loss, still so (AnnouncePeersGivenToLost).
// - A proxy whose pipe ended before it moved on to a new self on such a
//   node, the node of the peer it had then lost, goes as a dead one does:
//   the closing it sent that peer may have gone with the node, the peer
//   moved on unseen to such a node, pointing at the proxy.
// At a dead proxy's announcement:
// - A receiving port that ends at a gap a loss or a death leaves, whose earlier
//   selves sent such a peer something, is announced dead, and to that peer's
//   node straight, in place of telling it (EarlierSelvesSentToBasicPeer): what
//   they sent went by other nodes, maybe lost, and the peer may have ended
//   alone short of it.
// - A proxy waiting for its answer whose new self is on such a node ends
//   the pipe where it is and goes as a dead one does, when the peer that
//   self has, as the events the proxy passed it left it (WillSendPort,
//   PassObserveProxyOn), is announced dead, or its node is lost: that node
//   ends the self alone, or, re-pointing it there once it saw the loss, of
//   which it keeps no memory, leaves it waiting on the lost node; and the
//   answer, which that peer would have passed on, never comes. The self's
//   node hears that peer announced dead, straight, in place of a closing
//   (BasicSelfHearsPeerDead): ended alone already, the self refused what
//   the proxy forwarded after, which the closing would count. The self may
//   have moved on unseen: it is announced dead after the proxy, as at a
//   node's loss.
// - A port re-pointed past such a proxy at such a peer, last: see At a
//   node's loss.
// - A port whose dead peer passed on a new self's event for a proxy on such
//   a node never goes on with that self (GoOnWithNamedSelf): the proxy
//   waits for the answer, gone with the dead one, and cannot ask again. The
//   pipe ends, and the proxy is told (TellNamedSelfOfEnd).
// - A proxy still waiting for its answer whose peer on such a node this
//   node announced dead in its node's stead (EndBasicProxy), and which
//   goes as a dead one does, announces that peer dead again after itself
//   (EndProxyWithLostPeer): the peer still stands there, passing the
//   closing on; the proxy's event, passed on by it ahead of the first
//   announcement, may re-point the proxy's sender at it only after that
//   came, and that node ends the sender only at one that comes after. Not
//   one its own node announced: gone there, it passes no closing on, and
//   a port re-pointed at it may be the other end's peer straight, which
//   would end alone.
// - A receiving port whose earlier self's proxy on such a node is announced
//   dead, its peer on such a node too, ends then after what came: that
//   peer, pointing at the proxy, may have ended alone at the announcement,
//   and re-pointed past it at the port tells it nothing. One come from
//   such a proxy after its announcement takes it as come then (AcceptPort):
//   that node does not act on its own port's announcement.

// Records that |port|'s messages may come from |node| from here on, in
// front of the route at |before| when given. A route that is already the
// latest there is not added again, unless it was named with no first
// number: then the one named with a first number takes its place, and its
// teller with it; so too when only routes this node named with no start
// follow it (they say where something came from, not that the sender went
// there in between). |told_by| is the node whose event named it, invalid
// when this node did. One whose first number is below one known goes
// before the routes known to start past it, and one named there with no
// first number, just in front, gives way to it the same way. Where the
// route is among the port's routes.
size_t AddRoute(Port* port,
                const NodeName& node,
                const NodeName& told_by,
                bool lost,
                uint64_t first_sequence_num = 0,
                bool forwarder = false,
                size_t before = SIZE_MAX);

// Keeps |port|'s current peer, and the last number sent it, among those it
// was re-pointed past.
void RememberPreviousPeer(Port* port);
// The first number |port| sent its current peer: where it began sending
// from this node, or past what it sent the peer it was last re-pointed
// from.
uint64_t FirstSentToPeer(const Port* port);
const Port::PreviousPeer* FindPreviousPeer(const Port* port,
                                           const NodeName& node,
                                           const PortName& port_name);

// Whether |port| came from |proxy| on |node|: its forwarder there is that
// proxy.
bool CameFrom(const Port* port, const NodeName& node, const PortName& proxy);

// Marks |port|'s routes at |node| that a lost node named, but forwarders,
// as sending nothing more when it was re-pointed past |proxy| there, a dead
// one, its peer is not on |node| and nothing in front of or behind its gap
// came from there (|self| for a message sent here). Whether it marked any.
bool SpendPeerRoutePassed(Port* port,
                          const NodeName& node,
                          const PortName& proxy,
                          const NodeName& self);

// Marks |port|'s forwarders on |node| as sending nothing more, what they
// had not forwarded lost; whether one was not lost already.
bool SpendForwarder(Port* port, const NodeName& node);

// Marks as sending nothing more the routes of |port|, receiving or a proxy,
// come from |proxy| on |node|, that an event from |node| named, each in
// front of a lost one. Whether it marked any.
bool SpendArrivalPeerRoute(Port* port, const NodeName& node, const PortName& proxy);

// Kinds of route, for HasRoute: any; lost; a proxy of the port's earlier
// self; one that still forwards (not spent); one where the peer sent from.
bool AnyRoute(const Port::Route& route);
bool LostRoute(const Port::Route& route);
bool ForwarderRoute(const Port::Route& route);
bool ForwardingRoute(const Port::Route& route);
bool PeerRoute(const Port::Route& route);
// A peer route this node named with no start: it says only where something
// came from.
bool NamedHereWithNoStart(const Port::Route& route);

// Whether one of |port|'s routes at |node| is of the kind |is|.
bool HasRoute(const Port* port,
              const NodeName& node,
              bool (*is)(const Port::Route&) = AnyRoute);
// Marks |port|'s routes at |node| of the kind |is|, among its first
// |before|, as sending nothing more; whether it had one.
bool SpendRoutes(Port* port,
                 const NodeName& node,
                 bool (*is)(const Port::Route&) = AnyRoute,
                 size_t before = SIZE_MAX);

// Whether a proxy told its last number, with a route lost, waits for
// messages in front of it that none of its routes still there, and not
// spent, can send any more.
bool ProxyWaitsInVain(const Port* port);

// The first of |port|'s routes whose first number is known to lie past the
// next one it expects, or the number of its routes when none does: the
// messages in front of it came, or never will, by the routes before it.
size_t FirstRoutePastNext(const Port* port);

// Whether |port| was told its last number and waits for messages in front
// of it.
bool WaitsForMore(const Port* port);

// Whether |port| is a proxy still waiting for its answer; re-pointed past
// already, once it has it.
bool WaitsForAnswer(const Port* port);
bool RePointedPast(const Port* port);

// Whether |port| waits for messages in front of a later one: parked behind
// a gap, or in front of a route that starts past them.
bool MayMissMessages(const Port* port);

// Whether |port|'s pipe ended with a loss: its peer's, or at a gap only
// lost routes could fill.
bool PipeEndedByLoss(const Port* port);

// Whether a receiving port misses messages from in front of the first
// number of a lost proxy's new self named to it, none parked from that
// proxy's node and no forwarder left: they may have gone with it.
bool MissedMayHaveGoneWithLostSelf(const Port* port);

// Whether a route of the span above can still send |port|'s first missing
// number; true when it misses none. This node is a route while
// |self_can_send|.
bool GapCanBeFilled(const Port* port, const NodeName& self, bool self_can_send);

// Closes the ports a dropped message carried, where they are on |node|.
void ClosePortsNamed(Node* node, const PortName* names, size_t num_names);
// The same for each of |messages|.
void ClosePortsCarried(Node* node, const std::vector<ScopedMessage>& messages);

// "port@node" in log lines.
struct PortAt {
  const PortName& port;
  const NodeName& node;
};
std::ostream& operator<<(std::ostream& stream, const PortAt& p);

}  // namespace ports
}  // namespace edk
}  // namespace tether

#endif  // TETHER_EDK_SYSTEM_PORTS_LOSS_H_
