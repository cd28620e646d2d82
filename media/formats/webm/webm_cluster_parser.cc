#include "media/formats/webm/webm_cluster_parser.h"

#include <string.h>

#include <algorithm>
#include <limits>
#include <cmath>
#include <utility>
#include <vector>

#include "base/logging.h"
#include "media/base/decrypt_config.h"
#include "media/base/timestamp_constants.h"
#include "media/formats/webm/webm_constants.h"
#include "media/formats/webm/webm_crypto_helpers.h"

namespace media {

namespace {

const int kMaxDurationErrorLogs = 10;
const int kMaxDurationEstimateLogs = 10;

// The longest a valid Opus packet lasts.
const int kOpusMaxPacketDurationMs = 120;

// Timestamps stay below this many microseconds (about 285 years), so sums
// of a timestamp and a duration can never overflow.
const double kMaxTimestampUs = 9007199254740992.0;  // 2^53

// The BlockAddID of alpha data for VP8 and VP9.
const int64_t kAlphaBlockAddId = 1;

}  // namespace

const uint16_t WebMClusterParser::kOpusFrameDurationsMu[] = {
    10000, 20000, 40000, 60000, 10000, 20000, 40000, 60000, 10000, 20000, 40000,
    60000, 10000, 20000, 10000, 20000, 2500,  5000,  10000, 20000, 2500,  5000,
    10000, 20000, 2500,  5000,  10000, 20000, 2500,  5000,  10000, 20000};

WebMClusterParser::WebMClusterParser(int64_t timecode_scale,
                                     int audio_track_num,
                                     base::TimeDelta audio_default_duration,
                                     int video_track_num,
                                     base::TimeDelta video_default_duration,
                                     const WebMTracksParser::TextTracks& text_tracks,
                                     const std::set<int64_t>& ignored_tracks,
                                     const std::string& audio_encryption_key_id,
                                     const std::string& video_encryption_key_id,
                                     const AudioCodec audio_codec,
                                     const scoped_refptr<MediaLog>& media_log,
                                     const std::vector<uint8_t>& audio_codec_private)
    : media_log_(media_log),
      num_duration_errors_(0),
      timecode_multiplier_(timecode_scale / 1000.0),
      ignored_tracks_(ignored_tracks),
      audio_encryption_key_id_(audio_encryption_key_id),
      video_encryption_key_id_(video_encryption_key_id),
      audio_codec_(audio_codec),
      parser_(kWebMIdCluster, this),
      last_block_timecode_(-1),
      block_data_size_(-1),
      block_duration_(-1),
      block_add_id_(-1),
      block_additional_data_size_(0),
      discard_padding_(-1),
      discard_padding_set_(false),
      reference_block_set_(false),
      cluster_timecode_(-1),
      cluster_start_time_(kNoTimestamp),
      cluster_ended_(false),
      // Timestamps are whole ticks, so their differences are off by up to one.
      timestamp_tolerance_(base::TimeDelta::FromMicroseconds(
          static_cast<int64_t>(std::ceil(std::min(timecode_multiplier_, kMaxTimestampUs))) + 1)),
      vorbis_next_earliest_(kNoTimestamp),
      vorbis_next_latest_(kNoTimestamp),
      audio_(audio_track_num, false, audio_default_duration, media_log),
      video_(video_track_num, true, video_default_duration, media_log) {
  for (const auto& it : text_tracks) {
    text_track_map_.insert(
        std::make_pair(it.first, Track(it.first, false, kNoTimestamp, media_log_)));
  }
  // Headers that cannot be read leave the estimates as they were. They are
  // clear on an encrypted track too, and bound its estimates.
  if (audio_codec_ == kCodecVorbis && !audio_codec_private.empty() &&
      !vorbis_parser_.InitFromCodecPrivate(audio_codec_private.data(),
                                           audio_codec_private.size()) &&
      audio_encryption_key_id_.empty()) {
    LIMITED_MEDIA_LOG(DEBUG, media_log_, num_duration_errors_, kMaxDurationErrorLogs)
        << "Unreadable Vorbis headers; demuxed block durations may be imprecise.";
  }
  // The longest packet: Opus's, or a Vorbis block of the long size.
  if (audio_codec_ == kCodecOpus) {
    audio_.set_longest_possible_duration(
        base::TimeDelta::FromMilliseconds(kOpusMaxPacketDurationMs));
  } else if (vorbis_parser_.initialized()) {
    audio_.set_longest_possible_duration(
        SamplesToTime(vorbis_parser_.long_block_size(), vorbis_parser_.sample_rate()));
  }
}

WebMClusterParser::~WebMClusterParser() = default;

void WebMClusterParser::Reset() {
  last_block_timecode_ = -1;
  cluster_timecode_ = -1;
  cluster_start_time_ = kNoTimestamp;
  cluster_ended_ = false;
  parser_.Reset();
  block_data_.reset();
  block_data_size_ = -1;
  block_additional_data_.reset();
  block_additional_data_size_ = 0;
  audio_.Reset();
  video_.Reset();
  ResetTextTracks();
  vorbis_parser_.Reset();
  vorbis_next_earliest_ = kNoTimestamp;
  vorbis_next_latest_ = kNoTimestamp;
}

int WebMClusterParser::Parse(const uint8_t* buf, int size) {
  audio_.ClearReadyBuffers();
  video_.ClearReadyBuffers();
  for (auto& it : text_track_map_)
    it.second.ClearReadyBuffers();
  text_buffers_map_.clear();

  int result = parser_.Parse(buf, size);

  if (result < 0) {
    cluster_ended_ = false;
    return result;
  }

  cluster_ended_ = parser_.IsParsingComplete();
  if (cluster_ended_) {
    // A Cluster without a Timecode gives no times to its blocks.
    if (cluster_timecode_ == -1)
      return -1;

    // A Cluster without blocks starts at its timecode.
    if (cluster_start_time_ == kNoTimestamp) {
      cluster_start_time_ = TicksToTime(static_cast<double>(cluster_timecode_));
      if (cluster_start_time_ == kNoTimestamp)
        return -1;
    }

    parser_.Reset();

    last_block_timecode_ = -1;
    cluster_timecode_ = -1;
  }

  UpdateReadyBuffers();
  return result;
}

void WebMClusterParser::GetBuffers(StreamParser::BufferQueueMap* buffers) {
  DCHECK(buffers->empty());
  if (!audio_.ready_buffers().empty())
    (*buffers)[audio_.track_num()] = audio_.ready_buffers();
  if (!video_.ready_buffers().empty())
    (*buffers)[video_.track_num()] = video_.ready_buffers();
  for (const auto& it : text_track_map_) {
    if (!it.second.ready_buffers().empty())
      (*buffers)[it.first] = it.second.ready_buffers();
  }
}

const WebMClusterParser::TextBufferQueueMap& WebMClusterParser::GetTextBuffers() {
  if (text_buffers_map_.empty()) {
    for (const auto& it : text_track_map_) {
      const BufferQueue& text_buffers = it.second.ready_buffers();
      if (!text_buffers.empty())
        text_buffers_map_.insert(std::make_pair(it.first, text_buffers));
    }
  }
  return text_buffers_map_;
}

base::TimeDelta WebMClusterParser::TicksToTime(double ticks) const {
  const double us = ticks * timecode_multiplier_;
  if (!(us >= 0 && us < kMaxTimestampUs))
    return kNoTimestamp;
  return base::TimeDelta::FromMicroseconds(static_cast<int64_t>(us));
}

// static
base::TimeDelta WebMClusterParser::SamplesToTime(int samples, int sample_rate) {
  DCHECK_GT(sample_rate, 0);
  return base::TimeDelta::FromMicroseconds(static_cast<int64_t>(
      std::llround(samples * static_cast<double>(base::Time::kMicrosecondsPerSecond) /
                   sample_rate)));
}

base::TimeDelta WebMClusterParser::TryGetEncodedAudioDuration(const uint8_t* data, int size) {
  // Encrypted frames are not read; the key id tells them.
  if (audio_codec_ == kCodecOpus && audio_encryption_key_id_.empty())
    return ReadOpusDuration(data, size);
  return kNoTimestamp;
}

base::TimeDelta WebMClusterParser::ReadOpusDuration(const uint8_t* data, int size) {
  // The TOC byte: the configuration in the top five bits, the frame-count
  // code in the bottom two (RFC 6716, section 3.1).
  static const uint8_t kTocConfigMask = 0xf8;
  static const uint8_t kTocFrameCountCodeMask = 0x03;
  static const uint8_t kFrameCountMask = 0x3f;

  if (size < 1) {
    LIMITED_MEDIA_LOG(DEBUG, media_log_, num_duration_errors_, kMaxDurationErrorLogs)
        << "Invalid zero-byte Opus packet; demuxed block duration may be imprecise.";
    return kNoTimestamp;
  }

  int frame_count_type = data[0] & kTocFrameCountCodeMask;

  int frame_count = 0;
  switch (frame_count_type) {
    case 0:
      frame_count = 1;
      break;
    case 1:
    case 2:
      frame_count = 2;
      break;
    case 3:
      // The next byte holds the frame count.
      if (size < 2) {
        LIMITED_MEDIA_LOG(DEBUG, media_log_, num_duration_errors_, kMaxDurationErrorLogs)
            << "Second byte missing from 'Code 3' Opus packet; demuxed block duration may be "
               "imprecise.";
        return kNoTimestamp;
      }

      frame_count = data[1] & kFrameCountMask;

      if (frame_count == 0) {
        LIMITED_MEDIA_LOG(DEBUG, media_log_, num_duration_errors_, kMaxDurationErrorLogs)
            << "Illegal 'Code 3' Opus packet with frame count zero; demuxed block duration may "
               "be imprecise.";
        return kNoTimestamp;
      }

      break;
    default:
      NOTREACHED();
      return kNoTimestamp;
  }

  int opus_config = (data[0] & kTocConfigMask) >> 3;
  DCHECK_GE(opus_config, 0);
  DCHECK_LT(opus_config, static_cast<int>(arraysize(kOpusFrameDurationsMu)));

  base::TimeDelta duration =
      base::TimeDelta::FromMicroseconds(kOpusFrameDurationsMu[opus_config] * frame_count);

  if (duration.InMilliseconds() > kOpusMaxPacketDurationMs) {
    // Still the best duration there is; playback may be imprecise.
    LIMITED_MEDIA_LOG(DEBUG, media_log_, num_duration_errors_, kMaxDurationErrorLogs)
        << "Warning, demuxed Opus packet with encoded duration: " << duration.InMilliseconds()
        << "ms. Should be no greater than " << kOpusMaxPacketDurationMs << "ms.";
  }

  return duration;
}

base::TimeDelta WebMClusterParser::ReadVorbisDuration(base::TimeDelta timestamp,
                                                      const uint8_t* data,
                                                      int size) {
  if (!vorbis_parser_.initialized())
    return kNoTimestamp;

  // A block that does not start where the previous packet ended follows
  // another packet, as when appends jump within the stream, or the packets
  // are misread: its duration cannot be read, and the run starts again from
  // it. Until a packet's duration is borne out again (the span of a run's
  // first packet is not enough), a Cluster's last block gets the estimate.
  if (vorbis_next_earliest_ != kNoTimestamp) {
    const bool continues = timestamp >= vorbis_next_earliest_ - timestamp_tolerance_ &&
                           timestamp <= vorbis_next_latest_ + timestamp_tolerance_;
    if (!continues || vorbis_next_earliest_ == vorbis_next_latest_)
      audio_.set_encoded_durations_agree(continues);
    if (!continues)
      vorbis_parser_.Reset();
  }
  vorbis_next_earliest_ = kNoTimestamp;
  vorbis_next_latest_ = kNoTimestamp;

  const int samples = vorbis_parser_.ReadPacket(data, static_cast<size_t>(size));
  // The first packet of a run follows a short or a long block, or none: a
  // stream's first packet yields no samples, and mkvmerge stamps the next
  // one a quarter of its block after it.
  const int block_size = vorbis_parser_.last_block_size();
  const int fewest = samples > 0 ? samples : block_size / 4;
  const int most = samples > 0 ? samples : (vorbis_parser_.long_block_size() + block_size) / 4;
  if (block_size > 0) {
    const double us_per_sample = 1000000.0 / vorbis_parser_.sample_rate();
    vorbis_next_earliest_ =
        timestamp + base::TimeDelta::FromMicroseconds(static_cast<int64_t>(fewest * us_per_sample));
    vorbis_next_latest_ = timestamp + base::TimeDelta::FromMicroseconds(
                                          static_cast<int64_t>(most * us_per_sample));
  }
  if (samples <= 0)
    return kNoTimestamp;
  // As precise as the samples: a window or a preroll needs more than whole
  // ticks. The next block, at a timestamp rounded to ticks, may so start a
  // little inside this one; the duration is an estimate, which it settles.
  return SamplesToTime(samples, vorbis_parser_.sample_rate());
}

WebMParserClient* WebMClusterParser::OnListStart(int id) {
  if (id == kWebMIdCluster) {
    cluster_timecode_ = -1;
    cluster_start_time_ = kNoTimestamp;
  } else if (id == kWebMIdBlockGroup) {
    block_data_.reset();
    block_data_size_ = -1;
    block_duration_ = -1;
    discard_padding_ = -1;
    discard_padding_set_ = false;
    reference_block_set_ = false;
    block_add_id_ = -1;
    block_additional_data_.reset();
    block_additional_data_size_ = 0;
  } else if (id == kWebMIdBlockAdditions) {
    block_add_id_ = -1;
    block_additional_data_.reset();
    block_additional_data_size_ = 0;
  }

  return this;
}

bool WebMClusterParser::OnListEnd(int id) {
  if (id != kWebMIdBlockGroup)
    return true;

  if (block_data_size_ == -1) {
    MEDIA_LOG(ERROR, media_log_) << "Block missing from BlockGroup.";
    return false;
  }

  bool result = ParseBlock(false, block_data_.get(), block_data_size_,
                           block_additional_data_.get(), block_additional_data_size_,
                           block_duration_, discard_padding_set_ ? discard_padding_ : 0,
                           reference_block_set_);
  block_data_.reset();
  block_data_size_ = -1;
  block_duration_ = -1;
  block_add_id_ = -1;
  block_additional_data_.reset();
  block_additional_data_size_ = 0;
  discard_padding_ = -1;
  discard_padding_set_ = false;
  reference_block_set_ = false;
  return result;
}

bool WebMClusterParser::OnUInt(int id, int64_t val) {
  int64_t* dst;
  switch (id) {
    case kWebMIdTimecode:
      dst = &cluster_timecode_;
      break;
    case kWebMIdBlockDuration:
      dst = &block_duration_;
      break;
    case kWebMIdBlockAddID:
      dst = &block_add_id_;
      break;
    default:
      return true;
  }
  if (*dst != -1)
    return false;
  // Read as signed: a value of 2^63 or more is out of range here.
  if (val < 0)
    return false;
  *dst = val;
  return true;
}

bool WebMClusterParser::ParseBlock(bool is_simple_block,
                                   const uint8_t* buf,
                                   int size,
                                   const uint8_t* additional,
                                   int additional_size,
                                   int64_t duration,
                                   int64_t discard_padding,
                                   bool reference_block_set) {
  // The track number, an EBML number of up to 8 bytes, then the 16-bit
  // timecode and the flags.
  if (size < 1)
    return false;
  int track_num_length = 1;
  for (uint8_t mask = 0x80; track_num_length <= 8 && !(buf[0] & mask); mask >>= 1)
    ++track_num_length;
  if (track_num_length > 8 || size < track_num_length + 3) {
    MEDIA_LOG(ERROR, media_log_) << "Invalid block header.";
    return false;
  }
  int64_t track_num = buf[0] & (0xff >> track_num_length);
  for (int i = 1; i < track_num_length; ++i)
    track_num = (track_num << 8) | buf[i];

  const uint8_t* header = buf + track_num_length;
  const int timecode = static_cast<int16_t>((header[0] << 8) | header[1]);
  const int flags = header[2] & 0xff;
  const int lacing = (flags >> 1) & 0x3;

  if (lacing) {
    MEDIA_LOG(ERROR, media_log_) << "Lacing " << lacing << " is not supported yet.";
    return false;
  }

  const int header_size = track_num_length + 3;
  const uint8_t* frame_data = buf + header_size;
  const int frame_size = size - header_size;

  bool is_keyframe = is_simple_block ? (flags & 0x80) != 0 : !reference_block_set;

  return OnBlock(is_simple_block, track_num, timecode, duration, frame_data, frame_size,
                 additional, additional_size, discard_padding, is_keyframe);
}

bool WebMClusterParser::OnBinary(int id, const uint8_t* data, int size) {
  switch (id) {
    case kWebMIdSimpleBlock:
      return ParseBlock(true, data, size, nullptr, 0, -1, 0, false);

    case kWebMIdBlock:
      if (block_data_) {
        MEDIA_LOG(ERROR, media_log_)
            << "More than 1 Block in a BlockGroup is not supported.";
        return false;
      }
      block_data_.reset(new uint8_t[size > 0 ? size : 1]);
      if (size > 0)
        memcpy(block_data_.get(), data, size);
      block_data_size_ = size;
      return true;

    case kWebMIdBlockAdditional: {
      // Only one BlockAddID is known, alpha; an absent one means that one.
      if (block_add_id_ != -1 && block_add_id_ != kAlphaBlockAddId)
        return true;
      if (block_additional_data_) {
        MEDIA_LOG(ERROR, media_log_) << "More than 1 BlockAdditional in a BlockGroup is not "
                                        "supported.";
        return false;
      }
      block_additional_data_size_ = size;
      block_additional_data_.reset(new uint8_t[size > 0 ? size : 1]);
      if (size > 0)
        memcpy(block_additional_data_.get(), data, size);
      return true;
    }

    case kWebMIdDiscardPadding: {
      if (discard_padding_set_ || size <= 0 || size > 8)
        return false;
      discard_padding_set_ = true;

      // A signed big-endian value.
      discard_padding_ = static_cast<int8_t>(data[0]);
      for (int i = 1; i < size; ++i)
        discard_padding_ = (discard_padding_ * 256) | data[i];
      return true;
    }

    case kWebMIdReferenceBlock:
      // The value does not matter: only that the Block refers to another.
      reference_block_set_ = true;
      return true;

    default:
      return true;
  }
}

WebMClusterParser::Track* WebMClusterParser::FindTextTrack(int64_t track_num) {
  const TextTrackMap::iterator it = text_track_map_.find(static_cast<int>(track_num));
  if (track_num < 0 || track_num > std::numeric_limits<int>::max() ||
      it == text_track_map_.end()) {
    return nullptr;
  }
  return &it->second;
}

bool WebMClusterParser::OnBlock(bool is_simple_block,
                                int64_t track_num,
                                int timecode,
                                int64_t block_duration,
                                const uint8_t* data,
                                int size,
                                const uint8_t* additional,
                                int additional_size,
                                int64_t discard_padding,
                                bool is_keyframe) {
  DCHECK_GE(size, 0);
  if (cluster_timecode_ == -1) {
    MEDIA_LOG(ERROR, media_log_) << "Got a block before cluster timecode.";
    return false;
  }

  // The offset is a signed 16-bit value, but blocks must not start before
  // their cluster.
  if (timecode < 0) {
    MEDIA_LOG(ERROR, media_log_) << "Got a block with negative timecode offset " << timecode;
    return false;
  }

  if (last_block_timecode_ != -1 && timecode < last_block_timecode_) {
    MEDIA_LOG(ERROR, media_log_) << "Got a block with a timecode before the previous block.";
    return false;
  }

  Track* track = nullptr;
  DemuxerStream::Type buffer_type = DemuxerStream::AUDIO;
  std::string encryption_key_id;
  base::TimeDelta encoded_duration = kNoTimestamp;
  base::TimeDelta vorbis_duration = kNoTimestamp;
  if (track_num == audio_.track_num()) {
    track = &audio_;
    encryption_key_id = audio_encryption_key_id_;
    if (encryption_key_id.empty())
      encoded_duration = TryGetEncodedAudioDuration(data, size);
  } else if (track_num == video_.track_num()) {
    track = &video_;
    encryption_key_id = video_encryption_key_id_;
    buffer_type = DemuxerStream::VIDEO;
  } else if (ignored_tracks_.find(track_num) != ignored_tracks_.end()) {
    return true;
  } else if (Track* const text_track = FindTextTrack(track_num)) {
    // A cue needs its duration.
    if (is_simple_block || block_duration < 0)
      return false;
    track = text_track;
    buffer_type = DemuxerStream::TEXT;
  } else {
    MEDIA_LOG(ERROR, media_log_) << "Unexpected track number " << track_num;
    return false;
  }

  last_block_timecode_ = timecode;

  base::TimeDelta timestamp =
      TicksToTime(static_cast<double>(cluster_timecode_) + static_cast<double>(timecode));
  if (timestamp == kNoTimestamp) {
    MEDIA_LOG(ERROR, media_log_) << "Block timestamp out of range.";
    return false;
  }

  if (track == &audio_ && audio_encryption_key_id_.empty())
    vorbis_duration = ReadVorbisDuration(timestamp, data, size);

  scoped_refptr<StreamParserBuffer> buffer;
  if (buffer_type != DemuxerStream::TEXT) {
    // Every encrypted block starts with a signal byte; it tells whether the
    // frame is encrypted and is not part of the frame.
    std::unique_ptr<DecryptConfig> decrypt_config;
    int data_offset = 0;
    if (!encryption_key_id.empty() &&
        !WebMCreateDecryptConfig(data, size,
                                 reinterpret_cast<const uint8_t*>(encryption_key_id.data()),
                                 static_cast<int>(encryption_key_id.size()), &decrypt_config,
                                 &data_offset)) {
      return false;
    }
    if (encryption_key_id.empty() && size == 0) {
      MEDIA_LOG(ERROR, media_log_) << "Got a block with no frame data.";
      return false;
    }

    // The alpha plane travels as side data: its BlockAddID, big-endian in
    // eight bytes, then the data.
    std::vector<uint8_t> side_data;
    if (additional_size > 0) {
      side_data.resize(8 + additional_size);
      for (int i = 0; i < 8; ++i)
        side_data[i] = static_cast<uint8_t>(kAlphaBlockAddId >> (8 * (7 - i)));
      memcpy(&side_data[8], additional, additional_size);
    }

    buffer = StreamParserBuffer::CopyFrom(
        data + data_offset, size - data_offset, side_data.empty() ? nullptr : side_data.data(),
        static_cast<int>(side_data.size()), is_keyframe, buffer_type,
        static_cast<int>(track_num));

    if (decrypt_config)
      buffer->set_decrypt_config(std::move(decrypt_config));
  } else {
    // A cue's frame holds its id line, its settings line and then its text;
    // the id and settings travel as side data, each ended by a zero byte.
    const std::string frame(reinterpret_cast<const char*>(data), size);
    const size_t id_end = std::min(frame.find('\n'), frame.size());
    const size_t settings_begin = std::min(id_end + 1, frame.size());
    const size_t settings_end = std::min(frame.find('\n', settings_begin), frame.size());
    const size_t text_begin = std::min(settings_end + 1, frame.size());

    std::vector<uint8_t> side_data(frame.begin(), frame.begin() + id_end);
    side_data.push_back(0);
    side_data.insert(side_data.end(), frame.begin() + settings_begin,
                     frame.begin() + settings_end);
    side_data.push_back(0);

    // Text buffers are always key frames.
    buffer = StreamParserBuffer::CopyFrom(
        data + text_begin, size - static_cast<int>(text_begin), side_data.data(),
        static_cast<int>(side_data.size()), true, buffer_type, static_cast<int>(track_num));
  }

  buffer->set_timestamp(timestamp);
  buffer->SetDecodeTimestamp(DecodeTimestamp::FromPresentationTime(timestamp));
  if (cluster_start_time_ == kNoTimestamp)
    cluster_start_time_ = timestamp;

  base::TimeDelta block_duration_time_delta = kNoTimestamp;
  if (block_duration >= 0) {
    block_duration_time_delta = TicksToTime(static_cast<double>(block_duration));
    if (block_duration_time_delta == kNoTimestamp) {
      MEDIA_LOG(ERROR, media_log_) << "Block duration out of range.";
      return false;
    }
  }

  // The encoded duration of an Opus packet is exact; a BlockDuration may be
  // rounded to ticks, and one that disagrees by more than that is noted.
  if (encoded_duration != kNoTimestamp) {
    DCHECK(encoded_duration != kInfiniteDuration);
    DCHECK(encoded_duration > base::TimeDelta());
    buffer->set_duration(encoded_duration);

    if (block_duration_time_delta != kNoTimestamp) {
      const base::TimeDelta difference = block_duration_time_delta > encoded_duration
                                             ? block_duration_time_delta - encoded_duration
                                             : encoded_duration - block_duration_time_delta;
      if (difference.InMicroseconds() > 2 * timecode_multiplier_) {
        LIMITED_MEDIA_LOG(DEBUG, media_log_, num_duration_errors_, kMaxDurationErrorLogs)
            << "BlockDuration (" << block_duration_time_delta.InMilliseconds()
            << "ms) differs significantly from encoded duration ("
            << encoded_duration.InMilliseconds() << "ms).";
      }
    }
  } else if (block_duration_time_delta != kNoTimestamp) {
    buffer->set_duration(block_duration_time_delta);
  } else {
    buffer->set_duration(track->default_duration());
  }

  // Only trimming at the end is known; anything else is ignored.
  if (discard_padding > 0 && discard_padding / 1000 < static_cast<int64_t>(kMaxTimestampUs)) {
    buffer->set_discard_padding(std::make_pair(
        base::TimeDelta(), base::TimeDelta::FromMicroseconds(discard_padding / 1000)));
  }

  // A Vorbis duration hangs on the packet before and on headers read from
  // their end; the next block's timestamp is surer. So the Vorbis duration
  // only stands in for the estimate of a track's last block, and not once
  // the track's timestamps have contradicted such a duration. It carries
  // across Clusters, whose first block may be their last too.
  return track->AddBuffer(buffer, vorbis_duration);
}

void WebMClusterParser::ResetTextTracks() {
  text_buffers_map_.clear();
  for (auto& it : text_track_map_)
    it.second.Reset();
}

void WebMClusterParser::UpdateReadyBuffers() {
  DecodeTimestamp ready_buffer_upper_bound;
  if (cluster_ended_) {
    audio_.ApplyDurationEstimateIfNeeded();
    video_.ApplyDurationEstimateIfNeeded();
    // Every buffer of the Cluster is ready now.
    ready_buffer_upper_bound = DecodeTimestamp::FromPresentationTime(base::TimeDelta::Max());
  } else {
    ready_buffer_upper_bound =
        std::min(audio_.GetReadyUpperBound(), video_.GetReadyUpperBound());
  }

  audio_.ExtractReadyBuffers(ready_buffer_upper_bound);
  video_.ExtractReadyBuffers(ready_buffer_upper_bound);
  for (auto& it : text_track_map_)
    it.second.ExtractReadyBuffers(ready_buffer_upper_bound);
}

WebMClusterParser::Track::Track(int track_num,
                                bool is_video,
                                base::TimeDelta default_duration,
                                const scoped_refptr<MediaLog>& media_log)
    : track_num_(track_num),
      is_video_(is_video),
      last_added_buffer_encoded_duration_(kNoTimestamp),
      encoded_durations_agree_(true),
      default_duration_(default_duration),
      estimated_next_frame_duration_(kNoTimestamp),
      longest_possible_duration_(kNoTimestamp),
      num_duration_estimates_(0),
      media_log_(media_log) {
  DCHECK(default_duration_ == kNoTimestamp || default_duration_ > base::TimeDelta());
}

WebMClusterParser::Track::Track(const Track& other) = default;

WebMClusterParser::Track::~Track() = default;

DecodeTimestamp WebMClusterParser::Track::GetReadyUpperBound() const {
  if (last_added_buffer_missing_duration_)
    return last_added_buffer_missing_duration_->GetDecodeTimestamp();
  return DecodeTimestamp::FromPresentationTime(base::TimeDelta::Max());
}

void WebMClusterParser::Track::ExtractReadyBuffers(const DecodeTimestamp before) {
  DCHECK(ready_buffers_.empty());
  while (!buffers_.empty() && buffers_.front()->GetDecodeTimestamp() < before) {
    ready_buffers_.push_back(buffers_.front());
    buffers_.pop_front();
  }
}

bool WebMClusterParser::Track::AddBuffer(const scoped_refptr<StreamParserBuffer>& buffer,
                                         base::TimeDelta encoded_duration) {
  if (last_added_buffer_missing_duration_) {
    const base::TimeDelta derived_duration =
        buffer->timestamp() - last_added_buffer_missing_duration_->timestamp();
    if (derived_duration < base::TimeDelta())
      return false;
    last_added_buffer_missing_duration_->set_duration(derived_duration);

    scoped_refptr<StreamParserBuffer> updated_buffer = last_added_buffer_missing_duration_;
    last_added_buffer_missing_duration_ = nullptr;
    last_added_buffer_encoded_duration_ = kNoTimestamp;
    if (!QueueBuffer(updated_buffer))
      return false;
  }

  if (buffer->duration() == kNoTimestamp) {
    last_added_buffer_missing_duration_ = buffer;
    last_added_buffer_encoded_duration_ = encoded_duration;
    return true;
  }

  return QueueBuffer(buffer);
}

void WebMClusterParser::Track::ApplyDurationEstimateIfNeeded() {
  if (!last_added_buffer_missing_duration_)
    return;

  // Either duration is an estimate: no one wrote it, and the next frame's
  // timestamp is surer.
  last_added_buffer_missing_duration_->set_is_duration_estimated(true);
  last_added_buffer_missing_duration_->set_longest_possible_duration(longest_possible_duration_);

  if (last_added_buffer_encoded_duration_ != kNoTimestamp && encoded_durations_agree_) {
    scoped_refptr<StreamParserBuffer> buffer = last_added_buffer_missing_duration_;
    buffer->set_duration(last_added_buffer_encoded_duration_);
    last_added_buffer_missing_duration_ = nullptr;
    last_added_buffer_encoded_duration_ = kNoTimestamp;
    if (!QueueBuffer(buffer))
      NOTREACHED();  // Encoded durations are positive.
    return;
  }

  // What follows is judged by the time the next frame tells, not by the
  // estimate. An audio estimate is the shortest duration seen, so that it
  // does not run into the next packet, and may fall well short of the real
  // one.
  base::TimeDelta estimated_duration = GetDurationEstimate();
  last_added_buffer_missing_duration_->set_duration(estimated_duration);

  LIMITED_MEDIA_LOG(INFO, media_log_, num_duration_estimates_, kMaxDurationEstimateLogs)
      << "Estimating WebM block duration to be " << estimated_duration.InMilliseconds()
      << "ms for the last (Simple)Block in the Cluster for this Track. Use BlockGroups with "
         "BlockDurations at the end of each Track in a Cluster to avoid estimation.";

  // An estimate does not feed the next estimate.
  buffers_.push_back(last_added_buffer_missing_duration_);
  last_added_buffer_missing_duration_ = nullptr;
  last_added_buffer_encoded_duration_ = kNoTimestamp;
}

void WebMClusterParser::Track::ClearReadyBuffers() {
  ready_buffers_.clear();
}

void WebMClusterParser::Track::Reset() {
  ClearReadyBuffers();
  buffers_.clear();
  last_added_buffer_missing_duration_ = nullptr;
  last_added_buffer_encoded_duration_ = kNoTimestamp;
}

bool WebMClusterParser::Track::QueueBuffer(const scoped_refptr<StreamParserBuffer>& buffer) {
  DCHECK(!last_added_buffer_missing_duration_.get());

  base::TimeDelta duration = buffer->duration();
  if (duration < base::TimeDelta() || duration == kNoTimestamp) {
    MEDIA_LOG(ERROR, media_log_) << "Invalid buffer duration: " << duration.InSecondsF();
    return false;
  }

  // The estimate follows the smallest audio and text duration, and the
  // largest video duration: a long video estimate leaves no gap before the
  // next frame, a short audio one no overlap with the next packet.
  if (duration > base::TimeDelta()) {
    base::TimeDelta orig_duration_estimate = estimated_next_frame_duration_;
    if (estimated_next_frame_duration_ == kNoTimestamp) {
      estimated_next_frame_duration_ = duration;
    } else if (is_video_) {
      estimated_next_frame_duration_ = std::max(duration, estimated_next_frame_duration_);
    } else {
      estimated_next_frame_duration_ = std::min(duration, estimated_next_frame_duration_);
    }

    if (orig_duration_estimate != estimated_next_frame_duration_) {
      DVLOG(3) << "Updated duration estimate:" << orig_duration_estimate << " -> "
               << estimated_next_frame_duration_ << " at timestamp: "
               << buffer->GetDecodeTimestamp().InSecondsF();
    }
  }

  buffers_.push_back(buffer);
  return true;
}

base::TimeDelta WebMClusterParser::Track::GetDurationEstimate() {
  base::TimeDelta duration = estimated_next_frame_duration_;
  if (duration != kNoTimestamp) {
    DVLOG(3) << __func__ << " : using estimated duration";
  } else {
    DVLOG(3) << __func__ << " : using hardcoded default duration";
    if (is_video_) {
      duration = base::TimeDelta::FromMilliseconds(kDefaultVideoBufferDurationInMs);
    } else {
      duration = base::TimeDelta::FromMilliseconds(kDefaultAudioBufferDurationInMs);
    }
  }

  DCHECK(duration > base::TimeDelta());
  DCHECK(duration != kNoTimestamp);
  return duration;
}

}  // namespace media
