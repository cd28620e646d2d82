/*
 * Collects the colour and HDR fields of a Colour element and turns them into a WebMColourMetadata.
 * Parser callbacks store raw 64-bit values, with -1 as the mark for a field not yet seen, and a
 * nested MasteringMetadata list goes to its own small client. Once parsing is done,
 * GetWebMColourMetadata narrows the raw values and leaves out HDR parts that were not given. The
 * raw state lasts until Reset, which has to run before the same parser reads another Colour
 * element.
 */
#include "media/formats/webm/webm_colour_parser.h"

#include <limits>

#include "base/logging.h"
#include "media/formats/webm/webm_constants.h"

namespace media {

namespace {

// A code that does not fit an int is as good as none.
int ToCode(int64_t value) {
  // A bare cast could turn 4294967297 into 1, which looks like a real code; the range test gives
  // -1 for it. A field still at -1 also comes out as -1.
  return (value >= 0 && value <= std::numeric_limits<int>::max()) ? static_cast<int>(value) : -1;
}

// Light levels are unsigned, so there is no -1 to fall back on: a negative value or one above
// 4294967295 becomes 0.
uint32_t ToLightLevel(int64_t value) {
  return (value >= 0 && value <= std::numeric_limits<uint32_t>::max())
             ? static_cast<uint32_t>(value)
             : 0;
}

}  // namespace

gfx::ColorSpace WebMColourMetadata::GetColorSpace() const {
  gfx::ColorSpace::RangeID range_id = gfx::ColorSpace::RangeID::FULL;
  if (Range == 1)
    range_id = gfx::ColorSpace::RangeID::LIMITED;
  else if (Range == 3)
    range_id = gfx::ColorSpace::RangeID::DERIVED;
  // The three codes go in as stored, so one that was not given reaches CreateVideo as -1.
  return gfx::ColorSpace::CreateVideo(Primaries, TransferCharacteristics, MatrixCoefficients,
                                      range_id);
}

// Picks the target field by id and writes it once, after the switch. Unlike
// WebMColourParser::OnUInt it keeps no record of what was seen, so a repeated element overwrites
// the earlier value.
bool WebMMasteringMetadataParser::OnFloat(int id, double val) {
  float* target = nullptr;
  switch (id) {
    case kWebMIdPrimaryRChromaticityX:
      target = &mastering_metadata_.primary_r_chromaticity_x;
      break;
    case kWebMIdPrimaryRChromaticityY:
      target = &mastering_metadata_.primary_r_chromaticity_y;
      break;
    case kWebMIdPrimaryGChromaticityX:
      target = &mastering_metadata_.primary_g_chromaticity_x;
      break;
    case kWebMIdPrimaryGChromaticityY:
      target = &mastering_metadata_.primary_g_chromaticity_y;
      break;
    case kWebMIdPrimaryBChromaticityX:
      target = &mastering_metadata_.primary_b_chromaticity_x;
      break;
    case kWebMIdPrimaryBChromaticityY:
      target = &mastering_metadata_.primary_b_chromaticity_y;
      break;
    case kWebMIdWhitePointChromaticityX:
      target = &mastering_metadata_.white_point_chromaticity_x;
      break;
    case kWebMIdWhitePointChromaticityY:
      target = &mastering_metadata_.white_point_chromaticity_y;
      break;
    case kWebMIdLuminanceMax:
      target = &mastering_metadata_.luminance_max;
      break;
    case kWebMIdLuminanceMin:
      target = &mastering_metadata_.luminance_min;
      break;
    // An unknown float fails here, before target, still null, could be dereferenced.
    default:
      DVLOG(1) << "Unexpected id in MasteringMetadata: 0x" << std::hex << id;
      return false;
  }
  *target = static_cast<float>(val);
  return true;
}

WebMColourParser::WebMColourParser() {
  // The integer members have no initialisers in the class, so Reset gives them their first values.
  Reset();
}

WebMColourParser::~WebMColourParser() = default;

// A value left over from an earlier element would make OnUInt refuse the next one as a duplicate,
// so a new integer field must be reset here too.
void WebMColourParser::Reset() {
  matrix_coefficients_ = -1;
  bits_per_channel_ = -1;
  chroma_subsampling_horz_ = -1;
  chroma_subsampling_vert_ = -1;
  cb_subsampling_horz_ = -1;
  cb_subsampling_vert_ = -1;
  chroma_siting_horz_ = -1;
  chroma_siting_vert_ = -1;
  range_ = -1;
  transfer_characteristics_ = -1;
  primaries_ = -1;
  max_cll_ = -1;
  max_fall_ = -1;
  mastering_metadata_parser_.Reset();
  mastering_metadata_parsed_ = false;
}

WebMParserClient* WebMColourParser::OnListStart(int id) {
  if (id == kWebMIdMasteringMetadata) {
    // A second MasteringMetadata replaces the first as a whole; without this, fields missing from
    // the second would keep values of the first.
    mastering_metadata_parser_.Reset();
    mastering_metadata_parsed_ = false;
    return &mastering_metadata_parser_;
  }
  return this;
}

// Only a finished MasteringMetadata list counts, so a list that breaks off half way does not reach
// the result.
bool WebMColourParser::OnListEnd(int id) {
  if (id == kWebMIdMasteringMetadata)
    mastering_metadata_parsed_ = true;
  return true;
}

// Stores one integer child unchanged; range checks wait until GetWebMColourMetadata.
bool WebMColourParser::OnUInt(int id, int64_t val) {
  int64_t* dst = nullptr;

  switch (id) {
    case kWebMIdMatrixCoefficients:
      dst = &matrix_coefficients_;
      break;
    case kWebMIdBitsPerChannel:
      dst = &bits_per_channel_;
      break;
    case kWebMIdChromaSubsamplingHorz:
      dst = &chroma_subsampling_horz_;
      break;
    case kWebMIdChromaSubsamplingVert:
      dst = &chroma_subsampling_vert_;
      break;
    case kWebMIdCbSubsamplingHorz:
      dst = &cb_subsampling_horz_;
      break;
    case kWebMIdCbSubsamplingVert:
      dst = &cb_subsampling_vert_;
      break;
    case kWebMIdChromaSitingHorz:
      dst = &chroma_siting_horz_;
      break;
    case kWebMIdChromaSitingVert:
      dst = &chroma_siting_vert_;
      break;
    case kWebMIdRange:
      dst = &range_;
      break;
    case kWebMIdTransferCharacteristics:
      dst = &transfer_characteristics_;
      break;
    case kWebMIdPrimaries:
      dst = &primaries_;
      break;
    case kWebMIdMaxCLL:
      dst = &max_cll_;
      break;
    case kWebMIdMaxFALL:
      dst = &max_fall_;
      break;
    default:
      // Unknown integers are skipped without failing the element, unlike unknown floats in
      // MasteringMetadata.
      return true;
  }

  // Even an equal repeat is refused: Primaries 9 followed by 9 fails, as the slot no longer holds
  // -1.
  if (*dst != -1) {
    DVLOG(1) << "Multiple values for id " << std::hex << id << " specified (" << *dst << " and "
             << val << ")";
    return false;
  }

  *dst = val;
  return true;
}

WebMColourMetadata WebMColourParser::GetWebMColourMetadata() const {
  WebMColourMetadata colour_metadata;

  // These fields default to 0 in WebMColourMetadata, so the test keeps 0 for an absent value;
  // ToCode alone would make it -1.
  if (bits_per_channel_ != -1)
    colour_metadata.BitsPerChannel = ToCode(bits_per_channel_);
  if (chroma_subsampling_horz_ != -1)
    colour_metadata.ChromaSubsamplingHorz = ToCode(chroma_subsampling_horz_);
  if (chroma_subsampling_vert_ != -1)
    colour_metadata.ChromaSubsamplingVert = ToCode(chroma_subsampling_vert_);
  if (cb_subsampling_horz_ != -1)
    colour_metadata.CbSubsamplingHorz = ToCode(cb_subsampling_horz_);
  if (cb_subsampling_vert_ != -1)
    colour_metadata.CbSubsamplingVert = ToCode(cb_subsampling_vert_);
  if (chroma_siting_horz_ != -1)
    colour_metadata.ChromaSitingHorz = ToCode(chroma_siting_horz_);
  if (chroma_siting_vert_ != -1)
    colour_metadata.ChromaSitingVert = ToCode(chroma_siting_vert_);

  // No test is needed for these four, because absent is -1 on both sides.
  colour_metadata.MatrixCoefficients = ToCode(matrix_coefficients_);
  colour_metadata.TransferCharacteristics = ToCode(transfer_characteristics_);
  colour_metadata.Primaries = ToCode(primaries_);
  colour_metadata.Range = ToCode(range_);

  if (max_cll_ != -1)
    colour_metadata.hdr_metadata.max_cll = ToLightLevel(max_cll_);
  if (max_fall_ != -1)
    colour_metadata.hdr_metadata.max_fall = ToLightLevel(max_fall_);
  // Without a complete list, hdr_metadata keeps its own default for the mastering part.
  if (mastering_metadata_parsed_)
    colour_metadata.hdr_metadata.mastering_metadata =
        mastering_metadata_parser_.GetMasteringMetadata();

  return colour_metadata;
}

}  // namespace media
