#ifndef MEDIA_FILTERS_VP9_UNCOMPRESSED_HEADER_PARSER_H_
#define MEDIA_FILTERS_VP9_UNCOMPRESSED_HEADER_PARSER_H_

#include <stdint.h>

#include "base/macros.h"
#include "media/filters/vp9_parser.h"
#include "media/filters/vp9_raw_bits_reader.h"

namespace media {

// Reads the uncompressed header at the start of one VP9 frame. The
// segmentation and loop-filter parameters it reads, and the frame-context
// resets of intra frames, reach the parser's context only when the whole
// header was read and found consistent.
class Vp9UncompressedHeaderParser {
 public:
  explicit Vp9UncompressedHeaderParser(Vp9Parser::Context* context);

  // False for a truncated or inconsistent header; |*fhdr| then holds what
  // was read and the context is as it was.
  bool Parse(const uint8_t* stream, int64_t frame_size, Vp9FrameHeader* fhdr);

 private:
  // The parts of the header that persist in the context, staged until the
  // header has been read whole.
  struct Staged {
    Vp9SegmentationParams segmentation;
    Vp9LoopFilterParams loop_filter;
    // Bit i: reset saved frame context i to the default.
    unsigned reset_frame_contexts = 0;
  };

  uint8_t ReadProfile();
  bool VerifySyncCode();
  bool ReadColorConfig(Vp9FrameHeader* fhdr);
  void ReadFrameSize(Vp9FrameHeader* fhdr);
  bool ReadFrameSizeFromRefs(Vp9FrameHeader* fhdr);
  void ReadRenderSize(Vp9FrameHeader* fhdr);
  Vp9InterpolationFilter ReadInterpolationFilter();
  void ResetLoopfilter(Vp9LoopFilterParams* loop_filter);
  void SetupPastIndependence(Vp9FrameHeader* fhdr, Staged* staged);
  void ReadLoopFilterParams(Vp9LoopFilterParams* loop_filter);
  void ReadQuantizationParams(Vp9QuantizationParams* quants);
  int8_t ReadDeltaQ();
  uint8_t ReadProb();
  bool ReadSegmentationParams(Vp9SegmentationParams* segmentation);
  bool ReadTileInfo(Vp9FrameHeader* fhdr);

  Vp9RawBitsReader reader_;
  Vp9Parser::Context* const context_;

  DISALLOW_COPY_AND_ASSIGN(Vp9UncompressedHeaderParser);
};

}  // namespace media

#endif  // MEDIA_FILTERS_VP9_UNCOMPRESSED_HEADER_PARSER_H_
