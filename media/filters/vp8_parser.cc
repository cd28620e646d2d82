/*
 * Parses the plain tag and the bool-coded header of a VP8 frame into a Vp8FrameHeader, and works
 * out where macroblock data and DCT partitions lie. ParseFrame() runs the steps in bitstream
 * order: the tag moves |stream_| to the first partition, the header is read through |bd_|, and the
 * partition sizes come last because they need the partition count from the header. Segmentation,
 * loop filter and entropy state persist in the |curr_| members, so the frames of a stream must go
 * through the same parser in decoding order. Each parsed header receives its own copy of that
 * state.
 */
#include "media/filters/vp8_parser.h"

#include <string.h>

#include "base/logging.h"
#include "media/filters/vpx_tables.h"

namespace media {

namespace {

const uint8_t kVp8StartCode[] = {0x9d, 0x01, 0x2a};
const size_t kFrameTagSize = 3;
// The 3-byte start code plus two 16-bit fields for width and height.
const size_t kKeyFrameHeaderSize = 7;

// RFC 6386, sections 16.2 and 17.2: the defaults a key frame restores.
const uint8_t kDefaultYModeProbs[kNumYModeProbs] = {112, 86, 140, 37};
const uint8_t kDefaultUVModeProbs[kNumUVModeProbs] = {162, 101, 204};
const uint8_t kDefaultMVProbs[kNumMVContexts][kNumMVProbs] = {
    {162, 128, 225, 146, 172, 147, 214, 39, 156, 128, 129, 132, 75, 145, 178, 206, 239, 254, 254},
    {164, 128, 204, 170, 119, 235, 140, 230, 228, 128, 130, 130, 74, 148, 180, 203, 236, 254, 254},
};

// RFC 6386, section 11.2: the fixed mode probabilities of key frames.
const uint8_t kKeyframeYModeProbs[kNumYModeProbs] = {145, 156, 163, 128};
const uint8_t kKeyframeUVModeProbs[kNumUVModeProbs] = {142, 114, 183};

}  // namespace

// RFC 6386, section 17.2.
const uint8_t kMVUpdateProbs[kNumMVContexts][kNumMVProbs] = {
    {237, 246, 253, 253, 254, 254, 254, 254, 254, 254, 254, 254, 254, 254, 250, 250, 252, 254, 254},
    {231, 243, 245, 253, 254, 254, 254, 254, 254, 254, 254, 254, 254, 254, 251, 251, 254, 254, 254},
};

// Returns false from the enclosing function, so it can be used just where |bd_| is in scope and
// the function returns bool. When the read fails, the target has already been written.
#define BD_READ_BOOL_OR_RETURN(out)                            \
  do {                                                         \
    if (!bd_.ReadBool(out)) {                                  \
      DVLOG(1) << "Error while trying to read " #out;          \
      return false;                                            \
    }                                                          \
  } while (0)

#define BD_READ_BOOL_WITH_PROB_OR_RETURN(out, prob)            \
  do {                                                         \
    if (!bd_.ReadBool(out, prob)) {                            \
      DVLOG(1) << "Error while trying to read " #out;          \
      return false;                                            \
    }                                                          \
  } while (0)

// ReadLiteral() needs an int*, while the targets have various types, so the value passes through a
// local and is converted on assignment. A failed read leaves the target as it was. The do/while
// wrapper makes this one statement, which the unbraced if/else uses below depend on.
#define BD_READ_UNSIGNED_OR_RETURN(num_bits, out)              \
  do {                                                         \
    int _out;                                                  \
    if (!bd_.ReadLiteral(num_bits, &_out)) {                   \
      DVLOG(1) << "Error while trying to read " #out;          \
      return false;                                            \
    }                                                          \
    *out = _out;                                               \
  } while (0)

#define BD_READ_SIGNED_OR_RETURN(num_bits, out)                \
  do {                                                         \
    int _out;                                                  \
    if (!bd_.ReadLiteralWithSign(num_bits, &_out)) {           \
      DVLOG(1) << "Error while trying to read " #out;          \
      return false;                                            \
    }                                                          \
    *out = _out;                                               \
  } while (0)

Vp8FrameHeader::Vp8FrameHeader() {
  // Fields that a frame does not code keep these zeros, and the parsing steps rely on that.
  // Clearing the whole object this way requires its members to stay plain data, with no virtual
  // functions and no members that own memory.
  memset(this, 0, sizeof(*this));
}

Vp8Parser::Vp8Parser() : stream_(nullptr), bytes_left_(0) {
  // A stream that begins with an inter frame is parsed on top of zeros.
  memset(&curr_segmentation_hdr_, 0, sizeof(curr_segmentation_hdr_));
  memset(&curr_loopfilter_hdr_, 0, sizeof(curr_loopfilter_hdr_));
  memset(&curr_entropy_hdr_, 0, sizeof(curr_entropy_hdr_));
}

Vp8Parser::~Vp8Parser() {}

// |fhdr->data| points into the caller's buffer, which must therefore outlive any use of it. When
// the result is false, |fhdr| is filled up to the failing step, and the persistent |curr_| state
// keeps the changes made until then.
bool Vp8Parser::ParseFrame(const uint8_t* ptr, size_t frame_size, Vp8FrameHeader* fhdr) {
  stream_ = ptr;
  // A null pointer counts as an empty frame, which ParseFrameTag() rejects before it reads a byte.
  bytes_left_ = ptr ? frame_size : 0;

  *fhdr = Vp8FrameHeader();
  fhdr->data = stream_;
  fhdr->frame_size = bytes_left_;

  if (!ParseFrameTag(fhdr))
    return false;

  // This is 3 for an inter frame and 10 for a key frame, whose start code and dimensions also
  // precede the first partition.
  fhdr->first_part_offset = stream_ - fhdr->data;

  if (!ParseFrameHeader(fhdr))
    return false;

  if (!ParsePartitions(fhdr))
    return false;

  DVLOG(4) << "Frame parsed, start: " << static_cast<const void*>(ptr) << ", size: " << frame_size
           << ", offsets: to first_part=" << fhdr->first_part_offset
           << ", to macroblock data (in bits)=" << fhdr->macroblock_bit_offset;
  return true;
}

bool Vp8Parser::ParseFrameTag(Vp8FrameHeader* fhdr) {
  if (bytes_left_ < kFrameTagSize)
    return false;

  // The tag is little-endian. Bytes 10 02 00 (hex) give 0x000210: frame type bit 0, which is a key
  // frame in VP8, version 0, show_frame 1, and a first partition of 0x210 >> 5 = 16 bytes.
  const uint32_t frame_tag = stream_[0] | (stream_[1] << 8) | (stream_[2] << 16);
  fhdr->frame_type = static_cast<Vp8FrameHeader::FrameType>(frame_tag & 1);
  fhdr->version = (frame_tag >> 1) & 0x3;
  fhdr->is_experimental = (frame_tag >> 3) & 1;
  fhdr->show_frame = (frame_tag >> 4) & 1;
  fhdr->first_part_size = frame_tag >> 5;

  stream_ += kFrameTagSize;
  bytes_left_ -= kFrameTagSize;

  if (fhdr->IsKeyframe()) {
    // One check covers the start code and both dimension fields, so the reads below need no
    // further test.
    if (bytes_left_ < kKeyFrameHeaderSize)
      return false;
    if (memcmp(stream_, kVp8StartCode, sizeof(kVp8StartCode)) != 0)
      return false;
    stream_ += sizeof(kVp8StartCode);
    bytes_left_ -= sizeof(kVp8StartCode);

    // The low 14 bits are the size and the top 2 the scale. Bytes 80 42 (hex) give 0x4280: width
    // 640, scale 1. Inter frames skip this block and leave the dimensions at 0.
    const uint16_t width = stream_[0] | (stream_[1] << 8);
    fhdr->width = width & 0x3fff;
    fhdr->horizontal_scale = width >> 14;

    const uint16_t height = stream_[2] | (stream_[3] << 8);
    fhdr->height = height & 0x3fff;
    fhdr->vertical_scale = height >> 14;

    stream_ += 4;
    bytes_left_ -= 4;
  }
  return true;
}

// Fields must be read in exactly this order. Each bool changes the decoder's range and value for
// the next, so one read too many or too few garbles everything after it.
bool Vp8Parser::ParseFrameHeader(Vp8FrameHeader* fhdr) {
  // The decoder covers the rest of the frame: the header never runs past it.
  if (!bd_.Initialize(stream_, bytes_left_))
    return false;

  const bool keyframe = fhdr->IsKeyframe();
  if (keyframe) {
    // Both values are read to advance the decoder and are then dropped.
    unsigned int data;
    BD_READ_UNSIGNED_OR_RETURN(1, &data);  // Color space.
    BD_READ_UNSIGNED_OR_RETURN(1, &data);  // Clamping type.
  }

  if (!ParseSegmentationHeader(keyframe))
    return false;
  fhdr->segmentation_hdr = curr_segmentation_hdr_;

  if (!ParseLoopFilterHeader(keyframe))
    return false;
  fhdr->loopfilter_hdr = curr_loopfilter_hdr_;

  int log2_nbr_of_dct_partitions;
  // Two bits hold the exponent, so the values 0 to 3 give 1, 2, 4 or 8 partitions.
  BD_READ_UNSIGNED_OR_RETURN(2, &log2_nbr_of_dct_partitions);
  fhdr->num_of_dct_partitions = static_cast<size_t>(1) << log2_nbr_of_dct_partitions;

  if (!ParseQuantizationHeader(&fhdr->quantization_hdr))
    return false;

  if (keyframe) {
    BD_READ_BOOL_OR_RETURN(&fhdr->refresh_entropy_probs);
    // Must run before |curr_entropy_hdr_| is copied into |fhdr| below, so that the updates of a
    // key frame apply to the defaults. The defaults are stored even when refresh_entropy_probs is
    // false.
    ResetProbs();
  } else {
    BD_READ_BOOL_OR_RETURN(&fhdr->refresh_golden_frame);
    BD_READ_BOOL_OR_RETURN(&fhdr->refresh_alternate_frame);

    int refresh_mode;
    // A copy mode is coded just for a buffer that this frame does not refresh. Otherwise the field
    // keeps its zero.
    if (!fhdr->refresh_golden_frame) {
      BD_READ_UNSIGNED_OR_RETURN(2, &refresh_mode);
      fhdr->copy_buffer_to_golden = static_cast<Vp8FrameHeader::GoldenRefreshMode>(refresh_mode);
    }
    if (!fhdr->refresh_alternate_frame) {
      BD_READ_UNSIGNED_OR_RETURN(2, &refresh_mode);
      fhdr->copy_buffer_to_alternate = static_cast<Vp8FrameHeader::AltRefreshMode>(refresh_mode);
    }

    BD_READ_UNSIGNED_OR_RETURN(1, &fhdr->sign_bias_golden);
    BD_READ_UNSIGNED_OR_RETURN(1, &fhdr->sign_bias_alternate);
    BD_READ_BOOL_OR_RETURN(&fhdr->refresh_entropy_probs);
    BD_READ_BOOL_OR_RETURN(&fhdr->refresh_last);
  }

  // The updates below are made on this frame's copy. The Parse*Probs() methods write them back to
  // |curr_entropy_hdr_| when refresh_entropy_probs is set; otherwise they last for this frame
  // alone and the next one starts from the saved values.
  fhdr->entropy_hdr = curr_entropy_hdr_;

  if (!ParseTokenProbs(&fhdr->entropy_hdr, fhdr->refresh_entropy_probs))
    return false;

  BD_READ_BOOL_OR_RETURN(&fhdr->mb_no_skip_coeff);
  if (fhdr->mb_no_skip_coeff)
    BD_READ_UNSIGNED_OR_RETURN(8, &fhdr->prob_skip_false);

  if (!keyframe) {
    BD_READ_UNSIGNED_OR_RETURN(8, &fhdr->prob_intra);
    BD_READ_UNSIGNED_OR_RETURN(8, &fhdr->prob_last);
    BD_READ_UNSIGNED_OR_RETURN(8, &fhdr->prob_gf);
  }

  if (!ParseIntraProbs(&fhdr->entropy_hdr, fhdr->refresh_entropy_probs, keyframe))
    return false;

  if (!keyframe) {
    if (!ParseMVProbs(&fhdr->entropy_hdr, fhdr->refresh_entropy_probs))
      return false;
  }

  // Counted from the start of the first partition, where |bd_| was initialized, and not from the
  // start of the frame.
  fhdr->macroblock_bit_offset = bd_.BitOffset();
  fhdr->bool_dec_range = bd_.GetRange();
  fhdr->bool_dec_value = bd_.GetBottom();
  // The number of bits up to the next byte boundary: offset 13 gives 7 - 20 % 8 = 3, and offset 16
  // gives 0. GetBottom() may have loaded more bytes by now, but that does not move BitOffset(), as
  // |count_| grows by the same 8 bits per byte.
  fhdr->bool_dec_count = 7 - (bd_.BitOffset() + 7) % 8;
  return true;
}

bool Vp8Parser::ParseSegmentationHeader(bool keyframe) {
  Vp8SegmentationHeader* shdr = &curr_segmentation_hdr_;

  // Inter frames build on the values of earlier frames, while a key frame starts from zero.
  if (keyframe)
    memset(shdr, 0, sizeof(*shdr));

  BD_READ_BOOL_OR_RETURN(&shdr->segmentation_enabled);
  if (!shdr->segmentation_enabled)
    return true;

  BD_READ_BOOL_OR_RETURN(&shdr->update_mb_segmentation_map);
  BD_READ_BOOL_OR_RETURN(&shdr->update_segment_feature_data);

  if (shdr->update_segment_feature_data) {
    int mode;
    BD_READ_UNSIGNED_OR_RETURN(1, &mode);
    shdr->segment_feature_mode = static_cast<Vp8SegmentationHeader::SegmentFeatureMode>(mode);

    // An update replaces all four values: those without a flag become 0 and do not keep their old
    // value. Seven bits and a sign give -127..127. Earlier values survive when
    // update_segment_feature_data is false.
    for (size_t i = 0; i < 4; ++i) {
      bool quantizer_update = false;
      BD_READ_BOOL_OR_RETURN(&quantizer_update);
      if (quantizer_update)
        BD_READ_SIGNED_OR_RETURN(7, &shdr->quantizer_update_value[i]);
      else
        shdr->quantizer_update_value[i] = 0;
    }

    for (size_t i = 0; i < 4; ++i) {
      bool loop_filter_update = false;
      BD_READ_BOOL_OR_RETURN(&loop_filter_update);
      if (loop_filter_update)
        BD_READ_SIGNED_OR_RETURN(6, &shdr->lf_update_value[i]);
      else
        shdr->lf_update_value[i] = 0;
    }
  }

  if (shdr->update_mb_segmentation_map) {
    // Here too an update is complete: a probability that is not sent becomes 255.
    for (size_t i = 0; i < Vp8SegmentationHeader::kNumMBFeatureTreeProbs; ++i) {
      bool segment_prob_update = false;
      BD_READ_BOOL_OR_RETURN(&segment_prob_update);
      if (segment_prob_update)
        BD_READ_UNSIGNED_OR_RETURN(8, &shdr->segment_prob[i]);
      else
        shdr->segment_prob[i] = 255;
    }
  }
  return true;
}

bool Vp8Parser::ParseLoopFilterHeader(bool keyframe) {
  Vp8LoopFilterHeader* lfhdr = &curr_loopfilter_hdr_;

  if (keyframe)
    memset(lfhdr, 0, sizeof(*lfhdr));

  int type;
  BD_READ_UNSIGNED_OR_RETURN(1, &type);
  lfhdr->type = static_cast<Vp8LoopFilterHeader::Type>(type);
  BD_READ_UNSIGNED_OR_RETURN(6, &lfhdr->level);
  BD_READ_UNSIGNED_OR_RETURN(3, &lfhdr->sharpness_level);
  BD_READ_BOOL_OR_RETURN(&lfhdr->loop_filter_adj_enable);

  if (lfhdr->loop_filter_adj_enable) {
    BD_READ_BOOL_OR_RETURN(&lfhdr->mode_ref_lf_delta_update);
    if (lfhdr->mode_ref_lf_delta_update) {
      // There is no else branch, in contrast to the segment values: a delta without a flag keeps
      // what an earlier frame set, back to the last key frame, which cleared them.
      for (size_t i = 0; i < Vp8LoopFilterHeader::kNumDeltas; ++i) {
        bool ref_frame_delta_update_flag;
        BD_READ_BOOL_OR_RETURN(&ref_frame_delta_update_flag);
        if (ref_frame_delta_update_flag)
          BD_READ_SIGNED_OR_RETURN(6, &lfhdr->ref_frame_delta[i]);
      }

      for (size_t i = 0; i < Vp8LoopFilterHeader::kNumDeltas; ++i) {
        bool mb_mode_delta_update_flag;
        BD_READ_BOOL_OR_RETURN(&mb_mode_delta_update_flag);
        if (mb_mode_delta_update_flag)
          BD_READ_SIGNED_OR_RETURN(6, &lfhdr->mb_mode_delta[i]);
      }
    }
  }
  return true;
}

bool Vp8Parser::ParseQuantizationHeader(Vp8QuantizationHeader* qhdr) {
  // Quantizer values do not persist between frames. A delta whose flag is not set is therefore 0,
  // whatever the previous frame used.
  memset(qhdr, 0, sizeof(*qhdr));

  BD_READ_UNSIGNED_OR_RETURN(7, &qhdr->y_ac_qi);

  // The order is that of the bitstream, and |kNames| must list the same fields in the same order
  // for the log to name the right one.
  int8_t* const deltas[] = {&qhdr->y_dc_delta, &qhdr->y2_dc_delta, &qhdr->y2_ac_delta,
                            &qhdr->uv_dc_delta, &qhdr->uv_ac_delta};
  static const char* const kNames[] = {"&qhdr->y_dc_delta", "&qhdr->y2_dc_delta",
                                       "&qhdr->y2_ac_delta", "&qhdr->uv_dc_delta",
                                       "&qhdr->uv_ac_delta"};
  for (size_t i = 0; i < arraysize(deltas); ++i) {
    bool delta_present;
    BD_READ_BOOL_OR_RETURN(&delta_present);
    if (delta_present) {
      int delta;
      // The macro would log the text of its argument, which is the same for each pass of the loop,
      // so the read is spelled out here. Four bits and a sign give -15..15.
      if (!bd_.ReadLiteralWithSign(4, &delta)) {
        DVLOG(1) << "Error while trying to read " << kNames[i];
        return false;
      }
      *deltas[i] = delta;
    }
  }
  return true;
}

bool Vp8Parser::ParseTokenProbs(Vp8EntropyHeader* ehdr, bool update_curr_probs) {
  // A flag is read at every position, with a probability taken from the same position of
  // kCoeffUpdateProbs. Positions without an update keep the value that |ehdr| was given from
  // |curr_entropy_hdr_|.
  for (size_t i = 0; i < kNumBlockTypes; ++i) {
    for (size_t j = 0; j < kNumCoeffBands; ++j) {
      for (size_t k = 0; k < kNumPrevCoeffContexts; ++k) {
        for (size_t l = 0; l < kNumEntropyNodes; ++l) {
          bool coeff_prob_update_flag;
          BD_READ_BOOL_WITH_PROB_OR_RETURN(&coeff_prob_update_flag,
                                           kCoeffUpdateProbs[i][j][k][l]);
          if (coeff_prob_update_flag)
            BD_READ_UNSIGNED_OR_RETURN(8, &ehdr->coeff_probs[i][j][k][l]);
        }
      }
    }
  }

  if (update_curr_probs) {
    memcpy(curr_entropy_hdr_.coeff_probs, ehdr->coeff_probs,
           sizeof(curr_entropy_hdr_.coeff_probs));
  }
  return true;
}

bool Vp8Parser::ParseIntraProbs(Vp8EntropyHeader* ehdr, bool update_curr_probs, bool keyframe) {
  // Key frames code no mode probabilities, so no bits are read. The fixed ones go into this
  // frame's header alone, whatever |update_curr_probs| says: |curr_entropy_hdr_| keeps the
  // defaults from ResetProbs(), and the next inter frame starts from those.
  if (keyframe) {
    static_assert(sizeof(ehdr->y_mode_probs) == sizeof(kKeyframeYModeProbs), "mode probs");
    static_assert(sizeof(ehdr->uv_mode_probs) == sizeof(kKeyframeUVModeProbs), "mode probs");
    memcpy(ehdr->y_mode_probs, kKeyframeYModeProbs, sizeof(ehdr->y_mode_probs));
    memcpy(ehdr->uv_mode_probs, kKeyframeUVModeProbs, sizeof(ehdr->uv_mode_probs));
    return true;
  }

  bool intra_16x16_prob_update_flag;
  BD_READ_BOOL_OR_RETURN(&intra_16x16_prob_update_flag);
  if (intra_16x16_prob_update_flag) {
    for (size_t i = 0; i < kNumYModeProbs; ++i)
      BD_READ_UNSIGNED_OR_RETURN(8, &ehdr->y_mode_probs[i]);
    // Saving inside the flag's branch is enough, since without an update |ehdr| still equals the
    // saved values.
    if (update_curr_probs) {
      memcpy(curr_entropy_hdr_.y_mode_probs, ehdr->y_mode_probs,
             sizeof(curr_entropy_hdr_.y_mode_probs));
    }
  }

  bool intra_chroma_prob_update_flag;
  BD_READ_BOOL_OR_RETURN(&intra_chroma_prob_update_flag);
  if (intra_chroma_prob_update_flag) {
    for (size_t i = 0; i < kNumUVModeProbs; ++i)
      BD_READ_UNSIGNED_OR_RETURN(8, &ehdr->uv_mode_probs[i]);
    if (update_curr_probs) {
      memcpy(curr_entropy_hdr_.uv_mode_probs, ehdr->uv_mode_probs,
             sizeof(curr_entropy_hdr_.uv_mode_probs));
    }
  }
  return true;
}

bool Vp8Parser::ParseMVProbs(Vp8EntropyHeader* ehdr, bool update_curr_probs) {
  for (size_t mv_ctx = 0; mv_ctx < kNumMVContexts; ++mv_ctx) {
    for (size_t p = 0; p < kNumMVProbs; ++p) {
      bool mv_prob_update_flag;
      BD_READ_BOOL_WITH_PROB_OR_RETURN(&mv_prob_update_flag, kMVUpdateProbs[mv_ctx][p]);
      if (mv_prob_update_flag) {
        uint8_t prob;
        BD_READ_UNSIGNED_OR_RETURN(7, &prob);
        // Seven bits are sent for an 8-bit probability: 5 becomes 10 and 127 becomes 254. A sent 0
        // becomes 1, so an updated probability is never 0.
        ehdr->mv_probs[mv_ctx][p] = prob ? (prob << 1) : 1;
      }
    }
  }

  if (update_curr_probs) {
    memcpy(curr_entropy_hdr_.mv_probs, ehdr->mv_probs, sizeof(curr_entropy_hdr_.mv_probs));
  }
  return true;
}

// Overwrites all four probability sets, so nothing adapted before a key frame reaches the frames
// after it.
void Vp8Parser::ResetProbs() {
  static_assert(sizeof(curr_entropy_hdr_.coeff_probs) == sizeof(kDefaultCoeffProbs),
                "coeff_probs has the table's shape");
  memcpy(curr_entropy_hdr_.coeff_probs, kDefaultCoeffProbs,
         sizeof(curr_entropy_hdr_.coeff_probs));
  memcpy(curr_entropy_hdr_.y_mode_probs, kDefaultYModeProbs,
         sizeof(curr_entropy_hdr_.y_mode_probs));
  memcpy(curr_entropy_hdr_.uv_mode_probs, kDefaultUVModeProbs,
         sizeof(curr_entropy_hdr_.uv_mode_probs));
  memcpy(curr_entropy_hdr_.mv_probs, kDefaultMVProbs, sizeof(curr_entropy_hdr_.mv_probs));
}

bool Vp8Parser::ParsePartitions(Vp8FrameHeader* fhdr) {
  DCHECK_GE(fhdr->num_of_dct_partitions, 1u);
  DCHECK_LE(fhdr->num_of_dct_partitions, kMaxDCTPartitions);

  // The size table follows the first partition; both must fit in the frame.
  const size_t pos = fhdr->first_part_offset + fhdr->first_part_size;
  // Each partition but the last has a 3-byte size entry. With 4 partitions, an offset of 10 and a
  // first partition of 200 bytes, the table starts at 210 and 219 bytes are needed.
  const size_t bytes_needed = pos + 3 * (fhdr->num_of_dct_partitions - 1);
  if (fhdr->frame_size < bytes_needed)
    return false;

  // Each listed size must fit in what is left; the last partition takes the
  // rest of the frame.
  size_t bytes_left = fhdr->frame_size - bytes_needed;
  const uint8_t* size_table = fhdr->data + pos;
  for (size_t i = 0; i < fhdr->num_of_dct_partitions - 1; ++i) {
    const uint8_t* p = size_table + 3 * i;
    const size_t partition_size = p[0] | (p[1] << 8) | (p[2] << 16);
    fhdr->dct_partition_sizes[i] = partition_size;
    // Comparing before subtracting keeps the unsigned |bytes_left| from wrapping around.
    if (bytes_left < partition_size)
      return false;
    bytes_left -= partition_size;
  }
  // Continuing the example, a frame of 1000 bytes has 781 left after the table. Listed sizes of
  // 100, 200 and 300 leave 181 for the last partition, and a remainder of 0 is accepted.
  fhdr->dct_partition_sizes[fhdr->num_of_dct_partitions - 1] = bytes_left;

  DVLOG(4) << "Control part size: " << fhdr->first_part_size;
  for (size_t i = 0; i < fhdr->num_of_dct_partitions; ++i)
    DVLOG(4) << "DCT part " << i << " size: " << fhdr->dct_partition_sizes[i];
  return true;
}

}  // namespace media
