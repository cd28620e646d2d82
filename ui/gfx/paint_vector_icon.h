#ifndef UI_GFX_PAINT_VECTOR_ICON_H_
#define UI_GFX_PAINT_VECTOR_ICON_H_

#include "skia/include/core/SkColor.h"
#include "ui/gfx/image/image_skia.h"
#include "ui/gfx/vector_icon_types.h"

namespace gfx {

class Canvas;

// Paints |path| (ending with END) in |color| at |dip_size| on |canvas|.
void PaintVectorIcon(Canvas* canvas, const PathElement* path, int dip_size,
                     SkColor color);

// A square image of |icon| drawn at every scale on demand; null for the
// empty icon. Images are cached per icon, size and colour.
ImageSkia CreateVectorIcon(const VectorIcon& icon, int dip_size, SkColor color);

// As CreateVectorIcon, with |badge_icon| (unless empty) painted on top.
ImageSkia CreateVectorIconWithBadge(const VectorIcon& icon, int dip_size,
                                    SkColor color,
                                    const VectorIcon& badge_icon);

}  // namespace gfx

#endif  // UI_GFX_PAINT_VECTOR_ICON_H_
