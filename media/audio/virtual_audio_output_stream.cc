/*
 * Feeds a source's audio into a virtual input stream, which pulls it through ProvideInput() while
 * this stream is started. Start() attaches to the target and Stop() detaches; Close() does the
 * latter as well and then runs the after-close callback. Control calls belong to one thread, but
 * pulls arrive on the target's worker, so the order of attaching and setting callback_ matters.
 */
#include "media/audio/virtual_audio_output_stream.h"

#include <algorithm>

#include "base/logging.h"
#include "base/time/time.h"
#include "media/audio/virtual_audio_input_stream.h"
#include "media/base/audio_timestamp_helper.h"

namespace media {

VirtualAudioOutputStream::VirtualAudioOutputStream(const AudioParameters& params,
                                                   VirtualAudioInputStream* target,
                                                   const AfterCloseCallback& after_close_cb)
    : params_(params), target_(target), after_close_callback_(after_close_cb) {
  CHECK(params_.IsValid());
  CHECK(target);
  // Binds to the audio thread at the first call.
  thread_checker_.DetachFromThread();
}

VirtualAudioOutputStream::~VirtualAudioOutputStream() {
  CHECK(!callback_);
}

bool VirtualAudioOutputStream::Open() {
  CHECK(thread_checker_.CalledOnValidThread());
  return true;
}

void VirtualAudioOutputStream::Start(AudioSourceCallback* callback) {
  CHECK(thread_checker_.CalledOnValidThread());
  CHECK(!callback_);
  // Set before attaching: the target may pull as soon as we are attached.
  callback_ = callback;
  target_->AddInputProvider(this, params_);
}

void VirtualAudioOutputStream::Stop() {
  CHECK(thread_checker_.CalledOnValidThread());
  if (!callback_)
    return;
  // Detaching takes the target's lock, so it waits for a pull in progress and allows none
  // afterwards. Clearing callback_ first could trip the check in ProvideInput().
  target_->RemoveInputProvider(this, params_);
  callback_ = nullptr;
}

void VirtualAudioOutputStream::Close() {
  CHECK(thread_checker_.CalledOnValidThread());
  Stop();
  if (!after_close_callback_.is_null()) {
    AfterCloseCallback cb = after_close_callback_;
    after_close_callback_.Reset();
    cb.Run(this);  // May delete this.
  }
}

void VirtualAudioOutputStream::SetVolume(double volume) {
  CHECK(thread_checker_.CalledOnValidThread());
  volume_ = volume;
}

void VirtualAudioOutputStream::GetVolume(double* volume) {
  CHECK(thread_checker_.CalledOnValidThread());
  *volume = volume_;
}

double VirtualAudioOutputStream::ProvideInput(AudioBus* audio_bus, uint32_t frames_delayed) {
  CHECK(callback_);
  const base::TimeDelta delay =
      AudioTimestampHelper::FramesToTime(frames_delayed, params_.sample_rate());
  // A negative count is treated as nothing rendered. If the source fills 10 of 128 frames, the
  // other 118 are zeroed below, so stale samples in the bus are not mixed.
  const int frames =
      std::max(0, callback_->OnMoreData(delay, base::TimeTicks::Now(), 0, audio_bus));
  if (frames < audio_bus->frames())
    audio_bus->ZeroFramesPartial(frames, audio_bus->frames() - frames);
  // A provider that produced nothing stays out of the mix.
  return frames > 0 ? volume_.load() : 0.0;
}

}  // namespace media
