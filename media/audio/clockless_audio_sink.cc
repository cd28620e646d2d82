/*
 * Pulls audio from a render callback on a dedicated thread with no pacing, reusing a single bus
 * for the successive reads. Initialize() builds the thread object, Play() begins a run, and
 * Pause() ends it by signalling an event and joining; Start() only checks state, so nothing is
 * pulled until Play(). The thread object lives on between runs, so an enabled hash keeps
 * accumulating across Pause() and Play().
 */
#include "media/audio/clockless_audio_sink.h"

#include "base/logging.h"
#include "base/synchronization/waitable_event.h"
#include "base/threading/simple_thread.h"
#include "media/base/audio_bus.h"
#include "media/base/audio_hash.h"

namespace media {

// The render loop: back to back while the callback has audio, yielding
// when it has none.
class ClocklessAudioSinkThread : public base::DelegateSimpleThread::Delegate {
 public:
  ClocklessAudioSinkThread(const AudioParameters& params,
                           AudioRendererSink::RenderCallback* callback, bool hashing)
      : callback_(callback),
        audio_bus_(AudioBus::Create(params)),
        stop_event_(new base::WaitableEvent(base::WaitableEvent::ResetPolicy::AUTOMATIC,
                                            base::WaitableEvent::InitialState::NOT_SIGNALED)) {
    if (hashing)
      audio_hash_.reset(new AudioHash());
  }

  void Start() {
    stop_event_->Reset();
    // A SimpleThread can be started only once, so each run gets a new one.
    thread_.reset(new base::DelegateSimpleThread(this, "ClocklessAudioSink"));
    thread_->Start();
  }

  void Stop() {
    stop_event_->Signal();
    // Once the join returns, no Render() is in progress and the hash can be read. Calling this
    // from the render thread would make it wait for itself.
    thread_->Join();
  }

  std::string GetAudioHash() {
    CHECK(audio_hash_);
    return audio_hash_->ToString();
  }

 private:
  void Run() override {
    // The event is tested only between Render() calls, so a callback that blocks holds up Pause()
    // for as long.
    while (!stop_event_->IsSignaled()) {
      const int frames_received =
          callback_->Render(base::TimeDelta(), base::TimeTicks::Now(), 0, audio_bus_.get());
      CHECK(frames_received >= 0);
      // Only the frames received are hashed, as the rest of the bus may still hold an earlier
      // buffer.
      if (audio_hash_)
        audio_hash_->Update(audio_bus_.get(), frames_received);
      if (!frames_received)
        base::PlatformThread::YieldCurrentThread();
    }
  }

  AudioRendererSink::RenderCallback* const callback_;
  std::unique_ptr<AudioBus> audio_bus_;
  std::unique_ptr<base::WaitableEvent> stop_event_;
  std::unique_ptr<base::DelegateSimpleThread> thread_;
  std::unique_ptr<AudioHash> audio_hash_;
};

ClocklessAudioSink::ClocklessAudioSink(const OutputDeviceInfo& device_info)
    : device_info_(device_info) {}

ClocklessAudioSink::~ClocklessAudioSink() {}

void ClocklessAudioSink::Initialize(const AudioParameters& params, RenderCallback* callback) {
  CHECK(!initialized_);
  thread_.reset(new ClocklessAudioSinkThread(params, callback, hashing_));
  initialized_ = true;
}

void ClocklessAudioSink::Start() {
  CHECK(initialized_);
  CHECK(!playing_);
}

// Unlike Pause(), this may be called before Initialize(), and then does nothing.
void ClocklessAudioSink::Stop() {
  if (initialized_)
    Pause();
}

void ClocklessAudioSink::Play() {
  CHECK(initialized_);
  if (playing_)
    return;
  playing_ = true;
  thread_->Start();
}

void ClocklessAudioSink::Pause() {
  CHECK(initialized_);
  if (!playing_)
    return;
  playing_ = false;
  thread_->Stop();
}

// Accepts only silence: 0.0 gives true, 0.5 gives false, and neither value is stored.
bool ClocklessAudioSink::SetVolume(double volume) {
  return volume == 0.0;
}

OutputDeviceInfo ClocklessAudioSink::GetOutputDeviceInfo() {
  return device_info_;
}

bool ClocklessAudioSink::CurrentThreadIsRenderingThread() {
  NOTIMPLEMENTED();
  return false;
}

void ClocklessAudioSink::StartAudioHashForTesting() {
  CHECK(!initialized_);
  hashing_ = true;
}

// Both tests are needed: thread_ is null before Initialize(), and GetAudioHash() CHECKs that a
// hash exists.
std::string ClocklessAudioSink::GetAudioHashForTesting() {
  return thread_ && hashing_ ? thread_->GetAudioHash() : std::string();
}

}  // namespace media
