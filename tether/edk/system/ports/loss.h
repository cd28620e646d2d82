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

// How a node handles the loss of another: loss.cc, and the handlers in
// node.cc, which cite these rules by name. Each rule is the name of the
// function, step, flag or field that acts on it, then one sentence: when,
// what, and why.
//
// The invariant. For every pipe with an end on a live node, after any
// losses in any order, either each live end reads all the other sent, in
// order, or the pipe ends and every live end is told, PEER_CLOSED after what
// it can read in sequence. What an ended pipe held (ports, proxies, parked
// messages and the ports they carry) goes from every live node. A settled
// pipe never ends for a loss. A pipe may end rather than wait, never at one
// end alone.
//
// Words. A proxy's ObserveProxy re-points whoever points at it at its new
// self (OnObserveProxy: ObserveProxyStepAt, RePointAtProxyTarget,
// PassObserveProxyOn, FinishObserveProxy); its answer lets it go. A port
// come from a lost proxy re-points its peer by a flagged event
// (kObserveProxyFlagProxyLost); a retry (kObserveProxyFlagRetry) asks
// again. Told: a closing (ObserveClosure) or LostProxyAck with the last
// number sent. A proxy goes as a dead one does: erased and announced dead,
// so that whoever points at it ends. Such a node: one of the basic forms.
//
// What a port knows
//
// A receiving port knows its routes (Port::routes), the nodes its messages
// can come from in the order their numbers run: where it was sent from, the
// proxies of its earlier selves (forwarders), then each place its peer sent
// from; over one route messages come in order, each number below every
// number of the routes after it.
// - AddRoute: an event that gives a port a peer (made, sent, re-pointed, gone
//   on with a new self) makes the peer's node a route from the first number
//   the event says: what the peer sends next comes from there.
// - AddRoute, order: a route named with a first number below a known one's
//   goes before the routes known to start past it, and one named with no
//   start just there, or behind only routes this node named with no start
//   (NamedHereWithNoStart), gives way to it: events naming routes come in
//   any order, and kept in front a route would seem to send below that
//   start what earlier ones sent.
// - TakeRouteOfMessage: a message from a node where no route of the port
//   could have sent it (a forwarder, or one no later route is known to start
//   in front of) makes that node a route from its number, which an event
//   naming it from an earlier one moves there (AddRoute): the loss of a node
//   the sender went to unnamed, or back to, must find the port.
// - TakeRouteOfMessage, behind a later start: nor could a route there that
//   lies behind one known to start past the message's number have sent it
//   (it was named with no start after that later self's message came), so
//   the message makes the node a route from its number in front of that
//   start: the sender was there before, and that node's loss must count
//   the gap below the start as gone with it.
// - NoteRouteThrough: a proxy takes the node a message, or an event straight
//   from the new self it names, came through as a route, from the number the
//   event says, else with no start (never this node nor one it has a route
//   at): its sender may have moved on unseen, what it sent gone with that
//   node.
// - SentPastSpentForwarder: a message from a node where the proxy's only
//   route is a forwarder that said it forwarded all makes that node a peer
//   route too: the other side's self sent it from there, and at that
//   node's loss the proxy's self may have ended alone short of it
//   (SelfEndedAloneWithLoss).
// - SentPastSpentForwarder, basic: not at a forwarder on a node of the basic
//   forms: it never says it forwarded all, and, spent as fed from a lost
//   node (NoteBasicReferrerFedFrom), still forwards what it held, so a route
//   taken there would count as sending what went with that node.
// - AddAnswerRoute (TakePeerNodeAsAnswerRoute): a local proxy whose event a
//   port here passes on to its peer's node takes that node as a route (for
//   the answer alone, from the end, one there already serves, and none once
//   the answer came), its sender that peer: the answer comes from there,
//   and, from a port that moved on, the proxy's sender is there, so another
//   port's death there took nothing of this pipe (AskAgainAtDeadPort, named
//   sender).
// - FollowLatestRoute (NoteRouteOfEvent): an event for a proxy on the node of
//   its latest route whose start it knows, or, start unknown, that a live
//   node named, makes the new self's node a route from a number no earlier,
//   in front of those this node named with no start: the proxy's sender may
//   be that proxy moved on, sending from its new self's node.
// - FollowLatestRoute, later starts: so too past the routes known to start
//   after the event's first number, in front of them: a later self's message
//   may come first, and what lies between was sent from the new self's node.
// - kObserveProxyFlagAnswerLostAt: a loss's own route, the node where a
//   proxy's event went and was lost, is below (OnAnswerLostAt).
//
// The gap. A receiving port's first missing number can come only from a
// span of routes, from the last known to start at or before it (or the
// route of the last message in sequence, when later) up to the first known
// to start past it (FirstRoutePastNext) or the route of the first parked
// message, which sends in order; and from forwarders, unless the last
// message in sequence came by the span: they forward only what the peer sent
// before it pointed here.
// - GapCanBeFilled: the gap can fill while a route of the span can send (its
//   node lives, it is not spent, and the node that named it lives or it was
//   said to start at or before the missing number): a lost node's word must
//   not keep what it parked.
// - GapCanBeFilled, peer lost: once a port's peer is lost, a peer route no
//   start names, or whose start a proxy of its earlier self passed on, fills
//   no gap: with the other side gone nothing spends it (that start says what
//   the other side sent the proxy), and the pipe ends after what came, both
//   told, rather than wait on it.
// - GapCanBeFilled, moved on to a lost node (MovedOnToLostUnnumbered): a
//   peer route followed at once by a lost one its own node named with no
//   start (the new self passing on its proxy's event, as such a node does)
//   fills no gap: the sender went on from there to the lost node, and with
//   no number said, what is missing may have gone with it; the pipe ends
//   after what came, both told, rather than wait on it.
// - GapCanBeFilled, moved on to a lost node, passed on from beyond it: so
//   too where the node of the route just after the lost one, in the span or
//   past its end, named it, that self's later self passing the event on
//   from there: the sender still went on to the lost node with no number
//   said, and that route only shows who told, so its start past the missing
//   number, which ends the span before it, does not hide it.
// - PassedOnByEarlierSelf: a start a lost node said where the port has a
//   forwarder (a proxy of its earlier self passing on the other side's
//   event) keeps no route able to send: that number says what the other
//   side sent the proxy.
// - LossAt::self_can_send: this node is such a route at a loss, and at a
//   proxy's answer (ProxyWaitsInVain, this node), only while a port here
//   points at the port; at the other events whatever points here.
// - PeerClosedSendsNoMore (PointedAtHere): not a receiving port told its
//   peer closed, which sends nothing more: a proxy it points at, told a
//   last number past what it forwarded, would wait for one that went with
//   a loss, and pass that number on to a self of the basic forms, which
//   waits for it for ever.
//
// A route is spent (Route::spent), its node alive, once nothing more can
// come by it; each kind in one place, routes of a kind (HasRoute) by
// SpendRoutes.
// - SpendRoutes, behind an event: an event from a route's node after all it
//   sends the port (a proxy's answer; word that its event went on to a lost
//   node; a new self's event straight from there, for the routes before the
//   one it names) spends the peer routes there, forwarders aside, which say
//   when they forwarded all (should the sender send from there after, the
//   pipe ends early, both told).
// - SpendRoutes, passed on here: so too a proxy's plain event that its new
//   self here passes on, naming its first number, for the routes at the
//   proxy's node before the one it names: the proxy sent it straight to
//   this node, behind all its self sent here from there.
// - PassLostSelfsEventFromItsNode: a receiving port passing on a lost
//   proxy's flagged event straight from its new self's node, not one of its
//   own side's moved selves, spends its peer routes there in front of those
//   starting at the event's first number and takes the lost node as a lost
//   route in their place, ending at a gap only that could fill: the event
//   came behind all that node sent the port, and what the new self did not
//   send, the lost self sent from the lost node.
// - CountLostProxysGap (kPassedAnEnd, lost proxy's gap): a receiving port
//   that answers a lost proxy's flagged event that nothing more comes, its
//   next number below the event's first, takes the lost node as a lost
//   route in front of those starting at that number, ending the pipe, both
//   told, at a gap only lost routes could fill (this node's only while a
//   port here points at it): the new self it answers goes, and the other
//   side's closing, if any, counts what the lost self sent from there.
// - CountLostProxysGap, passed to a gone peer (gone_peer): so too a
//   receiving port that passes such an event on to its peer, a port gone
//   from this node, which answers for it that nothing more comes: the new
//   self goes the same way, and nothing else tells the port that what it
//   was told it lacks went with the lost node.
// - StartNamedLateByNewSelf (kPassedAlready): a receiving port re-pointed
//   already at a lost proxy's new self by an event with no first number
//   from that self's node (sent in the basic forms to a node not yet
//   introduced there) takes the number that node's flagged event names as
//   its route's start, in place of the one with none, and counts the lost
//   proxy's gap as above: the start is that node's own word, and what the
//   new self did not send, the lost self sent from the lost node.
// - SpendRoutes, forwarders: a forwarder whose proxy died
//   (SpendRoutesOfDeadPort) or said it forwarded all (OnProxyForwardedAll) is
//   spent: nothing is left to come by it.
// - SpendForwarderAnsweredHere: a receiving port whose earlier self's proxy
//   on a node of the basic forms has its event answered from this node by
//   the port's peer, which that event re-points here, spends its forwarders
//   there if all the answer counts came in sequence as it answers: the
//   peer sends all past that number straight, and that proxy, which never
//   says it forwarded all, has nothing more to forward.
// - SpendForwarderAnsweredHere, came pointing at it: so too where the peer's
//   self here, come pointing at the port and never re-pointed since, passes
//   it its proxy's event, if all below the number that self sends from
//   came by then: the peer pointed at the port before it moved, and all it
//   sends from then on comes straight.
// - SpendForwarder: a forwarder whose retry came round (OnRetryComeRound), or
//   on such a node whose feeding node is lost (SpendBasicForwarderFedFromLost),
//   is spent, what it had not forwarded lost.
// - SpendArrivalPeerRoute: at a proxy's retry come round, a port that came
//   from that proxy spends each route an event from its node named in front
//   of a lost one: their senders could point at the port only by the proxy's
//   event, whose answer went with a lost node (only in front of a lost one,
//   as the answer may only be slow).
// - ClosingByBasicForwarderSpendsItsWord (OnObserveClosure): a receiving
//   port that hears a closing from the node of the proxy it left on a node
//   of the basic forms spends the peer routes that node named with no
//   start: the closing came the way its sender pointed, by the proxy, and
//   such a node cannot say a loss made it; what is missing comes by the
//   forwarder or went with a lost node.
// - SpendPeerRoutePassed: a port re-pointed past a dead self of the other
//   side, its peer elsewhere, spends its routes at that self's node that only
//   a lost node named and nothing came by: only that word kept them.
//
// When a pipe is touched
//
// A pipe is touched when a loss may have taken something of it (a port, a
// proxy, a message on its way, a route not yet spent); one of which nothing
// was there goes on untouched.
// - LostConnectionToNode: a loss looks at the ports naming the lost node
//   (PortsByNode), at those whose peer is here when a gap it touched may not
//   fill, and at every port only past the bound on what lost nodes parked:
//   its cost is in proportion to what it touched.
// - MarkRoutesLostWithNode: a loss marks the routes at its node lost, and
//   those it named as having only a lost node's word (GapCanBeFilled).
// - EndAtGapOnlyLostRoutesFill: a port or proxy whose gap only lost routes
//   could fill ends the pipe there: nothing left can send what is missing.
// - OnUserMessage, gap: a receiving port with a lost route looks at its gap
//   at the loss and at each message it takes, parked or in sequence: what
//   came may leave next a number only a lost route owed.
// - ProxyWaitsInVain: a proxy told its last number, none of its routes able
//   to send (less spent ones, those from FirstRoutePastNext on, and those a
//   later route starting at or before the next number follows), ends the
//   pipe when its answer comes, a loss takes a route or a route is spent,
//   rather than wait.
// - ProxyWaitsInVain, this node: at its answer, a route at the proxy's own
//   node counts as able to send only while a port there points at the
//   proxy: what this node sends it comes from such a port, and, that one
//   gone, the proxy would wait by it for ever.
// - EndAtGapLeftByLoss: a proxy a loss ends in front of its gap goes at once
//   as a dead one does when the loss took the node what waits behind it came
//   from (at an announcement, when it came from the dead proxy's live node):
//   its sender there is gone.
// - GoneProxyCountsForwarded: its closing then counts only what it forwarded:
//   going, it drops what it holds, and a closing counting that would leave
//   the port it forwards to waiting for it from routes that never send it.
// - EndWithLostPeer, EndProxyWithLostPeer: a port whose peer is lost (its
//   node, or a proxy that died) ends after what it can read, a proxy going
//   as a dead one does, as the basic forms have it.
// - DeadPeerSendsNoMore: a dead peer's peer routes at its node are spent: the
//   peer moved on from there (should what it sent be on its way, the pipe
//   ends early, both told). The port then counts a route lost, looking at
//   its gap as its other routes are spent: a forwarder saying it forwarded
//   all may leave nothing to fill it.
// - DeadPeerSendsNoMore, left waiting: a port the death leaves waiting
//   behind its gap counts a route lost even with no peer route at that
//   node to spend: its gap waits on its other routes alone, and, no route
//   counted lost, a forwarder that drops what it held and says it
//   forwarded all leaves it waiting for ever, its gap never looked at
//   again.
// - RouteNodeAnswersBehindWhatItSent (kObserveProxyFlagAskHeld naming the
//   port itself): a receiving port whose pipe ends with its peer's loss,
//   what it parked behind a gap, asks the node of each live peer route that
//   reads more whether it holds a port of the port's own name, and spends
//   its peer routes there at the answer that it does not: all in front of
//   what it parked was sent before that, so comes ahead of the answer, and
//   a self that moved on from there unseen tells the port nothing.
// - RouteNodeAnswersBehindWhatItSent, basic: one that ends so, with a peer
//   route at such a node, is announced dead, to that node straight too: a
//   self there that sent it something points at it, and hears of the end
//   from nobody else.
// - UntouchedEndAnnounced: a receiving port ended alone at its peer's
//   node's loss, on a pipe nothing went either way (it sent nothing, and
//   nothing came nor is awaited), is announced dead to every node, behind
//   every other word of the loss: the peer may have moved on unseen, and a
//   later self or proxies pointing at the port hear of the end from nobody
//   else; with nothing sent the word overtakes nothing a proxy forwards,
//   and with nothing owed it refuses nothing.
// - DeadPeerBehindLocalProxy (SpendRoutesBehindDeadProxy): a local proxy
//   dying with a dead peer on another node spends the peer routes at that
//   node of the receiving ports pointing at it: that peer was the other
//   side's self that sent from there, and moved on unseen.
// - EndRepointedAtLost, AcceptPort: a port re-pointed at, or arriving with,
//   a peer on a node known lost, a proxy announced dead, or a proxy this
//   node told the far end is gone, ends as if that peer were lost now:
//   nobody else will tell it.
// - CameEndedPastBasicPeer (AcceptPort): so too, with the ports here
//   naming its peer, a port arriving with word that a loss ended its pipe
//   (kPortDescriptorFlagEndedByLoss), that peer on a node that said it
//   reads the basic forms alone (PeerSaidBasicForms), and a port here
//   already naming that peer or asking at its node (PortsByNode::NamingPort):
//   toward such a peer a loss's end goes as an announcement, not a closing
//   that passes the pipe's proxies, and the other side, sending through
//   such a proxy here, hears of it from nobody else once this node no
//   longer remembers that peer announced dead; with no such port here
//   there is no proxy to tell. A node only taken for one of those forms may
//   be one lost past memory, the port's rest still on its way by a live
//   proxy.
// - AskPeerHeld (kObserveProxyFlagAskHeld): once this node saw a death
//   (SawADeath), a receiving port re-pointed at a new self here or on a node
//   that reads more, or arriving with such a peer, asks that node whether it
//   holds it, ending as at its announcement when not, or held announced
//   dead (kObserveProxyFlagNotHeld, OnPeerNotHeld): the self may have died
//   while the event was on its way, and that node, not how many deaths this
//   one remembers, says so.
// - NotHeldReachesMovedOnProxy (OnPeerNotHeld): a port that asked so and
//   moved on since to a node of the basic forms, its self's peer still the
//   one asked of, takes the answer that it is not held as that peer's
//   announcement (EndProxyAtBasicSelfsDeadPeer): that node took the self up
//   after the broadcast, keeps no memory of it, and the self, pointing at
//   the dead peer, hears of the end from nobody else.
// - NotHeldPastRepointed (OnPeerNotHeld): so too, at a receiving port
//   re-pointed past the one asked of since, last, at a peer of the basic
//   forms, which cannot be asked (EndRepointedPastAtBasicPeer): asked ahead
//   of its answer to that one's event, its node says it died, and the
//   announcement, come ahead of that event, is past what this node
//   remembers.
// - NotHeldPassedBehindSelf (asked_peer_given, PassNotHeldBehindSelf): a
//   port that asked so and moved on since to a node that reads more, told
//   that the peer it gave its self is not held, passes the answer on to the
//   self's node as that peer's announcement, once, behind what it forwarded,
//   this node too, where the answer, unlike a death heard, ends nothing by
//   itself: that node may not yet know the peer's node reads more and so
//   cannot ask it, and, past what it remembers dead, the self would wait on
//   the dead peer for ever; a self re-pointed past that peer since is not
//   touched.
// - UnmarkedPeerNodeIsWrittenTo: a self on a node that cannot answer (such a
//   node, or one lost and unmarked past what this node remembers), and the
//   unmarked node of a peer a receiving port still waits on when its earlier
//   self's proxy dies (SpendRoutesOfDeadPort), or arrives with once this
//   node's memory of lost nodes has let one go (AcceptPort, LostPastMemory),
//   is written an event naming no port there (PortAccepted for the port's
//   own name, dropped by a live node) unless the event came from it: a node
//   gone, which would seem a route that can still send, answers the write by
//   its loss, told again, which ends the port.
// - WrittenPastMemoryActsAsLost (nodes_written_past_memory): a port that
//   has a node written as maybe lost past what this node remembers - its
//   peer's as it came or as it was re-pointed at a self there
//   (UnmarkedPeerNodeIsWrittenTo, AskPeerHeld), a proxy's whose plain
//   event it passes on to a peer of the basic forms
//   (ProxyNodeLostElseWrittenTo), or the one its earlier self's proxy on
//   such a node is named fed from, not that proxy's own (FedFromLost) -
//   keeps each such node until it is answered, not the latest alone, and
//   when that loss is told again acts as it would have, known lost then,
//   as follows; what it waits on, or what that peer was re-pointed at
//   without a word, went with that node, and a later write must not hide
//   a loss still to be told again.
// - WrittenPastMemoryGivenBack (ForgetWrittenPastMemory): such a node goes
//   from every port keeping it as it is marked, those ports listed under it
//   (PortsByNode::Writing), and from a port as its loss is told again there,
//   once the rules below have read it: each entry stands for a write not yet
//   answered, and a node marked is live or its loss still to come here, so
//   that what a peer's events make a port keep is bounded by the writes on
//   their way.
// - WrittenPastMemoryActsAsLost, moved on: a proxy since ends the pipe
//   where it is, going as a dead one does: known lost when written, it
//   would have ended then, and what went with that node would leave it and
//   the ports it forwards to waiting.
// - WrittenPastMemoryActsAsLost, owed (LostRouteMayOwe): not when a route
//   known by a live word starts at or before the next number it waits for:
//   the other side sends it all from there, nothing it waits for went with
//   that node, and a node of the basic forms, kept so though it lives, may
//   be lost later with none of the pipe.
// - WrittenPastMemoryActsAsLost, peer: the owed exception does not hold
//   where the node was written as its peer's and it or a self before it
//   sent something while its peer was there (LastSentWhilePeerOn): known
//   lost then, the port would have ended at once, whatever it was owed,
//   and what it sent there went with that node; one that sent nothing
//   there, or only to a later peer straight, lost nothing there.
// - WrittenPastMemoryActsAsLost, re-pointed: so too, unless owed as above,
//   one still receiving that was re-pointed since at a peer elsewhere,
//   which it tells of the end after what it can read (announced dead in
//   place of a closing once it, or a self before it, sent something, which
//   may have gone with that node), as it tells the proxy it left that its
//   peer is gone (TellReferrerPeerGone): the other side's word that
//   re-pointed it leaves it waiting on what went with that node, its
//   earlier selves' proxies on the answer.
// - WrittenPastMemoryActsAsLost, passed: so too, unless owed, where that
//   peer is of the basic forms, as the event would have ended it
//   (EndWhereStoppedAtBasicPeer, proxy lost): that peer, ended alone at
//   the loss, is re-pointed at it without a word.
// - WrittenPastMemoryActsAsLost, fed from (SpendBasicForwarderFedFromLost):
//   the pipe ends at the proxy or it asks again as the naming would have
//   had it; only where marked, as at a loss with no such write it ends
//   badly a pipe that passes without it.
// - SentOnAfterPeerNodeAnswers (SendMessageInternal, SendHeldFor): a
//   message the app sends toward a node of the basic forms carrying a port
//   whose peer's node is written as maybe lost past memory, not marked
//   since, is numbered and held, its ports still here, until each such
//   write is answered, as it always is, by its node's mark or loss told again:
//   the basic node keeps no memory of the loss, the port would go on
//   pointing there, and should this node be lost before the answer, none
//   is left to tell it; held, it goes with this node, and sent after the
//   answer, ended if lost.
// - HeldMessagesPortsAreItsOwn (SendMessageInternal, OpenToUse): a port
//   such a held message carries is the message's from the send, as a port
//   sent at once is, so the app's close, read, send or merge of it and a
//   peer's merge with it are refused as they would be then: ended here
//   while held, it could not go, and the carrier's reader would wait for
//   ever on the number the message was given.
// - HeldTowardLostGivenBack (GiveBackHeldToward): a message held toward a
//   node whose loss is told here is dropped at that loss and the ports it
//   carries closed, as if it had gone before it: kept to the answer, which
//   may come once the loss is forgotten, it would be sent to the lost node
//   and its ports left waiting for an acceptance, their peers never told.
// - RouteAtForgottenLossIsWrittenTo (IsLostElseWrittenTo, forgot_a_loss_):
//   once this node's memory of lost nodes has let one go, a proxy taking a
//   route at a node neither known lost nor marked, from an event it passes
//   on or one saying its own went there and was lost, has that node written
//   the same event: lost past that memory, it is lost again, and the loss
//   finds the route rather than the proxy waiting on it for ever.
// - MarkedPeerIsLive (IsLostElseWrittenTo, LostPastMemory): a node marked
//   either way, as reading the basic forms only or more, is written
//   nothing as maybe lost past memory: the node controller unmarks a peer
//   it drops before its loss is handled here, so a marked node is live or
//   its loss is still to come, and the write would only go on its channel
//   ahead of what the pipe sends there, the more often the more losses
//   this node has seen.
// - SelfPastMemoryIsWrittenTo (IsLostElseWrittenTo, PassObserveProxyOn):
//   once this node's memory of lost nodes has let one go, a plain event
//   going on to a peer of the basic forms naming a self on a node neither
//   known lost nor marked has that node written: lost past that memory, it
//   is lost again, and the loss tells the peer's node the self is dead
//   (TellSelfDeadWherePassed) and ends a proxy whose self there points at it
//   (EndProxyAtBasicSelfsDeadPeer), where that peer, re-pointed at a lost
//   self and keeping no memory of the loss, would wait on it for ever.
// - LostRouteKeepsTheLoss (IsLostElseWrittenTo): a proxy with a route
//   marked lost at that node takes the node as known lost, written nothing:
//   the mark was made at that loss and lives with the port, and the loss
//   told again would act a second time on a port it acted on already,
//   ending a pipe the first left standing.
// - ReplaceProxiesLostWith: at a loss a port come from the lost node
//   re-points its peer itself, and tells it again when its pipe ended: the
//   peer may point at the lost proxy, the closing gone with that node.
// - ReplaceProxiesLostWith, retry: a proxy still waiting for its answer when
//   a node its messages came from is lost asks again: the answer may have
//   gone with it.
// - InitiateProxyRemoval: a proxy beginning its removal with a route lost
//   asks as a retry: the closing of a port of the cycle gone may have
//   vanished with that node.
// - AskAgainAtDeadPort: a proxy still waiting for its answer asks again when
//   a port on a node its messages came from is announced dead: its sender
//   may have moved on from there, the answer gone with a node it never knew.
//   Such proxies are listed by those nodes apart, so that a death touches
//   them and not every proxy naming its node.
// - AskAgainAtDeadPort, named sender (Port::Route::sender, MaySendFrom):
//   only at the death of the port an event named as the peer's on that
//   route, or of any there where none did or several were named: a port
//   that moves on leaves its proxy under its own name, so another's death
//   took nothing of this pipe, and each would send every waiting proxy's
//   retry round again.
// - AskAgainAtDeadPort, carrier (Port::History::carried_by): so too at the
//   death of the port here that sent the message carrying its new self:
//   the message went that port's way, dropped where its pipe ended, the
//   new self, and the answer, with it.
// - ReferrerDeadAsksAgain (AskAgainAtDeadPort): so too one whose earlier
//   self's proxy is announced dead: nothing more comes by it, the sender
//   sends straight only once re-pointed by the proxy's event, and that
//   event may have stopped, unanswered, at a peer of the basic forms whose
//   pipe ended, where a retry ends the pipe instead.
// - OwnDeathAsksNotAgain (AskAgainAtDeadPort): a proxy whose own name is
//   announced dead here does not ask again: that end is its answer, and a
//   retry would come round to the same end and ask again for ever.
// - SpendRoutesOfDeadPort: a port whose earlier self's proxy dies, or that
//   was re-pointed past a self of the other side now announced dead
//   (SpendPeerRoutePassed), counts a route lost, looking at its gap as
//   messages come, and a proxy waits on its other routes alone.
// - EndPipesHoldingParkedFrom: what lost nodes parked is held together to
//   one node's backlog limits, past which the pipes holding what the node
//   lost last parked end in front of their gaps.
// - OnLostProxyAck: told the last number sent through a lost proxy, a port
//   ends the pipe unless all of it came, and told nothing more comes
//   (kInvalidSequenceNum) it ends after what came, a proxy going as a dead
//   one does, its closing naming what it forwarded.
// - BrokenChainEndsPointersHere (OnLostProxyAck, DestroyAllPortsWithPeer's
//   ended_here): a receiving port whose peer had not closed, ended by being
//   told nothing more comes, ends the ports here whose peer it is, but its
//   own peer, as at its death: they are the other side's later selves,
//   re-pointed at it by its earlier self's event while the events that
//   would re-point it at them never came, and its closing goes to its own
//   peer alone. The lookup leaves out the proxies that may ask again, and
//   the port counts as a peer that stands (StandingPeerPassesTheAnswer):
//   it is not gone. A death, not its closing: such a port, re-pointed by a
//   lost node's word, ends after what came either way, and only a death
//   tells its earlier self's proxy, which would wait for ever.
// - BrokenChainEndsPointersHere, the proxy's event: such a port that passed
//   on the event of the proxy it left is announced dead too, as at its
//   peer's loss (EndWithLostPeer, the proxy's event): that event may have
//   re-pointed the other end at it before that end moved on to a node that
//   nobody left knows of, and its closing goes only to the peer found gone.
// - LostProxyAckAtWaitingProxy (OnLostProxyAck): a proxy still waiting for
//   the answer to its own event, with no lost route that may owe it
//   anything (LostRouteMayOwe: a later one is known to start at or before
//   its next number), told nothing more comes, waits on: a retry it sent at
//   a dead port may stop in front of a peer of the basic forms that its
//   event passed, and ending would end a pipe that lost nothing, the peer
//   there never told.
// - LostProxyAckAtWaitingProxy, came behind lost forwarders
//   (LastCameBehindLostRoutes, has_lost_peer_route): so too one whose lost
//   routes are all its earlier selves' proxies, no route it was sent from
//   ever lost (kept apart from the bounded routes, where one may have given
//   way), and whose last message in sequence came behind them, though no
//   live word named where the later routes start: those forwarded only
//   numbers below it, no lost route says the other side sent by the lost
//   node or its answer went there (OnAnswerLostAt), and ending would drop
//   what that side sent it before its answer.
// - OwnRetryStoppedEnds (own_event_retry,
//   kLostProxyAckRetryStoppedAtBasicPeer): a proxy whose own event went as
//   a retry, told that a retry stopped in front of a live peer of the basic
//   forms (StopsAtLiveBasicPeer: neither the port there nor that node
//   holding the peer lost), does not wait on: a flagged event never passes
//   to such a peer, so its event stopped there, no other answer comes, and
//   that peer, still pointing at the proxy, ends only once the proxy goes
//   as a dead one does.
// - OwnRetryStoppedEnds, peer here: so ending, a proxy whose self was
//   given a peer on this node has that peer announced dead too: the self the
//   retry stopped in front of, on a node of the basic forms, points at that
//   peer, not at the proxy, and hears of the end from nothing else.
// - OwnRetryStoppedEnds, peer re-pointed past (EndPeerPastStoppedRetry): so
//   announced, a receiving peer here that no longer points at the proxy but
//   at a port on a node of the basic forms ends here too, after what it
//   holds in sequence: that port, ending at the announcement, sends it no
//   closing, and the proxy's closing goes to a self it was re-pointed past.
// - PlainEventAheadAnswers (passed_event_to_self): a proxy still waiting for
//   the answer to its own plain event, told that a retry stopped in front
//   of a live peer of the basic forms, that has passed its new self no
//   event and gave it a peer on a connected node that said it reads those
//   forms (PeerSaidBasicForms, never a lost one) not a lost route's, waits
//   on: the plain event went the same way ahead of the retry and on from the
//   self to that peer, which answers it, and ending would drop what the
//   other side sends it straight meanwhile, which that side's closing then
//   counts.
// - AnsweredProxyIgnoresStoppedRetry (OnLostProxyAck): a proxy whose answer
//   came already (RePointedPast), told that a retry it sent stopped in front
//   of a peer of the basic forms, waits on while a live route can still send
//   what that answer counts (ProxyWaitsInVain): the retry asked only for the
//   answer, and ending would drop what never passed a lost node, the peer
//   there never told.
// - SpentRouteOwes (LostRouteMayOwe): such a proxy whose routes were counted
//   lost only as spent at a dead port (SpendRoutesOfDeadPort), none marked
//   lost with its node, ends when told nothing more comes: no later route's
//   start says what the spent one left owed, and its answer, passed through
//   the dead port, never comes, so waiting would leave it behind.
// - RetryFindsPeerGone (kLostProxyAckRetryPeerGone): nor one whose retry
//   found gone the port it forwards to, which says so: that port was there
//   before the retry came, and went only once re-pointed past, the proxy
//   before it, or with its pipe's end told, so the proxy forwards to nobody,
//   and waiting it would wait for an answer that may have gone with a loss.
// - OnLostProxyAck, peer gone (kLostProxyAckPeerGone, EndProxyOfEndedPipe):
//   a proxy told the far end is gone goes as a dead one does, so that
//   whoever points at it ends.
// - OnAnswerAfterEnd (ended_unanswered_): a proxy told the far end is gone
//   before its answer tells its peer, once the answer says how many, that
//   the pipe ended after what it forwarded, and at once when told its last
//   number already and it forwarded less: that peer counts on nothing more.
// - AnsweredAfterEndTellsPeerDead (OnAnswerAfterEnd): so too, answered so
//   by a sender of the basic forms, it has that node hear straight the peer
//   dead: its event re-pointed the sender at that peer, whose pipe ended,
//   maybe after the peer's announcement came there, which that node keeps
//   no memory of; behind the answer, the word comes after. It acts only
//   while the proxy is among those this node remembers ended unanswered
//   (ended_unanswered_, of bounded size).
// - AnswerToGonePortToldDead (OnObserveProxyAck): an answer from a live node
//   of the basic forms for a port not here has that node hear the port
//   dead: a port there pointing at it, as the sender does when the event
//   named the port its own target, sends into nothing, and that node keeps
//   no memory of a death announced before it pointed there; one pointing
//   elsewhere is untouched, and nothing is remembered for it.
// - AnsweredAfterEndTellsPeerDead, peer's node lost (EndProxyWithLostPeer):
//   so too a proxy erased at the loss of its new self's node while it
//   waited for its answer, the answer saying nothing of its own: its event
//   may have gone on from that self before the loss and re-pointed such a
//   sender at it after that node saw the loss, which those forms never
//   look at again.
// - SenderGoneWithSelf (SenderGoneWithLoss): one whose every route in, a
//   peer route among them, is on a lost node, no forwarder on a live one
//   left to say it forwarded all, short of the routes' bound, is kept among
//   its own 64 (ended_unanswered_gone_): its sender was most likely last
//   where a loss took it, so many such, one for each proxy a lost node's
//   ports sent to, would push out what a live sender's answer needs, while
//   a sender gone on unseen from such a node to one of the basic forms may
//   still answer one of them.
// - AnsweredAfterEndTellsPeerDead, at a lost proxy's answer (OnLostProxyAck):
//   so too a proxy that goes as a dead one does at such an answer saying
//   nothing (its retry finding the port it forwards to gone, or a lost
//   route owing) while it still waits for its own answer: its first event,
//   on its way, may yet re-point such a sender at that port. Not one whose
//   own retry stopped in front of such a peer (OwnRetryStoppedEnds): no
//   answer comes. It acts only while ended_unanswered_, a bounded memory,
//   holds the proxy; past it the sender waits as before (a limit).
// - OnObserveProxyAck, OnObserveClosure, end kept: a pipe ended already keeps
//   its end when an answer or closing names a later one, at its receiver and
//   at a proxy on its way: ended by a loss, more may have been sent than can
//   come.
// - BeginProxying: a proxy told to end before what it has forwarded, or
//   forwarding later from what it held, ends where it is, its closing behind
//   what it forwards naming all of that, which the port may read.
// - NoEndBelowWhatCame: a closing naming an end below what came to a
//   receiving port in sequence (within an end it had) ends the pipe after
//   what came: a closing a loss made counts only what passed its node, and
//   an end below what the port read would leave it never told.
// - HeldCountedInClosingToBasic (OnObserveClosure): a port buffering for its
//   new self on such a node, not ended yet, told by a closing a loss made an
//   end below what it holds in sequence, counts what it holds: that came by
//   a later route, not with the lost node. Raised so, the closing meets
//   ClosingBehindBufferedToBasic (HoldsClosingBehindBuffered) and goes
//   behind what the port holds, sent as it begins to proxy. Passed on ahead
//   at the lower number, it ends the self, which refuses what follows and
//   waits for ever at the closing behind it that counts it. Only what is
//   held as the closing comes is counted here; what comes in sequence
//   after it, before the port begins to proxy, meets no such wait: the port,
//   its end past what it forwarded, still takes it, and BeginProxying's
//   closing counts all it forwards; holding nothing, the port is at its end
//   and refuses it.
// - OnObserveClosure, no start: a port or proxy told its last number, nothing
//   parked, waiting for messages whose route no start names, ends after what
//   came when no route there can send them on a live node's word.
// - OnObserveClosure, this node: at a closing, a route at a receiving port's
//   own node counts as able to send only while a port there points at it,
//   and a port that ends so short of the number told has the proxy it left
//   on such a node ended (EndBasicProxy): what this node sends it comes
//   from such a port, and that proxy, told the number, waits for it.
// - OnObserveClosure, this node, moved on: so too at a port that moved on:
//   what this node sends it comes only from a port here pointing at it, and
//   passing on a number no route can still send, it would leave its self
//   waiting for it.
// - LostSelfOwedEnds (MissedMayHaveGoneWithLostSelf): a receiving port told
//   its last number ends after what came, at the closing or as it takes the
//   self up, when it misses what a lost proxy's new self named to it (kept,
//   or taken up once its pipe ended) did not send, nothing parked from that
//   proxy's node and no forwarder left to bring it: the other side's earlier
//   selves sent it, maybe from the lost node, and a live peer route in front
//   of it would leave the port waiting on a node that side left.
// - LostSelfOwedEnds, at a proxy: so too, at the closing, a proxy that a
//   lost proxy's new self sent its flagged event straight: the lost one
//   pointed at it, so what that self did not send was sent it from the lost
//   node or before, and its first peer route would keep it, and the port it
//   forwards to, waiting on a node that side left.
// - LostSelfOwedEnds, at a loss (EndAtGapLeftByLoss): so too a receiving port
//   told its last number at a loss that touches it: the forwarder that kept
//   it from ending so may be spent by then, and no closing comes to look.
// - LoweredEndPassedOn (OnObserveClosure): a proxy that a closing ends
//   short of the end it passed on already passes on the lower one: it goes
//   once it forwarded that much, and the port it forwards to would wait for
//   the rest.
// - OnRetryComeRound (kRetryToProxyPeer): a retry come round to the proxy's
//   peer lets the proxy go as a dead one does, tells the peer it sends
//   nothing more, and has the peer, a proxy waiting, ask again: nobody points
//   at the proxy, all it forwarded came first, and the other answer may have
//   gone the same way.
// - TellForwardedAll (kObserveProxyFlagForwardedAll, OnProxyForwardedAll): a
//   proxy told to go tells the port it forwards to, behind its last, that it
//   forwarded all, and that port takes nothing more through it: a port counts
//   such a proxy at any gap, and only the proxy knows how much it forwards.
// - OnAnswerLostAt: a proxy told its event was lost at a node takes it as a
//   route, and asks again once it knows of the loss if still waiting, or,
//   answered and waiting for messages, ends in front of its gap when only
//   lost routes could fill it: its sender may have sent by that node.
// - SelfDiesWithAnswerLost (answer_lost_past_self, OnObserveProxyAck): one
//   so told by its new self's node, then answered by a sender of the basic
//   forms, tells that node straight its new self is dead: the event went
//   on from that self to the lost node, so the self dies with it, and its
//   announcement may have come there ahead of the event re-pointing the
//   sender at it, which that node keeps no memory of; the word, behind the
//   answer, comes after.
// - SelfDiesWithAnswerLost, self told: the proxy sends that self too a
//   closing at the answer's number: the self may live, re-pointed past the
//   lost node before the loss, and with the sender ended by the word it
//   would hear of the end from nobody.
//
// Who is told
//
// A pipe ends at one place; every live end, and each self or proxy that may
// point past the one told, hears of it.
// - EndAfterInSequence, AddPipeEnds: a receiving port ending its pipe tells
//   its peer, and a new self of the other side that named itself to it
//   straight: that self may point at the port past its peer.
// - KeptSelfPastEarlierSelf (RePointAtProxyTarget): a port re-pointed, after
//   a self named itself straight, at one that sends from below that self's
//   first number still tells that self of the end: it is an earlier self,
//   its event late, and what it forwards to may go with a lost node.
// - EndProxyInFrontOfGap: a proxy ending the pipe tells the port it forwards
//   to, and stays until whoever sends to it is re-pointed past it (going at
//   once if it already was, at any end), or closes: a loss further on must
//   still reach them.
// - AddNamedSelfEnd (KeepNamedSelf): a closing a loss made that reaches a
//   port tells too a self named straight, and a lost proxy's new self whose
//   flagged event the port kept, re-pointed or moved on since or not: passed
//   on to the peer, it never reaches that self.
// - TellReferrerPeerGone (kLostProxyAckPeerGone): the proxy left by a port
//   whose peer is lost is told the far end is gone: it waits for an answer
//   only that peer could give.
// - AskerEndedAsDead (TellAskerEndedAsDead, ended_at_remembered_dead): a
//   receiving port that AcceptPort ended as it came, its peer in this
//   node's memory of dead proxies (IsDeadProxy), asked by that peer whether
//   it is held (AskPeerHeld), tells it the end as of a closing a loss made:
//   the end was this node's alone, so a peer that lives, announced dead in
//   its place (LostRouteOwedNothing), and re-pointed at the port, hears of
//   it from nobody else. Mostly the asker has ended another way already,
//   and the closing finds nothing.
// - kObserveProxyFlagProxyLost, kPassedAlready: the peer a lost proxy's
//   flagged event re-points (or re-pointed past it already), and a port
//   re-pointed past a proxy at a new self it knows lost, tells the new self
//   the last number it sent through that proxy: what went with it.
// - kEarlierSelfKeptIt, kPassedAnEnd (kObserveProxyFlagPassedAnEnd): a port
//   whose earlier self was re-pointed past a lost proxy answers what came
//   before its own first number, at the new self or where the other end
//   passed the event on, where, sending to another, it answers that nothing
//   more comes and never re-points past the self.
// - FirstSentToPeer (EventToPassOn): a new self passing on its event, or
//   sending one for a lost proxy, gives the first number it sent straight to
//   its peer, or, moved on, to the peer it had then (even where a proxy of
//   the basic forms gave none), and so does a port passing on the event of
//   the proxy it left: what went before went through a peer that may be
//   lost unseen, and the port re-pointed at it would wait for it.
// - kInvalidSequenceNum: a lost proxy's flagged event that finds a port of
//   the cycle gone, and a retry, are answered that nothing more comes.
// - RePointAtProxyTarget: a port whose pipe ended, re-pointed at a new self,
//   tells that self and each after it, and, past a live proxy, that proxy
//   ahead of its answer: the first closing may reach them only once gone, and
//   the answer letting the proxy go could come first.
// - ObserveProxyStepAt, adopt (KeepNamedSelf): a receiving port whose pipe
//   ended re-points itself at a lost proxy's new self whose flagged event
//   reaches it, its peer or not, and keeps one whose event came while the
//   peer lived, to take up at the peer's loss (DestroyAllPortsWithPeer): the
//   closing it sent may have gone to a peer further back.
// - kObserveProxyFlagFromMovedSelf: a lost proxy's new self that moved on
//   marks its flagged event, which reaches its own end first and never has a
//   self taken up there, nor does PassObserveProxyOn keep the self a kept one
//   replaced or one the port was re-pointed past: their events are older.
// - TellPeerAgainAtOwnEnd: such an event reaching its own end, the pipe
//   ended, tells the peer again: the closing may have gone with the node
//   the self moved on from.
// - OnObserveProxy, moved on: a port that moved on since its pipe ended with
//   a loss tells a lost proxy's new self whose flagged event it passes or
//   answers, as of a closing a loss made: that self, a proxy, goes at it, and
//   the event may never reach the port's new self.
// - GoOnWithNamedSelf (ComesFromNewSelf): a port whose dead peer's new self
//   named itself to it straight (an event from that node, first hop from
//   the self), not re-pointed since nor ended, goes on with that self,
//   telling it the last number sent, when what it did not send can still
//   come, the last message in sequence having come from the live node of
//   the self it replaced (a route from then on): the other side went from
//   there straight to the new self, and from elsewhere through nodes nobody
//   named.
// - OwedComesInOrder: it does not go on when the first message parked behind
//   the gap came from that node too: what a node sends comes in order.
// - LostBehindKeptSelf (KeepNamedSelf): a self named from the same first
//   number as a kept lost proxy's new self it moved on from keeps that lost
//   node as the one it replaced: the kept self sent nothing, so what the
//   port did not read was sent from the lost node, not where it last read.
// - LostBehindKeptSelf, late: so too at a lost proxy's flagged event that
//   comes after the kept self's, naming from the same first number the
//   proxy the kept one replaced as its new self, and a retry naming the
//   kept self again leaves that lost node kept: the self passes the events
//   on in any order, and, going on with it, the port would wait where it
//   last read for what went with the lost node.
// - NamedSelfIsAsked: gone on, it asks the self's node whether it holds it
//   (as AskPeerHeld): the self may have died past what this node remembers.
// - TellNamedSelfOfEnd, TellSelfNamedAfterEnd: a port whose pipe ends with
//   its peer's loss tells a self named straight that it did not go on with,
//   or that names itself after the end, through the proxy it replaced: the
//   end passed on to the peer never reaches it.
// - NamedSelfHereHearsEndDead (TellNamedSelfOfEnd): a self so named that
//   is a port on this node, the proxy it replaced on such a node, hears the
//   port announced dead in place of that closing: the port's count holds
//   what it sent the lost peer, which that proxy passes on and the self, or
//   a later one on such a node, would take as the end and wait for; the
//   self, ending at the death, tells that proxy its own end.
// - NamedSelfHereHearsEndDead, closing too: that proxy is told the closing
//   as well: a self here that points elsewhere, still unread, never ends at
//   that death, and the proxy, told nothing else, would be left.
// - NamedSelfHereHearsEndDead, after the end (TellSelfNamedAfterEnd): the
//   port is announced dead besides the closing where a self that is a port
//   on this node names itself after the end, the proxy it replaced on such
//   a node, if the port sent anything: that closing counts what went with
//   the lost peer, which a self on that node, reached through the proxy,
//   would wait for.
// - RememberRetryPassed, NoteRetryPassedOn, AnswerRetryLostAt: a node that
//   passed a retry to a node then lost, or known lost, tells the proxy
//   nothing more comes (one here only if none of its routes can still send):
//   the retry may have vanished there.
// - TellAnswerLostAt (NotePlainEventPassedOn): a node that passed another
//   node's proxy's plain event to a node lost, or known lost, tells that
//   proxy which (kObserveProxyFlagAnswerLostAt, naming the proxy itself):
//   its answer may have gone there.
// - BasicProxyAsksAgain (AskBasicProxyAgain, PasserMovedOn): so too, at
//   the loss, for a proxy on a node of the basic forms whose event a port
//   here gone on to its new self on the lost node passed there: it is
//   answered as those forms ask a proxy to send its event again, as they
//   cannot say where an answer went, and the event sent again finds what
//   is left of the pipe; one an end here passed on is left to that end's
//   own ending at the loss, as the event sent again came back past it. It
//   acts on what retries_passed_, a bounded memory, still holds: past it,
//   the proxy waits as before.
// - BasicProxyAsksAgain, new self there (PasserMovedOn): only where the
//   port that passed the event went on to its new self on the lost node, or
//   is still on its way there: where it went or is going elsewhere, the
//   event sent again can go round ports none of which is the proxy's
//   target, each passing it on for ever.
// - BasicProxyAsksAgain, new self here (NewSelfEndsWithPasser): nor where
//   the event's new self is a port here, come from that proxy, that passed
//   the event on itself and points at the port that passed it there or at
//   a port on the lost node: that self ends at the loss and tells the proxy
//   its end, while the event may have got out before the loss and
//   re-pointed its target at the self, and sent again it would go between
//   the self and that peer, which no longer points at the proxy, for ever.
// - BasicProxyAsksAgain, new self gone (OnObserveProxy): a plain event of a
//   proxy on such a node for its new self gone from here, at a node that
//   saw a death, tells that node straight that the self is dead: the proxy,
//   its answer gone with a lost node, would wait for ever, and the self went
//   only after all that came through the proxy; with no death, the self's
//   own closing or answer lets the proxy go.
// - PassedOnToGoneTellsProxy (OnObserveProxy, OnPeerNotHeld): at a node
//   that saw a death (SawADeath), a plain event for a port gone from here
//   that a node of the basic forms passes on from the new self there it
//   names, for a proxy on a node that reads the extended events, is
//   answered to that proxy that the port is not held
//   (kObserveProxyFlagNotHeld), and a proxy moved on with a lost route
//   (has_lost_route) whose own event went by that port
//   (own_event_via_node_name) takes it as the port's announcement
//   (OwnEventDroppedAtDeadPeer): a port gone by a closing a loss made went
//   unannounced, not at the self's word, which comes behind the event, so
//   the answer never comes, and what pointed at the proxy went with the
//   loss, so no closing passes it, while a proxy whose routes all live is
//   still pointed at by a port whose closing lets it go, whatever death
//   either node saw elsewhere, and a node that saw none sends no answer.
// - kObserveClosureFlagMadeByLoss: a closing a proxy sends when a loss ends
//   the pipe at its gap is marked so, hop by hop between nodes that read it
//   (proxies a loss ends where they stand are announced dead instead): each
//   proxy it reaches must know.
// - closed_by_loss_ (EndProxiesClosedInto): a proxy reached by such a
//   closing, or by any when it left a proxy on such a node, goes but is
//   announced dead if the node or proxy it passed the closing to is lost or
//   announced dead: the closing, or the answer awaited, may have vanished
//   there.
// - OnObserveClosure, proxy removed: a proxy a closing removes ends the local
//   ports still sending to it when it had a lost route or the closing is a
//   loss's: a port re-pointed past the proxy that made it hears of it from
//   nobody else.
// - GoesAsDeadProxy: the proxy left by a port that moves on after its pipe
//   ended with its peer's loss is announced dead as it goes: the closing went
//   with the peer, and who points at it hears of the end from nobody else.
// - AnnounceDeadAndEndHere: a port here pointing at a proxy this node
//   announces dead ends too: the broker hears nothing of its own broadcast.
// - AnnounceDeadAndEndHere, at an event: so too one that an ObserveProxy
//   has this node announce dead (EndedAtBasicSelf, StoppedFlaggedAtBasicPeer,
//   RePointAtProxyTarget, basic): a port beside it, re-pointed at it, would
//   hear of the end from nobody.
// - AnnounceDeadAndEndHere, for the other end (announced_for_other_end): so
//   too a receiving port ended at its peer's death and announced dead for
//   the other end, which the event of the proxy it left re-pointed at it:
//   that end may be a port here, told by nothing else once the closing
//   went to the dead peer.
// - EndPortsPointingAtDeadProxy (DestroyAllPortsWithPeer): an announcement
//   ends the ports here whose peer the dead proxy is, as at a node's loss.
// - MarkAnnouncedDead: a port here announced dead is marked so on itself:
//   whether it was is asked of it, not of what this node remembers.
//
// An ObserveProxy goes on only where an honest one goes, so that none goes
// round for ever whatever a peer makes up.
// - PlainEventGoesOn (kObserveProxyWayFlags): a plain one goes on marked with
//   its way (proxy to new self; on to the self's peer, or along later selves
//   to the receiving one and its peer; through proxies; from the other end
//   back to its peer), and a receiving port drops one past both ends, or
//   unmarked from other than the node of its earlier self or of the new self
//   named, its peer alive: an honest one passes each end once.
// - kPassedAlready, plain: a plain one reaching a receiving port re-pointed
//   past the proxy it is for goes no further: it has come to the end that
//   pointed at that proxy, where an honest one stops, and a peer of the basic
//   forms would pass it back unmarked for ever.
// - CountObserveProxyHop, kRetryToProxyPeer: a flagged one is bounded in
//   hops, a retry past the bound, or one for a live proxy at a port past the
//   self it names (FindPreviousPeer, CameFrom), going to the proxy's peer as
//   one come round: nobody points at the proxy.
//
// What is left
//
// - EndAfterInSequence, ClosePortsCarried: a port whose pipe ended drops
//   what is parked past what it can read, and the ports it carries close.
// - EraseLocalForwarders_Locked (ClosePort): local proxies forwarding to a
//   port that closes go, with what they hold: their answer may never come.
// - MaybeRemoveProxy_Locked, TryRemoveProxy: a proxy goes once it forwarded
//   the last that can come, what it holds past the end with it, or at once
//   as a dead one does (EndProxyOfEndedPipe, EndPipeAtProxy).
// - History: what a port keeps of its pipe's past (routes, peers it was
//   re-pointed past, a self kept to take up, the proxy it left) is made at
//   its first write and goes with it: only a local port needs it.
// - LostWhileNamed (IsLost, PortsByNode::Lost): a node lost here stays
//   known lost while a port here names it, however many losses came since,
//   and is let go with the last such port: such a port may ask about that
//   loss as long as it lives, so what a node keeps of a loss it keeps as
//   long as a port here needs it and no longer.
// - LossMemory: what a node keeps of losses is in memories of 64 entries,
//   the oldest giving way, each named by the rules that read it: lost_nodes_
//   (IsLost, for a node no port here names), dead_proxies_ (IsDeadProxy,
//   other nodes' ports alone: OwnDeadKeptByPort), announced_in_stead_ and
//   heard_in_stead_ (for a node not marked: InSteadKeptWhileLive),
//   closed_by_loss_,
//   ended_unanswered_, retries_passed_ (until the proxy or the node passed to
//   is lost), and, toward such nodes, basic_referrers_going_,
//   basic_proxies_ended_, given_peers_closed_into_, closed_from_basic_,
//   gone_from_basic_, ended_before_basic_self_ and selves_passed_to_basic_
//   (kept with no loss seen);
//   and flags kept for good: saw_a_death_ (SawADeath) and forgot_a_loss_
//   (RouteAtForgottenLossIsWrittenTo).
//
// Toward a peer of the basic forms
//
// The extended events go only to peers marked as reading them. Such a peer
// ends a port alone at a loss, re-points nobody and keeps no memory of
// losses; this node makes up for it with closings and announcements in the
// basic forms.
// - IsBasicPeer (PortsByNode::Ended, IsLost): a node neither marked as
//   reading the extended events nor ended, a mark put on as its connection
//   ends (UnmarkPeer) or its loss is handled (LostConnectionToNode), held
//   until that loss is handled and then kept while a port here names it,
//   and, unless it said at its introduction that it reads the basic forms
//   only, not a loss this node remembers, is such a peer, so that the rules
//   meant for one act toward a live one whatever the timing of its
//   introduction, toward no lost one a port here names however many nodes
//   were lost, and toward no lost one this node still remembers.
// - FormsPickedAtIntroduction (PeerForms, Message::set_extended_form):
//   an event whose basic form says less (an ObserveProxy's first number,
//   flags and hops, a closing's flags), written to a live node no
//   introduction has marked yet, goes with its extended form, and the
//   transport writes the one that introduction says the node reads, in the
//   event's place among what waited for it: the node may prove to read
//   more, and a port it re-points with no first number takes a route from
//   there for one that may owe it nothing, and waits for ever for what went
//   by another.
// - EndBasicProxy (basic_proxies_ended_): a proxy on such a node that this
//   node tells its pipe ended is announced dead in its node's stead, once
//   (even if announced already), before it is told: whoever points at it
//   must end, and the closing would let it go unannounced should this node
//   be lost.
// - AnnounceDeadTellingItsNode: its node hears the announcement straight
//   too, ahead of the closing: the broadcast goes round by the broker, and
//   a port beside the proxy would hear of the end from nobody.
// - DeadToldAgainBehindClosing (EndBasicProxy): its node hears it again
//   behind the closing: a port there that points at the proxy since the
//   first word, come or re-pointed after it, is ended by neither, as that
//   node keeps no memory of the word.
// - DeadToldAgainAtPeersDeath (DestroyAllPortsWithPeer): a receiving port
//   whose pipe ended and that was announced dead, when its peer on such a
//   node is announced dead, has that node hear straight again that the
//   port is dead: a self of the other side that a node lost since sent
//   there pointing at the port may have come after the first word, which
//   that node keeps no memory of, and its own handling of that loss, which
//   ends the peer, comes behind what the lost node sent it.
// - DeadProxyToldToBasicReferrer (EndProxyOfEndedPipe): a proxy going as a
//   dead one does, not re-pointed past yet, tells the node of the proxy it
//   left on such a node straight that it is dead, ahead of that one's
//   words: that proxy, still pointing at it, then ends there and its node
//   announces it, reaching a port gone on elsewhere pointing at it, where
//   the closing lets it go unannounced and this node's broadcast may go
//   with this node.
// - ClosingBehindBufferedToBasic (OnObserveClosure, EndOrHoldBehindBuffered):
//   a port buffering for its new self on such a node passes a closing, come
//   or made where a loss leaves a gap (EndAtGapLeftByLoss), that counts
//   past what it forwarded on only as it
//   begins to proxy (BeginProxying), behind what it holds: ahead, it counts
//   what that node lacks, so that a proxy there may go before it comes, or,
//   this node lost first, the self waits for ever for a number lost with
//   it, where its node's own handling of the loss ends it after what came.
// - ClosingBehindBufferedToBasic, at the answer: so too the closing a port
//   buffering for such a self makes at a lost proxy's answer (OnLostProxyAck)
//   while it still holds what it forwards only once it begins to proxy.
// - ClosingBehindBufferedToBasic, self's peer dead: a port buffering for
//   its new self on such a node, closed only since the self went
//   (basic_self_came_closed), when this node announces that self's peer
//   dead or hears it from that peer's own node (told_by_its_node, as the
//   broker), ends after what the self came with, and what it holds goes:
//   the word then reaches the self ahead of all the port holds, ending it
//   there, and a closing counting more leaves it waiting; a self that came
//   closed keeps its last number past the word, and a word relayed here may
//   reach the self's node before the self or behind what the port holds.
// - ClosingHeldForBasicSelf (closing_held_for_basic_self, SendHeldClosing):
//   a proxy in front of a self on such a node whose peer, as the proxy last
//   passed it on, is on this node, told by a closing a loss made an end
//   past what it forwarded, holds that closing until it goes, having
//   forwarded all it counts, or ends in front of the gap, or a later
//   closing passes on in its place: passed on ahead,
//   should this node be lost first, the self's node, which at that loss
//   would end the self after what came, keeps the count and waits for ever
//   for what went with the earlier loss.
// - HeldClosingToSelfOfLostPeer (selfs_peer_lost_behind_held_closing,
//   BeginProxying): a port buffering for its new self on such a node that
//   holds a closing for it there when the node of the self's peer is lost
//   has, as it begins to proxy, all that closing counts forwarded, that peer
//   announced dead to the self's node in place of the closing
//   (BasicSelfHearsPeerDead): that node ends the self alone at the loss,
//   maybe ahead of what the port forwards, refusing what the closing would
//   count.
// - OnUserMessage, past the end: a port whose pipe ended that refuses a
//   message from the proxy it left on such a node tells it again, that
//   number the last, announcing it dead the first time: a port beside it
//   sends past the end too.
// - OnUserMessage, past the told end (basic_referrer_told_end): so too a
//   proxy that ended the proxy it left on such a node at a closing a loss
//   made or with a route lost, counting what had come from it, and then
//   takes from that node, where no live route of its peer is, a message
//   past that number, which it tells it again as the last: that proxy had
//   forwarded it already, and such a proxy goes only at a closing naming
//   just what it forwarded. The number is kept only where that closing is
//   sent, not where EndBasicProxy's "once" sends none; a message from a
//   sender at a live route there comes straight, not forwarded.
// - PastEndToldDeadItself (OnUserMessage, past the end): the first time,
//   ahead of those words, the port tells that node straight that the port
//   itself is dead: that proxy, pointing at it, then ends there and its node
//   announces it, reaching a port gone on elsewhere pointing at it, where
//   the closing lets it go unannounced and this node's broadcast may go
//   with this node.
// - OnUserMessage, port gone: a message from such a node for a port gone
//   here, whatever took it, tells that node straight that the port is dead:
//   its sender may have come there after the broadcast, or be the proxy a
//   port that went on from here ended left there, forwarding past that end
//   and waiting for ever for a closing that counts it.
// - OwnDeadKeptByPort (IsDeadProxy, RememberDead): a port of this node's
//   own announced dead is kept dead by its flag while it stands
//   (MarkAnnouncedDead), not in dead_proxies_, and gone, is asked of at
//   once (AskPeerHeld), taken as dead where a plain event names it as a
//   new self to a port with such a peer (EndWhereStoppedAtBasicPeer), or
//   told dead as gone (OnUserMessage, port gone): at a loss this node's own
//   many proxies die at once, and remembered, they would push out the
//   ports of nodes that cannot say, which only that memory holds.
// - DeadAnnouncedInStead (AnnounceDeadProxy, announced_in_stead_): a proxy
//   of a node of the basic forms that this node announces dead in its
//   stead is kept, once, in a memory of its own that only such
//   announcements fill, not in dead_proxies_: the deaths peers broadcast,
//   one per companion at a loss, would push it out before a later self of
//   its pipe comes here pointing at it or from it, and that node cannot say
//   it holds it.
// - DeadAnnouncedInStead, heard (kObserveProxyFlagAnnouncedInStead,
//   heard_in_stead_): so too, in a memory of its own, such a proxy another
//   node announced dead in its stead, as the broker, the one node that
//   knows who broadcast, marks it toward the nodes that read the extended
//   forms: that node broadcasts its own proxies' deaths too, one per
//   companion, which look the same unmarked, and the later self may come to
//   any node.
// - BrokerAloneMarksInStead (SetBroker, MarkedAnnouncedInStead): that mark
//   counts only on an event from the broker, which keeps what it marks as
//   it marks it, and from any other peer the death is as plain, or, kept
//   in that memory already, dead here as it is: only the broker knows who
//   broadcast, and what the mark keeps is kept while its node lives, so a
//   peer sending it marked would grow the memory by each event.
// - InSteadKeptWhileLive (announced_in_stead_, heard_in_stead_,
//   LostConnectionToNode): such a death, announced here or heard, of a
//   node marked as reading the basic forms only is kept however many came
//   since, until that node's loss is handled here, and let go then (one
//   of a node not marked, maybe lost and handled already, among the last
//   64): while that node lives, unable to say it no longer holds it, a
//   later self may come pointing at it from any node; one loss can end
//   more pipes than any count; and a marked node is live, its loss to be
//   handled here ending such a self.
// - RePointAtProxyTarget, basic: a receiving port whose pipe ended with its
//   peer's loss, re-pointed at a lost proxy's new self not gone from this
//   node, is announced dead besides, and one re-pointed past a proxy on
//   such a node at a self that reads more tells it as of a closing a loss
//   made: a later self on such a node, or that proxy, hears of the end from
//   nobody else, and anywhere the new self, ended at once, refuses what is
//   sent to it rather than dropping it at the closing, while a self gone
//   from here sent its closing behind what it forwarded, which the
//   broadcast would overtake.
// - EndedAtBasicSelf: a receiving port whose pipe ended, re-pointed by an
//   event from such a node, or passed on by a proxy of its earlier self, at
//   a new self there, past a lost proxy it sent something or past its peer
//   whose death ended the pipe, once it sent anything, is announced dead in
//   place of telling that self: the self points at the port or that proxy,
//   and a closing counting what went to the lost one would leave it waiting
//   (come from elsewhere, the self moved on, and the closing follows it).
// - EndedAtBasicSelf, peer found gone (peer_found_gone): so too past its
//   peer when its pipe ended as its flagged event found that peer gone,
//   told nothing more comes: what it sent that peer may have been dropped
//   there, and the closing counting it would leave the self waiting.
// - EndedAtBasicSelf, sent to a proxy: so too past a live proxy it sent
//   something, where its pipe ended with a lost route (has_lost_route) and
//   it never heard from that proxy's node straight since, by a message or
//   an answer with a number to its lost proxy's event
//   (peer_heard_pointing_here): that proxy may point at the lost node,
//   have ended the pipe at the same loss and dropped what the port sent
//   it, and a closing counting that would leave the self waiting; one
//   heard so points here, passing on what it forwards and then its end.
// - EndedAtBasicSelf, sent through a lost one (sent_through_lost): so too
//   past a live proxy, once it sent something before it was re-pointed past
//   a proxy on a third node (sent_by_third_node) and its pipe ended by a
//   loss: what it sent went by that node, maybe the lost one, what got out
//   unknown here, and a closing counting it would leave the self waiting.
//   Its cost: whether that node is the lost one only a bounded memory could
//   say, so it acts either way, and where that node lives the self drops
//   what it has not yet read.
// - EndedAtBasicSelf, came ended (came_ended): so too past its peer when it
//   arrived with its pipe ended and a self before it sent something: that
//   self may have seen the peer die, the end and what it sent gone with it,
//   and a closing counting that would leave the self waiting.
// - EndedAtBasicSelf, announced dead (announced_dead): so too, by an event
//   straight from the self's node, not a port taken up, once the port was
//   announced dead, having sent something: a self there that pointed at it
//   as the broadcast came ended at what it had taken, and a closing
//   counting more would leave it waiting. That node alone hears it dead
//   again, not every node: the others heard the broadcast.
// - EndedAtBasicSelf, told by its proxy (self_told_by_proxy): where the
//   event is that of a proxy here, gone since, which passed that self, its
//   peer this port, a closing after all the port sent, all of it forwarded
//   first, the port is announced dead neither in its place nor as
//   re-pointed at a dead self (EndRepointedAtLost, basic), and tells it by
//   a closing: the self reads all and ends at the proxy's closing, which a
//   broadcast by the broker would overtake, ending the self short and
//   having it wait at the closing's count for what it refused.
// - EndedAtBasicSelf, in sequence (ends_in_sequence,
//   ends_at_referrers_word): a port so announced to every node ends after
//   what it holds in sequence, at once unless the proxy it came from still
//   forwards to it from another node that reads more, then at that proxy's
//   word that it forwarded all: the broadcast erases the proxies still
//   forwarding to it and what it waits for from them never comes, but
//   what that proxy sent on before comes ahead of its word. Every proxy a
//   broadcast of its peer's death erases or keeps sends that word (to a
//   peer that reads it), as the broadcast does not say why the peer died.
// - EndWhereStoppedAtBasicPeer: a flagged event that cannot go on to such a
//   peer, or a plain one naming a self on a node known lost or, other than
//   the port reached, a self known dead, ends the pipe where it stops, as if
//   closed there, the lost proxy's new self told nothing more comes: that
//   peer ends alone, or would wait on the lost or dead self.
// - EndWhereStoppedAtBasicPeer, proxy lost: so too at a receiving port a
//   plain one of a proxy on a node known lost, not naming the port: that
//   peer pointed at the proxy until it came, and may have ended alone at
//   that loss, telling nobody.
// - EndWhereStoppedAtBasicPeer, proxy lost, sent (sent_past_lost_proxy):
//   one that sent since it came, or whose earlier selves sent, is announced
//   dead in place of a closing (StoppedFlaggedAtBasicPeer): a closing would
//   count what that peer, ended alone at the loss, refused.
// - EndWhereStoppedAtBasicPeer, own proxy dead (own_proxy_dead): so too
//   where a plain event whose proxy is on this node and no longer held live
//   here (gone, announced dead, or a name this node does not hold; looked
//   up before the port's lock) stops, for another reason, at a receiving
//   port that sent since it came: that port is announced dead in place of a
//   closing, as its peer pointed at the proxy and may have ended alone at
//   its announcement, refusing what the port sent it.
// - EndWhereStoppedAtBasicPeer, peer here (SelfsPeerHerePointsAtSelf): a
//   lost proxy's event that stops at a proxy whose self's peer, as it
//   followed it, is a live receiving port here pointing at the self ends
//   nothing: the self points at no lost port, so its node never ended it
//   alone, and that port, having passed the event on before it was
//   re-pointed, sends the self straight what a closing here would not
//   count.
// - EndWhereStoppedAtBasicPeer, self never pointed there
//   (basic_self_peer_followed_again): so too a lost proxy's event at a
//   proxy that has passed on all before the event's first number and sent
//   nothing from here before it re-pointed the self (SentBeforeItFollowed),
//   whose self's peer, as it was sent and at most once re-pointed past by
//   this proxy, was never on the lost node nor on one lost or written since
//   (IsLostElseWrittenTo), nor beside the self (BasicSelfHearsPeerDead,
//   peer beside it) unless the event is from a moved self and this proxy
//   re-pointed the self there, nor, never re-pointed, elsewhere and not
//   the lost proxy's new self, which is SelfsPeerInFrontOfLost's ground:
//   that node's loss took nothing on this way and cannot have ended the
//   self alone, and ending the pipe would end one that lost nothing; a
//   peer beside the self that it was sent with may still point at the lost
//   proxy, ended alone with it, and only the closing from here lets it
//   read what came straight.
// - ToldEndStaysToForward: an event that stops so at a proxy that passed
//   that peer a closing already, still forwarding what the closing counts,
//   ends nothing: that peer takes the closing's number as its end, and the
//   proxy, ending where it is, would drop what it waits for.
// - RetryWaitsAtProxy: a retry that stops so at a proxy still waiting for
//   the answer to its own event is answered and ends nothing: that event,
//   ahead of the answer, re-points the retry's sender past the proxy, which
//   must stay for what the sender sent it meanwhile.
// - RetryWaitsAtProxy, on its way: so too at a port still on its way to
//   such a node, its own event yet to go: the event of the retry's proxy,
//   passed on by it already, and its own once it is taken up re-point the
//   sender's side past both, and ending here would drop what that side
//   sends it meanwhile.
// - LostProxysSelfWaitsAtProxy: so too a lost proxy's event, from the new
//   self that this proxy, still waiting for its own event's answer, passed
//   that event to as its self's peer: that event re-points the new self
//   past the proxy, and the new self, told nothing more comes, closes the
//   self counting what it sent, which the proxy, ending where it is,
//   would drop or count short of, leaving the self waiting.
// - RetryWaitsAtProxy, answered: so too at a proxy answered already and
//   still forwarding what the answer counts: the sender was re-pointed past
//   it, what it sent before is on its way here, and ending here would drop
//   it, the peer told an end short of it.
// - MovedSelfsLostEventWaitsAtProxy: so too a lost proxy's event from its
//   new self moved on, flagged so and with nothing else
//   (kObserveProxyFlagProxyLost and kObserveProxyFlagFromMovedSelf alone),
//   at a proxy still waiting for the answer to its own event: the other
//   side was re-pointed past the lost proxy already, or is by that event,
//   and the proxy, ending here, would drop what that side sent it by the
//   new self, the peer told an end short of it.
// - MovedSelfsLostEventWaitsAtProxy, told (told_earlier_self_nothing_more):
//   such a proxy, answered by that peer, passes on behind what it forwards
//   a closing at the answer's number: its earlier self, told that nothing
//   more comes, may end and be announced dead, ending that peer alone,
//   and its closing finds this proxy gone.
// - MovedSelfsLostEventWaitsAtProxy, sent straight (selfs_node_sent_here):
//   not where a message came to the proxy from its self's node, not the one
//   it came from: the answerer sent it pointing at the proxy, past that
//   earlier self, so that self's death cannot have ended it, and it sends
//   the self straight past the answer what the closing would drop.
// - StoppedFlaggedAtBasicPeer: a receiving port where a flagged event
//   stops so, or a plain one once its earlier selves sent that peer
//   something, is announced dead in place of the closing, to that peer's
//   node straight too, behind the events passed on there, and tells it no
//   repeat at the event's own end (TellPeerAgainAtOwnEnd): that peer may
//   have ended alone at the loss short of what this port sent it, or what
//   they sent went by a node lost since.
// - BothEndsBesideHearEachOtherDead: a proxy where an event stops so, in
//   front of a self on such a node whose peer, as the proxy last passed it
//   on, is on that node too, told its last number and still waiting for
//   some, has that node hear straight the peer dead and then the self, in
//   place of the closing: the self passes the closing on to that peer,
//   which passes one back counting what it sent by this proxy, that the
//   proxy, ending where it is, drops, and the self would wait for it; each,
//   ended alone at the other's death, waits for nothing. Where all it was
//   told of came, the closing counts it, and ends beside each other read on.
// - BothEndsBesideHearEachOtherDead, the proxy it came from: not at an
//   event of the proxy this one came from: that event names this proxy,
//   and the self, passing it on on its node, re-points that peer here past
//   those words, where only the closing the self passes on behind it
//   reaches that peer.
// - BothEndsBesideHearEachOtherDead, at the answer (OnObserveProxyAck): a
//   proxy whose answer leaves it waiting in vain (ProxyWaitsInVain) in
//   front of such a self whose peer, as it last passed it on, is beside the
//   self has that node hear the self dead straight, ahead of its closing on
//   the same channel: the self passes the closing on to that peer, which,
//   ended already, passes none back counting what the proxy never forwards
//   (a path hears of a closure once), and takes the self's number, reading
//   what the self sent.
// - BothEndsBesideHearEachOtherDead, sent before it followed
//   (SentBeforeItFollowed): so too, not waiting for more, where a flagged
//   event stops at one that sent from here before it re-pointed the self
//   past a peer on another node (basic_self_peer_followed_from): the self,
//   closed, passes its peer a closing counting what went from here toward
//   that earlier peer, maybe to a proxy the loss ended, which dropped it,
//   and that peer, taking the number as its end, would wait for it.
// - BasicSelfHearsPeerDead: a proxy ending the pipe (where a flagged event
//   stops, or at EndProxyAtBasicSelfsDeadPeer) in front of a self on such a
//   node whose peer is lost or dead has that peer announced dead to the
//   self's node straight in place of a closing: ended alone already, the
//   self refused what came after, which the closing would count. So too
//   where a plain event of that peer stops, naming a new self lost or dead:
//   the peer goes at that self's end, and the self with it.
// - BasicSelfHearsPeerDead, first: where an event stops, that word goes
//   ahead of the proxy's own end: should this node be lost behind what
//   that end sends, the self, pointing at that peer, would hear of the end
//   from nobody, the proxy's announcements ending only what points at it.
// - BasicSelfHearsPeerDead, peer beside it: so too where the event of a
//   lost proxy of the other side, sent to this proxy as its peer, stops at
//   it with the self's peer a port on the self's node other than the new
//   self named: that peer stood between the self and the lost proxy, so
//   that node ended the self alone at the loss, refusing what a closing
//   would count. Not one from a moved self: it comes by this proxy's own
//   side, and the self's peer may be the other end, settled beside it,
//   which the word would end at one end alone.
// - SelfOnItsWayToldFirst (FinishPeerLoss): of the proxies a loss or a
//   death ends in front of selves on such nodes, one whose self is still on
//   its way ends ahead of the others: nothing else names that self, and
//   should this node be lost behind the first word, the self, taken up
//   pointing at a peer its node erased before it came, would hear of the end
//   from nobody.
// - ClosingAtAnswerAfterSelfAlone (EndPipeAtProxy, OnAnswerAfterEnd): a
//   proxy waiting for its answer that has the self's node hear the self's
//   peer dead, neither that peer's node nor the node it was followed from
//   lost, is kept among those ended unanswered, so that an answer naming
//   more than it forwarded passes the self a closing at what it forwarded:
//   the rest went with the proxy, and the other end's closing, counting it,
//   would keep waiting a self whose node takes the latest closing. Not
//   where either node is lost: the self may have been ended alone at the
//   loss short of what was forwarded. It acts only while ended_unanswered_
//   holds the proxy and lost_nodes_ the losses, both bounded, and where the
//   closing lands after the other end's; past these the self waits as
//   before (a limit).
// - SelfsPeerInFrontOfLost: so too, not from a moved self, where the self
//   still points at the peer it was sent with, on another node and not the
//   lost proxy's new self: that peer stood in front of the lost proxy on the
//   other side's way and goes with it, so that node ends the self alone at
//   its death, refusing what this proxy forwarded since, which a closing
//   would count.
// - SelfsPeerInFrontOfLostSelf: so too where a plain event stops there for
//   naming a new self on a node known lost: the self's peer it was sent
//   with, elsewhere, stood in front of that self on the other side's way
//   and dies with it, so that node ends the self alone at that death,
//   refusing what this proxy forwarded since, which a closing would count.
// - DeadSelfsPeerClosesItsSide: behind that word, a proxy here forwarding
//   to the peer named dead, or that peer itself moved on from here to a
//   node of the basic forms, closes where it is, after what it forwarded:
//   that peer, or its later self, lives and points at the self the word
//   ends, and hears of the end from nobody else, save this node's memory
//   of the self announced dead, which many deaths push out.
// - DeadSelfsPeerClosesItsSide, announced: that peer, a proxy here that so
//   closes, is announced dead to every node too: the self may have moved
//   on, its later self pointing at that proxy, and neither the word to the
//   self's node nor a closing, which goes on toward the peer's later self,
//   reaches it.
// - DeadSelfsPeerClosesItsSide, not back to the self: not toward a peer
//   beside the self, nor toward a node that reads more: the peer there, or
//   its later self there, ended by that closing, passes the self one
//   counting what it sent since, which the self, ended at the word,
//   refused and would wait for.
// - DeadSelfsPeerClosesItsSide, later self beside the self: nor from that
//   peer moved on to be beside the self when it came from the lost node (a
//   forwarder there): the self's side sent by the lost node, where the self
//   may have gone on, its node then ending that later self alone at the
//   loss, refusing what the closing would count.
// - DeadSelfsPeerClosesItsSide, moved here: not where the self moved on to
//   this node since (EndPipeAtProxy, moved here): its later self here
//   points at that peer, and the closing would let the peer go from under
//   it, which then hears of the end from nobody.
// - SelfDeadAheadOfPeerBeside (EndPipeAtProxy): where the self's node
//   hears the self's peer dead in place of a closing and that peer is beside
//   the self there, that node hears the self dead just ahead, straight: the
//   peer's word ends the self but not that peer, which such a node does not
//   end at its own port's death, and should this node be lost behind the
//   first word, the self's announcement by the broker goes with it; the
//   self's death ends that peer, or the proxy it left there, whose
//   announcement from that node ends the self in turn.
// - SelfDeadAheadOfPeerBeside, not taken up: behind the peer's word instead
//   where the proxy was not yet accepted: no event of the proxy's named the
//   self, so nothing there points at it, and should this node be lost
//   behind the first word, the self, pointing at a peer gone, would hear
//   of the end from nobody.
// - SelfDeadAheadOfPeerBeside, announced: that peer, so told dead to the
//   self's node, is announced dead to every node too: the self may have
//   moved on unseen, its later self pointing at that peer, which the word
//   to the self's node, reaching it first, never ends. A later self that
//   reaches a node after the announcement ends only while that node
//   remembers the peer dead (announced_in_stead_ where this node announced
//   it, heard_in_stead_ where the broker marked it, both kept while that
//   node lives, InSteadKeptWhileLive; else dead_proxies_, bounded): past
//   it, this rule no longer acts.
// - SelfDeadAheadOfPeerBeside, announced, in order: the announcement goes
//   ahead of a closing that follows the word, which, first, would leave the
//   self waiting for what it counts; else behind every word this end sends,
//   so that should this node be lost after the first of them, those it
//   sends without the announcement get out as before.
// - SelfDeadAheadOfPeerBeside, announced, not past what was forwarded: not
//   where this port sent anything from here before it went and the proxy
//   has forwarded its self something since: that peer may read what was
//   sent from here, and the announcement, by the broker, may reach the
//   self's node ahead of what the proxy forwarded and end the self short of
//   it, where the word straight to that node comes behind it. There a later
//   self the self moved on to unseen is not reached by the announcement (a
//   limit).
// - LossClosingFromSelfsPeer: a proxy in front of a self on such a node,
//   reached by a closing a loss made from the node of the self's peer
//   (neither its own node nor the self's), all it counts forwarded, has
//   that peer announced dead to the self's node in place of passing it on
//   (BasicSelfHearsPeerDead): that node may be lost next, ending the self
//   alone short of what the proxy forwarded, which the closing would count.
// - LossClosingFromSelfsPeer, peer's node lost (BasicSelfsPeerNodeNamedLost):
//   so too from any node, once a moved self's lost proxy event, stopped
//   here ending nothing, named a proxy on the node of the self's peer: that
//   node is lost, and the self's node, ending the self alone at that loss,
//   refuses what came after, which the closing would count.
// - BasicSelfTakenUpAfterDeath: a proxy still waiting to hear its self
//   taken up on that peer's node, when that node itself announces the peer
//   dead, tells the self the closing instead: per-channel order says the
//   node took the self up after the death, so it never ended alone nor
//   refused what the proxy sent, and, moved on, it points at the dead peer
//   where only the closing, passed on behind it, finds it.
// - BasicSelfsPeerDeadBesideIt (EndProxyAtBasicSelfsDeadPeer): so too, the
//   closing behind the word, where the one announced dead is the self's
//   peer beside it on its node and the proxy forwarded nothing since the
//   self went: counting only what the self took, the closing miscounts
//   nothing whether that node ended the self alone or took it up after the
//   death, and a self moved on since, pointing at the dead peer, hears of
//   the end from that closing alone.
// - BasicSelfsPeerDeadBesideIt, at an event: so too where a lost proxy's
//   event stops at the proxy with that peer beside the self
//   (BasicSelfHearsPeerDead, peer beside it), whatever the proxy forwarded
//   since: that node ended the self alone at the loss, so a closing counting
//   only what the self took has it wait for nothing it refused, and a self
//   moved on since, pointing at the dead peer, hears of the end from that
//   closing alone, keeping what came.
// - BasicSelfsPeerDeadBesideIt, still buffering: so too, plain, where the
//   event of the self's peer beside it on its node, naming a new self on a
//   node known lost, stops at a proxy still buffering, the closing counting
//   what the self took: having forwarded nothing since the self went and
//   sent no event of its own, by which the other side could send the self
//   straight, the proxy knows that count exactly, whether that node ended
//   the self alone at the loss or took it up after, and a self moved
//   on since, pointing at the peer that node erased at the loss, hears of
//   the end from that closing alone, with no memory of the death.
// - RetryStoppedIsAnswered (AnswerRetryStopped): a retry that stops so has its
//   proxy told nothing more comes: the peer may be a lost node, unmarked.
// - RetryStoppedIsAnswered, at a proxy that stays (StaysInFrontOfBasicPeer):
//   not one stopped at a proxy that stays in front of that peer: it forwards
//   what the other side sends by it, and the retrying proxy, told nothing
//   more comes, would go as a dead one does, its announcement ending the
//   peer alone short of that.
// - RetryStoppedIsAnswered, past what it named: answered still where that
//   proxy has sent on past the number the retry names: those went
//   straight, and the retrying proxy, never told, waits for ever.
// - RetryStoppedIsAnswered, here: a proxy on this node whose retry stops at
//   the far end itself, in front of a live peer of the basic forms, is told
//   so whatever routes it still has, as one elsewhere is: that peer, never
//   reached, never answers; not one stopped at a proxy, whose own event
//   re-points the sender and lets the routes answer.
// - TellSelfDeadWherePassed (RememberSelfPassed, selves_passed_to_basic_): a
//   plain event passed on to such a peer naming a self elsewhere is
//   remembered, and that self's later death, or its node's loss, told to
//   the peer's node straight: a peer re-pointed at the self after the
//   broadcast, or after its node saw the loss, would wait.
// - DeadPassedBehindSelf (PassDeadBehindSelf, self_given_peer,
//   given_peer_death_passed, given_peer_death_held): a proxy that gave its
//   new self a peer on such a node, told that peer dead, passes the
//   announcement once to the self's node, behind the self and all it
//   forwarded, and so, while still buffering, only as BeginProxying has
//   forwarded what it held: taken up there after more deaths than that node
//   remembers, the self would point at a port whose node cannot say it is
//   gone, and so the word reaches it wherever it went, each proxy it left on
//   the way passing it on, without ending it ahead of what it was yet to
//   read.
// - DeadPassedBehindSelf, not to a node of the basic forms (AddGiven,
//   PeerSaidBasicForms): not for a self sent to a node that said it reads
//   the basic forms only: the word makes up for the memory of deaths of a
//   node that reads more, and a self on such a node hears its peer dead by
//   the proxy in front of it (BasicSelfHearsPeerDead); one sent before its
//   node's introduction is kept, as that node may prove to read more, and
//   the rules for a basic self would then pass it by.
// - DeadPassedBehindSelf, from its node (PassDeadBehindSelf): not a proxy
//   that came from a port on the dead one's node and heard the death from
//   that node: that node announces ahead of what its ports still buffer, so
//   what the proxy it came from has yet to forward may follow the word, and
//   passed on, the word would end the self ahead of it.
// - LostSelfToldToBasicSender (EndProxyWithLostPeer): a proxy still waiting
//   for its answer that goes at the loss of its new self's node has the
//   node of its latest peer route, of the basic forms, hear the proxy and
//   then that self dead straight: its event, passed on by nodes maybe lost
//   since, may re-point the sender there at the self after that node saw
//   the loss, and the word ends it as that loss would have, had it come
//   after the event; the proxy first, so that the sender ends at one or
//   the other wherever the event comes among them.
// - LostSelfToldToBasicSender, loss only: not for a self announced dead
//   on a live node: its later selves may live and re-point the sender
//   past it, which the word would end short, telling nobody.
// - LostSelfToldToBasicSender, come unseen: only where that route is one
//   this node named with no start, the sender having come to that node
//   and sent the proxy straight from there unseen: where it stayed where
//   the pipe put it, the self may have moved on beside it before the loss,
//   its event out, and the word, coming between the two events there,
//   ends the sender alone as a loss seen then does, the other side told
//   by nobody.
// - SelfsEventPassedBack (selfs_event_passed_from, TellProxyThenSelfDead):
//   so too, to the node of a sender that stayed, once that sender passed
//   this proxy the new self's own event, whose answer the proxy holds: that
//   event has gone by the sender, so nothing re-points it past the lost
//   self, and no word can come between the two.
// - SelfsEventPassedBack, gone as dead (EndProxyOfEndedPipe,
//   EndProxyWithLostPeer): so too, whatever ended it (a loss, the self's
//   death, its pipe's end), for such a proxy that goes as a dead one does:
//   its event may re-point the sender at the self, dead or gone with the
//   pipe, after the sender's node heard of that self's end.
// - SelfDeadBesideBasicSender (EndProxyWithLostPeer): so too at the
//   announcement of a proxy's new self beside its sender, the proxy waiting
//   for its answer, its latest live route at that node of the basic forms,
//   and the self's own event not come to it: the self may pass the event on
//   after that node heard of its death, and the sender, re-pointed at it,
//   keeps no memory of it (once the self's event came, the self moved on,
//   and a later self may point at the sender, which the word would end).
// - PassedBackPeerDoomed (EndProxyWithLostPeer, self_given_peer): a proxy
//   waiting for its answer, holding its new self's own event passed back
//   from the node of the peer of the basic forms it gave that self, has
//   that peer announced dead after itself at the self's announcement: the
//   peer passed the event back, so this proxy's event re-points it at the
//   dead self and nothing past it, where it ends alone, closing toward the
//   dead one, and a later self pointing at it hears of it from nobody else.
// - DeadTargetToldAtAnswer (EndProxyWithLostPeer, TellDeadPeerAtAnswer): a
//   proxy waiting for its answer whose peer is announced dead, where the
//   latest live route in is a sender of the basic forms on another node than
//   that peer's, is kept, not erased, until the answer, and then has the
//   answering node hear that peer dead before it goes: its event, passed on
//   beyond the peer before the peer died, may re-point the sender at the
//   dead peer after the word, and that node, keeping no memory of it, would
//   leave the sender waiting.
// - DeadTargetToldAtAnswer, loss: such a kept proxy goes at the next loss of
//   any node, the one its event went through or the sender's among them, as
//   it would have at the word: no answer may come then, and it would be
//   left behind.
// - DeadTargetToldAtAnswer, what it holds: such a kept proxy, going at the
//   answer, at a loss or at its sender's self here, takes what came to it
//   meanwhile with it and closes the ports that carries: its peer is dead,
//   so all of it is past the end, and a port it carries would stay here,
//   never closed.
// - DeadTargetToldAtAnswer, sender moved here (KeptSendersSelfHere): such a
//   kept proxy that gets the event of the sender's proxy naming a self here
//   that points at it goes then as at the answer: the sender has moved on,
//   its self here hears of the end from nothing else, and the answer may
//   never come.
// - DeadTargetToldAtAnswer, sender's own: not where the sender was named the
//   route by another node's event, nor where the peer is on the sender's
//   node, nor where no route of the proxy is lost (the peer then died of no
//   loss its event went by): the event may end at the dead peer, unanswered.
// - DeadTargetToldAtAnswer, here: a port here pointing at such a kept proxy
//   ends at the keeping, as at the proxy's death: the answer comes from the
//   sender's node, or never, the event gone by the dead peer, and only the
//   announcement that the keeping puts off would end that port.
// - NoteBasicReferrerFedFrom, SpendBasicForwarderFedFromLost: a port whose
//   earlier self's proxy is on such a node spends the route through it once
//   the node of the proxy that one replaced is lost, a proxy waiting for its
//   answer asking again, or, in front of such a peer, ending the pipe where
//   it is (EndPipeAtProxy): that proxy says nothing of the loss.
// - SelfFedFromLostBesidePeer (end_self_beside_peer): a proxy ending so
//   whose new self's peer, as it passed it on, is beside the self on such
//   a node tells that node the peer is dead, not a closing counting what it
//   forwarded (EndPipeAtProxy, as BasicSelfHearsPeerDead): that node may
//   have ended the self alone at the same loss, refusing what came after,
//   and the closing would leave the self waiting for it.
// - NoteBasicReferrerFedFrom, fed by the peer: so too once the node of the
//   peer is lost that the port passed that proxy's own event on to: what
//   the peer sent the proxy came from there, and so does the answer the
//   proxy waits for.
// - PeerSentByBasicReferrer: a receiving port re-pointed past its peer by
//   that peer's event passed on by the proxy of its earlier self on such a
//   node spends its peer routes at the peer's node in front of the new one:
//   the new self passes the event on to the peer it was sent with, so the
//   peer pointed at that proxy as it moved and sent it all through it.
// - PeerSentByBasicReferrer, unmarked: so too where that proxy's node reads
//   more and the event came unmarked: an end passing it marks its way, so
//   that proxy passed it, and the peer pointed behind this port as it moved.
// - NoteBasicReferrerFedFrom, followed: so too, beside that proxy or not,
//   once re-pointed past the peer it passed that event on to at a self on
//   another node, when that node is lost: the peer, moved on, passed the
//   event on there, and what the proxy forwards, and its answer, come from
//   there since.
// - NoteBasicReferrerFedFrom, beside: a peer on this node, the one that
//   event was passed on to or a self it is re-pointed at since, is kept as
//   what feeds that proxy, never lost, so that followed reads off where it
//   goes on from here: what it sends through the proxy from here goes by
//   no lost node, and the loss of a node it left spends no route for it.
// - PointedAtByPortFromBasicPeer: a retry answered nothing more comes, its
//   port gone here, ends the ports here pointing at that proxy when one has
//   a route through such a node: it may move there and hear the
//   announcement before it is taken up.
// - EndRepointedAtLost, basic: a port re-pointed by such a node at a peer
//   already lost is announced dead besides: the port come from there never
//   re-points it past the lost one.
// - ClosesTowardSelfCameOpen (PortCameOpenFrom): a receiving port not yet
//   ended, re-pointed at a self on such a node that only this node's memory
//   of the dead holds dead, while a port here that came open from that self
//   points at it untold, closes toward that self after what it sent before
//   it ends so: a self ended at the word never comes on open, so the word
//   was for a proxy since moved on, which passes the closing to that port,
//   told by nobody else.
// - ClosesTowardSelfCameOpen, at the word (DestroyAllPortsWithPeer): so too
//   a receiving port ended by a word of its peer's death, that peer on such
//   a node and a port here come open from it pointing at it untold: the
//   word was for a proxy since moved on, which passes the closing to that
//   port, told by nobody else until the ended port is closed and sends the
//   same closing.
// - NoteBasicSelfPointsHere (basic_self_points_here): a receiving port that
//   passed on a new self's event sent from such a node, or was re-pointed at
//   such a self by its later self (not once its pipe ended), is announced
//   dead should its pipe end with its peer's loss before it is re-pointed:
//   the self points at it, and nobody tells it.
// - BasicSelfToldByProxyHere (NoteBasicSelfPointsHere): such a self whose
//   event came through a proxy on this node is not announced when that
//   proxy still forwards to it: the proxy's own end tells it behind what it
//   forwarded, which the broadcast, by the broker, would overtake.
// - EndWithLostPeer, the proxy's event: a receiving port that passed on the
//   event of the proxy it left is announced dead, once, after the proxies on
//   such nodes are ended, when its pipe ends with its peer's loss: that
//   event may have re-pointed the other end at it past a node lost since.
// - BasicSelfHeldHere: but not when a port here, sent to such a node
//   pointing at it and not yet accepted there, holds a closing for its self:
//   the self hears that closing behind what the port holds, and the
//   broadcast, by the broker, may overtake them and end it short.
// - BasicSelfHeldHere, closing on its way: so too when that port, still
//   buffering, is the peer of the port a lost proxy's answer ended
//   (OnLostProxyAck), whose closing is still on its way to it: the closing
//   reaches the self behind what the port holds all the same, and the
//   broadcast would end the self ahead of it.
// - TellSelfNamedAfterEnd, basic: the end told through a replaced proxy,
//   after the end or at the loss (TellNamedSelfOfEnd), is marked as a
//   loss's: that proxy may have left one on such a node waiting, whose
//   event, passed round to the port, goes on to its lost peer, and only a
//   loss's closing has the proxy tell it (BasicReferrerOf).
// - CountKnownThroughBasicProxy (EndThroughReplacedProxy): that end,
//   written unmarked to a proxy on such a node for a self that reads more,
//   where the pipe ended with its peer's node lost (peer_node_lost), counts
//   only what the port sent before that peer, where it knows from which
//   number it sent that peer (it came or was re-pointed since the pipe was
//   made): what went to that peer may have gone with its node, the proxy
//   passes the count on as a plain closing, and the self would wait for
//   it; the self keeps whatever came past it (NoEndBelowWhatCame). Not at a
//   death announced, nor as if with it: that peer lives or forwarded what
//   it had. Its cost: what got out of the lost node before the loss but
//   reaches the proxy behind the closing is dropped, and what the proxy
//   forwarded past the count leaves it waiting there.
// - CountKnownThroughBasicProxy, peer found gone (peer_found_gone): so too
//   where the pipe ended as the port's flagged event found that peer gone,
//   told nothing more comes, but counting what the port had sent as it sent
//   its first such event (sent_before_flagged_event): what it sent behind
//   the event was dropped and the self would wait for it, while what went
//   before reached the peer ahead of the event and was forwarded, and a
//   count short of it drops it at the proxy should the closing overtake it.
// - PassObserveProxyOn, announced: a port announced dead here passes its
//   earlier self's plain event to such a peer no further: re-pointed at it
//   after the broadcast, that peer would hear of the end from nobody.
// - PassObserveProxyOn, announced, proxy ended here (referrer_ended_here):
//   but a receiving port passes on the event of the proxy it left on such
//   a node that this node ended at a loss in its node's stead, to a peer on
//   that node: whoever there pointed at the proxy heard it dead straight,
//   ahead on the same channel (another node hears it through the broker,
//   maybe behind), and a later self of the other side taken up elsewhere
//   pointing at it, past what that node remembers dead, is re-pointed
//   here, and asks of this port, only by the event.
// - PassObserveProxyOn, announced, proxy ended here, once
//   (ended_event_passed_to): such a port does not pass that event on
//   again to the peer it last passed it to: a copy that comes again to
//   that peer came back from it, re-pointed here by another copy (the
//   proxy asked again by a node that passed the first on to a node lost
//   after it got out), or was sent again at the word of a port that held
//   the first back, which a port on its way gives only once its own event
//   has re-pointed this port past it, and a proxy feeding the proxy only as
//   it goes at the proxy's death this port announced; passed again it
//   would go between the two ends for ever.
// - PassObserveProxyOn, ended self: a receiving port whose pipe ended that
//   passes the plain event of the proxy it left on such a node, naming the
//   port, on to a peer there ends that proxy (EndBasicProxy) after what the
//   port can read: the peer may be gone, its node dropping the event, and
//   only a memory of the dead would have ended the port before it passed it.
// - EndedProxyTellsPeersNewSelf: a proxy whose pipe ended with the loss of
//   a route of its own, its peer not lost, passing a plain event naming a
//   new self on to its own self on such a node, tells that new self of the
//   end after what it sent: the self, re-pointed there, never repeats the
//   closing, and the one sent before may reach the named proxy after it
//   went; not where the peer itself was lost, whose new self hears of the
//   end by the loss and would wait for what went with it.
// - AnswerAtLostPeer: a receiving port whose pipe ended with its peer's loss,
//   its peer on a node known lost, answers a plain event from such a node for
//   a proxy elsewhere, not on that lost peer's node (nothing more comes to one
//   that reads more, and one of the basic forms is ended, EndBasicProxy, after
//   what the port sent before that peer): the event would vanish there; a
//   proxy on the lost node itself went with it and waits for no answer,
//   whoever points at it ends at that loss behind what came from there, and
//   announced dead in its node's stead it would end, ahead of a port still
//   coming from there, a proxy that port then points at, told by nobody.
// - TellBasicProxyOfEndedSelf: a plain event of a proxy on such a node
//   that finds gone here the port it goes to, its new self here with its
//   pipe ended, has that proxy told the pipe ended after what the self can
//   read: the self's closing goes to its peer, never by the proxy, and the
//   answer will not come.
// - ComeBackPastGoneEndsSelf (EndSelfComeBackPastGone): a plain event of a
//   proxy on such a node, come back from there for a port gone here and
//   naming a new self here that came from that proxy and points there, ends
//   that self as at its peer's death, or, moved on to that node, the pipe
//   where it is: the other end passed the event on to the port it points
//   at, gone, so never re-points at the self, and the death that ended it
//   may be past what this node remembers.
// - ComeBackPastGoneEndsSelf, no death (SawADeath): not at a node that
//   never saw a death: the port gone here went as a proxy goes, and the
//   event is an honest one that came round after it.
// - ComeBackPastGoneEndsSelf, honest race: not a self re-pointed since it
//   came, nor, moved on, one sent with a peer elsewhere or that passed on
//   the event of a proxy here: the port gone may be a proxy of the other
//   side that its self was re-pointed past, to which a proxy of that side
//   there, on its way out, passed the event.
// - ClosingMayNotReachBasicProxy (closed_from_basic_): a proxy on such a node
//   whose event finds its new self gone here is told its pipe ended and
//   announced dead when the self's closing may not reach it (a node lost, or
//   the self's peer here ended by a loss); one finding gone a port
//   remembered dead is left to its closing.
// - OnObserveProxyAck, basic: a proxy that its answer leaves to end in front
//   of its gap, and that left a proxy on such a node, is announced dead as
//   it goes: that proxy may wait for what went with the loss.
// - BasicReferrerOf: a port or proxy that ends (short at a LostProxyAck, as
//   a dead one, or at a closing a loss made or with a route lost) tells the
//   proxy it left on such a node as of a closing after what came from it,
//   after the end is told: that one would wait for ever.
// - OnObserveClosure, from such a node: a proxy told by such a node it
//   forwards to, not on its path, that the pipe ended, after a loss took a
//   route, waits for nothing more: the pipe ended there.
// - NoClosingBackToBasicPeer: a receiving port passes a closing that came
//   straight from its peer on such a node back to it no more: that peer,
//   ended, takes any number it hears as its end, and this port's count may
//   hold what a proxy on the way refused.
// - EndAtGapLeftByLoss, closing kept (closing_kept_from_basic_peer): a
//   receiving port ended by a closing it kept from its peer's node of the
//   basic forms (NoClosingBackToBasicPeer) is announced dead to that node
//   straight when its earlier self's proxy on such a node is announced
//   dead: that proxy could not mark a loss's closing, and the peer would
//   wait for ever.
// - NoClosingBackToBasicPeer, told dead: that peer's node hears the port
//   dead straight in its place, behind the proxy it left there when the
//   closing came from that node: the closing may have come through a proxy
//   there, not from that peer, which, pointing at either, would hear of the
//   end from nobody.
// - NoClosingBackToBasicPeer, told dead, to every node: that proxy there is
//   announced dead to every node too: a proxy elsewhere that forwards to it,
//   pointed at by the other side, ends at it, and a port re-pointed at it
//   by an event still on its way from that node, which cannot say it is
//   gone, ends at what this node remembers dead.
// - NoClosingBackToBasicPeer, announced: the port is announced dead besides:
//   a port elsewhere re-pointed at it past the other side's proxies, which
//   asks this node whether it holds it and is told it does, hears of the
//   end from nobody else.
// - OnObserveClosure, later end (gone_from_basic_,
//   awaits_basic_referrer_closing): a port whose pipe ended tells the proxy
//   it left on such a node its own end when that one names a later one, when
//   it ended short of an end it had, or went on before that proxy's closing
//   came: that proxy refused what came after and would wait.
// - ReferrerToldBelowWhatItForwarded (OnObserveClosure): a port, receiving,
//   still in transit or a proxy on the way, that the proxy it left on such a
//   node passes a closing naming an end below what came to the port in
//   sequence, all of it from that node, tells that proxy its end again at that
//   number: the proxy counts on from what the port took with it and all that
//   came since came by it, so, told a lower end, it never finds itself there
//   and stays.
// - LeavesReferrerWaiting: a port that closes short of its last number, the
//   proxy it left on another live node waiting for it (one on such a node,
//   whose node may have refused it, or a new one left by such a port), or
//   told a last number below what it read while it left one on such a node,
//   is announced dead: its death lets that proxy go, and reaches the one it
//   left in turn.
// - LeavesBasicReferrerUnanswered: a port not told of an end, whose proxy
//   on such a node named it in an event it passed on, tells that proxy as
//   of a closing once this node saw any loss: the port the event was for
//   may have ended alone on such a node, or gone with its node before its
//   answer, and that answer alone lets the proxy go; where it came, the
//   closing finds the proxy gone.
// - LeavesBasicReferrerUnanswered, ended by a loss (PipeEndedByLoss): so too
//   a port whose pipe a loss ended: that end came by a way the proxy need
//   not be on, and the proxy, its event passed on by such a node to the
//   lost one, waits for ever; where the end passed it, the closing finds
//   it gone.
// - WillSendPort: a port come from a lost node carried by a message on to
//   such a node (not by a proxy or a merge) ends as it goes, after what it
//   read (EndedGoesToBasicAfterRead), its proxy going as one whose pipe
//   ended with its peer's loss: that node re-points nobody at the next loss.
// - AnnouncedNotClosed (WillSendPort): a live peer on another node that
//   reads more hears of that end by the proxy's announcement alone: a
//   closing behind it, counting what the port sent, would reach a self of
//   the basic forms that the announcement, by the broker, ended alone
//   short of that.
// - EndedGoesToBasicAfterRead: a port whose pipe ended with a loss goes to
//   such a node ended after what it read: should this node, whose proxy
//   holds the rest, be lost too, that node, its port pointing at the lost
//   peer, waits for it.
// - EndedGoesToBasicAfterRead, peer of the basic forms: so too, wherever it
//   goes, one whose peer is on such a node, neither known lost nor lost on
//   a route of the port's: the node it goes to cannot tell a loss ended it,
//   and sending it on to such a node with this end would leave it waiting
//   there should that node be lost with what this node's proxy forwards
//   it.
// - EndedGoesToBasicAfterRead, told by a loss's closing (end_made_by_loss):
//   so too a port going to such a node whose end a closing a loss made
//   told it: the rest that end counts comes by proxies, this node's among
//   them, and should this node be lost first, that node, its port holding
//   that end, waits for it for ever. Its cost: it acts whether or not this
//   node is lost later, so a message the closing counted, still on its way
//   by a live proxy, is dropped; at the move nothing tells which.
// - EndedGoesToBasicAfterRead, came ended by loss (History::
//   came_ended_by_loss, kPortDescriptorFlagEndedByLoss): so too one that
//   came with word that a loss ended its pipe, which word goes, in place of
//   dropping its unread rest, with a port a loss ended to a node that reads
//   more: that node, learning of the loss at its own moment, would take the
//   end for a closing and send the port on to such a node unchanged.
// - WillSendPort (basic_referrers_going_): so too a port whose peer is a
//   proxy on such a node that a proxy here, dead with its peer, came from:
//   that proxy goes at the announcement, and such a node would take the port
//   up pointing at it.
// - BeginProxying, basic: one that would be announced as it closes
//   (LeavesReferrerWaiting) but moves on to such a node ends the pipe where
//   it is, after what it forwarded, announced dead as it goes.
// - GoesAsDeadProxy, basic: a proxy that came from one on such a node ended
//   in its node's stead is announced dead as it goes: that one still stands,
//   maybe holding past its end, and goes once its peer is announced dead.
//   Whether that one was announced is marked on the port as this node
//   hears it (referrer_announced_dead), not only asked of what this node
//   remembers: many deaths at once push it out.
// - EndProxyAtBasicSelfsDeadPeer, ended before: a proxy whose pipe ended
//   before it moved on to a self on such a node, the node of the peer it had
//   then lost, goes as a dead one does: the closing it sent may have gone
//   with the node, the peer moved on unseen to such a node.
// - TellReferrerPeerGone, basic (left_basic_proxy): a port come from the
//   lost node ends as if closed where it is, the proxy it left on such a
//   node hearing a closing instead, and is announced dead once: that proxy
//   may forward more than the closing said, and goes once its peer is.
// - TellReferrerPeerGone, basic, told dead first (basic_proxies_of_dead):
//   a port a loss ends (its peer's, a lost route's, or that of a proxy it
//   was re-pointed past), lacking nothing up to the last number the proxy
//   it left on such a node is told, has that node hear straight that the
//   port is dead, in place of the proxy's own death ahead of the closing
//   (EndClaimedBasicProxy), so that the node drops the proxy as at a dead
//   peer and announces it itself: the closing lets it go unannounced, and
//   this node's broadcast, on another channel, may go with this node while
//   the straight words come, leaving a port gone on from there that points
//   at the proxy told by nobody.
// - TellReferrerPeerGone, basic, told dead first, at its event
//   (basic_proxy_dead_here): so too a port its peer's loss ended, lacking
//   nothing so, that ends that proxy at the proxy's own event, passing it
//   on (PassObserveProxyOn, ended self) or told only then
//   (ReferrerEndsAtPeersLoss): the closing lets the proxy go unannounced all
//   the same, and a port gone on from there pointing at it would be told by
//   nobody should this node's broadcast go with it.
// - ReferrerEndsAtPeersLoss (referrer_ends_at_peers_loss): a port come with
//   its peer on a node known lost tells the proxy it left on such a node of
//   the end, and is announced dead, only as that proxy's own event comes,
//   or as the port closes first: told at once, the proxy goes ahead of a
//   port still on its way there from the lost node pointing at it, which
//   then hears of the end from nobody, where kept it goes by that event, or
//   with this node's loss.
// - ReferrerEndsAtPeersLoss, lost after: so too a port come open whose
//   peer's node is lost before that proxy's own event came, and which is
//   not an untouched end: told at the loss, the proxy goes ahead of a port
//   on its way there from the lost node pointing at it. Not one come ended:
//   its proxy, begun with a closing, sends no event, and a self pointing at
//   that proxy would hear of the end only at this port's close; nor an
//   untouched end (UntouchedEndAnnounced): announced at the loss all the
//   same, its word would go ahead of its proxy's, which a loss of this node
//   may then cut off from the broker.
// - EndAtGapLeftByLoss, basic proxy: a proxy re-pointed past already that a
//   loss ends in front of a gap is announced dead as it goes when it came
//   from such a node, and ends such a peer in its node's stead: that peer
//   passes the closing on and tells nobody behind it.
// - EndAtGapLeftByLoss, self's peer beside it: a proxy not re-pointed past
//   that a loss ends in front of a gap, forwarding to a self on such a node
//   whose peer, as the events it passed the self left it, is beside the
//   self, has that node hear the peer dead in place of the closing
//   (BasicSelfHearsPeerDead): that peer may have gone on to the lost node,
//   its node ending the self alone at the loss, refusing what the proxy
//   forwarded after, which the closing would count.
// - EndAtGapLeftByLoss, basic peer: a receiving port whose earlier self's
//   proxy on such a node is announced dead, its peer on such a node too,
//   ends after what came: that peer may have ended alone.
// - EndAtGapLeftByLoss, basic peer, sent: one so ended that sent that peer
//   anything is announced dead, and to that peer's node straight, in place
//   of telling it (EarlierSelvesSentToBasicPeer): ended alone, the peer
//   refused what came after, and would take the count as its end and wait
//   for it. Its cost: only that node knows whether the peer ended ahead of
//   what was sent, so a peer that did not drops what it has not yet read.
// - EarlierSelvesSentToBasicPeer: a receiving port that ends at a gap a loss
//   or a death leaves, whose earlier selves sent its peer on such a node
//   something, is announced dead, and to that peer's node straight, in place
//   of telling it: what they sent went by other nodes, maybe lost, and the
//   peer may have ended alone short of it.
// - EarlierSelvesSentToBasicPeer, own end: so too, in place of telling that
//   peer again (TellPeerAgainAtOwnEnd), one whose pipe ended that a lost
//   proxy's flagged event reaches at its own end: the repeat counts what
//   went by a node lost since, which that peer, ended alone, would wait for.
// - EarlierSelvesSentToBasicPeer, at a loss's closing (OnObserveClosure):
//   so too, in place of the closing it passes back, one told a closing a
//   loss made (kObserveClosureFlagMadeByLoss) while still open: that peer
//   takes the count as its end, what those selves sent went by other nodes,
//   maybe lost, and it would wait for it. Its cost: it acts whether or not
//   those messages came, so it may end a pipe whose earlier messages all
//   came, the peer dropping what is still on its way to it; nothing the
//   port holds tells which, its node hearing the same up to that closing
//   whether they came or went with the loss.
// - EarlierSelvesSentToBasicPeer, by a proxy elsewhere
//   (sent_by_third_node): so too one that sent something before it was
//   re-pointed past a proxy of the other side on a node neither this one
//   nor that of the peer it was re-pointed at: what it sent went by that
//   node, and, should it be lost after the closing, the peer, pointing
//   here, waits for it, its node ending it at no loss but this one's. The
//   mark is set as the port is re-pointed and never cleared, so it rests
//   on no bound; a peer later re-pointed onto that node hears the
//   announcement too, where a closing would have served.
// - AcceptPort, basic: a port come from such a proxy after its announcement
//   takes it as come now: that node does not act on its own port's.
// - SenderInFrontOfBasicPeerEnds (NoteRouteOfEvent, EndAtGapLeftByLoss): a
//   proxy not re-pointed past that a new self's own event or a loss ends in
//   front of its gap, where what waits behind it did not come from the lost
//   node, forwarding to a peer on such a node, ends that peer in its node's
//   stead (EndBasicProxy): the closing lets that peer, maybe a proxy whose
//   self went with the loss, go unannounced, and whoever sends by this
//   proxy, staying, hears of the end from nobody else. At a loss where the
//   closing is held behind what is buffered (HoldClosingBehindBuffered),
//   that peer is not ended in its node's stead: BeginProxying sends it a
//   plain closing later. EndBasicProxy's "once" reads basic_proxies_ended_,
//   a bounded memory: it only stops repeats.
// - SenderInFrontOfBasicPeerEnds, self followed past lost: not where that
//   proxy re-pointed its self past a peer on the lost node
//   (basic_self_peer_followed_from): the self's node may have seen the loss
//   first and ended the self alone, refusing what the proxy forwarded after,
//   which the closing would count; that node hears the self's peer dead in
//   its place (EndPipeAtProxy), as SelfFollowedPastLost says, whatever the
//   proxy still holds buffered (no closing is held behind it).
// - EndsInFrontOfBasicPeer, EndPipeAtProxy: a proxy forwarding to such a
//   peer, waiting for its answer when a node its messages came from is lost
//   or told its event was lost at a node known lost (OnAnswerLostAt), ends
//   the pipe where it is and goes as a dead one does: it cannot ask that
//   peer again, which may have ended alone.
// - EndsInFrontOfBasicPeer, kept for the answer (OnAnswerLostAt,
//   own_event_sent_again): so too one come from the lost node that the loss
//   left waiting for its self's peer's answer (SelfsPeerAnswers), told after
//   it that its event went there, unless it sent the event again since: the
//   event may have reached that peer ahead of the one re-pointing the peer
//   at it and gone on to the lost node, the answer with it, and a word after
//   a resend may be of the first.
// - EndsInFrontOfBasicPeer, kept for the answer, owing: only where its lost
//   routes may owe it something (LostRouteMayOwe) and the last message in
//   sequence did not come behind them all (LastCameBehindLostRoutes):
//   otherwise nothing went with the loss, the proxy, never answered, still
//   forwards all that peer sends, and ending the pipe would drop what is on
//   its way.
// - PeerPassedToLost (OnAnswerLostAt): one told its event was lost by the
//   node of its self's peer has the self's node hear that peer announced
//   dead in place of the closing: the event went from there to the lost
//   node, where that peer pointed, so it dies with it, and the self, ended
//   alone at its death, refused what the proxy forwarded after, which a
//   closing would count.
// - PeerPassedToLost, earlier peer: so too one told so by the node of a
//   peer it re-pointed the self past, neither this node nor the self's:
//   the self passed the event to that peer, which pointed at the lost node
//   and dies with it, and its node tells the self's of that death, which
//   may end the self alone ahead of the events re-pointing it.
// - EndsInFrontOfBasicPeer, left before (PeerLeftBeforeSelfWent): not so at
//   a loss for one re-pointed past its peer on the lost node before its self
//   went, the self's peer not there since: that self never pointed there,
//   so did not end alone, and a closing counting what the proxy forwarded
//   would end it short of what that peer sent it straight.
// - EndsInFrontOfBasicPeer, left before, began elsewhere: only a peer route
//   elsewhere behind one there says the peer left that node and one there
//   after it that it came back; one in front says where the other side
//   began.
// - EndsInFrontOfBasicPeer, sent straight (SentStraightPastLost): nor at a
//   loss for one whose lost routes there are forwarders only, all come in
//   front of its last message, sent it straight from a peer route's node,
//   the self's peer not there: the sender pointed here, past the lost node,
//   so did not end alone, nothing was lost, and a closing counting what
//   the proxy forwarded would end the self short of what the sender sent
//   it straight after.
// - EndsInFrontOfBasicPeer, sent straight, passed beside: not for one that
//   passed the event of the proxy it came from to a port beside it: that
//   port, re-pointed here on this node, may since have gone on past the
//   self's node, and the answer the proxy waits for never comes.
// - SelfsPeerAnswers: nor for one come from a proxy on the lost node, all
//   it had there, whose event it passed on to the node of its self's peer,
//   that peer reading more and living elsewhere: that event re-pointed the
//   peer at it, so the self points at a peer that never ends alone and
//   answers, and a closing counting what the proxy forwarded would end the
//   self short of what that peer sent it straight.
// - SelfsPeerAnswers, beside the self: so too where that peer, of the basic
//   forms, is beside the self, the event passed on to it, every peer route
//   at its node, the routes at the lost node forwarders that said they
//   forwarded all, and no event re-pointed the self past a peer there: the
//   loss took nothing of the pipe, that peer, re-pointed at this proxy and
//   not moved on, never points at the lost node, and a closing counting
//   what the proxy forwarded would end the self short of what that peer
//   sent it straight after.
// - SelfsPeerAnswers, nothing owed: so too, its event passed elsewhere,
//   when its lost routes owe it nothing (none may, LostRouteMayOwe false;
//   or the last message in sequence came by a node all of whose routes lie
//   behind the lost ones, LastCameBehindLostRoutes): nothing went with the
//   loss, and the other side, past the lost node already, sends the self
//   straight what a closing would not count.
// - LostForwardersOweNothing: nor for one whose routes at the lost node are
//   forwarders by which nothing came, the last message in sequence come
//   straight from the node of its self's peer, unless it passed the self an
//   event re-pointing it past a peer there (basic_self_peer_followed_from),
//   with which the self may have ended alone: they owe nothing, that peer
//   pointed at the proxy as it sent and answers it, and, should it die with
//   the loss, its node announces it (EndProxyAtBasicSelfsDeadPeer), where a
//   closing now would count what the self, ended alone with it, refused.
// - LostForwardersOweNothing, beside the self: not where that peer is on the
//   self's node: it may move on from there, and none answers the proxy.
// - PeerBesideSelfLostNothing: nor for one not come from the lost node
//   whose self's peer, as the events it passed the self left it, is beside
//   the self, the last message in sequence come by a node all of whose
//   routes lie behind the lost ones (LastCameBehindLostRoutes): the loss
//   took nothing it waits for, that peer sends the self straight past the
//   proxy, and a closing counting what the proxy forwarded would end the
//   self short of what it read, where the word that peer is dead reaches
//   nobody once the self moved on. One come from there waits only as
//   SelfsPeerAnswers, beside the self, says, or as below: its self may
//   point there.
// - PeerBesideSelfLostNothing, come from there: so too one come from the
//   lost node with no peer route there, its routes short of their bound
//   (at the bound a route there may have given way): as far as its routes
//   tell, its peer never was there, so neither it nor its self pointed
//   there, the self did not end alone at the loss, and a closing counting
//   what the proxy forwarded would drop what the other side still sends it
//   by a live proxy.
// - PeerBesideSelfLostNothing, fed here (ProxiesHereFeeding): not where a proxy
//   here forwards to that peer: it may end that peer at the loss, and this
//   one, hearing it dead later, would tell the self so in place of the
//   closing, which alone follows a self that moved on.
// - SelfsPeerAnswers, through the self (referrer_event_passed_to_self): so
//   too for one that passed that event on, a proxy already, to its self
//   instead: the self passes it on to its peer ahead of this proxy's own
//   event, re-pointing that peer the same way.
// - SelfsPeerAnswers, through the self, sent by there: not where what the
//   proxy forwarded may have come by the lost node: that peer pointed there
//   and may have ended alone at the loss ahead of the event, its closing
//   going to the self, which, moved on from its node, passes it on and goes,
//   dropping this proxy's own event, so that nobody answers the proxy. It
//   reads the queue's bounded list of sources: past it, "may have" holds,
//   and the proxy ends at the loss rather than waits (a limit, the safe way).
// - SelfsPeerMovedOnFromHere: nor for one come from a proxy on the lost
//   node, nothing else of it there, whose event it passed on to its self's
//   peer here, which moved on and passed this proxy's own event on to its
//   new self's node, this proxy's latest peer route: the self points at a
//   live port here, so never ended alone, the answer comes from there, and
//   the other side sends the self straight from there what a closing
//   counting what this proxy forwarded would not.
// - SelfsPeerStaysHere: nor for one come from a proxy on the lost node,
//   nothing else of it there and nothing come by it, whose event it passed
//   on to its self's peer here, which has not moved on and took this
//   proxy's own event last: that peer sends the self straight, the loss
//   took nothing, and the answer comes from here.
// - EndsInFrontOfBasicPeer, self's peer sent nothing there
//   (SelfsPeerSentNothingThere_Locked): nor for one come from the lost
//   proxy, no peer route there and its self never re-pointed past a peer
//   there, whose self's peer is a proxy here, its new self elsewhere, that
//   keeps the lost proxy among the peers it was re-pointed past with no
//   number sent (only a receiving port is re-pointed and keeps that record,
//   so it was then that side's self, and numbers run on across moves) and
//   passed the event of the proxy it came from on to this node: the lost
//   node held nothing of that side's, neither message nor answer, that side
//   sends the self straight, and a closing counting what the proxy
//   forwarded would end the self short of what it read.
// - ClosingAgainPastEnd (ended_before_basic_self_): one whose closing went
//   to a self on such a node whose peer is there too tells that self the
//   closing again when a message from that node for it comes past its end:
//   that peer passes the closing back counting what went to the proxy, and
//   the self would wait for it.
// - EndsInFrontOfBasicPeer, the event's way: one whose routes at the lost
//   node only this node named, with no start, has that peer's node hear
//   the peer its self was sent with announced dead in place of the closing:
//   its event may have re-pointed the other end at that peer, which then
//   sent it more than the proxy forwarded, and a closing counting less
//   would leave it waiting.
// - SelfEndedAloneWithLoss (LatestPeerRouteAt): one ending so at a loss, its
//   latest peer route at the lost node, has its self's node hear the self's
//   peer announced dead in place of the closing, the self announced dead
//   after it (EndProxyAtItsClosing): the other side sent last by that node,
//   so the self may have ended alone at the loss, refusing what the proxy
//   forwarded after, which a closing would count, as would one the self
//   passed to its peer of such a node and that peer back.
// - SelfsPeerHere: so too one whose self's peer is a port here pointing at
//   the self: all that port sent the self went by this node, through the
//   proxy or straight behind it, and a closing counting only what the proxy
//   forwarded would end the self short of what it read.
// - SelfsPeerHere, come since: so too where a receiving port here, come
//   since, points at the self and has sent it past what the proxy
//   forwarded: the rest went to the self straight from this node, and the
//   closing, counting less, would leave the self waiting for it. The self's
//   node hears dead the peer the proxy last passed the self
//   (basic_self_peer), not the port found, and the flag sets off
//   SelfsPeerHearsSelfDead and DeadSelfsPeerClosesItsSide as for
//   SelfsPeerHere. The port found is one come since, for that recorded
//   peer, here and pointing at the self, is caught by SelfsPeerHere first.
// - SelfsPeerHere, moved on (self_given_peer): so too where that port has
//   moved on since, its new self given the self for its peer, having sent
//   the self past what the proxy forwarded: that went straight from this
//   node, and the closing, counting less, would leave the self waiting.
//   What the later self sends straight after is refused at the word, as at
//   any end at the loss.
// - SelfsPeerHere, announced: a self's peer here so told dead to the self's
//   node, once it ends, is announced dead to every node too: the self may
//   have moved on, its later self pointing at that port, which the word to
//   the self's node never reaches.
// - OtherEndBesideSelf: so too one with a proxy of the other side here
//   whose self was given or passed the self for its peer and is on the
//   self's node, that node hearing that proxy and its self announced dead
//   besides: both ends there send each other straight what no proxy counts,
//   and the self may point at either.
// - OtherEndBesideSelf, earlier self: so too where that self was given for
//   its peer the proxy this one came from on the self's node: it sends the
//   self through that proxy, and the self, re-pointed at it past the other
//   side's proxy, would answer a closing straight with a number counting
//   what went to that proxy as it ended.
//   Where this one came from is what the node that sent it here said, so a
//   sender can only have this node look at ports naming a port name it
//   picked, announcing none but ports that do name it.
// - OtherEndBesideSelf, here (EndProxyOfEndedPipe): that proxy of the
//   other side, once told dead to the self's node, goes here as a dead one
//   does, ending only the ports here that name it, and is not told to that
//   node again: the ends it forwards to end at that word, and no closing
//   comes toward it after to let it go.
// - OtherEndBesideSelf, closed ahead (PassedSelfOfEndedBeside): a proxy a
//   loss closes ahead (CloseProxiesInFrontOfBasicSelves) that passed its
//   self, beside it, the self of a proxy the loss ends for its peer ends at
//   its closing only after that one: it is that proxy of the other side,
//   and gone first it leaves the closing counting what that one forwarded,
//   short of what its self sends the self straight.
// - SelfsPeerHearsSelfDead (EndPipeAtProxy): where the self's node hears
//   the self's peer dead in place of a closing, that peer, live on a node
//   of the extended forms other than the self's, hears the self dead: it
//   ends with no closing, which the self's node, its self ended at the
//   word, would take as its end past what it refused. Not from a proxy
//   that gave its self a peer here or on a node of the basic forms
//   (self_given_peer): that self may have moved on unseen, and the word
//   for a live proxy would leave its later self told by nobody.
// - SelfsPeerBesideIt: so too one come from the lost node, its proxy's
//   event never come, whose self's peer, the one it was sent with, is beside
//   the self on its node: that peer points at the lost proxy still, and the
//   self would pass on a closing counting what the other side sent by the
//   lost node, which that peer, ended alone at the loss, would wait for.
// - SelfsPeerBesideIt, passed to the self (referrer_event_passed_to_self,
//   basic_self_first_sequence_num): so too where that event came once the
//   proxy had moved on, passed to the self, and the proxy forwarded nothing
//   since the self went: the self passes it on to that peer, which points
//   at the proxy until the proxy's own event re-points it, so that what it
//   sent went to the proxy, ended, or to the self straight, and a closing
//   counting none of it has the self take that peer's closing back, which
//   counts it, as its end, waiting for what it refused.
// - SelfsPeerBesideIt, passed to that peer (referrer_event_passed_to): so
//   too where the proxy passed that event on to that peer itself, beside
//   the self, and forwarded nothing since the self went: re-pointed at the
//   proxy, that peer sent it nothing, then, re-pointed at the self by the
//   proxy's own event, sent the self straight what no closing here counts,
//   and a closing counting none ends the self below what it read, waiting.
// - SelfsPeerBesideIt, passed to a port here: so too where the proxy passed
//   that event on to its peer then, a port here, and forwarded nothing
//   since the self went, the self's peer beside the self: that port went
//   on there, or passes the event on to its new self there, which,
//   re-pointed at the proxy and then at the self by the proxy's own event,
//   sends the self straight what no closing here counts.
// - SelfsPeerBesideIt, followed from where it was passed
//   (basic_self_peer_followed_from): so too where the proxy passed that
//   event on to a peer on another node and then passed its self, once, the
//   event re-pointing it from a peer on that node at the one beside it,
//   forwarding nothing since the self went: that peer, re-pointed at the
//   proxy by that event, moved on to the self's node and, re-pointed at the
//   self by the proxy's own event, may send the self straight what no
//   closing here counts.
// - SelfsPeerBesideIt, given (GivenPeerMayHaveGone, EndPipeAtProxy): so too
//   where that event came, passed to the self, whatever the proxy forwarded
//   since, the self's peer beside it still the one the proxy gave it, and
//   the closing follows the word: that peer may have gone on to the lost
//   node and died with it, its node ending the self alone short of what the
//   proxy forwarded, while a self moved on since, perhaps back to this
//   node, never hears a word for a port there but from the closing it
//   passes on.
// - SelfFollowedPastLost (basic_self_peer_followed_from): so too one that
//   passed its self an event re-pointing it past a peer on the lost node,
//   where it came from there or the new peer is a port here: the self's
//   node may have seen the loss ahead of that event and ended the self
//   alone, refusing what the proxy forwarded after, and the new peer may
//   have sent it straight more than the proxy forwarded (all of it by this
//   node, ahead of the announcement, for a port here), either of which a
//   closing would miscount. Not one otherwise: the other side sent it
//   straight, past the lost node, and its closing follows a self that
//   moved on, where the announcement ends nobody.
// - SelfFollowedPastLost, beside the self: so too where the new peer is
//   beside the self on its node, whatever the proxy forwarded since the
//   self went: that peer sends the self straight what no closing here
//   counts, and a closing counting less than the self read ends a self of
//   the basic forms below it, waiting for ever; that peer, moved on since,
//   points at the self, and the self's announcement behind the word ends
//   it where it went.
// - SelfFollowedPastLost, from here: so too one come from the lost node
//   that passed its self an event re-pointing it past a port here at a
//   peer beside the self: that peer went on from this node to the self's,
//   where it sends the self straight what no closing here counts, or, gone
//   on again to the lost node, dies with it, ending the self alone short
//   of what this proxy forwarded; a closing would miscount either.
// - SelfFollowedPastLost, at an event (EndWhereStoppedAtBasicPeer): so too
//   where a lost proxy's flagged event, not one from its moved self
//   (kObserveProxyFlagFromMovedSelf), stops at such a proxy naming as its
//   new self the peer, a port here, that the proxy re-pointed its self at
//   past a peer on the lost node: the self's node may have seen the loss
//   ahead of that event and ended the self alone, refusing what the proxy
//   forwarded after, which the closing would count. Limits: the word names
//   that port as recorded, and a later self of it, moved on from here, is
//   not reached by it; and a later port here that sent the self past what
//   the proxy forwarded still has the closing go, counting less.
// - SelfFollowedPastLost, at an event, elsewhere (own_event_via_node_name):
//   so too for such a peer on another node where the proxy's own event
//   went to the self while its peer was an earlier one: passed on there, it
//   never re-points that peer past the proxy, so the peer, told its end by
//   the proxy's answer, closes by the proxy, counting what the self, ended
//   alone, refused. Not one whose own event went, or is yet to go, by that
//   peer: re-pointed at the self, the peer closes to it straight, counting
//   what the proxy dropped, and only the proxy's closing behind it sets the
//   self's end.
// - SelfsPeerOnThirdNode: so too one come from the lost node (a forwarder
//   there) whose self's peer, as the events it passed the self left it, is
//   on a third node, neither its own peer's nor this one, where the other
//   side's latest peer route is: the self points at that peer only once
//   those events come, and its node may have seen the loss first, ending
//   it alone short of what the proxy forwarded, which a closing counts. Not
//   one that merely had a peer route there: the self's node took the peer
//   up, past it.
// - SentStraightPastProxy: so too one whose other side's latest route, on a
//   live node, starts past what the proxy forwarded: that side sends the
//   self straight, and a closing counting less would end a self of the
//   basic forms short of what it read, waiting for ever.
// - LostRouteOwedNothing (RoutesAtOweNothing): so too one whose routes at
//   the lost node are each followed by a live one on a node other than the
//   proxy's (one there sends only through it), named by a live node,
//   starting no later than that route or than what came: the loss took
//   only the way its event went, which may have re-pointed the other side
//   at the self, sending it straight more than the proxy forwarded, or the
//   self may have ended alone and refused what came after; that peer is
//   announced dead to every node too, as the self may have moved on, its
//   later self pointing at that peer where the word to its node never goes.
// - LostRouteOwedNothing, no start: so too where such a route there has no
//   known start (where the other side was as the port came, say), the live
//   one behind it starting no later than what came: the other side sent
//   from there before it sent from that one, so all the lost one could
//   send is numbered below that start and came, and a closing would
//   miscount the self as above, short of what that side sent it straight
//   or past what it refused, ended alone.
// - LostRouteOwedNothing, at the bound: not once the port's routes reach
//   their bound: the oldest gave way, a forwarder there say, by which more
//   may still come, and those left cannot tell.
// - LostRouteOwedNothing, moved past: not one whose newest route of the
//   other side away from here is at the self's node, not at its self's
//   peer's: the other side went on past that peer to the self's node, and
//   the word would end the self with that later self, re-pointed at it,
//   told only by announcements this node may be lost before sending, where
//   the closing, passed on by the self, reaches it through that peer.
// - EndProxyAtItsClosing: such a proxy announces that peer dead after itself
//   (not one a loss ends where a flagged event stops), and, gone already,
//   ends a port here pointing at it: a port re-pointed past the proxy at
//   that peer would wait for ever.
// - DeadProxyToldBehindItsEvent: such a proxy that passed the event naming
//   it on to a peer on its self's node, which that event re-points at it,
//   has that node hear its own death straight too: the broadcast, by the
//   broker, may come there ahead of the event, and that peer, re-pointed at
//   a proxy already announced, would wait for ever.
// - DeadProxyToldBehindItsEvent, to the self: so too where it passed that
//   event to its self, whose peer is beside it: the self passes it on to
//   that peer, re-pointing it at the proxy the same way.
// - EndPipeAtProxy, moved here: such a peer moved on to this node since
//   (HasPortFrom), which the closing removes, is announced ahead of it and
//   to its node straight, the proxy itself just before: should this node be
//   lost between, a port there would hear of the end from nobody, and one
//   that peer re-points past the proxy between the two would hear neither.
// - GoneProxysEventEndsLaterSelf (OnObserveProxy, EndLaterSelvesHere): a
//   receiving port passing on the plain event of a proxy of this node gone
//   already, come from the self that event names, its peer on such a node,
//   ends after what came, telling that peer: the proxy's answer comes only
//   behind its event, so, gone before it, the proxy ended the pipe or was
//   told its end, and a word it had the self's node hear in place of the
//   closing reaches this port only by what this node recalls of the dead,
//   which many deaths push out.
// - GoneProxysEventEndsLaterSelf, no death (SawADeath): not at a node that
//   never saw a death: that proxy went told its end, the closing behind
//   its event.
// - EndedAtDeadPeerAnswersBasicSelfsEvent (OnObserveProxy, kPassOn): a
//   receiving port whose pipe ended with a peer announced dead on a live
//   node, handed unmarked a plain event by the new self it names on a node
//   of the basic forms, tells the proxy, on a node that reads more, that
//   the far end is gone, in place of passing it on: the dead peer answers
//   nobody, and the proxy, and one of those forms in front of it, would
//   wait for ever.
// - EndedAtDeadPeerAnswersBasicSelfsEvent, never re-pointed
//   (previous_peers): not at a port re-pointed at a self that named itself
//   to it: live, that self answers, and dead, it moved on first, so the
//   proxy the event names may be its later self, fed by it, whose closing
//   reaches that proxy only if it has not gone at the answer.
// - EndedAtDeadPeerAnswersBasicSelfsEvent, announced (peer_announced_dead):
//   the port marks that death itself, at the announcement: a peer lost
//   with its node looks live to a node whose memory of losses is full,
//   and the proxy may yet hear of the end by that loss.
// - EndedAtDeadPeerAnswersBasicSelfsEvent, peer elsewhere: not where the
//   dead peer was a port here: this node ended it, a proxy moved on,
//   closing toward its later self, and the proxy the event names may be a
//   later self of that one still, which that closing reaches only if the
//   proxy has not gone at the answer.
// - LaterSelfHereEnds (EndLaterSelvesHere): where that word goes to the
//   self's node about a peer on a node that reads more, the self moved on
//   here since, a receiving port here come from it and pointing at that
//   peer ends after what came, telling that peer, and the self, as of a
//   closing after what it forwarded: the word reaches only the self's
//   node, the port here hears of the end from nobody, and the self, its
//   announcement one its node does not act on, waits for an answer to an
//   event that finds the pipe ended.
// - LaterSelfHereEnds, what came: that closing counts what the port here
//   read, or, when more, all the proxy ending in front of the self
//   forwarded it: such a node's proxy goes only at a closing counting what
//   it forwarded, and at one below that it stays for ever. Limit: that
//   count is read as the proxy's ending begins, and the proxy is not held
//   at it; what it forwards before its own closing the count leaves out.
// - LaterSelfHereEnds, peer gone to the self: not the proxy's count where
//   a proxy here of the other side sent its new self beside the self
//   (OtherEndBesideSelf): that new self may point at the self, which, gone
//   at that count, drops its event, and that side hears of the end from
//   nobody. The self goes then behind that proxy's end here
//   (OtherEndBesideSelf, here): the loss ends the port here and announces
//   it dead, and the self's node, hearing that, erases the self and
//   broadcasts its death.
// - CloseProxiesInFrontOfBasicSelves: such a proxy whose peer is not yet
//   taken up on such a node is closed ahead of all else at the loss: taken
//   up after that node saw the loss, it would hear of the end from nobody.
// - CloseProxiesInFrontOfBasicSelves, left before (PeerLeftBeforeSelfWent,
//   SentNothingBeforeLeaving): not one re-pointed past its peer on the lost
//   node before its self went, its side having sent nothing by then, the
//   self re-pointed since once past a peer elsewhere by an event the proxy
//   passed on (basic_self_peer_followed_from, not _again): that self never
//   pointed there, so did not end alone, the loss took nothing of that
//   side's, its peer was named by a live node, not one whose carrier may
//   have gone with the loss, and a closing counting what the proxy
//   forwarded would end the self short of what that peer sent it straight.
// - BasicSelfPeerDeadAhead: ahead of that closing, the self's node hears the
//   peer the self was sent with announced dead, when that peer is on that
//   node and no port here came from it: it may have ended alone at the loss
//   and refused what the self sent, which the self would count in the
//   closing it passes on.
// - PeerReArrivesHereAfterDeath: one that passed the event of the proxy it
//   came from on the lost node on to the self, its peer so told dead, sends
//   the self behind the closing an event naming this proxy as proxy and
//   target: that peer, re-pointed here by the first event after this
//   proxy's death reached its node, is re-pointed here again by the second,
//   which the self passes it behind the first, and answers here
//   (AnswerToGonePortToldDead).
// - ReplaceProxiesLostWith, basic: a port come from the lost node sends the
//   event the lost proxy would have sent straight to the peer its new self
//   there had: that self passes no such event on.
// - CameFromLostToBasicPeer: a receiving port come from the lost node whose
//   peer is on such a node ends here after what came and is announced dead
//   in place of telling that peer, whose node hears straight too, behind the
//   events the port passed on there, that the port is dead, and a port here
//   pointing at it ends: such a peer
//   cannot be re-pointed, ends alone at the loss while it points there and
//   after what came at the announcement once re-pointed here, a closing's
//   number may count what went with the lost node, and the broadcast never
//   comes back here to a port that peer's proxy re-pointed at the port.
// - CameFromLostToBasicPeer, nothing sent: a port whose side never sent
//   tells that peer by a closing too, at 0: it counts nothing that may have
//   gone with the lost node, and it reaches the peer where such a node
//   re-pointed it at a proxy on a node it saw lost, which no broadcast ends.
//   Not where another port here names that peer, which may be that peer
//   moved on to here: the closing would reach its proxy there ahead of the
//   events that re-point it at the port the broadcast ends.
// - LostReferrerLeftToTheLoss: that node is not told straight that the
//   proxy the port left on the lost node is dead: it ends what points there
//   at the loss, behind what came from there, where the word would end
//   ahead of it a proxy there pointing at that one, which a port or an event
//   still coming from the lost node then points or re-points at, never told.
// - CameFromLostToBasicPeer, closed already (peer_sent_straight_from): not
//   so for one whose pipe ended already, all it sent sent from here
//   (FirstSentToPeer), that peer having sent it something straight: that
//   peer points here, and the closing behind what the port sent tells it,
//   which the broadcast, by the broker, could overtake, ending it alone
//   short of that.
// - EndRepointedPastAtBasicPeer: a port re-pointed past a proxy at such a
//   peer, last, ends when that proxy is announced dead or its node lost,
//   that peer hearing it announced dead in place of the closing should the
//   port have sent anything by then, the proxy it left on such a node
//   hearing of the end as with its peer's loss: that peer passes the
//   closing on without telling the port (moved on, ahead of what it holds
//   of what the port sent it straight), and told the last number would
//   wait for it.
// - EndRepointedPastAtBasicPeer, told straight: that peer's node hears it
//   straight too, behind the events the port passed there (and, the port
//   come from the lost node, ahead of the broadcast, that the proxy it left
//   there is dead), and never the closing: ahead of the announcement it
//   counts what went with the lost node, and behind it that peer takes its
//   number as the end.
// - TellNewPeerWhatWentThroughLost: a port re-pointed past a proxy on a lost
//   node and past its peer of the basic forms tells its new peer the last
//   number it sent through the lost one: that peer's proxy gets nothing more
//   than the lost node sent it.
// - TellSelfOfGivenPeerWhatWentThroughLost (PassObserveProxyOn,
//   given_peers_self_node_name): so too a port that moved on, re-pointed
//   past a proxy on a lost node at the peer of the basic forms it gave its
//   new self, that passes that peer's plain event on to the self: it tells
//   the new self the event names, which reads more, the last number it sent
//   through the lost one, as it passes the event once it knows the loss,
//   or at the loss: its own new self, answering that peer with all it sent,
//   has it wait for what went with the lost node.
// - TellSelfOfGivenPeerWhatWentThroughLost, followed (SelfFollowedFromLost):
//   so too one that re-pointed that self, by an event it passed on, from a
//   peer on a node since lost at a peer of such a node, as it passes that
//   peer's event on, telling the last number it sent: all of it went that
//   way, and the self answers with it, counting what went with the node.
// - NoteBasicSelfPointsAtProxy (basic_pointers): a proxy that passed on a
//   self's event sent straight from such a node and dies with its peer tells
//   that self's node straight that the peer, the proxy, the peer again and
//   the self are dead, in that order: the self ends alone only where it
//   points at one of them, and re-pointed unseen it would point at the dead.
// - NoteBasicSelfPointsAtProxy, announced: that self, told dead to its node,
//   is announced dead to every node too (a port come here ended, pointing at
//   it, ends as if it were lost, the proxy that port left there ended in its
//   node's stead): its peer there, ended or not, may have moved on, answered
//   by the self, and that later self, pointing at it, hears nothing of the
//   words to the self's node.
// - NoteBasicSelfPointsAtProxy, broadcast first (own_event_passed_there):
//   where a proxy here passed that proxy's own event on to the self's node,
//   the proxy's broadcast goes ahead of the words to that node, the self's
//   announcement and the other dead proxies': should this node be lost
//   behind the event, the words going with it, the broadcast, by the
//   broker, may still reach that node ahead of the event and end the self
//   while it points at the proxy (behind the event it ends nothing, the
//   self re-pointed at the lost peer after its node saw the loss: a limit).
// - NoteBasicSelfPointsAtProxy, given peer beside (given_peer): behind
//   the self's word, the peer this proxy gave its self as it left, when on
//   the self's node, is told dead there too: that peer may have passed the
//   event back, not the self, which then points at it past every other
//   word and ends at its death alone (short of what it holds unread, as
//   such a node ends a port at its peer's death).
// - SelfsPeerPassedBeside (PeersPassedBesideBasicSelf): behind those words,
//   a port beside that self on its node that a proxy here forwarding to the
//   self last passed it on as its peer is told dead there too: re-pointed
//   at that port, the self stands past the words, and that port, pointing
//   at the self, ends at the self's death alone.
// - EndProxyAtBasicSelfsDeadPeer, FollowBasicSelfsPeer (WaitsOnBasicSelfsPeer):
//   a proxy waiting for its answer whose new self is on such a node ends the
//   pipe where it is, going as a dead one does, when that self's peer is
//   announced dead or its node lost, the self hearing that peer announced
//   dead (BasicSelfHearsPeerDead): that node ends the self alone, and the
//   answer never comes.
// - EndProxyAtBasicSelfsDeadPeer, marked since (PeerReadsExtendedEvents): not
//   where the self's node, taken for such a node when the self was sent
//   there before the two were introduced, has since been marked as reading
//   the extended events: that node ends no port alone and re-points the
//   self past that peer by the events this proxy passes it, so the word for
//   that peer would end nothing there, and the self hears the end by a
//   closing, as on any node that reads them (WrittenPastMemoryActsAsLost,
//   moved on).
// - OwnEventPassedToBasicSender (NoteOwnEventPassedTo,
//   own_event_passed_to_node_name): not at an announcement when a proxy
//   here passed that proxy's own event on to a live sender on such a node,
//   noted on it, its latest live route still there: the event went past
//   the dead peer, the sender answers behind what it sent the proxy, and
//   the proxy, kept for that answer (DeadTargetToldAtAnswer), forwards it.
// - AskerAnswersFromLost (asker_node_name): so too, the self told the
//   closing, a proxy sent on such a self, still waiting, at the loss of the
//   node of the last port that asked it whether this node holds it
//   (kObserveProxyFlagAskHeld): that port points at the proxy and answers
//   it from there, behind the ask, and no retry reaches such a self.
// - AskerAnswersFromLost, self's peer lost with it (WaitsOnBasicSelfsPeer):
//   not where that self's peer, as the events this proxy passed it left it,
//   is on the lost node: the self's node may have seen the loss ahead of
//   what this proxy forwarded and ended the self alone, refusing it, which
//   the closing would count; the self hears that peer announced dead
//   instead (FollowBasicSelfsPeer).
// - SelfFollowedFromWritten (FollowedBasicSelfsPeerFrom,
//   basic_self_peer_written): so too one that re-pointed that self at a
//   peer on a node it wrote as it did (SelfPastMemoryIsWrittenTo), and past
//   it since, when that node is lost, again or not: the self's node may
//   have seen the loss while the self pointed there and ended it alone.
// - OwnEventDroppedAtDeadPeer (own_event_via_node_name): so too one moved
//   on, not yet set to go at its last message, whose own event (the last
//   it sent) went to that self while the self's peer was one since
//   announced dead, re-pointed past it or not: such a node drops an event
//   for a port it no longer holds, and a proxy it held goes as its target
//   does, so the answer never comes and the other side, pointing at the
//   proxy, waits told by nobody.
// - StandingPeerPassesTheAnswer (LossAt::peer_stands): not so at this
//   node's own announcement of such a peer it told the end
//   (EndProxyAtItsClosing): that peer stands and passes the proxy's event
//   on, and the proxy, gone, would drop what the peer sent it ahead of the
//   answer, which the closing that peer passes on counts.
// - GoOnWithNamedSelf, basic: a port whose dead peer passed on a new self's
//   event for a proxy on such a node never goes on with that self, and the
//   proxy is told (TellNamedSelfOfEnd): its answer went with the dead one.
// - EndProxyWithLostPeer, basic: a proxy waiting for its answer whose peer on
//   such a node this node ended in its node's stead, going as a dead one
//   does, announces that peer dead again after itself: the peer still
//   stands, passing the closing on.
// - AnnouncePeersGivenToLost (given_peers_closed_into_): a proxy whose new
//   self is on the lost node, given a peer here or on such a node that ended
//   since, announces that peer dead again after itself, and one gone already
//   is remembered as it goes (TryRemoveProxy) to do so at the loss: the self
//   may have moved on unseen to such a node, which ends it only at a later
//   announcement.
// - AnnouncePeersGivenToLost, unaccepted: so too a proxy never accepted
//   whose self was given a peer on such a node: no event of the proxy's
//   went, so nothing re-pointed that peer past it and the pipe ends with
//   it, while the self may have moved on unseen to that node beside the
//   peer, which ends it only at that peer's announcement.
// - AnnouncePeersGivenToLost, later (History::given_to_lost_self): such a
//   peer here still open at the loss is announced dead once it ends alone
//   at its own peer's death or loss: the self, moved on unseen to such a
//   node, points at it still, and the closing goes the way of the dead.
//   Not where its telling of the proxy it left on such a node waits
//   (ReferrerEndsAtPeersLoss): announced then, that proxy would go ahead of
//   a port on its way to it; the late announcement covers it. The mark is
//   not carried when the port moves on.
// - LostReferrerAnnounced (EndProxyWithLostPeer): a proxy whose new self
//   goes with its node, come here from a proxy on a node lost at an earlier
//   loss (its one forwarder route, marked lost then, names the node) and
//   having sent nothing from here, announces that proxy dead after itself:
//   nothing may have re-pointed the other side past it, and a node that
//   takes that side up past its memory of that loss ends it at nothing
//   else. Not for a proxy there lost with the self, which every node hears
//   of now, nor where the proxy sent from here, what it sent maybe reaching
//   that side by live nodes behind the word, which would drop it. It acts
//   whatever the forms of the nodes this one knows: the node that takes
//   that side up may be of the basic forms and need never have met this
//   one.
//
// Listed limits
//
// - Such a peer passes events unmarked: an honest one that comes by it from
//   other than the node of the port's earlier self or of the new self named
//   is dropped, and the proxy it names stays, forwarding, until its pipe
//   closes.
// - A made-up plain event such a peer passes to a port whose peer is there
//   (the port come from there, or the event naming a new self there or the
//   port itself from a proxy there) goes between them for ever: an honest
//   one comes so and must go back there, where what stops it, the port's
//   peer or the proxy it forwards to pointing at the proxy named, is nothing
//   this node holds, and nothing here tells a returning one from a new one
//   (the same proxy's comes again at each retry), so only a memory of every
//   one passed could stop it.
// - At a self on such a node, which cannot say whether it holds it, what
//   this node remembers dead stands in for AskPeerHeld, but toward a port
//   that a proxy on a node reading more gave that self for its peer as it
//   left (DeadPassedBehindSelf): one sent from such a node, re-pointed at
//   the self after it left, whose proxy went with its node, or whose proxy
//   came from the dead one's node and heard the death from there
//   (DeadPassedBehindSelf, from its node), has only that memory.
// - A port on such a node re-pointed, by an event come by a node then lost,
//   at a proxy announced dead before the event came is told by nobody: its
//   node keeps no memory of the word and, until the port sends, writes
//   after the event only its answer, to the proxy whose event it was, on
//   the lost node or gone there as a dead one, the answer naming neither
//   the port nor the proxy it now points at and coming only if the lost
//   node's channel kept the event, so that only a memory kept for an answer
//   that may never come could tell it; and a closing straight to the port
//   would need the number it read up to of what came by the lost node,
//   which those forms never say. Where the dead proxy passed the event on
//   itself, an event it sends behind it naming itself has the port answer
//   it (PeerReArrivesHereAfterDeath). So too a port re-pointed at a proxy on
//   a node already handled there as lost, or come there by a carrier
//   pointing at one, once every node that passed the event or the carrier
//   is lost: no live node knows of the port.
// - A live port on such a node that the own event of the proxy a port
//   left there, passed on by that port to its peer's node, re-pointed
//   straight at the port, is ended by the word of TellReferrerPeerGone,
//   basic, told dead first, or by the port's announcement, as the port
//   ends at a loss, short of what it holds unread: the port cannot tell
//   where its peer's self went with the event, and held back whenever the
//   event went on, the word leaves other proxies there going unannounced.
// - The exact-count end: a receiving port on such a node whose peer that
//   node's own handling of a loss or a death ends (a port on the lost node,
//   one beside it erased then, or one announced dead) ends alone after what
//   it holds in sequence at that moment, refuses what comes after, and takes
//   the number of any closing that comes later as its end, and one that came
//   before keeps its number through that handling, so that it is told at that
//   number alone: above it, it waits for what it refused or what went with
//   the lost node; below what it read, for ever. Which messages came ahead of
//   that handling only that node sees, and its forms tell nobody, so where a
//   live node forwarded it something the handling may have come ahead of, or
//   a closing was already on its way behind such a message or counts one that
//   may have gone with the lost node, no count serves both orders; a self of
//   those forms told a closing passes its peer one counting what it sent,
//   which that peer, so ended, takes the same way; and with no closing a self
//   moved on from there before the handling, still pointing at the dead peer,
//   is told only by what nodes remember of that death. Nothing else those
//   forms carry ends such a port at its own count but the death of the very
//   port it points at, which misses one re-pointed or moved on unseen.
// - The self's death in its node's stead (EndProxyAtItsClosing): a proxy
//   ending at a loss that announces dead its self on such a node, so that a
//   port beside the self re-pointed at it hears of an end that node made
//   alone (the self ended there still pointing at the lost peer), ends that
//   port alone where the self was instead re-pointed at that port before
//   that node saw the loss, nothing lost, and that node tells the self
//   nothing, taking no word of the death of a port it holds and sending no
//   closing for a port so ended; the proxy sees the two orders alike, the
//   same events and an answer that names only the proxy and counts what
//   went by it, so it says the death in both, and only a closing at what
//   that port sent the self straight, which no word to the proxy counts
//   (the exact-count end), or the death of that port, whose name none
//   carries, would tell the self, which is told only as that port closes.
// - A lost node that no port here named once its loss was handled, or whose
//   last port here went since, reads, past what IsLost remembers, as a peer
//   of the basic forms to a port or event come later that names it, and the
//   rules meant for such a peer act toward it; the route to it no longer
//   marked lost, a port come here ended re-pointed at a self there is
//   announced dead in place of closing (EndedAtBasicSelf) and ends after
//   what it holds in sequence (in sequence) once the proxy it came by
//   says it forwarded all, or at once where that proxy is of the basic
//   forms, dropping what it still forwards: neither the port nor the event
//   says the node is lost, and only the broker, asked and answered while
//   the step waits, could. A port the app sends on toward a node of the
//   basic forms waits so (SentOnAfterPeerNodeAnswers); one a proxy here
//   forwards in a message it passes on does not.
// - ended_unanswered_ stays bounded: the answer to a proxy ended while its
//   event may be on its way can come late, by live proxies, from any node
//   its sender moved to unseen, and names only the proxy, so no other node
//   can carry the fact, while nothing says none will come (a sender of the
//   basic forms ends silently at the proxy's announcement, or goes with a
//   lost node); kept until its answer, an entry would stay for ever where
//   none comes, so past the bound a sender re-pointed at a lost self is
//   told by nobody. Each proxy whose sender was last seen on a lost node
//   is kept apart (SenderGoneWithSelf), so the losses of many nodes whose
//   own ports sent to this one push out none of the others; past 64 at one
//   time on either side, the bound still acts, on a sender gone on unseen
//   past such a node to one of the basic forms too.
// - A death announced in the stead of a node of the basic forms not marked
//   here (not yet introduced) is kept among the last 64
//   (InSteadKeptWhileLive): nothing here tells such a node from one lost
//   and handled past what IsLost remembers, whose entries no loss would
//   let go, so a later self that comes pointing at it once the node is
//   introduced, after 64 more such deaths, waits.
// - A death a broker client broadcasts of a proxy on a node of the basic
//   forms, made up or not, the broker marks as in that node's stead, and
//   it and every node reading the mark keep it while that node lives
//   (BrokerAloneMarksInStead): nothing tells a made-up one from an honest
//   one, so a client broadcasting many grows that memory.
// - The memories of What is left are bounded (64 entries; kMaxRoutes routes
//   and previous peers a port), as is a flagged event's hop count
//   (kMaxFlaggedObserveProxyHops): past the bound the oldest entry gives
//   way, and a rule resting on it no longer acts.

// Whether every route |port|'s peer sends by, one naming a peer among
// them, is on a lost node (SenderGoneWithSelf).
bool SenderGoneWithLoss(const Port* port);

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
                size_t before = SIZE_MAX,
                const PortName& sender = kInvalidPortName);

// Keeps |port|'s current peer, and the last number sent it, among those it
// was re-pointed past, on its way from node |here| to a peer on |next|.
// Only a receiving port is re-pointed: a record is made by that side's self,
// never by a proxy (EndsInFrontOfBasicPeer, self's peer sent nothing there).
void RememberPreviousPeer(Port* port, const NodeName& here, const NodeName& next);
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
// Whether |port|'s peer may have sent from the port |dead| on |node|: a peer
// route there names it or no port.
bool MaySendFrom(const Port* port, const NodeName& node, const PortName& dead);
// Whether |proxy| on |node| is the proxy |port| left where it came from
// (its referrer).
bool IsReferrer(const Port* port, const NodeName& node, const PortName& proxy);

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
// self; one that still forwards (not spent); one where the peer sent from;
// such a one neither lost nor spent.
bool AnyRoute(const Port::Route& route);
bool LostRoute(const Port::Route& route);
bool ForwarderRoute(const Port::Route& route);
bool ForwardingRoute(const Port::Route& route);
bool PeerRoute(const Port::Route& route);
bool LivePeerRoute(const Port::Route& route);
// A peer route this node named with no start: it says only where something
// came from.
bool NamedHereWithNoStart(const Port::Route& route);
// Any other: one a node named with a start, or a forwarder.
bool ForwardingOrNamedWithStart(const Port::Route& route);

// |port|'s latest peer route, null when it has none; with |live_only|, the
// latest not lost.
const Port::Route* LatestPeerRoute(const Port* port, bool live_only = false);
// Whether |port|'s latest peer route is at |node|.
bool LatestPeerRouteAt(const Port* port, const NodeName& node);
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
// Marks |port|'s peer routes that |teller| named with no start as sending
// nothing more.
void SpendPeerRoutesNamedBy(Port* port, const NodeName& teller);

// Whether one of |port|'s lost routes may still owe it its next number:
// no route after it is known to start at or before that number, or none
// is marked lost, only spent (SpentRouteOwes).
bool LostRouteMayOwe(const Port* port);

// Whether the last message |port| took in sequence, nothing parked, came
// from a node whose routes all lie behind every lost one.
bool LastCameBehindLostRoutes(const Port* port);

// Whether a proxy told its last number, with a route lost, waits for
// messages in front of it that none of its routes still there, and not
// spent, can send any more. This node, |self|, is such a route while
// |self_can_send|.
bool ProxyWaitsInVain(const Port* port,
                      const NodeName& self = kInvalidNodeName,
                      bool self_can_send = true);

// Whether |port|, a proxy, was re-pointed past a peer on |node| before its
// new self went, the peer its self has not there since.
bool PeerLeftBeforeSelfWent(const Port* port, const NodeName& node);

// Whether |port|'s side had sent nothing when it was re-pointed past its
// last peer on |node|.
bool SentNothingBeforeLeaving(const Port* port, const NodeName& node);

// The first of |port|'s routes whose first number is known to lie past the
// next one it expects, or the number of its routes when none does: the
// messages in front of it came, or never will, by the routes before it.
size_t FirstRoutePastNext(const Port* port);

// Whether |port| sent anything since it came (or was made).
bool SentSinceItCame(const Port* port);

// Whether |port| was told its last number and waits for messages in front
// of it.
bool WaitsForMore(const Port* port);
// Whether the proxy sent something from this node before it re-pointed its
// self of the basic forms past a peer elsewhere (loss.h,
// BothEndsBesideHearEachOtherDead, sent before it followed).
bool SentBeforeItFollowed(const Port* port, const NodeName& self);

// Whether |port| moved on: a proxy, or buffering for its new self.
bool MovedOn(const Port* port);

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

// Whether a port misses messages from in front of the first number of a
// lost proxy's new self named to it, none parked from that proxy's node
// and no forwarder left: they may have gone with it.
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
