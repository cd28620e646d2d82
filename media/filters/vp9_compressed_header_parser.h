#ifndef MEDIA_FILTERS_VP9_COMPRESSED_HEADER_PARSER_H_
#define MEDIA_FILTERS_VP9_COMPRESSED_HEADER_PARSER_H_

#include <stdint.h>

#include "base/macros.h"
#include "media/filters/vp9_bool_decoder.h"
#include "media/filters/vp9_parser.h"

namespace media {

// Reads the bool-coded compressed header of one VP9 frame: the transform
// and reference modes, and the forward probability updates, which it
// applies to the header's frame_context in place.
class Vp9CompressedHeaderParser {
 public:
  Vp9CompressedHeaderParser();

  // |stream| holds the |frame_size| bytes of the compressed header. Reads
  // the fields of |*fhdr| that the uncompressed header set.
  bool Parse(const uint8_t* stream, int64_t frame_size, Vp9FrameHeader* fhdr);

 private:
  void ReadTxMode(Vp9FrameHeader* fhdr);
  uint8_t DecodeTermSubexp();
  void DiffUpdateProb(uint8_t* prob);
  template <int N>
  void DiffUpdateProbArray(uint8_t (&prob_array)[N]);
  void ReadTxModeProbs(Vp9FrameContext* frame_context);
  void ReadCoefProbs(Vp9FrameHeader* fhdr);
  void ReadSkipProb(Vp9FrameContext* frame_context);
  void ReadInterModeProbs(Vp9FrameContext* frame_context);
  void ReadInterpFilterProbs(Vp9FrameContext* frame_context);
  void ReadIsInterProbs(Vp9FrameContext* frame_context);
  void ReadFrameReferenceMode(Vp9FrameHeader* fhdr);
  void ReadFrameReferenceModeProbs(Vp9FrameHeader* fhdr);
  void ReadYModeProbs(Vp9FrameContext* frame_context);
  void ReadPartitionProbs(Vp9FrameContext* frame_context);
  void ReadMvProbs(bool allow_high_precision_mv, Vp9FrameContext* frame_context);
  void UpdateMvProb(uint8_t* prob);
  template <int N>
  void UpdateMvProbArray(uint8_t (&prob_array)[N]);

  Vp9BoolDecoder reader_;

  DISALLOW_COPY_AND_ASSIGN(Vp9CompressedHeaderParser);
};

}  // namespace media

#endif  // MEDIA_FILTERS_VP9_COMPRESSED_HEADER_PARSER_H_
