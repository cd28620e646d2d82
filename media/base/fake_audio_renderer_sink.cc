/*
 * Stands in for an audio sink without a device: the test pulls audio itself by calling Render(). A
 * state machine guards the calls: Initialize() stores the callback, Start() follows, and only
 * kPlaying lets Render() reach the callback. Stop() drops the callback and is final, since no
 * other transition accepts kStopped. The order is enforced by DCHECKs.
 */
#include "media/base/fake_audio_renderer_sink.h"

#include <string>

#include "base/logging.h"
#include "media/base/audio_bus.h"

namespace media {

namespace {

// Indexed by state value in ChangeState(), so the order has to follow the State enum.
const char* const kStateNames[] = {"kUninitialized", "kInitialized", "kStarted",
                                   "kPaused",        "kPlaying",     "kStopped"};

}  // namespace

FakeAudioRendererSink::FakeAudioRendererSink(const AudioParameters& hardware_params)
    : state_(kUninitialized),
      callback_(nullptr),
      output_device_info_(std::string(), OUTPUT_DEVICE_STATUS_OK, hardware_params) {}

// Once initialized, the sink must be stopped before it is destroyed, as only Stop() clears the
// callback.
FakeAudioRendererSink::~FakeAudioRendererSink() {
  DCHECK(!callback_);
}

void FakeAudioRendererSink::Initialize(const AudioParameters& /*params*/,
                                       RenderCallback* callback) {
  DCHECK_EQ(state_, kUninitialized);
  DCHECK(!callback_);
  DCHECK(callback);
  callback_ = callback;
  ChangeState(kInitialized);
}

void FakeAudioRendererSink::Start() {
  DCHECK_EQ(state_, kInitialized);
  ChangeState(kStarted);
}

// Accepted in every state, even before Initialize().
void FakeAudioRendererSink::Stop() {
  callback_ = nullptr;
  ChangeState(kStopped);
}

void FakeAudioRendererSink::Pause() {
  DCHECK(state_ == kStarted || state_ == kPlaying) << "state_ " << state_;
  ChangeState(kPaused);
}

void FakeAudioRendererSink::Play() {
  DCHECK(state_ == kStarted || state_ == kPaused) << "state_ " << state_;
  DCHECK_EQ(state_, kPaused);
  ChangeState(kPlaying);
}

bool FakeAudioRendererSink::SetVolume(double /*volume*/) {
  return true;
}

OutputDeviceInfo FakeAudioRendererSink::GetOutputDeviceInfo() {
  return output_device_info_;
}

bool FakeAudioRendererSink::CurrentThreadIsRenderingThread() {
  NOTIMPLEMENTED();
  return false;
}

// When not playing, returns false and leaves both |dest| and |frames_written| untouched.
bool FakeAudioRendererSink::Render(AudioBus* dest, base::TimeDelta delay, int* frames_written) {
  if (state_ != kPlaying)
    return false;
  *frames_written = callback_->Render(delay, base::TimeTicks::Now(), 0, dest);
  return true;
}

void FakeAudioRendererSink::OnRenderError() {
  // The two excluded states are those in which callback_ is null.
  DCHECK_NE(state_, kUninitialized);
  DCHECK_NE(state_, kStopped);
  callback_->OnRenderError();
}

// Does not judge the transition; callers check the old state first.
void FakeAudioRendererSink::ChangeState(State new_state) {
  DVLOG(1) << "ChangeState" << " : " << kStateNames[state_] << " -> " << kStateNames[new_state];
  state_ = new_state;
}

}  // namespace media
