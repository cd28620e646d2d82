// The enumerations of the text engine, shared by render text, its engines
// and the text helpers around them.

#ifndef UI_GFX_TEXT_CONSTANTS_H_
#define UI_GFX_TEXT_CONSTANTS_H_

namespace gfx {

enum HorizontalAlignment {
  ALIGN_LEFT = 0,
  ALIGN_CENTER = 1,
  ALIGN_RIGHT = 2,
  // Right when the display text runs right to left, else left.
  ALIGN_TO_HEAD = 3,
};

enum DirectionalityMode {
  DIRECTIONALITY_FROM_TEXT = 0,
  DIRECTIONALITY_FROM_UI = 1,
  DIRECTIONALITY_FORCE_LTR = 2,
  DIRECTIONALITY_FORCE_RTL = 3,
};

enum ElideBehavior {
  NO_ELIDE = 0,
  TRUNCATE = 1,
  ELIDE_HEAD = 2,
  ELIDE_MIDDLE = 3,
  ELIDE_TAIL = 4,
  ELIDE_EMAIL = 5,
  FADE_TAIL = 6,
};

// The boolean styles kept by range; indices into render text's style lists.
enum TextStyle {
  ITALIC = 0,
  STRIKE = 1,
  DIAGONAL_STRIKE = 2,
  UNDERLINE = 3,
  NUM_TEXT_STYLES = 4,
};

enum BaselineStyle {
  NORMAL_BASELINE = 0,
  SUPERSCRIPT = 1,
  SUPERIOR = 2,
  INFERIOR = 3,
  SUBSCRIPT = 4,
};

// What to do with a word longer than a line.
enum WordWrapBehavior {
  IGNORE_LONG_WORDS = 0,
  TRUNCATE_LONG_WORDS = 1,
  ELIDE_LONG_WORDS = 2,
  WRAP_LONG_WORDS = 3,
};

}  // namespace gfx

#endif  // UI_GFX_TEXT_CONSTANTS_H_
