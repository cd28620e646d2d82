// The vector icons of the program.

#ifndef UI_VECTOR_ICONS_VECTOR_ICONS_H_
#define UI_VECTOR_ICONS_VECTOR_ICONS_H_

#include "ui/gfx/vector_icon_types.h"

namespace ui {

// A display with an exclamation mark: playing on another screen failed.
extern const gfx::VectorIcon kMediaRouterWarningIcon;
// A lit display with a play mark: playback runs on another screen.
extern const gfx::VectorIcon kMediaRouterActiveIcon;

}  // namespace ui

#endif  // UI_VECTOR_ICONS_VECTOR_ICONS_H_
