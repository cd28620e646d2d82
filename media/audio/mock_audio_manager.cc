/*
 * Answers queries about input devices and their parameters from values that tests set, and the
 * other queries with fixed empty or default results. Asking for a stream ends the process. Most
 * queries must run on the manager's task runner, and the deleter brings destruction to that same
 * thread.
 */
#include "media/audio/mock_audio_manager.h"

#include "base/bind.h"
#include "base/location.h"
#include "base/logging.h"

namespace media {
// static
void MockAudioManager::Deleter::Delete(const MockAudioManager* instance) {
  // Posted with a bare pointer: between the post and this call nothing else owns the instance.
  delete instance;
}

void MockAudioManager::Deleter::operator()(const MockAudioManager* instance) const {
  CHECK(instance);
  // On the runner's own thread the instance is gone when this returns; from another thread the
  // deletion happens later, when the posted task runs.
  if (instance->GetTaskRunner()->BelongsToCurrentThread()) {
    delete instance;
    return;
  }
  if (!instance->GetTaskRunner()->PostTask(FROM_HERE, base::Bind(&Deleter::Delete, instance)))
    LOG(WARNING) << "Failed to delete AudioManager instance.";
}

// The base takes two task runners, and one runner fills both places.
MockAudioManager::MockAudioManager(scoped_refptr<base::SingleThreadTaskRunner> task_runner)
    : AudioManager(task_runner, task_runner) {}

MockAudioManager::~MockAudioManager() {}

bool MockAudioManager::HasAudioOutputDevices() {
  CHECK(GetTaskRunner()->BelongsToCurrentThread());
  return true;
}

bool MockAudioManager::HasAudioInputDevices() {
  CHECK(GetTaskRunner()->BelongsToCurrentThread());
  return has_input_devices_;
}

std::string MockAudioManager::GetAudioInputDeviceModel() {
  CHECK(GetTaskRunner()->BelongsToCurrentThread());
  return std::string();
}

void MockAudioManager::ShowAudioInputSettings() {}

// The list stays as the caller passed it, even when HasAudioInputDevices() answers true.
void MockAudioManager::GetAudioInputDeviceDescriptions(AudioDeviceDescriptions* /*out*/) {
  CHECK(GetTaskRunner()->BelongsToCurrentThread());
}

void MockAudioManager::GetAudioOutputDeviceDescriptions(AudioDeviceDescriptions* /*out*/) {
  CHECK(GetTaskRunner()->BelongsToCurrentThread());
}

AudioOutputStream* MockAudioManager::MakeAudioOutputStream(const AudioParameters&,
                                                           const std::string&,
                                                           const LogCallback&) {
  // Reaching this is a test error, so it fails at once; the return only satisfies the signature.
  CHECK(false);
  return nullptr;
}

AudioOutputStream* MockAudioManager::MakeAudioOutputStreamProxy(const AudioParameters&,
                                                                const std::string&) {
  CHECK(false);
  return nullptr;
}

AudioInputStream* MockAudioManager::MakeAudioInputStream(const AudioParameters&,
                                                         const std::string&,
                                                         const LogCallback&) {
  CHECK(false);
  return nullptr;
}

void MockAudioManager::AddOutputDeviceChangeListener(AudioDeviceListener* /*listener*/) {}

void MockAudioManager::RemoveOutputDeviceChangeListener(AudioDeviceListener* /*listener*/) {}

// Unlike the two parameter queries below, this one may be called on any thread.
AudioParameters MockAudioManager::GetDefaultOutputStreamParameters() {
  return AudioParameters();
}

AudioParameters MockAudioManager::GetOutputStreamParameters(const std::string& /*device_id*/) {
  CHECK(GetTaskRunner()->BelongsToCurrentThread());
  return AudioParameters();
}

// The device id is ignored: each input device gets the parameters set last, or default ones if
// none were set.
AudioParameters MockAudioManager::GetInputStreamParameters(const std::string& /*device_id*/) {
  CHECK(GetTaskRunner()->BelongsToCurrentThread());
  return input_params_;
}

std::string MockAudioManager::GetAssociatedOutputDeviceID(
    const std::string& /*input_device_id*/) {
  CHECK(GetTaskRunner()->BelongsToCurrentThread());
  return std::string();
}

std::unique_ptr<AudioLog> MockAudioManager::CreateAudioLog(
    AudioLogFactory::AudioComponent /*component*/) {
  // Callers get no log object and have to cope with null.
  return nullptr;
}

// Null, not an empty string, so the result must not be turned into a std::string unchecked.
const char* MockAudioManager::GetName() {
  return nullptr;
}

// A plain write without lock or thread check; set the value before queries run on another thread.
void MockAudioManager::SetInputStreamParameters(const AudioParameters& params) {
  input_params_ = params;
}

void MockAudioManager::SetHasInputDevices(bool has_input_devices) {
  has_input_devices_ = has_input_devices;
}

}  // namespace media
