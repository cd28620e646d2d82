/*
 * Checks the token's empty state, its equality and its raw byte layout. Equality is tested both
 * ways: padding must not matter, and a change in a single field must.
 */
#include "gpu/command_buffer/common/sync_token.h"

#include <string.h>

#include "gtest/gtest.h"

namespace gpu {
namespace {

const CommandBufferId kBufferId = CommandBufferId::FromUnsafeValue(0x1234);

TEST(SyncTokenTest, HasData) {
  EXPECT_FALSE(SyncToken().HasData());
  // Namespace 0 is a real namespace even when nothing else is set.
  const SyncToken zero(GPU_IO, 0, CommandBufferId(), 0);
  EXPECT_TRUE(zero.HasData());
  EXPECT_NE(SyncToken(), zero);

  SyncToken token(IN_PROCESS, 1, kBufferId, 5);
  // Clear() has to undo each field the constructor set, or the comparison with a default token
  // below fails.
  token.Clear();
  EXPECT_FALSE(token.HasData());
  EXPECT_EQ(SyncToken(), token);
}

TEST(SyncTokenTest, EqualityIgnoresPadding) {
  alignas(SyncToken) unsigned char a_bytes[sizeof(SyncToken)];
  alignas(SyncToken) unsigned char b_bytes[sizeof(SyncToken)];
  memset(a_bytes, 0x00, sizeof(a_bytes));
  memset(b_bytes, 0xAB, sizeof(b_bytes));
  // Both tokens get the same fields, but they are built over memory filled with 0x00 and 0xAB, so
  // padding bytes 2 and 3 may still differ. A memcmp() could then call them unequal.
  SyncToken* a = new (a_bytes) SyncToken(GPU_IO, 7, kBufferId, 9);
  SyncToken* b = new (b_bytes) SyncToken(GPU_IO, 7, kBufferId, 9);
  EXPECT_EQ(*a, *b);

  b->SetVerifyFlush();
  EXPECT_TRUE(b->verified_flush());
  EXPECT_NE(*a, *b);
}

TEST(SyncTokenTest, FieldsDiffer) {
  const SyncToken base(GPU_IO, 7, kBufferId, 9);
  EXPECT_NE(base, SyncToken(IN_PROCESS, 7, kBufferId, 9));
  EXPECT_NE(base, SyncToken(GPU_IO, 8, kBufferId, 9));
  EXPECT_NE(base, SyncToken(GPU_IO, 7, CommandBufferId(), 9));
  EXPECT_NE(base, SyncToken(GPU_IO, 7, kBufferId, 10));
}

TEST(SyncTokenTest, WireLayout) {
  // The bytes within each number differ, so a field read from the wrong offset would not match by
  // chance.
  SyncToken token(IN_PROCESS, 0x01020304, kBufferId, 0x1122334455667788ull);
  token.SetVerifyFlush();
  const int8_t* data = token.GetConstData();
  EXPECT_EQ(1, data[0]);
  EXPECT_EQ(IN_PROCESS, data[1]);
  int32_t extra;
  // Copied out with memcpy() because |data| is a plain byte pointer.
  memcpy(&extra, data + 4, sizeof(extra));
  EXPECT_EQ(0x01020304, extra);
  uint64_t id, release;
  memcpy(&id, data + 8, sizeof(id));
  memcpy(&release, data + 16, sizeof(release));
  EXPECT_EQ(0x1234u, id);
  EXPECT_EQ(0x1122334455667788ull, release);

  // A copy through the raw bytes, as the GL entry points make, is equal.
  SyncToken copy;
  memcpy(copy.GetData(), data, sizeof(SyncToken));
  EXPECT_EQ(token, copy);
}

}  // namespace
}  // namespace gpu
