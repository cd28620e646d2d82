/*
 * Feeds appended bytes to a stream parser and turns what it reports into per-track demuxer
 * streams, while fanning playback calls such as seek, remove and end of stream out to those
 * streams. Append() parses synchronously, and the parser calls back into OnNewConfigs(),
 * OnNewMediaSegment(), OnNewBuffers() and OnEndOfMediaSegment(), which share the append window and
 * timestamp offset stored for the duration of the call. Init() has to come first, then a tracks
 * watcher, and a successful OnNewConfigs() must precede OnSourceInitDone() and any media segment.
 * Track ids key both the stream maps here and the frame processor's tracks, so the two must change
 * together.
 */
#include "media/filters/source_buffer_state.h"

#include <algorithm>
#include <limits>

#include "base/bind.h"
#include "base/callback_helpers.h"
#include "base/command_line.h"
#include "base/logging.h"
#include "base/strings/string_number_conversions.h"
#include "media/base/media_switches.h"
#include "media/base/media_track.h"
#include "media/base/media_tracks.h"
#include "media/base/mime_util.h"
#include "media/base/stream_parser_buffer.h"
#include "media/base/timestamp_constants.h"
#include "media/filters/chunk_demuxer.h"
#include "media/filters/frame_processor.h"

namespace media {

namespace {

// Caps the log lines about tracks without frames, which could otherwise repeat for each media
// segment.
const int kMaxMissingTrackInSegmentLogs = 10;

// The queue must not be empty, since back() on an empty one is undefined. The result is the end of
// the last queued buffer: one at 80 ms lasting 20 ms gives 100 ms.
base::TimeDelta EndTimestamp(const StreamParser::BufferQueue& queue) {
  return queue.back()->timestamp() + queue.back()->duration();
}

// A custom per-track limit from |switch_name|, or 0 for the default.
unsigned CustomMemoryLimit(const char* switch_name) {
  std::string value = base::CommandLine::ForCurrentProcess()->GetSwitchValueASCII(switch_name);
  unsigned limit = 0;
  // StringToUint() can write a partial number even when it fails, as for "12abc", so failure
  // returns a literal 0 rather than |limit|. An explicit "0" on the command line also means the
  // default.
  if (value.empty() || !base::StringToUint(value, &limit))
    return 0;
  return limit;
}

}  // namespace

// Takes over the parser and the frame processor. Nothing is parsed until Init() has bound the
// callbacks.
SourceBufferState::SourceBufferState(std::unique_ptr<StreamParser> stream_parser,
                                     std::unique_ptr<FrameProcessor> frame_processor,
                                     const CreateDemuxerStreamCB& create_demuxer_stream_cb,
                                     const scoped_refptr<MediaLog>& media_log)
    : create_demuxer_stream_cb_(create_demuxer_stream_cb),
      stream_parser_(std::move(stream_parser)),
      frame_processor_(std::move(frame_processor)),
      media_log_(media_log) {
  // The checks read the members, because the unique_ptr parameters are null once moved from.
  DCHECK(!create_demuxer_stream_cb_.is_null());
  DCHECK(frame_processor_);
}

// The streams are raw pointers that are shut down here but not deleted, so their lifetime is
// managed by whoever supplied them through the creation callback.
SourceBufferState::~SourceBufferState() {
  Shutdown();
}

// Callable once, from UNINITIALIZED. The codec list is split into audio and video expectations
// that OnNewConfigs() holds each initialization segment against.
void SourceBufferState::Init(
    const StreamParser::InitCB& init_cb,
    const std::string& expected_codecs,
    const StreamParser::EncryptedMediaInitDataCB& encrypted_media_init_data_cb,
    const NewTextTrackCB& new_text_track_cb) {
  DCHECK_EQ(state_, UNINITIALIZED);
  new_text_track_cb_ = new_text_track_cb;
  init_cb_ = init_cb;

  std::vector<std::string> expected_codecs_parsed;
  SplitCodecsToVector(expected_codecs, &expected_codecs_parsed, false);
  // Each entry counts separately, so a codec listed twice calls for two tracks. An unrecognized id
  // is logged and skipped, which means a track using it finds no matching expectation later.
  for (const auto& codec_id : expected_codecs_parsed) {
    AudioCodec acodec = StringToAudioCodec(codec_id);
    if (acodec != kUnknownAudioCodec) {
      expected_audio_codecs_.push_back(acodec);
      continue;
    }
    VideoCodec vcodec = StringToVideoCodec(codec_id);
    if (vcodec != kUnknownVideoCodec) {
      expected_video_codecs_.push_back(vcodec);
      continue;
    }
    MEDIA_LOG(INFO, media_log_) << "Unrecognized media codec: " << codec_id;
  }

  // The state moves on before the parser gets its callbacks, because OnNewConfigs() requires at
  // least this state.
  state_ = PENDING_PARSER_CONFIG;
  // Unretained() keeps no reference, so the callbacks are valid only while this object lives. A
  // null text callback is also passed to the parser as the flag for ignoring text tracks.
  stream_parser_->Init(
      base::Bind(&SourceBufferState::OnSourceInitDone, base::Unretained(this)),
      base::Bind(&SourceBufferState::OnNewConfigs, base::Unretained(this), expected_codecs),
      base::Bind(&SourceBufferState::OnNewBuffers, base::Unretained(this)),
      new_text_track_cb_.is_null(), encrypted_media_init_data_cb,
      base::Bind(&SourceBufferState::OnNewMediaSegment, base::Unretained(this)),
      base::Bind(&SourceBufferState::OnEndOfMediaSegment, base::Unretained(this)), media_log_);
}

// Can be set only once, and must be set before the first initialization segment succeeds, as
// OnNewConfigs() runs it without a fallback.
void SourceBufferState::SetTracksWatcher(const MediaTracksUpdatedCB& tracks_updated_cb) {
  DCHECK(init_segment_received_cb_.is_null());
  DCHECK(!tracks_updated_cb.is_null());
  init_segment_received_cb_ = tracks_updated_cb;
}

// Returns false if parsing fails, which includes a false result from one of the callbacks that the
// parser passes on. |timestamp_offset| belongs to the caller and is both read and updated while
// parsing runs.
bool SourceBufferState::Append(const uint8_t* data,
                               size_t length,
                               base::TimeDelta append_window_start,
                               base::TimeDelta append_window_end,
                               base::TimeDelta* timestamp_offset) {
  // OnNewConfigs() CHECKs this flag, so it must be set before Parse() is entered.
  append_in_progress_ = true;
  DCHECK(timestamp_offset);
  DCHECK(!timestamp_offset_during_append_);
  // The parser counts in 32 bits; the demuxer refuses larger appends.
  CHECK_LE(length, static_cast<size_t>(std::numeric_limits<int>::max()));
  append_window_start_during_append_ = append_window_start;
  append_window_end_during_append_ = append_window_end;
  timestamp_offset_during_append_ = timestamp_offset;

  bool result = stream_parser_->Parse(data, static_cast<int>(length));
  if (!result) {
    MEDIA_LOG(ERROR, media_log_) << __func__ << ": stream parsing failed. Data size=" << length
                                 << " append_window_start=" << append_window_start.InSecondsF()
                                 << " append_window_end=" << append_window_end.InSecondsF();
  }
  // Cleared on failure as well as success: the pointer is good only for this call, and the next
  // Append() or ResetParserState() checks that it is null.
  timestamp_offset_during_append_ = nullptr;
  append_in_progress_ = false;
  return result;
}

// Drops any half-parsed segment so that the next append starts afresh. The streams and their track
// ids are kept.
void SourceBufferState::ResetParserState(base::TimeDelta append_window_start,
                                         base::TimeDelta append_window_end,
                                         base::TimeDelta* timestamp_offset) {
  DCHECK(timestamp_offset);
  DCHECK(!timestamp_offset_during_append_);
  // Frames the parser releases while flushing are processed with these.
  append_window_start_during_append_ = append_window_start;
  append_window_end_during_append_ = append_window_end;
  timestamp_offset_during_append_ = timestamp_offset;

  // Flushing can still deliver buffers through OnNewBuffers(), which needs the offset pointer and
  // an open media segment. That is why the frame processor reset and the clearing of the segment
  // state come afterwards. |append_in_progress_| is left unset, so an initialization segment
  // arriving here would hit the CHECK in OnNewConfigs().
  stream_parser_->Flush();
  timestamp_offset_during_append_ = nullptr;

  frame_processor_->Reset();
  parsing_media_segment_ = false;
  media_segment_has_data_for_track_.clear();
}

void SourceBufferState::Remove(base::TimeDelta start,
                               base::TimeDelta end,
                               base::TimeDelta duration) {
  for (ChunkDemuxerStream* stream : AllStreams())
    stream->Remove(start, end, duration);
}

// Asks the streams to make room for |newDataSize| bytes, split in proportion to what each holds.
// With 300 and 100 bytes buffered and 100 new ones, the shares are 75 and 25. Returns false if any
// stream asked reports failure.
bool SourceBufferState::EvictCodedFrames(DecodeTimestamp media_time, size_t newDataSize) {
  const std::vector<ChunkDemuxerStream*> streams = AllStreams();
  // Summed before anything is evicted, so that removals from one stream do not alter the shares of
  // those after it.
  uint64_t total_buffered_size = 0;
  for (ChunkDemuxerStream* stream : streams)
    total_buffered_size += stream->GetBufferedSize();

  DVLOG(3) << __func__ << " media_time=" << media_time.InSecondsF()
           << " newDataSize=" << newDataSize << " total_buffered_size=" << total_buffered_size;

  // Nothing can be evicted, and the division below would have a zero divisor.
  if (total_buffered_size == 0)
    return true;

  bool success = true;
  for (ChunkDemuxerStream* stream : streams) {
    uint64_t curr_size = stream->GetBufferedSize();
    if (curr_size == 0)
      continue;
    // Its share of the new data, by its share of what is buffered. The
    // product is taken in 128 bits: a client-given size may be huge. The
    // quotient never exceeds |newDataSize|.
    const uint64_t share = static_cast<uint64_t>(
        static_cast<unsigned __int128>(curr_size) * newDataSize / total_buffered_size);
    // The &= keeps the loop going after a failure, so the remaining streams still evict their
    // share.
    success &= stream->EvictCodedFrames(media_time, static_cast<size_t>(share));
  }
  DVLOG(3) << __func__ << " result=" << success;
  return success;
}

// A time counts as buffered only if every stream has it, text streams included.
Ranges<base::TimeDelta> SourceBufferState::GetBufferedRanges(base::TimeDelta duration,
                                                             bool ended) const {
  std::vector<Ranges<base::TimeDelta>> ranges_list;
  for (ChunkDemuxerStream* stream : AllStreams())
    ranges_list.push_back(stream->GetBufferedRanges(duration));
  return ComputeRangesIntersection(ranges_list, ended);
}

// static
Ranges<base::TimeDelta> SourceBufferState::ComputeRangesIntersection(
    const std::vector<Ranges<base::TimeDelta>>& active_ranges,
    bool ended) {
  // Without this return, the later steps would have no track to narrow the result.
  if (active_ranges.empty())
    return Ranges<base::TimeDelta>();

  // Starts at zero and ignores tracks with no ranges. Such a track still takes part below, where
  // it makes the whole intersection empty.
  base::TimeDelta highest_end_time;
  for (const auto& ranges : active_ranges) {
    if (ranges.size() > 0)
      highest_end_time = std::max(highest_end_time, ranges.end(ranges.size() - 1));
  }

  Ranges<base::TimeDelta> intersection_ranges;
  // Begins with the widest span possible and narrows it track by track. Take tracks buffered at
  // [0,5) [8,10) and [0,4) [7,9): the result is [0,4) [8,9), or [0,4) [8,10) when |ended|
  // stretches the second track's last range to 10.
  intersection_ranges.Add(base::TimeDelta(), highest_end_time);

  for (const auto& ranges : active_ranges) {
    // A copy, because the stretching for |ended| must not alter the caller's ranges.
    Ranges<base::TimeDelta> track_ranges = ranges;
    // An ended track counts as buffered up to the highest end of any.
    if (ended && track_ranges.size() > 0)
      track_ranges.Add(track_ranges.start(track_ranges.size() - 1), highest_end_time);
    intersection_ranges = intersection_ranges.IntersectionWith(track_ranges);
  }
  return intersection_ranges;
}

// The longest duration of any stream, not the span they have in common. Zero when there are no
// streams.
base::TimeDelta SourceBufferState::GetMaxBufferedDuration() const {
  base::TimeDelta max_duration;
  for (ChunkDemuxerStream* stream : AllStreams())
    max_duration = std::max(max_duration, stream->GetBufferedDuration());
  return max_duration;
}

// Text streams are left out, so a seek is not reported as waiting merely because there is no text
// near the target.
bool SourceBufferState::IsSeekWaitingForData() const {
  for (const auto& it : audio_streams_) {
    if (it.second->IsSeekWaitingForData())
      return true;
  }
  for (const auto& it : video_streams_) {
    if (it.second->IsSeekWaitingForData())
      return true;
  }
  return false;
}

void SourceBufferState::StartReturningData() {
  for (ChunkDemuxerStream* stream : AllStreams())
    stream->StartReturningData();
}

void SourceBufferState::AbortReads() {
  for (ChunkDemuxerStream* stream : AllStreams())
    stream->AbortReads();
}

void SourceBufferState::Seek(base::TimeDelta seek_time) {
  for (ChunkDemuxerStream* stream : AllStreams())
    stream->Seek(seek_time);
}

void SourceBufferState::CompletePendingReadIfPossible() {
  for (ChunkDemuxerStream* stream : AllStreams())
    stream->CompletePendingReadIfPossible();
}

void SourceBufferState::OnSetDuration(base::TimeDelta duration) {
  for (ChunkDemuxerStream* stream : AllStreams())
    stream->OnSetDuration(duration);
}

void SourceBufferState::MarkEndOfStream() {
  for (ChunkDemuxerStream* stream : AllStreams())
    stream->MarkEndOfStream();
}

void SourceBufferState::UnmarkEndOfStream() {
  for (ChunkDemuxerStream* stream : AllStreams())
    stream->UnmarkEndOfStream();
}

void SourceBufferState::Shutdown() {
  for (ChunkDemuxerStream* stream : AllStreams())
    stream->Shutdown();
}

// Reaches only streams that already exist, so a call before the first initialization segment has
// no effect. A later call replaces a limit taken from the command line.
void SourceBufferState::SetMemoryLimits(DemuxerStream::Type type, size_t memory_limit) {
  const StreamMap* streams = nullptr;
  switch (type) {
    case DemuxerStream::AUDIO:
      streams = &audio_streams_;
      break;
    case DemuxerStream::VIDEO:
      streams = &video_streams_;
      break;
    case DemuxerStream::TEXT:
      streams = &text_streams_;
      break;
    case DemuxerStream::UNKNOWN:
      NOTREACHED();
      return;
  }
  // Guards against a value outside the enumerators listed in the switch.
  if (!streams)
    return;
  for (const auto& it : *streams)
    it.second->SetStreamMemoryLimit(memory_limit);
}

// Gathers the pointers into a new vector on each call, audio first, then video, then text. The
// pointers are not owned.
std::vector<ChunkDemuxerStream*> SourceBufferState::AllStreams() const {
  std::vector<ChunkDemuxerStream*> streams;
  for (const StreamMap* map : {&audio_streams_, &video_streams_, &text_streams_}) {
    for (const auto& it : *map)
      streams.push_back(it.second);
  }
  return streams;
}

// The first initialization segment creates the streams, and later ones must describe the same set
// of tracks. Audio and video mismatches return false at once, whereas a refused config or a text
// problem is noted in |success| and reported at the end, after the remaining steps have run.
// |expected_codecs| is used only for logging, as the parsed lists are members.
bool SourceBufferState::OnNewConfigs(std::string expected_codecs,
                                     std::unique_ptr<MediaTracks> tracks,
                                     const StreamParser::TextTrackConfigMap& text_configs) {
  DCHECK(tracks.get());
  DCHECK_GE(state_, PENDING_PARSER_CONFIG);
  DVLOG(1) << __func__ << " expected_codecs=" << expected_codecs
           << " tracks=" << tracks->tracks().size();

  // Track ids must be unique across audio, video and text.
  std::vector<StreamParser::TrackId> track_ids;
  for (const auto& track : tracks->tracks())
    track_ids.push_back(track->bytestream_track_id());
  for (const auto& text_config : text_configs)
    track_ids.push_back(text_config.first);
  // Sorting brings equal ids together for adjacent_find(): 1, 2, 1 becomes 1, 1, 2. A shared id
  // would make two tracks indistinguishable to the frame processor.
  std::sort(track_ids.begin(), track_ids.end());
  if (std::adjacent_find(track_ids.begin(), track_ids.end()) != track_ids.end()) {
    MEDIA_LOG(ERROR, media_log_) << "Duplicate bytestream track ids detected";
    for (const auto& track : tracks->tracks()) {
      MEDIA_LOG(DEBUG, media_log_) << TrackTypeToStr(track->type()) << " track "
                                   << " bytestream track id=" << track->bytestream_track_id();
    }
    return false;
  }

  // Initialisation segments come only from within Append(), never from a
  // parser flush.
  CHECK(append_in_progress_);

  bool success = true;

  // Working copies, from which each track strikes out its codec. The members stay whole for the
  // next initialization segment.
  std::vector<AudioCodec> expected_acodecs = expected_audio_codecs_;
  std::vector<VideoCodec> expected_vcodecs = expected_video_codecs_;

  // Maps old ids to new ones. It is filled while the stream maps are rekeyed and handed to the
  // frame processor in one go further down.
  FrameProcessor::TrackIdChanges track_id_changes;
  for (const auto& track : tracks->tracks()) {
    const StreamParser::TrackId track_id = track->bytestream_track_id();

    if (track->type() == MediaTrack::Audio) {
      AudioDecoderConfig audio_config = tracks->getAudioConfig(track_id);
      DVLOG(1) << "Audio track_id=" << track_id
               << " audio_config: " << audio_config.AsHumanReadableString();
      DCHECK(audio_config.IsValidConfig());

      const auto& it =
          std::find(expected_acodecs.begin(), expected_acodecs.end(), audio_config.codec());
      if (it == expected_acodecs.end()) {
        MEDIA_LOG(ERROR, media_log_) << "Audio stream codec "
                                     << GetCodecName(audio_config.codec())
                                     << " doesn't match SourceBuffer codecs.";
        return false;
      }
      // Uses up one expectation, so a second track with the same codec needs an entry of its own.
      expected_acodecs.erase(it);

      ChunkDemuxerStream* stream = nullptr;
      // Three cases. The first segment creates a stream per track. With several known tracks only
      // the id tells them apart, so it must match. With a single one there is no ambiguity, and a
      // new id is accepted. |stream| stays null if none of these finds a stream, which is reported
      // below.
      if (!first_init_segment_received_) {
        DCHECK(audio_streams_.find(track_id) == audio_streams_.end());
        stream = create_demuxer_stream_cb_.Run(DemuxerStream::AUDIO);
        if (!stream || !frame_processor_->AddTrack(track_id, stream)) {
          MEDIA_LOG(ERROR, media_log_) << "Failed to create audio stream.";
          return false;
        }
        audio_streams_[track_id] = stream;
        media_log_->SetBooleanProperty("found_audio_stream", true);
        media_log_->SetStringProperty("audio_codec_name", GetCodecName(audio_config.codec()));
      } else if (audio_streams_.size() > 1) {
        auto found = audio_streams_.find(track_id);
        if (found != audio_streams_.end())
          stream = found->second;
      } else if (!audio_streams_.empty()) {
        // The only audio track may have been renumbered.
        auto only = audio_streams_.begin();
        stream = only->second;
        // If the only track goes from id 1 to 3, the change 1 to 3 is recorded and the stream
        // moves to key 3. The old id has to be read before erase(), which invalidates |only|.
        if (only->first != track_id) {
          track_id_changes[only->first] = track_id;
          audio_streams_.erase(only);
          audio_streams_[track_id] = stream;
        }
      }
      if (!stream) {
        MEDIA_LOG(ERROR, media_log_) << "Got unexpected audio track"
                                     << " track_id=" << track_id;
        return false;
      }
      // The track takes the id of its demuxer stream, so that the watcher given |tracks| at the
      // end can relate one to the other.
      track->set_id(stream->media_track_id());
      frame_processor_->OnPossibleAudioConfigUpdate(audio_config);
      // A refused config does not stop the loop, so the remaining tracks are still checked, but
      // the method will return false.
      success &= stream->UpdateAudioConfig(audio_config, media_log_);
    } else if (track->type() == MediaTrack::Video) {
      VideoDecoderConfig video_config = tracks->getVideoConfig(track_id);
      DVLOG(1) << "Video track_id=" << track_id
               << " video_config: " << video_config.AsHumanReadableString();
      DCHECK(video_config.IsValidConfig());

      const auto& it =
          std::find(expected_vcodecs.begin(), expected_vcodecs.end(), video_config.codec());
      if (it == expected_vcodecs.end()) {
        MEDIA_LOG(ERROR, media_log_) << "Video stream codec "
                                     << GetCodecName(video_config.codec())
                                     << " doesn't match SourceBuffer codecs.";
        return false;
      }
      expected_vcodecs.erase(it);

      // Follows the same three cases as audio, with the same rule that only a lone track may
      // change its id.
      ChunkDemuxerStream* stream = nullptr;
      if (!first_init_segment_received_) {
        DCHECK(video_streams_.find(track_id) == video_streams_.end());
        stream = create_demuxer_stream_cb_.Run(DemuxerStream::VIDEO);
        if (!stream || !frame_processor_->AddTrack(track_id, stream)) {
          MEDIA_LOG(ERROR, media_log_) << "Failed to create video stream.";
          return false;
        }
        video_streams_[track_id] = stream;
        media_log_->SetBooleanProperty("found_video_stream", true);
        media_log_->SetStringProperty("video_codec_name", GetCodecName(video_config.codec()));
      } else if (video_streams_.size() > 1) {
        auto found = video_streams_.find(track_id);
        if (found != video_streams_.end())
          stream = found->second;
      } else if (!video_streams_.empty()) {
        auto only = video_streams_.begin();
        stream = only->second;
        if (only->first != track_id) {
          track_id_changes[only->first] = track_id;
          video_streams_.erase(only);
          video_streams_[track_id] = stream;
        }
      }
      if (!stream) {
        MEDIA_LOG(ERROR, media_log_) << "Got unexpected video track"
                                     << " track_id=" << track_id;
        return false;
      }
      track->set_id(stream->media_track_id());
      success &= stream->UpdateVideoConfig(video_config, media_log_);
    } else {
      MEDIA_LOG(ERROR, media_log_) << "Error: unsupported media track type " << track->type();
      return false;
    }
  }

  // Whatever is left was promised in Init() but is absent here. With one audio and one video codec
  // expected, a segment holding only video leaves the audio codec behind and fails.
  if (!expected_acodecs.empty() || !expected_vcodecs.empty()) {
    for (const auto& acodec : expected_acodecs) {
      MEDIA_LOG(ERROR, media_log_) << "Initialization segment misses expected "
                                   << GetCodecName(acodec) << " track.";
    }
    for (const auto& vcodec : expected_vcodecs) {
      MEDIA_LOG(ERROR, media_log_) << "Initialization segment misses expected "
                                   << GetCodecName(vcodec) << " track.";
    }
    return false;
  }

  // This depends on whether text streams exist, not on |first_init_segment_received_|, so a later
  // segment can introduce text tracks when the earlier ones had none.
  if (text_streams_.empty()) {
    for (const auto& text_config : text_configs) {
      ChunkDemuxerStream* const text_stream = create_demuxer_stream_cb_.Run(DemuxerStream::TEXT);
      if (!text_stream || !frame_processor_->AddTrack(text_config.first, text_stream)) {
        success = false;
        MEDIA_LOG(ERROR, media_log_) << "Failed to add text track ID " << text_config.first
                                     << " to frame processor.";
        break;
      }
      text_stream->UpdateTextConfig(text_config.second, media_log_);
      text_streams_[text_config.first] = text_stream;
      if (!new_text_track_cb_.is_null())
        new_text_track_cb_.Run(text_stream, text_config.second);
    }
  } else {
    const size_t text_count = text_streams_.size();
    if (text_configs.size() != text_count) {
      success = false;
      MEDIA_LOG(ERROR, media_log_) << "The number of text track configs changed.";
    } else if (text_count == 1) {
      auto config_itr = text_configs.begin();
      auto stream_itr = text_streams_.begin();
      ChunkDemuxerStream* text_stream = stream_itr->second;
      TextTrackConfig old_config = text_stream->text_track_config();
      // Built with the old id, so that a lone text track may be renumbered and the comparison
      // rests on kind, label and language.
      TextTrackConfig new_config(config_itr->second.kind(), config_itr->second.label(),
                                 config_itr->second.language(), old_config.id());
      if (!new_config.Matches(old_config)) {
        success = false;
        MEDIA_LOG(ERROR, media_log_) << "New text track config does not match old one.";
      } else {
        // Copied rather than referenced, since the erase() below destroys the map entry that holds
        // it.
        StreamParser::TrackId old_id = stream_itr->first;
        StreamParser::TrackId new_id = config_itr->first;
        if (new_id != old_id) {
          track_id_changes[old_id] = new_id;
          text_streams_.erase(old_id);
          text_streams_[new_id] = text_stream;
        }
      }
    } else {
      // The counts are equal and the ids unique, so finding each config's id among the streams
      // proves that both sets are the same.
      for (const auto& text_config : text_configs) {
        auto stream_itr = text_streams_.find(text_config.first);
        if (stream_itr == text_streams_.end()) {
          success = false;
          MEDIA_LOG(ERROR, media_log_) << "Unexpected text track configuration for track ID "
                                       << text_config.first;
          break;
        }
        if (!text_config.second.Matches(stream_itr->second->text_track_config())) {
          success = false;
          MEDIA_LOG(ERROR, media_log_) << "New text track config for track ID "
                                       << text_config.first << " does not match old one.";
          break;
        }
      }
    }
  }

  // Text alone is not enough: at least one audio or video stream must exist.
  if (audio_streams_.empty() && video_streams_.empty()) {
    DVLOG(1) << __func__ << ": couldn't find a valid audio or video stream";
    return false;
  }

  // Applied once the stream maps have their final keys. Later buffers arrive under the new ids, so
  // the frame processor must know them before any frames are processed.
  if (!frame_processor_->UpdateTrackIds(track_id_changes)) {
    DVLOG(1) << __func__ << ": failed to remap track ids in frame processor";
    return false;
  }

  // Frames after an initialization segment may depend on a new config, so each track has to resume
  // at a frame that can be decoded on its own.
  frame_processor_->SetAllTrackBuffersNeedRandomAccessPoint();

  // Set even if |success| is false by now, because the audio and video streams exist and must not
  // be created again. The limits are applied once for the same reason.
  if (!first_init_segment_received_) {
    first_init_segment_received_ = true;
    SetStreamMemoryLimits();
  }

  DVLOG(1) << "OnNewConfigs() : " << (success ? "success" : "failed");
  // Only the first success advances the state; later segments find it further on and leave it
  // alone. |tracks| is given away here and must not be used afterwards.
  if (success) {
    if (state_ == PENDING_PARSER_CONFIG)
      state_ = PENDING_PARSER_INIT;
    DCHECK(!init_segment_received_cb_.is_null());
    init_segment_received_cb_.Run(std::move(tracks));
  }

  return success;
}

// Applies the command line limits to the audio and video streams. A zero limit leaves a stream's
// own default in place, and text streams have no switch here.
void SourceBufferState::SetStreamMemoryLimits() {
  unsigned audio_limit = CustomMemoryLimit(switches::kMSEAudioBufferSizeLimit);
  if (audio_limit) {
    MEDIA_LOG(INFO, media_log_) << "Custom audio per-track SourceBuffer size limit="
                                << audio_limit;
    for (const auto& it : audio_streams_)
      it.second->SetStreamMemoryLimit(audio_limit);
  }

  unsigned video_limit = CustomMemoryLimit(switches::kMSEVideoBufferSizeLimit);
  if (video_limit) {
    MEDIA_LOG(INFO, media_log_) << "Custom video per-track SourceBuffer size limit="
                                << video_limit;
    for (const auto& it : video_streams_)
      it.second->SetStreamMemoryLimit(video_limit);
  }
}

// Forgets which tracks had data in the previous segment, so that OnEndOfMediaSegment() judges this
// one alone.
void SourceBufferState::OnNewMediaSegment() {
  DVLOG(2) << __func__;
  DCHECK_EQ(state_, PARSER_INITIALIZED);
  parsing_media_segment_ = true;
  media_segment_has_data_for_track_.clear();
}

void SourceBufferState::OnEndOfMediaSegment() {
  DVLOG(2) << __func__;
  DCHECK_EQ(state_, PARSER_INITIALIZED);
  parsing_media_segment_ = false;

  // Text is not checked, so a segment without text frames is not logged.
  for (const StreamMap* map : {&audio_streams_, &video_streams_}) {
    for (const auto& it : *map) {
      // The lookup inserts false for a track that OnNewBuffers() never marked, so absent and false
      // mean the same. A missing track is only logged and does not fail the append.
      if (!media_segment_has_data_for_track_[it.first]) {
        LIMITED_MEDIA_LOG(DEBUG, media_log_, num_missing_track_logs_,
                          kMaxMissingTrackInSegmentLogs)
            << "Media segment did not contain any coded frames for track " << it.first
            << ", mismatching initialization segment. Therefore, MSE coded frame "
               "processing may not interoperably detect discontinuities in appended "
               "media.";
      }
    }
  }
}

// Runs within Append() or a flush in ResetParserState(), between the start and end of a media
// segment. Returning false tells the parser that the frames could not be processed.
bool SourceBufferState::OnNewBuffers(const StreamParser::BufferQueueMap& buffer_queue_map) {
  DVLOG(2) << __func__ << " buffer_queues=" << buffer_queue_map.size();
  DCHECK_EQ(state_, PARSER_INITIALIZED);
  DCHECK(timestamp_offset_during_append_);
  DCHECK(parsing_media_segment_);

  for (const auto& it : buffer_queue_map) {
    DCHECK(!it.second.empty());
    media_segment_has_data_for_track_[it.first] = true;
  }

  // Taken by value, because ProcessFrames() can write a new offset through the same pointer.
  const base::TimeDelta timestamp_offset_before_processing = *timestamp_offset_during_append_;

  // Frames without timestamps of their own: the offset moves on by the
  // least that any track covered.
  base::TimeDelta new_timestamp_offset = timestamp_offset_before_processing;
  // With an offset of 10 s and tracks ending at 2 s and 1.9 s, the next offset is 11.9 s. It is
  // worked out before ProcessFrames() is handed these buffers and stored only after that succeeds.
  if (auto_update_timestamp_offset_) {
    base::TimeDelta min_end_timestamp = kNoTimestamp;
    for (const auto& it : buffer_queue_map) {
      base::TimeDelta end_timestamp = EndTimestamp(it.second);
      if (min_end_timestamp == kNoTimestamp || end_timestamp < min_end_timestamp)
        min_end_timestamp = end_timestamp;
    }
    // Holds only if the map has at least one queue; otherwise the sentinel itself would be added
    // to the offset.
    DCHECK(kNoTimestamp != min_end_timestamp);
    new_timestamp_offset += min_end_timestamp;
  }

  if (!frame_processor_->ProcessFrames(buffer_queue_map, append_window_start_during_append_,
                                       append_window_end_during_append_,
                                       timestamp_offset_during_append_)) {
    return false;
  }

  // Only when the frame processor left the offset alone.
  if (auto_update_timestamp_offset_ &&
      timestamp_offset_before_processing == *timestamp_offset_during_append_) {
    *timestamp_offset_during_append_ = new_timestamp_offset;
  }

  return true;
}

// Needs an earlier successful OnNewConfigs(), which is what sets PENDING_PARSER_INIT. From here on
// media segments are accepted.
void SourceBufferState::OnSourceInitDone(const StreamParser::InitParameters& params) {
  DCHECK_EQ(state_, PENDING_PARSER_INIT);
  state_ = PARSER_INITIALIZED;
  auto_update_timestamp_offset_ = params.auto_update_timestamp_offset;
  // ResetAndReturn() clears |init_cb_| before the callback runs, so it fires at most once. The
  // state and the offset mode are already set by then, in case the callback leads back into this
  // object.
  base::ResetAndReturn(&init_cb_).Run(params);
}

}  // namespace media
