/*
 * Runs hand-built ContentEncodings elements through a real WebMListParser and checks what
 * WebMContentEncodingsClient accepts and refuses. Bytes go to the parser, the parser calls the
 * client back, and the outcome is read from content_encodings() or from the message that reaches
 * the mock media log. The log is a StrictMock, so a test without an expectation also fails if
 * anything is logged through it. A refusal test must set its expectation before it parses. The
 * sizes in the byte tables are worked out by hand, so changing an element means correcting the
 * size of each list around it.
 */
#include "media/formats/webm/webm_content_encodings_client.h"

#include <stdint.h>

#include <string>

#include "base/bind.h"
#include "base/strings/string_number_conversions.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "media/base/mock_media_log.h"
#include "media/formats/webm/webm_constants.h"
#include "media/formats/webm/webm_parser.h"

using ::testing::StrictMock;

namespace media {

// The client's refusals, as the media log writes them.
MATCHER(MissingContentEncoding, "") {
  // The matchers look for a fragment of the entry, so text around the message does not matter.
  return arg.find("Missing ContentEncoding.") != std::string::npos;
}

MATCHER(UnexpectedContentEncodingOrder, "") {
  return arg.find("Unexpected ContentEncodingOrder.") != std::string::npos;
}

MATCHER(UnexpectedContentEncodingScope, "") {
  return arg.find("Unexpected ContentEncodingScope.") != std::string::npos;
}

MATCHER(ContentCompressionNotSupported, "") {
  return arg.find("ContentCompression not supported.") != std::string::npos;
}

MATCHER(MissingContentEncryption, "") {
  return arg.find("ContentEncodingType is encryption but ContentEncryption is missing.") !=
         std::string::npos;
}

MATCHER_P(UnexpectedContentEncAlgo, algo, "") {
  // The number is printed in decimal, so 0xEE is sought as 238. The full stop after it keeps 23
  // from matching an entry that says 238.
  return arg.find("Unexpected ContentEncAlgo " + base::IntToString(algo) + ".") !=
         std::string::npos;
}

// gtest builds a new fixture object for each test, so log, client and parser start fresh and no
// state passes between tests.
class WebMContentEncodingsClientTest : public testing::Test {
 public:
  // The parser is rooted at ContentEncodings, so the tables can start with that element and need
  // no Segment or Tracks around it.
  WebMContentEncodingsClientTest()
      : media_log_(new StrictMock<MockMediaLog>()),
        client_(media_log_),
        parser_(kWebMIdContentEncodings, &client_) {}

  void ParseAndExpectToFail(const uint8_t* buf, int size) {
    // -1 is the parser's error result. A 0 or a short count would mean that it is waiting for more
    // bytes, which must not pass for a refusal.
    int result = parser_.Parse(buf, size);
    EXPECT_EQ(-1, result);
  }

 protected:
  // Members are built in this order and destroyed in reverse. The client is given the log and the
  // parser the address of the client, so each has to follow what it uses.
  scoped_refptr<StrictMock<MockMediaLog>> media_log_;
  WebMContentEncodingsClient client_;
  WebMListParser parser_;
};

TEST_F(WebMContentEncodingsClientTest, EmptyContentEncodings) {
  const uint8_t kContentEncodings[] = {
      0x6D, 0x80, 0x80,  // ContentEncodings (size = 0)
  };
  int size = sizeof(kContentEncodings);
  // With size 0 the parser opens and closes the list while it handles the header, so the client is
  // asked to accept the end of a list in which it saw no child.
  EXPECT_CALL(*media_log_, DoAddEventLogString(MissingContentEncoding()));
  ParseAndExpectToFail(kContentEncodings, size);
}

// 0x6340 is no ContentEncoding (0x6240) nor any other element of the
// table: the list parser skips it, which leaves the list empty.
TEST_F(WebMContentEncodingsClientTest, EmptyContentEncoding) {
  const uint8_t kContentEncodings[] = {
      0x6D, 0x80, 0x83,  // ContentEncodings (size = 3)
      0x63, 0x40, 0x80,  //   unknown element (size = 0)
  };
  int size = sizeof(kContentEncodings);
  EXPECT_CALL(*media_log_, DoAddEventLogString(MissingContentEncoding()));
  // The skipped element is 3 bytes long, 2 of ID and 1 of size, which uses up the list's size of
  // 3. The list then ends as in the test above, with the same message.
  ParseAndExpectToFail(kContentEncodings, size);
}

TEST_F(WebMContentEncodingsClientTest, SingleContentEncoding) {
  // A size counts the bytes after its header. ContentEncAlgo takes 4 bytes and ContentEncKeyID 3 +
  // 8 = 11, which makes 15 for ContentEncryption. Its 3-byte header and three 4-byte numbers bring
  // that to 30, and one more 3-byte header gives 33. The top bit of a one-byte size is a length
  // marker, so 33 is written 0x80 + 33 = 0xA1.
  const uint8_t kContentEncodings[] = {
      0x6D, 0x80, 0xA1,        // ContentEncodings (size = 33)
      0x62, 0x40, 0x9e,        //   ContentEncoding (size = 30)
      0x50, 0x31, 0x81, 0x00,  //     ContentEncodingOrder (size = 1)
      0x50, 0x32, 0x81, 0x01,  //     ContentEncodingScope (size = 1)
      0x50, 0x33, 0x81, 0x01,  //     ContentEncodingType (size = 1)
      0x50, 0x35, 0x8F,        //     ContentEncryption (size = 15)
      0x47, 0xE1, 0x81, 0x05,  //       ContentEncAlgo (size = 1)
      0x47, 0xE2, 0x88,        //       ContentEncKeyID (size = 8)
      0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA,
  };
  int size = sizeof(kContentEncodings);

  int result = parser_.Parse(kContentEncodings, size);
  // All 36 bytes must be consumed; a smaller count would mean that the list is still open and the
  // result unfinished.
  ASSERT_EQ(size, result);
  const ContentEncodings& content_encodings = client_.content_encodings();

  ASSERT_EQ(1u, content_encodings.size());
  // An ASSERT, since the lines below dereference this entry and must not run if it is null.
  ASSERT_TRUE(content_encodings[0]);
  EXPECT_EQ(0, content_encodings[0]->order());
  EXPECT_EQ(ContentEncoding::kScopeAllFrameContents, content_encodings[0]->scope());
  EXPECT_EQ(ContentEncoding::kTypeEncryption, content_encodings[0]->type());
  EXPECT_EQ(ContentEncoding::kEncAlgoAes, content_encodings[0]->encryption_algo());
  // Only the length of the key ID is checked here, not its bytes.
  EXPECT_EQ(8u, content_encodings[0]->encryption_key_id().size());
}

TEST_F(WebMContentEncodingsClientTest, MultipleContentEncoding) {
  // Two encodings of 33 bytes each make 66, written 0xC2 (0x80 + 66). They differ in order and
  // algorithm, which lets the loop below check that each value landed in the right entry.
  const uint8_t kContentEncodings[] = {
      0x6D, 0x80, 0xC2,        // ContentEncodings (size = 66)
      0x62, 0x40, 0x9e,        //   ContentEncoding (size = 30)
      0x50, 0x31, 0x81, 0x00,  //     ContentEncodingOrder (size = 1)
      0x50, 0x32, 0x81, 0x03,  //     ContentEncodingScope (size = 1)
      0x50, 0x33, 0x81, 0x01,  //     ContentEncodingType (size = 1)
      0x50, 0x35, 0x8F,        //     ContentEncryption (size = 15)
      0x47, 0xE1, 0x81, 0x05,  //       ContentEncAlgo (size = 1)
      0x47, 0xE2, 0x88,        //       ContentEncKeyID (size = 8)
      0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA,
      0x62, 0x40, 0x9e,        //   ContentEncoding (size = 30)
      0x50, 0x31, 0x81, 0x01,  //     ContentEncodingOrder (size = 1)
      0x50, 0x32, 0x81, 0x03,  //     ContentEncodingScope (size = 1)
      0x50, 0x33, 0x81, 0x01,  //     ContentEncodingType (size = 1)
      0x50, 0x35, 0x8F,        //     ContentEncryption (size = 15)
      0x47, 0xE1, 0x81, 0x01,  //       ContentEncAlgo (size = 1)
      0x47, 0xE2, 0x88,        //       ContentEncKeyID (size = 8)
      0xBB, 0xBB, 0xBB, 0xBB, 0xBB, 0xBB, 0xBB, 0xBB,
  };
  int size = sizeof(kContentEncodings);

  int result = parser_.Parse(kContentEncodings, size);
  ASSERT_EQ(size, result);
  const ContentEncodings& content_encodings = client_.content_encodings();
  ASSERT_EQ(2u, content_encodings.size());

  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(content_encodings[i]);
    // The first element carries order 0 and the second order 1, so the order equals the index.
    EXPECT_EQ(i, content_encodings[i]->order());
    // The scope is a set of bits: the byte 0x03 is both flags joined, 1 | 2.
    EXPECT_EQ(ContentEncoding::kScopeAllFrameContents | ContentEncoding::kScopeTrackPrivateData,
              content_encodings[i]->scope());
    EXPECT_EQ(ContentEncoding::kTypeEncryption, content_encodings[i]->type());
    // ContentEncAlgo 0x05 in the first entry is AES, and 0x01 in the second is DES.
    EXPECT_EQ(!i ? ContentEncoding::kEncAlgoAes : ContentEncoding::kEncAlgoDes,
              content_encodings[i]->encryption_algo());
    EXPECT_EQ(8u, content_encodings[i]->encryption_key_id().size());
  }
}

TEST_F(WebMContentEncodingsClientTest, DefaultValues) {
  // The type takes 4 bytes and the empty ContentEncryption 3, hence 7, and 10 with the header of
  // ContentEncoding. ContentEncryption has to be present even if empty: MissingContentEncryption
  // below shows that type 1 without it is refused.
  const uint8_t kContentEncodings[] = {
      0x6D, 0x80, 0x8A,        // ContentEncodings (size = 10)
      0x62, 0x40, 0x87,        //   ContentEncoding (size = 7)
                               //     ContentEncodingOrder missing
                               //     ContentEncodingScope missing
      0x50, 0x33, 0x81, 0x01,  //     ContentEncodingType (size = 1)
      0x50, 0x35, 0x80,        //     ContentEncryption (size = 0)
                               //     ContentEncAlgo missing
  };
  int size = sizeof(kContentEncodings);

  int result = parser_.Parse(kContentEncodings, size);
  ASSERT_EQ(size, result);
  const ContentEncodings& content_encodings = client_.content_encodings();

  ASSERT_EQ(1u, content_encodings.size());
  ASSERT_TRUE(content_encodings[0]);
  // Only the type was in the data. Order 0, the scope, the algorithm and the empty key ID are the
  // values that stand in for absent elements.
  EXPECT_EQ(0, content_encodings[0]->order());
  EXPECT_EQ(ContentEncoding::kScopeAllFrameContents, content_encodings[0]->scope());
  EXPECT_EQ(ContentEncoding::kTypeEncryption, content_encodings[0]->type());
  EXPECT_EQ(ContentEncoding::kEncAlgoNotEncrypted, content_encodings[0]->encryption_algo());
  EXPECT_TRUE(content_encodings[0]->encryption_key_id().empty());
}

TEST_F(WebMContentEncodingsClientTest, ContentEncodingsClientReuse) {
  const uint8_t kContentEncodings[] = {
      0x6D, 0x80, 0xA1,        // ContentEncodings (size = 33)
      0x62, 0x40, 0x9e,        //   ContentEncoding (size = 30)
      0x50, 0x31, 0x81, 0x00,  //     ContentEncodingOrder (size = 1)
      0x50, 0x32, 0x81, 0x01,  //     ContentEncodingScope (size = 1)
      0x50, 0x33, 0x81, 0x01,  //     ContentEncodingType (size = 1)
      0x50, 0x35, 0x8F,        //     ContentEncryption (size = 15)
      0x47, 0xE1, 0x81, 0x05,  //       ContentEncAlgo (size = 1)
      0x47, 0xE2, 0x88,        //       ContentEncKeyID (size = 8)
      0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA,
  };
  int size = sizeof(kContentEncodings);

  int result = parser_.Parse(kContentEncodings, size);
  ASSERT_EQ(size, result);

  // The second element starts a fresh list.
  parser_.Reset();
  // Without the Reset the parser would still be in its finished state and return -1 here. Only the
  // parser is reset; the client learns of the second pass through the parser's callbacks alone.
  result = parser_.Parse(kContentEncodings, size);
  ASSERT_EQ(size, result);
  const ContentEncodings& content_encodings = client_.content_encodings();

  // One entry, not two: the entry of the first pass must be gone.
  ASSERT_EQ(1u, content_encodings.size());
  ASSERT_TRUE(content_encodings[0]);
  EXPECT_EQ(0, content_encodings[0]->order());
  EXPECT_EQ(ContentEncoding::kScopeAllFrameContents, content_encodings[0]->scope());
  EXPECT_EQ(ContentEncoding::kTypeEncryption, content_encodings[0]->type());
  EXPECT_EQ(ContentEncoding::kEncAlgoAes, content_encodings[0]->encryption_algo());
  EXPECT_EQ(8u, content_encodings[0]->encryption_key_id().size());
}

TEST_F(WebMContentEncodingsClientTest, InvalidContentEncodingOrder) {
  // The order is 0xEE, or 238. The other children are valid and the sizes add up (4 + 4 + 3 = 11,
  // then 3 + 11 = 14), so the order is the one cause of the refusal.
  const uint8_t kContentEncodings[] = {
      0x6D, 0x80, 0x8E,        // ContentEncodings (size = 14)
      0x62, 0x40, 0x8B,        //   ContentEncoding (size = 11)
      0x50, 0x31, 0x81, 0xEE,  //     ContentEncodingOrder (size = 1), invalid
      0x50, 0x33, 0x81, 0x01,  //     ContentEncodingType (size = 1)
      0x50, 0x35, 0x80,        //     ContentEncryption (size = 0)
  };
  int size = sizeof(kContentEncodings);
  EXPECT_CALL(*media_log_, DoAddEventLogString(UnexpectedContentEncodingOrder()));
  ParseAndExpectToFail(kContentEncodings, size);
}

TEST_F(WebMContentEncodingsClientTest, InvalidContentEncodingScope) {
  // The same layout with a bad scope in place of the order. The absent order does no harm, since
  // DefaultValues shows that it may be left out.
  const uint8_t kContentEncodings[] = {
      0x6D, 0x80, 0x8E,        // ContentEncodings (size = 14)
      0x62, 0x40, 0x8B,        //   ContentEncoding (size = 11)
      0x50, 0x32, 0x81, 0xEE,  //     ContentEncodingScope (size = 1), invalid
      0x50, 0x33, 0x81, 0x01,  //     ContentEncodingType (size = 1)
      0x50, 0x35, 0x80,        //     ContentEncryption (size = 0)
  };
  int size = sizeof(kContentEncodings);
  EXPECT_CALL(*media_log_, DoAddEventLogString(UnexpectedContentEncodingScope()));
  ParseAndExpectToFail(kContentEncodings, size);
}

TEST_F(WebMContentEncodingsClientTest, InvalidContentEncodingType) {
  // Type 0 is compression, which is why the expected message speaks of compression and not of a
  // bad type.
  const uint8_t kContentEncodings[] = {
      0x6D, 0x80, 0x8E,        // ContentEncodings (size = 14)
      0x62, 0x40, 0x8B,        //   ContentEncoding (size = 11)
      0x50, 0x33, 0x81, 0x00,  //     ContentEncodingType (size = 1), invalid
      0x50, 0x35, 0x80,        //     ContentEncryption (size = 0)
  };
  int size = sizeof(kContentEncodings);
  EXPECT_CALL(*media_log_, DoAddEventLogString(ContentCompressionNotSupported()));
  ParseAndExpectToFail(kContentEncodings, size);
}

TEST_F(WebMContentEncodingsClientTest, MissingContentEncryption) {
  // The absence of a child can only be known when its list ends, so this refusal comes after the
  // type itself was accepted.
  const uint8_t kContentEncodings[] = {
      0x6D, 0x80, 0x87,        // ContentEncodings (size = 7)
      0x62, 0x40, 0x84,        //   ContentEncoding (size = 4)
      0x50, 0x33, 0x81, 0x01,  //     ContentEncodingType (size = 1)
                               //     ContentEncryption missing
  };
  int size = sizeof(kContentEncodings);
  EXPECT_CALL(*media_log_, DoAddEventLogString(MissingContentEncryption()));
  ParseAndExpectToFail(kContentEncodings, size);
}

TEST_F(WebMContentEncodingsClientTest, InvalidContentEncAlgo) {
  // Order and scope are left to their defaults. The sizes are 4 + 3 + 15 = 22 and 3 + 22 = 25.
  const uint8_t kContentEncodings[] = {
      0x6D, 0x80, 0x99,        // ContentEncodings (size = 25)
      0x62, 0x40, 0x96,        //   ContentEncoding (size = 22)
      0x50, 0x33, 0x81, 0x01,  //     ContentEncodingType (size = 1)
      0x50, 0x35, 0x8F,        //     ContentEncryption (size = 15)
      0x47, 0xE1, 0x81, 0xEE,  //       ContentEncAlgo (size = 1), invalid
      0x47, 0xE2, 0x88,        //       ContentEncKeyID (size = 8)
      0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA,
  };
  int size = sizeof(kContentEncodings);
  // The parser builds the value from unsigned bytes, so the message gives 238 and not a negative
  // number.
  EXPECT_CALL(*media_log_, DoAddEventLogString(UnexpectedContentEncAlgo(0xEE)));
  ParseAndExpectToFail(kContentEncodings, size);
}

}  // namespace media
