/*
 * Runs both socket classes over real connected pairs within one process. The plain socket is
 * checked for whole transfers, peeking, closing and the deadline of a timed receive; the
 * cancelable one for releasing a reader, refusing a send when full and finishing a send that has
 * begun. Where a second thread reads, its result is looked at only after join().
 */
#include "base/sync_socket.h"

#include <fcntl.h>
#include <sys/socket.h>

#include <string>
#include <thread>
#include <vector>

#include "gtest/gtest.h"

namespace base {
namespace {

TEST(SyncSocketTest, SendReceivePeek) {
  SyncSocket a, b;
  ASSERT_TRUE(SyncSocket::CreatePair(&a, &b));
  EXPECT_EQ(0u, b.Peek());
  uint32_t index = 0x01020304;
  EXPECT_EQ(sizeof(index), a.Send(&index, sizeof(index)));
  EXPECT_EQ(sizeof(index), a.Send(&index, sizeof(index)));
  // Peek() counts bytes, not messages: two 4-byte sends give 8, and the stream keeps no boundary
  // between them.
  EXPECT_EQ(8u, b.Peek());
  uint32_t received = 0;
  EXPECT_EQ(sizeof(received), b.Receive(&received, sizeof(received)));
  EXPECT_EQ(index, received);

  SyncSocket::TransitDescriptor descriptor;
  EXPECT_TRUE(b.PrepareTransitDescriptor(GetCurrentProcessHandle(), &descriptor));
  EXPECT_EQ(b.handle(), SyncSocket::UnwrapHandle(descriptor));
  EXPECT_FALSE(descriptor.auto_close);
}

TEST(SyncSocketTest, ClosedPeer) {
  SyncSocket a, b;
  ASSERT_TRUE(SyncSocket::CreatePair(&a, &b));
  EXPECT_TRUE(a.Close());
  // The first Close() reset the handle to kInvalidHandle, so this one skips close() and cannot hit
  // a descriptor number reused since.
  EXPECT_TRUE(a.Close());
  EXPECT_EQ(SyncSocket::kInvalidHandle, a.handle());
  char buf[4];
  EXPECT_EQ(0u, b.Receive(buf, sizeof(buf)));
  // No SIGPIPE: the send just fails.
  EXPECT_EQ(0u, b.Send("abcd", 4));
}

TEST(SyncSocketTest, ReceiveWithTimeout) {
  SyncSocket a, b;
  ASSERT_TRUE(SyncSocket::CreatePair(&a, &b));
  char buf[4];
  TimeTicks start = TimeTicks::Now();
  EXPECT_EQ(0u, b.ReceiveWithTimeout(buf, sizeof(buf), TimeDelta::FromMilliseconds(50)));
  EXPECT_GE(TimeTicks::Now() - start, TimeDelta::FromMilliseconds(50));

  // Half a message, and no more coming: the half is returned at the deadline.
  EXPECT_EQ(2u, a.Send("xy", 2));
  // The first pass reads min(2, 4) = 2 bytes, then the loop polls for the other 2 until the 50 ms
  // are used up.
  EXPECT_EQ(2u, b.ReceiveWithTimeout(buf, sizeof(buf), TimeDelta::FromMilliseconds(50)));
  EXPECT_EQ("xy", std::string(buf, 2));

  EXPECT_EQ(4u, a.Send("full", 4));
  EXPECT_EQ(4u, b.ReceiveWithTimeout(buf, sizeof(buf), TimeDelta::FromMilliseconds(500)));
  EXPECT_EQ("full", std::string(buf, 4));
}

TEST(SyncSocketDeathTest, TimeoutOutOfRange) {
  SyncSocket a, b;
  ASSERT_TRUE(SyncSocket::CreatePair(&a, &b));
  char buf[4];
  // The upper bound is exclusive: 1,000,000 microseconds is not below 1,000,000. The message comes
  // from a DCHECK, so the test needs a build that has them on.
  EXPECT_DEATH(b.ReceiveWithTimeout(buf, sizeof(buf), TimeDelta::FromSeconds(1)),
               "timeout.InMicroseconds\\(\\) < ");
  EXPECT_DEATH(b.ReceiveWithTimeout(buf, sizeof(buf), TimeDelta()),
               "timeout.InMicroseconds\\(\\) > 0");
}

TEST(CancelableSyncSocketTest, ShutdownReleasesBlockedReader) {
  CancelableSyncSocket a, b;
  ASSERT_TRUE(CancelableSyncSocket::CreatePair(&a, &b));
  size_t result = 1;
  std::thread reader([&] {
    char buf[4];
    result = b.Receive(buf, sizeof(buf));
  });
  // It does not matter whether the reader is already blocked: a receive begun after the shutdown
  // meets end of stream and returns 0 too.
  EXPECT_TRUE(b.Shutdown());
  reader.join();
  EXPECT_EQ(0u, result);
}

TEST(CancelableSyncSocketTest, SendIntoFullSocketFailsAtOnce) {
  CancelableSyncSocket a, b;
  ASSERT_TRUE(CancelableSyncSocket::CreatePair(&a, &b));
  const int flags_before = fcntl(a.handle(), F_GETFL);
  // Fill the socket with whole 4-byte messages until one is refused.
  uint32_t index = 0;
  size_t sent_messages = 0;
  while (a.Send(&index, sizeof(index)) == sizeof(index)) {
    ++index;
    ++sent_messages;
  }
  EXPECT_GT(sent_messages, 0u);
  // Send() switches O_NONBLOCK on for its own duration, and must restore the flags after the
  // refused send as well.
  EXPECT_EQ(flags_before, fcntl(a.handle(), F_GETFL));

  // Every refused send left nothing behind: the stream holds whole indices
  // in order.
  EXPECT_EQ(sent_messages * sizeof(index), b.Peek());
  for (uint32_t expected = 0; expected < sent_messages; ++expected) {
    uint32_t received;
    ASSERT_EQ(sizeof(received), b.Receive(&received, sizeof(received)));
    ASSERT_EQ(expected, received);
  }
}

TEST(CancelableSyncSocketTest, LargeSendIsNeverTorn) {
  CancelableSyncSocket a, b;
  ASSERT_TRUE(CancelableSyncSocket::CreatePair(&a, &b));
  int small = 4096;
  setsockopt(a.handle(), SOL_SOCKET, SO_SNDBUF, &small, sizeof(small));
  // Larger than the send buffer: it goes out in parts, the last of which
  // must wait until the reader makes room.
  std::vector<char> message(256 * 1024, 'm');
  std::vector<char> received(message.size());
  size_t got = 0;
  // The reader has to be started before the send: once part of the message is out, SendHelper()
  // polls for room with no time limit.
  std::thread reader([&] { got = b.Receive(received.data(), received.size()); });
  size_t sent = a.Send(message.data(), message.size());
  EXPECT_EQ(message.size(), sent);
  if (sent == 0)
    b.Shutdown();  // Don't leave the reader waiting.
  reader.join();
  EXPECT_EQ(message.size(), got);
  EXPECT_EQ(message, received);
}

}  // namespace
}  // namespace base
