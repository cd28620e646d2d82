#include "media/base/sample_format.h"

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

const SampleFormatInfo* Lookup(SampleFormat sample_format) {
  if (sample_format >= 0 && sample_format <= kSampleFormatMax)
    return &kSampleFormats[sample_format];
  NOTREACHED() << "Invalid sample format provided: " << sample_format;
  return nullptr;
}

}  // namespace

int SampleFormatToBytesPerChannel(SampleFormat sample_format) {
  const SampleFormatInfo* info = Lookup(sample_format);
  return info ? info->bytes_per_channel : 0;
}

const char* SampleFormatToString(SampleFormat sample_format) {
  const SampleFormatInfo* info = Lookup(sample_format);
  return info ? info->name : "";
}

bool IsPlanar(SampleFormat sample_format) {
  const SampleFormatInfo* info = Lookup(sample_format);
  return info && info->planar;
}

bool IsInterleaved(SampleFormat sample_format) {
  const SampleFormatInfo* info = Lookup(sample_format);
  return info && info->interleaved;
}

}  // namespace media
