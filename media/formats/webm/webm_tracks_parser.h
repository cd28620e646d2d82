#ifndef MEDIA_FORMATS_WEBM_WEBM_TRACKS_PARSER_H_
#define MEDIA_FORMATS_WEBM_WEBM_TRACKS_PARSER_H_

#include <stdint.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/macros.h"
#include "base/time/time.h"
#include "media/base/audio_decoder_config.h"
#include "media/base/media_log.h"
#include "media/base/media_tracks.h"
#include "media/base/text_track_config.h"
#include "media/base/video_decoder_config.h"
#include "media/formats/webm/webm_audio_client.h"
#include "media/formats/webm/webm_content_encodings_client.h"
#include "media/formats/webm/webm_parser.h"
#include "media/formats/webm/webm_video_client.h"

namespace media {

// Reads a Tracks element: the first audio and the first video track become
// the stream's tracks, text tracks are kept unless ignored, and every other
// track is ignored.
class WebMTracksParser : public WebMParserClient {
 public:
  WebMTracksParser(const scoped_refptr<MediaLog>& media_log, bool ignore_text_tracks);
  ~WebMTracksParser() override;

  // Returns the bytes parsed of a Tracks element at |buf|, 0 when more are
  // needed, -1 on error.
  int Parse(const uint8_t* buf, int size);

  int64_t audio_track_num() const { return audio_track_num_; }
  int64_t video_track_num() const { return video_track_num_; }

  // kNoTimestamp without a DefaultDuration, otherwise that duration.
  base::TimeDelta GetAudioDefaultDuration() const;
  base::TimeDelta GetVideoDefaultDuration() const;

  const std::set<int64_t>& ignored_tracks() const { return ignored_tracks_; }

  const std::string& audio_encryption_key_id() const { return audio_encryption_key_id_; }
  const AudioDecoderConfig& audio_decoder_config() { return audio_decoder_config_; }

  const std::string& video_encryption_key_id() const { return video_encryption_key_id_; }
  const VideoDecoderConfig& video_decoder_config() { return video_decoder_config_; }

  typedef std::map<int, TextTrackConfig> TextTracks;
  const TextTracks& text_tracks() const { return text_tracks_; }

  // Every track entry of each kind, ignored ones included.
  int detected_audio_track_count() const { return detected_audio_track_count_; }
  int detected_video_track_count() const { return detected_video_track_count_; }
  int detected_text_track_count() const { return detected_text_track_count_; }

  // The audio and video tracks, in track-entry order; empty before Parse.
  std::unique_ptr<MediaTracks> media_tracks() { return std::move(media_tracks_); }

 private:
  // WebMParserClient implementation.
  WebMParserClient* OnListStart(int id) override;
  bool OnListEnd(int id) override;
  bool OnUInt(int id, int64_t val) override;
  bool OnFloat(int id, double val) override;
  bool OnBinary(int id, const uint8_t* data, int size) override;
  bool OnString(int id, const std::string& str) override;

  void ResetTrackEntry();
  bool OnTrackEntryEnd();

  static base::TimeDelta DefaultDurationFromNs(int64_t duration_in_ns);

  int64_t track_type_;
  int64_t track_num_;
  int64_t track_uid_;
  std::string track_name_;
  std::string track_language_;
  std::string codec_id_;
  std::vector<uint8_t> codec_private_;
  int64_t seek_preroll_;
  int64_t codec_delay_;
  int64_t default_duration_;
  bool seen_codec_private_;
  std::unique_ptr<WebMContentEncodingsClient> track_content_encodings_client_;

  int64_t audio_track_num_;
  int64_t audio_default_duration_;
  int64_t video_track_num_;
  int64_t video_default_duration_;
  bool ignore_text_tracks_;
  TextTracks text_tracks_;
  std::set<int64_t> ignored_tracks_;
  std::set<int64_t> track_numbers_;
  std::string audio_encryption_key_id_;
  std::string video_encryption_key_id_;
  scoped_refptr<MediaLog> media_log_;

  WebMAudioClient audio_client_;
  AudioDecoderConfig audio_decoder_config_;

  WebMVideoClient video_client_;
  VideoDecoderConfig video_decoder_config_;

  int detected_audio_track_count_;
  int detected_video_track_count_;
  int detected_text_track_count_;
  std::unique_ptr<MediaTracks> media_tracks_;

  DISALLOW_COPY_AND_ASSIGN(WebMTracksParser);
};

}  // namespace media

#endif  // MEDIA_FORMATS_WEBM_WEBM_TRACKS_PARSER_H_
