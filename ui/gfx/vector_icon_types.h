// The path command language of vector icons.

#ifndef UI_GFX_VECTOR_ICON_TYPES_H_
#define UI_GFX_VECTOR_ICON_TYPES_H_

#include <stdint.h>

namespace gfx {

// Each command is followed by its arguments; see PaintVectorIcon.
enum CommandType : int32_t {
  NEW_PATH = 0,
  PATH_COLOR_ARGB = 1,  // a, r, g, b
  PATH_MODE_CLEAR = 2,
  STROKE = 3,  // width
  CAP_SQUARE = 4,
  MOVE_TO = 5,    // x, y
  R_MOVE_TO = 6,  // dx, dy
  ARC_TO = 7,     // rx, ry, angle, large, sweep, x, y
  R_ARC_TO = 8,   // as ARC_TO, end point relative
  LINE_TO = 9,    // x, y
  R_LINE_TO = 10,
  H_LINE_TO = 11,  // x
  R_H_LINE_TO = 12,
  V_LINE_TO = 13,  // y
  R_V_LINE_TO = 14,
  CUBIC_TO = 15,  // x1, y1, x2, y2, x, y
  R_CUBIC_TO = 16,
  CUBIC_TO_SHORTHAND = 17,  // x2, y2, x, y
  CIRCLE = 18,              // cx, cy, r
  ROUND_RECT = 19,          // x, y, w, h, r
  CLOSE = 20,
  CANVAS_DIMENSIONS = 21,  // size
  CLIP = 22,               // x, y, w, h
  DISABLE_AA = 23,
  FLIPS_IN_RTL = 24,
  END = 25,
};

// One word of an icon's path: a command or a float argument.
union PathElement {
  constexpr PathElement(CommandType value) : command(value) {}
  constexpr PathElement(float value) : arg(value) {}

  CommandType command;
  float arg;
};

struct VectorIcon {
  bool is_empty() const { return !path; }

  // Painted at every scale, ending with END; null for the empty icon.
  const PathElement* path;
  // Painted instead at scale 1 when not null.
  const PathElement* path_1x;
};

extern const VectorIcon kNoneIcon;

}  // namespace gfx

#endif  // UI_GFX_VECTOR_ICON_TYPES_H_
