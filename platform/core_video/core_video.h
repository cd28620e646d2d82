// A small CoreVideo stand-in for Linux: pixel buffers in CPU memory with a
// pixel format, sizes, planes, attachments and a release callback. Only what
// the media code's frame interop needs exists. Like the framework, it depends
// on nothing of the project.

#ifndef PLATFORM_CORE_VIDEO_CORE_VIDEO_H_
#define PLATFORM_CORE_VIDEO_CORE_VIDEO_H_

#include <stddef.h>
#include <stdint.h>

#include "platform/core_foundation/core_foundation.h"
#include "platform/core_graphics/cg_geometry.h"

typedef int32_t CVReturn;
typedef uint32_t OSType;
typedef uint64_t CVOptionFlags;

enum : CVReturn {
  kCVReturnSuccess = 0,
  kCVReturnError = -6660,
  kCVReturnInvalidArgument = -6661,
  kCVReturnAllocationFailed = -6662,
  kCVReturnInvalidPixelFormat = -6680,
  kCVReturnInvalidSize = -6681,
};

// Four-character codes, read as big-endian.
enum : OSType {
  kCVPixelFormatType_420YpCbCr8Planar = 0x79343230,               // 'y420'
  kCVPixelFormatType_420YpCbCr8BiPlanarVideoRange = 0x34323076,   // '420v'
  kCVPixelFormatType_444YpCbCr8 = 0x76333038,                     // 'v308'
  kCVPixelFormatType_32BGRA = 0x42475241,                         // 'BGRA'
};

typedef const struct __CFDictionary* CFDictionaryRef;

typedef struct __CVBuffer* CVBufferRef;
typedef CVBufferRef CVImageBufferRef;
typedef CVImageBufferRef CVPixelBufferRef;

typedef enum : uint32_t {
  kCVAttachmentMode_ShouldNotPropagate = 0,
  kCVAttachmentMode_ShouldPropagate = 1,
} CVAttachmentMode;

enum : CVOptionFlags {
  kCVPixelBufferLock_ReadOnly = 1,
};

// Attachment keys and values.
#define kCVImageBufferColorPrimariesKey CFSTR("CVImageBufferColorPrimaries")
#define kCVImageBufferColorPrimaries_ITU_R_709_2 CFSTR("ITU_R_709_2")
#define kCVImageBufferTransferFunctionKey CFSTR("CVImageBufferTransferFunction")
#define kCVImageBufferTransferFunction_ITU_R_709_2 CFSTR("ITU_R_709_2")
#define kCVImageBufferYCbCrMatrixKey CFSTR("CVImageBufferYCbCrMatrix")
#define kCVImageBufferYCbCrMatrix_ITU_R_709_2 CFSTR("ITU_R_709_2")

// Called once when a buffer over caller memory is finally released.
typedef void (*CVPixelBufferReleasePlanarBytesCallback)(void* release_ref_con,
                                                       const void* data_ptr,
                                                       size_t data_size,
                                                       size_t number_of_planes,
                                                       const void* plane_addresses[]);

CFTypeID CVPixelBufferGetTypeID();

// Allocates zeroed planes for 'y420', '420v', 'v308' and 'BGRA'.
CVReturn CVPixelBufferCreate(CFAllocatorRef allocator,
                             size_t width,
                             size_t height,
                             OSType pixel_format_type,
                             CFDictionaryRef pixel_buffer_attributes,
                             CVPixelBufferRef* pixel_buffer_out);

// A buffer over planes in caller memory; |release_callback| (may be null) runs
// with |release_ref_con| when the last retain goes. Nothing is copied.
CVReturn CVPixelBufferCreateWithPlanarBytes(CFAllocatorRef allocator,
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
                                            CFDictionaryRef pixel_buffer_attributes,
                                            CVPixelBufferRef* pixel_buffer_out);

OSType CVPixelBufferGetPixelFormatType(CVPixelBufferRef pixel_buffer);
size_t CVPixelBufferGetWidth(CVPixelBufferRef pixel_buffer);
size_t CVPixelBufferGetHeight(CVPixelBufferRef pixel_buffer);
size_t CVPixelBufferGetPlaneCount(CVPixelBufferRef pixel_buffer);
size_t CVPixelBufferGetWidthOfPlane(CVPixelBufferRef pixel_buffer, size_t plane);
size_t CVPixelBufferGetHeightOfPlane(CVPixelBufferRef pixel_buffer, size_t plane);
size_t CVPixelBufferGetBytesPerRowOfPlane(CVPixelBufferRef pixel_buffer, size_t plane);

// The planes are addressable only between a lock and its unlock; outside
// that, and for a plane past the count, the address is null.
CVReturn CVPixelBufferLockBaseAddress(CVPixelBufferRef pixel_buffer, CVOptionFlags lock_flags);
CVReturn CVPixelBufferUnlockBaseAddress(CVPixelBufferRef pixel_buffer,
                                        CVOptionFlags unlock_flags);
void* CVPixelBufferGetBaseAddressOfPlane(CVPixelBufferRef pixel_buffer, size_t plane);

// Sizes of the image: the coded size, the shown part and the display size.
CGSize CVImageBufferGetEncodedSize(CVImageBufferRef image_buffer);
CGRect CVImageBufferGetCleanRect(CVImageBufferRef image_buffer);
CGSize CVImageBufferGetDisplaySize(CVImageBufferRef image_buffer);

// Attachments retain their values; setting a key again replaces its value.
void CVBufferSetAttachment(CVBufferRef buffer,
                           CFStringRef key,
                           CFTypeRef value,
                           CVAttachmentMode attachment_mode);
// Null when |key| is not attached; |attachment_mode| (may be null) receives
// the mode it was set with.
CFTypeRef CVBufferGetAttachment(CVBufferRef buffer,
                                CFStringRef key,
                                CVAttachmentMode* attachment_mode);

#endif  // PLATFORM_CORE_VIDEO_CORE_VIDEO_H_
