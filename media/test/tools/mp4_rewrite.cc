// Rewrites an MP4 file for the media test files (media/test/data/
// generate.sh): the edits ffmpeg cannot make.
//
//   mp4_rewrite IN OUT cenc LAYOUT        common encryption with the test key;
//                                         LAYOUT: aux-info-in-mdat, senc, senc-only,
//                                         no-aux-info, clear, key-rotation
//   mp4_rewrite IN OUT rename-box FROM TO the file's only FROM box renamed
//   mp4_rewrite IN OUT zero-sample-size HANDLER INDEX
//                                         'stsz' entry INDEX (0-based) of the
//                                         track with handler HANDLER set to 0
//   mp4_rewrite IN OUT rotate DEGREES     the video 'tkhd' matrix turned
//                                         clockwise by 0, 90, 180 or 270
//   mp4_rewrite IN OUT mvhd-duration N    the 'mvhd' duration field set to N
//   mp4_rewrite IN OUT esds-object-type N every 'esds' object type set to N
//   mp4_rewrite IN OUT init-segment       the bytes before the first 'moof'
//   mp4_rewrite IN OUT fragment N         the init segment and fragment N (0-based)
//   mp4_rewrite IN - list                 each box: depth, type, offset, size
//   mp4_rewrite IN - header-duration-us   the duration the movie header declares
//                                         ('mehd', else 'mvhd'), in microseconds
//                                         (truncated); "none" when it declares none
//   mp4_rewrite - - rotated-key N         the key id and key (hex) of fragment N
//                                         of a key-rotation file
//
// Numbers may be decimal or 0x-prefixed hexadecimal. IN and OUT may be the
// same file. Edits other than cenc change no size, so every other byte stays.

#include <stdio.h>
#include <stdlib.h>

#include <map>
#include <string>
#include <vector>

#include "media/test/tools/mp4_box.h"
#include "media/test/tools/mp4_cenc.h"
#include "media/test/tools/tool_files.h"

namespace media {
namespace test_tools {
namespace {

using Locations = std::vector<Mp4BoxLocation>;

[[noreturn]] void Fail(const std::string& message) {
  FailTool("mp4_rewrite", message);
}

uint64_t ParseNumber(const std::string& text) {
  return ParseNumberOrFail("mp4_rewrite", text);
}

uint32_t ParseFourCC(const std::string& text) {
  if (text.size() != 4)
    Fail("not a four-character code: " + text);
  return (static_cast<uint32_t>(static_cast<uint8_t>(text[0])) << 24) |
         (static_cast<uint32_t>(static_cast<uint8_t>(text[1])) << 16) |
         (static_cast<uint32_t>(static_cast<uint8_t>(text[2])) << 8) |
         static_cast<uint8_t>(text[3]);
}

Locations List(const std::vector<uint8_t>& data) {
  Locations boxes;
  std::string error;
  if (!ListMp4Boxes(data.data(), data.size(), &boxes, &error))
    Fail(error);
  return boxes;
}

bool Inside(const Mp4BoxLocation& inner, const Mp4BoxLocation& outer) {
  return inner.offset >= outer.offset && inner.offset + inner.size <= outer.offset + outer.size;
}

// The first box of |type| inside the track whose handler is |handler|.
const Mp4BoxLocation& TrackBox(const std::vector<uint8_t>& data, const Locations& boxes,
                               uint32_t handler, uint32_t type) {
  for (const Mp4BoxLocation& trak : boxes) {
    if (trak.type != FourCC("trak"))
      continue;
    bool matches = false;
    for (const Mp4BoxLocation& hdlr : boxes) {
      // Version and flags, pre_defined, then the handler type.
      if (hdlr.type == FourCC("hdlr") && Inside(hdlr, trak) && hdlr.size >= hdlr.header_size + 12)
        matches = ReadU32(&data[hdlr.offset + hdlr.header_size + 8]) == handler;
    }
    if (!matches)
      continue;
    for (const Mp4BoxLocation& box : boxes) {
      if (box.type == type && Inside(box, trak))
        return box;
    }
  }
  Fail("no '" + FourCCToString(type) + "' in a '" + FourCCToString(handler) + "' track");
}

size_t FirstOfType(const Locations& boxes, uint32_t type) {
  for (const Mp4BoxLocation& box : boxes) {
    if (box.type == type)
      return box.offset;
  }
  Fail("no '" + FourCCToString(type) + "' box");
}

void RenameBox(std::vector<uint8_t>* data, uint32_t from, uint32_t to) {
  const Locations boxes = List(*data);
  const Mp4BoxLocation* found = nullptr;
  for (const Mp4BoxLocation& box : boxes) {
    if (box.type != from)
      continue;
    if (found)
      Fail("more than one '" + FourCCToString(from) + "' box");
    found = &box;
  }
  if (!found)
    Fail("no '" + FourCCToString(from) + "' box");
  WriteU32(&(*data)[found->offset + 4], to);
}

void ZeroSampleSize(std::vector<uint8_t>* data, uint32_t handler, uint64_t index) {
  const Locations boxes = List(*data);
  const Mp4BoxLocation& stsz = TrackBox(*data, boxes, handler, FourCC("stsz"));
  // Version and flags, the common sample size (0: one size per sample), the
  // sample count, then the sizes.
  const size_t payload = stsz.offset + stsz.header_size;
  if (stsz.size < stsz.header_size + 12 || ReadU32(&(*data)[payload + 4]) != 0)
    Fail("the 'stsz' has no table of sizes");
  if (index >= ReadU32(&(*data)[payload + 8]) ||
      stsz.header_size + 12 + 4 * (index + 1) > stsz.size) {
    Fail("no sample " + std::to_string(index));
  }
  WriteU32(&(*data)[payload + 12 + 4 * index], 0);
}

void Rotate(std::vector<uint8_t>* data, uint64_t degrees) {
  const std::map<uint64_t, std::pair<int32_t, int32_t>> kCosSin = {
      {0, {1, 0}}, {90, {0, 1}}, {180, {-1, 0}}, {270, {0, -1}}};
  const auto it = kCosSin.find(degrees);
  if (it == kCosSin.end())
    Fail("rotation must be 0, 90, 180 or 270");
  const Locations boxes = List(*data);
  const Mp4BoxLocation& tkhd = TrackBox(*data, boxes, FourCC("vide"), FourCC("tkhd"));
  const size_t payload = tkhd.offset + tkhd.header_size;
  // Version and flags; the times, track id, reserved and duration; reserved,
  // layer, alternate group, volume and reserved: then the 3x3 matrix, 16.16
  // fixed point but for its last column (2.30).
  const size_t matrix = payload + 4 + ((*data)[payload] == 1 ? 32 : 20) + 8 + 8;
  if (matrix + 36 > tkhd.offset + tkhd.size)
    Fail("short 'tkhd'");
  const int32_t a = it->second.first * 0x10000, b = it->second.second * 0x10000;
  const int32_t values[9] = {a, b, 0, -b, a, 0, 0, 0, 0x40000000};
  for (int i = 0; i < 9; ++i)
    WriteU32(&(*data)[matrix + 4 * i], static_cast<uint32_t>(values[i]));
}

void SetMvhdDuration(std::vector<uint8_t>* data, uint64_t duration) {
  const Locations boxes = List(*data);
  const size_t mvhd = FirstOfType(boxes, FourCC("mvhd"));
  const size_t payload = mvhd + 8;
  // Version and flags, creation and modification times, timescale: then
  // the duration, 32 bits in version 0 and 64 in version 1.
  if ((*data)[payload] == 1) {
    WriteU32(&(*data)[payload + 24], static_cast<uint32_t>(duration >> 32));
    WriteU32(&(*data)[payload + 28], static_cast<uint32_t>(duration));
  } else {
    if (duration > UINT32_MAX)
      Fail("a version 0 'mvhd' holds 32 bits");
    WriteU32(&(*data)[payload + 16], static_cast<uint32_t>(duration));
  }
}

// The length of an MPEG-4 descriptor: up to four bytes of 7 bits each.
size_t DescriptorLength(const std::vector<uint8_t>& data, size_t* pos, size_t end) {
  size_t length = 0;
  for (int i = 0; i < 4; ++i) {
    if (*pos >= end)
      Fail("short 'esds'");
    const uint8_t byte = data[(*pos)++];
    length = (length << 7) | (byte & 0x7F);
    if (!(byte & 0x80))
      break;
  }
  return length;
}

void SetEsdsObjectType(std::vector<uint8_t>* data, uint64_t object_type) {
  if (object_type > 0xFF)
    Fail("an object type is one byte");
  int edited = 0;
  for (const Mp4BoxLocation& esds : List(*data)) {
    if (esds.type != FourCC("esds"))
      continue;
    const size_t end = esds.offset + esds.size;
    size_t pos = esds.offset + esds.header_size + 4;  // after version and flags
    // The ES descriptor: its id and flags, what the flags add, then the
    // decoder config descriptor whose first byte is the object type.
    if (pos >= end || (*data)[pos++] != 0x03)
      Fail("no ES descriptor");
    DescriptorLength(*data, &pos, end);
    if (pos + 3 > end)
      Fail("short 'esds'");
    const uint8_t flags = (*data)[pos + 2];
    pos += 3;
    if (flags & 0x80)
      pos += 2;
    if (flags & 0x40 && pos < end)
      pos += 1 + (*data)[pos];
    if (flags & 0x20)
      pos += 2;
    if (pos >= end || (*data)[pos++] != 0x04)
      Fail("no decoder config descriptor");
    DescriptorLength(*data, &pos, end);
    if (pos >= end)
      Fail("short 'esds'");
    (*data)[pos] = static_cast<uint8_t>(object_type);
    ++edited;
  }
  if (!edited)
    Fail("no 'esds' box");
}

std::vector<uint8_t> InitSegment(const std::vector<uint8_t>& data) {
  const size_t moof = FirstOfType(List(data), FourCC("moof"));
  return std::vector<uint8_t>(data.begin(), data.begin() + moof);
}

std::vector<uint8_t> Fragment(const std::vector<uint8_t>& data, uint64_t index) {
  std::vector<uint8_t> out = InitSegment(data);
  uint64_t seen = 0;
  const Locations boxes = List(data);
  for (size_t i = 0; i < boxes.size(); ++i) {
    if (boxes[i].depth != 0 || boxes[i].type != FourCC("moof") || seen++ != index)
      continue;
    size_t end = boxes[i].offset + boxes[i].size;
    for (size_t j = i + 1; j < boxes.size(); ++j) {
      if (boxes[j].depth == 0) {
        if (boxes[j].type == FourCC("mdat"))
          end = boxes[j].offset + boxes[j].size;
        break;
      }
    }
    out.insert(out.end(), data.begin() + boxes[i].offset, data.begin() + end);
    return out;
  }
  Fail("no fragment " + std::to_string(index));
}

// A fragmented movie's 'mehd' duration if it has one, else the 'mvhd'
// duration, in microseconds; 0 when neither is set (or the 'mvhd' one is all
// ones in version 0, the unknown duration).
uint64_t HeaderDurationUs(const std::vector<uint8_t>& data) {
  const Locations boxes = List(data);
  uint64_t timescale = 0, movie = 0, fragments = 0;
  for (const Mp4BoxLocation& box : boxes) {
    const uint8_t* payload = &data[box.offset + box.header_size];
    const size_t payload_size = box.size - box.header_size;
    const bool v1 = payload_size > 0 && payload[0] == 1;
    auto field = [&](size_t at, bool wide) -> uint64_t {
      return wide ? (static_cast<uint64_t>(ReadU32(payload + at)) << 32) | ReadU32(payload + at + 4)
                  : ReadU32(payload + at);
    };
    if (box.type == FourCC("mvhd") && payload_size >= (v1 ? 32u : 20u)) {
      timescale = ReadU32(payload + (v1 ? 20 : 12));
      movie = field(v1 ? 24 : 16, v1);
      if (!v1 && movie == UINT32_MAX)
        movie = 0;
    }
    if (box.type == FourCC("mehd") && payload_size >= (v1 ? 12u : 8u))
      fragments = field(4, v1);
  }
  if (!timescale)
    Fail("no 'mvhd' timescale");
  return (fragments ? fragments : movie) * 1000000 / timescale;
}

CencLayout ParseLayout(const std::string& name) {
  const std::map<std::string, CencLayout> kLayouts = {
      {"aux-info-in-mdat", CencLayout::kAuxInfoInMdat}, {"senc", CencLayout::kSenc},
      {"senc-only", CencLayout::kSencOnly},             {"no-aux-info", CencLayout::kNoAuxInfo},
      {"clear", CencLayout::kClear},                    {"key-rotation", CencLayout::kKeyRotation}};
  const auto it = kLayouts.find(name);
  if (it == kLayouts.end())
    Fail("unknown layout " + name);
  return it->second;
}

int Run(const std::vector<std::string>& args) {
  if (args.size() < 3)
    Fail("usage: mp4_rewrite IN OUT OPERATION [ARGUMENTS] (see the source)");
  const std::string& op = args[2];
  auto arg = [&](size_t i) -> const std::string& {
    if (args.size() <= 3 + i)
      Fail(op + ": missing argument");
    return args[3 + i];
  };
  if (op == "rotated-key") {
    std::vector<uint8_t> key_id, key;
    if (!RotatedTestKey(static_cast<int>(ParseNumber(arg(0)) % 16), &key_id, &key))
      Fail("no rotated test key");
    for (uint8_t byte : key_id)
      printf("%02x", byte);
    printf(" ");
    for (uint8_t byte : key)
      printf("%02x", byte);
    printf("\n");
    return 0;
  }
  std::vector<uint8_t> data = ReadFileOrFail("mp4_rewrite", args[0]);
  if (op == "list") {
    for (const Mp4BoxLocation& box : List(data)) {
      printf("%d %s %zu %zu\n", box.depth, FourCCToString(box.type).c_str(), box.offset,
             box.size);
    }
    return 0;
  }
  if (op == "header-duration-us") {
    const uint64_t duration = HeaderDurationUs(data);
    if (duration)
      printf("%llu\n", static_cast<unsigned long long>(duration));
    else
      printf("none\n");
    return 0;
  }
  if (op == "cenc") {
    std::string error;
    if (!EncryptFragmentedMp4(&data, ParseLayout(arg(0)), &error))
      Fail(error);
  } else if (op == "rename-box") {
    RenameBox(&data, ParseFourCC(arg(0)), ParseFourCC(arg(1)));
  } else if (op == "zero-sample-size") {
    ZeroSampleSize(&data, ParseFourCC(arg(0)), ParseNumber(arg(1)));
  } else if (op == "rotate") {
    Rotate(&data, ParseNumber(arg(0)));
  } else if (op == "mvhd-duration") {
    SetMvhdDuration(&data, ParseNumber(arg(0)));
  } else if (op == "esds-object-type") {
    SetEsdsObjectType(&data, ParseNumber(arg(0)));
  } else if (op == "init-segment") {
    data = InitSegment(data);
  } else if (op == "fragment") {
    data = Fragment(data, ParseNumber(arg(0)));
  } else {
    Fail("unknown operation " + op);
  }
  WriteFileOrFail("mp4_rewrite", args[1], data);
  return 0;
}

}  // namespace
}  // namespace test_tools
}  // namespace media

int main(int argc, char** argv) {
  return media::test_tools::Run(std::vector<std::string>(argv + 1, argv + argc));
}
