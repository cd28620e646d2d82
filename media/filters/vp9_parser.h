#ifndef MEDIA_FILTERS_VP9_PARSER_H_
#define MEDIA_FILTERS_VP9_PARSER_H_

// A parser of VP9 frame headers, for decoders that get the stream one buffer
// (for example one IVF frame) at a time. It splits superframes, reads each
// frame's uncompressed and, optionally, compressed header, and keeps the
// state VP9 carries between frames: segmentation and loop-filter
// parameters, the reference slots and the four saved probability contexts.

#include <stddef.h>
#include <stdint.h>

#include <deque>

#include "base/callback.h"
#include "base/macros.h"
#include "base/memory/weak_ptr.h"

namespace media {

const int kVp9MaxProb = 255;
const int kVp9NumRefFrames = 8;
const int kVp9NumRefsPerFrame = 3;
const int kVp9NumFrameContexts = 4;
const uint32_t kVp9MaxDimension = 1u << 16;

// Every entropy-coding probability of one frame context, 2039 bytes without
// gaps. The layout is the stored form of a context (test data keeps it raw),
// so the order and sizes of the fields are fixed.
struct Vp9FrameContext {
  // True when every used probability is non-zero.
  bool IsValid() const;

  uint8_t tx_probs_8x8[2][1];
  uint8_t tx_probs_16x16[2][2];
  uint8_t tx_probs_32x32[2][3];
  // [transform size][plane type][intra, inter][band][context][node]; band 0
  // has three contexts, its entries for contexts 3 to 5 are unused.
  uint8_t coef_probs[4][2][2][6][6][3];
  uint8_t skip_prob[3];
  uint8_t inter_mode_probs[7][3];
  uint8_t interp_filter_probs[4][2];
  uint8_t is_inter_prob[4];
  uint8_t comp_mode_prob[5];
  uint8_t single_ref_prob[5][2];
  uint8_t comp_ref_prob[5];
  uint8_t y_mode_probs[4][9];
  uint8_t uv_mode_probs[10][9];
  uint8_t partition_probs[16][3];
  uint8_t mv_joint_probs[3];
  uint8_t mv_sign_prob[2];
  uint8_t mv_class_probs[2][10];
  uint8_t mv_class0_bit_prob[2];
  uint8_t mv_bits_prob[2][10];
  uint8_t mv_class0_fr_probs[2][2][3];
  uint8_t mv_fr_probs[2][3];
  uint8_t mv_class0_hp_prob[2];
  uint8_t mv_hp_prob[2];
};
static_assert(sizeof(Vp9FrameContext) == 2039, "a VP9 frame context is 2039 bytes");

// The default probabilities of VP9; the unused band-0 entries are 0.
extern const Vp9FrameContext kVp9DefaultFrameContext;

enum Vp9ColorSpace {
  UNKNOWN = 0,
  BT_601 = 1,
  BT_709 = 2,
  SMPTE_170 = 3,
  SMPTE_240 = 4,
  BT_2020 = 5,
  RESERVED = 6,
  SRGB = 7,
};

enum Vp9InterpolationFilter {
  EIGHTTAP = 0,
  EIGHTTAP_SMOOTH = 1,
  EIGHTTAP_SHARP = 2,
  BILINEAR = 3,
  SWITCHABLE = 4,
};

enum Vp9RefType {
  VP9_FRAME_INTRA = 0,
  VP9_FRAME_LAST = 1,
  VP9_FRAME_GOLDEN = 2,
  VP9_FRAME_ALTREF = 3,
  VP9_FRAME_MAX = 4,
};

enum Vp9TxMode {
  ONLY_4X4 = 0,
  ALLOW_8X8 = 1,
  ALLOW_16X16 = 2,
  ALLOW_32X32 = 3,
  TX_MODE_SELECT = 4,
  TX_MODES = 5,
};

enum Vp9ReferenceMode {
  SINGLE_REFERENCE = 0,
  COMPOUND_REFERENCE = 1,
  REFERENCE_MODE_SELECT = 2,
};

struct Vp9QuantizationParams {
  bool IsLossless() const {
    return base_q_idx == 0 && delta_q_y_dc == 0 && delta_q_uv_dc == 0 && delta_q_uv_ac == 0;
  }

  uint8_t base_q_idx;
  int8_t delta_q_y_dc;
  int8_t delta_q_uv_dc;
  int8_t delta_q_uv_ac;
};

struct Vp9SegmentationParams {
  static const int kNumSegments = 8;
  static const int kNumTreeProbs = kNumSegments - 1;
  static const int kNumPredictionProbs = 3;
  enum SegmentLevelFeature {
    SEG_LVL_ALT_Q = 0,
    SEG_LVL_ALT_LF = 1,
    SEG_LVL_REF_FRAME = 2,
    SEG_LVL_SKIP = 3,
    SEG_LVL_MAX
  };

  bool FeatureEnabled(size_t seg_id, SegmentLevelFeature feature) const {
    return feature_enabled[seg_id][feature];
  }
  int16_t FeatureData(size_t seg_id, SegmentLevelFeature feature) const {
    return feature_data[seg_id][feature];
  }

  bool enabled;
  bool update_map;
  uint8_t tree_probs[kNumTreeProbs];
  bool temporal_update;
  uint8_t pred_probs[kNumPredictionProbs];
  bool update_data;
  bool abs_or_delta_update;
  bool feature_enabled[kNumSegments][SEG_LVL_MAX];
  int16_t feature_data[kNumSegments][SEG_LVL_MAX];
  // Per segment: [0] DC, [1] AC.
  int16_t y_dequant[kNumSegments][2];
  int16_t uv_dequant[kNumSegments][2];
};

struct Vp9LoopFilterParams {
  static const int kNumModeDeltas = 2;

  uint8_t level;
  uint8_t sharpness;
  bool delta_enabled;
  bool delta_update;
  bool update_ref_deltas[VP9_FRAME_MAX];
  int8_t ref_deltas[VP9_FRAME_MAX];
  bool update_mode_deltas[kNumModeDeltas];
  int8_t mode_deltas[kNumModeDeltas];
  // The filter level by segment, reference type and mode.
  uint8_t lvl[Vp9SegmentationParams::kNumSegments][VP9_FRAME_MAX][kNumModeDeltas];
};

struct Vp9CompressedHeader {
  Vp9TxMode tx_mode;
  Vp9ReferenceMode reference_mode;
};

// One frame's headers. The parser zeroes it before each frame, so a field a
// frame does not carry reads 0.
struct Vp9FrameHeader {
  enum FrameType {
    KEYFRAME = 0,
    INTERFRAME = 1,
  };

  bool IsKeyframe() const { return !show_existing_frame && frame_type == KEYFRAME; }
  bool IsIntra() const { return !show_existing_frame && (frame_type == KEYFRAME || intra_only); }
  bool RefreshFlag(size_t i) const { return (refresh_frame_flags & (1u << i)) != 0; }

  uint8_t profile;
  bool show_existing_frame;
  uint8_t frame_to_show_map_idx;
  FrameType frame_type;
  bool show_frame;
  bool error_resilient_mode;
  uint8_t bit_depth;
  Vp9ColorSpace color_space;
  bool color_range;
  uint8_t subsampling_x;
  uint8_t subsampling_y;
  uint32_t frame_width;
  uint32_t frame_height;
  uint32_t render_width;
  uint32_t render_height;
  bool intra_only;
  uint8_t reset_frame_context;
  uint8_t refresh_frame_flags;
  uint8_t ref_frame_idx[kVp9NumRefsPerFrame];
  bool ref_frame_sign_bias[VP9_FRAME_MAX];
  bool allow_high_precision_mv;
  Vp9InterpolationFilter interpolation_filter;
  bool refresh_frame_context;
  bool frame_parallel_decoding_mode;
  // The context loaded for the frame: 0 on intra frames.
  uint8_t frame_context_idx;
  // The context index as coded.
  uint8_t frame_context_idx_to_save_probs;
  Vp9QuantizationParams quant_params;
  uint8_t tile_cols_log2;
  uint8_t tile_rows_log2;

  const uint8_t* data;
  int64_t frame_size;
  // Bytes of the compressed header that follows the uncompressed one.
  size_t header_size_in_bytes;
  // Bytes of the uncompressed header, trailing bits included.
  size_t uncompressed_header_size;

  Vp9CompressedHeader compressed_header;
  // The loaded context, and the same after the compressed header's updates.
  Vp9FrameContext initial_frame_context;
  Vp9FrameContext frame_context;
};

class Vp9Parser {
 public:
  enum Result {
    kOk,
    kInvalidStream,
    // No data left: hand over the next buffer with SetStream().
    kEOStream,
    // The next frame loads a frame context that awaits the client's update.
    kAwaitingRefresh,
  };

  // What a reference slot keeps of the frame last stored in it.
  struct ReferenceSlot {
    bool initialized;
    uint32_t frame_width;
    uint32_t frame_height;
    uint8_t subsampling_x;
    uint8_t subsampling_y;
    uint8_t bit_depth;
    uint8_t profile;
    Vp9ColorSpace color_space;
  };

  // The state carried from frame to frame.
  class Context {
   public:
    // One saved frame context, and the protocol by which a client that
    // adapts probabilities while decoding hands the adapted ones back.
    class Vp9FrameContextManager {
     public:
      Vp9FrameContextManager();
      ~Vp9FrameContextManager();

      bool initialized() const { return initialized_; }
      bool needs_client_update() const { return needs_client_update_; }
      // Only when initialized and not awaiting the client.
      const Vp9FrameContext& frame_context() const;

      // Stores |frame_context|, which must be valid; update callbacks handed
      // out before become no-ops.
      void Update(const Vp9FrameContext& frame_context);
      // The stored context is stale until the client sends the adapted one.
      void SetNeedsClientUpdate();
      // While an update is awaited, a callback that delivers it (once);
      // otherwise a null callback.
      base::Callback<void(const Vp9FrameContext&)> GetUpdateCb();
      void Reset();

     private:
      void UpdateFromClient(const Vp9FrameContext& frame_context);

      bool initialized_ = false;
      bool needs_client_update_ = false;
      Vp9FrameContext frame_context_;
      base::WeakPtrFactory<Vp9FrameContextManager> weak_ptr_factory_;

      DISALLOW_COPY_AND_ASSIGN(Vp9FrameContextManager);
    };

    Context();
    ~Context();

    const Vp9SegmentationParams& segmentation() const { return segmentation_; }
    const Vp9LoopFilterParams& loop_filter() const { return loop_filter_; }
    const ReferenceSlot& GetRefSlot(size_t ref_type) const;
    const Vp9FrameContextManager& frame_context_manager(size_t frame_context_idx) const;

    // Everything back to zero; outstanding update callbacks become no-ops.
    void Reset();

   private:
    friend class Vp9Parser;
    friend class Vp9UncompressedHeaderParser;

    void UpdateFrameContext(size_t frame_context_idx, const Vp9FrameContext& frame_context);
    void MarkFrameContextForUpdate(size_t frame_context_idx);

    Vp9SegmentationParams segmentation_;
    Vp9LoopFilterParams loop_filter_;
    ReferenceSlot ref_slots_[kVp9NumRefFrames];
    Vp9FrameContextManager frame_context_managers_[kVp9NumFrameContexts];

    DISALLOW_COPY_AND_ASSIGN(Context);
  };

  // With |parsing_compressed_header| the parser also reads compressed
  // headers and manages the frame contexts.
  explicit Vp9Parser(bool parsing_compressed_header);
  ~Vp9Parser();

  // Forgets the stream, its frames and all state.
  void Reset();

  // The next buffer; it must stay alive and unchanged until all its frames
  // have been returned. Frames still queued from the previous buffer are
  // dropped; a frame awaiting a refresh stays pending.
  void SetStream(const uint8_t* stream, int64_t stream_size);

  // On kOk, |*fhdr| holds the next frame's header; otherwise it is
  // untouched. After kInvalidStream the failed frame is dropped.
  Result ParseNextFrame(Vp9FrameHeader* fhdr);

  // The callback that delivers the adapted probabilities of a frame context
  // (frame_context_idx of a returned header), or a null callback when that
  // context awaits no update. Run it at most once.
  base::Callback<void(const Vp9FrameContext&)> GetContextRefreshCb(size_t frame_context_idx);

  const Context& context() const { return context_; }

 private:
  struct FrameInfo {
    FrameInfo() = default;
    FrameInfo(const uint8_t* ptr, int64_t size) : ptr(ptr), size(size) {}
    bool IsValid() const { return ptr != nullptr; }
    void Reset() { ptr = nullptr; }

    const uint8_t* ptr = nullptr;
    int64_t size = 0;
  };

  std::deque<FrameInfo> ParseSuperframe();
  // Drops the pending frame and answers kInvalidStream.
  Result DropFrame();
  void SetupSegmentationDequant();
  void SetupLoopFilter();
  void UpdateSlots();

  const uint8_t* stream_;
  int64_t bytes_left_;
  const bool parsing_compressed_header_;
  std::deque<FrameInfo> frames_;
  Context context_;
  FrameInfo curr_frame_info_;
  Vp9FrameHeader curr_frame_header_;

  DISALLOW_COPY_AND_ASSIGN(Vp9Parser);
};

}  // namespace media

#endif  // MEDIA_FILTERS_VP9_PARSER_H_
