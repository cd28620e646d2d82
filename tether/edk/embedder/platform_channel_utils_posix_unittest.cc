#include "tether/edk/embedder/platform_channel_utils_posix.h"

#include <errno.h>
#include <fcntl.h>
#include <stddef.h>
#include <stdio.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <deque>
#include <vector>

#include "tether/edk/embedder/platform_channel_pair.h"
#include "gtest/gtest.h"

namespace tether {
namespace edk {
namespace {

bool IsNonBlocking(const ScopedPlatformHandle& handle) {
  return fcntl(handle.get().handle, F_GETFL) & O_NONBLOCK;
}

TEST(PlatformHandleTest, ValidityAndClosing) {
  PlatformHandle handle;
  EXPECT_FALSE(handle.is_valid());
  handle.CloseIfNecessary();
  EXPECT_FALSE(handle.is_valid());

  PlatformHandle name;
  name.type = PlatformHandle::Type::MACH_NAME;
  name.port = 5;
  EXPECT_TRUE(name.is_valid());
  name.CloseIfNecessary();
  EXPECT_EQ(5u, name.port);
}

TEST(PlatformChannelPairTest, PassedEndsStayOpenAndBlockingIsChosen) {
  ScopedPlatformHandle server, client;
  {
    PlatformChannelPair pair(true);
    server = pair.PassServerHandle();
    client = pair.PassClientHandle();
    EXPECT_FALSE(pair.PassServerHandle().is_valid());
  }
  ASSERT_TRUE(server.is_valid());
  EXPECT_NE(-1, fcntl(server.get().handle, F_GETFD));
  EXPECT_TRUE(IsNonBlocking(server));
  EXPECT_FALSE(IsNonBlocking(client));

  PlatformChannelPair non_blocking;
  EXPECT_TRUE(IsNonBlocking(non_blocking.PassClientHandle()));
}

TEST(PlatformChannelUtilsTest, SendsTheMostDescriptorsInOrder) {
  PlatformChannelPair pair;
  ScopedPlatformHandle a = pair.PassServerHandle();
  ScopedPlatformHandle b = pair.PassClientHandle();

  std::vector<PlatformHandle> sent;
  for (size_t i = 0; i < kPlatformChannelMaxNumHandles; ++i) {
    int fds[2];
    ASSERT_EQ(0, pipe(fds));
    close(fds[0]);
    sent.push_back(PlatformHandle(fds[1]));
  }
  char byte = 'x';
  iovec iov = {&byte, 1};
  ASSERT_EQ(1, PlatformChannelSendmsgWithHandles(a.get(), &iov, 1, sent.data(), sent.size()));

  std::deque<PlatformHandle> received;
  char buffer[16];
  ASSERT_EQ(1, PlatformChannelRecvmsg(b.get(), buffer, sizeof(buffer), &received, false));
  ASSERT_EQ(sent.size(), received.size());
  for (size_t i = 0; i < sent.size(); ++i) {
    // The same pipe, so the same inode, in the same position.
    struct stat sent_stat, received_stat;
    ASSERT_EQ(0, fstat(sent[i].handle, &sent_stat));
    ASSERT_EQ(0, fstat(received[i].handle, &received_stat));
    EXPECT_EQ(sent_stat.st_ino, received_stat.st_ino) << i;
    sent[i].CloseIfNecessary();
    received[i].CloseIfNecessary();
  }
}

TEST(PlatformChannelUtilsTest, EmptyAndClosedSockets) {
  PlatformChannelPair pair;
  ScopedPlatformHandle a = pair.PassServerHandle();
  ScopedPlatformHandle b = pair.PassClientHandle();
  std::deque<PlatformHandle> received;
  char buffer[16];
  EXPECT_EQ(-1, PlatformChannelRecvmsg(b.get(), buffer, sizeof(buffer), &received, false));
  EXPECT_EQ(EAGAIN, errno);
  EXPECT_TRUE(received.empty());

  a.reset();
  EXPECT_EQ(0, PlatformChannelRecvmsg(b.get(), buffer, sizeof(buffer), &received, false));
  // Writing to a socket whose peer is gone fails instead of raising SIGPIPE.
  EXPECT_EQ(-1, PlatformChannelWrite(b.get(), "x", 1));
  EXPECT_EQ(EPIPE, errno);
}

TEST(PlatformChannelUtilsTest, AcceptsAConnectionOfTheSameUser) {
  int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  ScopedPlatformHandle server(PlatformHandle{listener});
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  // An abstract address: nothing on disk.
  snprintf(address.sun_path + 1, sizeof(address.sun_path) - 1, "tether-accept-%d", getpid());
  socklen_t length = offsetof(sockaddr_un, sun_path) + 1 + strlen(address.sun_path + 1);
  ASSERT_EQ(0, bind(listener, reinterpret_cast<sockaddr*>(&address), length));
  ASSERT_EQ(0, listen(listener, 1));

  int client = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_EQ(0, connect(client, reinterpret_cast<sockaddr*>(&address), length));
  ScopedPlatformHandle client_handle(PlatformHandle{client});

  ScopedPlatformHandle accepted;
  EXPECT_TRUE(ServerAcceptConnection(server.get(), &accepted, true));
  ASSERT_TRUE(accepted.is_valid());
  EXPECT_TRUE(IsNonBlocking(accepted));
}

}  // namespace
}  // namespace edk
}  // namespace tether
