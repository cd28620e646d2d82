#ifndef MEDIA_BASE_PIPELINE_IMPL_H_
#define MEDIA_BASE_PIPELINE_IMPL_H_

namespace media {

// The pipeline that drives a demuxer and a renderer. For now it holds the
// states of its media-thread state machine, which the media log names.
class PipelineImpl {
 public:
  enum State {
    kCreated,
    kStarting,
    kSeeking,
    kPlaying,
    kStopping,
    kStopped,
    kSuspending,
    kSuspended,
    kResuming,
  };

  // "kCreated" and so on; any other value is a programming error.
  static const char* GetStateString(State state);
};

}  // namespace media

#endif  // MEDIA_BASE_PIPELINE_IMPL_H_
