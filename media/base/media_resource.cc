/*
 * Supplies the defaults of a media source: it counts as a stream resource, has no URL parameters,
 * and finds streams through the subclass's list.
 */
#include "media/base/media_resource.h"

#include "base/logging.h"

namespace media {

MediaResource::MediaResource() = default;

MediaResource::~MediaResource() = default;

MediaResource::Type MediaResource::GetType() const {
  return STREAM;
}

MediaUrlParams MediaResource::GetMediaUrlParams() const {
  NOTREACHED();
  return MediaUrlParams();
}

DemuxerStream* MediaResource::GetFirstStream(DemuxerStream::Type type) {
  // List order decides between streams of the same type.
  for (DemuxerStream* stream : GetAllStreams()) {
    if (stream->type() == type)
      return stream;
  }
  return nullptr;
}

}  // namespace media
