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

using Named = std::pair<NodeName, PortName>;

std::vector<NodeName> NodesOf(const std::vector<Named>& named) {
  std::vector<NodeName> nodes;
  for (const Named& entry : named) {
    if (nodes.empty() || nodes.back() != entry.first)
      nodes.push_back(entry.first);
  }
  return nodes;
}

}  // namespace

PortsByNode::PortsByNode() = default;
PortsByNode::~PortsByNode() = default;

void PortsByNode::Update(const PortName& port,
                         Listing* listed,
                         Listing now,
                         bool proxy,
                         bool many_sources) {
  SortUnique(&now);
  // A node a port is named on needs no entry of its own; such an entry
  // sorts first among that node's.
  const auto kept = [&now](size_t i) {
    return now[i].second != kInvalidPortName || i + 1 == now.size() ||
           now[i + 1].first != now[i].first;
  };
  size_t count = 0;
  for (size_t i = 0; i < now.size(); ++i)
    count += kept(i);
  // At its size: every port holds one.
  std::vector<Named> named;
  named.reserve(count);
  for (size_t i = 0; i < now.size(); ++i) {
    if (kept(i))
      named.push_back(now[i]);
  }
  base::AutoLock lock(lock_);
  if (many_sources)
    many_sources_.insert(port);
  else
    many_sources_.erase(port);
  const std::vector<NodeName> old_nodes = NodesOf(*listed);
  // Whether it was listed as a proxy is known by its first node alone.
  const bool was_proxy = !old_nodes.empty() && proxies_.count({old_nodes[0], port});
  if (*listed == named && was_proxy == proxy)
    return;
  const std::vector<NodeName> new_nodes = NodesOf(named);
  for (const NodeName& node : old_nodes) {
    if (was_proxy)
      proxies_.erase({node, port});
    if (std::binary_search(new_nodes.begin(), new_nodes.end(), node))
      continue;
    auto it = ports_.find(node);
    if (it == ports_.end())
      continue;
    it->second.erase(port);
    if (it->second.empty())
      ports_.erase(it);
  }
  for (const NodeName& node : new_nodes) {
    if (proxy)
      proxies_.emplace(node, port);
    if (!std::binary_search(old_nodes.begin(), old_nodes.end(), node))
      ports_[node].insert(port);
  }
  for (const Named& entry : *listed) {
    if (entry.second != kInvalidPortName &&
        !std::binary_search(named.begin(), named.end(), entry)) {
      by_port_.erase(std::make_tuple(entry.first, entry.second, port));
    }
  }
  for (const Named& entry : named) {
    if (entry.second != kInvalidPortName)
      by_port_.emplace(entry.first, entry.second, port);
  }
  *listed = std::move(named);
}

void PortsByNode::Remove(const PortName& port, Listing* listed) {
  Update(port, listed, Listing(), false);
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
    for (auto it = by_port_.lower_bound(std::make_tuple(node, port, PortName()));
         it != by_port_.end() && std::get<0>(*it) == node && std::get<1>(*it) == port; ++it) {
      naming.push_back(std::get<2>(*it));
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
