// Node-channel messages arrive from other processes; the node controller
// handles each one the node channel accepts.

#include <stddef.h>
#include <stdint.h>

#include <vector>

#include "base/logging.h"
#include "base/location.h"
#include "base/task_runner.h"
#include "tether/edk/embedder/platform_channel_pair.h"
#include "tether/edk/system/node_channel.h"
#include "tether/edk/system/node_controller.h"

namespace {

// Every refused input logs; the logs would swamp the run.
const bool kQuietLogs = (logging::SetMinLogLevel(logging::LOG_FATAL), true);

// Every caller is on the runner; posted work runs when the input is done.
class QueueTaskRunner : public base::TaskRunner {
 public:
  bool PostDelayedTask(const tracked_objects::Location&,
                       const base::Closure& task,
                       base::TimeDelta) override {
    tasks_.push_back(task);
    return true;
  }
  bool RunsTasksOnCurrentThread() const override { return true; }

  void RunAll() {
    while (!tasks_.empty()) {
      std::vector<base::Closure> tasks;
      tasks.swap(tasks_);
      for (const base::Closure& task : tasks)
        task.Run();
    }
  }

 private:
  ~QueueTaskRunner() override {}
  std::vector<base::Closure> tasks_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  scoped_refptr<QueueTaskRunner> runner(new QueueTaskRunner);
  tether::edk::NodeController controller(nullptr);
  controller.SetIOTaskRunner(runner);

  tether::edk::PlatformChannelPair pair;
  scoped_refptr<tether::edk::NodeChannel> channel = tether::edk::NodeChannel::Create(
      &controller, pair.PassServerHandle(), runner,
      tether::edk::NodeChannel::BadMessageCallback());
  tether::edk::Channel::Delegate* reader = channel.get();
  reader->OnChannelMessage(size ? data : nullptr, size, nullptr);

  runner->RunAll();
  controller.DropAllPeers();
  channel->ShutDown();
  runner->RunAll();
  return 0;
}
