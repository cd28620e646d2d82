/*
 * Writes bytes into a ring buffer shared with the consumer and keeps count of the free space. A
 * write copies data, or lends out a pointer in the two-phase form, then moves the write offset,
 * shrinks the free count and sends DATA_WAS_WRITTEN; DATA_WAS_READ messages coming back raise the
 * count through UpdateSignalsStateNoLock(). Mutable state is guarded by lock_, which is not held
 * while the node controller sends, sets an observer or closes the port. To move elsewhere, an end
 * goes through BeginTransit(), StartSerialize() and EndSerialize(), then CompleteTransitAndClose()
 * or CancelTransit(); Deserialize() rebuilds it.
 */
#include "tether/edk/system/data_pipe_producer_dispatcher.h"

#include <string.h>

#include <algorithm>
#include <utility>

#include "base/logging.h"
#include "tether/edk/embedder/entrypoints.h"
#include "tether/edk/embedder/platform_handle.h"
#include "tether/edk/system/core.h"
#include "tether/edk/system/data_pipe_control_message.h"
#include "tether/edk/system/node_controller.h"
#include "tether/edk/system/ports/node.h"
#include "tether/edk/system/ports_message.h"
#include "tether/edk/system/request_context.h"

namespace tether {
namespace edk {

// Forwards port events to the dispatcher. The counted reference keeps the dispatcher alive for as
// long as this observer exists.
class DataPipeProducerDispatcher::PortObserverThunk : public NodeController::PortObserver {
 public:
  explicit PortObserverThunk(scoped_refptr<DataPipeProducerDispatcher> dispatcher)
      : dispatcher_(std::move(dispatcher)) {}

 private:
  ~PortObserverThunk() override {}
  void OnPortStatusChanged() override { dispatcher_->OnPortStatusChanged(); }

  scoped_refptr<DataPipeProducerDispatcher> dispatcher_;
};

DataPipeProducerDispatcher::DataPipeProducerDispatcher(
    NodeController* node_controller,
    const ports::PortRef& control_port,
    scoped_refptr<PlatformSharedBuffer> shared_ring_buffer,
    const TetherCreateDataPipeOptions& options,
    bool initialized,
    uint64_t pipe_id)
    : options_(options),
      node_controller_(node_controller),
      control_port_(control_port),
      pipe_id_(pipe_id),
      shared_ring_buffer_(std::move(shared_ring_buffer)),
      available_capacity_(options_.capacity_num_bytes) {
  // Deserialize() passes false, because it has to restore the offset and free count before the
  // observer is registered.
  if (initialized) {
    base::AutoLock lock(lock_);
    InitializeNoLock();
  }
}

DataPipeProducerDispatcher::~DataPipeProducerDispatcher() {
  // Close() or CompleteTransitAndClose() must have run before the last reference goes.
  DCHECK(is_closed_ && !in_transit_ && !shared_ring_buffer_ && !ring_buffer_mapping_);
}

Dispatcher::Type DataPipeProducerDispatcher::GetType() const {
  return Type::DATA_PIPE_PRODUCER;
}

TetherResult DataPipeProducerDispatcher::Close() {
  base::AutoLock lock(lock_);
  DVLOG(1) << "Closing data pipe producer " << pipe_id_;
  return CloseNoLock();
}

TetherResult DataPipeProducerDispatcher::Watch(TetherHandleSignals signals,
                                               const Watcher::WatchCallback& callback,
                                               uintptr_t context) {
  base::AutoLock lock(lock_);
  // An end in transit refuses work as a closed one does: what is being serialized must not change
  // under the message.
  if (is_closed_ || in_transit_)
    return TETHER_RESULT_INVALID_ARGUMENT;
  return awakable_list_.AddWatcher(signals, callback, context, GetHandleSignalsStateNoLock());
}

TetherResult DataPipeProducerDispatcher::CancelWatch(uintptr_t context) {
  base::AutoLock lock(lock_);
  if (is_closed_ || in_transit_)
    return TETHER_RESULT_INVALID_ARGUMENT;
  return awakable_list_.RemoveWatcher(context);
}

TetherResult DataPipeProducerDispatcher::WriteData(const void* elements,
                                                   uint32_t* num_bytes,
                                                   TetherWriteDataFlags flags) {
  uint32_t num_bytes_to_write;
  {
    base::AutoLock lock(lock_);
    // The ring is null once closed, and also when mapping it failed, so this one test covers both.
    if (!shared_ring_buffer_ || in_transit_)
      return TETHER_RESULT_INVALID_ARGUMENT;
    if (in_two_phase_write_)
      return TETHER_RESULT_BUSY;
    if (peer_closed_)
      return TETHER_RESULT_FAILED_PRECONDITION;
    if (*num_bytes % options_.element_num_bytes != 0)
      return TETHER_RESULT_INVALID_ARGUMENT;
    // Zero bytes succeed even when the ring is full, but only after the busy and closure checks
    // above.
    if (*num_bytes == 0)
      return TETHER_RESULT_OK;  // Nothing to do.

    // All-or-none fails without touching |*num_bytes|; otherwise the write is cut to the free
    // space. With 8 bytes free, 10 bytes give OUT_OF_RANGE with the flag; without it 8 are written
    // and |*num_bytes| becomes 8.
    if ((flags & TETHER_WRITE_DATA_FLAG_ALL_OR_NONE) && *num_bytes > available_capacity_)
      return TETHER_RESULT_OUT_OF_RANGE;

    num_bytes_to_write = std::min(*num_bytes, available_capacity_);
    if (num_bytes_to_write == 0)
      return TETHER_RESULT_SHOULD_WAIT;

    // Taken before the count changes, so that awakables run just when this write changes the
    // signals, as when it fills the ring.
    HandleSignalsState old_state = GetHandleSignalsStateNoLock();
    *num_bytes = num_bytes_to_write;

    CHECK(ring_buffer_mapping_);
    uint8_t* data = static_cast<uint8_t*>(ring_buffer_mapping_->GetBase());
    CHECK(data);
    const uint8_t* source = static_cast<const uint8_t*>(elements);
    CHECK(source);

    // Up to the end of the ring, then from its start.
    const uint32_t capacity = options_.capacity_num_bytes;
    // With capacity 10 and offset 8, a write of 5 puts 2 bytes at the end and 3 at the start, and
    // the offset becomes (8 + 5) % 10 = 3.
    uint32_t tail_bytes = std::min(num_bytes_to_write, capacity - write_offset_);
    memcpy(data + write_offset_, source, tail_bytes);
    if (tail_bytes < num_bytes_to_write)
      memcpy(data, source + tail_bytes, num_bytes_to_write - tail_bytes);

    available_capacity_ -= num_bytes_to_write;
    write_offset_ = (write_offset_ + num_bytes_to_write) % capacity;

    HandleSignalsState new_state = GetHandleSignalsStateNoLock();
    if (!new_state.equals(old_state))
      awakable_list_.AwakeForStateChange(new_state);
  }
  // Sent once the bytes are in place, so the count does not reach the consumer ahead of the data,
  // and outside lock_, which OnPortStatusChanged() also takes.
  NotifyWrite(num_bytes_to_write);
  return TETHER_RESULT_OK;
}

TetherResult DataPipeProducerDispatcher::BeginWriteData(void** buffer,
                                                        uint32_t* buffer_num_bytes,
                                                        TetherWriteDataFlags /* flags */) {
  base::AutoLock lock(lock_);
  if (!shared_ring_buffer_ || in_transit_)
    return TETHER_RESULT_INVALID_ARGUMENT;
  if (in_two_phase_write_)
    return TETHER_RESULT_BUSY;
  if (peer_closed_)
    return TETHER_RESULT_FAILED_PRECONDITION;
  if (available_capacity_ == 0)
    return TETHER_RESULT_SHOULD_WAIT;

  // Holds off other writes and transit until EndWriteData(). One contiguous piece is offered, so
  // free space beyond the wrap is left out: capacity 10, offset 3 and 10 bytes free offer 7.
  in_two_phase_write_ = true;
  *buffer_num_bytes =
      std::min(options_.capacity_num_bytes - write_offset_, available_capacity_);
  CHECK(ring_buffer_mapping_);
  *buffer = static_cast<uint8_t*>(ring_buffer_mapping_->GetBase()) + write_offset_;
  return TETHER_RESULT_OK;
}

TetherResult DataPipeProducerDispatcher::EndWriteData(uint32_t num_bytes_written) {
  TetherResult rv = TETHER_RESULT_OK;
  bool notify = false;
  {
    base::AutoLock lock(lock_);
    if (is_closed_ || in_transit_)
      return TETHER_RESULT_INVALID_ARGUMENT;
    if (!in_two_phase_write_)
      return TETHER_RESULT_FAILED_PRECONDITION;

    // Note: Allow successful completion of the two-phase write even if the
    // other side has been closed.
    if (num_bytes_written > available_capacity_ ||
        num_bytes_written % options_.element_num_bytes != 0 ||
        write_offset_ + num_bytes_written > options_.capacity_num_bytes) {
      // A refused count still ends the two-phase write; the offset and free count stay put and
      // nothing is sent.
      rv = TETHER_RESULT_INVALID_ARGUMENT;
    } else {
      available_capacity_ -= num_bytes_written;
      // The modulo matters when the write stops exactly at the end of the ring: offset 3 plus 7
      // with capacity 10 becomes 0, not 10.
      write_offset_ = (write_offset_ + num_bytes_written) % options_.capacity_num_bytes;
      notify = true;
    }
    in_two_phase_write_ = false;

    // If we're now writable, we *became* writable (since we weren't
    // writable during the two-phase write), so awake producer awakables.
    HandleSignalsState new_state = GetHandleSignalsStateNoLock();
    if (new_state.satisfies(TETHER_HANDLE_SIGNAL_WRITABLE))
      awakable_list_.AwakeForStateChange(new_state);
  }
  if (notify)
    NotifyWrite(num_bytes_written);
  return rv;
}

HandleSignalsState DataPipeProducerDispatcher::GetHandleSignalsState() const {
  base::AutoLock lock(lock_);
  return GetHandleSignalsStateNoLock();
}

TetherResult DataPipeProducerDispatcher::AddAwakable(Awakable* awakable,
                                                     TetherHandleSignals signals,
                                                     uintptr_t context,
                                                     HandleSignalsState* signals_state) {
  base::AutoLock lock(lock_);
  if (!shared_ring_buffer_ || in_transit_) {
    if (signals_state)
      *signals_state = HandleSignalsState();
    return TETHER_RESULT_INVALID_ARGUMENT;
  }
  // Takes in counts still queued on the port, so the awakable is judged against the current free
  // space.
  UpdateSignalsStateNoLock();
  return AddDataPipeAwakable(&awakable_list_, GetHandleSignalsStateNoLock(), awakable, signals,
                             context, signals_state);
}

void DataPipeProducerDispatcher::RemoveAwakable(Awakable* awakable,
                                                HandleSignalsState* signals_state) {
  base::AutoLock lock(lock_);
  // An end that is closed or in transit reports empty signals, but the awakable is removed
  // regardless.
  if ((!shared_ring_buffer_ || in_transit_) && signals_state)
    *signals_state = HandleSignalsState();
  else if (signals_state)
    *signals_state = GetHandleSignalsStateNoLock();
  awakable_list_.Remove(awakable);
}

// The sizes must match what EndSerialize() writes and what DeserializeDataPipeEnd() demands: one
// state struct, one port, one handle.
void DataPipeProducerDispatcher::StartSerialize(uint32_t* num_bytes,
                                                uint32_t* num_ports,
                                                uint32_t* num_platform_handles) {
  base::AutoLock lock(lock_);
  DCHECK(in_transit_);
  *num_bytes = static_cast<uint32_t>(sizeof(DataPipeSerializedState));
  *num_ports = 1;
  *num_platform_handles = 1;
}

bool DataPipeProducerDispatcher::EndSerialize(void* destination,
                                              ports::PortName* ports,
                                              PlatformHandle* platform_handles) {
  base::AutoLock lock(lock_);
  DCHECK(in_transit_);
  SerializeDataPipeEnd(options_, pipe_id_, write_offset_, available_capacity_, peer_closed_, destination);
  ports[0] = control_port_.name();

  // An invalid handle on failure: the receiver then cannot map the buffer.
  buffer_handle_for_transit_ = shared_ring_buffer_->DuplicatePlatformHandle();
  // Just lent here: the dispatcher keeps ownership until CompleteTransitAndClose() releases it or
  // CancelTransit() closes it.
  platform_handles[0] = buffer_handle_for_transit_.get();
  return true;
}

bool DataPipeProducerDispatcher::BeginTransit() {
  base::AutoLock lock(lock_);
  if (in_transit_)
    return false;
  // A two-phase write blocks transit, since the caller still holds a pointer into this mapping.
  in_transit_ = !in_two_phase_write_;
  return in_transit_;
}

void DataPipeProducerDispatcher::CompleteTransitAndClose() {
  // Done before taking lock_; the two members used are const. An event already on its way is
  // dropped by the transferred_ test in OnPortStatusChanged().
  node_controller_->SetPortObserver(control_port_, nullptr);

  base::AutoLock lock(lock_);
  DCHECK(in_transit_);
  transferred_ = true;
  // Must be cleared before CloseNoLock(), which refuses an end in transit. transferred_ in turn
  // keeps that call from closing the port, which now belongs to the new end.
  in_transit_ = false;
  // The message owns the duplicate now.
  ignore_result(buffer_handle_for_transit_.release());
  CloseNoLock();
}

void DataPipeProducerDispatcher::CancelTransit() {
  base::AutoLock lock(lock_);
  DCHECK(in_transit_);
  in_transit_ = false;
  buffer_handle_for_transit_.reset();
  awakable_list_.AwakeForStateChange(GetHandleSignalsStateNoLock());
}

// static
scoped_refptr<DataPipeProducerDispatcher> DataPipeProducerDispatcher::Deserialize(
    const void* data,
    size_t num_bytes,
    const ports::PortName* ports,
    size_t num_ports,
    PlatformHandle* handles,
    size_t num_handles) {
  DataPipeSerializedState state;
  ports::PortRef port;
  scoped_refptr<PlatformSharedBuffer> ring_buffer;
  if (!DeserializeDataPipeEnd(data, num_bytes, ports, num_ports, handles, num_handles, &state,
                              &port, &ring_buffer)) {
    return nullptr;
  }

  scoped_refptr<DataPipeProducerDispatcher> dispatcher = new DataPipeProducerDispatcher(
      internal::g_core->GetNodeController(), port, ring_buffer, state.options, false,
      state.pipe_id);
  {
    base::AutoLock lock(dispatcher->lock_);
    // Set before InitializeNoLock(), which drops lock_ and registers the observer: a count
    // arriving then is added to available_capacity_, and a later assignment would lose it.
    dispatcher->write_offset_ = state.offset;
    dispatcher->available_capacity_ = state.count;
    dispatcher->peer_closed_ = state.flags & kFlagPeerClosed;
    dispatcher->InitializeNoLock();
    // Picks up counts queued on the port before the observer was registered.
    dispatcher->UpdateSignalsStateNoLock();
  }
  return dispatcher;
}

void DataPipeProducerDispatcher::InitializeNoLock() {
  lock_.AssertAcquired();

  if (shared_ring_buffer_) {
    DCHECK(!ring_buffer_mapping_);
    ring_buffer_mapping_ = shared_ring_buffer_->Map(0, options_.capacity_num_bytes);
    // The failure is not returned. Dropping the ring makes writes fail with INVALID_ARGUMENT and
    // keeps the end from signalling writable.
    if (!ring_buffer_mapping_) {
      DLOG(ERROR) << "Failed to map shared buffer.";
      shared_ring_buffer_ = nullptr;
    }
  }

  // A port event runs OnPortStatusChanged(), which takes this non-recursive lock. It is held again
  // when this scope ends.
  base::AutoUnlock unlock(lock_);
  node_controller_->SetPortObserver(control_port_, new PortObserverThunk(this));
}

TetherResult DataPipeProducerDispatcher::CloseNoLock() {
  lock_.AssertAcquired();
  if (is_closed_ || in_transit_)
    return TETHER_RESULT_INVALID_ARGUMENT;
  // Set first, because lock_ is released below while the port closes; calls that get in then see a
  // closed end.
  is_closed_ = true;
  ring_buffer_mapping_.reset();
  shared_ring_buffer_ = nullptr;

  awakable_list_.CancelAll();
  if (!transferred_) {
    base::AutoUnlock unlock(lock_);
    node_controller_->ClosePort(control_port_);
  }
  return TETHER_RESULT_OK;
}

// WRITABLE stays satisfiable during a two-phase write or while the ring is full, as either can
// pass. Once the peer has closed it is not even satisfiable, so AddAwakable() for it fails at once
// instead of waiting.
HandleSignalsState DataPipeProducerDispatcher::GetHandleSignalsStateNoLock() const {
  lock_.AssertAcquired();
  HandleSignalsState rv;
  if (!peer_closed_) {
    if (!in_two_phase_write_ && shared_ring_buffer_ && available_capacity_ > 0)
      rv.satisfied_signals |= TETHER_HANDLE_SIGNAL_WRITABLE;
    rv.satisfiable_signals |= TETHER_HANDLE_SIGNAL_WRITABLE;
  } else {
    rv.satisfied_signals |= TETHER_HANDLE_SIGNAL_PEER_CLOSED;
  }
  rv.satisfiable_signals |= TETHER_HANDLE_SIGNAL_PEER_CLOSED;
  return rv;
}

void DataPipeProducerDispatcher::NotifyWrite(uint32_t num_bytes) {
  DVLOG(1) << "Data pipe producer " << pipe_id_ << " notifying peer: " << num_bytes
           << " bytes written. [control_port=" << control_port_.name() << "]";
  SendDataPipeControlMessage(node_controller_, control_port_, DATA_WAS_WRITTEN, num_bytes);
}

void DataPipeProducerDispatcher::OnPortStatusChanged() {
  DCHECK(RequestContext::current());
  base::AutoLock lock(lock_);
  // We stop observing the control port as soon as it's transferred, but
  // this can race with events which are raised right before that happens.
  if (transferred_)
    return;
  DVLOG(1) << "Control port status changed for data pipe producer " << pipe_id_;
  UpdateSignalsStateNoLock();
}

// The helper updates the count and closure flag in place; the copies taken first show whether
// either changed and awakables need to run.
void DataPipeProducerDispatcher::UpdateSignalsStateNoLock() {
  lock_.AssertAcquired();
  bool was_peer_closed = peer_closed_;
  uint32_t previous_count = available_capacity_;
  ReceiveDataPipeControlMessages(node_controller_, control_port_, DATA_WAS_READ,
                                 options_.capacity_num_bytes, in_transit_, &available_capacity_, &peer_closed_);
  if (peer_closed_ != was_peer_closed || available_capacity_ != previous_count)
    awakable_list_.AwakeForStateChange(GetHandleSignalsStateNoLock());
}

}  // namespace edk
}  // namespace tether
