/*
 * Paints video frames onto a Skia canvas and converts or uploads them for GL textures. Painting
 * draws from one cached SkImage, rebuilt when the frame's timestamp changes: texture-backed frames
 * are wrapped or converted on the GPU, while CPU frames sit behind a generator that gives Skia YUV
 * planes or RGB pixels on demand. The cache is dropped before a rebuild, by an idle timer and on
 * destruction, and belongs to one thread. The static helpers work without the cache. Work on a
 * frame's textures first waits for its sync token, and a release token is set once the commands
 * that read them are issued.
 */
#include "media/renderers/skcanvas_video_renderer.h"

#include <string.h>

#include <algorithm>
#include <memory>

#include "base/location.h"
#include "base/logging.h"
#include "gpu/command_buffer/client/gles2_interface.h"
#include "gpu/command_buffer/common/mailbox_holder.h"
#include "libyuv.h"
#include "media/base/timestamp_constants.h"
#include "media/base/video_frame.h"
#include "media/base/video_types.h"
#include "skia/include/core/SkCanvas.h"
#include "skia/include/core/SkImageGenerator.h"
#include "skia/include/core/SkPaint.h"
#include "skia/include/gpu/GrContext.h"
#include "skia/include/gpu/gl/GrGLTypes.h"
#include "ui/gfx/color_space.h"
#include "ui/gfx/skia_util.h"

namespace media {

namespace {

// GL values (OpenGL ES numbering).
const unsigned kGLTexture2D = 0x0DE1;
const unsigned kGLTextureRectangleARB = 0x84F5;
const unsigned kGLTextureExternalOES = 0x8D65;
const unsigned kGLRGB = 0x1907;
const unsigned kGLRGBA = 0x1908;
const unsigned kGLRed = 0x1903;
const unsigned kGLUnsignedByte = 0x1401;
const unsigned kGLFloat = 0x1406;

// The cached image goes this long after its last paint.
const int kLastImageReleaseDelayInSeconds = 3;

// The callers wrap this test in CHECK, so a mailbox with another target ends the process instead
// of reaching GL.
bool IsSupportedTextureTarget(unsigned target) {
  return target == kGLTexture2D || target == kGLTextureRectangleARB ||
         target == kGLTextureExternalOES;
}

// Reads the metadata only; a missing or unlisted value falls back to Rec.601. HasRGBPlanes looks
// at ColorSpace() instead, so a copy of a frame has to carry both over to be converted in the same
// way.
SkYUVColorSpace YUVColorSpaceOf(const VideoFrame* video_frame) {
  int color_space = COLOR_SPACE_UNSPECIFIED;
  if (video_frame->metadata()->GetInteger(VideoFrameMetadata::COLOR_SPACE, &color_space)) {
    if (color_space == COLOR_SPACE_JPEG)
      return kJPEG_SkYUVColorSpace;
    if (color_space == COLOR_SPACE_HD_REC709)
      return kRec709_SkYUVColorSpace;
  }
  return kRec601_SkYUVColorSpace;
}

// Planes G, B, R in the Y, U, V slots of a 4:4:4 frame (an RGB stream, such
// as VP9 in sRGB): shown as they are, through no YUV matrix.
bool HasRGBPlanes(const VideoFrame* video_frame) {
  // Only 4:4:4 layouts can qualify, because R, G and B each need a full-resolution plane.
  const VideoPixelFormat format = video_frame->format();
  return (format == PIXEL_FORMAT_YV24 || format == PIXEL_FORMAT_YUV444P9 ||
          format == PIXEL_FORMAT_YUV444P10 || format == PIXEL_FORMAT_YUV444P12) &&
         video_frame->ColorSpace().matrix() == gfx::ColorSpace::MatrixID::RGB;
}

// The formats ConvertVideoFrameToRGBPixels turns into pixels.
bool CanConvertToRGB(VideoPixelFormat format) {
  // Paint consults this list before it builds an image, so a CPU format added to the converter
  // must be added here too, or Paint goes on drawing black. A format listed here without its own
  // case in the converter lands in the default branch there and ends at NOTREACHED in
  // DownShiftHighbitVideoFrame.
  switch (format) {
    case PIXEL_FORMAT_I420:
    case PIXEL_FORMAT_YV12:
    case PIXEL_FORMAT_YV16:
    case PIXEL_FORMAT_I422:
    case PIXEL_FORMAT_YV12A:
    case PIXEL_FORMAT_YV24:
    case PIXEL_FORMAT_YUV420P9:
    case PIXEL_FORMAT_YUV420P10:
    case PIXEL_FORMAT_YUV420P12:
    case PIXEL_FORMAT_YUV422P9:
    case PIXEL_FORMAT_YUV422P10:
    case PIXEL_FORMAT_YUV422P12:
    case PIXEL_FORMAT_YUV444P9:
    case PIXEL_FORMAT_YUV444P10:
    case PIXEL_FORMAT_YUV444P12:
    case PIXEL_FORMAT_Y16:
      return true;
    default:
      return false;
  }
}

// Whether the YUV planes can go to Skia as three 8-bit planes.
bool HasThreeEightBitPlanes(VideoPixelFormat format) {
  // YV12A is left out although its Y, U and V samples are 8-bit: three planes have no room for its
  // alpha, which only the RGB path keeps.
  return format == PIXEL_FORMAT_I420 || format == PIXEL_FORMAT_YV12 ||
         format == PIXEL_FORMAT_YV16 || format == PIXEL_FORMAT_I422 ||
         format == PIXEL_FORMAT_YV24;
}

// Lets VideoFrame::UpdateReleaseSyncToken create and wait for tokens on a given GL context. It
// does not own that context, which must outlive it; here it lives on the stack for a single call.
class SyncTokenClientImpl : public VideoFrame::SyncTokenClient {
 public:
  explicit SyncTokenClientImpl(gpu::gles2::GLES2Interface* gl) : gl_(gl) {}
  ~SyncTokenClientImpl() override {}

  void GenerateSyncToken(gpu::SyncToken* sync_token) override {
    // The order is fixed: the fence enters the command stream, the shallow flush passes on
    // everything up to it, and only then is a token made from the fence's number.
    const uint64_t fence_sync = gl_->InsertFenceSyncORBELLE();
    gl_->ShallowFlushORBELLE();
    gl_->GenSyncTokenORBELLE(fence_sync, sync_token->GetData());
  }
  void WaitSyncToken(const gpu::SyncToken& sync_token) override {
    gl_->WaitSyncTokenORBELLE(sync_token.GetConstData());
  }

 private:
  gpu::gles2::GLES2Interface* const gl_;
};

// Turns the plane textures of an I420 or NV12 frame into one RGB image. Each mailbox is consumed
// into a local texture name, Skia converts the planes into a texture of its own, and the local
// names are deleted. The result may be null, which UpdateLastImage handles.
sk_sp<SkImage> NewSkImageFromVideoFrameYUVTextures(const VideoFrame* video_frame,
                                                   const Context3D& context_3d) {
  CHECK(video_frame->HasTextures());
  CHECK(video_frame->format() == PIXEL_FORMAT_I420 || video_frame->format() == PIXEL_FORMAT_NV12)
      << video_frame->format();
  gpu::gles2::GLES2Interface* gl = context_3d.gl;
  CHECK(gl);

  const gfx::Size& coded = video_frame->coded_size();
  // Chroma sizes round up so that an odd last column or row keeps its sample: a coded size of
  // 853x481 gives 427x241, where plain halving would give 426x240.
  const SkISize chroma = SkISize::Make((coded.width() + 1) / 2, (coded.height() + 1) / 2);
  const SkISize sizes[3] = {SkISize::Make(coded.width(), coded.height()), chroma, chroma};

  const size_t planes = VideoFrame::NumPlanes(video_frame->format());
  // I420 fills all three entries. NV12 fills two, Y and interleaved UV, and the third stays
  // zeroed.
  GrGLTextureInfo textures[3] = {};
  for (size_t i = 0; i < planes; ++i) {
    const gpu::MailboxHolder& holder = video_frame->mailbox_holder(i);
    CHECK(IsSupportedTextureTarget(holder.texture_target)) << holder.texture_target;
    // The wait comes before the mailbox is consumed, since until the token is reached the
    // producer's commands for this texture may not have run.
    gl->WaitSyncTokenORBELLE(holder.sync_token.GetConstData());
    textures[i].fTarget = holder.texture_target;
    textures[i].fID = gl->CreateAndConsumeTextureORBELLE(holder.texture_target,
                                                         holder.mailbox.name);
    if (holder.texture_target == kGLTextureRectangleARB) {
      // Skia takes 2D textures only.
      unsigned texture_copy = 0;
      gl->GenTextures(1, &texture_copy);
      CHECK(texture_copy);
      gl->BindTexture(kGLTexture2D, texture_copy);
      gl->CopyTextureORBELLE(textures[i].fID, 0, kGLTexture2D, texture_copy, 0, kGLRGB,
                             kGLUnsignedByte, false, true, false);
      // The rectangle texture's name is finished with once the copy is issued. The copy takes over
      // its slot, so the loop at the end deletes exactly one name per plane in either case.
      gl->DeleteTextures(1, &textures[i].fID);
      textures[i].fTarget = kGLTexture2D;
      textures[i].fID = texture_copy;
    }
  }

  const GrBackendObject handles[3] = {reinterpret_cast<GrBackendObject>(&textures[0]),
                                      reinterpret_cast<GrBackendObject>(&textures[1]),
                                      reinterpret_cast<GrBackendObject>(&textures[2])};
  const SkYUVColorSpace color_space = YUVColorSpaceOf(video_frame);
  sk_sp<SkImage> image;
  if (video_frame->format() == PIXEL_FORMAT_NV12) {
    image = SkImage::MakeFromNV12TexturesCopy(context_3d.gr_context, color_space, handles, sizes,
                                              kTopLeft_GrSurfaceOrigin);
  } else {
    image = SkImage::MakeFromYUVTexturesCopy(context_3d.gr_context, color_space, handles, sizes,
                                             kTopLeft_GrSurfaceOrigin);
  }
  // The image holds its own converted pixels, so the plane names can go now even though the image
  // stays cached after this call.
  for (size_t i = 0; i < planes; ++i)
    gl->DeleteTextures(1, &textures[i].fID);
  return image;
}

// Wraps a frame held in a single texture as an image without reading it back to the CPU. Skia
// adopts the texture and deletes it together with the image, so the name must not be deleted here
// on success.
sk_sp<SkImage> NewSkImageFromVideoFrameNative(VideoFrame* video_frame,
                                              const Context3D& context_3d) {
  const VideoPixelFormat format = video_frame->format();
  CHECK(format == PIXEL_FORMAT_ARGB || format == PIXEL_FORMAT_XRGB ||
        format == PIXEL_FORMAT_NV12 || format == PIXEL_FORMAT_UYVY)
      << format;
  const gpu::MailboxHolder& holder = video_frame->mailbox_holder(0);
  CHECK(IsSupportedTextureTarget(holder.texture_target)) << holder.texture_target;

  gpu::gles2::GLES2Interface* gl = context_3d.gl;
  unsigned source_texture = 0;
  if (holder.texture_target == kGLTexture2D) {
    // A 2D texture is wrapped in place: the image samples the storage behind the mailbox, and no
    // pixels are copied.
    gl->WaitSyncTokenORBELLE(holder.sync_token.GetConstData());
    source_texture = gl->CreateAndConsumeTextureORBELLE(holder.texture_target,
                                                        holder.mailbox.name);
  } else {
    // Rectangle and external textures are copied into a 2D one first.
    gl->GenTextures(1, &source_texture);
    CHECK(source_texture);
    gl->BindTexture(kGLTexture2D, source_texture);
    // Storage has to exist before the copy below, which writes into a texture level but does not
    // allocate one.
    gl->TexImage2D(kGLTexture2D, 0, kGLRGBA, video_frame->natural_size().width(),
                   video_frame->natural_size().height(), 0, kGLRGBA, kGLUnsignedByte, nullptr);
    // The helper waits for the sync token and consumes the mailbox itself, so this branch does
    // neither. Premultiplying matches the kPremul_SkAlphaType given to Skia below, and leaving the
    // rows unflipped matches the top-left origin.
    SkCanvasVideoRenderer::CopyVideoFrameSingleTextureToGLTexture(gl, video_frame,
                                                                  source_texture, true, false);
  }

  GrGLTextureInfo texture_info;
  texture_info.fTarget = kGLTexture2D;
  texture_info.fID = source_texture;
  GrBackendTextureDesc desc;
  desc.fFlags = kRenderTarget_GrBackendTextureFlag;
  desc.fOrigin = kTopLeft_GrSurfaceOrigin;
  desc.fWidth = video_frame->coded_size().width();
  desc.fHeight = video_frame->coded_size().height();
  desc.fConfig = kRGBA_8888_GrPixelConfig;
  desc.fSampleCnt = 0;
  desc.fTextureHandle = reinterpret_cast<GrBackendObject>(&texture_info);
  return SkImage::MakeFromAdoptedTexture(context_3d.gr_context, desc, kPremul_SkAlphaType);
}

// Shifts 9-, 10- and 12-bit samples down into an 8-bit frame of the same
// layout. Null for other formats.
scoped_refptr<VideoFrame> DownShiftHighbitVideoFrame(const VideoFrame* video_frame) {
  VideoPixelFormat format;
  // The shift is the bit depth minus 8, with 1 serving the 9-bit cases. Full scale then lands on
  // 255 at each depth: 511 >> 1, 1023 >> 2 and 4095 >> 4. Low bits are cut off, not rounded.
  int shift = 1;
  switch (video_frame->format()) {
    case PIXEL_FORMAT_YUV420P12:
      shift = 4;
      format = PIXEL_FORMAT_I420;
      break;
    case PIXEL_FORMAT_YUV420P10:
      shift = 2;
      format = PIXEL_FORMAT_I420;
      break;
    case PIXEL_FORMAT_YUV420P9:
      format = PIXEL_FORMAT_I420;
      break;
    case PIXEL_FORMAT_YUV422P12:
      shift = 4;
      format = PIXEL_FORMAT_YV16;
      break;
    case PIXEL_FORMAT_YUV422P10:
      shift = 2;
      format = PIXEL_FORMAT_YV16;
      break;
    case PIXEL_FORMAT_YUV422P9:
      format = PIXEL_FORMAT_YV16;
      break;
    case PIXEL_FORMAT_YUV444P12:
      shift = 4;
      format = PIXEL_FORMAT_YV24;
      break;
    case PIXEL_FORMAT_YUV444P10:
      shift = 2;
      format = PIXEL_FORMAT_YV24;
      break;
    case PIXEL_FORMAT_YUV444P9:
      format = PIXEL_FORMAT_YV24;
      break;
    default:
      NOTREACHED();
      return nullptr;
  }
  scoped_refptr<VideoFrame> ret = VideoFrame::CreateFrame(
      format, video_frame->coded_size(), video_frame->visible_rect(),
      video_frame->natural_size(), video_frame->timestamp());
  if (!ret)
    return nullptr;
  // The converter chooses a YUV matrix from the metadata and recognises G, B, R planes by the
  // colour space. Without these two lines a 10-bit Rec.709 4:2:0 frame would be converted as
  // Rec.601, and an RGB stream would be put through a YUV matrix.
  ret->metadata()->MergeMetadataFrom(video_frame->metadata());
  ret->set_color_space(video_frame->ColorSpace());
  for (int plane = VideoFrame::kYPlane; plane <= VideoFrame::kVPlane; ++plane) {
    // Taken from the 8-bit frame, where bytes per row equal samples per row. The source's own row
    // size counts two bytes per sample and would run past the end of both rows.
    const int width = ret->row_bytes(plane);
    const uint16_t* src = reinterpret_cast<const uint16_t*>(video_frame->data(plane));
    uint8_t* dst = ret->data(plane);
    for (int row = 0; row < video_frame->rows(plane); ++row) {
      for (int x = 0; x < width; ++x)
        dst[x] = static_cast<uint8_t>(src[x] >> shift);
      // stride() counts bytes while src steps in 16-bit samples, so a stride of 1280 bytes moves
      // it by 640.
      src += video_frame->stride(plane) / 2;
      dst += ret->stride(plane);
    }
  }
  return ret;
}

// Writes the visible Y16 samples in the layout of (|format|, |type|).
void FlipAndConvertY16(const VideoFrame* video_frame,
                       uint8_t* out,
                       unsigned format,
                       unsigned type,
                       bool flip_y,
                       size_t output_row_bytes) {
  const uint8_t* row_head = video_frame->visible_data(0);
  const size_t stride = video_frame->stride(0);
  const int height = video_frame->visible_rect().height();
  const int width = video_frame->visible_rect().width();
  for (int i = 0; i < height; ++i, row_head += stride) {
    // Source rows are read from top to bottom in both cases, and only the destination changes.
    // With a height of 4, source row 0 goes to output row 3 when flipped and to row 0 otherwise.
    uint8_t* out_row_head = flip_y ? out + output_row_bytes * (height - i - 1)
                                   : out + output_row_bytes * i;
    const uint16_t* row = reinterpret_cast<const uint16_t*>(row_head);
    const uint16_t* row_end = row + width;
    if (type == kGLFloat) {
      float* out_row = reinterpret_cast<float*>(out_row_head);
      if (format == kGLRGBA) {
        while (row < row_end) {
          // Dividing by 65535 maps the whole 16-bit range onto 0.0 to 1.0, with the largest sample
          // giving exactly 1.0.
          const float gray_value = *row++ / 65535.f;
          *out_row++ = gray_value;
          *out_row++ = gray_value;
          *out_row++ = gray_value;
          *out_row++ = 1.0f;
        }
        continue;
      }
      if (format == kGLRed) {
        while (row < row_end)
          *out_row++ = *row++ / 65535.f;
        continue;
      }
    } else if (type == kGLUnsignedByte) {
      // Opaque grey from the top 8 bits.
      DCHECK_EQ(static_cast<unsigned>(kGLRGBA), format);
      uint32_t* rgba = reinterpret_cast<uint32_t*>(out_row_head);
      while (row < row_end) {
        // A sample of 0xABCD becomes 0xAB and the pixel 0xFFABABAB. The three colour bytes are
        // equal, so the word reads the same in RGBA and BGRA order.
        const uint32_t gray_value = *row++ >> 8;
        *rgba++ = 0xFF000000u | (gray_value << 16) | (gray_value << 8) | gray_value;
      }
      continue;
    }
    NOTREACHED() << "Unsupported Y16 conversion for format: 0x" << std::hex << format
                 << " and type: 0x" << std::hex << type;
  }
}

// Converts a Y16 frame into a new buffer for (|format|, |type|); false for
// every other frame or pair.
bool TexImageHelper(VideoFrame* frame,
                    unsigned format,
                    unsigned type,
                    bool flip_y,
                    std::unique_ptr<uint8_t[]>* temp_buffer) {
  // Zero stands for an unsupported combination. One float takes 4 bytes and four floats take 16,
  // so a visible width of 640 gives rows of 2560 or 10240 bytes, packed without padding.
  unsigned bytes_per_pixel = 0;
  if (frame->format() == PIXEL_FORMAT_Y16 && type == kGLFloat) {
    if (format == kGLRed)
      bytes_per_pixel = 4;
    else if (format == kGLRGBA)
      bytes_per_pixel = 16;
  }
  if (!bytes_per_pixel)
    return false;
  const size_t output_row_bytes = frame->visible_rect().width() * bytes_per_pixel;
  temp_buffer->reset(new uint8_t[output_row_bytes * frame->visible_rect().height()]);
  FlipAndConvertY16(frame, temp_buffer->get(), format, type, flip_y, output_row_bytes);
  return true;
}

// Hands Skia the frame's YUV planes or, failing that, RGB pixels.
class VideoImageGenerator : public SkImageGenerator {
 public:
  // The image takes the size of the visible rect, not the coded size, so
  // CorrectLastImageDimensions finds nothing to crop on CPU frames.
  explicit VideoImageGenerator(const scoped_refptr<VideoFrame>& frame)
      : SkImageGenerator(SkImageInfo::MakeN32Premul(frame->visible_rect().width(),
                                                    frame->visible_rect().height()),
                         SkNextImageUniqueID()),
        frame_(frame) {
    DCHECK(!frame_->HasTextures());
  }
  ~VideoImageGenerator() override {}

 protected:
  bool onGetPixels(const SkImageInfo& /*info*/,
                   void* pixels,
                   size_t row_bytes,
                   SkPMColor /*ctable*/[],
                   int* /*ctable_count*/) override {
    return SkCanvasVideoRenderer::ConvertVideoFrameToRGBPixels(frame_.get(), pixels, row_bytes);
  }

  // Tells Skia the plane sizes and colour space it needs before it calls onGetYUV8Planes.
  // Returning false makes it ask for RGB through onGetPixels instead.
  bool onQueryYUV8(SkYUVSizeInfo* size_info, SkYUVColorSpace* color_space) const override {
    // Two-plane, alpha, high-bit and RGB frames take the pixel path.
    if (!HasThreeEightBitPlanes(frame_->format()) || HasRGBPlanes(frame_.get()))
      return false;
    if (color_space)
      *color_space = YUVColorSpaceOf(frame_.get());
    for (int plane = VideoFrame::kYPlane; plane <= VideoFrame::kVPlane; ++plane) {
      const gfx::Size size = VideoFrame::PlaneSize(frame_->format(), plane,
                                                   frame_->visible_rect().size());
      size_info->fSizes[plane] = SkISize::Make(size.width(), size.height());
      // This is the tightly packed width. The copy step takes its row width from the size_info
      // passed to it and does not assume this value.
      size_info->fWidthBytes[plane] = size.width();
    }
    return true;
  }

  // Copies the visible part of each plane into memory that Skia provides. Only formats that
  // onQueryYUV8 accepts may get here; another one fails the CHECK.
  bool onGetYUV8Planes(const SkYUVSizeInfo& size_info, void* planes[3]) override {
    const VideoPixelFormat format = frame_->format();
    CHECK(HasThreeEightBitPlanes(format));
    // 4:2:0 halves chroma in both directions, 4:2:2 only across, and YV24 keeps both shifts at
    // zero. A visible origin of (16, 8) therefore starts at chroma column 8, row 4 in I420, and at
    // column 8, row 8 in YV16.
    int x_shift = 0;
    int y_shift = 0;
    if (format == PIXEL_FORMAT_I420 || format == PIXEL_FORMAT_YV12) {
      x_shift = 1;
      y_shift = 1;
    } else if (format == PIXEL_FORMAT_YV16 || format == PIXEL_FORMAT_I422) {
      x_shift = 1;
    }
    const gfx::Rect& visible = frame_->visible_rect();
    for (int plane = VideoFrame::kYPlane; plane <= VideoFrame::kVPlane; ++plane) {
      const gfx::Size size = VideoFrame::PlaneSize(format, plane, visible.size());
      // Nothing is scaled here, so sizes other than those onQueryYUV8 reports are refused. Earlier
      // planes may already be filled by then, which makes the whole set unusable after a false
      // return.
      if (size_info.fSizes[plane].width() != size.width() ||
          size_info.fSizes[plane].height() != size.height()) {
        return false;
      }
      size_t offset;
      if (plane == VideoFrame::kYPlane) {
        offset = frame_->stride(0) * visible.y() + visible.x();
      } else {
        offset = frame_->stride(1) * (visible.y() >> y_shift) + (visible.x() >> x_shift);
      }
      const uint8_t* in_plane = frame_->data(plane) + offset;
      uint8_t* out_plane = static_cast<uint8_t*>(planes[plane]);
      const size_t out_stride = size_info.fWidthBytes[plane];
      const size_t in_stride = frame_->stride(plane);
      const int rows = size_info.fSizes[plane].height();
      if (in_stride == out_stride) {
        memcpy(out_plane, in_plane, in_stride * rows);
      } else {
        const size_t bytes = std::min(in_stride, out_stride);
        for (int row = 0; row < rows; ++row) {
          memcpy(out_plane, in_plane, bytes);
          in_plane += in_stride;
          out_plane += out_stride;
        }
      }
    }
    return true;
  }

 private:
  // Skia may ask for the data well after construction, so this reference keeps the frame's memory
  // alive for as long as the generator exists.
  const scoped_refptr<VideoFrame> frame_;

  VideoImageGenerator(const VideoImageGenerator&) = delete;
  VideoImageGenerator& operator=(const VideoImageGenerator&) = delete;
};

}  // namespace

// The timer calls ResetCache once three seconds pass without a Reset(), and UpdateLastImage pushes
// that moment back on each success. It holds a plain pointer to this object but is a member of it,
// so it cannot fire after destruction.
SkCanvasVideoRenderer::SkCanvasVideoRenderer()
    : last_frame_timestamp_(kNoTimestamp),
      image_release_timer_(FROM_HERE_WITH_EXPLICIT_FUNCTION("SkCanvasVideoRenderer"),
                           base::TimeDelta::FromSeconds(kLastImageReleaseDelayInSeconds),
                           this,
                           &SkCanvasVideoRenderer::ResetCache),
      last_image_dimensions_(SkISize::MakeEmpty()) {}

SkCanvasVideoRenderer::~SkCanvasVideoRenderer() {
  // ResetCache checks the thread, so the renderer must be destroyed on the same thread that paints
  // with it.
  ResetCache();
}

void SkCanvasVideoRenderer::Paint(const scoped_refptr<VideoFrame>& video_frame,
                                  SkCanvas* canvas,
                                  const gfx::RectF& dest_rect,
                                  SkPaint& paint,
                                  VideoRotation video_rotation,
                                  const Context3D& context_3d) {
  // The cached image and its timer have no lock, so painting is bound to a single thread.
  CHECK(thread_checker_.CalledOnValidThread());
  // A fully transparent paint leaves before the cache is looked at: no image is built and the
  // release timer is not extended.
  if (paint.getAlpha() == 0)
    return;

  const SkRect dest = SkRect::MakeXYWH(dest_rect.x(), dest_rect.y(), dest_rect.width(),
                                       dest_rect.height());

  // Frames that cannot be turned into an image paint black. CPU frames of a
  // format the converter does not know are among them.
  const bool drawable =
      video_frame && !video_frame->natural_size().IsEmpty() &&
      (video_frame->HasTextures() ||
       (video_frame->IsMappable() && CanConvertToRGB(video_frame->format())));
  if (!drawable) {
    // This branch leaves the cached image alone, so a blank paint between two paints of the same
    // frame does not force a rebuild.
    SkPaint blank_paint;
    blank_paint.setColor(SK_ColorBLACK);
    blank_paint.setAlpha(paint.getAlpha());
    canvas->drawRect(dest, blank_paint);
    canvas->flush();
    return;
  }

  gpu::gles2::GLES2Interface* gl = context_3d.gl;
  // On failure nothing is drawn, and the canvas keeps what it already had.
  if (!UpdateLastImage(video_frame, context_3d))
    return;

  // Only alpha, blend mode and filter quality are taken from the caller's paint. Other settings,
  // such as a shader or colour filter, have no effect on the video.
  SkPaint video_paint;
  video_paint.setAlpha(paint.getAlpha());
  video_paint.setBlendMode(paint.getBlendMode());
  video_paint.setFilterQuality(paint.getFilterQuality());

  const float image_width = std::max(0, last_image_->width());
  const float image_height = std::max(0, last_image_->height());
  // An unrotated image that already has the destination's size and sits at the origin needs no
  // matrix, so the save and restore are skipped too.
  const bool need_transform = video_rotation != VIDEO_ROTATION_0 ||
                              dest_rect.width() != image_width ||
                              dest_rect.height() != image_height || dest_rect.x() != 0 ||
                              dest_rect.y() != 0;
  if (need_transform) {
    canvas->save();
    // Canvas transforms reach the image's points in reverse order of these calls: the image is
    // centred on the origin, scaled, rotated, and then moved to the middle of dest_rect. Centring
    // first makes the picture turn about its own middle.
    canvas->translate(dest_rect.x() + dest_rect.width() * 0.5f,
                      dest_rect.y() + dest_rect.height() * 0.5f);
    SkScalar angle = 0.0f;
    switch (video_rotation) {
      case VIDEO_ROTATION_0:
        break;
      case VIDEO_ROTATION_90:
        angle = 90.0f;
        break;
      case VIDEO_ROTATION_180:
        angle = 180.0f;
        break;
      case VIDEO_ROTATION_270:
        angle = 270.0f;
        break;
    }
    canvas->rotate(angle);

    gfx::SizeF rotated_dest_size(dest_rect.width(), dest_rect.height());
    // Scaling acts on the image before rotation, so a quarter turn needs the destination's sides
    // swapped. A 640x480 image turned by 90 degrees into a 480x640 rect then scales by 1 on both
    // axes; unswapped, it would be distorted by 0.75 and 1.33.
    if (video_rotation == VIDEO_ROTATION_90 || video_rotation == VIDEO_ROTATION_270)
      rotated_dest_size = gfx::SizeF(rotated_dest_size.height(), rotated_dest_size.width());
    canvas->scale(rotated_dest_size.width() / image_width,
                  rotated_dest_size.height() / image_height);
    canvas->translate(-image_width * 0.5f,
                      -image_height * 0.5f);
  }

  // A canvas without pixels records; record nothing texture-backed.
  if (canvas->imageInfo().colorType() == kUnknown_SkColorType) {
    sk_sp<SkImage> non_texture_image = last_image_->makeNonTextureImage();
    canvas->drawImage(non_texture_image, 0, 0, &video_paint);
  } else {
    canvas->drawImage(last_image_, 0, 0, &video_paint);
  }

  if (need_transform)
    canvas->restore();
  // Skia has now read the frame through the generator.
  canvas->flush();

  if (video_frame->HasTextures()) {
    // This has to follow the flush above: the release token tells the frame's owner when the
    // textures may be reused, so Skia's drawing commands must be issued before it is generated.
    CHECK(gl);
    SyncTokenClientImpl client(gl);
    video_frame->UpdateReleaseSyncToken(&client);
  }
}

void SkCanvasVideoRenderer::Copy(const scoped_refptr<VideoFrame>& video_frame,
                                 SkCanvas* canvas,
                                 const Context3D& context_3d) {
  // kSrc replaces the canvas pixels, alpha included, instead of blending over them. Unlike Paint,
  // this method needs a non-null frame, because it reads visible_rect() before passing the frame
  // on.
  SkPaint paint;
  paint.setBlendMode(SkBlendMode::kSrc);
  paint.setFilterQuality(kLow_SkFilterQuality);
  Paint(video_frame, canvas, gfx::RectF(video_frame->visible_rect()), paint, VIDEO_ROTATION_0,
        context_3d);
}

// static
bool SkCanvasVideoRenderer::ConvertVideoFrameToRGBPixels(const VideoFrame* video_frame,
                                                         void* rgb_pixels,
                                                         size_t row_bytes) {
  // rgb_pixels must have room for row_bytes times the visible height. Both refusals come before
  // the first write, so the buffer is untouched after them.
  if (!video_frame->IsMappable()) {
    DLOG(ERROR) << "Cannot extract pixels from non-CPU frame formats.";
    return false;
  }
  if (!CanConvertToRGB(video_frame->format())) {
    DLOG(ERROR) << "Only YUV formats and Y16 are supported.";
    return false;
  }

  uint8_t* const out = static_cast<uint8_t*>(rgb_pixels);
  // Y16 has a single plane, so it must be finished before the U and V pointers are fetched below.
  if (video_frame->format() == PIXEL_FORMAT_Y16) {
    FlipAndConvertY16(video_frame, out, kGLRGBA, kGLUnsignedByte, false, row_bytes);
    return true;
  }
  const int stride = static_cast<int>(row_bytes);
  const int width = video_frame->visible_rect().width();
  const int height = video_frame->visible_rect().height();
  // visible_data() points at a plane's first visible sample while the stride still spans a full
  // stored row, so cropping needs no extra copy.
  const uint8_t* y = video_frame->visible_data(VideoFrame::kYPlane);
  const int y_stride = video_frame->stride(VideoFrame::kYPlane);
  const uint8_t* u = video_frame->visible_data(VideoFrame::kUPlane);
  const int u_stride = video_frame->stride(VideoFrame::kUPlane);
  const uint8_t* v = video_frame->visible_data(VideoFrame::kVPlane);
  const int v_stride = video_frame->stride(VideoFrame::kVPlane);

  switch (video_frame->format()) {
    case PIXEL_FORMAT_YV12:
    case PIXEL_FORMAT_I420:
      // The three libyuv calls differ in matrix and range: J420 is full-range JPEG, H420 is BT.709
      // and I420 is BT.601.
      switch (YUVColorSpaceOf(video_frame)) {
        case kJPEG_SkYUVColorSpace:
          libyuv::J420ToARGB(y, y_stride, u, u_stride, v, v_stride, out, stride, width, height);
          break;
        case kRec709_SkYUVColorSpace:
          libyuv::H420ToARGB(y, y_stride, u, u_stride, v, v_stride, out, stride, width, height);
          break;
        case kRec601_SkYUVColorSpace:
          libyuv::I420ToARGB(y, y_stride, u, u_stride, v, v_stride, out, stride, width, height);
          break;
      }
      break;
    case PIXEL_FORMAT_YV16:
    case PIXEL_FORMAT_I422:
      libyuv::I422ToARGB(y, y_stride, u, u_stride, v, v_stride, out, stride, width, height);
      break;
    case PIXEL_FORMAT_YV12A:
      libyuv::I420AlphaToARGB(y, y_stride, u, u_stride, v, v_stride,
                              video_frame->visible_data(VideoFrame::kAPlane),
                              video_frame->stride(VideoFrame::kAPlane), out, stride, width,
                              height, 1);  // Premultiply colour by alpha.
      break;
    case PIXEL_FORMAT_YV24:
      if (HasRGBPlanes(video_frame)) {
        // MergeARGBPlane expects red, green, blue. With G, B, R stored in the Y, U, V slots, that
        // order is V, Y, U. The null alpha plane gives opaque pixels.
        libyuv::MergeARGBPlane(v, v_stride, y, y_stride, u, u_stride, nullptr, 0, out, stride,
                               width, height);
      } else {
        libyuv::I444ToARGB(y, y_stride, u, u_stride, v, v_stride, out, stride, width, height);
      }
      break;
    default: {
      // The high-bit formats.
      scoped_refptr<VideoFrame> temporary_frame = DownShiftHighbitVideoFrame(video_frame);
      // The shifted frame is in I420, YV16 or YV24, each with its own case above, so the recursion
      // goes one level deep. A frame that could not be allocated makes the result false.
      return temporary_frame &&
             ConvertVideoFrameToRGBPixels(temporary_frame.get(), rgb_pixels, row_bytes);
    }
  }
  return true;
}

// static
void SkCanvasVideoRenderer::CopyVideoFrameSingleTextureToGLTexture(
    gpu::gles2::GLES2Interface* gl,
    VideoFrame* video_frame,
    unsigned int texture,
    bool premultiply_alpha,
    bool flip_y) {
  // The target texture must already have storage that covers the frame's natural size, since the
  // sub-texture copy does not allocate any.
  CHECK(video_frame);
  CHECK(video_frame->HasTextures());
  const gpu::MailboxHolder& mailbox_holder = video_frame->mailbox_holder(0);
  CHECK(IsSupportedTextureTarget(mailbox_holder.texture_target))
      << mailbox_holder.texture_target;

  gl->WaitSyncTokenORBELLE(mailbox_holder.sync_token.GetConstData());
  const unsigned source_texture = gl->CreateAndConsumeTextureORBELLE(
      mailbox_holder.texture_target, mailbox_holder.mailbox.name);
  gl->CopySubTextureORBELLE(source_texture, 0, kGLTexture2D, texture, 0, 0, 0, 0, 0,
                            video_frame->natural_size().width(),
                            video_frame->natural_size().height(), flip_y, premultiply_alpha,
                            false);
  // Deletes only the local name made by consuming the mailbox.
  gl->DeleteTextures(1, &source_texture);
  gl->Flush();

  // The frame's release waits for the copy.
  SyncTokenClientImpl client(gl);
  video_frame->UpdateReleaseSyncToken(&client);
}

// static
bool SkCanvasVideoRenderer::TexImage2D(unsigned target,
                                       gpu::gles2::GLES2Interface* gl,
                                       VideoFrame* frame,
                                       int level,
                                       int internalformat,
                                       unsigned format,
                                       unsigned type,
                                       bool flip_y,
                                       bool /*premultiply_alpha*/) {
  // Handles only what TexImageHelper converts, which is Y16 to float RED or RGBA. After a false
  // return no GL call has been made and the texture is unchanged. The premultiply argument is
  // unused: converted pixels have an alpha of 1 or none, so premultiplying would change nothing.
  CHECK(frame);
  CHECK(!frame->HasTextures());
  std::unique_ptr<uint8_t[]> temp_buffer;
  if (!TexImageHelper(frame, format, type, flip_y, &temp_buffer))
    return false;
  // GL reads the client memory during the call, so the buffer can be freed on return.
  gl->TexImage2D(target, level, internalformat, frame->visible_rect().width(),
                 frame->visible_rect().height(), 0, format, type, temp_buffer.get());
  return true;
}

// static
bool SkCanvasVideoRenderer::TexSubImage2D(unsigned target,
                                          gpu::gles2::GLES2Interface* gl,
                                          VideoFrame* frame,
                                          int level,
                                          unsigned format,
                                          unsigned type,
                                          int xoffset,
                                          int yoffset,
                                          bool flip_y,
                                          bool /*premultiply_alpha*/) {
  // Uses the same conversion as TexImage2D but writes into an existing level, so the visible size
  // placed at the given offsets must fit inside it.
  CHECK(frame);
  CHECK(!frame->HasTextures());
  std::unique_ptr<uint8_t[]> temp_buffer;
  if (!TexImageHelper(frame, format, type, flip_y, &temp_buffer))
    return false;
  gl->TexSubImage2D(target, level, xoffset, yoffset, frame->visible_rect().width(),
                    frame->visible_rect().height(), format, type, temp_buffer.get());
  return true;
}

void SkCanvasVideoRenderer::ResetCache() {
  CHECK(thread_checker_.CalledOnValidThread());
  // Also runs as the timer's callback. The null image is what forces the next rebuild, so even a
  // frame stamped kNoTimestamp, which equals the cleared timestamp, is not taken for a cache hit.
  last_image_ = nullptr;
  last_frame_timestamp_ = kNoTimestamp;
}

bool SkCanvasVideoRenderer::UpdateLastImage(const scoped_refptr<VideoFrame>& video_frame,
                                            const Context3D& context_3d) {
  // The timestamp alone identifies a frame here: a different frame with the same timestamp is
  // drawn from the cached image until the cache is reset.
  if (!last_image_ || video_frame->timestamp() != last_frame_timestamp_) {
    // Dropping the old image first keeps two from being held at once, and leaves the cache empty
    // rather than stale if the build below fails.
    ResetCache();
    if (video_frame->HasTextures()) {
      CHECK(context_3d.gr_context);
      CHECK(context_3d.gl);
      if (VideoFrame::NumPlanes(video_frame->format()) > 1)
        last_image_ = NewSkImageFromVideoFrameYUVTextures(video_frame.get(), context_3d);
      else
        last_image_ = NewSkImageFromVideoFrameNative(video_frame.get(), context_3d);
    } else {
      last_image_ = SkImage::MakeFromGenerator(
          std::unique_ptr<SkImageGenerator>(new VideoImageGenerator(video_frame)));
    }
    // Cropping comes before the null test because taking a subset can itself yield null.
    CorrectLastImageDimensions(gfx::RectToSkIRect(video_frame->visible_rect()));
    // A lost GPU context gives no image; try again on the next paint.
    if (!last_image_)
      return false;
    last_frame_timestamp_ = video_frame->timestamp();
  }
  // This runs on cache hits as well, so a paused video that is repainted within every three
  // seconds keeps its image.
  image_release_timer_.Reset();
  CHECK(!!last_image_);
  return true;
}

// Texture images cover the coded size, which may include padding. A 1920x1088 image with a visible
// rect of 1920x1080 at the origin is replaced by that subset, so the padding rows are never drawn.
void SkCanvasVideoRenderer::CorrectLastImageDimensions(const SkIRect& visible_rect) {
  last_image_dimensions_ = SkISize::Make(visible_rect.width(), visible_rect.height());
  if (!last_image_)
    return;
  const SkIRect bounds = SkIRect::MakeWH(last_image_->width(), last_image_->height());
  // An image that already has the visible size is kept as it is. An empty rect, or one that
  // reaches outside the image, also leaves the whole image in place instead of asking Skia for an
  // impossible subset.
  if (last_image_->dimensions() != visible_rect.size() && !visible_rect.isEmpty() &&
      !bounds.isEmpty() && visible_rect.left() >= 0 && visible_rect.top() >= 0 &&
      visible_rect.right() <= bounds.right() && visible_rect.bottom() <= bounds.bottom()) {
    last_image_ = last_image_->makeSubset(visible_rect);
  }
}

}  // namespace media
