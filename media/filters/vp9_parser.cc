/*
 * Turns buffers of VP9 data into frame headers, one for each successful ParseNextFrame call.
 * SetStream stores a buffer, ParseSuperframe splits it into queued frames, and the front one
 * becomes the pending curr_frame_info_ until it is returned or dropped. Its uncompressed header is
 * parsed with access to context_, its compressed header, if wanted, against a copy of a saved
 * probability context. If that context still awaits adapted values from the client, the frame
 * stays pending and a later call resumes after the uncompressed header. Dequantizer values, filter
 * levels and reference slots are set last, once parsing has succeeded.
 */
#include "media/filters/vp9_parser.h"

#include <string.h>

#include <algorithm>

#include "base/bind.h"
#include "base/logging.h"
#include "media/filters/vp9_compressed_header_parser.h"
#include "media/filters/vp9_uncompressed_header_parser.h"
#include "media/filters/vpx_tables.h"

namespace media {

namespace {

const int kMaxQIndex = 255;
const int kMaxLoopFilterLevel = 63;

// Signed deltas can carry an index out of range: 250 + 10 becomes 255 and 3 - 8 becomes 0.
int ClampQ(int q) {
  return std::min(std::max(q, 0), kMaxQIndex);
}

int ClampLf(int lf) {
  return std::min(std::max(lf, 0), kMaxLoopFilterLevel);
}

}  // namespace

bool Vp9FrameContext::IsValid() const {
  // Scans raw bytes across field boundaries, which relies on the struct having no gaps. The first
  // call below covers the transform probabilities ahead of coef_probs; in the second, coef_probs +
  // 4 is the end of that array and this + 1 the end of the struct.
  const auto has_zero = [](const void* begin, const void* end) {
    const size_t size = static_cast<const uint8_t*>(end) - static_cast<const uint8_t*>(begin);
    return memchr(begin, 0, size) != nullptr;
  };
  // Every byte is a probability, except the unused band-0 entries of the
  // coefficients: what precedes and follows them, block kind by block kind.
  if (has_zero(this, coef_probs) || has_zero(coef_probs + 4, this + 1))
    return false;
  for (const auto& tx : coef_probs) {
    for (const auto& plane : tx) {
      for (const auto& ref : plane) {
        // For band 0 only the 9 bytes of contexts 0 to 2 are checked, then all 90 bytes of bands 1
        // to 5. Scanning the unused entries too would reject the default context, where they are
        // 0.
        if (has_zero(ref[0][0], ref[0][3]) || has_zero(ref[1], ref + 6))
          return false;
      }
    }
  }
  return true;
}

Vp9Parser::Context::Vp9FrameContextManager::Vp9FrameContextManager() : weak_ptr_factory_(this) {
  memset(&frame_context_, 0, sizeof(frame_context_));
}

Vp9Parser::Context::Vp9FrameContextManager::~Vp9FrameContextManager() {}

const Vp9FrameContext& Vp9Parser::Context::Vp9FrameContextManager::frame_context() const {
  DCHECK(initialized_);
  DCHECK(!needs_client_update_);
  return frame_context_;
}

void Vp9Parser::Context::Vp9FrameContextManager::Update(const Vp9FrameContext& frame_context) {
  // The parser stores only the defaults and contexts updated from them.
  DCHECK(frame_context.IsValid());
  initialized_ = true;
  frame_context_ = frame_context;
  // A callback for the context this replaces must not overwrite it.
  weak_ptr_factory_.InvalidateWeakPtrs();
  needs_client_update_ = false;
}

void Vp9Parser::Context::Vp9FrameContextManager::SetNeedsClientUpdate() {
  DCHECK(!needs_client_update_);
  // Set although the stored bytes are stale, because ParseNextFrame tests initialized() first: a
  // frame that loads this context is then held back instead of dropped. As it is held back, it
  // cannot mark the same context a second time.
  initialized_ = true;
  needs_client_update_ = true;
}

base::Callback<void(const Vp9FrameContext&)>
Vp9Parser::Context::Vp9FrameContextManager::GetUpdateCb() {
  if (!needs_client_update_)
    return base::Callback<void(const Vp9FrameContext&)>();
  // Bound to a weak pointer, so running the callback after an Update, a Reset or the manager's
  // destruction does nothing.
  return base::Bind(&Vp9FrameContextManager::UpdateFromClient, weak_ptr_factory_.GetWeakPtr());
}

void Vp9Parser::Context::Vp9FrameContextManager::UpdateFromClient(
    const Vp9FrameContext& frame_context) {
  DVLOG(2) << "Got external frame_context update";
  // Every callback handed out is cancelled once one has delivered, so this
  // holds even for a client that runs one twice.
  DCHECK(needs_client_update_);
  // On a refusal the flag and the weak pointers stay as they are, so frames that load this context
  // keep waiting and a valid one can still be delivered.
  if (!frame_context.IsValid()) {
    LOG(ERROR) << "Invalid prob value in frame_context";
    return;
  }
  needs_client_update_ = false;
  initialized_ = true;
  frame_context_ = frame_context;
  weak_ptr_factory_.InvalidateWeakPtrs();
}

void Vp9Parser::Context::Vp9FrameContextManager::Reset() {
  // The stored bytes are not cleared; initialized_ alone marks them as unusable.
  initialized_ = false;
  needs_client_update_ = false;
  weak_ptr_factory_.InvalidateWeakPtrs();
}

Vp9Parser::Context::Context() {
  Reset();
}

Vp9Parser::Context::~Context() {}

const Vp9Parser::ReferenceSlot& Vp9Parser::Context::GetRefSlot(size_t ref_type) const {
  // The argument is a slot number from 0 to 7, not a Vp9RefType value.
  DCHECK_LT(ref_type, arraysize(ref_slots_));
  return ref_slots_[ref_type];
}

const Vp9Parser::Context::Vp9FrameContextManager& Vp9Parser::Context::frame_context_manager(
    size_t frame_context_idx) const {
  DCHECK_LT(frame_context_idx, arraysize(frame_context_managers_));
  return frame_context_managers_[frame_context_idx];
}

void Vp9Parser::Context::Reset() {
  // These members are plain data and can be zeroed as bytes. The managers own weak pointer
  // factories, so they have to be reset one by one.
  memset(&segmentation_, 0, sizeof(segmentation_));
  memset(&loop_filter_, 0, sizeof(loop_filter_));
  memset(ref_slots_, 0, sizeof(ref_slots_));
  for (auto& manager : frame_context_managers_)
    manager.Reset();
}

void Vp9Parser::Context::UpdateFrameContext(size_t frame_context_idx,
                                            const Vp9FrameContext& frame_context) {
  DCHECK_LT(frame_context_idx, arraysize(frame_context_managers_));
  frame_context_managers_[frame_context_idx].Update(frame_context);
}

void Vp9Parser::Context::MarkFrameContextForUpdate(size_t frame_context_idx) {
  DCHECK_LT(frame_context_idx, arraysize(frame_context_managers_));
  frame_context_managers_[frame_context_idx].SetNeedsClientUpdate();
}

Vp9Parser::Vp9Parser(bool parsing_compressed_header)
    : parsing_compressed_header_(parsing_compressed_header) {
  // Gives stream_ and bytes_left_ their first values, as they have no initializers.
  Reset();
}

Vp9Parser::~Vp9Parser() {}

void Vp9Parser::Reset() {
  stream_ = nullptr;
  bytes_left_ = 0;
  frames_.clear();
  curr_frame_info_.Reset();
  memset(&curr_frame_header_, 0, sizeof(curr_frame_header_));
  context_.Reset();
}

void Vp9Parser::SetStream(const uint8_t* stream, int64_t stream_size) {
  // A null stream is no stream; a negative size an empty one.
  stream_ = stream;
  bytes_left_ = std::max<int64_t>(stream_size, 0);
  // curr_frame_info_ is left alone: a frame that awaits its context still points into the earlier
  // buffer, and it is finished before the new buffer is split.
  frames_.clear();
}

base::Callback<void(const Vp9FrameContext&)> Vp9Parser::GetContextRefreshCb(
    size_t frame_context_idx) {
  if (frame_context_idx >= arraysize(context_.frame_context_managers_))
    return base::Callback<void(const Vp9FrameContext&)>();
  return context_.frame_context_managers_[frame_context_idx].GetUpdateCb();
}

std::deque<Vp9Parser::FrameInfo> Vp9Parser::ParseSuperframe() {
  const uint8_t* stream = stream_;
  const int64_t bytes_left = bytes_left_;
  // A buffer is split once.
  stream_ = nullptr;
  bytes_left_ = 0;

  std::deque<FrameInfo> frames;
  if (bytes_left < 1)
    return frames;

  // A superframe ends in its index, whose first and last bytes are the
  // marker; anything else is one frame.
  const uint8_t marker = stream[bytes_left - 1];
  if ((marker & 0xe0) != 0xc0) {
    frames.push_back(FrameInfo(stream, bytes_left));
    return frames;
  }

  DVLOG(1) << "Parsing a superframe";
  // A marker of 0xc9 means 2 frames with sizes of 2 bytes each, so the index takes 2 + 2 * 2 = 6
  // bytes including both markers.
  const size_t num_frames = (marker & 0x7) + 1;
  const size_t mag = ((marker >> 3) & 0x3) + 1;
  const int64_t index_size = 2 + mag * num_frames;
  // An empty queue is the failure signal here; ParseNextFrame turns it into kInvalidStream.
  if (bytes_left < index_size)
    return frames;
  const uint8_t* index = stream + bytes_left - index_size;
  if (*index != marker)
    return frames;
  ++index;

  const uint8_t* frame = stream;
  int64_t remaining = bytes_left - index_size;
  for (size_t i = 0; i < num_frames; ++i) {
    int64_t size = 0;
    // Sizes are little-endian: the bytes 0x34 0x12 give 0x1234, or 4660.
    for (size_t j = 0; j < mag; ++j)
      size |= static_cast<int64_t>(*index++) << (j * 8);

    // One size that does not fit discards the whole buffer, including the frames already split
    // off. The comparison is against what is left before the index, so a frame cannot reach into
    // it.
    if (size > remaining) {
      DVLOG(1) << "Not enough data in the buffer for frame " << i;
      frames.clear();
      return frames;
    }
    frames.push_back(FrameInfo(frame, size));
    frame += size;
    remaining -= size;
    DVLOG(1) << "Frame " << i << ", size: " << size;
  }
  return frames;
}

Vp9Parser::Result Vp9Parser::DropFrame() {
  // Without this the next call would take the failed frame for one that awaits a refresh and
  // resume it.
  curr_frame_info_.Reset();
  return kInvalidStream;
}

Vp9Parser::Result Vp9Parser::ParseNextFrame(Vp9FrameHeader* fhdr) {
  DVLOG(2) << "ParseNextFrame";
  if (!fhdr)
    return kInvalidStream;

  // A frame is still valid here only if the last call answered kAwaitingRefresh. Its uncompressed
  // header is already in curr_frame_header_, so the whole block is skipped and not parsed again.
  if (!curr_frame_info_.IsValid()) {
    if (frames_.empty()) {
      if (!stream_)
        return kEOStream;
      // This call clears stream_, so a buffer that cannot be split answers kInvalidStream once and
      // kEOStream from then on.
      frames_ = ParseSuperframe();
      if (frames_.empty()) {
        DVLOG(1) << "Failed parsing superframes";
        return kInvalidStream;
      }
    }

    curr_frame_info_ = frames_.front();
    frames_.pop_front();
    memset(&curr_frame_header_, 0, sizeof(curr_frame_header_));

    Vp9UncompressedHeaderParser uncompressed_parser(&context_);
    if (!uncompressed_parser.Parse(curr_frame_info_.ptr, curr_frame_info_.size,
                                   &curr_frame_header_)) {
      return DropFrame();
    }

    const int64_t frame_size = curr_frame_info_.size;
    const int64_t uncompressed_size = curr_frame_header_.uncompressed_header_size;
    if (curr_frame_header_.header_size_in_bytes == 0) {
      // A frame that shows an earlier one has nothing else to parse.
      for (int64_t i = uncompressed_size; i < frame_size; ++i) {
        if (curr_frame_info_.ptr[i] != 0) {
          DVLOG(1) << "Padding bits are not zeros.";
          return DropFrame();
        }
      }
      *fhdr = curr_frame_header_;
      // Returning here leaves the dequantizer values, filter levels, reference slots and
      // probability contexts without the updates made further down.
      curr_frame_info_.Reset();
      return kOk;
    }

    const int64_t header_size = curr_frame_header_.header_size_in_bytes;
    // Has to come before the compressed header is read, since its parser gets only a pointer and a
    // length and cannot tell where the frame ends.
    if (uncompressed_size + header_size > frame_size) {
      DVLOG(1) << "header_size_in_bytes=" << header_size
               << " is larger than bytes left in buffer: " << frame_size - uncompressed_size;
      return DropFrame();
    }
  }

  if (parsing_compressed_header_) {
    const size_t frame_context_idx = curr_frame_header_.frame_context_idx;
    const Context::Vp9FrameContextManager& manager =
        context_.frame_context_managers_[frame_context_idx];
    if (!manager.initialized()) {
      DVLOG(1) << "loading uninitialized frame context, index=" << frame_context_idx;
      return DropFrame();
    }
    // curr_frame_info_ stays set on this path. The client runs the callback from
    // GetContextRefreshCb and then calls ParseNextFrame again to get this frame.
    if (manager.needs_client_update()) {
      DVLOG(3) << "waiting frame_context_idx=" << frame_context_idx << " to update";
      return kAwaitingRefresh;
    }

    // Both are copies: the first keeps the values as loaded, the second takes the coded updates.
    // The saved context therefore stays unchanged if the compressed header turns out to be
    // invalid.
    curr_frame_header_.initial_frame_context = curr_frame_header_.frame_context =
        manager.frame_context();

    Vp9CompressedHeaderParser compressed_parser;
    if (!compressed_parser.Parse(curr_frame_info_.ptr + curr_frame_header_.uncompressed_header_size,
                                 curr_frame_header_.header_size_in_bytes, &curr_frame_header_)) {
      return DropFrame();
    }

    // Without frame-parallel mode the context is refreshed with what the
    // client adapts while decoding the frame.
    if (curr_frame_header_.refresh_frame_context) {
      if (curr_frame_header_.frame_parallel_decoding_mode)
        context_.UpdateFrameContext(frame_context_idx, curr_frame_header_.frame_context);
      else
        context_.MarkFrameContextForUpdate(frame_context_idx);
    }
  }

  // Reached only when parsing has succeeded, so a dropped frame does not alter the reference
  // slots.
  SetupSegmentationDequant();
  SetupLoopFilter();
  UpdateSlots();

  *fhdr = curr_frame_header_;
  curr_frame_info_.Reset();
  return kOk;
}

void Vp9Parser::SetupSegmentationDequant() {
  const Vp9QuantizationParams& quant_params = curr_frame_header_.quant_params;
  Vp9SegmentationParams& segmentation = context_.segmentation_;

  if (curr_frame_header_.bit_depth > 8) {
    LOG(ERROR) << "bit_depth > 8 is not supported yet, kDcQLookup and kAcQLookup need extended";
  }

  // With segmentation off only entry 0 is computed, and the other segments keep whatever they held
  // before.
  const int num_segments = segmentation.enabled ? Vp9SegmentationParams::kNumSegments : 1;
  for (int i = 0; i < num_segments; ++i) {
    int q_index = quant_params.base_q_idx;
    if (segmentation.enabled &&
        segmentation.FeatureEnabled(i, Vp9SegmentationParams::SEG_LVL_ALT_Q)) {
      const int data = segmentation.FeatureData(i, Vp9SegmentationParams::SEG_LVL_ALT_Q);
      // Absolute data replaces the frame's index, other data is added to it: base 60 with data -10
      // gives 50.
      q_index = ClampQ(segmentation.abs_or_delta_update ? data : q_index + data);
    }
    segmentation.y_dequant[i][0] = kDcQLookup[ClampQ(q_index + quant_params.delta_q_y_dc)];
    // No clamp is needed, as q_index is either the 8-bit base index or already clamped. The other
    // three lookups add a delta of their own and so clamp again.
    segmentation.y_dequant[i][1] = kAcQLookup[q_index];
    segmentation.uv_dequant[i][0] = kDcQLookup[ClampQ(q_index + quant_params.delta_q_uv_dc)];
    segmentation.uv_dequant[i][1] = kAcQLookup[ClampQ(q_index + quant_params.delta_q_uv_ac)];
  }
}

void Vp9Parser::SetupLoopFilter() {
  Vp9LoopFilterParams& loop_filter = context_.loop_filter_;
  const Vp9SegmentationParams& segmentation = context_.segmentation_;
  // At level 0 the lvl table is not recomputed and keeps its earlier values.
  if (!loop_filter.level)
    return;

  // Deltas count double from level 32 on. At level 40 without segmentation, a reference delta of 1
  // and a mode delta of -2 give 40 + 2 - 4 = 38.
  const int scale = loop_filter.level < 32 ? 1 : 2;

  // Covers all eight segments even with segmentation off, when they all get the same levels.
  for (size_t i = 0; i < Vp9SegmentationParams::kNumSegments; ++i) {
    int level = loop_filter.level;
    if (segmentation.enabled &&
        segmentation.FeatureEnabled(i, Vp9SegmentationParams::SEG_LVL_ALT_LF)) {
      const int data = segmentation.FeatureData(i, Vp9SegmentationParams::SEG_LVL_ALT_LF);
      level = ClampLf(segmentation.abs_or_delta_update ? data : level + data);
    }

    if (!loop_filter.delta_enabled) {
      // Filling by bytes works because each lvl entry is a single byte; all reference types and
      // modes share the segment's level.
      memset(loop_filter.lvl[i], level, sizeof(loop_filter.lvl[i]));
      continue;
    }

    const int intra_delta = loop_filter.ref_deltas[VP9_FRAME_INTRA] * scale;
    loop_filter.lvl[i][VP9_FRAME_INTRA][0] = ClampLf(level + intra_delta);
    // Intra blocks take no mode delta, so only mode 0 carries a level.
    loop_filter.lvl[i][VP9_FRAME_INTRA][1] = 0;

    for (size_t type = VP9_FRAME_LAST; type < VP9_FRAME_MAX; ++type) {
      for (size_t mode = 0; mode < Vp9LoopFilterParams::kNumModeDeltas; ++mode) {
        const int delta =
            loop_filter.ref_deltas[type] * scale + loop_filter.mode_deltas[mode] * scale;
        loop_filter.lvl[i][type][mode] = ClampLf(level + delta);
      }
    }
  }
}

void Vp9Parser::UpdateSlots() {
  for (size_t i = 0; i < kVp9NumRefFrames; ++i) {
    // Bit i of the refresh flags selects slot i: flags of 0x05 overwrite slots 0 and 2 and leave
    // the other six as they were.
    if (!curr_frame_header_.RefreshFlag(i))
      continue;
    ReferenceSlot& ref = context_.ref_slots_[i];
    ref.initialized = true;
    ref.frame_width = curr_frame_header_.frame_width;
    ref.frame_height = curr_frame_header_.frame_height;
    ref.subsampling_x = curr_frame_header_.subsampling_x;
    ref.subsampling_y = curr_frame_header_.subsampling_y;
    ref.bit_depth = curr_frame_header_.bit_depth;
    ref.profile = curr_frame_header_.profile;
    ref.color_space = curr_frame_header_.color_space;
  }
}

}  // namespace media
