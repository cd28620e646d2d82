/*
 * Turns pushed bytes of fragmented MP4 into callbacks for track configurations, segments and
 * sample buffers. Parse appends to a byte queue and runs a state machine: boxes are read until a
 * 'moof' arrives, the fragment's samples are emitted, and box parsing resumes behind its media
 * data. A 'moov' must come first, since it supplies the tracks that a 'moof' refers to. Fragment
 * offsets count from the first byte of the 'moof', so adding |moof_head_| gives a queue position.
 * An error stops parsing until Flush, after which a new 'moov' is needed.
 */
#include "media/formats/mp4/mp4_stream_parser.h"

#include <stddef.h>

#include <algorithm>
#include <limits>
#include <sstream>
#include <utility>

#include "base/callback_helpers.h"
#include "base/logging.h"
#include "base/strings/string_number_conversions.h"
#include "base/time/time.h"
#include "media/base/audio_decoder_config.h"
#include "media/base/decrypt_config.h"
#include "media/base/encryption_scheme.h"
#include "media/base/media_tracks.h"
#include "media/base/media_util.h"
#include "media/base/stream_parser_buffer.h"
#include "media/base/text_track_config.h"
#include "media/base/timestamp_constants.h"
#include "media/base/video_decoder_config.h"
#include "media/base/video_util.h"
#include "media/formats/mp4/box_definitions.h"
#include "media/formats/mp4/box_reader.h"
#include "media/formats/mp4/es_descriptor.h"

// A verbose line whose level was looked up once, outside the per-sample
// loop: |on| is that lookup's answer.
#define SAMPLE_DVLOG(level, on) LAZY_STREAM(VLOG_STREAM(level), (on))

namespace media {
namespace mp4 {

namespace {

// Caps the log lines about empty samples, which a stream could otherwise produce without end.
const int kMaxEmptySampleLogs = 20;

// The key id that marks a clear sample of an encrypted track; its empty IV
// tells every consumer the sample is not encrypted.
const char kClearSampleKeyId[] = "1";

// An unsupported scheme comes back as unencrypted. ParseMoov calls this for encrypted tracks and
// takes that answer as a failure, so such a track is never configured as clear.
EncryptionScheme GetEncryptionScheme(const ProtectionSchemeInfo& sinf) {
  if (!sinf.HasSupportedScheme())
    return Unencrypted();
  // 'cenc' is AES-CTR without a pattern.
  return AesCtrEncryptionScheme();
}

// Gives the digits without a prefix; the callers write the "0x" themselves.
std::string Hex(uint32_t value) {
  std::stringstream stream;
  stream << std::hex << value;
  return stream.str();
}

}  // namespace

// |audio_object_types| lists the types that ParseMoov accepts in an audio track. |has_sbr|
// influences the channel layout and sample rate worked out for AAC.
MP4StreamParser::MP4StreamParser(const std::set<int>& audio_object_types, bool has_sbr)
    : state_(kWaitingForInit),
      moof_head_(0),
      mdat_tail_(0),
      moof_tail_(0),
      passed_box_head_(0),
      passed_box_payload_(0),
      passed_box_is_mdat_(false),
      highest_end_offset_(0),
      has_audio_(false),
      has_video_(false),
      audio_object_types_(audio_object_types),
      has_sbr_(has_sbr),
      num_empty_samples_skipped_(0),
      log_frames_(false) {}

MP4StreamParser::~MP4StreamParser() {}

// May run once, before the first Parse. Each callback must be set, as they are later run without a
// null check, except for |init_cb_|.
void MP4StreamParser::Init(const InitCB& init_cb, const NewConfigCB& config_cb,
                           const NewBuffersCB& new_buffers_cb, bool /* ignore_text_tracks */,
                           const EncryptedMediaInitDataCB& encrypted_media_init_data_cb,
                           const NewMediaSegmentCB& new_segment_cb,
                           const EndMediaSegmentCB& end_of_segment_cb,
                           const scoped_refptr<MediaLog>& media_log) {
  CHECK_EQ(state_, kWaitingForInit);
  CHECK(init_cb_.is_null());
  CHECK(!init_cb.is_null());
  CHECK(!config_cb.is_null());
  CHECK(!new_buffers_cb.is_null());
  CHECK(!encrypted_media_init_data_cb.is_null());
  CHECK(!new_segment_cb.is_null());
  CHECK(!end_of_segment_cb.is_null());

  ChangeState(kParsingBoxes);
  // Looked up once here so that the log line for each frame tests a plain flag.
  log_frames_ = VLOG_IS_ON(3);
  init_cb_ = init_cb;
  config_cb_ = config_cb;
  new_buffers_cb_ = new_buffers_cb;
  encrypted_media_init_data_cb_ = encrypted_media_init_data_cb;
  new_segment_cb_ = new_segment_cb;
  end_of_segment_cb_ = end_of_segment_cb;
  media_log_ = media_log;
}

// Drops the queued bytes and the positions that refer to them, which have to go together. The
// movie, the track ids and the callbacks stay, so a fragment can follow a Flush without a new
// 'moov'. The state is left for the caller to set.
void MP4StreamParser::Reset() {
  queue_.Reset();
  runs_.reset();
  moof_head_ = 0;
  mdat_tail_ = 0;
  moof_tail_ = 0;
  passed_box_head_ = 0;
  passed_box_payload_ = 0;
  passed_box_is_mdat_ = false;
}

void MP4StreamParser::Flush() {
  // Nothing is pending before Init().
  if (state_ == kWaitingForInit)
    return;
  // No samples are waiting to be sent here, because a successful Parse hands over what it gathered
  // before it returns. This is also the way out of the error state.
  Reset();
  ChangeState(kParsingBoxes);
}

// Runs one step after another until a step reports no progress or an error. Running out of bytes
// is a success: the rest stays queued for the next call. An empty push with a null buffer is
// allowed.
bool MP4StreamParser::Parse(const uint8_t* buf, int size) {
  if (state_ == kWaitingForInit || size < 0 || (!buf && size > 0)) {
    LOG(ERROR) << "MP4StreamParser::Parse called before Init or without bytes";
    return false;
  }

  if (state_ == kError)
    return false;

  if (size > 0)
    queue_.Push(buf, size);

  BufferQueueMap buffers;

  // |result| means that a step made progress and another may follow. False with |err| clear means
  // that more bytes are needed.
  bool result = false;
  bool err = false;

  do {
    switch (state_) {
      case kWaitingForInit:
      case kError:
        NOTREACHED();
        return false;

      case kParsingBoxes:
        result = ParseBox(&err);
        break;

      case kWaitingForSampleData:
        // A stream of audio and video waits for the whole fragment, so that
        // neither track starves the other.
        result = !(has_audio_ && has_video_ && queue_.tail() < moof_head_ + highest_end_offset_);
        if (result) {
          ChangeState(kEmittingSamples);
        } else {
          // Without this check a fragment whose data can no longer come would keep the parser
          // waiting for good.
          err = !FragmentDataCanStillArrive();
        }
        break;

      case kEmittingSamples:
        result = EnqueueSample(&buffers, &err);
        if (result) {
          // The iterator's offset counts from the 'moof', so its position is added to get a queue
          // position. Bytes before it can be released.
          int64_t max_clear = runs_->GetMaxClearOffset() + moof_head_;
          err = !ReadAndDiscardMDATsUntil(max_clear);
        }
        break;
    }
  } while (result && !err);

  // Samples from a partly received fragment are delivered now instead of being held for the next
  // call. After an error the buffers still gathered are dropped.
  if (!err)
    err = !SendAndFlushSamples(&buffers);

  if (err) {
    LOG(ERROR) << "Error while parsing MP4";
    // Later fragments cannot be read without a movie, so ParseMoof fails until a new 'moov' has
    // come.
    moov_.reset();
    Reset();
    ChangeState(kError);
    return false;
  }

  return true;
}

void MP4StreamParser::ChangeState(State new_state) {
  DVLOG(2) << "Changing state: " << new_state;
  state_ = new_state;
}

// Handles one whole top-level box. Returns false with |err| clear when the queue is empty or the
// box is still incomplete.
bool MP4StreamParser::ParseBox(bool* err) {
  const uint8_t* buf;
  int size;
  queue_.Peek(&buf, &size);
  if (!size)
    return false;

  std::unique_ptr<BoxReader> reader(BoxReader::ReadTopLevelBox(buf, size, media_log_, err));
  if (reader.get() == NULL)
    return false;

  if (reader->type() == FOURCC_MOOF) {
    // Must be set while the 'moof' is at the front of the queue, because the offsets of the
    // fragment are added to it.
    moof_head_ = queue_.head();
    *err = !ParseMoof(reader.get());

    // Media data starts right behind the 'moof'. The head, payload and tail of the passed box are
    // all equal at this point, meaning that no box has been passed over yet.
    mdat_tail_ = queue_.head() + reader->box_size();
    moof_tail_ = mdat_tail_;
    passed_box_head_ = mdat_tail_;
    passed_box_payload_ = mdat_tail_;
    passed_box_is_mdat_ = false;
    // The 'moof' stays queued: the fragment's offsets count from its first
    // byte.
  } else if (reader->type() == FOURCC_MOOV) {
    *err = !ParseMoov(reader.get());
    // The pop comes after parsing, since the reader works on the bytes in the queue.
    queue_.Pop(static_cast<int>(reader->box_size()));
  } else {
    DVLOG(2) << "Skipping unrecognized top-level box: " << FourCCToString(reader->type());
    queue_.Pop(static_cast<int>(reader->box_size()));
  }

  return !(*err);
}

// Builds a configuration for each audio and video track and reports them together. Any unsupported
// or invalid audio or video track fails the whole 'moov'. It may run again for a later 'moov', so
// what was learned about earlier tracks is cleared first.
bool MP4StreamParser::ParseMoov(BoxReader* reader) {
  moov_.reset(new Movie);
  RCHECK(moov_->Parse(reader));
  // The iterator was built on the previous movie. ParseMoof makes a new one for this movie.
  runs_.reset();
  audio_track_ids_.clear();
  video_track_ids_.clear();
  is_track_encrypted_.clear();
  has_audio_ = false;
  has_video_ = false;

  std::unique_ptr<MediaTracks> media_tracks(new MediaTracks());
  int detected_audio_track_count = 0;
  int detected_video_track_count = 0;
  int detected_text_track_count = 0;

  for (std::vector<Track>::const_iterator track = moov_->tracks.begin();
       track != moov_->tracks.end(); ++track) {
    const TrackHeader& header = track->header;

    // The sample entry of the track comes from its 'trex'.
    uint32_t desc_idx = 0;
    for (const TrackExtends& trex : moov_->extends.tracks) {
      if (trex.track_id == header.track_id) {
        desc_idx = trex.default_sample_description_index;
        break;
      }
    }
    // The index counts from 1, so 1 selects entry 0. Zero also stands for a track without a
    // matching 'trex', and subtracting from it would wrap around.
    RCHECK(desc_idx > 0);
    desc_idx -= 1;

    const SampleDescription& samp_descr = track->media.information.sample_table.description;

    if (track->media.handler.type == kAudio) {
      detected_audio_track_count++;

      RCHECK(!samp_descr.audio_entries.empty());

      // An index beyond the entries falls back to the first.
      if (desc_idx >= samp_descr.audio_entries.size())
        desc_idx = 0;
      const AudioSampleEntry& entry = samp_descr.audio_entries[desc_idx];

      // An encrypted entry is accepted only if the format recorded in its protection info is
      // 'mp4a'.
      if (!(entry.format == FOURCC_MP4A ||
            (entry.format == FOURCC_ENCA && entry.sinf.format.format == FOURCC_MP4A))) {
        MEDIA_LOG(ERROR, media_log_) << "Unsupported audio format 0x" << Hex(entry.format)
                                     << " in stsd box.";
        return false;
      }

      uint8_t audio_type = entry.esds.object_type;
      DVLOG(1) << "audio_type 0x" << Hex(audio_type);
      // The type found in the stream has to be among those given to the constructor.
      if (audio_object_types_.find(audio_type) == audio_object_types_.end()) {
        MEDIA_LOG(ERROR, media_log_) << "audio object type 0x" << Hex(audio_type)
                                     << " does not match what is specified in the mimetype.";
        return false;
      }

      // Only AAC is played from MP4.
      if (!ESDescriptor::IsAAC(audio_type)) {
        MEDIA_LOG(ERROR, media_log_) << "Unsupported audio object type 0x" << Hex(audio_type)
                                     << " in esds.";
        return false;
      }
      const AAC& aac = entry.esds.aac;
      ChannelLayout channel_layout = aac.GetChannelLayout(has_sbr_);
      int sample_per_second = aac.GetOutputSamplesPerSecond(has_sbr_);

      SampleFormat sample_format;
      // The sample size in bits picks the sample format; a size other than 8, 16 or 32 is refused.
      if (entry.samplesize == 8) {
        sample_format = kSampleFormatU8;
      } else if (entry.samplesize == 16) {
        sample_format = kSampleFormatS16;
      } else if (entry.samplesize == 32) {
        sample_format = kSampleFormatS32;
      } else {
        LOG(ERROR) << "Unsupported sample size.";
        return false;
      }

      uint32_t audio_track_id = header.track_id;
      if (audio_track_ids_.find(audio_track_id) != audio_track_ids_.end()) {
        MEDIA_LOG(ERROR, media_log_) << "Audio track with track_id=" << audio_track_id
                                     << " already present.";
        return false;
      }
      bool is_track_encrypted = entry.sinf.info.track_encryption.is_encrypted;
      // Kept for EnqueueSample, which must mark clear samples of an encrypted track in a special
      // way.
      is_track_encrypted_[audio_track_id] = is_track_encrypted;
      EncryptionScheme scheme = Unencrypted();
      if (is_track_encrypted) {
        scheme = GetEncryptionScheme(entry.sinf);
        if (!scheme.is_encrypted())
          return false;
      }

      AudioDecoderConfig audio_config;
      // The extra data is empty; PrepareAACBuffer later gives each frame an ADTS header built from
      // the same AAC settings.
      audio_config.Initialize(kCodecAAC, sample_format, channel_layout, sample_per_second,
                              std::vector<uint8_t>(), scheme, base::TimeDelta(), 0);
      DVLOG(1) << "audio_track_id=" << audio_track_id
               << " config=" << audio_config.AsHumanReadableString();
      if (!audio_config.IsValidConfig()) {
        MEDIA_LOG(ERROR, media_log_) << "Invalid audio decoder config: "
                                     << audio_config.AsHumanReadableString();
        return false;
      }
      has_audio_ = true;
      audio_track_ids_.insert(audio_track_id);
      // The first audio track is the main one, and further tracks get an empty kind.
      const char* track_kind = (audio_track_ids_.size() == 1 ? "main" : "");
      media_tracks->AddAudioTrack(audio_config, audio_track_id, track_kind,
                                  track->media.handler.name, track->media.header.language());
      continue;
    }

    if (track->media.handler.type == kVideo) {
      detected_video_track_count++;

      RCHECK(!samp_descr.video_entries.empty());
      if (desc_idx >= samp_descr.video_entries.size())
        desc_idx = 0;
      const VideoSampleEntry& entry = samp_descr.video_entries[desc_idx];

      if (!entry.IsFormatValid()) {
        MEDIA_LOG(ERROR, media_log_) << "Unsupported video format 0x" << Hex(entry.format)
                                     << " in stsd box.";
        return false;
      }

      gfx::Size coded_size(entry.width, entry.height);
      gfx::Rect visible_rect(coded_size);

      // The pixel aspect ratio wins over the track header's size.
      gfx::Size natural_size = coded_size;
      // For example, a coded width of 720 with spacing 16 to 15 gives 768. The divisor is at least
      // 1, so a vertical spacing of zero does not divide by zero in this range check.
      if (entry.pixel_aspect.h_spacing != 1 || entry.pixel_aspect.v_spacing != 1) {
        // A ratio whose width leaves the int range gives no natural size,
        // which no decoder configuration accepts.
        const double width = static_cast<double>(coded_size.width()) *
                             entry.pixel_aspect.h_spacing /
                             std::max<uint32_t>(entry.pixel_aspect.v_spacing, 1);
        natural_size = width < std::numeric_limits<int>::max()
                           ? GetNaturalSize(coded_size,
                                            static_cast<int>(entry.pixel_aspect.h_spacing),
                                            static_cast<int>(entry.pixel_aspect.v_spacing))
                           : gfx::Size();
      } else if (header.width && header.height) {
        // The header's sizes are unsigned, so they are capped before the cast; larger values would
        // not fit in an int.
        natural_size = gfx::Size(static_cast<int>(std::min<uint32_t>(header.width, INT32_MAX)),
                                 static_cast<int>(std::min<uint32_t>(header.height, INT32_MAX)));
      }

      uint32_t video_track_id = header.track_id;
      if (video_track_ids_.find(video_track_id) != video_track_ids_.end()) {
        MEDIA_LOG(ERROR, media_log_) << "Video track with track_id=" << video_track_id
                                     << " already present.";
        return false;
      }
      bool is_track_encrypted = entry.sinf.info.track_encryption.is_encrypted;
      is_track_encrypted_[video_track_id] = is_track_encrypted;
      EncryptionScheme scheme = Unencrypted();
      if (is_track_encrypted) {
        scheme = GetEncryptionScheme(entry.sinf);
        if (!scheme.is_encrypted())
          return false;
      }

      VideoDecoderConfig video_config;
      video_config.Initialize(entry.video_codec, entry.video_codec_profile, PIXEL_FORMAT_YV12,
                              COLOR_SPACE_HD_REC709, coded_size, visible_rect, natural_size,
                              EmptyExtraData(), scheme);
      DVLOG(1) << "video_track_id=" << video_track_id
               << " config=" << video_config.AsHumanReadableString();
      if (!video_config.IsValidConfig()) {
        MEDIA_LOG(ERROR, media_log_) << "Invalid video decoder config: "
                                     << video_config.AsHumanReadableString();
        return false;
      }
      has_video_ = true;
      video_track_ids_.insert(video_track_id);
      const char* track_kind = (video_track_ids_.size() == 1 ? "main" : "");
      media_tracks->AddVideoTrack(video_config, video_track_id, track_kind,
                                  track->media.handler.name, track->media.header.language());
      continue;
    }

    if (track->media.handler.type == kText)
      detected_text_track_count++;
  }

  if (!moov_->pssh.empty())
    OnEncryptedMediaInitData(moov_->pssh);

  // The tracks are announced before the init callback runs. If the receiver turns them down,
  // parsing fails.
  RCHECK(config_cb_.Run(std::move(media_tracks), TextTrackConfigMap()));

  // Starts with an infinite duration, which stays in place for a live stream.
  StreamParser::InitParameters params(kInfiniteDuration);
  // The fragment duration takes precedence over the movie header's. In the header, zero or all
  // bits set for its version (2^32 - 1 or 2^64 - 1) means unknown. A duration of 5000 with a
  // timescale of 1000 is 5 seconds.
  if (moov_->extends.header.fragment_duration > 0) {
    params.duration = TimeDeltaFromRational(moov_->extends.header.fragment_duration,
                                            moov_->header.timescale);
    params.liveness = DemuxerStream::LIVENESS_RECORDED;
  } else if (moov_->header.duration > 0 &&
             ((moov_->header.version == 0 &&
               moov_->header.duration != std::numeric_limits<uint32_t>::max()) ||
              (moov_->header.version == 1 &&
               moov_->header.duration != std::numeric_limits<uint64_t>::max()))) {
    params.duration = TimeDeltaFromRational(moov_->header.duration, moov_->header.timescale);
    params.liveness = DemuxerStream::LIVENESS_RECORDED;
  } else {
    // No duration is known: the stream is live.
    params.liveness = DemuxerStream::LIVENESS_LIVE;
  }

  DVLOG(1) << "liveness: " << params.liveness;

  // Runs for the first successful 'moov' only, as ResetAndReturn clears the callback. Later ones
  // report through |config_cb_| alone.
  if (!init_cb_.is_null()) {
    params.detected_audio_track_count = detected_audio_track_count;
    params.detected_video_track_count = detected_video_track_count;
    params.detected_text_track_count = detected_text_track_count;
    base::ResetAndReturn(&init_cb_).Run(params);
  }

  return true;
}

// Prepares the iterator for the fragment's samples and moves on to waiting for data. It needs a
// parsed 'moov'.
bool MP4StreamParser::ParseMoof(BoxReader* reader) {
  RCHECK(moov_.get());
  MovieFragment moof;
  RCHECK(moof.Parse(reader));
  if (!runs_)
    runs_.reset(new TrackRunIterator(moov_.get(), media_log_));
  RCHECK(runs_->Init(moof));
  // Has to precede the state change, since the waiting state compares the queue's tail with this
  // value.
  RCHECK(ComputeHighestEndOffset(moof));

  if (!moof.pssh.empty())
    OnEncryptedMediaInitData(moof.pssh);

  // Comes after all checks, so a bad fragment announces no segment. EnqueueSample runs the
  // matching end callback.
  new_segment_cb_.Run();
  ChangeState(kWaitingForSampleData);
  return true;
}

void MP4StreamParser::OnEncryptedMediaInitData(
    const std::vector<ProtectionSystemSpecificHeader>& headers) {
  // The boxes whole, back to back in stream order.
  size_t total_size = 0;
  // Adding up the sizes first lets the vector reserve its space in one go.
  for (const ProtectionSystemSpecificHeader& header : headers)
    total_size += header.raw_box.size();

  std::vector<uint8_t> init_data;
  init_data.reserve(total_size);
  for (const ProtectionSystemSpecificHeader& header : headers)
    init_data.insert(init_data.end(), header.raw_box.begin(), header.raw_box.end());
  encrypted_media_init_data_cb_.Run(EmeInitDataType::CENC, init_data);
}

// Puts an ADTS header before the frame and keeps the subsample list in step with the longer
// buffer. It also runs for unencrypted frames, where the caller ignores the resulting list.
bool MP4StreamParser::PrepareAACBuffer(const AAC& aac_config, std::vector<uint8_t>* frame_buf,
                                       std::vector<SubsampleEntry>* subsamples) const {
  RCHECK(aac_config.ConvertEsdsToADTS(frame_buf));

  // The header is clear; a sample encrypted whole gets its first subsample.
  if (subsamples->empty()) {
    // One subsample covers the whole frame: the header is clear and the rest encrypted. A 100-byte
    // sample thus gets 100 encrypted bytes behind the header.
    subsamples->push_back(SubsampleEntry(AAC::kADTSHeaderSize,
                                         static_cast<uint32_t>(frame_buf->size()) -
                                             AAC::kADTSHeaderSize));
  } else {
    uint32_t& clear = (*subsamples)[0].clear_bytes;
    // The clear byte count comes from the stream, so the sum is checked before it could wrap past
    // 32 bits.
    RCHECK(clear <= std::numeric_limits<uint32_t>::max() - AAC::kADTSHeaderSize);
    clear += AAC::kADTSHeaderSize;
  }
  return true;
}

// Names the track of the current run, so it must be called before the iterator moves on.
void MP4StreamParser::ReportOutOfRange(const char* what) {
  MEDIA_LOG(ERROR, media_log_) << what << " of track " << runs_->track_id()
                               << " lies outside the fragment's media data.";
}

// Tells whether the range from |offset| to |offset| + |size| lies in one 'mdat' payload, or in the
// 'moof' if |in_moof_too| is set. Positions are those of the queue, not of the fragment. Callers
// first make sure that the whole range is queued.
bool MP4StreamParser::IsInMediaData(int64_t offset, int64_t size, bool in_moof_too) {
  const int64_t end = offset + size;
  if (offset < moof_tail_)
    return in_moof_too && offset >= moof_head_ && end <= moof_tail_;

  // Inside the last box passed over behind the 'moof'.
  if (offset < mdat_tail_) {
    // Only the last box passed over is remembered, so a range in an earlier one is refused, as is
    // one that touches the box's header.
    return passed_box_is_mdat_ && offset >= passed_box_payload_ && end <= mdat_tail_ &&
           offset >= passed_box_head_;
  }

  // In a box not passed over yet: walk the headers from |mdat_tail_|. All
  // bytes up to |end| are queued, so every box before |offset| is whole.
  int64_t box_head = mdat_tail_;
  // Suppose the 'moof' ends at 1000, a 'free' box of 100 bytes follows and then an 'mdat' of 5000.
  // The walk steps from 1000 to 1100, where the payload begins at 1108 and ends at 6100. A range
  // must start and end within those two.
  for (;;) {
    const uint8_t* buf;
    int buf_size;
    queue_.PeekAt(box_head, &buf, &buf_size);
    if (!buf || buf_size < 8)
      return false;
    BufferReader reader(buf, buf_size);
    uint64_t box_size = 0;
    FourCC type = static_cast<FourCC>(0);
    // Cannot fail, as at least 8 bytes are present. A size of 1 means that the real size follows
    // in 64 bits.
    CHECK(reader.Read4Into8(&box_size) && reader.ReadFourCC(&type));
    if (box_size == 1 && !reader.Read8(&box_size))
      return false;
    // A header that claims less than itself cannot be walked past.
    if (box_size < reader.pos() ||
        box_size > static_cast<uint64_t>(std::numeric_limits<int64_t>::max() - box_head)) {
      return false;
    }
    // The check above keeps this sum within the signed 64-bit range.
    const int64_t box_tail = box_head + static_cast<int64_t>(box_size);
    if (offset >= box_tail) {
      box_head = box_tail;
      continue;
    }
    // The reader now stands behind the header, at 8 or 16 bytes, so its position marks the start
    // of the payload.
    return type == FOURCC_MDAT && offset >= box_head + static_cast<int64_t>(reader.pos()) &&
           end <= box_tail;
  }
}

// Follows the box headers behind the 'moof' and answers false once another 'moof' or 'moov' starts
// before the end of the data needed. When a header is not queued yet, the answer stays true.
bool MP4StreamParser::FragmentDataCanStillArrive() {
  const int64_t needed_end = moof_head_ + highest_end_offset_;
  // The boxes behind the 'moof' whose headers are queued: the next segment
  // ends the media data this fragment can point to.
  int64_t box_head = mdat_tail_;
  while (box_head < needed_end) {
    const uint8_t* buf;
    int buf_size;
    queue_.PeekAt(box_head, &buf, &buf_size);
    // Asking for 16 bytes covers both header forms, so the reads below cannot run short.
    if (!buf || buf_size < 16)
      return true;
    BufferReader reader(buf, buf_size);
    uint64_t box_size = 0;
    FourCC type = static_cast<FourCC>(0);
    CHECK(reader.Read4Into8(&box_size) && reader.ReadFourCC(&type));
    if (box_size == 1)
      CHECK(reader.Read8(&box_size));
    if (type == FOURCC_MOOF || type == FOURCC_MOOV) {
      MEDIA_LOG(ERROR, media_log_)
          << "Sample data of the fragment lies outside the fragment's media data.";
      return false;
    }
    // A bad size is the box reader's to refuse once the box is whole.
    if (box_size < reader.pos() ||
        box_size > static_cast<uint64_t>(std::numeric_limits<int64_t>::max() - box_head)) {
      return true;
    }
    box_head += static_cast<int64_t>(box_size);
  }
  return true;
}

// Does one step per call: ends the fragment, leaves a run, takes in encryption records, or handles
// one sample. True asks for another call. False with |err| clear means that bytes are missing, and
// the same step is tried again later.
bool MP4StreamParser::EnqueueSample(BufferQueueMap* buffers, bool* err) {
  CHECK_EQ(state_, kEmittingSamples);

  if (!runs_->IsRunValid()) {
    // The end of the fragment: its buffers never share a delivery with the
    // next fragment's.
    *err = !SendAndFlushSamples(buffers);
    if (*err)
      return false;

    // Stay here, dropping what arrives, until the boxes behind the 'moof'
    // are all queued.
    if (!queue_.Trim(mdat_tail_))
      return false;

    // The state changes before the callback, when the queue already starts at the next top-level
    // box.
    ChangeState(kParsingBoxes);
    end_of_segment_cb_.Run();
    return true;
  }

  if (!runs_->IsSampleValid()) {
    runs_->AdvanceRun();
    return true;
  }

  DCHECK(!(*err));

  const uint8_t* buf;
  int buf_size;
  queue_.Peek(&buf, &buf_size);
  if (!buf_size)
    return false;

  bool audio = audio_track_ids_.find(runs_->track_id()) != audio_track_ids_.end();
  bool video = video_track_ids_.find(runs_->track_id()) != video_track_ids_.end();

  // Runs of tracks that were not configured are passed over unread.
  if (!audio && !video) {
    runs_->AdvanceRun();
    return true;
  }

  // A run's encryption records are taken before its first sample, so that
  // their bytes need not stay queued while the samples are read.
  if (runs_->AuxInfoNeedsToBeCached()) {
    const int64_t aux_offset = runs_->aux_info_offset() + moof_head_;
    // Bytes before the head of the queue have been released and cannot be had again, so waiting
    // would not help.
    if (aux_offset < queue_.head()) {
      ReportOutOfRange("Auxiliary information");
      *err = true;
      return false;
    }
    queue_.PeekAt(aux_offset, &buf, &buf_size);
    if (buf_size < runs_->aux_info_size())
      return false;
    // Encryption records may lie inside the 'moof' itself, which is not allowed for sample data.
    if (!IsInMediaData(aux_offset, runs_->aux_info_size(), true)) {
      ReportOutOfRange("Auxiliary information");
      *err = true;
      return false;
    }
    *err = !runs_->CacheAuxInfo(buf, buf_size);
    // Success returns true without emitting anything; the next call finds the records cached and
    // goes on to the sample.
    return !*err;
  }

  const int sample_size = runs_->sample_size();
  const int64_t sample_offset = runs_->sample_offset() + moof_head_;
  if (sample_size < 0 || sample_offset < queue_.head()) {
    ReportOutOfRange("Sample data");
    *err = true;
    return false;
  }

  queue_.PeekAt(sample_offset, &buf, &buf_size);
  if (buf_size < sample_size)
    return false;

  // Must come before the range check and the copy: an empty sample has no bytes to locate, and
  // |frame_buf[0]| below needs at least one.
  if (sample_size == 0) {
    LIMITED_MEDIA_LOG(DEBUG, media_log_, num_empty_samples_skipped_, kMaxEmptySampleLogs)
        << " Skipping 'trun' sample with size of 0.";
    runs_->AdvanceSample();
    return true;
  }

  if (!IsInMediaData(sample_offset, sample_size, false)) {
    ReportOutOfRange("Sample data");
    *err = true;
    return false;
  }

  std::unique_ptr<DecryptConfig> decrypt_config;
  std::vector<SubsampleEntry> subsamples;
  if (runs_->is_encrypted()) {
    decrypt_config = runs_->GetDecryptConfig();
    if (!decrypt_config) {
      *err = true;
      return false;
    }
    // A working copy, because preparing the frame can change the clear byte counts.
    subsamples = decrypt_config->subsamples();
  }

  // The frame is copied out of the queue because the steps below change its contents and length.
  std::vector<uint8_t> frame_buf(buf, buf + sample_size);
  if (video) {
    if (runs_->video_description().video_codec == kCodecH264) {
      // Every H.264 entry carries its converter.
      const scoped_refptr<BitstreamConverter>& converter =
          runs_->video_description().frame_bitstream_converter;
      CHECK(converter);
      // Receives the subsample list along with the frame, so both can be changed together.
      if (!converter->ConvertFrame(&frame_buf, runs_->is_keyframe(), &subsamples)) {
        MEDIA_LOG(ERROR, media_log_) << "Failed to prepare video sample for decode";
        *err = true;
        return false;
      }
    }
  }

  if (audio) {
    if (ESDescriptor::IsAAC(runs_->audio_description().esds.object_type) &&
        !PrepareAACBuffer(runs_->audio_description().esds.aac, &frame_buf, &subsamples)) {
      MEDIA_LOG(ERROR, media_log_) << "Failed to prepare AAC sample for decode";
      *err = true;
      return false;
    }
  }

  if (decrypt_config) {
    // The key id and IV carry over unchanged. An empty list means that the sample is encrypted
    // whole, so the existing config already fits.
    if (!subsamples.empty()) {
      // The preparation may have moved the subsample boundaries.
      decrypt_config.reset(
          new DecryptConfig(decrypt_config->key_id(), decrypt_config->iv(), subsamples));
    }
  } else if (is_track_encrypted_[runs_->track_id()]) {
    // The media pipeline treats a config with an empty IV as a clear sample
    // of an encrypted stream.
    decrypt_config.reset(
        new DecryptConfig(kClearSampleKeyId, std::string(), std::vector<SubsampleEntry>()));
  }

  DemuxerStream::Type buffer_type = audio ? DemuxerStream::AUDIO : DemuxerStream::VIDEO;

  // Uses the length after preparation, which can differ from the sample's size in the stream.
  scoped_refptr<StreamParserBuffer> stream_buf = StreamParserBuffer::CopyFrom(
      &frame_buf[0], static_cast<int>(frame_buf.size()), runs_->is_keyframe(), buffer_type,
      runs_->track_id());

  if (decrypt_config)
    stream_buf->set_decrypt_config(std::move(decrypt_config));

  stream_buf->set_duration(runs_->duration());
  stream_buf->set_timestamp(runs_->cts());
  stream_buf->SetDecodeTimestamp(runs_->dts());

  SAMPLE_DVLOG(3, log_frames_) << "Emit " << (audio ? "audio" : "video") << " frame: "
           << " track_id=" << runs_->track_id() << ", key=" << runs_->is_keyframe()
           << ", dur=" << runs_->duration().InMilliseconds()
           << ", dts=" << runs_->dts().ToPresentationTime().InMilliseconds()
           << ", cts=" << runs_->cts().InMilliseconds() << ", size=" << sample_size;

  (*buffers)[runs_->track_id()].push_back(stream_buf);
  // Comes last, since the track id, times and key frame flag above all belong to the current
  // sample.
  runs_->AdvanceSample();
  return true;
}

// Delivers what has been gathered for all tracks in one call. Nothing gathered counts as success
// without a callback. The map is emptied even when the receiver refuses it, so no buffer is sent
// twice.
bool MP4StreamParser::SendAndFlushSamples(BufferQueueMap* buffers) {
  if (buffers->empty())
    return true;
  bool success = new_buffers_cb_.Run(*buffers);
  buffers->clear();
  return success;
}

// Moves |mdat_tail_| over the boxes that start before the limit and releases bytes that are no
// longer needed. With an 'mdat' of 5000 bytes at 1000, a limit of 3000 and a queue ending at 4000,
// the tail moves to 6000 but the queue is trimmed to 3000 only.
bool MP4StreamParser::ReadAndDiscardMDATsUntil(int64_t max_clear_offset) {
  bool err = false;
  int64_t upper_bound = std::min(max_clear_offset, queue_.tail());
  while (mdat_tail_ < upper_bound) {
    const uint8_t* buf = NULL;
    int size = 0;
    queue_.PeekAt(mdat_tail_, &buf, &size);

    FourCC type = static_cast<FourCC>(0);
    size_t box_sz;
    // A header is enough here, so a large 'mdat' can be passed before it has arrived in full. If
    // the header itself is incomplete, the loop ends without an error and resumes on a later call.
    if (!BoxReader::StartTopLevelBox(buf, size, media_log_, &type, &box_sz, &err))
      break;

    if (type != FOURCC_MDAT) {
      MEDIA_LOG(DEBUG, media_log_) << "Unexpected box type while parsing MDATs: "
                                   << FourCCToString(type);
    }
    // The header of the box just passed: 16 bytes with a 64-bit size.
    const bool large_size = buf[0] == 0 && buf[1] == 0 && buf[2] == 0 && buf[3] == 1;
    // Recorded before the tail moves on, so that IsInMediaData can still judge samples inside this
    // box.
    passed_box_head_ = mdat_tail_;
    passed_box_payload_ = mdat_tail_ + (large_size ? 16 : 8);
    passed_box_is_mdat_ = type == FOURCC_MDAT;
    mdat_tail_ += box_sz;
  }
  queue_.Trim(std::min(mdat_tail_, upper_bound));
  return !err;
}

// Finds the largest end offset, counted from the 'moof', over all samples and encryption records
// of the fragment. A separate iterator does the walk, so |runs_| stays at the first sample.
bool MP4StreamParser::ComputeHighestEndOffset(const MovieFragment& moof) {
  highest_end_offset_ = 0;

  TrackRunIterator runs(moov_.get(), media_log_);
  RCHECK(runs.Init(moof));

  while (runs.IsRunValid()) {
    // Encryption records count too, as they can lie behind the last sample.
    int64_t aux_info_end_offset = runs.aux_info_offset() + runs.aux_info_size();
    if (aux_info_end_offset > highest_end_offset_)
      highest_end_offset_ = aux_info_end_offset;

    while (runs.IsSampleValid()) {
      int64_t sample_end_offset = runs.sample_offset() + runs.sample_size();
      if (sample_end_offset > highest_end_offset_)
        highest_end_offset_ = sample_end_offset;

      runs.AdvanceSample();
    }
    runs.AdvanceRun();
  }

  return true;
}

}  // namespace mp4
}  // namespace media
