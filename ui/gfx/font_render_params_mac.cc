#include "ui/gfx/font_render_params.h"

#include "base/logging.h"

namespace gfx {

namespace {

FontRenderParams MakeParams() {
  FontRenderParams params;
  params.antialiasing = true;
  params.subpixel_positioning = true;
  params.autohinter = false;
  params.use_bitmaps = true;
  params.hinting = FontRenderParams::HINTING_NORMAL;
  params.subpixel_rendering = FontRenderParams::SUBPIXEL_RENDERING_RGB;
  return params;
}

}  // namespace

FontRenderParams GetFontRenderParams(const FontRenderParamsQuery& /*query*/,
                                     std::string* family_out) {
  // Made once, never freed.
  static const FontRenderParams params = MakeParams();
  if (family_out) {
    // The one text, whatever the compiler's spelling of the signature.
    LOG(ERROR) << "Not implemented reached in "
               << "gfx::FontRenderParams gfx::GetFontRenderParams(const "
                  "gfx::FontRenderParamsQuery &, std::string *)";
  }
  return params;
}

}  // namespace gfx
