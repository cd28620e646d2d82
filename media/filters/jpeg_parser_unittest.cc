/*
 * Checks ParseJpegPicture on two image files and on small pictures assembled byte by byte. The
 * file tests map an image through ParseFile and compare the parsed headers, table flags and sizes
 * with known values. The segment test joins hand-written segments with Picture, then varies one
 * detail at a time to see which pictures are accepted. Parsed results point into the input bytes,
 * so each test keeps its mapping or vector alive while it reads them.
 */
#include "media/filters/jpeg_parser.h"

#include <stdint.h>

#include <vector>

#include "base/files/memory_mapped_file.h"
#include "gtest/gtest.h"
#include "media/base/test_data_util.h"
#include "media/base/test_media_manifest.h"

namespace media {

namespace {

// Returns its outcome through |parsed| because gtest's ASSERT macros need a void function. A
// failed ASSERT leaves only this helper, not the test that called it, so callers set |parsed| to
// false beforehand and assert on it afterwards.
void ParseFile(const char* name, base::MemoryMappedFile* stream, JpegParseResult* result,
               bool* parsed) {
  base::FilePath file_path = GetTestDataFilePath(name);
  ASSERT_TRUE(stream->Initialize(file_path))
      << "Couldn't open stream file: " << file_path.MaybeAsASCII();
  *parsed = ParseJpegPicture(stream->data(), stream->length(), result);
}

// A picture from its segments: SOI, then each segment, then scan data.
std::vector<uint8_t> Picture(const std::vector<std::vector<uint8_t>>& segments) {
  std::vector<uint8_t> out = {0xFF, 0xD8};
  for (const auto& segment : segments)
    out.insert(out.end(), segment.begin(), segment.end());
  // Two bytes stand in for entropy-coded data, and FF D9 is the end-of-image marker. A picture
  // that parses therefore reports four bytes of scan data, the marker included.
  out.insert(out.end(), {0x12, 0x34, 0xFF, 0xD9});
  return out;
}

std::vector<uint8_t> Dqt() {
  // The length counts its own two bytes but not the marker: 2 + 1 for the precision and table
  // number + 64 entries = 67. The last byte, 0, selects 8-bit entries and table 0, which is the
  // table kSof0 refers to.
  std::vector<uint8_t> dqt = {0xFF, 0xDB, 0x00, 67, 0x00};
  dqt.insert(dqt.end(), 64, 1);
  return dqt;
}

// One component, 1x1 sampling, 16x8 pixels.
const std::vector<uint8_t> kSof0 = {0xFF, 0xC0, 0, 11, 8, 0, 8, 0, 16, 1, 1, 0x11, 0};
// Length 8 is 2 + 1 for the count + 2 for the component + 3 closing bytes. Byte 8 is the end of
// the spectral range, which is 63 in a baseline scan.
const std::vector<uint8_t> kSos = {0xFF, 0xDA, 0, 8, 1, 1, 0x00, 0, 63, 0};

}  // namespace

TEST(JpegParserTest, Parsing) {
  base::MemoryMappedFile stream;
  JpegParseResult result;
  bool parsed = false;
  ParseFile("pixel-1280x720.jpg", &stream, &result, &parsed);
  ASSERT_TRUE(parsed);

  // Frame header
  EXPECT_EQ(1280, result.frame_header.visible_width);
  EXPECT_EQ(720, result.frame_header.visible_height);
  // The first component samples 2x1, so a coding unit covers 16x8 pixels. 1280 and 720 are whole
  // multiples of that, and no padding is added.
  EXPECT_EQ(1280, result.frame_header.coded_width);
  EXPECT_EQ(720, result.frame_header.coded_height);
  EXPECT_EQ(3, result.frame_header.num_components);
  // Each row holds the id, the horizontal and vertical sampling factors and the quantization
  // table. The two later components share table 1, which is why exactly tables 0 and 1 are
  // expected to be valid below.
  const uint8_t kComponents[3][4] = {{1, 2, 1, 0}, {2, 1, 1, 1}, {3, 1, 1, 1}};
  for (int i = 0; i < 3; ++i) {
    const JpegComponent& c = result.frame_header.components[i];
    EXPECT_EQ(kComponents[i][0], c.id);
    EXPECT_EQ(kComponents[i][1], c.horizontal_sampling_factor);
    EXPECT_EQ(kComponents[i][2], c.vertical_sampling_factor);
    EXPECT_EQ(kComponents[i][3], c.quantization_table_selector);
  }

  EXPECT_EQ(0, result.restart_interval);

  EXPECT_TRUE(result.q_table[0].valid);
  EXPECT_TRUE(result.q_table[1].valid);
  EXPECT_FALSE(result.q_table[2].valid);
  EXPECT_FALSE(result.q_table[3].valid);

  // The picture has no Huffman tables of its own.
  EXPECT_FALSE(result.dc_table[0].valid);
  EXPECT_FALSE(result.ac_table[0].valid);
  EXPECT_FALSE(result.dc_table[1].valid);
  EXPECT_FALSE(result.ac_table[1].valid);

  // Scan header
  EXPECT_EQ(3, result.scan.num_components);
  // Each row holds the component id, the DC table and the AC table.
  const uint8_t kScan[3][3] = {{1, 0, 0}, {2, 1, 1}, {3, 1, 1}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(kScan[i][0], result.scan.components[i].component_selector);
    EXPECT_EQ(kScan[i][1], result.scan.components[i].dc_selector);
    EXPECT_EQ(kScan[i][2], result.scan.components[i].ac_selector);
  }
  EXPECT_EQ(static_cast<size_t>(GetTestFileInt("pixel-1280x720.jpg", "entropy_coded_bytes")),
            result.data_size);
  EXPECT_EQ(stream.length(), result.image_size);
  // The scan data runs to the end of the file: its offset in the mapping plus its size gives the
  // whole image size.
  EXPECT_EQ(result.image_size, result.data_size + (result.data - stream.data()));
}

TEST(JpegParserTest, CodedSizeNotEqualVisibleSize) {
  base::MemoryMappedFile stream;
  JpegParseResult result;
  bool parsed = false;
  ParseFile("blank-1x1.jpg", &stream, &result, &parsed);
  ASSERT_TRUE(parsed);

  EXPECT_EQ(1, result.frame_header.visible_width);
  EXPECT_EQ(1, result.frame_header.visible_height);
  // The sampling factor of the given image is 2:2, so coded size is 16x16
  EXPECT_EQ(16, result.frame_header.coded_width);
  EXPECT_EQ(16, result.frame_header.coded_height);
  EXPECT_EQ(2, result.frame_header.components[0].horizontal_sampling_factor);
  EXPECT_EQ(2, result.frame_header.components[0].vertical_sampling_factor);
}

TEST(JpegParserTest, ParsingFail) {
  // The first two bytes are not the FF D8 start marker.
  const uint8_t data[] = {0, 1, 2, 3};  // not jpeg
  JpegParseResult result;
  ASSERT_FALSE(ParseJpegPicture(data, sizeof(data), &result));
}

TEST(JpegParserTest, Segments) {
  const std::vector<uint8_t> kApp0 = {0xFF, 0xE0, 0, 4, 'h', 'i'};
  // Length 2 covers just the length field, so this segment is legal and empty.
  const std::vector<uint8_t> kCom = {0xFF, 0xFE, 0, 2};
  const std::vector<uint8_t> kDri = {0xFF, 0xDD, 0, 4, 0x01, 0x02};
  // 0x10 means AC table 0. Sixteen counts follow, one for each code length, and they announce a
  // single one-bit code whose value is 0x42.
  const std::vector<uint8_t> kDht = {0xFF, 0xC4, 0, 2 + 17 + 1, 0x10, 1, 0, 0, 0, 0, 0, 0, 0,
                                     0,    0,    0, 0,          0,    0, 0, 0, 0x42};
  std::vector<uint8_t> sof2 = kSof0;
  sof2[1] = 0xC2;
  std::vector<uint8_t> bad_sampling = kSof0;
  // 0x51 asks for a horizontal factor of 5, while JPEG allows 1 to 4.
  bad_sampling[11] = 0x51;
  std::vector<uint8_t> bad_spectral = kSos;
  bad_spectral[8] = 62;
  // A length of 1 cannot even cover the length field itself.
  const std::vector<uint8_t> kShortSegment = {0xFF, 0xE1, 0, 1};
  // The length claims 0x1000 = 4096 bytes, far more than the picture holds.
  const std::vector<uint8_t> kLongSegment = {0xFF, 0xE1, 0x10, 0};

  // The two accepted pictures cover skipped segments, optional tables and extra FF fill bytes
  // before a marker. The rejected ones each break a single rule.
  const struct {
    std::vector<uint8_t> picture;
    bool ok;
  } kCases[] = {
      {Picture({kApp0, Dqt(), kCom, kSof0, kSos}), true},
      {Picture({Dqt(), kDri, kDht, kSof0, {0xFF, 0xFF}, kSos}), true},
      {{0xFF, 0xD8}, false},
      {Picture({kSof0, kSos}), false},  // no DQT
      {Picture({Dqt(), sof2, kSos}), false},
      {Picture({Dqt(), bad_sampling, kSos}), false},
      {Picture({Dqt(), kSof0, bad_spectral}), false},
      {Picture({Dqt(), kShortSegment, kSof0, kSos}), false},
      {Picture({Dqt(), kLongSegment, kSof0, kSos}), false},
      // A scan needs its frame header first.
      {Picture({Dqt(), kSos, kSof0}), false},
      // Even one without components, which an all-zero frame header matches.
      {Picture({Dqt(), {0xFF, 0xDA, 0, 6, 0, 0, 63, 0}}), false},
      // Markers that stand alone have no length to skip.
      {Picture({Dqt(), {0xFF, 0xD8}, kSof0, kSos}), false},
      {Picture({Dqt(), {0xFF, 0xD0}, kSof0, kSos}), false},
      {Picture({Dqt(), {0xFF, 0xD9}, kSof0, kSos}), false},
      // Not even when the bytes after one would read as an empty segment.
      {Picture({Dqt(), {0xFF, 0xD0, 0x00, 0x02}, kSof0, kSos}), false},
  };
  for (size_t i = 0; i < arraysize(kCases); ++i) {
    // A fresh result for each case keeps tables parsed in one picture from satisfying the next.
    JpegParseResult result;
    EXPECT_EQ(kCases[i].ok,
              ParseJpegPicture(kCases[i].picture.data(), kCases[i].picture.size(), &result))
        << "case " << i;
  }

  const std::vector<uint8_t> picture = Picture({Dqt(), kDri, kDht, kSof0, kSos});
  JpegParseResult result;
  ASSERT_TRUE(ParseJpegPicture(picture.data(), picture.size(), &result));
  // The restart interval is big-endian: bytes 01 02 give 258.
  EXPECT_EQ(0x0102, result.restart_interval);
  EXPECT_TRUE(result.ac_table[0].valid);
  EXPECT_EQ(0x42, result.ac_table[0].code_value[0]);
  EXPECT_EQ(16, result.frame_header.coded_width);
  EXPECT_EQ(4u, result.data_size);
  EXPECT_EQ(0x12, result.data[0]);
}

}  // namespace media
