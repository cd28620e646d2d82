/*
 * Hands WebMCreateDecryptConfig block headers written out by hand and checks the config and the
 * data offset that come back. One table holds headers that must be refused; the other tests cover
 * a null block and the accepted forms, from a clear frame to partitioned ones with an even and an
 * odd count of offsets. An expected data offset is the sum of the header parts: 1 for the signal
 * byte, 8 for the IV, 1 for the count and 4 for each partition offset.
 */
#include "media/formats/webm/webm_crypto_helpers.h"

#include <string>
#include <vector>

#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "media/base/decrypt_config.h"

using ::testing::ElementsAre;

namespace media {

// ElementsAre compares entries with ==. The operator sits in the namespace of SubsampleEntry so
// that gmock's templates find it through argument-dependent lookup.
inline bool operator==(const SubsampleEntry& lhs, const SubsampleEntry& rhs) {
  return lhs.clear_bytes == rhs.clear_bytes && lhs.cypher_bytes == rhs.cypher_bytes;
}

namespace {

const uint8_t kKeyId[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08};

// Any eight bytes serve as the IV.
#define TEST_IV 0x4d, 0x79, 0x20, 0x49, 0x56, 0x21, 0x21, 0x21

// The IV as the config returns it, filled up from 8 to 16 bytes with a zero block count.
const uint8_t kExpectedIv[] = {TEST_IV, 0, 0, 0, 0, 0, 0, 0, 0};

// The size is passed in because the data may hold zero bytes, at which a C string would end.
std::string AsString(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace

// Blocks whose header is refused, each for one reason.
TEST(WebMCryptoHelpersTest, RefusedHeaders) {
  // A header with two offsets takes 1 + 8 + 1 + 2 * 4 = 18 bytes and the rest is frame data, so a
  // 22-byte case has 4 bytes of it.
  const struct {
    const char* name;
    std::vector<uint8_t> data;
  } kCases[] = {
      // The signal byte and half an IV.
      {"EncryptedButNotEnoughBytes", {0x01, 0x4d, 0x79, 0x20, 0x49}},
      {"EncryptedPartitionedMissingNumPartitionField", {0x03, TEST_IV}},
      // Two partitions announced, one offset present.
      {"EncryptedPartitionedNotEnoughBytesForOffsets", {0x03, TEST_IV, 0x02, 0, 0, 0, 0x03}},
      {"EncryptedPartitionedZeroPartitions", {0x03, TEST_IV, 0x00, 0x00}},
      // The offset 5 lies beyond the 4 bytes of frame data.
      {"EncryptedPartitionedNotEnoughBytesForData",
       {0x03, TEST_IV, 0x02, 0, 0, 0, 0x03, 0, 0, 0, 0x05, 0x00, 0x01, 0x02, 0x03}},
      // The final clear partition, from 5 to 5, is empty.
      {"EncryptedPartitionedNotEnoughBytesForData2",
       {0x03, TEST_IV, 0x02, 0, 0, 0, 0x03, 0, 0, 0, 0x05, 0x00, 0x01, 0x02, 0x03, 0x04}},
      {"EncryptedPartitionedDecreasingOffsets",
       {0x03, TEST_IV, 0x02, 0, 0, 0, 0x03, 0, 0, 0, 0x02, 0x00, 0x01, 0x02, 0x03, 0x04}},
      // An empty encrypted partition after an empty clear one.
      {"EncryptedPartitionedTwoEmptyPartitions",
       {0x03, TEST_IV, 0x02, 0, 0, 0, 0x00, 0, 0, 0, 0x00, 0x00, 0x01}},
  };
  for (const auto& c : kCases) {
    // Adds the name of the case to any failure message, since all cases share the same lines.
    SCOPED_TRACE(c.name);
    std::unique_ptr<DecryptConfig> decrypt_config;
    // No real offset is -1, so finding it unchanged below shows that a refusal leaves the output
    // alone.
    int data_offset = -1;
    EXPECT_FALSE(WebMCreateDecryptConfig(c.data.data(), static_cast<int>(c.data.size()), kKeyId,
                                         sizeof(kKeyId), &decrypt_config, &data_offset));
    EXPECT_FALSE(decrypt_config);
    EXPECT_EQ(-1, data_offset);
  }
}

TEST(WebMCryptoHelpersTest, EmptyData) {
  std::unique_ptr<DecryptConfig> decrypt_config;
  int data_offset;
  // A null pointer must be refused before the signal byte is read.
  ASSERT_FALSE(
      WebMCreateDecryptConfig(nullptr, 0, kKeyId, sizeof(kKeyId), &decrypt_config, &data_offset));
}

TEST(WebMCryptoHelpersTest, ClearData) {
  const uint8_t kData[] = {0x00, 0x0d, 0x0a, 0x0d, 0x0a};
  std::unique_ptr<DecryptConfig> decrypt_config;
  int data_offset;
  ASSERT_TRUE(WebMCreateDecryptConfig(kData, sizeof(kData), kKeyId, sizeof(kKeyId),
                                      &decrypt_config, &data_offset));
  // Only the signal byte comes before the data of a clear frame.
  EXPECT_EQ(1, data_offset);
  EXPECT_EQ(AsString(kKeyId, sizeof(kKeyId)), decrypt_config->key_id());
  EXPECT_TRUE(decrypt_config->iv().empty());
}

TEST(WebMCryptoHelpersTest, EncryptedNotPartitioned) {
  const uint8_t kData[] = {0x01, TEST_IV, 0x01, 0x02};
  std::unique_ptr<DecryptConfig> decrypt_config;
  int data_offset;
  ASSERT_TRUE(WebMCreateDecryptConfig(kData, sizeof(kData), kKeyId, sizeof(kKeyId),
                                      &decrypt_config, &data_offset));
  EXPECT_EQ(AsString(kKeyId, sizeof(kKeyId)), decrypt_config->key_id());
  EXPECT_EQ(AsString(kExpectedIv, sizeof(kExpectedIv)), decrypt_config->iv());
  // Without the partition flag no entries are made, although the frame is encrypted.
  EXPECT_TRUE(decrypt_config->subsamples().empty());
  EXPECT_EQ(9, data_offset);
}

TEST(WebMCryptoHelpersTest, EncryptedPartitionedEvenNumberOfPartitions) {
  const uint8_t kData[] = {0x03, TEST_IV, 0x02, 0, 0, 0, 0x03, 0, 0, 0, 0x05,
                           0x00, 0x01, 0x02, 0x03, 0x04, 0x05};
  std::unique_ptr<DecryptConfig> decrypt_config;
  int data_offset;
  ASSERT_TRUE(WebMCreateDecryptConfig(kData, sizeof(kData), kKeyId, sizeof(kKeyId),
                                      &decrypt_config, &data_offset));
  EXPECT_EQ(AsString(kKeyId, sizeof(kKeyId)), decrypt_config->key_id());
  EXPECT_EQ(AsString(kExpectedIv, sizeof(kExpectedIv)), decrypt_config->iv());
  // Offsets 3 and 5 split 6 bytes into 3 clear, 2 encrypted and 1 clear. An even count of offsets
  // ends in a clear partition, which gets its own entry with no encrypted bytes.
  EXPECT_THAT(decrypt_config->subsamples(),
              ElementsAre(SubsampleEntry(3, 2), SubsampleEntry(1, 0)));
  EXPECT_EQ(18, data_offset);
}

TEST(WebMCryptoHelpersTest, EncryptedPartitionedOddNumberOfPartitions) {
  const uint8_t kData[] = {0x03, TEST_IV, 0x01, 0, 0, 0, 0x03,
                           0x00, 0x01, 0x02, 0x03, 0x04, 0x05};
  std::unique_ptr<DecryptConfig> decrypt_config;
  int data_offset;
  ASSERT_TRUE(WebMCreateDecryptConfig(kData, sizeof(kData), kKeyId, sizeof(kKeyId),
                                      &decrypt_config, &data_offset));
  EXPECT_EQ(AsString(kExpectedIv, sizeof(kExpectedIv)), decrypt_config->iv());
  // The one offset leaves 3 clear bytes and then an encrypted partition that runs to the end, so a
  // single entry covers the frame.
  EXPECT_THAT(decrypt_config->subsamples(), ElementsAre(SubsampleEntry(3, 3)));
  EXPECT_EQ(14, data_offset);
}

}  // namespace media
