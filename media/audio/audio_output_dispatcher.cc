/*
 * Holds the manager, runner, parameters and device id of a dispatcher, and aborts if it is created
 * or destroyed off the manager's task runner.
 */
#include "media/audio/audio_output_dispatcher.h"

#include "base/logging.h"
#include "media/audio/audio_manager.h"

namespace media {

AudioOutputDispatcher::AudioOutputDispatcher(AudioManager* audio_manager,
                                             const AudioParameters& params,
                                             const std::string& device_id)
    : audio_manager_(audio_manager),
      task_runner_(audio_manager->GetTaskRunner()),
      stream_params_(params),
      device_id_(device_id) {
  CHECK(audio_manager->GetTaskRunner()->BelongsToCurrentThread());
}

AudioOutputDispatcher::~AudioOutputDispatcher() {
  // Asks the runner kept here, so this check needs no manager.
  CHECK(task_runner_->BelongsToCurrentThread());
}

}  // namespace media
