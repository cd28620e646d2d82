/*
 * Keeps a running count of parked messages, bytes and handles for each source node, and refuses a
 * message that would take its source past a limit. Park charges the cost and hangs a BacklogShare
 * on the message; destroying that share calls GiveBack with the same figures, so charge and refund
 * match. Sources marked lost are counted a second time in one joint sum, and lock_ guards all of
 * these tables.
 */
#include "tether/edk/system/ports/backlog.h"

#include <utility>

#include "base/logging.h"
#include "tether/edk/system/ports/message.h"

namespace tether {
namespace edk {
namespace ports {

namespace {

// Whether |cost| may be added to |usage|: always when |usage| is empty.
bool Fits(const Backlog::Usage& usage, const Backlog::Usage& cost) {
  // Limits are inclusive: with 200 handles parked, a message with 56 more fits (256) and one with
  // 57 does not.
  return usage.messages == 0 || (usage.messages + cost.messages <= Backlog::kMaxMessages &&
                                 usage.bytes + cost.bytes <= Backlog::kMaxBytes &&
                                 usage.handles + cost.handles <= Backlog::kMaxHandles);
}

void Add(const Backlog::Usage& cost, Backlog::Usage* usage) {
  usage->messages += cost.messages;
  usage->bytes += cost.bytes;
  usage->handles += cost.handles;
}

void Subtract(const Backlog::Usage& cost, Backlog::Usage* usage) {
  DCHECK_GE(usage->messages, cost.messages);
  usage->messages -= cost.messages;
  usage->bytes -= cost.bytes;
  usage->handles -= cost.handles;
}

}  // namespace

Backlog::Backlog() {}

Backlog::~Backlog() {}

bool Backlog::Park(Message* message) {
  Usage cost;
  cost.messages = 1;
  cost.bytes = message->num_header_bytes() + message->num_ports_bytes() +
               message->num_payload_bytes();
  cost.handles = message->num_handles();
  const NodeName& source = message->source_node();
  {
    base::AutoLock lock(lock_);
    Usage& usage = usage_[source];
    // A refusal leaves no empty entry behind: one just created by the lookup has zero messages,
    // which always fits.
    if (!Fits(usage, cost))
      return false;
    Add(cost, &usage);
    // A lost source can still have messages parked, so the joint sum must grow with its own.
    if (lost_.count(source))
      Add(cost, &lost_usage_);
  }
  message->set_backlog_share(std::unique_ptr<BacklogShare>(new BacklogShare(this, source, cost)));
  return true;
}

bool Backlog::KeepParkedOfLost(const NodeName& source) {
  base::AutoLock lock(lock_);
  auto it = usage_.find(source);
  // Nothing parked, or counted already: adding the usage again would charge it twice.
  if (it == usage_.end() || lost_.count(source))
    return true;
  if (!Fits(lost_usage_, it->second))
    return false;
  lost_.insert(source);
  Add(it->second, &lost_usage_);
  return true;
}

Backlog::Usage Backlog::UsageOf(const NodeName& source) {
  base::AutoLock lock(lock_);
  auto it = usage_.find(source);
  return it == usage_.end() ? Usage() : it->second;
}

Backlog::Usage Backlog::Total() {
  base::AutoLock lock(lock_);
  Usage total;
  for (const auto& entry : usage_) {
    total.messages += entry.second.messages;
    total.bytes += entry.second.bytes;
    total.handles += entry.second.handles;
  }
  return total;
}

void Backlog::GiveBack(const NodeName& source, const Usage& cost) {
  base::AutoLock lock(lock_);
  auto it = usage_.find(source);
  DCHECK(it != usage_.end());
  Subtract(cost, &it->second);
  const bool lost = lost_.count(source) != 0;
  if (lost)
    Subtract(cost, &lost_usage_);
  // A node that has gone leaves no entry behind.
  if (!it->second.messages) {
    usage_.erase(it);
    // Dropping the mark with the last message keeps lost_ a subset of the sources in usage_.
    if (lost)
      lost_.erase(source);
  }
}

BacklogShare::BacklogShare(scoped_refptr<Backlog> backlog,
                           const NodeName& source,
                           const Backlog::Usage& usage)
    : backlog_(std::move(backlog)), source_(source), usage_(usage) {}

BacklogShare::~BacklogShare() {
  backlog_->GiveBack(source_, usage_);
}

}  // namespace ports
}  // namespace edk
}  // namespace tether
