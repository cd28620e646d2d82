#ifndef BASE_ELF_SECTIONS_H_
#define BASE_ELF_SECTIONS_H_

#include <stddef.h>
#include <stdint.h>

#include <functional>

#include "base/strings/string_piece.h"

namespace base {

// Reads |size| bytes at |offset| of an image into |out|; false when they are
// not all there.
using ElfImageReader = std::function<bool(uint64_t offset, size_t size, void* out)>;

// Whether the ELF image (32- or 64-bit, either byte order) has a section
// named |name|. Malformed or truncated images have none.
bool ElfImageHasSection(const ElfImageReader& read, StringPiece name);

// The same, for an image held in memory.
bool ElfImageHasSection(const uint8_t* data, size_t size, StringPiece name);

}  // namespace base

#endif  // BASE_ELF_SECTIONS_H_
