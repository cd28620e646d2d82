// The vector icons of the program.

#ifndef UI_VECTOR_ICONS_VECTOR_ICONS_H_
#define UI_VECTOR_ICONS_VECTOR_ICONS_H_

#include "ui/gfx/vector_icon_types.h"

namespace ui {

// A screen being cast to, with an exclamation mark: casting failed.
extern const gfx::VectorIcon kMediaRouterWarningIcon;
// A screen being cast to, its area filled: casting is active.
extern const gfx::VectorIcon kMediaRouterActiveIcon;

}  // namespace ui

#endif  // UI_VECTOR_ICONS_VECTOR_ICONS_H_
