// Shortening text to fit: cuts of a string at its end, beginning or middle.

#ifndef UI_GFX_TEXT_ELIDER_H_
#define UI_GFX_TEXT_ELIDER_H_

#include <stddef.h>

#include <vector>

#include "base/macros.h"
#include "base/strings/string16.h"
#include "ui/gfx/text_constants.h"

namespace gfx {

class FontList;

// U+2026 HORIZONTAL ELLIPSIS, zero-terminated.
extern const base::char16 kEllipsisUTF16[];

// The most of a text that eliding lays out; the rest cannot show anyway.
const size_t kMaxElidedTextLength = 5000;

// |text| as a render text |available_pixel_width| wide shows it under
// |behavior|, which must not be FADE_TAIL (fading is drawing, not text).
base::string16 ElideText(const base::string16& text,
                         const FontList& font_list,
                         float available_pixel_width,
                         ElideBehavior behavior);

// Bits of ElideRectangleText's result.
enum ReformattingResultFlags {
  // Some word had to be truncated or elided.
  INSUFFICIENT_SPACE_HORIZONTAL = 1 << 0,
  // Some text did not fit in the height.
  INSUFFICIENT_SPACE_VERTICAL = 1 << 1,
};

// Word-wraps |input| into |lines| (cleared first) that fit a rectangle of
// |available_pixel_width| by |available_pixel_height|, treating words wider
// than the rectangle by |wrap_behavior|. Line feeds end lines; a text ending
// in one gets a last empty line. Returns ReformattingResultFlags bits.
int ElideRectangleText(const base::string16& input,
                       const FontList& font_list,
                       float available_pixel_width,
                       int available_pixel_height,
                       WordWrapBehavior wrap_behavior,
                       std::vector<base::string16>* lines);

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
