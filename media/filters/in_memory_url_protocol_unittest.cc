/*
 * Checks reads, seeks and size reporting over a four-byte array, mostly at the limits: an
 * oversized length, negative and zero requests, and seeks to and past the end.
 */
#include "media/filters/in_memory_url_protocol.h"

#include <errno.h>
#include <stdint.h>

#include <limits>

#include "gtest/gtest.h"

extern "C" {
#include <libavutil/error.h>
}

namespace media {

static const uint8_t kData[] = {0x01, 0x02, 0x03, 0x04};

TEST(InMemoryUrlProtocolTest, ReadFromLargeBuffer) {
  // The claimed size far exceeds the array, but Read copies just the 4 requested bytes, so no
  // access leaves kData; the huge count left must survive the 64-bit minimum.
  InMemoryUrlProtocol protocol(kData, std::numeric_limits<int64_t>::max(), false);
  uint8_t out[sizeof(kData)];
  EXPECT_EQ(4, protocol.Read(sizeof(out), out));
  EXPECT_EQ(0, memcmp(out, kData, sizeof(out)));
}

TEST(InMemoryUrlProtocolTest, ReadWithNegativeOrZeroSize) {
  InMemoryUrlProtocol protocol(kData, sizeof(kData), false);
  uint8_t out[sizeof(kData)];
  EXPECT_EQ(AVERROR(EIO), protocol.Read(-2, out));
  EXPECT_EQ(0, protocol.Read(0, out));
}

TEST(InMemoryUrlProtocolTest, SetPosition) {
  InMemoryUrlProtocol protocol(kData, sizeof(kData), false);
  uint8_t out;
  EXPECT_FALSE(protocol.SetPosition(-1));
  EXPECT_FALSE(protocol.SetPosition(sizeof(kData) + 1));

  // The end itself is a valid position, where a read gives 0 rather than an error.
  EXPECT_TRUE(protocol.SetPosition(sizeof(kData)));
  EXPECT_EQ(0, protocol.Read(1, &out));

  EXPECT_TRUE(protocol.SetPosition(2));
  EXPECT_EQ(1, protocol.Read(1, &out));
  EXPECT_EQ(kData[2], out);
}

TEST(InMemoryUrlProtocolTest, NegativeSizeIsEmpty) {
  InMemoryUrlProtocol protocol(kData, -5, true);
  int64_t size = -1;
  EXPECT_TRUE(protocol.GetSize(&size));
  EXPECT_EQ(0, size);
  EXPECT_TRUE(protocol.IsStreaming());
  EXPECT_FALSE(protocol.GetSize(nullptr));
}

}  // namespace media
