/*
 * Lets one client play through a mixer it shares with others. Start() borrows a mixer from the
 * pool and registers for its errors, Play() and Pause() join and leave the mix, and Stop() undoes
 * both before giving the mixer back. While the input is in the mix, the mixer calls
 * ProvideInput(), which has the client render and returns the volume to apply. Initialize() has to
 * come before Start(), and a started input needs Stop() before it is destroyed or initialized
 * again.
 */
#include "media/base/audio_renderer_mixer_input.h"

#include "base/bind.h"
#include "base/logging.h"
#include "base/trace_event/trace_event.h"
#include "media/base/audio_bus.h"
#include "media/base/audio_renderer_mixer.h"
#include "media/base/audio_renderer_mixer_pool.h"
#include "media/base/audio_timestamp_helper.h"

namespace media {

AudioRendererMixerInput::AudioRendererMixerInput(AudioRendererMixerPool* mixer_pool,
                                                 int owner_id, const std::string& device_id,
                                                 const url::Origin& security_origin,
                                                 AudioLatency::LatencyType latency)
    : mixer_pool_(mixer_pool),
      started_(false),
      playing_(false),
      volume_(1.0f),
      owner_id_(owner_id),
      device_id_(device_id),
      security_origin_(security_origin),
      latency_(latency),
      mixer_(nullptr),
      callback_(nullptr),
      error_cb_(base::Bind(&AudioRendererMixerInput::OnRenderError, base::Unretained(this))) {
  // error_cb_ is bound once and kept, so that the closure passed to RemoveErrorCallback() is the
  // one that was added. It holds no reference to this input.
  CHECK(mixer_pool_);
}

AudioRendererMixerInput::~AudioRendererMixerInput() {
  // A mixer still held here would be left with an unretained callback to a dead object and would
  // never go back to the pool.
  CHECK(!started_);
  CHECK(!mixer_);
}

void AudioRendererMixerInput::Initialize(const AudioParameters& params,
                                         AudioRendererSink::RenderCallback* callback) {
  CHECK(!started_);
  CHECK(!mixer_);
  CHECK(callback);
  params_ = params;
  callback_ = callback;
}

void AudioRendererMixerInput::Start() {
  CHECK(!started_);
  CHECK(!mixer_);
  CHECK(callback_);
  // Set before the pool is asked, so an input whose device was refused also counts as started and
  // needs Stop().
  started_ = true;

  mixer_ = mixer_pool_->GetMixer(owner_id_, params_, latency_, device_id_, security_origin_,
                                 nullptr);
  if (!mixer_) {
    callback_->OnRenderError();
    return;
  }

  // The mixer takes care of the sink's errors from here on.
  mixer_->AddErrorCallback(error_cb_);
}

void AudioRendererMixerInput::Stop() {
  // Leaves the mix first: once the mixer is returned, it must not hold this input any more.
  Pause();

  if (mixer_) {
    // The error callback stays registered with the mixer until now, so that
    // errors reach the client while it is paused too.
    mixer_->RemoveErrorCallback(error_cb_);
    mixer_pool_->ReturnMixer(mixer_);
    mixer_ = nullptr;
  }

  started_ = false;
}

void AudioRendererMixerInput::Play() {
  if (playing_ || !mixer_)
    return;
  // params_ cannot change while a mixer is held, because Initialize() checks for that, so Pause()
  // removes the input under the sample rate it was added with.
  mixer_->AddMixerInput(params_, this);
  playing_ = true;
}

void AudioRendererMixerInput::Pause() {
  if (!playing_ || !mixer_)
    return;
  mixer_->RemoveMixerInput(params_, this);
  playing_ = false;
}

bool AudioRendererMixerInput::SetVolume(double volume) {
  base::AutoLock auto_lock(volume_lock_);
  volume_ = volume;
  return true;
}

OutputDeviceInfo AudioRendererMixerInput::GetOutputDeviceInfo() {
  if (mixer_)
    return mixer_->GetOutputDeviceInfo();
  // Without a mixer there is no sink to ask; the pool describes the device.
  return mixer_pool_->GetOutputDeviceInfo(owner_id_, 0 /* session_id */, device_id_,
                                          security_origin_);
}

bool AudioRendererMixerInput::CurrentThreadIsRenderingThread() {
  // No mixer, no rendering thread.
  return mixer_ && mixer_->CurrentThreadIsRenderingThread();
}

void AudioRendererMixerInput::SwitchOutputDevice(const std::string& device_id,
                                                 const url::Origin& security_origin,
                                                 const OutputDeviceStatusCB& callback) {
  if (device_id == device_id_) {
    callback.Run(OUTPUT_DEVICE_STATUS_OK);
    return;
  }

  if (mixer_) {
    // Starts as an error, so a pool that leaves the status unset counts as a refusal.
    OutputDeviceStatus new_mixer_status = OUTPUT_DEVICE_STATUS_ERROR_INTERNAL;
    AudioRendererMixer* new_mixer = mixer_pool_->GetMixer(
        owner_id_, params_, latency_, device_id, security_origin, &new_mixer_status);
    if (new_mixer_status != OUTPUT_DEVICE_STATUS_OK) {
      callback.Run(new_mixer_status);
      return;
    }

    // The new mixer is taken before the old one is given back.
    const bool was_playing = playing_;
    // Stop() also clears playing_ and started_, hence the copy taken above and the assignment
    // below.
    Stop();
    device_id_ = device_id;
    security_origin_ = security_origin;
    mixer_ = new_mixer;
    mixer_->AddErrorCallback(error_cb_);
    // Calling Start() instead would borrow a second mixer.
    started_ = true;

    if (was_playing)
      Play();
  } else {
    const OutputDeviceStatus new_mixer_status =
        mixer_pool_->GetOutputDeviceInfo(owner_id_, 0 /* session_id */, device_id,
                                         security_origin)
            .device_status();
    if (new_mixer_status != OUTPUT_DEVICE_STATUS_OK) {
      callback.Run(new_mixer_status);
      return;
    }
    // The next Start() uses the new device.
    device_id_ = device_id;
    security_origin_ = security_origin;
  }

  callback.Run(OUTPUT_DEVICE_STATUS_OK);
}

double AudioRendererMixerInput::ProvideInput(AudioBus* audio_bus, uint32_t frames_delayed) {
  TRACE_EVENT0("audio", "AudioRendererMixerInput::ProvideInput");
  // At 48000 Hz, 480 delayed frames become a delay of 10 ms.
  const base::TimeDelta delay =
      AudioTimestampHelper::FramesToTime(frames_delayed, params_.sample_rate());
  // The client renders without volume_lock_ held, so it may call SetVolume() from here.
  const int frames_filled = callback_->Render(delay, base::TimeTicks::Now(), 0, audio_bus);

  // Whatever the client left unfilled plays as silence.
  if (frames_filled < audio_bus->frames())
    audio_bus->ZeroFramesPartial(frames_filled, audio_bus->frames() - frames_filled);

  // An input that produced nothing contributes silence whatever its volume.
  base::AutoLock auto_lock(volume_lock_);
  return frames_filled > 0 ? volume_ : 0;
}

void AudioRendererMixerInput::OnRenderError() {
  callback_->OnRenderError();
}

}  // namespace media
