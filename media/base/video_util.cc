/*
 * Helpers for sizing, filling, rotating and copying video pictures. The size functions compare
 * aspect ratios by cross-multiplying in 64 bits and divide only once, through RoundedDivision().
 * The pixel functions work plane by plane, using each plane's own rows, row bytes and stride.
 * CopyRGBToVideoFrame() blanks the border through LetterboxYUV() and then converts into the
 * region, while I420CopyWithPadding() copies first and then extends the picture's edges. No state
 * is kept between calls.
 */
#include "media/base/video_util.h"

#include <string.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/logging.h"
#include "base/numerics/safe_math.h"
#include "libyuv.h"
#include "media/base/video_frame.h"

namespace media {

namespace {

// Rounds a / b to nearest, halves up.
int RoundedDivision(int64_t a, int b) {
  // Adding b / 2 before a truncating division rounds to nearest only for non-negative operands.
  // For 7 / 2 this gives (7 + 1) / 2 = 4.
  DCHECK_GE(a, 0);
  DCHECK_GT(b, 0);
  base::CheckedNumeric<int64_t> result(a);
  result += b / 2;
  // ValueOrDie() crashes if the addition overflowed, and the CHECK below does the same for a
  // quotient too large for an int, so no wrapped size reaches a caller.
  const int64_t quotient = result.ValueOrDie() / b;
  CHECK(quotient <= std::numeric_limits<int>::max());
  return static_cast<int>(quotient);
}

// Fills |plane| outside |view_area| with |fill_byte|.
void LetterboxPlane(VideoFrame* frame, int plane, const gfx::Rect& view_area, uint8_t fill_byte) {
  uint8_t* ptr = frame->data(plane);
  const int rows = frame->rows(plane);
  const int row_bytes = frame->row_bytes(plane);
  const int stride = frame->stride(plane);

  // |view_area| is in bytes and rows of this plane. These checks keep every memset() below inside
  // the plane; an area reaching past it crashes instead.
  CHECK_GE(stride, row_bytes);
  CHECK_GE(view_area.x(), 0);
  CHECK_GE(view_area.y(), 0);
  CHECK_LE(view_area.right(), row_bytes);
  CHECK_LE(view_area.bottom(), rows);

  // |y| and |ptr| advance together through three bands: rows above the area, rows beside it and
  // rows below it. Bytes between |row_bytes| and |stride| are not written.
  int y = 0;
  for (; y < view_area.y(); y++) {
    memset(ptr, fill_byte, row_bytes);
    ptr += stride;
  }
  if (view_area.width() < row_bytes) {
    for (; y < view_area.bottom(); y++) {
      if (view_area.x() > 0)
        memset(ptr, fill_byte, view_area.x());
      if (view_area.right() < row_bytes)
        memset(ptr + view_area.right(), fill_byte, row_bytes - view_area.right());
      ptr += stride;
    }
  } else {
    // The area spans full rows, so there is nothing to fill beside it and its rows are skipped in
    // one step.
    y += view_area.height();
    ptr += stride * view_area.height();
  }
  for (; y < rows; y++) {
    memset(ptr, fill_byte, row_bytes);
    ptr += stride;
  }
}

// Extends a copied |copied_size| area at the top-left of a |plane_size|
// plane by repeating its last column and its last row.
void FillRegionOutsideVisibleRect(uint8_t* data,
                                  size_t stride,
                                  const gfx::Size& plane_size,
                                  const gfx::Size& copied_size) {
  // With nothing copied there is no edge pixel to repeat, and the index width - 1 below would be
  // negative, so the plane is zeroed.
  if (copied_size.IsEmpty()) {
    if (!plane_size.IsEmpty())
      memset(data, 0, stride * plane_size.height());
    return;
  }

  // Columns go first, so that the last copied row is complete before it is repeated downwards.
  // With a 6x4 plane and a 4x3 copy, bytes 4 and 5 of rows 0 to 2 take the value of byte 3, then
  // row 3 receives all 6 bytes of row 2, corner included.
  const int extra_width = plane_size.width() - copied_size.width();
  if (extra_width > 0) {
    for (int i = 0; i < copied_size.height(); ++i) {
      uint8_t* row = data + i * stride;
      memset(row + copied_size.width(), row[copied_size.width() - 1], extra_width);
    }
  }

  const uint8_t* last_row = data + (copied_size.height() - 1) * stride;
  for (int i = copied_size.height(); i < plane_size.height(); ++i)
    memcpy(data + i * stride, last_row, plane_size.width());
}

}  // namespace

gfx::Size GetNaturalSize(const gfx::Size& visible_size,
                         int aspect_ratio_numerator,
                         int aspect_ratio_denominator) {
  // A zero denominator would divide by zero. A zero numerator is let through and gives a width of
  // 0.
  if (aspect_ratio_denominator <= 0 || aspect_ratio_numerator < 0)
    return gfx::Size();

  // Exact in 64 bits: width and numerator are below 2^31 each, so the
  // product and the rounding term cannot overflow. A width that does not
  // fit an int is refused rather than converted (which is undefined).
  const int64_t scaled = static_cast<int64_t>(visible_size.width()) * aspect_ratio_numerator;
  // Only the width is scaled; the height stays. For 720x480 at 8:9, (5760 + 4) / 9 gives 640, so
  // the result is 640x480.
  const int64_t width = (scaled + aspect_ratio_denominator / 2) / aspect_ratio_denominator;
  if (width > std::numeric_limits<int>::max())
    return gfx::Size();
  return gfx::Size(static_cast<int>(width), visible_size.height());
}

// Writes |row_bytes| per row and steps by the stride, leaving any row padding as it was. The U
// plane's row count serves for V as well, so both must have the same number of rows.
void FillYUV(VideoFrame* frame, uint8_t y, uint8_t u, uint8_t v) {
  uint8_t* y_plane = frame->data(VideoFrame::kYPlane);
  const int y_rows = frame->rows(VideoFrame::kYPlane);
  const int y_row_bytes = frame->row_bytes(VideoFrame::kYPlane);
  for (int i = 0; i < y_rows; ++i) {
    memset(y_plane, y, y_row_bytes);
    y_plane += frame->stride(VideoFrame::kYPlane);
  }

  uint8_t* u_plane = frame->data(VideoFrame::kUPlane);
  uint8_t* v_plane = frame->data(VideoFrame::kVPlane);
  const int uv_rows = frame->rows(VideoFrame::kUPlane);
  const int u_row_bytes = frame->row_bytes(VideoFrame::kUPlane);
  const int v_row_bytes = frame->row_bytes(VideoFrame::kVPlane);
  for (int i = 0; i < uv_rows; ++i) {
    memset(u_plane, u, u_row_bytes);
    memset(v_plane, v, v_row_bytes);
    u_plane += frame->stride(VideoFrame::kUPlane);
    v_plane += frame->stride(VideoFrame::kVPlane);
  }
}

// The frame must have an alpha plane in addition to the three that FillYUV() fills.
void FillYUVA(VideoFrame* frame, uint8_t y, uint8_t u, uint8_t v, uint8_t a) {
  FillYUV(frame, y, u, v);

  uint8_t* a_plane = frame->data(VideoFrame::kAPlane);
  const int a_rows = frame->rows(VideoFrame::kAPlane);
  const int a_row_bytes = frame->row_bytes(VideoFrame::kAPlane);
  for (int i = 0; i < a_rows; ++i) {
    memset(a_plane, a, a_row_bytes);
    a_plane += frame->stride(VideoFrame::kAPlane);
  }
}

void LetterboxYUV(VideoFrame* frame, const gfx::Rect& view_area) {
  // Chroma is subsampled 2x2, so odd edges would split a chroma sample.
  CHECK(!(view_area.x() & 1));
  // |view_area| is in luma pixels. With all four values even, halving below is exact: (16, 8,
  // 320x180) becomes (8, 4, 160x90), and the luma and chroma borders line up.
  CHECK(!(view_area.y() & 1));
  CHECK(!(view_area.width() & 1));
  CHECK(!(view_area.height() & 1));
  CHECK(frame->format() == PIXEL_FORMAT_YV12 || frame->format() == PIXEL_FORMAT_I420);
  LetterboxPlane(frame, VideoFrame::kYPlane, view_area, 0x00);
  const gfx::Rect half_view_area(view_area.x() / 2, view_area.y() / 2, view_area.width() / 2,
                                 view_area.height() / 2);
  LetterboxPlane(frame, VideoFrame::kUPlane, half_view_area, 0x80);
  LetterboxPlane(frame, VideoFrame::kVPlane, half_view_area, 0x80);
}

// Both buffers are tightly packed, one byte per pixel, |width| bytes per row, and must not
// overlap. Rotation is clockwise, and the flips apply to the rotated picture.
void RotatePlaneByPixels(const uint8_t* src,
                         uint8_t* dest,
                         int width,
                         int height,
                         int rotation,
                         bool vertical_flip,
                         bool horizontal_flip) {
  CHECK((width > 0) && (height > 0) && ((width & 1) == 0) && ((height & 1) == 0) &&
        (rotation >= 0) && (rotation < 360) && (rotation % 90 == 0));

  // A half turn is both mirrors; three quarters is a quarter plus both.
  if (rotation == 180 || rotation == 270) {
    // Leaves only 0 and 90 to handle. For example, 270 with a vertical flip becomes 90 with just a
    // horizontal flip.
    rotation -= 180;
    vertical_flip = !vertical_flip;
    horizontal_flip = !horizontal_flip;
  }

  int num_rows = height;
  int num_cols = width;
  int src_stride = width;
  // Walking the source forward; the destination steps by these.
  int dest_row_step = width;
  int dest_col_step = 1;

  if (rotation == 0) {
    if (horizontal_flip) {
      // Both flips reverse the whole plane; one reverses each row.
      dest_col_step = -1;
      if (vertical_flip) {
        dest_row_step = -width;
        // Starts at the last pixel and walks backwards. In a 4x2 plane the first source pixel goes
        // to offset 7 and the second row starts at offset 3.
        dest = dest + width * height - 1;
      } else {
        dest = dest + width - 1;
      }
    } else {
      if (vertical_flip) {
        // Rows keep their direction here, so whole rows are copied, the first source row to the
        // last destination row.
        dest = dest + width * (height - 1);
        for (int row = 0; row < height; ++row) {
          memcpy(dest, src, width);
          src += width;
          dest -= width;
        }
      } else {
        memcpy(dest, src, width * height);
      }
      return;
    }
  } else if (rotation == 90) {
    // Only the centred square turns; |dest| becomes the square's origin.
    const int side = std::min(width, height);
    // Skips half the excess on the longer axis. For 6x4 both pointers move 1 pixel right and the
    // square is 4x4; destination columns 0 and 5 are not written and keep their old content.
    if (width > height) {
      src += (width - height) / 2;
      dest += (width - height) / 2;
    } else {
      src += width * ((height - width) / 2);
      dest += width * ((height - width) / 2);
    }
    num_rows = num_cols = side;

    // Source row r lands in destination column n-1-r (or r when mirrored
    // left-to-right); its pixels run down (or up when mirrored top-to-bottom).
    const int start_row = vertical_flip ? side - 1 : 0;
    const int start_col = horizontal_flip ? 0 : side - 1;
    // For 6x4 without flips the start is column 3 of the square, with a column step of 6 and a row
    // step of -1. The square's top-left source pixel thus lands top right, and the end of that row
    // lands bottom right.
    dest += start_row * width + start_col;
    dest_col_step = vertical_flip ? -width : width;
    dest_row_step = horizontal_flip ? 1 : -1;
  } else {
    NOTREACHED();
  }

  for (int row = 0; row < num_rows; ++row) {
    const uint8_t* src_ptr = src;
    uint8_t* dest_ptr = dest;
    for (int col = 0; col < num_cols; ++col) {
      *dest_ptr = *src_ptr++;
      dest_ptr += dest_col_step;
    }
    // Steps by the full plane width even when only the square is copied, which passes over the
    // margins on both sides.
    src += src_stride;
    dest += dest_row_step;
  }
}

// Finds the largest centred area of |bounds| with the shape of |content|. For 1920x1080 content in
// 640x480 bounds, y = 691200 is below x = 921600, so the height becomes 691200 / 1920 = 360 and
// the area starts 60 rows down.
gfx::Rect ComputeLetterboxRegion(const gfx::Rect& bounds, const gfx::Size& content) {
  if (content.IsEmpty())
    return gfx::Rect();

  const int64_t x = static_cast<int64_t>(content.width()) * bounds.height();
  const int64_t y = static_cast<int64_t>(content.height()) * bounds.width();

  gfx::Size letterbox(bounds.width(), bounds.height());
  if (y < x)
    letterbox.set_height(RoundedDivision(y, content.width()));
  else
    letterbox.set_width(RoundedDivision(x, content.height()));
  gfx::Rect result = bounds;
  result.ClampToCenteredSize(letterbox);
  return result;
}

// Scales |size| so that it covers |target| in both dimensions, keeping its shape. 640x480 against
// 1280x720 gives x = 460800 and y = 614400, so the width is matched and the height becomes 614400
// / 640 = 960.
gfx::Size ScaleSizeToEncompassTarget(const gfx::Size& size, const gfx::Size& target) {
  if (size.IsEmpty())
    return gfx::Size();

  const int64_t x = static_cast<int64_t>(size.width()) * target.height();
  const int64_t y = static_cast<int64_t>(size.height()) * target.width();

  if (x < y)
    return gfx::Size(target.width(), RoundedDivision(y, size.width()));
  return gfx::Size(RoundedDivision(x, size.height()), target.height());
}

// Grows one dimension of |size| and never shrinks the other; |target| supplies only a ratio.
// 640x480 padded to 16x9 has x = 5760 below y = 7680, so the width becomes 7680 / 9, rounded to
// 853.
gfx::Size PadToMatchAspectRatio(const gfx::Size& size, const gfx::Size& target) {
  if (target.IsEmpty())
    return gfx::Size();

  const int64_t x = static_cast<int64_t>(size.width()) * target.height();
  const int64_t y = static_cast<int64_t>(size.height()) * target.width();

  if (x < y)
    return gfx::Size(RoundedDivision(y, target.height()), size.height());
  // Too wide for the ratio, or already matching it: 1920x800 with 16x9 gets a height of 17280 / 16
  // = 1080.
  return gfx::Size(size.width(), RoundedDivision(x, target.width()));
}

// |source| holds 4 bytes per pixel and is read from its first byte; |region| says where in |frame|
// the picture goes and how large it is.
void CopyRGBToVideoFrame(const uint8_t* source,
                         int stride,
                         const gfx::Rect& region,
                         VideoFrame* frame) {
  const int kY = VideoFrame::kYPlane;
  const int kU = VideoFrame::kUPlane;
  const int kV = VideoFrame::kVPlane;
  // One offset and one stride serve both chroma planes below, so their strides must match.
  CHECK_EQ(frame->stride(kU), frame->stride(kV));
  const int uv_stride = frame->stride(kU);

  // A partial region must meet LetterboxYUV()'s demands: even edges and a YV12 or I420 frame. A
  // region covering the whole coded size bypasses those checks.
  if (region != gfx::Rect(frame->coded_size()))
    LetterboxYUV(frame, region);

  // For a region at (16, 8) with strides 640 and 320, luma starts at 16 + 8 * 640 = 5136 and
  // chroma at 8 + 4 * 320 = 1288.
  const int y_offset = region.x() + (region.y() * frame->stride(kY));
  const int uv_offset = region.x() / 2 + (region.y() / 2 * uv_stride);

  libyuv::ARGBToI420(source, stride, frame->data(kY) + y_offset, frame->stride(kY),
                     frame->data(kU) + uv_offset, uv_stride, frame->data(kV) + uv_offset,
                     uv_stride, region.width(), region.height());
}

// Returns false for a null or unmappable destination or a failed copy; in those cases no padding
// is written.
bool I420CopyWithPadding(const VideoFrame& src_frame, VideoFrame* dst_frame) {
  if (!dst_frame || !dst_frame->IsMappable())
    return false;

  // The source's visible area must fit the destination's coded size, and it is placed at the
  // top-left corner, hence the demand for a visible origin of (0, 0).
  DCHECK_GE(dst_frame->coded_size().width(), src_frame.visible_rect().width());
  DCHECK_GE(dst_frame->coded_size().height(), src_frame.visible_rect().height());
  DCHECK(dst_frame->visible_rect().origin().IsOrigin());

  // I420Copy() returns 0 on success, so a non-zero result is the failure path.
  if (libyuv::I420Copy(src_frame.visible_data(VideoFrame::kYPlane),
                       src_frame.stride(VideoFrame::kYPlane),
                       src_frame.visible_data(VideoFrame::kUPlane),
                       src_frame.stride(VideoFrame::kUPlane),
                       src_frame.visible_data(VideoFrame::kVPlane),
                       src_frame.stride(VideoFrame::kVPlane),
                       dst_frame->data(VideoFrame::kYPlane),
                       dst_frame->stride(VideoFrame::kYPlane),
                       dst_frame->data(VideoFrame::kUPlane),
                       dst_frame->stride(VideoFrame::kUPlane),
                       dst_frame->data(VideoFrame::kVPlane),
                       dst_frame->stride(VideoFrame::kVPlane),
                       src_frame.visible_rect().width(),
                       src_frame.visible_rect().height())) {
    return false;
  }

  // Padding with the edge pixels keeps filters that read past the visible
  // area from pulling in garbage.
  FillRegionOutsideVisibleRect(dst_frame->data(VideoFrame::kYPlane),
                               dst_frame->stride(VideoFrame::kYPlane), dst_frame->coded_size(),
                               src_frame.visible_rect().size());
  // The chroma planes are subsampled, so both the full and the copied size are converted to plane
  // units before padding.
  for (size_t plane : {VideoFrame::kUPlane, VideoFrame::kVPlane}) {
    FillRegionOutsideVisibleRect(
        dst_frame->data(plane), dst_frame->stride(plane),
        VideoFrame::PlaneSize(PIXEL_FORMAT_I420, plane, dst_frame->coded_size()),
        VideoFrame::PlaneSize(PIXEL_FORMAT_I420, plane, src_frame.visible_rect().size()));
  }
  return true;
}

}  // namespace media
