#include "media/tether/services/tether_cdm_allocator.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "base/bind.h"
#include "base/callback.h"
#include "base/logging.h"
#include "base/time/time.h"
#include "media/cdm/cdm_helpers.h"
#include "media/tether/tether_shared_buffer_video_frame.h"
#include "ui/gfx/geometry/rect.h"

namespace media {

namespace {

// Idle buffers kept before a new allocation frees the smallest of them.
constexpr size_t kMaxAvailableBuffers = 3;

// Slack on each new buffer, so a slightly larger next request can reuse it.
constexpr size_t kBufferPadding = 512;

using ReturnBufferCB = base::Callback<void(tether::ScopedSharedBufferHandle buffer, size_t size)>;

// A cdm::Buffer over the whole of one shared buffer, mapped for its life.
class TetherCdmBuffer : public cdm::Buffer {
 public:
  // Null when the buffer cannot be mapped; the memory is then freed.
  static TetherCdmBuffer* Create(tether::ScopedSharedBufferHandle buffer,
                                 size_t capacity,
                                 const ReturnBufferCB& return_buffer_cb) {
    DCHECK(buffer.is_valid());
    DCHECK(!return_buffer_cb.is_null());
    DCHECK(capacity <= std::numeric_limits<uint32_t>::max());
    tether::ScopedSharedBufferMapping mapping = buffer->Map(capacity);
    if (!mapping)
      return nullptr;
    return new TetherCdmBuffer(std::move(buffer), std::move(mapping),
                               static_cast<uint32_t>(capacity), return_buffer_cb);
  }

  TetherCdmBuffer(const TetherCdmBuffer&) = delete;
  TetherCdmBuffer& operator=(const TetherCdmBuffer&) = delete;

  // cdm::Buffer:
  void Destroy() override {
    mapping_.reset();
    if (buffer_.is_valid())
      return_buffer_cb_.Run(std::move(buffer_), capacity_);
    delete this;
  }
  uint32_t Capacity() const override { return capacity_; }
  uint8_t* Data() override { return static_cast<uint8_t*>(mapping_.get()); }
  void SetSize(uint32_t size) override {
    // The size comes from the library: a size past the end is refused.
    if (size <= Capacity())
      size_ = size;
  }
  uint32_t Size() const override { return size_; }

  const tether::ScopedSharedBufferHandle& handle() const { return buffer_; }

  // Hands the memory on; Destroy() then frees nothing.
  tether::ScopedSharedBufferHandle TakeHandle() { return std::move(buffer_); }

 private:
  TetherCdmBuffer(tether::ScopedSharedBufferHandle buffer,
                  tether::ScopedSharedBufferMapping mapping,
                  uint32_t capacity,
                  const ReturnBufferCB& return_buffer_cb)
      : buffer_(std::move(buffer)),
        return_buffer_cb_(return_buffer_cb),
        mapping_(std::move(mapping)),
        capacity_(capacity) {}

  ~TetherCdmBuffer() override { DCHECK(!buffer_.is_valid()); }

  tether::ScopedSharedBufferHandle buffer_;
  ReturnBufferCB return_buffer_cb_;
  tether::ScopedSharedBufferMapping mapping_;
  const uint32_t capacity_;
  uint32_t size_ = 0;
};

// A CDM frame that becomes a shared-buffer video frame over its buffer's
// memory, which goes back to the allocator when that frame dies.
class TetherCdmVideoFrame : public VideoFrameImpl {
 public:
  explicit TetherCdmVideoFrame(const ReturnBufferCB& return_buffer_cb)
      : return_buffer_cb_(return_buffer_cb) {}

  scoped_refptr<media::VideoFrame> TransformToVideoFrame(gfx::Size natural_size) override {
    // What the library left in the frame is not trusted: no buffer, an
    // unknown format or a layout that does not fit gives no frame.
    TetherCdmBuffer* buffer = static_cast<TetherCdmBuffer*>(ReleaseFrameBuffer());
    if (!buffer)
      return nullptr;
    const uint64_t buffer_size = buffer->Size();
    tether::ScopedSharedBufferHandle handle = buffer->TakeHandle();
    buffer->Destroy();

    const VideoPixelFormat format = ToMediaVideoFormat(Format());
    if (format == PIXEL_FORMAT_UNKNOWN)
      return nullptr;
    const gfx::Size size(std::max(0, Size().width), std::max(0, Size().height));
    scoped_refptr<TetherSharedBufferVideoFrame> frame = TetherSharedBufferVideoFrame::Create(
        format, size, gfx::Rect(size), natural_size, std::move(handle), buffer_size,
        PlaneOffset(cdm::kYPlane), PlaneOffset(cdm::kUPlane), PlaneOffset(cdm::kVPlane),
        StrideOf(cdm::kYPlane), StrideOf(cdm::kUPlane), StrideOf(cdm::kVPlane),
        base::TimeDelta::FromMicroseconds(Timestamp()));
    if (frame)
      frame->SetTetherSharedBufferDoneCB(return_buffer_cb_);
    return frame;
  }

 private:
  // A stride past int32 would turn negative; the frame refuses that.
  int32_t StrideOf(cdm::VideoPlane plane) {
    const uint32_t stride = Stride(plane);
    return stride > static_cast<uint32_t>(std::numeric_limits<int32_t>::max())
               ? -1
               : static_cast<int32_t>(stride);
  }

  ReturnBufferCB return_buffer_cb_;
};

}  // namespace

TetherCdmAllocator::TetherCdmAllocator() : weak_ptr_factory_(this) {}

TetherCdmAllocator::~TetherCdmAllocator() = default;

cdm::Buffer* TetherCdmAllocator::CreateCdmBuffer(size_t capacity) {
  DCHECK(thread_checker_.CalledOnValidThread());
  if (!capacity)
    return nullptr;

  // The smallest idle buffer that is large enough, the earliest returned
  // among equals.
  tether::ScopedSharedBufferHandle buffer;
  auto found = available_buffers_.lower_bound(capacity);
  if (found != available_buffers_.end()) {
    capacity = found->first;
    buffer = std::move(found->second);
    available_buffers_.erase(found);
  } else {
    buffer = AllocateNewBuffer(&capacity);
    if (!buffer.is_valid())
      return nullptr;
  }
  return TetherCdmBuffer::Create(std::move(buffer), capacity,
                                 base::Bind(&TetherCdmAllocator::AddBufferToAvailableMap,
                                            weak_ptr_factory_.GetWeakPtr()));
}

std::unique_ptr<VideoFrameImpl> TetherCdmAllocator::CreateCdmVideoFrame() {
  DCHECK(thread_checker_.CalledOnValidThread());
  return std::make_unique<TetherCdmVideoFrame>(base::Bind(
      &TetherCdmAllocator::AddBufferToAvailableMap, weak_ptr_factory_.GetWeakPtr()));
}

tether::ScopedSharedBufferHandle TetherCdmAllocator::AllocateNewBuffer(size_t* capacity) {
  DCHECK(thread_checker_.CalledOnValidThread());
  // The request comes from the library: one whose padded size does not fit
  // a buffer's 32-bit capacity is refused rather than trusted.
  if (*capacity > std::numeric_limits<uint32_t>::max() - kBufferPadding)
    return tether::ScopedSharedBufferHandle();

  if (available_buffers_.size() >= kMaxAvailableBuffers)
    available_buffers_.erase(available_buffers_.begin());

  const size_t requested_capacity = *capacity + kBufferPadding;
  tether::ScopedSharedBufferHandle buffer =
      tether::SharedBufferHandle::Create(requested_capacity);
  if (buffer.is_valid())
    *capacity = requested_capacity;
  return buffer;
}

void TetherCdmAllocator::AddBufferToAvailableMap(tether::ScopedSharedBufferHandle buffer,
                                                 size_t capacity) {
  DCHECK(thread_checker_.CalledOnValidThread());
  available_buffers_.emplace(capacity, std::move(buffer));
}

TetherHandle TetherCdmAllocator::GetHandleForTesting(cdm::Buffer* buffer) {
  return static_cast<TetherCdmBuffer*>(buffer)->handle()->value();
}

size_t TetherCdmAllocator::GetAvailableBufferCountForTesting() {
  return available_buffers_.size();
}

}  // namespace media
