/*
 * Turns appended bytes of an MPEG audio stream into timed buffers, leaving the frame header format
 * to subclasses. Init() stores the callbacks and must come first; Parse() then queues each append
 * and works at the head of the queue: frames go to ParseFrame(), ICY headers and ID3 tags are
 * measured and dropped, and other bytes start a search for the next frame. ParseFrame() and the
 * metadata parsers share one convention: the bytes to consume, 0 to wait for more input, negative
 * for an error. Finished buffers leave through SendBuffers(), which also opens and closes media
 * segments.
 */
#include "media/formats/mpeg/mpeg_audio_stream_parser_base.h"

#include <string.h>

#include <utility>

#include "base/bind.h"
#include "base/logging.h"
#include "media/base/bit_reader.h"
#include "media/base/encryption_scheme.h"
#include "media/base/media_tracks.h"
#include "media/base/stream_parser_buffer.h"
#include "media/base/timestamp_constants.h"

namespace media {

namespace {

const uint32_t kICYStartCode = 0x49435920;  // "ICY "

// An ICY response header longer than this is refused.
const int kMaxIcecastHeaderSize = 4096;

// Ignores the fourth byte, which varies: it is part of the version in an ID3v2 tag and already
// belongs to the fields of an ID3v1 tag.
const uint32_t kID3StartCodeMask = 0xffffff00;
const uint32_t kID3v1StartCode = 0x54414700;  // 'TAG\0'
const int kID3v1Size = 128;
const int kID3v1ExtendedSize = 227;
const uint32_t kID3v2StartCode = 0x49443300;  // 'ID3\0'

// The only track of these streams.
const int kMpegAudioTrackId = 1;

// Returns the offset just past the blank line that ends the headers, searching from |i|, or -1 if
// there is none yet. Two LFs with at most one CR between them count as a blank line, so both LF
// and CRLF line ends work.
int LocateEndOfHeaders(const uint8_t* buf, int buf_len, int i) {
  bool was_lf = false;
  char last_c = '\0';
  for (; i < buf_len; ++i) {
    char c = buf[i];
    if (c == '\n') {
      if (was_lf)
        return i + 1;
      was_lf = true;
    } else if (c != '\r' || last_c != '\n') {
      was_lf = false;
    }
    last_c = c;
  }
  return -1;
}

}  // namespace

MPEGAudioStreamParserBase::MPEGAudioStreamParserBase(uint32_t start_code_mask,
                                                     AudioCodec audio_codec,
                                                     int codec_delay)
    : state_(UNINITIALIZED),
      in_media_segment_(false),
      start_code_mask_(start_code_mask),
      audio_codec_(audio_codec),
      codec_delay_(codec_delay),
      resyncing_(false) {}

MPEGAudioStreamParserBase::~MPEGAudioStreamParserBase() {}

void MPEGAudioStreamParserBase::Init(
    const InitCB& init_cb,
    const NewConfigCB& config_cb,
    const NewBuffersCB& new_buffers_cb,
    bool /* ignore_text_tracks */,
    const EncryptedMediaInitDataCB& /* encrypted_media_init_data_cb */,
    const NewMediaSegmentCB& new_segment_cb,
    const EndMediaSegmentCB& end_of_segment_cb,
    const scoped_refptr<MediaLog>& media_log) {
  DVLOG(1) << __func__;
  DCHECK_EQ(state_, UNINITIALIZED);
  DCHECK(media_log);
  init_cb_ = init_cb;
  config_cb_ = config_cb;
  new_buffers_cb_ = new_buffers_cb;
  new_segment_cb_ = new_segment_cb;
  end_of_segment_cb_ = end_of_segment_cb;
  media_log_ = media_log;

  ChangeState(INITIALIZED);
}

// Drops the queued bytes and restarts the timestamps at zero. The configuration stays, so frames
// of the same format do not run the config callback again. PARSE_ERROR stays too, and Parse() goes
// on failing.
void MPEGAudioStreamParserBase::Flush() {
  DVLOG(1) << __func__;
  DCHECK_NE(state_, UNINITIALIZED);
  queue_.Reset();
  if (timestamp_helper_)
    timestamp_helper_->SetBaseTimestamp(base::TimeDelta());
  batch_start_ = base::TimeDelta();
  in_media_segment_ = false;
  resyncing_ = false;
}

// Handles as many whole elements as the queue holds. A partial one stays at the head and is parsed
// again from its first byte on the next call, so appends may split the stream anywhere.
bool MPEGAudioStreamParserBase::Parse(const uint8_t* buf, int size) {
  DVLOG(1) << __func__ << "(" << size << ")";
  DCHECK(buf);
  DCHECK_GT(size, 0);
  DCHECK_NE(state_, UNINITIALIZED);

  if (state_ == PARSE_ERROR)
    return false;

  DCHECK_EQ(state_, INITIALIZED);

  queue_.Push(buf, size);

  // Ends up false only if the loop stops at a partial frame: three bytes left over still close the
  // segment, while four that begin an unfinished frame keep it open.
  bool end_of_segment = true;
  BufferQueue buffers;
  for (;;) {
    const uint8_t* data;
    int data_size;
    queue_.Peek(&data, &data_size);

    if (data_size < 4)
      break;

    uint32_t start_code = data[0] << 24 | data[1] << 16 | data[2] << 8 | data[3];
    int bytes_read = 0;
    bool parsed_metadata = true;
    // This branch goes first because the search may have stopped at bytes that look like a start
    // code but are not confirmed. Testing the mask first would hand them to ParseFrame(), where an
    // invalid header is an error.
    if (resyncing_) {
      bool found = false;
      bytes_read = FindNextValidStartCode(data, data_size, &found);
      if (bytes_read > 0) {
        DVLOG(1) << "Unexpected start code 0x" << std::hex << start_code;
        DVLOG(1) << "SKIPPING " << std::dec << bytes_read << " bytes of garbage.";
      }
      if (found)
        resyncing_ = false;
      else if (bytes_read == 0)
        break;  // Wait for more bytes to confirm a frame.
      // Without this, the 0 would be taken below as a wait for more data.
      if (bytes_read == 0)
        continue;  // A confirmed frame starts here.
    } else if ((start_code & start_code_mask_) == start_code_mask_) {
      // Outside a resync, a matching mask with an invalid header gives -1 and stops the parser
      // instead of starting a search.
      bytes_read = ParseFrame(data, data_size, &buffers);

      // A batch that stops inside a frame does not end the segment.
      end_of_segment = bytes_read > 0;
      parsed_metadata = false;
    } else if (start_code == kICYStartCode) {
      bytes_read = ParseIcecastHeader(data, data_size);
    } else if ((start_code & kID3StartCodeMask) == kID3v1StartCode) {
      bytes_read = ParseID3v1(data, data_size);
    } else if ((start_code & kID3StartCodeMask) == kID3v2StartCode) {
      bytes_read = ParseID3v2(data, data_size);
    } else {
      // Garbage: drop what cannot start a frame until three frames in a
      // row confirm where the stream goes on.
      resyncing_ = true;
      continue;
    }

    CHECK_LE(bytes_read, data_size);

    if (bytes_read < 0) {
      // The state outlasts this call, so later calls fail at once. Frames gathered but not yet
      // sent are dropped with |buffers|.
      ChangeState(PARSE_ERROR);
      return false;
    } else if (bytes_read == 0) {
      // Need more data.
      break;
    }

    // Metadata ends the buffers gathered so far.
    if (parsed_metadata && !buffers.empty() && !SendBuffers(&buffers, true))
      return false;

    queue_.Pop(bytes_read);
  }

  if (buffers.empty())
    return true;

  return SendBuffers(&buffers, end_of_segment);
}

void MPEGAudioStreamParserBase::ChangeState(State state) {
  DVLOG(1) << __func__ << "() : " << state_ << " -> " << state;
  state_ = state;
}

// Takes one whole frame from |data| and adds its buffer to |buffers|. The result is negative for
// an invalid header and also when a callback refuses the configuration or the buffers.
int MPEGAudioStreamParserBase::ParseFrame(const uint8_t* data, int size, BufferQueue* buffers) {
  DVLOG(2) << __func__ << "(" << size << ")";

  int sample_rate;
  ChannelLayout channel_layout;
  int frame_size;
  int sample_count;
  bool metadata_frame = false;
  std::vector<uint8_t> extra_data;
  int bytes_read = ParseFrameHeader(data, size, &frame_size, &sample_rate, &channel_layout,
                                    &sample_count, &metadata_frame, &extra_data);

  if (bytes_read <= 0)
    return bytes_read;

  // Checked before any member changes, so the retry with more bytes starts from the same state.
  if (size < frame_size)
    return 0;

  DVLOG(2) << " sample_rate " << sample_rate << " channel_layout " << channel_layout
           << " frame_size " << frame_size << " sample_count " << sample_count;

  if (config_.IsValidConfig() && (config_.samples_per_second() != sample_rate ||
                                  config_.channel_layout() != channel_layout)) {
    // A new configuration: the buffers of the old one go first.
    config_ = AudioDecoderConfig();
    // Sending before the timestamp helper is replaced also moves batch_start_ to the time where
    // the new helper begins, so the next buffer starts at 0.
    if (!buffers->empty() && !SendBuffers(buffers, true))
      return -1;
  }

  if (!config_.IsValidConfig()) {
    config_.Initialize(audio_codec_, kSampleFormatF32, channel_layout, sample_rate, extra_data,
                       EncryptionScheme(), base::TimeDelta(), codec_delay_);

    // The new helper counts in the new sample rate but continues from the old one's time, so a
    // format change does not restart the clock.
    base::TimeDelta base_timestamp;
    if (timestamp_helper_)
      base_timestamp = timestamp_helper_->GetTimestamp();

    timestamp_helper_.reset(new AudioTimestampHelper(sample_rate));
    timestamp_helper_->SetBaseTimestamp(base_timestamp);

    std::unique_ptr<MediaTracks> media_tracks(new MediaTracks());
    // An invalid configuration reaches the callback as an empty set of tracks.
    if (config_.IsValidConfig())
      media_tracks->AddAudioTrack(config_, kMpegAudioTrackId, "main", "", "");
    if (!config_cb_.Run(std::move(media_tracks), TextTrackConfigMap()))
      return -1;

    if (!init_cb_.is_null()) {
      InitParameters params(kInfiniteDuration);
      params.auto_update_timestamp_offset = true;
      params.detected_audio_track_count = 1;
      // The member is cleared before the call, so later configurations do not run it again; the
      // local copy keeps the callback usable until it returns.
      InitCB init_cb = init_cb_;
      init_cb_.Reset();
      init_cb.Run(params);
    }
  }

  // Such a frame can set the configuration but adds no buffer and no time.
  if (metadata_frame)
    return frame_size;

  scoped_refptr<StreamParserBuffer> buffer = StreamParserBuffer::CopyFrom(
      data, frame_size, true, DemuxerStream::AUDIO, kMpegAudioTrackId);
  // Timestamps are relative to the batch: frames of 1024 samples at 44100 Hz get 0, 23 and 46 ms,
  // and the first frame of the next batch gets 0 again.
  buffer->set_timestamp(timestamp_helper_->GetTimestamp() - batch_start_);
  buffer->set_duration(timestamp_helper_->GetFrameDuration(sample_count));
  buffers->push_back(buffer);

  // Must follow the two reads above, or the frame would be stamped with its end time.
  timestamp_helper_->AddFrames(sample_count);

  return frame_size;
}

int MPEGAudioStreamParserBase::ParseIcecastHeader(const uint8_t* data, int size) {
  DVLOG(1) << __func__ << "(" << size << ")";

  if (size < 4)
    return 0;

  if (memcmp("ICY ", data, 4))
    return -1;

  int locate_size = std::min(size, kMaxIcecastHeaderSize);
  // The search starts after the four bytes just matched. No position is kept between calls, so
  // each retry scans from there again.
  int offset = LocateEndOfHeaders(data, locate_size, 4);
  if (offset < 0) {
    // Equality means the full limit was searched in vain; with fewer bytes the end may still
    // arrive.
    if (locate_size == kMaxIcecastHeaderSize) {
      MEDIA_LOG(ERROR, media_log_) << "Icecast header is too large.";
      return -1;
    }

    return 0;
  }

  return offset;
}

int MPEGAudioStreamParserBase::ParseID3v1(const uint8_t* data, int size) {
  DVLOG(1) << __func__ << "(" << size << ")";

  if (size < kID3v1Size)
    return 0;

  // The tag's fields are not used.
  return !memcmp(data, "TAG+", 4) ? kID3v1ExtendedSize : kID3v1Size;
}

int MPEGAudioStreamParserBase::ParseID3v2(const uint8_t* data, int size) {
  DVLOG(1) << __func__ << "(" << size << ")";

  if (size < 10)
    return 0;

  BitReader reader(data, size);
  int32_t id;
  int version;
  uint8_t flags;
  int32_t id3_size;

  if (!reader.ReadBits(24, &id) || !reader.ReadBits(16, &version) ||
      !reader.ReadBits(8, &flags) || !ParseSyncSafeInt(&reader, &id3_size)) {
    return -1;
  }

  // The stored size leaves out the 10-byte header. Size bytes 00 00 02 01 give 2 * 128 + 1 = 257,
  // so the tag takes 267 bytes, or 277 with a footer. Four groups of seven bits stay below 2^28,
  // so these sums cannot overflow.
  int32_t actual_tag_size = 10 + id3_size;

  // A footer repeats the header at the end.
  if (flags & 0x10)
    actual_tag_size += 10;

  if (size < actual_tag_size)
    return 0;

  // The tag's frames are not used.
  return actual_tag_size;
}

// Reads four bytes that carry seven value bits each, highest group first. A set top bit makes it
// fail, which ParseID3v2() reports as -1 and Parse() turns into PARSE_ERROR.
bool MPEGAudioStreamParserBase::ParseSyncSafeInt(BitReader* reader, int32_t* value) {
  *value = 0;
  for (int i = 0; i < 4; ++i) {
    uint8_t tmp;
    if (!reader->ReadBits(1, &tmp) || tmp != 0) {
      MEDIA_LOG(ERROR, media_log_) << "ID3 syncsafe integer byte MSb is not 0!";
      return false;
    }

    if (!reader->ReadBits(7, &tmp))
      return false;

    *value <<= 7;
    *value += tmp;
  }

  return true;
}

// Returns how many leading bytes can be dropped and sets |found| if a confirmed frame starts right
// after them. Without |found|, the result is the offset of a candidate that needs more data, or
// |size| if there is no candidate.
int MPEGAudioStreamParserBase::FindNextValidStartCode(const uint8_t* data, int size,
                                                      bool* found) const {
  *found = false;
  const uint8_t* start = data;
  const uint8_t* end = data + size;

  while (start < end) {
    int bytes_left = end - start;
    const uint8_t* candidate_start_code =
        static_cast<const uint8_t*>(memchr(start, 0xff, bytes_left));

    // No candidate: none of these bytes can start a frame.
    if (!candidate_start_code)
      return size;

    bool parse_header_failed = false;
    const uint8_t* sync = candidate_start_code;
    // Three headers in a row make a stray 0xFF unlikely to pass.
    for (int i = 0; i < 3; ++i) {
      int sync_size = end - sync;
      int frame_size;
      // Overrides must accept null for every output but the frame size.
      int sync_bytes = ParseFrameHeader(sync, sync_size, &frame_size, NULL, NULL, NULL, NULL, NULL);

      if (sync_bytes == 0) {
        // More bytes are needed to judge this candidate; what lies before
        // it can never start a frame.
        return candidate_start_code - data;
      }

      if (sync_bytes > 0) {
        // The check below also runs after the third header: three frames of 417 bytes are
        // confirmed only when the data goes beyond their 1251 bytes.
        sync += frame_size;
        // The next frame must start inside the data to be judged.
        if (sync >= end)
          return candidate_start_code - data;
      } else {
        DVLOG(1) << "ParseFrameHeader() " << i << " failed @" << (sync - data);
        parse_header_failed = true;
        break;
      }
    }

    if (parse_header_failed) {
      // Only one byte is skipped, as the real frame may start within the length that the false
      // header claimed.
      start = candidate_start_code + 1;
      continue;
    }

    *found = true;
    return candidate_start_code - data;
  }

  return size;
}

// Delivers |buffers| as one batch, opening a segment first if none is open. If the callback
// refuses, |buffers| stays filled and the segment stays open.
bool MPEGAudioStreamParserBase::SendBuffers(BufferQueue* buffers, bool end_of_segment) {
  DCHECK(!buffers->empty());

  if (!in_media_segment_) {
    in_media_segment_ = true;
    new_segment_cb_.Run();
  }

  BufferQueueMap buffers_map;
  buffers_map.insert(std::make_pair(kMpegAudioTrackId, *buffers));
  if (!new_buffers_cb_.Run(buffers_map))
    return false;
  buffers->clear();

  if (end_of_segment) {
    in_media_segment_ = false;
    end_of_segment_cb_.Run();
  }

  // The helper exists by now, since ParseFrame() creates it before it adds the first buffer. The
  // next batch counts from the end of this one.
  batch_start_ = timestamp_helper_->GetTimestamp();
  return true;
}

}  // namespace media
