/*
 * Builds, describes and tears down reference-counted video frames whose pixels may be allocated
 * here, borrowed from a caller, held in shared memory, held in a CoreVideo buffer or referenced as
 * GPU textures. Static geometry helpers read one table to turn a format, plane and size into
 * strides, rows and byte counts, and the factories and accessors both rely on them. A factory
 * validates its configuration first, then constructs the frame, then fills in plane pointers and
 * strides or mailboxes, because the constructor aborts on an invalid configuration and leaves the
 * planes null. Whether planes can be read depends on the storage type, which the data accessors
 * check. Cleanup happens in the destructor: the texture release callback, then the destruction
 * observers, then the unlock of a mapped pixel buffer.
 */
#include "media/base/video_frame.h"

#include <string.h>

#include <algorithm>
#include <atomic>
#include <utility>

#include "base/bind.h"
#include "base/logging.h"
#include "base/memory/aligned_memory.h"
#include "base/numerics/safe_math.h"
#include "base/strings/stringprintf.h"
#include "media/base/timestamp_constants.h"
#include "media/base/video_util.h"

namespace media {

namespace {

// Each frame takes the next value.
std::atomic<int> g_unique_id_generator{0};

// Clearing the lowest set bit leaves zero only when there was a single bit: 8 & 7 is 0, but 12 &
// 11 is 8. Zero is rejected explicitly because the bit test alone would accept it.
constexpr bool IsPowerOfTwo(uint64_t x) {
  return x != 0 && (x & (x - 1)) == 0;
}

// The mask trick needs a power of two, hence the CHECK. For value 5 and alignment 2, (5 + 1) & ~1
// gives 6, while a value that is already a multiple is returned unchanged.
uint64_t RoundUp(uint64_t value, uint64_t alignment) {
  CHECK(IsPowerOfTwo(alignment));
  return (value + alignment - 1) & ~(alignment - 1);
}

// Clears the low bits, so 7 with alignment 2 becomes 6.
int RoundDown(int value, int alignment) {
  CHECK(IsPowerOfTwo(alignment));
  return value & ~(alignment - 1);
}

// Signed variant used for gfx::Size dimensions. The clamp keeps the result from being negative: -5
// with alignment 2 rounds to -4 and is returned as 0.
int RoundUpInt(int value, int alignment) {
  CHECK(IsPowerOfTwo(alignment));
  const int rounded = (value + alignment - 1) & ~(alignment - 1);
  return std::max(rounded, 0);
}

// Indexed by format value; entry 0 (PIXEL_FORMAT_UNKNOWN) has no geometry.
struct FormatGeometry {
  // Number of separately addressed planes; it bounds the plane loops and the IsValidPlane checks.
  int planes;
  // Luma columns covered by one chroma sample, with the height field giving the same for rows. The
  // pair 2, 1 halves the chroma width but keeps its full height.
  int uv_sample_width;  // 0 when the format has no U/V planes.
  int uv_sample_height;
  // A sample deeper than 8 bits takes 2 bytes here, and a packed pixel is counted as one element,
  // so ARGB has 4.
  int bytes_per_element;  // Of every plane but the interleaved chroma of
                          // two-plane formats, which have 2.
  bool even_rounding;
};

// Rows must stay in the order of the enum values, since the format is the index. A row too many
// fails to compile, but a missing one at the end is silently filled with zeros, so a new format
// needs its row added together with the enum entry.
constexpr FormatGeometry kGeometry[PIXEL_FORMAT_MAX + 1] = {
    {0, 0, 0, 0, false},  // UNKNOWN
    {3, 2, 2, 1, true},   // I420
    {3, 2, 2, 1, true},   // YV12
    {3, 2, 1, 1, true},   // YV16
    {4, 2, 2, 1, true},   // YV12A
    {3, 1, 1, 1, true},   // YV24
    {2, 2, 2, 1, true},   // NV12
    {2, 2, 2, 1, true},   // NV21
    {1, 0, 0, 2, true},   // UYVY
    {1, 0, 0, 2, true},   // YUY2
    {1, 0, 0, 4, false},  // ARGB
    {1, 0, 0, 4, false},  // XRGB
    {1, 0, 0, 3, false},  // RGB24
    {1, 0, 0, 4, false},  // RGB32
    {1, 0, 0, 0, true},   // MJPEG
    {2, 2, 2, 1, true},   // MT21
    {3, 2, 2, 2, true},   // YUV420P9
    {3, 2, 2, 2, true},   // YUV420P10
    {3, 2, 1, 2, true},   // YUV422P9
    {3, 2, 1, 2, true},   // YUV422P10
    {3, 1, 1, 2, true},   // YUV444P9
    {3, 1, 1, 2, true},   // YUV444P10
    {3, 2, 2, 2, true},   // YUV420P12
    {3, 2, 1, 2, true},   // YUV422P12
    {3, 1, 1, 2, true},   // YUV444P12
    {1, 0, 0, 1, false},  // Y8
    {1, 0, 0, 2, false},  // Y16
    {3, 2, 1, 1, true},   // I422
};

// Guards the table index at both ends. PIXEL_FORMAT_UNKNOWN is excluded although it has a row,
// because zero planes and zero sample sizes are of no use to the callers.
bool HasGeometry(VideoPixelFormat format) {
  return format > PIXEL_FORMAT_UNKNOWN && format <= PIXEL_FORMAT_MAX;
}

// Aborts on a format without geometry, so functions that start with NumPlanes or IsValidPlane can
// be called only for real formats, not for the format of an end-of-stream frame.
const FormatGeometry& GeometryOf(VideoPixelFormat format) {
  CHECK(HasGeometry(format)) << "Unsupported video frame format: " << format;
  return kGeometry[format];
}

}  // namespace

// static
size_t VideoFrame::NumPlanes(VideoPixelFormat format) {
  // Widens the int from the table to size_t, which lets callers compare it with plane indices
  // without a sign mismatch.
  return GeometryOf(format).planes;
}

// static
bool VideoFrame::IsValidPlane(size_t plane, VideoPixelFormat format) {
  return plane < NumPlanes(format);
}

// static
gfx::Size VideoFrame::SampleSize(VideoPixelFormat format, size_t plane) {
  // DCHECKs may be compiled out, so the CHECK that follows is what keeps the table index in range
  // in every build.
  DCHECK(IsValidPlane(plane, format));
  CHECK(HasGeometry(format));
  switch (plane) {
    // Luma and alpha are stored at full resolution. Packed formats such as ARGB also land here,
    // because their single plane has index 0, the same as kYPlane.
    case kYPlane:
    case kAPlane:
      return gfx::Size(1, 1);
    case kUPlane:
    case kVPlane: {
      const FormatGeometry& geometry = kGeometry[format];
      // Formats without chroma planes store 0 here. Callers divide by the returned size, so a zero
      // must not get out.
      CHECK(geometry.uv_sample_width != 0);
      return gfx::Size(geometry.uv_sample_width, geometry.uv_sample_height);
    }
  }
  // Reached only when the plane index is none of the four named planes.
  CHECK(false);
  return gfx::Size();
}

// static
int VideoFrame::BytesPerElement(VideoPixelFormat format, size_t plane) {
  // The CHECK comes before the direct table access below, which has no bounds test of its own.
  CHECK(HasGeometry(format));
  DCHECK(IsValidPlane(plane, format));
  const FormatGeometry& geometry = kGeometry[format];
  // Two-plane formats interleave their chroma pairs in plane 1.
  if (geometry.planes == 2 && plane == kUVPlane)
    return 2;
  // For MJPEG this is 0, as compressed data has no fixed element size, so row and allocation sizes
  // computed from it are 0 too.
  return geometry.bytes_per_element;
}

// static
size_t VideoFrame::Columns(size_t plane, VideoPixelFormat format, int width) {
  // Width must not be negative, as it is converted to unsigned below. Rounding up before dividing
  // keeps the chroma sample of an odd last column: for I420 with width 5, the U plane has 6 / 2 =
  // 3 columns.
  DCHECK(IsValidPlane(plane, format));
  const int sample_width = SampleSize(format, plane).width();
  return RoundUp(static_cast<uint64_t>(width), sample_width) / sample_width;
}

// static
size_t VideoFrame::Rows(size_t plane, VideoPixelFormat format, int height) {
  // Mirrors Columns for the vertical direction: a height of 5 gives 3 chroma rows in I420, but 5
  // in YV16, which does not subsample rows.
  DCHECK(IsValidPlane(plane, format));
  const int sample_height = SampleSize(format, plane).height();
  return RoundUp(static_cast<uint64_t>(height), sample_height) / sample_height;
}

// static
size_t VideoFrame::RowBytes(size_t plane, VideoPixelFormat format, int width) {
  // Counts only the bytes that hold samples, without stride padding. For NV12 with width 5, the
  // chroma plane has 3 columns of 2 bytes, so 6 bytes, while the luma plane has 5.
  DCHECK(IsValidPlane(plane, format));
  return BytesPerElement(format, plane) * Columns(plane, format, width);
}

// static
gfx::Size VideoFrame::PlaneSize(VideoPixelFormat format,
                                size_t plane,
                                const gfx::Size& coded_size) {
  // Besides checking the plane, this evaluates NumPlanes, which aborts on an unsupported format
  // when DCHECKs are enabled.
  DCHECK(IsValidPlane(plane, format));
  int width = coded_size.width();
  int height = coded_size.height();
  // Formats with this flag are sized as if both dimensions were even, in the luma plane as well.
  // This differs from RowBytes and Rows, which round only by the plane's own subsampling: an I420
  // luma plane of 5x5 is 6x6 here but 5 bytes by 5 rows there.
  if (kGeometry[format].even_rounding) {
    width = RoundUpInt(width, 2);
    height = RoundUpInt(height, 2);
  }
  // After even rounding the divisions below are exact, since the table holds no subsampling factor
  // above 2.
  const gfx::Size subsample = SampleSize(format, plane);
  DCHECK(width % subsample.width() == 0);
  DCHECK(height % subsample.height() == 0);
  // The width of the result is in bytes, not samples. For YUV420P10 at 6x6, the U plane is 2 * 6 /
  // 2 = 6 bytes wide and 3 rows high.
  return gfx::Size(std::max(0, BytesPerElement(format, plane) * width / subsample.width()),
                   std::max(0, height / subsample.height()));
}

// static
size_t VideoFrame::AllocationSize(VideoPixelFormat format, const gfx::Size& coded_size) {
  // Sums tightly packed planes without stride alignment or tail padding. I420 at 5x5 is counted as
  // 6x6: 36 + 9 + 9 = 54 bytes. AllocateYUV computes its own, larger size, so this value does not
  // describe the buffer of a frame allocated here.
  size_t total = 0;
  for (size_t i = 0; i < NumPlanes(format); ++i) {
    const gfx::Size size = PlaneSize(format, i, coded_size);
    total += static_cast<size_t>(size.width()) * size.height();
  }
  return total;
}

// static
gfx::Size VideoFrame::CommonAlignment(VideoPixelFormat format) {
  // Plane 0 contributes 1x1, so the result is at least 1 in each direction and can be used as an
  // alignment. I420 gives 2x2, YV16 gives 2x1 and YV24 gives 1x1. Taking the maximum is enough
  // because the factors are powers of two.
  int max_sample_width = 0;
  int max_sample_height = 0;
  for (size_t plane = 0; plane < NumPlanes(format); ++plane) {
    const gfx::Size sample_size = SampleSize(format, plane);
    max_sample_width = std::max(max_sample_width, sample_size.width());
    max_sample_height = std::max(max_sample_height, sample_size.height());
  }
  return gfx::Size(max_sample_width, max_sample_height);
}

// static
gfx::Size VideoFrame::DetermineAlignedSize(VideoPixelFormat format, const gfx::Size& size) {
  // Makes the coded size a whole number of chroma samples: 5x5 becomes 6x6 for I420 and 6x5 for
  // YV16, and stays 5x5 for YV24.
  const gfx::Size alignment = CommonAlignment(format);
  const gfx::Size adjusted(RoundUpInt(size.width(), alignment.width()),
                           RoundUpInt(size.height(), alignment.height()));
  DCHECK((adjusted.width() % alignment.width() == 0) &&
         (adjusted.height() % alignment.height() == 0));
  return adjusted;
}

// static
bool VideoFrame::IsStorageTypeMappable(StorageType storage_type) {
  // Mappable means that the planes can be reached through data(). STORAGE_OPAQUE and
  // STORAGE_UNKNOWN are excluded, and a new storage type stays unmappable until it is added here.
  return storage_type == STORAGE_UNOWNED_MEMORY || storage_type == STORAGE_OWNED_MEMORY ||
         storage_type == STORAGE_SHMEM || storage_type == STORAGE_TETHER_SHARED_BUFFER;
}

namespace {

// The checked area catches an int overflow of width times height before the comparison. The limits
// on each side are still needed, since a very long, thin frame can have a small area. Empty sizes
// pass, and it is up to IsValidConfig to refuse them.
bool IsValidSize(const gfx::Size& size) {
  base::CheckedNumeric<int> area = size.GetCheckedArea();
  return area.IsValid() && area.ValueOrDie() <= VideoFrame::kMaxCanvas &&
         size.width() <= VideoFrame::kMaxDimension &&
         size.height() <= VideoFrame::kMaxDimension;
}

const char* StorageTypeToString(VideoFrame::StorageType storage_type) {
  // There is no default case, so an out-of-range value falls through to the CHECK below instead of
  // being given a name.
  switch (storage_type) {
    case VideoFrame::STORAGE_UNKNOWN:
      return "UNKNOWN";
    case VideoFrame::STORAGE_OPAQUE:
      return "OPAQUE";
    case VideoFrame::STORAGE_UNOWNED_MEMORY:
      return "UNOWNED_MEMORY";
    case VideoFrame::STORAGE_OWNED_MEMORY:
      return "OWNED_MEMORY";
    case VideoFrame::STORAGE_SHMEM:
      return "SHMEM";
    case VideoFrame::STORAGE_TETHER_SHARED_BUFFER:
      return "TETHER_SHARED_BUFFER";
  }
  CHECK(false) << "Invalid StorageType provided: " << static_cast<int>(storage_type);
  return "INVALID";
}

}  // namespace

// static
bool VideoFrame::IsValidConfig(VideoPixelFormat format,
                               StorageType storage_type,
                               const gfx::Size& coded_size,
                               const gfx::Rect& visible_rect,
                               const gfx::Size& natural_size) {
  // Applies to each storage type. The visible rectangle must lie inside the coded area, because
  // visible_data() derives its plane offset from the rectangle's origin. The natural size is
  // limited in magnitude only and may be larger than the coded size.
  if (!IsValidSize(coded_size) || visible_rect.x() < 0 || visible_rect.y() < 0 ||
      visible_rect.right() > coded_size.width() ||
      visible_rect.bottom() > coded_size.height() || !IsValidSize(natural_size)) {
    return false;
  }

  // Without CPU-visible planes only the limits above apply.
  if (!IsStorageTypeMappable(storage_type))
    return true;

  // For mappable storage, emptiness must agree with the format: an unknown format carries no
  // picture at all, and a known one needs all three sizes to be non-empty.
  if (format == PIXEL_FORMAT_UNKNOWN)
    return coded_size.IsEmpty() && visible_rect.IsEmpty() && natural_size.IsEmpty();
  return !coded_size.IsEmpty() && !visible_rect.IsEmpty() && !natural_size.IsEmpty();
}

// static
std::string VideoFrame::ConfigToString(VideoPixelFormat format,
                                       StorageType storage_type,
                                       const gfx::Size& coded_size,
                                       const gfx::Rect& visible_rect,
                                       const gfx::Size& natural_size) {
  // The temporary strings behind the c_str() calls live until the end of this full expression, so
  // the pointers stay valid while StringPrintf reads them.
  return base::StringPrintf(
      "format:%s storage_type:%s coded_size:%s visible_rect:%s natural_size:%s",
      VideoPixelFormatToString(format).c_str(), StorageTypeToString(storage_type),
      coded_size.ToString().c_str(), visible_rect.ToString().c_str(),
      natural_size.ToString().c_str());
}

// Sets up a frame with no planes and no mailboxes; the factory that calls it attaches the pixels.
// fetch_add returns the previous value, so the first frame gets id 0, and ids stay distinct when
// frames are created on several threads.
VideoFrame::VideoFrame(VideoPixelFormat format,
                       StorageType storage_type,
                       const gfx::Size& coded_size,
                       const gfx::Rect& visible_rect,
                       const gfx::Size& natural_size,
                       base::TimeDelta timestamp)
    : format_(format),
      storage_type_(storage_type),
      coded_size_(coded_size),
      visible_rect_(visible_rect),
      natural_size_(natural_size),
      shared_memory_offset_(0),
      timestamp_(timestamp),
      unique_id_(g_unique_id_generator.fetch_add(1)) {
  // An invalid configuration aborts here, so the factories that take outside input run
  // IsValidConfig themselves first and return null.
  CHECK(IsValidConfig(format_, storage_type, coded_size_, visible_rect_, natural_size_));
  // Null pointers and zero strides mark planes that have not been attached; WrapCVPixelBuffer
  // returns to this state when it cannot expose its planes.
  memset(&strides_, 0, sizeof(strides_));
  memset(&data_, 0, sizeof(data_));
  for (gpu::MailboxHolder& holder : mailbox_holders_)
    holder = gpu::MailboxHolder();
}

// Delegates to the main constructor, which has validated the configuration by the time this body
// runs, and then records where the pixels live in shared memory. The plane pointers are still left
// to the caller.
VideoFrame::VideoFrame(VideoPixelFormat format,
                       StorageType storage_type,
                       const gfx::Size& coded_size,
                       const gfx::Rect& visible_rect,
                       const gfx::Size& natural_size,
                       base::TimeDelta timestamp,
                       base::SharedMemoryHandle handle,
                       size_t shared_memory_offset)
    : VideoFrame(format, storage_type, coded_size, visible_rect, natural_size, timestamp) {
  CHECK_EQ(storage_type, STORAGE_SHMEM);
  shared_memory_handle_ = handle;
  shared_memory_offset_ = shared_memory_offset;
}

// The order matters: textures are handed back first, then the observers run, and the pixel buffer
// is unlocked last, so observers can still read planes that were mapped from it.
VideoFrame::~VideoFrame() {
  if (!mailbox_release_cb_.is_null()) {
    gpu::SyncToken release_sync_token;
    {
      // The token is copied under the lock, and the callback runs after the lock is released, so
      // foreign code is not called with it held.
      base::AutoLock locker(release_sync_token_lock_);
      release_sync_token = release_sync_token_;
    }
    // Moving the callback out and resetting the member means that whatever is bound to it goes
    // away at the end of this block, before the observers run.
    ReleaseMailboxCB release_cb = std::move(mailbox_release_cb_);
    mailbox_release_cb_.Reset();
    release_cb.Run(release_sync_token);
  }

  // Observers run in the order they were added. A frame allocated here registered its memory
  // release during creation, so observers added later run when the planes are already freed and
  // must not touch them. The move drops each observer's bound state as soon as it has run.
  for (base::Closure& callback : destruction_observers_) {
    base::Closure observer = std::move(callback);
    observer.Run();
  }

  if (cv_pixel_buffer_locked_)
    CVPixelBufferUnlockBaseAddress(cv_pixel_buffer_, kCVPixelBufferLock_ReadOnly);
}

// static
scoped_refptr<VideoFrame> VideoFrame::CreateFrame(VideoPixelFormat format,
                                                  const gfx::Size& coded_size,
                                                  const gfx::Rect& visible_rect,
                                                  const gfx::Size& natural_size,
                                                  base::TimeDelta timestamp) {
  // An empty Padding selects the default layout, and false leaves the planes uninitialized, so the
  // caller has to write them before reading.
  return CreateFrameInternal(format, coded_size, visible_rect, natural_size, timestamp,
                             false, Padding());
}

// static
scoped_refptr<VideoFrame> VideoFrame::CreateZeroInitializedFrame(
    VideoPixelFormat format,
    const gfx::Size& coded_size,
    const gfx::Rect& visible_rect,
    const gfx::Size& natural_size,
    base::TimeDelta timestamp) {
  // Uses the same layout as CreateFrame, but clears the whole allocation, including the stride and
  // tail padding.
  return CreateFrameInternal(format, coded_size, visible_rect, natural_size, timestamp,
                             true, Padding());
}

// static
scoped_refptr<VideoFrame> VideoFrame::CreateZeroInitializedPaddedFrame(
    VideoPixelFormat format,
    const gfx::Size& coded_size,
    const gfx::Rect& visible_rect,
    const gfx::Size& natural_size,
    base::TimeDelta timestamp,
    const Padding& padding) {
  // Bounds that keep the plane arithmetic far from overflow. The padded
  // size is measured from the coded size, not the frame limits: a picture
  // at those limits still gets the codec's rounding past them.
  constexpr size_t kMaxPaddingBytes = 4096;
  // IsPowerOfTwo also refuses an alignment of 0, which CreateFrameInternal would take as a request
  // for the default layout. A coded width of 1920 permits a padded width of up to 1920 + 4096 =
  // 6016. A padded size below the coded size is not an error; it is raised later.
  if (!IsPowerOfTwo(padding.alignment) || padding.alignment > kMaxPaddingBytes ||
      padding.tail > kMaxPaddingBytes ||
      padding.size.width() > std::min(coded_size.width(), kMaxDimension) +
                                 static_cast<int>(kMaxPaddingBytes) ||
      padding.size.height() > std::min(coded_size.height(), kMaxDimension) +
                                  static_cast<int>(kMaxPaddingBytes)) {
    LOG(ERROR) << __func__ << " Invalid padding: " << padding.size.ToString() << " aligned to "
               << padding.alignment << " with " << padding.tail << " spare bytes";
    return nullptr;
  }
  return CreateFrameInternal(format, coded_size, visible_rect, natural_size, timestamp,
                             true, padding);
}

// static
scoped_refptr<VideoFrame> VideoFrame::CreateFrameInternal(VideoPixelFormat format,
                                                          const gfx::Size& coded_size,
                                                          const gfx::Rect& visible_rect,
                                                          const gfx::Size& natural_size,
                                                          base::TimeDelta timestamp,
                                                          bool zero_initialize_memory,
                                                          const Padding& padding) {
  // Limits allocation to planar YUV formats, which AllocateYUV depends on: in its default layout
  // it uses the U plane's stride for the extra tail.
  if (!IsYuvPlanar(format)) {
    NOTIMPLEMENTED();
    return nullptr;
  }

  // The frame reports the rounded size as its coded size, while the visible rectangle stays as
  // requested. A 5x5 I420 request gives a coded size of 6x6 that shows 5x5.
  const gfx::Size new_coded_size = DetermineAlignedSize(format, coded_size);
  // The rounded size is the one validated, because it is the one stored and rounding may push it
  // over a limit. The log shows the size the caller asked for.
  if (!IsValidConfig(format, STORAGE_OWNED_MEMORY, new_coded_size, visible_rect,
                     natural_size)) {
    LOG(ERROR) << __func__ << " Invalid config."
               << ConfigToString(format, STORAGE_OWNED_MEMORY, coded_size, visible_rect,
                                 natural_size);
    return nullptr;
  }

  scoped_refptr<VideoFrame> frame(new VideoFrame(format, STORAGE_OWNED_MEMORY, new_coded_size,
                                                 visible_rect, natural_size, timestamp));
  Padding layout = padding;
  // A nonzero alignment marks the padded layout. Taking the larger of each dimension ensures that
  // the planes hold at least the coded size that rows() and row_bytes() report.
  if (layout.alignment) {
    layout.size.SetSize(std::max(layout.size.width(), new_coded_size.width()),
                        std::max(layout.size.height(), new_coded_size.height()));
  }
  frame->AllocateYUV(zero_initialize_memory, layout);
  return frame;
}

// Lays out all planes in one buffer. The first loop finds strides and offsets, since the total
// size is known only at its end, and the second turns the offsets into pointers. It needs format_
// and coded_size_ to be set already by the constructor.
void VideoFrame::AllocateYUV(bool zero_initialize_memory, const Padding& padding) {
  CHECK_EQ(storage_type_, STORAGE_OWNED_MEMORY);
  static_assert(0 == kYPlane, "y plane data must be index 0");

  const bool padded = padding.alignment != 0;
  // Both values are powers of two, so the larger is a multiple of the smaller and satisfies both
  // requirements.
  const size_t alignment =
      std::max<size_t>(padding.alignment, static_cast<size_t>(kFrameSizeAlignment));
  size_t data_size = 0;
  size_t offset[kMaxPlanes];
  for (size_t plane = 0; plane < NumPlanes(format_); ++plane) {
    // Rows are rounded so that decoders may write whole blocks past the
    // coded height; strides are aligned for SIMD row loops.
    const size_t height = padded ? Rows(plane, format_, padding.size.height())
                                 : RoundUp(rows(plane), kFrameSizeAlignment * 2);
    // The stride may exceed the bytes in a row, so code walking the rows has to step by stride()
    // and not by row_bytes().
    strides_[plane] = RoundUp(
        padded ? RowBytes(plane, format_, padding.size.width()) : row_bytes(plane), alignment);
    // The offset is taken before the plane's size is added. As an example of the padded layout,
    // take I420 padded to 100x50 with an effective alignment of 64 and a tail of 16. The Y stride
    // is 128, its rows take 6400 bytes, adding the tail gives 6416, and rounding up puts U at
    // offset 6464.
    offset[plane] = data_size;
    data_size += height * strides_[plane];
    if (padded)
      data_size = RoundUp(data_size + padding.tail, alignment);
  }

  // One extra chroma row and tail padding absorb decoders that read past
  // the last row.
  CHECK(IsValidPlane(kUPlane, format_));
  if (!padded)
    data_size += strides_[kUPlane] + kFrameSizePadding;

  // The base address is aligned at least as strictly as the planes. Since the plane offsets are
  // multiples of that alignment, each plane start is aligned as well.
  uint8_t* data = reinterpret_cast<uint8_t*>(base::AlignedAlloc(
      data_size, std::max<size_t>(alignment, kFrameAddressAlignment)));
  if (zero_initialize_memory)
    memset(data, 0, data_size);

  for (size_t plane = 0; plane < NumPlanes(format_); ++plane)
    data_[plane] = data + offset[plane];

  // The observer is bound to the original allocation, so the right block is freed even if
  // set_data() later points a plane elsewhere. The memory must come from AlignedAlloc to match
  // AlignedFree.
  AddDestructionObserver(base::Bind(&base::AlignedFree, data));
}

// static
scoped_refptr<VideoFrame> VideoFrame::WrapNativeTextures(
    VideoPixelFormat format,
    const gpu::MailboxHolder (&mailbox_holders)[kMaxPlanes],
    const ReleaseMailboxCB& mailbox_release_cb,
    const gfx::Size& coded_size,
    const gfx::Rect& visible_rect,
    const gfx::Size& natural_size,
    base::TimeDelta timestamp) {
  // Only these formats are accepted for textures; others are logged and refused with null.
  if (format != PIXEL_FORMAT_ARGB && format != PIXEL_FORMAT_XRGB &&
      format != PIXEL_FORMAT_NV12 && format != PIXEL_FORMAT_UYVY &&
      format != PIXEL_FORMAT_I420) {
    LOG(ERROR) << "Unsupported pixel format supported, got "
               << VideoPixelFormatToString(format);
    return nullptr;
  }
  // STORAGE_OPAQUE skips the emptiness rules, so just the size limits and the position of the
  // visible rectangle are checked.
  if (!IsValidConfig(format, STORAGE_OPAQUE, coded_size, visible_rect, natural_size)) {
    LOG(ERROR) << __func__ << " Invalid config."
               << ConfigToString(format, STORAGE_OPAQUE, coded_size, visible_rect,
                                 natural_size);
    return nullptr;
  }

  scoped_refptr<VideoFrame> frame(new VideoFrame(format, STORAGE_OPAQUE, coded_size,
                                                 visible_rect, natural_size, timestamp));
  // The parameter is a reference to an array of exactly kMaxPlanes holders, so copying all of them
  // stays in bounds whatever the number of planes in the format.
  for (size_t i = 0; i < kMaxPlanes; ++i)
    frame->mailbox_holders_[i] = mailbox_holders[i];
  // Stored only once the frame exists. On the failure paths above the callback is not run, so the
  // caller still has to release the textures itself.
  frame->mailbox_release_cb_ = mailbox_release_cb;
  return frame;
}

// static
scoped_refptr<VideoFrame> VideoFrame::WrapExternalData(VideoPixelFormat format,
                                                       const gfx::Size& coded_size,
                                                       const gfx::Rect& visible_rect,
                                                       const gfx::Size& natural_size,
                                                       uint8_t* data,
                                                       size_t data_size,
                                                       base::TimeDelta timestamp) {
  // The frame borrows the buffer and does not free it, so the caller must keep it alive as long as
  // the frame; a destruction observer can signal the end of that time. The empty handle and zero
  // offset are unused for this storage type.
  return WrapExternalStorage(format, STORAGE_UNOWNED_MEMORY, coded_size, visible_rect,
                             natural_size, data, data_size, timestamp,
                             base::SharedMemoryHandle(), 0);
}

// static
scoped_refptr<VideoFrame> VideoFrame::WrapExternalStorage(VideoPixelFormat format,
                                                          StorageType storage_type,
                                                          const gfx::Size& coded_size,
                                                          const gfx::Rect& visible_rect,
                                                          const gfx::Size& natural_size,
                                                          uint8_t* data,
                                                          size_t data_size,
                                                          base::TimeDelta timestamp,
                                                          base::SharedMemoryHandle handle,
                                                          size_t data_offset) {
  // A storage type without readable planes is a programming error and aborts, while a bad format,
  // size or buffer is reported by returning null.
  CHECK(IsStorageTypeMappable(storage_type));

  if (format != PIXEL_FORMAT_I420 && format != PIXEL_FORMAT_Y16) {
    LOG(ERROR) << "Only PIXEL_FORMAT_I420 and PIXEL_FORMAT_Y16 formats aresupported: "
               << VideoPixelFormatToString(format);
    return nullptr;
  }

  if (!IsValidConfig(format, storage_type, coded_size, visible_rect, natural_size)) {
    LOG(ERROR) << __func__ << " Invalid config."
               << ConfigToString(format, storage_type, coded_size, visible_rect,
                                 natural_size);
    return nullptr;
  }

  // The packed layout over the one buffer. Odd sizes round the chroma planes
  // up so that the last chroma column and row are inside the buffer and the
  // planes never overlap.
  const int width = coded_size.width();
  const int height = coded_size.height();
  // No stride alignment is applied, because the layout has to match what the provider of the
  // buffer has written.
  const size_t y_stride = RowBytes(kYPlane, format, width);
  // The multiplication is done in size_t on dimensions that IsValidConfig has already limited.
  const size_t y_size = y_stride * height;
  size_t uv_stride = 0;
  size_t uv_size = 0;
  if (format == PIXEL_FORMAT_I420) {
    uv_stride = RowBytes(kUPlane, format, width);
    uv_size = uv_stride * Rows(kUPlane, format, height);
  }
  // For I420 at 5x5, Y takes 5 * 5 = 25 bytes and each chroma plane 3 * 3 = 9, so 43 bytes are
  // required. Y16 leaves the chroma sizes at 0 and needs 10 * 5 = 50.
  const size_t required_size = y_size + 2 * uv_size;
  if (!data || data_size < required_size) {
    LOG(ERROR) << __func__ << " Buffer of " << data_size << " bytes is smaller than the "
               << required_size << " bytes of "
               << ConfigToString(format, storage_type, coded_size, visible_rect,
                                 natural_size);
    return nullptr;
  }

  scoped_refptr<VideoFrame> frame;
  // Shared memory needs the constructor that records the handle and offset. The offset is only
  // stored, not added to data, so data must already point at the first luma byte.
  if (storage_type == STORAGE_SHMEM) {
    frame = new VideoFrame(format, storage_type, coded_size, visible_rect, natural_size,
                           timestamp, handle, data_offset);
  } else {
    frame = new VideoFrame(format, storage_type, coded_size, visible_rect, natural_size,
                           timestamp);
  }

  frame->strides_[kYPlane] = y_stride;
  frame->data_[kYPlane] = data;
  if (format == PIXEL_FORMAT_I420) {
    frame->strides_[kUPlane] = uv_stride;
    frame->strides_[kVPlane] = uv_stride;
    // U follows Y directly and V follows U. In the 5x5 I420 example, U starts at byte 25 and V at
    // byte 34, which ends exactly at 43.
    frame->data_[kUPlane] = data + y_size;
    frame->data_[kVPlane] = data + y_size + uv_size;
  }
  return frame;
}

// static
scoped_refptr<VideoFrame> VideoFrame::WrapExternalYuvData(VideoPixelFormat format,
                                                          const gfx::Size& coded_size,
                                                          const gfx::Rect& visible_rect,
                                                          const gfx::Size& natural_size,
                                                          int32_t y_stride,
                                                          int32_t u_stride,
                                                          int32_t v_stride,
                                                          uint8_t* y_data,
                                                          uint8_t* u_data,
                                                          uint8_t* v_data,
                                                          base::TimeDelta timestamp) {
  // The three planes may lie in separate buffers. Their pointers and strides are stored as given
  // and the memory is not owned, so the caller must make sure that they cover the coded size and
  // outlive the frame.
  const StorageType storage = STORAGE_UNOWNED_MEMORY;
  if (!IsValidConfig(format, storage, coded_size, visible_rect, natural_size)) {
    LOG(ERROR) << __func__ << " Invalid config."
               << ConfigToString(format, storage, coded_size, visible_rect, natural_size);
    return nullptr;
  }

  scoped_refptr<VideoFrame> frame(
      new VideoFrame(format, storage, coded_size, visible_rect, natural_size, timestamp));
  frame->strides_[kYPlane] = y_stride;
  frame->strides_[kUPlane] = u_stride;
  frame->strides_[kVPlane] = v_stride;
  frame->data_[kYPlane] = y_data;
  frame->data_[kUPlane] = u_data;
  frame->data_[kVPlane] = v_data;
  return frame;
}

// static
scoped_refptr<VideoFrame> VideoFrame::WrapExternalYuvaData(VideoPixelFormat format,
                                                           const gfx::Size& coded_size,
                                                           const gfx::Rect& visible_rect,
                                                           const gfx::Size& natural_size,
                                                           int32_t y_stride,
                                                           int32_t u_stride,
                                                           int32_t v_stride,
                                                           int32_t a_stride,
                                                           uint8_t* y_data,
                                                           uint8_t* u_data,
                                                           uint8_t* v_data,
                                                           uint8_t* a_data,
                                                           base::TimeDelta timestamp) {
  const StorageType storage = STORAGE_UNOWNED_MEMORY;
  if (!IsValidConfig(format, storage, coded_size, visible_rect, natural_size)) {
    LOG(ERROR) << __func__ << " Invalid config."
               << ConfigToString(format, storage, coded_size, visible_rect, natural_size);
    return nullptr;
  }

  // Tested before wrapping, so that a format without alpha does not get an alpha pointer that its
  // plane count would hide.
  if (NumPlanes(format) != 4) {
    LOG(ERROR) << "Expecting Y, U, V and A planes to be present for the video"
               << " format.";
    return nullptr;
  }

  // The configuration passed the same validation a few lines above, so this call returns a frame
  // and the result can be used without a null test.
  scoped_refptr<VideoFrame> frame =
      WrapExternalYuvData(format, coded_size, visible_rect, natural_size, y_stride, u_stride,
                          v_stride, y_data, u_data, v_data, timestamp);
  frame->strides_[kAPlane] = a_stride;
  frame->data_[kAPlane] = a_data;
  return frame;
}

// static
scoped_refptr<VideoFrame> VideoFrame::WrapCVPixelBuffer(CVPixelBufferRef cv_pixel_buffer,
                                                        base::TimeDelta timestamp) {
  // A null reference or an object of another CoreFoundation type is a caller error and aborts,
  // while an unsupported pixel format only returns null.
  CHECK(cv_pixel_buffer);
  CHECK(CFGetTypeID(cv_pixel_buffer) == CVPixelBufferGetTypeID());

  const OSType cv_format = CVPixelBufferGetPixelFormatType(cv_pixel_buffer);
  VideoPixelFormat format;
  switch (cv_format) {
    case kCVPixelFormatType_420YpCbCr8BiPlanarVideoRange:
      format = PIXEL_FORMAT_NV12;
      break;
    case kCVPixelFormatType_420YpCbCr8Planar:
      format = PIXEL_FORMAT_I420;
      break;
    case kCVPixelFormatType_444YpCbCr8:
      format = PIXEL_FORMAT_YV24;
      break;
    default:
      LOG(ERROR) << "CVPixelBuffer format not supported: " << cv_format;
      return nullptr;
  }

  // The buffer itself supplies all three sizes: encoded size as coded size, clean rectangle as
  // visible rectangle and display size as natural size.
  const gfx::Size coded_size(CVImageBufferGetEncodedSize(cv_pixel_buffer));
  const gfx::Rect visible_rect(CVImageBufferGetCleanRect(cv_pixel_buffer));
  const gfx::Size natural_size(CVImageBufferGetDisplaySize(cv_pixel_buffer));
  const StorageType storage = STORAGE_UNOWNED_MEMORY;

  // Validated as mappable storage, which is the stricter case, so the configuration still holds if
  // the frame is changed to STORAGE_OPAQUE below.
  if (!IsValidConfig(format, storage, coded_size, visible_rect, natural_size)) {
    LOG(ERROR) << __func__ << " Invalid config."
               << ConfigToString(format, storage, coded_size, visible_rect, natural_size);
    return nullptr;
  }

  scoped_refptr<VideoFrame> frame(
      new VideoFrame(format, storage, coded_size, visible_rect, natural_size, timestamp));
  // Retaining the buffer lets the caller drop its own reference. The destructor unlocks it before
  // this member gives up the retained reference.
  frame->cv_pixel_buffer_.reset(cv_pixel_buffer, base::scoped_policy::RETAIN);

  // A frame in unowned memory must have readable planes: keep the buffer
  // mapped while the frame lives. A buffer whose planes do not match the
  // format (v308 is one packed plane) or cannot be mapped is offered only
  // through cv_pixel_buffer().
  if (CVPixelBufferGetPlaneCount(cv_pixel_buffer) == NumPlanes(format) &&
      CVPixelBufferLockBaseAddress(cv_pixel_buffer, kCVPixelBufferLock_ReadOnly) ==
          kCVReturnSuccess) {
    // Set immediately after the lock succeeds, so that the destructor balances it even when the
    // loop below gives up on a plane.
    frame->cv_pixel_buffer_locked_ = true;
    for (size_t plane = 0; plane < NumPlanes(format); ++plane) {
      uint8_t* address =
          static_cast<uint8_t*>(CVPixelBufferGetBaseAddressOfPlane(cv_pixel_buffer, plane));
      const size_t bytes_per_row = CVPixelBufferGetBytesPerRowOfPlane(cv_pixel_buffer, plane);
      const size_t plane_rows = CVPixelBufferGetHeightOfPlane(cv_pixel_buffer, plane);
      // Each plane must cover what row_bytes() and rows() promise to readers. For NV12 at
      // 1920x1080, the chroma plane needs at least 1920 bytes per row and 540 rows.
      if (!address || bytes_per_row < static_cast<size_t>(frame->row_bytes(plane)) ||
          plane_rows < static_cast<size_t>(frame->rows(plane))) {
        frame->storage_type_ = STORAGE_OPAQUE;
        break;
      }
      frame->data_[plane] = address;
      frame->strides_[plane] = static_cast<int32_t>(bytes_per_row);
    }
  } else {
    frame->storage_type_ = STORAGE_OPAQUE;
  }
  // The loop may have stored some planes before it met one it could not use. Clearing them all
  // avoids a frame that is half mapped.
  if (!frame->IsMappable()) {
    memset(&frame->strides_, 0, sizeof(frame->strides_));
    memset(&frame->data_, 0, sizeof(frame->data_));
  }
  return frame;
}

// static
scoped_refptr<VideoFrame> VideoFrame::WrapVideoFrame(const scoped_refptr<VideoFrame>& frame,
                                                     VideoPixelFormat format,
                                                     const gfx::Rect& visible_rect,
                                                     const gfx::Size& natural_size) {
  // Texture frames have no planes to share.
  CHECK(!frame->HasTextures());
  // Wrapping may crop the visible area but not enlarge it. A violation aborts, whereas a bad
  // format or configuration returns null.
  CHECK(frame->visible_rect().Contains(visible_rect));

  // Dropping the alpha plane is the one conversion that needs no copy.
  if (format != frame->format() &&
      !(frame->format() == PIXEL_FORMAT_YV12A && format == PIXEL_FORMAT_I420)) {
    LOG(ERROR) << __func__ << " Invalid format conversion."
               << VideoPixelFormatToString(frame->format()) << " to "
               << VideoPixelFormatToString(format);
    return nullptr;
  }

  if (!IsValidConfig(format, frame->storage_type(), frame->coded_size(), visible_rect,
                     natural_size)) {
    LOG(ERROR) << __func__ << " Invalid config."
               << ConfigToString(format, frame->storage_type(), frame->coded_size(),
                                 visible_rect, natural_size);
    return nullptr;
  }

  // The wrapper keeps the source's storage type, coded size and timestamp. Only the format,
  // visible rectangle and natural size can differ.
  scoped_refptr<VideoFrame> wrapping_frame(new VideoFrame(format, frame->storage_type(),
                                                          frame->coded_size(), visible_rect,
                                                          natural_size, frame->timestamp()));
  wrapping_frame->metadata()->MergeMetadataFrom(frame->metadata());

  // The loop uses the new format's plane count, so a YV12A source wrapped as I420 shares its first
  // three planes and leaves alpha out. data() aborts unless the source is mappable.
  for (size_t i = 0; i < NumPlanes(format); ++i) {
    wrapping_frame->strides_[i] = frame->stride(i);
    wrapping_frame->data_[i] = frame->data(i);
  }

  if (frame->storage_type() == STORAGE_SHMEM)
    wrapping_frame->shared_memory_handle_ = frame->shared_memory_handle_;

  return wrapping_frame;
}

// static
scoped_refptr<VideoFrame> VideoFrame::CreateEOSFrame() {
  // The empty sizes pass validation because STORAGE_UNKNOWN is not mappable. PIXEL_FORMAT_UNKNOWN
  // has no geometry, so plane accessors abort on this frame, and consumers have to test
  // END_OF_STREAM before they touch planes.
  scoped_refptr<VideoFrame> frame(new VideoFrame(PIXEL_FORMAT_UNKNOWN, STORAGE_UNKNOWN,
                                                 gfx::Size(), gfx::Rect(), gfx::Size(),
                                                 kNoTimestamp));
  frame->metadata()->SetBoolean(VideoFrameMetadata::END_OF_STREAM, true);
  return frame;
}

// static
scoped_refptr<VideoFrame> VideoFrame::CreateColorFrame(const gfx::Size& size,
                                                       uint8_t y,
                                                       uint8_t u,
                                                       uint8_t v,
                                                       base::TimeDelta timestamp) {
  // The size may be odd: CreateFrame rounds the coded size up, and the visible rectangle keeps the
  // requested size. The memory starts uninitialized and is filled just below.
  scoped_refptr<VideoFrame> frame =
      CreateFrame(PIXEL_FORMAT_YV12, size, gfx::Rect(size), size, timestamp);
  // An invalid size has already been logged by CreateFrame.
  if (frame)
    FillYUV(frame.get(), y, u, v);
  return frame;
}

// static
scoped_refptr<VideoFrame> VideoFrame::CreateBlackFrame(const gfx::Size& size) {
  // Black is zero luma with both chroma values at 0x80, the midpoint of the 8-bit range, which
  // stands for no color.
  const uint8_t kBlackY = 0x00;
  const uint8_t kBlackUV = 0x80;
  const base::TimeDelta kZero;
  return CreateColorFrame(size, kBlackY, kBlackUV, kBlackUV, kZero);
}

// static
scoped_refptr<VideoFrame> VideoFrame::CreateTransparentFrame(const gfx::Size& size) {
  const uint8_t kBlackY = 0x00;
  const uint8_t kBlackUV = 0x00;
  const uint8_t kTransparentA = 0x00;
  const base::TimeDelta kZero;
  // YV12A is chosen because it has an alpha plane, and an alpha of zero makes the frame fully
  // transparent. As in CreateColorFrame, an invalid size yields null.
  scoped_refptr<VideoFrame> frame =
      CreateFrame(PIXEL_FORMAT_YV12A, size, gfx::Rect(size), size, kZero);
  if (frame)
    FillYUVA(frame.get(), kBlackY, kBlackUV, kBlackUV, kTransparentA);
  return frame;
}

bool VideoFrame::IsMappable() const {
  // Reads the current storage type, which WrapCVPixelBuffer can change to STORAGE_OPAQUE after
  // construction.
  return IsStorageTypeMappable(storage_type_);
}

bool VideoFrame::HasTextures() const {
  // Only the first holder is examined, so a texture frame must have its plane 0 mailbox set to be
  // recognized as one.
  return !mailbox_holders_[0].mailbox.IsZero();
}

int VideoFrame::stride(size_t plane) const {
  // Needs a valid plane but not mappable storage; a frame without attached planes returns 0.
  CHECK(IsValidPlane(plane, format_));
  return strides_[plane];
}

int VideoFrame::rows(size_t plane) const {
  // Covers the coded height, not the visible one, and includes the rounding for subsampled planes.
  return Rows(plane, format_, coded_size_.height());
}

int VideoFrame::row_bytes(size_t plane) const {
  return RowBytes(plane, format_, coded_size_.width());
}

const uint8_t* VideoFrame::data(size_t plane) const {
  CHECK(IsValidPlane(plane, format_));
  // Stops callers from using the null plane pointers of texture frames and other opaque frames.
  CHECK(IsMappable());
  return data_[plane];
}

uint8_t* VideoFrame::data(size_t plane) {
  CHECK(IsValidPlane(plane, format_));
  CHECK(IsMappable());
  return data_[plane];
}

const uint8_t* VideoFrame::visible_data(size_t plane) const {
  CHECK(IsValidPlane(plane, format_));
  CHECK(IsMappable());

  // The visible origin is aligned down so that every plane starts on a whole
  // element.
  const gfx::Size alignment = CommonAlignment(format_);
  // For a visible origin of (3, 5) in I420, the offsets become 2 and 4. The Y pointer then skips 4
  // rows and 2 bytes, and the U pointer 2 rows and 1 byte. The pointers can therefore start up to
  // one pixel left of and above the visible rectangle.
  const int offset_x = RoundDown(visible_rect_.x(), alignment.width());
  const int offset_y = RoundDown(visible_rect_.y(), alignment.height());

  const gfx::Size subsample = SampleSize(format_, plane);
  CHECK(offset_x % subsample.width() == 0);
  CHECK(offset_y % subsample.height() == 0);
  return data(plane) + stride(plane) * (offset_y / subsample.height()) +
         BytesPerElement(format_, plane) * (offset_x / subsample.width());
}

uint8_t* VideoFrame::visible_data(size_t plane) {
  // Calls the const overload so that the offset logic exists once. Casting const away is fine
  // because this object is not const.
  return const_cast<uint8_t*>(static_cast<const VideoFrame*>(this)->visible_data(plane));
}

const gpu::MailboxHolder& VideoFrame::mailbox_holder(size_t texture_index) const {
  // Two conditions must hold: the frame carries textures, and the index is one of the format's
  // planes.
  CHECK(HasTextures());
  CHECK(IsValidPlane(texture_index, format_));
  return mailbox_holders_[texture_index];
}

base::SharedMemoryHandle VideoFrame::shared_memory_handle() const {
  return shared_memory_handle_;
}

size_t VideoFrame::shared_memory_offset() const {
  return shared_memory_offset_;
}

gfx::ColorSpace VideoFrame::ColorSpace() const {
  int videoframe_color_space;
  // An explicitly set color space wins, and the metadata is consulted only while the member still
  // has its default value. A metadata value not handled below falls through and returns that
  // default.
  if (color_space_ == gfx::ColorSpace() &&
      metadata()->GetInteger(VideoFrameMetadata::COLOR_SPACE, &videoframe_color_space)) {
    switch (videoframe_color_space) {
      case COLOR_SPACE_JPEG:
        return gfx::ColorSpace::CreateJpeg();
      case COLOR_SPACE_HD_REC709:
        return gfx::ColorSpace::CreateREC709();
      case COLOR_SPACE_SD_REC601:
        return gfx::ColorSpace::CreateREC601();
      default:
        break;
    }
  }
  return color_space_;
}

void VideoFrame::UpdateReleaseSyncToken(SyncTokenClient* client) {
  CHECK(HasTextures());
  // The destructor reads the token under the same lock. The client is called with the lock held,
  // so it must not call back into this method, as base::Lock is not recursive.
  base::AutoLock locker(release_sync_token_lock_);
  // Whoever generated the previous token must be done before ours counts.
  if (release_sync_token_.HasData())
    client->WaitSyncToken(release_sync_token_);
  // Overwrites the previous token. Because that one was waited on first, the single token passed
  // to the release callback also covers the earlier users.
  client->GenerateSyncToken(&release_sync_token_);
}

void VideoFrame::AddDestructionObserver(const base::Closure& callback) {
  // A null callback would otherwise fail only in the destructor, far from the code that added it.
  CHECK(!callback.is_null());
  destruction_observers_.push_back(callback);
}

// Redirects a plane without taking ownership of ptr or freeing the earlier memory. The stride is
// not touched, so a new layout also needs set_stride().
void VideoFrame::set_data(size_t plane, uint8_t* ptr) {
  CHECK(IsValidPlane(plane, format_));
  CHECK(ptr);
  data_[plane] = ptr;
}

void VideoFrame::set_stride(size_t plane, int stride) {
  CHECK(IsValidPlane(plane, format_));
  // Strides must be positive, so bottom-up images with a negative stride cannot be described this
  // way.
  CHECK_GT(stride, 0);
  strides_[plane] = stride;
}

// static
void VideoFrame::HashFrameForTesting(base::MD5Context* context,
                                     const scoped_refptr<VideoFrame>& frame) {
  CHECK(context);
  for (size_t plane = 0; plane < NumPlanes(frame->format()); ++plane) {
    // Hashes row by row and only row_bytes() of each row, so the undefined stride padding stays
    // out and equal pictures with different strides give the same digest. The whole coded area is
    // included, even outside the visible rectangle, and the frame must be mappable.
    for (int row = 0; row < frame->rows(plane); ++row) {
      base::MD5Update(
          context, base::StringPiece(reinterpret_cast<const char*>(frame->data(plane) +
                                                                   frame->stride(plane) * row),
                                     frame->row_bytes(plane)));
    }
  }
}

}  // namespace media
