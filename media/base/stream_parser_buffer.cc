/*
 * Builds media frames for parsers, either from raw bytes or as an end-of-stream marker, and keeps
 * a frame in step with an optional preroll frame. The factory functions all go through one private
 * constructor, which marks the duration unknown for real data. SetPrerollBuffer copies the frame's
 * times and config id to the preroll once, and the setters forward later changes to it. Clone
 * rebuilds a frame through CopyFrom and then carries over the remaining fields one at a time.
 */
#include "media/base/stream_parser_buffer.h"

#include <memory>

#include "base/logging.h"
#include "media/base/decrypt_config.h"

namespace media {

// static
scoped_refptr<StreamParserBuffer> StreamParserBuffer::CreateEOSBuffer() {
  // Null data is what makes the base class report end of stream. The constructor also sets no
  // unknown duration in that case.
  return make_scoped_refptr(
      new StreamParserBuffer(nullptr, 0, nullptr, 0, false, DemuxerStream::UNKNOWN, 0));
}

// static
scoped_refptr<StreamParserBuffer> StreamParserBuffer::CopyFrom(const uint8_t* data,
                                                               int data_size,
                                                               bool is_key_frame,
                                                               DemuxerStream::Type type,
                                                               TrackId track_id) {
  return make_scoped_refptr(
      new StreamParserBuffer(data, data_size, nullptr, 0, is_key_frame, type, track_id));
}

// static
scoped_refptr<StreamParserBuffer> StreamParserBuffer::CopyFrom(const uint8_t* data,
                                                               int data_size,
                                                               const uint8_t* side_data,
                                                               int side_data_size,
                                                               bool is_key_frame,
                                                               DemuxerStream::Type type,
                                                               TrackId track_id) {
  return make_scoped_refptr(new StreamParserBuffer(data, data_size, side_data, side_data_size,
                                                   is_key_frame, type, track_id));
}

StreamParserBuffer::StreamParserBuffer(const uint8_t* data,
                                       int data_size,
                                       const uint8_t* side_data,
                                       int side_data_size,
                                       bool is_key_frame,
                                       DemuxerStream::Type type,
                                       TrackId track_id)
    : DecoderBuffer(data,
                    static_cast<size_t>(data_size),
                    side_data,
                    static_cast<size_t>(side_data_size)),
      type_(type),
      track_id_(track_id) {
  CHECK_GE(data_size, 0);
  CHECK_GE(side_data_size, 0);
  // Unknown until the parser says; the frame processor rejects frames whose
  // duration is still unknown.
  if (data)
    set_duration(kNoTimestamp);
  if (is_key_frame)
    set_is_key_frame(true);
}

StreamParserBuffer::~StreamParserBuffer() = default;

// A field added to this class must be copied here too, as nothing else carries it into the clone.
scoped_refptr<StreamParserBuffer> StreamParserBuffer::Clone() const {
  DCHECK(!end_of_stream());
  scoped_refptr<StreamParserBuffer> copy =
      CopyFrom(data(), static_cast<int>(data_size()), side_data(),
               static_cast<int>(side_data_size()), is_key_frame(), type_, track_id_);
  copy->DecoderBuffer::set_timestamp(timestamp());
  copy->set_duration(duration());
  copy->set_discard_padding(discard_padding());
  copy->set_splice_timestamp(splice_timestamp());
  // The clone gets a decrypt config object of its own, built from the same key id, IV and
  // subsamples.
  if (decrypt_config()) {
    copy->set_decrypt_config(std::make_unique<DecryptConfig>(
        decrypt_config()->key_id(), decrypt_config()->iv(), decrypt_config()->subsamples()));
  }
  // The raw member is copied, not GetDecodeTimestamp(), so an unset decode time stays unset and
  // the clone goes on following its own timestamp.
  copy->decode_timestamp_ = decode_timestamp_;
  copy->config_id_ = config_id_;
  // Assigned directly because SetPrerollBuffer() would fail its discard padding DCHECK: an
  // attached preroll already has its padding set to infinite. Both buffers now refer to the same
  // preroll object.
  copy->preroll_buffer_ = preroll_buffer_;
  copy->is_duration_estimated_ = is_duration_estimated_;
  copy->longest_possible_duration_ = longest_possible_duration_;
  return copy;
}

// The fallback is worked out on each call and not stored, so it moves with the timestamp until a
// decode time is set.
DecodeTimestamp StreamParserBuffer::GetDecodeTimestamp() const {
  if (decode_timestamp_ == kNoDecodeTimestamp())
    return DecodeTimestamp::FromPresentationTime(timestamp());
  return decode_timestamp_;
}

void StreamParserBuffer::SetDecodeTimestamp(DecodeTimestamp timestamp) {
  decode_timestamp_ = timestamp;
  if (preroll_buffer_)
    preroll_buffer_->SetDecodeTimestamp(timestamp);
}

void StreamParserBuffer::SetConfigId(int config_id) {
  config_id_ = config_id;
  if (preroll_buffer_)
    preroll_buffer_->SetConfigId(config_id);
}

const char* StreamParserBuffer::GetTypeName() const {
  // There is no default case, so a type outside these four falls through to NOTREACHED().
  switch (type_) {
    case DemuxerStream::UNKNOWN:
      return "unknown";
    case DemuxerStream::AUDIO:
      return "audio";
    case DemuxerStream::VIDEO:
      return "video";
    case DemuxerStream::TEXT:
      return "text";
  }
  NOTREACHED();
  return "";
}

// The preconditions are tested before anything changes, since the code below overwrites the
// preroll's timestamp and padding. The preroll must match in type and track, start no later than
// this buffer and have no preroll itself. With this buffer at 10 ms and a preroll at 5 ms lasting
// 3 ms, the preroll ends up at 10 ms and still lasts 3 ms.
void StreamParserBuffer::SetPrerollBuffer(const scoped_refptr<StreamParserBuffer>& preroll_buffer) {
  DCHECK(!preroll_buffer_.get());
  DCHECK(!end_of_stream());
  DCHECK(!preroll_buffer->end_of_stream());
  DCHECK(!preroll_buffer->preroll_buffer_.get());
  DCHECK(preroll_buffer->timestamp() <= timestamp());
  DCHECK(preroll_buffer->discard_padding() == DecoderBuffer::DiscardPadding());
  DCHECK_EQ(preroll_buffer->type(), type());
  DCHECK_EQ(preroll_buffer->track_id(), track_id());

  preroll_buffer_ = preroll_buffer;
  preroll_buffer_->set_timestamp(timestamp());
  preroll_buffer_->SetConfigId(GetConfigId());
  // The resolved value is passed, so even when this buffer has no decode time of its own the
  // preroll receives an explicit one, equal to the presentation time.
  preroll_buffer_->SetDecodeTimestamp(GetDecodeTimestamp());

  // The decoder discards everything the preroll produces.
  preroll_buffer_->set_discard_padding(std::make_pair(kInfiniteDuration, base::TimeDelta()));
}

void StreamParserBuffer::set_timestamp(base::TimeDelta timestamp) {
  DecoderBuffer::set_timestamp(timestamp);
  if (preroll_buffer_)
    preroll_buffer_->set_timestamp(timestamp);
}

}  // namespace media
