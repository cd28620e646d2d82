#ifndef TETHER_EDK_SYSTEM_PORTS_PORTS_TEST_UTIL_H_
#define TETHER_EDK_SYSTEM_PORTS_PORTS_TEST_UTIL_H_

#include <stddef.h>
#include <stdint.h>

#include <memory>
#include <string>
#include <vector>

#include "tether/edk/system/ports/event.h"
#include "tether/edk/system/ports/message.h"
#include "tether/edk/system/ports/name.h"

namespace tether {
namespace edk {
namespace ports {

// A message that owns its storage.
class TestMessage : public Message {
 public:
  // A user message.
  TestMessage(const std::string& payload, size_t num_ports);
  // An internal event.
  explicit TestMessage(size_t num_header_bytes);

  std::string payload() const;
  void set_sequence_num(uint64_t n) { GetMutableEventData<UserEventData>(this)->sequence_num = n; }
  // Handles it says it carries, without any.
  void set_num_handles(size_t n) { num_handles_ = n; }
  size_t num_handles() const override { return num_handles_; }

 private:
  void Allocate();
  std::unique_ptr<uint64_t[]> storage_;
  size_t num_handles_ = 0;
};

std::unique_ptr<TestMessage> NewUserMessage(const std::string& payload,
                                            const std::vector<PortName>& ports = {});

// A copy of an internal event's bytes, as a broadcast hands each node.
std::unique_ptr<TestMessage> CopyEvent(const Message& event);

std::string PayloadOf(const ScopedMessage& message);

// Whether a node that reads only the basic event forms (types up to
// MergePort, the short ObserveProxy) reads |event|.
bool IsBasicEvent(const Message& event);

}  // namespace ports
}  // namespace edk
}  // namespace tether

#endif  // TETHER_EDK_SYSTEM_PORTS_PORTS_TEST_UTIL_H_
