#ifndef TETHER_EDK_SYSTEM_PORTS_PORTS_BY_NODE_H_
#define TETHER_EDK_SYSTEM_PORTS_PORTS_BY_NODE_H_

#include <stddef.h>

#include <set>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/synchronization/lock.h"
#include "tether/edk/system/ports/name.h"

namespace tether {
namespace edk {
namespace ports {

// The ports that name each node: as their peer, as a route or the node
// that named one, as where they came from, or as where a message in front
// of or behind their gap came from; and the ports that name each port on
// a node (as their peer, a peer they had, the proxy they came from or
// their new self's peer). What a node's loss or a proxy's death changes is
// on those ports alone, so that handling it costs what it touched, not
// what the process holds. Its lock is taken last, under any other.
class PortsByNode {
 public:
  using Named = std::pair<NodeName, PortName>;
  // The nodes and the ports on them a port names, sorted, without
  // repeats; a node it names no port on has kInvalidPortName.
  using Listing = std::vector<Named>;

  PortsByNode();
  PortsByNode(const PortsByNode&) = delete;
  PortsByNode& operator=(const PortsByNode&) = delete;
  ~PortsByNode();

  // Lists |port| as naming |*now| alone, and under its nodes as a proxy
  // too when |proxy| (buffering or proxying); |*listed| is what it named,
  // which the port keeps under this lock. A node may be in |*now| as a
  // node, as the node of a port, or both; |*now| is left sorted and is the
  // caller's to reuse. |many_sources|: it holds messages from more nodes
  // than it names.
  void Update(const PortName& port,
              Listing* listed,
              Listing* now,
              bool proxy,
              bool many_sources = false);
  void Remove(const PortName& port, Listing* listed);

  std::vector<PortName> Naming(const NodeName& node);
  // The ports naming |port| on |node|, and, when |proxies_naming_node|,
  // the proxies naming |node|; each once.
  std::vector<PortName> NamingPort(const NodeName& node,
                                   const PortName& port,
                                   bool proxies_naming_node);
  // Those naming |node| and those holding messages from more nodes than
  // they name; each once.
  std::vector<PortName> MayHoldFrom(const NodeName& node);

 private:
  struct Entry {
    NodeName node;
    PortName named;
    PortName port;
  };
  struct EntryLess {
    bool operator()(const Entry& a, const Entry& b) const {
      return std::tie(a.node.v1, a.node.v2, a.named.v1, a.named.v2, a.port.v1, a.port.v2) <
             std::tie(b.node.v1, b.node.v2, b.named.v1, b.named.v2, b.port.v1, b.port.v2);
    }
  };

  base::Lock lock_;
  // Whatever a port names there. Kept as it is: a loss walks these in
  // their own order.
  std::unordered_map<NodeName, std::unordered_set<PortName>> ports_;
  // (node, port named there, port here), ordered so that those naming one
  // port on one node are side by side.
  std::set<Entry, EntryLess> by_port_;
  // (node, proxy here naming it).
  std::set<std::pair<NodeName, PortName>> proxies_;
  std::set<PortName> many_sources_;
};

}  // namespace ports
}  // namespace edk
}  // namespace tether

#endif  // TETHER_EDK_SYSTEM_PORTS_PORTS_BY_NODE_H_
