#ifndef MEDIA_TEST_TOOLS_MP4_BOX_H_
#define MEDIA_TEST_TOOLS_MP4_BOX_H_

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

namespace media {
namespace test_tools {

// A box of an ISO base media file held as a tree the tools can edit and
// write back. Boxes the tools look inside (the containers of the movie and
// fragment, 'stsd' and its sample entries) keep their fixed fields in |head|
// and their boxes in |children|; every other box keeps its whole payload in
// |head| and is written back byte for byte.
struct Mp4Box {
  uint32_t type = 0;
  std::vector<uint8_t> head;
  std::vector<Mp4Box> children;
  bool has_children = false;

  // The first child of |child_type|, or null.
  Mp4Box* Child(uint32_t child_type);
  const Mp4Box* Child(uint32_t child_type) const;
  // The first box down the path of types, e.g. {'trak', 'mdia', 'hdlr'}.
  Mp4Box* Find(const std::vector<uint32_t>& path);
};

constexpr uint32_t FourCC(const char (&code)[5]) {
  return (static_cast<uint32_t>(static_cast<uint8_t>(code[0])) << 24) |
         (static_cast<uint32_t>(static_cast<uint8_t>(code[1])) << 16) |
         (static_cast<uint32_t>(static_cast<uint8_t>(code[2])) << 8) |
         static_cast<uint32_t>(static_cast<uint8_t>(code[3]));
}
std::string FourCCToString(uint32_t type);

// Reads the boxes that fill |size| bytes. False, with |error| set, when a
// size runs past its parent or a box the tree opens is too short.
bool ParseMp4Boxes(const uint8_t* data, size_t size, std::vector<Mp4Box>* boxes,
                   std::string* error);

// The bytes of the boxes, each with a 32-bit size (64-bit where needed).
std::vector<uint8_t> WriteMp4Boxes(const std::vector<Mp4Box>& boxes);
size_t Mp4BoxSize(const Mp4Box& box);

// Where one box lies in a file, as the in-place edits need it.
struct Mp4BoxLocation {
  uint32_t type = 0;
  size_t offset = 0;       // of the size field
  size_t header_size = 0;  // 8, or 16 with a 64-bit size
  size_t size = 0;         // the whole box
  int depth = 0;
};
// Every box of the file in file order, descending into the same boxes as
// ParseMp4Boxes. False, with |error| set, on the same faults.
bool ListMp4Boxes(const uint8_t* data, size_t size, std::vector<Mp4BoxLocation>* boxes,
                  std::string* error);

// Big-endian fields.
uint32_t ReadU32(const uint8_t* p);
void WriteU32(uint8_t* p, uint32_t value);
void AppendU8(std::vector<uint8_t>* out, uint8_t value);
void AppendU16(std::vector<uint8_t>* out, uint16_t value);
void AppendU32(std::vector<uint8_t>* out, uint32_t value);
void AppendU64(std::vector<uint8_t>* out, uint64_t value);

}  // namespace test_tools
}  // namespace media

#endif  // MEDIA_TEST_TOOLS_MP4_BOX_H_
