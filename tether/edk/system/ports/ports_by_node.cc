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
  size_t kept = 0;
  for (size_t i = 0; i < now.size(); ++i) {
    if (now[i].second != kInvalidPortName || i + 1 == now.size() ||
        now[i + 1].first != now[i].first) {
      now[kept++] = now[i];
    }
  }
  now.resize(kept);
  base::AutoLock lock(lock_);
  if (many_sources)
    many_sources_.insert(port);
  else if (!many_sources_.empty())
    many_sources_.erase(port);
  // Whether it was listed as a proxy is known by its first node alone.
  const bool was_proxy = !listed->empty() && proxies_.count({listed->front().first, port});
  if (*listed == now && was_proxy == proxy)
    return;
  const std::vector<NodeName> old_nodes = NodesOf(*listed);
  const std::vector<NodeName> new_nodes = NodesOf(now);
  const auto in = [](const std::vector<NodeName>& nodes, const NodeName& node) {
    return std::binary_search(nodes.begin(), nodes.end(), node);
  };
  for (const NodeName& node : old_nodes) {
    const bool stays = in(new_nodes, node);
    if (was_proxy && (!proxy || !stays))
      proxies_.erase({node, port});
    if (stays)
      continue;
    auto it = ports_.find(node);
    if (it == ports_.end())
      continue;
    it->second.erase(port);
    if (it->second.empty())
      ports_.erase(it);
  }
  for (const NodeName& node : new_nodes) {
    const bool was = in(old_nodes, node);
    if (proxy && (!was_proxy || !was))
      proxies_.insert({node, port});
    if (!was)
      ports_[node].insert(port);
  }
  for (const Named& entry : *listed) {
    if (entry.second != kInvalidPortName && !std::binary_search(now.begin(), now.end(), entry))
      by_port_.erase(std::make_tuple(entry.first, entry.second, port));
  }
  for (const Named& entry : now) {
    if (entry.second != kInvalidPortName &&
        !std::binary_search(listed->begin(), listed->end(), entry)) {
      by_port_.insert(std::make_tuple(entry.first, entry.second, port));
    }
  }
  // At its size: every port holds one.
  listed->assign(now.begin(), now.end());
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
