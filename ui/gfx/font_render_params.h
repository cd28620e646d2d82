#ifndef UI_GFX_FONT_RENDER_PARAMS_H_
#define UI_GFX_FONT_RENDER_PARAMS_H_

#include <stdint.h>

#include <string>
#include <vector>

#include "ui/gfx/font.h"

namespace gfx {

// How Skia should draw a font's glyphs.
struct FontRenderParams {
  // Skia's four hinting levels, in its order. 32 bits wide, so that any
  // stored value is a valid one (values past FULL are applied as NONE).
  enum Hinting : int32_t {
    HINTING_NONE = 0,
    HINTING_SLIGHT,
    HINTING_NORMAL,
    HINTING_FULL,
  };

  // Any value but NONE asks for LCD rendering.
  enum SubpixelRendering : int32_t {
    SUBPIXEL_RENDERING_NONE = 0,
    SUBPIXEL_RENDERING_RGB,
    SUBPIXEL_RENDERING_BGR,
    SUBPIXEL_RENDERING_VRGB,
    SUBPIXEL_RENDERING_VBGR,
  };

  FontRenderParams();

  bool antialiasing = true;
  bool subpixel_positioning = true;
  bool autohinter = false;
  // Whether embedded bitmap strikes may stand in for outlines.
  bool use_bitmaps = false;
  // A value past HINTING_FULL is applied as HINTING_NONE.
  Hinting hinting = HINTING_NORMAL;
  SubpixelRendering subpixel_rendering = SUBPIXEL_RENDERING_NONE;
};

// A request for render parameters; unset fields keep their defaults.
struct FontRenderParamsQuery {
  FontRenderParamsQuery();
  FontRenderParamsQuery(const FontRenderParamsQuery& other);
  ~FontRenderParamsQuery();

  std::vector<std::string> families;
  int pixel_size = 0;
  int point_size = 0;
  int style = -1;
  Font::Weight weight = Font::Weight::INVALID;
  float device_scale_factor = 0;
};

// The parameters to draw with. Here the query is ignored: every font draws
// the same way. |family_out| is not filled in (an error is logged when it
// is given).
FontRenderParams GetFontRenderParams(const FontRenderParamsQuery& query,
                                     std::string* family_out);

}  // namespace gfx

#endif  // UI_GFX_FONT_RENDER_PARAMS_H_
