#include "tether/edk/system/descriptor_budget.h"

#include <sys/resource.h>

#include <algorithm>
#include <utility>

#include "base/logging.h"

namespace tether {
namespace edk {

// static
size_t DescriptorBudget::DefaultMaxPerNode() {
  constexpr size_t kMin = 64;
  constexpr size_t kMax = 4096;
  rlimit limit;
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
    return kMax;
  return std::max(kMin, std::min(kMax, static_cast<size_t>(limit.rlim_cur / 4)));
}

DescriptorBudget::DescriptorBudget(size_t max_per_node) : max_per_node_(max_per_node) {}

DescriptorBudget::~DescriptorBudget() {}

bool DescriptorBudget::Charge(const ports::NodeName& source, size_t count) {
  base::AutoLock lock(lock_);
  size_t& usage = usage_[source];
  if (usage && usage + count > max_per_node_)
    return false;
  usage += count;
  return true;
}

void DescriptorBudget::GiveBack(const ports::NodeName& source, size_t count) {
  base::AutoLock lock(lock_);
  auto it = usage_.find(source);
  DCHECK(it != usage_.end());
  DCHECK_GE(it->second, count);
  it->second -= count;
  // A node that has gone leaves no entry behind.
  if (!it->second)
    usage_.erase(it);
}

size_t DescriptorBudget::UsageOf(const ports::NodeName& source) {
  base::AutoLock lock(lock_);
  auto it = usage_.find(source);
  return it == usage_.end() ? 0 : it->second;
}

DescriptorCharge::DescriptorCharge(scoped_refptr<DescriptorBudget> budget,
                                   const ports::NodeName& source,
                                   size_t count)
    : budget_(std::move(budget)), source_(source), count_(count) {}

DescriptorCharge::~DescriptorCharge() {
  budget_->GiveBack(source_, count_);
}

}  // namespace edk
}  // namespace tether
