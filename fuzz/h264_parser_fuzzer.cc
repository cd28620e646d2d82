// H.264 Annex B streams come from files, network streams and MP4 samples.

#include <stddef.h>
#include <stdint.h>

#include "base/logging.h"
#include "media/filters/h264_parser.h"
#include "media/video/h264_poc.h"

// Bad input is the point here; its error lines would only slow the run.
const bool kQuietLogs = (logging::SetMinLogLevel(logging::LOG_FATAL), true);

// Walks the input one NAL unit at a time, with a single parser for the whole stream so that slices
// can look up parameter sets parsed from earlier units.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  media::H264Parser parser;
  parser.SetStream(data, static_cast<int64_t>(size));
  // Declared outside the loop so that each slice's order count is computed on the state left by
  // the slices before it.
  media::H264POC poc;
  while (true) {
    media::H264NALU nalu;
    media::H264Parser::Result res = parser.AdvanceToNextNALU(&nalu);
    if (res == media::H264Parser::kEOStream)
      break;
    // Only kEOStream ends the loop; after any other failure the parser is asked again, so a failed
    // call must still make progress.
    if (res != media::H264Parser::kOk)
      continue;

    int id;
    switch (nalu.nal_unit_type) {
      case media::H264NALU::kSPS: {
        if (parser.ParseSPS(&id) == media::H264Parser::kOk) {
          // The id is set by a successful parse, so the lookup stays inside the kOk branch.
          const media::H264SPS* sps = parser.GetSPS(id);
          sps->GetCodedSize();
          sps->GetVisibleRect();
        }
        break;
      }
      case media::H264NALU::kPPS:
        parser.ParsePPS(&id);
        break;
      case media::H264NALU::kIDRSlice:
      case media::H264NALU::kNonIDRSlice:
      case media::H264NALU::kCodedSliceExtension: {
        media::H264SliceHeader shdr;
        if (parser.ParseSliceHeader(nalu, &shdr) == media::H264Parser::kOk) {
          // The slice names its PPS and that PPS names its SPS; a null at either step skips the
          // order count.
          const media::H264PPS* pps = parser.GetPPS(shdr.pic_parameter_set_id);
          const media::H264SPS* sps = pps ? parser.GetSPS(pps->seq_parameter_set_id) : nullptr;
          int32_t pic_order_cnt;
          if (sps)
            poc.ComputePicOrderCnt(sps, shdr, &pic_order_cnt);
        }
        break;
      }
      case media::H264NALU::kSEIMessage: {
        media::H264SEIMessage sei;
        parser.ParseSEI(&sei);
        break;
      }
      default:
        break;
    }
  }
  return 0;
}
