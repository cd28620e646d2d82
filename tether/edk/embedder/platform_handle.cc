#include "tether/edk/embedder/platform_handle.h"

#include <unistd.h>

#include "base/logging.h"
#include "base/posix/eintr_wrapper.h"

namespace tether {
namespace edk {

void PlatformHandle::CloseIfNecessary() {
  if (!is_valid())
    return;
  switch (type) {
    case Type::POSIX: {
      bool success = IGNORE_EINTR(close(handle)) == 0;
      PCHECK(success);
      handle = -1;
      break;
    }
    case Type::MACH:
      // No Mach rights exist on this platform: a MACH value only names one.
      port = 0;
      break;
    case Type::MACH_NAME:
      break;
  }
}

}  // namespace edk
}  // namespace tether
