#ifndef TETHER_EDK_EMBEDDER_CONFIGURATION_H_
#define TETHER_EDK_EMBEDDER_CONFIGURATION_H_

#include <stdint.h>

namespace tether {
namespace edk {

// Process-wide limits of the IPC core.
struct Configuration {
  // Buffer mappings alive at once.
  uint64_t max_mapping_table_size;
  // Handles in one wait-many.
  uint64_t max_wait_many_num_handles;
  // The largest shared buffer.
  uint64_t max_shared_memory_num_bytes;
};

namespace internal {
extern Configuration g_configuration;
}  // namespace internal

inline const Configuration& GetConfiguration() {
  return internal::g_configuration;
}

}  // namespace edk
}  // namespace tether

#endif  // TETHER_EDK_EMBEDDER_CONFIGURATION_H_
