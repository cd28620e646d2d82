/*
 * Implements pixel buffers in plain memory, as reference-counted objects made of one or more
 * planes. A buffer either allocates zeroed planes itself or wraps planes the caller supplies, and
 * the destructor gives back each kind in its own way. Calls that take a buffer first put it
 * through one type check, which aborts on null or on another kind of object. Plane addresses are
 * handed out only while the lock count is above zero, and attachments sit in a map with its own
 * mutex.
 */
#include "platform/core_video/core_video.h"

#include <stdlib.h>

#include <atomic>
#include <map>
#include <mutex>
#include <vector>

#include "platform/core_foundation/core_foundation_internal.h"

// CVPixelBufferCreate lists its blocks in owned_blocks and sets no callback;
// CVPixelBufferCreateWithPlanarBytes leaves owned_blocks empty and stores the caller's callback,
// which may be null. Sizes, format and planes are set before the buffer is handed out and don't
// change afterwards, so the getters read them without a lock.
struct __CVBuffer : __CFObject {
  struct Plane {
    void* base_address;
    size_t width;
    size_t height;
    size_t bytes_per_row;
  };
  struct Attachment {
    // Holds one reference, taken in CVBufferSetAttachment and given up on replacement or in the
    // destructor.
    CFTypeRef value;
    CVAttachmentMode mode;
  };

  ~__CVBuffer() override {
    for (auto& entry : attachments)
      CFRelease(entry.second.value);
    if (release_callback) {
      // The callback takes a bare array of plane addresses, so one is built here; it lives only as
      // long as the call.
      std::vector<const void*> addresses;
      for (const Plane& plane : planes)
        addresses.push_back(plane.base_address);
      release_callback(release_ref_con, data_ptr, data_size, planes.size(), addresses.data());
    }
    // Empty for wrapped planes, so the caller's memory is not freed here.
    for (void* block : owned_blocks)
      free(block);
  }

  CFTypeID type_id() const override { return CVPixelBufferGetTypeID(); }

  size_t width = 0;
  size_t height = 0;
  OSType format = 0;
  std::vector<Plane> planes;

  void* data_ptr = nullptr;
  size_t data_size = 0;
  CVPixelBufferReleasePlanarBytesCallback release_callback = nullptr;
  void* release_ref_con = nullptr;
  std::vector<void*> owned_blocks;

  // Locks not yet undone. Nobody waits on this count; it only decides whether plane addresses are
  // given out.
  std::atomic<int> lock_count{0};

  std::mutex attachments_lock;
  std::map<CFStringRef, Attachment> attachments;
};

namespace {

// Null is tested first, so CFGetTypeID is not called on it, and it aborts too.
__CVBuffer* ToBuffer(CVBufferRef buffer) {
  if (!buffer || CFGetTypeID(buffer) != CVPixelBufferGetTypeID())
    abort();  // The framework crashes on a foreign object as well.
  return buffer;
}

// Plane layouts of the formats CVPixelBufferCreate allocates.
struct PlaneLayout {
  // Array entries from count on are 0 and must not be used, as dividing by them would fail.
  size_t count;
  // Per plane: divisors of width and height (rounding up), bytes per element.
  size_t width_divisor[3];
  size_t height_divisor[3];
  size_t bytes_per_element[3];
};

// The framework's own limit on a side.
constexpr size_t kMaxSide = 1 << 16;

// Returns false for a format not listed, leaving |layout| unset; both create functions then refuse
// the format.
bool LayoutOf(OSType format, PlaneLayout* layout) {
  switch (format) {
    case kCVPixelFormatType_420YpCbCr8Planar:
      *layout = {3, {1, 2, 2}, {1, 2, 2}, {1, 1, 1}};
      return true;
    // The second plane holds Cb and Cr side by side: half as many elements per row, of 2 bytes
    // each.
    case kCVPixelFormatType_420YpCbCr8BiPlanarVideoRange:
      *layout = {2, {1, 2, 0}, {1, 2, 0}, {1, 2, 0}};
      return true;
    case kCVPixelFormatType_444YpCbCr8:
      // Packed Cr Y Cb in one plane.
      *layout = {1, {1, 0, 0}, {1, 0, 0}, {3, 0, 0}};
      return true;
    case kCVPixelFormatType_32BGRA:
      *layout = {1, {1, 0, 0}, {1, 0, 0}, {4, 0, 0}};
      return true;
  }
  return false;
}

}  // namespace

CFTypeID CVPixelBufferGetTypeID() {
  // Registered once, on the first call, so that all buffers share the id that ToBuffer compares
  // with.
  static const CFTypeID id = __CFRuntimeRegisterTypeID();
  return id;
}

CVReturn CVPixelBufferCreate(CFAllocatorRef /* allocator */,
                             size_t width,
                             size_t height,
                             OSType pixel_format_type,
                             CFDictionaryRef /* pixel_buffer_attributes */,
                             CVPixelBufferRef* pixel_buffer_out) {
  if (!pixel_buffer_out)
    return kCVReturnInvalidArgument;
  *pixel_buffer_out = nullptr;
  PlaneLayout layout;
  if (!LayoutOf(pixel_format_type, &layout))
    return kCVReturnInvalidPixelFormat;
  // The upper limit also keeps the sums below small: a row is at most 65536 * 4 bytes.
  if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide)
    return kCVReturnInvalidSize;

  auto* buffer = new __CVBuffer;
  buffer->width = width;
  buffer->height = height;
  buffer->format = pixel_format_type;
  for (size_t i = 0; i < layout.count; ++i) {
    __CVBuffer::Plane plane;
    // Rounds up so that an odd side keeps its last column: width 5 with divisor 2 gives (5 + 2 -
    // 1) / 2 = 3, not 2.
    plane.width = (width + layout.width_divisor[i] - 1) / layout.width_divisor[i];
    plane.height = (height + layout.height_divisor[i] - 1) / layout.height_divisor[i];
    // Rows start on 16-byte boundaries, as the framework's do.
    plane.bytes_per_row = (plane.width * layout.bytes_per_element[i] + 15) & ~size_t{15};
    // Rows can be longer than their pixels: 32BGRA at width 5 needs 20 bytes, and (20 + 15) & ~15
    // gives 32. Step through rows by bytes_per_row.
    plane.base_address = calloc(plane.height, plane.bytes_per_row);
    if (!plane.base_address) {
      // The destructor frees the planes recorded so far, and the caller's pointer stays null.
      delete buffer;
      return kCVReturnAllocationFailed;
    }
    buffer->owned_blocks.push_back(plane.base_address);
    buffer->planes.push_back(plane);
  }
  *pixel_buffer_out = buffer;
  return kCVReturnSuccess;
}

CVReturn CVPixelBufferCreateWithPlanarBytes(CFAllocatorRef /* allocator */,
                                            size_t width,
                                            size_t height,
                                            OSType pixel_format_type,
                                            void* data_ptr,
                                            size_t data_size,
                                            size_t number_of_planes,
                                            void* plane_base_address[],
                                            size_t plane_width[],
                                            size_t plane_height[],
                                            size_t plane_bytes_per_row[],
                                            CVPixelBufferReleasePlanarBytesCallback
                                                release_callback,
                                            void* release_ref_con,
                                            CFDictionaryRef /* pixel_buffer_attributes */,
                                            CVPixelBufferRef* pixel_buffer_out) {
  if (!pixel_buffer_out)
    return kCVReturnInvalidArgument;
  *pixel_buffer_out = nullptr;
  PlaneLayout layout;
  if (!LayoutOf(pixel_format_type, &layout))
    return kCVReturnInvalidPixelFormat;
  if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide)
    return kCVReturnInvalidSize;
  if (number_of_planes != layout.count || !plane_base_address || !plane_width ||
      !plane_height || !plane_bytes_per_row) {
    return kCVReturnInvalidArgument;
  }
  // Runs before anything is created. On an error return the release callback is not called, so the
  // memory stays the caller's to free.
  for (size_t i = 0; i < number_of_planes; ++i) {
    if (!plane_base_address[i] || plane_bytes_per_row[i] < plane_width[i])
      return kCVReturnInvalidArgument;
  }

  auto* buffer = new __CVBuffer;
  buffer->width = width;
  buffer->height = height;
  buffer->format = pixel_format_type;
  for (size_t i = 0; i < number_of_planes; ++i) {
    // Nothing is copied: the planes point at the caller's memory, which must stay valid until the
    // buffer is destroyed.
    buffer->planes.push_back(
        {plane_base_address[i], plane_width[i], plane_height[i], plane_bytes_per_row[i]});
  }
  buffer->data_ptr = data_ptr;
  buffer->data_size = data_size;
  buffer->release_callback = release_callback;
  buffer->release_ref_con = release_ref_con;
  *pixel_buffer_out = buffer;
  return kCVReturnSuccess;
}

OSType CVPixelBufferGetPixelFormatType(CVPixelBufferRef pixel_buffer) {
  return ToBuffer(pixel_buffer)->format;
}

size_t CVPixelBufferGetWidth(CVPixelBufferRef pixel_buffer) {
  return ToBuffer(pixel_buffer)->width;
}

size_t CVPixelBufferGetHeight(CVPixelBufferRef pixel_buffer) {
  return ToBuffer(pixel_buffer)->height;
}

size_t CVPixelBufferGetPlaneCount(CVPixelBufferRef pixel_buffer) {
  return ToBuffer(pixel_buffer)->planes.size();
}

size_t CVPixelBufferGetWidthOfPlane(CVPixelBufferRef pixel_buffer, size_t plane) {
  __CVBuffer* buffer = ToBuffer(pixel_buffer);
  // An index past the last plane gives 0 instead of aborting.
  return plane < buffer->planes.size() ? buffer->planes[plane].width : 0;
}

size_t CVPixelBufferGetHeightOfPlane(CVPixelBufferRef pixel_buffer, size_t plane) {
  __CVBuffer* buffer = ToBuffer(pixel_buffer);
  return plane < buffer->planes.size() ? buffer->planes[plane].height : 0;
}

size_t CVPixelBufferGetBytesPerRowOfPlane(CVPixelBufferRef pixel_buffer, size_t plane) {
  __CVBuffer* buffer = ToBuffer(pixel_buffer);
  return plane < buffer->planes.size() ? buffer->planes[plane].bytes_per_row : 0;
}

CVReturn CVPixelBufferLockBaseAddress(CVPixelBufferRef pixel_buffer,
                                      CVOptionFlags /* lock_flags */) {
  // Locks nest: after two locks, one unlock still leaves the addresses available.
  ToBuffer(pixel_buffer)->lock_count.fetch_add(1);
  return kCVReturnSuccess;
}

CVReturn CVPixelBufferUnlockBaseAddress(CVPixelBufferRef pixel_buffer,
                                        CVOptionFlags /* unlock_flags */) {
  __CVBuffer* buffer = ToBuffer(pixel_buffer);
  int count = buffer->lock_count.load();
  // A failed exchange reloads count, so the test for 0 is repeated on the fresh value and racing
  // unlocks can't take the count below 0.
  do {
    if (count == 0)
      return kCVReturnError;  // Unbalanced unlock.
  } while (!buffer->lock_count.compare_exchange_weak(count, count - 1));
  return kCVReturnSuccess;
}

void* CVPixelBufferGetBaseAddressOfPlane(CVPixelBufferRef pixel_buffer, size_t plane) {
  __CVBuffer* buffer = ToBuffer(pixel_buffer);
  // Null means either that the buffer isn't locked or that there is no such plane.
  if (buffer->lock_count.load() == 0 || plane >= buffer->planes.size())
    return nullptr;
  return buffer->planes[plane].base_address;
}

CGSize CVImageBufferGetEncodedSize(CVImageBufferRef image_buffer) {
  __CVBuffer* buffer = ToBuffer(image_buffer);
  return CGSizeMake(buffer->width, buffer->height);
}

CGRect CVImageBufferGetCleanRect(CVImageBufferRef image_buffer) {
  __CVBuffer* buffer = ToBuffer(image_buffer);
  // No cropping is kept, so the clean area is the whole buffer, and the encoded and display sizes
  // are equal as well.
  return CGRectMake(0, 0, buffer->width, buffer->height);
}

CGSize CVImageBufferGetDisplaySize(CVImageBufferRef image_buffer) {
  __CVBuffer* buffer = ToBuffer(image_buffer);
  return CGSizeMake(buffer->width, buffer->height);
}

void CVBufferSetAttachment(CVBufferRef buffer,
                           CFStringRef key,
                           CFTypeRef value,
                           CVAttachmentMode attachment_mode) {
  __CVBuffer* b = ToBuffer(buffer);
  if (!key || !value)
    return;
  // Retained before the old value is released, so setting the same object again can't destroy it
  // in between.
  CFRetain(value);
  std::lock_guard<std::mutex> hold(b->attachments_lock);
  auto it = b->attachments.find(key);
  if (it != b->attachments.end()) {
    CFRelease(it->second.value);
    it->second = {value, attachment_mode};
  } else {
    b->attachments[key] = {value, attachment_mode};
  }
}

CFTypeRef CVBufferGetAttachment(CVBufferRef buffer,
                                CFStringRef key,
                                CVAttachmentMode* attachment_mode) {
  __CVBuffer* b = ToBuffer(buffer);
  std::lock_guard<std::mutex> hold(b->attachments_lock);
  auto it = b->attachments.find(key);
  // On a miss |attachment_mode| is left as it was.
  if (it == b->attachments.end())
    return nullptr;
  if (attachment_mode)
    *attachment_mode = it->second.mode;
  // No reference is added: a caller that needs the value beyond its replacement or the buffer's
  // end must retain it.
  return it->second.value;
}
