#include "tether/edk/system/ports_message.h"

#include <unistd.h>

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

}  // namespace
}  // namespace edk
}  // namespace tether
