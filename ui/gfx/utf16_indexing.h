// Conversions between UTF-16 code-unit indices and code-point offsets.

#ifndef UI_GFX_UTF16_INDEXING_H_
#define UI_GFX_UTF16_INDEXING_H_

#include <stddef.h>

#include "base/strings/string16.h"

namespace gfx {

// False only when |index| falls between the halves of a surrogate pair.
// |index| must be at most the length.
bool IsValidCodePointIndex(const base::string16& s, size_t index);

// The number of code points from |base| to |pos|, negative when |pos| comes
// first. A position inside a pair counts the pair as passed.
ptrdiff_t UTF16IndexToOffset(const base::string16& s, size_t base, size_t pos);

// The position |offset| code points away from |base|; a result inside a
// pair moves past it. Moving off either end of the text is a fatal error.
size_t UTF16OffsetToIndex(const base::string16& s,
                          size_t base,
                          ptrdiff_t offset);

}  // namespace gfx

#endif  // UI_GFX_UTF16_INDEXING_H_
