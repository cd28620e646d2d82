#ifndef MEDIA_BASE_PIPELINE_H_
#define MEDIA_BASE_PIPELINE_H_

#include <memory>
#include <string>
#include <vector>

#include "base/optional.h"
#include "base/time/time.h"
#include "media/base/buffering_state.h"
#include "media/base/media_track.h"
#include "media/base/pipeline_metadata.h"
#include "media/base/pipeline_status.h"
#include "media/base/ranges.h"
#include "media/base/renderer.h"
#include "media/base/text_track.h"
#include "ui/gfx/geometry/size.h"

namespace media {

class CdmContext;
class Demuxer;
class TextTrackConfig;

// Plays a demuxer's streams through a renderer. Driven from the owner's
// thread; every callback and notification runs there too.
class Pipeline {
 public:
  // What a pipeline reports to its owner.
  class Client {
   public:
    // An error that no pending operation callback took.
    virtual void OnError(PipelineStatus status) = 0;

    // Playback reached the end of every stream.
    virtual void OnEnded() = 0;

    // The demuxer is initialised; sent once per start.
    virtual void OnMetadata(PipelineMetadata metadata) = 0;

    virtual void OnBufferingStateChange(BufferingState state) = 0;

    // Read the new duration with GetMediaDuration().
    virtual void OnDurationChange() = 0;

    // A text stream appeared: create a track and hand it to |done_cb|.
    virtual void OnAddTextTrack(const TextTrackConfig& config,
                                const AddTextTrackDoneCB& done_cb) = 0;

    // Decoding stalled for want of a key.
    virtual void OnWaitingForDecryptionKey() = 0;

    virtual void OnVideoNaturalSizeChange(const gfx::Size& size) = 0;

    // True when the video is opaque.
    virtual void OnVideoOpacityChange(bool opaque) = 0;

    // The average key-frame distance in the statistics changed.
    virtual void OnVideoAverageKeyframeDistanceUpdate() = 0;
  };

  virtual ~Pipeline() {}

  // Starts playback; |seek_cb| reports PIPELINE_OK once the renderer plays
  // from the start time, or the first error. |demuxer| stays the caller's
  // and must outlive the pipeline's stop; |renderer| becomes the
  // pipeline's. |client| is notified until Stop().
  virtual void Start(Demuxer* demuxer,
                     std::unique_ptr<Renderer> renderer,
                     Client* client,
                     const PipelineStatusCB& seek_cb) = 0;

  virtual void OnEnabledAudioTracksChanged(
      const std::vector<MediaTrack::Id>& enabled_track_ids) = 0;

  // An empty |selected_track_id| deselects every video track.
  virtual void OnSelectedVideoTrackChanged(
      base::Optional<MediaTrack::Id> selected_track_id) = 0;

  // Once it returns, no callback or notification is delivered any more.
  virtual void Stop() = 0;

  virtual void Seek(base::TimeDelta time, const PipelineStatusCB& seek_cb) = 0;

  // Releases the renderer and keeps the demuxer.
  virtual void Suspend(const PipelineStatusCB& suspend_cb) = 0;

  // Continues a suspended pipeline with a new renderer from |timestamp|.
  virtual void Resume(std::unique_ptr<Renderer> renderer,
                      base::TimeDelta timestamp,
                      const PipelineStatusCB& seek_cb) = 0;

  // True between Start() and Stop().
  virtual bool IsRunning() const = 0;

  virtual double GetPlaybackRate() const = 0;
  virtual void SetPlaybackRate(double playback_rate) = 0;

  virtual float GetVolume() const = 0;
  virtual void SetVolume(float volume) = 0;

  // The current media time: the seek target while a start, seek or resume
  // is pending, else the renderer's time, never going back between seeks.
  // It is not clamped to GetMediaDuration(): a renderer's clock may run past
  // the last frame before OnEnded() arrives (a clockless sink pulls ahead of
  // the ended notification), and a caller that shows or compares a position
  // clamps it to the duration itself.
  virtual base::TimeDelta GetMediaTime() const = 0;

  virtual Ranges<base::TimeDelta> GetBufferedTimeRanges() const = 0;

  virtual base::TimeDelta GetMediaDuration() const = 0;

  // Whether the buffered ranges changed since the last call.
  virtual bool DidLoadingProgress() = 0;

  virtual PipelineStatistics GetStatistics() const = 0;

  virtual void SetCdm(CdmContext* cdm_context, const CdmAttachedCB& cdm_attached_cb) = 0;
};

}  // namespace media

#endif  // MEDIA_BASE_PIPELINE_H_
