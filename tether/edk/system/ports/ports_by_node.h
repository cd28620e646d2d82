#ifndef TETHER_EDK_SYSTEM_PORTS_PORTS_BY_NODE_H_
#define TETHER_EDK_SYSTEM_PORTS_PORTS_BY_NODE_H_

#include <stddef.h>
#include <stdint.h>

#include <memory>
#include <set>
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
// Apart, the proxies that may ask again at a port's death on a node: a
// dead port touches those, not every proxy naming its node; and the ports
// keeping a node as written to, maybe lost: its mark touches those.
class PortsByNode {
 public:
  using Named = std::pair<NodeName, PortName>;

  // What a port is listed under: the nodes and the ports on them it names,
  // sorted, without repeats (a node it names no port on has
  // kInvalidPortName), and its marks. Two words on the port, the pairs at
  // their size beside it; kept under the index's lock.
  class Listing {
   public:
    Listing() = default;
    Listing(const Listing&) = delete;
    Listing& operator=(const Listing&) = delete;

    const Named* begin() const { return named_.get(); }
    const Named* end() const { return named_.get() + size_; }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

   private:
    friend class PortsByNode;
    // The nodes it may ask again at follow the pairs, then the nodes it
    // keeps as written to, each with no port.
    std::unique_ptr<Named[]> named_;
    uint32_t size_ = 0;
    uint32_t written_size_ = 0;
    uint8_t asks_size_ = 0;
    bool many_sources_ = false;
  };

  PortsByNode();
  PortsByNode(const PortsByNode&) = delete;
  PortsByNode& operator=(const PortsByNode&) = delete;
  ~PortsByNode();

  // Lists |port| as naming |*now| alone, and as a proxy that may ask again
  // at a death on each node of |*asks_at| (a port's routes, a few); |*listed| is what it named,
  // which the port keeps. A node may be in |*now| as a node, as the node of
  // a port, or both; |*now| and |*asks_at| are left sorted and are the
  // caller's to reuse. |many_sources|: it holds messages from more nodes
  // than it names. |*written|, when given: the nodes it keeps as written
  // to, left sorted as well; none when not.
  void Update(const PortName& port,
              Listing* listed,
              std::vector<Named>* now,
              std::vector<NodeName>* asks_at,
              bool many_sources = false,
              std::vector<NodeName>* written = nullptr);
  void Remove(const PortName& port, Listing* listed);

  // Each list below is sorted, each port once: a loss walks it in that
  // order, whatever the hash's key.
  std::vector<PortName> Naming(const NodeName& node);
  // The ports naming |port| on |node|, and, when |asking|, the proxies
  // that may ask again at a death there.
  std::vector<PortName> NamingPort(const NodeName& node,
                                   const PortName& port,
                                   bool asking);
  // Those naming |node| and those holding messages from more nodes than
  // they name.
  std::vector<PortName> MayHoldFrom(const NodeName& node);
  // Apart, each proxy under the peer it gave its new self, set once as
  // the self leaves; taken out as the proxy goes.
  void AddGiven(const Named& peer, const PortName& proxy);
  void RemoveGiven(const Named& peer, const PortName& proxy);
  std::vector<PortName> GivenPeer(const Named& peer);
  // The ports keeping |node| as written to.
  std::vector<PortName> Writing(const NodeName& node);

  // Marks |node| as one whose connection ended, held until its loss is
  // handled, then kept while some port here names it and dropped with the
  // last: a port naming it is how anything here can still ask about it.
  void MarkEnded(const NodeName& node);
  bool Ended(const NodeName& node);
  // Marks |node| ended while its loss is handled, whatever names it, and
  // from then on as MarkEnded does: the handling asks about the node after
  // the ports that named it went.
  void BeginLoss(const NodeName& node);
  void EndLoss(const NodeName& node);
  // Whether |node|'s loss began here and is still marked as above: while
  // its handling goes on, then while some port here names it.
  bool Lost(const NodeName& node);
  // Introduced again, it is connected.
  void ClearEnded(const NodeName& node);

 private:
  // Ports here, each under a key: one flat table, no allocation an entry.
  // The hash is keyed per index, as a peer picks the names; a key's
  // entries past the first few go to a set of their own, so that however
  // many ports a peer makes name one key, each entry costs the same.
  class PortsByKey {
   public:
    explicit PortsByKey(uint64_t seed);
    ~PortsByKey();

    void Add(const Named& key, const PortName& port);
    void Remove(const Named& key, const PortName& port);
    void Append(const Named& key, std::vector<PortName>* ports) const;
    bool Has(const Named& key) const;

   private:
    struct Slot {
      Named key;  // Empty when its node is kInvalidNodeName.
      PortName port;
    };
    struct KeyHash {
      uint64_t seed;
      size_t operator()(const Named& key) const {
        return HashName(key.second, HashName(key.first, seed));
      }
    };
    static constexpr size_t kInTable = 4;
    // Not shrunk below: a node whose ports come and go keeps its table.
    static constexpr size_t kMinCapacity = 32;

    size_t Home(const Named& key) const { return hash_(key) & (slots_.size() - 1); }
    void Place(const Slot& slot);
    void Resize(size_t capacity);

    KeyHash hash_;
    std::vector<Slot> slots_;
    size_t size_ = 0;
    std::unordered_map<Named, std::unordered_set<PortName, KeyedNameHash>, KeyHash> more_;
  };

  base::Lock lock_;
  // By (node, kInvalidPortName): whatever a port names there.
  PortsByKey by_node_;
  // By (node, port named there).
  PortsByKey by_port_;
  // By (node, kInvalidPortName): the proxies that may ask again there.
  PortsByKey askers_;
  // By (node, port): the proxies that gave their new self that peer.
  PortsByKey given_;
  // By (node, kInvalidPortName): the ports keeping it as written to.
  PortsByKey writers_;
  std::set<PortName> many_sources_;
  // With lock_ held.
  void ForgetEndedIfUnnamed(const NodeName& node);
  // Lists |port| under the nodes of |next| in |*index|, where it was under
  // those of |old|; both sorted. Whether they are the same.
  static bool UpdateNodes(PortsByKey* index,
                          const PortName& port,
                          const Named* old,
                          size_t old_size,
                          const std::vector<NodeName>& next);
  // The nodes marked ended: until their losses are handled, then while
  // some port here names them.
  std::unordered_set<NodeName, KeyedNameHash> ended_;
  // Of those, the ones whose loss began here: let go with the mark.
  std::unordered_set<NodeName, KeyedNameHash> lost_;
  // Those whose losses are being handled, with how many, or, marked ended,
  // are to be (none yet).
  std::unordered_map<NodeName, size_t, KeyedNameHash> in_loss_;
};

}  // namespace ports
}  // namespace edk
}  // namespace tether

#endif  // TETHER_EDK_SYSTEM_PORTS_PORTS_BY_NODE_H_
