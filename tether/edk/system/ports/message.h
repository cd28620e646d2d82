#ifndef TETHER_EDK_SYSTEM_PORTS_MESSAGE_H_
#define TETHER_EDK_SYSTEM_PORTS_MESSAGE_H_

#include <stddef.h>
#include <stdint.h>

#include <memory>

#include "tether/edk/system/ports/backlog.h"
#include "tether/edk/system/ports/name.h"

namespace tether {
namespace edk {
namespace ports {

// What the layer above read or wrote of a user message's payload when the
// message was made, so that a read filter can decide from the queue entry
// alone, without touching the message under its port's lock.
struct PayloadSummary {
  uint32_t num_payload_bytes;
  uint32_t header_size;
  uint32_t num_handles;
};

// One ports event: a header section (event header, event data and, for a
// user message, one descriptor per carried port), the carried port names,
// then the payload, with no gaps. Subclasses own the storage.
class Message {
 public:
  virtual ~Message();

  // Checks the sizes (and the names it can) of an event that arrived from
  // another node, and splits it into its three sections.
  static bool Parse(const void* bytes,
                    size_t num_bytes,
                    size_t* num_header_bytes,
                    size_t* num_payload_bytes,
                    size_t* num_ports_bytes);

  void* mutable_header_bytes() { return start_; }
  const void* header_bytes() const { return start_; }
  size_t num_header_bytes() const { return num_header_bytes_; }

  void* mutable_ports_bytes() { return start_ + num_header_bytes_; }
  const void* ports_bytes() const { return start_ + num_header_bytes_; }
  size_t num_ports_bytes() const { return num_ports_bytes_; }

  void* mutable_payload_bytes() { return start_ + num_header_bytes_ + num_ports_bytes_; }
  const void* payload_bytes() const { return start_ + num_header_bytes_ + num_ports_bytes_; }
  size_t num_payload_bytes() const { return num_payload_bytes_; }

  PortName* mutable_ports() { return static_cast<PortName*>(mutable_ports_bytes()); }
  const PortName* ports() const { return static_cast<const PortName*>(ports_bytes()); }
  size_t num_ports() const { return num_ports_bytes_ / sizeof(PortName); }

  // The storage of a user message of |num_payload_bytes| carrying
  // |num_ports| ports: its three sections.
  static size_t UserMessageSize(size_t num_payload_bytes, size_t num_ports);

  // Descriptors or other handles that travel with the message.
  virtual size_t num_handles() const { return 0; }

  // The node this message arrived from; invalid for one made here.
  void set_source_node(const NodeName& name) { source_node_ = name; }
  const NodeName& source_node() const { return source_node_; }

  // Recorded by whoever made the message; absent, a filter reads it.
  void set_payload_summary(const PayloadSummary& summary) {
    payload_summary_ = summary;
    has_payload_summary_ = true;
  }
  bool has_payload_summary() const { return has_payload_summary_; }
  const PayloadSummary& payload_summary() const { return payload_summary_; }

  // Held while the message is parked behind a gap in its port's sequence.
  void set_backlog_share(std::unique_ptr<BacklogShare> share);
  void ReleaseBacklogShare();
  bool has_backlog_share() const { return backlog_share_ != nullptr; }

  // The same event in the extended forms, made for a node not yet
  // introduced: its transport writes that instead once the introduction
  // says the node reads them, this one otherwise.
  void set_extended_form(std::unique_ptr<Message> form) { extended_form_ = std::move(form); }
  bool has_extended_form() const { return extended_form_ != nullptr; }
  std::unique_ptr<Message> TakeExtendedForm() { return std::move(extended_form_); }

 protected:
  // A user message carrying |num_ports| ports; storage comes later.
  Message(size_t num_payload_bytes, size_t num_ports);
  // An internal or received message.
  Message(size_t num_header_bytes, size_t num_payload_bytes, size_t num_ports_bytes);

  // Points the message at its storage and writes an unnumbered user event
  // header.
  void InitializeUserMessageHeader(void* start);

  char* start_ = nullptr;
  size_t num_ports_ = 0;
  size_t num_header_bytes_ = 0;
  size_t num_ports_bytes_ = 0;
  size_t num_payload_bytes_ = 0;
  bool has_payload_summary_ = false;
  PayloadSummary payload_summary_ = {};

 private:
  NodeName source_node_ = kInvalidNodeName;
  std::unique_ptr<BacklogShare> backlog_share_;
  std::unique_ptr<Message> extended_form_;
};

using ScopedMessage = std::unique_ptr<Message>;

// Decides whether the next message of a port is taken.
class MessageFilter {
 public:
  virtual ~MessageFilter() {}
  virtual bool Match(const Message& message) = 0;
  // For a message whose maker recorded |summary|; |message| is only for a
  // filter that does not use summaries.
  virtual bool MatchSummary(const PayloadSummary& summary, const Message& message) {
    (void)summary;
    return Match(message);
  }
};

}  // namespace ports
}  // namespace edk
}  // namespace tether

#endif  // TETHER_EDK_SYSTEM_PORTS_MESSAGE_H_
