#include "media/formats/webm/webm_parser.h"

#include <stddef.h>
#include <stdint.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "media/formats/webm/cluster_builder.h"
#include "media/formats/webm/webm_constants.h"

using ::testing::InSequence;
using ::testing::Return;
using ::testing::ReturnNull;
using ::testing::StrictMock;
using ::testing::_;

namespace media {

enum { kBlockCount = 5 };

class MockWebMParserClient : public WebMParserClient {
 public:
  ~MockWebMParserClient() override = default;

  MOCK_METHOD(WebMParserClient*, OnListStart, (int), (override));
  MOCK_METHOD(bool, OnListEnd, (int), (override));
  MOCK_METHOD(bool, OnUInt, (int, int64_t), (override));
  MOCK_METHOD(bool, OnFloat, (int, double), (override));
  MOCK_METHOD(bool, OnBinary, (int, const uint8_t*, int), (override));
  MOCK_METHOD(bool, OnString, (int, const std::string&), (override));
};

class WebMParserTest : public testing::Test {
 protected:
  StrictMock<MockWebMParserClient> client_;
};

static std::unique_ptr<Cluster> CreateCluster(int block_count) {
  ClusterBuilder cb;
  cb.SetClusterTimecode(0);

  for (int i = 0; i < block_count; i++) {
    uint8_t data[] = {0x00};
    cb.AddSimpleBlock(0, i, 0, data, sizeof(data));
  }

  return cb.Finish();
}

static void CreateClusterExpectations(int block_count,
                                      bool is_complete_cluster,
                                      MockWebMParserClient* client) {
  InSequence s;
  EXPECT_CALL(*client, OnListStart(kWebMIdCluster)).WillOnce(Return(client));
  EXPECT_CALL(*client, OnUInt(kWebMIdTimecode, 0)).WillOnce(Return(true));

  for (int i = 0; i < block_count; i++) {
    EXPECT_CALL(*client, OnBinary(kWebMIdSimpleBlock, _, _)).WillOnce(Return(true));
  }

  if (is_complete_cluster)
    EXPECT_CALL(*client, OnListEnd(kWebMIdCluster)).WillOnce(Return(true));
}

TEST_F(WebMParserTest, EmptyCluster) {
  const uint8_t kEmptyCluster[] = {
      0x1F, 0x43, 0xB6, 0x75, 0x80  // CLUSTER (size = 0)
  };
  int size = sizeof(kEmptyCluster);

  InSequence s;
  EXPECT_CALL(client_, OnListStart(kWebMIdCluster)).WillOnce(Return(&client_));
  EXPECT_CALL(client_, OnListEnd(kWebMIdCluster)).WillOnce(Return(true));

  WebMListParser parser(kWebMIdCluster, &client_);
  EXPECT_EQ(size, parser.Parse(kEmptyCluster, size));
  EXPECT_TRUE(parser.IsParsingComplete());
}

TEST_F(WebMParserTest, EmptyClusterInSegment) {
  const uint8_t kBuffer[] = {
      0x18, 0x53, 0x80, 0x67, 0x85,  // SEGMENT (size = 5)
      0x1F, 0x43, 0xB6, 0x75, 0x80,  // CLUSTER (size = 0)
  };
  int size = sizeof(kBuffer);

  InSequence s;
  EXPECT_CALL(client_, OnListStart(kWebMIdSegment)).WillOnce(Return(&client_));
  EXPECT_CALL(client_, OnListStart(kWebMIdCluster)).WillOnce(Return(&client_));
  EXPECT_CALL(client_, OnListEnd(kWebMIdCluster)).WillOnce(Return(true));
  EXPECT_CALL(client_, OnListEnd(kWebMIdSegment)).WillOnce(Return(true));

  WebMListParser parser(kWebMIdSegment, &client_);
  EXPECT_EQ(size, parser.Parse(kBuffer, size));
  EXPECT_TRUE(parser.IsParsingComplete());
}

// A value element that would end beyond its parent.
TEST_F(WebMParserTest, ChildNonListLargerThanParent) {
  const uint8_t kBuffer[] = {
      0x1F, 0x43, 0xB6, 0x75, 0x81,  // CLUSTER (size = 1)
      0xE7, 0x81, 0x01,              // Timecode (size=1, value=1)
  };

  InSequence s;
  EXPECT_CALL(client_, OnListStart(kWebMIdCluster)).WillOnce(Return(&client_));

  WebMListParser parser(kWebMIdCluster, &client_);
  EXPECT_EQ(-1, parser.Parse(kBuffer, sizeof(kBuffer)));
  EXPECT_FALSE(parser.IsParsingComplete());
}

// A list that would end beyond its parent.
TEST_F(WebMParserTest, ChildListLargerThanParent) {
  const uint8_t kBuffer[] = {
      0x18, 0x53, 0x80, 0x67, 0x85,       // SEGMENT (size = 5)
      0x1F, 0x43, 0xB6, 0x75, 0x81, 0x11  // CLUSTER (size = 1)
  };

  InSequence s;
  EXPECT_CALL(client_, OnListStart(kWebMIdSegment)).WillOnce(Return(&client_));

  WebMListParser parser(kWebMIdSegment, &client_);
  EXPECT_EQ(-1, parser.Parse(kBuffer, sizeof(kBuffer)));
  EXPECT_FALSE(parser.IsParsingComplete());
}

// A parser for a Cluster given a Segment.
TEST_F(WebMParserTest, ListIdDoesNotMatch) {
  const uint8_t kBuffer[] = {
      0x18, 0x53, 0x80, 0x67, 0x80,  // SEGMENT (size = 0)
  };

  WebMListParser parser(kWebMIdCluster, &client_);
  EXPECT_EQ(-1, parser.Parse(kBuffer, sizeof(kBuffer)));
  EXPECT_FALSE(parser.IsParsingComplete());
}

TEST_F(WebMParserTest, InvalidElementInList) {
  const uint8_t kBuffer[] = {
      0x18, 0x53, 0x80, 0x67, 0x82,  // SEGMENT (size = 2)
      0xAE, 0x80,                    // TrackEntry (size = 0)
  };

  InSequence s;
  EXPECT_CALL(client_, OnListStart(kWebMIdSegment)).WillOnce(Return(&client_));

  WebMListParser parser(kWebMIdSegment, &client_);
  EXPECT_EQ(-1, parser.Parse(kBuffer, sizeof(kBuffer)));
  EXPECT_FALSE(parser.IsParsingComplete());
}

// An EBML header cannot be a child of a Cluster of known size.
TEST_F(WebMParserTest, InvalidEBMLHeaderInCluster) {
  const uint8_t kBuffer[] = {
      0x1F, 0x43, 0xB6, 0x75, 0x85,  // CLUSTER (size = 5)
      0x1A, 0x45, 0xDF, 0xA3, 0x80,  // EBMLHEADER (size = 0)
  };

  InSequence s;
  EXPECT_CALL(client_, OnListStart(kWebMIdCluster)).WillOnce(Return(&client_));

  WebMListParser parser(kWebMIdCluster, &client_);
  EXPECT_EQ(-1, parser.Parse(kBuffer, sizeof(kBuffer)));
  EXPECT_FALSE(parser.IsParsingComplete());
}

// An EBML header ends a Cluster of unknown size and is left unconsumed.
TEST_F(WebMParserTest, UnknownSizeClusterFollowedByEBMLHeader) {
  const uint8_t kBuffer[] = {
      0x1F, 0x43, 0xB6, 0x75, 0xFF,  // CLUSTER (size = unknown; really 0 due to:)
      0x1A, 0x45, 0xDF, 0xA3, 0x80,  // EBMLHEADER (size = 0)
  };

  InSequence s;
  EXPECT_CALL(client_, OnListStart(kWebMIdCluster)).WillOnce(Return(&client_));
  EXPECT_CALL(client_, OnListEnd(kWebMIdCluster)).WillOnce(Return(true));

  WebMListParser parser(kWebMIdCluster, &client_);

  EXPECT_EQ(5, parser.Parse(kBuffer, sizeof(kBuffer)));
  EXPECT_TRUE(parser.IsParsingComplete());
}

TEST_F(WebMParserTest, VoidAndCRC32InList) {
  const uint8_t kBuffer[] = {
      0x18, 0x53, 0x80, 0x67, 0x99,  // SEGMENT (size = 25)
      0xEC, 0x83, 0x00, 0x00, 0x00,  // Void (size = 3)
      0xBF, 0x83, 0x00, 0x00, 0x00,  // CRC32 (size = 3)
      0x1F, 0x43, 0xB6, 0x75, 0x8A,  // CLUSTER (size = 10)
      0xEC, 0x83, 0x00, 0x00, 0x00,  // Void (size = 3)
      0xBF, 0x83, 0x00, 0x00, 0x00,  // CRC32 (size = 3)
  };
  int size = sizeof(kBuffer);

  InSequence s;
  EXPECT_CALL(client_, OnListStart(kWebMIdSegment)).WillOnce(Return(&client_));
  EXPECT_CALL(client_, OnListStart(kWebMIdCluster)).WillOnce(Return(&client_));
  EXPECT_CALL(client_, OnListEnd(kWebMIdCluster)).WillOnce(Return(true));
  EXPECT_CALL(client_, OnListEnd(kWebMIdSegment)).WillOnce(Return(true));

  WebMListParser parser(kWebMIdSegment, &client_);
  EXPECT_EQ(size, parser.Parse(kBuffer, size));
  EXPECT_TRUE(parser.IsParsingComplete());
}

TEST_F(WebMParserTest, ParseListElementWithSingleCall) {
  std::unique_ptr<Cluster> cluster(CreateCluster(kBlockCount));
  CreateClusterExpectations(kBlockCount, true, &client_);

  WebMListParser parser(kWebMIdCluster, &client_);
  EXPECT_EQ(cluster->size(), parser.Parse(cluster->data(), cluster->size()));
  EXPECT_TRUE(parser.IsParsingComplete());
}

TEST_F(WebMParserTest, ParseListElementWithMultipleCalls) {
  std::unique_ptr<Cluster> cluster(CreateCluster(kBlockCount));
  CreateClusterExpectations(kBlockCount, true, &client_);

  const uint8_t* data = cluster->data();
  int size = cluster->size();
  int default_parse_size = 3;
  WebMListParser parser(kWebMIdCluster, &client_);
  int parse_size = std::min(default_parse_size, size);

  while (size > 0) {
    int result = parser.Parse(data, parse_size);
    ASSERT_GE(result, 0);
    ASSERT_LE(result, parse_size);

    if (result == 0) {
      // Nothing whole yet: offer a little more.
      EXPECT_FALSE(parser.IsParsingComplete());
      parse_size += default_parse_size;
      parse_size = std::min(parse_size, size);
      continue;
    }

    parse_size = default_parse_size;

    data += result;
    size -= result;

    EXPECT_EQ((size == 0), parser.IsParsingComplete());
  }
  EXPECT_TRUE(parser.IsParsingComplete());
}

TEST_F(WebMParserTest, Reset) {
  InSequence s;
  std::unique_ptr<Cluster> cluster(CreateCluster(kBlockCount));

  // The first pass stops inside the last block; the second parses all.
  CreateClusterExpectations(kBlockCount - 1, false, &client_);

  CreateClusterExpectations(kBlockCount, true, &client_);

  WebMListParser parser(kWebMIdCluster, &client_);

  int result = parser.Parse(cluster->data(), cluster->size() - 1);
  EXPECT_GT(result, 0);
  EXPECT_LT(result, cluster->size());
  EXPECT_FALSE(parser.IsParsingComplete());

  parser.Reset();

  EXPECT_EQ(cluster->size(), parser.Parse(cluster->data(), cluster->size()));
  EXPECT_TRUE(parser.IsParsingComplete());
}

// Each list's children go to the client its OnListStart returned.
TEST_F(WebMParserTest, MultipleClients) {
  const uint8_t kBuffer[] = {
      0x18, 0x53, 0x80, 0x67, 0x94,  // SEGMENT (size = 20)
      0x16, 0x54, 0xAE, 0x6B, 0x85,  //   TRACKS (size = 5)
      0xAE, 0x83,                    //     TRACKENTRY (size = 3)
      0xD7, 0x81, 0x01,              //       TRACKNUMBER (size = 1)
      0x1F, 0x43, 0xB6, 0x75, 0x85,  //   CLUSTER (size = 5)
      0xEC, 0x83, 0x00, 0x00, 0x00,  //     Void (size = 3)
  };
  int size = sizeof(kBuffer);

  StrictMock<MockWebMParserClient> c1_;
  StrictMock<MockWebMParserClient> c2_;
  StrictMock<MockWebMParserClient> c3_;

  InSequence s;
  EXPECT_CALL(client_, OnListStart(kWebMIdSegment)).WillOnce(Return(&c1_));
  EXPECT_CALL(c1_, OnListStart(kWebMIdTracks)).WillOnce(Return(&c2_));
  EXPECT_CALL(c2_, OnListStart(kWebMIdTrackEntry)).WillOnce(Return(&c3_));
  EXPECT_CALL(c3_, OnUInt(kWebMIdTrackNumber, 1)).WillOnce(Return(true));
  EXPECT_CALL(c2_, OnListEnd(kWebMIdTrackEntry)).WillOnce(Return(true));
  EXPECT_CALL(c1_, OnListEnd(kWebMIdTracks)).WillOnce(Return(true));
  EXPECT_CALL(c1_, OnListStart(kWebMIdCluster)).WillOnce(Return(&c2_));
  EXPECT_CALL(c1_, OnListEnd(kWebMIdCluster)).WillOnce(Return(true));
  EXPECT_CALL(client_, OnListEnd(kWebMIdSegment)).WillOnce(Return(true));

  WebMListParser parser(kWebMIdSegment, &client_);
  EXPECT_EQ(size, parser.Parse(kBuffer, size));
  EXPECT_TRUE(parser.IsParsingComplete());
}

// A null client for a list fails the parse.
TEST_F(WebMParserTest, InvalidClient) {
  const uint8_t kBuffer[] = {
      0x18, 0x53, 0x80, 0x67, 0x85,  // SEGMENT (size = 5)
      0x16, 0x54, 0xAE, 0x6B, 0x80,  //   TRACKS (size = 0)
  };

  InSequence s;
  EXPECT_CALL(client_, OnListStart(kWebMIdSegment)).WillOnce(ReturnNull());

  WebMListParser parser(kWebMIdSegment, &client_);
  EXPECT_EQ(-1, parser.Parse(kBuffer, sizeof(kBuffer)));
  EXPECT_FALSE(parser.IsParsingComplete());
}

TEST_F(WebMParserTest, ReservedIds) {
  const uint8_t k1ByteReservedId[] = {0xFF, 0x81};
  const uint8_t k2ByteReservedId[] = {0x7F, 0xFF, 0x81};
  const uint8_t k3ByteReservedId[] = {0x3F, 0xFF, 0xFF, 0x81};
  const uint8_t k4ByteReservedId[] = {0x1F, 0xFF, 0xFF, 0xFF, 0x81};
  const uint8_t* kBuffers[] = {k1ByteReservedId, k2ByteReservedId, k3ByteReservedId,
                               k4ByteReservedId};

  for (size_t i = 0; i < arraysize(kBuffers); i++) {
    int id;
    int64_t element_size;
    int buffer_size = 2 + static_cast<int>(i);
    EXPECT_EQ(buffer_size, WebMParseElementHeader(kBuffers[i], buffer_size, &id, &element_size));
    EXPECT_EQ(id, kWebMReservedId);
    EXPECT_EQ(element_size, 1);
  }
}

TEST_F(WebMParserTest, ReservedSizes) {
  const uint8_t k1ByteReservedSize[] = {0xA3, 0xFF};
  const uint8_t k2ByteReservedSize[] = {0xA3, 0x7F, 0xFF};
  const uint8_t k3ByteReservedSize[] = {0xA3, 0x3F, 0xFF, 0xFF};
  const uint8_t k4ByteReservedSize[] = {0xA3, 0x1F, 0xFF, 0xFF, 0xFF};
  const uint8_t k5ByteReservedSize[] = {0xA3, 0x0F, 0xFF, 0xFF, 0xFF, 0xFF};
  const uint8_t k6ByteReservedSize[] = {0xA3, 0x07, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  const uint8_t k7ByteReservedSize[] = {0xA3, 0x03, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  const uint8_t k8ByteReservedSize[] = {0xA3, 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  const uint8_t* kBuffers[] = {k1ByteReservedSize, k2ByteReservedSize, k3ByteReservedSize,
                               k4ByteReservedSize, k5ByteReservedSize, k6ByteReservedSize,
                               k7ByteReservedSize, k8ByteReservedSize};

  for (size_t i = 0; i < arraysize(kBuffers); i++) {
    int id;
    int64_t element_size;
    int buffer_size = 2 + static_cast<int>(i);
    EXPECT_EQ(buffer_size, WebMParseElementHeader(kBuffers[i], buffer_size, &id, &element_size));
    EXPECT_EQ(id, 0xA3);
    EXPECT_EQ(element_size, kWebMUnknownSize);
  }
}

TEST_F(WebMParserTest, ZeroPaddedStrings) {
  const uint8_t kBuffer[] = {
      0x1A, 0x45, 0xDF, 0xA3, 0x91,  // EBMLHEADER (size = 17)
      0x42, 0x82, 0x80,              // DocType (size = 0)
      0x42, 0x82, 0x81, 0x00,        // DocType (size = 1) ""
      0x42, 0x82, 0x81, 'a',         // DocType (size = 1) "a"
      0x42, 0x82, 0x83, 'a', 0x00, 0x00  // DocType (size = 3) "a"
  };
  int size = sizeof(kBuffer);

  InSequence s;
  EXPECT_CALL(client_, OnListStart(kWebMIdEBMLHeader)).WillOnce(Return(&client_));
  EXPECT_CALL(client_, OnString(kWebMIdDocType, "")).WillOnce(Return(true));
  EXPECT_CALL(client_, OnString(kWebMIdDocType, "")).WillOnce(Return(true));
  EXPECT_CALL(client_, OnString(kWebMIdDocType, "a")).WillOnce(Return(true));
  EXPECT_CALL(client_, OnString(kWebMIdDocType, "a")).WillOnce(Return(true));
  EXPECT_CALL(client_, OnListEnd(kWebMIdEBMLHeader)).WillOnce(Return(true));

  WebMListParser parser(kWebMIdEBMLHeader, &client_);
  EXPECT_EQ(size, parser.Parse(kBuffer, size));
  EXPECT_TRUE(parser.IsParsingComplete());
}

// Values that do not fit their element's type, and sizes that no element
// may have, are errors rather than reads past the element.
TEST_F(WebMParserTest, MalformedValuesAndSizes) {
  const struct {
    const char* name;
    std::vector<uint8_t> data;
  } kCases[] = {
      // An unsigned integer of 9 bytes.
      {"long uint",
       {0x1F, 0x43, 0xB6, 0x75, 0x8B, 0xE7, 0x89, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
      // A float of 3 bytes.
      {"short float", {0x15, 0x49, 0xA9, 0x66, 0x86, 0x44, 0x89, 0x83, 0, 0, 0}},
      // A BlockGroup (a list) of unknown size.
      {"unknown-size list", {0x1F, 0x43, 0xB6, 0x75, 0x82, 0xA0, 0xFF}},
      // A Timecode of unknown size.
      {"unknown-size value", {0x1F, 0x43, 0xB6, 0x75, 0x85, 0xE7, 0xFF, 0, 0, 0}},
      // A first byte without a length marker.
      {"no marker", {0x1F, 0x43, 0xB6, 0x75, 0x81, 0x00}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    testing::NiceMock<MockWebMParserClient> client;
    ON_CALL(client, OnListStart(_)).WillByDefault(Return(&client));
    ON_CALL(client, OnUInt(_, _)).WillByDefault(Return(true));
    ON_CALL(client, OnFloat(_, _)).WillByDefault(Return(true));
    const int root = c.data[0] == 0x15 ? kWebMIdInfo : kWebMIdCluster;
    WebMListParser parser(root, &client);
    EXPECT_EQ(-1, parser.Parse(c.data.data(), static_cast<int>(c.data.size())));
    // Refused for good until a reset.
    EXPECT_EQ(-1, parser.Parse(c.data.data(), static_cast<int>(c.data.size())));
  }
}

// Lists nest no deeper than the element table allows: a ChapterAtom may
// not hold another.
TEST_F(WebMParserTest, NestingBeyondTheTableIsRefused) {
  const uint8_t kBuffer[] = {
      0x10, 0x43, 0xA7, 0x70, 0x87,  // Chapters (size = 7)
      0x45, 0xB9, 0x84,              //   EditionEntry (size = 4)
      0xB6, 0x82,                    //     ChapterAtom (size = 2)
      0xB6, 0x80,                    //       ChapterAtom (size = 0)
  };
  testing::NiceMock<MockWebMParserClient> client;
  ON_CALL(client, OnListStart(_)).WillByDefault(Return(&client));
  ON_CALL(client, OnListEnd(_)).WillByDefault(Return(true));
  WebMListParser parser(kWebMIdChapters, &client);
  EXPECT_EQ(-1, parser.Parse(kBuffer, sizeof(kBuffer)));
}

// Writes down every callback as text, and takes every element.
class RecordingWebMParserClient : public WebMParserClient {
 public:
  WebMParserClient* OnListStart(int id) override {
    Add("start", id, "");
    return this;
  }
  bool OnListEnd(int id) override { return Add("end", id, ""); }
  bool OnUInt(int id, int64_t val) override { return Add("uint", id, std::to_string(val)); }
  bool OnFloat(int id, double val) override { return Add("float", id, std::to_string(val)); }
  bool OnBinary(int id, const uint8_t* /* data */, int size) override {
    return Add("binary", id, std::to_string(size));
  }
  bool OnString(int id, const std::string& str) override { return Add("string", id, str); }

  const std::string& events() const { return events_; }

 private:
  bool Add(const char* what, int id, const std::string& value) {
    std::ostringstream s;
    s << what << " " << std::hex << id << (value.empty() ? "" : " ") << value << "; ";
    events_ += s.str();
    return true;
  }

  std::string events_;
};

// Elements whose IDs no list of the element table names: skipped whole
// where a known size keeps them inside their parent, refused otherwise.
// Every input is also fed in pieces of every size, the bytes not consumed
// offered again with the next piece: the callbacks and the outcome stay.
// (0x22B59D is Matroska's LanguageBCP47, 0x41E4 BlockAdditionMapping, 0x7670
// Projection; 0xC0 and 0x1A4B2C3D are unassigned here.)
TEST_F(WebMParserTest, ElementsTheTableLacks) {
  const struct {
    const char* name;
    int root;
    std::vector<uint8_t> data;
    const char* events;
    int result;  // Bytes consumed in all, or -1.
  } kCases[] = {
      {"in a TrackEntry",
       kWebMIdTracks,
       {0x16, 0x54, 0xAE, 0x6B, 0x93,                      // Tracks (size 19)
        0xAE, 0x91,                                        //   TrackEntry (size 17)
        0xD7, 0x81, 0x01,                                  //     TrackNumber 1
        0x22, 0xB5, 0x9D, 0x83, 'u', 'n', 'd',             //     LanguageBCP47 "und"
        0x86, 0x85, 'V', '_', 'V', 'P', '9'},              //     CodecID "V_VP9"
       "start 1654ae6b; start ae; uint d7 1; string 86 V_VP9; end ae; end 1654ae6b; ",
       24},
      {"a list, ending its parent",
       kWebMIdTrackEntry,
       {0xAE, 0x8A,                                        // TrackEntry (size 10)
        0xD7, 0x81, 0x02,                                  //   TrackNumber 2
        0x41, 0xE4, 0x84, 0x41, 0xF0, 0x81, 0x04},         //   BlockAdditionMapping
       "start ae; uint d7 2; end ae; ",
       12},
      {"two lists deep",
       kWebMIdTrackEntry,
       {0xAE, 0x8F,                                        // TrackEntry (size 15)
        0xE0, 0x8D,                                        //   Video (size 13)
        0xB0, 0x81, 0x40,                                  //     PixelWidth 64
        0x76, 0x70, 0x84, 0x76, 0x71, 0x81, 0x00,          //     Projection
        0xBA, 0x81, 0x30},                                 //     PixelHeight 48
       "start ae; start e0; uint b0 64; uint ba 48; end e0; end ae; ",
       17},
      {"in a Cluster of known size",
       kWebMIdCluster,
       {0x1F, 0x43, 0xB6, 0x75, 0x8F,                      // Cluster (size 15)
        0xE7, 0x81, 0x00,                                  //   Timecode 0
        0xC0, 0x80,                                        //   unassigned, empty
        0xC0, 0x81, 0x05,                                  //   unassigned
        0xA3, 0x85, 0x81, 0x00, 0x00, 0x80, 0x00},         //   SimpleBlock
       "start 1f43b675; uint e7 0; binary a3 5; end 1f43b675; ",
       20},
      {"in a Segment of known size",
       kWebMIdSegment,
       {0x18, 0x53, 0x80, 0x67, 0x8C,                      // Segment (size 12)
        0x1A, 0x4B, 0x2C, 0x3D, 0x82, 0x00, 0x00,          //   unassigned
        0x1F, 0x43, 0xB6, 0x75, 0x80},                     //   Cluster (size 0)
       "start 18538067; start 1f43b675; end 1f43b675; end 18538067; ",
       17},
      // A Cluster or Segment of unknown size ends before any element that
      // is not its child, as before: nothing bounds one the table lacks.
      {"ending a Cluster of unknown size",
       kWebMIdCluster,
       {0x1F, 0x43, 0xB6, 0x75, 0xFF,                      // Cluster (unknown size)
        0xE7, 0x81, 0x00,                                  //   Timecode 0
        0xC0, 0x81, 0x05},                                 // unassigned, left over
       "start 1f43b675; uint e7 0; end 1f43b675; ",
       8},
      {"ending a Segment and Cluster of unknown size",
       kWebMIdSegment,
       {0x18, 0x53, 0x80, 0x67, 0xFF,                      // Segment (unknown size)
        0x1F, 0x43, 0xB6, 0x75, 0xFF,                      //   Cluster (unknown size)
        0xE7, 0x81, 0x00,                                  //     Timecode 0
        0x1A, 0x4B, 0x2C, 0x3D, 0x81, 0x00},               // unassigned, left over
       "start 18538067; start 1f43b675; uint e7 0; end 1f43b675; end 18538067; ",
       13},
      {"of unknown size",
       kWebMIdTrackEntry,
       {0xAE, 0x88,                                        // TrackEntry (size 8)
        0xD7, 0x81, 0x01,                                  //   TrackNumber 1
        0x22, 0xB5, 0x9D, 0xFF, 0x00},                     //   LanguageBCP47 (unknown size)
       "start ae; uint d7 1; ",
       -1},
      {"running past its parent",
       kWebMIdTracks,
       {0x16, 0x54, 0xAE, 0x6B, 0x8B,                      // Tracks (size 11)
        0xAE, 0x84,                                        //   TrackEntry (size 4)
        0x22, 0xB5, 0x9D, 0x85,                            //     LanguageBCP47 (size 5)
        0xAE, 0x83, 0xD7, 0x81, 0x02},                     //   TrackEntry: TrackNumber 2
       "start 1654ae6b; start ae; ",
       -1},
      // IDs the table places elsewhere stay errors where they stand.
      {"a Timecode in a TrackEntry",
       kWebMIdTrackEntry,
       {0xAE, 0x83, 0xE7, 0x81, 0x00},
       "start ae; ",
       -1},
      {"a reserved ID",
       kWebMIdCluster,
       {0x1F, 0x43, 0xB6, 0x75, 0x83, 0xFF, 0x81, 0x00},
       "start 1f43b675; ",
       -1},
  };
  for (const auto& c : kCases) {
    const int size = static_cast<int>(c.data.size());
    for (int piece = 1; piece <= size; ++piece) {
      SCOPED_TRACE(testing::Message() << c.name << ", pieces of " << piece);
      RecordingWebMParserClient client;
      WebMListParser parser(c.root, &client);
      int consumed = 0;
      int available = 0;
      int result = 0;
      while (consumed < size && !parser.IsParsingComplete()) {
        available = std::min(size, available + piece);
        result = parser.Parse(c.data.data() + consumed, available - consumed);
        if (result < 0 || (result == 0 && available == size))
          break;
        consumed += result;
      }
      EXPECT_EQ(c.events, client.events());
      EXPECT_EQ(c.result, result < 0 ? -1 : consumed);
      EXPECT_EQ(c.result >= 0, parser.IsParsingComplete());
    }
  }
}

}  // namespace media
