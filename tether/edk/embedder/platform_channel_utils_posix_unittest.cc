/*
 * Tests the handle type, the channel pair and the socket helpers against real kernel sockets and
 * pipes. The pair tests check ownership and blocking mode, and the transfer tests send through one
 * end and receive from the other in a single thread. The accept tests connect through
 * ListeningSocket, from this process for the same user and from a forked child for another.
 */
#include "tether/edk/embedder/platform_channel_utils_posix.h"

#include <errno.h>
#include <fcntl.h>
#include <pwd.h>
#include <stddef.h>
#include <stdio.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <deque>
#include <vector>

#include "base/posix/eintr_wrapper.h"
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
  // Closing must leave a Mach name as it was, so the port is still 5 afterwards.
  name.CloseIfNecessary();
  EXPECT_EQ(5u, name.port);
}

TEST(PlatformChannelPairTest, PassedEndsStayOpenAndBlockingIsChosen) {
  ScopedPlatformHandle server, client;
  {
    PlatformChannelPair pair(true);
    server = pair.PassServerHandle();
    client = pair.PassClientHandle();
    // The end was already passed out, so the pair has nothing left to give.
    EXPECT_FALSE(pair.PassServerHandle().is_valid());
  }
  ASSERT_TRUE(server.is_valid());
  // F_GETFD fails on a closed descriptor, so this shows that the pair's destructor left the passed
  // end open.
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
    // Only the write end is sent. Dropping the read end keeps one descriptor per round, 128 in all
    // before the received copies double that.
    close(fds[0]);
    sent.push_back(PlatformHandle(fds[1]));
  }
  char byte = 'x';
  // On a stream socket, descriptors need at least one byte of data to travel with.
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
  // Nothing has been sent and block is false, so the call fails at once instead of waiting.
  EXPECT_EQ(-1, PlatformChannelRecvmsg(b.get(), buffer, sizeof(buffer), &received, false));
  EXPECT_EQ(EAGAIN, errno);
  EXPECT_TRUE(received.empty());

  a.reset();
  // With the peer closed, the result is 0 for end of stream, no longer an error.
  EXPECT_EQ(0, PlatformChannelRecvmsg(b.get(), buffer, sizeof(buffer), &received, false));
  // Writing to a socket whose peer is gone fails instead of raising SIGPIPE.
  EXPECT_EQ(-1, PlatformChannelWrite(b.get(), "x", 1));
  EXPECT_EQ(EPIPE, errno);
}

// A listening socket on an abstract address (nothing on disk, open to
// every user).
class ListeningSocket {
 public:
  ListeningSocket() {
    int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    server_.reset(PlatformHandle{listener});
    address_.sun_family = AF_UNIX;
    // Writing starts at index 1 because a leading zero byte marks an abstract address. The process
    // ID and counter keep addresses apart between processes and instances.
    snprintf(address_.sun_path + 1, sizeof(address_.sun_path) - 1, "tether-accept-%d-%d",
             getpid(), next_id_++);
    // An abstract name is as long as the length says, so the unused tail must not be counted. For
    // "tether-accept-12-0" that is the path's offset plus 1 plus 18.
    length_ = offsetof(sockaddr_un, sun_path) + 1 + strlen(address_.sun_path + 1);
    // A failure is only recorded, as gtest's ASSERT macros cannot be used in a constructor; tests
    // check listening().
    listening_ = listener >= 0 &&
                 bind(listener, reinterpret_cast<const sockaddr*>(&address_), length_) == 0 &&
                 listen(listener, 1) == 0;
  }
  bool listening() const { return listening_; }
  PlatformHandle server() const { return server_.get(); }
  // Async-signal-safe, for a forked child.
  int Connect() const {
    int client = socket(AF_UNIX, SOCK_STREAM, 0);
    if (client >= 0 && connect(client, reinterpret_cast<const sockaddr*>(&address_), length_)) {
      close(client);
      return -1;
    }
    return client;
  }

 private:
  static int next_id_;
  ScopedPlatformHandle server_;
  sockaddr_un address_ = {};
  socklen_t length_ = 0;
  bool listening_ = false;
};
int ListeningSocket::next_id_ = 0;

TEST(PlatformChannelUtilsTest, AcceptsAConnectionOfTheSameUser) {
  ListeningSocket listener;
  ASSERT_TRUE(listener.listening());
  // The connection waits in the listener's backlog, so connecting succeeds before anyone accepts
  // and one thread can do both.
  ScopedPlatformHandle client(PlatformHandle{listener.Connect()});
  ASSERT_TRUE(client.is_valid());

  ScopedPlatformHandle accepted;
  EXPECT_TRUE(ServerAcceptConnection(listener.server(), &accepted, true));
  ASSERT_TRUE(accepted.is_valid());
  EXPECT_TRUE(IsNonBlocking(accepted));
}

// A process of another user (here "nobody") is turned away: the accept
// succeeds, the connection is closed, and none is handed out. Unchecked, the
// same connection is kept.
TEST(PlatformChannelUtilsTest, RefusesAConnectionOfAnotherUser) {
  if (geteuid() != 0)
    GTEST_SKIP() << "needs root to act as another user";
  // Looked up before the fork, because getpwnam is not async-signal-safe.
  const passwd* nobody = getpwnam("nobody");
  ASSERT_TRUE(nobody);
  const uid_t uid = nobody->pw_uid;
  const gid_t gid = nobody->pw_gid;
  // User 0 would match the parent, and the refusal would go untested.
  ASSERT_NE(0u, uid);

  for (bool check_peer_user : {true, false}) {
    SCOPED_TRACE(check_peer_user);
    ListeningSocket listener;
    ASSERT_TRUE(listener.listening());
    int done[2];
    ASSERT_EQ(0, pipe(done));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // While the child held its own copy of the write end, its read below would never see end of
      // file.
      close(done[1]);
      // The group goes first: once the user is changed, the process may no longer change its
      // group.
      if (setgid(gid) != 0 || setuid(uid) != 0)
        _exit(2);
      const int client = listener.Connect();
      if (client < 0)
        _exit(3);
      // Stays connected until the parent has looked.
      char c;
      // Blocks until the parent closes the write end, which makes read return 0. Only an
      // interrupted read is repeated.
      while (read(done[0], &c, 1) < 0 && errno == EINTR) {
      }
      // _exit skips the exit handlers and buffered output copied from the parent.
      _exit(0);
    }
    close(done[0]);
    ScopedPlatformHandle accepted;
    // The listener is in blocking mode, so this waits until the child has connected.
    EXPECT_TRUE(ServerAcceptConnection(listener.server(), &accepted, check_peer_user));
    EXPECT_EQ(!check_peer_user, accepted.is_valid());
    // Releases the child; it must come before waitpid, or both processes would wait for each
    // other.
    close(done[1]);
    int status = 0;
    ASSERT_EQ(child, HANDLE_EINTR(waitpid(child, &status, 0)));
    EXPECT_TRUE(WIFEXITED(status));
    // A status of 2 means the child could not change user, 3 that it could not connect.
    EXPECT_EQ(0, WEXITSTATUS(status));
  }
}

}  // namespace
}  // namespace edk
}  // namespace tether
