/*
 * Runs the state machine of a client's stream and passes its steps to the dispatcher through a
 * weak pointer, which turns null when the dispatcher goes. Open(), Start() and Close() abort in a
 * wrong state, while Stop() ignores a proxy that is not playing.
 */
#include "media/audio/audio_output_proxy.h"

#include "base/logging.h"
#include "media/audio/audio_output_dispatcher.h"

namespace media {

AudioOutputProxy::AudioOutputProxy(base::WeakPtr<AudioOutputDispatcher> dispatcher)
    : dispatcher_(std::move(dispatcher)) {
  CHECK(dispatcher_);
}

AudioOutputProxy::~AudioOutputProxy() {
  CHECK(CalledOnValidThread());
  CHECK(state_ == kCreated || state_ == kClosed) << "State is: " << state_;
}

bool AudioOutputProxy::Open() {
  CHECK(CalledOnValidThread());
  CHECK_EQ(kCreated, state_);
  if (!dispatcher_ || !dispatcher_->OpenStream()) {
    state_ = kOpenError;
    return false;
  }
  state_ = kOpened;
  return true;
}

void AudioOutputProxy::Start(AudioSourceCallback* callback) {
  CHECK(CalledOnValidThread());
  CHECK(state_ == kOpened || state_ == kStartError);
  if (dispatcher_ && dispatcher_->StartStream(callback, this)) {
    state_ = kPlaying;
    return;
  }
  // The proxy is still open and counted by the dispatcher, so it may be started again or closed.
  state_ = kStartError;
  callback->OnError(this);
}

void AudioOutputProxy::Stop() {
  CHECK(CalledOnValidThread());
  if (state_ != kPlaying)
    return;
  if (dispatcher_)
    dispatcher_->StopStream(this);
  state_ = kOpened;
}

void AudioOutputProxy::SetVolume(double volume) {
  CHECK(CalledOnValidThread());
  volume_ = volume;
  if (dispatcher_)
    dispatcher_->StreamVolumeSet(this, volume);
}

void AudioOutputProxy::GetVolume(double* volume) {
  CHECK(CalledOnValidThread());
  *volume = volume_;
}

void AudioOutputProxy::Close() {
  CHECK(CalledOnValidThread());
  CHECK(state_ == kCreated || state_ == kOpenError || state_ == kOpened ||
        state_ == kStartError);
  // Only an opened proxy is counted by the dispatcher.
  if ((state_ == kOpened || state_ == kStartError) && dispatcher_)
    dispatcher_->CloseStream(this);
  // Set before the delete, because the destructor accepts only kCreated and kClosed.
  state_ = kClosed;
  delete this;
}

}  // namespace media
