#include "tether/edk/system/ports/ports_test_util.h"

#include <string.h>

#include <utility>

#include "tether/edk/system/ports/node.h"

namespace tether {
namespace edk {
namespace ports {

TestMessage::TestMessage(const std::string& payload, size_t num_ports)
    : Message(payload.size(), num_ports) {
  Allocate();
  InitializeUserMessageHeader(storage_.get());
  memcpy(mutable_payload_bytes(), payload.data(), payload.size());
}

TestMessage::TestMessage(size_t num_header_bytes) : Message(num_header_bytes, 0, 0) {
  Allocate();
  start_ = reinterpret_cast<char*>(storage_.get());
  memset(start_, 0, num_header_bytes);
}

std::string TestMessage::payload() const {
  return std::string(static_cast<const char*>(payload_bytes()), num_payload_bytes());
}

void TestMessage::Allocate() {
  size_t size = num_header_bytes_ + num_ports_bytes_ + num_payload_bytes_;
  storage_.reset(new uint64_t[size / 8 + 1]);
}

std::unique_ptr<TestMessage> NewUserMessage(const std::string& payload,
                                            const std::vector<PortName>& ports) {
  std::unique_ptr<TestMessage> message(new TestMessage(payload, ports.size()));
  for (size_t i = 0; i < ports.size(); ++i)
    message->mutable_ports()[i] = ports[i];
  return message;
}

std::unique_ptr<TestMessage> CopyEvent(const Message& event) {
  std::unique_ptr<TestMessage> copy(new TestMessage(event.num_header_bytes()));
  memcpy(copy->mutable_header_bytes(), event.header_bytes(), event.num_header_bytes());
  return copy;
}

std::string PayloadOf(const ScopedMessage& message) {
  return static_cast<const TestMessage*>(message.get())->payload();
}

bool TakeCarriedPort(Node& node, const PortRef& end, PortRef* port, std::string* payload) {
  ScopedMessage carrier;
  if (node.GetMessage(end, &carrier, nullptr) != OK || !carrier || carrier->num_ports() != 1)
    return false;
  if (payload)
    *payload = PayloadOf(carrier);
  return node.GetPort(carrier->ports()[0], port) == OK;
}

std::string ReadAll(Node& node, const PortRef& end, int* rv) {
  std::string read;
  int result;
  for (ScopedMessage m; (result = node.GetMessage(end, &m, nullptr)) == OK && m;)
    read += PayloadOf(m);
  if (rv)
    *rv = result;
  return read;
}

bool IsBasicEvent(const Message& event) {
  const EventType type = GetEventHeader(event)->type;
  if (type == EventType::kObserveProxy)
    return event.num_header_bytes() == sizeof(EventHeader) + kShortObserveProxyEventDataSize;
  if (type == EventType::kObserveClosure)
    return event.num_header_bytes() == sizeof(EventHeader) + sizeof(ObserveClosureEventData);
  return static_cast<uint32_t>(type) <= static_cast<uint32_t>(EventType::kMergePort);
}

bool ParsesOnTheWire(const Message& event) {
  size_t header, payload, ports;
  return Message::Parse(event.header_bytes(),
                        event.num_header_bytes() + event.num_ports_bytes() +
                            event.num_payload_bytes(),
                        &header, &payload, &ports);
}

PortName CollidingName(uint64_t k) {
  const int64_t m0 = static_cast<int64_t>(HashName(Name(1, 0)));
  const int64_t m1 = static_cast<int64_t>(HashName(Name(uint64_t{1} << 32, 0)));
  const int64_t m2 = static_cast<int64_t>(HashName(Name(0, 1)));
  // d0 * m0 + d1 * m1 == -k * m2, with d0 in (-m1 / 2, m1 / 2].
  int64_t inverse = 0;  // Of m0, modulo m1, by Euclid.
  for (int64_t r0 = m1, r1 = m0 % m1, t1 = 1; r1 != 0;) {
    const int64_t q = r0 / r1;
    r0 -= q * r1;
    std::swap(r0, r1);
    inverse -= q * t1;
    std::swap(inverse, t1);
  }
  const int64_t target = -static_cast<int64_t>(k) * m2;
  int64_t d0 = static_cast<int64_t>(
      (static_cast<__int128>(((target % m1) + m1) % m1) * (((inverse % m1) + m1) % m1)) % m1);
  if (d0 > m1 / 2)
    d0 -= m1;
  const int64_t d1 = (target - d0 * m0) / m1;
  const uint64_t half = uint64_t{1} << 31;
  return PortName(((half + d1) << 32) | (half + d0), k);
}

}  // namespace ports
}  // namespace edk
}  // namespace tether
