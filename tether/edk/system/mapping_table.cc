/*
 * Owns buffer mappings keyed by base address, up to a configured number, so that an address alone
 * is enough to find and destroy one.
 */
#include "tether/edk/system/mapping_table.h"

#include "base/logging.h"
#include "tether/edk/embedder/configuration.h"
#include "tether/edk/system/platform_shared_buffer.h"

namespace tether {
namespace edk {

MappingTable::MappingTable() = default;

// Defined here, where the mapping class is complete: the header only declares it, and unique_ptr
// needs the full type to delete.
MappingTable::~MappingTable() = default;

TetherResult MappingTable::AddMapping(std::unique_ptr<PlatformSharedBufferMapping>& mapping) {
  CHECK(mapping);
  if (address_to_mapping_map_.size() >= GetConfiguration().max_mapping_table_size)
    return TETHER_RESULT_RESOURCE_EXHAUSTED;

  // Read first, because the move below empties |mapping|.
  void* address = mapping->GetBase();
  CHECK(address_to_mapping_map_.find(address) == address_to_mapping_map_.end());
  address_to_mapping_map_[address] = std::move(mapping);
  return TETHER_RESULT_OK;
}

TetherResult MappingTable::RemoveMapping(void* address) {
  auto it = address_to_mapping_map_.find(address);
  if (it == address_to_mapping_map_.end())
    return TETHER_RESULT_INVALID_ARGUMENT;
  address_to_mapping_map_.erase(it);
  return TETHER_RESULT_OK;
}

}  // namespace edk
}  // namespace tether
