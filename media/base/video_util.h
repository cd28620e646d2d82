#ifndef MEDIA_BASE_VIDEO_UTIL_H_
#define MEDIA_BASE_VIDEO_UTIL_H_

#include <stdint.h>

#include "ui/gfx/geometry/rect.h"
#include "ui/gfx/geometry/size.h"

namespace media {

class VideoFrame;

// The display size of |visible_size| at the pixel aspect ratio
// |aspect_ratio_numerator| : |aspect_ratio_denominator|, the width rounded
// to nearest (halves up). Empty for a bad ratio or a width that does not fit
// an int; a decoder config with an empty natural size is invalid, so the
// demuxer refuses such a stream instead of using it.
gfx::Size GetNaturalSize(const gfx::Size& visible_size,
                         int aspect_ratio_numerator,
                         int aspect_ratio_denominator);

// Sets every byte of the coded area of the Y, U and V planes.
void FillYUV(VideoFrame* frame, uint8_t y, uint8_t u, uint8_t v);

// FillYUV, then the alpha plane.
void FillYUVA(VideoFrame* frame, uint8_t y, uint8_t u, uint8_t v, uint8_t a);

// Blackens everything of an I420 or YV12 frame outside |view_area|, whose
// coordinates must all be even.
void LetterboxYUV(VideoFrame* frame, const gfx::Rect& view_area);

// Copies a tightly packed |width| x |height| plane rotated clockwise by
// |rotation| degrees (a multiple of 90), then mirrored top-to-bottom and/or
// left-to-right. Quarter turns fill only the centred square of |dest|.
void RotatePlaneByPixels(const uint8_t* src,
                         uint8_t* dest,
                         int width,
                         int height,
                         int rotation,
                         bool vertical_flip,
                         bool horizontal_flip);

// The largest rectangle of |content|'s aspect that fits centred in |bounds|.
gfx::Rect ComputeLetterboxRegion(const gfx::Rect& bounds, const gfx::Size& content);

// The smallest size of |size|'s aspect that covers |target|.
gfx::Size ScaleSizeToEncompassTarget(const gfx::Size& size, const gfx::Size& target);

// |size| grown in one dimension until it has |target|'s aspect.
gfx::Size PadToMatchAspectRatio(const gfx::Size& size, const gfx::Size& target);

// Converts |region| of 32-bit ARGB pixels at |source| (|stride| bytes per
// row) into the same region of an I420 or YV12 |frame|, blackening the rest.
void CopyRGBToVideoFrame(const uint8_t* source,
                         int stride,
                         const gfx::Rect& region,
                         VideoFrame* frame);

// Copies the visible area of |src_frame| to the top-left of |dst_frame|'s
// I420 planes and fills the rest of each plane by repeating the last column
// and row. False for a null or unmappable destination or a failed copy.
bool I420CopyWithPadding(const VideoFrame& src_frame, VideoFrame* dst_frame);

}  // namespace media

#endif  // MEDIA_BASE_VIDEO_UTIL_H_
