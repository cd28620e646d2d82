// Two processes talking through their nodes: a message pipe across, a data
// pipe and a shared buffer sent over it.

#include <string.h>

#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/process/launch.h"
#include "base/process/process.h"
#include "base/test/multiprocess_func_list.h"
#include "base/test/test_switches.h"
#include "base/test/test_timeouts.h"
#include "tether/edk/embedder/platform_channel_pair.h"
#include "tether/edk/embedder/entrypoints.h"
#include "tether/edk/system/core.h"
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

TEST(TetherMultiprocessTest, MessagesDataPipeAndSharedBufferCrossProcesses) {
  PlatformChannelPair channel_pair;
  ScopedPlatformHandle client = channel_pair.PassClientHandle();

  base::CommandLine command_line(base::CommandLine::ForCurrentProcess()->GetProgram());
  command_line.AppendSwitchASCII(switches::kTestChildProcess, "TetherMultiprocessChild");
  base::FileHandleMappingVector fd_mappings = {{client.get().handle, kChildChannelFd}};
  base::LaunchOptions options;
  options.fd_mappings = &fd_mappings;
  base::Process child = base::LaunchProcess(command_line, options);
  ASSERT_TRUE(child.IsValid());
  client.reset();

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

}  // namespace
}  // namespace edk
}  // namespace tether
