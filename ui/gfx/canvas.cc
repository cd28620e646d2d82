/*
 * Lets callers draw in DIP on a Skia raster surface and measure text without any canvas. The
 * constructor allocates the pixels and applies the image scale once; the drawing methods then
 * forward to the SkCanvas, whose matrix and clip carry over from call to call until restored.
 * ExtractImageRep copies out the result in device pixels. Text measuring is static: it strips
 * accelerator markers, configures a RenderText and reads back the string size, line by line when
 * the text is wrapped.
 */
#include "ui/gfx/canvas.h"

#include <limits.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "base/i18n/rtl.h"
#include "base/logging.h"
#include "ui/gfx/font_list.h"
#include "ui/gfx/geometry/safe_integer_conversions.h"
#include "ui/gfx/range/range.h"
#include "ui/gfx/render_text.h"
#include "ui/gfx/skia_util.h"
#include "ui/gfx/text_elider.h"
#include "ui/gfx/text_utils.h"

namespace gfx {

// A size of 10x10 at scale 1.5 gives 15x15 pixels. An empty size is raised to 1x1 so that a
// surface can still be made.
Canvas::Canvas(const Size& size, float image_scale, bool is_opaque)
    : image_scale_(image_scale), canvas_(nullptr) {
  Size pixel_size = ScaleToCeiledSize(size, image_scale);
  pixel_size.SetSize(std::max(1, pixel_size.width()),
                     std::max(1, pixel_size.height()));
  surface_ = SkSurface::MakeRaster(SkImageInfo::MakeN32(
      pixel_size.width(), pixel_size.height(),
      is_opaque ? kOpaque_SkAlphaType : kPremul_SkAlphaType));
  // MakeRaster returns null when it can't create the surface. The canvas taken from it below
  // belongs to the surface, so canvas_ is valid only as long as surface_ is held.
  CHECK(surface_);
  canvas_ = surface_->getCanvas();
  // kSrc replaces the pixels. Drawing a transparent colour with the usual source-over blending
  // would change nothing.
  if (!is_opaque)
    canvas_->drawColor(SK_ColorTRANSPARENT, SkBlendMode::kSrc);
  // This scale lies beneath every later transform. It is set outside any Save, so a balanced
  // Restore never removes it.
  canvas_->scale(image_scale, image_scale);
}

Canvas::~Canvas() = default;

// static
int Canvas::DefaultCanvasTextAlignment() {
  return base::i18n::IsRTL() ? TEXT_ALIGN_RIGHT : TEXT_ALIGN_LEFT;
}

namespace {

// Sets up |render_text| to measure or draw |text| the way the canvas text
// flags ask.
void UpdateRenderText(const Rect& rect,
                      const base::string16& text,
                      const FontList& font_list,
                      int flags,
                      SkColor color,
                      RenderText* render_text) {
  render_text->SetFontList(font_list);
  render_text->SetText(text);
  render_text->SetCursorEnabled(false);
  render_text->SetDisplayRect(rect);

  // The locale's default when no alignment is asked for; the first bit
  // set, in this order, decides.
  if (!(flags & (Canvas::TEXT_ALIGN_LEFT | Canvas::TEXT_ALIGN_CENTER |
                 Canvas::TEXT_ALIGN_RIGHT | Canvas::TEXT_ALIGN_TO_HEAD))) {
    flags |= Canvas::DefaultCanvasTextAlignment();
  }
  if (flags & Canvas::TEXT_ALIGN_TO_HEAD)
    render_text->SetHorizontalAlignment(ALIGN_TO_HEAD);
  else if (flags & Canvas::TEXT_ALIGN_RIGHT)
    render_text->SetHorizontalAlignment(ALIGN_RIGHT);
  else if (flags & Canvas::TEXT_ALIGN_CENTER)
    render_text->SetHorizontalAlignment(ALIGN_CENTER);
  else
    render_text->SetHorizontalAlignment(ALIGN_LEFT);

  render_text->set_subpixel_rendering_suppressed(
      (flags & Canvas::NO_SUBPIXEL_RENDERING) != 0);

  render_text->SetColor(color);
  const int font_style = font_list.GetFontStyle();
  render_text->SetStyle(ITALIC, (font_style & Font::ITALIC) != 0);
  render_text->SetStyle(UNDERLINE, (font_style & Font::UNDERLINE) != 0);
  render_text->SetWeight(font_list.GetFontWeight());
}

// Removes the accelerator markers when the flags ask; the marked
// character's range when SHOW_PREFIX marks one, else the invalid range.
Range StripAcceleratorChars(int flags, base::string16* text) {
  // The text is edited in place for either flag, but only SHOW_PREFIX yields a range: position 0
  // with span 1 gives Range(0, 1). A position still at -1 means that no character was marked. The
  // measuring code ignores the range and needs only the stripped text.
  if (flags & (Canvas::SHOW_PREFIX | Canvas::HIDE_PREFIX)) {
    int char_pos = -1;
    int char_span = 0;
    *text = RemoveAcceleratorChar(*text, '&', &char_pos, &char_span);
    if ((flags & Canvas::SHOW_PREFIX) && char_pos != -1)
      return Range(char_pos, char_pos + char_span);
  }
  return Range::InvalidRange();
}

}  // namespace

// static
void Canvas::SizeStringFloat(const base::string16& text,
                             const FontList& font_list,
                             float* width,
                             float* height,
                             int line_height,
                             int flags) {
  // Both values are read as well as written, so the caller must initialise them. NaN fails these
  // checks too.
  CHECK_GE(*width, 0);
  CHECK_GE(*height, 0);

  if ((flags & MULTI_LINE) && *width != 0) {
    // CHARACTER_BREAKABLE wins when NO_ELLIPSIS is set as well.
    WordWrapBehavior wrap_behavior = ELIDE_LONG_WORDS;
    if (flags & CHARACTER_BREAKABLE)
      wrap_behavior = WRAP_LONG_WORDS;
    else if (flags & NO_ELLIPSIS)
      wrap_behavior = TRUNCATE_LONG_WORDS;

    std::vector<base::string16> strings;
    // The height limit of INT_MAX keeps lines from being dropped for lack of vertical room.
    ElideRectangleText(text, font_list, *width, INT_MAX, wrap_behavior,
                       &strings);
    Rect rect(std::max(ClampToInt(*width), 0), INT_MAX);
    // One RenderText serves all the lines: it is configured once with empty text, and the loop
    // replaces only the text.
    std::unique_ptr<RenderText> render_text = RenderText::CreateInstance();
    UpdateRenderText(rect, base::string16(), font_list, flags, 0,
                     render_text.get());

    float total_width = 0;
    float total_height = 0;
    for (size_t i = 0; i < strings.size(); ++i) {
      StripAcceleratorChars(flags, &strings[i]);
      render_text->SetText(strings[i]);
      const SizeF string_size = render_text->GetStringSizeF();
      total_width = std::max(total_width, string_size.width());
      // The line height is the least distance between line tops.
      total_height += (i > 0 && line_height > 0)
                          ? std::max(static_cast<float>(line_height),
                                     string_size.height())
                          : string_size.height();
    }
    *width = total_width;
    *height = total_height;
    return;
  }

  std::unique_ptr<RenderText> render_text = RenderText::CreateInstance();
  Rect rect(std::max(ClampToInt(*width), 0), std::max(ClampToInt(*height), 0));
  // Stripping edits its argument, so it works on a copy of the caller's text.
  base::string16 adjusted_text = text;
  StripAcceleratorChars(flags, &adjusted_text);
  UpdateRenderText(rect, adjusted_text, font_list, flags, 0,
                   render_text.get());
  const SizeF string_size = render_text->GetStringSizeF();
  *width = string_size.width();
  *height = string_size.height();
}

// static
float Canvas::GetStringWidthF(const base::string16& text,
                              const FontList& font_list) {
  float width = 0;
  float height = 0;
  // Without MULTI_LINE this takes the single-line path, and without a prefix flag any '&' in the
  // text is measured like other characters.
  SizeStringFloat(text, font_list, &width, &height, 0, NO_ELLIPSIS);
  return width;
}

ImageSkiaRep Canvas::ExtractImageRep() const {
  SkBitmap bitmap;
  bitmap.allocN32Pixels(canvas_->getBaseLayerSize().width(),
                        canvas_->getBaseLayerSize().height());
  // The offset and size are in device pixels, and reading ignores the current matrix and clip. The
  // bitmap therefore covers the whole surface even between Save and Restore.
  canvas_->readPixels(bitmap, 0, 0);
  return ImageSkiaRep(bitmap, image_scale_);
}

// Saves the matrix and clip, not the pixels. Each call needs a matching Restore.
void Canvas::Save() {
  canvas_->save();
}

void Canvas::Restore() {
  canvas_->restore();
}

// The rectangle is in the coordinates current at the time of the call; later transforms don't move
// the clip. The false turns antialiasing off, so pixels are either in or out.
void Canvas::ClipRect(const Rect& rect, SkClipOp op) {
  canvas_->clipRect(RectToSkRect(rect), op, false);
}

// Transforms apply to what is drawn afterwards, and their order matters: Translate by (1, 1) then
// Scale by 2 maps (4, 4) to (9, 9), while the reverse order maps it to (10, 10).
void Canvas::Translate(const Vector2d& offset) {
  canvas_->translate(static_cast<SkScalar>(offset.x()),
                     static_cast<SkScalar>(offset.y()));
}

void Canvas::Scale(int x_scale, int y_scale) {
  canvas_->scale(static_cast<SkScalar>(x_scale), static_cast<SkScalar>(y_scale));
}

// A paint with the default stroke width of 0 draws a hairline, one device pixel thick whatever the
// scale.
void Canvas::DrawLine(const Point& p1, const Point& p2, const SkPaint& paint) {
  canvas_->drawLine(static_cast<SkScalar>(p1.x()), static_cast<SkScalar>(p1.y()),
                    static_cast<SkScalar>(p2.x()), static_cast<SkScalar>(p2.y()),
                    paint);
}

void Canvas::DrawPath(const SkPath& path, const SkPaint& paint) {
  canvas_->drawPath(path, paint);
}

}  // namespace gfx
