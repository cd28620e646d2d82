/*
 * Defines the defaulted constructors and destructor out of line; the default values are the
 * header's member initialisers.
 */
#include "ui/gfx/font_render_params.h"

namespace gfx {

FontRenderParams::FontRenderParams() = default;

FontRenderParamsQuery::FontRenderParamsQuery() = default;

FontRenderParamsQuery::FontRenderParamsQuery(const FontRenderParamsQuery& other) = default;

FontRenderParamsQuery::~FontRenderParamsQuery() = default;

}  // namespace gfx
