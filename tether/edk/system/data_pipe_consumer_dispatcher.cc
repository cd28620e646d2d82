#include "tether/edk/system/data_pipe_consumer_dispatcher.h"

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

class DataPipeConsumerDispatcher::PortObserverThunk : public NodeController::PortObserver {
 public:
  explicit PortObserverThunk(scoped_refptr<DataPipeConsumerDispatcher> dispatcher)
      : dispatcher_(std::move(dispatcher)) {}

 private:
  ~PortObserverThunk() override {}
  void OnPortStatusChanged() override { dispatcher_->OnPortStatusChanged(); }

  scoped_refptr<DataPipeConsumerDispatcher> dispatcher_;
};

DataPipeConsumerDispatcher::DataPipeConsumerDispatcher(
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
      shared_ring_buffer_(std::move(shared_ring_buffer)) {
  if (initialized) {
    base::AutoLock lock(lock_);
    InitializeNoLock();
  }
}

DataPipeConsumerDispatcher::~DataPipeConsumerDispatcher() {
  DCHECK(is_closed_ && !shared_ring_buffer_ && !ring_buffer_mapping_ && !in_transit_);
}

Dispatcher::Type DataPipeConsumerDispatcher::GetType() const {
  return Type::DATA_PIPE_CONSUMER;
}

TetherResult DataPipeConsumerDispatcher::Close() {
  base::AutoLock lock(lock_);
  DVLOG(1) << "Closing data pipe consumer " << pipe_id_;
  return CloseNoLock();
}

TetherResult DataPipeConsumerDispatcher::Watch(TetherHandleSignals signals,
                                               const Watcher::WatchCallback& callback,
                                               uintptr_t context) {
  base::AutoLock lock(lock_);
  if (is_closed_ || in_transit_)
    return TETHER_RESULT_INVALID_ARGUMENT;
  return awakable_list_.AddWatcher(signals, callback, context, GetHandleSignalsStateNoLock());
}

TetherResult DataPipeConsumerDispatcher::CancelWatch(uintptr_t context) {
  base::AutoLock lock(lock_);
  if (is_closed_ || in_transit_)
    return TETHER_RESULT_INVALID_ARGUMENT;
  return awakable_list_.RemoveWatcher(context);
}

TetherResult DataPipeConsumerDispatcher::ReadData(void* elements,
                                                  uint32_t* num_bytes,
                                                  TetherReadDataFlags flags) {
  uint32_t num_bytes_to_read;
  {
    base::AutoLock lock(lock_);
    if (!shared_ring_buffer_ || in_transit_)
      return TETHER_RESULT_INVALID_ARGUMENT;
    if (in_two_phase_read_)
      return TETHER_RESULT_BUSY;

    const bool discard = flags & TETHER_READ_DATA_FLAG_DISCARD;
    const bool peek = flags & TETHER_READ_DATA_FLAG_PEEK;
    if (flags & TETHER_READ_DATA_FLAG_QUERY) {
      if (peek || discard)
        return TETHER_RESULT_INVALID_ARGUMENT;
      DLOG_IF(ERROR, elements) << "Query mode: ignoring non-null |elements|";
      *num_bytes = bytes_available_;
      return TETHER_RESULT_OK;
    }
    if (discard && peek)
      return TETHER_RESULT_INVALID_ARGUMENT;
    DVLOG_IF(2, discard && elements) << "Discard mode: ignoring non-null |elements|";

    if (*num_bytes % options_.element_num_bytes != 0)
      return TETHER_RESULT_INVALID_ARGUMENT;

    if ((flags & TETHER_READ_DATA_FLAG_ALL_OR_NONE) && *num_bytes > bytes_available_) {
      return peer_closed_ ? TETHER_RESULT_FAILED_PRECONDITION : TETHER_RESULT_OUT_OF_RANGE;
    }

    num_bytes_to_read = std::min(*num_bytes, bytes_available_);
    if (num_bytes_to_read == 0) {
      return peer_closed_ ? TETHER_RESULT_FAILED_PRECONDITION : TETHER_RESULT_SHOULD_WAIT;
    }

    if (!discard) {
      CHECK(ring_buffer_mapping_);
      const uint8_t* data = static_cast<const uint8_t*>(ring_buffer_mapping_->GetBase());
      CHECK(data);
      uint8_t* destination = static_cast<uint8_t*>(elements);
      CHECK(destination);

      // Up to the end of the ring, then from its start.
      const uint32_t capacity = options_.capacity_num_bytes;
      uint32_t tail_bytes = std::min(num_bytes_to_read, capacity - read_offset_);
      memcpy(destination, data + read_offset_, tail_bytes);
      if (tail_bytes < num_bytes_to_read)
        memcpy(destination + tail_bytes, data, num_bytes_to_read - tail_bytes);
    }
    *num_bytes = num_bytes_to_read;

    if (peek && !discard)
      return TETHER_RESULT_OK;

    read_offset_ = (read_offset_ + num_bytes_to_read) % options_.capacity_num_bytes;
    bytes_available_ -= num_bytes_to_read;
  }
  NotifyRead(num_bytes_to_read);
  return TETHER_RESULT_OK;
}

TetherResult DataPipeConsumerDispatcher::BeginReadData(const void** buffer,
                                                       uint32_t* buffer_num_bytes,
                                                       TetherReadDataFlags flags) {
  base::AutoLock lock(lock_);
  if (!shared_ring_buffer_ || in_transit_)
    return TETHER_RESULT_INVALID_ARGUMENT;
  if (in_two_phase_read_)
    return TETHER_RESULT_BUSY;

  // These flags may not be used in two-phase mode.
  if ((flags & TETHER_READ_DATA_FLAG_DISCARD) || (flags & TETHER_READ_DATA_FLAG_QUERY) ||
      (flags & TETHER_READ_DATA_FLAG_PEEK)) {
    return TETHER_RESULT_INVALID_ARGUMENT;
  }

  if (bytes_available_ == 0) {
    return peer_closed_ ? TETHER_RESULT_FAILED_PRECONDITION : TETHER_RESULT_SHOULD_WAIT;
  }

  DCHECK_LT(read_offset_, options_.capacity_num_bytes);
  uint32_t bytes_to_read = std::min(bytes_available_, options_.capacity_num_bytes - read_offset_);

  CHECK(ring_buffer_mapping_);
  *buffer = static_cast<const uint8_t*>(ring_buffer_mapping_->GetBase()) + read_offset_;
  *buffer_num_bytes = bytes_to_read;
  two_phase_max_bytes_read_ = bytes_to_read;
  in_two_phase_read_ = true;
  return TETHER_RESULT_OK;
}

TetherResult DataPipeConsumerDispatcher::EndReadData(uint32_t num_bytes_read) {
  TetherResult rv = TETHER_RESULT_OK;
  bool notify = false;
  {
    base::AutoLock lock(lock_);
    if (!in_two_phase_read_)
      return TETHER_RESULT_FAILED_PRECONDITION;
    if (in_transit_)
      return TETHER_RESULT_INVALID_ARGUMENT;

    HandleSignalsState old_state = GetHandleSignalsStateNoLock();
    if (num_bytes_read > two_phase_max_bytes_read_ ||
        num_bytes_read % options_.element_num_bytes != 0) {
      rv = TETHER_RESULT_INVALID_ARGUMENT;
    } else {
      read_offset_ = (read_offset_ + num_bytes_read) % options_.capacity_num_bytes;
      DCHECK_GE(bytes_available_, num_bytes_read);
      bytes_available_ -= num_bytes_read;
      notify = true;
    }
    in_two_phase_read_ = false;
    two_phase_max_bytes_read_ = 0;

    HandleSignalsState new_state = GetHandleSignalsStateNoLock();
    if (!new_state.equals(old_state))
      awakable_list_.AwakeForStateChange(new_state);
  }
  if (notify)
    NotifyRead(num_bytes_read);
  return rv;
}

HandleSignalsState DataPipeConsumerDispatcher::GetHandleSignalsState() const {
  base::AutoLock lock(lock_);
  return GetHandleSignalsStateNoLock();
}

TetherResult DataPipeConsumerDispatcher::AddAwakable(Awakable* awakable,
                                                     TetherHandleSignals signals,
                                                     uintptr_t context,
                                                     HandleSignalsState* signals_state) {
  base::AutoLock lock(lock_);
  if (!shared_ring_buffer_ || in_transit_) {
    if (signals_state)
      *signals_state = HandleSignalsState();
    return TETHER_RESULT_INVALID_ARGUMENT;
  }
  UpdateSignalsStateNoLock();
  return AddDataPipeAwakable(&awakable_list_, GetHandleSignalsStateNoLock(), awakable, signals,
                             context, signals_state);
}

void DataPipeConsumerDispatcher::RemoveAwakable(Awakable* awakable,
                                                HandleSignalsState* signals_state) {
  base::AutoLock lock(lock_);
  if ((!shared_ring_buffer_ || in_transit_) && signals_state)
    *signals_state = HandleSignalsState();
  else if (signals_state)
    *signals_state = GetHandleSignalsStateNoLock();
  awakable_list_.Remove(awakable);
}

void DataPipeConsumerDispatcher::StartSerialize(uint32_t* num_bytes,
                                                uint32_t* num_ports,
                                                uint32_t* num_platform_handles) {
  base::AutoLock lock(lock_);
  DCHECK(in_transit_);
  *num_bytes = static_cast<uint32_t>(sizeof(DataPipeSerializedState));
  *num_ports = 1;
  *num_platform_handles = 1;
}

bool DataPipeConsumerDispatcher::EndSerialize(void* destination,
                                              ports::PortName* ports,
                                              PlatformHandle* platform_handles) {
  base::AutoLock lock(lock_);
  DCHECK(in_transit_);
  SerializeDataPipeEnd(options_, pipe_id_, read_offset_, bytes_available_, peer_closed_, destination);
  ports[0] = control_port_.name();

  // An invalid handle on failure: the receiver then cannot map the buffer.
  buffer_handle_for_transit_ = shared_ring_buffer_->DuplicatePlatformHandle();
  platform_handles[0] = buffer_handle_for_transit_.get();
  return true;
}

bool DataPipeConsumerDispatcher::BeginTransit() {
  base::AutoLock lock(lock_);
  if (in_transit_)
    return false;
  in_transit_ = !in_two_phase_read_;
  return in_transit_;
}

void DataPipeConsumerDispatcher::CompleteTransitAndClose() {
  node_controller_->SetPortObserver(control_port_, nullptr);

  base::AutoLock lock(lock_);
  DCHECK(in_transit_);
  transferred_ = true;
  in_transit_ = false;
  // The message owns the duplicate now.
  ignore_result(buffer_handle_for_transit_.release());
  CloseNoLock();
}

void DataPipeConsumerDispatcher::CancelTransit() {
  base::AutoLock lock(lock_);
  DCHECK(in_transit_);
  in_transit_ = false;
  buffer_handle_for_transit_.reset();
  // Control messages may have arrived while in transit.
  UpdateSignalsStateNoLock();
}

// static
scoped_refptr<DataPipeConsumerDispatcher> DataPipeConsumerDispatcher::Deserialize(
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

  scoped_refptr<DataPipeConsumerDispatcher> dispatcher = new DataPipeConsumerDispatcher(
      internal::g_core->GetNodeController(), port, ring_buffer, state.options, false,
      state.pipe_id);
  {
    base::AutoLock lock(dispatcher->lock_);
    dispatcher->read_offset_ = state.offset;
    dispatcher->bytes_available_ = state.count;
    dispatcher->peer_closed_ = state.flags & kFlagPeerClosed;
    dispatcher->InitializeNoLock();
    dispatcher->UpdateSignalsStateNoLock();
  }
  return dispatcher;
}

void DataPipeConsumerDispatcher::InitializeNoLock() {
  lock_.AssertAcquired();

  if (shared_ring_buffer_) {
    DCHECK(!ring_buffer_mapping_);
    ring_buffer_mapping_ = shared_ring_buffer_->Map(0, options_.capacity_num_bytes);
    if (!ring_buffer_mapping_) {
      DLOG(ERROR) << "Failed to map shared buffer.";
      shared_ring_buffer_ = nullptr;
    }
  }

  base::AutoUnlock unlock(lock_);
  node_controller_->SetPortObserver(control_port_, new PortObserverThunk(this));
}

TetherResult DataPipeConsumerDispatcher::CloseNoLock() {
  lock_.AssertAcquired();
  if (is_closed_ || in_transit_)
    return TETHER_RESULT_INVALID_ARGUMENT;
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

HandleSignalsState DataPipeConsumerDispatcher::GetHandleSignalsStateNoLock() const {
  lock_.AssertAcquired();
  HandleSignalsState rv;
  if (shared_ring_buffer_ && bytes_available_) {
    if (!in_two_phase_read_)
      rv.satisfied_signals |= TETHER_HANDLE_SIGNAL_READABLE;
    rv.satisfiable_signals |= TETHER_HANDLE_SIGNAL_READABLE;
  } else if (!peer_closed_ && shared_ring_buffer_) {
    rv.satisfiable_signals |= TETHER_HANDLE_SIGNAL_READABLE;
  }
  if (peer_closed_)
    rv.satisfied_signals |= TETHER_HANDLE_SIGNAL_PEER_CLOSED;
  rv.satisfiable_signals |= TETHER_HANDLE_SIGNAL_PEER_CLOSED;
  return rv;
}

void DataPipeConsumerDispatcher::NotifyRead(uint32_t num_bytes) {
  DVLOG(1) << "Data pipe consumer " << pipe_id_ << " notifying peer: " << num_bytes
           << " bytes read. [control_port=" << control_port_.name() << "]";
  SendDataPipeControlMessage(node_controller_, control_port_, DATA_WAS_READ, num_bytes);
}

void DataPipeConsumerDispatcher::OnPortStatusChanged() {
  DCHECK(RequestContext::current());
  base::AutoLock lock(lock_);
  // We stop observing the control port as soon as it's transferred, but
  // this can race with events which are raised right before that happens.
  if (transferred_)
    return;
  UpdateSignalsStateNoLock();
}

void DataPipeConsumerDispatcher::UpdateSignalsStateNoLock() {
  lock_.AssertAcquired();
  bool was_peer_closed = peer_closed_;
  uint32_t previous_count = bytes_available_;
  ReceiveDataPipeControlMessages(node_controller_, control_port_, DATA_WAS_WRITTEN,
                                 options_.capacity_num_bytes, in_transit_, &bytes_available_, &peer_closed_);
  if (peer_closed_ != was_peer_closed || bytes_available_ != previous_count)
    awakable_list_.AwakeForStateChange(GetHandleSignalsStateNoLock());
}

}  // namespace edk
}  // namespace tether
