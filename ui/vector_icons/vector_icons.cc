#include "ui/vector_icons/vector_icons.h"

namespace ui {

namespace {

using namespace gfx;

// A display on a stand, drawn on a 16-unit square: the frame is the outer
// rectangle less the inner one (paths fill by the even-odd rule), then a
// neck and a foot below it.
#define MEDIA_ROUTER_DISPLAY                                               \
  CANVAS_DIMENSIONS, 16,                                                   \
  MOVE_TO, 1, 2, H_LINE_TO, 15, V_LINE_TO, 12, H_LINE_TO, 1, CLOSE,        \
  MOVE_TO, 2.5f, 3.5f, H_LINE_TO, 13.5f, V_LINE_TO, 10.5f, H_LINE_TO, 2.5f, \
  CLOSE,                                                                   \
  MOVE_TO, 7, 12, H_LINE_TO, 9, V_LINE_TO, 13.5f, H_LINE_TO, 7, CLOSE,     \
  MOVE_TO, 5, 13.5f, H_LINE_TO, 11, V_LINE_TO, 15, H_LINE_TO, 5, CLOSE

// The display with an exclamation mark on it.
const PathElement kMediaRouterWarningPath[] = {
    MEDIA_ROUTER_DISPLAY,
    MOVE_TO, 7, 4.5f, H_LINE_TO, 9, V_LINE_TO, 7.5f, H_LINE_TO, 7, CLOSE,
    MOVE_TO, 7, 8.5f, H_LINE_TO, 9, V_LINE_TO, 9.75f, H_LINE_TO, 7, CLOSE,
    END};

// The display lit, with a play mark cut out of its picture.
const PathElement kMediaRouterActivePath[] = {
    MEDIA_ROUTER_DISPLAY,
    MOVE_TO, 4, 5, H_LINE_TO, 12, V_LINE_TO, 9, H_LINE_TO, 4, CLOSE,
    MOVE_TO, 6.75f, 5.5f, LINE_TO, 9.75f, 7, LINE_TO, 6.75f, 8.5f, CLOSE,
    END};

#undef MEDIA_ROUTER_DISPLAY

}  // namespace

const gfx::VectorIcon kMediaRouterWarningIcon = {kMediaRouterWarningPath,
                                                 nullptr};
const gfx::VectorIcon kMediaRouterActiveIcon = {kMediaRouterActivePath,
                                                nullptr};

}  // namespace ui
