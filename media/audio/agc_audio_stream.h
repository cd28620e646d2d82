#ifndef MEDIA_AUDIO_AGC_AUDIO_STREAM_H_
#define MEDIA_AUDIO_AGC_AUDIO_STREAM_H_

#include <atomic>

#include "base/location.h"
#include "base/logging.h"
#include "base/macros.h"
#include "base/synchronization/lock.h"
#include "base/threading/thread_checker.h"
#include "base/timer/timer.h"

namespace media {

// Automatic gain control for an input stream: while enabled and started,
// polls the microphone volume once a second and keeps it normalized to
// [0, 1] for the capture thread to hand to the sink with every buffer.
template <typename AudioInterface>
class AgcAudioStream : public AudioInterface {
 public:
  AgcAudioStream() {}
  ~AgcAudioStream() override { DCHECK(thread_checker_.CalledOnValidThread()); }

  bool SetAutomaticGainControl(bool enabled) override {
    DCHECK(thread_checker_.CalledOnValidThread());
    DVLOG(1) << "SetAutomaticGainControl(enabled=" << enabled << ")";
    agc_is_enabled_ = enabled;
    return true;
  }

  // Also read on the capture thread.
  bool GetAutomaticGainControl() override { return agc_is_enabled_.load(); }

 protected:
  void StartAgc() {
    DCHECK(thread_checker_.CalledOnValidThread());
    if (!agc_is_enabled_ || timer_.IsRunning())
      return;
    QueryAndStoreNewMicrophoneVolume();
    timer_.Start(FROM_HERE, base::TimeDelta::FromSeconds(1), this,
                 &AgcAudioStream::QueryAndStoreNewMicrophoneVolume);
  }

  void StopAgc() {
    DCHECK(thread_checker_.CalledOnValidThread());
    if (timer_.IsRunning())
      timer_.Stop();
  }

  void UpdateAgcVolume() {
    DCHECK(thread_checker_.CalledOnValidThread());
    if (timer_.IsRunning())
      QueryAndStoreNewMicrophoneVolume();
  }

  // Any thread.
  double GetAgcVolume() {
    base::AutoLock auto_lock(lock_);
    return normalized_volume_;
  }

  void QueryAndStoreNewMicrophoneVolume() {
    DCHECK(thread_checker_.CalledOnValidThread());
    if (max_volume_ == 0.0)
      max_volume_ = static_cast<AudioInterface*>(this)->GetMaxVolume();
    if (max_volume_ == 0.0)
      return;
    const double normalized = static_cast<AudioInterface*>(this)->GetVolume() / max_volume_;
    base::AutoLock auto_lock(lock_);
    normalized_volume_ = normalized;
  }

 private:
  base::ThreadChecker thread_checker_;
  base::RepeatingTimer timer_;
  std::atomic<bool> agc_is_enabled_{false};
  double max_volume_ = 0.0;
  double normalized_volume_ = 0.0;
  base::Lock lock_;

  DISALLOW_COPY_AND_ASSIGN(AgcAudioStream);
};

}  // namespace media

#endif  // MEDIA_AUDIO_AGC_AUDIO_STREAM_H_
