#ifndef MEDIA_FILTERS_IVF_PARSER_H_
#define MEDIA_FILTERS_IVF_PARSER_H_

#include <stddef.h>
#include <stdint.h>

#include "base/macros.h"

namespace media {

const char kIvfHeaderSignature[] = "DKIF";

#pragma pack(push, 1)
struct IvfFileHeader {
  // Fills the fields from the 32 little-endian bytes at |p|.
  void ReadFrom(const uint8_t* p);

  char signature[4];  // signature: 'DKIF'
  uint16_t version;
  uint16_t header_size;
  uint32_t fourcc;  // codec FourCC (e.g., 'VP80').
  uint16_t width;
  uint16_t height;
  uint32_t timebase_denum;
  uint32_t timebase_num;
  uint32_t num_frames;
  uint32_t reserved;
};

struct IvfFrameHeader {
  // Fills the fields from the 12 little-endian bytes at |p|.
  void ReadFrom(const uint8_t* p);

  uint32_t frame_size;
  uint64_t timestamp;
};
#pragma pack(pop)

static_assert(sizeof(IvfFileHeader) == 32, "the IVF file header is 32 bytes");
static_assert(sizeof(IvfFrameHeader) == 12, "the IVF frame header is 12 bytes");

// Splits an IVF file held in memory into its header and frames; the frame
// payloads point into the caller's buffer.
class IvfParser {
 public:
  IvfParser();

  // Reads the file header of |stream|, which must outlive the parser's use.
  bool Initialize(const uint8_t* stream, size_t size, IvfFileHeader* file_header);

  // Reads the next frame header and points |*payload| at its data; false at
  // the end of the stream or on a truncated frame.
  bool ParseNextFrame(IvfFrameHeader* frame_header, const uint8_t** payload);

 private:
  const uint8_t* ptr_;
  const uint8_t* end_;

  DISALLOW_COPY_AND_ASSIGN(IvfParser);
};

}  // namespace media

#endif  // MEDIA_FILTERS_IVF_PARSER_H_
