#ifndef TETHER_EDK_SYSTEM_DESCRIPTOR_BUDGET_H_
#define TETHER_EDK_SYSTEM_DESCRIPTOR_BUDGET_H_

#include <stddef.h>

#include <atomic>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/memory/ref_counted.h"
#include "base/synchronization/lock.h"
#include "tether/edk/system/channel.h"
#include "tether/edk/system/ports/name.h"

namespace tether {
namespace edk {

class DescriptorCharge;

// The descriptors that messages from other nodes hold here until they are
// read, sent on or destroyed, by the node they came from, those a channel
// holds for a message it has not read whole, by its peer, and those that
// wait for a node's introduction, by that node: a peer may not take the
// process's descriptors through a pipe the app does not read yet.
//
// Invariant: all holders together hold no more than the total, half the
// process's limit (but for the moment between evicting a node and its
// dropping what no message here holds), so the process keeps the other
// half for its own channels, shared buffers and files. A charge past the
// total evicts the one holding the most, the charge counted, ties against
// the charging node, then against the least name: its messages'
// descriptors are closed (they read as malformed) and the node is dropped;
// when that is the charging node, the charge is refused. Of n holders past the total that one holds more than total / n,
// so a node holding no more than that, its fair share, is never refused
// nor evicted by the total. Only a full process costs a look at every
// holder.
class DescriptorBudget : public base::RefCountedThreadSafe<DescriptorBudget> {
 public:
  // A quarter of the process's descriptor limit, at least 64 and at most
  // 4096: more than any honest peer leaves unread, and far from what the
  // process needs for its own files and sockets.
  static size_t DefaultMaxPerNode();
  // Half the process's descriptor limit, at least 128 and at most 8192.
  static size_t DefaultMaxTotal();

  DescriptorBudget(size_t max_per_node, size_t max_total);
  DescriptorBudget(const DescriptorBudget&) = delete;
  DescriptorBudget& operator=(const DescriptorBudget&) = delete;

  // Counts the |count| descriptors of |message| against |source| until the
  // charge goes; null, counting nothing, past the source's limit or when
  // the source would hold the most past the total. A node holding none may
  // always hold one message's, however many, so that no message is
  // unreceivable. |*evicted| names the node evicted to make room, or is
  // invalid.
  std::unique_ptr<DescriptorCharge> Charge(const ports::NodeName& source,
                                           Channel::Message* message,
                                           size_t count,
                                           ports::NodeName* evicted);
  // As Charge, for descriptors no message here can give up: the holder
  // gives them back itself, and drops them when evicted.
  bool ChargeHeld(const ports::NodeName& holder, size_t count, ports::NodeName* evicted);
  void GiveBack(const ports::NodeName& holder, size_t count);

  size_t UsageOf(const ports::NodeName& source);
  size_t Total();
  size_t max_per_node() const { return max_per_node_; }
  void set_max_per_node(size_t max) { max_per_node_ = max; }

 private:
  friend class base::RefCountedThreadSafe<DescriptorBudget>;
  friend class DescriptorCharge;

  struct Holder {
    size_t usage = 0;
    std::unordered_set<DescriptorCharge*> charges;
  };

  ~DescriptorBudget();

  bool Charge_Locked(const ports::NodeName& source,
                     size_t count,
                     ports::NodeName* evicted,
                     std::vector<ScopedPlatformHandleVectorPtr>* closed);
  void Evict_Locked(const ports::NodeName& name,
                    std::vector<ScopedPlatformHandleVectorPtr>* closed);
  void GiveBack_Locked(const ports::NodeName& holder, size_t count);
  void GiveBackCharge(DescriptorCharge* charge);

  std::atomic<size_t> max_per_node_;
  const size_t max_total_;
  base::Lock lock_;
  // Keyed: the nodes an introduction waits for are named by a peer.
  std::unordered_map<ports::NodeName, Holder, ports::KeyedNameHash> holders_;
  size_t total_ = 0;
};

// One message's part of its source's budget, given back when destroyed.
// Whatever takes the message's descriptors destroys the charge first.
class DescriptorCharge {
 public:
  DescriptorCharge(const DescriptorCharge&) = delete;
  DescriptorCharge& operator=(const DescriptorCharge&) = delete;
  ~DescriptorCharge();

  size_t count() const { return count_; }

 private:
  friend class DescriptorBudget;

  DescriptorCharge(scoped_refptr<DescriptorBudget> budget,
                   const ports::NodeName& source,
                   Channel::Message* message,
                   size_t count);

  const scoped_refptr<DescriptorBudget> budget_;
  const ports::NodeName source_;
  Channel::Message* const message_;
  const size_t count_;
  // Set when evicted: the descriptors are closed and no longer counted.
  bool evicted_ = false;
};

}  // namespace edk
}  // namespace tether

#endif  // TETHER_EDK_SYSTEM_DESCRIPTOR_BUDGET_H_
