/*
 * Indexes the ports here by the nodes, and the ports on them, that they name, so that those a node
 * concerns are found without a walk over every port. Update compares a port's new names with its
 * Listing from last time and changes only the entries that differ; the queries copy names out
 * under |lock_| and sort them after it is released. Each index is a PortsByKey, a linearly probed
 * table with a map of sets behind it for keys with many ports. Ended and lost nodes are remembered
 * while a loss is being handled or a port still names them.
 */
#include "tether/edk/system/ports/ports_by_node.h"

#include <algorithm>
#include <new>
#include <utility>

#include "base/rand_util.h"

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

using Wide = unsigned __int128;

// With v1 in the high bits one compare orders by v1, then v2: v1 = 1, v2 = 5 gives 2^64 + 5, above
// any name whose v1 is 0.
inline Wide Of(const Name& name) {
  return (static_cast<Wide>(name.v1) << 64) | name.v2;
}

// By node, then by port: a node's entry of no port comes first among its.
inline bool NamedLess(const Named& a, const Named& b) {
  const Wide a_node = Of(a.first), b_node = Of(b.first);
  return a_node < b_node || (a_node == b_node && Of(a.second) < Of(b.second));
}

inline bool SameNamed(const Named& a, const Named& b) {
  return ((a.first.v1 ^ b.first.v1) | (a.first.v2 ^ b.first.v2) | (a.second.v1 ^ b.second.v1) |
          (a.second.v2 ^ b.second.v2)) == 0;
}

// Sorts |named|, drops repeats and the entry of a node a port is named
// on (such an entry sorts first among that node's).
void Normalize(std::vector<Named>* named) {
  // The nodes kept apart cannot outnumber the entries, so up to this many fit a fixed array on the
  // stack; longer lists are sorted whole.
  constexpr size_t kFew = 32;
  if (named->size() > kFew) {
    std::sort(named->begin(), named->end(),
              [](const Named& a, const Named& b) { return NamedLess(a, b); });
    named->erase(std::unique(named->begin(), named->end(), SameNamed), named->end());
    // (A, none), (A, p), (B, none) becomes (A, p), (B, none). |kept| never passes |i|, so the list
    // is compacted in place.
    size_t kept = 0;
    for (size_t i = 0; i < named->size(); ++i) {
      const Named& entry = (*named)[i];
      if (entry.second != kInvalidPortName || i + 1 == named->size() ||
          (*named)[i + 1].first != entry.first) {
        (*named)[kept++] = entry;
      }
    }
    named->resize(kept);
    return;
  }
  // A listing is built of a few pairs and many repeats of their nodes: the
  // pairs are sorted in front as they come, each unless it is there, and
  // the nodes named with no port kept apart, once each.
  Named* const first = named->data();
  alignas(NodeName) unsigned char storage[sizeof(NodeName) * kFew];
  NodeName* const nodes = reinterpret_cast<NodeName*>(storage);
  size_t num_pairs = 0, num_nodes = 0;
  for (size_t i = 0; i < named->size(); ++i) {
    // A copy, because moving the pairs up can overwrite slot |i| before the entry is stored.
    const Named entry = first[i];
    if (entry.second == kInvalidPortName) {
      if (std::find(nodes, nodes + num_nodes, entry.first) == nodes + num_nodes)
        new (&nodes[num_nodes++]) NodeName(entry.first);
      continue;
    }
    // What it passes over was read already.
    size_t j = num_pairs;
    while (j > 0 && NamedLess(entry, first[j - 1]))
      --j;
    if (j > 0 && SameNamed(entry, first[j - 1]))
      continue;
    std::copy_backward(first + j, first + num_pairs, first + num_pairs + 1);
    first[j] = entry;
    ++num_pairs;
  }
  // The nodes no pair names, sorted.
  size_t kept = 0;
  for (size_t k = 0; k < num_nodes; ++k) {
    // Also a copy: the nodes are compacted and sorted within their own array, which can overwrite
    // this one.
    const NodeName node = nodes[k];
    const Named* const pair = std::lower_bound(
        first, first + num_pairs, node,
        [](const Named& entry, const NodeName& n) { return entry.first < n; });
    if (pair != first + num_pairs && pair->first == node)
      continue;
    size_t j = kept++;
    for (; j > 0 && node < nodes[j - 1]; --j)
      nodes[j] = nodes[j - 1];
    nodes[j] = node;
  }
  // Merged from the back, which never overtakes what is still to move.
  size_t w = num_pairs + kept, i = num_pairs, j = kept;
  // With pairs (1, a), (3, b) and node 2, (3, b) moves to slot 2 and (2, none) goes to slot 1. (1,
  // a) is already in place, so the loop can stop when the nodes run out.
  while (j > 0) {
    if (i > 0 && nodes[j - 1] < first[i - 1].first)
      first[--w] = first[--i];
    else
      first[--w] = Named(nodes[--j], kInvalidPortName);
  }
  named->resize(num_pairs + kept);
}

// The first entry past |i|'s node.
size_t NextNode(const Named* named, size_t size, size_t i) {
  const NodeName node = named[i].first;
  while (i < size && named[i].first == node)
    ++i;
  return i;
}

}  // namespace

PortsByNode::PortsByKey::PortsByKey(uint64_t seed)
    : hash_{seed | 1}, more_(0, hash_) {}

PortsByNode::PortsByKey::~PortsByKey() = default;

// The key's node must be valid, since an invalid one marks a free slot. The whole run from the
// key's home is walked to count its entries; once kInTable are there, further ports go to |more_|,
// which keeps runs short. The table is not searched for an equal pair, so callers add only what is
// new or accept repeats.
void PortsByNode::PortsByKey::Add(const Named& key, const PortName& port) {
  // Grown ahead of the probe, which needs a free slot to end at. 16 slots take 10 entries; for the
  // next, 11 * 8 = 88 exceeds 80 and they double.
  if ((size_ + 1) * 8 > slots_.size() * 5)
    Resize(std::max(kMinCapacity, slots_.size() * 2));
  const size_t mask = slots_.size() - 1;
  size_t same = 0;
  size_t i = Home(key);
  for (; slots_[i].key.first != kInvalidNodeName; i = (i + 1) & mask)
    same += SameNamed(slots_[i].key, key);
  if (same >= kInTable) {
    more_.try_emplace(key, 0, KeyedNameHash{hash_.seed}).first->second.insert(port);
    return;
  }
  slots_[i] = {key, port};
  ++size_;
}

// Looks in |more_| only when the table lacks the pair. Nothing moves back from |more_| into a
// freed slot, so a key can have ports there and none in the table.
void PortsByNode::PortsByKey::Remove(const Named& key, const PortName& port) {
  if (!slots_.empty()) {
    const size_t mask = slots_.size() - 1;
    for (size_t i = Home(key); slots_[i].key.first != kInvalidNodeName; i = (i + 1) & mask) {
      if (!SameNamed(slots_[i].key, key) || slots_[i].port != port)
        continue;
      // What follows in the run moves up where its home lets it, so that
      // each entry stays in the run from its home.
      for (size_t j = (i + 1) & mask; slots_[j].key.first != kInvalidNodeName; j = (j + 1) & mask) {
        // An entry may fill the hole only if it is at least as far from its home as from the hole.
        // With 8 slots, the hole at 7 and an entry at 1, home 6 gives 3 >= 2 and it moves; home 0
        // gives 1 and it stays.
        if (((j - Home(slots_[j].key)) & mask) >= ((j - i) & mask)) {
          slots_[i] = slots_[j];
          i = j;
        }
      }
      slots_[i].key.first = kInvalidNodeName;
      --size_;
      // Shrinking waits for under one eighth full, well below where growth starts, so that adds
      // and removes in turn do not resize each time: 32 slots with 3 entries become 16.
      if (slots_.size() > kMinCapacity && size_ * 8 < slots_.size())
        Resize(slots_.size() / 2);
      return;
    }
  }
  auto it = more_.find(key);
  if (it == more_.end())
    return;
  it->second.erase(port);
  if (it->second.empty())
    more_.erase(it);
}

void PortsByNode::PortsByKey::Append(const Named& key, std::vector<PortName>* ports) const {
  if (!slots_.empty()) {
    const size_t mask = slots_.size() - 1;
    for (size_t i = Home(key); slots_[i].key.first != kInvalidNodeName; i = (i + 1) & mask) {
      if (SameNamed(slots_[i].key, key))
        ports->push_back(slots_[i].port);
    }
  }
  if (more_.empty())
    return;
  auto it = more_.find(key);
  if (it != more_.end())
    ports->insert(ports->end(), it->second.begin(), it->second.end());
}

// Both places must be asked, as |more_| can outlast a key's entries in the table.
bool PortsByNode::PortsByKey::Has(const Named& key) const {
  if (!slots_.empty()) {
    const size_t mask = slots_.size() - 1;
    for (size_t i = Home(key); slots_[i].key.first != kInvalidNodeName; i = (i + 1) & mask) {
      if (SameNamed(slots_[i].key, key))
        return true;
    }
  }
  return !more_.empty() && more_.count(key) != 0;
}

void PortsByNode::PortsByKey::Place(const Slot& slot) {
  const size_t mask = slots_.size() - 1;
  size_t i = Home(slot.key);
  while (slots_[i].key.first != kInvalidNodeName)
    i = (i + 1) & mask;
  slots_[i] = slot;
}

// |capacity| must be a power of two, since probes wrap with a mask, and exceed the number of
// entries, or Place would never find a free slot. |size_| stays as it is.
void PortsByNode::PortsByKey::Resize(size_t capacity) {
  std::vector<Slot> old(capacity);
  old.swap(slots_);
  for (const Slot& slot : old) {
    if (slot.key.first != kInvalidNodeName)
      Place(slot);
  }
}

PortsByNode::PortsByNode()
    : by_node_(base::RandUint64()),
      by_port_(base::RandUint64()),
      askers_(base::RandUint64()),
      given_(base::RandUint64()),
      writers_(base::RandUint64()),
      ended_(0, KeyedNameHash{base::RandUint64()}),
      lost_(0, KeyedNameHash{base::RandUint64()}),
      in_loss_(0, KeyedNameHash{base::RandUint64()}) {}
PortsByNode::~PortsByNode() = default;

// The lists replace all the port had before, so a null |written| clears its written nodes. They
// are sorted in place, ahead of the lock to hold it for less time. |listed| must be the one last
// updated for this port, as what to remove is learned from it alone.
void PortsByNode::Update(const PortName& port,
                         Listing* listed,
                         std::vector<Named>* now,
                         std::vector<NodeName>* asks_at,
                         bool many_sources,
                         std::vector<NodeName>* written) {
  Normalize(now);
  SortUnique(asks_at);
  static const std::vector<NodeName> kNone;
  if (written)
    SortUnique(written);
  const std::vector<NodeName>& next_written = written ? *written : kNone;
  base::AutoLock lock(lock_);
  if (many_sources != listed->many_sources_) {
    if (many_sources)
      many_sources_.insert(port);
    else
      many_sources_.erase(port);
    listed->many_sources_ = many_sources;
  }
  // One array holds the pairs, then the nodes asked, then those written. These pointers lead into
  // it, so it may be overwritten only after the walks below.
  const Named* old_asks = listed->end();
  const size_t old_asks_size = listed->asks_size_;
  const Named* old_written = old_asks + old_asks_size;
  const size_t old_written_size = listed->written_size_;
  // Both calls are made ahead of the test, where && would skip the second once the first found a
  // change.
  const bool same_asks = UpdateNodes(&askers_, port, old_asks, old_asks_size, *asks_at);
  const bool same_written =
      UpdateNodes(&writers_, port, old_written, old_written_size, next_written);
  const Named* old = listed->begin();
  const size_t old_size = listed->size();
  if (same_asks && same_written && old_size == now->size() &&
      std::equal(old, old + old_size, now->begin(), SameNamed)) {
    return;
  }
  // From (A, p), (A, q), (B, none) to (A, q), (C, r), the first walk removes (A, p) and adds (C,
  // r); the second removes B, adds C and leaves A alone.
  const Named* next = now->data();
  const size_t next_size = now->size();
  // Both sorted: one walk finds the pairs that went and came, another the
  // nodes.
  for (size_t i = 0, j = 0; i < old_size || j < next_size;) {
    if (j == next_size || (i < old_size && NamedLess(old[i], next[j]))) {
      if (old[i].second != kInvalidPortName)
        by_port_.Remove(old[i], port);
      ++i;
    } else if (i == old_size || NamedLess(next[j], old[i])) {
      if (next[j].second != kInvalidPortName)
        by_port_.Add(next[j], port);
      ++j;
    } else {
      ++i;
      ++j;
    }
  }
  for (size_t i = 0, j = 0; i < old_size || j < next_size;) {
    if (j == next_size || (i < old_size && old[i].first < next[j].first)) {
      by_node_.Remove({old[i].first, kInvalidPortName}, port);
      // This must follow the removal, as it asks |by_node_| whether a port still names the node.
      ForgetEndedIfUnnamed(old[i].first);
      i = NextNode(old, old_size, i);
    } else if (i == old_size || next[j].first < old[i].first) {
      by_node_.Add({next[j].first, kInvalidPortName}, port);
      j = NextNode(next, next_size, j);
    } else {
      i = NextNode(old, old_size, i);
      j = NextNode(next, next_size, j);
    }
  }
  const size_t next_asks_size = asks_at->size();
  const size_t next_written_size = next_written.size();
  const size_t next_total = next_size + next_asks_size + next_written_size;
  // At its size: every port holds one.
  if (old_size + old_asks_size + old_written_size != next_total)
    listed->named_.reset(next_total ? new Named[next_total] : nullptr);
  listed->size_ = static_cast<uint32_t>(next_size);
  listed->asks_size_ = static_cast<uint8_t>(next_asks_size);
  listed->written_size_ = static_cast<uint32_t>(next_written_size);
  std::copy(next, next + next_size, listed->named_.get());
  for (size_t j = 0; j < next_asks_size; ++j)
    listed->named_[next_size + j] = Named((*asks_at)[j], kInvalidPortName);
  for (size_t j = 0; j < next_written_size; ++j)
    listed->named_[next_size + next_asks_size + j] = Named(next_written[j], kInvalidPortName);
}

// Brings |index| from |old| to |next|, both sorted without repeats, and returns whether they were
// equal. The listing itself is left for Update to rewrite. Needs |lock_| held.
bool PortsByNode::UpdateNodes(PortsByKey* index,
                              const PortName& port,
                              const Named* old,
                              size_t old_size,
                              const std::vector<NodeName>& next) {
  const size_t next_size = next.size();
  bool same = old_size == next_size;
  for (size_t i = 0, j = 0; i < old_size || j < next_size;) {
    if (j == next_size || (i < old_size && old[i].first < next[j])) {
      index->Remove(old[i++], port);
      same = false;
    } else if (i == old_size || next[j] < old[i].first) {
      index->Add({next[j++], kInvalidPortName}, port);
      same = false;
    } else {
      ++i;
      ++j;
    }
  }
  return same;
}

void PortsByNode::Remove(const PortName& port, Listing* listed) {
  std::vector<Named> none;
  std::vector<NodeName> asks_nowhere;
  Update(port, listed, &none, &asks_nowhere);
}

// The result is a snapshot: a port may stop naming the node before the caller gets to it.
std::vector<PortName> PortsByNode::Naming(const NodeName& node) {
  std::vector<PortName> ports;
  {
    base::AutoLock lock(lock_);
    by_node_.Append({node, kInvalidPortName}, &ports);
  }
  SortUnique(&ports);
  return ports;
}

// Ports with many sources are included for any node, named or not; one found both ways is returned
// once.
std::vector<PortName> PortsByNode::MayHoldFrom(const NodeName& node) {
  std::vector<PortName> ports;
  {
    base::AutoLock lock(lock_);
    by_node_.Append({node, kInvalidPortName}, &ports);
    ports.insert(ports.end(), many_sources_.begin(), many_sources_.end());
  }
  SortUnique(&ports);
  return ports;
}

// |askers_| is keyed by node alone, so |asking| adds the ports that ask at |node| whatever |port|
// is.
std::vector<PortName> PortsByNode::NamingPort(const NodeName& node,
                                              const PortName& port,
                                              bool asking) {
  std::vector<PortName> naming;
  {
    base::AutoLock lock(lock_);
    by_port_.Append({node, port}, &naming);
    if (asking)
      askers_.Append({node, kInvalidPortName}, &naming);
  }
  SortUnique(&naming);
  return naming;
}

// Update and Remove leave |given_| alone, so an entry stays until RemoveGiven is called with the
// same peer and proxy.
void PortsByNode::AddGiven(const Named& peer, const PortName& proxy) {
  base::AutoLock lock(lock_);
  given_.Add(peer, proxy);
}

void PortsByNode::RemoveGiven(const Named& peer, const PortName& proxy) {
  base::AutoLock lock(lock_);
  given_.Remove(peer, proxy);
}

std::vector<PortName> PortsByNode::GivenPeer(const Named& peer) {
  std::vector<PortName> proxies;
  {
    base::AutoLock lock(lock_);
    given_.Append(peer, &proxies);
  }
  SortUnique(&proxies);
  return proxies;
}

std::vector<PortName> PortsByNode::Writing(const NodeName& node) {
  std::vector<PortName> ports;
  {
    base::AutoLock lock(lock_);
    writers_.Append({node, kInvalidPortName}, &ports);
  }
  SortUnique(&ports);
  return ports;
}

// Makes the node ended without making it lost. The count of 0 keeps it remembered until a loss
// begins and ends, or ClearEnded; a count already there is unchanged.
void PortsByNode::MarkEnded(const NodeName& node) {
  base::AutoLock lock(lock_);
  ended_.insert(node);
  // Held until the loss that follows ends, whatever goes meanwhile: a port
  // naming the node may still arrive.
  in_loss_.emplace(node, 0);
}

// Losses of one node may overlap: two calls count 2, the first EndLoss leaves 1 and the second
// releases the node. Each call needs its own EndLoss.
void PortsByNode::BeginLoss(const NodeName& node) {
  base::AutoLock lock(lock_);
  ended_.insert(node);
  lost_.insert(node);
  ++in_loss_[node];
}

void PortsByNode::EndLoss(const NodeName& node) {
  base::AutoLock lock(lock_);
  auto it = in_loss_.find(node);
  if (it == in_loss_.end() || --it->second != 0)
    return;
  in_loss_.erase(it);
  // If a port still names the node it stays ended, and the Update that drops the last such port
  // forgets it.
  ForgetEndedIfUnnamed(node);
}

// Needs |lock_| held.
void PortsByNode::ForgetEndedIfUnnamed(const NodeName& node) {
  // Its last port gone and its loss handled, nothing here asks about an
  // ended node again.
  if (!ended_.empty() && ended_.count(node) && !in_loss_.count(node) &&
      !by_node_.Has({node, kInvalidPortName})) {
    ended_.erase(node);
    lost_.erase(node);
  }
}

// A count of 0 is only MarkEnded's hold and goes too; a higher one stays for the EndLoss still to
// come.
void PortsByNode::ClearEnded(const NodeName& node) {
  base::AutoLock lock(lock_);
  ended_.erase(node);
  lost_.erase(node);
  auto it = in_loss_.find(node);
  if (it != in_loss_.end() && it->second == 0)
    in_loss_.erase(it);
}

// A lost node is also ended, as the two sets are added to together here and erased together; after
// MarkEnded alone a node is ended but not lost.
bool PortsByNode::Lost(const NodeName& node) {
  base::AutoLock lock(lock_);
  return !lost_.empty() && lost_.count(node) != 0;
}

bool PortsByNode::Ended(const NodeName& node) {
  base::AutoLock lock(lock_);
  return !ended_.empty() && ended_.count(node) != 0;
}

}  // namespace ports
}  // namespace edk
}  // namespace tether
