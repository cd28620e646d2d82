/*
 * Turns flat arrays of drawing commands into Skia paths and wraps icons as images drawn on demand.
 * Both Create functions end in one cache lookup; a miss makes an image around a VectorIconSource,
 * whose Draw later paints the icon and then the badge through PaintVectorIcon. That function reads
 * the whole array before it draws, because design size, clip and flip hold for all paths wherever
 * they are written. Cache keys and sources refer to the icons by address, so an icon must outlive
 * the images made from it.
 */
#include "ui/gfx/paint_vector_icon.h"

#include <cmath>
#include <map>
#include <tuple>
#include <vector>

#include "base/lazy_instance.h"
#include "base/logging.h"
#include "skia/include/core/SkPaint.h"
#include "skia/include/core/SkPath.h"
#include "ui/gfx/canvas.h"
#include "ui/gfx/image/canvas_image_source.h"
#include "ui/gfx/scoped_canvas.h"

namespace gfx {

namespace {

const int kDefaultDesignSize = 48;

// The counts must agree with the arguments PaintVectorIcon reads for a command. With a count too
// low, the leftover arguments would be taken for commands; with one too high, commands would be
// swallowed.
int GetCommandArgumentCount(CommandType command) {
  switch (command) {
    case STROKE:
    case H_LINE_TO:
    case R_H_LINE_TO:
    case V_LINE_TO:
    case R_V_LINE_TO:
    case CANVAS_DIMENSIONS:
      return 1;
    case MOVE_TO:
    case R_MOVE_TO:
    case LINE_TO:
    case R_LINE_TO:
      return 2;
    case CIRCLE:
      return 3;
    case PATH_COLOR_ARGB:
    case CUBIC_TO_SHORTHAND:
    case CLIP:
      return 4;
    case ROUND_RECT:
      return 5;
    case CUBIC_TO:
    case R_CUBIC_TO:
      return 6;
    case ARC_TO:
    case R_ARC_TO:
      return 7;
    case NEW_PATH:
    case PATH_MODE_CLEAR:
    case CAP_SQUARE:
    case CLOSE:
    case DISABLE_AA:
    case FLIPS_IN_RTL:
    case END:
      return 0;
  }
  return 0;
}

// These commands leave a second control point just before the path's last point, which is what
// CUBIC_TO_SHORTHAND mirrors.
bool IsCubic(CommandType command) {
  return command == CUBIC_TO || command == R_CUBIC_TO ||
         command == CUBIC_TO_SHORTHAND;
}

class VectorIconSource : public CanvasImageSource {
 public:
  VectorIconSource(const VectorIcon& icon, int dip_size, SkColor color,
                   const VectorIcon& badge_icon)
      : CanvasImageSource(Size(dip_size, dip_size), false),
        dip_size_(dip_size),
        color_(color),
        icon_(icon),
        badge_(badge_icon) {}

  // Paths can be drawn sharply at any scale, so requests need no mapping to a supported scale and
  // no resampling.
  bool HasRepresentationAtAllScales() const override {
    return !icon_.is_empty();
  }

  void Draw(Canvas* canvas) override {
    // Holds because CreateVectorIconWithBadge returns a null image for an empty icon before it
    // makes a source.
    CHECK(!icon_.is_empty());
    PaintIcon(canvas, icon_);
    if (!badge_.is_empty())
      PaintIcon(canvas, badge_);
  }

 private:
  void PaintIcon(Canvas* canvas, const VectorIcon& icon) {
    // The 1x path is used at exactly scale 1 and when the icon has one; at 1.25 or 2 the general
    // path is taken.
    const PathElement* path = (canvas->image_scale() == 1.0f && icon.path_1x)
                                  ? icon.path_1x
                                  : icon.path;
    PaintVectorIcon(canvas, path, dip_size_, color_);
  }

  const int dip_size_;
  const SkColor color_;
  // References, not copies: the source may draw long after it was made, and both icons must still
  // exist then.
  const VectorIcon& icon_;
  const VectorIcon& badge_;

  DISALLOW_COPY_AND_ASSIGN(VectorIconSource);
};

// Images made so far, by (icon, size, colour, badge).
typedef std::tuple<const VectorIcon*, int, SkColor, const VectorIcon*> IconKey;
// Icons are compared by address, so two icons with equal paths get separate entries. Nothing is
// evicted, so the map grows with the number of combinations used.
base::LazyInstance<std::map<IconKey, ImageSkia>>::DestructorAtExit g_icon_cache =
    LAZY_INSTANCE_INITIALIZER;

}  // namespace

// The array must end with END, the sole thing that stops the loop. Paths and paints are collected
// first and drawn after the canvas has been set up.
void PaintVectorIcon(Canvas* canvas, const PathElement* path_elements,
                     int dip_size, SkColor color) {
  std::vector<SkPath> paths;
  std::vector<SkPaint> flags_array;
  SkRect clip_rect = SkRect::MakeEmpty();
  bool flips_in_rtl = false;
  int design_size = kDefaultDesignSize;
  CommandType previous_command = NEW_PATH;

  for (int i = 0; path_elements[i].command != END; i++) {
    const CommandType command = path_elements[i].command;
    if (command < 0 || command > END)
      continue;  // Unknown words are skipped one at a time.
    // The first command opens a path even without NEW_PATH. A NEW_PATH in first place opens just
    // one, but after CANVAS_DIMENSIONS it leaves an empty path before the new one.
    if (paths.empty() || command == NEW_PATH) {
      paths.push_back(SkPath());
      // With even-odd filling, an outline inside another cuts a hole, whatever its direction.
      paths.back().setFillType(SkPath::kEvenOdd_FillType);
      flags_array.push_back(SkPaint());
      // A new path starts from these defaults; colour, stroke, cap and blend mode do not carry
      // over from the path before.
      flags_array.back().setColor(color);
      flags_array.back().setAntiAlias(true);
      flags_array.back().setStrokeCap(SkPaint::kRound_Cap);
    }
    SkPath& path = paths.back();
    SkPaint& flags = flags_array.back();
    const PathElement* arg = &path_elements[i + 1];
    auto a = [arg](int n) { return arg[n].arg; };

    switch (command) {
      case NEW_PATH:
        break;
      case PATH_COLOR_ARGB:
        // Alpha comes first, then red, green and blue; fractions are dropped, so 255.9 becomes
        // 255.
        flags.setColor(SkColorSetARGB(static_cast<int>(std::floor(a(0))),
                                      static_cast<int>(std::floor(a(1))),
                                      static_cast<int>(std::floor(a(2))),
                                      static_cast<int>(std::floor(a(3)))));
        break;
      case PATH_MODE_CLEAR:
        // Erases what earlier paths painted within this shape; in a badge that includes the icon
        // beneath.
        flags.setBlendMode(SkBlendMode::kClear);
        break;
      case STROKE:
        flags.setStyle(SkPaint::kStroke_Style);
        flags.setStrokeWidth(a(0));
        break;
      case CAP_SQUARE:
        flags.setStrokeCap(SkPaint::kSquare_Cap);
        break;
      case MOVE_TO:
        path.moveTo(a(0), a(1));
        break;
      case R_MOVE_TO:
        path.rMoveTo(a(0), a(1));
        break;
      // The arguments are the two radii, the rotation, the large-arc and sweep flags and the end
      // point, which the relative form counts from the current point.
      case ARC_TO:
      case R_ARC_TO: {
        const SkPath::ArcSize large =
            a(3) ? SkPath::kLarge_ArcSize : SkPath::kSmall_ArcSize;
        const SkPath::Direction sweep =
            a(4) ? SkPath::kCW_Direction : SkPath::kCCW_Direction;
        if (command == ARC_TO)
          path.arcTo(a(0), a(1), a(2), large, sweep, a(5), a(6));
        else
          path.rArcTo(a(0), a(1), a(2), large, sweep, a(5), a(6));
        break;
      }
      case LINE_TO:
        path.lineTo(a(0), a(1));
        break;
      case R_LINE_TO:
        path.rLineTo(a(0), a(1));
        break;
      case H_LINE_TO: {
        SkPoint last;
        // Supplies the y to keep; on a path without points it gives (0, 0).
        path.getLastPt(&last);
        path.lineTo(a(0), last.fY);
        break;
      }
      case R_H_LINE_TO:
        path.rLineTo(a(0), 0);
        break;
      case V_LINE_TO: {
        SkPoint last;
        path.getLastPt(&last);
        path.lineTo(last.fX, a(0));
        break;
      }
      case R_V_LINE_TO:
        path.rLineTo(0, a(0));
        break;
      case CUBIC_TO:
        path.cubicTo(a(0), a(1), a(2), a(3), a(4), a(5));
        break;
      case R_CUBIC_TO:
        path.rCubicTo(a(0), a(1), a(2), a(3), a(4), a(5));
        break;
      case CUBIC_TO_SHORTHAND: {
        // The first control point mirrors the previous cubic's second one
        // about the current point.
        SkPoint last;
        path.getLastPt(&last);
        SkPoint first = last;
        // A cubic ends with its second control point and its end point, hence the index of count
        // minus 2. With the current point (10, 10) and that control (8, 10), the mirrored one is
        // (12, 10). NEW_PATH is not recorded as the previous command, so the point count also
        // guards a fresh path that follows a cubic.
        if (IsCubic(previous_command) && path.countPoints() >= 2) {
          const SkPoint before = path.points()[path.countPoints() - 2];
          first = SkPoint::Make(2 * last.fX - before.fX, 2 * last.fY - before.fY);
        }
        path.cubicTo(first.fX, first.fY, a(0), a(1), a(2), a(3));
        break;
      }
      case CIRCLE:
        path.addCircle(a(0), a(1), a(2));
        break;
      case ROUND_RECT:
        path.addRoundRect(SkRect::MakeXYWH(a(0), a(1), a(2), a(3)), a(4), a(4));
        break;
      case CLOSE:
        path.close();
        break;
      case CANVAS_DIMENSIONS:
        design_size = static_cast<int>(a(0));
        break;
      case CLIP:
        clip_rect = SkRect::MakeXYWH(a(0), a(1), a(2), a(3));
        break;
      case DISABLE_AA:
        flags.setAntiAlias(false);
        break;
      case FLIPS_IN_RTL:
        flips_in_rtl = true;
        break;
      // The loop condition ends before this case can be reached.
      case END:
        NOTREACHED();
        break;
    }
    if (command != NEW_PATH)
      previous_command = command;
    // Skips the arguments, and the loop's own step moves to the next command: a LINE_TO at index 6
    // has arguments at 7 and 8, so reading goes on at 9.
    i += GetCommandArgumentCount(command);
  }

  ScopedRTLFlipCanvas flip(canvas, design_size, flips_in_rtl);
  if (dip_size != design_size) {
    // A 24 DIP icon with design size 48 is drawn at 0.5.
    const SkScalar scale = static_cast<SkScalar>(dip_size) / design_size;
    canvas->sk_canvas()->scale(scale, scale);
  }
  // Set after the scaling, so CLIP is in design units like the paths. An empty rectangle means no
  // clipping.
  if (!clip_rect.isEmpty())
    canvas->sk_canvas()->clipRect(clip_rect, SkClipOp::kIntersect, false);

  CHECK_EQ(flags_array.size(), paths.size());
  // Array order is painting order: later paths cover or erase earlier ones.
  for (size_t i = 0; i < paths.size(); ++i)
    canvas->DrawPath(paths[i], flags_array[i]);
}

ImageSkia CreateVectorIcon(const VectorIcon& icon, int dip_size, SkColor color) {
  return CreateVectorIconWithBadge(icon, dip_size, color, kNoneIcon);
}

ImageSkia CreateVectorIconWithBadge(const VectorIcon& icon, int dip_size,
                                    SkColor color,
                                    const VectorIcon& badge_icon) {
  if (icon.is_empty())
    return ImageSkia();
  std::map<IconKey, ImageSkia>& cache = g_icon_cache.Get();
  const IconKey key(&icon, dip_size, color, &badge_icon);
  auto it = cache.find(key);
  if (it != cache.end())
    return it->second;
  // A negative size gives an empty 0x0 image.
  const int side = std::max(0, dip_size);
  ImageSkia image(new VectorIconSource(icon, dip_size, color, badge_icon),
                  Size(side, side));
  // The cache and the caller share one storage, so a bitmap drawn for one caller is there for the
  // next.
  cache.emplace(key, image);
  return image;
}

}  // namespace gfx
