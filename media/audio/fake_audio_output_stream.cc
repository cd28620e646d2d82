/*
 * Consumes audio without playing it: the worker asks the source for data at each tick, and every
 * read lands in the same bus. Start() and Stop() run on the manager's task runner and the reads on
 * its worker runner, with callback_ shared between them. Stop() must come before Close() on a
 * started stream.
 */
#include "media/audio/fake_audio_output_stream.h"

#include "base/bind.h"
#include "base/logging.h"
#include "media/audio/audio_manager_base.h"

namespace media {

// static
AudioOutputStream* FakeAudioOutputStream::MakeFakeStream(AudioManagerBase* manager,
                                                         const AudioParameters& params) {
  return new FakeAudioOutputStream(manager, params);
}

FakeAudioOutputStream::FakeAudioOutputStream(AudioManagerBase* manager,
                                             const AudioParameters& params)
    : audio_manager_(manager),
      callback_(nullptr),
      fake_worker_(manager->GetWorkerTaskRunner(), params),
      audio_bus_(AudioBus::Create(params)) {}

FakeAudioOutputStream::~FakeAudioOutputStream() {
  CHECK(!callback_);
}

bool FakeAudioOutputStream::Open() {
  CHECK(audio_manager_->GetTaskRunner()->BelongsToCurrentThread());
  audio_bus_->Zero();
  return true;
}

void FakeAudioOutputStream::Start(AudioSourceCallback* callback) {
  CHECK(audio_manager_->GetTaskRunner()->BelongsToCurrentThread());
  // Set before the worker starts, because CallOnMoreData() uses it without a test.
  callback_ = callback;
  fake_worker_.Start(
      base::Bind(&FakeAudioOutputStream::CallOnMoreData, base::Unretained(this)));
}

void FakeAudioOutputStream::Stop() {
  CHECK(audio_manager_->GetTaskRunner()->BelongsToCurrentThread());
  // No read runs once the worker has stopped, so the source can go.
  fake_worker_.Stop();
  callback_ = nullptr;
}

void FakeAudioOutputStream::SetVolume(double /*volume*/) {}

// Reports 0 whatever was passed to SetVolume(), which stores nothing.
void FakeAudioOutputStream::GetVolume(double* volume) {
  *volume = 0;
}

void FakeAudioOutputStream::Close() {
  CHECK(!callback_);
  CHECK(audio_manager_->GetTaskRunner()->BelongsToCurrentThread());
  audio_manager_->ReleaseOutputStream(this);
}

void FakeAudioOutputStream::CallOnMoreData() {
  CHECK(audio_manager_->GetWorkerTaskRunner()->BelongsToCurrentThread());
  // The frame count returned is dropped, as nothing reads the bus afterwards.
  callback_->OnMoreData(base::TimeDelta(), base::TimeTicks::Now(), 0, audio_bus_.get());
}

}  // namespace media
