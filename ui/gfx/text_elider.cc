#include "ui/gfx/text_elider.h"

#include "base/logging.h"
#include "ui/gfx/text_utils.h"

namespace gfx {

const base::char16 kEllipsisUTF16[] = {0x2026, 0};

StringSlicer::StringSlicer(const base::string16& text,
                           const base::string16& ellipsis,
                           bool elide_in_middle,
                           bool elide_at_beginning)
    : text_(text),
      ellipsis_(ellipsis),
      elide_in_middle_(elide_in_middle),
      elide_at_beginning_(elide_at_beginning) {}

base::string16 StringSlicer::CutString(size_t length,
                                       bool insert_ellipsis) const {
  CHECK_LE(length, text_.length());
  const base::string16 ellipsis =
      insert_ellipsis ? ellipsis_ : base::string16();

  if (elide_at_beginning_) {
    return ellipsis +
           text_.substr(FindValidBoundaryBefore(text_, text_.length() - length));
  }
  if (!elide_in_middle_)
    return text_.substr(0, FindValidBoundaryBefore(text_, length)) + ellipsis;

  // An odd length gives the extra unit to the prefix.
  const size_t half_length = length / 2;
  const size_t prefix_length =
      FindValidBoundaryBefore(text_, length - half_length);
  const size_t suffix_start =
      FindValidBoundaryAfter(text_, text_.length() - half_length);
  return text_.substr(0, prefix_length) + ellipsis +
         text_.substr(suffix_start);
}

}  // namespace gfx
