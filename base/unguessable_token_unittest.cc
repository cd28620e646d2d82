/*
 * Pins down what users of a token rely on: its halves survive serialization, ordering goes by the
 * high half and then the low, the text form is fixed, and misuse of an empty token dies on a
 * check.
 */
#include "base/unguessable_token.h"

#include <sstream>
#include <string>

#include "gtest/gtest.h"

namespace base {

namespace {

std::string ToText(const UnguessableToken& token) {
  std::ostringstream out;
  out << token;
  return out.str();
}

}  // namespace

TEST(UnguessableTokenTest, SerializationRoundTrip) {
  const UnguessableToken token = UnguessableToken::Create();
  EXPECT_FALSE(token.is_empty());
  const UnguessableToken copy = UnguessableToken::Deserialize(
      token.GetHighForSerialization(), token.GetLowForSerialization());
  EXPECT_EQ(token, copy);
  // Ordered containers take two keys as equal when neither is less, so operator< has to agree with
  // operator==.
  EXPECT_FALSE(token < copy || copy < token);
  EXPECT_NE(token, UnguessableToken::Create());
}

TEST(UnguessableTokenTest, EmptyAndOrdering) {
  EXPECT_TRUE(UnguessableToken().is_empty());
  const UnguessableToken a = UnguessableToken::Deserialize(1, 2);
  const UnguessableToken b = UnguessableToken::Deserialize(1, 3);
  // The larger high half wins although the low half is 0.
  const UnguessableToken c = UnguessableToken::Deserialize(2, 0);
  EXPECT_TRUE(a < b);
  EXPECT_TRUE(b < c);
  EXPECT_FALSE(c < a);
  EXPECT_NE(a, b);
}

TEST(UnguessableTokenTest, StreamOutput) {
  // Each half is padded to 8 digits: 1 prints as 00000001.
  EXPECT_EQ("(0000000100000002)", ToText(UnguessableToken::Deserialize(1, 2)));
  // A half above 2^32 takes the digits it needs.
  EXPECT_EQ("(123456789ABCDEF0000000AB)",
            ToText(UnguessableToken::Deserialize(0x123456789ULL, 0xABCDEF0000000ABULL)));
}

TEST(UnguessableTokenDeathTest, MisuseIsAnError) {
  EXPECT_DEATH(UnguessableToken::Deserialize(0, 0), "Check failed: !\\(high == 0 && low == 0\\). ");
  EXPECT_DEATH(UnguessableToken().GetHighForSerialization(), "Check failed: !is_empty\\(\\). ");
  EXPECT_DEATH(UnguessableToken().GetLowForSerialization(), "Check failed: !is_empty\\(\\). ");
}

}  // namespace base
