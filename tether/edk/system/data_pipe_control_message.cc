/*
 * Does the protocol work either end of a data pipe needs: sending byte counts over the control
 * port, draining the counts that come back, registering awakables, and packing or unpacking an end
 * that travels in a message. The functions keep no state of their own; the caller passes in its
 * count and closure flag and has them updated in place. A malformed or excessive control message
 * is treated like a closed peer rather than returned as an error.
 */
#include "tether/edk/system/data_pipe_control_message.h"

#include <string.h>

#include <utility>

#include "base/logging.h"
#include "tether/edk/embedder/entrypoints.h"
#include "tether/edk/embedder/platform_handle.h"
#include "tether/edk/system/core.h"
#include "tether/edk/system/node_controller.h"
#include "tether/edk/system/ports/node.h"
#include "tether/edk/system/ports_message.h"

namespace tether {
namespace edk {

void SendDataPipeControlMessage(NodeController* node_controller,
                                const ports::PortRef& port,
                                DataPipeCommand command,
                                uint32_t num_bytes) {
  // Asks for zero ports, since ReceiveDataPipeControlMessages() treats a control message that
  // carries one as closure.
  std::unique_ptr<PortsMessage> message =
      PortsMessage::NewUserMessage(sizeof(DataPipeControlMessage), 0, 0);
  CHECK(message);
  DataPipeControlMessage data = {command, num_bytes};
  memcpy(message->mutable_payload_bytes(), &data, sizeof(data));

  int rv = node_controller->SendMessage(port, std::move(message));
  // A peer that closed first is an ordinary race, so it is not logged. Callers get no result
  // either way; they learn of closure when they next receive.
  if (rv != ports::OK && rv != ports::ERROR_PORT_PEER_CLOSED)
    LOG(ERROR) << "Unexpected failure sending data pipe control message: " << rv;
}

void ReceiveDataPipeControlMessages(NodeController* node_controller,
                                    const ports::PortRef& port,
                                    DataPipeCommand expected_command,
                                    uint32_t capacity_num_bytes,
                                    bool in_transit,
                                    uint32_t* count,
                                    bool* peer_closed) {
  const bool is_consumer = expected_command == DATA_WAS_WRITTEN;
  const char* end = is_consumer ? "Data pipe consumer " : "Data pipe producer ";

  ports::PortStatus port_status;
  int rv = node_controller->node()->GetStatus(port, &port_status);
  // Closure is checked before the transit test below, so an end in transit still notices it.
  // Counts still queued on this path are not added.
  if (rv != ports::OK || !port_status.receiving_messages) {
    DVLOG(1) << end << "is aware of peer closure [control_port=" << port.name() << "]";
    *peer_closed = true;
    return;
  }
  // In transit the counts stay queued: the end's state may already have been serialized, and a
  // count added now would be missing from that copy.
  if (!port_status.has_messages || in_transit)
    return;

  for (;;) {
    ports::ScopedMessage message;
    if (node_controller->node()->GetMessage(port, &message, nullptr) != ports::OK) {
      *peer_closed = true;
      return;
    }
    // Success without a message means the queue is empty, the one way out of the loop that leaves
    // |*peer_closed| alone.
    if (!message)
      return;
    if (message->num_ports() > 0) {
      // Control messages carry no ports; the ones made for this one would
      // otherwise belong to nobody. The node closes them without delivering
      // anything here and now: the end's lock is held.
      for (size_t i = 0; i < message->num_ports(); ++i) {
        ports::PortRef carried;
        if (node_controller->node()->GetPort(message->ports()[i], &carried) == ports::OK)
          node_controller->node()->ClosePort(carried);
      }
      *peer_closed = true;
      return;
    }
    if (message->num_payload_bytes() < sizeof(DataPipeControlMessage)) {
      *peer_closed = true;
      return;
    }
    DataPipeControlMessage m;
    memcpy(&m, message->payload_bytes(), sizeof(m));
    if (m.command != expected_command) {
      DLOG(ERROR) << (is_consumer ? "Unexpected control message from producer."
                                  : "Unexpected message from consumer.");
      *peer_closed = true;
      return;
    }
    // The sum may not exceed the ring, whichever end asks. With capacity 8 and count 5, a claim of
    // 3 is taken and makes 8; a claim of 4 would make 9, so the count stays 5 and the peer is
    // taken as closed.
    if (static_cast<size_t>(*count) + m.num_bytes > capacity_num_bytes) {
      DLOG(ERROR) << (is_consumer ? "Producer claims to have written too many bytes."
                                  : "Consumer claims to have read too many bytes.");
      *peer_closed = true;
      return;
    }
    DVLOG(1) << end << "is aware that " << m.num_bytes
             << (is_consumer ? " bytes were written." : " bytes were read.")
             << " [control_port=" << port.name() << "]";
    *count += m.num_bytes;
  }
}

// Neither early return adds the awakable: in one there is nothing to wait for, in the other the
// signal can no longer come. |signals_state| is filled in just for those two.
TetherResult AddDataPipeAwakable(AwakableList* awakables,
                                 const HandleSignalsState& state,
                                 Awakable* awakable,
                                 TetherHandleSignals signals,
                                 uintptr_t context,
                                 HandleSignalsState* signals_state) {
  if (state.satisfies(signals)) {
    if (signals_state)
      *signals_state = state;
    return TETHER_RESULT_ALREADY_EXISTS;
  }
  if (!state.can_satisfy(signals)) {
    if (signals_state)
      *signals_state = state;
    return TETHER_RESULT_FAILED_PRECONDITION;
  }
  awakables->Add(awakable, signals, context);
  return TETHER_RESULT_OK;
}

void SerializeDataPipeEnd(const TetherCreateDataPipeOptions& options,
                          uint64_t pipe_id,
                          uint32_t offset,
                          uint32_t count,
                          bool peer_closed,
                          void* destination) {
  // Zeroing the whole struct also clears |padding|, so no leftover stack bytes reach the receiver.
  DataPipeSerializedState state = {};
  state.options = options;
  state.pipe_id = pipe_id;
  state.offset = offset;
  state.count = count;
  state.flags = peer_closed ? kFlagPeerClosed : 0;
  memcpy(destination, &state, sizeof(state));
}

bool DeserializeDataPipeEnd(const void* data,
                            size_t num_bytes,
                            const ports::PortName* ports,
                            size_t num_ports,
                            PlatformHandle* handles,
                            size_t num_handles,
                            DataPipeSerializedState* state,
                            ports::PortRef* port,
                            scoped_refptr<PlatformSharedBuffer>* ring_buffer) {
  if (num_ports != 1 || num_handles != 1 || num_bytes != sizeof(DataPipeSerializedState))
    return false;

  memcpy(state, data, sizeof(*state));
  // The zero checks matter because both sizes are later used as divisors. An offset must lie
  // inside the ring but a count may fill it: for capacity 8, offsets 0 to 7 and counts 0 to 8
  // pass.
  if (state->options.element_num_bytes == 0 || state->options.capacity_num_bytes == 0 ||
      state->offset >= state->options.capacity_num_bytes ||
      state->count > state->options.capacity_num_bytes) {
    return false;
  }

  if (internal::g_core->GetNodeController()->node()->GetPort(ports[0], port) != ports::OK)
    return false;

  // The region must really be as large as the peer claims before it is
  // mapped.
  ScopedPlatformHandle buffer_handle(handles[0]);
  // Ownership has moved to |buffer_handle|, so the slot is emptied to keep the caller from closing
  // it too. The earlier refusals leave the handle with the caller.
  handles[0] = PlatformHandle();
  *ring_buffer = PlatformSharedBuffer::CreateFromPlatformHandle(
      state->options.capacity_num_bytes, false, std::move(buffer_handle));
  if (!*ring_buffer) {
    DLOG(ERROR) << "Failed to deserialize shared buffer handle.";
    return false;
  }
  return true;
}

}  // namespace edk
}  // namespace tether
