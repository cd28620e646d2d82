// Helpers for UTF-16 text positions and accelerator markers.

#ifndef UI_GFX_TEXT_UTILS_H_
#define UI_GFX_TEXT_UTILS_H_

#include <stddef.h>

#include "base/strings/string16.h"

namespace gfx {

class FontList;

// |text| without its |accelerator_char| markers; a doubled marker stands for
// one literal marker. The position and the length in code units of the last
// marked character of the result go to the outputs that are non-null (-1 and
// 0 when none is marked).
base::string16 RemoveAcceleratorChar(const base::string16& text,
                                     base::char16 accelerator_char,
                                     int* accelerated_char_pos,
                                     int* accelerated_char_span);

// The closest position at or before |index| that splits neither a
// surrogate pair nor a combining sequence.
size_t FindValidBoundaryBefore(const base::string16& text, size_t index);

// The same, at or after |index|.
size_t FindValidBoundaryAfter(const base::string16& text, size_t index);

// The width of |text| on one line in |font_list|.
float GetStringWidthF(const base::string16& text, const FontList& font_list);

}  // namespace gfx

#endif  // UI_GFX_TEXT_UTILS_H_
