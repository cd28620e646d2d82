/*
 * Pins down both directions of the key JSON formats: the exact text written, what reads back from
 * it, and which texts are refused. JWKSet() and JWK() join texts by plain concatenation, and the
 * refusal tests run through tables of such texts. Both refusal tests fill the output beforehand,
 * so that a reader that emptied it on failure would show. No state passes from one test to
 * another.
 */
#include "media/cdm/json_web_key.h"

#include <stdint.h>

#include <string>
#include <vector>

#include "base/base64url.h"
#include "gtest/gtest.h"

namespace media {

namespace {

// As long as the reader demands, and starting with a zero byte, which would cut the key off if it
// were handled as a C string.
const uint8_t kKey[16] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                          0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff};
// The bits reach digits 62 and 63: 0xfb 0xff starts with 111110 and 111111, which are '-' and '_'
// in base64url but '+' and '/' in plain base64. Six digits hold 36 bits for these 32, the last
// four being zero.
const uint8_t kKeyId[4] = {0xfb, 0xff, 0x01, 0x02};

// base64url of kKey and kKeyId, without padding ('-' and '_' included).
const char kKeyText[] = "ABEiM0RVZneImaq7zN3u_w";
const char kKeyIdText[] = "-_8BAg";

// Calls the library encoder directly, so the texts made here do not depend on the code under test.
std::string Base64Url(const std::string& bytes) {
  std::string encoded;
  base::Base64UrlEncode(bytes, base::Base64UrlEncodePolicy::OMIT_PADDING, &encoded);
  return encoded;
}

// |jwks| is the inside of the list, already joined with commas; an empty string gives a set of no
// keys.
std::string JWKSet(const std::string& jwks) {
  return "{\"keys\":[" + jwks + "]}";
}

// Nothing is escaped, so a quote or backslash in an argument would change the JSON around it.
std::string JWK(const std::string& kid, const std::string& k) {
  return "{\"kty\":\"oct\",\"kid\":\"" + kid + "\",\"k\":\"" + k + "\"}";
}

}  // namespace

// Expects the members in the writer's sorted order, k, kid, kty, then reads the same text back.
TEST(JsonWebKeyTest, GenerateJWKSetReadsBack) {
  const std::string jwk_set = GenerateJWKSet(kKey, sizeof(kKey), kKeyId, sizeof(kKeyId));
  EXPECT_EQ(std::string("{\"keys\":[{\"k\":\"") + kKeyText + "\",\"kid\":\"" + kKeyIdText +
                "\",\"kty\":\"oct\"}]}",
            jwk_set);

  KeyIdAndKeyPairs keys;
  std::string error;
  ASSERT_TRUE(ExtractKeysFromJWKSet(jwk_set, &keys, &error)) << error;
  ASSERT_EQ(1u, keys.size());
  EXPECT_EQ(std::string(kKeyId, kKeyId + sizeof(kKeyId)), keys[0].first);
  // Built from begin and end pointers because kKey begins with a zero byte.
  EXPECT_EQ(std::string(kKey, kKey + sizeof(kKey)), keys[0].second);

  // Nothing to give makes a set that reads as no valid key.
  EXPECT_EQ("{\"keys\":[{\"k\":\"\",\"kid\":\"\",\"kty\":\"oct\"}]}",
            GenerateJWKSet(nullptr, 0, nullptr, 0));
  EXPECT_FALSE(ExtractKeysFromJWKSet(GenerateJWKSet(nullptr, 0, nullptr, 0), &keys, &error));
}

// The cases include the edges of what is accepted: no keys at all, an id of 1 byte ("AQ") and one
// of 512.
TEST(JsonWebKeyTest, ValidJWKSets) {
  const std::string longest_id(kMaxKeyIdLength, 'i');
  const struct {
    std::string jwk_set;
    size_t keys;
  } kCases[] = {
      {JWKSet(""), 0},
      {JWKSet(JWK(kKeyIdText, kKeyText)), 1},
      {JWKSet(JWK("AQ", kKeyText) + "," + JWK(Base64Url(longest_id), kKeyText)), 2},
      // Members other than kty, kid and k do not matter.
      {"{\"keys\":[{\"alg\":\"A128KW\",\"kty\":\"oct\",\"kid\":\"AQ\",\"k\":\"" +
           std::string(kKeyText) + "\"}],\"type\":\"temporary\"}",
       1},
      // Whitespace around the object is JSON; so are a comment and a brace
      // inside a string.
      {" \r\n\t" + JWKSet(JWK(kKeyIdText, kKeyText)) + std::string(100000, ' ') + "\n", 1},
      {"{\"x\":\"}\\\"}\",/* } */\"keys\":[" + JWK(kKeyIdText, kKeyText) + "]}", 1},
  };
  for (const auto& test : kCases) {
    KeyIdAndKeyPairs keys;
    std::string error;
    EXPECT_TRUE(ExtractKeysFromJWKSet(test.jwk_set, &keys, &error)) << test.jwk_set << error;
    EXPECT_EQ(test.keys, keys.size()) << test.jwk_set;
  }
}

// In the case with two keys the first is valid and the second, "AQ", is too short a key. It shows
// that a key already read is not handed out when a later one fails.
TEST(JsonWebKeyTest, RefusedJWKSets) {
  // One byte over the limit; an id of 512 such letters is accepted in ValidJWKSets.
  const std::string too_long_id(kMaxKeyIdLength + 1, 'i');
  const std::string kCases[] = {
      "",
      "not json",
      "[]",
      "{\"keys\":[" + JWK(kKeyIdText, kKeyText),  // cut short
      "{\"kty\":\"oct\",\"kid\":\"AQ\",\"k\":\"" + std::string(kKeyText) + "\"}",
      "{\"keys\":{}}",
      "{\"keys\":\"" + std::string(kKeyText) + "\"}",
      JWKSet("\"" + std::string(kKeyText) + "\""),
      JWKSet("{\"kid\":\"AQ\",\"k\":\"" + std::string(kKeyText) + "\"}"),
      JWKSet("{\"kty\":\"RSA\",\"kid\":\"AQ\",\"k\":\"" + std::string(kKeyText) + "\"}"),
      JWKSet("{\"kty\":1,\"kid\":\"AQ\",\"k\":\"" + std::string(kKeyText) + "\"}"),
      JWKSet("{\"kty\":\"oct\",\"k\":\"" + std::string(kKeyText) + "\"}"),
      JWKSet("{\"kty\":\"oct\",\"kid\":\"AQ\"}"),
      JWKSet(JWK("", kKeyText)),
      JWKSet(JWK("AQ==", kKeyText)),  // padded
      JWKSet(JWK("+/8BAg", kKeyText)),  // plain base64
      JWKSet(JWK("A", kKeyText)),       // no whole byte
      JWKSet(JWK(Base64Url(too_long_id), kKeyText)),
      JWKSet(JWK(kKeyIdText, "")),
      JWKSet(JWK(kKeyIdText, std::string(kKeyText) + "==")),
      JWKSet(JWK(kKeyIdText, "ABEiM0RVZneImaq7zN3u/w")),
      JWKSet(JWK(kKeyIdText, Base64Url(std::string(15, 'k')))),
      JWKSet(JWK(kKeyIdText, Base64Url(std::string(17, 'k')))),
      JWKSet(JWK(kKeyIdText, kKeyText) + "," + JWK(kKeyIdText, "AQ")),
      JWKSet("{\"alg\":\"\xc3\xa9\",\"kty\":\"oct\",\"kid\":\"AQ\",\"k\":\"" +
             std::string(kKeyText) + "\"}"),  // non-ASCII
      // Bytes after the object, however far behind it.
      JWKSet(JWK(kKeyIdText, kKeyText)) + "x",
      JWKSet(JWK(kKeyIdText, kKeyText)) + "}",
      JWKSet(JWK(kKeyIdText, kKeyText)) + ",",
      JWKSet(JWK(kKeyIdText, kKeyText)) + std::string(100000, ' ') + "x",
      JWKSet(JWK(kKeyIdText, kKeyText)) + "//",
      JWKSet(JWK(kKeyIdText, kKeyText)) + "]/*",
      // A "type" that is not the name of a temporary session.
      "{\"keys\":[" + JWK(kKeyIdText, kKeyText) + "],\"type\":7}",
      "{\"keys\":[" + JWK(kKeyIdText, kKeyText) + "],\"type\":null}",
      "{\"keys\":[" + JWK(kKeyIdText, kKeyText) + "],\"type\":[\"temporary\"]}",
      "{\"keys\":[" + JWK(kKeyIdText, kKeyText) + "],\"type\":\"Temporary\"}",
      "{\"keys\":[" + JWK(kKeyIdText, kKeyText) + "],\"type\":\"persistent-license\"}",
  };
  for (const std::string& jwk_set : kCases) {
    // Stands for earlier results, so a cleared or overwritten output is noticed.
    KeyIdAndKeyPairs keys = {{"old id", "old key"}};
    std::string error;
    EXPECT_FALSE(ExtractKeysFromJWKSet(jwk_set, &keys, &error)) << jwk_set;
    EXPECT_FALSE(error.empty()) << jwk_set;
    // The set holds keys: the message never quotes it.
    EXPECT_EQ(std::string::npos, error.find(kKeyText)) << error;
    // An ASSERT, because keys[0] below must exist.
    ASSERT_EQ(1u, keys.size());
    EXPECT_EQ("old id", keys[0].first);
  }
}

TEST(JsonWebKeyTest, ExtractKeyIdsFromKeyIdsInitData) {
  KeyIdList key_ids;
  std::string error;
  ASSERT_TRUE(ExtractKeyIdsFromKeyIdsInitData(
      "{\"kids\":[\"" + std::string(kKeyIdText) + "\",\"AQ\"],\"type\":\"temporary\"}", &key_ids,
      &error))
      << error;
  ASSERT_EQ(2u, key_ids.size());
  EXPECT_EQ(std::vector<uint8_t>(kKeyId, kKeyId + sizeof(kKeyId)), key_ids[0]);
  // One byte of value 1, decoded from "AQ".
  EXPECT_EQ(std::vector<uint8_t>(1, 1), key_ids[1]);

  // |key_ids| still holds two ids from above, so an empty result shows that the list is replaced,
  // not added to.
  ASSERT_TRUE(ExtractKeyIdsFromKeyIdsInitData("{\"kids\":[]}", &key_ids, &error));
  EXPECT_TRUE(key_ids.empty());

  const std::string longest_id(kMaxKeyIdLength, 'i');
  ASSERT_TRUE(ExtractKeyIdsFromKeyIdsInitData("{\"kids\":[\"" + Base64Url(longest_id) + "\"]}",
                                              &key_ids, &error));
  EXPECT_EQ(kMaxKeyIdLength, key_ids[0].size());
}

// |error_start| is only the beginning of the message, as some messages go on to quote the input.
// The table follows the reader's checks in order: ASCII, JSON object, "kids" list, then an entry's
// type, base64url form and length.
TEST(JsonWebKeyTest, ExtractKeyIdsFromKeyIdsInitDataRefuses) {
  const struct {
    std::string input;
    std::string error_start;
  } kCases[] = {
      {"{\"kids\":[\"\xff\"]}", "Non ASCII: "},
      {"", "Not valid JSON: "},
      {"{\"kids\":[", "Not valid JSON: "},
      {"[\"AQ\"]", "Not valid JSON: "},
      {"{\"kids\":[\"AQ\"]}x", "Not valid JSON: "},
      {"{\"kids\":[\"AQ\"]} }", "Not valid JSON: "},
      {"{}", "Missing 'kids' parameter or not a list"},
      {"{\"kids\":\"AQ\"}", "Missing 'kids' parameter or not a list"},
      {"{\"kids\":[1]}", "'kids'[0] is not a string."},
      {"{\"kids\":[\"AQ\",\"AQ==\"]}", "'kids'[1] is not valid base64url"},
      {"{\"kids\":[\"+/8BAg\"]}", "'kids'[0] is not valid base64url"},
      {"{\"kids\":[\"\"]}", "'kids'[0] is not 1 to 512 bytes long."},
      {"{\"kids\":[\"" + Base64Url(std::string(kMaxKeyIdLength + 1, 'i')) + "\"]}",
       "'kids'[0] is not 1 to 512 bytes long."},
  };
  for (const auto& test : kCases) {
    KeyIdList key_ids = {{9}};
    std::string error;
    EXPECT_FALSE(ExtractKeyIdsFromKeyIdsInitData(test.input, &key_ids, &error)) << test.input;
    // A find() result of 0 means that the message starts with the text.
    EXPECT_EQ(0u, error.find(test.error_start)) << error;
    EXPECT_EQ(1u, key_ids.size());
  }
}

// Compares the whole text, so member order and the absence of padding count too.
TEST(JsonWebKeyTest, CreateLicenseRequest) {
  std::vector<uint8_t> license;
  CreateLicenseRequest({std::vector<uint8_t>(kKeyId, kKeyId + sizeof(kKeyId)), {1}},
                       CdmSessionType::TEMPORARY_SESSION, &license);
  EXPECT_EQ("{\"kids\":[\"" + std::string(kKeyIdText) + "\",\"AQ\"],\"type\":\"temporary\"}",
            std::string(license.begin(), license.end()));

  // A licence request is key-ids init data.
  KeyIdList key_ids;
  std::string error;
  ASSERT_TRUE(ExtractKeyIdsFromKeyIdsInitData(std::string(license.begin(), license.end()),
                                              &key_ids, &error));
  EXPECT_EQ(2u, key_ids.size());
}

}  // namespace media
