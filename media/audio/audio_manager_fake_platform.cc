#include "media/audio/audio_manager.h"
#include "media/audio/fake_audio_manager.h"

namespace media {

// No audio backend is built for this platform: the fake manager stands in.
ScopedAudioManagerPtr CreateAudioManager(
    scoped_refptr<base::SingleThreadTaskRunner> task_runner,
    scoped_refptr<base::SingleThreadTaskRunner> worker_task_runner,
    AudioLogFactory* audio_log_factory) {
  return ScopedAudioManagerPtr(new FakeAudioManager(
      std::move(task_runner), std::move(worker_task_runner), audio_log_factory));
}

}  // namespace media
