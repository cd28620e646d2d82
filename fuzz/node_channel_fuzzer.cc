// Node-channel messages arrive from other processes; the node controller
// handles each one the node channel accepts.

#include <stddef.h>
#include <stdint.h>

#include "base/logging.h"
#include "base/location.h"
#include "base/test/test_simple_task_runner.h"
#include "tether/edk/embedder/platform_channel_pair.h"
#include "tether/edk/system/node_channel.h"
#include "tether/edk/system/node_controller.h"

namespace {

// Every refused input logs; the logs would swamp the run.
const bool kQuietLogs = (logging::SetMinLogLevel(logging::LOG_FATAL), true);

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Posted work runs when the input is done.
  scoped_refptr<base::TestSimpleTaskRunner> runner(new base::TestSimpleTaskRunner);
  tether::edk::NodeController controller(nullptr);
  controller.SetIOTaskRunner(runner);

  tether::edk::PlatformChannelPair pair;
  scoped_refptr<tether::edk::NodeChannel> channel = tether::edk::NodeChannel::Create(
      &controller, pair.PassServerHandle(), runner,
      tether::edk::NodeChannel::BadMessageCallback());
  tether::edk::Channel::Delegate* reader = channel.get();
  reader->OnChannelMessage(size ? data : nullptr, size, nullptr);

  runner->RunUntilIdle();
  controller.DropAllPeers();
  channel->ShutDown();
  runner->RunUntilIdle();
  return 0;
}
