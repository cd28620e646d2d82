/*
 * Feeds hand-written descriptor bytes to ESDescriptor::Parse and checks the object type and
 * decoder-specific bytes it extracts. The cases vary the length of the size fields, the object
 * type and the optional ids, then cover inputs that must be refused. Each parse starts from a new
 * descriptor.
 */
#include "media/formats/mp4/es_descriptor.h"

#include <stdint.h>

#include <vector>

#include "gtest/gtest.h"

namespace media {
namespace mp4 {

TEST(ESDescriptorTest, SingleByteLengthTest) {
  ESDescriptor es_desc;
  // Tag 0x03 with size 25, the ES id and a flag byte lead to tag 0x04 with size 17. Object type
  // 0x40 and 12 skipped bytes follow, then tag 0x05 with the two bytes wanted. The last three
  // bytes are never read.
  std::vector<uint8_t> data = {0x03, 0x19, 0x00, 0x01, 0x00, 0x04, 0x11, 0x40, 0x15,
                               0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                               0x00, 0x00, 0x05, 0x02, 0x12, 0x10, 0x06, 0x01, 0x02};

  EXPECT_EQ(es_desc.object_type(), kForbidden);
  EXPECT_TRUE(es_desc.Parse(data));
  EXPECT_EQ(es_desc.object_type(), kISO_14496_3);
  EXPECT_EQ(es_desc.decoder_specific_info().size(), 2u);
  EXPECT_EQ(es_desc.decoder_specific_info()[0], 0x12);
  EXPECT_EQ(es_desc.decoder_specific_info()[1], 0x10);
}

// Type 0x66 still parses. Turning down a type that is not AAC is left to the caller, who asks
// IsAAC.
TEST(ESDescriptorTest, NonAACTest) {
  ESDescriptor es_desc;
  std::vector<uint8_t> data = {0x03, 0x19, 0x00, 0x01, 0x00, 0x04, 0x11, 0x66, 0x15,
                               0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                               0x00, 0x00, 0x05, 0x02, 0x12, 0x10, 0x06, 0x01, 0x02};

  EXPECT_TRUE(es_desc.Parse(data));
  EXPECT_NE(es_desc.object_type(), kISO_14496_3);
  EXPECT_FALSE(ESDescriptor::IsAAC(es_desc.object_type()));
  EXPECT_EQ(es_desc.decoder_specific_info().size(), 2u);
  EXPECT_EQ(es_desc.decoder_specific_info()[0], 0x12);
  EXPECT_EQ(es_desc.decoder_specific_info()[1], 0x10);
}

TEST(ESDescriptorTest, MultiByteLengthTest) {
  ESDescriptor es_desc;
  // A set top bit means that another size byte follows. 0x80 0x19 is (0 << 7) + 25, and 0x80 0x80
  // 0x80 0x02 gives 2 with the full four bytes.
  std::vector<uint8_t> data = {0x03, 0x80, 0x19, 0x00, 0x01, 0x00, 0x04, 0x80, 0x80,
                               0x11, 0x40, 0x15, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                               0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x80, 0x80, 0x80,
                               0x02, 0x12, 0x10, 0x06, 0x01, 0x02};

  EXPECT_TRUE(es_desc.Parse(data));
  EXPECT_EQ(es_desc.object_type(), kISO_14496_3);
  EXPECT_EQ(es_desc.decoder_specific_info().size(), 2u);
  EXPECT_EQ(es_desc.decoder_specific_info()[0], 0x12);
  EXPECT_EQ(es_desc.decoder_specific_info()[1], 0x10);
}

// The size reader stops after four bytes, whatever the fourth says.
TEST(ESDescriptorTest, FiveByteLengthTest) {
  ESDescriptor es_desc;
  // Four bytes of 0x80 add up to a size of 0, so parsing succeeds with nothing extracted and the
  // 0x02 behind them stays unread.
  std::vector<uint8_t> data = {0x03, 0x80, 0x19, 0x00, 0x01, 0x00, 0x04, 0x80, 0x80,
                               0x11, 0x40, 0x15, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                               0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x80, 0x80, 0x80,
                               0x80, 0x02, 0x12, 0x10, 0x06, 0x01, 0x02};

  EXPECT_TRUE(es_desc.Parse(data));
  EXPECT_EQ(es_desc.object_type(), kISO_14496_3);
  EXPECT_EQ(es_desc.decoder_specific_info().size(), 0u);
}

TEST(ESDescriptorEdgeTest, Refusals) {
  const struct {
    const char* name;
    std::vector<uint8_t> data;
  } kCases[] = {
      {"empty", {}},
      {"decoder config tag first", {0x04, 0x11, 0x40}},
      {"url flag", {0x03, 0x19, 0x00, 0x01, 0x40}},
      // A specific-information size of 2^28 - 1 with two bytes present.
      {"size beyond the bytes",
       {0x03, 0x19, 0x00, 0x01, 0x00, 0x04, 0x11, 0x40, 0x15,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x05, 0xff, 0xff, 0xff, 0x7f, 0x12, 0x10}},
  };
  for (const auto& c : kCases) {
    ESDescriptor es_desc;
    EXPECT_FALSE(es_desc.Parse(c.data)) << c.name;
    // The size is compared with the bits left before the vector is resized, so a refused
    // descriptor leaves it empty.
    EXPECT_TRUE(es_desc.decoder_specific_info().empty()) << c.name;
  }
}

// Both optional ES ids are skipped before the decoder configuration.
TEST(ESDescriptorEdgeTest, DependenceAndOcrIds) {
  ESDescriptor es_desc;
  // The flag byte 0xa0 is 1010 0000 in binary: dependency set, url clear, OCR set. Two 16-bit ids,
  // 2 and 3, therefore stand before tag 0x04.
  std::vector<uint8_t> data = {0x03, 0x1d, 0x00, 0x01, 0xa0, 0x00, 0x02, 0x00, 0x03,
                               0x04, 0x11, 0x67, 0x15, 0x00, 0x00, 0x00, 0x00, 0x00,
                               0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x01, 0x12};
  EXPECT_TRUE(es_desc.Parse(data));
  EXPECT_EQ(kISO_13818_7_LC, es_desc.object_type());
  EXPECT_TRUE(ESDescriptor::IsAAC(es_desc.object_type()));
  EXPECT_EQ(std::vector<uint8_t>({0x12}), es_desc.decoder_specific_info());
}

}  // namespace mp4
}  // namespace media
