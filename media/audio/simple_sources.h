#ifndef MEDIA_AUDIO_SIMPLE_SOURCES_H_
#define MEDIA_AUDIO_SIMPLE_SOURCES_H_

#include <stdint.h>

#include <memory>

#include "base/files/file_path.h"
#include "base/macros.h"
#include "base/synchronization/lock.h"
#include "base/time/default_tick_clock.h"
#include "base/time/time.h"
#include "media/audio/audio_io.h"
#include "media/audio/sounds/wav_audio_handler.h"
#include "media/base/audio_converter.h"
#include "media/base/audio_parameters.h"

namespace media {

// A sine tone, optionally limited to a number of samples.
class SineWaveAudioSource : public AudioOutputStream::AudioSourceCallback {
 public:
  SineWaveAudioSource(int channels, double freq, double sample_freq);
  ~SineWaveAudioSource() override;

  int OnMoreData(base::TimeDelta delay, base::TimeTicks delay_timestamp,
                 int prior_frames_skipped, AudioBus* dest) override;
  void OnError(AudioOutputStream* stream) override;

  // Stops generating once |cap| samples have been made since the last Reset.
  void CapSamples(int cap);
  void Reset();

  int callbacks() const;
  int errors() const { return errors_; }

 private:
  const double step_;
  int position_ = 0;
  int cap_ = 0;
  int callbacks_ = 0;
  int errors_ = 0;
  mutable base::Lock lock_;

  DISALLOW_COPY_AND_ASSIGN(SineWaveAudioSource);
};

// Short 400 Hz square-wave beeps, one every 500 ms.
class BeepingSource : public AudioOutputStream::AudioSourceCallback {
 public:
  explicit BeepingSource(const AudioParameters& params);
  // Times the beeps by |tick_clock| (unowned, outliving the source).
  BeepingSource(const AudioParameters& params, base::TickClock* tick_clock);
  ~BeepingSource() override;

  // |dest| holds at most one buffer of the parameters.
  int OnMoreData(base::TimeDelta delay, base::TimeTicks delay_timestamp,
                 int prior_frames_skipped, AudioBus* dest) override;
  void OnError(AudioOutputStream* stream) override;

 private:
  base::DefaultTickClock default_tick_clock_;
  base::TickClock* const tick_clock_;
  const int buffer_size_;
  std::unique_ptr<uint8_t[]> buffer_;
  const AudioParameters params_;
  base::TimeTicks last_callback_time_;
  base::TimeDelta time_since_last_beep_;
  const int beep_length_in_buffers_;
  int beep_buffers_done_ = 0;
  const int beep_period_frames_;

  DISALLOW_COPY_AND_ASSIGN(BeepingSource);
};

// Plays a WAV file, read once on first use, converted to |params|; once or in
// a loop. A file that cannot be loaded leaves it silent for good.
class FileSource : public AudioOutputStream::AudioSourceCallback,
                   public AudioConverter::InputCallback {
 public:
  FileSource(const AudioParameters& params, const base::FilePath& path_to_wav_file, bool loop);
  ~FileSource() override;

  // 0, with |dest| untouched, when there is nothing (more) to play.
  int OnMoreData(base::TimeDelta delay, base::TimeTicks delay_timestamp,
                 int prior_frames_skipped, AudioBus* dest) override;
  void OnError(AudioOutputStream* stream) override;

 private:
  // Feeds the converter from the file.
  double ProvideInput(AudioBus* audio_bus_into_converter, uint32_t frames_delayed) override;

  void LoadWavFile(const base::FilePath& path_to_wav_file);

  const AudioParameters params_;
  const base::FilePath path_;
  std::unique_ptr<char[]> file_data_;
  std::unique_ptr<WavAudioHandler> wav_audio_handler_;
  std::unique_ptr<AudioConverter> converter_;
  size_t read_position_ = 0;
  bool load_failed_ = false;
  const bool loop_;

  DISALLOW_COPY_AND_ASSIGN(FileSource);
};

}  // namespace media

#endif  // MEDIA_AUDIO_SIMPLE_SOURCES_H_
