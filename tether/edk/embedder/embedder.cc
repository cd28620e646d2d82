#include "tether/edk/embedder/embedder.h"

#include "base/logging.h"
#include "tether/edk/embedder/entrypoints.h"
#include "tether/edk/system/core.h"
#include "tether/public/c/system/thunks.h"

namespace tether {
namespace edk {

namespace internal {
Core* g_core = nullptr;
}  // namespace internal

void Init() {
  TetherSystemThunks thunks = MakeSystemThunks();
  size_t expected_size = TetherEmbedderSetSystemThunks(&thunks);
  CHECK_EQ(expected_size, sizeof(thunks));
  internal::g_core = new Core();
}

}  // namespace edk
}  // namespace tether
