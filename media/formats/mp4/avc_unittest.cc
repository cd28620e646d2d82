/*
 * Checks the Annex B conversion with small hand-made streams, partly as raw bytes and partly
 * through a text notation. StringToAnnexB turns a string such as "AUD,SEI I" into a buffer and, on
 * request, a subsample map, and AnnexBToString parses a buffer back into that notation. Comparing
 * the strings thus checks both the unit order and the subsample each unit falls in. The
 * parameterized tests run once per supported length prefix width, while the others work on start
 * codes directly.
 */
#include "media/formats/mp4/avc.h"

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <sstream>
#include <string>
#include <vector>

#include "base/logging.h"
#include "base/strings/string_split.h"
#include "gtest/gtest.h"
#include "media/base/decrypt_config.h"
#include "media/filters/h264_parser.h"
#include "media/formats/mp4/avc_decoder_configuration_record.h"
#include "media/formats/mp4/bitstream_converter.h"

namespace media {
namespace mp4 {

// The low five bits of the first byte are the unit type: 0x01 is a non-IDR slice and the 0x04
// below is slice data C. Both count as slices, so the converted pair passes validation.
static const uint8_t kNALU1[] = {0x01, 0x02, 0x03};
static const uint8_t kNALU2[] = {0x04, 0x05, 0x06, 0x07};
static const uint8_t kExpected[] = {0x00, 0x00, 0x00, 0x01, 0x01, 0x02, 0x03, 0x00,
                                    0x00, 0x00, 0x01, 0x04, 0x05, 0x06, 0x07};

// The sets of MakeConfig() in order, each behind a start code: 6 + 6 + 7 = 19 bytes.
static const uint8_t kExpectedParamSets[] = {0x00, 0x00, 0x00, 0x01, 0x67, 0x12, 0x00,
                                             0x00, 0x00, 0x01, 0x67, 0x34, 0x00, 0x00,
                                             0x00, 0x01, 0x68, 0x56, 0x78};

// The NAL unit text notation: types by name, "," between units of one
// subsample, " " between subsamples.
static H264NALU::Type StringToNALUType(const std::string& name) {
  // Holds the names a test string may use. The reverse function knows more, such as SDC, which a
  // string here cannot ask for.
  static const struct {
    const char* name;
    H264NALU::Type type;
  } kTypes[] = {
      {"P", H264NALU::kNonIDRSlice}, {"I", H264NALU::kIDRSlice},
      {"SEI", H264NALU::kSEIMessage}, {"SPS", H264NALU::kSPS},
      {"SPSExt", H264NALU::kSPSExt},  {"PPS", H264NALU::kPPS},
      {"AUD", H264NALU::kAUD},        {"EOSeq", H264NALU::kEOSeq},
      {"EOStr", H264NALU::kEOStream}, {"FILL", H264NALU::kFiller},
      {"R14", H264NALU::kReserved14},
  };
  for (const auto& t : kTypes) {
    if (name == t.name)
      return t.type;
  }
  CHECK(false) << "Unexpected name: " << name;
  return H264NALU::kUnspecified;
}

static std::string NALUTypeToString(int type) {
  switch (type) {
    case H264NALU::kNonIDRSlice:
      return "P";
    case H264NALU::kSliceDataA:
      return "SDA";
    case H264NALU::kSliceDataB:
      return "SDB";
    case H264NALU::kSliceDataC:
      return "SDC";
    case H264NALU::kIDRSlice:
      return "I";
    case H264NALU::kSEIMessage:
      return "SEI";
    case H264NALU::kSPS:
      return "SPS";
    case H264NALU::kSPSExt:
      return "SPSExt";
    case H264NALU::kPPS:
      return "PPS";
    case H264NALU::kAUD:
      return "AUD";
    case H264NALU::kEOSeq:
      return "EOSeq";
    case H264NALU::kEOStream:
      return "EOStr";
    case H264NALU::kFiller:
      return "FILL";
    case H264NALU::kReserved14:
      return "R14";
    default:
      break;
  }
  // Types above 20 share one name; a type up to 20 without a case above stops the test.
  CHECK_GT(type, 20) << "Unexpected type: " << type;
  return "UnsupportedType";
}

static void WriteStartCodeAndNALUType(std::vector<uint8_t>* buffer, const std::string& nal_unit_type) {
  buffer->push_back(0x00);
  buffer->push_back(0x00);
  buffer->push_back(0x00);
  buffer->push_back(0x01);
  // The type alone forms the header byte, with its upper bits zero.
  buffer->push_back(StringToNALUType(nal_unit_type));
}

// Writes each named unit as a start code, its type byte and three filler
// bytes. With |subsamples|, every subsample gets an encrypted tail that
// looks like an SPS start to a scanner that ignores the map.
void StringToAnnexB(const std::string& str, std::vector<uint8_t>* buffer,
                    std::vector<SubsampleEntry>* subsamples) {
  DCHECK(!str.empty());

  std::vector<std::string> subsample_specs =
      base::SplitString(str, " ", base::kKeepWhitespace, base::kSplitNonEmpty);
  EXPECT_GT(subsample_specs.size(), 0u);

  buffer->clear();
  for (size_t i = 0; i < subsample_specs.size(); ++i) {
    SubsampleEntry entry;
    // Marks where this subsample begins, so that its clear size leaves out the earlier ones.
    size_t start = buffer->size();

    std::vector<std::string> subsample_nalus =
        base::SplitString(subsample_specs[i], ",", base::kKeepWhitespace, base::kSplitNonEmpty);
    EXPECT_GT(subsample_nalus.size(), 0u);
    for (size_t j = 0; j < subsample_nalus.size(); ++j) {
      // Together with the three bytes below, a unit takes 8 bytes. None of those three is zero, so
      // they cannot become part of a start code.
      WriteStartCodeAndNALUType(buffer, subsample_nalus[j]);

      // Filler bytes.
      buffer->push_back(0x32);
      buffer->push_back(0x12);
      buffer->push_back(0x67);
    }

    // Taken before the encrypted tail is written: "AUD,SEI" gives 16 clear bytes, then 5 encrypted
    // ones.
    entry.clear_bytes = static_cast<uint32_t>(buffer->size() - start);

    if (subsamples) {
      WriteStartCodeAndNALUType(buffer, "SPS");
      entry.cypher_bytes = 5;
      // Appends without clearing, unlike |buffer|, so callers pass an empty map.
      subsamples->push_back(entry);
    }
  }
}

std::string AnnexBToString(const std::vector<uint8_t>& buffer,
                           const std::vector<SubsampleEntry>& subsamples) {
  std::stringstream ss;

  H264Parser parser;
  // Takes the address of the first element, so |buffer| must not be empty.
  parser.SetEncryptedStream(&buffer[0], buffer.size(), subsamples);

  H264NALU nalu;
  bool first = true;
  int current_subsample_index = 0;
  // Stops at a parse error just as at the end, so a broken stream shows up as a shorter string.
  while (parser.AdvanceToNextNALU(&nalu) == H264Parser::kOk) {
    // Without a map the index is 0 for all units, and the result has commas only.
    int subsample_index = AVC::FindSubsampleIndex(buffer, &subsamples, nalu.data);
    if (!first) {
      ss << (subsample_index == current_subsample_index ? "," : " ");
    } else {
      // The first unit is expected in subsample 0, the starting value of the index.
      DCHECK_EQ(subsample_index, current_subsample_index);
      first = false;
    }

    ss << NALUTypeToString(nalu.nal_unit_type);
    current_subsample_index = subsample_index;
  }
  return ss.str();
}

// The parameter is the length prefix width. The TEST_F cases share the helpers but have no
// parameter, so they must not call GetParam().
class AVCConversionTest : public testing::TestWithParam<int> {
 protected:
  void WriteLength(int length_size, int length, std::vector<uint8_t>* buf) {
    DCHECK_GE(length, 0);
    DCHECK_LE(length, 255);

    // Lengths are big-endian, so the leading bytes are zero and the value sits in the last one.
    // That is why 255 is the limit for all widths.
    for (int i = 1; i < length_size; i++)
      buf->push_back(0);
    buf->push_back(length);
  }

  void MakeInputForLength(int length_size, std::vector<uint8_t>* buf) {
    buf->clear();

    WriteLength(length_size, sizeof(kNALU1), buf);
    buf->insert(buf->end(), kNALU1, kNALU1 + sizeof(kNALU1));

    WriteLength(length_size, sizeof(kNALU2), buf);
    buf->insert(buf->end(), kNALU2, kNALU2 + sizeof(kNALU2));
  }

  static AVCDecoderConfigurationRecord MakeConfig() {
    AVCDecoderConfigurationRecord avc_config;
    // These 2-byte sets would fail the record parser, which wants more than 4 bytes per SPS.
    // Filling the lists directly avoids that check.
    avc_config.sps_list = {{0x67, 0x12}, {0x67, 0x34}};
    avc_config.pps_list = {{0x68, 0x56, 0x78}};
    return avc_config;
  }
};

TEST_P(AVCConversionTest, ParseCorrectly) {
  std::vector<uint8_t> buf;
  std::vector<SubsampleEntry> subsamples;
  MakeInputForLength(GetParam(), &buf);
  EXPECT_TRUE(AVC::ConvertFrameToAnnexB(GetParam(), &buf, &subsamples));
  EXPECT_TRUE(AVC::IsValidAnnexB(buf, subsamples));
  EXPECT_EQ(buf.size(), sizeof(kExpected));
  EXPECT_EQ(0, memcmp(kExpected, &buf[0], sizeof(kExpected)));
  EXPECT_EQ("P,SDC", AnnexBToString(buf, subsamples));
}

TEST_P(AVCConversionTest, NALUSizeTooLarge) {
  std::vector<uint8_t> buf;
  // Declares 30 bytes where 3 follow. With 4-byte prefixes the position runs past the end and
  // fails the final comparison; the narrower widths are stopped by the bounds check before the
  // copy.
  WriteLength(GetParam(), 10 * sizeof(kNALU1), &buf);
  buf.insert(buf.end(), kNALU1, kNALU1 + sizeof(kNALU1));
  EXPECT_FALSE(AVC::ConvertFrameToAnnexB(GetParam(), &buf, nullptr));
}

TEST_P(AVCConversionTest, NALUSizeIsZero) {
  std::vector<uint8_t> buf;
  // A zero length in first place already ends the conversion, so the rest of the buffer is not
  // reached.
  WriteLength(GetParam(), 0, &buf);

  WriteLength(GetParam(), sizeof(kNALU1), &buf);
  buf.insert(buf.end(), kNALU1, kNALU1 + sizeof(kNALU1));

  WriteLength(GetParam(), 0, &buf);

  WriteLength(GetParam(), sizeof(kNALU2), &buf);
  buf.insert(buf.end(), kNALU2, kNALU2 + sizeof(kNALU2));

  EXPECT_FALSE(AVC::ConvertFrameToAnnexB(GetParam(), &buf, nullptr));
}

TEST_P(AVCConversionTest, SubsampleSizesUpdatedAfterAnnexBConversion) {
  std::vector<uint8_t> buf;
  std::vector<SubsampleEntry> subsamples;
  SubsampleEntry subsample;

  // One NAL unit.
  WriteLength(GetParam(), sizeof(kNALU1), &buf);
  buf.insert(buf.end(), kNALU1, kNALU1 + sizeof(kNALU1));
  // The map counts the length prefix as clear data, just as it counts the start code afterwards.
  subsample.clear_bytes = GetParam() + sizeof(kNALU1);
  subsample.cypher_bytes = 0;
  subsamples.push_back(subsample);

  // Two NAL units.
  WriteLength(GetParam(), sizeof(kNALU1), &buf);
  buf.insert(buf.end(), kNALU1, kNALU1 + sizeof(kNALU1));
  WriteLength(GetParam(), sizeof(kNALU2), &buf);
  buf.insert(buf.end(), kNALU2, kNALU2 + sizeof(kNALU2));
  // The encrypted size stays 0 from the first entry, as |subsample| is reused.
  subsample.clear_bytes = 2 * GetParam() + sizeof(kNALU1) + sizeof(kNALU2);
  subsamples.push_back(subsample);

  // A one-byte unit of type 0.
  WriteLength(GetParam(), 1, &buf);
  buf.push_back(0);
  subsample.clear_bytes = GetParam() + 1;
  subsamples.push_back(subsample);

  // With 1-byte prefixes the clear sizes go from 4, 9 and 2 to 7, 15 and 5: three more for each
  // unit. With 4-byte prefixes they start at the final values and must not change.
  EXPECT_TRUE(AVC::ConvertFrameToAnnexB(GetParam(), &buf, &subsamples));
  EXPECT_EQ(subsamples.size(), 3u);
  EXPECT_EQ(subsamples[0].clear_bytes, 4 + sizeof(kNALU1));
  EXPECT_EQ(subsamples[0].cypher_bytes, 0u);
  EXPECT_EQ(subsamples[1].clear_bytes, 8 + sizeof(kNALU1) + sizeof(kNALU2));
  EXPECT_EQ(subsamples[1].cypher_bytes, 0u);
  EXPECT_EQ(subsamples[2].clear_bytes, 4 + 1u);
  EXPECT_EQ(subsamples[2].cypher_bytes, 0u);
}

TEST_P(AVCConversionTest, ParsePartial) {
  std::vector<uint8_t> buf;
  MakeInputForLength(GetParam(), &buf);
  // The last unit still declares 4 bytes but has 3 left.
  buf.pop_back();
  EXPECT_FALSE(AVC::ConvertFrameToAnnexB(GetParam(), &buf, nullptr));
  // A buffer that ends inside a length field; no such cut exists for 1.
  if (GetParam() != 1) {
    // Built anew, because the failed conversion above may have changed the buffer.
    MakeInputForLength(GetParam(), &buf);
    // Removes the second unit and the last byte of its length, leaving 1 of 2 or 3 of 4 length
    // bytes. With 1-byte prefixes this would remove the whole length and leave a valid buffer.
    buf.erase(buf.end() - (sizeof(kNALU2) + 1), buf.end());
    EXPECT_FALSE(AVC::ConvertFrameToAnnexB(GetParam(), &buf, nullptr));
  }
}

TEST_P(AVCConversionTest, ParseEmpty) {
  std::vector<uint8_t> buf;
  // No bytes means no units, which is a success and must not add a start code.
  EXPECT_TRUE(AVC::ConvertFrameToAnnexB(GetParam(), &buf, nullptr));
  EXPECT_EQ(0u, buf.size());
}

// Width 3 is absent because the conversion refuses it.
INSTANTIATE_TEST_SUITE_P(AVCConversionTestValues, AVCConversionTest, ::testing::Values(1, 2, 4));

TEST_F(AVCConversionTest, ConvertConfigToAnnexB) {
  AVCDecoderConfigurationRecord avc_config = MakeConfig();

  std::vector<uint8_t> buf;
  std::vector<SubsampleEntry> subsamples;
  EXPECT_TRUE(AVC::ConvertConfigToAnnexB(avc_config, &buf));
  EXPECT_EQ(0, memcmp(kExpectedParamSets, &buf[0], sizeof(kExpectedParamSets)));
  // Commas throughout, as the empty map puts all units in subsample 0.
  EXPECT_EQ("SPS,SPS,PPS", AnnexBToString(buf, subsamples));
}

TEST_F(AVCConversionTest, StringConversionFunctions) {
  // Each unit gets a subsample of its own, with a tail that imitates an SPS. A scan that ignored
  // the map would report extra SPS units, and those after the first slice would also break the
  // order.
  std::string str = "AUD SPS SPSExt SPS PPS SEI SEI R14 I P FILL EOSeq EOStr";
  std::vector<uint8_t> buf;
  std::vector<SubsampleEntry> subsamples;
  StringToAnnexB(str, &buf, &subsamples);
  EXPECT_TRUE(AVC::IsValidAnnexB(buf, subsamples));

  EXPECT_EQ(str, AnnexBToString(buf, subsamples));
}

TEST_F(AVCConversionTest, ValidAnnexBConstructs) {
  const char* test_cases[] = {
      "I",
      "I I I I",
      "AUD I",
      "AUD SPS PPS I",
      "I EOSeq",
      "I EOSeq EOStr",
      "I EOStr",
      "P",
      "P P P P",
      "AUD SPS PPS P",
      "SEI SEI I",
      "SEI SEI R14 I",
      "SPS SPSExt SPS PPS I P",
      "R14 SEI I",
      "AUD,I",
      "AUD,SEI I",
      "AUD,SEI,SPS,PPS,I",
  };

  for (size_t i = 0; i < arraysize(test_cases); ++i) {
    std::vector<uint8_t> buf;
    std::vector<SubsampleEntry> subsamples;
    // With a null map no tails are written, so "AUD I" and "AUD,I" produce the same bytes and the
    // separators serve only the reader.
    StringToAnnexB(test_cases[i], &buf, nullptr);
    EXPECT_TRUE(AVC::IsValidAnnexB(buf, subsamples)) << "'" << test_cases[i] << "' failed";
  }
}

TEST_F(AVCConversionTest, InvalidAnnexBConstructs) {
  static const char* test_cases[] = {
      "AUD",               // ends before the first slice
      "AUD,SEI",           // ends before the first slice
      "SPS PPS",           // ends before the first slice
      "SPS PPS AUD I",     // delimiter after other units
      "SPSExt SPS P",      // extension not right after an SPS
      "SPS PPS SPSExt P",  // extension not right after an SPS
      "EOSeq",             // end of sequence before any slice
      "EOStr",             // end of stream before any slice
      "I EOStr EOSeq",     // end of sequence after end of stream
      "I R14",             // reserved type after a slice
      "I SEI",             // SEI after a slice
      "P SPS P",           // SPS after a slice
  };

  for (size_t i = 0; i < arraysize(test_cases); ++i) {
    std::vector<uint8_t> buf;
    std::vector<SubsampleEntry> subsamples;
    // Again without tails, so that the unit order alone causes the refusal.
    StringToAnnexB(test_cases[i], &buf, nullptr);
    EXPECT_FALSE(AVC::IsValidAnnexB(buf, subsamples)) << "'" << test_cases[i] << "' failed";
  }
}

// The parameter sets go to the front, or right after a leading delimiter,
// in the subsample that holds that point.
TEST_F(AVCConversionTest, InsertParamSetsAnnexB) {
  static const struct {
    const char* input;
    const char* expected;
  } test_cases[] = {
      {"I", "SPS,SPS,PPS,I"},
      {"AUD I", "AUD SPS,SPS,PPS,I"},
      {"SPS,PPS,I", "SPS,SPS,PPS,SPS,PPS,I"},
      {"AUD,SPS,PPS,I", "AUD,SPS,SPS,PPS,SPS,PPS,I"},
      {"AUD,SEI I", "AUD,SPS,SPS,PPS,SEI I"},
  };

  AVCDecoderConfigurationRecord avc_config = MakeConfig();

  for (size_t i = 0; i < arraysize(test_cases); ++i) {
    std::vector<uint8_t> buf;
    std::vector<SubsampleEntry> subsamples;

    StringToAnnexB(test_cases[i].input, &buf, &subsamples);

    // For "I" the 19 bytes go in at offset 0 and the first clear size grows from 8 to 27. For
    // "AUD,SEI I" they go in at offset 8, still in the first subsample, which grows from 16 to 35.
    // For "AUD I" the delimiter's subsample ends at 13, so the sets land in the second one.
    EXPECT_TRUE(AVC::InsertParamSetsAnnexB(avc_config, &buf, &subsamples))
        << "'" << test_cases[i].input << "' insert failed.";
    // Also shows that the map was adjusted: with stale sizes the scan would look for units in the
    // wrong ranges.
    EXPECT_TRUE(AVC::IsValidAnnexB(buf, subsamples))
        << "'" << test_cases[i].input << "' created invalid AnnexB.";
    // The separators matter here: a comma after the inserted PPS shows that the sets joined the
    // subsample of the unit behind them.
    EXPECT_EQ(test_cases[i].expected, AnnexBToString(buf, subsamples))
        << "'" << test_cases[i].input << "' generated unexpected output.";
  }
}

}  // namespace mp4
}  // namespace media
