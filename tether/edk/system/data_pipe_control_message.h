#ifndef TETHER_EDK_SYSTEM_DATA_PIPE_CONTROL_MESSAGE_H_
#define TETHER_EDK_SYSTEM_DATA_PIPE_CONTROL_MESSAGE_H_

#include <stdint.h>

#include <stddef.h>

#include "base/memory/ref_counted.h"
#include "tether/edk/system/awakable_list.h"
#include "tether/edk/system/handle_signals_state.h"
#include "tether/edk/system/platform_shared_buffer.h"
#include "tether/edk/system/ports/port_ref.h"
#include "tether/public/c/system/types.h"

namespace tether {
namespace edk {

class NodeController;
struct PlatformHandle;

// The two ends of a data pipe keep their views of the ring buffer in step
// with these, sent over their control ports.
enum DataPipeCommand : uint32_t {
  // Producer to consumer.
  DATA_WAS_WRITTEN = 0,
  // Consumer to producer.
  DATA_WAS_READ = 1,
};

struct DataPipeControlMessage {
  DataPipeCommand command;
  uint32_t num_bytes;
};
static_assert(sizeof(DataPipeControlMessage) == 8, "DataPipeControlMessage is 8 bytes");

// The serialised state of either end in transit; the control port and the
// ring buffer's handle travel beside it.
#pragma pack(push, 1)
struct DataPipeSerializedState {
  TetherCreateDataPipeOptions options;
  uint64_t pipe_id;
  // The consumer's read offset or the producer's write offset.
  uint32_t offset;
  // The consumer's bytes available or the producer's free capacity.
  uint32_t count;
  uint8_t flags;
  char padding[7];
};
#pragma pack(pop)
static_assert(sizeof(DataPipeSerializedState) == 40, "DataPipeSerializedState is 40 bytes");

constexpr uint8_t kFlagPeerClosed = 1 << 0;

void SendDataPipeControlMessage(NodeController* node_controller,
                                const ports::PortRef& port,
                                DataPipeCommand command,
                                uint32_t num_bytes);

// Takes every control message queued on |port| (a consumer expects
// DATA_WAS_WRITTEN, a producer DATA_WAS_READ), adding each announced count
// to |*count|. Closure, or traffic no well-behaved peer sends, sets
// |*peer_closed|.
void ReceiveDataPipeControlMessages(NodeController* node_controller,
                                    const ports::PortRef& port,
                                    DataPipeCommand expected_command,
                                    uint32_t capacity_num_bytes,
                                    bool in_transit,
                                    uint32_t* count,
                                    bool* peer_closed);

// AddAwakable of an end whose signals are |state|.
TetherResult AddDataPipeAwakable(AwakableList* awakables,
                                 const HandleSignalsState& state,
                                 Awakable* awakable,
                                 TetherHandleSignals signals,
                                 uintptr_t context,
                                 HandleSignalsState* signals_state);

void SerializeDataPipeEnd(const TetherCreateDataPipeOptions& options,
                          uint64_t pipe_id,
                          uint32_t offset,
                          uint32_t count,
                          bool peer_closed,
                          void* destination);

// Checks a received end against what a sender could have written, finds its
// control port and adopts its ring buffer; false refuses it.
bool DeserializeDataPipeEnd(const void* data,
                            size_t num_bytes,
                            const ports::PortName* ports,
                            size_t num_ports,
                            PlatformHandle* handles,
                            size_t num_handles,
                            DataPipeSerializedState* state,
                            ports::PortRef* port,
                            scoped_refptr<PlatformSharedBuffer>* ring_buffer);

}  // namespace edk
}  // namespace tether

#endif  // TETHER_EDK_SYSTEM_DATA_PIPE_CONTROL_MESSAGE_H_
