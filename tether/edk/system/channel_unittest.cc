#include "tether/edk/system/channel.h"

#include <errno.h>
#include <fcntl.h>
#include <malloc.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <deque>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "base/bind.h"
#include "base/synchronization/lock.h"
#include "base/synchronization/waitable_event.h"
#include "base/posix/eintr_wrapper.h"
#include "tether/edk/embedder/platform_channel_pair.h"
#include "tether/edk/embedder/platform_channel_utils_posix.h"
#include "tether/edk/test/test_io_thread.h"
#include "gtest/gtest.h"

namespace tether {
namespace edk {

namespace {

using MessageType = Channel::Message::Header::MessageType;

std::string PayloadString(const Channel::Message& message) {
  return std::string(static_cast<const char*>(message.payload()), message.payload_size());
}

Channel::MessagePtr MakeMessage(const std::string& payload, size_t max_handles = 0) {
  Channel::MessagePtr message = Channel::Message::Create(payload.size(), max_handles);
  if (!payload.empty())
    memcpy(message->mutable_payload(), payload.data(), payload.size());
  return message;
}

std::vector<char> Serialize(const Channel::Message& message) {
  const char* data = static_cast<const char*>(message.data());
  return std::vector<char>(data, data + message.data_num_bytes());
}

// Records what a channel dispatches.
class RecordingDelegate : public Channel::Delegate {
 public:
  void OnChannelMessage(const void* payload,
                        size_t payload_size,
                        ScopedPlatformHandleVectorPtr handles) override {
    base::AutoLock lock(lock_);
    payloads_.emplace_back(static_cast<const char*>(payload), payload_size);
    if (handles) {
      for (PlatformHandle& handle : *handles)
        handles_.emplace_back(handle);
      handles->clear();
    }
    if (payloads_.size() >= awaited_messages_)
      message_event_.Signal();
  }
  void OnChannelError() override { error_event_.Signal(); }

  void ExpectMessages(size_t count) {
    base::AutoLock lock(lock_);
    awaited_messages_ = count;
    if (payloads_.size() >= count)
      message_event_.Signal();
  }
  void WaitForMessages() { message_event_.Wait(); }
  void WaitForError() { error_event_.Wait(); }
  bool HasError() { return error_event_.IsSignaled(); }

  std::vector<std::string> payloads() {
    base::AutoLock lock(lock_);
    return payloads_;
  }
  std::vector<ScopedPlatformHandle>& handles() { return handles_; }

 private:
  base::Lock lock_;
  std::vector<std::string> payloads_;
  std::vector<ScopedPlatformHandle> handles_;
  size_t awaited_messages_ = SIZE_MAX;
  base::WaitableEvent message_event_{base::WaitableEvent::ResetPolicy::AUTOMATIC,
                                     base::WaitableEvent::InitialState::NOT_SIGNALED};
  base::WaitableEvent error_event_{base::WaitableEvent::ResetPolicy::MANUAL,
                                   base::WaitableEvent::InitialState::NOT_SIGNALED};
};

// Only the base class's framing, fed by hand.
class FramingChannel : public Channel {
 public:
  explicit FramingChannel(Delegate* delegate) : Channel(delegate) {}

  // Feeds |bytes| as one read; returns OnReadComplete's result.
  bool Feed(const std::vector<char>& bytes, size_t* hint) {
    size_t capacity = bytes.size();
    char* buffer = GetReadBuffer(&capacity);
    memcpy(buffer, bytes.data(), bytes.size());
    return OnReadComplete(bytes.size(), hint);
  }

  void Start() override {}
  void ShutDownImpl() override {}
  void Write(MessagePtr) override {}
  void LeakHandle() override {}
  bool GetReadPlatformHandles(size_t,
                              const void*,
                              size_t,
                              ScopedPlatformHandleVectorPtr*) override {
    return false;
  }

 private:
  ~FramingChannel() override {}
};

TEST(ChannelMessageTest, ExtraHeaderHasRoomForItsHandles) {
  const struct {
    size_t max_handles;
    size_t num_header_bytes;
  } kCases[] = {{0, 16}, {1, 24}, {2, 32}, {128, 792}};
  for (const auto& c : kCases) {
    Channel::MessagePtr message = MakeMessage("abc", c.max_handles);
    EXPECT_EQ(c.num_header_bytes, message->header()->num_header_bytes);
    EXPECT_EQ(c.num_header_bytes + 3, message->data_num_bytes());
    EXPECT_EQ(c.num_header_bytes - 16, message->extra_header_size());
    EXPECT_EQ("abc", PayloadString(*message));
    EXPECT_FALSE(message->has_handles());
  }
}

// A message built on its own, on the stack or the heap, has the bytes of
// one built in a single block, and rebuilds from them.
TEST(ChannelMessageTest, BuiltOnItsOwnItHasTheSameBytes) {
  const struct {
    std::string payload;
    size_t max_handles;
    MessageType type;
  } kCases[] = {{"", 0, MessageType::NORMAL},
                {"abc", 0, MessageType::NORMAL},
                {"with room", 3, MessageType::NORMAL},
                {std::string(5000, 'x'), 1, MessageType::NORMAL},
                {std::string("\x07\0\0\0", 4), 0, MessageType::HANDLES_SENT}};
  for (const auto& c : kCases) {
    Channel::MessagePtr in_one_block =
        Channel::Message::Create(c.payload.size(), c.max_handles, c.type);
    Channel::Message on_stack(c.payload.size(), c.max_handles, c.type);
    Channel::MessagePtr on_heap(new Channel::Message(c.payload.size(), c.max_handles, c.type));
    for (Channel::Message* message : {in_one_block.get(), &on_stack, on_heap.get()}) {
      if (!c.payload.empty())
        memcpy(message->mutable_payload(), c.payload.data(), c.payload.size());
    }
    const std::vector<char> bytes = Serialize(*in_one_block);
    EXPECT_EQ(bytes, Serialize(on_stack)) << c.payload.size();
    EXPECT_EQ(bytes, Serialize(*on_heap)) << c.payload.size();
    EXPECT_EQ(c.type, on_stack.header()->message_type);

    Channel::MessagePtr rebuilt =
        Channel::Message::Deserialize(on_stack.data(), on_stack.data_num_bytes());
    ASSERT_TRUE(rebuilt);
    EXPECT_EQ(c.payload, PayloadString(*rebuilt));
    EXPECT_EQ(c.max_handles > 0, rebuilt->extra_header_size() > 0);
  }
}

TEST(ChannelMessageTest, DeserializeAcceptsOnlyWhatASenderBuilds) {
  std::vector<char> plain = Serialize(*MakeMessage("payload"));
  Channel::MessagePtr with_handle = MakeMessage("p", 1);
  ScopedPlatformHandleVectorPtr handles(new PlatformHandleVector(1));
  (*handles)[0].type = PlatformHandle::Type::MACH_NAME;
  (*handles)[0].port = 7;
  with_handle->SetHandles(std::move(handles));
  std::vector<char> one_handle = Serialize(*with_handle);

  Channel::MessagePtr message = Channel::Message::Deserialize(plain.data(), plain.size());
  ASSERT_TRUE(message);
  EXPECT_EQ("payload", PayloadString(*message));
  message = Channel::Message::Deserialize(one_handle.data(), one_handle.size());
  ASSERT_TRUE(message);
  EXPECT_EQ(1u, message->num_handles());
  EXPECT_EQ(0, memcmp(message->extra_header(), with_handle->extra_header(), 8));

  // Header sizes no sender makes, a handle count beyond the room, and a
  // length that differs from the declared one.
  auto patched = [](std::vector<char> bytes, size_t offset, uint16_t value) {
    memcpy(bytes.data() + offset, &value, sizeof(value));
    return bytes;
  };
  std::vector<char> truncated(plain.begin(), plain.end() - 1);
  for (const std::vector<char>& bytes :
       {patched(plain, 4, 17), patched(plain, 4, 18), patched(one_handle, 6, 2),
        patched(plain, 6, 1), truncated, std::vector<char>(plain.begin(), plain.begin() + 15)}) {
    EXPECT_FALSE(Channel::Message::Deserialize(bytes.data(), bytes.size()));
  }
}

TEST(ChannelMessageTest, TakeHandlesForTransportKeepsMachPortsDeclared) {
  int fds[2];
  ASSERT_EQ(0, pipe(fds));
  Channel::MessagePtr message = MakeMessage("", 3);
  ScopedPlatformHandleVectorPtr handles(new PlatformHandleVector(3));
  (*handles)[0] = PlatformHandle(fds[0]);
  (*handles)[1].type = PlatformHandle::Type::MACH;
  (*handles)[1].port = 42;
  (*handles)[2] = PlatformHandle(fds[1]);
  message->SetHandles(std::move(handles));
  EXPECT_TRUE(message->has_mach_ports());

  ScopedPlatformHandleVectorPtr descriptors = message->TakeHandlesForTransport();
  ASSERT_EQ(2u, descriptors->size());
  EXPECT_EQ(fds[0], (*descriptors)[0].handle);
  EXPECT_EQ(fds[1], (*descriptors)[1].handle);
  EXPECT_EQ(3u, message->num_handles());

  Channel::Message::MachPortsExtraHeader ports_header;
  Channel::Message::MachPortsEntry entry;
  const char* extra = static_cast<const char*>(message->extra_header());
  memcpy(&ports_header, extra, sizeof(ports_header));
  memcpy(&entry, extra + sizeof(ports_header), sizeof(entry));
  // Copied out: the packed fields are not aligned.
  uint16_t num_ports = ports_header.num_ports, index = entry.index;
  uint32_t mach_port = entry.mach_port;
  EXPECT_EQ(1u, num_ports);
  EXPECT_EQ(1u, index);
  EXPECT_EQ(42u, mach_port);
}

class ChannelFramingTest : public testing::Test {
 protected:
  ChannelFramingTest() : channel_(new FramingChannel(&delegate_)) {}

  RecordingDelegate delegate_;
  scoped_refptr<FramingChannel> channel_;
};

TEST_F(ChannelFramingTest, DispatchesWholeMessagesAndAsksForTheMissingBytes) {
  std::vector<char> first = Serialize(*MakeMessage("first"));
  std::vector<char> second = Serialize(*MakeMessage("second"));
  std::vector<char> both = first;
  // Each message starts 8-byte aligned in the sender's stream.
  both.insert(both.end(), second.begin(), second.end());

  size_t hint = 99;
  EXPECT_TRUE(channel_->Feed(both, &hint));
  EXPECT_EQ(0u, hint);
  EXPECT_EQ((std::vector<std::string>{"first", "second"}), delegate_.payloads());

  // Split: the hint asks for exactly the rest.
  std::vector<char> big = Serialize(*MakeMessage(std::string(100000, 'x')));
  EXPECT_TRUE(channel_->Feed(std::vector<char>(big.begin(), big.begin() + 15), &hint));
  EXPECT_EQ(4096u, hint);
  EXPECT_TRUE(channel_->Feed(std::vector<char>(big.begin() + 15, big.begin() + 1000), &hint));
  EXPECT_EQ(big.size() - 1000, hint);
  EXPECT_TRUE(channel_->Feed(std::vector<char>(big.begin() + 1000, big.end()), &hint));
  EXPECT_EQ(0u, hint);
  ASSERT_EQ(3u, delegate_.payloads().size());
  EXPECT_EQ(100000u, delegate_.payloads()[2].size());
}

TEST_F(ChannelFramingTest, MalformedSizesFailTheRead) {
  auto header = [](uint32_t num_bytes, uint16_t num_header_bytes) {
    std::vector<char> bytes(16, 0);
    memcpy(bytes.data(), &num_bytes, 4);
    memcpy(bytes.data() + 4, &num_header_bytes, 2);
    return bytes;
  };
  const struct {
    uint32_t num_bytes;
    uint16_t num_header_bytes;
    bool ok;
  } kCases[] = {
      {15, 16, false}, {268435457, 16, false}, {16, 8, false}, {16, 17, false},
      {268435456, 16, true},  // waits for the rest
  };
  for (const auto& c : kCases) {
    scoped_refptr<FramingChannel> channel(new FramingChannel(&delegate_));
    size_t hint = 0;
    EXPECT_EQ(c.ok, channel->Feed(header(c.num_bytes, c.num_header_bytes), &hint))
        << c.num_bytes << " " << c.num_header_bytes;
  }
}

TEST_F(ChannelFramingTest, AfterShutDownMessagesAreConsumedNotDelivered) {
  channel_->ShutDown();
  size_t hint = 0;
  EXPECT_TRUE(channel_->Feed(Serialize(*MakeMessage("dropped")), &hint));
  EXPECT_TRUE(delegate_.payloads().empty());
  EXPECT_EQ(4096u, hint);
}

// Two channels over a socket pair on an I/O thread.
class ChannelPosixTest : public testing::Test {
 protected:
  ChannelPosixTest() {
    PlatformChannelPair pair;
    ScopedPlatformHandle a_handle = pair.PassServerHandle();
    a_fd_ = a_handle.get().handle;
    a_ = Channel::Create(&a_delegate_, std::move(a_handle), io_thread_.task_runner());
    b_ = Channel::Create(&b_delegate_, pair.PassClientHandle(), io_thread_.task_runner());
    a_->Start();
    b_->Start();
  }
  ~ChannelPosixTest() override {
    a_->ShutDown();
    b_->ShutDown();
    // Let the shutdowns run before the thread goes.
    io_thread_.PostTaskAndWait(base::Bind(&base::DoNothing));
  }

  test::TestIOThread io_thread_;
  RecordingDelegate a_delegate_;
  RecordingDelegate b_delegate_;
  scoped_refptr<Channel> a_;
  scoped_refptr<Channel> b_;
  int a_fd_ = -1;
};

bool IsOpen(int fd) {
  return fcntl(fd, F_GETFD) != -1;
}

TEST_F(ChannelPosixTest, LargeMessagesAndDescriptorsArriveInOrder) {
  int fds[2];
  ASSERT_EQ(0, pipe(fds));
  b_delegate_.ExpectMessages(3);
  a_->Write(MakeMessage(std::string(1 << 20, 'L')));
  Channel::MessagePtr with_fd = MakeMessage("fd", 1);
  with_fd->SetHandles(ScopedPlatformHandleVectorPtr(new PlatformHandleVector{PlatformHandle(fds[1])}));
  a_->Write(std::move(with_fd));
  a_->Write(MakeMessage("ping"));
  b_delegate_.WaitForMessages();

  std::vector<std::string> payloads = b_delegate_.payloads();
  ASSERT_EQ(3u, payloads.size());
  EXPECT_EQ(std::string(1 << 20, 'L'), payloads[0]);
  EXPECT_EQ("fd", payloads[1]);
  ASSERT_EQ(1u, b_delegate_.handles().size());

  // The received descriptor is the pipe's write end.
  ASSERT_EQ(1, write(b_delegate_.handles()[0].get().handle, "!", 1));
  char c = 0;
  ASSERT_EQ(1, read(fds[0], &c, 1));
  EXPECT_EQ('!', c);
  close(fds[0]);

  // The sender keeps its copy until the acknowledgement comes back, which
  // it reads before any later reply.
  a_delegate_.ExpectMessages(1);
  b_->Write(MakeMessage("pong"));
  a_delegate_.WaitForMessages();
  EXPECT_FALSE(IsOpen(fds[1]));
}

TEST_F(ChannelPosixTest, AcknowledgementOfAnUnknownDescriptorIsAnError) {
  uint32_t bogus = 12345;
  Channel::MessagePtr ack =
      Channel::Message::Create(sizeof(bogus), 0, MessageType::HANDLES_SENT_ACK);
  memcpy(ack->mutable_payload(), &bogus, sizeof(bogus));
  b_->Write(std::move(ack));
  a_delegate_.WaitForError();
}

TEST_F(ChannelPosixTest, LeakedHandleStaysOpenAfterShutDown) {
  io_thread_.PostTaskAndWait(base::Bind(&Channel::LeakHandle, a_));
  a_->ShutDown();
  io_thread_.PostTaskAndWait(base::Bind(&base::DoNothing));
  EXPECT_TRUE(IsOpen(a_fd_));
  close(a_fd_);
}

TEST(ChannelPosixReadTest, DeclaringMoreHandlesThanAMessageCarriesIsAnError) {
  test::TestIOThread io_thread;
  PlatformChannelPair pair;
  RecordingDelegate delegate;
  scoped_refptr<Channel> channel =
      Channel::Create(&delegate, pair.PassServerHandle(), io_thread.task_runner());
  channel->Start();

  // 129 handles, with an extra header large enough to list them.
  const uint16_t num_handles = 129;
  const uint16_t num_header_bytes = 16 + 776 + 8;
  std::vector<char> bytes(num_header_bytes, 0);
  uint32_t num_bytes = num_header_bytes;
  memcpy(bytes.data(), &num_bytes, 4);
  memcpy(bytes.data() + 4, &num_header_bytes, 2);
  memcpy(bytes.data() + 6, &num_handles, 2);
  ScopedPlatformHandle peer = pair.PassClientHandle();
  ASSERT_EQ(static_cast<ssize_t>(bytes.size()),
            write(peer.get().handle, bytes.data(), bytes.size()));
  delegate.WaitForError();
  channel->ShutDown();
  io_thread.PostTaskAndWait(base::Bind(&base::DoNothing));
}

// A channel over one end of a socket pair, the test holding the other.
class ChannelPosixRawPeerTest : public testing::Test {
 protected:
  ChannelPosixRawPeerTest() {
    PlatformChannelPair pair;
    channel_ = Channel::Create(&delegate_, pair.PassServerHandle(), io_thread_.task_runner());
    peer_ = pair.PassClientHandle();
    channel_->Start();
  }
  ~ChannelPosixRawPeerTest() override {
    channel_->ShutDown();
    io_thread_.PostTaskAndWait(base::Bind(&base::DoNothing));
  }

  // Sends |bytes| with the write ends of fresh pipes attached, keeping the
  // read ends: each reads end of file once the channel has closed its copy.
  void SendWithDescriptors(const std::vector<char>& bytes, size_t num_fds) {
    std::vector<PlatformHandle> write_ends;
    for (size_t i = 0; i < num_fds; ++i) {
      int fds[2];
      ASSERT_EQ(0, pipe(fds));
      read_ends_.emplace_back(PlatformHandle(fds[0]));
      write_ends.emplace_back(fds[1]);
    }
    iovec iov = {const_cast<char*>(bytes.data()), bytes.size()};
    ASSERT_EQ(static_cast<ssize_t>(bytes.size()),
              PlatformChannelSendmsgWithHandles(peer_.get(), &iov, 1, write_ends.data(),
                                                write_ends.size()));
    for (PlatformHandle& handle : write_ends)
      handle.CloseIfNecessary();
  }

  // Blocks until the descriptors sent from the |first|th on are closed.
  void ExpectReadEndsSeeEndOfFile(size_t first = 0) {
    for (size_t i = first; i < read_ends_.size(); ++i) {
      char c;
      EXPECT_EQ(0, HANDLE_EINTR(read(read_ends_[i].get().handle, &c, 1))) << i;
    }
  }

  test::TestIOThread io_thread_;
  RecordingDelegate delegate_;
  scoped_refptr<Channel> channel_;
  ScopedPlatformHandle peer_;
  std::vector<ScopedPlatformHandle> read_ends_;
};

// Descriptors travel with a message's first bytes: a message read whole
// without those it declares is an error, not a wait for more.
TEST_F(ChannelPosixRawPeerTest, DeclaredDescriptorsThatDoNotComeAreAnError) {
  Channel::MessagePtr message = MakeMessage("two", 2);
  int fds[2];
  ASSERT_EQ(0, pipe(fds));
  message->SetHandles(ScopedPlatformHandleVectorPtr(
      new PlatformHandleVector{PlatformHandle(fds[0]), PlatformHandle(fds[1])}));
  const std::vector<char> bytes = Serialize(*message);
  // One of the two comes.
  SendWithDescriptors(bytes, 1);
  delegate_.WaitForError();
  EXPECT_TRUE(delegate_.payloads().empty());
}

// Descriptors beyond those the messages declare are closed at once and end
// the connection.
TEST_F(ChannelPosixRawPeerTest, UndeclaredDescriptorsAreClosedAndAnError) {
  SendWithDescriptors(Serialize(*MakeMessage("none")), 3);
  delegate_.WaitForError();
  ExpectReadEndsSeeEndOfFile();
}

TEST_F(ChannelPosixRawPeerTest, DescriptorsBeyondAMessagesCountAreAnError) {
  Channel::MessagePtr message = MakeMessage("one", 1);
  int fds[2];
  ASSERT_EQ(0, pipe(fds));
  close(fds[1]);
  message->SetHandles(
      ScopedPlatformHandleVectorPtr(new PlatformHandleVector{PlatformHandle(fds[0])}));
  SendWithDescriptors(Serialize(*message), 4);
  delegate_.WaitForError();
  // The one the message declared was delivered with it; the rest closed.
  ASSERT_EQ(1u, delegate_.handles().size());
  ExpectReadEndsSeeEndOfFile(1);
}

// A burst is read many messages at a time into one buffer: messages of
// every length, so of every alignment in it, split anywhere by the reads,
// arrive whole and in order, small ones among large ones.
TEST_F(ChannelPosixRawPeerTest, ABurstOfEveryAlignmentArrivesWholeAndInOrder) {
  const size_t kSizes[] = {1, 7, 64, 4090, 4097, 13, 70001, 0, 5, 100003, 4200, 3};
  const size_t kMessages = 240;
  std::vector<std::string> sent;
  std::vector<char> stream;
  for (size_t i = 0; i < kMessages; ++i) {
    sent.push_back(std::string(kSizes[i % std::size(kSizes)], static_cast<char>('a' + i % 26)));
    const std::vector<char> bytes = Serialize(*MakeMessage(sent.back()));
    stream.insert(stream.end(), bytes.begin(), bytes.end());
  }
  delegate_.ExpectMessages(kMessages);
  const int flags = fcntl(peer_.get().handle, F_GETFL);
  ASSERT_EQ(0, fcntl(peer_.get().handle, F_SETFL, flags & ~O_NONBLOCK));
  for (size_t at = 0; at < stream.size();) {
    const ssize_t n = HANDLE_EINTR(write(peer_.get().handle, stream.data() + at, stream.size() - at));
    ASSERT_GT(n, 0);
    at += static_cast<size_t>(n);
  }
  delegate_.WaitForMessages();
  EXPECT_EQ(sent, delegate_.payloads());
  EXPECT_FALSE(delegate_.HasError());
}

// Messages queued behind a full socket leave in order once it drains, many
// to one write, and one with a descriptor is followed at once by the
// HANDLES_SENT that lists it.
TEST_F(ChannelPosixRawPeerTest, QueuedMessagesLeaveInOrderWithTheirDescriptors) {
  const size_t kLarge = 4 << 20;
  const int kSmall = 200, kWithDescriptor = 120;
  channel_->Write(MakeMessage(std::string(kLarge, 'L')));
  int fds[2];
  ASSERT_EQ(0, pipe(fds));
  close(fds[0]);
  for (int i = 0; i < kSmall; ++i) {
    Channel::MessagePtr message = MakeMessage(std::to_string(i), i == kWithDescriptor ? 1 : 0);
    if (i == kWithDescriptor) {
      message->SetHandles(
          ScopedPlatformHandleVectorPtr(new PlatformHandleVector{PlatformHandle(fds[1])}));
    }
    channel_->Write(std::move(message));
  }

  // This end reads with blocking calls.
  const int flags = fcntl(peer_.get().handle, F_GETFL);
  ASSERT_EQ(0, fcntl(peer_.get().handle, F_SETFL, flags & ~O_NONBLOCK));
  std::deque<PlatformHandle> received;
  auto read_exactly = [&](size_t size) {
    std::vector<char> bytes(size);
    for (size_t got = 0; got < size;) {
      ssize_t n = PlatformChannelRecvmsg(peer_.get(), bytes.data() + got, size - got, &received,
                                         true);
      if (n <= 0)
        return std::vector<char>();
      got += static_cast<size_t>(n);
    }
    return bytes;
  };
  std::vector<std::pair<MessageType, std::string>> frames;
  while (frames.size() < static_cast<size_t>(kSmall) + 2) {
    std::vector<char> header = read_exactly(sizeof(Channel::Message::Header));
    ASSERT_FALSE(header.empty());
    Channel::Message::Header h;
    memcpy(&h, header.data(), sizeof(h));
    std::vector<char> rest = read_exactly(h.num_bytes - sizeof(h));
    ASSERT_EQ(h.num_bytes - sizeof(h), rest.size());
    const size_t extra = h.num_header_bytes - sizeof(h);
    frames.emplace_back(h.message_type, std::string(rest.begin() + extra, rest.end()));
  }
  EXPECT_EQ(std::string(kLarge, 'L'), frames[0].second);
  size_t at = 1;
  for (int i = 0; i < kSmall; ++i, ++at) {
    ASSERT_EQ(MessageType::NORMAL, frames[at].first) << at;
    EXPECT_EQ(std::to_string(i), frames[at].second);
    if (i == kWithDescriptor) {
      ++at;
      EXPECT_EQ(MessageType::HANDLES_SENT, frames[at].first);
      EXPECT_EQ(sizeof(int), frames[at].second.size());
    }
  }
  ASSERT_EQ(1u, received.size());
  received.front().CloseIfNecessary();
}

// What the socket cannot take is queued, but not without end: a peer that
// never reads is dropped with an error once a quarter gigabyte waits.
TEST_F(ChannelPosixRawPeerTest, APeerThatNeverReadsIsDropped) {
  const size_t kMessageBytes = 16 * 1024 * 1024;
  for (int i = 0; i < 18; ++i)
    channel_->Write(MakeMessage(std::string(kMessageBytes, 'x')));
  delegate_.WaitForError();
}

// Channels whose peers never read, over sockets that take next to nothing,
// with small caps on what they may queue.
class ChannelQueueLimitTest : public testing::Test {
 protected:
  static constexpr size_t kPerChannel = 256 * 1024;
  static constexpr size_t kNodeWide = 1024 * 1024;

  ChannelQueueLimitTest() { Channel::SetQueueLimitsForTesting(kPerChannel, kNodeWide); }
  ~ChannelQueueLimitTest() override {
    for (auto& channel : channels_)
      channel->ShutDown();
    io_thread_.PostTaskAndWait(base::Bind(&base::DoNothing));
    Channel::SetQueueLimitsForTesting(0, 0);
  }

  Channel* AddChannel() {
    PlatformChannelPair pair;
    ScopedPlatformHandle handle = pair.PassServerHandle();
    int size = 4096;
    EXPECT_EQ(0, setsockopt(handle.get().handle, SOL_SOCKET, SO_SNDBUF, &size, sizeof(size)));
    fds_.push_back(handle.get().handle);
    delegates_.emplace_back(new RecordingDelegate);
    channels_.push_back(
        Channel::Create(delegates_.back().get(), std::move(handle), io_thread_.task_runner()));
    peers_.push_back(pair.PassClientHandle());
    channels_.back()->Start();
    // Started before the test writes: a start that flushes the queue takes
    // it out of the cap's count while it writes.
    io_thread_.PostTaskAndWait(base::Bind(&base::DoNothing));
    return channels_.back().get();
  }

  // Whether the |i|th channel has reported an error by now: errors found
  // by a write are posted to the I/O thread before this runs there.
  bool Dropped(size_t i) {
    io_thread_.PostTaskAndWait(base::Bind(&base::DoNothing));
    return delegates_[i]->HasError();
  }

  test::TestIOThread io_thread_;
  std::vector<std::unique_ptr<RecordingDelegate>> delegates_;
  std::vector<scoped_refptr<Channel>> channels_;
  std::vector<ScopedPlatformHandle> peers_;
  // The channels' own ends.
  std::vector<int> fds_;
};

constexpr size_t ChannelQueueLimitTest::kPerChannel;
constexpr size_t ChannelQueueLimitTest::kNodeWide;

// The cap counts what a queued message costs in memory, not its bytes:
// thousands of tiny frames pass it long before their bytes would.
TEST_F(ChannelQueueLimitTest, PerChannelCapCountsMemoryNotBytes) {
  const struct {
    size_t count;
    size_t payload_size;
    bool dropped;
  } kCases[] = {
      // 24-byte frames, 192 KiB of bytes in all.
      {8192, 8, true},
      // The same bytes in three frames.
      {3, 64 * 1024, false},
      // Bytes past the cap.
      {5, 64 * 1024, true},
  };
  for (size_t i = 0; i < sizeof(kCases) / sizeof(kCases[0]); ++i) {
    SCOPED_TRACE(testing::Message() << kCases[i].count << " x " << kCases[i].payload_size);
    Channel* channel = AddChannel();
    for (size_t n = 0; n < kCases[i].count; ++n)
      channel->Write(MakeMessage(std::string(kCases[i].payload_size, 'x')));
    EXPECT_EQ(kCases[i].dropped, Dropped(i));
    channel->ShutDown();
  }
}

// Peers that each stay under their own cap are still bounded together:
// once the node's total passes its cap, the one holding the most goes and
// its memory with it.
TEST_F(ChannelQueueLimitTest, NodeWideCapDropsTheLargestQueue) {
  Channel::SetQueueLimitsForTesting(4 * kNodeWide, kNodeWide);
  const std::string frame(100 * 1024, 'x');
  Channel* big = AddChannel();
  Channel* small = AddChannel();
  Channel* late = AddChannel();
  // Nine frames are under the node's cap, eleven are not.
  for (int i = 0; i < 6; ++i)
    big->Write(MakeMessage(frame));
  for (int i = 0; i < 3; ++i)
    small->Write(MakeMessage(frame));
  late->Write(MakeMessage(frame));
  EXPECT_FALSE(Dropped(0));
  EXPECT_FALSE(Dropped(1));
  EXPECT_FALSE(Dropped(2));

  late->Write(MakeMessage(frame));
  EXPECT_TRUE(Dropped(0));
  EXPECT_FALSE(Dropped(1));
  EXPECT_FALSE(Dropped(2));
  // What the dropped one held is free again for the others.
  for (int i = 0; i < 3; ++i)
    late->Write(MakeMessage(frame));
  EXPECT_FALSE(Dropped(1));
  EXPECT_FALSE(Dropped(2));
}

// What the heap holds, with blocks of their own mapping.
size_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

// The caps charge a queued message what it takes from the heap, whatever
// its size against the block cache's size classes: the memory held when a
// peer is dropped is about the cap.
TEST_F(ChannelQueueLimitTest, WhatIsChargedIsWhatTheHeapHolds) {
  // The sanitizers' heaps are their own, which the C library does not see.
  const size_t heap_at_probe = HeapInUse();
  void* volatile probe = malloc(1 << 20);
  const bool heap_seen = HeapInUse() >= heap_at_probe + (1 << 20);
  free(probe);
  if (!heap_seen)
    return;
  Channel::SetQueueLimitsForTesting(64 << 20, 64 << 20);
  const size_t kPayloadSizes[] = {1000, 4100, 65537};
  for (size_t payload_size : kPayloadSizes) {
    SCOPED_TRACE(payload_size);
    Channel* channel = AddChannel();
    const std::string payload(payload_size, 'x');
    const size_t charged_before = Channel::QueuedBytesForTesting();
    const size_t heap_before = HeapInUse();
    for (size_t i = 0; i < (4u << 20) / payload_size; ++i)
      channel->Write(MakeMessage(payload));
    const double charged = static_cast<double>(Channel::QueuedBytesForTesting() - charged_before);
    const double held = static_cast<double>(HeapInUse() - heap_before);
    EXPECT_LE(held, 1.25 * charged);
    EXPECT_LE(charged, 1.25 * held);
    channel->ShutDown();
    // Its queue is freed before the next is measured.
    io_thread_.PostTaskAndWait(base::Bind(&base::DoNothing));
  }
}

// However a peer comes to be dropped, it is cut off at once: its socket is
// closed, so its writes fail, and nothing more it sends is read.
TEST_F(ChannelQueueLimitTest, ADroppedPeerIsClosedAndNotReadAnyMore) {
  const struct {
    const char* how;
    size_t per_channel;
    size_t node_wide;
    // The peer sends frames the channel echoes and reads none of the
    // echoes; else this thread writes to it.
    bool peer_floods;
  } kCases[] = {
      {"by the echoes of its flood", 64 * 1024, 64 << 20, true},
      {"by a writer past the channel's cap", 64 * 1024, 64 << 20, false},
      {"by a writer past the node's cap", 64 << 20, 64 * 1024, false},
  };
  // Each frame is a HANDLES_SENT listing one descriptor.
  std::vector<char> frames;
  for (int i = 0; i < 200; ++i) {
    Channel::MessagePtr frame = Channel::Message::Create(sizeof(int), 0, MessageType::HANDLES_SENT);
    memcpy(frame->mutable_payload(), &i, sizeof(i));
    const std::vector<char> bytes = Serialize(*frame);
    frames.insert(frames.end(), bytes.begin(), bytes.end());
  }
  // Far more than the peer could write before the drop if it is cut off.
  constexpr size_t kMaxFlood = 8 << 20;

  for (size_t i = 0; i < std::size(kCases); ++i) {
    const auto& c = kCases[i];
    SCOPED_TRACE(c.how);
    Channel::SetQueueLimitsForTesting(c.per_channel, c.node_wide);
    Channel* channel = AddChannel();
    struct stat channel_socket;
    ASSERT_EQ(0, fstat(fds_[i], &channel_socket));
    const int peer = peers_[i].get().handle;
    ASSERT_EQ(0, fcntl(peer, F_SETFL, fcntl(peer, F_GETFL) & ~O_NONBLOCK));

    if (c.peer_floods) {
      size_t flooded = 0;
      while (flooded < kMaxFlood &&
             send(peer, frames.data(), frames.size(), MSG_NOSIGNAL) > 0) {
        flooded += frames.size();
      }
      EXPECT_LT(flooded, kMaxFlood);
    } else {
      const std::string payload(16 * 1024, 'x');
      for (size_t n = 0; n < 2 * 64 * 1024 / payload.size() + 2; ++n)
        channel->Write(MakeMessage(payload));
    }
    // The drop closes the socket before it reports the error.
    delegates_[i]->WaitForError();
    struct stat now;
    EXPECT_TRUE(fstat(fds_[i], &now) != 0 || now.st_ino != channel_socket.st_ino);
    errno = 0;
    EXPECT_EQ(-1, send(peer, frames.data(), frames.size(), MSG_NOSIGNAL));
    EXPECT_TRUE(errno == EPIPE || errno == ECONNRESET) << errno;
    channel->ShutDown();
  }
}

// Writers on several threads take turns at the socket and carry each
// other's queued messages along: every message arrives whole, and each
// thread's in the order it wrote them.
TEST_F(ChannelPosixTest, ConcurrentWritersKeepEachOnesOrder) {
  const int kThreads = 4, kMessages = 500;
  b_delegate_.ExpectMessages(kThreads * kMessages);
  std::vector<std::thread> writers;
  for (int t = 0; t < kThreads; ++t) {
    writers.emplace_back([this, t] {
      for (int i = 0; i < kMessages; ++i) {
        // Some large enough to fill the socket now and then.
        std::string text = std::to_string(t) + ":" + std::to_string(i) + ":";
        text.resize(i % 50 == 0 ? 300000 : text.size() + 8, 'x');
        a_->Write(MakeMessage(text));
      }
    });
  }
  for (std::thread& writer : writers)
    writer.join();
  b_delegate_.WaitForMessages();

  std::vector<int> next(kThreads, 0);
  for (const std::string& payload : b_delegate_.payloads()) {
    const size_t colon = payload.find(':');
    const int t = std::stoi(payload.substr(0, colon));
    const int i = std::stoi(payload.substr(colon + 1));
    ASSERT_EQ(next[t], i) << "thread " << t;
    ++next[t];
  }
  EXPECT_EQ(std::vector<int>(kThreads, kMessages), next);
}

TEST_F(ChannelPosixTest, AMessageBuiltOnItsOwnArrives) {
  b_delegate_.ExpectMessages(1);
  Channel::MessagePtr message(new Channel::Message(4, 0));
  memcpy(message->mutable_payload(), "ping", 4);
  a_->Write(std::move(message));
  b_delegate_.WaitForMessages();
  EXPECT_EQ(std::vector<std::string>{"ping"}, b_delegate_.payloads());
}

TEST_F(ChannelPosixTest, PeerClosingIsAnError) {
  b_->ShutDown();
  a_delegate_.WaitForError();
}

}  // namespace
}  // namespace edk
}  // namespace tether
