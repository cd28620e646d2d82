/*
 * Charge and ChargeHeld both go through Charge_Locked, which tests the per-node limit, then the
 * total, and evicts another holder if that one holds more than the source would. Charge hands out
 * a DescriptorCharge whose destructor returns the count, while a count taken by ChargeHeld comes
 * back through GiveBack. The counts live in holders_ and total_ under lock_, which the _Locked
 * methods need held on entry. Usage and total change together, so total_ stays the sum of what the
 * holders use.
 */
#include "tether/edk/system/descriptor_budget.h"

#include <sys/resource.h>

#include <algorithm>
#include <utility>

#include "base/logging.h"
#include "base/rand_util.h"

namespace tether {
namespace edk {

namespace {

// The process's descriptor limit, 0 for none.
size_t ProcessLimit() {
  rlimit limit;
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
    return 0;
  return static_cast<size_t>(limit.rlim_cur);
}

size_t PartOfLimit(size_t divisor, size_t min, size_t max) {
  const size_t limit = ProcessLimit();
  if (!limit)
    return max;
  // With divisor 4, min 64 and max 4096, a limit of 1024 gives 256, a limit of 100 gives 64 rather
  // than 25, and 65536 gives 4096 rather than 16384.
  return std::max(min, std::min(max, limit / divisor));
}

}  // namespace

// static
size_t DescriptorBudget::DefaultMaxPerNode() {
  return PartOfLimit(4, 64, 4096);
}

// static
size_t DescriptorBudget::DefaultMaxTotal() {
  return PartOfLimit(2, 128, 8192);
}

// The hash key is drawn at random for each budget, so the order in which holders_ is walked
// differs between runs and nothing may depend on it.
DescriptorBudget::DescriptorBudget(size_t max_per_node, size_t max_total)
    : max_per_node_(max_per_node),
      max_total_(max_total),
      holders_(0, ports::KeyedNameHash{base::RandUint64()}) {}

DescriptorBudget::~DescriptorBudget() {}

std::unique_ptr<DescriptorCharge> DescriptorBudget::Charge(const ports::NodeName& source,
                                                           Channel::Message* message,
                                                           size_t count,
                                                           ports::NodeName* evicted) {
  std::unique_ptr<DescriptorCharge> charge;
  // Closed once the lock is released.
  std::vector<ScopedPlatformHandleVectorPtr> closed;
  base::AutoLock lock(lock_);
  if (Charge_Locked(source, count, evicted, &closed)) {
    charge.reset(new DescriptorCharge(this, source, message, count));
    // The set holds a bare pointer, which stays valid because the charge's destructor takes it out
    // under the same lock unless an eviction has already done so.
    holders_[source].charges.insert(charge.get());
  }
  return charge;
}

bool DescriptorBudget::ChargeHeld(const ports::NodeName& holder,
                                  size_t count,
                                  ports::NodeName* evicted) {
  std::vector<ScopedPlatformHandleVectorPtr> closed;
  base::AutoLock lock(lock_);
  return Charge_Locked(holder, count, evicted, &closed);
}

bool DescriptorBudget::Charge_Locked(const ports::NodeName& source,
                                     size_t count,
                                     ports::NodeName* evicted,
                                     std::vector<ScopedPlatformHandleVectorPtr>* closed) {
  lock_.AssertAcquired();
  *evicted = ports::kInvalidNodeName;
  auto it = holders_.find(source);
  const size_t usage = it == holders_.end() ? 0 : it->second.usage;
  // With a limit of 64, a node at 0 may take 100 at once, but is then refused even 1 more, as 101
  // exceeds 64.
  if (usage && usage + count > max_per_node_)
    return false;
  if (total_ + count > max_total_) {
    // The one holding the most goes; ties go against the source, then
    // against the least name, not the key's order.
    ports::NodeName most = source;
    size_t most_usage = usage + count;
    for (const auto& entry : holders_) {
      // Say the total is 100 and A and B hold 40 each, C 10. C asking for 30 would reach 40, a
      // tie, and is refused; C asking for 20 would reach 30, so the lesser name of A and B is
      // evicted.
      if (entry.second.usage > most_usage ||
          (entry.second.usage == most_usage && most != source && entry.first < most)) {
        most = entry.first;
        most_usage = entry.second.usage;
      }
    }
    if (most == source)
      return false;
    *evicted = most;
    Evict_Locked(most, closed);
  }
  holders_[source].usage += count;
  total_ += count;
  return true;
}

void DescriptorBudget::Evict_Locked(const ports::NodeName& name,
                                    std::vector<ScopedPlatformHandleVectorPtr>* closed) {
  lock_.AssertAcquired();
  Holder& holder = holders_[name];
  size_t released = 0;
  for (DescriptorCharge* charge : holder.charges) {
    // Tells GiveBackCharge, when the charge is destroyed later, not to return the same count
    // twice.
    charge->evicted_ = true;
    released += charge->count_;
    if (charge->message_)
      closed->push_back(charge->message_->TakeHandles());
  }
  // Must come before the give-back, which may erase the entry and |holder| with it.
  holder.charges.clear();
  // What the holder keeps without a message it gives back when it drops it.
  GiveBack_Locked(name, released);
}

void DescriptorBudget::GiveBack(const ports::NodeName& holder, size_t count) {
  base::AutoLock lock(lock_);
  GiveBack_Locked(holder, count);
}

void DescriptorBudget::GiveBack_Locked(const ports::NodeName& holder, size_t count) {
  lock_.AssertAcquired();
  if (!count)
    return;
  auto it = holders_.find(holder);
  DCHECK(it != holders_.end());
  DCHECK_GE(it->second.usage, count);
  DCHECK_GE(total_, count);
  it->second.usage -= count;
  total_ -= count;
  // A node that has gone leaves no entry behind.
  if (!it->second.usage) {
    DCHECK(it->second.charges.empty());
    holders_.erase(it);
  }
}

void DescriptorBudget::GiveBackCharge(DescriptorCharge* charge) {
  base::AutoLock lock(lock_);
  if (charge->evicted_)
    return;
  // Unlisted first, since GiveBack_Locked expects no charges left once usage reaches zero.
  holders_[charge->source_].charges.erase(charge);
  GiveBack_Locked(charge->source_, charge->count_);
}

size_t DescriptorBudget::UsageOf(const ports::NodeName& source) {
  base::AutoLock lock(lock_);
  auto it = holders_.find(source);
  return it == holders_.end() ? 0 : it->second.usage;
}

size_t DescriptorBudget::Total() {
  base::AutoLock lock(lock_);
  return total_;
}

DescriptorCharge::DescriptorCharge(scoped_refptr<DescriptorBudget> budget,
                                   const ports::NodeName& source,
                                   Channel::Message* message,
                                   size_t count)
    : budget_(std::move(budget)), source_(source), message_(message), count_(count) {}

DescriptorCharge::~DescriptorCharge() {
  // The body runs before budget_ is released, so the budget outlives this call even when this was
  // its last reference.
  budget_->GiveBackCharge(this);
}

}  // namespace edk
}  // namespace tether
