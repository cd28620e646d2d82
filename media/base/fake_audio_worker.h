#ifndef MEDIA_BASE_FAKE_AUDIO_WORKER_H_
#define MEDIA_BASE_FAKE_AUDIO_WORKER_H_

#include "base/callback.h"
#include "base/macros.h"
#include "base/memory/ref_counted.h"

namespace base {
class SingleThreadTaskRunner;
}

namespace media {

class AudioParameters;

// Calls a closure once per buffer period of |params| on a task runner, the
// way a real audio device would pull data. Reads stay on a fixed grid from
// the start: missed periods are skipped, never made up in a burst.
class FakeAudioWorker {
 public:
  FakeAudioWorker(const scoped_refptr<base::SingleThreadTaskRunner>& worker_task_runner,
                  const AudioParameters& params);
  ~FakeAudioWorker();

  // Starts calling |worker_cb| on the worker task runner; the first call
  // comes as soon as the posted start task runs.
  void Start(const base::Closure& worker_cb);

  // Once this returns, |worker_cb| is not running and never runs again.
  void Stop();

 private:
  class Worker;
  scoped_refptr<Worker> worker_;

  DISALLOW_COPY_AND_ASSIGN(FakeAudioWorker);
};

}  // namespace media

#endif  // MEDIA_BASE_FAKE_AUDIO_WORKER_H_
