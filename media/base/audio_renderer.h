#ifndef MEDIA_BASE_AUDIO_RENDERER_H_
#define MEDIA_BASE_AUDIO_RENDERER_H_

#include "base/callback.h"
#include "base/macros.h"
#include "media/base/pipeline_status.h"

namespace media {

class CdmContext;
class DemuxerStream;
class RendererClient;
class TimeSource;

// Renders one audio stream; also the clock of the playback it belongs to.
class AudioRenderer {
 public:
  AudioRenderer();
  virtual ~AudioRenderer();

  // Prepares to render |stream|; |cdm_context| is null for clear streams.
  // |init_cb| runs once with the result.
  virtual void Initialize(DemuxerStream* stream,
                          CdmContext* cdm_context,
                          RendererClient* client,
                          const PipelineStatusCB& init_cb) = 0;

  virtual TimeSource* GetTimeSource() = 0;

  // Discards buffered audio; |callback| runs once done.
  virtual void Flush(const base::Closure& callback) = 0;

  // Starts refilling the buffer after initialisation or a flush.
  virtual void StartPlaying() = 0;

  virtual void SetVolume(float volume) = 0;

 private:
  DISALLOW_COPY_AND_ASSIGN(AudioRenderer);
};

}  // namespace media

#endif  // MEDIA_BASE_AUDIO_RENDERER_H_
