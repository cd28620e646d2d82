#ifndef MEDIA_BASE_AUDIO_BUFFER_CONVERTER_H_
#define MEDIA_BASE_AUDIO_BUFFER_CONVERTER_H_

#include <stdint.h>

#include <deque>
#include <memory>

#include "base/macros.h"
#include "base/memory/ref_counted.h"
#include "base/time/time.h"
#include "media/base/audio_converter.h"
#include "media/base/audio_parameters.h"
#include "media/base/audio_timestamp_helper.h"

namespace media {

class AudioBuffer;
class AudioBus;

// Turns decoded buffers whose sample rate, channel count or layout may
// change at any buffer into buffers of one fixed output format with
// continuous timestamps. Buffers already in the output format pass through
// untouched while no conversion is in progress.
class AudioBufferConverter : public AudioConverter::InputCallback {
 public:
  explicit AudioBufferConverter(const AudioParameters& output_params);
  ~AudioBufferConverter() override;

  // An end-of-stream buffer flushes the conversion and is queued after its
  // output. A layout that differs from the output's must be mixable into it
  // (ChannelMixingMatrix::CanMix()); callers screen decoded formats first.
  void AddInput(const scoped_refptr<AudioBuffer>& buffer);

  bool HasNextBuffer();
  scoped_refptr<AudioBuffer> GetNextBuffer();

  // Drops everything queued, without flushing.
  void Reset();

  // Flushes; the next queued input's timestamp becomes the new base.
  void ResetTimestampState();

  int input_buffer_size_for_testing() const { return input_params_.frames_per_buffer(); }
  int input_frames_left_for_testing() const { return input_frames_; }

 private:
  // The converter's input; the delay is not needed.
  double ProvideInput(AudioBus* audio_bus, uint32_t frames_delayed) override;

  // Replaces the converter with one for |input_buffer|'s format, or with
  // none when that is the output format.
  void ResetConverter(const scoped_refptr<AudioBuffer>& input_buffer);

  // Converts the queued input of whole input chunks; when flushing, all of
  // it, padded with silence.
  void ConvertIfPossible();

  void Flush();

  const AudioParameters output_params_;
  AudioParameters input_params_;

  typedef std::deque<scoped_refptr<AudioBuffer>> BufferQueue;

  BufferQueue queued_inputs_;
  // Frames of the front input already read.
  int last_input_buffer_offset_;

  BufferQueue queued_outputs_;

  // Frames in |queued_inputs_| not yet read.
  int input_frames_;

  // Input frames read into the converter and not yet matched by output.
  double buffered_input_frames_;

  double io_ratio_;

  AudioTimestampHelper timestamp_helper_;

  bool is_flushing_;

  std::unique_ptr<AudioConverter> audio_converter_;

  DISALLOW_COPY_AND_ASSIGN(AudioBufferConverter);
};

}  // namespace media

#endif  // MEDIA_BASE_AUDIO_BUFFER_CONVERTER_H_
