/*
 * Collects the tracks a container declares together with their decoder configs. Adding a track
 * stores the track in one common list and its config in a map for its kind, keyed by the byte
 * stream track id, which the getters look up later.
 */
#include "media/base/media_tracks.h"

#include "base/logging.h"

namespace media {

MediaTracks::MediaTracks() = default;

MediaTracks::~MediaTracks() = default;

MediaTrack* MediaTracks::AddAudioTrack(const AudioDecoderConfig& config,
                                       int32_t bytestream_track_id,
                                       const std::string& kind,
                                       const std::string& label,
                                       const std::string& language) {
  DCHECK(config.IsValidConfig());
  // A repeated id would overwrite the earlier config while both tracks stayed in the list.
  DCHECK(audio_configs_.find(bytestream_track_id) == audio_configs_.end());
  tracks_.push_back(std::make_unique<MediaTrack>(MediaTrack::Audio, bytestream_track_id,
                                                 kind, label, language));
  audio_configs_[bytestream_track_id] = config;
  // The collection keeps ownership. The track is a separate heap object, so growth of the list
  // does not move it.
  return tracks_.back().get();
}

MediaTrack* MediaTracks::AddVideoTrack(const VideoDecoderConfig& config,
                                       int32_t bytestream_track_id,
                                       const std::string& kind,
                                       const std::string& label,
                                       const std::string& language) {
  DCHECK(config.IsValidConfig());
  // Only video ids are compared here; audio configs have a map of their own.
  DCHECK(video_configs_.find(bytestream_track_id) == video_configs_.end());
  tracks_.push_back(std::make_unique<MediaTrack>(MediaTrack::Video, bytestream_track_id,
                                                 kind, label, language));
  video_configs_[bytestream_track_id] = config;
  return tracks_.back().get();
}

const AudioDecoderConfig& MediaTracks::getAudioConfig(int32_t bytestream_track_id) const {
  auto it = audio_configs_.find(bytestream_track_id);
  if (it != audio_configs_.end())
    return it->second;
  // An unknown id yields a shared default-constructed config. It is never deleted, so the returned
  // reference stays valid.
  static const AudioDecoderConfig* const invalidConfig = new AudioDecoderConfig();
  return *invalidConfig;
}

const VideoDecoderConfig& MediaTracks::getVideoConfig(int32_t bytestream_track_id) const {
  auto it = video_configs_.find(bytestream_track_id);
  if (it != video_configs_.end())
    return it->second;
  static const VideoDecoderConfig* const invalidConfig = new VideoDecoderConfig();
  return *invalidConfig;
}

}  // namespace media
