/*
 * Renders into a buffer that is never played. While playing, a fake worker calls CallRender() on
 * the task runner, which pulls audio from the callback and, if hashing is on, adds it to the hash.
 * Initialize() must come first, then Start(), and only then Play() and Pause().
 */
#include "media/audio/null_audio_sink.h"

#include "base/bind.h"
#include "base/logging.h"
#include "media/base/audio_bus.h"
#include "media/base/audio_hash.h"
#include "media/base/fake_audio_worker.h"

namespace media {

NullAudioSink::NullAudioSink(const scoped_refptr<base::SingleThreadTaskRunner>& task_runner)
    : task_runner_(task_runner) {}

NullAudioSink::~NullAudioSink() {}

void NullAudioSink::Initialize(const AudioParameters& params, RenderCallback* callback) {
  // The worker and the bus are replaced below, so this is refused while the sink is started.
  CHECK(!started_);
  fake_worker_.reset(new FakeAudioWorker(task_runner_, params));
  audio_bus_ = AudioBus::Create(params);
  // Not owned: the callback must outlive the rendering.
  callback_ = callback;
  initialized_ = true;
}

void NullAudioSink::Start() {
  CHECK(task_runner_->BelongsToCurrentThread());
  CHECK(initialized_);
  CHECK(!started_);
  started_ = true;
}

void NullAudioSink::Stop() {
  CHECK(task_runner_->BelongsToCurrentThread());
  started_ = false;
  // There is no worker yet if Stop() comes before Initialize().
  if (fake_worker_)
    fake_worker_->Stop();
}

void NullAudioSink::Play() {
  CHECK(task_runner_->BelongsToCurrentThread());
  CHECK(started_);
  if (playing_)
    return;
  // Unretained adds no reference, so the sink must stay alive while the worker runs.
  fake_worker_->Start(base::Bind(&NullAudioSink::CallRender, base::Unretained(this)));
  playing_ = true;
}

void NullAudioSink::Pause() {
  CHECK(task_runner_->BelongsToCurrentThread());
  CHECK(started_);
  if (!playing_)
    return;
  fake_worker_->Stop();
  playing_ = false;
}

bool NullAudioSink::SetVolume(double volume) {
  // Only silence is honest for a sink that plays nothing.
  return volume == 0.0;
}

OutputDeviceInfo NullAudioSink::GetOutputDeviceInfo() {
  return OutputDeviceInfo(std::string(), OUTPUT_DEVICE_STATUS_OK,
                          AudioParameters::UnavailableDeviceParams());
}

bool NullAudioSink::CurrentThreadIsRenderingThread() {
  return task_runner_->BelongsToCurrentThread();
}

void NullAudioSink::SwitchOutputDevice(const std::string& /*device_id*/,
                                       const url::Origin& /*security_origin*/,
                                       const OutputDeviceStatusCB& callback) {
  // Runs before this method returns, and the sink carries on as before.
  callback.Run(OUTPUT_DEVICE_STATUS_ERROR_INTERNAL);
}

void NullAudioSink::StartAudioHashForTesting() {
  CHECK(!initialized_);
  audio_hash_.reset(new AudioHash());
}

std::string NullAudioSink::GetAudioHashForTesting() {
  return audio_hash_ ? audio_hash_->ToString() : std::string();
}

void NullAudioSink::CallRender() {
  CHECK(task_runner_->BelongsToCurrentThread());
  const int frames =
      callback_->Render(base::TimeDelta(), base::TimeTicks::Now(), 0, audio_bus_.get());
  // Only the frames the callback reports as filled are hashed; an empty render leaves the hash
  // unchanged.
  if (audio_hash_ && frames > 0)
    audio_hash_->Update(audio_bus_.get(), frames);
}

}  // namespace media
