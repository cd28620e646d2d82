/*
 * Mixes the sound of the attached outputs into one capture stream, paced by a fake worker instead
 * of a device. Outputs that share a format feed one converter to the capture format, and the
 * converters feed the mixer. Each worker tick pulls one buffer through that chain and hands it to
 * the capture callback. Control calls come on the audio thread while pumping runs on the worker's
 * task runner, so lock_ covers what both touch. Outputs must be detached and the stream stopped
 * before it is destroyed.
 */
#include "media/audio/virtual_audio_input_stream.h"

#include <utility>

#include "base/bind.h"
#include "base/logging.h"
#include "base/single_thread_task_runner.h"
#include "media/base/loopback_audio_converter.h"

namespace media {

VirtualAudioInputStream::VirtualAudioInputStream(
    const AudioParameters& params,
    const scoped_refptr<base::SingleThreadTaskRunner>& worker_task_runner,
    const AfterCloseCallback& after_close_cb)
    : worker_task_runner_(worker_task_runner),
      after_close_callback_(after_close_cb),
      params_(params),
      mixer_(params_, params_, false),
      worker_(worker_task_runner, params_),
      bus_(AudioBus::Create(params_)) {
  CHECK(params_.IsValid());
  CHECK(worker_task_runner_.get());
  // Binds to the audio thread at the first call.
  thread_checker_.DetachFromThread();
}

VirtualAudioInputStream::~VirtualAudioInputStream() {
  CHECK(!callback_);
  CHECK_EQ(0, num_attached_output_streams_);
  // The converters are the mixer's inputs; they go before it.
  converters_.clear();
}

bool VirtualAudioInputStream::Open() {
  CHECK(thread_checker_.CalledOnValidThread());
  return true;
}

void VirtualAudioInputStream::Start(AudioInputCallback* callback) {
  CHECK(thread_checker_.CalledOnValidThread());
  callback_ = callback;
  // callback_ is set first because a pump may run on another thread right away. Unretained relies
  // on Stop() ending the pumps before the stream is destroyed.
  worker_.Start(base::Bind(&VirtualAudioInputStream::PumpAudio, base::Unretained(this)));
}

void VirtualAudioInputStream::Stop() {
  CHECK(thread_checker_.CalledOnValidThread());
  // Once the worker has stopped no pump runs, so callback_ may go.
  worker_.Stop();
  callback_ = nullptr;
}

void VirtualAudioInputStream::Close() {
  CHECK(thread_checker_.CalledOnValidThread());
  Stop();
  if (!after_close_callback_.is_null()) {
    // The local copy stays valid even if running it deletes this stream along with its members.
    AfterCloseCallback cb = after_close_callback_;
    after_close_callback_.Reset();
    cb.Run(this);  // May delete this.
  }
}

double VirtualAudioInputStream::GetMaxVolume() {
  return 1.0;
}

void VirtualAudioInputStream::SetVolume(double /*volume*/) {}

double VirtualAudioInputStream::GetVolume() {
  return 1.0;
}

bool VirtualAudioInputStream::SetAutomaticGainControl(bool /*enabled*/) {
  return false;
}

bool VirtualAudioInputStream::GetAutomaticGainControl() {
  return false;
}

bool VirtualAudioInputStream::IsMuted() {
  return false;
}

void VirtualAudioInputStream::AddInputProvider(AudioConverter::InputCallback* input,
                                               const AudioParameters& params) {
  CHECK(thread_checker_.CalledOnValidThread());
  base::AutoLock scoped_lock(lock_);
  // A format not seen before gets a null entry here, filled below. Two outputs of one format share
  // a converter, so the mixer takes it as an input just once.
  std::unique_ptr<LoopbackAudioConverter>& converter = converters_[params];
  if (!converter) {
    converter.reset(new LoopbackAudioConverter(params, params_, false));
    mixer_.AddInput(converter.get());
  }
  converter->AddInput(input);
  ++num_attached_output_streams_;
}

void VirtualAudioInputStream::RemoveInputProvider(AudioConverter::InputCallback* input,
                                                  const AudioParameters& params) {
  CHECK(thread_checker_.CalledOnValidThread());
  base::AutoLock scoped_lock(lock_);
  CHECK(converters_.find(params) != converters_.end());
  auto it = converters_.find(params);
  // An emptied converter stays and mixes silence until the stream goes.
  it->second->RemoveInput(input);
  --num_attached_output_streams_;
  CHECK_LE(0, num_attached_output_streams_);
}

void VirtualAudioInputStream::PumpAudio() {
  CHECK(worker_task_runner_->BelongsToCurrentThread());
  {
    base::AutoLock scoped_lock(lock_);
    // Pulls the sources while holding lock_, which is not reentrant, so a source must not attach
    // or detach outputs from its callback. OnData() runs after the lock is released.
    mixer_.ConvertWithDelay(0, bus_.get());
  }
  callback_->OnData(this, bus_.get(), 0, 1.0);
}

}  // namespace media
