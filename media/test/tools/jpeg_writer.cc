// Writes the flat grey baseline JPEGs of the media test files
// (media/test/data/generate.sh says what each is for):
//
//   jpeg_writer OUT WIDTH HEIGHT LUMA_H LUMA_V
//
// SOI, APP0, two DQT tables, SOF0, SOS, the entropy-coded data and EOI, and
// no DHT segment: a decoder takes the default tables of ITU-T T.81 Annex K,
// as for Motion JPEG. Every sample is 128, so each block codes a DC
// difference of 0 and an end of block, which with those tables is 00 1010
// for luma and 00 00 for chroma. Luma is sampled LUMA_H x LUMA_V, the two
// chroma components 1x1.

#include <stdint.h>

#include <string>
#include <vector>

#include "media/test/tools/tool_files.h"

namespace media {
namespace test_tools {
namespace {

constexpr char kTool[] = "jpeg_writer";

void AppendSegment(uint8_t marker, const std::vector<uint8_t>& payload,
                   std::vector<uint8_t>* out) {
  const size_t length = payload.size() + 2;
  out->insert(out->end(), {0xFF, marker, static_cast<uint8_t>(length >> 8),
                           static_cast<uint8_t>(length)});
  out->insert(out->end(), payload.begin(), payload.end());
}

uint64_t ParseInRange(const char* text, uint64_t low, uint64_t high) {
  const uint64_t value = ParseNumberOrFail(kTool, text);
  if (value < low || value > high)
    FailTool(kTool, std::string("out of range: ") + text);
  return value;
}

std::vector<uint8_t> FlatJpeg(int width, int height, int luma_h, int luma_v) {
  std::vector<uint8_t> out = {0xFF, 0xD8};
  AppendSegment(0xE0, {'J', 'F', 'I', 'F', 0, 1, 2, 0, 0, 1, 0, 1, 0, 0}, &out);
  std::vector<uint8_t> dqt;
  for (uint8_t table = 0; table < 2; ++table) {
    dqt.push_back(table);
    for (int i = 1; i <= 64; ++i)
      dqt.push_back(static_cast<uint8_t>(i + table));
  }
  AppendSegment(0xDB, dqt, &out);
  AppendSegment(0xC0,
                {8, static_cast<uint8_t>(height >> 8), static_cast<uint8_t>(height),
                 static_cast<uint8_t>(width >> 8), static_cast<uint8_t>(width), 3, 1,
                 static_cast<uint8_t>(luma_h << 4 | luma_v), 0, 2, 0x11, 1, 3, 0x11, 1},
                &out);
  AppendSegment(0xDA, {3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0}, &out);

  const int mcus =
      (width + 8 * luma_h - 1) / (8 * luma_h) * ((height + 8 * luma_v - 1) / (8 * luma_v));
  std::string mcu_bits;
  for (int i = 0; i < luma_h * luma_v; ++i)
    mcu_bits += "001010";
  mcu_bits += "00000000";
  std::string bits;
  for (int i = 0; i < mcus; ++i)
    bits += mcu_bits;
  bits.append((8 - bits.size() % 8) % 8, '1');
  for (size_t i = 0; i < bits.size(); i += 8) {
    const uint8_t byte = static_cast<uint8_t>(std::stoi(bits.substr(i, 8), nullptr, 2));
    out.push_back(byte);
    // A coded 0xFF byte is followed by a stuffed zero, so it reads as no marker.
    if (byte == 0xFF)
      out.push_back(0);
  }
  out.insert(out.end(), {0xFF, 0xD9});
  return out;
}

}  // namespace
}  // namespace test_tools
}  // namespace media

int main(int argc, char** argv) {
  using media::test_tools::ParseInRange;
  if (argc != 6)
    media::test_tools::FailTool(media::test_tools::kTool,
                                "usage: jpeg_writer OUT WIDTH HEIGHT LUMA_H LUMA_V");
  const int width = static_cast<int>(ParseInRange(argv[2], 1, 65535));
  const int height = static_cast<int>(ParseInRange(argv[3], 1, 65535));
  const int luma_h = static_cast<int>(ParseInRange(argv[4], 1, 4));
  const int luma_v = static_cast<int>(ParseInRange(argv[5], 1, 4));
  media::test_tools::WriteFileOrFail(media::test_tools::kTool, argv[1],
                                     media::test_tools::FlatJpeg(width, height, luma_h, luma_v));
  return 0;
}
