#ifndef TETHER_EDK_SYSTEM_MAPPING_TABLE_H_
#define TETHER_EDK_SYSTEM_MAPPING_TABLE_H_

#include <memory>
#include <unordered_map>

#include "tether/public/c/system/types.h"

namespace tether {
namespace edk {

class PlatformSharedBufferMapping;

// The buffer mappings the C entry points handed out, by base address. Used
// under the core's mapping lock.
class MappingTable {
 public:
  MappingTable();
  MappingTable(const MappingTable&) = delete;
  MappingTable& operator=(const MappingTable&) = delete;
  ~MappingTable();

  // RESOURCE_EXHAUSTED (leaving |mapping| with the caller) when full.
  TetherResult AddMapping(std::unique_ptr<PlatformSharedBufferMapping>& mapping);
  // INVALID_ARGUMENT unless |address| is the base of a mapping.
  TetherResult RemoveMapping(void* address);

 private:
  std::unordered_map<void*, std::unique_ptr<PlatformSharedBufferMapping>> address_to_mapping_map_;
};

}  // namespace edk
}  // namespace tether

#endif  // TETHER_EDK_SYSTEM_MAPPING_TABLE_H_
