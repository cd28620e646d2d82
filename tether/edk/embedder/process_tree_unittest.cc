// A tree of real processes joined through the embedder's entry points: the
// test process is the root and broker, children "a" and "b" are invited
// by it, and "g" is invited by "a". Children meet through introductions,
// the grandchild reaches the root over the channel the broker gives it,
// a proxy lost with a dead process is announced by broadcast, and ports
// whose peers die see them closed. The root gives back every descriptor
// the tree took once its children are gone.

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/logging.h"
#include "base/process/launch.h"
#include "base/process/process.h"
#include "base/test/multiprocess_func_list.h"
#include "base/test/test_switches.h"
#include "base/test/test_timeouts.h"
#include "tether/edk/embedder/embedder.h"
#include "tether/edk/embedder/platform_channel_pair.h"
#include "tether/edk/test/open_descriptors.h"
#include "tether/edk/test/test_peer_pipe.h"
#include "tether/public/c/system/functions.h"
#include "gtest/gtest.h"

namespace tether {
namespace edk {
namespace {

// Where a child finds its end of the channel to its parent.
constexpr int kParentChannelFd = 100;
const char kRoleSwitch[] = "process-tree-role";

struct Child {
  base::Process process;
  TetherHandle pipe;
};

// Invites a child process of this executable playing |role|; returns it
// with this side's end of the pipe to it.
Child LaunchChild(const std::string& role) {
  PlatformChannelPair channel;
  ScopedPlatformHandle client = channel.PassClientHandle();
  TetherHandle pipe = CreateMessagePipeToChild("pipe-" + role, "child-" + role);

  base::CommandLine command_line(base::CommandLine::ForCurrentProcess()->GetProgram());
  command_line.AppendSwitchASCII(switches::kTestChildProcess, "TetherProcessTreeChild");
  command_line.AppendSwitchASCII(kRoleSwitch, role);
  base::FileHandleMappingVector fd_mappings = {{client.get().handle, kParentChannelFd}};
  base::LaunchOptions options;
  options.fd_mappings = &fd_mappings;
  base::Process process = base::LaunchProcess(command_line, options);
  CHECK(process.IsValid());
  client.reset();
  ConnectToChild(process.Handle(), channel.PassServerHandle(), "child-" + role);
  return Child{std::move(process), pipe};
}

// Waits until |handle| satisfies |signals|; false when it never can.
bool WaitFor(TetherHandle handle, TetherHandleSignals signals) {
  return TetherWait(handle, signals, TETHER_DEADLINE_INDEFINITE, nullptr) == TETHER_RESULT_OK;
}

// The next message's text, and its handles into |handles|; "closed" once
// the peer is gone.
std::string Read(TetherHandle pipe, std::vector<TetherHandle>* handles = nullptr) {
  if (!WaitFor(pipe, TETHER_HANDLE_SIGNAL_READABLE))
    return "closed";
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

// The one handle a message named |text| brings.
TetherHandle ReadHandle(TetherHandle pipe, const std::string& text) {
  std::vector<TetherHandle> handles;
  CHECK_EQ(text, Read(pipe, &handles));
  CHECK_EQ(1u, handles.size());
  return handles[0];
}

void Write(TetherHandle pipe, const std::string& text, std::vector<TetherHandle> handles = {}) {
  CHECK_EQ(TETHER_RESULT_OK,
           TetherWriteMessage(pipe, text.data(), static_cast<uint32_t>(text.size()),
                              handles.empty() ? nullptr : handles.data(),
                              static_cast<uint32_t>(handles.size()), 0));
}

void CreatePipe(TetherHandle* end0, TetherHandle* end1) {
  CHECK_EQ(TETHER_RESULT_OK, TetherCreateMessagePipe(nullptr, end0, end1));
}

// Child "a": talks to "b" through a pipe end from the root, invites "g",
// and moves a port towards "g" while "g" is stopped, then kills it.
void RunA(TetherHandle parent) {
  TetherHandle to_b = ReadHandle(parent, "to b");
  Write(to_b, "a to b");
  CHECK_EQ("b to a", Read(to_b));
  Write(parent, "a: b answered");

  TetherHandle to_root = ReadHandle(parent, "to root");
  Child g = LaunchChild("g");
  CHECK_EQ("hello from g", Read(g.pipe));
  Write(g.pipe, "to root", {to_root});
  CHECK_EQ("g: ready", Read(g.pipe));

  // "b" and the root hold p and r, whose peers q and s are here; q and s
  // then leave for "g", which is stopped and never takes them, and dies:
  // they die with it as proxies, and only a broadcast can tell the others.
  TetherHandle p, q, r, s;
  CreatePipe(&p, &q);
  CreatePipe(&r, &s);
  Write(to_b, "p", {p});
  CHECK_EQ("b: has p", Read(to_b));
  Write(parent, "r", {r});
  CHECK_EQ("root: has r", Read(parent));
  CHECK_EQ(0, kill(g.process.Handle(), SIGSTOP));
  int status;
  CHECK_EQ(g.process.Handle(), waitpid(g.process.Handle(), &status, WUNTRACED));
  CHECK(WIFSTOPPED(status));
  Write(g.pipe, "q and s", {q, s});
  CHECK_EQ(0, kill(g.process.Handle(), SIGKILL));
  CHECK_EQ(g.process.Handle(), waitpid(g.process.Handle(), &status, 0));
  CHECK_EQ("closed", Read(g.pipe));

  // "b" goes without closing anything: its pipe end here sees it gone.
  CHECK_EQ("closed", Read(to_b));
  Write(parent, "a: b went");
  // Leaves with the pipe open: the root reads it closed by losing this node.
  CHECK_EQ("go", Read(parent));
}

void RunB(TetherHandle parent) {
  TetherHandle to_a = ReadHandle(parent, "to a");
  CHECK_EQ("a to b", Read(to_a));
  Write(to_a, "b to a");

  TetherHandle p = ReadHandle(to_a, "p");
  Write(to_a, "b: has p");
  CHECK(!WaitFor(p, TETHER_HANDLE_SIGNAL_READABLE));
  Write(parent, "b: q went");
  CHECK_EQ("go", Read(parent));
  // Dies with every handle open, as a crashed process would.
  _exit(0);
}

void RunG(TetherHandle parent) {
  TetherHandle to_root = ReadHandle(parent, "to root");
  Write(to_root, "g to root");
  Write(parent, "g: ready");
  // Stopped and killed here.
  Read(parent);
}

MULTIPROCESS_TEST_MAIN(TetherProcessTreeChild) {
  const std::string role = base::CommandLine::ForCurrentProcess()->GetSwitchValueASCII(kRoleSwitch);
  test::EnsureIOTaskRunner();
  ConnectToParent(ScopedPlatformHandle(PlatformHandle(kParentChannelFd)));
  TetherHandle parent = CreateMessagePipeToParent("pipe-" + role);
  Write(parent, "hello from " + role);
  if (role == "a")
    RunA(parent);
  else if (role == "b")
    RunB(parent);
  else
    RunG(parent);
  return 0;
}

TEST(TetherProcessTreeTest, ChildrenMeetThroughTheBrokerAndSeeEachOtherGo) {
  test::EnsureIOTaskRunner();
  // The I/O thread's own descriptors are made once it runs.
  test::RunPostedIOTasks();
  const std::map<int, std::string> open_before = test::OpenDescriptors();
  Child a = LaunchChild("a");
  Child b = LaunchChild("b");
  EXPECT_EQ("hello from a", Read(a.pipe));
  EXPECT_EQ("hello from b", Read(b.pipe));

  // A pipe whose ends go to the two children: they need an introduction.
  TetherHandle to_a, to_b;
  CreatePipe(&to_b, &to_a);
  Write(a.pipe, "to b", {to_b});
  Write(b.pipe, "to a", {to_a});
  EXPECT_EQ("a: b answered", Read(a.pipe));

  // The grandchild's end reaches the root directly once the broker has
  // admitted it as a client.
  TetherHandle to_g, from_g;
  CreatePipe(&to_g, &from_g);
  Write(a.pipe, "to root", {to_g});
  EXPECT_EQ("g to root", Read(from_g));

  std::vector<TetherHandle> handles;
  EXPECT_EQ("r", Read(a.pipe, &handles));
  ASSERT_EQ(1u, handles.size());
  const TetherHandle r = handles[0];
  Write(a.pipe, "root: has r");
  EXPECT_EQ("b: q went", Read(b.pipe));
  EXPECT_EQ("closed", Read(r));
  // The grandchild was killed: the root lost it as a broker client.
  EXPECT_EQ("closed", Read(from_g));
  // The children leave their pipes open: each reads closed here once the
  // root has lost that child, its channel's shutdown posted before.
  Write(b.pipe, "go");
  EXPECT_EQ("closed", Read(b.pipe));
  EXPECT_EQ("a: b went", Read(a.pipe));
  Write(a.pipe, "go");
  EXPECT_EQ("closed", Read(a.pipe));

  for (base::Process* process : {&a.process, &b.process}) {
    int exit_code = -1;
    ASSERT_TRUE(process->WaitForExitWithTimeout(TestTimeouts::action_timeout(), &exit_code));
    EXPECT_EQ(0, exit_code);
  }
  TetherClose(a.pipe);
  TetherClose(b.pipe);
  TetherClose(from_g);
  TetherClose(r);

  // The channels to the children, and what was sent over them, are closed
  // once the shutdowns posted with their losses have run; a later test
  // must not see them close.
  test::RunPostedIOTasks();
  // A child starting anew replaces the log file this process has open.
  EXPECT_EQ(std::vector<std::string>(), test::OpenedSince(open_before, /*deleted_same=*/true));
}

}  // namespace
}  // namespace edk
}  // namespace tether
