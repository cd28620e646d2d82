/*
 * Parses the uncompressed header at the front of a VP9 frame into a Vp9FrameHeader. Fields have no
 * tags, so the order of the reads is the format, and earlier fields decide which later ones exist:
 * the profile shapes the color fields, the frame width the tile fields. Parse() drives the
 * helpers, which share |reader_|. Segmentation and loop filter settings that outlast a frame are
 * copied from |context_| into a Staged value, changed there, and written back only when the whole
 * header has passed, so a rejected header leaves them as they were.
 */
#include "media/filters/vp9_uncompressed_header_parser.h"

#include <limits.h>
#include <string.h>

#include <algorithm>

#include "base/logging.h"

namespace media {

namespace {

const int kVp9FrameMarker = 2;
const int kVp9SyncCode = 0x498342;
const int kMaxTileColsLog2 = 6;

// Headers are small: the reader never needs more of a frame than this.
const int64_t kMaxReaderBytes = INT_MAX / 8;

}  // namespace

Vp9UncompressedHeaderParser::Vp9UncompressedHeaderParser(Vp9Parser::Context* context)
    : context_(context) {}

// The low bit comes first: 0 then 1 gives profile 2. After 1 and 1 the reserved bit is added on
// top, so a set one yields 4, which Parse() rejects as above 3.
uint8_t Vp9UncompressedHeaderParser::ReadProfile() {
  uint8_t profile = 0;
  if (reader_.ReadBool())
    profile |= 1;
  if (reader_.ReadBool())
    profile |= 2;
  // Profile 3 has a reserved bit, which must be 0.
  if (profile == 3)
    profile += reader_.ReadLiteral(1);
  return profile;
}

// Exhausted data fails here too, since the literal then reads as 0.
bool Vp9UncompressedHeaderParser::VerifySyncCode() {
  if (reader_.ReadLiteral(24) != kVp9SyncCode) {
    DVLOG(1) << "Invalid frame sync code";
    return false;
  }
  return true;
}

// Needs |profile| to be set. Profiles 0 and 2 imply 4:2:0 and code no subsampling; profiles 1 and
// 3 code it and may not choose 4:2:0. SRGB implies full range and 4:4:4, so it is accepted only in
// profiles 1 and 3. On false, |fhdr| is left partly filled.
bool Vp9UncompressedHeaderParser::ReadColorConfig(Vp9FrameHeader* fhdr) {
  if (fhdr->profile == 2 || fhdr->profile == 3)
    fhdr->bit_depth = reader_.ReadBool() ? 12 : 10;
  else
    fhdr->bit_depth = 8;

  fhdr->color_space = static_cast<Vp9ColorSpace>(reader_.ReadLiteral(3));
  const bool odd_profile = fhdr->profile == 1 || fhdr->profile == 3;
  if (fhdr->color_space != SRGB) {
    fhdr->color_range = reader_.ReadBool();
    if (odd_profile) {
      fhdr->subsampling_x = reader_.ReadBool() ? 1 : 0;
      fhdr->subsampling_y = reader_.ReadBool() ? 1 : 0;
      if (fhdr->subsampling_x == 1 && fhdr->subsampling_y == 1) {
        DVLOG(1) << "4:2:0 color not supported in profile 1 or 3";
        return false;
      }
      if (reader_.ReadBool()) {
        DVLOG(1) << "reserved bit set";
        return false;
      }
    } else {
      fhdr->subsampling_x = fhdr->subsampling_y = 1;
    }
  } else {
    fhdr->color_range = true;
    if (!odd_profile) {
      DVLOG(1) << "4:4:4 color not supported in profile 0 or 2";
      return false;
    }
    fhdr->subsampling_x = fhdr->subsampling_y = 0;
    if (reader_.ReadBool()) {
      DVLOG(1) << "reserved bit set";
      return false;
    }
  }
  return true;
}

// Sizes are coded minus one: 0 means 1 and 65535 means 65536. A dimension is therefore at least 1
// even when the reader has run out of data.
void Vp9UncompressedHeaderParser::ReadFrameSize(Vp9FrameHeader* fhdr) {
  fhdr->frame_width = reader_.ReadLiteral(16) + 1;
  fhdr->frame_height = reader_.ReadLiteral(16) + 1;
}

// Needs |ref_frame_idx| filled in with slots already found to be initialized, as Parse() does.
bool Vp9UncompressedHeaderParser::ReadFrameSizeFromRefs(Vp9FrameHeader* fhdr) {
  bool found_ref = false;
  for (int i = 0; i < kVp9NumRefsPerFrame; ++i) {
    if (reader_.ReadBool()) {
      const Vp9Parser::ReferenceSlot& ref = context_->GetRefSlot(fhdr->ref_frame_idx[i]);
      fhdr->frame_width = ref.frame_width;
      fhdr->frame_height = ref.frame_height;
      found_ref = true;
      // The first set bit ends the list: no bits are coded for the remaining references, so
      // reading on would shift every later field.
      break;
    }
  }
  if (!found_ref)
    ReadFrameSize(fhdr);

  // 64-bit arithmetic: the slot sizes go up to 2^16.
  const uint64_t width = fhdr->frame_width;
  const uint64_t height = fhdr->frame_height;
  bool has_valid_ref_frame = false;
  for (int i = 0; i < kVp9NumRefsPerFrame; ++i) {
    const Vp9Parser::ReferenceSlot& ref = context_->GetRefSlot(fhdr->ref_frame_idx[i]);
    // A reference fits when each of its dimensions is at most twice and at least a sixteenth of
    // the frame's; for a width of 640 that is 40 to 1280. One that fits is enough. A size copied
    // from a slot passes by that slot itself, so the test matters for explicitly coded sizes.
    if (2 * width >= ref.frame_width && 2 * height >= ref.frame_height &&
        width <= 16ull * ref.frame_width && height <= 16ull * ref.frame_height) {
      has_valid_ref_frame = true;
      break;
    }
  }
  if (!has_valid_ref_frame) {
    DVLOG(1) << "There should be at least one reference frame meeting "
             << "size conditions.";
    return false;
  }

  ReadRenderSize(fhdr);
  return true;
}

// Must follow the reading of the frame size, which is the fallback when no separate render size is
// coded.
void Vp9UncompressedHeaderParser::ReadRenderSize(Vp9FrameHeader* fhdr) {
  if (reader_.ReadBool()) {
    fhdr->render_width = reader_.ReadLiteral(16) + 1;
    fhdr->render_height = reader_.ReadLiteral(16) + 1;
  } else {
    fhdr->render_width = fhdr->frame_width;
    fhdr->render_height = fhdr->frame_height;
  }
}

Vp9InterpolationFilter Vp9UncompressedHeaderParser::ReadInterpolationFilter() {
  if (reader_.ReadBool())
    return SWITCHABLE;

  // The coded order differs from the enumeration's.
  static const Vp9InterpolationFilter kLiteralToType[] = {EIGHTTAP_SMOOTH, EIGHTTAP, EIGHTTAP_SHARP,
                                                          BILINEAR};
  // Two bits give 0 to 3, so the index stays inside the four entries; an exhausted reader gives 0.
  return kLiteralToType[reader_.ReadLiteral(2)];
}

// Deltas persist from frame to frame unless a header updates them, so they are put back to fixed
// defaults here. Level and sharpness are left alone because ReadLoopFilterParams() always reads
// them.
void Vp9UncompressedHeaderParser::ResetLoopfilter(Vp9LoopFilterParams* loop_filter) {
  loop_filter->delta_enabled = true;
  loop_filter->delta_update = true;

  loop_filter->ref_deltas[VP9_FRAME_INTRA] = 1;
  loop_filter->ref_deltas[VP9_FRAME_LAST] = 0;
  loop_filter->ref_deltas[VP9_FRAME_GOLDEN] = -1;
  loop_filter->ref_deltas[VP9_FRAME_ALTREF] = -1;

  memset(loop_filter->mode_deltas, 0, sizeof(loop_filter->mode_deltas));
}

// Drops what was inherited from earlier frames. It has to run before the loop filter and
// segmentation fields are read, since their updates apply on top of these defaults. It changes the
// staged copy and not |context_|, so a failure further on loses nothing.
void Vp9UncompressedHeaderParser::SetupPastIndependence(Vp9FrameHeader* fhdr, Staged* staged) {
  memset(&staged->segmentation, 0, sizeof(staged->segmentation));
  ResetLoopfilter(&staged->loop_filter);
  fhdr->frame_context = kVp9DefaultFrameContext;
  DCHECK(fhdr->frame_context.IsValid());
}

void Vp9UncompressedHeaderParser::ReadLoopFilterParams(Vp9LoopFilterParams* loop_filter) {
  loop_filter->level = reader_.ReadLiteral(6);
  loop_filter->sharpness = reader_.ReadLiteral(3);
  // Cleared ahead of the early return, because the copied settings may still hold true from an
  // earlier header.
  loop_filter->delta_update = false;

  loop_filter->delta_enabled = reader_.ReadBool();
  if (!loop_filter->delta_enabled)
    return;

  // The per-entry update flags are written only when this bit is set, so they describe the current
  // header only while delta_update is true.
  loop_filter->delta_update = reader_.ReadBool();
  if (!loop_filter->delta_update)
    return;

  // An entry whose update bit is clear keeps its inherited delta. New values are 6 bits and a
  // sign, -63 to 63.
  for (size_t i = 0; i < VP9_FRAME_MAX; ++i) {
    loop_filter->update_ref_deltas[i] = reader_.ReadBool();
    if (loop_filter->update_ref_deltas[i])
      loop_filter->ref_deltas[i] = reader_.ReadSignedLiteral(6);
  }
  for (size_t i = 0; i < Vp9LoopFilterParams::kNumModeDeltas; ++i) {
    loop_filter->update_mode_deltas[i] = reader_.ReadBool();
    if (loop_filter->update_mode_deltas[i])
      loop_filter->mode_deltas[i] = reader_.ReadSignedLiteral(6);
  }
}

// A presence bit, then 4 bits of magnitude and a sign: -15 to 15, with 0 when absent.
int8_t Vp9UncompressedHeaderParser::ReadDeltaQ() {
  return reader_.ReadBool() ? reader_.ReadSignedLiteral(4) : 0;
}

void Vp9UncompressedHeaderParser::ReadQuantizationParams(Vp9QuantizationParams* quants) {
  quants->base_q_idx = reader_.ReadLiteral(8);
  quants->delta_q_y_dc = ReadDeltaQ();
  quants->delta_q_uv_dc = ReadDeltaQ();
  quants->delta_q_uv_ac = ReadDeltaQ();
}

// A clear presence bit means the maximum probability, not the one used before.
uint8_t Vp9UncompressedHeaderParser::ReadProb() {
  return reader_.ReadBool() ? reader_.ReadLiteral(8) : kVp9MaxProb;
}

// |segmentation| comes in with inherited values. When segmentation is disabled, or an update bit
// is clear, the matching probabilities and feature data stay as they were for later frames. A
// false return can leave the structure half updated, which is why the caller passes a staged copy.
bool Vp9UncompressedHeaderParser::ReadSegmentationParams(Vp9SegmentationParams* segmentation) {
  segmentation->update_map = false;
  segmentation->update_data = false;

  segmentation->enabled = reader_.ReadBool();
  if (!segmentation->enabled)
    return true;

  segmentation->update_map = reader_.ReadBool();
  if (segmentation->update_map) {
    for (auto& tree_prob : segmentation->tree_probs)
      tree_prob = ReadProb();

    segmentation->temporal_update = reader_.ReadBool();
    for (auto& pred_prob : segmentation->pred_probs)
      pred_prob = segmentation->temporal_update ? ReadProb() : kVp9MaxProb;
  }

  segmentation->update_data = reader_.ReadBool();
  if (segmentation->update_data) {
    segmentation->abs_or_delta_update = reader_.ReadBool();

    // Both tables are indexed by feature. A width of 0 means the feature is only an on/off flag,
    // and its data reads as 0.
    static const int kFeatureDataBits[] = {8, 6, 2, 0};
    static const bool kFeatureDataSigned[] = {true, true, false, false};

    for (size_t i = 0; i < Vp9SegmentationParams::kNumSegments; ++i) {
      for (size_t j = 0; j < Vp9SegmentationParams::SEG_LVL_MAX; ++j) {
        // An 8-bit magnitude with a sign spans -255 to 255, too wide for int8_t.
        int16_t data = 0;
        segmentation->feature_enabled[i][j] = reader_.ReadBool();
        if (segmentation->feature_enabled[i][j]) {
          data = reader_.ReadLiteral(kFeatureDataBits[j]);
          if (kFeatureDataSigned[j] && reader_.ReadBool()) {
            if (segmentation->abs_or_delta_update) {
              DVLOG(1) << "feature_sign should be 0"
                       << " if abs_or_delta_update is 1";
              return false;
            }
            data = -data;
          }
        }
        // Stored for disabled features as well, so a data update replaces the whole table and no
        // old value shows through.
        segmentation->feature_data[i][j] = data;
      }
    }
  }
  return true;
}

// Needs |frame_width|. Only the column count's distance above a minimum is coded, so both limits
// must be derived exactly or the following fields are misread. A width of 1920 makes 30 columns of
// 64 pixels: the minimum is 0 and the maximum 2, so up to two bits follow.
bool Vp9UncompressedHeaderParser::ReadTileInfo(Vp9FrameHeader* fhdr) {
  const int sb64_cols = (fhdr->frame_width + 63) / 64;

  int min_log2_tile_cols = 0;
  // Enough tiles that none spans more than 64 of these columns: 128 columns need a log2 of 1.
  while ((64 << min_log2_tile_cols) < sb64_cols)
    ++min_log2_tile_cols;

  int max_log2_tile_cols = 1;
  while ((sb64_cols >> max_log2_tile_cols) >= 4)
    ++max_log2_tile_cols;
  // The loop stops at the first shift that leaves fewer than 4 columns, so the limit is one less.
  // For 30 columns, 30 >> 2 is 7 and 30 >> 3 is 3, hence 2. Starting at 1 makes the limit 0 for
  // narrow frames.
  --max_log2_tile_cols;

  fhdr->tile_cols_log2 = min_log2_tile_cols;
  // Each 1 adds one and a 0 stops; at the maximum no stop bit is coded.
  while (fhdr->tile_cols_log2 < max_log2_tile_cols) {
    if (!reader_.ReadBool())
      break;
    ++fhdr->tile_cols_log2;
  }

  // 0 means one tile row, 10 two rows and 11 four.
  fhdr->tile_rows_log2 = reader_.ReadBool() ? 1 : 0;
  if (fhdr->tile_rows_log2 > 0 && reader_.ReadBool())
    ++fhdr->tile_rows_log2;

  // Very wide frames can get past the limit: 65536 pixels make 1024 columns, for which the maximum
  // above is 8.
  if (fhdr->tile_cols_log2 > kMaxTileColsLog2) {
    DVLOG(1) << "tile_cols_log2 should be <= 6";
    return false;
  }
  return true;
}

// Returns false for a malformed or truncated header, and |fhdr| is then only partly filled. Fields
// the stream does not code keep the caller's values: |intra_only| is read only for hidden non-key
// frames, and |reset_frame_context| only for non-key frames without error resilience.
bool Vp9UncompressedHeaderParser::Parse(const uint8_t* stream,
                                        int64_t frame_size,
                                        Vp9FrameHeader* fhdr) {
  DVLOG(2) << "Vp9UncompressedHeaderParser::Parse";
  DCHECK(stream);
  // A negative size would turn into a huge size_t. As 0 it makes the first read fail, and the
  // marker test rejects the frame.
  frame_size = std::max<int64_t>(frame_size, 0);
  reader_.Initialize(stream, static_cast<size_t>(std::min(frame_size, kMaxReaderBytes)));

  fhdr->data = stream;
  fhdr->frame_size = frame_size;

  if (reader_.ReadLiteral(2) != kVp9FrameMarker) {
    DVLOG(1) << "frame marker shall be equal to 2";
    return false;
  }

  fhdr->profile = ReadProfile();
  if (fhdr->profile > 3) {
    DVLOG(1) << "Unsupported bitstream profile";
    return false;
  }

  fhdr->show_existing_frame = reader_.ReadBool();
  // The header ends right after the slot index. A |header_size_in_bytes| of 0 is the normal result
  // on this path, whereas it is an error for a coded frame.
  if (fhdr->show_existing_frame) {
    fhdr->frame_to_show_map_idx = reader_.ReadLiteral(3);
    fhdr->show_frame = true;

    if (!reader_.ConsumeTrailingBits()) {
      DVLOG(1) << "trailing bits are not zero";
      return false;
    }
    // Missing index bits read as 0 and the trailing check still passes, so without this test a
    // cut-off header would show slot 0. Profile 3 needs 9 bits here, so a one-byte frame gets this
    // far.
    if (!reader_.IsValid()) {
      DVLOG(1) << "parser reads beyond the end of buffer";
      return false;
    }
    fhdr->uncompressed_header_size = reader_.GetBytesRead();
    fhdr->header_size_in_bytes = 0;
    return true;
  }

  fhdr->frame_type = static_cast<Vp9FrameHeader::FrameType>(reader_.ReadBool());
  fhdr->show_frame = reader_.ReadBool();
  fhdr->error_resilient_mode = reader_.ReadBool();

  if (fhdr->IsKeyframe()) {
    if (!VerifySyncCode())
      return false;
    if (!ReadColorConfig(fhdr))
      return false;
    ReadFrameSize(fhdr);
    ReadRenderSize(fhdr);
    // A key frame refreshes all eight slots, so no mask is coded.
    fhdr->refresh_frame_flags = 0xff;
  } else {
    if (!fhdr->show_frame)
      fhdr->intra_only = reader_.ReadBool();

    if (!fhdr->error_resilient_mode)
      fhdr->reset_frame_context = reader_.ReadLiteral(2);

    if (fhdr->intra_only) {
      if (!VerifySyncCode())
        return false;

      if (fhdr->profile > 0) {
        if (!ReadColorConfig(fhdr))
          return false;
      } else {
        // Profile 0 codes no color fields in an intra-only frame; the format is fixed at 8-bit
        // 4:2:0.
        fhdr->bit_depth = 8;
        fhdr->color_space = BT_601;
        fhdr->subsampling_x = fhdr->subsampling_y = 1;
      }

      fhdr->refresh_frame_flags = reader_.ReadLiteral(8);
      ReadFrameSize(fhdr);
      ReadRenderSize(fhdr);
    } else {
      fhdr->refresh_frame_flags = reader_.ReadLiteral(8);

      static_assert(VP9_FRAME_LAST + kVp9NumRefsPerFrame == VP9_FRAME_MAX,
                    "the references follow the intra entry");
      for (int i = 0; i < kVp9NumRefsPerFrame; ++i) {
        fhdr->ref_frame_idx[i] = reader_.ReadLiteral(3);
        fhdr->ref_frame_sign_bias[VP9_FRAME_LAST + i] = reader_.ReadBool();

        const Vp9Parser::ReferenceSlot& ref = context_->GetRefSlot(fhdr->ref_frame_idx[i]);
        // Tested before the slot is used, since both the format checks below and
        // ReadFrameSizeFromRefs() depend on its contents.
        if (!ref.initialized) {
          DVLOG(1) << "ref_frame_idx[" << i << "]=" << static_cast<int>(fhdr->ref_frame_idx[i])
                   << " refers to unused frame";
          return false;
        }

        // The references share the frame's format; the first one gives it.
        if (ref.profile != fhdr->profile) {
          DVLOG(1) << "profile of referenced frame mismatch";
          return false;
        }
        if (i == 0) {
          fhdr->bit_depth = ref.bit_depth;
          fhdr->color_space = ref.color_space;
          fhdr->subsampling_x = ref.subsampling_x;
          fhdr->subsampling_y = ref.subsampling_y;
        } else {
          if (fhdr->bit_depth != ref.bit_depth) {
            DVLOG(1) << "bit_depth of referenced frame mismatch";
            return false;
          }
          if (fhdr->color_space != ref.color_space) {
            DVLOG(1) << "color_space of referenced frame mismatch";
            return false;
          }
          if (fhdr->subsampling_x != ref.subsampling_x ||
              fhdr->subsampling_y != ref.subsampling_y) {
            DVLOG(1) << "chroma subsampling of referenced frame mismatch";
            return false;
          }
        }
      }

      if (!ReadFrameSizeFromRefs(fhdr))
        return false;

      fhdr->allow_high_precision_mv = reader_.ReadBool();
      fhdr->interpolation_filter = ReadInterpolationFilter();
    }
  }

  // An error resilient frame codes neither flag; both values are implied.
  if (fhdr->error_resilient_mode) {
    fhdr->refresh_frame_context = false;
    fhdr->frame_parallel_decoding_mode = true;
  } else {
    fhdr->refresh_frame_context = reader_.ReadBool();
    fhdr->frame_parallel_decoding_mode = reader_.ReadBool();
  }

  // The two start out equal, but intra frames set the index to load from to 0 below while the
  // index to save to keeps the coded value.
  fhdr->frame_context_idx_to_save_probs = fhdr->frame_context_idx = reader_.ReadLiteral(2);

  Staged staged;
  staged.segmentation = context_->segmentation_;
  staged.loop_filter = context_->loop_filter_;

  if (fhdr->IsIntra()) {
    SetupPastIndependence(fhdr, &staged);
    if (fhdr->IsKeyframe() || fhdr->error_resilient_mode || fhdr->reset_frame_context == 3)
      staged.reset_frame_contexts = (1u << kVp9NumFrameContexts) - 1;
    else if (fhdr->reset_frame_context == 2)
      staged.reset_frame_contexts = 1u << fhdr->frame_context_idx;
    // Has to come after the mask is built from the coded index: with |reset_frame_context| 2 and
    // index 3 the mask is 1 << 3 = 8, which resets context 3 alone.
    fhdr->frame_context_idx = 0;
  }

  ReadLoopFilterParams(&staged.loop_filter);
  ReadQuantizationParams(&fhdr->quant_params);
  if (!ReadSegmentationParams(&staged.segmentation))
    return false;

  if (!ReadTileInfo(fhdr))
    return false;

  fhdr->header_size_in_bytes = reader_.ReadLiteral(16);
  // An exhausted reader also gives 0, so a header cut off before this field ends here.
  if (fhdr->header_size_in_bytes == 0) {
    DVLOG(1) << "invalid header size";
    return false;
  }

  if (!reader_.ConsumeTrailingBits()) {
    DVLOG(1) << "trailing bits are not zero";
    return false;
  }
  if (!reader_.IsValid()) {
    DVLOG(1) << "parser reads beyond the end of buffer";
    return false;
  }
  // Taken after the trailing bits, so it is a whole number of bytes and marks where the compressed
  // header begins.
  fhdr->uncompressed_header_size = reader_.GetBytesRead();

  // The header is whole: its lasting effects may land.
  context_->segmentation_ = staged.segmentation;
  context_->loop_filter_ = staged.loop_filter;
  for (size_t i = 0; i < kVp9NumFrameContexts; ++i) {
    if (staged.reset_frame_contexts & (1u << i))
      context_->UpdateFrameContext(i, kVp9DefaultFrameContext);
  }
  return true;
}

}  // namespace media
