/*
 * Turns appended WebM bytes into callbacks for configuration, segment boundaries and frame
 * buffers. Init stores the callbacks and leaves the waiting state; Parse then queues each append
 * and loops over the queue, handing the bytes to ParseInfoAndTracks or ParseCluster according to
 * state_. Headers yield an Info, whose values are kept in members, then a Tracks, which needs that
 * Info and builds the cluster parser. A Cluster met among the headers switches the state one way,
 * and a different element met between Clusters switches it back. An error sticks until Flush.
 */
#include "media/formats/webm/webm_stream_parser.h"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

#include "base/callback_helpers.h"
#include "base/logging.h"
#include "media/base/media_log.h"
#include "media/base/media_tracks.h"
#include "media/base/timestamp_constants.h"
#include "media/formats/webm/webm_cluster_parser.h"
#include "media/formats/webm/webm_constants.h"
#include "media/formats/webm/webm_info_parser.h"
#include "media/formats/webm/webm_parser.h"
#include "media/formats/webm/webm_tracks_parser.h"

namespace media {

namespace {

// Durations stay below this many microseconds, as timestamps do.
const double kMaxDurationUs = 9007199254740992.0;  // 2^53

}  // namespace

// A duration_ of -1 stands for "no duration", and the liveness choice in ParseInfoAndTracks tests
// for that exact value.
WebMStreamParser::WebMStreamParser()
    : state_(kWaitingForInit),
      ignore_text_tracks_(false),
      unknown_segment_size_(false),
      info_parsed_(false),
      bytes_to_skip_(0),
      timecode_scale_(-1),
      duration_(-1),
      in_cluster_(false) {}

// Defined here rather than in the header because the header merely forward-declares
// WebMClusterParser, and the unique_ptr needs the complete type to delete it.
WebMStreamParser::~WebMStreamParser() = default;

// Must run before Parse, which returns false in kWaitingForInit. init_cb_ becomes null again once
// it has run, so the check on state_ is what catches a late second call.
void WebMStreamParser::Init(const InitCB& init_cb,
                            const NewConfigCB& config_cb,
                            const NewBuffersCB& new_buffers_cb,
                            bool ignore_text_tracks,
                            const EncryptedMediaInitDataCB& encrypted_media_init_data_cb,
                            const NewMediaSegmentCB& new_segment_cb,
                            const EndMediaSegmentCB& end_of_segment_cb,
                            const scoped_refptr<MediaLog>& media_log) {
  DCHECK_EQ(state_, kWaitingForInit);
  DCHECK(init_cb_.is_null());
  DCHECK(!init_cb.is_null());
  DCHECK(!config_cb.is_null());
  DCHECK(!new_buffers_cb.is_null());
  DCHECK(!encrypted_media_init_data_cb.is_null());
  DCHECK(!new_segment_cb.is_null());
  DCHECK(!end_of_segment_cb.is_null());

  ChangeState(kParsingHeaders);
  init_cb_ = init_cb;
  config_cb_ = config_cb;
  new_buffers_cb_ = new_buffers_cb;
  ignore_text_tracks_ = ignore_text_tracks;
  encrypted_media_init_data_cb_ = encrypted_media_init_data_cb;
  new_segment_cb_ = new_segment_cb;
  end_of_segment_cb_ = end_of_segment_cb;
  media_log_ = media_log;
}

// Drops queued bytes and any pending skip but keeps the callbacks, the Info values and the cluster
// parser, so Clusters can follow without a repeated Tracks. It also leads out of kError. Before
// Init it does nothing, since moving to a parsing state would let Parse run with null callbacks.
void WebMStreamParser::Flush() {
  if (state_ == kWaitingForInit)
    return;

  byte_queue_.Reset();
  bytes_to_skip_ = 0;
  in_cluster_ = false;
  if (cluster_parser_)
    cluster_parser_->Reset();
  // The next bytes start at an element boundary: a Cluster once the tracks
  // are known, headers otherwise.
  ChangeState(cluster_parser_ ? kParsingClusters : kParsingHeaders);
}

bool WebMStreamParser::Parse(const uint8_t* buf, int size) {
  if (state_ == kWaitingForInit || state_ == kError || size < 0 || (size > 0 && !buf))
    return false;

  // An empty append is accepted: the loop below still runs over whatever an earlier call left in
  // the queue.
  if (size > 0)
    byte_queue_.Push(buf, size);

  int result = 0;
  const uint8_t* cur = nullptr;
  int cur_size = 0;

  byte_queue_.Peek(&cur, &cur_size);
  while (cur_size > 0) {
    // Both values are remembered because a step may return 0 and still have made progress, as when
    // a parse method switches state so that the other one reads the same bytes. Without this
    // comparison such a switch would look like a shortage of data and end the loop.
    const State old_state = state_;
    const bool old_in_cluster = in_cluster_;
    switch (state_) {
      case kParsingHeaders:
        result = ParseInfoAndTracks(cur, cur_size);
        break;

      case kParsingClusters:
        result = ParseCluster(cur, cur_size);
        break;

      case kWaitingForInit:
      case kError:
        NOTREACHED();
        return false;
    }

    if (result < 0) {
      ChangeState(kError);
      return false;
    }

    // Nothing consumed and nothing changed: more bytes are needed.
    if (result == 0 && state_ == old_state && in_cluster_ == old_in_cluster)
      break;

    DCHECK_LE(result, cur_size);
    cur += result;
    cur_size -= result;
    // Bytes not popped here stay queued for the next append, so an element header split between
    // two appends is seen whole on the second.
    byte_queue_.Pop(result);
  }

  return true;
}

void WebMStreamParser::ChangeState(State new_state) {
  DVLOG(1) << "ChangeState() : " << state_ << " -> " << new_state;
  state_ = new_state;
}

int WebMStreamParser::ParseInfoAndTracks(const uint8_t* data, int size) {
  DVLOG(2) << "ParseInfoAndTracks()";
  DCHECK(data);
  DCHECK_GT(size, 0);

  // Skipped elements go by as they arrive, never kept whole.
  if (bytes_to_skip_ > 0) {
    // The minimum is taken in 64 bits and is at most size, so the cast fits. With 1000 bytes to
    // skip and 510 at hand, 510 are consumed and 490 remain for later calls.
    const int skipped = static_cast<int>(std::min<int64_t>(bytes_to_skip_, size));
    bytes_to_skip_ -= skipped;
    return skipped;
  }

  int id;
  int64_t element_size;
  int result = WebMParseElementHeader(data, size, &id, &element_size);

  if (result <= 0)
    return result;

  switch (id) {
    case kWebMIdEBMLHeader:
    case kWebMIdSeekHead:
    case kWebMIdVoid:
    case kWebMIdCRC32:
    case kWebMIdCues:
    case kWebMIdChapters:
    case kWebMIdTags:
    case kWebMIdAttachments:
      // Only Segment and Cluster may be of unknown size.
      if (element_size == kWebMUnknownSize) {
        MEDIA_LOG(ERROR, media_log_) << "Element of unknown size with ID 0x" << std::hex << id
                                     << ".";
        return -1;
      }
      // Just the header is consumed now; the body is dropped by the branch at the top on later
      // passes. A size of 0 leaves nothing to skip.
      bytes_to_skip_ = element_size;
      return result;

    case kWebMIdSegment:
      // A new Segment needs its own Info before any Cluster.
      unknown_segment_size_ = element_size == kWebMUnknownSize;
      info_parsed_ = false;
      // Consuming the header alone makes the Segment's children appear as the next elements in
      // this same switch.
      return result;

    case kWebMIdCluster:
      if (!info_parsed_) {
        MEDIA_LOG(ERROR, media_log_) << "Found Cluster element before Info.";
        return -1;
      }
      if (!cluster_parser_) {
        MEDIA_LOG(ERROR, media_log_) << "Found Cluster element before Tracks.";
        return -1;
      }
      ChangeState(kParsingClusters);
      // The Cluster header is left unconsumed because ParseCluster reads it again. The two methods
      // can't bounce the same bytes forever, as one hands over on a Cluster ID and the other on a
      // different ID.
      return 0;

    case kWebMIdInfo:
    case kWebMIdTracks:
      break;

    default:
      MEDIA_LOG(ERROR, media_log_) << "Unexpected element ID 0x" << std::hex << id << ".";
      return -1;
  }

  // Info and Tracks are read whole.
  if (element_size == kWebMUnknownSize ||
      result + element_size > std::numeric_limits<int>::max()) {
    MEDIA_LOG(ERROR, media_log_) << "Invalid size of element ID 0x" << std::hex << id << ".";
    return -1;
  }
  // For example, a 12-byte header with a 300-byte body needs 312 bytes; with 200 queued nothing is
  // consumed, and the element is read from its header again after the next append.
  if (result + element_size > size)
    return 0;

  if (id == kWebMIdInfo) {
    WebMInfoParser info_parser;
    const int bytes_parsed = info_parser.Parse(data, size);
    if (bytes_parsed <= 0)
      return -1;
    timecode_scale_ = info_parser.timecode_scale();
    duration_ = info_parser.duration();
    date_utc_ = info_parser.date_utc();
    info_parsed_ = true;
    return bytes_parsed;
  }

  if (!info_parsed_) {
    MEDIA_LOG(ERROR, media_log_) << "Found Tracks element before Info.";
    return -1;
  }

  WebMTracksParser tracks_parser(media_log_, ignore_text_tracks_);
  const int bytes_parsed = tracks_parser.Parse(data, size);
  if (bytes_parsed <= 0)
    return -1;

  // A missing, zero or negative duration is reported as infinite.
  base::TimeDelta duration = kInfiniteDuration;
  if (duration_ > 0) {
    // duration_ counts units of timecode_scale_ nanoseconds, hence the division by 1000 for
    // microseconds: 5000 units at a scale of 1000000 give 5000000 us, or 5 seconds.
    const double duration_us = duration_ * timecode_scale_ / 1000.0;
    // Written as a negated less-than so that NaN is rejected along with infinity and large values,
    // before the cast to int64_t, which is undefined for them.
    if (!(duration_us < kMaxDurationUs)) {
      MEDIA_LOG(ERROR, media_log_) << "Invalid duration.";
      return -1;
    }
    duration = base::TimeDelta::FromMicroseconds(static_cast<int64_t>(duration_us));
  }

  InitParameters params(duration);
  params.timeline_offset = date_utc_;
  // An unknown Segment size alone doesn't mean live: with a duration the stream counts as
  // recorded. A known size without a duration leaves the liveness unknown.
  if (unknown_segment_size_ && duration_ == -1)
    params.liveness = DemuxerStream::LIVENESS_LIVE;
  else if (duration_ != -1)
    params.liveness = DemuxerStream::LIVENESS_RECORDED;
  else
    params.liveness = DemuxerStream::LIVENESS_UNKNOWN;
  params.detected_audio_track_count = tracks_parser.detected_audio_track_count();
  params.detected_video_track_count = tracks_parser.detected_video_track_count();
  params.detected_text_track_count = tracks_parser.detected_text_track_count();

  const AudioDecoderConfig& audio_config = tracks_parser.audio_decoder_config();
  if (audio_config.is_encrypted())
    OnEncryptedMediaInitData(tracks_parser.audio_encryption_key_id());

  const VideoDecoderConfig& video_config = tracks_parser.video_decoder_config();
  if (video_config.is_encrypted())
    OnEncryptedMediaInitData(tracks_parser.video_encryption_key_id());

  std::unique_ptr<MediaTracks> media_tracks = tracks_parser.media_tracks();
  // Encryption data has been announced by this point, ahead of the configuration. A refusal here
  // returns before the cluster parser is replaced and before init_cb_ runs.
  if (!config_cb_.Run(std::move(media_tracks), tracks_parser.text_tracks())) {
    DVLOG(1) << "New config data isn't allowed.";
    return -1;
  }

  cluster_parser_.reset(new WebMClusterParser(
      timecode_scale_, static_cast<int>(tracks_parser.audio_track_num()),
      tracks_parser.GetAudioDefaultDuration(), static_cast<int>(tracks_parser.video_track_num()),
      tracks_parser.GetVideoDefaultDuration(), tracks_parser.text_tracks(),
      tracks_parser.ignored_tracks(), tracks_parser.audio_encryption_key_id(),
      tracks_parser.video_encryption_key_id(), audio_config.codec(), media_log_,
      audio_config.extra_data()));
  in_cluster_ = false;

  // Runs for the first accepted Tracks alone; ResetAndReturn clears the member before the call, so
  // later Tracks just update the configuration.
  if (!init_cb_.is_null())
    base::ResetAndReturn(&init_cb_).Run(params);

  return bytes_parsed;
}

int WebMStreamParser::ParseCluster(const uint8_t* data, int size) {
  DCHECK(cluster_parser_);

  // Between Clusters, anything else goes back to the header parsing.
  if (!in_cluster_) {
    int id;
    int64_t element_size;
    const int result = WebMParseElementHeader(data, size, &id, &element_size);
    if (result <= 0)
      return result;
    if (id != kWebMIdCluster) {
      ChangeState(kParsingHeaders);
      return 0;
    }
  }

  const int bytes_parsed = cluster_parser_->Parse(data, size);
  if (bytes_parsed < 0)
    return bytes_parsed;

  // The segment start is announced once per Cluster, after its first bytes are consumed and before
  // its buffers go out. Later calls for the same Cluster find in_cluster_ set.
  if (bytes_parsed > 0 && !in_cluster_) {
    in_cluster_ = true;
    new_segment_cb_.Run();
  }

  StreamParser::BufferQueueMap buffer_queue_map;
  cluster_parser_->GetBuffers(&buffer_queue_map);
  // Frames are handed over as soon as they are parsed, without waiting for the Cluster to end. An
  // empty map skips the callback, and a callback returning false becomes a parse error.
  if (!buffer_queue_map.empty() && !new_buffers_cb_.Run(buffer_queue_map))
    return -1;

  // Checked after the buffers are delivered, so the last frames of a Cluster arrive before its end
  // is signalled.
  if (cluster_parser_->cluster_ended()) {
    in_cluster_ = false;
    end_of_segment_cb_.Run();
  }

  return bytes_parsed;
}

// Passes the key ID's bytes on unchanged as the init data, copied into the vector type the
// callback takes.
void WebMStreamParser::OnEncryptedMediaInitData(const std::string& key_id) {
  std::vector<uint8_t> key_id_vector(key_id.begin(), key_id.end());
  encrypted_media_init_data_cb_.Run(EmeInitDataType::WEBM, key_id_vector);
}

}  // namespace media
