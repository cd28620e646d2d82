/*
 * Looks up a section by name in an ELF image that is fetched piece by piece through a callback.
 * The identification bytes settle word size and byte order, the file header then locates the
 * section table, and one entry of that table locates the name strings that the other entries point
 * into. Sizes taken from the image are bounded before a buffer is allocated for them, and a failed
 * read or check ends the search with false. The in-memory form supplies a bounds-checked copy as
 * the callback and shares the same path.
 */
#include "base/elf_sections.h"

#include <elf.h>
#include <string.h>

#include <string>
#include <vector>

namespace base {

namespace {

// Section tables larger than this are not plausible; refuse them rather than
// allocate on the say-so of the file.
const uint64_t kMaxSectionTableSize = 1 << 22;
const uint64_t kMaxNameTableSize = 1 << 24;

// Assembles integers byte by byte, so neither the alignment of the data nor the host's byte order
// matters. It does no bounds checking: the caller guarantees that offset + width lies within the
// data.
class FieldReader {
 public:
  FieldReader(const uint8_t* data, bool big_endian) : data_(data), big_endian_(big_endian) {}

  uint64_t Get(size_t offset, size_t width) const {
    uint64_t value = 0;
    for (size_t i = 0; i < width; ++i) {
      // Bytes are taken from most to least significant. The little-endian pair 34 12 is read from
      // index 1 down to 0 and gives 0x1234.
      const size_t index = big_endian_ ? i : width - 1 - i;
      value = (value << 8) | data_[offset + index];
    }
    return value;
  }

 private:
  const uint8_t* data_;
  const bool big_endian_;
};

}  // namespace

bool ElfImageHasSection(const ElfImageReader& read, StringPiece name) {
  uint8_t ident[EI_NIDENT];
  if (!read(0, sizeof(ident), ident) || memcmp(ident, ELFMAG, SELFMAG) != 0)
    return false;
  const bool is_64 = ident[EI_CLASS] == ELFCLASS64;
  if (!is_64 && ident[EI_CLASS] != ELFCLASS32)
    return false;
  const bool big_endian = ident[EI_DATA] == ELFDATA2MSB;
  if (!big_endian && ident[EI_DATA] != ELFDATA2LSB)
    return false;

  const size_t header_size = is_64 ? sizeof(Elf64_Ehdr) : sizeof(Elf32_Ehdr);
  uint8_t header[sizeof(Elf64_Ehdr)];
  if (!read(0, header_size, header))
    return false;
  FieldReader h(header, big_endian);
  const size_t word = is_64 ? 8 : 4;
  const uint64_t shoff = h.Get(is_64 ? 0x28 : 0x20, word);
  const uint64_t shentsize = h.Get(is_64 ? 0x3a : 0x2e, 2);
  const uint64_t shnum = h.Get(is_64 ? 0x3c : 0x30, 2);
  const uint64_t shstrndx = h.Get(is_64 ? 0x3e : 0x32, 2);
  const size_t min_entry = is_64 ? sizeof(Elf64_Shdr) : sizeof(Elf32_Shdr);
  // Both factors are 16-bit values held in 64 bits, so the product cannot overflow. The minimum
  // entry size keeps later field reads inside their entry, and the index check does the same for
  // the name table's entry.
  if (shoff == 0 || shnum == 0 || shentsize < min_entry || shnum * shentsize > kMaxSectionTableSize ||
      shstrndx >= shnum) {
    return false;
  }

  std::vector<uint8_t> table(shnum * shentsize);
  if (!read(shoff, table.size(), table.data()))
    return false;
  // The stride is the size stated by the header, which may exceed that of the known structure.
  auto entry = [&](uint64_t index) { return FieldReader(&table[index * shentsize], big_endian); };
  // sh_name is 32 bits in both classes; sh_offset and sh_size are words.
  const size_t offset_field = is_64 ? 0x18 : 0x10;
  const size_t size_field = is_64 ? 0x20 : 0x14;
  const FieldReader names_entry = entry(shstrndx);
  const uint64_t names_offset = names_entry.Get(offset_field, word);
  const uint64_t names_size = names_entry.Get(size_field, word);
  if (names_size == 0 || names_size > kMaxNameTableSize)
    return false;
  std::vector<char> names(names_size);
  if (!read(names_offset, names.size(), names.data()))
    return false;

  for (uint64_t i = 0; i < shnum; ++i) {
    const uint64_t name_offset = entry(i).Get(0, 4);
    // A bad name offset disqualifies only this entry; later ones may still match.
    if (name_offset >= names_size)
      continue;
    const char* start = &names[name_offset];
    // Bounded by what is left of the table, since the last name may lack its terminating zero.
    const size_t length = strnlen(start, names_size - name_offset);
    if (StringPiece(start, length) == name)
      return true;
  }
  return false;
}

bool ElfImageHasSection(const uint8_t* data, size_t size, StringPiece name) {
  return ElfImageHasSection(
      [data, size](uint64_t offset, size_t length, void* out) {
        // Subtracting avoids the overflow that offset + length could cause. With size 100 and
        // offset 90, a length of 20 fails because only 10 bytes remain.
        if (offset > size || length > size - offset)
          return false;
        memcpy(out, data + offset, length);
        return true;
      },
      name);
}

}  // namespace base
