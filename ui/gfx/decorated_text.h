#ifndef UI_GFX_DECORATED_TEXT_H_
#define UI_GFX_DECORATED_TEXT_H_

#include <vector>

#include "base/strings/string16.h"
#include "ui/gfx/font.h"
#include "ui/gfx/range/range.h"

namespace gfx {

// Text with the fonts and strikes of its pieces, as render text hands it
// out (for example the word under a point).
struct DecoratedText {
  struct RangedAttribute {
    RangedAttribute(const Range& range, const Font& font);

    // Relative to the start of |text|.
    Range range;
    // With the piece's style and weight applied.
    Font font;
    bool strike;
    bool diagonal_strike;
  };

  DecoratedText();
  ~DecoratedText();

  base::string16 text;
  std::vector<RangedAttribute> attributes;
};

}  // namespace gfx

#endif  // UI_GFX_DECORATED_TEXT_H_
