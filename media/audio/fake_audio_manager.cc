/*
 * Implements an audio manager with no platform behind it. Linear and low latency requests end in
 * the same fake stream class, one for output and one for input, and device ids and log callbacks
 * are ignored. It reports no devices yet still hands out usable parameters, so a caller can go on
 * to make and run streams.
 */
#include "media/audio/fake_audio_manager.h"

#include <algorithm>

#include "base/logging.h"
#include "media/audio/fake_audio_input_stream.h"
#include "media/audio/fake_audio_output_stream.h"

namespace media {
namespace {

// At the default 48000 Hz this is about 21 ms of audio.
const int kDefaultInputBufferSize = 1024;
const int kDefaultSampleRate = 48000;
// Fake streams have no device to keep busy: large buffers cost nothing.
const int kMaxOutputBufferSize = 2048;

}  // namespace

FakeAudioManager::FakeAudioManager(
    scoped_refptr<base::SingleThreadTaskRunner> task_runner,
    scoped_refptr<base::SingleThreadTaskRunner> worker_task_runner,
    AudioLogFactory* audio_log_factory)
    : AudioManagerBase(std::move(task_runner), std::move(worker_task_runner),
                       audio_log_factory) {}

// Shut down here, while virtual calls from the base class still reach this class; in the base
// destructor they no longer would.
FakeAudioManager::~FakeAudioManager() {
  Shutdown();
}

bool FakeAudioManager::HasAudioOutputDevices() {
  return false;
}

bool FakeAudioManager::HasAudioInputDevices() {
  return false;
}

const char* FakeAudioManager::GetName() {
  return "Fake";
}

AudioOutputStream* FakeAudioManager::MakeLinearOutputStream(
    const AudioParameters& params, const LogCallback& /*log_callback*/) {
  return FakeAudioOutputStream::MakeFakeStream(this, params);
}

AudioOutputStream* FakeAudioManager::MakeLowLatencyOutputStream(
    const AudioParameters& params, const std::string& /*device_id*/,
    const LogCallback& /*log_callback*/) {
  return FakeAudioOutputStream::MakeFakeStream(this, params);
}

AudioInputStream* FakeAudioManager::MakeLinearInputStream(
    const AudioParameters& params, const std::string& /*device_id*/,
    const LogCallback& /*log_callback*/) {
  return FakeAudioInputStream::MakeFakeStream(this, params);
}

AudioInputStream* FakeAudioManager::MakeLowLatencyInputStream(
    const AudioParameters& params, const std::string& /*device_id*/,
    const LogCallback& /*log_callback*/) {
  return FakeAudioInputStream::MakeFakeStream(this, params);
}

AudioParameters FakeAudioManager::GetPreferredOutputStreamParameters(
    const std::string& /*output_device_id*/, const AudioParameters& input_params) {
  // Layout, rate and sample size are kept and only the buffer is capped: 480 frames stay 480, 4096
  // become 2048.
  if (input_params.IsValid()) {
    return AudioParameters(AudioParameters::AUDIO_PCM_LOW_LATENCY,
                           input_params.channel_layout(), input_params.sample_rate(),
                           input_params.bits_per_sample(),
                           std::min(input_params.frames_per_buffer(), kMaxOutputBufferSize));
  }
  // Parameters that are not valid are replaced as a whole, not repaired field by field. The result
  // is 48000 Hz stereo with about 43 ms per buffer.
  return AudioParameters(AudioParameters::AUDIO_PCM_LOW_LATENCY, CHANNEL_LAYOUT_STEREO,
                         kDefaultSampleRate, 16, kMaxOutputBufferSize);
}

AudioParameters FakeAudioManager::GetInputStreamParameters(const std::string& /*device_id*/) {
  return AudioParameters(AudioParameters::AUDIO_PCM_LOW_LATENCY, CHANNEL_LAYOUT_STEREO,
                         kDefaultSampleRate, 16, kDefaultInputBufferSize);
}

}  // namespace media
