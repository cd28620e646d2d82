/*
 * Builds linear gradients as shaders that turn into Cairo patterns when drawn. MakeLinear() checks
 * the points and puts the stops in order, then stores them in an immutable shader. Each
 * makeCairoPattern() call builds a fresh pattern from that state, applying the draw's alpha and
 * the tile mode.
 */
#include "skia/include/effects/SkGradientShader.h"

#include <cairo.h>

#include <cmath>
#include <utility>
#include <vector>

namespace {

class LinearGradient : public SkShader {
 public:
  LinearGradient(SkPoint start, SkPoint end, std::vector<std::pair<SkScalar, SkColor>> stops,
                 TileMode mode, const SkMatrix& local_matrix)
      : start_(start), end_(end), stops_(std::move(stops)), mode_(mode),
        local_matrix_(local_matrix) {}

  // The caller owns the returned pattern and releases it with cairo_pattern_destroy().
  _cairo_pattern* makeCairoPattern(float alpha) const override {
    // The local matrix maps the gradient's points into the draw's space.
    SkPoint a = local_matrix_.mapXY(start_.fX, start_.fY);
    SkPoint b = local_matrix_.mapXY(end_.fX, end_.fY);
    cairo_pattern_t* pattern = cairo_pattern_create_linear(a.fX, a.fY, b.fX, b.fY);
    // Cairo takes unpremultiplied stops, so |alpha| scales only the alpha channel: a stop alpha of
    // 255 drawn at 0.5 becomes 0.5, its colours unchanged.
    for (const auto& stop : stops_) {
      SkColor c = stop.second;
      cairo_pattern_add_color_stop_rgba(pattern, stop.first, SkColorGetR(c) / 255.0,
                                        SkColorGetG(c) / 255.0, SkColorGetB(c) / 255.0,
                                        SkColorGetA(c) / 255.0 * alpha);
    }
    // Modes other than repeat and mirror extend the end colours outwards.
    cairo_pattern_set_extend(pattern, mode_ == kRepeat_TileMode   ? CAIRO_EXTEND_REPEAT
                                      : mode_ == kMirror_TileMode ? CAIRO_EXTEND_REFLECT
                                                                  : CAIRO_EXTEND_PAD);
    return pattern;
  }

 private:
  const SkPoint start_;
  const SkPoint end_;
  const std::vector<std::pair<SkScalar, SkColor>> stops_;
  const TileMode mode_;
  const SkMatrix local_matrix_;
};

}  // namespace

sk_sp<SkShader> SkGradientShader::MakeLinear(const SkPoint pts[2], const SkColor colors[],
                                             const SkScalar pos[], int count,
                                             SkShader::TileMode mode, uint32_t /*flags*/,
                                             const SkMatrix* local_matrix) {
  // At least two stops are needed, which also keeps the division by count - 1 below from dividing
  // by zero.
  if (!pts || !colors || count < 2)
    return nullptr;
  for (int i = 0; i < 2; ++i) {
    if (!std::isfinite(pts[i].fX) || !std::isfinite(pts[i].fY))
      return nullptr;
  }
  std::vector<std::pair<SkScalar, SkColor>> stops;
  SkScalar previous = 0;
  for (int i = 0; i < count; ++i) {
    // Without |pos| the stops are spread evenly: three colours land at 0, 0.5 and 1.
    SkScalar p = pos ? pos[i] : static_cast<SkScalar>(i) / (count - 1);
    if (!std::isfinite(p))
      return nullptr;
    // Positions are clamped into [0, 1] and made non-decreasing.
    p = std::fmax(previous, std::fmin(1.0f, std::fmax(0.0f, p)));
    stops.emplace_back(p, colors[i]);
    // Each stop is held to at least the one before: -0.5, 0.6, 0.4, 2 become 0, 0.6, 0.6, 1.
    previous = p;
  }
  return sk_sp<SkShader>(new LinearGradient(pts[0], pts[1], std::move(stops), mode,
                                            local_matrix ? *local_matrix : SkMatrix::I()));
}
