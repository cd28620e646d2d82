/*
 * Converts by pull: AddInput() queues a buffer, and ConvertIfPossible() asks the AudioConverter
 * for output, which calls back into ProvideInput() to read the queue. Two counts carry over
 * between calls: input_frames_ still waits in the queue, while buffered_input_frames_ was read by
 * the converter but not yet turned into output. A null audio_converter_ means that the input
 * already has the output format and bypasses all of this. Flush() has to run before a converter is
 * replaced or an end-of-stream buffer is queued, or the tail of the old audio would be lost or
 * come out late.
 */
#include "media/base/audio_buffer_converter.h"

#include <algorithm>
#include <cmath>

#include "base/logging.h"
#include "media/base/audio_buffer.h"
#include "media/base/audio_bus.h"
#include "media/base/sinc_resampler.h"
#include "media/base/timestamp_constants.h"

namespace media {

namespace {

// Requests to the converter never exceed the resampler's block.
const int kMaxRequestFrames = SincResampler::kDefaultRequestSize;

// The sample format is not compared, since ReadFrames() converts each buffer on its own. The
// channel count is compared besides the layout because a discrete layout does not fix a count.
bool IsConfigChange(const AudioParameters& params, const scoped_refptr<AudioBuffer>& buffer) {
  return buffer->sample_rate() != params.sample_rate() ||
         buffer->channel_count() != params.channels() ||
         buffer->channel_layout() != params.channel_layout();
}

}  // namespace

AudioBufferConverter::AudioBufferConverter(const AudioParameters& output_params)
    : output_params_(output_params),
      input_params_(output_params),
      last_input_buffer_offset_(0),
      input_frames_(0),
      buffered_input_frames_(0.0),
      io_ratio_(1.0),
      timestamp_helper_(output_params_.sample_rate()),
      is_flushing_(false) {}

AudioBufferConverter::~AudioBufferConverter() = default;

void AudioBufferConverter::AddInput(const scoped_refptr<AudioBuffer>& buffer) {
  if (buffer->end_of_stream()) {
    Flush();
    queued_outputs_.push_back(buffer);
    return;
  }

  if (IsConfigChange(input_params_, buffer))
    ResetConverter(buffer);

  if (!audio_converter_) {
    queued_outputs_.push_back(buffer);
    return;
  }

  // Only the first converted buffer supplies a timestamp; later output is stamped by counting
  // output frames from it.
  if (timestamp_helper_.base_timestamp() == kNoTimestamp)
    timestamp_helper_.SetBaseTimestamp(buffer->timestamp());

  queued_inputs_.push_back(buffer);
  input_frames_ += buffer->frame_count();

  ConvertIfPossible();
}

bool AudioBufferConverter::HasNextBuffer() {
  return !queued_outputs_.empty();
}

scoped_refptr<AudioBuffer> AudioBufferConverter::GetNextBuffer() {
  CHECK(!queued_outputs_.empty());
  scoped_refptr<AudioBuffer> out = queued_outputs_.front();
  queued_outputs_.pop_front();
  return out;
}

void AudioBufferConverter::Reset() {
  audio_converter_.reset();
  queued_inputs_.clear();
  queued_outputs_.clear();
  timestamp_helper_.SetBaseTimestamp(kNoTimestamp);
  // Has to go back together with the converter: if 48000 Hz stayed here, the next 48000 Hz buffer
  // would show no change and pass through unconverted.
  input_params_ = output_params_;
  input_frames_ = 0;
  buffered_input_frames_ = 0.0;
  last_input_buffer_offset_ = 0;
}

void AudioBufferConverter::ResetTimestampState() {
  // Flush while the old base is still set, because the flushed frames take their timestamp from
  // it.
  Flush();
  timestamp_helper_.SetBaseTimestamp(kNoTimestamp);
}

double AudioBufferConverter::ProvideInput(AudioBus* audio_bus, uint32_t /*frames_delayed*/) {
  CHECK(is_flushing_ || input_frames_ >= audio_bus->frames());

  int requested_frames_left = audio_bus->frames();
  int dest_index = 0;

  while (requested_frames_left > 0 && !queued_inputs_.empty()) {
    scoped_refptr<AudioBuffer> input_buffer = queued_inputs_.front();

    // A request may span buffers or stop inside one. With 100, 200 and 300 frames queued and 512
    // requested, the third buffer gives 212 and the offset stays at 212 for the next call.
    const int frames_to_read =
        std::min(requested_frames_left, input_buffer->frame_count() - last_input_buffer_offset_);
    input_buffer->ReadFrames(frames_to_read, last_input_buffer_offset_, dest_index, audio_bus);
    last_input_buffer_offset_ += frames_to_read;

    if (last_input_buffer_offset_ == input_buffer->frame_count()) {
      queued_inputs_.pop_front();
      last_input_buffer_offset_ = 0;
    }

    requested_frames_left -= frames_to_read;
    dest_index += frames_to_read;
  }

  // Only a flush may run out of input: its last chunk is padded.
  if (requested_frames_left > 0) {
    CHECK(is_flushing_);
    audio_bus->ZeroFramesPartial(audio_bus->frames() - requested_frames_left,
                                 requested_frames_left);
  }
  CHECK(is_flushing_ || requested_frames_left == 0);

  // Padding is not counted, so the count reaches exactly zero when a flush empties the queue.
  input_frames_ -= audio_bus->frames() - requested_frames_left;
  CHECK_GE(input_frames_, 0);

  buffered_input_frames_ += audio_bus->frames() - requested_frames_left;

  // The volume to apply to this input; 1.0 leaves it unscaled.
  return 1.0;
}

void AudioBufferConverter::ResetConverter(const scoped_refptr<AudioBuffer>& buffer) {
  // Everything of the old format goes out first, on the same timeline.
  Flush();
  // Dropped even if no new one follows, since AddInput() passes buffers through only when this is
  // null.
  audio_converter_.reset();
  input_params_.Reset(input_params_.format(), buffer->channel_layout(), buffer->sample_rate(),
                      input_params_.bits_per_sample(),
                      // The resampler asks for its own block; without one
                      // the chunk is the output buffer.
                      buffer->sample_rate() == output_params_.sample_rate()
                          ? output_params_.frames_per_buffer()
                          : SincResampler::kDefaultRequestSize);
  input_params_.set_channels_for_discrete(buffer->channel_count());

  // Input frames per output frame: about 1.088 from 48000 to 44100 Hz, 0.5 from 22050 to 44100 Hz.
  io_ratio_ = static_cast<double>(input_params_.sample_rate()) / output_params_.sample_rate();

  if (!IsConfigChange(output_params_, buffer))
    return;

  audio_converter_.reset(new AudioConverter(input_params_, output_params_, true));
  // The converter keeps a plain pointer to this object, which owns the converter and so outlives
  // it.
  audio_converter_->AddInput(this);
}

void AudioBufferConverter::ConvertIfPossible() {
  CHECK(audio_converter_);

  int request_frames = 0;
  // Rounding up is left to the flush, so it happens once per run. 512 frames from 48000 to 44100
  // Hz are worth 470.4; whatever part earlier calls produced, the flush brings the total to 471.
  if (is_flushing_) {
    // All remaining input, rounded up to a whole output frame.
    request_frames =
        static_cast<int>(std::ceil((buffered_input_frames_ + input_frames_) / io_ratio_));
  } else {
    // Whole input chunks only.
    const int chunks = input_frames_ / input_params_.frames_per_buffer();
    request_frames = chunks * audio_converter_->ChunkSize();
  }

  if (!request_frames)
    return;

  scoped_refptr<AudioBuffer> output_buffer = AudioBuffer::CreateBuffer(
      kSampleFormatPlanarF32, output_params_.channel_layout(), output_params_.channels(),
      output_params_.sample_rate(), request_frames);
  std::unique_ptr<AudioBus> output_bus = AudioBus::CreateWrapper(output_buffer->channel_count());

  // Convert straight into the output buffer's memory.
  int frames_remaining = request_frames;
  while (frames_remaining > 0) {
    // Full steps start each slice at a multiple of the block size, which keeps the channel
    // pointers aligned as AudioBus requires.
    const int frames_this_iteration = std::min(kMaxRequestFrames, frames_remaining);
    const int offset_into_buffer = output_buffer->frame_count() - frames_remaining;

    for (int ch = 0; ch < output_buffer->channel_count(); ++ch) {
      output_bus->SetChannelData(
          ch, reinterpret_cast<float*>(output_buffer->channel_data()[ch]) + offset_into_buffer);
    }
    output_bus->set_frames(frames_this_iteration);

    audio_converter_->Convert(output_bus.get());

    frames_remaining -= frames_this_iteration;
    // Convert() has raised this count through ProvideInput(); the share now turned into output
    // comes off. Rounding up in a flush can take it below zero: 31 - 29 * 1.088 is about -0.57.
    buffered_input_frames_ -= frames_this_iteration * io_ratio_;
  }

  // Stamp before adding the frames, as the timestamp is that of the buffer's first frame.
  output_buffer->set_timestamp(timestamp_helper_.GetTimestamp());
  timestamp_helper_.AddFrames(request_frames);

  queued_outputs_.push_back(output_buffer);
}

void AudioBufferConverter::Flush() {
  if (!audio_converter_)
    return;
  is_flushing_ = true;
  ConvertIfPossible();
  is_flushing_ = false;
  // Clears the audio history inside the converter so that it cannot leak into the next run; the
  // converter itself is kept.
  audio_converter_->Reset();
  CHECK_EQ(input_frames_, 0);
  CHECK_EQ(last_input_buffer_offset_, 0);
  CHECK_LT(buffered_input_frames_, 1.0);
  CHECK(queued_inputs_.empty());
  buffered_input_frames_ = 0.0;
}

}  // namespace media
