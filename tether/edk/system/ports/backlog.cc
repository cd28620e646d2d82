#include "tether/edk/system/ports/backlog.h"

#include <utility>

#include "base/logging.h"
#include "tether/edk/system/ports/message.h"

namespace tether {
namespace edk {
namespace ports {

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
    if (usage.messages > 0 &&
        (usage.messages + cost.messages > kMaxMessages || usage.bytes + cost.bytes > kMaxBytes ||
         usage.handles + cost.handles > kMaxHandles)) {
      return false;
    }
    usage.messages += cost.messages;
    usage.bytes += cost.bytes;
    usage.handles += cost.handles;
  }
  message->set_backlog_share(std::unique_ptr<BacklogShare>(new BacklogShare(this, source, cost)));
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
  Usage& usage = it->second;
  DCHECK_GE(usage.messages, cost.messages);
  usage.messages -= cost.messages;
  usage.bytes -= cost.bytes;
  usage.handles -= cost.handles;
  // A node that has gone leaves no entry behind.
  if (!usage.messages)
    usage_.erase(it);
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
