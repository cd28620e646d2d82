/*
 * Works on UTF-16 text by whole code points. The two boundary searches step an index in opposite
 * directions, first over combining marks and then out of a surrogate pair. RemoveAcceleratorChar
 * makes one pass that copies all but the markers, and measuring is left to Canvas.
 */
#include "ui/gfx/text_utils.h"

#include <limits.h>

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include "base/logging.h"
#include "ui/gfx/canvas.h"

namespace gfx {

namespace {

// The code point at |index|, combining a pair from either half.
UChar32 CodePointAt(const base::string16& text, size_t index) {
  UChar32 c;
  U16_GET(text.data(), 0, index, text.length(), c);
  return c;
}

bool IsCombiningMark(UChar32 c) {
  int8_t type = u_charType(c);
  return type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK ||
         type == U_COMBINING_SPACING_MARK;
}

}  // namespace

base::string16 RemoveAcceleratorChar(const base::string16& text,
                                     base::char16 accelerator_char,
                                     int* accelerated_char_pos,
                                     int* accelerated_char_span) {
  bool escaped = false;
  int last_char_pos = -1;
  int last_char_span = 0;
  base::string16 result;
  result.reserve(text.length());
  size_t index = 0;
  while (index < text.length()) {
    UChar32 c;
    size_t next = index;
    U16_NEXT(text.data(), next, text.length(), c);
    // A marker is held back, and what follows decides. In "&&&x" the second & is copied as text,
    // the third is held back again, and x becomes the marked character, at 1 in "&x". A single
    // marker at the very end is dropped.
    if (c == accelerator_char && !escaped) {
      escaped = true;
    } else {
      if (escaped && c != accelerator_char) {
        last_char_pos = static_cast<int>(result.length());
        last_char_span = static_cast<int>(next - index);
      }
      result.append(text, index, next - index);
      escaped = false;
    }
    index = next;
  }
  if (accelerated_char_pos)
    *accelerated_char_pos = last_char_pos;
  if (accelerated_char_span)
    *accelerated_char_span = last_char_span;
  return result;
}

size_t FindValidBoundaryBefore(const base::string16& text, size_t index) {
  size_t length = text.length();
  CHECK_LE(index, length);
  if (index == length)
    return index;
  while (index > 0 && IsCombiningMark(CodePointAt(text, index)))
    --index;
  // The loop can stop on the low half of a pair, so this must come after it: in {e, mark, mark,
  // high, low, mark} index 5 goes to 4 there and to 3 here.
  if (index > 0 && U16_IS_TRAIL(text[index]) && U16_IS_LEAD(text[index - 1]))
    --index;
  return index;
}

size_t FindValidBoundaryAfter(const base::string16& text, size_t index) {
  CHECK_LE(index, text.length());
  CHECK_LE(text.length(), static_cast<size_t>(INT_MAX));
  size_t length = text.length();
  if (index == length)
    return index;
  while (index < length && IsCombiningMark(CodePointAt(text, index)))
    ++index;
  if (index > 0 && index < length && U16_IS_LEAD(text[index - 1]) &&
      U16_IS_TRAIL(text[index]))
    ++index;
  return index;
}

float GetStringWidthF(const base::string16& text, const FontList& font_list) {
  return Canvas::GetStringWidthF(text, font_list);
}

}  // namespace gfx
