/*
 * Parses a complete Tracks element into audio and video decoder configs, text track configs and
 * the set of track numbers to skip. Parse clears all results and hands the bytes to a
 * WebMListParser, which calls back here for each element. Values of the current TrackEntry collect
 * in scratch members where -1 or empty means not seen, and its Audio, Video and ContentEncodings
 * children go to their own clients. When the entry closes, OnTrackEntryEnd checks the scratch data
 * and turns it into a track. The first audio and the first video track are used; later ones are
 * counted and ignored.
 */
#include "media/formats/webm/webm_tracks_parser.h"

#include <limits>

#include "base/logging.h"
#include "media/base/media_util.h"
#include "media/base/timestamp_constants.h"
#include "media/formats/webm/webm_constants.h"
#include "media/formats/webm/webm_content_encodings.h"

namespace media {

namespace {

// Unknown codec ids give kTextNone, which OnTrackEntryEnd treats as an error for text tracks.
TextKind CodecIdToTextKind(const std::string& codec_id) {
  if (codec_id == kWebMCodecSubtitles)
    return kTextSubtitles;
  if (codec_id == kWebMCodecCaptions)
    return kTextCaptions;
  if (codec_id == kWebMCodecDescriptions)
    return kTextDescriptions;
  if (codec_id == kWebMCodecMetadata)
    return kTextMetadata;
  return kTextNone;
}

// An ISO 639-2 code is three lower-case letters; anything else is
// undetermined.
std::string LanguageOf(const std::string& language) {
  // An absent language stays empty instead of becoming "und".
  if (language.empty())
    return language;
  if (language.size() == 3 && language[0] >= 'a' && language[0] <= 'z' && language[1] >= 'a' &&
      language[1] <= 'z' && language[2] >= 'a' && language[2] <= 'z') {
    // So "eng" is kept, while "en", "ENG" and "en-US" all become "und".
    return language;
  }
  return "und";
}

}  // namespace

WebMTracksParser::WebMTracksParser(const scoped_refptr<MediaLog>& media_log,
                                   bool ignore_text_tracks)
    : ignore_text_tracks_(ignore_text_tracks),
      media_log_(media_log),
      audio_client_(media_log),
      video_client_(media_log) {
  ResetTrackEntry();
  audio_track_num_ = -1;
  audio_default_duration_ = -1;
  video_track_num_ = -1;
  video_default_duration_ = -1;
  detected_audio_track_count_ = 0;
  detected_video_track_count_ = 0;
  detected_text_track_count_ = 0;
}

WebMTracksParser::~WebMTracksParser() = default;

// Clears what belongs to one TrackEntry and leaves the results of finished tracks alone. The -1
// values matter: OnUInt uses them to spot an element that appears twice.
void WebMTracksParser::ResetTrackEntry() {
  track_type_ = -1;
  track_num_ = -1;
  track_uid_ = -1;
  track_name_.clear();
  track_language_.clear();
  codec_id_.clear();
  codec_private_.clear();
  seek_preroll_ = -1;
  codec_delay_ = -1;
  default_duration_ = -1;
  seen_codec_private_ = false;
  // Dropping the client keeps one track's key id from leaking into the next, and lets the next
  // track bring its own ContentEncodings.
  track_content_encodings_client_.reset();
  audio_client_.Reset();
  video_client_.Reset();
}

// Returns the number of bytes used, 0 when more data is needed, or a negative value on error.
// Results of an earlier call are wiped first, so after a failed or partial parse the members must
// not be read as a full track list.
int WebMTracksParser::Parse(const uint8_t* buf, int size) {
  ResetTrackEntry();
  audio_track_num_ = -1;
  audio_default_duration_ = -1;
  // OnTrackEntryEnd asserts that the config is still invalid before filling it, so a reused parser
  // needs a fresh one.
  audio_decoder_config_ = AudioDecoderConfig();
  video_track_num_ = -1;
  video_default_duration_ = -1;
  video_decoder_config_ = VideoDecoderConfig();
  text_tracks_.clear();
  ignored_tracks_.clear();
  track_numbers_.clear();
  audio_encryption_key_id_.clear();
  video_encryption_key_id_.clear();
  detected_audio_track_count_ = 0;
  detected_video_track_count_ = 0;
  detected_text_track_count_ = 0;
  media_tracks_.reset(new MediaTracks());

  WebMListParser parser(kWebMIdTracks, this);
  int result = parser.Parse(buf, size);

  // Errors and "need more data" go back to the caller unchanged.
  if (result <= 0)
    return result;

  // Only complete elements are handed over.
  return parser.IsParsingComplete() ? result : 0;
}

// Values of zero or less, including -1 for unset, mean no duration. The division drops the
// remainder: 33333333 ns gives 33333 us, and 999 ns gives 0, which also counts as none.
base::TimeDelta WebMTracksParser::DefaultDurationFromNs(int64_t duration_in_ns) {
  if (duration_in_ns <= 0)
    return kNoTimestamp;
  const int64_t us = duration_in_ns / 1000;
  return us > 0 ? base::TimeDelta::FromMicroseconds(us) : kNoTimestamp;
}

base::TimeDelta WebMTracksParser::GetAudioDefaultDuration() const {
  return DefaultDurationFromNs(audio_default_duration_);
}

base::TimeDelta WebMTracksParser::GetVideoDefaultDuration() const {
  return DefaultDurationFromNs(video_default_duration_);
}

// The returned client receives the children of the list, and null makes the parse fail.
WebMParserClient* WebMTracksParser::OnListStart(int id) {
  if (id == kWebMIdContentEncodings) {
    if (track_content_encodings_client_) {
      MEDIA_LOG(ERROR, media_log_) << "Multiple ContentEncodings in a track.";
      return nullptr;
    }
    // Made on demand, so a non-null pointer later tells OnTrackEntryEnd that the track had
    // ContentEncodings.
    track_content_encodings_client_.reset(new WebMContentEncodingsClient(media_log_));
    return track_content_encodings_client_->OnListStart(id);
  }

  if (id == kWebMIdTrackEntry) {
    // Needed here as well as at the end of an entry, because an entry with an ignored type returns
    // early without resetting.
    ResetTrackEntry();
    return this;
  }

  if (id == kWebMIdAudio)
    return &audio_client_;

  if (id == kWebMIdVideo)
    return &video_client_;

  // TrackTranslate and TrackOperation are read and dropped.
  return this;
}

bool WebMTracksParser::OnListEnd(int id) {
  if (id == kWebMIdContentEncodings) {
    DCHECK(track_content_encodings_client_.get());
    // The client is kept after its list ends, since OnTrackEntryEnd still reads the key id from
    // it.
    return track_content_encodings_client_->OnListEnd(id);
  }

  if (id == kWebMIdTrackEntry)
    return OnTrackEntryEnd();

  return true;
}

// Runs once all children of the entry are in, because they may come in any order. Returning false
// fails the whole Tracks element, while an unsupported track type is only recorded as ignored.
bool WebMTracksParser::OnTrackEntryEnd() {
  if (track_type_ == -1 || track_num_ == -1) {
    MEDIA_LOG(ERROR, media_log_) << "Missing TrackEntry data for "
                                 << " TrackType " << track_type_ << " TrackNum " << track_num_;
    return false;
  }

  // Track ids are ints everywhere past the parser.
  if (track_num_ <= 0 || track_num_ > std::numeric_limits<int>::max()) {
    MEDIA_LOG(ERROR, media_log_) << "Invalid TrackNum " << track_num_;
    return false;
  }

  // Runs before the type check, so a number already used by an ignored track is refused as well.
  if (!track_numbers_.insert(track_num_).second) {
    MEDIA_LOG(ERROR, media_log_) << "Duplicate TrackNum " << track_num_;
    return false;
  }

  if (track_type_ != kWebMTrackTypeAudio && track_type_ != kWebMTrackTypeVideo &&
      track_type_ != kWebMTrackTypeSubtitlesOrCaptions &&
      track_type_ != kWebMTrackTypeDescriptionsOrMetadata) {
    DVLOG(1) << "Ignoring track " << track_num_ << " of TrackType " << track_type_;
    // Recorded so that the blocks of this track can be recognised and skipped.
    ignored_tracks_.insert(track_num_);
    return true;
  }

  TextKind text_track_kind = kTextNone;
  if (track_type_ == kWebMTrackTypeSubtitlesOrCaptions) {
    text_track_kind = CodecIdToTextKind(codec_id_);
    if (text_track_kind == kTextNone) {
      MEDIA_LOG(ERROR, media_log_) << "Missing TrackEntry CodecID"
                                   << " TrackNum " << track_num_;
      return false;
    }

    // The codec id has to agree with the track type: a captions id fits here, a metadata id does
    // not.
    if (text_track_kind != kTextSubtitles && text_track_kind != kTextCaptions) {
      MEDIA_LOG(ERROR, media_log_) << "Wrong TrackEntry CodecID"
                                   << " TrackNum " << track_num_;
      return false;
    }
  } else if (track_type_ == kWebMTrackTypeDescriptionsOrMetadata) {
    text_track_kind = CodecIdToTextKind(codec_id_);
    if (text_track_kind == kTextNone) {
      MEDIA_LOG(ERROR, media_log_) << "Missing TrackEntry CodecID"
                                   << " TrackNum " << track_num_;
      return false;
    }

    if (text_track_kind != kTextDescriptions && text_track_kind != kTextMetadata) {
      MEDIA_LOG(ERROR, media_log_) << "Wrong TrackEntry CodecID"
                                   << " TrackNum " << track_num_;
      return false;
    }
  }

  std::string encryption_key_id;
  if (track_content_encodings_client_) {
    // The list is indexed just below, so a finished ContentEncodings must hold at least one entry.
    DCHECK(!track_content_encodings_client_->content_encodings().empty());
    // The first encoding's key id is the track's.
    encryption_key_id = track_content_encodings_client_->content_encodings()[0]->encryption_key_id();
    if (encryption_key_id.empty()) {
      MEDIA_LOG(ERROR, media_log_) << "Encrypted track " << track_num_ << " has no key id.";
      return false;
    }
  }

  EncryptionScheme encryption_scheme;
  // Without a key id the scheme keeps its default value and the track counts as unencrypted.
  if (!encryption_key_id.empty())
    encryption_scheme = AesCtrEncryptionScheme();

  // The cast cannot lose bits, since the range was checked above.
  const int track_id = static_cast<int>(track_num_);
  if (track_type_ == kWebMTrackTypeAudio) {
    // Counted before the choice of track, so a file with two audio tracks reports 2 although only
    // the first gets a config.
    detected_audio_track_count_++;
    if (audio_track_num_ == -1) {
      audio_track_num_ = track_num_;
      audio_encryption_key_id_ = encryption_key_id;

      // An explicit zero is an error, while a missing DefaultDuration is still -1 and passes.
      if (default_duration_ == 0) {
        MEDIA_LOG(ERROR, media_log_) << "Illegal 0ns audio TrackEntry DefaultDuration";
        return false;
      }
      audio_default_duration_ = default_duration_;

      DCHECK(!audio_decoder_config_.IsValidConfig());
      // The audio client adds what it gathered from the Audio element to the codec data of the
      // entry.
      if (!audio_client_.InitializeConfig(codec_id_, codec_private_, seek_preroll_, codec_delay_,
                                          encryption_scheme, &audio_decoder_config_)) {
        MEDIA_LOG(ERROR, media_log_) << "Invalid audio track " << track_num_;
        return false;
      }
      media_tracks_->AddAudioTrack(audio_decoder_config_, track_id, "main", track_name_,
                                   LanguageOf(track_language_));
    } else {
      DVLOG(1) << "Ignoring audio track " << track_num_;
      // Only one audio track is played, so the blocks of any further one must be skipped.
      ignored_tracks_.insert(track_num_);
    }
  } else if (track_type_ == kWebMTrackTypeVideo) {
    detected_video_track_count_++;
    if (video_track_num_ == -1) {
      video_track_num_ = track_num_;
      video_encryption_key_id_ = encryption_key_id;

      if (default_duration_ == 0) {
        MEDIA_LOG(ERROR, media_log_) << "Illegal 0ns video TrackEntry DefaultDuration";
        return false;
      }
      video_default_duration_ = default_duration_;

      DCHECK(!video_decoder_config_.IsValidConfig());
      if (!video_client_.InitializeConfig(codec_id_, codec_private_, encryption_scheme,
                                          &video_decoder_config_)) {
        MEDIA_LOG(ERROR, media_log_) << "Invalid video track " << track_num_;
        return false;
      }
      media_tracks_->AddVideoTrack(video_decoder_config_, track_id, "main", track_name_,
                                   LanguageOf(track_language_));
    } else {
      DVLOG(1) << "Ignoring video track " << track_num_;
      ignored_tracks_.insert(track_num_);
    }
  } else {
    detected_text_track_count_++;
    // An ignored text track has been counted by now but gets no config.
    if (ignore_text_tracks_) {
      ignored_tracks_.insert(track_num_);
    } else {
      // OnUInt stores the uid as signed. The cast prints one with the top bit set as a large
      // positive number: -2 becomes 18446744073709551614.
      const std::string track_uid = std::to_string(static_cast<uint64_t>(track_uid_));
      text_tracks_[track_id] =
          TextTrackConfig(text_track_kind, track_name_, LanguageOf(track_language_), track_uid);
    }
  }

  ResetTrackEntry();
  return true;
}

// Picks the member for the id and fills it once. Unknown ids are accepted and dropped, so extra
// elements do not fail the parse.
bool WebMTracksParser::OnUInt(int id, int64_t val) {
  int64_t* dst = nullptr;

  switch (id) {
    case kWebMIdTrackNumber:
      dst = &track_num_;
      break;
    case kWebMIdTrackType:
      dst = &track_type_;
      break;
    case kWebMIdTrackUID:
      dst = &track_uid_;
      break;
    case kWebMIdSeekPreRoll:
      dst = &seek_preroll_;
      break;
    case kWebMIdCodecDelay:
      dst = &codec_delay_;
      break;
    case kWebMIdDefaultDuration:
      dst = &default_duration_;
      break;
    default:
      return true;
  }

  // Anything but -1 means that the element already appeared in this entry.
  if (*dst != -1) {
    MEDIA_LOG(ERROR, media_log_) << "Multiple values for id " << std::hex << id
                                 << " specified";
    return false;
  }

  *dst = val;
  return true;
}

// Floats directly in a TrackEntry are dropped. Those inside Audio or Video go to the client that
// OnListStart returned.
bool WebMTracksParser::OnFloat(int /* id */, double /* val */) {
  return true;
}

bool WebMTracksParser::OnBinary(int id, const uint8_t* data, int size) {
  if (id == kWebMIdCodecPrivate) {
    // A flag is used because an empty CodecPrivate leaves the vector empty, which would look the
    // same as none at all.
    if (seen_codec_private_) {
      MEDIA_LOG(ERROR, media_log_) << "Multiple CodecPrivate fields in a track.";
      return false;
    }
    // Copied, because the config is built only when the entry ends.
    codec_private_.assign(data, data + size);
    seen_codec_private_ = true;
    return true;
  }
  return true;
}

bool WebMTracksParser::OnString(int id, const std::string& str) {
  if (id == kWebMIdCodecID) {
    // Unlike the name and language below, where the last value wins, a second CodecID after a
    // non-empty one is an error, since it decides how the track is decoded.
    if (!codec_id_.empty()) {
      MEDIA_LOG(ERROR, media_log_) << "Multiple CodecID fields in a track";
      return false;
    }

    codec_id_ = str;
    return true;
  }

  if (id == kWebMIdName) {
    track_name_ = str;
    return true;
  }

  if (id == kWebMIdLanguage) {
    track_language_ = str;
    return true;
  }

  return true;
}

}  // namespace media
