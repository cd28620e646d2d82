#include "tether/edk/system/ports/ports_by_node.h"

#include <algorithm>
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

bool NamedLess(const Named& a, const Named& b) {
  if (a.first.v1 != b.first.v1)
    return a.first.v1 < b.first.v1;
  if (a.first.v2 != b.first.v2)
    return a.first.v2 < b.first.v2;
  if (a.second.v1 != b.second.v1)
    return a.second.v1 < b.second.v1;
  return a.second.v2 < b.second.v2;
}

// The first entry past |i|'s node.
size_t NextNode(const std::vector<Named>& named, size_t i) {
  const NodeName node = named[i].first;
  while (i < named.size() && named[i].first == node)
    ++i;
  return i;
}

}  // namespace

bool PortsByNode::EntryLess::operator()(const Entry& a, const Entry& b) const {
  if (a.node != b.node || a.named != b.named)
    return NamedLess({a.node, a.named}, {b.node, b.named});
  return a.port < b.port;
}

PortsByNode::PortsByNode() = default;
PortsByNode::~PortsByNode() = default;

void PortsByNode::Update(const PortName& port,
                         Listing* listed,
                         std::vector<Named>* now,
                         bool proxy,
                         bool many_sources) {
  std::sort(now->begin(), now->end(), NamedLess);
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
  if (listed->many_sources != many_sources) {
    if (many_sources)
      many_sources_.insert(port);
    else
      many_sources_.erase(port);
    listed->many_sources = many_sources;
  }
  const std::vector<Named>& old = listed->named;
  if (old == *now && listed->proxy == proxy)
    return;
  // Both sorted: one walk finds what went and what came.
  for (size_t i = 0, j = 0; i < old.size() || j < now->size();) {
    if (j == now->size() || (i < old.size() && NamedLess(old[i], (*now)[j]))) {
      entries_.erase({old[i].first, old[i].second, port});
      ++i;
    } else if (i == old.size() || NamedLess((*now)[j], old[i])) {
      entries_.insert({(*now)[j].first, (*now)[j].second, port});
      ++j;
    } else {
      ++i;
      ++j;
    }
  }
  // And its nodes as a proxy, likewise.
  const size_t old_end = listed->proxy ? old.size() : 0;
  const size_t now_end = proxy ? now->size() : 0;
  for (size_t i = 0, j = 0; i < old_end || j < now_end;) {
    if (j == now_end || (i < old_end && old[i].first < (*now)[j].first)) {
      proxies_.erase({old[i].first, port});
      i = NextNode(old, i);
    } else if (i == old_end || (*now)[j].first < old[i].first) {
      proxies_.insert({(*now)[j].first, port});
      j = NextNode(*now, j);
    } else {
      i = NextNode(old, i);
      j = NextNode(*now, j);
    }
  }
  listed->named = *now;
  listed->proxy = proxy;
}

void PortsByNode::Remove(const PortName& port, Listing* listed) {
  std::vector<Named> none;
  Update(port, listed, &none, false);
}

std::vector<PortName> PortsByNode::Naming(const NodeName& node) {
  std::vector<PortName> naming;
  {
    base::AutoLock lock(lock_);
    for (auto it = entries_.lower_bound({node, kInvalidPortName, kInvalidPortName});
         it != entries_.end() && it->node == node; ++it) {
      naming.push_back(it->port);
    }
  }
  SortUnique(&naming);
  return naming;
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
    for (auto it = entries_.lower_bound({node, port, kInvalidPortName});
         it != entries_.end() && it->node == node && it->named == port; ++it) {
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
