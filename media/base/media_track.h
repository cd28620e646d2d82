#ifndef MEDIA_BASE_MEDIA_TRACK_H_
#define MEDIA_BASE_MEDIA_TRACK_H_

#include <stdint.h>

#include <string>

#include "base/macros.h"

namespace media {

// One elementary track that a container declares.
class MediaTrack {
 public:
  enum Type { Text, Audio, Video };
  typedef std::string Id;

  MediaTrack(Type type,
             int32_t bytestream_track_id,
             const std::string& kind,
             const std::string& label,
             const std::string& lang);
  ~MediaTrack();

  Type type() const { return type_; }
  int32_t bytestream_track_id() const { return bytestream_track_id_; }
  const std::string& kind() const { return kind_; }
  const std::string& label() const { return label_; }
  const std::string& language() const { return language_; }

  // The id the demuxer gives the track; set exactly once, never empty.
  Id id() const { return id_; }
  void set_id(Id id);

 private:
  Type type_;

  // The track number inside the byte stream.
  int32_t bytestream_track_id_;

  Id id_;
  std::string kind_;
  std::string label_;
  std::string language_;

  DISALLOW_COPY_AND_ASSIGN(MediaTrack);
};

// "text", "audio" or "video".
const char* TrackTypeToStr(MediaTrack::Type type);

}  // namespace media

#endif  // MEDIA_BASE_MEDIA_TRACK_H_
