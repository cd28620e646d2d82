#ifndef MEDIA_AUDIO_AUDIO_OUTPUT_PROXY_H_
#define MEDIA_AUDIO_AUDIO_OUTPUT_PROXY_H_

#include "base/macros.h"
#include "base/memory/weak_ptr.h"
#include "base/threading/non_thread_safe.h"
#include "media/audio/audio_io.h"

namespace media {

class AudioOutputDispatcher;

// The output stream clients of the manager hold: it forwards to its
// dispatcher, which lends it a shared physical stream while it plays. Once
// the dispatcher is gone it only reports failures.
class AudioOutputProxy : public AudioOutputStream, public base::NonThreadSafe {
 public:
  explicit AudioOutputProxy(base::WeakPtr<AudioOutputDispatcher> dispatcher);

  bool Open() override;
  void Start(AudioSourceCallback* callback) override;
  void Stop() override;
  void SetVolume(double volume) override;
  void GetVolume(double* volume) override;
  // Deletes the proxy.
  void Close() override;

  AudioOutputDispatcher* get_dispatcher_for_testing() const { return dispatcher_.get(); }

 private:
  enum State {
    kCreated = 0,
    kOpened,
    kPlaying,
    kClosed,
    kOpenError,
    kStartError,
  };

  ~AudioOutputProxy() override;

  base::WeakPtr<AudioOutputDispatcher> dispatcher_;
  State state_ = kCreated;
  double volume_ = 1.0;

  DISALLOW_COPY_AND_ASSIGN(AudioOutputProxy);
};

}  // namespace media

#endif  // MEDIA_AUDIO_AUDIO_OUTPUT_PROXY_H_
