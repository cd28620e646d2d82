#ifndef MEDIA_BASE_MEDIA_OBSERVER_H_
#define MEDIA_BASE_MEDIA_OBSERVER_H_

#include "media/base/pipeline_metadata.h"
#include "url/vurl.h"

namespace media {

class CdmContext;

// Implemented by the player for its observer.
class MediaObserverClient {
 public:
  virtual ~MediaObserverClient() {}

  // True: switch to the remote renderer and keep the pipeline from
  // suspending; false: back to the local renderer.
  virtual void SwitchRenderer(bool disable_pipeline_suspend) = 0;

  // Turns on watching how much of the viewport the element fills.
  virtual void ActivateViewportIntersectionMonitoring(bool activate) = 0;
};

// Hears of a media element's playback events.
class MediaObserver {
 public:
  virtual ~MediaObserver() {}

  virtual void OnEnteredFullscreen() = 0;
  virtual void OnExitedFullscreen() = 0;

  // The element became, or stopped being, the dominant visible content.
  virtual void OnBecameDominantVisibleContent(bool /* is_dominant */) {}

  virtual void OnSetCdm(CdmContext* cdm_context) = 0;
  virtual void OnMetadataChanged(const PipelineMetadata& metadata) = 0;
  virtual void OnRemotePlaybackDisabled(bool disabled) = 0;
  virtual void OnPlaying() = 0;
  virtual void OnPaused() = 0;
  virtual void OnSetPoster(const VURL& poster_url) = 0;

  // |client| is not owned.
  virtual void SetClient(MediaObserverClient* client) = 0;
};

}  // namespace media

#endif  // MEDIA_BASE_MEDIA_OBSERVER_H_
