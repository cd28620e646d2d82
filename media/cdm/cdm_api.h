#ifndef MEDIA_CDM_CDM_API_H_
#define MEDIA_CDM_CDM_API_H_

#include <stdint.h>

// The types a content decryption module library shares with its host: the
// buffers it decrypts into and the video frames it decodes into. Both are
// made by the host (media::CdmAllocator) and filled by the library.
namespace cdm {

// The library may hand over any 32-bit value where these enums are
// expected: each has a fixed underlying type, so that a value outside the
// named ones is still a value the host can check and refuse.
enum VideoFormat : int32_t {
  kUnknownVideoFormat = 0,
  kYv12 = 1,  // Y, then V, then U planes.
  kI420 = 2,  // Y, then U, then V planes.
};

struct Size {
  int32_t width = 0;
  int32_t height = 0;
};

// Bytes handed to the library; it releases them only with Destroy().
class Buffer {
 public:
  virtual void Destroy() = 0;

  virtual uint32_t Capacity() const = 0;
  virtual uint8_t* Data() = 0;
  // Sizes above Capacity() are refused: the size stays as it was.
  virtual void SetSize(uint32_t size) = 0;
  virtual uint32_t Size() const = 0;

 protected:
  Buffer() {}
  virtual ~Buffer() {}

 private:
  Buffer(const Buffer&) = delete;
  void operator=(const Buffer&) = delete;
};

enum VideoPlane : int32_t {
  kYPlane = 0,
  kUPlane = 1,
  kVPlane = 2,
  kMaxPlanes = 3,
};

// A decoded picture: its planes lie in one Buffer at the given offsets.
class VideoFrame {
 public:
  virtual void SetFormat(VideoFormat format) = 0;
  virtual VideoFormat Format() const = 0;

  virtual void SetSize(cdm::Size size) = 0;
  virtual cdm::Size Size() const = 0;

  virtual void SetFrameBuffer(Buffer* frame_buffer) = 0;
  virtual Buffer* FrameBuffer() = 0;

  // Planes other than Y, U and V are ignored, and read as 0.
  virtual void SetPlaneOffset(VideoPlane plane, uint32_t offset) = 0;
  virtual uint32_t PlaneOffset(VideoPlane plane) = 0;

  virtual void SetStride(VideoPlane plane, uint32_t stride) = 0;
  virtual uint32_t Stride(VideoPlane plane) = 0;

  // Microseconds.
  virtual void SetTimestamp(int64_t timestamp) = 0;
  virtual int64_t Timestamp() const = 0;

 protected:
  VideoFrame() {}
  virtual ~VideoFrame() {}

 private:
  VideoFrame(const VideoFrame&) = delete;
  void operator=(const VideoFrame&) = delete;
};

}  // namespace cdm

#endif  // MEDIA_CDM_CDM_API_H_
