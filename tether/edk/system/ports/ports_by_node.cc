#include "tether/edk/system/ports/ports_by_node.h"

#include <algorithm>
#include <utility>

namespace tether {
namespace edk {
namespace ports {

PortsByNode::PortsByNode() = default;
PortsByNode::~PortsByNode() = default;

void PortsByNode::Update(const PortName& port,
                         std::vector<NodeName>* listed,
                         std::vector<NodeName> nodes) {
  std::sort(nodes.begin(), nodes.end());
  nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
  base::AutoLock lock(lock_);
  if (*listed == nodes)
    return;
  for (const NodeName& node : *listed) {
    if (std::binary_search(nodes.begin(), nodes.end(), node))
      continue;
    auto it = ports_.find(node);
    if (it == ports_.end())
      continue;
    it->second.erase(port);
    if (it->second.empty())
      ports_.erase(it);
  }
  for (const NodeName& node : nodes) {
    if (!std::binary_search(listed->begin(), listed->end(), node))
      ports_[node].insert(port);
  }
  *listed = std::move(nodes);
}

void PortsByNode::Remove(const PortName& port, std::vector<NodeName>* listed) {
  Update(port, listed, {});
}

std::vector<PortName> PortsByNode::Naming(const NodeName& node) {
  base::AutoLock lock(lock_);
  auto it = ports_.find(node);
  if (it == ports_.end())
    return {};
  return std::vector<PortName>(it->second.begin(), it->second.end());
}

}  // namespace ports
}  // namespace edk
}  // namespace tether
