// Two processes talking through their nodes: a message pipe across, a data
// pipe and a shared buffer sent over it.

#include <dirent.h>
#include <sched.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "base/bind.h"
#include "base/command_line.h"
#include "base/process/launch.h"
#include "base/process/process.h"
#include "base/synchronization/waitable_event.h"
#include "base/test/multiprocess_func_list.h"
#include "base/test/test_switches.h"
#include "base/test/test_timeouts.h"
#include "tether/edk/embedder/platform_channel_pair.h"
#include "tether/edk/embedder/entrypoints.h"
#include "tether/edk/system/core.h"
#include "tether/edk/system/node_controller.h"
#include "tether/edk/test/test_peer_pipe.h"
#include "tether/public/c/system/functions.h"
#include "gtest/gtest.h"

namespace tether {
namespace edk {
namespace {

// Where the child finds its end of the socket pair.
constexpr int kChildChannelFd = 100;
const char kToken[] = "multiprocess-test";
const char kSharedText[] = "written by the parent";
const char kChildText[] = "written by the child";

void WaitFor(TetherHandle handle, TetherHandleSignals signals) {
  TetherHandleSignalsState state;
  TetherResult rv = TetherWait(handle, signals, TETHER_DEADLINE_INDEFINITE, &state);
  CHECK(rv == TETHER_RESULT_OK || (signals & TETHER_HANDLE_SIGNAL_PEER_CLOSED));
}

std::string ReadMessage(TetherHandle pipe, std::vector<TetherHandle>* handles) {
  WaitFor(pipe, TETHER_HANDLE_SIGNAL_READABLE);
  char buffer[256];
  uint32_t num_bytes = sizeof(buffer);
  TetherHandle received[4];
  uint32_t num_handles = 4;
  CHECK_EQ(TETHER_RESULT_OK,
           TetherReadMessage(pipe, buffer, &num_bytes, received, &num_handles, 0));
  if (handles)
    handles->assign(received, received + num_handles);
  return std::string(buffer, num_bytes);
}

void WriteMessage(TetherHandle pipe, const std::string& text,
                  std::vector<TetherHandle> handles = {}) {
  CHECK_EQ(TETHER_RESULT_OK,
           TetherWriteMessage(pipe, text.data(), static_cast<uint32_t>(text.size()),
                              handles.empty() ? nullptr : handles.data(),
                              static_cast<uint32_t>(handles.size()), 0));
}

// Reads the message with the data pipe consumer and the buffer, answers
// with everything it found, and leaves a mark in the buffer.
MULTIPROCESS_TEST_MAIN(TetherMultiprocessChild) {
  TetherHandle pipe = test::CreatePeerMessagePipe(
      ScopedPlatformHandle(PlatformHandle(kChildChannelFd)), kToken);

  std::vector<TetherHandle> handles;
  std::string greeting = ReadMessage(pipe, &handles);
  CHECK_EQ(2u, handles.size());
  TetherHandle consumer = handles[0];
  TetherHandle buffer = handles[1];

  std::string data;
  while (data.size() < 10) {
    WaitFor(consumer, TETHER_HANDLE_SIGNAL_READABLE);
    char bytes[64];
    uint32_t num_bytes = sizeof(bytes);
    CHECK_EQ(TETHER_RESULT_OK, TetherReadData(consumer, bytes, &num_bytes, 0));
    data.append(bytes, num_bytes);
  }

  void* mapping;
  CHECK_EQ(TETHER_RESULT_OK, TetherMapBuffer(buffer, 0, 64, &mapping, 0));
  std::string shared(static_cast<const char*>(mapping));
  strcpy(static_cast<char*>(mapping), kChildText);

  WriteMessage(pipe, greeting + "|" + data + "|" + shared);
  // Stay until the parent has read the answer and let go.
  WaitFor(pipe, TETHER_HANDLE_SIGNAL_PEER_CLOSED);
  TetherUnmapBuffer(mapping);
  TetherClose(buffer);
  TetherClose(consumer);
  TetherClose(pipe);
  return 0;
}

// Starts this executable's child |name| on the client end of |channel_pair|.
base::Process LaunchChildOn(PlatformChannelPair* channel_pair, const char* name) {
  ScopedPlatformHandle client = channel_pair->PassClientHandle();
  base::CommandLine command_line(base::CommandLine::ForCurrentProcess()->GetProgram());
  command_line.AppendSwitchASCII(switches::kTestChildProcess, name);
  base::FileHandleMappingVector fd_mappings = {{client.get().handle, kChildChannelFd}};
  base::LaunchOptions options;
  options.fd_mappings = &fd_mappings;
  return base::LaunchProcess(command_line, options);
}

TEST(TetherMultiprocessTest, MessagesDataPipeAndSharedBufferCrossProcesses) {
  PlatformChannelPair channel_pair;
  base::Process child = LaunchChildOn(&channel_pair, "TetherMultiprocessChild");
  ASSERT_TRUE(child.IsValid());

  TetherHandle pipe = test::CreatePeerMessagePipe(channel_pair.PassServerHandle(), kToken);

  TetherCreateDataPipeOptions data_options = {sizeof(data_options), 0, 1, 16};
  TetherHandle producer, consumer;
  ASSERT_EQ(TETHER_RESULT_OK, TetherCreateDataPipe(&data_options, &producer, &consumer));
  TetherHandle buffer;
  ASSERT_EQ(TETHER_RESULT_OK, TetherCreateSharedBuffer(nullptr, 64, &buffer));
  void* mapping;
  ASSERT_EQ(TETHER_RESULT_OK, TetherMapBuffer(buffer, 0, 64, &mapping, 0));
  strcpy(static_cast<char*>(mapping), kSharedText);

  WriteMessage(pipe, "hello", {consumer, buffer});
  uint32_t num_bytes = 10;
  ASSERT_EQ(TETHER_RESULT_OK, TetherWriteData(producer, "data-bytes", &num_bytes, 0));
  ASSERT_EQ(10u, num_bytes);

  EXPECT_EQ(std::string("hello|data-bytes|") + kSharedText, ReadMessage(pipe, nullptr));
  EXPECT_STREQ(kChildText, static_cast<const char*>(mapping));

  TetherClose(pipe);
  int exit_code = -1;
  ASSERT_TRUE(child.WaitForExitWithTimeout(TestTimeouts::action_timeout(), &exit_code));
  EXPECT_EQ(0, exit_code);
  TetherUnmapBuffer(mapping);
  TetherClose(producer);
}

// Connects, sends one message and, as soon as the parent's first message
// has come through the merged pipe, goes without closing anything.
MULTIPROCESS_TEST_MAIN(TetherMultiprocessSendAndExit) {
  TetherHandle pipe = test::CreatePeerMessagePipe(
      ScopedPlatformHandle(PlatformHandle(kChildChannelFd)), kToken);
  WriteMessage(pipe, "bye");
  CHECK_EQ("hi", ReadMessage(pipe, nullptr));
  _exit(0);
}

// Runs every thread of this process, and what it starts, on one CPU while
// it lives, so that a child and this process take turns as they would on
// a single core.
class OneCPU {
 public:
  OneCPU() {
    CPU_ZERO(&saved_);
    CHECK_EQ(0, sched_getaffinity(0, sizeof(saved_), &saved_));
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
      if (CPU_ISSET(cpu, &saved_)) {
        CPU_SET(cpu, &one);
        break;
      }
    }
    SetForAllThreads(one);
  }
  ~OneCPU() { SetForAllThreads(saved_); }

 private:
  static void SetForAllThreads(const cpu_set_t& set) {
    DIR* dir = opendir("/proc/self/task");
    CHECK(dir);
    while (dirent* entry = readdir(dir)) {
      const pid_t tid = atoi(entry->d_name);
      if (tid > 0)
        sched_setaffinity(tid, sizeof(set), &set);
    }
    closedir(dir);
  }

  cpu_set_t saved_;
};

// A child that sends a message and exits while the two nodes are still
// removing the proxies their merge left: when the child was the one to
// merge, one of them is here and waits for the child's answer. However far
// they got, nothing stays here.
TEST(TetherMultiprocessTest, AChildThatSendsAndExitsLeavesNoPorts) {
  constexpr int kChildren = 8;
  test::EnsureIOTaskRunner();
  NodeController* controller = internal::g_core->GetNodeController();
  OneCPU one_cpu;
  const size_t ports_before = controller->node()->GetPortCount();
  for (int i = 0; i < kChildren; ++i) {
    PlatformChannelPair channel_pair;
    base::Process child = LaunchChildOn(&channel_pair, "TetherMultiprocessSendAndExit");
    ASSERT_TRUE(child.IsValid());

    TetherHandle pipe = test::CreatePeerMessagePipe(channel_pair.PassServerHandle(), kToken);
    WriteMessage(pipe, "hi");
    int exit_code = -1;
    ASSERT_TRUE(child.WaitForExitWithTimeout(TestTimeouts::action_timeout(), &exit_code));
    EXPECT_EQ(0, exit_code);
    // The child's node is lost once this end sees its peer gone; the rest
    // of that loss runs before a task posted now. The message may have
    // come first, or have gone with the child before the merge let it
    // leave.
    WaitFor(pipe, TETHER_HANDLE_SIGNAL_PEER_CLOSED);
    base::WaitableEvent lost(base::WaitableEvent::ResetPolicy::AUTOMATIC,
                             base::WaitableEvent::InitialState::NOT_SIGNALED);
    controller->io_task_runner()->PostTask(
        FROM_HERE, base::Bind(&base::WaitableEvent::Signal, base::Unretained(&lost)));
    lost.Wait();
    // Only the pipe's end is left, for its owner to close.
    EXPECT_EQ(ports_before + 1, controller->node()->GetPortCount()) << "child " << i;
    TetherClose(pipe);
  }
  EXPECT_EQ(ports_before, controller->node()->GetPortCount());
}

}  // namespace
}  // namespace edk
}  // namespace tether
