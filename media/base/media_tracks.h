#ifndef MEDIA_BASE_MEDIA_TRACKS_H_
#define MEDIA_BASE_MEDIA_TRACKS_H_

#include <stdint.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/macros.h"
#include "media/base/audio_decoder_config.h"
#include "media/base/media_track.h"
#include "media/base/video_decoder_config.h"

namespace media {

// The audio and video tracks one initialisation segment declares, with the
// decoder config of each, looked up by the container's track number.
class MediaTracks {
 public:
  typedef std::vector<std::unique_ptr<MediaTrack>> MediaTracksCollection;

  MediaTracks();
  ~MediaTracks();

  // The returned track stays owned by the collection; the caller sets its id.
  MediaTrack* AddAudioTrack(const AudioDecoderConfig& config,
                            int32_t bytestream_track_id,
                            const std::string& kind,
                            const std::string& label,
                            const std::string& language);
  MediaTrack* AddVideoTrack(const VideoDecoderConfig& config,
                            int32_t bytestream_track_id,
                            const std::string& kind,
                            const std::string& label,
                            const std::string& language);

  // In order of addition.
  const MediaTracksCollection& tracks() const { return tracks_; }

  // An invalid config for an id without one.
  const AudioDecoderConfig& getAudioConfig(int32_t bytestream_track_id) const;
  const VideoDecoderConfig& getVideoConfig(int32_t bytestream_track_id) const;

 private:
  MediaTracksCollection tracks_;
  std::map<int32_t, AudioDecoderConfig> audio_configs_;
  std::map<int32_t, VideoDecoderConfig> video_configs_;

  DISALLOW_COPY_AND_ASSIGN(MediaTracks);
};

}  // namespace media

#endif  // MEDIA_BASE_MEDIA_TRACKS_H_
