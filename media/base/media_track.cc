/*
 * Holds the description of one track, fixed at construction except for the id, which is assigned
 * later.
 */
#include "media/base/media_track.h"

#include <utility>

#include "base/logging.h"

namespace media {

MediaTrack::MediaTrack(Type type,
                       int32_t bytestream_track_id,
                       const std::string& kind,
                       const std::string& label,
                       const std::string& lang)
    : type_(type),
      bytestream_track_id_(bytestream_track_id),
      kind_(kind),
      label_(label),
      language_(lang) {}

MediaTrack::~MediaTrack() = default;

void MediaTrack::set_id(Id id) {
  // An empty id means "not yet assigned", which is why an empty argument is refused: it would
  // leave the track looking unassigned.
  DCHECK(id_.empty());
  DCHECK(!id.empty());
  id_ = std::move(id);
}

const char* TrackTypeToStr(MediaTrack::Type type) {
  switch (type) {
    case MediaTrack::Text:
      return "text";
    case MediaTrack::Audio:
      return "audio";
    case MediaTrack::Video:
      return "video";
  }
  NOTREACHED();
  return "INVALID";
}

}  // namespace media
