#ifndef TETHER_EDK_SYSTEM_DESCRIPTOR_BUDGET_H_
#define TETHER_EDK_SYSTEM_DESCRIPTOR_BUDGET_H_

#include <stddef.h>

#include <atomic>
#include <unordered_map>

#include "base/memory/ref_counted.h"
#include "base/synchronization/lock.h"
#include "tether/edk/system/ports/name.h"

namespace tether {
namespace edk {

// The descriptors that messages from other nodes hold here until they are
// read, sent on or destroyed, by the node they came from: a peer may not
// take the process's descriptors through a pipe the app does not read yet.
class DescriptorBudget : public base::RefCountedThreadSafe<DescriptorBudget> {
 public:
  // A quarter of the process's descriptor limit, at least 64 and at most
  // 4096: more than any honest peer leaves unread, and far from what the
  // process needs for its own files and sockets.
  static size_t DefaultMaxPerNode();

  explicit DescriptorBudget(size_t max_per_node);
  DescriptorBudget(const DescriptorBudget&) = delete;
  DescriptorBudget& operator=(const DescriptorBudget&) = delete;

  // Counts |count| descriptors against |source|; false, counting nothing,
  // when that would pass the limit. A node holding none may always hold
  // one message's, however many, so that no message is unreceivable.
  bool Charge(const ports::NodeName& source, size_t count);
  void GiveBack(const ports::NodeName& source, size_t count);

  size_t UsageOf(const ports::NodeName& source);
  size_t max_per_node() const { return max_per_node_; }
  void set_max_per_node(size_t max) { max_per_node_ = max; }

 private:
  friend class base::RefCountedThreadSafe<DescriptorBudget>;
  ~DescriptorBudget();

  std::atomic<size_t> max_per_node_;
  base::Lock lock_;
  std::unordered_map<ports::NodeName, size_t> usage_;
};

// One message's part of its source's budget, given back when destroyed.
class DescriptorCharge {
 public:
  DescriptorCharge(scoped_refptr<DescriptorBudget> budget,
                   const ports::NodeName& source,
                   size_t count);
  DescriptorCharge(const DescriptorCharge&) = delete;
  DescriptorCharge& operator=(const DescriptorCharge&) = delete;
  ~DescriptorCharge();

 private:
  const scoped_refptr<DescriptorBudget> budget_;
  const ports::NodeName source_;
  const size_t count_;
};

}  // namespace edk
}  // namespace tether

#endif  // TETHER_EDK_SYSTEM_DESCRIPTOR_BUDGET_H_
