/*
 * Builds attributes with both strike flags off, so the code filling the list must set them.
 */
#include "ui/gfx/decorated_text.h"

namespace gfx {

DecoratedText::RangedAttribute::RangedAttribute(const Range& range, const Font& font)
    : range(range), font(font), strike(false), diagonal_strike(false) {}

DecoratedText::DecoratedText() = default;

DecoratedText::~DecoratedText() = default;

}  // namespace gfx
