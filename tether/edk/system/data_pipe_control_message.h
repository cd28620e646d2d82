#ifndef TETHER_EDK_SYSTEM_DATA_PIPE_CONTROL_MESSAGE_H_
#define TETHER_EDK_SYSTEM_DATA_PIPE_CONTROL_MESSAGE_H_

#include <stdint.h>

#include "tether/edk/system/ports/port_ref.h"
#include "tether/public/c/system/types.h"

namespace tether {
namespace edk {

class NodeController;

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

}  // namespace edk
}  // namespace tether

#endif  // TETHER_EDK_SYSTEM_DATA_PIPE_CONTROL_MESSAGE_H_
