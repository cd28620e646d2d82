/*
 * Carries out Skia canvas calls with Cairo, straight into the memory of a bitmap. A draw turns its
 * geometry into a Cairo path, pattern or glyph run and sets source and operator from the paint
 * between cairo_save() and cairo_restore(), while matrix and clip live in Cairo's own state.
 * saves_ runs parallel to Cairo's state stack and remembers which entries are layers, so that
 * restore() can composite them. A canvas without a usable bitmap draws nothing and tracks just its
 * matrix. Direct pixel access has to flush the surface first and mark it dirty after writing.
 */
#include "skia/include/core/SkCanvas.h"

#include <cairo.h>
#include <string.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "skia/include/core/SkColorPriv.h"
#include "skia/include/core/SkTypeface.h"
#include "skia/include/effects/SkBlurImageFilter.h"

namespace {

cairo_operator_t ToCairoOperator(SkBlendMode mode) {
  switch (mode) {
    case SkBlendMode::kClear:
      return CAIRO_OPERATOR_CLEAR;
    case SkBlendMode::kSrc:
      return CAIRO_OPERATOR_SOURCE;
    case SkBlendMode::kDst:
      return CAIRO_OPERATOR_DEST;
    case SkBlendMode::kSrcOver:
      return CAIRO_OPERATOR_OVER;
    case SkBlendMode::kDstOver:
      return CAIRO_OPERATOR_DEST_OVER;
    case SkBlendMode::kSrcIn:
      return CAIRO_OPERATOR_IN;
    case SkBlendMode::kDstIn:
      return CAIRO_OPERATOR_DEST_IN;
    case SkBlendMode::kSrcOut:
      return CAIRO_OPERATOR_OUT;
    case SkBlendMode::kDstOut:
      return CAIRO_OPERATOR_DEST_OUT;
    case SkBlendMode::kSrcATop:
      return CAIRO_OPERATOR_ATOP;
    case SkBlendMode::kDstATop:
      return CAIRO_OPERATOR_DEST_ATOP;
    case SkBlendMode::kXor:
      return CAIRO_OPERATOR_XOR;
    case SkBlendMode::kPlus:
      return CAIRO_OPERATOR_ADD;
  }
  return CAIRO_OPERATOR_OVER;
}

// Cairo lets these modes change pixels outside the drawn shape; Skia's
// never do, so such draws are first clipped to the shape.
bool IsUnbounded(cairo_operator_t op) {
  return op == CAIRO_OPERATOR_IN || op == CAIRO_OPERATOR_OUT ||
         op == CAIRO_OPERATOR_DEST_IN || op == CAIRO_OPERATOR_DEST_ATOP;
}

// Cairo takes the matrix column by column (xx, yx, xy, yy, x0, y0), so the y skew comes before the
// x skew. Only the six affine entries are carried over.
cairo_matrix_t ToCairoMatrix(const SkMatrix& m) {
  cairo_matrix_t out;
  cairo_matrix_init(&out, m.getScaleX(), m.getSkewY(), m.getSkewX(),
                    m.getScaleY(), m.getTranslateX(), m.getTranslateY());
  return out;
}

SkMatrix FromCairoMatrix(const cairo_matrix_t& m) {
  return SkMatrix::MakeAll(static_cast<SkScalar>(m.xx), static_cast<SkScalar>(m.xy),
                           static_cast<SkScalar>(m.x0), static_cast<SkScalar>(m.yx),
                           static_cast<SkScalar>(m.yy), static_cast<SkScalar>(m.y0));
}

// A solid source made of one exact premultiplied pixel, so that colours
// reach the pixels without Cairo's floating-point premultiplication.
cairo_pattern_t* CreateSolidPattern(SkColor color) {
  cairo_surface_t* pixel = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  // Direct writes to a surface's memory belong between a flush and a mark_dirty, or Cairo may work
  // from stale content. Half-transparent red 0x80FF0000, for example, is stored as 0x80800000.
  cairo_surface_flush(pixel);
  *reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(pixel)) =
      SkPreMultiplyColor(color);
  cairo_surface_mark_dirty(pixel);
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(pixel);
  cairo_surface_destroy(pixel);
  // Repeating makes the single pixel cover the whole plane, and nearest filtering keeps its value
  // from being resampled.
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
  cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
  return pattern;
}

void SetSolidSource(cairo_t* cr, SkColor color) {
  cairo_pattern_t* pattern = CreateSolidPattern(color);
  cairo_set_source(cr, pattern);
  cairo_pattern_destroy(pattern);
}

// Glyph rendering as the paint asks for it.
void SelectFont(cairo_t* cr, const SkPaint& paint, cairo_font_face_t* face) {
  cairo_set_font_face(cr, face);
  cairo_set_font_size(cr, paint.getTextSize());
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(
      options, !paint.isAntiAlias()       ? CAIRO_ANTIALIAS_NONE
               : paint.isLCDRenderText() ? CAIRO_ANTIALIAS_SUBPIXEL
                                         : CAIRO_ANTIALIAS_GRAY);
  static const cairo_hint_style_t kHinting[] = {CAIRO_HINT_STYLE_NONE, CAIRO_HINT_STYLE_SLIGHT,
                                                CAIRO_HINT_STYLE_MEDIUM, CAIRO_HINT_STYLE_FULL};
  cairo_font_options_set_hint_style(options, kHinting[paint.getHinting()]);
  // Glyphs go exactly where the caller put them.
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
}

}  // namespace

SkCanvas::SkCanvas(const SkBitmap& bitmap) {
  init(bitmap);
}

// Makes a canvas with a size but no pixels: draws return early, while save, restore and matrix
// calls keep working.
SkCanvas::SkCanvas(int width, int height) : size_{width, height} {}

SkCanvas::~SkCanvas() {
  // Open layers live in Cairo groups; unwinding them composites their content into the bitmap
  // before the context goes.
  restoreToCount(1);
  if (cr_)
    cairo_destroy(cr_);
  if (surface_) {
    cairo_surface_flush(surface_);
    cairo_surface_destroy(surface_);
  }
}

void SkCanvas::init(const SkBitmap& bitmap) {
  size_ = bitmap.dimensions();
  // Cairo's ARGB32 surface needs N32 pixels in rows aligned to 4 bytes. With any other bitmap the
  // canvas keeps its size but cannot draw.
  if (bitmap.colorType() != kN32_SkColorType || !bitmap.getPixels() ||
      bitmap.empty() || bitmap.rowBytes() % 4 != 0)
    return;
  cairo_surface_t* surface = cairo_image_surface_create_for_data(
      static_cast<unsigned char*>(bitmap.getPixels()), CAIRO_FORMAT_ARGB32,
      bitmap.width(), bitmap.height(), static_cast<int>(bitmap.rowBytes()));
  // Cairo reports failure through an error surface, not null, and that one has to be destroyed
  // too.
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return;
  }
  // Keeping the bitmap holds a reference to its pixels, which surface_ uses without owning them.
  bitmap_ = bitmap;
  surface_ = surface;
  cr_ = cairo_create(surface_);
}

SkImageInfo SkCanvas::imageInfo() const {
  if (!can_draw())
    return SkImageInfo::MakeUnknown(size_.width(), size_.height());
  return bitmap_.info();
}

SkISize SkCanvas::getBaseLayerSize() const {
  return size_;
}

bool SkCanvas::peekPixels(SkPixmap* pixmap) {
  if (!can_draw())
    return false;
  flushToPixels();
  return bitmap_.peekPixels(pixmap);
}

int SkCanvas::save() {
  // Taken before the push, so passing the returned value to restoreToCount() undoes this save and
  // whatever is nested in it.
  int count = getSaveCount();
  // One Cairo state or one saved matrix goes with one entry of saves_; restore() pops both
  // together and relies on this.
  if (can_draw())
    cairo_save(cr_);
  else
    no_draw_matrix_stack_.push_back(no_draw_matrix_);
  saves_.push_back({false, SkPaint()});
  return count;
}

// The bounds are not used: the layer is as large as the current clip allows. On a canvas that
// cannot draw this is a plain save().
int SkCanvas::saveLayer(const SkRect*, const SkPaint* paint) {
  int count = save();
  if (can_draw()) {
    saves_.back().is_layer = true;
    if (paint)
      saves_.back().layer_paint = *paint;
    // Has to be read before the push, which makes the new layer the group target. The pointer is
    // borrowed, so it is not destroyed here.
    cairo_surface_t* beneath = cairo_get_group_target(cr_);
    cairo_push_group_with_content(cr_, CAIRO_CONTENT_COLOR_ALPHA);
    if (paint && paint->getImageFilter()) {
      // A filtered layer starts as a copy of what lies beneath it, so that
      // saving and restoring at once filters the canvas in place.
      cairo_save(cr_);
      // Identity and a source offset of 0, 0 line the copy up pixel for pixel, whatever matrix is
      // set. The inner save and restore keep these settings away from later drawing in the layer.
      cairo_identity_matrix(cr_);
      cairo_set_source_surface(cr_, beneath, 0, 0);
      cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
      cairo_paint(cr_);
      cairo_restore(cr_);
    }
  }
  return count;
}

int SkCanvas::saveLayerAlpha(const SkRect* bounds, uint8_t alpha) {
  SkPaint paint;
  paint.setAlpha(alpha);
  return saveLayer(bounds, &paint);
}

void SkCanvas::restore() {
  if (saves_.empty())
    return;
  SaveRec rec = saves_.back();
  saves_.pop_back();
  if (!can_draw()) {
    no_draw_matrix_ = no_draw_matrix_stack_.back();
    no_draw_matrix_stack_.pop_back();
    return;
  }
  if (rec.is_layer) {
    // Popping the group also brings back the matrix and clip from when the layer began, so the
    // layer is composited under those and not under changes made inside it.
    cairo_pattern_t* layer = cairo_pop_group(cr_);
    SkBitmap filtered;
    cairo_surface_t* filtered_surface = nullptr;
    cairo_surface_t* layer_surface = nullptr;
    // The filter works on plain memory, so it runs only when the layer is an image surface. If it
    // yields no pixels, the unfiltered layer is drawn.
    if (rec.layer_paint.getImageFilter() &&
        cairo_pattern_get_surface(layer, &layer_surface) == CAIRO_STATUS_SUCCESS &&
        cairo_surface_get_type(layer_surface) == CAIRO_SURFACE_TYPE_IMAGE) {
      cairo_surface_flush(layer_surface);
      SkBitmap pixels;
      pixels.installPixels(
          SkImageInfo::MakeN32Premul(cairo_image_surface_get_width(layer_surface),
                                     cairo_image_surface_get_height(layer_surface)),
          cairo_image_surface_get_data(layer_surface),
          cairo_image_surface_get_stride(layer_surface));
      filtered = rec.layer_paint.getImageFilter()->filterImage(pixels);
      if (filtered.getPixels()) {
        filtered_surface = cairo_image_surface_create_for_data(
            static_cast<unsigned char*>(filtered.getPixels()), CAIRO_FORMAT_ARGB32,
            filtered.width(), filtered.height(),
            static_cast<int>(filtered.rowBytes()));
        double dx, dy;
        // The layer surface may cover only part of the canvas, and its device offset tells which
        // part. Offset and pattern matrix both go to the replacement, or the filtered image would
        // land in the wrong place. They are read before the old pattern, which owns the layer
        // surface, is destroyed.
        cairo_surface_get_device_offset(layer_surface, &dx, &dy);
        cairo_surface_set_device_offset(filtered_surface, dx, dy);
        cairo_matrix_t matrix;
        cairo_pattern_get_matrix(layer, &matrix);
        cairo_pattern_destroy(layer);
        layer = cairo_pattern_create_for_surface(filtered_surface);
        cairo_pattern_set_matrix(layer, &matrix);
      }
    }
    cairo_set_source(cr_, layer);
    cairo_set_operator(cr_, ToCairoOperator(rec.layer_paint.getBlendMode()));
    // The alpha scales the finished layer as a whole, so overlapping shapes inside it do not show
    // through each other. An alpha of 128 gives 128 / 255, about 0.5.
    cairo_paint_with_alpha(cr_, rec.layer_paint.getAlpha() / 255.0);
    cairo_pattern_destroy(layer);
    if (filtered_surface) {
      cairo_surface_flush(filtered_surface);
      cairo_surface_destroy(filtered_surface);
    }
  }
  cairo_restore(cr_);
}

void SkCanvas::restoreToCount(int count) {
  // Counts below 1 are treated as 1: restore() does nothing on an empty stack, so a lower target
  // could never be reached.
  while (getSaveCount() > std::max(count, 1))
    restore();
}

void SkCanvas::translate(SkScalar dx, SkScalar dy) {
  concat(SkMatrix::MakeTrans(dx, dy));
}

void SkCanvas::scale(SkScalar sx, SkScalar sy) {
  concat(SkMatrix::MakeScale(sx, sy));
}

void SkCanvas::rotate(SkScalar degrees) {
  SkMatrix m;
  m.preRotate(degrees);
  concat(m);
}

void SkCanvas::concat(const SkMatrix& matrix) {
  if (!can_draw()) {
    no_draw_matrix_.preConcat(matrix);
    return;
  }
  cairo_matrix_t m = ToCairoMatrix(matrix);
  // cairo_transform() applies the new matrix before the current one, the same order as preConcat()
  // above. After translate(10, 0) and scale(2, 2), x = 5 lands on 5 * 2 + 10 = 20.
  cairo_transform(cr_, &m);
}

void SkCanvas::setMatrix(const SkMatrix& matrix) {
  if (!can_draw()) {
    no_draw_matrix_ = matrix;
    return;
  }
  cairo_matrix_t m = ToCairoMatrix(matrix);
  cairo_set_matrix(cr_, &m);
}

SkMatrix SkCanvas::getTotalMatrix() const {
  if (!can_draw())
    return no_draw_matrix_;
  cairo_matrix_t m;
  cairo_get_matrix(cr_, &m);
  return FromCairoMatrix(m);
}

// Adds to Cairo's current path without clearing it, so callers use cairo_new_path() first. Points
// go through the matrix in force at that moment.
void SkCanvas::appendPath(const SkPath& path) {
  const std::vector<SkPoint>& pts = path.points();
  // Indexes the point list shared by the verbs, which take different numbers of points: move,
  // line, cubic and close use 1 + 1 + 3 + 0 = 5.
  size_t i = 0;
  for (SkPath::Verb verb : path.verbs()) {
    switch (verb) {
      case SkPath::kMove_Verb:
        cairo_move_to(cr_, pts[i].fX, pts[i].fY);
        i += 1;
        break;
      case SkPath::kLine_Verb:
        cairo_line_to(cr_, pts[i].fX, pts[i].fY);
        i += 1;
        break;
      case SkPath::kCubic_Verb:
        cairo_curve_to(cr_, pts[i].fX, pts[i].fY, pts[i + 1].fX, pts[i + 1].fY,
                       pts[i + 2].fX, pts[i + 2].fY);
        i += 3;
        break;
      case SkPath::kClose_Verb:
        cairo_close_path(cr_);
        break;
    }
  }
}

// Narrows the clip, which widens again only when an earlier state is restored. A canvas that
// cannot draw keeps no clip.
void SkCanvas::clipPath(const SkPath& path, SkClipOp op, bool do_anti_alias) {
  if (!can_draw())
    return;
  cairo_new_path(cr_);
  appendPath(path);
  cairo_fill_rule_t rule = path.getFillType() == SkPath::kEvenOdd_FillType
                               ? CAIRO_FILL_RULE_EVEN_ODD
                               : CAIRO_FILL_RULE_WINDING;
  if (op == SkClipOp::kDifference) {
    // Everything but the path: the path inside a rectangle that covers the
    // whole device, filled even-odd.
    cairo_matrix_t m;
    // Cairo already holds the path in device coordinates, so changing the matrix now does not move
    // it. The rectangle passes the edges by one pixel: a 100 x 50 canvas gets one from -1, -1 to
    // 101, 51. A point inside a simple path then lies within two outlines and is cut out; one
    // outside it lies within one and is kept.
    cairo_get_matrix(cr_, &m);
    cairo_identity_matrix(cr_);
    cairo_rectangle(cr_, -1, -1, size_.width() + 2, size_.height() + 2);
    cairo_set_matrix(cr_, &m);
    rule = CAIRO_FILL_RULE_EVEN_ODD;
  }
  cairo_set_fill_rule(cr_, rule);
  cairo_set_antialias(cr_, do_anti_alias ? CAIRO_ANTIALIAS_DEFAULT
                                         : CAIRO_ANTIALIAS_NONE);
  cairo_clip(cr_);
}

void SkCanvas::clipRect(const SkRect& rect, SkClipOp op, bool do_anti_alias) {
  SkPath path;
  path.addRect(rect);
  clipPath(path, op, do_anti_alias);
}

// Cairo gives clip extents in user space, so they are measured under an identity matrix to get
// device pixels. They are rounded outward and cut to the canvas. An empty clip, or a canvas that
// cannot draw, gives an empty rectangle and false.
bool SkCanvas::getDeviceClipBounds(SkIRect* bounds) const {
  SkIRect result = SkIRect::MakeEmpty();
  if (can_draw()) {
    cairo_matrix_t m;
    cairo_get_matrix(cr_, &m);
    cairo_identity_matrix(cr_);
    double x1, y1, x2, y2;
    cairo_clip_extents(cr_, &x1, &y1, &x2, &y2);
    cairo_set_matrix(cr_, &m);
    SkRect::MakeLTRB(static_cast<SkScalar>(x1), static_cast<SkScalar>(y1),
                     static_cast<SkScalar>(x2), static_cast<SkScalar>(y2))
        .roundOut(&result);
    if (!result.intersect(SkIRect::MakeSize(size_)))
      result = SkIRect::MakeEmpty();
  }
  if (bounds)
    *bounds = result;
  return !result.isEmpty();
}

void SkCanvas::drawColor(SkColor color, SkBlendMode mode) {
  if (!can_draw())
    return;
  cairo_save(cr_);
  // Without the matrix, the paint covers the whole clip in device space.
  cairo_identity_matrix(cr_);
  SetSolidSource(cr_, color);
  cairo_set_operator(cr_, ToCairoOperator(mode));
  cairo_paint(cr_);
  cairo_restore(cr_);
}

void SkCanvas::drawPaint(const SkPaint& paint) {
  drawColor(paint.getColor(), paint.getBlendMode());
}

void SkCanvas::applyPaint(const SkPaint& paint) {
  if (SkShader* shader = paint.getShader()) {
    // Fill, stroke and glyph calls take no alpha of their own, so it has to be built into the
    // pattern. A solid colour already carries it.
    cairo_pattern_t* pattern = shader->makeCairoPattern(paint.getAlpha() / 255.0f);
    cairo_set_source(cr_, pattern);
    cairo_pattern_destroy(pattern);
  } else {
    SetSolidSource(cr_, paint.getColor());
  }
  cairo_set_operator(cr_, ToCairoOperator(paint.getBlendMode()));
  cairo_set_antialias(cr_, paint.isAntiAlias() ? CAIRO_ANTIALIAS_DEFAULT
                                               : CAIRO_ANTIALIAS_NONE);
}

// Fills or strokes the current Cairo path (in user space) with |paint|.
void SkCanvas::fillOrStroke(const SkPaint& paint, bool force_stroke) {
  cairo_save(cr_);
  applyPaint(paint);
  // force_stroke serves drawLine(), whose path has no interior to fill. Otherwise a combined style
  // sets both flags.
  const bool stroke = force_stroke || paint.getStyle() != SkPaint::kFill_Style;
  const bool fill = !force_stroke && paint.getStyle() != SkPaint::kStroke_Style;
  if (fill) {
    // A plain cairo_fill() would use up the path that the stroke below still needs.
    if (stroke)
      cairo_fill_preserve(cr_);
    else if (IsUnbounded(cairo_get_operator(cr_))) {
      // With the shape as the clip, painting everywhere changes only pixels inside it. The clip
      // ends with the restore below.
      cairo_clip(cr_);
      cairo_paint(cr_);
    } else {
      cairo_fill(cr_);
    }
  }
  if (stroke) {
    // Both tables are indexed by the paint's enum values, so their order has to match those enums.
    static const cairo_line_cap_t kCaps[] = {
        CAIRO_LINE_CAP_BUTT, CAIRO_LINE_CAP_ROUND, CAIRO_LINE_CAP_SQUARE};
    static const cairo_line_join_t kJoins[] = {
        CAIRO_LINE_JOIN_MITER, CAIRO_LINE_JOIN_ROUND, CAIRO_LINE_JOIN_BEVEL};
    cairo_set_line_cap(cr_, kCaps[paint.getStrokeCap()]);
    cairo_set_line_join(cr_, kJoins[paint.getStrokeJoin()]);
    cairo_set_miter_limit(cr_, paint.getStrokeMiter());
    if (paint.getStrokeWidth() > 0) {
      cairo_set_line_width(cr_, paint.getStrokeWidth());
      cairo_stroke(cr_);
    } else {
      // A hairline covers the device pixels the path passes through: the
      // path (already in device space) moved to pixel centres, one pixel
      // wide, without caps.
      cairo_identity_matrix(cr_);
      // cairo_copy_path() returns coordinates in the current user space, so the identity matrix
      // has to be set before it. The half-pixel shift puts a horizontal line at y = 5 on 5.5,
      // where a width of 1 covers exactly pixel row 5.
      cairo_path_t* device_path = cairo_copy_path(cr_);
      cairo_new_path(cr_);
      cairo_translate(cr_, 0.5, 0.5);
      cairo_append_path(cr_, device_path);
      cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
      cairo_set_line_width(cr_, 1.0);
      cairo_stroke(cr_);
      cairo_path_destroy(device_path);
    }
  }
  cairo_restore(cr_);
}

void SkCanvas::drawRect(const SkRect& rect, const SkPaint& paint) {
  if (!can_draw())
    return;
  cairo_new_path(cr_);
  cairo_rectangle(cr_, rect.fLeft, rect.fTop, rect.width(), rect.height());
  fillOrStroke(paint, false);
}

void SkCanvas::drawLine(SkScalar x0, SkScalar y0, SkScalar x1, SkScalar y1,
                        const SkPaint& paint) {
  if (!can_draw())
    return;
  cairo_new_path(cr_);
  cairo_move_to(cr_, x0, y0);
  cairo_line_to(cr_, x1, y1);
  fillOrStroke(paint, true);
}

void SkCanvas::drawCircle(SkScalar cx, SkScalar cy, SkScalar radius,
                          const SkPaint& paint) {
  SkPath path;
  path.addCircle(cx, cy, radius);
  drawPath(path, paint);
}

void SkCanvas::drawPath(const SkPath& path, const SkPaint& paint) {
  if (!can_draw() || path.isEmpty())
    return;
  cairo_new_path(cr_);
  appendPath(path);
  cairo_set_fill_rule(cr_, path.getFillType() == SkPath::kEvenOdd_FillType
                               ? CAIRO_FILL_RULE_EVEN_ODD
                               : CAIRO_FILL_RULE_WINDING);
  fillOrStroke(paint, false);
}

void SkCanvas::drawImageInternal(const SkBitmap& source, const SkRect& src,
                                 const SkRect& dst, const SkPaint* paint) {
  if (!can_draw() || source.drawsNothing() || src.isEmpty() || dst.isEmpty())
    return;
  SkPaint default_paint;
  const SkPaint& p = paint ? *paint : default_paint;
  // Source-over changes nothing at zero alpha; other modes, such as kSrc, still have to write.
  if (p.getAlpha() == 0 && p.getBlendMode() == SkBlendMode::kSrcOver)
    return;

  // Cairo reads N32 premultiplied (or opaque) rows aligned to 4 bytes;
  // anything else is converted first.
  SkBitmap pixels = source;
  if (source.colorType() != kN32_SkColorType ||
      source.alphaType() == kUnpremul_SkAlphaType || source.rowBytes() % 4) {
    // |pixels| shares the source's memory until this call gives it storage of its own, so the
    // conversion leaves the source untouched.
    if (!pixels.tryAllocPixels(SkImageInfo::MakeN32(
            source.width(), source.height(),
            source.isOpaque() ? kOpaque_SkAlphaType : kPremul_SkAlphaType)) ||
        !source.readPixels(pixels.info(), pixels.getPixels(), pixels.rowBytes(),
                           0, 0))
      return;
  }
  // RGB24 makes Cairo ignore the alpha byte, so an opaque image stays opaque whatever that byte
  // holds.
  cairo_surface_t* image = cairo_image_surface_create_for_data(
      static_cast<unsigned char*>(pixels.getPixels()),
      pixels.isOpaque() ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32,
      pixels.width(), pixels.height(), static_cast<int>(pixels.rowBytes()));
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(image);
  // User space to image space: dst maps onto src.
  cairo_matrix_t m;
  // The last step added applies first. With src at left 10 and 20 wide, dst at left 100 and 40
  // wide, user x = 120 becomes 20, then 20 * 0.5 = 10, then 10 + 10 = 20.
  cairo_matrix_init_translate(&m, src.fLeft, src.fTop);
  cairo_matrix_scale(&m, src.width() / dst.width(), src.height() / dst.height());
  cairo_matrix_translate(&m, -dst.fLeft, -dst.fTop);
  cairo_pattern_set_matrix(pattern, &m);
  // Extends the edge pixels outward, so bilinear filtering does not fade the border into
  // transparency.
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
  cairo_pattern_set_filter(pattern, p.getFilterQuality() == kNone_SkFilterQuality
                                        ? CAIRO_FILTER_NEAREST
                                        : CAIRO_FILTER_BILINEAR);

  cairo_save(cr_);
  cairo_new_path(cr_);
  cairo_rectangle(cr_, dst.fLeft, dst.fTop, dst.width(), dst.height());
  cairo_set_antialias(cr_, p.isAntiAlias() ? CAIRO_ANTIALIAS_DEFAULT
                                           : CAIRO_ANTIALIAS_NONE);
  // The clip holds the cairo_paint() calls below to |dst|, even for operators that would reach
  // beyond it.
  cairo_clip(cr_);
  const cairo_operator_t op = ToCairoOperator(p.getBlendMode());
  const unsigned alpha = p.getAlpha();
  if (alpha == 255) {
    cairo_set_source(cr_, pattern);
    cairo_set_operator(cr_, op);
    cairo_paint(cr_);
  } else if (op == CAIRO_OPERATOR_SOURCE) {
    // Source mode writes the image scaled by the alpha; Cairo would blend
    // with the destination instead, so the scaled image is made first.
    cairo_push_group(cr_);
    cairo_set_source(cr_, pattern);
    cairo_paint_with_alpha(cr_, alpha / 255.0);
    cairo_pop_group_to_source(cr_);
    cairo_set_operator(cr_, op);
    cairo_paint(cr_);
  } else {
    cairo_set_source(cr_, pattern);
    cairo_set_operator(cr_, op);
    cairo_paint_with_alpha(cr_, alpha / 255.0);
  }
  cairo_restore(cr_);
  cairo_pattern_destroy(pattern);
  // Finishing ends the surface's use of the pixel memory, whoever still holds a reference to it,
  // before |pixels| lets that memory go.
  cairo_surface_finish(image);
  cairo_surface_destroy(image);
}

void SkCanvas::drawImage(const SkImage* image, SkScalar x, SkScalar y,
                         const SkPaint* paint) {
  if (!image)
    return;
  drawImageRect(image, SkRect::MakeXYWH(x, y, image->width(), image->height()),
                paint);
}

void SkCanvas::drawImageRect(const SkImage* image, const SkRect& src,
                             const SkRect& dst, const SkPaint* paint) {
  SkBitmap pixels;
  if (!image || !can_draw() || !image->asLegacyBitmap(&pixels))
    return;
  drawImageInternal(pixels, src, dst, paint);
}

void SkCanvas::drawImageRect(const SkImage* image, const SkRect& dst,
                             const SkPaint* paint) {
  if (!image)
    return;
  drawImageRect(image, SkRect::MakeWH(image->width(), image->height()), dst,
                paint);
}

void SkCanvas::drawBitmap(const SkBitmap& bitmap, SkScalar x, SkScalar y,
                          const SkPaint* paint) {
  drawImageInternal(bitmap, SkRect::MakeWH(bitmap.width(), bitmap.height()),
                    SkRect::MakeXYWH(x, y, bitmap.width(), bitmap.height()),
                    paint);
}

void SkCanvas::drawBitmapRect(const SkBitmap& bitmap, const SkRect& dst,
                              const SkPaint* paint) {
  drawImageInternal(bitmap, SkRect::MakeWH(bitmap.width(), bitmap.height()),
                    dst, paint);
}

void SkCanvas::drawText(const void* text, size_t byte_length, SkScalar x,
                        SkScalar y, const SkPaint& paint) {
  // The null buffer asks only for the number of glyphs, which can differ from byte_length; the
  // arrays below are sized by it.
  const int count = paint.textToGlyphs(text, byte_length, nullptr);
  if (!can_draw() || !count)
    return;
  std::vector<SkGlyphID> glyphs(count);
  std::vector<SkScalar> widths(count);
  paint.textToGlyphs(text, byte_length, glyphs.data());
  paint.getTextWidths(text, byte_length, widths.data());
  std::vector<SkPoint> positions(count);
  // A glyph starts where the advances before it end: from x = 10, widths 6, 8 and 5 give positions
  // 10, 16 and 24.
  for (int i = 0; i < count; ++i) {
    positions[i] = SkPoint::Make(x, y);
    x += widths[i];
  }
  drawGlyphs(glyphs.data(), positions.data(), count, paint);
}

void SkCanvas::drawPosText(const void* text, size_t byte_length, const SkPoint pos[],
                           const SkPaint& paint) {
  const int count = paint.textToGlyphs(text, byte_length, nullptr);
  if (!can_draw() || !count || !pos)
    return;
  std::vector<SkGlyphID> glyphs(count);
  paint.textToGlyphs(text, byte_length, glyphs.data());
  drawGlyphs(glyphs.data(), pos, count, paint);
}

void SkCanvas::drawGlyphs(const SkGlyphID glyphs[], const SkPoint pos[], int count,
                          const SkPaint& paint) {
  if (SkDrawLooper* looper = paint.getLooper()) {
    // The looper calls back with a paint and an offset for a pass. The offset goes to a copy, so
    // it does not add up from pass to pass.
    looper->apply(paint, [&](const SkPaint& pass, const SkVector& offset) {
      std::vector<SkPoint> moved(pos, pos + count);
      for (SkPoint& p : moved)
        p = p + offset;
      drawGlyphsOnce(glyphs, moved.data(), count, pass);
    });
    return;
  }
  drawGlyphsOnce(glyphs, pos, count, paint);
}

void SkCanvas::drawGlyphsOnce(const SkGlyphID glyphs[], const SkPoint pos[], int count,
                              const SkPaint& paint) {
  // The local reference keeps the typeface alive for the whole draw. sk_sp adopts a raw pointer
  // without adding a reference, which is why SkSafeRef() comes first.
  sk_sp<SkTypeface> typeface =
      paint.getTypeface() ? sk_sp<SkTypeface>(SkSafeRef(paint.getTypeface()))
                          : SkTypeface::MakeDefault();
  cairo_font_face_t* face = typeface ? typeface->cairoFontFace() : nullptr;
  if (!face)
    return;
  SkMaskFilter::BlurRec blur;
  // A sigma of 0 falls through to sharp drawing. drawBlurredGlyphs() calls back here with the mask
  // filter removed, so the recursion stops after one level.
  if (paint.getMaskFilter() && paint.getMaskFilter()->asABlur(&blur) && blur.fSigma > 0) {
    drawBlurredGlyphs(glyphs, pos, count, paint, blur.fSigma);
    return;
  }
  SkPaint filtered = paint;
  if (paint.getColorFilter() && !paint.getShader())
    filtered.setColor(paint.getColorFilter()->filterColor(paint.getColor()));
  std::vector<cairo_glyph_t> cairo_glyphs(count);
  for (int i = 0; i < count; ++i)
    cairo_glyphs[i] = cairo_glyph_t{glyphs[i], pos[i].fX, pos[i].fY};
  cairo_save(cr_);
  applyPaint(filtered);
  SelectFont(cr_, filtered, face);
  cairo_show_glyphs(cr_, cairo_glyphs.data(), count);
  cairo_restore(cr_);
}

// Blurred glyphs (text shadows): drawn sharp into a scratch bitmap around
// their device bounds, blurred there and composited back. Every blur style
// is drawn as the normal one.
void SkCanvas::drawBlurredGlyphs(const SkGlyphID glyphs[], const SkPoint pos[], int count,
                                 const SkPaint& paint, SkScalar sigma) {
  SkPaint sharp = paint;
  sharp.setMaskFilter(nullptr);
  // The glyph IDs are passed as text below, so the encoding has to say so.
  sharp.setTextEncoding(SkPaint::kGlyphID_TextEncoding);
  std::vector<SkRect> bounds(count);
  sharp.getTextWidths(glyphs, count * sizeof(SkGlyphID), nullptr, bounds.data());
  SkRect ink = SkRect::MakeEmpty();
  // Glyph bounds are relative to the glyph's origin, so its position is added before joining them.
  // Blank glyphs such as spaces are skipped, or they would stretch the union.
  for (int i = 0; i < count; ++i) {
    if (bounds[i].isEmpty())
      continue;
    SkRect r = SkRect::MakeLTRB(pos[i].fX + bounds[i].fLeft, pos[i].fY + bounds[i].fTop,
                                pos[i].fX + bounds[i].fRight, pos[i].fY + bounds[i].fBottom);
    ink = ink.isEmpty() ? r
                        : SkRect::MakeLTRB(std::min(ink.fLeft, r.fLeft), std::min(ink.fTop, r.fTop),
                                           std::max(ink.fRight, r.fRight),
                                           std::max(ink.fBottom, r.fBottom));
  }
  if (ink.isEmpty())
    return;
  // The sigma is in local units; the blur works in device pixels.
  const SkMatrix matrix = getTotalMatrix();
  // The square root of the determinant is the mean scale: scaling by 2 and 8 gives sqrt(16) = 4,
  // so a sigma of 1.5 becomes 6.
  const float scale = std::sqrt(std::fabs(matrix.getScaleX() * matrix.getScaleY() -
                                          matrix.getSkewX() * matrix.getSkewY()));
  const float device_sigma = sigma * scale;
  // A Gaussian has almost faded out beyond three sigmas, and one more pixel is added as margin. A
  // device sigma of 6 gives 3 * 6 + 1 = 19 pixels on each side.
  const float spread = std::ceil(3 * device_sigma) + 1;
  SkRect device = matrix.mapRect(ink);
  SkIRect area;
  SkRect::MakeLTRB(device.fLeft - spread, device.fTop - spread, device.fRight + spread,
                   device.fBottom + spread)
      .roundOut(&area);
  SkIRect clip;
  // Keeps the scratch bitmap within the visible clip and skips the work when nothing would show.
  if (!getDeviceClipBounds(&clip) || !area.intersect(clip))
    return;

  SkBitmap scratch;
  if (!scratch.tryAllocN32Pixels(area.width(), area.height()))
    return;
  scratch.eraseColor(SK_ColorTRANSPARENT);
  {
    SkCanvas scratch_canvas(scratch);
    // Set before the canvas matrix, so that glyphs are first mapped to device pixels and then
    // shifted until the area's corner is at 0, 0.
    scratch_canvas.translate(static_cast<SkScalar>(-area.fLeft),
                             static_cast<SkScalar>(-area.fTop));
    scratch_canvas.concat(matrix);
    SkPaint shape = sharp;
    // The paint's own mode is left for the composite; here it would blend with the empty scratch
    // bitmap instead of the canvas.
    shape.setBlendMode(SkBlendMode::kSrcOver);
    scratch_canvas.drawGlyphsOnce(glyphs, pos, count, shape);
    scratch_canvas.flush();
  }
  SkBitmap blurred = SkBlurImageFilter::Make(device_sigma, device_sigma, nullptr)
                         ->filterImage(scratch);
  SkPaint composite;
  composite.setBlendMode(paint.getBlendMode());
  save();
  // The scratch pixels are already in device space, so the matrix must not apply to them a second
  // time.
  resetMatrix();
  drawBitmap(blurred.getPixels() ? blurred : scratch, static_cast<SkScalar>(area.fLeft),
             static_cast<SkScalar>(area.fTop), &composite);
  restore();
}

bool SkCanvas::readPixels(const SkImageInfo& dst_info, void* dst_pixels,
                          size_t dst_row_bytes, int src_x, int src_y) {
  if (!can_draw())
    return false;
  // Drawing in a layer that is still open reaches the bitmap only at restore(), so it is not part
  // of what is read here.
  flushToPixels();
  return bitmap_.readPixels(dst_info, dst_pixels, dst_row_bytes, src_x, src_y);
}

bool SkCanvas::readPixels(const SkPixmap& pixmap, int src_x, int src_y) {
  return readPixels(pixmap.info(), pixmap.writable_addr(), pixmap.rowBytes(),
                    src_x, src_y);
}

bool SkCanvas::readPixels(const SkBitmap& bitmap, int src_x, int src_y) {
  SkPixmap pixmap;
  return bitmap.peekPixels(&pixmap) && readPixels(pixmap, src_x, src_y);
}

// Copies straight into the bitmap; matrix, clip and blending play no part.
bool SkCanvas::writePixels(const SkImageInfo& info, const void* pixels,
                           size_t row_bytes, int x, int y) {
  if (!can_draw() || !pixels || !info.validRowBytes(row_bytes))
    return false;
  SkIRect area = SkIRect::MakeXYWH(x, y, info.width(), info.height());
  if (!area.intersect(bitmap_.bounds()))
    return false;
  flushToPixels();
  SkPixmap target(bitmap_.info().makeWH(area.width(), area.height()),
                  bitmap_.getAddr32(area.fLeft, area.fTop), bitmap_.rowBytes());
  // Skips what was cut off at the left and top: with x = -3 the area starts at 0, so reading
  // starts at source column 0 - (-3) = 3.
  bool ok = SkPixmap(info, pixels, row_bytes)
                .readPixels(target, area.fLeft - x, area.fTop - y);
  markPixelsDirty();
  return ok;
}

bool SkCanvas::writePixels(const SkBitmap& bitmap, int x, int y) {
  SkPixmap pixmap;
  return bitmap.peekPixels(&pixmap) &&
         writePixels(pixmap.info(), pixmap.addr(), pixmap.rowBytes(), x, y);
}

void SkCanvas::flush() {
  flushToPixels();
}

void SkCanvas::flushToPixels() const {
  if (surface_)
    cairo_surface_flush(surface_);
}

void SkCanvas::markPixelsDirty() const {
  if (surface_)
    cairo_surface_mark_dirty(surface_);
}
