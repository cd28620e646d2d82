/*
 * Supplies audio to output streams by filling the bus handed to OnMoreData and returning the
 * number of frames produced. The sine source computes samples from a running position, the beeping
 * source paints a byte buffer and converts it, and the file source pulls WAV data through an
 * AudioConverter that calls back into ProvideInput. The file source loads in its first OnMoreData,
 * so its handler and converter do not exist before that. Beeping sources share one process-wide
 * context, whereas the other state belongs to each source.
 */
#include "media/audio/simple_sources.h"

#include <string.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/files/file.h"
#include "base/logging.h"
#include "media/base/audio_bus.h"

namespace media {
namespace {

const double kTwoPi = 6.283185307179586;
const int kBeepFrequencyHz = 400;
const int kBeepDurationMs = 20;
const int kAutomaticBeepIntervalMs = 500;

// Shared by every beeping source of the process; nothing clears the
// automatic flag, so all of them beep on their own.
class BeepContext {
 public:
  bool automatic_beep() {
    base::AutoLock auto_lock(lock_);
    return automatic_beep_;
  }
  bool beep_once() {
    base::AutoLock auto_lock(lock_);
    return beep_once_;
  }
  void set_beep_once(bool beep) {
    base::AutoLock auto_lock(lock_);
    beep_once_ = beep;
  }

 private:
  base::Lock lock_;
  bool beep_once_ = false;
  bool automatic_beep_ = true;
};

// Created on first use and never deleted, so the pointer stays valid for sources that still run
// during process exit.
BeepContext* GetBeepContext() {
  static BeepContext* context = new BeepContext();
  return context;
}

}  // namespace

// Filling follows the destination's channel count, not |channels|.
SineWaveAudioSource::SineWaveAudioSource(int /*channels*/, double freq, double sample_freq)
    : step_(freq / sample_freq) {}

SineWaveAudioSource::~SineWaveAudioSource() {}

int SineWaveAudioSource::OnMoreData(base::TimeDelta /*delay*/,
                                    base::TimeTicks /*delay_timestamp*/,
                                    int /*prior_frames_skipped*/, AudioBus* dest) {
  // Held for the whole fill, so a concurrent Reset or CapSamples cannot change the position or the
  // cap midway.
  base::AutoLock auto_lock(lock_);
  ++callbacks_;
  int frames = dest->frames();
  // A cap of 0 means no limit, which is why CapSamples refuses it. The outer max matters when the
  // cap is lowered below the current position: cap 100 at position 150 gives -50, which becomes 0
  // frames.
  if (cap_ > 0)
    frames = std::max(0, std::min(frames, cap_ - position_));
  float* channel0 = dest->channel(0);
  for (int i = 0; i < frames; ++i) {
    // step_ is the fraction of a cycle per sample: 200 Hz at 8000 Hz gives 0.025, so a period
    // takes 40 samples. Taking the phase from the running position keeps the wave continuous from
    // one call to the next.
    channel0[i] = static_cast<float>(std::sin(kTwoPi * step_ * position_));
    ++position_;
  }
  for (int ch = 1; ch < dest->channels(); ++ch)
    memcpy(dest->channel(ch), channel0, sizeof(float) * frames);
  return frames;
}

void SineWaveAudioSource::OnError(AudioOutputStream* /*stream*/) {
  ++errors_;
}

void SineWaveAudioSource::CapSamples(int cap) {
  base::AutoLock auto_lock(lock_);
  CHECK_GT(cap, 0);
  cap_ = cap;
}

// Restarts both the phase and the allowance under the cap; the cap itself and the callback count
// stay.
void SineWaveAudioSource::Reset() {
  base::AutoLock auto_lock(lock_);
  position_ = 0;
}

int SineWaveAudioSource::callbacks() const {
  base::AutoLock auto_lock(lock_);
  return callbacks_;
}

BeepingSource::BeepingSource(const AudioParameters& params)
    : BeepingSource(params, nullptr) {}

// Initialisation follows the declaration order: tick_clock_ must precede last_callback_time_, and
// buffer_size_ must precede buffer_. At 48000 Hz with 480 frames a beep lasts 48000 * 20 / 480 /
// 1000 = 2 buffers and its period is 120 frames. At 8000 Hz with 1024 frames the length comes to
// 0, which OnMoreData still plays as one buffer.
BeepingSource::BeepingSource(const AudioParameters& params, base::TickClock* tick_clock)
    : tick_clock_(tick_clock ? tick_clock : &default_tick_clock_),
      buffer_size_(params.GetBytesPerBuffer()),
      buffer_(new uint8_t[buffer_size_]),
      params_(params),
      last_callback_time_(tick_clock_->NowTicks()),
      beep_length_in_buffers_(params.sample_rate() * kBeepDurationMs /
                              params.frames_per_buffer() / 1000),
      beep_period_frames_(params.sample_rate() / kBeepFrequencyHz) {}

BeepingSource::~BeepingSource() {}

int BeepingSource::OnMoreData(base::TimeDelta /*delay*/, base::TimeTicks /*delay_timestamp*/,
                              int /*prior_frames_skipped*/, AudioBus* dest) {
  time_since_last_beep_ += tick_clock_->NowTicks() - last_callback_time_;
  memset(buffer_.get(), 0, buffer_size_);

  BeepContext* context = GetBeepContext();
  bool should_beep = false;
  if (context->automatic_beep()) {
    const base::TimeDelta excess =
        time_since_last_beep_ - base::TimeDelta::FromMilliseconds(kAutomaticBeepIntervalMs);
    // Exactly 500 ms does not start a beep. One interval is taken off per beep, so after a 1600 ms
    // gap 1100 ms remain and the next calls start beeps too, until 500 ms or less are left.
    if (excess > base::TimeDelta()) {
      should_beep = true;
      // Carrying the excess keeps the beeps on a 500 ms average.
      time_since_last_beep_ = excess;
    }
  } else {
    should_beep = context->beep_once();
    context->set_beep_once(false);
  }

  // A nonzero counter means a beep is under way and goes on whatever the timer says. For a
  // two-buffer beep it goes 0, 1, then back to 0.
  if (should_beep || beep_buffers_done_) {
    // Bytes in half a period: 48000 Hz mono 16-bit gives 60 * 16 / 8 = 120. Below 800 Hz it is 0,
    // and without the check the loop beneath would never advance.
    const int run = (beep_period_frames_ / 2) * params_.bits_per_sample() *
                    params_.channels() / 8;
    if (run > 0) {
      for (int i = 0; i + run <= buffer_size_; i += 2 * run)
        memset(buffer_.get() + i, 128, run);
    }
    ++beep_buffers_done_;
    if (beep_buffers_done_ >= beep_length_in_buffers_)
      beep_buffers_done_ = 0;
  }

  last_callback_time_ = tick_clock_->NowTicks();
  // Reads dest->frames() frames out of buffer_, hence the limit of one buffer on |dest|.
  dest->FromInterleaved(buffer_.get(), dest->frames(), params_.bits_per_sample() / 8);
  return dest->frames();
}

void BeepingSource::OnError(AudioOutputStream* /*stream*/) {}

FileSource::FileSource(const AudioParameters& params,
                       const base::FilePath& path_to_wav_file,
                       bool loop)
    : params_(params), path_(path_to_wav_file), loop_(loop) {}

FileSource::~FileSource() = default;

// Sets up the handler and the converter, or sets load_failed_, which makes later calls return at
// once instead of retrying.
void FileSource::LoadWavFile(const base::FilePath& path_to_wav_file) {
  if (load_failed_)
    return;

  std::unique_ptr<char[]> data;
  base::File file(path_to_wav_file, base::File::FLAG_OPEN_EXISTING | base::File::FLAG_READ);
  int64_t length = 0;
  if (!file.IsValid()) {
    LOG(ERROR) << "Failed to read " << path_to_wav_file.value() << " as input to the fake device.";
  } else if ((length = file.GetLength()) < 0) {
    LOG(ERROR) << "Failed to get size of " << path_to_wav_file.value();
  } else if (length == 0) {
    LOG(ERROR) << "Input file to fake device is empty: " << path_to_wav_file.value();
  } else if (length > std::numeric_limits<int>::max()) {
    // One read takes an int count; no capture file is that large.
    LOG(ERROR) << "Failed to read all bytes of " << path_to_wav_file.value();
  } else {
    data.reset(new char[length]);
    // Comparing with the full length catches a failed read as well as a short one.
    if (file.Read(0, data.get(), static_cast<int>(length)) != length) {
      LOG(ERROR) << "Failed to read all bytes of " << path_to_wav_file.value();
      data.reset();
    }
  }
  file.Close();
  // The handler keeps only a view of these bytes, so they have to live in a member beside it.
  file_data_ = std::move(data);
  if (!file_data_) {
    load_failed_ = true;
    return;
  }

  wav_audio_handler_ = WavAudioHandler::Create(
      base::StringPiece(file_data_.get(), static_cast<size_t>(length)));
  if (!wav_audio_handler_) {
    LOG(ERROR) << "WAV data could be read but is not valid";
    load_failed_ = true;
    return;
  }

  const AudioParameters file_audio_params(
      AudioParameters::AUDIO_PCM_LOW_LATENCY,
      GuessChannelLayout(wav_audio_handler_->num_channels()),
      static_cast<int>(wav_audio_handler_->sample_rate()),
      wav_audio_handler_->bits_per_sample(), params_.frames_per_buffer());
  if (!file_audio_params.IsValid()) {
    // The converter cannot take it (too many channels, an odd rate).
    LOG(ERROR) << "WAV data could be read but is not valid";
    // The handler already exists here but the converter does not; this flag is what stops
    // OnMoreData from using the null converter_.
    load_failed_ = true;
    return;
  }
  converter_.reset(new AudioConverter(file_audio_params, params_, false));
  converter_->AddInput(this);
}

int FileSource::OnMoreData(base::TimeDelta /*delay*/,
                           base::TimeTicks /*delay_timestamp*/,
                           int /*prior_frames_skipped*/,
                           AudioBus* dest) {
  if (!wav_audio_handler_)
    LoadWavFile(path_);
  if (load_failed_)
    return 0;
  CHECK(wav_audio_handler_.get());

  // Tested before converting, so a buffer in which the data runs out is still returned whole, with
  // silence at its end. Looping therefore restarts at the next buffer, not in the middle of one.
  if (wav_audio_handler_->AtEnd(read_position_)) {
    if (!loop_)
      return 0;
    read_position_ = 0;
  }
  converter_->Convert(dest);
  return dest->frames();
}

// Runs inside converter_->Convert(). The position is a byte offset, so the count from CopyTo is
// added unscaled; the returned 1.0 is the volume, leaving samples at their own level.
double FileSource::ProvideInput(AudioBus* audio_bus_into_converter, uint32_t /*frames_delayed*/) {
  size_t bytes_written = 0;
  wav_audio_handler_->CopyTo(audio_bus_into_converter, read_position_, &bytes_written);
  read_position_ += bytes_written;
  return 1.0;
}

void FileSource::OnError(AudioOutputStream* /*stream*/) {}

}  // namespace media
