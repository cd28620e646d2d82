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
#include "tether/edk/system/ports/node_delegate.h"
#include "tether/edk/system/ports/port_ref.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define PORTS_TEST_UNDER_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define PORTS_TEST_UNDER_SANITIZER 1
#endif

namespace tether {
namespace edk {
namespace ports {

// The share of their schedules the random-schedule tests run: a quarter
// under a sanitizer, whose whole-stack unwinding on every allocation makes
// each about 150 times slower; the release run covers them all.
#if defined(PORTS_TEST_UNDER_SANITIZER)
constexpr int kScheduleShareDivisor = 4;
#else
constexpr int kScheduleShareDivisor = 1;
#endif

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

class Node;

// Reads the next message at |end| of |node|, which must carry exactly one
// port, and takes that port into |port|; false when nothing came or what
// came carries no port or several. |payload|, when given, gets the
// message's payload.
bool TakeCarriedPort(Node& node, const PortRef& end, PortRef* port,
                     std::string* payload = nullptr);

// The payloads of every message |end| of |node| can read now, joined;
// |rv|, when given, gets what the read that stopped returned.
std::string ReadAll(Node& node, const PortRef& end, int* rv = nullptr);

// What every test node's delegate does alike: names its ports after
// |port_name_prefix| and makes test messages. Where messages go is the
// test network's.
class TestNodeDelegate : public NodeDelegate {
 public:
  explicit TestNodeDelegate(uint64_t port_name_prefix) : port_name_prefix_(port_name_prefix) {}

  void GenerateRandomPortName(PortName* port_name) override {
    *port_name = PortName(port_name_prefix_, ++next_port_);
  }
  void AllocMessage(size_t num_header_bytes, ScopedMessage* message) override {
    message->reset(new TestMessage(num_header_bytes));
  }
  void PortStatusChanged(const PortRef&) override {}

 private:
  const uint64_t port_name_prefix_;
  uint64_t next_port_ = 0;
};

// Whether a node that reads only the basic event forms (types up to
// MergePort, the short ObserveProxy and ObserveClosure) reads |event|.
bool IsBasicEvent(const Message& event);
// Whether |event| passes the checks a node makes of what comes from
// another: one that fails them drops its sender.
bool ParsesOnTheWire(const Message& event);

// The |k|-th of names that all hash alike under the plain hash of names,
// derived from that hash alone: it weighs the four 32-bit halves of a name
// by factors it shows for names of one half 1. Shifting the first two
// halves so that they cancel the third's |k| keeps the sum.
PortName CollidingName(uint64_t k);

}  // namespace ports
}  // namespace edk
}  // namespace tether

#endif  // TETHER_EDK_SYSTEM_PORTS_PORTS_TEST_UTIL_H_
