/*
 * Holds the table of sample format properties and names, and proves at compile time that the
 * packed constants in the header agree with it. The inline queries of the header read the
 * constants, while SampleFormatToString() reads the table; both report a value outside the enum
 * through InvalidSampleFormat().
 */
#include "media/base/sample_format.h"

#include "base/code_placement.h"
#include "base/logging.h"

namespace media {

namespace {

struct SampleFormatInfo {
  int bytes_per_channel;
  bool planar;
  bool interleaved;
  const char* name;
};

// Indexed by SampleFormat.
constexpr SampleFormatInfo kSampleFormats[] = {
    {0, false, false, "Unknown sample format"},
    {1, false, true, "Unsigned 8-bit with bias of 128"},
    {2, false, true, "Signed 16-bit"},
    {4, false, true, "Signed 32-bit"},
    {4, false, true, "Float 32-bit"},
    {2, true, false, "Signed 16-bit planar"},
    {4, true, false, "Float 32-bit planar"},
    {4, true, false, "Signed 32-bit planar"},
    {4, false, true, "Signed 24-bit"},
    {1, false, true, "Compressed AC3 bitstream"},
    {1, false, true, "Compressed E-AC3 bitstream"},
};
static_assert(arraysize(kSampleFormats) == kSampleFormatMax + 1,
              "every sample format needs an entry");

// The header's packed constants say what this table says.
constexpr bool PackedConstantsMatchTable() {
  for (int i = 0; i <= kSampleFormatMax; ++i) {
    const SampleFormatInfo& info = kSampleFormats[i];
    // Format i owns four bits from bit 4 * i: for kSampleFormatS16, value 2, shifting
    // 0x11444244210 right by 8 leaves 2 in the low four bits, the table's byte count.
    if (static_cast<int>((internal::kSampleFormatBytes >> (4 * i)) & 0xf) !=
            info.bytes_per_channel ||
        (((internal::kPlanarSampleFormats >> i) & 1) != 0) != info.planar ||
        (((internal::kInterleavedSampleFormats >> i) & 1) != 0) != info.interleaved) {
      return false;
    }
  }
  // Bits above the last format must be clear, so leftover data for a value beyond kSampleFormatMax
  // fails the build too.
  return (internal::kSampleFormatBytes >> (4 * (kSampleFormatMax + 1))) == 0 &&
         (internal::kPlanarSampleFormats >> (kSampleFormatMax + 1)) == 0 &&
         (internal::kInterleavedSampleFormats >> (kSampleFormatMax + 1)) == 0;
}
static_assert(PackedConstantsMatchTable(), "sample format constants disagree with the table");

}  // namespace

namespace internal {

COLD_FUNCTION void InvalidSampleFormat(SampleFormat sample_format) {
  NOTREACHED() << "Invalid sample format provided: " << sample_format;
}

}  // namespace internal

const char* SampleFormatToString(SampleFormat sample_format) {
  // Must come before the lookup, which would otherwise index outside the table.
  if (!internal::IsValidSampleFormat(sample_format)) {
    internal::InvalidSampleFormat(sample_format);
    return "";
  }
  return kSampleFormats[sample_format].name;
}

}  // namespace media
