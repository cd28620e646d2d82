/*
 * Turns the bytes of an MP4 file into a tree of boxes, finds boxes in that tree and turns it back
 * into bytes. Both public readers run the recursive Parse, which asks HeadSize whether a box is
 * opened or kept whole, so the tree and the list descend alike. Write takes its sizes from
 * Mp4BoxSize, and the two must choose the same header length for a box, or the sizes written would
 * not match the bytes. Multi-byte fields go through the big-endian helpers at the end.
 */
#include "media/test/tools/mp4_box.h"

#include <algorithm>

namespace media {
namespace test_tools {

namespace {

// Deeper nesting than any real file has is a fault, not a tree to follow.
constexpr int kMaxDepth = 16;

// How many bytes of fixed fields come before the child boxes, or -1 for a
// box kept whole. Sample entries open only inside 'stsd'.
int HeadSize(uint32_t type, uint32_t parent) {
  switch (type) {
    case FourCC("moov"):
    case FourCC("trak"):
    case FourCC("mdia"):
    case FourCC("minf"):
    case FourCC("stbl"):
    case FourCC("mvex"):
    case FourCC("moof"):
    case FourCC("traf"):
    case FourCC("dinf"):
    case FourCC("edts"):
    case FourCC("sinf"):
    case FourCC("schi"):
      return 0;
    case FourCC("stsd"):
      return 8;  // version, flags, entry count
  }
  if (parent != FourCC("stsd"))
    return -1;
  switch (type) {
    case FourCC("avc1"):
    case FourCC("avc3"):
    case FourCC("encv"):
    case FourCC("hev1"):
    case FourCC("hvc1"):
    case FourCC("vp09"):
    case FourCC("mp4v"):
      return 78;  // the visual sample entry's fields
    case FourCC("mp4a"):
    case FourCC("enca"):
    case FourCC("ac-3"):
    case FourCC("ec-3"):
    case FourCC("Opus"):
    case FourCC("fLaC"):
      return 28;  // the version 0 audio sample entry's fields
  }
  return -1;
}

// Offsets are absolute in |data|, so errors and locations name places in the file even from nested
// calls. |locations| may be null. On failure |boxes| keeps the boxes completed before the fault.
bool Parse(const uint8_t* data, size_t begin, size_t end, uint32_t parent, int depth,
           std::vector<Mp4Box>* boxes, std::vector<Mp4BoxLocation>* locations,
           std::string* error) {
  // The top level is depth 0. An opened box at depth 16 fails even when it is empty, because its
  // children would be at depth 17.
  if (depth > kMaxDepth) {
    *error = "boxes nested too deeply";
    return false;
  }
  size_t pos = begin;
  while (pos < end) {
    if (end - pos < 8) {
      *error = "truncated box header at " + std::to_string(pos);
      return false;
    }
    uint64_t size = ReadU32(data + pos);
    const uint32_t type = ReadU32(data + pos + 4);
    size_t header_size = 8;
    if (size == 1) {
      if (end - pos < 16) {
        *error = "truncated 64-bit box size at " + std::to_string(pos);
        return false;
      }
      size = (static_cast<uint64_t>(ReadU32(data + pos + 8)) << 32) | ReadU32(data + pos + 12);
      header_size = 16;
    } else if (size == 0) {
      size = end - pos;  // the box runs to the end of its parent
    }
    // The lower bound keeps |payload| from passing |box_end|, as a size of 5 would; the upper
    // bound keeps the box inside its parent.
    if (size < header_size || size > end - pos) {
      *error = "box '" + FourCCToString(type) + "' at " + std::to_string(pos) +
               " has a bad size";
      return false;
    }
    const size_t box_end = pos + static_cast<size_t>(size);
    const size_t payload = pos + header_size;
    Mp4Box box;
    box.type = type;
    // Recorded before the recursion, so a parent comes ahead of its children.
    if (locations) {
      locations->push_back(
          {type, pos, header_size, static_cast<size_t>(size), depth});
    }
    const int head_size = HeadSize(type, parent);
    if (head_size < 0) {
      box.head.assign(data + payload, data + box_end);
    } else {
      if (box_end - payload < static_cast<size_t>(head_size)) {
        *error = "box '" + FourCCToString(type) + "' at " + std::to_string(pos) +
                 " is too short";
        return false;
      }
      box.has_children = true;
      box.head.assign(data + payload, data + payload + head_size);
      // This box's type becomes the parent, which is what lets the entries of an 'stsd' open.
      if (!Parse(data, payload + head_size, box_end, type, depth + 1, &box.children,
                 locations, error)) {
        return false;
      }
    }
    boxes->push_back(std::move(box));
    pos = box_end;
  }
  return true;
}

// The header is chosen anew from the size. A small box that was read with a 64-bit size comes out
// 8 bytes shorter, and a size of 0 becomes the real one.
void Write(const Mp4Box& box, std::vector<uint8_t>* out) {
  const size_t size = Mp4BoxSize(box);
  if (size > UINT32_MAX) {
    AppendU32(out, 1);
    AppendU32(out, box.type);
    AppendU64(out, size);
  } else {
    AppendU32(out, static_cast<uint32_t>(size));
    AppendU32(out, box.type);
  }
  out->insert(out->end(), box.head.begin(), box.head.end());
  for (const Mp4Box& child : box.children)
    Write(child, out);
}

}  // namespace

// The pointer holds only until |children| grows or is reordered.
Mp4Box* Mp4Box::Child(uint32_t child_type) {
  for (Mp4Box& child : children) {
    if (child.type == child_type)
      return &child;
  }
  return nullptr;
}

const Mp4Box* Mp4Box::Child(uint32_t child_type) const {
  return const_cast<Mp4Box*>(this)->Child(child_type);
}

// Follows the first match at each step and does not go back to try a later sibling. An empty path
// gives this box itself.
Mp4Box* Mp4Box::Find(const std::vector<uint32_t>& path) {
  Mp4Box* box = this;
  for (uint32_t type : path) {
    box = box->Child(type);
    if (!box)
      return nullptr;
  }
  return box;
}

// Bytes outside printable ASCII become '?', so 0xA96E616D gives "?nam".
std::string FourCCToString(uint32_t type) {
  std::string text;
  for (int shift = 24; shift >= 0; shift -= 8) {
    const char c = static_cast<char>((type >> shift) & 0xFF);
    text += (c >= 0x20 && c < 0x7F) ? c : '?';
  }
  return text;
}

bool ParseMp4Boxes(const uint8_t* data, size_t size, std::vector<Mp4Box>* boxes,
                   std::string* error) {
  return Parse(data, 0, size, 0, 0, boxes, nullptr, error);
}

bool ListMp4Boxes(const uint8_t* data, size_t size, std::vector<Mp4BoxLocation>* boxes,
                  std::string* error) {
  std::vector<Mp4Box> tree;
  return Parse(data, 0, size, 0, 0, &tree, boxes, error);
}

// The limit counts the header too: a payload of 4294967287 bytes still fits a 32-bit size, and one
// byte more takes the 16-byte header.
size_t Mp4BoxSize(const Mp4Box& box) {
  size_t size = box.head.size();
  for (const Mp4Box& child : box.children)
    size += Mp4BoxSize(child);
  return size + 8 > UINT32_MAX ? size + 16 : size + 8;
}

std::vector<uint8_t> WriteMp4Boxes(const std::vector<Mp4Box>& boxes) {
  std::vector<uint8_t> out;
  for (const Mp4Box& box : boxes)
    Write(box, &out);
  return out;
}

uint32_t ReadU32(const uint8_t* p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
         (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

void WriteU32(uint8_t* p, uint32_t value) {
  p[0] = static_cast<uint8_t>(value >> 24);
  p[1] = static_cast<uint8_t>(value >> 16);
  p[2] = static_cast<uint8_t>(value >> 8);
  p[3] = static_cast<uint8_t>(value);
}

void AppendU8(std::vector<uint8_t>* out, uint8_t value) {
  out->push_back(value);
}

void AppendU16(std::vector<uint8_t>* out, uint16_t value) {
  out->push_back(static_cast<uint8_t>(value >> 8));
  out->push_back(static_cast<uint8_t>(value));
}

void AppendU32(std::vector<uint8_t>* out, uint32_t value) {
  // An index and not a pointer, because the resize may move the storage.
  const size_t at = out->size();
  out->resize(at + 4);
  WriteU32(out->data() + at, value);
}

void AppendU64(std::vector<uint8_t>* out, uint64_t value) {
  AppendU32(out, static_cast<uint32_t>(value >> 32));
  AppendU32(out, static_cast<uint32_t>(value));
}

}  // namespace test_tools
}  // namespace media
