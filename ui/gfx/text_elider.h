// Shortening text to fit: cuts of a string at its end, beginning or middle.

#ifndef UI_GFX_TEXT_ELIDER_H_
#define UI_GFX_TEXT_ELIDER_H_

#include <stddef.h>

#include "base/macros.h"
#include "base/strings/string16.h"

namespace gfx {

// U+2026 HORIZONTAL ELLIPSIS, zero-terminated.
extern const base::char16 kEllipsisUTF16[];

// Cuts a text to about a given number of code units, never splitting a
// surrogate pair or a combining sequence. Holds references to |text| and
// |ellipsis|, which must outlive it.
class StringSlicer {
 public:
  StringSlicer(const base::string16& text,
               const base::string16& ellipsis,
               bool elide_in_middle,
               bool elide_at_beginning);

  // The text cut to |length| units (moved onto a boundary), with the
  // ellipsis where the cut is when |insert_ellipsis| is true. |length| must
  // be at most the text's length.
  base::string16 CutString(size_t length, bool insert_ellipsis) const;

 private:
  const base::string16& text_;
  const base::string16& ellipsis_;
  const bool elide_in_middle_;
  const bool elide_at_beginning_;

  DISALLOW_COPY_AND_ASSIGN(StringSlicer);
};

}  // namespace gfx

#endif  // UI_GFX_TEXT_ELIDER_H_
