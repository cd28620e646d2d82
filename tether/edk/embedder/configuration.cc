#include "tether/edk/embedder/configuration.h"

namespace tether {
namespace edk {
namespace internal {

Configuration g_configuration = {
    1000000,                          // max_mapping_table_size
    1000000,                          // max_wait_many_num_handles
    static_cast<uint64_t>(1) << 30,  // max_shared_memory_num_bytes
};

}  // namespace internal
}  // namespace edk
}  // namespace tether
