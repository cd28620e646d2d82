#ifndef MEDIA_FILTERS_PIPELINE_CONTROLLER_H_
#define MEDIA_FILTERS_PIPELINE_CONTROLLER_H_

#include <memory>

#include "base/callback.h"
#include "base/macros.h"
#include "base/memory/weak_ptr.h"
#include "base/threading/thread_checker.h"
#include "base/time/time.h"
#include "media/base/pipeline.h"
#include "media/base/renderer.h"

namespace media {

class Demuxer;

// Owns a pipeline and issues the owner's start, seek, suspend and resume
// requests to it one at a time. A request that arrives while an operation
// is in flight waits for it; requests of one kind collapse into one. Before
// each seek or resume the demuxer is told a seek is coming, and that notice
// is withdrawn when a newer request overtakes it.
class PipelineController {
 public:
  enum class State {
    CREATED,
    STARTING,
    PLAYING,
    SEEKING,
    SUSPENDING,
    SUSPENDED,
    RESUMING,
  };

  typedef base::Callback<std::unique_ptr<Renderer>()> RendererFactoryCB;
  // Takes whether the media time was changed by the seek.
  typedef base::Callback<void(bool)> SeekedCB;
  typedef base::Callback<void(PipelineStatus)> ErrorCB;

  // |renderer_factory_cb| makes the renderer of every start and resume.
  // |before_resume_cb| runs just before the pipeline is asked to resume.
  PipelineController(std::unique_ptr<Pipeline> pipeline,
                     const RendererFactoryCB& renderer_factory_cb,
                     const SeekedCB& seeked_cb,
                     const base::Closure& suspended_cb,
                     const base::Closure& before_resume_cb,
                     const base::Closure& resumed_cb,
                     const ErrorCB& error_cb);

  // Does not stop the pipeline; that is the owner's business.
  ~PipelineController();

  // |is_streaming| media always resumes from 0; |is_static| media lets a
  // seek to the time already in flight be dropped.
  void Start(Demuxer* demuxer, Pipeline::Client* client, bool is_streaming, bool is_static);

  // |time_updated| is carried to the seeked notification.
  void Seek(base::TimeDelta time, bool time_updated);

  void Suspend();
  void Resume();

  // No pipeline operation in flight, and not suspended.
  bool IsStable();

  // Suspended, or about to be, as far as requests are concerned.
  bool IsSuspended();

  // The pipeline itself is suspended.
  bool IsPipelineSuspended();

 private:
  // Issues at most one pending request or notification.
  void Dispatch();

  void OnPipelineStatus(State expected_state, PipelineStatus pipeline_status);

  std::unique_ptr<Pipeline> pipeline_;
  RendererFactoryCB renderer_factory_cb_;
  SeekedCB seeked_cb_;
  base::Closure suspended_cb_;
  base::Closure before_resume_cb_;
  base::Closure resumed_cb_;
  ErrorCB error_cb_;

  Demuxer* demuxer_;

  // The demuxer has been told of a seek that neither completed nor was
  // withdrawn.
  bool waiting_for_seek_;

  bool is_streaming_;
  bool is_static_;

  State state_;

  // A seeked notification is owed, with this time-updated flag.
  bool pending_seeked_cb_;
  bool pending_time_updated_;

  // Time of the seek or resume last issued to the pipeline.
  base::TimeDelta seek_time_;

  bool pending_seek_;
  base::TimeDelta pending_seek_time_;
  bool pending_suspend_;
  bool pending_resume_;

  base::ThreadChecker thread_checker_;
  base::WeakPtrFactory<PipelineController> weak_factory_;

  DISALLOW_COPY_AND_ASSIGN(PipelineController);
};

}  // namespace media

#endif  // MEDIA_FILTERS_PIPELINE_CONTROLLER_H_
