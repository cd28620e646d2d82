/*
 * Covers comparison, printing and the construction checks of DecryptConfig. The comparison cases
 * each alter one argument of a shared config, so a failure points at one field. The death tests
 * match the text of the failed CHECK.
 */
#include "media/base/decrypt_config.h"

#include <sstream>

#include "gtest/gtest.h"

namespace media {

namespace {

const char kKeyId[] = "key_id";
// Sixteen characters; the terminating NUL is not counted once this becomes a std::string.
const char kIv[] = "0123456789abcdef";

std::string Print(const DecryptConfig& config) {
  std::ostringstream s;
  s << config;
  return s.str();
}

}  // namespace

TEST(DecryptConfigTest, Matches) {
  const std::vector<SubsampleEntry> subsamples = {SubsampleEntry(10, 5), SubsampleEntry(15, 7)};
  const DecryptConfig config(kKeyId, kIv, subsamples);

  EXPECT_TRUE(config.Matches(DecryptConfig(kKeyId, kIv, subsamples)));
  EXPECT_FALSE(config.Matches(DecryptConfig("other", kIv, subsamples)));
  EXPECT_FALSE(config.Matches(DecryptConfig(kKeyId, "", subsamples)));
  EXPECT_FALSE(config.Matches(DecryptConfig(kKeyId, kIv, {})));
  // Same entries swapped: the order counts.
  EXPECT_FALSE(config.Matches(DecryptConfig(kKeyId, kIv, {subsamples[1], subsamples[0]})));
  // Only the last entry's cypher_bytes differs, so the loop has to reach the end of the list.
  EXPECT_FALSE(
      config.Matches(DecryptConfig(kKeyId, kIv, {SubsampleEntry(10, 5), SubsampleEntry(15, 8)})));
}

TEST(DecryptConfigTest, Print) {
  EXPECT_EQ("key_id:'01' iv:'' subsamples:[(clear:10, cypher:5)(clear:15, cypher:7)]",
            Print(DecryptConfig("\x01", "", {SubsampleEntry(10, 5), SubsampleEntry(15, 7)})));
  // The explicit length 16 is needed because the first byte is NUL, where a plain C string would
  // end.
  EXPECT_EQ("key_id:'6B' iv:'000102030405060708090A0B0C0D0EFF' subsamples:[]",
            Print(DecryptConfig("k", std::string("\x00\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a"
                                                 "\x0b\x0c\x0d\x0e\xff",
                                                 16),
                                {})));
}

TEST(DecryptConfigDeathTest, InvalidConstruction) {
  EXPECT_DEATH(DecryptConfig("", kIv, {}), "key_id.size\\(\\) > 0u");
  // Eight bytes here and seventeen below: neither 16 nor empty.
  EXPECT_DEATH(DecryptConfig(kKeyId, "01234567", {}), "iv.empty\\(\\)");
  EXPECT_DEATH(DecryptConfig(kKeyId, "0123456789abcdefg", {}), "iv.empty\\(\\)");
}

}  // namespace media
