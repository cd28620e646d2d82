#include "media/base/silent_sink_suspender.h"

#include <algorithm>
#include <cstring>

#include "base/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/single_thread_task_runner.h"
#include "base/threading/thread_task_runner_handle.h"
#include "media/base/audio_bus.h"

namespace media {

namespace {

// Copies the frames and channels both buses have and zeroes the rest of
// |dest|: a sink may hand out buses of another shape than the worker used.
void CopyWhatFits(const AudioBus* source, AudioBus* dest) {
  const int channels = std::min(source->channels(), dest->channels());
  const int frames = std::min(source->frames(), dest->frames());
  for (int ch = 0; ch < channels; ++ch) {
    memcpy(dest->channel(ch), source->channel(ch), sizeof(float) * frames);
    std::fill(dest->channel(ch) + frames, dest->channel(ch) + dest->frames(), 0.0f);
  }
  for (int ch = channels; ch < dest->channels(); ++ch)
    std::fill(dest->channel(ch), dest->channel(ch) + dest->frames(), 0.0f);
}

}  // namespace

SilentSinkSuspender::SilentSinkSuspender(
    AudioRendererSink::RenderCallback* callback, base::TimeDelta silence_timeout,
    const AudioParameters& params, const scoped_refptr<AudioRendererSink>& sink,
    const scoped_refptr<base::SingleThreadTaskRunner>& worker)
    : callback_(callback),
      params_(params),
      sink_(sink),
      task_runner_(base::ThreadTaskRunnerHandle::Get()),
      silence_limit_(silence_timeout),
      fake_worker_(worker, params),
      is_using_fake_sink_(false),
      transition_posted_(false) {
  CHECK(params_.IsValid());
  CHECK(sink_);
  CHECK(callback_);
  CHECK(task_runner_->BelongsToCurrentThread());
  transition_callback_.Reset(
      base::Bind(&SilentSinkSuspender::TransitionSinks, base::Unretained(this)));
}

SilentSinkSuspender::~SilentSinkSuspender() {
  CHECK(task_runner_->BelongsToCurrentThread());
  fake_worker_.Stop();
}

int SilentSinkSuspender::Render(base::TimeDelta delay, base::TimeTicks delay_timestamp,
                                int prior_frames_skipped, AudioBus* dest) {
  base::AutoLock scoped_lock(render_lock_);

  // The real sink may still call back for a while after Pause().
  if (dest && is_using_fake_sink_) {
    dest->Zero();
    return dest->frames();
  }

  if (!dest) {
    CHECK(is_using_fake_sink_);
    CHECK_EQ(prior_frames_skipped, 0);
    CHECK(delay_timestamp == latest_output_delay_timestamp_);

    // The worker stands in for the device: its clock moves on from the last
    // real render.
    delay_timestamp += base::TimeTicks::Now() - suspend_time_;

    // Once a resume is posted, keep every render until the sink takes over.
    if (buffered_audio_.empty() || transition_posted_)
      buffered_audio_.push_back(AudioBus::Create(params_));
    dest = buffered_audio_.back().get();
  } else if (!buffered_audio_.empty()) {
    // Deliver what the worker rendered; the client already counted it.
    CopyWhatFits(buffered_audio_.front().get(), dest);
    buffered_audio_.pop_front();
    return dest->frames();
  }

  callback_->Render(delay, delay_timestamp, prior_frames_skipped, dest);

  if (dest->AreFramesZero()) {
    if (is_using_fake_sink_)
      return dest->frames();

    const base::TimeTicks now = base::TimeTicks::Now();
    if (silence_start_.is_null())
      silence_start_ = now;

    if (now - silence_start_ > silence_limit_) {
      transition_posted_ = true;
      latest_output_delay_ = delay;
      latest_output_delay_timestamp_ = delay_timestamp;
      suspend_time_ = now;
      task_runner_->PostTask(FROM_HERE, base::Bind(transition_callback_.callback(), true));
    }
  } else {
    silence_start_ = base::TimeTicks();
    if (is_using_fake_sink_) {
      transition_posted_ = true;
      task_runner_->PostTask(FROM_HERE, base::Bind(transition_callback_.callback(), false));
    }
  }

  return dest->frames();
}

void SilentSinkSuspender::OnRenderError() {
  callback_->OnRenderError();
}

void SilentSinkSuspender::TransitionSinks(bool use_fake_sink) {
  CHECK(task_runner_->BelongsToCurrentThread());

  // Duplicate requests are normal: every render past the limit posts one.
  if (use_fake_sink == is_using_fake_sink_)
    return;

  if (use_fake_sink) {
    // Pause first: renders until the flag flips still reach the client.
    sink_->Pause();
    {
      base::AutoLock scoped_lock(render_lock_);
      is_using_fake_sink_ = true;
      transition_posted_ = false;
    }
    fake_worker_.Start(base::Bind(base::IgnoreResult(&SilentSinkSuspender::Render),
                                  base::Unretained(this), latest_output_delay_,
                                  latest_output_delay_timestamp_, 0,
                                  static_cast<AudioBus*>(nullptr)));
  } else {
    // Stop first: no worker render may see the flag cleared.
    fake_worker_.Stop();
    {
      base::AutoLock scoped_lock(render_lock_);
      is_using_fake_sink_ = false;
      transition_posted_ = false;
    }
    sink_->Play();
  }
}

}  // namespace media
