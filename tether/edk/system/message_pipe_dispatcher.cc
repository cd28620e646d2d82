/*
 * Implements one end of a message pipe on top of a port held by the node. A write passes the
 * message straight to the port; a read lets ReadMessageFilter judge the head of the queue, then
 * rebuilds the handles the message carries. Status changes of the port come back through
 * PortObserverThunk and wake whoever is registered in awakables_. An end is open, in transit or
 * closed: BeginTransit must be followed by CompleteTransitAndClose or CancelTransit, and until
 * then reads, writes and Close are refused. Reads and writes look at those flags without
 * signal_lock_, while waiting, watching and closing hold it.
 */
#include "tether/edk/system/message_pipe_dispatcher.h"

#include <string.h>

#include <limits>
#include <utility>
#include <vector>

#include "base/logging.h"
#include "base/synchronization/spinning_auto_lock.h"
#include "tether/edk/embedder/entrypoints.h"
#include "tether/edk/embedder/platform_handle.h"
#include "tether/edk/system/core.h"
#include "tether/edk/system/node_controller.h"
#include "tether/edk/system/ports/message.h"
#include "tether/edk/system/ports_message.h"
#include "tether/edk/system/request_context.h"

namespace tether {
namespace edk {

namespace {

using MessageHeader = MessageForTransit::MessageHeader;
using DispatcherHeader = MessageForTransit::DispatcherHeader;

// Takes the next message unless it does not fit the caller's buffers;
// records the sizes the caller needs.
class ReadMessageFilter : public ports::MessageFilter {
 public:
  ReadMessageFilter(bool read_any_size,
                    bool may_discard,
                    uint32_t* num_bytes,
                    uint32_t* num_handles,
                    bool* no_space,
                    bool* invalid_message)
      : read_any_size_(read_any_size),
        may_discard_(may_discard),
        num_bytes_(num_bytes),
        num_handles_(num_handles),
        no_space_(no_space),
        invalid_message_(invalid_message) {}

  bool Match(const ports::Message& m) override {
    // The cast is unchecked, so it relies on each message queued on these ports being a
    // PortsMessage.
    const PortsMessage& message = static_cast<const PortsMessage&>(m);
    // Tested before the header is copied, since the copy would otherwise run past a short payload.
    if (message.num_payload_bytes() < sizeof(MessageHeader)) {
      *invalid_message_ = true;
      return true;
    }
    MessageHeader header;
    // Copied out instead of read through a cast pointer, so the payload's alignment does not
    // matter.
    memcpy(&header, message.payload_bytes(), sizeof(header));
    return Decide(message.num_payload_bytes(), header.header_size, header.num_dispatchers);
  }

  // The same checks on what was recorded, which a peer may have sent too;
  // a payload too short for a header fails Decide's header-size check.
  bool MatchSummary(const ports::PayloadSummary& summary, const ports::Message&) override {
    return Decide(summary.num_payload_bytes, summary.header_size, summary.num_handles);
  }

 private:
  // Returning true makes the node hand the message over, false leaves it at the head of the queue.
  // An invalid message is taken, as it would otherwise block the ones behind it, and the caller's
  // sizes stay untouched. Example: a payload of 45 bytes with header_size 40 and one dispatcher
  // passes both checks (40 is at least 8 + 16) and offers 5 bytes and 1 handle. A caller with room
  // for 0 and 0 is told 5 and 1, and no_space is set.
  bool Decide(size_t num_payload_bytes, uint32_t header_size, uint32_t num_dispatchers) {
    // The user's bytes start after the header, never inside it.
    if (header_size < sizeof(MessageHeader) || header_size > num_payload_bytes) {
      *invalid_message_ = true;
      return true;
    }
    // The handle count a reader sizes its array by must be one the bytes
    // received carry headers for.
    if (num_dispatchers > std::numeric_limits<uint16_t>::max() ||
        header_size < sizeof(MessageHeader) +
                          static_cast<uint64_t>(num_dispatchers) * sizeof(DispatcherHeader)) {
      *invalid_message_ = true;
      return true;
    }

    uint32_t bytes_to_read = 0;
    // Cannot go below zero, because header_size was checked against num_payload_bytes above.
    uint32_t bytes_available = static_cast<uint32_t>(num_payload_bytes) - header_size;
    // A null num_bytes counts as room for nothing, so a message with user bytes then fits only if
    // read_any_size_ is set. The size written is what is available, not what will be copied.
    if (num_bytes_) {
      bytes_to_read = std::min(*num_bytes_, bytes_available);
      *num_bytes_ = bytes_available;
    }

    uint32_t handles_to_read = 0;
    uint32_t handles_available = num_dispatchers;
    if (num_handles_) {
      handles_to_read = std::min(*num_handles_, handles_available);
      *num_handles_ = handles_available;
    }

    // Too little room for handles counts even when read_any_size_ is set; that flag excuses only
    // the bytes.
    if (handles_to_read < handles_available ||
        (!read_any_size_ && bytes_to_read < bytes_available)) {
      *no_space_ = true;
      // With may_discard_ the message leaves the queue although it did not fit, and ReadMessage
      // then closes the ports it carries.
      return may_discard_;
    }
    return true;
  }

  const bool read_any_size_;
  const bool may_discard_;
  uint32_t* const num_bytes_;
  uint32_t* const num_handles_;
  bool* const no_space_;
  bool* const invalid_message_;
};

// Records the size of the next message and takes nothing.
class PeekSizeMessageFilter : public ports::MessageFilter {
 public:
  bool Match(const ports::Message& message) override {
    message_size_ = message.num_payload_bytes();
    // Refusing the message leaves it queued for the real reader.
    return false;
  }
  size_t message_size() const { return message_size_; }

 private:
  size_t message_size_ = 0;
};

// Whether [start, start + count) fits in |limit|, without wrapping.
bool FitsIn(size_t start, size_t count, size_t limit) {
  // The first test keeps limit - start from wrapping. For example start 24, count 16, limit 28
  // fails, because only 4 remain.
  return start <= limit && count <= limit - start;
}

// Ports that arrived in a message nobody will read would hold their peers
// open forever.
void ClosePorts(NodeController* node_controller,
                const ports::PortName* names,
                size_t num_names) {
  for (size_t i = 0; i < num_names; ++i) {
    ports::PortRef port;
    // Names the node cannot resolve are skipped, so a list with unknown names does no harm.
    if (node_controller->node()->GetPort(names[i], &port) == ports::OK)
      node_controller->ClosePort(port);
  }
}

}  // namespace

// Forwards the port's status changes to the dispatcher. It holds a reference, so the dispatcher
// lives at least as long as the observer; Fuse and CompleteTransitAndClose therefore replace the
// observer with null when they give the port up.
class MessagePipeDispatcher::PortObserverThunk : public NodeController::PortObserver {
 public:
  explicit PortObserverThunk(scoped_refptr<MessagePipeDispatcher> dispatcher)
      : dispatcher_(std::move(dispatcher)) {}

 private:
  ~PortObserverThunk() override {}
  void OnPortStatusChanged() override { dispatcher_->OnPortStatusChanged(); }

  scoped_refptr<MessagePipeDispatcher> dispatcher_;
};

MessagePipeDispatcher::MessagePipeDispatcher(NodeController* node_controller,
                                             const ports::PortRef& port,
                                             uint64_t pipe_id,
                                             int endpoint)
    : node_controller_(node_controller), port_(port), pipe_id_(pipe_id), endpoint_(endpoint) {
  DVLOG(2) << "Creating new MessagePipeDispatcher for port " << port.name()
           << " [pipe_id=" << pipe_id << "; endpoint=" << endpoint << "]";
  // Done in the body, once the members are initialised, since a status change may arrive as soon
  // as the observer is set.
  node_controller_->SetPortObserver(port_, new PortObserverThunk(this));
}

MessagePipeDispatcher::~MessagePipeDispatcher() {
  // Whoever drops the last reference must have ended this object first, by Close, Fuse or
  // CompleteTransitAndClose.
  DCHECK(port_closed_ && !in_transit_);
}

// Marks both ends closed without closing their ports, which then belong to the merge. A later
// Close on either end finds port_closed_ set and returns INVALID_ARGUMENT, so it cannot close a
// port that is now part of the joined pipe.
bool MessagePipeDispatcher::Fuse(MessagePipeDispatcher* other) {
  node_controller_->SetPortObserver(port_, nullptr);
  node_controller_->SetPortObserver(other->port_, nullptr);

  ports::PortRef port0;
  {
    // The two signal locks are held one after the other and not together, so two fusings that name
    // the ends in opposite order cannot deadlock.
    base::AutoLock lock(signal_lock_);
    port0 = port_;
    port_closed_ = true;
    // Waiters and watchers must hear that the end is gone, since the observer that would have
    // woken them has been removed.
    awakables_.CancelAll();
    UpdateHasListenersLocked();
  }
  ports::PortRef port1;
  {
    base::AutoLock lock(other->signal_lock_);
    port1 = other->port_;
    other->port_closed_ = true;
    other->awakables_.CancelAll();
    other->UpdateHasListenersLocked();
  }
  // A failed merge closes both ports.
  return node_controller_->MergeLocalPorts(port0, port1) == ports::OK;
}

Dispatcher::Type MessagePipeDispatcher::GetType() const {
  return Type::MESSAGE_PIPE;
}

TetherResult MessagePipeDispatcher::Close() {
  base::AutoLock lock(signal_lock_);
  DVLOG(2) << "Closing message pipe " << pipe_id_ << " endpoint " << endpoint_
           << " [port=" << port_.name() << "]";
  return CloseNoLock();
}

TetherResult MessagePipeDispatcher::Watch(TetherHandleSignals signals,
                                          const Watcher::WatchCallback& callback,
                                          uintptr_t context) {
  base::AutoLock lock(signal_lock_);
  if (port_closed_ || in_transit_)
    return TETHER_RESULT_INVALID_ARGUMENT;
  // Raised before the state is read. If a message arrives just after that read,
  // OnPortStatusChanged sees true and waits for signal_lock_, by which time the watcher is
  // registered.
  has_listeners_.store(true, std::memory_order_seq_cst);
  const TetherResult result =
      awakables_.AddWatcher(signals, callback, context, GetHandleSignalsStateNoLock());
  // Recomputed even on failure, or the flag raised above could stay true with nobody listening.
  UpdateHasListenersLocked();
  return result;
}

TetherResult MessagePipeDispatcher::CancelWatch(uintptr_t context) {
  base::AutoLock lock(signal_lock_);
  if (port_closed_ || in_transit_)
    return TETHER_RESULT_INVALID_ARGUMENT;
  const TetherResult result = awakables_.RemoveWatcher(context);
  UpdateHasListenersLocked();
  return result;
}

TetherResult MessagePipeDispatcher::WriteMessage(MessageForTransit* message,
                                                 TetherWriteMessageFlags /* flags */) {
  // Checked without the lock. If the end closes between this test and the send, the port errors
  // below map to the same INVALID_ARGUMENT.
  if (port_closed_ || in_transit_)
    return TETHER_RESULT_INVALID_ARGUMENT;

  // Counted only for the verbose line that shows it.
  const size_t num_bytes = DCHECK_IS_ON() ? message->num_bytes() : 0;
  int rv = node_controller_->SendMessage(port_, message->TakePortsMessage());

  DVLOG(4) << "Sent message on pipe " << pipe_id_ << " endpoint " << endpoint_
           << " [port=" << port_.name() << "; rv=" << rv << "; num_bytes=" << num_bytes << "]";

  switch (rv) {
    case ports::OK:
      return TETHER_RESULT_OK;
    case ports::ERROR_PORT_NOT_FOUND:
    case ports::ERROR_PORT_STATE_UNEXPECTED:
    case ports::ERROR_PORT_CANNOT_SEND_ITS_PEER:
      return TETHER_RESULT_INVALID_ARGUMENT;
    // Kept apart from the errors above: the handle is still valid, but its other end is gone.
    // AddAwakable gives the same result for a wait on WRITABLE in that state.
    case ports::ERROR_PORT_PEER_CLOSED:
      return TETHER_RESULT_FAILED_PRECONDITION;
    default:
      LOG(ERROR) << "Check failed: false. Unexpected ports result " << rv;
      return TETHER_RESULT_UNKNOWN;
  }
}

// Works in three stages: the filter decides whether the head message is taken, its result is
// turned into an error or a wait, and then the carried handles are rebuilt from the payload. The
// payload holds a MessageHeader, one DispatcherHeader per handle, the dispatchers' states back to
// back, and the user's bytes from header_size on. Port names and platform handles travel beside
// it, and are given out in the order of the dispatcher headers.
TetherResult MessagePipeDispatcher::ReadMessage(std::unique_ptr<MessageForTransit>* message,
                                                uint32_t* num_bytes,
                                                TetherHandle* handles,
                                                uint32_t* num_handles,
                                                TetherReadMessageFlags flags,
                                                bool read_any_size) {
  if (port_closed_ || in_transit_)
    return TETHER_RESULT_INVALID_ARGUMENT;

  bool no_space = false;
  bool may_discard = flags & TETHER_READ_MESSAGE_FLAG_MAY_DISCARD;
  bool invalid_message = false;

  ports::ScopedMessage ports_message;
  ReadMessageFilter filter(read_any_size, may_discard, num_bytes, num_handles, &no_space,
                           &invalid_message);
  int rv = node_controller_->node()->GetMessage(port_, &ports_message, &filter);

  // Looked at before rv, because the filter took the message even though it is unusable.
  if (invalid_message) {
    if (ports_message)
      ClosePorts(node_controller_, ports_message->ports(), ports_message->num_ports());
    return TETHER_RESULT_UNKNOWN;
  }

  // ERROR_PORT_PEER_CLOSED is let through: a message that came with it is still delivered, and
  // only when there is none does it become FAILED_PRECONDITION below.
  if (rv != ports::OK && rv != ports::ERROR_PORT_PEER_CLOSED) {
    if (rv == ports::ERROR_PORT_NOT_FOUND || rv == ports::ERROR_PORT_STATE_UNEXPECTED)
      return TETHER_RESULT_INVALID_ARGUMENT;
    LOG(ERROR) << "Check failed: false. Unexpected ports result " << rv;
    return TETHER_RESULT_UNKNOWN;
  }

  if (no_space) {
    // Either the message is still queued, or it was taken to be dropped;
    // then so are the ports it carries, and their peers learn it.
    if (ports_message)
      ClosePorts(node_controller_, ports_message->ports(), ports_message->num_ports());
    return TETHER_RESULT_RESOURCE_EXHAUSTED;
  }

  if (!ports_message) {
    // An empty queue with the peer still open may fill later, so the caller is told to wait;
    // otherwise waiting would be pointless.
    if (rv == ports::OK)
      return TETHER_RESULT_SHOULD_WAIT;
    return TETHER_RESULT_FAILED_PRECONDITION;
  }

  std::unique_ptr<PortsMessage> msg(static_cast<PortsMessage*>(ports_message.release()));

  MessageHeader header;
  memcpy(&header, msg->payload_bytes(), sizeof(header));
  // The filter may have judged a recorded summary, so the count is tested again on the payload
  // itself before it sizes a vector and the offsets below.
  const size_t num_dispatchers = header.num_dispatchers;
  if (num_dispatchers > std::numeric_limits<uint16_t>::max() ||
      (num_dispatchers > 0 &&
       header.header_size < sizeof(MessageHeader) + sizeof(DispatcherHeader) * num_dispatchers)) {
    ClosePorts(node_controller_, msg->ports(), msg->num_ports());
    return TETHER_RESULT_UNKNOWN;
  }

  if (num_dispatchers == 0) {
    // Ports that no handle declares would belong to nobody.
    ClosePorts(node_controller_, msg->ports(), msg->num_ports());
  } else {
    // The filter refuses a message whose handles exceed num_handles, so a caller that gets here
    // announced room for them and must have passed the array.
    CHECK(handles);

    ScopedPlatformHandleVectorPtr platform_handles = msg->TakeHandles();
    size_t num_platform_handles = platform_handles ? platform_handles->size() : 0;
    std::vector<Dispatcher::DispatcherInTransit> dispatchers(num_dispatchers);

    const char* payload = static_cast<const char*>(msg->payload_bytes());
    const size_t num_payload_bytes = msg->num_payload_bytes();
    // The states begin right after the dispatcher headers: at 8 + 16 = 24 for one handle, at 40
    // for two. Two message pipe ends of 16 bytes each would then have their states at 40 and 56,
    // and take ports 0 and 1.
    size_t state_offset = sizeof(MessageHeader) + sizeof(DispatcherHeader) * num_dispatchers;
    size_t port_index = 0;
    size_t handle_index = 0;
    for (size_t i = 0; i < num_dispatchers; ++i) {
      DispatcherHeader dh;
      memcpy(&dh, payload + sizeof(MessageHeader) + i * sizeof(DispatcherHeader), sizeof(dh));
      // What the rebuilt handles own goes with them; the rest is closed.
      auto fail = [&]() {
        for (size_t j = 0; j < i; ++j)
          dispatchers[j].dispatcher->Close();
        ClosePorts(node_controller_, msg->ports() + port_index, msg->num_ports() - port_index);
        return TETHER_RESULT_UNKNOWN;
      };
      // The three counts come from the sender, so each range is checked against what really
      // arrived before a pointer is formed from it.
      if (!FitsIn(state_offset, dh.num_bytes, num_payload_bytes) ||
          !FitsIn(port_index, dh.num_ports, msg->num_ports()) ||
          !FitsIn(handle_index, dh.num_platform_handles, num_platform_handles)) {
        return fail();
      }
      PlatformHandle* out_handles =
          num_platform_handles ? platform_handles->data() + handle_index : nullptr;
      dispatchers[i].dispatcher = Dispatcher::Deserialize(
          static_cast<Type>(dh.type), payload + state_offset, dh.num_bytes,
          msg->ports() + port_index, dh.num_ports, out_handles, dh.num_platform_handles);
      if (!dispatchers[i].dispatcher)
        return fail();
      // The three positions move only after success, so fail() above still counts the ports of a
      // refused entry as unclaimed and closes them.
      state_offset += dh.num_bytes;
      port_index += dh.num_ports;
      handle_index += dh.num_platform_handles;
    }
    // With three ports and one handle taking one, ports 1 and 2 are closed here.
    ClosePorts(node_controller_, msg->ports() + port_index, msg->num_ports() - port_index);

    // Handles are added only when the whole set has been rebuilt, so an entry that fails halfway
    // leaves the earlier ones out of the handle table.
    if (!internal::g_core->AddDispatchersFromTransit(dispatchers, handles))
      return TETHER_RESULT_UNKNOWN;
    // Platform handles no dispatcher took are closed with the vector.
  }

  message->reset(new MessageForTransit(std::move(msg)));
  return TETHER_RESULT_OK;
}

HandleSignalsState MessagePipeDispatcher::GetHandleSignalsState() const {
  base::AutoLock lock(signal_lock_);
  return GetHandleSignalsStateNoLock();
}

// Registers the awakable only when it returns OK. ALREADY_EXISTS means the signals are set now,
// FAILED_PRECONDITION that they can no longer be; in both cases the awakable is not in the list
// and nothing will wake it.
TetherResult MessagePipeDispatcher::AddAwakable(Awakable* awakable,
                                                TetherHandleSignals signals,
                                                uintptr_t context,
                                                HandleSignalsState* signals_state) {
  // A waiter comes and goes while the writer reports each message here.
  base::SpinningAutoLock lock(signal_lock_);
  if (port_closed_ || in_transit_) {
    if (signals_state)
      *signals_state = HandleSignalsState();
    return TETHER_RESULT_INVALID_ARGUMENT;
  }

  has_listeners_.store(true, std::memory_order_seq_cst);
  HandleSignalsState state = GetHandleSignalsStateNoLock();
  DVLOG(2) << "Getting signal state for pipe " << pipe_id_ << " endpoint " << endpoint_
           << " [awakable=" << awakable << "; port=" << port_.name() << "; signals=" << signals
           << "; satisfied=" << state.satisfied_signals
           << "; satisfiable=" << state.satisfiable_signals << "]";

  if (state.satisfies(signals)) {
    if (signals_state)
      *signals_state = state;
    DVLOG(2) << "Signals already set for " << port_.name();
    UpdateHasListenersLocked();
    return TETHER_RESULT_ALREADY_EXISTS;
  }
  if (!state.can_satisfy(signals)) {
    if (signals_state)
      *signals_state = state;
    DVLOG(2) << "Signals impossible to satisfy for " << port_.name();
    UpdateHasListenersLocked();
    return TETHER_RESULT_FAILED_PRECONDITION;
  }

  DVLOG(2) << "Adding awakable to pipe " << pipe_id_ << " endpoint " << endpoint_
           << " [awakable=" << awakable << "; port=" << port_.name()
           << "; signals=" << signals << "]";
  // No update of has_listeners_ is needed, as it was set to true above under this same lock.
  awakables_.Add(awakable, signals, context);
  return TETHER_RESULT_OK;
}

void MessagePipeDispatcher::RemoveAwakable(Awakable* awakable,
                                           HandleSignalsState* signals_state) {
  // A waiter comes and goes while the writer reports each message here.
  base::SpinningAutoLock lock(signal_lock_);
  if (port_closed_ || in_transit_) {
    if (signals_state)
      *signals_state = HandleSignalsState();
  } else if (signals_state) {
    *signals_state = GetHandleSignalsStateNoLock();
  }
  DVLOG(2) << "Removing awakable from pipe " << pipe_id_ << " endpoint " << endpoint_
           << " [awakable=" << awakable << "; port=" << port_.name() << "]";
  // Runs on a closed end too, so a waiter that was cancelled can unregister in the usual way.
  awakables_.Remove(awakable);
  UpdateHasListenersLocked();
}

// Deserialize accepts exactly these amounts: 16 bytes, one port, no platform handle. The two must
// change together.
void MessagePipeDispatcher::StartSerialize(uint32_t* num_bytes,
                                           uint32_t* num_ports,
                                           uint32_t* num_platform_handles) {
  *num_bytes = sizeof(SerializedState);
  *num_ports = 1;
  *num_platform_handles = 0;
}

bool MessagePipeDispatcher::EndSerialize(void* destination,
                                         ports::PortName* ports,
                                         PlatformHandle* /* handles */) {
  // Zeroed first, so that the padding goes out as zeros and not as leftover memory.
  SerializedState state = {};
  state.pipe_id = pipe_id_;
  state.endpoint = static_cast<int8_t>(endpoint_);
  memcpy(destination, &state, sizeof(state));
  // Only the port's name is written. This end keeps the port until CompleteTransitAndClose, so
  // CancelTransit can still go back.
  ports[0] = port_.name();
  return true;
}

// Claims the end for one message. A second claim fails, which also stops the same end from being
// put into a message twice.
bool MessagePipeDispatcher::BeginTransit() {
  base::AutoLock lock(signal_lock_);
  if (in_transit_ || port_closed_)
    return false;
  in_transit_ = true;
  return true;
}

void MessagePipeDispatcher::CompleteTransitAndClose() {
  node_controller_->SetPortObserver(port_, nullptr);

  base::AutoLock lock(signal_lock_);
  // Both flags must be set before CloseNoLock: with in_transit_ still true it would refuse to
  // close, and without port_transferred_ it would close the port that has just been sent away.
  port_transferred_ = true;
  in_transit_ = false;
  CloseNoLock();
}

void MessagePipeDispatcher::CancelTransit() {
  base::AutoLock lock(signal_lock_);
  in_transit_ = false;
  // Something may have happened while we were waiting for potential
  // transfer.
  awakables_.AwakeForStateChange(GetHandleSignalsStateNoLock());
  UpdateHasListenersLocked();
}

// static
scoped_refptr<Dispatcher> MessagePipeDispatcher::Deserialize(const void* data,
                                                             size_t num_bytes,
                                                             const ports::PortName* ports,
                                                             size_t num_ports,
                                                             PlatformHandle* /* handles */,
                                                             size_t num_handles) {
  // Requires the exact sizes StartSerialize announces, so the copy below cannot overrun data and
  // ports[0] exists.
  if (num_ports != 1 || num_handles || num_bytes != sizeof(SerializedState))
    return nullptr;

  SerializedState state;
  memcpy(&state, data, sizeof(state));

  NodeController* node_controller = internal::g_core->GetNodeController();
  ports::PortRef port;
  // The node accepted the port with the message that carried it, unless the
  // message named it twice.
  if (node_controller->node()->GetPort(ports[0], &port) != ports::OK)
    return nullptr;

  return new MessagePipeDispatcher(node_controller, port, state.pipe_id, state.endpoint);
}

// Shared by Close and CompleteTransitAndClose. Must be entered with signal_lock_ held, and returns
// with it held, though it may be released in between.
TetherResult MessagePipeDispatcher::CloseNoLock() {
  signal_lock_.AssertAcquired();
  if (port_closed_ || in_transit_)
    return TETHER_RESULT_INVALID_ARGUMENT;

  // Set before the lock is released below, so a second Close arriving meanwhile is refused and the
  // port is closed once.
  port_closed_ = true;
  awakables_.CancelAll();
  UpdateHasListenersLocked();

  if (!port_transferred_) {
    // Closing a port may cause a status change, and OnPortStatusChanged takes this lock.
    base::AutoUnlock unlock(signal_lock_);
    node_controller_->ClosePort(port_);
  }
  return TETHER_RESULT_OK;
}

// Maps the port's status to signals. Peer open and queue empty: WRITABLE is satisfied, and all
// three signals can be. Peer closed with messages queued: READABLE and PEER_CLOSED are satisfied,
// WRITABLE is impossible. Peer closed, queue empty and nothing more being received: only
// PEER_CLOSED remains, so a wait for READABLE fails at once.
HandleSignalsState MessagePipeDispatcher::GetHandleSignalsStateNoLock() const {
  HandleSignalsState rv;

  ports::PortStatus port_status;
  if (node_controller_->node()->GetStatus(port_, &port_status) != ports::OK) {
    // A failed lookup is legitimate only for an end that has given up its port or is doing so; in
    // an open end it stops the process.
    CHECK(in_transit_ || port_transferred_ || port_closed_);
    return HandleSignalsState();
  }

  if (port_status.has_messages) {
    rv.satisfied_signals |= TETHER_HANDLE_SIGNAL_READABLE;
    rv.satisfiable_signals |= TETHER_HANDLE_SIGNAL_READABLE;
  }
  if (port_status.receiving_messages)
    rv.satisfiable_signals |= TETHER_HANDLE_SIGNAL_READABLE;
  if (!port_status.peer_closed) {
    rv.satisfied_signals |= TETHER_HANDLE_SIGNAL_WRITABLE;
    rv.satisfiable_signals |= TETHER_HANDLE_SIGNAL_WRITABLE;
    // An open peer may still write, so READABLE stays possible even when the queue is empty.
    rv.satisfiable_signals |= TETHER_HANDLE_SIGNAL_READABLE;
  } else {
    rv.satisfied_signals |= TETHER_HANDLE_SIGNAL_PEER_CLOSED;
  }
  rv.satisfiable_signals |= TETHER_HANDLE_SIGNAL_PEER_CLOSED;
  return rv;
}

void MessagePipeDispatcher::OnPortStatusChanged() {
  DCHECK(RequestContext::current());

  // Read after the change was made under the port's lock: a listener that
  // came later saw the change in the state it read. The status logs below
  // need the lock whether anyone listens or not.
  const bool log_status = DCHECK_IS_ON() && VLOG_IS_ON(2);
  if (!log_status && !has_listeners_.load(std::memory_order_seq_cst))
    return;

  base::SpinningAutoLock lock(signal_lock_);

  // We stop observing our port as soon as it's transferred, but this can
  // race with events which are raised right before that happens.
  if (port_transferred_)
    return;

  if (log_status) {
    ports::PortStatus port_status;
    if (node_controller_->node()->GetStatus(port_, &port_status) == ports::OK) {
      if (port_status.has_messages && VLOG_IS_ON(4)) {
        // The filter takes nothing, so logging the size does not steal the message from its
        // reader.
        PeekSizeMessageFilter filter;
        ports::ScopedMessage message;
        node_controller_->node()->GetMessage(port_, &message, &filter);
        DVLOG(4) << "New message detected on message pipe " << pipe_id_ << " endpoint "
                 << endpoint_ << " [port=" << port_.name() << "; size=" << filter.message_size()
                 << "]";
      }
      if (port_status.peer_closed) {
        DVLOG(2) << "Peer closure detected on message pipe " << pipe_id_ << " endpoint "
                 << endpoint_ << " [port=" << port_.name() << "]";
      }
    }
  }

  // The state is read afresh under the lock, so awakables see the port as it is now, not as it was
  // when the change was reported.
  awakables_.AwakeForStateChange(GetHandleSignalsStateNoLock());
  // If everyone has been woken the flag drops to false, and later messages return early without
  // taking the lock.
  UpdateHasListenersLocked();
}

}  // namespace edk
}  // namespace tether
