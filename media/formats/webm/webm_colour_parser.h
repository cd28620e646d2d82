#ifndef MEDIA_FORMATS_WEBM_WEBM_COLOUR_PARSER_H_
#define MEDIA_FORMATS_WEBM_WEBM_COLOUR_PARSER_H_

#include <stdint.h>

#include "base/macros.h"
#include "media/base/hdr_metadata.h"
#include "media/formats/webm/webm_parser.h"
#include "ui/gfx/color_space.h"

namespace media {

// The Colour element of a video track as read. -1 marks a code that is not
// given.
struct WebMColourMetadata {
  int BitsPerChannel = 0;
  int ChromaSubsamplingHorz = 0;
  int ChromaSubsamplingVert = 0;
  int CbSubsamplingHorz = 0;
  int CbSubsamplingVert = 0;
  int ChromaSitingHorz = 0;
  int ChromaSitingVert = 0;

  int MatrixCoefficients = -1;
  int TransferCharacteristics = -1;
  int Primaries = -1;
  int Range = -1;

  HDRMetadata hdr_metadata;

  // The colour space of the codes, through the H.273 code points.
  gfx::ColorSpace GetColorSpace() const;
};

// Reads a MasteringMetadata element.
class WebMMasteringMetadataParser : public WebMParserClient {
 public:
  WebMMasteringMetadataParser() = default;

  MasteringMetadata GetMasteringMetadata() const { return mastering_metadata_; }
  void Reset() { mastering_metadata_ = MasteringMetadata(); }

 private:
  // WebMParserClient implementation.
  bool OnFloat(int id, double val) override;

  MasteringMetadata mastering_metadata_;

  DISALLOW_COPY_AND_ASSIGN(WebMMasteringMetadataParser);
};

// Reads a Colour element.
class WebMColourParser : public WebMParserClient {
 public:
  WebMColourParser();
  ~WebMColourParser() override;

  void Reset();

  WebMColourMetadata GetWebMColourMetadata() const;

 private:
  // WebMParserClient implementation.
  WebMParserClient* OnListStart(int id) override;
  bool OnListEnd(int id) override;
  bool OnUInt(int id, int64_t val) override;

  int64_t matrix_coefficients_;
  int64_t bits_per_channel_;
  int64_t chroma_subsampling_horz_;
  int64_t chroma_subsampling_vert_;
  int64_t cb_subsampling_horz_;
  int64_t cb_subsampling_vert_;
  int64_t chroma_siting_horz_;
  int64_t chroma_siting_vert_;
  int64_t range_;
  int64_t transfer_characteristics_;
  int64_t primaries_;
  int64_t max_cll_;
  int64_t max_fall_;

  WebMMasteringMetadataParser mastering_metadata_parser_;
  bool mastering_metadata_parsed_;

  DISALLOW_COPY_AND_ASSIGN(WebMColourParser);
};

}  // namespace media

#endif  // MEDIA_FORMATS_WEBM_WEBM_COLOUR_PARSER_H_
