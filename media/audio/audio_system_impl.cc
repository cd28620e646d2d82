/*
 * Answers device queries by running a helper on the manager's thread and handing its result to the
 * caller's callback. A caller already on that thread has the helper run at once and only the
 * answer posted; for other callers the helper is posted and the answer comes back as a reply.
 * Construction registers the instance and destruction unregisters it.
 */
#include "media/audio/audio_system_impl.h"

#include "base/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/single_thread_task_runner.h"
#include "base/task_runner_util.h"
#include "media/audio/audio_manager.h"

namespace media {

namespace {

AudioParameters GetInputParametersOnDeviceThread(AudioManager* audio_manager,
                                                 const std::string& device_id) {
  CHECK(audio_manager->GetTaskRunner()->BelongsToCurrentThread());
  // Without input devices the answer does not depend on the id.
  if (!audio_manager->HasAudioInputDevices())
    return AudioParameters();
  return audio_manager->GetInputStreamParameters(device_id);
}

bool HasInputDevicesOnDeviceThread(AudioManager* audio_manager) {
  CHECK(audio_manager->GetTaskRunner()->BelongsToCurrentThread());
  return audio_manager->HasAudioInputDevices();
}

}  // namespace

AudioSystemImpl::AudioSystemImpl(AudioManager* audio_manager) : audio_manager_(audio_manager) {
  CHECK(audio_manager_);
  AudioSystem::SetInstance(this);
}

AudioSystemImpl::~AudioSystemImpl() {
  AudioSystem::ClearInstance(this);
}

// static
std::unique_ptr<AudioSystem> AudioSystemImpl::Create(AudioManager* audio_manager) {
  // The constructor is private, so std::make_unique could not reach it.
  return std::unique_ptr<AudioSystem>(new AudioSystemImpl(audio_manager));
}

void AudioSystemImpl::GetInputStreamParameters(const std::string& device_id,
                                               OnAudioParamsCallback on_params_cb) const {
  const scoped_refptr<base::SingleThreadTaskRunner>& runner = audio_manager_->GetTaskRunner();
  if (runner->BelongsToCurrentThread()) {
    // The helper runs while the arguments of Bind are evaluated, so the answer reflects the
    // devices at the time of the call, although the callback runs later.
    runner->PostTask(FROM_HERE,
                     base::Bind(on_params_cb,
                                GetInputParametersOnDeviceThread(audio_manager_, device_id)));
    return;
  }
  // The task binds the manager and a copy of |device_id| but not |this|, which lets the answer
  // outlive this object. The manager pointer is unretained and must stay valid until the task has
  // run.
  base::PostTaskAndReplyWithResult(
      runner.get(), FROM_HERE,
      base::Bind(&GetInputParametersOnDeviceThread, base::Unretained(audio_manager_), device_id),
      on_params_cb);
}

void AudioSystemImpl::HasInputDevices(OnBoolCallback on_has_devices_cb) const {
  const scoped_refptr<base::SingleThreadTaskRunner>& runner = audio_manager_->GetTaskRunner();
  if (runner->BelongsToCurrentThread()) {
    runner->PostTask(FROM_HERE,
                     base::Bind(on_has_devices_cb, HasInputDevicesOnDeviceThread(audio_manager_)));
    return;
  }
  base::PostTaskAndReplyWithResult(
      runner.get(), FROM_HERE,
      base::Bind(&HasInputDevicesOnDeviceThread, base::Unretained(audio_manager_)),
      on_has_devices_cb);
}

AudioManager* AudioSystemImpl::GetAudioManager() const {
  return audio_manager_;
}

}  // namespace media
