#ifndef TETHER_EDK_EMBEDDER_PLATFORM_CHANNEL_PAIR_H_
#define TETHER_EDK_EMBEDDER_PLATFORM_CHANNEL_PAIR_H_

#include "tether/edk/embedder/platform_handle.h"
#include "tether/edk/embedder/scoped_platform_handle.h"

namespace tether {
namespace edk {

// A connected pair of UNIX-domain stream sockets, one end for each node.
// The server end is always non-blocking.
class PlatformChannelPair {
 public:
  explicit PlatformChannelPair(bool client_is_blocking = false);
  PlatformChannelPair(const PlatformChannelPair&) = delete;
  PlatformChannelPair& operator=(const PlatformChannelPair&) = delete;
  ~PlatformChannelPair();

  ScopedPlatformHandle PassServerHandle();
  ScopedPlatformHandle PassClientHandle();

 private:
  PlatformHandle server_handle_;
  PlatformHandle client_handle_;
};

}  // namespace edk
}  // namespace tether

#endif  // TETHER_EDK_EMBEDDER_PLATFORM_CHANNEL_PAIR_H_
