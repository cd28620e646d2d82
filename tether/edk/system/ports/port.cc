/*
 * Constructs a port as uninitialized with its two starting sequence numbers, and defines the one
 * default History that ports read until mutable_history() gives them their own.
 */
#include "tether/edk/system/ports/port.h"

namespace tether {
namespace edk {
namespace ports {

const Port::History Port::kNoHistory;

Port::Port(uint64_t next_sequence_num_to_send, uint64_t next_sequence_num_to_receive)
    : state(kUninitialized),
      remove_proxy_on_last_message(false),
      peer_closed(false),
      last_sequence_num_to_receive(0),
      message_queue(next_sequence_num_to_receive),
      next_sequence_num_to_send(next_sequence_num_to_send) {}

Port::~Port() {}

}  // namespace ports
}  // namespace edk
}  // namespace tether
