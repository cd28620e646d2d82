/*
 * Covers mailbox names and the holder that pairs one with a sync token, both built from plain
 * values without any GL.
 */
#include "gpu/command_buffer/common/mailbox.h"

#include "gtest/gtest.h"
#include "gpu/command_buffer/common/mailbox_holder.h"

namespace gpu {
namespace {

TEST(MailboxTest, ZeroAndGenerate) {
  Mailbox zero;
  EXPECT_TRUE(zero.IsZero());

  const Mailbox a = Mailbox::Generate();
  const Mailbox b = Mailbox::Generate();
  // A random name could be zero or repeat, but with 128 random bits the chance is negligible.
  EXPECT_FALSE(a.IsZero());
  EXPECT_NE(a, b);

  Mailbox copy;
  copy.SetName(a.name);
  EXPECT_EQ(a, copy);
  copy.SetZero();
  EXPECT_TRUE(copy.IsZero());
}

TEST(MailboxHolderTest, DefaultAndCopy) {
  const MailboxHolder empty;
  EXPECT_TRUE(empty.mailbox.IsZero());
  EXPECT_FALSE(empty.sync_token.HasData());
  EXPECT_EQ(0u, empty.texture_target);

  SyncToken token(GPU_IO, 3, CommandBufferId::FromUnsafeValue(4), 5);
  // Token equality includes this flag, so setting it makes the comparison below check that it was
  // copied too.
  token.SetVerifyFlush();
  const MailboxHolder holder(Mailbox::Generate(), token, 34037);
  const MailboxHolder copy = holder;
  EXPECT_EQ(holder.mailbox, copy.mailbox);
  EXPECT_EQ(token, copy.sync_token);
  EXPECT_EQ(34037u, copy.texture_target);
}

}  // namespace
}  // namespace gpu
