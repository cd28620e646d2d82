#ifndef TETHER_EDK_SYSTEM_PORTS_PORTS_BY_NODE_H_
#define TETHER_EDK_SYSTEM_PORTS_PORTS_BY_NODE_H_

#include <stddef.h>

#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/synchronization/lock.h"
#include "tether/edk/system/ports/name.h"

namespace tether {
namespace edk {
namespace ports {

// The ports that name each node: as their peer, as a route or the node
// that named one, as where they came from, or as where a message in front
// of or behind their gap came from. What a node's loss changes is on those
// ports alone, so that handling it costs what the node touched, not what
// the process holds. Its lock is taken last, under any other.
class PortsByNode {
 public:
  PortsByNode();
  PortsByNode(const PortsByNode&) = delete;
  PortsByNode& operator=(const PortsByNode&) = delete;
  ~PortsByNode();

  // Lists |port| under |nodes| alone; |*listed| is the port's own record of
  // where it is listed, kept under this lock.
  void Update(const PortName& port, std::vector<NodeName>* listed, std::vector<NodeName> nodes);
  void Remove(const PortName& port, std::vector<NodeName>* listed);

  std::vector<PortName> Naming(const NodeName& node);

 private:
  base::Lock lock_;
  std::unordered_map<NodeName, std::unordered_set<PortName>> ports_;
};

}  // namespace ports
}  // namespace edk
}  // namespace tether

#endif  // TETHER_EDK_SYSTEM_PORTS_PORTS_BY_NODE_H_
