#include "ui/gfx/utf16_indexing.h"

#include <unicode/utf16.h>

#include "base/logging.h"

namespace gfx {

bool IsValidCodePointIndex(const base::string16& s, size_t index) {
  return index == 0 || index == s.length() ||
         !(U16_IS_TRAIL(s[index]) && U16_IS_LEAD(s[index - 1]));
}

ptrdiff_t UTF16IndexToOffset(const base::string16& s, size_t base, size_t pos) {
  CHECK_LE(base, s.length());
  CHECK_LE(pos, s.length());
  // The high half of a pair counts, the low half does not.
  ptrdiff_t offset = 0;
  for (; base < pos; ++base)
    offset += IsValidCodePointIndex(s, base) ? 1 : 0;
  for (; pos < base; ++pos)
    offset -= IsValidCodePointIndex(s, pos) ? 1 : 0;
  return offset;
}

size_t UTF16OffsetToIndex(const base::string16& s,
                          size_t base,
                          ptrdiff_t offset) {
  CHECK_LE(base, s.length());
  // A pair is passed over when its high half is reached, so the position
  // may end inside the pair; that is moved past it below.
  size_t pos = base;
  while (offset > 0 && pos < s.length())
    offset -= IsValidCodePointIndex(s, pos++) ? 1 : 0;
  while (offset < 0 && pos > 0)
    offset += IsValidCodePointIndex(s, --pos) ? 1 : 0;
  CHECK_EQ(offset, 0);
  return IsValidCodePointIndex(s, pos) ? pos : pos + 1;
}

}  // namespace gfx
