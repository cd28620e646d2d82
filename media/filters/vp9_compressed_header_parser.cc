/*
 * Parses a compressed header as one fixed sequence of reads from the shared decoder reader_, so a
 * read that is skipped, added or moved changes the meaning of what follows. Parse starts with the
 * transform mode, which decides whether transform probabilities are coded and how many coefficient
 * sizes follow; intra frames end after the skip probabilities. Motion vector probabilities are
 * replaced outright by UpdateMvProb, the others adjusted relative to their current value by
 * DiffUpdateProb. Failure is checked after the last read, so when Parse returns false the header
 * may be partly updated.
 */
#include "media/filters/vp9_compressed_header_parser.h"

#include <limits.h>

#include <algorithm>

#include "base/logging.h"

namespace media {

namespace {

// The largest transform size (4x4 0 to 32x32 3) each transform mode allows.
const int kTxModeToBiggestTxSize[] = {0, 1, 2, 3, 3};

// The chance out of 256 that an update flag is 0, which makes leaving a probability unchanged very
// cheap.
const int kDiffUpdateProb = 252;

// The delta of a probability update, by coded index: the twenty values
// 7 + 13k first, since they are the cheapest to code, then the rest of
// 1..253 in order, then 253 once more.
struct InvMapTable {
  InvMapTable() {
    int n = 0;
    for (int k = 0; k < 20; ++k)
      table[n++] = 7 + 13 * k;
    for (int v = 1; v <= 253; ++v) {
      // For v below 7 the remainder is negative but not zero, so 1 to 6 are kept. The loop skips 7
      // to 241 in steps of 13, 19 values, and adds 234; with the first 20 and the last one that
      // makes 255.
      if ((v - 7) % 13 != 0)
        table[n++] = v;
    }
    table[n++] = 253;
    DCHECK_EQ(255, n);
  }
  uint8_t table[255];
};

const InvMapTable& GetInvMapTable() {
  static const InvMapTable table;
  return table;
}

// Undoes a folding of signed distances around m: with m = 10, v = 1, 2, 3, 4 give 9, 11, 8, 12.
// Above 2 * m the lower side is used up, so v = 21 stands for itself.
int InvRecenterNonneg(int v, int m) {
  if (v > 2 * m)
    return v;
  if (v & 1)
    return m - ((v + 1) >> 1);
  return m + (v >> 1);
}

// The updated probability of |prob| for a coded |delta|; always 1 to 255.
uint8_t InvRemapProb(uint8_t delta, uint8_t prob) {
  const int v = GetInvMapTable().table[delta];
  DCHECK_GE(prob, 1);
  const int m = prob - 1;
  // The distance is taken from whichever end of the range is nearer. With delta 0 (v = 7), prob
  // 100 becomes 1 + (99 - 4) = 96, while prob 200 is mirrored, 255 - (55 - 4) = 204.
  if ((m << 1) <= kVp9MaxProb)
    return 1 + InvRecenterNonneg(v, m);
  return kVp9MaxProb - InvRecenterNonneg(v, kVp9MaxProb - 1 - m);
}

}  // namespace

Vp9CompressedHeaderParser::Vp9CompressedHeaderParser() {}

void Vp9CompressedHeaderParser::ReadTxMode(Vp9FrameHeader* fhdr) {
  int tx_mode;
  if (fhdr->quant_params.IsLossless()) {
    tx_mode = ONLY_4X4;
  } else {
    tx_mode = reader_.ReadLiteral(2);
    // Two bits give 0 to 3, and only 3 is followed by a further bit, which tells ALLOW_32X32 from
    // TX_MODE_SELECT.
    if (tx_mode == ALLOW_32X32)
      tx_mode += reader_.ReadLiteral(1);
  }
  fhdr->compressed_header.tx_mode = static_cast<Vp9TxMode>(tx_mode);
}

// Shorter codes stand for smaller indices: 0 to 15, 16 to 31, 32 to 63, then 64 to 254. In the
// last group v below 65 gives 64 to 128, and a larger v takes one more bit: 70 gives 139 or 140.
// The maximum, 2 * 127 - 1 + 1 = 254, is the last index of the delta table.
uint8_t Vp9CompressedHeaderParser::DecodeTermSubexp() {
  if (reader_.ReadLiteral(1) == 0)
    return reader_.ReadLiteral(4);
  if (reader_.ReadLiteral(1) == 0)
    return reader_.ReadLiteral(4) + 16;
  if (reader_.ReadLiteral(1) == 0)
    return reader_.ReadLiteral(5) + 32;
  const uint8_t v = reader_.ReadLiteral(7);
  if (v < 65)
    return v + 64;
  return (v << 1) - 1 + reader_.ReadLiteral(1);
}

void Vp9CompressedHeaderParser::DiffUpdateProb(uint8_t* prob) {
  if (reader_.ReadBool(kDiffUpdateProb)) {
    const uint8_t delta = DecodeTermSubexp();
    *prob = InvRemapProb(delta, *prob);
  }
}

template <int N>
void Vp9CompressedHeaderParser::DiffUpdateProbArray(uint8_t (&prob_array)[N]) {
  for (auto& prob : prob_array)
    DiffUpdateProb(&prob);
}

void Vp9CompressedHeaderParser::ReadTxModeProbs(Vp9FrameContext* frame_context) {
  for (auto& probs : frame_context->tx_probs_8x8)
    DiffUpdateProbArray(probs);
  for (auto& probs : frame_context->tx_probs_16x16)
    DiffUpdateProbArray(probs);
  for (auto& probs : frame_context->tx_probs_32x32)
    DiffUpdateProbArray(probs);
}

void Vp9CompressedHeaderParser::ReadCoefProbs(Vp9FrameHeader* fhdr) {
  const int max_tx_size = kTxModeToBiggestTxSize[fhdr->compressed_header.tx_mode];
  for (int tx_size = 0; tx_size <= max_tx_size; ++tx_size) {
    // A clear flag keeps this size's probabilities as loaded; the flag of the next size still
    // follows.
    if (reader_.ReadLiteral(1) == 0)
      continue;

    for (auto& ai : fhdr->frame_context.coef_probs[tx_size]) {
      for (auto& aj : ai) {
        for (int band = 0; band < 6; ++band) {
          // Band 0 has three contexts only.
          const int num_contexts = band == 0 ? 3 : 6;
          for (int ctx = 0; ctx < num_contexts; ++ctx)
            DiffUpdateProbArray(aj[band][ctx]);
        }
      }
    }
  }
}

void Vp9CompressedHeaderParser::ReadSkipProb(Vp9FrameContext* frame_context) {
  DiffUpdateProbArray(frame_context->skip_prob);
}

void Vp9CompressedHeaderParser::ReadInterModeProbs(Vp9FrameContext* frame_context) {
  for (auto& probs : frame_context->inter_mode_probs)
    DiffUpdateProbArray(probs);
}

void Vp9CompressedHeaderParser::ReadInterpFilterProbs(Vp9FrameContext* frame_context) {
  for (auto& probs : frame_context->interp_filter_probs)
    DiffUpdateProbArray(probs);
}

void Vp9CompressedHeaderParser::ReadIsInterProbs(Vp9FrameContext* frame_context) {
  DiffUpdateProbArray(frame_context->is_inter_prob);
}

void Vp9CompressedHeaderParser::ReadFrameReferenceMode(Vp9FrameHeader* fhdr) {
  const bool compound_reference_allowed =
      fhdr->ref_frame_sign_bias[VP9_FRAME_GOLDEN] != fhdr->ref_frame_sign_bias[VP9_FRAME_LAST] ||
      fhdr->ref_frame_sign_bias[VP9_FRAME_ALTREF] != fhdr->ref_frame_sign_bias[VP9_FRAME_LAST];

  // The bit exists only if the sign biases differ, so the short circuit must not read it
  // otherwise. The codes are 0 for single, 10 for compound and 11 for selectable.
  if (compound_reference_allowed && reader_.ReadLiteral(1)) {
    fhdr->compressed_header.reference_mode =
        reader_.ReadLiteral(1) ? REFERENCE_MODE_SELECT : COMPOUND_REFERENCE;
  } else {
    fhdr->compressed_header.reference_mode = SINGLE_REFERENCE;
  }
}

void Vp9CompressedHeaderParser::ReadFrameReferenceModeProbs(Vp9FrameHeader* fhdr) {
  Vp9FrameContext* frame_context = &fhdr->frame_context;
  // Needs the mode that ReadFrameReferenceMode has just set. Selectable mode reads all three
  // groups, the other two modes only their own.
  const Vp9ReferenceMode mode = fhdr->compressed_header.reference_mode;
  if (mode == REFERENCE_MODE_SELECT)
    DiffUpdateProbArray(frame_context->comp_mode_prob);
  if (mode != COMPOUND_REFERENCE) {
    for (auto& probs : frame_context->single_ref_prob)
      DiffUpdateProbArray(probs);
  }
  if (mode != SINGLE_REFERENCE)
    DiffUpdateProbArray(frame_context->comp_ref_prob);
}

void Vp9CompressedHeaderParser::ReadYModeProbs(Vp9FrameContext* frame_context) {
  for (auto& probs : frame_context->y_mode_probs)
    DiffUpdateProbArray(probs);
}

void Vp9CompressedHeaderParser::ReadPartitionProbs(Vp9FrameContext* frame_context) {
  for (auto& probs : frame_context->partition_probs)
    DiffUpdateProbArray(probs);
}

// The new value does not depend on the old one. Setting the low bit keeps it odd and therefore
// never 0: a literal of 64 gives 129.
void Vp9CompressedHeaderParser::UpdateMvProb(uint8_t* prob) {
  if (reader_.ReadBool(kDiffUpdateProb))
    *prob = (reader_.ReadLiteral(7) << 1) | 1;
}

template <int N>
void Vp9CompressedHeaderParser::UpdateMvProbArray(uint8_t (&prob_array)[N]) {
  for (auto& prob : prob_array)
    UpdateMvProb(&prob);
}

void Vp9CompressedHeaderParser::ReadMvProbs(bool allow_high_precision_mv,
                                            Vp9FrameContext* frame_context) {
  UpdateMvProbArray(frame_context->mv_joint_probs);

  for (int i = 0; i < 2; ++i) {
    UpdateMvProb(&frame_context->mv_sign_prob[i]);
    UpdateMvProbArray(frame_context->mv_class_probs[i]);
    UpdateMvProb(&frame_context->mv_class0_bit_prob[i]);
    UpdateMvProbArray(frame_context->mv_bits_prob[i]);
  }

  // Kept apart from the loop above because both components' class and bit probabilities are coded
  // before either one's fractional probabilities.
  for (int i = 0; i < 2; ++i) {
    for (auto& probs : frame_context->mv_class0_fr_probs[i])
      UpdateMvProbArray(probs);
    UpdateMvProbArray(frame_context->mv_fr_probs[i]);
  }

  if (allow_high_precision_mv) {
    for (int i = 0; i < 2; ++i) {
      UpdateMvProb(&frame_context->mv_class0_hp_prob[i]);
      UpdateMvProb(&frame_context->mv_hp_prob[i]);
    }
  }
}

bool Vp9CompressedHeaderParser::Parse(const uint8_t* stream,
                                      int64_t frame_size,
                                      Vp9FrameHeader* fhdr) {
  DVLOG(2) << "Vp9CompressedHeaderParser::Parse";
  // The header's size is a 16-bit field: anything larger is not ours.
  if (frame_size <= 0 || frame_size > INT_MAX / 8 ||
      !reader_.Initialize(stream, static_cast<size_t>(frame_size))) {
    return false;
  }

  ReadTxMode(fhdr);
  if (fhdr->compressed_header.tx_mode == TX_MODE_SELECT)
    ReadTxModeProbs(&fhdr->frame_context);

  ReadCoefProbs(fhdr);
  ReadSkipProb(&fhdr->frame_context);

  if (!fhdr->IsIntra()) {
    ReadInterModeProbs(&fhdr->frame_context);
    if (fhdr->interpolation_filter == SWITCHABLE)
      ReadInterpFilterProbs(&fhdr->frame_context);
    ReadIsInterProbs(&fhdr->frame_context);
    ReadFrameReferenceMode(fhdr);
    ReadFrameReferenceModeProbs(fhdr);
    ReadYModeProbs(&fhdr->frame_context);
    ReadPartitionProbs(&fhdr->frame_context);
    ReadMvProbs(fhdr->allow_high_precision_mv, &fhdr->frame_context);
  }

  // Reads past the end yield zeros without stopping the sequence, so this one check covers all the
  // reads above.
  if (!reader_.IsValid()) {
    DVLOG(1) << "parser reads beyond the end of buffer";
    return false;
  }
  if (!reader_.ConsumePaddingBits()) {
    DVLOG(1) << "padding bits are not zero";
    return false;
  }
  return true;
}

}  // namespace media
