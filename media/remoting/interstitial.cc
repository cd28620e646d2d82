#include "media/remoting/interstitial.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/numerics/safe_math.h"
#include "media/base/localized_strings.h"
#include "media/base/video_frame.h"
#include "media/base/video_util.h"
#include "skia/ext/image_operations.h"
#include "skia/include/core/SkBitmap.h"
#include "skia/include/core/SkCanvas.h"
#include "skia/include/core/SkFontStyle.h"
#include "skia/include/core/SkPaint.h"
#include "skia/include/core/SkTypeface.h"
#include "skia/include/effects/SkBlurImageFilter.h"
#include "ui/gfx/color_utils.h"
#include "ui/gfx/geometry/rect.h"
#include "ui/gfx/geometry/size.h"
#include "ui/gfx/image/image_skia.h"
#include "ui/gfx/paint_vector_icon.h"
#include "ui/gfx/skbitmap_operations.h"
#include "ui/vector_icons/vector_icons.h"

namespace media {
namespace remoting {

namespace {

const int kDefaultWidth = 1280;
const int kDefaultHeight = 720;
// A downloaded poster sets the allocation; this bounds it at 4K.
const int kMaxWidth = 3840;

const SkColor kForegroundColor = SkColorSetARGB(0xFF, 0xCC, 0xCC, 0xCC);
const float kBlurSigma = 10.0f;

gfx::Size FrameSize(const gfx::Size& natural_size, int poster_width) {
  const gfx::Size default_size(kDefaultWidth, kDefaultHeight);
  if (natural_size.IsEmpty())
    return default_size;
  int width = kDefaultWidth;
  if (poster_width > kDefaultWidth)
    width = std::min(poster_width, kMaxWidth) & ~1;
  base::CheckedNumeric<int> area = natural_size.height();
  area *= width;
  if (!area.IsValid())
    return default_size;
  const int even_height = (area.ValueOrDie() / natural_size.width()) & ~1;
  if (even_height <= 0)
    return default_size;
  return gfx::Size(width, even_height);
}

// The poster scaled into its letterbox of the frame, at |target|, greyed and
// darkened unless between sessions; empty when there is nothing to draw (no
// poster, or one too thin to fill a pixel of its letterbox).
SkBitmap PreparePoster(const SkBitmap& image, const gfx::Size& frame_size,
                       InterstitialType type, gfx::Rect* target) {
  if (image.width() <= 0 || image.height() <= 0 || !image.getPixels() ||
      image.colorType() != kN32_SkColorType)
    return SkBitmap();
  *target = ComputeLetterboxRegion(gfx::Rect(frame_size),
                                   gfx::Size(image.width(), image.height()));
  if (target->IsEmpty())
    return SkBitmap();

  SkBitmap poster = image;
  if (target->width() != image.width() || target->height() != image.height()) {
    poster = skia::ImageOperations::Resize(image, skia::ImageOperations::RESIZE_BEST,
                                           target->width(), target->height());
    if (poster.drawsNothing())
      return SkBitmap();
  }
  if (type != BETWEEN_SESSIONS) {
    const color_utils::HSL grey_and_darker = {-1.0, 0.0, 0.2};
    poster = SkBitmapOperations::CreateHSLShiftedBitmap(poster, grey_and_darker);
  }
  return poster;
}

// Blurs everything drawn so far (unless that is only the black of an
// empty frame), then puts the icon just above the middle and the message
// just below it.
void DrawOverlay(const SkBitmap& bitmap, SkCanvas* canvas, const gfx::Size& frame_size,
                 InterstitialType type, bool all_black) {
  // What saving a layer with the blur and restoring it at once draws: the
  // blurred picture over itself. Filtered directly, without the layer's copy
  // of the whole frame, and drawn a band at a time as the blur finishes
  // it, without a blurred copy either. Opaque black blurs to black of some
  // opacity, which over opaque black is opaque black again.
  if (!all_black) {
    SkBlurImageFilter::FilterInBands(
        kBlurSigma, kBlurSigma, bitmap,
        [canvas](const SkBitmap& band, int top) { canvas->drawBitmap(band, 0, top); });
  }

  const int width = frame_size.width();
  const int height = frame_size.height();
  SkPaint paint;
  paint.setAntiAlias(true);
  paint.setFilterQuality(kHigh_SkFilterQuality);
  paint.setColor(kForegroundColor);
  paint.setTypeface(SkTypeface::MakeFromName("sans", SkFontStyle::Normal()));
  const int text_size = height / 18;
  paint.setTextSize(text_size);

  const std::string message = GetLocalizedStringUTF8(
      type == IN_SESSION ? MEDIA_REMOTING_CASTING_VIDEO_TEXT : MEDIA_REMOTING_CAST_ERROR_TEXT);
  if (!message.empty()) {
    const SkScalar text_width = paint.measureText(message.data(), message.size());
    canvas->drawText(message.data(), message.size(), std::floor((width - text_width) * 0.5f),
                     std::floor(text_size + height * 0.5f), paint);
  }

  const gfx::ImageSkia icon = gfx::CreateVectorIcon(
      type == IN_SESSION ? ui::kMediaRouterActiveIcon : ui::kMediaRouterWarningIcon,
      height / 6, kForegroundColor);
  if (const SkBitmap* icon_bitmap = icon.GetBitmap()) {
    canvas->drawBitmap(*icon_bitmap, (width - icon.width()) * 0.5f,
                       height * 0.5f - icon.height(), &paint);
  }
}

}  // namespace

scoped_refptr<VideoFrame> RenderInterstitialFrame(const SkBitmap& image,
                                                  const gfx::Size& natural_size,
                                                  InterstitialType interstitial_type) {
  const gfx::Size frame_size = FrameSize(natural_size, image.width());
  const gfx::Rect frame_rect(frame_size);
  // A shape the frame cannot take is refused before any pixel is made.
  if (!VideoFrame::IsValidConfig(PIXEL_FORMAT_I420, VideoFrame::STORAGE_OWNED_MEMORY,
                                 frame_size, frame_rect, frame_size))
    return nullptr;

  gfx::Rect target;
  const SkBitmap poster = PreparePoster(image, frame_size, interstitial_type, &target);
  const bool draws_overlay = interstitial_type != BETWEEN_SESSIONS;
  SkBitmap bitmap;
  // A poster that covers the frame would be copied over every pixel, so it
  // serves as the frame's pixels itself; unless it is the caller's and the
  // overlay would be drawn on it.
  if (!poster.drawsNothing() && target == frame_rect &&
      poster.alphaType() != kUnpremul_SkAlphaType &&
      (poster.getPixels() != image.getPixels() || !draws_overlay)) {
    bitmap = poster;
  } else {
    if (!bitmap.tryAllocN32Pixels(frame_size.width(), frame_size.height()))
      return nullptr;
    bitmap.eraseColor(SK_ColorBLACK);
    // A plain copy, no blending.
    if (!poster.drawsNothing())
      SkCanvas(bitmap).writePixels(poster, target.x(), target.y());
  }
  if (draws_overlay) {
    SkCanvas canvas(bitmap);
    DrawOverlay(bitmap, &canvas, frame_size, interstitial_type, poster.drawsNothing());
    canvas.flush();
  }

  scoped_refptr<VideoFrame> frame = VideoFrame::CreateFrame(
      PIXEL_FORMAT_I420, frame_size, frame_rect, frame_size, base::TimeDelta());
  if (!frame)
    return nullptr;
  bitmap.lockPixels();
  CopyRGBToVideoFrame(static_cast<const uint8_t*>(bitmap.getPixels()),
                      static_cast<int>(bitmap.rowBytes()), frame_rect, frame.get());
  bitmap.unlockPixels();
  return frame;
}

}  // namespace remoting
}  // namespace media
