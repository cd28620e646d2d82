#ifndef TETHER_EDK_SYSTEM_PORTS_BACKLOG_H_
#define TETHER_EDK_SYSTEM_PORTS_BACKLOG_H_

#include <stddef.h>

#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "base/memory/ref_counted.h"
#include "base/synchronization/lock.h"
#include "tether/edk/system/ports/name.h"

namespace tether {
namespace edk {
namespace ports {

class BacklogShare;
class Message;

// What the messages parked behind a gap in their port's sequence cost, by
// the node they came from: one peer may not park without bound however
// many ports it spreads them over. Its lock is taken last, under any other.
class Backlog : public base::RefCountedThreadSafe<Backlog> {
 public:
  struct Usage {
    size_t messages = 0;
    size_t bytes = 0;
    size_t handles = 0;
  };

  // Per sending node. A node with nothing parked may always park one
  // message, however large, so that no single message is unreceivable.
  static constexpr size_t kMaxMessages = 1 << 16;
  static constexpr size_t kMaxBytes = 64 << 20;
  static constexpr size_t kMaxHandles = 256;

  Backlog();
  Backlog(const Backlog&) = delete;
  Backlog& operator=(const Backlog&) = delete;

  // Counts |message| against its source node until the message is taken
  // from its queue or destroyed; false, counting nothing, when that would
  // pass a limit.
  bool Park(Message* message);

  // What a lost node parked may stay while a route still there can fill
  // the gap in front of it, but what all lost nodes still have parked is
  // held to one node's limits: else a live route would keep what each
  // departed peer parked, a budget for each, without bound, and so would
  // every port it is a route of. Counts what |source|, just lost, still
  // has parked among what lost nodes have, and true; false, counting
  // nothing, when that would pass a limit and lost nodes have something
  // parked already: the caller ends the pipes holding what |source| parked.
  bool KeepParkedOfLost(const NodeName& source);

  Usage UsageOf(const NodeName& source);
  // Of all sources together.
  Usage Total();

 private:
  friend class base::RefCountedThreadSafe<Backlog>;
  friend class BacklogShare;
  ~Backlog();

  void GiveBack(const NodeName& source, const Usage& usage);

  base::Lock lock_;
  std::unordered_map<NodeName, Usage> usage_;
  // The sources in |usage_| that are lost, and what they have together.
  std::unordered_set<NodeName> lost_;
  Usage lost_usage_;
};

// One parked message's part of its source's backlog, given back when
// destroyed.
class BacklogShare {
 public:
  BacklogShare(scoped_refptr<Backlog> backlog, const NodeName& source, const Backlog::Usage& usage);
  BacklogShare(const BacklogShare&) = delete;
  BacklogShare& operator=(const BacklogShare&) = delete;
  ~BacklogShare();

 private:
  const scoped_refptr<Backlog> backlog_;
  const NodeName source_;
  const Backlog::Usage usage_;
};

}  // namespace ports
}  // namespace edk
}  // namespace tether

#endif  // TETHER_EDK_SYSTEM_PORTS_BACKLOG_H_
