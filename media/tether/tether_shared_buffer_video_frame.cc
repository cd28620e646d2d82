/*
 * Builds three-plane video frames on top of one mapped shared buffer, either newly allocated or
 * handed in together with a plane layout. Both ways run through Create, which checks config,
 * handle and layout before it constructs the frame and then has Init map the buffer and point the
 * planes into it. The frame owns handle and mapping until its last reference goes, when the
 * destructor gives the handle to the done callback if one was set.
 */
#include "media/tether/tether_shared_buffer_video_frame.h"

#include <algorithm>
#include <utility>

#include "base/logging.h"

namespace media {

namespace {

constexpr size_t kPlanes = 3;

// Each plane's rows fit its stride, and the planes lie inside the mapping
// without overlap.
bool LayoutFits(VideoPixelFormat format,
                const gfx::Size& coded_size,
                uint64_t mapped_size,
                const int32_t strides[kPlanes],
                const uint64_t offsets[kPlanes]) {
  // Comes first because the loop below asks for the row sizes of planes 0 to 2, which a format
  // with fewer planes does not have.
  if (VideoFrame::NumPlanes(format) != kPlanes)
    return false;
  uint64_t begin[kPlanes];
  uint64_t end[kPlanes];
  for (size_t i = 0; i < kPlanes; ++i) {
    if (strides[i] <= 0 ||
        static_cast<size_t>(strides[i]) < VideoFrame::RowBytes(i, format, coded_size.width())) {
      return false;
    }
    // Widened to 64 bits before multiplying: a stride of 65536 with 65536 rows would wrap to 0 in
    // 32 bits and pass. The last row counts a full stride too.
    const uint64_t size =
        static_cast<uint64_t>(strides[i]) * VideoFrame::Rows(i, format, coded_size.height());
    // Testing the offset first keeps the subtraction from wrapping. With 24 bytes mapped, offset
    // 21 leaves 3, too few for a 4-byte plane.
    if (offsets[i] > mapped_size || size > mapped_size - offsets[i])
      return false;
    begin[i] = offsets[i];
    end[i] = offsets[i] + size;
  }
  for (size_t i = 0; i < kPlanes; ++i) {
    for (size_t j = i + 1; j < kPlanes; ++j) {
      // The ranges are half-open, so planes may touch: with Y in [0, 16), U may start at 16 but
      // not at 15.
      if (begin[i] < end[j] && begin[j] < end[i])
        return false;
    }
  }
  return true;
}

}  // namespace

// static
scoped_refptr<TetherSharedBufferVideoFrame> TetherSharedBufferVideoFrame::CreateDefaultI420(
    const gfx::Size& dimensions,
    base::TimeDelta timestamp) {
  const VideoPixelFormat format = PIXEL_FORMAT_I420;
  const gfx::Size coded_size = DetermineAlignedSize(format, dimensions);
  const gfx::Rect visible_rect(dimensions);
  if (!IsValidConfig(format, STORAGE_TETHER_SHARED_BUFFER, coded_size, visible_rect,
                     dimensions)) {
    LOG(ERROR) << __func__ << " Invalid config. "
               << ConfigToString(format, STORAGE_TETHER_SHARED_BUFFER, dimensions, visible_rect,
                                 dimensions);
    return nullptr;
  }
  const size_t allocation_size = AllocationSize(format, coded_size);
  tether::ScopedSharedBufferHandle handle = tether::SharedBufferHandle::Create(allocation_size);
  if (!handle.is_valid())
    return nullptr;
  // With odd sides the halved strides and area * 5 / 4 below would round down. For 9 x 5 coded as
  // 10 x 6 the area is 60, so U starts at 60 and V at 75.
  CHECK((coded_size.width() % 2 == 0) && (coded_size.height() % 2 == 0));
  const uint64_t area = static_cast<uint64_t>(coded_size.width()) * coded_size.height();
  return Create(format, coded_size, visible_rect, dimensions, std::move(handle), allocation_size,
                0, area, area * 5 / 4, coded_size.width(), coded_size.width() / 2,
                coded_size.width() / 2, timestamp);
}

// static
scoped_refptr<TetherSharedBufferVideoFrame> TetherSharedBufferVideoFrame::Create(
    VideoPixelFormat format,
    const gfx::Size& coded_size,
    const gfx::Rect& visible_rect,
    const gfx::Size& natural_size,
    tether::ScopedSharedBufferHandle handle,
    uint64_t mapped_size,
    uint64_t y_offset,
    uint64_t u_offset,
    uint64_t v_offset,
    int32_t y_stride,
    int32_t u_stride,
    int32_t v_stride,
    base::TimeDelta timestamp) {
  if (!IsValidConfig(format, STORAGE_TETHER_SHARED_BUFFER, coded_size, visible_rect,
                     natural_size)) {
    LOG(ERROR) << __func__ << " Invalid config. "
               << ConfigToString(format, STORAGE_TETHER_SHARED_BUFFER, coded_size, visible_rect,
                                 natural_size);
    return nullptr;
  }
  const int32_t strides[kPlanes] = {y_stride, u_stride, v_stride};
  const uint64_t offsets[kPlanes] = {y_offset, u_offset, v_offset};
  if (!handle.is_valid() || !LayoutFits(format, coded_size, mapped_size, strides, offsets))
    return nullptr;

  scoped_refptr<TetherSharedBufferVideoFrame> frame(new TetherSharedBufferVideoFrame(
      format, coded_size, visible_rect, natural_size, std::move(handle), mapped_size, timestamp));
  // On failure the reference drops the half-built frame. No done callback can have been set yet,
  // so the handle is simply closed.
  if (!frame->Init(strides, offsets))
    return nullptr;
  return frame;
}

TetherSharedBufferVideoFrame::TetherSharedBufferVideoFrame(
    VideoPixelFormat format,
    const gfx::Size& coded_size,
    const gfx::Rect& visible_rect,
    const gfx::Size& natural_size,
    tether::ScopedSharedBufferHandle handle,
    uint64_t mapped_size,
    base::TimeDelta timestamp)
    : VideoFrame(format,
                 STORAGE_TETHER_SHARED_BUFFER,
                 coded_size,
                 visible_rect,
                 natural_size,
                 timestamp),
      shared_buffer_handle_(std::move(handle)),
      shared_buffer_size_(mapped_size) {
  CHECK(shared_buffer_handle_.is_valid());
}

TetherSharedBufferVideoFrame::~TetherSharedBufferVideoFrame() {
  if (!tether_shared_buffer_done_cb_.is_null()) {
    // Moving the handle out makes the callback its owner; without a callback the member closes it.
    tether_shared_buffer_done_cb_.Run(std::move(shared_buffer_handle_),
                                      static_cast<size_t>(shared_buffer_size_));
  }
  tether_shared_buffer_done_cb_.Reset();
  shared_buffer_mapping_.reset();
}

// Adds the offsets to the base without checking them, so they must already have passed LayoutFits
// against the same mapped size.
bool TetherSharedBufferVideoFrame::Init(const int32_t strides[3], const uint64_t offsets[3]) {
  CHECK(!shared_buffer_mapping_);
  shared_buffer_mapping_ = shared_buffer_handle_->Map(shared_buffer_size_);
  if (!shared_buffer_mapping_)
    return false;
  uint8_t* base = static_cast<uint8_t*>(shared_buffer_mapping_.get());
  for (size_t i = 0; i < kPlanes; ++i) {
    set_stride(i, strides[i]);
    offsets_[i] = offsets[i];
    set_data(i, base + offsets[i]);
  }
  return true;
}

uint64_t TetherSharedBufferVideoFrame::PlaneOffset(size_t plane) const {
  CHECK(IsValidPlane(plane, format()));
  return offsets_[plane];
}

}  // namespace media
