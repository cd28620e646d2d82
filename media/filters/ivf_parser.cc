/*
 * Walks an IVF stream with a cursor that moves forward through one buffer. Initialize must succeed
 * first: it decodes and checks the file header and leaves the cursor on the first frame header. A
 * successful ParseNextFrame then steps over one frame header and its payload, checking the bytes
 * left before it moves on.
 */
#include "media/filters/ivf_parser.h"

#include <string.h>

#include "base/logging.h"

namespace media {

namespace {

// Starts at the last byte, the most significant, so {0x20, 0x01} gives (0x01 << 8) | 0x20 = 0x120
// whatever the host's byte order. More than 8 bytes would not fit the result.
uint64_t ReadLE(const uint8_t* p, int n) {
  uint64_t value = 0;
  for (int i = n - 1; i >= 0; --i)
    value = (value << 8) | p[i];
  return value;
}

}  // namespace

void IvfFileHeader::ReadFrom(const uint8_t* p) {
  memcpy(signature, p, sizeof(signature));
  version = ReadLE(p + 4, 2);
  header_size = ReadLE(p + 6, 2);
  fourcc = ReadLE(p + 8, 4);
  width = ReadLE(p + 12, 2);
  height = ReadLE(p + 14, 2);
  timebase_denum = ReadLE(p + 16, 4);
  timebase_num = ReadLE(p + 20, 4);
  num_frames = ReadLE(p + 24, 4);
  reserved = ReadLE(p + 28, 4);
}

void IvfFrameHeader::ReadFrom(const uint8_t* p) {
  frame_size = ReadLE(p, 4);
  timestamp = ReadLE(p + 4, 8);
}

IvfParser::IvfParser() : ptr_(nullptr), end_(nullptr) {}

bool IvfParser::Initialize(const uint8_t* stream, size_t size, IvfFileHeader* file_header) {
  DCHECK(stream);
  DCHECK(file_header);
  ptr_ = stream;
  end_ = stream + size;

  if (size < sizeof(IvfFileHeader)) {
    LOG(ERROR) << "EOF before file header";
    return false;
  }

  file_header->ReadFrom(ptr_);

  // Compares 4 bytes, leaving out the terminating NUL of the constant.
  if (memcmp(file_header->signature, kIvfHeaderSignature, sizeof(file_header->signature)) != 0) {
    LOG(ERROR) << "IVF signature mismatch";
    return false;
  }
  LOG_IF(WARNING, file_header->version != 0)
      << "IVF version unknown: " << file_header->version
      << ", the parser may not be able to parse correctly";
  if (file_header->header_size != sizeof(IvfFileHeader)) {
    LOG(ERROR) << "IVF file header size mismatch";
    return false;
  }

  ptr_ += sizeof(IvfFileHeader);
  return true;
}

bool IvfParser::ParseNextFrame(IvfFrameHeader* frame_header, const uint8_t** payload) {
  DCHECK(ptr_);
  DCHECK(payload);

  if (static_cast<size_t>(end_ - ptr_) < sizeof(IvfFrameHeader)) {
    LOG_IF(ERROR, ptr_ != end_) << "Incomplete frame header";
    return false;
  }

  frame_header->ReadFrom(ptr_);
  ptr_ += sizeof(IvfFrameHeader);

  // Comparing with the bytes left avoids forming a pointer past the buffer. On failure the cursor
  // is already past the header and |*payload| is unchanged.
  if (static_cast<size_t>(end_ - ptr_) < frame_header->frame_size) {
    LOG(ERROR) << "Not enough frame data";
    return false;
  }

  *payload = ptr_;
  ptr_ += frame_header->frame_size;
  return true;
}

}  // namespace media
