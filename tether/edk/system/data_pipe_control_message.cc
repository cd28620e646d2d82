#include "tether/edk/system/data_pipe_control_message.h"

#include <string.h>

#include "base/logging.h"
#include "tether/edk/system/node_controller.h"
#include "tether/edk/system/ports/node.h"
#include "tether/edk/system/ports_message.h"

namespace tether {
namespace edk {

void SendDataPipeControlMessage(NodeController* node_controller,
                                const ports::PortRef& port,
                                DataPipeCommand command,
                                uint32_t num_bytes) {
  std::unique_ptr<PortsMessage> message =
      PortsMessage::NewUserMessage(sizeof(DataPipeControlMessage), 0, 0);
  CHECK(message);
  DataPipeControlMessage data = {command, num_bytes};
  memcpy(message->mutable_payload_bytes(), &data, sizeof(data));

  int rv = node_controller->SendMessage(port, std::move(message));
  if (rv != ports::OK && rv != ports::ERROR_PORT_PEER_CLOSED)
    LOG(ERROR) << "Unexpected failure sending data pipe control message: " << rv;
}

}  // namespace edk
}  // namespace tether
