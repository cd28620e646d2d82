#ifndef MEDIA_BASE_MEDIA_RESOURCE_H_
#define MEDIA_BASE_MEDIA_RESOURCE_H_

#include <vector>

#include "base/callback.h"
#include "base/time/time.h"
#include "media/base/demuxer_stream.h"
#include "base/macros.h"
#include "media/base/media_url_params.h"

namespace media {

// Tells a renderer that |stream| was enabled or disabled at media time
// |time|.
typedef base::Callback<void(DemuxerStream* stream, bool enabled, base::TimeDelta time)>
    StreamStatusChangeCB;

// The source of media handed to a renderer: a list of demuxer streams, or a
// URL for a renderer that loads the media itself.
class MediaResource {
 public:
  enum Type {
    STREAM,  // Exposes demuxer streams.
    URL,     // Carries only a URL.
  };

  MediaResource();
  virtual ~MediaResource();

  virtual MediaResource::Type GetType() const;

  // The enabled streams, in the resource's own order.
  virtual std::vector<DemuxerStream*> GetAllStreams() = 0;

  virtual void SetStreamStatusChangeCB(const StreamStatusChangeCB& cb) = 0;

  // Only resources of type URL have them.
  virtual MediaUrlParams GetMediaUrlParams() const;

  // The first stream of GetAllStreams() of |type|, or null.
  DemuxerStream* GetFirstStream(DemuxerStream::Type type);

 private:
  DISALLOW_COPY_AND_ASSIGN(MediaResource);
};

}  // namespace media

#endif  // MEDIA_BASE_MEDIA_RESOURCE_H_
