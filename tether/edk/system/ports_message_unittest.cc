#include "tether/edk/system/ports_message.h"

#include <string.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "tether/edk/system/ports/event.h"
#include "gtest/gtest.h"

namespace tether {
namespace edk {
namespace {

TEST(PortsMessageStorageTest, LivesInsideANodeChannelMessage) {
  // An internal event: only its header, after the 8-byte node header.
  PortsMessage event(sizeof(ports::EventHeader), 0, 0, nullptr);
  ASSERT_TRUE(event.channel_message());
  EXPECT_EQ(8 + sizeof(ports::EventHeader), event.channel_message()->payload_size());
  EXPECT_EQ(static_cast<const char*>(event.channel_message()->payload()) + 8,
            event.header_bytes());
  EXPECT_FALSE(event.TakeHandles());

  std::unique_ptr<PortsMessage> user = PortsMessage::NewUserMessage(5, 1, 1);
  EXPECT_EQ(40u + 96, user->num_header_bytes());
  EXPECT_EQ(16u, user->num_ports_bytes());
  EXPECT_EQ(5u, user->num_payload_bytes());
  EXPECT_EQ(1u, user->num_ports());
  EXPECT_EQ(ports::EventType::kUser, ports::GetEventHeader(*user)->type);
  EXPECT_EQ(0u, ports::GetEventData<ports::UserEventData>(*user)->sequence_num);
  EXPECT_FALSE(user->TakeHandles());

  ScopedPlatformHandleVectorPtr handles(new PlatformHandleVector{PlatformHandle(dup(1))});
  user->SetHandles(std::move(handles));
  EXPECT_TRUE(user->has_handles());
  ScopedPlatformHandleVectorPtr taken = user->TakeHandles();
  ASSERT_TRUE(taken);
  EXPECT_EQ(1u, taken->size());
  EXPECT_FALSE(user->has_handles());
}

// A user message and the channel message holding its bytes share a block,
// yet either may be freed first, on any thread: a message sent to another
// node leaves its ports message behind and is freed by the channel.
TEST(PortsMessageStorageTest, AUserMessageAndItsChannelMessageOutliveEachOther) {
  for (bool channel_message_last : {false, true}) {
    SCOPED_TRACE(channel_message_last);
    std::unique_ptr<PortsMessage> message = PortsMessage::NewUserMessage(64, 0, 0);
    memset(message->mutable_payload_bytes(), 'm', 64);
    Channel::MessagePtr channel_message = message->TakeChannelMessage();
    ASSERT_TRUE(channel_message);
    EXPECT_FALSE(message->channel_message());
    std::thread other([&] {
      if (channel_message_last)
        message.reset();
      else
        channel_message.reset();
    });
    other.join();
    if (channel_message_last) {
      const char* payload = static_cast<const char*>(channel_message->payload());
      const size_t size = channel_message->payload_size();
      ASSERT_GE(size, 64u);
      EXPECT_EQ(std::string(64, 'm'), std::string(payload + size - 64, 64));
      channel_message.reset();
    } else {
      EXPECT_EQ(std::string(64, 'm'),
                std::string(static_cast<const char*>(message->payload_bytes()), 64));
      message.reset();
    }
  }
}

}  // namespace
}  // namespace edk
}  // namespace tether
