#ifndef TETHER_EDK_SYSTEM_PORTS_NAME_H_
#define TETHER_EDK_SYSTEM_PORTS_NAME_H_

#include <stddef.h>
#include <stdint.h>

#include <functional>
#include <ostream>

namespace tether {
namespace edk {
namespace ports {

// A 128-bit name; on the wire 16 bytes, the first value then the second.
struct Name {
  constexpr Name(uint64_t v1, uint64_t v2) : v1(v1), v2(v2) {}
  uint64_t v1, v2;
};

inline bool operator==(const Name& a, const Name& b) {
  return a.v1 == b.v1 && a.v2 == b.v2;
}
inline bool operator!=(const Name& a, const Name& b) {
  return !(a == b);
}
// Ordered by the first value, then the second, both unsigned.
inline bool operator<(const Name& a, const Name& b) {
  return a.v1 < b.v1 || (a.v1 == b.v1 && a.v2 < b.v2);
}

// Upper-case hexadecimal; ".second" only when the second value is not 0.
std::ostream& operator<<(std::ostream& stream, const Name& name);

// Distinct types, so that a port name never passes for a node name.
struct PortName : Name {
  constexpr PortName() : Name(0, 0) {}
  constexpr PortName(uint64_t v1, uint64_t v2) : Name(v1, v2) {}
};

struct NodeName : Name {
  constexpr NodeName() : Name(0, 0) {}
  constexpr NodeName(uint64_t v1, uint64_t v2) : Name(v1, v2) {}
};

constexpr PortName kInvalidPortName(0, 0);
constexpr NodeName kInvalidNodeName(0, 0);

size_t HashName(const Name& name);
// Under |key|: a peer names the ports it sends, and without the key it
// cannot pick names that share a bucket.
inline size_t HashName(const Name& name, uint64_t key) {
  // Both factors carry the key, so that no name a peer picks zeroes one.
  const unsigned __int128 product =
      static_cast<unsigned __int128>(name.v1 ^ key) * (name.v2 ^ (key * 0x9E3779B97F4A7C15u));
  return static_cast<size_t>(static_cast<uint64_t>(product) ^
                             static_cast<uint64_t>(product >> 64));
}

// For tables of names a peer may pick, under a key drawn once by their
// owner; tables of the same names may share it.
struct KeyedNameHash {
  uint64_t key;
  size_t operator()(const Name& name) const { return HashName(name, key); }
};

}  // namespace ports
}  // namespace edk
}  // namespace tether

namespace std {

template <>
struct hash<tether::edk::ports::PortName> {
  size_t operator()(const tether::edk::ports::PortName& name) const {
    return tether::edk::ports::HashName(name);
  }
};

template <>
struct hash<tether::edk::ports::NodeName> {
  size_t operator()(const tether::edk::ports::NodeName& name) const {
    return tether::edk::ports::HashName(name);
  }
};

}  // namespace std

#endif  // TETHER_EDK_SYSTEM_PORTS_NAME_H_
