#include "tether/edk/system/ports/ports_by_node.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace tether {
namespace edk {
namespace ports {

namespace {

template <typename T>
void SortUnique(std::vector<T>* values) {
  std::sort(values->begin(), values->end());
  values->erase(std::unique(values->begin(), values->end()), values->end());
}

using Named = PortsByNode::Named;

inline bool NamedLess(const Named& a, const Named& b) {
  return std::tie(a.first.v1, a.first.v2, a.second.v1, a.second.v2) <
         std::tie(b.first.v1, b.first.v2, b.second.v1, b.second.v2);
}

// The first entry past |i|'s node.
size_t NextNode(const std::vector<Named>& named, size_t i) {
  const NodeName node = named[i].first;
  while (i < named.size() && named[i].first == node)
    ++i;
  return i;
}

}  // namespace

PortsByNode::PortsByNode() = default;
PortsByNode::~PortsByNode() = default;

void PortsByNode::Update(const PortName& port,
                         Listing* listed,
                         Listing* now,
                         bool proxy,
                         bool many_sources) {
  std::sort(now->begin(), now->end(),
            [](const Named& a, const Named& b) { return NamedLess(a, b); });
  now->erase(std::unique(now->begin(), now->end()), now->end());
  // A node a port is named on needs no entry of its own; such an entry
  // sorts first among that node's.
  size_t kept = 0;
  for (size_t i = 0; i < now->size(); ++i) {
    const Named& entry = (*now)[i];
    if (entry.second != kInvalidPortName || i + 1 == now->size() ||
        (*now)[i + 1].first != entry.first) {
      (*now)[kept++] = entry;
    }
  }
  now->resize(kept);
  base::AutoLock lock(lock_);
  if (many_sources)
    many_sources_.insert(port);
  else if (!many_sources_.empty())
    many_sources_.erase(port);
  // Whether it was listed as a proxy is known by its first node alone.
  const bool was_proxy = !listed->empty() && proxies_.count({listed->front().first, port});
  const Listing& old = *listed;
  if (old == *now && was_proxy == proxy)
    return;
  // Both sorted: one walk finds the pairs that went and came, another the
  // nodes.
  for (size_t i = 0, j = 0; i < old.size() || j < now->size();) {
    if (j == now->size() || (i < old.size() && NamedLess(old[i], (*now)[j]))) {
      if (old[i].second != kInvalidPortName)
        by_port_.erase({old[i].first, old[i].second, port});
      ++i;
    } else if (i == old.size() || NamedLess((*now)[j], old[i])) {
      if ((*now)[j].second != kInvalidPortName)
        by_port_.insert({(*now)[j].first, (*now)[j].second, port});
      ++j;
    } else {
      ++i;
      ++j;
    }
  }
  for (size_t i = 0, j = 0; i < old.size() || j < now->size();) {
    if (j == now->size() || (i < old.size() && old[i].first < (*now)[j].first)) {
      const NodeName& node = old[i].first;
      if (was_proxy)
        proxies_.erase({node, port});
      auto it = ports_.find(node);
      if (it != ports_.end()) {
        it->second.erase(port);
        if (it->second.empty())
          ports_.erase(it);
      }
      i = NextNode(old, i);
    } else if (i == old.size() || (*now)[j].first < old[i].first) {
      if (proxy)
        proxies_.insert({(*now)[j].first, port});
      ports_[(*now)[j].first].insert(port);
      j = NextNode(*now, j);
    } else if (was_proxy != proxy) {
      if (proxy)
        proxies_.insert({old[i].first, port});
      else
        proxies_.erase({old[i].first, port});
      i = NextNode(old, i);
      j = NextNode(*now, j);
    } else {
      i = NextNode(old, i);
      j = NextNode(*now, j);
    }
  }
  // At its size: every port holds one.
  listed->assign(now->begin(), now->end());
}

void PortsByNode::Remove(const PortName& port, Listing* listed) {
  Listing none;
  Update(port, listed, &none, false);
}

std::vector<PortName> PortsByNode::Naming(const NodeName& node) {
  base::AutoLock lock(lock_);
  auto it = ports_.find(node);
  if (it == ports_.end())
    return {};
  return std::vector<PortName>(it->second.begin(), it->second.end());
}

std::vector<PortName> PortsByNode::MayHoldFrom(const NodeName& node) {
  std::vector<PortName> ports = Naming(node);
  {
    base::AutoLock lock(lock_);
    ports.insert(ports.end(), many_sources_.begin(), many_sources_.end());
  }
  SortUnique(&ports);
  return ports;
}

std::vector<PortName> PortsByNode::NamingPort(const NodeName& node,
                                              const PortName& port,
                                              bool proxies_naming_node) {
  std::vector<PortName> naming;
  {
    base::AutoLock lock(lock_);
    for (auto it = by_port_.lower_bound({node, port, kInvalidPortName});
         it != by_port_.end() && it->node == node && it->named == port; ++it) {
      naming.push_back(it->port);
    }
    for (auto it = proxies_.lower_bound({node, PortName()});
         proxies_naming_node && it != proxies_.end() && it->first == node; ++it) {
      naming.push_back(it->second);
    }
  }
  SortUnique(&naming);
  return naming;
}

}  // namespace ports
}  // namespace edk
}  // namespace tether
