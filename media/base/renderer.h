#ifndef MEDIA_BASE_RENDERER_H_
#define MEDIA_BASE_RENDERER_H_

#include "base/callback.h"
#include "base/macros.h"
#include "base/time/time.h"
#include "media/base/pipeline_status.h"

namespace media {

class CdmContext;
class MediaResource;
class RendererClient;

// Takes whether attaching a content decryption module succeeded.
typedef base::Callback<void(bool)> CdmAttachedCB;

// Plays the streams of a media resource. Used and destroyed on the media
// task runner, except GetMediaTime().
class Renderer {
 public:
  Renderer();
  virtual ~Renderer();

  // Prepares to render the streams of |media_resource|, reporting to
  // |client| from then on; |init_cb| runs once with the result.
  virtual void Initialize(MediaResource* media_resource,
                          RendererClient* client,
                          const PipelineStatusCB& init_cb) = 0;

  virtual void SetCdm(CdmContext* cdm_context, const CdmAttachedCB& cdm_attached_cb) = 0;

  // Discards buffered data; |flush_cb| runs once done.
  virtual void Flush(const base::Closure& flush_cb) = 0;

  virtual void StartPlayingFrom(base::TimeDelta time) = 0;

  // A rate of 0 halts the clock.
  virtual void SetPlaybackRate(double playback_rate) = 0;

  virtual void SetVolume(float volume) = 0;

  // The current media time; safe to call from any thread.
  virtual base::TimeDelta GetMediaTime() = 0;

 private:
  DISALLOW_COPY_AND_ASSIGN(Renderer);
};

}  // namespace media

#endif  // MEDIA_BASE_RENDERER_H_
