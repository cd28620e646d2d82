#ifndef MEDIA_BASE_VIDEO_FRAME_H_
#define MEDIA_BASE_VIDEO_FRAME_H_

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "base/callback.h"
#include "base/mac/scoped_cftyperef.h"
#include "base/macros.h"
#include "base/md5.h"
#include "base/memory/ref_counted.h"
#include "base/memory/shared_memory_handle.h"
#include "base/synchronization/lock.h"
#include "base/time/time.h"
#include "gpu/command_buffer/common/mailbox_holder.h"
#include "gpu/command_buffer/common/sync_token.h"
#include "media/base/video_frame_metadata.h"
#include "media/base/video_types.h"
#include "platform/core_video/core_video.h"
#include "ui/gfx/color_space.h"
#include "ui/gfx/geometry/rect.h"
#include "ui/gfx/geometry/size.h"

namespace media {

// A decoded or wrapped picture: format, sizes, up to four planes (or GPU
// mailboxes), a timestamp and metadata. Made only through the factories below
// and shared by reference counting; observers and release callbacks run on
// the thread that drops the last reference.
class VideoFrame : public base::RefCountedThreadSafe<VideoFrame> {
 public:
  enum {
    kFrameSizeAlignment = 16,
    kFrameSizePadding = 16,
    kFrameAddressAlignment = 32,
  };

  enum {
    kMaxPlanes = 4,

    kYPlane = 0,
    kARGBPlane = kYPlane,
    kUPlane = 1,
    kUVPlane = kUPlane,
    kVPlane = 2,
    kAPlane = 3,
  };

  // Where the pixels live. The values are fixed; 5 is unused.
  enum StorageType {
    STORAGE_UNKNOWN = 0,
    STORAGE_OPAQUE = 1,          // GPU textures named by mailboxes.
    STORAGE_UNOWNED_MEMORY = 2,  // Caller-owned memory kept alive by the caller.
    STORAGE_OWNED_MEMORY = 3,    // One block the frame allocated and frees.
    STORAGE_SHMEM = 4,           // A shared-memory region.
    STORAGE_TETHER_SHARED_BUFFER = 6,  // An IPC shared buffer (a subclass).
    STORAGE_LAST = STORAGE_TETHER_SHARED_BUFFER,
  };

  // Reaches the GPU context of whoever consumed the frame's textures.
  class SyncTokenClient {
   public:
    SyncTokenClient() {}
    virtual void GenerateSyncToken(gpu::SyncToken* sync_token) = 0;
    virtual void WaitSyncToken(const gpu::SyncToken& sync_token) = 0;

   protected:
    virtual ~SyncTokenClient() {}

    DISALLOW_COPY_AND_ASSIGN(SyncTokenClient);
  };

  // Runs once at destruction with the release sync token.
  typedef base::Callback<void(const gpu::SyncToken&)> ReleaseMailboxCB;

  // Size limits of every mappable frame.
  static constexpr int kMaxDimension = (1 << 15) - 1;  // 32767
  static constexpr int kMaxCanvas = 1 << 28;           // 16384 x 16384

  static bool IsValidConfig(VideoPixelFormat format,
                            StorageType storage_type,
                            const gfx::Size& coded_size,
                            const gfx::Rect& visible_rect,
                            const gfx::Size& natural_size);

  // Allocates a frame in owned memory; the pixels are not initialised. Null
  // (with an ERROR line) for a format that is not planar YUV or a bad config.
  static scoped_refptr<VideoFrame> CreateFrame(VideoPixelFormat format,
                                               const gfx::Size& coded_size,
                                               const gfx::Rect& visible_rect,
                                               const gfx::Size& natural_size,
                                               base::TimeDelta timestamp);

  // As CreateFrame, with every allocated byte set to 0.
  static scoped_refptr<VideoFrame> CreateZeroInitializedFrame(
      VideoPixelFormat format,
      const gfx::Size& coded_size,
      const gfx::Rect& visible_rect,
      const gfx::Size& natural_size,
      base::TimeDelta timestamp);

  // Room for a library that reads and writes whole vectors past the coded
  // area (FFmpeg's picture buffers): every plane holds the rows and columns
  // of |size| (at least the coded size), its stride and start are multiples
  // of |alignment| (a power of two; strides stay multiples of
  // kFrameSizeAlignment too) and |tail| spare bytes follow it. An alignment
  // of 0 asks for nothing beyond the frame's own layout.
  struct Padding {
    gfx::Size size;
    size_t alignment = 0;
    size_t tail = 0;

    bool operator==(const Padding& other) const {
      return size == other.size && alignment == other.alignment && tail == other.tail;
    }
    bool operator!=(const Padding& other) const { return !(*this == other); }
  };

  // As CreateZeroInitializedFrame, laid out with |padding| instead of the
  // frame's own stride and row rounding. Null (with an ERROR line) when
  // |padding| is not a power-of-two alignment of at most 4096, a tail of at
  // most 4096 bytes and a size at most 4096 beyond the coded size (itself
  // within the limits above) on either side.
  static scoped_refptr<VideoFrame> CreateZeroInitializedPaddedFrame(
      VideoPixelFormat format,
      const gfx::Size& coded_size,
      const gfx::Rect& visible_rect,
      const gfx::Size& natural_size,
      base::TimeDelta timestamp,
      const Padding& padding);

  // Wraps GPU textures; |mailbox_holders| has kMaxPlanes entries and
  // |mailbox_release_cb| may be null.
  static scoped_refptr<VideoFrame> WrapNativeTextures(
      VideoPixelFormat format,
      const gpu::MailboxHolder (&mailbox_holders)[kMaxPlanes],
      const ReleaseMailboxCB& mailbox_release_cb,
      const gfx::Size& coded_size,
      const gfx::Rect& visible_rect,
      const gfx::Size& natural_size,
      base::TimeDelta timestamp);

  // Wraps one caller-owned I420 or Y16 buffer of |data_size| bytes, which
  // must cover the packed layout of |coded_size|.
  static scoped_refptr<VideoFrame> WrapExternalData(VideoPixelFormat format,
                                                    const gfx::Size& coded_size,
                                                    const gfx::Rect& visible_rect,
                                                    const gfx::Size& natural_size,
                                                    uint8_t* data,
                                                    size_t data_size,
                                                    base::TimeDelta timestamp);

  // As WrapExternalData in any mappable storage; a STORAGE_SHMEM frame
  // records |handle| and |data_offset|.
  static scoped_refptr<VideoFrame> WrapExternalStorage(VideoPixelFormat format,
                                                       StorageType storage_type,
                                                       const gfx::Size& coded_size,
                                                       const gfx::Rect& visible_rect,
                                                       const gfx::Size& natural_size,
                                                       uint8_t* data,
                                                       size_t data_size,
                                                       base::TimeDelta timestamp,
                                                       base::SharedMemoryHandle handle,
                                                       size_t data_offset);

  // Wraps three caller-owned planes.
  static scoped_refptr<VideoFrame> WrapExternalYuvData(VideoPixelFormat format,
                                                       const gfx::Size& coded_size,
                                                       const gfx::Rect& visible_rect,
                                                       const gfx::Size& natural_size,
                                                       int32_t y_stride,
                                                       int32_t u_stride,
                                                       int32_t v_stride,
                                                       uint8_t* y_data,
                                                       uint8_t* u_data,
                                                       uint8_t* v_data,
                                                       base::TimeDelta timestamp);

  // Wraps four caller-owned planes; only YV12A has four.
  static scoped_refptr<VideoFrame> WrapExternalYuvaData(VideoPixelFormat format,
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
                                                        base::TimeDelta timestamp);

  // Wraps a CoreVideo pixel buffer of a supported format, keeping it
  // retained and its planes mapped for the frame's lifetime.
  static scoped_refptr<VideoFrame> WrapCVPixelBuffer(CVPixelBufferRef cv_pixel_buffer,
                                                     base::TimeDelta timestamp);

  // Shows part of |frame|'s planes without copying. The wrapper holds no
  // reference to |frame|: keep it alive, e.g. with a destruction observer.
  static scoped_refptr<VideoFrame> WrapVideoFrame(const scoped_refptr<VideoFrame>& frame,
                                                  VideoPixelFormat format,
                                                  const gfx::Rect& visible_rect,
                                                  const gfx::Size& natural_size);

  // The end-of-stream marker: its metadata has END_OF_STREAM set.
  static scoped_refptr<VideoFrame> CreateEOSFrame();

  // A YV12 frame filled with one colour.
  static scoped_refptr<VideoFrame> CreateColorFrame(const gfx::Size& size,
                                                    uint8_t y,
                                                    uint8_t u,
                                                    uint8_t v,
                                                    base::TimeDelta timestamp);

  // A black YV12 frame with timestamp 0.
  static scoped_refptr<VideoFrame> CreateBlackFrame(const gfx::Size& size);

  // A fully transparent YV12A frame with timestamp 0.
  static scoped_refptr<VideoFrame> CreateTransparentFrame(const gfx::Size& size);

  // Plane geometry of a format.
  static size_t NumPlanes(VideoPixelFormat format);
  static bool IsValidPlane(size_t plane, VideoPixelFormat format);
  // Pixels covered by one element of |plane|.
  static gfx::Size SampleSize(VideoPixelFormat format, size_t plane);
  static int BytesPerElement(VideoPixelFormat format, size_t plane);
  static size_t Columns(size_t plane, VideoPixelFormat format, int width);
  static size_t Rows(size_t plane, VideoPixelFormat format, int height);
  static size_t RowBytes(size_t plane, VideoPixelFormat format, int width);
  // Width in bytes, height in rows.
  static gfx::Size PlaneSize(VideoPixelFormat format,
                             size_t plane,
                             const gfx::Size& coded_size);
  // Bytes of a tightly packed frame of |coded_size|.
  static size_t AllocationSize(VideoPixelFormat format, const gfx::Size& coded_size);
  static gfx::Size CommonAlignment(VideoPixelFormat format);
  static gfx::Size DetermineAlignedSize(VideoPixelFormat format, const gfx::Size& size);

  static bool IsStorageTypeMappable(StorageType storage_type);

  static std::string ConfigToString(VideoPixelFormat format,
                                    StorageType storage_type,
                                    const gfx::Size& coded_size,
                                    const gfx::Rect& visible_rect,
                                    const gfx::Size& natural_size);

  // Feeds the hashed bytes of every row of every plane into |context|.
  static void HashFrameForTesting(base::MD5Context* context,
                                  const scoped_refptr<VideoFrame>& frame);

  bool IsMappable() const;
  bool HasTextures() const;

  VideoPixelFormat format() const { return format_; }
  StorageType storage_type() const { return storage_type_; }
  const gfx::Size& coded_size() const { return coded_size_; }
  const gfx::Rect& visible_rect() const { return visible_rect_; }
  const gfx::Size& natural_size() const { return natural_size_; }

  int stride(size_t plane) const;
  // Rows and bytes per row of |plane| for the coded size.
  int rows(size_t plane) const;
  int row_bytes(size_t plane) const;

  // Plane pointers; the frame must be mappable.
  const uint8_t* data(size_t plane) const;
  uint8_t* data(size_t plane);
  // The first element of the visible area, aligned down to the format's
  // common alignment.
  const uint8_t* visible_data(size_t plane) const;
  uint8_t* visible_data(size_t plane);

  const gpu::MailboxHolder& mailbox_holder(size_t texture_index) const;

  base::SharedMemoryHandle shared_memory_handle() const;
  size_t shared_memory_offset() const;

  // The pixel buffer a WrapCVPixelBuffer frame keeps alive; null otherwise.
  CVPixelBufferRef cv_pixel_buffer() const { return cv_pixel_buffer_.get(); }

  gfx::ColorSpace ColorSpace() const;
  void set_color_space(const gfx::ColorSpace& color_space) { color_space_ = color_space; }

  const VideoFrameMetadata* metadata() const { return &metadata_; }
  VideoFrameMetadata* metadata() { return &metadata_; }

  base::TimeDelta timestamp() const { return timestamp_; }
  void set_timestamp(base::TimeDelta timestamp) { timestamp_ = timestamp; }

  // Replaces the release sync token with one generated by |client|, first
  // waiting on the previous one. Texture frames only.
  void UpdateReleaseSyncToken(SyncTokenClient* client);

  // Runs |callback| at destruction, after earlier observers.
  void AddDestructionObserver(const base::Closure& callback);

  int unique_id() const { return unique_id_; }

 protected:
  friend class base::RefCountedThreadSafe<VideoFrame>;

  VideoFrame(VideoPixelFormat format,
             StorageType storage_type,
             const gfx::Size& coded_size,
             const gfx::Rect& visible_rect,
             const gfx::Size& natural_size,
             base::TimeDelta timestamp);
  VideoFrame(VideoPixelFormat format,
             StorageType storage_type,
             const gfx::Size& coded_size,
             const gfx::Rect& visible_rect,
             const gfx::Size& natural_size,
             base::TimeDelta timestamp,
             base::SharedMemoryHandle handle,
             size_t shared_memory_offset);
  virtual ~VideoFrame();

  // For subclasses that lay out their own planes.
  void set_data(size_t plane, uint8_t* ptr);
  void set_stride(size_t plane, int stride);

 private:
  static scoped_refptr<VideoFrame> CreateFrameInternal(VideoPixelFormat format,
                                                       const gfx::Size& coded_size,
                                                       const gfx::Rect& visible_rect,
                                                       const gfx::Size& natural_size,
                                                       base::TimeDelta timestamp,
                                                       bool zero_initialize_memory,
                                                       const Padding& padding);

  void AllocateYUV(bool zero_initialize_memory, const Padding& padding);

  const VideoPixelFormat format_;
  StorageType storage_type_;
  const gfx::Size coded_size_;
  const gfx::Rect visible_rect_;
  const gfx::Size natural_size_;

  int32_t strides_[kMaxPlanes];
  uint8_t* data_[kMaxPlanes];

  gpu::MailboxHolder mailbox_holders_[kMaxPlanes];
  ReleaseMailboxCB mailbox_release_cb_;

  base::SharedMemoryHandle shared_memory_handle_;
  size_t shared_memory_offset_;

  base::ScopedCFTypeRef<CVPixelBufferRef> cv_pixel_buffer_;
  // Whether the frame holds a read lock on |cv_pixel_buffer_|'s planes.
  bool cv_pixel_buffer_locked_ = false;

  std::vector<base::Closure> destruction_observers_;

  base::TimeDelta timestamp_;

  base::Lock release_sync_token_lock_;
  gpu::SyncToken release_sync_token_;

  VideoFrameMetadata metadata_;

  const int unique_id_;

  gfx::ColorSpace color_space_;

  DISALLOW_IMPLICIT_CONSTRUCTORS(VideoFrame);
};

}  // namespace media

#endif  // MEDIA_BASE_VIDEO_FRAME_H_
